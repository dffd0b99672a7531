#pragma once
// The volumes of care given to foreign citizens from the registries of
// closed cases: rows aggregated by service group, form of care, country,
// care profile, payment, service, age group and sex, the sums split by
// payment mode and the distinct patients, courses and visits of each row.
#include "RepBase.h"

class TRepMdUslSmNot643RCCW : public TRepBase {
public:
  // The registry rows of lpuId's items of the headers ossidHdIdBeg to ossidHdIdEnd.
  TRepMdUslSmNot643RCCW(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg, int ossidHdIdEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  bool InitDataSet();
  // A row's sum split between payment modes 1 and 2 in the proportion of
  // the annex's paid sums by mode (total: all its paid sums); in cents.
  static void SplitByMode(qint64 sum, qint64 paid1, qint64 paid2, qint64 paidAll, qint64& mode1, qint64& mode2);

  int LpuId, OssidHdIdBeg, OssidHdIdEnd;
};

// "2020.01 - 2020.03": registry periods (year × 100 + month) as the titles print them.
QString RepOssidPeriodText(int hdBeg, int hdEnd);
