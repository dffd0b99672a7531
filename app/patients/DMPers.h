#pragma once
// TDtMdPers: the patient data module. It holds one patient being edited: the
// PERSON row (IBqryPersEdt) with its name record (Person), the cached dated
// records of the patient (cards, policies, social statuses, privileges,
// districts, disabilities, institution attachments), the name history, and
// the links between patients (PERSPAR). A window creates one when it needs
// a patient; several may live at once, each with its own queries.
//
// The save (SavePrs) writes the patient row, his name record and every
// pending dated record in one write transaction, or nothing. The dated
// records follow the edit row by its key; they are opened and closed with
// it rather than through a master link, so that posting the edit row never
// reloads them and drops what is pending.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>
#include <QVariant>

#include "WaitCursor.h"
#include "DMObj.h"
#include "DataSet.h"
#include "PrmVar.h"

class TAddr;
class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdAddr;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBSQL;
class TIBUpdateSQL;
class TPerson;
struct TPrsDirData;

// One document offered by PrintRgstrDocs: its place in the offered list,
// its kind (1 consent to personal-data processing, 2 consent to medical
// intervention, 3 title page of a card, 4 second page of the card), the
// card's department, number and suffix (kind 3) and whether it was chosen.
class TRepPrm {
public:
  int RepId = -1;
  int RepKind = -1;
  int PodrId = -1;
  QString CrdNmb;
  QString CrdSuffCd;
  bool IsChosen = false;
};

// How a window paints an address label: bold for an address with a
// classifier id, navy when its classifier entry and street are active, red
// when either is not.
enum class TAddrColor { None, Navy, Red };
struct TAddrLabel {
  QString Text;
  bool Bold = false;
  TAddrColor Color = TAddrColor::None;
};

// The diagnosis lines ("    DS: ...") of a course (its final diagnoses) and
// of a visit service, read on the query; false with the message.
bool GetPrsCsDgnsText(TIBQuery* qry, int prsCsCd, QString& errMsg, QString& text);
bool GetVisUslDgnsText(TIBQuery* qry, int visUslId, QString& errMsg, QString& text);

