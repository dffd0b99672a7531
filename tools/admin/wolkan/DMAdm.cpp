/*
 * Runs the administration queries over one database connection and one transaction shared by both
 * classes, while the manager decides when that connection opens, with which parameters, and when
 * it closes. An operation sets the connection parameters, connects, works and ends; connecting
 * also starts the transaction and refuses a login without administrator rights. The query helpers
 * treat the shared transaction differently: some join it and leave it open, others commit it even
 * when the caller started it. The latter roll back on an error, then rethrow it or return its
 * text.
 */
#include "DMAdm.h"

#include "AdmDirs.h"
#include "UpdScript.h"

#include "AppHandlers.h"
#include "DbConnect.h"
#include "Exceptions.h"
#include "IBSQL.h"

#include <QStandardPaths>

TDtMdAdm::TDtMdAdm() {
  IBTransaction.SetDefaultDatabase(&IBDatabase);
  // With rec_version a read takes the last committed version of a row that another transaction is
  // changing; with nowait a lock conflict raises an error at once instead of blocking the program.
  IBTransaction.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
}

TDtMdAdm::~TDtMdAdm() {
  // An exception leaving a destructor would terminate the program, so a failed commit or close is
  // swallowed.
  try {
    if (IBTransaction.InTransaction()) IBTransaction.Commit();
    if (IBDatabase.Connected()) IBDatabase.Close();
  } catch (const std::exception&) {
  }
}

void TDtMdAdm::ExecCommitted(const QString& sql, bool retaining) {
  try {
    // Joining a running transaction means the commit below also covers whatever the caller did in
    // it before.
    if (!IBTransaction.InTransaction()) IBTransaction.StartTransaction();
    TIBSQL q;
    q.SetDatabase(&IBDatabase);
    q.SetTransaction(&IBTransaction);
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
    if (retaining)
      IBTransaction.CommitRetaining();
    else
      IBTransaction.Commit();
  } catch (...) {
    // The check matters because StartTransaction itself may have thrown, leaving nothing to roll
    // back.
    if (IBTransaction.InTransaction()) IBTransaction.Rollback();
    throw;
  }
}

int TDtMdAdm::ReadInteger(const QString& sql) {
  // Only a transaction started here is committed here; a caller's stays open.
  const bool own = !IBTransaction.InTransaction();
  if (own) IBTransaction.StartTransaction();
  TIBSQL q;
  q.SetDatabase(&IBDatabase);
  q.SetTransaction(&IBTransaction);
  q.SetSQL(sql);
  q.ExecQuery();
  // No row counts as 0, which lets the "SELECT 1 ... WHERE condition" queries below serve as
  // yes/no tests.
  const int value = q.Eof() ? 0 : q.Fields(0).AsInteger();
  q.Close();
  if (own) IBTransaction.Commit();
  return value;
}

// Starts no transaction itself, so the caller must have one running.
bool TDtMdAdm::GlbVarHasColumn(const QString& column) {
  TIBSQL q;
  q.SetDatabase(&IBDatabase);
  q.SetTransaction(&IBTransaction);
  q.SetSQL(QStringLiteral(
      "select R.RDB$RELATION_NAME, R.RDB$FIELD_POSITION, R.RDB$FIELD_NAME, F.RDB$FIELD_LENGTH, F.RDB$FIELD_TYPE, "
      "F.RDB$FIELD_SCALE, F.RDB$FIELD_SUB_TYPE from RDB$FIELDS F, RDB$RELATION_FIELDS R where F.RDB$FIELD_NAME = "
      "R.RDB$FIELD_SOURCE and R.RDB$SYSTEM_FLAG = 0 and RDB$RELATION_NAME = 'GLBVAR' order by R.RDB$RELATION_NAME, "
      "R.RDB$FIELD_POSITION"));
  bool found = false;
  // System-table names can come back padded with blanks, hence the trimming; the comparison is
  // case-sensitive.
  for (q.ExecQuery(); !q.Eof() && !found; q.Next()) found = q.Fields(2).AsString().trimmed() == column.trimmed();
  q.Close();
  return found;
}

