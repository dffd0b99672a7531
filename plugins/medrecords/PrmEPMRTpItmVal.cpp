/*
 * Builds a dialog with a tree of allowed values and a page for free text. The tree and the memo
 * are filled in showEvent and not in the constructor, so the fillers, id lists and text lines have
 * to be set before the dialog is shown. Clicks, the space key and the buttons work on the check
 * marks of the nodes, and Ok turns those marks back into ids in the caller's own list. Each node
 * may carry a raw TNodeData pointer, which FreeTree has to delete. The two free functions for
 * choosing and reading a text file need no dialog object.
 */
#include "PrmEPMRTpItmVal.h"
#include "OutFileSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AppType.h"
#include "CodePage.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "StrList.h"
#include "WaitCursor.h"

TfrmPrmEPMRTpItmVal::TfrmPrmEPMRTpItmVal(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmEPMRTpItmVal"));
  setWindowTitle(QStringLiteral("Выбор значения показателя"));
  auto* main = new QVBoxLayout(this);
  pcPages = new QTabWidget(this);
  main->addWidget(pcPages);

  auto* valPage = new QWidget;
  auto* vl = new QVBoxLayout(valPage);
  auto* tools = new QHBoxLayout;
  lblMode = new QLabel(valPage);
  lblMode->setMinimumWidth(160);
  btnDefault = new QPushButton(QStringLiteral("По умолчанию"), valPage);
  btnDefault->setToolTip(QStringLiteral("Выбрать значения по умолчанию"));
  btnSelectAll = new QPushButton(QStringLiteral("Выделить все элементы"), valPage);
  btnUnselectAll = new QPushButton(QStringLiteral("Отменить выбор для всех элементов"), valPage);
  chbExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), valPage);
  chbExpandAll->setChecked(true);
  tools->addWidget(lblMode);
  tools->addStretch();
  tools->addWidget(btnDefault);
  tools->addWidget(btnSelectAll);
  tools->addWidget(btnUnselectAll);
  tools->addWidget(chbExpandAll);
  vl->addLayout(tools);
  tvVal = new QTreeWidget(valPage);
  tvVal->setHeaderHidden(true);
  tvVal->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vl->addWidget(tvVal);
  pcPages->addTab(valPage, QStringLiteral("Значение"));

  auto* txtPage = new QWidget;
  auto* tl = new QVBoxLayout(txtPage);
  mmText = new QPlainTextEdit(txtPage);
  tl->addWidget(mmText);
  auto* tb = new QHBoxLayout;
  btnLoadFile = new QPushButton(QStringLiteral("Загрузить из файла"), txtPage);
  btnClearText = new QPushButton(QStringLiteral("Очистить"), txtPage);
  tb->addWidget(btnLoadFile);
  tb->addWidget(btnClearText);
  tb->addStretch();
  tl->addLayout(tb);
  pcPages->addTab(txtPage, QStringLiteral("Текст"));

  auto* bl = new QHBoxLayout;
  bl->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ок"), this);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  bl->addWidget(btnOk);
  bl->addWidget(btnCancel);
  bl->addWidget(btnHelp);
  main->addLayout(bl);

  connect(tvVal, &QTreeWidget::itemClicked, this, &TfrmPrmEPMRTpItmVal::NodeClicked);
  tvVal->installEventFilter(this);
  // The expander is asked only about a node that has no children yet, so a branch already read is
  // not filled twice. showEvent drops the expander once the tree is filled.
  connect(tvVal, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    if (FNodeExpander && node->childCount() == 0) FNodeExpander(this, tvVal, node);
  });
  connect(btnSelectAll, &QPushButton::clicked, this, [this] {
    ForAll([this](QTreeWidgetItem* n) { SetTicked(n, true); });
    // NoUpdate moves the current row to the top without touching the selection SetTicked has just
    // made. A plain setCurrentItem may change it, depending on the selection mode.
    if (tvVal->topLevelItemCount()) tvVal->setCurrentItem(tvVal->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
  });
  connect(btnUnselectAll, &QPushButton::clicked, this, [this] {
    ForAll([this](QTreeWidgetItem* n) { SetTicked(n, false); });
    if (tvVal->topLevelItemCount()) tvVal->setCurrentItem(tvVal->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
  });
  connect(btnDefault, &QPushButton::clicked, this, [this] {
    // The default ids go through the chosen list, as TickChosen reads only that one. If either
    // list is missing, the present chosen ids are ticked again.
    if (FChosenIds && FDefaultIds) {
      FChosenIds->Clear();
      for (int i = 0; i < FDefaultIds->Count(); ++i) FChosenIds->Add(FDefaultIds->Strings(i));
    }
    TickChosen();
  });
  connect(chbExpandAll, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      tvVal->expandAll();
      TickChosen();
    } else {
      tvVal->collapseAll();
    }
  });
  connect(btnClearText, &QPushButton::clicked, mmText, &QPlainTextEdit::clear);
  // Kept as a replaceable function, so LoadFile can run without opening the file dialog.
  ChooseTextFile = [this] { return EPMRChooseTextFile(this); };
  connect(btnLoadFile, &QPushButton::clicked, this, &TfrmPrmEPMRTpItmVal::LoadFile);
  connect(btnOk, &QPushButton::clicked, this, &TfrmPrmEPMRTpItmVal::Ok);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, QStringLiteral("%s::/EPMC.htm#EPMRTpItmValSel>main")); });
  resize(930, 507);
}

