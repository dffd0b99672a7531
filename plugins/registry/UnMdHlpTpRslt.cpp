#include "UnMdHlpTpRslt.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {
// The first column of every row of a shared statement with one :ID parameter.
QList<int> ReadIds(TDtMdObj* dtMdObj, const QString& sql, int id) {
  QList<int> ids;
  TIBSQL* q = dtMdObj->RunShared(sql, {{QStringLiteral("ID"), id}}, false);
  for (; !q->Eof(); q->Next()) ids << q->Fields(0).AsInteger();
  q->Close();
  return ids;
}

bool OneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value) return true;
  return false;
}
bool OneOf(const QString& value, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (value == QLatin1String(v)) return true;
  return false;
}
}  // namespace

bool MdHlpTpListRule(int use, const QList<int>& ids, int value) {
  switch (use) {
    case -1: return true;
    case 0: return !ids.contains(value);
    case 1: return ids.contains(value);
    default: return false;
  }
}

void MdHlpTpRule(int uslGrpCd, bool isDayStacSpec, QVariant& mdHlpTpId, bool isLinkPerson, int v021, bool isHtv,
                 const QString& uslCdExt) {
  mdHlpTpId = VarNull();
  const bool doctorSpc = OneOf(v021, {39, 49, 76, 95});
  const bool nurseSpc = OneOf(v021, {206, 207, 208, 209, 215, 233});
  switch (uslGrpCd) {
    case 1:
      if (OneOf(uslCdExt, {"1.2.1.012", "1.2.1.032", "1.2.1.033"}))
        mdHlpTpId = 4;
      else
        mdHlpTpId = isHtv ? 32 : 31;
      break;
    case 2:
      if (isDayStacSpec)
        mdHlpTpId = isHtv ? 32 : 31;
      else if (doctorSpc)
        mdHlpTpId = 12;
      else if (!(isLinkPerson && nurseSpc))
        mdHlpTpId = 13;
      break;
    case 3:
      if (OneOf(uslCdExt, {"1.2.3.079", "1.2.3.080"}))
        mdHlpTpId = 4;
      else if (doctorSpc)
        mdHlpTpId = 12;
      else
        mdHlpTpId = nurseSpc ? 11 : 13;
      break;
    case 4:
      if (uslCdExt == QLatin1String("9.4.1"))
        mdHlpTpId = 2;
      else if (OneOf(uslCdExt, {"1.1.4.001", "1.1.4.005", "1.2.4.005", "1.2.4.008", "1.2.4.011"}))
        mdHlpTpId = 21;
      else if (uslCdExt == QLatin1String("1.2.4.009"))
        mdHlpTpId = 22;
      break;
    default: break;
  }
}

TMdHlpTpVar::TMdHlpTpVar(TDtMdObj* dtMdObj, int mdHlpTpId, int uslUse, int mdSpcUse, int uslId, int mdSpcId,
                         int varId)
    : FMdHlpTpId(mdHlpTpId), FMdSpcUse(mdSpcUse), FUslUse(uslUse), FUslId(uslId), FMdSpcId(mdSpcId) {
  FMdSpcIds = ReadIds(dtMdObj, QStringLiteral("SELECT MDSPC_ID FROM MEDHLPTPMDSPC WHERE MDHLPTPV_ID = :ID"), varId);
  FUslIds = ReadIds(dtMdObj, QStringLiteral("SELECT USL_ID FROM MEDHLPTPUSL WHERE MDHLPTPV_ID = :ID"), varId);
}

bool TMdHlpTpVar::Fits() const {
  return MdHlpTpListRule(FMdSpcUse, FMdSpcIds, FMdSpcId) && MdHlpTpListRule(FUslUse, FUslIds, FUslId);
}

TMdHlpTpVars::TMdHlpTpVars(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj) {}

TMdHlpTpVars::~TMdHlpTpVars() = default;

bool TMdHlpTpVars::GetMdHlpTp(int podrId, int uslGrpCd, QString& errMsg, QVariant& mdHlpTpId, int uslId,
                              int mdSpcId) {
  errMsg.clear();
  FPodrId = podrId;
  FUslGrpCd = uslGrpCd;
  FUslId = uslId;
  FMdSpcId = mdSpcId;
  FindVar(mdHlpTpId);
  return true;
}

void TMdHlpTpVars::LoadVars() {
  FVars.clear();
  struct TRow {
    int Id, Kind, MdSpcUse, UslUse;
  };
  std::vector<TRow> rows;
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT MDHLPTPV_ID, MDHLPTP_ID, MDSPC_USE, USL_USE FROM MEDHLPTPVAR "
                                                 "WHERE (PODR_ID = :PODR_ID) AND (USLGRP_ID = :USLGRP_ID)"),
                                  {{QStringLiteral("PODR_ID"), FPodrId}, {QStringLiteral("USLGRP_ID"), FUslGrpCd}},
                                  false);
  for (; !q->Eof(); q->Next())
    rows.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger(),
                    q->Fields(3).AsInteger()});
  q->Close();
  for (const TRow& r : rows)
    FVars.push_back(std::make_unique<TMdHlpTpVar>(FDtMdObj, r.Kind, r.UslUse, r.MdSpcUse, FUslId, FMdSpcId, r.Id));
}

void TMdHlpTpVars::FindVar(QVariant& mdHlpTpId) {
  mdHlpTpId = VarNull();
  try {
    LoadVars();
    for (const auto& v : FVars)
      if (v->Fits()) {
        mdHlpTpId = v->MdHlpTpId();
        return;
      }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    mdHlpTpId = VarNull();
  }
}

bool TMdHlpTpVars::GetMdHlpTpByRule(int uslGrpCd, int v021, QString& errMsg, QVariant& mdHlpTpId, bool isLinkPerson,
                                    bool isDayStacSpec, int uslId) {
  mdHlpTpId = VarNull();
  errMsg.clear();
  try {
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT USL_CD_EXT, HTV_ID FROM USL WHERE USL_CD = :ID"),
                                    {{QStringLiteral("ID"), uslId}}, false);
    const QString ext = q->Eof() ? QString() : q->Fields(0).AsString().trimmed();
    const bool htv = !q->Eof() && !q->Fields(1).AsString().trimmed().isEmpty();
    q->Close();
    MdHlpTpRule(uslGrpCd, isDayStacSpec, mdHlpTpId, isLinkPerson, v021, htv, ext);
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}
