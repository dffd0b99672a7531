/*
 * Builds the tail of a WHERE clause as text plus a list of parameter values that grow together. A
 * caller collects conditions, puts the text into a query and then calls BindSqlParams, which finds
 * each parameter by name.
 */
#include "PrsSearchConds.h"

#include "DTools2Qry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

void TSqlConds::Add(const QString& cond, const QString& param, const QVariant& value) {
  Text += cond;
  Params.emplace_back(param, value);
}

bool SqlValueBlank(const QVariant& value) {
  return !value.isValid() || VarIsNull(value) || VarToStr(value).trimmed().isEmpty();
}

void AddStartsWith(TSqlConds& conds, const QString& column, const QString& param, const QVariant& value) {
  if (SqlValueBlank(value)) return;
  // For " ivan " in the name field the text gains " AND (PrsHist.PRS_NAME_UP STARTING WITH
  // :PRS_NAME)" and the bound value is "IVAN"; the upper case is needed because the column holds
  // upper-case names.
  conds.Add(QStringLiteral(" AND (%1 STARTING WITH :%2)").arg(column, param), param,
            VarToStr(value).trimmed().toUpper());
}

void AddPrsNameConds(TSqlConds& conds, const QVariant& surname, const QVariant& name, const QVariant& patronymic) {
  AddStartsWith(conds, QStringLiteral("PrsHist.PRS_SURNAME_UP"), QStringLiteral("PRS_SURNAME"), surname);
  AddStartsWith(conds, QStringLiteral("PrsHist.PRS_NAME_UP"), QStringLiteral("PRS_NAME"), name);
  AddStartsWith(conds, QStringLiteral("PrsHist.PRS_PATRONYMIC_UP"), QStringLiteral("PRS_PATRONYMIC"), patronymic);
}

QString PrsAnonimCond(TIBQuery* qry, const QString& alias) {
  const QVariant v = QryGetValue(
      qry, QStringLiteral("SELECT FIRST 1 ANONIM_ENABLED FROM USGRANT WHERE USER_NAME = CURRENT_USER"), 0);
  // A missing USGRANT row or a NULL counts as no right, so the restriction stays.
  if (!VarIsClear(v) && VarToIntDef(v, 0) == 1) return QString();
  return QStringLiteral(" AND (COALESCE(%1.PRS_ANONIM, 0) = 0)").arg(alias);
}

void BindSqlParams(TIBQuery* qry, const TSqlParams& params) {
  for (const auto& [name, value] : params) qry->ParamByName(name).SetAsVariant(value);
}
