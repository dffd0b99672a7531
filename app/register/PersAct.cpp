// The register window's actions over the current patient: the patient's
// child windows, opened through the registry of open windows, and the
// deletions (flag, restore, erase, the list of dependent rows).
#include "Pers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "BloodTstData.h"
#include "CntrctForm.h"
#include "DBGridEh.h"
#include "DMImage.h"
#include "DMMsgLog.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "ExtraNotif.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PersAccount.h"
#include "PersCertifPay.h"
#include "PersContr.h"
#include "PersCurs.h"
#include "PersDsp.h"
#include "PersForms.h"
#include "PersProp.h"
#include "PersRepres.h"
#include "PersSluch.h"
#include "PersVis.h"
#include "PrmDelWithReplace.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// The register window's patient object with the current patient as its id.
TPerson *CurrentPerson(TfrmPers *p, int prsCd) {
  // The id is set on the one TPerson object of the shared DtMdPers module, so nothing new is
  // allocated and the caller must not delete the result. The next hand-over for another patient
  // changes that same object. A window that has to keep its patient needs its own object, as
  // TfrmPersCertifPay does with FPatient.
  p->DtMdPers->Person->SetId(prsCd);
  return p->DtMdPers->Person;
}

// The hand-over of a window that takes the patient object through SetPerson.
template <class T> TPersHandOver PersonTo() {
  // The window arrives as a plain TFormBase, and the cast picks out T. If the form is of another
  // type, the lambda does nothing and the shared person keeps its former id, because CurrentPerson
  // runs only after a successful cast.
  return [](TFormBase *f, TfrmPers *p, int prsCd) {
    if (auto *w = dynamic_cast<T *>(f)) w->SetPerson(CurrentPerson(p, prsCd));
  };
}

// The contracts window of the patient as the customer: its filter and
// settings first, then the patient with his description.
void CntrctHandOver(TFormBase *f, TfrmPers *p, int prsCd) {
  auto *w = dynamic_cast<ICntrctForm *>(f);
  if (!w) return;
  w->LoadFilterFromPrivVar();
  // This writes the shared setting, not a local copy, so it stays on after the hand-over.
  // SetDetailShow below therefore gets true with or without gPrivVar.
  if (gPrivVar) gPrivVar->IsPrmCntrctDetailShow = true;
  w->SetUslTpIdLst(UslTpIdText(gPrivVar ? gPrivVar->UslTpIdLst : QStringList()));
  w->SetCntrctTp(3);
  w->SetJournalMode(false);
  w->SetDetailShow(gPrivVar ? gPrivVar->IsPrmCntrctDetailShow : true);
  TPerson *person = CurrentPerson(p, prsCd);
  w->SetPerson(person);
  // The description is built from data loaded for the work date, so it is asked for only when that
  // load succeeds.
  if (person->LoadOnDate(TfrmPers::WorkDate())) {
    QString descr;
    person->GetDescrText(false, descr);
    w->SetCustDescr(descr);
  }
  // OpenChildExecute calls show() after the hand-over, but show() has no effect on a window
  // already on screen. A visible window therefore has to be told here to reopen and run its
  // FormShow for the new patient.
  if (f->isVisible()) {
    w->SetReopen(1);
    w->FormShow();
  }
}

