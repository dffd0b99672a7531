#pragma once
// TDtMdPrsDSChar: the character of disease recorded on the visit diagnoses
// of a period (Z codes left out): the patients with such diagnoses, all
// their diagnoses in a memory table with a change log and a proposed column
// DSCH_CD_NEW (the recorded code at first), restricted to the current
// patient; the proposal fills DSCH_CD_NEW of the rows without a character
// from the patients' earlier visits, writing stores every changed code back
// into VISITDS, discarding rolls the log back.
#include <QDate>
#include <QObject>
#include <QString>

class TAppProcObj;
class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TStringList;

class TDtMdPrsDSChar : public QObject {
public:
  TDtMdPrsDSChar(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPrsDSChar() override;
  TDtMdPrsDSChar(const TDtMdPrsDSChar&) = delete;
  TDtMdPrsDSChar& operator=(const TDtMdPrsDSChar&) = delete;

  void SetDtBeg(const QDate& value) { FDtBeg = value; }
  void SetDtEnd(const QDate& value) { FDtEnd = value; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }

  // Reopens the patients of the period; false with ErrMsg.
  bool OpenPrsLst(const QDate& dtEnd, const QDate& dtBeg);
  // The diagnoses of the stored period; errors go to the application's
  // exception handler and give false.
  bool OpenDsChLst();
  // Propose, write, discard; each reports its own errors and returns false.
  bool CalcDsCh();
  bool ApplyDsCh();
  bool CancelDsCh();
  // The diagnoses are open and hold logged changes.
  bool HasDsChChanges() const;
  // The code and its similar codes (DSSMLR), dotted, each once.
  void FillDsSmlrLst(const QString& dsCd, TStringList& list);
  void CloseDsChLst();

  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TAppProcObj* AppProcObj;
  TIBQuery* IBqryPrs;
  TIBQuery* IBqryPrsDS;  // the statement the memory table is filled from
  TClientDataSet* clDSPrsDS;

private:
  // The range of the diagnoses on the current patient.
  void RangeOnPatient();
  int CurrentPrsCd() const;
  // Writes every changed character in the write transaction; raises.
  void WriteChanges();

  QDate FDtBeg, FDtEnd;
  QString FErrMsg;
  QString FDsSql;
};
