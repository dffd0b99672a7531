// Contract printing: the document choice of one contract, the contract, its
// annexes and acts, the consent and the referral, each from its template
// with the report row "frxDBDSSel" and the items "frxDBDSSelItm"; the
// balance print with the realisations and payments; the report's variables.
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "BrindleProc.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "RepDataLink.h"
#include "RepPrm.h"
#include "RepPrmCntrctDocPrint.h"
#include "RepReport.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>

// The report of the prints with its links and the report row.
struct TCntrctPrnState {
  // One report object serves all the prints. In a composite run it gathers the prepared pages of
  // several documents, so it has to outlive the single print calls.
  TfrxReport Report;
  TfrxDBDataset Sel{QStringLiteral("frxDBDSSel")};
  TfrxDBDataset SelItm{QStringLiteral("frxDBDSSelItm")};
  TfrxDBDataset Cr{QStringLiteral("frxDBDSContractCr")};
  TfrxDBDataset CrAdd{QStringLiteral("frxDBDSContractCrAdd")};
  TfrxDBDataset Pay{QStringLiteral("frxDBDSContractPay")};
  // In-memory copy of the report row, replaced by each print and closed at its end. Sel holds a
  // plain pointer to it, so Sel must be detached before the row goes away.
  std::unique_ptr<TClientDataSet> Row;
  // PrintCntrctAnnx works out this sum and the two doctor texts before it runs the report;
  // frxReportGetValue then hands them out without a query of its own.
  double AnnxSm = 0;
  QString DoctDescr, DoctShort;
};

namespace {
// The institution whose contracts name their kind of service in
// "CntrctUslDescr"; empty: no institution does (the blanks are printed).
const char* const cCntrctPrnUslDescrLpuCd = "";

// The patient's address fields under a suffix (_PLC, _REG), as the address text needs them.
QString CntrctPrnAddrCols(const char* alias, const char* suffix) {
  // The suffix ends each column name, so alias "P" with "_PLC" gives "P.ADDR_ID_PLC,
  // P.PRS_ADDR_PLC, ...". GetPrsAddrText is later given the same suffix to find these fields in
  // the row.
  QStringList cols;
  for (const char* c : {"ADDR_ID", "PRS_ADDR", "STRT_ID", "PRS_HS_NMB", "PRS_HS_LIT", "PRS_CRPS_NMB", "PRS_CRPS_LIT",
                        "PRS_STRN_NMB", "PRS_STRN_LIT", "PRS_KV"})
    cols << QStringLiteral("%1.%2%3").arg(QLatin1String(alias), QLatin1String(c), QLatin1String(suffix));
  return cols.join(QStringLiteral(", "));
}

// Gives a typed null column, so the copied row has a field of that size to be filled in code. For
// example, "C_FAMREL_NAME" and 16 give "CAST(NULL AS VARCHAR(16)) AS C_FAMREL_NAME".
QString CntrctPrnText(const char* name, int size) {
  return QStringLiteral("CAST(NULL AS VARCHAR(%1)) AS %2").arg(size).arg(QLatin1String(name));
}

// "%s руб. (%s %s %s %s)" and its words part of an amount.
void CntrctPrnSmWords(double sum, QString& full, QString& words) {
  // The small addition keeps a sum that floating point left a hair under a whole ruble from losing
  // that ruble: 99.9999999999 gives 100 rubles and 0 kopecks, not 99 and 100.
  const double rub = std::floor(sum + 1e-9);
  const int kop = int(std::lround((sum - rub) * 100));
  // The letter passes the grammatical gender, masculine for rubles and feminine for kopecks,
  // because Russian words for one and two differ by gender.
  const QString rubWords = NumToWords(QChar(u'м'), rub);
  // Kopecks are printed as two digits, so 15.05 gives "05". Their spelled-out form below serves
  // only to choose the right ending of the word for kopeck.
  const QString kopText = QStringLiteral("%1").arg(kop, 2, 10, QLatin1Char('0'));
  const QString kopWords = NumToWords(QChar(u'ж'), kop);
  words = QStringLiteral("%1 %2 %3 %4").arg(rubWords, RubleWord(rubWords), kopText, KopeckWord(kopWords));
  full = QStringLiteral("%1 руб. (%2)").arg(QString::number(sum, 'f', 2), words);
}

void CntrctPrnCut(TField* f, const QString& text) { SetCut(f, text); }
}  // namespace

