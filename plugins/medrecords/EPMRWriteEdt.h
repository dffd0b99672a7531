#pragma once
// "Закрытие ЭПМЗ": the date and time at which a record is closed.
#include "FormBase.h"

#include <QVariant>

class QDateEdit;
class QPushButton;
class QTimeEdit;
class TEPMR;

class TfrmEPMRWriteEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmEPMRWriteEdt(QWidget* owner = nullptr);
  void SetEPMR(TEPMR* epmr) { FEPMR = epmr; }
  // The end moment the record had before the opener set "now": shown when
  // set, and restored by Cancel.
  void SetPriorDtTmEnd(const QVariant& value) { FPriorDtTmEnd = value; }

  void FormShow();
  void btnOkClick();
  void btnCancelClick();

  QDateEdit* dtTmPckEPMRDtEnd;
  QTimeEdit* dtTmPckEPMRTmEnd;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  TEPMR* FEPMR = nullptr;
  QVariant FPriorDtTmEnd;
};

// The openers' step: the end moment set to now, the dialog shown; true on
// OK (the record then holds the chosen end), false with the end moment the
// record had before.
bool ExecEPMRWriteEdt(QWidget* owner, TEPMR* epmr);
