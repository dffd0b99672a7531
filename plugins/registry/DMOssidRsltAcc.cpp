// TDtMdOssidRslt: the account items, the register of accounts with its two
// dialogs, and the report values of every registry print.
#include "DMOssidRslt.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "OssidConst.h"
#include "OssidRsltSql.h"
#include "PrmOssidDMS.h"
#include "RepFormat.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "WriteScope.h"

#include <cmath>
#include <memory>

namespace {
// One item group of the account's closed rows (see CreateOssidAccFItm).
const char* const cItmGroupSql =
    "SELECT U.PRGTP_ID, U.USLGRP_CD, U.USL_CD_EXT, U.USL_ACCFI_NAME, U.SIZE_ID_MAIN, U.SIZE_ID_ADD, R.USLPR_PRICE, "
    "R.PRSCS_PRICE, SM.PROCSZ_ID AS PROCSZ_MAIN, SA.PROCSZ_ID AS PROCSZ_ADD, U.USLTP_ID, U.USL_CD, "
    "COUNT(DISTINCT R.PRS_CD) AS PRS_CNT, SUM(R.VISUSL_QTY) AS USL_QTTY, COUNT(DISTINCT R.PRSCS_CD) AS PRSCS_CNT, "
    "COUNT(DISTINCT R.PRSSL_ID) AS PRSSL_CNT, CAST(SUM(R.VISMD_CNT) AS INTEGER) AS VISMD_CNT, SUM(R.USL_SM) AS USL_SM "
    "FROM REESTR R INNER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) "
    "LEFT OUTER JOIN SIZEQTTY SM ON (SM.SIZE_ID = U.SIZE_ID_MAIN) "
    "LEFT OUTER JOIN SIZEQTTY SA ON (SA.SIZE_ID = U.SIZE_ID_ADD) "
    "WHERE (R.PRSSL_CLOSED = 1) AND (R.OSSIDACC_ID IN (%1)) "
    "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12";

// The transport sum of the accounts' closed rows of one special case.
const char* const cTranspSql =
    "SELECT SUM(R.PRSCS_PRICE) FROM REESTR R INNER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) "
    "WHERE (R.PRSSL_CLOSED = 1) AND (R.OSSIDACC_ID IN (%1)) AND (U.USLTP_ID IN (2, 3, 5)) "
    "AND (R.SPCOCCUR_CD_SET = :SPC)";

// The quantity a size procedure counts, and the price it takes (main unit).
double SizeQtty(TIBSQL& q, const QVariant& procSz) {
  // A Null procedure becomes 0 and falls to the default, so an item group without an additional
  // size gets quantity 0 instead of an error.
  switch (int(VarToIntDef(procSz, 0))) {
    case 1: return q.FieldByName(QStringLiteral("PRS_CNT")).AsDouble();
    case 2: return q.FieldByName(QStringLiteral("USL_QTTY")).AsDouble();
    case 3: return q.FieldByName(QStringLiteral("PRSCS_CNT")).AsDouble();
    case 4: return q.FieldByName(QStringLiteral("PRSSL_CNT")).AsDouble();
    case 5: return q.FieldByName(QStringLiteral("VISMD_CNT")).AsDouble();
    default: return 0;
  }
}
double SizePrice(TIBSQL& q, const QVariant& procSz) {
  // Procedures 2 and 5 take the service price of the group, 3 and 4 the case price. Every other
  // value, procedure 1 and Null among them, gives price 0.
  switch (int(VarToIntDef(procSz, 0))) {
    case 2:
    case 5: return q.FieldByName(QStringLiteral("USLPR_PRICE")).AsDouble();
    case 3:
    case 4: return q.FieldByName(QStringLiteral("PRSCS_PRICE")).AsDouble();
    default: return 0;
  }
}
double Round(double v, int places) {
  // Scales, rounds halves away from zero and scales back: 12.3456 with 3 places becomes 12345.6,
  // then 12346, then 12.346.
  const double f = std::pow(10.0, places);
  return std::round(v * f) / f;
}

// "COL = :P" or "COL IS NULL" for a Null value, the value bound later.
QString NullableEq(const char* col, const char* param, const QVariant& v) {
  // SQL never matches "= NULL", so a Null value needs the other text. That text holds no
  // parameter, and the caller must then not bind one.
  return VarIsClear(v) ? QStringLiteral("(%1 IS NULL)").arg(QLatin1String(col))
                       : QStringLiteral("(%1 = :%2)").arg(QLatin1String(col), QLatin1String(param));
}

// The register's report kinds: caption, code and template.
struct TRegKind {
  // The code is what the dialog hands back for the chosen caption; ExecPrmReg looks the template
  // up by it.
  const char* Caption;
  int Code;
  const char* Template;
};
// Code 9 stands in this list and in DmsKinds with different templates, so a code means something
// only together with its list.
const std::vector<TRegKind>& OmsKinds() {
  static const std::vector<TRegKind> k = {{"Вариант ОМС", 0, "OssidFOMS.fr3"},
                                          {"Вариант ДМС", 9, "OssidDMSSMOOMS.fr3"}};
  return k;
}
// The order here is the order in which the kinds are added to the dialog. Codes are not positions:
// 12 stands between 9 and 10.
const std::vector<TRegKind>& DmsKinds() {
  static const std::vector<TRegKind> k = {
      {"Версия 2005 г.", 0, "OssidDMS2005.fr3"},   {"Версия 2009 г.", 1, "OssidDMS2009.fr3"},
      {"Версия 2010 г.", 2, "OssidDMS2010.fr3"},   {"Версия 2012 г.", 3, "OssidDMS2012.fr3"},
      {"Стандартный", 4, "OssidDMSStandart.fr3"},  {"Для юридических лиц", 5, "OssidCntrct.fr3"},
      {"СОГАЗ (АПП)", 6, "OssidDMSAPP.fr3"},       {"СОГАЗ (КС)", 7, "OssidDMSStac.fr3"},
      {"ЛПУ", 8, "OssidDMSLPU.fr3"},               {"СМО", 9, "OssidDMSSMO.fr3"},
      {"СМО (медперсонал)", 12, "OssidDMSSMOMdPrs.fr3"}, {"КДЛ", 10, "OssidDMSKDL.fr3"},
      {"Военнослужащие", 11, "OssidDMSArmy.fr3"}};
  return k;
}

}  // namespace

