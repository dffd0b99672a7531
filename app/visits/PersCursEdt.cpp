/*
 * Runs a non-modal window that edits one treatment course on a data module lent to it by the
 * opener. The constructor creates widgets, actions and three data sources; the datasets are
 * attached on the first show, so the module must be set before that. Edits go into the module's
 * datasets, whose change events lead to UpdateActions, which enables or disables the commands.
 * Applying stores the focused box, saves through the module and posts a refresh to the owner.
 * Closing asks about unsaved edits, then releases the module once.
 */
#include "PersCursEdt.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "CursEdtControls.h"
#include "DBGridEh.h"
#include "DBTextExt.h"
#include "DMImage.h"
#include "DMPersCursEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DMPrsDirEdt.h"
#include "DgnsEdt.h"
#include "EdtControls.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "PersCursOpEdt.h"
#include "PersDirEdt.h"
#include "PrmVar.h"
#include "PrsPageCtl.h"
#include "UnPerson.h"
#include "UnUslGrp.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TfrmPersCursEdt::TfrmPersCursEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersCursEdt"));
  dSrcPrsCs = new TDataSource();
  dSrcPrsCsDgnsEnd = new TDataSource();
  dSrcPrsCsOp = new TDataSource();
  for (TDataSource* s : {dSrcPrsCs, dSrcPrsCsDgnsEnd, dSrcPrsCsOp}) {
    s->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
    s->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  BuildControls();
  resize(930, 592);
}

