/*
 * Reads source files into memory and finds functions and class relations in them by text scanning,
 * without a real parser. FunctionsOf matches a function's head by pattern, then uses CallArguments
 * and MatchingBrace to step over parameters and body. ClassBases gathers the bases each class
 * names, SubclassMap inverts and closes that relation, and WindowClasses picks out what lies
 * beneath QWidget.
 */
#include "SourceTree.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <set>

namespace {
// The .cpp and .h files beneath the folders of the source tree, paths relative to it.
std::vector<TSourceFile> ReadSourceFolders(std::initializer_list<const char*> dirs) {
  std::vector<TSourceFile> out;
  const QString root = qEnvironmentVariable("CORVINA_SOURCE_DIR");
  for (const char* dir : dirs) {
    QDirIterator it(root + "/" + dir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (!f.open(QIODevice::ReadOnly)) continue;
      // Cuts the root and the slash after it: with root "/src", "/src/core/A.cpp" becomes
      // "core/A.cpp".
      out.push_back({f.fileName().mid(root.size() + 1), QString::fromUtf8(f.readAll())});
    }
  }
  return out;
}
}  // namespace

const std::vector<TSourceFile>& SourceFiles() {
  // The static vector lives until the program ends, so the Text pointers that FunctionsOf takes
  // from its elements stay valid.
  static const std::vector<TSourceFile> files = ReadSourceFolders({"core", "app", "plugins", "tools"});
  return files;
}

const std::vector<TSourceFile>& TestSourceFiles() {
  static const std::vector<TSourceFile> files = ReadSourceFolders({"tests"});
  return files;
}

int LineOf(const QString& text, qsizetype pos) { return int(text.left(pos).count('\n')) + 1; }

