/*
 * Lets the user choose harmful factors and kinds of work for a request item, each from a tree into
 * a list of chosen entries. With a request id set, the record number, the counts and the
 * profession are edited as well. One pane object serves each tree, while the window's data module
 * holds the trees and the count table. FormShow opens the trees and then fills the lists and the
 * head from the item, so the item must be set before the window is shown. OK writes the checked
 * values back to the item, and closing the window by either button closes the trees.
 */
#include "RequestItmEdt.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRequestItm.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEhExt.h"
#include "PrmVar.h"
#include "RequestItmCntEdt.h"
#include "StrList.h"
#include "UnRqst.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton* NewButton(QWidget* owner, const QString& text, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

// The event type is tested before the cast, as other events are not key events. The main Enter and
// the one on the number pad both count.
bool IsEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsCtrlEnter(QEvent* event) {
  return IsEnter(event) && static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
}
}  // namespace

// ---------------------------------------------------------------- one tree

TWorkEnvPane::TWorkEnvPane(QWidget* owner, TClientDataSet* tree, const QString& chosenCaption)
    : QObject(owner), FTree(tree), FSrc(new TDataSource(tree)) {
  // The box belongs to the window and not to the pane, so deleting the pane leaves its widgets
  // alive.
  Box = new QWidget(owner);
  auto* lay = new QHBoxLayout(Box);
  auto* left = new QVBoxLayout;
  auto* findRow = new QHBoxLayout;
  lblFind = new QLabel(QStringLiteral("Поиск:"), Box);
  edFind = new QLineEdit(Box);
  edFind->installEventFilter(this);
  btnFind = NewButton(Box, QStringLiteral("Найти"), QStringLiteral("Поиск с первой записи"));
  btnFindNext = NewButton(Box, QStringLiteral("Далее"), QStringLiteral("Продолжить поиск"));
  chBxExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), Box);
  findRow->addWidget(lblFind);
  findRow->addWidget(edFind, 1);
  findRow->addWidget(btnFind);
  findRow->addWidget(btnFindNext);
  findRow->addWidget(chBxExpandAll);
  left->addLayout(findRow);
  dbgEhTree = new TDBGridEh(Box);
  dbgEhTree->SetReadOnly(true);
  dbgEhTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhTree->SetDataSource(FSrc);
  dbgEhTree->horizontalHeader()->setStretchLastSection(true);
  dbgEhTree->ShowOnlyFields(tree, {{QStringLiteral("WRKENV_CD"), QStringLiteral("Код")},
                                   {QStringLiteral("WRKENV_NAME"), QStringLiteral("Наименование")}});
  dbgEhTree->Column(QStringLiteral("WRKENV_CD")).Width = 64;
  // A node (a row with children) is drawn bold.
  dbgEhTree->OnGetCellParams = [this](TDBGridEh*, int row, TField*, TDBGridEh::TCellParams& p) {
    if (FTree->RowHasChildren(row)) p.Font.setBold(true);
  };
  left->addWidget(dbgEhTree, 1);
  auto* mid = new QVBoxLayout;
  btnSel = NewButton(Box, QStringLiteral(">"), QStringLiteral("Выбрать элемент"));
  btnUnSel = NewButton(Box, QStringLiteral("<"), QStringLiteral("Отменить выбор"));
  btnUnSelAll = NewButton(Box, QStringLiteral("<<"), QStringLiteral("Отменить все"));
  mid->addStretch(1);
  for (QToolButton* b : {btnSel, btnUnSel, btnUnSelAll}) mid->addWidget(b);
  mid->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(chosenCaption, Box));
  lstBxSel = new QListWidget(Box);
  // The list sorts by text, so a new entry may land in any row; the code therefore keeps the item
  // pointer and not a row number.
  lstBxSel->setSortingEnabled(true);
  right->addWidget(lstBxSel, 1);
  lay->addLayout(left, 3);
  lay->addLayout(mid);
  lay->addLayout(right, 2);

  connect(chBxExpandAll, &QCheckBox::toggled, this, [this](bool on) { ExpandAll(on); });
  connect(edFind, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  connect(btnFind, &QToolButton::clicked, this, [this] { Find(true); });
  connect(btnFindNext, &QToolButton::clicked, this, [this] { Find(false); });
  connect(btnSel, &QToolButton::clicked, this, [this] { SelectCurrent(); });
  connect(dbgEhTree, &QAbstractItemView::doubleClicked, this, [this] { SelectCurrent(); });
  connect(btnUnSel, &QToolButton::clicked, this, [this] {
    // Deleting an item also takes it out of the list, and with no current item the delete does
    // nothing.
    delete lstBxSel->currentItem();
    UpdateActions();
  });
  connect(btnUnSelAll, &QToolButton::clicked, this, [this] {
    lstBxSel->clear();
    UpdateActions();
  });
  connect(lstBxSel, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  // Runs as the tree moves to another row: the hint gets the joined name of the row, and the
  // select button follows whether the row may be chosen.
  FSrc->OnDataChange = [this](TDataSource*, TField*) {
    if (FTree->Active() && !FTree->IsEmpty())
      dbgEhTree->setToolTip(FTree->FieldByName(QStringLiteral("WRKENV_NAME_JOIN"))->AsString());
    UpdateActions();
  };
  // The tree may still be closed here; the call then just sets the column width and disables the
  // search.
  ExpandAll(false);
}

// The grid and the data set are detached before the source is deleted, so neither is left pointing
// to it. This uses the grid, so the box must still exist; the window deletes its panes in its own
// destructor, before its child widgets go.
TWorkEnvPane::~TWorkEnvPane() {
  dbgEhTree->SetDataSource(nullptr);
  FSrc->SetDataSet(nullptr);
  delete FSrc;
}

// Replaces the list with the stored set; a null set id leaves it empty. The texts and the ids are
// parallel by index, and the id is kept in the user data of the item, where ChosenIds finds it
// after sorting.
void TWorkEnvPane::FillChosen(TDtMdRequestItm* dm, int kind, const QVariant& setId) {
  lstBxSel->clear();
  if (VarIsClear(setId)) return;
  TStringList lines(true);
  dm->FillWorkEnvList(kind, setId, &lines);
  const QList<int> ids = TDtMdRequestItm::WorkEnvIds(&lines);
  for (int i = 0; i < lines.Count(); ++i) {
    auto* item = new QListWidgetItem(lines.Strings(i), lstBxSel);
    item->setData(Qt::UserRole, ids.value(i));
  }
  UpdateActions();
}

// The ids come in the order shown, which is sorted by text, not in the order of choosing.
QList<int> TWorkEnvPane::ChosenIds() const {
  QList<int> ids;
  for (int i = 0; i < lstBxSel->count(); ++i) ids << lstBxSel->item(i)->data(Qt::UserRole).toInt();
  return ids;
}

void TWorkEnvPane::SelectCurrent() {
  // Rows with children are groups and cannot be chosen, whether by the button or by a double
  // click.
  if (!FTree->Active() || FTree->IsEmpty() || FTree->NodeHasChildren()) return;
  const int id = FTree->FieldByName(QStringLiteral("WRKENV_ID"))->AsInteger();
  for (int i = 0; i < lstBxSel->count(); ++i)
    if (lstBxSel->item(i)->data(Qt::UserRole).toInt() == id) {
      lstBxSel->setCurrentRow(i);
      return;
    }
  auto* item = new QListWidgetItem(QStringLiteral("%1 %2").arg(FTree->FieldByName(QStringLiteral("WRKENV_CD"))->AsString(),
                                                               FTree->FieldByName(QStringLiteral("WRKENV_NAME_JOIN"))->AsString()),
                                   lstBxSel);
  item->setData(Qt::UserRole, id);
  lstBxSel->setCurrentItem(item);
  UpdateActions();
}

// Search is tied to the expanded tree: the field is disabled when the tree is collapsed. The code
// column is wider when expanded, 150 against 64. After the change the cursor stands on the first
// row.
void TWorkEnvPane::ExpandAll(bool on) {
  if (FTree->Active()) {
    FTree->SetDefaultNodeExpanded(on);
    FTree->Last();
    FTree->First();
  }
  lblFind->setEnabled(on);
  edFind->setEnabled(on);
  dbgEhTree->Column(QStringLiteral("WRKENV_CD")).Width = on ? 150 : 64;
  dbgEhTree->ApplyColumns();
  UpdateActions();
}

// Enter calls this even when the buttons are disabled, so the conditions are tested again. The
// second argument is 0 to start at the first record and 1 to go on from the last place.
void TWorkEnvPane::Find(bool fromFirst) {
  const QString text = edFind->text().trimmed();
  if (text.isEmpty() || !chBxExpandAll->isChecked()) return;
  try {
    if (!DataSetFindText(text, fromFirst ? 0 : 1, FTree, {QStringLiteral("WRKENV_CD"), QStringLiteral("WRKENV_NAME")}))
      ShowInfoMsg(QStringLiteral("Текст '%1' не найден.").arg(text));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Has to be called after each change of the search text, the tree row or the chosen list, since
// the buttons do not follow these by themselves.
void TWorkEnvPane::UpdateActions() {
  const bool search = !edFind->text().trimmed().isEmpty() && chBxExpandAll->isChecked();
  btnFind->setEnabled(search);
  btnFindNext->setEnabled(search);
  btnSel->setEnabled(FTree->Active() && !FTree->IsEmpty() && !FTree->NodeHasChildren());
  btnUnSel->setEnabled(lstBxSel->currentItem() != nullptr);
  btnUnSelAll->setEnabled(lstBxSel->count() > 0);
}

// Enter is consumed here; passed on, it could press the default button of the dialog.
bool TWorkEnvPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edFind && IsEnter(event)) {
    Find(true);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the window

TfrmRequestItmEdt::TfrmRequestItmEdt(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner), FRqstId(VarNull()), FOnDate(Today()) {
  setObjectName(QStringLiteral("frmRequestItmEdt"));
  setWindowTitle(QStringLiteral("Ввод условий труда"));
  SetHelpContext(14);
  DtMdObj = dtMdObj;
  FDm = new TDtMdRequestItm(this, dtMdObj);

  pnlRqstHead = new QWidget(this);
  auto* head = new QHBoxLayout(pnlRqstHead);
  edRecNmb = new QLineEdit(pnlRqstHead);
  edRecNmb->setObjectName(QStringLiteral("edRecNmb"));
  // Digits alone can be typed, but an empty field passes too; ParseRecNmb decides on OK whether
  // the number is accepted.
  edRecNmb->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edRecNmb));
  edRecNmb->setMaximumWidth(60);
  lblCnt = new QLabel(pnlRqstHead);
  lblCnt->setObjectName(QStringLiteral("lblCnt"));
  lblCnt->setCursor(Qt::PointingHandCursor);
  lblCnt->installEventFilter(this);
  edPrfsCd = new QLineEdit(pnlRqstHead);
  edPrfsCd->setObjectName(QStringLiteral("edPrfsCd"));
  edPrfsCd->setProperty("Tag", 1);
  edPrfsCd->setMaximumWidth(80);
  edPrfsCd->installEventFilter(this);
  btnPrfsLookup = NewButton(pnlRqstHead, QStringLiteral("..."), QStringLiteral("Выбрать профессию"));
  lblPrfsName = new QLabel(pnlRqstHead);
  head->addWidget(new QLabel(QStringLiteral("№ зап:"), pnlRqstHead));
  head->addWidget(edRecNmb);
  head->addWidget(new QLabel(QStringLiteral("Колич:"), pnlRqstHead));
  head->addWidget(lblCnt);
  head->addWidget(new QLabel(QStringLiteral("Профессия:"), pnlRqstHead));
  head->addWidget(edPrfsCd);
  head->addWidget(btnPrfsLookup);
  head->addWidget(lblPrfsName, 1);

  // The panes take the trees of the module, so the module has to be created before them.
  FactHrm = new TWorkEnvPane(this, FDm->mtEhFactHrm, QStringLiteral("Выбранный набор факторов вредности:"));
  WorkKnd = new TWorkEnvPane(this, FDm->mtEhWorkKnd, QStringLiteral("Выбранный набор видов работ:"));
  auto group = [this](const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, this);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
  };
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setShortcut(QKeySequence(Qt::Key_F2));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  auto* main = new QVBoxLayout(this);
  main->addWidget(pnlRqstHead);
  main->addWidget(group(QStringLiteral("Фактор вредности"), FactHrm->Box), 1);
  main->addWidget(group(QStringLiteral("Вид работ"), WorkKnd->Box), 1);
  main->addLayout(buttons);
  resize(930, 574);

  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnPrfsLookup, &QToolButton::clicked, this, [this] { PrfsLookup(); });
  // textEdited comes from typing and not from setText, so filling the field in code does not mark
  // it as changed.
  connect(edPrfsCd, &QLineEdit::textEdited, this, [this] { FPrfsChanged = true; });
}

