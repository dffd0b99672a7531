// A report over a query of a real database: fields by name, Null printed
// blank, the query left open where it stood.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBQuery.h"
#include "RepRecorder.h"
#include "RepTestRows.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

class RepDataSetRowsTest : public DbTest {};

TEST_F(RepDataSetRowsTest, ReportOverQueryKeepsItOpenAndInPlace) {
  ExecCommitted({"CREATE TABLE T_REP (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), DT DATE, SM NUMERIC(15, 2))"});
  ExecCommitted({"INSERT INTO T_REP VALUES (1, 'Один', '01.02.2024', 10.5)",
                 "INSERT INTO T_REP VALUES (2, 'Два', NULL, NULL)",
                 "INSERT INTO T_REP VALUES (3, 'Три', '03.02.2024', 1000)"});
  TIBQuery q;
  q.SetDatabase(Db());
  q.SetTransaction(DtMdObj()->IBTrRead());
  q.SetSQL("SELECT ID, NAME, DT, SM FROM T_REP ORDER BY ID");
  q.Open();
  // Stands on the second row, so that the position check after the run can tell a restored place
  // from a plain rewind to the first row. The report itself must still begin at row 1.
  q.Next();
  TfrxDBDataset link(QStringLiteral("frxDBDSSel"));
  link.SetDataSet(&q);
  TfrxReport rep;
  // The field is asked for as "id" while the column is ID, so names have to match without regard
  // to case.
  rep.LoadFromText(TestTemplate(R"(<Page name="Page">
    <MasterData name="MasterData" dataSet="frxDBDSSel"><Text name="t" width="150">[frxDBDSSel."id"]|[frxDBDSSel."NAME"]|[frxDBDSSel."DT"]|[frxDBDSSel."SM"|#,###.00]</Text></MasterData>
    <Summary name="S"><Text name="s" width="100">[SUM(frxDBDSSel."SM", MasterData)|#,###.00]</Text></Summary></Page>)"));
  rep.AddDataSet(&link);
  TRepRecorder recorder;
  RepSetRecorder(&recorder);
  rep.PrepareReport();
  RepSetRecorder(nullptr);
  // The Null date and the Null sum print as blanks, and the total passes over the Null: 10.5 +
  // 1000 gives 1 010.50.
  EXPECT_EQ(PageTexts(rep)[0], (QStringList{"1|Один|01.02.2024|10.50", "2|Два||", "3|Три|03.02.2024|1 000.00", "1 010.50"}));
  EXPECT_TRUE(q.Active());
  EXPECT_EQ(q.RecNo(), 2);
  ASSERT_NE(recorder.Link(QStringLiteral("frxDBDSSel")), nullptr);
  const auto& snap = *recorder.Link(QStringLiteral("frxDBDSSel"));
  EXPECT_EQ(snap.Fields, (QStringList{"ID", "NAME", "DT", "SM"}));
  ASSERT_EQ(snap.Rows.size(), 3u);
  // The recorder keeps the Null itself, not the blank that was printed for it.
  EXPECT_TRUE(VarIsNull(snap.Rows[1][2]));
  q.Close();
  rep.PrepareReport();  // a closed query reads as no rows
  // The summary band prints without rows too. Its sum is zero, and "#" shows no digit for a zero
  // whole part, which leaves ".00".
  EXPECT_EQ(PageTexts(rep)[0], QStringList{".00"});
}
