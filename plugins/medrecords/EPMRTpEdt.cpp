/*
 * Edits one record template: its header and, on three tabs, its items, specialities and variants
 * of use. FDm holds the datasets and saves; the header waits in the controls until StoreHeader
 * passes it on, while the tabs open separate dialogs that exchange keys through FPrm, after which
 * the dataset is reloaded. The tabs stay disabled until the template has a key, so a new template
 * must be applied first. SetModified and the data sources both lead to UpdateActions, which
 * decides what is enabled.
 */
#include "EPMRTpEdt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMEPMRTpEdt.h"
#include "DMEPMRTpItmEdt.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "EPMRTpItmEdt.h"
#include "EPMRTpItmVal.h"
#include "EPMRTpMdSpcEdt.h"
#include "EPMRTpOptValEdt.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmSortItmLst.h"
#include "RefTree.h"
#include "UnEPMRTp.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// Falls back to today's date when no session variables exist.
QDate tpEdtWorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

// Errors of the handler go through RunClick. The image may be null for an action without an icon.
// Adding the action to the form makes its shortcut work even when no visible button or menu
// carries it.
QAction* tpEdtAction(TfrmEPMRTpEdt* form, const char* name, const QString& caption, const char* image,
                     void (TfrmEPMRTpEdt::*handler)()) {
  auto* a = new QAction(caption, form);
  a->setObjectName(QLatin1String(name));
  a->setShortcutContext(Qt::WindowShortcut);
  if (image) a->setIcon(ImageIcon(QLatin1String(image)));
  QObject::connect(a, &QAction::triggered, form, [form, a, handler] {
    if (a->isEnabled()) form->RunClick([form, handler] { (form->*handler)(); });
  });
  form->addAction(a);
  return a;
}

// The button takes its text, icon and enabled state from the action, so UpdateActions has to set
// only the action.
QToolButton* tpEdtButton(QWidget* parent, QAction* a) {
  auto* b = new QToolButton(parent);
  b->setDefaultAction(a);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return b;
}
}  // namespace

