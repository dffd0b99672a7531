#pragma once
// The keyed-row check every test program runs under (TIBSQL::SetKeyedRowCheck,
// set by the test main): an UPDATE of one row by its key runs only when the
// row-write mechanism built it, when cRowWritesAllowed (or the check's own
// list of the writes that rule does not see, with their reasons) names its
// table and SET columns, or when a fixture helper runs it for a test's own data.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Row writes an operation makes of its own columns, as "path: TABLE(SET
// columns)" (the columns sorted; %1, %2 stand for any part of a name the
// code fills in), each with the reason in words: which operation sets them
// and why no value read is written back.
extern const std::vector<std::pair<const char*, const char*>> cRowWritesAllowed;

// Whether an allowed entry names this table and these SET columns (sorted).
bool RowWriteAllowed(const QString& table, const QStringList& columns);

// While one lives (on this thread) the statements run are a fixture helper's
// own, preparing or changing a test's data: not checked.
class TFixtureWrites {
public:
  TFixtureWrites() { ++Depth(); }
  ~TFixtureWrites() { --Depth(); }
  TFixtureWrites(const TFixtureWrites&) = delete;
  TFixtureWrites& operator=(const TFixtureWrites&) = delete;
  static bool Active() { return Depth() > 0; }

private:
  static int& Depth() {
    static thread_local int depth = 0;
    return depth;
  }
};

// Switches the check on (the test main) or off (a test of the check itself
// puts it back on when done).
void InstallKeyedRowCheck(bool on = true);
