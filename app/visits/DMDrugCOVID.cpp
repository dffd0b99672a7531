/*
 * Lists the drug rows of one visit or one course through a single query object and deletes rows
 * one at a time. The SELECT is rebuilt at every opening, because a Null key needs IS NULL where a
 * value needs a parameter. Reading uses the shared module's read transaction and deleting its
 * write transaction, so the two do not disturb each other. Both calls catch standard exceptions,
 * pass them to the application's handler and answer with null or false.
 */
#include "DMDrugCOVID.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {

const QString cSelectSql = QStringLiteral(
    "SELECT DrgCVD.DRGCVD_ID, DrgCVD.VISMD_ID, DrgCVD.PRSCS_ID, DrgCVD.DRGGRPSCH_ID, DrgCVD.MDPREP_ID, "
    "DrgCVD.DRGCVD_DOSE, DrgCVD.DRGCVD_DT_INJ, DrgCVD.SIZE_ID, DrgCVD.DRGCVD_CNT_INJ, DrgCVD.MTHINJ_ID, "
    "DrgGrpSch.DGRSVRT_CD, DrgGrpSch.SCH_CD, DrgGrp.DRGGRP_CD, DrgGrp.DRGGRP_NAME, SzQtty.SIZE_NAME_SH, "
    "MdPrep.MDPREP_CD, MthInj.MTHINJ_NAME FROM DRUGCOVID DrgCVD "
    "INNER JOIN DRUGGRPSCH DrgGrpSch ON (DrgGrpSch.DRGGRPSCH_ID = DrgCVD.DRGGRPSCH_ID) "
    "INNER JOIN DRUGGRP DrgGrp ON (DrgGrp.DRGGRP_ID = DrgGrpSch.DRGGRP_ID) "
    "LEFT OUTER JOIN SIZEQTTY SzQtty ON (SzQtty.SIZE_ID = DrgCVD.SIZE_ID) "
    "LEFT OUTER JOIN MEDPREP MdPrep ON (MdPrep.MDPREP_ID = DrgCVD.MDPREP_ID) "
    "LEFT OUTER JOIN METHINJ MthInj ON (MthInj.MTHINJ_ID = DrgCVD.MTHINJ_ID) "
    "WHERE (DrgCVD.VISMD_ID %1) AND (DrgCVD.PRSCS_ID %2) ORDER BY DrgCVD.DRGCVD_DT_INJ");

// "= :NAME" for a value, "IS NULL" for Null: only the value is bound.
QString EqParamOrIsNull(const QVariant& value, const char* param) {
  return VarIsClear(value) ? QStringLiteral("IS NULL") : QStringLiteral("= :%1").arg(QLatin1String(param));
}

}  // namespace

TDtMdDrugCOVID::TDtMdDrugCOVID(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FQry(new TIBQuery(this)) {
  FQry->SetName(QStringLiteral("IBqryDrugCOVID"));
  FQry->SetDatabase(dtMdObj->Database());
  FQry->SetTransaction(dtMdObj->IBTrRead());
  FQry->AddField(QStringLiteral("DRGCVD_DOSE"), ftBCD);
  FQry->FieldByName(QStringLiteral("DRGCVD_DOSE"))->SetDisplayFormat(QStringLiteral("0.00"));
  FQry->AddField(QStringLiteral("C_DRGGRPSCH_CD"), ftString, 6, fkCalculated);
  // Runs per row on the three joined codes. The cut matches the field's declared size: codes 1, 12
  // and 3 give "1-12-3", exactly six characters.
  FQry->OnCalcFields = [](TDataSet* ds) {
    const auto cd = [ds](const char* name) { return ds->FieldByName(QLatin1String(name))->AsInteger(); };
    ds->FieldByName(QStringLiteral("C_DRGGRPSCH_CD"))
        ->SetAsString(QStringLiteral("%1-%2-%3").arg(cd("DGRSVRT_CD")).arg(cd("SCH_CD")).arg(cd("DRGGRP_CD")).left(6));
  };
  FSource = new TDataSource(FQry);
}

TDtMdDrugCOVID::~TDtMdDrugCOVID() {
  // The query is a child of this object and dies only in the QObject destructor, after this body,
  // so the source is detached and deleted while its query still exists.
  FSource->SetDataSet(nullptr);
  delete FSource;
}

TIBQuery* TDtMdDrugCOVID::OpenDrugCOVID(const QVariant& visMdId, const QVariant& prsCsId, int drgCvdId) {
  try {
    FQry->Close();
    // Visit 15 with a Null course gives "VISMD_ID = :VISMD_ID" and "PRSCS_ID IS NULL"; the
    // parameter of a Null key is then absent from the text, hence the two guards below.
    FQry->SetSQL(cSelectSql.arg(EqParamOrIsNull(visMdId, "VISMD_ID"), EqParamOrIsNull(prsCsId, "PRSCS_ID")));
    if (!VarIsClear(visMdId)) FQry->ParamByName(QStringLiteral("VISMD_ID")).SetAsVariant(visMdId);
    if (!VarIsClear(prsCsId)) FQry->ParamByName(QStringLiteral("PRSCS_ID")).SetAsVariant(prsCsId);
    FQry->Open();
    // The result of Locate is not looked at: when the row is gone, the opened query is returned
    // all the same.
    if (drgCvdId != -1) FQry->Locate(QStringLiteral("DRGCVD_ID"), drgCvdId);
    return FQry;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return nullptr;
  }
}

bool TDtMdDrugCOVID::DelDrugCOVID(int drgCvdId) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TIBSQL* del = FDtMdObj->RunShared(QStringLiteral("DELETE FROM DRUGCOVID WHERE (DRGCVD_ID = :ID)"),
                                      {{QStringLiteral("ID"), drgCvdId}}, true);
    del->Close();
    // Reached only if the DELETE raised nothing. The number of deleted rows is not examined, so an
    // id that matches no row also ends in true.
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
