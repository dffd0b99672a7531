/*
 * Keeps the departments of one institution as a tree, edits a single department through a cached
 * query, and maintains the lists below it. Control runs from the top down: opening mtEhPodr loads
 * the rows for LPUId and opens the details, the profile lists and variants follow the current
 * department, and two further lists follow the current variant. RefData carries parent, level and
 * key between the caller, the new-record handler and the save, while ValidRslt carries a
 * validator's findings into the changed row. LPUId has to be set before the tree is opened.
 */
#include "DMRefPodr.h"

#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <tuple>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "WriteScope.h"

// The selects, insert, update and refresh of the table are built from this list. It is split on a
// comma and one space, so the separator has to stay exactly that; cPodrFields names the same
// columns in the same order and has to change with it.
const QString TDtMdRefPodr::cPodrColumns = QStringLiteral(
    "PODR_ID, PODR_ID_PAR, PODR_CD, PODR_LEV, PODR_NAME, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN, PRSCRD_NMB, "
    "PODR_CRD_PREF, PODR_AGE_BEG, PODR_AGE_END, PODR_OTD_CD, PODR_CD_PASP, PODR_ADDR, PODR_LIC_CD, PODR_BRANCH, "
    "PODR_OID, PODR_ID_F033");

// One detail query: its text, master, written key pair, relocation key,
// the required fields and the delete question.
struct TDtMdRefPodr::TDetail {
  TIBQuery* Query;
  TIBUpdateSQL* Update;
  QString Table;
  // Serves both as the columns to write and as the WHERE clause, so a row is found by the old
  // values of all of them. Joined display columns stay out, and each key column needs a value, as
  // column = NULL matches nothing in SQL.
  QStringList Key;  // the written columns, the statements' key
  QString Select;
  TDataSource* Master;
  QString MasterKey;  // the master's field the new row takes
  QString Locate;     // the field the query returns to after a post
  std::vector<std::pair<QString, QString>> Required;  // field, label
  bool Box = false;   // a missing value in an error box, the post abandoned silently
  std::function<QString(TDataSet*)> Question;
};

namespace {
const QString cNotGiven = QStringLiteral("Не указано значение поля '%1'");

// The fields of the tree table, in the order of cPodrColumns.
const TFieldSpec cPodrFields[] = {
    {"PODR_ID", ftInteger, 0},       {"PODR_ID_PAR", ftInteger, 0},    {"PODR_CD", ftString, 8},
    {"PODR_LEV", ftSmallint, 0},     {"PODR_NAME", ftString, 320},     {"LPU_ID", ftInteger, 0},
    {"PODR_CD_JOIN", ftString, 32},  {"PODR_NAME_JOIN", ftString, 800}, {"PRSCRD_NMB", ftInteger, 0},
    {"PODR_CRD_PREF", ftString, 5},  {"PODR_AGE_BEG", ftSmallint, 0},  {"PODR_AGE_END", ftSmallint, 0},
    {"PODR_OTD_CD", ftString, 12},   {"PODR_CD_PASP", ftString, 64},   {"PODR_ADDR", ftString, 80},
    {"PODR_LIC_CD", ftString, 8},    {"PODR_BRANCH", ftSmallint, 0},   {"PODR_OID", ftString, 64},
    {"PODR_ID_F033", ftString, 17},
};

// The tree's select of the institution's departments, ordered by orderBy when given.
QString PodrSelect(const QString& orderBy) {
  // Each column gets the alias: 'PODR_ID, PODR_CD' becomes 'P.PODR_ID, P.PODR_CD', the first P.
  // coming from the format and the others from the join. orderBy is put in as SQL text.
  QString sql = QStringLiteral("SELECT P.%1 FROM PODR P WHERE (P.LPU_ID = :LPUId)")
                    .arg(TDtMdRefPodr::cPodrColumns.split(QStringLiteral(", ")).join(QStringLiteral(", P.")));
  if (!orderBy.isEmpty()) sql += QStringLiteral("\n ORDER BY %1").arg(orderBy);
  return sql;
}

QStringList PodrColumns() { return TDtMdRefPodr::cPodrColumns.split(QStringLiteral(", ")); }

QString Joined(const QStringList& names, const QString& format, const QString& sep) {
  QStringList out;
  for (const QString& n : names) out << format.arg(n);
  return out.join(sep);
}

// Null counts as -1 and so reads as not used, the same -1 that a new variant starts with and that
// CheckMedHlpTpVar leaves out.
QString UseText(const QVariant& use) {
  switch (VarToIntDef(use, -1)) {
    case 0: return QStringLiteral("Исключить");
    case 1: return QStringLiteral("Включить");
    default: return QStringLiteral("Не использовать");
  }
}

// Frees the data of a node's subtree below it and removes those nodes.
void RemoveChildNodes(QTreeWidgetItem* node) {
  // Deleting an item takes it out of its parent, so child(0) is another node on each round and the
  // loop ends. The data is freed separately, since the item does not own it.
  while (node->childCount()) {
    QTreeWidgetItem* child = node->child(0);
    RemoveChildNodes(child);
    delete TreeNodeData(child);
    delete child;
  }
}
}  // namespace

