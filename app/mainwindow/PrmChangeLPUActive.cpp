// The active institution dialog.
#include "PrmChangeLPUActive.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DTools2Err.h"
#include "MnHelp.h"
#include "MnLookup.h"

#include <QComboBox>
#include "DTools2Win.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrmChangeLPUActive::TfrmPrmChangeLPUActive(QWidget* owner, TDtMdObj* obj) : QDialog(owner), FDtMdObj(obj) {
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

void TfrmPrmChangeLPUActive::FillList() {
  cmbBxLPUEnabled->clear();
  QList<QPair<int, QString>> list;
  try {
    list = FillLpuLst(FDtMdObj, gPrivVar->DtWork);
  } catch (const std::exception&) {
    return;  // the list stays empty
  }
  cmbBxLPUEnabled->addItem(QString(), -1);
  for (const auto& lpu : list) cmbBxLPUEnabled->addItem(lpu.second, lpu.first);
  const int index = cmbBxLPUEnabled->findData(gPrivVar->LPUId);
  cmbBxLPUEnabled->setCurrentIndex(index < 0 ? 0 : index);
}

void TfrmPrmChangeLPUActive::showEvent(QShowEvent* event) {
  FillList();
  QDialog::showEvent(event);
}

void TfrmPrmChangeLPUActive::btnOkClick() {
  if (cmbBxLPUEnabled->currentIndex() >= 0) gPrivVar->LPUId = cmbBxLPUEnabled->currentData().toInt();
  accept();
}
