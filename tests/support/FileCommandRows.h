#pragma once
// The commands that read a file or write rows from one, as the program
// reaches them, each run twice at once on two workstations
// (EveryFileCommandTwiceAtOnce, the service program) and each found again
// by what it does (the file commands' walk of the main window's program):
// - the locked operations of the launcher table: a menu row (a service
//   operation by its code, a main-window command by its caption) or the
//   command of the window a row names;
// - the reference-book imports, by the window commands their feeds name;
// - the first-names import, which its table's primary key keeps single.
#include "ImportFeeds.h"
#include "OperationLock.h"

#include <QString>

class QAction;
#include <string>
#include <vector>

struct TFileCommandRow {
  std::string Name;  // the test's name
  // 'P' a service operation of the menu by its code, 'X' a main-window
  // command of the menu by its caption (Target), 'W' a command of the window
  // class Target.
  char Way = 0;
  int Code = 0;
  QString Target;
  QString Command;  // of a window: its action's object name, else its caption; a button's object name
  const TOperationLockRow* Lock = nullptr;  // the launcher's row it takes, if any
  const TImportCase* Import = nullptr;      // the import's feed, if it is one
  // Why no second run can write twice, when the engine keeps it single (no lock).
  const char* UniqueKey = nullptr;
  // The OPERLOCK row it takes and the refusal's subject (empty for none).
  QString LockKind() const;
  QString Caption() const;
  // As messages name it: the menu's path or "<class>.<command>".
  QString Label() const;
};

const std::vector<TFileCommandRow>& FileCommandRows();
// A window's action as a row names it: its object name, else its caption.
QString WindowCommandName(const QAction* a);
// The row of a window's command, of a menu row; nullptr when none.
const TFileCommandRow* FindWindowCommandRow(const QString& cls, const QString& command);
const TFileCommandRow* FindMenuCommandRow(char way, int code, const QString& target);
