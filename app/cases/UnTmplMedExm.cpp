/*
 * Loads, imports, exports and writes the services of an examination template. An import runs
 * LoadFromXml and then Post, which first resolves the service by operation code, creating one if
 * none fits, then lets the base class write the template row, and last writes the age rules, which
 * need that row's id. A load goes from the row to the service with its operation links, and on to
 * the age rules if that detail was asked for. Inner steps fail by exception; Post and the XML
 * methods turn it into false and FLastError.
 */
#include "UnTmplMedExm.h"

#include "AppDef.h"
#include "CasesXml.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnOperation.h"
#include "UnTmplMedExmAge.h"
#include "UnUsl.h"
#include "UnUslOperation.h"
#include "VarUtils.h"

namespace {
// What a service made for a template file gets besides its code and name.
constexpr int cNewUslSelrCd = 1;
constexpr int cNewUslGrpCd = 3;
constexpr int cNewUslTpId = 1;

// The link must be the service's only one: a service linked to operations A and B is not found for
// A. A service with an end date is passed over. The service key is called USL_CD in USL and USL_ID
// in the linking table.
const char* const cFindUslByOperSql =
    "SELECT DISTINCT U.USL_CD FROM USL U INNER JOIN USLOPERATION UOper ON (UOper.USL_ID = U.USL_CD) "
    "INNER JOIN OPERATION Oper ON (Oper.OPER_ID = UOper.OPER_ID) WHERE (Oper.OPER_CD = :OPER_CD) AND "
    "(U.USL_DT_END IS NULL) AND SINGULAR (SELECT UOper2.USLOPER_ID FROM USLOPERATION UOper2 WHERE "
    "(UOper2.USL_ID = U.USL_CD))";
// Only codes of digits after the letter count, so the numbers compare as
// numbers (D1000 above D999) and no other D-code can fail the conversion.
const char* const cMaxUslCdeDSql =
    "SELECT MAX(CAST(SUBSTRING(USL_CDE FROM 2) AS BIGINT)) FROM USL WHERE (USL_CDE SIMILAR TO 'D[0-9]{1,15}')";

QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }

// The first row's first column of a statement on the write transaction, or Null.
QVariant WriteValue(TDtMdObj* dtMdObj, const QString& sql, const TSqlParams& params) {
  // The write transaction also sees its own uncommitted rows, so a service or code made for one
  // template row is visible when the next one is resolved.
  TIBSQL* q = dtMdObj->RunShared(sql, params, true);
  const QVariant v = q->Eof() || q->Fields(0).IsNull() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}
}  // namespace

TTmplMdExm::TTmplMdExm(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FUsl = new TUsl(dtMdObj);
  FAgeLst = new TTmplMdExmAgeLst(true, dtMdObj);
  // Clear comes last because it also adds the detail kind to FUsl. Run before FUsl exists, it
  // would skip that step and the operation links would not be asked for.
  TTmplMdExm::Clear();
}

TTmplMdExm::~TTmplMdExm() {
  delete FAgeLst;
  delete FUsl;
}

int TTmplMdExm::GetNewId() { return GenNewId(QStringLiteral("GEN_TMPLMDEXM_ID")); }

void TTmplMdExm::Clear() {
  TObjModel::Clear();
  FGrpNmb = -1;
  FReq = false;
  FInOssid = false;
  if (FUsl) {
    FUsl->Clear();
    FUsl->AddDetail(odUslOperation);
  }
}

void TTmplMdExm::GetFindSql(QString& sql) {
  // FUsl must already have its final id, so the service has to be resolved before the base class
  // runs this.
  sql = QStringLiteral("SELECT TMPLMDEXM_ID FROM TMPLMEDEXM WHERE (MDEXMTP_ID = %1) AND (USL_ID = %2)").arg(FOwnerId).arg(FUsl->Id());
}

void TTmplMdExm::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ, "
                       "TMPLMDEXM_GRP_NMB) VALUES (%1, %2, %3, %4, %5, %6)")
            .arg(FId)
            .arg(FOwnerId)
            .arg(FUsl->Id())
            .arg(FInOssid ? 1 : 0)
            .arg(FReq ? 1 : 0)
            .arg(FGrpNmb);
}

