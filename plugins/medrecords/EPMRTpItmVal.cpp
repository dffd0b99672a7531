/*
 * Shows the allowed values of one template item as a tree per option variant, with a text page
 * beside it, and edits single values in a small second dialog. Both windows work on one
 * TDtMdEPMRTpItmVal, which the main window creates in SetData and deletes in its destructor. The
 * call block carries the key, parent and level of a value from the insert and edit actions into
 * EditVal, which opens the row, runs the dialog and reloads the tree. A value is saved by the
 * small dialog's Ok, while SaveTxt runs on the main window's Ok. SetData has to come before exec,
 * because the first show fills the lists.
 */
#include "EPMRTpItmVal.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMEPMRTpItmVal.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "DllProc.h"
#include "EPMRTpState.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "MemoEdit.h"
#include "PlugInPrm.h"
#include "PrmSortItmLst.h"
#include "UnEPMRInd.h"
#include "UnEPMRTp.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "ZephrinProc.h"

// ------------------------------------------------------------ value dialog

TfrmEPMRTpItmValEdt::TfrmEPMRTpItmValEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmEPMRTpItmValEdt"));
  setWindowTitle(QStringLiteral("Допустимое значение показателя: %1").arg(QString()));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  edVal = new QLineEdit(this);
  edVal->setObjectName(QStringLiteral("edVal"));
  edVal->setMaxLength(80);
  form->addRow(QStringLiteral("Значение:"), edVal);
  chkDeflt = new QCheckBox(QStringLiteral("По умолчанию"), this);
  chkDeflt->setObjectName(QStringLiteral("chkDeflt"));
  form->addRow(QString(), chkDeflt);
  main->addLayout(form);
  auto* row = new QHBoxLayout();
  row->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ок"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) row->addWidget(b);
  main->addLayout(row);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { OkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, QStringLiteral("%s::/RefEPMRTp.htm#EPMRTpItmVal>main")); });
  resize(460, 110);
}

// Only the check box gets a binder, which OkClick finds again with TFieldBinder::Of. The name is
// moved by hand: showEvent reads it from the row and OkClick writes it back. The row must already
// be open, as EditVal arranges.
void TfrmEPMRTpItmValEdt::SetData(TDtMdEPMRTpItmVal* dm) {
  FDm = dm;
  new TFieldBinder(chkDeflt, dm->IBqryEPMRTpItmValEdt, QStringLiteral("EPMRTPIV_DEFLT"), chkDeflt);
}

void TfrmEPMRTpItmValEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimized window is
  // restored. Reading the field again then would overwrite what the user has typed.
  if (FDm && !event->spontaneous()) edVal->setText(Txt(FDm->IBqryEPMRTpItmValEdt, "EPMRTPIV_NAME"));
}

void TfrmEPMRTpItmValEdt::OkClick() {
  if (!FDm) return;
  // The check box goes into the row before SaveVal, since nothing else in this method carries its
  // state there.
  if (auto* b = TFieldBinder::Of(chkDeflt)) b->Store();
  TIBQuery* e = FDm->IBqryEPMRTpItmValEdt;
  // Text of spaces only counts as empty and leaves the field untouched. Other text is written as
  // typed, with its outer spaces.
  if (!edVal->text().trimmed().isEmpty()) {
    // Only a row in browse state is switched to edit. A new row is already in insert state and has
    // to stay there to be saved as an insert.
    if (e->State() == dsBrowse) e->Edit();
    Fld(e, "EPMRTPIV_NAME")->SetValue(edVal->text());
  }
  // When SaveVal gives false the dialog stays open with the input intact.
  if (FDm->SaveVal()) SetModalResult(QDialog::Accepted);
}

// ------------------------------------------------------------ values window

