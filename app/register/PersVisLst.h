#pragma once
// TfrmPersVisLst ("Список посещений пациента"): the journal of
// compulsory-insurance visits of a period over TDtMdPersVisLst: the patients
// with their insurer, below them the current patient's single visits and
// visits in cases (open cases red). The period and the doctor list come from
// the private settings and go back there when the window closes; the
// parameters are asked in the report-parameter library's doctor dialog.
#include <QDate>
#include <QPointer>
#include <QString>
#include <memory>

#include "FormBase.h"

class QAction;
class QGroupBox;
class QMenuBar;
class QToolBar;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdPersVisLst;
class TFindDialog;
class TPerson;
class TStatusBar;

class TfrmPersVisLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersVisLst(QWidget* owner);
  ~TfrmPersVisLst() override;

  TDtMdPersVisLst* DtMdPersVisLst() const { return FDm; }
  TPerson* Person() const { return FPerson.get(); }

  void actRefreshExecute();
  void actPersVisLstPrmExecute();
  void actFindPictExecute();
  // The find dialog's "Найти далее" on the active grid's column.
  void FindNext();
  void actPersVisExecute();
  void actPersSlExecute();
  // The group box whose list the navigator and the status follow.
  void SetActiveList(QGroupBox* box);

  QDate DtBeg, DtEnd;
  QString DoctIdSet;

  QMenuBar* MainMenu;
  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  QGroupBox *grBxPers, *grBxVisMed, *grBxVisMedSl;
  TDBGridEh *dbgEhPers, *dbgEhVisMed, *dbgEhVisMedSl;
  TStatusBar* StatusBar;
  TDataSource *dSrcPers, *dSrcVisMed, *dSrcVisMedSl, *dSrcActive;
  QAction *actExit, *actFindPict, *actPersVis, *actPersSl, *actRefresh, *actPersVisLstPrm;
  TFindDialog* FindDialog = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void ShowVisColumns();
  void UpdateActions();
  TDBGridEh* ActiveGrid() const;
  // Opens the window of a class through the facade with this window as owner.
  void OpenChild(const char* className, QAction* action, QPointer<TFormBase>& ref);

  TDtMdPersVisLst* FDm = nullptr;
  std::unique_ptr<TPerson> FPerson;
  QGroupBox* FActiveBox = nullptr;
  QPointer<TFormBase> FPersVis, FPersSl;
};
