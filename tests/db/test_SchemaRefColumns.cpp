// The merges and plain deletes of every book REF_COLUMNS knows, driven over
// the rows the catalogue says refer to it: a merge keeps every row and sum
// of a referring table (or refuses where its rule says so), and each
// column's declared reason holds (moved, checked, taken along or left).
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefInUse.h"
#include "SchemaFixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int cDelId = 900001;
constexpr int cKeptId = 900002;

// How the program merges (the statement its merge runs for the deleted and
// the kept row; %1 the kept id, %2 the deleted one) and plainly deletes a
// row of each book.
struct TRefDriver {
  const char* Key;
  const char* Merge;
};
const TRefDriver cRefDrivers[] = {
    {"LPU", "EXECUTE PROCEDURE LPU_DEL_WITH_REPL(%1, %2)"},
    {"PODR", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('PODR', %1, %2)"},
    {"DOCT", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('DOCT', %1, %2)"},
    {"DOCTSPEC", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('DOCTSPEC', %1, %2)"},
    {"USL", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('USL', %1, %2)"},
    {"JOB", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('JOB', %1, %2)"},
    {"MEDSPEC", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('MEDSPEC', %1, %2)"},
    {"VISGOAL", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('VISGOAL', %1, %2)"},
    {"GRPZD", "EXECUTE PROCEDURE GRPZD_DEL_WITH_REPL(%1, %2)"},
    {"PERSON", "EXECUTE PROCEDURE REPLACE_PERSON_ID(%2, %1)"},
    {"OPERATION", "EXECUTE PROCEDURE REF_DEL_WITH_REPL('OPERATION', %1, %2)"},
};

// Tables whose row of the deleted book row gives way to the kept row's on a
// clash ("KEPT"), with what allows it.
const std::map<QString, const char*> cKeptRowWins = {
    {"DOCTUSL", "the kept doctor's price list of a service stands for both doctors"},
    {"DOCTUSLCF", "the kept doctor's coefficient of a service and date stands for both"},
    {"DSERR", "an error check of a diagnosis is one per speciality: the kept speciality's holds"},
    {"MEDSPECEPMRTP", "a record template is allowed per speciality once: the kept one's link holds"},
    {"MEDSPECOPER", "an operation allowed per speciality and group once: the kept one's link holds"},
    {"PROGRAMUSLITM", "a service is in a programme once: the kept service's item holds"},
    {"TMPLMEDEXM", "an examination template lists a service once: the kept service's item holds"},
    {"DOCTPODR", "a speciality row works in a department from a date once: the kept row's period holds"},
    {"PERSPAR", "a representative or relation the kept patient already has is dropped, not doubled"},
    {"GLBVAR", "a setting of the same code: the kept institution's value holds"},
    {"LPULICENSE", "a licence of the same begin date: the kept institution's holds"},
    {"CONTRACTPRINTFORM", "a print form of the same code: the kept institution's holds"},
    {"DOCNMB", "a numbering of the same year and kind keeps the higher last number of the two"},
    {"DOCNMBDEL", "a number freed under the deleted institution is given again by the kept one's numbering"},
};

// Columns a merge's own procedure leaves, with who moves them or why they stay.
const std::map<QString, const char*> cMergeLeaves = {
    {"PERSON:VISITMED.PRS_CD", "the patient merge moves visits one by one by the visit rule"},
    {"PERSON:VISITDS.PRS_CD", "moved with its visit by the patient merge"},
    {"PERSON:PERSDISP.PRS_CD", "moved with the visit it began at by the patient merge"},
    {"PERSON:PERSHIST.PRS_ID", "the name records stay with the flagged duplicate"},
    {"PERSON:LOGCHANGE.PRS_ID", "the change log stays as written"},
};

struct TRefColumn {
  QString Table, Column, Clash;
  int InKey = 0, Moved = 0, Checked = 0;
};

struct TColumnType {
  QString Name;
  int Type = 0, Scale = 0, Length = 0;
  bool NotNull = false;
};

// The catalogue reads, rows and runs the guards below drive, on the test's
// transaction.
class TRefColumnsDriver {
public:
  TRefColumnsDriver(TIBTransaction& tr, TIBSQL& q) : tr(tr), q(q) { tr.StartTransaction(); }

  std::set<QString> Names(const QString& sql) { return SqlNames(q, sql); }
  void Exec(const QString& sql) {
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
  }
  QVariant Value(const QString& sql) {
    q.SetSQL(sql);
    q.ExecQuery();
    const QVariant v = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
    q.Close();
    return v;
  }

  // The books REF_COLUMNS knows, read from its own text in the catalogue:
  // the first of each pair of the DECODE that names a book's key column.
  std::vector<QString> KnownKeys() {
    const QString src =
        Value("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'REF_COLUMNS'").toString();
    const int from = src.indexOf(QLatin1String("VKEYCOL = DECODE(AKEY,"));
    const int to = src.indexOf(QLatin1Char(';'), from);
    std::vector<QString> keys;
    if (from < 0 || to < 0) return keys;
    QStringList literals;
    static const QRegularExpression quoted(QStringLiteral("'([A-Z0-9_]+)'"));
    for (auto it = quoted.globalMatch(src.mid(from, to - from)); it.hasNext();) literals << it.next().captured(1);
    for (int i = 0; i + 1 < literals.size(); i += 2) keys.push_back(literals[i]);
    return keys;
  }

  std::vector<TRefColumn> Columns(const QString& key) {
    std::vector<TRefColumn> cols;
    q.SetSQL(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, IN_KEY, MOVED, CHECKED, CLASH FROM REF_COLUMNS('%1')").arg(key));
    for (q.ExecQuery(); !q.Eof(); q.Next())
      cols.push_back({q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed(), q.Fields(5).AsString().trimmed(),
                      q.Fields(2).AsInteger(), q.Fields(3).AsInteger(), q.Fields(4).AsInteger()});
    q.Close();
    return cols;
  }

  std::vector<TColumnType> TableColumns(const QString& table) {
    auto& cached = FTypes[table];
    if (!cached.empty()) return cached;
    q.SetSQL(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0), "
                            "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
                            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF INNER JOIN "
                            "RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = '%1' "
                            "ORDER BY RF.RDB$FIELD_POSITION")
                 .arg(table));
    for (q.ExecQuery(); !q.Eof(); q.Next())
      cached.push_back({q.Fields(0).AsString(), q.Fields(1).AsInteger(), q.Fields(2).AsInteger(), q.Fields(3).AsInteger(),
                        q.Fields(4).AsInteger() == 1});
    q.Close();
    return cached;
  }

  // The unique indexes of table holding column, each with its columns.
  std::vector<QStringList> UniqueIndexes(const QString& table, const QString& column) {
    std::vector<QStringList> out;
    for (const QString& ix : Names(QStringLiteral("SELECT I.RDB$INDEX_NAME FROM RDB$INDICES I INNER JOIN RDB$INDEX_SEGMENTS S "
                                                  "ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) WHERE (I.RDB$RELATION_NAME = '%1') "
                                                  "AND (I.RDB$UNIQUE_FLAG = 1) AND (S.RDB$FIELD_NAME = '%2')")
                                       .arg(table, column))) {
      const std::set<QString> segs =
          Names(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = '%1'").arg(ix));
      out.emplace_back(QStringList(segs.begin(), segs.end()));
    }
    return out;
  }

  bool InUniqueKey(const QString& table, const QString& column) { return !UniqueIndexes(table, column).empty(); }

  static bool IsFigure(const TColumnType& c) { return (c.Scale < 0 && c.Type != 12) || c.Type == 10 || c.Type == 27; }

  // A literal of the column's type; n tells rows apart.
  static QString Literal(const TColumnType& c, int n) {
    switch (c.Type) {
      case 7: return QString::number(n % 2);
      case 8:
      case 16: return c.Scale < 0 ? QStringLiteral("%1.25").arg(n * 10) : QString::number(n);
      case 10:
      case 27: return QStringLiteral("%1.5").arg(n * 10);
      case 12: return QStringLiteral("'%1.01.2020'").arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
      case 13: return QStringLiteral("'10:%1'").arg(n % 60, 2, 10, QLatin1Char('0'));
      case 35: return QStringLiteral("'%1.01.2020 10:00'").arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
      case 23: return QStringLiteral("TRUE");
      case 14:
      case 37: return QStringLiteral("'%1'").arg(QString::number(n).right(qMax(1, c.Length)));
      default: return QStringLiteral("NULL");
    }
  }

  // The single-column foreign keys of table: column, parent table, parent column.
  std::vector<std::array<QString, 3>> ForeignKeys(const QString& table) {
    auto& cached = FForeign[table];
    if (cached) return *cached;
    cached.emplace();
    q.SetSQL(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME), TRIM(P.RDB$RELATION_NAME), TRIM(PS.RDB$FIELD_NAME) "
                            "FROM RDB$RELATION_CONSTRAINTS C INNER JOIN RDB$REF_CONSTRAINTS RC ON "
                            "(RC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME) INNER JOIN RDB$RELATION_CONSTRAINTS P ON "
                            "(P.RDB$CONSTRAINT_NAME = RC.RDB$CONST_NAME_UQ) INNER JOIN RDB$INDEX_SEGMENTS S ON "
                            "(S.RDB$INDEX_NAME = C.RDB$INDEX_NAME) INNER JOIN RDB$INDEX_SEGMENTS PS ON "
                            "(PS.RDB$INDEX_NAME = P.RDB$INDEX_NAME) WHERE (C.RDB$RELATION_NAME = '%1') AND "
                            "(C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY')")
                 .arg(table));
    for (q.ExecQuery(); !q.Eof(); q.Next())
      cached->push_back({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()});
    q.Close();
    return *cached;
  }

  // Inserts a row of table with the given values, the other not-null
  // columns and every figure filled with row n's values; the rows its
  // foreign keys name are made first when missing.
  void Insert(const QString& table, const std::map<QString, QString>& given, int n) {
    QStringList cols, vals;
    std::map<QString, QString> row;
    for (const TColumnType& c : TableColumns(table)) {
      QString v;
      if (auto it = given.find(c.Name); it != given.end()) v = it->second;
      else if (c.NotNull || IsFigure(c)) v = Literal(c, n);
      else continue;
      cols << QStringLiteral("\"%1\"").arg(c.Name);
      vals << v;
      row[c.Name] = v;
    }
    for (const auto& [column, parent, parentColumn] : ForeignKeys(table)) {
      const auto it = row.find(column);
      if (it == row.end() || it->second == QLatin1String("NULL") || parent == table) continue;
      if (Value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = %3").arg(parent, parentColumn, it->second)).toInt() == 0)
        Insert(parent, {{parentColumn, it->second}}, n + 1);
    }
    Exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(','), vals.join(',')));
  }

  // Row count, then each figure's sum, of table.
  QStringList Figures(const QString& table) {
    QStringList parts{QStringLiteral("COUNT(*)")};
    for (const TColumnType& c : TableColumns(table))
      if (IsFigure(c)) parts << QStringLiteral("COALESCE(SUM(\"%1\"), 0)").arg(c.Name);
    q.SetSQL(QStringLiteral("SELECT %1 FROM \"%2\"").arg(parts.join(','), table));
    q.ExecQuery();
    QStringList out;
    for (int i = 0; i < parts.size(); ++i) out << q.Fields(i).AsString();
    q.Close();
    return out;
  }

  // Both book rows (the deleted and the kept) in the book's table.
  void InsertBookRows(const QString& key) {
    const QString pk = *Names(QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C INNER JOIN "
                                              "RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = C.RDB$INDEX_NAME) WHERE "
                                              "(C.RDB$RELATION_NAME = '%1') AND (C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')")
                                  .arg(key))
                             .begin();
    for (int id : {cDelId, cKeptId}) Insert(key, {{pk, QString::number(id)}}, id % 100);
  }

  // Runs the book's merge; the error text, empty on success.
  QString Merge(const TRefDriver& d) {
    try {
      Exec(QString::fromLatin1(d.Merge).arg(cKeptId).arg(cDelId));
      return QString();
    } catch (const std::exception& e) {
      if (q.Open()) q.Close();
      return QString::fromUtf8(e.what());
    }
  }

  void Restart() {
    tr.Rollback();
    tr.StartTransaction();
  }

  TIBTransaction& tr;
  TIBSQL& q;
  std::map<QString, std::vector<TColumnType>> FTypes;
  std::map<QString, std::optional<std::vector<std::array<QString, 3>>>> FForeign;
};

const TRefDriver* DriverOf(const QString& key) {
  for (const TRefDriver& d : cRefDrivers)
    if (key == QLatin1String(d.Key)) return &d;
  return nullptr;
}

}  // namespace

// For every unique key a referring table has on a book's column: a row of
// the deleted and one of the kept book row that meet on it, then the merge.
// Its rows (a pure link's duplicate aside) and the sums of its figures stay,
// or the merge refuses where the table's rule is to refuse; a kept-row-wins
// table is allowed to lose the deleted row's one.
TEST_F(SchemaTest, EveryMergeKeepsEveryFigure) {
  TRefColumnsDriver g(tr, q);
  QElapsedTimer timer;
  timer.start();
  const std::vector<QString> keys = g.KnownKeys();
  ASSERT_GE(keys.size(), 9u);
  std::set<QString> keptSeen;
  int fed = 0;
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    const TRefDriver* d = DriverOf(key);
    ASSERT_NE(d, nullptr) << "no merge driver for the book " << key.toStdString();
    for (const TRefColumn& col : g.Columns(key)) {
      if (!col.InKey || !col.Moved) continue;
      if (col.Clash == QLatin1String("KEPT")) keptSeen.insert(col.Table);
      for (const QStringList& index : g.UniqueIndexes(col.Table, col.Column)) {
        const std::string where = (col.Table + "." + col.Column + " (" + index.join(',') + ") " + col.Clash).toStdString();
        g.Restart();
        g.InsertBookRows(key);
        std::map<QString, QString> shared;
        int n = 3;
        for (const TColumnType& c : g.TableColumns(col.Table))
          if (index.contains(c.Name) && c.Name != col.Column) shared[c.Name] = g.Literal(c, n++);
        const QStringList before0 = g.Figures(col.Table);
        auto a = shared, b = shared;
        // The table's other unique keys are kept apart, so only this one meets.
        for (const TColumnType& c : g.TableColumns(col.Table))
          if (!index.contains(c.Name) && g.InUniqueKey(col.Table, c.Name)) {
            a[c.Name] = g.Literal(c, 41);
            b[c.Name] = g.Literal(c, 52);
          }
        a[col.Column] = QString::number(cDelId);
        b[col.Column] = QString::number(cKeptId);
        try {
          g.Insert(col.Table, a, 11);
          g.Insert(col.Table, b, 22);
        } catch (const std::exception& e) {
          ADD_FAILURE() << where << ": the rows cannot be written: " << e.what();
          continue;
        }
        const QStringList before = g.Figures(col.Table);
        const QString refused = g.Merge(*d);
        const QStringList after = g.Figures(col.Table);
        const int namingDel =
            g.Value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = %3").arg(col.Table, col.Column).arg(cDelId)).toInt();
        EXPECT_NE(before, before0) << where << ": the rows were not written";
        if (!refused.isEmpty()) {
          EXPECT_EQ(col.Clash, QStringLiteral("REFUSE")) << where << ": refused: " << refused.toStdString();
          EXPECT_EQ(after, before) << where;
          ++fed;
          continue;
        }
        EXPECT_EQ(namingDel, 0) << where << ": the deleted row is still named";
        if (col.Clash == QLatin1String("KEPT")) {
          EXPECT_TRUE(cKeptRowWins.count(col.Table)) << where << ": the kept row wins without a reason";
        } else if (col.Clash == QLatin1String("LINK")) {
          EXPECT_TRUE(after == before || after.front().toInt() == before.front().toInt() - 1) << where;
        } else {
          EXPECT_EQ(after, before) << where << ": a row or a sum was lost";
        }
        ++fed;
      }
    }
  }
  EXPECT_GE(fed, 25);
  for (const auto& [table, reason] : cKeptRowWins)
    EXPECT_TRUE(keptSeen.count(table)) << "stale kept-row-wins entry " << table.toStdString() << " (" << reason << ")";
  for (const TRefDriver& d : cRefDrivers)
    EXPECT_NE(std::find(keys.begin(), keys.end(), QLatin1String(d.Key)), keys.end()) << "stale driver " << d.Key;
  EXPECT_LT(timer.elapsed(), 30000);
}

// A row of the deleted book row in every declared column. After the merge
// none names it (but the columns the merge's program moves itself or leaves,
// each with its reason); a plain delete is refused naming every table of a
// checked column, and once only the rows going with it are left, takes them
// along and leaves the change log.
TEST_F(SchemaTest, EveryRefColumnsReasonHolds) {
  TRefColumnsDriver g(tr, q);
  const std::vector<QString> keys = g.KnownKeys();
  ASSERT_GE(keys.size(), 9u);
  std::set<QString> leavesSeen;
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    const TRefDriver* d = DriverOf(key);
    ASSERT_NE(d, nullptr) << "no driver for the book " << key.toStdString();
    const std::vector<TRefColumn> cols = g.Columns(key);
    ASSERT_FALSE(cols.empty());
    auto insertAll = [&](const std::function<bool(const TRefColumn&)>& which) {
      int n = 30;
      for (const TRefColumn& c : cols)
        if (which(c)) {
          std::map<QString, QString> v{{c.Column, QString::number(cDelId)}};
          if (c.Table == key) {
            // A row of the book itself naming the deleted one (a parent, say).
            g.Insert(c.Table, v, 900100 + n++);
          } else {
            g.Insert(c.Table, v, n++);
          }
        }
    };
    auto naming = [&](const TRefColumn& c) {
      return g.Value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = %3").arg(c.Table, c.Column).arg(cDelId)).toInt();
    };
    // The merge.
    g.Restart();
    g.InsertBookRows(key);
    insertAll([](const TRefColumn&) { return true; });
    const QString refused = g.Merge(*d);
    EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
    for (const TRefColumn& c : cols) {
      const QString name = key + ':' + c.Table + '.' + c.Column;
      if (c.Moved) {
        EXPECT_EQ(naming(c), 0) << name.toStdString() << " still names the deleted row";
      } else {
        leavesSeen.insert(name);
        EXPECT_TRUE(cMergeLeaves.count(name)) << name.toStdString() << " is left by the merge without a reason";
      }
    }
    // The plain delete: refused by every checked table, then taking its own rows along.
    g.Restart();
    g.InsertBookRows(key);
    insertAll([](const TRefColumn& c) { return c.Checked == 1; });
    QStringList expected;
    for (const TRefColumn& c : cols)
      if (c.Checked == 1 && !expected.contains(DependentRecordMsg(c.Table))) expected << DependentRecordMsg(c.Table);
    const QStringList refusals = RefDeleteRefusals(&tr, key, cDelId);
    for (const QString& e : expected) EXPECT_TRUE(refusals.contains(e)) << e.toStdString();
    EXPECT_ANY_THROW(RefDelete(&tr, key, cDelId));
    g.Restart();
    g.InsertBookRows(key);
    insertAll([](const TRefColumn& c) { return c.Checked != 1; });
    EXPECT_NO_THROW(RefDelete(&tr, key, cDelId));
    for (const TRefColumn& c : cols)
      if (c.Checked == 0) EXPECT_EQ(naming(c), 0) << (c.Table + '.' + c.Column).toStdString() << " was not taken along";
      else if (c.Checked == 2) EXPECT_EQ(naming(c), 1) << (c.Table + '.' + c.Column).toStdString() << " should stay";
  }
  for (const auto& [name, reason] : cMergeLeaves)
    EXPECT_TRUE(leavesSeen.count(name)) << "stale entry " << name.toStdString() << " (" << reason << ")";
}

