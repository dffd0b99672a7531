// Institutions, departments, insurers, employers and professions.
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "UnInsComp.h"
#include "UnJob.h"
#include "UnLPU.h"
#include "UnPodr.h"
#include "UnProfess.h"
#include "VarUtils.h"
#include <functional>

namespace {
// Value() reads single values back with a query of its own, apart from the objects under test.
// AddJob() builds the enterprise trees that the move, numbering and delete tests start from.
class OrgTest : public DbTest {
protected:
  // The value is returned as QVariant so that a test can tell NULL from 0, as the check of a
  // missing parent does.
  QVariant Value(const QString& sql) {
    TDtMdQry qry(nullptr, DtMdObj());
    return QryGetValue(qry.IBqryRead1(), sql, 0);
  }
  // A new employer posted in its own transaction.
  int AddJob(const QVariant& parent, const QString& cd, qint16 lev = 0) {
    // The level is passed by the caller and has to fit the parent: 0 at the top, 1 below it and so
    // on.
    TJob job(DtMdObj());
    job.SetParentId(parent);
    job.SetCd(cd);
    job.SetName("Предприятие " + cd);
    job.SetLev(lev);
    job.SetDataSetState(dssInsert);
    EXPECT_TRUE(job.Save()) << job.LastError().toStdString();
    return job.Id();
  }
};
}  // namespace

TEST_F(OrgTest, LpuFindByCdAndDependants) {
  // Two tables refer to institution 5, one row in each, so the refused deletion further down has
  // more than one table to report.
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_KOEF_D) VALUES (5, '0501', 'Больница O''Хара', NULL)",
                 "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, '01.02', 'Терапия')",
                 "INSERT INTO USLPRICE (USLPR_ID, LPU_ID) VALUES (1, 5)"});
  TLPU lpu(DtMdObj());
  lpu.SetLpuCd("0599");
  EXPECT_FALSE(lpu.FindByCd());
  EXPECT_EQ(lpu.LastError(), "Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'");
  lpu.SetLpuCd("0' OR '1'='1");  // longer than the column: not found, not refused
  EXPECT_FALSE(lpu.FindByCd());
  EXPECT_EQ(lpu.LastError(), "Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'");
  lpu.SetLpuCd("0501");
  ASSERT_TRUE(lpu.FindByCd());
  EXPECT_EQ(lpu.Id(), 5);
  EXPECT_EQ(lpu.LpuName(), "Больница O'Хара");
  ASSERT_TRUE(lpu.Load());
  EXPECT_DOUBLE_EQ(lpu.LpuKoefD(), 1);  // NULL keeps the default

  // Delete() runs the dependants check itself and leaves its result in HasDependents(). The
  // message has a line for both tables, each ended by a line break.
  EXPECT_FALSE(lpu.Delete());
  EXPECT_TRUE(lpu.HasDependents()) << lpu.LastError().toStdString();
  EXPECT_EQ(lpu.LastError(),
            "Существуют зависимые объекты в таблице: \"Подразделение ЛПУ\" (PODR)\r\n"
            "Существуют зависимые объекты в таблице: \"Стоимость услуги\" (USLPRICE)\r\n");

  TPodr podr(DtMdObj());
  // The department code is looked up together with its institution, so the institution id is set
  // first.
  podr.SetLpuId(5);
  podr.SetCdJoin("01.03");
  EXPECT_FALSE(podr.FindByCdJoin());
  EXPECT_EQ(podr.LastError(), "Значение поля 'Подразделение' не найдено в справочнике 'Подразделение'");
  podr.SetCdJoin("01.02");
  ASSERT_TRUE(podr.FindByCdJoin());
  EXPECT_EQ(podr.Id(), 3);
  EXPECT_EQ(podr.PodrNameJoin(), "Терапия");

  TInsCmp ins(DtMdObj());
  ins.SetInscCde("77");
  EXPECT_FALSE(ins.FindByCd());
  EXPECT_EQ(ins.LastError(), "Значение поля 'СМО' не найдено в справочнике 'СМО'");
}

