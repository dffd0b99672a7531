#pragma once
// TfrmUsGrant: the window "Пользователь". The program's users with their
// database roles, rights and validity (read-only grid; added and edited in
// TfrmUsGrantEdt), the powers of attorney of the current user (editable
// grid), and the commands that delete a user or his role, refresh, print
// the list and import or export the server's users. Every statement runs in
// TDtMdUsGrant.
#include "FormBase.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdUsGrant;
class TField;

class TfrmUsGrant : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmUsGrant(QWidget* owner = nullptr);
  ~TfrmUsGrant() override;

  TDtMdUsGrant* DtMdUsGrant() const { return FDm; }

  // Action handlers (public for the tests).
  void actUserInsExecute();
  void actUserEdtExecute();
  void actUserDelExecute();
  void actUserDeleteRoleExecute();
  void actUserExportExecute();
  void actUserImportExecute();
  void actRefreshExecute();
  void actUserLstPrintExecute();
  void UpdateActions();
  // A title click on "Имя пользователя" or "Описание пользователя":
  // ascending, then descending; the list re-read in that order.
  void dbgEhUsGrantSortMarkingChanged(const QString& fieldName);
  // The text colour of a cell of the user list (invalid: as usual).
  QColor UserCellColor(int row, TField* field) const;

  QAction *actUserIns, *actUserEdt, *actUserDel, *actUserDeleteRole, *actRefresh, *actUserLstPrint;
  QAction *actUserImport, *actUserExport;
  QToolButton* spBtnExtUsGrantAdd;
  QMenu* pmExt;
  QGroupBox *grBxUsGrant, *grBxUsGrLicense;
  TDBGridEh *dbgEhUsGrant, *dbgEhUsGrLicense;
  TDBNavigatorExt* navLicense = nullptr;
  QLineEdit* dbedLpuRepresFtr;
  QStatusBar* stBar;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormShow();
  void BuildActions();
  void BuildGrids();
  void SetupUserGrid();
  bool ShowEditor(int mode);
  void LoadUserFromRow();
  void SetActiveSource(bool users);
  void ClearUserShortCuts();
  void NavigatorClick(TDataSet* ds, int button);
  int CurrentUserId() const;

  TDtMdUsGrant* FDm = nullptr;
  TDataSource* dsUsGrLicense = nullptr;
  TDataSource* dSrcActive = nullptr;
  QString FSortField;
  bool FSortDesc = false;
};