// Creates the state on first use, so an object that prints nothing builds no report. The handler
// captures this object, hence the state must not outlive it.
TCntrctPrnState& TDtMdCntrct::Prn() {
  if (!FPrn) {
    FPrn = new TCntrctPrnState;
    FPrn->Report.OnGetValue = [this](const QString& name, QVariant& value) {
      // An exception from a report variable is shown here and does not pass into the report
      // engine, so one failed lookup need not end the whole print.
      try {
        frxReportGetValue(name, value);
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    };
  }
  return *FPrn;
}

// Resetting the pointer lets a second call do nothing and lets Prn() build a new state later.
// Prepared pages, and any pointer taken from frxReport(), are gone after this.
void TDtMdCntrct::FreePrints() {
  delete FPrn;
  FPrn = nullptr;
}

// Asking for the report creates the state when there is none. The report stays owned by the state,
// so callers must not delete it.
TfrxReport* TDtMdCntrct::frxReport() { return &Prn().Report; }

// ---------------------------------------------------------------- lists and suffixes

void TDtMdCntrct::FillCntrctPrnFrmLst(int lpuId, TStringList& list) {
  try {
    // This is the shared second read query. The helpers here close it and replace its SQL, so no
    // result may be kept open in it across a call to another helper.
    TIBQuery* q = FQry->IBqryRead2();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT CNTRCTPRNFRM_ID, CNTRCTPRNFRM_NAME FROM CONTRACTPRINTFORM WHERE LPU_ID = :LPU_ID "
                             "ORDER BY CNTRCTPRNFRM_ID"));
    q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    for (q->Open(); !q->Eof(); q->Next()) {
      // The items are allocated here and not deleted here; the caller's list has to take them
      // over. After a failure the list keeps the forms read so far.
      auto* item = new TChLstBxItm;
      item->Id = q->Field(0)->AsInteger();
      list.AddObject(q->Field(1)->AsString(), item);
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Builds the part of the template's name that depends on the contract: term, representative,
// employer and chosen form. Failures come back as text in error with no message shown, so the
// caller decides how to report them.
bool TDtMdCntrct::GetCntrctPrnSuffix(int cntrctId, int prnFrmId, QString& error, QString& suffix) {
  error.clear();
  suffix.clear();
  try {
    TIBQuery* q = FQry->IBqryRead2();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT CNTRCT_DT_BEG, CNTRCT_DT_END, PRS_ID_PAR, JOB_ID FROM CONTRACT WHERE CNTRCT_ID = :ID"));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
    q->Open();
    if (q->IsEmpty()) throw Exception(QStringLiteral("Договор с кодом %1 не найден!").arg(cntrctId));
    // The first digit is 1 when the begin and end dates differ and 0 for a contract of a single
    // day.
    const bool longTerm = Fld(q, "CNTRCT_DT_BEG")->Value() != Fld(q, "CNTRCT_DT_END")->Value();
    // A contract over several days, with a representative, no employer and form 3 gives
    // "_1_1_0_3". With form -1 the last part falls away and the suffix is "_1_1_0".
    suffix = QStringLiteral("_%1_%2_%3%4")
                 .arg(longTerm ? 1 : 0)
                 .arg(Fld(q, "PRS_ID_PAR")->IsNull() ? 0 : 1)
                 .arg(Fld(q, "JOB_ID")->IsNull() ? 0 : 1)
                 .arg(prnFrmId == -1 ? QString() : QStringLiteral("_%1").arg(prnFrmId));
    q->Close();
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}

// The annex templates vary only by representative and form, so the suffix is shorter than the
// contract's: "_1_3" with a representative and form 3, "_0" with neither.
bool TDtMdCntrct::GetCntrctAnnxPrnSuffix(int cntrctId, int prnFrmId, QString& error, QString& suffix) {
  error.clear();
  suffix.clear();
  try {
    TIBQuery* q = FQry->IBqryRead2();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT PRS_ID_PAR FROM CONTRACT WHERE CNTRCT_ID = :ID"));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
    q->Open();
    if (q->IsEmpty()) throw Exception(QStringLiteral("Договор с кодом %1 не найден!").arg(cntrctId));
    suffix = QStringLiteral("_%1%2")
                 .arg(Fld(q, "PRS_ID_PAR")->IsNull() ? 0 : 1)
                 .arg(prnFrmId == -1 ? QString() : QStringLiteral("_%1").arg(prnFrmId));
    q->Close();
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- the document choice

bool TDtMdCntrct::PrintCntrctDocs(int cntrctId) {
  // The refusal comes before any member is changed. The result tells whether the user confirmed
  // the dialog, not whether a document was printed; failures of single documents are reported
  // where they happen.
  if (ReportBuildRefused()) return false;
  FCntrctId = cntrctId;
  // Both lists are declared outside the try block and before the dialog, which receives their
  // addresses and must not outlive them.
  TStringList docs(true), forms(true);
  bool confirmed = false;
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT PRS_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_ID_PAR FROM CONTRACT WHERE CNTRCT_ID = :ID"));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
    q->Open();
    if (q->IsEmpty()) throw Exception(QStringLiteral("Договор с кодом %1 не найден!").arg(cntrctId));
    // These two flags decide what is offered: annexes, acts, consent and referral need a patient,
    // and acts also need a contract that has no parent contract.
    const bool prs = !Fld(q, "PRS_ID")->IsNull();
    const bool top = Fld(q, "CNTRCT_ID_PAR")->IsNull();
    const QString dtBeg = Fld(q, "CNTRCT_DT_BEG")->IsNull() ? QString() : DateToStr(Fld(q, "CNTRCT_DT_BEG")->AsDate());
    const QString nmbReg = Txt(q, "CNTRCT_NMB_REG");
    q->Close();
    // Builds one entry of the choice list. Id is a running number from 1, so it has to be taken
    // from the count before the entry is added. SecondId carries the annex for kinds 2 and 3 and
    // is -1 for the others.
    const auto add = [&docs](const QString& text, int kind, int annxId) {
      auto* item = new TRepCntrct;
      item->Kind = kind;
      item->FirstId = -1;
      item->SecondId = annxId;
      item->Id = docs.Count() + 1;
      docs.AddObject(text, item);
    };
    // The kind numbers 1 to 5 given here and below are what the switch after the dialog goes by;
    // both places have to change together.
    add(QStringLiteral("Договор №%1 от %2").arg(nmbReg, dtBeg), 1, -1);
    const bool annx = prs && gGlbVar && gGlbVar->IsCntrctAnnxPrint;
    const bool act = prs && top && gGlbVar && gGlbVar->IsCntrctActPrint;
    if (annx || act) {
      // The annex items are outer-joined, so an annex that has no items yet is still offered.
      // Grouping gives one row for each annex, with its sum for the text shown to the user.
      q->SetSQL(QStringLiteral(
          "SELECT A.CNTRCTANNX_ID, A.CNTRCTANNX_NMB, A.CNTRCTANNX_DT, CAST(SUM(ITEM_CHARGE(I.CNTRCTITM_PRICE, I.CNTRCTITM_QTTY, "
          "K.PKND_CF)) AS NUMERIC(18, 2)) AS C_CNTRCTANNX_SM FROM CONTRACTANNX A INNER JOIN CONTRACT C ON (C.CNTRCT_ID = "
          "A.CNTRCT_ID) LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) LEFT OUTER JOIN CONTRACTITM I ON "
          "(I.CNTRCTANNX_ID = A.CNTRCTANNX_ID) WHERE A.CNTRCT_ID = :ID GROUP BY A.CNTRCTANNX_ID, A.CNTRCTANNX_NMB, "
          "A.CNTRCTANNX_DT ORDER BY A.CNTRCTANNX_NMB"));
      q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
      for (q->Open(); !q->Eof(); q->Next()) {
        const QString nmb = Txt(q, "CNTRCTANNX_NMB");
        const QString dt = Fld(q, "CNTRCTANNX_DT")->IsNull() ? QString() : DateToStr(Fld(q, "CNTRCTANNX_DT")->AsDate());
        const QString sm = QString::number(Fld(q, "C_CNTRCTANNX_SM")->AsFloat(), 'f', 2);
        const int annxId = q->Field(0)->AsInteger();
        // With both settings on, each annex adds two entries in a row, the annex itself and then
        // its act, both with the same annex id.
        if (annx) add(QStringLiteral("Приложение №%1 от %2 на сумму: %3 руб.").arg(nmb, dt, sm), 2, annxId);
        if (act) add(QStringLiteral("Акт к приложению №%1 от %2 на сумму: %3 руб.").arg(nmb, dt, sm), 3, annxId);
      }
      q->Close();
    }
    if (prs && gGlbVar && gGlbVar->IsPrsIdsPayPrint)
      add(QStringLiteral("Согласие на предоставление платных медицинских услуг"), 4, -1);
    if (prs) add(QStringLiteral("Направление на исследование"), 5, -1);
    // Replaces the -1 that the lambda left in FirstId, so every entry carries the contract id
    // before the dialog sees the list.
    for (int i = 0; i < docs.Count(); ++i) static_cast<TRepCntrct*>(docs.Objects(i))->FirstId = cntrctId;

    FillCntrctPrnFrmLst(gGlbVar ? gGlbVar->LpuId : -1, forms);
    std::unique_ptr<TfrmRepPrmCntrctDocPrint> dlg(TFormBase::CreateObj<TfrmRepPrmCntrctDocPrint>(nullptr, FDtMdObj));
    dlg->SetHelpContext(0);
    dlg->SetShowCloseAfterExecute(false);
    dlg->SetDocList(&docs);
    dlg->SetCheckedIds(QStringLiteral("-1"));
    dlg->SetHead(QStringLiteral("Список документов для печати"));
    dlg->SetIdsForced(true);
    dlg->SetCompositeReport(gReportPrm.IsCompositeReport);
    dlg->SetPrnFrmList(&forms);
    if (dlg->exec() == QDialog::Accepted) {
      confirmed = true;
      const bool composite = dlg->CompositeReport();
      // The choice is kept in the global report parameters, so the next dialog starts with the
      // same setting.
      gReportPrm.IsCompositeReport = composite;
      const int prnFrmId = dlg->PrnFrmId();
      // Stays true until a document has succeeded. If the contract fails and the annex is the
      // first to be prepared, the annex starts the composite report instead of being appended to
      // older pages.
      bool first = true;
      for (TRepCntrct* doc : dlg->CheckedDocs()) {
        bool done = false;
        switch (doc->Kind) {
          case 1: done = PrintCntrct(cntrctId, composite, true, prnFrmId, first); break;
          // Annex and act share one method and differ only in the base name of the template.
          case 2: done = PrintCntrctAnnx(QStringLiteral("ContractAnnx.fr3"), doc->SecondId, true, prnFrmId, first, composite); break;
          case 3: done = PrintCntrctAnnx(QStringLiteral("ContractAct.fr3"), doc->SecondId, true, prnFrmId, first, composite); break;
          case 4: done = PrintPrsIdsPay(composite, first); break;
          case 5: {
            QString ids, err;
            if (FAppProcObj->GetMdExmDirUslIdSet(VarNull(), cntrctId, ids, err)) {
              // This break leaves the switch with done still false, so no report is run and the
              // composite sequence is not affected.
              if (!SetWholeOrTell(gReportPrm.UslIdSet, ids, QStringLiteral("Услуги"))) break;
              // The referral takes its input from the global report parameters, so the services,
              // the cleared PrsSlId and the contract must be in place before the report is
              // started.
              gReportPrm.PrsSlId.Set(VarNull());
              gReportPrm.CntrctId.Set(cntrctId);
              BrindleRunReport(FDtMdObj->Database(), 40, 0, QString());
            } else {
              ShowErrorMsg(err);
            }
            break;
          }
          default: break;
        }
        // The user report of the referral opens its own preview.
        if (done) first = false;
      }
      // Composite documents were only prepared until now and are shown here together. When none
      // succeeded, first is still true and no preview opens.
      if (composite && !first) Prn().Report.ShowPreparedReport();
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Runs after a cancel or an error too. The prints give the item query their own SQL and take
  // away its data source, so the contract's detail lists have to be reopened.
  OpenCntrctDetail();
  return confirmed;
}

// ---------------------------------------------------------------- running a report

namespace {
// Prepares (composite: appended after the first document) or shows the report.
void CntrctPrnRun(TfrxReport& report, bool composite, bool show, bool first) {
  // Composite mode wins over show. PrepareReport with true drops the pages prepared before and
  // with false adds to them, which is how several documents end up in one preview.
  if (composite) report.PrepareReport(first);
  else if (show) report.ShowReport();
  else report.PrepareReport();
}
}  // namespace

// ---------------------------------------------------------------- the contract

bool TDtMdCntrct::PrintCntrct(int cntrctId, bool composite, bool show, int prnFrmId, bool first) {
  // Copies the contract into the in-memory row, fills the computed C_ fields there, opens the
  // items, picks the template and runs the report. Errors are shown here and give false, so
  // PrintCntrctDocs can go on with the next document.
  TCntrctPrnState& p = Prn();
  // Set before the report runs, because frxReportGetValue uses this member for its lookups by
  // contract.
  FCntrctId = cntrctId;
  // Declared outside the try block, so its destructor does the cleanup on success and after a
  // handled exception alike. The links let go of the row before it is closed; the item query is
  // left open for the caller to reset.
  struct TRowClose {
    TCntrctPrnState& P;
    ~TRowClose() {
      P.Report.ClearDataSets();
      P.Sel.SetDataSet(nullptr);
      P.SelItm.SetDataSet(nullptr);
      if (P.Row) P.Row->Close();
    }
  } rowClose{p};
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // The outer joins keep the contract's row when it has no patient, employer or insurer. The
    // columns cast from null hold no data yet and are filled in code below. The first arg call
    // fills %1 to %9 and the second %10 to %18, so a new column must fit both the numbering and
    // the order of the arguments.
    q->SetSQL(QStringLiteral(
                  "SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_NMB_REG, "
                  "Cntrct.CNTRCT_DT_END, Cntrct.DOCTSPC_ID, Cntrct.PRS_ID, Cntrct.PRS_ID_PAR, Cntrct.JOB_ID, "
                  "Cntrct.INSC_ID, Cntrct.LPU_ID, Cntrct.PODR_ID, Cntrct.PKND_ID, Cntrct.USLPRICETP_ID, Cntrct.TPP_ID, "
                  "Cntrct.CNTRCT_SM, Cntrct.PRGUSL_ID, Cntrct.CNTRCT_ENABLED, Cntrct.CNTRCT_ID_PAR, Cntrct.CNTRCTTP_ID, "
                  "Cntrct.CNTRCT_NOTE, Cntrct.CNTRCT_PASP_EXISTS, Cntrct.CNTRCT_IS_MED, Cntrct.USER_NAME, "
                  "Mn.CNTRCT_NMB_REG AS CNTRCT_NMB_MN, Mn.CNTRCT_DT_BEG AS CNTRCT_DT_BEG_MN, Mn.PRS_ID_PAR AS PRS_ID_PAR_MN, "
                  "Doct.DOCTSPC_DESCR, PKnd.PKND_CF, PKnd.PKND_CF_PREPAY, PKnd.PKND_NAME, Hist.PRS_SURNAME, "
                  "Hist.PRS_NAME, Hist.PRS_PATRONYMIC, Hist.PRS_SEX, Prs.PRS_DT_BITH, %1, %2, Prs.PRS_PHONE_HOME, "
                  "Prs.PRS_PHONE_WORK, Prs.PRS_E_MAIL, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, Prs.PRS_PASP_DT, "
                  "Prs.PRS_PASP_DESCR, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, Podr.PODR_ADDR, Job.JOB_CD, Job.JOB_NAME, "
                  "Job.JOB_CNTRCT_TITLE, Job.JOB_CHIEF_TITLE, Job.JOB_CHIEF_DESCR, Job.JOB_ADDR, Job.JOB_BANK, Lpu.LPU_CD, "
                  "Lpu.LPU_NAME, Lpu.RGN_CD AS RGN_CD_LPU, RgnLpu.RGN_NAME AS RGN_NAME_LPU, RgnLpu.RGN_SOCR AS "
                  "RGN_SOCR_LPU, Ins.INSC_CDE, Ins.INSC_NAME, Ins.RGN_CD, Rgn.RGN_NAME, Rgn.RGN_SOCR, Tpp.TPP_NAME, "
                  "Prg.PRGUSL_CD, Usr.USER_DESCR, CALCVISAGE(Prs.PRS_DT_BITH, Cntrct.CNTRCT_DT_BEG) AS C_PRS_AGE, "
                  "%3, %4, %5, %6, %7, %8, CAST(NULL AS DATE) AS C_PRS_PAR_PASP_DT, %9, %10, %11, %12, %13, %14, %15, "
                  "%16, %17, %18, CAST(NULL AS NUMERIC(18, 2)) AS C_PKND_CF_PREPAY "
                  "FROM CONTRACT Cntrct LEFT OUTER JOIN CONTRACT Mn ON (Mn.CNTRCT_ID = Cntrct.CNTRCT_ID_PAR) "
                  "LEFT OUTER JOIN GET_DOCTSPC_DESCR(Cntrct.DOCTSPC_ID) Doct ON (Doct.DOCTSPC_ID_OUT = Cntrct.DOCTSPC_ID) "
                  "LEFT OUTER JOIN PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) "
                  "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) "
                  "LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, Cntrct.CNTRCT_DT_BEG) Hist ON (Hist.PRS_ID_OUT = Cntrct.PRS_ID) "
                  "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = Cntrct.PODR_ID) "
                  "LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = Cntrct.JOB_ID) "
                  "LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = Cntrct.LPU_ID) "
                  "LEFT OUTER JOIN REGION RgnLpu ON (RgnLpu.RGN_CD = Lpu.RGN_CD) "
                  "LEFT OUTER JOIN INSCOMP Ins ON (Ins.INSC_CD = Cntrct.INSC_ID) "
                  "LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = Ins.RGN_CD) "
                  "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = Cntrct.TPP_ID) "
                  "LEFT OUTER JOIN PROGRAMUSL Prg ON (Prg.PRGUSL_ID = Cntrct.PRGUSL_ID) "
                  "LEFT OUTER JOIN USGRANT Usr ON (Usr.USER_NAME = Cntrct.USER_NAME) "
                  "WHERE Cntrct.CNTRCT_ID = :ID")
                  .arg(CntrctPrnAddrCols("Prs", "_PLC"), CntrctPrnAddrCols("Prs", "_REG"),
                       CntrctPrnText("C_PRS_PAR_SURNAME", 40), CntrctPrnText("C_PRS_PAR_NAME", 40),
                       CntrctPrnText("C_PRS_PAR_PATRONYMIC", 40), CntrctPrnText("C_PRS_PAR_PASP_SER", 6),
                       CntrctPrnText("C_PRS_PAR_PASP_NMB", 6), CntrctPrnText("C_PRS_PAR_PASP_DESCR", 240),
                       CntrctPrnText("C_PRS_PASP_DESCR", 240))
                  .arg(CntrctPrnText("C_PRS_CUST_PASP_DESCR", 240), CntrctPrnText("C_FAMREL_NAME", 16),
                       CntrctPrnText("C_PRS_ADDR_DESCR_REG", 240), CntrctPrnText("C_PRS_ADDR_DESCR_PLC", 240),
                       CntrctPrnText("C_PRS_CUST_ADDR_DESCR_REG", 240), CntrctPrnText("C_PRS_CUST_ADDR_DESCR_PLC", 240),
                       CntrctPrnText("C_PRS_DESCR", 240), CntrctPrnText("C_PRS_CUST_DESCR", 240),
                       CntrctPrnText("C_CNTRCT_INFO", 240)));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
    q->Open();
    // The joined row may hold nulls in columns their own tables require, so the required marks are
    // taken off before the fields are copied.
    ClearFieldsRequired(q);
    p.Row = std::make_unique<TClientDataSet>(nullptr);
    p.Row->SetName(QStringLiteral("clDSSel"));
    // The copy makes the row editable and frees the shared query, which is closed at once.
    p.Row->LoadFromDataSet(q);
    q->Close();
    TClientDataSet* r = p.Row.get();
    if (r->IsEmpty()) throw Exception(QStringLiteral("Договор с кодом %1 не найден!").arg(cntrctId));
    // All computed fields are written between this Edit and the Post below. The report must not
    // start before the Post, as it reads the finished row.
    r->Edit();
    // Without the address module the address texts stay null and the print goes on.
    if (gDtMdAddr) {
      CntrctPrnCut(Fld(r, "C_PRS_ADDR_DESCR_PLC"), gDtMdAddr->GetPrsAddrText(r, QStringLiteral("_PLC"), false));
      CntrctPrnCut(Fld(r, "C_PRS_ADDR_DESCR_REG"), gDtMdAddr->GetPrsAddrText(r, QStringLiteral("_REG"), false));
    }
    // An agreement's payer is its main contract's representative.
    const QVariant prsIdPar = Fld(r, "CNTRCT_ID_PAR")->IsNull() ? Val(r, "PRS_ID_PAR") : Val(r, "PRS_ID_PAR_MN");
    // Stays false both when there is no representative and when the representative is not linked
    // to this patient; in both cases the patient becomes the payer below.
    bool parFound = false;
    if (!VarIsClear(prsIdPar) && !Fld(r, "PRS_ID")->IsNull()) {
      TIBQuery* par = FQry->IBqryRead2();
      par->Close();
      // The representative is found only through a PERSPAR row joining both persons, which also
      // gives the kinship. The representative's name is the one valid today, while the patient's
      // name above is the one valid at the contract's begin date.
      par->SetSQL(QStringLiteral(
                      "SELECT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, P.PRS_PASP_SER, P.PRS_PASP_NMB, P.PRS_PASP_DT, "
                      "P.PRS_PASP_DESCR, P.PRS_PHONE_HOME, P.PRS_PHONE_WORK, P.PRS_E_MAIL, F.FAMREL_NAME, %1, %2 "
                      "FROM PERSPAR Par INNER JOIN PERSON P ON (P.PRS_CD = Par.PRS_CD_PAR) "
                      "LEFT OUTER JOIN GET_PERSHIST(Par.PRS_CD_PAR, CURRENT_DATE) H ON (H.PRS_ID_OUT = Par.PRS_CD_PAR) "
                      "LEFT OUTER JOIN FAMREL F ON (F.FAMREL_ID = Par.FAMREL_ID) "
                      "WHERE (Par.PRS_CD = :PRS) AND (Par.PRS_CD_PAR = :PAR)")
                      .arg(CntrctPrnAddrCols("P", "_PLC"), CntrctPrnAddrCols("P", "_REG")));
      par->ParamByName(QStringLiteral("PRS")).SetAsVariant(Val(r, "PRS_ID"));
      par->ParamByName(QStringLiteral("PAR")).SetAsVariant(prsIdPar);
      par->Open();
      if (!par->IsEmpty()) {
        parFound = true;
        // Each pair names the target field first and its source second. The last three pairs
        // overwrite the patient's own phones and e-mail in the row, so with a representative the
        // form shows the representative's contacts, even where these are empty.
        for (const auto& [to, from] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"C_PRS_PAR_SURNAME", "PRS_SURNAME"},   {"C_PRS_PAR_NAME", "PRS_NAME"},
                 {"C_PRS_PAR_PATRONYMIC", "PRS_PATRONYMIC"}, {"C_PRS_PAR_PASP_SER", "PRS_PASP_SER"},
                 {"C_PRS_PAR_PASP_NMB", "PRS_PASP_NMB"}, {"C_PRS_PAR_PASP_DESCR", "PRS_PASP_DESCR"},
                 {"C_FAMREL_NAME", "FAMREL_NAME"},     {"PRS_PHONE_HOME", "PRS_PHONE_HOME"},
                 {"PRS_PHONE_WORK", "PRS_PHONE_WORK"}, {"PRS_E_MAIL", "PRS_E_MAIL"}})
          CntrctPrnCut(Fld(r, to), Txt(par, from));
        // The issue date is copied as a value, since the passport text further down still has to
        // format it as a date.
        Fld(r, "C_PRS_PAR_PASP_DT")->SetValue(Val(par, "PRS_PASP_DT"));
        if (gDtMdAddr) {
          CntrctPrnCut(Fld(r, "C_PRS_CUST_ADDR_DESCR_REG"), gDtMdAddr->GetPrsAddrText(par, QStringLiteral("_REG"), false));
          CntrctPrnCut(Fld(r, "C_PRS_CUST_ADDR_DESCR_PLC"), gDtMdAddr->GetPrsAddrText(par, QStringLiteral("_PLC"), false));
        }
      }
      par->Close();
    }
    // The two address texts are copied from fields already filled above, so this block must stay
    // below the patient's address step. Phones and e-mail need no copy, because the row still
    // holds the patient's own.
    if (!parFound) {
      // The patient is the payer.
      for (const auto& [to, from] : std::initializer_list<std::pair<const char*, const char*>>{
               {"C_PRS_PAR_SURNAME", "PRS_SURNAME"},   {"C_PRS_PAR_NAME", "PRS_NAME"},
               {"C_PRS_PAR_PATRONYMIC", "PRS_PATRONYMIC"}, {"C_PRS_PAR_PASP_SER", "PRS_PASP_SER"},
               {"C_PRS_PAR_PASP_NMB", "PRS_PASP_NMB"}, {"C_PRS_PAR_PASP_DESCR", "PRS_PASP_DESCR"},
               {"C_PRS_CUST_ADDR_DESCR_REG", "C_PRS_ADDR_DESCR_REG"},
               {"C_PRS_CUST_ADDR_DESCR_PLC", "C_PRS_ADDR_DESCR_PLC"}})
        CntrctPrnCut(Fld(r, to), Txt(r, from));
      Fld(r, "C_PRS_PAR_PASP_DT")->SetValue(Val(r, "PRS_PASP_DT"));
      // The patient has no kinship to himself, so the field is emptied.
      Fld(r, "C_FAMREL_NAME")->Clear();
    }
    const QString birth = Fld(r, "PRS_DT_BITH")->IsNull() ? QString() : DateToStr(Fld(r, "PRS_DT_BITH")->AsDate());
    CntrctPrnCut(Fld(r, "C_PRS_DESCR"), QStringLiteral("%1 %2 %3, %4, %5 д.р.")
                                            .arg(Txt(r, "PRS_SURNAME"), Txt(r, "PRS_NAME"), Txt(r, "PRS_PATRONYMIC"),
                                                 Txt(r, "PRS_SEX"), birth));
    // Reads the payer's fields after both branches above, so the same line serves a representative
    // and a patient who pays.
    CntrctPrnCut(Fld(r, "C_PRS_CUST_DESCR"),
                 QStringLiteral("%1 %2 %3").arg(Txt(r, "C_PRS_PAR_SURNAME"), Txt(r, "C_PRS_PAR_NAME"), Txt(r, "C_PRS_PAR_PATRONYMIC")));
    // Passport details are printed only when the contract says a passport was shown. A null flag
    // counts as not shown and gives the fixed phrase for both persons.
    if (VarToIntDef(Val(r, "CNTRCT_PASP_EXISTS"), 0) != 0) {
      // A missing issue date leaves the end of the text empty; the rest is printed all the same.
      const auto pasp = [](const QString& ser, const QString& nmb, const QString& descr, const QVariant& dt) {
        return QStringLiteral("Серия: %1 №: %2 Кем выдан: %3 Дата выдачи: %4")
            .arg(ser, nmb, descr, VarIsClear(dt) ? QString() : DateToStr(dt.toDate()));
      };
      CntrctPrnCut(Fld(r, "C_PRS_CUST_PASP_DESCR"), pasp(Txt(r, "C_PRS_PAR_PASP_SER"), Txt(r, "C_PRS_PAR_PASP_NMB"),
                                                         Txt(r, "C_PRS_PAR_PASP_DESCR"), Val(r, "C_PRS_PAR_PASP_DT")));
      CntrctPrnCut(Fld(r, "C_PRS_PASP_DESCR"),
                   pasp(Txt(r, "PRS_PASP_SER"), Txt(r, "PRS_PASP_NMB"), Txt(r, "PRS_PASP_DESCR"), Val(r, "PRS_PASP_DT")));
    } else {
      Fld(r, "C_PRS_CUST_PASP_DESCR")->SetAsString(QStringLiteral("Паспорт не предъявлен"));
      Fld(r, "C_PRS_PASP_DESCR")->SetAsString(QStringLiteral("Паспорт не предъявлен"));
    }
    // The prepayment is stored as a fraction and printed as a percentage, so 0.3 becomes 30.
    Fld(r, "C_PKND_CF_PREPAY")->SetValue(Fld(r, "PKND_CF_PREPAY")->AsFloat() * 100);
    r->Post();
    // The items of every annex.
    QString sql;
    GetCntrctItmSql(VarNull(), sql);
    IBqryCntrctItm->Close();
    // The query is cut loose from its data source and given the contract id by hand, so the items
    // are those of the printed contract. PrintCntrctDocs brings the normal list back through
    // OpenCntrctDetail.
    IBqryCntrctItm->SetDataSource(nullptr);
    IBqryCntrctItm->SetSQL(sql);
    IBqryCntrctItm->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    IBqryCntrctItm->Open();
    // The template.
    QString path, err;
    // A patient's contract uses the template named by the suffix, such as "Contract_1_0_0.fr3",
    // looked up for the contract's begin date. A contract with an employer uses the standard form.
    // A contract with neither has no template and ends in the exception below.
    const bool withPrs = !Fld(r, "PRS_ID")->IsNull();
    if (withPrs) {
      QString suffix, sfxErr;
      // A suffix that cannot be built stops the print with its own message, whereas a failed
      // template lookup only empties the path and gets the common message below.
      if (!GetCntrctPrnSuffix(cntrctId, prnFrmId, sfxErr, suffix)) throw Exception(sfxErr);
      if (!GetReportFilePathByDate(gGlbVar ? gGlbVar->LpuCd : QString(), QStringLiteral("Contract%1.fr3").arg(suffix), path,
                                   err, Fld(r, "CNTRCT_DT_BEG")->AsDate()))
        path.clear();
    } else if (!Fld(r, "JOB_ID")->IsNull()) {
      if (!GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), QStringLiteral("ContractStd.fr3"), path, err))
        path.clear();
    }
    if (path.isEmpty()) throw Exception(QStringLiteral("Печатная форма договора не определена!"));
    FPrnTemplatePath = path;
    p.Sel.SetDataSet(r);
    p.SelItm.SetDataSet(IBqryCntrctItm);
    // Loading comes first, then the report's list of data sets is emptied and filled again, so it
    // holds the links of this print and none left from the template or an earlier document.
    p.Report.LoadFromFile(path, true);
    p.Report.ClearDataSets();
    p.Report.AddDataSet(&p.Sel);
    p.Report.AddDataSet(&p.SelItm);
    CntrctPrnRun(p.Report, composite, show, first);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// ---------------------------------------------------------------- annexes and acts

bool TDtMdCntrct::PrintCntrctAnnx(const QString& fileName, int annxId, bool show, int prnFrmId, bool first,
                                  bool composite) {
  // Prints an annex or an act, depending on the template's base name in fileName. The steps follow
  // PrintCntrct, but the row holds fewer fields and the items are those of one annex.
  TCntrctPrnState& p = Prn();
  // Emptied at the start, so after a failure the member does not name the template of an earlier
  // print.
  FPrnTemplatePath.clear();
  int cntrctId = FCntrctId;
  bool ok = false;
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // USER_NAME is the connected database user here, while PrintCntrct takes the user stored in
    // the contract. The variables for the institution's representative look up whichever name the
    // row holds.
    q->SetSQL(QStringLiteral(
                  "SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_NMB_REG, Cntrct.PRS_ID, "
                  "Cntrct.PRS_ID_PAR, Cntrct.CNTRCT_ID_PAR, Mn.PRS_ID_PAR AS PRS_ID_PAR_MN, CAST(CURRENT_USER AS "
                  "VARCHAR(31)) AS USER_NAME, Cntrct.CNTRCT_SM, Cntrct.CNTRCT_DT_END, Cntrct.PODR_ID, PKnd.PKND_CF, "
                  "Hist.PRS_SURNAME, Hist.PRS_NAME, Hist.PRS_PATRONYMIC, Hist.PRS_SEX, Prs.PRS_DT_BITH, "
                  "Annx.CNTRCTANNX_NMB, Annx.CNTRCTANNX_DT, %1, %2, %3, %4, %5 "
                  "FROM CONTRACTANNX Annx INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Annx.CNTRCT_ID) "
                  "LEFT OUTER JOIN CONTRACT Mn ON (Mn.CNTRCT_ID = Cntrct.CNTRCT_ID_PAR) "
                  "LEFT OUTER JOIN PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) "
                  "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) "
                  "LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, CURRENT_DATE) Hist ON (Hist.PRS_ID_OUT = Cntrct.PRS_ID) "
                  "WHERE Annx.CNTRCTANNX_ID = :ID")
                  .arg(CntrctPrnText("C_PRS_PAR_SURNAME", 40), CntrctPrnText("C_PRS_PAR_NAME", 40),
                       CntrctPrnText("C_PRS_PAR_PATRONYMIC", 40), CntrctPrnText("C_PRS_DESCR", 240),
                       CntrctPrnText("C_PRS_CUST_DESCR", 240)));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(annxId);
    q->Open();
    ClearFieldsRequired(q);
    p.Row = std::make_unique<TClientDataSet>(nullptr);
    p.Row->SetName(QStringLiteral("clDSSel"));
    p.Row->LoadFromDataSet(q);
    q->Close();
    TClientDataSet* r = p.Row.get();
    if (r->IsEmpty()) throw Exception(QStringLiteral("Приложение с кодом %1 не найдено!").arg(annxId));
    // The contract is taken from the annex itself and replaces the earlier member value, so the
    // report variables look up the contract this annex belongs to.
    cntrctId = Fld(r, "CNTRCT_ID")->AsInteger();
    FCntrctId = cntrctId;
    r->Edit();
    // The same payer rule as in PrintCntrct: a contract under a main contract takes the main
    // contract's representative.
    const QVariant prsIdPar = Fld(r, "CNTRCT_ID_PAR")->IsNull() ? Val(r, "PRS_ID_PAR") : Val(r, "PRS_ID_PAR_MN");
    bool parFound = false;
    if (!VarIsClear(prsIdPar) && !Fld(r, "PRS_ID")->IsNull()) {
      TIBQuery* par = FQry->IBqryRead2();
      par->Close();
      par->SetSQL(QStringLiteral("SELECT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM PERSPAR Par "
                                 "LEFT OUTER JOIN GET_PERSHIST(Par.PRS_CD_PAR, CURRENT_DATE) H ON (H.PRS_ID_OUT = "
                                 "Par.PRS_CD_PAR) WHERE (Par.PRS_CD = :PRS) AND (Par.PRS_CD_PAR = :PAR)"));
      par->ParamByName(QStringLiteral("PRS")).SetAsVariant(Val(r, "PRS_ID"));
      par->ParamByName(QStringLiteral("PAR")).SetAsVariant(prsIdPar);
      par->Open();
      if (!par->IsEmpty()) {
        parFound = true;
        CntrctPrnCut(Fld(r, "C_PRS_PAR_SURNAME"), Txt(par, "PRS_SURNAME"));
        CntrctPrnCut(Fld(r, "C_PRS_PAR_NAME"), Txt(par, "PRS_NAME"));
        CntrctPrnCut(Fld(r, "C_PRS_PAR_PATRONYMIC"), Txt(par, "PRS_PATRONYMIC"));
      }
      par->Close();
    }
    // Reached without a representative and also when no link to the patient was found; the
    // patient's own name then stands as the payer's.
    if (!parFound) {
      CntrctPrnCut(Fld(r, "C_PRS_PAR_SURNAME"), Txt(r, "PRS_SURNAME"));
      CntrctPrnCut(Fld(r, "C_PRS_PAR_NAME"), Txt(r, "PRS_NAME"));
      CntrctPrnCut(Fld(r, "C_PRS_PAR_PATRONYMIC"), Txt(r, "PRS_PATRONYMIC"));
    }
    const QString birth = Fld(r, "PRS_DT_BITH")->IsNull() ? QString() : DateToStr(Fld(r, "PRS_DT_BITH")->AsDate());
    CntrctPrnCut(Fld(r, "C_PRS_DESCR"), QStringLiteral("%1 %2 %3, %4, %5 д.р.")
                                            .arg(Txt(r, "PRS_SURNAME"), Txt(r, "PRS_NAME"), Txt(r, "PRS_PATRONYMIC"),
                                                 Txt(r, "PRS_SEX"), birth));
    CntrctPrnCut(Fld(r, "C_PRS_CUST_DESCR"),
                 QStringLiteral("%1 %2 %3").arg(Txt(r, "C_PRS_PAR_SURNAME"), Txt(r, "C_PRS_PAR_NAME"), Txt(r, "C_PRS_PAR_PATRONYMIC")));
    r->Post();
    QString sql;
    // The annex id narrows the SQL to one annex, yet the statement still has the contract
    // parameter, which is set below.
    GetCntrctItmSql(annxId, sql);
    IBqryCntrctItm->Close();
    IBqryCntrctItm->SetDataSource(nullptr);
    IBqryCntrctItm->SetSQL(sql);
    IBqryCntrctItm->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    IBqryCntrctItm->Open();
    // These lookups have a try block of their own. If one fails, the user sees the error and the
    // annex is still printed, with both doctor texts empty.
    try {
      p.AnnxSm = GetCntrctAnnxSm(annxId);
      p.DoctDescr = GetCntrctDoctDescr(cntrctId);
      p.DoctShort = GetCntrctDoctName(cntrctId);
    } catch (const std::exception& e) {
      p.DoctDescr.clear();
      p.DoctShort.clear();
      AppHandleException(this, e);
    }
    QString suffix, sfxErr;
    if (!GetCntrctAnnxPrnSuffix(cntrctId, prnFrmId, sfxErr, suffix)) throw Exception(sfxErr);
    QString base = fileName;
    // The extension is taken off so the suffix can go before it: "ContractAnnx.fr3" with "_1_3"
    // becomes "ContractAnnx_1_3.fr3". A name without the extension is used as it is.
    if (base.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive)) base.chop(4);
    QString path, err;
    if (GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), base + suffix + QStringLiteral(".fr3"), path, err)) {
      FPrnTemplatePath = path;
      p.Sel.SetDataSet(r);
      p.SelItm.SetDataSet(IBqryCntrctItm);
      p.Report.LoadFromFile(path, true);
      p.Report.ClearDataSets();
      p.Report.AddDataSet(&p.Sel);
      p.Report.AddDataSet(&p.SelItm);
      CntrctPrnRun(p.Report, composite, show, first);
      ok = true;
    } else {
      // A template that cannot be found is reported directly, and ok stays false; the cleanup
      // below still runs.
      ShowErrorMsg(err);
    }
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось напечатать приложение к договору"), e);
  }
  // Placed after the handler, so it runs on success and failure alike. The links are detached
  // first, since they point at the row being closed and at a query about to be reopened.
  p.Report.ClearDataSets();
  p.Sel.SetDataSet(nullptr);
  p.SelItm.SetDataSet(nullptr);
  if (p.Row) p.Row->Close();
  // The items of every annex again.
  try {
    // Undoes the restriction to one annex, so the list is right also when this method is called on
    // its own. A failure here is shown but does not change the result of the print.
    OpenCntrctItmLst(VarNull());
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  return ok;
}

