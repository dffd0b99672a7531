/*
 * Builds a dialog for a date period, a report mode and two flags, and hands the choices back
 * through public fields. The caller sets the fields before the dialog is shown; showEvent copies
 * them into the controls, and btnOkClick copies the controls back before accepting. Closing the
 * dialog without Ok therefore leaves the fields as they were set. Showing the dialog and clicking
 * a mode both pass through rdGrpRepModeClick, which ties the changed-states box to the mode.
 */
#include "Param3.h"

#include "RepPrmWnd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The position in this array is the button id and so the value of RepModeId: "По льготам" is 3 and
// "По виду оплаты" is 7. Reordering or inserting captions changes what callers receive and which
// modes rdGrpRepModeClick enables.
const char* const cModes[] = {"По полу",           "По возрастной категории", "По социальному положению",
                              "По льготам",        "По исходу лечения",       "По цели госпитализации",
                              "По виду населения", "По виду оплаты"};
}  // namespace

// DtEnd can be initialised from DtBeg only because DtBeg is declared before it in the class.
TfrmParam3::TfrmParam3(QWidget* owner) : TFormBase(owner), DtBeg(QDate::currentDate()), DtEnd(DtBeg) {
  setObjectName(QStringLiteral("frmParam3"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  auto* groupLay = new QVBoxLayout(group);
  auto* dates = new QFormLayout;
  dtTmPckDtBeg = NewDatePicker(group, "dtTmPckDtBeg");
  dtTmPckDtEnd = NewDatePicker(group, "dtTmPckDtEnd");
  dates->addRow(QStringLiteral("Дата нач:"), dtTmPckDtBeg);
  dates->addRow(QStringLiteral("Дата кон:"), dtTmPckDtEnd);
  groupLay->addLayout(dates);
  auto* modes = new QGroupBox(QStringLiteral("Вид"), group);
  modes->setObjectName(QStringLiteral("rdGrpRepMode"));
  auto* modesLay = new QVBoxLayout(modes);
  rdGrpRepMode = new QButtonGroup(this);
  for (int i = 0; i < int(std::size(cModes)); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(cModes[i]), modes);
    rdGrpRepMode->addButton(b, i);
    modesLay->addWidget(b);
  }
  groupLay->addWidget(modes);
  chBxViewChangeStat = new QCheckBox(QStringLiteral("Показать измененные состояния"), group);
  chBxViewChangeStat->setObjectName(QStringLiteral("chBxViewChangeStat"));
  groupLay->addWidget(chBxViewChangeStat);
  lay->addWidget(group, 1);
  const TWndButtons b = MakeWndButtons(this, QStringLiteral("Ok"), QStringLiteral("Отмена"), true, [this] { btnOkClick(); });
  b.btnHelp->hide();
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnOk = b.btnOk;
  btnCancel = b.btnCancel;
  connect(rdGrpRepMode, &QButtonGroup::idClicked, this, [this] { rdGrpRepModeClick(); });
  resize(391, 307 + 40);
}

void TfrmParam3::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window; reloading then would wipe what the user has entered.
  if (event->spontaneous()) return;
  dtTmPckDtBeg->setDate(DtBeg);
  dtTmPckDtEnd->setDate(DtEnd);
  if (QAbstractButton* b = rdGrpRepMode->button(RepModeId)) b->setChecked(true);
  // Called by hand because idClicked is emitted for clicks, not for setChecked. It clears the
  // changed-states box, so the stored flag has to be put back after it, not before.
  rdGrpRepModeClick();
  chBxViewChangeStat->setChecked(IsViewChangeStat);
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmParam3::rdGrpRepModeClick() {
  const int mode = rdGrpRepMode->checkedId();
  chBxViewChangeStat->setChecked(false);
  // Without a checked button the id is -1, which disables the box, as do modes 0, 5 and 6.
  chBxViewChangeStat->setEnabled((mode >= 1 && mode <= 4) || mode == 7);
}

void TfrmParam3::btnOkClick() {
  DtBeg = dtTmPckDtBeg->date();
  DtEnd = dtTmPckDtEnd->date();
  RepModeId = rdGrpRepMode->checkedId();
  IsViewChangeStat = chBxViewChangeStat->isChecked();
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}
