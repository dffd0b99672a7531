#pragma once
// Our own runner of SQL scripts (the reference metadata script, the
// initialisation and update scripts).
//
// A script is split into statements at the terminator (";" until a
// "SET TERM <new> <old>" changes it), never inside a string, a quoted name
// or a comment. Client-only SET commands (SET NAMES, SET SQL DIALECT,
// SET AUTODDL ...) are skipped. Each DDL statement is committed at once (as
// with AUTODDL); "COMMIT" and "ROLLBACK" statements end the script's
// transaction; the rest is committed at the end.
#include <QString>
#include <vector>

class TIBDatabase;

struct TSqlStatement {
  QString Text;   // without the terminator
  int Line = 0;   // line of the script where it starts (from 1)
};

// Splits a script into its statements; comment-only pieces are dropped.
std::vector<TSqlStatement> SplitSqlScript(const QString& script);

// What makes a script invalid, and its line (from 1).
struct TSqlScriptProblem {
  int Line = 0;
  QString Text;
};

// The checked split of an outside script: an unclosed string, quoted name or
// comment, a statement after the last terminator, or a SET TERM block never
// set back to ";" make it invalid (false, the problem, no statements).
bool CheckSqlScript(const QString& script, std::vector<TSqlStatement>& statements, TSqlScriptProblem& problem);

class TSqlScript {
public:
  explicit TSqlScript(TIBDatabase* database) : FDatabase(database) {}
  // Runs every statement; raises EIBError of the failing statement (the
  // work done since the last commit is rolled back). FailedStatement then
  // tells which one.
  void Run(const QString& script);
  const TSqlStatement& FailedStatement() const { return FFailed; }

private:
  TIBDatabase* FDatabase;
  TSqlStatement FFailed;
};
