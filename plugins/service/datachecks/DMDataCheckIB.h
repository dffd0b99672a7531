#pragma once
// TDtMdDataCheckIB: the data-check module of the service library. ExecChecks
// runs the checks selected in the catalogue, in catalogue order, over the
// period and doctors of the parameter block, with a progress window, and
// appends what they find to the caller's list; the first failure ends the
// run with "Проверка: G.D (message)".
//
// Each check is a method found through one dispatch table of (group, check,
// shape, member pointer); the shape says which parameters it takes. A pair
// without a row does nothing (the check groups add their rows). The helpers
// below carry the contract every check keeps: the doctor condition, the
// period literals, the section header added once and the numbered name line.
//
// The independent checks run at the same time, each worker a module of its
// own on an attachment of its own (TParallelReads, the connection's own
// parameters), as many workers as the machine has cores up to
// ParallelWorkers; the checks that write, ask, correct, use the progress
// window or the shared model objects run in the calling thread meanwhile.
// Every check writes its own lines; they are joined in catalogue order, so
// the list reads as a run of one check after the other. The errors a check
// shows and goes on after are then shown after the run, in catalogue order.
// A run recording its statements (SqlLog) runs in the calling thread alone.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class TAppProcObj;
class TCheckErrLst;
class TClientDataSet;
class TDtMdDataCheckIB;
class TDtMdObj;
class TPerson;
class TDtMdQry;
class TIBQuery;
class TStringList;
struct TReportPrm;

// The parameter shapes of the check methods.
using TCheckPeriodDoct = void (TDtMdDataCheckIB::*)(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg,
                                                    const QDate& dtEnd);
