/*
 * Lists examination results, filtered by the working date and the actual-records box. Unlike a
 * plain pass-through, the refresh shows the reference module's error itself and still returns the
 * outcome to its caller. The lookup action is kept disabled, in line with a row that names no
 * lookup fields.
 */
#include "RefRsltSluchDisp.h"

#include <QAction>
#include <QCheckBox>

#include "DMRef.h"
#include "DTools2Msg.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefRsltSluchDispRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Результат диспансеризации");
  r.DataSet = gDtMdRef->IBqryRsltSlDsp;
  r.KeyField = QStringLiteral("RSLTSLDSP_ID");
  r.Columns = {{"RSLTSLDSP_ID", "Код"}, {"RSLTSLDSP_NAME", "Наименование"}, {"RSLTSLDSP_DT_BEG", "Дата нач"},
               {"RSLTSLDSP_DT_END", "Дата кон"}};
  r.ClientSize = QSize(784, 452);
  r.EndField = QStringLiteral("RSLTSLDSP_DT_END");
  r.Switch = &TPrivVar::ShowActualRsltSluchDisp;
  return r;
}
}  // namespace

TfrmRefRsltSluchDisp::TfrmRefRsltSluchDisp(QWidget* owner) : TfrmRefClassifier(owner, RefRsltSluchDispRow()) {}

bool TfrmRefRsltSluchDisp::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = gDtMdRef->RefreshRsltSlDsp(keyValue, paramValue, TDtMdRef::WorkDate(),
                                             chBxShowDataSetActual->isChecked(), orderBy);
  // LastError is read straight after the failed call, before another operation on the shared
  // module can change it.
  if (!ok) ShowErrorMsg(gDtMdRef->LastError);
  return ok;
}

// Disabled without the base's handler.
void TfrmRefRsltSluchDisp::actLookupUpdate() { actLookup->setEnabled(false); }
