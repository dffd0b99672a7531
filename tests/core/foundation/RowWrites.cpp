/*
 * Searches C++ source text for SQL that updates one row by its full primary key without going
 * through the shared update mechanism, and lists each such place once. The keys come from the
 * schema scripts, and string literals standing side by side are first joined into whole
 * statements. For each source file the scan marks the spans where an update is accepted, such as
 * the modify texts of update objects, and then tests the joined literals that lie outside them. It
 * all works by matching text, with positions as offsets into the file's text and spans that leave
 * out their end.
 */
#include "RowWrites.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

// Skips a comment starting at i; the position after it, or i when none starts there.
qsizetype rwSkipComment(const QString& s, qsizetype i) {
  // A comment needs two characters to start, so the last character of the text can't begin one.
  if (i + 1 >= s.size() || s[i] != '/') return i;
  if (s[i + 1] == '/') {
    // The newline itself isn't skipped, and a comment on the last line runs to the end of the
    // text.
    const qsizetype e = s.indexOf('\n', i);
    return e < 0 ? s.size() : e;
  }
  if (s[i + 1] == '*') {
    const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
    return e < 0 ? s.size() : e + 2;
  }
  return i;
}

// Reads the literal whose opening quote is at i (a raw one when R precedes
// it) into text; the position after its closing quote.
qsizetype rwReadLiteral(const QString& s, qsizetype i, QString& text) {
  if (i > 0 && s[i - 1] == 'R') {
    const qsizetype open = s.indexOf('(', i);
    if (open < 0) return s.size();
    // The closing mark repeats the delimiter between the quote and the parenthesis: for R"x(a)b)x"
    // it is )x", so the text read is a)b and the inner parenthesis doesn't end it.
    const QString close = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
    const qsizetype e = s.indexOf(close, open);
    if (e < 0) return s.size();
    text += s.mid(open + 1, e - open - 1);
    return e + close.size();
  }
  qsizetype j = i + 1;
  for (; j < s.size() && s[j] != '"'; ++j) {
    // The character after a backslash is taken with it, so an escaped quote doesn't end the
    // literal; \n becomes a line break and other escapes give the bare character.
    if (s[j] == '\\' && j + 1 < s.size()) {
      ++j;
      text += s[j] == 'n' ? QChar('\n') : s[j];
      continue;
    }
    text += s[j];
  }
  return j + 1;
}

// The end of the body whose opening brace is at open (literals and comments skipped).
qsizetype rwBodyEnd(const QString& s, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < s.size(); ++i) {
    const qsizetype c = rwSkipComment(s, i);
    if (c != i) {
      // One less than the comment's end, because the loop's own step adds it back.
      i = c - 1;
      continue;
    }
    if (s[i] == '"') {
      QString ignored;
      i = rwReadLiteral(s, i, ignored) - 1;
    } else if (s[i] == '\'') {
      // A brace or a quote inside a character literal, such as '{', must not change the depth or
      // open a string.
      for (++i; i < s.size() && s[i] != '\''; ++i)
        if (s[i] == '\\') ++i;
    } else if (s[i] == '{') {
      // The brace at open is the first one counted, so the depth returns to 0 exactly at its
      // partner; text without a partner gives the end of the text.
      ++depth;
    } else if (s[i] == '}' && --depth == 0) {
      return i + 1;
    }
  }
  return s.size();
}

// The columns of a SET list, upper case, without an alias, sorted.
QStringList rwSetColumns(const QString& sets) {
  // Only commas outside parentheses part the assignments: "V.B = COALESCE(:B, 0), A = 1" gives A
  // and B, not a third column from inside the call.
  QStringList columns;
  int depth = 0;
  qsizetype start = 0;
  const auto take = [&](qsizetype end) {
    QString part = sets.mid(start, end - start);
    // A part without an equals sign is kept whole, since left() with -1 returns the full string.
    part = part.left(part.indexOf('=')).trimmed().toUpper();
    if (part.contains('.')) part = part.mid(part.lastIndexOf('.') + 1);
    if (!part.isEmpty()) columns << part;
  };
  for (qsizetype i = 0; i < sets.size(); ++i) {
    if (sets[i] == '(') ++depth;
    else if (sets[i] == ')') --depth;
    else if (sets[i] == ',' && depth == 0) {
      take(i);
      start = i + 1;
    }
  }
  // No comma follows the last assignment, so it is taken here.
  take(sets.size());
  // Sorting makes the entry independent of the order in which the statement sets its columns.
  columns.sort();
  return columns;
}

