/*
 * Describes a list whose key, PRVLG_ID, is not among the visible columns: users see PRVLG_CD,
 * while rows are identified by the id.
 */
#include "RefPrvlg.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefPrvlgRow() {
  TRefClassifierRow r;
  // The menu item's caption stays.
  r.DataSet = gDtMdRef->IBqryPrvlg;
  r.KeyField = QStringLiteral("PRVLG_ID");
  r.Columns = {{"PRVLG_CD", "Код"},
               {"PRVLG_NAME", "Наименование"}};
  return r;
}
}  // namespace

TfrmRefPrvlg::TfrmRefPrvlg(QWidget* owner) : TfrmRefClassifier(owner, RefPrvlgRow()) {}
