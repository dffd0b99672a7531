/*
 * Finds, stores, deletes and imports rows of OPERATION. The steps share FOperCd: the find
 * normalises it in place, so an insert made after the find binds the same form that was searched
 * for. A delete first looks for referring rows, passes the answer on in FHasDependents, and then
 * either stops or removes the pairs and last the row itself. Failures come back as false with the
 * text in FLastError, and a missing row counts as a failure in the lookup by date but not in the
 * loads.
 */
#include "UnOperation.h"

#include "AppHandlers.h"
#include "DataSet.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "DMObj.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "IBQuery.h"
#include "RefInUse.h"
#include "UnModelSql.h"
#include "UnOperationCombined.h"
#include "ConvText.h"
#include "VarUtils.h"
#include "XMLDocument.h"

namespace {
// Tables whose OPER_ID refers to an operation, in the order of the kinds.
struct TOperRef {
  const char* Table;
  const char* Caption;
};
// The check stops at the first hit, so this order decides which table the user is told about.
// Table goes into the SQL text as it stands and must name a table with an OPER_ID column.
const TOperRef cOperRefs[] = {
    {"CLINSTATGRPATTR", "Атрибуты КСГ"},
    {"MEDSPECOPER", "Медицинская услуга для специальности"},
    {"OPERATIONIMPLANT", "Имплант для медицинской услуги"},
    {"OPERATIONUET", "УЕТ для медицинской услуги"},
    {"PERSCURSOPER", "Операция курса лечения"},
    {"PERSDIR", "Направление"},
    {"USLOPERATION", "Номенклатура услуги"},
    {"VISITUSL", "Услуга при посещении"},
    {"WORKENVUSL", "Номенклатурный код услуги для условия труда"},
};

// The code as a find's value: a code longer than the column cannot be
// stored, so it finds nothing (NULL equals no row) instead of failing the
// bound comparison on its length.
QVariant operFindCdValue(const QString& cd) {
  // Both callers normalise first, so the limit applies to the normalised code: 19 characters are
  // bound as they are, 20 become NULL.
  return cd.length() <= TOper::cCdMaxLen ? QVariant(cd) : VarNull();
}
}  // namespace

TOper::TOper(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TOper::Clear(); }

// Made on first use: the thousands of operations of a book load never read
// their pairs and so carry no list of their own.
TOperCombinedLst* TOper::CombinedLst() const {
  // FCombinedLst is mutable so that this const getter can build it. The list is created as owner
  // of its items, and the operation owns the list.
  if (!FCombinedLst) FCombinedLst = new TOperCombinedLst(true, FDtMdObj);
  return FCombinedLst;
}

// Deleting a null pointer does nothing, so an operation that never used its pairs needs no test.
// The header only forward-declares the list type, so this body has to stay where the full type is
// included.
TOper::~TOper() { delete FCombinedLst; }

int TOper::GetNewId() { return GenNewId(QStringLiteral("GEN_OPER_ID")); }

void TOper::Clear() {
  TObjModel::Clear();
  FName.clear();
  FOperCd.clear();
  FDtEnd = VarNull();
  // A cleared operation is valid from today with no end.
  FDtBeg = Today();
  // Going through CombinedLst() here would create a list for every operation, as the constructor
  // calls Clear. An existing list is emptied and kept for reuse.
  if (FCombinedLst) FCombinedLst->Clear();
}

// The return value tells whether the check could run, not what it found: true with FHasDependents
// set means the operation is in use. Callers have to look at both.
bool TOper::CheckDependents() {
  FHasDependents = false;
  FLastError.clear();
  for (const TOperRef& r : cOperRefs) {
    // RDB$DATABASE is Firebird's system table with a single row, so the query yields one row when
    // a reference exists and none otherwise, however many rows refer to the operation.
    const QString sql =
        QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT OPER_ID FROM %1 WHERE (OPER_ID = %2))")
            .arg(QLatin1String(r.Table))
            .arg(FId);
    TIBQuery* q = OpenRead(sql);
    if (!q) return false;
    const bool hit = !q->IsEmpty() && !q->Field(0)->IsNull();
    q->Close();
    if (hit) {
      FHasDependents = true;
      FLastError = QStringLiteral("Существуют зависимые объекты в таблице \"%1\" (%2)")
                       .arg(QString::fromUtf8(r.Caption), QLatin1String(r.Table));
      return true;
    }
  }
  // Any other row that names the operation (a record template's item, ...).
  return CheckRefKeyInUse();
}

