#include "UnUsl.h"

#include "ConvText.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnModelSql.h"
#include "UnPodr.h"
#include "UnUslOperation.h"
#include "UnUslPodr.h"
#include "UnUslPrice.h"
#include "UnVisGl.h"

#include <cassert>

namespace {
int IntOrMinus1(TField* f) { return f->IsNull() ? -1 : f->AsInteger(); }
// A whole number read from an XML element; raises EConvertError otherwise.
int XmlInt(const QString& text) {
  const auto v = StrToInt(text.trimmed());
  if (!v) throw EConvertError(NotIntMsg(text));
  return *v;
}
// Loads a child list of the service (OwnerId = the service).
bool LoadChildList(TObjModelLst* lst, int ownerId, QString& error) {
  lst->SetOwnerId(ownerId);
  if (lst->LoadAll()) return true;
  error = lst->LastError();
  return false;
}
}  // namespace

TUslVisGlLst::TUslVisGlLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TVisGl>, dtMdObj) {
  FXmlListName = QStringLiteral("UslVisGlLst");
  FXmlItemName = QStringLiteral("UslVisGlObj");
}

TUslLst::TUslLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TUsl>, dtMdObj) {
  FXmlListName = QStringLiteral("UslLst");
  FXmlItemName = QStringLiteral("UslObj");
}

TUsl::TUsl(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  TUsl::Clear();
  FPriceLst = new TUslPriceLst(true, dtMdObj);
  FOperLst = new TUslOperLst(true, dtMdObj);
  FVisGlLst = new TUslVisGlLst(true, dtMdObj);
  FPodrLst = new TUslPodrLst(true, dtMdObj);
}

TUsl::~TUsl() {
  delete FPodrLst;
  delete FVisGlLst;
  delete FOperLst;
  delete FPriceLst;
}

void TUsl::Clear() {
  TObjModel::Clear();
  FCdExt.clear();
  FCdJoin.clear();
  FNameJoin.clear();
  FLev = 0;
  FCde.clear();
  FName.clear();
  FMmCnt = 10;
  FChosen = false;
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FPriceLst), static_cast<TObjModelLst*>(FOperLst),
                            static_cast<TObjModelLst*>(FVisGlLst), static_cast<TObjModelLst*>(FPodrLst)})
    if (lst) lst->Clear();
  FSelrCd = -1;
  FDtBeg = Today();
  FUslGrpCd = -1;
  FCalcForWork = FIsPodush = FIsTele = FPrsDirReq = FOperReq = false;
  FUslTpId = -1;
}

int TUsl::GetNewId() { return GenNewId(QStringLiteral("GEN_USL_ID")); }

void TUsl::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT USL_CD FROM USL WHERE (USL_ID_PAR %1) AND (USL_CDE = %2)")
            .arg(SqlEqValueOrIsNull(VarIsClear(FParentId) ? VarNull() : FParentId), SqlStr(FCde));
}

void TUsl::GetInsertSql(QString& sql) {
  const QStringList values{QString::number(FId),
                           VarIsClear(FParentId) ? QStringLiteral("NULL") : SqlValueOrNull(FParentId),
                           SqlStr(FCde),
                           SqlStr(FCdJoin),
                           SqlStr(FName),
                           SqlStr(FName.left(cNameShLen)),
                           SqlStr(FNameJoin),
                           QString::number(FUslGrpCd),
                           QString::number(FSelrCd),
                           QString::number(FLev),
                           SqlDate(FDtBeg),
                           SqlBool(FCalcForWork),
                           SqlBool(FIsPodush),
                           SqlBool(FIsTele),
                           SqlBool(FPrsDirReq),
                           SqlBool(FOperReq),
                           QString::number(FUslTpId)};
  sql = QStringLiteral(
            "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_SH, USL_NAME_JOIN, USLGRP_CD, SELR_CD, "
            "USL_LEV, USL_DT_BEG, USL_CALC_FOR_WORK, USL_IS_PODUSH, USL_IS_TELE, USL_PRSDIR_REQ, USL_OPER_REQ, USLTP_ID) VALUES(%1)")
            .arg(values.join(QStringLiteral(", ")));
}

