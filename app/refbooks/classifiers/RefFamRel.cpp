/*
 * Builds the row description for the family relations, then adds a pick list to one column once
 * the base constructor has run.
 */
#include "RefFamRel.h"

#include "DBGridEh.h"
#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefFamRelRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Родственные отношения");
  r.DataSet = gDtMdRef->IBqryFamRel;
  r.KeyField = QStringLiteral("FAMREL_ID");
  r.Columns = {{"FAMREL_ID", "Код"},
{"FAMREL_NAME", "Наименование"},
{"FAMREL_CD_HSPSH", "Код для б/л"}};
  // A default QSize is -1 by -1 and therefore invalid, so no concrete size is given.
  r.ClientSize = QSize();
  return r;
}
}  // namespace

TfrmRefFamRel::TfrmRefFamRel(QWidget* owner) : TfrmRefClassifier(owner, RefFamRelRow()) {
  GridEh->Column(QStringLiteral("FAMREL_CD_HSPSH")).PickList = {"38", "39", "40", "41", "42"};
  GridEh->ApplyColumns();
}
