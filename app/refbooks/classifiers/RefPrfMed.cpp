/*
 * Shows care profiles with a second code that is picked from a lookup list. The row function sets
 * up the base form, then the constructor adjusts the grid and routes the cell button and the
 * lookup action to actLookupExecute. A refresh passes the working date and the state of the
 * actual-records box to gDtMdRef.
 */
#include "RefPrfMed.h"

#include <QAction>
#include <QCheckBox>

#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
TRefClassifierRow RefPrfMedRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Профиль медицинской помощи");
  r.DataSet = gDtMdRef->IBqryPrfMed;
  r.KeyField = QStringLiteral("PRFMD_ID");
  r.Columns = {{"PRFMD_ID", "Код V002"},       {"PRFMD_NAME", "Наименование"}, {"PRFMDM_ID", "Код M003"},
               {"PRFMDM_NAME", "Наименование M003"}, {"PRFMD_DT_BEG", "Дата нач"}, {"PRFMD_DT_END", "Дата кон"}};
  r.OuterSize = QSize(820, 507);
  r.EndField = QStringLiteral("PRFMD_DT_END");
  r.LookupFields = {QStringLiteral("PRFMDM_ID")};
  r.Switch = &TPrivVar::ShowActualPrfMed;
  return r;
}
}  // namespace

TfrmRefPrfMed::TfrmRefPrfMed(QWidget* owner) : TfrmRefClassifier(owner, RefPrfMedRow()) {
  resize(820, 507);
  GridEh->setProperty("Tag", 1);
  // Only the code can be changed through the lookup; the name beside it is read-only. Column
  // changes are made before ApplyColumns.
  GridEh->Column(QStringLiteral("PRFMDM_ID")).Ellipsis = true;
  GridEh->Column(QStringLiteral("PRFMDM_ID")).Color = cLookupBk;
  GridEh->Column(QStringLiteral("PRFMDM_NAME")).Color = palette().color(QPalette::Button);
  GridEh->Column(QStringLiteral("PRFMDM_NAME")).ReadOnly = true;
  GridEh->ApplyColumns();
  // The code column takes the lookup font over the ended-row colour of the base.
  auto ended = GridEh->OnGetCellParams;
  // The earlier handler is copied first and called from the new one; a plain assignment would drop
  // the base's cell colouring.
  GridEh->OnGetCellParams = [ended](TDBGridEh* g, int row, TField* f, TDBGridEh::TCellParams& p) {
    if (f && f->FieldName() == QLatin1String("PRFMDM_ID")) p.Text = cLookupFont;
    if (ended) ended(g, row, f, p);
  };
  connect(GridEh, &TDBGridEh::EditButtonClick, this, [this](TField* f) {
    if (f && f->FieldName() == QLatin1String("PRFMDM_ID")) actLookup->trigger();
  });
  connect(actLookup, &QAction::triggered, this, &TfrmRefPrfMed::actLookupExecute);
}

bool TfrmRefPrfMed::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return gDtMdRef->RefreshPrfMed(keyValue, paramValue, TDtMdRef::WorkDate(), chBxShowDataSetActual->isChecked(), orderBy);
}

void TfrmRefPrfMed::actLookupExecute() {
  // Brings the enabled state up to date before it is tested, as the action may have been left
  // enabled from an earlier row or state.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  Word keyIdx = 0;
  QString caption;
  // The call fills keyIdx and caption, which the lookup window then needs; on null no window
  // opens.
  TIBQuery* lookup = gDtMdLookup->GetPrfMedMLookupQry(keyIdx, caption);
  if (!lookup) return;
  ShowLookupEhForField(gDtMdRef->IBqryPrfMed, QStringLiteral("PRFMDM_ID"), lookup, false, keyIdx, caption);
}
