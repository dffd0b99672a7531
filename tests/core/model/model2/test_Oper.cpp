// Operations of the V001 nomenclature and their combinable pairs.
#include "DMObj.h"
#include "DMQry.h"
#include "IBTransaction.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "UnOperation.h"
#include "UnOperationCombined.h"
#include "VarUtils.h"

namespace {
// Three operations and two pairs, both owned by operation 1. Operation 2 ended on 09.03.2024, and
// its pair with 1 ended on 31.12.2020, while the pair with 3 is still open. The date tests rely on
// these limits.
class OperTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The generator restarts at 100 so that operations inserted by the tests can't collide with
    // the fixed ids 1 to 3.
    ExecCommitted({"ALTER SEQUENCE GEN_OPER_ID RESTART WITH 100", "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END) VALUES (1, 'A01.01.001', 'Сбор анамнеза', '01.01.2012', NULL)",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END) VALUES (2, 'B01.001.001', 'Прием', '01.01.2012', '09.03.2024')",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END) VALUES (3, 'A02.01.001', 'Осмотр', '01.01.2012', NULL)",
                   "INSERT INTO OPERATIONCOMBINED (OPERCMBN_ID, OPER_ID, OPER_ID_CMBN, OPERCMBN_DT_BEG, OPERCMBN_DT_END) VALUES (1, 1, 3, '01.01.2020', NULL)",
                   "INSERT INTO OPERATIONCOMBINED (OPERCMBN_ID, OPER_ID, OPER_ID_CMBN, OPERCMBN_DT_BEG, OPERCMBN_DT_END) VALUES (2, 1, 2, '01.01.2020', '31.12.2020')"});
  }
  int Count(const QString& sql) {
    TDtMdQry qry(nullptr, DtMdObj());
    return QryGetValue(qry.IBqryRead1(), sql, 0).toInt();
  }
};
}  // namespace

TEST_F(OperTest, FindByCdOnDate) {
  TOper op(DtMdObj());
  // Spaces and trailing dots are dropped before the search: this text is looked up as A01.01.001,
  // and OperCd() gives that form back.
  op.SetOperCd(" A01.01. 001.. ");
  ASSERT_TRUE(op.FindByCdOnDate(QDate(2024, 3, 10))) << op.LastError().toStdString();
  EXPECT_EQ(op.Id(), 1);
  EXPECT_EQ(op.OperCd(), "A01.01.001");
  EXPECT_EQ(op.Name(), "Сбор анамнеза");

  TOper ended(DtMdObj());
  ended.SetOperCd("B01.001.001");
  // The end date itself still counts: the operation is found on 09.03.2024 and no longer on the
  // day after.
  EXPECT_TRUE(ended.FindByCdOnDate(QDate(2024, 3, 9)));
  ended.Clear();
  ended.SetOperCd("B01.001.001");
  EXPECT_FALSE(ended.FindByCdOnDate(QDate(2024, 3, 10)));
  EXPECT_EQ(ended.LastError(),
            "Значение B01.001.001 поля 'Медицинская услуга' не найдено в справочнике 'Номенклатура медицинских услуг (V001)'");
  TOper empty(DtMdObj());
  // An empty code is no error. The call returns true and the id stays -1, so a caller must test
  // the id before using it.
  EXPECT_TRUE(empty.FindByCdOnDate(QDate(2024, 3, 10)));
  EXPECT_EQ(empty.Id(), -1);
}

TEST_F(OperTest, CodeAndNameLimits) {
  TOper op(DtMdObj());
  op.SetOperCd(QString(20, 'A'));
  op.SetName("X");
  op.SetDataSetState(dssInsert);
  // A code of 20 characters is refused and one of 19 is accepted. The message speaks of a missing
  // insert statement and not of the length.
  EXPECT_FALSE(op.Save());
  EXPECT_EQ(op.LastError(), "Не указан SQL-запрос для ввода новой записи!");
  op.SetOperCd(QString(19, 'B'));
  // A name that is too long is cut, not refused: 300 letters become 240. The limit counts
  // characters, since these 240 Cyrillic letters would take 480 bytes in UTF-8.
  op.SetName(QString(300, QChar(0x0416)));
  // The insert state was set once, before the refused attempt. It is still in force here, so a
  // failed Save() can be repeated after the values are corrected.
  ASSERT_TRUE(op.Save()) << op.LastError().toStdString();
  // A second object reads the row back, so the check sees what was stored and not what the first
  // object holds.
  TOper back(DtMdObj());
  back.SetId(op.Id());
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(back.Name().length(), 240);
  EXPECT_TRUE(back.DtEnd().isNull());
}

