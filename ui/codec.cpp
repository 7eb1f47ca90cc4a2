#include "ui/codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace velkor {
namespace {

constexpr char kCodecName[] = "windows-1251";

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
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
