/*
 * Edits and prints a tree of reference records one level at a time, with table, columns,
 * procedures and report template all taken from a definition, so the same code serves different
 * trees. OpenLevel sets the current parent and level, and the dataset's event handlers give new
 * rows their id, parent and level from them. Browsing uses the read transaction, while posts,
 * deletes and the rebuilding of descriptions use the write transaction. For printing,
 * PrepareRepData must fill clDSRep before ShowReport, and CloseRepData empties it afterwards.
 */
#include "DMRefLevelTree.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "WaitCursor.h"
#include "WriteScope.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <map>
#include <vector>

TDtMdRefLevelTree::TDtMdRefLevelTree(QObject* owner, TIBDatabase* db, TRefLevelTreeDef def)
    : QObject(owner), frxReport(std::make_unique<TfrxReport>()), FDef(std::move(def)) {
  frxDBDSRep = std::make_unique<TfrxDBDataset>(FDef.RepLink);
  IBTransR = new TIBTransaction(this);
  SetBrowseParams(IBTransR);
  IBTransW = new TIBTransaction(this);
  SetWriteEachParams(IBTransW);
  SetupTree();
  IBqryPar = new TIBQuery(this);
  IBqryPar->SetName(QStringLiteral("IBqryPar"));
  IBqryPar->SetSQL(QStringLiteral("SELECT %1, %2 FROM %3(:ID) ORDER BY %2").arg(FDef.Id, FDef.Lev, FDef.ParentProc));
  IBqryRep = new TIBQuery(this);
  IBqryRep->SetName(QStringLiteral("IBqryRep"));
  // PrepareRepData reads these columns by position, so their order must stay: id, parent, name,
  // level, print field. Sorting by level first puts each parent ahead of its children.
  IBqryRep->SetSQL(QStringLiteral("SELECT Ch.%1, Ch.%2, T.%3, Ch.%4, T.%5 FROM %6(-1) Ch INNER JOIN %7 T ON (T.%1 = Ch.%1) "
                                  "ORDER BY Ch.%4, T.%8")
                       .arg(FDef.Id, FDef.Par, FDef.Name, FDef.Lev, FDef.PrintField, FDef.ChildProc, FDef.Table,
                            FDef.ListOrder));
  clDSRep = new TClientDataSet(QStringLiteral("clDSRep"), this);
  IBSQLTmp = new TIBSQL(this);
  // These calls reach the components that exist by now, so a new query has to be created above
  // them.
  DtMdSetDatabase(this, db);
  DtMdSetTransaction(this, IBTransR);
  // Has to follow the call that gives the components the read transaction, or UpdDescr would run
  // its procedure there.
  IBSQLTmp->SetTransaction(IBTransW);
  // Each post and each delete is durable at once.
  IBDataSetWriteEachChange(IBDSTree, IBTransW);
}

TDtMdRefLevelTree::~TDtMdRefLevelTree() {
  // The dataset is closed before its transactions end. An unfinished write is dropped, while the
  // read transaction has nothing to lose and is simply committed.
  IBDSTree->Close();
  if (IBTransW->InTransaction()) IBTransW->Rollback();
  if (IBTransR->InTransaction()) IBTransR->Commit();
}

void TDtMdRefLevelTree::SetupTree() {
  IBDSTree = new TIBDataSet(this);
  IBDSTree->SetName(QStringLiteral("IBDSTree"));
  QStringList cols{FDef.Id, FDef.Name, FDef.Par, FDef.Descr, FDef.Lev};
  // The extra columns of the definition take part in the select, insert, update and refresh alike.
  // For columns A and B the update gets A = :A, B = :B, and the insert :A, :B.
  cols << FDef.Extra;
  QStringList assign, params;
  for (const QString& c : cols) {
    assign << QStringLiteral("%1 = :%1").arg(c);
    params << QLatin1Char(':') + c;
  }
  const QString list = cols.join(QStringLiteral(", "));
  IBDSTree->SetSelectSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :PAR_ID ORDER BY %4")
                             .arg(list, FDef.Table, FDef.Par, FDef.ListOrder));
  IBDSTree->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(FDef.Table, list, params.join(", ")));
  // The OLD_ prefix binds the key as it was read, so the row is found even if the key field has
  // been changed since.
  IBDSTree->SetModifySQL(
      QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(FDef.Table, assign.join(", "), FDef.Id));
  IBDSTree->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(FDef.Table, FDef.Id));
  IBDSTree->SetRefreshSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%3").arg(list, FDef.Table, FDef.Id));
  // The id -1 is only a placeholder until BeforePost draws the real one. At level 0 the parent is
  // -1, the mark of a root node.
  IBDSTree->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(FDef.Id)->SetValue(-1);
    if (!FDef.DefaultField.isEmpty()) ds->FieldByName(FDef.DefaultField)->SetValue(0);
    ds->FieldByName(FDef.Par)->SetValue(CurLevel > 0 ? CurParId : -1);
  };
  IBDSTree->BeforePost = [this](TDataSet* ds) { BeforePost(ds); };
  IBDSTree->BeforeDelete = [this](TDataSet* ds) { BeforeDelete(ds); };
}

