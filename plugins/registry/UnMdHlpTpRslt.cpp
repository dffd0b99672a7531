/*
 * Finds the medical-help kind of a service, either one row at a time or for many rows from tables
 * read in bulk. TMdHlpTpVars loads the variants of a department and service group and takes the
 * first whose two lists admit the row's specialty and service; its lookup by the fixed rule is a
 * separate call. TMdHlpTpBook reads the same tables whole into hashes, and its Kind tries the
 * variants first and the fixed rule after them. Both share MdHlpTpListRule and MdHlpTpRule, so a
 * change there moves single and bulk answers alike. Load has to run before Kind, which runs no
 * statement of its own.
 */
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
// The external code and the high-technology flag of a USL row (columns 0
// and 1 of a statement).
QString UslCdExt(const TIBSQL& q) { return q.Fields(0).AsString().trimmed(); }
bool UslIsHtv(const TIBSQL& q) { return !q.Fields(1).AsString().trimmed().isEmpty(); }

bool OneOf(const QString& value, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (value == QLatin1String(v)) return true;
  return false;
}
}  // namespace

bool MdHlpTpListRule(int use, const QList<int>& ids, int value) {
  // With ids 5 and 7 and the value 7, use 0 refuses, use 1 admits and -1 admits. An empty list
  // makes 0 admit every value and 1 none.
  switch (use) {
    case -1: return true;
    case 0: return !ids.contains(value);
    case 1: return ids.contains(value);
    default: return false;
  }
}

void MdHlpTpRule(int uslGrpCd, bool isDayStacSpec, QVariant& mdHlpTpId, bool isLinkPerson, int v021, bool isHtv,
                 const QString& uslCdExt) {
  // Null is the starting answer: a branch that assigns nothing, and any group outside 1 to 4,
  // leaves it so.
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
      // The day-stay setting outranks the specialty here. Without it, V021 206 gives 13, but gives
      // nothing when isLinkPerson is set as well.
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
      // Group 4 goes by the external code alone; the specialty and the flags play no part, and a
      // code not named here leaves Null.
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
  // Both lists are read at construction, so Fits works in memory and can be asked repeatedly.
  FMdSpcIds = ReadIds(dtMdObj, QStringLiteral("SELECT MDSPC_ID FROM MEDHLPTPMDSPC WHERE MDHLPTPV_ID = :ID"), varId);
  FUslIds = ReadIds(dtMdObj, QStringLiteral("SELECT USL_ID FROM MEDHLPTPUSL WHERE MDHLPTPV_ID = :ID"), varId);
}

bool TMdHlpTpVar::Fits() const {
  // Both lists have to admit the row; a use outside -1, 0 and 1 in either one shuts the variant
  // out.
  return MdHlpTpListRule(FMdSpcUse, FMdSpcIds, FMdSpcId) && MdHlpTpListRule(FUslUse, FUslIds, FUslId);
}

TMdHlpTpVars::TMdHlpTpVars(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj) {}

TMdHlpTpVars::~TMdHlpTpVars() = default;

bool TMdHlpTpVars::GetMdHlpTp(int podrId, int uslGrpCd, QString& errMsg, QVariant& mdHlpTpId, int uslId,
                              int mdSpcId) {
  errMsg.clear();
  // FindVar and LoadVars take the key from these fields, so all four are set before the call.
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
  // The rows are collected and the statement closed before any variant is built, because each
  // variant's constructor runs two more statements through RunShared.
  std::vector<TRow> rows;
  // By id: the first variant that fits decides.
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT MDHLPTPV_ID, MDHLPTP_ID, MDSPC_USE, USL_USE FROM MEDHLPTPVAR "
                                                 "WHERE (PODR_ID = :PODR_ID) AND (USLGRP_ID = :USLGRP_ID) "
                                                 "ORDER BY MDHLPTPV_ID"),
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
    // A service id without a USL row gives an empty code and no flag, and the rule still runs:
    // group 1 then gives 31.
    const QString ext = q->Eof() ? QString() : UslCdExt(*q);
    const bool htv = !q->Eof() && UslIsHtv(*q);
    q->Close();
    MdHlpTpRule(uslGrpCd, isDayStacSpec, mdHlpTpId, isLinkPerson, v021, htv, ext);
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