TfrmPersCursEdt::~TfrmPersCursEdt() {
  // The sources were created without an owner, so they are detached from their datasets and
  // deleted by hand.
  for (TDataSource* s : {dSrcPrsCs, dSrcPrsCsDgnsEnd, dSrcPrsCsOp}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TfrmPersCursEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblPrsDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);
  // The look-up buttons keep the address of this handler, so it must outlive the function. It
  // finds the form through the box's window, which lets one handler serve several open editors.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersCursEdt*>(box->window())) f->LookupFor(box);
  };
  auto* grid = new QGridLayout();
  int row = 0;
  // Adds one labelled row and steps to the next. Where a row holds a TDBTextExt, that text takes
  // the spare width.
  auto add = [&](const QString& label, std::initializer_list<QWidget*> widgets) {
    grid->addWidget(new QLabel(label, this), row, 0);
    auto* line = new QHBoxLayout();
    for (QWidget* w : widgets) line->addWidget(w, qobject_cast<TDBTextExt*>(w) ? 1 : 0);
    grid->addLayout(line, row, 1);
    ++row;
  };
  dbEdPrsCsNHist = NewKindEdit(this, "dbEdPrsCsNHist");
  dbDtTmEdtEhPrsCsDtBeg = NewDateEdit(this, "dbDtTmEdtEhPrsCsDtBeg");
  dbDtTmEdtEhPrsCsDtEnd = NewDateEdit(this, "dbDtTmEdtEhPrsCsDtEnd");
  dbEdPrsCsNmb = NewKindEdit(this, "dbEdPrsCsNmb");
  add(QStringLiteral("№ истории:"), {dbEdPrsCsNHist, new QLabel(QStringLiteral("Дата нач:"), this), dbDtTmEdtEhPrsCsDtBeg,
                                     new QLabel(QStringLiteral("Дата кон:"), this), dbDtTmEdtEhPrsCsDtEnd,
                                     new QLabel(QStringLiteral("№ курса:"), this), dbEdPrsCsNmb});
  dbEdEhPodrCdJoin = NewKindEdit(this, "dbEdEhPodrCdJoin", 1);
  dbTxtPodrNameJoin = NewNameText(this, "dbTxtPodrNameJoin");
  add(QStringLiteral("Подразд:"), {dbEdEhPodrCdJoin, NewLookupButton(dbEdEhPodrCdJoin, &onLookup), dbTxtPodrNameJoin});
  dbEdEhMdPrsSetDescr = NewKindEdit(this, "dbEdEhMdPrsSetDescr", 2, true);
  btnMdPrsSetClear = NewClearButton(this, "btnMdPrsSetClear");
  add(QStringLiteral("Мед перс:"), {dbEdEhMdPrsSetDescr, NewLookupButton(dbEdEhMdPrsSetDescr, &onLookup), btnMdPrsSetClear});
  dbEdEhCntrctDescr = NewKindEdit(this, "dbEdEhCntrctDescr", 3, true);
  btnCntrctClear = NewClearButton(this, "btnCntrctClear");
  add(QStringLiteral("Договор:"), {dbEdEhCntrctDescr, NewLookupButton(dbEdEhCntrctDescr, &onLookup), btnCntrctClear});
  cmbBxUslGrp = new QComboBox(this);
  cmbBxUslGrp->setObjectName(QStringLiteral("cmbBxUslGrp"));
  DBText1 = NewNameText(this, "DBText1");
  add(QStringLiteral("Группа услуг:"), {cmbBxUslGrp, new QLabel(QStringLiteral("Колич дней:"), this), DBText1});
  dbEdEhUslCdJoinDay = NewKindEdit(this, "dbEdEhUslCdJoinDay", 7);
  dbTxtExtCUslDescrDay = NewNameText(this, "dbTxtExtCUslDescrDay");
  add(QStringLiteral("Услуга к/дня:"),
      {dbEdEhUslCdJoinDay, NewLookupButton(dbEdEhUslCdJoinDay, &onLookup), dbTxtExtCUslDescrDay});
  dbEdEhPrsDirCd = NewKindEdit(this, "dbEdEhPrsDirCd", 5);
  dbTxtPrsDirDescr = NewNameText(this, "dbTxtPrsDirDescr");
  add(QStringLiteral("Направление:"), {dbEdEhPrsDirCd, NewLookupButton(dbEdEhPrsDirCd, &onLookup), dbTxtPrsDirDescr});
  btnPrsDirNew = new QToolButton(this);
  btnPrsDirNew->setObjectName(QStringLiteral("btnPrsDirNew"));
  btnPrsDirNew->setText(QStringLiteral("Н"));
  btnPrsDirNew->setToolTip(QStringLiteral("Новое направление"));
  btnPrsDirNew->setFocusPolicy(Qt::NoFocus);
  // Seven calls of add leave row at 7, so row - 1 is 6, the referral row. Another row added before
  // this line would separate the button from its box.
  grid->addWidget(btnPrsDirNew, row - 1, 2);
  lay->addLayout(grid);
  connect(btnPrsDirNew, &QToolButton::clicked, this, [this] { Run([this] { btnPrsDirNewClick(); }); });
  // activated fires only when the user picks an entry, so filling the combo from code does not
  // write a service group into the course.
  connect(cmbBxUslGrp, &QComboBox::activated, this, [this](int) { Run([this] { cmbBxUslGrpClick(); }); });
  connect(btnMdPrsSetClear, &QToolButton::clicked, this, [this] { Run([this] { ClearCourseField("MDPRSSET_ID"); }); });
  connect(btnCntrctClear, &QToolButton::clicked, this, [this] { Run([this] { ClearCourseField("CNTRCTANNX_ID"); }); });

  actApply = NewWindowAction(this, QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A), "APPLY");
  actApplyAndClose =
      NewWindowAction(this, QStringLiteral("Применить и закрыть"), "actApplyAndClose", QKeySequence(Qt::Key_F2));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actClose", QKeySequence());
  connect(actApply, &QAction::triggered, this, [this] { Run([this] { actApplyExecute(); }); });
  connect(actApplyAndClose, &QAction::triggered, this, [this] { Run([this] { actApplyAndCloseExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { Run([this] { actLookupExecute(); }); });
  connect(actClose, &QAction::triggered, this, &QWidget::close);
  BuildGroups(lay);

  auto* bar = new QHBoxLayout();
  auto button = [this, bar](QAction* a, const char* name) {
    auto* b = new QPushButton(a ? a->text() : QStringLiteral("Помощь"), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (a) connect(b, &QPushButton::clicked, a, &QAction::trigger);
    bar->addWidget(b);
    return b;
  };
  btnApply = button(actApply, "btnApply");
  btnApply->setIcon(ImageIcon(QStringLiteral("APPLY")));
  bar->addStretch(1);
  btnApplyAndClose = button(actApplyAndClose, "btnApplyAndClose");
  btnApplyAndClose->setDefault(true);
  btnHelp = button(nullptr, "btnHelp");
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, AppHelpFile() + QStringLiteral("::/PrsCs.htm#PrsCsEdt>main")); });
  btnClose = button(actClose, "btnClose");
  lay->addLayout(bar);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TfrmPersCursEdt::BuildGroups(QBoxLayout* lay) {
  FOpGroup = NewCursListGroup(this, QStringLiteral("Состав услуг курса лечения"), "grBxPrsCsOp", "dbgEhPrsCsOpCntrct",
                              "actPrsCsOp");
  FDgnsGroup = NewCursListGroup(this, QStringLiteral("Диагноз при выписке"), "grBxPrsCsDgnsEnd", "dbgEhPrsCsDgnsEnd",
                                "actPrsCsDgnsEnd");
  for (const TCursListGroup* g : {&FOpGroup, &FDgnsGroup}) lay->addWidget(g->Box, 1);
  grBxPrsCsOp = FOpGroup.Box;
  dbgEhPrsCsOpCntrct = FOpGroup.Grid;
  actPrsCsOpIns = FOpGroup.Ins;
  actPrsCsOpEdt = FOpGroup.Edt;
  actPrsCsOpDel = FOpGroup.Del;
  grBxPrsCsDgnsEnd = FDgnsGroup.Box;
  dbgEhPrsCsDgnsEnd = FDgnsGroup.Grid;
  actPrsCsDgnsEndIns = FDgnsGroup.Ins;
  actPrsCsDgnsEndEdt = FDgnsGroup.Edt;
  actPrsCsDgnsEndDel = FDgnsGroup.Del;
  const std::pair<QAction*, void (TfrmPersCursEdt::*)()> handlers[] = {
      {actPrsCsOpIns, &TfrmPersCursEdt::actPrsCsOpInsExecute},
      {actPrsCsOpEdt, &TfrmPersCursEdt::actPrsCsOpEdtExecute},
      {actPrsCsOpDel, &TfrmPersCursEdt::actPrsCsOpDelExecute},
      {actPrsCsDgnsEndIns, &TfrmPersCursEdt::actPrsCsDgnsEndInsExecute},
      {actPrsCsDgnsEndEdt, &TfrmPersCursEdt::actPrsCsDgnsEndEdtExecute},
      {actPrsCsDgnsEndDel, &TfrmPersCursEdt::actPrsCsDgnsEndDelExecute}};
  for (const auto& [a, h] : handlers) connect(a, &QAction::triggered, this, [this, h = h] { Run([this, h] { (this->*h)(); }); });
}

void TfrmPersCursEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show event comes from the window system, for example when a minimised window is
  // restored; only a show requested by the program starts the set-up.
  if (!event->spontaneous()) FormShow();
}

