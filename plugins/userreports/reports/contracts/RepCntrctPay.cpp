// The payment registers and the realisation of contracts; every statement
// runs on the report's read queries.
#include "RepCntrctPay.h"

#include "DTools2Text.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QMap>
#include <optional>

namespace {
// Gives an empty string for a null date, so a contract without an end date prints as a blank
// instead of being converted to a date that does not exist.
QString cntrctPayDate(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); }
// Answers a null name when the lookup module is not there. The lookup's return value is ignored,
// so an id it cannot resolve leaves whatever it put in name, which starts out null.
QVariant cntrctPayModeName(const QVariant& id) {
  QVariant name;
  if (gDtMdLookup) gDtMdLookup->GetPayModeName(id, name);
  return name;
}
// The payments that count, of the institution's contracts, paid in the period.
QString cntrctPayWhere(int lpuId, const QDate& beg, const QDate& end) {
  // Both period ends are inside the range, since BETWEEN includes them. A payment whose result
  // code is null fails the <> -1 test in SQL and is left out together with those marked -1. The
  // text needs the aliases CntrctPay and Cntrct in the statement it is added to.
  return QStringLiteral(" WHERE (CntrctPay.CNTRCTPY_DT BETWEEN %1 AND %2) AND (CntrctPay.CNTRCTPY_RSLT_CD <> -1) AND "
                        "(Cntrct.LPU_ID = %3)")
      .arg(RepDateLiteral(beg), RepDateLiteral(end))
      .arg(lpuId);
}
// The department option: its columns, join, ordering and filter.
struct TCntrctPayPodr {
  // The pieces are spliced into the statements by plain concatenation, so their ends matter: Cols
  // closes the select list and has no trailing comma, while Order does end with a comma because
  // further sort fields follow it.
  QString Cols, Join, Order, Filter;
};
// With the option off, the three department columns are still selected as typed nulls. The result
// therefore has the same fields either way, and code or templates that name them need no second
// variant. The other pieces are then empty strings and add nothing to the statement.
TCntrctPayPodr cntrctPayPodr(bool on, const QString& podrIdSet) {
  if (!on)
    return {QStringLiteral("CAST(NULL AS INTEGER) AS PODR_ID, CAST(NULL AS VARCHAR(32)) AS PODR_CD_JOIN, CAST(NULL AS "
                           "VARCHAR(240)) AS PODR_NAME_JOIN "),
            QString(), QString(), QString()};
  // The filter tests CntrctPay.PODR_ID and not the joined table, so the same text also works in
  // the totals query, which writes its own PODR join. Order and Cols do need the alias Pdr from
  // Join.
  return {QStringLiteral("CntrctPay.PODR_ID, Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN "),
          QStringLiteral("LEFT OUTER JOIN PODR Pdr ON (Pdr.PODR_ID = CntrctPay.PODR_ID) "),
          QStringLiteral("Pdr.PODR_CD_JOIN, "),
          RepIdListCond(QStringLiteral(" AND (CntrctPay.PODR_ID IN (%1))"), true, podrIdSet)};
}
// The line amount as debit (a sale) or credit (a return, negative).
void cntrctPaySetDbCr(TClientDataSet& ds) {
  // The row must already be in edit state, as both callers see to. A sale of 150.00 sets the debit
  // to 150.00; a return of 150.00 sets the credit to -150.00, so adding the two columns gives the
  // net. Any other or missing kind leaves both columns as they were.
  const int kind = VarToIntDef(ds.FieldValue(QStringLiteral("CHECKTP_ID")), 0);
  const qint64 sm = BrindleCents(ds.FieldValue(QStringLiteral("CNTRCTPYSI_SM")));
  if (kind == 1) BrindleSet(ds, "CNTRCTPY_SM_DB", BrindleMoney(sm));
  if (kind == 2) BrindleSet(ds, "CNTRCTPY_SM_CR", BrindleMoney(-sm));
}
}  // namespace

// ------------------------------------------------------ the payment register

