/*
 * Loads the service directory (table USL) into an in-memory tree table, edits one service at a
 * time and keeps the level and joined code of each service in step with its place in the tree.
 * Opening the tree table runs its query from AfterOpen and then opens the dependent lists; closing
 * it closes them first. The row editor works with cached updates: posting checks the row, applying
 * sends it through an update handler inside a write scope, and the joined codes are rebuilt before
 * the commit. EdtMode must be set before the editor opens, and RefData before a plain new row.
 * Field handlers share ValidRslt between validation and change.
 */
#include "DMRefUsl.h"

#include "ConvText.h"

#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
const QString cUslNotGiven = QStringLiteral("Не указано значение поля '%1'");
// Pads the joined code with zeros on the left so that shorter codes sort first: as plain text '10'
// would come before '2', while padded to 15 characters '2' comes before '10'. Used when FTreeOrder
// is empty.
const QString cUslDefaultOrder = QStringLiteral("LPAD(U.USL_CD_JOIN, 15, '0')");

// The fields of the tree table, in the order of its statement (the shown
// ones first: a tree grid draws its expanders in the first shown field).
const TFieldSpec cUslTreeFields[] = {
    {"USL_CD_JOIN", ftString, 32},    {"USL_NAME_JOIN", ftString, 320}, {"USL_CD_EXT", ftString, 20},
    {"CSG_NMB", ftString, 20},        {"USL_IN_OSSID", ftSmallint, 0},  {"USL_MDEXMDIR_HDR", ftSmallint, 0},
    {"USL_DT_BEG", ftDate, 0},        {"USL_DT_END", ftDate, 0},        {"USL_ID", ftInteger, 0},
    {"USL_ID_PAR", ftInteger, 0},     {"USL_NAME", ftString, 240},      {"USL_CD", ftString, 16},
    {"USL_LEV", ftSmallint, 0},
};
// After USL_CHLD_CNT (counted apart, see MakeTree).
const TFieldSpec cUslTreeFieldsTail[] = {{"USLTP_ID", ftInteger, 0}, {"LPU_ID", ftInteger, 0}};

// Kinds of the written values: how an empty or given value is bound.
enum TUslValKind { uvText, uvNullable, uvFlag, uvInt, uvDecimal, uvDate };
// Ties a column of USL to the editor field that holds it and to its binding rule. Column and field
// names cross over: the key is column USL_CD but field USL_ID, while column USL_CDE is the code
// the user types, held in field USL_CD. The select, the insert, the update and UslWrittenColumns
// all walk this one table, so a new entry reaches each of them.
struct TUslColumn {
  const char* Column;
  const char* Field;
  TUslValKind Kind;
};
// The 46 columns of USL the edit writes, with the fields that hold them.
const TUslColumn cUslColumns[] = {
    {"USL_CD", "USL_ID", uvInt},
    {"USL_ID_PAR", "USL_ID_PAR", uvNullable},
    {"USL_LEV", "USL_LEV", uvInt},
    {"USL_CDE", "USL_CD", uvText},
    {"USL_NAME", "USL_NAME", uvText},
    {"USL_NAME_SH", "USL_NAME_SH", uvText},
    {"USL_CD_EXT", "USL_CD_EXT", uvText},
    {"USL_CD_MIAC", "USL_CD_MIAC", uvText},
    {"USL_CD_PAY", "USL_CD_PAY", uvText},
    {"USLTP_ID", "USLTP_ID", uvInt},
    {"USLGRP_CD", "USLGRP_CD", uvInt},
    {"SELR_CD", "SELR_CD", uvNullable},
    {"USL_QTTY_MIN", "USL_QTTY_MIN", uvDecimal},
    {"USL_QTTY_MAX", "USL_QTTY_MAX", uvDecimal},
    {"USL_UET_MIN", "USL_UET_MIN", uvDecimal},
    {"USL_UET_MAX", "USL_UET_MAX", uvDecimal},
    {"SIZE_ID_MAIN", "SIZE_ID_MAIN", uvNullable},
    {"SIZE_ID_ADD", "SIZE_ID_ADD", uvNullable},
    {"USL_IN_PRSSL", "USL_IN_PRSSL", uvFlag},
    {"USL_AS_PRSSL", "USL_AS_PRSSL", uvFlag},
    {"USL_EXCLUDE_FOR_INOG", "USL_EXCLUDE_FOR_INOG", uvFlag},
    {"USL_IN_OSSID", "USL_IN_OSSID", uvFlag},
    {"USL_SRVCE_EVERY_DAY", "USL_SRVCE_EVERY_DAY", uvFlag},
    {"USL_EXCLUDE_DOUBLE", "USL_EXCLUDE_DOUBLE", uvFlag},
    {"USL_MDEXMDIR_HDR", "USL_MDEXMDIR_HDR", uvFlag},
    {"MDEXMDIR_ID", "MDEXMDIR_ID", uvNullable},
    {"USL_MDEXMDIR_COPY_CNT", "USL_MDEXMDIR_COPY_CNT", uvInt},
    {"USL_PASP_ZDOR_VISIBLE", "USL_PASP_ZDOR_VISIBLE", uvFlag},
    {"USL_IS_MED", "USL_IS_MED", uvFlag},
    {"USL_CALC_FOR_WORK", "USL_CALC_FOR_WORK", uvFlag},
    {"USL_IS_PODUSH", "USL_IS_PODUSH", uvFlag},
    {"USL_IS_TELE", "USL_IS_TELE", uvFlag},
    {"USL_PRSDIR_REQ", "USL_PRSDIR_REQ", uvFlag},
    {"USL_OPER_REQ", "USL_OPER_REQ", uvFlag},
    {"USL_ACCFI_NAME", "USL_ACCFI_NAME", uvText},
    {"PYMETH_ID", "PYMETH_ID", uvNullable},
    {"PRGTP_ID", "PRGTP_ID", uvNullable},
    {"CSG_ID", "CSG_ID", uvNullable},
    {"HTV_ID", "HTV_ID", uvText},
    {"HTM_ID", "HTM_ID", uvText},
    {"USL_MM_CNT", "USL_MM_CNT", uvNullable},
    {"DSUN_CD_ABER", "DSUN_CD_ABER", uvText},
    {"USL_VALID_MONTH", "USL_VALID_MONTH", uvNullable},
    {"USL_DT_BEG", "USL_DT_BEG", uvDate},
    {"USL_DT_END", "USL_DT_END", uvDate},
    {"NDS_ID", "NDS_ID", uvNullable},
};