bool TTmplMdExm::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ, TMPLMDEXM_GRP_NMB FROM "
                                        "TMPLMEDEXM WHERE TMPLMDEXM_ID = %1")
                             .arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FOwnerId = q->FieldByName("MDEXMTP_ID")->AsInteger();
    FUsl->SetId(q->FieldByName("USL_ID")->AsInteger());
    FInOssid = q->FieldByName("TMPLMDEXM_IN_OSSID")->AsInteger() == 1;
    FReq = q->FieldByName("TMPLMDEXM_REQ")->AsInteger() == 1;
    FGrpNmb = q->FieldByName("TMPLMDEXM_GRP_NMB")->IsNull() ? -1
                                                             : static_cast<qint16>(q->FieldByName("TMPLMDEXM_GRP_NMB")->AsInteger());
  }
  q->Close();
  if (!FUsl->LoadWithDetails()) {
    FLastError = FUsl->LastError();
    return false;
  }
  for (TObjDependent kind : FDetails) {
    if (kind != odTmplMedExmAge) continue;
    // The query for the rules is built from the owner id, so it must be set before LoadAll.
    FAgeLst->SetOwnerId(FId);
    if (!FAgeLst->LoadAll()) {
      FLastError = FAgeLst->LastError();
      return false;
    }
  }
  return true;
}