TDtMdRefPodr::TDtMdRefPodr(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefPodr"));
  // The order matters: MakeDetails hangs queries on dSrcPodr from MakeTree, and MakeFieldRules
  // adds fields to the queries MakeDetails created. The transactions are assigned once all these
  // queries exist.
  MakeTree();
  MakeEditor();
  MakeDetails();
  MakeFieldRules();
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  RefData = new TRefData();
  AppProcObj = new TAppProcObj(DtMdObj);
}

TDtMdRefPodr::~TDtMdRefPodr() {
  // Closing first lets BeforeClose shut the detail queries while they and their data sources still
  // exist. The objects below have no parent and are deleted by hand; those created with this as
  // parent go with QObject.
  mtEhPodr->Close();
  delete dSrcMedHlpTpVar;
  delete dSrcPodr;
  delete AppProcObj;
  delete RefData;
}

void TDtMdRefPodr::MakeTree() {
  IBqryPodr = new TIBQuery(this);
  IBqryPodr->SetName(QStringLiteral("IBqryPodr"));
  IBqryPodr->SetReadOnly(true);
  IBqryPodr->SetSQL(PodrSelect(QStringLiteral("PODR_CD")));
  mtEhPodr = new TClientDataSet(QStringLiteral("mtEhPodr"), this);
  mtEhPodr->AddFields(cPodrFields);
  mtEhPodr->SetTreeFields(QStringLiteral("PODR_ID"), QStringLiteral("PODR_ID_PAR"));
  mtEhPodr->SetReadOnly(true);
  dSrcPodr = new TDataSource(mtEhPodr);
  // The tree table reads its query when it opens (the data driver), then the details follow it.
  mtEhPodr->AfterOpen = [this](TDataSet*) {
    // The query is read for the current LPUId, copied and closed again, so the tree is a snapshot
    // and later changes in the database show only after a reopen.
    IBqryPodr->Close();
    IBqryPodr->ParamByName(QStringLiteral("LPUId")).SetAsInteger(LPUId);
    IBqryPodr->Open();
    mtEhPodr->LoadFromDataSet(IBqryPodr);
    IBqryPodr->Close();
    mtEhPodr->First();
    // The variants come before their two lists, whose parameter is taken from the variant row.
    // Opening the variants already opens these lists through their AfterOpen, hence the Active
    // test.
    for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryPodrPrfMed, IBqryPodrPrfBed, IBqryMedHlpTpVar,
                                                         IBqryMedHlpTpMdSpc, IBqryMedHlpTpUsl})
      if (!d->Active()) d->Open();
  };
  mtEhPodr->BeforeClose = [this](TDataSet*) {
    for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryMedHlpTpUsl, IBqryMedHlpTpMdSpc, IBqryMedHlpTpVar,
                                                         IBqryPodrPrfBed, IBqryPodrPrfMed})
      d->Close();
  };
}

void TDtMdRefPodr::MakeEditor() {
  const QStringList cols = PodrColumns();
  IBQryPodrEdt = new TIBQuery(this);
  IBQryPodrEdt->SetName(QStringLiteral("IBQryPodrEdt"));
  IBQryPodrEdt->SetSQL(QStringLiteral("SELECT %1 FROM PODR WHERE (PODR_ID = :PODR_ID)").arg(cPodrColumns));
  IBupdPodr = new TIBUpdateSQL(this);
  IBupdPodr->setObjectName(QStringLiteral("IBupdPodr"));
  IBupdPodr->SetInsertSQL(
      QStringLiteral("INSERT INTO PODR (%1) VALUES (%2)").arg(cPodrColumns, Joined(cols, ":%1", ", ")));
  IBupdPodr->SetModifySQL(
      QStringLiteral("UPDATE PODR SET %1 WHERE PODR_ID = :OLD_PODR_ID").arg(Joined(cols, "%1 = :%1", ", ")));
  IBupdPodr->SetDeleteSQL(QStringLiteral("DELETE FROM PODR WHERE PODR_ID = :OLD_PODR_ID"));
  IBupdPodr->SetRefreshSQL(QStringLiteral("SELECT %1 FROM PODR WHERE PODR_ID = :PODR_ID").arg(cPodrColumns));
  IBQryPodrEdt->SetUpdateObject(IBupdPodr);
  IBQryPodrEdt->SetCachedUpdates(true);
  for (const TFieldSpec& f : cPodrFields) IBQryPodrEdt->AddField(QLatin1String(f.Name), ftUnknown);
  for (const char* f : {"PODR_OTD_CD", "PODR_LIC_CD", "PODR_ADDR"})
    IBQryPodrEdt->FieldByName(QLatin1String(f))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  IBQryPodrEdt->OnNewRecord = [this](TDataSet* ds) {
    // PODR_ID holds -1 until CheckPodrEdt draws the real key at the post. ParentId and Level come
    // from RefData, so the caller has to fill them before it starts an insert.
    RefDef::SetValues(ds, {{"PODR_ID", -1},
                           {"PODR_ID_PAR", RefData->ParentId},
                           {"LPU_ID", LPUId},
                           {"PODR_LEV", RefData->Level},
                           {"PODR_AGE_BEG", 0},
                           {"PODR_AGE_END", 100},
                           {"PODR_BRANCH", 0}});
  };
  IBQryPodrEdt->BeforePost = [this](TDataSet* ds) { CheckPodrEdt(ds); };
  // A failed write is not skipped: it reaches the save, which rolls back and keeps the edit.
  IBQryPodrEdt->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction& action) {
    IBupdPodr->Apply(kind);
    action = uaApplied;
  };
}

