/*
 * Edits one guarantee letter in a modal dialog. The caller sets the letter before exec(); the show
 * event copies it into the controls, and leaving a text box or the start date writes that value
 * back at once. The end date reaches the letter on OK, when WriteControls copies the controls
 * again and Save() decides whether the dialog closes. The policy is not typed: the lookup stores
 * its id in the letter and the description is read back from there.
 */
#include "PersInsWarrEdt.h"

#include "AppDef.h"
#include "DMLookup.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrsPageCtl.h"
#include "UnPersInsWarr.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString cShortDate = QStringLiteral("dd.MM.yyyy");

// New pickers start on the program's work date, or on today's date while gPrivVar is not set.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }

QDateEdit* NewDatePicker(QWidget* owner, const char* name) {
  QDateEdit* d = NewDateEdit(owner, name);
  d->setDate(WorkDate());
  return d;
}

QLineEdit* NewEdit(QWidget* owner, const char* name, int maxLength) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setMaxLength(maxLength);
  return e;
}

}  // namespace

TfrmPersInsWarrEdt::TfrmPersInsWarrEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersInsWarrEdt"));
  setWindowTitle(QStringLiteral("Гарантийное письмо"));
  SetPosition(TFormPosition::poScreenCenter);
  BuildControls();
  resize(560, 220);
  setMinimumSize(560, 220);
}

void TfrmPersInsWarrEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  int row = 0;
  // Places the caption in column 0 and the control in column 1, then advances the row, so the
  // order of the calls is the order on screen.
  auto add = [&](QWidget* caption, QWidget* w, QWidget* extra = nullptr) {
    grid->addWidget(caption, row, 0);
    auto* line = new QHBoxLayout();
    line->addWidget(w, 1);
    if (extra) line->addWidget(extra);
    grid->addLayout(line, row++, 1);
  };
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  dtTmPckrDtBeg = NewDatePicker(this, "dtTmPckrDtBeg");
  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  add(label("Дата нач:"), dtTmPckrDtBeg, lblDSStatus);
  edPrsInsWNmb = NewEdit(this, "edPrsInsWNmb", 32);
  add(label("№ гарантийного письма:"), edPrsInsWNmb);
  // 32767 is the default limit of QLineEdit, so the description gets no tighter limit of its own.
  edPrsInsDescr = NewEdit(this, "edPrsInsDescr", 32767);
  // Read-only but still focusable, which matters because UpdateLookup enables the lookup while
  // this box has the focus.
  edPrsInsDescr->setReadOnly(true);
  edPrsInsDescr->setProperty("Tag", 1);
  // The button receives the address of this handler, so it is static and outlives BuildControls.
  // It is shared by all editors and therefore captures nothing; the right window is found from the
  // box.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersInsWarrEdt*>(box->window())) f->actLookup->trigger();
  };
  add(label("Полис:"), edPrsInsDescr, NewLookupButton(edPrsInsDescr, &onLookup));
  edPrsInsWNotes = NewEdit(this, "edPrsInsWNotes", TPrsInsW::cNotesLen);
  add(label("Примечание:"), edPrsInsWNotes);
  chBxDtEnd = new QCheckBox(QStringLiteral("Дата кон:"), this);
  chBxDtEnd->setObjectName(QStringLiteral("chBxDtEnd"));
  dtTmPckrDtEnd = NewDatePicker(this, "dtTmPckrDtEnd");
  add(chBxDtEnd, dtTmPckrDtEnd);
  lay->addLayout(grid);
  lay->addStretch(1);

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  // Closes without saving. Values already written by leaving a box stay in the caller's object,
  // but not in the database.
  connect(actCancel, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  // The signal covers the whole application, so the lookup state is also recomputed when the focus
  // moves in or out of other windows.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { UpdateLookup(); });
  connect(chBxDtEnd, &QCheckBox::clicked, this, [this] { chBxDtEndClick(); });
  // Leaving a box writes it into the letter.
  connect(edPrsInsWNmb, &QLineEdit::editingFinished, this, [this] {
    if (FPrsInsW) FPrsInsW->SetNmb(edPrsInsWNmb->text());
  });
  connect(edPrsInsWNotes, &QLineEdit::editingFinished, this, [this] {
    if (FPrsInsW) FPrsInsW->SetNotes(edPrsInsWNotes->text());
  });
  connect(dtTmPckrDtBeg, &QDateEdit::editingFinished, this, [this] {
    if (FPrsInsW) FPrsInsW->SetDtBeg(dtTmPckrDtBeg->date());
  });

  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  auto button = [this, bar](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    bar->addWidget(b);
    return b;
  };
  btnOk = button(actOk->text(), "btnOk");
  btnOk->setDefault(true);
  btnCancel = button(actCancel->text(), "btnCancel");
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  lay->addLayout(bar);
  // Must come after both actLookup and edPrsInsDescr are made, since it reads one and sets the
  // other.
  UpdateLookup();
}

void TfrmPersInsWarrEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  FormShow();
}

void TfrmPersInsWarrEdt::FormShow() {
  // Runs on each show event; without a letter the controls keep their initial values.
  if (!FPrsInsW) return;
  edPrsInsWNmb->setText(FPrsInsW->Nmb());
  dtTmPckrDtBeg->setDate(FPrsInsW->DtBeg());
  const bool hasEnd = !VarIsClear(FPrsInsW->DtEnd());
  // Without an end date the picker keeps the work date it was built with, hidden by ShowEndDate.
  if (hasEnd) dtTmPckrDtEnd->setDate(FPrsInsW->DtEnd().toDate());
  chBxDtEnd->setChecked(hasEnd);
  // setChecked() does not emit clicked(), so chBxDtEndClick won't run and the picker has to be
  // adjusted here.
  ShowEndDate(hasEnd);
  ShowPolicyDescr();
  edPrsInsWNotes->setText(FPrsInsW->Notes());
  // Any state other than dssEdit is shown as a new record: navy text instead of green.
  const bool edit = FPrsInsW->DataSetState() == dssEdit;
  lblDSStatus->setText(edit ? QStringLiteral("Изменение") : QStringLiteral("Новая запись"));
  QPalette pal = lblDSStatus->palette();
  pal.setColor(QPalette::WindowText, edit ? QColor(0, 128, 0) : QColor(0, 0, 128));
  lblDSStatus->setPalette(pal);
}

void TfrmPersInsWarrEdt::ShowPolicyDescr() {
  QString descr;
  if (!FPrsInsW->GetPolicyDescr(FPrsInsW->PrsInsId(), descr)) ShowErrorMsg(FPrsInsW->LastError());
  edPrsInsDescr->setText(descr);
  edPrsInsDescr->setToolTip(descr);
  // Setting the text leaves the cursor at its end; moving it to 0 shows the beginning of a long
  // description.
  edPrsInsDescr->setCursorPosition(0);
}

void TfrmPersInsWarrEdt::ShowEndDate(bool ticked) {
  dtTmPckrDtEnd->setEnabled(ticked);
  // An unticked picker shows no date.
  dtTmPckrDtEnd->setDisplayFormat(ticked ? cShortDate : QStringLiteral(" "));
}

void TfrmPersInsWarrEdt::chBxDtEndClick() {
  const bool ticked = chBxDtEnd->isChecked();
  // A letter without an end date starts again from the work date at each tick, even if another
  // date was picked before unticking, because DtEnd is not written until OK. A letter that has one
  // keeps the date in the picker.
  if (ticked && FPrsInsW && VarIsClear(FPrsInsW->DtEnd())) dtTmPckrDtEnd->setDate(WorkDate());
  ShowEndDate(ticked);
}

void TfrmPersInsWarrEdt::UpdateLookup() { actLookup->setEnabled(focusWidget() == edPrsInsDescr); }

void TfrmPersInsWarrEdt::actLookupExecute() {
  if (!FPrsInsW || !gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetPrsInsLookupQry(FPrsInsW->PrsId(), keyIdx, caption);
  if (!q) return;
  // The letter marks "no policy" with -1 while the lookup expects Null; the conversion back below
  // turns an empty choice into -1 again.
  QVariant value = FPrsInsW->PrsInsId() == -1 ? VarNull() : QVariant(FPrsInsW->PrsInsId());
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  FPrsInsW->SetPrsInsId(int(VarToIntDef(value, -1)));
  ShowPolicyDescr();
}

// Repeats the boxes' own handlers on purpose: F2 can trigger OK while a box still has the focus
// and its editingFinished has not fired. An unticked end date is stored as Null, whatever date the
// picker holds.
void TfrmPersInsWarrEdt::WriteControls() {
  FPrsInsW->SetNmb(edPrsInsWNmb->text());
  FPrsInsW->SetDtBeg(dtTmPckrDtBeg->date());
  FPrsInsW->SetDtEnd(chBxDtEnd->isChecked() ? QVariant(dtTmPckrDtEnd->date()) : VarNull());
  FPrsInsW->SetNotes(edPrsInsWNotes->text());
}

void TfrmPersInsWarrEdt::actOkExecute() {
  if (!FPrsInsW) return;
  WriteControls();
  if (FPrsInsW->Save()) {
    SetModalResult(QDialog::Accepted);
    return;
  }
  // A refused save resets the modal result so the dialog stays open with the user's input, and the
  // reason is shown after that.
  SetModalResult(0);
  ShowExceptionMsg(this, nullptr, FPrsInsW->LastError());
}
