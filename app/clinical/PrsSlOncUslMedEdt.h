#pragma once
// TfrmPrsSlOncUslMedEdt ("Лекарственный препарат"): one medicine of an
// oncology drug-therapy service, written at once through the data module's
// medicine entity: the scheme by its code (found on leaving the edit, or
// chosen in the scheme lookup) and a drug of that scheme.
#include "PrsSlOncPartEdt.h"

class QLineEdit;
class QToolButton;

class TfrmPrsSlOncUslMedEdt : public TfrmPrsSlOncPartEdt {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncUslMedEdt(QWidget* owner);
  void FormShow() override;
  void btnOkClick() override;
  // False when the code is not a scheme valid on the case date (the message shown).
  bool edMdThrSchCdExit();
  void spBtnMdThrSchLookupClick();

  QLineEdit* edMdThrSchCd;
  QToolButton* spBtnMdThrSchLookup;
  QLabel* lblMdThrSchName;
  QComboBox* cmbBxMdPrep;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
