// Every statement that deletes a row of a reference book (a table the
// reference-column procedure knows) is preceded by the check of the rows
// naming it: its routine, a routine it calls, the entity it deletes through
// or the procedure it runs checks (RefDelete, RefInUse, RefDelWithRepl,
// REF_DEL_WITH_REPL, ...) for that book, or an entry below says why not.
#include "SourceTree.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// "path:routine:BOOK" of a delete allowed without the check, with why.
const std::map<QString, const char*> cAllowedKeyDeletes = {};

QString ReadSource(const QString& rel) {
  QFile f(QStringLiteral(CORVINA_SOURCE_TREE "/") + rel);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The books: the first of each pair of REF_COLUMNS' DECODE of key columns.
QStringList RefBooks() {
  const QString src = ReadSource(QStringLiteral("db/metadata/90_proc_model2.sql"));
  const qsizetype from = src.indexOf(QLatin1String("VKEYCOL = DECODE(AKEY,"));
  const qsizetype to = src.indexOf(QLatin1Char(';'), from);
  QStringList literals, books;
  if (from < 0 || to < 0) return books;
  static const QRegularExpression quoted(QStringLiteral("'([A-Z0-9_]+)'"));
  for (auto it = quoted.globalMatch(src.mid(from, to - from)); it.hasNext();) literals << it.next().captured(1);
  for (qsizetype i = 0; i + 1 < literals.size(); i += 2) books << literals[i];
  return books;
}

// The string literals of a text, adjacent ones (or ones joined by "+" and
// the Qt string wrappers) joined, each with the position of its first part.
std::vector<std::pair<qsizetype, QString>> JoinedLiterals(const QString& text) {
  static const QRegularExpression lit(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
  static const QRegularExpression gap(
      QStringLiteral("^(?:\\s|\\+|\\(|\\)|QStringLiteral|QLatin1String|QString|::|fromLatin1|fromUtf8|u8)*$"));
  std::vector<std::pair<qsizetype, QString>> out;
  qsizetype lastEnd = -1;
  for (auto it = lit.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    if (!out.empty() && gap.match(text.mid(lastEnd, m.capturedStart() - lastEnd)).hasMatch())
      out.back().second += m.captured(1);
    else
      out.emplace_back(m.capturedStart(), m.captured(1));
    lastEnd = m.capturedEnd();
  }
  return out;
}

// The books a text runs the reference check for (with merges: the move of
// every reference to a replacement counts too).
std::set<QString> CheckedBooks(const QString& body, const QStringList& books, bool merges) {
  static const QRegularExpression call(
      QStringLiteral("\\b(RefDelete|RefDeleteAlong|RefDeleteRefusals|RefInUse|RefInUseTables|RefDelWithRepl)\\s*\\("));
  std::set<QString> out;
  for (auto it = call.globalMatch(body); it.hasNext();) {
    const auto m = it.next();
    if (!merges && m.captured(1) == QLatin1String("RefDelWithRepl")) continue;
    const QString args = CallArguments(body, m.capturedEnd() - 1);
    for (const QString& b : books)
      if (args.contains(QLatin1Char('"') + b + QLatin1Char('"'))) out.insert(b);
  }
  return out;
}

struct TPlace {
  QString Path;
  qsizetype Pos = 0;
  QString Book;
  enum { Statement, UpdateObject, Descriptor } Kind = Statement;
};

}  // namespace

TEST(SourceRules, EveryKeyRowDeleteChecksItsReferences) {
  const std::vector<TSourceFile>& files = SourceFiles();
  ASSERT_GT(files.size(), 500u);
  const QStringList books = RefBooks();
  ASSERT_GE(books.size(), 9) << "the books of REF_COLUMNS are not found";
  const QString bookAlt = books.join(QLatin1Char('|'));
  const QRegularExpression del(QStringLiteral("\\bDELETE\\s+FROM\\s+\"?(%1)\\b(?!\")|\\bDELETE\\s+FROM\\s+\"(%1)\"").arg(bookAlt),
                               QRegularExpression::CaseInsensitiveOption);
  const QRegularExpression updateObj(QStringLiteral("\\bUpdateSqlSetStatements\\s*\\("));
  const QRegularExpression descr(
      QStringLiteral("(\\.Table\\s*=\\s*QStringLiteral\\(\"(%1)\"\\))|(\\bBook\\(\"\\w+\",\\s*\"(%1)\")").arg(bookAlt));
  const QRegularExpression refKey(QStringLiteral("QString RefKey\\(\\) const override \\{ return QStringLiteral\\(\"(\\w+)\"\\); \\}"));
  const QRegularExpression classHead(QStringLiteral("\\bclass\\s+(\\w+)\\b[^;{]*\\{"));

  // The entity classes naming their book, and every function with the books it checks.
  std::map<QString, QString> entityBook;
  std::map<QString, std::vector<TSourceFunction>> functionsOf;  // path -> functions
  std::map<QString, std::set<QString>> checksByName[2];  // [merges counted] function name -> books its bodies check
  std::map<QString, std::vector<const TSourceFunction*>> functionsByClass;
  std::vector<TPlace> places;
  for (const TSourceFile& f : files) {
    for (auto it = refKey.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      QString cls;
      for (auto c = classHead.globalMatch(f.Text.left(m.capturedStart())); c.hasNext();) cls = c.next().captured(1);
      if (!cls.isEmpty()) entityBook[cls] = m.captured(1);
    }
    functionsOf[f.Path] = FunctionsOf(f);
    for (const TSourceFunction& fn : functionsOf[f.Path]) {
      for (int merges : {0, 1}) {
        const std::set<QString> checked = CheckedBooks(fn.Body(), books, merges);
        checksByName[merges][fn.Name].insert(checked.begin(), checked.end());
      }
    }
    for (const auto& [pos, text] : JoinedLiterals(f.Text))
      for (auto it = del.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString book = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUpper();
        const bool inUpdateObject = f.Text.lastIndexOf(QLatin1String("SetDeleteSQL("), pos) > pos - 40 &&
                                    f.Text.lastIndexOf(QLatin1String("SetDeleteSQL("), pos) >= 0;
        places.push_back({f.Path, pos, book, inUpdateObject ? TPlace::UpdateObject : TPlace::Statement});
      }
    for (auto it = updateObj.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QStringList args = CallArguments(f.Text, m.capturedEnd() - 1).split(QLatin1Char(','));
      if (args.size() < 2) continue;
      for (const QString& b : books)
        if (args[1].contains(QLatin1Char('"') + b + QLatin1Char('"'))) places.push_back({f.Path, m.capturedStart(), b, TPlace::UpdateObject});
    }
    for (auto it = descr.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      places.push_back({f.Path, m.capturedStart(), m.captured(2).isEmpty() ? m.captured(4) : m.captured(2), TPlace::Descriptor});
    }
  }
  EXPECT_GE(places.size(), 12u);
  for (const auto& [path, fns] : functionsOf)
    for (const TSourceFunction& fn : fns)
      if (!fn.Class.isEmpty()) functionsByClass[fn.Class].push_back(&fn);

  // A routine passes when it checks the book, calls a routine that does, or
  // deletes through an entity of the book (whose delete checks it).
  static const QRegularExpression callName(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\("));
  auto routineChecks = [&](const QString& body, const QString& book, bool merges) {
    if (CheckedBooks(body, books, merges).count(book)) return true;
    for (auto it = callName.globalMatch(body); it.hasNext();) {
      const QString name = it.next().captured(1);
      const auto& byName = checksByName[merges];
      if (auto c = byName.find(name); c != byName.end() && c->second.count(book)) return true;
      if (auto e = entityBook.find(name); e != entityBook.end() && e->second == book) return true;
    }
    static const QRegularExpression decl(QStringLiteral("\\b(T\\w+)\\s+\\w+\\s*[({]"));
    for (auto it = decl.globalMatch(body); it.hasNext();)
      if (auto e = entityBook.find(it.next().captured(1)); e != entityBook.end() && e->second == book) return true;
    return false;
  };

  QStringList unchecked;
  std::set<QString> allowedSeen;
  for (const TPlace& p : places) {
    const TSourceFunction* routine = nullptr;
    for (const TSourceFunction& fn : functionsOf[p.Path])
      if (fn.BodyStart <= p.Pos && p.Pos < fn.BodyEnd) routine = &fn;
    bool ok = false;
    if (routine) {
      // A statement may follow a merge's moves; a dataset's delete is a plain one.
      const bool merges = p.Kind == TPlace::Statement;
      ok = routineChecks(routine->Body(), p.Book, merges);
      if (!ok && !routine->Class.isEmpty()) {
        if (auto e = entityBook.find(routine->Class); e != entityBook.end() && e->second == p.Book) ok = true;
        if (p.Kind != TPlace::Statement)
          for (const TSourceFunction* fn : functionsByClass[routine->Class]) ok = ok || routineChecks(fn->Body(), p.Book, false);
      }
    }
    if (!ok && p.Kind == TPlace::Descriptor)
      for (const TSourceFunction& fn : functionsOf[p.Path]) ok = ok || CheckedBooks(fn.Body(), books, false).count(p.Book);
    const QString key = QStringLiteral("%1:%2:%3").arg(p.Path, routine ? routine->Name : QStringLiteral("-"), p.Book);
    if (ok) continue;
    if (cAllowedKeyDeletes.count(key)) {
      allowedSeen.insert(key);
      continue;
    }
    const TSourceFile* file = nullptr;
    for (const TSourceFile& f : files)
      if (f.Path == p.Path) file = &f;
    unchecked << QStringLiteral("%1:%2 (%3, %4)").arg(p.Path).arg(file ? LineOf(file->Text, p.Pos) : 0).arg(key, p.Book);
  }

  // The procedures of the schema that delete a book's row.
  const QDir meta(QStringLiteral(CORVINA_SOURCE_TREE "/db/metadata"));
  const QStringList sqlFiles = meta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  EXPECT_GE(sqlFiles.size(), 20);
  static const QRegularExpression proc(QStringLiteral("CREATE OR ALTER PROCEDURE (\\w+)"));
  std::map<QString, QString> procBodies;
  for (const QString& name : sqlFiles) {
    const QString text = ReadSource(QStringLiteral("db/metadata/") + name);
    for (auto it = proc.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      const qsizetype end = text.indexOf(QLatin1String("END^"), m.capturedEnd());
      procBodies[m.captured(1)] = text.mid(m.capturedEnd(), end < 0 ? -1 : end - m.capturedEnd());
    }
  }
  for (const auto& [procName, body] : procBodies)
    for (auto it = del.globalMatch(body); it.hasNext();) {
      const auto m = it.next();
      bool ok = body.contains(QLatin1String("REF_DEL_WITH_REPL"));
      for (const auto& [other, otherBody] : procBodies)
        if (other != procName && body.contains(QLatin1String("EXECUTE PROCEDURE ") + other) &&
            otherBody.contains(QLatin1String("REF_DEL_WITH_REPL")))
          ok = true;
      const QString key = QStringLiteral("db:%1:%2").arg(procName, (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUpper());
      if (ok) continue;
      if (cAllowedKeyDeletes.count(key)) {
        allowedSeen.insert(key);
        continue;
      }
      unchecked << key;
    }

  EXPECT_TRUE(unchecked.isEmpty()) << "deletes of a book's row that check nothing naming it:\n"
                                   << unchecked.join(QLatin1Char('\n')).toStdString();
  for (const auto& [key, reason] : cAllowedKeyDeletes)
    EXPECT_TRUE(allowedSeen.count(key)) << "stale entry " << key.toStdString() << " (" << reason << ")";
}
