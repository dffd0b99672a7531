#pragma once
// The route map of an examination case: its visit services with dates,
// specialities and staff (page "Page1"), and the questionnaire results with
// a result text per question group (page "Page2"); "RsltSlDspId" is the
// case's result.
#include "RepBase.h"

class TRepPrsSlMdExmRouteMap : public TRepBase {
public:
  TRepPrsSlMdExmRouteMap(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId);
  ~TRepPrsSlMdExmRouteMap() override;
  bool Execute(bool show) override;
  TDataSet* BuildDataSet() override;
  TDataSet* BuildRsltDataSet();
  void frxReportGetValue(const QString& varName, QVariant& value) override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  // The result text of a question group for a result code.
  static QString RsltDescr(int qstnGrpId, const QVariant& rsltId, const QString& dsSet);

  int PrsSlId;
  std::unique_ptr<TClientDataSet> clDSSel2;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel2;
};
