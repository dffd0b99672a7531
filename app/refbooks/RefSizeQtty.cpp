/*
 * Sets up a pattern window over the shared units query: the constructor names the query, its key
 * field and the columns, and the rest of the window comes from the base class. What it adds is a
 * row colour and one lookup, whose update method decides whether it may run and whose execute
 * method asks that again before opening.
 */
#include "RefSizeQtty.h"

#include <QAction>

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"

TfrmRefSizeQtty::TfrmRefSizeQtty(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Единица измерения"));
  resize(820, 507);
  UseGridOver(gDtMdRef->IBqrySizeQtty, QStringLiteral("SIZE_ID"));
  ShowColumns({{"SIZE_CD", "Код"},
               {"SIZE_NAME_SH", "Наименование"},
               {"SIZE_NAME", "Полное наименование"},
               {"PROCSZ_ID", "Код процедуры"},
               {"C_PROCSZ_NAME", "Наименование процедуры"},
               {"SIZE_DT_BEG", "Дата нач"},
               {"SIZE_DT_END", "Дата кон"}});
  GridEh->Column("C_PROCSZ_NAME").ReadOnly = true;
  // Rows ended before the working date are drawn in maroon (not the current one).
  GridEh->OnGetCellParams = [](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& params) {
    TDataSet* ds = grid->DataSet();
    if (row == ds->RecNo() - 1) return;
    const QVariant end = ds->RowValue(row, ds->FieldByName("SIZE_DT_END")->Index());
    // An end date equal to the working date still counts as current: with a working date of 10
    // May, a unit ended on 9 May turns maroon and one ended on 10 May does not. An empty end date
    // leaves the colour alone.
    if (!VarIsClear(end) && end.toDate() < TDtMdRef::WorkDate()) params.Text = QColor(128, 0, 0);
  };
  connect(actLookup, &QAction::triggered, this, &TfrmRefSizeQtty::actLookupExecute);
}

void TfrmRefSizeQtty::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  setMinimumSize(size());
}

// The lookup works in the grid's "Код процедуры" column only.
void TfrmRefSizeQtty::actLookupUpdate() {
  const TField* f = GridEh->SelectedField();
  actLookup->setEnabled(focusWidget() == GridEh && f && f->FieldName() == QLatin1String("PROCSZ_ID"));
}

void TfrmRefSizeQtty::actLookupExecute() {
  // The state is worked out afresh here, so an enabled flag left over from another column cannot
  // open the lookup.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  ShowLookupEhForField(MainDataSet, QStringLiteral("PROCSZ_ID"), gDtMdLookup->Table(QStringLiteral("clDSProcSize")), false,
                       0, QStringLiteral("Процедура единицы измерения"));
}
