#pragma once
// TfrmPrmOssidAccF "Параметры счета-фактуры": the accounts of a period item
// and account kind for building invoice items; OK gives the checked account
// ids as an explicit comma list (also when every account is checked).
#include "FormBase.h"
#include "ReestrDialogs.h"

class TIBQuery;
class TframeChLstBox;

class TfrmPrmOssidAccF : public TFormBase, public IPrmOssidAccFForm {
  Q_OBJECT
public:
  explicit TfrmPrmOssidAccF(QWidget* owner = nullptr);
  ~TfrmPrmOssidAccF() override;

  void SetQry(TIBQuery* query) override { FQry = query; }
  void SetOssidHdItmId(int id) override { FOssidHdItmId = id; }
  void SetOssidAccTpId(const QVariant& id) override;
  QString AccIdSet() const override { return FAccIdSet; }
  void OkClick();

  TframeChLstBox* frameChLstBoxOssidAcc;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void FreeItems();
  TIBQuery* FQry = nullptr;
  int FOssidHdItmId = -1;
  int FOssidAccTpId = 0;
  QString FAccIdSet;
};
