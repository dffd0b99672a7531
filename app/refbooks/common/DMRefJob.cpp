// The employers of the reference data module: the tree table loaded from
// its query, the request departments of the current employer, the picker's
// tree loaders, the code alignment and the delete of a request department;
// the professions; the job categories, one level at a time, with their
// joined texts rebuilt by the database and their XML export.
#include <QTreeWidget>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmDelWithRepl.h"
#include "StrList.h"
#include "XMLDocument.h"

// The slot must receive a sort list: an empty text would leave a bare ORDER BY and the query would
// fail. The columns have to agree with cJobFields, since the tree table is filled from this query.
const QString TDtMdRef::cJobSelect = QStringLiteral(
    "SELECT JOB_ID, JOB_ID_PAR, JOB_LEV, JOB_CD, JOB_NAME, JOB_CD_JOIN, JOB_NAME_JOIN, JOB_BUDGET, JOB_BRANCH, "
    "JOB_DT_BEG, JOB_DT_END FROM JOB ORDER BY %1");

namespace {
// The fields of the tree table, in the order of cJobSelect.
const TFieldSpec cJobFields[] = {
    {"JOB_ID", ftInteger, 0},        {"JOB_ID_PAR", ftInteger, 0},      {"JOB_LEV", ftSmallint, 0},
    {"JOB_CD", ftString, 6},         {"JOB_NAME", ftString, 240},       {"JOB_CD_JOIN", ftString, 36},
    {"JOB_NAME_JOIN", ftString, 1024}, {"JOB_BUDGET", ftSmallint, 0},   {"JOB_BRANCH", ftSmallint, 0},
    {"JOB_DT_BEG", ftDate, 0},       {"JOB_DT_END", ftDate, 0},
};

// Every code shorter than the longest stored one is padded, walking the
// employers in the order of their keys; a padded code another employer
// already has (also one padded before) is left as it was.
const char* const cAlignSql =
    "EXECUTE BLOCK AS\n"
    "DECLARE W INTEGER; DECLARE ID INTEGER; DECLARE CD VARCHAR(6); DECLARE NCD VARCHAR(6);\n"
    "BEGIN\n"
    "  SELECT MAX(CHAR_LENGTH(JOB_CD)) FROM JOB INTO :W;\n"
    "  FOR SELECT JOB_ID, JOB_CD FROM JOB WHERE CHAR_LENGTH(TRIM(JOB_CD)) < :W ORDER BY JOB_ID INTO :ID, :CD DO\n"
    "  BEGIN\n"
    "    NCD = LPAD(CD, W, '0');\n"
    "    IF (NOT EXISTS(SELECT 1 FROM JOB WHERE JOB_CD = :NCD)) THEN UPDATE JOB SET JOB_CD = :NCD WHERE JOB_ID = :ID;\n"
    "  END\n"
    "END";

// This text serves both as the column list of the queries and, split at a comma followed by one
// space, as the field list of the book. Another separator, such as a comma alone, would join two
// names into one field.
const QString cCategJobColumns = QStringLiteral(
    "CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_ID_PAR, CTGJB_CD_JOIN, CTGJB_NAME_JOIN, CTGJB_LEV");

// The picker's nodes: "%s: %s" of the trimmed code and the name, the
// employer's id, parent and level in the node's data, an expander when the
// employer has units.
const QString cJobRootsSql = QStringLiteral(
    "SELECT J.JOB_ID, J.JOB_NAME, J.JOB_LEV, J.JOB_CD, CASE WHEN EXISTS (SELECT J2.JOB_ID FROM JOB J2 WHERE "
    "(J2.JOB_ID_PAR = J.JOB_ID)) THEN 1 ELSE 0 END AS JOB_HAS_CHILD FROM JOB J WHERE (J.JOB_ID_PAR IS NULL) "
    "ORDER BY J.JOB_CD");
const QString cJobChildrenSql = QStringLiteral(
    "SELECT J.JOB_ID, J.JOB_NAME, J.JOB_LEV, J.JOB_CD, J.JOB_ID_PAR, CASE WHEN EXISTS (SELECT J2.JOB_ID FROM JOB J2 "
    "WHERE (J2.JOB_ID_PAR = J.JOB_ID)) THEN 1 ELSE 0 END AS JOB_HAS_CHILD FROM JOB J WHERE J.JOB_ID_PAR = :JOB_ID");

// The recursion starts at the wanted employer with depth 0 and climbs through JOB_ID_PAR. DEPTH >
// 0 leaves out the employer itself, and the descending order puts the top one first: for 9 under 4
// under 1 the result is 1, 4.
const QString cJobAncestorsSql = QStringLiteral(
    "WITH RECURSIVE A AS (SELECT JOB_ID, JOB_ID_PAR, 0 AS DEPTH FROM JOB WHERE JOB_ID = :JOB_ID "
    "UNION ALL SELECT J.JOB_ID, J.JOB_ID_PAR, A.DEPTH + 1 FROM JOB J INNER JOIN A ON (J.JOB_ID = A.JOB_ID_PAR)) "
    "SELECT JOB_ID FROM A WHERE DEPTH > 0 ORDER BY DEPTH DESC");

void AddJobNodes(TIBQuery* q, QTreeWidget* tree, QTreeWidgetItem* parent) {
  for (q->First(); !q->Eof(); q->Next()) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, QStringLiteral("%1: %2").arg(q->FieldByName(QStringLiteral("JOB_CD"))->AsString().trimmed(),
                                                  q->FieldByName(QStringLiteral("JOB_NAME"))->AsString()));
    auto* data = new TNodeData();
    data->Id = q->FieldByName(QStringLiteral("JOB_ID"))->AsInteger();
    // The query for the roots does not select JOB_ID_PAR, so the field may be read only when there
    // is a parent node; a root gets NULL.
    data->ParentId = parent ? q->FieldByName(QStringLiteral("JOB_ID_PAR"))->Value() : VarNull();
    data->Level = qint16(q->FieldByName(QStringLiteral("JOB_LEV"))->AsInteger());
    // From here the data belongs to the node, but Qt does not free it along with the item. Whoever
    // removes the node must delete the data first, as RemoveChildNodes does.
    SetTreeNodeData(node, data);
    // The indicator shows an expander on a node that has no child items yet; they are read later
    // by LoadJobTreeChildren.
    if (q->FieldByName(QStringLiteral("JOB_HAS_CHILD"))->AsInteger() == 1)
      node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  // The query is the shared reader of the query module, so it is released once the nodes are
  // built.
  q->Close();
}

