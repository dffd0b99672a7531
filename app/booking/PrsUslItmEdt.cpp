/*
 * Shows a modal dialog in which the services of one booking entry, their duration and their
 * payment source are chosen and checked. The caller sets the mode, the box and the item before
 * showing it, because showEvent fills the fields from them. Service codes are kept as typed text
 * until ParseUslCdSet validates them and rebuilds UslLst; CheckInput repeats that on OK and then
 * writes the duration to the item. The payment source takes another path: lookups, clear actions
 * and the contract editor write it into the item at once, and reject undoes this in mode 2.
 * UpdateActions derives the enabled state of the actions from the item, the patient and the mode.
 */
#include "PrsUslItmEdt.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "HelpViewer.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "DMObj.h"
#include "DMAppointments.h"
#include "CntrctEdt.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnUsl.h"
#include "VarUtils.h"

namespace {
// The button takes its text, tooltip, enabled state and click from the action, so UpdateActions
// has to switch the actions alone and the buttons follow.
QToolButton* prsUslItmBtn(QWidget* parent, QAction* a, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setDefaultAction(a);
  return b;
}
}  // namespace

TfrmPrsUslItmEdt::TfrmPrsUslItmEdt(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrsUslItmEdt"));
  setWindowTitle(QStringLiteral("Услуга для записи на прием"));
  setModal(true);
  resize(560, 300);
  const auto act = [this](const char* caption, const char* name, const char* hint) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setIconText(QString::fromUtf8(caption));  // "..." is kept on the buttons
    a->setObjectName(QLatin1String(name));
    // Without a hint Qt derives the tooltip from the action's text.
    if (*hint) a->setToolTip(QString::fromUtf8(hint));
    return a;
  };
  actLookupCntrct = act("...", "actLookupCntrct", "Выбрать договор");
  actFieldClearCntrct = act("X", "actFieldClearCntrct", "Очистить поле");
  actCntrctEdt = act("Изменить", "actCntrctEdt", "");
  actCntrctIns = act("Создать", "actCntrctIns", "");
  actLookupPrsIns = act("...", "actLookupPrsIns", "Выбрать полис");
  actFieldClearPrsIns = act("X", "actFieldClearPrsIns", "Очистить поле");
  actLookupAdd = act("+", "actLookupAdd", "Добавить услугу");
  actGetUslLstFromCntrct = act("Заполнить по договору", "actGetUslLstFromCntrct", "Заполнить список услуг из состава договора");
  actFieldClear = act("Очистить поле", "actFieldClear", "Очистить поле");
  actFieldClear->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  // This action sits on no button or menu; adding it to the dialog is what makes Shift+F4 work.
  addAction(actFieldClear);
  // Kept as a local because UpdateActions never switches it: picking a service that replaces the
  // field is possible in both modes.
  auto* uslLookup = act("...", "actLookupUsl", "Выбрать услугу");

  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  lay->addLayout(grid);
  const auto ro = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
  };
  edCntrctDescr = ro("edCntrctDescr");
  btnLookupCntrct = prsUslItmBtn(this, actLookupCntrct, "btnLookupCntrct");
  btnFieldClearCntrct = prsUslItmBtn(this, actFieldClearCntrct, "btnFieldClearCntrct");
  spBtnExtCntrct = new QToolButton(this);
  spBtnExtCntrct->setObjectName(QStringLiteral("spBtnExtCntrct"));
  spBtnExtCntrct->setText(QStringLiteral("Договор"));
  auto* menu = new QMenu(spBtnExtCntrct);
  menu->addActions({actCntrctEdt, actCntrctIns});
  spBtnExtCntrct->setMenu(menu);
  spBtnExtCntrct->setPopupMode(QToolButton::InstantPopup);
  grid->addWidget(new QLabel(QStringLiteral("Договор:"), this), 0, 0);
  grid->addWidget(edCntrctDescr, 0, 1);
  grid->addWidget(btnLookupCntrct, 0, 2);
  grid->addWidget(btnFieldClearCntrct, 0, 3);
  grid->addWidget(spBtnExtCntrct, 0, 4);
  edPrsInsDescr = ro("edPrsInsDescr");
  btnLookupPrsIns = prsUslItmBtn(this, actLookupPrsIns, "btnLookupPrsIns");
  btnFieldClearPrsIns = prsUslItmBtn(this, actFieldClearPrsIns, "btnFieldClearPrsIns");
  grid->addWidget(new QLabel(QStringLiteral("Полис:"), this), 1, 0);
  grid->addWidget(edPrsInsDescr, 1, 1);
  grid->addWidget(btnLookupPrsIns, 1, 2);
  grid->addWidget(btnFieldClearPrsIns, 1, 3);
  edUslCdJoinSet = new QLineEdit(this);
  edUslCdJoinSet->setObjectName(QStringLiteral("edUslCdJoinSet"));
  spBtnUslLookup = prsUslItmBtn(this, uslLookup, "spBtnUslLookup");
  btnLookupAdd = prsUslItmBtn(this, actLookupAdd, "btnLookupAdd");
  btnGetUslLstFromCntrct = prsUslItmBtn(this, actGetUslLstFromCntrct, "btnGetUslLstFromCntrct");
  grid->addWidget(new QLabel(QStringLiteral("Услуга:"), this), 2, 0);
  grid->addWidget(edUslCdJoinSet, 2, 1);
  grid->addWidget(spBtnUslLookup, 2, 2);
  grid->addWidget(btnLookupAdd, 2, 3);
  grid->addWidget(btnGetUslLstFromCntrct, 2, 4);
  edUslTmLong = new QLineEdit(this);
  edUslTmLong->setObjectName(QStringLiteral("edUslTmLong"));
  grid->addWidget(new QLabel(QStringLiteral("Длительность:"), this), 3, 0);
  auto* dur = new QHBoxLayout();
  dur->addWidget(edUslTmLong);
  dur->addWidget(new QLabel(QStringLiteral("мин."), this));
  dur->addStretch(1);
  grid->addLayout(dur, 3, 1);
  memUslDescr = new QPlainTextEdit(this);
  memUslDescr->setObjectName(QStringLiteral("memUslDescr"));
  memUslDescr->setReadOnly(true);
  // The description is output of ParseUslCdSet, so it is kept out of the tab order and cannot take
  // the focus that Shift+F4 looks at.
  memUslDescr->setFocusPolicy(Qt::NoFocus);
  lay->addWidget(memUslDescr, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  lay->addLayout(buttons);

  connect(btnOk, &QPushButton::clicked, this, [this] { actOkExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { AppHelpContext(0); });
  connect(actLookupCntrct, &QAction::triggered, this, [this] { actLookupCntrctExecute(); });
  connect(actLookupPrsIns, &QAction::triggered, this, [this] { actLookupPrsInsExecute(); });
  connect(uslLookup, &QAction::triggered, this, [this] { actLookupUslExecute(false); });
  connect(actLookupAdd, &QAction::triggered, this, [this] { actLookupUslExecute(true); });
  connect(actGetUslLstFromCntrct, &QAction::triggered, this, [this] { actGetUslLstFromCntrctExecute(); });
  connect(actCntrctEdt, &QAction::triggered, this, [this] { actCntrctEdtExecute(); });
  connect(actCntrctIns, &QAction::triggered, this, [this] { actCntrctInsExecute(); });
  connect(actFieldClearCntrct, &QAction::triggered, this, [this] { actFieldClearCntrctExecute(); });
  connect(actFieldClearPrsIns, &QAction::triggered, this, [this] { actFieldClearPrsInsExecute(); });
  // Clears whatever has the focus. The two source fields are read-only views of the item, so they
  // go through their own clear methods; emptying just the text would leave the annex or policy set
  // in the item. Other line edits are cleared directly when they are editable.
  connect(actFieldClear, &QAction::triggered, this, [this] {
    QWidget* w = focusWidget();
    if (w == edCntrctDescr) actFieldClearCntrctExecute();
    else if (w == edPrsInsDescr) actFieldClearPrsInsExecute();
    else if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly()) e->clear();
    UpdateActions();
  });
  // Fires on Enter or when the field loses the focus, not on each keystroke, so half-typed codes
  // are not validated. The visibility test skips the signal while the dialog is hidden. On an
  // error the focus goes back to the codes before the message appears.
  connect(edUslCdJoinSet, &QLineEdit::editingFinished, this, [this] {
    if (!isVisible()) return;
    QString msg;
    if (!ParseUslCdSet(msg)) {
      edUslCdJoinSet->setFocus();
      ShowErrorMsg(msg);
    }
    UpdateActions();
  });
}