// ---------------------------------------------------------------- the consent

bool TDtMdCntrct::PrintPrsIdsPay(bool composite, bool first) {
  // The template is looked for before any data is read, so the early return leaves nothing to
  // clean up.
  TCntrctPrnState& p = Prn();
  QString path, err;
  if (!GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), QStringLiteral("PrsIDSPay.fr3"), path, err)) {
    ShowErrorMsg(err);
    return false;
  }
  bool ok = false;
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral(
                  "SELECT Hist.PRS_SURNAME, Hist.PRS_NAME, Hist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, %1, Cntrct.CNTRCT_DT_BEG, "
                  "Cntrct.CNTRCT_NMB_REG, %2 FROM CONTRACT Cntrct INNER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) "
                  "LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, Cntrct.CNTRCT_DT_BEG) Hist ON (Hist.PRS_ID_OUT = "
                  "Cntrct.PRS_ID) WHERE Cntrct.CNTRCT_ID = :ID")
                  .arg(CntrctPrnAddrCols("Prs", "_REG"), CntrctPrnText("C_PRS_ADDR_DESCR_REG", 240)));
    // There is no contract parameter: the id comes from the member, which must already be set, as
    // PrintCntrctDocs does before its dialog.
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(FCntrctId);
    q->Open();
    ClearFieldsRequired(q);
    p.Row = std::make_unique<TClientDataSet>(nullptr);
    p.Row->LoadFromDataSet(q);
    q->Close();
    TClientDataSet* r = p.Row.get();
    // With an empty result there is no record to edit, so the address step is skipped.
    if (!r->IsEmpty() && gDtMdAddr) {
      r->Edit();
      CntrctPrnCut(Fld(r, "C_PRS_ADDR_DESCR_REG"), gDtMdAddr->GetPrsAddrText(r, QStringLiteral("_REG"), false));
      r->Post();
    }
    FPrnTemplatePath = path;
    p.Sel.SetDataSet(r);
    p.Report.LoadFromFile(path, true);
    p.Report.ClearDataSets();
    p.Report.AddDataSet(&p.Sel);
    // Passing true for show means the consent opens at once unless it belongs to a composite run.
    CntrctPrnRun(p.Report, composite, true, first);
    ok = true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  p.Report.ClearDataSets();
  p.Sel.SetDataSet(nullptr);
  if (p.Row) p.Row->Close();
  return ok;
}