TfrmEPMRTpEdt::TfrmEPMRTpEdt(QWidget* owner, TEPMCPrm* prm, TDtMdObj* dtMdObj) : TFormBase(owner), FPrm(prm) {
  setObjectName(QStringLiteral("frmEPMRTpEdt"));
  SetDtMdObj(dtMdObj);
  // The order matters from here on: the data module is given the fixed field list, the data
  // sources need the module's datasets, and the tabs built further down use the actions.
  FFixFieldLst = new TEPMRTpFixFieldLst(true);
  FDm = new TDtMdEPMRTpEdt(this, dtMdObj, FFixFieldLst);
  FReportPrm = TReportPrm();
  FReportPrm.ScaleNum = gScaleNum;
  FReportPrm.ScaleDen = gScaleDen;
  dSrcItm = new TDataSource(FDm->mtEhEPMRTpItm);
  dSrcSpc = new TDataSource(FDm->IBqryEPMRTpMdSpc);
  dSrcOV = new TDataSource(FDm->IBqryEPMRTpOptVal);
  BuildActions();

  auto* main = new QVBoxLayout(this);
  auto* head = new QGridLayout();
  edName = new QLineEdit(this);
  edName->setObjectName(QStringLiteral("edName"));
  edName->setMaxLength(160);
  cmbGrp = new QComboBox(this);
  cmbGrp->setObjectName(QStringLiteral("cmbGrp"));
  cmbGrp->setEditable(false);
  chkDtBeg = new QCheckBox(this);
  chkDtBeg->setObjectName(QStringLiteral("chkDtBeg"));
  dtBeg = NewDateEdit(this);
  dtBeg->setObjectName(QStringLiteral("dtBeg"));
  chkDtEnd = new QCheckBox(this);
  chkDtEnd->setObjectName(QStringLiteral("chkDtEnd"));
  dtEnd = NewDateEdit(this);
  dtEnd->setObjectName(QStringLiteral("dtEnd"));
  chkProfExam = new QCheckBox(QStringLiteral("Профилактический осмотр"), this);
  chkProfExam->setObjectName(QStringLiteral("chkProfExam"));
  chLstFixFld = new TCheckListBox(this);
  chLstFixFld->setObjectName(QStringLiteral("chLstFixFld"));
  head->addWidget(new QLabel(QStringLiteral("Наименование:"), this), 0, 0);
  head->addWidget(edName, 0, 1, 1, 3);
  head->addWidget(new QLabel(QStringLiteral("Группа:"), this), 1, 0);
  head->addWidget(cmbGrp, 1, 1, 1, 3);
  auto* dates = new QHBoxLayout();
  dates->addWidget(new QLabel(QStringLiteral("Дата начала:"), this));
  dates->addWidget(chkDtBeg);
  dates->addWidget(dtBeg);
  dates->addSpacing(12);
  dates->addWidget(new QLabel(QStringLiteral("Дата окончания:"), this));
  dates->addWidget(chkDtEnd);
  dates->addWidget(dtEnd);
  dates->addStretch();
  head->addLayout(dates, 2, 0, 1, 4);
  head->addWidget(chkProfExam, 3, 0, 1, 4);
  auto* fixBox = new QVBoxLayout();
  fixBox->addWidget(new QLabel(QStringLiteral("Фиксированные показатели:"), this));
  fixBox->addWidget(chLstFixFld);
  head->addLayout(fixBox, 0, 4, 5, 1);
  head->setColumnStretch(1, 2);
  head->setColumnStretch(4, 1);
  main->addLayout(head);

  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  pgCtrl->addTab(BuildItmTab(), QStringLiteral("Элемент шаблона"));
  pgCtrl->addTab(BuildSpcTab(), QStringLiteral("Специальность"));
  pgCtrl->addTab(BuildOVTab(), QStringLiteral("Вариант применения"));
  main->addWidget(pgCtrl, 1);

  auto* bottom = new QHBoxLayout();
  lblState = new QLabel(this);
  lblState->setObjectName(QStringLiteral("lblState"));
  lblState->setMinimumWidth(120);
  bottom->addWidget(lblState);
  bottom->addStretch();
  btnApply = new QPushButton(QStringLiteral("Применить"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnApply, btnOk, btnCancel, btnHelp}) bottom->addWidget(b);
  main->addLayout(bottom);

  // Only these two controls are bound to fields of the template's row. The group, the dates and
  // the fixed fields are loaded in showEvent and go back through StoreHeader.
  new TFieldBinder(edName, FDm->IBqryEPMRTpEdt, QStringLiteral("EPMRTP_NAME"), edName);
  new TFieldBinder(chkProfExam, FDm->IBqryEPMRTpEdt, QStringLiteral("EPMRTP_PROF_EXAM"), chkProfExam);

  // The button triggers the action, so a click and the shortcut take the same path.
  connect(btnApply, &QPushButton::clicked, actApply, &QAction::trigger);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { OkExecute(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, QStringLiteral("%s::/RefEPMRTp.htm#EPMRTpEdt>main")); });
  // What marks the header changed.
  connect(edName, &QLineEdit::textEdited, this, [this] { SetModified(true); });
  // The signals used for the name, the group and the check boxes come from the user alone, so
  // filling these controls in code does not mark the header changed.
  connect(cmbGrp, &QComboBox::activated, this, [this] { SetModified(true); });
  connect(chkProfExam, &QCheckBox::clicked, this, [this] { SetModified(true); });
  for (QCheckBox* c : {chkDtBeg, chkDtEnd})
    connect(c, &QCheckBox::clicked, this, [this] {
      ShowDates();
      SetModified(true);
    });
  for (QDateEdit* d : {dtBeg, dtEnd}) connect(d, &QDateEdit::editingFinished, this, [this] { SetModified(true); });
  // This signal also comes from marks set in showEvent, hence the flag.
  connect(chLstFixFld, &QListWidget::itemChanged, this, [this] {
    if (!FFilling) SetModified(true);
  });
  connect(pgCtrl, &QTabWidget::currentChanged, this, [this](int i) { TabChanged(i); });
  // A move to another row or a reload can change what is allowed, for example moving an item to
  // the root. The handlers are attached only now because UpdateActions touches the buttons and
  // tabs built above.
  for (TDataSource* s : {dSrcItm, dSrcSpc, dSrcOV}) s->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dSrcOV->OnStateChange = dSrcItm->OnDataChange;

  resize(767, 536);
  // The outcome of opening is left in EPMRTpPrmId, 0 for success and -1 for failure, where
  // ExecEPMRTpEdt looks before showing the window.
  FPrm->EPMRTpPrmId = FDm->Open(FPrm->EPMRTpIdSrc, FPrm->EPMRTpId) ? 0 : -1;
  if (FPrm->EPMRTpPrmId == 0) SyncGrids();
}

TfrmEPMRTpEdt::~TfrmEPMRTpEdt() {
  // The grids observe the datasets: they go first.
  TDtMdEPMRTpEdt* dm = FDm;
  // UpdateActions and the selection handler test this pointer, so signals sent while the grids are
  // being destroyed find nothing to work on.
  FDm = nullptr;  // nothing follows the lists any more
  delete pgCtrl;
  delete dm;
  // The sources outlive the grids bound to them, and the fixed field list outlives the data module
  // that was given it.
  for (TDataSource* s : {dSrcItm, dSrcSpc, dSrcOV}) delete s;
  delete FFixFieldLst;
}