// The codes these finders get come from exchange files or from the user:
// they reach the statement as bound values, never inside its text.
TEST_F(OrgTest, FindersBindTheirCodes) {
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (5, 'O''1', 'Больница')",
                 "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, 'O''2', 'Терапия')",
                 "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (7, 'O''3', 'СМО')"});
  QStringList statements;
  // The observer is set through a static call and keeps a reference to the local list. It is taken
  // off at the end of the test, since a later statement would otherwise write to a list that is
  // gone.
  TIBSQL::SetExecObserver([&statements](const TIBSQL& q) { statements << q.SQL(); });
  TLPU lpu(DtMdObj());
  lpu.SetLpuCd("O'1");
  TPodr podr(DtMdObj());
  podr.SetLpuId(5);
  podr.SetCdJoin("O'2");
  TInsCmp ins(DtMdObj());
  ins.SetInscCde("O'3");
  // The lambdas take the three objects by reference, so the id is read after the search has filled
  // it and not when the table is built.
  const struct {
    const char* name;
    std::function<bool()> find;
    std::function<int()> id;
    int expected;
  } cases[] = {{"TLPU::FindByCd", [&] { return lpu.FindByCd(); }, [&] { return lpu.Id(); }, 5},
               {"TPodr::FindByCdJoin", [&] { return podr.FindByCdJoin(); }, [&] { return podr.Id(); }, 3},
               {"TInsCmp::FindByCd", [&] { return ins.FindByCd(); }, [&] { return ins.Id(); }, 7}};
  for (const auto& c : cases) {
    statements.clear();
    EXPECT_TRUE(c.find()) << c.name;
    EXPECT_EQ(c.id(), c.expected) << c.name;
    // Without this check the loop below would pass even if no statement had been observed.
    ASSERT_FALSE(statements.isEmpty()) << c.name;
    // A quote pasted into an SQL literal would show up doubled, as O''. Its absence from the
    // executed text shows that the code went in as a parameter.
    for (const QString& sql : statements) EXPECT_FALSE(sql.contains("O''")) << c.name << ": " << sql.toStdString();
  }
  TIBSQL::SetExecObserver({});
}

TEST_F(OrgTest, JobNextCdFindAndValidate) {
  const int top = AddJob(VarNull(), "000001");
  TJob job(DtMdObj());
  QString cd;
  // Codes are numbered separately under each parent. Nothing is below this one yet, so the first
  // code is 000001, although the parent itself has that code.
  job.GetNextCd(top, cd);
  EXPECT_EQ(cd, "000001");
  AddJob(top, "000009", 1);
  AddJob(top, "000010", 1);
  // The next code is the highest one plus 1, padded to six digits: after 000009 and 000010 comes
  // 000011.
  job.GetNextCd(top, cd);
  EXPECT_EQ(cd, "000011");
  // A null parent means the top level, where 000001 is the highest code; the children with 000009
  // and 000010 don't count.
  job.GetNextCd(VarNull(), cd);
  EXPECT_EQ(cd, "000002");

  // The same code under the same parent is found, not inserted; elsewhere it is.
  job.SetParentId(top);
  job.SetCd("000009");
  job.SetName("Дубль");
  job.SetDataSetState(dssBrowse);
  // In the browse state Save() looks for the code under the given parent first. The other name
  // makes no difference: the existing enterprise is taken and Inserted() stays false.
  ASSERT_TRUE(job.Save());
  EXPECT_FALSE(job.Inserted());
  EXPECT_EQ(Value(QString("SELECT COUNT(*) FROM JOB WHERE JOB_CD = '000009'")).toInt(), 1);
  job.SetParentId(VarNull());
  // The code 000009 exists below the first enterprise but not at the top level, so the same object
  // now inserts a second row.
  ASSERT_TRUE(job.Save());
  EXPECT_TRUE(job.Inserted());
  EXPECT_EQ(Value(QString("SELECT COUNT(*) FROM JOB WHERE JOB_CD = '000009'")).toInt(), 2);

  // endDays is the distance from the begin date, and -1 leaves the end date empty. An end on the
  // same day (0) is refused and one day later (1) is accepted. An empty message marks the case
  // that must pass.
  struct Case { const char* cd; const char* name; int endDays; const char* msg; } cases[] = {
      {"", "N", -1, "Не указано значение поля 'Код'"},
      {"1", "", -1, "Не указано значение поля 'Наименование'"},
      {"1", "N", 0, "Дата конечная должна быть пустой или больше начальной даты!"},
      {"1", "N", 1, ""},
  };
  for (const Case& c : cases) {
    // Validate() works without a database object, because these rules need nothing but the fields.
    TJob j(nullptr);
    j.SetCd(c.cd);
    j.SetName(c.name);
    j.SetDtBeg(QDate(2024, 3, 1));
    if (c.endDays >= 0) j.SetDtEnd(QDate(2024, 3, 1).addDays(c.endDays));
    EXPECT_EQ(j.Validate(), *c.msg == 0);
    EXPECT_EQ(j.LastError(), QString::fromUtf8(c.msg));
  }
}

