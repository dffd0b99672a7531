/*
 * Browses a tree table one level at a time: the grid shows the children of one parent, and the
 * list above it holds the rows passed on the way down. OpenLevel moves FParId, FLevel and the
 * query together. Going down adds a path line; going up or double-clicking a line removes lines
 * and reopens the level that line came from, so the path has to stay in step with FLevel.
 * FormCreate makes the data module and opens the roots before the window is first shown. FormMode
 * 1 turns the window into a chooser that returns SelectedId.
 */
#include "RefLevelTree.h"

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMRefLevelTree.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FormActions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Data slots of a path line: the parent whose children were listed, the row that was entered and
// the level it stood on. Together they are the arguments OpenLevel needs to go back there.
enum { cRoleParId = Qt::UserRole, cRoleId, cRoleLevel };
constexpr int cIndentPath = 5;  // blanks per level in the path list
}  // namespace

// Whole percent, rounded to the nearest: 1 of 3 gives 33%, 2 of 3 gives 67%. A count of zero or
// less gives 0% instead of a division by zero, and the 100.0 keeps the arithmetic in floating
// point.
QString RefTreePercentText(int done, int count) {
  return QString::number(count > 0 ? int(std::lround(100.0 * done / count)) : 0) + QLatin1Char('%');
}

// Only the widgets are built here; the factory is kept for FormCreate. FDm does not exist yet, so
// the lambdas connected below may use it only when they run, not while they are being connected.
TfrmRefLevelTree::TfrmRefLevelTree(QWidget* owner, TModuleFactory factory, const QString& name, const QString& caption,
                                   const QString& descrCaption, const std::vector<std::pair<QString, QString>>& columns)
    : TFormBase(owner), dSrcTree(new TDataSource), FFactory(std::move(factory)), FColumns(columns) {
  setObjectName(name);
  setWindowTitle(caption);
  auto* lay = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  lay->setMenuBar(menu);
  tlBar = new QToolBar(this);
  tlBar->setObjectName(QStringLiteral("tlBar"));
  dbNav = new TDBNavigatorExt(tlBar);
  dbNav->setObjectName(QStringLiteral("dbNav"));
  NavigatorSetEditHints(dbNav);
  dbNav->Button(TDBNavigatorExt::nbRefresh)->setVisible(false);
  connect(dbNav, &TDBNavigatorExt::ButtonClicked, this, [this](int b) {
    RunClick([this, b] { DataSetNavigate(FDm->IBDSTree, b); });
  });
  tlBar->addWidget(dbNav);
  lay->addWidget(tlBar);
  grBxPath = new QGroupBox(QStringLiteral("Состояние предыдущего уровня"), this);
  auto* pathLay = new QVBoxLayout(grBxPath);
  lstVwPath = new QTreeWidget(grBxPath);
  lstVwPath->setObjectName(QStringLiteral("lstVwPath"));
  lstVwPath->setColumnCount(1);
  lstVwPath->setHeaderLabels({QStringLiteral("Наименование")});
  lstVwPath->setRootIsDecorated(false);
  lstVwPath->setMaximumHeight(90);
  connect(lstVwPath, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { RunClick([this, item] { PathItemDoubleClick(item); }); });
  pathLay->addWidget(lstVwPath);
  lay->addWidget(grBxPath);
  dbgTree = new TDBGridEh(this);
  dbgTree->setObjectName(QStringLiteral("dbgTree"));
  // The filter lets the form take F2 and F9 before the grid handles them.
  dbgTree->installEventFilter(this);
  connect(dbgTree, &QAbstractItemView::doubleClicked, this, [this] { RunClick([this] { actLevelDownExecute(); }); });
  lay->addWidget(dbgTree, 1);
  FDescrRow = new QWidget(this);
  auto* descr = new QHBoxLayout(FDescrRow);
  descr->setContentsMargins(0, 0, 0, 0);
  lblDescrCaption = new QLabel(descrCaption, FDescrRow);
  descr->addWidget(lblDescrCaption);
  lblDescr = new QLabel(FDescrRow);
  lblDescr->setObjectName(QStringLiteral("lblDescr"));
  QFont bold = lblDescr->font();
  bold.setBold(true);
  lblDescr->setFont(bold);
  lblDescr->setStyleSheet(QStringLiteral("color: navy"));
  lblDescr->setWordWrap(true);
  descr->addWidget(lblDescr, 1);
  lay->addWidget(FDescrRow);
  pnlModal = new QWidget(this);
  pnlModal->setObjectName(QStringLiteral("pnlModal"));
  pnlModal->setLayout(NewOkCancelRow(pnlModal, btnOk, btnCancel, QStringLiteral("Ok")));
  lay->addWidget(pnlModal);
  stBar = new TStatusBar(this);
  for (int w : {300, 100, 100}) stBar->AddPanel(w);
  lay->addWidget(stBar);
  // The actions have to exist before the menu, the tool buttons and the button connections that
  // refer to them.
  BuildActions();
  BuildMenu(menu);
  for (QAction* a : {actLevelUp, actLevelDown, actRefreshDS, actPrint, actUpdDescr}) {
    auto* b = new QToolButton(tlBar);
    b->setDefaultAction(a);
    // A click on the bar leaves the keyboard focus where it was, for example in the grid.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlBar->addWidget(b);
  }
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  resize(600, 480);
}

