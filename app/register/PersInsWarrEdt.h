#pragma once
// TfrmPersInsWarrEdt ("Гарантийное письмо"): the modal editor of one
// guarantee letter (TPrsInsW, created and owned by the caller in state 3
// insert or 2 edit). OK writes the controls into the letter and saves it;
// a refused save keeps the dialog open.
#include "FormBase.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TPrsInsW;

class TfrmPersInsWarrEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersInsWarrEdt(QWidget* owner);

  void SetPrsInsW(TPrsInsW* letter) { FPrsInsW = letter; }

  void actOkExecute();
  // The patient's policies; OK stores the chosen one.
  void actLookupExecute();
  // "Дата кон:" ticked or not.
  void chBxDtEndClick();

  QDateEdit* dtTmPckrDtBeg;
  QLineEdit* edPrsInsWNmb;
  QLineEdit* edPrsInsDescr;
  QLineEdit* edPrsInsWNotes;
  QCheckBox* chBxDtEnd;
  QDateEdit* dtTmPckrDtEnd;
  QLabel* lblDSStatus;
  QPushButton *btnOk, *btnCancel, *btnHelp;
  QAction *actOk, *actCancel, *actLookup;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  void FormShow();
  void ShowPolicyDescr();
  void ShowEndDate(bool ticked);
  void UpdateLookup();
  void WriteControls();

  TPrsInsW* FPrsInsW = nullptr;
};
