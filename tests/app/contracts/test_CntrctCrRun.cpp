// The realisation of a whole contract on the visits' fixture: one visit
// service per entry in one transaction, the contract's sums renewed, and an
// entry that fails leaves nothing of the run.
#include "VisitsFixture.h"

#include "DMCntrct.h"
#include "MsgRecorder.h"
#include "StrList.h"

#include <gtest/gtest.h>

namespace {

class CntrctCrRunTest : public VisitsTest {
protected:
  int Count(const QString& sql) const { return Value(sql).toInt(); }
  static TCntrctItmUsl* Entry(int uslId, const char* ds) {
    auto* e = new TCntrctItmUsl();
    e->CntrctAnnxId = cAnnxId;
    e->UslId = uslId;
    e->DsCd = QString::fromUtf8(ds);
    e->MdPrsSetId = int(cSetAkulova);
    return e;
  }
};

TEST_F(CntrctCrRunTest, WritesOneVisitServicePerEntryOrNothing) {
  MsgRecorder boxes;
  TDtMdCntrct dm(nullptr, DtMdObj());
  const int before = Count("SELECT COUNT(*) FROM VISITUSL WHERE CNTRCTANNX_ID = 20");
  TStringList entries(true);
  entries.AddObject("100", Entry(100, "J069"));
  ASSERT_TRUE(dm.RunCntrctCr(30, cPrsId, QDate(2024, 3, 14), entries)) << boxes.Texts().join("\n").toStdString();
  EXPECT_EQ(boxes.Last(), "Записи об услугах успешно добавлены в БД");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE CNTRCTANNX_ID = 20"), before + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED WHERE CAST(VIS_DT AS DATE) = '14.03.2024'"), 1);
  EXPECT_GT(Value("SELECT CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = 30").toDouble(), 0.0);
  // A second entry whose visit cannot be written takes the first one of the run with it.
  // (the visit services' second write of the run is refused by a trigger of the test)
  ExecCommitted({"CREATE EXCEPTION E_VISITUSL_TEST 'Запись запрещена'", "CREATE SEQUENCE G_VISITUSL_TEST",
                 "CREATE TRIGGER VISITUSL_TEST FOR VISITUSL BEFORE INSERT OR UPDATE AS BEGIN "
                 "IF (GEN_ID(G_VISITUSL_TEST, 1) >= 2) THEN EXCEPTION E_VISITUSL_TEST; END"});
  TStringList bad(true);
  bad.AddObject("100", Entry(100, "J069"));
  bad.AddObject("100", Entry(100, "I10"));
  boxes.Clear();
  EXPECT_FALSE(dm.RunCntrctCr(30, cPrsId, QDate(2024, 3, 13), bad));
  EXPECT_FALSE(boxes.Boxes().empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE CNTRCTANNX_ID = 20"), before + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED WHERE CAST(VIS_DT AS DATE) = '13.03.2024'"), 0);
}

}  // namespace
