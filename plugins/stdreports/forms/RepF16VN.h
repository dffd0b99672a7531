#pragma once
// TRepF16VN: form 16-ВН, the causes of temporary disability. The fixed 110
// rows (data/F16VNRows.txt: a disease class or cause and a sex each) go
// into the handed result dataset; every row then counts the first
// sick-leave certificates of the institution that end in the period, with
// their days and the patients' age bands. The class rows also add to the
// running sums of their sex, written into the sum rows 093/094 ("Всего по
// заболеваниям") and 102/103 ("Итого по всем причинам").
#include <QDate>
#include <QString>
#include <memory>

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TIBQuery;
class TfrmIndic;

class TRepF16VN {
public:
  // Keeps the values, shows the progress window and fills the rows; a
  // failure of the rows is kept in ErrText, so that BuildDataSet answers
  // false with it (one message, by the caller).
  TRepF16VN(TClientDataSet* dataSet, TIBQuery* query, TIBQuery* queryDet, TIBQuery* querySm, int lpuId,
            const QDate& dtBeg, const QDate& dtEnd, bool isPrmPodrChecked, const QString& podrIdSet);
  // Frees the progress window, closes and unprepares the three queries; the
  // dataset keeps its rows.
  ~TRepF16VN();
  TRepF16VN(const TRepF16VN&) = delete;
  TRepF16VN& operator=(const TRepF16VN&) = delete;

  // The result dataset defined and filled with the fixed rows; false with
  // ErrText.
  bool FillRows();
  // Every row counted (the sum rows take the running sums, their own
  // statements are not run). The department list applies when its flag is
  // set and it is not "-1"; a list of anything but integers ends with false
  // before any statement. False with ErrText on any failure.
  bool BuildDataSet();
  bool Build() { return BuildDataSet(); }
  const QString& ErrMsg() const { return ErrText; }
  // "Подразделения: " and what was applied: "Не задано" (flag off), "Все"
  // ("-1" or no list) or the departments "code, name; ..." of the list.
  void GetRepPrmDescr(TAppProcObj& appProc, QString& descr) const;
  // True when the current row of dataSet is a class row.
  bool IsSumRow(const TDataSet& dataSet) const;

  int LPUId;
  QDate DtBeg, DtEnd;
  QString PodrIdSet;
  TIBQuery* IBqryTmp;     // not owned; runs every statement
  TIBQuery* IBqryTmpDet;  // not owned
  TIBQuery* IBqryTmpSm;   // not owned
  QString ErrText;
  TClientDataSet* DataSet;  // not owned
  std::unique_ptr<TfrmIndic> frmIndic;
  bool IsPrmPodrChecked;
  // How many statements the last BuildDataSet ran.
  int StatementsRun = 0;

private:
  bool FRowsReady = false;
};
