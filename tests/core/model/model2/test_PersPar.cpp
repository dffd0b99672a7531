// The representative link of a patient: its checks, a post that inserts a
// new pair and updates a present one, load and delete.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "UnPersPar.h"

#include <gtest/gtest.h>

namespace {

// Takes one patient and representative pair through its whole life: refused while a field is
// missing, inserted, loaded by the two codes, changed and turned into a delete statement. The
// tests open the write transaction themselves, because Post is run inside one and the result is
// read back as committed data.
class PersParTest : public DbTest {
protected:
  // Ends the transaction on both paths, so a failed Post cannot leave it open for the next call.
  bool PostIn(TPersPar& p) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    const bool ok = p.Post(nullptr);
    if (ok) DtMdObj()->IBTrWrite()->Commit();
    else DtMdObj()->IBTrWrite()->Rollback();
    return ok;
  }
};

TEST_F(PersParTest, ValidatesInsertsUpdatesLoadsAndDeletes) {
  TPersPar p(DtMdObj());
  // Fields are filled one at a time because Validate reports the first missing one, in this order.
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Не указано значение поля 'Код пациента'");
  p.SetPrsCd(1);
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Не указано значение поля 'Код представителя'");
  p.SetPrsCdPar(2);
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Не указано значение поля 'Родственное отношение'");
  p.SetFamRelId(3);
  EXPECT_TRUE(p.Validate());

  p.SetDataSetState(dssInsert);
  ASSERT_TRUE(PostIn(p)) << p.LastError().toStdString();
  EXPECT_EQ(ValueCommitted("SELECT FAMREL_ID FROM PERSPAR WHERE PRS_CD = 1 AND PRS_CD_PAR = 2").toInt(), 3);

  TPersPar q(DtMdObj());
  q.SetPrsCd(1);
  q.SetPrsCdPar(2);
  ASSERT_TRUE(q.Load());
  EXPECT_TRUE(q.Found());
  EXPECT_EQ(q.Id(), 1);
  EXPECT_EQ(q.FamRelId(), 3);
  q.SetFamRelId(4);
  q.SetDataSetState(dssEdit);
  ASSERT_TRUE(PostIn(q)) << q.LastError().toStdString();
  EXPECT_EQ(ValueCommitted("SELECT FAMREL_ID FROM PERSPAR WHERE PRS_CD = 1 AND PRS_CD_PAR = 2").toInt(), 4);
  // Still one row, so the edit did not add a second pair.
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSPAR").toInt(), 1);

  QString sql;
  q.GetDeleteSql(sql);
  EXPECT_EQ(sql, "DELETE FROM PERSPAR WHERE (PRS_CD = 1) AND (PRS_CD_PAR = 2)");
  q.Clear();
  EXPECT_EQ(q.PrsCd(), -1);
  q.SetPrsCd(5);
  q.SetPrsCdPar(6);
  // Load succeeds even when no row matches; Found tells the two cases apart.
  ASSERT_TRUE(q.Load());
  EXPECT_FALSE(q.Found());
}

}  // namespace