// Each key column has to be compared by = or IS NOT DISTINCT FROM. With the key A, B the condition
// "A = :A" isn't enough, and "A >= :A" doesn't count for A.
bool rwPinsEveryKey(const QString& where, const QStringList& key) {
  for (const QString& column : key) {
    // The lookbehind keeps a column from matching as the tail of a longer name, so ID isn't found
    // in STPR_ID, while an alias as in V.ID is allowed.
    const QRegularExpression pin(
        QStringLiteral(R"((?<![\w.])(?:\w+\.)?%1\s*(?:=|IS\s+NOT\s+DISTINCT\s+FROM))").arg(QRegularExpression::escape(column)),
        QRegularExpression::CaseInsensitiveOption);
    if (!where.contains(pin)) return false;
  }
  // An empty key means that the table's key isn't known, and then no condition counts as pinning a
  // row.
  return !key.isEmpty();
}

}  // namespace

// Gives the literals as the C++ compiler would join them: "UPDATE T " and "SET A = 1" with only
// blanks or comments between them become one text. Anything else between them, such as a plus
// sign, ends the text and the next literal starts a new one.
std::vector<TJoinedLiteral> JoinedLiterals(const QString& s) {
  std::vector<TJoinedLiteral> out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const qsizetype c = rwSkipComment(s, i);
    if (c != i) {
      i = c - 1;
      continue;
    }
    if (s[i] == '\'') {
      for (++i; i < s.size() && s[i] != '\''; ++i)
        if (s[i] == '\\') ++i;
      continue;
    }
    if (s[i] != '"') continue;
    TJoinedLiteral lit;
    // Pos is the opening quote of the first piece, also for a raw literal, where the R stands just
    // before it; End lies behind the closing quote of the last piece.
    lit.Pos = i;
    qsizetype j = rwReadLiteral(s, i, lit.Text);
    for (;;) {  // the next literal after blanks and comments joins this one
      qsizetype k = j;
      // Blanks and comments may alternate, so both are skipped until neither moves the position
      // on.
      for (;;) {
        while (k < s.size() && s[k].isSpace()) ++k;
        const qsizetype after = rwSkipComment(s, k);
        if (after == k) break;
        k = after;
      }
      if (k < s.size() && s[k] == '"') {
        j = rwReadLiteral(s, k, lit.Text);
      } else if (k + 1 < s.size() && s[k] == 'R' && s[k + 1] == '"') {
        j = rwReadLiteral(s, k + 1, lit.Text);
      } else {
        break;
      }
    }
    lit.End = j;
    out.push_back(std::move(lit));
    // The scan goes on behind the last joined piece, so no piece is listed a second time by
    // itself.
    i = j - 1;
  }
  return out;
}

