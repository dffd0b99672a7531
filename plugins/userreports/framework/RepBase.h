#pragma once
// TRepBase: the base of every report class of the report plug-ins (the
// user-report and the standard-report libraries). A report is created with
// its template path and the plug-in's TDtMdObj (and its own parameters),
// run once by Execute and freed. Descendants supply the data (BuildDataSet),
// the title and the parameter text; the base binds the dataset to the
// template as "frxDBDSSel", serves the common variables ("LPUName",
// "LPUAddrDescr", "RepTitle", "RepPrmDescr", "RepMsgLog"), adds
// "ShowColumnHeader" when the template has none, binds band "MasterData"
// of page "Page" and shows the preview.
//
// The helpers below build the optional filters of the statements.
#include "IndicCancel.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TPerson;
class TfrmIndic;
class TfrxBand;
class TfrxDBDataset;
class TfrxReport;
class TfrxReportPage;

class TRepBase {
public:
  // cancel: Stops for a report that polls CancelRequested() while it builds.
  TRepBase(const QString& repFileName, TDtMdObj* dtMdObj, TIndicCancel cancel = TIndicCancel::Hidden);
  virtual ~TRepBase();
  TRepBase(const TRepBase&) = delete;
  TRepBase& operator=(const TRepBase&) = delete;

  // Clears ErrMsg; true. Overrides define clDSSel and give false with ErrMsg.
  virtual bool Prepare();
  // The report's value handler (every override calls the base first).
  virtual void frxReportGetValue(const QString& varName, QVariant& value);
  virtual void GetRepTitle(QString& title);
  virtual void GetRepPrmDescr(QString& descr);
  virtual void GetRepMsgLog(QString& log);
  // The dataset to print, or null after a failure (already reported).
  virtual TDataSet* BuildDataSet() = 0;
  // Prepare, BuildDataSet, the template loaded and bound, the preview when
  // show is set, the dataset closed: true. False when Prepare or the build
  // failed (nothing shown). The report's variables are cleared on every exit.
  virtual bool Execute(bool show);

  // Appends value to group groupNo (counted from 1) unless it holds it;
  // a group number outside the groups changes nothing.
  static void AddToIntGroup(int groupNo, int value, std::vector<std::vector<int>>& groups);

  QString ErrMsg;
  QString SqlText;
  QString RepFileName;
  TDataSet* RepDataSet = nullptr;  // not owned
  std::unique_ptr<TClientDataSet> clDSSel;
  std::unique_ptr<TfrmIndic> frmIndic;
  std::unique_ptr<TPerson> Person;
  QString MsgLog;
  bool ShowColumnHeader = true;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;
  TfrxReportPage* RepPage = nullptr;  // not owned
  TfrxBand* MasterDataBand = nullptr;  // not owned
  std::unique_ptr<TAppProcObj> AppProcObj;
  TDtMdObj* DtMdObj;  // not owned
  std::unique_ptr<TDtMdQry> DtMdQry;

protected:
  // The progress window: status text (none when empty), maximum, shown.
  void StartIndic(int maxValue, const QString& statusText = QString());
  // The end of a failed build: the main query and clDSSel closed, the error
  // shown in the error box (showBox) or passed to the host's handler.
  void BuildFailed(const std::exception& e, bool showBox);
  // A failed build of clDSSel: its pending row cancelled, then BuildFailed
  // without the box; nullptr.
  TDataSet* SelFailed(const std::exception& e);
  // A failed fill of clDSSel's rows: a pending insert cancelled, ErrMsg the
  // error's text; false.
  bool SelRowsFailed(const std::exception& e);
  // A new empty clDSSel of the fields added by define, change log off.
  void DefineSel(const std::function<void(TClientDataSet& ds)>& define);
  // The end of a good build: clDSSel sorted by index (its order kept when
  // empty) and on its first row, the window stepped; clDSSel.
  TDataSet* SelReady(const QString& index = QString());
};

// The fragment with the id list put in (as "%1"), checked by CsvToIdList;
// empty when the flag is off or the list is "-1". A list that is no list of
// integers raises EConvertError, so no statement runs with it.
QString RepIdListCond(const QString& fragment, bool flag, const QString& idList);
// "Не задано" when the flag is off, "Все" for "-1", else the filter's
// description by its kind.
QString RepFilterDescr(TAppProcObj& appProc, quint8 kind, bool flag, const QString& idList);
// The period condition on a column over whole days: the column from the
// first day on and before the day after the last, so a timestamp of the
// last day counts.
QString RepPeriodCond(const QString& column, const QDate& dtBeg, const QDate& dtEnd);
// A date as the statements write it: "'dd.MM.yyyy'".
QString RepDateLiteral(const QDate& date);
