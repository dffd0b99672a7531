/*
 * Turns a TRefClassifierRow into a working reference window, so that a derived window mostly
 * supplies data. The constructor applies the filled fields of the row and skips the empty ones.
 * Showing the window restores the stored switch, and a click on the box stores it, refreshes and
 * counts.
 */
#include "RefClassifier.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QShowEvent>
#include <QToolBar>

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DataSet.h"

const QColor TfrmRefClassifier::cLookupBk(255, 255, 225);
const QColor TfrmRefClassifier::cLookupFont(0, 128, 0);

// The row is copied into the member Row, because callers may pass a temporary. The lambdas below
// read Row, not the parameter, which is gone by the time they run.
TfrmRefClassifier::TfrmRefClassifier(QWidget* owner, const TRefClassifierRow& row) : TfrmRefPattern(owner), Row(row) {
  if (!row.Caption.isEmpty()) SetOwnCaption(row.Caption);
  if (!row.ClientSize.isEmpty()) resize(row.ClientSize);
  if (row.HelpContext) SetHelpContext(row.HelpContext);
  UseGridOver(row.DataSet, row.KeyField);
  ShowColumns(row.Columns);
  GridEh->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  if (!row.EndField.isEmpty()) ColourEndedRows(GridEh, row.EndField, row.EndColor);
  // With LookupFields but no Lookup, the action is still enabled by column, but the derived window
  // has to connect it and set the ellipsis buttons.
  if (row.Lookup) {
    for (const QString& f : row.LookupFields) GridEh->Column(f).Ellipsis = true;
    GridEh->ApplyColumns();
    connect(GridEh, &TDBGridEh::EditButtonClick, this, [this](TField* f) {
      if (f && Row.LookupFields.contains(f->FieldName())) actLookup->trigger();
    });
    connect(actLookup, &QAction::triggered, this, [this] {
      actLookupUpdate();
      if (!actLookup->isEnabled()) return;
      try {
        Row.Lookup(this, GridEh->SelectedField()->FieldName());
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    });
  }
  if (row.Switch) {
    toolBarCheck->show();
    connect(chBxShowDataSetActual, &QCheckBox::clicked, this, [this] { chBxShowDataSetActualClick(); });
  }
}

void TfrmRefClassifier::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimized window;
  // they must not reset the size.
  if (event->spontaneous()) return;
  if (!Row.OuterSize.isEmpty()) resize(Row.OuterSize);
  if (!Row.Switch) return;
  const bool stored = gPrivVar->*(Row.Switch);
  if (chBxShowDataSetActual->isChecked() == stored) return;
  chBxShowDataSetActual->setChecked(stored);
  // setChecked does not emit clicked, so the handler is called by hand. It is virtual, so an
  // override runs here too.
  chBxShowDataSetActualClick();
}

void TfrmRefClassifier::chBxShowDataSetActualClick() {
  if (Row.Switch) gPrivVar->*(Row.Switch) = chBxShowDataSetActual->isChecked();
  actRefreshDSExecute();
  actRecordCountExecute();
}

void TfrmRefClassifier::ColourEndedRows(TDBGridEh* grid, const QString& endField, const QColor& color) {
  grid->OnGetCellParams = [endField, color](TDBGridEh* g, int row, TField* field, TDBGridEh::TCellParams& p) {
    TDataSet* ds = g->DataSet();
    if (!ds || !ds->Active()) return;
    // RecNo counts from 1 and grid rows from 0, so record 1 is row 0. Only the selected cell is
    // exempt, not its whole row.
    if (row == ds->RecNo() - 1 && field == g->SelectedField()) return;
    const QVariant end = ds->RowValue(row, ds->FieldByName(endField)->Index());
    // A row ending today is not coloured yet; it is from tomorrow on. An empty end date never
    // colours.
    if (!VarIsClear(end) && QDate::currentDate() > end.toDate()) p.Text = color;
  };
}

bool TfrmRefClassifier::FocusedColumnIn(TDBGridEh* grid, const QStringList& fields) const {
  // The focus may sit in a cell editor inside the grid, so descendants count as well.
  QWidget* w = focusWidget();
  if (!grid || !w || (w != grid && !grid->isAncestorOf(w))) return false;
  const TField* f = grid->SelectedField();
  return f && fields.contains(f->FieldName());
}

void TfrmRefClassifier::actLookupUpdate() {
  TfrmRefPattern::actLookupUpdate();
  // Replaces the state set by the base, but only for windows that name lookup columns.
  if (!Row.LookupFields.isEmpty()) actLookup->setEnabled(FocusedColumnIn(GridEh, Row.LookupFields));
}
