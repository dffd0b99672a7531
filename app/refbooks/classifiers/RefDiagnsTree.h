#pragma once
// TfrmRefDiagnsTree: the modal picker of a diagnosis over the whole tree:
// the top level on show, the children of a node each time it is expanded
// (one statement per expanded node, which also tells each child whether it
// has children of its own). Selecting a node takes its id and level.
#include <QDialog>
#include <QVariant>

#include "StrList.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDtMdObj;
class TIBQuery;

// The object of a picker node.
class TDS : public TObject {
public:
  TDS(int dsId, const QVariant& parentId, qint16 lev) : DsId(dsId), ParentId(parentId), Lev(lev) {}
  int DsId;
  QVariant ParentId;
  qint16 Lev;
};

class TfrmRefDiagnsTree : public QDialog {
  Q_OBJECT
public:
  TfrmRefDiagnsTree(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefDiagnsTree() override;

  // The top level, and the children of a node (its old children removed).
  void FillRoot();
  void FillNode(QTreeWidgetItem* node);

  QVariant KeyValue;  // the chosen DS_ID, Null when none
  qint16 KeyLevel = 0;
  QTreeWidget* trVwDiagns;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void AddNodes(QTreeWidgetItem* parent, const QVariant& parentId);
  TIBQuery* FQry;
};
