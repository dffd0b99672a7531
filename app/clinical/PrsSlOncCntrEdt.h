#pragma once
// TfrmPrsSlOncCntrEdt ("Противопоказание / отказ"): one contraindication or
// refusal of an oncology case in the data module's edit buffer.
#include "PrsSlOncPartEdt.h"

class TfrmPrsSlOncCntrEdt : public TfrmPrsSlOncPartEdt {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncCntrEdt(QWidget* owner);
  void FormShow() override;
  void btnOkClick() override;

  QComboBox* cmbBxOncCntr;
  QDateEdit* dtTmPckPrsSlOncCntrDt;
};
