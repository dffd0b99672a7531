/*
 * Runs the ticked data checks of a catalogue over a period and a doctor filter and collects the
 * text lines they produce. ExecChecks stores the run's inputs in the module, turns each ticked
 * entry into a run item and executes the items through RunParallel or, failing that, one by one.
 * Either way an item goes through RunItem, which turns a failure into data, and RunCheck, which
 * calls the method with the arguments its signature asks for. Output is merged only after
 * execution, so finishing order does not affect the list. The remaining methods are helpers the
 * checks share, and they reuse the module's queries, so one module serves one thread at a time.
 */
#include "DMDataCheckIB.h"
#include "LongWork.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "CheckErr.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ParallelReads.h"
#include "DTools2Err.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <set>
#include <thread>

namespace {

// The checks built so far; each check group adds its rows here, in
// catalogue order.
using T = TDtMdDataCheckIB;
// The order of rows here does not set the order of the run: ExecChecks walks the catalogue and
// looks each pair up by its two numbers, taking the first match. The signature of each method
// selects the variant alternative, and with it the arguments RunCheck passes.
const std::vector<TDataCheckRow> cDataCheckTable = {
    {1, 1, &T::Check1_1},   {1, 2, &T::Check1_2},   {1, 3, &T::Check1_3},   {1, 4, &T::Check1_4},
    {1, 5, &T::Check1_5},   {1, 6, &T::Check1_6},   {1, 7, &T::Check1_7},   {1, 8, &T::Check1_8},
    {2, 1, &T::Check2_1},   {2, 2, &T::Check2_2},   {2, 3, &T::Check2_3},   {2, 4, &T::Check2_4},
    {2, 5, &T::Check2_5},   {2, 6, &T::Check2_6},   {2, 7, &T::Check2_7},   {2, 9, &T::Check2_9},
    {2, 10, &T::Check2_10}, {2, 11, &T::Check2_11}, {2, 12, &T::Check2_12}, {2, 13, &T::Check2_13},
    {2, 14, &T::Check2_14}, {3, 1, &T::Check3_1},   {3, 2, &T::Check3_2},   {3, 3, &T::Check3_3},
    {4, 1, &T::Check4_1},   {4, 2, &T::Check4_2},   {5, 1, &T::Check5_1},   {6, 1, &T::Check6_1},   {6, 2, &T::Check6_2},
    {6, 3, &T::Check6_3},   {7, 1, &T::Check7_1},   {7, 2, &T::Check7_2},   {7, 3, &T::Check7_3},
    {7, 5, &T::Check7_5},   {7, 6, &T::Check7_6},   {7, 7, &T::Check7_7},   {7, 8, &T::Check7_8},
    {7, 9, &T::Check7_9},   {7, 10, &T::Check7_10}, {7, 11, &T::Check7_11},
    {8, 1, &T::Check8_1},   {8, 2, &T::Check8_2},   {8, 3, &T::Check8_3},   {8, 4, &T::Check8_4},
    {8, 5, &T::Check8_5},   {8, 6, &T::Check8_6},   {8, 7, &T::Check8_7},   {8, 8, &T::Check8_8},
    {8, 9, &T::Check8_9},   {8, 11, &T::Check8_11}, {8, 12, &T::Check8_12}, {8, 13, &T::Check8_13},
    {8, 14, &T::Check8_14}, {8, 15, &T::Check8_15}, {8, 16, &T::Check8_16},
    {8, 10, &T::Check8_10}, {8, 17, &T::Check8_17}, {8, 18, &T::Check8_18}, {8, 19, &T::Check8_19},
    {8, 20, &T::Check8_20}, {8, 21, &T::Check8_21}, {8, 22, &T::Check8_22}, {8, 23, &T::Check8_23},
    {8, 24, &T::Check8_24}, {8, 25, &T::Check8_25}, {8, 26, &T::Check8_26}, {8, 27, &T::Check8_27},
    {8, 28, &T::Check8_28},
    {9, 1, &T::Check9_1},   {9, 2, &T::Check9_2},   {9, 3, &T::Check9_3},   {9, 4, &T::Check9_4},
    {9, 5, &T::Check9_5},   {10, 1, &T::Check10_1}, {10, 2, &T::Check10_2}, {10, 3, &T::Check10_3},
    {10, 4, &T::Check10_4}, {10, 5, &T::Check10_5}, {10, 6, &T::Check10_6}, {10, 7, &T::Check10_7},
    {10, 8, &T::Check10_8}, {10, 9, &T::Check10_9}, {10, 10, &T::Check10_10}, {10, 11, &T::Check10_11},
    {10, 12, &T::Check10_12}, {10, 13, &T::Check10_13}, {10, 14, &T::Check10_14}, {14, 1, &T::Check14_1}, {14, 2, &T::Check14_2}, {14, 3, &T::Check14_3},
    {15, 1, &T::Check15_1}, {15, 2, &T::Check15_2}, {15, 3, &T::Check15_3},
    {11, 1, &T::Check11_1}, {11, 2, &T::Check11_2}, {13, 1, &T::Check13_1}, {13, 2, &T::Check13_2},
    {13, 4, &T::Check13_4}, {12, 9, &T::Check12_9},
    {12, 1, &T::Check12_1}, {12, 4, &T::Check12_4}, {12, 7, &T::Check12_7}, {12, 8, &T::Check12_8},
    {12, 11, &T::Check12_11}, {12, 2, &T::Check12_2}, {12, 5, &T::Check12_5}, {12, 12, &T::Check12_12},
    {12, 13, &T::Check12_13}, {12, 6, &T::Check12_6}, {12, 10, &T::Check12_10},
    {12, 3, &T::Check12_3}, {12, 14, &T::Check12_14},
};

// Special-case service codes: set A and set B.
const QStringList cDataCheckUslSetA = {"1.1.3.159", "1.1.3.229", "1.1.3.230", "1.1.3.151", "1.1.3.231"};
// No code is in both sets, so a service answers to one group of special-case codes at most.
const QStringList cDataCheckUslSetB = {"1.1.3.142", "1.1.3.143", "1.1.3.144", "1.1.3.145", "1.1.3.146",
                                       "1.1.3.147", "1.1.3.153", "1.1.3.154", "1.1.3.185"};

// Compares whole strings exactly, so "2" does not match "21"; an empty list gives false.
bool dataCheckHasCode(const TStringList& codes, const QString& code) {
  for (int i = 0; i < codes.Count(); ++i)
    if (codes.Strings(i) == code) return true;
  return false;
}

// The owner deletes the query. The text may be empty when a check fills it in later, and no
// database or transaction is assigned here.
TIBQuery* dataCheckQuery(QObject* owner, const char* name, const QString& sql) {
  auto* q = new TIBQuery(owner);
  q->setObjectName(QLatin1String(name));
  q->SetSQL(sql);
  return q;
}

}  // namespace

