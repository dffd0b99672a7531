/*
 * Converts values to and from text and checks typed text: amounts in Russian words, document
 * numbers matched to patterns, composed house keys, codes, version numbers, rounding and variant
 * picks. The checks return false on bad input and report it in one of two ways: through a message
 * argument they clear first, or by showing an error box themselves. Some functions are meant to
 * feed each other: the result of NumToWords goes to RubleWord or KopeckWord, which read only its
 * ending, and HsKeySplit reads back the layout HsKeyMake writes. Helpers in the unnamed namespace
 * do the shared work, and only TPayCf holds a value between calls.
 */
#include "DTools2Text.h"

#include "CodePage.h"
#include "ConvText.h"
#include "DataSet.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Only the ten ASCII digits count. QChar::isDigit would also accept digits of other scripts, which
// the later conversions of checked text do not expect.
bool IsDigit09(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// True for an empty text as well, so a caller that needs at least one digit has to test the length
// itself.
bool AllDigits(const QString& s) {
  for (QChar c : s)
    if (!IsDigit09(c)) return false;
  return true;
}

// Like AllDigits, true for an empty text; the pattern checks therefore test the length first.
bool AllCyrCapitals(const QString& s) {
  for (QChar c : s)
    if (!IsCyrCapital(c)) return false;
  return true;
}

// Fills the %s / %d places of a message in order. Inserted texts are not
// scanned again, so a value holding "%s" cannot disturb the message.
QString Fmt(const QString& fmt, const QStringList& args) {
  // Both kinds of place take a ready text, so numbers are converted by the caller. Places beyond
  // the last argument stay in the message as written, and surplus arguments are ignored.
  QString r;
  int next = 0;
  for (int i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == QLatin1Char('%') && i + 1 < fmt.size() &&
        (fmt[i + 1] == QLatin1Char('s') || fmt[i + 1] == QLatin1Char('d')) && next < args.size()) {
      r += args[next++];
      ++i;
    } else {
      r += fmt[i];
    }
  }
  return r;
}

// ---- Amount in words ----

// One group of three digits: its nouns for one, two to four, five and more.
struct TGroupNoun {
  const char16_t* One;
  const char16_t* Few;
  const char16_t* Many;
};

// Index 0 is the units group (no noun), then thousands, millions, billions.
const TGroupNoun kGroupNouns[] = {
    {u"", u"", u""},
    {u"тысяча ", u"тысячи ", u"тысяч "},
    {u"миллион ", u"миллиона ", u"миллионов "},
    {u"миллиард ", u"миллиарда ", u"миллиардов "},
};

// Indexed by the digit to the right of a tens digit 1: the 2 of 12 picks "двенадцать ". The blank
// at the end of each word lets the groups be joined without further separators.
const char16_t* const kTeens[] = {u"десять ",       u"одиннадцать ", u"двенадцать ",
                                  u"тринадцать ",   u"четырнадцать ", u"пятнадцать ",
                                  u"шестнадцать ",  u"семнадцать ",  u"восемнадцать ",
                                  u"девятнадцать "};
// Indexes 0 and 1 are empty: a zero adds no word, and 10 to 19 come from kTeens.
const char16_t* const kTens[] = {u"",           u"",          u"двадцать ",   u"тридцать ",
                                 u"сорок ",     u"пятьдесят ", u"шестьдесят ", u"семьдесят ",
                                 u"восемьдесят ", u"девяносто "};
const char16_t* const kHundreds[] = {u"",          u"сто ",      u"двести ",
                                     u"триста ",   u"четыреста ", u"пятьсот ",
                                     u"шестьсот ", u"семьсот ",  u"восемьсот ",
                                     u"девятьсот "};

QString Str(const char16_t* s) { return QString::fromUtf16(s); }

// The words of one to nine (index 0 empty); one and two by gender.
QStringList UnitWords(bool feminine) {
  return {QString(),
          feminine ? QStringLiteral("одна") : QStringLiteral("один"),
          feminine ? QStringLiteral("две") : QStringLiteral("два"),
          QStringLiteral("три"),
          QStringLiteral("четыре"),
          QStringLiteral("пять"),
          QStringLiteral("шесть"),
          QStringLiteral("семь"),
          QStringLiteral("восемь"),
          QStringLiteral("девять")};
}