void TDtMdRefPodr::CheckPodrEdt(TDataSet* ds) {
  const auto refuse = [](const QString& text) {
    ShowErrorMsg(text);
    throw EAbort();
  };
  const auto value = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->Value(); };
  if (VarToStr(value("PODR_CD")).trimmed().isEmpty()) refuse(cNotGiven.arg(QStringLiteral("Код")));
  if (VarToStr(value("PODR_NAME")).trimmed().isEmpty()) refuse(cNotGiven.arg(QStringLiteral("Наименование")));
  const QVariant beg = value("PODR_AGE_BEG"), end = value("PODR_AGE_END");
  if (VarIsClear(beg) || VarIsClear(end))
    refuse(QStringLiteral("'Возр нач' и 'Возр кон' должны быть указаны одновременно"));
  // Equal ages pass: 18 to 18 is accepted, 18 to 17 refused. The null test has to come first,
  // since toInt would turn a null into 0.
  if (end.toInt() < beg.toInt()) refuse(QStringLiteral("'Возр кон' должен быть больше 'Возр нач'"));
  // The key is drawn last, so a refused row uses up no generator number; a number once drawn is
  // not given back by a rollback. RefData->Id takes it too, because PostPodrEdt needs it for the
  // procedure and for finding the row in the tree. On an edit RefData->Id stays as the caller set
  // it.
  if (ds->State() == dsInsert) {
    const QVariant id = QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_PODR_ID, 1) FROM RDB$DATABASE"), 0);
    ds->FieldByName(QStringLiteral("PODR_ID"))->SetValue(id);
    RefData->Id = id;
  }
}

