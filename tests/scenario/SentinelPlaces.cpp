/*
 * Scans C++ sources as plain text and lists the modules that name one of the mechanism's
 * identifiers, and the TObjModel descendants that define GetUpdateSql, split by whether a body
 * writes anything. CodeOnly first blanks comments and literals, so the patterns and the brace
 * counting see code alone. SentinelPlaces then gathers bases and GetUpdateSql bodies by class name
 * in one pass, and resolves ancestry only afterwards, because a base may be declared in a later
 * file.
 */
#include "SentinelPlaces.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>

// Blanked characters become spaces and newlines stay, so the result keeps the length and line
// layout of the input. Literals are skipped whole, so a // inside a string starts no comment.
QString CodeOnly(const QString& s) {
  QString out = s;
  const qsizetype n = s.size();
  const auto blank = [&out](qsizetype from, qsizetype to) {
    for (qsizetype k = from; k < to; ++k)
      if (out[k] != QLatin1Char('\n')) out[k] = QLatin1Char(' ');
  };
  for (qsizetype i = 0; i < n;) {
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    if (c == '/' && next == '/') {
      qsizetype e = s.indexOf(QLatin1Char('\n'), i);
      if (e < 0) e = n;
      blank(i, e);
      i = e;
    } else if (c == '/' && next == '*') {
      qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
      e = e < 0 ? n : e + 2;
      blank(i, e);
      i = e;
    } else if (c == 'R' && next == '"' && (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == '_'))) {
      // A raw literal: R"delim( ... )delim".
      const qsizetype open = s.indexOf(QLatin1Char('('), i + 2);
      // Without an opening parenthesis the scan stops and the rest of the text stays as it was.
      if (open < 0) break;
      const QString close = ')' + s.mid(i + 2, open - i - 2) + '"';
      qsizetype e = s.indexOf(close, open + 1);
      e = e < 0 ? n : e + close.size();
      blank(i + 2, e - 1);
      i = e;
    } else if (c == '"' || (c == '\'' && !(i > 0 && s[i - 1].isDigit()))) {
      // The apostrophe in 1'000 follows a digit and does not get here. A backslash takes the next
      // character with it, which can carry e past the end of the text, hence the qMin. A line end
      // also closes the literal, so a stray quote cannot swallow later lines.
      qsizetype e = i + 1;
      while (e < n && s[e] != c && s[e] != '\n') e += s[e] == '\\' ? 2 : 1;
      blank(i + 1, qMin(e, n));
      i = e + 1;
    } else {
      ++i;
    }
  }
  return out;
}

namespace {

// The position after the brace closing the one at open.
qsizetype BlockEnd(const QString& code, qsizetype open) {
  // Expects text from CodeOnly, as a brace inside a string would upset the depth. An unclosed
  // block runs to the end of the text.
  int depth = 0;
  for (qsizetype i = open; i < code.size(); ++i) {
    if (code[i] == '{') ++depth;
    if (code[i] == '}' && --depth == 0) return i + 1;
  }
  return code.size();
}

// A body that gives no text: empty, or emptying its parameter only.
bool WritesNothing(const QString& body) {
  // Both sql.clear(); and sql = QString(); are removed; anything left, even a bare return;, counts
  // as writing.
  static const QRegularExpression clear(QStringLiteral(R"(\w+\s*(?:\.\s*clear\s*\(\s*\)|=\s*QString\s*\(\s*\))\s*;)"));
  QString rest = body;
  rest.remove(clear);
  return rest.trimmed().isEmpty();
}

}  // namespace

