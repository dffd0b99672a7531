/*
 * Sets up a pattern window over the shared special-cases query and replaces the pattern's refresh
 * with the data module's own. The tick for current records is passed to that refresh, and a click
 * on it triggers the refresh action, so the rows shown follow the tick. The lookup's update method
 * looks at the focused grid's column, and its execute method repeats that test before opening.
 */
#include "RefSpcOccur.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QToolBar>

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"

TfrmRefSpcOccur::TfrmRefSpcOccur(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Особый случай"));
  resize(1024, 633);
  UseGridOver(gDtMdRef->IBqrySpcOccur, QStringLiteral("SPCOCCUR_ID"));
  ShowColumns({{"SPCOCCUR_CD", "Код"},
               {"SPCOCCUR_NAME", "Наименование"},
               {"USLTP_ID", "Вид услуги|Код"},
               {"C_USLTP_NAME", "Вид услуги|Наименование"},
               {"SPCOCCUR_DT_BEG", "Дата нач"},
               {"SPCOCCUR_DT_END", "Дата кон"},
               {"SPCOCCUR_REQ", "Значение обязательно"},
               {"SPCOCCUR_ONCSUSP_END", "Снятие подозрения на ЗНО"},
               {"SPCOCCUR_PODUSH", "Подушевой норматив"}});
  GridEh->Column("C_USLTP_NAME").ReadOnly = true;
  for (const char* f : {"SPCOCCUR_REQ", "SPCOCCUR_ONCSUSP_END", "SPCOCCUR_PODUSH"}) GridEh->Column(f).CheckBox = true;
  // Every case with an end date is drawn in maroon (not the current one).
  GridEh->OnGetCellParams = [](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& params) {
    TDataSet* ds = grid->DataSet();
    // The date is only tested for being present, so a case that ends next year is maroon too; the
    // working date plays no part here.
    if (row != ds->RecNo() - 1 && !VarIsClear(ds->RowValue(row, ds->FieldByName("SPCOCCUR_DT_END")->Index())))
      params.Text = QColor(128, 0, 0);
  };
  toolBarCheck->show();
  // setChecked does not emit clicked, so ticking the box here starts no refresh; a user's click
  // does.
  chBxShowDataSetActual->setChecked(true);
  connect(chBxShowDataSetActual, &QCheckBox::clicked, this, [this] { actRefreshDS->trigger(); });
  connect(actLookup, &QAction::triggered, this, &TfrmRefSpcOccur::actLookupExecute);
}

bool TfrmRefSpcOccur::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return gDtMdRef->RefreshSpcOccur(keyValue, paramValue, TDtMdRef::WorkDate(), chBxShowDataSetActual->isChecked(), orderBy);
}

// The lookup works in a grid's service-type column only.
void TfrmRefSpcOccur::actLookupUpdate() {
  // The base sets its own state first and the line below has the last word on actLookup, so this
  // order matters.
  TfrmRefPattern::actLookupUpdate();
  auto* grid = qobject_cast<TDBGridEh*>(focusWidget());
  const TField* f = grid ? grid->SelectedField() : nullptr;
  actLookup->setEnabled(f && f->FieldName() == QLatin1String("USLTP_ID"));
}

void TfrmRefSpcOccur::actLookupExecute() {
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  ShowLookupEhForField(MainDataSet, QStringLiteral("USLTP_ID"), gDtMdLookup->Table(QStringLiteral("clDSUslTp")), false, 0,
                       QStringLiteral("Вид услуги"));
}
