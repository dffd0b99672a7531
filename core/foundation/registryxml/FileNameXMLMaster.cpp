/*
 * Runs a modal-style dialog that collects the parts of an exchange file name: organisation code,
 * recipient type and code, year, month and package number. Values live in member fields; showing
 * the dialog copies them into the controls, and OK copies the controls back before accepting. The
 * recipient type also drives the recipient code, both on showing and when the user picks another
 * entry.
 */
#include "FileNameXMLMaster.h"

#include "AppHandlers.h"
#include "AppScale.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmFileNameXMLMaster::TfrmFileNameXMLMaster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmFileNameXMLMaster"));
  setWindowTitle(QStringLiteral("Мастер имени файла"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  edLPUCd = edit("edLPUCd");
  cmbBxCustTp = new QComboBox(this);
  cmbBxCustTp->setObjectName(QStringLiteral("cmbBxCustTp"));
  // The order matters: CustTpChange tests these entries by index, 0 for the first and 1 for the
  // second.
  cmbBxCustTp->addItems({QStringLiteral("СМО"), QStringLiteral("ТФОМС")});
  edCustCd = edit("edCustCd");
  edYear = edit("edYear");
  edMonth = edit("edMonth");
  edPackNmb = edit("edPackNmb");
  form->addRow(QStringLiteral("Код МО:"), edLPUCd);
  form->addRow(QStringLiteral("Получатель:"), cmbBxCustTp);
  form->addRow(QStringLiteral("Код получателя:"), edCustCd);
  form->addRow(QStringLiteral("Год (последние две цифры):"), edYear);
  form->addRow(QStringLiteral("Месяц (две цифры):"), edMonth);
  form->addRow(QStringLiteral("№ пакета:"), edPackNmb);
  layout->addLayout(form);
  QDialogButtonBox* buttons = OkCancelHelpButtons(this, [this] { OkClick(); }, nullptr);
  btnOk = buttons->findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = buttons->findChild<QPushButton*>(QStringLiteral("btnCancel"));
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // activated fires only on a user's choice, so setting the index from code does not run the
  // handler.
  connect(cmbBxCustTp, &QComboBox::activated, this, [this] { CustTpChange(); });
  ScaleForm(this, MainForm() ? MainFormHeight() : 0);
}

void TfrmFileNameXMLMaster::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window;
  // refilling then would wipe out what the user has typed.
  if (event->spontaneous()) return;
  edLPUCd->setText(FLPUCd);
  cmbBxCustTp->setCurrentIndex(FCustTpIndex);
  edCustCd->setText(FCustCd);
  edYear->setText(FYear);
  edMonth->setText(FMonth);
  edPackNmb->setText(FPackNmb);
  // Called by hand after the code is filled in: with index 1 and a stored code of "85", the edit
  // ends up showing "72".
  CustTpChange();
}

void TfrmFileNameXMLMaster::CustTpChange() {
  if (cmbBxCustTp->currentIndex() == 1) {
    FCustCd = QStringLiteral("72");
    edCustCd->setText(FCustCd);
  } else if (cmbBxCustTp->currentIndex() == 0) {
    edCustCd->setText(FCustCd);
  }
}

void TfrmFileNameXMLMaster::OkClick() {
  try {
    FLPUCd = edLPUCd->text();
    FCustTpIndex = cmbBxCustTp->findText(cmbBxCustTp->currentText());
    FCustCd = edCustCd->text();
    FYear = edYear->text();
    FMonth = edMonth->text();
    FPackNmb = edPackNmb->text();
    // Reached only after the fields are stored, so a caller seeing the accepted result finds the
    // new values.
    accept();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось принять параметры имени файла"), e);
  }
}
