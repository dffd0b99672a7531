#pragma once
// TDtMdPersCursEdt: the data of one treatment course being edited (table
// PERSCURS): the course row with its joined names, the admission and
// discharge diagnoses, the services and operations with their implanted
// devices, the picked days and both lists of difficulty coefficients. A new
// course is prepared from the defaults, from a contract annex or as a copy
// of a stored course (TPrmPrsCsEdt.Mode 0 new, 1 edit, 2 copy, 4 as stored).
//
// The course, its operations, implants, admission diagnoses, picked days and
// V041 coefficients are queries with cached updates (written by the save);
// the discharge diagnoses are a memory table copied from their query at open.
// The field rules check typed codes through the validators and fill their
// names; a refused value keeps the old one. Every statement binds its
// values. Operations return false with the reason in LastError.
#include "ListDiff.h"
#include "PrmVar.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class TAppProcObj;
class TCheckListBox;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;
class TPerson;
class TPrmPrsCsEdt;
class TStringList;
class TUslGrp;
class TUslGrpLst;

class TDtMdPersCursEdt : public QObject {
public:
  using TSqlValues = std::vector<std::pair<QString, QVariant>>;

  // Raises with the patient object's text when the patient cannot be loaded.
  TDtMdPersCursEdt(QObject* owner, TPrmPrsCsEdt* prm, TDtMdObj* dtMdObj);
  ~TDtMdPersCursEdt() override;
  TDtMdPersCursEdt(const TDtMdPersCursEdt&) = delete;
  TDtMdPersCursEdt& operator=(const TDtMdPersCursEdt&) = delete;

  // ---- opening and closing ----------------------------------------------
  // Opens the course of the block's PrsCsId with every detail; modes 0 and 2
  // insert the new course row. Errors go to the application's handler.
  bool OpenPrsCsEdt(quint8 mode);
  void ClosePrsCsEdt();
  bool OpenLpuLst();
  void SetUslGrpIdx(int index);

  // ---- course days ----------------------------------------------------------
  bool CalcPrsCsDayCntEdt();
  bool CalcPrsCsDayCnt(int prsCsId);
  // Recomputes and writes the stored course's day count in its own transaction.
  bool UpdPrsCsDayCnt(int prsCsId);
  void GetPrsCsDtLst(TStringList& strings);
  void SetPrsCsDtLst(const TStringList& strings);

  // ---- operations and implants ------------------------------------------------
  void ExecOpLookup(int kind);
  bool CheckOperImpl(int operId, const QDate& date);
  void SetPrsCsOpMain();
  bool FillOperCombinedLst(int operId, TStringList& strings, const QDate& date);
  bool AddOperCombined(TCheckListBox* checkList, TDataSet* opDataSet);

  // ---- diagnoses, coefficients, CSG ----------------------------------------------
  int GetMainDgns(TDataSet* ds, QVariant& dsUnCd);
  void GetSecondDgnsLst(TStringList& list);
  bool GetCsgOperLst(TStringList& list);
  double GetCfDfTrSum();
  double GetCfDfTr2Sum();
  bool CheckCfDfTrDupl();
  bool CheckCfDfTr2Dupl();
  bool HasCfDfTr2Sl();
  bool HasCovidMainDgns();
  bool CheckMdThrSch(int mdThrSchId);
  bool CheckCsgInSet(TDataSet* csDataSet, const QVariant& mainDgns, TStringList& list);
  bool CheckPrsCsUslCsg(int prsCsId);
  // Writes the course's CSG in its own transaction.
  bool SetPrsCsCsg(int prsCsId, int csgId);

  // ---- checks and saving ------------------------------------------------------
  // Whether the course may be saved: false with the failed rule in LastError;
  // the policy warnings are shown and do not count.
  bool ValidatePrsCs();
  // Checks the course, then writes it with every pending list in one write
  // transaction (none when nothing is pending). False after a failed check
  // (shown in the information box) or a failed write (rolled back, shown by
  // the application's handler, the edits stay pending).
  bool ApplyPrsCs();
  // Rewrites the stored discharge diagnoses from the memory table, on the
  // caller's write transaction; its change log is kept until the commit.
  bool SavePrsCsDgnsEnd();

  // ---- look-ups of the course fields ------------------------------------------------
  // Opens the look-up of the field kind the windows pass (the tag of the
  // focused control) and writes the choice; kinds without one do nothing.
  void ExecLookup(int kind);