// The table of hand-overs, keyed by window class name. It is a function-local static, so it is
// filled with the built-in entries on first use, and a RegisterPersHandOver call made during
// static initialisation still finds them in place. The key is the name used in PersChildActs and
// may differ from the C++ type: TfrmPersDir and TfrmPersInsWarr are both served by TfrmPersProp.
std::map<QString, TPersHandOver> &HandOvers() {
  static std::map<QString, TPersHandOver> map = [] {
    std::map<QString, TPersHandOver> m;
    m[QStringLiteral("TfrmPersVis")] = PersonTo<TfrmPersVis>();
    m[QStringLiteral("TfrmPersSluch")] = PersonTo<TfrmPersSluch>();
    m[QStringLiteral("TfrmPersCurs")] = PersonTo<TfrmPersCurs>();
    m[QStringLiteral("TfrmPersDsp")] = PersonTo<TfrmPersDsp>();
    m[QStringLiteral("TfrmPersDir")] = PersonTo<TfrmPersProp>();
    m[QStringLiteral("TfrmPersInsWarr")] = PersonTo<TfrmPersProp>();
    m[QStringLiteral("TfrmPersAccount")] = PersonTo<TfrmPersAccount>();
    m[QStringLiteral("TfrmBloodTstData")] = PersonTo<TfrmBloodTstData>();
    m[QStringLiteral("TfrmPersCertifPay")] = PersonTo<TfrmPersCertifPay>();
    m[QStringLiteral("TfrmExtraNotif")] = PersonTo<TfrmExtraNotif>();
    // These two windows are reached through the IPersonForm interface instead of a concrete class,
    // so any form implementing it can stand behind the name.
    m[QStringLiteral("TfrmHospSheet")] = PersonTo<IPersonForm>();
    m[QStringLiteral("TfrmAppointments")] = PersonTo<IPersonForm>();
    // This window reads the patient from the module instead of taking a TPerson, so the id is set
    // on the module's person before the module is handed over.
    m[QStringLiteral("TfrmPersRepres")] = [](TFormBase *f, TfrmPers *p, int prsCd) {
      CurrentPerson(p, prsCd);
      if (auto *w = dynamic_cast<TfrmPersRepres *>(f)) w->SetDtMdPers(p->DtMdPers);
    };
    // New dependants take this patient's surname and addresses.
    m[QStringLiteral("TfrmPersChild")] = [](TFormBase *f, TfrmPers *p, int prsCd) {
      p->DtMdPers->SetAuxVar(VarNull());
      p->DtMdPers->SetPrsCdPar(prsCd);
      CurrentPerson(p, prsCd);
      if (auto *w = dynamic_cast<IPersChildForm *>(f)) w->SetDtMdPers(p->DtMdPers);
    };
    // The record takes the bare patient code, not the person object, so the shared TPerson is left
    // untouched. As with the contracts window, FormShow is called by hand only when the form is
    // already visible.
    m[QStringLiteral("TfrmEPMC")] = [](TFormBase *f, TfrmPers *, int prsCd) {
      auto *w = dynamic_cast<IEPMCForm *>(f);
      if (!w) return;
      w->SetPrsCd(prsCd);
      w->SetLinkKind(3);
      w->SetVisMdId(-1);
      w->SetPrsUslId(-1);
      w->SetAuxId(-1);
      if (f->isVisible()) w->FormShow();
    };
    m[QLatin1String(cCntrctFormClass)] = CntrctHandOver;
    return m;
  }();
  return map;
}

// The text of a field, or an empty string when the query has no such column. Callers that compare
// the result, such as the checks on PRS_SEX and REC_STATUS, then simply find no match.
QString FieldText(TDataSet *ds, const char *name) {
  TField *f = ds->FindField(QLatin1String(name));
  return f ? f->AsString() : QString();
}
} // namespace

// Adds a hand-over or replaces the one already held for the class, built-in entries included. A
// child action stays disabled until its class has an entry here as well as a registered form
// class.
void RegisterPersHandOver(const QString &className, TPersHandOver handOver) {
  HandOvers()[className] = std::move(handOver);
}

// Returns null for an unknown class. The pointer leads into a std::map node, so later
// registrations of other classes do not invalidate it; registering the same class again changes
// the function it points to.
const TPersHandOver *FindPersHandOver(const QString &className) {
  const auto &m = HandOvers();
  const auto it = m.find(className);
  return it == m.end() ? nullptr : &it->second;
}

