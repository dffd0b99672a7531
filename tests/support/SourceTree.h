// The program's own sources (core, app, plugins, tools), read once per test
// program, for the rules the sources keep everywhere.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

struct TSourceFile {
  QString Path;  // relative to the source tree
  QString Text;
};

// Every .cpp and .h of core, app, plugins and tools; fails the calling test
// (by an empty list the caller checks) when the tree is not found.
const std::vector<TSourceFile>& SourceFiles();

// Every .cpp and .h of the tests, read likewise.
const std::vector<TSourceFile>& TestSourceFiles();

// The line number of a position in a text.
int LineOf(const QString& text, qsizetype pos);

// The argument text of the call whose opening parenthesis ends at `from`, up
// to its closing parenthesis (string and character literals skipped).
QString CallArguments(const QString& s, qsizetype from);

// One function definition of a source file (a definition begins at the
// start of a line, as in every unit): its class (empty for a free
// function), its name, its parameter text (up to and with the ")") and its
// body, between the braces.
struct TSourceFunction {
  QString Path;
  QString Class;
  QString Name;
  QString Params;
  qsizetype ParamsEnd = 0;  // after the parameter list's ")"
  qsizetype BodyStart = 0;  // after "{"
  qsizetype BodyEnd = 0;    // at the closing "}"
  const QString* Text = nullptr;
  QString Body() const { return Text->mid(BodyStart, BodyEnd - BodyStart); }
};

// The function definitions of a file, in order.
std::vector<TSourceFunction> FunctionsOf(const TSourceFile& f);

// The position after the brace matching the one at `open` (comments, string
// and character literals skipped).
qsizetype MatchingBrace(const QString& s, qsizetype open);

// Class name -> its base classes (the last part of a qualified name), from
// every "class X : public Y, ..." of the files.
std::map<QString, QStringList> ClassBases(const std::vector<TSourceFile>& files);

// Class name -> every class deriving from it, directly or not (Qt's
// QDialog, QMainWindow and QFrame counted as deriving from QWidget).
std::map<QString, std::set<QString>> SubclassMap(const std::map<QString, QStringList>& bases);

// The window classes of the files: every class deriving, through the
// files' own classes, from QWidget (Qt's QDialog, QMainWindow and QFrame
// counted as such), with those Qt classes themselves.
std::vector<QString> WindowClasses(const std::map<QString, QStringList>& bases);
