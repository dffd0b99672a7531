/*
 * Puts the interface object on top of the committed rows; Connect may be called again within a
 * test to get a fresh object.
 */
#include "SubstTest.h"

#include "AppProc.h"
#include "DMServiceDLL.h"
#include "ServiceRows.h"

void SubstTest::SetUp() {
  ServiceTest::SetUp();
  SubstRows(Db());
  Connect();
}

void SubstTest::Connect() {
  Intf.Reset();
  auto* obj = new TServiceIntfObj(&Prm);
  *Intf.Out() = obj;
  obj->AddRef();
  obj->SetDBHandle(Db()->Handle());
  Obj = obj;
  ASSERT_TRUE(Obj->IsConnected()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// The object works on the handle of Db(), so it is released before the base class takes the
// database down.
void SubstTest::TearDown() {
  Intf.Reset();
  SetReportDir(QString());
  ServiceTest::TearDown();
}

TDtMdServiceDLL* SubstTest::Dm() const { return Obj->DtMdServiceDLL.get(); }

void SubstTest::March() {
  Prm.DtBeg = DateToPrm(cMarBeg);
  Prm.DtEnd = DateToPrm(cMarEnd);
}

QString SubstTest::Column(const QString& table, const QString& column, const QString& key) {
  return Value(QStringLiteral("SELECT LIST(V, ',') FROM (SELECT COALESCE(CAST(%1 AS VARCHAR(20)), '-') AS V FROM %2 ORDER BY %3)")
                   .arg(column, table, key))
      .toString();
}
