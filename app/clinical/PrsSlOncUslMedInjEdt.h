#pragma once
// TfrmPrsSlOncUslMedInjEdt ("Дата и количество"): one injection of a
// medicine of an oncology service, its date and the quantities given and
// used up, written at once through the injection entity it is handed.
#include "PrsSlOncPartEdt.h"

class QLineEdit;
class TPrsSlOncUslMedInj;

class TfrmPrsSlOncUslMedInjEdt : public TfrmPrsSlOncPartEdt {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncUslMedInjEdt(QWidget* owner);
  void SetPrsSlOncUslMedInj(TPrsSlOncUslMedInj* inj) { FInj = inj; }
  void FormShow() override;
  void btnOkClick() override;

  QDateEdit* dtTmPckInjDt;
  QLineEdit* edInpQtty;
  QLineEdit* edAllQtty;

private:
  TPrsSlOncUslMedInj* FInj = nullptr;
};
