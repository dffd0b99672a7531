/*
 * Reads, edits, reorders and copies the values and texts of a template item, kept apart by option
 * variant, where a null variant is a set of its own. The value tree is read into a memory dataset
 * for display, while a single value or text is edited in a cached-update query and reaches the
 * database only when its save applies it in the write transaction. OpenVal must come before
 * SaveVal, and OpenTxt before SetTxt and SaveTxt. The current row of the variant list supplies the
 * variant of a new value, and the current row of the tree decides whose siblings GetValSiblings
 * returns for RenumberVals.
 */
#include "DMEPMRTpItmVal.h"

#include <QSet>
#include <climits>
#include <vector>

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Qry.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "PlugInPrm.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnEPMRInd.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"
#include "WaitCursor.h"

namespace {
// For ints, -1 stands for the null variant. That form of the condition holds no :OV, so a caller
// adds the parameter just when the key is not -1: 7 gives "= :OV", -1 gives "IS NULL".
QString itmValOptCond(int ovId) { return ovId == -1 ? QStringLiteral("IS NULL") : QStringLiteral("= :OV"); }

// Runs the work in the write transaction, starting it if it is not yet active. An exception from
// the work goes on to RunInWriteTrans, so the work reports failure by throwing and returning
// normally means success.
bool itmValInWrite(TDtMdObj* db, QObject* sender, const std::function<void()>& work) {
  TIBTransaction* tr = db->IBTrWrite();
  return RunInWriteTrans(tr, sender, [tr, &work] {
    if (!tr->InTransaction()) tr->StartTransaction();
    work();
    return true;
  });
}
}  // namespace

