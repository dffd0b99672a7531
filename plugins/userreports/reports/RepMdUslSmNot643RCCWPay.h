#pragma once
// The paid services of foreign patients: one row per payment of the period
// and item of the paid annex, the item's sum shared over the annex's
// payments in proportion to their amounts (a refund negative).
#include "RepBase.h"

#include <QDate>

class TRepMdUslSmNot643RCCWPay : public TRepBase {
public:
  // The payments of lpuId's contracts.
  TRepMdUslSmNot643RCCWPay(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                           const QDate& dtEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  // The share of an item's sum (cents) that a payment of amount payAmount
  // takes when the annex's sales total salesAmount; negative for a refund.
  static qint64 PaymentShare(qint64 itemSum, qint64 payAmount, qint64 salesAmount, bool sale);

  int LpuId;
  QDate DtBeg, DtEnd;
};
