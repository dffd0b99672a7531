#pragma once
// TfrmPrsSlDirEdt "Назначение при обследовании": one referral of a case
// (where the patient is sent) edited in the referral values of a case
// editing data module. The kind decides which values are asked for; OK
// checks them and writes them into the referral row (the case's save
// stores it).
#include "FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdPersSluchEdt;

class TfrmPrsSlDirEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrsSlDirEdt(QWidget* owner = nullptr);
  ~TfrmPrsSlDirEdt() override;

  // The module whose referral values are edited (not owned) and the mode
  // (2 edit, 3 insert) passed on when writing; before ShowModal, after
  // LoadDirValues with the same mode.
  void SetDtMdPersSluchEdt(TDtMdPersSluchEdt* dm) { FDm = dm; }
  void SetMode(int mode) { FMode = mode; }

  void FormShow();
  void btnOkClick();
  void btnMdSpcLookupClick();
  // The specialty code typed into the values; false (focus back in the
  // edit) when it is not a number or the validator refuses it.
  bool edMdSpcCdExit();
  void cmbBxNznClick();
  void SelectMdPrsSet();
  void ClearMdPrsSet();

  QComboBox* cmbBxNzn;
  QLabel* lblMdSpc;
  QLineEdit* edMdSpcCd = nullptr;
  QToolButton* btnMdSpcLookup;
  QLabel* lblMdSpcDescr = nullptr;
  QLabel* lblMthDgnStd;
  QComboBox* cmbBxMthDgnStd;
  QLabel* lblPrfMed;
  QComboBox* cmbBxPrfMed;
  QLabel* lblPrfBed;
  QComboBox* cmbBxPrfBed;
  QLabel* lblPrsDir;
  QComboBox* cmbBxPrsDir;
  QLineEdit* dbEdEhMdPrsSetDescr;
  QToolButton* btnMdPrsSetSel;
  QToolButton* btnMdPrsSetClear;
  QPushButton* btnCreateOncDir;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillLists();
  // Enables the controls of the current kind; a value that becomes
  // disabled is emptied.
  void ApplyKindRules();
  void ShowMdSpc();
  void TakeValues();
  bool CheckValues();
  void FreeLists();
  TDtMdPersSluchEdt* FDm = nullptr;
  int FMode = 2;
};