// The opening of the thousands, millions or billions group for a nonzero
// units digit: the unit word and the noun that agrees with it. Thousands
// are feminine, millions and billions masculine, whatever the gender asked.
QString GroupOpening(int group, int digit, const QStringList& units) {
  // Needs a group of 1 to 3 and a digit of 1 to 9. Only the words for 1 and 2 differ by gender and
  // these are chosen here, so units may be the list of either gender. Digit 4 in group 1 gives
  // "четыре тысячи ", digit 5 "пять тысяч ".
  const TGroupNoun& n = kGroupNouns[group];
  if (digit == 1)
    return (group == 1 ? QStringLiteral("одна ") : QStringLiteral("один ")) + Str(n.One);
  if (digit == 2)
    return (group == 1 ? QStringLiteral("две ") : QStringLiteral("два ")) + Str(n.Few);
  return units[digit] + QLatin1Char(' ') + Str(digit <= 4 ? n.Few : n.Many);
}

// Last two characters of a text (fewer when it is shorter).
QString Ending(const QString& text) { return text.right(2); }

bool EndsIn(const QString& ending, std::initializer_list<const char16_t*> list) {
  for (const char16_t* e : list)
    if (ending == Str(e)) return true;
  return false;
}

// ---- Document patterns ----

const char16_t kMsgCount[] = u"Количество символов в строке '%s' не равно %d! (шаблон: %s)";
const char16_t kMsgBadChars[] = u"В строке '%s' присутствуют недопустимые символы! (шаблон: %s)";

// One failed test: message with the value and the pattern; false.
bool Fail(QString& msg, const QString& fmt, const QString& value, const QString& pattern) {
  msg = Fmt(fmt, {value, pattern});
  return false;
}

// The count is reported before the pattern, following the order of places in kMsgCount.
bool CheckCount(QString& msg, const QString& value, const QString& pattern, int count) {
  if (value.size() == count) return true;
  msg = Fmt(Str(kMsgCount), {value, QString::number(count), pattern});
  return false;
}

// Splits at the first '-': the left part may hold only the letters I, V, X, L and C, the right
// part must be exactly two Cyrillic capitals. "IV-АБ" passes, "IV-АБВ" fails on the count of the
// second part. The left part is checked for its letters only, not for forming a proper Roman
// number.
bool CheckRomanCyr(const QString& value, const QString& pattern, QString& msg) {
  const int dash = value.indexOf(QLatin1Char('-'));
  if (dash < 0)
    return Fail(msg, QStringLiteral("В строке '%s' отсутствует символ '-'! (шаблон: %s)"), value,
                pattern);
  for (QChar c : value.left(dash))
    if (!QStringLiteral("IVXLC").contains(c))
      return Fail(msg,
                  QStringLiteral("В 1-ой части строки '%s' обнаружен недопустимый символ "
                                 "(допустимые символы: I, V, X, L, C)! (шаблон: %s)"),
                  value, pattern);
  const QString second = value.mid(dash + 1);
  if (second.size() != 2)
    return Fail(msg,
                QStringLiteral("Количество символов во 2-ой части строки '%s' не равно 2! "
                               "(шаблон: %s)"),
                value, pattern);
  if (!AllCyrCapitals(second))
    return Fail(msg,
                QStringLiteral("Во 2-ой части строки '%s' присутствуют недопустимые символы! "
                               "(шаблон: %s)"),
                value, pattern);
  return true;
}

// Splits at the first blank and wants two digits on each side, so "12 34" passes. With two blanks,
// as in "12  34", the second part starts with a blank and has three characters, which fails the
// count.
bool CheckTwoPairs(const QString& value, const QString& pattern, QString& msg) {
  const int blank = value.indexOf(QLatin1Char(' '));
  if (blank < 0)
    return Fail(msg, QStringLiteral("В строке '%s' отсутствует символ ' '! (шаблон: %s)"), value,
                pattern);
  const QString first = value.left(blank);
  const QString second = value.mid(blank + 1);
  if (first.size() != 2)
    return Fail(msg,
                QStringLiteral("Количество символов в 1-ой части строки '%s' не равно 2! "
                               "(шаблон: %s)"),
                value, pattern);
  if (!AllDigits(first))
    return Fail(msg,
                QStringLiteral("В 1-ой части строки '%s' присутствуют недопустимые символы! "
                               "(шаблон: %s)"),
                value, pattern);
  if (second.size() != 2)
    return Fail(msg,
                QStringLiteral("Количество символов во 2-ой части строки '%s' не равно 2! "
                               "(шаблон: %s)"),
                value, pattern);
  if (!AllDigits(second))
    return Fail(msg,
                QStringLiteral("Во 2-ой части строки '%s' присутствуют недопустимые символы! "
                               "(шаблон: %s)"),
                value, pattern);
  return true;
}

