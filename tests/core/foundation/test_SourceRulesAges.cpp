// Every routine that computes an age from a birth date is run through the one
// table of dates of AgeRules.EveryRoutineGivesTheSameAge, or is allowed here
// with the other age its rule asks for. Found are:
// - C++ functions and lambdas of the sources that take a date apart (its
//   year, month, day, day count or Julian day, or years or months added to
//   it) and take a birth date (a TBirthDate, or a date named so), or take
//   two dates and return a number (or an optional number, no age);
// - SQL functions and procedures of the database catalogue that subtract a
//   date argument's year, or take its difference in years or months, and SQL
//   functions of two dates that behave as an age when called (ten years
//   after a birth give ten, five give five), however their body spells it;
// - SQL texts of the sources (string literals joined) and of db/ that take
//   a birth date's year in a subtraction or its difference in years or
//   months; a text inside a routine of db/ counts as that routine.
// Every place found is kept: a row or an allowed entry of a C++ routine or
// of an SQL text covers one place, and a second place of the same name (the
// same expression copied in one file) fails with both lines.
#include "AgeRoutines.h"

#include "DbFixture.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "SourceTree.h"
#include "SqlRows.h"
#include "SqlScript.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Routines that compute another age than the table's, or that take dates
// apart for something other than an age, with what they compute.
const QMap<QString, QString>& AllowedAgeRoutines() {
  static const QMap<QString, QString> allowed = {
      {"C++ CsgAgeFits",
       "the age codes of a CSG criterion: days of life up to the 90th day, then years.months through "
       "YearsMonthsBetween"},
      {"C++ DspBirthday",
       "the date of the patient's birthday in a year of the dispensary plan (28 February for a 29 February birth "
       "in a common year), a date, not an age"},
      {"C++ TDtMdBrindle::CalcPrsCsDayCnt", "the days of a treatment course inside a period, not an age"},
      {"C++ TPrsSlUslLst::GetDDAge",
       "the age of a dispensary examination: whole years under 18 (FullYears), from 18 the age at the end of the "
       "year or the nearest age of the examination's set"},
      {"C++ TDtMdPersSluchEdt::TmplAgeOfKind",
       "the age of a case's examination template: the age at the end of the year or the nearest age of the "
       "template's set (whole years through FullYears)"},
      {"C++ TRepPrsSlDspDSAgeSex::AgeBand",
       "the age band of the dispensary report: whole years (FullYears), a patient of 17 by his age at the end of the "
       "year"},
      {"SQL text plugins/userreports/DMBrindleCohort.cpp: (%1 - EXTRACT(YEAR FROM Prs.PRS_DT_BITH))",
       "the age of the dispensary year: the age a patient reaches in the year, the year less the birth year"},
  };
  return allowed;
}

const QRegularExpression& BirthName() {
  static const QRegularExpression re(QStringLiteral("birth|bith|born"), QRegularExpression::CaseInsensitiveOption);
  return re;
}

// The position after the block that opens at s[open] == '{' (literals and
// comments skipped).
qsizetype BlockEnd(const QString& s, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == '"' || c == '\'') {
      for (++i; i < s.size() && s[i] != c; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      i = s.indexOf('\n', i);
      if (i < 0) return s.size();
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i = s.indexOf(QLatin1String("*/"), i + 2);
      if (i < 0) return s.size();
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i + 1;
    }
  }
  return s.size();
}

// The '(' of the parameter list around pos, or -1 when pos is in none.
qsizetype ListOpen(const QString& s, qsizetype pos) {
  int depth = 0;
  for (qsizetype i = pos; i >= 0 && pos - i < 800; --i) {
    const QChar c = s[i];
    if (c == ')') ++depth;
    else if (c == '(' && depth-- == 0) return i;
    else if (c == ';' || c == '{' || c == '}') return -1;
  }
  return -1;
}

