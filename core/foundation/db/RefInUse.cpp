/*
 * REF_COLUMNS supplies the columns that can name a book row: those with CHECKED = 1 block a
 * delete, those with CHECKED = 0 mark detail rows that are deleted along with it. RefInUse and
 * RefDeleteRefusals only read. RefDeleteAlong collects the refusals, then deletes, and it and
 * RefDelete call each other to go down through detail rows that are book rows. Overloads taking
 * TDtMdObj choose the transaction and pass on to those taking TIBTransaction. Nothing here commits
 * or rolls back.
 */
#include "RefInUse.h"

#include <utility>
#include <vector>

#include "DMObj.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "IBTransaction.h"

QString DependentRecordMsg(const QString& table) {
  return QStringLiteral("Для текущей записи существует зависимая запись в таблице %1.").arg(table);
}

namespace {
// A write transaction that is null or not started gives way to the read one.
TIBTransaction* ReadTransaction(TDtMdObj* dtMdObj) {
  return dtMdObj->IBTrWrite() && dtMdObj->IBTrWrite()->InTransaction() ? dtMdObj->IBTrWrite() : dtMdObj->IBTrRead();
}
}  // namespace

QStringList RefInUseTables(TDtMdObj* dtMdObj, const QString& key, int id) {
  return RefInUseTables(ReadTransaction(dtMdObj), key, id);
}

QStringList RefInUseTables(TIBTransaction* tr, const QString& key, int id) {
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  // The checked columns, grouped by table (REF_COLUMNS gives them in table order).
  std::vector<std::pair<QString, QStringList>> tables;
  q.SetSQL(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM REF_COLUMNS(:AKEY) WHERE CHECKED = 1"));
  q.ParamByName(QStringLiteral("AKEY")).SetAsString(key);
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    const QString table = q.Fields(0).AsString().trimmed();
    // Only the last group is compared, so the order matters: rows A, A, B make two groups, while
    // A, B, A would make three and could report A twice.
    if (tables.empty() || tables.back().first != table) tables.emplace_back(table, QStringList());
    tables.back().second << q.Fields(1).AsString().trimmed();
  }
  q.Close();
  QStringList hits;
  for (const auto& [table, columns] : tables) {
    QStringList cond;
    // Columns X and Y give ("X" = :ID) OR ("Y" = :ID), so a table is queried once however many of
    // its columns are checked.
    for (const QString& c : columns) cond << QStringLiteral("(\"%1\" = :ID)").arg(c);
    // RDB$DATABASE has exactly one row, so the result is one row or none, and EXISTS can stop at
    // the first reference found.
    q.SetSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM \"%1\" WHERE %2)")
                 .arg(table, cond.join(QStringLiteral(" OR "))));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.ExecQuery();
    if (!q.Eof()) hits << table;
    q.Close();
  }
  return hits;
}

namespace {
QString FirstAsMsg(const QStringList& tables) { return tables.isEmpty() ? QString() : DependentRecordMsg(tables.front()); }
}  // namespace

QString RefInUse(TDtMdObj* dtMdObj, const QString& key, int id) { return FirstAsMsg(RefInUseTables(dtMdObj, key, id)); }

QString RefInUse(TIBTransaction* tr, const QString& key, int id) { return FirstAsMsg(RefInUseTables(tr, key, id)); }

namespace {
// The books REF_COLUMNS knows: a detail row of one of these tables is a book
// row itself and is deleted through RefDelete.
bool IsRefBook(const QString& table) {
  // The comparison is exact, case included. A book table absent from this list would have its rows
  // deleted by a plain statement, without a look at their own references and details.
  static const QStringList books = {"LPU",     "PODR",    "DOCT",    "DOCTSPEC", "USL",      "JOB",
                                    "MEDSPEC", "VISGOAL", "GRPZD",   "PERSON",   "OPERATION"};
  return books.contains(table);
}

// Unlike ReadTransaction this has no fallback: a delete must not end up on the read transaction.
TIBTransaction* WriteTransaction(TDtMdObj* dtMdObj) { return dtMdObj->IBTrWrite(); }

// The primary key column of a book's table, from the catalogue.
QString RefBookKeyColumn(TIBTransaction* tr, const QString& key) {
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  q.SetSQL(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C INNER JOIN RDB$INDEX_SEGMENTS S "
                          "ON (S.RDB$INDEX_NAME = C.RDB$INDEX_NAME) WHERE (C.RDB$RELATION_NAME = :T) AND "
                          "(C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')"));
  q.ParamByName(QStringLiteral("T")).SetAsString(key);
  q.ExecQuery();
  // Only the first row is read, so the key is taken to be a single column.
  const QString col = q.Eof() ? QString() : q.Fields(0).AsString().trimmed();
  q.Close();
  if (col.isEmpty()) throw Exception(QStringLiteral("Таблица %1 не имеет первичного ключа").arg(key));
  return col;
}

