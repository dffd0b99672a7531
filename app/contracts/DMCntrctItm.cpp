// Annexes and items of a contract: the item view, the annex view and the
// item editor with their rules, the annex date, deletions, the annex choice,
// the bulk fills, the staff-set assignment and the item checks.
#include "DTools2Text.h"
#include "DMCntrct.h"
#include "UnUsl.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmCmbBx.h"
#include "RepFormat.h"
#include "StrList.h"
#include "UnCntrct.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QDialog>
#include <algorithm>
#include <initializer_list>

namespace {
// The columns the item editor writes; the first two are also its key. PODR_ID_DIR is selected by
// the item query but not written here.
const QStringList cCntrctItmWritten = {"CNTRCTANNX_ID", "USL_ID",          "CNTRCTITM_QTTY", "CNTRCTITM_PRICE",
                                       "MDPRSSET_ID",   "MDPRSSET_ID_DIR", "USL_CD_INSCMP",  "PODR_ID"};

int CntrctItmLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
// Today stands in while the private variables do not exist.
QDate CntrctItmWorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
QString CntrctItmMissing(const char* caption) {
  return QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(caption));
}

// Runs one statement with bound values (on the write transaction it sees
// the rows the save has written so far).
void CntrctItmExec(TIBSQL* s, const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params) {
  // The text is set before the values because the parameters are found by the names in it. The
  // statement is closed at the end so that the next caller can reuse the same object.
  s->SetSQL(sql);
  for (const auto& [name, value] : params) s->ParamByName(QLatin1String(name)).SetAsVariant(value);
  s->ExecQuery();
  s->Close();
}

// Runs work in a write transaction of its own, committed at the end; a
// failure is rolled back and shown.
bool CntrctItmInTrans(TIBTransaction* tr, QObject* sender, const std::function<bool()>& work) {
  try {
    TWriteScope trans(tr);
    // A false result leaves the scope without a commit and without a message, so the work itself
    // has to tell the user why it stopped.
    if (!work()) return false;
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(sender, e);
    return false;
  }
}

// Turns the stored NDS id into the text for the grid. A null id counts as 0 and, like an unlisted
// one, gives an empty string: id 7 gives "20", null gives nothing.
QString CntrctItmNdsDescr(const QVariant& ndsId) {
  switch (VarToIntDef(ndsId, 0)) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("10");
    case 3: return QStringLiteral("18");
    case 4: return QStringLiteral("Без НДС");
    case 7: return QStringLiteral("20");
    case 9: return QStringLiteral("5");
    case 11: return QStringLiteral("7");
    case 13: return QStringLiteral("22");
    default: return QString();
  }
}

// Restores a flag of the module when the fill ends, whatever happens.
struct TCntrctItmFlag {
  bool& Flag;
  bool Before;
  // The old value is taken before the new one is set, so guards can be nested. RunFill sets
  // FNoDelConfirm, then ClearCntrctItmEdt sets it again; the inner guard restores true and only
  // the outer one restores the user's setting.
  TCntrctItmFlag(bool& flag, bool value) : Flag(flag), Before(flag) { Flag = value; }
  ~TCntrctItmFlag() { Flag = Before; }
};
}  // namespace

// ---------------------------------------------------------------- datasets

void TDtMdCntrct::GetCntrctItmSql(const QVariant& annxId, QString& sql) const {
  // The test for a non-null CntrctItm.CNTRCTANNX_ID undoes the outer join for annexes without
  // items, so this query returns items only; empty annexes appear in the annex view. USL_CD_NOM is
  // filled only when the service has exactly one operation, which SINGULAR tests, and stays null
  // for none or several.
  sql = QStringLiteral(
      "SELECT DISTINCT CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctAnnx.CNTRCTANNX_DT, "
      "CntrctAnnx.CNTRCT_ID, CntrctItm.USL_ID, CntrctItm.CNTRCTITM_QTTY, CntrctItm.CNTRCTITM_PRICE, "
      "CntrctItm.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, CntrctItm.MDPRSSET_ID_DIR, "
      "MdPrsSetDir.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR, CntrctItm.PODR_ID, CntrctItm.PODR_ID_DIR, "
      "CntrctItm.USL_CD_INSCMP, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, Usl.USL_CD_JOIN, Usl.USL_NAME_JOIN, "
      "Usl.USL_CD_EXT, Usl.USL_CD_PAY, Usl.USL_NAME, Usl.USL_IS_MED, Usl.NDS_ID, Usl.USLGRP_CD, PKnd.PKND_CF, "
      "SizeQ.SIZE_NAME_SH, "
      "CAST(CASE WHEN SINGULAR (SELECT UO.USLOPER_ID FROM USLOPERATION UO WHERE UO.USL_ID = CntrctItm.USL_ID) "
      "THEN (SELECT Oper.OPER_CD FROM USLOPERATION UO INNER JOIN OPERATION Oper ON (Oper.OPER_ID = UO.OPER_ID) "
      "WHERE UO.USL_ID = CntrctItm.USL_ID) ELSE NULL END AS VARCHAR(19)) AS USL_CD_NOM, "
      "CrQtty.USL_QTTY AS USL_QTTY_CR "
      "FROM CONTRACTANNX CntrctAnnx "
      "LEFT OUTER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) "
      "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
      "LEFT OUTER JOIN PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) "
      "LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = CntrctItm.USL_ID) "
      "LEFT OUTER JOIN SIZEQTTY SizeQ ON (SizeQ.SIZE_ID = Usl.SIZE_ID_MAIN) "
      "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = CntrctItm.PODR_ID) "
      "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) "
      "LEFT OUTER JOIN MEDPERSSET MdPrsSetDir ON (MdPrsSetDir.MDPRSSET_ID = CntrctItm.MDPRSSET_ID_DIR) "
      "LEFT OUTER JOIN GET_CNTRCT_CR_QTTY(CntrctItm.CNTRCTANNX_ID, CntrctItm.USL_ID) CrQtty ON "
      "(CrQtty.CNTRCTANNX_ID_OUT = CntrctItm.CNTRCTANNX_ID) AND (CrQtty.USL_ID_OUT = CntrctItm.USL_ID) "
      "WHERE (CntrctAnnx.CNTRCT_ID = :CNTRCT_ID) AND (CntrctItm.CNTRCTANNX_ID IS NOT NULL)");
  // The condition goes in before the ORDER BY is appended. The id is turned into an integer first,
  // so only a number reaches the statement text.
  if (!VarIsClear(annxId)) sql += QStringLiteral(" AND (CntrctAnnx.CNTRCTANNX_ID = %1)").arg(VarToIntDef(annxId, -1));
  // Sorts by position: column 2 is the annex number and column 17 is USL_CD_JOIN. Adding or
  // removing a column before the 17th in the select list changes the sort order, so these numbers
  // must follow.
  sql += QStringLiteral(" ORDER BY 2, 17");
}