TfrmRequestItmEdt::~TfrmRequestItmEdt() {
  // The panes watch the module's trees: they go first.
  delete FactHrm;
  delete WorkKnd;
}

// Without a request id the head is hidden, and OK skips the number, the counts and the profession.
bool TfrmRequestItmEdt::HasRqst() const { return !VarIsClear(FRqstId); }

void TfrmRequestItmEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimized window.
  // Loading then would throw away what the user has chosen.
  if (!event->spontaneous()) FormShow();
}

void TfrmRequestItmEdt::FormShow() {
  if (!FRqstItm) return;
  // A freshly opened tree gets the state of its check box again. The chosen list is filled even if
  // the tree did not open, because it is read by set id.
  if (FDm->OpenFactHrmTree(FOnDate)) FactHrm->ExpandAll(FactHrm->chBxExpandAll->isChecked());
  FactHrm->FillChosen(FDm, 0, FRqstItm->FctHrmSetId());
  if (FDm->OpenWorkKndTree(FOnDate)) WorkKnd->ExpandAll(WorkKnd->chBxExpandAll->isChecked());
  WorkKnd->FillChosen(FDm, 1, FRqstItm->WrkKndSetId());
  pnlRqstHead->setVisible(HasRqst());
  if (!HasRqst()) return;
  edRecNmb->setText(QString::number(FRqstItm->RecNmb()));
  // The counts are loaded before ShowCnt, which builds its text from the count list of the item.
  FDm->LoadCnt(FRqstItm);
  ShowCnt();
  TPrmVar prm;
  QString err;
  // A code that is null or fails validation is shown as empty, with no message; the item itself
  // keeps its value.
  const bool known = !VarIsClear(FRqstItm->PrfsCd()) && gDtMdValidate &&
                     gDtMdValidate->ValidatePrfsCd(FRqstItm->PrfsCd(), false, prm, err);
  edPrfsCd->setText(known ? VarToStr(FRqstItm->PrfsCd()) : QString());
  lblPrfsName->setText(known ? VarToStr(prm.PrfsName) : QString());
  FPrfsChanged = false;
}