bool TUsl::LoadWithDetails() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
                             "SELECT USL_ID_PAR, USL_CDE, USL_CD_EXT, USL_LEV, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USL_MM_CNT, SELR_CD, "
                             "USLGRP_CD, USL_CALC_FOR_WORK, USL_IS_PODUSH, USL_IS_TELE, USL_PRSDIR_REQ, USL_OPER_REQ FROM USL  "
                             "WHERE (USL_CD = %1)")
                             .arg(FId));
  if (!q) return false;
  if (q->IsEmpty()) {
    q->Close();
    FLastError = QStringLiteral("Услуга с Id: %1 не найдена!").arg(FId);
    return false;
  }
  FParentId = q->FieldByName("USL_ID_PAR")->Value();
  FCde = q->FieldByName("USL_CDE")->AsString();
  FCdExt = q->FieldByName("USL_CD_EXT")->AsString();
  FLev = static_cast<qint16>(q->FieldByName("USL_LEV")->AsInteger());
  FName = q->FieldByName("USL_NAME")->AsString();
  FCdJoin = q->FieldByName("USL_CD_JOIN")->AsString();
  FNameJoin = q->FieldByName("USL_NAME_JOIN")->AsString();
  FMmCnt = q->FieldByName("USL_MM_CNT")->IsNull() ? 10 : static_cast<qint16>(q->FieldByName("USL_MM_CNT")->AsInteger());
  FSelrCd = IntOrMinus1(q->FieldByName("SELR_CD"));
  FUslGrpCd = IntOrMinus1(q->FieldByName("USLGRP_CD"));
  FCalcForWork = q->FieldByName("USL_CALC_FOR_WORK")->AsInteger() == 1;
  FIsPodush = q->FieldByName("USL_IS_PODUSH")->AsInteger() == 1;
  FIsTele = q->FieldByName("USL_IS_TELE")->AsInteger() == 1;
  FPrsDirReq = q->FieldByName("USL_PRSDIR_REQ")->AsInteger() == 1;
  FOperReq = q->FieldByName("USL_OPER_REQ")->AsInteger() == 1;
  q->Close();
  return LoadDetailLists(true);
}

bool TUsl::LoadDetailLists(bool withPrices) {
  for (TObjDependent kind : FDetails) {
    TObjModelLst* lst = kind == odUslOperation ? static_cast<TObjModelLst*>(FOperLst)
                        : kind == odUslPodr    ? static_cast<TObjModelLst*>(FPodrLst)
                        : kind == odUslPrice && withPrices ? static_cast<TObjModelLst*>(FPriceLst)
                                                           : nullptr;
    if (lst && !LoadChildList(lst, FId, FLastError)) return false;
  }
  return true;
}

bool TUsl::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    FId = ds->FieldByName("USL_CD")->AsInteger();
    FParentId = ds->FieldByName("USL_ID_PAR")->Value();
    FCde = ds->FieldByName("USL_CDE")->AsString();
    FCdExt = ds->FieldByName("USL_CD_EXT")->AsString();
    FName = ds->FieldByName("USL_NAME")->AsString();
    FNameJoin = ds->FieldByName("USL_NAME_JOIN")->AsString();
    FLev = static_cast<qint16>(ds->FieldByName("USL_LEV")->AsInteger());
    FSelrCd = IntOrMinus1(ds->FieldByName("SELR_CD"));
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  return LoadDetailLists(false);
}

bool TUsl::Post(TStringList* log) {
  if (!TObjModel::Post(log)) return false;
  if (FId == -1 || FOperLst->Count() == 0) return true;
  for (int i = 0; i < FOperLst->Count(); ++i) FOperLst->GetItem(i)->SetOwnerId(FId);
  if (FOperLst->PostAll(log)) return true;
  FLastError = FOperLst->LastError();
  return false;
}