// Builds the item view, the annex view and the item editor. The view and the editor start from the
// same SQL and the same field list, so a column needed by both is added once.
void TDtMdCntrct::MakeItems() {
  QString sql;
  GetCntrctItmSql(VarNull(), sql);
  // Field sizes for the text columns; 0 stands for dates and numbers, which need none. The fields
  // are created now because handlers and formats are attached to them before the set is opened.
  const std::initializer_list<std::pair<const char*, int>> sized = {
      {"USL_CD_JOIN", 32}, {"USL_NAME_JOIN", 320}, {"MDPRSSET_DESCR", 1024}, {"MDPRSSET_DESCR_DIR", 1024},
      {"USL_CD_INSCMP", 16}, {"PODR_CD_JOIN", 32}, {"PODR_NAME_JOIN", 240}, {"CNTRCTANNX_DT", 0},
      {"CNTRCTITM_QTTY", 0}, {"CNTRCTITM_PRICE", 0}, {"PKND_CF", 0}, {"NDS_ID", 0}, {"USL_QTTY_CR", 0},
      {"CNTRCTANNX_NMB", 0}, {"MDPRSSET_ID", 0}, {"MDPRSSET_ID_DIR", 0}};

  IBqryCntrctItm = new TIBQuery(this);
  IBqryCntrctItm->SetName(QStringLiteral("IBqryCntrctItm"));
  IBqryCntrctItm->SetSQL(sql);
  for (const auto& [name, size] : sized) IBqryCntrctItm->AddField(QLatin1String(name), ftUnknown, size);
  IBqryCntrctItm->AddField(QStringLiteral("C_CNTRCTITM_SM"), ftFloat, 0, fkCalculated);
  IBqryCntrctItm->AddField(QStringLiteral("C_USL_QTTY_SLD"), ftFloat, 0, fkCalculated);
  IBqryCntrctItm->AddField(QStringLiteral("C_NDS_DESCR"), ftString, 16, fkCalculated);
  IBqryCntrctItm->OnCalcFields = [this](TDataSet* ds) {
    Fld(ds, "C_CNTRCTITM_SM")->SetValue(ItemSm(ds));
    // The balance of the service is the contracted quantity less the rendered one. 10 contracted
    // and 4 rendered leave 6; 12 rendered give -2, so a negative value means more was rendered
    // than agreed.
    Fld(ds, "C_USL_QTTY_SLD")->SetValue(Fld(ds, "CNTRCTITM_QTTY")->AsFloat() - Fld(ds, "USL_QTTY_CR")->AsFloat());
    Fld(ds, "C_NDS_DESCR")->SetAsString(CntrctItmNdsDescr(Val(ds, "NDS_ID")));
  };
  dSrcCntrctItm = new TDataSource(IBqryCntrctItm);

  IBqryCntrctAnnx = new TIBQuery(this);
  IBqryCntrctAnnx->SetName(QStringLiteral("IBqryCntrctAnnx"));
  // The payments are summed in a subquery because joining them beside the items would count each
  // payment once per item. Type 1 adds and type 2 subtracts: payments of 500 and 200 of these
  // types give 300. Other types count as 0.
  IBqryCntrctAnnx->SetSQL(QStringLiteral(
      "SELECT CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctAnnx.CNTRCTANNX_DT, "
      "CAST(SUM(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, PKnd.PKND_CF)) AS NUMERIC(18, 2)) "
      "AS C_CNTRCTANNX_SM, "
      "(SELECT CAST(SUM(SmItm.CNTRCTPYSI_SM * CASE Pay.CHECKTP_ID WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END) "
      "AS NUMERIC(18, 2)) FROM CONTRACTPAY Pay INNER JOIN CONTRACTPAYSMITM SmItm ON "
      "(SmItm.CNTRCTPY_ID = Pay.CNTRCTPY_ID) WHERE Pay.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) "
      "AS C_CNTRCTANNX_SM_PAY "
      "FROM CONTRACTANNX CntrctAnnx "
      "LEFT OUTER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) "
      "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
      "LEFT OUTER JOIN PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) "
      "WHERE CntrctAnnx.CNTRCT_ID = :CNTRCT_ID "
      "GROUP BY CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctAnnx.CNTRCTANNX_DT "
      "ORDER BY CntrctAnnx.CNTRCTANNX_NMB"));
  dSrcCntrctAnnx = new TDataSource(IBqryCntrctAnnx);

  IBqryCntrctItmEdt = new TIBQuery(this);
  TIBQuery* q = IBqryCntrctItmEdt;
  q->SetName(QStringLiteral("IBqryCntrctItmEdt"));
  q->SetSQL(sql);
  IBupdCntrctItmEdt = new TIBUpdateSQL(this);
  IBupdCntrctItmEdt->setObjectName(QStringLiteral("IBupdCntrctItmEdt"));
  // An item is identified by its annex and service together, the same pair that DelCntrctItm
  // deletes by.
  UpdateSqlSetStatements(IBupdCntrctItmEdt, QStringLiteral("CONTRACTITM"), cCntrctItmWritten,
                         {QStringLiteral("CNTRCTANNX_ID"), QStringLiteral("USL_ID")});
  q->SetUpdateObject(IBupdCntrctItmEdt);
  // Adding, editing and deleting stay in memory until the contract is saved. ItemUpdate then runs
  // for each pending row, and only there does an annex number become an annex key.
  q->SetCachedUpdates(true);
  q->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) { ItemUpdate(ds, kind); };
  // The failing row's message has been shown by the row's own handler.
  q->OnUpdateError = [](TDataSet*, const std::exception&, TUpdateKind, TUpdateAction& a) { a = uaFail; };
  for (const auto& [name, size] : sized) q->AddField(QLatin1String(name), ftUnknown, size);
  q->AddField(QStringLiteral("C_CNTRCTITM_SM"), ftFloat, 0, fkCalculated);
  Fld(q, "CNTRCTANNX_DT")->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  Fld(q, "CNTRCTITM_QTTY")->SetDisplayFormat(QStringLiteral("0.##"));
  Fld(q, "CNTRCTITM_PRICE")->SetDisplayFormat(QStringLiteral("#,##0.##"));
  q->OnCalcFields = [this](TDataSet* ds) { Fld(ds, "C_CNTRCTITM_SM")->SetValue(ItemSm(ds)); };
  dSrcCntrctItmEdt = new TDataSource(q);
  // The rules go on the editor only; the item view is read through the same SQL but has no entry
  // handlers.
  MakeItemRules(q);
}

// The one formula for an item's sum. The calculated field and the running total FCntrctItmSm both
// use it, so they cannot drift apart through different rounding.
double TDtMdCntrct::ItemSm(TDataSet* ds) const {
  return ItemCharge(Fld(ds, "CNTRCTITM_PRICE")->AsFloat(), Fld(ds, "CNTRCTITM_QTTY")->AsFloat(), TPayCf(Fld(ds, "PKND_CF")));
}

// Besides the entry rules, these handlers keep FCntrctItmSm equal to the sum of the rows without
// rereading them: set on opening, reduced when a row enters editing, increased on posting and
// reduced on deletion. On a contract with quantities, a total of 1000 with a 200 row changed to
// 250 goes to 800 and then to 1050.
void TDtMdCntrct::MakeItemRules(TIBQuery* q) {
  q->OnNewRecord = [this](TDataSet* ds) { ItemNewRecord(ds); };
  q->AfterOpen = [this](TDataSet* ds) { FCntrctItmSm = GetCntrctItmSm(ds); };
  // Takes the row's old sum out of the total before the user changes it. During a fill with the
  // entry rules off both this step and the one in BeforePost are skipped, so that fill must
  // recompute the total itself.
  q->AfterEdit = [this](TDataSet* ds) {
    if (!FNoEntryRules) FCntrctItmSm -= ItemSm(ds);
  };
  q->BeforePost = [this](TDataSet* ds) {
    if (!FNoEntryRules) ItemBeforePost(ds);
  };
  q->BeforeDelete = [this](TDataSet* ds) { ItemBeforeDelete(ds); };
  // The flag lets a bulk fill skip the annex date lookup, which otherwise runs a query for each
  // row added.
  Fld(q, "CNTRCTANNX_NMB")->OnChange = [this](TField* f) {
    if (!FNoAnnxNmbChange) ItemAnnxNmbChange(f->DataSet());
  };
  // Validation fills FPrm and the change handler reads it, so ItemUslChange relies on
  // ItemUslValidate having just accepted the same code.
  Fld(q, "USL_CD_JOIN")->OnValidate = [this](TField* f) { ItemUslValidate(f); };
  Fld(q, "USL_CD_JOIN")->OnChange = [this](TField* f) { ItemUslChange(f->DataSet()); };
  Fld(q, "PODR_CD_JOIN")->OnValidate = [this](TField* f) {
    // The department is looked up within the chosen institution, so without one there is nothing
    // to check against, and the user is told where to set it.
    if (CntrctItmLpuId() == -1) throw Exception(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
    QString err;
    if (!gDtMdValidate->ValidatePodrCd(CntrctItmLpuId(), f->Value(), false, FPrm, err)) throw Exception(err);
  };
  Fld(q, "PODR_CD_JOIN")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    // An empty code clears the id and the name explicitly, because FPrm may still hold the
    // department of an earlier lookup.
    const bool empty = f->IsNull();
    Fld(ds, "PODR_ID")->SetValue(empty || VarIsClear(FPrm.PodrId) ? VarNull() : FPrm.PodrId);
    Fld(ds, "PODR_NAME_JOIN")->SetValue(empty || VarIsClear(FPrm.PodrNameJoin) ? VarNull() : FPrm.PodrNameJoin);
  };
  for (const auto& [id, descr] : std::initializer_list<std::pair<const char*, const char*>>{
           {"MDPRSSET_ID", "MDPRSSET_DESCR"}, {"MDPRSSET_ID_DIR", "MDPRSSET_DESCR_DIR"}}) {
    // A structured binding cannot be captured by a lambda in C++17, so the name is copied into a
    // plain pointer. It points to a string literal and therefore stays valid as long as the
    // handler does.
    const char* d = descr;
    Fld(q, id)->OnChange = [d](TField* f) {
      QVariant text = VarNull();
      if (!f->IsNull()) gDtMdValidate->GetMedPersSetDescr(f->AsInteger(), text);
      Fld(f->DataSet(), d)->SetValue(VarIsClear(text) ? VarNull() : text);
    };
  }
}

// The contract of the items: the record's when it is open, else the one in hand.
int TDtMdCntrct::ItemCntrctId() const {
  if (IBqryCntrctEdt->Active() && !IBqryCntrctEdt->IsEmpty()) {
    // A new contract's record has no key yet; a missing or -1 key falls through to FCntrctId.
    const int id = int(VarToIntDef(Val(IBqryCntrctEdt, "CNTRCT_ID"), -1));
    if (id != -1) return id;
  }
  return FCntrctId;
}

// Reads the flag from the open contract record first, so a change the user has made there but not
// saved applies to the items at once.
bool TDtMdCntrct::ItemQttyReq() const {
  if (IBqryCntrctEdt->Active() && !IBqryCntrctEdt->IsEmpty())
    return VarToIntDef(Val(IBqryCntrctEdt, "CNTRCT_QTTY_REQ"), 0) == 1;
  return FCntrct->QttyReq();
}