int TDtMdRefLevelTree::NewId() {
  // In the post's own write transaction.
  TWriteScope scope(IBTransW);
  TIBSQL q;
  q.SetDatabase(IBTransW->DefaultDatabase());
  q.SetTransaction(IBTransW);
  q.SetSQL(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(FDef.Generator));
  q.ExecQuery();
  const int id = q.Fields(0).AsInteger();
  q.Close();
  scope.Commit();
  return id;
}

void TDtMdRefLevelTree::BeforePost(TDataSet* ds) {
  // Ids come from the generator: the largest id + 1 would give two users the same one.
  if (ds->State() == dsInsert) ds->FieldByName(FDef.Id)->SetValue(NewId());
  // Set on each post, so the stored level is the one that is open and not something typed in.
  ds->FieldByName(FDef.Lev)->SetValue(CurLevel);
  if (!FDef.DefaultField.isEmpty() && ds->FieldByName(FDef.DefaultField)->IsNull())
    ds->FieldByName(FDef.DefaultField)->SetValue(0);
}

void TDtMdRefLevelTree::BeforeDelete(TDataSet* ds) {
  // A node with nodes below would leave them out of the tree.
  if (HasChildren(ds->FieldByName(FDef.Id)->AsInteger()))
    throw Exception(QStringLiteral("Удаление невозможно: у записи есть подчиненные записи!"));
  // A refusal has to raise, since returning normally would let the delete go on. EAbort is the
  // exception that stops an action without an error message.
  if (!AskOkCancel(FDef.DeleteQuestion.arg(ds->FieldByName(FDef.Name)->AsString()))) throw EAbort();
}

