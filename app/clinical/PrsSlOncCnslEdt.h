#pragma once
// TfrmPrsSlOncCnslEdt ("Консилиум"): one consilium of an oncology case, its
// purpose and an optional date, in the data module's edit buffer.
#include "PrsSlOncPartEdt.h"

class QCheckBox;

class TfrmPrsSlOncCnslEdt : public TfrmPrsSlOncPartEdt {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncCnslEdt(QWidget* owner);
  void FormShow() override;
  void btnOkClick() override;
  void chBxDataEnabledClick();

  QComboBox* cmbBxOncCnsl;
  QCheckBox* chBxDataEnabled;
  QDateEdit* dtTmPckPrsSlOncCnslDt;
};
