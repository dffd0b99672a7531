/*
 * Gives the pickers their database work: reading rows, remembering what a visit had, and saving a
 * new set as the difference. NoteVisitRows stores the rows under the table's name, and SaveRows
 * compares the new set with them, so noting must come before the save and use the same columns in
 * the same order. Reads share one long read-only transaction; a save has a write transaction of
 * its own, begun and ended within the call.
 */
#include "DMGetVisSet.h"

#include "AppHandlers.h"
#include "DTools2DataSet.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "VarUtils.h"

TDtMdGetVisSet::TDtMdGetVisSet(QObject* owner, TIBDatabase* db) : QObject(owner) {
  IBTransR = new TIBTransaction(this);
  SetBrowseParams(IBTransR);  // open as long as the picker: read-only
  IBTransW = new TIBTransaction(this);
  IBTransW->Params() << "concurrency" << "nowait";
  // No statement can start the write transaction by itself; SaveRows starts it explicitly.
  IBTransW->SetAllowAutoStart(false);
  IBSQLTmp = new TIBSQL(this);
  DtMdSetDatabase(this, db);
  IBSQLTmp->SetTransaction(IBTransW);
  IBTransR->StartTransaction();
}

TDtMdGetVisSet::~TDtMdGetVisSet() {
  // An unfinished write is dropped, while the read transaction, which changed nothing, is simply
  // ended.
  if (IBTransW->InTransaction()) IBTransW->Rollback();
  if (IBTransR->InTransaction()) IBTransR->Commit();
}

std::vector<QVariantList> TDtMdGetVisSet::Rows(const QString& sql, const QVariantMap& params) {
  // A statement of its own for each call leaves IBSQLTmp to the writing side.
  TIBSQL q;
  q.SetDatabase(IBTransR->DefaultDatabase());
  q.SetTransaction(IBTransR);
  q.SetSQL(sql);
  for (auto it = params.begin(); it != params.end(); ++it) q.ParamByName(it.key()).SetAsVariant(it.value());
  std::vector<QVariantList> rows;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    QVariantList r;
    for (int i = 0; i < q.FieldCount(); ++i) r << q.Fields(i).AsVariant();
    rows.push_back(r);
  }
  q.Close();
  return rows;
}

void TDtMdGetVisSet::NoteVisitRows(int visMdCd, const QString& table, const QStringList& columns) {
  FRead[table] = {visMdCd, Rows(QStringLiteral("SELECT %1 FROM %2 WHERE VISMD_CD = :VISMD_CD").arg(columns.join(QStringLiteral(", ")), table),
                                {{QStringLiteral("VISMD_CD"), visMdCd}})};
}

bool TDtMdGetVisSet::SaveRows(int visMdCd, const QString& table, const QStringList& columns,
                              const std::vector<QVariantList>& rows, bool numbered) {
  // The rows the picker noted for the visit (none when it noted none): the difference from them is written.
  const auto read = FRead.find(table);
  const std::vector<QVariantList> none;
  // Rows noted for another visit do not count; the set is then compared with an empty one.
  const std::vector<QVariantList>& readRows =
      read != FRead.end() && read->second.VisMdCd == visMdCd ? read->second.Rows : none;
  // Each row is its own key, or in a numbered set its number is.
  const int keys = numbered ? 1 : int(columns.size());
  const auto listRows = [visMdCd, keys](const std::vector<QVariantList>& from) {
    std::vector<TListRow> out;
    for (const QVariantList& r : from) {
      TListRow row{{visMdCd}, {}};
      // For visit 15 a numbered row (2, 1, 6, Null) splits into key (15, 2) and values (1, 6,
      // Null); an unnumbered row (7) becomes key (15, 7) with no values.
      for (int i = 0; i < r.size(); ++i) (i < keys ? row.Key : row.Values).push_back(VarIsClear(r[i]) ? VarNull() : r[i]);
      out.push_back(std::move(row));
    }
    return out;
  };
  try {
    IBTransW->StartTransaction();
    // The column names are split at the same place as the row data, so names and values stay
    // paired.
    WriteListDiff(IBSQLTmp, {table, QStringList{QStringLiteral("VISMD_CD")} + columns.mid(0, keys), columns.mid(keys), numbered},
                  listRows(readRows), listRows(rows));
    IBTransW->Commit();
    // Set only after the commit, so a second save compares with what is now stored; a failed one
    // keeps the earlier note.
    FRead[table] = {visMdCd, rows};
    return true;
  } catch (const std::exception& e) {
    // The statement is closed before its transaction is rolled back, and the handler is called
    // only after that, with no write transaction left open.
    IBSQLTmp->Close();
    if (IBTransW->InTransaction()) IBTransW->Rollback();
    AppHandleException(this, e);
    return false;
  }
}