TfrmPrsUslItmEdt::~TfrmPrsUslItmEdt() = default;

// Null when there is no box. The lookups and UpdateActions treat a null patient as "no source can
// be chosen", since annexes and policies are searched by patient.
QVariant TfrmPrsUslItmEdt::PrsId() const { return FPrsUsl ? FPrsUsl->PrsId() : VarNull(); }

// Follows box, segment and track, any of which may be missing; the result is then null rather than
// a doctor number.
QVariant TfrmPrsUslItmEdt::DoctId() const {
  TTimeSegm* s = FPrsUsl ? FPrsUsl->Segm() : nullptr;
  TTimeTrack* t = s ? s->Track() : nullptr;
  return t ? QVariant(t->DoctId()) : VarNull();
}

// The date for which codes are validated: that of the booking's track, else the working date, else
// today.
QDate TfrmPrsUslItmEdt::ColumnDate() const {
  TTimeSegm* s = FPrsUsl ? FPrsUsl->Segm() : nullptr;
  TTimeTrack* t = s ? s->Track() : nullptr;
  return t ? t->TmTrDt() : (gPrivVar ? gPrivVar->DtWork : QDate::currentDate());
}

// Types joined without spaces for the lookup queries, for example "1,4"; an empty string when
// gPrivVar is missing.
QString TfrmPrsUslItmEdt::UslTps() const { return gPrivVar ? gPrivVar->UslTpIdLst.join(QLatin1Char(',')) : QString(); }

