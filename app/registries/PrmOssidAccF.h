#pragma once
// TfrmPrmOssidAccF "Параметры счета-фактуры": the accounts of a period item
// and account kind for building invoice items; OK gives the checked account
// ids as an explicit comma list (also when every account is checked).
#include "FormBase.h"

class TIBQuery;
class TframeChLstBox;

class TfrmPrmOssidAccF : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmOssidAccF(QWidget* owner = nullptr);
  ~TfrmPrmOssidAccF() override;

  void SetQry(TIBQuery* query) { FQry = query; }
  void SetOssidHdItmId(int id) { FOssidHdItmId = id; }
  void SetOssidAccTpId(int id) { FOssidAccTpId = id; }
  const QString& AccIdSet() const { return FAccIdSet; }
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
