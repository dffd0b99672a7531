#pragma once
// TDtMdOssidRslt: the registry output module. Every output of the loaded
// registry accounts starts from its output dataset clDSReestr: one row per
// service line of the accounts' closed registry rows, merged by key and
// completed with what the exchange files and printed registers read.
#include "ClientDataSet.h"
#include "RepReport.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TClinStatGrpCoeff;
class TParallelReads;
class TDtMdAddr;
class TDtMdObj;
class TIBDatabase;
class TIBQuery;
class TIBSQL;
class TIBTransaction;
class TRecOMSLookups;
class TDtMdXML;

// A rule of the completion over the registry rows that share the output
// row's service line or case: the columns equal to the row's (Null matching
// Null), the period condition on VIS_DT against the row's DT_BEG..DT_END and
// whether only open rows (PRSSL_CLOSED = 0) count. The columns hold either
// OSSIDHD_ID, PRS_CD and USL_ID_OSSID, or OSSIDHD_ID and PRSSL_ID.
struct TOssidPeerRule {
  enum TPeriod { AnyDate, InPeriod, InPeriodOrAccKind1 };
  QStringList Same;
  TPeriod Period = AnyDate;
  bool OpenOnly = false;
};

// The database lookups of the completion of the output rows. The row-bound
// ones read the output row being completed (the current record of ds).
class TOssidOutputLookups {
public:
  struct TNames {
    QVariant Surname, Name, Patronymic, Sex;
  };
  virtual ~TOssidOutputLookups() = default;
  // Surname, name, patronymic and sex valid on the date (GET_PERSHIST).
  virtual TNames Names(int prsCd, const QDate& date) = 0;
  virtual QVariant ContractTpp(const QVariant& cntrctId) = 0;
  // The VIS_DT that are not Null of the rows of the rule, in date order.
  virtual QList<QDate> PeerDates(TClientDataSet& ds, const TOssidPeerRule& rule) = 0;
  // Their earliest and latest VIS_DT; false without one.
  virtual bool PeerPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) = 0;
  // DT_BEG and DT_END of the first row of the rule; false without one.
  virtual bool PeerFirstPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) = 0;
  // The distinct diagnosis codes (trimmed, in code order) of the visit
  // services of the row's service over the rows of the rule.
  virtual QStringList DiagnosisCodes(TClientDataSet& ds, const TOssidPeerRule& rule) = 0;
  virtual bool CourseOperPeriod(int prscsopId, QDate& beg, QDate& end) = 0;
  // Employer and profession of the social status valid on the date.
  virtual void JobAndProfession(int prsCd, const QDate& date, QVariant& job, QVariant& prfs) = 0;
  virtual QVariant ExamType(int prsslId) = 0;
  // The latest end of the course, its child courses and its parent course.
  virtual QDate CourseEnd(const QVariant& prscsCd) = 0;
  // The group coefficients; raises with the lookup's error text.
  virtual const TClinStatGrpCoeff& Coeff(int csgId, int uslId, const QDate& date) = 0;
  // The warrant of the visit service, else of the course: number and begin.
  virtual void Warrant(const QVariant& visuslId, const QVariant& prscsCd, QVariant& nmb, QVariant& dtBeg) = 0;
  // Every operation code of the service in code order, joined by ", ".
  virtual QString OperCodes(int uslId) = 0;
};

// The account head the runs work on (loaded before each run).
struct TOssidAccSetParams {
  int OssidHdIdFrom = -1;
  int OssidHdIdTo = -1;
  QDate DtBeg, DtEnd;
  QVariant TppCd;
  int OssidAccId = -1;  // -1 when several accounts are loaded
  int AccCnt = 0;
  int FmtOutId = -1;    // codes of TOssidFmt
  quint8 AddrFmtId = 0; // 1 text with region, 2 text without region, 4 parts
  quint8 AddrTpId = 0;  // non-zero: the place-of-stay address
  QString RgnCd;
  QString AccNmb;
  QDate AccDt;
  QString FileName;
  QVariant FileNamePref;
  double AccSm = 0;
  bool PlatReq = false;
  QVariant CntrctTpId, CntrctId;
  QVariant CustInscCde;
  bool CorrUslSmReq = false;
  QVariant AccPrice;
  QString RgnOkato;
  QString AccIdList;         // comma list of account ids
  QString UslIdSet = "-1";   // comma list of service ids; "-1" all services
};

// Where the block rows of a run go: the registry XML pair, a block DBF in
// layout A or B.
enum class TRegistryTextTarget { Xml, BlockDbf, BlockDbfMo };