// The top-level pieces of a parameter list.
QStringList Params(const QString& list) {
  QStringList out;
  int depth = 0;
  QString cur;
  for (const QChar c : list) {
    if (c == '(' || c == '<' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == '>' || c == ']' || c == '}') --depth;
    if (c == ',' && depth == 0) {
      out << cur.trimmed();
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

// The places found of each age routine or SQL text, by its name.
using TAgePlaces = QMap<QString, QStringList>;

// The C++ routines that compute from dates as an age routine would, by name
// ("C++ <name>", a lambda by the variable it is kept in), with their places.
TAgePlaces CppAgeRoutines(const std::vector<TSourceFile>& files) {
  static const QRegularExpression dateType(QStringLiteral(R"(\b(?:QDate|QDateTime|TDateTime|QVariant|TBirthDate)\b)"));
  static const QRegularExpression birthType(QStringLiteral(R"(\bTBirthDate\b)"));
  static const QRegularExpression optional(QStringLiteral(R"(^std::optional<([\w:]+)>$)"));
  static const QRegularExpression dateOnly(QStringLiteral(R"(\b(?:QDate|QDateTime|TDateTime)\b)"));
  static const QRegularExpression paramName(QStringLiteral(R"((\w+)\s*(?:=[^=].*)?$)"));
  static const QRegularExpression nameBefore(QStringLiteral(R"(([A-Za-z_][\w:~]*)\s*$)"));
  static const QRegularExpression typeBefore(QStringLiteral(R"(([\w:<>]+)\s*[&*]?\s*$)"));
  static const QRegularExpression lambdaBefore(QStringLiteral(R"((?:(\w+)\s*=\s*)?\[[^\[\]]*\]\s*$)"));
  static const QRegularExpression definition(
      QStringLiteral(R"(^\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?(?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{)"));
  static const QStringList notNames = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"};
  static const QStringList numbers = {"int",    "short",  "long",   "unsigned", "double", "float",  "qreal",  "qint8",
                                      "qint16", "qint32", "qint64", "quint8",   "quint16", "quint32", "quint64", "int64_t",
                                      "int32_t", "size_t", "auto",  "QVariant"};
  TAgePlaces found;
  for (const TSourceFile& f : files) {
    const QString& s = f.Text;
    QSet<qsizetype> seen;
    for (auto it = dateType.globalMatch(s); it.hasNext();) {
      const qsizetype open = ListOpen(s, it.next().capturedStart());
      if (open < 0 || seen.contains(open)) continue;
      seen.insert(open);
      const QString args = CallArguments(s, open + 1);
      const qsizetype close = open + 1 + args.size();
      const auto def = definition.match(s.mid(close, 80));
      if (!def.hasMatch()) continue;
      const QString before = s.mid(std::max<qsizetype>(0, open - 200), std::min<qsizetype>(open, 200));
      QString name, ret;
      if (const auto l = lambdaBefore.match(before); l.hasMatch()) {
        name = l.captured(1).isEmpty() ? QStringLiteral("<lambda>") : l.captured(1);
        ret = QStringLiteral("auto");
      } else if (const auto n = nameBefore.match(before); n.hasMatch()) {
        name = n.captured(1);
        if (notNames.contains(name)) continue;
        const auto t = typeBefore.match(before.left(n.capturedStart(1)));
        ret = t.hasMatch() ? t.captured(1) : QString();
      } else {
        continue;
      }
      QStringList dates;
      bool birth = false;
      for (const QString& p : Params(args.chopped(1))) {
        const auto pn = paramName.match(p);
        if (!pn.hasMatch() || !p.contains(dateType)) continue;
        const bool born = pn.captured(1).contains(BirthName()) || p.contains(birthType);
        if (!p.contains(dateOnly) && !born) continue;  // a QVariant counts when it is named a birth date
        dates << pn.captured(1);
        birth = birth || born;
      }
      if (const auto o = optional.match(ret); o.hasMatch()) ret = o.captured(1);
      if (!birth && !(dates.size() >= 2 && numbers.contains(ret))) continue;
      const qsizetype bodyOpen = close + def.capturedEnd() - 1;
      const QString body = s.mid(bodyOpen, BlockEnd(s, bodyOpen) - bodyOpen);
      bool apart = false;
      for (const QString& d : dates) {
        const QRegularExpression use(
            QStringLiteral(R"(\b%1\b\s*(?:\.\s*(?:toDate|date|Date)\s*\(\s*\)\s*)?\.\s*(?:year|month|day|getDate|daysTo|toJulianDay|)"
                           R"(dayOfYear|addYears|addMonths)\s*\(|\bdaysTo\s*\(\s*%1\b)")
                .arg(d));
        apart = apart || body.contains(use);
      }
      if (apart) found[QStringLiteral("C++ ") + name] << QStringLiteral("%1:%2").arg(f.Path).arg(LineOf(s, open));
    }
  }
  return found;
}

// The texts of the string literals of a C++ source, those of one statement
// joined (a literal split in two is read whole), with the position of each.
std::vector<std::pair<qsizetype, QString>> CppSqlTexts(const QString& s) {
  std::vector<std::pair<qsizetype, QString>> out;
  QString cur;
  qsizetype start = -1;
  const auto flush = [&] {
    if (!cur.isEmpty()) out.emplace_back(start, cur);
    cur.clear();
    start = -1;
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      i = s.indexOf('\n', i);
      if (i < 0) break;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i = s.indexOf(QLatin1String("*/"), i + 2);
      if (i < 0) break;
      ++i;
    } else if (c == '\'') {
      for (++i; i < s.size() && s[i] != '\''; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '"') {
      if (start < 0) start = i;
      for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\') ++i;
        else cur += s[i];
      }
    } else if (c == ';' || c == '{' || c == '}') {
      flush();
    }
  }
  flush();
  return out;
}

const QRegularExpression& BirthYearSql() {
  static const QRegularExpression re(
      QStringLiteral(R"(EXTRACT\s*\(\s*YEAR\s+FROM\s+[\w.:"$]*(?:BITH|BIRTH)[\w"$]*\s*\)\s*-|)"
                     R"(-\s*EXTRACT\s*\(\s*YEAR\s+FROM\s+[\w.:"$]*(?:BITH|BIRTH)|)"
                     R"(DATEDIFF\s*\(\s*(?:YEAR|MONTH)\b[^;)]*(?:BITH|BIRTH))"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

// The SQL files of db/ (reference script parts and update scripts).
std::vector<TSourceFile> DbSqlFiles() {
  std::vector<TSourceFile> out;
  const QString root = qEnvironmentVariable("CORVINA_SOURCE_DIR");
  QDirIterator it(root + "/db", {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) out.push_back({f.fileName().mid(root.size() + 1), QString::fromUtf8(f.readAll())});
  }
  return out;
}

// The parenthesised expression around an age found at pos in an SQL text
// (the innermost parenthesis that holds the whole match), blanks collapsed:
// the name of that place in the allowed list.
QString Expression(const QString& text, qsizetype pos) {
  const auto m = BirthYearSql().match(text, pos);
  qsizetype open = pos;
  for (int depth = 0; open > 0; --open) {
    if (text[open - 1] == ')') ++depth;
    else if (text[open - 1] == '(' && depth-- == 0) break;
  }
  if (open > 0) --open;
  const qsizetype end = open + 1 + CallArguments(text, open + 1).size();
  const qsizetype last = std::max<qsizetype>(end, m.capturedEnd());
  return text.mid(open, last - open).simplified();
}

// The ages computed in SQL texts over a birth date: "SQL <name>" inside a
// routine, trigger or view of db/, else "SQL text <file>: <expression>".
TAgePlaces SqlTextAges(const std::vector<TSourceFile>& sources, const std::vector<TSourceFile>& dbFiles) {
  static const QRegularExpression create(
      QStringLiteral(R"(\bCREATE\s+(?:OR\s+ALTER\s+)?(?:FUNCTION|PROCEDURE|TRIGGER|VIEW)\s+"?(\w+))"),
      QRegularExpression::CaseInsensitiveOption);
  TAgePlaces found;
  for (const TSourceFile& f : sources)
    for (const auto& [pos, text] : CppSqlTexts(f.Text))
      for (auto m = BirthYearSql().globalMatch(text); m.hasNext();)
        found[QStringLiteral("SQL text %1: %2").arg(f.Path, Expression(text, m.next().capturedStart()))]
            << QStringLiteral("%1:%2").arg(f.Path).arg(LineOf(f.Text, pos));
  for (const TSourceFile& f : dbFiles)
    for (const TSqlStatement& st : SplitSqlScript(f.Text)) {
      if (!st.Text.contains(BirthYearSql())) continue;
      const auto owner = create.match(st.Text);
      found[owner.hasMatch() ? QStringLiteral("SQL ") + owner.captured(1).toUpper()
                             : QStringLiteral("SQL text %1: %2").arg(f.Path, Expression(st.Text, st.Text.indexOf(BirthYearSql())))]
          << QStringLiteral("%1:%2").arg(f.Path).arg(st.Line);
    }
  return found;
}

struct TSqlRoutine {
  QString Name, Source;
  bool Function = false;
  QStringList Inputs;      // in order
  QStringList DateInputs;  // DATE or TIMESTAMP
};

std::vector<TSqlRoutine> CatalogueRoutines(TIBDatabase* db) {
  std::vector<TSqlRoutine> out;
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  tr.Params() << "read_committed" << "rec_version" << "nowait" << "read";
  TIBSQL q;
  q.SetDatabase(db);
  q.SetTransaction(&tr);
  tr.StartTransaction();
  const auto read = [&](const QString& routines, const QString& args, bool function) {
    QMap<QString, size_t> index;
    q.SetSQL(routines);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      index.insert(q.Fields(0).AsString().trimmed(), out.size());
      out.push_back({q.Fields(0).AsString().trimmed(), q.Fields(1).AsString(), function, {}, {}});
    }
    q.Close();
    q.SetSQL(args);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      const auto it = index.constFind(q.Fields(0).AsString().trimmed());
      if (it == index.cend()) continue;
      TSqlRoutine& r = out[*it];
      const QString arg = q.Fields(1).AsString().trimmed();
      r.Inputs << arg;
      if (q.Fields(2).AsInteger() == 12 || q.Fields(2).AsInteger() == 35) r.DateInputs << arg;
    }
    q.Close();
  };
  read(QStringLiteral("SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS "
                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL"),
       QStringLiteral("SELECT A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_NAME, F.RDB$FIELD_TYPE FROM RDB$FUNCTION_ARGUMENTS A "
                      "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = A.RDB$FIELD_SOURCE) "
                      "WHERE A.RDB$PACKAGE_NAME IS NULL AND A.RDB$ARGUMENT_NAME IS NOT NULL ORDER BY A.RDB$ARGUMENT_POSITION"),
       true);
  read(QStringLiteral("SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL"),
       QStringLiteral("SELECT P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME, F.RDB$FIELD_TYPE FROM RDB$PROCEDURE_PARAMETERS P "
                      "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE) "
                      "WHERE P.RDB$PACKAGE_NAME IS NULL AND P.RDB$PARAMETER_TYPE = 0 ORDER BY P.RDB$PARAMETER_NUMBER"),
       false);
  tr.Commit();
  return out;
}

// Whether the body subtracts a date argument's year or takes its difference
// in years or months.
bool SubtractsAnArgumentsYear(const TSqlRoutine& r) {
  for (const QString& a : r.DateInputs) {
    const QRegularExpression re(
        QStringLiteral(R"(EXTRACT\s*\(\s*YEAR\s+FROM\s+:?"?%1"?\s*\)\s*-|-\s*EXTRACT\s*\(\s*YEAR\s+FROM\s+:?"?%1\b|)"
                       R"(DATEDIFF\s*\(\s*(?:YEAR|MONTH)\b[^;)]*\b%1\b)")
            .arg(QRegularExpression::escape(a)),
        QRegularExpression::CaseInsensitiveOption);
    if (r.Source.contains(re)) return true;
  }
  return false;
}

// Whether a function of two or more dates answers as an age: the first two
// dates a birth and a later day (in either order), the other arguments NULL;
// five and ten years after the birth (and some months) give about 5 and 10.
bool AnswersAsAnAge(TIBDatabase* db, const TSqlRoutine& r) {
  if (!r.Function || r.DateInputs.size() < 2) return false;
  const auto call = [&](const QString& first, const QString& second) -> QVariant {
    QStringList args;
    int dates = 0;
    for (const QString& a : r.Inputs)
      args << (r.DateInputs.contains(a) ? (dates++ == 0 ? first : dates == 2 ? second : QStringLiteral("NULL"))
                                        : QStringLiteral("NULL"));
    try {
      const QStringList rows = SqlRows(db, QStringLiteral("SELECT \"%1\"(%2) FROM RDB$DATABASE").arg(r.Name, args.join(", ")));
      bool ok = false;
      const double v = rows.value(0).toDouble(&ok);
      return ok ? QVariant(v) : QVariant();
    } catch (const std::exception&) {
      return QVariant();
    }
  };
  const QString birth = QStringLiteral("CAST('15.03.2000' AS DATE)");
  for (bool birthFirst : {true, false}) {
    bool age = true;
    for (const auto& [on, years] : {std::pair{"CAST('20.07.2005' AS DATE)", 5}, std::pair{"CAST('20.07.2010' AS DATE)", 10}}) {
      const QVariant v = birthFirst ? call(birth, QLatin1String(on)) : call(QLatin1String(on), birth);
      age = age && v.isValid() && std::fabs(v.toDouble() - years) < 1;
    }
    if (age) return true;
  }
  return false;
}

// What the rows and allowed entries leave unjudged: every name found that is
// neither, and every name of a C++ routine or SQL text found at more than one
// place (an entry covers one). An SQL routine of db/ is one routine of the
// catalogue, whichever scripts create it.
QStringList Unjudged(const TAgePlaces& found) {
  const QStringList rows = AgeRuleRoutines();
  QStringList out;
  for (auto it = found.cbegin(); it != found.cend(); ++it) {
    const bool routine = it.key().startsWith(QLatin1String("SQL ")) && !it.key().startsWith(QLatin1String("SQL text "));
    if (!rows.contains(it.key()) && !AllowedAgeRoutines().contains(it.key()))
      out << QStringLiteral("%1 (%2)").arg(it.key(), it.value().join(QStringLiteral(", ")));
    else if (!routine && it.value().size() > 1)
      out << QStringLiteral("%1: one entry covers one place, found at %2").arg(it.key(), it.value().join(QStringLiteral(" and ")));
  }
  return out;
}

class SourceRulesAges : public DbTest {};

}  // namespace

