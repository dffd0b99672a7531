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
// start), deleted at the release; the lock of a workstation that died goes
// with its attachment, and its row is passed over and taken over by the next
// holder.
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class TIBDatabase;
class TIBTransaction;

// One kind of locked operation: its kind (the OPERLOCK row), the caption of
// the refusal, and how the menu's command table reaches it: the way ('P' a
// service operation of PelloraRunOp by its code; 'F' and 'M' a window by its
// class, 'X' a main-window command by its caption, both in Target).
struct TOperationLockRow {
  const char* Kind;
  const char* Caption;
  char Way;
  int Code;
  const char* Target;
};

// Every locked operation, one row per kind (each has its OPERLOCK row).
const std::vector<TOperationLockRow>& OperationLockTable();
// The row of an operation, nullptr when it takes no lock.
const TOperationLockRow* FindOperationLock(char way, int code, const QString& target = QString());

class TOperationLock {
public:
  TOperationLock();
  ~TOperationLock();  // releases
  TOperationLock(const TOperationLock&) = delete;
  TOperationLock& operator=(const TOperationLock&) = delete;

  // Takes the lock of kind on db's attachment. False when another run holds
  // it, with RefusalText() "<caption> уже выполняется на рабочем месте
  // <host> (<user>)" ("на этом рабочем месте" for a run of this attachment);
  // other database errors raise.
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
  // The locks this module holds now, of every kind (the message service's
  // tests fail a box shown while one is held: a box waits for a person).
  static int LiveHolds();

private:
  static int& LiveHoldCount();
  QString Holder(TIBDatabase* db, const QString& kind, const QString& caption);
  std::unique_ptr<TIBTransaction> FTr;
  TIBDatabase* FDb = nullptr;
  QString FKind;
  QString FRefusal;
  bool FHeld = false;
};

// Takes the lock of a launcher's operation (FindOperationLock) for the life
// of the object; Refused() after the information box with the refusal
// text. An operation without a row, or no connection, takes nothing.
class TOperationLockHold {
public:
  TOperationLockHold(TIBDatabase* db, char way, int code, const QString& target = QString());
  bool Refused() const { return FRefused; }

private:
  TOperationLock FLock;
  bool FRefused = false;
};

// Before the questions of a launcher's operation (FindOperationLock): true
// after the information box with the refusal when another run holds its
// lock; holds nothing. The operation then takes its TOperationLockHold after
// the last answer, for the work alone, and ends it before its closing box.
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