// Only Apply gets a lasting shortcut here; those of the tabs' actions are handed out by
// TabChanged.
void TfrmEPMRTpEdt::BuildActions() {
  actApply = tpEdtAction(this, "actApply", QStringLiteral("Применить"), "APPLY", &TfrmEPMRTpEdt::ApplyExecute);
  actApply->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  actItmInsRoot = tpEdtAction(this, "actItmInsRoot", QStringLiteral("Добавить в корень"), "DATASETINSERT",
                              &TfrmEPMRTpEdt::ItmInsRootExecute);
  actItmInsChild = tpEdtAction(this, "actItmInsChild", QStringLiteral("Добавить подчиненную запись"), nullptr,
                               &TfrmEPMRTpEdt::ItmInsChildExecute);
  actItmEdit = tpEdtAction(this, "actItmEdit", QStringLiteral("Изменить"), "DATASETEDIT", &TfrmEPMRTpEdt::ItmEditExecute);
  actItmDelete =
      tpEdtAction(this, "actItmDelete", QStringLiteral("Удалить"), "DATASETDELETE", &TfrmEPMRTpEdt::ItmDeleteExecute);
  actItmMove = tpEdtAction(this, "actItmMove", QStringLiteral("Переместить"), nullptr, &TfrmEPMRTpEdt::ItmMoveExecute);
  actItmMoveRoot = tpEdtAction(this, "actItmMoveRoot", QStringLiteral("Переместить в корень"), nullptr,
                               &TfrmEPMRTpEdt::ItmMoveRootExecute);
  actItmSort = tpEdtAction(this, "actItmSort", QStringLiteral("Упорядочить"), nullptr, &TfrmEPMRTpEdt::ItmSortExecute);
  actItmVal = tpEdtAction(this, "actItmVal", QStringLiteral("Значение"), nullptr, &TfrmEPMRTpEdt::ItmValExecute);
  actItmRefresh =
      tpEdtAction(this, "actItmRefresh", QStringLiteral("Обновить"), "REFRESH", &TfrmEPMRTpEdt::ItmRefreshExecute);
  actSpcIns = tpEdtAction(this, "actSpcIns", QStringLiteral("Добавить"), "DATASETINSERT", &TfrmEPMRTpEdt::SpcInsExecute);
  actSpcEdit = tpEdtAction(this, "actSpcEdit", QStringLiteral("Изменить"), "DATASETEDIT", &TfrmEPMRTpEdt::SpcEditExecute);
  actSpcDelete =
      tpEdtAction(this, "actSpcDelete", QStringLiteral("Удалить"), "DATASETDELETE", &TfrmEPMRTpEdt::SpcDeleteExecute);
  actSpcRefresh =
      tpEdtAction(this, "actSpcRefresh", QStringLiteral("Обновить"), "REFRESH", &TfrmEPMRTpEdt::SpcRefreshExecute);
  actOVIns = tpEdtAction(this, "actOVIns", QStringLiteral("Добавить"), "DATASETINSERT", &TfrmEPMRTpEdt::OVInsExecute);
  actOVEdit = tpEdtAction(this, "actOVEdit", QStringLiteral("Изменить"), "DATASETEDIT", &TfrmEPMRTpEdt::OVEditExecute);
  actOVDelete =
      tpEdtAction(this, "actOVDelete", QStringLiteral("Удалить"), "DATASETDELETE", &TfrmEPMRTpEdt::OVDeleteExecute);
  actOVRefresh = tpEdtAction(this, "actOVRefresh", QStringLiteral("Обновить"), "REFRESH", &TfrmEPMRTpEdt::OVRefreshExecute);
}

QWidget* TfrmEPMRTpEdt::BuildItmTab() {
  auto* page = new QWidget(this);
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QToolBar(page);
  btnItmAdd = NewInsertMenuButton(bar, "btnItmAdd", {actItmInsRoot, actItmInsChild});
  bar->addWidget(btnItmAdd);
  bar->addWidget(tpEdtButton(bar, actItmEdit));
  bar->addWidget(tpEdtButton(bar, actItmDelete));
  bar->addWidget(tpEdtButton(bar, actItmRefresh));
  btnItmMore = new QToolButton(bar);
  btnItmMore->setObjectName(QStringLiteral("btnItmMore"));
  btnItmMore->setText(QStringLiteral("Ещё"));
  auto* moreMenu = new QMenu(btnItmMore);
  moreMenu->addActions({actItmMoveRoot, actItmMove});
  moreMenu->addSeparator();
  moreMenu->addAction(actItmSort);
  moreMenu->addSeparator();
  moreMenu->addAction(actItmVal);
  btnItmMore->setMenu(moreMenu);
  btnItmMore->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(btnItmMore);
  // The record navigator.
  bar->addSeparator();
  // Takes the dataset's move as a member pointer. The dataset is tested at each click, so a closed
  // one is left alone.
  const auto nav = [this, bar](const char* name, const QString& hint, void (TDataSet::*move)()) {
    auto* a = bar->addAction(hint);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, move] {
      TDataSet* ds = FDm->mtEhEPMRTpItm;
      if (ds->Active()) (ds->*move)();
    });
  };
  nav("navFirst", QStringLiteral("|<"), &TDataSet::First);
  nav("navPrior", QStringLiteral("<"), &TDataSet::Prior);
  nav("navNext", QStringLiteral(">"), &TDataSet::Next);
  nav("navLast", QStringLiteral(">|"), &TDataSet::Last);
  chkExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), bar);
  chkExpandAll->setObjectName(QStringLiteral("chkExpandAll"));
  chkExpandAll->setChecked(true);
  bar->addWidget(chkExpandAll);
  // The tree's expansion is decided when the items are loaded, so the switch reloads them and
  // returns to the current item.
  connect(chkExpandAll, &QCheckBox::clicked, this, [this] { RunClick([this] { RefreshItems(CurItmId()); }); });
  lay->addWidget(bar);
  grdItm = new TDBGridEh(page);
  grdItm->setObjectName(QStringLiteral("grdItm"));
  grdItm->SetReadOnly(true);
  // Several items can be picked for one move; the other item actions work on the current row.
  grdItm->SetMultiSelect(true);
  grdItm->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* sep1 = new QAction(grdItm);
  sep1->setSeparator(true);
  auto* sep2 = new QAction(grdItm);
  sep2->setSeparator(true);
  auto* sep3 = new QAction(grdItm);
  sep3->setSeparator(true);
  // The grid's own actions serve as its context menu, so their order here is the order of the
  // menu.
  grdItm->addActions({actItmInsRoot, actItmInsChild, actItmEdit, actItmDelete, actItmRefresh, sep1, actItmMoveRoot, actItmMove,
                      sep2, actItmSort, sep3, actItmVal});
  // Triggering the action, not its handler, means a double click does nothing while editing is
  // disabled.
  connect(grdItm, &QAbstractItemView::doubleClicked, actItmEdit, &QAction::trigger);
  lay->addWidget(grdItm, 1);
  return page;
}