void TfrmPersCursEdt::FormShow() {
  // Without a module there is nothing to bind. A dataset already on dSrcPrsCs means the window was
  // set up before, so a repeated show leaves the focus and the bindings alone.
  if (!FDm || dSrcPrsCs->DataSet()) return;
  QString descr;
  if (FDm->Person()) FDm->Person()->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  BindControls();
  SetReqColors(cmbBxUslGrp);
  setWindowTitle(QStringLiteral("Курс лечения: %1").arg(VarToStr(FDm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRSCS_CD"))->Value())));
  FillUslGrp();
  dbEdPrsCsNHist->setFocus();
  UpdateActions();
}

// Attaches the module's datasets to the sources, boxes, texts and grids. UnbindControls lists the
// same controls, so a control added here belongs there too.
void TfrmPersCursEdt::BindControls() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  dSrcPrsCs->SetDataSet(cs);
  dSrcPrsCsDgnsEnd->SetDataSet(FDm->clDSPrsCsDgnsEnd());
  dSrcPrsCsOp->SetDataSet(FDm->IBqryPrsCsOpEdt());
  const QPair<QWidget*, const char*> binds[] = {
      {dbEdPrsCsNHist, "PRSCS_HIST_NMB"},        {dbDtTmEdtEhPrsCsDtBeg, "PRSCS_DT_BEG"},
      {dbDtTmEdtEhPrsCsDtEnd, "PRSCS_DT_END"},   {dbEdPrsCsNmb, "PRSCS_NMB"},
      {dbEdEhPodrCdJoin, "PODR_CD_JOIN"},        {dbEdEhMdPrsSetDescr, "MDPRSSET_DESCR"},
      {dbEdEhCntrctDescr, "C_CNTRCT_DESCR"},     {dbEdEhUslCdJoinDay, "USL_CD_JOIN_DAY"},
      {dbEdEhPrsDirCd, "PRSDIR_CD"}};
  for (const auto& [box, field] : binds) BindBox(box, cs, field);
  const std::pair<TDBTextExt*, const char*> texts[] = {{dbTxtPodrNameJoin, "PODR_NAME_JOIN"},
                                                       {DBText1, "PRSCS_DAY_CNT"},
                                                       {dbTxtExtCUslDescrDay, "C_USL_DESCR_DAY"},
                                                       {dbTxtPrsDirDescr, "C_PRSDIR_DESCR"}};
  // The getter keeps the raw query pointer and the field name. The name is a string literal and
  // lives on, but the query must not be used once the module is gone.
  for (const auto& [t, field] : texts) t->SetField([cs, field = field] { return FieldText(cs, field); });
  dbgEhPrsCsOpCntrct->SetDataSource(dSrcPrsCsOp);
  dbgEhPrsCsOpCntrct->ShowOnlyFields(FDm->IBqryPrsCsOpEdt(), {{"PRSCSOP_DT_BEG", "Дата"},
                                                             {"PRSCSOP_DT_END", "Дата кон"},
                                                             {"C_OPER_DESCR", "Медицинская  услуга"},
                                                             {"C_USL_DESCR", "Услуга"},
                                                             {"PRSCSOP_CNT", "Колич"},
                                                             {"MDPRSSET_DESCR", "Мед перс выполнения"},
                                                             {"MDPRSSET_DESCR_DIR", "Мед перс назначения"}});
  dbgEhPrsCsDgnsEnd->SetDataSource(dSrcPrsCsDgnsEnd);
  dbgEhPrsCsDgnsEnd->ShowOnlyFields(FDm->clDSPrsCsDgnsEnd(),
                                    {{"DSUN_CD", "Код"}, {"C_DSTP_NAME", "Вид"}, {"DS_NAME_JOIN", "Наименование"}});
}

// The owner frees the module next: nothing may keep its datasets.
void TfrmPersCursEdt::UnbindControls() {
  // Deleting its binder cuts a box off from its field; deleting null does nothing. The casts give
  // line edits and date edits one common element type.
  for (QWidget* box : {static_cast<QWidget*>(dbEdPrsCsNHist), static_cast<QWidget*>(dbDtTmEdtEhPrsCsDtBeg),
                       static_cast<QWidget*>(dbDtTmEdtEhPrsCsDtEnd), static_cast<QWidget*>(dbEdPrsCsNmb),
                       static_cast<QWidget*>(dbEdEhPodrCdJoin), static_cast<QWidget*>(dbEdEhMdPrsSetDescr),
                       static_cast<QWidget*>(dbEdEhCntrctDescr), static_cast<QWidget*>(dbEdEhUslCdJoinDay),
                       static_cast<QWidget*>(dbEdEhPrsDirCd)})
    delete TFieldBinder::Of(box);
  for (TDBTextExt* t : {dbTxtPodrNameJoin, DBText1, dbTxtExtCUslDescrDay, dbTxtPrsDirDescr}) t->SetField(nullptr);
  for (TDBGridEh* g : {dbgEhPrsCsOpCntrct, dbgEhPrsCsDgnsEnd}) g->SetDataSource(nullptr);
  for (TDataSource* s : {dSrcPrsCs, dSrcPrsCsDgnsEnd, dSrcPrsCsOp}) s->SetDataSet(nullptr);
}

void TfrmPersCursEdt::FillUslGrp() { FillUslGrpCombo(cmbBxUslGrp, FDm); }

void TfrmPersCursEdt::cmbBxUslGrpClick() { ChooseUslGrp(cmbBxUslGrp, FDm); }

bool TfrmPersCursEdt::HasChanges() const { return IsPrsCsModified(FDm); }

void TfrmPersCursEdt::UpdateActions() {
  const bool changes = HasChanges();
  actApply->setEnabled(changes);
  actApplyAndClose->setEnabled(changes);
  EnableRowActions(FOpGroup, FDm ? FDm->IBqryPrsCsOpEdt() : nullptr);
  EnableRowActions(FDgnsGroup, FDm ? FDm->clDSPrsCsDgnsEnd() : nullptr);
}

// focusWidget() is the window's own remembered focus, so it is known even while another window is
// active. A widget without the look-up property yields 0, meaning no look-up.
int TfrmPersCursEdt::FocusedKind() const {
  const QWidget* w = focusWidget();
  return w ? w->property(cLookupKindProp).toInt() : 0;
}

void TfrmPersCursEdt::FocusChanged(QWidget* now) {
  // now is null when the application loses the focus; then, and for other windows, the actions
  // keep their last state.
  if (!now || now->window() != this) return;
  const int kind = FocusedKind();
  // Kinds 1, 2, 3 and 7 enable the command, while 0 or 5 disables it. actLookupExecute repeats
  // this test, so a new kind has to be added in both places.
  actLookup->setEnabled(kind == 1 || kind == 2 || kind == 3 || kind == 7);
  GiveGroupShortCuts({&FOpGroup, &FDgnsGroup}, now);
}

// Takes the kind from the box itself and does not filter it, so kind 5, which the keyboard command
// skips, would still reach ExecLookup; only 0 is ignored.
void TfrmPersCursEdt::LookupFor(QWidget* box) {
  box->setFocus();
  if (const int kind = box->property(cLookupKindProp).toInt()) FDm->ExecLookup(kind);
}

void TfrmPersCursEdt::actLookupExecute() {
  const int kind = FocusedKind();
  if (kind == 1 || kind == 2 || kind == 3 || kind == 7) FDm->ExecLookup(kind);
}

// The callers pass the ID field, not the description shown in the box. The mode is set before
// clearing, because a dataset takes field changes only in an edit or insert state.
void TfrmPersCursEdt::ClearCourseField(const char* field) {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  DataSetSetMode(cs, 2);
  cs->FieldByName(QLatin1String(field))->Clear();
}

void TfrmPersCursEdt::btnPrsDirNewClick() { EditCursReferral(this, DtMdObj, FDm, -1); }

void TfrmPersCursEdt::actApplyExecute() {
  // A shortcut leaves the focus where it is, so text just typed may still sit in the box. Storing
  // it first puts it into the field before ApplyPrsCs saves.
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  if (!FDm->ApplyPrsCs()) return;
  PostRefresh(parent());
  QCoreApplication::processEvents();
  UpdateActions();
}

void TfrmPersCursEdt::actApplyAndCloseExecute() {
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  if (!FDm->ApplyPrsCs()) return;
  PostRefresh(parent());
  QCoreApplication::processEvents();
  // Set only after a successful apply and just before close(), so closeEvent skips its question. A
  // failed apply returns earlier and leaves the flag false, so closing still asks.
  FReleasing = true;
  close();
}

void TfrmPersCursEdt::actPrsCsOpInsExecute() {
  // true adds a row and false edits the current one. UpdateActions follows because the dialog may
  // have changed the course's modified state or its rows.
  EditCursOperation(FDm, true);
  UpdateActions();
}

void TfrmPersCursEdt::actPrsCsOpEdtExecute() {
  EditCursOperation(FDm, false);
  UpdateActions();
}

void TfrmPersCursEdt::actPrsCsOpDelExecute() {
  FDm->IBqryPrsCsOpEdt()->Delete();
  UpdateActions();
}

void TfrmPersCursEdt::actPrsCsDgnsEndInsExecute() {
  EditCursDgns(FDm, FDm->clDSPrsCsDgnsEnd(), true, false);
  UpdateActions();
}

void TfrmPersCursEdt::actPrsCsDgnsEndEdtExecute() {
  EditCursDgns(FDm, FDm->clDSPrsCsDgnsEnd(), false, false);
  UpdateActions();
}

void TfrmPersCursEdt::actPrsCsDgnsEndDelExecute() {
  FDm->clDSPrsCsDgnsEnd()->Delete();
  UpdateActions();
}

void TfrmPersCursEdt::closeEvent(QCloseEvent* event) {
  // The tests run left to right: after apply-and-close, or without changes, no question appears.
  // If the user declines to drop the edits, the event is ignored and the module stays attached.
  if (!FReleasing && HasChanges() && !AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) {
    event->ignore();
    return;
  }
  FReleasing = false;
  // From here on the close is certain. The module is released while the widgets still exist, since
  // UnbindControls has to reach them.
  ReleaseModule();
  TFormBase::closeEvent(event);
  if (!ShownModal()) {
    NotifyMainFormFree(TCloseAction::caFree, 7);
    // The window is still handling its own close event, so the deletion is left to the event loop.
    // A modal window is not deleted here.
    deleteLater();
  }
}

void TfrmPersCursEdt::ReleaseModule() {
  if (FReleased || !FDm) return;
  // Set before the call, so a second entry while the release is running returns at once.
  // ShowPersCursEdt reads the flag through Released() and no longer treats this window as open.
  FReleased = true;
  ReleaseCursModule(this, FDm, [this] { UnbindControls(); });
}

// Keeps standard exceptions from escaping into Qt's event loop and reports them instead. The rest
// of the failed handler is skipped, including an UpdateActions at its end.
void TfrmPersCursEdt::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void ShowPersCursEdt(QWidget* owner, TDtMdObj* dtMdObj, TPrmPrsCsEdt& prm, TDtMdPersCursEdt*& module,
                     TfrmPersCursEdt*& form, TStringList* windowList, QToolBar* windowBar, quint8 mode) {
  // A closed window stays a child of the owner until its deferred deletion runs. Counting a
  // released one as absent lets a new editor open in that interval.
  TfrmPersCursEdt* open = FindOwnedForm<TfrmPersCursEdt>(owner);
  if (!PrepareCursEditor(owner, open && !open->Released() ? open : nullptr, prm, module, dtMdObj, mode)) return;
  form = TFormBase::CreateWinBtnObj<TfrmPersCursEdt>(owner, dtMdObj, windowList, windowBar,
                                                     QStringLiteral("Курс лечения: %1").arg(prm.PrsCsId), -1);
  // The module must be set before show(), because FormShow returns without binding anything when
  // it finds no module.
  form->SetDtMdPersCursEdt(module);
  form->show();
}
