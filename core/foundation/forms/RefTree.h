#pragma once
// TfrmRefTree: the modal tree picker of the hierarchical reference books.
// The owner fills the roots (OnFillRoot, at show) and the children of a
// node when it is expanded (OnFillNode); each node carries a TNodeData.
// Picking a node sets KeyValue and KeyLevel; OK with no node picked is
// refused. The tree and its node data are freed when the picker hides.
#include <QDialog>
#include <QVariant>
#include <functional>

#include "VarUtils.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmRefTree : public QDialog {
  Q_OBJECT
public:
  using TFillRoot = std::function<void(TfrmRefTree* sender, QTreeWidget* tree)>;
  using TFillNode = std::function<void(TfrmRefTree* sender, QTreeWidget* tree, QTreeWidgetItem* node)>;

  explicit TfrmRefTree(QWidget* parent = nullptr);
  ~TfrmRefTree() override;

  void SetKey(const QVariant& value) { KeyValue = value; }
  void SetLevel(qint16 value) { KeyLevel = value; }

  QVariant KeyValue = VarNull();
  qint16 KeyLevel = 0;
  int MainFormHeight = 0;
  TFillRoot OnFillRoot;
  TFillNode OnFillNode;

  // The two operations that run the callbacks (an exception is reported and
  // leaves the tree as far as it was filled).
  virtual void FillRoot();
  virtual void ExpandNode(QTreeWidgetItem* node);
  void OkClick();

  QLabel* Label1;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QTreeWidget* trVwRef;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void NodeSelected(QTreeWidgetItem* node);
};
