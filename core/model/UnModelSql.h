#pragma once
// Literal builders shared by the entity SQL of the reference books: keys as
// plain numbers (-1 as NULL where a column allows it), dates as
// 'dd.MM.yyyy', flags as 1 or 0 and texts as quoted literals with their
// quotes doubled, so that no typed value can change a statement.
#include "DTools2Sql.h"
#include "VarUtils.h"
#include <QDate>
#include <QString>

// 'text' with single quotes doubled.
inline QString SqlStr(const QString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }
// 'dd.MM.yyyy'.
inline QString SqlDate(const QDate& date) { return "'" + DateToStr(date) + "'"; }
// The key, or NULL for -1.
inline QString SqlIdOrNull(qint64 id) { return id == -1 ? QStringLiteral("NULL") : QString::number(id); }
// 1 or 0.
inline QString SqlBool(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
// "= key" or "IS NULL" for -1.
inline QString SqlEqIdOrIsNull(qint64 id) { return id == -1 ? QStringLiteral("IS NULL") : "= " + QString::number(id); }