class TDtMdPers : public QObject {
public:
  TDtMdPers(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPers() override;
  TDtMdPers(const TDtMdPers&) = delete;
  TDtMdPers& operator=(const TDtMdPers&) = delete;

  // --- the edited patient
  // Opens the edit row of the patient (-1: an empty row for a new one) and
  // loads Person from it; a failure is shown and gives nullptr.
  TIBQuery* OpenPrsEdt(int prsCd);
  // Writes the card in one transaction (see the unit comment); false when
  // the address is unusable, periods overlap or anything is refused.
  bool SavePrs();
  bool IsPrsModified() const;
  bool IsPrsSaved() const;
  // The overlap check of the dated records; each failure shown in an error box.
  bool CheckPrsPeriods();
  // Its policy part: the policies of one payment type in the policy edit
  // query do not overlap; a conflict is shown ("Полис: %s") and gives false.
  bool OpenPrsInsEdt();
  // Opens the dated records of the patient without his edit row, with their
  // field rules (the register list edits a policy or a card of its current
  // patient and applies it at once); false with the error shown.
  bool OpenPrsRecEdt(int prsCd);
  void ClosePrsRecEdt();
  void SetAddrValid(bool v) { AddrValid = v; }
  void SetPrsCdPar(int prsCd) { PrsCdPar = prsCd; }
  void SetPrsCdFind(int prsCd) { PrsCdFind = prsCd; }
  void SetAuxVar(const QVariant& v) { AuxVar = v; }
  // Reopens the name history and, with an id, moves to that record.
  void OpenPrsHist(int prsHistId);
  // Copies every row of the query into the memory table, fields by position;
  // the query keeps its position. LoadClDS loads it from the query's first row.
  void CopyQryToClDS(TDataSet* qry, TClientDataSet* clDS);
  void LoadClDS(TDataSet* qry, TClientDataSet* clDS);
  // The rows of a copy are known by the query's rows they show, never by
  // their keys (all pending new rows of a kind have the key -1 until the
  // save). ClDSRowOf: the row of qry that the copy's current row shows;
  // false when the copy is not qry's or stands on no row still in qry.
  bool ClDSRowOf(TDataSet* qry, TBookmark& row) const;
  // The copy made anew from qry, standing on the row that shows qry's row
  // (on its first row when none does).
  void CopyQryToClDSAt(TDataSet* qry, TClientDataSet* clDS, const TBookmark& row);

  // --- dated records
  // The previous period of the dated record of the kind whose begin date is
  // now D (the list searched is clDSTmp): PriorPeriodId/DtEnd and the edited
  // row's _DT_END_PRIOR. The table names the kind (PERSINS, PERSSOCST, ...).
  void FindPriorPeriod(TDataSet* edited, const QString& table, const QDate& d);
  // Next card number of the department, counted in its own transaction; -1
  // on failure (shown through the application's handler).
  int GetNewPrsCrdNmb(int podrId);

  // --- links between patients
  TIBQuery* OpenPrsParLst(int prsCd);
  TIBQuery* OpenPrsChildLst(int prsCd);
  TIBQuery* OpenPrsParEdt(const QVariant& prsCd, const QVariant& prsCdPar);
  bool DelPrsPar(int prsCd, int prsCdPar);
  bool GetPrsParDescr(int prsCd, int prsCdPar, QString& descr);

  // --- the register list
  // Builds the search from the search settings of gPrivVar (every typed
  // value a parameter; SqlText keeps the statement) and reopens IBqryPers
  // with its policies and cards; false with LastErrMsg, the list closed.
  bool BuildSearchSql();
  // The number of rows the last search lists; a failure is shown, giving 0.
  qint64 GetPrsCount();
  // The current user may see anonymous patients.

  // --- deleting, restoring, erasing, merging
  // Flags the patient deleted ("D"), first moving his rows and visits to the
  // replacing patient when one is given (not Null), all in the write
  // transaction; false with the message in errMsg, everything rolled back.
  bool DelPrsWithReplace(int prsCd, const QVariant& prsCdRepl, QString& errMsg);
  // The visit step of the merge, inside the caller's transaction: a visit
  // moves with the dispensary records begun at it unless the replacing
  // patient has a visit of that day with the same staff set; then it stays,
  // or, when it began a dispensary record, the merge is refused.
  bool MoveVisToPrs(int prsCd, int prsCdRepl, QString& errMsg);
  // Restores a flagged patient ("U") in a transaction of its own.
  bool UnDeletePrs(int prsCd);
  // Erases the patient with his policies and name records; refused while the
  // patient has registry rows.
  bool ErasePrs(int prsCd, QString& errMsg);
  // What is recorded for the patient, table by table, as lines.
  bool CountPrsDependants(int prsCd, QStringList& lines, QString& errMsg);

  // --- registration documents
  // Offers the consents and card pages of the patient of the edit row in a
  // check list, asks who signs each chosen consent and runs the chosen
  // user reports in list order.
  void PrintRgstrDocs();
  // The documents offered, with their titles in the same order.
  void GetRgstrDocs(QStringList& titles, std::vector<TRepPrm>& docs);
  // The blood-test referral blank of the register list's current row and
  // its first policy.
  void FillHspLstData(TPrsDirData& data);

  // --- description texts of the current social status and privilege
  static void GetScStDescr(TDataSet* ds, QString& descr);
  static void GetPrvlgDescr(TDataSet* ds, QString& descr);
  // The card number as shown: the department's prefix, the number, the suffix, joined by ".".
  static QString PrsCrdNmbExt(TDataSet* ds);

  // --- state read by the windows
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TPerson* Person;
  TAppProcObj* AppProcs;
  TAddr* AddrReg;
  TAddr* AddrPlc;
  TAddrLabel AddrRegLabel, AddrPlcLabel;
  TPrmVar PrmVar;
  QString LastErrMsg;
  QString SqlText;
  QString SearchJoins, SearchWhere;  // the parts of the last search
  TSqlParams SearchParams;           // and the values of its parameters
  int PrsCdPar = -1;
  int PrsCdFind = -1;
  QVariant AuxVar;
  QVariant PriorPeriodId, PriorPeriodDtEnd;
  // The previous period's own row in the edited query, found through the
  // copy (null when the list searched is not a copy of that query).
  TBookmark PriorPeriodRow;
  TDataSet* PriorPeriodQry = nullptr;
  bool AddrValid = true;

  TIBQuery* IBqryPersEdt;
  TDataSource* dSrcPersEdt;
  TIBUpdateSQL* IBupdPers;
  TIBQuery* IBqryPersCrdEdt;
  TIBUpdateSQL* IBupdPersCrd;
  TIBQuery* IBqryPersInsEdt;
  TIBUpdateSQL* IBupdPersIns;
  TIBQuery* IBqryPersScStEdt;
  TIBUpdateSQL* IBupdPersScSt;
  TIBQuery* IBqryPersPrvlgEdt;
  TIBUpdateSQL* IBupdPersPrvlg;
  TIBQuery* IBqryPersUchEdt;
  TIBUpdateSQL* IBupdPersUch;
  TIBQuery* IBqryPersInvEdt;
  TIBUpdateSQL* IBupdPersInv;
  TIBQuery* IBQryPersLPUEdt;
  TIBUpdateSQL* IBUpdPersLPU;
  TIBQuery* IBqryUch;  // the name of a district by :UchCd
  TIBQuery* IBqryPersHist;
  TIBQuery* IBqryPersPar;
  TIBQuery* IBqryPersChild;
  TIBQuery* IBqryPersParEdt;
  TIBUpdateSQL* IBupdPersPar;
  TClientDataSet* clDSTmp;
  TIBQuery* IBqryPers;  // the register list; its details follow its row
  TDataSource* dSrcPers;
  TIBQuery* IBqryPersIns;
  TIBQuery* IBqryPersCrd;

private:
  // The query the copy clDSTmp was made from, and its row behind each row of the copy.
  TDataSet* FClDSQry = nullptr;
  std::vector<TBookmark> FClDSRows;
  struct TRecKind;
  static const TRecKind& Kind(int index);
  TIBQuery* RecQuery(int index) const;
  TIBQuery* NewQuery(const QString& name, const QString& sql);
  TIBUpdateSQL* NewUpdate(TIBQuery* qry, const QString& ins, const QString& mod, const QString& del);
  void SetupPersEdt();
  void SetupRecords();
  void SetupLinks();
  void SetupSearch();
  // Fills SearchJoins, SearchWhere and SearchParams; patientConds gets the
  // conditions on the patient row alone.
  void BuildSearchParts(struct TSqlConds& patientConds);
  void AddPatientConds(struct TSqlConds& conds);
  bool AllByCurrentName();
  void OpenSearch(const TSqlParams& params);
  static QString SearchUchJoin();
  void CoursesSection(int prsCd, TIBQuery* q, TIBQuery* dq, QStringList& lines);
  void VisitsSection(int prsCd, TIBQuery* q, TIBQuery* dq, QStringList& lines);
  void OpenRecords(const QVariant& prsCd);
  void CloseRecords();
  // Runs work on a statement of a write transaction of its own: commit, or
  // rollback with the error through the application's handler and false.
  bool InOwnTransaction(const std::function<void(TIBSQL&)>& work);

  // The edit row.
  void PersEdtNewRecord(TDataSet* ds);
  void TakeParent(TDataSet* ds);
  void PersEdtBeforePost(TDataSet* ds);
  void PersEdtCalcFields(TDataSet* ds);
  void SetFieldRules();
  void PaspSerSetText(TField* f, const QString& text);
  void CheckPaspPattern(TField* f, const char* patternField);
  void ReadSummary(TField* f, const QString& sql, const QStringList& cols);
  // The address label state of the current row of the edit row or of the register list.
  void FillAddrLabels(TDataSet* ds);
  void PersUpdateRecord(int kind);
  void WritePatientName();
  void ApplyRecords();
  bool ReloadAfterSave();
  void RestoreAfterFailure(bool wasInsert, int keptId, int keptHistId);

  // The dated records.
  void RecNewRecord(int index, TDataSet* ds);
  void RecUpdateRecord(int index, TDataSet* ds, int kind);
  void RecBeforePost(int index, TDataSet* ds);
  void InsBeforePost(TDataSet* ds);
  void ScStBeforePost(TDataSet* ds);
  void PrvlgBeforePost(TDataSet* ds);
  void UchBeforePost(TDataSet* ds);
  void LpuBeforePost(TDataSet* ds);
  void CrdBeforePost(TDataSet* ds);
  void SetupCardStatements();
  void SetRecFieldRules();
  void ValidateLpu(TField* f);
  int FindOtherOwner(const QString& sql, const QList<QPair<QString, QVariant>>& params);
  bool CheckListPeriods(TIBQuery* qry, const QString& prefix, const QString& caption, const QVariant& tppCd);

  // The registration documents: the report block of one chosen document
  // and its run; false when a consent's signer was not given.
  bool PrintRgstrDoc(const TRepPrm& doc, const QString& title);

  // Links.
  void ParEdtBeforePost(TDataSet* ds);
  void ParEdtCalcFields(TDataSet* ds);

  TDtMdAddr* FAddrSrv;  // the address texts of the labels; owned as a child
};