TDtMdEPMRTpItmVal::TDtMdEPMRTpItmVal(QObject* owner, TDtMdObj* dtMdObj, TEPMCPrm* prm)
    : QObject(owner), DtMdObj(dtMdObj), Prm(prm) {
  setObjectName(QStringLiteral("DtMdEPMRTpItmVal"));
  Qry = new TDtMdQry(this, DtMdObj);
  clDSEPMRTpOptVal = new TClientDataSet(QStringLiteral("clDSEPMRTpOptVal"), this);
  clDSEPMRTpOptVal->FieldDefs.Add(QStringLiteral("EPMRTPOV_ID"), ftInteger);
  clDSEPMRTpOptVal->FieldDefs.Add(QStringLiteral("EPMRTPOV_NAME"), ftString, 80);
  clDSEPMRTpOptVal->SetCp1251Order(true);

  const QString valCols = QStringLiteral(
      "EPMRTPITM_ID, EPMRTPIV_DEFLT, EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_NAME, EPMRTPIV_N_REC, EPMRTPOV_ID");
  IBqryEPMRTpItmVal = new TIBQuery(this);
  IBqryEPMRTpItmVal->SetName(QStringLiteral("IBqryEPMRTpItmVal"));
  IBqryEPMRTpItmVal->SetReadOnly(true);
  // NOT DISTINCT FROM lets a null parameter match null rows. With a plain equals sign the values
  // without a variant would never be found.
  IBqryEPMRTpItmVal->SetSQL(QStringLiteral("SELECT %1 FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = :EPMRTPITM_ID AND EPMRTPOV_ID IS "
                                           "NOT DISTINCT FROM :EPMRTPOV_ID ORDER BY EPMRTPIV_N_REC")
                                .arg(valCols));
  mtEhEPMRTpItmVal = new TClientDataSet(QStringLiteral("mtEhEPMRTpItmVal"), this);
  TClientDataSet* mt = mtEhEPMRTpItmVal;
  mt->FieldDefs.Add(QStringLiteral("EPMRTPITM_ID"), ftInteger);
  mt->FieldDefs.Add(QStringLiteral("EPMRTPIV_DEFLT"), ftSmallint);
  mt->FieldDefs.Add(QStringLiteral("EPMRTPIV_ID"), ftInteger);
  mt->FieldDefs.Add(QStringLiteral("EPMRTPIV_ID_PAR"), ftInteger);
  mt->FieldDefs.Add(QStringLiteral("EPMRTPIV_LEV"), ftSmallint);
  mt->FieldDefs.Add(QStringLiteral("EPMRTPIV_NAME"), ftString, 80);
  mt->FieldDefs.Add(QStringLiteral("EPMRTPIV_N_REC"), ftSmallint);
  mt->FieldDefs.Add(QStringLiteral("EPMRTPOV_ID"), ftInteger);
  mt->SetTreeFields(QStringLiteral("EPMRTPIV_ID"), QStringLiteral("EPMRTPIV_ID_PAR"));

  // Edits one value by key. With key -1 it opens without a row to edit and serves as the base for
  // an append.
  TIBQuery* e = IBqryEPMRTpItmValEdt = new TIBQuery(this);
  e->SetName(QStringLiteral("IBqryEPMRTpItmValEdt"));
  e->SetSQL(QStringLiteral("SELECT %1 FROM EPMRTPITMVAL WHERE EPMRTPIV_ID = :EPMRTPIV_ID").arg(valCols));
  e->AddField(QStringLiteral("EPMRTPITM_ID"), ftInteger);
  e->AddField(QStringLiteral("EPMRTPIV_DEFLT"), ftSmallint)->SetRequired(true);
  e->AddField(QStringLiteral("EPMRTPIV_ID"), ftInteger);
  e->AddField(QStringLiteral("EPMRTPIV_ID_PAR"), ftInteger);
  e->AddField(QStringLiteral("EPMRTPIV_LEV"), ftSmallint);
  e->AddField(QStringLiteral("EPMRTPIV_NAME"), ftString, 80)->SetRequired(true);
  e->AddField(QStringLiteral("EPMRTPIV_N_REC"), ftSmallint);
  e->AddField(QStringLiteral("EPMRTPOV_ID"), ftInteger);
  IBupdEPMRTpItmValEdt = new TIBUpdateSQL(this);
  UpdateSqlSetStatements(IBupdEPMRTpItmValEdt, QStringLiteral("EPMRTPITMVAL"),
                         valCols.split(QStringLiteral(", ")), {QStringLiteral("EPMRTPIV_ID")});
  e->SetUpdateObject(IBupdEPMRTpItmValEdt);
  e->SetCachedUpdates(true);
  // Defaults of a new value: the parent, level and item come from the parameter block, and the
  // variant is the one current in the list at the moment of the append. The key -1 is a
  // placeholder that SaveVal replaces before posting.
  e->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "EPMRTPIV_ID")->SetValue(-1);
    if (Prm) {
      const QVariant par = Prm->EPMRTpItmValParent.Get();
      // An unset parent is stored as null, which makes the value a root of the tree.
      Fld(ds, "EPMRTPIV_ID_PAR")->SetValue(VarIsClear(par) ? VarNull() : par);
      Fld(ds, "EPMRTPIV_LEV")->SetValue(Prm->EPMRTpItmValKnd);
      Fld(ds, "EPMRTPITM_ID")->SetValue(Prm->EPMRPrmId);
    }
    Fld(ds, "EPMRTPOV_ID")->SetValue(CurOptValId());
    Fld(ds, "EPMRTPIV_DEFLT")->SetValue(0);
  };

  TIBQuery* t = IBqryEPMRTpItmValTxtEdt = new TIBQuery(this);
  t->SetName(QStringLiteral("IBqryEPMRTpItmValTxtEdt"));
  t->SetSQL(QStringLiteral("SELECT EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPOV_ID, EPMRTPIVT_TXT FROM EPMRTPITMVALTXT WHERE "
                           "EPMRTPITM_ID = :EPMRTPITM_ID AND EPMRTPOV_ID IS NOT DISTINCT FROM :EPMRTPOV_ID ORDER BY "
                           "EPMRTPIVT_ID"));
  t->AddField(QStringLiteral("EPMRTPIVT_ID"), ftInteger);
  t->AddField(QStringLiteral("EPMRTPITM_ID"), ftInteger);
  t->AddField(QStringLiteral("EPMRTPOV_ID"), ftInteger);
  t->AddField(QStringLiteral("EPMRTPIVT_TXT"), ftString, 4096);
  IBupdEPMRTpItmValTxtEdt = new TIBUpdateSQL(this);
  UpdateSqlSetStatements(IBupdEPMRTpItmValTxtEdt, QStringLiteral("EPMRTPITMVALTXT"),
                         {"EPMRTPIVT_ID", "EPMRTPITM_ID", "EPMRTPOV_ID", "EPMRTPIVT_TXT"}, {QStringLiteral("EPMRTPIVT_ID")});
  t->SetUpdateObject(IBupdEPMRTpItmValTxtEdt);
  t->SetCachedUpdates(true);
  t->OnNewRecord = [this](TDataSet* ds) {
    // Also a placeholder; SaveTxt draws the real key.
    Fld(ds, "EPMRTPIVT_ID")->SetValue(-1);
    // The text belongs to the item and variant its rows were read for.
    Fld(ds, "EPMRTPITM_ID")->SetValue(FTxtItmId);
    Fld(ds, "EPMRTPOV_ID")->SetValue(VarIsClear(FTxtOvId) ? VarNull() : FTxtOvId);
  };
  for (TIBQuery* q : {IBqryEPMRTpItmVal, IBqryEPMRTpItmValEdt, IBqryEPMRTpItmValTxtEdt}) {
    q->SetDatabase(DtMdObj->Database());
    q->SetTransaction(DtMdObj->IBTrRead());
  }
  // The queries read in the read transaction, but their update statements run in the write one,
  // which is also the transaction handed to PostAndApplyUpdates.
  UpdateSqlSetTransaction(IBupdEPMRTpItmValEdt, DtMdObj->IBTrWrite());
  UpdateSqlSetTransaction(IBupdEPMRTpItmValTxtEdt, DtMdObj->IBTrWrite());
}

