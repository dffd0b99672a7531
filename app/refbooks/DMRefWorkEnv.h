#pragma once
// TDtMdRefWorkEnv: the work-environment tree of one kind (harmful factors 0,
// kinds of work 1) with the validity filter of the working date, the
// services and the contraindicating diagnosis ranges of the current node
// with their field rules, the tree picker's callbacks, moves, the group
// entry of a service into every node of a kind, the copy of a node's
// services, the removal of the condition sets nothing uses and the rewrite
// of every description. Owned by its window; every write runs in the write
// transaction of the shared TDtMdObj.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "PrmVar.h"
#include "VarUtils.h"

class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TfrmRefTree;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefWorkEnv : public QObject {
public:
  TDtMdRefWorkEnv(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefWorkEnv() override;

  void SetEnvKnd(quint8 kind) { EnvKnd = kind; }
  void SetShowActual(bool value) { ShowActual = value; }
  // Reopens the tree of the kind (0 or 1; any other gives no rows), only the
  // nodes valid on the working date when actualOnly, expanded when
  // expandAll, on the key; then the details. An error is shown; false.
  bool RefreshWorkEnv(int kind, const QVariant& keyValue, bool actualOnly, bool expandAll);
  void CloseDataSets();
  // The tree picker's callbacks (roots of the module's kind, only the actual
  // ones when ShowActual).
  void FillTreeRoots(TfrmRefTree* picker, QTreeWidget* tree);
  void FillTreeChildren(TfrmRefTree* picker, QTreeWidget* tree, QTreeWidgetItem* node);
  // Moves the nodes (ids as texts) under newParent (Null: to the root) in one
  // write transaction; a node moved onto itself or under one of its own
  // descendants is refused. An error goes to the handler; false.
  bool MoveNodes(const QStringList& ids, const QVariant& newParent, qint16 parentLevel);
  // Asks for one service in the group-entry dialog and adds it to every node
  // of the kind that lacks it; false on Cancel or after an error.
  bool AddUslToAll(quint8 kind);
  // Replaces the target's services by copies of the source's.
  bool CopyUsl(int sourceId, int targetId);
  // Deletes the condition sets that no case and no request item names.
  bool DeleteOrphanSets();
  // Rewrites the key and composite texts of every row of the dataset (the
  // tree with every branch expanded) in one write transaction.
  bool UpdateAllDescr(TDataSet* dataSet);
  // Writes the roots of the kind valid on the working date, each with its
  // whole subtree and the nodes' reference services, to the exchange file
  // (root FACTHRM or WORKKND, one flat REC a node, parents first, in
  // Windows-1251); false with the failure's text.
  bool ExportToXml(const QString& fileName, quint8 kind, QString& errorText);

  TIBQuery* IBqryWorkEnv;
  TClientDataSet* mtEhWorkEnv;
  TDataSource* dSrcWorkEnv;
  TIBQuery* IBqryWorkEnvUsl;
  TIBUpdateSQL* IBupdWorkEnvUsl;
  TIBQuery* IBqryWorkEnvDgnsExcl;
  TIBUpdateSQL* IBupdWorkEnvDgnsExcl;
  TClientDataSet* clDSTmp;
  TDtMdQry* Qry;
  TDtMdObj* DtMdObj;
  TPrmVar ValidRslt;
  quint8 EnvKnd = 0;
  bool ShowActual = true;

private:
  void MakeTree();
  void MakeUsl();
  void MakeDgnsExcl();
  // The service rules shared by the services query and the group entry.
  void CheckUslRow(TDataSet* ds, bool withOper);
  void SetUslCdRules(TDataSet* ds);
  void AddNodes(TIBQuery* q, QTreeWidget* tree, QTreeWidgetItem* parent);
  bool InWrite(const std::function<void()>& work);
  // The node and its ancestors, the node first (none for Null).
  std::vector<int> Chain(const QVariant& nodeId);
};
