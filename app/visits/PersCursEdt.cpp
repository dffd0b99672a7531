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
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersCursEdt*>(box->window())) f->LookupFor(box);
  };
  auto* grid = new QGridLayout();
  int row = 0;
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
  grid->addWidget(btnPrsDirNew, row - 1, 2);
  lay->addLayout(grid);
  connect(btnPrsDirNew, &QToolButton::clicked, this, [this] { Run([this] { btnPrsDirNewClick(); }); });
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
  auto group = [this, lay](const QString& title, const char* name, TDBGridEh*& grid, const char* gridName,
                           QAction*& ins, QAction*& edt, QAction*& del, const char* prefix) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(box);
    auto* tools = new QHBoxLayout();
    const QString p = QLatin1String(prefix);
    ins = NewWindowAction(this, QStringLiteral("Добавить"), (p + "Ins").toLatin1().constData(), QKeySequence(), "DATASETINSERT");
    edt = NewWindowAction(this, QStringLiteral("Изменить"), (p + "Edt").toLatin1().constData(), QKeySequence(), "DATASETEDIT");
    del = NewWindowAction(this, QStringLiteral("Удалить"), (p + "Del").toLatin1().constData(), QKeySequence(), "DATASETDELETE");
    for (QAction* a : {ins, edt, del}) {
      auto* b = new QToolButton(box);
      b->setDefaultAction(a);
      b->setFocusPolicy(Qt::NoFocus);
      tools->addWidget(b);
    }
    tools->addStretch(1);
    l->addLayout(tools);
    grid = new TDBGridEh(box);
    grid->setObjectName(QLatin1String(gridName));
    grid->SetReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addActions({ins, edt, del});
    connect(grid, &QAbstractItemView::doubleClicked, edt, &QAction::trigger);
    l->addWidget(grid, 1);
    lay->addWidget(box, 1);
    return box;
  };
  grBxPrsCsOp = group(QStringLiteral("Состав услуг курса лечения"), "grBxPrsCsOp", dbgEhPrsCsOpCntrct, "dbgEhPrsCsOpCntrct",
                      actPrsCsOpIns, actPrsCsOpEdt, actPrsCsOpDel, "actPrsCsOp");
  grBxPrsCsDgnsEnd = group(QStringLiteral("Диагноз при выписке"), "grBxPrsCsDgnsEnd", dbgEhPrsCsDgnsEnd, "dbgEhPrsCsDgnsEnd",
                           actPrsCsDgnsEndIns, actPrsCsDgnsEndEdt, actPrsCsDgnsEndDel, "actPrsCsDgnsEnd");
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
  if (!event->spontaneous()) FormShow();
}

void TfrmPersCursEdt::FormShow() {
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

void TfrmPersCursEdt::FillUslGrp() {
  cmbBxUslGrp->clear();
  TUslGrpLst* list = FDm->UslGrpLst();
  for (int i = 0; i < list->Count(); ++i) {
    auto* g = static_cast<TUslGrp*>(list->GetItem(i));
    cmbBxUslGrp->addItem(QStringLiteral("%1, %2").arg(g->Id()).arg(g->Name()), g->Id());
  }
  const int idx = cmbBxUslGrp->findData(VarToIntDef(FDm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("USLGRP_ID"))->Value(), -1));
  cmbBxUslGrp->setCurrentIndex(idx);
  if (idx >= 0) cmbBxUslGrpClick();
}

void TfrmPersCursEdt::cmbBxUslGrpClick() {
  if (cmbBxUslGrp->currentIndex() < 0) return;
  const int id = cmbBxUslGrp->currentData().toInt();
  FDm->SetUslGrpIdx(FDm->UslGrpLst()->IndexOfId(id));
  if (!FDm->UslGrp()) return;
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  TField* f = cs->FieldByName(QStringLiteral("USLGRP_ID"));
  const bool differs = VarToIntDef(f->Value(), -1) != FDm->UslGrp()->Id();
  if (cs->State() == dsInsert || differs) {
    if (cs->State() == dsBrowse) cs->Edit();
    f->SetValue(FDm->UslGrp()->Id());
  }
}