void TfrmRequestItmEdt::ShowCnt() {
  QString text;
  FRqstItm->CntLst()->GetDescr(text);
  // The added spaces leave the label some width to click on when the description is empty.
  lblCnt->setText(QStringLiteral(" %1 ").arg(text));
}

// Checks the typed code and stores it in the item once it is valid. An empty field is checked as
// null. On failure the name is cleared, the focus goes back to the field and the error is shown
// here, so a caller needs to do no more than stop.
bool TfrmRequestItmEdt::PrfsCdExit() {
  TPrmVar prm;
  QString err;
  const QString code = edPrfsCd->text().trimmed();
  if (!gDtMdValidate->ValidatePrfsCd(code.isEmpty() ? VarNull() : QVariant(code), true, prm, err)) {
    lblPrfsName->clear();
    edPrfsCd->setFocus();
    AppHandleException(this, Exception(err));
    return false;
  }
  FRqstItm->SetPrfsCd(code);
  lblPrfsName->setText(VarToStr(prm.PrfsName));
  return true;
}

void TfrmRequestItmEdt::PrfsLookup() {
  if (!gDtMdLookup) return;
  try {
    edPrfsCd->setFocus();
    QVariant value = edPrfsCd->text().trimmed().isEmpty() ? VarNull() : QVariant(edPrfsCd->text().trimmed());
    bool changed = true;
    bool chosen = false;
    // The lookup may report a change through its last argument. The query is then fetched anew and
    // shown again, with value carried over, until a round ends without a change.
    while (changed) {
      Word keyIdx = 0;
      QString caption;
      TIBQuery* q = gDtMdLookup->GetProfessLookupQry(keyIdx, caption);
      if (!q) return;
      changed = false;
      chosen = ShowLookupEhExt(DtMdObj, false, q, value, caption, keyIdx, 0, changed);
    }
    if (!chosen) return;
    edPrfsCd->setText(VarToStr(value));
    // Setting the text does not raise the changed flag, so the check is called directly to store
    // the code and show its name.
    PrfsCdExit();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// The dialog edits the table of the module, not the item. After OK the rows are copied into the
// count list of the item, and a failed copy shows its error.
void TfrmRequestItmEdt::CntClick() {
  TfrmRequestItmCntEdt f(this);
  f.SetDtMdRequestItm(FDm);
  if (f.exec() != QDialog::Accepted) return;
  QString err;
  if (FRqstItm->CntLst()->AssignFromDataSet(FDm->clDSRqstItmCnt, err)) {
    ShowCnt();
    return;
  }
  lblCnt->setText(QStringLiteral("   "));
  ShowErrorMsg(err);
}

bool TfrmRequestItmEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblCnt && event->type() == QEvent::MouseButtonRelease) {
    CntClick();
    return true;
  }
  if (watched == edPrfsCd) {
    if (IsCtrlEnter(event)) {
      PrfsLookup();
      return true;
    }
    if (event->type() == QEvent::FocusOut && FPrfsChanged) {
      // Cleared before the check, because its error message moves the focus again; a flag still
      // set could start the same check a second time.
      FPrfsChanged = false;
      PrfsCdExit();
    }
  }
  return TFormBase::eventFilter(watched, event);
}