// Turns a field's value into what is stored. Empty text becomes NULL, so '' and NULL count as the
// same value. An empty flag or integer becomes 0 and can never be stored as NULL; a column that
// must tell "not set" from 0 needs uvNullable. Decimals are rounded to 2 places, and dates lose
// any time part.
QVariant UslBound(const QVariant& v, TUslValKind kind) {
  switch (kind) {
    case uvText: {
      if (VarIsClear(v) || VarToStr(v).isEmpty()) return VarNull();
      return VarToStr(v);
    }
    case uvFlag:
    case uvInt: return VarToIntDef(v, 0);
    case uvDecimal: return VarIsClear(v) ? VarNull() : QVariant(RoundHalfAway(v.toDouble(), 2));
    case uvDate: return VarIsClear(v) ? VarNull() : QVariant(v.toDate());
    case uvNullable:
    default: return VarIsClear(v) ? VarNull() : v;
  }
}

// Names each parameter after its column, not its field, so WriteUslEdt has to bind by column name
// too: field USL_ID goes in as :USL_CD, and field USL_CD as :USL_CDE.
QString UslInsertSql() {
  QStringList cols, vals;
  for (const TUslColumn& c : cUslColumns) {
    cols << QLatin1String(c.Column);
    vals << QStringLiteral(":%1").arg(QLatin1String(c.Column));
  }
  return QStringLiteral("INSERT INTO USL (%1) VALUES (%2)").arg(cols.join(", "), vals.join(", "));
}

// Frees the data of a node's subtree below it and removes those nodes.
void RemoveUslChildNodes(QTreeWidgetItem* node) {
  // Takes child 0 again on each pass: deleting a QTreeWidgetItem detaches it from its parent, so
  // the count falls until it reaches zero. Walking by a rising index would skip nodes.
  while (node->childCount()) {
    QTreeWidgetItem* child = node->child(0);
    RemoveUslChildNodes(child);
    // The node data is a separate allocation that Qt does not free with the item, and it is
    // reached through the item, so it has to go first.
    delete TreeNodeData(child);
    delete child;
  }
}
}  // namespace

// Gives other code the column and field pairs without exposing the binding kinds. The list is
// built once, on the first call, and the reference stays valid until the program ends.
const std::vector<std::pair<QString, QString>>& TDtMdRefUsl::UslWrittenColumns() {
  static const std::vector<std::pair<QString, QString>> cols = [] {
    std::vector<std::pair<QString, QString>> v;
    for (const TUslColumn& c : cUslColumns) v.emplace_back(QLatin1String(c.Column), QLatin1String(c.Field));
    return v;
  }();
  return cols;
}

// Order matters here. The Make calls create the queries as children of this object before the
// database and transactions are handed out to it. MakeEditorRules comes later because it looks up
// editor fields that MakeEditor adds and would find none before it.
TDtMdRefUsl::TDtMdRefUsl(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefUsl"));
  MakeTree();
  MakeEditor();
  MakeLists();
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  RefData = new TRefData();
  AppProcObj = new TAppProcObj(DtMdObj);
  MakeEditorRules();
  MakeListRules();
}

TDtMdRefUsl::~TDtMdRefUsl() {
  // Closing the tree first runs BeforeClose, and so CloseLists, while the list queries and the
  // data source still exist.
  mtEhUsl->Close();
  // The lists leave the tree's source before the tree table goes.
  for (TIBQuery* q : {IBqryUslPrice, IBqryUslAge, IBqryResInUsl, IBqryUslChain, IBqryUslMdSpc, IBqryUslSpcOccur,
                      IBqryUslVisGoal, IBQryUslOper, IBqryUslPodr})
    q->SetDataSource(nullptr);
  // These three are created without this object as their QObject parent, so they are deleted by
  // hand; the queries are its children and go with it.
  delete dSrcUslTree;
  delete AppProcObj;
  delete RefData;
}

// ---------------------------------------------------------------- the tree

void TDtMdRefUsl::MakeTree() {
  IBqryUslTree = new TIBQuery(this);
  IBqryUslTree->SetName(QStringLiteral("IBqryUslTree"));
  IBqryUslTree->SetReadOnly(true);
  // The query is read once from start to end into mtEhUsl and closed again, so no scrolling back
  // is needed. Moving about the tree works on the memory copy.
  IBqryUslTree->Unidirectional = true;
  mtEhUsl = new TClientDataSet(QStringLiteral("mtEhUsl"), this);
  mtEhUsl->AddFields(cUslTreeFields);
  // The number of child services comes from one grouped count of the whole
  // table, kept by parent, rather than a count per row in the tree's
  // statement (the same numbers at a fraction of the cost).
  mtEhUsl->AddField(QStringLiteral("USL_CHLD_CNT"), ftInteger, 0, fkInternalCalc);
  mtEhUsl->AddFields(cUslTreeFieldsTail);
  // Looks up the count by service. A service absent from the map has no children and shows 0. The
  // map must be filled before rows are loaded, which AfterOpen takes care of.
  mtEhUsl->OnCalcFields = [this](TDataSet* ds) {
    const auto it = FChildCount.find(ds->FieldByName(QStringLiteral("USL_ID"))->AsInteger());
    ds->FieldByName(QStringLiteral("USL_CHLD_CNT"))->SetValue(it == FChildCount.end() ? 0 : it->second);
  };
  mtEhUsl->SetTreeFields(QStringLiteral("USL_ID"), QStringLiteral("USL_ID_PAR"));
  // The tree is only a view. Changes go to the database through the row editor or the move
  // methods, and reopening the tree brings them in.
  mtEhUsl->SetReadOnly(true);
  // These flags show no text in a grid, but their values stay in the fields and can still be read
  // by code.
  for (const char* f : {"USL_IN_OSSID", "USL_MDEXMDIR_HDR"})
    mtEhUsl->FieldByName(QLatin1String(f))->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
  dSrcUslTree = new TDataSource(mtEhUsl);
  // The tree table reads its query when it opens, then the lists follow it.
  mtEhUsl->AfterOpen = [this](TDataSet*) {
    QString sql = QStringLiteral(
        "SELECT U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USL_CD_EXT, Csg.CSG_NMB, U.USL_IN_OSSID, U.USL_MDEXMDIR_HDR, "
        "U.USL_DT_BEG, U.USL_DT_END, U.USL_CD AS USL_ID, U.USL_ID_PAR, U.USL_NAME, U.USL_CDE AS USL_CD, U.USL_LEV, "
        "U.USLTP_ID, CAST(:LPU_ID AS INTEGER) AS LPU_ID FROM USL U LEFT OUTER JOIN CLINSTATGRP Csg ON (Csg.CSG_ID = "
        "U.CSG_ID)");
    // A service with no end date or ending on the working date itself still counts as current:
    // with a working date of 31 March, one ending 31 March is kept and one ending 30 March is left
    // out.
    if (ActualOnly) sql += QStringLiteral(" WHERE (U.USL_DT_END IS NULL) OR (U.USL_DT_END >= :DT_WORK)");
    sql += QStringLiteral(" ORDER BY %1").arg(FTreeOrder.isEmpty() ? cUslDefaultOrder : FTreeOrder);
    // Keeps the text for whoever asks which statement ran last; it is set before the query opens,
    // so it is there after a failure as well.
    SqlText = sql;
    IBqryUslTree->Close();
    IBqryUslTree->SetSQL(sql);
    IBqryUslTree->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(gGlbVar ? gGlbVar->LpuId : -1);
    // DT_WORK exists in the statement only when the filter was added, so it is bound under the
    // same condition.
    if (ActualOnly) IBqryUslTree->ParamByName(QStringLiteral("DT_WORK")).SetAsDate(gPrivVar->DtWork);
    // Emptied on each load, otherwise a service that lost its last child would keep its old count.
    // The grouped count takes in ended services too, whether or not ActualOnly is set.
    FChildCount.clear();
    TIBSQL* cnt = DtMdObj->RunShared(
        QStringLiteral("SELECT USL_ID_PAR, COUNT(*) FROM USL WHERE USL_ID_PAR IS NOT NULL GROUP BY USL_ID_PAR"), {}, false);
    for (; !cnt->Eof(); cnt->Next()) FChildCount[cnt->Fields(0).AsInteger()] = cnt->Fields(1).AsInteger();
    cnt->Close();
    IBqryUslTree->Open();
    mtEhUsl->LoadFromDataSet(IBqryUslTree);
    IBqryUslTree->Close();
    mtEhUsl->First();
    // Comes last so that the lists open on a loaded tree standing on its first row.
    OpenLists();
  };
  // The lists depend on the tree's current row, so they close before that row disappears.
  mtEhUsl->BeforeClose = [this](TDataSet*) { CloseLists(); };
}