  // ---- datasets the callers bind ---------------------------------------------
  TIBQuery* IBqryPrsCsEdt() const { return FPrsCs; }
  TDataSource* dSrcPrsCsEdt() const { return FPrsCsSrc; }
  TIBQuery* IBqryPrsCsDgnsBegEdt() const { return FDgnsBeg; }
  TIBQuery* IBqryPrsCsDgnsEnd() const { return FDgnsEndQry; }
  TClientDataSet* clDSPrsCsDgnsEnd() const { return FDgnsEnd; }
  TIBQuery* IBqryPrsCsOpEdt() const { return FOp; }
  TDataSource* dSrcPrsCsOpEdt() const { return FOpSrc; }
  TIBQuery* IBqryPrsCsOpImplEdt() const { return FOpImpl; }
  TIBQuery* IBqryPrsCsDtEdt() const { return FDt; }
  TIBQuery* IBqryPrsCsCfDfTrEdt() const { return FCfDfTr; }
  TIBQuery* IBQryPrsCsCfDfTr2Edt() const { return FCfDfTr2; }
  TIBQuery* IBqryHospGoal() const { return FHospGoal; }
  TClientDataSet* clDSLPU() const { return FLpu; }
  TIBUpdateSQL* IBupdPrsCs() const { return FUpdPrsCs; }
  TIBUpdateSQL* IBupdPrsCsDgnsBeg() const { return FUpdDgnsBeg; }
  TIBUpdateSQL* IBUpdPrsCsOp() const { return FUpdOp; }
  TIBUpdateSQL* IBUpdPrsCsOpImpl() const { return FUpdOpImpl; }
  TIBUpdateSQL* IBupdPrsCsDt() const { return FUpdDt; }
  TIBUpdateSQL* IBUpdPrsCsCfDfTr2() const { return FUpdCfDfTr2; }
  TIBUpdateSQL* IBUpdPrsCsCfDfTr() const { return FUpdCfDfTr; }