// The steps run in order and the first failure keeps the window open. A bad number or count throws
// and is shown below. PrfsCdExit shows its own error, so a plain return follows; throwing there
// would give a second message. The chosen sets are applied last.
void TfrmRequestItmEdt::btnOkClick() {
  try {
    if (HasRqst()) {
      qint16 recNmb = 0;
      QString err;
      if (!TDtMdRequestItm::ParseRecNmb(edRecNmb->text(), recNmb, err)) {
        edRecNmb->setFocus();
        throw Exception(err);
      }
      FRqstItm->SetRecNmb(recNmb);
      if (!FDm->TakeCounts(FRqstItm, err)) throw Exception(err);
      if (!PrfsCdExit()) return;
    }
    if (FDm->ApplyWorkEnvSets(FRqstItm, FactHrm->ChosenIds(), WorkKnd->ChosenIds())) accept();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Accept and reject both end here. OK has read the chosen ids by then, so clearing the lists loses
// nothing, and the next show opens the trees and fills the lists again.
void TfrmRequestItmEdt::done(int result) {
  FDm->mtEhFactHrm->Close();
  FDm->mtEhWorkKnd->Close();
  FactHrm->lstBxSel->clear();
  WorkKnd->lstBxSel->clear();
  TFormBase::done(result);
}
