#pragma once
// TDtMdOssidIB: the registry calculation module of the registry library. It
// writes the registry rows of REESTR from the in-memory row TOssidRec and
// answers the lookups the gatherers fill a row with: the patient's policies
// and active insurer, the card number, the privilege, the medical-help kind
// and the staff-set description. Its statements work on the write
// transaction of the shared TDtMdObj (the gatherers start and end it), its
// lookups on the read transaction; each statement is prepared once and
// reused for every row.
#include "AppProcAcc.h"

#include <QDate>
#include <QObject>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TAppProcObj;
class TOssidHdItmParam;
class TDtMdObj;
class TIBSQL;
class TIBTransaction;
using TSqlParams = std::vector<std::pair<QString, QVariant>>;

// One registry row as the gatherers fill it; "value" fields are Null by
// default (InitOssidRec sets every field before each row).
struct TOssidRec {
  double CFDFTR_VAL;
  QVariant CLCR_CD, CNTRCT_ID, CNTRCTANNX_ID, DSUN_CD, DSCH_CD, DSUN_CD_SET_SOP, DSUN_CD_SET_OSL;
  QDate DT_BEG, DT_END;
  QVariant INSC_CD, ISHDZAB_ID, LPU_ID_DIR, MDHLPFRM_ID, MDHLPTP_ID, MDPRSSET_ID, MDPRSSET_ID_DIR;
  double OSSID_PAY_CF;
  QVariant PLCVIS_ID, PODR_ID, PRGTP_ID, PRFMD_ID;
  int PRS_CD, PRS_CD_PAR;
  QVariant PRSCRD_NMB_EXT, PRSCS_NMB, PRSCS_CD, PRSCS_ID_PAR, PRSCSOP_ID, OSSID_NPL, PRSDIR_CD, PRSDSP_STATE,
      PRSINS_ID, PRSSL_ID, PRSSLONC_ID;
  int PRSSL_CLOSED;
  QVariant PRSPRVLG_ID;
  bool OSSID_REHAB;
  qint16 OSSIDACCTP_ID;
  int OSSID_CASE_ID;  // set by the gatherer for every row
  int OSSIDHD_ID, OSSIDHDITM_ID;
  QVariant RGN_CD, RGNTP_CD, RSLTOBR_ID;
  qint16 SELR_CD;
  QVariant OSSID_SL_UUID, SPCOCCUR_CD_SET, TPP_CD;  // UUIDs as their 36-character text
  double OSSID_UET_CF, OSSID_UET_QTTY;
  QVariant USL_ID, USL_ID_OSSID, USLPR_PRICE, USLTP_ID, OSSID_USL_UUID, VIS_DT, VISMD_CD, VISMD_CNT, VISUSL_ID,
      VISUSL_QTY, VISGL_ID;
};

// The columns of REESTR a calculated row writes, in insert order (the
// set-based inserts use the same list).
const QStringList& OssidRowColumns();

// Widths the row writer checks before it writes.
inline constexpr int cSpcOccurCdSetMax = 24;
inline constexpr int cDsUnCdSetMax = 128;
inline constexpr int cPrsCrdNmbExtMax = 38;

// One candidate policy of a row (every value Null by default).
struct TPrsPolicy {
  QVariant PrsCd;  // owner: the patient or the representative
  QVariant RgnCd, RgnTpCd, InscCd, PrsInsId;
};

// A registry header item as the segment assignment sees it.
struct TOssidHdItmRec {
  int OssidHdId = -1;
  QDate DtBeg, DtEnd;
};

// One segment of a treatment course.
struct TPrsCsSegm {
  QDate PrsCsDtBeg = QDate::currentDate();
  QDate DtBeg = QDate::currentDate();
  QDate DtEnd = QDate::currentDate();
  int DayCnt = 0;
  int Rslt = -1;
  int OssidHdId = -1;
  // The first item, in list order, that ends on or after the segment's end
  // and lies more than 45 days (counting both ends) after the course's
  // begin gives the header; nothing when one is already assigned.
  void AssignOssidHd(const std::vector<TOssidHdItmRec>& items);
};

