#pragma once
// Conversion between the program's Unicode text and the single-byte code
// pages of stored and exchanged files: Windows-1251 (database, DBF, INI of
// older installs) and CP866 (exchange files). Characters a code page lacks
// become '?' (the checked forms below also name them, for a refusal). Also the code-page tests of characters that the system states
// in terms of Windows-1251 codes.
#include <QByteArray>
#include <QString>

QByteArray ToCp1251(const QString& text);
QString FromCp1251(const QByteArray& bytes);
QByteArray ToCp866(const QString& text);
QString FromCp866(const QByteArray& bytes);
// The first character of a text (a surrogate pair whole); empty for none.
QString FirstCharOf(const QString& text);
// Windows-1251 with each character the code page lacks collected once in
// missing (and written as '?': a caller with missing characters refuses).
QByteArray ToCp1251Checked(const QString& text, QString* missing);
// The text with the stated forms of what CP866 lacks: ’ ‘ ‚ as ', “ ” „ « »
// as ", – — as -, … as ...; І і Ї ї as the Latin I i, Є є as Е е, Ґ ґ as
// Г г, Ў ў as У у.
QString Cp866Mapped(const QString& text);
// CP866 of Cp866Mapped(text); each character still without a form is
// collected once in missing (when given) and written as '?', which a caller
// with missing characters refuses.
QByteArray ToCp866Mapped(const QString& text, QString* missing);
// Windows-1251 <-> CP866 directly, for the DBF code-page converter.
QByteArray Cp1251ToCp866(const QByteArray& bytes);
QByteArray Cp866ToCp1251(const QByteArray& bytes);

bool IsValidUtf8(const QByteArray& bytes);
// Text of a file that is UTF-8 when valid, else Windows-1251.
QString DecodeUtf8Or1251(const QByteArray& bytes);

// The Windows-1251 code of a character, or -1 when the code page lacks it.
int Cp1251Code(QChar c);
// Cyrillic capitals А..Я are the codes 192..223 (Ё, 168, is not among them).
bool IsCyrCapital(QChar c);
// Latin capitals A..Z, codes 65..90.
bool IsLatCapital(QChar c);

// The first character that XML 1.0 forbids in a text or an attribute value
// (one below 0x20 but tab, CR and LF; U+FFFE, U+FFFF; a lone half of a
// surrogate pair), as its code; -1 when the text has none.
int XmlForbiddenChar(const QString& text);
// The text with each such character replaced by a blank.
QString XmlForbiddenToBlanks(const QString& text);
// "Недопустимый в XML знак (код %1) в элементе %2": what an XML writer
// raises for a text with such a character.
QString XmlForbiddenCharMsg(int code, const QString& element);

// Why a text does not fit a database text column of that many characters
// (a size of 0 or less: any length), as "поле <label> — <reason>": "длина %1
// больше %2", "знак «%1» не сохраняется в базе" (no Windows-1251 form) or
// "недопустимый знак (код %1)" (a character XML forbids); empty when it fits.
QString TextFitError(const QString& label, const QString& text, int size);
