/*
 * Cuts a script into statements at the current terminator and runs them in order on one
 * transaction object. The same splitting pass serves SplitSqlScript, which accepts an unfinished
 * tail as the last statement, and CheckSqlScript, which reports it. SkipQuoted keeps terminators
 * inside strings, quoted names and comments from counting, and Bare reduces a piece to a form the
 * command patterns can match. Run splits the whole script before it executes anything.
 */
#include "SqlScript.h"

#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QRegularExpression>

namespace {

// Statement text with its comments removed, blanks simplified: for telling
// comment-only pieces and client commands.
QString Bare(const QString& text) {
  // Quotes are not considered, so the string 'a--b' is cut as well: the result serves to classify
  // a piece, and what is executed is the full text.
  static const QRegularExpression comments(QStringLiteral(R"(--[^\n]*|/\*.*?\*/)"),
                                           QRegularExpression::DotMatchesEverythingOption);
  return QString(text).remove(comments).simplified();
}

bool IsClientCommand(const QString& bare) {
  // Matching commands are skipped by Run. Other SET statements, such as SET GENERATOR, go to the
  // server.
  static const QRegularExpression re(
      QStringLiteral(R"(^SET\s+(NAMES|SQL\s+DIALECT|AUTODDL|ECHO|BAIL|LIST|HEADING|WARNINGS|STATS|COUNT|PLAN|PLANONLY|TIME|BLOBDISPLAY|WIDTH)\b)"),
      QRegularExpression::CaseInsensitiveOption);
  return re.match(bare).hasMatch();
}

// Length of the string, quoted name or comment starting at i (0 when none);
// unclosed tells when it runs to the end of the script unclosed.
qsizetype SkipQuoted(const QString& s, qsizetype i, bool* unclosed = nullptr) {
  const qsizetype n = s.size();
  QChar c = s[i];
  if (c == u'\'' || c == u'"') {
    qsizetype j = i + 1;
    for (;;) {
      j = s.indexOf(c, j);
      if (j < 0) {
        if (unclosed) *unclosed = true;
        return n - i;
      }
      // A doubled quote stands for one inside the string: for 'it''s' the search finds index 3,
      // sees its twin at 4, resumes at 5 and ends at 6, a length of 7.
      if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
      return j - i + 1;
    }
  }
  if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
    qsizetype j = s.indexOf(u'\n', i);
    // The line break is left out, so the main loop counts it. A line comment ending the script is
    // not unclosed.
    return (j < 0 ? n : j) - i;
  }
  if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
    qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
    if (j < 0 && unclosed) *unclosed = true;
    return (j < 0 ? n : j + 2) - i;
  }
  return 0;
}

// Longest terminator SET TERM may set: the splitter compares it at every
// position of the script.
constexpr qsizetype MaxTermLength = 32;

}  // namespace

