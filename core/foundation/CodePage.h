#pragma once
// Conversion between the program's Unicode text and the single-byte code
// pages of stored and exchanged files: Windows-1251 (database, DBF, INI of
// older installs) and CP866 (exchange files). Characters a code page lacks
// become '?'. Also the code-page tests of characters that the system states
// in terms of Windows-1251 codes.
#include <QByteArray>
#include <QString>

QByteArray ToCp1251(const QString& text);
QString FromCp1251(const QByteArray& bytes);
QByteArray ToCp866(const QString& text);
QString FromCp866(const QByteArray& bytes);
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
