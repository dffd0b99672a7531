/*
 * Edits the sex and age condition of one examination row straight over the data module's edit
 * query. At show the fields are copied into the widgets, and the list of ages is built from begin,
 * end and step with the stored ages checked. A later change of any of these three rebuilds the
 * list with nothing checked. "Ok" puts the widgets back into the fields and passes the checked
 * ages to the module for saving, while every rejection cancels the pending edit of the query.
 * FRebuildOff keeps the change handlers quiet while values are set in bulk.
 */
#include "TmplMedExmAgeEdt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "DMRefTmplMedExm.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "VarUtils.h"

TfrmTmplMedExmAgeEdt::TfrmTmplMedExmAgeEdt(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmTmplMedExmAgeEdt"));
  setWindowTitle(QStringLiteral("Пол и возраст для исследования"));
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  cmbSex = new QComboBox(this);
  // Being editable, the box can show a stored text that is not one of the two items, and OkClick
  // saves the text as typed.
  cmbSex->setEditable(true);
  cmbSex->addItems({QStringLiteral("Ж"), QStringLiteral("М")});
  form->addRow(QStringLiteral("Пол:"), cmbSex);
  edAgeBeg = new QSpinBox(this);
  edAgeEnd = new QSpinBox(this);
  // The upper limit 255 is repeated in the loop of RebuildAges.
  for (QSpinBox* s : {edAgeBeg, edAgeEnd}) s->setRange(0, 255);
  form->addRow(QStringLiteral("Возраст нач:"), edAgeBeg);
  form->addRow(QStringLiteral("Возраст кон:"), edAgeEnd);
  cmbStep = new QComboBox(this);
  // The items run from 0 in steps of one, so an item's index is the step itself. showEvent and
  // OkClick rely on this, and another item order would change the stored step.
  for (int i = 0; i <= 6; ++i) cmbStep->addItem(QString::number(i));
  form->addRow(QStringLiteral("Шаг:"), cmbStep);
  chLstAge = new QListWidget(this);
  chLstAge->setFlow(QListView::TopToBottom);
  chLstAge->setWrapping(true);
  chLstAge->setResizeMode(QListView::Adjust);
  form->addRow(QStringLiteral("Возраст:"), chLstAge);
  main->addLayout(form);
  auto* marks = new QHBoxLayout();
  btnSelectAll = new QPushButton(QStringLiteral("Выделить все элементы"), this);
  btnClearAll = new QPushButton(QStringLiteral("Отменить выбор для всех элементов"), this);
  marks->addWidget(btnSelectAll);
  marks->addWidget(btnClearAll);
  main->addLayout(marks);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  main->addLayout(buttons);
  const auto markAll = [this](bool on) {
    for (int i = 0; i < chLstAge->count(); ++i) chLstAge->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    chLstAge->setFocus();
  };
  connect(btnSelectAll, &QPushButton::clicked, this, [markAll] { markAll(true); });
  connect(btnClearAll, &QPushButton::clicked, this, [markAll] { markAll(false); });
  // A change by the user passes false, so earlier ticks are lost: the ages of the new grid need
  // not match the old ones.
  const auto rebuild = [this] {
    if (!FRebuildOff) RebuildAges(cmbStep->currentIndex(), false);
  };
  connect(edAgeBeg, &QSpinBox::valueChanged, this, rebuild);
  connect(edAgeEnd, &QSpinBox::valueChanged, this, rebuild);
  connect(cmbStep, &QComboBox::currentIndexChanged, this, rebuild);
  connect(btnOk, &QPushButton::clicked, this, &TfrmTmplMedExmAgeEdt::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmTmplMedExmAgeEdt::CancelClick);
  ScaleForm(this, 0, {TFormPosition::poScreenCenter, true});
}

void TfrmTmplMedExmAgeEdt::SetDtMdRefTmplMedExm(TDtMdRefTmplMedExm* dm) { FDm = dm; }

