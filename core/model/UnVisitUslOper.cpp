/*
 * Builds the SQL that finds, inserts, updates and deletes one VISITUSL row, and fills the list of
 * rows under one parent. SaveOnDate resolves the operation code through FOper before it posts,
 * because the SQL methods write only FOper->Id(). DoLoad fills the fields and also keeps the row
 * as read in FRead; GetUpdateSql compares against that snapshot when a loaded row has no parent
 * any more. RowValues serves both sides, so old and new values have the same form. The list sets
 * the parent on its items itself, since DoLoad leaves ParentId as it was.
 */
#include "UnVisitUslOper.h"

#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnModelSql.h"
#include "UnOperation.h"
#include "WriteScope.h"

namespace {
QString Amount(double v) { return QString::number(v, 'f', 2); }
// Text for direct use in SQL: a cleared parent becomes the bare word NULL, and a value that is no
// integer falls back to -1.
QString ParentOrNull(const QVariant& v) { return VarIsClear(v) ? QStringLiteral("NULL") : QString::number(VarToIntDef(v, -1)); }
}  // namespace

// FOper has to exist before Clear runs, so that it is reset together with the other fields.
TVisUslOperAdd::TVisUslOperAdd(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FOper = new TOper(dtMdObj);
  TVisUslOperAdd::Clear();
}

TVisUslOperAdd::~TVisUslOperAdd() { delete FOper; }

void TVisUslOperAdd::Clear() {
  TObjModel::Clear();
  // An entity reused for another row must not keep the old snapshot: GetUpdateSql would check the
  // new row against the values of the old one.
  FRead.clear();
  if (FOper) FOper->Clear();
  FUetCnt = 1;
  FUetQtty = 0;
  // -1 stands for no tooth; RowValues turns it into a null.
  FToothNmb = -1;
}

int TVisUslOperAdd::GetNewId() { return GenNewId(QStringLiteral("GEN_VISUSL_ID")); }

// Operation and parent alone decide whether a row counts as the same; tooth and UET take no part.
// The helper supplies the comparison operator too, because a null parent needs IS NULL: an equals
// sign never matches a null.
void TVisUslOperAdd::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (OPER_ID = %1) AND (VISUSL_ID_PAR %2)")
            .arg(FOper->Id())
            .arg(SqlEqValueOrIsNull(VarIsClear(FParentId) ? VarNull() : FParentId));
}

// Count and quantity are fixed at 1 and 1.00. With id 70, parent 50, operation 9, UET count 2 and
// UET quantity 1.5 the values start 70, 50, 9, 1, 1.00, 2, 1.50.
void TVisUslOperAdd::GetInsertSql(QString& sql) {
  sql = QStringLiteral(
            "INSERT INTO VISITUSL (VISUSL_ID, VISUSL_ID_PAR, OPER_ID, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY, "
            "VISUSL_TOOTH_NMB) VALUES(%1, %2, %3, 1, 1.00, %4, %5, %6)")
            .arg(FId)
            .arg(ParentOrNull(FParentId))
            .arg(FOper->Id())
            .arg(FUetCnt)
            .arg(Amount(FUetQtty), SqlIdOrNull(FToothNmb));
}

// VISUSL_ID must stay the last element: DoLoad and GetUpdateSql insert their extra columns just
// before it. The quantity goes through Amount and back, so 1.234 is held as 1.23 both in the
// snapshot and at update, and digits beyond the second decimal don't show up as a change.
TSqlParams TVisUslOperAdd::RowValues() const {
  return {{QStringLiteral("OPER_ID"), FOper->Id()},
          {QStringLiteral("VISUSL_ID_PAR"), VarIsClear(FParentId) ? VarNull() : QVariant(VarToIntDef(FParentId, -1))},
          {QStringLiteral("VISUSL_UET_CNT"), int(FUetCnt)},
          {QStringLiteral("VISUSL_UET_QTTY"), Amount(FUetQtty).toDouble()},
          {QStringLiteral("VISUSL_TOOTH_NMB"), FToothNmb == -1 ? VarNull() : QVariant(int(FToothNmb))},
          {QStringLiteral("VISUSL_ID"), FId}};
}