TDtMdEPMRTpItmVal::~TDtMdEPMRTpItmVal() {
  // The queries are closed while this object is still whole; as its children they are deleted
  // later, by the QObject base.
  for (TIBQuery* q : {IBqryEPMRTpItmVal, IBqryEPMRTpItmValEdt, IBqryEPMRTpItmValTxtEdt}) q->Close();
}

// Rebuilds the variant list of a template with one extra row whose key is null, so that "no
// variant" can be chosen like any other.
bool TDtMdEPMRTpItmVal::FillOptValLst(int tpId) {
  try {
    TClientDataSet* c = clDSEPMRTpOptVal;
    c->Close();
    // The previous fill left the dataset read-only, so this must be lifted before rows are added.
    c->SetReadOnly(false);
    c->SetIndexFieldNames(QStringLiteral("EPMRTPOV_NAME"));
    c->CreateDataSet();
    const auto add = [c](const QVariant& id, const QVariant& name) {
      c->Append();
      c->FieldByName(QStringLiteral("EPMRTPOV_ID"))->SetValue(id);
      c->FieldByName(QStringLiteral("EPMRTPOV_NAME"))->SetValue(name);
      c->Post();
    };
    // The index on the name decides where this row stands, not the order in which rows are added.
    add(VarNull(), QStringLiteral("< не задано >"));
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT EPMRTPOV_ID, EPMRTPOV_NAME FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :ID ORDER BY EPMRTPOV_NAME"),
        {{"ID", tpId}}, false);
    for (; !q->Eof(); q->Next()) add(q->Fields(0).AsVariant(), q->Fields(1).AsVariant());
    q->Close();
    c->SetReadOnly(true);
    c->First();
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось прочитать варианты применения"), e);
    return false;
  }
}

// The key of the chosen variant. Null means the unset row, but also a list that is closed or
// empty, so a caller cannot tell these apart by the result.
QVariant TDtMdEPMRTpItmVal::CurOptValId() const {
  TClientDataSet* c = clDSEPMRTpOptVal;
  if (!c->Active() || c->IsEmpty()) return VarNull();
  const QVariant v = c->FieldByName(QStringLiteral("EPMRTPOV_ID"))->Value();
  return VarIsClear(v) ? VarNull() : v;
}

// Reloads the value tree for an item and variant and places the cursor on locateId, or on the
// first row when it is -1.
bool TDtMdEPMRTpItmVal::RefreshVals(int locateId, int itmId, const QVariant& ovId) {
  try {
    TIBQuery* q = IBqryEPMRTpItmVal;
    q->Close();
    q->ParamByName(QStringLiteral("EPMRTPITM_ID")).SetAsInteger(itmId);
    q->ParamByName(QStringLiteral("EPMRTPOV_ID")).SetAsVariant(VarIsClear(ovId) ? VarNull() : ovId);
    // The query opens before the old tree is closed, so if this read fails the tree shown earlier
    // stays in place.
    q->Open();
    TClientDataSet* mt = mtEhEPMRTpItmVal;
    mt->Close();
    mt->SetReadOnly(false);
    mt->CreateDataSet();
    // The rows are copied into memory in order-number sequence, after which the query is no longer
    // needed and is closed.
    mt->LoadFromDataSet(q);
    q->Close();
    mt->SetReadOnly(true);
    mt->FullExpand();
    mt->Last();
    mt->First();
    // This comes last because the moves above would lose the position. The result is not checked,
    // so a key that is not in the tree raises no message.
    if (locateId != -1) mt->Locate(QStringLiteral("EPMRTPIV_ID"), locateId);
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось прочитать значения элемента"), e);
    return false;
  }
}