// ---------------------------------------------------------------- the balance

bool TDtMdCntrct::PrintCntrctBalance(int cntrctId, bool show) {
  // Prints the contract's totals with its items, realisations and payments. It takes part in no
  // composite run: the report is either shown or just prepared.
  TCntrctPrnState& p = Prn();
  FCntrctId = cntrctId;
  // Holds the shared detail queries that this call opened itself. The cleanup closes these and no
  // others, so lists that were already on display stay open.
  std::vector<TIBQuery*> opened;
  std::unique_ptr<TIBQuery> payRep;
  bool ok = false;
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // Joins all four possible customers of a contract, each as an outer join; which of them is
    // printed is decided in code below.
    q->SetSQL(QStringLiteral(
                  "SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_NMB_REG, Cntrct.PRS_ID, Cntrct.JOB_ID, "
                  "Cntrct.INSC_ID, Cntrct.LPU_ID, Cntrct.LPU_ID_CUST, Cntrct.CNTRCT_SM, Cntrct.CNTRCT_SM_CR, "
                  "Cntrct.CNTRCT_SM_CR_ADD, Cntrct.CNTRCT_SM_DB, Hist.PRS_SURNAME, Hist.PRS_NAME, Hist.PRS_PATRONYMIC, "
                  "Hist.PRS_SEX, Prs.PRS_DT_BITH, Job.JOB_CD, Job.JOB_NAME, Lpu.LPU_CD, Lpu.LPU_NAME, Lpu.RGN_CD AS "
                  "RGN_CD_LPU, RgnLpu.RGN_NAME AS RGN_NAME_LPU, RgnLpu.RGN_SOCR AS RGN_SOCR_LPU, LpuCust.LPU_CD AS "
                  "LPU_CD_CUST, LpuCust.LPU_NAME AS LPU_NAME_CUST, LpuCust.RGN_CD AS RGN_CD_LPU_CUST, RgnCust.RGN_NAME AS "
                  "RGN_NAME_LPU_CUST, RgnCust.RGN_SOCR AS RGN_SOCR_LPU_CUST, Ins.INSC_CDE, Ins.INSC_NAME, Ins.RGN_CD, "
                  "Rgn.RGN_NAME, Rgn.RGN_SOCR, %1, CAST(NULL AS NUMERIC(18, 2)) AS C_CNTRCT_SM_CR, CAST(NULL AS "
                  "NUMERIC(18, 2)) AS C_CNTRCT_SM_CR_DIFF, CAST(NULL AS NUMERIC(18, 2)) AS C_CNTRCT_SM_DB_DIFF "
                  "FROM CONTRACT Cntrct LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) "
                  "LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, CURRENT_DATE) Hist ON (Hist.PRS_ID_OUT = Cntrct.PRS_ID) "
                  "LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = Cntrct.JOB_ID) "
                  "LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = Cntrct.LPU_ID) "
                  "LEFT OUTER JOIN REGION RgnLpu ON (RgnLpu.RGN_CD = Lpu.RGN_CD) "
                  "LEFT OUTER JOIN LPU LpuCust ON (LpuCust.LPU_ID = Cntrct.LPU_ID_CUST) "
                  "LEFT OUTER JOIN REGION RgnCust ON (RgnCust.RGN_CD = LpuCust.RGN_CD) "
                  "LEFT OUTER JOIN INSCOMP Ins ON (Ins.INSC_CD = Cntrct.INSC_ID) "
                  "LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = Ins.RGN_CD) WHERE Cntrct.CNTRCT_ID = :ID")
                  .arg(CntrctPrnText("C_CNTRCT_INFO", 240)));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
    q->Open();
    ClearFieldsRequired(q);
    p.Row = std::make_unique<TClientDataSet>(nullptr);
    p.Row->LoadFromDataSet(q);
    q->Close();
    TClientDataSet* r = p.Row.get();
    if (r->IsEmpty()) throw Exception(QStringLiteral("Договор с кодом %1 не найден!").arg(cntrctId));
    r->Edit();
    QString info;
    // The first customer found wins, in the order employer, insurer, patient, customer
    // institution. With none of them the text stays empty.
    if (!Fld(r, "JOB_ID")->IsNull()) info = QStringLiteral("%1 %2").arg(Txt(r, "JOB_CD"), Txt(r, "JOB_NAME"));
    else if (!Fld(r, "INSC_ID")->IsNull())
      info = QStringLiteral("%1 %2; %3 %4 %5")
                 .arg(Txt(r, "INSC_CDE"), Txt(r, "INSC_NAME"), Txt(r, "RGN_CD"), Txt(r, "RGN_NAME"), Txt(r, "RGN_SOCR"));
    else if (!Fld(r, "PRS_ID")->IsNull())
      info = QStringLiteral("%1, %2 %3 %4, %5, %6")
                 .arg(Txt(r, "PRS_ID"), Txt(r, "PRS_SURNAME"), Txt(r, "PRS_NAME"), Txt(r, "PRS_PATRONYMIC"), Txt(r, "PRS_SEX"),
                      Fld(r, "PRS_DT_BITH")->IsNull() ? QString() : DateToStr(Fld(r, "PRS_DT_BITH")->AsDate()));
    else if (!Fld(r, "LPU_ID_CUST")->IsNull())
      // The customer institution, as the list shows it.
      info = QStringLiteral("%1 %2; %3 %4 %5")
                 .arg(Txt(r, "LPU_CD_CUST"), Txt(r, "LPU_NAME_CUST"), Txt(r, "RGN_CD_LPU_CUST"), Txt(r, "RGN_NAME_LPU_CUST"),
                      Txt(r, "RGN_SOCR_LPU_CUST"));
    CntrctPrnCut(Fld(r, "C_CNTRCT_INFO"), info);
    // Realisations and additional realisations count together. With a contract sum of 1000,
    // realisations of 600 and 150 and payments of 800, the total is 750, the unrealised rest 250
    // and the unpaid rest 200.
    const double cr = Fld(r, "CNTRCT_SM_CR")->AsFloat() + Fld(r, "CNTRCT_SM_CR_ADD")->AsFloat();
    Fld(r, "C_CNTRCT_SM_CR")->SetValue(cr);
    Fld(r, "C_CNTRCT_SM_CR_DIFF")->SetValue(Fld(r, "CNTRCT_SM")->AsFloat() - cr);
    Fld(r, "C_CNTRCT_SM_DB_DIFF")->SetValue(Fld(r, "CNTRCT_SM")->AsFloat() - Fld(r, "CNTRCT_SM_DB")->AsFloat());
    r->Post();
    // The payments, one row per payment mode, signed by the check kind.
    payRep = std::make_unique<TIBQuery>(nullptr);
    payRep->SetName(QStringLiteral("IBqryCntrctPayRep"));
    payRep->SetDatabase(FDtMdObj->Database());
    payRep->SetTransaction(FDtMdObj->IBTrRead());
    // Kind 1 counts as plus, kind 2 as minus, and any other kind as 0. A kind 2 payment of 500
    // split into 300 and 200 gives two rows, -300 and -200, so the report can simply add them up.
    payRep->SetSQL(QStringLiteral(
        "SELECT P.CNTRCTPY_ID, P.CNTRCTPY_DT, A.CNTRCTANNX_NMB, P.CHECKTP_ID, P.CNTRCTPY_CHECK_NMB, P.CRM_SESSION_ID, "
        "S.PYMODE_ID, CAST(S.CNTRCTPYSI_SM * CASE P.CHECKTP_ID WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END AS NUMERIC(18, 2)) "
        "AS CNTRCTPYSI_SM, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN FROM CONTRACTPAY P INNER JOIN CONTRACTANNX A ON "
        "(A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) INNER JOIN CONTRACTPAYSMITM S ON (S.CNTRCTPY_ID = P.CNTRCTPY_ID) "
        "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = P.PODR_ID) WHERE A.CNTRCT_ID = :CNTRCT_ID "
        "ORDER BY P.CNTRCTPY_DT, A.CNTRCTANNX_NMB"));
    // The calculated field has to exist before the query is opened, since its value is set for
    // each row as the rows are read.
    payRep->AddField(QStringLiteral("L_PYMODE_NAME"), ftString, 64, fkCalculated);
    payRep->OnCalcFields = [](TDataSet* ds) {
      QVariant name = VarNull();
      // Without the lookup module, or for a mode it has no name for, the name is printed as empty
      // text.
      if (gDtMdLookup) gDtMdLookup->GetPayModeName(Val(ds, "PYMODE_ID"), name);
      Fld(ds, "L_PYMODE_NAME")->SetAsString(VarIsClear(name) ? QString() : name.toString());
    };
    payRep->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    payRep->Open();
    TDataSet *itm = IBqryCntrctItm, *crq = IBqryCntrctCr, *crAdd = IBqryCntrctCrAdd;
    // When the details are on display, their open queries are used as they stand. Otherwise they
    // are opened here for this contract, free of any data source.
    if (!FDetailShow) {
      QString sql;
      GetCntrctItmSql(VarNull(), sql);
      IBqryCntrctItm->Close();
      IBqryCntrctItm->SetDataSource(nullptr);
      IBqryCntrctItm->SetSQL(sql);
      for (TIBQuery* d : {IBqryCntrctItm, IBqryCntrctCr, IBqryCntrctCrAdd}) {
        d->Close();
        d->SetDataSource(nullptr);
        d->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
        d->Open();
        // Noted only after a successful Open, so a query that failed to open is not in the list.
        opened.push_back(d);
      }
    }
    QString path, err;
    // This template has one fixed name and is searched in the report directory, without the suffix
    // and institution code the contract forms use.
    if (FindReportFile(ReportDir(), QStringLiteral("ContractBalance.fr3"), path, err)) {
      FPrnTemplatePath = path;
      p.Sel.SetDataSet(r);
      p.SelItm.SetDataSet(itm);
      p.Cr.SetDataSet(crq);
      p.CrAdd.SetDataSet(crAdd);
      p.Pay.SetDataSet(payRep.get());
      p.Report.LoadFromFile(path, true);
      p.Report.ClearDataSets();
      for (TfrxDBDataset* l : {&p.Sel, &p.SelItm, &p.Cr, &p.CrAdd, &p.Pay}) p.Report.AddDataSet(l);
      if (show) p.Report.ShowReport();
      else p.Report.PrepareReport();
      ok = true;
    } else {
      ShowErrorMsg(err);
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  p.Report.ClearDataSets();
  // The links live on in the state while payRep is destroyed when this method returns, so they
  // must drop their pointers here. They are also detached before the queries and the row are
  // closed.
  for (TfrxDBDataset* l : {&p.Sel, &p.SelItm, &p.Cr, &p.CrAdd, &p.Pay}) l->SetDataSet(nullptr);
  for (TIBQuery* d : opened) d->Close();
  if (payRep) payRep->Close();
  if (p.Row) p.Row->Close();
  // Needed only when this call opened detail queries, as it gave them its own parameters and took
  // away their data sources.
  if (!opened.empty()) OpenCntrctDetail();
  return ok;
}

// ---------------------------------------------------------------- value lookups

double TDtMdCntrct::GetCntrctAnnxSm(int annxId) {
  // Adds up the charge of each item, computed in the database with the contract's payment
  // coefficient. The result goes to the state as the annex sum.
  TIBQuery* q = FQry->IBqryRead2();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT SUM(ITEM_CHARGE(I.CNTRCTITM_PRICE, I.CNTRCTITM_QTTY, K.PKND_CF)) FROM CONTRACTITM I "
                           "INNER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = I.CNTRCTANNX_ID) INNER JOIN CONTRACT C ON "
                           "(C.CNTRCT_ID = A.CNTRCT_ID) LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) "
                           "WHERE I.CNTRCTANNX_ID = :ID"));
  q->ParamByName(QStringLiteral("ID")).SetAsInteger(annxId);
  q->Open();
  // An annex without items gives a null sum, returned as 0. Other sums are rounded to four
  // decimals, so 12.34567 becomes 12.3457; rounding to kopecks happens later in CntrctPrnSmWords.
  const double sm = q->IsEmpty() || q->Field(0)->IsNull() ? 0.0 : std::round(q->Field(0)->AsFloat() * 10000) / 10000;
  q->Close();
  return sm;
}