// Qt deletes the tree items with the widget but knows nothing of the objects behind their void
// pointers. tvVal still exists here, because child widgets go later, in the QWidget destructor.
TfrmPrmEPMRTpItmVal::~TfrmPrmEPMRTpItmVal() { FreeTree(); }

// The item holds a void pointer, so the stored object must be exactly a TNodeData. FreeTree relies
// on the same rule when it deletes it.
int TfrmPrmEPMRTpItmVal::NodeId(const QTreeWidgetItem* node) {
  auto* d = static_cast<TNodeData*>(node->data(0, Qt::UserRole).value<void*>());
  return d ? d->Id : -1;
}

bool TfrmPrmEPMRTpItmVal::IsTicked(const QTreeWidgetItem* node) { return node->checkState(0) == Qt::Checked; }

// Visits parents before their children, collapsed branches included. Ok inherits this order for
// the ids it writes. The callback must not add or remove nodes during the walk.
void TfrmPrmEPMRTpItmVal::ForAll(const std::function<void(QTreeWidgetItem*)>& f) const {
  for (QTreeWidgetItemIterator it(tvVal); *it; ++it) f(*it);
}

// Sets the check mark and the highlight together. IsTicked reads only the check mark, so that one
// decides the result.
void TfrmPrmEPMRTpItmVal::SetTicked(QTreeWidgetItem* node, bool ticked) {
  node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
  node->setSelected(ticked);
}

// Only leaves are cleared: a ticked node with children stays ticked. A null keep spares nothing
// and clears each leaf.
void TfrmPrmEPMRTpItmVal::UntickOtherLeaves(const QTreeWidgetItem* keep) {
  ForAll([this, keep](QTreeWidgetItem* n) {
    if (n != keep && n->childCount() == 0) SetTicked(n, false);
  });
}

// Only adds ticks and never removes one. Ids are compared as trimmed text: " 12 " finds the node
// with id 12, while "012" does not.
void TfrmPrmEPMRTpItmVal::TickChosen() {
  if (!FChosenIds) return;
  QStringList ids;
  for (int i = 0; i < FChosenIds->Count(); ++i) ids << FChosenIds->Strings(i).trimmed();
  ForAll([this, &ids](QTreeWidgetItem* n) {
    if (ids.contains(QString::number(NodeId(n)))) SetTicked(n, true);
  });
}