// Where a calculation run reports its progress (the calculation dialog, a
// test): log lines, the elapsed time closing the last line, the label of the
// item being calculated and the steps of the item and overall bars.
class TOssidProgress {
public:
  virtual ~TOssidProgress() = default;
  virtual void AddLogLine(const QString& text) = 0;
  virtual void CloseLogLine(const QString& elapsed) = 0;
  virtual void SetItemLabel(const QString& text) = 0;
  virtual void StepItem() = 0;
  virtual void StepAll() = 0;
};

class TDtMdOssidIB : public QObject {
public:
  TDtMdOssidIB(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdOssidIB() override;

  // The source tables whose records a calculation links to its item, and
  // the selection linked as it stands (LinkSelection).
  static constexpr int cLinkServices = 1, cLinkCases = 2, cLinkCourses = 3;
  static constexpr int cLinkVisitSelection = 11;

  const QString& LastError() const { return FLastError; }
  TAppProcObj* AppProcObj() const { return FAppProcObj.get(); }

  static void InitOssidRec(TOssidRec& rec);
  // Checks the code sets and inserts the row on the write transaction; on
  // False LastError holds why (nothing was written).
  bool WriteOssidRow(const TOssidRec& rec);

  // The policy a row of the patient with the payment type is billed under,
  // on the date: the patient's own, else the representative's; budget rows
  // are looked up as compulsory insurance. Never fails: a policy whose
  // insurer is not active adds a line to errors; the list always ends with
  // at least one entry (the patient as owner).
  void GetPrsPolicyLst(int prsCd, const QVariant& tppCd, QStringList& errors, std::vector<TPrsPolicy>& policies,
                       const QVariant& prsCdPar, const QDate& date);
  // The insurer of the current policy row when active on the date, else its
  // active successor; false when neither is.
  bool GetActiveInsCmp(const TIBSQL& policy, QVariant& inscCd, const QDate& date);
  // The card number of the patient in the department: the external number,
  // or prefix "." number "." suffix of the first card; Null without a card.
  void GetPrsCrdNmb(int prsCd, const QVariant& podrId, QVariant& crdNmb, bool useExt);
  // The privilege record valid on the date, the one begun last; Null without one.
  bool GetPrsPrvlg(int prsCd, QVariant& prsPrvlgId, const QDate& date);
  // The help kind from the department's variants, else by the fixed rule
  // over the main specialist of the staff set.
  bool GetMdHlpTp(const QVariant& podrId, const QVariant& uslGrpCd, QVariant& mdHlpTpId, const QVariant& uslIdOssid,
                  const QVariant& mdPrsSetId);
  // Header items of a period (header id = year * 100 + month): one per
  // payment type with source data in its period and one for contract
  // services, each only when the period has none yet; all or nothing. The
  // result text says how many open items the period has; an error is shown.
  bool PrepareOssidHdItms(int lpuId, int ossidHdId, QString& result);
  // Source data of the payment type in the period (visits, cases, courses),
  // those already in this header counting too.
  bool ExistsTppData(int lpuId, int tppCd, int ossidHdId, const QDate& beg, const QDate& end);
  // Source data under contracts in the period.
  bool ExistsCntrctData(int lpuId, const QDate& beg, const QDate& end);
  // The item with its exceptions; False with LastError when it fails.
  bool LoadOssidHdItmParam(int id, TOssidHdItmParam& param);
  // The items of the payment type (Null: contract items) beginning on or
  // after the date, of every institution and level, by header.
  void LoadOssidHdItmRecLst(const QVariant& tppCd, std::vector<TOssidHdItmRec>& list, const QDate& date);
  // The item's sum over its billed rows, on the write transaction.
  bool UpdOssidHdItmSm(int id);

  // Selects the visit services of the item into OSSID_VISSEL on the write
  // transaction: by the visit date in the item's window and not yet in a
  // registry, or already in this header with account kind 0 or 1; of the
  // institution, taken into the registry, no child service, of no case paid
  // per case, the main diagnosis (a contract service also without one),
  // closed for editing when the item is, of the item's payment type. One
  // row per service and diagnosis, numbered on from caseCounter by service
  // and diagnosis; caseCounter ends at the last number. Raises on error.
  int SelectVisitServices(const TOssidHdItmParam& item, int& caseCounter);
  // The registry rows of the item's visit services, on the write
  // transaction, in a handful of set statements: the selection above, the
  // lookups of each service, the dispensary states and help kinds decided
  // once per distinct key, the row checks, one INSERT of the rows the
  // item's period takes (joining the states and kinds), and the link of
  // those services to the item. The lines of policies without an active
  // insurer go to errors. On False LastError holds why (a failed check
  // names the patient, followed by the patient's code); nothing has been
  // written then.
  bool LoadVisits(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter);
  // The registry rows of the item's cases paid per case, in the same way:
  // an open row per visit service of the case (seller kind 3) and, for the
  // service that closes the case, the case's closing row with its tariff
  // service (none when that has no registry service), numbered by case with
  // the closing service last. On False LastError holds why; nothing has
  // been written then.
  bool LoadCases(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter);
  // The same, the closing rows written with the values the header
  // correction (CorrCaseHeaders) gives them, as the calculation run needs
  // them: there the item's rows are all new.
  bool LoadCasesCorrected(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter);
  // The closing rows of the item's cases get the quantities, visit count
  // and labour units (rounded to two decimals) of their open rows.
  bool CorrCaseHeaders(int itemId);

  // The row's region by the region selection: 0 the policy entry's region
  // and type, 1 the referral's region with its type (Null without one);
  // any other leaves the row's values.
  void SetRowRegion(const QVariant& rgnSelTp, const TPrsPolicy& policy, const QVariant& dirRgnCd, TOssidRec& rec);

  // The line of a policy whose insurer (nor its successor) is not active.
  static QString LostInsurerLine(int prsCd);

  // MDPRSSET_DESCR of the staff set; an error goes to the exception handler.
  void GetMdPrsSetDescr(const QVariant& mdPrsSetId, QString& descr);
  // Services are not weighted by their labour units.
  static double GetUetCf(double uet) {
    (void)uet;
    return 1.0;
  }

  // The registry rows of the item's treatment courses of seller kind 2 or
  // 5: a case per closed top course and per parent of a closed child, with
  // all its children; a row per treatment day, the closing row with the
  // number of days and, for a course without course service, a row per
  // operation. On False LastError holds why ("message (PrsId = patient)").
  bool LoadCourses(const TOssidHdItmParam& item, int selrCd, QStringList& errors, int& caseCounter);
  // The concomitant and the complication set of a course (diagnosis flag 1:
  // discharge, 0: current): distinct four-character codes, a dot after the
  // third, joined by ", "; Null without a code.
  void GetCourseDgnsSets(int prsCsCd, int flag, QVariant& sop, QVariant& osl);
  // The registry rows of the item's psychiatric-profile courses (seller
  // kind 4): each course overlapping the window is cut into 30-day segments
  // filed under the header they end in; the day and closing rows of the
  // segments of this header and a row per operation. On False LastError
  // holds the message.
  bool LoadPsyCourses(const TOssidHdItmParam& item, int& caseCounter, QStringList& errors);
  // The segments of a course (end invalid: open) with their headers; one
  // course of 45 days or less belongs to the item's header.
  std::vector<TPrsCsSegm> PsyCourseSegments(const TOssidHdItmParam& item, const QDate& beg, const QDate& end,
                                            const QVariant& tppCd, int rslt);

private:
  // A statement of constant text kept prepared on a transaction.
  TIBSQL& Stmt(std::unique_ptr<TIBSQL>& sql, TIBTransaction* tr, const QString& text);
  bool ExistsData(int lpuId, const QVariant& tppCd, int ossidHdId, const QDate& beg, const QDate& end);
  bool OnWrite() const;
  // Runs a selection procedure of the gathering for the item, numbering on
  // from caseCounter; the number of rows.
  int FillSelection(const char* procedure, const TOssidHdItmParam& item, int& caseCounter, int selrCd = 0);
  // The institution's visit services of a window and the header's other
  // services of every payment type, staged in OSSID_VISMON for the visit
  // selection and the list of visits left out: staged for the item's
  // institution, selection window and header unless those are staged
  // already. Each calculation of an item reads them as they stand in its
  // own transaction: a later item keeps an earlier item's staging only when
  // no transaction the staging may not have seen changed the staged
  // services of its payment type (OSSID_SRCCHG) and the staging is less
  // than a day old (older change notes may be cleared), and stages them
  // again otherwise. A TVisitMonthKeep (the run, a calculation, LoadVisits)
  // keeps them; the outermost one empties them at its end, whatever the
  // outcome.
  void StageVisitMonth(const TOssidHdItmParam& item);
  void ClearVisitMonth() noexcept;
  class TVisitMonthKeep {
  public:
    explicit TVisitMonthKeep(TDtMdOssidIB& module) : FModule(module) { ++FModule.FVisitMonthKeeps; }
    ~TVisitMonthKeep() {
      if (--FModule.FVisitMonthKeeps == 0) FModule.ClearVisitMonth();
    }
    TVisitMonthKeep(const TVisitMonthKeep&) = delete;
    TVisitMonthKeep& operator=(const TVisitMonthKeep&) = delete;

  private:
    TDtMdOssidIB& FModule;
  };
  struct TVisitMonth {
    int LpuId = 0;
    QDate Beg, End;
    int OssidHdId = 0;
    bool operator==(const TVisitMonth&) const = default;
  };
  struct TVisitMonthStaged {
    TVisitMonth Window;
    qint64 SrcTx = 0;  // transactions from this one on may be unseen (OSSID_VISMON_FILL)
    QDateTime StgTm;   // when it was staged, by the server's clock
    int Calc = 0;      // the calculation of an item that last read them (FCalcNo)
  };
  // Whether the staging is over a day old (the change notes it needs may be
  // cleared) or a transaction from its horizon on changed its services of
  // the payment type (or every payment type's).
  bool VisitSourcesChanged(const TVisitMonthStaged& staged, const QVariant& tppCd);
  std::optional<TVisitMonthStaged> FVisitMonth;  // what OSSID_VISMON holds
  int FVisitMonthKeeps = 0;
  int FCalcNo = 0;  // one up at the start of each calculation of an item
  // The steps of LoadVisits.
  void LookUpVisitServices();
  void MapVisitDspStates();
  void MapVisitHelpKinds();
  // Decides the help kind of each distinct key (department, service group,
  // registry service, staff set) the keys select into OSSID_HLPMAP; the book
  // loads the staff sets and services given (empty: those of the keys);
  // false when none was found.
  bool FillHelpKindMap(const QString& keys, const QString& staffSets, const QString& services);
  // ownRows: the rows without the maps' joins (the staging of their prices).
  void WriteVisitRows(const TOssidHdItmParam& item, const QString& ownRows, const QString& rows,
                      const TSqlParams& params);
  // The lost-insurer lines and the set check of the visit rows in one pass
  // (period: the item's period test of a row); the failed case, 0 without.
  int CheckVisitRows(const QString& period, const TSqlParams& params, QStringList& errors, QString& error);
  // The steps of LoadCases.
  bool LoadCaseRows(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter, bool correctHeaders);
  void LookUpCaseRows();
  void MapCaseClosings();
  // The set check and the lost-insurer lines of the selected case rows in
  // one pass: the lines up to and with the first row in the period (its
  // text) whose set is too long; that row's case number, 0 without one.
  int CheckCaseRows(const TOssidHdItmParam& item, const QString& period, const TSqlParams& params,
                    QStringList& errors, QString& error);
  // The one pass of both over its statement's rows in order (case number,
  // patient, INSC_LOST, the set when too long else Null): each lost
  // insurer's line up to and with the first row with a set, whose case
  // number it returns (0 without one) with the writer's text; closes q.
  int ReadCheckedRows(TIBSQL& q, bool withPrsCd, QStringList& errors, QString& error);
  // The courses' two passes: the first row (aliases S and L) whose code set
  // is too long (its case number, 0 without one) with the writer's text
  // (and the patient's code), the diagnosis sets of course rows checked
  // too; the lost-insurer lines of the selected rows up to a case number (a
  // course case has several rows). Shared by all: the insert of the rows
  // with their column values.
  int CheckGatheredRows(const QString& rows, const TSqlParams& params, bool withPrsCd, QString& error,
                        bool dgnsSets = false);
  void AddLostInsurerLines(const QString& selected, QStringList& errors, int lastCase);
  // The writer's text for a row whose set is too long (the row's sets from
  // column from: the special occurrences, and the two diagnosis sets when
  // the row has them), with the patient's code when withPrsCd; empty when
  // none is.
  QString SetTooLongError(const TIBSQL& q, int from, bool withPrsCd, int prsCd) const;
  // The insert of values over rows into the columns (those of every row by default).
  static QString RowsInsertSql(const QStringList& values, const QString& rows,
                               const QStringList& columns = OssidRowColumns());
  TSqlParams GatherParams(const TOssidHdItmParam& item) const;
  void ClearTables(std::initializer_list<const char*> tables);
  // The records of a selection (the key expression over the FROM text) are
  // noted as gathered by the item in OSSID_ITMLINK and linked to it.
  void LinkToItem(int table, const QString& key, const QString& from, const TSqlParams& params);
  // The records a selection of the gathering names (cLinkVisitSelection)
  // are linked to the item straight from it, and the selection is noted in
  // OSSID_ITMLINK as gathered.
  void LinkSelection(int selection, const TSqlParams& params);
  // Links the records of the table whose keys (KEY_ID) the select gives.
  void MergeLinks(int table, const QString& keys, const TSqlParams& params);
  // After the gathering: the records still linked to the item that it did
  // not gather this time lose the link (the same outcome as clearing every
  // link of the item before gathering, without writing the records that
  // are gathered again). linkedBefore: the link tables that had a record of
  // the item before the gathering (LinkedTables); the others are passed by.
  void UnlinkNotGathered(int itemId, const std::vector<int>& linkedBefore);
  std::vector<int> LinkedTables(int itemId);
  TIBSQL* RunOnWrite(const QString& sql, const TSqlParams& params = {});
  void CheckSetLen(const QVariant& set, int max, const QString& what, int prsCd) const;
  // The steps of LoadCourses.
  void LookUpCourseRows(const TOssidHdItmParam& item, bool psy);
  void MapCourseHelpKinds(bool psy);
  // The lookups, the help kinds, the row check and the three inserts of the
  // selected course rows (OSSID_CSSEL) of the seller kind. Raises on error.
  void WriteCourseRows(const TOssidHdItmParam& item, int selrCd, QStringList& errors);

  TDtMdObj* FDtMdObj;
  std::unique_ptr<TAppProcObj> FAppProcObj;
  std::unique_ptr<TIBSQL> FInsert, FPolicy, FInsCmp, FCrdNmb, FCrdNmbExt, FPrvlg, FMainSpc, FSetDescr, FRgnTp;
  QString FLastError;

  // ---- the calculation run, account kinds and the rounding correction ----
public:
  // The progress sink of the run (none: nothing reported); called synchronously.
  void SetProgressWnd(TOssidProgress* progress) { FProgress = progress; }
  // Asks the running calculation to stop at its next check.
  void SetCancel(bool value) { FCancel = value; }
  // Calculates the items of the comma list in order, each in its own write
  // transaction; False after any failure. An item that is not found is
  // reported and skipped; a failing item is rolled back (the items before it
  // stay), its error lines are dropped and the run stops.
  bool CalcOssidHdItmLst(const QString& idList, bool substKinds, QStringList& errors);
  // Rebuilds the rows of one item in one write transaction; a failure rolls
  // it back and goes to the application exception handler.
  bool CalcOssidHdItm(const TOssidHdItmParam& item, bool substKinds, QStringList& errors);
  // Account kinds of the item's rows again from their source records, on
  // the caller's write transaction.
  bool SetOssidAccTp(int itemId);
  // Single kopecks moved so that each group of an account asking for it
  // (account, service, price) sums to the rounded quantity times price.
  bool CorrRounding(int itemId, int& centCnt, int& rowCnt);
  // The single-step runs over the items of a comma list, all in one write
  // transaction with the progress form; any failure rolls back and is shown.
  bool CorrRoundingLst(const QString& idList, int& centCnt, int& rowCnt);
  bool SetAccTpLst(const QString& idList);
  // The comma list as ids; raises "Не выбран вид расчета" for an empty list
  // and refuses one that is not a list of integers.
  static std::vector<int> ParseItemIdList(const QString& idList);

private:
  void LogStep(const QString& text);
  void CloseStep();
  void StepItemBar();
  void CheckCancel();
  void CalcSteps(const TOssidHdItmParam& item, bool substKinds, QStringList& errors);
  std::vector<TOssidAccGroup> KeepAccounts(int itemId);
  void ReattachAccounts(int itemId, const std::vector<TOssidAccGroup>& groups);
  // The kept groups and the account of each combination of the rows before
  // that one takes, staged (OSSID_ACCGRP, OSSID_ACCCMB) for the visit insert.
  void StageVisitAccounts();
  // Inside a recalculation: the groups of the item's kept accounts. The
  // visit rows are written with the account of their combination and a
  // registry kind given clears a row's account (the kind changes its
  // combination); "Привязка к счетам" attaches the rows left without one.
  std::vector<TOssidAccGroup> FKeptAccounts;
  void GatherRows(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter);
  void ListLeftOut(const TOssidHdItmParam& item, QStringList& errors);
  // One write transaction over the items, the progress panel stepped
  // after each; a Cancel drops the lines added to lines meanwhile.
  bool RunItemSteps(const QString& idList, const QString& status, int steps,
                    const std::function<void(const TOssidHdItmParam&)>& run, QStringList* lines = nullptr);

  TOssidProgress* FProgress = nullptr;
  bool FCancel = false;
  qint64 FStepStart = 0;
  // ---- prices and sums of the rows ----
public:
  // Prices of the item's billed rows from the price book (by the billing
  // service USL_ID_OSSID) or the contract items, course rows also from
  // their day price, cases of kind 3 as the sum of their parts' prices;
  // then their sums. The rows (and parts) without a price get kind -1 and a
  // line in errors. On False LastError holds why.
  bool SetPrice(const TOssidHdItmParam& item, QStringList& errors);
  // USL_SM of the item's billed rows: without a course rounded, course rows
  // with their group's coefficients unrounded.
  bool CalcUslSm(int itemId);
  // The coefficient periods of the groups of the item's course rows for
  // their services: no duplicate begin, no overlap.
  bool CheckCsgCoeffPeriods(int itemId);
  // The price step alone over the items of a comma list (prices, sums, the
  // item's and its accounts' sums) in one write transaction; any failure
  // rolls back and is shown.
  bool SetPriceLst(const QString& idList, QStringList& errors);
  // One missing-price line, the headings before the first (nmb counts on).
  static void AddMissingPrice(const TOssidHdItmParam& item, QStringList& errors, int& nmb, const QString& uslCd,
                              int tppCd, const QString& rgnTp, int prsCd);

private:
  // byParts: the item has a case priced by its parts.
  void AddMissingPrices(const TOssidHdItmParam& item, QStringList& errors, bool byParts);
  // CalcUslSm with the service flags of the sums staged in OSSID_USLSM;
  // afterPrices: the visits alone keep the sums of the price step's first
  // write; courseRows False: the item has no billed course row.
  bool WriteUslSm(int itemId, bool afterPrices = false, bool courseRows = true);
  // The visit rows (aliases S, L over rows) about to be written get their
  // prices in the same INSERT: the sums' service flags of those rows staged
  // in OSSID_USLSM and their book prices in OSSID_PRICEKEY; the insert of
  // values over rows with the first write's price, kind and sum.
  // StageVisitPrices gives the service flag of a row R as an expression
  // over the flagged services, for the insert.
  QString StageVisitPrices(const QString& rows, const TSqlParams& params);
  static QString PricedRowsInsertSql(const QStringList& values, const QString& rows, const QString& byUet,
                                     const QStringList& columns);
  // Inside a calculation run: the visit rows are priced as they are
  // written, and the price step leaves them out (their sums are written
  // again only for a service whose flag the item's other rows changed).
  bool FPriceOnWrite = false;
  // ---- registry kinds by criteria ----
public:
  // The registry kinds of the item's compulsory-insurance rows of the region
  // type that have none yet: the enabled kinds of enabled criteria one after
  // another, lower criterion priority first and the kind code deciding
  // between equal priorities, each through the routine of its criterion (the
  // first kind to reach a row wins). A kind whose criterion has no routine
  // is passed over. False at the first failing routine, with its text in
  // LastError; the kinds assigned before stay in the transaction.
  bool SetOssidTpByCrit(const TOssidHdItmParam& item, int rgnTpCd);
  // The kinds of the item's rows cleared, then assigned for region types 1
  // and 2; raises on failure. rowsGathered: the item's rows were all written
  // by the calculation's gathering, which gives no kind, so there is none
  // to clear.
  void SetOssidTp(const TOssidHdItmParam& item, bool rowsGathered = false);
  // The kind step alone over the items of a comma list in one write
  // transaction with the progress form; any failure rolls back and is shown.
  bool SetOssidTpLst(const QString& idList);
  // The criterion routines: each gives the kind ossidTpCd to the rows of the
  // item (payment type tppCd, region type rgnTpCd, no kind yet) that its
  // parameter rows select among the rows whose registry service has the
  // service type uslTpId, by the keys of the criterion (a patient's day and
  // service, a course, a case, a diagnosis, a policy). Region type 0 walks
  // both region types at once (a row is reached only by rows of its own
  // region type). False with the database's text in LastError.
  bool SetOssidTpByDgnsUsl(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByScSt(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd, bool snilsReq);
  bool SetOssidTpByPrvlg(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd, bool snilsReq);
  bool SetOssidTpByDgns(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByUsl(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByUslGrp(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByUslSexGoalAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByUslGrpAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByScStUslGrp(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd,
                              bool snilsReq);
  bool SetOssidTpByPrvlgUslGrp(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd,
                               bool snilsReq);
  bool SetOssidTpByDgnsNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByDgnsAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByUslAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByAgeNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);
  bool SetOssidTpByUslAgeNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd);

private:
  // Runs a criterion's statements with the kind's values bound; False with
  // the database's text.
  bool RunKindStmts(const QStringList& stmts, int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                    int ossidTpCd);
  // Writes the kinds staged in OSSID_KINDROW into the item's rows and
  // empties it.
  bool WriteStagedKinds(int itemId);
  bool FKindWalk = false;  // inside SetOssidTpByCrit: the routines only stage
};