namespace {
// Reads the first column of the first row; no row and a null both give an empty text. The query is
// closed again, so the caller may use it right away for its next statement.
QString CntrctPrnReadText(TIBQuery* q, const QString& sql, const std::initializer_list<std::pair<const char*, QVariant>>& prm) {
  q->Close();
  q->SetSQL(sql);
  for (const auto& [name, value] : prm) q->ParamByName(QLatin1String(name)).SetAsVariant(value);
  q->Open();
  const QString text = q->IsEmpty() || q->Field(0)->IsNull() ? QString() : q->Field(0)->AsString();
  q->Close();
  return text;
}

// Distinct texts of the query's first column joined by "; ".
QString CntrctPrnJoinSet(TIBQuery* q, const QString& sql, const std::initializer_list<std::pair<const char*, QVariant>>& prm) {
  q->Close();
  q->SetSQL(sql);
  for (const auto& [name, value] : prm) q->ParamByName(QLatin1String(name)).SetAsVariant(value);
  QStringList out;
  for (q->Open(); !q->Eof(); q->Next()) {
    const QString t = q->Field(0)->AsString();
    // The first appearance keeps its place, so the statement's ORDER BY sets the order of the
    // result: "A", "B", "A" gives "A; B".
    if (!out.contains(t)) out << t;
  }
  q->Close();
  return out.join(QStringLiteral("; "));
}
}  // namespace

