// Start-up reads of the main window.
#include "MnLookup.h"

#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {
// Runs a query on the read transaction; rows go to each(q).
template <class F>
void ReadRows(TDtMdObj* obj, const QString& sql, const QList<QPair<QString, QVariant>>& params, F each) {
  // The query object is shared by all reads in this file, so each() must not start another
  // ReadRows: that would replace the SQL of the query being walked.
  TIBSQL& q = *obj->IBSQLRead();
  // The read transaction is started only when idle and is left open afterwards, so later reads
  // reuse it.
  if (!obj->IBTrRead()->Active()) obj->IBTrRead()->StartTransaction();
  q.SetSQL(sql);
  for (const auto& p : params) q.ParamByName(p.first).SetAsVariant(p.second);
  q.ExecQuery();
  try {
    for (; !q.Eof(); q.Next()) each(q);
  } catch (...) {
    // An exception from each() must not leave the shared query open for the next read; it is
    // closed, then the error goes on to the caller.
    q.Close();
    throw;
  }
  q.Close();
}
}  // namespace

// An empty result means the name has no row, which differs from a row with all three rights off.
std::optional<TUsGrantRights> OpenUsGrantByName(TDtMdObj* obj, const QString& userName) {
  std::optional<TUsGrantRights> result;
  ReadRows(obj,
           QStringLiteral("SELECT REESTR_ENABLED, REPORT_ENABLED, REFERENCE_ENABLED FROM USGRANT "
                          "WHERE USER_NAME = :USER_NAME"),
           {{QStringLiteral("USER_NAME"), userName}}, [&](TIBSQL& q) {
             // The first row wins; further rows with the same name are skipped.
             if (result) return;
             // Only the value 1 grants a right: NULL, 0 or 2 give false.
             result = TUsGrantRights{!q.Fields(0).IsNull() && q.Fields(0).AsInteger() == 1,
                                     !q.Fields(1).IsNull() && q.Fields(1).AsInteger() == 1,
                                     !q.Fields(2).IsNull() && q.Fields(2).AsInteger() == 1};
           });
  return result;
}

QStringList GetUserRoleLst(TDtMdObj* obj, const QString& userName) {
  QStringList roles;
  // In RDB$USER_PRIVILEGES the privilege M marks role membership, and the relation name then holds
  // the role. Both names are trimmed because the system columns can be padded with blanks.
  ReadRows(obj,
           QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
                          "WHERE TRIM(RDB$USER) = :USER_NAME AND RDB$PRIVILEGE = 'M' ORDER BY 1"),
           {{QStringLiteral("USER_NAME"), userName}}, [&](TIBSQL& q) { roles << q.Fields(0).AsString().trimmed(); });
  return roles;
}

QList<QPair<int, QString>> FillLpuLst(TDtMdObj* obj, const QDate& date) {
  QList<QPair<int, QString>> list;
  // Both bounds are inclusive and a NULL bound is open: with an end of 31 January, that day still
  // lists the row and 1 February does not.
  ReadRows(obj,
           QStringLiteral("SELECT LPU_ID, LPU_CD, LPU_NAME_SH FROM LPU WHERE LPU_ENABLED = 1 "
                          "AND (LPU_DT_BEG IS NULL OR LPU_DT_BEG <= :DT) "
                          "AND (LPU_DT_END IS NULL OR LPU_DT_END >= :DT) ORDER BY LPU_CD"),
           {{QStringLiteral("DT"), date}}, [&](TIBSQL& q) {
             list.append({q.Fields(0).AsInteger(),
                          q.Fields(1).AsString().trimmed() + QLatin1Char(' ') + q.Fields(2).AsString().trimmed()});
           });
  return list;
}

QVariant GetUsgrLicenseDtEnd(TDtMdObj* obj, const QString& userName) {
  QVariant result = VarNull();
  ReadRows(obj,
           QStringLiteral("SELECT FIRST 1 L.USGRLIC_DT_END FROM USGRLICENSE L "
                          "JOIN USGRANT G ON G.USER_ID = L.USER_ID WHERE G.USER_NAME = :USER_NAME "
                          "ORDER BY L.USGRLIC_DT_BEG DESC"),
           {{QStringLiteral("USER_NAME"), userName}}, [&](TIBSQL& q) {
             // A latest licence without an end date leaves the result null, the same as no licence
             // at all.
             if (!q.Fields(0).IsNull()) result = q.Fields(0).AsDate();
           });
  return result;
}

const QList<TRoleItem>& RoleList() {
  static const QList<TRoleItem> list = {
      {QString(), QString()},
      {QStringLiteral("Администратор БД"), QStringLiteral("RDB$ADMIN")},
      {QStringLiteral("Медицинский статистик"), QStringLiteral("RL_ULVAS")},
      {QStringLiteral("Врач"), QStringLiteral("RL_DOCTR")},
      {QStringLiteral("Регистратор"), QStringLiteral("RL_REGST")},
  };
  return list;
}