QWidget* TfrmEPMRTpEdt::BuildSpcTab() {
  auto* page = new QWidget(this);
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QToolBar(page);
  for (QAction* a : {actSpcIns, actSpcEdit, actSpcDelete, actSpcRefresh}) bar->addWidget(tpEdtButton(bar, a));
  lay->addWidget(bar);
  grdSpc = new TDBGridEh(page);
  grdSpc->setObjectName(QStringLiteral("grdSpc"));
  grdSpc->SetReadOnly(true);
  grdSpc->setContextMenuPolicy(Qt::ActionsContextMenu);
  grdSpc->addActions({actSpcIns, actSpcEdit, actSpcDelete, actSpcRefresh});
  connect(grdSpc, &QAbstractItemView::doubleClicked, actSpcEdit, &QAction::trigger);
  lay->addWidget(grdSpc, 1);
  return page;
}

QWidget* TfrmEPMRTpEdt::BuildOVTab() {
  auto* page = new QWidget(this);
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QToolBar(page);
  for (QAction* a : {actOVIns, actOVEdit, actOVDelete, actOVRefresh}) bar->addWidget(tpEdtButton(bar, a));
  lay->addWidget(bar);
  grdOV = new TDBGridEh(page);
  grdOV->setObjectName(QStringLiteral("grdOV"));
  grdOV->SetReadOnly(true);
  grdOV->setContextMenuPolicy(Qt::ActionsContextMenu);
  grdOV->addActions({actOVIns, actOVEdit, actOVDelete, actOVRefresh});
  connect(grdOV, &QAbstractItemView::doubleClicked, actOVEdit, &QAction::trigger);
  lay->addWidget(grdOV, 1);
  return page;
}

// Binds the grids to the open datasets; it runs after opening, on showing and after Apply. The
// selection is tracked again each time, after the item grid has its columns.
void TfrmEPMRTpEdt::SyncGrids() {
  grdItm->BindColumns(dSrcItm, {{"EPMRTPITM_NAME", "Наименование элемента или показателя"},
                                {"EPMRIND_ID", "Показатель"},
                                {"C_EPMRINDTP_NAME", "Тип показателя"}});
  // An item with an indicator gets the mark image, an item without one a blank image instead of a
  // bare id.
  SetGridImageColumn(grdItm, QStringLiteral("EPMRIND_ID"), [](const QVariant& v) {
    return VarIsClear(v) ? QStringLiteral("SPACE") : QStringLiteral("SELECT");
  });
  grdItm->Column(QStringLiteral("EPMRTPITM_NAME")).Width = 420;
  grdItm->Column(QStringLiteral("EPMRIND_ID")).Width = 80;
  grdItm->ApplyColumns();
  TrackSelection();
  grdSpc->BindColumns(dSrcSpc, {{"MDSPC_CD_V021", "Код"}, {"MDSPC_NAME", "Наименование"}});
  grdOV->BindColumns(dSrcOV, {{"EPMRTPOV_NAME", "Наименование"}});
}

void TfrmEPMRTpEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  // The size at showing becomes the smallest size the user can shrink the window to.
  setMinimumSize(size());
  FFilling = true;
  // The groups: the empty entry for none, then "key, name" by key.
  cmbGrp->clear();
  // The key -1 stands for no group, here as well as in what StoreHeader passes on.
  cmbGrp->addItem(QString(), -1);
  try {
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT EPMRTPGRP_ID, EPMRTPGRP_NAME FROM EPMRTPGRP ORDER BY EPMRTPGRP_ID"), {}, false);
    for (; !q->Eof(); q->Next())
      cmbGrp->addItem(QStringLiteral("%1, %2").arg(q->Fields(0).AsInteger()).arg(q->Fields(1).AsString()),
                      q->Fields(0).AsInteger());
    q->Close();
  } catch (const std::exception& e) {
    // A failed query is reported and the window still opens, with whatever groups were read.
    AppHandleException(this, e);
  }
  // findData gives -1 for a group not in the list, and the empty entry is then shown.
  const int grp = cmbGrp->findData(FDm->EPMRTp->GrpId());
  cmbGrp->setCurrentIndex(grp < 0 ? 0 : grp);
  const QVariant b = FDm->EPMRTp->DtBeg(), e = FDm->EPMRTp->DtEnd();
  chkDtBeg->setChecked(!VarIsClear(b));
  // A template without a start date offers the working date, which takes effect only if the user
  // ticks the box.
  dtBeg->setDate(VarIsClear(b) ? tpEdtWorkDate() : b.toDate());
  chkDtEnd->setChecked(!VarIsClear(e));
  if (!VarIsClear(e)) dtEnd->setDate(e.toDate());
  ShowDates();
  chLstFixFld->clear();
  // The boxes are added in the order of the list; StoreHeader returns the marks by position and
  // relies on it.
  for (int i = 0; i < FFixFieldLst->Count(); ++i) {
    auto* f = static_cast<TEPMRTpFixField*>(FFixFieldLst->GetItem(i));
    chLstFixFld->SetChecked(chLstFixFld->AddItem(f->Name()), f->Checked());
  }
  FFilling = false;
  // Setting the index sends no signal when the first tab is already current, so TabChanged is
  // called directly to hand out the shortcuts.
  pgCtrl->setCurrentIndex(0);
  TabChanged(0);
  SyncGrids();
  // Comes last, so the window starts unmodified with Apply disabled, whatever the filling touched.
  SetModified(false);
}

// A checked picker shows the short date, an unchecked one nothing.
void TfrmEPMRTpEdt::ShowDates() {
  for (auto [chk, dt] : {std::pair{chkDtBeg, dtBeg}, std::pair{chkDtEnd, dtEnd}}) {
    dt->setEnabled(chk->isChecked());
    // Unchecked, the picker keeps its date but shows no text.
    dt->setStyleSheet(chk->isChecked() ? QString() : QStringLiteral("QDateEdit { color: transparent; }"));
  }
}

// The one place where the flag changes, so the state text and the Apply button cannot drift away
// from it.
void TfrmEPMRTpEdt::SetModified(bool value) {
  FModified = value;
  ShowEPMRTpRowStateText();
  UpdateActions();
}

// A row being inserted wins over the modified flag: a new template keeps the text for a new record
// while the user types, until it is saved.
void TfrmEPMRTpEdt::ShowEPMRTpRowStateText() {
  TDataSet* q = FDm->IBqryEPMRTpEdt;
  if (q->Active() && q->State() == dsInsert) lblState->setText(QStringLiteral("Новая запись"));
  else if (FModified || (q->Active() && q->State() == dsEdit)) lblState->setText(QStringLiteral("Редактирование"));
  else lblState->setText(QStringLiteral("Просмотр"));
}

// The three tabs share four keys: insert, edit, delete and refresh. Qt treats a key held by two
// enabled actions of one window as ambiguous and triggers neither, so all keys are taken away
// before the current tab gets them. With index 1, Insert runs actSpcIns and F9 runs actSpcEdit. An
// index outside 0 to 2 leaves no tab with keys.
void TfrmEPMRTpEdt::TabChanged(int index) {
  QAction* const tabs[3][4] = {{actItmInsRoot, actItmEdit, actItmDelete, actItmRefresh},
                               {actSpcIns, actSpcEdit, actSpcDelete, actSpcRefresh},
                               {actOVIns, actOVEdit, actOVDelete, actOVRefresh}};
  for (auto& row : tabs)
    for (QAction* a : row) a->setShortcut(QKeySequence());
  if (index < 0 || index > 2) return;
  const QKeySequence keys[4] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_F9),
                                QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_R)};
  for (int i = 0; i < 4; ++i) tabs[index][i]->setShortcut(keys[i]);
}

// A template has the id -1 until it is first saved.
bool TfrmEPMRTpEdt::Saved() const { return FDm && FDm->TemplateId() != -1; }

// Gives -1 for a closed or empty dataset, which the item handlers take as nothing to act on.
int TfrmEPMRTpEdt::CurItmId() const {
  TDataSet* t = FDm->mtEhEPMRTpItm;
  return t->Active() && !t->IsEmpty() ? Fld(t, "EPMRTPITM_ID")->AsInteger() : -1;
}

// With no current row the result is an invalid QVariant, so callers test it with VarIsClear or
// convert it with a default.
QVariant TfrmEPMRTpEdt::CurValue(TDataSource* src, const char* field) const {
  TDataSet* ds = src->DataSet();
  return ds && ds->Active() && !ds->IsEmpty() ? Val(ds, field) : QVariant();
}

