// Medical staff sets: keys, find-or-insert, names and delete.
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

// Exercises staff sets from the key of a single specialist up to finding, storing, describing,
// replacing and listing whole sets. Specialists are added to a TMedPersSet, and FindOrInsert()
// either finds the stored set with the same combination or writes a new one, whose id SetId() then
// gives. The database tests share two specialists and MakeSet(), which later cases use as their
// starting set. Refusals are read from LastError(), and the tables are then counted to show that a
// refused call left them as they were.
TEST(MedPersSetKey, FormulaAndRefusals) {
  TDoctSpec s;
  s.DoctSpcId = 15;
  s.PodrId = 3;
  s.DoctSpcMain = true;
  // The key packs specialist, department and main flag into decimal places: 15, 3 and true give
  // 1500031. A null department counts as 0 and a false flag as 0, hence 1500000 below. Four digits
  // are left for the department.
  EXPECT_EQ(TMedPersSet::ItemKey(s), ((15 * 10000) + 3) * 10 + 1);
  s.PodrId = VarNull();
  s.DoctSpcMain = false;
  EXPECT_EQ(TMedPersSet::ItemKey(s), 15 * 10000 * 10);
  s.DoctSpcId = 300000;  // beyond 32 bits once multiplied
  // 300000 * 100000 is 30000000000, far above the 32-bit limit of 2147483647. The expected value
  // is widened before the multiplication for the same reason.
  EXPECT_EQ(TMedPersSet::ItemKey(s), qint64(300000) * 100000);

  MsgRecorder msgs;
  TMedPersSet set(nullptr, nullptr, 1);  // no database: refused before any access
  // An empty set is a success without an id, so a caller has to look at SetId() as well as at the
  // result.
  EXPECT_TRUE(set.FindOrInsert());
  EXPECT_TRUE(set.SetId().isNull());
  set.AddDoctSpec(1, true);
  set.AddDoctSpec(2, true);
  EXPECT_FALSE(set.FindOrInsert());
  EXPECT_EQ(set.LastError(), "Количество ведущих специалистов больше 1!");
  set.ClearDoctSpecs();
  // One specialist without the main flag is refused too: together with the case above, a set that
  // is not empty needs exactly one main specialist.
  set.AddDoctSpec(1, false);
  EXPECT_FALSE(set.FindOrInsert());
  EXPECT_EQ(set.LastError(), "Не указан ведущий специалист!");
}

namespace {
// Two doctors of one speciality, as specialists 11 and 12, are committed before each test. FQry is
// the query object that the sets under test share.
class MedPersSetTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, 'Иванов', 'Петр', 'Сергеевич')",
                   "INSERT INTO DOCT (DOCT_ID, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, 'Акулова', 'Анна', 'Борисовна')",
                   "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_NAME) VALUES (1, 'Терапевт')",
                   "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
                   "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)"});
    FQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The query object was built on DtMdObj(), so it is released before the base fixture takes its
    // own things down.
    FQry.reset();
    DbTest::TearDown();
  }
  // Gives the first column as a number, so the tests also use it to read a stored id. NULL reads
  // as 0.
  int Count(const QString& sql) { return QryGetValue(FQry->IBqryRead1(), sql, 0).toInt(); }
  // The set of the two specialists, 11 main in department 3.
  QVariant MakeSet() {
    // A new object on every call: a second call can only get the same id by finding the set in the
    // database.
    TMedPersSet set(FQry.get(), DtMdObj(), 1);
    set.AddDoctSpec(11, true, 3);
    set.AddDoctSpec(12, false);
    // The ASSERT macros return without a value and can't be used in a function that gives one
    // back. The check is therefore an EXPECT, and a failed call still returns its id to the
    // caller.
    EXPECT_TRUE(set.FindOrInsert()) << set.LastError().toStdString();
    return set.SetId();
  }
  std::unique_ptr<TDtMdQry> FQry;
};
}  // namespace