// Table and column names are stored in upper case, which is why the lookups convert their names
// first. A key is read from a named constraint inside CREATE TABLE or from a later ALTER TABLE,
// and a later find for the same table replaces the earlier one.
QHash<QString, QStringList> SchemaPrimaryKeys(const QStringList& scripts) {
  static const QRegularExpression table(QStringLiteral(R"(CREATE\s+TABLE\s+(\w+)\s*\()"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression inTable(QStringLiteral(R"(CONSTRAINT\s+\w+\s+PRIMARY\s+KEY\s*\(([^)]*)\))"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression altered(
      QStringLiteral(R"(ALTER\s+TABLE\s+(\w+)\s+ADD\s+CONSTRAINT\s+\w+\s+PRIMARY\s+KEY\s*\(([^)]*)\))"),
      QRegularExpression::CaseInsensitiveOption);
  QHash<QString, QStringList> keys;
  const auto columns = [](const QString& list) {
    QStringList out;
    for (const QString& c : list.split(',')) out << c.trimmed().toUpper();
    return out;
  };
  for (const QString& text : scripts) {
    for (auto it = table.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      // The search for the key stops at the line that closes the table; otherwise a table without
      // a key would be given the one of the next table. If no such line is found, the rest of the
      // script is searched.
      const qsizetype end = text.indexOf(QLatin1String("\n);"), m.capturedEnd());
      const auto pk = inTable.match(text.mid(m.capturedEnd(), end < 0 ? -1 : end - m.capturedEnd()));
      if (pk.hasMatch()) keys[m.captured(1).toUpper()] = columns(pk.captured(1));
    }
    for (auto it = altered.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      keys[m.captured(1).toUpper()] = columns(m.captured(2));
    }
  }
  return keys;
}

namespace {

// The spans (start, end) of the top-level arguments of the argument text that starts at `from`.
std::vector<std::pair<qsizetype, qsizetype>> rwArgumentSpans(const QString& s, qsizetype from, qsizetype end) {
  // Commas inside brackets or quotes don't part arguments: "f(a, b), c" gives two spans. Empty
  // text still gives one empty span.
  std::vector<std::pair<qsizetype, qsizetype>> out;
  int depth = 0;
  qsizetype start = from;
  for (qsizetype i = from; i < end; ++i) {
    const QChar c = s[i];
    if (c == '"' || c == '\'') {
      const QChar q = c;
      for (++i; i < end && s[i] != q; ++i)
        if (s[i] == '\\') ++i;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    else if (c == ')' || c == '}' || c == ']') --depth;
    else if (c == ',' && depth == 0) {
      out.emplace_back(start, i);
      start = i + 1;
    }
  }
  out.emplace_back(start, end);
  return out;
}

// The parameter names of a parameter text "T a, const U& b = x)".
QStringList rwParamNames(const QString& params) {
  static const QRegularExpression last(QStringLiteral(R"((\w+)\s*(?:\[[^\]]*\])?\s*$)"));
  QStringList out;
  QString inner = params.trimmed();
  if (inner.endsWith(')')) inner.chop(1);
  for (const auto& [b, e] : rwArgumentSpans(inner, 0, inner.size())) {
    QString p = inner.mid(b, e - b);
    const qsizetype eq = p.indexOf('=');
    // The default value is cut off first, or the x in "b = x" would be taken for the name.
    if (eq >= 0) p = p.left(eq);
    const auto m = last.match(p);
    // A parameter without a readable name keeps its place as an empty string, so that the indexes
    // still match the arguments of a call.
    out << (m.hasMatch() ? m.captured(1) : QString());
  }
  return out;
}

// The functions that hand one of their parameters to an update object's modify
// (SetModifySQL(param)): name -> the parameter's index.
std::multimap<QString, int> rwModifySinks(const std::vector<TSourceFile>& files) {
  // Only a bare name counts as handing on. For Prep(q, sql) with SetModifySQL(sql) in its body the
  // result is Prep with index 1.
  static const QRegularExpression handed(QStringLiteral(R"(\bSetModifySQL\s*\(\s*(\w+)\s*\))"));
  // Functions are told apart by name alone, so overloads and methods of several classes can each
  // add an index under the same name.
  std::multimap<QString, int> out;
  for (const TSourceFile& f : files)
    for (const TSourceFunction& fn : FunctionsOf(f)) {
      const QStringList names = rwParamNames(fn.Params);
      const QString body = fn.Body();
      for (auto it = handed.globalMatch(body); it.hasNext();) {
        const qsizetype k = names.indexOf(it.next().captured(1));
        if (k >= 0) out.emplace(fn.Name, int(k));
      }
    }
  return out;
}

// Whether the "(" at `paren` opens the parameter list of a definition of the name.
bool rwIsDefinition(const std::vector<TSourceFunction>& functions, const QString& name, qsizetype paren) {
  // Going back from ParamsEnd by the length of the parameter text gives its first character, and
  // one more gives the parenthesis. Callers use this to keep a definition from being read as a
  // call.
  return std::any_of(functions.begin(), functions.end(),
                     [&](const TSourceFunction& fn) { return fn.Name == name && paren == fn.ParamsEnd - fn.Params.size() - 1; });
}

}  // namespace

// The steps for a file build on one another: the GetUpdateSql bodies first, then the spans handed
// to SetModifySQL directly, through helpers and through functions returning the text, and at last
// the literals tested against all of them.
QStringList RowWritesBesideTheMechanism(const std::vector<TSourceFile>& files, const QHash<QString, QStringList>& keys) {
  // Update objects' modify texts reach SetModifySQL through helpers: a function
  // handing its parameter on, a function returning the text (or a value of its
  // own type whose member is handed on).
  const std::multimap<QString, int> sinks = rwModifySinks(files);
  // The groups are the table or a placeholder such as %1, the SET list up to the first WHERE, and
  // the condition. An alias after the table is passed over, and the lookahead keeps SET from being
  // taken for one.
  static const QRegularExpression update(
      QStringLiteral(R"(\bUPDATE\s+(\w+|%\d)(?:\s+(?!SET\b)\w+)?\s+SET\s+(.+?)\s+WHERE\s+(.+))"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression getUpdate(
      QStringLiteral(R"((?:\b(\w+)::)?\bGetUpdateSql\s*\(\s*QString\s*&\s*\w*\s*\)\s*(?:const\s*)?(?:override\s*)?\{)"));
  static const QRegularExpression modifyObject(QStringLiteral(R"(\bSetModifySQL\s*\()"));
  static const QRegularExpression assigned(QStringLiteral(R"((\w+)\s*=\s*(?:QStringLiteral|QString|QLatin1String)?\s*\(?\s*$)"));
  static const QRegularExpression rowStatement(QStringLiteral(R"(\bExecRowStatement\s*\()"));
  static const QRegularExpression modifyText(QStringLiteral(R"(\bModifySQL\s*\(\s*\))"));
  QStringList found;
  const auto add = [&found](const QString& entry) {
    // Two statements in one file that set the same columns of the same table give a single entry.
    if (!found.contains(entry)) found << entry;
  };
  for (const TSourceFile& f : files) {
    if (f.Path.startsWith(QLatin1String("core/foundation/dataset/")) || f.Path == QLatin1String("core/model/UnModel.cpp") ||
        f.Path == QLatin1String("core/model/UnModel.h"))
      continue;  // the mechanism itself
    const QString& s = f.Text;
    // The GetUpdateSql bodies: one place each, their literals with them.
    std::vector<std::pair<qsizetype, qsizetype>> bodies;
    for (auto it = getUpdate.globalMatch(s); it.hasNext();) {
      const auto m = it.next();
      // The pattern ends with the opening brace, so the brace is the last character matched.
      const qsizetype end = rwBodyEnd(s, m.capturedEnd() - 1);
      bodies.emplace_back(m.capturedStart(), end);
      const QString body = s.mid(m.capturedStart(), end - m.capturedStart());
      const bool mechanism = body.contains(QLatin1String("ParamUpdateSql(")) ||
                             body.contains(QLatin1String("ChangedUpdateSql(")) || body.contains(QLatin1String("TChangedColumns"));
      bool writes = false;
      for (const TJoinedLiteral& l : JoinedLiterals(body)) writes = writes || l.Text.contains(update);
      if (writes && !mechanism)
        add(QStringLiteral("%1: GetUpdateSql of %2").arg(f.Path, m.captured(1).isEmpty() ? QStringLiteral("(inline)") : m.captured(1)));
    }
    const auto inBody = [&bodies](qsizetype pos) {
      return std::any_of(bodies.begin(), bodies.end(), [pos](const auto& b) { return pos >= b.first && pos < b.second; });
    };
    // The update objects' modifies: SetModifySQL's argument, and the argument a
    // helper hands on to it.
    std::vector<std::pair<qsizetype, qsizetype>> modifies;
    for (auto it = modifyObject.globalMatch(s); it.hasNext();) {
      const auto m = it.next();
      modifies.emplace_back(m.capturedEnd(), m.capturedEnd() + CallArguments(s, m.capturedEnd()).size());
    }
    const std::vector<TSourceFunction> functions = FunctionsOf(f);
    for (auto sink = sinks.begin(); sink != sinks.end(); ++sink) {
      // The lookbehind drops longer names, names qualified with :: and destructors, while a call
      // through an object, by arrow or dot, still matches.
      const QRegularExpression call(QStringLiteral(R"((?<![\w:~])(?:\w+(?:->|\.))?%1\s*\()").arg(sink->first));
      for (auto it = call.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        if (rwIsDefinition(functions, sink->first, m.capturedEnd() - 1)) continue;
        const qsizetype from = m.capturedEnd();
        const auto spans = rwArgumentSpans(s, from, from + CallArguments(s, from).size());
        // A call may pass fewer arguments than the index needs, for instance when defaults are
        // used, and then there is no span to add.
        if (size_t(sink->second) < spans.size()) modifies.push_back(spans[size_t(sink->second)]);
      }
    }
    const auto inModify = [&modifies](qsizetype pos) {
      return std::any_of(modifies.begin(), modifies.end(), [pos](const auto& a) { return pos >= a.first && pos < a.second; });
    };
    // A function of the file whose text (or a member of its value) a modify takes.
    for (const TSourceFunction& fn : functions) {
      const QRegularExpression called(QStringLiteral(R"((?<![\w:~])%1\s*\()").arg(fn.Name));
      bool handedOn = false;
      for (auto it = called.globalMatch(s); it.hasNext() && !handedOn;) {
        const auto m = it.next();
        if (rwIsDefinition(functions, fn.Name, m.capturedEnd() - 1)) continue;
        if (inModify(m.capturedStart())) handedOn = true;
        // "const T v = Fn(...)" and then v.Member handed on.
        const qsizetype lineStart = s.lastIndexOf('\n', m.capturedStart()) + 1;
        // Only the part of the line before the call is looked at. For "const auto v = Build(x);"
        // it gives v, and a later SetModifySQL(v.Modify) then marks the body of Build as accepted.
        const auto v = QRegularExpression(QStringLiteral(R"((\w+)\s*=\s*$)")).match(s.mid(lineStart, m.capturedStart() - lineStart));
        if (v.hasMatch()) {
          const QRegularExpression member(QStringLiteral(R"(\b%1\.\w+)").arg(v.captured(1)));
          for (auto mi = member.globalMatch(s, m.capturedEnd()); mi.hasNext() && !handedOn;) handedOn = inModify(mi.next().capturedStart());
        }
      }
      if (handedOn) modifies.emplace_back(fn.BodyStart, fn.BodyEnd);
    }
    const bool runsRowModify = s.contains(QLatin1String("ExecRowModify("));
    for (const TJoinedLiteral& l : JoinedLiterals(s)) {
      const auto m = update.match(l.Text);
      if (!m.hasMatch() || inBody(l.Pos)) continue;
      const QString table = m.captured(1).toUpper();
      // A placeholder table can't be looked up, so its update is kept whatever the condition. For
      // a named table an update that doesn't fix the whole key may touch many rows and isn't
      // listed.
      if (!table.startsWith('%') && !rwPinsEveryKey(m.captured(3), keys.value(table))) continue;
      if (inModify(l.Pos)) continue;
      if (runsRowModify) {  // a text held in a variable that a statement run by ExecRowModify takes
        // The statement begins behind the nearest semicolon or brace; when none is found,
        // lastIndexOf gives -1 and the start becomes 0.
        const qsizetype stmt = std::max({s.lastIndexOf(';', l.Pos), s.lastIndexOf('{', l.Pos), s.lastIndexOf('}', l.Pos)}) + 1;
        const auto v = assigned.match(s.mid(stmt, l.Pos - stmt).trimmed());
        // With "sql = QStringLiteral(" before the literal the variable is sql, and the update is
        // passed over if the file also has SetSQL(sql.
        if (v.hasMatch() && s.contains(QRegularExpression(QStringLiteral(R"(\bSetSQL\s*\(\s*%1\b)").arg(v.captured(1)))))
          continue;
      }
      add(QStringLiteral("%1: %2(%3)").arg(f.Path, table, rwSetColumns(m.captured(2)).join(QStringLiteral(", "))));
    }
    for (auto it = rowStatement.globalMatch(s); it.hasNext();) {
      const auto m = it.next();
      const QString arg = CallArguments(s, m.capturedEnd());
      // The argument's wording decides: a name such as InsertSql is enough to pass, and a call
      // that mentions neither word is listed.
      if (!arg.contains(QLatin1String("Insert"), Qt::CaseInsensitive) && !arg.contains(QLatin1String("Delete"), Qt::CaseInsensitive))
        add(QStringLiteral("%1: ExecRowStatement(%2").arg(f.Path, arg.simplified()));
    }
    // However many calls the file has, this gives one entry for it.
    if (s.contains(modifyText)) add(QStringLiteral("%1: ModifySQL()").arg(f.Path));
  }
  return found;
}