QString TDtMdCntrct::GetCntrctDoctDescr(int cntrctId) {
  return CntrctPrnReadText(FQry->IBqryRead2(),
                           QStringLiteral("SELECT D.DOCTSPC_DESCR FROM CONTRACT C INNER JOIN GET_DOCTSPC_DESCR(C.DOCTSPC_ID) D "
                                          "ON (D.DOCTSPC_ID_OUT = C.DOCTSPC_ID) WHERE C.CNTRCT_ID = :ID"),
                           {{"ID", cntrctId}});
}

// Without a doctor the inner joins return no row and the name is empty; otherwise surname, name
// and patronymic are joined by spaces.
QString TDtMdCntrct::GetCntrctDoctName(int cntrctId) {
  TIBQuery* q = FQry->IBqryRead2();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC FROM CONTRACT C INNER JOIN DOCTSPEC S ON "
                           "(S.DOCTSPC_ID = C.DOCTSPC_ID) INNER JOIN DOCT D ON (D.DOCT_ID = S.DOCT_ID) WHERE C.CNTRCT_ID = :ID"));
  q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
  q->Open();
  const QString name = q->IsEmpty() ? QString()
                                    : QStringLiteral("%1 %2 %3").arg(Txt(q, "DOCT_SURNAME"), Txt(q, "DOCT_NAME"),
                                                                     Txt(q, "DOCT_PATRONYMIC"));
  q->Close();
  return name;
}

