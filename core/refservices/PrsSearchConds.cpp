#include "PrsSearchConds.h"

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
  conds.Add(QStringLiteral(" AND (%1 STARTING WITH :%2)").arg(column, param), param,
            VarToStr(value).trimmed().toUpper());
}

void AddPrsNameConds(TSqlConds& conds, const QVariant& surname, const QVariant& name, const QVariant& patronymic) {
  AddStartsWith(conds, QStringLiteral("PrsHist.PRS_SURNAME_UP"), QStringLiteral("PRS_SURNAME"), surname);
  AddStartsWith(conds, QStringLiteral("PrsHist.PRS_NAME_UP"), QStringLiteral("PRS_NAME"), name);
  AddStartsWith(conds, QStringLiteral("PrsHist.PRS_PATRONYMIC_UP"), QStringLiteral("PRS_PATRONYMIC"), patronymic);
}

void BindSqlParams(TIBQuery* qry, const TSqlParams& params) {
  for (const auto& [name, value] : params) qry->ParamByName(name).SetAsVariant(value);
}
