/*
 * Describes the disease outcomes for TfrmRefClassifier and adds a service-group lookup, a switch
 * for current records and its own refresh. The lookup writes through USLGRP_ID, while the refresh
 * passes the state of the switch to the data module.
 */
#include "RefIshodZab.h"

#include <QCheckBox>

#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
TRefClassifierRow RefIshodZabRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Исход заболевания");
  r.DataSet = gDtMdRef->IBqryIshodZab;
  r.KeyField = QStringLiteral("ISHDZAB_ID");
  r.Columns = {{"ISHDZAB_ID", "Код"},          {"ISHDZAB_NAME", "Наименование"},
               {"USLGRP_ID", "Группа услуг|Код"}, {"USLGRP_NAME", "Группа услуг|Наименование"},
               {"ISHDZAB_DT_BEG", "Дата нач"},     {"ISHDZAB_DT_END", "Дата кон"}};
  r.ClientSize = QSize(820, 507);
  r.EndField = QStringLiteral("ISHDZAB_DT_END");
  r.Switch = &TPrivVar::ShowActualIshdZab;
  r.LookupFields = {QStringLiteral("USLGRP_ID")};
  // Captures nothing and works on the global modules; a null query from GetUslGrpLookupQry means
  // that no lookup opens.
  r.Lookup = [](TfrmRefClassifier*, const QString&) {
    Word keyIdx = 0;
    QString caption;
    if (TIBQuery* groups = gDtMdLookup->GetUslGrpLookupQry(keyIdx, caption))
      ShowLookupEhForField(gDtMdRef->IBqryIshodZab, QStringLiteral("USLGRP_ID"), groups, false, keyIdx, caption);
  };
  return r;
}
}  // namespace

TfrmRefIshodZab::TfrmRefIshodZab(QWidget* owner) : TfrmRefClassifier(owner, RefIshodZabRow()) {
  // The group name is display only: the group is chosen through USLGRP_ID, the one field listed in
  // LookupFields.
  GridEh->Column(QStringLiteral("USLGRP_NAME")).ReadOnly = true;
  GridEh->ApplyColumns();
}

bool TfrmRefIshodZab::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  // The checkbox is read at each refresh, so its current state decides the filter.
  return gDtMdRef->RefreshIshodZab(keyValue, paramValue, TDtMdRef::WorkDate(), chBxShowDataSetActual->isChecked(), orderBy);
}