TEST_F(MedPersSetTest, FindOrInsertAndNames) {
  const QVariant id = MakeSet();
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM MEDPERSSETITM"), 2);
  TMedPersSet descr(FQry.get(), DtMdObj(), 1);
  QVariant text = QryGetValue(FQry->IBqryRead1(), QString("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = %1").arg(id.toInt()), 0);
  // The stored description has surname, initials and speciality for each specialist.
  // GetDoctNames() below gives the same people without the speciality.
  EXPECT_EQ(text.toString(), "Иванов П. С. (Терапевт); Акулова А. Б. (Терапевт)");
  EXPECT_EQ(MakeSet(), id);  // the same combination is found again
  EXPECT_EQ(Count("SELECT COUNT(*) FROM MEDPERSSET"), 1);

  TMedPersSet set(FQry.get(), DtMdObj(), 1);
  set.SetSetId(id);
  QString names;
  set.GetDoctNames(names);
  EXPECT_EQ(names, "Иванов П. С.; Акулова А. Б.");

  // Two stored sets of one combination: the duplicate message.
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (500, 1)",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) VALUES (500, 11, 1, 3, 1)",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) VALUES (500, 12, 0, NULL, 1)"});
  MsgRecorder msgs;
  TMedPersSet dup(FQry.get(), DtMdObj(), 1);
  dup.AddDoctSpec(11, true, 3);
  dup.AddDoctSpec(12, false);
  EXPECT_FALSE(dup.FindOrInsert());
  // Set 500 repeats the combination stored by MakeSet(). The lookup must not pick one of the two
  // silently: it fails, and the message starts with the id of the set made first.
  EXPECT_TRUE(dup.LastError().startsWith(QString("Обнаружен дубликат набора медперсонала: %1; ").arg(id.toInt())))
      << dup.LastError().toStdString();
  // The keys follow the ItemKey() formula: (11 * 10000 + 3) * 10 + 1 = 1100031 for the main
  // specialist in department 3, and 12 * 10000 * 10 = 1200000 for the other one.
  EXPECT_TRUE(dup.LastError().contains("Параметры: ('1100031, 1200000', 2)."));
}