// Reads both descriptions back from the item instead of from the lookup result, so the fields show
// what is really stored. Call it after every change of the annex or the policy; without an item
// both fields become empty.
void TfrmPrsUslItmEdt::ShowSources() {
  QString annx, ins;
  if (FPrsUslItm) {
    FPrsUslItm->GetAnnxDescr(annx);
    FPrsUslItm->GetPrsInsDescr(ins);
  }
  edCntrctDescr->setText(annx);
  edPrsInsDescr->setText(ins);
}

void TfrmPrsUslItmEdt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowTitle(QStringLiteral("Услуга для записи на прием"));
  if (!FPrsUslItm) return;
  // Snapshot for reject. It has to be taken here, before the user can reach a lookup or clear
  // action that writes to the item.
  FAnnxAtOpen = FPrsUslItm->CntrctAnnxId();
  FInsAtOpen = FPrsUslItm->PrsInsId();
  ShowSources();
  edUslCdJoinSet->setText(FPrsUslItm->UslCdJoin());
  // Set before ParseUslCdSet runs, which proposes a duration just for a blank field: a stored 20
  // minutes stays 20 even if the service itself has 15. A count of 0 is shown as blank so that the
  // proposal can fill it.
  edUslTmLong->setText(FPrsUslItm->MMCnt() > 0 ? QString::number(FPrsUslItm->MMCnt()) : QString());
  QString msg;
  if (!ParseUslCdSet(msg)) ShowErrorMsg(msg);
  UpdateActions();
}