// The order matters: setting the annex number fires ItemAnnxNmbChange, which replaces the work
// date with the date of annex 1 when the contract already has one. Setting the date after the
// number would overwrite it.
void TDtMdCntrct::ItemNewRecord(TDataSet* ds) {
  Fld(ds, "CNTRCT_ID")->SetValue(FCntrctId);
  // -1 marks an annex not resolved yet. ItemUpdate replaces it with the key of the annex found or
  // created.
  Fld(ds, "CNTRCTANNX_ID")->SetValue(-1);
  Fld(ds, "CNTRCTANNX_DT")->SetValue(CntrctItmWorkDate());
  Fld(ds, "CNTRCTANNX_NMB")->SetValue(1);
  if (ItemQttyReq()) Fld(ds, "CNTRCTITM_QTTY")->SetValue(1);
  // The coefficient normally comes through the PAYKIND join, which a row not yet saved has not
  // been through. Without it the new row's sum would lack its coefficient.
  if (!VarIsClear(FPKndId))
    Fld(ds, "PKND_CF")->SetValue(QryGetValue(FQry->IBqryRead2(),
                                             QStringLiteral("SELECT PKND_CF FROM PAYKIND WHERE PKND_ID = %1")
                                                 .arg(VarToIntDef(FPKndId, -1)),
                                             0));
  // The item starts with the contract's department. Only the code is assigned; its handlers check
  // it and fill PODR_ID and the name.
  if (IBqryCntrctEdt->Active() && !IBqryCntrctEdt->IsEmpty() && !Fld(IBqryCntrctEdt, "PODR_CD_JOIN")->IsNull())
    Fld(ds, "PODR_CD_JOIN")->SetValue(Val(IBqryCntrctEdt, "PODR_CD_JOIN"));
}

// An annex has one date, so an item takes the date of the annex whose number is entered. If annex
// 2 exists its date is used; a number the contract does not have yet gets the work date, as does
// an empty one.
void TDtMdCntrct::ItemAnnxNmbChange(TDataSet* ds) {
  TField* nmb = Fld(ds, "CNTRCTANNX_NMB");
  QVariant dt = VarNull();
  if (!nmb->IsNull()) {
    TIBQuery* q = FQry->IBqryRead2();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT CNTRCTANNX_DT FROM CONTRACTANNX WHERE (CNTRCT_ID = :CNTRCT_ID) AND "
                             "(CNTRCTANNX_NMB = :CNTRCTANNX_NMB)"));
    q->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(ItemCntrctId());
    q->ParamByName(QStringLiteral("CNTRCTANNX_NMB")).SetAsInteger(nmb->AsInteger());
    q->Open();
    if (!q->IsEmpty()) dt = q->Field(0)->Value();
    q->Close();
  }
  Fld(ds, "CNTRCTANNX_DT")->SetValue(VarIsClear(dt) ? QVariant(CntrctItmWorkDate()) : dt);
}

// The service has to be valid on the annex date that stands in the row at this moment, so the
// annex number should be set before the service code.
void TDtMdCntrct::ItemUslValidate(TField* f) {
  TDataSet* ds = f->DataSet();
  QString err;
  if (!gDtMdValidate->ValidateUslCd(f->Value(), true, Fld(ds, "CNTRCTANNX_DT")->AsDate(), CntrctItmLpuId(), VarNull(),
                                    VarNull(), VarNull(), QString(), FUslTpIdLst, VarNull(), QString(), FPrm, err))
    throw Exception(err);
}

// Copies what the validation found and looks up the price by the payer's tariff. This overwrites
// any price already in the row, so a caller with a price of its own must set it after the code.
void TDtMdCntrct::ItemUslChange(TDataSet* ds) {
  Fld(ds, "USL_ID")->SetValue(VarIsClear(FPrm.UslCd) ? VarNull() : FPrm.UslCd);
  Fld(ds, "USL_NAME_JOIN")->SetValue(VarIsClear(FPrm.UslNameJoin) ? VarNull() : FPrm.UslNameJoin);
  Fld(ds, "USL_IS_MED")->SetValue(FPrm.UslIsMed ? 1 : 0);
  Fld(ds, "USLGRP_CD")->SetValue(VarIsClear(FPrm.UslGrpCd) ? VarNull() : FPrm.UslGrpCd);
  if (!IBqryCntrctEdt->Active() && IBqryCntrctItm->Active() && !IBqryCntrctItm->IsEmpty() &&
      IBqryCntrctItm->FindField(QStringLiteral("TPP_ID")))
    FPayTppId = Val(IBqryCntrctItm, "TPP_ID");
  QVariant price = VarNull();
  if (!Fld(ds, "USL_ID")->IsNull())
    GetUslPriceByTpp(FQry->IBqryRead2(), Fld(ds, "USL_ID")->AsInteger(), FPayTppId, price, CntrctItmLpuId(), VarNull(),
                     Fld(ds, "CNTRCTANNX_DT")->AsDate());
  // A missing price becomes 0, not null, so the row passes the price rule in ItemBeforePost. The
  // direct services editor leaves null in the same case and makes the user enter it.
  Fld(ds, "CNTRCTITM_PRICE")->SetValue(VarIsClear(price) ? QVariant(0.0) : price);
}

// The last gate before a row is kept in memory. Every rule throws, which cancels the Post and
// leaves the row open for correction.
void TDtMdCntrct::ItemBeforePost(TDataSet* ds) {
  if (Fld(ds, "CNTRCTANNX_NMB")->IsNull()) throw Exception(CntrctItmMissing("№ прил"));
  if (Fld(ds, "USL_ID")->IsNull()) throw Exception(CntrctItmMissing("Код услуги"));
  const bool qttyReq = ItemQttyReq();
  if (qttyReq && Fld(ds, "CNTRCTITM_QTTY")->IsNull()) throw Exception(CntrctItmMissing("Колич"));
  // The quantity rule works both ways: without the contract's flag a filled quantity is refused
  // too, so rows with and without quantities cannot mix in one contract.
  if (!qttyReq && !Fld(ds, "CNTRCTITM_QTTY")->IsNull())
    throw Exception(QStringLiteral("Количество услуги вводить не нужно, т.к. не указан признак 'Указать количество услуги'!"));
  if (Fld(ds, "CNTRCTITM_PRICE")->IsNull()) throw Exception(CntrctItmMissing("Цена"));
  // Comes after every check, so a refused row does not change the total.
  if (qttyReq) FCntrctItmSm += ItemSm(ds);
}

void TDtMdCntrct::ItemBeforeDelete(TDataSet* ds) {
  // EAbort stops the deletion without an error message. The total is reduced only after the user
  // agrees, and fills set FNoDelConfirm so as not to ask for each row.
  if (!FNoDelConfirm &&
      !AskOkCancel(QStringLiteral("Удалить запись с 'Код услуги': %1, '№ прил': %2 ?")
                       .arg(Txt(ds, "USL_CD_JOIN"))
                       .arg(Fld(ds, "CNTRCTANNX_NMB")->AsInteger())))
    throw EAbort();
  FCntrctItmSm -= ItemSm(ds);
}

// Writes one pending item inside the save transaction: the annex of its
// number is found (its date must be the item's) or made, the row written,
// and the contract's annexes nothing refers to any more removed.
void TDtMdCntrct::ItemUpdate(TDataSet* ds, TUpdateKind kind) {
  try {
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    // A new contract's key is the one its record got earlier in this save.
    const bool recOpen = IBqryCntrctEdt->Active() && !IBqryCntrctEdt->IsEmpty();
    int cntrctId = int(VarToIntDef(recOpen ? Val(IBqryCntrctEdt, "CNTRCT_ID") : Val(ds, "CNTRCT_ID"), -1));
    // Last resort when neither the open record nor the row has a key. Without it the annex would
    // be searched for under contract -1.
    if (cntrctId == -1) cntrctId = FCntrctId;
    TField* nmb = Fld(ds, "CNTRCTANNX_NMB");
    TField* annxDt = Fld(ds, "CNTRCTANNX_DT");
    // A changed item whose annex number and date stay as read keeps the annex it was read in,
    // whatever another workstation wrote into that annex since.
    const bool annexAsRead =
        kind == ukModify && VarSame(nmb->Value(), nmb->OldValue()) && VarSame(annxDt->Value(), annxDt->OldValue());
    // The row may have been entered before the new contract had its key, so the key is written
    // into it again now.
    if (kind != ukDelete) Fld(ds, "CNTRCT_ID")->SetValue(cntrctId);
    // The search runs on the write transaction, so it sees annexes made for earlier rows of this
    // save. When two new items both carry number 3, the first creates the annex and the second
    // finds it.
    if (kind != ukDelete && !annexAsRead) {
      s->SetSQL(QStringLiteral("SELECT CNTRCTANNX_ID, CNTRCTANNX_DT FROM CONTRACTANNX WHERE (CNTRCT_ID = :CNTRCT_ID) AND "
                               "(CNTRCTANNX_NMB = :CNTRCTANNX_NMB)"));
      s->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
      s->ParamByName(QStringLiteral("CNTRCTANNX_NMB")).SetAsInteger(nmb->AsInteger());
      s->ExecQuery();
      const bool found = !s->Eof();
      const QVariant foundId = found ? s->Fields(0).AsVariant() : VarNull();
      const QDate foundDt = found ? s->Fields(1).AsDate() : QDate();
      // The values are copied out before closing because the same statement object is used for the
      // INSERT below.
      s->Close();
      if (found) {
        // One annex cannot carry two dates. An item does not silently change the date of an
        // existing annex; UpdCntrctAnnxDt does that for the annex as a whole.
        if (foundDt != annxDt->AsDate())
          throw Exception(QStringLiteral("Дата '%1' в составе договора не соответствует дате приложения с № %2")
                              .arg(DateToStr(annxDt->AsDate()))
                              .arg(nmb->AsInteger()));
        // A new or renumbered item moves to the annex found. If only the date was edited, the item
        // keeps the annex id it was read with.
        if (kind == ukInsert || !VarSame(nmb->Value(), nmb->OldValue())) Fld(ds, "CNTRCTANNX_ID")->SetValue(foundId);
      } else {
        // The annex has to be inserted before the item is applied, because the item row refers to
        // it by this key.
        const QVariant newId = NewKey("GEN_CNTRCTANNX_ID");
        CntrctItmExec(s,
                      QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) "
                                     "VALUES (:CNTRCTANNX_ID, :CNTRCT_ID, :CNTRCTANNX_NMB, :CNTRCTANNX_DT)"),
                      {{"CNTRCTANNX_ID", newId},
                       {"CNTRCT_ID", cntrctId},
                       {"CNTRCTANNX_NMB", nmb->AsInteger()},
                       {"CNTRCTANNX_DT", annxDt->AsDate()}});
        Fld(ds, "CNTRCTANNX_ID")->SetValue(newId);
      }
    } else if (kind == ukDelete) {
      QString msg;
      // The old values are used because they identify the row as it stands in the database,
      // whatever the current values are.
      const QVariant key = QVariantList{Fld(ds, "CNTRCTANNX_ID")->OldValue(), Fld(ds, "USL_ID")->OldValue()};
      if (FAppProcObj->CheckRecInUse(4, key, msg)) throw Exception(msg);
    }
    IBupdCntrctItmEdt->Apply(kind);
    // Runs after Apply for a reason: a newly created annex has no item until then and would be
    // removed as unused. It is needed on changes as well as deletions, since moving the last item
    // to another number empties the old annex.
    DeleteUnusedAnnexes(cntrctId);
  } catch (const std::exception& e) {
    // The message is shown once, here, and kept in FLastError. EAbort then stops the whole save
    // without a second message.
    FLastError = ExceptionMessage(e);
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    throw EAbort();
  }
}