// ---------------------------------------------------------------- account items

void TDtMdOssidRslt::SetAccFItmPrm(int ossidAccId, const QString& accIdSet, int fmtOutId) {
  // Must run before CreateOssidAccFItm and SumAccTransp, which take their input from these fields.
  // The items are stored under the one account id, while the rows are gathered from all accounts
  // of the id list.
  FAccFItmAccId = ossidAccId;
  FAccFItmIdSet = accIdSet;
  FAccFItmFmtId = fmtOutId;
}

// Replaces the account's items as one unit of work: delete, group the closed rows, insert one item
// per group, store the transport sums, commit. Any exception on the way skips the commit, and
// Guarded turns it into false with the text in FLastError.
bool TDtMdOssidRslt::CreateOssidAccFItm() {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  return Guarded([&] {
    // Parsed before the write scope is opened, so a failure on the list comes before anything is
    // deleted.
    const QList<int> ids = ParseIdList(FAccFItmIdSet, QStringLiteral("Не определен список счетов"));
    const QString in = TReadSql::Params("A", int(ids.size()));
    // The rebuild commits its own work only: pending work of the host on
    // the shared write transaction is refused, nothing is written.
    std::unique_ptr<TWriteScope> scope;
    try {
      scope = std::make_unique<TWriteScope>(tr, TWriteScope::RefuseCallers);
    } catch (const EDatabaseError& e) {
      // The refusal is thrown again with a lead text, so the user learns that the items were not
      // built as well as why.
      throw EDatabaseError(QStringLiteral("Состав счета-фактуры не сформирован. %1").arg(ExceptionMessage(e)));
    }
    // Makes a statement on the write transaction, so that the deletes, reads and inserts of the
    // rebuild belong together.
    const auto onWrite = [&](const QString& sql) {
      auto q = std::make_unique<TReadSql>(FDtMdObj, sql);
      q->SetTransaction(tr);
      // Only the statements with the account list hold :A0. The delete, insert and update have
      // :ACC, which this test does not match, and so bind no list.
      if (sql.contains(QLatin1String(":A0"))) q->Bind("A", ids);
      return q;
    };
    {
      // The old items go first; a repeated run therefore replaces them instead of adding a second
      // set.
      auto del = onWrite(QStringLiteral("DELETE FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = :ACC"));
      del->ParamByName(QStringLiteral("ACC")).SetAsInteger(FAccFItmAccId);
      del->ExecQuery();
    }
    auto grp = onWrite(QLatin1String(cItmGroupSql).arg(in));
    auto ins = onWrite(QStringLiteral(
        "INSERT INTO OSSIDACCOUNTFITM (OSSIDACC_ID, OSSIDACCFI_N_REC, OSSIDACCFI_NAME, OSSIDACCFI_QTTY_MAIN, "
        "OSSIDACCFI_QTTY_ADD, OSSIDACCFI_PRICE, OSSIDACCFI_SM, OSSIDACCFI_SM_CHLD, USL_ID) "
        "VALUES (:ACC, :NREC, :NAME, :QMAIN, :QADD, :PRICE, :SM, :SMCHLD, :USL)"));
    int nRec = 0;
    for (grp->ExecQuery(); !grp->Eof(); grp->Next()) {
      const QVariant procMain = grp->V("PROCSZ_MAIN"), procAdd = grp->V("PROCSZ_ADD");
      double chld = 0;
      // Only output format 8 asks for the sum of the young patients; every other format stores 0
      // in OSSIDACCFI_SM_CHLD.
      if (FAccFItmFmtId == 8) {
        const QVariant prg = grp->V("PRGTP_ID"), uslGrp = grp->V("USLGRP_CD"), uslTp = grp->V("USLTP_ID");
        // Sums the same group again, limited to patients whose CALCVISAGE at the start date is 17
        // or less. The service code, programme, group and type repeat the grouping keys. The last
        // three may be Null, and GROUP BY gathers Nulls into a group that a plain "=" would not
        // find, hence NullableEq.
        auto c = onWrite(QStringLiteral("SELECT SUM(R.USL_SM) FROM REESTR R INNER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) "
                                        "INNER JOIN PERSON P ON (P.PRS_CD = R.PRS_CD) WHERE (R.PRSSL_CLOSED = 1) AND "
                                        "(R.OSSIDACC_ID IN (%1)) AND (U.USL_CD = :USL) AND %2 AND %3 AND %4 AND "
                                        "(CALCVISAGE(P.PRS_DT_BITH, R.DT_BEG) <= 17)")
                             .arg(in, NullableEq("U.PRGTP_ID", "PRG", prg), NullableEq("U.USLGRP_CD", "GRP", uslGrp),
                                  NullableEq("U.USLTP_ID", "TP", uslTp)));
        c->ParamByName(QStringLiteral("USL")).SetAsVariant(grp->V("USL_CD"));
        // Each of these parameters exists in the text only when its value is not Null, so the
        // tests must agree with those in NullableEq.
        if (!VarIsClear(prg)) c->ParamByName(QStringLiteral("PRG")).SetAsVariant(prg);
        if (!VarIsClear(uslGrp)) c->ParamByName(QStringLiteral("GRP")).SetAsVariant(uslGrp);
        if (!VarIsClear(uslTp)) c->ParamByName(QStringLiteral("TP")).SetAsVariant(uslTp);
        c->ExecQuery();
        // SUM over no rows is Null, which means no such patients in the group, so it counts as 0.
        chld = VarToFloatDef(c->Fields(0).AsVariant(), 0);
      }
      ins->ParamByName(QStringLiteral("ACC")).SetAsInteger(FAccFItmAccId);
      // Numbers the items from 1 in the sort order of the grouping query.
      ins->ParamByName(QStringLiteral("NREC")).SetAsInteger(++nRec);
      ins->ParamByName(QStringLiteral("NAME")).SetAsVariant(grp->V("USL_ACCFI_NAME"));
      // Both quantities choose from the same counts of the group. With PROCSZ_MAIN 2 and
      // PROCSZ_ADD 4, a USL_QTTY of 7 and a PRSSL_CNT of 3 are stored as main 7 and additional 3.
      ins->ParamByName(QStringLiteral("QMAIN")).SetAsVariant(Round(SizeQtty(*grp, procMain), 3));
      ins->ParamByName(QStringLiteral("QADD")).SetAsVariant(Round(SizeQtty(*grp, procAdd), 3));
      ins->ParamByName(QStringLiteral("PRICE")).SetAsVariant(Round(SizePrice(*grp, procMain), 2));
      // The amount is the sum of the rows, not quantity times price, so the two can differ.
      ins->ParamByName(QStringLiteral("SM")).SetAsVariant(Round(grp->FieldByName(QStringLiteral("USL_SM")).AsDouble(), 2));
      ins->ParamByName(QStringLiteral("SMCHLD")).SetAsVariant(Round(chld, 2));
      ins->ParamByName(QStringLiteral("USL")).SetAsVariant(grp->V("USL_CD"));
      ins->ExecQuery();
    }
    grp->Close();
    // A failing transport sum fails the rebuild: the account would keep wrong sums.
    const double prs = Round(SumAccTransp(QStringLiteral("2")), 2), acc = Round(SumAccTransp(QStringLiteral("3")), 2);
    // The sum for special case "2" goes into OSSIDACC_SM_TRANSP_PRS and the one for "3" into
    // OSSIDACC_SM_TRANSP_ACC.
    auto upd = onWrite(QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_SM_TRANSP_PRS = :PRS, "
                                      "OSSIDACC_SM_TRANSP_ACC = :SOPR WHERE OSSIDACC_ID = :ACC"));
    upd->ParamByName(QStringLiteral("PRS")).SetAsVariant(prs);
    upd->ParamByName(QStringLiteral("SOPR")).SetAsVariant(acc);
    upd->ParamByName(QStringLiteral("ACC")).SetAsInteger(FAccFItmAccId);
    upd->ExecQuery();
    // Has to stay the last step: the items and the transport sums are committed together or not at
    // all.
    scope->Commit();
  });
}