QString CallArguments(const QString& s, qsizetype from) {
  // The opening parenthesis is already behind `from`, hence depth 1. For "f(a, g(b))" scanned from
  // after "f(" the result is "a, g(b))", closing parenthesis included; an unclosed call yields the
  // rest of the text.
  int depth = 1;
  qsizetype j = from;
  while (j < s.size() && depth > 0) {
    const QChar c = s[j];
    if (c == '"' || c == '\'') {
      for (++j; j < s.size() && s[j] != c; ++j)
        if (s[j] == '\\') ++j;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
    ++j;
  }
  return s.mid(from, j - from);
}

// The position after the brace matching the one at `open` (comments, string
// and character literals skipped).
qsizetype MatchingBrace(const QString& s, qsizetype open) {
  // The brace at `open` is counted by the loop itself, so "{a{}}" from 0 gives 5. Where no match
  // is found the text's size is returned.
  int depth = 0;
  for (qsizetype j = open; j < s.size(); ++j) {
    const QChar c = s[j];
    if (c == '/' && j + 1 < s.size() && s[j + 1] == '/') {
      j = s.indexOf('\n', j);
      if (j < 0) return s.size();
    } else if (c == '/' && j + 1 < s.size() && s[j + 1] == '*') {
      j = s.indexOf(QStringLiteral("*/"), j + 2);
      if (j < 0) return s.size();
      // Leaves j on the comment's last slash, which the loop's own step then passes.
      ++j;
    } else if (c == '"' || c == '\'') {
      // Quotes and backslashes have no special meaning inside a raw literal, so only the )" pair
      // ends it.
      if (c == '"' && j > 0 && s[j - 1] == 'R') {  // a raw literal R"(...)"
        const qsizetype end = s.indexOf(QStringLiteral(")\""), j);
        if (end < 0) return s.size();
        j = end + 1;
        continue;
      }
      for (++j; j < s.size() && s[j] != c; ++j)
        if (s[j] == '\\') ++j;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return j + 1;
    }
  }
  return s.size();
}

std::vector<TSourceFunction> FunctionsOf(const TSourceFile& f) {
  // Matches from a line's start to the opening parenthesis: "void TServerPair::Stop(" captures
  // TServerPair and Stop. The lookbehind stops the name from being matched alone when a class
  // qualifies it.
  static const QRegularExpression head(
      QStringLiteral(R"(^(?!(?:namespace|class|struct|enum|union|using|typedef|template|return|if|for|while|switch|else|do|case|default|static_assert|extern\s+"C"\s*\{|#|//|/\*|\}))(?=[A-Za-z_])[^\n;{}()=]*?(?<![\w:~])(?:(\w+)::)?(~\w+|\w+)\s*\()"),
      QRegularExpression::MultilineOption);
  std::vector<TSourceFunction> out;
  qsizetype from = 0;
  while (true) {
    const auto m = head.match(f.Text, from);
    if (!m.hasMatch()) break;
    const qsizetype paren = m.capturedEnd();
    const QString params = CallArguments(f.Text, paren);
    qsizetype j = paren + params.size();
    // Up to the body: qualifiers, an initializer list (whose brace-inits
    // follow a name), or a ";" of a declaration.
    qsizetype body = -1;
    for (; j < f.Text.size(); ++j) {
      const QChar c = f.Text[j];
      if (c == ';') break;
      // Skips the parentheses of member initializers and the like, leaving j on the closing one.
      if (c == '(') {
        j += CallArguments(f.Text, j + 1).size();
        continue;
      }
      if (c == '{') {
        qsizetype k = j - 1;
        while (k >= 0 && f.Text[k].isSpace()) --k;
        // A brace after a name or ">" may be a member's brace-init. In "A() : x{1} {" the first is
        // skipped, while the second follows "}" and opens the body; in "F() const {" the qualifier
        // marks the body.
        if (k >= 0 && (f.Text[k].isLetterOrNumber() || f.Text[k] == '_' || f.Text[k] == '>')) {
          // a brace-init of the initializer list ("FForm{...}"), unless a qualifier ends there
          static const QRegularExpression qualifier(QStringLiteral(R"(\b(?:const|override|final|noexcept|mutable)\s*$)"));
          if (!f.Text.left(j).contains(qualifier)) {
            j = MatchingBrace(f.Text, j) - 1;
            continue;
          }
        }
        body = j;
        break;
      }
    }
    // A declaration has no body; the search goes on from its semicolon.
    if (body < 0) {
      from = std::max(paren, j);
      continue;
    }
    const qsizetype end = MatchingBrace(f.Text, body);
    // The entry points into f.Text, so the file passed in must outlive the result.
    out.push_back({f.Path, m.captured(1), m.captured(2), params, paren + params.size(), body + 1, end - 1, &f.Text});
    // Continuing after the body keeps calls and local code inside it from being taken for
    // functions.
    from = end;
  }
  return out;
}


std::map<QString, QStringList> ClassBases(const std::vector<TSourceFile>& files) {
  // The optional word before the name lets a macro stand there. A forward declaration has no colon
  // and does not match.
  static const QRegularExpression decl(
      QStringLiteral(R"(\b(?:class|struct)\s+(?:\w+\s+)?(\w+)(?:\s+final)?\s*:\s*([^{;]+)\{)"));
  std::map<QString, QStringList> out;
  for (const TSourceFile& f : files)
    for (auto it = decl.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      QStringList bases;
      for (QString b : m.captured(2).split(',')) {
        b.remove(QRegularExpression(QStringLiteral(R"(\b(?:public|protected|private|virtual)\b|<.*)")));
        b = b.trimmed();
        // "public ::testing::EmptyTestEventListener" ends up as "EmptyTestEventListener".
        if (b.contains(QLatin1String("::"))) b = b.section(QLatin1String("::"), -1);
        if (!b.isEmpty()) bases << b;
      }
      // Appends, so classes of the same name in different files share one entry with the bases of
      // all.
      out[m.captured(1)] += bases;
    }
  return out;
}


std::map<QString, std::set<QString>> SubclassMap(const std::map<QString, QStringList>& bases) {
  std::map<QString, std::set<QString>> direct;  // base -> subclasses
  for (const auto& [cls, list] : bases)
    for (const QString& b : list) direct[b].insert(cls);
  // Qt's own window classes the project derives from.
  for (const char* q : {"QDialog", "QMainWindow", "QFrame", "QAbstractScrollArea", "QScrollArea", "QSplashScreen"})
    direct[QStringLiteral("QWidget")].insert(QString::fromLatin1(q));
  direct[QStringLiteral("QFrame")].insert(QStringLiteral("QAbstractScrollArea"));
  direct[QStringLiteral("QAbstractScrollArea")].insert(QStringLiteral("QScrollArea"));
  std::map<QString, std::set<QString>> out;
  // Walks down from c and goes deeper only for a class newly inserted, so one reached by two paths
  // is expanded once and a cycle of names ends.
  const std::function<void(const QString&, std::set<QString>&)> collect = [&](const QString& c, std::set<QString>& into) {
    const auto it = direct.find(c);
    if (it == direct.end()) return;
    for (const QString& s : it->second)
      if (into.insert(s).second) collect(s, into);
  };
  // Only classes with a direct subclass get a key; a lookup of any other finds nothing.
  for (const auto& [base, subs] : direct) collect(base, out[base]);
  return out;
}

std::vector<QString> WindowClasses(const std::map<QString, QStringList>& bases) {
  const std::map<QString, std::set<QString>> all = SubclassMap(bases);
  const auto it = all.find(QStringLiteral("QWidget"));
  const std::set<QString> subs = it == all.end() ? std::set<QString>() : it->second;
  // QWidget is not in its own subclass set, so it is put in first; the others follow in name
  // order.
  std::vector<QString> out{QStringLiteral("QWidget")};
  out.insert(out.end(), subs.begin(), subs.end());
  return out;
}
