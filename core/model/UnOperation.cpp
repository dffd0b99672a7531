#include "UnOperation.h"

#include "DataSet.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "DMQry.h"
#include "IBQuery.h"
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
}  // namespace

TOper::TOper(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FCombinedLst = new TOperCombinedLst(true, dtMdObj);
  TOper::Clear();
}

TOper::~TOper() { delete FCombinedLst; }

int TOper::GetNewId() { return GenNewId(QStringLiteral("GEN_OPER_ID")); }

void TOper::Clear() {
  TObjModel::Clear();
  FName.clear();
  FOperCd.clear();
  FDtEnd = VarNull();
  FDtBeg = Today();
  if (FCombinedLst) FCombinedLst->Clear();
}

bool TOper::CheckDependents() {
  FHasDependents = false;
  FLastError.clear();
  for (const TOperRef& r : cOperRefs) {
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
  return true;
}

bool TOper::DoDelete() {
  FLastError.clear();
  if (!CheckDependents()) return false;
  if (FHasDependents && FReplaceCode == -1) return false;
  // The pairs of a deleted operation would point at nothing.
  if (!ExecSql(QStringLiteral("DELETE FROM OPERATIONCOMBINED WHERE (OPER_ID = %1) OR (OPER_ID_CMBN = %1)").arg(FId)))
    return false;
  return TObjModel::DoDelete();
}

void TOper::GetFindSql(QString& sql) {
  FOperCd = OperCdNormalize(FOperCd);
  sql = QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE OPER_CD = %1").arg(SqlStr(FOperCd));
}

bool TOper::CodeWritable() const { return FOperCd.length() <= cCdMaxLen && !FOperCd.trimmed().isEmpty(); }

void TOper::GetInsertSql(QString& sql) {
  sql.clear();
  if (!CodeWritable()) return;
  sql = QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END) VALUES(%1, %2, %3, %4, %5)")
            .arg(FId)
            .arg(SqlStr(FOperCd), SqlStr(FName.left(cNameMaxLen)), SqlDate(FDtBeg), SqlQuotedOrNull(FDtEnd));
}

void TOper::GetUpdateSql(QString& sql) {
  sql.clear();
  if (!CodeWritable()) return;
  sql = QStringLiteral("UPDATE OPERATION SET OPER_NAME = %1, OPER_DT_END = %2 WHERE OPER_ID = %3")
            .arg(SqlStr(FName.left(cNameMaxLen)), SqlQuotedOrNull(FDtEnd), QString::number(FId));
}

void TOper::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM OPERATION WHERE OPER_ID = %1").arg(FId); }

bool TOper::Load() {
  FLastError.clear();
  TIBQuery* q =
      OpenRead(QStringLiteral("SELECT OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END FROM OPERATION WHERE OPER_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FOperCd = q->FieldByName("OPER_CD")->AsString();
    FName = q->FieldByName("OPER_NAME")->AsString();
    FDtBeg = q->FieldByName("OPER_DT_BEG")->AsDate();
    FDtEnd = q->FieldByName("OPER_DT_END")->Value();
  }
  q->Close();
  for (TObjDependent kind : FDetails) {
    if (kind != odOperationCombined) continue;
    FCombinedLst->SetOwnerId(FId);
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
  if (FOperCd.isEmpty()) return true;
  if (!CheckDtMdObj()) return false;
  const QString d = SqlDate(date);
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT OPER_ID, OPER_NAME FROM OPERATION WHERE (OPER_CD = %1) AND ((%2 BETWEEN OPER_DT_BEG AND OPER_DT_END) "
                     "OR ((OPER_DT_BEG <= %2) AND (OPER_DT_END IS NULL)))")
          .arg(SqlStr(FOperCd), d));
  if (!q) return false;
  const bool found = !q->IsEmpty() && !q->FieldByName("OPER_ID")->IsNull();
  if (found) {
    FId = q->FieldByName("OPER_ID")->AsInteger();
    FName = q->FieldByName("OPER_NAME")->AsString();
  }
  q->Close();
  if (!found)
    FLastError = QStringLiteral("Значение %1 поля '%2' не найдено в справочнике '%3'")
                     .arg(FOperCd, QStringLiteral("Медицинская услуга"), QStringLiteral("Номенклатура медицинских услуг (V001)"));
  return found;
}

bool TOper::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  XmlForEachChild(node, [this](const QString& name, const QString& text) {
    if (name == QLatin1String("S_CODE")) FOperCd = text;
    else if (name == QLatin1String("NAME")) FName = text;
    else if (name == QLatin1String("DATEOUT") && !text.trimmed().isEmpty()) FDtEnd = text;
  });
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
        const QString text = XmlNodeText(c);
        const std::optional<int> v = StrToInt(text.trimmed());
        if (!v) {
          FLastError = NotIntMsg(text);
          return false;
        }
        FIdMin = *v;
      } else if (name == QLatin1String("data")) {
        data = true;
        if (!add(c)) return false;
      } else if (name == QLatin1String("S_CODE")) {
        code = true;
      }
    }
    if (!data && code && !add(entry)) return false;
  }
  return true;
}