// Lets its exceptions through to the caller, which the rebuild relies on. Uses the id list set by
// SetAccFItmPrm, not the one of the account head.
double TDtMdOssidRslt::SumAccTransp(const QString& spcOccurCd) {
  const QList<int> ids = ParseIdList(FAccFItmIdSet, QStringLiteral("Не определен список счетов"));
  TReadSql q(FDtMdObj, QLatin1String(cTranspSql).arg(TReadSql::Params("A", int(ids.size()))));
  q.Bind("A", ids);
  q.ParamByName(QStringLiteral("SPC")).SetAsString(spcOccurCd);
  q.ExecQuery();
  // No transport rows give a Null sum, returned as 0.
  return VarToFloatDef(q.Fields(0).AsVariant(), 0);
}

// Counts each patient once, however many closed rows he has in the accounts of the head. Unlike
// SumAccTransp it handles its own errors: it shows a message and returns 0, so the print goes on
// with a zero in that place.
int TDtMdOssidRslt::CountAccPrsPrvlg(const QString& prvlgCd) {
  try {
    const QList<int> ids = ParseIdList(FAccHead.AccIdList, QStringLiteral("Не определен список счетов"));
    TReadSql q(FDtMdObj, QStringLiteral("SELECT COUNT(DISTINCT R.PRS_CD) FROM REESTR R WHERE (R.PRSSL_CLOSED = 1) AND "
                                        "(R.OSSIDACC_ID IN (%1)) AND EXISTS (SELECT 1 FROM PERSPRVLG V INNER JOIN PRVLG K "
                                        "ON (K.PRVLG_ID = V.PRVLG_ID) WHERE (V.PRS_CD = R.PRS_CD) AND (K.PRVLG_CD = :CD))")
                             .arg(TReadSql::Params("A", int(ids.size()))));
    q.Bind("A", ids);
    q.ParamByName(QStringLiteral("CD")).SetAsString(prvlgCd);
    q.ExecQuery();
    return int(VarToIntDef(q.Fields(0).AsVariant(), 0));
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось подсчитать пациентов с льготой"), e);
    return 0;
  }
}

