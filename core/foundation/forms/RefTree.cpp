/*
 * Shows a tree that is filled on demand and hands back the key of the picked node. Showing the
 * dialog calls OnFillRoot, expanding a node calls OnFillNode, and a change of the current node
 * copies its Id and Level into KeyValue and KeyLevel. The caller therefore assigns both callbacks
 * before the dialog is shown and reads the key after it is accepted.
 */
#include "RefTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "WaitCursor.h"

TfrmRefTree::TfrmRefTree(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Справочник"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  resize(820, 507);
  auto* lay = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  auto* groupLay = new QVBoxLayout(group);
  trVwRef = new QTreeWidget(group);
  trVwRef->header()->hide();
  trVwRef->setIndentation(19);
  QPalette p = trVwRef->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  trVwRef->setPalette(p);
  groupLay->addWidget(trVwRef);
  lay->addWidget(group, 1);
  auto* bottom = new QHBoxLayout();
  Label1 = new QLabel(QStringLiteral("* Выберите запись, которая будет главной"), this);
  bottom->addWidget(Label1, 1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  lay->addLayout(bottom);
  connect(btnOk, &QPushButton::clicked, this, &TfrmRefTree::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(trVwRef, &QTreeWidget::itemExpanded, this, &TfrmRefTree::ExpandNode);
  connect(trVwRef, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node, QTreeWidgetItem*) { NodeSelected(node); });
  ScaleForm(this, ::MainFormHeight(), {TFormPosition::poScreenCenter, true});
  // Inside the class the bare name is the member, so the :: is needed to reach the global
  // function.
  MainFormHeight = ::MainFormHeight();
}

// Covers a picker that is destroyed without a hide event having emptied the tree.
TfrmRefTree::~TfrmRefTree() { ClearTreeView(trVwRef); }

void TfrmRefTree::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window;
  // the roots are filled for the program's own show only.
  if (event->spontaneous()) return;
  QElapsedTimer timer;
  timer.start();
  {
    TWaitCursor wait;
    trVwRef->setUpdatesEnabled(false);
    FillRoot();
    // NodeSelected ignores the null node this reports, so a key given through SetKey stays.
    trVwRef->setCurrentItem(nullptr);  // a node is picked by the user, not by the focus
    trVwRef->setUpdatesEnabled(true);
    btnOk->setFocus();
  }
  // The hint gives way to the fill time, counted from midnight: 1500 ms becomes 00:00:01.500
  // before formatting.
  Label1->setText(QTime(0, 0).addMSecs(int(timer.elapsed())).toString(gFormatSettings.LongTimeFormat));
}

void TfrmRefTree::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous()) ClearTreeView(trVwRef);
}

void TfrmRefTree::FillRoot() {
  if (!OnFillRoot) return;
  try {
    OnFillRoot(this, trVwRef);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmRefTree::ExpandNode(QTreeWidgetItem* node) {
  // The signal comes on each expansion, so OnFillNode is called again when a collapsed node is
  // reopened.
  if (!OnFillNode || !node) return;
  try {
    OnFillNode(this, trVwRef, node);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmRefTree::NodeSelected(QTreeWidgetItem* node) {
  // A null node, or one whose data is not a TNodeData, leaves the last key unchanged.
  const auto* data = node ? dynamic_cast<const TNodeData*>(TreeNodeData(node)) : nullptr;
  if (!data) return;
  KeyValue = data->Id;
  KeyLevel = data->Level;
}

// Both tests are needed: KeyValue may come from SetKey with no node picked, and a current node may
// have brought no key.
void TfrmRefTree::OkClick() {
  // Without a picked node the rows would be moved under no parent.
  if (!trVwRef->currentItem() || VarIsClear(KeyValue)) return ShowErrorMsg(QStringLiteral("Не выбрана запись!"));
  accept();
}
