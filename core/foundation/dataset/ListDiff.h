#pragma once
// Writing a list of rows (the rows of a parent in a table) as the difference
// from the rows read, so that rows others wrote meanwhile stay:
// - a row read and no longer listed is deleted by its key, only while it
//   still holds the values read (one another removed already stays removed);
// - a listed row not read is inserted; when another stored a row of its key
//   meanwhile, nothing is written if it holds the same values, else the save
//   is refused;
// - a row whose values changed is updated by ChangedColumnsUpdate;
// - the others are not touched.
// A delete or update that finds the row changed or gone raises
// cRowChangedByAnother. Runs inside the caller's write transaction.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class TDtMdObj;

// One row of a list: the values of its key columns, then of its other columns.
struct TListRow {
  std::vector<QVariant> Key;
  std::vector<QVariant> Values;
};

struct TListTable {
  QString Table;
  QStringList KeyColumns;
  QStringList ValueColumns;
  // A list numbered in its order (the number in the key): a new row whose
  // number another save took meanwhile refuses (cRowChangedByAnother) even
  // with the same values.
  bool Numbered = false;
};

// Runs one statement with its parameters on the write transaction; the
// number of rows it changed, or for a SELECT its first column.
using TListExec = std::function<QVariant(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)>;

void WriteListDiff(const TListExec& exec, const TListTable& table, const std::vector<TListRow>& read,
                   const std::vector<TListRow>& now);
// The same on the data module's write transaction (TDtMdObj::RunShared).
void WriteListDiff(TDtMdObj* obj, const TListTable& table, const std::vector<TListRow>& read,
                   const std::vector<TListRow>& now);
class TIBSQL;
// The same through a statement object on the caller's started write transaction.
void WriteListDiff(TIBSQL* sql, const TListTable& table, const std::vector<TListRow>& read,
                   const std::vector<TListRow>& now);

class TChangedColumns;
// A hand-made row update of its changed columns (ChangedColumnsUpdate) on the
// write transaction: where names the row, with its own parameters' values in
// keyParams. Nothing changed, nothing written (false); raises
// cRowChangedByAnother when the row no longer holds the values read.
bool WriteChangedColumns(TDtMdObj* obj, const QString& table, const QString& where,
                         const std::vector<std::pair<QString, QVariant>>& keyParams, const TChangedColumns& changes);