// Reloads by closing and reopening, since the query runs in AfterOpen; ActualOnly therefore has to
// be set before Open. A key that is not found leaves the first row current and still returns true;
// false means the load itself failed.
bool TDtMdRefUsl::OpenUslTree(const QVariant& keyValue, bool actualOnly) {
  try {
    ActualOnly = actualOnly;
    mtEhUsl->DisableControls();
    // Turns the controls back on however the block is left. Without it an exception while loading
    // would leave the bound grid disabled.
    struct TEnable {
      TClientDataSet* T;
      ~TEnable() { T->EnableControls(); }
    } enable{mtEhUsl};
    mtEhUsl->Close();
    mtEhUsl->Open();
    mtEhUsl->Last();
    if (!VarIsClear(keyValue)) {
      if (!LocateUsl(keyValue)) mtEhUsl->First();
    } else {
      mtEhUsl->First();
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefUsl::CloseUslTree() { mtEhUsl->Close(); }

bool TDtMdRefUsl::LocateUsl(const QVariant& uslId) {
  const QString key = QStringLiteral("USL_ID");
  // Returns false on a closed tree or an empty key, before the key is converted; toInt would turn
  // an empty value into 0.
  if (!mtEhUsl->Active() || VarIsClear(uslId)) return false;
  if (mtEhUsl->Locate(key, uslId.toInt())) return true;
  // Expand the ancestors, from the root down, until the service is shown.
  std::vector<int> chain;
  // While a write transaction is open the ancestors are read with the flag the writing statements
  // use, so that a parent changed there but not yet committed is taken into account.
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT USL_ID FROM GET_USL_PARENT(:USL_ID) ORDER BY USL_LEV"),
                                 {{"USL_ID", uslId.toInt()}}, DtMdObj->IBTrWrite()->InTransaction());
  for (; !q->Eof(); q->Next()) chain.push_back(q->Fields(0).AsInteger());
  q->Close();
  for (int id : chain)
    if (id != uslId.toInt() && mtEhUsl->Locate(key, id) && !mtEhUsl->NodeExpanded()) mtEhUsl->SetNodeExpanded(true);
  // Can still fail after the expansion, for instance when ActualOnly left the service or one of
  // its ancestors out of the loaded rows.
  return mtEhUsl->Locate(key, uslId.toInt());
}

// Adds one level only: the children of the given node, or the root services when there is none.
// Deeper levels are filled by FillUslTreeNode, so a large directory is never read whole. It does
// not clear what is already there; the callers do that first.
void TDtMdRefUsl::FillNodes(QTreeWidget* tree, QTreeWidgetItem* parent) {
  TIBQuery* q = Qry->IBqryRead1();
  if (parent) {
    q->SetSQL(QStringLiteral("SELECT USL_CD AS USL_ID, USL_NAME, USL_LEV, USL_CD_JOIN, USL_ID_PAR FROM USL WHERE "
                             "USL_ID_PAR = :USL_ID ORDER BY USL_CD_JOIN"));
    q->ParamByName(QStringLiteral("USL_ID")).SetAsInteger(static_cast<TNodeData*>(TreeNodeData(parent))->Id);
  } else {
    q->SetSQL(QStringLiteral("SELECT USL_CD AS USL_ID, USL_NAME, USL_LEV, USL_CD_JOIN FROM USL WHERE USL_ID_PAR IS NULL "
                             "ORDER BY USL_CD_JOIN"));
  }
  q->Open();
  // Nodes are collected so that the check for children runs after the cursor is closed, not in the
  // middle of the reading loop.
  std::vector<QTreeWidgetItem*> nodes;
  for (q->First(); !q->Eof(); q->Next()) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, QStringLiteral("%1: %2").arg(q->FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString().trimmed(),
                                                  q->FieldByName(QStringLiteral("USL_NAME"))->AsString()));
    // Allocated here and attached to the node, which carries it from then on. RemoveUslChildNodes
    // is the counterpart that frees it.
    auto* data = new TNodeData();
    data->Id = q->FieldByName(QStringLiteral("USL_ID"))->AsInteger();
    data->ParentId = parent ? q->FieldByName(QStringLiteral("USL_ID_PAR"))->Value() : VarNull();
    data->Level = qint16(q->FieldByName(QStringLiteral("USL_LEV"))->AsInteger());
    SetTreeNodeData(node, data);
    nodes.push_back(node);
  }
  q->Close();
  // Shows the expand arrow on a node whose children are not loaded yet; Qt would otherwise draw
  // none for an item with no child items, and the user could not open it.
  for (QTreeWidgetItem* node : nodes)
    if (UslHasChildren(static_cast<TNodeData*>(TreeNodeData(node))->Id))
      node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TDtMdRefUsl::FillUslTreeRoot(TfrmRefTree*, QTreeWidget* tree) {
  ClearTreeView(tree);
  FillNodes(tree, nullptr);
}

void TDtMdRefUsl::FillUslTreeNode(TfrmRefTree*, QTreeWidget* tree, QTreeWidgetItem* node) {
  // Nodes without service data, including those with no data at all, are left alone; the cast
  // gives null for both.
  if (!dynamic_cast<const TNodeData*>(TreeNodeData(node))) return;
  // Children from an earlier expansion go first, otherwise opening the node again would list them
  // twice. It also picks up changes made since.
  RemoveUslChildNodes(node);
  FillNodes(tree, node);
}

bool TDtMdRefUsl::UslHasChildren(int uslId) {
  // FIRST 1 stops at the first child found, as only its existence matters here.
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 USL_CD AS USL_ID FROM USL WHERE USL_ID_PAR = :USL_ID"),
                                 {{"USL_ID", uslId}}, false);
  const bool has = !q->Eof();
  q->Close();
  return has;
}