bool TOper::DoDelete() {
  FLastError.clear();
  if (!CheckDependents()) return false;
  // Dependents block the delete only while FReplaceCode is -1. With another value the delete goes
  // on although they were found.
  if (FHasDependents && FReplaceCode == -1) return false;
  if (FReplaceCode == -1) {
    // The pairs of a deleted operation would point at nothing: they go with it.
    try {
      // RefDeleteAlong reports trouble by throwing; this method answers with false and FLastError,
      // so the exception is turned into that here.
      RefDeleteAlong(FDtMdObj, RefKey(), FId);
    } catch (const std::exception& e) {
      FLastError = ExceptionMessage(e);
      return false;
    }
  } else if (!ExecSql(QStringLiteral("DELETE FROM OPERATIONCOMBINED WHERE (OPER_ID = %1) OR (OPER_ID_CMBN = %1)").arg(FId))) {
    return false;
  }
  // The row goes last: if removing the pairs fails, the method has already returned and the
  // operation is still there.
  return TObjModel::DoDelete();
}

// The find, insert and update are constant texts with bound values: each is
// prepared once per connection and shared by every operation posted on it.
void TOper::GetFindSql(QString& sql) {
  // The normalised code is written back to the field, not just bound, so that a following insert
  // stores what was searched for.
  FOperCd = OperCdNormalize(FOperCd);
  FSqlParams = {{QStringLiteral("OPER_CD"), operFindCdValue(FOperCd)}};
  sql = QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE OPER_CD = :OPER_CD");
}

// The length is taken from the untrimmed text because that is what gets bound: 19 characters pass,
// 20 fail, and three spaces fail as blank.
bool TOper::CodeWritable() const { return FOperCd.length() <= cCdMaxLen && !FOperCd.trimmed().isEmpty(); }

void TOper::GetInsertSql(QString& sql) {
  sql.clear();
  // An unusable code leaves the text empty, whereas a name that is too long is merely cut to
  // cNameMaxLen.
  if (!CodeWritable()) return;
  sql = ParamInsertSql(QStringLiteral("OPERATION"), {{QStringLiteral("OPER_ID"), FId},
                                                      {QStringLiteral("OPER_CD"), FOperCd},
                                                      {QStringLiteral("OPER_NAME"), FName.left(cNameMaxLen)},
                                                      {QStringLiteral("OPER_DT_BEG"), FDtBeg},
                                                      {QStringLiteral("OPER_DT_END"), SqlParamValue(FDtEnd)}});
}

// Only the name and the end date are written; a changed code or begin date stays in memory. The
// code must still be loaded or set, since a blank one leaves the text empty.
void TOper::GetUpdateSql(QString& sql) {
  sql.clear();
  if (!CodeWritable()) return;
  sql = ParamUpdateSql(QStringLiteral("OPERATION"), {{QStringLiteral("OPER_NAME"), FName.left(cNameMaxLen)},
                                                      {QStringLiteral("OPER_DT_END"), SqlParamValue(FDtEnd)},
                                                      {QStringLiteral("OPER_ID"), FId}},
                       QStringLiteral("OPER_ID"));
}

void TOper::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM OPERATION WHERE OPER_ID = %1").arg(FId); }

bool TOper::DoLoad() {
  FLastError.clear();
  TIBQuery* q =
      OpenRead(QStringLiteral("SELECT OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END FROM OPERATION WHERE OPER_ID = %1").arg(FId));
  if (!q) return false;
  // A missing row is not an error: the fields keep their values and the method still returns true.
  if (!q->IsEmpty()) {
    FOperCd = q->FieldByName("OPER_CD")->AsString();
    FName = q->FieldByName("OPER_NAME")->AsString();
    FDtBeg = q->FieldByName("OPER_DT_BEG")->AsDate();
    FDtEnd = q->FieldByName("OPER_DT_END")->Value();
  }
  q->Close();
  // Pairs are read only when FDetails asks for them. The owner has to be set before the load
  // because the list's query filters by it, and the call to CombinedLst() ensures that
  // FCombinedLst can be used directly below.
  for (TObjDependent kind : FDetails) {
    if (kind != odOperationCombined) continue;
    CombinedLst()->SetOwnerId(FId);
    if (!FCombinedLst->LoadFromDataSet()) {
      FLastError = FCombinedLst->LastError();
      return false;
    }
  }
  return true;
}

