/*
 * Reads a task as the first line of a file, in Windows-1251 bytes, and writes one back through
 * ReplaceFile. Reading goes from OpenForReading, which sorts out missing names, broken links and
 * unsuitable file types, through a size-limited search for the line end to LineBytes, which
 * converts UTF-8. ReadTaskForOpen adds the demand that the line hold a known code. A missing file
 * is reported as an empty optional, while other failures in opening, reading or writing become a
 * TaskFileError that carries the file name.
 */
#include "ui/task_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "editing/task_line.h"
#include "engine/replace_file.h"

namespace velkor {
namespace {

constexpr char kCodePage[] = "windows-1251";

// Message text for IoError; a character without a byte shows as "?".
std::string MessageBytes(const QString& text) {
  // Without a converter the message falls back to UTF-8 rather than failing, since an error is
  // already being reported.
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
  // ASCII bytes are the same in both encodings and need no converter.
  if (IsAscii(line)) return line.toStdString();
  // Stateless decoding counts an unfinished sequence at the end as an error; the default mode
  // holds it back, so a character split by the limit is dropped.
  QStringDecoder utf8(QStringConverter::Utf8,
                      cut ? QStringConverter::Flag::Default : QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(line);
  // Bytes that are not valid UTF-8 are taken to be Windows-1251 already and pass unchanged. Valid
  // UTF-8 is converted: D0 94 becomes the single byte C4.
  if (utf8.hasError()) return line.toStdString();
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  if (!encoder.isValid())
    throw TaskFileError(
        fileName, QCoreApplication::translate("velkor::TaskFile",
                                              "no Windows-1251 converter to read a UTF-8 file"));
  // A character without a byte becomes 0x1A (SUB), one byte per character.
  const QByteArray bytes = encoder.encode(text);
  return bytes.toStdString();
}

QString SystemReason(int err) {
  return QString::fromLocal8Bit(std::strerror(err));
}

// Opens the name for reading without waiting on a FIFO; none when nothing has that name.
std::optional<int> OpenForReading(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  // lstat looks at the name itself, not at a link's target, so a dangling link can be told from a
  // name that does not exist. A missing folder in the path also gives ENOENT and counts as no
  // file.
  struct stat link {};
  if (::lstat(path.constData(), &link) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw TaskFileError(fileName, SystemReason(errno));
  }
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer. It is cleared again before
  // the descriptor is returned, so later reads behave normally.
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, because later calls may overwrite errno.
    const int err = errno;
    if (err == ENOENT && S_ISLNK(link.st_mode))
      throw TaskFileError(fileName,
                          QCoreApplication::translate("velkor::TaskFile",
                                                      "is a link to a file that does not exist"));
    if (err == ELOOP)
      throw TaskFileError(
          fileName,
          QCoreApplication::translate("velkor::TaskFile", "is a link that leads round in a loop"));
    throw TaskFileError(fileName, SystemReason(err));
  }
  // Checks the opened descriptor instead of the name, which could have come to mean another file
  // since lstat.
  struct stat st {};
  const int statOk = ::fstat(fd, &st);
  const int err = errno;
  if (statOk != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw TaskFileError(
        fileName, statOk != 0 ? SystemReason(err)
                  : S_ISDIR(st.st_mode)
                      ? SystemReason(EISDIR)
                      : QCoreApplication::translate("velkor::TaskFile", "is not a regular file"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Whether some code of the line, read as "Open" reads it, is a palette caption of Ru or En.
bool HoldsACaption(std::string_view text) {
  // The notation of the file is not known here, so a match in either table is enough.
  const TaskLine line = ParseTaskLine(text);
  return HoldsAPaletteCode(line, TablesFor(Notation::Ru)) ||
         HoldsAPaletteCode(line, TablesFor(Notation::En));
}

}  // namespace

// The base class gets byte strings for its message; the original QStrings are kept so that
// Message() can show characters the code page lacks.
TaskFileError::TaskFileError(const QString& fileName, const QString& reason)
    : IoError(MessageBytes(Shown(fileName)), MessageBytes(reason)),
      fileName_(fileName),
      reason_(reason) {}

QString TaskFileError::Message() const {
  return QLatin1Char('"') + Shown(fileName_) + QStringLiteral("\": ") + reason_;
}

// The caller gets an empty string for an empty file or an empty first line, and no value only when
// the file does not exist.
std::optional<std::string> ReadTaskFileLine(const QString& fileName) {
  const std::optional<int> fd = OpenForReading(fileName);
  if (!fd) return std::nullopt;
  QFile file;
  // QFile owns the descriptor only once the open succeeds; on failure it still has to be closed
  // here.
  if (!file.open(*fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(*fd);
    throw TaskFileError(fileName, file.errorString());
  }
  QByteArray head;
  qsizetype end = -1;
  // A read may return less than asked for, so it repeats until a line end, the end of the file or
  // the limit. Only the new chunk is searched. For "abc\r\n" the search stops at index 3 and
  // leaves "abc".
  while (head.size() < kMaxTaskLineBytes) {
    const QByteArray chunk = file.read(kMaxTaskLineBytes - head.size());
    if (chunk.isEmpty()) break;
    const qsizetype from = head.size();
    head += chunk;
    for (qsizetype i = from; i < head.size() && end < 0; ++i)
      if (head[i] == '\n' || head[i] == '\r') end = i;
    if (end >= 0) break;
  }
  // An empty chunk can mean the end of the file or a failed read; only the error state tells them
  // apart.
  if (file.error() != QFileDevice::NoError) throw TaskFileError(fileName, file.errorString());
  const bool cut = end < 0 && head.size() == kMaxTaskLineBytes;
  if (end >= 0) head.truncate(end);
  return LineBytes(head, cut, fileName);
}

std::optional<std::string> ReadTaskForOpen(const QString& fileName) {
  std::optional<std::string> line = ReadTaskFileLine(fileName);
  // An empty line is let through as an empty task, and a missing file as no value; only text
  // without a known code is refused.
  if (line && !line->empty() && !HoldsACaption(*line))
    throw TaskFileError(fileName, QCoreApplication::translate("velkor::TaskFile",
                                                              "holds no task in either notation"));
  return line;
}

void WriteTaskFile(const QString& fileName, std::string_view task) {
  try {
    ReplaceFile(QFile::encodeName(fileName).toStdString(), TaskFileBytes(task));
  } catch (const IoError& e) {
    // Rethrown with the QString name, so that callers get the same error type from writing as from
    // reading.
    throw TaskFileError(fileName, QString::fromLocal8Bit(e.Reason()));
  }
}

}  // namespace velkor