bool TDtMdAdm::GlbVarKeyExists(const QString& code) {
  // The column is looked up first because a statement naming LPU_ID fails on a database whose
  // GLBVAR lacks it.
  const bool perLpu = GlbVarHasColumn(QStringLiteral("LPU_ID"));
  TIBSQL q;
  q.SetDatabase(&IBDatabase);
  q.SetTransaction(&IBTransaction);
  q.SetSQL(perLpu ? QStringLiteral("SELECT GLBV_CD FROM GLBVAR WHERE (LPU_ID = -1) AND (GLBV_CD = :CD)")
                  : QStringLiteral("SELECT GLBV_CD FROM GLBVAR WHERE GLBV_CD = :CD"));
  q.ParamByName(QStringLiteral("CD")).SetAsString(code);
  q.ExecQuery();
  const bool found = !q.Eof();
  q.Close();
  return found;
}

bool TDtMdAdm::ReadDBVersion(QString& version, QString& error) {
  version.clear();
  error.clear();
  const QString code = QStringLiteral("GLBV_DB_VERSION");
  try {
    const bool own = !IBTransaction.InTransaction();
    if (own) IBTransaction.StartTransaction();
    const bool perLpu = GlbVarHasColumn(QStringLiteral("LPU_ID"));
    bool ok = false;
    if (GlbVarKeyExists(code)) {
      TIBSQL q;
      q.SetDatabase(&IBDatabase);
      q.SetTransaction(&IBTransaction);
      q.SetSQL(QStringLiteral("SELECT GLBV_CD, GLBV_VALUE FROM GLBVAR ") +
               (perLpu ? QStringLiteral("WHERE (LPU_ID = -1) AND (GLBV_CD = :CD)") : QStringLiteral("WHERE (GLBV_CD = :CD)")));
      q.ParamByName(QStringLiteral("CD")).SetAsString(code);
      q.ExecQuery();
      if (!q.Eof()) version = q.Fields(1).AsString();
      q.Close();
      ok = true;
    } else {
      error = QStringLiteral("Поле '%1' в таблице GLBVAR не найдено").arg(code);
    }
    // Reached for a missing key too: that case returns false with a text, but is no database error
    // and needs no rollback.
    IBTransaction.Commit();
    return ok;
  } catch (const std::exception& e) {
    if (IBTransaction.InTransaction()) IBTransaction.Rollback();
    error = ExceptionMessage(e);
    return false;
  }
}

