/*
 * Checks the conversions between Unicode text and the Cyrillic code pages 1251 and 866, the tests
 * for capital letters, and the choice between UTF-8 and Windows-1251 for bytes of unknown
 * encoding. That choice rests on strict UTF-8 validation: bytes that fail it are read as
 * Windows-1251.
 */
#include "CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, RoundTripsCyrillic) {
  const QString text = QStringLiteral("Иванов Ёж №5 abc");
  const QByteArray w = ToCp1251(text);
  // One byte per character keeps positions equal in text and bytes, so w[7] is the eighth
  // character, Ё.
  ASSERT_EQ(w.size(), text.size());
  EXPECT_EQ(static_cast<uchar>(w[0]), 200);  // И
  EXPECT_EQ(static_cast<uchar>(w[7]), 168);  // Ё
  EXPECT_EQ(static_cast<uchar>(w[10]), 185); // №
  EXPECT_EQ(FromCp1251(w), text);

  const QByteArray d = ToCp866(QStringLiteral("Аа"));
  // Code page 866 puts the 32 capitals from 0x80, so small а follows at 0x80 + 32 = 0xA0.
  EXPECT_EQ(static_cast<uchar>(d[0]), 0x80);
  EXPECT_EQ(static_cast<uchar>(d[1]), 0xA0);
  EXPECT_EQ(FromCp866(d), QStringLiteral("Аа"));
  EXPECT_EQ(Cp866ToCp1251(Cp1251ToCp866(w)), ToCp1251(QStringLiteral("Иванов Ёж №5 abc")));
  // A character the code page lacks becomes '?'.
  EXPECT_EQ(ToCp1251(QStringLiteral("€✓")), QByteArray("\x88?"));
}

TEST(CodePage, CyrillicCapitalsAreCodes192To223) {
  EXPECT_TRUE(IsCyrCapital(QChar(u'А')));
  EXPECT_TRUE(IsCyrCapital(QChar(u'Я')));
  // Ё has code 168, outside the run 192 to 223, so it does not count as a capital here.
  EXPECT_FALSE(IsCyrCapital(QChar(u'Ё')));
  EXPECT_FALSE(IsCyrCapital(QChar(u'а')));
  // This is the Latin A, which looks the same as the Cyrillic one but has another code.
  EXPECT_FALSE(IsCyrCapital(QChar(u'A')));
  EXPECT_TRUE(IsLatCapital(QChar(u'Z')));
  EXPECT_FALSE(IsLatCapital(QChar(u'А')));
  EXPECT_EQ(Cp1251Code(QChar(u'я')), 255);
  EXPECT_EQ(Cp1251Code(QChar(u'✓')), -1);
}

TEST(CodePage, Utf8OrWindows1251) {
  EXPECT_EQ(DecodeUtf8Or1251(QStringLiteral("Привет").toUtf8()), QStringLiteral("Привет"));
  EXPECT_EQ(DecodeUtf8Or1251(ToCp1251(QStringLiteral("Привет"))), QStringLiteral("Привет"));
  // The three leading bytes are the UTF-8 byte order mark, which must not reach the text.
  EXPECT_EQ(DecodeUtf8Or1251(QByteArray("\xEF\xBB\xBF") + "ok"), QStringLiteral("ok"));
  EXPECT_FALSE(IsValidUtf8(QByteArray("\xC0\xAF")));
  EXPECT_FALSE(IsValidUtf8(QByteArray("\xD0")));
}

TEST(CodePage, Utf8IsValidatedStrictly) {
  const struct { const char* Bytes; bool Valid; } cases[] = {
    {"\x24\xC2\xA2\xE0\xA4\xB9\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x8D\x88\xF4\x8F\xBF\xBF", true},  // edges of each length
    {"\xED\xBB\xBF\x2C", false},          // encoded surrogate U+DEFF
    {"\xED\xA0\x80", false},              // U+D800
    {"\xE0\x80\xAF", false},              // overlong 3-byte "/"
    {"\xE0\x9F\xBF", false},              // overlong 3-byte U+07FF
    {"\xF0\x80\x80\xAF", false},          // overlong 4-byte "/"
    {"\xF0\x8F\xBF\xBF", false},          // overlong 4-byte U+FFFF
    {"\xF4\x90\x80\x80", false},          // U+110000
    {"\xF5\x80\x80\x80", false},          // lead byte above F4
    {"\xC1\xBF", false},                  // overlong 2-byte
    {"\xE2\x82", false},                  // cut short
    {"\xE2\x28\xA1", false},              // bad continuation
  };
  // QByteArray reads such a literal up to its first zero byte, so a case with a zero byte inside
  // would be cut short.
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(QByteArray(c.Bytes)), c.Valid) << QByteArray(c.Bytes).toHex().constData();
  // Such a file is Windows-1251 text, not UTF-8 with replacement characters.
  EXPECT_EQ(DecodeUtf8Or1251(QByteArray("\xED\xBB\xBF\x2C")), QStringLiteral("н»ї,"));
}
