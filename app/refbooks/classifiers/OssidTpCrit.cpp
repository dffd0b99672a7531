/*
 * Lets the user order and tick a list of criteria and saves both. The data module reads the
 * entries; FEntries owns them, while the list rows carry plain pointers to them, so the two are
 * filled and cleared together. Moving a row changes the list alone, and Ok takes order and ticks
 * from the rows. The entries live from a refresh until the next one or until the form is hidden.
 */
#include "OssidTpCrit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppScale.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "DMOssidTpCrit.h"
#include "DMRef.h"
#include "DTools2Msg.h"
#include "IBDatabase.h"

TfrmOssidTpCrit::TfrmOssidTpCrit(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmOssidTpCrit"));
  setWindowTitle(QStringLiteral("Критерий вида реестра"));
  SetPosition(TFormPosition::poScreenCenter);
  resize(784, 462);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  auto* bar = new QToolBar(this);
  left->addWidget(bar);
  left->addWidget(new QLabel(QStringLiteral("Список критериев"), this));
  chLstBxCrit = new TCheckListBox(this);
  chLstBxCrit->setObjectName(QStringLiteral("chLstBxCrit"));
  left->addWidget(chLstBxCrit, 1);
  layout->addLayout(left, 1);
  auto* buttons = new QVBoxLayout();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  const auto action = [this, bar](const QString& caption, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    // Added to the form as well as to the bar, so the shortcut belongs to the window too. An empty
    // key sequence gives an action without a shortcut.
    addAction(a);
    bar->addAction(a);
    return a;
  };
  actMoveUp = action(QStringLiteral("Переместить выше"), QKeySequence(Qt::CTRL | Qt::Key_Up));
  actMoveDown = action(QStringLiteral("Переместить ниже"), QKeySequence(Qt::CTRL | Qt::Key_Down));
  actRefresh = action(QStringLiteral("Обновить НД"), QKeySequence(Qt::CTRL | Qt::Key_R));
  actLoadDefault = action(QStringLiteral("Загрузка значений по умолчанию"), QKeySequence());
  connect(actMoveUp, &QAction::triggered, this, [this] { Guarded([this] { actMoveUpExecute(); }); });
  connect(actMoveDown, &QAction::triggered, this, [this] { Guarded([this] { actMoveDownExecute(); }); });
  connect(actRefresh, &QAction::triggered, this, [this] { Guarded([this] { actRefreshExecute(); }); });
  connect(actLoadDefault, &QAction::triggered, this, [this] { Guarded([this] { actLoadDefaultExecute(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(chLstBxCrit, &QListWidget::currentRowChanged, this, [this] { UpdateOwnActions(); });
  UpdateOwnActions();
}

TfrmOssidTpCrit::~TfrmOssidTpCrit() { ClearEntries(); }

void TfrmOssidTpCrit::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Runs after a failure as well, so the move actions match the list even when the work stopped
  // halfway.
  UpdateOwnActions();
}

void TfrmOssidTpCrit::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // The module is created once, at the first show with a source at hand: the DtMdObj set on the
  // form wins over the one of gDtMdRef. With neither, the refresh just leaves the list empty.
  if (!DtMdOssidTpCrit) {
    TDtMdObj* obj = DtMdObj ? DtMdObj : (gDtMdRef ? gDtMdRef->DtMdObj : nullptr);
    if (obj) DtMdOssidTpCrit = new TDtMdOssidTpCrit(this, obj->Database());
  }
  Guarded([this] { actRefreshExecute(); });
}

void TfrmOssidTpCrit::hideEvent(QHideEvent* event) {
  ClearEntries();
  TFormBase::hideEvent(event);
}

void TfrmOssidTpCrit::ClearEntries() {
  // The rows go first, because they point to objects that clearing FEntries destroys.
  chLstBxCrit->clear();
  FEntries.clear();
}

const TCd* TfrmOssidTpCrit::EntryCd(int index) const { return static_cast<const TCd*>(chLstBxCrit->ItemObject(index)); }

void TfrmOssidTpCrit::actRefreshExecute() {
  ClearEntries();
  if (!DtMdOssidTpCrit) return;
  std::vector<TOssidTpCritEntry> list;
  DtMdOssidTpCrit->ReadCriteria(list);
  for (TOssidTpCritEntry& e : list) {
    const int i = chLstBxCrit->AddItem(e.Text, e.Cd.get());
    chLstBxCrit->SetChecked(i, e.Cd->Checked);
    // The pointer must be used before this move, which leaves e.Cd empty. The object keeps its
    // address, so the one given to the row remains valid.
    FEntries.push_back(std::move(e.Cd));
  }
  if (chLstBxCrit->Count() > 0) chLstBxCrit->SetItemIndex(0);
}

// With 5 rows, step -1 from row 0 gives -1 and step 1 from row 4 gives 5; both are ignored, as is
// a list without a current row. The item itself is moved, not made anew, and then selected again
// so that repeated moves carry the same entry on.
void TfrmOssidTpCrit::MoveEntry(int step) {
  const int from = chLstBxCrit->ItemIndex();
  const int to = from + step;
  if (from < 0 || to < 0 || to >= chLstBxCrit->Count()) return;
  QListWidgetItem* item = chLstBxCrit->takeItem(from);
  chLstBxCrit->insertItem(to, item);
  chLstBxCrit->SetItemIndex(to);
}

void TfrmOssidTpCrit::actMoveUpExecute() { MoveEntry(-1); }
void TfrmOssidTpCrit::actMoveDownExecute() { MoveEntry(1); }

void TfrmOssidTpCrit::UpdateOwnActions() {
  const int i = chLstBxCrit->ItemIndex();
  actMoveUp->setEnabled(i > 0);
  // With 3 rows, the first can only go down and the last only up; without a current row both
  // actions are off.
  actMoveDown->setEnabled(i >= 0 && i < chLstBxCrit->Count() - 1);
}

void TfrmOssidTpCrit::actLoadDefaultExecute() {
  if (!DtMdOssidTpCrit) return;
  if (!AskOkCancel(QStringLiteral("Загрузить значения по умолчанию?"))) return;
  // Answering no here does not stop the loading; it only passes false to LoadDefaults. Cancelling
  // is possible at the first question.
  const bool keep = AskYesNo(QStringLiteral("Сохранить текущие настройки?"));
  if (!DtMdOssidTpCrit->LoadDefaults(keep)) return;
  actRefreshExecute();
  ShowInfoMsg(QStringLiteral("Загрузка успешно завершена"));
}

// FEntries keeps the order in which the entries were read, so the saved order is built from the
// rows: an entry moved to the top comes first.
void TfrmOssidTpCrit::btnOkClick() {
  if (!DtMdOssidTpCrit) return;
  // The check marks as the list shows them now.
  std::vector<const TCd*> order;
  for (int i = 0; i < chLstBxCrit->Count(); ++i) {
    auto* cd = const_cast<TCd*>(EntryCd(i));
    cd->Checked = chLstBxCrit->Checked(i);
    order.push_back(cd);
  }
  // Saving must finish before accept, because hiding the form destroys the entries that order
  // points to. If it returns false, the dialog stays open.
  if (DtMdOssidTpCrit->SaveCriteria(order)) accept();
}