TfrmEPMRTpItmVal::TfrmEPMRTpItmVal(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmEPMRTpItmVal"));
  setWindowTitle(QStringLiteral("Элемент шаблона ЭПМЗ"));
  // The data sources have no parent, so the destructor deletes them.
  dSrcOV = new TDataSource();
  dSrcVal = new TDataSource();
  // Makes one action and adds it to the window, so its shortcut works whichever child has the
  // focus. The same object is then shared by the tool bar, the insert menu and the grid, and a
  // single setEnabled in UpdateActions reaches them all. An empty key or a null image name leaves
  // that part out.
  const auto act = [this](const char* name, const QString& caption, const QKeySequence& key, const char* image,
                          void (TfrmEPMRTpItmVal::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    if (image) a->setIcon(ImageIcon(QLatin1String(image)));
    connect(a, &QAction::triggered, this, [this, a, handler] {
      if (a->isEnabled()) RunClick([this, handler] { (this->*handler)(); });
    });
    addAction(a);
    return a;
  };
  actInsRoot = act("actInsRoot", QStringLiteral("Добавить в корень"), QKeySequence(Qt::Key_Insert), "DATASETINSERT",
                   &TfrmEPMRTpItmVal::InsRootExecute);
  actInsChild = act("actInsChild", QStringLiteral("Добавить подчиненную запись"), {}, nullptr,
                    &TfrmEPMRTpItmVal::InsChildExecute);
  actEdit = act("actEdit", QStringLiteral("Изменить"), QKeySequence(Qt::Key_F9), "DATASETEDIT", &TfrmEPMRTpItmVal::EditExecute);
  actEdit->setToolTip(QStringLiteral("Изменить значение"));
  actDelete = act("actDelete", QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE",
                  &TfrmEPMRTpItmVal::DeleteExecute);
  actDelete->setToolTip(QStringLiteral("Удалить значение"));
  actRefresh = act("actRefresh", QStringLiteral("Обновить"), QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                   &TfrmEPMRTpItmVal::RefreshExecute);
  actRefresh->setToolTip(QStringLiteral("Обновить набор данных"));
  actSort = act("actSort", QStringLiteral("Упорядочить"), {}, nullptr, &TfrmEPMRTpItmVal::SortExecute);
  actTxtEdit = act("actTxtEdit", QStringLiteral("Изменить"), {}, "DATASETEDIT", &TfrmEPMRTpItmVal::TxtEditExecute);
  actTxtEdit->setToolTip(QStringLiteral("Изменить текст"));

  auto* main = new QVBoxLayout(this);
  auto* indRow = new QHBoxLayout();
  indRow->addWidget(new QLabel(QStringLiteral("Показатель:"), this));
  lblInd = new QLabel(this);
  lblInd->setObjectName(QStringLiteral("lblInd"));
  indRow->addWidget(lblInd, 1);
  main->addLayout(indRow);
  auto* body = new QHBoxLayout();
  auto* ovBox = new QGroupBox(QStringLiteral("Вариант применения шаблона"), this);
  auto* ovLay = new QVBoxLayout(ovBox);
  grdOV = new TDBGridEh(ovBox);
  grdOV->setObjectName(QStringLiteral("grdOV"));
  grdOV->SetReadOnly(true);
  ovLay->addWidget(grdOV, 1);
  btnCopy = new QPushButton(QStringLiteral("Скопировать"), ovBox);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnCopy->setIcon(ImageIcon(QStringLiteral("COPY")));
  btnCopy->setToolTip(QStringLiteral("Скопировать значения показателя для другого варианта"));
  ovLay->addWidget(btnCopy);
  body->addWidget(ovBox, 1);
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  auto* valPage = new QWidget(pgCtrl);
  auto* valLay = new QVBoxLayout(valPage);
  auto* bar = new QToolBar(valPage);
  btnAdd = NewInsertMenuButton(bar, "btnAdd", {actInsRoot, actInsChild});
  bar->addWidget(btnAdd);
  bar->addActions({actEdit, actDelete, actRefresh, actSort});
  chkExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), bar);
  chkExpandAll->setObjectName(QStringLiteral("chkExpandAll"));
  chkExpandAll->setChecked(true);
  bar->addWidget(chkExpandAll);
  valLay->addWidget(bar);
  grdVal = new TDBGridEh(valPage);
  grdVal->setObjectName(QStringLiteral("grdVal"));
  grdVal->SetReadOnly(true);
  // With this policy Qt builds the context menu from the grid's own action list, which is filled
  // on the next line.
  grdVal->setContextMenuPolicy(Qt::ActionsContextMenu);
  grdVal->addActions({actInsRoot, actInsChild, actEdit, actDelete, actRefresh, actSort});
  // Going through the action means that a double click does nothing while actEdit is disabled, as
  // it is on an empty tree.
  connect(grdVal, &QAbstractItemView::doubleClicked, actEdit, &QAction::trigger);
  valLay->addWidget(grdVal, 1);
  pgCtrl->addTab(valPage, QStringLiteral("Текстовое значение"));
  auto* txtPage = new QWidget(pgCtrl);
  auto* txtLay = new QVBoxLayout(txtPage);
  memTxt = new QPlainTextEdit(txtPage);
  memTxt->setObjectName(QStringLiteral("memTxt"));
  memTxt->setReadOnly(true);
  txtLay->addWidget(memTxt, 1);
  btnTxtEdit = new QPushButton(QStringLiteral("Изменить"), txtPage);
  btnTxtEdit->setObjectName(QStringLiteral("btnTxtEdit"));
  btnTxtEdit->setToolTip(QStringLiteral("Изменить текст"));
  auto* txtRow = new QHBoxLayout();
  txtRow->addWidget(btnTxtEdit);
  txtRow->addStretch();
  txtLay->addLayout(txtRow);
  pgCtrl->addTab(txtPage, QStringLiteral("Текст"));
  body->addWidget(pgCtrl, 2);
  main->addLayout(body, 1);
  auto* bottom = new QHBoxLayout();
  lblState = new QLabel(this);
  lblState->setObjectName(QStringLiteral("lblState"));
  lblState->setMinimumWidth(120);
  bottom->addWidget(lblState);
  bottom->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) bottom->addWidget(b);
  main->addLayout(bottom);

  connect(btnCopy, &QPushButton::clicked, this, [this] { RunClick([this] { CopyExecute(); }); });
  connect(btnTxtEdit, &QPushButton::clicked, actTxtEdit, &QAction::trigger);
  // The clicked signal comes only from the user, so setting the box in code causes no reload. The
  // current key is passed on to keep the tree on the same value.
  connect(chkExpandAll, &QCheckBox::clicked, this, [this] { RunClick([this] { Refresh(CurValId()); }); });
  // The text is fetched each time page 1 comes up, so the memo shows what the data module holds at
  // that moment. The FDm test matters on the way out too: the destructor clears FDm before it
  // deletes the tab widget.
  connect(pgCtrl, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1 && FDm) memTxt->setPlainText(FDm->CurTxt());
  });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { OkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, QStringLiteral("%s::/RefEPMRTp.htm#RefEPMRTpItmEdt>main")); });
  // Each change in the value dataset, such as a move to another row, sets the actions' enabled
  // state again.
  dSrcVal->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  resize(930, 574);
}

