// The staff load under contracts; both reports only read.
#include "RepDoctLoadCntrct.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepBase.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCoreApplication>

// Creates the two detail tables and the report links that will read them. The tables have no
// columns yet: CreateDetFields defines them on a run, and RunReport ties the links to them after
// the form is loaded. SetDtMd must supply the data module before RunReport, which dereferences
// DtMd at once.
TRepDoctLoadCntrctBase::TRepDoctLoadCntrctBase()
    : frxDBDSSelDetExe(std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSelDetExe"))),
      frxDBDSSelDetDir(std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSelDetDir"))),
      clDSSelDetExe(std::make_unique<TClientDataSet>(QStringLiteral("clDSSelDetExe"))),
      clDSSelDetDir(std::make_unique<TClientDataSet>(QStringLiteral("clDSSelDetDir"))) {}

// The links go before the tables they are bound to. Left to the implicit order, members would be
// destroyed in reverse of their declaration, tables first, and the links would for a moment point
// at tables that no longer exist.
TRepDoctLoadCntrctBase::~TRepDoctLoadCntrctBase() {
  frxDBDSSelDetExe.reset();
  frxDBDSSelDetDir.reset();
  clDSSelDetExe.reset();
  clDSSelDetDir.reset();
}

// Answers the form's requests for named values during a run. A name that matches none of the three
// leaves value as it came, so the report engine can still resolve it another way. The filter text
// is built on request from the checked flags and id lists that RunReport stored.
void TRepDoctLoadCntrctBase::frxReportGetValue(const QString& varName, QVariant& value) {
  if (varName == u"LPUName") value = gGlbVar ? gGlbVar->LpuName : QString();
  if (varName == u"RepTitle") value = RepTitle;
  if (varName == u"RepPrmDescr") {
    TAppProcObj& app = *DtMd->AppProc;
    value = QStringLiteral("Врач: %1; Услуга: %2; Вид договора: %3")
                .arg(RepFilterDescr(app, 10, IsPrmDoctChecked, DoctIdSet), RepFilterDescr(app, 46, IsPrmUslChecked, UslIdSet),
                     RepFilterDescr(app, 1, IsPrmCntrctTpChecked, CntrctTpIdSet));
  }
}

// Defines the main table afresh for the current kind of report. The contract kind columns exist
// only when WithCntrctTp() is true, so a Fill for the other kind must not write them. USL_SM is
// the amount of the row, while USL_SM_DOCT and USL_SM_DOCT_DIR repeat it for the executing and the
// referring staff set.
void TRepDoctLoadCntrctBase::CreateMainFields() {
  std::vector<TBrindleField> f = {{"USLGRP_CD", ftSmallint, 0}};
  if (WithCntrctTp()) {
    f.push_back({"CNTRCTTP_ID", ftSmallint, 0});
    f.push_back({"CNTRCTTP_NAME", ftString, 40});
  }
  for (const TBrindleField& x : std::vector<TBrindleField>{{"USL_CD_JOIN", ftString, 32},
                                                           {"USL_NAME_JOIN", ftString, 320},
                                                           {"USL_PRICE", ftBCD, 2},
                                                           {"USL_QTTY", ftBCD, 2},
                                                           {"USL_SM", ftBCD, 4},
                                                           {"PODR_CD_JOIN", ftString, 32},
                                                           {"PODR_NAME_JOIN", ftString, 800},
                                                           {"MDPRSSET_ID", ftInteger, 0},
                                                           {"MDPRSSET_DESCR", ftString, 1024},
                                                           {"USL_SM_DOCT", ftBCD, 4},
                                                           {"MDPRSSET_ID_DIR", ftInteger, 0},
                                                           {"MDPRSSET_DESCR_DIR", ftString, 1024},
                                                           {"USL_SM_DOCT_DIR", ftBCD, 4}})
    f.push_back(x);
  BrindleDefine(*DtMd->clDSSel, f, QString());
}

// The two detail tables have the same layout, and the _DIR suffix marks the referring side.
// AddDetail gets these column names as parameters, so a renamed column must be changed in both
// Fill methods as well.
void TRepDoctLoadCntrctBase::CreateDetFields() {
  BrindleDefine(*clDSSelDetExe,
                {{"PODR_CD_JOIN", ftString, 32},
                 {"PODR_NAME_JOIN", ftString, 800},
                 {"MDPRSSET_ID", ftInteger, 0},
                 {"MDPRSSET_DESCR", ftString, 1024},
                 {"USL_SM_DOCT", ftBCD, 4}},
                QString());
  BrindleDefine(*clDSSelDetDir,
                {{"PODR_CD_JOIN", ftString, 32},
                 {"PODR_NAME_JOIN", ftString, 800},
                 {"MDPRSSET_ID_DIR", ftInteger, 0},
                 {"MDPRSSET_DESCR_DIR", ftString, 1024},
                 {"USL_SM_DOCT_DIR", ftBCD, 4}},
                QString());
}

// Returns text in which the parts that apply begin with " AND", so it can only follow an existing
// condition. The query must use the aliases MdPrsSet, MdPrsSetDir and Cntrct, since the staff and
// contract kind parts refer to them.
QString TRepDoctLoadCntrctBase::Filters(const char* uslCol) const {
  QString staff;
  // An id list of "-1" means no choice of staff, so the condition is left out even when the box is
  // checked.
  if (IsPrmDoctChecked && DoctIdSet.trimmed() != u"-1") {
    const QString ids = CsvToIdList(DoctIdSet);
    // A row passes when a chosen person belongs to its executing set or to its referring set.
    // EXISTS is used instead of a join, so a set with two chosen members does not double the row.
    // Both sets of a passing row are still counted: with person 5 chosen as referrer, the
    // executing set of that row gets its amount too.
    staff = QStringLiteral(
                " AND EXISTS (SELECT MdPrsSetItm2.MDPRSSET_ID FROM MEDPERSSETITM MdPrsSetItm2 INNER JOIN DOCTSPEC DoctSpc "
                "ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm2.DOCTSPC_ID) WHERE ((MdPrsSetItm2.MDPRSSET_ID = MdPrsSet.MDPRSSET_ID) "
                "AND (DoctSpc.DOCT_ID IN (%1))) OR ((MdPrsSetItm2.MDPRSSET_ID = MdPrsSetDir.MDPRSSET_ID) AND "
                "(DoctSpc.DOCT_ID IN (%2))))")
                .arg(ids, ids);
  }
  // The second argument is the text "%1" itself, which leaves a slot for the id list. With uslCol
  // "VisUsl.USL_CD" the pattern becomes " AND (VisUsl.USL_CD IN (%1))". Both slots are filled in
  // one arg call, so the inserted "%1" is not replaced by it.
  return RepIdListCond(QStringLiteral(" AND (%1 IN (%2))").arg(QLatin1String(uslCol), QStringLiteral("%1")),
                       IsPrmUslChecked, UslIdSet) +
         staff + RepIdListCond(QStringLiteral(" AND (Cntrct.CNTRCTTP_ID IN (%1))"), IsPrmCntrctTpChecked, CntrctTpIdSet);
}

// Opens the query on the shared IBqryTmp, closing whatever result it held before. The caller reads
// the rows and closes the query, and must finish with one result before asking for the next.
TIBQuery* TRepDoctLoadCntrctBase::OpenCounted(const QString& sql, TfrmIndic& indic) {
  TIBQuery* q = DtMd->IBqryTmp;
  SqlText = sql;
  q->Close();
  q->SetSQL(sql);
  q->Open();
  // Going to the last row fetches the whole result, so RecNo then equals the number of rows. The
  // maximum is kept at 1 or more for an empty result, and the position returns to 0 because a
  // second query reuses the same indicator.
  q->Last();
  indic.SetPosValue(0);
  indic.SetMaxValue(std::max(1, q->RecNo()));
  q->First();
  return q;
}

// Pending events are processed before the cancel flag is read, otherwise a click on the cancel
// button would not have reached the indicator yet. The exception leaves Fill and ends in the
// handler of RunReport, which closes the data and gives false.
void TRepDoctLoadCntrctBase::Step(TfrmIndic& indic) {
  indic.StepIt();
  QCoreApplication::processEvents();
  if (indic.CancelRequested()) throw Exception(CancelText());
}

// Reads the department and staff set from the current row of clDSSel, so Fill must call it after
// posting that row and before moving on. Amounts of 100 and 50 for the same department and set end
// as one detail row of 150.
void TRepDoctLoadCntrctBase::AddDetail(TClientDataSet& det, const char* setId, const char* setDescr,
                                       const char* smField, const QVariant& amount) {
  TClientDataSet& sel = *DtMd->clDSSel;
  const QVariant podr = sel.FieldValue(QStringLiteral("PODR_CD_JOIN"));
  const QVariant set = sel.FieldValue(QLatin1String(setId));
  if (det.Locate(QStringLiteral("PODR_CD_JOIN;") + QLatin1String(setId), QVariantList{podr, set})) {
    det.Edit();
    // A null amount leaves the stored sum alone. Adding it as 0 would turn an empty sum into a
    // printed zero.
    if (!VarIsClear(amount))
      BrindleSet(det, smField,
                 VarToFloatDef(det.FieldValue(QLatin1String(smField)), 0) + amount.toDouble());
  } else {
    // The first row for a department and set also brings the names. Later rows with the same key
    // add their amount and leave the names as they are.
    det.Append();
    BrindleSet(det, "PODR_CD_JOIN", podr);
    BrindleSet(det, "PODR_NAME_JOIN", sel.FieldValue(QStringLiteral("PODR_NAME_JOIN")));
    BrindleSet(det, setId, set);
    BrindleSet(det, setDescr, sel.FieldValue(QLatin1String(setDescr)));
    BrindleSet(det, smField, amount);
  }
  det.Post();
}

// Stores the parameters, fills the tables under a progress indicator, then loads the form, binds
// it and shows it. The parameters must be stored before Fill, because Filters and the queries read
// them from the fields. The form is loaded only after a successful fill, so a failure or cancel
// leaves the report's current form in place.
bool TRepDoctLoadCntrctBase::RunReport(const QString& repFileName, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
                                       bool isPrmUslChecked, const QString& uslIdSet, bool isPrmDoctChecked,
                                       const QString& doctIdSet, bool isPrmCntrctTpChecked,
                                       const QString& cntrctTpIdSet, bool showColumnHeader, bool show) {
  TfrxReport& report = *DtMd->frxReport;
  // The value handler for this run; the module's own one back at the end.
  struct TGuard {
    // The guard takes the old handler before the next statement replaces it and puts it back on
    // every way out, exceptions included. This matters because the new handler captures this
    // object, which may be gone when the shared report is used next. For the payment report the
    // guard also clears the report variables.
    TfrxReport& Report;
    TfrxReport::TGetValue Prev;
    bool ClearVariables;
    ~TGuard() {
      Report.OnGetValue = Prev;
      if (ClearVariables) Report.ClearVariables();
    }
  } guard{report, report.OnGetValue, !WithCntrctTp()};
  report.OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
  // Title() must hold the slots %1 and %2, which receive the first and last day of the period.
  RepTitle = Title().arg(DateToStr(dtBeg), DateToStr(dtEnd));
  LPUId = lpuId;
  DtBeg = dtBeg;
  DtEnd = dtEnd;
  IsPrmUslChecked = isPrmUslChecked;
  UslIdSet = uslIdSet;
  IsPrmDoctChecked = isPrmDoctChecked;
  DoctIdSet = doctIdSet;
  IsPrmCntrctTpChecked = isPrmCntrctTpChecked;
  CntrctTpIdSet = cntrctTpIdSet;
  TClientDataSet& sel = *DtMd->clDSSel;
  {
    // The inner block ends the life of the indicator before the report is loaded and shown, so the
    // progress window does not stay over the preview.
    TfrmIndic indic(TIndicCancel::Polls);
    indic.SetMaxValue(1);
    indic.show();
    try {
      // The inner handler covers just the table definitions: it keeps their message in ErrMsg and
      // raises it again for the outer handler, which also receives the failures and the cancel
      // from Fill.
      try {
        CreateMainFields();
        CreateDetFields();
      } catch (const std::exception& e) {
        ErrMsg = ExceptionMessage(e);
        throw Exception(ErrMsg);
      }
      Fill(indic);
      // The order is set on the filled tables because the rows may come from two queries read one
      // after the other, neither of them sorted. First() follows, since filling leaves the tables
      // on the last row written.
      sel.SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN;USL_CD_JOIN"));
      clDSSelDetExe->SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN;MDPRSSET_DESCR"));
      clDSSelDetDir->SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN;MDPRSSET_DESCR_DIR"));
      sel.First();
      clDSSelDetExe->First();
      clDSSelDetDir->First();
    } catch (const std::exception& e) {
      // A cancel raised in Step leaves the query open halfway through its rows, so whatever is
      // still active is closed before the message is shown. A cancel travels as an exception too
      // and is reported the same way as a failure.
      if (sel.Active()) sel.Close();
      if (DtMd->IBqryTmp->Active()) DtMd->IBqryTmp->Close();
      if (DtMd->IBqryTmpDet->Active()) DtMd->IBqryTmpDet->Close();
      AppHandleException(nullptr, e);
      return false;
    }
  }
  // The form must be loaded before the links are attached and the bands are looked up, since both
  // belong to the loaded form. Its own list of data sets is emptied first, so that it holds just
  // the links added below.
  report.LoadFromFile(repFileName);
  report.ClearDataSets();
  DtMd->frxDBDSSel->SetDataSet(&sel);
  DtMd->frxDBDSSelDet->SetDataSet(clDSSelDetExe.get());
  frxDBDSSelDetExe->SetDataSet(clDSSelDetExe.get());
  frxDBDSSelDetDir->SetDataSet(clDSSelDetDir.get());
  report.AddDataSet(DtMd->frxDBDSSel.get());
  report.AddDataSet(frxDBDSSelDetExe.get());
  report.AddDataSet(frxDBDSSelDetDir.get());
  const struct {
    const char* Page;
    const char* Band;
    TfrxDBDataset* Link;
  } bands[] = {{"Page1", "MasterData", DtMd->frxDBDSSel.get()},
               {"Page2", "MasterDataDetExe", frxDBDSSelDetExe.get()},
               {"Page3", "MasterDataDetDir", frxDBDSSelDetDir.get()}};
  // Ties each band to its table by the user name of the link. A page or band absent from the form
  // is passed over, so a form with fewer pages still runs.
  for (const auto& b : bands) {
    TfrxReportPage* page = report.FindPage(QLatin1String(b.Page));
    TfrxBand* band = page ? page->FindBand(QLatin1String(b.Band)) : nullptr;
    if (band) band->DataSetName = b.Link->UserName();
  }
  // A value already present in the report wins over the showColumnHeader parameter.
  if (!report.HasVariable(QStringLiteral("ShowColumnHeader")))
    report.SetVariable(QStringLiteral("ShowColumnHeader"), showColumnHeader);
  // With show false the report is prepared but not displayed, and the result is true. The tables
  // stay open until ShowReport returns, because the links read their rows from them.
  const bool shown = !show || report.ShowReport(true);
  sel.Close();
  clDSSelDetExe->Close();
  clDSSelDetDir->Close();
  return shown;
}

// ------------------------------------------------------ by realisation

QString TRepDoctLoadCntrct::Title() const {
  return QStringLiteral("Загрузка врача по договорам (выбор по реализации) за период: %1 - %2");
}
QString TRepDoctLoadCntrct::CancelText() const { return QStringLiteral("Принудительная отмена процесса."); }

// Both queries give the same columns under the same names, so one loop can read them. Visits are
// taken by the visit date and courses by the date of their end, so a course that began before the
// period counts in full when it ends inside it.
void TRepDoctLoadCntrct::Fill(TfrmIndic& indic) {
  TClientDataSet& sel = *DtMd->clDSSel;
  // These eleven columns are exactly the ones that GROUP BY names by position below. A column
  // added here needs its number there. The price is among them, so one service sold at two prices
  // gives two rows.
  const QString cols = QStringLiteral(
      "SELECT U.USLGRP_CD, Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, U.USL_CD_JOIN, U.USL_NAME_JOIN, MdPrsSet.MDPRSSET_ID, "
      "MdPrsSet.MDPRSSET_DESCR, MdPrsSetDir.MDPRSSET_ID AS MDPRSSET_ID_DIR, MdPrsSetDir.MDPRSSET_DESCR AS "
      "MDPRSSET_DESCR_DIR, CntrctItm.CNTRCTITM_PRICE AS USL_PRICE, Cntrct.CNTRCTTP_ID, ");
  // The slots take the expressions for the department, the executing set and the referring set.
  // These are outer joins, so a service with no department or staff set still reaches the report.
  const QString contract = QStringLiteral(
      " INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) INNER JOIN CONTRACT "
      "Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) LEFT OUTER JOIN PODR Pdr ON (Pdr.PODR_ID = %1) LEFT OUTER "
      "JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = %2) LEFT OUTER JOIN MEDPERSSET MdPrsSetDir ON "
      "(MdPrsSetDir.MDPRSSET_ID = %3)");
  const QString group = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
  const QString queries[] = {
      // Visit services rendered against a contract item.
      cols +
          QStringLiteral("SUM(VisUsl.VISUSL_QTY) AS USL_QTTY, SUM(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, VisUsl.VISUSL_QTY, 1)) AS "
                         "USL_SM FROM VISITMED VisMed INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) "
                         "INNER JOIN CONTRACTITM CntrctItm ON ((CntrctItm.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) AND "
                         "(CntrctItm.USL_ID = VisUsl.USL_CD)) INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD)") +
          contract.arg(QStringLiteral("VisMed.PODR_ID"), QStringLiteral("VisMed.MDPRSSET_ID"),
                       QStringLiteral("VisUsl.MDPRSSET_ID_DIR")) +
          QStringLiteral(" WHERE (VisMed.LPU_ID = %1) AND ").arg(LPUId) +
          RepPeriodCond(QStringLiteral("VisMed.VIS_DT"), DtBeg, DtEnd) + Filters("VisUsl.USL_CD") + group,
      // Course operations rendered against a contract item, by the course's department.
      cols +
          QStringLiteral("SUM(PrsCsOp.PRSCSOP_CNT) AS USL_QTTY, SUM(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, PrsCsOp.PRSCSOP_CNT, 1)) AS "
                         "USL_SM FROM PERSCURS PrsCs INNER JOIN PERSCURSOPER PrsCsOp ON (PrsCsOp.PRSCS_ID = "
                         "PrsCs.PRSCS_CD) INNER JOIN CONTRACTITM CntrctItm ON ((CntrctItm.CNTRCTANNX_ID = "
                         "PrsCsOp.CNTRCTANNX_ID) AND (CntrctItm.USL_ID = PrsCsOp.USL_ID)) INNER JOIN USL U ON (U.USL_CD = "
                         "PrsCsOp.USL_ID)") +
          contract.arg(QStringLiteral("PrsCs.PODR_ID"), QStringLiteral("PrsCsOp.MDPRSSET_ID"),
                       QStringLiteral("PrsCsOp.MDPRSSET_ID_DIR")) +
          QStringLiteral(" WHERE (PrsCs.LPU_ID = %1) AND ").arg(LPUId) +
          RepPeriodCond(QStringLiteral("PrsCs.PRSCS_DT_END"), DtBeg, DtEnd) + Filters("PrsCsOp.USL_ID") + group};
  for (const QString& sql : queries) {
    TIBQuery* q = OpenCounted(sql, indic);
    for (; !q->Eof(); q->Next()) {
      // Rows are appended without merging. A visit row of 300 and a course row of 200 for the same
      // department and staff set stay two rows here, but become one detail row of 500.
      sel.Append();
      BrindleCopy(sel, q,
                  {"USLGRP_CD", "CNTRCTTP_ID", "PODR_CD_JOIN", "PODR_NAME_JOIN", "USL_CD_JOIN", "USL_NAME_JOIN",
                   "USL_PRICE", "USL_QTTY", "USL_SM", "MDPRSSET_ID", "MDPRSSET_DESCR", "MDPRSSET_ID_DIR",
                   "MDPRSSET_DESCR_DIR"});
      QString tpName;
      if (gDtMdLookup) gDtMdLookup->GetCntrctTpName(q->FieldValue(QStringLiteral("CNTRCTTP_ID")), tpName);
      BrindleSet(sel, "CNTRCTTP_NAME", tpName.left(40));
      const QVariant sm = q->FieldValue(QStringLiteral("USL_SM"));
      // The amount is credited to a side only when that side has a staff set. A row of 500 with an
      // executing set and no referring set gets USL_SM 500 and USL_SM_DOCT 500, and
      // USL_SM_DOCT_DIR stays empty.
      const bool exe = !q->FieldByName(QStringLiteral("MDPRSSET_ID"))->IsNull();
      const bool dir = !q->FieldByName(QStringLiteral("MDPRSSET_ID_DIR"))->IsNull();
      if (exe) BrindleSet(sel, "USL_SM_DOCT", sm);
      if (dir) BrindleSet(sel, "USL_SM_DOCT_DIR", sm);
      sel.Post();
      // The main row is already posted and still current, as AddDetail requires. A side without a
      // staff set passes a null amount, so its detail row carries the department but adds nothing.
      AddDetail(*clDSSelDetExe, "MDPRSSET_ID", "MDPRSSET_DESCR", "USL_SM_DOCT", exe ? sm : QVariant());
      AddDetail(*clDSSelDetDir, "MDPRSSET_ID_DIR", "MDPRSSET_DESCR_DIR", "USL_SM_DOCT_DIR", dir ? sm : QVariant());
      Step(indic);
    }
    q->Close();
  }
}

// ---------------------------------------------------------- by payment

QString TRepDoctLoadCntrctPay::Title() const {
  return QStringLiteral("Загрузка врача по договорам (выбор по оплате) за период: %1 - %2");
}
QString TRepDoctLoadCntrctPay::CancelText() const { return QStringLiteral("Принудительная отмена процесса"); }

// Takes the items of annexes that have a payment in the period and keeps those whose annex has a
// positive paid balance. Items count at their full amount, not at the paid share: an item of 1000
// in an annex with 400 paid adds 1000.
void TRepDoctLoadCntrctPay::Fill(TfrmIndic& indic) {
  TClientDataSet& sel = *DtMd->clDSSel;
  // The join to the payments repeats an item for each payment in the period, and DISTINCT folds
  // these copies because no payment column is selected. The annex id keeps equal items of
  // different annexes apart. The department is that of the set member with DOCTSPC_MAIN = 1.
  // Filters is added after the arg calls, so its text is not searched for slots.
  TIBQuery* q = OpenCounted(
      QStringLiteral(
          "SELECT DISTINCT U.USLGRP_CD, Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
          "MdPrsSet.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, MdPrsSetDir.MDPRSSET_ID AS MDPRSSET_ID_DIR, "
          "MdPrsSetDir.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR, CntrctItm.CNTRCTANNX_ID, CntrctItm.USL_ID, "
          "CntrctItm.CNTRCTITM_PRICE AS USL_PRICE, CntrctItm.CNTRCTITM_QTTY AS USL_QTTY, CAST(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, 1) AS NUMERIC(18, 4)) AS USL_SM FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx "
          "ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) INNER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = "
          "CntrctAnnx.CNTRCTANNX_ID) INNER JOIN USL U ON (U.USL_CD = CntrctItm.USL_ID) INNER JOIN CONTRACTPAY CntrctPay "
          "ON (CntrctPay.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) LEFT OUTER JOIN MEDPERSSET MdPrsSet ON "
          "(MdPrsSet.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) LEFT OUTER JOIN MEDPERSSET MdPrsSetDir ON "
          "(MdPrsSetDir.MDPRSSET_ID = CntrctItm.MDPRSSET_ID_DIR) LEFT OUTER JOIN MEDPERSSETITM MainItm ON "
          "((MainItm.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) AND (MainItm.DOCTSPC_MAIN = 1)) LEFT OUTER JOIN PODR Pdr ON "
          "(Pdr.PODR_ID = MainItm.PODR_ID) WHERE (Cntrct.LPU_ID = %1) AND (CntrctPay.CNTRCTPY_DT BETWEEN %2 AND %3)")
              .arg(LPUId)
              .arg(RepDateLiteral(DtBeg), RepDateLiteral(DtEnd)) +
          Filters("CntrctItm.USL_ID"),
      indic);
  // A second query object is needed, since IBqryTmp stays open on the items during the whole loop.
  TIBQuery* paid = DtMd->IBqryTmpDet;
  paid->Close();
  // Type 1 adds and type 2 subtracts: 1000 of type 1 and 300 of type 2 give 700. There is no date
  // condition, so payments outside the period count in the balance as well.
  paid->SetSQL(QStringLiteral(
      "SELECT CAST(SUM(CASE CntrctPay.CHECKTP_ID WHEN 1 THEN SmItm.CNTRCTPYSI_SM WHEN 2 THEN -SmItm.CNTRCTPYSI_SM ELSE 0 "
      "END) AS NUMERIC(18, 2)) AS C_SM_PAY FROM CONTRACTPAY CntrctPay INNER JOIN CONTRACTPAYSMITM SmItm ON "
      "(SmItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) WHERE (CntrctPay.CNTRCTANNX_ID = :CNTRCTANNX_ID) AND "
      "(CntrctPay.CNTRCTPY_RSLT_CD IN (-1000, 0))"));
  for (; !q->Eof(); q->Next()) {
    paid->Close();
    paid->ParamByName(QStringLiteral("CNTRCTANNX_ID")).SetAsVariant(q->FieldValue(QStringLiteral("CNTRCTANNX_ID")));
    paid->Open();
    // The sum is null when the annex has no matching payment lines, and is then taken as 0.
    const double paidSm = VarToFloatDef(paid->FieldValue(QStringLiteral("C_SM_PAY")), 0);
    paid->Close();
    // An annex whose payments were returned in full, such as 1000 less 1000, has a balance of 0
    // and its items are left out.
    if (paidSm > 0) {
      const QVariant sm = q->FieldValue(QStringLiteral("USL_SM"));
      // The price is not part of the key, so equal services of several annexes share one row that
      // keeps the first price. Items of 2 at 100 and 1 at 120 give a quantity of 3 and an amount
      // of 320.
      const QVariantList key = {q->FieldValue(QStringLiteral("PODR_CD_JOIN")), q->FieldValue(QStringLiteral("USL_CD_JOIN")),
                                q->FieldValue(QStringLiteral("MDPRSSET_ID")),
                                q->FieldValue(QStringLiteral("MDPRSSET_ID_DIR"))};
      if (sel.Locate(QStringLiteral("PODR_CD_JOIN;USL_CD_JOIN;MDPRSSET_ID;MDPRSSET_ID_DIR"), key)) {
        sel.Edit();
        const auto add = [&](const char* f, const QVariant& v) {
          BrindleSet(sel, f, VarToFloatDef(sel.FieldValue(QLatin1String(f)), 0) + VarToFloatDef(v, 0));
        };
        add("USL_QTTY", q->FieldValue(QStringLiteral("USL_QTTY")));
        add("USL_SM", sm);
        add("USL_SM_DOCT", sm);
        add("USL_SM_DOCT_DIR", sm);
      } else {
        sel.Append();
        BrindleCopy(sel, q,
                    {"USLGRP_CD", "PODR_CD_JOIN", "PODR_NAME_JOIN", "USL_CD_JOIN", "USL_NAME_JOIN", "USL_PRICE",
                     "USL_QTTY", "USL_SM", "MDPRSSET_ID", "MDPRSSET_DESCR", "MDPRSSET_ID_DIR", "MDPRSSET_DESCR_DIR"});
        // The same amount goes to the executing and the referring column. These are two views of
        // one sum and must not be added together.
        BrindleSet(sel, "USL_SM_DOCT", sm);
        BrindleSet(sel, "USL_SM_DOCT_DIR", sm);
      }
      sel.Post();
      AddDetail(*clDSSelDetExe, "MDPRSSET_ID", "MDPRSSET_DESCR", "USL_SM_DOCT", sm);
      AddDetail(*clDSSelDetDir, "MDPRSSET_ID_DIR", "MDPRSSET_DESCR_DIR", "USL_SM_DOCT_DIR", sm);
    }
    // Items left out also advance the progress, because its maximum is the count of all rows of
    // the query.
    Step(indic);
  }
  q->Close();
}
