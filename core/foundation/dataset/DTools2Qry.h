#pragma once
// Ad-hoc runners: one statement or query on a component the caller hands
// over, already bound to its database and transaction. None of them starts
// or ends a transaction.
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TIBQuery;
class TIBSQL;

// Value of the field with that index in the first row; Null when there is
// no row. An error goes to the application's exception handler (which shows
// it) and the result is unassigned.
QVariant QryGetValue(TIBQuery* qry, const QString& sql, int fieldIndex);
// The query open on its first row, or nullptr with errMsg
// "Error: <message>, SQL: <sql>".
TIBQuery* QryOpenSql(TIBQuery* qry, const QString& sql, QString& errMsg);
// The same with bound values: each value whose name the statement has as a
// parameter is bound to it; the others are skipped.
TIBQuery* QryOpenSql(TIBQuery* qry, const QString& sql, const QVariantMap& prms, QString& errMsg);
// Runs the statement; false with the exception's message in errMsg.
bool SqlExec(TIBSQL* sql, const QString& text, QString& errMsg);