TRepCntrctPay::TRepCntrctPay(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                             const QDate& dtEnd, bool isPrmPodrChecked, const QString& podrIdSet, bool isPrmUserChecked,
                             const QString& userIdSet)
    : TRepBase(repFileName, dtMdObj),
      LPUId(lpuId),
      DtBeg(dtBeg),
      DtEnd(dtEnd),
      IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet),
      IsPrmUserChecked(isPrmUserChecked),
      UserIdSet(userIdSet),
      clDSSelKFSR(std::make_unique<TClientDataSet>(QStringLiteral("clDSSelKFSR"))),
      frxDBDSSelKFSR(std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSelKFSR"))) {}

// The report link goes first because Execute points it at clDSSelKFSR; the dataset must outlive
// whatever refers to it.
TRepCntrctPay::~TRepCntrctPay() {
  frxDBDSSelKFSR.reset();
  clDSSelKFSR.reset();
}

// Fills two tables in one run: clDSSel with a row per payment line, which is returned, and
// clDSSelKFSR with the totals, which Execute picks up itself. Both statements share one where
// text, so the totals cover the same payments as the register. A failure gives nullptr.
TDataSet* TRepCntrctPay::BuildDataSet() {
  try {
    // The four steps announced here match the four StepIt calls on the way to the return; a stage
    // added or dropped must change both.
    StartIndic(4);
    // Messages about unclear payments are appended during the totals, so a second build would
    // repeat the old ones without this.
    MsgLog.clear();
    const TCntrctPayPodr podr = cntrctPayPodr(IsPrmPodrChecked, PodrIdSet);
    // The user condition needs the alias UsGrnt, which both statements below join by user name.
    // That join is an outer one, so once the condition is in force, payments whose user name has
    // no USGRANT row have a null USER_ID and drop out.
    const QString filters =
        podr.Filter + RepIdListCond(QStringLiteral(" AND (UsGrnt.USER_ID IN (%1))"), IsPrmUserChecked, UserIdSet);
    const QString where = cntrctPayWhere(LPUId, DtBeg, DtEnd) + filters;
    frmIndic->StepIt();
    // One row per payment line.
    SqlText = QStringLiteral(
                  "SELECT CntrctPay.CNTRCTANNX_ID, CntrctPaySmItm.PYMODE_ID, Cntrct.CNTRCT_NMB_REG, "
                  "CntrctAnnx.CNTRCTANNX_NMB, CntrctPay.CHECKTP_ID, CntrctPay.CNTRCTPY_DT, CntrctPay.CRM_SESSION_ID, "
                  "CntrctPay.CNTRCTPY_CHECK_NMB, CntrctPay.CRMD_ID, CntrctPay.USER_NAME, UsGrnt.USER_DESCR, "
                  "CrmDev.CRMD_DESCR, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, CntrctPaySmItm.CNTRCTPYSI_SM, "
                  "CAST(NULL AS NUMERIC(18, 2)) AS CNTRCTPY_SM_DB, CAST(NULL AS NUMERIC(18, 2)) AS CNTRCTPY_SM_CR, "
                  "CAST(NULL AS VARCHAR(80)) AS VIS_DT_SET, CntrctPaySmItm.CNTRCTPYSI_NMB, Prs.PRS_CD, H.PRS_SURNAME, "
                  "H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, CAST(NULL AS VARCHAR(40)) AS PYMODE_NAME, ") +
              podr.Cols +
              QStringLiteral(
                  "FROM CONTRACTPAY CntrctPay INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = "
                  "CntrctPay.CNTRCTANNX_ID) INNER JOIN CONTRACTPAYSMITM CntrctPaySmItm ON (CntrctPaySmItm.CNTRCTPY_ID = "
                  "CntrctPay.CNTRCTPY_ID) INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) INNER "
                  "JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, "
                  "CURRENT_DATE) H ON (H.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN USGRANT UsGrnt ON (UsGrnt.USER_NAME = "
                  "CntrctPay.USER_NAME) LEFT OUTER JOIN CRMDEV CrmDev ON (CrmDev.CRMD_ID = CntrctPay.CRMD_ID) ") +
              podr.Join + where + QStringLiteral(" ORDER BY ") + podr.Order +
              QStringLiteral("CntrctPaySmItm.PYMODE_ID, CntrctPay.CRMD_ID, CntrctPay.USER_NAME, CntrctPay.CNTRCTPY_DT, "
                             "Cntrct.CNTRCT_NMB_REG, CntrctAnnx.CNTRCTANNX_NMB, CntrctPaySmItm.CNTRCTPYSI_NMB");
    // Two queries are needed because q2 is reopened for each row to fetch details, while q brings
    // in the main rows of both statements.
    TIBQuery* q = DtMdQry->IBqryRead1();
    TIBQuery* q2 = DtMdQry->IBqryRead2();
    BrindleOpen(q, SqlText);
    BrindleLoadTable(*clDSSel, q);
    frmIndic->StepIt();
    // Fills the columns that the statement selected as typed nulls. They are declared there so
    // that the loaded table has room for them.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      BrindleSet(*clDSSel, "PYMODE_NAME", cntrctPayModeName(clDSSel->FieldValue(QStringLiteral("PYMODE_ID"))));
      cntrctPaySetDbCr(*clDSSel);
      // Collects the dates of the visits in which services of this annex were rendered. IN takes
      // each visit once however many of its services belong to the annex, but two visits on one
      // day do give the same date twice.
      QStringList dates;
      BrindleOpen(q2, QStringLiteral("SELECT VisMed.VIS_DT FROM VISITMED VisMed WHERE VisMed.VISMD_CD IN (SELECT "
                                       "VisUsl.VISMD_CD FROM VISITUSL VisUsl WHERE (VisUsl.CNTRCTANNX_ID = %1) AND "
                                       "(VisUsl.VISMD_CD IS NOT NULL))")
                            .arg(clDSSel->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->AsInteger()));
      for (q2->First(); !q2->Eof(); q2->Next()) dates << cntrctPayDate(q2->Field(0)->Value());
      q2->Close();
      // The cut matches the VARCHAR(80) column. With ten-character dates, six of them and their
      // separators take 70 characters, so a seventh is cut short. Without visits the column stays
      // null.
      if (!dates.isEmpty()) BrindleSet(*clDSSel, "VIS_DT_SET", dates.join(QStringLiteral(", ")).left(80));
      clDSSel->Post();
    }
    clDSSel->First();
    frmIndic->StepIt();
    // The totals by department, payment mode and service group.
    SqlText = QStringLiteral(
                  "SELECT CntrctPay.CNTRCTPY_ID, CntrctPaySmItm.PYMODE_ID, CntrctPay.CHECKTP_ID, CntrctPay.PODR_ID, "
                  "Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, CntrctPaySmItm.CNTRCTPYSI_SM, Cntrct.CNTRCT_NMB, "
                  "Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, CntrctAnnx.CNTRCTANNX_NMB, CAST(NULL AS NUMERIC(18, 2)) AS "
                  "CNTRCTPY_SM_DB, CAST(NULL AS NUMERIC(18, 2)) AS CNTRCTPY_SM_CR, CAST(NULL AS VARCHAR(40)) AS "
                  "PYMODE_NAME, CAST(NULL AS CHAR(4)) AS KFSR_CD, CAST(NULL AS SMALLINT) AS USLGRP_CD, CAST(NULL AS "
                  "VARCHAR(64)) AS USLGRP_NAME FROM CONTRACTPAY CntrctPay INNER JOIN CONTRACTANNX CntrctAnnx ON "
                  "(CntrctAnnx.CNTRCTANNX_ID = CntrctPay.CNTRCTANNX_ID) INNER JOIN CONTRACTPAYSMITM CntrctPaySmItm ON "
                  "(CntrctPaySmItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID "
                  "= CntrctAnnx.CNTRCT_ID) LEFT OUTER JOIN PODR Pdr ON (Pdr.PODR_ID = CntrctPay.PODR_ID) LEFT OUTER JOIN "
                  "USGRANT UsGrnt ON (UsGrnt.USER_NAME = CntrctPay.USER_NAME)") +
              where;
    // The department is joined here whatever the option says, because the totals are always split
    // by department. The statement has no ORDER BY; the order is set on the result table after the
    // sums are made.
    BrindleOpen(q, SqlText);
    // The payment lines are held in a local table, which also serves as the pattern for the
    // structure of the totals table. That is why the statement selects empty group, name and sum
    // columns it cannot fill itself.
    TClientDataSet lines;
    BrindleLoadTable(lines, q);
    // The table may still be open from an earlier build, and its structure is created anew, so it
    // is closed first.
    clDSSelKFSR->Close();
    clDSSelKFSR->CreateDataSetLike(lines);
    // Rows here are edited again and again while sums grow; without a change log no history of
    // those edits is kept.
    clDSSelKFSR->SetLogChanges(false);
    TClientDataSet& kfsr = *clDSSelKFSR;
    for (lines.First(); !lines.Eof(); lines.Next()) {
      QVariant grpCd, grpName, kfsrCd;
      // Counts the distinct service groups in the payment's contents. The values are overwritten
      // on each pass, so they mean something only when the count ends at exactly 1.
      int groups = 0;
      BrindleOpen(q2, QStringLiteral("SELECT DISTINCT U.USLGRP_CD, Grp.KFSR_CD, Grp.USLGRP_NAME FROM CONTRACTPAYITM "
                                       "PayItm INNER JOIN USL U ON (U.USL_CD = PayItm.USL_ID) LEFT OUTER JOIN USLGRP Grp "
                                       "ON (Grp.USLGRP_CD = U.USLGRP_CD) WHERE PayItm.CNTRCTPY_ID = %1")
                            .arg(lines.FieldByName(QStringLiteral("CNTRCTPY_ID"))->AsInteger()));
      for (q2->First(); !q2->Eof(); q2->Next(), ++groups) {
        grpCd = q2->Field(0)->Value();
        kfsrCd = q2->Field(1)->Value();
        grpName = q2->Field(2)->Value();
      }
      q2->Close();
      // A payment line is booked to a group only if the whole payment belongs to a single one.
      // With none, or with two or more, the amount cannot be split, so it goes to a total without
      // a group and a message says why. A payment made in two lines is reported once for each
      // line.
      if (groups != 1) {
        grpCd = grpName = kfsrCd = VarNull();
        // All texts go through one arg call, which replaces the markers in a single pass; a
        // percent sign inside a contract number is therefore not taken for a marker. The last
        // argument is a carriage return that ends the message.
        MsgLog += QStringLiteral("%1: Договор: %2 (%3 - %4) Прил: %5%6")
                      .arg(groups == 0 ? QStringLiteral("Не указан состав чека")
                                       : QStringLiteral("Разные группы услуг в составе чека"),
                           VarToStr(lines.FieldValue(QStringLiteral("CNTRCT_NMB"))),
                           cntrctPayDate(lines.FieldValue(QStringLiteral("CNTRCT_DT_BEG"))),
                           cntrctPayDate(lines.FieldValue(QStringLiteral("CNTRCT_DT_END"))),
                           VarToStr(lines.FieldValue(QStringLiteral("CNTRCTANNX_NMB"))), QString(QChar(13)));
      }
      const QVariant podrId = lines.FieldValue(QStringLiteral("PODR_ID"));
      const QVariant mode = lines.FieldValue(QStringLiteral("PYMODE_ID"));
      // There is one total for each department, payment mode and service group. Both branches
      // leave the row in edit or insert state, so the code after them can set fields and post
      // without knowing which was taken.
      if (kfsr.Locate(QStringLiteral("PODR_ID;PYMODE_ID;USLGRP_CD"), QVariantList{podrId, mode, grpCd})) {
        kfsr.Edit();
      } else {
        kfsr.Append();
        // The department and mode come from the first payment line that reaches this total; they
        // are part of the key or follow from it, so later lines would bring the same.
        BrindleCopy(kfsr, &lines, {"PODR_ID", "PODR_CD_JOIN", "PODR_NAME_JOIN", "PYMODE_ID"});
        BrindleSet(kfsr, "USLGRP_CD", grpCd);
        BrindleSet(kfsr, "USLGRP_NAME", grpName);
        BrindleSet(kfsr, "KFSR_CD", kfsrCd);
        // A total stands for many payments, so the fields that belong to one payment or contract
        // get fillers instead of the values of the line that happened to create the row.
        for (const char* f : {"CNTRCTPY_ID", "CNTRCT_NMB", "CNTRCTANNX_NMB"}) BrindleSet(kfsr, f, -1);
        BrindleSet(kfsr, "CNTRCT_DT_BEG", Today());
        BrindleSet(kfsr, "CNTRCT_DT_END", Today());
      }
      BrindleSet(kfsr, "PYMODE_NAME", cntrctPayModeName(mode));
      const int kind = VarToIntDef(lines.FieldValue(QStringLiteral("CHECKTP_ID")), 0);
      // Sums are kept in whole cents, so adding many amounts does not gather floating point error.
      // A sale of 500.00 and a return of 120.00 in the same total give a debit of 500.00 and a
      // credit of -120.00.
      const qint64 sm = BrindleCents(lines.FieldValue(QStringLiteral("CNTRCTPYSI_SM")));
      if (kind == 1)
        BrindleSet(kfsr, "CNTRCTPY_SM_DB", BrindleMoney(BrindleCents(kfsr.FieldValue(QStringLiteral("CNTRCTPY_SM_DB"))) + sm));
      if (kind == 2)
        BrindleSet(kfsr, "CNTRCTPY_SM_CR", BrindleMoney(BrindleCents(kfsr.FieldValue(QStringLiteral("CNTRCTPY_SM_CR"))) - sm));
      kfsr.Post();
    }
    // Totals are found by department id but shown by department code, so the sort order is set
    // once the rows are complete.
    kfsr.SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN;PYMODE_ID;USLGRP_CD"));
    kfsr.First();
    frmIndic->StepIt();
    // The caller gets a plain pointer; the table still belongs to this object and must not be
    // deleted.
    return clDSSel.get();
  } catch (const std::exception& e) {
    // An exception inside either row loop can leave the second query open in the middle of a
    // fetch. It is a shared query, so it is closed here before the failure is reported.
    if (DtMdQry->IBqryRead2()->Active()) DtMdQry->IBqryRead2()->Close();
    BuildFailed(e, false);
    return nullptr;
  }
}

