#include "PrsSlOncCntrEdt.h"

#include "AppProcObj.h"
#include "DMPrsSlOncEdt.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "StrList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>

TfrmPrsSlOncCntrEdt::TfrmPrsSlOncCntrEdt(QWidget* owner)
    : TfrmPrsSlOncPartEdt(owner, "frmPrsSlOncCntrEdt", QStringLiteral("Противопоказание / отказ")) {
  cmbBxOncCntr = AddList("cmbBxOncCntr", QStringLiteral("Противопоказание / отказ (N001):"));
  dtTmPckPrsSlOncCntrDt = NewDateEdit(this, "dtTmPckPrsSlOncCntrDt");
  AddRow(QStringLiteral("Дата:"), dtTmPckPrsSlOncCntrDt, new QWidget(this));
  FinishLayout(true);
  resize(520, 140);
}

void TfrmPrsSlOncCntrEdt::FormShow() {
  dtTmPckPrsSlOncCntrDt->setDate(Dm->PrsSlOncCntr.Dt);
  TStringList list;
  TAppProcObj(DtMdObj).FillOncCntrLst(true, dtTmPckPrsSlOncCntrDt->date(), list);
  FillList(cmbBxOncCntr, list);
  ListSelect(cmbBxOncCntr, Dm->PrsSlOncCntr.OncCntrId);
}

void TfrmPrsSlOncCntrEdt::btnOkClick() {
  Dm->PrsSlOncCntr.Dt = dtTmPckPrsSlOncCntrDt->date();
  if (cmbBxOncCntr->currentIndex() >= 0) Dm->PrsSlOncCntr.OncCntrId = qint16(ListId(cmbBxOncCntr));
  if (Dm->PrsSlOncCntr.OncCntrId == -1)
    throw Exception(QStringLiteral("Значение \"Противопоказание / отказ\" не выбрано!"));
  SetModalResult(QDialog::Accepted);
}