void TVisUslOperAdd::GetUpdateSql(QString& sql) {
  TSqlParams values = RowValues();
  // Under a parent only the columns of RowValues are written; the visit, count and quantity in the
  // row stay untouched.
  if (!VarIsClear(FParentId)) {
    sql = ParamUpdateSql(QStringLiteral("VISITUSL"), values, QStringLiteral("VISUSL_ID"));
    return;
  }
  // Without a parent the row becomes a main service of the visit: count 1 and
  // quantity 1.00.
  values.insert(values.end() - 1, {{QStringLiteral("VISMD_CD"), FOwnerId},
                                   {QStringLiteral("VISUSL_CNT"), 1},
                                   {QStringLiteral("VISUSL_QTY"), 1.0}});
  if (FRead.empty()) {  // never loaded: the row written as the entity holds it
    sql = ParamUpdateSql(QStringLiteral("VISITUSL"), values, QStringLiteral("VISUSL_ID"));
    return;
  }
  // Loaded: what changed since, each column checked against the value read;
  // the count and quantity, set whatever they were, only while they still
  // hold the values read (another's recount refuses the move).
  const auto read = [this](const QString& column) {
    // A column that the snapshot lacks reads as null.
    const auto r = std::find_if(FRead.begin(), FRead.end(), [&column](const auto& c) { return c.first == column; });
    return r == FRead.end() ? VarNull() : r->second;
  };
  TChangedColumns changes;
  // The key is left out of the changes, as it only selects the row in the condition below.
  for (const auto& [column, value] : values)
    if (column != QLatin1String("VISUSL_ID")) changes.Add(column, value, read(column));
  FChangedUpdate = true;
  // IS NOT DISTINCT FROM treats two nulls as equal, so a row whose count or quantity was read as
  // null can still match.
  sql = changes.Sql(QStringLiteral("VISITUSL"),
                    QStringLiteral("(VISUSL_ID = :VISUSL_ID) AND (VISUSL_CNT IS NOT DISTINCT FROM :READ_CNT) AND "
                                   "(VISUSL_QTY IS NOT DISTINCT FROM :READ_QTY)"));
  // The condition gets the values read, not the new ones: a row read with count 3 is looked for
  // with READ_CNT = 3 while the new count 1 travels in the changes. If the count is 4 by then, no
  // row matches.
  FSqlParams = {{QStringLiteral("VISUSL_ID"), FId},
                {QStringLiteral("READ_CNT"), read(QStringLiteral("VISUSL_CNT"))},
                {QStringLiteral("READ_QTY"), read(QStringLiteral("VISUSL_QTY"))}};
  FSqlParams.insert(FSqlParams.end(), changes.Params().begin(), changes.Params().end());
}

void TVisUslOperAdd::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM VISITUSL WHERE (VISUSL_ID = %1)").arg(FId); }

// The diagnoses go first, while the row they refer to still exists; if that statement fails, the
// row itself is not touched.
bool TVisUslOperAdd::DoDelete() {
  if (!ExecSql(QStringLiteral("DELETE FROM VISITDS WHERE VISUSL_ID = %1").arg(FId))) return false;
  return TObjModel::DoDelete();
}

// A row that is not found is no error: the result is still true and the fields keep their values.
// False means that the check or the query failed.
bool TVisUslOperAdd::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
                             "SELECT VisUsl.VISMD_CD, VisUsl.OPER_ID, VisUsl.VISUSL_UET_CNT, VisUsl.VISUSL_UET_QTTY, VisUsl.VISUSL_TOOTH_NMB, "
                             "VisUsl.VISUSL_ID_PAR, VisUsl.VISUSL_CNT, VisUsl.VISUSL_QTY, Op.OPER_CD, Op.OPER_NAME FROM VISITUSL "
                             "VisUsl INNER JOIN OPERATION Op ON (Op.OPER_ID = VisUsl.OPER_ID) WHERE VisUsl.VISUSL_ID = %1")
                             .arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FOwnerId = q->FieldByName("VISMD_CD")->IsNull() ? -1 : q->FieldByName("VISMD_CD")->AsInteger();
    FOper->SetId(q->FieldByName("OPER_ID")->AsInteger());
    FOper->SetOperCd(q->FieldByName("OPER_CD")->AsString());
    FOper->SetName(q->FieldByName("OPER_NAME")->AsString());
    FUetCnt = static_cast<qint16>(q->FieldByName("VISUSL_UET_CNT")->AsInteger());
    FUetQtty = q->FieldByName("VISUSL_UET_QTTY")->AsFloat();
    FToothNmb = q->FieldByName("VISUSL_TOOTH_NMB")->IsNull() ? -1 : static_cast<qint16>(q->FieldByName("VISUSL_TOOTH_NMB")->AsInteger());
    // RowValues reads FParentId, so the stored parent is put there for the snapshot only and the
    // caller's value comes back afterwards. A row stored under 50 whose parent the caller cleared
    // thus shows a change from 50 to null at update.
    const QVariant parent = FParentId;
    FParentId = q->FieldByName("VISUSL_ID_PAR")->Value();
    FRead = RowValues();
    FParentId = parent;
    // These come straight from the row, so a null visit stays null here although FOwnerId holds -1
    // for it.
    FRead.insert(FRead.end() - 1, {{QStringLiteral("VISMD_CD"), q->FieldByName("VISMD_CD")->Value()},
                                   {QStringLiteral("VISUSL_CNT"), q->FieldByName("VISUSL_CNT")->Value()},
                                   {QStringLiteral("VISUSL_QTY"), q->FieldByName("VISUSL_QTY")->Value()}});
  }
  q->Close();
  return true;
}