void TDtMdRefPodr::MakeDetails() {
  const auto make = [this](const char* name, const char* upd) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    auto* u = new TIBUpdateSQL(this);
    u->setObjectName(QLatin1String(upd));
    return std::pair{q, u};
  };
  std::tie(IBqryPodrPrfMed, IBupdPodrPrfMed) = make("IBqryPodrPrfMed", "IBupdPodrPrfMed");
  std::tie(IBqryPodrPrfBed, IBUpdPodrPrfBed) = make("IBqryPodrPrfBed", "IBUpdPodrPrfBed");
  std::tie(IBqryMedHlpTpVar, IBUpdMedHlpTpVar) = make("IBqryMedHlpTpVar", "IBUpdMedHlpTpVar");
  std::tie(IBqryMedHlpTpMdSpc, IBUpdMedHlpTpMdSpc) = make("IBqryMedHlpTpMdSpc", "IBUpdMedHlpTpMdSpc");
  std::tie(IBqryMedHlpTpUsl, IBUpdMedHlpTpUsl) = make("IBqryMedHlpTpUsl", "IBUpdMedHlpTpUsl");
  // Has to exist before the last two MakeDetail calls, which take it as master: those lists follow
  // the variant, not the department.
  dSrcMedHlpTpVar = new TDataSource(IBqryMedHlpTpVar);
  const auto field = [](const char* f) { return QLatin1String(f); };
  // Box is true for the two profile lists: a missing code gives an error box and a silent abort,
  // whereas the three variant queries raise an exception with the same text.
  MakeDetail({IBqryPodrPrfMed, IBupdPodrPrfMed, "PODRPRFMED", {"PODR_ID", "PRFMD_ID"},
              "SELECT PdrPrfMd.PODR_ID, PdrPrfMd.PRFMD_ID,\nPrfMd.PRFMD_NAME\nFROM PODRPRFMED PdrPrfMd\n"
              "INNER JOIN PRFMED PrfMd ON (PrfMd.PRFMD_ID = PdrPrfMd.PRFMD_ID)\nWHERE PdrPrfMd.PODR_ID = :PODR_ID\n"
              "ORDER BY PdrPrfMd.PRFMD_ID",
              dSrcPodr, "PODR_ID", "PRFMD_ID", {{"PRFMD_ID", "Код проф медпом"}}, true,
              [field](TDataSet* ds) {
                return QStringLiteral("Удалить запись с 'Код проф медпом': %1 ?").arg(ds->FieldByName(field("PRFMD_ID"))->AsInteger());
              }});
  MakeDetail({IBqryPodrPrfBed, IBUpdPodrPrfBed, "PODRPRFBED", {"PODR_ID", "PRFBD_ID"},
              "SELECT PdrPrfBd.PODR_ID, PdrPrfBd.PRFBD_ID,\nPrfBd.PRFBD_NAME\nFROM PODRPRFBED PdrPrfBd\n"
              "INNER JOIN PRFBED PrfBd ON (PrfBd.PRFBD_ID = PdrPrfBd.PRFBD_ID)\nWHERE PdrPrfBd.PODR_ID = :PODR_ID\n"
              "ORDER BY PdrPrfBd.PRFBD_ID",
              dSrcPodr, "PODR_ID", "PRFBD_ID", {{"PRFBD_ID", "Код проф койки"}}, true,
              [field](TDataSet* ds) {
                return QStringLiteral("Удалить запись с 'Код проф койки': %1 ?").arg(ds->FieldByName(field("PRFBD_ID"))->AsInteger());
              }});
  MakeDetail({IBqryMedHlpTpVar, IBUpdMedHlpTpVar, "MEDHLPTPVAR",
              {"MDHLPTPV_ID", "PODR_ID", "USLGRP_ID", "MDHLPTP_ID", "MDSPC_USE", "USL_USE"},
              "SELECT MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, \nMDSPC_USE, USL_USE\nFROM MEDHLPTPVAR\n"
              "WHERE (PODR_ID = :PODR_ID)\nORDER BY USLGRP_ID, MDHLPTP_ID",
              dSrcPodr, "PODR_ID", "MDHLPTPV_ID", {{"USLGRP_ID", "Группа услуг"}, {"MDHLPTP_ID", "Вид мед. пом."}}, false,
              [](TDataSet*) { return QStringLiteral("Удалить запись?"); }});
  // MDSPC_ID is what is stored, while the code entered is the joined MDSPC_CD_V021; MakeFieldRules
  // sets the one from the other. A row without a resolved code has no MDSPC_ID and is refused at
  // the post. The services list works the same way with USL_CD_JOIN and USL_ID.
  MakeDetail({IBqryMedHlpTpMdSpc, IBUpdMedHlpTpMdSpc, "MEDHLPTPMDSPC", {"MDHLPTPV_ID", "MDSPC_ID"},
              "SELECT MdHlpTpMdSpc.MDHLPTPV_ID, MdHlpTpMdSpc.MDSPC_ID,\nMdSpc.MDSPC_CD_V021\n"
              "FROM MEDHLPTPMDSPC MdHlpTpMdSpc\nINNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = MdHlpTpMdSpc.MDSPC_ID)\n"
              "WHERE MdHlpTpMdSpc.MDHLPTPV_ID = :MDHLPTPV_ID\nORDER BY MdSpc.MDSPC_CD_V021",
              dSrcMedHlpTpVar, "MDHLPTPV_ID", "MDSPC_ID", {{"MDSPC_ID", "Мед. спец. V021"}}, false,
              [field](TDataSet* ds) {
                return QStringLiteral("Удалить запись Код мед. спец. V021: %1?").arg(ds->FieldByName(field("MDSPC_CD_V021"))->AsInteger());
              }});
  MakeDetail({IBqryMedHlpTpUsl, IBUpdMedHlpTpUsl, "MEDHLPTPUSL", {"MDHLPTPV_ID", "USL_ID"},
              "SELECT MdHlpTpUsl.MDHLPTPV_ID, MdHlpTpUsl.USL_ID,\nU.USL_CD_JOIN, U.USL_CD_EXT\n"
              "FROM MEDHLPTPUSL MdHlpTpUsl\nINNER JOIN USL U ON (U.USL_CD = MdHlpTpUsl.USL_ID)\n"
              "WHERE MDHLPTPV_ID = :MDHLPTPV_ID\nORDER BY U.USL_CD_EXT, U.USL_CD_JOIN",
              dSrcMedHlpTpVar, "MDHLPTPV_ID", "USL_ID", {{"USL_ID", "Код услуги T003"}}, false,
              [field](TDataSet* ds) {
                return QStringLiteral("Удалить запись Код услуги внутренний: %1?").arg(ds->FieldByName(field("USL_CD_JOIN"))->AsString());
              }});
  // The variant's lists follow it when it is reopened after a write.
  IBqryMedHlpTpVar->AfterOpen = [this](TDataSet*) {
    for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryMedHlpTpMdSpc, IBqryMedHlpTpUsl})
      if (!d->Active()) d->Open();
  };
  // A new variant uses neither list and takes its key before its first post.
  TDataSet* var = IBqryMedHlpTpVar;
  // MakeDetail has already set a handler that copies the department's key. It is saved and called
  // first, since assigning a new one would lose it; the same goes for BeforePost below. These
  // lines therefore have to follow the MakeDetail call.
  const auto masterNew = var->OnNewRecord;
  var->OnNewRecord = [masterNew](TDataSet* ds) {
    masterNew(ds);
    RefDef::SetValues(ds, {{"MDSPC_USE", -1}, {"USL_USE", -1}});
  };
  const auto check = var->BeforePost;
  var->BeforePost = [this, check](TDataSet* ds) {
    check(ds);
    // The required fields are checked first, so a refused variant draws no key. The client has to
    // know the key, as new rows of the two lists copy MDHLPTPV_ID from this row. The null test
    // keeps a key already drawn when a post is tried again.
    if (ds->State() == dsInsert && ds->FieldByName(QStringLiteral("MDHLPTPV_ID"))->IsNull())
      ds->FieldByName(QStringLiteral("MDHLPTPV_ID"))
          ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_MDHLPTPV_ID, 1) FROM RDB$DATABASE"), 0));
  };
}