bool TUsl::SaveToXml(TXmlNode* parent) {
  assert(parent && !FXmlName.isEmpty());
  FLastError.clear();
  try {
    TXmlNode* item = XmlAddChild(parent, FXmlName);
    if (FId != -1) XmlAddChild(item, QStringLiteral("USL_ID"), QString::number(FId));
    if (!VarIsClear(FParentId)) XmlAddChild(item, QStringLiteral("USL_ID_PAR"), QString::number(VarToIntDef(FParentId, -1)));
    const std::pair<const char*, const QString*> texts[] = {
        {"USL_CDE", &FCde}, {"USL_CD_EXT", &FCdExt}, {"USL_CD_JOIN", &FCdJoin}, {"USL_NAME", &FName}, {"USL_NAME_JOIN", &FNameJoin}};
    for (const auto& [name, text] : texts)
      if (!text->isEmpty()) XmlAddChild(item, QLatin1String(name), *text);
    XmlAddChild(item, QStringLiteral("USL_LEV"), QString::number(FLev));
    XmlAddChild(item, QStringLiteral("SELR_CD"), QString::number(FSelrCd));
    for (TObjDependent kind : FDetails) {
      if (kind != odUslOperation) continue;
      TXmlNode* lstNode = XmlAddChild(item, FOperLst->XmlListName());
      if (!FOperLst->SaveToXmlNode(lstNode)) throw Exception(FOperLst->LastError());
    }
    return true;
  } catch (const Exception& e) {
    FLastError = QStringLiteral("UslId = %1; %2").arg(FId).arg(e.Message());
    return false;
  }
}

bool TUsl::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  try {
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      const QString text = XmlNodeText(c);
      if (name == QLatin1String("USL_CD_EXT")) FCdExt = text;
      else if (name == QLatin1String("USL_CD_JOIN")) FCdJoin = text;
      else if (name == QLatin1String("USL_NAME_JOIN")) FNameJoin = text;
      else if (name == QLatin1String("USL_LEV")) FLev = static_cast<qint16>(XmlInt(text));
      else if (name == QLatin1String("SELR_CD")) FSelrCd = XmlInt(text);
      else if (name == FOperLst->XmlListName() && !FOperLst->LoadFromXmlNode(c)) throw Exception(FOperLst->LastError());
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

void TUsl::GetPodrIdList(QString& list) const {
  QStringList ids;
  for (int i = 0; i < FPodrLst->Count(); ++i) ids << QString::number(static_cast<TUslPodr*>(FPodrLst->GetItem(i))->Podr()->Id());
  list = ids.join(QStringLiteral(", "));
}

bool TUsl::FindByCdExtOnDate(bool tele, const QDate& date) {
  FLastError.clear();
  FId = -1;
  FSelrCd = -1;
  if (FCdExt.isEmpty()) {
    FLastError = QStringLiteral("Не указан внешний код услуги!");
    return false;
  }
  if (!CheckDtMdObj()) return false;
  // A service never given the telemedicine flag (NULL) is no telemedicine one.
  static const QString sql = QStringLiteral(
      "SELECT USL_CD, SELR_CD FROM USL WHERE (USL_CD_EXT = :CD) AND ((:DT BETWEEN USL_DT_BEG AND USL_DT_END) OR "
      "((USL_DT_BEG <= :DT) AND (USL_DT_END IS NULL))) AND (COALESCE(USL_IS_TELE, 0) = :TELE)");
  int rows = 0;
  int id = -1, selr = -1;
  try {
    TIBSQL* q = FDtMdObj->RunShared(
        sql, {{QStringLiteral("CD"), FCdExt}, {QStringLiteral("DT"), date}, {QStringLiteral("TELE"), tele ? 1 : 0}},
        !FQueryOnRead);
    for (; !q->Eof(); q->Next(), ++rows) {
      id = q->Fields(0).AsVariant().toInt();
      selr = q->Fields(1).IsNull() ? -1 : q->Fields(1).AsVariant().toInt();
    }
    q->Close();
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  if (rows == 0) {
    FLastError = QStringLiteral("Не найдена услуга: '%1' (телеаудио = %2)").arg(FCdExt).arg(tele ? 1 : 0);
    return false;
  }
  if (rows != 1) {
    FLastError = QStringLiteral("Существует несколько активных услуг: '%1' (телеаудио = %2)").arg(FCdExt).arg(tele ? 1 : 0);
    return false;
  }
  FId = id;
  FSelrCd = selr;
  return true;
}
