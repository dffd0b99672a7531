#pragma once
// TfrmPrmUpdDSChar: the parameters of the disease-character substitution:
// the period, and "Выполнить подстановку" (write the substitution, or only
// list it), unchecked at every opening.
#include "RepPrm0.h"

class QCheckBox;

class TfrmPrmUpdDSChar : public TfrmRepPrm0 {
  Q_OBJECT
public:
  explicit TfrmPrmUpdDSChar(QWidget* owner = nullptr);

  bool UpdExecute = false;
  QCheckBox* chBxUpdExecute;

protected:
  void FormShow() override;
  void btnOkClick() override;
};

extern TfrmPrmUpdDSChar* gfrmPrmUpdDSChar;
