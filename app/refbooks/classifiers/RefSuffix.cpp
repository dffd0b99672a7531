/*
 * Describes a two-column list in which the suffix itself, SUFF_CD, is the key, so no separate id
 * is shown or needed here.
 */
#include "RefSuffix.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefSuffixRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Суффикс номера карточки");
  r.DataSet = gDtMdRef->IBqrySuffix;
  r.KeyField = QStringLiteral("SUFF_CD");
  r.Columns = {{"SUFF_CD", "Суффикс"},
               {"SUFF_NAME", "Наименование"}};
  return r;
}
}  // namespace

TfrmRefSuffix::TfrmRefSuffix(QWidget* owner) : TfrmRefClassifier(owner, RefSuffixRow()) {}
