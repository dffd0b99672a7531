#pragma once
// The examination report of one case: the person, the address, the
// profession, the working conditions and the contraindications found, the
// employer and its subdivision; printed in one part or two (variable
// "RepNmb") into one preview of the caller's report.
#include <QString>
#include <QVariant>
#include <memory>

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TfrxDBDataset;
class TfrxReport;

class TRepPrsSlMdRep {
public:
  explicit TRepPrsSlMdRep(TDtMdObj* dtMdObj);
  ~TRepPrsSlMdRep();
  TRepPrsSlMdRep(const TRepPrsSlMdRep&) = delete;
  TRepPrsSlMdRep& operator=(const TRepPrsSlMdRep&) = delete;

  // False when the build failed (already reported); else true, also when
  // nothing was shown (no page "Page", or show off).
  bool Execute(const QString& repFileName, TfrxReport* report, int prsSlId, bool secondPart, bool show);

  TClientDataSet* PrepareDataSet(TClientDataSet* dataSet, QString& errorText);
  TClientDataSet* BuildDataSet(TClientDataSet* dataSet, int prsSlId);
  void frxReportGetValue(const QString& varName, QVariant& value);

  TDtMdObj* DtMdObj;  // not owned
  std::unique_ptr<TDtMdQry> DtMdQry;
  QString SqlText, ErrText;
  std::unique_ptr<TfrxDBDataset> frxDBDataSet;
  std::unique_ptr<TClientDataSet> DataSet;
  int PrsSlId = -1;
  qint16 RepNmb = 0;
};