// Turns one description into a working cached query: statements, master link and events. The
// handlers copy what they need out of d, because it is a temporary that is gone after the call.
void TDtMdRefPodr::MakeDetail(const TDetail& d) {
  TIBQuery* q = d.Query;
  q->SetSQL(d.Select);
  QStringList where;
  // For PODRPRFMED the condition becomes 'PODR_ID = :OLD_PODR_ID AND PRFMD_ID = :OLD_PRFMD_ID'.
  // Matching on old values lets a key column itself be changed: SET writes the new PRFMD_ID while
  // the row is still found by the former one.
  for (const QString& k : d.Key) where << QStringLiteral("%1 = :OLD_%1").arg(k);
  d.Update->SetInsertSQL(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.Table, d.Key.join(", "), Joined(d.Key, ":%1", ", ")));
  d.Update->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(d.Table, Joined(d.Key, "%1 = :%1", ", "), where.join(QStringLiteral(" AND "))));
  d.Update->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.Table, where.join(QStringLiteral(" AND "))));
  q->SetUpdateObject(d.Update);
  q->SetCachedUpdates(true);
  q->SetDataSource(d.Master);
  const QString masterKey = d.MasterKey;
  TDataSet* master = d.Master->DataSet();
  // A new row takes the key of the master row current at that moment; without it the reopened
  // list, filtered by that key, would not show the row.
  q->OnNewRecord = [master, masterKey](TDataSet* ds) {
    ds->FieldByName(masterKey)->SetValue(master->FieldByName(masterKey)->Value());
  };
  const auto required = d.Required;
  const bool box = d.Box;
  q->BeforePost = [required, box](TDataSet* ds) {
    for (const auto& [f, label] : required) {
      if (!ds->FieldByName(f)->IsNull()) continue;
      if (!box) throw Exception(cNotGiven.arg(label));
      ShowErrorMsg(cNotGiven.arg(label));
      throw EAbort();
    }
  };
  const QString locate = d.Locate;
  // Written first, then reopened: the reopen fetches the joined names and the sort order, and
  // locate returns to the saved row.
  q->AfterPost = [this, locate](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, locate);
  };
  const auto question = d.Question;
  q->BeforeDelete = [question](TDataSet* ds) {
    if (!AskOkCancel(question(ds))) throw EAbort();
  };
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

void TDtMdRefPodr::MakeFieldRules() {
  const auto add = [](TIBQuery* q, std::initializer_list<const char*> names) {
    for (const char* n : names) q->AddField(QLatin1String(n), ftUnknown);
  };
  add(IBqryPodrPrfMed, {"PODR_ID", "PRFMD_ID", "PRFMD_NAME"});
  add(IBqryPodrPrfBed, {"PODR_ID", "PRFBD_ID", "PRFBD_NAME"});
  add(IBqryMedHlpTpVar, {"MDHLPTPV_ID", "PODR_ID", "USLGRP_ID", "MDHLPTP_ID", "MDSPC_USE", "USL_USE"});
  add(IBqryMedHlpTpMdSpc, {"MDHLPTPV_ID", "MDSPC_ID", "MDSPC_CD_V021"});
  add(IBqryMedHlpTpUsl, {"MDHLPTPV_ID", "USL_ID", "USL_CD_JOIN", "USL_CD_EXT"});
  IBqryPodrPrfMed->FieldByName(QStringLiteral("PRFMD_NAME"))->SetSize(320);
  IBqryPodrPrfBed->FieldByName(QStringLiteral("PRFBD_NAME"))->SetSize(240);
  IBqryMedHlpTpUsl->FieldByName(QStringLiteral("USL_CD_JOIN"))->SetSize(32);
  // err is taken by reference: the validator fills it while the arguments of the same call are
  // evaluated, and it is read afterwards. A copy could be made before the text is written.
  const auto raiseIf = [](bool ok, const QString& err) {
    if (!ok) throw Exception(err);
  };
  TField* prfMd = IBqryPodrPrfMed->FieldByName(QStringLiteral("PRFMD_ID"));
  // The field rules work in two steps: OnValidate refuses a bad value or leaves its findings in
  // ValidRslt, then OnChange copies them into the neighbouring fields. ValidRslt is shared by all
  // four fields, so it must be read before another validation overwrites it.
  prfMd->OnValidate = [this, raiseIf](TField* f) {
    QString err;
    raiseIf(gDtMdValidate->ValidatePrfMedId(f->Value(), false, TDtMdRef::WorkDate(), VarNull(), ValidRslt, err), err);
  };
  prfMd->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("PRFMD_NAME"))->SetValue(ValidRslt.PrfMdName);
  };
  TField* prfBd = IBqryPodrPrfBed->FieldByName(QStringLiteral("PRFBD_ID"));
  prfBd->OnValidate = [this, raiseIf](TField* f) {
    QString err;
    raiseIf(gDtMdValidate->ValidatePrfBedId(f->Value(), false, ValidRslt, err), err);
  };
  prfBd->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("PRFBD_NAME"))->SetValue(ValidRslt.PrfBdName);
  };
  TField* mdSpc = IBqryMedHlpTpMdSpc->FieldByName(QStringLiteral("MDSPC_CD_V021"));
  mdSpc->OnValidate = [this, raiseIf](TField* f) {
    QString err;
    raiseIf(gDtMdValidate->ValidateMdSpcCd(f->Value(), true, ValidRslt, err), err);
  };
  mdSpc->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("MDSPC_ID"))->SetValue(ValidRslt.MdSpcId);
  };
  TField* usl = IBqryMedHlpTpUsl->FieldByName(QStringLiteral("USL_CD_JOIN"));
  usl->OnValidate = [this](TField* f) { ValidateUsl(f->DataSet()); };
  usl->OnChange = [this](TField* f) {
    RefDef::SetValues(f->DataSet(), {{"USL_ID", ValidRslt.UslCd}, {"USL_CD_EXT", ValidRslt.UslCdExt}});
  };
}