TSentinelPlaces SentinelPlaces(const std::vector<TSourceFile>& files) {
  TSentinelPlaces out;
  static const QRegularExpression mechanism(
      QStringLiteral(R"(OnUpdateRecord\b|\bTChangedColumns\b|\bTColumnWrite\b|\bChangedColumnsUpdate\b|\bWriteListDiff\b)"));
  static const QRegularExpression classHead(QStringLiteral(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)"));
  static const QRegularExpression base(QStringLiteral(R"((?:public|protected|private)?\s*(?:virtual\s+)?(?:\w+::)*(\w+)\s*(?:<[^>]*>)?)"));
  static const QRegularExpression definition(
      QStringLiteral(R"(\b(\w+)\s*::\s*GetUpdateSql\s*\([^)]*\)\s*(?:const\s*)?\{)"));
  static const QRegularExpression inlineDef(QStringLiteral(R"(\bGetUpdateSql\s*\([^)]*\)\s*(?:const\s*)?(?:override\s*)?(?:final\s*)?\{)"));
  const auto inScope = [](const QString& path) {
    return (path.startsWith("app/") || path.startsWith("plugins/") || path.startsWith("core/")) &&
           !path.startsWith("core/foundation/dataset/") && !path.startsWith("core/model/UnModel.") &&
           !path.startsWith("core/foundation/db/IBSQL.");  // the key of the mechanism's texts
  };
  QHash<QString, QStringList> bases;       // class -> its bases
  QHash<QString, bool> updateWrites;       // class -> its GetUpdateSql gives a text
  for (const TSourceFile& f : files) {
    if (!f.Path.endsWith(".cpp") && !f.Path.endsWith(".h")) continue;
    ++out.FilesRead;
    const QString code = CodeOnly(f.Text);
    for (auto it = classHead.globalMatch(code); it.hasNext();) {
      const auto m = it.next();
      QStringList bs;
      for (const QString& part : m.captured(2).split(',')) {
        const auto b = base.match(part.trimmed());
        if (b.hasMatch()) bs << b.captured(1);
      }
      // Keys are unqualified names, so namesakes pool their bases.
      bases[m.captured(1)] += bs;
      // Inline definitions in the class's body.
      const qsizetype open = m.capturedEnd() - 1;
      const QString body = code.mid(open, BlockEnd(code, open) - open);
      for (auto d = inlineDef.globalMatch(body); d.hasNext();) {
        const auto dm = d.next();
        const qsizetype from = dm.capturedEnd() - 1;
        // The - 2 leaves out both braces: for {ab} at 0, BlockEnd gives 4 and two characters are
        // taken. Even an empty body creates a false entry here, which later puts the class into
        // ClassesWithoutUpdate; one writing body among several makes it true.
        updateWrites[m.captured(1)] |= !WritesNothing(body.mid(from + 1, BlockEnd(body, from) - from - 2));
      }
    }
    // Class heads are read before this check, so a chain of bases may pass through files out of
    // scope.
    if (!inScope(f.Path)) continue;
    for (auto it = definition.globalMatch(code); it.hasNext();) {
      const auto m = it.next();
      const qsizetype from = m.capturedEnd() - 1;
      updateWrites[m.captured(1)] |= !WritesNothing(code.mid(from + 1, BlockEnd(code, from) - from - 2));
    }
    if (mechanism.match(code).hasMatch()) {
      // app/A.h and app/A.cpp both give app/A, listed once.
      const QString module = f.Path.left(f.Path.lastIndexOf('.'));
      if (!out.Files.contains(module)) out.Files << module;
    }
  }
  const std::function<bool(const QString&, int)> isEntity = [&](const QString& cls, int depth) {
    if (cls == QLatin1String("TObjModel")) return true;
    // Ends the recursion if pooled names form a cycle.
    if (depth > 20) return false;
    for (const QString& b : bases.value(cls))
      if (b != cls && isEntity(b, depth + 1)) return true;
    return false;
  };
  for (auto it = updateWrites.cbegin(); it != updateWrites.cend(); ++it) {
    if (it.key() == QLatin1String("TObjModel") || !isEntity(it.key(), 0)) continue;
    (it.value() ? out.Classes : out.ClassesWithoutUpdate) << it.key();
  }
  // QHash iterates in no fixed order; sorting keeps the lists comparable between runs.
  out.Files.sort();
  out.Classes.sort();
  out.ClassesWithoutUpdate.sort();
  return out;
}