// Builds the data, loads the template, ties the two together and shows the result. The order
// matters: the template must be loaded before its datasets are replaced and its bands looked up. A
// failed build returns false before the template is touched.
bool TRepCntrctPay::Execute(bool show) {
  RepDataSet = BuildDataSet();
  if (!RepDataSet) return false;
  frxReport->LoadFromFile(RepFileName);
  frxDBDSSel->SetDataSet(RepDataSet);
  frxDBDSSelKFSR->SetDataSet(clDSSelKFSR.get());
  // The dataset list is emptied and filled with this object's two links, so nothing that came with
  // the template or an earlier run stays registered.
  frxReport->ClearDataSets();
  frxReport->AddDataSet(frxDBDSSel.get());
  frxReport->AddDataSet(frxDBDSSelKFSR.get());
  // Bands are tied to data by page and band name. A template that lacks a page or band is
  // accepted: the lookup gives a null pointer and the pair is skipped.
  const struct {
    const char* Page;
    const char* Band;
    TfrxDBDataset* Link;
  } bands[] = {{"Page", "MasterData", frxDBDSSel.get()}, {"PageKFSR", "MasterDataKFSR", frxDBDSSelKFSR.get()}};
  for (const auto& b : bands) {
    TfrxReportPage* page = frxReport->FindPage(QLatin1String(b.Page));
    TfrxBand* band = page ? page->FindBand(QLatin1String(b.Band)) : nullptr;
    // The band refers to its data by the link's user name, so this must agree with the links
    // registered above. A band of that name but another kind is left alone.
    if (band && band->Kind() == TfrxBandKind::MasterData) band->DataSetName = b.Link->UserName();
  }
  // With show false nothing is displayed and the run counts as a success; otherwise the result is
  // what ShowReport answers.
  const bool shown = !show || frxReport->ShowReport(true);
  RepDataSet->Close();
  return shown;
}

void TRepCntrctPay::GetRepTitle(QString& title) {
  title = QStringLiteral("Реестр оплаты услуг по договорам за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

void TRepCntrctPay::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Подразделение: %1; Пользователь: %2")
              .arg(RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet),
                   RepFilterDescr(*AppProcObj, 49, IsPrmUserChecked, UserIdSet));
}

// -------------------------------------------------- the extended register

TRepCntrctPayExt::TRepCntrctPayExt(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                                   const QDate& dtEnd, bool isPrmPodrChecked, const QString& podrIdSet)
    : TRepBase(repFileName, dtMdObj),
      LPUId(lpuId),
      DtBeg(dtBeg),
      DtEnd(dtEnd),
      IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet) {}

