#pragma once
// TfrmPersProp: the base window of the lists that hang off one patient
// (his representatives, his referrals ...): the patient in a header, a
// toolbar with the record navigator and the insert, edit and delete
// commands, a client group box for the descendant's grid, a status bar and
// a bottom panel with "Закрыть", "Ok" and "Отмена".
//
// Shown modally it is a picker (Ok and Отмена, no menu, no status bar);
// shown non-modally it is a page with "Закрыть", the menu and the status
// bar. A descendant binds its dataset to dSrcActive and its handlers to
// actInsert, actEdit, actDelete and actRefresh.
#include "FormBase.h"
#include "UnPerson.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TDBNavigatorExt;
class TDataSource;
class TPerson;
class TStatusBar;

class TfrmPersProp : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersProp(QWidget* owner);
  ~TfrmPersProp() override;

  // The handed patient taken into the window's own object (shown in the
  // header); a shown window handed another patient runs its activation
  // (header and list) at once. Returns the window.
  TfrmPersProp* SetPerson(TPerson* person);
  TPerson* Person() const { return FPerson; }
  // "Зап: %d" of the open dataset of dSrcActive in status panel 2; a closed
  // dataset leaves the bar unchanged.
  void RecordCount();

  QWidget* pnlPersDescr;
  QLabel* lblPrs;
  QLabel* lblPrsDescr;
  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  QGroupBox* grBxPersProp;
  QVBoxLayout* grBxLayout;  // the descendant puts its grid here
  TStatusBar* StatusBar;
  QWidget* pnlBottom;
  QPushButton* btnClose;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QMenu* popMn;
  QMenuBar* MainMenu;
  TDataSource* dSrcActive;

  QAction* actInsert;
  QAction* actEdit;
  QAction* actDelete;
  QAction* actClose;
  QAction* actOk;
  QAction* actCancel;
  QAction* actRecordCount;
  QAction* actRefresh;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Each activation reads the patient again (names the register corrected).
  bool event(QEvent* e) override;
  // The handlers a descendant calls first from its own.
  virtual void FormShow();
  virtual void FormActivate();
  virtual void FormClose(TCloseAction& action);
  virtual void actOkExecute();

private:
  QAction* NewAction(const QString& caption, const char* name, const QKeySequence& key);
  void BuildToolBar(QVBoxLayout* lay);
  void BuildBottom(QVBoxLayout* lay);
  void BuildMenus();
  // The patient read again and shown in the header.
  void ReloadPrsDescr();
  void ShowPrsDescr();

  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
};
