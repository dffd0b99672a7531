#pragma once
// TfrmRepPrm0300: TfrmRepPrm030 with a second and a third check list and
// the "Группировать" box.
#include "RepPrm030.h"

class QCheckBox;

class TfrmRepPrm0300 : public TfrmRepPrm030 {
  Q_OBJECT
public:
  explicit TfrmRepPrm0300(QWidget* owner = nullptr);

  void SetIsUchInGroup(bool value) { IsUchInGroup = value; }

  TChLstPrm Lst2;
  TChLstPrm Lst3;
  bool IsUchInGroup = false;
  TframeChLstBox* frameChLstBx2;
  TframeChLstBox* frameChLstBx3;
  QWidget* pnlDataAdd;
  QCheckBox* chBxUchInGroup;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
