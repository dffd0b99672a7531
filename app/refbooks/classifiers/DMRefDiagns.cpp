/*
 * Shows one level of the diagnosis tree in an editable dataset and keeps the stored joined codes
 * and names in step with the ancestors. A post passes through the handlers set in MakeRules:
 * BeforePost checks the row and builds its joined texts, AfterPost applies the cached update, and
 * OnUpdateRecord writes the row and, after a changed code or name, its subtree. RefData is shared
 * state: ParentId selects the level that is opened and Level is stamped on posted rows, so
 * navigation must keep the two in step. MoveDiagns writes with its own statements, past the
 * dataset, so an open level shows a move only after RefreshDiagns.
 */
#include "DMRefDiagns.h"

#include <QHash>
#include <QSet>
#include <vector>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
QString DgnsTrim(const QVariant& v) { return VarToStr(v).trimmed(); }

// The joined codes are stored whole or not at all: a cut code could equal
// another row's (diagnoses are looked up by DSUN_CD).
void DgnsCheckCodes(const QString& unCd, const QString& cdJoin) {
  // The limits equal the sizes of DSUN_CD and DS_CD_JOIN in the query, and a code of exactly that
  // length passes. For example A00, 1 and 2345 join to A0012345, 8 characters, which is refused
  // although the dotted A00.1.2345 takes only 10 of its 16.
  for (const auto& [code, len] : {std::pair{&unCd, 7}, std::pair{&cdJoin, 16}})
    if (code->length() > len) throw Exception(QStringLiteral("Код диагноза %1 длиннее %2 символов!").arg(*code).arg(len));
}

// One row of a subtree being rebuilt.
struct TDgnsNode {
  int Id;
  int ParentId;
  QString Cd, Name;
};
}  // namespace

// These are the columns written to DIAGNS. The query returns more: the parent's header flag, code
// and name and the child code bounds come out of SEL_DIAGNS for display and must stay out of this
// list.
const QStringList& TDtMdRefDiagns::DiagnsColumns() {
  static const QStringList cols{"DS_CD",  "DS_ID",        "DS_ID_PAR",    "DS_LEV",     "DS_NAME",   "DSUN_CD",
                                "DS_CD_JOIN", "DS_NAME_JOIN", "DS_DSP_UCH", "DS_HEADER", "DS_ENABLED"};
  return cols;
}

TDtMdRefDiagns::TDtMdRefDiagns(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefDiagns"));
  KeyValue = VarNull();
  IBqryDiagns = new TIBQuery(this);
  IBqryDiagns->SetName(QStringLiteral("IBqryDiagns"));
  IBqryDiagns->SetSQL(QStringLiteral(
      "SELECT DS_ID, DS_ID_PAR, DS_HEADER_PAR, DS_CD_PAR, DS_CD, DS_NAME_PAR, DS_NAME, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, "
      "DS_LEV, DS_DSP_UCH, DS_HEADER, DS_CD_CHLD_BEG, DS_CD_CHLD_END, DS_ENABLED FROM SEL_DIAGNS(:DS_ID_PAR)"));
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"DS_ID", ftInteger, 0},        {"DS_ID_PAR", ftInteger, 0},      {"DS_HEADER_PAR", ftSmallint, 0},
                {"DS_CD_PAR", ftString, 3},     {"DS_CD", ftString, 4},           {"DS_NAME_PAR", ftString, 128},
                {"DS_NAME", ftString, 128},     {"DSUN_CD", ftString, 7},         {"DS_CD_JOIN", ftString, 16},
                {"DS_NAME_JOIN", ftString, 400}, {"DS_LEV", ftSmallint, 0},       {"DS_DSP_UCH", ftSmallint, 0},
                {"DS_HEADER", ftSmallint, 0},   {"DS_CD_CHLD_BEG", ftString, 4},  {"DS_CD_CHLD_END", ftString, 4},
                {"DS_ENABLED", ftSmallint, 0}};
  // The fields are created by hand, so a column added to the SELECT above needs its entry in this
  // table with the right type and size.
  for (const auto& f : fields) IBqryDiagns->AddField(QLatin1String(f.Name), f.Type, f.Size);
  // The width covers the longest text OnCalcFields can build: 16 characters of dotted code, a
  // space and 400 of name make 417.
  IBqryDiagns->AddField(QStringLiteral("C_DS_DESCR"), ftString, 420, fkCalculated);
  IBqryDiagns->AddField(QStringLiteral("C_DS_CD_MIN"), ftString, 10, fkCalculated);
  IBqryDiagns->AddField(QStringLiteral("C_DS_CD_MAX"), ftString, 10, fkCalculated);
  IBupdDiagns = new TIBUpdateSQL(this);
  IBupdDiagns->setObjectName(QStringLiteral("IBupdDiagns"));
  UpdateSqlSetStatements(IBupdDiagns, QStringLiteral("DIAGNS"), DiagnsColumns(), {QStringLiteral("DS_ID")});
  IBqryDiagns->SetUpdateObject(IBupdDiagns);
  // With cached updates a post only changes the local buffer. The row reaches the database when
  // AfterPost or AfterDelete applies the cache, which is what calls OnUpdateRecord.
  IBqryDiagns->SetCachedUpdates(true);
  IBSQLTmp = new TIBSQL(this);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  RefData = new TRefData();
  RefData->Level = 0;
  MakeRules();
}