// The caller sets the operation code in Oper() beforehand. Each failed step is thrown as an
// Exception, so that one handler rolls back and leaves the reason in FLastError.
bool TVisUslOperAdd::SaveOnDate(const QDate& date) {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  TWriteScope scope(tr, TWriteScope::RefuseCallers);  // commits its own row only
  try {
    if (!FOper->FindByCdOnDate(date)) throw Exception(FOper->LastError());
    if (!Post(nullptr)) throw Exception(FLastError);
    tr->Commit();
    return true;
  } catch (const Exception& e) {
    if (tr->InTransaction()) tr->Rollback();
    FLastError = e.Message();
    return false;
  }
}

// Answers true whenever the answer is unknown: on a failed check, a failed query (after showing
// the message) or an empty result. Only a clear 0 from the server gives false.
bool TVisUslOperAdd::UslHasOperations(int uslId) {
  if (!CheckDtMdObj()) return true;
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(),
                           QStringLiteral("SELECT CASE WHEN EXISTS (SELECT USLOPER_ID FROM USLOPERATION WHERE (USL_ID = %1)) THEN "
                                          "CAST(1 AS SMALLINT) ELSE CAST(0 AS SMALLINT) END FROM RDB$DATABASE")
                               .arg(uslId),
                           err);
  if (!q) {
    const Exception e(err);
    ShowExceptionMsg(nullptr, &e, err);
    return true;
  }
  const bool has = q->IsEmpty() || q->Field(0)->AsInteger() == 1;
  q->Close();
  return has;
}

void TVisUslOperAdd::GetMainMdSpcId(int mdPrsSetId, QVariant& mdSpcId) {
  // Set first, so that a failure or an empty answer leaves null and not the caller's earlier
  // value.
  mdSpcId = VarNull();
  if (!CheckDtMdObj()) return;
  const QVariant v = QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT MDSPC_ID FROM GET_MEDPERS_MAIN(%1)").arg(mdPrsSetId), 0);
  if (!VarIsClear(v)) mdSpcId = v;
}

TVisUslOperAddLst::TVisUslOperAddLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TVisUslOperAdd>, dtMdObj), FVisUslIdPar(VarNull()) {
  FXmlListName = QStringLiteral("VisUslOperAddLst");
  FXmlItemName = QStringLiteral("VisUslOperAddObj");
}

bool TVisUslOperAddLst::FillList() {
  FLastError.clear();
  // Without a parent id the call succeeds and the present items stay, as Clear comes only after
  // this test.
  if (VarIsClear(FVisUslIdPar)) return true;
  Clear();
  if (!FillListFromSql(QStringLiteral("SELECT DISTINCT VisUsl.VISUSL_ID FROM VISITUSL VisUsl INNER JOIN OPERATION Op ON "
                                      "(Op.OPER_ID = VisUsl.OPER_ID) WHERE (VisUsl.VISUSL_ID_PAR = %1) ORDER BY Op.OPER_CD")
                           .arg(VarToIntDef(FVisUslIdPar, -1)),
                       true))
    return false;
  // DoLoad restores the parent the item had before, so it is set here; an item without it would be
  // updated as a main service.
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetParentId(FVisUslIdPar);
  return true;
}

bool TVisUslOperAddLst::ContainsOperCd(const QString& code) const {
  for (int i = 0; i < Count(); ++i)
    if (static_cast<TVisUslOperAdd*>(GetItem(i))->Oper()->OperCd() == code) return true;
  return false;
}

// Two items, the first with quantity 1.50 and count 2, give the form "code (Кол УЕТ = 3.00);
// code2". The 0.01 limit applies to the quantity before it is multiplied by the count.
void TVisUslOperAddLst::GetDescr(QString& descr) const {
  if (Count() == 0) {
    descr = QStringLiteral("<Не задано>");
    return;
  }
  descr.clear();
  for (int i = 0; i < Count(); ++i) {
    auto* item = static_cast<TVisUslOperAdd*>(GetItem(i));
    descr += item->Oper()->OperCd();
    if (item->UetQtty() >= 0.01) descr += QStringLiteral(" (Кол УЕТ = %1)").arg(Amount(item->UetQtty() * item->UetCnt()));
    descr += QStringLiteral("; ");
  }
  // Removes the separator after the last item; the list is not empty here, so there is one to
  // remove.
  descr.chop(2);
}
