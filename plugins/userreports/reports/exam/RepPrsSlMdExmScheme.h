#pragma once
// The examination scheme of one case: its executed services grouped under
// their examination-direction header, with the specialities that perform
// each and their cabinets. A plain class printing into the caller's report:
// its value handler is installed for the run and removed on every exit.
#include <QString>
#include <QVariant>
#include <memory>

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TfrxDBDataset;
class TfrxReport;

class TRepPrsSlMdExmScheme {
public:
  explicit TRepPrsSlMdExmScheme(TDtMdObj* dtMdObj);
  ~TRepPrsSlMdExmScheme();
  TRepPrsSlMdExmScheme(const TRepPrsSlMdExmScheme&) = delete;
  TRepPrsSlMdExmScheme& operator=(const TRepPrsSlMdExmScheme&) = delete;

  // False when the build failed (already reported) or the template has no
  // page "Page"; else true, shown when show is set.
  bool Execute(const QString& repFileName, TfrxReport* report, int prsSlId, bool show);

  TClientDataSet* PrepareDataSet(TClientDataSet* dataSet, QString& errorText);
  // The dataset filled, or nullptr after a failure went to the host's handler.
  TClientDataSet* BuildDataSet(TClientDataSet* dataSet, int prsSlId);
  void frxReportGetValue(const QString& varName, QVariant& value);
  void GetRepTitle(QString& title);
  void GetRepPrmDescr(QString& descr);
  // The cabinets of the specialities of the service, ordered, joined by ", ".
  QString GetCabNmbLst(int uslId);

  TDtMdObj* DtMdObj;  // not owned
  std::unique_ptr<TDtMdQry> DtMdQry;
  QString SqlText, ErrText;
  std::unique_ptr<TfrxDBDataset> frxDBDataSet;
  std::unique_ptr<TClientDataSet> DataSet;
  int PrsSlId = -1;
};

// The "LPUName" of the active institution (a TLPU loaded; its error raised).
QString RepPrsSlLpuName(TDtMdObj* dtMdObj);