void TDtMdRefPodr::ValidateUsl(TDataSet* ds) {
  QString err;
  if (!gDtMdValidate->ValidateUslCd(ds->FieldByName(QStringLiteral("USL_CD_JOIN"))->Value(), false, QDate::currentDate(),
                                    gPrivVar->LPUId, VarNull(), VarNull(), VarNull(), QString(), QString(), VarNull(),
                                    QString(), ValidRslt, err))
    throw Exception(err);
  // The service has to belong to the group of the current variant. A missing group counts as -1,
  // so two missing groups match, while group 3 against 5 is refused. Without a UslCd from the
  // validator there is nothing to compare.
  const QVariant group = IBqryMedHlpTpVar->FieldByName(QStringLiteral("USLGRP_ID"))->Value();
  if (!VarIsClear(ValidRslt.UslCd) && VarToIntDef(ValidRslt.UslGrpCd, -1) != VarToIntDef(group, -1))
    throw Exception(QStringLiteral("Группа услуги не соответствунт группе услуг в параметрах!"));
}

bool TDtMdRefPodr::RefreshPodr(const QVariant& keyValue, const QVariant&, const QString& orderBy) {
  try {
    QVariant key = keyValue;
    // The current row wins over keyValue, which counts only when the tree is closed or empty. It
    // has to be read before Close.
    if (mtEhPodr->Active() && !mtEhPodr->IsEmpty()) key = mtEhPodr->FieldByName(QStringLiteral("PODR_ID"))->Value();
    IBqryPodr->SetSQL(PodrSelect(orderBy));
    mtEhPodr->Close();
    mtEhPodr->Open();
    mtEhPodr->First();
    if (!VarIsClear(key)) LocatePodr(key);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
    return false;
  }
}

// Returns the chain with the deepest level first. If a write transaction is open the read joins
// it, so changes made there and not yet committed are seen.
std::vector<int> TDtMdRefPodr::Ancestors(int podrId) {
  std::vector<int> chain;
  TIBSQL* q = DtMdObj->RunShared(
      QStringLiteral("SELECT PODR_ID FROM GET_PODR_PARENT(:PODR_ID) ORDER BY PODR_LEV DESC"), {{"PODR_ID", podrId}},
      DtMdObj->IBTrWrite()->InTransaction());
  for (; !q->Eof(); q->Next()) chain.push_back(q->Fields(0).AsInteger());
  q->Close();
  return chain;
}

bool TDtMdRefPodr::LocatePodr(const QVariant& podrId) {
  const QString key = QStringLiteral("PODR_ID");
  if (!mtEhPodr->Active() || VarIsClear(podrId)) return false;
  if (!mtEhPodr->DefaultNodeExpanded()) {
    const std::vector<int> chain = Ancestors(podrId.toInt());
    // The chain is walked backwards, from the top down: for levels 3, 2, 1 it opens 1, then 2,
    // then 3, so each node is open before the one below it is looked up. podrId itself is skipped,
    // as it is to be reached, not opened.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (*it != podrId.toInt() && mtEhPodr->Locate(key, *it)) mtEhPodr->SetNodeExpanded(true);
  }
  return mtEhPodr->Locate(key, podrId.toInt());
}

