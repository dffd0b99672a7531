// The sweep's catalogue follows views, views of views, functions and the
// procedures calling them down to the base tables they read.
#include "DbFixture.h"
#include "SweepCatalogue.h"

#include <gtest/gtest.h>

namespace {
class SweepCatalogue : public DbTest {};
}  // namespace

// The procedure reaches CONTRACT only through the function, and V_SWEEP_OSSID2 reaches REESTR only
// through the first view, so each needs two steps to resolve. The statements stand in order of
// dependency, as every object names one created before it.
TEST_F(SweepCatalogue, TablesReadThroughViewsAndFunctions) {
  ExecCommitted({"CREATE VIEW V_SWEEP_OSSID (HD) AS SELECT OSSIDHD_ID FROM REESTR",
                 "CREATE VIEW V_SWEEP_OSSID2 (HD) AS SELECT HD FROM V_SWEEP_OSSID",
                 "CREATE FUNCTION F_SWEEP_CNTRCT (X INTEGER) RETURNS INTEGER AS "
                 "BEGIN RETURN (SELECT COUNT(*) FROM CONTRACT WHERE CNTRCT_ID > :X); END",
                 "CREATE PROCEDURE P_SWEEP_CNTRCT RETURNS (N INTEGER) AS BEGIN N = F_SWEEP_CNTRCT(0); SUSPEND; END"});
  const TSweepCatalogue cat = ReadSweepCatalogue(Db());
  // Guards the next check: with an empty catalogue the view would be missing from LpuCols anyway.
  ASSERT_GT(cat.LpuCols.size(), 200u);
  EXPECT_FALSE(cat.LpuCols.count(QStringLiteral("V_SWEEP_OSSID"))) << "a view is no base table";
  struct TCase {
    const char* Sql;
    QStringList Tables;
  } const cases[] = {
      {"SELECT HD FROM V_SWEEP_OSSID", {"REESTR"}},
      {"SELECT V.HD FROM V_SWEEP_OSSID2 V", {"REESTR"}},
      {"SELECT F_SWEEP_CNTRCT(1) FROM RDB$DATABASE", {"CONTRACT"}},
      {"SELECT N FROM P_SWEEP_CNTRCT", {"CONTRACT"}},
      {"SELECT 'V_SWEEP_OSSID' FROM LPU WHERE LPU_ID = :V_SWEEP_OSSID2", {"LPU"}},
  };
  // The last case carries view names only inside a string literal and a parameter name, so LPU
  // alone may come back.
  for (const TCase& c : cases)
    EXPECT_EQ(SweepTablesRead(cat, {QLatin1String(c.Sql)}), c.Tables) << c.Sql;
}