int TDtMdAdm::GetConnectionCount() {
  try {
    if (!IBTransaction.InTransaction()) IBTransaction.StartTransaction();
    TIBSQL q;
    q.SetDatabase(&IBDatabase);
    q.SetTransaction(&IBTransaction);
    // User attachments only: an idle database shows the monitor's own one.
    q.SetSQL(QStringLiteral("SELECT COUNT(DISTINCT MON$ATTACHMENT_ID) AS CONN_CNT FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
    q.ExecQuery();
    // COUNT without grouping yields exactly one row, so no Eof check is needed.
    const int n = q.Fields(0).AsInteger();
    q.Close();
    // Firebird keeps the MON$ tables as a snapshot until the transaction ends; committing lets the
    // next call see fresh attachments.
    IBTransaction.Commit();
    return n;
  } catch (...) {
    if (IBTransaction.InTransaction()) IBTransaction.Rollback();
    throw;
  }
}

void TDtMdAdm::RunUpdGenerator() { ExecCommitted(QStringLiteral("EXECUTE PROCEDURE UPD_GENERATOR")); }

bool TDtMdAdm::UsersTableEmpty() {
  // RDB$DATABASE holds exactly one row, so this yields 1 when USGRANT is empty and otherwise no
  // row, read as 0.
  return ReadInteger(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE NOT EXISTS(SELECT USER_ID FROM USGRANT)")) == 1;
}

bool TDtMdAdm::IsAdministrator() {
  return ReadInteger(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE (CURRENT_USER = 'SYSDBA') OR "
                                    "(CURRENT_ROLE = 'RDB$ADMIN')")) == 1;
}

int TDtMdAdm::OtherAttachmentCount() {
  return ReadInteger(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                    "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
}

// The data module is borrowed: it is not deleted here and must outlive the manager's use of it.
TDBManager::TDBManager(TDtMdAdm* dtMdAdm)
    : UpdateDir(AdmDirs().UpdateDir),
      LocalDataDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)),
      InitSqlDir(AdmDirs().InitSqlDir), CommonDir(AdmDirs().CommonDir), UpdateScriptDir(AdmDirs().DBUpdateDir),
      FDtMdAdm(dtMdAdm) {}

TDBManager::~TDBManager() { WipePassword(); }

void TDBManager::UpdateGenerators() {
  // A connection that was already open stays open, but its transaction is ended by the commit or
  // rollback in ExecCommitted.
  const bool own = !FDtMdAdm->IBDatabase.Connected();
  if (own) Connect();
  try {
    FDtMdAdm->RunUpdGenerator();
  } catch (...) {
    if (own) Disconnect();
    throw;
  }
  if (own) Disconnect();
}

QString TDBManager::DatabaseName(const QString& server, const QString& port, const QString& databaseFile) {
  // Server "srv", port "3051" and file "/db/a.fdb" give "srv/3051:/db/a.fdb"; with a blank port,
  // "srv:/db/a.fdb". With a blank server the port is ignored.
  if (server.trimmed().isEmpty()) return databaseFile;
  return port.trimmed().isEmpty() ? QStringLiteral("%1:%2").arg(server.trimmed(), databaseFile)
                                  : QStringLiteral("%1/%2:%3").arg(server.trimmed(), port.trimmed(), databaseFile);
}

void TDBManager::SetConnection(const QString& server, const QString& port, const QString& databaseFile, const QString& user,
                               const QString& password) {
  // Must come before the assignments, since it wipes FPassword and clears the connection
  // parameters.
  EndOperation();
  FPassword = password;
  FServer = server;
  FPort = port;
  FDatabaseFile = databaseFile;
  FUser = user;
  FDtMdAdm->IBDatabase.SetDatabaseName(DatabaseName(server, port, databaseFile));
  FDtMdAdm->IBDatabase.Params() = ConnectParams(user, FPassword, AdminRole(user));
}

QString TDBManager::AdminRole(const QString& user) {
  return user.trimmed().compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                     : QStringLiteral("RDB$ADMIN");
}

bool TDBManager::Connect() {
  FDtMdAdm->IBDatabase.Open();
  // Started before the rights check so that ReadInteger joins it and leaves it open for the
  // operation.
  if (!FDtMdAdm->IBTransaction.InTransaction()) FDtMdAdm->IBTransaction.StartTransaction();
  if (!FDtMdAdm->IsAdministrator()) {
    Disconnect();
    throw Exception(QStringLiteral("Администрирование БД доступно только пользователю SYSDBA или пользователю с ролью RDB$ADMIN"));
  }
  return FDtMdAdm->IBDatabase.Connected();
}

void TDBManager::Disconnect() {
  // Both steps are guarded, so calling this when already disconnected does nothing.
  if (FDtMdAdm->IBTransaction.InTransaction()) FDtMdAdm->IBTransaction.Commit();
  if (FDtMdAdm->IBDatabase.Connected()) FDtMdAdm->IBDatabase.Close();
}

// Afterwards the parameters are empty, so SetConnection must run again before the next Connect.
void TDBManager::EndOperation() {
  Disconnect();
  WipePassword();
  // The connection parameters held the password too.
  FDtMdAdm->IBDatabase.Params().clear();
}

void TDBManager::WipePassword() {
  FPassword.fill(QLatin1Char(' '));
  FPassword.clear();
}