// A fixed count of characters of one kind (digits or Cyrillic capitals).
bool CheckCountOf(const QString& value, const QString& pattern, QString& msg, int count,
                  bool (*ok)(const QString&)) {
  // The count goes first because ok accepts an empty text, and because a wrong length then gets
  // its own message.
  if (!CheckCount(msg, value, pattern, count)) return false;
  if (!ok(value)) return Fail(msg, Str(kMsgBadChars), value, pattern);
  return true;
}

bool CheckSixOrSevenDigits(const QString& value, const QString& pattern, QString& msg) {
  if (value.size() != 6 && value.size() != 7)
    return Fail(msg,
                QStringLiteral("Количество символов в строке '%s' не равно 6 или 7! "
                               "(шаблон: %s)"),
                value, pattern);
  if (!AllDigits(value))
    return Fail(msg, QStringLiteral("В строке '%s' присутствуют недопустимые символы!"), value,
                pattern);
  return true;
}

// Only capitals decide: one Cyrillic and one Latin capital anywhere in the value make it fail.
// Digits, signs and an empty value pass, since they set neither flag.
bool CheckNoMixedScripts(const QString& value, const QString& pattern, QString& msg) {
  bool cyr = false;
  bool lat = false;
  for (QChar c : value) {
    cyr = cyr || IsCyrCapital(c);
    lat = lat || IsLatCapital(c);
  }
  if (cyr && lat)
    return Fail(msg, QStringLiteral("В строке '%s' смешение кириллицы и латиницы! (шаблон: %s)"),
                value, pattern);
  return true;
}

// Both characters must be of one kind: "12" and "АБ" pass, "1А" does not.
bool CheckDigitsOrCyrPair(const QString& value, const QString& pattern, QString& msg) {
  if (!CheckCount(msg, value, pattern, 2)) return false;
  if (!AllDigits(value) && !AllCyrCapitals(value))
    return Fail(msg,
                QStringLiteral("В строке '%s' обнаружено смешение цифр и кириллицы или "
                               "присутствуют символы латиницы! (шаблон: %s)"),
                value, pattern);
  return true;
}

// ---- House key ----

// A number field of the key: zero-padded to three digits, "000" for none.
QString KeyNumber(const QVariant& v) {
  // Numbers must have at most three characters: rightJustified pads but does not cut, and a longer
  // text would shift the fields after it away from the positions HsKeySplit reads.
  const QString s = VarIsClear(v) ? QString() : VarToStr(v).trimmed();
  return s.isEmpty() ? QStringLiteral("000") : s.rightJustified(3, QLatin1Char('0'));
}

// A letter field of the key: one character, a blank for none.
QString KeyLetter(const QVariant& v) {
  const QString s = VarIsClear(v) ? QString() : VarToStr(v).trimmed();
  return s.isEmpty() ? QStringLiteral(" ") : s.left(1);
}

// A number read from the key; none, zero or unreadable stays Null.
QVariant KeyNumberOf(const QString& key, int pos) {
  const auto n = StrToInt(key.mid(pos, 3));
  return n && *n != 0 ? QVariant(*n) : VarNull();
}

// A position past the end of the key gives an empty text and so Null, which is how letters cut off
// with the trailing blanks of a key come back.
QVariant KeyLetterOf(const QString& key, int pos) {
  const QString s = key.mid(pos, 1);
  return s.trimmed().isEmpty() ? VarNull() : QVariant(s);
}

}  // namespace

// ---- Amount in words ----

