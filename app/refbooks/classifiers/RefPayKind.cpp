#include "RefPayKind.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefPayKindRow() {
  TRefClassifierRow r;
  // The menu item's caption stays.
  r.DataSet = gDtMdRef->IBqryPayKind;
  r.KeyField = QStringLiteral("PKND_ID");
  r.Columns = {{"PKND_ID", "Код"},
               {"PKND_NAME", "Наименование"},
               {"PKND_CF_PREPAY", "Коэфф предопл"},
               {"PKND_CF", "Коэфф договор"}};
  r.ClientSize = QSize(640, 400);
  return r;
}
}  // namespace

TfrmRefPayKind::TfrmRefPayKind(QWidget* owner) : TfrmRefClassifier(owner, RefPayKindRow()) {}