// Keeps annex and policy mutually exclusive: while one is set, the lookup of the other is
// disabled, and it must be cleared first. With an annex set, for example, the contract can be
// looked up again, edited or cleared, but no policy can be picked and no contract created. Call it
// after anything that changes the sources, the patient or the mode.
void TfrmPrsUslItmEdt::UpdateActions() {
  const bool reg = !VarIsClear(PrsId());
  const bool annx = FPrsUslItm && !VarIsClear(FPrsUslItm->CntrctAnnxId());
  const bool ins = FPrsUslItm && !VarIsClear(FPrsUslItm->PrsInsId());
  actLookupCntrct->setEnabled(reg && !ins);
  actLookupPrsIns->setEnabled(reg && !annx);
  actFieldClearCntrct->setEnabled(annx);
  actFieldClearPrsIns->setEnabled(ins);
  actCntrctEdt->setEnabled(annx);
  actCntrctIns->setEnabled(reg && !annx && !ins);
  actLookupAdd->setEnabled(FMode == 3);
  actGetUslLstFromCntrct->setEnabled(FMode == 3 && annx);
}

// Rebuilds UslLst and the description from the text on each call. On false, UslLst can still hold
// the codes that came before the refused one, so use the list only after a true result.
bool TfrmPrsUslItmEdt::ParseUslCdSet(QString& msg) {
  msg.clear();
  memUslDescr->clear();
  UslLst.Clear();
  const QString text = edUslCdJoinSet->text();
  // The item itself changes only after OK.
  if (text.trimmed().isEmpty()) {
    // A blank field is valid here, and the old duration goes with it so that the next code can
    // propose its own. On OK, CheckInput then stops at the missing service in mode 2 and at the
    // missing duration in mode 3.
    edUslTmLong->clear();
    return true;
  }
  QStringList codes;
  // Blank parts are dropped and the rest trimmed: "A1, ,B2 " gives A1 and B2.
  for (const QString& c : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!c.trimmed().isEmpty()) codes << c.trimmed();
  // Counted before duplicates are removed, so "A1, A1" is refused in mode 2 as well.
  if (FMode == 2 && codes.size() > 1) {
    msg = QStringLiteral("В режиме редактирования запрещено вводить несколько услуг!");
    return false;
  }
  // Codes are validated against the annex of the moment. Changing the annex does not parse again
  // by itself; the next parse, at the latest the one in CheckInput, applies the new annex.
  const QVariant annx = FPrsUslItm ? FPrsUslItm->CntrctAnnxId() : VarNull();
  for (const QString& code : codes) {
    QString err;
    if (!gDtMdValidate->ValidateUslCd(code, true, ColumnDate(), gPrivVar ? gPrivVar->LPUId : -1, DoctId(), annx,
                                      VarNull(), QStringLiteral("1"), QString(), VarNull(), QString(), FPrm, err)) {
      msg = err;
      return false;
    }
    // FPrm is reused for every code, so its values must be taken before the next turn of the loop.
    const QString name = VarToStr(FPrm.UslNameJoin);
    memUslDescr->appendPlainText(QStringLiteral("%1, %2").arg(code, name));
    const int mm = VarToIntDef(FPrm.UslMmCnt, 0);
    // The first code with a positive duration fills a blank field; durations are not added up.
    // Codes with 0, 15 and 30 minutes propose 15, and a value already entered is kept.
    if (edUslTmLong->text().trimmed().isEmpty() && mm > 0) edUslTmLong->setText(QString::number(mm));
    // A repeated code is listed again in the description but enters UslLst once, at its first
    // position.
    if (UslLst.IndexOf(code) >= 0) continue;
    auto* u = new TUsl(nullptr);
    u->SetId(VarToIntDef(FPrm.UslCd, -1));
    u->SetCdJoin(code);
    u->SetNameJoin(name);
    u->SetMmCnt(qint16(mm));
    UslLst.AddObject(code, u);
  }
  return true;
}

