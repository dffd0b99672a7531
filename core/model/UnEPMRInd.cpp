/*
 * Maps one EPMRIND row to an object and back: loads the row, checks its fields, builds the
 * statements that find, insert, update and delete it, and reads or writes its XML element. The
 * insert and the update share one column list, so a column added there reaches both. The lookup by
 * name leaves its bound value in FSqlParams next to the text it returns. The list class gathers
 * the keys in name order.
 */
#include "UnEPMRInd.h"

#include "ConvText.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnModelSql.h"
#include "VarUtils.h"

TEPMRInd::TEPMRInd(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TEPMRInd::Clear(); }

void TEPMRInd::Clear() {
  TObjModel::Clear();
  FName.clear();
  FIndTpId = -1;
  FSizeNameSh.clear();
  // Null means no unit of measure; CheckFields tests for it.
  FSizeId = VarNull();
  FReq = FValueSet = false;
}

int TEPMRInd::GetNewId() { return GenNewId("GEN_EPMRIND_ID"); }

void TEPMRInd::GetDescr(QString& descr) { descr = QStringLiteral("  Показатель: %1").arg(FId); }

void TEPMRInd::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM EPMRIND WHERE EPMRIND_ID = %1").arg(FId); }

// The name comes from outside files too (the import): bound, never pasted.
void TEPMRInd::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT EPMRIND_ID FROM EPMRIND WHERE (UPPER(EPMRIND_NAME) = UPPER(:EPMRIND_NAME))");
  FSqlParams = {{"EPMRIND_NAME", FName}};
}

TSqlParams TEPMRInd::WrittenValues() const {
  // SIZE_NAME_SH is left out because it belongs to the joined SIZEQTTY row, not to this table.
  return {{"EPMRIND_ID", FId},
          {"EPMRIND_NAME", FName},
          {"EPMRINDTP_ID", int(FIndTpId)},
          {"SIZE_ID", VarIsNull(FSizeId) ? VarNull() : FSizeId},
          {"EPMRIND_SET", FValueSet ? 1 : 0},
          {"EPMRIND_REQ", FReq ? 1 : 0}};
}

void TEPMRInd::GetInsertSql(QString& sql) { sql = ParamInsertSql("EPMRIND", WrittenValues()); }

void TEPMRInd::GetUpdateSql(QString& sql) { sql = ParamUpdateSql("EPMRIND", WrittenValues(), "EPMRIND_ID"); }

bool TEPMRInd::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
      "SELECT EInd.EPMRIND_ID, EInd.EPMRIND_NAME, EInd.EPMRINDTP_ID, EInd.SIZE_ID, EInd.EPMRIND_SET, "
      "EInd.EPMRIND_REQ, S.SIZE_NAME_SH FROM EPMRIND EInd LEFT OUTER JOIN SIZEQTTY S ON (S.SIZE_ID = "
      "EInd.SIZE_ID) WHERE (EInd.EPMRIND_ID = %1)").arg(FId));
  if (!q) return false;
  // When no row has this key the fields keep their values and the load still returns true.
  if (!q->IsEmpty()) {
    FName = VarToStr(q->FieldValue("EPMRIND_NAME"));
    const QVariant tp = q->FieldValue("EPMRINDTP_ID");
    // A null kind must become -1: toInt would give 0, which CheckFields treats as a numeric kind.
    FIndTpId = VarIsNull(tp) ? -1 : short(tp.toInt());
    FSizeId = q->FieldValue("SIZE_ID");
    FValueSet = q->FieldValue("EPMRIND_SET").toInt() == 1;
    FReq = q->FieldValue("EPMRIND_REQ").toInt() == 1;
    FSizeNameSh = VarToStr(q->FieldValue("SIZE_NAME_SH"));
  }
  q->Close();
  return true;
}

// Kinds 0 and 2 need a unit, kind 1 must not have one, and other kinds, -1 included, pass without
// a unit check. The name is tested first, so a nameless indicator of kind 0 reports only the name.
bool TEPMRInd::CheckFields(QString& message) const {
  message.clear();
  if (FName.trimmed().isEmpty())
    message = QStringLiteral("Не указано значение поля 'Наименование'!");
  else if ((FIndTpId == 0 || FIndTpId == 2) && VarIsNull(FSizeId))
    message = QStringLiteral("Для числового показателя не указана 'Единица измерения'!");
  else if (FIndTpId == 1 && !VarIsNull(FSizeId))
    message = QStringLiteral("Для текстового показателя 'Единица измерения' не указывается!");
  return message.isEmpty();
}

bool TEPMRInd::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  TXmlNode* item = XmlAddChild(parent, FXmlName);
  XmlAddChild(item, "EPMRIND_ID", QString::number(FId));
  XmlAddChild(item, "EPMRIND_NAME", FName);
  XmlAddChild(item, "EPMRINDTP_ID", QString::number(FIndTpId));
  if (!FSizeNameSh.trimmed().isEmpty()) XmlAddChild(item, "SIZE_NAME_SH", FSizeNameSh);
  return true;
}

bool TEPMRInd::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  bool ok = true;
  XmlForEachChild(node, [&](const QString& name, const QString& text) {
    if (name == QLatin1String("EPMRIND_NAME")) {
      FName = text;
    } else if (name == QLatin1String("EPMRINDTP_ID")) {
      const auto v = StrToInt(text.trimmed());
      // Only the first bad number is reported. Reading goes on to the last child, FIndTpId keeps
      // its earlier value, and the method returns false at the end.
      if (!v && ok) {
        ok = false;
        FLastError = QStringLiteral("EPMRIndId = %1; ").arg(FId) + NotIntMsg(text);
      }
      if (v) FIndTpId = short(*v);
    }
  });
  return ok;
}

TEPMRIndLst::TEPMRIndLst(TDtMdObj* dtMdObj) : TObjModelLst(true, &ObjModelCreate<TEPMRInd>, dtMdObj) {
  SetXmlListName("EPMRIndLst");
  SetXmlItemName("EPMRIndObj");
  SetXmlFileName("EPMRIND");
}

bool TEPMRIndLst::FillList() {
  return FillListFromSql("SELECT EPMRIND_ID FROM EPMRIND ORDER BY EPMRIND_NAME", false);
}