QString NumToWords(QChar gender, double value) {
  // Walks the digits from the right, three to a group, and puts each new word in front of the open
  // group. 12345 gives "Двенадцать тысяч триста сорок пять". Zero adds no word at all, so its
  // result is an empty text.
  const QString tooBig = QStringLiteral("Слишком большое число");
  // Rounding with the default mode gives the even neighbour for halves.
  const double whole = std::nearbyint(value);
  // Tested after rounding, so 999999999999.6 is refused too. The limit keeps the number to twelve
  // digits, the four groups kGroupNouns has; NaN and infinity fail isfinite.
  if (!std::isfinite(whole) || whole < 0 || whole > 999999999999.0) throw Exception(tooBig);
  const QString digits = QString::number(static_cast<qint64>(whole));
  // The gender matters for the last group only, as GroupOpening sets its own for the larger ones.
  // Any character but 'ж' means masculine.
  const QStringList units = UnitWords(gender == QChar(u'ж'));

  QString done;   // finished groups
  QString group;  // the open group
  // Tells whether the open group already contains its noun. It starts true because the units group
  // has none to write.
  bool nounWritten = true;
  for (int pos = 1; pos <= digits.size(); ++pos) {
    const int d = digits[digits.size() - pos].digitValue();
    const int g = (pos - 1) / 3;  // 0 units, 1 thousands, 2 millions, 3 billions
    const QString plural = Str(kGroupNouns[g].Many);
    switch ((pos - 1) % 3) {
      case 0:  // units of a group: the group begins
        if (g == 0) {
          // No blank follows this word, since nothing comes after it in the result.
          group = units[d];
        } else {
          group = d != 0 ? GroupOpening(g, d, units) : QString();
          // With a zero in the units place the noun is still owed: the first nonzero digit to the
          // left writes it in the plural, as in 20000, "Двадцать тысяч".
          nounWritten = d != 0;
        }
        break;
      case 1:  // tens
        if (d == 1) {
          // Replaces what the units digit wrote, noun included: for 12000 the group is "две тысячи
          // " first and becomes "двенадцать тысяч ".
          group = Str(kTeens[digits[digits.size() - pos + 1].digitValue()]) + plural;
          nounWritten = true;
        } else if (d >= 2) {
          group = Str(kTens[d]) + (nounWritten ? QString() : plural) + group;
          nounWritten = true;
        }
        break;
      case 2:  // hundreds: the group is finished
        // The noun is added here only when tens and units were both zero: 300000 gives "триста
        // тысяч ".
        if (d != 0) group = Str(kHundreds[d]) + (nounWritten ? QString() : plural) + group;
        // Also settles a group of three zeros, whose noun must not appear: 1000000 gives "Один
        // миллион" with no word for thousands.
        nounWritten = true;
        done = group + done;
        group.clear();
        break;
    }
  }
  // A group of one or two digits never reaches the hundreds case, so it is still in group and has
  // to be put before the finished ones.
  QString r = group + done;
  if (!r.isEmpty()) r[0] = r[0].toUpper();
  while (r.endsWith(QLatin1Char(' '))) r.chop(1);
  return r;
}

// Chooses the noun by the last two letters of the amount in words, which should be masculine:
// "один" gives "рубль", "два", "три" and "четыре" give "рубля". Round amounts end in a group noun,
// so endings such as those of "тысяча" or "миллиона" give "рублей". An unknown ending, or an empty
// text, falls back to the abbreviation.
QString RubleWord(const QString& words) {
  const QString e = Ending(words);
  if (e == QStringLiteral("ин")) return QStringLiteral("рубль");
  if (EndsIn(e, {u"ва", u"ри", u"ре"})) return QStringLiteral("рубля");
  if (EndsIn(e, {u"ть", u"мь", u"ча", u"чи", u"яч", u"ов", u"он", u"то", u"ти", u"та", u"от",
                 u"ок", u"ят", u"на"}))
    return QStringLiteral("рублей");
  return QStringLiteral("руб.");
}

// Expects feminine words: "одна" gives "копейка.", "две" gives "копейки.". An empty text is what
// NumToWords returns for zero, so it is treated like "ноль" and gives "копеек.".
QString KopeckWord(const QString& words) {
  const QString e = words.isEmpty() ? QStringLiteral("ль") : Ending(words);
  if (e == QStringLiteral("на")) return QStringLiteral("копейка.");
  if (EndsIn(e, {u"ве", u"ри", u"ре"})) return QStringLiteral("копейки.");
  if (EndsIn(e, {u"ть", u"ль", u"ок", u"ят", u"мь"})) return QStringLiteral("копеек.");
  return QStringLiteral("коп.");
}

// ---- Checks reporting through a text ----

