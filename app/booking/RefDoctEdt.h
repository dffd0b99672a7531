#pragma once
// TfrmRefDoctEdt: the modal doctor editor on the doctors data module (not
// owned): the doctor's own fields, and on three pages its specialities and
// departments, its time sheet, its services and coefficients. The doctor's
// fields are written by "Применить" and "Ok"; detail rows are written as
// they are posted.
#include <QDialog>
#include <QVariant>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TField;
class TDBGridEh;
class TDataSource;
class TDtMdRefDoct;

class TfrmRefDoctEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRefDoctEdt(QWidget* owner = nullptr);
  ~TfrmRefDoctEdt() override;

  void SetDtMdRefDoct(TDtMdRefDoct* dm);
  // Writes the doctor and reloads it, returning to the remembered rows.
  bool actApplyExecute();
  void actOkExecute();
  void actCancelExecute();
  void UpdateButtons();
  // "Справочник" (Ctrl+Enter or a column's button) for the current column
  // of the focused grid; enabled only in the columns that have a lookup.
  void actLookupExecute();
  void actLookupUpdate();
  // "Очистить поле" (Shift+F4): the end date of the department link.
  void actFieldClearExecute();
  // Ok gets F2 and Отмена Esc while every detail row browses; a row in
  // edit takes both keys.
  void UpdateShortcuts();

  QLineEdit* dbEdDoctCd;
  QLineEdit* dbEdDoctSurname;
  QLineEdit* dbEdDoctName;
  QLineEdit* dbEdDoctPatronymic;
  QLineEdit* dbEdDoctSnils;
  QComboBox* dbLEhMedCtg;
  QToolButton* btnMedCtgClear;
  QLabel* lblLPUDescr;
  QLineEdit* dbEdDoctCdPrvlg;
  QTabWidget* PageControl;
  TDBGridEh* dbgEhDoctSpec;
  TDBGridEh* dbgEhDoctPodr;
  TDBGridEh* dbgEhTimeTrack;
  TDBGridEh* dbgEhTimeSegm;
  TDBGridEh* dbgEhDoctUsl;
  TDBGridEh* dbgEhDoctUslCf;
  QPushButton* btnApply;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QAction* actLookup;
  QAction* actFieldClear;
  TDataSource *dSrcDoct, *dSrcDoctSpec, *dSrcDoctPodr, *dSrcTimeTrack, *dSrcTimeSegm, *dSrcDoctUsl, *dSrcDoctUslCf;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Entering a page of a doctor not written yet: ask to write it first.
  bool AskSaveBeforeTab(int page);
  bool CloseQuery();
  // The grid the focus is in (or null) and the detail grids.
  TDBGridEh* FocusedGrid() const;
  std::vector<TDBGridEh*> DetailGrids() const;
  // The lookup of a grid's column: 0 none, else its number.
  int LookupKind(TDBGridEh* grid, TField* field) const;
  void RunLookup(TDBGridEh* grid, TField* field);
  bool AnyDetailEditing() const;
  void ShowMedCtg();
  void PageChanged(int page);
  int FLastPage = 0;
  TDtMdRefDoct* FDm = nullptr;
  bool FClosing = false;
};