// Second stage of the construction, done once. FCreated is set before the work starts, so a later
// call only returns the first outcome and a failed opening is not tried again.
bool TfrmRefLevelTree::FormCreate() {
  if (FCreated) return FOpened;
  FCreated = true;
  FDm = FFactory(DtMdObj ? DtMdObj->Database() : nullptr);
  // As a child of the window the module is deleted by Qt after the destructor body, which still
  // closes its dataset.
  FDm->setParent(this);
  dSrcTree->OnStateChange = [this](TDataSource*, TField*) {
    StatusBarShowState(stBar, 1, FDm->IBDSTree);
    UpdateActions();
  };
  dSrcTree->OnDataChange = [this](TDataSource*, TField*) {
    const TDataSet* ds = FDm->IBDSTree;
    // A closed or empty level has no current row, so the label is blanked and does not keep the
    // text of the level before.
    lblDescr->setText(ds->Active() && !ds->IsEmpty() ? ds->FieldByName(FDm->Def().Descr)->AsString() : QString());
    UpdateActions();
  };
  // Opening: the roots; an error is shown and the window is not used.
  try {
    OpenLevel(-1, 0);
    FOpened = true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // The dataset is attached after the handlers are set and the opening was tried, so the
  // notifications that follow find FDm and the label ready.
  dSrcTree->SetDataSet(FDm->IBDSTree);
  if (FOpened) {
    dbgTree->BindColumns(dSrcTree, FColumns);
    for (size_t i = 0; i < FColumns.size(); ++i) {
      TColumnEh& c = dbgTree->Column(FColumns[i].first);
      c.Title = FColumns[i].second;
      c.Width = i == 0 ? 320 : 120;
    }
    dbgTree->ApplyColumns();
  }
  stBar->SetPanelText(2, QString());
  // This call is made after a failed opening too; FDm exists by then, but its dataset may not be
  // open.
  ModuleCreated();
  UpdateActions();
  return FOpened;
}

// The grid is detached from the source and the source from the dataset before the dataset closes,
// so closing it cannot call the handlers, which write to widgets. FDm is null when FormCreate
// never ran. dSrcTree was created without a parent and is deleted by hand.
TfrmRefLevelTree::~TfrmRefLevelTree() {
  GridColWidthsFree(FColWidths);
  dbgTree->SetDataSource(nullptr);
  dSrcTree->SetDataSet(nullptr);
  if (FDm) FDm->IBDSTree->Close();
  delete dSrcTree;
}

void TfrmRefLevelTree::BuildActions() {
  // A null method leaves the callback empty. Closing and cancelling use this and are connected to
  // triggered separately.
  const auto act = [this](const char* caption, const char* name, const QKeySequence& key, void (TfrmRefLevelTree::*run)()) {
    return NewRunAction(this, QString::fromUtf8(caption), name, key, nullptr, [this, run] {
      if (run) (this->*run)();
    });
  };
  actFormClose = act("Закрыть", "actFormClose", QKeySequence(Qt::ALT | Qt::Key_X), nullptr);
  connect(actFormClose, &QAction::triggered, this, [this] { if (actFormClose->isEnabled()) close(); });
  actFindPict = act("Поиск по шаблону", "actFindPict", QKeySequence(Qt::CTRL | Qt::Key_F), nullptr);
  actIncLocate = act("Поиск по первому вхождению", "actIncLocate", QKeySequence(Qt::CTRL | Qt::Key_I), nullptr);
  actPrint = act("Печать", "actPrint", QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmRefLevelTree::actPrintExecute);
  actRefreshDS = act("Обновить", "actRefreshDS", QKeySequence(Qt::CTRL | Qt::Key_R), &TfrmRefLevelTree::actRefreshDSExecute);
  actFieldClear = act("Очистить поле", "actFieldClear", QKeySequence(), &TfrmRefLevelTree::actFieldClearExecute);
  // Ctrl+P stays with the print; the level up takes Ctrl+U.
  actLevelUp = act("Предыдущий уровень", "actLevelUp", QKeySequence(Qt::CTRL | Qt::Key_U), &TfrmRefLevelTree::actLevelUpExecute);
  actLevelUp->setToolTip(QStringLiteral("Предыдущий уровень|[Ctrl]+[U]"));
  actLevelDown = act("Следующий уровень", "actLevelDown", QKeySequence(Qt::CTRL | Qt::Key_N), &TfrmRefLevelTree::actLevelDownExecute);
  actOk = act("Ok", "actOk", QKeySequence(Qt::ALT | Qt::Key_Return), &TfrmRefLevelTree::actOkExecute);
  actCancel = act("Отмена", "actCancel", QKeySequence(Qt::Key_Escape), nullptr);
  connect(actCancel, &QAction::triggered, this, [this] { if (actCancel->isEnabled()) reject(); });
  actRecordCount = act("Количество записей", "actRecordCount", QKeySequence(Qt::ALT | Qt::Key_C), nullptr);
  actUpdDescr = act("Обновить описание", "actUpdDescr", QKeySequence(), &TfrmRefLevelTree::actUpdDescrExecute);
}

void TfrmRefLevelTree::BuildMenu(QMenuBar* menu) {
  QMenu* file = menu->addMenu(QStringLiteral("Файл"));
  for (QAction* a : {actLevelUp, actLevelDown, actRefreshDS, actFieldClear, actPrint, actFormClose}) file->addAction(a);
  QMenu* service = menu->addMenu(QStringLiteral("Сервис"));
  for (QAction* a : {actFindPict, actIncLocate}) service->addAction(a);
  for (QAction* a : {actRecordCount, actUpdDescr}) service->addAction(a);
}

// OK and Cancel belong to mode 1 and closing to mode 0, so Escape works only in the chooser. The
// way up depends on FLevel alone, while the data commands need a successful first opening.
void TfrmRefLevelTree::UpdateActions() {
  for (QAction* a : {actPrint, actRefreshDS, actFieldClear, actLevelDown, actUpdDescr}) a->setEnabled(FOpened);
  actLevelUp->setEnabled(FLevel > 0);
  actOk->setEnabled(FormMode == 1);
  actCancel->setEnabled(FormMode == 1);
  actFormClose->setEnabled(FormMode == 0);
}

// FLevel is set before the query runs because the dataset's notifications end in UpdateActions,
// which reads it. An invalid locateId skips the search; a valid one puts the cursor back on a
// known row.
void TfrmRefLevelTree::OpenLevel(int parId, qint16 level, const QVariant& locateId) {
  FParId = parId;
  FLevel = level;
  FDm->OpenLevel(parId, level);
  if (locateId.isValid()) FDm->IBDSTree->Locate(FDm->Def().Id, locateId);
  UpdateActions();
}

void TfrmRefLevelTree::actLevelDownExecute() {
  TDataSet* ds = FDm->IBDSTree;
  if (FLevel >= TDtMdRefLevelTree::cLastLevel) {
    ShowInfoMsg(QStringLiteral("Это последний уровень!"));
    return;
  }
  // The id becomes the parent of the next level, so an empty level, a null id and a row still
  // being inserted are refused.
  TField* id = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(FDm->Def().Id) : nullptr;
  if (!id || id->IsNull() || ds->State() == dsInsert) {
    ShowInfoMsg(QStringLiteral("Родительский уровень не может быть пустым!"));
    return;
  }
  // The path line is filled before OpenLevel replaces the rows it is read from. For row 42 with
  // parent 7 on level 1 it keeps 7, 42 and 1, and then level 2 opens for parent 42.
  auto* item = new QTreeWidgetItem(lstVwPath);
  // The list is flat, so depth is drawn with blanks: none for a root, 10 for a row of level 2.
  item->setText(0, QString(cIndentPath * FLevel, QLatin1Char(' ')) + ds->FieldByName(FDm->Def().Name)->AsString());
  item->setData(0, cRoleParId, ds->FieldByName(FDm->Def().Par)->AsInteger());
  item->setData(0, cRoleId, id->AsInteger());
  item->setData(0, cRoleLevel, int(FLevel));
  OpenLevel(id->AsInteger(), qint16(FLevel + 1));
}

// The last path line is the step that led here. A line holding 7, 42 and 1 reopens level 1 under
// parent 7 with the cursor on row 42; its data is copied out before the line is deleted.
void TfrmRefLevelTree::actLevelUpExecute() {
  if (FLevel == 0 || lstVwPath->topLevelItemCount() == 0) return;
  QTreeWidgetItem* item = lstVwPath->topLevelItem(lstVwPath->topLevelItemCount() - 1);
  const int parId = item->data(0, cRoleParId).toInt();
  const int id = item->data(0, cRoleId).toInt();
  delete item;
  OpenLevel(parId, qint16(FLevel - 1), id);
}

// Returns to the level of the clicked line and drops that line with those below it. With lines for
// levels 0, 1 and 2, a double click on the middle one reopens level 1 and leaves one line. The
// values are read first because the loop deletes the item itself.
void TfrmRefLevelTree::PathItemDoubleClick(QTreeWidgetItem* item) {
  const int index = lstVwPath->indexOfTopLevelItem(item);
  if (index < 0) return;
  const int parId = item->data(0, cRoleParId).toInt();
  const int id = item->data(0, cRoleId).toInt();
  const auto level = qint16(item->data(0, cRoleLevel).toInt());
  while (lstVwPath->topLevelItemCount() > index) delete lstVwPath->topLevelItem(index);
  OpenLevel(parId, level, id);
}

// Refreshing returns to the roots and does not reload the open level; the path is cleared so that
// it agrees with level 0.
void TfrmRefLevelTree::actRefreshDSExecute() {
  lstVwPath->clear();
  OpenLevel(-1, 0);
}

void TfrmRefLevelTree::actFieldClearExecute() { ClearDbControlField(QApplication::focusWidget()); }

// A missing template is reported before any data is prepared. Once PrepareRepData has succeeded,
// CloseRepData runs whether the report is shown or throws, and an error is passed on afterwards.
void TfrmRefLevelTree::actPrintExecute() {
  const QString path = FDm->TemplatePath();
  if (!QFileInfo::exists(path)) {
    ShowErrorMsg(QStringLiteral("Файл отчета %1 не найден").arg(path));
    return;
  }
  if (!FDm->PrepareRepData()) throw Exception(FDm->ErrMsg);
  try {
    FDm->ShowReport();
  } catch (...) {
    FDm->CloseRepData();
    throw;
  }
  FDm->CloseRepData();
}

void TfrmRefLevelTree::actUpdDescrExecute() {
  if (!AskOkCancel(QStringLiteral("Обновить описание ?"))) return;
  bool ok;
  {
    // The wait cursor and the indicator live in this inner block, so they are gone before the
    // messages below appear.
    TWaitCursor wait;
    TfrmIndic indic;
    indic.show();
    ok = FDm->UpdDescr([&indic](int done, int count) {
      // The total is learned only from the callback, so the maximum is set on its first call and
      // again if the count changes.
      if (indic.MaxValue != count) indic.SetMaxValue(count);
      indic.StepIt();
      indic.SetStatusText(RefTreePercentText(done, count));
    });
    indic.hide();
  }
  if (ok) {
    FDm->IBDSTree->Close();
    // The same level is reopened and the path stays as it is, but no id is given, so the cursor
    // does not return to the former row.
    OpenLevel(FParId, FLevel);
    ShowInfoMsg(QStringLiteral("Обновление успешно выполнено"));
  } else {
    AppHandleException(this, Exception(FDm->ErrMsg));
    ShowWarningMsg(QStringLiteral("Обновление не выполнено"));
  }
}

void TfrmRefLevelTree::actOkExecute() {
  TDataSet* ds = FDm->IBDSTree;
  // OK is accepted on an empty level as well and then gives an invalid SelectedId, which the
  // caller has to test for.
  SelectedId = ds->Active() && !ds->IsEmpty() ? ds->FieldValue(FDm->Def().Id) : QVariant();
  SetModalResult(QDialog::Accepted);
}

// Replays the way from the roots to SelectedId, filling the path as manual steps would. Each pass
// goes down from the row found by the pass before and then locates its own id: for a chain of 3,
// 15 and 42 on levels 0 to 2 it finds 3, goes down, finds 15, goes down, finds 42. It needs the
// root level open and the chain ordered from the root.
void TfrmRefLevelTree::GoToSelected() {
  // Set before the walk, so a walk that fails is not repeated at the next show.
  FChainWalked = true;
  if (SelectedId.isValid() && !SelectedId.isNull()) {
    for (const auto& [id, level] : FDm->Chain(SelectedId)) {
      if (level > 0) actLevelDownExecute();
      FDm->IBDSTree->Locate(FDm->Def().Id, id);
    }
  }
  dbgTree->setFocus();
}

void TfrmRefLevelTree::showEvent(QShowEvent* event) {
  // FormCreate comes first because the code below needs the bound columns, and GoToSelected needs
  // FDm.
  FormCreate();
  TFormBase::showEvent(event);
  // The proportions are taken once the grid has its laid-out width.
  if (!FColWidths) {
    layout()->activate();
    GridColWidthsSave(dbgTree, FColWidths, FSavedWidth);
  }
  pnlModal->setVisible(FormMode == 1);
  // Only the plain window deletes itself on closing; a chooser has to outlive its modal run so
  // that SelectedId can be read.
  if (FormMode == 0) setAttribute(Qt::WA_DeleteOnClose);
  UpdateActions();
  if (FormMode == 1 && !FChainWalked) RunClick([this] { GoToSelected(); });
}

void TfrmRefLevelTree::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F9) {
    // F2 and F9 pressed outside the grid arrive here and go through the same code as those
    // filtered from it.
    eventFilter(this, event);
    return;
  }
  TFormBase::keyPressEvent(event);
}

// F2 posts a row being edited or inserted, and F9 starts editing. Both keys are consumed even when
// there is nothing to do; the rest goes to the base class.
bool TfrmRefLevelTree::eventFilter(QObject* watched, QEvent* event) {
  if (FDm && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    TDataSet* ds = FDm->IBDSTree;
    if (key->key() == Qt::Key_F2) {
      RunClick([ds] { if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Post(); });
      return true;
    }
    if (key->key() == Qt::Key_F9) {
      RunClick([ds] { if (ds->Active()) ds->Edit(); });
      return true;
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmRefLevelTree::closeEvent(QCloseEvent* event) {
  // With a module present ok starts as false, so the window stays open unless DataSetCheckBrowse
  // returns true. Before FormCreate there is no data to check and closing is allowed.
  bool ok = !FDm;
  if (FDm) RunClick([this, &ok] { ok = DataSetCheckBrowse(FDm->IBDSTree); });
  if (!ok) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
}

void TfrmRefLevelTree::resizeEvent(QResizeEvent* event) {
  TFormBase::resizeEvent(event);
  // Qt can deliver a resize before the first show event, so this call is also made while
  // FColWidths is still unset.
  GridColWidthsScale(dbgTree, FColWidths, FSavedWidth);
}
