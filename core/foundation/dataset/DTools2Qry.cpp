/*
 * Runs one-off SQL on a component lent by the caller and turns exceptions into plain results. Each
 * runner closes the component before it assigns new text, so one left open by an earlier call can
 * be reused. QryOpenSql leaves the query open on success, and closing it is then up to the caller.
 */
#include "DTools2Qry.h"

#include "AppHandlers.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

QVariant QryGetValue(TIBQuery* qry, const QString& sql, int fieldIndex) {
  try {
    qry->Close();
    qry->SetSQL(sql);
    qry->Prepare();
    qry->Open();
    // No row gives Null, while the error paths below give an unassigned value, so a caller can
    // tell the two apart.
    QVariant v = qry->IsEmpty() ? VarNull() : qry->Field(fieldIndex)->Value();
    qry->Close();
    qry->Unprepare();
    return v;
  } catch (const Exception& e) {
    qry->Close();
    AppHandleException(qry, e);
    return Unassigned();
  } catch (const std::out_of_range& e) {
    qry->Close();
    AppHandleException(qry, EDatabaseError(QStringLiteral("Поле с номером %1 не найдено").arg(fieldIndex)));
    return Unassigned();
  }
}

TIBQuery* QryOpenSql(TIBQuery* qry, const QString& sql, QString& errMsg) {
  return QryOpenSql(qry, sql, QVariantMap(), errMsg);
}

TIBQuery* QryOpenSql(TIBQuery* qry, const QString& sql, const QVariantMap& prms, QString& errMsg) {
  errMsg.clear();
  try {
    qry->Close();
    qry->SetSQL(sql);
    // Binding comes after SetSQL, because the parameters belong to the new text.
    for (auto it = prms.cbegin(); it != prms.cend(); ++it)
      if (TIBXSQLVAR* p = qry->FindParam(it.key())) p->SetAsVariant(it.value());
    qry->Open();
    return qry;
  } catch (const Exception& e) {
    errMsg = FailedSqlText(e, sql);
    return nullptr;
  }
}

bool SqlExec(TIBSQL* sql, const QString& text, QString& errMsg) {
  errMsg.clear();
  try {
    sql->Close();
    sql->SetSQL(text);
    sql->ExecQuery();
    sql->Close();
    return true;
  } catch (const Exception& e) {
    errMsg = e.Message();
    return false;
  }
}
