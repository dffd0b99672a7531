#pragma once
// TPerson: a patient (table PERSON) with the name record valid on the load
// date (Hist), the age on that date and the list of name records. Loads as
// of a date, finds duplicates of a new patient (names, sex, birth date and
// SNILS), describes the patient in one line and writes him with his name
// record in one post.
#include "DTools2Date.h"
#include "UnModel.h"

#include <memory>

class TPrsHist;
class TPrsHistLst;
class TDtMdAddr;
class TPrsInsLst;
class TPrsScStLst;
class TPrsCrdLst;
class TPrsDirLst;
class TPrsLPULst;

// One row a patient find gave.
struct TFoundPrs {
  QVariant Cd, HistId, Snils;
};

class TPerson : public TObjModel {
public:
  explicit TPerson(TDtMdObj* dtMdObj);
  ~TPerson() override;
  QString ClassName() const override { return "TPerson"; }

  TObjModel* SetDataSetState(unsigned char state) override;  // also of Hist
  int GetNewId() override;
  void GetDescr(QString& descr) override;
  void Clear() override;
  bool CheckDependents() override;
  bool Exists(const QString& sql) override;
  void GetFindSql(QString& sql) override;
  void GetDuplicateSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  bool LoadFromXml(TXmlNode* node) override;
  bool Post(TStringList* log) override;
  // The post of a patient whose browse-state post with the same values found
  // or wrote him under id earlier in the same write transaction: only his
  // child lists are posted under id (the finds of the patient and of his name
  // record would find him again and write nothing).
  bool PostKnown(int id, TStringList* log);
  bool SaveToXml(TXmlNode* parent) override;
  bool CheckReplaceCode(const QString& replaceCode) override;
  // The patient's checks before a save: the name record's rules (anonymous
  // number included), a birth date not in the future nor before 1880, texts
  // within their columns and a SNILS of the form "NNN-NNN-NNN NN".
  bool Validate() override;

  // Loads the patient Id as of the date; "Пациент с кодом: %d не найден!".
  bool LoadOnDate(const QDate& date);
  // The load on OnDate (so a list of patients loads its items).
  bool DoLoad() override;
  // The SELECT of the load on a date, without its WHERE, and the taking of
  // one of its rows (raises Exception): shared by the patient list.
  static QString LoadSql(const QDate& date);
  void TakeRow(TDataSet* row, const QDate& date);
  // Takes the patient from the current row of any dataset with some of the
  // patient columns; a failure is shown.
  bool AssignFromDataSet(TDataSet* dataSet, const QDate& date);
  // "%d, %s %s %s, %s, %s" and, with withAge, ", Возраст: ...".
  void GetDescrText(bool withAge, QString& text) const;
  // "год" / "года" / "лет" by the last digit of age.
  static QString AgeWord(int age);

  void SetDtBirth(const QDate& v);
  void SetSnils(const QVariant& v);
  void SetAge(short v) { FAge = v; }
  void SetAnonim(bool v) { FAnonim = v; }
  void SetImmature(bool v) { FImmature = v; }
  void SetAddrReg(const QVariant& v) { FAddrReg = v; }
  void SetHsKeyReg(const QVariant& v) { FHsKeyReg = v; }
  void SetKvReg(const QVariant& v) { FKvReg = v; }
  void SetAddrPlc(const QVariant& v) { FAddrPlc = v; }
  void SetHsKeyPlc(const QVariant& v) { FHsKeyPlc = v; }
  void SetKvPlc(const QVariant& v) { FKvPlc = v; }
  void SetAgeExt(double v) { FAgeExt = v; }
  void SetPaspSer(const QVariant& v) { FPaspSer = v; }
  void SetPaspNmb(const QVariant& v) { FPaspNmb = v; }
  void SetPaspDt(const QVariant& v) { FPaspDt = v; }

