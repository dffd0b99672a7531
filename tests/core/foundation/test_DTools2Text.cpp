/*
 * Checks text helpers for amounts in words, SNILS numbers, document patterns, house keys, codes,
 * rounding and small conversions. Nearly all tests are tables: a row gives the input and the
 * expected result, and a loop runs the function and compares. Output arguments are often filled
 * with a junk value first, so a function that forgets to write one fails its row. Functions that
 * report errors in a message box are run under a MsgRecorder, whose texts are compared with the
 * expected list. The tests share no changing state, so they can run in any order.
 */
#include "DTools2Text.h"

#include "CodePage.h"
#include "Exceptions.h"
#include "MsgRecorder.h"
#include "VarUtils.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// The gender argument is a Cyrillic letter, so these are not Latin look-alikes.
const QChar M(u'м');
const QChar F(u'ж');

// ---- Amount in words -----------------------------------------------------

TEST(NumToWords, SpellsAmounts) {
  // The gender argument touches only the last group of three digits. Thousands are feminine even
  // with M (21000 gives "Двадцать одна тысяча") and millions masculine even with F. Zero has no
  // word: 0 and 0.4, which rounds to it, both give empty text, and callers have to cope with that.
  struct Case {
    QChar Gender;
    double Value;
    const char16_t* Words;
  } cases[] = {
      {M, 0, u""},
      {M, 1, u"Один"},
      {F, 1, u"Одна"},
      {M, 2, u"Два"},
      {F, 2, u"Две"},
      {M, 2.5, u"Два"},  // halves to the even neighbour
      {M, 3.5, u"Четыре"},
      {M, 0.4, u""},
      {M, 15, u"Пятнадцать"},
      {M, 110, u"Сто десять"},
      {M, 123, u"Сто двадцать три"},
      {F, 212, u"Двести двенадцать"},
      {M, 3000, u"Три тысячи"},
      {M, 4004, u"Четыре тысячи четыре"},
      {M, 5000, u"Пять тысяч"},
      {M, 10000, u"Десять тысяч"},
      {M, 11000, u"Одиннадцать тысяч"},
      {M, 20000, u"Двадцать тысяч"},
      {M, 21000, u"Двадцать одна тысяча"},
      {M, 22000, u"Двадцать две тысячи"},
      {M, 100000, u"Сто тысяч"},
      {F, 1000000, u"Один миллион"},
      {M, 1001000, u"Один миллион одна тысяча"},
      {M, 1100000, u"Один миллион сто тысяч"},
      {M, 2000001, u"Два миллиона один"},
      {M, 5000000, u"Пять миллионов"},
      {M, 40000000, u"Сорок миллионов"},
      {F, 2000000000, u"Два миллиарда"},
      {M, 13000000000, u"Тринадцать миллиардов"},
      {M, 999999999999,
       u"Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
       u"девятьсот девяносто девять тысяч девятьсот девяносто девять"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumToWords(c.Gender, c.Value), QString::fromUtf16(c.Words)) << c.Value;
}

TEST(NumToWords, RejectsTooBigNegativeAndNoNumber) {
  // The largest accepted value is 999999999999, tested above. Rounding comes before the range
  // check: 999999999999.5 lies halfway and goes to the even 1000000000000, which is too big, and
  // -0.6 becomes -1. NaN, infinity and negatives share the one message.
  for (double v : {1e12, 999999999999.5, 1e300, -1.0, -0.6,
                   std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    try {
      NumToWords(M, v);
      // Reached only if the call returned, so a value wrongly accepted is reported and the loop
      // goes on.
      ADD_FAILURE() << "no exception for " << v;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Слишком большое число"));
    }
  }
}

// RubleWord and KopeckWord get the finished words, not the number, so they must choose the ending
// from the text. This ties them to the exact wording of NumToWords: renaming a numeral there can
// change the ending here. Some texts get the short "руб." or "коп.", for instance 90 in kopecks,
// while 90 in roubles gets the full word.
TEST(NumToWords, RoublesAndKopecksAgree) {
  struct Case {
    double Value;
    const char16_t* Roubles;
    const char16_t* Kopecks;
  } cases[] = {
      {0, u"руб.", u"копеек."},
      {1, u"Один рубль", u"Одна копейка."},
      {2, u"Два рубля", u"Две копейки."},
      {3, u"Три рубля", u"Три копейки."},
      {4, u"Четыре рубля", u"Четыре копейки."},
      {5, u"Пять рублей", u"Пять копеек."},
      {7, u"Семь рублей", u"Семь копеек."},
      {11, u"Одиннадцать рублей", u"Одиннадцать копеек."},
      {21, u"Двадцать один рубль", u"Двадцать одна копейка."},
      {40, u"Сорок рублей", u"Сорок копеек."},
      {55, u"Пятьдесят пять рублей", u"Пятьдесят пять копеек."},
      {90, u"Девяносто рублей", u"Девяносто коп."},
      {300, u"Триста рублей", u"Триста коп."},
      {21000, u"Двадцать одна тысяча рублей", u"Двадцать одна тысяча коп."},
      {2000001, u"Два миллиона один рубль", u"Два миллиона одна копейка."},
      {1000000, u"Один миллион рублей", u"Один миллион коп."},
      {2000000000, u"Два миллиарда руб.", u"Два миллиарда коп."},
  };
  for (const auto& c : cases) {
    const QString r = NumToWords(M, c.Value);
    // For 0 the words are empty, and adding the blank anyway would put a space before "руб.".
    EXPECT_EQ((r.isEmpty() ? r : r + QLatin1Char(' ')) + RubleWord(r), QString::fromUtf16(c.Roubles));
    const QString k = NumToWords(F, c.Value);
    EXPECT_EQ((k.isEmpty() ? k : k + QLatin1Char(' ')) + KopeckWord(k),
              QString::fromUtf16(c.Kopecks));
  }
}

// ---- SNILS -----------------------------------------------------------------

TEST(SnilsCheck, ChecksNumberAndChecksum) {
  const QString conv = QStringLiteral("Ошибка преобразования строки в число");
  const QString low = QStringLiteral("Число СНИЛС <= 1001998");
  const QString noCheck = QStringLiteral("Не указана контрольная сумма СНИЛС!");
  // The message carries the sum that was computed, not the one that was typed, so these rows also
  // verify the arithmetic.
  auto wrong = [](int sum) {
    return QStringLiteral("Неверное значение СНИЛС. Контрольная сумма = %1").arg(sum);
  };
  // The checksum multiplies the first nine digits by 9 down to 1: for 112233445 that is
  // 9+8+14+12+15+12+12+8+5 = 95, matching the last two digits. Larger sums are taken modulo 101,
  // and a remainder of 100 is written 00, so sums of 100 and 101 both end in 00. The limit is
  // tested on the whole number before the length is, which is why "0" and "1001998" report the
  // limit while the equally short "2000000" reports a missing checksum.
  struct Case {
    QString Snils;
    QString Msg;  // empty = valid
  } cases[] = {
      {QStringLiteral("11223344595"), QString()},
      {QStringLiteral("112-233-445 95"), QString()},
      {QStringLiteral("112 233 445 95"), QString()},
      {QStringLiteral("11223344596"), wrong(95)},
      {QStringLiteral("112-233-445 00"), wrong(95)},
      {QStringLiteral("98765432183"), QString()},
      {QStringLiteral("99999999901"), QString()},  // 405 mod 101
      {QStringLiteral("05023431600"), QString()},  // weighted sum 100
      {QStringLiteral("01610339600"), QString()},  // weighted sum 101
      {QStringLiteral("01610339601"), wrong(0)},
      {QStringLiteral("00001001998"), low},
      {QStringLiteral("00001001999"), wrong(16)},
      {QStringLiteral("1001998"), low},
      {QStringLiteral("0"), low},
      {QStringLiteral("2000000"), noCheck},
      {QStringLiteral("123456789"), noCheck},
      {QString(), conv},
      {QStringLiteral("   "), conv},
      {QStringLiteral("абвгдежзийк"), conv},
      {QStringLiteral("1122334459x"), conv},
      {QStringLiteral("1.5e10"), conv},
      {QStringLiteral("-11223344595"), conv},
      {QStringLiteral("112233445950"), conv},     // 12 digits
      {QStringLiteral("11223344595112"), conv},   // 14 digits are no printed form
      {QString(100, QLatin1Char('9')), conv},
  };
  for (const auto& c : cases) {
    // A valid number must clear the old message, not just leave it alone.
    QString msg = QStringLiteral("old");
    EXPECT_EQ(SnilsCheck(c.Snils, msg), c.Msg.isEmpty()) << qPrintable(c.Snils);
    EXPECT_EQ(msg, c.Msg) << qPrintable(c.Snils);
  }
}

TEST(SnilsFormatValid, OnlyThePrintedForm) {
  // Only the layout is judged, not the checksum: 123-456-789 01 passes although its digits sum to
  // 165, which would call for 64. The last digit of 0١ is an Arabic-Indic one, so digits have to
  // be ASCII.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"123-456-789 01", true},  {u"11223344595", false},    {u"123-456-78901", false},
      {u"123-456-789-01", false}, {u"12A-456-789 01", false}, {u"123-456-789 0١", false},
      {u"", false},               {u"123-456-789 012", false}};
  for (const auto& [text, valid] : cases)
    EXPECT_EQ(SnilsFormatValid(QString::fromUtf16(text)), valid) << qPrintable(QString::fromUtf16(text));
}

// ---- Document patterns and masks ------------------------------------------

TEST(DcmPrsPatternCheck, TestsEachPattern) {
  // The checks run in a fixed order and the first failure gives the message: separator, first
  // part, then the second part, with length before characters. So "123 4" against "99 99"
  // complains about part one only, and "%s%d" against "99" about its length. The pattern 9999990
  // takes six or seven digits, the ones made of zeros ending in 9 take a digit string of varying
  // length, S takes letters of one alphabet, and an empty or unknown pattern accepts anything. Ё
  // is refused because its code lies outside А..Я.
  struct Case {
    const char16_t* Pattern;
    const char16_t* Value;
    const char16_t* Msg;  // %1 value, %2 pattern; empty = valid
  } cases[] = {
      {u"R-ББ", u"XIV-АБ", u""},
      {u"R-ББ", u"-АБ", u""},  // an empty first part passes
      {u"R-ББ", u"XIV АБ", u"В строке '%1' отсутствует символ '-'! (шаблон: %2)"},
      {u"R-ББ", u"", u"В строке '%1' отсутствует символ '-'! (шаблон: %2)"},
      {u"R-ББ", u"XIZ-АБ",
       u"В 1-ой части строки '%1' обнаружен недопустимый символ (допустимые символы: I, V, X, "
       u"L, C)! (шаблон: %2)"},
      {u"R-ББ", u"II-АБВ", u"Количество символов во 2-ой части строки '%1' не равно 2! (шаблон: %2)"},
      {u"R-ББ", u"II-", u"Количество символов во 2-ой части строки '%1' не равно 2! (шаблон: %2)"},
      {u"R-ББ", u"II-Аб", u"Во 2-ой части строки '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"R-ББ", u"II-ЁЖ", u"Во 2-ой части строки '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"99 99", u"12 34", u""},
      {u"99 99", u"1234", u"В строке '%1' отсутствует символ ' '! (шаблон: %2)"},
      {u"99 99", u"123 4", u"Количество символов в 1-ой части строки '%1' не равно 2! (шаблон: %2)"},
      {u"99 99", u"1a 34", u"В 1-ой части строки '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"99 99", u"12 345", u"Количество символов во 2-ой части строки '%1' не равно 2! (шаблон: %2)"},
      {u"99 99", u"12 3Б", u"Во 2-ой части строки '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"ББ", u"АЯ", u""},
      {u"ББ", u"АБВ", u"Количество символов в строке '%1' не равно 2! (шаблон: %2)"},
      {u"ББ", u"", u"Количество символов в строке '%1' не равно 2! (шаблон: %2)"},
      {u"ББ", u"AB", u"В строке '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"99", u"07", u""},
      {u"99", u"7", u"Количество символов в строке '%1' не равно 2! (шаблон: %2)"},
      {u"99", u"0x", u"В строке '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"999999", u"123456", u""},
      {u"999999", u"1234567", u"Количество символов в строке '%1' не равно 6! (шаблон: %2)"},
      {u"999999", u"12345Б", u"В строке '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"9999990", u"123456", u""},
      {u"9999990", u"1234567", u""},
      {u"9999990", u"12345", u"Количество символов в строке '%1' не равно 6 или 7! (шаблон: %2)"},
      {u"9999990", u"12345-7", u"В строке '%1' присутствуют недопустимые символы!"},
      {u"9999999", u"1234567", u""},
      {u"9999999", u"123456", u"Количество символов в строке '%1' не равно 7! (шаблон: %2)"},
      {u"9999999", u"123456 ", u"В строке '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"00000009", u"1", u""},
      {u"0000000009", u"", u""},
      {u"000000000009", u"123456789012345", u""},
      {u"00000009", u"12.3", u"В строке '%1' присутствуют недопустимые символы! (шаблон: %2)"},
      {u"S", u"ABC123", u""},
      {u"S", u"АБВ", u""},
      {u"S", u"AБ", u"В строке '%1' смешение кириллицы и латиницы! (шаблон: %2)"},
      {u"ЦЦ", u"12", u""},
      {u"ЦЦ", u"ЮЯ", u""},
      {u"ЦЦ", u"1", u"Количество символов в строке '%1' не равно 2! (шаблон: %2)"},
      {u"ЦЦ", u"1Я",
       u"В строке '%1' обнаружено смешение цифр и кириллицы или присутствуют символы латиницы! "
       u"(шаблон: %2)"},
      {u"ЦЦ", u"AB",
       u"В строке '%1' обнаружено смешение цифр и кириллицы или присутствуют символы латиницы! "
       u"(шаблон: %2)"},
      {u"", u"что угодно", u""},
      {u"XYZ", u"%s%d", u""},
      // A value holding format places is shown as it is.
      {u"99", u"%s%d", u"Количество символов в строке '%1' не равно 2! (шаблон: %2)"},
  };
  for (const auto& c : cases) {
    const QString pattern = QString::fromUtf16(c.Pattern);
    const QString value = QString::fromUtf16(c.Value);
    QString expected = QString::fromUtf16(c.Msg);
    // The two-argument arg fills both places in one pass, so a place marker inside the value would
    // not be filled by the pattern. An empty expected text means the value is valid and is left
    // alone.
    if (!expected.isEmpty()) expected = expected.arg(value, pattern);
    QString msg = QStringLiteral("old");
    EXPECT_EQ(DcmPrsPatternCheck(pattern, value, msg), expected.isEmpty())
        << qPrintable(pattern) << " " << qPrintable(value);
    EXPECT_EQ(msg, expected);
  }
}

// In the mask the meaning of the digits is swapped: a required 9 of the pattern becomes 0, and the
// optional last 0 becomes 9, so 9999990 gives 0000009. The blank of "99 99" is escaped with a
// backslash to be taken literally. Patterns without a mask, 999999 among them, give an empty
// string.
TEST(EditMaskFor, MasksOfNumberPatterns) {
  EXPECT_EQ(EditMaskFor(QStringLiteral("99")), QStringLiteral("00;0;_"));
  EXPECT_EQ(EditMaskFor(QStringLiteral("99 99")), QStringLiteral("00\\ 00;0;_"));
  EXPECT_EQ(EditMaskFor(QStringLiteral("9999990")), QStringLiteral("0000009;0;_"));
  EXPECT_EQ(EditMaskFor(QStringLiteral("9999999")), QStringLiteral("0000000;0;_"));
  for (const char* p : {"", "999999", "ББ", "R-ББ", "99 "})
    EXPECT_EQ(EditMaskFor(QString::fromUtf8(p)), QString()) << p;
}

// ---- Integer in range ------------------------------------------------------

TEST(StrToIntInRange, BoundsByVariantType) {
  // The range follows the type code: 2 gives -32768..32767, 3 the full 32-bit range, 17 gives
  // 0..255 and 18 gives 0..65535. The other codes tested, 0 and 12, allow -1..2147483647.
  const QString fmt = QStringLiteral("Значение должно быть в диапазоне %1..%2");
  // A number out of range is still handed back in Value along with the message, so a caller must
  // look at the returned flag, not at Value. Null on failure means the text could not be read as a
  // number at all. Empty text succeeds with Null, but text of blanks fails.
  struct Case {
    QString Text;
    int Type;
    bool Ok;
    QVariant Value;  // Null for none
    QString Range;
  } cases[] = {
      {QString(), 3, true, VarNull(), QString()},
      {QStringLiteral("-32768"), 2, true, -32768, QString()},
      {QStringLiteral("32768"), 2, false, 32768, fmt.arg(-32768).arg(32767)},
      {QStringLiteral("-2147483648"), 3, true, std::numeric_limits<int>::min(), QString()},
      {QStringLiteral("2147483648"), 3, false, qlonglong(2147483648LL),
       fmt.arg(QStringLiteral("-2147483648")).arg(2147483647)},
      {QStringLiteral("255"), 17, true, 255, QString()},
      {QStringLiteral("-1"), 17, false, -1, fmt.arg(0).arg(255)},
      {QStringLiteral("65535"), 18, true, 65535, QString()},
      {QStringLiteral("65536"), 18, false, 65536, fmt.arg(0).arg(65535)},
      {QStringLiteral("-1"), 0, true, -1, QString()},
      {QStringLiteral("-2"), 12, false, -2, fmt.arg(-1).arg(2147483647)},
      {QStringLiteral("12a"), 3, false, VarNull(), fmt.arg(QStringLiteral("-2147483648")).arg(2147483647)},
      {QStringLiteral("  "), 2, false, VarNull(), fmt.arg(-32768).arg(32767)},
      {QStringLiteral("1.5"), 17, false, VarNull(), fmt.arg(0).arg(255)},
      {QString(40, QLatin1Char('9')), 18, false, VarNull(), fmt.arg(0).arg(65535)},
  };
  for (const auto& c : cases) {
    // The 777 tells a Null that was written from a variable that was never touched.
    QVariant v = 777;
    QString msg = QStringLiteral("old");
    EXPECT_EQ(StrToIntInRange(c.Text, c.Type, v, msg), c.Ok) << qPrintable(c.Text);
    EXPECT_TRUE(VarSame(v, c.Value)) << qPrintable(c.Text) << " " << qPrintable(VarToStr(v));
    EXPECT_EQ(msg, c.Range);
  }
}

TEST(StrToYearsMonths, YearsAndMonthsOrTheMessage) {
  // The value packs years and months into one number: the two digits after the point are months,
  // so 5.06 is five years and six months, and 5.12 is refused because months stop at 11. A comma
  // works as the point and outer blanks are ignored. The words nan and inf and exponent notation
  // count as no number.
  const QString noNumber = QStringLiteral("Введенное значение не является числом.");
  const QString months = QStringLiteral("Число месяцев должно быть в диапазоне 0..11");
  struct Case {
    QString Text;
    bool Ok;
    double Value;
    QString Msg;
  } cases[] = {
      {QStringLiteral("5.06"), true, 5.06, QString()},
      {QStringLiteral(" 5,11 "), true, 5.11, QString()},
      {QStringLiteral("5.12"), false, 0, months},
      {QStringLiteral("-1"), false, 0, noNumber},
      {QStringLiteral("nan"), false, 0, noNumber},
      {QStringLiteral("inf"), false, 0, noNumber},
      {QStringLiteral("31230750.6E12"), false, 0, noNumber},
  };
  for (const auto& c : cases) {
    double v = 0;
    QString msg = QStringLiteral("old");
    EXPECT_EQ(StrToYearsMonths(c.Text, v, msg), c.Ok) << qPrintable(c.Text);
    EXPECT_DOUBLE_EQ(v, c.Value) << qPrintable(c.Text);
    EXPECT_EQ(msg, c.Msg) << qPrintable(c.Text);
  }
}

// ---- Checks with an error box ----------------------------------------------

TEST(CheckLitChar, FirstCharMustBeCyrillicCapital) {
  const QString err = QStringLiteral("Символ должен быть в диапазоне 'А'..'Я'");
  // Only the first character decides, yet the whole text is upper-cased, and this happens on
  // failure too: "a" is refused but still comes back as "A". Nothing is trimmed, so a leading
  // blank fails. Ё is refused because its code is not between А and Я.
  struct Case {
    const char16_t* Text;
    bool Ok;
    const char16_t* Upper;
  } cases[] = {
      {u"а", true, u"А"},   {u"Я", true, u"Я"},   {u"бв", true, u"БВ"},
      {u"ё", false, u"Ё"},  {u"a", false, u"A"},  {u"1", false, u"1"},
      {u"", false, u""},    {u" б", false, u" Б"},
  };
  for (const auto& c : cases) {
    // A new recorder for each row keeps the boxes of one case out of the next; success must show
    // none and failure exactly one.
    MsgRecorder rec;
    QString upper;
    EXPECT_EQ(CheckLitChar(QString::fromUtf16(c.Text), upper), c.Ok);
    EXPECT_EQ(upper, QString::fromUtf16(c.Upper));
    EXPECT_EQ(rec.Texts(), c.Ok ? QStringList() : QStringList{err});
  }
}

TEST(CheckNmbList, DigitsBlanksAndCommas) {
  // Trailing blanks are skipped before the last character is judged, so "1,2, " still counts as
  // ending in a comma. The message names the first character that is not a digit, blank or comma.
  // Empty text is accepted, so a caller that needs at least one number must test for that itself.
  struct Case {
    const char16_t* Text;
    const char16_t* Msg;  // empty = accepted
  } cases[] = {
      {u"1, 2,3", u""},
      {u"  12  ", u""},
      {u"", u""},
      {u"1,2, ", u"Строка не может заканчиваться символом: ','"},
      {u",", u"Строка не может заканчиваться символом: ','"},
      {u"  1,б,2", u"Строка содержит недопустимый символ: 'б'"},
      {u"   x1", u"Строка содержит недопустимый символ: 'x'"},
      {u"1;2", u"Строка содержит недопустимый символ: ';'"},
      {u"1-5", u"Строка содержит недопустимый символ: '-'"},
  };
  for (const auto& c : cases) {
    MsgRecorder rec;
    const QString msg = QString::fromUtf16(c.Msg);
    EXPECT_EQ(CheckNmbList(QString::fromUtf16(c.Text)), msg.isEmpty());
    EXPECT_EQ(rec.Texts(), msg.isEmpty() ? QStringList() : QStringList{msg});
  }
}

TEST(SplitNmbLit, NumberAndLetter) {
  const QString litErr = QStringLiteral("Символ должен быть в диапазоне 'А'..'Я'");
  const QString nmbErr = QStringLiteral("№ не переводится в число");
  // A final character that is not a digit is taken as the letter, and what precedes it must be a
  // number or nothing. The letter is settled before the number: "1 2а" fails on the number, but
  // the text is already "1 2А" and the letter already set. "12z" fails at the letter, so its text
  // stays as typed and both parts are Null. On success the blanks around and between the parts are
  // gone. 99999999999 does not fit 32 bits.
  struct Case {
    const char16_t* Text;
    bool Ok;
    const char16_t* NewText;
    QVariant Number;
    QVariant Letter;
    QString Box;
  } cases[] = {
      {u"", true, u"", VarNull(), VarNull(), QString()},
      {u"   ", true, u"", VarNull(), VarNull(), QString()},
      {u" 12 ", true, u"12", 12, VarNull(), QString()},
      {u"12 а", true, u"12А", 12, QStringLiteral("А"), QString()},
      {u"7б", true, u"7Б", 7, QStringLiteral("Б"), QString()},
      {u"в", true, u"В", VarNull(), QStringLiteral("В"), QString()},
      {u"12z", false, u"12z", VarNull(), VarNull(), litErr},
      {u"1/2", false, u"1/2", VarNull(), VarNull(), nmbErr},
      {u"1 2а", false, u"1 2А", VarNull(), QStringLiteral("А"), nmbErr},
      {u"99999999999", false, u"99999999999", VarNull(), VarNull(), nmbErr},
  };
  for (const auto& c : cases) {
    MsgRecorder rec;
    QString text = QString::fromUtf16(c.Text);
    // Both start as 5, so the expected Null proves that they are reset even when the call fails.
    QVariant number = 5, letter = 5;
    EXPECT_EQ(SplitNmbLit(text, number, letter), c.Ok) << qPrintable(text);
    EXPECT_EQ(text, QString::fromUtf16(c.NewText));
    EXPECT_TRUE(VarSame(number, c.Number)) << qPrintable(text);
    EXPECT_TRUE(VarSame(letter, c.Letter)) << qPrintable(text);
    EXPECT_EQ(rec.Texts(), c.Box.isEmpty() ? QStringList() : QStringList{c.Box});
  }
}

// ---- House keys --------------------------------------------------------------

struct HouseParts {
  // Three pairs of a number and a letter, in the order in which HsKeyMake takes them and
  // HsKeySplit returns them.
  QVariant HsNmb, HsLit, CrpsNmb, CrpsLit, StrnNmb, StrnLit;
};

TEST(HsKey, MakeAndSplit) {
  // N is an explicit Null and U an unset variant; both mean an absent part when making a key, but
  // splitting gives Null for either.
  const QVariant N = VarNull();
  const QVariant U;
  const QString A = QStringLiteral("А");
  const QString B = QStringLiteral("Б");
  // Each pair takes four places: three digits padded with zeros, then a letter or a blank. The
  // blank after the last number is not written, so a key has 11 characters, or 12 when the last
  // letter is present. An absent number is stored as 000 just like a real 0, so a 0 put in comes
  // back as Null and Out differs from In. Numbers may also arrive as text, as "7" shows.
  struct Case {
    HouseParts In;
    const char16_t* Key;
    HouseParts Out;  // what splitting the key gives
  } cases[] = {
      {{5, N, 2, B, N, N}, u"005 002Б000", {5, N, 2, B, N, N}},
      {{N, N, N, N, N, N}, u"000 000 000", {N, N, N, N, N, N}},
      {{U, U, U, U, U, U}, u"000 000 000", {N, N, N, N, N, N}},
      {{12, A, 3, N, 45, B}, u"012А003 045Б", {12, A, 3, N, 45, B}},
      {{QStringLiteral("7"), QString(), 0, N, 999, N}, u"007 000 999", {7, N, N, N, 999, N}},
      {{123, N, N, A, N, N}, u"123 000А000", {123, N, N, A, N, N}},
  };
  for (const auto& c : cases) {
    QString key;
    HsKeyMake(c.In.HsNmb, c.In.HsLit, c.In.CrpsNmb, c.In.CrpsLit, c.In.StrnNmb, c.In.StrnLit, key);
    EXPECT_EQ(key, QString::fromUtf16(c.Key));
    HouseParts p;
    // Splitting the key just made checks that both functions agree on the positions; changing the
    // layout in one of them alone fails here.
    HsKeySplit(key, p.HsNmb, p.HsLit, p.CrpsNmb, p.CrpsLit, p.StrnNmb, p.StrnLit);
    EXPECT_TRUE(VarSame(p.HsNmb, c.Out.HsNmb)) << qPrintable(key);
    EXPECT_TRUE(VarSame(p.HsLit, c.Out.HsLit)) << qPrintable(key);
    EXPECT_TRUE(VarSame(p.CrpsNmb, c.Out.CrpsNmb)) << qPrintable(key);
    EXPECT_TRUE(VarSame(p.CrpsLit, c.Out.CrpsLit)) << qPrintable(key);
    EXPECT_TRUE(VarSame(p.StrnNmb, c.Out.StrnNmb)) << qPrintable(key);
    EXPECT_TRUE(VarSame(p.StrnLit, c.Out.StrnLit)) << qPrintable(key);
  }
}

TEST(HsKey, SplitOfShortNullAndBadKeys) {
  const QVariant N = VarNull();
  const QString A = QStringLiteral("А");
  // Parts beyond the end of the key are Null. A part cut short is read from the characters that
  // are there: "5" gives 5, and the 00 ending "012А00" reads as zero and so gives Null. In "0x1
  // abc 12" the first two numbers are unreadable and become Null, but the third is still found at
  // its position.
  struct Case {
    QVariant Key;
    HouseParts Out;
  } cases[] = {
      {N, {N, N, N, N, N, N}},
      {QVariant(), {N, N, N, N, N, N}},
      {QString(), {N, N, N, N, N, N}},
      {QStringLiteral("5"), {5, N, N, N, N, N}},
      {QStringLiteral("012А"), {12, A, N, N, N, N}},
      {QStringLiteral("012А00"), {12, A, N, N, N, N}},
      {QStringLiteral("012 004"), {12, N, 4, N, N, N}},
      {QStringLiteral("0x1 abc 12"), {N, N, N, N, 12, N}},
      // Position 12 is a letter only in a key of exactly 12 characters.
      {QStringLiteral("001 002 003АБ"), {1, N, 2, N, 3, N}},
  };
  for (const auto& c : cases) {
    // Every part starts as 1, so one that HsKeySplit skipped would not compare equal to Null.
    HouseParts p{1, 1, 1, 1, 1, 1};
    HsKeySplit(c.Key, p.HsNmb, p.HsLit, p.CrpsNmb, p.CrpsLit, p.StrnNmb, p.StrnLit);
    const QString k = VarToStr(c.Key);
    EXPECT_TRUE(VarSame(p.HsNmb, c.Out.HsNmb)) << qPrintable(k);
    EXPECT_TRUE(VarSame(p.HsLit, c.Out.HsLit)) << qPrintable(k);
    EXPECT_TRUE(VarSame(p.CrpsNmb, c.Out.CrpsNmb)) << qPrintable(k);
    EXPECT_TRUE(VarSame(p.CrpsLit, c.Out.CrpsLit)) << qPrintable(k);
    EXPECT_TRUE(VarSame(p.StrnNmb, c.Out.StrnNmb)) << qPrintable(k);
    EXPECT_TRUE(VarSame(p.StrnLit, c.Out.StrnLit)) << qPrintable(k);
  }
}

// ---- Codes -------------------------------------------------------------------

TEST(OperCd, NormalizeAndLatinFirst) {
  // Blanks go first, inner ones included, and then all dots at the end: "A16. 01 .001. ." shrinks
  // to "A16.01.001..", then to "A16.01.001". The swap to Latin looks at the letter as typed,
  // before upper-casing, so a small Cyrillic а ends as a capital that is still Cyrillic.
  struct Case {
    const char16_t* In;
    const char16_t* Out;
  } normalize[] = {
      {u"", u""},
      {u"   ", u""},
      {u" А16.01.001 ", u"A16.01.001"},    // Cyrillic А becomes Latin
      {u"В01.001.001.", u"B01.001.001"},   // Cyrillic В becomes Latin
      {u"a16.01", u"A16.01"},
      {u"а16.01", u"А16.01"},              // a lower-case Cyrillic а is not recognised
      {u"A16. 01 .001. .", u"A16.01.001"},
      {u"...", u""},
      {u"с01", u"С01"},
  };
  for (const auto& c : normalize)
    EXPECT_EQ(OperCdNormalize(QString::fromUtf16(c.In)), QString::fromUtf16(c.Out));

  // Here only a capital Cyrillic А or В in first place is replaced. Case, blanks and later letters
  // stay as they are, as "1АВ" shows.
  const Case latin[] = {
      {u"", u""},        {u"А01", u"A01"}, {u"A01", u"A01"}, {u"В02", u"B02"},
      {u"B02", u"B02"},  {u"а01", u"а01"}, {u"С03", u"С03"}, {u"1АВ", u"1АВ"},
  };
  for (const auto& c : latin)
    EXPECT_EQ(OperCdLatinFirst(QString::fromUtf16(c.In)), QString::fromUtf16(c.Out));
}

TEST(DgnsCdDotted, PutsTheDot) {
  // The dot goes after the third character when more follow. At most four characters are kept
  // behind it, so Z3456789 loses its 9, and codes of three characters or fewer are returned
  // unchanged.
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"A011", "A01.1"}, {"I2511", "I25.11"}, {"Z3456789", "Z34.5678"},
      {"A01", "A01"},    {"A0", "A0"},        {"", ""},
      {"A01.1", "A01.1"},  // already dotted
  };
  for (const auto& c : cases)
    EXPECT_EQ(DgnsCdDotted(QString::fromLatin1(c.In)), QString::fromLatin1(c.Out));
}

TEST(VersionSortKey, ComparesInVersionOrder) {
  // Every part is padded with zeros to the given width and the dots are dropped, so comparing the
  // keys as text gives version order.
  EXPECT_EQ(VersionSortKey(QStringLiteral("1.2.10"), 2), QStringLiteral("010210"));
  EXPECT_EQ(VersionSortKey(QStringLiteral("3.15.0.7"), 3), QStringLiteral("003015000007"));
  // A part longer than the width is kept whole, not cut. Such a key no longer lines up with the
  // others, so the width must cover the longest part for the order to hold.
  EXPECT_EQ(VersionSortKey(QStringLiteral("123.4"), 2), QStringLiteral("12304"));
  EXPECT_EQ(VersionSortKey(QString(), 2), QString());
  // Neighbours are compared in pairs. As plain text "1.2.10" would sort before "1.2.3"; the keys
  // 010203 and 010210 put them right.
  const char* ordered[] = {"1.2.3", "1.2.10", "1.10.0", "2.0.0"};
  for (int i = 0; i + 1 < 4; ++i)
    EXPECT_LT(VersionSortKey(QString::fromLatin1(ordered[i]), 2),
              VersionSortKey(QString::fromLatin1(ordered[i + 1]), 2))
        << ordered[i];
}

// ---- Numbers -----------------------------------------------------------------

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  // 1.005 is stored slightly below its written value, and times 100 it gives 100.49999999999999,
  // which plain rounding would take down to 1.00. A negative count rounds to the left of the
  // point: 1234.5 with -2 becomes 12.345, then 12, then 1200.
  struct Case {
    double Value;
    int Decimals;
    double Result;
  } cases[] = {
      {0.5, 0, 1},        {-0.5, 0, -1},      {1.5, 0, 2},     {2.5, 0, 3},
      {0.49, 0, 0},       {-0.49, 0, 0},      {2.345, 2, 2.35}, {-2.345, 2, -2.35},
      {1.005, 2, 1.01},   {2.344, 2, 2.34},   {123.456, 1, 123.5}, {1234.5, -2, 1200},
      {0, 2, 0},          {7, 3, 7},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(RoundHalfAway(c.Value, c.Decimals), c.Result) << c.Value << " " << c.Decimals;
  EXPECT_TRUE(std::isnan(RoundHalfAway(std::numeric_limits<double>::quiet_NaN(), 2)));
  // Scaling 1e308 by 100 overflows to infinity, so the value has to come back unchanged.
  EXPECT_EQ(RoundHalfAway(1e308, 2), 1e308);
}

// The rounding reads the scaled value back from its 15-digit text: on sums,
// prices and quantities of every size it is the rounding of that text.
TEST(RoundHalfAway, RoundsThe15DigitTextOfTheScaledValue) {
  // This is the slow reference. Printing with 15 digits turns 100.49999999999999 into 100.5, and
  // the half is then moved away from zero by hand, since trunc always cuts towards it.
  auto byText = [](double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double product = QString::number(value * scale, 'g', 15).toDouble();
    double whole = std::trunc(product);
    if (std::fabs(product - whole) >= 0.5) whole += product > 0 ? 1 : -1;
    return whole / scale;
  };
  quint64 seed = 12345;
  // A fixed seed gives the same numbers on each run, so a failure can be repeated. Unsigned
  // overflow wraps by definition, and the shift drops the low bits, which are the least random in
  // this kind of generator.
  auto next = [&seed] { return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 11; };
  for (int i = 0; i < 200000; ++i) {
    // Halves and near-halves of cents and kopecks, and plain large sums.
    const double cents = double(next() % 100000000) / 1000.0 - 50000.0;
    // The three kinds take turns: thousandths within ±50000, which hit exact halves; sevenths with
    // endless fractions; and sums up to about 5e10.
    const double value = i % 3 == 0 ? cents : i % 3 == 1 ? cents / 7.0 : cents * 1e6;
    const int decimals = int(next() % 5);
    // The comparison is exact, without tolerance, and ASSERT stops at the first mismatch instead
    // of printing thousands.
    ASSERT_EQ(RoundHalfAway(value, decimals), byText(value, decimals)) << value << " " << decimals;
  }
}

TEST(RandomDigits, DigitsZeroToEight) {
  EXPECT_EQ(RandomDigits(0), QString());
  EXPECT_EQ(RandomDigits(-3), QString());
  const QString s = RandomDigits(2000);
  ASSERT_EQ(s.size(), 2000);
  // The digit 9 is never expected, so the result is not a full decimal range.
  for (QChar c : s) EXPECT_TRUE(c >= QLatin1Char('0') && c <= QLatin1Char('8')) << int(c.unicode());
  // With 2000 digits drawn evenly from nine, missing the 0 or the 8 is practically impossible, so
  // the ends of the range are tested without flakiness.
  EXPECT_TRUE(s.contains(QLatin1Char('0')) && s.contains(QLatin1Char('8')));
  EXPECT_NE(RandomDigits(20), RandomDigits(20));  // two calls in one tick differ
}

// ---- Small helpers ------------------------------------------------------------

TEST(StrReplaceAll, OnePassLeftToRight) {
  // Text put in is not searched again; otherwise doubling a quote would never end. Matches do not
  // overlap either: "aaaa" with aa to a gives "aa", not "a". An empty search text leaves the input
  // unchanged.
  struct Case {
    const char* Text;
    const char* From;
    const char* To;
    const char* Out;
  } cases[] = {
      {"O'Brien's", "'", "''", "O''Brien''s"},  // replacement holds the searched text
      {"aaa", "a", "aa", "aaaaaa"},
      {"aaaa", "aa", "a", "aa"},
      {"abcabc", "bc", "", "aa"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"abc", "abcd", "x", "abc"},
      {"xx", "x", "yx", "yxyx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrReplaceAll(QString::fromLatin1(c.Text), QString::fromLatin1(c.From),
                            QString::fromLatin1(c.To)),
              QString::fromLatin1(c.Out))
        << c.Text;
}

TEST(SmallHelpers, Texts) {
  EXPECT_EQ(StrRemoveChar(QStringLiteral("1 2 3 "), QLatin1Char(' ')), QStringLiteral("123"));
  EXPECT_EQ(UpperFirstChar(QStringLiteral("иванов иван")), QStringLiteral("Иванов иван"));
  EXPECT_EQ(UpperFirstChar(QString()), QString());
  // The last character of the input is an Arabic-Indic digit and must be dropped, so a general
  // Unicode digit test would not do here.
  EXPECT_EQ(DigitsOnly(QStringLiteral("+7 (912) 345-67-89 доб.١")), QStringLiteral("79123456789"));
  EXPECT_TRUE(LastCharIsDigit(QStringLiteral("ab1")));
  EXPECT_FALSE(LastCharIsDigit(QStringLiteral("1a")));
  EXPECT_FALSE(LastCharIsDigit(QString()));

  // The old entry checks that the list is cleared; text of blanks must leave it empty, without an
  // empty word.
  QStringList words{QStringLiteral("old")};
  SplitWords(QStringLiteral("  один   два три "), words);
  EXPECT_EQ(words, (QStringList{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")}));
  SplitWords(QStringLiteral("   "), words);
  EXPECT_TRUE(words.isEmpty());

  // Each character becomes one byte of a single-byte code page in which я is FF, so four
  // characters give eight hex digits.
  EXPECT_EQ(StrToHex(QStringLiteral("Aя 1")), QStringLiteral("41FF2031"));
  EXPECT_EQ(StrToHex(QString()), QString());
  EXPECT_EQ(StrMaxCharCode(QString()), 0);
  EXPECT_EQ(StrMaxCharCode(QStringLiteral("abc~")), 126);
  EXPECT_EQ(StrMaxCharCode(QStringLiteral("abя")), 255);
  // The check mark has no place in a Cyrillic code page, so the test asks only for a code outside
  // ASCII, not for a certain one.
  EXPECT_GE(StrMaxCharCode(QStringLiteral("a✓")), 128);

  const QString g = NewGuidStr();
  // 32 hex digits, four dashes and two braces make 38.
  EXPECT_EQ(g.size(), 38);
  EXPECT_TRUE(g.startsWith(QLatin1Char('{')) && g.endsWith(QLatin1Char('}')));
  EXPECT_EQ(g, g.toUpper());
  EXPECT_NE(g, NewGuidStr());
}

TEST(SmallHelpers, Variants) {
  EXPECT_TRUE(VarIsNull(TextToVarOrNull(QString())));
  EXPECT_TRUE(VarIsNull(TextToVarOrNull(QStringLiteral(" \t "))));
  // Blanks are looked at only to decide on Null; other text keeps its outer blanks.
  EXPECT_EQ(TextToVarOrNull(QStringLiteral(" ab ")), QVariant(QStringLiteral(" ab ")));

  EXPECT_EQ(BoolToInt(true), 1);
  EXPECT_EQ(BoolToInt(false), 0);
  EXPECT_TRUE(IntToBool(1));
  // Only 1 counts as true, unlike the C++ conversion, where any nonzero number does.
  EXPECT_FALSE(IntToBool(2));
  EXPECT_FALSE(IntToBool(0));
  EXPECT_FALSE(IntToBool(-1));

  EXPECT_EQ(IfThenVar(true, 1, QStringLiteral("b")), QVariant(1));
  EXPECT_EQ(IfThenVar(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));

  const QVariant s = QStringLiteral("12");
  // The variant picked by the flag has to hold text: the number 5 and Null both come out as an
  // empty string, not as "5" or an error.
  EXPECT_EQ(IfThenVarStr(true, s, 5), QStringLiteral("12"));
  EXPECT_EQ(IfThenVarStr(false, s, 5), QString());
  EXPECT_EQ(IfThenVarStr(true, VarNull(), s), QString());

  // -1 stands for "no usable integer": unreadable text, Null, an unset variant, or 2 to the power
  // of 40, which does not fit an int. A real -1 could not be told apart from it. A whole floating
  // value such as 2.0 is accepted.
  struct Case {
    bool Flag;
    QVariant A, B;
    int Result;
  } cases[] = {
      {true, 7, 8, 7},
      {false, 7, 8, 8},
      {true, 2.0, 8, 2},
      {true, s, 8, -1},  // a text counts only for the second variant
      {false, 7, s, 12},
      {false, 7, QStringLiteral("x"), -1},
      {false, 7, VarNull(), -1},
      {true, QVariant(), 8, -1},
      {true, qlonglong(1) << 40, 8, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(IfThenVarInt(c.Flag, c.A, c.B), c.Result);
}

}  // namespace