TDtMdRefDiagns::~TDtMdRefDiagns() {
  // The query is closed while RefData still exists, because the AfterScroll handler writes into
  // it.
  IBqryDiagns->Close();
  delete RefData;
}

// Sets the dataset handlers that carry the editing rules. They read RefData, Qry and FRebuild when
// an event fires, not when they are set here.
void TDtMdRefDiagns::MakeRules() {
  TIBQuery* q = IBqryDiagns;
  q->OnCalcFields = [](TDataSet* ds) {
    const QString cd = DgnsTrim(ds->FieldValue(QStringLiteral("DS_CD")));
    ds->FieldByName(QStringLiteral("C_DS_DESCR"))
        ->SetAsString(DgnsTrim(ds->FieldValue(QStringLiteral("DS_CD_JOIN"))) + QLatin1Char(' ') +
                      DgnsTrim(ds->FieldValue(QStringLiteral("DS_NAME_JOIN"))));
    // A bound is shown with the row's own code in front: code A00 with bounds 0 and 9 gives A00.0
    // and A00.9. A null bound gives an empty text rather than a code with a trailing dot.
    for (const auto& [out, bound] : {std::pair{"C_DS_CD_MIN", "DS_CD_CHLD_BEG"}, std::pair{"C_DS_CD_MAX", "DS_CD_CHLD_END"}}) {
      const QVariant b = ds->FieldValue(QLatin1String(bound));
      ds->FieldByName(QLatin1String(out))->SetAsString(VarIsClear(b) ? QString() : cd + QLatin1Char('.') + DgnsTrim(b));
    }
  };
  // Copies the current row into RefData for the code that navigates from it. ParentId, ParentCd
  // and Level are left alone here, so scrolling does not change which level is open or where a new
  // row goes.
  q->AfterScroll = [this](TDataSet* ds) {
    // On an empty level RefData keeps the values of the row it last described.
    if (ds->IsEmpty()) return;
    RefData->Id = ds->FieldValue(QStringLiteral("DS_ID"));
    RefData->Cd = ds->FieldValue(QStringLiteral("DS_CD"));
    RefData->Name = DgnsTrim(ds->FieldValue(QStringLiteral("DS_NAME")));
    RefData->ChldCdBeg = DgnsTrim(ds->FieldValue(QStringLiteral("DS_CD_CHLD_BEG")));
    RefData->ChldCdEnd = DgnsTrim(ds->FieldValue(QStringLiteral("DS_CD_CHLD_END")));
    RefData->IsHeaderPar = VarToIntDef(ds->FieldValue(QStringLiteral("DS_HEADER_PAR")), 0) == 1;
  };
  q->OnNewRecord = [this](TDataSet* ds) {
    // Zero only holds the place of the key until BeforePost draws the real one.
    ds->FieldByName(QStringLiteral("DS_ID"))->SetValue(0);
    ds->FieldByName(QStringLiteral("DS_ID_PAR"))->SetValue(RefData->ParentId);
    ds->FieldByName(QStringLiteral("DS_CD_PAR"))->SetValue(RefData->ParentCd);
    ds->FieldByName(QStringLiteral("DS_DSP_UCH"))->SetValue(0);
    ds->FieldByName(QStringLiteral("DS_HEADER"))->SetValue(0);
    ds->FieldByName(QStringLiteral("DS_ENABLED"))->SetValue(1);
  };
  // Errors raised in here are shown once through the application's handler and then turned into
  // EAbort, which stops the post. An EAbort passes through unchanged, so it is not reported as an
  // error.
  q->BeforePost = [this](TDataSet* ds) {
    try {
      if (ds->FieldByName(QStringLiteral("DS_CD"))->AsString().trimmed().isEmpty())
        throw Exception(QStringLiteral("Не указано значение 'Код'"));
      if (ds->FieldByName(QStringLiteral("DS_NAME"))->AsString().trimmed().isEmpty())
        throw Exception(QStringLiteral("Не указано значение 'Наименование'"));
      // The level comes from the navigation state and overwrites whatever the row held, for edits
      // as well as inserts.
      ds->FieldByName(QStringLiteral("DS_LEV"))->SetValue(RefData->Level);
      const bool inserting = ds->State() == dsInsert;
      // The generator is used only after the required fields have passed, so a row refused for an
      // empty code or name takes no number. An edited row keeps its key, by which its children
      // refer to it.
      if (inserting)
        ds->FieldByName(QStringLiteral("DS_ID"))
            ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_DS_ID, 1) FROM RDB$DATABASE"), 0));
      // The descendants follow a changed code or name.
      FRebuild = !inserting && (ds->FieldByName(QStringLiteral("DS_CD"))->Value() != ds->FieldByName(QStringLiteral("DS_CD"))->OldValue() ||
                                ds->FieldByName(QStringLiteral("DS_NAME"))->Value() != ds->FieldByName(QStringLiteral("DS_NAME"))->OldValue());
      QString unCd, cdJoin, nameJoin;
      if (BuildJoinedCodes(ds->FieldValue(QStringLiteral("DS_ID_PAR")), ds->FieldByName(QStringLiteral("DS_CD"))->AsString(),
                           ds->FieldByName(QStringLiteral("DS_NAME"))->AsString(), unCd, cdJoin, nameJoin)) {
        // The check stands before the three assignments, so a code that is too long leaves the
        // row's joined fields as they were.
        DgnsCheckCodes(unCd, cdJoin);
        ds->FieldByName(QStringLiteral("DSUN_CD"))->SetAsString(unCd);
        ds->FieldByName(QStringLiteral("DS_CD_JOIN"))->SetAsString(cdJoin);
        ds->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetAsString(nameJoin);
      }
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      throw EAbort();
    }
  };
  // The row's own statement, then its subtree, in the one transaction of the apply.
  q->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    // The row must be written first: RebuildDiagnsSubtree starts from the values stored in DIAGNS,
    // and with the order reversed the descendants would be built from the old code and name.
    IBupdDiagns->Apply(kind);
    if (kind == ukModify && FRebuild) RebuildDiagnsSubtree(ds->FieldByName(QStringLiteral("DS_ID"))->AsInteger());
    action = uaApplied;
  };
  // The order matters: the apply fires OnUpdateRecord, which still needs FRebuild, so the flag is
  // cleared only afterwards. The reopen comes last and returns to the posted row by its DS_ID.
  q->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    FRebuild = false;
    DataSetReopenLocate(ds, QStringLiteral("DS_ID"));
  };
  q->BeforeDelete = [this](TDataSet* ds) {
    const QString parCd = DgnsTrim(ds->FieldValue(QStringLiteral("DS_CD_PAR")));
    if (!AskOkCancel(QStringLiteral("Удалить запись: %1%2 ?")
                         .arg(parCd.isEmpty() ? QString() : parCd + QLatin1Char('.'), DgnsTrim(ds->FieldValue(QStringLiteral("DS_CD"))))))
      throw EAbort();
    // A row with children cannot be deleted, since they would be left with a DS_ID_PAR that leads
    // nowhere. The check is made after the user has agreed, and its exception cancels the delete.
    if (HasChildren(ds->FieldByName(QStringLiteral("DS_ID"))->AsInteger()))
      throw Exception(QStringLiteral("Удалить запись невозможно, т.к. для нее существуют подчиненные записи.\r(Удалите "
                                     "сначала подчиненные записи)"));
  };
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

