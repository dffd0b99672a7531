#pragma once
// TfrmBloodTstMethodEdt ("Метод диагностики"): the modal editor of one
// diagnostic method of a positive blood test result on the record editor's
// TDtMdBloodTstDataEdt (its method id set by the caller): the date, the
// method and its result chosen from the laboratory book (the results follow
// the method) and the notes. OK writes the method at once; a refused save
// keeps the dialog open with its text shown.
#include "FormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSource;
class TDtMdBloodTstDataEdt;

class TfrmBloodTstMethodEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmBloodTstMethodEdt(QWidget* owner);
  ~TfrmBloodTstMethodEdt() override;

  void SetDtMdBloodTstDataEdt(TDtMdBloodTstDataEdt* dm) { FDm = dm; }
  void actOkExecute();
  // The results of the chosen method, the row's result selected.
  void FillResults();

  QLabel* lblDSStatus;
  QDateEdit* dbDtMethod;
  QComboBox *cmbBxMethod, *cmbBxResult;
  QLineEdit* dbEdNotes;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();

  TDtMdBloodTstDataEdt* FDm = nullptr;
  TDataSource* FSource;
  bool FShown = false;
};