// Adding needs a template with a key, because the new row refers to it; editing and deleting need
// a row in the dataset.
void TfrmEPMRTpEdt::UpdateActions() {
  if (!FDm) return;
  actApply->setEnabled(FModified);
  btnApply->setEnabled(FModified);
  const bool saved = Saved();
  const bool itms = !IsDataSetEmpty(FDm->mtEhEPMRTpItm);
  actItmInsRoot->setEnabled(saved);
  actItmInsChild->setEnabled(saved && itms);
  btnItmAdd->setEnabled(saved);
  for (QAction* a : {actItmEdit, actItmDelete, actItmMove, actItmSort, actItmVal}) a->setEnabled(itms);
  // Root items have level 0, so only deeper ones can go to the root. The level is that of the
  // current row, not of the whole selection.
  actItmMoveRoot->setEnabled(itms && VarToIntDef(CurValue(dSrcItm, "EPMRTPITM_LEV"), 0) > 0);
  const bool spcs = !IsDataSetEmpty(FDm->IBqryEPMRTpMdSpc);
  actSpcIns->setEnabled(saved);
  actSpcEdit->setEnabled(spcs);
  actSpcDelete->setEnabled(spcs);
  const bool ovs = !IsDataSetEmpty(FDm->IBqryEPMRTpOptVal);
  actOVIns->setEnabled(saved);
  actOVEdit->setEnabled(ovs);
  actOVDelete->setEnabled(ovs);
  // Until the template has its key the tabs stay out of reach.
  for (int i = 0; i < pgCtrl->count(); ++i) pgCtrl->widget(i)->setEnabled(saved);
}

void TfrmEPMRTpEdt::StoreHeader() {
  // An editor still being typed in writes its field first.
  for (QWidget* w : {static_cast<QWidget*>(edName), static_cast<QWidget*>(chkProfExam)})
    if (auto* b = TFieldBinder::Of(w)) b->Store();
  // The marks go by position in the fixed field list, not by name.
  std::vector<bool> checked;
  for (int i = 0; i < chLstFixFld->Count(); ++i) checked.push_back(chLstFixFld->Checked(i));
  // An unticked date is passed as null even though its picker still keeps a date; a group without
  // valid data counts as -1.
  FDm->StoreHeader(edName->text(), cmbGrp->currentData().isValid() ? cmbGrp->currentData().toInt() : -1,
                   chkDtBeg->isChecked() ? QVariant(dtBeg->date()) : VarNull(),
                   chkDtEnd->isChecked() ? QVariant(dtEnd->date()) : VarNull(), chkProfExam->isChecked(), checked);
}

// Saves without closing. When StoreHeader raises, the message is shown and nothing is saved; when
// Save fails, the modified flag stays, so the user can correct the header and try again.
void TfrmEPMRTpEdt::ApplyExecute() {
  try {
    StoreHeader();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось применить заголовок шаблона"), e);
    return;
  }
  if (!FDm->Save()) return;
  // For a new template this also opens the tabs, because UpdateActions now finds a key.
  SetModified(false);
  SyncGrids();
}

void TfrmEPMRTpEdt::OkExecute() {
  StoreHeader();  // a failure goes to the application's handler; the window stays
  if (!FDm->Save()) return;
  // The caller reads the key from here; a new template has one only after Save.
  FPrm->EPMRTpId = FDm->TemplateId();
  SetModalResult(QDialog::Accepted);
}

// Reloads the items and stands on the given one; -1 asks for no particular item.
void TfrmEPMRTpEdt::RefreshItems(int locate) {
  FDm->RefreshItems(locate, chkExpandAll->isChecked());
  // The selection goes first: clearing it may run the tracking handler against the reloaded rows,
  // and the order list is then emptied of anything that handler left. Picks made before the reload
  // must not reach a later move.
  grdItm->ClearSelection();
  FSelOrder.clear();
  grdItm->SyncDataSet();
  UpdateActions();
}

// Describes the new item through FPrm: id -1 for not yet stored, a null parent and level 0. After
// Ok the id in FPrm is the item to stand on.
void TfrmEPMRTpEdt::ItmInsRootExecute() {
  if (!Saved()) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRPrmId = -1;
  FPrm->EPMRVar.Set(VarNull());
  FPrm->EPMRPrmNmb = 0;
  if (ExecEPMRTpItmEdt(FPrm, 0, DtMdObj) == QDialog::Accepted) RefreshItems(FPrm->EPMRPrmId);
}

// The current item becomes the parent and the new level is one deeper: under an item of level 1
// the child gets 2.
void TfrmEPMRTpEdt::ItmInsChildExecute() {
  if (!Saved() || CurItmId() == -1) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRVar.Set(CurItmId());
  FPrm->EPMRPrmNmb = std::int16_t(VarToIntDef(CurValue(dSrcItm, "EPMRTPITM_LEV"), 0) + 1);
  FPrm->EPMRPrmId = -1;
  if (ExecEPMRTpItmEdt(FPrm, 0, DtMdObj) == QDialog::Accepted) RefreshItems(FPrm->EPMRPrmId);
}

// A real id in EPMRPrmId, where the insert handlers put -1, makes the dialog edit that item.
void TfrmEPMRTpEdt::ItmEditExecute() {
  if (CurItmId() == -1) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRPrmId = CurItmId();
  if (ExecEPMRTpItmEdt(FPrm, 0, DtMdObj) == QDialog::Accepted) RefreshItems(FPrm->EPMRPrmId);
}