bool TDtMdEPMRTpItmVal::OpenTxt(int itmId, const QVariant& ovId) {
  try {
    // Both keys are kept before the query opens, since a later append by SetTxt takes them for the
    // new row.
    FTxtItmId = itmId;
    FTxtOvId = ovId;
    TIBQuery* t = IBqryEPMRTpItmValTxtEdt;
    t->Close();
    t->ParamByName(QStringLiteral("EPMRTPITM_ID")).SetAsInteger(itmId);
    t->ParamByName(QStringLiteral("EPMRTPOV_ID")).SetAsVariant(VarIsClear(ovId) ? VarNull() : ovId);
    t->Open();
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть текст значения"), e);
    return false;
  }
}

// The text of the current row, the lowest key right after OpenTxt. A closed query, a missing row
// and an empty text all give an empty string.
QString TDtMdEPMRTpItmVal::CurTxt() const {
  TIBQuery* t = IBqryEPMRTpItmValTxtEdt;
  if (!t->Active() || t->IsEmpty()) return QString();
  return t->FieldByName(QStringLiteral("EPMRTPIVT_TXT"))->AsString();
}

// Brings the cached row in line with the text, so that a row exists only for text that is not
// empty. The change stays in the cache until SaveTxt.
void TDtMdEPMRTpItmVal::SetTxt(const QString& text) {
  TIBQuery* t = IBqryEPMRTpItmValTxtEdt;
  if (!t->Active()) return;
  if (text.isEmpty()) {
    // A row that was only appended is dropped without a trace, while one that was read is marked
    // for deletion. With no row at all there is nothing to do.
    if (t->State() == dsInsert) t->Cancel();
    else if (!t->IsEmpty()) t->Delete();
    return;
  }
  // A row already being inserted or edited, as after an earlier call, is simply overwritten.
  // Appending again would start a second row.
  if (t->State() == dsBrowse) {
    if (t->IsEmpty()) t->Append();
    else t->Edit();
  }
  t->FieldByName(QStringLiteral("EPMRTPIVT_TXT"))->SetValue(text);
}

bool TDtMdEPMRTpItmVal::OpenVal(int ivId) {
  try {
    TIBQuery* e = IBqryEPMRTpItmValEdt;
    e->Close();
    e->ParamByName(QStringLiteral("EPMRTPIV_ID")).SetAsInteger(ivId);
    e->Open();
    // A new value starts as an appended row filled by OnNewRecord. For any other key a missing row
    // is an error, thrown here and shown by the handler below.
    if (ivId == -1) e->Append();
    else if (e->IsEmpty()) throw Exception(QStringLiteral("Значение с Id: %1 не найдено!").arg(ivId));
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть значение"), e);
    return false;
  }
}

