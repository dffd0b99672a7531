/*
 * Fills a one-row dataset for an examination case and prints it in one or two passes into a single
 * preview. Execute hands its printing step to RunCase, which first has BuildDataSet fill the data,
 * links it to the report and then runs the step. BuildDataSet works in stages over one shared read
 * query: the person with the two factor sets, the factors excluded for the case, then the employer
 * and subdivision. RepNmb is shared between the printing step and frxReportGetValue, so it has to
 * be set before the pass that reads it.
 */
#include "RepPrsSlMdRep.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepPrsSlMdExmScheme.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// Closing first lets one query object serve statement after statement; the previous row is gone
// afterwards, so callers copy the values they still need beforehand. Binds are set between SetSQL
// and Open because the parameters belong to the new text.
void prsSlMdRepOpen(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  q.Close();
  q.SetSQL(sql);
  for (const auto& [name, value] : binds) q.ParamByName(name).SetAsVariant(value);
  q.Open();
}

// "code; code" of a list of codes the set description joins by CR.
QString prsSlMdRepCodes(const QVariant& v) {
  // A clear variant gives an empty string. Otherwise the separator added at the end is cut off
  // again: 1.1 and 1.2 joined by CR become "1.1; 1.2; " and then "1.1; 1.2".
  if (VarIsClear(v)) return QString();
  QString text = VarToStr(v).replace(QChar(13), QStringLiteral("; ")) + QStringLiteral("; ");
  return text.left(text.size() - 2);
}
}  // namespace

bool TRepPrsSlMdRep::Execute(const QString& repFileName, TfrxReport* report, int prsSlId, bool secondPart, bool show) {
  return RunCase(repFileName, report, prsSlId, [&](TClientDataSet&) {
    if (report->FindPage(QStringLiteral("Page")) && show) {
      // PrepareReport(true) starts the prepared pages afresh and PrepareReport(false) appends to
      // them, so the second pass follows the first in the same preview. RepNmb changes in between
      // so that the template can tell the passes apart.
      RepNmb = 1;
      report->PrepareReport(true);
      if (secondPart) {
        RepNmb = 2;
        report->PrepareReport(false);
      }
      report->ShowPreparedReport();
    }
    return true;
  });
}

// Errors come back as text with nullptr; BuildDataSet throws that text again so that its own catch
// does the cleanup and the reporting in one place.
TClientDataSet* TRepPrsSlMdRep::PrepareDataSet(TClientDataSet* dataSet, QString& errorText) {
  try {
    // The dataset is closed and its old fields and indexes dropped so that it can be defined again
    // for another run; the Add calls below would otherwise extend the previous definitions.
    dataSet->Close();
    dataSet->FieldDefs.Clear();
    dataSet->IndexDefs.Clear();
    dataSet->SetIndexFieldNames(QString());
    const std::pair<const char*, int> strings[] = {
        {"PRS_SURNAME", 40},      {"PRS_NAME", 40},        {"PRS_PATRONYMIC", 40},   {"PRS_SEX", 1}};
    for (const auto& [f, n] : strings) dataSet->FieldDefs.Add(QLatin1String(f), ftString, n);
    dataSet->FieldDefs.Add(QStringLiteral("PRS_DT_BITH"), ftDateTime, 0);
    const std::pair<const char*, int> more[] = {
        {"PRS_ADDR_DESCR", 240},   {"JOB_NAME", 240},         {"PRFS_NAME", 128},       {"RQSTP_NAME", 240},
        {"FCTHRMSET_CD", 320},     {"WRKKNDSET_CD", 320},     {"FCTHRMSET_DESCR", 6400}, {"WRKKNDSET_DESCR", 6400},
        {"PRSSLMDEXM_RSLT", 80},   {"WRKENVEXCL_DESCR", 3200}};
    for (const auto& [f, n] : more) dataSet->FieldDefs.Add(QLatin1String(f), ftString, n);
    dataSet->FieldDefs.Add(QStringLiteral("RQST_ID"), ftInteger, 0);
    dataSet->CreateDataSet();
    // The row is only printed, so no change log is needed for it.
    dataSet->SetLogChanges(false);
    return dataSet;
  } catch (const std::exception& e) {
    errorText = ExceptionMessage(e);
    return nullptr;
  }
}

