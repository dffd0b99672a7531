#pragma once
// Text and number routines of the general routines unit: amounts in words,
// SNILS and identity-document checks, house and list field checks, house
// keys, medical-service and diagnosis code forms, rounding, random digits
// and small string and variant helpers. Character ranges are tested by
// their Windows-1251 codes (Cyrillic capitals А..Я = 192..223).
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

// ---- Amount in words ------------------------------------------------------

// The amount in Russian words, first letter upper-cased ("Двадцать одна
// тысяча"); 0 gives an empty text. The value is rounded to the nearest whole
// number, halves to the even neighbour. The gender letter м or ж chooses
// один/два or одна/две for the last group (any other letter counts as м).
// Throws Exception "Слишком большое число" for more than 12 digits, for a
// negative value and for a value that is no number.
QString NumToWords(QChar gender, double value);
// The rouble word agreeing with an amount in words ("рубль", "рубля",
// "рублей", else "руб.").
QString RubleWord(const QString& words);
// The kopeck word agreeing with an amount in words ("копейка.", "копейки.",
// "копеек.", else "коп."); an empty text takes "копеек.".
QString KopeckWord(const QString& words);

// ---- Checks reporting through a text (true = valid, message empty) --------

// SNILS as 11 digits or in the printed form "123-456-789 01": conversion,
// lower bound and check number.
bool SnilsCheck(const QString& snils, QString& msg);
// Whether a SNILS text has the printed form "999-999-999 99": 14
// characters, "-" fourth and eighth, a blank twelfth, digits elsewhere.
bool SnilsFormatValid(const QString& snils);
// A document series or number against its document-type pattern ("R-ББ",
// "99 99", "ББ", "99", "999999", "9999990", "9999999", "00000009",
// "0000000009", "000000000009", "S", "ЦЦ"); any other pattern accepts all.
bool DcmPrsPatternCheck(const QString& pattern, const QString& value, QString& msg);
// An integer within the bounds of a variant type code (2 small integer,
// 3 integer, 17 byte, 18 word, otherwise -1..2147483647). An empty text gives
// Null and true; a text that is no integer gives Null, false and the message.
bool StrToIntInRange(const QString& text, int varType, QVariant& value, QString& msg);
// A years.months text ("5.06": five years and six months) as that number.
// A text that is no number, or months above 11 ("Число месяцев должно быть в
// диапазоне 0..11"), gives false and the message.
bool StrToYearsMonths(const QString& text, double& value, QString& msg);

// ---- Checks showing their own error box -----------------------------------

// True when the first character, upper-cased, is a Cyrillic capital; upper
// receives the whole text upper-cased.
bool CheckLitChar(const QString& text, QString& upper);
// A list of numbers: only digits, blanks and commas, not ending in a comma.
// An empty list is accepted.
bool CheckNmbList(const QString& text);
// Splits a house, building or flat number with an optional trailing letter:
// text becomes the trimmed number directly followed by the upper-cased
// letter; number and letter receive the parts (Null when absent).
bool SplitNmbLit(QString& text, QVariant& number, QVariant& letter);

// ---- Code and key helpers -------------------------------------------------

// The house key: three-digit zero-padded numbers, each followed by its
// letter or a blank; trailing blanks removed. Null or unassigned = none.
void HsKeyMake(const QVariant& hsNmb, const QVariant& hsLit, const QVariant& crpsNmb,
               const QVariant& crpsLit, const QVariant& strnNmb, const QVariant& strnLit,
               QString& key);
// The parts of a house key; everything missing, blank, zero or unreadable
// stays Null.
void HsKeySplit(const QVariant& key, QVariant& hsNmb, QVariant& hsLit, QVariant& crpsNmb,
                QVariant& crpsLit, QVariant& strnNmb, QVariant& strnLit);
