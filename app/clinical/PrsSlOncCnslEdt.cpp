#include "PrsSlOncCnslEdt.h"

#include "AppDef.h"
#include "AppProcObj.h"
#include "DMPrsSlOncEdt.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>

TfrmPrsSlOncCnslEdt::TfrmPrsSlOncCnslEdt(QWidget* owner)
    : TfrmPrsSlOncPartEdt(owner, "frmPrsSlOncCnslEdt", QStringLiteral("Консилиум")) {
  cmbBxOncCnsl = AddList("cmbBxOncCnsl", QStringLiteral("Цель консилиума (N019):"), nullptr,
                         QStringLiteral("Справочник N019"));
  chBxDataEnabled = new QCheckBox(QStringLiteral("Дата:"), this);
  chBxDataEnabled->setObjectName(QStringLiteral("chBxDataEnabled"));
  dtTmPckPrsSlOncCnslDt = NewDateEdit(this, "dtTmPckPrsSlOncCnslDt");
  dtTmPckPrsSlOncCnslDt->setMinimumDate(QDate(1900, 1, 1));
  Grid->addWidget(chBxDataEnabled, 1, 0);
  Grid->addWidget(dtTmPckPrsSlOncCnslDt, 1, 1, Qt::AlignLeft);
  FinishLayout(false);
  connect(chBxDataEnabled, &QCheckBox::clicked, this, [this] { RunClick([this] { chBxDataEnabledClick(); }); });
  resize(520, 140);
}

void TfrmPrsSlOncCnslEdt::FormShow() {
  const TPrsSlOncCnsl& b = Dm->PrsSlOncCnsl;
  const bool dated = !VarIsClear(b.Dt);
  chBxDataEnabled->setChecked(dated);
  SetDateShown(dtTmPckPrsSlOncCnslDt, dated, dated ? b.Dt.toDate() : QDate());
  TStringList list;
  TAppProcObj(DtMdObj).FillOncCnslLst(true, Dm->RefDate(), list);
  FillList(cmbBxOncCnsl, list);
  ListSelect(cmbBxOncCnsl, b.OncCnslId);
}

void TfrmPrsSlOncCnslEdt::chBxDataEnabledClick() {
  const bool on = chBxDataEnabled->isChecked();
  const QVariant& dt = Dm->PrsSlOncCnsl.Dt;
  // A consilium without a date gets the user's working date once ticked.
  const QDate d = !VarIsClear(dt) ? dt.toDate() : (gPrivVar ? gPrivVar->DtWork : Today());
  const QDate shown = dtTmPckPrsSlOncCnslDt->date();
  SetDateShown(dtTmPckPrsSlOncCnslDt, on,
               VarIsClear(dt) || shown == dtTmPckPrsSlOncCnslDt->minimumDate() ? d : shown);
}

void TfrmPrsSlOncCnslEdt::btnOkClick() {
  TPrsSlOncCnsl& b = Dm->PrsSlOncCnsl;
  // The empty item keeps the earlier purpose.
  if (cmbBxOncCnsl->currentIndex() > 0) b.OncCnslId = qint16(ListId(cmbBxOncCnsl));
  b.Dt = chBxDataEnabled->isChecked() ? QVariant(dtTmPckPrsSlOncCnslDt->date()) : VarNull();
  if (b.OncCnslId == -1) throw Exception(QStringLiteral("Значение 'Цель консилиума' не указано!"));
  if (b.OncCnslId == 0 && !VarIsClear(b.Dt))
    throw Exception(QStringLiteral("Дата не указывается, если значение 'Цель консилиума' равно 0!"));
  SetModalResult(QDialog::Accepted);
}