// The joins pair each payment line with every service of its annex, and with each rendering of
// that service, so one payment comes back in many rows. The loop below then blanks what repeats
// the row before it. All filling comes before the blanking, since a later set would bring the text
// back.
TDataSet* TRepCntrctPayExt::BuildDataSet() {
  try {
    StartIndic(2);
    // The joins are outer ones, so payments without lines or services still appear. The condition
    // on Cntrct.LPU_ID does require a contract, as a null there fails the comparison. The
    // patient's name is the one valid on the day the contract began.
    const TCntrctPayPodr podr = cntrctPayPodr(IsPrmPodrChecked, PodrIdSet);
    SqlText =
        QStringLiteral(
            "SELECT CntrctPaySmItm.PYMODE_ID, CntrctPay.CNTRCTANNX_ID, CntrctPay.CNTRCTPY_ID, Cntrct.CNTRCT_NMB_REG, CntrctAnnx.CNTRCTANNX_NMB, "
            "CntrctPay.CHECKTP_ID, CntrctPay.CNTRCTPY_DT, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
            "CntrctPaySmItm.CNTRCTPYSI_SM, CntrctPaySmItm.CNTRCTPYSI_NMB, CAST(NULL AS NUMERIC(18, 2)) AS "
            "CNTRCTPY_SM_DB, CAST(NULL AS NUMERIC(18, 2)) AS CNTRCTPY_SM_CR, VisUsl.VISUSL_QTY, U.USL_CD_JOIN, "
            "U.USL_NAME_JOIN, CntrctItm.CNTRCTITM_PRICE, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
            "H.PRS_SEX, Prs.PRS_DT_BITH, CAST(NULL AS VARCHAR(40)) AS PYMODE_NAME, CAST(NULL AS NUMERIC(18, 2)) AS "
            "VISUSL_SM, CAST(NULL AS VARCHAR(80)) AS CNTRCTANNX_DESCR, CAST(NULL AS VARCHAR(10)) AS CNTRCTPY_NMB_DESCR, "
            "CAST(NULL AS VARCHAR(%1)) AS PRS_DESCR, CAST(NULL AS VARCHAR(10)) AS CNTRCTPY_DT_DESCR, CAST(NULL AS "
            "VARCHAR(400)) AS USL_DESCR, CAST(NULL AS INTEGER) AS PAY_REC_NMB, ")
            .arg(160) +
        podr.Cols +
        QStringLiteral(
            "FROM CONTRACTPAY CntrctPay LEFT OUTER JOIN CONTRACTPAYSMITM CntrctPaySmItm ON (CntrctPaySmItm.CNTRCTPY_ID = "
            "CntrctPay.CNTRCTPY_ID) LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = "
            "CntrctPay.CNTRCTANNX_ID) LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) LEFT "
            "OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, "
            "Cntrct.CNTRCT_DT_BEG) H ON (H.PRS_ID_OUT = Cntrct.PRS_ID) LEFT OUTER JOIN CONTRACTITM CntrctItm ON "
            "(CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) LEFT OUTER JOIN VISITUSL VisUsl ON "
            "((VisUsl.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) AND (VisUsl.USL_CD = CntrctItm.USL_ID)) LEFT OUTER JOIN "
            "USL U ON (U.USL_CD = CntrctItm.USL_ID) ") +
        podr.Join + cntrctPayWhere(LPUId, DtBeg, DtEnd) + podr.Filter + QStringLiteral(" ORDER BY ") + podr.Order +
        QStringLiteral("CntrctPaySmItm.PYMODE_ID, CntrctPay.CNTRCTPY_DT, Cntrct.CNTRCT_NMB_REG, CntrctAnnx.CNTRCTANNX_NMB, "
                       "CntrctPaySmItm.CNTRCTPYSI_NMB, U.USL_CD_JOIN");
    TIBQuery* q = DtMdQry->IBqryRead1();
    BrindleOpen(q, SqlText);
    BrindleLoadTable(*clDSSel, q);
    frmIndic->StepIt();
    // Each annex, payment line and service printed once.
    QVariant mode, annx, usl;
    // Together with the variants above, this remembers the last annex, payment line and service.
    // Comparison is with the previous row alone, so the ORDER BY has to keep equal values next to
    // each other.
    QString payNmb;
    // Each run counter is 1 on the row that starts its group and grows at the end of every pass,
    // so a value other than 1 means the group has already been shown. recNmb numbers the payment
    // lines within a payment mode.
    int recNmb = 1, annxRun = 1, payRun = 1, uslRun = 1;
    bool first = true;
    // Sets the named cells of the current row to null; the row must be in edit state.
    const auto clear = [&](std::initializer_list<const char*> fields) {
      for (const char* f : fields) BrindleSet(*clDSSel, f, VarNull());
    };
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      const auto s = [&](const char* f) { return VarToStr(clDSSel->FieldValue(QLatin1String(f))); };
      // For a contract 15 running from one date to another, annex 2, the text has the form "15
      // (begin - end) / 2". The cut keeps it within the VARCHAR(80) declared in the statement, as
      // the cuts below do for their own columns.
      BrindleSet(*clDSSel, "CNTRCTANNX_DESCR",
                 QStringLiteral("%1 (%2 - %3) / %4")
                     .arg(s("CNTRCT_NMB_REG"), cntrctPayDate(clDSSel->FieldValue(QStringLiteral("CNTRCT_DT_BEG"))),
                          cntrctPayDate(clDSSel->FieldValue(QStringLiteral("CNTRCT_DT_END"))), s("CNTRCTANNX_NMB"))
                     .left(80));
      BrindleSet(*clDSSel, "CNTRCTPY_NMB_DESCR", s("CNTRCTPYSI_NMB").left(10));
      BrindleSet(*clDSSel, "PRS_DESCR", BrindlePrsRowText(clDSSel.get(), "PRS_CD", "").left(160));
      BrindleSet(*clDSSel, "CNTRCTPY_DT_DESCR", cntrctPayDate(clDSSel->FieldValue(QStringLiteral("CNTRCTPY_DT"))).left(10));
      BrindleSet(*clDSSel, "USL_DESCR", QStringLiteral("%1, %2").arg(s("USL_CD_JOIN"), s("USL_NAME_JOIN")).left(400));
      cntrctPaySetDbCr(*clDSSel);
      BrindleSet(*clDSSel, "PYMODE_NAME", cntrctPayModeName(clDSSel->FieldValue(QStringLiteral("PYMODE_ID"))));
      const QVariant qty = clDSSel->FieldValue(QStringLiteral("VISUSL_QTY"));
      const QVariant price = clDSSel->FieldValue(QStringLiteral("CNTRCTITM_PRICE"));
      // The outer joins leave the quantity null for a service not yet rendered, so no amount is
      // worked out then and the cell stays empty instead of showing zero.
      if (!VarIsClear(qty) && !VarIsClear(price))
        BrindleSet(*clDSSel, "VISUSL_SM", ItemCharge(price.toDouble(), qty.toDouble(), TPayCf::None()));
      // A new payment mode starts its own numbering and shows its annex again.
      const QVariant rowMode = clDSSel->FieldValue(QStringLiteral("PYMODE_ID"));
      // The flag is needed because the first row's mode may itself be null, for a payment without
      // lines, and would then not differ from the starting value.
      const bool newMode = first || rowMode != mode;
      if (newMode) {
        mode = rowMode;
        recNmb = 1;
      }
      // The number is given to each row first and taken away further down if the row turns out to
      // repeat a payment line.
      BrindleSet(*clDSSel, "PAY_REC_NMB", recNmb);
      const QVariant rowAnnx = clDSSel->FieldValue(QStringLiteral("CNTRCTANNX_ID"));
      // A payment line is told by its payment and number: line numbers repeat
      // from one payment to the next.
      const QString rowPay = QStringLiteral("%1/%2").arg(s("CNTRCTPY_ID"), s("CNTRCTPYSI_NMB"));
      const QVariant rowUsl = clDSSel->FieldValue(QStringLiteral("USL_CD_JOIN"));
      // A new annex shows everything, so all three memories and counters restart together. The
      // mode is tested as well because an annex paid in two modes appears under each of them and
      // must show its description in both.
      if (newMode || rowAnnx != annx) {
        annx = rowAnnx;
        payNmb = rowPay;
        usl = rowUsl;
        annxRun = payRun = uslRun = 1;
      } else if (annxRun != 1) {
        clear({"CNTRCTANNX_DESCR", "PRS_DESCR"});
        // Payment line and service are judged separately. For rows 1/1 with service A, 1/1 with B
        // and 2/1 with B, the second hides the payment and the third hides the service.
        if (rowPay != payNmb) {
          payNmb = rowPay;
          payRun = 1;
        } else if (payRun != 1) {
          // The amounts are blanked along with the number, so a payment line spread over several
          // service rows adds to the column totals once and not once per service.
          clear({"CNTRCTPY_NMB_DESCR", "CNTRCTPY_DT_DESCR", "CNTRCTPY_SM_DB", "CNTRCTPY_SM_CR"});
        }
        if (rowUsl != usl) {
          usl = rowUsl;
          uslRun = 1;
        } else if (uslRun != 1) {
          clear({"USL_DESCR", "VISUSL_SM", "VISUSL_QTY", "CNTRCTITM_PRICE"});
        }
      }
      // Must come after the blanking above, because the emptied line number is what marks a
      // repeated row. In the sequence 1/1, 1/1, 2/1 of one annex and mode the record numbers come
      // out as 1, blank, 2.
      if (clDSSel->FieldByName(QStringLiteral("CNTRCTPY_NMB_DESCR"))->IsNull())
        clear({"PAY_REC_NMB"});
      else
        ++recNmb;
      clDSSel->Post();
      ++annxRun;
      ++payRun;
      ++uslRun;
      first = false;
    }
    return SelReady();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepCntrctPayExt::GetRepTitle(QString& title) {
  title = QStringLiteral("Реестр оплаты услуг по договорам (развернутый) за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

void TRepCntrctPayExt::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Подразделение: %1").arg(RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet));
}

// ------------------------------------------------ the realisation statement

TRepCntrctRotSld::TRepCntrctRotSld(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                                   const QDate& dtEnd, const QVariant& cntrctId)
    : TRepBase(repFileName, dtMdObj), LpuId(lpuId), DtBeg(dtBeg), DtEnd(dtEnd), CntrctId(cntrctId) {}

// Defines an in-memory table, as the rendered and remaining quantities come from separate queries.
// For ftBCD the last figure is the number of decimals, and the 120 of CNTRCT_DESCR is the length
// its text is cut to.
void TRepCntrctRotSld::PrepareDataSet() {
  BrindleDefine(*clDSSel,
                {{"CNTRCT_ID", ftInteger, 0},       {"CNTRCT_NMB_REG", ftString, 32},  {"CNTRCT_DT_BEG", ftDateTime, 0},
                 {"CNTRCT_DESCR", ftString, 120},   {"CNTRCTANNX_ID", ftInteger, 0},   {"CNTRCTANNX_NMB", ftSmallint, 0},
                 {"USL_ID", ftInteger, 0},          {"USL_CD_JOIN", ftString, 32},     {"USL_NAME_JOIN", ftString, 320},
                 {"CNTRCTITM_QTTY", ftBCD, 1},      {"CNTRCTITM_PRICE", ftBCD, 2},     {"PKND_CF", ftBCD, 2},
                 {"C_CNTRCTITM_SM", ftBCD, 2},      {"USL_QTTY_CR_BEG", ftBCD, 2},     {"USL_SM_CR_BEG", ftBCD, 2},
                 {"USL_QTTY_CR", ftBCD, 2},         {"USL_SM_CR", ftBCD, 2},           {"USL_QTTY_CR_END", ftBCD, 2},
                 {"USL_SM_CR_END", ftBCD, 2}},
                QStringLiteral("CNTRCT_DT_BEG;CNTRCT_NMB_REG;CNTRCTANNX_NMB;USL_CD_JOIN"));
}

// Works in two passes: the first copies the contract items and prices them as planned, the second
// looks up for each item what was rendered before and during the period and derives the remainder.
TDataSet* TRepCntrctRotSld::BuildDataSet() {
  try {
    StartIndic(2);
    PrepareDataSet();
    // A null contract id means all contracts that qualify. One with a sum of 1000, credits of 600
    // and 400 and a debit of 1000 is settled and appears only through a visit in the period. A
    // single contract must meet the same conditions, since its id is added to them with AND.
    const bool one = !VarIsClear(CntrctId);
    // The institution's unsettled contracts (a null sum counts as 0) or those
    // with a visit in the period.
    SqlText =
        QStringLiteral(
            "SELECT DISTINCT Cntrct.CNTRCT_ID, CntrctAnnx.CNTRCTANNX_ID, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, "
            "Cntrct.CNTRCT_DT_END, CntrctAnnx.CNTRCTANNX_NMB, CntrctItm.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
            "CntrctItm.CNTRCTITM_QTTY, CntrctItm.CNTRCTITM_PRICE, Pk.PKND_CF, Cntrct.PRS_ID AS PRS_CD, H.PRS_SURNAME, "
            "H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH FROM CONTRACT Cntrct LEFT OUTER JOIN CONTRACTANNX "
            "CntrctAnnx ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) LEFT OUTER JOIN CONTRACTITM CntrctItm ON "
            "(CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = "
            "CntrctItm.USL_ID) LEFT OUTER JOIN PAYKIND Pk ON (Pk.PKND_ID = Cntrct.PKND_ID) LEFT OUTER JOIN VISITUSL "
            "VisUsl ON ((VisUsl.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) AND (VisUsl.USL_CD = CntrctItm.USL_ID)) LEFT "
            "OUTER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN PERSON Prs ON "
            "(Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, Cntrct.CNTRCT_DT_BEG) H ON "
            "(H.PRS_ID_OUT = Cntrct.PRS_ID) WHERE (Cntrct.LPU_ID = :LPU_ID) AND (((COALESCE(Cntrct.CNTRCT_SM, 0) <> (COALESCE(Cntrct.CNTRCT_SM_CR, 0) "
            "+ COALESCE(Cntrct.CNTRCT_SM_CR_ADD, 0))) OR (COALESCE(Cntrct.CNTRCT_SM, 0) <> COALESCE(Cntrct.CNTRCT_SM_DB, "
            "0))) OR (%1))")
            .arg(RepPeriodCond(QStringLiteral("VisMd.VIS_DT"), DtBeg, DtEnd)) +
        (one ? QStringLiteral(" AND (CntrctAnnx.CNTRCT_ID = :CNTRCT_ID)") : QString());
    // Visits are joined just for the period test and none of their columns are selected, so
    // DISTINCT folds the several visits of one item back into one row.
    TIBQuery* q = DtMdQry->IBqryRead1();
    q->Close();
    q->SetSQL(SqlText);
    // The statement contains this parameter only when a contract was chosen, so it must not be
    // looked up otherwise.
    if (one) q->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsVariant(CntrctId.toInt());
    q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LpuId);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, q,
                  {"CNTRCT_ID", "CNTRCTANNX_ID", "CNTRCT_NMB_REG", "CNTRCT_DT_BEG", "CNTRCTANNX_NMB", "USL_ID",
                   "USL_CD_JOIN", "USL_NAME_JOIN", "CNTRCTITM_QTTY", "CNTRCTITM_PRICE", "PKND_CF"});
      const QVariant qty = q->FieldValue(QStringLiteral("CNTRCTITM_QTTY"));
      const QVariant price = q->FieldValue(QStringLiteral("CNTRCTITM_PRICE"));
      // Without a payment kind the coefficient counts 1, as in every sum of charges.
      if (!VarIsClear(qty) && !VarIsClear(price))
        BrindleSet(*clDSSel, "C_CNTRCTITM_SM",
                   ItemCharge(price.toDouble(), qty.toDouble(), TPayCf(q->FieldValue(QStringLiteral("PKND_CF")))));
      // A contract need not have a person. The bracketed part is then left out altogether, not
      // printed as empty brackets.
      const QString prs =
          q->FieldByName(QStringLiteral("PRS_CD"))->IsNull() ? QString() : QStringLiteral(" (%1)").arg(BrindlePrsRowText(q, "PRS_CD", ""));
      BrindleSet(*clDSSel, "CNTRCT_DESCR",
                 QStringLiteral("№ %1 (%2 - %3)%4")
                     .arg(VarToStr(q->FieldValue(QStringLiteral("CNTRCT_NMB_REG"))),
                          cntrctPayDate(q->FieldValue(QStringLiteral("CNTRCT_DT_BEG"))),
                          cntrctPayDate(q->FieldValue(QStringLiteral("CNTRCT_DT_END"))), prs)
                     .left(120));
      clDSSel->Post();
    }
    // All rows are in memory by now, and the same query is used again below for the sums, so it
    // has to be closed first.
    q->Close();
    frmIndic->StepIt();
    // What was rendered before the period and within it; what is left.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      const QVariant annx = clDSSel->FieldValue(QStringLiteral("CNTRCTANNX_ID"));
      const QVariant usl = clDSSel->FieldValue(QStringLiteral("USL_ID"));
      if (VarIsClear(annx) || VarIsClear(usl)) continue;  // a contract without items renders nothing
      // Sums the quantity rendered for this annex and service under a condition on the visit date.
      // The inner join leaves out services not yet tied to a visit. In SQL a sum over no rows is
      // null and not 0, which the code below allows for.
      const auto rendered = [&](const QString& cond) {
        return QryGetValue(q,
                           QStringLiteral("SELECT SUM(VisUsl.VISUSL_QTY) FROM VISITUSL VisUsl INNER JOIN VISITMED VisMd "
                                          "ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) WHERE (VisUsl.CNTRCTANNX_ID = %1) AND "
                                          "(VisUsl.USL_CD = %2) AND %3")
                               .arg(annx.toInt())
                               .arg(usl.toInt())
                               .arg(cond),
                           0);
      };
      // Strictly before the first day, so a visit on that day counts in the period and not in both
      // figures.
      const QVariant beg = rendered(QStringLiteral("(VisMd.VIS_DT < %1)").arg(RepDateLiteral(DtBeg)));
      const QVariant cr = rendered(RepPeriodCond(QStringLiteral("VisMd.VIS_DT"), DtBeg, DtEnd));
      const double planned = VarToFloatDef(clDSSel->FieldValue(QStringLiteral("CNTRCTITM_QTTY")), 0);
      const double price = VarToFloatDef(clDSSel->FieldValue(QStringLiteral("CNTRCTITM_PRICE")), 0);
      // A null counts as 0 here. With 10 planned, 3 rendered earlier and 2 in the period, 5
      // remain, and at a price of 100 the remaining amount is 500. If more was rendered than
      // planned, the remainder and its amount are negative.
      const double end = planned - VarToFloatDef(beg, 0) - VarToFloatDef(cr, 0);
      // None of the fields set from here on belong to the table's sort order, so posting does not
      // move the row while the loop walks the table.
      clDSSel->Edit();
      BrindleSet(*clDSSel, "USL_QTTY_CR_BEG", beg);
      BrindleSet(*clDSSel, "USL_QTTY_CR", cr);
      BrindleSet(*clDSSel, "USL_QTTY_CR_END", end);
      // Amounts are set only for a known quantity; a null one leaves both quantity and amount
      // blank in the statement.
      if (!VarIsClear(beg)) BrindleSet(*clDSSel, "USL_SM_CR_BEG", ItemCharge(price, beg.toDouble(), TPayCf::None()));
      if (!VarIsClear(cr)) BrindleSet(*clDSSel, "USL_SM_CR", ItemCharge(price, cr.toDouble(), TPayCf::None()));
      BrindleSet(*clDSSel, "USL_SM_CR_END", ItemCharge(price, end, TPayCf::None()));
      clDSSel->Post();
    }
    return SelReady();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepCntrctRotSld::GetRepTitle(QString& title) {
  title = QStringLiteral("Ведомость реализации услуг по договору за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

// ------------------------------------------------ the paid referral list

namespace {
// A free function because the base class needs the file name before any member of the report
// exists. Everything after the first equals sign is taken, so "RepFileName=a=b" gives "a=b".
// Without such a line the name is empty, and the constructor then records the missing parameter.
QString cntrctDirPayFile(const QStringList& lines) {
  for (const QString& l : lines)
    if (l.section(QLatin1Char('='), 0, 0) == u"RepFileName") return l.section(QLatin1Char('='), 1);
  return QString();
}
}  // namespace

// Reads the report's parameters from "name=value" lines. A missing or malformed one does not throw
// out of the constructor: its message is kept in PrmError, and Prepare then refuses to go on.
TRepCntrctUslCrDoctDirPay::TRepCntrctUslCrDoctDirPay(TDtMdObj* dtMdObj, const QStringList& prmLines)
    : TRepBase(cntrctDirPayFile(prmLines), dtMdObj) {
  QMap<QString, QString> v;
  // Keeps the whole line beside the value, so that an error message can quote the parameter just
  // as it was given.
  QMap<QString, QString> line;
  for (const QString& l : prmLines) {
    const int eq = int(l.indexOf(QLatin1Char('=')));
    // Skips lines without an equals sign and lines with nothing before it. If a name is repeated,
    // its last value is the one kept in the map.
    if (eq <= 0) continue;
    v.insert(l.left(eq), l.mid(eq + 1));
    line.insert(l.left(eq), l);
  }
  try {
    // Tells a missing parameter from an empty one: "DoctIdSet=" is accepted as an empty list,
    // while no such line at all is an error.
    const auto get = [&](const char* name) {
      const QString key = QLatin1String(name);
      if (!v.contains(key)) throw Exception(QStringLiteral("Не задан параметр отчета: %1").arg(key));
      return v.value(key);
    };
    // Builds the exception but does not throw it; the callers do.
    const auto bad = [&](const char* name) {
      return Exception(QStringLiteral("Неверное значение параметра отчета: %1").arg(line.value(QLatin1String(name))));
    };
    // The whole text must be a number once the outer blanks are gone: " 12 " gives 12, "12a" and
    // an empty value are errors.
    const auto integer = [&](const char* name) {
      bool ok = false;
      const int x = get(name).trimmed().toInt(&ok);
      if (!ok) throw bad(name);
      return x;
    };
    const auto date = [&](const char* name) {
      const std::optional<QDate> d = StrToDate(get(name).trimmed());
      if (!d || !d->isValid()) throw bad(name);
      return *d;
    };
    get("RepFileName");
    // Every parameter has to be present, even the list or id of a filter that is switched off. The
    // first bad one ends the reading, and the members after it are not filled from the lines.
    LPUId = integer("LPUId");
    DtBeg = date("DtBeg");
    DtEnd = date("DtEnd");
    // The flag is on for the value 1 alone; any other integer turns it off, and a value that is no
    // integer is an error.
    IsPrmDoctChecked = integer("IsPrmDoctChecked") == 1;
    DoctIdSet = get("DoctIdSet");
    IsPrmCntrctDurationChecked = integer("IsPrmCntrctDurationChecked") == 1;
    CntrctDurationId = integer("CntrctDurationId");
    IsPrmUslChecked = integer("IsPrmUslChecked") == 1;
    UslIdSet = get("UslIdSet");
    IsPrmUserChecked = integer("IsPrmUserChecked") == 1;
    UserIdSet = get("UserIdSet");
    ShowColumnHeader = integer("IsShowColumnHeader") == 1;
  } catch (const Exception& e) {
    PrmError = e.Message();
  }
}

// An empty PrmError means the parameters were read in full, and the base class takes over.
// Otherwise the stored message goes to ErrMsg and to the application's handler, and the report
// stops before any query is run.
bool TRepCntrctUslCrDoctDirPay::Prepare() {
  if (PrmError.isEmpty()) return TRepBase::Prepare();
  ErrMsg = PrmError;
  AppHandleException(nullptr, Exception(PrmError));
  return false;
}

// The string sizes for checks, person and address are the lengths BuildDataSet cuts its texts to,
// so they must change together. The coefficient keeps four decimals because it is a share, not an
// amount.
void TRepCntrctUslCrDoctDirPay::CreateDataSetFields() {
  BrindleDefine(*clDSSel,
                {{"CNTRCT_ID", ftInteger, 0},         {"CNTRCT_NMB", ftInteger, 0},        {"CNTRCT_DT_BEG", ftDateTime, 0},
                 {"CNTRCT_DT_END", ftDateTime, 0},    {"CNTRCTANNX_ID", ftInteger, 0},     {"CNTRCTANNX_NMB", ftSmallint, 0},
                 {"CNTRCTITM_PRICE", ftBCD, 2},       {"C_VISUSL_QTTY_SM", ftBCD, 2},      {"C_CNTRCTITM_SM_CR", ftBCD, 2},
                 {"C_CHECK_DESCR", ftString, 64},     {"PRS_ID", ftInteger, 0},            {"PRS_SURNAME", ftString, 40},
                 {"USL_ID", ftInteger, 0},           {"USL_CDE", ftString, 15},           {"USL_NAME", ftString, 320},
                 {"MDPRSSET_ID", ftInteger, 0},       {"MDPRSSET_DESCR", ftString, 480},   {"PRS_DESCR", ftString, 160},
                 {"PRS_ADDR_DESCR_PLC", ftString, 240}, {"C_COEFF_SM", ftBCD, 4}},
                QString());
}

// Adds rows to clDSSel so that annex, service and referral set form the key. A service listed
// twice on an annex at different prices becomes one row with both quantities and amounts added;
// its price stays that of the first one met.
void TRepCntrctUslCrDoctDirPay::MergeRows(TDataSet* rows) {
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const QVariantList key = {rows->FieldValue(QStringLiteral("CNTRCTANNX_ID")), rows->FieldValue(QStringLiteral("USL_ID")),
                              rows->FieldValue(QStringLiteral("MDPRSSET_ID"))};
    if (clDSSel->Locate(QStringLiteral("CNTRCTANNX_ID;USL_ID;MDPRSSET_ID"), key)) {
      clDSSel->Edit();
      // The quantity also goes through the cents helpers, which amounts to adding it in
      // hundredths: 1.50 and 2.00 are added as 150 and 200 and give 3.50.
      for (const char* f : {"C_VISUSL_QTTY_SM", "C_CNTRCTITM_SM_CR"})
        BrindleSet(*clDSSel, f,
                   BrindleMoney(BrindleCents(clDSSel->FieldValue(QLatin1String(f))) +
                                BrindleCents(rows->FieldValue(QLatin1String(f)))));
      clDSSel->Post();
    } else {
      BrindleAppendRow(*clDSSel, rows);
    }
  }
}

TDataSet* TRepCntrctUslCrDoctDirPay::BuildDataSet() {
  // Taken outside the try block so that the handler at the end can reach it as well.
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(2);
    // The sort order is dropped while rows are merged and edited. The loop below changes fields of
    // the final order, the set description and the surname; with the index active a posted row
    // could move, and the walk might miss or repeat rows.
    clDSSel->SetIndexFieldNames(QString());
    // The user table is joined just when users are filtered by a real list. The condition on
    // UsGr.USER_ID below has to appear in the same cases, as it would name an unknown alias
    // without this join.
    const QString users = IsPrmUserChecked && UserIdSet.trimmed() != u"-1"
                              ? QStringLiteral("LEFT OUTER JOIN USGRANT UsGr ON (UsGr.USER_NAME = CntrctPay.USER_NAME) ")
                              : QString();
    // The doctor condition uses EXISTS, so a referral set with several of the chosen doctors still
    // gives one row. All conditions begin with AND and follow the where text of the payment
    // filter.
    const QString filters =
        RepIdListCond(QStringLiteral(" AND EXISTS (SELECT MdPrsSetItm2.MDPRSSET_ID FROM MEDPERSSETITM MdPrsSetItm2 INNER "
                                     "JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm2.DOCTSPC_ID) WHERE "
                                     "(MdPrsSetItm2.MDPRSSET_ID = MdPrsSetDir.MDPRSSET_ID) AND (DoctSpc.DOCT_ID IN (%1)))"),
                      IsPrmDoctChecked, DoctIdSet) +
        BrindleCntrctDurationCond(IsPrmCntrctDurationChecked, CntrctDurationId) +
        RepIdListCond(QStringLiteral(" AND (CntrctItm.USL_ID IN (%1))"), IsPrmUslChecked, UslIdSet) +
        RepIdListCond(QStringLiteral(" AND (UsGr.USER_ID IN (%1))"), IsPrmUserChecked, UserIdSet);
    SqlText = QStringLiteral(
                  "SELECT DISTINCT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
                  "Cntrct.PRS_ID, CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CAST(NULL AS SMALLINT) AS "
                  "CNTRCTPY_CHECK_NMB, CntrctItm.USL_ID, CAST(CntrctItm.CNTRCTITM_PRICE * Pk.PKND_CF AS NUMERIC(18, 2)) "
                  "AS CNTRCTITM_PRICE, CntrctItm.MDPRSSET_ID_DIR AS MDPRSSET_ID, U.USL_CDE, U.USL_NAME, "
                  "MdPrsSetDir.MDPRSSET_DESCR, CntrctItm.CNTRCTITM_QTTY AS C_VISUSL_QTTY_SM, "
                  "CAST(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, Pk.PKND_CF) AS NUMERIC(18, 2)) AS "
                  "C_CNTRCTITM_SM_CR FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCT_ID = "
                  "Cntrct.CNTRCT_ID) INNER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = "
                  "CntrctAnnx.CNTRCTANNX_ID) INNER JOIN USL U ON (U.USL_CD = CntrctItm.USL_ID) INNER JOIN CONTRACTPAY "
                  "CntrctPay ON (CntrctPay.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) LEFT OUTER JOIN MEDPERSSET "
                  "MdPrsSetDir ON (MdPrsSetDir.MDPRSSET_ID = CntrctItm.MDPRSSET_ID_DIR) LEFT OUTER JOIN PAYKIND Pk ON "
                  "(Pk.PKND_ID = Cntrct.PKND_ID) ") +
              users + cntrctPayWhere(LPUId, DtBeg, DtEnd) + filters;
    // CONTRACTPAY is joined to pick annexes paid in the period, and none of its columns are
    // selected. DISTINCT therefore folds an annex with three payments into one row per item, and
    // the amounts are not tripled.
    BrindleOpen(q, SqlText);
    ClearFieldsRequired(q);
    if (!clDSSel->Active()) CreateDataSetFields();
    MergeRows(q);
    // The merged rows no longer depend on the query, which serves each of the lookups below in
    // turn and must be closed between them.
    q->Close();
    frmIndic->StepIt();
    const QString prsCols = BrindlePersonCols(q, {QStringLiteral("PRS_SEX")});
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      // The text is put in before sorting, so rows without a referral set gather under it as a
      // group of their own.
      if (clDSSel->FieldByName(QStringLiteral("MDPRSSET_DESCR"))->IsNull())
        BrindleSet(*clDSSel, "MDPRSSET_DESCR", QStringLiteral("Не задано"));
      const int annx = clDSSel->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->AsInteger();
      if (!clDSSel->FieldByName(QStringLiteral("PRS_ID"))->IsNull()) {
        // The name is taken from the person's history as it stood on the first day of the
        // contract, so a later change of surname does not alter the list.
        BrindleOpen(q, QStringLiteral("SELECT %1, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX FROM PERSON Prs "
                                        "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, %2) H ON (H.PRS_ID_OUT = Prs.PRS_CD) "
                                        "WHERE Prs.PRS_CD = %3")
                             .arg(prsCols, RepDateLiteral(clDSSel->FieldValue(QStringLiteral("CNTRCT_DT_BEG")).toDate()))
                             .arg(clDSSel->FieldByName(QStringLiteral("PRS_ID"))->AsInteger()));
        if (!q->Eof()) {
          // Person is not created here and is filled anew for each row, so its description has to
          // be read before the next row is processed. A failure to fill it ends the whole build,
          // not just this row.
          if (!Person->AssignFromDataSet(q, Today())) throw Exception(Person->LastError());
          QString descr;
          Person->GetDescrText(false, descr);
          BrindleSet(*clDSSel, "PRS_SURNAME", q->FieldValue(QStringLiteral("PRS_SURNAME")));
          BrindleSet(*clDSSel, "PRS_DESCR", descr.left(160));
          BrindleSet(*clDSSel, "PRS_ADDR_DESCR_PLC", BrindleAddrText(q, "_PLC").left(240));
        }
        q->Close();
      }
      // The annex's checks as "session/check", joined by "; ".
      QStringList checks;
      // Lists the annex's payments of any date except those with result code -1; the report's
      // period does not limit them. An annex paid by a check in the period thus also shows its
      // earlier and later checks.
      BrindleOpen(q, QStringLiteral("SELECT CntrctPay.CRM_SESSION_ID, CntrctPay.CNTRCTPY_CHECK_NMB FROM CONTRACTPAY "
                                      "CntrctPay WHERE (CntrctPay.CNTRCTANNX_ID = %1) AND (CntrctPay.CNTRCTPY_RSLT_CD <> -1) "
                                      "ORDER BY CntrctPay.CRM_SESSION_ID, CntrctPay.CNTRCTPY_CHECK_NMB")
                           .arg(annx));
      for (q->First(); !q->Eof(); q->Next())
        checks << QStringLiteral("%1/%2").arg(VarToStr(q->Field(0)->Value()), VarToStr(q->Field(1)->Value()));
      q->Close();
      // The cut matches the 64 characters of the field, so a long list may end in the middle of a
      // check number.
      BrindleSet(*clDSSel, "C_CHECK_DESCR", checks.join(QStringLiteral("; ")).left(64));
      // The paid share of the annex scales the row's amount.
      const QVariant paid = QryGetValue(
          q,
          QStringLiteral("SELECT SUM(CASE CntrctPay.CHECKTP_ID WHEN 1 THEN SmItm.CNTRCTPYSI_SM WHEN 2 THEN "
                         "-SmItm.CNTRCTPYSI_SM ELSE 0 END) FROM CONTRACTPAY CntrctPay INNER JOIN CONTRACTPAYSMITM SmItm ON "
                         "(SmItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) WHERE (CntrctPay.CNTRCTANNX_ID = %1) AND "
                         "(CntrctPay.CNTRCTPY_RSLT_CD <> -1)")
              .arg(annx),
          0);
      // Takes every item of the annex, including those that the service or doctor filter keeps off
      // the list. With the listed items alone, the share would come out too high.
      const QVariant total = QryGetValue(
          q,
          QStringLiteral("SELECT SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, Itm.CNTRCTITM_QTTY, Pk.PKND_CF)) FROM CONTRACTITM Itm INNER "
                         "JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = Itm.CNTRCTANNX_ID) INNER JOIN CONTRACT C ON (C.CNTRCT_ID "
                         "= A.CNTRCT_ID) LEFT OUTER JOIN PAYKIND Pk ON (Pk.PKND_ID = C.PKND_ID) WHERE Itm.CNTRCTANNX_ID = %1")
              .arg(annx),
          0);
      const double totalSm = VarToFloatDef(total, 0);
      // Guards the division. An annex whose items add up to nothing keeps its amount unscaled and
      // its coefficient empty.
      if (totalSm > 0) {
        // Items of 1000 and 3000 make a total of 4000; a sale of 2500 and a return of 500 leave
        // 2000 paid, so the share is 0.5 and the row of 1000 becomes 500. The amount uses the
        // share at full precision, not the four decimals stored in the row. Payment beyond the
        // total gives a share above 1.
        const double coeff = VarToFloatDef(paid, 0) / totalSm;
        BrindleSet(*clDSSel, "C_COEFF_SM", coeff);
        BrindleSet(*clDSSel, "C_CNTRCTITM_SM_CR",
                   VarToFloatDef(clDSSel->FieldValue(QStringLiteral("C_CNTRCTITM_SM_CR")), 0) * coeff);
      }
      clDSSel->Post();
    }
    clDSSel->First();
    // Set now that all the sort fields have their final values: referral set, then service,
    // surname and contract start.
    clDSSel->SetIndexFieldNames(QStringLiteral("MDPRSSET_DESCR;USL_CDE;PRS_SURNAME;CNTRCT_DT_BEG"));
    frmIndic->StepIt();
    return clDSSel.get();
  } catch (const std::exception& e) {
    // The exception may come from any of the lookups with the shared query still in use, so it is
    // released before the failure is reported.
    q->Unprepare();
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepCntrctUslCrDoctDirPay::GetRepTitle(QString& title) {
  title = QStringLiteral("Список оказанных услуг по договорам для направления (оплата) за период: ") +
          BrindlePeriod(DtBeg, DtEnd);
}

// Names the duration only when its filter is on and the id is 1 or 2; any other combination reads
// as not set.
void TRepCntrctUslCrDoctDirPay::GetRepPrmDescr(QString& descr) {
  const QString duration = IsPrmCntrctDurationChecked && CntrctDurationId == 1   ? QStringLiteral("Долгосрочные")
                           : IsPrmCntrctDurationChecked && CntrctDurationId == 2 ? QStringLiteral("Краткосрочные")
                                                                                  : QStringLiteral("Не задано");
  descr = QStringLiteral("Длительность договора: %1; Пользователь: %2; Услуга: %3")
              .arg(duration, RepFilterDescr(*AppProcObj, 49, IsPrmUserChecked, UserIdSet),
                   RepFilterDescr(*AppProcObj, 46, IsPrmUslChecked, UslIdSet));
}