// ---------------------------------------------------------------- register

bool TDtMdOssidRslt::PrintOssidAcc(bool showColBand, double nullRowHeight) {
  // RepState carries the values of the print to the report. The period and header id come from
  // FAccHead, so LoadOssidAccHead has to run first.
  RepState.IsShowColBand = showColBand;
  RepState.NullRowHeight = nullRowHeight;
  TRunIndic indic(QStringLiteral("Подготовка отчета..."), 2);
  RepState.DtBeg = FAccHead.DtBeg;
  RepState.DtEnd = FAccHead.DtEnd;
  RepState.OssidHdId = FAccHead.OssidHdIdTo;
  const int fmt = FAccHead.FmtOutId;
  const bool ok = Guarded([&] {
    // Checked before the dataset is built, so a format without a printed form costs no query.
    if (fmt != 0 && fmt != 1 && fmt != 2 && fmt != 4 && fmt != 5 && fmt != 8)
      throw Exception(QStringLiteral("Для вида отчета печатная форма не разработана."));
    RepState.RepTitle = QStringLiteral("РЕЕСТР СЧЕТОВ");
    double total = 0;
    // The total returned here is not used further; the head keeps its own AccSm, which the user
    // may change below.
    if (!BuildOutputDS(clDSReestr, total)) throw Exception(FLastError);
    indic.Step();
    if (clDSReestr.IsEmpty()) throw Exception(QStringLiteral("Нет записей для отчета."));
    indic.Step();
    QString rep, cntrct, cust;
    // Stays -1 for format 2, which shows no parameter dialog.
    int kind = -1;
    if (fmt == 1) {
      ExecPrmDms(rep, cntrct, kind, cust);
    } else if (fmt == 2) {
      TAppProcObj proc(FDtMdObj);
      int cnt = 0;
      // Here a failed count ends the print, while a failed privilege count below only shows a
      // message and leaves 0.
      if (!proc.GetOssidAccPrsCnt(FAccHead.AccIdList, cnt)) throw Exception(proc.LastErrMsg());
      RepState.PrsCnt = cnt;
      RepState.Prvlg926 = CountAccPrsPrvlg(QStringLiteral("926"));
      RepState.Prvlg924 = CountAccPrsPrvlg(QStringLiteral("924"));
      RepState.Prvlg810 = CountAccPrsPrvlg(QStringLiteral("810"));
      rep = QStringLiteral("OssidStomPrvlg.fr3");
    } else {
      QString sm = RepFormatFloat(QStringLiteral("#.00"), FAccHead.AccSm);
      // Cancelling this box does not cancel the print. A cancelled or unreadable entry leaves
      // AccSm as it was; an accepted number stays in the head after the print too.
      if (InputQuery(QStringLiteral("Сумма счета"), QStringLiteral("Подтвердите сумму счета:"), sm)) {
        if (const auto v = StrToFloat(sm.trimmed())) FAccHead.AccSm = *v;
      }
      ExecPrmOms(rep, cntrct, kind, cust);
    }
    RepState.UslCdKind = kind;
    RepState.CntrctDescr = cntrct;
    RepState.CustName = cust;
    // Leaves only the lambda, so Guarded reports success and a cancelled dialog returns true
    // without an error text. The clean-up below still runs.
    if (rep.isEmpty()) return;  // the dialog was cancelled
    QString path, err;
    if (!GetReportFilePath(GlbVarGet(FDtMdObj)->LpuCd, rep, path, err)) throw Exception(err);
    frxReport.OnGetValue = [this](const QString& n, QVariant& v) { frxReportGetValue(n, v); };
    frxDBDSOssid.SetDataSet(&clDSReestr);
    frxReport.ClearDataSets();
    frxReport.AddDataSet(&frxDBDSOssid);
    frxReport.LoadFromFile(path, true);
    frxReport.ShowReport();
    frxReport.ClearDataSets();
  });
  // Repeated outside the guarded body, because an exception skips the call inside it. The report
  // must let go of its datasets before CloseOutputDS closes the one they read.
  frxReport.ClearDataSets();
  CloseOutputDS();
  RepState.RepTitle.clear();
  return ok;
}