// Neither starts nor commits a transaction. The caller holds a TWriteScope and commits once its
// whole series of statements has succeeded.
void TDtMdRefUsl::ExecWrite(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  DtMdObj->RunShared(sql, params, true)->Close();
}

// Has the database refresh the stored description of one service only. Services below it are not
// covered, which is why RebuildSubtree calls this for each of them. The separator is empty when
// the global settings are not loaded.
void TDtMdRefUsl::UpdDescr(int uslId) {
  ExecWrite(QStringLiteral("EXECUTE PROCEDURE UPD_USL_DESCR(:USL_ID, :SMB_SEP)"),
            {{"USL_ID", uslId}, {"SMB_SEP", gGlbVar ? gGlbVar->SmbSep : QString()}});
}

// Recomputes levels and descriptions below a service whose own row is already up to date. It must
// run inside the caller's write scope: its reads take the same flag as the writes, so that they
// see the new parent and level before the commit.
void TDtMdRefUsl::RebuildSubtree(int uslId) {
  std::map<int, int> level;
  {
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT USL_LEV FROM USL WHERE USL_CD = :USL_ID"), {{"USL_ID", uslId}}, true);
    // The starting level is read from the row, so it has to be written beforehand; a missing
    // service counts as level 0.
    level[uslId] = q->Eof() ? 0 : q->Fields(0).AsInteger();
    q->Close();
  }
  // The rows are copied out before the loop, because the loop updates the very table they come
  // from.
  std::vector<std::pair<int, int>> rows;  // service, parent; parents first
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT USL_ID, USL_ID_PAR FROM GET_USL_CHILD(:USL_ID)"),
                                 {{"USL_ID", uslId}}, true);
  for (; !q->Eof(); q->Next()) rows.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsInteger());
  q->Close();
  for (const auto& [id, par] : rows) {
    // Relies on parents coming first. With the service at level 3, its child gets 4 and the
    // grandchild 5; if the grandchild came first, its parent's level would be read as 0 and it
    // would get 1.
    level[id] = level[par] + 1;
    ExecWrite(QStringLiteral("UPDATE USL SET USL_LEV = :LEV WHERE USL_CD = :USL_ID"), {{"LEV", level[id]}, {"USL_ID", id}});
    // Follows the parent's own refresh, as the joined code of a child builds on that of its
    // parent.
    UpdDescr(id);
  }
}