// An annex lives while something refers to it: items, payments, cases,
// visit services, courses, requests, bookings or account rows.
void TDtMdCntrct::DeleteUnusedAnnexes(int cntrctId) {
  // Any further table that refers to CONTRACTANNX needs its own NOT EXISTS line here. Without it
  // an annex still referred to from that table would be picked for deletion.
  CntrctItmExec(FDtMdObj->IBSQLWrite(),
                QStringLiteral("DELETE FROM CONTRACTANNX A WHERE (A.CNTRCT_ID = :CNTRCT_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM CONTRACTITM R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM CONTRACTPAY R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM PERSSLUCH R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM VISITUSL R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM PERSCURS R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM REQUEST R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM PERSUSLITM R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                               "AND NOT EXISTS (SELECT 1 FROM PERSACCOUNT R WHERE R.CNTRCTANNX_ID = A.CNTRCTANNX_ID)"),
                {{"CNTRCT_ID", cntrctId}});
}

// ---------------------------------------------------------------- opening

bool TDtMdCntrct::OpenCntrctItmEdtLst(const QVariant& annxId) {
  // Opens all items of the contract, or of one annex, for editing. AfterOpen then sets
  // FCntrctItmSm from the rows loaded, so with an annex given the total covers that annex only.
  try {
    QString sql;
    GetCntrctItmSql(annxId, sql);
    IBqryCntrctItmEdt->SetSQL(sql);
    IBqryCntrctItmEdt->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(ItemCntrctId());
    IBqryCntrctItmEdt->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Read-only counterpart of OpenCntrctItmEdtLst. It goes by the contract in hand, not by the record
// open in the editor.
bool TDtMdCntrct::OpenCntrctItmLst(const QVariant& annxId) {
  try {
    QString sql;
    GetCntrctItmSql(annxId, sql);
    IBqryCntrctItm->SetSQL(sql);
    IBqryCntrctItm->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(FCntrctId);
    IBqryCntrctItm->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Opens a single item. An empty annex turns into IS NULL, which contradicts the IS NOT NULL test
// in the base query, so the set comes back empty and ready for a new item. Annex 5 with service 12
// adds "= 5" and "= 12" instead.
bool TDtMdCntrct::OpenCntrctItmEdt(const QVariant& annxId, const QVariant& uslId) {
  try {
    QString sql;
    GetCntrctItmSql(VarNull(), sql);
    const QString cond =
        QStringLiteral(" AND (CntrctItm.CNTRCTANNX_ID %1) AND (CntrctItm.USL_ID %2)")
            .arg(VarIsClear(annxId) ? QStringLiteral("IS NULL") : QStringLiteral("= %1").arg(VarToIntDef(annxId, -1)),
                 VarIsClear(uslId) ? QStringLiteral("IS NULL") : QStringLiteral("= %1").arg(VarToIntDef(uslId, -1)));
    // The base text already ends with its ORDER BY, so the condition has to be inserted before it.
    // The last occurrence is taken.
    sql.insert(sql.lastIndexOf(QStringLiteral(" ORDER BY")), cond);
    IBqryCntrctItmEdt->Close();
    IBqryCntrctItmEdt->SetSQL(sql);
    IBqryCntrctItmEdt->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(FCntrctId);
    IBqryCntrctItmEdt->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Reads the calculated sums by row number, so the cursor does not move and no scroll handlers run.
// A closed set gives 0 and a null sum counts as 0.
double TDtMdCntrct::GetCntrctItmSm(TDataSet* ds) const {
  if (!ds->Active()) return 0;
  double sum = 0;
  const int f = ds->FieldByName(QStringLiteral("C_CNTRCTITM_SM"))->Index();
  for (int i = 0; i < ds->RecordCount(); ++i) sum += VarToFloatDef(ds->RowValue(i, f), 0);
  return sum;
}

// ---------------------------------------------------------------- annexes

bool TDtMdCntrct::ChangeCntrctAnnxDt() {
  TIBQuery* a = IBqryCntrctAnnx;
  // With no annex to change, or with the dialog cancelled, the result is false without a message.
  // Only text that is not a date produces one.
  if (!a->Active() || a->IsEmpty()) return false;
  QString text = Txt(a, "CNTRCTANNX_DT");
  if (!InputQuery(QStringLiteral("Изменение даты приложения № %1").arg(Fld(a, "CNTRCTANNX_NMB")->AsInteger()),
                  QStringLiteral("Введите дату в формате дд.мм.гггг:"), text))
    return false;
  const std::optional<QDate> dt = StrToDate(text.trimmed());
  if (!dt) {
    ShowErrorMsg(QStringLiteral("%1 - некорректная дата!").arg(text));
    return false;
  }
  // The key is remembered before the set is closed, because reopening it loses the current row;
  // Locate then brings the user back to the same annex.
  const QVariant annxId = Val(a, "CNTRCTANNX_ID");
  if (!UpdCntrctAnnxDt(int(VarToIntDef(annxId, -1)), *dt)) return false;
  a->Close();
  a->Open();
  a->Locate(QStringLiteral("CNTRCTANNX_ID"), annxId);
  return true;
}

// Only the annex row is changed. Items read the date through the join and need no update, but sets
// already open show the old date until they are reopened.
bool TDtMdCntrct::UpdCntrctAnnxDt(int annxId, const QDate& date) {
  return CntrctItmInTrans(FDtMdObj->IBTrWrite(), this, [&] {
    CntrctItmExec(FDtMdObj->IBSQLWrite(),
                  QStringLiteral("UPDATE CONTRACTANNX SET CNTRCTANNX_DT = :CNTRCTANNX_DT WHERE (CNTRCTANNX_ID = :CNTRCTANNX_ID)"),
                  {{"CNTRCTANNX_DT", date}, {"CNTRCTANNX_ID", annxId}});
    return true;
  });
}

bool TDtMdCntrct::DelCntrctAnnx(int annxId) {
  QString msg;
  // Asked before the transaction begins, so a refusal costs no rollback and its text reaches the
  // user directly.
  if (FAppProcObj->CheckRecInUse(3, annxId, msg)) {
    ShowErrorMsg(msg);
    return false;
  }
  return CntrctItmInTrans(FDtMdObj->IBTrWrite(), this, [&] {
    // Has to be read before the deletion, since afterwards the annex row that leads to the
    // contract is gone.
    const int cntrctId = CntrctOfAnnx(annxId);
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    // The account rows refer to the annex, so they go first. Both deletions and the new contract
    // sum share one transaction and take effect together.
    CntrctItmExec(s, QStringLiteral("DELETE FROM PERSACCOUNT WHERE (CNTRCTANNX_ID = :ID)"), {{"ID", annxId}});
    CntrctItmExec(s, QStringLiteral("DELETE FROM CONTRACTANNX WHERE (CNTRCTANNX_ID = :ID)"), {{"ID", annxId}});
    RecalcCntrctSm(cntrctId);
    return true;
  });
}

// Deletes one saved item directly, past the editor. Unlike ItemUpdate it does not call
// DeleteUnusedAnnexes.
bool TDtMdCntrct::DelCntrctItm(int annxId, int uslId) {
  QString msg;
  // The key is the annex followed by the service, in the same order ItemUpdate passes.
  if (FAppProcObj->CheckRecInUse(4, QVariantList{annxId, uslId}, msg)) {
    ShowErrorMsg(msg);
    return false;
  }
  return CntrctItmInTrans(FDtMdObj->IBTrWrite(), this, [&] {
    CntrctItmExec(FDtMdObj->IBSQLWrite(),
                  QStringLiteral("DELETE FROM CONTRACTITM WHERE (CNTRCTANNX_ID = :ANNX) AND (USL_ID = :USL)"),
                  {{"ANNX", annxId}, {"USL", uslId}});
    // The annex itself is still there, so its contract can be looked up after the item is deleted.
    RecalcCntrctSm(CntrctOfAnnx(annxId));
    return true;
  });
}

// Adds to the list without clearing it. Each line carries its annex key in a new TObjVar, so the
// caller's list should own its objects, as the one in SelectCntrctAnnx does. The outer joins keep
// annexes without items.
bool TDtMdCntrct::FillCntrctAnnxLst(int cntrctId, TStringList& list) {
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral(
        "SELECT CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctAnnx.CNTRCTANNX_DT, "
        "SUM(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, PKnd.PKND_CF)) FROM CONTRACTANNX CntrctAnnx "
        "LEFT OUTER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) "
        "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
        "LEFT OUTER JOIN PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) WHERE CntrctAnnx.CNTRCT_ID = :CNTRCT_ID "
        "GROUP BY 1, 2, 3 ORDER BY 2"));
    q->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    q->Open();
    for (; !q->Eof(); q->Next())
      list.AddObject(QStringLiteral("Приложение №%1 от %2 на сумму: %3 руб.")
                         .arg(q->Field(1)->AsString(), q->Field(2)->AsString(),
                              RepFormatFloat(QStringLiteral("#.00"), q->Field(3)->AsFloat())),
                     new TObjVar(q->Field(0)->Value()));
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// True means only that nothing failed. annxId stays null when the contract has no annexes or the
// user cancels, so callers must test it as well. A single annex is taken without asking.
bool TDtMdCntrct::SelectCntrctAnnx(int cntrctId, QVariant& annxId) {
  annxId = VarNull();
  TStringList list(true);
  if (!FillCntrctAnnxLst(cntrctId, list)) return false;
  if (list.Count() == 0) return true;
  if (list.Count() == 1) {
    // The cast relies on FillCntrctAnnxLst putting a TObjVar on each line.
    annxId = static_cast<TObjVar*>(list.Objects(0))->Value;
    return true;
  }
  TfrmPrmCmbBx dlg;
  dlg.setWindowTitle(QStringLiteral("Выбор приложения к договору"));
  dlg.SetHead(QStringLiteral("Список приложений договора:"));
  dlg.SetItems(&list);
  // The index is checked too, since the dialog can be accepted with nothing selected.
  if (dlg.exec() == QDialog::Accepted && dlg.SelIndex >= 0 && dlg.SelIndex < list.Count())
    annxId = static_cast<TObjVar*>(list.Objects(dlg.SelIndex))->Value;
  return true;
}

// Appends the distinct service groups used by the contract's items. Services without a group are
// left out, and the caller's list is not cleared.
bool TDtMdCntrct::FillCntrctUslGrpLst(int cntrctId, TStringList& list) {
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT DISTINCT Usl.USLGRP_CD FROM CONTRACTANNX CntrctAnnx "
                             "INNER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) "
                             "INNER JOIN USL Usl ON (Usl.USL_CD = CntrctItm.USL_ID) "
                             "WHERE (CntrctAnnx.CNTRCT_ID = :CNTRCT_ID) AND (Usl.USLGRP_CD IS NOT NULL) ORDER BY 1"));
    q->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    q->Open();
    for (; !q->Eof(); q->Next()) list.Add(q->Field(0)->AsString());
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// ---------------------------------------------------------------- staff sets

void TDtMdCntrct::FillCntrctItmNoSetLst(int mode, TDataSet* ds, TStringList& list) {
  // Mode 0 works on the executor set; any other value works on the MDPRSSET_ID_DIR set.
  // SetCntrctItmSet makes the same choice, and the two must agree for a list filled here to be
  // applied there.
  const char* setField = mode == 0 ? "MDPRSSET_ID" : "MDPRSSET_ID_DIR";
  const TBookmark pos = ds->GetBookmark();
  ds->DisableControls();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (!Fld(ds, setField)->IsNull()) continue;
    // The text is for the user. The attached record holds the annex and service keys, by which
    // SetCntrctItmSet finds the row again even if the cursor has moved.
    list.AddObject(QStringLiteral("Прил: %1, %2, Услуга: %3, %4")
                       .arg(Fld(ds, "CNTRCTANNX_NMB")->AsInteger())
                       .arg(Txt(ds, "CNTRCTANNX_DT"), Txt(ds, "USL_CD_JOIN"), Txt(ds, "USL_NAME_JOIN")),
                   new TCntrctItmRec(int(VarToIntDef(Val(ds, "CNTRCTANNX_ID"), -1)), Fld(ds, "USL_ID")->AsInteger()));
  }
  // Going through the rows moved the cursor. The test covers a set that had no current row to
  // return to.
  if (ds->BookmarkValid(pos)) ds->GotoBookmark(pos);
  ds->EnableControls();
}

// Puts the set into every row the user has ticked in the list. ok becomes true only when the loop
// reaches the end; after a failure the rows already posted keep the new set.
void TDtMdCntrct::SetCntrctItmSet(int mode, const QVariant& setId, bool& ok, TDataSet* ds, const TStringList& list) {
  ok = false;
  const char* setField = mode == 0 ? "MDPRSSET_ID" : "MDPRSSET_ID_DIR";
  const TBookmark pos = ds->GetBookmark();
  ds->DisableControls();
  try {
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int annx = int(VarToIntDef(Val(ds, "CNTRCTANNX_ID"), -1)), usl = Fld(ds, "USL_ID")->AsInteger();
      // Matches by keys, not by position, because the list holds only some of the rows. Entries
      // without an object or not ticked are passed over.
      const int i = list.IndexOfObject([annx, usl](TObject* o) {
        auto* r = static_cast<TCntrctItmRec*>(o);
        return r && r->Chosen && r->CntrctAnnxId == annx && r->UslId == usl;
      });
      if (i < 0) continue;
      ds->Edit();
      Fld(ds, setField)->SetValue(setId);
      ds->Post();
    }
    ok = true;
  } catch (const std::exception& e) {
    // The failed row is still in edit state, and moving to the bookmark would try to post it
    // again.
    if (ds->State() != dsBrowse) ds->Cancel();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
  }
  if (ds->BookmarkValid(pos)) ds->GotoBookmark(pos);
  ds->EnableControls();
}

// Gives the ids as text, such as "3, 7", or null when the service has none, so the caller can tell
// "no restriction" from an empty list. Errors are not caught here and reach the caller.
void TDtMdCntrct::GetUslMdSpcIdLst(int uslId, QVariant& ids) {
  ids = VarNull();
  TIBQuery* q = FQry->IBqryRead1();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT MDSPC_ID FROM USLMEDSPEC WHERE USL_ID = :USL_ID ORDER BY MDSPC_ID"));
  q->ParamByName(QStringLiteral("USL_ID")).SetAsInteger(uslId);
  q->Open();
  QStringList out;
  for (; !q->Eof(); q->Next()) out << q->Field(0)->AsString();
  q->Close();
  if (!out.isEmpty()) ids = out.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- choice lists

bool TDtMdCntrct::FillPrsSlMdExmLst(int prsCd, TStringList& list) {
  // Lists the person's cases that carry an examination type, harmful factors or kinds of work,
  // newest first. The join gives one line per examination type, so a case with two of them appears
  // twice with the same key.
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral(
        "SELECT PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, Tp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, "
        "PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID FROM PERSSLUCH PrsSl "
        "LEFT OUTER JOIN PERSSLUCHMDEXMTP Tp ON (Tp.PRSSL_ID = PrsSl.PRSSL_ID) "
        "LEFT OUTER JOIN MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = Tp.MDEXMTP_ID) "
        "WHERE (PrsSl.PRS_CD = :PRS_CD) AND ((Tp.MDEXMTP_ID IS NOT NULL) OR (PrsSl.FCTHRMSET_ID IS NOT NULL) OR "
        "(PrsSl.WRKKNDSET_ID IS NOT NULL)) ORDER BY PrsSl.PRSSL_DT_BEG DESC, PrsSl.PRSSL_ID DESC"));
    q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    q->Open();
    for (; !q->Eof(); q->Next()) {
      QString kinds;
      if (!q->Field(3)->IsNull())
        kinds += QStringLiteral("Вид обследования: %1, %2; ").arg(q->Field(3)->AsString(), q->Field(4)->AsString());
      if (!q->Field(5)->IsNull()) kinds += QStringLiteral("Факторы вредности; ");
      if (!q->Field(6)->IsNull()) kinds += QStringLiteral("Виды работ; ");
      // The separators depend on the dates, so a case without an end date has no stray dash. All
      // parts go into one arg call, which keeps a percent sign inside a name from being taken for
      // a placeholder.
      list.AddObject(QStringLiteral("Случай: %1%2%3 (%4%5%6)")
                         .arg(q->Field(0)->AsString(), q->Field(1)->IsNull() ? QString() : QStringLiteral(", "),
                              q->Field(1)->AsString(), q->Field(2)->IsNull() ? QString() : QStringLiteral("- "),
                              q->Field(2)->AsString(), kinds),
                     new TObjVar(q->Field(0)->Value()));
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// The inner joins and the flags leave only requests with at least one service that was done, is
// payable and belongs to a case counted for the request. On an error the message is shown and the
// list keeps what it had.
void TDtMdCntrct::FillRqstLst(int jobId, TStringList& list) {
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral(
        "SELECT Rqst.RQST_ID, Rqst.RQST_NMB, Rqst.RQST_DT, CAST(SUM(PrsSlU.PRSSLU_PRICE) AS NUMERIC(18, 2)) "
        "FROM REQUEST Rqst INNER JOIN PERSSLUCH PrsSl ON (PrsSl.RQST_ID = Rqst.RQST_ID) "
        "INNER JOIN PERSSLUCHUSL PrsSlU ON (PrsSlU.PRSSL_ID = PrsSl.PRSSL_ID) "
        "WHERE (Rqst.JOB_ID = :JOB_ID) AND (PrsSl.PRSSL_RQST_CALC = 1) AND (PrsSlU.PRSSLU_USL_EXEC = 1) AND "
        "(PrsSlU.PRSSLU_USL_PAY = 1) GROUP BY 1, 2, 3 ORDER BY 3 DESC, 1 DESC"));
    q->ParamByName(QStringLiteral("JOB_ID")).SetAsInteger(jobId);
    q->Open();
    for (; !q->Eof(); q->Next())
      list.AddObject(QStringLiteral("Заявка: № %1 от %2 на сумму: %3")
                         .arg(q->Field(1)->AsString(), q->Field(2)->AsString(), QString::number(q->Field(3)->AsFloat(), 'f', 2)),
                     new TObjVar(q->Field(0)->Value()));
    q->Close();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
  }
}

// ---------------------------------------------------------------- fills

void TDtMdCntrct::ClearCntrctItmEdt() {
  // Empties the editor in memory; the database rows go only when the updates are applied. Each
  // deletion runs ItemBeforeDelete, so the running total falls along with the rows.
  TIBQuery* q = IBqryCntrctItmEdt;
  if (!q->Active()) return;
  TCntrctItmFlag noAsk(FNoDelConfirm, true);
  q->DisableControls();
  try {
    while (!q->IsEmpty()) {
      // The first row is deleted until none remain, so no position has to be kept while the set
      // shrinks.
      q->First();
      q->Delete();
    }
  } catch (...) {
    // Controls are switched on again before the exception goes on; otherwise the grid would stay
    // frozen.
    q->EnableControls();
    throw;
  }
  q->EnableControls();
}

// The common frame of the bulk fills: it replaces the editor's contents with what rows() adds. A
// failure returns false and leaves the rows added so far, while the old ones are already gone from
// the editor. With entryRulesOff the caller must recompute FCntrctItmSm afterwards.
bool TDtMdCntrct::RunFill(const std::function<void()>& rows, bool entryRulesOff, bool annxNmbOff) {
  TIBQuery* q = IBqryCntrctItmEdt;
  TCntrctItmFlag noAsk(FNoDelConfirm, true);
  TCntrctItmFlag noEntry(FNoEntryRules, entryRulesOff);
  TCntrctItmFlag noNmb(FNoAnnxNmbChange, annxNmbOff);
  q->DisableControls();
  bool ok = false;
  try {
    if (!q->Active()) throw Exception(QStringLiteral("Состав договора не открыт"));
    // Runs after the guards are set, so the user is not asked to confirm each row that the fill
    // replaces.
    ClearCntrctItmEdt();
    rows();
    ok = true;
  } catch (const std::exception& e) {
    // A failure between Append and Post leaves a half-filled row, which is dropped here so the
    // editor returns to browsing.
    if (q->Active() && q->State() != dsBrowse) q->Cancel();
    FLastError = ExceptionMessage(e);
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
  }
  q->EnableControls();
  return ok;
}

// The order of assignments matters. The annex number brings the date, the code is checked on that
// date and brings the name and the tariff price, and only then do the caller's quantity and price
// replace the defaults. An invalid qtty or a null price pointer keeps the default.
void TDtMdCntrct::FillAddRow(int cntrctId, const QString& uslCdJoin, const QVariant& qtty, const QVariant* price) {
  TIBQuery* q = IBqryCntrctItmEdt;
  q->Append();
  Fld(q, "CNTRCT_ID")->SetValue(cntrctId);
  Fld(q, "CNTRCTANNX_NMB")->SetValue(1);
  Fld(q, "USL_CD_JOIN")->SetAsString(uslCdJoin);
  if (qtty.isValid()) Fld(q, "CNTRCTITM_QTTY")->SetValue(qtty);
  if (price) Fld(q, "CNTRCTITM_PRICE")->SetValue(*price);
  q->Post();
}

// Raises the quantity of the service's row of annex 1 already added.
bool TDtMdCntrct::FillAddQtty(int cntrctId, int uslId) {
  // False means the service has no row yet and the caller must add one. The change goes through
  // Edit and Post, so with the entry rules on the total follows it.
  TIBQuery* q = IBqryCntrctItmEdt;
  if (!q->Locate(QStringLiteral("CNTRCT_ID;CNTRCTANNX_NMB;USL_ID"), QVariantList{cntrctId, 1, uslId})) return false;
  q->Edit();
  Fld(q, "CNTRCTITM_QTTY")->SetValue(Fld(q, "CNTRCTITM_QTTY")->AsFloat() + 1);
  q->Post();
  return true;
}

// Two dates are in play: services are picked by their validity on the programme's own date, but
// priced on the date passed in.
bool TDtMdCntrct::LoadItmFromProgram(int cntrctId, int prgUslId, const QString& uslIdLst, const QDate& date) {
  const bool ok = RunFill(
      [&] {
        QString cond;
        // "-1" means the whole programme. Anything else is a list of service ids that narrows it.
        if (uslIdLst.trimmed() != QLatin1String("-1"))
          cond = QStringLiteral(" AND (PrgUslItm.USL_ID IN (%1))").arg(CsvToIdList(uslIdLst));
        TIBQuery* src = FQry->IBqryRead1();
        src->Close();
        src->SetSQL(QStringLiteral(
                        "SELECT PrgUslItm.USL_ID, Usl.USL_CD_JOIN, PrgUslItm.PRGUSLITM_QTTY, PrgUslItm.TPP_ID "
                        "FROM PROGRAMUSL PrgUsl INNER JOIN PROGRAMUSLITM PrgUslItm ON (PrgUslItm.PRGUSL_ID = PrgUsl.PRGUSL_ID) "
                        "INNER JOIN USL Usl ON (Usl.USL_CD = PrgUslItm.USL_ID) WHERE (PrgUsl.PRGUSL_ID = :PRGUSL_ID) AND "
                        "((PrgUsl.PRGUSL_DT BETWEEN Usl.USL_DT_BEG AND Usl.USL_DT_END) OR "
                        "((Usl.USL_DT_END IS NULL) AND (PrgUsl.PRGUSL_DT >= Usl.USL_DT_BEG)))%1 ORDER BY Usl.USL_CD_JOIN")
                        .arg(cond));
        src->ParamByName(QStringLiteral("PRGUSL_ID")).SetAsInteger(prgUslId);
        src->Open();
        struct TSrc { int UslId; QString Cd; QVariant Qtty, Tpp; };
        // The source rows are copied and the query is closed before the first row is added, so the
        // shared read query is free for whatever the field handlers run.
        std::vector<TSrc> rows;
        for (; !src->Eof(); src->Next())
          rows.push_back({src->Field(0)->AsInteger(), src->Field(1)->AsString(), src->Field(2)->Value(),
                          src->Field(3)->Value()});
        src->Close();
        for (const TSrc& r : rows) {
          QVariant price = VarNull();
          GetUslPriceByTpp(FQry->IBqryRead2(), r.UslId, r.Tpp, price, CntrctItmLpuId(), VarNull(), date);
          // The price follows the tariff on the programme's line, not the contract's, so it is
          // passed on explicitly to replace the one found when the code is set.
          const QVariant p = VarIsClear(price) ? QVariant(0.0) : price;
          FillAddRow(cntrctId, r.Cd, r.Qtty, &p);
        }
      },
      true, false);
  // This fill ran with the entry rules off, so the total was not kept row by row and is summed
  // anew, also when the fill stopped halfway.
  FCntrctItmSm = GetCntrctItmSm(IBqryCntrctItmEdt);
  return ok;
}

// Adds the services used by the child records of one EPMR. The entry rules stay on, so the total
// is kept by the row handlers and needs no recount here.
bool TDtMdCntrct::LoadItmFromEPMR(int epmrId, int cntrctId, const QVariant& tppCd, const QDate& date) {
  return RunFill(
      [&] {
        TStringList usl(true);
        QString err;
        if (!FAppProcObj->FillEPMRChildUslLst(epmrId, usl, err)) throw Exception(err);
        for (int i = 0; i < usl.Count(); ++i) {
          auto* o = dynamic_cast<TObjVar*>(usl.Objects(i));
          // Entries without a service key, such as plain text lines, are passed over.
          if (!o || VarIsClear(o->Value)) continue;
          const int uslId = int(VarToIntDef(o->Value, -1));
          // The filler lists a service once: each further child record
          // that uses it raises the quantity by one.
          TIBQuery* cnt = FQry->IBqryRead2();
          cnt->Close();
          cnt->SetSQL(QStringLiteral(
              "SELECT COUNT(DISTINCT E.EPMR_ID) FROM EPMR E INNER JOIN EPMRINDVAL EIV ON (EIV.EPMR_ID = E.EPMR_ID) "
              "WHERE (E.EPMR_ID_PAR = :EPMR_ID) AND EXISTS (SELECT 1 FROM GET_EPMRTPITM_PARENT(EIV.EPMRTPITM_ID) P "
              "INNER JOIN EPMRTPITM T ON (T.EPMRTPITM_ID = P.EPMRTPITM_ID) WHERE T.USL_ID = :USL_ID)"));
          cnt->ParamByName(QStringLiteral("EPMR_ID")).SetAsInteger(epmrId);
          cnt->ParamByName(QStringLiteral("USL_ID")).SetAsInteger(uslId);
          cnt->Open();
          // At least 1, because the service is in the list and so counts as used even if the query
          // finds no child record.
          const int uses = cnt->IsEmpty() ? 1 : std::max(1, cnt->Field(0)->AsInteger());
          cnt->Close();
          // The service already has a row, so its quantity rises by uses: once in this test and
          // uses - 1 times in the loop.
          if (FillAddQtty(cntrctId, uslId)) {
            for (int k = 1; k < uses; ++k) FillAddQtty(cntrctId, uslId);
            continue;
          }
          // FillAddRow works from the code a user would type, so the key is first turned into
          // USL_CD_JOIN.
          const QString cd = QryGetValue(FQry->IBqryRead2(),
                                         QStringLiteral("SELECT USL_CD_JOIN FROM USL WHERE USL_CD = %1").arg(uslId), 0)
                                 .toString();
          QVariant price = VarNull();
          GetUslPriceByTpp(FQry->IBqryRead2(), uslId, tppCd, price, CntrctItmLpuId(), VarNull(), date);
          FillAddRow(cntrctId, cd, 1, &price);
          // The row starts with quantity 1, so uses - 1 steps remain: with uses = 3 the loop runs
          // for k = 1 and 2 and the quantity ends at 3.
          for (int k = 1; k < uses; ++k) FillAddQtty(cntrctId, uslId);
        }
      },
      false, false);
}

// Takes the services of one case that were done and are payable. DISTINCT gives each service once,
// whatever its number of records in the case.
bool TDtMdCntrct::LoadItmFromPrsSl(int prsSlId) {
  const int cntrctId = ItemCntrctId();
  return RunFill(
      [&] {
        TIBQuery* src = FQry->IBqryRead1();
        src->Close();
        src->SetSQL(QStringLiteral("SELECT DISTINCT PrsSlU.USL_ID, Usl.USL_CD_JOIN FROM PERSSLUCHUSL PrsSlU "
                                   "INNER JOIN USL Usl ON (Usl.USL_CD = PrsSlU.USL_ID) WHERE (PrsSlU.PRSSL_ID = :PRSSL_ID) "
                                   "AND (PrsSlU.PRSSLU_USL_EXEC = 1) AND (PrsSlU.PRSSLU_USL_PAY = 1) ORDER BY 2"));
        src->ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(prsSlId);
        src->Open();
        std::vector<std::pair<int, QString>> rows;
        for (; !src->Eof(); src->Next()) rows.emplace_back(src->Field(0)->AsInteger(), src->Field(1)->AsString());
        src->Close();
        TIBQuery* q = IBqryCntrctItmEdt;
        for (const auto& [uslId, cd] : rows) {
          if (FillAddQtty(cntrctId, uslId)) continue;
          q->Append();
          Fld(q, "CNTRCT_ID")->SetValue(cntrctId);
          Fld(q, "CNTRCTANNX_NMB")->SetValue(1);
          // A starting value only: the code assigned next runs ItemUslChange, which puts the
          // tariff price in its place, or 0 again if there is none.
          Fld(q, "CNTRCTITM_PRICE")->SetValue(0.0);
          Fld(q, "USL_CD_JOIN")->SetAsString(cd);
          Fld(q, "CNTRCTITM_QTTY")->SetValue(1);
          q->Post();
        }
      },
      false, false);
}

// Rows are grouped by service and price. The quantity counts records that are both done and
// payable, so three done with two payable give 2. The price is the case's price times the
// request's coefficient, 200 at 1.1 giving 220, and replaces the tariff price.
bool TDtMdCntrct::LoadItmFromRqst(int rqstId) {
  const int cntrctId = ItemCntrctId();
  return RunFill(
      [&] {
        TIBQuery* src = FQry->IBqryRead1();
        src->Close();
        src->SetSQL(QStringLiteral(
            "SELECT Usl.USL_CD_JOIN, CAST(SUM(PrsSlU.PRSSLU_USL_EXEC * PrsSlU.PRSSLU_USL_PAY) AS NUMERIC(18, 4)), "
            "CAST(PrsSlU.PRSSLU_PRICE * Rqst.RQST_CF_CNTRCT AS NUMERIC(18, 4)) FROM REQUEST Rqst "
            "INNER JOIN PERSSLUCH PrsSl ON (PrsSl.RQST_ID = Rqst.RQST_ID) "
            "INNER JOIN PERSSLUCHUSL PrsSlU ON (PrsSlU.PRSSL_ID = PrsSl.PRSSL_ID) "
            "INNER JOIN USL Usl ON (Usl.USL_CD = PrsSlU.USL_ID) "
            "WHERE (Rqst.RQST_ID = :RQST_ID) AND (PrsSl.PRSSL_RQST_CALC = 1) AND (PrsSlU.PRSSLU_USL_EXEC = 1) "
            "GROUP BY PrsSlU.USL_ID, Usl.USL_CD_JOIN, Usl.USL_NAME, PrsSlU.PRSSLU_PRICE, Rqst.RQST_CF_CNTRCT "
            "ORDER BY Usl.USL_NAME"));
        src->ParamByName(QStringLiteral("RQST_ID")).SetAsInteger(rqstId);
        src->Open();
        struct TSrc { QString Cd; QVariant Qtty, Price; };
        std::vector<TSrc> rows;
        for (; !src->Eof(); src->Next()) rows.push_back({src->Field(0)->AsString(), src->Field(1)->Value(), src->Field(2)->Value()});
        src->Close();
        for (const TSrc& r : rows) FillAddRow(cntrctId, r.Cd, r.Qtty, &r.Price);
      },
      false, false);
}

// Each code gets quantity 1 and the tariff price. The first code refused ends the whole fill,
// unlike in LoadItmFromRefUsl.
bool TDtMdCntrct::LoadItmFromUslCdLst() {
  const int cntrctId = ItemCntrctId();
  const bool ok = RunFill(
      [&] {
        // With no list there is nothing to add, but the old rows are already cleared, so the
        // result is true with an empty editor.
        if (!FUslCdLst) return;
        for (int i = 0; i < FUslCdLst->Count(); ++i) FillAddRow(cntrctId, FUslCdLst->Strings(i).trimmed(), 1, nullptr);
      },
      false, false);
  FCntrctItmSm = GetCntrctItmSm(IBqryCntrctItmEdt);
  return ok;
}

// Offers every service of the asked kind that is valid on the date, is linked to a department of
// the current institution on that date and has a price for the tariff set on or before it. An open
// start or end of a department link counts as no limit.
bool TDtMdCntrct::LoadItmFromRefUsl(const QVariant& tppCd, int isMed, const QDate& date) {
  const int cntrctId = ItemCntrctId();
  const bool ok = RunFill(
      [&] {
        TIBQuery* src = FQry->IBqryRead1();
        src->Close();
        src->SetSQL(QStringLiteral(
            "SELECT Usl.USL_CD_JOIN FROM USL Usl WHERE (Usl.USL_IS_MED = :USL_IS_MED) AND "
            "(Usl.USL_DT_BEG <= :DT) AND ((Usl.USL_DT_END IS NULL) OR (Usl.USL_DT_END >= :DT)) AND "
            "EXISTS (SELECT UslPodr.USLPODR_ID FROM USLPODR UslPodr INNER JOIN PODR Podr ON (Podr.PODR_ID = UslPodr.PODR_ID) "
            "WHERE (UslPodr.USL_ID = Usl.USL_CD) AND (Podr.LPU_ID = :LPU_ID) AND "
            "((UslPodr.USLPODR_DT_BEG IS NULL) OR (UslPodr.USLPODR_DT_BEG <= :DT)) AND "
            "((UslPodr.USLPODR_DT_END IS NULL) OR (UslPodr.USLPODR_DT_END >= :DT))) AND "
            "EXISTS (SELECT UPrice.USLPR_ID FROM USLPRICE UPrice WHERE (UPrice.USL_CD = Usl.USL_CD) AND "
            "(UPrice.TPP_CD = :TPP_CD) AND (UPrice.USLPR_DT <= :DT)) ORDER BY Usl.USL_CD_JOIN"));
        src->ParamByName(QStringLiteral("USL_IS_MED")).SetAsInteger(isMed);
        src->ParamByName(QStringLiteral("DT")).SetAsDate(date);
        src->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(CntrctItmLpuId());
        src->ParamByName(QStringLiteral("TPP_CD")).SetAsVariant(tppCd);
        src->Open();
        QStringList codes;
        for (; !src->Eof(); src->Next()) codes << src->Field(0)->AsString();
        src->Close();
        // Follows the rule in ItemBeforePost: without the contract's flag a quantity would make
        // every row fail, so the invalid value tells FillAddRow to leave the field alone.
        const QVariant qtty = ItemQttyReq() ? QVariant(1) : QVariant();
        TIBQuery* q = IBqryCntrctItmEdt;
        // A service that fails is left out with its message; the fill goes on.
        for (const QString& cd : codes) {
          try {
            FillAddRow(cntrctId, cd, qtty, nullptr);
          } catch (const std::exception& e) {
            // The refused row has to be cancelled before the next Append, which would otherwise
            // try to post it again.
            if (q->State() != dsBrowse) q->Cancel();
            AppHandleException(this, e);
          }
        }
      },
      false, true);
  FCntrctItmSm = GetCntrctItmSm(IBqryCntrctItmEdt);
  return ok;
}

// ---------------------------------------------------------------- checks

bool TDtMdCntrct::CheckCntrctItmLst() {
  // Checks the contract as a whole before saving. Rows still being edited are posted first, so
  // that their own rules run and the checks below see what the user typed.
  TIBQuery* rec = IBqryCntrctEdt;
  TIBQuery* q = IBqryCntrctItmEdt;
  try {
    for (TIBQuery* d : {rec, q})
      if (d->Active() && (d->State() == dsEdit || d->State() == dsInsert)) d->Post();
  } catch (const std::exception& e) {
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    return false;
  }
  // A set that is still being edited at this point cannot be checked as a whole, so the save is
  // refused.
  if ((rec->Active() && rec->State() != dsBrowse) || (q->Active() && q->State() != dsBrowse)) return false;
  if (!q->Active() || q->IsEmpty()) return true;
  const bool recOpen = rec->Active() && !rec->IsEmpty();
  // The comparisons with the contract are possible only when its record is open; otherwise they
  // are skipped and not treated as errors.
  const QVariant isMed = recOpen ? Val(rec, "CNTRCT_IS_MED") : VarNull();
  const int kind = recOpen ? int(VarToIntDef(Val(rec, "CNTRCTTP_ID"), -1)) : -1;
  const bool exctvReq = gGlbVar && gGlbVar->CntrctExctvReq && FCntrctTp == 3;
  QString msg;
  const TBookmark pos = q->GetBookmark();
  q->DisableControls();
  q->First();
  // The first row's group is the yardstick for all others, so for such a contract a single
  // different group anywhere is enough to fail.
  const QVariant grp = Val(q, "USLGRP_CD");
  // Stops at the first broken rule, so the user sees one message at a time and in row order.
  for (; !q->Eof() && msg.isEmpty(); q->Next()) {
    if (recOpen && VarToIntDef(Val(q, "USL_IS_MED"), 0) != VarToIntDef(isMed, 0))
      msg = QStringLiteral("Признак 'Медицинская услуга' для услуги %1 и договора различны!").arg(Txt(q, "USL_CD_JOIN"));
    else if (exctvReq && Fld(q, "MDPRSSET_ID")->IsNull())
      msg = QStringLiteral("Значение поля 'Мед перс исполнитель' должно быть указано обязательно!");
    else if (kind == 3 && !VarSame(Val(q, "USLGRP_CD"), grp))
      msg = QStringLiteral("Для договора с физическим лицом все услуги в составе договора должны принадлежать одной группе!");
  }
  // The loop moved the cursor, so the user is taken back to the row that was current before the
  // check.
  if (q->BookmarkValid(pos)) q->GotoBookmark(pos);
  q->EnableControls();
  if (msg.isEmpty()) return true;
  ShowErrorMsg(msg);
  return false;
}

// Checks the current row while it is still being edited, without posting it. The quantity is not
// looked at here; ItemBeforePost does that.
bool TDtMdCntrct::CheckCntrctItmRec() {
  TIBQuery* q = IBqryCntrctItmEdt;
  QString msg;
  if (Fld(q, "CNTRCTANNX_NMB")->IsNull()) msg = CntrctItmMissing("№ прил");
  else if (Fld(q, "USL_CD_JOIN")->IsNull()) msg = CntrctItmMissing("Код услуги");
  else if (Fld(q, "CNTRCTITM_PRICE")->IsNull()) msg = CntrctItmMissing("Цена");
  else if (gGlbVar && gGlbVar->CntrctExctvReq && FCntrctTp == 3 && Fld(q, "MDPRSSET_ID")->IsNull())
    msg = QStringLiteral("Значение поля 'Мед перс исполнитель' должно быть указано обязательно");
  if (msg.isEmpty()) return true;
  ShowErrorMsg(msg);
  return false;
}

// True means the contract may be deleted. A failed query also gives false, so in doubt the
// deletion is held back.
bool TDtMdCntrct::CheckCntrctPrsUslItm(int cntrctId) {
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // RDB$DATABASE is Firebird's one-row system table, used here so that the EXISTS test returns
    // one row, 1 or 0.
    q->SetSQL(QStringLiteral(
        "SELECT DISTINCT CASE WHEN EXISTS (SELECT PrsUslItm.PRSUSL_ID FROM PERSUSLITM PrsUslItm INNER JOIN CONTRACTANNX "
        "CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsUslItm.CNTRCTANNX_ID) WHERE (CntrctAnnx.CNTRCT_ID = :CNTRCT_ID)) "
        "THEN 1 ELSE 0 END FROM RDB$DATABASE"));
    q->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    q->Open();
    const bool used = !q->IsEmpty() && q->Field(0)->AsInteger() == 1;
    q->Close();
    if (!used) return true;
    ShowErrorMsg(QStringLiteral("Удаление невозможно. Существуют зависимые записи для услуги в таблице 'Запись на прием'!"));
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Only runs the statement: it neither opens nor commits a transaction, so the caller must have the
// write transaction in hand and finish it. The error text is returned, not shown.
bool TDtMdCntrct::SetPrsSlCntrctAnnx(int cntrctId, int prsSlId, QString& error) {
  try {
    // Links the case to annex 1 of the contract. A case that already has an annex keeps it, and if
    // the contract has no annex 1 the link stays null.
    CntrctItmExec(FDtMdObj->IBSQLWrite(),
                  QStringLiteral("UPDATE PERSSLUCH SET CNTRCTANNX_ID = (SELECT DISTINCT CNTRCTANNX_ID FROM CONTRACTANNX "
                                 "WHERE (CNTRCT_ID = :CNTRCT_ID) AND (CNTRCTANNX_NMB = 1)) WHERE (PRSSL_ID = :PRSSL_ID) "
                                 "AND (CNTRCTANNX_ID IS NULL)"),
                  {{"CNTRCT_ID", cntrctId}, {"PRSSL_ID", prsSlId}});
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- list filter

void TDtMdCntrct::LoadFilterFromPrivVar() {
  // Takes over the list filter kept for the session. Without the private variables the module
  // keeps its current filter.
  if (!gPrivVar) return;
  FDtBeg = gPrivVar->CntrctDtBeg;
  FDtEnd = gPrivVar->CntrctDtEnd;
  FCntrctDurationFltr = gPrivVar->IsPrmCntrctDuration;
  FCntrctDurationId = gPrivVar->CntrctDurationId;
  FDoctFltr = gPrivVar->IsPrmCntrctDoctFiltered;
  FDoctIdLst = gPrivVar->CntrctDoctIdSet;
}

// Mirror of LoadFilterFromPrivVar. A new filter field has to be added to both, or it is lost
// between openings of the list.
void TDtMdCntrct::SaveFilterToPrivVar() {
  if (!gPrivVar) return;
  gPrivVar->CntrctDtBeg = FDtBeg;
  gPrivVar->CntrctDtEnd = FDtEnd;
  gPrivVar->IsPrmCntrctDuration = FCntrctDurationFltr;
  gPrivVar->CntrctDurationId = FCntrctDurationId;
  gPrivVar->IsPrmCntrctDoctFiltered = FDoctFltr;
  gPrivVar->CntrctDoctIdSet = FDoctIdLst;
}

// The departments of the service, kept as the staff-set choice's filter.
bool TDtMdCntrct::LoadUslPodrIdLst(int uslId) {
  TUsl usl(FDtMdObj);
  usl.SetId(uslId);
  // The departments are a detail of the service and have to be asked for before loading, as the
  // load fetches only the details added.
  usl.AddDetail(odUslPodr);
  if (!usl.LoadWithDetails()) {
    // The old list stays as it was on failure, and the error is kept in FLastError without being
    // shown, so the caller has to report it.
    FLastError = usl.LastError();
    return false;
  }
  // Cleared only after a successful load, so departments of the previous service do not mix with
  // the new ones.
  FUslPodrIdLst.clear();
  usl.GetPodrIdList(FUslPodrIdLst);
  return true;
}