// The statement returns a row for each item, so a department repeats with every item it performs;
// CntrctPrnJoinSet removes the repeats.
QString TDtMdCntrct::GetCntrctPodrNameSet(int cntrctId) {
  return CntrctPrnJoinSet(FQry->IBqryRead2(),
                          QStringLiteral("SELECT P.PODR_NAME FROM CONTRACTITM I INNER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = "
                                         "I.CNTRCTANNX_ID) INNER JOIN PODR P ON (P.PODR_ID = I.PODR_ID) WHERE A.CNTRCT_ID = "
                                         ":ID ORDER BY P.PODR_NAME"),
                          {{"ID", cntrctId}});
}

// Null addresses are filtered out in the SQL, so they add no empty entry between separators.
QString TDtMdCntrct::GetCntrctPodrAddrSet(int cntrctId) {
  return CntrctPrnJoinSet(FQry->IBqryRead2(),
                          QStringLiteral("SELECT P.PODR_ADDR FROM CONTRACTITM I INNER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = "
                                         "I.CNTRCTANNX_ID) INNER JOIN PODR P ON (P.PODR_ID = I.PODR_ID) WHERE (A.CNTRCT_ID = "
                                         ":ID) AND (P.PODR_ADDR IS NOT NULL) ORDER BY P.PODR_ADDR"),
                          {{"ID", cntrctId}});
}

// Gives a group name only when all items of the contract fall into one group. With two or more
// there is no single name to print, and the text is empty.
QString TDtMdCntrct::GetCntrctUslGrpName(int cntrctId) {
  TIBQuery* q = FQry->IBqryRead2();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT DISTINCT U.USLGRP_CD, G.USLGRP_NAME FROM CONTRACTITM I INNER JOIN CONTRACTANNX A ON "
                           "(A.CNTRCTANNX_ID = I.CNTRCTANNX_ID) INNER JOIN USL U ON (U.USL_CD = I.USL_ID) LEFT OUTER JOIN "
                           "USLGRP G ON (G.USLGRP_CD = U.USLGRP_CD) WHERE A.CNTRCT_ID = :ID"));
  q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
  q->Open();
  QString name;
  int n = 0;
  // The name of the last row is kept, which is enough because it is used only when exactly one
  // distinct group was counted.
  for (; !q->Eof(); q->Next(), ++n) name = Txt(q, "USLGRP_NAME");
  q->Close();
  return n == 1 ? name : QString();
}

// Both names are compared in upper case, so the spelling of the login does not matter.
QString TDtMdCntrct::GetUserRepresFooter(const QString& userName) {
  return CntrctPrnReadText(FQry->IBqryRead2(),
                           QStringLiteral("SELECT LPU_REPRES_FTR FROM USGRANT WHERE UPPER(USER_NAME) = UPPER(:NAME)"),
                           {{"NAME", userName}});
}

QString TDtMdCntrct::GetUslOperCdSet(int uslId) {
  return CntrctPrnJoinSet(FQry->IBqryRead2(),
                          QStringLiteral("SELECT O.OPER_CD FROM USLOPERATION UO INNER JOIN OPERATION O ON (O.OPER_ID = "
                                         "UO.OPER_ID) WHERE UO.USL_ID = :ID ORDER BY O.OPER_CD"),
                          {{"ID", uslId}});
}

// Sorted by operation code and not by name, so the names come in the same order as the codes from
// GetUslOperCdSet.
QString TDtMdCntrct::GetUslOperNameSet(int uslId) {
  return CntrctPrnJoinSet(FQry->IBqryRead2(),
                          QStringLiteral("SELECT O.OPER_NAME FROM USLOPERATION UO INNER JOIN OPERATION O ON (O.OPER_ID = "
                                         "UO.OPER_ID) WHERE UO.USL_ID = :ID ORDER BY O.OPER_CD"),
                          {{"ID", uslId}});
}

// ---------------------------------------------------------------- variables

