/*
 * Edits one referral held in the module's TPrsSlDir object. The chosen kind selects a row of a
 * rule table, which decides what controls are enabled and whether a staff set is needed; values
 * that the kind does not use are cleared in both the control and the object. Specialty and staff
 * set are written to the object as soon as they are entered, the lists when OK is pressed. OK then
 * takes all values, checks them against the kind and lets the module post them, closing only if
 * that succeeds. Throughout the object, -1 stands for a value that is not set.
 */
#include "PrsSlDirEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DMLookup.h"
#include "DMPersSluchEdt.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "StrList.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <optional>

namespace {
// Which values a referral kind asks for: specialty, diagnostic method, care
// profile, bed profile, patient referral; and whether it needs a staff set.
struct TNznRule {
  // The rows below are filled by position, so a change in this order has to be made in all six of
  // them.
  bool Spc, Mth, PrfMd, PrfBd, Dir, StaffSet;
};
// Row n-1 belongs to kind n. Kind 2, for example, is the second row: specialty, patient referral
// and staff set are used, method and both profiles are not. Kinds 4 and 5 have equal rows.
// CheckValues names the kinds 3 to 6 by number and has to be kept in step with this table.
constexpr std::array<TNznRule, 6> cNznRules = {{
    {true, false, false, false, false, true},
    {true, false, false, false, true, true},
    {false, true, false, false, true, false},
    {false, false, true, false, false, false},
    {false, false, true, false, false, false},
    {false, false, false, true, false, false},
}};

// Ids outside 1 to 6, among them the -1 of the empty item, have no rule. Callers must handle the
// null pointer: ApplyKindRules then leaves the controls alone, CheckValues only forbids a staff
// set.
const TNznRule* RuleOf(int nznId) { return nznId >= 1 && nznId <= 6 ? &cNznRules[size_t(nznId - 1)] : nullptr; }

QComboBox* NewList(QWidget* owner, const char* name) {
  auto* b = new QComboBox(owner);
  b->setObjectName(QLatin1String(name));
  return b;
}

QToolButton* NewButton(QWidget* owner, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

// Hands the objects over to the box, whose old ones are freed first. The list is emptied so that
// the next fill can reuse it; it must not own its objects, because from here on CmbBxFreeObjects
// releases them.
void FillBox(QComboBox* box, TStringList& items, const QVariant& value) {
  CmbBxFreeObjects(box);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  items.Clear();
  SelectCmbBxItem(box, value);
}

// Turns the object's -1 into the Null that the list selection and the query parameter are given
// here.
QVariant IdValue(int id) { return id == -1 ? VarNull() : QVariant(id); }
}  // namespace

TfrmPrsSlDirEdt::TfrmPrsSlDirEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrsSlDirEdt"));
  setWindowTitle(QStringLiteral("Назначение при обследовании"));
  auto* grid = new QGridLayout;
  int row = 0;
  auto line = [&](QLabel* label, QWidget* w, std::initializer_list<QWidget*> extra = {}) {
    grid->addWidget(label, row, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(w, w == edMdSpcCd ? 0 : 1);
    for (QWidget* e : extra) h->addWidget(e, e == lblMdSpcDescr ? 1 : 0);
    grid->addLayout(h, row++, 1);
  };
  cmbBxNzn = NewList(this, "cmbBxNzn");
  line(new QLabel(QStringLiteral("Вид назначения:"), this), cmbBxNzn);
  lblMdSpc = new QLabel(QStringLiteral("Специальность (V021):"), this);
  edMdSpcCd = new QLineEdit(this);
  edMdSpcCd->setObjectName(QStringLiteral("edMdSpcCd"));
  edMdSpcCd->setMaximumWidth(80);
  edMdSpcCd->installEventFilter(this);
  btnMdSpcLookup = NewButton(this, "btnMdSpcLookup", QStringLiteral("..."), QStringLiteral("Специальность"));
  lblMdSpcDescr = new QLabel(this);
  lblMdSpcDescr->setObjectName(QStringLiteral("lblMdSpcDescr"));
  line(lblMdSpc, edMdSpcCd, {btnMdSpcLookup, lblMdSpcDescr});
  lblMthDgnStd = new QLabel(QStringLiteral("Метод исследования (V029):"), this);
  cmbBxMthDgnStd = NewList(this, "cmbBxMthDgnStd");
  line(lblMthDgnStd, cmbBxMthDgnStd);
  lblPrfMed = new QLabel(QStringLiteral("Профиль медпомощи (V002):"), this);
  cmbBxPrfMed = NewList(this, "cmbBxPrfMed");
  line(lblPrfMed, cmbBxPrfMed);
  lblPrfBed = new QLabel(QStringLiteral("Профиль койки (V020):"), this);
  cmbBxPrfBed = NewList(this, "cmbBxPrfBed");
  line(lblPrfBed, cmbBxPrfBed);
  lblPrsDir = new QLabel(QStringLiteral("Направление:"), this);
  cmbBxPrsDir = NewList(this, "cmbBxPrsDir");
  btnCreateOncDir = new QPushButton(QStringLiteral("Создать направление для случая ЗНО"), this);
  btnCreateOncDir->setEnabled(false);  // no action
  line(lblPrsDir, cmbBxPrsDir, {btnCreateOncDir});
  dbEdEhMdPrsSetDescr = new QLineEdit(this);
  dbEdEhMdPrsSetDescr->setObjectName(QStringLiteral("dbEdEhMdPrsSetDescr"));
  dbEdEhMdPrsSetDescr->setReadOnly(true);
  dbEdEhMdPrsSetDescr->setProperty("Tag", 1);
  dbEdEhMdPrsSetDescr->installEventFilter(this);
  btnMdPrsSetSel = NewButton(this, "btnMdPrsSetSel", QStringLiteral("..."),
                             QStringLiteral("Выбор набора специалистов (Ctrl+Enter)"));
  btnMdPrsSetClear = NewButton(this, "btnMdPrsSetClear", QStringLiteral("X"), QStringLiteral("Удалить все"));
  btnMdPrsSetClear->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  line(new QLabel(QStringLiteral("Медперсонал назначения:"), this), dbEdEhMdPrsSetDescr,
       {btnMdPrsSetSel, btnMdPrsSetClear});
  for (QComboBox* b : {cmbBxNzn, cmbBxMthDgnStd, cmbBxPrfMed, cmbBxPrfBed, cmbBxPrsDir}) ComboBoxWidenOnOpen(b);

  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addStretch(1);
  main->addLayout(buttons);
  resize(694, 280);

  // The activated signal comes only from a choice by the user. Selecting an item in code, as
  // FillBox does while loading, does not run the kind rules on half-loaded values.
  connect(cmbBxNzn, qOverload<int>(&QComboBox::activated), this, [this] { cmbBxNznClick(); });
  connect(btnMdSpcLookup, &QToolButton::clicked, this, [this] { btnMdSpcLookupClick(); });
  connect(btnMdPrsSetSel, &QToolButton::clicked, this, [this] { SelectMdPrsSet(); });
  connect(btnMdPrsSetClear, &QToolButton::clicked, this, [this] { ClearMdPrsSet(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The item objects are freed here, while the boxes still exist; as child widgets the boxes are
// destroyed only after this body.
TfrmPrsSlDirEdt::~TfrmPrsSlDirEdt() { FreeLists(); }

void TfrmPrsSlDirEdt::FreeLists() {
  for (QComboBox* b : {cmbBxNzn, cmbBxMthDgnStd, cmbBxPrfMed, cmbBxPrfBed, cmbBxPrsDir}) CmbBxFreeObjects(b);
}

void TfrmPrsSlDirEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show event comes from the window system, for example on restoring a minimised
  // window. Loading again at that point would discard what has been entered, so only a show from
  // the program fills the form.
  if (!event->spontaneous()) {
    setMinimumSize(size());
    FormShow();
  }
}

void TfrmPrsSlDirEdt::FillLists() {
  const TPrsSlDir* v = FDm->PrsSlDir();
  TStringList items;
  // The leading empty item carries -1, so choosing it means that no kind is set. It is also the
  // only item when the lookup table is not available.
  items.AddObject(QString(), new TObjVar(-1));
  if (TClientDataSet* nzn = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSNazn")) : nullptr)
    for (nzn->First(); !nzn->Eof(); nzn->Next())
      items.AddObject(QStringLiteral("%1, %2")
                          .arg(nzn->FieldByName(QStringLiteral("NZN_ID"))->AsInteger())
                          .arg(nzn->FieldByName(QStringLiteral("NZN_NAME"))->AsString()),
                      new TObjVar(nzn->FieldByName(QStringLiteral("NZN_ID"))->AsInteger()));
  FillBox(cmbBxNzn, items, int(v->NznId()));
  TAppProcObj* proc = FDm->AppProcObj();
  const QDate dt = gPrivVar ? gPrivVar->DtWork : Today();
  proc->FillMthDgnStdLst(true, dt, items);
  FillBox(cmbBxMthDgnStd, items, IdValue(v->MthDgnStdId()));
  proc->FillPrfMdLst(true, dt, items);
  FillBox(cmbBxPrfMed, items, IdValue(v->PrfMdId()));
  proc->FillPrfBedLst(true, dt, items);
  FillBox(cmbBxPrfBed, items, IdValue(v->PrfBdId()));
  proc->FillPrsSlOncDirLst(VarNull(), IdValue(v->PrsSlId()), VarNull(), true, items);
  FillBox(cmbBxPrsDir, items, IdValue(v->PrsDirId()));
}

// The order matters: the rules run last because they clear and disable what the chosen kind does
// not use, and filling the controls afterwards would bring those values back.
void TfrmPrsSlDirEdt::FormShow() {
  if (!FDm) return;
  try {
    FillLists();
    const TPrsSlDir* v = FDm->PrsSlDir();
    edMdSpcCd->setText(v->MdSpcCdV021() == -1 ? QString() : QString::number(v->MdSpcCdV021()));
    ShowMdSpc();
    dbEdEhMdPrsSetDescr->setText(v->MdPrsSetDescr());
    ApplyKindRules();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPrsSlDirEdt::ShowMdSpc() {
  const TPrsSlDir* v = FDm->PrsSlDir();
  lblMdSpcDescr->setText(v->MdSpcCdV021() == -1 || edMdSpcCd->text().isEmpty()
                             ? QString()
                             : QStringLiteral("%1, %2").arg(v->MdSpcCdV021()).arg(v->MdSpcName()));
}

// Switching from kind 1 to kind 3, for instance, clears the specialty in the edit, its description
// and the object, and enables method and patient referral. The staff set is not cleared here,
// although kind 3 does not allow one; CheckValues reports it and the user removes it with the
// clear button.
void TfrmPrsSlDirEdt::ApplyKindRules() {
  const TNznRule* rule = RuleOf(FDm->PrsSlDir()->NznId());
  if (!rule) return;  // no kind: everything stays as it is
  TPrsSlDir* v = FDm->PrsSlDir();
  const auto apply = [](bool on, QLabel* label, QWidget* control, const std::function<void()>& clear) {
    label->setEnabled(on);
    control->setEnabled(on);
    if (!on) clear();
  };
  apply(rule->Spc, lblMdSpc, edMdSpcCd, [&] {
    edMdSpcCd->clear();
    lblMdSpcDescr->clear();
    v->SetMdSpcId(-1);
    v->SetMdSpcCdV021(-1);
    v->SetMdSpcName(QString());
  });
  btnMdSpcLookup->setEnabled(rule->Spc);
  lblMdSpcDescr->setEnabled(rule->Spc);
  apply(rule->Mth, lblMthDgnStd, cmbBxMthDgnStd, [&] {
    SelectCmbBxItem(cmbBxMthDgnStd, -1);
    v->SetMthDgnStdId(-1);
  });
  apply(rule->PrfMd, lblPrfMed, cmbBxPrfMed, [&] {
    SelectCmbBxItem(cmbBxPrfMed, -1);
    v->SetPrfMdId(-1);
  });
  apply(rule->PrfBd, lblPrfBed, cmbBxPrfBed, [&] {
    SelectCmbBxItem(cmbBxPrfBed, -1);
    v->SetPrfBdId(-1);
  });
  apply(rule->Dir, lblPrsDir, cmbBxPrsDir, [&] {
    SelectCmbBxItem(cmbBxPrsDir, -1);
    v->SetPrsDirId(-1);
  });
}

// The object gets the new kind first, since ApplyKindRules reads it from there and not from the
// box.
void TfrmPrsSlDirEdt::cmbBxNznClick() {
  FDm->PrsSlDir()->SetNznId(qint16(GetCmbBxItemId(cmbBxNzn)));
  ApplyKindRules();
}

// Has three outcomes: true for an empty or accepted code, false when ValidateMdSpc refuses it, and
// an exception when the text is no number in range. Both failures return the focus to the edit. An
// empty text resets id, code and name together so that they never describe different specialties.
bool TfrmPrsSlDirEdt::edMdSpcCdExit() {
  TPrsSlDir* v = FDm->PrsSlDir();
  const QString text = edMdSpcCd->text().trimmed();
  if (text.isEmpty()) {
    v->SetMdSpcId(-1);
    v->SetMdSpcCdV021(-1);
    v->SetMdSpcName(QString());
    lblMdSpcDescr->clear();
    return true;
  }
  const std::optional<int> code = StrToInt(text);
  // The code is kept as qint16, and the range is tested before the cast: 40000 would otherwise
  // turn into -25536 and be looked up as a different code.
  if (!code || *code < -32768 || *code > 32767) {
    edMdSpcCd->setFocus();
    throw EConvertError(NotIntMsg(text));
  }
  // ValidateMdSpc takes no argument and works on the object, so the code has to be stored there
  // first.
  v->SetMdSpcCdV021(qint16(*code));
  if (!v->ValidateMdSpc()) {
    lblMdSpcDescr->clear();
    edMdSpcCd->setFocus();
    return false;
  }
  ShowMdSpc();
  return true;
}

void TfrmPrsSlDirEdt::btnMdSpcLookupClick() {
  // The edit is disabled when the kind asks for no specialty; Ctrl+Enter and the button share this
  // guard.
  if (!gDtMdLookup || !edMdSpcCd->isEnabled()) return;
  try {
    edMdSpcCd->setFocus();
    TIBQuery* q = gDtMdLookup->GetMdSpcLookupQry(QStringLiteral("1, 2"), VarNull());
    if (!q) return;
    // Text that is not a number is no error here: the lookup simply opens without a preset value.
    const std::optional<int> typed = StrToInt(edMdSpcCd->text().trimmed());
    QVariant value = typed ? QVariant(*typed) : VarNull();
    if (!ShowLookupEh(q, value, QStringLiteral("Специальность"), false, 0)) return;
    edMdSpcCd->setText(VarToStr(value));
    // setText resets the modified flag of the edit, so the check on losing the focus would skip
    // the chosen code. It is therefore checked directly.
    edMdSpcCdExit();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// The pick changes the module's object, and the edit is then read from it again, so it shows what
// the object holds however the selection ended.
void TfrmPrsSlDirEdt::SelectMdPrsSet() {
  dbEdEhMdPrsSetDescr->setFocus();
  FDm->SelectDirMedPersSet(1);
  dbEdEhMdPrsSetDescr->setText(FDm->PrsSlDir()->MdPrsSetDescr());
}

void TfrmPrsSlDirEdt::ClearMdPrsSet() {
  FDm->ClearDirMedPersSet(1);
  dbEdEhMdPrsSetDescr->setText(FDm->PrsSlDir()->MdPrsSetDescr());
}

bool TfrmPrsSlDirEdt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrlEnter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           key->modifiers().testFlag(Qt::ControlModifier);
    if (ctrlEnter && watched == edMdSpcCd) {
      btnMdSpcLookupClick();
      // Returning true consumes the key, so the edit does not process it after the lookup has
      // closed.
      return true;
    }
    if (ctrlEnter && watched == dbEdEhMdPrsSetDescr) {
      SelectMdPrsSet();
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut && watched == edMdSpcCd && edMdSpcCd->isModified()) {
    // Reset before the check, because a message box or the returned focus can cause another focus
    // loss; without new typing the same code is not reported twice. A refused code may thus be
    // left in the edit, but TakeValues checks it again on OK.
    edMdSpcCd->setModified(false);
    try {
      edMdSpcCdExit();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmPrsSlDirEdt::TakeValues() {
  TPrsSlDir* v = FDm->PrsSlDir();
  v->SetNznId(qint16(GetCmbBxItemId(cmbBxNzn)));
  // The refusal has already been handled in the check, so EAbort only leaves OK quietly;
  // btnOkClick catches it without a message. The kind is already stored in the object by then.
  if (!edMdSpcCdExit()) throw EAbort();
  v->SetMthDgnStdId(qint16(GetCmbBxItemId(cmbBxMthDgnStd)));
  v->SetPrfMdId(qint16(GetCmbBxItemId(cmbBxPrfMed)));
  v->SetPrfBdId(qint16(GetCmbBxItemId(cmbBxPrfBed)));
  v->SetPrsDirId(GetCmbBxItemId(cmbBxPrsDir));
}

// The staff set is examined first and only one error is shown at a time. Kind 3 with a staff set
// and without a method first reports the set, and after that is cleared, the missing method. Kinds
// 1 and 2 need the set and get no further check here, while without a kind and without a set
// nothing is demanded.
bool TfrmPrsSlDirEdt::CheckValues() {
  const TPrsSlDir* v = FDm->PrsSlDir();
  const TNznRule* rule = RuleOf(v->NznId());
  const bool hasSet = v->MdPrsSetId() != -1;
  QString error;
  if (rule && rule->StaffSet) {
    if (!hasSet) error = QStringLiteral("Значение 'Медперсонал назначения' не указано!");
  } else if (hasSet) {
    error = QStringLiteral("Значение 'Медперсонал назначения' не должно быть указано!");
  } else if (v->NznId() == 3 && v->MthDgnStdId() == -1) {
    error = QStringLiteral("Значение 'Метод диагностического исследования' не указано!");
  } else if ((v->NznId() == 4 || v->NznId() == 5) && v->PrfMdId() == -1) {
    error = QStringLiteral("Значение 'Профиль медпомощи' не указано!");
  } else if (v->NznId() == 6 && v->PrfBdId() == -1) {
    error = QStringLiteral("Значение 'Профиль койки' не указано!");
  }
  if (error.isEmpty()) return true;
  ShowErrorMsg(error);
  return false;
}

// The values are in the object before they are checked, so a refusal leaves them there; the window
// stays open and the next OK takes them afresh from the controls.
void TfrmPrsSlDirEdt::btnOkClick() {
  try {
    TakeValues();
    if (!CheckValues()) return;
    if (FDm->PostDirValues(FMode)) accept();
  } catch (const EAbort&) {
    // the refusal has been shown
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}
