#pragma once
// TDtMdPersVisEdt: the data of one visit being edited. The visit row
// (clDSVisMed, table VISITMED), its main-level services (clDSVisUsl,
// VISITUSL) and the diagnoses of each service (clDSVisDgns, VISITDS) are kept
// in three memory tables with a change log, prepared from the caller's
// TPrmPrsVisEdt in one of its modes (new, edit, copy, as stored; from the
// visit itself, a contract item or an appointment booking). The module's
// field rules validate typed codes and fill their names, new rows get their
// defaults and temporary negative ids, deletions are confirmed, and every
// code field has its look-up (LookupField, by the kind of the control).
//
// Every statement binds its values. Operations return false with the reason
// in LastError; the field rules raise the validators' texts, so a refused
// value leaves the field as it was.
#include "PrmVar.h"
#include "StrList.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TPerson;
class TPrmPrsVisEdt;
class TSpcOccurSet;
class TStringList;

// One doctor of a team: his own staff set, his specialty's diagnosis code
// and whether the user ticked him (the object of his line in the list).
class TMdPrsSetGrpItm : public TObject {
public:
  int MdPrsSetId = -1;
  QString DSUnCd;
  bool Checked = false;
};

class TDtMdPersVisEdt : public QObject {
public:
  // One result column: its name and value, in the order of the SELECT.
  using TColumns = std::vector<std::pair<QString, QVariant>>;