bool TfrmPersCursEdt::HasChanges() const {
  if (!FDm || !FDm->IBqryPrsCsEdt()->Active()) return false;
  if (FDm->IBqryPrsCsEdt()->State() != dsBrowse) return true;
  TClientDataSet* dgns = FDm->clDSPrsCsDgnsEnd();
  if (dgns->Active() && dgns->State() == dsBrowse && dgns->ChangeCount() > 0) return true;
  TIBQuery* op = FDm->IBqryPrsCsOpEdt();
  return op->Active() && op->State() == dsBrowse && op->UpdatesPending();
}

void TfrmPersCursEdt::UpdateActions() {
  const bool changes = HasChanges();
  actApply->setEnabled(changes);
  actApplyAndClose->setEnabled(changes);
  const bool ops = FDm && FDm->IBqryPrsCsOpEdt()->Active() && FDm->IBqryPrsCsOpEdt()->RecordCount() > 0;
  const bool dgns = FDm && FDm->clDSPrsCsDgnsEnd()->Active() && FDm->clDSPrsCsDgnsEnd()->RecordCount() > 0;
  actPrsCsOpEdt->setEnabled(ops);
  actPrsCsOpDel->setEnabled(ops);
  actPrsCsDgnsEndEdt->setEnabled(dgns);
  actPrsCsDgnsEndDel->setEnabled(dgns);
}

int TfrmPersCursEdt::FocusedKind() const {
  const QWidget* w = focusWidget();
  return w ? w->property(cLookupKindProp).toInt() : 0;
}

void TfrmPersCursEdt::FocusChanged(QWidget* now) {
  if (!now || now->window() != this) return;
  const int kind = FocusedKind();
  actLookup->setEnabled(kind == 1 || kind == 2 || kind == 3 || kind == 7);
  // Ins, F9 and Ctrl+Del belong to the group that has the focus.
  for (QAction* a : {actPrsCsOpIns, actPrsCsOpEdt, actPrsCsOpDel, actPrsCsDgnsEndIns, actPrsCsDgnsEndEdt, actPrsCsDgnsEndDel})
    a->setShortcut(QKeySequence());
  const auto give = [](QAction* ins, QAction* edt, QAction* del) {
    ins->setShortcut(QKeySequence(Qt::Key_Insert));
    edt->setShortcut(QKeySequence(Qt::Key_F9));
    del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  };
  if (grBxPrsCsOp->isAncestorOf(now)) give(actPrsCsOpIns, actPrsCsOpEdt, actPrsCsOpDel);
  else if (grBxPrsCsDgnsEnd->isAncestorOf(now)) give(actPrsCsDgnsEndIns, actPrsCsDgnsEndEdt, actPrsCsDgnsEndDel);
}

void TfrmPersCursEdt::LookupFor(QWidget* box) {
  box->setFocus();
  if (const int kind = box->property(cLookupKindProp).toInt()) FDm->ExecLookup(kind);
}

void TfrmPersCursEdt::actLookupExecute() {
  const int kind = FocusedKind();
  if (kind == 1 || kind == 2 || kind == 3 || kind == 7) FDm->ExecLookup(kind);
}

void TfrmPersCursEdt::ClearCourseField(const char* field) {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  DataSetSetMode(cs, 2);
  cs->FieldByName(QLatin1String(field))->Clear();
}

void TfrmPersCursEdt::btnPrsDirNewClick() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  TDtMdPrsDirEdt dm(nullptr, DtMdObj, cs->FieldByName(QStringLiteral("PRS_CD"))->AsInteger(), -1, -1);
  if (!dm.OpenPrsDir()) {
    ShowExceptionMsg(this, nullptr, dm.LastErrMsg());
    return;
  }
  std::unique_ptr<TfrmPersDirEdt> dlg(TFormBase::CreateObj<TfrmPersDirEdt>(nullptr, DtMdObj));
  dlg->SetDtMdPrsDirEdt(&dm);
  if (dlg->exec() != QDialog::Accepted) return;
  if (cs->State() == dsBrowse) cs->Edit();
  cs->FieldByName(QStringLiteral("PRSDIR_CD"))->SetValue(dm.PrsDirCd());
}

void TfrmPersCursEdt::actApplyExecute() {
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
  FReleasing = true;
  close();
}

void TfrmPersCursEdt::actPrsCsOpInsExecute() { EditOperation(true); }

void TfrmPersCursEdt::actPrsCsOpEdtExecute() { EditOperation(false); }

