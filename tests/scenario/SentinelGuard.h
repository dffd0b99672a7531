#pragma once
// The sentinel guard: what an editor's save writes, watched from the
// database's catalogue. Logging triggers (column, old and new value, the
// writing transaction) go on the tables of the editor's rows and on the
// tables holding their keys; before the editor's save another workstation
// commits a distinct sentinel into every column of those rows the editor's
// edit does not write itself, a sentinel row into every child table, and
// deletes a stored row of each child table that the edit does not write.
// The rows the edit alone writes (its dry run, logged) join the driver's.
// A row the edit removes from a list, B removes first: the save goes
// through; a row it adds, B stores first with another value: refused.
// After the save each sentinel must still stand (read back, the log naming
// the transaction that changed it), or the save must have been refused. All
// sentinels go in one round; a save that does not go through is tried again
// on each half of them, down to the single sentinel it refuses.
#include "ServerPair.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

class TIBDatabase;

// One of the editor's rows: its table and the condition picking it.
struct TGuardRow {
  QString Table, Where;
};
// A table holding the key of one of the editor's rows: a sentinel row goes
// into it with that key in its column.
struct TGuardChild {
  QString Table, Column;
  QVariant Key;
};
// A check of the editor's save that refuses it for another workstation's change of a column
// (or a row) the edit does not write: What as the guard names the sentinel ("TABLE.COLUMN",
// "a row of TABLE"), Why in words.
struct TGuardCheck {
  QString What, Why;
};
// What the editor's save came to, and the texts it showed.
struct TGuardSave {
  bool Ok = false;
  QString Shown;
};

// An editor as the guard drives it: its fixture's database set up, then
// served to two workstations; A's editor opened, edited and saved.
class TGuardedEditor {
public:
  virtual ~TGuardedEditor() = default;
  // The fixture's database (embedded, committed), made.
  virtual void Up() = 0;
  virtual void Down() = 0;
  virtual TIBDatabase* SetupDb() = 0;
  // Both workstations attached to a server copy of it; false and why.
  virtual bool StartPair(QString& why) = 0;
  virtual TIBDatabase* A() = 0;
  virtual TIBDatabase* B() = 0;
  // A's editor opened on its rows (a fresh read).
  virtual void Open() = 0;
  // A's one edit, a value distinct for each round.
  virtual void Edit(int round) = 0;
  virtual TGuardSave Save() = 0;
  virtual std::vector<TGuardRow> Rows() const = 0;
  virtual std::vector<TGuardChild> Children() const { return {}; }
  // Columns ("TABLE.COLUMN") the save writes with any change of the row as
  // its own mark (the saving user, say): no sentinel goes into them.
  virtual QStringList Stamps() const { return {}; }
  // The checks that may refuse the save for a sentinel: any other refusal fails the guard.
  virtual std::vector<TGuardCheck> Checks() const { return {}; }
};

// The guard's verdict on one editor: the failure lines (empty: it passes),
// the sentinels whose round the save refused, and what it could not place a
// sentinel into, with why.
struct TGuardVerdict {
  QStringList Failures, Refused, Skipped;
  QStringList RefusedWhat;  // the sentinels of Refused as named, without the texts shown
  QStringList Written;      // the tables the edit alone wrote, as its statements named them
  int Columns = 0, ChildRows = 0, Rounds = 0;
  int DeletedRows = 0;  // child rows A read that B deleted before A's save
  int DerivedRows = 0;  // rows the edit alone wrote that the driver did not name
  // The rows ("TABLE key") the edit removes, removed first by B; and those it adds, stored first by B.
  QStringList Removed, Added;
  // The row ("TABLE key") B held in the retry round of a save writing two tables or more.
  QString Retried;
};

TGuardVerdict GuardEditor(const QString& name, TGuardedEditor& editor);

// A distinct code for each round's edit: the prefix and the round's two digits.
inline QString RoundCode(const char* prefix, int round) {
  return QStringLiteral("%1%2").arg(QString::fromUtf8(prefix)).arg(round % 100, 2, 10, QLatin1Char('0'));
}

// The part every driver shares: its fixture's database served to A and B.
template <class Fixture>
class TDriver : public Fixture, public TGuardedEditor {
public:
  void TestBody() override {}
  void Up() override {
    FUp = true;
    Fixture::SetUp();
  }
  void Down() override {
    if (!FUp) return;
    FUp = false;
    Close();
    Pair.Stop();
    Fixture::TearDown();
  }
  TIBDatabase* SetupDb() override { return Fixture::Db(); }
  bool StartPair(QString& why) override {
    const ::testing::AssertionResult started = Pair.Start(Fixture::Db(), Fixture::DbPath());
    why = QString::fromStdString(started.message());
    if (started) AfterStart();
    return bool(started);
  }
  TIBDatabase* A() override { return Fixture::Db(); }
  TIBDatabase* B() override { return Pair.B(); }

protected:
  // The driver's module freed before the fixture's teardown.
  virtual void Close() {}
  virtual void AfterStart() {}
  // A distinct code for each round's edit.
  static QString Code(const char* prefix, int round) { return RoundCode(prefix, round); }
  TServerPair Pair;

private:
  bool FUp = false;
};
