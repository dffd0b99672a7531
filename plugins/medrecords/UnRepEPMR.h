#pragma once
// TRepEPMR: the print of one record through its template: the rows built
// by TDtMdEPMRPrint behind the links frxDBDSDescr and frxDBDSData.
#include <QString>
#include <memory>

#include "RepDataLink.h"
#include "RepReport.h"

class TDtMdEPMRPrint;
class TDtMdObj;
class TEPMR;
class TEPMRMap;
class TStringList;

class TRepEPMR {
public:
  TRepEPMR(const QString& templatePath, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj);
  ~TRepEPMR();
  void SetSections(const TStringList* value) { FSections = value; }
  // Builds the rows, loads the template, binds the band and shows the report.
  void Execute();
  void frxReportGetValue(const QString& name, QVariant& value);

  TfrxReport frxReport;
  TfrxDBDataset frxDBDSDescr{QStringLiteral("frxDBDSDescr")};
  TfrxDBDataset frxDBDSData{QStringLiteral("frxDBDSData")};

private:
  TDtMdObj* FDtMdObj;
  TEPMR* FEPMR;
  TEPMRMap* FEPMRMap;
  std::unique_ptr<TDtMdEPMRPrint> FDtMd;
  const TStringList* FSections = nullptr;
  QString FTemplatePath;
};
