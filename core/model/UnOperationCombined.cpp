/*
 * Stores and reads pairs of operations, and turns the two codes of an imported pair into keys.
 * Both ways of reading a pair use one joined query, so the code and name of the second operation
 * arrive with the row and need no further lookup. The import goes through TOper and uses the
 * pair's begin date for both codes. The list opens that same query for one owner on one date.
 */
#include "UnOperationCombined.h"

#include "DataSet.h"
#include "Exceptions.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "IBQuery.h"
#include "UnModelSql.h"
#include "UnOperation.h"

namespace {
// The join follows OPER_ID_CMBN, so the code and name belong to the second operation, not to the
// owner. The aliases are the field names read by both load methods, and the trailing space lets a
// WHERE be appended directly.
const char* const cCmbnSelect =
    "SELECT OpCmbn.OPERCMBN_ID, OpCmbn.OPER_ID, OpCmbn.OPER_ID_CMBN, OpCmbn.OPERCMBN_DT_BEG, OpCmbn.OPERCMBN_DT_END, "
    "Op.OPER_CD AS OPERCMBN_CD, Op.OPER_NAME AS OPERCMBN_NAME FROM OPERATIONCOMBINED OpCmbn "
    "INNER JOIN OPERATION Op ON (Op.OPER_ID = OpCmbn.OPER_ID_CMBN) ";
}  // namespace

TOperCombined::TOperCombined(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TOperCombined::Clear(); }

int TOperCombined::GetNewId() { return GenNewId(QStringLiteral("GEN_OPERCMBN_ID")); }

void TOperCombined::Clear() {
  TObjModel::Clear();
  FDtEnd = VarNull();
  FDtBeg = Today();
  // -1 stands for no second operation chosen yet.
  FOperIdCmbn = -1;
  FCmbnName.clear();
  FCmbnCd.clear();
  FOperCd.clear();
}

// A pair is recognised by owner, second operation and begin date. The same two operations with
// another begin date are another row, while a different end date is not.
void TOperCombined::GetFindSql(QString& sql) {
  sql = QStringLiteral(
            "SELECT OPERCMBN_ID FROM OPERATIONCOMBINED WHERE (OPER_ID = %1) AND (OPER_ID_CMBN = %2) AND (OPERCMBN_DT_BEG = %3)")
            .arg(FOwnerId)
            .arg(FOperIdCmbn)
            .arg(SqlDate(FDtBeg));
}

// Both keys must be set by now: the owner's comes from the list or the XML import, the second from
// SetOperIdCmbn or the import.
void TOperCombined::GetInsertSql(QString& sql) {
  sql = QStringLiteral(
            "INSERT INTO OPERATIONCOMBINED (OPERCMBN_ID, OPER_ID, OPER_ID_CMBN, OPERCMBN_DT_BEG, OPERCMBN_DT_END) VALUES(%1, %2, %3, %4, %5)")
            .arg(FId)
            .arg(FOwnerId)
            .arg(FOperIdCmbn)
            .arg(SqlDate(FDtBeg), SqlQuotedOrNull(FDtEnd));
}

// Unlike the insert, the values are bound. The owner and both dates are rewritten too, so they
// must hold the row's values even if only one of them was changed.
void TOperCombined::GetUpdateSql(QString& sql) {
  sql = ParamUpdateSql(QStringLiteral("OPERATIONCOMBINED"),
                       {{QStringLiteral("OPER_ID"), FOwnerId},
                        {QStringLiteral("OPER_ID_CMBN"), FOperIdCmbn},
                        {QStringLiteral("OPERCMBN_DT_BEG"), FDtBeg},
                        {QStringLiteral("OPERCMBN_DT_END"), SqlParamOrNull(FDtEnd)},
                        {QStringLiteral("OPERCMBN_ID"), FId}},
                       QStringLiteral("OPERCMBN_ID"));
}

void TOperCombined::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM OPERATIONCOMBINED WHERE (OPERCMBN_ID = %1)").arg(FId);
}

