// The active institution dialog.
#include "PrmChangeLPUActive.h"

#include "AppDef.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "MnHelp.h"
#include "StrList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The list is not read here but on each show, so it follows the working date at that moment.
TfrmPrmChangeLPUActive::TfrmPrmChangeLPUActive(QWidget* owner, TDtMdObj* obj)
    : QDialog(owner), FAppProcObj(std::make_unique<TAppProcObj>(obj)) {
  setWindowTitle(QStringLiteral("Выбор активного ЛПУ"));
  cmbBxLPUEnabled = new QComboBox(this);
  cmbBxLPUEnabled->setMinimumWidth(320);
  // Drawn as a required entry.
  cmbBxLPUEnabled->setStyleSheet(QStringLiteral("QComboBox { background: #ffffe1; color: green; }"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Активное ЛПУ:"), cmbBxLPUEnabled);
  auto* buttons = OkCancelHelpButtons(
      this, [this] { btnOkClick(); },
      [] { ShowHelpTopic(0, HelpTopic("%s::/Service.htm#ChangeLPUActive>main")); });
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(buttons);
}

// This covers a dialog destroyed without a hide event; the combo box still exists at this point.
TfrmPrmChangeLPUActive::~TfrmPrmChangeLPUActive() { CmbBxFreeObjects(cmbBxLPUEnabled); }

// A blank entry (-1), then the enabled institutions valid on the working
// date; after a failed read the list stays empty.
void TfrmPrmChangeLPUActive::FillList() {
  CmbBxFreeObjects(cmbBxLPUEnabled);
  TStringList items;
  if (!FAppProcObj->FillLpuLst(true, true, gPrivVar->DtWork, items)) {
    // The entries never reached the combo box, so their objects are released here.
    StringsFreeObjects(items);
    return;
  }
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxLPUEnabled, items.Strings(i), items.Objects(i));
  // The present institution is preselected, so OK without a change keeps it.
  SelectCmbBxItem(cmbBxLPUEnabled, gPrivVar->LPUId);
}

void TfrmPrmChangeLPUActive::showEvent(QShowEvent* event) {
  FillList();
  QDialog::showEvent(event);
}

// The item objects live only while the dialog is shown; FillList creates new ones next time.
void TfrmPrmChangeLPUActive::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  CmbBxFreeObjects(cmbBxLPUEnabled);
}

void TfrmPrmChangeLPUActive::btnOkClick() {
  const int index = cmbBxLPUEnabled->currentIndex();
  // The choice must be read before accept, because accept hides the dialog and hideEvent releases
  // the item objects. With nothing selected, as after a failed read, LPUId stays unchanged.
  if (index >= 0) gPrivVar->LPUId = ObjectValue(CmbBxItemObject(cmbBxLPUEnabled, index)).toInt();
  accept();
}
