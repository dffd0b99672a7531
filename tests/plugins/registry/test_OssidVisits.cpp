// Gathering of visit services: which services of a header item's window a
// calculation takes and how they are numbered.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "RegistryFixture.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
const int cLpu = 5;
const int cHd = 202403;
const QDate cDay(2024, 3, 10);

class OssidVisits : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    Module = std::make_unique<TDtMdOssidIB>(nullptr, DtMdObj());
    Item.Id = 1;
    Item.OssidHdId = cHd;
    Item.LpuId = cLpu;
    Item.TppCd = 1;
    Item.DtBeg = QDate(2024, 3, 1);
    Item.DtEnd = QDate(2024, 3, 31);
    Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLTP_ID, PRGTP_ID) VALUES (300, 1, 3, 1)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD) VALUES (302, 2)"));
  }
  void TearDown() override {
    Module.reset();
    RegistryTest::TearDown();
  }
  void Service(int id, int tppCd, const QDate& date = cDay, int accTp = 0, int hd = -1, int annex = -1,
               int lpu = cLpu, int usl = 300) {
    Fix().Visit(id, 7, lpu, date).VisitService(id, id, usl, tppCd, accTp, hd, annex);
  }
  void Diagnosis(int visuslId, const QString& ds, int tp = 1) {
    Fix().Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) "
                              "VALUES (GEN_ID(GEN_VISDS_ID, 1), %1, '%2', 1, %3)")
                   .arg(visuslId)
                   .arg(ds)
                   .arg(tp));
  }
  // The selected rows "case,service,diagnosis,seller kind", in the
  // selection's transaction, which is rolled back.
  QStringList Select(int& counter, int* count = nullptr) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    const int n = Module->SelectVisitServices(Item, counter);
    if (count) *count = n;
    QStringList rows;
    TIBSQL* q = DtMdObj()->RunShared(QStringLiteral("SELECT OSSID_CASE_ID, VISUSL_ID, DSUN_CD, SELR_CD FROM "
                                                    "OSSID_VISSEL ORDER BY OSSID_CASE_ID"),
                                     {}, true);
    for (; !q->Eof(); q->Next())
      rows << QStringLiteral("%1,%2,%3,%4").arg(q->Fields(0).AsString(), q->Fields(1).AsString(),
                                                q->Fields(2).IsNull() ? QStringLiteral("NULL") : q->Fields(2).AsString(),
                                                q->Fields(3).AsString());
    q->Close();
    DtMdObj()->IBTrWrite()->Rollback();
    return rows;
  }
  std::unique_ptr<TDtMdOssidIB> Module;
  TOssidHdItmParam Item;
};

TEST_F(OssidVisits, SelectionRules) {
  Service(100, 1);
  Diagnosis(100, QStringLiteral("A00"));
  Service(101, 1);  // of a case paid per case
  Diagnosis(101, QStringLiteral("A01"));
  Fix().Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_USL_PAY) VALUES (1, 7, 1)"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = 1 WHERE VISUSL_ID = 101"));
  Service(102, -1, cDay, 0, -1, 900);  // contract, no diagnosis: the contract item's
  Service(103, 1);                     // no main diagnosis
  Diagnosis(103, QStringLiteral("A03"), 2);
  Service(104, 1, QDate(2024, 1, 5), 1, cHd);  // account kind 1 of this header, outside the window
  Diagnosis(104, QStringLiteral("A04"));
  Service(105, 1, QDate(2024, 1, 5), 1, 202402);  // of another header
  Diagnosis(105, QStringLiteral("A05"));
  Service(106, 1);  // two main diagnoses
  Diagnosis(106, QStringLiteral("B02"));
  Diagnosis(106, QStringLiteral("B01"));
  Service(107, 1, cDay, 0, -1, -1, cLpu + 1);  // another institution
  Diagnosis(107, QStringLiteral("A07"));
  Service(108, 1);  // a child service
  Diagnosis(108, QStringLiteral("A08"));
  Service(109, 1);  // not taken into the registry
  Diagnosis(109, QStringLiteral("A09"));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_ID_PAR = 100 WHERE VISUSL_ID = 108"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 109"));
  Service(110, 1, cDay, 0, 202402);  // in the window but in another registry
  Diagnosis(110, QStringLiteral("A10"));
  Service(111, 1, cDay, 0, -1, -1, cLpu, 302);  // seller kind 2: selected, numbered
  Diagnosis(111, QStringLiteral("A11"));
  Service(112, 1, QDate(2024, 4, 1));  // after the window
  Diagnosis(112, QStringLiteral("A12"));

  int counter = 10, count = 0;
  EXPECT_EQ(Select(counter, &count),
            QStringList({"11,100,A00,1", "12,104,A04,1", "13,106,B01,1", "14,106,B02,1", "15,111,A11,2"}));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(counter, 15);

  // An exception widens the window to what it covers.
  auto x = std::make_unique<TOssidHdItmExcept>();
  x->DtBeg = Item.DtBeg;
  x->DtEnd = QDate(2024, 4, 1);
  Item.Excepts.push_back(std::move(x));
  counter = 0;
  EXPECT_EQ(Select(counter).last(), QStringLiteral("6,112,A12,1"));
  Item.Excepts.clear();

  // The edit lock takes only services closed for editing.
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_EDIT_CLOSED = 1 WHERE VISUSL_ID = 104"));
  Item.EditClosed = true;
  counter = 0;
  EXPECT_EQ(Select(counter), QStringList({"1,104,A04,1"}));

  // The item without payment type takes only services without one.
  Item.EditClosed = false;
  Item.TppCd = VarNull();
  counter = 0;
  EXPECT_EQ(Select(counter), QStringList({"1,102,NULL,1"}));

  // An item without data: no rows, no error, the counter stays.
  Item.LpuId = 99;
  counter = 3;
  EXPECT_TRUE(Select(counter).isEmpty());
  EXPECT_EQ(counter, 3);
}
}  // namespace
