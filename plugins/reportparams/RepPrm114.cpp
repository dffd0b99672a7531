/*
 * Selects patients by age or by year of birth, with a mandatory service group and optional doctors
 * and diagnosis range. FormShow copies the fields into the parameter lines and then applies the
 * mode; cmbBxSelTpClick switches lines on and off as the mode changes; btnOkClick copies
 * everything back and raises on the first missing choice. The lines for groups and doctors share
 * one query object owned by the dialog.
 */
#include "RepPrm114.h"

#include "DMQry.h"
#include "Exceptions.h"
#include "UframeDtBegDtEnd.h"
#include "UframePrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

// DtCalcAge is declared before DtBeg and DtEnd, so all three start as the same day. The query gets
// no owner, which leaves the unique_ptr alone to delete it. The frames are child widgets and are
// destroyed after it, so their destructors must not use it.
TfrmRepPrm114::TfrmRepPrm114(QWidget* owner, TDtMdObj* dtMdObj)
    : TfrmRepPrmBase(owner),
      DtCalcAge(QDate::currentDate()),
      DtBeg(DtCalcAge),
      DtEnd(DtCalcAge),
      FDtMdQry(std::make_unique<TDtMdQry>(nullptr, dtMdObj)) {
  setObjectName(QStringLiteral("frmRepPrm114"));
  DtMdObj = dtMdObj;
  auto* pnlTop = new QWidget(pnlData);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  pnlTop->setFixedHeight(30);
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(4, 2, 4, 2);
  cmbBxSelTp = new QComboBox(pnlTop);
  cmbBxSelTp->setObjectName(QStringLiteral("cmbBxSelTp"));
  cmbBxSelTp->addItems({QStringLiteral("По возрасту"), QStringLiteral("По году рождения")});
  top->addWidget(new QLabel(QStringLiteral("Вариант выбора:"), pnlTop));
  top->addWidget(cmbBxSelTp, 1);
  pnlData->layout()->addWidget(pnlTop);
  framePrmPrsAge = AddLine(QStringLiteral("*Возраст (лет):"), "framePrmPrsAge");
  framePrmYearBith = AddLine(QStringLiteral("*Год рождения:"), "framePrmYearBith");
  frameDtBegDtEnd = new TframeDtBegDtEnd(pnlData);
  frameDtBegDtEnd->setObjectName(QStringLiteral("frameDtBegDtEnd"));
  frameDtBegDtEnd->lblDtBeg->setText(QStringLiteral("*Дата нач:"));
  frameDtBegDtEnd->setFixedHeight(frameDtBegDtEnd->sizeHint().height());
  pnlData->layout()->addWidget(frameDtBegDtEnd);
  framePrmUslGrp = AddLine(QStringLiteral("*Группа услуг:"), "framePrmUslGrp");
  framePrmDoct = AddLine(QStringLiteral("Врач:"), "framePrmDoct");
  framePrmDSBegDSEnd = AddLine(QStringLiteral("Диагноз:"), "framePrmDSBegDSEnd");
  // The service date is no choice of this dialog: it is never returned.
  framePrmPrsAge->SetShowAgeByUslDate(false);
  // activated fires for the user's choice only, not for setCurrentIndex.
  connect(cmbBxSelTp, &QComboBox::activated, this, [this] { cmbBxSelTpClick(); });
  resize(504, 300);
}

// Defined here because the header only forward-declares TDtMdQry, and unique_ptr needs the full
// type to delete it.
TfrmRepPrm114::~TfrmRepPrm114() = default;

TframePrm* TfrmRepPrm114::AddLine(const QString& caption, const char* name) {
  auto* line = new TframePrm(pnlData);
  line->setObjectName(QLatin1String(name));
  line->chBxPrmName->setText(caption);
  line->setFocusPolicy(Qt::NoFocus);
  pnlData->layout()->addWidget(line);
  return line;
}

// Reaches nested children too, but leaves the enabled state of the frame itself alone.
void TfrmRepPrm114::SetFrameEnabled(QWidget* frame, bool enabled) {
  for (QWidget* w : frame->findChildren<QWidget*>()) w->setEnabled(enabled);
}

