#pragma once
// TfrmPrsVisDayLst ("Список приема на день"): the patients expected on a day
// over TDtMdPrsVisDayLst, by the main member of their visit's staff. The day
// and the doctor list come from the private settings and go back there when
// the window closes; the doctor switch is on with every new window.
#include <QDate>
#include <QPointer>
#include <QString>
#include <memory>

#include "FormBase.h"

class QAction;
class QMenuBar;
class QToolBar;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdPrsVisDayLst;
class TPerson;
class TStatusBar;

class TfrmPrsVisDayLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrsVisDayLst(QWidget* owner);
  ~TfrmPrsVisDayLst() override;

  TDtMdPrsVisDayLst* DtMdPrsVisDayLst();
  TPerson* Person() const { return FPerson.get(); }

  void actDataSetRefreshExecute();
  void actOptionsExecute();
  void actPrintExecute();
  void actOpenPrsVisMedExecute();
  void actRecordCountExecute();

  QDate Dt;
  QString DoctIdSet;
  bool IsPrmDoctChecked = true;

  QMenuBar* MainMenu;
  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  TDBGridEh* dbgEhContract;
  TStatusBar* StatusBar;
  TDataSource* dSrc;
  QAction *actExit, *actDataSetRefresh, *actRecordCount, *actOpenPrsVisMed, *actPrint, *actOptions;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void UpdateActions();
  bool HasRows() const;
  TDtMdPrsVisDayLst* FDm = nullptr;
  std::unique_ptr<TPerson> FPerson;
  QPointer<TFormBase> FPersVis;
};