// One row per child window: action name, action caption, shortcut, window class, window caption,
// window code and switch. A null window caption means the action's text is used, and %1 in it is
// replaced with the patient code. Code -1 means the window is not kept under a code. Switch 1
// depends on UseHspSheet, 2 on UseDispUch, and 0 on no setting. The 14 of actPersCertifPay has to
// agree with TfrmPersCertifPay::cNotifyCode, the code that window reports to its owner.
const std::vector<TPersChildAct> &PersChildActs() {
  static const std::vector<TPersChildAct> acts = {
      {"actPersVis", "Посещение", QKeySequence(Qt::Key_F3), "TfrmPersVis", nullptr, 4, 0},
      {"actPersSluch", "Законченный случай лечения (ЗС)", QKeySequence(Qt::Key_F4), "TfrmPersSluch",
       "Законенный случай", 11, 0},
      {"actPersCurs", "Курс лечения", QKeySequence(Qt::Key_F5), "TfrmPersCurs", "Курсы лечения пациента", 5, 0},
      {"actPersInsWarr", "Гарантийное письмо", QKeySequence(), "TfrmPersInsWarr", nullptr, -1, 0},
      {"actPersDisp", "Диспансерный учет", QKeySequence(Qt::Key_F8), "TfrmPersDsp", nullptr, 2, 2},
      {"actPersDir", "Направление", QKeySequence(Qt::Key_F7), "TfrmPersDir", nullptr, 1, 0},
      {"actPersHspSheet", "Листок нетрудоспособности", QKeySequence(Qt::Key_F6), "TfrmHospSheet",
       "Больничный лист пациента: %1", 12, 1},
      {"actPersAccount", "Лицевой счет", QKeySequence(), "TfrmPersAccount", nullptr, -1, 0},
      {"actPersAppointments", "Запись на приём", QKeySequence(), "TfrmAppointments", "Запись на прием пациента", 0, 0},
      {"actPersChild", "Зависимый пациент", QKeySequence(), "TfrmPersChild", nullptr, 8, 0},
      {"actPersRepres", "Представитель пациента", QKeySequence(), "TfrmPersRepres", nullptr, 10, 0},
      {"actPersContract", "Договор", QKeySequence(Qt::CTRL | Qt::Key_F3), "TfrmCntrct", nullptr, 13, 0},
      {"actPersBloodTstData", "Положительный результат анализа крови", QKeySequence(), "TfrmBloodTstData", nullptr,
       15, 0},
      {"actPersCertifPay", "Справка об оплате медицинских услуг", QKeySequence(), "TfrmPersCertifPay", nullptr, 14, 0},
      {"actExtraNotif", "Экстренное извещение КВД", QKeySequence(), "TfrmExtraNotif", "Экстренное извещение", 9, 0},
      {"actPersEPMC", "Электронная медицинская карта", QKeySequence(), "TfrmEPMC",
       "Электронная медицинская карта (Регистратура)", -1, 0},
  };
  return acts;
}

// Looks the action up by its exact name and returns null when it was never added. Much of the code
// below uses the result without a test, so renaming an action means changing its string everywhere
// it is listed.
QAction *TfrmPers::PersAction(const char *name) const {
  const auto it = FPersActions.find(QLatin1String(name));
  return it == FPersActions.end() ? nullptr : it->second;
}

// Creates an action and files it under its name, which is how the menus, tool bars and state
// updates find it. The states are worked out again on each trigger, because the current row may
// have changed since the last update; run is called only if the action is still enabled for that
// row.
QAction *TfrmPers::AddPersAction(const char *name, const QString &caption, const QKeySequence &key,
                                 const std::function<void()> &run) {
  QAction *a = NewWindowAction(this, caption, name, key);
  connect(a, &QAction::triggered, this, [this, a, run] {
    UpdatePersActions();
    if (a->isEnabled()) run();
  });
  FPersActions[QLatin1String(name)] = a;
  return a;
}

// Builds a menu in the given order, with "-" standing for a separator. Each name must already be
// in FPersActions, since the looked-up pointer goes straight to addAction.
QMenu *TfrmPers::BuildPersMenu(const char *name, std::initializer_list<const char *> order) {
  auto *menu = new QMenu(this);
  menu->setObjectName(QLatin1String(name));
  for (const char *item : order)
    if (QLatin1String(item) == QLatin1String("-")) menu->addSeparator();
    else menu->addAction(PersAction(item));
  return menu;
}

// Gives the grid its right-click menu, with the action states refreshed just before it opens so
// that they match the current row. Scroll areas report the position in viewport coordinates, hence
// the mapping from the viewport and not from the grid. Call it once per grid, because each call
// adds another connection.
void TfrmPers::ShowPopup(TDBGridEh *grid, QMenu *menu) {
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, menu](const QPoint &pos) {
    UpdatePersActions();
    menu->popup(grid->viewport()->mapToGlobal(pos));
  });
}