namespace {
// The split; with check, the first problem is told there and the split stops.
std::vector<TSqlStatement> splitSqlScriptImpl(const QString& script, TSqlScriptProblem* check) {
  // With ";" in force, "SET TERM ^ ;" arrives here as "SET TERM ^"; later "SET TERM ; ^" arrives
  // as "SET TERM ;". The terminator is never empty, which the main loop needs in order to advance.
  static const QRegularExpression setTerm(QStringLiteral(R"(^SET\s+TERM\s+(\S+)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
  std::vector<TSqlStatement> out;
  QString term = QStringLiteral(";");
  qsizetype start = 0;
  int line = 1, startLine = 1;
  auto finish = [&](qsizetype end) {
    QString text = script.mid(start, end - start);
    QString bare = Bare(text);
    // Pieces that are blank or only comments, as between two terminators in a row, give no
    // statement.
    if (bare.isEmpty()) return;
    // The statement begins on its first line that is not blank.
    qsizetype k = 0;
    while (k < text.size() && text[k].isSpace()) ++k;
    const int firstLine = startLine + int(QStringView(text).left(k).count(u'\n'));
    if (auto m = setTerm.match(bare); m.hasMatch()) {
      term = m.captured(1);
      // 32 characters pass, 33 raise, and this holds for CheckSqlScript too.
      if (term.size() > MaxTermLength)
        throw Exception(QStringLiteral("SET TERM в строке %1: знак конца оператора длиннее %2 символов")
                            .arg(firstLine).arg(MaxTermLength));
      return;
    }
    out.push_back({text.trimmed(), firstLine});
  };
  const qsizetype n = script.size();
  for (qsizetype i = 0; i < n;) {
    bool unclosed = false;
    // Tested before the terminator, so the ";" in 'a;b' does not end a statement.
    if (qsizetype skip = SkipQuoted(script, i, &unclosed)) {
      if (unclosed && check) {
        const QChar c = script[i];
        check->Line = line;
        check->Text = c == u'\'' ? QStringLiteral("Незакрытая строка в строке %1").arg(line)
                      : c == u'"' ? QStringLiteral("Незакрытое имя в кавычках в строке %1").arg(line)
                                  : QStringLiteral("Незакрытый комментарий в строке %1").arg(line);
        return out;
      }
      line += int(QStringView(script).mid(i, skip).count(u'\n'));
      i += skip;
      continue;
    }
    if (QStringView(script).mid(i).startsWith(term, Qt::CaseInsensitive)) {
      const qsizetype end = i;
      i += term.size();  // the terminator found here, before SET TERM changes it
      finish(end);
      start = i;
      startLine = line;
      continue;
    }
    if (script[i] == u'\n') ++line;
    ++i;
  }
  if (check) {
    // A statement after the last terminator, or a block whose terminator
    // was never set back to ";".
    const QString rest = Bare(script.mid(start));
    if (!rest.isEmpty()) {
      qsizetype k = start;
      while (k < n && script[k].isSpace()) ++k;
      check->Line = startLine + int(QStringView(script).mid(start, k - start).count(u'\n'));
      check->Text = QStringLiteral("Оператор без знака конца \"%1\" в строке %2").arg(term).arg(check->Line);
      return out;
    }
    // Reported even when each statement was ended properly.
    if (term != QLatin1String(";")) {
      check->Line = line;
      check->Text = QStringLiteral("SET TERM %1 не возвращен к \";\" до конца скрипта").arg(term);
      return out;
    }
    return out;
  }
  // Without check the last statement needs no terminator: "SELECT 1; SELECT 2" gives two
  // statements, where CheckSqlScript reports the second.
  finish(n);
  return out;
}
}  // namespace

std::vector<TSqlStatement> SplitSqlScript(const QString& script) { return splitSqlScriptImpl(script, nullptr); }

bool CheckSqlScript(const QString& script, std::vector<TSqlStatement>& statements, TSqlScriptProblem& problem) {
  problem = {};
  statements = splitSqlScriptImpl(script, &problem);
  if (problem.Line == 0 && problem.Text.isEmpty()) return true;
  statements.clear();
  return false;
}

void TSqlScript::Run(const QString& script) {
  static const QRegularExpression commit(QStringLiteral(R"(^COMMIT(\s+WORK)?$)"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rollback(QStringLiteral(R"(^ROLLBACK(\s+WORK)?$)"),
                                           QRegularExpression::CaseInsensitiveOption);
  TIBTransaction tr;
  tr.SetDefaultDatabase(FDatabase);
  tr.Params() << QStringLiteral("concurrency") << QStringLiteral("nowait") << QStringLiteral("write");
  TIBSQL q;
  q.SetDatabase(FDatabase);
  q.SetTransaction(&tr);
  // Colons in the text, as before variables in procedure bodies, must reach the server and not be
  // taken for parameters.
  q.SetParamCheck(false);
  FFailed = {};
  for (const TSqlStatement& st : SplitSqlScript(script)) {
    QString bare = Bare(st.Text);
    if (IsClientCommand(bare)) continue;
    if (commit.match(bare).hasMatch()) {
      if (tr.InTransaction()) tr.Commit();
      continue;
    }
    if (rollback.match(bare).hasMatch()) {
      if (tr.InTransaction()) tr.Rollback();
      continue;
    }
    try {
      q.SetSQL(st.Text);
      q.ExecQuery();
      q.Close();
      // Firebird makes new objects usable once their DDL is committed, so the statements after it
      // can rely on them. This also commits the data changes before it: with an INSERT, a CREATE
      // TABLE and then a failing INSERT, the first two stay.
      if (q.SQLType() == TIBSQLType::DDL) tr.Commit();
    } catch (...) {
      // Kept for the caller, with its text and first line. A failing COMMIT or ROLLBACK of the
      // script is raised outside this try and leaves FFailed empty.
      FFailed = st;
      throw;  // the transaction's destructor rolls back
    }
  }
  if (tr.InTransaction()) tr.Commit();
}