// Needs a row opened by OpenVal. A new row gets its key and order number here, while an edited row
// keeps both.
bool TDtMdEPMRTpItmVal::SaveVal() {
  TIBQuery* e = IBqryEPMRTpItmValEdt;
  try {
    if (Fld(e, "EPMRTPIV_NAME")->IsNull() || Txt(e, "EPMRTPIV_NAME").isEmpty()) {
      ShowErrorMsg(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Значение")));
      return false;
    }
    if (e->State() == dsInsert) {
      // The key is drawn before posting so that it can be handed back to the caller. Generators do
      // not roll back, so a save that fails later leaves a gap in the keys.
      const QVariant id =
          QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_EPMRTPIV_ID, 1) FROM RDB$DATABASE"), 0);
      Fld(e, "EPMRTPIV_ID")->SetValue(id);
      if (Prm) Prm->EPMRTpItmValId = id.toInt();
      // After every value of the item under the same parent, whatever its variant.
      const QVariant par = Val(e, "EPMRTPIV_ID_PAR");
      // A null parent is passed as null, so that a new root value is numbered among the other
      // roots.
      TSqlParams p = {{"ITM", Val(e, "EPMRTPITM_ID")}, {"PAR", VarIsClear(par) ? VarNull() : par}};
      TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT MAX(EPMRTPIV_N_REC) FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = :ITM "
                                                    "AND EPMRTPIV_ID_PAR IS NOT DISTINCT FROM :PAR"),
                                     p, false);
      // MAX over no rows still returns one row, holding null, which counts as 0. The first value
      // thus gets number 1, and after a highest number of 4 the next gets 5.
      const int n = VarToIntDef(q->Fields(0).AsVariant(), 0);
      q->Close();
      Fld(e, "EPMRTPIV_N_REC")->SetValue(n + 1);
    }
  } catch (const std::exception& ex) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить значение"), ex);
    return false;
  }
  return PostAndApplyUpdates(DtMdObj->IBTrWrite(), e);
}

// Applies whatever SetTxt left in the cache: an insert, an edit or a delete. A text that was never
// opened counts as saved.
bool TDtMdEPMRTpItmVal::SaveTxt() {
  TIBQuery* t = IBqryEPMRTpItmValTxtEdt;
  if (!t->Active()) return true;
  try {
    // Only an appended row needs a key; for a pending delete the state is no longer insert and
    // this step is skipped.
    if (t->State() == dsInsert)
      Fld(t, "EPMRTPIVT_ID")
          ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_EPMRTPIVT_ID, 1) FROM RDB$DATABASE"), 0));
  } catch (const std::exception& ex) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить текст значения"), ex);
    return false;
  }
  return PostAndApplyUpdates(DtMdObj->IBTrWrite(), t);
}

bool TDtMdEPMRTpItmVal::DeleteVal(int ivId) {
  // Opening by key makes the value the current row of the edit query, and a value that no longer
  // exists is reported there.
  if (!OpenVal(ivId)) return false;
  TIBQuery* e = IBqryEPMRTpItmValEdt;
  if (e->IsEmpty()) return false;
  try {
    // This only marks the row in the cache; the delete statement runs when the updates are applied
    // below.
    e->Delete();
  } catch (const std::exception& ex) {
    ShowFailureMsg(QStringLiteral("Не удалось удалить значение"), ex);
    return false;
  }
  return PostAndApplyUpdates(DtMdObj->IBTrWrite(), e);
}

// Returns the values that share item, parent, level and variant with the current row of the tree,
// that row included, by order number. Without a current row the list is empty. A failed read is
// not caught here and reaches the caller.
std::vector<TDtMdEPMRTpItmVal::TValSibling> TDtMdEPMRTpItmVal::GetValSiblings() {
  std::vector<TValSibling> out;
  TClientDataSet* mt = mtEhEPMRTpItmVal;
  if (!mt->Active() || mt->IsEmpty()) return out;
  const QVariant par = Val(mt, "EPMRTPIV_ID_PAR");
  const QVariant ov = Val(mt, "EPMRTPOV_ID");
  TIBSQL* q = DtMdObj->RunShared(
      QStringLiteral("SELECT EPMRTPIV_ID, EPMRTPIV_N_REC, EPMRTPIV_NAME FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = :ITM AND "
                     "EPMRTPIV_ID_PAR IS NOT DISTINCT FROM :PAR AND EPMRTPIV_LEV = :LEV AND EPMRTPOV_ID IS NOT DISTINCT "
                     "FROM :OV ORDER BY EPMRTPIV_N_REC"),
      {{"ITM", Val(mt, "EPMRTPITM_ID")},
       {"PAR", VarIsClear(par) ? VarNull() : par},
       {"LEV", Val(mt, "EPMRTPIV_LEV")},
       {"OV", VarIsClear(ov) ? VarNull() : ov}},
      false);
  for (; !q->Eof(); q->Next()) out.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsString()});
  q->Close();
  return out;
}

