#pragma once
// TfrmRefDoctEdt: the modal doctor editor on the doctors data module (not
// owned): the doctor's own fields, and on three pages its specialities and
// departments, its time sheet, its services and coefficients. The doctor's
// fields are written by "Применить" and "Ok"; detail rows are written as
// they are posted.
#include <QDialog>
#include <QVariant>

class QLineEdit;
class QPushButton;
class QTabWidget;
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

  QLineEdit* dbEdDoctCd;
  QLineEdit* dbEdDoctSurname;
  QLineEdit* dbEdDoctName;
  QLineEdit* dbEdDoctPatronymic;
  QLineEdit* dbEdDoctSnils;
  QLineEdit* dbEdMedCtg;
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
  TDataSource *dSrcDoct, *dSrcDoctSpec, *dSrcDoctPodr, *dSrcTimeTrack, *dSrcTimeSegm, *dSrcDoctUsl, *dSrcDoctUslCf;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  // Entering a page of a doctor not written yet: ask to write it first.
  bool AskSaveBeforeTab(int page);
  bool CloseQuery();
  TDtMdRefDoct* FDm = nullptr;
  bool FClosing = false;
};
