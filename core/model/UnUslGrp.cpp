/*
 * Reads service groups from USLGRP, one by key or all in key order, and turns them into lookup
 * values and pick-list entries. A read that fails and a group that is missing are different
 * outcomes: the first returns false with FLastError set, the second returns true with FFound
 * false, and ValidateCode relies on that difference. FillStrings runs no query and shows only the
 * items the list already holds.
 */
#include "UnUslGrp.h"

#include "AppType.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "StrList.h"

namespace {
// Frees the objects of strings that do not own them, then empties them.
void FreeObjectsAndClear(TStringList& strings) {
  // An owning list is left to release its objects itself, as deleting them here too would free
  // them twice. The loop has to precede Clear, which drops the pointers.
  if (!strings.OwnsObjects())
    for (int i = 0; i < strings.Count(); ++i) delete strings.Objects(i);
  strings.Clear();
}
}  // namespace

TUslGrp::TUslGrp(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TUslGrp::Clear(); }

void TUslGrp::Clear() {
  TObjModel::Clear();
  FName.clear();
  FFirstLastOneDay = false;
  FPrsCsDtSel = false;
  FKfsrCd.clear();
}

bool TUslGrp::DoLoad() {
  FLastError.clear();
  FFound = false;
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL, KFSR_CD FROM USLGRP "
                                        "WHERE USLGRP_CD = %1")
                             .arg(FId));
  if (!q) return false;
  FFound = !q->IsEmpty();
  // The row must be read before Close, so the result is kept in a variable. Without a row the name
  // and flags stay as they were.
  const bool ok = !FFound || LoadFromDataSet(q);
  q->Close();
  return ok;
}

bool TUslGrp::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    // The key column is optional: DoLoad does not select it, so FId stays the key that was
    // searched for, while the list's query does supply it.
    if (DataSetHasField(ds, QStringLiteral("USLGRP_CD"))) FId = ds->FieldByName("USLGRP_CD")->AsInteger();
    FName = ds->FieldByName("USLGRP_NAME")->AsString();
    FFirstLastOneDay = ds->FieldByName("USLGRP_FIRST_LAST_ONE_DAY")->AsInteger() == 1;
    FPrsCsDtSel = ds->FieldByName("USLGRP_PRSCS_DT_SEL")->AsInteger() == 1;
    FKfsrCd = ds->FieldByName("KFSR_CD")->AsString();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TUslGrp::ValidateCode(bool check, TUslGrpLookup& lookup) {
  // Reset comes before the check, so a skipped or failed check gives Null values and false flags,
  // not those of an earlier lookup.
  lookup = TUslGrpLookup{VarNull(), VarNull(), false, false};
  FLastError.clear();
  if (!check) return true;
  const QString field = QStringLiteral("Грп усл");
  // -1 stands for no group chosen and is refused before any query runs.
  if (FId == -1) {
    FLastError = QStringLiteral("Не указано значение поля '%1'").arg(field);
    return false;
  }
  if (!Load()) return false;
  if (!FFound) {
    FLastError = QStringLiteral("Значение поля '%1' не найдено в справочнике '%2'").arg(field, QStringLiteral("Группа услуг"));
    return false;
  }
  lookup = TUslGrpLookup{FId, FName, FFirstLastOneDay, FPrsCsDtSel};
  return true;
}

TUslGrpLst::TUslGrpLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TUslGrp>, dtMdObj) {
  FXmlListName = QStringLiteral("UslGrpLst");
  FXmlItemName = QStringLiteral("UslGrpObj");
}

TDataSet* TUslGrpLst::OpenDataSet() {
  if (!FQry) {
    FLastError = QStringLiteral("НД объектов не создан!");
    return nullptr;
  }
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(),
                           QStringLiteral("SELECT USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL, KFSR_CD "
                                          "FROM USLGRP ORDER BY USLGRP_CD"),
                           err);
  if (!q) FLastError = err;
  return q;
}

bool TUslGrpLst::FillStrings(bool withEmpty, TStringList& strings) {
  FreeObjectsAndClear(strings);
  // The empty entry carries -1, the value ValidateCode reports as not given.
  if (withEmpty) strings.AddObject(QString(), new TObjVar(QVariant(-1)));
  for (int i = 0; i < Count(); ++i) {
    auto* grp = static_cast<TUslGrp*>(GetItem(i));
    // A group with code 5 and name "ABC" is shown as "5, ABC" and carries 5 in its own new
    // TObjVar.
    strings.AddObject(QStringLiteral("%1, %2").arg(grp->Id()).arg(grp->Name()), new TObjVar(QVariant(grp->Id())));
  }
  return true;
}