void TfrmEPMRTpEdt::ItmDeleteExecute() {
  if (CurItmId() == -1) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Показатель': '%1'?")
                       .arg(VarToStr(CurValue(dSrcItm, "EPMRTPITM_NAME")))))
    return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRPrmId = CurItmId();
  // The deleted item cannot be found again, so no row is asked for.
  if (DeleteEPMRTpItm(FPrm, DtMdObj)) RefreshItems(-1);
}

// The picked items in the order the user picked them.
void TfrmEPMRTpEdt::TrackSelection() {
  // SyncGrids calls this after every binding, possibly with the same selection model, so the
  // handler must bear being connected twice: removing an absent id changes nothing, and an id is
  // added only if not yet there.
  FSelOrder.clear();
  QItemSelectionModel* sel = grdItm->selectionModel();
  if (!sel) return;
  connect(sel, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& picked, const QItemSelection& dropped) {
            TDataSet* t = FDm ? FDm->mtEhEPMRTpItm : nullptr;
            if (!t || !t->Active()) return;
            const int idx = t->FieldByName(QStringLiteral("EPMRTPITM_ID"))->Index();
            // A selected row brings an index for each of its columns; counting column 0 alone
            // gives one id per row. Rows past the record count are skipped, since the dataset may
            // have shrunk under the selection.
            for (const QModelIndex& i : dropped.indexes())
              if (i.column() == 0 && i.row() < t->RecordCount())
                std::erase(FSelOrder, t->RowValue(i.row(), idx).toInt());
            for (const QModelIndex& i : picked.indexes()) {
              if (i.column() != 0 || i.row() >= t->RecordCount()) continue;
              const int id = t->RowValue(i.row(), idx).toInt();
              if (std::find(FSelOrder.begin(), FSelOrder.end(), id) == FSelOrder.end()) FSelOrder.push_back(id);
            }
          });
}

// The grid decides what is selected, FSelOrder only the order. With 7, 3, 9 tracked and rows 3, 5,
// 7 selected, the result is 7, 3, 5: 9 is no longer selected, and 5, picked without being tracked,
// goes to the end. Needs the item dataset to have its fields, as the id column is looked up at
// once.
std::vector<int> TfrmEPMRTpEdt::SelectedItmIds() const {
  TDataSet* t = FDm->mtEhEPMRTpItm;
  std::vector<int> shown;
  const int idx = t->FieldByName(QStringLiteral("EPMRTPITM_ID"))->Index();
  for (int row : grdItm->SelectedRows()) shown.push_back(t->RowValue(row, idx).toInt());
  std::vector<int> ids;
  for (int id : FSelOrder)
    if (std::find(shown.begin(), shown.end(), id) != shown.end()) ids.push_back(id);
  for (int id : shown)
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  return ids;
}

void TfrmEPMRTpEdt::ItmMoveExecute() {
  // Read before the picker opens, so the move concerns what was selected when the user asked for
  // it.
  const std::vector<int> ids = SelectedItmIds();
  if (ids.empty()) {
    FDm->MoveItems(ids, VarNull(), -1);  // the message about the selection
    return;
  }
  TfrmRefTree picker(this);
  picker.setWindowTitle(QStringLiteral("Справочник 'Показатель ЭПМЗ'"));
  // The tree is filled step by step: a null node asks for the top level, a given node for its
  // children.
  picker.OnFillRoot = [this](TfrmRefTree*, QTreeWidget* tree) { FDm->FillMoveNodes(tree, nullptr); };
  picker.OnFillNode = [this](TfrmRefTree*, QTreeWidget* tree, QTreeWidgetItem* node) { FDm->FillMoveNodes(tree, node); };
  if (picker.exec() != QDialog::Accepted) return;
  // The chosen node's key and level tell where the items go; afterwards the grid stands on the
  // item picked first.
  if (FDm->MoveItems(ids, picker.KeyValue, picker.KeyLevel)) RefreshItems(ids.front());
}

// A null key with level -1 stands for the root. The current item is read only after a successful
// move.
void TfrmEPMRTpEdt::ItmMoveRootExecute() {
  if (FDm->MoveItems(SelectedItmIds(), VarNull(), -1)) RefreshItems(CurItmId());
}

// Orders the current item among its siblings only. The dialog returns old positions in their new
// order: for names A, B, C the answer 2, 0, 1 gives C, A, B, and Renumber stores that sequence.
// Cancelling changes nothing.
void TfrmEPMRTpEdt::ItmSortExecute() {
  const int cur = CurItmId();
  if (cur == -1) return;
  const std::vector<TDtMdEPMRTpEdt::TSibling> sibs = FDm->GetSiblings(cur);
  QStringList texts;
  for (const auto& s : sibs) texts << s.Name;
  std::vector<int> order;
  if (!ExecPrmSortItmLst(texts, order)) return;
  std::vector<TDtMdEPMRTpEdt::TSibling> sorted;
  for (int i : order) sorted.push_back(sibs[size_t(i)]);
  if (FDm->Renumber(sorted)) RefreshItems(cur);
}

// Nothing is reloaded afterwards, and the dialog's result is not used.
void TfrmEPMRTpEdt::ItmValExecute() {
  if (CurItmId() == -1) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRPrmId = CurItmId();
  ExecEPMRTpItmVal(FPrm, &FReportPrm, DtMdObj);
}

