#include "ui/task_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "editing/task_line.h"

namespace velkor {
namespace {

constexpr char kCodePage[] = "windows-1251";

// Message text for IoError; a character without a byte shows as "?".
std::string MessageBytes(const QString& text) {
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return text.toStdString();
  const QByteArray encoded = encoder.encode(text);
  std::string bytes = encoded.toStdString();
  std::replace(bytes.begin(), bytes.end(), '\x1A', '?');
  return bytes;
}

// The file name as a message shows it.
QString Shown(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

bool IsAscii(const QByteArray& bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The line as Windows-1251 bytes. A line cut at the size limit may end inside a UTF-8 sequence;
// that tail does not make it invalid.
std::string LineBytes(const QByteArray& line, bool cut, const QString& fileName) {
  if (IsAscii(line)) return line.toStdString();
  QStringDecoder utf8(QStringConverter::Utf8,
                      cut ? QStringConverter::Flag::Default : QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(line);
  if (utf8.hasError()) return line.toStdString();
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  if (!encoder.isValid())
    throw TaskFileError(fileName, QStringLiteral("no Windows-1251 converter to read a UTF-8 file"));
  // A character without a byte becomes 0x1A (SUB), one byte per character.
  const QByteArray bytes = encoder.encode(text);
  return bytes.toStdString();
}

}  // namespace

TaskFileError::TaskFileError(const QString& fileName, const QString& reason)
    : IoError(MessageBytes(Shown(fileName)), MessageBytes(reason)),
      fileName_(fileName),
      reason_(reason) {}

QString TaskFileError::message() const {
  return QLatin1Char('"') + Shown(fileName_) + QStringLiteral("\": ") + reason_;
}

std::optional<std::string> ReadTaskFileLine(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return std::nullopt;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw TaskFileError(fileName, file.errorString());
  QByteArray head;
  qsizetype end = -1;
  while (head.size() < kMaxTaskLineBytes) {
    const QByteArray chunk = file.read(kMaxTaskLineBytes - head.size());
    if (chunk.isEmpty()) break;
    const qsizetype from = head.size();
    head += chunk;
    for (qsizetype i = from; i < head.size() && end < 0; ++i)
      if (head[i] == '\n' || head[i] == '\r') end = i;
    if (end >= 0) break;
  }
  if (file.error() != QFileDevice::NoError) throw TaskFileError(fileName, file.errorString());
  const bool cut = end < 0 && head.size() == kMaxTaskLineBytes;
  if (end >= 0) head.truncate(end);
  return LineBytes(head, cut, fileName);
}

void WriteTaskFile(const QString& fileName, std::string_view task) {
  QSaveFile file(fileName);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) throw TaskFileError(fileName, file.errorString());
  const std::string bytes = TaskFileBytes(task);
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw TaskFileError(fileName, reason);
  }
  if (!file.commit()) throw TaskFileError(fileName, file.errorString());
}

}  // namespace velkor