TfrmEPMRTpItmVal::~TfrmEPMRTpItmVal() {
  // The grids observe the datasets: they go first.
  TDtMdEPMRTpItmVal* dm = FDm;
  // UpdateActions and the tab handler both return early on a null FDm, so signals sent while the
  // grids and datasets go away reach nothing half deleted. The local dm keeps the pointer for the
  // delete below. Deleting pgCtrl also takes grdVal and memTxt, which are its descendants.
  FDm = nullptr;  // nothing follows the lists any more
  delete grdOV;
  delete pgCtrl;
  delete dm;
  delete dSrcOV;
  delete dSrcVal;
}

// The item and both blocks stay with the caller and must outlive the window. Call this once: each
// call creates a new data module, and the destructor deletes only the last one held in FDm.
void TfrmEPMRTpItmVal::SetData(TEPMRTpItm* item, TEPMCPrm* prm, TReportPrm* reportPrm) {
  FItem = item;
  FPrm = prm;
  FReportPrm = reportPrm;
  FDm = new TDtMdEPMRTpItmVal(this, DtMdObj, prm);
  dSrcOV->SetDataSet(FDm->clDSEPMRTpOptVal);
  dSrcVal->SetDataSet(FDm->mtEhEPMRTpItmVal);
}

void TfrmEPMRTpItmVal::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // The lists are filled on a real show only. A restore from minimized would otherwise reload
  // everything and lose the current rows.
  if (event->spontaneous() || !FDm) return;
  // The opening size becomes the smallest one, so the window can grow but not shrink below it.
  setMinimumSize(size());
  // The variants are loaded first, because the values and the text below are both asked for by
  // CurOptValId. The -1 in RefreshVals names no value to return to.
  FDm->FillOptValLst(FPrm->EPMRTpId);
  grdOV->BindColumns(dSrcOV, {{"EPMRTPOV_NAME", "Наименование"}});
  grdOV->Column(QStringLiteral("EPMRTPOV_NAME")).Width = 220;
  grdOV->ApplyColumns();
  FDm->RefreshVals(-1, FPrm->EPMRPrmId, FDm->CurOptValId());
  FDm->OpenTxt(FPrm->EPMRPrmId, FDm->CurOptValId());
  grdVal->BindColumns(dSrcVal, {{"EPMRTPIV_NAME", "Значение"}, {"EPMRTPIV_DEFLT", "По умолчанию"}});
  grdVal->Column(QStringLiteral("EPMRTPIV_NAME")).Width = 400;
  grdVal->ApplyColumns();
  // The flag is drawn as a picture: 1 gives SELECT, while 0, null or anything that is not a number
  // falls back to 0 and gives SPACE.
  SetGridImageColumn(grdVal, QStringLiteral("EPMRTPIV_DEFLT"), [](const QVariant& v) {
    return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE");
  });
  ShowValColumn();
  pgCtrl->setCurrentIndex(0);
  lblState->setText(FPrm->EPMRPrmId == -1 ? QStringLiteral("Новая запись") : QStringLiteral("Редактирование"));
  lblInd->setText(FItem ? FItem->Ind()->Name() : QString());
  UpdateActions();
}

