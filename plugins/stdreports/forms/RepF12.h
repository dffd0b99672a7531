#pragma once
// TRepF12: federal form 12 (morbidity of the population served) for the
// active institution and a period. It fills the given result dataset with
// the fixed rows of every table of the form (RepF12Rows) and counts into
// them, for five age groups, the diagnosis records of out-patient visits,
// the visits with factor codes (Z), the dispensary observations and the
// patient totals: 5 groups of 9 statements, the grouping and distinct
// counting done by the server, each returned code mapped to its rows once.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TfrmIndic;

class TRepF12 {
public:
  // Defines the dataset and appends the fixed rows (InitDataSet); shows the
  // progress window (45 steps). A failure of the rows is kept in ErrText:
  // CalcDataSet then refuses at once with it.
  TRepF12(TClientDataSet* dataSet, TDtMdObj* dtMdObj);
  // Frees the queries and the progress window; the dataset keeps its rows.
  ~TRepF12();
  TRepF12(const TRepF12&) = delete;
  TRepF12& operator=(const TRepF12&) = delete;

  bool InitDataSet();
  // Counts the period dtBeg..dtEnd (whole days) of institution lpuId. The
  // id lists apply when their flag is set and they are not "-1"; a list that
  // is no list of integers, or a first-time character setting that is none,
  // ends with false and its message before any statement. False with
  // ErrText on any failure; the counters added so far stay.
  bool CalcDataSet(int lpuId, bool prmUchSetChecked, const QDate& dtBeg, const QDate& dtEnd, const QString& uchCdSet,
                   std::int16_t uslGrpCd, bool prmVisGlSetChecked, const QString& visGlIdSet, bool isPrmTpPayChecked,
                   const QString& tppIdSet, const QString& dschCdFirstSet);
  // The names the report operation uses; the progress window closes when
  // the counting ends, so it never stands over the preview.
  bool Build(int lpuId, bool prmUchSetChecked, const QDate& dtBeg, const QDate& dtEnd, const QString& uchCdSet,
             std::int16_t uslGrpCd, bool prmVisGlSetChecked, const QString& visGlIdSet, bool isPrmTpPayChecked,
             const QString& tppIdSet, const QString& dschCdFirstSet);
  const QString& ErrMsg() const { return ErrText; }
  std::uint16_t AgeMen() const { return RetireAgeMen; }
  std::uint16_t AgeWomen() const { return RetireAgeWomen; }

  std::unique_ptr<TDtMdQry> DtMdQry;
  QString ErrText;
  TClientDataSet* DataSet;  // not owned
  QStringList RowKeys;
  std::unique_ptr<TfrmIndic> frmIndic;
  std::uint16_t RetireAgeMen = 0;
  std::uint16_t RetireAgeWomen = 0;
  // The statements of the last CalcDataSet, in the order they ran (the last
  // one is the one that failed, when one did).
  QStringList SqlTexts;

private:
  struct TRun;
  void CountGroup(TRun& run, int group);
  // The rows of the code (memoised for the run).
  const QStringList& KeysOf(const QString& code);
  // Adds n to the counter of the row (table, key) when the table has it.
  void AddToRow(const QString& table, const QString& key, const char* field, int n);
  void AddToCodeRows(const QString& table, const QString& code, const char* field, int n);
  void SetPatientTotal(const QString& table, const char* field, int n);
  TIBQuery& Open(const QString& sql);

  bool FRowsReady = false;
  QHash<QString, QStringList> FKeysOfCode;
};