bool TDtMdRefLevelTree::HasChildren(int id) {
  TIBSQL q;
  q.SetDatabase(IBTransR->DefaultDatabase());
  q.SetTransaction(IBTransR);
  q.SetSQL(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = :ID").arg(FDef.Id, FDef.Table, FDef.Par));
  q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
  q.ExecQuery();
  const bool has = !q.Eof();
  q.Close();
  return has;
}

void TDtMdRefLevelTree::OpenLevel(int parId, int level) {
  // Kept for the new-record and post handlers, which place a new row under this parent and level.
  CurParId = parId;
  CurLevel = level;
  // A new parameter value takes effect only when the query is opened again.
  IBDSTree->Close();
  if (!IBTransR->InTransaction()) IBTransR->StartTransaction();
  IBDSTree->ParamByName(QStringLiteral("PAR_ID")).SetAsInteger(parId);
  IBDSTree->Open();
  // The long names would make the grid's columns wider than the window.
  for (int i = 0; i < IBDSTree->FieldCount(); ++i)
    if (TField* f = IBDSTree->Field(i); f->DataType() == ftString && f->Size() > 40) f->SetDisplayWidth(40);
}

// Returns pairs of id and level, lowest level first, so the caller can walk from the top of the
// tree down to the node.
QList<QPair<int, int>> TDtMdRefLevelTree::Chain(const QVariant& id) {
  QList<QPair<int, int>> chain;
  IBqryPar->Close();
  IBqryPar->ParamByName(QStringLiteral("ID")).SetAsInteger(id.toInt());
  IBqryPar->Open();
  for (IBqryPar->First(); !IBqryPar->Eof(); IBqryPar->Next())
    chain.append({IBqryPar->Field(0)->AsInteger(), IBqryPar->Field(1)->AsInteger()});
  IBqryPar->Close();
  return chain;
}

bool TDtMdRefLevelTree::UpdDescr(const std::function<void(int, int)>& progress) {
  ErrMsg.clear();
  try {
    // All nodes are handled in one transaction, so a failure at any of them leaves the
    // descriptions as they were.
    IBTransW->StartTransaction();
    std::vector<int> ids;
    IBSQLTmp->SetSQL(QStringLiteral("SELECT %1 FROM %2").arg(FDef.Id, FDef.Table));
    // The ids are collected first because the same IBSQLTmp then runs the procedure and can't keep
    // its cursor open.
    for (IBSQLTmp->ExecQuery(); !IBSQLTmp->Eof(); IBSQLTmp->Next()) ids.push_back(IBSQLTmp->Fields(0).AsInteger());
    IBSQLTmp->Close();
    IBSQLTmp->SetSQL(QStringLiteral("EXECUTE PROCEDURE %1(:ID)").arg(FDef.DescrProc));
    int done = 0;
    for (int id : ids) {
      IBSQLTmp->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
      IBSQLTmp->ExecQuery();
      IBSQLTmp->Close();
      // Called after each node with the number done and the total; for three nodes that is 1, 2
      // and 3 of 3. An empty callback is allowed.
      if (progress) progress(++done, int(ids.size()));
    }
    IBTransW->Commit();
    return true;
  } catch (const std::exception& e) {
    IBSQLTmp->Close();
    if (IBTransW->InTransaction()) IBTransW->Rollback();
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

QString TDtMdRefLevelTree::TemplatePath() const { return ReportDir() + QStringLiteral("ChldRep/") + FDef.Template; }

bool TDtMdRefLevelTree::PrepareRepData() {
  ErrMsg.clear();
  TWaitCursor wait;
  bool ok = true;
  try {
    clDSRep->Close();
    // The definitions are rebuilt on each run, because Add would otherwise append the same fields
    // again.
    clDSRep->FieldDefs.Clear();
    clDSRep->FieldDefs.Add(FDef.Id, ftInteger);
    clDSRep->FieldDefs.Add(FDef.Par, ftInteger);
    clDSRep->FieldDefs.Add(FDef.Name, ftString, 320);
    clDSRep->FieldDefs.Add(FDef.Lev, ftSmallint);
    // The print field is text or a small number depending on the definition; a size is given only
    // for text.
    clDSRep->FieldDefs.Add(FDef.PrintField, FDef.PrintFieldText ? ftString : ftSmallint, FDef.PrintFieldText ? 32 : 0);
    clDSRep->CreateDataSet();
    // The rows come level by level, siblings in their order: listed depth
    // first, each node right after its parent's earlier children.
    struct TNode {
      QVariantList Values;
      std::vector<size_t> Children;
    };
    std::vector<TNode> nodes;
    std::map<int, size_t> byId;
    std::vector<size_t> roots;
    if (!IBTransR->InTransaction()) IBTransR->StartTransaction();
    IBqryRep->Open();
    for (IBqryRep->First(); !IBqryRep->Eof(); IBqryRep->Next()) {
      QVariantList v;
      for (int i = 0; i < 5; ++i) v << IBqryRep->Field(i)->Value();
      const int lev = v[3].toInt();
      // The indent is part of the printed name: a node at level 2 gets twice cIndentPrint spaces,
      // a root none.
      v[2] = QString(cIndentPrint * lev, QLatin1Char(' ')) + v[2].toString();
      nodes.push_back({v, {}});
      byId[v[0].toInt()] = nodes.size() - 1;
      // Parents precede their children in the query, so a parent is already in the map here. A
      // node whose parent was not returned is listed as a root and not lost. Positions are stored
      // instead of pointers because the vector moves its elements as it grows.
      const auto par = byId.find(v[1].toInt());
      if (v[1].toInt() == -1 || par == byId.end()) roots.push_back(nodes.size() - 1);
      else nodes[par->second].Children.push_back(nodes.size() - 1);
    }
    IBqryRep->Close();
    // Writes a node and then everything below it. If A, B and C arrive in that order and C belongs
    // to A, the report lists A, C, B. The type is spelled out because the function calls itself.
    const std::function<void(size_t)> add = [&](size_t n) {
      clDSRep->Append();
      for (int i = 0; i < 5; ++i) clDSRep->Field(i)->SetValue(nodes[n].Values[i]);
      clDSRep->Post();
      for (size_t c : nodes[n].Children) add(c);
    };
    for (size_t r : roots) add(r);
    clDSRep->First();
  } catch (const std::exception& e) {
    // Closed here as well, so the next call can open the query again; the caller gets the message
    // in ErrMsg.
    IBqryRep->Close();
    ErrMsg = ExceptionMessage(e);
    ok = false;
  }
  return ok;
}

void TDtMdRefLevelTree::CloseRepData() { clDSRep->Close(); }

void TDtMdRefLevelTree::ShowReport() {
  // The template is loaded first and its dataset list then replaced, so the report prints the rows
  // held in clDSRep.
  frxReport->LoadFromFile(TemplatePath(), true);
  frxReport->ClearDataSets();
  frxDBDSRep->SetDataSet(clDSRep);
  frxReport->AddDataSet(frxDBDSRep.get());
  frxReport->ShowReport();
}
