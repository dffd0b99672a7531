// db_event_poster <database> <event>: posts one event on a database file
// from a process of its own (the second process of the event test).
#include "FbRoot.h"
#include "DbConnect.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  SetFirebirdRoot();
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  try {
    TIBDatabase db;
    db.SetDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.Params() = ConnectParams("SYSDBA");
    db.Open();
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL("EXECUTE BLOCK (E VARCHAR(64) = :E) AS BEGIN POST_EVENT E; END");
    q.ParamByName("E").SetAsString(QString::fromLocal8Bit(argv[2]));
    q.ExecQuery();
    tr.Commit();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
