#include "RefInUse.h"

#include <utility>
#include <vector>

#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

QString DependentRecordMsg(const QString& table) {
  return QStringLiteral("Для текущей записи существует зависимая запись в таблице %1.").arg(table);
}

namespace {
TIBTransaction* ReadTransaction(TDtMdObj* dtMdObj) {
  return dtMdObj->IBTrWrite() && dtMdObj->IBTrWrite()->InTransaction() ? dtMdObj->IBTrWrite() : dtMdObj->IBTrRead();
}
}  // namespace

QStringList RefInUseTables(TDtMdObj* dtMdObj, const QString& key, int id) {
  return RefInUseTables(ReadTransaction(dtMdObj), key, id);
}

QStringList RefInUseTables(TIBTransaction* tr, const QString& key, int id) {
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  // The checked columns, grouped by table (REF_COLUMNS gives them in table order).
  std::vector<std::pair<QString, QStringList>> tables;
  q.SetSQL(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM REF_COLUMNS(:AKEY) WHERE CHECKED = 1"));
  q.ParamByName(QStringLiteral("AKEY")).SetAsString(key);
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    const QString table = q.Fields(0).AsString().trimmed();
    if (tables.empty() || tables.back().first != table) tables.emplace_back(table, QStringList());
    tables.back().second << q.Fields(1).AsString().trimmed();
  }
  q.Close();
  QStringList hits;
  for (const auto& [table, columns] : tables) {
    QStringList cond;
    for (const QString& c : columns) cond << QStringLiteral("(\"%1\" = :ID)").arg(c);
    q.SetSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM \"%1\" WHERE %2)")
                 .arg(table, cond.join(QStringLiteral(" OR "))));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.ExecQuery();
    if (!q.Eof()) hits << table;
    q.Close();
  }
  return hits;
}

namespace {
QString FirstAsMsg(const QStringList& tables) { return tables.isEmpty() ? QString() : DependentRecordMsg(tables.front()); }
}  // namespace

QString RefInUse(TDtMdObj* dtMdObj, const QString& key, int id) { return FirstAsMsg(RefInUseTables(dtMdObj, key, id)); }

QString RefInUse(TIBTransaction* tr, const QString& key, int id) { return FirstAsMsg(RefInUseTables(tr, key, id)); }

void RefDelWithRepl(TDtMdObj* dtMdObj, const QString& key, int replId, int delId) {
  TIBSQL q;
  q.SetDatabase(dtMdObj->Database());
  q.SetTransaction(dtMdObj->IBTrWrite());
  q.SetSQL(QStringLiteral("EXECUTE PROCEDURE REF_DEL_WITH_REPL(:AKEY, :AREPL_ID, :ADEL_ID)"));
  q.ParamByName(QStringLiteral("AKEY")).SetAsString(key);
  q.ParamByName(QStringLiteral("AREPL_ID")).SetAsInteger(replId);
  q.ParamByName(QStringLiteral("ADEL_ID")).SetAsInteger(delId);
  q.ExecQuery();
  q.Close();
}