void TDtMdOssidRslt::ExecPrmOms(QString& repName, QString& cntrctDescr, int& uslCdKind, QString& custName) {
  TRegDialogKinds kinds;
  for (const TRegKind& k : OmsKinds()) kinds.emplace_back(QString::fromUtf8(k.Caption), k.Code);
  ExecPrmReg(kinds, false, repName, cntrctDescr, uslCdKind, custName);
}

void TDtMdOssidRslt::ExecPrmDms(QString& repName, QString& cntrctDescr, int& uslCdKind, QString& custName) {
  TRegDialogKinds kinds;
  for (const TRegKind& k : DmsKinds()) kinds.emplace_back(QString::fromUtf8(k.Caption), k.Code);
  ExecPrmReg(kinds, true, repName, cntrctDescr, uslCdKind, custName);
}

// Common part of both dialogs. The results are reset first, so after a cancel the caller sees an
// empty repName and a kind of -1.
void TDtMdOssidRslt::ExecPrmReg(const TRegDialogKinds& kinds, bool dms, QString& repName, QString& cntrctDescr,
                                int& uslCdKind, QString& custName) {
  repName.clear();
  cntrctDescr.clear();
  custName.clear();
  uslCdKind = -1;
  std::unique_ptr<TfrmPrmOssidDMS> dlg(TFormBase::Create<TfrmPrmOssidDMS>(nullptr));
  for (const auto& k : kinds) dlg->AddRepTp(k.first, k.second);
  dlg->AddUslCdKind(QStringLiteral("Номенклатурный"), 0);
  dlg->AddUslCdKind(QStringLiteral("Внешний"), 1);
  dlg->AddUslCdKind(QStringLiteral("Код СМО"), 2);
  if (dlg->exec() != QDialog::Accepted) return;
  uslCdKind = dlg->UslCdKind();
  const int tp = dlg->RepTp();
  // Searches the same list that filled the dialog. A code that is not in it leaves repName empty,
  // which PrintOssidAcc treats as a cancel.
  for (const TRegKind& k : dms ? DmsKinds() : OmsKinds())
    if (k.Code == tp) repName = QLatin1String(k.Template);
  // DMS kinds 5 to 11 and OMS kind 9 get the contract and customer. DMS kind 12 lies outside the
  // range and gets neither.
  const bool withContract = dms ? (tp >= 5 && tp <= 11) : tp == 9;
  if (withContract && !VarIsClear(FAccHead.CntrctTpId)) ReadContract(cntrctDescr, custName);
}

