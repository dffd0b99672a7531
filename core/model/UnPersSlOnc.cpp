/*
 * Persists an oncology record of a patient together with its detail list of TPrsSlOncUslLst. A
 * record is looked up by its owner and five optional keys, inserted with those keys and its
 * classifier ids, and loaded by its own id. The detail list hangs on that id, so DoLoad reads the
 * main row first and the list second, and the list's failure becomes the record's failure.
 */
#include "UnPersSlOnc.h"

#include "IBQuery.h"
#include "UnPersSlOncUsl.h"
#include "VarUtils.h"

#include <algorithm>

namespace {
// Brings every kind of clear value to one Null, so an unset optional column is bound as NULL in
// the insert.
QVariant prsSlOncValue(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
}  // namespace

TPrsSlOnc::TPrsSlOnc(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Created before the Clear below, which empties this list as part of resetting the record.
  FUslLst = new TPrsSlOncUslLst(true, dtMdObj);
  SetAdoptFoundId(true);
  TPrsSlOnc::Clear();
}

TPrsSlOnc::~TPrsSlOnc() {
  FUslLst->Clear();
  delete FUslLst;
}

int TPrsSlOnc::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSSLONC_ID")); }

void TPrsSlOnc::Clear() {
  TObjModel::Clear();
  FSusp = false;
  FMtssRmt = false;
  // Resets the optional values through pointers in one loop; a new optional field must be added
  // here, or it would carry over from the previous record.
  for (QVariant* v : {&FOncRsnId, &FOncStgId, &FOncTmrId, &FOncNdId, &FOncMtsId, &FDose, &FFracCnt, &FWeight, &FHeight,
                      &FBsa, &FDsunCd, &FDt, &FPrsSlId, &FPrsCsId, &FVisUslId})
    *v = VarNull();
  // DoLoad reads the detail list only while this entry is in FDetails, so a cleared object loads
  // its details by default.
  AddDetail(odPrsSlOncUsl);
  if (FUslLst) FUslLst->Clear();
}

// An unset key must match an unset column, so each of the five keys adds either IS NULL or a bound
// parameter. With owner 7 and only DSUN_CD given, the text asks for PRS_ID = :PRS_ID and DSUN_CD =
// :DSUN_CD, the other four columns must be null, and two parameters are bound.
void TPrsSlOnc::GetFindSql(QString& sql) {
  FSqlParams = {{QStringLiteral("PRS_ID"), FOwnerId}};
  QStringList conds{QStringLiteral("(PRS_ID = :PRS_ID)")};
  const std::pair<const char*, const QVariant*> keys[] = {
      {"DSUN_CD", &FDsunCd}, {"PRSSLONC_DT", &FDt}, {"VISUSL_ID", &FVisUslId}, {"PRSSL_ID", &FPrsSlId}, {"PRSCS_ID", &FPrsCsId}};
  for (const auto& [col, v] : keys) {
    const QString c = QLatin1String(col);
    if (VarIsClear(*v)) {
      conds << QStringLiteral("(%1 IS NULL)").arg(c);
    } else {
      // Both %1 marks are replaced by the column name, so the placeholder is named like the column
      // and matches the parameter added below.
      conds << QStringLiteral("(%1 = :%1)").arg(c);
      FSqlParams.emplace_back(c, *v);
    }
  }
  sql = QStringLiteral("SELECT PRSSLONC_ID FROM PERSSLONC WHERE ") + conds.join(QStringLiteral(" AND "));
}

void TPrsSlOnc::GetInsertSql(QString& sql) {
  sql = ParamInsertSql(QStringLiteral("PERSSLONC"), {{QStringLiteral("PRSSLONC_ID"), FId},
                                                     {QStringLiteral("PRS_ID"), FOwnerId},
                                                     {QStringLiteral("DSUN_CD"), prsSlOncValue(FDsunCd)},
                                                     {QStringLiteral("PRSSLONC_DT"), prsSlOncValue(FDt)},
                                                     {QStringLiteral("ONCRSN_ID"), prsSlOncValue(FOncRsnId)},
                                                     {QStringLiteral("ONCSTG_ID"), prsSlOncValue(FOncStgId)},
                                                     {QStringLiteral("ONCTMR_ID"), prsSlOncValue(FOncTmrId)},
                                                     {QStringLiteral("ONCND_ID"), prsSlOncValue(FOncNdId)},
                                                     {QStringLiteral("ONCMTS_ID"), prsSlOncValue(FOncMtsId)},
                                                     {QStringLiteral("VISUSL_ID"), prsSlOncValue(FVisUslId)},
                                                     {QStringLiteral("PRSSL_ID"), prsSlOncValue(FPrsSlId)},
                                                     {QStringLiteral("PRSCS_ID"), prsSlOncValue(FPrsCsId)}});
}

// Loads by FId. The keys of GetFindSql other than PRS_ID are not selected, so those fields keep
// the values they had.
bool TPrsSlOnc::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PRS_ID, PRSSLONC_SUSP, ONCRSN_ID, ONCSTG_ID, PRSSLONC_MTSS_RMT, ONCTMR_ID, ONCND_ID, "
                                        "ONCMTS_ID, PRSSLONC_DOSE, PRSSLONC_FRAC_CNT, PRSSLONC_WEIGHT, PRSSLONC_HEIGHT, "
                                        "PRSSLONC_BSA FROM PERSSLONC WHERE PRSSLONC_ID = %1")
                             .arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    const auto val = [q](const char* f) { return q->FieldByName(QLatin1String(f))->Value(); };
    FOwnerId = int(VarToIntDef(val("PRS_ID"), -1));
    // Only a stored 1 counts as true; null and other numbers give false.
    FSusp = VarToIntDef(val("PRSSLONC_SUSP"), 0) == 1;
    FMtssRmt = VarToIntDef(val("PRSSLONC_MTSS_RMT"), 0) == 1;
    FOncRsnId = val("ONCRSN_ID");
    FOncStgId = val("ONCSTG_ID");
    FOncTmrId = val("ONCTMR_ID");
    FOncNdId = val("ONCND_ID");
    FOncMtsId = val("ONCMTS_ID");
    FDose = val("PRSSLONC_DOSE");
    FFracCnt = val("PRSSLONC_FRAC_CNT");
    FWeight = val("PRSSLONC_WEIGHT");
    FHeight = val("PRSSLONC_HEIGHT");
    FBsa = val("PRSSLONC_BSA");
  }
  q->Close();
  if (std::find(FDetails.begin(), FDetails.end(), odPrsSlOncUsl) == FDetails.end()) return true;
  // The list needs the record's id as owner before it loads, otherwise it would read the rows of
  // whichever owner it had before.
  FUslLst->SetOwnerId(FId);
  if (FUslLst->LoadFromDataSet()) return true;
  FLastError = FUslLst->LastError();
  return false;
}