// Takes its own copy of the dispatch table, creates the lookup queries and connects them. dtMdObj
// is only borrowed and must outlive the module. Nothing is prepared here; whoever runs checks on
// the module prepares IBqryDoct and IBqryPersFIO first.
TDtMdDataCheckIB::TDtMdDataCheckIB(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), Checks(cDataCheckTable), DtMdObj(dtMdObj) {
  // The name valid today of one patient, with the birth date.
  IBqryPersFIO = dataCheckQuery(
      this, "IBqryPersFIO",
      QStringLiteral("SELECT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH "
                     "FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON "
                     "(GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) WHERE (Prs.PRS_CD = :PrsCd)"));
  // Holders of one policy series and number: SQL set by checks 2.10 and 2.11.
  IBqryPersFIOIns = dataCheckQuery(this, "IBqryPersFIOIns", QString());
  // The number of policies of a patient for a payment type.
  IBqryPersInsTmp = dataCheckQuery(
      this, "IBqryPersInsTmp",
      QStringLiteral("SELECT COUNT(*) AS CNT FROM PERSINS Pi WHERE (Pi.PRS_CD = :PrsCd) AND (Pi.TPP_CD = :TppCd)"));
  // The policies of a patient and payment type when the patient had a visit,
  // a case or a course ending in the period.
  IBqryPersIns = dataCheckQuery(
      this, "IBqryPersIns",
      QStringLiteral(
          "SELECT Pi.PRSINS_ID, Pi.TPP_CD, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRSINS_DT_BEG, "
          "Pi.PRSINS_DT_END FROM PERSINS Pi INNER JOIN VISITMED Vm ON (Vm.PRS_CD = Pi.PRS_CD) WHERE (Pi.PRS_CD = "
          ":PrsCd) AND (Pi.TPP_CD = :TppCd) AND ") +
          SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral(":DtBeg"), QStringLiteral(":DtEnd")) +
          QStringLiteral(
          " UNION SELECT Pi.PRSINS_ID, Pi.TPP_CD, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRSINS_DT_BEG, "
          "Pi.PRSINS_DT_END FROM PERSINS Pi INNER JOIN PERSSLUCH Ps ON (Ps.PRS_CD = Pi.PRS_CD) WHERE (Pi.PRS_CD = "
          ":PrsCd) AND (Pi.TPP_CD = :TppCd) AND (Ps.PRSSL_DT_END BETWEEN :DtBeg AND :DtEnd) "
          "UNION SELECT Pi.PRSINS_ID, Pi.TPP_CD, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRSINS_DT_BEG, "
          "Pi.PRSINS_DT_END FROM PERSINS Pi INNER JOIN PERSCURS Pc ON (Pc.PRS_CD = Pi.PRS_CD) WHERE (Pi.PRS_CD = "
          ":PrsCd) AND (Pi.TPP_CD = :TppCd) AND (Pc.PRSCS_DT_END BETWEEN :DtBeg AND :DtEnd)"));
  // The other policies of the patient and payment type starting within a span.
  IBqryPersInsDbl = dataCheckQuery(
      this, "IBqryPersInsDbl",
      QStringLiteral("SELECT Pi.TPP_CD, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRSINS_DT_BEG, "
                     "Pi.PRSINS_DT_END FROM PERSINS Pi WHERE (Pi.PRS_CD = :PrsCd) AND (Pi.TPP_CD = :TppCd) AND "
                     "(Pi.PRSINS_ID <> :PrsInsId) AND (Pi.PRSINS_DT_BEG BETWEEN :PrsInsDtBeg AND :PrsInsDtEnd)"));
  // The visits of a course's patient from a date to the course's end, with
  // their main diagnoses, doctors and payment kinds.
  IBqryPrsCsCheck = dataCheckQuery(
      this, "IBqryPrsCsCheck",
      QStringLiteral(
          "SELECT DISTINCT Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vd.DSUN_CD, Vu.PRSSL_ID, Vu.TPP_CD AS "
          "TPP_CD_USL, Ps.TPP_CD AS TPP_CD_PRSSL FROM PERSCURS Pc LEFT OUTER JOIN VISITMED Vm ON (Vm.PRS_CD = "
          "Pc.PRS_CD) LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN VISITDS Vd ON "
          "(Vd.VISUSL_ID = Vu.VISUSL_ID) LEFT OUTER JOIN PERSSLUCH Ps ON (Ps.PRSSL_ID = Vu.PRSSL_ID) LEFT OUTER JOIN "
          "MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) LEFT OUTER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = "
          "Mpi.DOCTSPC_ID) LEFT OUTER JOIN DOCT Dct ON (Dct.DOCT_ID = Dsp.DOCT_ID) LEFT OUTER JOIN MEDSPEC Msp ON "
          "(Msp.MDSPC_ID = Dsp.MDSPC_ID) WHERE (Vd.DSTP_CD = 1) AND (Pc.PRSCS_CD = :PrsCsCd) AND ") +
          SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral(":DtBeg"), QStringLiteral("Pc.PRSCS_DT_END")) +
          QStringLiteral(" ORDER BY Vm.VIS_DT"));
  // The visits of a patient in a span whose main diagnosis has a similarity code.
  IBqryDSSmlrVisMed = dataCheckQuery(
      this, "IBqryDSSmlrVisMed",
      QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Ms.MDPRSSET_DESCR, Vd.DSUN_CD FROM VISITMED Vm INNER JOIN VISITUSL Vu "
                     "ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = Vu.VISUSL_ID) AND "
                     "(Vd.DSTP_CD = 1)) INNER JOIN DSSMLR Dsm ON (Dsm.DSUN_CD = Vd.DSUN_CD) LEFT OUTER JOIN MEDPERSSET "
                     "Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) WHERE (Vm.PRS_CD = :PrsCd) AND ") +
          SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral(":DtBeg"), QStringLiteral(":DtEnd")) +
          QStringLiteral(" AND (Dsm.DSUN_CD_SMLR = :DSUnCdSmlr) ORDER BY Vm.VIS_DT"));
  // The visits of a case with their staff sets and main diagnoses.
  IBqryVisMedPersSl = dataCheckQuery(
      this, "IBqryVisMedPersSl",
      QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Ms.MDPRSSET_DESCR, Vd.DSUN_CD FROM VISITUSL Vu INNER JOIN VISITMED Vm "
                     "ON (Vm.VISMD_CD = Vu.VISMD_CD) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = Vu.VISUSL_ID) AND "
                     "(Vd.DSTP_CD = 1)) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) WHERE "
                     "(Vu.PRSSL_ID = :PrsSlId) ORDER BY Vm.VIS_DT"));
  // Other courses of the patient with the same number ending within a span.
  IBqryPersCursDbl = dataCheckQuery(
      this, "IBqryPersCursDbl",
      QStringLiteral("SELECT COUNT(*) AS CNT FROM PERSCURS Pc WHERE (Pc.PRSCS_DT_END BETWEEN :PrsCsDtBeg AND "
                     ":PrsCsDtEnd) AND (Pc.PRS_CD = :PrsCd) AND (Pc.PRSCS_CD <> :PrsCsCd) AND (Pc.PRSCS_NMB = "
                     ":PrsCsNmb)"));
  // The main doctors of the closed services of one completed case.
  IBqryDoct = dataCheckQuery(
      this, "IBqryDoct",
      QStringLiteral("SELECT DISTINCT Doct.DOCT_CD FROM VISITUSL VisUsl INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = "
                     "VisUsl.VISMD_CD) INNER JOIN MEDPERSSETITM MdPrsSetItm ON ((MdPrsSetItm.MDPRSSET_ID = "
                     "VisMd.MDPRSSET_ID) AND (MdPrsSetItm.DOCTSPC_MAIN = 1)) INNER JOIN DOCTSPEC DoctSpc ON "
                     "(DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) INNER JOIN DOCT Doct ON (Doct.DOCT_ID = "
                     "DoctSpc.DOCT_ID) WHERE (VisUsl.PRSSL_ID = :PrsSlId) AND (VisUsl.PRSSL_CLOSED = 1)"));
  clDSTmp = new TClientDataSet(this);
  clDSTmp->setObjectName(QStringLiteral("clDSTmp"));
  // These two calls receive the module and not the single queries, so a new query of this module
  // belongs above them.
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdQry = new TDtMdQry(this, DtMdObj);
  LastErrMsg.clear();
  AppProc = new TAppProcObj(DtMdObj);
}

