#pragma once
// The one walk over every registered window class (FormClassesSnapshot(),
// as the program registers them): each class is opened in the program's
// main window of this process (TDailyMain) the way the program opens it,
// by its row of the menu's command table, else by its opener, a command of
// the window the program opens it from, run on that window's first row. A
// class with neither is not walked: its case fails, saying so.
//
// While the class's window stands (a non-modal window once the command has
// returned, a modal one while its own loop waits) the visitor is called with
// it; then it is closed (a modal one rejected), with every window the walk
// opened on the way. Parameter dialogs and other modal dialogs met on the
// way are accepted with their defaults (their OK button, the first time a
// dialog of that class is met) or cancelled, as the visitor asks; a dialog
// met again, or one without OK, is cancelled.
#include "BenchYears.h"
#include "DbFixture.h"
#include "DailyWindows.h"

#include <QAction>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

// The fed database of the walk: days of an institution's daily work before
// today (BenchYearsFill, institution 1), each visit with a service and a
// diagnosis, its patient 1 named, with a doctor of a speciality, this
// month's registry period with an account, so that the windows that list
// them have a first row.
// Engine text: run with parameter marks off.
QStringList WalkFill(int days);
// Runs the statements in one committed transaction, their ":NAME" words
// left to the engine (the variables of a block or procedure).
void ExecEngineText(TIBDatabase* db, const QStringList& statements);

// A test on the walk's database: the fill run on the test's database, then
// the program's main window on its attachment, the plug-ins from the folder.
class TWalkTest : public DbTest {
protected:
  void StartWalk(const QStringList& fill, const QString& plugInDir) {
    ASSERT_TRUE(Tmp.isValid());
    ExecEngineText(Db(), fill);
    Main = std::make_unique<TDailyMain>(DtMdObj(), Tmp.path(), plugInDir);
  }
  void TearDown() override {
    Main.reset();
    DbTest::TearDown();
  }
  QTemporaryDir Tmp;
  std::unique_ptr<TDailyMain> Main;
};

// Every class of the window registry once the program has registered its
// windows, by name.
std::vector<std::string> WalkedClasses();

enum class TWalkDialogs { Accept, Cancel };

struct TWalkResult {
  bool Visited = false;  // the class's window stood and the visitor saw it
  QString Why;           // why not, when it was not
  QStringList Dialogs;   // the other modal dialogs met on the way, by class
};

using TWalkVisit = std::function<void(QWidget* window)>;
// Runs the class's own step (its command, the window standing, its close),
// given as the argument: a visitor that measures from the class's open to
// its close wraps it; the steps that open its opener stay outside.
using TWalkAround = std::function<void(const std::function<void()>& step)>;

// How the walk reaches a class: "<path>" of its menu row, or "<opener
// class>.<command>" of its opener; empty when it has neither.
QString WalkWay(const QString& className);

// The class of the window the walk opens the class from (its opener);
// empty for a class of a menu row.
QString WalkOpenerClass(const QString& className);

// Makes the window's first row current where it lists nothing until asked
// (the patient register's default search); nothing for other windows.
void WalkFirstRow(QWidget* window);

// A window's commands a user can run: its actions, not a submenu's, a
// separator, a toolbar's show switch or Qt's own (a line's clear button).
bool WalkIsCommand(const QAction* a);
// A window's own command that ends it (its close, exit or cancel).
bool WalkEndsItsWindow(const QAction* a);
// A window's command that ends it by taking what it shows (its OK, a
// picker's choice).
bool WalkAcceptsItsWindow(const QAction* a);
// The window's commands (and those of the windows beneath it) run to see
// what they open: neither those that end it nor those that take what it
// shows.
QList<QPointer<QAction>> WalkCommands(QWidget* window);

// The classes the walk does not reach yet, each with why: their cases are
// skipped saying so, and fail once the walk reaches them (the entry is then
// stale). Null for a class not listed.
const char* NotWalkedYet(const QString& className);

// The walk's own tables read against the registry: an opener of a class
// or from a window that is not registered, a not-walked entry of a class
// that is not registered or has a menu row.
QStringList WalkTablesStale();

TWalkResult WalkClass(TDailyMain& main, const QString& className, TWalkDialogs dialogs, const TWalkVisit& visit,
                      const TWalkAround& around = {});

// A test's name of a class (the class name itself).
std::string WalkedClassName(const testing::TestParamInfo<std::string>& info);
