#pragma once
// The parameters of every connection of the system. The database keeps its
// texts in WIN1251 (its default character set); every attachment uses UTF8,
// the character set in which the client layer sends statement texts and
// parameters, so the server converts both ways. The main program, the tools,
// the tests and the benchmarks all connect with these parameters.
#include <QString>
#include <QStringList>

// The character set of every attachment.
inline constexpr const char* cConnectCharSet = "UTF8";

// "user_name=", "password=" (when given), "sql_role_name=" (when given) and
// "lc_ctype=UTF8": the Params of a TIBDatabase to be opened.
QStringList ConnectParams(const QString& user, const QString& password = QString(),
                          const QString& role = QString());