bool TDtMdRefDiagns::HasChildren(int dsId) {
  TIBQuery* r = Qry->IBqryRead1();
  // IBqryRead1 is shared, the key generator in BeforePost uses it too, so it is closed before its
  // SQL is replaced and left closed on return.
  r->Close();
  r->SetSQL(QStringLiteral("SELECT FIRST 1 DS_ID FROM DIAGNS WHERE DS_ID_PAR = :ID"));
  r->ParamByName(QStringLiteral("ID")).SetAsInteger(dsId);
  r->Open();
  const bool any = !r->IsEmpty();
  r->Close();
  return any;
}

bool TDtMdRefDiagns::RefreshDiagns(const QVariant& keyValue) {
  try {
    KeyValue = keyValue;
    // The current key has to be taken before the Close below, after which there is no row to read
    // it from.
    if (VarIsClear(KeyValue) && IBqryDiagns->Active() && !IBqryDiagns->IsEmpty())
      KeyValue = IBqryDiagns->FieldValue(QStringLiteral("DS_ID"));
    IBqryDiagns->Close();
    SqlText = IBqryDiagns->SQL();
    IBqryDiagns->ParamByName(QStringLiteral("DS_ID_PAR")).SetAsVariant(RefData->ParentId);
    IBqryDiagns->Open();
    // A key that does not belong to this level is not an error: the level stays open and the
    // result is still true.
    if (!VarIsClear(KeyValue)) IBqryDiagns->Locate(QStringLiteral("DS_ID"), KeyValue);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefDiagns::CloseDiagns() { IBqryDiagns->Close(); }

// Builds the three texts from the top down, one ancestor at a time, and adds the row itself last.
// With parents A00 "Cholera" and the row 1 "Eltor" the results are A001, A00.1 and "Cholera:
// Eltor". The transaction decides what is seen: the write one shows ancestors changed earlier in
// the same move, the read one serves a plain post. Errors are raised to the caller.
void TDtMdRefDiagns::JoinedCodes(TIBTransaction* tr, const QVariant& parentId, const QString& code, const QString& name,
                                 QString& unCd, QString& cdJoin, QString& nameJoin) {
  unCd.clear();
  cdJoin.clear();
  nameJoin.clear();
  // Marks that nothing has been added yet. It controls the separators and also limits the skipping
  // of headers below: once one ancestor has been added, a later one without a full code is added
  // like any other.
  bool first = true;
  const auto add = [&](const QString& c, const QString& n) {
    unCd = first ? c : unCd + c;
    cdJoin = first ? c : cdJoin + QLatin1Char('.') + c;
    nameJoin = first ? n : nameJoin + QStringLiteral(": ") + n;
    first = false;
  };
  // Without a parent the loop is skipped and the texts are just the row's own trimmed code and
  // name.
  if (!VarIsClear(parentId)) {
    TIBSQL s;
    s.SetTransaction(tr);
    s.SetSQL(QStringLiteral("SELECT DS_CD, DS_NAME, DSUN_CD FROM GET_DIAGNS_PARENT(:ID) ORDER BY DS_LEV"));
    s.ParamByName(QStringLiteral("ID")).SetAsVariant(parentId);
    // A header without a full code (a chapter of the federal book) only
    // groups the rows below it: it adds nothing to their codes and names.
    for (s.ExecQuery(); !s.Eof(); s.Next())
      if (!(first && s.Fields(2).IsNull())) add(s.Fields(0).AsString().trimmed(), s.Fields(1).AsString().trimmed());
    s.Close();
  }
  add(code.trimmed(), name.trimmed());
}

bool TDtMdRefDiagns::BuildJoinedCodes(const QVariant& parentId, const QString& code, const QString& name, QString& unCd,
                                      QString& cdJoin, QString& nameJoin) {
  try {
    JoinedCodes(DtMdObj->IBTrRead(), parentId, code, name, unCd, cdJoin, nameJoin);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Reads the starting row and its descendants, then computes each descendant from its parent's new
// texts held in a map, so there is no further query per row. The caller must have written the
// starting row already and must do the commit. A code that grows too long raises and leaves the
// undoing to the caller.
void TDtMdRefDiagns::RebuildDiagnsSubtree(int dsId) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  TIBSQL s;
  s.SetTransaction(tr);
  s.SetSQL(QStringLiteral("SELECT DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_LEV FROM DIAGNS WHERE DS_ID = :ID"));
  s.ParamByName(QStringLiteral("ID")).SetAsInteger(dsId);
  s.ExecQuery();
  // A row that no longer exists has nothing to rebuild.
  if (s.Eof()) return s.Close();
  struct TJoined {
    QString UnCd, CdJoin, NameJoin;
    int Lev;
  };
  // Holds the new texts by DS_ID, seeded with the starting row. Each descendant joins the map once
  // computed, ready for its own children.
  QHash<int, TJoined> joined;
  joined.insert(dsId, {s.Fields(0).AsString().trimmed(), s.Fields(1).AsString().trimmed(), s.Fields(2).AsString().trimmed(),
                       s.Fields(3).IsNull() ? 0 : s.Fields(3).AsInteger()});
  s.Close();
  // Every descendant, then parents before children from the row down.
  s.SetSQL(QStringLiteral("WITH RECURSIVE T AS (SELECT DS_ID, DS_ID_PAR, DS_CD, DS_NAME, 1 AS DEPTH FROM DIAGNS WHERE "
                          "DS_ID_PAR = :ID UNION ALL SELECT D.DS_ID, D.DS_ID_PAR, D.DS_CD, D.DS_NAME, T.DEPTH + 1 FROM "
                          "DIAGNS D INNER JOIN T ON (D.DS_ID_PAR = T.DS_ID) WHERE T.DEPTH < 100) "
                          "SELECT DS_ID, DS_ID_PAR, DS_CD, DS_NAME FROM T ORDER BY DEPTH"));
  s.ParamByName(QStringLiteral("ID")).SetAsInteger(dsId);
  // The descendants are all collected and the cursor closed before the first UPDATE, which changes
  // the same table. The DEPTH limit in the query stops the recursion at 100 levels if parent links
  // ever form a loop.
  std::vector<TDgnsNode> nodes;
  for (s.ExecQuery(); !s.Eof(); s.Next())
    nodes.push_back({s.Fields(0).AsInteger(), s.Fields(1).AsInteger(), s.Fields(2).AsString().trimmed(),
                     s.Fields(3).AsString().trimmed()});
  s.Close();
  if (nodes.empty()) return;
  TIBSQL upd;
  upd.SetTransaction(tr);
  upd.SetSQL(QStringLiteral("UPDATE DIAGNS SET DSUN_CD = :UN, DS_CD_JOIN = :CDJ, DS_NAME_JOIN = :NJ, DS_LEV = :LEV "
                            "WHERE DS_ID = :ID"));
  // One statement is prepared for the whole subtree and only its parameters change from row to
  // row.
  upd.Prepare();
  for (const TDgnsNode& n : nodes) {
    const auto par = joined.constFind(n.ParentId);
    if (par == joined.constEnd()) continue;  // not reached from the row (cannot happen in a tree)
    const TJoined j{par->UnCd + n.Cd, par->CdJoin + QLatin1Char('.') + n.Cd, par->NameJoin + QStringLiteral(": ") + n.Name,
                    par->Lev + 1};
    // The values were taken through par before this insert, because inserting into a QHash may
    // rehash it and make the iterator invalid.
    joined.insert(n.Id, j);
    DgnsCheckCodes(j.UnCd, j.CdJoin);
    upd.ParamByName(QStringLiteral("UN")).SetAsString(j.UnCd);
    upd.ParamByName(QStringLiteral("CDJ")).SetAsString(j.CdJoin);
    // Only the name is cut, to the 400 characters of its field. The map keeps the uncut text, so
    // children are built from the full name and cut in their turn.
    upd.ParamByName(QStringLiteral("NJ")).SetAsString(j.NameJoin.left(400));
    upd.ParamByName(QStringLiteral("LEV")).SetAsInteger(j.Lev);
    upd.ParamByName(QStringLiteral("ID")).SetAsInteger(n.Id);
    upd.ExecQuery();
    upd.Close();
  }
}

bool TDtMdRefDiagns::MoveDiagns(const QStringList& idList, const QVariant& newParentId, int parentLev) {
  try {
    // The set drops repeated ids. Its iteration order is not defined, which does no harm since
    // each moved row goes directly under the target and takes nothing from another moved row.
    QSet<int> moved;
    for (const QString& t : idList) moved.insert(t.trimmed().toInt());
    TIBTransaction* tr = DtMdObj->IBTrWrite();
    // Opened before the ancestor check, so that the check, the moves and the rebuilds work in one
    // transaction. Leaving without Commit, by the refusal below or by an exception, keeps none of
    // the changes.
    TWriteScope scope(tr);
    if (!VarIsClear(newParentId)) {
      // The target and its ancestors: none of them may be a moved row.
      TIBSQL chain;
      chain.SetTransaction(tr);
      chain.SetSQL(QStringLiteral("WITH RECURSIVE T AS (SELECT DS_ID, DS_ID_PAR, 0 AS UP FROM DIAGNS WHERE DS_ID = :ID "
                                  "UNION ALL SELECT D.DS_ID, D.DS_ID_PAR, T.UP + 1 FROM DIAGNS D INNER JOIN T ON (D.DS_ID = "
                                  "T.DS_ID_PAR) WHERE T.UP < 100) SELECT DS_ID FROM T"));
      chain.ParamByName(QStringLiteral("ID")).SetAsVariant(newParentId);
      bool cycle = false;
      // The chain starts with the target itself at UP = 0, so moving a row under itself is caught
      // as well as moving it under a descendant. If 5 lies under 3, moving 3 to 5 gives the chain
      // 5, 3 and is refused.
      for (chain.ExecQuery(); !chain.Eof(); chain.Next()) cycle = cycle || moved.contains(chain.Fields(0).AsInteger());
      chain.Close();
      if (cycle) {
        ShowErrorMsg(QStringLiteral("Запись не может быть перемещена в подчиненную ей запись!"));
        return false;
      }
    }
    // Rows moved to the top are top-level rows: level 0.
    const int lev = VarIsClear(newParentId) ? 0 : parentLev + 1;
    TIBSQL s;
    s.SetTransaction(tr);
    for (int id : moved) {
      s.SetSQL(QStringLiteral("SELECT DS_CD, DS_NAME FROM DIAGNS WHERE DS_ID = :ID"));
      s.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
      s.ExecQuery();
      // Code, name and the Eof state are taken before Close, since the same TIBSQL is given
      // another statement below.
      const QString cd = s.Eof() ? QString() : s.Fields(0).AsString();
      const QString name = s.Eof() ? QString() : s.Fields(1).AsString();
      const bool found = !s.Eof();
      s.Close();
      // An id without a row is passed over and the other rows still move.
      if (!found) continue;
      QString unCd, cdJoin, nameJoin;
      JoinedCodes(tr, newParentId, cd, name, unCd, cdJoin, nameJoin);
      DgnsCheckCodes(unCd, cdJoin);
      s.SetSQL(QStringLiteral("UPDATE DIAGNS SET DS_ID_PAR = :PAR, DS_LEV = :LEV, DSUN_CD = :UN, DS_CD_JOIN = :CDJ, "
                              "DS_NAME_JOIN = :NJ WHERE DS_ID = :ID"));
      s.ParamByName(QStringLiteral("PAR")).SetAsVariant(newParentId);
      s.ParamByName(QStringLiteral("LEV")).SetAsInteger(lev);
      s.ParamByName(QStringLiteral("UN")).SetAsString(unCd);
      s.ParamByName(QStringLiteral("CDJ")).SetAsString(cdJoin);
      s.ParamByName(QStringLiteral("NJ")).SetAsString(nameJoin.left(400));
      s.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
      s.ExecQuery();
      s.Close();
      // Called after the UPDATE above, whose values it reads back as the start for the
      // descendants. It runs once for each moved row, inside the scope opened above.
      RebuildDiagnsSubtree(id);
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
