/*
 * Shows a record through its template. The constructor ties both report links to the data sets of
 * FDtMd and installs the handler for template values. SetSections must come before Execute and
 * keeps only a pointer, so the list has to live until Execute returns.
 */
#include "UnRepEPMR.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMEPMRPrint.h"
#include "RepObjects.h"
#include "UnEPMRMap.h"
#include "UnGlbVar.h"

TRepEPMR::TRepEPMR(const QString& templatePath, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj)
    : FDtMdObj(dtMdObj), FEPMR(epmr), FEPMRMap(map), FDtMd(std::make_unique<TDtMdEPMRPrint>(nullptr, dtMdObj)),
      FTemplatePath(templatePath) {
  FDtMd->SetEPMRMap(map);
  frxDBDSDescr.SetDataSet(FDtMd->clDSEPMRDescr);
  frxDBDSData.SetDataSet(FDtMd->clDSEPMRData);
  frxReport.OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
}

TRepEPMR::~TRepEPMR() = default;

// Names other than LPUName are left untouched; a failed lookup is reported and prints as an empty
// text.
void TRepEPMR::frxReportGetValue(const QString& name, QVariant& value) {
  if (name.compare(QLatin1String("LPUName"), Qt::CaseInsensitive) != 0) return;
  QString text;
  try {
    if (gGlbVar && FEPMRMap) FEPMRMap->GetLpuName(gGlbVar->LpuId, text);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  value = text;
}

void TRepEPMR::Execute() {
  FDtMd->BuildRows(FSections, FEPMR);
  frxReport.LoadFromFile(FTemplatePath, true);
  // The links are registered anew after loading, then the band is pointed at the data link by
  // name.
  frxReport.ClearDataSets();
  frxReport.AddDataSet(&frxDBDSDescr);
  frxReport.AddDataSet(&frxDBDSData);
  if (TfrxReportPage* page = frxReport.FindPage(QStringLiteral("Page")))
    if (TfrxBand* band = page->FindBand(QStringLiteral("MasterData"))) band->DataSetName = frxDBDSData.UserName();
  frxReport.ShowReport();
}