// Without a database object every load and check fails with the base's text.
TEST(OperNoDatabase, LoadsAndChecksFailWithTheLastError) {
  TOper op(nullptr);
  op.SetId(1);
  op.AddDetail(odOperationCombined);
  // The attached detail list changes nothing: Load() fails with the text that the other calls
  // give, which begins with the class name.
  EXPECT_FALSE(op.Load());
  EXPECT_EQ(op.LastError(), "TOper: объект DtMdObj неопределен!");
  EXPECT_FALSE(op.LoadCd());
  EXPECT_EQ(op.LastError(), "TOper: объект DtMdObj неопределен!");
  EXPECT_FALSE(op.CheckDependents());
  EXPECT_EQ(op.LastError(), "TOper: объект DtMdObj неопределен!");
  EXPECT_FALSE(op.DoDelete());
  EXPECT_EQ(op.LastError(), "TOper: объект DtMdObj неопределен!");
  TOperCombined pair(nullptr);
  pair.SetId(1);
  EXPECT_FALSE(pair.Load());
  EXPECT_EQ(pair.LastError(), "TOperCombined: объект DtMdObj неопределен!");
}

TEST_F(OperTest, PlaceholderInANameIsStoredAsTyped) {
  TOper op(DtMdObj());
  op.SetId(3);
  ASSERT_TRUE(op.Load());
  // QString::arg() replaces such markers. If the name were put into a statement that then takes
  // further values, the next of them would land inside the name.
  op.SetName("Осмотр %1 зуба %2");
  op.SetDataSetState(dssEdit);
  ASSERT_TRUE(op.Save()) << op.LastError().toStdString();
  TOper back(DtMdObj());
  back.SetId(3);
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(back.Name(), "Осмотр %1 зуба %2");
}

TEST_F(OperTest, DependantsAndDelete) {
  TOper op(DtMdObj());
  op.SetId(3);
  // The result tells whether the check could run, and HasDependents() holds the answer. A caller
  // that tests the result alone would take a used operation for a free one.
  ASSERT_TRUE(op.CheckDependents());
  EXPECT_FALSE(op.HasDependents());  // only pairs refer to it
  ExecCommitted({"INSERT INTO VISITUSL (VISUSL_ID, OPER_ID) VALUES (10, 3)", "INSERT INTO MEDSPECOPER (MDSPC_ID, USLGRP_ID, OPER_ID) VALUES (1, 1, 3)"});
  ASSERT_TRUE(op.CheckDependents());
  EXPECT_TRUE(op.HasDependents());
  // Both VISITUSL and MEDSPECOPER refer to the operation now, but the message names just one of
  // the tables.
  EXPECT_EQ(op.LastError(), "Существуют зависимые объекты в таблице \"Медицинская услуга для специальности\" (MEDSPECOPER)");
  EXPECT_FALSE(op.Delete());
  // The pairs are counted after the refusal because they are deleted along with an operation: a
  // refused Delete() must not have removed them already.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATIONCOMBINED"), 2);
  // A record template's item names it too: refused as well, naming its table.
  ExecCommitted({"DELETE FROM VISITUSL", "DELETE FROM MEDSPECOPER", "INSERT INTO EPMRTPITM (EPMRTPITM_ID, OPER_ID) VALUES (1, 3)"});
  ASSERT_TRUE(op.CheckDependents());
  EXPECT_TRUE(op.HasDependents());
  EXPECT_EQ(op.LastError(), "Для текущей записи существует зависимая запись в таблице EPMRTPITM.");
  EXPECT_FALSE(op.Delete());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATION WHERE OPER_ID = 3"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATIONCOMBINED"), 2);

  // An operation without dependants goes with its pairs.
  TOper first(DtMdObj());
  first.SetId(1);
  ASSERT_TRUE(first.Delete()) << first.LastError().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATION WHERE OPER_ID = 1"), 0);
  // Operation 1 owns both pairs, so none are left. Operations 2 and 3, which were the other
  // halves, don't keep them alive.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATIONCOMBINED"), 0);
}

