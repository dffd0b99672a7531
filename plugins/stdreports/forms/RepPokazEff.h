#pragma once
// TRepPokazEff: five performance indicators of the institution for a period
// into one row of the handed dataset: visits (CNT_1), home visits (CNT_1_2),
// cases ended (CNT_2), visits of those cases (CNT_3), and the closing visits
// of those cases by a main staff member whose specialty differs from the
// main staff member of a non-closing visit of the same case (CNT_4).
#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>

class TClientDataSet;
class TIBQuery;
class TfrmIndic;

class TRepPokazEff {
public:
  // Keeps the arguments, shows the progress window and makes the zero row;
  // a failure is kept in ErrText (CalcDataSet then refuses at once).
  TRepPokazEff(TClientDataSet* dataSet, TIBQuery* query, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
               std::int16_t tppCd, const QString& uslCdHomeSet);
  // Frees the progress window, closes and unprepares the query.
  ~TRepPokazEff();
  TRepPokazEff(const TRepPokazEff&) = delete;
  TRepPokazEff& operator=(const TRepPokazEff&) = delete;

  bool InitDataSet();
  // The five counts; the home-visit list must be integer codes (a bad item
  // refuses before any statement runs). False with ErrText.
  bool CalcDataSet();
  bool Build() { return CalcDataSet(); }
  const QString& ErrMsg() const { return ErrText; }
  void GetRepPrmDescr(QString& text) const { text.clear(); }

  int LPUId;
  QDate DtBeg, DtEnd;
  std::int16_t TppCd;
  QString UslCdHomeSet;
  TIBQuery* Qry;  // not owned
  QString ErrText;
  TClientDataSet* DS;  // not owned
  std::unique_ptr<TfrmIndic> frmIndic;

private:
  bool FReady = false;
};