// The first contract of the accounts' rows and its customer by the head's
// contract type.
void TDtMdOssidRslt::ReadContract(QString& cntrctDescr, QString& custName) {
  // Runs inside the guarded body of PrintOssidAcc, so an exception here ends the print with its
  // text.
  const QList<int> ids = ParseIdList(FAccHead.AccIdList, QStringLiteral("Не определен список счетов"));
  TReadSql q(FDtMdObj, QStringLiteral("SELECT FIRST 1 C.CNTRCT_NMB_REG, C.CNTRCT_DT_REG, J.JOB_NAME, I.INSC_NAME, L.LPU_NAME "
                                      "FROM REESTR R INNER JOIN CONTRACT C ON (C.CNTRCT_ID = R.CNTRCT_ID) "
                                      "LEFT OUTER JOIN JOB J ON (J.JOB_ID = C.JOB_ID) "
                                      "LEFT OUTER JOIN INSCOMP I ON (I.INSC_CD = C.INSC_ID) "
                                      "LEFT OUTER JOIN LPU L ON (L.LPU_ID = C.LPU_ID_CUST) "
                                      "WHERE R.OSSIDACC_ID IN (%1) ORDER BY R.CNTRCT_ID")
                           .arg(TReadSql::Params("A", int(ids.size()))));
  q.Bind("A", ids);
  q.ExecQuery();
  // Without a contract both texts stay empty, as ExecPrmReg cleared them, and the print continues.
  if (q.Eof()) return;
  cntrctDescr = QStringLiteral("%1 от %2").arg(q.S("CNTRCT_NMB_REG"), DateToStr(q.D("CNTRCT_DT_REG")));
  // Types 1, 2 and 4 name the customer from the job, insurer or LPU joined above. Any other type
  // leaves the name empty but keeps the contract text.
  switch (int(VarToIntDef(FAccHead.CntrctTpId, 0))) {
    case 1: custName = q.S("JOB_NAME"); break;
    case 2: custName = q.S("INSC_NAME"); break;
    case 4: custName = q.S("LPU_NAME"); break;
    default: break;
  }
}