bool TOperCombined::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QLatin1String(cCmbnSelect) + QStringLiteral("WHERE OpCmbn.OPERCMBN_ID = %1").arg(FId));
  if (!q) return false;
  // When the key finds no row, the fields stay as they were and the result is still true.
  if (!q->IsEmpty()) {
    FOperIdCmbn = q->FieldByName("OPER_ID_CMBN")->AsInteger();
    FOwnerId = q->FieldByName("OPER_ID")->AsInteger();
    FCmbnCd = q->FieldByName("OPERCMBN_CD")->AsString();
    FCmbnName = q->FieldByName("OPERCMBN_NAME")->AsString();
    FDtBeg = q->FieldByName("OPERCMBN_DT_BEG")->AsDate();
    FDtEnd = q->FieldByName("OPERCMBN_DT_END")->Value();
  }
  q->Close();
  return true;
}

// The data set needs all seven columns of cCmbnSelect; if reading one throws, the method returns
// false and the fields read before it keep their new values.
bool TOperCombined::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    FOwnerId = ds->FieldByName("OPER_ID")->AsInteger();
    FId = ds->FieldByName("OPERCMBN_ID")->AsInteger();
    FOperIdCmbn = ds->FieldByName("OPER_ID_CMBN")->AsInteger();
    FCmbnCd = ds->FieldByName("OPERCMBN_CD")->AsString();
    FCmbnName = ds->FieldByName("OPERCMBN_NAME")->AsString();
    FDtBeg = ds->FieldByName("OPERCMBN_DT_BEG")->AsDate();
    FDtEnd = ds->FieldByName("OPERCMBN_DT_END")->Value();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TOperCombined::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  XmlForEachChild(node, [this](const QString& name, const QString& text) {
    if (name == QLatin1String("OPER_CD")) FOperCd = text;
    else if (name == QLatin1String("OPERCMBN_CD")) FCmbnCd = text;
    else if (name == QLatin1String("OPERCMBN_DT_BEG") && !text.trimmed().isEmpty()) {
      // A date that cannot be parsed is passed over, and the begin date already set, today after
      // Clear, is used for the lookups.
      if (auto d = StrToDate(text.trimmed())) FDtBeg = *d;
    }
  });
  // The lookups wait until the whole node is read because both depend on FDtBeg, so the elements
  // may come in any order.
  TOper oper(FDtMdObj);
  oper.SetOperCd(FOperCd);
  if (!oper.FindByCdOnDate(FDtBeg)) {
    FLastError = oper.LastError();
    return false;
  }
  FOwnerId = oper.Id();
  // An empty code makes the lookup succeed without touching the id, so the object is cleared
  // before it is used for the second code.
  oper.Clear();
  oper.SetOperCd(FCmbnCd);
  if (!oper.FindByCdOnDate(FDtBeg)) {
    FLastError = oper.LastError();
    return false;
  }
  FOperIdCmbn = oper.Id();
  return true;
}

TOperCombinedLst::TOperCombinedLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TOperCombined>, dtMdObj) {
  FXmlListName = QStringLiteral("OperCombinedLst");
  FXmlItemName = QStringLiteral("OperCombinedObj");
}

// Takes pairs whose range includes FOnDate, both ends counted; a pair without an end date
// qualifies from its begin date on. FOwnerId and FOnDate must be set before the call.
TDataSet* TOperCombinedLst::OpenDataSet() {
  const QString d = SqlDate(FOnDate);
  const QString sql = QLatin1String(cCmbnSelect) +
                      QStringLiteral("WHERE (OpCmbn.OPER_ID = %1) AND ((%2 BETWEEN OpCmbn.OPERCMBN_DT_BEG AND OpCmbn.OPERCMBN_DT_END) "
                                     "OR ((OpCmbn.OPERCMBN_DT_BEG <= %2) AND (OpCmbn.OPERCMBN_DT_END IS NULL)))ORDER BY Op.OPER_CD")
                          .arg(FOwnerId)
                          .arg(d);
  if (!FQry) {
    FLastError = QStringLiteral("НД объектов не создан!");
    return nullptr;
  }
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, err);
  if (!q) FLastError = err;
  // On success the query is handed over open for the caller to read; on failure the result is null
  // and FLastError holds the reason.
  return q;
}