bool TOper::LoadCd() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT OPER_CD FROM OPERATION WHERE OPER_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) FOperCd = q->Field(0)->AsString();
  q->Close();
  return true;
}

bool TOper::FindByCdOnDate(const QDate& date) {
  FLastError.clear();
  FOperCd = OperCdNormalize(FOperCd);
  // FId is left as it was, so a caller reusing the object must clear it first or it will read the
  // previous key.
  if (FOperCd.isEmpty()) return true;
  if (!CheckDtMdObj()) return false;
  // Both ends of the range are inclusive. With an open end BETWEEN gives NULL, so the second half
  // decides: begin 01.01.2012, no end, date 01.05.2020 matches through it.
  static const QString sql =
      QStringLiteral("SELECT OPER_ID, OPER_NAME FROM OPERATION WHERE (OPER_CD = :CD) AND ((:DT BETWEEN OPER_DT_BEG AND OPER_DT_END) "
                     "OR ((OPER_DT_BEG <= :DT) AND (OPER_DT_END IS NULL)))");
  bool found = false;
  try {
    TIBSQL* q = FDtMdObj->RunShared(sql, {{QStringLiteral("CD"), operFindCdValue(FOperCd)}, {QStringLiteral("DT"), date}}, false);
    found = !q->Eof() && !q->Fields(0).IsNull();
    // The key and the name are taken over; the validity dates of the row found are not loaded.
    if (found) {
      FId = q->Fields(0).AsVariant().toInt();
      FName = q->Fields(1).AsVariant().toString();
    }
    q->Close();
  } catch (const Exception& e) {
    FLastError = FailedSqlText(e, sql);
    return false;
  }
  if (!found)
    FLastError = QStringLiteral("Значение %1 поля '%2' не найдено в справочнике '%3'")
                     .arg(FOperCd, QStringLiteral("Медицинская услуга"), QStringLiteral("Номенклатура медицинских услуг (V001)"));
  return found;
}

bool TOper::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  // Elements with other names are ignored. A blank DATEOUT leaves the end date alone, which after
  // Clear means still open.
  XmlForEachChild(node, [this](const QString& name, const QString& text) {
    if (name == QLatin1String("S_CODE")) FOperCd = text;
    else if (name == QLatin1String("NAME")) FName = text;
    else if (name == QLatin1String("DATEOUT") && !text.trimmed().isEmpty()) FDtEnd = text;
  });
  // Every imported operation gets this fixed begin date in place of the current day set by Clear.
  FDtBeg = QDate(2012, 1, 1);
  return true;
}

TOperLst::TOperLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TOper>, dtMdObj) {
  FXmlRootName = QStringLiteral("book");
  FXmlListName = QStringLiteral("entries");
  FXmlItemName = QStringLiteral("entry");
}

bool TOperLst::LoadFromXmlNode(TXmlNode* listNode) {
  FLastError.clear();
  const auto add = [&](TXmlNode* node) {
    auto* oper = new TOper(FDtMdObj);
    oper->Clear();
    oper->SetXmlName(FXmlItemName);
    // The object is not in the list yet, so it has to be freed here. Operations added before the
    // failure stay in the list.
    if (!oper->LoadFromXml(node)) {
      FLastError = oper->LastError();
      delete oper;
      return false;
    }
    Add(oper);
    return true;
  };
  for (TXmlNode* entry = XmlFirstChild(listNode); entry; entry = XmlNextSibling(entry)) {
    if (XmlNodeName(entry) != FXmlItemName) continue;
    bool data = false, code = false;
    for (TXmlNode* c = XmlFirstChild(entry); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      if (name == QLatin1String("ID_MIN")) {
        if (!ReadIdMin(c)) return false;
      } else if (name == QLatin1String("data")) {
        data = true;
        if (!add(c)) return false;
      } else if (name == QLatin1String("S_CODE")) {
        code = true;
      }
    }
    // The entry's own code counts only when it had no "data" child: an entry with S_CODE and two
    // "data" children gives two operations, not three. This can be decided only after all children
    // were seen.
    if (!data && code && !add(entry)) return false;
  }
  return true;
}
