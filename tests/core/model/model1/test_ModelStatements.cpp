// Statements of entity objects: made on first use, freed after a per-item
// list load, shared per connection for constant texts.
#include "DbFixture.h"
#include "DMObj.h"
#include "DMQry.h"
#include "IBTransaction.h"
#include "UnPersHist.h"
#include "UnPerson.h"

#include <QObject>

namespace {

class ModelStatementsTest : public DbTest {
protected:
  int AddPatient(const QString& surname, const QDate& birth) {
    TPerson p(DtMdObj());
    p.Hist()->SetSurname(surname);
    p.Hist()->SetName("Иван");
    p.SetDtBirth(birth);
    p.SetDataSetState(dssInsert);
    EXPECT_TRUE(p.Post(nullptr)) << p.LastError().toStdString();
    return p.Id();
  }
};

TEST_F(ModelStatementsTest, ObjectsOwnOnlyTheStatementsTheyUsed) {
  TPerson fresh(DtMdObj());
  EXPECT_EQ(fresh.Qry()->CreatedCount(), 0);
  EXPECT_EQ(fresh.Hist()->Qry()->CreatedCount(), 0);

  DtMdObj()->IBTrWrite()->StartTransaction();
  const int a = AddPatient("Первов", QDate(1970, 1, 2));
  const int b = AddPatient("Вторых", QDate(1980, 3, 4));
  DtMdObj()->IBTrWrite()->Commit();
  ASSERT_NE(a, b);

  // The set-based list builds its patients from one dataset: none reads.
  TPersonLst setBased(DtMdObj());
  ASSERT_TRUE(setBased.LoadAll()) << setBased.LastError().toStdString();
  ASSERT_EQ(setBased.Count(), 2);
  // The list loaded item by item: each item read, then let its query go.
  TPersonLst perItem(DtMdObj());
  ASSERT_TRUE(perItem.TObjModelLst::LoadAll()) << perItem.LastError().toStdString();
  ASSERT_EQ(perItem.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* s = static_cast<TPerson*>(setBased.GetItem(i));
    auto* p = static_cast<TPerson*>(perItem.GetItem(i));
    EXPECT_EQ(s->Qry()->CreatedCount(), 0);
    EXPECT_EQ(p->Qry()->CreatedCount(), 0);
    QString st, pt;
    s->GetDescrText(true, st);
    p->GetDescrText(true, pt);
    EXPECT_EQ(st, pt);
    // A released item reads again when asked.
    EXPECT_TRUE(p->Load()) << p->LastError().toStdString();
    EXPECT_EQ(p->Hist()->Surname(), s->Hist()->Surname());
  }
  // Every patient on the connection uses the same address service.
  EXPECT_EQ(DtMdObj()->findChildren<QObject*>("PersonDtMdAddr", Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(ModelStatementsTest, SharedStatementIsPreparedOnceAndFollowsTheTransaction) {
  const QString sql = "SELECT GEN_ID(GEN_PRS_CD, 1) FROM RDB$DATABASE";
  TIBSQL* first = DtMdObj()->RunShared(sql, {}, false);
  const int n1 = first->Fields(0).AsInteger();
  first->Close();
  TIBSQL* again = DtMdObj()->RunShared(sql, {}, false);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Fields(0).AsInteger(), n1 + 1);
  again->Close();
  EXPECT_NE(DtMdObj()->SharedSql(sql, true), first);  // the write transaction has its own

  // Parameters bound by name, Cyrillic and Null included; the statement
  // survives the end of the transaction it ran in.
  const QString ins = "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, :CD, :VAL)";
  DtMdObj()->IBTrWrite()->StartTransaction();
  DtMdObj()->RunShared(ins, {{"CD", "T_ONE"}, {"VAL", "Значение"}}, true)->Close();
  DtMdObj()->IBTrWrite()->Commit();
  DtMdObj()->IBTrWrite()->StartTransaction();
  DtMdObj()->RunShared(ins, {{"CD", "T_TWO"}, {"VAL", QVariant()}}, true)->Close();
  DtMdObj()->IBTrWrite()->Commit();
  TIBSQL* q = DtMdObj()->RunShared(
      "SELECT GLBV_CD, GLBV_VALUE FROM GLBVAR WHERE GLBV_CD STARTING WITH :P ORDER BY GLBV_CD", {{"P", "T_"}},
      false);
  ASSERT_FALSE(q->Eof());
  EXPECT_EQ(q->Fields(0).AsString().trimmed(), "T_ONE");
  EXPECT_EQ(q->Fields(1).AsString(), QStringLiteral("Значение"));
  q->Next();
  ASSERT_FALSE(q->Eof());
  EXPECT_TRUE(q->Fields(1).IsNull());
  q->Close();
}

TEST_F(ModelStatementsTest, PostsOfNewPatientsPrepareEachStatementOnce) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  AddPatient("Первов", QDate(1970, 1, 2));
  const int shared = DtMdObj()->SharedCount();
  EXPECT_GE(shared, 5);  // keys, finds and inserts of the patient and his name record
  AddPatient("О'Нил %1", QDate(1971, 1, 2));
  AddPatient("Третьяков", QDate(1972, 1, 2));
  EXPECT_EQ(DtMdObj()->SharedCount(), shared);
  // The same patient again is found, not inserted twice.
  TPerson again(DtMdObj());
  again.Hist()->SetSurname("Третьяков");
  again.Hist()->SetName("Иван");
  again.SetDtBirth(QDate(1972, 1, 2));
  again.SetDataSetState(dssInsert);
  EXPECT_TRUE(again.Post(nullptr));
  EXPECT_TRUE(again.Duplicate()) << again.LastError().toStdString();
  DtMdObj()->IBTrWrite()->Commit();

  TIBSQL* q = DtMdObj()->RunShared("SELECT COUNT(*), MAX(PRS_SURNAME) FROM PERSHIST WHERE PRS_SURNAME LIKE :S",
                                   {{"S", "О'%"}}, false);
  EXPECT_EQ(q->Fields(0).AsInteger(), 1);
  EXPECT_EQ(q->Fields(1).AsString(), QStringLiteral("О'Нил %1"));
  q->Close();
  EXPECT_EQ(DtMdObj()->SharedCount(), shared + 1);
}

TEST_F(ModelStatementsTest, SharedStatementPreparedAnewKeepsWorking) {
  const QString sql = "SELECT CAST(:N AS INTEGER) * 2 FROM RDB$DATABASE";
  for (int i = 1; i <= TDtMdObj::cSharedRunsPerPrepare + 2; ++i) {
    TIBSQL* q = DtMdObj()->RunShared(sql, {{"N", i}}, false);
    ASSERT_EQ(q->Fields(0).AsInteger(), 2 * i) << i;
    q->Close();
  }
}

}  // namespace