// Gives the values the numbers 1..n in the order passed, in two steps. For keys 5 and 9 holding
// numbers 2 and 1, the first step writes -1 and -2 and the second turns them into 1 and 2. Writing
// 1 to key 5 directly would clash with key 9, which still holds it.
bool TDtMdEPMRTpItmVal::RenumberVals(const std::vector<TValSibling>& order) {
  return itmValInWrite(DtMdObj, this, [&] {
    // The old number is part of the condition, so the list must carry the numbers as they were
    // read; a row that has since been renumbered is not matched. The cast stands inside the minus
    // because size_t is unsigned.
    for (size_t i = 0; i < order.size(); ++i)
      DtMdObj
          ->RunShared(QStringLiteral("UPDATE EPMRTPITMVAL SET EPMRTPIV_N_REC = :N_REC WHERE EPMRTPIV_ID = :ID AND "
                                     "EPMRTPIV_N_REC = :OLD"),
                      {{"N_REC", -int(i + 1)}, {"ID", order[i].Id}, {"OLD", order[i].NRec}}, true)
          ->Close();
    // Rows are picked by their sign alone, so negative numbers are reserved for this passage and
    // must not be stored for any other purpose.
    DtMdObj
        ->RunShared(QStringLiteral("UPDATE EPMRTPITMVAL SET EPMRTPIV_N_REC = -EPMRTPIV_N_REC WHERE EPMRTPIV_N_REC < 0"), {},
                    true)
        ->Close();
  });
}

// Tells whether an item can have values at all: it must have an indicator, and the indicator's
// type must be 1 or 2. Otherwise the user is told why.
bool TDtMdEPMRTpItmVal::CheckValueItem(const TEPMRTpItm& item) {
  const bool withInd = item.IndId().isValid() && !VarIsNull(item.IndId());
  // The type is read before withInd is tested, so Ind() has to be usable for an item without an
  // indicator too.
  const short kind = item.Ind()->IndTpId();
  if (withInd && (kind == 1 || kind == 2)) return true;
  ShowInfoMsg(QStringLiteral("Значение вводится только для показателя! (тип 'Текст' или 'Число + Текст')!"));
  return false;
}

// Copies the values and texts of one variant to another within the same item. The source may be
// -1, the null variant, but the destination must be a real one. Rows are added to the destination
// and those already there are left alone.
bool TDtMdEPMRTpItmVal::CopyVariant(int tpId, int itmId, int srcOvId, int dstOvId) {
  // This asks about the template's variants, not about values to copy: a source variant without
  // values passes and simply copies nothing.
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 1 FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :ID"), {{"ID", tpId}}, false);
  const bool any = !q->Eof();
  q->Close();
  if (!any) {
    ShowInfoMsg(QStringLiteral("Варианты значения для копирования отсутствуют!"));
    return false;
  }
  if (dstOvId == -1) {
    ShowErrorMsg(QStringLiteral("Не выбран вариант значения для приемника"));
    return false;
  }
  if (dstOvId == srcOvId) {
    ShowErrorMsg(QStringLiteral("Источник копирования равен приемнику!"));
    return false;
  }
  TWaitCursor wait;
  // Each half makes its own write call, and the texts are not tried when the values fail.
  return CopyVals(itmId, srcOvId, dstOvId) && CopyTxts(itmId, srcOvId, dstOvId);
}

