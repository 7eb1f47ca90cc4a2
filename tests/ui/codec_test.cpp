// Windows-1251 bytes to QStrings and back, against Qt's own converter.
#include "ui/codec.h"

#include <QStringDecoder>
#include <QtTest>
#include <string>

class CodecTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // QtTest calls this before each test function and each data row; a skip here keeps that test
  // from running.
  void init();
  void decodesAsTheConverterDoes_data();
  void decodesAsTheConverterDoes();
  void everyByteAloneAndInARow();
  void lettersRoundTrip_data();
  void lettersRoundTrip();
};

namespace {

// A new decoder for each call, so that no state passes from one comparison to the next. The length
// is given explicitly, so the bytes need no terminator.
QString Converted(const std::string& bytes) {
  QStringDecoder decoder("windows-1251");
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

void CodecTest::init() {
  if (!velkor::Cp1251Available()) QSKIP("this Qt has no Windows-1251 converter");
}

void CodecTest::decodesAsTheConverterDoes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::newRow("ASCII") << QByteArray("12. <6*>7-8  //  EFL=1")
                         << QStringLiteral("12. <6*>7-8  //  EFL=1");
  QTest::newRow("suits") << QByteArray("\xEF\xE1\xEA\xF7") << QStringLiteral(u"пбкч");
  QTest::newRow("capitals") << QByteArray("\xD2\xE1 \xC2\xCA") << QStringLiteral(u"Тб ВК");
  // The digit 6 is written as \x36 because a hex escape takes in all hex digits that follow: \xE1
  // followed by a plain 6 would be read as one number too large for a char.
  QTest::newRow("a result line") << QByteArray("7. <\xD2\xE1\x36\xEF>\xC2\xEA")
                                 << QStringLiteral(u"7. <Тб6п>Вк");
  QTest::newRow("yo and punctuation")
      << QByteArray("\xA8\xB8\x85\x96\x97\xB9") << QStringLiteral(u"Ёё…–—№");
  QTest::newRow("last and first of the upper half")
      << QByteArray("\xFF\x80") << QStringLiteral(u"яЂ");
}

void CodecTest::decodesAsTheConverterDoes() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  const std::string raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // The written text pins the expected letters; the converter alone would not show which ones were
  // meant.
  QCOMPARE(velkor::FromCp1251(raw), text);
  QCOMPARE(velkor::FromCp1251(raw), Converted(raw));
}

void CodecTest::everyByteAloneAndInARow() {
  std::string all;
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    QCOMPARE(velkor::FromCp1251(one), Converted(one));
    all += one;
  }
  // The bytes from 0x80 up in one string, and again after ASCII: no state carries over.
  QCOMPARE(velkor::FromCp1251(all), Converted(all));
  // The string starts at byte 1, so index 127 holds 0x80 and the rest is the 128 bytes up to 0xFF.
  // Doubled, it puts 0x80 right after 0xFF.
  const std::string upper = all.substr(127);
  QCOMPARE(velkor::FromCp1251(upper + upper), Converted(upper + upper));
}

void CodecTest::lettersRoundTrip_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  QTest::newRow("ASCII") << 0x20 << 0x7E;
  QTest::newRow("Cyrillic capitals") << 0xC0 << 0xDF;
  QTest::newRow("Cyrillic small letters") << 0xE0 << 0xFF;
  QTest::newRow("Ё, ё and signs") << 0xA0 << 0xBF;
}

void CodecTest::lettersRoundTrip() {
  QFETCH(int, first);
  QFETCH(int, last);
  // The range includes its last byte, and b is an int so that the loop can pass 0xFF and end; an
  // 8-bit counter would wrap to 0.
  for (int b = first; b <= last; ++b) {
    const std::string one(1, static_cast<char>(b));
    QCOMPARE(velkor::ToCp1251(velkor::FromCp1251(one)), one);
  }
}

QTEST_MAIN(CodecTest)
#include "codec_test.moc"