void TDtMdCntrct::frxReportGetValue(const QString& name, QVariant& value) {
  // Answers the report's requests for variables by name. A name that no branch knows leaves value
  // untouched. Exceptions go to the handler set in Prn().
  TCntrctPrnState& p = Prn();
  // The row exists but is closed between prints, so an inactive row is treated like a missing one.
  TClientDataSet* r = p.Row && p.Row->Active() ? p.Row.get() : nullptr;
  // The prints load rows with different columns, so a field may be absent. It is then read as
  // null: the balance row has no PKND_CF, for instance, and PKndPercent gives "0" there.
  const auto rowVal = [r](const char* f) -> QVariant {
    if (!r) return VarNull();
    TField* fld = r->FindField(QLatin1String(f));
    return fld ? fld->Value() : VarNull();
  };
  // Turns an unset institution value into an empty text, so the report gets a string in either
  // case.
  const auto glb = [](const QVariant& v) { return VarIsClear(v) ? QVariant(QString()) : v; };
  TIBQuery* q = FQry->IBqryRead2();
  if (name == u"DtWork") {
    // The user's working date is preferred; today's date stands in when there is no user state.
    value = DateToStr(gPrivVar ? gPrivVar->DtWork : QDate::currentDate());
  } else if (name == u"CntrctAdminDescr" || name == u"UserDescr") {
    value = CntrctPrnReadText(q, QStringLiteral("SELECT USER_DESCR FROM USGRANT WHERE UPPER(USER_NAME) = UPPER(CURRENT_USER)"),
                              {});
  } else if (name == u"CntrctAnnxSm") {
    QString full, words;
    CntrctPrnSmWords(p.AnnxSm, full, words);
    value = full;
  } else if (name == u"ContractDayCnt") {
    const QVariant b = rowVal("CNTRCT_DT_BEG"), e = rowVal("CNTRCT_DT_END");
    // Both ends count, so a contract from the 1st to the 10th has 10 days and one that begins and
    // ends on the same day has 1. A missing date gives 0.
    value = VarIsClear(b) || VarIsClear(e) ? QVariant(0) : QVariant(int(b.toDate().daysTo(e.toDate())) + 1);
  } else if (name == u"CntrctDoctDescr") {
    value = p.DoctDescr;
  } else if (name == u"CntrctDoctDescrShort") {
    value = p.DoctShort;
  } else if (name == u"CntrctDoctHdrDescr" || name == u"CntrctDoctHdrMedCateg") {
    q->Close();
    // One statement serves both variables: the surname with initials, or the id from which the
    // medical category's name is looked up. Without a doctor the text stays empty.
    q->SetSQL(QStringLiteral("SELECT D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, D.MEDCTG_ID FROM CONTRACT C INNER JOIN "
                             "DOCTSPEC S ON (S.DOCTSPC_ID = C.DOCTSPC_ID) INNER JOIN DOCT D ON (D.DOCT_ID = S.DOCT_ID) "
                             "WHERE C.CNTRCT_ID = :ID"));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(FCntrctId);
    q->Open();
    QString text;
    if (!q->IsEmpty()) {
      if (name == u"CntrctDoctHdrDescr") {
        text = QStringLiteral("%1 %2. %3.").arg(Txt(q, "DOCT_SURNAME"), Txt(q, "DOCT_NAME").left(1), Txt(q, "DOCT_PATRONYMIC").left(1));
      } else if (gDtMdLookup) {
        gDtMdLookup->GetMedCtgName(Val(q, "MEDCTG_ID"), text);
      }
    }
    q->Close();
    value = text;
  } else if (name == u"CntrctPodrNameSet") {
    value = GetCntrctPodrNameSet(FCntrctId);
  } else if (name == u"CntrctPodrAddrSet") {
    value = GetCntrctPodrAddrSet(FCntrctId);
  } else if (name == u"CntrctUslGrpName") {
    value = GetCntrctUslGrpName(FCntrctId);
  } else if (name == u"ContractSm" || name == u"ContractSmProp") {
    QString full, words;
    // One call makes both texts. "ContractSm" takes the figure followed by the words in brackets,
    // "ContractSmProp" the words alone. Without a sum in the row, 0 is spelled out.
    CntrctPrnSmWords(VarToFloatDef(rowVal("CNTRCT_SM"), 0), full, words);
    value = name == u"ContractSm" ? full : words;
  } else if (name == u"CntrctUslDescr") {
    const QString lpuCd = QString::fromLatin1(cCntrctPrnUslDescrLpuCd);
    const QVariant isMed = rowVal("CNTRCT_IS_MED");
    // Where the institution or the contract's flag does not settle the kind of service, 24 spaces
    // keep room for it in the printed sentence. A set flag other than 0 or 1 leaves value
    // untouched.
    if (lpuCd.isEmpty() || !gGlbVar || gGlbVar->LpuCd != lpuCd || VarIsClear(isMed)) value = QString(24, QLatin1Char(' '));
    else if (VarToIntDef(isMed, -1) == 0) value = QStringLiteral("немедицинскую");
    else if (VarToIntDef(isMed, -1) == 1) value = QStringLiteral("реабилитационную");
  } else if (gGlbVar && name == u"LPUAddrDescr") {
    // The test for the global settings is part of each condition here. Without them the name
    // passes through the rest of the chain and value is not set.
    value = glb(gGlbVar->LpuAddrDescr);
  } else if (gGlbVar && name == u"LPUBankDescr") {
    value = glb(gGlbVar->LpuBankDescr);
  } else if (gGlbVar && name == u"LPUBankName") {
    value = glb(gGlbVar->LpuBankName);
  } else if (gGlbVar && name == u"LPUBankBIC") {
    value = glb(gGlbVar->LpuBankBic);
  } else if (gGlbVar && name == u"LPUBankOpAcc") {
    value = glb(gGlbVar->LpuBankOpAcc);
  } else if (gGlbVar && name == u"LPUBankCrAcc") {
    value = glb(gGlbVar->LpuBankCrAcc);
  } else if (gGlbVar && name == u"LPUCntrctDescr") {
    value = glb(gGlbVar->LpuCntrctDescr);
  } else if (gGlbVar && name == u"LPUOGRN") {
    value = glb(gGlbVar->LpuOgrn);
  } else if (gGlbVar && name == u"LPUTel") {
    value = glb(gGlbVar->LpuTel);
  } else if (name == u"LPUBranchAddr" || name == u"LPUBranchName") {
    QString addr, branch;
    const QVariant podr = rowVal("PODR_ID");
    if (!VarIsClear(podr)) {
      // The department's own address comes first; the branch query below supplies one only when
      // this is empty.
      addr = CntrctPrnReadText(q, QStringLiteral("SELECT PODR_ADDR FROM PODR WHERE PODR_ID = :ID"), {{"ID", podr}});
      // The nearest branch among the department and its parents.
      q->Close();
      q->SetSQL(QStringLiteral("SELECT P.PODR_NAME, P.PODR_ADDR FROM GET_PODR_PARENT(:ID) G INNER JOIN PODR P ON (P.PODR_ID = "
                               "G.PODR_ID) WHERE P.PODR_BRANCH = 1 ORDER BY G.PODR_LEV DESC"));
      q->ParamByName(QStringLiteral("ID")).SetAsVariant(podr);
      q->Open();
      if (!q->IsEmpty()) {
        // Only the first row counts, the one with the highest level in the chain of parents. The
        // space after the name separates it from the text that follows; without a branch the text
        // is wholly empty.
        branch = Txt(q, "PODR_NAME") + QLatin1Char(' ');
        if (addr.isEmpty()) addr = Txt(q, "PODR_ADDR");
      }
      q->Close();
    }
    value = name == u"LPUBranchAddr" ? addr : branch;
  } else if (name == u"LPUINN" || name == u"LPUKPP" || name == u"LPUName" || name == u"LPUNameSh" ||
             name == u"TitleDoctMain") {
    // The institution's record is loaded anew for each of these variables. Without global settings
    // the id is -1, and a failed load is thrown to the handler in Prn().
    TLPU lpu(FDtMdObj);
    lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    value = name == u"LPUINN" ? lpu.LpuInn() : name == u"LPUKPP" ? lpu.LpuKpp() : name == u"LPUName" ? lpu.LpuName()
            : name == u"LPUNameSh" ? lpu.LpuNameSh() : lpu.LpuTitleHead();
  } else if (name == u"LPULicense") {
    const QVariant dt = rowVal("CNTRCT_DT_BEG");
    // Takes the licence in force on the contract's begin date; an open end counts as still valid.
    // If several overlap, the one that began last is printed. Without a date in the row, no query
    // runs and the text is empty.
    value = VarIsClear(dt) ? QString()
                           : CntrctPrnReadText(q,
                                               QStringLiteral("SELECT FIRST 1 LPULIC_DESCR FROM LPULICENSE WHERE (LPU_ID = "
                                                              ":LPU) AND (LPULIC_DT_BEG <= :DT) AND ((LPULIC_DT_END IS NULL) "
                                                              "OR (LPULIC_DT_END >= :DT)) ORDER BY LPULIC_DT_BEG DESC"),
                                               {{"LPU", gGlbVar ? gGlbVar->LpuId : -1}, {"DT", dt}});
  } else if (name == u"LPURepresHeader") {
    // One representative for the whole institution comes from the global settings. Otherwise the
    // header belongs to the user named in the row and is taken from that user's entry valid on the
    // contract date, or today when the date is missing.
    if (gGlbVar && gGlbVar->IsCntrctRepresSingle) {
      value = glb(gGlbVar->LpuRepresHeader);
    } else {
      const QVariant dt = rowVal("CNTRCT_DT_BEG");
      value = CntrctPrnReadText(q,
                                QStringLiteral("SELECT FIRST 1 L.LPU_REPRES_HDR FROM USGRLICENSE L INNER JOIN USGRANT G ON "
                                               "(G.USER_ID = L.USER_ID) WHERE (UPPER(G.USER_NAME) = UPPER(:NAME)) AND "
                                               "(L.USGRLIC_DT_BEG <= :DT) AND ((L.USGRLIC_DT_END IS NULL) OR "
                                               "(L.USGRLIC_DT_END >= :DT)) ORDER BY L.USGRLIC_DT_BEG DESC"),
                                {{"NAME", VarToStr(rowVal("USER_NAME"))}, {"DT", VarIsClear(dt) ? QVariant(QDate::currentDate()) : dt}});
    }
  } else if (name == u"LPURepresFooter") {
    // Follows the same choice as the header, but the user's footer is stored without a validity
    // period, so no date takes part.
    value = gGlbVar && gGlbVar->IsCntrctRepresSingle ? glb(gGlbVar->LpuRepresFooter)
                                                     : QVariant(GetUserRepresFooter(VarToStr(rowVal("USER_NAME"))));
  } else if (name == u"PKndPercent") {
    // The coefficient is rounded and not cut: 0.29 * 100 may come out just under 29 in floating
    // point and still has to print as "29".
    value = QString::number(std::lround(VarToFloatDef(rowVal("PKND_CF"), 0) * 100));
  } else if (name == u"PrsCrdNmb") {
    // A card belongs to a patient within a department, so both ids are needed. The suffix follows
    // the number directly, and without a card the text is empty.
    q->Close();
    q->SetSQL(QStringLiteral("SELECT FIRST 1 PRSCRD_NMB, PRSCRD_SUFF_CD FROM PERSCRD WHERE (PRS_CD = :PRS) AND (PODR_ID = :PODR)"));
    q->ParamByName(QStringLiteral("PRS")).SetAsVariant(rowVal("PRS_ID"));
    q->ParamByName(QStringLiteral("PODR")).SetAsVariant(rowVal("PODR_ID"));
    q->Open();
    value = q->IsEmpty() ? QString() : Txt(q, "PRSCRD_NMB") + Txt(q, "PRSCRD_SUFF_CD");
    q->Close();
  } else if (name == u"PrsAddrDescrPlc") {
    value = r && gDtMdAddr ? gDtMdAddr->GetPrsAddrText(r, QStringLiteral("_PLC"), false) : QString();
  } else if (name == u"UslLst" || name == u"UslLstSimple") {
    TDataSet* itm = p.SelItm.DataSet();
    QString text;
    if (itm && itm->Active()) {
      // The report may be going through this very data set when the variable is asked for, so its
      // place is marked and restored after the walk. Otherwise it would be left at the end and the
      // remaining items would not print.
      const TBookmark mark = itm->GetBookmark();
      for (itm->First(); !itm->Eof(); itm->Next()) {
        // The full list gives each item its own line ended by "\r", with code, price and quantity.
        // The simple list puts the names one after another.
        if (name == u"UslLst")
          text += QStringLiteral("(%1) %2, Цена: %3 руб. Колич: %4\r")
                      .arg(Txt(itm, "USL_CD_EXT"), Txt(itm, "USL_NAME"),
                           QString::number(Fld(itm, "CNTRCTITM_PRICE")->AsFloat(), 'f', 2), Txt(itm, "CNTRCTITM_QTTY"));
        else
          text += Txt(itm, "USL_NAME") + QStringLiteral("; ");
      }
      itm->GotoBookmark(mark);
    }
    // Takes off the separator after the last name, so "A; B; " becomes "A; B". An empty text stays
    // empty.
    if (name == u"UslLstSimple") text.chop(2);
    value = text;
  } else if (name == u"UslCdNomSet" || name == u"UslNameNomSet") {
    TDataSet* itm = p.SelItm.DataSet();
    // Unlike the lists above, these variables depend on where the item data set stands and
    // describe the service of its current row. Without an open, filled item set, -1 is passed on.
    const int usl = itm && itm->Active() && !itm->IsEmpty() ? int(VarToIntDef(Val(itm, "USL_ID"), -1)) : -1;
    value = name == u"UslCdNomSet" ? GetUslOperCdSet(usl) : GetUslOperNameSet(usl);
  }
}
