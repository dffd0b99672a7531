#pragma once
// TIBDatabase: one connection to a Firebird database.
//
// DatabaseName is a local file ("/data/corvina.fdb", opened by the embedded
// engine) or a server path ("host:/data/corvina.fdb", "host/3050:/data/x.fdb").
// Params are "name=value" lines (ConnectParams of DbConnect.h makes them):
// user_name, password, sql_role_name; for CreateDatabase also page_size,
// set_db_charset (the default character set of the new database) and
// sql_dialect (3 unless given). Every attachment uses the character set
// UTF8, in which statement texts and parameters are sent: an lc_ctype line
// may only name it, any other set raises.
//
// A second connection object may share the attachment another module owns:
// SetHandle(owner.Handle()) connects it without a log-in; its Close lets go
// of the handle and leaves the owner's attachment open. SetOwnerLogin then
// gives it the owner's database name and log-in parameters (the password
// among them), so that attachments of their own can be opened beside it
// (TParallelReads): kept in memory only, apart from Params, never saved or
// logged, wiped when the connection closes.
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace Firebird { class IAttachment; }
class TIBTransaction;

class TIBDatabase : public QObject {
  Q_OBJECT
public:
  explicit TIBDatabase(QObject* owner = nullptr);
  ~TIBDatabase() override;

  QString DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& name);   // raises while connected
  QStringList& Params() { return FParams; }
  const QStringList& Params() const { return FParams; }
  // Value of one "name=value" line of Params (name without regard to case).
  QString ParamValue(const QString& name) const;

  bool Connected() const { return FHandle != nullptr; }
  void SetConnected(bool value);
  void Open();                 // attach; nothing happens when already connected
  void Close();                // rolls back the transactions still active, detaches
  void CreateDatabase();       // creates the file DatabaseName and stays connected
  void DropDatabase();         // drops the connected database (tests, tools)
  void CheckConnected() const; // raises "Database not connected" when not

  // The native attachment; nullptr when not connected.
  Firebird::IAttachment* Handle() const { return FHandle; }
  // Connects to an attachment owned elsewhere (see above).
  void SetHandle(Firebird::IAttachment* handle);
  bool OwnsHandle() const { return FOwnsHandle; }
  // The owner's log-in of a shared attachment (see above); ignored unless
  // connected by SetHandle. Empty when none was given.
  void SetOwnerLogin(const QString& name, const QStringList& params);
  const QString& OwnerName() const { return FOwnerName; }
  const QStringList& OwnerParams() const { return FOwnerParams; }

  // Transactions whose DefaultDatabase is this one (kept by TIBTransaction).
  const std::vector<TIBTransaction*>& Transactions() const { return FTransactions; }
  void AddTransaction(TIBTransaction* tr);
  void RemoveTransaction(TIBTransaction* tr);

Q_SIGNALS:
  void BeforeDisconnect();  // statements and datasets let go of their handles
  void AfterConnect();

private:
  void Attach(bool create);
  void EndTransactions();
  void WipeOwnerLogin();

  QString FDatabaseName;
  QStringList FParams;
  Firebird::IAttachment* FHandle = nullptr;
  bool FOwnsHandle = false;
  QString FOwnerName;
  QStringList FOwnerParams;
  std::vector<TIBTransaction*> FTransactions;
};
