#pragma once
// TfrmExtraNotifWin: what the patient's notification window and the
// notification journal share: the tool bar with its navigator and the row
// actions, the grid with its columns in their order, the read-only panel of
// the current row, the menus "Файл" and "Сервис", the status bar (the state
// in panel 1, the count in panel 2) and the delete question. A window frees
// itself when closed.
//
// TfrmExtraNotif ("Экстренное извещение"): the notifications of one patient
// over TDtMdExtraNotif, reopened on every activation; new and changed ones
// go through TfrmExtraNotifEdt; closing tells the owner with code 9.
#include "FormBase.h"
#include "UnPerson.h"

#include <QVariant>
#include <utility>
#include <vector>

class QAction;
class QFormLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QVBoxLayout;
class TDBGridEh;
class TDBNavigatorExt;
class TDBTextExt;
class TDataSet;
class TDataSource;
class TDtMdExtraNotif;
class TPerson;
class TStatusBar;

class TfrmExtraNotifWin : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmExtraNotifWin(QWidget* owner);
  ~TfrmExtraNotifWin() override;

  virtual void actInsertExecute() {}
  virtual void actEditExecute() = 0;
  virtual void actRefreshExecute() = 0;
  virtual void actRecCountExecute() = 0;
  // Asks "Удалить запись с Дата: %s №: %s?" and deletes the row on OK.
  void actDeleteExecute();
  // EXNTF_ID of the current row; Null for an empty list.
  QVariant CurrentId() const;
  bool HasRows() const;

  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  TDBGridEh* dbgEh;
  QMenuBar* MainMenu;
  QMenu *mnFile, *mnService, *mnPopup;
  TStatusBar* StatusBar;
  TDataSource* dSrc;
  QAction *actInsert, *actDelete, *actEdit, *actRefresh, *actRecCount, *actClose;

protected:
  struct TCol {
    const char *Field, *Title;
    int Width;
    bool Flag;
  };
  // The grid and the panel below it (caption, field), then the menus.
  void BuildList(QVBoxLayout* lay, const std::vector<TCol>& cols,
                 const std::vector<std::pair<const char*, const char*>>& panel);
  // A panel line whose text the window sets (no field).
  TDBTextExt* AddPanelLine(const QString& caption);
  // Binds the grid and the panel to the list.
  void BindList(TDataSet* list);
  // Deletes the notification through a data module; true when gone.
  virtual bool DeleteRow(const QVariant& exNtfId) = 0;
  virtual void UpdateActions();
  // The window's code for the owner, -1 none.
  virtual int NotifyCode() const { return -1; }
  void closeEvent(QCloseEvent* event) override;

private:
  void ShowColumns();
  std::vector<TCol> FCols;
  QFormLayout* FPanel = nullptr;
  std::vector<TDBTextExt*> FPanelTexts;
};

class TfrmExtraNotif : public TfrmExtraNotifWin {
  Q_OBJECT
public:
  explicit TfrmExtraNotif(QWidget* owner);

  // The handed patient taken into the window's own object; a shown window
  // handed another patient reads its header and notifications again at once.
  void SetPerson(TPerson* person);
  TPerson* Person() const { return FPerson; }
  // Made on first use, on the window's database object.
  TDtMdExtraNotif* DtMdExtraNotif();

  void actInsertExecute() override;
  void actEditExecute() override;
  void actRefreshExecute() override;
  void actRecCountExecute() override;

  static constexpr int cNotifyCode = 9;
  QLabel* lblPersDescr;
  TDBTextExt* dbTxtLabStudy;

protected:
  void showEvent(QShowEvent* event) override;
  void ShowPatient();  // header and notifications
  bool event(QEvent* event) override;
  bool DeleteRow(const QVariant& exNtfId) override;
  int NotifyCode() const override { return cNotifyCode; }

private:
  // Reopens the list on the id (Null: the current row).
  void Reopen(const QVariant& exNtfId);
  void ShowLabStudy();
  // The editor on this module; true after OK.
  bool Edit(const QVariant& exNtfId, int mode);

  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  TDtMdExtraNotif* FDm = nullptr;
};
