#pragma once
// The rows that name a row of a reference book, found through the catalogue
// (the database procedure REF_COLUMNS): a plain delete is refused while one
// exists, and a merge moves them all (REF_DEL_WITH_REPL). The book is named
// by its table: "LPU", "PODR", "DOCT", "USL", "JOB", "MEDSPEC", "VISGOAL",
// "GRPZD", "PERSON".
#include <QString>
#include <QStringList>

class TDtMdObj;
class TIBTransaction;

// The refusal of a delete that rows of the table (its name as shown) still
// reference: "Для текущей записи существует зависимая запись в таблице %1."
QString DependentRecordMsg(const QString& table);

// The tables, by name, with a row naming the row id of the book key in a
// column REF_COLUMNS checks (the book's own detail rows are not). Read on the
// write transaction while it is active (a merge or delete in progress sees
// its own changes), else on the read one. Raises on a failed read.
QStringList RefInUseTables(TDtMdObj* dtMdObj, const QString& key, int id);
// The same on the transaction given (a window with transactions of its own).
QStringList RefInUseTables(TIBTransaction* tr, const QString& key, int id);

// DependentRecordMsg of the first of RefInUseTables, or empty when none.
QString RefInUse(TDtMdObj* dtMdObj, const QString& key, int id);
QString RefInUse(TIBTransaction* tr, const QString& key, int id);

// REF_DEL_WITH_REPL on the caller's write transaction: every reference to
// delId moves to replId. Raises on failure; commit and rollback are the
// caller's.
void RefDelWithRepl(TDtMdObj* dtMdObj, const QString& key, int replId, int delId);
