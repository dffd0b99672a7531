/*
 * Shows and changes one disability in the row of the patient module's edit query, without posting
 * it. The two dates are bound to their fields; the group is a list that ShowRecord fills and
 * StoreChoices writes back. The patient module must be set first, as both the query and the list
 * come from it.
 */
#include "PersInvEdt.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMPers.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TfrmPersInvEdt::TfrmPersInvEdt(QWidget* owner) : TfrmPersRecEdt(owner) {
  Setup("frmPersInvEdt", QStringLiteral("Инвалидность пациента"), "PrsEdt.htm#PrsInvEdt>main");
  cmbBxInv = new QComboBox(this);
  cmbBxInv->setObjectName(QStringLiteral("cmbBxInv"));
  SetReqColors(cmbBxInv);
  dbEdDtBeg = new QLineEdit(this);
  dbEdDtBeg->setObjectName(QStringLiteral("dbEdDtBeg"));
  dbEdDtEnd = new QLineEdit(this);
  dbEdDtEnd->setObjectName(QStringLiteral("dbEdDtEnd"));
  Grid->addWidget(new QLabel(QStringLiteral("Инвалидность:"), this), 0, 0);
  Grid->addWidget(cmbBxInv, 0, 1, 1, 3);
  Grid->addWidget(new QLabel(QStringLiteral("Дата нач:"), this), 1, 0);
  Grid->addWidget(dbEdDtBeg, 1, 1);
  Grid->addWidget(new QLabel(QStringLiteral("Дата кон:"), this), 1, 2);
  Grid->addWidget(dbEdDtEnd, 1, 3);
  AddClosePrior("PRSINV");
}

// Runs while the box still exists, as Qt deletes the child widgets afterwards.
TfrmPersInvEdt::~TfrmPersInvEdt() { CmbBxFreeObjects(cmbBxInv); }

TDataSet* TfrmPersInvEdt::Query() const { return FDtMdPers->IBqryPersInvEdt; }

void TfrmPersInvEdt::ShowRecord() {
  TDataSet* q = Query();
  TStringList items;
  FDtMdPers->AppProcs->FillInvLst(false, items);
  // Releases the value objects of an earlier filling before the new items are added.
  CmbBxFreeObjects(cmbBxInv);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxInv, items.Strings(i), items.Objects(i));
  SelectCmbBxItem(cmbBxInv, q->FieldValue(QStringLiteral("INV_ID")));
  BindBox(dbEdDtBeg, q, "PRSINV_DT_BEG");
  BindBox(dbEdDtEnd, q, "PRSINV_DT_END");
}

// Leaves the row alone when nothing is selected or the group is unchanged, so that merely viewing
// a record does not put it into edit. With INV_ID 2 and item 2 selected it returns early; with
// INV_ID null or 3 the row goes into edit and takes 2. Null is tested first so that an empty field
// is never compared as a number.
void TfrmPersInvEdt::StoreChoices() {
  if (cmbBxInv->currentIndex() < 0) return;
  TDataSet* q = Query();
  const int id = GetCmbBxItemId(cmbBxInv);
  if (!q->FieldByName(QStringLiteral("INV_ID"))->IsNull() && q->FieldByName(QStringLiteral("INV_ID"))->AsInteger() == id)
    return;
  DataSetEnsureEdit(q);
  q->FieldByName(QStringLiteral("INV_ID"))->SetValue(id);
}
