#pragma once
// TOperationLock: an operation that must not run twice at once, on any
// workstation of a database (this one too), takes the lock of its kind
// before it starts and holds it until it ends.
//
// The lock is the row of its kind in OPERLOCK, locked by a transaction of
// the lock's own on the operation's attachment (read committed, no wait), so
// the operation's write transaction stays idle for it; a second transaction
// on the same attachment conflicts as one of another workstation does. Who
// holds it is told by a committed OPERRUN row (attachment, host, user,
// start, the caption of the operation running), deleted at the release; the lock of a workstation that died goes
// with its attachment, and its row is passed over and taken over by the next
// holder.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class TIBDatabase;
class TIBTransaction;

// A kind taken by its name, not through a launcher row: the reference-book
// imports, one per table they insert into (their tables have no unique
// natural key: stored books may already hold pairs, so the lookup before each
// insert sees only committed rows and the kind serialises the imports of a
// table), and the loads of patients, shared by the launcher rows that name it.
struct TImportLockKind {
  const char* Kind;     // the OPERLOCK row
  const char* Caption;  // the refusal's subject
};

// The services book and the examination template (which inserts services).
inline constexpr TImportLockKind cUslImport = {"USL_IMPORT", "Загрузка справочника услуг"};
inline constexpr TImportLockKind cLpuImport = {"LPU_IMPORT", "Загрузка справочника ЛПУ"};
inline constexpr TImportLockKind cEpmrIndImport = {"EPMRIND_IMPORT", "Загрузка показателей ЭПМЗ"};
inline constexpr TImportLockKind cEpmrTpImport = {"EPMRTP_IMPORT", "Загрузка шаблона ЭПМЗ"};
// The block DBF load, the registry XML load and the blood-test load: each
// finds or inserts the patients of its file, and no key keeps one patient
// once, so they exclude each other.
inline constexpr TImportLockKind cPersonLoad = {"PERSON_LOAD", "Загрузка пациентов"};

// Every kind taken by its name (each has its OPERLOCK row).
const std::vector<TImportLockKind>& ImportLockTable();

// One kind of locked operation: its kind (the operation's name), the caption
// of the refusal, how the menu's command table reaches it (the way: 'P' a
// service operation of PelloraRunOp by its code; 'F' and 'M' a window by its
// class, 'X' a main-window command by its caption, both in Target), and the
// OPERLOCK row it takes: Lock's when it shares one, else the row of its kind.
struct TOperationLockRow {
  const char* Kind;
  const char* Caption;
  char Way;
  int Code;
  const char* Target;
  const TImportLockKind* Lock = nullptr;
  QString LockKind() const { return QString::fromLatin1(Lock ? Lock->Kind : Kind); }
};

// Every locked operation, one row per kind.
const std::vector<TOperationLockRow>& OperationLockTable();
// Every OPERLOCK row an operation takes (the rows' LockKind and the kinds
// taken by name), sorted, each once: the rows the scripts create.
QStringList OperationLockKinds();
// The row of an operation, nullptr when it takes no lock.
const TOperationLockRow* FindOperationLock(char way, int code, const QString& target = QString());

class TOperationLock {
public:
  TOperationLock();
  ~TOperationLock();  // releases
  TOperationLock(const TOperationLock&) = delete;
  TOperationLock& operator=(const TOperationLock&) = delete;

  // Takes the lock of kind on db's attachment; its run row names caption as
  // the operation running. False when another run holds it, with
  // RefusalText() "<caption of the running operation> уже выполняется на
  // рабочем месте <host> (<user>)" ("на этом рабочем месте" for a run of
  // this attachment); other database errors raise.
  bool Acquire(TIBDatabase* db, const QString& kind, const QString& caption);
  // Whether another run holds the lock of kind, holding nothing: the row is
  // tried under lock in a transaction of its own ended at once. True with
  // RefusalText() as Acquire gives it; false when free (or without its row).
  // Asked before an operation's questions; the lock itself is taken after
  // the last answer.
  bool Busy(TIBDatabase* db, const QString& kind, const QString& caption);
  // Ends the lock's transaction and deletes its OPERRUN row; nothing when
  // not held.
  void Release();
  bool Held() const { return FHeld; }
  const QString& RefusalText() const { return FRefusal; }

  // After a refusal: whether its holder runs on another machine. A machine
  // or network that is lost leaves its attachment to the server until the
  // server's keepalive ends it (hours), so the user may end it. A holder on
  // this machine is alive: had its program died, its attachment would have
  // ended with it.
  bool OffersTakeOver() const;
  // The refusal with the holder's start and the question whether to end it.
  QString TakeOverQuestion() const;
  // Ends the holder's attachment (the engine rolls its work back and frees
  // its lock). False when the server refused it for want of the right: it
  // grants the DELETE of MON$ATTACHMENTS to an administrator (SYSDBA, the
  // database's owner, a user in the role RDB$ADMIN), never to the program's
  // roles.
  bool EndHolder(TIBDatabase* db);

  // The locks this module holds now, of every kind (the message service's
  // tests fail a box shown while one is held: a box waits for a person).
  static int LiveHolds();

private:
  struct THolder {
    qint64 AttId = 0;
    QString Host;
    QString User;
    QDateTime Start;
    bool Known = false;  // a run row was found
    bool Own = false;    // this attachment's
  };
  static int& LiveHoldCount();
  QString Holder(TIBDatabase* db, const QString& kind, const QString& caption);
  std::unique_ptr<TIBTransaction> FTr;
  TIBDatabase* FDb = nullptr;
  QString FKind;
  QString FRefusal;
  THolder FHolder;
  bool FHeld = false;
};

// How a hold reports its refusal: an information box (a launcher, which then
// does nothing), or an Exception with its text (a data module, whose caller
// reports it as its failure).
enum class TLockRefusal { kBox, kRaise };

// Takes a kind for the life of the object. A refusal by a run of another
// machine first asks whether to end that run (TOperationLock::
// OffersTakeOver); Yes ends its attachment and takes the kind, and a user
// without the right is told so. Nothing of this workstation may be locked
// while it asks.
class TOperationLockHold {
public:
  // The kind of a launcher's operation (FindOperationLock); an operation
  // without a row, or no connection, takes nothing.
  TOperationLockHold(TIBDatabase* db, char way, int code, const QString& target = QString(),
                     TLockRefusal how = TLockRefusal::kBox);
  // A kind taken by its name, just before a data module's write
  // transaction; a refusal raises.
  TOperationLockHold(TIBDatabase* db, const TImportLockKind& kind);
  bool Refused() const { return FRefused; }

private:
  void Take(TIBDatabase* db, const QString& kind, const QString& caption, TLockRefusal how);
  TOperationLock FLock;
  bool FRefused = false;
};

// Before the questions of a launcher's operation (FindOperationLock): true
// after the refusal (its box, or the take-over question answered No) when
// another run holds its lock; holds nothing. The operation then takes its
// TOperationLockHold after the last answer, for the work alone, and ends it
// before its closing box.
bool OperationLockBusy(TIBDatabase* db, char way, int code, const QString& target = QString());

// A row read again under its row lock just before a write that must happen
// once: sql is a SELECT ... WITH LOCK of at most one row, run on tr (started
// when idle; the lock is held until tr ends) with the :NAME values of
// params. kLocked with the first column's value in value (unassigned when
// there is no row), kBusy when another transaction holds the row; other
// errors raise.
enum class TRereadResult { kLocked, kBusy };
TRereadResult RereadLocked(TIBTransaction* tr, const QString& sql,
                           const std::vector<std::pair<QString, QVariant>>& params, QVariant& value);