bool SnilsFormatValid(const QString& snils) {
  // Tests the printed form only, with '-' at indexes 3 and 7 and a blank at 11; the check sum is
  // the concern of SnilsCheck.
  if (snils.size() != 14) return false;
  for (int i = 0; i < 14; ++i) {
    const QChar c = snils[i];
    const bool ok = i == 3 || i == 7 ? c == QLatin1Char('-')
                    : i == 11        ? c == QLatin1Char(' ')
                                     : (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    if (!ok) return false;
  }
  return true;
}

bool SnilsCheck(const QString& snils, QString& msg) {
  msg.clear();
  // Both the bare digits and the printed form are accepted. In the printed form any character that
  // is not a digit will do as a separator, unlike in SnilsFormatValid.
  QString number = snils;
  // The printed form "123-456-789 01": the digits without the separators.
  if (snils.size() == 14 && !IsDigit09(snils[3]) && !IsDigit09(snils[7]) && !IsDigit09(snils[11]))
    number = snils.mid(0, 3) + snils.mid(4, 3) + snils.mid(8, 3) + snils.mid(12, 2);
  number = number.trimmed();
  // A SNILS has 11 digits; anything else that is not digits, or longer,
  // cannot be converted into one.
  if (number.isEmpty() || number.size() > 11 || !AllDigits(number)) {
    msg = QStringLiteral("Ошибка преобразования строки в число");
    return false;
  }
  if (number.toDouble() <= 1001998) {
    msg = QStringLiteral("Число СНИЛС <= 1001998");
    return false;
  }
  // Digits ten and eleven are the check sum. When this part is not empty the number has at least
  // ten digits, so the loop below can index the first nine.
  const QString check = number.mid(9, 2).trimmed();
  if (check.isEmpty()) {
    msg = QStringLiteral("Не указана контрольная сумма СНИЛС!");
    return false;
  }
  // The first nine digits are weighted 9 down to 1. For 123456789 the sum is 165, modulo 101 it is
  // 64, so the number must end in 64. A remainder of 100 has no two-digit form and counts as 0.
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += number[i].digitValue() * (9 - i);
  sum %= 101;
  if (sum == 100) sum = 0;
  if (sum != check.toInt()) {
    msg = Fmt(QStringLiteral("Неверное значение СНИЛС. Контрольная сумма = %d"),
              {QString::number(sum)});
    return false;
  }
  return true;
}

// Picks the check by the exact text of the pattern. A pattern not listed here sets no condition:
// any value passes and msg stays empty.
bool DcmPrsPatternCheck(const QString& pattern, const QString& value, QString& msg) {
  msg.clear();
  if (pattern == QStringLiteral("R-ББ")) return CheckRomanCyr(value, pattern, msg);
  if (pattern == QStringLiteral("99 99")) return CheckTwoPairs(value, pattern, msg);
  if (pattern == QStringLiteral("ББ")) return CheckCountOf(value, pattern, msg, 2, AllCyrCapitals);
  if (pattern == QStringLiteral("99")) return CheckCountOf(value, pattern, msg, 2, AllDigits);
  if (pattern == QStringLiteral("999999")) return CheckCountOf(value, pattern, msg, 6, AllDigits);
  if (pattern == QStringLiteral("9999990")) return CheckSixOrSevenDigits(value, pattern, msg);
  if (pattern == QStringLiteral("9999999")) return CheckCountOf(value, pattern, msg, 7, AllDigits);
  // These three patterns demand digits only; the length is not compared with the pattern, and an
  // empty value passes.
  if (pattern == QStringLiteral("00000009") || pattern == QStringLiteral("0000000009") ||
      pattern == QStringLiteral("000000000009")) {
    if (!AllDigits(value)) return Fail(msg, Str(kMsgBadChars), value, pattern);
    return true;
  }
  if (pattern == QStringLiteral("S")) return CheckNoMixedScripts(value, pattern, msg);
  if (pattern == QStringLiteral("ЦЦ")) return CheckDigitsOrCyrPair(value, pattern, msg);
  return true;
}

// Empty text is valid and gives Null. Otherwise value receives every integer that could be read,
// even one outside the range, so the result must be looked at before value is used: "40000" with
// varType 2 sets value to 40000 but returns false, the range being -32768..32767.
bool StrToIntInRange(const QString& text, int varType, QVariant& value, QString& msg) {
  msg.clear();
  value = VarNull();
  if (text.isEmpty()) return true;
  // The range for a varType not listed in the switch: -1 to 2147483647.
  qint64 lo = -1;
  qint64 hi = std::numeric_limits<qint32>::max();
  switch (varType) {
    case 2: lo = -32768; hi = 32767; break;
    case 3: lo = std::numeric_limits<qint32>::min(); break;
    case 17: lo = 0; hi = 255; break;
    case 18: lo = 0; hi = 65535; break;
    default: break;
  }
  const auto n = StrToInt64(text);
  if (n) {
    // The variant holds an int whenever the number fits and a 64-bit integer only beyond that, so
    // its type follows the number and not varType.
    if (*n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
      value = QVariant(static_cast<int>(*n));
    else
      value = QVariant(static_cast<qlonglong>(*n));
  }
  if (n && *n >= lo && *n <= hi) return true;
  // Text that is no integer gets the same message as a number out of range; value is then Null.
  msg = Fmt(QStringLiteral("Значение должно быть в диапазоне %d..%d"),
            {QString::number(lo), QString::number(hi)});
  return false;
}

// Reads years with the months as two decimals, with a comma or a point: "5,11" is 5 years 11
// months. "5.1" equals 5.10 and so means ten months; one month is "5.01". On failure value is left
// as it was.
bool StrToYearsMonths(const QString& text, double& value, QString& msg) {
  msg.clear();
  bool ok = false;
  const double num = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  // Negative, non-finite and absurdly large values (whose hundredths would
  // not fit an integer) are no years.months value.
  constexpr double kMaxYearsMonths = 1e12;
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // as well.
  if (!ok || !(num >= 0 && num <= kMaxYearsMonths)) {
    msg = QStringLiteral("Введенное значение не является числом.");
    return false;
  }
  // Rounded rather than cut, because a product such as num * 100 may fall just below the whole
  // number and lose a month.
  const qint64 hundredths = qRound64(num * 100);
  if (hundredths % 100 > 11) {
    msg = QStringLiteral("Число месяцев должно быть в диапазоне 0..11");
    return false;
  }
  value = double(hundredths) / 100;
  return true;
}

// ---- Checks showing their own error box ----

bool CheckLitChar(const QString& text, QString& upper) {
  upper = text.toUpper();
  if (!upper.isEmpty() && IsCyrCapital(upper[0])) return true;
  ShowErrorMsg(QStringLiteral("Символ должен быть в диапазоне 'А'..'Я'"));
  return false;
}

// Looks at the characters only: an empty text and an empty item in the middle ("1,,2") pass, so
// whoever needs real numbers must still convert each item. The first fault found is the only one
// shown.
bool CheckNmbList(const QString& text) {
  const QString s = text.trimmed();
  if (s.endsWith(QLatin1Char(','))) {
    ShowErrorMsg(QStringLiteral("Строка не может заканчиваться символом: ','"));
    return false;
  }
  for (QChar c : s) {
    if (!IsDigit09(c) && c != QLatin1Char(' ') && c != QLatin1Char(',')) {
      ShowErrorMsg(Fmt(QStringLiteral("Строка содержит недопустимый символ: '%s'"), {QString(c)}));
      return false;
    }
  }
  return true;
}

// Takes a number with an optional letter and rewrites text in its normal form: "12 а" gives number
// 12, letter "А" and text "12А". A letter alone leaves number Null and still succeeds, as does an
// empty text with both Null.
bool SplitNmbLit(QString& text, QVariant& number, QVariant& letter) {
  number = VarNull();
  letter = VarNull();
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    text = t;
    return true;
  }
  QString numberPart;
  if (LastCharIsDigit(t)) {
    numberPart = t;
    text = t;
  } else {
    numberPart = t.left(t.size() - 1).trimmed();
    QString lit;
    // Returning here leaves text as it was typed, while a number that cannot be converted further
    // down is reported after text and letter have been set.
    if (!CheckLitChar(t.right(1), lit)) return false;
    text = numberPart + lit;
    letter = lit;
  }
  if (!numberPart.isEmpty()) {
    const auto n = StrToInt(numberPart);
    if (!n) {
      ShowErrorMsg(QStringLiteral("№ не переводится в число"));
      return false;
    }
    number = *n;
  }
  return true;
}

// ---- Code and key helpers ----

void HsKeyMake(const QVariant& hsNmb, const QVariant& hsLit, const QVariant& crpsNmb,
               const QVariant& crpsLit, const QVariant& strnNmb, const QVariant& strnLit,
               QString& key) {
  // Fixed layout: numbers at 0, 4 and 8, letters at 3, 7 and 11. Number 12 with letter "А", an
  // empty second pair and 3 without a letter give "012А000 003": inner blanks hold their places,
  // and only the blanks at the end are dropped.
  key = KeyNumber(hsNmb) + KeyLetter(hsLit) + KeyNumber(crpsNmb) + KeyLetter(crpsLit) +
        KeyNumber(strnNmb) + KeyLetter(strnLit);
  while (key.endsWith(QLatin1Char(' '))) key.chop(1);
}

void HsKeySplit(const QVariant& key, QVariant& hsNmb, QVariant& hsLit, QVariant& crpsNmb,
                QVariant& crpsLit, QVariant& strnNmb, QVariant& strnLit) {
  // The results are cleared before the key is looked at, so key must not refer to one of the
  // result variables.
  hsNmb = hsLit = crpsNmb = crpsLit = strnNmb = strnLit = VarNull();
  if (VarIsClear(key)) return;
  const QString k = VarToStr(key);
  hsNmb = KeyNumberOf(k, 0);
  hsLit = KeyLetterOf(k, 3);
  crpsNmb = KeyNumberOf(k, 4);
  crpsLit = KeyLetterOf(k, 7);
  strnNmb = KeyNumberOf(k, 8);
  // The last letter is present only in a key of full length, since HsKeyMake cuts off a blank in
  // its place.
  if (k.size() == 12) strnLit = KeyLetterOf(k, 11);
}

QString OperCdNormalize(const QString& code) {
  QString s = code.trimmed();
  if (s.isEmpty()) return s;
  s = OperCdLatinFirst(s);
  // Removing blanks can bring another point to the end, hence the loop: "A16. ." loses its last
  // point, then its blank, and the "A16." that remains goes round once more to give "A16".
  do {
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    s = s.toUpper();
    s.remove(QLatin1Char(' '));
  } while (s.endsWith(QLatin1Char('.')));
  return s;
}

// The Cyrillic capitals А and В look like the Latin A and B; both spellings are brought to the
// Latin letter so that equal codes compare equal. Only the first character is changed.
QString OperCdLatinFirst(const QString& code) {
  if (code.isEmpty()) return code;
  QString s = code;
  if (s[0] == QLatin1Char('A') || s[0] == QChar(u'А'))
    s[0] = QLatin1Char('A');
  else if (s[0] == QLatin1Char('B') || s[0] == QChar(u'В'))
    s[0] = QLatin1Char('B');
  return s;
}

QString DgnsCdDotted(const QString& code) {
  // "D501" becomes "D50.1". A code of up to three characters, or one with the point already in
  // place, is returned unchanged; at most four characters are kept after the point.
  if (code.size() < 4 || code[3] == QLatin1Char('.')) return code;
  return code.left(3) + QLatin1Char('.') + code.mid(3, 4);
}

// The digits trade roles between pattern and mask: in "9999990" the 0 is the digit that may be
// missing, in the mask "0000009" it is the 9. This agrees with the six or seven digits
// DcmPrsPatternCheck accepts. A pattern without a mask gives an empty text.
QString EditMaskFor(const QString& pattern) {
  if (pattern == QStringLiteral("99")) return QStringLiteral("00;0;_");
  if (pattern == QStringLiteral("99 99")) return QStringLiteral("00\\ 00;0;_");
  if (pattern == QStringLiteral("9999990")) return QStringLiteral("0000009;0;_");
  if (pattern == QStringLiteral("9999999")) return QStringLiteral("0000000;0;_");
  return QString();
}

// Pads each part with zeros so that plain text order is version order: with width 3 "1.9" gives
// "001009" and "1.10" gives "001010". Parts longer than width are not cut, so the order holds only
// while every part fits.
QString VersionSortKey(const QString& version, int width) {
  if (version.isEmpty()) return QString();
  QString key;
  for (const QString& part : version.split(QLatin1Char('.')))
    key += part.rightJustified(width, QLatin1Char('0'));
  return key;
}

// Returns -1, 0 or 1. A missing part counts as zero, so "1.2" equals "1.2.0"; "1.10" is greater
// than "1.9" because "10" is longer than "9". The parts are expected to be digits and are not
// checked.
int VersionCompare(const QString& a, const QString& b) {
  const QStringList x = a.trimmed().split(QLatin1Char('.'));
  const QStringList y = b.trimmed().split(QLatin1Char('.'));
  // Digits without their leading zeros: the longer number is the greater,
  // numbers of one length compare as texts; no part can overflow.
  const auto digits = [](const QStringList& parts, qsizetype i) {
    QString p = i < parts.size() ? parts[i].trimmed() : QString();
    while (p.startsWith(QLatin1Char('0'))) p.remove(0, 1);
    return p;
  };
  for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
    const QString p = digits(x, i), q = digits(y, i);
    if (p.size() != q.size()) return p.size() < q.size() ? -1 : 1;
    if (const int c = p.compare(q)) return c < 0 ? -1 : 1;
  }
  return 0;
}

