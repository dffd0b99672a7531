#pragma once
// TRepPrsCntInsCmp: persons per insurer in nine sex and age columns, either
// the insured persons on a date (latest policy of the compulsory-insurance
// payment type or of none, attached or served on the date) or the treated
// patients of the registry rows of a range of registry periods.
#include "RepBase.h"

#include <QDate>

class TRepPrsCntInsCmp : public TRepBase {
public:
  // Insured persons on dt.
  TRepPrsCntInsCmp(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dt, const QString& insCmpIdSet,
                   int tppId);
  // Treated patients of lpuId's items of the registry periods ossidHdIdBeg
  // to ossidHdIdEnd.
  TRepPrsCntInsCmp(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg, int ossidHdIdEnd,
                   const QString& insCmpIdSet, int tppId);

  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  // The sex and age conditions of column n (0 to 8), the age taken on the
  // parameter :AGE_DT.
  static QString ColumnCond(int n);

  bool ByRegistry;
  QDate Dt;
  int LpuId = -1, OssidHdIdBeg = 0, OssidHdIdEnd = 0;
  QString InsCmpIdSet;
  int TppId;
  // The date the ages are taken on.
  QDate AgeDate() const;
};
