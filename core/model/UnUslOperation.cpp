/*
 * Stores the dated link between a service and an operation and moves it through XML. The link owns
 * a TOper: the SQL texts use that object's Id, while XML carries its code, so LoadFromXml must
 * resolve the code before a find or insert text is built from the link. FOwnerId holds the service
 * key for the link and for its list.
 */
#include "UnUslOperation.h"

#include "ConvText.h"
#include "Exceptions.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnModelSql.h"
#include "UnOperation.h"

TUslOper::TUslOper(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FOper = new TOper(dtMdObj);
  // The operation object is created first so that this reset reaches it too.
  TUslOper::Clear();
}

TUslOper::~TUslOper() { delete FOper; }

int TUslOper::GetNewId() { return GenNewId(QStringLiteral("GEN_USLOPER_ID")); }

void TUslOper::Clear() {
  TObjModel::Clear();
  // A Null end date is written to the table as NULL. The begin date starts as today, so it is
  // never left invalid by a reset.
  FDtEnd = VarNull();
  FDtBeg = Today();
  if (FOper) FOper->Clear();
}

void TUslOper::GetFindSql(QString& sql) {
  // A link is identified by service, operation and begin date. The same pair from another date is
  // a different link, and the end date plays no part.
  sql = QStringLiteral("SELECT USLOPER_ID FROM USLOPERATION WHERE (USL_ID = %1) AND (OPER_ID = %2) AND (USLOPER_DT_BEG = %3)")
            .arg(FOwnerId)
            .arg(FOper->Id())
            .arg(SqlDate(FDtBeg));
}

void TUslOper::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG, USLOPER_DT_END) VALUES(%1, %2, %3, %4, %5)")
            .arg(FId)
            .arg(FOwnerId)
            .arg(FOper->Id())
            .arg(SqlDate(FDtBeg), SqlQuotedOrNull(FDtEnd));
}

void TUslOper::GetUpdateSql(QString& sql) {
  // USL_ID is not among the written columns, so an update leaves the link with its service even if
  // FOwnerId was changed.
  sql = ParamUpdateSql(QStringLiteral("USLOPERATION"),
                       {{QStringLiteral("OPER_ID"), FOper->Id()},
                        {QStringLiteral("USLOPER_DT_BEG"), FDtBeg},
                        {QStringLiteral("USLOPER_DT_END"), SqlParamOrNull(FDtEnd)},
                        {QStringLiteral("USLOPER_ID"), FId}},
                       QStringLiteral("USLOPER_ID"));
}

void TUslOper::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM USLOPERATION WHERE (USLOPER_ID = %1)").arg(FId); }

bool TUslOper::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT USL_ID, OPER_ID, USLOPER_DT_BEG, USLOPER_DT_END FROM USLOPERATION WHERE USLOPER_ID = %1").arg(FId));
  if (!q) return false;
  // A missing row counts as success and leaves the fields as they were.
  if (q->IsEmpty()) {
    q->Close();
    return true;
  }
  // A NULL operation becomes -1, the "none" value of keys.
  FOper->SetId(q->FieldByName("OPER_ID")->IsNull() ? -1 : q->FieldByName("OPER_ID")->AsInteger());
  FOwnerId = q->FieldByName("USL_ID")->AsInteger();
  FDtBeg = q->FieldByName("USLOPER_DT_BEG")->AsDate();
  FDtEnd = q->FieldByName("USLOPER_DT_END")->Value();
  q->Close();
  // LoadCd is called even for an Id of -1, and its failure fails the whole load although the
  // link's own fields are already set.
  if (!FOper->LoadCd()) {
    FLastError = FOper->LastError();
    return false;
  }
  return true;
}

bool TUslOper::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  QString cd;
  QString beg, end;
  // The texts are only collected here, because the elements may come in any order and the code can
  // be looked up only once the begin date is known.
  XmlForEachChild(node, [&](const QString& name, const QString& text) {
    if (name == QLatin1String("OPER_CD")) cd = text;
    else if (name == QLatin1String("USLOPER_DT_BEG")) beg = text;
    else if (name == QLatin1String("USLOPER_DT_END")) end = text;
  });
  // A blank or absent date keeps the value the object already has, which after Clear is today.
  // Text that is not a date stops the load before the operation is touched.
  if (!beg.trimmed().isEmpty()) {
    const auto d = StrToDate(beg.trimmed());
    if (!d) {
      FLastError = NotDateMsg(beg);
      return false;
    }
    FDtBeg = *d;
  }
  if (!end.trimmed().isEmpty()) {
    const auto d = StrToDate(end.trimmed());
    if (!d) {
      FLastError = NotDateMsg(end);
      return false;
    }
    FDtEnd = *d;
  }
  // An item without a code is accepted: its dates are taken and the operation stays unchanged.
  if (cd.isEmpty()) return true;
  FOper->SetOperCd(cd);
  if (!FOper->FindByCdOnDate(FDtBeg)) {
    FLastError = FOper->LastError();
    return false;
  }
  return true;
}

bool TUslOper::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  try {
    TXmlNode* item = XmlAddChild(parent, FXmlName);
    // A link without a code still produces an item element, but an empty one, which LoadFromXml
    // accepts.
    if (!FOper->OperCd().isEmpty()) {
      XmlAddChild(item, QStringLiteral("OPER_CD"), FOper->OperCd());
      XmlAddChild(item, QStringLiteral("USLOPER_DT_BEG"), DateToStr(FDtBeg));
    }
    return true;
  } catch (const Exception& e) {
    FLastError = QStringLiteral("UslOperId = %1; %2").arg(FId).arg(e.Message());
    return false;
  }
}

TUslOperLst::TUslOperLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TUslOper>, dtMdObj) {
  FXmlListName = QStringLiteral("UslOperLst");
  FXmlItemName = QStringLiteral("UslOperObj");
}

bool TUslOperLst::FillList() {
  Clear();
  // FOwnerId must hold the service key before the call. The query itself returns only link keys.
  return FillListFromSql(QStringLiteral("SELECT USLOPER_ID FROM USLOPERATION WHERE USL_ID = %1").arg(FOwnerId), true);
}