TEST_F(OrgTest, JobMoveRebuildsBranchAndRefusesCycle) {
  const int a = AddJob(VarNull(), "000001", 0);
  const int b = AddJob(VarNull(), "000002", 0);
  const int b1 = AddJob(b, "000001", 1);
  const int b11 = AddJob(b1, "000001", 2);
  TJob job(DtMdObj());
  job.SetId(b);
  ASSERT_TRUE(job.Load());
  // The second argument is the level of the new parent, here 0. The moved enterprise gets level 1,
  // and the branch below it shifts from 1 and 2 to 2 and 3.
  ASSERT_TRUE(job.MoveTo(a, 0));
  EXPECT_EQ(Value(QString("SELECT JOB_LEV FROM JOB WHERE JOB_ID = %1").arg(b)).toInt(), 1);
  EXPECT_EQ(Value(QString("SELECT JOB_LEV FROM JOB WHERE JOB_ID = %1").arg(b1)).toInt(), 2);
  EXPECT_EQ(Value(QString("SELECT JOB_LEV FROM JOB WHERE JOB_ID = %1").arg(b11)).toInt(), 3);
  // The joined name runs from the top of the tree down to the enterprise without separators. The
  // moved branch must therefore start with the name of its new parent.
  EXPECT_EQ(Value(QString("SELECT JOB_NAME_JOIN FROM JOB WHERE JOB_ID = %1").arg(b11)).toString(),
            "Предприятие 000001Предприятие 000002Предприятие 000001Предприятие 000001");

  MsgRecorder msgs;
  TJob child(DtMdObj());
  child.SetId(a);
  ASSERT_TRUE(child.Load());
  // After the first move b11 lies below a at level 3. Moving a under it would cut the whole branch
  // off as a ring, so the call is refused with a message box and the parent of a stays NULL.
  EXPECT_FALSE(child.MoveTo(b11, 3));  // under its own descendant
  EXPECT_FALSE(msgs.Boxes().empty());
  EXPECT_TRUE(Value(QString("SELECT JOB_ID_PAR FROM JOB WHERE JOB_ID = %1").arg(a)).isNull());
  EXPECT_FALSE(child.MoveTo(a, 0));    // under itself
}

