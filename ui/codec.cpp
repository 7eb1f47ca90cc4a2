#include "ui/codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace velkor {
namespace {

constexpr char kCodecName[] = "windows-1251";

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Windows-1251 gives one character per byte and keeps no state, so the converter is asked once
// for each of the 256 bytes and the answers used from then on: every result line of a search
// holds Cyrillic letters, and a converter made per line costs more than the line.
struct ByteTable {
  bool valid = false;  // the converter exists and gave one UTF-16 unit for every byte
  std::array<char16_t, 256> unit{};
};

const ByteTable& Cp1251Table() {
  static const ByteTable table = [] {
    ByteTable t;
    QStringDecoder decoder(kCodecName);
    if (!decoder.isValid()) return t;
    t.valid = true;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const QString one = decoder(QByteArrayView(&byte, 1));
      decoder.resetState();
      t.valid = t.valid && one.size() == 1;
      if (one.size() == 1) t.unit[static_cast<std::size_t>(b)] = one.front().unicode();
    }
    return t;
  }();
  return table;
}

}  // namespace

bool Cp1251Available() {
  return QStringDecoder(kCodecName).isValid();
}

// Settings are read before every deal, and are nearly always ASCII: that case skips the
// converter, whose creation costs more than the deal.
QString FromCp1251(std::string_view bytes) {
  if (IsAscii(bytes))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (const ByteTable& table = Cp1251Table(); table.valid) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) *out++ = QChar(table.unit[static_cast<unsigned char>(c)]);
    return text;
  }
  QStringDecoder decoder(kCodecName);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToCp1251(const QString& text) {
  bool ascii = true;
  for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) return text.toStdString();
  QStringEncoder encoder(kCodecName);
  const QByteArray bytes = encoder(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace velkor
