#pragma once
// The patients of the institution with cardiovascular comorbidity (a main
// diagnosis of the cardiovascular list with a concomitant or complicating
// diagnosis of a fixed list) and their certificates, courses, visits,
// disability records and district; the oncology records of a period; the
// course operations by patient age; the courses transferred to other
// institutions.
#include "RepBase.h"

#include <QDate>

struct TReportPrm;

class TRepComorbidn : public TRepBase {
public:
  TRepComorbidn(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  // Each count of one patient of the institution over the period; false
  // with the message kept in ErrMsg.
  bool GetHspShCnt(int prsId, int& cnt, int& dayCnt);
  bool GetPrsCsCnt(int prsId, int& cnt);
  bool GetVisCnt(int prsId, int& zabCnt, int& dispNablCnt, int& profCnt);
  bool GetPrsInvCnt(int prsId, int& cnt);
  // The district valid on the period begin that began last; 0 and empty
  // when there is none.
  bool GetPrsUch(int prsId, int& uchCd, QString& uchName);
  // One year before the date; 28 February for 29 February.
  static QDate LookBackDate(const QDate& d);

  int LPUId;
  QDate DtBeg, DtEnd;
};

class TRepPersSlOncLst : public TRepBase {
public:
  TRepPersSlOncLst(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  QDate DtBeg, DtEnd;
};

class TRepPrsCsOpCnt : public TRepBase {
public:
  TRepPrsCsOpCnt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  QDate DtBeg, DtEnd;
};

class TRepPrsCsLstLPUOut : public TRepBase {
public:
  TRepPrsCsLstLPUOut(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  QDate DtBeg, DtEnd;
};