// AppProc is created without an owner and must be deleted by hand, while the queries and DtMdQry
// are created with this module as owner. DtMdObj belongs to the caller and is left alone.
TDtMdDataCheckIB::~TDtMdDataCheckIB() { delete AppProc; }

const std::vector<TDataCheckRow>& TDtMdDataCheckIB::BuiltChecks() { return cDataCheckTable; }

// A pair that is not listed counts as fit for a worker, so a new check that asks, writes or
// touches the progress window has to be added to the set, or it would do so outside the calling
// thread.
bool TDtMdDataCheckIB::RunsInWorker(int grp, int det) {
  // Questions, corrections, the progress window's cancel, model objects.
  static const std::set<std::pair<int, int>> cHere = {{8, 14}, {8, 15},  {8, 16},  {8, 25}, {8, 26}, {8, 28},
                                                      {10, 13}, {12, 3}, {12, 9}, {13, 4}, {14, 3}};
  return !cHere.contains({grp, det});
}

bool TDtMdDataCheckIB::ExecChecks(TReportPrm* reportPrm, TCheckErrLst* checkErrLst, QStringList& lines) {
  DtBeg = PrmToDate(reportPrm->DtBeg);
  DtEnd = PrmToDate(reportPrm->DtEnd);
  DoctIdSet = QString(reportPrm->DoctIdSet.Get()).left(4096);
  CorrData = reportPrm->CorrDataChecked;
  LastWorkers = 0;
  // The check named in the failure text. Both stay -1 until a check is reached, so an error while
  // preparing the queries reads "Проверка: -1.-1 (...)".
  int grp = -1, det = -1;
  bool ok = false;
  {
    // This block bounds the life of the wait cursor and the progress window: both are gone before
    // the method returns.
    TWaitCursor cursor;
    std::unique_ptr<TfrmIndic> indic(new TfrmIndic(TIndicCancel::Stops));
    Indic = indic.get();
    try {
      // The doctor filter reaches SQL only as checked integer ids.
      FDoctIdList = DoctIdSet.trimmed() == QLatin1String("-1") ? QString() : CsvToIdList(DoctIdSet);
      // Both are prepared once for the whole run, because a lookup such as OpenPersFIO only
      // changes the parameter and reopens the query.
      IBqryDoct->Prepare();
      IBqryPersFIO->Prepare();
      const int n = checkErrLst->CheckedCount();
      indic->SetMaxValue(n);
      indic->show();
      indic->repaint();
      // Items are held by pointer because their atomic flag makes them impossible to move, and
      // because RunParallel keeps raw pointers to them.
      std::vector<std::unique_ptr<TRunItem>> items;
      for (int i = 0; i < checkErrLst->Count(); ++i) {
        const TCheckErrGrp* g = checkErrLst->Grp(i);
        for (int j = 0; j < g->Count(); ++j) {
          const TCheckErrDet* d = g->Det(j);
          if (!d->Checked) continue;
          auto item = std::make_unique<TRunItem>();
          item->Grp = g->Nmb;
          item->Det = d->Nmb;
          // The position among the ticked checks, counted from 0. It decides which of several
          // failures is the earliest.
          item->Index = int(items.size());
          for (const TDataCheckRow& row : Checks)
            if (row.Grp == item->Grp && row.Det == item->Det) {
              // Points into this module's Checks, and workers follow the same pointer, so Checks
              // must not change while a run is going on.
              item->Row = &row;
              break;
            }
          // An entry without a row is added too: it produces no lines but still counts as finished
          // and moves the progress bar.
          items.push_back(std::move(item));
        }
      }
      // hardware_concurrency may return 0 when the number is unknown; that counts as one core.
      const int cores = std::max(1, int(std::thread::hardware_concurrency()));
      // The setting can only lower the number: on 8 cores 0 gives 8, 3 gives 3 and 20 gives 8.
      const int workers = ParallelWorkers > 0 ? std::min(ParallelWorkers, cores) : cores;
      // RunParallel returns false only before any item has run, so the loop below can then start
      // from the first item without running a check twice. When it returns true, the loop is
      // skipped.
      if (workers < 2 || SqlLog || !RunParallel(items, workers, n))
        for (auto& item : items) {
          grp = item->Grp;
          det = item->Det;
          indic->SetStatusText(QStringLiteral("Обработка %1.%2 (запущено %3 проверок)").arg(grp).arg(det).arg(n));
          RunItem(*item);
          item->Done = true;
          // Later items stay empty, and the joining loop below stops at this same item, so it
          // never reaches them.
          if (item->Failed) break;
          indic->StepIt();
          indic->repaint();
        }
      // The lines in catalogue order, up to the first failure.
      for (auto& item : items) {
        // Set again here because items may have finished in another order; the failure text has to
        // name the check whose result is being joined.
        grp = item->Grp;
        det = item->Det;
        for (const auto& [shown, viaHandler] : item->Shown) {
          try {
            // Rethrowing gives the handlers a live exception of its original type. In a run one
            // after the other the list is empty, since those errors were shown as they came up.
            std::rethrow_exception(shown);
          } catch (const std::exception& e) {
            if (viaHandler) AppHandleException(this, e);
            else ShowExceptionMsg(this, &e, QString());
          }
        }
        // Added before the failure is tested, so whatever a failed check found up to its error is
        // kept as well.
        lines << item->Lines;
        // Leads to the handler below, which builds the final text: with 2.5 failing on "X" it is
        // "Проверка: 2.5 (X)", and the lines of the checks after it are left out.
        if (item->Failed) throw Exception(item->Error);
      }
      ok = true;
    } catch (const std::exception& e) {
      // The message is filled in last, so a "%1" inside it is not taken for a placeholder.
      LastErrMsg = QStringLiteral("Проверка: %1.%2 (%3)").arg(grp).arg(det).arg(ExceptionMessage(e));
    }
    // The cleanup runs whatever happened.
    FCancel = nullptr;
    // FCancel, reset just above, points to a local variable of RunParallel and must not be kept
    // after the run. FKeepShown is reset here too because an exception may leave RunParallel
    // before its own reset.
    FKeepShown = false;
    // Each query has its own try block, so a failure on the first does not keep the second from
    // being closed.
    for (TIBQuery* q : {IBqryPersFIO, IBqryDoct}) {
      try {
        q->Close();
        q->Unprepare();
      } catch (const std::exception&) {
        // A query that never prepared has nothing to give back.
      }
    }
    Indic = nullptr;
  }
  return ok;
}

