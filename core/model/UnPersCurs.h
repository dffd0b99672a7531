/*
 * Models a treatment course in memory as one header object that carries three child lists, with a
 * row class and a list class for each child table. Callers set plain fields on TPrsCs, reach the
 * lists through its getters and let Post write the header before the children. The row classes
 * share the TObjModel pattern: fields are filled by setters or by a load, and the Get...Sql
 * overrides supply the statements. The setters in this header assign and do nothing else, so none
 * of them checks a value or marks the object as modified.
 */
#pragma once
// TPrsCs: a treatment course of a patient (table PERSCURS) with its
// operations (PERSCURSOPER), picked days (PERSCURSDT) and final diagnoses
// (PERSCURSDIAGNSEND), and the count of the course's days.
#include "UnModel.h"

class TOper;
class TUsl;

// Operation rows have an id of their own, which is why this class overrides GetNewId while the
// picked-day and diagnosis rows do not.
class TPrsCsOper : public TObjModel {
public:
  explicit TPrsCsOper(TDtMdObj* dtMdObj);
  ~TPrsCsOper() override;
  QString ClassName() const override { return "TPrsCsOper"; }
  void Clear() override;
  int GetNewId() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // Hands back empty text, as GetDeleteSql does: this class supplies no statement for changing or
  // removing a stored operation row.
  void GetUpdateSql(QString& sql) override { sql.clear(); }
  void GetDeleteSql(QString& sql) override { sql.clear(); }
  bool DoLoad() override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  // Writes the row's values into a dataset in edit or insert state.
  bool SaveToDataSet(TDataSet* dataSet, QString& error) const;

  TOper* Oper() const { return FOper; }
  TUsl* Usl() const { return FUsl; }
  const QDate& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  qint16 Cnt() const { return FCnt; }
  const QVariant& MdPrsSetId() const { return FMdPrsSetId; }
  const QVariant& MdPrsSetIdDir() const { return FMdPrsSetIdDir; }
  const QVariant& CntrctAnnxId() const { return FCntrctAnnxId; }
  bool Main() const { return FMain; }
  void SetDtEnd(const QDate& v) { FDtEnd = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  // The count is 16 bits wide, so callers must stay within -32768 to 32767; an int of 40000 passed
  // here would arrive as -25536.
  void SetCnt(qint16 v) { FCnt = v; }
  void SetMdPrsSetId(const QVariant& v) { FMdPrsSetId = v; }
  void SetMdPrsSetIdDir(const QVariant& v) { FMdPrsSetIdDir = v; }
  void SetCntrctAnnxId(const QVariant& v) { FCntrctAnnxId = v; }
  void SetMain(bool v) { FMain = v; }

private:
  TOper* FOper = nullptr;
  TUsl* FUsl = nullptr;
  QDate FDtEnd;
  QDate FDtBeg;
  qint16 FCnt = 1;
  // This id and the two after it are variants and can be null, while the course keeps its own
  // MdPrsSetId as an int that starts at -1. Code copying from the course must turn -1 into null
  // itself, because a variant holding -1 is not null.
  QVariant FMdPrsSetId;
  QVariant FMdPrsSetIdDir;
  QVariant FCntrctAnnxId;
  bool FMain = true;
};

// The date is the only value this class adds to TObjModel; a default QDate is invalid, so a row
// has no usable day until SetDt or a load gives it one.
class TPrsCsDt : public TObjModel {
public:
  explicit TPrsCsDt(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsCsDt"; }
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  const QDate& Dt() const { return FDt; }
  void SetDt(const QDate& v) { FDt = v; }

private:
  QDate FDt;
};

class TPrsCsDiagnsEnd : public TObjModel {
public:
  explicit TPrsCsDiagnsEnd(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsCsDiagnsEnd"; }
  void Clear() override;
  void GetFindSql(QString& sql) override;  // one row per course and code
  void GetInsertSql(QString& sql) override;
  qint16 DsTpId() const { return FDsTpId; }
  const QString& DsUnCd() const { return FDsUnCd; }
  qint16 DschCd() const { return FDschCd; }
  void SetDsTpId(qint16 v) { FDsTpId = v; }
  void SetDsUnCd(const QString& v) { FDsUnCd = v; }
  void SetDschCd(qint16 v) { FDschCd = v; }

private:
  // Both 16-bit codes start at -1, so a code that was not set stays distinct from 0.
  qint16 FDsTpId = -1;
  QString FDsUnCd;
  qint16 FDschCd = -1;
};

class TPrsCsOperLst : public TObjModelLst {
public:
  TPrsCsOperLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
};

class TPrsCsDtLst : public TObjModelLst {
public:
  TPrsCsDtLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  TDataSet* OpenDataSet() override;  // in date order
};

// Adds only a constructor; unlike the other two lists it does not override FillList, so filling is
// left to TObjModelLst.
class TPrsCsDiagnsEndLst : public TObjModelLst {
public:
  TPrsCsDiagnsEndLst(bool ownsObjects, TDtMdObj* dtMdObj);
};

class TPrsCs : public TObjModel {
public:
  explicit TPrsCs(TDtMdObj* dtMdObj);
  ~TPrsCs() override;
  QString ClassName() const override { return "TPrsCs"; }
  void Clear() override;
  int GetNewId() override;
  void GetDescr(QString& descr) override;
  // A course is the patient's, begin date, number and institution.
  void GetFindSql(QString& sql) override;
  // Empty for an open course (no end date): the post then fails.
  void GetInsertSql(QString& sql) override;
  bool DoLoad() override;
  // The base post, then diagnoses, operations and picked days.
  bool Post(TStringList* log) override;
  int GetDaysCount() const;

  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  // Takes a variant, unlike SetDtBeg, because the end date may be missing. A course without one
  // can be held in memory, but GetInsertSql gives no statement for it, so set the end date before
  // posting a new course.
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetCntrctAnnxId(const QVariant& v) { FCntrctAnnxId = v; }
  void SetFirstLastOneDay(bool v) { FFirstLastOneDay = v; }
  void SetPrsCsDtSel(bool v) { FPrsCsDtSel = v; }
  void SetPrsCd(int v) { FPrsCd = v; }
  void SetLpuId(int v) { FLpuId = v; }
  // The number is part of what identifies a course in GetFindSql. Two courses of one patient that
  // begin on the same day in the same institution therefore need different numbers, such as 1 and
  // 2.
  void SetPrsCsNmb(qint16 v) { FPrsCsNmb = v; }
  void SetUslId(int v) { FUslId = v; }
  void SetHistNmb(const QString& v) { FHistNmb = v; }
  void SetTppCd(int v) { FTppCd = v; }
  void SetUslGrpId(int v) { FUslGrpId = v; }
  void SetPodrId(int v) { FPodrId = v; }
  void SetMdPrsSetId(int v) { FMdPrsSetId = v; }
  void SetDayCnt(int v) { FDayCnt = v; }
  void SetCsgId(int v) { FCsgId = v; }  // -1: none
  void SetIshdzabId(int v) { FIshdZabId = v; }
  void SetMdHlpFrmId(int v) { FMdHlpFrmId = v; }  // -1: none
  void SetPrfBdId(int v) { FPrfBdId = v; }  // -1: none
  void SetPrfMdId(int v) { FPrfMdId = v; }
  // Writes the same field as SetPrsCsDtSel, so the later of the two calls wins and PrsCsDtSel
  // reports it.
  void SetDtSel(bool v) { FPrsCsDtSel = v; }
  void SetInpTpId(int v) { FPrsCsInpTpId = v; }
  void SetPrsDirCd(int v) { FPrsDirCd = v; }  // -1: none
  void SetRsltObrId(int v) { FRsltObrId = v; }
  int CsgId() const { return FCsgId; }
  int IshdzabId() const { return FIshdZabId; }
  int MdHlpFrmId() const { return FMdHlpFrmId; }
  int PrfBdId() const { return FPrfBdId; }
  int PrfMdId() const { return FPrfMdId; }
  int InpTpId() const { return FPrsCsInpTpId; }
  int PrsDirCd() const { return FPrsDirCd; }
  int RsltObrId() const { return FRsltObrId; }
  int PodrId() const { return FPodrId; }
  int MdPrsSetId() const { return FMdPrsSetId; }
  // Returns the number stored by SetDayCnt and computes nothing; GetDaysCount is a separate
  // method.
  int DayCnt() const { return FDayCnt; }

