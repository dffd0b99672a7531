#pragma once
// TfrmPrmInform ("Параметры справки"): the period of a child's absence and
// its cause for the absence certificate of the 024 visit. The caller sets
// DtBeg and DtEnd, runs exec() and on QDialog::Accepted reads DtBeg, DtEnd
// and CauseAbsence (the order of the dates is not checked); Cancel leaves
// the caller's values.
#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QPushButton;

class TfrmPrmInform : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPrmInform(QWidget* owner = nullptr);

  QDate DtBeg, DtEnd;
  QString CauseAbsence;

  void btnOkClick();

  QComboBox *cmbBxJob, *cmbBxCauseAbsence;
  QDateEdit *dtTmPckDtBeg, *dtTmPckDtEnd;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
};

// The unit's dialog while one is open (created with no owner by the caller).
extern TfrmPrmInform* frmPrmInform;
