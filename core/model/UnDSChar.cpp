/*
 * Reads one DSCHAR row into an object by the code held in FId, and gives the list class the query
 * that yields the codes in ascending order.
 */
#include "UnDSChar.h"

#include "DataSet.h"
#include "IBQuery.h"
#include "VarUtils.h"

TDSChar::TDSChar(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TDSChar::Clear(); }

void TDSChar::Clear() {
  TObjModel::Clear();
  FName.clear();
  FDtBeg = Today();
  FDtEnd = VarNull();
  FCdExt = VarNull();
}

bool TDSChar::DoLoad() {
  FLastError.clear();
  TIBQuery* q =
      OpenRead(QStringLiteral("SELECT DSCH_DT_BEG, DSCH_DT_END, DSCH_CD_EXT, DSCH_NAME FROM DSCHAR WHERE DSCH_CD = %1").arg(FId));
  if (!q) return false;
  // A missing row is not an error: the fields keep the values they had and the result is still
  // true.
  if (!q->IsEmpty()) {
    FDtBeg = q->FieldByName("DSCH_DT_BEG")->AsDate();
    FDtEnd = q->FieldByName("DSCH_DT_END")->Value();
    FCdExt = q->FieldByName("DSCH_CD_EXT")->Value();
    FName = q->FieldByName("DSCH_NAME")->AsString();
  }
  q->Close();
  return true;
}

TDSCharLst::TDSCharLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, ObjModelCreate<TDSChar>, dtMdObj) {}

bool TDSCharLst::FillList() { return FillListFromSql(QStringLiteral("SELECT DSCH_CD FROM DSCHAR ORDER BY DSCH_CD"), false); }
