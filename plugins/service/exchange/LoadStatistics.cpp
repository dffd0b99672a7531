/*
 * Refreshes index statistics after a big load in a write transaction of its own: the index names
 * are listed first, then each gets its statement, and one commit covers them all. A failure of
 * that work becomes a line for the caller instead of an exception.
 */
#include "LoadStatistics.h"

#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "WriteScope.h"

#include <QStringList>
#include <exception>

bool LoadRecomputeStatistics(TDtMdObj* obj, int records, QStringList* lines) {
  // 999 records return here without a line; 1000 start the work.
  if (records < cLoadStatisticsRecords) return false;
  TWriteScope scope(obj->IBTrWrite(), TWriteScope::RefuseCallers);
  try {
    QStringList indexes;
    // COALESCE counts a null RDB$INDEX_INACTIVE as active, and TRIM drops the column's padding
    // before the name is put in quotes.
    TIBSQL* q = obj->RunShared(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN "
                                              "('PERSON', 'PERSHIST', 'PERSINS', 'PERSCRD', 'PERSDIR', 'PERSCURS', "
                                              "'PERSSLUCH', 'VISITMED', 'VISITUSL', 'VISITDS') AND "
                                              "COALESCE(RDB$INDEX_INACTIVE, 0) = 0"),
                               {}, true);
    for (; !q->Eof(); q->Next()) indexes << q->Fields(0).AsString();
    q->Close();
    // The names come from the system table, not from outside input.
    for (const QString& index : indexes) obj->RunShared(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(index), {}, true)->Close();
    scope.Commit();
    return true;
  } catch (const std::exception&) {
    // One index that fails undoes the recomputation of them all.
    scope.Rollback();
  }
  if (lines) {
    QString user, role;
    try {
      TIBSQL* q = obj->RunShared(QStringLiteral("SELECT TRIM(CURRENT_USER), TRIM(CURRENT_ROLE) FROM RDB$DATABASE"), {}, false);
      user = q->Fields(0).AsString();
      role = q->Fields(1).AsString();
      q->Close();
    } catch (const std::exception&) {
      // The line goes without the names.
    }
    lines->append(QStringLiteral("Статистика индексов не пересчитана: нет прав у '%1' (роль '%2'); "
                                 "её пересчитает администратор БД.")
                      .arg(user, role));
  }
  return false;
}
