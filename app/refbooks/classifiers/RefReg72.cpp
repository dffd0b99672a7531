/*
 * Describes a two-column list keyed by its visible code, RG72_CD; the row reads gDtMdRef, which
 * must therefore exist before the form.
 */
#include "RefReg72.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefReg72Row() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Муниципальные образования региона 72");
  r.DataSet = gDtMdRef->IBqryReg72;
  r.KeyField = QStringLiteral("RG72_CD");
  r.Columns = {{"RG72_CD", "Код"}, {"RG72_NAME", "Наименование"}};
  r.ClientSize = QSize(600, 371);
  return r;
}
}  // namespace

TfrmRefReg72::TfrmRefReg72(QWidget* owner) : TfrmRefClassifier(owner, RefReg72Row()) {}
