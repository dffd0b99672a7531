#pragma once
// TRepPrsSlOneCase: a document of one examination case printed into the
// caller's report. It owns the read queries, the dataset and its report
// link; its value handler is installed for the run and removed on every exit.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TfrxDBDataset;
class TfrxReport;

class TRepPrsSlOneCase {
public:
  explicit TRepPrsSlOneCase(TDtMdObj* dtMdObj);
  virtual ~TRepPrsSlOneCase();
  TRepPrsSlOneCase(const TRepPrsSlOneCase&) = delete;
  TRepPrsSlOneCase& operator=(const TRepPrsSlOneCase&) = delete;

  // The dataset filled, or nullptr after a failure went to the host's handler.
  virtual TClientDataSet* BuildDataSet(TClientDataSet* dataSet, int prsSlId) = 0;
  virtual void frxReportGetValue(const QString& varName, QVariant& value) = 0;

  TDtMdObj* DtMdObj;  // not owned
  std::unique_ptr<TDtMdQry> DtMdQry;
  QString SqlText, ErrText;
  std::unique_ptr<TfrxDBDataset> frxDBDataSet;
  std::unique_ptr<TClientDataSet> DataSet;
  int PrsSlId = -1;

protected:
  // Builds the case's dataset, loads the template into report with the
  // dataset linked and calls print; the dataset is closed after it. False
  // when the build failed, else what print gives.
  bool RunCase(const QString& repFileName, TfrxReport* report, int prsSlId,
               const std::function<bool(TClientDataSet& ds)>& print);
};
