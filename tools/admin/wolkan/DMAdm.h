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
#include <functional>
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
  // Whether USGRANT has no rows (the connection must be open).
  bool UsersTableEmpty();
  // The user attachments other than this connection.
  int OtherAttachmentCount();
  // Whether the connection may administer the database: user SYSDBA or
  // role RDB$ADMIN (the connection must be open).
  bool IsAdministrator();
  // EXECUTE PROCEDURE POST_CLOSE_APPLICATION, committed keeping the
  // transaction (the event CLOSE_APPLICATION to every listening program).
  void PostCloseApplication();
  // The user attachments as "Имя: %s, Роль: %s, Состояние: %s, Время
  // начала: %s"; ownFirst: whether the only one is this connection's.
  QStringList ListAttachments(bool* onlyOwn = nullptr);
  // Deletes every user attachment but this one; rolled back and raised on an
  // error.
  void DeleteOtherAttachments();
  // MON$DATABASE.MON$SHUTDOWN_MODE (0 online, 1 multi, 2 single, 3 full).
  int ReadShutdownMode();

  TIBDatabase IBDatabase;
  TIBTransaction IBTransaction;

private:
  // Executes the statement in the transaction (started when none runs) and
  // commits (keeping the transaction when retaining); on an error rolls back
  // and raises it.
  void ExecCommitted(const QString& sql, bool retaining = false);
  // The first column of the first row as an integer (0 without a row), in
  // the transaction (started and committed when none runs).
  int ReadInteger(const QString& sql);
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
  // connection routine makes the parameters (user, the password, UTF8, and
  // for a user other than SYSDBA the role RDB$ADMIN, which lets him see and
  // end the others' attachments and set the generators).
  void SetConnection(const QString& server, const QString& port, const QString& databaseFile, const QString& user,
                     const QString& password);
  // Opens the connection and starts the transaction; raises the server's
  // error; true when connected. A connection neither of SYSDBA nor with the
  // role RDB$ADMIN is closed again and refused: "Администрирование БД
  // доступно только пользователю SYSDBA или пользователю с ролью RDB$ADMIN".
  bool Connect();
  // The role the administration connects with for the user: RDB$ADMIN, or
  // none for SYSDBA.
  static QString AdminRole(const QString& user);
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
  // The protected update: the log header, the pre-update copy of the
  // database file into the archive-copy folder, the full validation, the
  // selected scripts and, when one fails, the copy put back (only with no
  // other attachment). True when every script ran; false when the copy or
  // the validation failed (nothing changed) or a script failed. outcome:
  // the text for the user. The log is appended to its file at the end.
  bool RunUpdate(QString& outcome);
  // Copies the database file to <archive folder>/<name without the last
  // four characters><suffix><extension>, in blocks under the progress form;
  // false (told) when that file exists or the copy fails or is stopped (no
  // partial copy left).
  bool CopyDBFile(const QString& suffix);
  // Full validation through the service manager; false with the problems
  // logged.
  bool CheckDB();
  // Puts the pre-update copy back: the database file becomes
  // <path without the last four characters><suffix>_ERR<extension>.
  bool Rollback(const QString& suffix);
  // The pre-update copy's path for the suffix.
  QString ArchiveCopyPath(const QString& suffix) const;

  // The database version into DBVersion (connects when not connected);
  // false with the error text.
  bool ReadDBVersion(QString& error);
  // The close request: connects, PostCloseApplication, disconnects.
  void PostCloseEvent();
  // The other user attachments deleted (connects, disconnects).
  void KillOtherConnections();
  // Single-user shutdown / normal access through the service manager (the
  // connection closed first).
  void ShutdownDB();
  void BringDBOnline();
  // The access mode: 0 multi-user (online), 1 exclusive (single-user
  // shutdown), -1 any other (connects, disconnects).
  int ReadAccessMode();
  // The user attachments (connects, disconnects); onlyOwn as ListAttachments.
  QStringList ListUsers(bool* onlyOwn = nullptr);

  // A backup by gbak -b into <archive folder>/<db name>_yymmdd_hhmmss.fbk,
  // checked by a test restore into a temporary file (deleted) and noted in
  // the archive folder's list of backups (BackupListName) with the database
  // it was made of; then only the newest DBArchCopyCnt of this database's
  // backups (OwnBackupFiles) are kept, any other file left alone. gbak runs
  // under the progress form; a stop removes the partial backup. False with
  // the error text.
  bool BackupDB(QString& error);
  // The database file replaced by the one gbak -c restores from the backup
  // (<base>_OK<suffix>.fdb, refused when that file exists; report <db
  // folder>/Data_Ok<suffix>.txt); the replaced file kept as
  // <base>_ERR<suffix>.fdb. The restored file must open and carry a version;
  // the swap runs with no other user attachment under a single-use shutdown
  // (made here unless the database is in exclusive access already). Any
  // failure before the swap removes the restored file and leaves the
  // original in place in its mode; when the restored file cannot take the
  // working path and the original cannot go back, both files stay and the
  // error names them. After the swap the result is true: the working path in
  // the mode the database had, the replaced file online; a failure there is
  // the warning left in error. suffix: "_yymmdd_hhmmss" of now when empty.
  // False with the error text.
  bool RestoreDB(const QString& backup, QString& error, const QString& suffix = QString());
  // Where RestoreDB stands when it calls OnBeforeSwap (tests).
  enum class TRestoreStep { BeforeRenames, BetweenRenames, AfterSwap };
  // Runs in RestoreDB under the shutdown at each step of the swap (tests).
  std::function<void(TRestoreStep)> OnBeforeSwap;
  // The *.fbk files of the archive-copy folder, by name.
  QStringList BackupFiles() const;
  // The list of the backups BackupDB made, in the archive-copy folder: one
  // line a backup, "<server>\t<port>\t<database path>\t<file name>", oldest first.
  static QString BackupListName();
  // The backups BackupDB made of this database (server, port and path
  // alike) that are still there, oldest first.
  QStringList OwnBackupFiles() const;

  // Creation: the database file of the settings from the highest
  // CreateMetaData_*.sql of UpdateScriptDir, with its version row; false
  // with the error text ("Файл метаданных не найден!"). scriptPath: the
  // script used.
  bool CreateDB(QString& scriptPath, QString& error);
  // The highest-version file of the pattern in UpdateScriptDir (empty when none).
  QString HighestScript(const QString& pattern) const;
  // Whether USGRANT has no rows (connects, disconnects); error: the
  // database's text (then false).
  bool IsInitNeeded(QString& error);
  // The initialisation scripts UpdGenerator, TypePay, Region, LPU,
  // UpdGenerator of InitSqlDir in that order, "%s - Ok!" after each, stop at
  // the first error (logged); the log appended to lines. True when all ran.
  bool InitDB(QStringList& lines);
  // The DDL of the database (isql-fb -x of AdmVars' Firebird folder, the
  // password in its environment), lines naming the database file dropped;
  // raises when the extract fails.
  void ExtractMetadata(QStringList& lines);
  // The extract against the highest CreateMetaDataAPI_*.sql into
  // MetaDataDiff.sql of the archive-copy folder (work file MetaDataWork.sql);
  // lines: the difference file's lines ("no differences encountered" when
  // equal). False with the error text.
  bool CompareMetadataFc(QStringList& lines, QString& error);
  // The outside comparison tool of the Common folder (IBEScript), when
  // present; lines: CompareDBRslt.sql. False with the error text.
  bool CompareMetadataIBE(QStringList& lines, QString& error);
  // CompareDBRslt.sql run as the one selected update script; 1 on success.
  int RunCompareScript();
  // The program update: update.ini from the update server, the versions
  // compared, the package downloaded, checked by its MD5 and unpacked, its
  // installer started through UlvasSetup.sh (detached), which then starts
  // the launcher with "-ADM"; Closing set when it started. False with the
  // error text.
  bool InstallProgramUpdate(QString& error);
  // Set when the installer has been started: the window closes.
  bool Closing = false;
  // The update folder (beside Common).
  QString UpdateDir;

  // The local data folder of CompareMetadataIBE (the user's application data).
  QString LocalDataDir;
  QString InitSqlDir;
  QString CommonDir;

  // The run's log, and why the last run's log could not be written to its
  // file (empty when it was).
  TLog Log;
  QString LogWriteError;
  QString UpdateScriptDir;
  // The database version last read.
  QString DBVersion;
  std::vector<std::unique_ptr<TScript>> Scripts;
  QStringList TooLongNames;

private:
  void WipePassword();
  TDtMdAdm* FDtMdAdm;
  // The operation's connection settings (SetConnection).
  QString FServer, FPort, FDatabaseFile, FUser;
  QString FPassword;  // the password of the running operation only
};