  TPrsHist* Hist() const { return FHist; }
  TPrsHistLst* HistLst() const { return FHistLst; }
  // Child lists, owned; posted under the patient after his name record.
  // Clear empties all but the attachments (callers fill those themselves).
  TPrsInsLst* InsLst() const { return FInsLst; }
  TPrsScStLst* ScStLst() const { return FScStLst; }
  TPrsCrdLst* CrdLst() const { return FCrdLst; }
  TPrsDirLst* DirLst() const { return FDirLst; }
  TPrsLPULst* LpuLst() const { return FLpuLst; }
  const QDate& DtBirth() const { return FDtBirth; }
  // The birth date for the age routines (none when the patient has none).
  TBirthDate BirthDate() const { return TBirthDate(FDtBirth); }
  const QVariant& Snils() const { return FSnils; }
  const QString& JobName() const { return FJobName; }
  double AgeExt() const { return FAgeExt; }
  short Age() const { return FAge; }
  bool Anonim() const { return FAnonim; }
  bool Immature() const { return FImmature; }
  const QString& DcmPrsCdFns() const { return FDcmPrsCdFns; }
  const QVariant& AddrReg() const { return FAddrReg; }
  const QVariant& AddrPlc() const { return FAddrPlc; }
  const QVariant& HsKeyReg() const { return FHsKeyReg; }
  const QVariant& KvReg() const { return FKvReg; }
  const QVariant& Inn() const { return FInn; }
  const QVariant& EMail() const { return FEMail; }
  const QVariant& PaspSer() const { return FPaspSer; }
  const QVariant& PaspNmb() const { return FPaspNmb; }
  const QVariant& PaspDt() const { return FPaspDt; }

  // Variant members written as they are.
  QVariant PhoneHome, PhoneWork, DcmPrsId, PaspDescr, KladrCdReg, StrtCdReg, KladrCdPlc, StrtCdPlc;
  QVariant SrvceDtBeg, SrvceDtEnd, IdTfoms, IdntErrCd;

private:
  QString SameNameWhere();  // fills FSqlParams
  void AddrValues(const QString& sfx, const QVariant& addr, const QVariant& hsKey, const QVariant& kv,
                  const QVariant& kladrCd, const QVariant& strtCd, TSqlParams& values);
  TSqlParams RowValues(bool forInsert);
  QVariant KeyOfCode(const char* table, const char* key, const QVariant& code);
  bool FindRows(const QString& sql, std::vector<TFoundPrs>& rows);
  void TakeAge(const QDate& date);
  bool PostChildLists(TStringList* log);
  TDtMdAddr* DtMdAddr();  // the connection's shared address service

  TPrsHist* FHist;
  TPrsHistLst* FHistLst;
  TPrsInsLst* FInsLst;
  TPrsScStLst* FScStLst;
  TPrsCrdLst* FCrdLst;
  TPrsDirLst* FDirLst;
  TPrsLPULst* FLpuLst;
  TDtMdAddr* FDtMdAddr = nullptr;  // not owned
  QDate FDtBirth;
  QVariant FSnils;
  QString FJobName;
  double FAgeExt = 0;
  short FAge = -1;
  bool FAnonim = false, FImmature = false;
  QString FDcmPrsCdFns;
  QVariant FPaspSer, FPaspNmb, FPaspDt;
  QVariant FAddrReg, FHsKeyReg, FKvReg, FAddrPlc, FHsKeyPlc, FKvPlc;
  QVariant FEMail, FInn;
};

// TPersonLst: every patient, by key, loaded as of OnDate. LoadAll reads the
// patients with one query instead of one per patient (same result as the
// load of each item).
class TPersonLst : public TObjModelLst {
public:
  explicit TPersonLst(TDtMdObj* dtMdObj);
  bool FillList() override;
  bool LoadAll() override;
};

// TWindowPatient: the patient a window shows, in an object of the window's
// own, so that no other window (nor the register moving to another row)
// re-points it. Take reads only the handed object's id and loads that
// patient on the work date; everything the window writes goes through
// Person().
class QWidget;
class TWindowPatient {
public:
  TWindowPatient();
  ~TWindowPatient();
  // Loads the handed patient's id (id -1 loads nothing; a failed load shows
  // the object's error text); true when the id differs from the one held.
  // The object is made on the handed object's connection at the first take.
  bool Take(const TPerson* handed);
  // Reads the held patient again on the work date (the register may have
  // corrected his names, sex or birth date meanwhile); nothing for id -1, nor
  // while a modal dialog other than window runs (an editor may be writing
  // through the object). True when it was read; a failure is told once
  // until a read succeeds again.
  bool Reload(const QWidget* window = nullptr);
  // The patient's header line (GetDescrText; empty before the first take).
  QString DescrText(bool withAge = false) const;
  // The window's own object (null before the first take).
  TPerson* Person() const { return FPerson.get(); }
  int Id() const { return FPerson ? FPerson->Id() : -1; }

private:
  std::unique_ptr<TPerson> FPerson;
  bool FReloadFailShown = false;
};
