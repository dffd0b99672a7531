#pragma once
// The conditions of a patient search, shared by the quick patient search of
// the application procedures, the patient register and the patient lookup:
// name prefixes matched through the upper-case columns of the name record
// (PERSHIST PrsHist) with STARTING WITH, and every typed value bound as a
// parameter of the statement, never written into its text.
#include "DMObj.h"

#include <QString>
#include <QVariant>

class TIBQuery;

struct TSqlConds {
  QString Text;  // each condition begins with " AND "
  TSqlParams Params;
  bool IsEmpty() const { return Text.isEmpty(); }
  // Appends the condition, which names the parameter :param, with its value.
  void Add(const QString& cond, const QString& param, const QVariant& value);
};

// Null, unassigned or blank after trimming.
bool SqlValueBlank(const QVariant& value);
// " AND (<column> STARTING WITH :<param>)" with the trimmed, upper-cased
// value; nothing for a blank value.
void AddStartsWith(TSqlConds& conds, const QString& column, const QString& param, const QVariant& value);
// The surname, name and patronymic prefixes of PrsHist (parameters
// PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC).
void AddPrsNameConds(TSqlConds& conds, const QVariant& surname, const QVariant& name, const QVariant& patronymic);
// " AND (COALESCE(<alias>.PRS_ANONIM, 0) = 0)" unless the current user's
// USGRANT row has ANONIM_ENABLED 1 (read through qry, which has its database
// and transaction): anonymous patients stay hidden from users without that
// right in every search and picker of patients; unflagged rows of old data
// count as not anonymous.
QString PrsAnonimCond(TIBQuery* qry, const QString& alias);
// Sets the parameters of the query, whose text is set.
void BindSqlParams(TIBQuery* qry, const TSqlParams& params);