void TfrmTmplMedExmAgeEdt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FDm) return;
  TDataSet* e = FDm->IBqryTmplMedExmAgeEdt;
  // Each of the three settings below can fire a change signal and rebuild the list from
  // half-loaded values. They are held off, and one rebuild follows with the stored ages checked.
  FRebuildOff = true;
  cmbSex->setEditText(e->FieldByName(QStringLiteral("TMPLMDEXMAGE_SEX"))->AsString().trimmed());
  edAgeBeg->setValue(e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_BEG"))->AsInteger());
  edAgeEnd->setValue(e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_END"))->AsInteger());
  // A stored step outside the list is brought to its nearest end: 9 selects 6, -1 selects 0.
  cmbStep->setCurrentIndex(qBound(0, e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_STEP"))->AsInteger(), 6));
  FRebuildOff = false;
  RebuildAges(cmbStep->currentIndex(), true);
}

void TfrmTmplMedExmAgeEdt::RebuildAges(int step, bool checked) {
  chLstAge->clear();
  // Step 0 means no separate ages, so the list stays empty. It also guards the loop below, which
  // would not advance with a step of 0.
  if (step <= 0) return;
  QList<int> stored;
  if (checked && FDm)
    for (const QString& a :
         FDm->IBqryTmplMedExmAgeEdt->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_SET"))->AsString().split(QLatin1Char(',')))
      if (!a.trimmed().isEmpty()) stored << a.trimmed().toInt();
  const int beg = edAgeBeg->value(), end = edAgeEnd->value();
  // Begin 18, end 30 and step 5 give 18, 23 and 28; the end age appears only when a step lands on
  // it. Begin above end gives an empty list. A stored age off this grid, such as 20, gets no item
  // and so is absent from the set at the next save.
  for (int age = beg; age <= end && age <= 255; age += step) {
    auto* item = new QListWidgetItem(QString::number(age), chLstAge);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(stored.contains(age) ? Qt::Checked : Qt::Unchecked);
  }
}

// The ages are sorted as numbers, so 9 comes before 18, and joined as "9, 18", a form RebuildAges
// can read back. Nothing checked gives an empty string.
QString TfrmTmplMedExmAgeEdt::CheckedAges() const {
  QList<int> ages;
  for (int i = 0; i < chLstAge->count(); ++i)
    if (chLstAge->item(i)->checkState() == Qt::Checked) ages << chLstAge->item(i)->text().toInt();
  std::sort(ages.begin(), ages.end());
  QStringList texts;
  for (int a : ages) texts << QString::number(a);
  return texts.join(QStringLiteral(", "));
}

void TfrmTmplMedExmAgeEdt::OkClick() {
  TDataSet* e = FDm->IBqryTmplMedExmAgeEdt;
  FRebuildOff = true;
  try {
    // A query already in edit or insert state is left in it; only a browsed row has to be opened
    // for editing before its fields are set.
    if (e->State() == dsBrowse) e->Edit();
    e->FieldByName(QStringLiteral("TMPLMDEXMAGE_SEX"))->SetValue(cmbSex->currentText().trimmed());
    e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_BEG"))->SetValue(edAgeBeg->value());
    e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_END"))->SetValue(edAgeEnd->value());
    e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_STEP"))->SetValue(cmbStep->currentIndex());
    const bool saved = FDm->SaveTmplMedExmAge(CheckedAges());
    FRebuildOff = false;
    // A refused save without an exception leaves the dialog open with its values.
    if (saved) accept();
  } catch (const std::exception& ex) {
    // The flag is cleared on this path too, or the list would stop following the ages and step
    // after a failed save.
    FRebuildOff = false;
    AppHandleException(this, ex);
  }
}

void TfrmTmplMedExmAgeEdt::CancelClick() { reject(); }

// Esc, the window's close button and "Отмена" all end here, so the query isn't left with a pending
// edit whichever way the dialog is dismissed. accept() doesn't pass through here.
void TfrmTmplMedExmAgeEdt::reject() {
  if (FDm) CancelEditOrUpdates(FDm->IBqryTmplMedExmAgeEdt);
  QDialog::reject();
}