TEST_F(SourceRulesAges, EveryAgeRoutineIsARowOfTheAgeTableOrAllowed) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const std::vector<TSourceFile> dbFiles = DbSqlFiles();
  ASSERT_GT(dbFiles.size(), 20u) << "no SQL files of db/";
  const std::vector<TSqlRoutine> routines = CatalogueRoutines(Db());
  ASSERT_GT(routines.size(), 100u) << "no routines in the catalogue";

  TAgePlaces found = CppAgeRoutines(SourceFiles());
  for (const TSqlRoutine& r : routines) {
    if (SubtractsAnArgumentsYear(r)) found[QStringLiteral("SQL ") + r.Name] << QStringLiteral("subtracts a date argument's year");
    else if (AnswersAsAnAge(Db(), r)) found[QStringLiteral("SQL ") + r.Name] << QStringLiteral("answers as an age");
  }
  const TAgePlaces texts = SqlTextAges(SourceFiles(), dbFiles);
  for (auto it = texts.cbegin(); it != texts.cend(); ++it)
    if (!found.contains(it.key())) found.insert(it.key(), it.value());

  const QStringList rows = AgeRuleRoutines();
  const QStringList unjudged = Unjudged(found);
  QStringList stale;
  for (const QString& name : rows + AllowedAgeRoutines().keys())
    if (!found.contains(name)) stale << name;
  EXPECT_TRUE(unjudged.isEmpty()) << "age routines neither run through the age table nor allowed:\n"
                                  << unjudged.join('\n').toStdString();
  EXPECT_TRUE(stale.isEmpty()) << "rows or allowed entries no age routine answers to:\n" << stale.join('\n').toStdString();
}

// The allowed SQL text of the dispensary year covers its one place: the same
// expression a second time in that file fails, naming both lines.
TEST_F(SourceRulesAges, AnAllowedTextCoversOnePlace) {
  const QString path = QStringLiteral("plugins/userreports/DMBrindleCohort.cpp");
  const QString statement =
      QStringLiteral("  const QString age = QStringLiteral(\"(%1 - EXTRACT(YEAR FROM Prs.PRS_DT_BITH))\").arg(year);\n");
  const QString once = QStringLiteral("void A(int year) {\n") + statement + QStringLiteral("}\n");
  EXPECT_EQ(Unjudged(SqlTextAges({{path, once}}, {})), QStringList());
  const QString twice = once + QStringLiteral("void B(int year) {\n  int x = 0;\n") + statement + QStringLiteral("}\n");
  EXPECT_EQ(Unjudged(SqlTextAges({{path, twice}}, {})),
            QStringList{QStringLiteral("SQL text %1: (%2 - EXTRACT(YEAR FROM Prs.PRS_DT_BITH)): one entry covers one place, "
                                       "found at %1:2 and %1:6")
                            .arg(path, QStringLiteral("%1"))});
}
