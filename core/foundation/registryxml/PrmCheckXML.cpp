/*
 * Shows a modal-style form that asks for the kind of check and the duplicate check, and keeps the
 * answers in two fields. The caller sets the fields before showing; showEvent copies them into the
 * controls, and OkClick copies the controls back. Closing by Cancel leaves the fields as they were
 * set.
 */
#include "PrmCheckXML.h"

#include "AppScale.h"
#include "DTools2Win.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The registry kind of each item of the kind group.
const int ModeKinds[4] = {0, 8, 4, 5};

}  // namespace

TfrmPrmCheckXML::TfrmPrmCheckXML(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrmCheckXML"));
  setWindowTitle(QStringLiteral("Параметры проверки XML"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Выполнить проверку исходных данных со следующими параметрами?"), this));
  rdGrpModeCheck = new QGroupBox(QStringLiteral("Вид проверки"), this);
  rdGrpModeCheck->setObjectName(QStringLiteral("rdGrpModeCheck"));
  auto* group = new QVBoxLayout(rdGrpModeCheck);
  const char* const items[4] = {"A.1 Основной", "A.2 Высокие технологии", "A.3 Диспансеризация", "A.4 ЗНО"};
  auto* buttons = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    rdMode[i] = new QRadioButton(QString::fromUtf8(items[i]), rdGrpModeCheck);
    buttons->addButton(rdMode[i], i);
    group->addWidget(rdMode[i]);
  }
  layout->addWidget(rdGrpModeCheck);
  chBxPrsIdDouble = new QCheckBox(QStringLiteral("Проверка на дубликат кода пациента"), this);
  chBxPrsIdDouble->setObjectName(QStringLiteral("chBxPrsIdDouble"));
  layout->addWidget(chBxPrsIdDouble);
  QDialogButtonBox* okCancel = OkCancelHelpButtons(this, [this] { OkClick(); }, nullptr);
  // The buttons are found by object name, so these names must match those given by
  // OkCancelHelpButtons; findChild returns null otherwise.
  btnOk = okCancel->findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = okCancel->findChild<QPushButton*>(QStringLiteral("btnCancel"));
  layout->addWidget(okCancel);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ScaleForm(this, MainForm() ? MainFormHeight() : 0);
}

int TfrmPrmCheckXML::ModeIndex() const {
  for (int i = 0; i < 4; ++i)
    if (rdMode[i]->isChecked()) return i;
  return -1;
}

void TfrmPrmCheckXML::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, for example on restoring a minimised window;
  // reloading then would discard the user's unsaved choice.
  if (event->spontaneous()) return;
  // A kind outside the list, such as the initial -1, selects the first item.
  int index = 0;
  for (int i = 0; i < 4; ++i)
    if (ModeKinds[i] == FReestrKind) index = i;
  rdMode[index]->setChecked(true);
  chBxPrsIdDouble->setChecked(FChkPrsIdDouble);
}

void TfrmPrmCheckXML::OkClick() {
  const int index = ModeIndex();
  if (index >= 0) FReestrKind = ModeKinds[index];
  // Stored before accept, so the values are ready when the dialog closes.
  FChkPrsIdDouble = chBxPrsIdDouble->isChecked();
  accept();
}