// Copies the rows under new keys while keeping the tree. All keys move by one common shift, so a
// child's new parent key can be computed without a lookup table.
bool TDtMdEPMRTpItmVal::CopyVals(int itmId, int srcOvId, int dstOvId) {
  return itmValInWrite(DtMdObj, this, [&] {
    struct TRow {
      int Id;
      QVariant Par;
      QVariant Lev, Name, Deflt, NRec;
    };
    std::vector<TRow> rows;
    TSqlParams p = {{"ITM", itmId}};
    if (srcOvId != -1) p.push_back({"OV", srcOvId});
    // Ordering by level first puts values of a lower level ahead, so a parent on a lower level is
    // inserted before its children.
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_NAME, EPMRTPIV_DEFLT, EPMRTPIV_N_REC FROM "
                       "EPMRTPITMVAL WHERE EPMRTPITM_ID = :ITM AND EPMRTPOV_ID %1 ORDER BY EPMRTPIV_LEV, EPMRTPIV_ID_PAR, "
                       "EPMRTPIV_ID")
            .arg(itmValOptCond(srcOvId)),
        p, true);
    // All rows are held in memory before the first insert, because the key range must be known and
    // the inserts go through RunShared as well.
    for (; !q->Eof(); q->Next())
      rows.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsVariant(), q->Fields(2).AsVariant(), q->Fields(3).AsVariant(),
                      q->Fields(4).AsVariant(), q->Fields(5).AsVariant()});
    q->Close();
    // An empty source succeeds without drawing keys. It must leave here, since the starting limits
    // below would overflow in the span.
    if (rows.empty()) return;
    qint64 lo = LLONG_MAX, hi = LLONG_MIN;
    QSet<int> keys;
    for (const TRow& r : rows) {
      lo = std::min<qint64>(lo, r.Id);
      hi = std::max<qint64>(hi, r.Id);
      keys.insert(r.Id);
    }
    // One block of keys for the whole copy, from the smallest key: the
    // generator only ever moves forward and no other session draws inside it.
    const qint64 span = hi - lo + 1;
    // The span counts the gaps between the old keys as well, and GEN_ID returns the last key of
    // the block. Keys 10, 12 and 15 give a span of 6; a generator at 100 then returns 106.
    q = DtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_EPMRTPIV_ID, CAST(:SPAN AS BIGINT)) FROM RDB$DATABASE"),
                           {{"SPAN", span}}, true);
    const qint64 last = q->Fields(0).AsVariant().toLongLong();
    q->Close();
    // Key columns are read and written as int, so a block that ends above INT_MAX is refused
    // before any row is inserted.
    if (last > INT_MAX) throw Exception(QStringLiteral("Генератор GEN_EPMRTPIV_ID: не хватает ключей для %1 записей").arg(span));
    // Maps the smallest old key to the start of the block. In the example the shift is 106 - 6 + 1
    // - 10 = 91, so 10, 12 and 15 become 101, 103 and 106.
    const qint64 shift = last - span + 1 - lo;
    for (const TRow& r : rows) {
      // A parent outside the copied rows keeps its link.
      QVariant par = r.Par;
      // If 12 was a child of 10, its copy 103 points to 101. A null parent stays null.
      if (!VarIsClear(par) && keys.contains(par.toInt())) par = int(par.toInt() + shift);
      // Level, name, default mark and order number are taken over as they are, so the copied
      // siblings keep their order.
      DtMdObj
          ->RunShared(QStringLiteral("INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPITM_ID, "
                                     "EPMRTPIV_NAME, EPMRTPIV_DEFLT, EPMRTPIV_N_REC, EPMRTPOV_ID) VALUES (:ID, :PAR, :LEV, :ITM, "
                                     ":NAME, :DEFLT, :N_REC, :OV)"),
                      {{"ID", int(r.Id + shift)},
                       {"PAR", VarIsClear(par) ? VarNull() : par},
                       {"LEV", r.Lev},
                       {"ITM", itmId},
                       {"NAME", r.Name},
                       {"DEFLT", r.Deflt},
                       {"N_REC", r.NRec},
                       {"OV", dstOvId}},
                      true)
          ->Close();
    }
  });
}

// Copies the texts one by one. They have no links to each other, so each insert can draw its own
// key and no block is needed.
bool TDtMdEPMRTpItmVal::CopyTxts(int itmId, int srcOvId, int dstOvId) {
  return itmValInWrite(DtMdObj, this, [&] {
    TSqlParams p = {{"ITM", itmId}};
    if (srcOvId != -1) p.push_back({"OV", srcOvId});
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT EPMRTPIVT_TXT FROM EPMRTPITMVALTXT WHERE EPMRTPITM_ID = :ITM AND EPMRTPOV_ID %1 ORDER BY "
                       "EPMRTPIVT_ID")
            .arg(itmValOptCond(srcOvId)),
        p, true);
    QVariantList texts;
    for (; !q->Eof(); q->Next()) texts << q->Fields(0).AsVariant();
    q->Close();
    // Inserting in the order of the old keys gives rising new keys, so the text that comes first
    // in the source, the one CurTxt would show, also precedes the others in the copy.
    for (const QVariant& t : texts)
      DtMdObj
          ->RunShared(QStringLiteral("INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT, EPMRTPOV_ID) VALUES "
                                     "(GEN_ID(GEN_EPMRTPIVT_ID, 1), :ITM, :TXT, :OV)"),
                      {{"ITM", itmId}, {"TXT", t}, {"OV", dstOvId}}, true)
          ->Close();
  });
}