// The detail rows that go with the row: table, column (REF_COLUMNS' CHECKED 0).
std::vector<std::pair<QString, QString>> RefAlongColumns(TIBTransaction* tr, const QString& key) {
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  q.SetSQL(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM REF_COLUMNS(:AKEY) WHERE CHECKED = 0"));
  q.ParamByName(QStringLiteral("AKEY")).SetAsString(key);
  std::vector<std::pair<QString, QString>> cols;
  for (q.ExecQuery(); !q.Eof(); q.Next()) cols.emplace_back(q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed());
  q.Close();
  return cols;
}

// The keys of the book rows of table whose column names id.
QList<int> RefAlongIds(TIBTransaction* tr, const QString& table, const QString& column, int id) {
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  q.SetSQL(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = :ID").arg(RefBookKeyColumn(tr, table), table, column));
  q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
  // The ids are gathered and the query closed before returning, so the caller can delete these
  // very rows without an open cursor over them.
  QList<int> ids;
  for (q.ExecQuery(); !q.Eof(); q.Next()) ids << q.Fields(0).AsInteger();
  q.Close();
  return ids;
}

// The statement must contain the parameter :ID.
void RefExecById(TIBTransaction* tr, const QString& sql, int id) {
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  q.SetSQL(sql);
  q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
  q.ExecQuery();
  q.Close();
}
}  // namespace

namespace {
// The tables naming the row or one of its detail rows that are book rows.
QStringList RefDeleteRefusingTables(TIBTransaction* tr, const QString& key, int id) {
  QStringList tables = RefInUseTables(tr, key, id);
  for (const auto& [table, column] : RefAlongColumns(tr, key)) {
    if (!IsRefBook(table)) continue;
    for (const int detailId : RefAlongIds(tr, table, column, id))
      for (const QString& t : RefDeleteRefusingTables(tr, table, detailId))
        if (!tables.contains(t)) tables << t;
  }
  return tables;
}
}  // namespace

QStringList RefDeleteRefusals(TIBTransaction* tr, const QString& key, int id) {
  QStringList lines;
  for (const QString& t : RefDeleteRefusingTables(tr, key, id)) lines << DependentRecordMsg(t);
  return lines;
}

void RefDeleteAlong(TDtMdObj* dtMdObj, const QString& key, int id) { RefDeleteAlong(WriteTransaction(dtMdObj), key, id); }

void RefDeleteAlong(TIBTransaction* tr, const QString& key, int id) {
  // The whole tree of detail rows is checked before the first delete, so a refusal leaves nothing
  // half deleted. The nested RefDelete calls repeat the check for their own row.
  const QStringList refusals = RefDeleteRefusals(tr, key, id);
  if (!refusals.isEmpty()) throw Exception(refusals.join(QLatin1Char('\n')));
  for (const auto& [table, column] : RefAlongColumns(tr, key)) {
    if (IsRefBook(table)) {
      for (const int detailId : RefAlongIds(tr, table, column, id)) RefDelete(tr, table, detailId);
    } else {
      RefExecById(tr, QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = :ID").arg(table, column), id);
    }
  }
}

void RefDelete(TDtMdObj* dtMdObj, const QString& key, int id) { RefDelete(WriteTransaction(dtMdObj), key, id); }

void RefDelete(TIBTransaction* tr, const QString& key, int id) {
  // Details go first: a foreign key from them could refuse the delete of a row they still name.
  RefDeleteAlong(tr, key, id);
  RefExecById(tr, QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = :ID").arg(key, RefBookKeyColumn(tr, key)), id);
}

// The row that stays comes before the row that goes: replId 7 with delId 9 moves the references
// from 9 to 7. Swapping them would merge the wrong way.
void RefDelWithRepl(TDtMdObj* dtMdObj, const QString& key, int replId, int delId) {
  TIBSQL q;
  q.SetDatabase(dtMdObj->Database());
  q.SetTransaction(dtMdObj->IBTrWrite());
  q.SetSQL(QStringLiteral("EXECUTE PROCEDURE REF_DEL_WITH_REPL(:AKEY, :AREPL_ID, :ADEL_ID)"));
  q.ParamByName(QStringLiteral("AKEY")).SetAsString(key);
  q.ParamByName(QStringLiteral("AREPL_ID")).SetAsInteger(replId);
  q.ParamByName(QStringLiteral("ADEL_ID")).SetAsInteger(delId);
  q.ExecQuery();
  q.Close();
}