TClientDataSet* TRepPrsSlMdRep::BuildDataSet(TClientDataSet* dataSet, int prsSlId) {
  TfrmIndic indic(nullptr);
  // One step follows the person and the other the employer; a case that isn't found takes both at
  // once.
  indic.SetMaxValue(2);
  indic.show();
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    QString err;
    if (!PrepareDataSet(dataSet, err)) throw Exception(err);
    const std::vector<std::pair<QString, QVariant>> caseBind{{QStringLiteral("PRSSL_ID"), prsSlId}};
    SqlText = QStringLiteral(
        "SELECT PrsSl.PRS_CD, PrsSl.RQST_ID, PrsSl.JOBPODR_ID, PrsSl.PRSSL_DT_CREATE, PrsSl.FCTHRMSET_ID, "
        "PrsSl.WRKKNDSET_ID, Prs.PRS_DT_BITH, Prs.ADDR_ID_REG, Prs.STRT_ID_REG, Prs.PRS_ADDR_REG, Prs.PRS_HS_NMB_REG, "
        "Prs.PRS_HS_LIT_REG, Prs.PRS_CRPS_NMB_REG, Prs.PRS_CRPS_LIT_REG, Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, "
        "Prs.PRS_KV_REG, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prfs.PRFS_NAME, "
        "FctHrm.WRKENVSET_CD AS FCTHRMSET_CD, FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, WrkKnd.WRKENVSET_CD AS "
        "WRKKNDSET_CD, WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON "
        "(Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) H "
        "ON (H.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, CAST(PrsSl.PRSSL_DT_CREATE AS "
        "DATE)) ScSt ON (ScSt.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN PROFESS Prfs ON (Prfs.PRFS_ID = ScSt.PRFS_ID) "
        "LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.FCTHRMSET_ID) FctHrm ON (FctHrm.WRKENVSET_ID_OUT = "
        "PrsSl.FCTHRMSET_ID) LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.WRKKNDSET_ID) WrkKnd ON "
        "(WrkKnd.WRKENVSET_ID_OUT = PrsSl.WRKKNDSET_ID) WHERE PrsSl.PRSSL_ID = :PRSSL_ID");
    prsSlMdRepOpen(q, SqlText, caseBind);
    // A case that isn't found is no failure: the dataset goes back open but without rows, so
    // RunCase still loads the template and runs the print step.
    if (q.Eof()) {
      q.Close();
      indic.StepIt();
      indic.StepIt();
      dataSet->First();
      return dataSet;
    }
    // These values steer the later queries, which reuse q, so they are taken out while the row is
    // still open.
    const QVariant created = q.FieldValue(QStringLiteral("PRSSL_DT_CREATE"));
    const QVariant rqst = q.FieldValue(QStringLiteral("RQST_ID"));
    const QVariant jobPodr = q.FieldValue(QStringLiteral("JOBPODR_ID"));
    const QVariant fctHrm = q.FieldValue(QStringLiteral("FCTHRMSET_ID")), wrkKnd = q.FieldValue(QStringLiteral("WRKKNDSET_ID"));
    const int prsCd = q.FieldValue(QStringLiteral("PRS_CD")).toInt();
    dataSet->Append();
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRFS_NAME", "WRKKNDSET_DESCR"})
      dataSet->FieldByName(QLatin1String(f))->SetValue(q.FieldValue(QLatin1String(f)));
    const QVariant bith = q.FieldValue(QStringLiteral("PRS_DT_BITH"));
    dataSet->FieldByName(QStringLiteral("PRS_DT_BITH"))->SetValue(VarIsClear(bith) ? QVariant() : bith);
    // The address text is made while q still stands on the person's row, and cut to the width of
    // the field. Without gDtMdAddr it is empty.
    dataSet->FieldByName(QStringLiteral("PRS_ADDR_DESCR"))
        ->SetValue((gDtMdAddr ? gDtMdAddr->GetPrsAddrText(&q, QStringLiteral("_REG"), true) : QString()).left(240));
    dataSet->FieldByName(QStringLiteral("FCTHRMSET_CD"))->SetValue(prsSlMdRepCodes(q.FieldValue(QStringLiteral("FCTHRMSET_CD"))));
    dataSet->FieldByName(QStringLiteral("WRKKNDSET_CD"))->SetValue(prsSlMdRepCodes(q.FieldValue(QStringLiteral("WRKKNDSET_CD"))));
    const QVariant fctDescr = q.FieldValue(QStringLiteral("FCTHRMSET_DESCR"));
    // A null description stays null instead of turning into a lone CR.
    dataSet->FieldByName(QStringLiteral("FCTHRMSET_DESCR"))
        ->SetValue(VarIsClear(fctDescr) ? QVariant() : QVariant(VarToStr(fctDescr) + QChar(13)));
    dataSet->FieldByName(QStringLiteral("RQST_ID"))->SetValue(rqst);
    q.Close();
    indic.StepIt();
    // The excluded work factors of both sets.
    QString excl;
    // The set in FCTHRMSET_ID comes first, then the one in WRKKNDSET_ID, each ordered by
    // WRKENV_CD_JOIN; a set the case doesn't have is passed over. The inner join to
    // PERSSLWORKENVEXCL keeps just the factors excluded for this case.
    for (const QVariant& setId : {fctHrm, wrkKnd}) {
      if (VarIsClear(setId)) continue;
      prsSlMdRepOpen(q,
                     QStringLiteral("SELECT DISTINCT WrkEnv.WRKENV_CD, WrkEnv.WRKENV_NAME_JOIN, WrkEnv.WRKENV_CD_JOIN "
                                    "FROM WORKENVSETITM Itm INNER JOIN WORKENV WrkEnv ON (WrkEnv.WRKENV_ID = "
                                    "Itm.WRKENV_ID) INNER JOIN PERSSLWORKENVEXCL Excl ON ((Excl.WRKENV_ID = "
                                    "Itm.WRKENV_ID) AND (Excl.PRSSL_ID = :PRSSL_ID)) WHERE Itm.WRKENVSET_ID = :SET_ID "
                                    "ORDER BY WrkEnv.WRKENV_CD_JOIN"),
                     {{QStringLiteral("PRSSL_ID"), prsSlId}, {QStringLiteral("SET_ID"), setId}});
      // Each factor adds its code, a space, its name, a CR and a space. All values go through one
      // arg call, so a percent sign in a name isn't taken for a place marker.
      for (; !q.Eof(); q.Next())
        excl += QStringLiteral("%1 %2%3 ").arg(VarToStr(q.Field(0)->Value()), VarToStr(q.Field(1)->Value()), QChar(13));
      q.Close();
    }
    // The verdict depends on excl alone: one excluded factor in either set is enough for the text
    // that contraindications were found.
    dataSet->FieldByName(QStringLiteral("PRSSLMDEXM_RSLT"))
        ->SetValue(excl.isEmpty() ? QStringLiteral("Медицинские противопоказания к работе не выявлены.")
                                  : QStringLiteral("Медицинские противопоказания к работе выявлены:"));
    dataSet->FieldByName(QStringLiteral("WRKENVEXCL_DESCR"))->SetValue(excl.left(3200));
    // The employer and its subdivision.
    QVariant jobName, podrName;
    // Without a request the employer comes from the person's social status at the case's creation.
    // A status counts if it began at or before that moment and ends later or has no end; one
    // ending exactly then is out. Of several, the one that began last is used.
    if (VarIsClear(rqst)) {
      prsSlMdRepOpen(q,
                     QStringLiteral("SELECT ScSt.JOB_ID, J.JOB_LEV, J.JOB_NAME, ScSt.PRSSCST_JOB_NAME FROM PERSSOCST ScSt "
                                    "LEFT OUTER JOIN JOB J ON (J.JOB_ID = ScSt.JOB_ID) WHERE (ScSt.PRS_CD = :PRS_CD) AND "
                                    "(ScSt.PRSSCST_DT_BEG <= :DT) AND ((ScSt.PRSSCST_DT_END > :DT2) OR "
                                    "(ScSt.PRSSCST_DT_END IS NULL)) ORDER BY ScSt.PRSSCST_DT_BEG DESC"),
                     {{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT"), created}, {QStringLiteral("DT2"), created}});
      if (!q.Eof()) {
        const QVariant job = q.FieldValue(QStringLiteral("JOB_ID"));
        // A status without JOB_ID carries the employer's name itself. A job at level 0, or with no
        // level, is taken as the employer. A deeper job is the subdivision, and the employer has
        // to be looked up above it.
        if (VarIsClear(job)) {
          jobName = q.FieldValue(QStringLiteral("PRSSCST_JOB_NAME"));
        } else if (VarToIntDef(q.FieldValue(QStringLiteral("JOB_LEV")), 0) == 0) {
          jobName = q.FieldValue(QStringLiteral("JOB_NAME"));
        } else {
          podrName = q.FieldValue(QStringLiteral("JOB_NAME"));
          q.Close();
          // Climbs JOB_ID_PAR up to the ancestor at level 0. For job 30 at level 2, under 20 at
          // level 1, under 10 at level 0, podrName is the name of 30 and jobName that of 10. If no
          // ancestor has level 0, jobName stays null.
          prsSlMdRepOpen(q,
                         QStringLiteral("WITH RECURSIVE GET_PARENT AS (SELECT JOB_ID, JOB_ID_PAR, JOB_LEV, JOB_NAME FROM "
                                        "JOB WHERE JOB_ID = :JOB_ID UNION ALL SELECT J.JOB_ID, J.JOB_ID_PAR, J.JOB_LEV, "
                                        "J.JOB_NAME FROM JOB J INNER JOIN GET_PARENT P ON (J.JOB_ID = P.JOB_ID_PAR)) "
                                        "SELECT JOB_NAME FROM GET_PARENT WHERE JOB_LEV = 0"),
                         {{QStringLiteral("JOB_ID"), job}});
          if (!q.Eof()) jobName = q.Field(0)->Value();
        }
      }
      q.Close();
    } else {
      // With a request the employer is the request's job, while the subdivision is the case's own
      // JOBPODR_ID. Both joins are outer, so a job that isn't found leaves its name null without
      // losing the other one.
      prsSlMdRepOpen(q,
                     QStringLiteral("SELECT J.JOB_NAME, P.JOB_NAME AS PODR_NAME FROM REQUEST Rqst LEFT OUTER JOIN JOB J "
                                    "ON (J.JOB_ID = Rqst.JOB_ID) LEFT OUTER JOIN JOB P ON (P.JOB_ID = :JOBPODR_ID) WHERE "
                                    "Rqst.RQST_ID = :RQST_ID"),
                     {{QStringLiteral("JOBPODR_ID"), VarIsClear(jobPodr) ? QVariant(-1) : jobPodr},
                      {QStringLiteral("RQST_ID"), rqst}});
      if (!q.Eof()) {
        jobName = q.Field(0)->Value();
        podrName = q.Field(1)->Value();
      }
      q.Close();
    }
    dataSet->FieldByName(QStringLiteral("JOB_NAME"))->SetValue(jobName);
    dataSet->FieldByName(QStringLiteral("RQSTP_NAME"))->SetValue(podrName);
    dataSet->Post();
    indic.StepIt();
    dataSet->First();
    return dataSet;
  } catch (const std::exception& e) {
    // A failure can strike between Append and Post, so a half-filled row is cancelled before the
    // dataset is closed. The nullptr makes RunCase return false before it loads the template.
    if (dataSet->Active() && (dataSet->State() == dsInsert || dataSet->State() == dsEdit)) dataSet->Cancel();
    if (dataSet->Active()) dataSet->Close();
    if (q.Active()) q.Close();
    AppHandleException(nullptr, e);
    return nullptr;
  }
}

// A name that matches none of the tests leaves value as it was. Without gGlbVar the address and
// LPUOGRN come out as empty variants.
void TRepPrsSlMdRep::frxReportGetValue(const QString& varName, QVariant& value) {
  if (varName == u"LPUName") value = RepPrsSlLpuName(DtMdObj);
  if (varName == u"LPUAddr") value = gGlbVar ? gGlbVar->LpuAddrDescr : QVariant();
  if (varName == u"LPUOGRN") value = gGlbVar ? gGlbVar->LpuOgrn : QVariant();
  if (varName == u"RepNmb") value = int(RepNmb);
}