// The operation dialog on a new or the current row; a row the dialog did
// not post (cancelled, or the dialog could not open) drops its changes.
void TfrmPersCursEdt::EditOperation(bool append) {
  TIBQuery* op = FDm->IBqryPrsCsOpEdt();
  TfrmPersCursOpEdt dlg;
  dlg.SetDtMdPersCursEdt(FDm);
  auto drop = qScopeGuard([this, op] {
    if (op->State() != dsBrowse) op->Cancel();
    UpdateActions();
  });
  if (append) op->Append();
  else op->Edit();
  dlg.ShowModal();
}

void TfrmPersCursEdt::actPrsCsOpDelExecute() {
  FDm->IBqryPrsCsOpEdt()->Delete();
  UpdateActions();
}

namespace {
// The diagnosis dialog on the discharge diagnoses, the disease character off.
void EditDischargeDgns(TDtMdPersCursEdt* dm, bool append) {
  std::unique_ptr<TfrmDgnsEdt> dlg(TFormBase::Create<TfrmDgnsEdt>(nullptr));
  dlg->SetLookupDt(dm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate());
  dlg->SetDSChEnabled(false);
  dlg->dSrcDgns->SetDataSet(dm->clDSPrsCsDgnsEnd());
  if (append) dm->clDSPrsCsDgnsEnd()->Append();
  dlg->exec();
}
}  // namespace

void TfrmPersCursEdt::actPrsCsDgnsEndInsExecute() {
  EditDischargeDgns(FDm, true);
  UpdateActions();
}

void TfrmPersCursEdt::actPrsCsDgnsEndEdtExecute() {
  EditDischargeDgns(FDm, false);
  UpdateActions();
}

void TfrmPersCursEdt::actPrsCsDgnsEndDelExecute() {
  FDm->clDSPrsCsDgnsEnd()->Delete();
  UpdateActions();
}

void TfrmPersCursEdt::closeEvent(QCloseEvent* event) {
  if (!FReleasing && HasChanges() && !AskYesNo(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) {
    event->ignore();
    return;
  }
  FReleasing = false;
  ReleaseModule();
  TFormBase::closeEvent(event);
  if (!ShownModal()) {
    NotifyMainFormFree(TCloseAction::caFree, 7);
    deleteLater();
  }
}

void TfrmPersCursEdt::ReleaseModule() {
  if (FReleased || !FDm) return;
  FReleased = true;
  PostRefresh(parent());
  QCoreApplication::processEvents();
  FDm->ClosePrsCsEdt();
  UnbindControls();
  if (QObject* owner = parent()) {
    TWinMsgEvent free(cWmFormFree, 0, 0);
    QCoreApplication::sendEvent(owner, &free);
  }
  QCoreApplication::processEvents();
}

void TfrmPersCursEdt::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void ShowPersCursEdt(QWidget* owner, TDtMdObj* dtMdObj, TPrmPrsCsEdt& prm, TDtMdPersCursEdt*& module,
                     TfrmPersCursEdt*& form, TStringList* windowList, QToolBar* windowBar, quint8 mode) {
  TfrmPersCursEdt* open = FindOwnedForm<TfrmPersCursEdt>(owner);
  if (open && !open->Released()) {
    if (prm.EdtPrsCsId != prm.PrsCsId) {
      ShowInfoMsg(QStringLiteral("Не закрыта форма редактирования курса лечения: %1").arg(prm.EdtPrsCsId));
      return;
    }
    prm.Mode = 1;
    open->show();
    open->raise();
    open->activateWindow();
    return;
  }
  prm.EdtPrsCsId = prm.PrsCsId;
  if (!module) module = new TDtMdPersCursEdt(nullptr, &prm, dtMdObj);
  if (!module->OpenPrsCsEdt(mode)) {
    TWinMsgEvent free(cWmFormFree, 0, 0);
    QCoreApplication::sendEvent(owner, &free);
    QCoreApplication::processEvents();
    return;
  }
  form = TFormBase::CreateWinBtnObj<TfrmPersCursEdt>(owner, dtMdObj, windowList, windowBar,
                                                     QStringLiteral("Курс лечения: %1").arg(prm.PrsCsId), -1);
  form->SetDtMdPersCursEdt(module);
  form->show();
}