// Parses again instead of relying on the last parse, since the annex may have changed since then.
// The codes are handed over through UslLst; the duration is the one value written to the item
// here.
bool TfrmPrsUslItmEdt::CheckInput(QString& msg) {
  if (!ParseUslCdSet(msg)) return false;
  // Edit mode needs the service it edits.
  if (FMode == 2 && UslLst.Count() == 0) {
    msg = QStringLiteral("Не выбрана услуга");
    return false;
  }
  const QString t = edUslTmLong->text().trimmed();
  if (t.isEmpty()) {
    msg = QStringLiteral("Не задана длительность введенных услуг!");
    return false;
  }
  bool ok = false;
  const int mm = t.toInt(&ok);
  // Refuses "0", "-5", "1.5" and "15 min"; spaces around the number were trimmed above.
  if (!ok || mm < 1) {
    msg = QStringLiteral("'%1' не является целым положительным числом!").arg(edUslTmLong->text());
    return false;
  }
  // Written last, after every check has passed, so a refused OK leaves the item's duration as it
  // was.
  if (FPrsUslItm) FPrsUslItm->SetMMCnt(mm);
  return true;
}

// On an error the dialog stays open with the input intact; accept is reached only after CheckInput
// has filled UslLst and the duration.
void TfrmPrsUslItmEdt::actOkExecute() {
  QString msg;
  if (!CheckInput(msg)) {
    ShowErrorMsg(msg);
    return;
  }
  accept();
}

// Needed because the sources are written to the item while the dialog is open. Esc and closing the
// window arrive here too, through QDialog. In mode 3 the item is left as it is.
void TfrmPrsUslItmEdt::reject() {
  // The payment source as it was when the dialog opened.
  if (FPrsUslItm && FMode == 2) {
    FPrsUslItm->SetCntrctAnnxId(FAnnxAtOpen);
    FPrsUslItm->SetPrsInsId(FInsAtOpen);
  }
  QDialog::reject();
}

