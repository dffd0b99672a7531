// The status praesens and direction trees in the database: the chain of a
// node, the whole tree with levels, the descriptions, and the statements the
// editors and pickers run, prepared against the schema.
#include "DbFixture.h"
#include "SqlRows.h"

#include <QStringList>

namespace {
// Each test starts from the rows SetUp commits, and the expected strings below spell out their
// ids, levels and names, so a changed seed row changes those strings too.
class RefTreesDbTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // Roots 1 "Кожа" and 4 "Зев"; 2 "Цвет" under 1, 3 "Бледная" under 2.
    ExecCommitted({"INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (1, 'Кожа', -1, 0, 1)",
                   "INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (2, 'Цвет', 1, 1, 1)",
                   "INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (3, 'Бледная', 2, 2, 1)",
                   "INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (4, 'Зев', -1, 0, 2)",
                   "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV, RPNM_FILE) "
                   "VALUES (1, 'Консультация', -1, 0, 'MedDirLong_Name_Of_32_Chars.fr3')",
                   "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV) VALUES (2, 'Окулист', 1, 1)",
                   "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV) VALUES (3, 'Срочно', 2, 2)"});
  }
  // Each row comes back as one string with its columns joined by commas and a null written as
  // NULL, as in "2,1,1,Окулист,NULL".
  QStringList Rows(const QString& sql) const { return SqlRows(Db(), sql); }
};

// The chain holds the asked node and its ancestors: 3 leads through 2 to root 1, levels 2 to 0. A
// root gives just itself, and an id that isn't stored, such as 99, gives no rows and no error.
TEST_F(RefTreesDbTest, ChainRunsFromTheRootWithLevels) {
  EXPECT_EQ(Rows("SELECT STPR_ID, STPR_LEV FROM GET_STPR_PARENT(3) ORDER BY STPR_LEV"), QStringList({"1,0", "2,1", "3,2"}));
  EXPECT_EQ(Rows("SELECT STPR_ID, STPR_LEV FROM GET_STPR_PARENT(4) ORDER BY STPR_LEV"), QStringList({"4,0"}));
  EXPECT_EQ(Rows("SELECT MDDIR_ID, MDDIR_LEV FROM GET_MDDIR_PARENT(2) ORDER BY MDDIR_LEV"), QStringList({"1,0", "2,1"}));
  EXPECT_TRUE(Rows("SELECT STPR_ID FROM GET_STPR_PARENT(99)").isEmpty());
}

// The roots carry -1 as their parent id, so asking for the children of -1 gives both status trees
// in one result.
TEST_F(RefTreesDbTest, ChildListsTheWholeTree) {
  // Roots 1 and 4 share level 0, so STPR_ORDER_BY has to settle which comes first; the level alone
  // would leave their order open.
  EXPECT_EQ(Rows("SELECT STPR_ID, STPR_ID_PAR, STPR_LEV, STPR_NAME, STPR_ORDER_BY FROM GET_STPR_CHILD(-1) "
                 "ORDER BY STPR_LEV, STPR_ORDER_BY, STPR_ID"),
            QStringList({"1,-1,0,Кожа,1", "4,-1,0,Зев,2", "2,1,1,Цвет,1", "3,2,2,Бледная,1"}));
  EXPECT_EQ(Rows("SELECT MDDIR_ID, MDDIR_ID_PAR, MDDIR_LEV, MDDIR_NAME, RPNM_FILE FROM GET_MDDIR_CHILD(-1) ORDER BY MDDIR_LEV"),
            QStringList({"1,-1,0,Консультация,MedDirLong_Name_Of_32_Chars.fr3", "2,1,1,Окулист,NULL", "3,2,2,Срочно,NULL"}));
}

TEST_F(RefTreesDbTest, DescriptionJoinsTheChainNames) {
  // Direction 2 gets no call of its own, yet the text of 3 below holds its name: a node's
  // description doesn't need a separate call for its parent first.
  ExecCommitted({"EXECUTE PROCEDURE UPD_STPR_DESCR(1)", "EXECUTE PROCEDURE UPD_STPR_DESCR(2)",
                 "EXECUTE PROCEDURE UPD_STPR_DESCR(3)", "EXECUTE PROCEDURE UPD_MDDIR_DESCR(1)",
                 "EXECUTE PROCEDURE UPD_MDDIR_DESCR(3)"});
  // A colon follows the root's name, commas part the names below it and a full stop ends the text.
  EXPECT_EQ(Rows("SELECT STPR_DESCR FROM STATPRES WHERE STPR_ID < 4 ORDER BY STPR_ID"),
            QStringList({"Кожа.", "Кожа: Цвет.", "Кожа: Цвет, Бледная."}));
  // The direction texts end with a space after the full stop and the status texts don't; the
  // comparison is exact, so the space counts.
  EXPECT_EQ(Rows("SELECT MDDIR_DESCR FROM MEDDIR WHERE MDDIR_ID IN (1, 3) ORDER BY MDDIR_ID"),
            QStringList({"Консультация. ", "Консультация: Окулист, Срочно. "}));
}

TEST_F(RefTreesDbTest, HealthyFlagIsRequiredAndDefaultsToZero) {
  // The insert leaves STPR_Z00 out, so the value read next is the one the column gives itself.
  ExecCommitted({"INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV) VALUES (5, 'Х', -1, 0)"});
  EXPECT_EQ(ValueCommitted("SELECT STPR_Z00 FROM STATPRES WHERE STPR_ID = 5").toInt(), 0);
  EXPECT_ANY_THROW(ExecCommitted({"UPDATE STATPRES SET STPR_Z00 = NULL WHERE STPR_ID = 5"}));
}
}  // namespace