// A check can fail in two ways, by returning false with LastErrMsg set or by throwing, and both
// end as Failed with a text. Clearing LastErrMsg first keeps the text of an earlier check from
// being reported for this one.
void TDtMdDataCheckIB::RunItem(TRunItem& item) {
  FShown.clear();
  LastErrMsg.clear();
  try {
    if (item.Row && !RunCheck(*item.Row, item.Lines)) {
      item.Failed = true;
      item.Error = LastErrMsg;
    }
  } catch (const std::exception& e) {
    item.Failed = true;
    item.Error = ExceptionMessage(e);
  }
  // Moves the kept errors into the item and leaves FShown empty for the next check of this module.
  item.Shown = std::exchange(FShown, {});
}

// Splits the items into a pool for the workers and a list for the calling thread, runs both at
// once and returns when both are done. The workers use this method's local variables by reference,
// so it has to wait for them before it returns.
bool TDtMdDataCheckIB::RunParallel(std::vector<std::unique_ptr<TRunItem>>& items, int workers, int checked) {
  QString name;
  QStringList params;
  if (!TParallelReads::Target(DtMdObj->Database(), name, params)) return false;
  std::vector<TRunItem*> pool, here;
  for (auto& item : items) (item->Row && RunsInWorker(item->Grp, item->Det) ? pool : here).push_back(item.get());
  if (pool.empty()) return false;
  // A worker beyond the number of pool items would have nothing to do: 8 workers for 3 items
  // become 3.
  workers = std::min(workers, int(pool.size()));
  GlbVarGet(DtMdObj);  // the settings the checks read, made here before any worker reads them
  std::atomic<size_t> next{0};
  std::atomic<int> firstFailed{INT_MAX}, ended{0};
  std::atomic<bool> cancel{false};
  // Lowers firstFailed to the smallest failed index. A failed exchange reloads seen, so if items 4
  // and 5 fail together the result is 4 whichever thread comes first.
  const auto failedAt = [&](const TRunItem& item) {
    int seen = firstFailed.load();
    while (item.Index < seen && !firstFailed.compare_exchange_weak(seen, item.Index)) {
    }
  };
  const auto take = [&](TDtMdDataCheckIB& dm) {
    // The atomic increment gives each index to exactly one thread, so no item is run twice.
    for (size_t k; (k = next++) < pool.size();) {
      TRunItem& item = *pool[k];
      // Only items after the earliest failure are skipped, as their lines would be dropped anyway.
      // With a failure at 5, item 3 still runs, since its lines are needed and it may fail itself,
      // while item 8 does not.
      if (item.Index < firstFailed.load()) dm.RunItem(item);
      // Must come before Done is set: a thread that sees all earlier items done then also sees
      // their failures in firstFailed.
      if (item.Failed) failedAt(item);
      // Set for skipped items too, otherwise the progress count and earlierDone would wait for
      // them.
      item.Done = true;
    }
  };
  int started = 0;
  {
    TParallelReads reads(DtMdObj->Database(), name, params, workers);
    for (; started < workers; ++started) {
      try {
        reads.StartSnapshot([&](TIBDatabase& db, TIBTransaction&) {
          // Counts the worker as ended even when it leaves by an exception. Being declared first,
          // it is destroyed last, after the worker's module and model object are gone.
          struct TEnd {
            std::atomic<int>& N;
            ~TEnd() { ++N; }
          } end{ended};
          // No owner is passed, since a QObject cannot have a parent living in another thread. dm
          // is declared after obj because it keeps a pointer to it and so has to be destroyed
          // first.
          TDtMdObj obj(nullptr, &db);
          TDtMdDataCheckIB dm(nullptr, &obj);
          dm.Checks = Checks;
          // ExecChecks is not called on a worker's module, so the inputs it would have set are
          // copied by hand. A new input of the run has to be added here too.
          dm.DtBeg = DtBeg;
          dm.DtEnd = DtEnd;
          dm.DoctIdSet = DoctIdSet;
          dm.CorrData = CorrData;
          dm.FDoctIdList = FDoctIdList;
          dm.FKeepShown = true;
          dm.FCancel = &cancel;
          dm.IBqryDoct->Prepare();
          dm.IBqryPersFIO->Prepare();
          take(dm);
        });
      } catch (const std::exception&) {
        if (started == 0) return false;  // no attachment: the run goes on here alone
        // At least one worker is running, so the run continues with fewer of them.
        break;
      }
    }
    LastWorkers = started;
    // From here on the checks of the calling thread stop on the same flag as the workers.
    FCancel = &cancel;
    FKeepShown = true;  // every check's errors shown after the run, in catalogue order
    int stepped = 0;
    // The window counts the finished checks and names the first one not finished.
    // A Cancel reaches the workers by their flag; once a check of this thread
    // was stopped by it, the panel's turns raise it again: here it only sets
    // the flag, so the run still waits for its workers and ends by the failed
    // checks, the first of which names the run's failure.
    const auto progress = [&] {
      try {
        QApplication::processEvents();
        if (Indic->CancelRequested()) cancel = true;
        int done = 0;
        const TRunItem* first = nullptr;
        for (auto& item : items) {
          if (item->Done) ++done;
          else if (!first) first = item.get();
        }
        if (first)
          Indic->SetStatusText(
              QStringLiteral("Обработка %1.%2 (запущено %3 проверок)").arg(first->Grp).arg(first->Det).arg(checked));
        // Several checks may finish between two calls: with 3 steps made and 6 checks done, the
        // bar moves three times.
        for (; stepped < done; ++stepped) Indic->StepIt();
      } catch (const ECancelled&) {
        cancel = true;
      }
    };
    const auto earlierDone = [&](const TRunItem* item) {
      for (auto& other : items)
        if (other->Index < item->Index && !other->Done) return false;
      return true;
    };
    // A correction (12.9 with the correction flag) runs last here: it writes only when every earlier
    // check ended well, as in the run one after the other.
    std::stable_partition(here.begin(), here.end(),
                          [this](const TRunItem* item) { return !(CorrData && item->Grp == 12 && item->Det == 9); });
    for (TRunItem* item : here) {
      progress();
      if (CorrData && item->Grp == 12 && item->Det == 9)
        while (!earlierDone(item)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          progress();
        }
      // For the correction this test comes after the wait, so a failure of any earlier check is
      // already known and the correction is skipped.
      if (item->Index < firstFailed.load()) RunItem(*item);
      if (item->Failed) failedAt(*item);
      item->Done = true;
    }
    // Polls the count instead of going straight to Wait, so the window keeps repainting and a
    // cancel still reaches the workers.
    while (ended.load() < started) {
      progress();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    try {
      reads.Wait();
    } catch (const std::exception&) {
      // A worker that could not start leaves its checks to this thread.
    }
    // Brings the bar up to the checks that finished after the last turn of the loop.
    progress();
  }
  // Continues with the same counter, and with FKeepShown still set, so errors from these checks
  // are also kept and shown in their place.
  take(*this);  // what no worker took
  FKeepShown = false;
  return true;
}

// The type of the stored member pointer alone decides the call. The void shapes count as success
// unless they throw; only the Boolean shape can return false.
bool TDtMdDataCheckIB::RunCheck(const TDataCheckRow& row, QStringList& lines) {
  return std::visit(
      [&](auto method) -> bool {
        using T = decltype(method);
        // The tests have to be if constexpr: with a plain if every branch would be compiled for
        // every method type, and the argument lists would not match.
        if constexpr (std::is_same_v<T, TCheckPeriodDoct>) (this->*method)(DoctIdSet, lines, DtBeg, DtEnd);
        else if constexpr (std::is_same_v<T, TCheckPeriod>) (this->*method)(lines, DtBeg, DtEnd);
        else if constexpr (std::is_same_v<T, TCheckDtBeg>) (this->*method)(lines, DtBeg);
        else if constexpr (std::is_same_v<T, TCheckNoPeriod>) (this->*method)(lines);
        else if constexpr (std::is_same_v<T, TCheckCorrData>) (this->*method)(CorrData, lines);
        else return (this->*method)(lines, DtBeg, DtEnd);
        return true;
      },
      row.Method);
}

// Begins with AND, so it can only follow an existing condition. With FDoctIdList "3,7", alias "Ds"
// and plusZero it gives " AND (Ds.DOCT_ID + 0 IN (3,7))"; the "+ 0" makes the column an
// expression, which keeps the database from using an index on it.
QString TDtMdDataCheckIB::DoctCond(const QString& alias, bool plusZero) const {
  if (FDoctIdList.isEmpty()) return QString();
  return QStringLiteral(" AND (%1.DOCT_ID%2 IN (%3))").arg(alias, plusZero ? QStringLiteral(" + 0") : QString(), FDoctIdList);
}

QString TDtMdDataCheckIB::DtBegSql() const { return QStringLiteral("'%1'").arg(DateToStr(DtBeg)); }
QString TDtMdDataCheckIB::DtEndSql() const { return QStringLiteral("'%1'").arg(DateToStr(DtEnd)); }
QString TDtMdDataCheckIB::DtPeriodCond(const QString& column) const { return SqlDayPeriodCond(column, DtBeg, DtEnd); }

// The first hit gets number 1 and brings the header with it, so a check without hits leaves no
// header in the list.
int TDtMdDataCheckIB::THits::Next() {
  AddHeaderOnce(Lines, Added, Header);
  return ++Nmb;
}

// Works on the one IBqryRead1 of DtMdQry, so the row callback must not call EachRow again: that
// would close the query this loop is still reading. NameLine and PersFIO can be called from it, as
// they use a query of their own.
void TDtMdDataCheckIB::EachRow(const QString& sql, const std::function<void(TIBQuery*)>& row,
                               const std::function<void(TIBQuery*)>& bind) {
  TIBQuery* q = DtMdQry->IBqryRead1();
  q->Close();
  SqlText = sql;
  q->SetSQL(SqlText);
  // Comes after SetSQL because the parameters belong to the new text, and before Open because they
  // must have values by then.
  if (bind) bind(q);
  // Recorded before opening, so a statement that fails is in the log as well.
  if (SqlLog) SqlLog->emplace_back(SqlText, bind);
  q->Open();
  // Closes the query also when the callback or a cancel throws. The destructor swallows errors
  // because an exception leaving it would end the program.
  struct TCloser {
    TIBQuery* Q;
    ~TCloser() {
      try {
        Q->Close();
      } catch (const std::exception&) {
        // Closing a failed query gives nothing back.
      }
    }
  } closer{q};
  for (q->First(); !q->Eof(); q->Next()) {
    // Tested once for each row, so a cancel takes effect between rows and not while the statement
    // is being opened.
    if (FCancel && FCancel->load()) throw Exception(QString::fromUtf8(cDataCheckCancelText));
    // One by one on the GUI thread: the loop turns and "Отмена" stops here
    // (a worker's loop has no long work: nothing happens).
    TLongWork::Turn();
    row(q);
  }
}

void TDtMdDataCheckIB::ShowCheckError(const std::exception& e, bool viaHandler) {
  // The exception pointer keeps the error alive after the catch block has ended, which the
  // reference e would not.
  if (FKeepShown) FShown.emplace_back(std::current_exception(), viaHandler);
  else if (viaHandler) AppHandleException(this, e);
  else ShowExceptionMsg(this, &e, QString());
}

QString TDtMdDataCheckIB::PersFIO(int prsCd) {
  TIBQuery* q = OpenPersFIO(prsCd);
  auto t = [q](const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); };
  // The three parts are filled in by one call, so a percent sign in a name is not read as a
  // placeholder.
  return QStringLiteral("%1 %2 %3").arg(t("PRS_SURNAME"), t("PRS_NAME"), t("PRS_PATRONYMIC"));
}