TEST_F(OrgTest, JobDeleteWithReplacement) {
  const int a = AddJob(VarNull(), "000001");
  const int b = AddJob(VarNull(), "000002");
  const int a1 = AddJob(a, "000001", 1);
  // Codes repeat under different parents, so a code alone does not name one enterprise. The
  // replacement is given by id below, and text that is no number counts as not found.
  const int a12 = AddJob(a1, "000002", 2);  // the code of b again, under another parent
  TJob job(DtMdObj());
  job.SetId(a);
  // The child a1 refers to its parent through the same table, so the enterprise's own table is the
  // one named in the refusal.
  EXPECT_FALSE(job.Delete());
  EXPECT_TRUE(job.LastError().contains("Предприятие (JOB)"));
  for (const QString& missing : {QString("999999"), QString("ООО")}) {
    EXPECT_FALSE(job.DeleteWithReplace(missing));
    EXPECT_EQ(job.LastError(), QString("Указанный код замены: '%1' не найден").arg(missing));
  }
  // The enterprise itself or one below it: refused before anything is written.
  for (int own : {a, a1, a12}) {
    EXPECT_FALSE(job.DeleteWithReplace(QString::number(own))) << own;
    EXPECT_EQ(job.LastError(), "Предприятие нельзя заменить им самим или подчиненным ему предприятием!");
  }
  EXPECT_EQ(Value(QString("SELECT JOB_ID_PAR FROM JOB WHERE JOB_ID = %1").arg(a1)).toInt(), a);
  ASSERT_TRUE(job.DeleteWithReplace(QString::number(b))) << job.LastError().toStdString();
  // The child was handed over to b before a was removed, so it stays in the tree.
  EXPECT_EQ(Value(QString("SELECT JOB_ID_PAR FROM JOB WHERE JOB_ID = %1").arg(a1)).toInt(), b);
  EXPECT_EQ(Value(QString("SELECT COUNT(*) FROM JOB WHERE JOB_ID = %1").arg(a)).toInt(), 0);
}

// A "%1" typed in a name is stored as typed, new and edited.
TEST_F(OrgTest, PlaceholdersInNamesAreStoredAsTyped) {
  TJob job(DtMdObj());
  job.SetCd("000001");
  job.SetName("ООО %1 и %2");
  job.SetDataSetState(dssInsert);
  ASSERT_TRUE(job.Save()) << job.LastError().toStdString();
  // Two fields of one statement hold markers here. If the values were put into the text one after
  // another, the chief's description could end up inside the name or the other way round.
  job.SetName("%1%2");
  job.SetChiefDescr("%3");
  job.SetDataSetState(dssEdit);
  ASSERT_TRUE(job.Save()) << job.LastError().toStdString();
  EXPECT_EQ(Value(QString("SELECT JOB_NAME FROM JOB WHERE JOB_ID = %1").arg(job.Id())).toString(), "%1%2");
  EXPECT_EQ(Value(QString("SELECT JOB_CHIEF_DESCR FROM JOB WHERE JOB_ID = %1").arg(job.Id())).toString(), "%3");

  TProfess p(DtMdObj());
  p.SetCd("000001");
  p.SetName("Токарь %1");
  p.SetDataSetState(dssInsert);
  ASSERT_TRUE(p.Save()) << p.LastError().toStdString();
  // The same object is edited after its insert and keeps its id, so the row is updated and can be
  // read back by p.Id().
  p.SetName("%1 разряда %2");
  p.SetDataSetState(dssEdit);
  ASSERT_TRUE(p.Save()) << p.LastError().toStdString();
  EXPECT_EQ(Value(QString("SELECT PRFS_NAME FROM PROFESS WHERE PRFS_ID = %1").arg(p.Id())).toString(), "%1 разряда %2");
}

TEST_F(OrgTest, ProfessRules) {
  TProfess p(DtMdObj());
  // Seven characters are one more than the limit. Here an overlong code gets its own message from
  // Validate(), before anything is saved.
  p.SetCd("1234567");
  p.SetName("Токарь");
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Код не может быть больше 6 символов.");
  p.SetCd("000001");
  p.SetDataSetState(dssInsert);
  ASSERT_TRUE(p.Save());
  QString cd;
  // Professions have no parent, so the next code is taken from the whole table: 000002 after
  // 000001.
  p.GetNextCd(cd);
  EXPECT_EQ(cd, "000002");
  TProfess same(DtMdObj());
  same.SetCd("000002");
  same.SetName("Токарь");
  same.SetDataSetState(dssBrowse);
  // The code is new but the name is already stored. In the browse state a profession is matched by
  // its name, so no second row appears, whereas an enterprise is matched by code and parent.
  ASSERT_TRUE(same.Save());
  EXPECT_FALSE(same.Inserted());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PROFESS").toInt(), 1);
}