  const QVariant& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  bool FirstLastOneDay() const { return FFirstLastOneDay; }
  bool PrsCsDtSel() const { return FPrsCsDtSel; }
  // The three list getters hand out the course's own lists, not copies, even through a const
  // course. Rows added or removed by a caller change the course itself, and the pointers must not
  // be used after it is destroyed.
  TPrsCsDtLst* DtLst() const { return FDtLst; }
  TPrsCsOperLst* OperLst() const { return FOperLst; }
  TPrsCsDiagnsEndLst* DiagnsEndLst() const { return FDiagnsEndLst; }
  const QVariant& CntrctAnnxId() const { return FCntrctAnnxId; }
  const QString& HistNmb() const { return FHistNmb; }
  int UslGrpId() const { return FUslGrpId; }
  int TppCd() const { return FTppCd; }
  int UslId() const { return FUslId; }
  int LpuId() const { return FLpuId; }
  int PrsCd() const { return FPrsCd; }
  qint16 PrsCsNmb() const { return FPrsCsNmb; }

private:
  QVariant FDtEnd;
  QDate FDtBeg;
  bool FFirstLastOneDay = false;
  bool FPrsCsDtSel = false;
  TPrsCsDtLst* FDtLst = nullptr;
  TPrsCsOperLst* FOperLst = nullptr;
  TPrsCsDiagnsEndLst* FDiagnsEndLst = nullptr;
  QVariant FCntrctAnnxId;
  QString FHistNmb;
  int FRsltObrId = -1;
  int FIshdZabId = -1;
  int FUslGrpId = -1;
  int FTppCd = -1;
  int FUslId = -1;
  int FLpuId = -1;
  int FPrsCd = -1;
  qint16 FPrsCsNmb = 1;
  // This field, FOssidAccTpId and the flags from FEditClosed to FDspExists are private and have
  // neither setter nor getter, so only the class's own methods can read or change them.
  int FRgnSelTpId = 0;
  int FOssidAccTpId = 0;
  int FPrsCsInpTpId = 1;
  bool FEditClosed = false;
  bool FRehab = false;
  bool FClosed = true;
  bool FDspExists = false;
  int FPrfMdId = -1;
  int FPrfBdId = -1;
  int FCsgId = -1;
  int FPodrId = -1;
  int FMdPrsSetId = -1;
  int FPrsDirCd = -1;
  int FMdHlpFrmId = -1;
  int FDayCnt = 0;
};