// Rounds halves away from zero: 2.345 to two decimals gives 2.35, and -2.345 gives -2.35.
double RoundHalfAway(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  if (!std::isfinite(scaled)) return value;  // no finite number: nothing to round
  // Returns a plain zero, which also removes the sign of a negative zero.
  if (scaled == 0) return 0;
  // The 15-digit text drops the binary noise: 2.345 * 100 reads back 234.5.
  char text[32];
  // The buffer has room for 15 significant digits with sign, point and exponent. to_chars and
  // from_chars ignore the locale, so the decimal separator is a point both ways.
  const char* end = std::to_chars(text, text + sizeof text, scaled, std::chars_format::general, 15).ptr;
  double product = scaled;
  std::from_chars(text, end, product);
  double whole = std::trunc(product);
  // For 234.5 the whole part is 234 and the rest 0.5, so it goes to 235; the sign of product
  // decides the direction.
  if (std::fabs(product - whole) >= 0.5) whole += product > 0 ? 1 : -1;
  return whole / scale;
}

QString RandomDigits(int count) {
  // The system's secure generator: a password must not follow from the time.
  QString r;
  for (int i = 0; i < count; ++i)
    r += QChar(u'0' + static_cast<char16_t>(QRandomGenerator::system()->bounded(9)));
  return r;
}

