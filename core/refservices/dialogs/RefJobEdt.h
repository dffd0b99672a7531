#pragma once
// The enterprise editor: one JOB row (code under its parent, name, address,
// bank, contract title, chief, dates and the two flags), written through the
// TJob it is given (not owned). Every control stores its value into the
// enterprise when the focus leaves it; OK stores all of them again and
// saves. OK means the row was saved.
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class TJob;

class TfrmRefJobEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRefJobEdt(QWidget* owner = nullptr);
  void SetJob(TJob* job) { FJob = job; }
  void OkClick();
  // "..." of the address and the bank: the text dialog, its text cut to
  // the edit's limit.
  void EditAddrText();
  void EditBankText();
  void DtEndCheckClick();

  static constexpr int cNameLen = 240, cAddrLen = 320, cBankLen = 400, cCntrctTitleLen = 240,
                       cChiefLen = 64;

  QLineEdit* edCd;
  QLineEdit* edName;
  QLineEdit* edAddr;
  QToolButton* btnAddr;
  QLineEdit* edBank;
  QToolButton* btnBank;
  QLineEdit* edCntrctTitle;
  QLineEdit* edChiefTitle;
  QLineEdit* edChiefDescr;
  QDateEdit* dtpDtBeg;
  QCheckBox* chBxDtEnd;
  QDateEdit* dtpDtEnd;
  QCheckBox* chBxBudget;
  QCheckBox* chBxBranch;
  QPushButton* btnOk;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowValues();
  // The code must be a whole number ("Введенный код не является целым
  // числом" otherwise); stored as typed.
  void StoreCd();
  void StoreTexts();
  void StoreDates();
  void StoreAll();
  void EditMemo(QLineEdit* edit, const QString& caption, int limit);
  void SetDtEndShown(bool shown, const QDate& date);
  // Runs a store step of a focus exit; a refusal goes to the exception handler.
  void Guarded(void (TfrmRefJobEdt::*step)());

  TJob* FJob = nullptr;
  bool FShown = false;
};