void TfrmPrsUslItmEdt::actLookupCntrctExecute() {
  if (!FPrsUslItm || VarIsClear(PrsId())) return;
  // With the focus here, Shift+F4 after the lookup clears the contract, because that action goes
  // by the focused field.
  edCntrctDescr->setFocus();
  try {
    Word keyIdx = 0;
    TIBQuery* l = gDtMdLookup->GetCntrctAnnxLookupQry(gPrivVar->LPUId, false, QDate(), QDate(), true, 3, PrsId(), false,
                                                      0, keyIdx);
    if (!l) return;
    // Goes in as the current annex and comes back as the chosen one. If the lookup returns false,
    // the item is not touched.
    QVariant v = FPrsUslItm->CntrctAnnxId();
    if (!ShowLookupEh(l, v, QStringLiteral("Приложение к договору для пациента: %1").arg(PrsId().toInt()), false, keyIdx))
      return;
    FPrsUslItm->SetCntrctAnnxId(v);
    ShowSources();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

// Works like actLookupCntrctExecute, for the policy. The annex is not cleared here; UpdateActions
// keeps this action disabled while one is set.
void TfrmPrsUslItmEdt::actLookupPrsInsExecute() {
  if (!FPrsUslItm || VarIsClear(PrsId())) return;
  edPrsInsDescr->setFocus();
  try {
    Word keyIdx = 0;
    QString caption;
    TIBQuery* l = gDtMdLookup->GetPrsInsLookupQry(PrsId().toInt(), keyIdx, caption);
    if (!l) return;
    QVariant v = FPrsUslItm->PrsInsId();
    if (!ShowLookupEh(l, v, QStringLiteral("Список полисов для пациента: %1").arg(PrsId().toInt()), false, keyIdx))
      return;
    FPrsUslItm->SetPrsInsId(v);
    ShowSources();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

// With append the chosen code is added to the list, otherwise it replaces the whole field.
// Appending is limited to mode 3, because mode 2 accepts a single code.
void TfrmPrsUslItmEdt::actLookupUslExecute(bool append) {
  if (append && FMode != 3) return;
  edUslCdJoinSet->setFocus();
  try {
    const QString tps = UslTps();
    const QDate work = gPrivVar ? gPrivVar->DtWork : QDate::currentDate();
    const QVariant annx = FPrsUslItm ? FPrsUslItm->CntrctAnnxId() : VarNull();
    // With an annex the choice comes from the services of that contract, without one from the
    // price list. The code picked is still validated by ParseUslCdSet like a typed one.
    TIBQuery* l = !VarIsClear(annx)
                      ? gDtMdLookup->GetCntrctUslLookupQry(QStringLiteral("1"), tps, false, VarNull(), annx, DoctId(), work)
                      : gDtMdLookup->GetUslPriceLookupQry(gPrivVar ? gPrivVar->LPUId : -1, QStringLiteral("1"), tps,
                                                          VarNull(), false, QString(), VarNull(), VarNull(), VarNull(),
                                                          DoctId(), work);
    if (!l) return;
    QVariant v = append ? VarNull() : QVariant(edUslCdJoinSet->text().trimmed());
    if (!ShowLookupEh(l, v, QStringLiteral("Услуга для вида услуги: %1").arg(gPrivVar->UslTpIdLst.join(QStringLiteral(", "))),
                      false, 0))
      return;
    const QString code = VarToStr(v);
    const QString cur = edUslCdJoinSet->text().trimmed();
    // Appending B2 to "A1" gives "A1, B2"; appending to a blank field gives just "B2". setText
    // does not emit editingFinished, so the parse has to be called explicitly afterwards.
    edUslCdJoinSet->setText(append && !cur.isEmpty() ? cur + QStringLiteral(", ") + code : code);
    QString msg;
    if (!ParseUslCdSet(msg)) ShowErrorMsg(msg);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

// Replaces whatever was typed with the codes of the annex. If the list cannot be filled, the field
// stays as it was; if it is filled but empty, the field becomes blank and the parse clears the
// duration too. Sources and mode do not change, so the actions need no update.
void TfrmPrsUslItmEdt::actGetUslLstFromCntrctExecute() {
  if (FMode != 3 || !FPrsUslItm || VarIsClear(FPrsUslItm->CntrctAnnxId()) || !FPrsUsl) return;
  TStringList usl(true);
  TDtMdAppointments* appt = FPrsUsl->Segm() ? FPrsUsl->Segm()->DtMdAppointments() : nullptr;
  if (!appt || !appt->FillCntrctAnnxUslList(FPrsUslItm->CntrctAnnxId().toInt(), usl)) return;
  QStringList codes;
  for (int i = 0; i < usl.Count(); ++i) codes << usl.Strings(i);
  edUslCdJoinSet->setText(codes.join(QStringLiteral(", ")));
  QString msg;
  if (!ParseUslCdSet(msg)) ShowErrorMsg(msg);
}

// Common last step after a contract was edited or created. The callers must have checked
// FPrsUslItm, as it is used here without a test. The policy is not cleared: creating is enabled
// only without a policy, and editing only with an annex.
void TfrmPrsUslItmEdt::ChooseAnnxOf(int cntrctId) {
  TDtMdAppointments* appt = FPrsUsl && FPrsUsl->Segm() ? FPrsUsl->Segm()->DtMdAppointments() : nullptr;
  if (!appt) return;
  QVariant annx = FPrsUslItm->CntrctAnnxId();
  appt->SelectCntrctAnnx(cntrctId, annx);
  FPrsUslItm->SetCntrctAnnxId(annx);
  // Adds the bit of value 2 and keeps the others, so a State of 1 becomes 3.
  if (!VarIsClear(annx)) FPrsUsl->SetState(FPrsUsl->State() | 2);
  ShowSources();
  UpdateActions();
}

// Finds the contract through the item's annex, reads its parent contract and opens the editor on
// it. Any result other than 1 leaves the annex unchanged.
void TfrmPrsUslItmEdt::actCntrctEdtExecute() {
  if (!FPrsUslItm || VarIsClear(FPrsUslItm->CntrctAnnxId()) || !FPrsUsl || !FPrsUsl->Segm()) return;
  TDtMdObj* obj = FPrsUsl->Segm()->DtMdAppointments()->DtMdObj();
  QVariant cntrctId;
  FPrsUslItm->GetCntrctId(cntrctId);
  if (VarIsClear(cntrctId)) return;
  TDtMdCntrct dm(nullptr, obj);
  dm.SetCntrctId(cntrctId.toInt());
  QVariant parent = VarNull();
  try {
    TIBSQL* q = obj->RunShared(QStringLiteral("SELECT CNTRCT_ID_PAR FROM CONTRACT WHERE CNTRCT_ID = :ID"),
                               {{QStringLiteral("ID"), cntrctId.toInt()}}, false);
    // The parent stays null if no row is found or the column itself is null. An exception ends the
    // method before the editor opens.
    if (!q->Eof()) parent = q->Fields(0).AsVariant();
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return;
  }
  if (ExecCntrctEdt(obj, &dm, cntrctId.toInt(), 1, PrsId(), 3, parent) != 1) return;
  ChooseAnnxOf(cntrctId.toInt());
}

// Opens the contract editor for a new contract, filled in advance with the patient, the doctor's
// specialty and the typed services, and then lets ChooseAnnxOf take an annex from the result.
void TfrmPrsUslItmEdt::actCntrctInsExecute() {
  if (!FPrsUslItm || !FPrsUsl || !FPrsUsl->Segm() || VarIsClear(PrsId())) return;
  // The two LPU numbers must match before a contract can be created; missing globals count as a
  // mismatch.
  if (!gGlbVar || !gPrivVar || gPrivVar->TimeSheetLPUId != gGlbVar->LpuId) {
    ShowInfoMsg(QStringLiteral("Текущее ЛПУ отличается от активного ЛПУ, поэтому создать новый договор невозможно.\r"
                               "Измените текущее или активное ЛПУ."));
    return;
  }
  TDtMdObj* obj = FPrsUsl->Segm()->DtMdAppointments()->DtMdObj();
  TDtMdCntrct dm(nullptr, obj);
  if (TPerson* p = dm.Person()) {
    p->SetId(PrsId().toInt());
    // The surname comes from the booking box. The birth date is set to an invalid QDate, which
    // means no date.
    p->Hist()->SetSurname(VarToStr(FPrsUsl->Surname()));
    p->SetDtBirth(QDate());
  }
  QVariant doctSpc;
  TTimeSegm* s = FPrsUsl->Segm();
  FPrsUsl->GetDoctSpcId(VarToIntDef(DoctId(), -1), s->MdSpcId(), doctSpc);
  dm.SetDoctSpcId(doctSpc);
  TStringList codes;
  // Split as in ParseUslCdSet, but taken from the text and not from UslLst, so codes that were not
  // validated are passed on too.
  for (const QString& c : edUslCdJoinSet->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!c.trimmed().isEmpty()) codes.Add(c.trimmed());
  dm.SetUslCdLst(&codes);
  // The new number is read back from dm. If it is still -1 there is no contract to choose an annex
  // from, even when the editor returned 1.
  if (ExecCntrctEdt(obj, &dm, -1, 0, PrsId(), 3, VarNull()) != 1 || dm.CntrctId() == -1) return;
  ChooseAnnxOf(dm.CntrctId());
}

// Takes effect in the item at once, not on OK, and frees the policy lookup through UpdateActions.
// The typed codes stay; the next parse validates them without an annex.
void TfrmPrsUslItmEdt::actFieldClearCntrctExecute() {
  if (!FPrsUslItm) return;
  edCntrctDescr->setFocus();
  FPrsUslItm->SetCntrctAnnxId(VarNull());
  ShowSources();
  UpdateActions();
}

// The counterpart for the policy; clearing it makes the contract lookup and contract creation
// available again.
void TfrmPrsUslItmEdt::actFieldClearPrsInsExecute() {
  if (!FPrsUslItm) return;
  edPrsInsDescr->setFocus();
  FPrsUslItm->SetPrsInsId(VarNull());
  ShowSources();
  UpdateActions();
}