using TCheckPeriod = void (TDtMdDataCheckIB::*)(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
using TCheckDtBeg = void (TDtMdDataCheckIB::*)(QStringList& lines, const QDate& dtBeg);
using TCheckNoPeriod = void (TDtMdDataCheckIB::*)(QStringList& lines);
using TCheckCorrData = void (TDtMdDataCheckIB::*)(bool corrData, QStringList& lines);
// False stops the run with LastErrMsg.
using TCheckPeriodBool = bool (TDtMdDataCheckIB::*)(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
using TCheckMethod =
    std::variant<TCheckPeriodDoct, TCheckPeriod, TCheckDtBeg, TCheckNoPeriod, TCheckCorrData, TCheckPeriodBool>;

// What a cancelled run ends with.
inline constexpr const char* cDataCheckCancelText = "Принудительная отмена процесса.";

struct TDataCheckRow {
  qint16 Grp;
  qint16 Det;
  TCheckMethod Method;
};

class TDtMdDataCheckIB : public QObject {
public:
  TDtMdDataCheckIB(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdDataCheckIB() override;

  // False after a failure, with its text in LastErrMsg; the lines found
  // before it stay in the list.
  bool ExecChecks(TReportPrm* reportPrm, TCheckErrLst* checkErrLst, QStringList& lines);

  // The special-case codes "21"/"22" (and "16"-"20") that allow a service.
  static bool UslSpcOccurAllowed2122(const QString& uslCdExt, const TStringList& spcOccurCds);
  static bool UslSpcOccurAllowed1620(const QString& uslCdExt, const TStringList& spcOccurCds);

  // The checks' dispatch table (the module's copy of the built checks). The
  // workers run its rows on modules of this class: a subclass's own checks
  // run with ParallelWorkers 1.
  static const std::vector<TDataCheckRow>& BuiltChecks();
  std::vector<TDataCheckRow> Checks;
  // Whether the check may run in a worker: it reads through the module's own
  // queries only (no question, correction, progress window or model object).
  static bool RunsInWorker(int grp, int det);
  // The most workers of a run (the machine's cores when below 1); 1 runs
  // every check in the calling thread, one after the other.
  int ParallelWorkers = 0;
  // The workers of the last run (0: it ran in the calling thread alone).
  int LastWorkers = 0;

  // ---- the contract helpers of the checks -----------------------------
  // " AND (<alias>.DOCT_ID IN (ids))" for the doctor filter of the run
  // (checked when the run started), empty for "-1"; plusZero writes
  // "DOCT_ID + 0".
  QString DoctCond(const QString& alias, bool plusZero = false) const;
  // The period dates as quoted SQL literals in the short date format (for
  // DATE columns).
  QString DtBegSql() const;
  QString DtEndSql() const;
  // The period over whole days on a timestamp column (SqlDayPeriodCond):
  // a visit of the last day at any hour is inside.
  QString DtPeriodCond(const QString& column) const;
  // The empty line, the header and the empty line before a section's first hit.
  static void AddHeaderOnce(QStringList& lines, bool& added, const QString& header);
  // "%d Код: %d ФИО: %s %s %s" of the patient's name valid today.
  QString NameLine(int nmb, int prsCd);
  // The name fields of the patient (IBqryPersFIO reopened with the code).
  TIBQuery* OpenPersFIO(int prsCd);

  // The running number of a check's hits: the header goes before the first.
  struct THits {
    QStringList& Lines;
    QString Header;
    int Nmb = 0;
    bool Added = false;
    // Adds the header once and returns the next number.
    int Next();
  };
  // Runs sql on IBqryRead1 (its parameters set by bind) and calls row for
  // each row; the query is closed at the end.
  void EachRow(const QString& sql, const std::function<void(TIBQuery*)>& row,
               const std::function<void(TIBQuery*)>& bind = {});
  // When set, EachRow records each main statement with its parameter
  // setter (the benchmark replays them bare).
  std::vector<std::pair<QString, std::function<void(TIBQuery*)>>>* SqlLog = nullptr;
  // "Surname Name Patronymic" valid today.
  QString PersFIO(int prsCd);
  // A check's error after which it goes on, shown at once through the host's
  // handler (viaHandler) or as an exception message; while workers run it is
  // kept and shown after the run. Called inside the catch block of e.
  void ShowCheckError(const std::exception& e, bool viaHandler);
  // The second step of the main-medical-service checks (8.25, 10.13): sql
  // gives the services of withOper whose operation is not allowed for their
  // service (VISUSL_ID, OPER_CD, PRS_CD, VIS_DT, MDPRSSET_DESCR, USL_CD_EXT);
  // one numbered line each, in the order of withOper.
  void OperNotAllowedLines(const std::vector<int>& withOper, const QString& sql,
                           const std::function<QString(int)>& fio, int& nmb, QStringList& found);

  // ---- group 1: main diagnosis (DMDataCheckDgnsIns.cpp) -----------------
  void Check1_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check1_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check1_3(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check1_4(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check1_5(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check1_6(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check1_7(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check1_8(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // ---- group 2: insurance policies (DMDataCheckDgnsIns.cpp) -------------
  void Check2_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_3(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_4(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_5(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_6(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_7(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_9(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_10(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_11(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_12(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check2_13(QStringList& lines, const QDate& dtBeg);
  void Check2_14(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // ---- groups 3, 4, 6, 7: results, weekend visits, service groups,
  // courses (DMDataCheckCsVis.cpp) -------------------------------------------
  void Check3_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check3_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check3_3(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check4_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check4_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check6_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check6_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check6_3(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_1(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_2(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_3(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_5(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_6(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_7(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_8(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_9(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_10(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check7_11(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);

  // ---- group 8: completed cases (DMDataCheckPrsSl.cpp) -------------------
  void Check8_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_3(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_4(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_5(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_6(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_7(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_8(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_9(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_11(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_12(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_13(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_14(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_15(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_16(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // ---- group 8: examination cases, services, diagnoses and quantities
  // (DMDataCheckPrsSlExm.cpp) -------------------------------------------------
  void Check8_10(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_17(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_18(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_19(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_20(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_21(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_22(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_23(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_24(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_25(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_26(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check8_27(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // False (with LastErrMsg) when a case fails to load or to compare.
  bool Check8_28(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // Processes pending events; "Принудительная отмена процесса." when the
  // progress window's cancel button was pressed.
  void CheckCancelled();
  // ---- groups 11, 13: disease characters for reports, special cases
  // (DMDataCheckRepSpc.cpp) ---------------------------------------------------
  void Check11_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check11_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check13_1(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check13_2(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check13_4(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // Patients with more than one open social-status period; with corrData and
  // the user's Yes, CorrScStOverlaps closes the overlapped ones.
  void Check12_9(bool corrData, QStringList& lines);
  // The other patient document checks (DMDataCheckPrsDoc.cpp).
  void Check12_1(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check12_4(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check12_7(QStringList& lines);
  void Check12_8(QStringList& lines);
  void Check12_11(QStringList& lines);
  void Check12_2(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check12_5(QStringList& lines);
  void Check12_6(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check12_10(QStringList& lines);
  void Check12_3(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  bool Check12_14(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // False (with LastErrMsg) on an error.
  bool Check12_12(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  bool Check12_13(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // Closes the overlapped open periods of the loaded persons in one write
  // transaction, their description lines after the correction line in
  // reportList. On failure everything is rolled back, the lines it added are
  // replaced by the cancel line and errText holds the error.
  bool CorrScStOverlaps(const std::vector<TPerson*>& persons, QStringList& reportList, QString& errText);
  // ---- groups 5, 9, 10: notifications, services and payment kinds, visits
  // (DMDataCheckUslVis.cpp) ---------------------------------------------------
  void Check5_1(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check9_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check9_2(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check9_3(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check9_4(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check9_5(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_1(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_3(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_4(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_5(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_6(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_7(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_8(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_9(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_10(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_11(QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_12(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_13(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check10_14(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // ---- groups 14, 15: dispensary registration, reference books
  // (DMDataCheckDspRef.cpp) ---------------------------------------------------
  void Check14_1(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check14_2(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check14_3(const QString& doctIdSet, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  void Check15_1(QStringList& lines);
  void Check15_2(QStringList& lines);
  void Check15_3(QStringList& lines);

  TIBQuery* IBqryPersFIO;
  TIBQuery* IBqryPersFIOIns;
  TIBQuery* IBqryPersInsTmp;
  TIBQuery* IBqryPersIns;
  TIBQuery* IBqryPersInsDbl;
  TIBQuery* IBqryPrsCsCheck;
  TIBQuery* IBqryDSSmlrVisMed;
  TIBQuery* IBqryVisMedPersSl;
  TIBQuery* IBqryPersCursDbl;
  TIBQuery* IBqryDoct;
  TClientDataSet* clDSTmp;

  QString SqlText;
  QString LastErrMsg;
  TAppProcObj* AppProc;
  TDtMdQry* DtMdQry;
  TDtMdObj* DtMdObj;
  QDate DtBeg;
  QDate DtEnd;
  QString DoctIdSet;
  bool CorrData = false;

  // The progress window of the run, while it runs (tests read its state).
  class TfrmIndic* Indic = nullptr;

private:
  // Calls the method of the row with its shape's parameters; false from a Boolean check.
  bool RunCheck(const TDataCheckRow& row, QStringList& lines);
  // One selected check of a run and what it found.
  struct TRunItem {
    const TDataCheckRow* Row = nullptr;  // null: a pair without a row
    int Grp = 0, Det = 0;
    QStringList Lines;
    QString Error;  // the failure's text
    std::vector<std::pair<std::exception_ptr, bool>> Shown;  // a worker's errors to show
    int Index = 0;  // in catalogue order
    bool Failed = false;
    std::atomic<bool> Done{false};
  };
  // Runs the item here; its failure becomes its Error.
  void RunItem(TRunItem& item);
  // Runs the items with workers beside the calling thread; false when no
  // worker could attach (nothing run then).
  bool RunParallel(std::vector<std::unique_ptr<TRunItem>>& items, int workers, int checked);
  QString FDoctIdList;  // the doctor filter as checked ids, empty for all
  // Set while checks run in workers: the errors are kept to be shown after the run.
  bool FKeepShown = false;
  std::vector<std::pair<std::exception_ptr, bool>> FShown;
  const std::atomic<bool>* FCancel = nullptr;
};
