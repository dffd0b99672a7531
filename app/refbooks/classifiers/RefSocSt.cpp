/*
 * Lists social statuses and lets their employment code be picked from a lookup supplied in the
 * row. The constructor marks the code column, locks the name and shows the uniqueness flag as a
 * check box.
 */
#include "RefSocSt.h"

#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
TRefClassifierRow RefSocStRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Социальный статус");
  r.DataSet = gDtMdRef->IBqrySocSt;
  r.KeyField = QStringLiteral("SCST_ID");
  r.Columns = {{"SCST_CD", "Код"},
               {"SCST_NAME", "Наименование"},
               {"KNDEMPL_CD", "Код V039"},
               {"KNDEMPL_NAME", "Наименование V039"},
               {"KNDEMPL_UNIQ", "Уникальное значение"}};
  r.LookupFields = {QStringLiteral("KNDEMPL_CD")};
  r.Lookup = [](TfrmRefClassifier*, const QString&) {
    Word keyIdx = 0;
    QString caption;
    // The list of kinds is requested for the working date; without a query no window opens.
    if (TIBQuery* kinds = gDtMdLookup->GetKndEmplLookupQry(TDtMdRef::WorkDate(), keyIdx, caption))
      ShowLookupEhForField(gDtMdRef->IBqrySocSt, QStringLiteral("KNDEMPL_CD"), kinds, false, keyIdx, caption);
  };
  return r;
}
}  // namespace

TfrmRefSocSt::TfrmRefSocSt(QWidget* owner) : TfrmRefClassifier(owner, RefSocStRow()) {
  TColumnEh& cd = GridEh->Column(QStringLiteral("KNDEMPL_CD"));
  cd.Color = cLookupBk;
  GridEh->Column(QStringLiteral("KNDEMPL_NAME")).ReadOnly = true;
  GridEh->Column(QStringLiteral("KNDEMPL_UNIQ")).CheckBox = true;
  GridEh->ApplyColumns();
  auto ended = GridEh->OnGetCellParams;
  // Wraps the handler already installed, so its cell settings still apply after the lookup font is
  // set on the code column.
  GridEh->OnGetCellParams = [ended](TDBGridEh* g, int row, TField* f, TDBGridEh::TCellParams& p) {
    if (f && f->FieldName() == QLatin1String("KNDEMPL_CD")) p.Text = cLookupFont;
    if (ended) ended(g, row, f, p);
  };
}
