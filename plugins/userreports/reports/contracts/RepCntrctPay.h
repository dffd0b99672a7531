#pragma once
// The registers of the payments for paid services: the payment register
// with its totals by department, payment mode and service group; the
// extended register that prints each annex, payment and service once; the
// realisation statement of contracts; and the services of paid items by
// referring staff set reduced to the paid share. All read only.
#include "RepBase.h"

#include <QDate>
#include <QStringList>

class TRepCntrctPay : public TRepBase {
public:
  TRepCntrctPay(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
                bool isPrmPodrChecked, const QString& podrIdSet, bool isPrmUserChecked, const QString& userIdSet);
  ~TRepCntrctPay() override;
  TDataSet* BuildDataSet() override;
  // The build, both tables bound (pages "Page" and "PageKFSR"), shown.
  bool Execute(bool show) override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  int LPUId;
  QDate DtBeg, DtEnd;
  bool IsPrmPodrChecked;
  QString PodrIdSet;
  bool IsPrmUserChecked;
  QString UserIdSet;
  std::unique_ptr<TClientDataSet> clDSSelKFSR;
  std::unique_ptr<TfrxDBDataset> frxDBDSSelKFSR;
};

class TRepCntrctPayExt : public TRepBase {
public:
  TRepCntrctPayExt(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
                   bool isPrmPodrChecked, const QString& podrIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  int LPUId;
  QDate DtBeg, DtEnd;
  bool IsPrmPodrChecked;
  QString PodrIdSet;
};

class TRepCntrctRotSld : public TRepBase {
public:
  // The contracts of lpuId.
  TRepCntrctRotSld(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
                   const QVariant& cntrctId);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  // clDSSel defined afresh; its failure raised.
  void PrepareDataSet();

  int LpuId;
  QDate DtBeg, DtEnd;
  QVariant CntrctId;  // Null: every contract of the institution
};

class TRepCntrctUslCrDoctDirPay : public TRepBase {
public:
  // The values from "Name=Value" lines; a missing or bad value leaves the
  // report unusable with its message (Execute shows it and gives false).
  TRepCntrctUslCrDoctDirPay(TDtMdObj* dtMdObj, const QStringList& prmLines);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  void CreateDataSetFields();
  // The rows of the open query merged into clDSSel by annex, service and staff set.
  void MergeRows(TDataSet* rows);

  int LPUId = -1;
  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked = false;
  QString DoctIdSet;
  bool IsPrmCntrctDurationChecked = false;
  int CntrctDurationId = 0;
  bool IsPrmUslChecked = false;
  QString UslIdSet;
  bool IsPrmUserChecked = false;
  QString UserIdSet;
  QString PrmError;  // the construction failure, empty when none
};
