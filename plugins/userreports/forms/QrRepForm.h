#pragma once
// TQrRepForm: the base of the older report forms of the user-report library
// (plain objects, no window). The host's use: SetDatabase, PrepareData (of
// each form), the report title, Preview, CloseData. A form fills clDSRep in
// its preparation, with every printed text, number and ratio computed there;
// Preview prints clDSRep as "frxDBDSSel" through the form's template and
// answers the variables "ReportTitle", "PrintDt" and the form's own.
#include <QDate>
#include <QString>
#include <QVariant>
#include <exception>
#include <memory>

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBDatabase;
class TIBQuery;
class TfrmIndic;
class TfrxDBDataset;
class TfrxReport;

class TQrRepForm {
public:
  explicit TQrRepForm(const QString& repFileName);
  virtual ~TQrRepForm();
  TQrRepForm(const TQrRepForm&) = delete;
  TQrRepForm& operator=(const TQrRepForm&) = delete;

  // Binds the form's transactions and queries to the database.
  void SetDatabase(TIBDatabase* database);
  // Closes the form's data.
  virtual void CloseData();
  // The template with clDSRep bound, shown in the preview.
  void Preview();

  QString RepFileName;
  QString ReportTitle;
  std::unique_ptr<TClientDataSet> clDSRep;

protected:
  // The form's own variables (the base answers "ReportTitle" and "PrintDt").
  virtual void GetValue(const QString& name, QVariant& value);
  // The error passed to the host's handler once: false.
  bool Failed(const std::exception& e);
  TIBQuery* Qry();
  TIBQuery* Qry2();
  TDtMdObj* DtMdObj() const { return FDtMdObj.get(); }

private:
  std::unique_ptr<TDtMdObj> FDtMdObj;
  std::unique_ptr<TDtMdQry> FDtMdQry;
  std::unique_ptr<TfrxReport> FReport;
  std::unique_ptr<TfrxDBDataset> FLink;
};

// The period condition on a column over whole days, with the parameters
// :DT_BEG and :DT_END that QrRepBindPeriod binds (SqlDayPeriodCond).
QString QrRepPeriodCond(const QString& column);
void QrRepBindPeriod(TIBQuery* q, const QDate& dtBeg, const QDate& dtEnd);
// "hh:mm:ss" of a span in milliseconds, the long time form of a preparation time.
QString QrRepSpanText(qint64 ms);