void TfrmPrmEPMRTpItmVal::NodeClicked(QTreeWidgetItem* node, int) {
  // A plain click keeps one leaf ticked; Ctrl+click adds to the choice.
  if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) UntickOtherLeaves(node);
  SetTicked(node, !IsTicked(node));
}

bool TfrmPrmEPMRTpItmVal::eventFilter(QObject* watched, QEvent* event) {
  // Space ticks like a click: without Ctrl the other leaves are unticked
  // first, then the current node toggles.
  if (watched == tvVal && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
      // The current node is spared here so that the next line toggles its own earlier state: Space
      // on the only ticked leaf leaves none ticked. Without a current node all leaves are cleared
      // and nothing is toggled.
      if (!(key->modifiers() & Qt::ControlModifier)) UntickOtherLeaves(tvVal->currentItem());
      if (QTreeWidgetItem* node = tvVal->currentItem()) SetTicked(node, !IsTicked(node));
      // The key is swallowed, or the tree view would also handle Space itself.
      return true;
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmPrmEPMRTpItmVal::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  TWaitCursor wait;
  mmText->setPlainText(FTextLines.join(QLatin1Char('\n')));
  tvVal->setUpdatesEnabled(false);
  // showEvent can run more than once, so the old nodes and their data go before the filler adds
  // new ones.
  FreeTree();
  if (FRootFiller) FRootFiller(this, tvVal);
  tvVal->expandAll();
  // Every node is read now: later expansions read nothing.
  FNodeExpander = nullptr;
  // Runs after the filler and expandAll, since only nodes that already exist can be ticked.
  TickChosen();
  tvVal->setUpdatesEnabled(true);
  tvVal->setFocus();
  lblMode->setText(QStringLiteral("Множественный выбор"));
  tvVal->setSelectionMode(QAbstractItemView::MultiSelection);
}

void TfrmPrmEPMRTpItmVal::Ok() {
  // The caller's list is rewritten in place. Without a list the ticks are dropped, but the text is
  // still taken.
  if (FChosenIds) {
    FChosenIds->Clear();
    ForAll([this](QTreeWidgetItem* n) {
      if (IsTicked(n)) FChosenIds->Add(QString::number(NodeId(n)));
    });
  }
  FText = mmText->toPlainText();
  accept();
}

void TfrmPrmEPMRTpItmVal::LoadFile() {
  const QString path = ChooseTextFile ? ChooseTextFile() : QString();
  QString text;
  // An empty path means that no file was chosen. On a failed read the memo keeps its text.
  if (path.isEmpty() || !EPMRReadTextFile(path, text)) return;
  mmText->setPlainText(text);
}

QString EPMRChooseTextFile(QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, QString(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                      QStringLiteral("TXT файл (*.txt);;Все файлы (*.*)"));
}

bool EPMRReadTextFile(const QString& path, QString& text) {
  QFile file(path);
  QByteArray bytes;
  if (OpenToRead(file)) bytes = file.readAll();
  // Covers a file that did not open as well as an error during readAll, which by itself just
  // returns the bytes it got. The caller's text is assigned only after this check.
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    ShowErrorMsg(QStringLiteral("Ошибка чтения файла %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return false;
  }
  // The pair \r\n stands first in the pattern, so a Windows line end counts as one break: "a\r\nb"
  // becomes "a\nb" and not "a\n\nb".
  text = DecodeUtf8Or1251(bytes).split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n"))).join(QLatin1Char('\n'));
  return true;
}

void TfrmPrmEPMRTpItmVal::closeEvent(QCloseEvent* event) {
  FreeTree();
  TFormBase::closeEvent(event);
}

void TfrmPrmEPMRTpItmVal::FreeTree() {
  if (!tvVal) return;
  // The data objects must go before clear(), which deletes only the items. Emptying the role
  // afterwards keeps a stale pointer from being read or deleted again.
  ForAll([](QTreeWidgetItem* n) {
    delete static_cast<TNodeData*>(n->data(0, Qt::UserRole).value<void*>());
    n->setData(0, Qt::UserRole, QVariant());
  });
  tvVal->clear();
}