// Creates the actions first, then the menus, and the tool buttons last, because the later steps
// find actions by name.
void TfrmPers::BuildPersActions() {
  // The lambda keeps a reference to the table row. That holds because PersChildActs returns a
  // static vector that is never changed, so the rows outlive the window.
  for (const TPersChildAct &act : PersChildActs())
    AddPersAction(act.Name, QString::fromUtf8(act.Caption), act.Key, [this, &act] { OpenChildExecute(act); });
  AddPersAction("actPersContr", QStringLiteral("Контрацепция"), QKeySequence(), [this] { actPersContrExecute(); });
  // Ctrl+Del is only the starting shortcut: MoveGridShortcuts takes it away when the policy or
  // card grid is the chosen one.
  AddPersAction("actPersDel", QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                [this] { actPersDelExecute(); });
  AddPersAction("actPersUnDelete", QStringLiteral("Отменить удаление"), QKeySequence(),
                [this] { actPersUnDeleteExecute(); });
  AddPersAction("actErasePerse", QStringLiteral("Удалить запись без восстановления"),
                QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] { actErasePerseExecute(); });
  AddPersAction("actPersStatistic", QStringLiteral("Статистика"), QKeySequence(), [this] { actPersStatisticExecute(); });
  // The menus below list actions not added above, such as actPersIns, actPersEdt and
  // actPersHistIns, so these two calls must stay ahead of the first BuildPersMenu.
  BuildPrintActions();
  BuildEditActions();
  pmPers = BuildPersMenu("pmPers", {"actPersVis",       "actPersSluch",     "actPersCurs",         "-",
                                    "actPersInsWarr",   "actPersDisp",      "actPersDir",          "actPersHspSheet",
                                    "actPersAccount",   "actPersAppointments", "actPersChild",     "actPersRepres",
                                    "-",                "actPersContract",  "actPersContr",        "actPersBloodTstData",
                                    "actPersCertifPay", "actExtraNotif",    "-",                   "actPersIns",
                                    "actPersEdt",       "actPersDel",       "-",                   "actPersUnDelete",
                                    "actErasePerse",    "-",                "actPersStatistic",    "-",
                                    "actPersEPMC",      "actPersHistIns"});
  pmPers->setDefaultAction(PersAction("actPersEdt"));
  pmPersIns = BuildPersMenu("pmPersIns", {"actPersInsIns", "actPersInsEdt", "actPersInsDel"});
  pmPersIns->setDefaultAction(PersAction("actPersInsEdt"));
  pmPersCrd = BuildPersMenu("pmPersCrd", {"actPersCrdIns", "actPersCrdEdt", "actPersCrdDel"});
  pmPersCrd->setDefaultAction(PersAction("actPersCrdEdt"));
  ShowPopup(dbgPers, pmPers);
  ShowPopup(dbgPersIns, pmPersIns);
  ShowPopup(dbgPersCrd, pmPersCrd);
  // Every action of the window answers its shortcut wherever the focus is.
  for (const auto &[name, a] : FPersActions) addAction(a);
  BuildToolButtons();
}

namespace {
// A tool button that opens its drop-down menu when clicked.
QToolButton *NewPrintButton(QWidget *parent, const char *name, QMenu *menu) {
  auto *btn = new QToolButton(parent);
  btn->setObjectName(QLatin1String(name));
  btn->setText(QStringLiteral("Печать"));
  btn->setIcon(ImageIcon(QStringLiteral("PRINT")));
  btn->setMenu(menu);
  btn->setPopupMode(QToolButton::InstantPopup);
  return btn;
}
}  // namespace

