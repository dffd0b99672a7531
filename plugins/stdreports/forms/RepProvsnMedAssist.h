#pragma once
// The provision of medical assistance by insurance situation of the patient:
// out-patient (TRepProvsnMedAssistAmbul: visits within and outside cases,
// cases, service quantities) and in-patient (TRepProvsnMedAssistStac:
// treatment courses), each line of the table one REPPRM row of the report id
// with its own list of services. Patient groups: 1 every patient with a
// policy; 2 listed locality (NASTPADDR), insurer of the main region, policy
// with a series or number; 3 the same without either; 4 locality not
// listed, insurer of the main region; 5 insurer of another region. The
// policy of the payment type valid on the date (an empty end open), else
// that of the representative; without either the patient is in no group.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TClientDataSet;
class TIBQuery;
class TfrmIndic;

class TRepProvsnMedAssist {
public:
  TRepProvsnMedAssist(TClientDataSet* ds, TIBQuery* qryTmp, TIBQuery* qryDet, int repId, const QDate& dtBeg,
                      const QDate& dtEnd, std::int16_t tppCd, const QString& rgnCdMain);
  // Frees the progress window, closes and unprepares QryTmp.
  ~TRepProvsnMedAssist();
  TRepProvsnMedAssist(const TRepProvsnMedAssist&) = delete;
  TRepProvsnMedAssist& operator=(const TRepProvsnMedAssist&) = delete;
  void GetRepPrmDescr(QString& text) const { text.clear(); }
  // The group 2..5 of a patient on a date, 0 when in none.
  int PatientGroup(const QVariant& addrIdReg, int prsCd, const QDate& dt, const QVariant& prsIdPar);

  // The described form: the grouped rows read and each row's policy looked
  // up (the reference). Otherwise each kind is one statement that joins the
  // policy on the row's date and sums the quantities by group (same figures).
  bool PerStatement = false;
  // The statements of the joined form as run (for the benchmark's bare run).
  QStringList SqlTexts;
  int RepId;
  QDate DtBeg, DtEnd;
  std::int16_t TppCd;
  QString RgnCdMain;
  TIBQuery* QryTmp;  // not owned
  TIBQuery* QryDet;  // not owned
  QString ErrText;
  TClientDataSet* DS;  // not owned
  std::unique_ptr<TfrmIndic> frmIndic;

protected:
  // Defines the three line fields and the given counters, loads the lines.
  bool InitLines(const QStringList& intFields, const QStringList& floatFields);
  // The service filter of a line ("" for none); a bad list raises.
  static QString LineServices(const QString& prmLst);
  // Runs a grouped statement (ADDR_ID_REG, PRS_CD, DT, PRS_ID_PAR, QTTY) and
  // adds its quantities to acc[0] and the patient's group (PerStatement:
  // row by row; else summed by group in the statement).
  void Accumulate(const QString& sql, double (&acc)[5]);
  // Ends a failed step: the pending row cancelled, the text in ErrText; false.
  bool Failed(const std::exception& e);
  bool FReady = false;

private:
  bool Listed(const QVariant& addrId);
  void AccumulateJoined(const QString& sql, double (&acc)[5]);
  QHash<QString, int> FGroups;
  QHash<QString, bool> FListed;
};

class TRepProvsnMedAssistAmbul : public TRepProvsnMedAssist {
public:
  TRepProvsnMedAssistAmbul(TClientDataSet* ds, TIBQuery* qryTmp, TIBQuery* qryDet, int repId, const QDate& dtBeg,
                           const QDate& dtEnd, std::int16_t tppCd, const QString& rgnCdMain);
  bool InitDataSet();
  bool CalcDataSet();
};

class TRepProvsnMedAssistStac : public TRepProvsnMedAssist {
public:
  TRepProvsnMedAssistStac(TClientDataSet* ds, TIBQuery* qryTmp, TIBQuery* qryDet, int repId, const QDate& dtBeg,
                          const QDate& dtEnd, std::int16_t tppCd, const QString& rgnCdMain);
  bool InitDataSet();
  bool CalcDataSet();
};