// The check of every text of the block rows against what the target takes,
// before any file: one line per value "Пациент <ID_PAC> <ФИО>: поле <name> —
// <reason>" (a value repeated on the rows of one patient once). The XML
// refuses a text longer than its record field or with a character XML
// forbids; a DBF lists each text cut to its column and each written in the
// stated CP866 forms, and refuses a character without a CP866 form. False
// when the target refuses (nothing may be written).
bool RegistryTextCheck(TDataSet& rows, TRegistryTextTarget target, QStringList& errors);

class TDtMdOssidRslt : public QObject {
public:
  TDtMdOssidRslt(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdOssidRslt() override;

  TClientDataSet clDSReestr;

  const QString& LastError() const { return FLastError; }
  void SetDtMdAddr(TDtMdAddr* addr) { FDtMdAddr = addr; }
  const TOssidAccSetParams& AccHead() const { return FAccHead; }
  void SetAccHead(const TOssidAccSetParams& head) { FAccHead = head; }

  // Define, select and merge, complete; stops at the first failure with its
  // text in LastError. total: the sum of USL_SM after completion.
  bool BuildOutputDS(TClientDataSet& ds, double& total);
  bool DefineOutputDS(TClientDataSet& ds);
  bool SelectOutputRows(TClientDataSet& ds);
  bool CompleteOutputRows(TClientDataSet& ds, double& total);
  // The same with other lookups (the module's own read each rule once for
  // all the accounts' rows).
  bool CompleteOutputRows(TClientDataSet& ds, double& total, TOssidOutputLookups& lookups);
  void CloseOutputDS();
  // The address fields of the current row for the suffix ("_REG", "_PLC")
  // by the head's address format; raises on a failed lookup.
  void SetAddrParts(TClientDataSet& ds, const QString& suffix);

  // The block rows of layout A from the output dataset into rec (a record
  // dataset): per case number, in the order first met, a Z row for each of
  // its rows without a parent course, then an S row with its services for
  // each of its rows. False with the builder's error text in LastError.
  // The lookups are those of the run, or the given ones.
  bool FillBlockRowsRecOMS(TClientDataSet& ds, TClientDataSet& rec, TRecOMSLookups* lookups = nullptr);
  // The block rows of layout B: one builder for the run, each row of the
  // output dataset in order; false with "PrsId = %d, %s" in LastError.
  bool FillBlockRowsRecFOMSPMH(TClientDataSet& ds, TClientDataSet& rec, TRecOMSLookups* lookups = nullptr);

  // The selection statement (its parameters :A<n> are the account ids and
  // :U<n> the service ids of the head). It has no DISTINCT: the selection
  // sorts its rows and drops the duplicates itself, in the order a DISTINCT
  // of the server gives them. The single operation code (USL_CD_NOM) is not
  // among its columns: it follows from the service and is read once for
  // each service of the accounts.
  QString OutputRowsSql() const;
  // The condition on the accounts' closed rows of the head for the alias,
  // with the parameters :A<n> and :U<n>, and their binding; the condition
  // on all their rows, open ones too.
  QString AccountRowsWhere(const QString& alias) const;
  QString AccountSetWhere(const QString& alias) const;
  void BindAccountRows(TIBSQL& q) const;
  // The distinct values of the columns over the accounts' rows as the
  // derived table K (cond: more conditions on A), and a statement over them
  // run row by row: the lookups read once per run for all the rows.
  QString AccountKeys(const QString& cols, const QString& cond = QString()) const;
  // On the module's read transaction, or on the attachment and transaction given.
  void ForEachRow(const QString& sql, const std::function<void(TIBSQL&)>& row, TIBDatabase* db = nullptr,
                  TIBTransaction* tr = nullptr) const;

  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  // Within its life the XML pair and block DBF runs of one head share one
  // output dataset and its block rows of layout A (an account's pair and its
  // DBF written in one run): the first run's build is kept at its end, a
  // later run of the same head (every field but the account sum) takes it
  // while the registry state it was built on still holds, else builds anew.
  // Its end closes the dataset.
  class TSharedOutput {
  public:
    explicit TSharedOutput(TDtMdOssidRslt& module);
    ~TSharedOutput();
    TSharedOutput(const TSharedOutput&) = delete;
    TSharedOutput& operator=(const TSharedOutput&) = delete;

  private:
    TDtMdOssidRslt& FModule;
    bool FOuter;
  };

  // The lookups the runs (output files, workbooks) complete the output rows
  // and build the block rows with in place of their own (the row-by-row
  // reference of the benchmark); null gives them their own again.
  void SetRunLookups(TOssidOutputLookups* output, TRecOMSLookups* block) {
    FRunOutput = output;
    FRunBlock = block;
  }

private:
  class TCompleter;
  class TBatchLookups;
  // The attachments on which the statements of a build read at once (made
  // into reads on first use); null with one core, or when the connection
  // has none of its own to open or its read transaction does not read
  // committed rows as they do. FReads for the slices of the selection,
  // FLookupReads for the lookups read meanwhile.
  TParallelReads* Reads(std::unique_ptr<TParallelReads>& reads, int threads);
  // The lookups the rows of layout A or B may ask for in the run's format,
  // read at once where attachments of their own can be opened.
  void PrefetchBlockLookups(TRecOMSLookups& lookups, bool layoutB);
  // build(lookups, src, out, from, to) writes the block rows of the items
  // [from, to) (cases or rows of ds, read through src) into out. With the
  // given lookups, at once through ds into rec. Else with the run's own,
  // the layout's read at once first, the items in parts of about equal
  // weight on several threads, each part into a table of its own whose rows
  // then go into rec in order (rows before a failure included).
  using TBlockBuild =
      std::function<void(TRecOMSLookups& lookups, TClientDataSet& src, TClientDataSet& out, size_t from, size_t to)>;
  void BuildBlockRows(TClientDataSet& ds, TClientDataSet& rec, TRecOMSLookups* given, bool layoutB,
                      const std::vector<size_t>& weights, const TBlockBuild& build);
  std::unique_ptr<TParallelReads> FReads, FLookupReads;
  // One state of the registry per output: a build takes the state of the
  // accounts' rows, of every row of their headers (which the completion and
  // the block rows read too) and of the account rows at its start
  // (TakeOutputState); CheckOutputState raises when a commit has changed any
  // of them since (a recalculation meanwhile), before anything is shown or
  // written. The state is the count and a sum over each row's key and
  // record version, which every committed change of a row alters.
  // With attachments of their own at hand the state is taken in a snapshot
  // started before the first read, beside the reads; a run that reads the
  // registry after the build (the block rows) checks once, after its last
  // read, the statements of the check read at once while its file is
  // written, and puts the file in place only when nothing has changed.
  // The statements of the state, each giving a count and a sum.
  QStringList OutputStateSql(const QList<int>& headers) const;
  // The state of the headers given; with db, read there in tr.
  QString OutputState(const QList<int>& headers, TIBDatabase* db = nullptr, TIBTransaction* tr = nullptr) const;
  void TakeOutputState(TParallelReads* reads);
  void CheckOutputState() const;
  void RaiseChangedState() const;
  // The closing check: begun, its statements read on attachments of their
  // own (else nothing yet); ended, it raises as CheckOutputState. A check
  // begun and not ended is waited for (its failure dropped) when the object
  // goes.
  class TStateCheck {
  public:
    explicit TStateCheck(TDtMdOssidRslt& module);
    ~TStateCheck();
    void End();

  private:
    TDtMdOssidRslt& FModule;
    TParallelReads* FReads;
    std::vector<QString> FParts;
    bool FEnded = false;
  };
  // BuildOutputDS without its own closing check: the run checks later.
  bool BuildOutputDS(TClientDataSet& ds, double& total, bool check);
  // The output dataset of a file run: the kept one when it may be shared
  // (TSharedOutput), else built; and its end, which keeps it for sharing
  // after a run that went well, else closes it.
  bool RunOutputDS(double& total, bool check);
  void EndRunOutputDS(bool ok);
  // The block rows of layout A of a run over the output dataset: when it is
  // shared, those the first run built (kept with it), else built into own.
  TClientDataSet& RunBlockRowsA(TDtMdXML& xml, TClientDataSet& own);
  std::unique_ptr<TClientDataSet> FKeptBlockA;
  bool FShareOutput = false;
  bool FKeptOutput = false;  // clDSReestr holds the build of FKeptHead
  TOssidAccSetParams FKeptHead;
  double FKeptTotal = 0;
  QList<int> FStateHeaders;
  QString FState;
  TOssidOutputLookups* FRunOutput = nullptr;
  TRecOMSLookups* FRunBlock = nullptr;
  TDtMdObj* FDtMdObj;
  TDtMdAddr* FDtMdAddr = nullptr;
  QVariantList AddrValues(TClientDataSet& ds, const QString& suffix, int fmt);
  TOssidAccSetParams FAccHead;
  QString FLastError;
  // Address fields once per distinct address of a completion.
  QHash<QString, QVariantList> FAddrCache;

  // ---- the output runs. Each one clears LastError at its start and, on
  // failure, leaves its text there and gives false (the interface
  // operation shows it); the files of a run appear only when all of them
  // were written.
public:
  // The head of the comma list of accounts for the service set: one account
  // its own header range, several the widest range and the values of the
  // newest account of the last header (account id -1).
  bool LoadOssidAccHead(const QString& accIdList, const QString& uslIdSet);
  // Formats 0, 4, 5 and 8 have the XML pair.
  bool IsXmlOutFmt() const;
  // The check dialog preset to the head's format: OK keeps the chosen kind
  // as the head's format and gives true, Cancel gives false.
  bool ExecPrmCheckXml();
  void SetXmlCheck(bool value) { FXmlCheck = value; }
  bool XmlCheck() const { return FXmlCheck; }
  // The block DBF "<folder>/<file name>.DBF" of the head's accounts in
  // layout A (formats 0, 4, 5, 8; format 2 the persons DBF) or layout B
  // (formats 0, 4).
  bool WriteDbfTfoms(const QString& folder);
  bool WriteDbfMiac(const QString& folder);
  // The registry XML pair: the cases file "<prefix><FILE NAME>.XML" and the
  // persons file "L<FILE NAME>.XML", checked first when the check flag is
  // set (errors found: asked whether to go on, then listed).
  bool WriteXmlTfoms(const QString& folder);
  // The base names of the pair's cases file and persons file.
  QString XmlFileBase(bool cases) const;
  // The registry workbook and the service-lines workbook of the accounts,
  // "<folder>/<file name>.xlsx".
  bool WriteExcelAcc(const QString& folder);
  bool WriteExcelAccLines(const QString& folder);
  // The persons DBF "<folder>/<fileName>.DBF" from the built output dataset.
  // notes (when given) gets a line per text written in the stated CP866
  // forms; a text without one refuses the run naming the patient.
  bool WritePrsDbf(const QString& folder, const QString& fileName, QStringList* notes = nullptr);
  // The empty persons DBF written to path (code page 866).
  bool CreatePrsDbf(const QString& path);
  // The request workbooks "<folder>/<fileName>_<n>.xlsx" of the persons of
  // the header, with the date asked about.
  bool WriteScStIdentQry(const QString& folder, const QString& fileName, const QDate& periodDt, int ossidHdId);
  // The distinct persons of the header's rows, names as of today, ordered by
  // name and birth date, into ds (defined anew).
  bool LoadPrsScStQry(int ossidHdId, TClientDataSet& ds);
  // The identification query files "<folder>/<fileName>_<n>.XML" of the
  // header's persons of the payment types (comma list) and regions ("-1":
  // all; "NULL": rows without region), 2000 persons a file; outMsg the
  // message of the written files.
  bool WritePrsIdentQry(const QString& folder, const QString& fileName, QString& outMsg, const QString& tppCds,
                        const QString& rgnSet, int ossidHdId);
  // The persons to identify in parts of at most 2000, by name; a person with
  // a representative is asked as the representative, with his own policy.
  bool LoadPrsIdentParts(int ossidHdId, const QString& rgnSet, std::vector<std::unique_ptr<TClientDataSet>>& parts,
                         const QString& tppCds);
  static constexpr int PrsIdentPartSize = 2000;

private:
  using TSheetWriter = bool (*)(TDataSet*, TDtMdObj*, const QString&, const QDate&, const QDate&, QString*);
  bool WriteExcel(const QString& folder, TSheetWriter writer, const QString& fmtError, const QString& emptyError);
  // Runs body; an exception becomes LastError and false.
  bool Guarded(const std::function<void()>& body);
  void LoadPrsIdentRows(int ossidHdId, const QString& rgnSet, const QString& tppCds, TClientDataSet& ds);
  bool FXmlCheck = false;
  bool WriteBlockDbfRun(const QString& folder, bool layoutB);
  void ShowCheckErrors(const QStringList& errors);

  // ---- the account items, the register of accounts and the registry
  // reports. The report's values come from frxReportGetValue; its data
  // links are frxDBDSOssid (the output dataset) and frxDBDSSel (clDSSel).
public:
  TClientDataSet clDSSel{QStringLiteral("clDSSel")};
  TfrxDBDataset frxDBDSOssid{QStringLiteral("frxDBDSOssid")};
  TfrxDBDataset frxDBDSSel{QStringLiteral("frxDBDSSel")};
  TfrxReport frxReport;

  // The report datasets, each filled from one query into clDSSel; null on
  // failure with its text in LastError.
  TClientDataSet* OpenOssidItmInsCmpOssidTpDS(int ossidHdItmId, int accTpId);
  TClientDataSet* OpenOssidItmOssidTpDS(int ossidHdItmId, int accTpId);
  TClientDataSet* OpenOssidUslLstDS(int ossidHdItmId, int accTpId);
  // groups: the codes of the ticked groupings, 0 by insurer, 1 by registry kind.
  TClientDataSet* OpenOssidAccUslDS(const QString& accIdList, bool insCmpChecked, const QList<int>& groups,
                                    const QString& insCmpIdSet);
  TClientDataSet* OpenOssidPlanFactDS(int ossidHdItmId, int accTpId);
  TClientDataSet* OpenOssidPlanFactLstDS(int ossidHdItmId, int accTpId);
  // Prints a report dataset through frxDBDSSel with the template (prepared
  // and shown when show); a missing template or one the dataset does not
  // fit fails with its text in LastError.
  bool PrintSelDS(TDataSet* ds, const QString& repFileName, bool show);

  // The account whose items are rebuilt, the account list of its rows and
  // the output format.
  void SetAccFItmPrm(int ossidAccId, const QString& accIdSet, int fmtOutId);
  // Deletes and rebuilds the account's items and its two transport sums in
  // one write transaction; false (rolled back) with LastError.
  bool CreateOssidAccFItm();
  // Distinct patients of the accounts' closed rows with the privilege code;
  // a failure shows its error and gives 0.
  int CountAccPrsPrvlg(const QString& prvlgCd);
  // The transport sum of the closed rows of the item rebuild's accounts of
  // the special case ("2" patients, "3" accompanying); raises on failure.
  double SumAccTransp(const QString& spcOccurCd);
  // The register of the loaded accounts; a cancelled dialog is no failure.
  bool PrintOssidAcc(bool showColBand, double nullRowHeight);
  // The register dialogs: the template chosen, the contract text, the kind
  // of service code (-1 without OK) and the customer name.
  void ExecPrmOms(QString& repName, QString& cntrctDescr, int& uslCdKind, QString& custName);
  void ExecPrmDms(QString& repName, QString& cntrctDescr, int& uslCdKind, QString& custName);
  // The report's value callback: answers the names it knows, leaves any
  // other value untouched; an error is shown and keeps the value.
  void frxReportGetValue(const QString& varName, QVariant& value);

  // Report values, kept while a report is prepared.
  struct TRepState {
    QString RepTitle, RepPrmDescr;
    int AccTpId = -1;
    QDate DtBeg, DtEnd;
    int OssidHdId = -1;
    double NullRowHeight = 0;
    bool IsShowColBand = false;
    int UslCdKind = -1;
    QString CntrctDescr, CustName;
    int PrsCnt = 0, Prvlg926 = 0, Prvlg924 = 0, Prvlg810 = 0;
  };
  TRepState RepState;

private:
  using TRegDialogKinds = std::vector<std::pair<QString, int>>;
  void ExecPrmReg(const TRegDialogKinds& kinds, bool dms, QString& repName, QString& cntrctDescr, int& uslCdKind,
                  QString& custName);
  void ReadContract(QString& cntrctDescr, QString& custName);
  // Runs a report-dataset builder: LastError cleared, the progress form,
  // on failure LastError and clDSSel closed.
  TClientDataSet* OpenSel(int steps, const std::function<void(const std::function<void()>&)>& body);
  void FillSel(const QString& sql, const std::function<void(TIBQuery&)>& bind);
  void SelPeriodFromFirstRow();
  void SetHdItmPeriod(int ossidHdItmId);
  void FillVisitCounts(int ossidHdItmId, int accTpId);
  QVariant RowValue(const char* name) const;
  QVariant ReportValue(const QString& name);
  QVariant LpuValue(const QString& name);
  QVariant RowPrsValue(const QString& name);
  int FAccFItmAccId = -1;
  QString FAccFItmIdSet;
  int FAccFItmFmtId = -1;
};

// A field by name through a map of the dataset's field places (the
// dataset's own search compares every name; the builders read some hundred
// fields per row). The place is checked, so a redefined dataset is
// searched and mapped anew. Main thread only.
TField* FieldOf(TClientDataSet& ds, const QString& name);
// A name written in the code: found by the address of its text.
TField* FieldOf(TClientDataSet& ds, const char* name);

// The ids of a comma list, each trimmed; throws on a piece that is not a
// number. An empty list throws "Не определен список счетов" when emptyError.
QList<int> ParseIdList(const QString& list, const QString& emptyError);