TEST_F(OperTest, CombinableOnDate) {
  TOper op(DtMdObj());
  op.SetId(1);
  op.AddDetail(odOperationCombined);
  // The date is applied when the list is loaded, so it is set before Load(). On 01.06.2020 both
  // pairs are valid.
  op.CombinedLst()->SetOnDate(QDate(2020, 6, 1));
  ASSERT_TRUE(op.Load()) << op.LastError().toStdString();
  ASSERT_EQ(op.CombinedLst()->Count(), 2);
  auto* p0 = static_cast<TOperCombined*>(op.CombinedLst()->GetItem(0));
  EXPECT_EQ(p0->CmbnCd(), "A02.01.001");  // ordered by the combinable code
  EXPECT_EQ(p0->OwnerId(), 1);
  op.CombinedLst()->SetOnDate(QDate(2021, 1, 1));
  // A changed date takes effect with the next Load(), which replaces the old items: the pair that
  // ended in 2020 is gone and one is left, not three.
  ASSERT_TRUE(op.Load());
  ASSERT_EQ(op.CombinedLst()->Count(), 1);
  EXPECT_EQ(static_cast<TOperCombined*>(op.CombinedLst()->GetItem(0))->OperIdCmbn(), 3);
}


// The find, insert and update run bound on the connection's shared
// statements: quotes are stored as typed, a known code is not inserted twice,
// a code longer than the column finds nothing, and the posted operations keep
// no query of their own.
TEST_F(OperTest, BoundPostsKeepNoQueryPerOperation) {
  TOperLst lst(true, DtMdObj());
  // One code with a quote, one that is already stored and one plain new code. They cover escaping,
  // finding and inserting in a single run.
  const QString codes[] = {"A16.01.'1", "A01.01.001", "A16.01.002"};
  for (const QString& cd : codes) {
    auto* op = new TOper(DtMdObj());
    op->SetOperCd(cd);
    op->SetName("Удаление 'ногтя'");
    op->SetDtEnd(QString("31.12.2030"));
    lst.Add(op);
  }
  // PostAll() runs here inside a transaction that the caller opens and commits. The Save() calls
  // in these tests are made with none open.
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(lst.PostAll(nullptr)) << lst.LastError().toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  // Three operations were there and two of the three codes are new, which gives 5.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATION"), 5);  // A01.01.001 was there
  // The doubled quotes belong to this SQL text; the stored values have single ones. No begin date
  // was set on the operations, so the row gets the current date.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATION WHERE OPER_CD = 'A16.01.''1' AND OPER_NAME = 'Удаление ''ногтя''' "
                  "AND OPER_DT_END = '31.12.2030' AND OPER_DT_BEG = CURRENT_DATE"),
            1);
  // No operation may have created a query of its own, or a long list would hold one set of queries
  // per item.
  for (int i = 0; i < lst.Count(); ++i) EXPECT_EQ(lst.GetItem(i)->Qry()->CreatedCount(), 0) << i;

  auto* quoted = static_cast<TOper*>(lst.GetItem(0));
  quoted->SetName("Другое");
  quoted->SetDtEnd(VarNull());
  quoted->SetDataSetState(dssEdit);
  ASSERT_TRUE(quoted->Save()) << quoted->LastError().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OPERATION WHERE OPER_NAME = 'Другое' AND OPER_DT_END IS NULL"), 1);

  TOper found(DtMdObj());
  found.SetOperCd("A16.01.'1");
  // This date lies after the first end date, 31.12.2030. The operation is found because the edit
  // above cleared the end to NULL.
  ASSERT_TRUE(found.FindByCdOnDate(QDate(2040, 1, 1))) << found.LastError().toStdString();
  EXPECT_EQ(found.Id(), quoted->Id());
  TOper tooLong(DtMdObj());
  tooLong.SetOperCd(QString(25, 'A'));
  // The overlong code must end in the ordinary not-found text and not in a database error about
  // the length of the value.
  EXPECT_FALSE(tooLong.FindByCdOnDate(QDate(2024, 1, 1)));
  EXPECT_EQ(tooLong.LastError(), QString("Значение %1 поля 'Медицинская услуга' не найдено в справочнике "
                                         "'Номенклатура медицинских услуг (V001)'").arg(QString(25, 'A')));
}