// The patient tool bar's buttons, and the tool bars of the cards and the policies.
void TfrmPers::BuildToolButtons() {
  // Pairs of action name and picture name. The loop below dereferences the looked-up action at
  // once, so a name that was never added must not appear here.
  const std::pair<const char *, const char *> images[] = {
      {"actPersIns", "DATASETINSERT"},    {"actPersEdt", "DATASETEDIT"},       {"actPersDel", "DATASETDELETE"},
      {"actPersInsIns", "DATASETINSERT"}, {"actPersInsEdt", "DATASETEDIT"},    {"actPersInsDel", "DATASETDELETE"},
      {"actPersCrdIns", "DATASETINSERT"}, {"actPersCrdEdt", "DATASETEDIT"},    {"actPersCrdDel", "DATASETDELETE"},
      {"actPersVis", "FOLDEROPEN"},       {"actPersSluch", "FOLDER2OPEN"},     {"actPersCurs", "FIRSTAID"},
      {"actPersHspSheet", "HSPSHEET"},    {"actPersDisp", "PRSDISPUCH"},       {"actPersDir", "EXPORT"},
      {"actPersContract", "FOLDERDOC"},   {"actPersEPMC", "CARD"}};
  for (const auto &[name, image] : images) PersAction(name)->setIcon(ImageIcon(QLatin1String(image)));
  auto *tools = findChild<QToolBar *>(QStringLiteral("tlBarPers"));
  // Each action is inserted directly before actFindPict, so the three keep their listed order and
  // stand ahead of it, followed by a separator. The window-opening actions are appended at the end
  // of the bar instead.
  for (const char *name : {"actPersIns", "actPersEdt", "actPersDel"}) tools->insertAction(actFindPict, PersAction(name));
  tools->insertSeparator(actFindPict);
  tools->addSeparator();
  for (const char *name : {"actPersVis", "actPersSluch", "actPersCurs", "actPersHspSheet", "actPersDisp", "actPersDir",
                           "actPersContract", "actPersEPMC"})
    tools->addAction(PersAction(name));
  tools->addSeparator();
  tlBtnPersPrint = NewPrintButton(tools, "tlBtnPersPrint", pmPersPrint);
  tools->addWidget(tlBtnPersPrint);

  auto *crdTools = new QToolBar(dbgPersCrd->parentWidget());
  crdTools->setObjectName(QStringLiteral("tlBarPersCrd"));
  for (const char *name : {"actPersCrdIns", "actPersCrdEdt", "actPersCrdDel"}) crdTools->addAction(PersAction(name));
  tlBtnPersCrdPrint = NewPrintButton(crdTools, "tlBtnPersCrdPrint", pmPersCrdPrint);
  crdTools->addWidget(tlBtnPersCrdPrint);
  // rowCount() is the index of the first row after the existing ones, so the bar goes below
  // everything in the grid layout and spans two columns. In a grid with rows 0 to 2 it lands in
  // row 3.
  if (auto *crdLay = qobject_cast<QGridLayout *>(dbgPersCrd->parentWidget()->layout()))
    crdLay->addWidget(crdTools, crdLay->rowCount(), 0, 1, 2);

  auto *insTools = new QToolBar(grBxPers);
  insTools->setObjectName(QStringLiteral("tlBarPersIns"));
  for (const char *name : {"actPersInsIns", "actPersInsEdt", "actPersInsDel"}) insTools->addAction(PersAction(name));
  // Inserting at the index of dbgPersIns pushes the grid down by one place, which puts the bar
  // directly above it.
  if (auto *lay = qobject_cast<QVBoxLayout *>(grBxPers->layout())) lay->insertWidget(lay->indexOf(dbgPersIns), insTools);
}

// Ins, F9 and Ctrl+Del belong to the add, edit and delete of the grid that has the focus.
void TfrmPers::MoveGridShortcuts(int grid) {
  // The first index is the grid (0 patients, 1 policies, 2 cards) and the second the operation
  // (add, edit, delete), in the same order as keys below.
  static const char *const triples[3][3] = {{"actPersIns", "actPersEdt", "actPersDel"},
                                            {"actPersInsIns", "actPersInsEdt", "actPersInsDel"},
                                            {"actPersCrdIns", "actPersCrdEdt", "actPersCrdDel"}};
  const QKeySequence keys[3] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_F9),
                                QKeySequence(Qt::CTRL | Qt::Key_Delete)};
  // Qt treats one shortcut on several enabled actions of a window as ambiguous and triggers none
  // of them, so the other two groups are cleared in the same pass. With grid = 1, actPersInsIns
  // gets Ins while actPersIns and actPersCrdIns get none. A value outside 0 to 2 clears all nine.
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 3; ++i)
      if (QAction *a = PersAction(triples[g][i])) a->setShortcut(g == grid ? keys[i] : QKeySequence());
}

// True when the patient query is open and has a row. A data module not yet created counts as no
// patient.
bool TfrmPers::HasPatient() const {
  TDataSet *q = DtMdPers ? DtMdPers->IBqryPers : nullptr;
  return q && q->Active() && !q->IsEmpty();
}

// The code of the current row. Call it only after HasPatient has returned true, since it checks
// neither the module nor the row.
int TfrmPers::CurrentPrsCd() const {
  return DtMdPers->IBqryPers->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
}

