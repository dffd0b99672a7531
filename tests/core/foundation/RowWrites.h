// The statements of the sources that write one row by its key, found for the
// rule that every such write goes through the changed-columns mechanism.
#pragma once

#include "SourceTree.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// One string literal of a source with the literals adjacent to it joined
// ("a" "b", across lines and inside one QStringLiteral), comments skipped.
struct TJoinedLiteral {
  qsizetype Pos = 0;  // of its first quote
  qsizetype End = 0;  // after its last quote
  QString Text;
};
std::vector<TJoinedLiteral> JoinedLiterals(const QString& source);

// The primary-key columns of every table of the reference schema's scripts
// (CREATE TABLE ... CONSTRAINT ... PRIMARY KEY and ALTER TABLE ... ADD
// CONSTRAINT ... PRIMARY KEY), by table.
QHash<QString, QStringList> SchemaPrimaryKeys(const QStringList& scriptTexts);

// The row writes of the files that do not go through the mechanism, as
// "path: TABLE(C1, C2)" (the columns of the SET list, sorted), "path: %1(...)"
// for a text whose table is filled in, "path: GetUpdateSql of TClass",
// "path: ExecRowStatement(arg)" (a row statement whose argument names no
// insert or delete) and "path: ModifySQL()" (a modify's text run by hand). A statement counts
// when it is "UPDATE <t> SET ... WHERE ..." whose WHERE pins every key column
// of <t>, or builds its table; it passes when it is an update object's modify
// (SetModifySQL, applied by ExecRowModify) or the text of a statement the file
// runs by ExecRowModify. A GetUpdateSql passes when it builds its text by
// ParamUpdateSql, ChangedUpdateSql or TChangedColumns. The dataset and model
// layers' own files are left out.
QStringList RowWritesBesideTheMechanism(const std::vector<TSourceFile>& files, const QHash<QString, QStringList>& keys);
