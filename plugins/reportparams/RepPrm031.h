#pragma once
// TfrmRepPrm031: TfrmRepPrm03 with a second check list.
#include "RepPrm03.h"

class TfrmRepPrm031 : public TfrmRepPrm03 {
  Q_OBJECT
public:
  explicit TfrmRepPrm031(QWidget* owner = nullptr);

  TChLstPrm Lst2;
  TframeChLstBox* frameChLstBx2;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
