#pragma once
// The journal of positive blood test results of a period:
// TDtMdBloodTstDataLst (every record transferred within the period, the
// patient named as on the transfer date) and the window TfrmBloodTstDataLst
// over it. The period is the journal period of the private settings, asked
// in the report-parameter dialog each time the main menu shows the journal
// and by "Параметры"; the four reports print the period.
#include <QDate>

#include "FormBase.h"
#include "FormRegistry.h"

class QAction;
class QGroupBox;
class QMenu;
class QMenuBar;
class QToolBar;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TStatusBar;

class TDtMdBloodTstDataLst : public QObject {
public:
  TDtMdBloodTstDataLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdBloodTstDataLst() override;
  TDtMdBloodTstDataLst(const TDtMdBloodTstDataLst&) = delete;
  TDtMdBloodTstDataLst& operator=(const TDtMdBloodTstDataLst&) = delete;

  void SetDtBeg(const QDate& value) { FDtBeg = value; }
  void SetDtEnd(const QDate& value) { FDtEnd = value; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }
  bool OpenBloodTstDataLst();
  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBQryBloodTstDataLst;

private:
  QString FErrMsg;
  QDate FDtBeg;
  QDate FDtEnd;
};

class TfrmBloodTstDataLst : public TFormBase, public IAskPrmForm {
  Q_OBJECT
public:
  explicit TfrmBloodTstDataLst(QWidget* owner);
  ~TfrmBloodTstDataLst() override;

  TDtMdBloodTstDataLst* DtMdBloodTstDataLst();
  // The period dialog; true after OK, the period then in the private settings.
  bool ShowBloodTstDataLstPrm();
  bool AskPrm() override { return ShowBloodTstDataLstPrm(); }

  void actEdtExecute();
  void actDelExecute();
  void actRefreshExecute();
  void actOptionsExecute();
  // Reports 178 to 181 over the journal period.
  void RunReport(int number);

  QGroupBox* grBxBloodTstDataLst;
  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  TDBGridEh* dbgEhBloodTstDataLst;
  TStatusBar* StatusBar;
  QMenuBar* MainMenu;
  QMenu* mnReport;
  QAction *actEdt, *actDel, *actRefresh, *actOptions, *actRecordCount, *actFormClose;
  QAction *actRepStateCnt, *actRepLpuCnt, *actRepStateLst, *actRepLpuLst;
  TDataSource* dSrc;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void TakePeriod();
  void Reopen(int bldtdId);
  int CurrentId() const;
  void UpdateActions();

  TDtMdBloodTstDataLst* FDm = nullptr;
};