TEST_F(MedPersSetTest, DeleteRefusalsAndReplacement) {
  const int id = MakeSet().toInt();
  MsgRecorder msgs;
  TMedPersSet set(FQry.get(), DtMdObj(), 1);
  bool ok = true;
  ExecCommitted({QString("INSERT INTO EPMR (EPMR_ID, MDPRSSET_ID) VALUES (1, %1)").arg(id)});
  // The set is given as its own replacement. As long as a record refers to it, such a call is
  // refused and the message names the table, here EPMR.
  set.DeleteSet(id, id, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(set.LastError().startsWith(QString("EPMR: Для кода: %1 существуют").arg(id))) << set.LastError().toStdString();
  ExecCommitted({"DELETE FROM EPMR", QString("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 100, '01.03.2024', %1)").arg(id),
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)"});
  set.DeleteSet(id, id, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(set.LastError(),
            QString("VISITMED: Для кода: %1 существуют зависящие от него данные.\rВоспользуйтесь удалением с заменой на другой код").arg(id));

  // The replacement would give patient 100 two visits on one day.
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (900, 1)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (2, 100, '01.03.2024', 900)"});
  // Both visits already lie on the same day, but with different sets. Moving visit 1 to set 900
  // would make patient, day and set equal, so the deletion stops and lists the patient and the
  // date.
  set.DeleteSet(id, 900, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(set.LastError(), "Для следующих посещений возможно дублирование записи.\r Пациент: 100 дата: 01.03.2024. \r"
                             "Откорректируйте код врача в этих посещениях вручную.");
  EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM MEDPERSSET WHERE MDPRSSET_ID = %1").arg(id)), 1);

  ExecCommitted({"DELETE FROM VISITMED WHERE VISMD_CD = 2"});
  // With visit 2 gone the same call succeeds: visit 1 is moved to set 900 and the items of the old
  // set go with it.
  set.DeleteSet(id, 900, ok);
  EXPECT_TRUE(ok) << set.LastError().toStdString();
  EXPECT_EQ(Count("SELECT MDPRSSET_ID FROM VISITMED WHERE VISMD_CD = 1"), 900);
  EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM MEDPERSSETITM WHERE MDPRSSET_ID = %1").arg(id)), 0);
}

TEST_F(MedPersSetTest, MissingReplacementAndOpenTransactionWriteNothing) {
  const int id = MakeSet().toInt();
  ExecCommitted({QString("INSERT INTO EPMR (EPMR_ID, MDPRSSET_ID) VALUES (1, %1)").arg(id)});
  MsgRecorder msgs;
  TMedPersSet set(FQry.get(), DtMdObj(), 1);
  bool ok = true;
  // The replacement has to exist before any reference is moved. The EPMR row still names the old
  // set afterwards, and its two items are still there.
  set.DeleteSet(id, 901, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(set.LastError(), "Указанный код замены: 901 не найден");
  EXPECT_EQ(Count("SELECT MDPRSSET_ID FROM EPMR WHERE EPMR_ID = 1"), id);
  EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM MEDPERSSETITM WHERE MDPRSSET_ID = %1").arg(id)), 2);

  // The caller's open write is neither used nor rolled back.
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (902, 1)"));
  set.DeleteSet(id, 902, ok);
  EXPECT_FALSE(ok);
  // DeleteSet() refuses while the write transaction is open and leaves it open. The commit then
  // still stores row 902, which a rollback inside the call would have lost.
  ASSERT_TRUE(tr->InTransaction());
  tr->Commit();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM MEDPERSSET WHERE MDPRSSET_ID = 902"), 1);
  EXPECT_EQ(Count("SELECT MDPRSSET_ID FROM EPMR WHERE EPMR_ID = 1"), id);
}

TEST_F(MedPersSetTest, CandidatesSinglePodrAndSetList) {
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD) VALUES (1, '01')",
                 "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (3, 1, '01.03')",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 3, '01.01.2020')",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (12, 3, '01.01.2020', '31.12.2020')"});
  TMedPersSet all(FQry.get(), DtMdObj(), 1);
  ASSERT_TRUE(all.LoadDoctSpecs()) << all.LastError().toStdString();
  ASSERT_EQ(all.DoctSpecs().size(), 1u);  // only open department links without a filter
  EXPECT_EQ(all.DoctSpecs()[0]->DoctSurname, "Иванов");

  // On 01.06.2020 both links to department 3 were open, so both specialists come back. Without a
  // date the link of 12, ended on 31.12.2020, dropped out.
  TMedPersSet onDate(FQry.get(), DtMdObj(), 1, VarNull(), "3", QDate(2020, 6, 1), VarNull());
  ASSERT_TRUE(onDate.LoadDoctSpecs()) << onDate.LastError().toStdString();
  EXPECT_EQ(onDate.DoctSpecs().size(), 2u);
  TMedPersSet badFilter(FQry.get(), DtMdObj(), 1, VarNull(), "3) OR (1=1", QDate(2020, 6, 1), VarNull());
  // A department filter that is not a plain list of ids makes the load fail instead of changing
  // the condition.
  EXPECT_FALSE(badFilter.LoadDoctSpecs());

  const QVariant id = MakeSet();
  TMedPersSet withSet(FQry.get(), DtMdObj(), 1, id, "-1", QDate(2024, 1, 1), VarNull());
  ASSERT_TRUE(withSet.LoadDoctSpecs()) << withSet.LastError().toStdString();
  int mains = 0;
  for (const TDoctSpec* s : withSet.DoctSpecs()) mains += s->DoctSpcMain ? 1 : 0;
  EXPECT_EQ(mains, 1);  // specialist 11 in department 3
  // The link of 12 ended in 2020 and the date is in 2024, yet 12 is listed because the given set
  // contains it.
  EXPECT_EQ(withSet.DoctSpecs().size(), 2u);  // 11 in department 3, 12 of the set without one

  QVariant code;
  // True says that the lookup worked, not that a code was found. The two specialists of the set do
  // not share one department, so the code stays null.
  ASSERT_TRUE(withSet.GetSinglePodrCd(id, code));
  EXPECT_TRUE(code.isNull());  // 12 has no department
  TStringList list(true);
  ASSERT_TRUE(withSet.FillSetList(true, list));
  // One set is stored but the list has two lines, so the set itself is at index 1, behind an extra
  // first line.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Strings(1).startsWith(QString("%1, Иванов").arg(id.toInt())));
}