// The patient erase's reference check reads each table by an index: every
// column REF_COLUMNS('PERSON') checks leads an index of its table, and the
// statements the check runs (observed as they run) read no table whole.
TEST_F(SchemaTest, EveryColumnTheEraseChecksHasAnIndex) {
  const auto checked = Names("SELECT TRIM(TABLE_NAME) || '.' || TRIM(COLUMN_NAME) FROM REF_COLUMNS('PERSON') WHERE CHECKED = 1");
  ASSERT_GT(checked.size(), 20u) << "no checked columns of PERSON";
  const auto leading = Names(
      "SELECT TRIM(I.RDB$RELATION_NAME) || '.' || TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I INNER JOIN "
      "RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) WHERE (S.RDB$FIELD_POSITION = 0) AND "
      "(COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0)");
  QStringList unindexed;
  for (const QString& c : checked)
    if (!leading.count(c)) unindexed << c;
  EXPECT_TRUE(unindexed.isEmpty()) << "checked columns no index leads: " << unindexed.join(", ").toStdString();

  QStringList statements;
  TIBSQL::SetExecObserver([&statements](const TIBSQL& s) {
    if (s.SQL().contains(QLatin1String("EXISTS"))) statements << s.SQL();
  });
  const QStringList hits = RefInUseTables(&tr, QStringLiteral("PERSON"), cDelId);
  TIBSQL::SetExecObserver({});
  EXPECT_EQ(hits, QStringList());
  ASSERT_GT(statements.size(), 10) << "the check ran no statements";
  static const QRegularExpression natural(QStringLiteral(R"(([\w$]+) NATURAL)"));
  QStringList whole;
  for (const QString& sql : statements) {
    TIBSQL p;
    p.SetDatabase(tr.DefaultDatabase());
    p.SetTransaction(&tr);
    p.SetSQL(sql);
    p.Prepare();
    const QString plan = p.Plan();
    for (auto m = natural.globalMatch(plan); m.hasNext();)
      if (const QString table = m.next().captured(1); table != QLatin1String("RDB$DATABASE")) whole << table + ": " + plan;
  }
  EXPECT_TRUE(whole.isEmpty()) << "checks reading a table whole:\n" << whole.join('\n').toStdString();
}