// Frees the data of a node's subtree below it and removes those nodes.
void RemoveChildNodes(QTreeWidgetItem* node) {
  // Deleting an item takes it out of its parent, so childCount falls with each pass and the loop
  // ends. The order matters: first the subtree, then the node's data, then the node, because
  // deleting the item first would destroy its descendants and lose the pointers to their data.
  while (node->childCount()) {
    QTreeWidgetItem* child = node->child(0);
    RemoveChildNodes(child);
    delete TreeNodeData(child);
    delete child;
  }
}

std::vector<TRefBookDef> MakeJobDefs() {
  using namespace RefDef;
  TRefBookDef profess = Book(QStringLiteral("IBqryProfess"), QStringLiteral("PROFESS"),
                             {QStringLiteral("PRFS_CD"), QStringLiteral("PRFS_NAME")}, 0, DelCd(),
                             {Msg(QStringLiteral("PRFS_CD"), QStringLiteral("Не введено значение поля 'Код'"), true),
                              Msg(QStringLiteral("PRFS_NAME"), QStringLiteral("Не введено значение поля 'Наименование'"), true)});
  // The key comes from the database: the row is found again by its code.
  profess.WriteKey = QStringLiteral("PRFS_ID");
  profess.Joined = {QStringLiteral("PRFS_ID")};
  profess.Select = QStringLiteral("SELECT PRFS_ID, PRFS_CD, PRFS_NAME FROM PROFESS ORDER BY PRFS_CD");
  profess.Extra = [](TDtMdRef*, TDataSet* ds) {
    ds->FieldByName(QStringLiteral("PRFS_CD"))->SetSize(6);
    ds->FieldByName(QStringLiteral("PRFS_NAME"))->SetSize(128);
  };
  TRefBookDef categ = Book(QStringLiteral("IBqryCategJob"), QStringLiteral("CATEGJOB"),
                           cCategJobColumns.split(QStringLiteral(", ")), 0, DelCd(), {});
  // The delete question shows the category's code instead of its internal id.
  categ.QuestionField = QStringLiteral("CTGJB_CD");
  // The book starts with the top level; RefreshCategJob replaces this text with the query for the
  // level being viewed.
  categ.Select = QStringLiteral("SELECT %1 FROM CATEGJOB WHERE CTGJB_ID_PAR IS NULL ORDER BY CTGJB_CD").arg(cCategJobColumns);
  categ.Extra = [](TDtMdRef*, TDataSet* ds) {
    ds->AddField(QStringLiteral("C_CTGJB_DESCR"), ftString, 255, fkCalculated);
    ds->OnCalcFields = [](TDataSet* s) {
      s->FieldByName(QStringLiteral("C_CTGJB_DESCR"))
          ->SetAsString(QStringLiteral("(%1) %2").arg(s->FieldByName(QStringLiteral("CTGJB_CD_JOIN"))->AsString(),
                                                     s->FieldByName(QStringLiteral("CTGJB_NAME_JOIN"))->AsString()));
    };
  };
  return {profess, categ};
}
}  // namespace

