/*
 * Lists treatment results with a service group chosen from a lookup. The row carries the lookup
 * itself as a function, so the form needs no handler of its own. A refresh passes the working date
 * and the actual-records box to gDtMdRef.
 */
#include "RefRsltObr.h"

#include <QCheckBox>

#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
TRefClassifierRow RefRsltObrRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Результат обращения");
  r.DataSet = gDtMdRef->IBqryRsltObr;
  r.KeyField = QStringLiteral("RSLTOBR_ID");
  r.Columns = {{"RSLTOBR_ID", "Код"},          {"RSLTOBR_NAME", "Наименование"},
               {"USLGRP_ID", "Группа услуг|Код"}, {"USLGRP_NAME", "Группа услуг|Наименование"},
               {"RSLTOBR_DT_BEG", "Дата нач"},     {"RSLTOBR_DT_END", "Дата кон"}};
  r.ClientSize = QSize(820, 507);
  r.EndField = QStringLiteral("RSLTOBR_DT_END");
  r.Switch = &TPrivVar::ShowActualRsltObr;
  r.LookupFields = {QStringLiteral("USLGRP_ID")};
  // Both arguments are ignored because USLGRP_ID is the only lookup field; a second one would need
  // the field name to choose its list.
  r.Lookup = [](TfrmRefClassifier*, const QString&) {
    Word keyIdx = 0;
    QString caption;
    if (TIBQuery* groups = gDtMdLookup->GetUslGrpLookupQry(keyIdx, caption))
      ShowLookupEhForField(gDtMdRef->IBqryRsltObr, QStringLiteral("USLGRP_ID"), groups, false, keyIdx, caption);
  };
  return r;
}
}  // namespace

TfrmRefRsltObr::TfrmRefRsltObr(QWidget* owner) : TfrmRefClassifier(owner, RefRsltObrRow()) {
  // The group name is read-only, as the lookup is opened for the group's code.
  GridEh->Column(QStringLiteral("USLGRP_NAME")).ReadOnly = true;
  GridEh->ApplyColumns();
}

bool TfrmRefRsltObr::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return gDtMdRef->RefreshRsltObr(keyValue, paramValue, TDtMdRef::WorkDate(), chBxShowDataSetActual->isChecked(), orderBy);
}