// Sets the enabled state of the actions from the current patient, policy and card rows and from
// the global switches. It runs before each popup and on each trigger, and does nothing until the
// actions have been built.
void TfrmPers::UpdatePersActions() {
  if (FPersActions.empty()) return;
  const bool patient = HasPatient();
  for (const TPersChildAct &act : PersChildActs()) {
    QAction *a = PersAction(act.Name);
    const QString cls = QLatin1String(act.ClassName);
    // A window can be opened only if its class is registered and a hand-over exists for it.
    // Otherwise the action stays grey and its tooltip says so, whatever the patient or the switch.
    const bool there = FindFormClass(cls) && FindPersHandOver(cls);
    const bool on = act.Switch == 1   ? gGlbVar && gGlbVar->UseHspSheet
                    : act.Switch == 2 ? gGlbVar && gGlbVar->UseDispUch
                                      : true;
    a->setEnabled(patient && there && on);
    a->setToolTip(there ? a->text() : NotImplementedHint());
  }
  // Contraception needs the UseContr switch and a patient whose sex field is exactly the letter
  // compared here. An empty or absent field leaves the action off.
  PersAction("actPersContr")
      ->setEnabled(patient && gGlbVar && gGlbVar->UseContr && FieldText(DtMdPers->IBqryPers, "PRS_SEX") == QStringLiteral("Ж"));
  // Restoring and erasing are offered only for a patient already flagged with D, so erasing from
  // this window takes two steps: flag first, then erase.
  const bool deleted = patient && FieldText(DtMdPers->IBqryPers, "REC_STATUS") == QLatin1String("D");
  PersAction("actPersDel")->setEnabled(patient);
  PersAction("actPersUnDelete")->setEnabled(deleted);
  PersAction("actErasePerse")->setEnabled(deleted);
  PersAction("actPersStatistic")->setEnabled(patient);
  if (QAction *edt = PersAction("actPersEdt")) edt->setEnabled(patient);
  // Offered only while the current row has no PRSHIST_ID.
  if (QAction *hist = PersAction("actPersHistIns"))
    hist->setEnabled(patient && VarIsNull(DtMdPers->IBqryPers->FieldValue(QStringLiteral("PRSHIST_ID"))));
  TDataSet *ins = DtMdPers->IBqryPersIns, *crd = DtMdPers->IBqryPersCrd;
  // Editing and deleting need a row in the detail query, while adding needs only the patient, so
  // the first policy or card can be entered into an empty list.
  const bool policy = patient && ins->Active() && !ins->IsEmpty();
  const bool card = patient && crd->Active() && !crd->IsEmpty();
  PersAction("actPersInsIns")->setEnabled(patient);
  PersAction("actPersInsEdt")->setEnabled(policy);
  PersAction("actPersInsDel")->setEnabled(policy);
  PersAction("actPersCrdIns")->setEnabled(patient);
  PersAction("actPersCrdEdt")->setEnabled(card);
  PersAction("actPersCrdDel")->setEnabled(card);
  UpdatePrintActions();
}