QString MainSpcSql(const QString& staffSetIdsSql) {
  const QString joins = QStringLiteral(
      "INNER JOIN DOCTSPEC D ON (D.DOCTSPC_ID = I.DOCTSPC_ID) INNER JOIN MEDSPEC M ON (M.MDSPC_ID = D.MDSPC_ID) "
      "WHERE (I.DOCTSPC_MAIN = 1)");
  // One set is cut to its first row by FIRST 1. The joined form returns all main members, and Load
  // keeps the first of each set, so both forms need the same order by DOCTSPC_ID.
  if (staffSetIdsSql.isEmpty())
    return QStringLiteral("SELECT FIRST 1 M.MDSPC_ID, M.MDSPC_CD_V021 FROM MEDPERSSETITM I %1 AND "
                          "(I.MDPRSSET_ID = :MDPRSSET_ID) ORDER BY I.DOCTSPC_ID")
        .arg(joins);
  return QStringLiteral("SELECT I.MDPRSSET_ID, M.MDSPC_ID, M.MDSPC_CD_V021 FROM (%1) K (ID) INNER JOIN MEDPERSSETITM I "
                        "ON (I.MDPRSSET_ID = K.ID) %2 ORDER BY I.MDPRSSET_ID, I.DOCTSPC_ID")
      .arg(staffSetIdsSql, joins);
}

void TMdHlpTpBook::Load(TDtMdObj* dtMdObj, bool onWrite, const QString& staffSetIdsSql, const QString& serviceIdsSql) {
  // Emptied first, so that a repeated Load leaves nothing of the earlier staff sets and services.
  FVars.clear();
  FMainSpc.clear();
  FUsl.clear();
  // Reads a whole list table in one pass and groups it by variant. A variant without rows is
  // absent, and value(id) then gives it an empty list.
  auto lists = [&](const char* table, const char* column) {
    QHash<int, QList<int>> byVar;
    TIBSQL* q = dtMdObj->RunShared(
        QStringLiteral("SELECT MDHLPTPV_ID, %1 FROM %2").arg(QLatin1String(column), QLatin1String(table)), {}, onWrite);
    for (; !q->Eof(); q->Next()) byVar[q->Fields(0).AsInteger()] << q->Fields(1).AsInteger();
    q->Close();
    return byVar;
  };
  const QHash<int, QList<int>> spcs = lists("MEDHLPTPMDSPC", "MDSPC_ID"), usls = lists("MEDHLPTPUSL", "USL_ID");
  TIBSQL* q = dtMdObj->RunShared(QStringLiteral("SELECT MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, "
                                                "USL_USE FROM MEDHLPTPVAR ORDER BY MDHLPTPV_ID"),
                                 {}, onWrite);
  for (; !q->Eof(); q->Next()) {
    const int id = q->Fields(0).AsInteger();
    // Appending keeps the statement's order by variant id, on which the first-fit search in Kind
    // rests.
    FVars[{q->Fields(1).AsInteger(), q->Fields(2).AsInteger()}].append(
        {q->Fields(3).AsInteger(), q->Fields(4).AsInteger(), q->Fields(5).AsInteger(), spcs.value(id), usls.value(id)});
  }
  q->Close();
  q = dtMdObj->RunShared(MainSpcSql(staffSetIdsSql), {}, onWrite);
  for (; !q->Eof(); q->Next())
    if (!FMainSpc.contains(q->Fields(0).AsInteger()))
      FMainSpc.insert(q->Fields(0).AsInteger(), {q->Fields(1).AsInteger(), q->Fields(2).AsInteger()});
  q->Close();
  q = dtMdObj->RunShared(QStringLiteral("SELECT U.USL_CD_EXT, U.HTV_ID, U.USL_CD FROM (%1) K (ID) "
                                        "INNER JOIN USL U ON (U.USL_CD = K.ID)")
                             .arg(serviceIdsSql),
                         {}, onWrite);
  for (; !q->Eof(); q->Next()) FUsl.insert(q->Fields(2).AsInteger(), {UslCdExt(*q), UslIsHtv(*q)});
  q->Close();
}

QVariant TMdHlpTpBook::Kind(int podrId, int uslGrpCd, int uslId, int mdPrsSetId, bool isLinkPerson,
                            bool isDayStacSpec) const {
  // An unknown staff set gives V021 0, which is in neither the doctor nor the nurse list of the
  // fixed rule.
  const TSpc spc = FMainSpc.value(mdPrsSetId);
  for (const TVar& v : FVars.value({podrId, uslGrpCd}))
    if (MdHlpTpListRule(v.MdSpcUse, v.MdSpcIds, spc.MdSpcId) && MdHlpTpListRule(v.UslUse, v.UslIds, uslId))
      return v.Kind;
  // Reached only when no variant fitted; an unknown service has an empty code and no flag.
  const TUsl usl = FUsl.value(uslId);
  QVariant kind;
  MdHlpTpRule(uslGrpCd, isDayStacSpec, kind, isLinkPerson, spc.V021, usl.Htv, usl.Ext);
  return kind;
}