  TDtMdPersVisEdt(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersVisEdt() override;
  TDtMdPersVisEdt(const TDtMdPersVisEdt&) = delete;
  TDtMdPersVisEdt& operator=(const TDtMdPersVisEdt&) = delete;

  TDtMdPersVisEdt* SetPrm(TPrmPrsVisEdt* prm);

  // ---- loading and closing ---------------------------------------------
  // Creates the three tables afresh and loads them by the block and modes.
  bool OpenVisEdt(quint8 srcKind, quint8 focusKind, quint8 visMode, quint8 uslMode, quint8 dsMode,
                  TPrmPrsVisEdt* prm);
  void CloseVisDS();

  // ---- editing helpers ---------------------------------------------------
  // Appends a copy of the current service with its diagnoses; the copy is
  // left in insert state.
  bool CopyVisUsl();
  // The rows of ds at the given positions (1-based RecNo) that have no
  // tariff service become additional operations of the main service.
  void MoveToAddUslLst(const std::vector<int>& recNos, TDataSet* ds, int mainVisUslId);
  // Proposes and writes the disease character of the current diagnosis;
  // its code as text, or "Пусто".
  QString GetDSChCd();
  // The services of a treatment case that no visit service has yet.
  bool FillCaseUslNotInVis(int prsSlId, TStringList& list);
  // The service whose additional operations the current row offers.
  bool GetCaseUsl(TDataSet* ds, QVariant& value);
  // VISUSL_ID of the (last) row with a tariff service, -1 for none.
  int FindMainUsl(TDataSet* ds);

  // ---- look-ups and clearing by the control's kind -----------------------
  void LookupField(int kind);
  void ClearField(int kind);

  // ---- the check before saving -----------------------------------------
  // Checks the edited visit as a whole; a failed rule shows its message.
  // False: a rule failed or the user chose to correct something.
  bool CheckVis();
  // The routines of the check; false with LastError.
  bool CheckUslQtty(int uslId);
  bool CheckUslUet(int uslId);
  bool ReadUslRange(int uslId, const QString& columns, QVariant& min, QVariant& max);
  bool CheckCntrctDate(int cntrctAnnxId, const QDate& date);
  // Special cases of the current row against the service; goOn false when
  // the user chose to correct them.
  bool CheckUslSpcOccur(bool& goOn);
  // The visit goal against the registry service; on Yes with one allowed
  // goal the goal is corrected and the check goes on.
  bool CheckVisGl(int ossidUslId, bool& goOn);
  bool IsUslOper(int operId, int uslId, bool& found);
  // The patient's card number in the department, Null when none.
  void GetPrsCrdNmb(int prsId, int podrId, QVariant& value);
  // The answer to the question about services without a diagnosis, kept
  // for the block so that it is asked once.
  bool IsNoDSConfirmed() const;

  // ---- save and delete ----------------------------------------------------
  // Writes the edited visit in the caller's write transaction when one is
  // active (then nothing is committed, rolled back or shown), else in its
  // own. False with LastError.
  bool SaveVis();
  // Deletes a stored visit with its services in its own transaction; errors shown.
  bool DeleteVis(int visMdId);
  // Deletes a stored service in the caller's transaction; false with LastError.
  bool DeleteVisUsl(int visUslId);
  // Deletes a stored diagnosis in the caller's transaction; errors shown.
  bool DeleteVisDS(int visDSId);
  // The steps of the save; false with LastError.
  bool CheckVisMedDupl();
  bool GetNewVisMdId(int& visMdId);
  bool FindVisUsl(TDataSet* ds, int visMdId, bool& found);
  bool InsertVisUsl(TDataSet* ds);
  bool UpdateVisUsl(TDataSet* ds);
  bool FindVisDS(TDataSet* ds, int visUslId, QVariant& value);
  bool InsertVisDS(TDataSet* ds);
  bool UpdateVisDS(TDataSet* ds);
  bool UpdCntrctSm(int visMdId, const QVariant& uslId);
  // The main diagnoses of a stored service; -1 with LastError on an error.
  int GetMainDSCount(int visUslId);
  // An injury as main diagnosis needs exactly one external cause; false with the reason.
  bool CheckExtCause(int visUslId, QString& reason);
  // Whether the last duplicate look-up found another visit.
  bool IsVisMdDupl() const { return FIsVisMdDupl; }

  // ---- the copy for a team of doctors -----------------------------------
  // One line per doctor of the department valid on the date, each with a
  // staff set of his own (found or created); errors shown.
  void FillMdPrsSetGrp(int podrId, TStringList& list, const QDate& date);
  // A copy of the block's stored visit for each ticked doctor, all in one
  // write transaction; false with LastError, nothing written.
  bool CopyVisToMdPrsSets(const TStringList& list);
  // The profile operation of the visit's main specialist, -1 for none.
  int GetMainSpcOperId(TDataSet* visMed);

  // ---- posting a service or a diagnosis row ------------------------------
  // Posts; a refused post (two rows with one key) shows the key message and
  // leaves the row in edit. False when refused.
  bool PostVisUsl();
  bool PostVisDgns();

  TClientDataSet* clDSVisMed() const { return FVisMed; }
  TClientDataSet* clDSVisUsl() const { return FVisUsl; }
  TClientDataSet* clDSVisDgns() const { return FVisDgns; }
  TIBQuery* IBqryUslGrp() const { return FUslGrp; }

  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  TDtMdQry* Qry() const { return FQry; }
  TPerson* Person() const { return FPerson; }
  TAppProcObj* AppProcObj() const { return FAppProcObj; }
  TSpcOccurSet* SpcOccurSet() const { return FSpcOccurSet; }
  TPrmPrsVisEdt* Prm() const { return FPrm; }
  TPrmVar& ValRslt() { return FValRslt; }
  const QString& LastError() const { return FLastError; }
  const QString& UslTpIdSetText() const { return FUslTpIdSetText; }
  quint8 SrcKind() const { return FSrcKind; }
  quint8 FocusKind() const { return FFocusKind; }
  quint8 VisMode() const { return FVisMode; }
  quint8 UslMode() const { return FUslMode; }
  quint8 DSMode() const { return FDSMode; }
  int UslIdTmp() const { return FUslIdTmp; }
  int DSIdTmp() const { return FDSIdTmp; }

private:
  // A handler taken off a field for a while and put back when the guard goes.
  class TDetach;

  void DefineFields();
  void AttachHandlers();
  void CreateDataSets();

  // Loading.
  void LoadVisMed();
  void LoadVisUsl();
  void LoadVisDgns();
  bool RowsAreNew(quint8 mode) const;
  void LoadRows(TClientDataSet* ds, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params,
                bool asNew, const std::function<void()>& extra);
  void LoadColumns(TClientDataSet* ds, const TColumns& columns, bool asNew, const std::function<void()>& extra);
  TColumns NewVisDefaults();
  TColumns NewVisFromBlock();
  void AddLookedUp(TColumns& columns, const QString& sql, const QVariant& id, const QStringList& names);
  void BookingRowSteps();
  // Writes the columns into the row in edit: first every column as given,
  // then the rules that fill names run, then the given values are written
  // again, so a stored value always stays as stored.
  void CopyQryRow(TClientDataSet* ds, const TColumns& columns);
  std::vector<TDetach> DetachCopyHandlers();
  TColumns RowColumns(TIBQuery* qry) const;

  // Single values and rows read with bound parameters.
  QVariant ReadValue(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
  TIBQuery* OpenRead(TIBQuery* qry, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);

  // Field rules (the dataset and field events).
  void clDSVisMedCalcFields(TDataSet* ds);
  void clDSVisMedPODR_CD_JOINValidate(TField* f);
  void clDSVisMedPODR_CD_JOINChange(TField* f);
  void clDSVisMedGRPZD_CDValidate(TField* f);
  void clDSVisMedGRPZD_CDChange(TField* f);
  void clDSVisMedMDPRSSET_IDChange(TField* f);
  void clDSVisMedRSLTOBR_IDValidate(TField* f);
  void clDSVisMedISHDZAB_IDValidate(TField* f);
  void clDSVisMedPRFMD_IDValidate(TField* f);
  void clDSVisMedPRS_ID_PARValidate(TField* f);
  void clDSVisMedPRS_ID_PARChange(TField* f);
  void clDSVisUslNewRecord(TDataSet* ds);
  void clDSVisUslCalcFields(TDataSet* ds);
  void clDSVisUslBeforeDelete(TDataSet* ds);
  void clDSVisUslAfterScroll(TDataSet* ds);
  void clDSVisUslUSL_CD_JOINValidate(TField* f);
  void clDSVisUslUSL_CD_JOINChange(TField* f);
  void clDSVisUslTPP_IDValidate(TField* f);
  void clDSVisUslOPER_CDValidate(TField* f);
  void clDSVisUslOPER_CDChange(TField* f);
  void clDSVisUslCNTRCTANNX_IDChange(TField* f);
  void clDSVisUslMDPRSSET_ID_DIRChange(TField* f);
  void clDSVisUslPRSDIR_IDChange(TField* f);
  void clDSVisUslPRSINSW_IDValidate(TField* f);
  void clDSVisUslPRSINSW_IDChange(TField* f);
  void clDSVisDgnsNewRecord(TDataSet* ds);
  void clDSVisDgnsCalcFields(TDataSet* ds);
  void clDSVisDgnsBeforeDelete(TDataSet* ds);
  void clDSVisDgnsDSUN_CDValidate(TField* f);
  void clDSVisDgnsDSCH_CDValidate(TField* f);
  void clDSVisDgnsDSTP_CDValidate(TField* f);
  // Raises LastError unless ok.
  void Check(bool ok) const;
  // A post that the key of its table refused: the table's own message.
  bool PostRow(TClientDataSet* ds, const QString& keyMessage);
  QDate VisDate() const;
  // The check's steps; each raises its failure.
  struct TCheckRun;
  void CheckUslRow(TCheckRun& run);
  void CheckUslDgns(TCheckRun& run, bool insured);
  void CheckDgnsCodes();
  // The policy the row's payment kind needs; true when it is of another region.
  bool CheckRowPolicy(int tpp);
  void CheckInsuredUsl(TCheckRun& run, int uslId, bool nonResident);
  void CheckAfterRows(TCheckRun& run);
  // The patient's age on the visit date as years + months / 100; Null for none.
  QVariant PatientAge() const;

  // The save's statements on the write transaction; each raises on failure.
  using TSqlParams = std::vector<std::pair<QString, QVariant>>;
  void Exec(const QString& sql, const TSqlParams& params);
  // The UPDATE of one row's changed columns (ChangedColumnsUpdate): now and
  // read are the values of ds's active row written and read, by parameter;
  // each entry names a column, its parameter and the field read from it (the
  // column when null). A column read as null is checked as null, not as its
  // written default. Nothing changed, nothing written.
  struct TWrittenColumn {
    const char* Column;
    const char* Param;
    const char* Field = nullptr;
  };
  void ExecChanged(const QString& table, const QString& where, const TSqlParams& keyParams, TDataSet* ds,
                   const TSqlParams& now, const TSqlParams& read, std::initializer_list<TWrittenColumn> columns);
  QVariant WriteValue(const QString& sql, const TSqlParams& params);
  int NewGenId(const QString& generator);
  void LogChange(const QString& table, const QString& action, int key);
  void SaveVisMed();
  void SaveVisUslRow();
  // The values written, or (old) those read.
  TSqlParams VisMedValues(bool old = false) const;
  TSqlParams VisUslValues(TDataSet* ds, bool old = false) const;
  QVariant FindVisMedDupl(bool changed);
  QString VisMedDuplText() const;
  void LinkBookedUsl(TDataSet* ds, int visUslId);
  void WriteUslSpcOccur(TDataSet* ds, int visUslId);
  // The service's special cases as the difference from those read.
  void UpdateUslSpcOccur(TDataSet* ds, int visUslId);
  void DeleteVisDSRow(int visDSId);
  // Stored rows deleted in the datasets, for the next save.
  void NoteDeletedUsl(TDataSet* ds);
  void NoteDeletedDgns(TDataSet* ds);
  void CopyVisForItem(const TMdPrsSetGrpItm& item);

  // Look-ups.
  void LookupMedPersSet(TClientDataSet* ds, const QString& field, const QString& podrFilter);
  void LookupOperCd();
  void LookupUslCd();
  void LookupCntrctAnnx();
  void LookupSpcOccur();
  void LookupPrsPar();
  void LookupForField(TClientDataSet* ds, const QString& field, TIBQuery* qry, quint16 keyIdx,
                      const QString& caption);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TPrmVar FValRslt;
  QString FLastError;
  QString FLastSql;
  QString FUslTpIdSetText;
  TPerson* FPerson;
  TAppProcObj* FAppProcObj;
  TSpcOccurSet* FSpcOccurSet;
  TPrmPrsVisEdt* FPrm = nullptr;
  quint8 FUslMode = 4, FVisMode = 4, FDSMode = 4, FSrcKind = 0, FFocusKind = 0;
  int FUslIdTmp = 0;
  int FDSIdTmp = 0;
  bool FConfirmDSDelete = true;
  bool FIsVisMdDupl = false;
  std::vector<int> FDeletedUslIds;
  std::vector<std::pair<int, int>> FDeletedDSIds;  // (VISUSL_ID, VISDS_ID)
  // The booked diagnoses as stored (their rows are loaded as new, under the
  // new service): by VISDS_ID, (VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD).
  std::map<int, std::vector<QVariant>> FBookedDsRead;
  QVariant FFamRelName;  // the relation found by the representative's rule

  TClientDataSet* FVisMed;
  TClientDataSet* FVisUsl;
  TClientDataSet* FVisDgns;
  TIBQuery* FUslGrp;
};
