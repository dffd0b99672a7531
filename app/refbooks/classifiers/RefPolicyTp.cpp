/*
 * Describes a two-column list keyed by its visible code; gDtMdRef must exist before the form, as
 * the row is built for the base constructor.
 */
#include "RefPolicyTp.h"

#include "DBGridEh.h"
#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefPolicyTpRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Вид полиса");
  r.DataSet = gDtMdRef->IBqryPolicyTp;
  r.KeyField = QStringLiteral("PLCYTP_ID");
  r.Columns = {{"PLCYTP_ID", "Код"},
{"PLCYTP_NAME", "Наименование"}};
  r.ClientSize = QSize();
  return r;
}
}  // namespace

TfrmRefPolicyTp::TfrmRefPolicyTp(QWidget* owner) : TfrmRefClassifier(owner, RefPolicyTpRow()) {
}