const std::vector<TRefBookDef>& TDtMdRef::JobBooks() {
  static const std::vector<TRefBookDef> defs = MakeJobDefs();
  return defs;
}

void TDtMdRef::MakeJobBooks() {
  // The indexes follow the order in which MakeJobDefs returns the books: professions first, then
  // categories.
  IBqryProfess = static_cast<TIBQuery*>(MakeBook(JobBooks()[0]));
  IBqryCategJob = static_cast<TIBQuery*>(MakeBook(JobBooks()[1]));
  // The rules attach to IBqryCategJob, so this call has to come after the query has been made.
  MakeCategJobRules();
  IBqryJob = new TIBQuery(this);
  IBqryJob->SetName(QStringLiteral("IBqryJob"));
  IBqryJob->SetReadOnly(true);
  // Padding makes codes of different length sort by number: '12' counts as '000012' and comes
  // before '000100'.
  IBqryJob->SetSQL(cJobSelect.arg(QStringLiteral("LPAD(JOB_CD, 6, '0')")));
  mtEhJob = new TClientDataSet(QStringLiteral("mtEhJob"), this);
  mtEhJob->AddFields(cJobFields);
  mtEhJob->SetTreeFields(QStringLiteral("JOB_ID"), QStringLiteral("JOB_ID_PAR"));
  mtEhJob->SetReadOnly(true);
  dSrcJob = new TDataSource(mtEhJob);
  IBqryRqstPodr = new TIBQuery(this);
  IBqryRqstPodr->SetName(QStringLiteral("IBqryRqstPodr"));
  IBqryRqstPodr->SetReadOnly(true);
  IBqryRqstPodr->SetSQL(QStringLiteral("SELECT RqstPodr.RQSTP_ID, RqstPodr.RQSTP_NAME\n"
                                       "FROM REQUEST Rqst \n"
                                       "INNER JOIN  REQUESTPODR RqstPodr  ON (RqstPodr.RQST_ID = Rqst.RQST_ID)\n"
                                       "WHERE Rqst.JOB_ID = :JOB_ID\n"
                                       "ORDER BY RqstPodr.RQSTP_NAME"));
  // :JOB_ID follows the current row of the tree table, so the request departments change as the
  // user moves through the employers.
  IBqryRqstPodr->SetDataSource(dSrcJob);
  // The tree table reads its query when it opens (the data driver).
  mtEhJob->AfterOpen = [this](TDataSet*) {
    // Closing first makes sure the rows are read anew. The query is needed only while the table is
    // being filled and is closed right after. The departments are opened last, when First has
    // given them a current employer to take :JOB_ID from.
    IBqryJob->Close();
    IBqryJob->Open();
    mtEhJob->LoadFromDataSet(IBqryJob);
    IBqryJob->Close();
    mtEhJob->First();
    IBqryRqstPodr->Open();
  };
  mtEhJob->AfterClose = [this](TDataSet*) { IBqryRqstPodr->Close(); };
  for (const char* f : {"JOB_BUDGET", "JOB_BRANCH"})  // shown as icons
    mtEhJob->FieldByName(QLatin1String(f))->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
}