void TfrmRepPrm114::FormShow() {
  TfrmRepPrmBase::FormShow();
  framePrmUslGrp->SetPrmKind(7);
  framePrmUslGrp->SetDtMdObj(DtMdObj);
  framePrmUslGrp->SetDtMdQry(FDtMdQry.get());
  framePrmUslGrp->chBxPrmName->setChecked(IsUslGrpChecked);
  framePrmUslGrp->SetIdSet(UslGrpIdSet);
  // setChecked does not emit clicked, so each line's handler is called by hand, after its box and
  // values are set.
  framePrmUslGrp->chBxPrmNameClick();
  framePrmPrsAge->SetPrmKind(0);
  framePrmPrsAge->chBxPrmName->setChecked(IsPrsAgeChecked);
  framePrmPrsAge->SetDtCalcAge(DtCalcAge);
  framePrmPrsAge->SetIsAgeByUslDate(IsAgeByUslDate);
  framePrmPrsAge->SetAgeBeg(PrsAgeBeg);
  framePrmPrsAge->SetAgeEnd(PrsAgeEnd);
  framePrmPrsAge->chBxPrmNameClick();
  framePrmDoct->SetPrmKind(2);
  framePrmDoct->SetDtMdObj(DtMdObj);
  framePrmDoct->SetDtMdQry(FDtMdQry.get());
  framePrmDoct->chBxPrmName->setChecked(IsDoctChecked);
  framePrmDoct->SetIdSet(DoctIdSet);
  framePrmDoct->chBxPrmNameClick();
  framePrmDSBegDSEnd->SetPrmKind(1);
  framePrmDSBegDSEnd->chBxPrmName->setChecked(IsDSChecked);
  framePrmDSBegDSEnd->SetDSBeg(DSBeg);
  framePrmDSBegDSEnd->SetDSEnd(DSEnd);
  framePrmDSBegDSEnd->chBxPrmNameClick();
  framePrmYearBith->SetPrmKind(8);
  framePrmYearBith->chBxPrmName->setChecked(IsYearBithChecked);
  framePrmYearBith->SetYearBeg(YearBithBeg);
  framePrmYearBith->SetYearEnd(YearBithEnd);
  framePrmYearBith->chBxPrmNameClick();
  frameDtBegDtEnd->SetDtBeg(DtBeg);
  frameDtBegDtEnd->SetDtEnd(DtEnd);
  frameDtBegDtEnd->FrameEnter();
  // A value other than 1 counts as mode 0: a SelTp of 5 shows the first item, and OK then stores
  // 0.
  cmbBxSelTp->setCurrentIndex(SelTp == 1 ? 1 : 0);
  // Runs last because the mode overrides the two boxes set above: with SelTp 0 the age box ends up
  // ticked and the birth-year box cleared, whatever IsPrsAgeChecked and IsYearBithChecked said.
  cmbBxSelTpClick();
}

void TfrmRepPrm114::cmbBxSelTpClick() {
  const bool byYear = cmbBxSelTp->currentIndex() == 1;
  SetFrameEnabled(frameDtBegDtEnd, byYear);
  SetFrameEnabled(framePrmYearBith, byYear);
  framePrmYearBith->chBxPrmName->setChecked(byYear);
  framePrmYearBith->chBxPrmNameClick();
  framePrmPrsAge->chBxPrmName->setChecked(!byYear);
  framePrmPrsAge->chBxPrmNameClick();
  SetFrameEnabled(framePrmPrsAge, !byYear);
}

// Fields are written as the checks proceed, so an exception leaves the earlier ones updated: after
// a missing doctor the ages and dates are new, while the diagnosis fields are still the old ones.
void TfrmRepPrm114::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  SelTp = cmbBxSelTp->currentIndex();
  IsUslGrpChecked = framePrmUslGrp->chBxPrmName->isChecked();
  UslGrpIdSet = framePrmUslGrp->IdSet;
  if (!IsUslGrpChecked) throw Exception(QStringLiteral("Не выбрана группа услуг!"));
  // A set of blanks counts as empty.
  if (UslGrpIdSet.trimmed().isEmpty()) throw Exception(QStringLiteral("Не указана группа услуг!"));
  IsPrsAgeChecked = framePrmPrsAge->chBxPrmName->isChecked();
  IsAgeByUslDate = framePrmPrsAge->IsAgeByUslDate;
  DtCalcAge = framePrmPrsAge->DtCalcAge;
  PrsAgeBeg = framePrmPrsAge->AgeBeg;
  PrsAgeEnd = framePrmPrsAge->AgeEnd;
  IsYearBithChecked = framePrmYearBith->chBxPrmName->isChecked();
  YearBithBeg = framePrmYearBith->YearBeg;
  YearBithEnd = framePrmYearBith->YearEnd;
  // The frame's exit step has to run before its dates are taken.
  frameDtBegDtEnd->FrameExit();
  DtBeg = frameDtBegDtEnd->DtBeg;
  DtEnd = frameDtBegDtEnd->DtEnd;
  IsDoctChecked = framePrmDoct->chBxPrmName->isChecked();
  DoctIdSet = framePrmDoct->IdSet;
  // With the box off the set is not checked but is still returned, so the opener must look at
  // IsDoctChecked first.
  if (IsDoctChecked && DoctIdSet.trimmed().isEmpty()) throw Exception(QStringLiteral("Не указан врач!"));
  IsDSChecked = framePrmDSBegDSEnd->chBxPrmName->isChecked();
  DSBeg = framePrmDSBegDSEnd->DSBeg;
  DSEnd = framePrmDSBegDSEnd->DSEnd;
  // Both ends are required: "A00" with an empty end raises.
  if (IsDSChecked && (DSBeg.trimmed().isEmpty() || DSEnd.trimmed().isEmpty()))
    throw Exception(QStringLiteral("Не указан диагноз!"));
  // The mode ticks its box, but the user can clear it afterwards, so the box is tested again here.
  if (SelTp == 0 && !IsPrsAgeChecked) throw Exception(QStringLiteral("Не выбран возраст!"));
  if (SelTp == 1 && !IsYearBithChecked) throw Exception(QStringLiteral("Не выбран год рождения!"));
}