bool TTmplMdExm::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  try {
    QSet<QString> seen;
    // USL_ID, which SaveToXml writes, is not read back: Post finds the service anew. Unknown
    // elements are passed over.
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      const QString text = XmlNodeText(c);
      if (name == QLatin1String("USL_NAME")) FUsl->SetName(text.trimmed());
      else if (name == QLatin1String("TMPLMDEXM_GRP_NMB")) FGrpNmb = static_cast<qint16>(XmlElemInt(name, text));
      else if (name == QLatin1String("TMPLMDEXM_IN_OSSID")) FInOssid = XmlElemFlag(name, text);
      else if (name == QLatin1String("TMPLMDEXM_REQ")) FReq = XmlElemFlag(name, text);
      else if (name == FUsl->OperLst()->XmlListName()) {
        if (!FUsl->OperLst()->LoadFromXmlNode(c)) throw Exception(FUsl->OperLst()->LastError());
      } else if (name == FAgeLst->XmlListName()) {
        if (!FAgeLst->LoadFromXmlNode(c)) throw Exception(FAgeLst->LastError());
      }
      seen.insert(name);
    }
    // Operation links and age rules are not demanded here. Without links the row loads but
    // ResolveUsl refuses it; without age rules it can be written but AppliesTo is false for
    // everyone.
    XmlRequireElems(seen,
                    {QStringLiteral("USL_NAME"), QStringLiteral("TMPLMDEXM_GRP_NMB"), QStringLiteral("TMPLMDEXM_IN_OSSID"),
                     QStringLiteral("TMPLMDEXM_REQ")},
                    FXmlName);
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TTmplMdExm::NextUslCde(QString& code) {
  FLastError.clear();
  code.clear();
  if (!CheckDtMdObj()) return false;
  try {
    const QVariant max = WriteValue(FDtMdObj, QLatin1String(cMaxUslCdeDSql), {});
    // With no such code the number is 1, giving D001. A maximum of 41 gives D042, and 999 gives
    // D1000, since the width of 3 pads but does not cut.
    const qint64 next = VarIsNull(max) ? 1 : max.toLongLong() + 1;
    code = QStringLiteral("D%1").arg(next, 3, 10, QLatin1Char('0'));
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

void TTmplMdExm::CreateUsl() {
  QString code;
  if (!NextUslCde(code)) Fail(FLastError);
  FUsl->SetCde(code);
  FUsl->SetCdJoin(code);
  FUsl->SetNameJoin(FUsl->Name());
  FUsl->SetDtBeg(WorkDate());
  FUsl->SetSelrCd(cNewUslSelrCd);
  FUsl->SetUslGrpCd(cNewUslGrpCd);
  FUsl->SetUslTpId(cNewUslTpId);
  FUsl->SetParentId(VarNull());
  FUsl->SetDataSetState(dssBrowse);
  if (!FUsl->Post(nullptr)) Fail(FUsl->LastError());
  // Post can succeed without giving an id, which is taken to mean that the code is in use. The
  // template row needs a real service id, so this ends in an error.
  if (FUsl->Id() == -1) Fail(QStringLiteral("Услуга с кодом %1 уже существует!").arg(code));
}

void TTmplMdExm::ResolveUsl() {
  if (FUsl->OperLst()->Count() == 0)
    Fail(QStringLiteral("Для услуги шаблона '%1' не указана медицинская услуга (V001): услугу нельзя найти или создать!")
             .arg(FUsl->Name()));
  // The search uses the first link alone; further links do not narrow it.
  const auto* link = static_cast<TUslOper*>(FUsl->OperLst()->GetItem(0));
  const QVariant id =
      WriteValue(FDtMdObj, QLatin1String(cFindUslByOperSql), {{QStringLiteral("OPER_CD"), link->Oper()->OperCd()}});
  FUsl->SetId(VarIsNull(id) ? -1 : id.toInt());
  if (FUsl->Id() == -1) CreateUsl();
}

bool TTmplMdExm::Post(TStringList* log) {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  try {
    ResolveUsl();
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  if (!TObjModel::Post(log)) return false;
  // FId is -1 when the pair of kind and service existed already. Its age rules are then left alone
  // and the post still counts as done.
  if (FId == -1 || FAgeLst->Count() == 0) return true;
  for (int i = 0; i < FAgeLst->Count(); ++i) FAgeLst->GetItem(i)->SetOwnerId(FId);
  if (FAgeLst->PostAll(log)) return true;
  FLastError = FAgeLst->LastError();
  return false;
}

bool TTmplMdExm::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  try {
    TXmlNode* item = XmlAddChild(parent, FXmlName);
    XmlAddChild(item, QStringLiteral("USL_ID"), QString::number(FUsl->Id()));
    XmlAddChild(item, QStringLiteral("USL_NAME"), FUsl->Name());
    XmlAddChild(item, QStringLiteral("TMPLMDEXM_GRP_NMB"), QString::number(FGrpNmb));
    XmlAddChild(item, QStringLiteral("TMPLMDEXM_IN_OSSID"), QString::number(FInOssid ? 1 : 0));
    XmlAddChild(item, QStringLiteral("TMPLMDEXM_REQ"), QString::number(FReq ? 1 : 0));
    // The count is tested before XmlAddChild runs, so an empty list leaves no element in the file.
    if (FUsl->OperLst()->Count() > 0 &&
        !FUsl->OperLst()->SaveToXmlNode(XmlAddChild(item, FUsl->OperLst()->XmlListName())))
      throw Exception(FUsl->OperLst()->LastError());
    if (FAgeLst->Count() > 0 && !FAgeLst->SaveToXmlNode(XmlAddChild(item, FAgeLst->XmlListName())))
      throw Exception(FAgeLst->LastError());
    return true;
  } catch (const Exception& e) {
    FLastError = QStringLiteral("TmplMdExm.Usl.Id = %1; %2").arg(FUsl->Id()).arg(e.Message());
    return false;
  }
}

bool TTmplMdExm::AppliesTo(const QString& sex, int age) const {
  // Needs the age rules in memory: a row loaded without odTmplMedExmAge brings none, and the
  // answer is then false.
  const TTmplMdExmAge* rule = FAgeLst->FindBySex(sex);
  return rule && rule->Matches(age);
}

TTmplMdExmLst::TTmplMdExmLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TTmplMdExm>, dtMdObj) {
  FXmlListName = QStringLiteral("TmplMdExmLst");
  FXmlItemName = QStringLiteral("TmplMdExmObj");
}

bool TTmplMdExmLst::FillList() {
  if (!FillListFromSql(QStringLiteral("SELECT TMPLMDEXM_ID FROM TMPLMEDEXM WHERE MDEXMTP_ID = %1").arg(FOwnerId), true)) return false;
  // DoLoad reads the age rules only for a row that has this detail kind, so it must be there
  // before the row's details are loaded.
  for (TObjModel* item : FItems) item->AddDetail(odTmplMedExmAge);
  return true;
}
