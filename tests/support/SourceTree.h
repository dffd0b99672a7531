// The program's own sources (core, app, plugins, tools), read once per test
// program, for the rules the sources keep everywhere.
#pragma once

#include <QString>
#include <vector>

struct TSourceFile {
  QString Path;  // relative to the source tree
  QString Text;
};

// Every .cpp and .h of core, app, plugins and tools; fails the calling test
// (by an empty list the caller checks) when the tree is not found.
const std::vector<TSourceFile>& SourceFiles();

// The line number of a position in a text.
int LineOf(const QString& text, qsizetype pos);

// The argument text of the call whose opening parenthesis ends at `from`, up
// to its closing parenthesis (string and character literals skipped).
QString CallArguments(const QString& s, qsizetype from);
