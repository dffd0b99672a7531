#pragma once
// The lists over the contracts for paid services: the extended contract
// list with the items planned, rendered and realised in addition; the
// contract services by staff set with what was planned and what rendered;
// the patients registered under contracts ending in a period; and the
// patients whose contracts ending in a period are not settled, with an
// optional recalculation of the realised sums first.
#include "RepBase.h"

#include <QDate>

struct TReportPrm;

// The customer of a contract row by its kind (CNTRCTTP_ID): the employer,
// the insurance company, or the patient with the residence address of the
// row's "_PLC" columns; empty for another kind.
QString RepCntrctCustDescr(TDataSet* row, TPerson& person);

class TRepCntrctLstExt : public TRepBase {
public:
  TRepCntrctLstExt(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
                   bool isPrmDoctChecked, const QString& doctIdSet, bool isPrmCntrctDurationChecked,
                   int cntrctDurationId);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  int LPUId;  // the institution whose contracts are listed
  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked;
  QString DoctIdSet;
  bool IsPrmCntrctDurationChecked;
  int CntrctDurationId;
};

class TRepCntrctUslLst : public TRepBase {
public:
  TRepCntrctUslLst(TDtMdObj* dtMdObj, int lpuId, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  int LPUId;  // the institution whose contracts are listed
  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked;
  QString DoctIdSet;
  bool IsPrmUslChecked;
  QString UslIdSet;
  bool IsPrmCntrctDurationChecked;
  int CntrctDurationId;

private:
  // Appends a row of the key with the common fields of the query row.
  void AppendCommon(TDataSet* row);
};

class TRepCntrctPrsLstRgstr : public TRepBase {
public:
  TRepCntrctPrsLstRgstr(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                        const QDate& dtEnd, bool isPrmDoctChecked, const QString& doctIdSet, bool isPrmPodrChecked,
                        const QString& podrIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  int LPUId;
  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked;
  QString DoctIdSet;
  bool IsPrmPodrChecked;
  QString PodrIdSet;
};

class TRepCntrctPrsLstSld : public TRepBase {
public:
  TRepCntrctPrsLstSld(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                      const QDate& dtEnd, bool isCalcSld);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int LPUId;
  QDate DtBeg, DtEnd;
  bool IsCalcSld;

private:
  // The realised sums of every unsettled contract recomputed in one write
  // transaction: all kept, or none on a failure or a cancel (raised).
  void CalcSld();
};
