/*
 * Offers a diagnosis tree for choosing one node, reading the children of one parent at a time
 * through SEL_DIAGNS. FillRoot loads the top level when the dialog is shown, and expanding a node
 * calls FillNode, which replaces its children. Each item carries a heap-allocated TDS that must be
 * freed along with it; when the current item changes, id and level are copied from it to KeyValue
 * and KeyLevel. A single query object serves all loads, so AddNodes closes it after each one.
 */
#include "RefDiagnsTree.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "DMObj.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "VarUtils.h"

TfrmRefDiagnsTree::TfrmRefDiagnsTree(QWidget* owner, TDtMdObj* dtMdObj) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRefDiagnsTree"));
  setWindowTitle(QStringLiteral("Диагноз "));
  KeyValue = VarNull();
  resize(709, 478);
  auto* layout = new QVBoxLayout(this);
  trVwDiagns = new QTreeWidget(this);
  trVwDiagns->setObjectName(QStringLiteral("trVwDiagns"));
  trVwDiagns->setHeaderHidden(true);
  layout->addWidget(trVwDiagns, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(trVwDiagns, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    try {
      FillNode(node);
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  connect(trVwDiagns, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    // No current item means no choice: KeyValue becomes Null and KeyLevel 0.
    auto* ds = node ? static_cast<TDS*>(TreeNodeData(node)) : nullptr;
    KeyValue = ds ? QVariant(ds->DsId) : VarNull();
    KeyLevel = ds ? ds->Lev : 0;
  });
  FQry = new TIBQuery(this);
  FQry->SetName(QStringLiteral("IBqryDiagnsTree"));
  FQry->SetDatabase(dtMdObj->Database());
  FQry->SetTransaction(dtMdObj->IBTrRead());
  FQry->SetSQL(QStringLiteral(
      "SELECT S.DS_ID, S.DS_ID_PAR, S.DS_NAME, S.DS_LEV, S.DSUN_CD, S.DS_CD, S.DS_CD_CHLD_BEG, S.DS_CD_CHLD_END, "
      "S.DS_HAS_CHLD FROM SEL_DIAGNS(:DS_ID) S"));
  // Maximised, the picker stays below the main window.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const int top = MainFormHeight();
    // For example, 1040 available pixels less a main form height of 100 and the 25 give 915; the
    // limit never drops below 200.
    setMaximumHeight(std::max(200, screen->availableGeometry().height() - top - 25));
  }
  setModal(true);
}

TfrmRefDiagnsTree::~TfrmRefDiagnsTree() {
  // Clearing changes the current item, and the blocked signal keeps the handler from running
  // during destruction.
  const QSignalBlocker keep(trVwDiagns);
  ClearTreeView(trVwDiagns);
}

void TfrmRefDiagnsTree::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window; reloading then would collapse the tree and lose the choice.
  if (event->spontaneous()) return;
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  try {
    FillRoot();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmRefDiagnsTree::hideEvent(QHideEvent* event) {
  // The choice stays for the caller.
  const QSignalBlocker keep(trVwDiagns);
  // Without the blocker, clearing would reset KeyValue to Null before exec() returns to the
  // caller.
  ClearTreeView(trVwDiagns);
  QDialog::hideEvent(event);
}

void TfrmRefDiagnsTree::AddNodes(QTreeWidgetItem* parent, const QVariant& parentId) {
  // The parameter is set on a closed query; a load that threw halfway may have left it open.
  FQry->Close();
  FQry->ParamByName(QStringLiteral("DS_ID")).SetAsVariant(parentId);
  FQry->Open();
  // Top-level nodes get level 0 and children one more than their parent, so those under a level 2
  // node get 3. The parent must already carry its TDS.
  const qint16 lev = parent ? qint16(static_cast<TDS*>(TreeNodeData(parent))->Lev + 1) : 0;
  // The fields are looked up once, not per row.
  TField* fCd = FQry->FieldByName(QStringLiteral("DSUN_CD"));
  TField* fName = FQry->FieldByName(QStringLiteral("DS_NAME"));
  TField* fId = FQry->FieldByName(QStringLiteral("DS_ID"));
  TField* fHasChld = FQry->FieldByName(QStringLiteral("DS_HAS_CHLD"));
  for (; !FQry->Eof(); FQry->Next()) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(trVwDiagns);
    node->setText(0, fCd->AsString().trimmed() + QStringLiteral(": ") + fName->AsString().trimmed());
    SetTreeNodeData(node, new TDS(fId->AsInteger(), parentId, lev));
    // The expand mark is forced because the node has no child items yet; expanding it is what
    // loads them.
    if (fHasChld->AsInteger() != 0) node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  FQry->Close();
}

void TfrmRefDiagnsTree::FillRoot() {
  ClearTreeView(trVwDiagns);
  AddNodes(nullptr, VarNull());
}

void TfrmRefDiagnsTree::FillNode(QTreeWidgetItem* node) {
  auto* ds = node ? static_cast<TDS*>(TreeNodeData(node)) : nullptr;
  if (!ds) return;
  // The old children and their objects go first.
  while (node->childCount() > 0) {
    QTreeWidgetItem* child = node->child(0);
    // Deleting an item frees its child items but not the TDS objects attached to them, so the
    // stack visits the whole subtree and frees those while the items still exist.
    QList<QTreeWidgetItem*> stack{child};
    while (!stack.isEmpty()) {
      QTreeWidgetItem* it = stack.takeLast();
      for (int i = 0; i < it->childCount(); ++i) stack << it->child(i);
      delete TreeNodeData(it);
      // Cleared so that a later read of this item finds null and not a freed object.
      SetTreeNodeData(it, nullptr);
    }
    delete node->takeChild(0);
  }
  AddNodes(node, ds->DsId);
}