// Gives -1 when the dataset is closed or empty. The actions test for it before they use the key,
// since -1 in the call block means a new value.
int TfrmEPMRTpItmVal::CurValId() const {
  TDataSet* t = FDm->mtEhEPMRTpItmVal;
  return t->Active() && !t->IsEmpty() ? Fld(t, "EPMRTPIV_ID")->AsInteger() : -1;
}

// Adding to the root and refreshing stay enabled on an empty tree, as neither needs a current
// value.
void TfrmEPMRTpItmVal::UpdateActions() {
  if (!FDm) return;
  const bool vals = CurValId() != -1;
  for (QAction* a : {actInsChild, actEdit, actDelete, actSort}) a->setEnabled(vals);
}

// Reloads the values of the current variant and asks for the row with the key locate, or none for
// -1. The collapse is done on the dataset before the grid is synced, so the grid takes over the
// tree in its final shape.
void TfrmEPMRTpItmVal::Refresh(int locate) {
  FDm->RefreshVals(locate, FPrm->EPMRPrmId, FDm->CurOptValId());
  if (!chkExpandAll->isChecked()) FDm->mtEhEPMRTpItmVal->FullCollapse();
  grdVal->SyncDataSet();
  ShowValColumn();
  UpdateActions();
}

// The tree column in view, whatever column the located row brought.
void TfrmEPMRTpItmVal::ShowValColumn() {
  grdVal->SetSelectedField(QStringLiteral("EPMRTPIV_NAME"));
  grdVal->horizontalScrollBar()->setValue(0);
}

// The caller first puts the key into EPMRTpItmValId, and for a new value the parent and level too.
// The key is read from the block again after the dialog, so the reload looks for whatever key the
// block holds by then. A cancelled dialog leaves the tree as it was.
bool TfrmEPMRTpItmVal::EditVal() {
  if (!FDm->OpenVal(FPrm->EPMRTpItmValId)) return false;
  std::unique_ptr<TfrmEPMRTpItmValEdt> dlg(TFormBase::CreateObj<TfrmEPMRTpItmValEdt>(this, DtMdObj));
  dlg->SetData(FDm);
  const bool ok = dlg->exec() == QDialog::Accepted;
  if (ok) Refresh(FPrm->EPMRTpItmValId);
  return ok;
}

void TfrmEPMRTpItmVal::InsRootExecute() {
  FPrm->EPMRTpItmValId = -1;
  // A root value has a null parent, not -1, and level 0.
  FPrm->EPMRTpItmValParent.Set(VarNull());
  FPrm->EPMRTpItmValKnd = 0;
  EditVal();
}

void TfrmEPMRTpItmVal::InsChildExecute() {
  if (CurValId() == -1) return;
  FPrm->EPMRTpItmValId = -1;
  FPrm->EPMRTpItmValParent.Set(CurValId());
  // The level is one more than the parent's: under a root value at 0 the new one gets 1, and under
  // that one 2. A parent row without a level counts as 0.
  FPrm->EPMRTpItmValKnd = std::int16_t(VarToIntDef(Val(FDm->mtEhEPMRTpItmVal, "EPMRTPIV_LEV"), 0) + 1);
  EditVal();
}

void TfrmEPMRTpItmVal::EditExecute() {
  if (CurValId() == -1) return;
  FPrm->EPMRTpItmValId = CurValId();
  EditVal();
}

void TfrmEPMRTpItmVal::DeleteExecute() {
  // The key is taken before the question, so the delete applies to the value that was current when
  // the action started. The reload gets -1, because the deleted row can no longer be found.
  const int id = CurValId();
  if (id == -1) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись: %1?").arg(Txt(FDm->mtEhEPMRTpItmVal, "EPMRTPIV_NAME")))) return;
  if (FDm->DeleteVal(id)) Refresh(-1);
}

void TfrmEPMRTpItmVal::RefreshExecute() { Refresh(CurValId()); }

