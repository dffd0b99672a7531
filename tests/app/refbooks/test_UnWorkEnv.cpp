// The work-environment node object on a fresh database: the code key, the
// checks of a node, the post with its duplicate check and its composite
// texts and keys, and the delete with its refusals and the node's own rows.
#include "DMRefFixture.h"

#include "ErrorCatcher.h"
#include "UnGlbVar.h"
#include "UnWorkEnv.h"

namespace {

// Two seeded nodes form one branch, '4' (id 1) above '4.2' (id 2), and their inserts do not name
// the key or the joined columns. Ids for new nodes come from the generator moved to 10, and the
// first node a test posts is expected as 11.
class WorkEnvTest : public DMRefBooksTest {
protected:
  void SetUp() override {
    DMRefBooksTest::SetUp();
    // Ancestor codes and names are joined with this separator, so it has to be set before a node
    // is posted: the path of 4.2.3 is expected as 4/4.2/4.2.3.
    GlbVarGet(DtMdObj())->SmbSep = QStringLiteral("/");
    ExecCommitted({"INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_DT_BEG) "
                   "VALUES (1, 0, '4', 'Физические', 0, '01.01.2000')",
                   "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_DT_BEG) "
                   "VALUES (2, 0, 1, '4.2', 'Шум', 1, '01.01.2000')",
                   "ALTER SEQUENCE GEN_WRKENV_ID RESTART WITH 10"});
  }
  void TearDown() override {
    // The globals were obtained through the base fixture's DtMdObj(), so they go before the base
    // is torn down.
    GlbVarFree();
    DMRefBooksTest::TearDown();
  }
  // A new node below parent with code and name, posted.
  bool PostNew(const QVariant& parent, qint16 level, const QString& cd, const QString& name, const QDate& beg) {
    // The tests here pass 3 for a new node, 2 for one that is loaded and edited, and 1 for one
    // that is loaded and deleted.
    TWorkEnv node(DtMdObj(), 3);
    node.SetIdPar(parent);
    node.SetLev(level);
    node.SetCd(cd);
    node.SetName(name);
    node.SetDtBeg(beg);
    return node.Post();
  }
  QString Row(int id) {
    // In SQL a NULL in one of the four columns makes the whole concatenation NULL, so a text left
    // unwritten fails the comparison as well.
    return Text(QStringLiteral("SELECT WRKENV_CD_KEY || '|' || WRKENV_CD_JOIN || '|' || WRKENV_NAME_JOIN || '|' || WRKENV_LEV "
                               "FROM WORKENV WHERE WRKENV_ID = %1")
                    .arg(id));
  }
};

TEST(WorkEnvKey, CodesBecomeKeysOfTwoDigitParts) {
  // Each part is padded to two digits and the dots go: 4.2.3 gives 04, 02, 03. A longer part stays
  // whole (123.1 gives 123 and 01), an empty part ends the key (1..2 gives 01), and of nine parts
  // the first eight remain. Padding makes text order follow the numbers: 0102 sorts before 0110.
  const std::pair<const char*, const char*> cases[] = {
      {"4.2.3", "040203"}, {"12", "12"},     {"123.1", "12301"}, {"1..2", "01"},
      {"1", "01"},         {"1.2", "0102"}, {"1.10", "0110"},   {"1.2.3.4.5.6.7.8.9", "0102030405060708"},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(TWorkEnv::MakeCdKey(code).toStdString(), key) << code;
}

TEST_F(WorkEnvTest, ValidateRefusesABlankCodeOrName) {
  struct Case {
    const char* cd;
    const char* name;
    const char* message;
  };
  // Spaces alone count as blank, while a leading space before a real code passes. A null message
  // marks the case that must validate.
  const Case cases[] = {{"   ", "Шум", "Не указано значение поля 'Код'"},
                        {"4.1", " ", "Не указано значение поля 'Наименование'"},
                        {" 4.1", "Шум", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cd);
    ErrorCatcher errors;
    TWorkEnv node(DtMdObj(), 3);
    node.SetCd(c.cd);
    node.SetName(c.name);
    EXPECT_EQ(node.Validate(), c.message == nullptr);
    // The whole list is compared, so a second message fails the test too.
    EXPECT_EQ(errors.Messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
  }
}

TEST_F(WorkEnvTest, PostChecksDuplicatesOnInsertAndWritesKeysAndTexts) {
  ASSERT_TRUE(PostNew(2, 2, "4.2.3", "Вибрация 'общая'", QDate(2020, 1, 1)));
  // Single quotes in the name are stored as double quotes, in the node's own name as well as in
  // the joined one.
  EXPECT_EQ(Row(11).toStdString(), "040203|4/4.2/4.2.3|Физические/Шум/Вибрация \"общая\"|2");
  EXPECT_EQ(Text("SELECT WRKENV_NAME FROM WORKENV WHERE WRKENV_ID = 11").toStdString(), "Вибрация \"общая\"");
  {
    ErrorCatcher errors;
    // Parent, code and begin date repeat the first post and the name differs, so a new name does
    // not get a node past the check.
    EXPECT_FALSE(PostNew(2, 2, "4.2.3", "Снова", QDate(2020, 1, 1)));
    EXPECT_EQ(errors.Messages, QStringList{"Запись с кодом: 4.2.3 уже существует"});
  }
  ASSERT_TRUE(PostNew(2, 2, "4.2.3", "Позже", QDate(2021, 1, 1)));  // another begin date
  // An edit runs no duplicate check; the subtree takes the new texts and every node its own key.
  TWorkEnv edit(DtMdObj(), 2);
  ASSERT_TRUE(edit.Load(2));
  edit.SetCd("4.12");
  edit.SetName("Шум производственный");
  ASSERT_TRUE(edit.Post());
  EXPECT_EQ(Row(2).toStdString(), "0412|4/4.12|Физические/Шум производственный|1");
  // The parent's key is now 0412, yet this node keeps 040203: a key is made from the node's own
  // code, the joined texts from the whole branch.
  EXPECT_EQ(Row(11).toStdString(), "040203|4/4.12/4.2.3|Физические/Шум производственный/Вибрация \"общая\"|2");
}

TEST_F(WorkEnvTest, DeleteRefusesUsedNodesAndTakesTheOwnRows) {
  ExecCommitted({"INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 2)"});
  struct Case {
    int id;
    const char* message;
  };
  const Case refused[] = {{2, "Удаление невозможно, т.к. существуют зависимые записи в наборе условий труда."},
                          {1, "Удаление невозможно, т.к. существуют дочерние записи."}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.id);
    MsgRecorder boxes;
    TWorkEnv node(DtMdObj(), 1);
    ASSERT_TRUE(node.Load(c.id));
    // Delete returns true even when it refuses, so the refusal shows in the message box and in the
    // unchanged row count.
    EXPECT_TRUE(node.Delete());
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Count("WORKENV"), 2);
  }
  // With the set row gone nothing holds node 2 any more. Node 1 gets a service of its own to show
  // that the delete is limited to one node.
  ExecCommitted({"DELETE FROM WORKENVSETITM",
                 "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (NULL, 2, 5)",
                 "INSERT INTO WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (2, 1, 2)",
                 "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (NULL, 1, 5)"});
  TWorkEnv node(DtMdObj(), 1);
  ASSERT_TRUE(node.Load(2));
  ASSERT_TRUE(node.Delete());
  EXPECT_EQ(Count("WORKENV"), 1);
  // Counts cannot be negative, so a sum of 0 proves that both tables are free of the node's rows.
  EXPECT_EQ(Count("WORKENVUSL", "WHERE WRKENV_ID = 2") + Count("WORKENVDIAGNSEXCL"), 0);
  EXPECT_EQ(Count("WORKENVUSL"), 1);  // another node's service stays
}

}  // namespace
