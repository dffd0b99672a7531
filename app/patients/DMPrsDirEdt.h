#pragma once
// TDtMdPrsDirEdt: one referral of a patient (PERSDIR) being edited: the
// query with cached updates over the row and its joined names, the field
// rules (each typed code validated, the names beside it filled), the checks
// before a write, the write in one write transaction, and the delete with
// its in-use checks. TfrmPersDirEdt is its dialog; a caller creates the
// module for a patient and a referral code (-1 for a new referral), opens
// it, shows the dialog on it and reads the referral code back after OK.
#include <QObject>
#include <QString>

#include "PrmVar.h"

class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdPrsDirEdt : public QObject {
public:
  TDtMdPrsDirEdt(QObject* owner, TDtMdObj* dtMdObj, int prsCd = -1, int prsDirCd = -1, int mdRecId = -1);
  ~TDtMdPrsDirEdt() override;
  TDtMdPrsDirEdt(const TDtMdPrsDirEdt&) = delete;
  TDtMdPrsDirEdt& operator=(const TDtMdPrsDirEdt&) = delete;

  // Reads the referral, or inserts a new row for code -1; false with the
  // error in LastErrMsg.
  bool OpenPrsDir();
  // The checks, then the write of the pending row; errors are shown.
  bool SavePrsDir();
  void ClosePrsDir();
  // Deletes the referral when nothing uses it; a refusal is shown, a server
  // failure is left in LastErrMsg.
  bool DeletePrsDir();
  // The checks before a write; the first failure is shown, giving false. A
  // new row takes its code from the generator here.
  bool CheckPrsDir();
  // False (shown) when a course, a case or a visit service names the referral.
  bool CheckPrsDirDependents();

  void SetModified(bool v) { FModified = v; }
  bool Modified() const { return FModified; }
  const QString& LastErrMsg() const { return FLastErrMsg; }
  int PrsDirCd() const { return FPrsDirCd; }
  int PrsCd() const { return FPrsCd; }
  int MdRecId() const { return FMdRecId; }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBqryPrsDir;
  TIBUpdateSQL* IBUpdPrsDir;
  TPrmVar PrmVar;

private:
  void SetFieldRules();
  void NewRecord();
  void CalcFields();
  void ValidateLpu(TField* f);
  void LpuChange();
  void PrsInsChange();
  void CheckFields();

  TDataSource* FSource;
  QString FLastErrMsg;
  int FPrsCd;
  int FPrsDirCd;
  int FMdRecId;
  bool FModified = false;
  bool FInPrsInsChange = false;
};