// The medical-service code in its stored form: trimmed, leading A/B in
// Latin, upper case, no blanks, no trailing dots.
QString OperCdNormalize(const QString& code);
// A leading Latin or Cyrillic capital A / B written as Latin A / B.
QString OperCdLatinFirst(const QString& code);
// A diagnosis code with its dot: A011 -> A01.1 (characters 4 to 7 after the
// dot); shorter or already dotted codes are returned unchanged.
QString DgnsCdDotted(const QString& code);
// The edit mask of a document number pattern; empty for no mask.
QString EditMaskFor(const QString& pattern);
// Every dot-separated part zero-padded to width, joined without dots, so
// that keys of one width compare as texts in version order.
QString VersionSortKey(const QString& version, int width);
// Compares two dot-separated versions part by part as whole numbers (10.2
// is newer than 9.1; a missing part counts as 0, so 5.10 equals 5.10.0):
// negative, 0 or positive. Parts are expected to be digits.
int VersionCompare(const QString& a, const QString& b);
// Rounds to the decimals with halves away from zero, through the
// 15-significant-digit text of the scaled value (2.345 -> 2.35).
double RoundHalfAway(double value, int decimals);
class TField;
// The coefficient of a contract's payment kind as it was read: a missing one
// (a contract without a payment kind, a NULL coefficient) counts 1, as the
// database's ITEM_CHARGE counts it and as a new payment kind starts. Made
// only from the field or value as read, or None() for a figure that has no
// coefficient (1); no number converts to it, so a NULL read as 0 cannot
// reach a charge.
class TPayCf {
public:
  explicit TPayCf(const TField* field);
  explicit TPayCf(const QVariant& value);
  TPayCf(double) = delete;
  static TPayCf None() { return TPayCf(); }
  double Value() const { return FValue; }

private:
  TPayCf() = default;
  double FValue = 1;
};
// The charge of one item: price times quantity times the coefficient of the
// payment kind, rounded to cents (halves away from zero), as the database's
// ITEM_CHARGE gives it; every sum of charges adds these.
inline double ItemCharge(double price, double qtty, TPayCf cf) { return RoundHalfAway(price * qtty * cf.Value(), 2); }
// The unit price of an item at the coefficient, rounded to kopecks: a
// receipt line's price (FillFromPayment).
inline double UnitPrice(double price, TPayCf cf) { return RoundHalfAway(price * cf.Value(), 2); }
// count random digits, each from 0 to 8.
QString RandomDigits(int count);

// ---- Small helpers --------------------------------------------------------

QString StrRemoveChar(const QString& text, QChar c);
// Replaces every occurrence of from by to in one pass from left to right
// (replaced text is not searched again); an empty from replaces nothing.
QString StrReplaceAll(const QString& text, const QString& from, const QString& to);
QString UpperFirstChar(const QString& text);
QString DigitsOnly(const QString& text);  // keeps 0..9
bool LastCharIsDigit(const QString& text);
// Clears the list and fills it with the words of the text split at blanks.
void SplitWords(const QString& text, QStringList& words);
// Every Windows-1251 byte of the text as two upper-case hexadecimal digits.
QString StrToHex(const QString& text);
// The highest Windows-1251 code in the text (0 when empty); a character the
// code page lacks counts with its Unicode value, so it also counts as 128+.
int StrMaxCharCode(const QString& text);
// A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; empty on failure.
QString NewGuidStr();
// Null for a text blank after trimming, else the text unchanged.
QVariant TextToVarOrNull(const QString& text);
inline int BoolToInt(bool b) { return b ? 1 : 0; }
inline bool IntToBool(int i) { return i == 1; }
inline QVariant IfThenVar(bool flag, const QVariant& a, const QVariant& b) { return flag ? a : b; }
// The chosen variant's text when it holds a text, else an empty text.
QString IfThenVarStr(bool flag, const QVariant& a, const QVariant& b);
// Flag set: a as an integer when numeric, else -1. Flag clear: b as an
// integer when numeric or a text holding an integer, else -1.
int IfThenVarInt(bool flag, const QVariant& a, const QVariant& b);