void TfrmEPMRTpEdt::ItmRefreshExecute() { RefreshItems(CurItmId()); }

// Id -1 asks the dialog for a new row. The key left in FPrm after Ok is then looked up in the
// reloaded dataset, and the grid is synchronized last so that it follows that row.
void TfrmEPMRTpEdt::SpcInsExecute() {
  if (!Saved()) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRTpMdSpcId = -1;
  if (ExecEPMRTpMdSpcEdt(FPrm, DtMdObj) != QDialog::Accepted) return;
  FDm->RefreshMdSpcs();
  FDm->IBqryEPMRTpMdSpc->Locate(QStringLiteral("MDSPC_ID"), int(FPrm->EPMRTpMdSpcId));
  grdSpc->SyncDataSet();
  UpdateActions();
}

// The row is looked up by the key FPrm holds after the dialog, not by the one read before it.
void TfrmEPMRTpEdt::SpcEditExecute() {
  const QVariant id = CurValue(dSrcSpc, "MDSPC_ID");
  if (VarIsClear(id)) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRTpMdSpcId = std::int16_t(id.toInt());
  if (ExecEPMRTpMdSpcEdt(FPrm, DtMdObj) != QDialog::Accepted) return;
  FDm->RefreshMdSpcs();
  FDm->IBqryEPMRTpMdSpc->Locate(QStringLiteral("MDSPC_ID"), int(FPrm->EPMRTpMdSpcId));
  grdSpc->SyncDataSet();
  UpdateActions();
}

// The row is identified by template and speciality together, so both keys are set before deleting.
// The question shows the speciality's code, and the list is reloaded only after a successful
// deletion.
void TfrmEPMRTpEdt::SpcDeleteExecute() {
  const QVariant id = CurValue(dSrcSpc, "MDSPC_ID");
  if (VarIsClear(id)) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись 'Специальность': %1?").arg(VarToStr(CurValue(dSrcSpc, "MDSPC_CD_V021")))))
    return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRTpMdSpcId = std::int16_t(id.toInt());
  if (DeleteEPMRTpMdSpc(FPrm, DtMdObj)) SpcRefreshExecute();
}

// Unlike the insert and edit handlers, it looks up no row after reloading.
void TfrmEPMRTpEdt::SpcRefreshExecute() {
  FDm->RefreshMdSpcs();
  grdSpc->SyncDataSet();
  UpdateActions();
}

// Variants of use have a key of their own, -1 for a new one; reload, lookup and grid follow in the
// same order as for specialities.
void TfrmEPMRTpEdt::OVInsExecute() {
  if (!Saved()) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRTpOptValId = -1;
  if (ExecEPMRTpOptValEdt(FPrm, DtMdObj) != QDialog::Accepted) return;
  FDm->RefreshOptVals();
  FDm->IBqryEPMRTpOptVal->Locate(QStringLiteral("EPMRTPOV_ID"), FPrm->EPMRTpOptValId);
  grdOV->SyncDataSet();
  UpdateActions();
}

// An empty list gives a null key, and the handler ends before FPrm is touched.
void TfrmEPMRTpEdt::OVEditExecute() {
  const QVariant id = CurValue(dSrcOV, "EPMRTPOV_ID");
  if (VarIsClear(id)) return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRTpOptValId = id.toInt();
  if (ExecEPMRTpOptValEdt(FPrm, DtMdObj) != QDialog::Accepted) return;
  FDm->RefreshOptVals();
  FDm->IBqryEPMRTpOptVal->Locate(QStringLiteral("EPMRTPOV_ID"), FPrm->EPMRTpOptValId);
  grdOV->SyncDataSet();
  UpdateActions();
}

// FPrm is filled only after the user agrees, so a refusal leaves it as it was.
void TfrmEPMRTpEdt::OVDeleteExecute() {
  const QVariant id = CurValue(dSrcOV, "EPMRTPOV_ID");
  if (VarIsClear(id)) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Вариант применения': '%1'?")
                       .arg(VarToStr(CurValue(dSrcOV, "EPMRTPOV_NAME")))))
    return;
  FPrm->EPMRTpId = FDm->TemplateId();
  FPrm->EPMRTpOptValId = id.toInt();
  if (DeleteEPMRTpOptVal(FPrm, DtMdObj)) OVRefreshExecute();
}

void TfrmEPMRTpEdt::OVRefreshExecute() {
  FDm->RefreshOptVals();
  grdOV->SyncDataSet();
  UpdateActions();
}

// The constructor opens the template and leaves the outcome in prm. If that failed, the window is
// never shown and 0 is returned, the same value as QDialog::Rejected. The dialog is destroyed on
// return, so the caller finds the template's key in prm after Ok.
int ExecEPMRTpEdt(TEPMCPrm* prm, TDtMdObj* dtMdObj) {
  std::unique_ptr<TfrmEPMRTpEdt> dlg(new TfrmEPMRTpEdt(nullptr, prm, dtMdObj));
  dlg->DoCreate();
  if (prm->EPMRTpPrmId != 0) return 0;
  return dlg->exec();
}
