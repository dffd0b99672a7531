/*
 * Prints one record by settling the sections, locating the template and handing both to TRepEPMR.
 * Execute drives the run and ChooseSections fills the section list it passes on. A record with Id
 * -1 is a preview, for which the item descriptions are built on the map beforehand and emptied
 * afterwards, whatever the outcome.
 */
#include "UnEPMRPrint.h"

#include <QCheckBox>
#include <memory>

#include "AppProc.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "RepPrmCheckLst.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnGlbVar.h"
#include "UnRepEPMR.h"

TEPMRPrint::TEPMRPrint(TDtMdObj* dtMdObj, int sectionId, TEPMRMap* map, TEPMR* epmr)
    : FDtMdObj(dtMdObj), FSectionId(sectionId), FEPMRMap(map), FEPMR(epmr) {
  ExecDialog = [](QDialog* d) { return d->exec(); };
}

// A sectionId of -1 asks the user; any other value yields that section, with an empty name if the
// record has no such header.
bool TEPMRPrint::ChooseSections(int sectionId, TStringList& list) {
  list.Clear();
  const TEPMRHdrs& hdrs = FEPMR->Hdrs;
  if (sectionId != -1) {
    for (int i = 0; i < hdrs.Count(); ++i)
      if (static_cast<TEPMRHdr*>(hdrs.Objects(i))->Id == sectionId) list.AddObject(hdrs.Strings(i), new TObjVar(sectionId));
    if (list.Count() == 0) list.AddObject(QString(), new TObjVar(sectionId));
    return true;
  }
  if (hdrs.Count() == 0) return true;
  TStringList items(true);
  for (int i = 0; i < hdrs.Count(); ++i)
    items.AddObject(hdrs.Strings(i), new TObjVar(static_cast<TEPMRHdr*>(hdrs.Objects(i))->Id));
  auto d = std::make_unique<TfrmRepPrmCheckLst>();
  d->SetValueName(QStringLiteral("Раздел"));
  d->SetItems(&items);
  // "-1" stands for all sections, both as the preset here and in the answer tested below.
  d->SetIdSet(QStringLiteral("-1"));
  d->SetCloseAfterExecute(false);
  d->chBxCompositeReport->parentWidget()->hide();
  if (ExecDialog(d.get()) != QDialog::Accepted) return false;
  const QStringList chosen = d->IdSet.split(QLatin1Char(','), Qt::SkipEmptyParts);
  const bool all = d->IdSet.trimmed() == QLatin1String("-1");
  // In section order, whatever order the ids came in.
  for (int i = 0; i < items.Count(); ++i) {
    const int id = static_cast<TObjVar*>(items.Objects(i))->Value.toInt();
    bool taken = all;
    // With sections 1, 2, 3 and the answer "3,1" the list becomes 1, 3.
    for (const QString& c : chosen) taken = taken || c.trimmed().toInt() == id;
    if (taken) list.AddObject(items.Strings(i), new TObjVar(id));
  }
  return true;
}

int TEPMRPrint::Execute() {
  const bool preview = FEPMR->Id == -1;
  QString message;
  if (preview) FEPMRMap->BuildItmDescrs(message);
  // The block runs once; break leaves it early but still reaches the clearing below.
  do {
    if (!ChooseSections(FSectionId, FSections)) break;
    QString path, err;
    if (!GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), QStringLiteral("EPMR.fr3"), path, err)) {
      ShowErrorMsg(err);
      break;
    }
    TRepEPMR rep(path, FEPMRMap, FEPMR, FDtMdObj);
    rep.SetSections(&FSections);
    rep.Execute();
  } while (false);
  if (preview) FEPMRMap->ClearItmTexts();
  return 1;
}