  const QString& LastError() const { return FLastError; }
  TPerson* Person() const { return FPerson; }
  TPrmPrsCsEdt* Prm() const { return FPrm; }
  TUslGrpLst* UslGrpLst() const { return FUslGrpLst; }
  TUslGrp* UslGrp() const { return FUslGrp; }
  int UslGrpIdx() const { return FUslGrpIdx; }
  int DayCnt() const { return FDayCnt; }
  bool IsImplReq() const { return FIsImplReq; }
  bool IsDrugReq() const { return FIsDrugReq; }
  TPrmVar& ValRslt() { return FValRslt; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  TDtMdQry* Qry() const { return FQry; }
  TAppProcObj* AppProcObj() const { return FAppProcObj; }

private:
  // Creation.
  void CreateDataSets();
  void DefineFields();
  void AttachCourseRules();
  void AttachOperRules();
  void AttachDgnsRules();
  TIBQuery* NewQuery(const char* name, const QString& sql, TDataSource* master);
  TIBUpdateSQL* NewUpdate(TIBQuery* qry, const QString& modify, const QString& insert, const QString& del,
                          const QString& refresh);
  void ReopenDetails();

  // New course row.
  void PrsCsNewRecord(TDataSet* ds);
  void PrepareNewCourse();
  void PrepareFromContract();
  void PrepareFromSettings();
  void CopyStoredCourse();

  // Calculated fields and field rules of the course row.
  void PrsCsCalcFields(TDataSet* ds);
  void PrsCsBeforePost(TDataSet* ds);
  void PrsCsDayCntChange();
  void PrsCsUslCdJoinValidate(TField* f);
  void PrsCsUslCdJoinChange(TField* f);
  void PrsCsUslCdJoinDayValidate(TField* f);
  void PrsCsUslCdJoinDayChange(TField* f);
  void PrsCsCntrctAnnxChange(TField* f);
  void PrsCsCsgChange(TField* f);
  void PrsCsMdPrsSetChange(TField* f);
  void PrsCsPrsIdParValidate(TField* f);
  void PrsCsPrsIdParChange(TField* f);
  void PrsCsRgnSelTpValidate(TField* f);
  void PrsCsUslGrpValidate(TField* f);
  void NplCfGetText(TField* f, QString& text, bool display);
  void NplCfSetText(TField* f, const QString& text);

  // Operations and implants.
  void OpNewRecord(TDataSet* ds);
  void OpBeforePost(TDataSet* ds);
  void OpBeforeDelete(TDataSet* ds);
  void OpCalcFields(TDataSet* ds);
  void OpOperCdChange(TField* f);
  void OpImplNewRecord(TDataSet* ds);
  void OpImplBeforePost(TDataSet* ds);
  void OpImplBeforeDelete(TDataSet* ds);
  void LookupOpMedPersSet(const QString& field);
  void LookupOpOperCd();
  void LookupOpUslCd();

  // Diagnoses and coefficients.
  void DgnsNewRecord(TDataSet* ds, bool discharge);
  void DgnsCalcFields(TDataSet* ds);
  void DgnsBeforeDelete(TDataSet* ds);
  bool CheckDupl(TDataSet* ds, const char* idField, const char* nmbField);
  double SumOf(TDataSet* ds, const char* field);
  TClientDataSet* CsgCandidates(TDataSet* csDataSet, const QVariant& mainDgns, quint16& keyIdx, QString& caption);

  // Look-ups.
  void LookupMedPersSet();
  void LookupCntrctAnnx();
  void LookupUsl(bool dayService);
  void LookupRepres();
  void LookupCsg();
  QString UslTpIdSetText() const;

  // Checks and saving.
  void ValidateOms(QVariant& mainDgnsEnd, bool& hasMainDgns);
  void ValidateOmsTpp(const QVariant& mainDgnsEnd, bool hasMainDgns);
  void ValidatePolicyByAge(const QVariant& policyTpp);
  void ValidateOperDates();
  void ValidateOssidHd();
  void ValidateRegion(const QVariant& policyTpp);
  void ValidatePaid();
  void RequireMainDgns(TDataSet* ds, const QString& label, const QString& ambiguous, QVariant& dsUnCd);
  void RunFieldCheck(const char* field);
  QVariant PolicyTppCd() const;
  bool HasPendingWork() const;
  void PostEdits();
  void WritePrsCs();
  void WritePrsCsRow();
  void SetNewPrsCsId(int prsCsId);
  void AfterPrsCsWritten(const QVariant& operId, const QVariant& uslId);
  void AttachSaveHandlers();
  void HoldDetails(bool hold);
  void ExecWrite(const QString& sql, const TSqlValues& params);
  QVariant WriteValue(const QString& sql, const TSqlValues& params);

  // Small helpers.
  static QVariant Val(TDataSet* ds, const char* field);
  // Writes Null for an unassigned value.
  static void Put(TDataSet* ds, const char* field, const QVariant& value);
  static QString DateText(const QVariant& value);
  QVariant ReadValue(const QString& sql, const TSqlValues& params);
  QVariantList ReadColumn(const QString& sql, const TSqlValues& params);
  QVariant Course(const char* field) const;
  void SetCourse(const char* field, const QVariant& value);
  QDate CourseDtBeg() const;
  // Raises LastError unless ok.
  void Check(bool ok) const;

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TPrmPrsCsEdt* FPrm;
  TPerson* FPerson;
  TAppProcObj* FAppProcObj;
  TUslGrpLst* FUslGrpLst;
  TUslGrp* FUslGrp = nullptr;
  int FUslGrpIdx = -1;
  TPrmVar FValRslt;
  QString FLastError;
  int FDayCnt = 0;
  bool FIsImplReq = false;
  bool FIsDrugReq = false;
  // While a new course row is prepared its calculated fields and the day
  // count wait; while a stored course is copied no rule runs at all.
  bool FPreparing = false;
  bool FRulesOff = false;
  QVariant FFamRelName;

  TIBQuery* FPrsCs;
  TDataSource* FPrsCsSrc;
  TIBQuery* FDgnsBeg;
  TIBQuery* FDgnsEndQry;
  TClientDataSet* FDgnsEnd;
  // The discharge diagnoses as read or last saved, (DSUN_CD): (DSTP_ID, DSCH_CD);
  // a save writes the difference from them.
  std::vector<TListRow> FDgnsEndRead;
  std::vector<TListRow> DgnsEndRows(const QVariant& prsCsId) const;
  TIBQuery* FOp;
  TDataSource* FOpSrc;
  TIBQuery* FOpImpl;
  TIBQuery* FDt;
  TIBQuery* FCfDfTr;
  TIBQuery* FCfDfTr2;
  TIBQuery* FHospGoal;
  TClientDataSet* FLpu;
  TIBUpdateSQL* FUpdPrsCs;
  TIBUpdateSQL* FUpdDgnsBeg;
  TIBUpdateSQL* FUpdOp;
  TIBUpdateSQL* FUpdOpImpl;
  TIBUpdateSQL* FUpdDt;
  TIBUpdateSQL* FUpdCfDfTr2;
  TIBUpdateSQL* FUpdCfDfTr;
};
