/*
 * Reads one row of a classifier table by its key; a descendant gives only table, column prefix and
 * whether a name column exists, and DoLoad builds the SELECT from them.
 */
#include "UnOncRef.h"

#include "AppHandlers.h"
#include "DMQry.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

TOncRefRow::TOncRefRow(TDtMdObj* dtMdObj, const char* table, const char* prefix, bool withName)
    : TObjModel(dtMdObj), FTable(table), FPrefix(prefix), FWithName(withName) {
  TOncRefRow::Clear();
}

void TOncRefRow::Clear() {
  TObjModel::Clear();
  FCd.clear();
  FName.clear();
  FDtEnd = VarNull();
  FDtBeg = Today();
}

// A missing row also returns true and leaves the fields as they were; only a missing TDtMdObj or
// an exception gives false.
bool TOncRefRow::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  try {
    const QString p = QLatin1String(FPrefix);
    QStringList cols{p + "_CD", p + "_DT_BEG", p + "_DT_END"};
    if (FWithName) cols.insert(1, p + "_NAME");
    // Table ONCNODE with prefix ONCND gives SELECT ONCND_CD, ONCND_NAME, ONCND_DT_BEG,
    // ONCND_DT_END FROM ONCNODE WHERE ONCND_ID = :ID.
    TIBQuery* q = OncOpenQuery(Qry()->IBqryRead1(),
                               QStringLiteral("SELECT %1 FROM %2 WHERE %3_ID = :ID")
                                   .arg(cols.join(QStringLiteral(", ")), QLatin1String(FTable), p),
                               {{QStringLiteral("ID"), FId}});
    if (!q->IsEmpty()) {
      FCd = q->FieldByName(p + "_CD")->AsString();
      if (FWithName) FName = q->FieldByName(p + "_NAME")->AsString();
      const QVariant beg = q->FieldValue(p + "_DT_BEG");
      // A NULL start becomes an invalid QDate, replacing the default of today set by Clear.
      FDtBeg = VarIsClear(beg) ? QDate() : beg.toDate();
      FDtEnd = q->FieldValue(p + "_DT_END");
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
