/*
 * Describes the identity-document list as one TRefClassifierRow and leaves the window itself to
 * TfrmRefClassifier.
 */
#include "RefDocumPers.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
// Runs before the base constructor and dereferences gDtMdRef, so the reference data module must
// exist before this window is created.
TRefClassifierRow RefDocumPersRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Документ удостоверяющий личность");
  r.DataSet = gDtMdRef->IBqryDocumPers;
  r.KeyField = QStringLiteral("DCMPRS_ID");
  r.Columns = {{"DCMPRS_ID", "Код ФФОМС"},
               {"DCMPRS_CD_FNS", "Код ФНС"},
               {"DCMPRS_NAME", "Наименование"},
               {"DCMPRS_PATTERN_SER", "Шаблон серии"},
               {"DCMPRS_PATTERN_NMB", "Шаблон номера"},
               {"DCMPRS_DT_BEG", "Дата нач"},
               {"DCMPRS_DT_END", "Дата кон"}};
  r.ClientSize = QSize(691, 357);
  r.EndField = QStringLiteral("DCMPRS_DT_END");
  // Overrides the colour for ended rows; RefIshodZab.cpp leaves EndColor unset and its ended rows
  // come out maroon.
  r.EndColor = QColor(255, 0, 0);
  r.HelpContext = 141;
  return r;
}
}  // namespace

TfrmRefDocumPers::TfrmRefDocumPers(QWidget* owner) : TfrmRefClassifier(owner, RefDocumPersRow()) {}