// The flag belongs to the caller, one for each section; it is set here on the first call and later
// calls add nothing.
void TDtMdDataCheckIB::AddHeaderOnce(QStringList& lines, bool& added, const QString& header) {
  if (added) return;
  added = true;
  lines << QString() << header << QString();
}

// Returns the module's shared query, still open. The next call, also one made through NameLine or
// PersFIO, replaces its row, so read the fields before asking for another patient.
TIBQuery* TDtMdDataCheckIB::OpenPersFIO(int prsCd) {
  IBqryPersFIO->Close();
  IBqryPersFIO->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
  IBqryPersFIO->Open();
  return IBqryPersFIO;
}

QString TDtMdDataCheckIB::NameLine(int nmb, int prsCd) {
  TIBQuery* q = OpenPersFIO(prsCd);
  auto t = [q](const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); };
  return QStringLiteral("%1 Код: %2 ФИО: %3 %4 %5").arg(nmb).arg(prsCd).arg(t("PRS_SURNAME"), t("PRS_NAME"), t("PRS_PATRONYMIC"));
}

bool TDtMdDataCheckIB::UslSpcOccurAllowed2122(const QString& uslCdExt, const TStringList& spcOccurCds) {
  return (dataCheckHasCode(spcOccurCds, QStringLiteral("21")) && cDataCheckUslSetA.contains(uslCdExt)) ||
         (dataCheckHasCode(spcOccurCds, QStringLiteral("22")) && cDataCheckUslSetB.contains(uslCdExt));
}

bool TDtMdDataCheckIB::UslSpcOccurAllowed1620(const QString& uslCdExt, const TStringList& spcOccurCds) {
  bool a = false;
  for (const char* c : {"17", "18", "19", "20"}) a = a || dataCheckHasCode(spcOccurCds, QLatin1String(c));
  return (a && cDataCheckUslSetA.contains(uslCdExt)) ||
         (dataCheckHasCode(spcOccurCds, QStringLiteral("16")) && cDataCheckUslSetB.contains(uslCdExt));
}