bool TDtMdRef::RefreshJob(const QVariant& keyValue, const QVariant&, const QString& orderBy) {
  try {
    // A key given by the caller wins; otherwise the current employer is remembered, which must
    // happen before Close empties the table.
    LastKey = keyValue;
    if (VarIsClear(LastKey) && mtEhJob->Active() && !mtEhJob->IsEmpty())
      LastKey = mtEhJob->FieldByName(QStringLiteral("JOB_ID"))->Value();
    // The new order has to be set before the table is opened, because its AfterOpen runs this
    // query. Reopening also closes and opens the request departments.
    IBqryJob->SetSQL(cJobSelect.arg(orderBy));
    mtEhJob->Close();
    mtEhJob->Open();
    if (!VarIsClear(LastKey)) mtEhJob->Locate(QStringLiteral("JOB_ID"), LastKey.toInt());
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRef::LocateJob(int jobId) {
  const QString key = QStringLiteral("JOB_ID");
  if (!mtEhJob->Active()) return false;
  // When nodes are expanded by default, the final Locate is enough. Otherwise the path is opened
  // step by step: for employer 9 under 4 under 1, node 1 is found and expanded, then 4, and only
  // then is 9 looked up.
  if (!mtEhJob->DefaultNodeExpanded()) {
    // The ancestors, the top one first: each is shown once its parent is expanded.
    TIBSQL* q = DtMdObj->RunShared(cJobAncestorsSql, {{"JOB_ID", jobId}}, false);
    // The ids are copied out and the shared statement closed before the table is moved, since each
    // move can set off further queries.
    QList<int> path;
    for (; !q->Eof(); q->Next()) path << q->Fields(0).AsInteger();
    q->Close();
    for (int id : path)
      if (mtEhJob->Locate(key, id)) mtEhJob->SetNodeExpanded(true);
  }
  return mtEhJob->Locate(key, jobId);
}

void TDtMdRef::GetJobDescr(QString& text) {
  text.clear();
  // The text stays empty when the table is closed or has no rows, so a caller gets no description
  // of an earlier employer.
  if (!mtEhJob->Active() || mtEhJob->IsEmpty() || mtEhJob->FieldByName(QStringLiteral("JOB_ID"))->IsNull()) return;
  text = QStringLiteral("%1 %2").arg(mtEhJob->FieldByName(QStringLiteral("JOB_CD"))->AsString(),
                                     mtEhJob->FieldByName(QStringLiteral("JOB_NAME"))->AsString());
}

bool TDtMdRef::AlignJobCodes() {
  // With a longest code of four characters, '12' becomes '0012', unless some employer already has
  // '0012'. The whole pass is one statement in one write transaction, so a failure leaves the
  // codes as they were.
  return InWriteTrans([this] {
    // The block's own variables are no statement parameters.
    TIBSQL q;
    q.SetDatabase(DtMdObj->Database());
    q.SetTransaction(DtMdObj->IBTrWrite());
    q.SetParamCheck(false);
    q.SetSQL(QLatin1String(cAlignSql));
    q.ExecQuery();
  });
}

void TDtMdRef::LoadJobTreeRoots(TfrmRefTree*, QTreeWidget* tree) {
  ClearTreeView(tree);
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(cJobRootsSql);
  q->Open();
  AddJobNodes(q, tree, nullptr);
}

void TDtMdRef::LoadJobTreeChildren(TfrmRefTree*, QTreeWidget* tree, QTreeWidgetItem* node) {
  const auto* data = dynamic_cast<const TNodeData*>(TreeNodeData(node));
  // A node without employer data has no id to load units for and is left as it is.
  if (!data) return;
  // The old child nodes go first; otherwise expanding a node again would list its units twice.
  RemoveChildNodes(node);
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(cJobChildrenSql);
  q->ParamByName(QStringLiteral("JOB_ID")).SetAsInteger(data->Id);
  q->Open();
  AddJobNodes(q, tree, node);
}

bool TDtMdRef::DeleteRqstPodr(int rqstpId) {
  TStringList list(true);
  if (!AppProcObj->FillRqstPodrReplLst(rqstpId, list)) return false;
  TfrmPrmDelWithRepl dlg;
  dlg.SetMsgText(QStringLiteral("Удалить запись ?\rКод: %1").arg(rqstpId));
  dlg.SetReplLst(&list);
  if (dlg.exec() != QDialog::Accepted) return false;
  // There are two ways to delete. With a replacement, the references are moved and no usage check
  // is needed. Without one, the department must not be in use, and -1 tells DoDeleteRqstPodr that
  // there is nothing to move. Cancelling the dialog returns false with no message.
  if (dlg.DelWithReplace) {
    // An empty choice turns into -1 and is refused here; passed on, it would mean a delete without
    // replacement and would skip the usage check.
    const int repl = int(VarToIntDef(dlg.ReplValue, -1));
    if (repl == -1) {
      ShowErrorMsg(QStringLiteral("Код замены не указан"));
      return false;
    }
    return DoDeleteRqstPodr(rqstpId, repl);
  }
  QString inUse;
  if (AppProcObj->CheckRecInUse(38, rqstpId, inUse)) {
    ShowErrorMsg(inUse);
    return false;
  }
  return DoDeleteRqstPodr(rqstpId, -1);
}

bool TDtMdRef::DoDeleteRqstPodr(int rqstpId, int replJobId) {
  // The statements share one write transaction, so references are not left moved while the
  // department remains.
  return InWriteTrans([&] {
    const auto run = [this](const char* sql, const TSqlParams& params) {
      DtMdObj->RunShared(QLatin1String(sql), params, true)->Close();
    };
    if (replJobId != -1) {
      // This has to run before RQSTP_ID is cleared, because the rows are found by that very
      // column. With replacement 55 for department 12, the rows with RQSTP_ID 12 first get
      // JOBPODR_ID 55 and then lose their RQSTP_ID; the department can be deleted after that.
      run("UPDATE PERSSLUCH SET JOBPODR_ID = :JOB_ID WHERE (RQSTP_ID = :RQSTP_ID)",
          {{"JOB_ID", replJobId}, {"RQSTP_ID", rqstpId}});
      run("UPDATE PERSSLUCH SET RQSTP_ID = NULL WHERE (RQSTP_ID = :RQSTP_ID)", {{"RQSTP_ID", rqstpId}});
    }
    run("DELETE FROM REQUESTPODR WHERE (RQSTP_ID = :RQSTP_ID)", {{"RQSTP_ID", rqstpId}});
  });
}

void TDtMdRef::ExportCategJobXml(const QString& fileName, bool& success) {
  // The result stays false until the file has been saved, so an error at any step is reported to
  // the caller as a failure.
  success = false;
  try {
    TXMLDocument doc;
    doc.SetEncoding(QStringLiteral("Windows-1251"));
    doc.SetStandalone(true);
    TXmlNode* root = doc.CreateDocumentElement(QStringLiteral("CATEGJOB"));
    // Sorting by level writes parents before their children, so a reader can resolve each
    // CTGJB_ID_PAR from records already seen. The columns must keep the order of names below,
    // because values and attribute names are paired by position.
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT CTGJB_ID, CTGJB_ID_PAR, CTGJB_LEV, CTGJB_CD, CTGJB_NAME, "
                                                  "CTGJB_CD_JOIN, CTGJB_NAME_JOIN FROM CATEGJOB "
                                                  "ORDER BY CTGJB_LEV, CTGJB_CD_JOIN"),
                                   {}, false);
    static const char* const names[] = {"CTGJB_ID", "CTGJB_ID_PAR", "CTGJB_LEV", "CTGJB_CD",
                                        "CTGJB_NAME", "CTGJB_CD_JOIN", "CTGJB_NAME_JOIN"};
    for (; !q->Eof(); q->Next()) {
      TXmlNode* rec = XmlAddChild(root, QStringLiteral("REC"));
      for (int i = 0; i < 7; ++i) {
        if (i == 1 && q->Fields(i).IsNull()) continue;  // a top category has no parent
        XmlSetAttribute(rec, QLatin1String(names[i]), q->Fields(i).AsString());
      }
    }
    q->Close();
    doc.SaveToFile(fileName);
    success = true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

bool TDtMdRef::RefreshProfess(const QVariant& keyValue, const QVariant&, const QString& orderBy) {
  try {
    LastKey = KeyToKeep(IBqryProfess, QStringLiteral("PRFS_ID"), keyValue);
    // The sort list is required, as the text already ends in ORDER BY. A key is turned into an
    // integer for the lookup, while an empty one is passed on as it is.
    ReopenWith(IBqryProfess, QStringLiteral("SELECT PRFS_ID, PRFS_CD, PRFS_NAME FROM PROFESS \rORDER BY %1").arg(orderBy),
               QStringLiteral("PRFS_ID"), VarIsClear(LastKey) ? LastKey : QVariant(LastKey.toInt()));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRef::MakeCategJobRules() {
  TDataSet* ds = IBqryCategJob;
  ds->AfterScroll = [this](TDataSet* s) {
    // An empty level leaves CtgJbLevel untouched. Its ParentId is then still the parent of that
    // level, and a first category added there gets the right parent.
    if (s->IsEmpty()) return;
    CtgJbLevel->Id = s->FieldByName(QStringLiteral("CTGJB_ID"))->Value();
    CtgJbLevel->ParentId = s->FieldByName(QStringLiteral("CTGJB_ID_PAR"))->Value();
    CtgJbLevel->Name = s->FieldByName(QStringLiteral("CTGJB_NAME"))->AsString();
  };
  ds->OnNewRecord = [this](TDataSet* s) {
    // 0 is a placeholder until BeforePost fetches the real id. The new category becomes a sibling
    // of the rows shown, as it takes the parent of the current level.
    s->FieldByName(QStringLiteral("CTGJB_ID"))->SetValue(0);
    s->FieldByName(QStringLiteral("CTGJB_ID_PAR"))->SetValue(CtgJbLevel->ParentId);
  };
  // A refused row stays in edit: the error is reported and the post cancelled silently.
  ds->BeforePost = [this](TDataSet* s) {
    try {
      if (s->FieldByName(QStringLiteral("CTGJB_CD"))->IsNull()) throw Exception(QStringLiteral("Не указано значение 'Код'"));
      if (s->FieldByName(QStringLiteral("CTGJB_NAME"))->IsNull())
        throw Exception(QStringLiteral("Не указано значение 'Наименование'"));
      s->FieldByName(QStringLiteral("CTGJB_LEV"))->SetValue(CtgJbLevel->Level);
      // Only a new row draws a number from the generator, and only after the checks have passed;
      // an edited row keeps its id, which its child categories refer to.
      if (s->State() == dsInsert)
        s->FieldByName(QStringLiteral("CTGJB_ID"))
            ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_CTGJB_ID, 1) FROM RDB$DATABASE"), 0));
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      throw EAbort();
    }
  };
  // The joined code and name are the database's: rebuilt after the write, then read back.
  ds->AfterPost = [this](TDataSet* s) {
    const QVariant id = s->FieldByName(QStringLiteral("CTGJB_ID"))->Value();
    // The row has to be written before the procedure runs, because the procedure works on the
    // stored category. The id was read beforehand, and it also serves as the procedure's argument.
    // The reopen at the end brings the rebuilt texts into view and returns to the same category.
    ApplyUpdatesInTrans(s, DtMdObj->IBTrWrite());
    InWriteTrans([&] {
      DtMdObj->RunShared(QStringLiteral("EXECUTE PROCEDURE UPD_CTGJB_DESCR(:CTGJB_ID)"), {{"CTGJB_ID", id}}, true)->Close();
    });
    DataSetReopenLocate(s, QStringLiteral("CTGJB_ID"));
  };
}

bool TDtMdRef::RefreshCategJob(const QVariant& keyValue, const QVariant&, const QString&) {
  try {
    LastKey = KeyToKeep(IBqryCategJob, QStringLiteral("CTGJB_ID"), keyValue);
    // In SQL a comparison with NULL by "=" is not true for any row, so the top level needs IS
    // NULL. For parent 5 the condition becomes "= 5", which lists the children of that category.
    const QString cond = VarIsClear(CtgJbLevel->ParentId)
                             ? QStringLiteral("IS NULL")
                             : QStringLiteral(" = %1").arg(VarToIntDef(CtgJbLevel->ParentId, -1));
    ReopenWith(IBqryCategJob,
               QStringLiteral("SELECT %1 FROM CATEGJOB WHERE (CTGJB_ID_PAR %2) ORDER BY CTGJB_CD").arg(cCategJobColumns, cond),
               QStringLiteral("CTGJB_ID"), LastKey);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
    return false;
  }
}

void TDtMdRef::CloseCategJob() { IBqryCategJob->Close(); }