// ---- Small helpers ----

QString StrRemoveChar(const QString& text, QChar c) {
  QString s = text;
  s.remove(c);
  return s;
}

QString StrReplaceAll(const QString& text, const QString& from, const QString& to) {
  // An empty search text would be found again at the same place without start moving on, and the
  // loop would not end.
  if (from.isEmpty()) return text;
  QString r;
  int start = 0;
  for (int at = text.indexOf(from); at >= 0; at = text.indexOf(from, start)) {
    r += text.mid(start, at - start) + to;
    // The search resumes behind the match in the original text, so inserted text is not replaced
    // again and matches do not overlap: "aaa" with "aa" to "b" gives "ba".
    start = at + from.size();
  }
  return r + text.mid(start);
}

QString UpperFirstChar(const QString& text) {
  QString s = text;
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

QString DigitsOnly(const QString& text) {
  QString r;
  for (QChar c : text)
    if (IsDigit09(c)) r += c;
  return r;
}

bool LastCharIsDigit(const QString& text) { return !text.isEmpty() && IsDigit09(text.back()); }

// Runs of blanks and blanks at either end give no empty words. Only the blank separates; a tab
// stays inside its word.
void SplitWords(const QString& text, QStringList& words) {
  words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Two capital hex digits for each byte of the text in code page 1251: "А1" with a Cyrillic А gives
// "C031".
QString StrToHex(const QString& text) {
  return QString::fromLatin1(ToCp1251(text).toHex().toUpper());
}

int StrMaxCharCode(const QString& text) {
  int m = 0;
  for (QChar c : text) {
    // A character outside code page 1251 counts with its Unicode value, so a result above 255
    // shows that the text holds such a character. An empty text gives 0.
    const int code = Cp1251Code(c);
    m = std::max(m, code >= 0 ? code : static_cast<int>(c.unicode()));
  }
  return m;
}

QString NewGuidStr() {
  const QUuid id = QUuid::createUuid();
  return id.isNull() ? QString() : id.toString(QUuid::WithBraces).toUpper();
}

// Blanks alone count as nothing, but any other text is kept as it is, with its outer blanks.
QVariant TextToVarOrNull(const QString& text) {
  return text.trimmed().isEmpty() ? VarNull() : QVariant(text);
}

// A picked value that is not a text, Null or a number for instance, gives an empty text and is not
// converted.
QString IfThenVarStr(bool flag, const QVariant& a, const QVariant& b) {
  const QVariant& v = flag ? a : b;
  return VarIsStr(v) ? v.toString() : QString();
}

// A number is accepted from either value, a text only from b. Whatever cannot be read or does not
// fit an int gives -1, which a caller cannot tell from a real -1.
int IfThenVarInt(bool flag, const QVariant& a, const QVariant& b) {
  const QVariant& v = flag ? a : b;
  std::optional<qint64> n;
  if (VarIsNumeric(v) || (!flag && VarIsStr(v))) n = VarToInt(v);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
    return -1;
  return static_cast<int>(*n);
}

// A missing field and a Null one are treated alike: FValue keeps its initial value.
TPayCf::TPayCf(const TField* field) {
  if (field && !field->IsNull()) FValue = field->AsFloat();
}

// Null leaves FValue at its initial value, while a value that does not read as a number raises
// EConvertError, so bad text is not mistaken for an absent one.
TPayCf::TPayCf(const QVariant& value) {
  if (VarIsClear(value)) return;
  const auto v = VarToFloat(value);
  if (!v) throw EConvertError(NotFloatMsg(VarToStr(value)));
  FValue = *v;
}
