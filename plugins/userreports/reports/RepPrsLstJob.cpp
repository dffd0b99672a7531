// Patients by place of work: the visits copied from one statement, then each
// row completed with its address and the patient's current policies.
#include "RepPrsLstJob.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

TRepPrsLstJob::TRepPrsLstJob(TClientDataSet* ds, TIBQuery* query, const QDate& dtBeg, const QDate& dtEnd, int jobId,
                             const QString& dsUnCdBeg, const QString& dsUnCdEnd, bool isOnlyBranch)
    : DS(ds), Query(query), DtBeg(dtBeg), DtEnd(dtEnd), JobId(jobId), DSUnCdBeg(dsUnCdBeg.trimmed()),
      DSUnCdEnd(dsUnCdEnd.trimmed()), IsOnlyBranch(isOnlyBranch), Indic(std::make_unique<TfrmIndic>(nullptr)) {
  Indic->SetMaxValue(1);
  Indic->show();
}

TRepPrsLstJob::~TRepPrsLstJob() {
  Indic.reset();
  Query->Unprepare();  // closes it too
}

bool TRepPrsLstJob::Build() {
  try {
    QString sql = QStringLiteral(
        "SELECT DISTINCT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH, H.PRS_SEX, "
        "MPS.MDPRSSET_DESCR, VisMed.VIS_DT, Prs.PRS_ADDR_REG, Prs.ADDR_ID_REG, Prs.STRT_ID_REG, Prs.PRS_HS_NMB_REG, "
        "Prs.PRS_HS_LIT_REG, Prs.PRS_CRPS_NMB_REG, Prs.PRS_CRPS_LIT_REG, Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, "
        "Prs.PRS_KV_REG, CAST(NULL AS VARCHAR(240)) AS ADDR_DESCR, CAST(NULL AS VARCHAR(240)) AS PRSINS_DESCR "
        "FROM VISITMED VisMed LEFT OUTER JOIN MEDPERSSET MPS ON (MPS.MDPRSSET_ID = VisMed.MDPRSSET_ID) "
        "INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) "
        "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, VisMed.VIS_DT) H ON (1 = 1) "
        "INNER JOIN PERSSOCST PersScSt ON (PersScSt.PRS_CD = Prs.PRS_CD) "
        "LEFT OUTER JOIN JOB Job2 ON (Job2.JOB_ID = PersScSt.JOB_ID) "
        "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) "
        "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
        "WHERE (CAST(VisMed.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND) AND "
        "(PersScSt.PRSSCST_DT_BEG <= CAST(VisMed.VIS_DT AS DATE)) AND ((PersScSt.PRSSCST_DT_END >= "
        "CAST(VisMed.VIS_DT AS DATE)) OR (PersScSt.PRSSCST_DT_END IS NULL))");
    if (JobId != -1) sql += QStringLiteral(" AND (Job2.JOB_ID = :JOB_ID)");
    if (IsOnlyBranch) sql += QStringLiteral(" AND (Job2.JOB_BRANCH = 1)");
    // A single given code bounds the range on its side only.
    if (!DSUnCdBeg.isEmpty()) sql += QStringLiteral(" AND (VisDS.DSUN_CD >= :DSBEG)");
    if (!DSUnCdEnd.isEmpty()) sql += QStringLiteral(" AND (VisDS.DSUN_CD <= :DSEND)");
    sql += QStringLiteral(" ORDER BY 2, 3, 4, 8");
    Query->Close();
    Query->SetSQL(sql);
    Query->ParamByName(QStringLiteral("DTBEG")).SetAsVariant(DtBeg);
    Query->ParamByName(QStringLiteral("DTEND")).SetAsVariant(DtEnd);
    if (JobId != -1) Query->ParamByName(QStringLiteral("JOB_ID")).SetAsVariant(JobId);
    if (!DSUnCdBeg.isEmpty()) Query->ParamByName(QStringLiteral("DSBEG")).SetAsVariant(DSUnCdBeg);
    if (!DSUnCdEnd.isEmpty()) Query->ParamByName(QStringLiteral("DSEND")).SetAsVariant(DSUnCdEnd);
    Query->Open();
    ClearFieldsRequired(Query);
    DS->Close();
    DS->FieldDefs.Clear();
    DS->IndexDefs.Clear();
    DS->SetIndexName(QString());
    DS->SetIndexFieldNames(QString());
    DS->LoadFromDataSet(Query);
    Query->Close();
    // The latest policy of each payment type, one line each.
    Query->SetSQL(QStringLiteral(
        "SELECT T.TPP_NAME, I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, C.INSC_NAME, R.RGN_NAME, I.PRSINS_DT_BEG, "
        "I.PRSINS_DT_END FROM PERSINS I LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) "
        "LEFT OUTER JOIN REGION R ON (R.RGN_CD = C.RGN_CD) LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) "
        "WHERE (I.PRS_CD = :PRS_CD) AND ") +
                  SqlOnePolicyCond("I", "P1.TPP_CD IS NOT DISTINCT FROM I.TPP_CD") + QStringLiteral(" ORDER BY I.TPP_CD"));
    const auto date = [](const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); };
    for (DS->First(); !DS->Eof(); DS->Next()) {
      Query->Close();
      Query->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(DS->FieldValue(QStringLiteral("PRS_CD")));
      Query->Open();
      QStringList lines;
      for (; !Query->Eof(); Query->Next()) {
        const auto s = [&](const char* f) { return VarToStr(Query->FieldValue(QLatin1String(f))); };
        lines << QStringLiteral("%1, %2, %3, %4, %5, %6 - %7")
                     .arg(s("TPP_NAME"), s("PRSINS_POLICY_SER"), s("PRSINS_POLICY_NMB"), s("INSC_NAME"),
                          s("RGN_NAME"), date(Query->FieldValue(QStringLiteral("PRSINS_DT_BEG"))),
                          date(Query->FieldValue(QStringLiteral("PRSINS_DT_END"))));
      }
      Query->Close();
      DS->Edit();
      // The address whether or not the patient has a policy.
      if (gDtMdAddr)
        DS->FieldByName(QStringLiteral("ADDR_DESCR"))
            ->SetValue(gDtMdAddr->GetPrsAddrText(DS, QStringLiteral("_REG"), true).left(240));
      if (!lines.isEmpty())
        DS->FieldByName(QStringLiteral("PRSINS_DESCR"))->SetValue(lines.join(QChar('\r')).left(240));
      DS->Post();
    }
    DS->First();
    Indic->StepIt();
    return true;
  } catch (const std::exception& e) {
    if (Query->Active()) Query->Close();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

void TRepPrsLstJob::GetRepTitle(QString& text) const {
  text = QStringLiteral("Список пациентов по месту работы за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsLstJob::GetPrmDescr(QString& text) const {
  text.clear();
  if (JobId > 0)
    text += QStringLiteral("Место работы: %1; ")
                .arg(VarToStr(QryGetValue(Query, QStringLiteral("SELECT JOB_NAME FROM JOB WHERE JOB_ID = %1").arg(JobId), 0)));
  if (!DSUnCdBeg.isEmpty()) text += QStringLiteral("Диагноз нач: %1; ").arg(DSUnCdBeg);
  if (!DSUnCdEnd.isEmpty()) text += QStringLiteral("Диагноз кон: %1; ").arg(DSUnCdEnd);
}
