#pragma once
// TDtMdAdm: the administration program's one database connection and its
// transaction ("read_committed", "rec_version", "nowait"; started by the
// operations); the database version of GLBVAR. TDBManager sets the
// connection up for each operation with the password typed for it and
// wipes the password when the operation ends.
#include "IBDatabase.h"
#include "IBTransaction.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "UpdScript.h"

class TDtMdAdm {
public:
  TDtMdAdm();
  ~TDtMdAdm();  // an open transaction is committed, the connection closed
  TDtMdAdm(const TDtMdAdm&) = delete;
  TDtMdAdm& operator=(const TDtMdAdm&) = delete;

  // GLBV_DB_VERSION as text (the system-wide row when GLBVAR has LPU_ID);
  // false with the error text ("Поле 'GLBV_DB_VERSION' в таблице GLBVAR не
  // найдено" without the row, or the database's text). One transaction,
  // committed at the end. The connection must be open.
  bool ReadDBVersion(QString& version, QString& error);
  // Whether GLBVAR has the key (system-wide when it has LPU_ID).
  bool GlbVarKeyExists(const QString& code);
  // Whether GLBVAR has the column (trimmed names compared).
  bool GlbVarHasColumn(const QString& column);
  // The user attachments of the database (the caller's own among them), in
  // the transaction (started when none runs, committed); raises the
  // server's error after a rollback.
  int GetConnectionCount();
  // Executes UPD_GENERATOR and commits; on an error rolls back and raises it.
  void RunUpdGenerator();

  TIBDatabase IBDatabase;
  TIBTransaction IBTransaction;
};

class TDBManager {
public:
  // The update-script folder is the installation's DBUpdate (AdmDirs).
  explicit TDBManager(TDtMdAdm* dtMdAdm);
  ~TDBManager();
  TDBManager(const TDBManager&) = delete;
  TDBManager& operator=(const TDBManager&) = delete;
  // Closes an open connection, then names the database: "<server>/<port>:<file>"
  // when a server is given, else the file alone (embedded); the program's one
  // connection routine makes the parameters (user, the password, UTF8).
  void SetConnection(const QString& server, const QString& port, const QString& databaseFile, const QString& user,
                     const QString& password);
  // Opens the connection and starts the transaction; raises the server's
  // error; true when connected.
  bool Connect();
  // Commits an open transaction and closes the connection (the password
  // stays for the operation's next connect).
  void Disconnect();
  // The operation's end: disconnected, the password wiped.
  void EndOperation();
  // The database name SetConnection gives (for messages and tests).
  static QString DatabaseName(const QString& server, const QString& port, const QString& databaseFile);

  // Raises the generators (UPD_GENERATOR) on the connection set up for the
  // operation: connects when not connected, disconnects when it connected;
  // an error is rolled back and raised.
  void UpdateGenerators();

  // The Result_*.sql scripts of UpdateScriptDir newer than DBVersion, in run
  // order (each unselected, not validated); false with the message when none
  // is newer. A file whose version part is longer than five characters is
  // not loaded; the message names it (TooLongNames).
  bool LoadUpdateScripts(QString& message);
  // Validates each selected script (the log cleared first).
  void ValidateSelectedScripts();
  // Runs the selected, validated scripts in list order on the connection
  // (connecting when not connected); 1 when all ran, else the failing
  // script's result after which nothing more runs.
  int RunSelectedScripts();
  // The run's log.
  TLog Log;
  QString UpdateScriptDir;
  // The database version last read.
  QString DBVersion;
  std::vector<std::unique_ptr<TScript>> Scripts;
  QStringList TooLongNames;

private:
  void WipePassword();
  TDtMdAdm* FDtMdAdm;
  QString FPassword;  // the password of the running operation only
};
