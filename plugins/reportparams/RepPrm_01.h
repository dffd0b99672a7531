#pragma once
// TfrmRepPrm_01: registry accounts by a range of months, a payment type and
// the account kinds (at least one).
#include "RepPrmBase.h"

class TStringList;
class TframeCmbBox;
class TframePrm;
class TframeYrMnBegYrMnEnd;

class TfrmRepPrm_01 : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm_01(QWidget* owner = nullptr);

  void SetYrMnBeg(int value) { YrMnBeg = value; }
  void SetYrMnEnd(int value) { YrMnEnd = value; }
  void SetTppId(qint16 value) { TppId = value; }
  void SetOssidAccTpIdSet(const QString& value) { OssidAccTpIdSet = value; }
  // The payment types with their codes (the opener's, not owned).
  void SetTppLst(TStringList* value) { TppLst = value; }

  int YrMnBeg = 0;
  int YrMnEnd = 0;
  qint16 TppId = -1;
  QString OssidAccTpIdSet;
  TStringList* TppLst = nullptr;

  TframeYrMnBegYrMnEnd* frameYrMnBegYrMnEnd;
  TframeCmbBox* frameCmbBxTpPay;
  TframePrm* framePrmOssidAccTp;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
