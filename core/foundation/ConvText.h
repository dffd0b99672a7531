#pragma once
// The conversions of typed text that every editor uses: a text that is no
// whole number, number, date or time raises EConvertError with one Russian
// text per kind. The texts are also given alone, for code that reports a
// failure through its last-error text instead of raising.
#include <QDate>
#include <QString>
#include <QTime>

// "'%1' не является целым числом" and its kin, filled with the text.
QString NotIntMsg(const QString& text);
QString NotFloatMsg(const QString& text);
QString NotDateMsg(const QString& text);
QString NotTimeMsg(const QString& text);

// A whole number (32 or 64 bits; surrounding blanks allowed).
int ConvInt(const QString& text);
qint64 ConvInt64(const QString& text);
// A number with "." as the decimal separator.
double ConvFloat(const QString& text);
// A date in the short date format "dd.MM.yyyy".
QDate ConvDate(const QString& text);
// A time of day "HH:mm" or "HH:mm:ss".
QTime ConvTime(const QString& text);
