// The whole-day period condition on a real database: over a timestamp column
// the whole last day is inside and 00:00 of the next day outside, whether
// the ends come as literals, parameters or DATE columns; over a DATE column
// it selects what BETWEEN selects.
#include "DTools2Sql.h"
#include "DbFixture.h"

#include <gtest/gtest.h>

namespace {

class DayPeriodCond : public DbSqlTest {};

QStringList Ids(TIBSQL& q) {
  QStringList ids;
  for (q.ExecQuery(); !q.Eof(); q.Next()) ids << q.Fields(0).AsString();
  q.Close();
  return ids;
}

TEST_F(DayPeriodCond, TheWholeLastDayIsInsideAndTheNextDayOutside) {
  ExecCommitted({"CREATE TABLE T_STAMP (ID INTEGER, DT TIMESTAMP, D DATE)",
                 "CREATE TABLE T_PERIOD (D_BEG DATE, D_END DATE)",
                 "INSERT INTO T_PERIOD (D_BEG, D_END) VALUES ('01.01.2024', '31.01.2024')",
                 "INSERT INTO T_STAMP (ID, DT, D) VALUES (1, '01.01.2024 00:00:00', '01.01.2024')",
                 "INSERT INTO T_STAMP (ID, DT, D) VALUES (2, '31.01.2024 10:00:00', '31.01.2024')",
                 "INSERT INTO T_STAMP (ID, DT, D) VALUES (3, '31.01.2024 23:59:59.999', '31.01.2024')",
                 "INSERT INTO T_STAMP (ID, DT, D) VALUES (4, '01.02.2024 00:00:00', '01.02.2024')",
                 "INSERT INTO T_STAMP (ID, DT, D) VALUES (5, '31.12.2023 23:59:59', '31.12.2023')"});
  const QDate beg(2024, 1, 1), end(2024, 1, 31);
  const QStringList inside = {"1", "2", "3"};
  struct Case {
    const char* what;
    QString cond;
    bool bind;
  };
  const Case cases[] = {
      {"dates", SqlDayPeriodCond("S.DT", beg, end), false},
      {"literals", SqlDayPeriodCond("S.DT", "'01.01.2024'", "'31.01.2024'"), false},
      {"parameters", SqlDayPeriodCond("S.DT", ":DtBeg", ":DtEnd"), true},
      {"DATE columns", SqlDayPeriodCond("S.DT", "P.D_BEG", "P.D_END"), false},
  };
  for (const Case& c : cases) {
    q.SetSQL("SELECT S.ID FROM T_STAMP S, T_PERIOD P WHERE " + c.cond + " ORDER BY S.ID");
    if (c.bind) {
      q.ParamByName("DtBeg").SetAsDate(beg);
      q.ParamByName("DtEnd").SetAsDate(end);
    }
    EXPECT_EQ(Ids(q), inside) << c.what << ": " << c.cond.toStdString();
  }
  EXPECT_EQ(SqlDayPeriodCond("S.DT", beg, end), "(S.DT >= '01.01.2024') AND (S.DT < '01.02.2024')");
  // One day alone; over a DATE column the same rows as BETWEEN.
  q.SetSQL("SELECT S.ID FROM T_STAMP S WHERE " + SqlDayPeriodCond("S.DT", end, end) + " ORDER BY S.ID");
  EXPECT_EQ(Ids(q), QStringList({"2", "3"}));
  q.SetSQL("SELECT S.ID FROM T_STAMP S, T_PERIOD P WHERE " + SqlDayPeriodCond("S.D", "P.D_BEG", "P.D_END") +
           " ORDER BY S.ID");
  const QStringList byCond = Ids(q);
  q.SetSQL("SELECT S.ID FROM T_STAMP S, T_PERIOD P WHERE S.D BETWEEN P.D_BEG AND P.D_END ORDER BY S.ID");
  EXPECT_EQ(byCond, Ids(q));
  EXPECT_EQ(byCond, inside);
}

}  // namespace
