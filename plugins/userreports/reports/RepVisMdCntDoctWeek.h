#pragma once
// The weekly chessboard of visits per main doctor: one row per ISO 8601 week
// and doctor-specialty of the staff set's main member, the visits on each
// weekday and the week's sum; "DT_1".."DT_7" give the day and month of each
// weekday of the current row's week.
#include "RepBase.h"

#include <QDate>

class TRepVisMdCntDoctWeek : public TRepBase {
public:
  TRepVisMdCntDoctWeek(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;
  // clDSSel made afresh, empty; false with ErrMsg on failure.
  bool InitDataSet();
  // The date of weekday (1 Monday .. 7 Sunday) of ISO week week of year.
  static QDate WeekDay(int year, int week, int weekday);
  // The statement: distinct visits by doctor-specialty and visit day.
  QString SelectSql() const;

  int LpuId;
  QDate DtBeg, DtEnd;
};