// Lets the user reorder the list that GetValSiblings gives and saves it through RenumberVals. The
// current key is kept aside so that the reload can return to the same value.
void TfrmEPMRTpItmVal::SortExecute() {
  const int cur = CurValId();
  if (cur == -1) return;
  const auto sibs = FDm->GetValSiblings();
  QStringList texts;
  for (const auto& s : sibs) texts << s.Name;
  std::vector<int> order;
  if (!ExecPrmSortItmLst(texts, order)) return;
  std::vector<TDtMdEPMRTpItmVal::TValSibling> sorted;
  // order holds old positions in their new sequence, and texts was built in step with sibs, so an
  // index fits both. For A, B, C an order of 2, 0, 1 gives C, A, B.
  for (int i : order) sorted.push_back(sibs[size_t(i)]);
  if (FDm->RenumberVals(sorted)) Refresh(cur);
}

// The memo dialog works on its own copy, so Cancel changes nothing. On Ok the memo shows the text
// as typed while the data module gets it trimmed; the trimmed form appears when the page is next
// opened. SaveTxt is left to OkClick.
void TfrmEPMRTpItmVal::TxtEditExecute() {
  std::unique_ptr<TfrmMemoEdit> dlg(TFormBase::Create<TfrmMemoEdit>(this));
  dlg->SetMemoText(memTxt->toPlainText());
  if (dlg->exec() != QDialog::Accepted) return;
  memTxt->setPlainText(dlg->MemoText);
  FDm->SetTxt(dlg->MemoText.trimmed());
}

void TfrmEPMRTpItmVal::CopyExecute() {
  // Only variants with a key can take the copy.
  bool any = false;
  TClientDataSet* ov = FDm->clDSEPMRTpOptVal;
  const int idx = ov->FieldByName(QStringLiteral("EPMRTPOV_ID"))->Index();
  // Rows are read by number, without moving to them, so the current variant is still the source of
  // the copy afterwards. The loop stops at the first row that has a key.
  for (int r = 0; r < ov->RecordCount() && !any; ++r) any = !VarIsClear(ov->RowValue(r, idx));
  if (!any) {
    ShowInfoMsg(QStringLiteral("Варианты значения для копирования отсутствуют!"));
    return;
  }
  // The report block doubles as the parameters of the selection dialog: the template goes in
  // through ValVarId and the chosen variant comes back in ValVarSelId.
  FReportPrm->IsShowCloseAfterExecute = false;
  FReportPrm->IsValVarMode = true;
  FReportPrm->ValVarId = FPrm->EPMRTpId;
  void* handle = nullptr;
  bool chosen = false;
  {
    // The inner block releases the interface before DllFree below. Its release runs code in the
    // loaded library, so unloading first would leave the pointer calling into memory that is gone.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreateDb(DtMdObj ? DtMdObj->Database() : nullptr, 0, FReportPrm, nullptr, handle, intf);
    if (intf) chosen = ZephrinShowCustomDlg(intf.Get(), 0, {13}, false) == 1;
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
  if (!chosen) return;
  const int target = FReportPrm->ValVarSelId;
  // A current variant without a key is handed to CopyVariant as -1.
  const QVariant src = FDm->CurOptValId();
  if (!FDm->CopyVariant(FPrm->EPMRTpId, FPrm->EPMRPrmId, VarIsClear(src) ? -1 : src.toInt(), target)) return;
  // After a successful copy the list moves to the variant that received the values.
  ov->Locate(QStringLiteral("EPMRTPOV_ID"), target);
  grdOV->SyncDataSet();
}

void TfrmEPMRTpItmVal::OkClick() {
  if (FDm->SaveTxt()) SetModalResult(QDialog::Accepted);
}

int ExecEPMRTpItmVal(TEPMCPrm* prm, TReportPrm* reportPrm, TDtMdObj* dtMdObj) {
  // The item is declared before the dialog and so destroyed after it, which matters because the
  // dialog keeps a plain pointer to it.
  TEPMRTpItm item(dtMdObj);
  item.SetId(prm->EPMRPrmId);
  item.SetDataSetState(prm->EPMRPrmId == -1 ? dssInsert : dssEdit);
  std::unique_ptr<TfrmEPMRTpItmVal> dlg(TFormBase::CreateObj<TfrmEPMRTpItmVal>(nullptr, dtMdObj));
  dlg->SetData(&item, prm, reportPrm);
  // An item with key -1 is new and has nothing to load. The check below comes after the load
  // because it examines the item's contents. Both early returns give 0, the same number as
  // QDialog::Rejected, so a caller sees them as a cancel.
  if (prm->EPMRPrmId != -1 && !item.Load()) {
    ShowExceptionMsg(nullptr, nullptr, item.LastError());
    return 0;
  }
  if (!TDtMdEPMRTpItmVal::CheckValueItem(item)) return 0;
  return dlg->exec();
}
