#pragma once
// The rows that name a row of a reference book, found through the catalogue
// (the database procedure REF_COLUMNS): a plain delete is refused while one
// exists, and a merge moves them all (REF_DEL_WITH_REPL). The book is named
// by its table: "LPU", "PODR", "DOCT", "DOCTSPEC", "USL", "JOB", "MEDSPEC",
// "VISGOAL", "GRPZD", "PERSON", "OPERATION".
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

// The refusals of a plain delete of the row id of the book key: a
// DependentRecordMsg line for every table with a row naming it in a checked
// column, or naming one of its detail rows that go with it and are rows of a
// book themselves (a doctor's specialities). Empty when it may go.
QStringList RefDeleteRefusals(TIBTransaction* tr, const QString& key, int id);
// Raises with the refusals (one line each) when there are any; else deletes
// the rows that go with the row (REF_COLUMNS' CHECKED 0; a detail row that is
// a book row by RefDelete), leaving the row itself to the caller's statement.
// On the caller's transaction; commit and rollback are the caller's.
void RefDeleteAlong(TDtMdObj* dtMdObj, const QString& key, int id);
void RefDeleteAlong(TIBTransaction* tr, const QString& key, int id);
// RefDeleteAlong, then the row itself.
void RefDelete(TDtMdObj* dtMdObj, const QString& key, int id);
void RefDelete(TIBTransaction* tr, const QString& key, int id);

// REF_DEL_WITH_REPL on the caller's write transaction: every reference to
// delId moves to replId. Raises on failure; commit and rollback are the
// caller's.
void RefDelWithRepl(TDtMdObj* dtMdObj, const QString& key, int replId, int delId);