bool TDtMdRefPodr::OpenPodrEdt(int podrId) {
  try {
    // Closed first so that the new parameter leads to a fresh read. An id with no row still gives
    // true, with an empty query.
    IBQryPodrEdt->Close();
    IBQryPodrEdt->ParamByName(QStringLiteral("PODR_ID")).SetAsInteger(podrId);
    IBQryPodrEdt->Open();
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdRefPodr::PostPodrEdt() {
  TDataSet* q = IBQryPodrEdt;
  LastError.clear();
  // Nothing edited and nothing cached counts as saved, and the tree is not reloaded. A row left in
  // the cache by a failed save is in browse state but still pending, so it goes on to be written
  // again.
  if (q->State() == dsBrowse && !q->UpdatesPending()) return true;
  try {
    if (q->State() == dsEdit || q->State() == dsInsert) q->Post();
  } catch (const EAbort&) {
    return false;  // refused by a rule, its box shown
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
  try {
    if (q->UpdatesPending()) {
      TWriteScope trans(DtMdObj->IBTrWrite());
      q->ApplyUpdates();
      // Runs after the row is written and in the same transaction, so it sees the new values and
      // is undone with them on a failure. RefData->Id has to name the edited row here.
      if (!VarIsClear(RefData->Id)) Exec(QStringLiteral("EXECUTE PROCEDURE UPD_PODR_DESCR(:PODR_ID)"), {{"PODR_ID", RefData->Id}});
      trans.Commit();
      // The cache is settled only after the commit: if anything before it throws, the change stays
      // pending and the save can be repeated.
      CommitUpdatesAfter(trans, q);
    }
    mtEhPodr->Close();
    mtEhPodr->Open();
    // LocatePodr opens the nodes above its target but not the target, so the parent is located and
    // expanded here before the cursor moves to the saved row.
    if (!mtEhPodr->DefaultNodeExpanded() && !VarIsClear(RefData->ParentId)) {
      LocatePodr(RefData->ParentId);
      mtEhPodr->SetNodeExpanded(true);
    }
    LocatePodr(RefData->Id);
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

void TDtMdRefPodr::Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  DtMdObj->RunShared(sql, params, true)->Close();
}

QVariant TDtMdRefPodr::First(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params, bool onWrite) {
  TIBSQL* q = DtMdObj->RunShared(sql, params, onWrite);
  // Null can mean no row or a null in the first column; the caller cannot tell the two apart.
  const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}

void TDtMdRefPodr::FillTreeRoots(TfrmRefTree*, QTreeWidget* tree) {
  ClearTreeView(tree);
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(QStringLiteral("SELECT PODR_ID, PODR_NAME, PODR_LEV, PODR_CD FROM PODR WHERE (PODR_ID_PAR IS NULL) AND "
                           "(LPU_ID = :LPU_ID) ORDER BY PODR_CD"));
  q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
  q->Open();
  std::vector<QTreeWidgetItem*> nodes;
  for (q->First(); !q->Eof(); q->Next()) {
    auto* node = new QTreeWidgetItem(tree);
    node->setText(0, QStringLiteral("%1: %2").arg(q->FieldByName(QStringLiteral("PODR_CD"))->AsString().trimmed(),
                                                  q->FieldByName(QStringLiteral("PODR_NAME"))->AsString()));
    auto* data = new TNodeData();
    data->Id = q->FieldByName(QStringLiteral("PODR_ID"))->AsInteger();
    data->Level = qint16(q->FieldByName(QStringLiteral("PODR_LEV"))->AsInteger());
    SetTreeNodeData(node, data);
    nodes.push_back(node);
  }
  q->Close();
  // Children are looked for after the query is closed, so one read is finished before HasChildren
  // starts its own. The indicator makes a node expandable while its children are not yet loaded.
  for (QTreeWidgetItem* node : nodes)
    if (HasChildren(static_cast<TNodeData*>(TreeNodeData(node))->Id))
      node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TDtMdRefPodr::FillTreeChildren(TfrmRefTree*, QTreeWidget*, QTreeWidgetItem* node) {
  const auto* parent = dynamic_cast<const TNodeData*>(TreeNodeData(node));
  if (!parent) return;
  // Clears what an earlier expansion loaded, since the rows would otherwise appear twice. The data
  // of node itself is not freed, so parent stays valid for the query below.
  RemoveChildNodes(node);
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(QStringLiteral("SELECT PODR_ID, PODR_NAME, PODR_LEV, PODR_CD, PODR_ID_PAR FROM PODR WHERE PODR_ID_PAR = :PODR_ID"));
  q->ParamByName(QStringLiteral("PODR_ID")).SetAsInteger(parent->Id);
  q->Open();
  std::vector<QTreeWidgetItem*> nodes;
  for (q->First(); !q->Eof(); q->Next()) {
    auto* child = new QTreeWidgetItem(node);
    child->setText(0, QStringLiteral("%1: %2").arg(q->FieldByName(QStringLiteral("PODR_CD"))->AsString().trimmed(),
                                                   q->FieldByName(QStringLiteral("PODR_NAME"))->AsString()));
    auto* data = new TNodeData();
    data->Id = q->FieldByName(QStringLiteral("PODR_ID"))->AsInteger();
    data->ParentId = q->FieldByName(QStringLiteral("PODR_ID_PAR"))->Value();
    data->Level = qint16(q->FieldByName(QStringLiteral("PODR_LEV"))->AsInteger());
    SetTreeNodeData(child, data);
    nodes.push_back(child);
  }
  q->Close();
  for (QTreeWidgetItem* child : nodes)
    if (HasChildren(static_cast<TNodeData*>(TreeNodeData(child))->Id))
      child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

bool TDtMdRefPodr::HasChildren(int podrId) {
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 PODR_ID FROM PODR WHERE PODR_ID_PAR = :PODR_ID"),
                                 {{"PODR_ID", podrId}}, false);
  const bool has = !q->Eof();
  q->Close();
  return has;
}

bool TDtMdRefPodr::MoveNodes(const std::vector<int>& ids, const QVariant& newParent, qint16 parentLevel) {
  try {
    // All or nothing: an exception at any id leaves the scope without Commit, and the earlier
    // moves of the same call are undone with it.
    TWriteScope trans(DtMdObj->IBTrWrite());
    // Read once for all ids, which holds during the loop because a department in this chain is
    // refused as one to move. A move to the top level has no parent and can form no loop.
    const std::vector<int> above = VarIsClear(newParent) ? std::vector<int>() : Ancestors(newParent.toInt());
    for (int id : ids) {
      if (!VarIsClear(newParent) && newParent.toInt() == id) throw Exception(QStringLiteral("Запись не может ссылаться на себя!"));
      // With 1 above 2 above 3, the chain of 3 includes 1 and 2, so moving 1 under 3 is refused;
      // it would cut the branch off from the root.
      if (std::find(above.begin(), above.end(), id) != above.end())
        throw Exception(QStringLiteral("Нельзя переместить запись в подчиненную ей запись!"));
      // parentLevel has to be the level of newParent, as the moved row gets one more: under level
      // 2 it becomes 3.
      Exec(QStringLiteral("UPDATE PODR SET PODR_ID_PAR = :PAR, PODR_LEV = :LEV WHERE (PODR_ID = :PODR_ID)"),
           {{"PAR", VarIsClear(newParent) ? VarNull() : QVariant(newParent.toInt())}, {"LEV", parentLevel + 1}, {"PODR_ID", id}});
      Exec(QStringLiteral("EXECUTE PROCEDURE UPD_PODR_DESCR(:PODR_ID)"), {{"PODR_ID", id}});
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefPodr::GetPodrParent(int podrId, qint16& level) {
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT PODR_ID, PODR_ID_PAR, PODR_LEV, PODR_CD, PODR_NAME FROM "
                                                "GET_PODR_PARENT(:PODR_ID) ORDER BY PODR_LEV"),
                                 {{"PODR_ID", podrId}}, false);
  // Every row overwrites the one before, and the rows come by rising level, so RefData and level
  // end up with the deepest row. With no rows both keep their former contents.
  for (; !q->Eof(); q->Next()) {
    RefData->Id = q->Fields(0).AsVariant();
    RefData->ParentId = q->Fields(1).AsVariant();
    level = qint16(q->Fields(2).AsInteger());
    RefData->Cd = q->Fields(3).AsVariant();
    RefData->Name = q->Fields(4).AsString();
  }
  q->Close();
}

bool TDtMdRefPodr::CheckMedHlpTpVar(int podrId, QString& text) {
  text.clear();
  try {
    TIBQuery* q = Qry->IBqryRead1();
    // Looks for one combination of group, specialty rule, specialty, service rule and service that
    // leads to more than one MDHLPTP_ID. Two variants of a group with the same rules and lists but
    // kinds 1 and 2 give a count of 2 and are reported; with the same kind the count is 1 and they
    // are not. The inner joins leave out variants with an empty list, and the -1 tests those that
    // do not use one.
    q->SetSQL(QStringLiteral(
        "SELECT DISTINCT MdHlpTpVar.USLGRP_ID, MdHlpTpVar.MDSPC_USE, MdSpc.MDSPC_CD_V021, MdHlpTpVar.USL_USE, "
        "U.USL_CD_EXT, COUNT(DISTINCT MdHlpTpVar.MDHLPTP_ID) AS CNT FROM MEDHLPTPVAR MdHlpTpVar INNER JOIN "
        "MEDHLPTPMDSPC MdHlpTpMdSpc ON (MdHlpTpMdSpc.MDHLPTPV_ID = MdHlpTpVar.MDHLPTPV_ID) INNER JOIN MEDSPEC MdSpc "
        "ON (MdSpc.MDSPC_ID = MdHlpTpMdSpc.MDSPC_ID) INNER JOIN MEDHLPTPUSL MdHlpTpUsl ON (MdHlpTpUsl.MDHLPTPV_ID = "
        "MdHlpTpVar.MDHLPTPV_ID) INNER JOIN USL U ON (U.USL_CD = MdHlpTpUsl.USL_ID) WHERE (MdHlpTpVar.PODR_ID = "
        ":PODR_ID) AND (MdHlpTpVar.MDSPC_USE <> -1) AND (MdHlpTpVar.USL_USE <> -1) GROUP BY MdHlpTpVar.USLGRP_ID, "
        "MdHlpTpVar.MDSPC_USE, MdSpc.MDSPC_CD_V021, MdHlpTpVar.USL_USE, U.USL_CD_EXT HAVING COUNT(DISTINCT "
        "MdHlpTpVar.MDHLPTP_ID) > 1"));
    q->ParamByName(QStringLiteral("PODR_ID")).SetAsInteger(podrId);
    q->Open();
    QString rows;
    for (q->First(); !q->Eof(); q->Next()) {
      const auto v = [q](const char* f) { return q->FieldByName(QLatin1String(f))->Value(); };
      rows += QStringLiteral("Обработка спец: %1; Спец: %2; Обработка услуги: %3; Услуга: %4; Кол: %5; для группы услуг: %6%7")
                  .arg(UseText(v("MDSPC_USE")))
                  .arg(VarToIntDef(v("MDSPC_CD_V021"), 0))
                  .arg(UseText(v("USL_USE")), VarToStr(v("USL_CD_EXT")))
                  .arg(VarToIntDef(v("CNT"), 0))
                  .arg(VarToIntDef(v("USLGRP_ID"), 0))
                  .arg(QLatin1Char('\r'));
    }
    q->Close();
    if (rows.isEmpty()) return true;
    text = QStringLiteral("Неоднозначное определение параметров:%1").arg(QLatin1Char('\r')) + rows;
    return false;
  } catch (const std::exception& e) {
    // Also gives false, but text stays empty, which tells a failed check from an ambiguous setup.
    AppHandleException(this, e);
    return false;
  }
}