// The window of the class through the registry of open windows (owned by
// this window, with its window-bar button), kept under its code; the
// current patient handed over; shown and brought forward.
void TfrmPers::OpenChildExecute(const TPersChildAct &act) {
  const QString cls = QLatin1String(act.ClassName);
  const TFormFacade::TFormClass *formClass = FindFormClass(cls);
  const TPersHandOver *handOver = FindPersHandOver(cls);
  // The same conditions that enable the action are tested again, so a direct call with nothing to
  // open ends quietly.
  if (!formClass || !handOver || !HasPatient()) return;
  const int prsCd = CurrentPrsCd();
  QString caption = act.FormCaption ? QString::fromUtf8(act.FormCaption) : PersAction(act.Name)->text();
  const bool codeInCaption = caption.contains(QLatin1String("%1"));
  // For patient 512 the sick-leave caption ends in "512" in place of %1. codeInCaption is noted
  // beforehand because the marker is gone after this.
  if (codeInCaption) caption = caption.arg(prsCd);
  // The contracts window takes the action's picture for its window-bar button.
  const int image = cls == QLatin1String(cCntrctFormClass) ? TDtMdImage::ImageNameList().indexOf(QStringLiteral("FOLDERDOC")) : -1;
  TFormFacade facade(DtMdObj, WindowList, WindowBar);
  auto make = [&] { return facade.GetForm(this, caption, *formClass, image); };
  // Zero is a real code, used by the appointments window, so the test is >= 0. Rows with -1 take
  // the window straight from the facade. GetChildForm receives make as a function, not a finished
  // window.
  TFormBase *form = act.Code >= 0 ? GetChildForm(act.Code, make) : make();
  if (!form) return;
  // A reused window whose caption carries the code is captioned for this patient.
  if (codeInCaption) form->Recaption(caption);
  // The hand-over comes before show() because a window may use its patient while being shown:
  // TfrmPersCertifPay passes FPerson to its data module in showEvent. Errors are reported here so
  // that they do not escape through the Qt signal that started the action.
  try {
    (*handOver)(form, this, prsCd);
    form->show();
    form->raise();
    form->activateWindow();
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

// The patient's contraception records, view only.
void TfrmPers::actPersContrExecute() {
  if (!HasPatient()) return;
  // The form is created without an owner, so the unique_ptr deletes it once the modal call
  // returns. The patient code and the view-only flag are set before ShowModal because nothing
  // after it runs until the window closes.
  std::unique_ptr<TfrmPersContr> form(TFormBase::CreateObj<TfrmPersContr>(nullptr, DtMdObj));
  form->SetPrsCd(CurrentPrsCd());
  form->SetVisMdCd(-1);
  form->SetEdtEnabled(false);
  form->ShowModal();
}

// Flags the patient deleted, first moving his rows to the replacing patient
// when the dialog asks for it; the replacement code is checked as a patient
// code before it is used.
void TfrmPers::actPersDelExecute() {
  if (!HasPatient()) return;
  TDataSet *q = DtMdPers->IBqryPers;
  TPerson *person = DtMdPers->Person;
  // The module's person is filled from the current row because CheckReplaceCode below is called on
  // this object. If the row cannot be taken over, nothing is asked or deleted.
  if (!person->AssignFromDataSet(q, WorkDate())) return;
  const int prsCd = CurrentPrsCd();
  TField *dtBirth = q->FindField(QStringLiteral("PRS_DT_BITH"));
  // The code is filled in first, then the other six values in one arg call as %2 to %7, where %2
  // and %6 are line breaks. Filling them together keeps a percent sign inside a name from being
  // taken for a marker.
  const QString descr = QStringLiteral("Пациент: %1%2ФИО: %3 %4 %5%6Дата рожд: %7")
                            .arg(prsCd)
                            .arg(QStringLiteral("\n"), FieldText(q, "PRS_SURNAME"), FieldText(q, "PRS_NAME"),
                                 FieldText(q, "PRS_PATRONYMIC"), QString(QLatin1Char('\n')),
                                 dtBirth && !dtBirth->IsNull()
                                     ? dtBirth->AsDate().toString(QStringLiteral("dd.MM.yyyy"))
                                     : QString());
  try {
    TfrmPrmDelWithReplace dlg(this, QString::number(prsCd), descr);
    if (dlg.exec() != QDialog::Accepted) return;
    // A null replacement means the patient is only flagged. It gets a value only when the dialog
    // asks for a replacement and the code passes the check; a failed check throws before
    // DelPrsWithReplace is reached.
    QVariant repl = VarNull();
    if (dlg.IsDelWithReplace) {
      if (!person->CheckReplaceCode(dlg.ObjCdReplace)) throw Exception(person->LastError());
      repl = person->ReplaceCode();
    }
    QString err;
    if (!DtMdPers->DelPrsWithReplace(prsCd, repl, err)) throw Exception(err);
    actRefreshDSExecute();
    // Refreshing re-reads the list, so the cursor is put back by the code saved before the dialog.
    q->Locate(QStringLiteral("PRS_CD"), prsCd);
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

void TfrmPers::actPersUnDeleteExecute() {
  if (!HasPatient()) return;
  const int prsCd = CurrentPrsCd();
  if (!AskOkCancel(QStringLiteral("Отменить удаление записи с Код: %1?").arg(prsCd))) return;
  // The list is re-read only after a successful restore.
  if (!DtMdPers->UnDeletePrs(prsCd)) return;
  actRefreshDSExecute();
}

// Erases the patient physically unless other rows refer to him (the
// reference services' check, then the module's own refusal of a patient
// with registry rows).
void TfrmPers::actErasePerseExecute() {
  if (!HasPatient()) return;
  TDataSet *q = DtMdPers->IBqryPers;
  // The position is saved instead of the code, because after erasing there is no row with this
  // code to return to.
  const int recNo = q->RecNo();
  const int prsCd = CurrentPrsCd();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1 без восстановления?").arg(prsCd))) return;
  QString msg;
  // A true result means the patient is still referred to, and msg then holds the text to show.
  // This has to come before ErasePrs, which cannot be undone.
  if (DtMdPers->AppProcs->CheckRecInUse(18, prsCd, msg)) {
    ShowInfoMsg(msg);
    return;
  }
  if (!DtMdPers->ErasePrs(prsCd, msg)) {
    ShowErrorMsg(msg);
    return;
  }
  actRefreshDSExecute();
  // The old position now belongs to the row that followed the erased one. Erasing row 3 of 5 lands
  // on the former row 4; erasing row 5 of 5 leaves 4 rows, so the test fails and the cursor stays
  // where the refresh put it.
  if (q->Active() && recNo >= 1 && recNo <= q->RecordCount()) q->SetRecNo(recNo);
}

void TfrmPers::actPersStatisticExecute() {
  if (!HasPatient()) return;
  QString path, err;
  // The report template is looked for first, so a missing file is reported before any counting is
  // done.
  if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) {
    ShowErrorMsg(err);
    return;
  }
  const int prsCd = CurrentPrsCd();
  QStringList lines;
  if (!DtMdPers->CountPrsDependants(prsCd, lines, err)) {
    ShowErrorMsg(err);
    return;
  }
  try {
    TDtMdMsgLog log;
    log.ShowMsgLst(path, QStringLiteral("Для пациента с кодом %1 обнаружены следующие данные").arg(prsCd), lines);
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

// Deletes the current policy unless a registry row uses it.
void TfrmPers::actPersInsDelExecute() {
  TDataSet *ins = DtMdPers->IBqryPersIns;
  if (!HasPatient() || !ins->Active() || ins->IsEmpty()) return;
  // The id is read before the question and used for both the usage check and the delete, so both
  // concern the row named in the question.
  const int id = ins->FieldByName(QStringLiteral("PRSINS_ID"))->AsInteger();
  if (!AskOkCancel(QStringLiteral("Удалить запись ?\nВид оплаты: %1\nДата нач: %2")
                       .arg(FieldText(ins, "TPP_NAME"), ins->FieldByName(QStringLiteral("PRSINS_DT_BEG"))->DisplayText())))
    return;
  QString msg;
  if (DtMdPers->AppProcs->CheckRecInUse(26, id, msg)) {
    ShowErrorMsg(msg);
    return;
  }
  try {
    // Commit is reached only if the statement succeeded, since a failure throws past it. The
    // policy query is reopened after the commit, so the list is read again only once the row is
    // really gone.
    TWriteScope trans(DtMdObj->IBTrWrite());
    if (!DtMdObj->ExecSql(QStringLiteral("DELETE FROM PERSINS WHERE PRSINS_ID = %1").arg(id)))
      throw Exception(DtMdObj->LastErrMsg());
    trans.Commit();
    ins->Close();
    ins->Open();
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

// Deletes the current card through the card edit query, its row found by
// the card's four key fields.
void TfrmPers::actPersCrdDelExecute() {
  TDataSet *crd = DtMdPers->IBqryPersCrd;
  if (!HasPatient() || !crd->Active() || crd->IsEmpty()) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с Подразд: %1 № карточки: %2?")
                       .arg(FieldText(crd, "PODR_CD_JOIN"), FieldText(crd, "C_PRSCRD_NMB_EXT"))))
    return;
  const QString keys = QStringLiteral("PRS_CD;PODR_ID;PRSCRD_NMB;PRSCRD_SUFF_CD");
  QVariantList key;
  // The values are gathered by splitting the same string that Locate receives, so names and values
  // cannot get out of step. They are read from crd before the edit query is touched.
  for (const QString &f : keys.split(QLatin1Char(';'))) key << crd->FieldValue(f);
  TIBQuery *edt = DtMdPers->IBqryPersCrdEdt;
  // The edit query's own data source is remembered here, because it is detached for the search and
  // must be given back at the end.
  TDataSource *master = edt->DataSource();
  try {
    edt->Close();
    // With the data source detached, PRS_CD comes from the value set on the next line and not from
    // a master row. The query is closed first so that it opens with that value.
    edt->SetDataSource(nullptr);
    edt->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(CurrentPrsCd());
    edt->Open();
    if (edt->Locate(keys, key)) {
      edt->Delete();
      // The visible card list is reopened only when the deletion was really written. If Locate
      // finds no row, nothing is changed.
      if (PostAndApplyUpdates(DtMdObj->IBTrWrite(), edt)) {
        crd->Close();
        crd->Open();
      }
    }
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
  // Placed after the catch, so the edit query is closed and gets its data source back whether the
  // card was deleted, not found, or the attempt threw.
  edt->Close();
  edt->SetDataSource(master);
}