// Moves the listed services, with everything below them, under a new parent, or to the root when
// the parent is empty. The list is checked in full before the first write, and the moves share one
// transaction, so a refusal or an error halfway commits none of them.
bool TDtMdRefUsl::MoveUslList(const QStringList& idList, const QVariant& newParentId, int parentLev) {
  try {
    std::vector<int> ids;
    for (const QString& s : idList) ids.push_back(ConvInt(s.trimmed()));
    const bool toRoot = VarIsClear(newParentId);
    // The new parent and its ancestors: none of them may be moved below it.
    std::set<int> above;
    if (!toRoot) {
      TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT USL_ID FROM GET_USL_PARENT(:USL_ID)"),
                                     {{"USL_ID", newParentId.toInt()}}, false);
      for (; !q->Eof(); q->Next()) above.insert(q->Fields(0).AsInteger());
      q->Close();
    }
    // Example: service 9 lies below 7, and 7 below 5. Moving 5 under 9 finds 5 among the ancestors
    // of 9 and is refused, since the branch would otherwise hang from itself and be cut off from
    // the root.
    for (int id : ids) {
      if (!toRoot && newParentId.toInt() == id) throw Exception(QStringLiteral("Запись не может ссылаться на себя!"));
      if (above.count(id)) throw Exception(QStringLiteral("Запись не может быть перемещена в подчиненную ей запись!"));
    }
    TWriteScope trans(DtMdObj->IBTrWrite());
    for (int id : ids) {
      // The level comes from the caller's parentLev, not from the database: with parentLev 2 the
      // moved service gets 3. RebuildSubtree then reads that 3 and numbers the levels below from
      // it, so a wrong parentLev shifts the whole branch.
      ExecWrite(QStringLiteral("UPDATE USL SET USL_ID_PAR = :PAR, USL_LEV = :LEV WHERE USL_CD = :USL_ID"),
                {{"PAR", toRoot ? VarNull() : QVariant(newParentId.toInt())}, {"LEV", parentLev + 1}, {"USL_ID", id}});
      UpdDescr(id);
      RebuildSubtree(id);
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Refreshes the description of each service in the table, in one transaction: a failure on any row
// commits nothing and returns false. The current row is restored in either case.
bool TDtMdRefUsl::UpdUslDescrAll(TDataSet* memTable) {
  memTable->DisableControls();
  // An empty table has no current row to come back to; the null value skips the search at the end.
  const QVariant kept = memTable->IsEmpty() ? VarNull() : memTable->FieldByName(QStringLiteral("USL_ID"))->Value();
  // A tree shows only its expanded branches: walk every row, then restore the view.
  auto* tree = dynamic_cast<TClientDataSet*>(memTable);
  // True also for a table that is not a tree, so that neither the expanding nor the collapsing
  // below touches it.
  const bool expanded = tree && tree->TreeMode() ? tree->DefaultNodeExpanded() : true;
  if (!expanded) tree->FullExpand();
  bool ok = false;
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    for (memTable->First(); !memTable->Eof(); memTable->Next())
      UpdDescr(memTable->FieldByName(QStringLiteral("USL_ID"))->AsInteger());
    trans.Commit();
    ok = true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Collapsing comes before the search for the kept row, because LocateUsl opens that row's
  // ancestors again; the other way round it would be hidden at once.
  if (!expanded) tree->FullCollapse();
  if (!VarIsClear(kept)) {
    if (memTable == mtEhUsl) LocateUsl(kept);
    else memTable->Locate(QStringLiteral("USL_ID"), kept);
  }
  memTable->EnableControls();
  return ok;
}

// Looks for services with more than one USL_IN_OSSID flag on their path to the root and adds a
// line for each to the list, which is not cleared first. False means either that some were found
// or that the check failed; an error leaves no line of its own in the list.
bool TDtMdRefUsl::CheckUslInOssidLst(QStringList& list) {
  try {
    bool result = true;
    const QVariant maxLev = First(QStringLiteral("SELECT MAX(USL_LEV) FROM USL"));
    // With no level stored there is nothing to check, which counts as a pass.
    if (VarIsClear(maxLev)) return true;
    // Runs from the deepest level up to 0, so the findings are listed with the lowest services
    // first.
    for (int lev = maxLev.toInt(); lev >= 0; --lev) {
      std::vector<std::tuple<int, QString, QString>> rows;
      TIBSQL* q = DtMdObj->RunShared(
          QStringLiteral("SELECT USL_CD AS USL_ID, USL_CD_JOIN, USL_NAME_JOIN FROM USL WHERE USL_LEV = :LEV"), {{"LEV", lev}},
          false);
      for (; !q->Eof(); q->Next())
        rows.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsString(), q->Fields(2).AsString());
      q->Close();
      for (const auto& [id, cd, name] : rows) {
        TIBSQL* c = DtMdObj->RunShared(
            QStringLiteral("SELECT COUNT(*) FROM GET_USL_PARENT(:USL_ID) WHERE USL_IN_OSSID = 1"), {{"USL_ID", id}}, false);
        // A COUNT without grouping always returns one row, so no end-of-data check is needed.
        const int cnt = c->Fields(0).AsInteger();
        c->Close();
        // One flag along the path is allowed. If a service and its grandparent are both flagged,
        // the count is 2 and the service is listed.
        if (cnt > 1) {
          list << QStringLiteral("%1 %2, Кол включить в реестр: %3").arg(cd.trimmed(), name.trimmed()).arg(cnt);
          result = false;
        }
      }
    }
    return result;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Returns the first column of the first row. No row and a stored NULL both give null, so a caller
// cannot tell them apart. Errors are passed on to the caller.
QVariant TDtMdRefUsl::First(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  TIBSQL* q = DtMdObj->RunShared(sql, params, false);
  const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}

// The text is emptied first and again on an error, so the caller never keeps a description left
// over from another service.
void TDtMdRefUsl::GetUslDescr(const QVariant& uslId, const QString& separator, QString& text) {
  text.clear();
  if (VarIsClear(uslId)) return;
  try {
    text = VarToStr(First(QStringLiteral("SELECT USL_CD_JOIN FROM GET_USL_DESCR(:USL_ID, :SEP)"),
                          {{"USL_ID", uslId.toInt()}, {"SEP", separator}}));
  } catch (const std::exception& e) {
    text.clear();
    AppHandleException(this, e);
  }
}

void TDtMdRefUsl::GetUslParent(int uslId, TRefData* refData) {
  try {
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT USL_ID, USL_ID_PAR, USL_LEV, USL_CD, USL_NAME FROM "
                                                  "GET_USL_PARENT(:USL_ID) ORDER BY USL_LEV"),
                                   {{"USL_ID", uslId}}, false);
    // Each row overwrites the one before, and the rows come by rising level, so refData ends up
    // with the deepest row. If there are no rows it keeps its former contents.
    for (; !q->Eof(); q->Next()) {
      refData->Id = q->Fields(0).AsVariant();
      refData->ParentId = q->Fields(1).AsVariant();
      refData->Level = q->Fields(2).AsInteger();
      refData->Cd = q->Fields(3).AsVariant();
      refData->Name = q->Fields(4).AsString();
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Gives null when no service has this code. Unlike GetUslDescr, it lets a database error through
// to the caller, and value then stays as it was.
void TDtMdRefUsl::GetUslIdByCdJoin(const QString& cdJoin, QVariant& value) {
  value = First(QStringLiteral("SELECT USL_CD FROM USL WHERE USL_CD_JOIN = :CD_JOIN"), {{"CD_JOIN", cdJoin}});
}

void TDtMdRefUsl::GetUslCsgId(int uslId, QVariant& value) {
  value = First(QStringLiteral("SELECT CSG_ID FROM USL WHERE USL_CD = :USL_ID"), {{"USL_ID", uslId}});
}

// ---------------------------------------------------------------- the row

void TDtMdRefUsl::GetUslEdtSql(const QVariant& uslId, QString& sql) const {
  // Builds the select from the same column table as the writes, adding an alias only where the
  // names differ, such as U.USL_CD AS USL_ID. An empty id asks for a row with a null key, which
  // gives the editor an empty set with the full set of columns; that text has no :USL_ID parameter
  // to bind.
  QStringList cols;
  for (const TUslColumn& c : cUslColumns)
    cols << (qstrcmp(c.Column, c.Field) == 0 ? QStringLiteral("U.%1").arg(QLatin1String(c.Column))
                                             : QStringLiteral("U.%1 AS %2").arg(QLatin1String(c.Column), QLatin1String(c.Field)));
  cols << QStringLiteral("U.USL_CD_JOIN") << QStringLiteral("U.USL_NAME_JOIN");
  sql = QStringLiteral(
            "SELECT %1, SzMain.SIZE_NAME_SH AS SIZE_NAME_SH_MAIN, SzAdd.SIZE_NAME_SH AS SIZE_NAME_SH_ADD, "
            "PyMeth.PYMETH_NAME, Csg.CSG_NMB, Csg.CSG_NAME, Csg.CSGTP_ID FROM USL U "
            "LEFT OUTER JOIN SIZEQTTY SzMain ON (SzMain.SIZE_ID = U.SIZE_ID_MAIN) "
            "LEFT OUTER JOIN SIZEQTTY SzAdd ON (SzAdd.SIZE_ID = U.SIZE_ID_ADD) "
            "LEFT OUTER JOIN PAYMETHOD PyMeth ON (PyMeth.PYMETH_ID = U.PYMETH_ID) "
            "LEFT OUTER JOIN CLINSTATGRP Csg ON (Csg.CSG_ID = U.CSG_ID) WHERE %2")
            .arg(cols.join(", "), VarIsClear(uslId) ? QStringLiteral("U.USL_CD IS NULL") : QStringLiteral("U.USL_CD = :USL_ID"));
}

void TDtMdRefUsl::MakeEditor() {
  IBqryUslEdt = new TIBQuery(this);
  IBqryUslEdt->SetName(QStringLiteral("IBqryUslEdt"));
  IBupdUslEdt = new TIBUpdateSQL(this);
  IBupdUslEdt->setObjectName(QStringLiteral("IBupdUslEdt"));
  IBupdUslEdt->SetInsertSQL(UslInsertSql());
  IBqryUslEdt->SetUpdateObject(IBupdUslEdt);
  // Posting only keeps the row in memory. The database is written when ApplyUslEdt calls
  // ApplyUpdates, which reaches WriteUslEdt through OnUpdateRecord.
  IBqryUslEdt->SetCachedUpdates(true);
  for (const TUslColumn& c : cUslColumns) IBqryUslEdt->AddField(QLatin1String(c.Field), ftUnknown);
  for (const char* f : {"USL_CD_JOIN", "USL_NAME_JOIN", "SIZE_NAME_SH_MAIN", "SIZE_NAME_SH_ADD", "PYMETH_NAME", "CSG_NMB",
                        "CSG_NAME", "CSGTP_ID"})
    IBqryUslEdt->AddField(QLatin1String(f), ftUnknown);
  IBqryUslEdt->FieldByName(QStringLiteral("PYMETH_NAME"))->SetSize(320);
  IBqryUslEdt->FieldByName(QStringLiteral("CSG_NMB"))->SetSize(20);
  IBqryUslEdt->FieldByName(QStringLiteral("CSG_NAME"))->SetSize(240);
  IBqryUslEdt->FieldByName(QStringLiteral("USL_CD_EXT"))->SetSize(20);
  IBqryUslEdt->FieldByName(QStringLiteral("USL_CD_MIAC"))->SetSize(20);
  IBqryUslEdt->FieldByName(QStringLiteral("USL_NAME_SH"))->SetSize(128);
  IBqryUslEdt->AddField(QStringLiteral("C_USLTP_NAME"), ftString, 24, fkCalculated);
  IBqryUslEdt->AddField(QStringLiteral("C_PRGTP_NAME"), ftString, 64, fkCalculated);
  IBqryUslEdt->AddField(QStringLiteral("C_CSG_DESCR"), ftString, 255, fkCalculated);
  IBqryUslEdt->AddField(QStringLiteral("C_SPCOCCUR_DESCR"), ftString, 200, fkCalculated);
  IBqryUslGrp = new TIBQuery(this);
  IBqryUslGrp->SetName(QStringLiteral("IBqryUslGrp"));
  IBqryUslGrp->SetReadOnly(true);
  IBqryUslGrp->SetSQL(QStringLiteral("SELECT USLGRP_CD, USLGRP_NAME FROM USLGRP ORDER BY USLGRP_CD"));
  TField* grp = IBqryUslEdt->AddField(QStringLiteral("L_USLGRP_NAME"), ftString, 240, fkLookup);
  grp->LookupDataSet = IBqryUslGrp;
  grp->KeyFields = grp->LookupKeyFields = QStringLiteral("USLGRP_CD");
  grp->LookupResultField = QStringLiteral("USLGRP_NAME");
  // Without the shared lookup tables these two fields are not created at all, so code that uses
  // them cannot count on their being there.
  if (gDtMdLookup) {
    TField* selr = IBqryUslEdt->AddField(QStringLiteral("L_SELR_NAME"), ftString, 64, fkLookup);
    selr->LookupDataSet = gDtMdLookup->Table(QStringLiteral("clDSSelRTp"));
    selr->KeyFields = QStringLiteral("SELR_CD");
    selr->LookupKeyFields = QStringLiteral("SELR_ID");
    selr->LookupResultField = QStringLiteral("SELR_NAME");
    TField* nds = IBqryUslEdt->AddField(QStringLiteral("L_NDS_NAME"), ftString, 32, fkLookup);
    nds->LookupDataSet = gDtMdLookup->Table(QStringLiteral("clDSNDS"));
    nds->KeyFields = nds->LookupKeyFields = QStringLiteral("NDS_ID");
    nds->LookupResultField = QStringLiteral("NDS_NAME");
  }
  IBqryUslEdt->OnCalcFields = [](TDataSet* ds) {
    const auto v = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->Value(); };
    QString tp, prg;
    if (gDtMdLookup) {
      gDtMdLookup->GetUslTpName(v("USLTP_ID"), tp);
      gDtMdLookup->GetPrgTpName(v("PRGTP_ID"), prg);
    }
    ds->FieldByName(QStringLiteral("C_USLTP_NAME"))->SetAsString(tp);
    ds->FieldByName(QStringLiteral("C_PRGTP_NAME"))->SetAsString(prg);
    QString csg;
    // Without a group the description stays empty, rather than showing a bare pair of brackets.
    // With one it reads as the name followed by the type in brackets.
    if (!VarIsClear(v("CSG_ID"))) {
      QVariant csgTp;
      if (gDtMdLookup) gDtMdLookup->GetCsgTpName(v("CSGTP_ID"), csgTp);
      csg = QStringLiteral("%1 (%2)").arg(VarToStr(v("CSG_NAME")), VarToStr(csgTp));
    }
    ds->FieldByName(QStringLiteral("C_CSG_DESCR"))->SetAsString(csg);
  };
  IBqryUslEdt->OnNewRecord = [this](TDataSet* ds) {
    // In copy mode the values come from the tree's current service, and the defaults below are
    // skipped.
    if (EdtMode == 2) {
      CopyCurrentInto(ds);
      return;
    }
    // The place in the tree comes from RefData, which has to describe the chosen parent by now; a
    // negative level is raised to 0. Since USL_IN_OSSID starts at 1, CheckUslEdt will ask for
    // SELR_CD unless the user clears the flag.
    RefDef::SetValues(ds, {{"USL_ID_PAR", RefData->ParentId}, {"USL_LEV", std::max(RefData->Level, 0)},
                           {"USL_IN_OSSID", 1}, {"USL_IS_MED", 1}, {"USL_DT_BEG", QDate::currentDate()}});
    for (const char* f : {"USL_IN_PRSSL", "USL_AS_PRSSL", "USL_EXCLUDE_FOR_INOG", "USL_SRVCE_EVERY_DAY", "USL_EXCLUDE_DOUBLE",
                          "USL_MDEXMDIR_HDR", "USL_MM_CNT", "USL_PASP_ZDOR_VISIBLE", "USL_CALC_FOR_WORK", "USL_IS_PODUSH",
                          "USL_IS_TELE", "USL_PRSDIR_REQ", "USL_OPER_REQ", "USL_MDEXMDIR_COPY_CNT"})
      ds->FieldByName(QLatin1String(f))->SetValue(0);
  };
  IBqryUslEdt->BeforePost = [this](TDataSet* ds) { CheckUslEdt(ds); };
  IBqryUslEdt->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    try {
      WriteUslEdt(ds, kind);
      action = uaApplied;
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      // The message has been shown, so EAbort only stops ApplyUpdates. ApplyUslEdt catches it
      // quietly and returns false; passing the original exception on would show it a second time.
      throw EAbort();
    }
  };
}

// Fills a new row from the service current in the tree. It copies the service row alone; prices,
// ages and the other dependent rows are the job of CopyUslDetails. With no current service the new
// row is left unfilled.
void TDtMdRefUsl::CopyCurrentInto(TDataSet* ds) {
  try {
    if (!mtEhUsl->Active() || mtEhUsl->IsEmpty()) return;
    QString sql;
    GetUslEdtSql(mtEhUsl->FieldByName(QStringLiteral("USL_ID"))->Value(), sql);
    TIBQuery* q = Qry->IBqryRead2();
    q->Close();
    q->SetSQL(sql);
    q->ParamByName(QStringLiteral("USL_ID")).SetAsInteger(mtEhUsl->FieldByName(QStringLiteral("USL_ID"))->AsInteger());
    q->Open();
    // Matches fields by name and copies stored data only; calculated and lookup fields work
    // themselves out from it.
    if (!q->Eof())
      for (int i = 0; i < q->FieldCount(); ++i)
        if (TField* f = ds->FindField(q->Field(i)->FieldName()); f && f->FieldKind() == fkData)
          f->SetValue(q->Field(i)->Value());
    q->Close();
    // The source's key was copied with the rest, so it is replaced by a placeholder. CheckUslEdt
    // puts the real key in its place when the row is posted.
    ds->FieldByName(QStringLiteral("USL_ID"))->SetValue(-1);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Runs before each post. An exception stops the post, and the row stays open in the dialog for
// correction. It also fills in the two values the user does not have to give: the number of copies
// and, for a new row, the key.
void TDtMdRefUsl::CheckUslEdt(TDataSet* ds) {
  const auto v = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->Value(); };
  const auto refuse = [](const char* label) { throw Exception(cUslNotGiven.arg(QString::fromUtf8(label))); };
  if (VarToStr(v("USL_CD")).trimmed().isEmpty()) refuse("Код");
  if (VarToStr(v("USL_NAME")).trimmed().isEmpty()) refuse("Наименование");
  if (VarIsClear(v("USLTP_ID"))) refuse("Вид услуги");
  if (VarIsClear(v("USLGRP_CD"))) refuse("Группа услуг");
  // The kind of selection is required only while the service is flagged for USL_IN_OSSID.
  if (VarToIntDef(v("USL_IN_OSSID"), 0) == 1 && VarIsClear(v("SELR_CD"))) refuse("Вид выборки");
  if (VarIsClear(v("USL_DT_BEG"))) refuse("Дата нач");
  if (VarIsClear(v("USL_MDEXMDIR_COPY_CNT"))) ds->FieldByName(QStringLiteral("USL_MDEXMDIR_COPY_CNT"))->SetValue(0);
  // With the header flag set, 0 copies is refused just as an empty value is, since the line above
  // has already turned empty into 0.
  if (VarToIntDef(v("USL_MDEXMDIR_HDR"), 0) == 1 && VarToIntDef(v("USL_MDEXMDIR_COPY_CNT"), 0) == 0) refuse("Колич копий");
  if (ds->State() == dsInsert) {
    // Drawn after the checks, so a refused row uses up no number. Generator values are not rolled
    // back in Firebird, so an insert that fails later leaves a gap in the keys.
    const QVariant id = QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_USL_ID, 1) FROM RDB$DATABASE"), 0);
    ds->FieldByName(QStringLiteral("USL_ID"))->SetValue(id);
  }
}

void TDtMdRefUsl::WriteUslEdt(TDataSet* ds, int kind) {
  if (kind == ukModify) {
    // Only the columns this user changed, each checked against the value read
    // (as stored, before binding), so another's save of the others stands.
    TChangedColumns changes;
    for (const TUslColumn& c : cUslColumns) {
      // The key identifies the row and is never changed by an edit; it goes into the condition
      // instead, with its old value.
      if (qstrcmp(c.Column, "USL_CD") == 0) continue;
      const TField* f = ds->FieldByName(QLatin1String(c.Field));
      // Both values are bound by the same rule before they are compared, so a difference that
      // would not be stored is no change: NULL against '' in a text column, or NULL against 0 in a
      // flag. The raw old value goes along for the check against the stored row.
      changes.Add(QLatin1String(c.Column), UslBound(f->Value(), c.Kind), UslBound(f->OldValue(), c.Kind), f->OldValue());
    }
    SqlText = changes.Sql(QStringLiteral("USL"), QStringLiteral("USL_CD = :OLD_USL_CD"));
    WriteChangedColumns(DtMdObj, QStringLiteral("USL"), QStringLiteral("USL_CD = :OLD_USL_CD"),
                        {{QStringLiteral("OLD_USL_CD"), ds->FieldByName(QStringLiteral("USL_ID"))->OldValue()}}, changes);
    return;
  }
  // Only changes and inserts are written from here; a deletion ends in this exception.
  if (kind != ukInsert) throw Exception(QStringLiteral("Текст запроса не сформирован!"));
  std::vector<std::pair<QString, QVariant>> params;
  for (const TUslColumn& c : cUslColumns)
    params.emplace_back(QLatin1String(c.Column), UslBound(ds->FieldByName(QLatin1String(c.Field))->Value(), c.Kind));
  const QString sql = IBupdUslEdt->InsertSQL();
  SqlText = sql;
  TIBSQL* q = DtMdObj->RunShared(sql, params, true);
  // Read before the statement is closed. Anything but exactly one row counts as a failure, and the
  // exception keeps the caller from committing.
  const int rows = q->RowsAffected();
  q->Close();
  if (rows != 1) throw EDatabaseError(QStringLiteral("Запись не найдена или изменена другим пользователем"));
}

// EdtMode decides what happens after opening: 0 starts a new row, 2 a copy, 1 edits the found row,
// and any other value only shows it.
bool TDtMdRefUsl::OpenUslEdt(const QVariant& uslId) {
  try {
    QString sql;
    GetUslEdtSql(uslId, sql);
    IBqryUslEdt->Close();
    IBqryUslEdt->SetSQL(sql);
    if (!VarIsClear(uslId)) IBqryUslEdt->ParamByName(QStringLiteral("USL_ID")).SetAsInteger(uslId.toInt());
    // Opened before the editor, whose L_USLGRP_NAME field looks its names up there. It stays open
    // between edits.
    if (!IBqryUslGrp->Active()) IBqryUslGrp->Open();
    IBqryUslEdt->Open();
    if (EdtMode == 0 || EdtMode == 2) IBqryUslEdt->Insert();
    else if (EdtMode == 1) IBqryUslEdt->Edit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Posts the row, writes it and refreshes the joined codes in one transaction. It also returns
// false when there was nothing to save, so false does not always mean that an error was shown.
bool TDtMdRefUsl::ApplyUslEdt() {
  TDataSet* q = IBqryUslEdt;
  try {
    if (q->State() == dsEdit || q->State() == dsInsert) q->Post();
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);  // a refused check: its message, the row kept for the dialog
    return false;
  }
  if (!q->UpdatesPending()) return false;
  // The status and the key are read before ApplyUpdates, while the row still counts as changed. A
  // new service has nothing below it, so only a modified one needs its subtree rebuilt.
  const bool changed = q->UpdateStatus() == usModified;
  const int id = q->FieldByName(QStringLiteral("USL_ID"))->AsInteger();
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    q->ApplyUpdates();
    UpdDescr(id);
    // A changed code or parent changes the full codes below the service too.
    if (changed) RebuildSubtree(id);
    trans.Commit();
    // Reached only once the commit has succeeded. If anything before it throws, the edited row is
    // not settled as saved, and the dialog can try again.
    CommitUpdatesAfter(trans, q);
    // Set on success alone, so the caller can find the saved service in the tree, a newly numbered
    // one included.
    UslId = id;
    return true;
  } catch (const EAbort&) {
    return false;  // shown by the update handler
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefUsl::CloseUslEdt() { IBqryUslEdt->Close(); }

// Copies prices, ages, chains, RESINUSL links and departments from one service to another, all or
// nothing. It adds to whatever the target already has. An error is not shown but left in ErrMsg,
// and SqlText then holds the statement that failed.
bool TDtMdRefUsl::CopyUslDetails(int srcUslId, int dstUslId) {
  ErrMsg.clear();
  const std::vector<QString> steps = {
      QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, LPU_ID, "
                     "USLPR_PRICE_CALC, USLPR_PRICE_FACT, USLPR_USL_CNT_LESS_EQ) SELECT :DST, TPP_CD, RGNTP_CD, USLPR_DT, "
                     "CLCR_CD, USLPR_PRICE, PRSCS_PRICE, LPU_ID, USLPR_PRICE_CALC, USLPR_PRICE_FACT, USLPR_USL_CNT_LESS_EQ "
                     "FROM USLPRICE WHERE USL_CD = :SRC"),
      QStringLiteral("INSERT INTO USLAGE (USL_ID, USLAG_SEX, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) SELECT :DST, USLAG_SEX, "
                     "USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END FROM USLAGE WHERE USL_ID = :SRC"),
      QStringLiteral("INSERT INTO USLCHAIN (USL_ID, USL_ID_CHN) SELECT :DST, USL_ID_CHN FROM USLCHAIN WHERE USL_ID = :SRC"),
      QStringLiteral("INSERT INTO RESINUSL (RESIN_CD, USL_CD) SELECT RESIN_CD, :DST FROM RESINUSL WHERE USL_CD = :SRC"),
      QStringLiteral("INSERT INTO USLPODR (USL_ID, PODR_ID, USLPODR_DT_BEG, USLPODR_DT_END) SELECT :DST, PODR_ID, "
                     "USLPODR_DT_BEG, USLPODR_DT_END FROM USLPODR WHERE USL_ID = :SRC"),
  };
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    for (const QString& sql : steps) {
      SqlText = sql;
      ExecWrite(sql, {{"DST", dstUslId}, {"SRC", srcUslId}});
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdRefUsl::MakeEditorRules() {
  TIBQuery* q = IBqryUslEdt;
  const auto fld = [q](const char* f) { return q->FieldByName(QLatin1String(f)); };
  for (const char* f : {"USL_CD", "USL_CD_EXT", "USL_CD_MIAC", "USL_NAME", "USL_NAME_SH", "USL_ACCFI_NAME"})
    fld(f)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  fld("DSUN_CD_ABER")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
  fld("DSUN_CD_ABER")->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  // A code typed while the fund's code is empty becomes the fund's code too.
  fld("USL_CD")->OnChange = [](TField* f) {
    TField* ext = f->DataSet()->FieldByName(QStringLiteral("USL_CD_EXT"));
    // Fills the external code only while it is empty: typing A01 puts A01 there, and correcting
    // the code to A02 later leaves the external code at A01.
    if (ext->IsNull() && !f->IsNull()) ext->SetValue(f->Value());
  };
  // Typed numbers within the range of the field's integer kind.
  for (auto [f, kind] : {std::pair{"USLGRP_CD", RefDef::vtSmallint}, std::pair{"SELR_CD", RefDef::vtSmallint},
                         std::pair{"USLTP_ID", RefDef::vtInteger}, std::pair{"PRGTP_ID", RefDef::vtInteger}}) {
    // Captured by value, as the handler runs long after this loop has ended.
    const int k = kind;
    fld(f)->OnSetText = [k](TField* field, const QString& text) {
      QVariant value;
      QString msg;
      // The exception keeps the field at its old value. As an example, 40000 is beyond a smallint,
      // so it is refused for USLGRP_CD but passes for USLTP_ID.
      if (!StrToIntInRange(text.trimmed(), k, value, msg)) throw EConvertError(msg);
      field->SetValue(value);
    };
  }
  // Takes the message by reference on purpose: the validator fills err while the arguments are
  // being evaluated, and a copy could be taken before that.
  const auto check = [](bool ok, const QString& err) {
    if (!ok) throw Exception(err);
  };
  fld("USLTP_ID")->OnValidate = [this, check](TField* f) {
    QString err;
    check(gDtMdLookup->ValidateUslTpCd(f->Value(), true, ValidRslt, err), err);
  };
  fld("PRGTP_ID")->OnValidate = [this, check](TField* f) {
    QString err;
    check(gDtMdLookup->ValidatePrgTpCd(f->Value(), false, ValidRslt, err), err);
  };
  fld("PYMETH_ID")->OnValidate = [this, check](TField* f) {
    QString err;
    check(gDtMdValidate->ValidatePyMethId(f->Value(), false, gPrivVar->DtWork, ValidRslt, err), err);
  };
  // Takes the name the validation of this same value has just left in ValidRslt, which saves a
  // second query. As ValidRslt is shared by these handlers, a change handler may read only what
  // its own field's validation has set.
  fld("PYMETH_ID")->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("PYMETH_NAME"))->SetValue(ValidRslt.PyMethName);
  };
  for (auto [f, name] : {std::pair{"SIZE_ID_MAIN", "SIZE_NAME_SH_MAIN"}, std::pair{"SIZE_ID_ADD", "SIZE_NAME_SH_ADD"}}) {
    // Both size fields read the same ValidRslt.SizeNameSh; the captured name decides which of the
    // two display fields gets it.
    const QString nameField = QLatin1String(name);
    fld(f)->OnValidate = [this, check](TField* field) {
      QString err;
      check(gDtMdValidate->ValidateSizeQttyId(field->Value(), false, ValidRslt, err), err);
    };
    fld(f)->OnChange = [this, nameField](TField* field) {
      field->DataSet()->FieldByName(nameField)->SetValue(ValidRslt.SizeNameSh);
    };
  }
  fld("CSG_ID")->OnValidate = [this, check](TField* f) {
    QString err;
    check(gDtMdValidate->ValidateCsgId(f->Value(), false, ValidRslt, err), err);
  };
  // Refreshes the joined columns that the select filled at opening. C_CSG_DESCR is calculated from
  // CSG_NAME and CSGTP_ID, so without this it would go on describing the former group.
  fld("CSG_ID")->OnChange = [this](TField* f) {
    RefDef::SetValues(f->DataSet(),
                      {{"CSG_NMB", ValidRslt.CsgNmb}, {"CSG_NAME", ValidRslt.CsgName}, {"CSGTP_ID", ValidRslt.CsgTpId}});
  };
  fld("DSUN_CD_ABER")->OnValidate = [this, check](TField* f) {
    QString err;
    check(gDtMdValidate->ValidateDgnsCd(f->Value(), false, ValidRslt, err), err);
  };
}
