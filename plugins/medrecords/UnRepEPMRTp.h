#pragma once
// TRepEPMRTp: the description of one record template (name, start date,
// preventive flag, fixed fields and every item with its indicator, fill and
// value kinds and values) shown through "EPMRTp.fr3".
#include <QString>
#include <memory>

#include "RepDataLink.h"
#include "RepReport.h"

class TClientDataSet;
class TDtMdObj;

class TRepEPMRTp {
public:
  TRepEPMRTp(const QString& templatePath, int tpId, TDtMdObj* dtMdObj);
  ~TRepEPMRTp();
  // Fills the tables, loads the template and binds its links; shows the
  // report when asked. A database error raises.
  bool Run(bool show);

  static constexpr int cItmNameLen = 80;
  static constexpr int cValDescrLen = 1024;

  TfrxReport frxReport;
  TfrxDBDataset frxDBDSEPMRTp{QStringLiteral("frxDBDSEPMRTp")};
  TfrxDBDataset frxDBDSEPMRTpItm{QStringLiteral("frxDBDSEPMRTpItm")};
  std::unique_ptr<TClientDataSet> clDSEPMRTp;
  std::unique_ptr<TClientDataSet> clDSEPMRTpItm;

private:
  void Fill();
  QString ValueList(int itmId);

  TDtMdObj* FDtMdObj;
  int FTpId;
  QString FTemplatePath;
};
