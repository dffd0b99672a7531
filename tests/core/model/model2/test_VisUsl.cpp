// Special-case sets and the additional operations of a visit service.
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "MsgRecorder.h"
#include "UnOperation.h"
#include "UnSpcOccurSet.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"

namespace {
// Runs against special cases, operations and one main service, row 100, inserted before each test.
// The first test turns typed code lists into a set and checks what remains after a refusal. The
// second adds two operations under the main service, describes them as text, moves one to the main
// list and deletes it. Both share one read query held by the fixture.
class VisUslTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, USLTP_ID) VALUES (1, '12', 'Первый', '01.01.2020', NULL, 1)",
                   "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, USLTP_ID) VALUES (2, '7', 'Второй', '01.01.2020', NULL, 1)",
                   "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, USLTP_ID) VALUES (3, '9', 'Старый', '01.01.2020', '09.03.2024', 1)",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01.01.001', 'Сбор', '01.01.2012')",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (2, 'A02.01.001', 'Осмотр', '01.01.2012')",
                   "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (100, 50)"});
    // Created after the base SetUp, as it needs the database object.
    FQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The query goes before the base class tears down what it was built on.
    FQry.reset();
    DbTest::TearDown();
  }
  QVariant Value(const QString& sql) { return QryGetValue(FQry->IBqryRead1(), sql, 0); }
  std::unique_ptr<TDtMdQry> FQry;
};
}  // namespace

TEST_F(VisUslTest, SpcOccurSetTexts) {
  // Records the messages shown, so the text of a refusal can be checked below.
  MsgRecorder msgs;
  TSpcOccurSet set;
  set.SetQuery(FQry->IBqryRead1());
  const QDate d(2024, 3, 10);
  // Blanks around codes are dropped and the typed order is kept, though 7 is the smaller number.
  ASSERT_TRUE(set.SetCodesText(" 12 , 7", 1, d));
  EXPECT_EQ(set.CodesText(), "12,7");
  EXPECT_EQ(set.Descr(), "12,7; Первый, Второй");
  // A repeated code is kept as a second item, not merged.
  ASSERT_TRUE(set.SetCodesText("12,12", 1, d));
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(set.CodesText(), "12,12");
  EXPECT_FALSE(set.SetCodesText("12,", 1, d));  // refused by the check, set unchanged
  EXPECT_EQ(set.CodesText(), "12,12");
  EXPECT_FALSE(set.SetCodesText("7,9", 1, d));  // 9 ended the day before
  // Code 7 was found before 9 failed, so one item is in the set while the text still shows the
  // last accepted codes.
  EXPECT_EQ(set.Count(), 1);
  EXPECT_EQ(set.CodesText(), "12,12");
  EXPECT_TRUE(msgs.Last().contains("Значение: '9' не найдено в справочнике 'Особый случай'")) << msgs.Last().toStdString();
  // Blank text is valid and empties the set.
  ASSERT_TRUE(set.SetCodesText("  ", 1, d));
  EXPECT_EQ(set.Descr(), "");
}

TEST_F(VisUslTest, OperAddInsertMoveDelete) {
  TVisUslOperAdd op(DtMdObj());
  // The parent is the main service and the owner is the visit.
  op.SetParentId(100);
  op.SetOwnerId(50);
  // Only the code is given here; the save has to find the operation by it.
  op.Oper()->SetOperCd("A01.01.001");
  op.SetUetQtty(1.5);
  op.SetUetCnt(2);
  op.SetDataSetState(dssInsert);
  ASSERT_TRUE(op.SaveOnDate(QDate(2024, 3, 10))) << op.LastError().toStdString();
  const int id = op.Id();
  EXPECT_EQ(Value(QString("SELECT VISUSL_ID_PAR FROM VISITUSL WHERE VISUSL_ID = %1").arg(id)).toInt(), 100);

  TVisUslOperAdd small(DtMdObj());
  small.SetParentId(100);
  small.Oper()->SetOperCd("A02.01.001");
  small.SetUetQtty(0.005);
  small.SetDataSetState(dssInsert);
  ASSERT_TRUE(small.SaveOnDate(QDate(2024, 3, 10)));

  TVisUslOperAddLst lst(true, DtMdObj());
  lst.SetVisUslIdPar(100);
  ASSERT_TRUE(lst.LoadAll()) << lst.LastError().toStdString();
  ASSERT_EQ(lst.Count(), 2);
  // Set again on the loaded item, so the text is built from exactly 0.005 whatever the column gave
  // back.
  static_cast<TVisUslOperAdd*>(lst.GetItem(1))->SetUetQtty(0.005);  // below a hundredth: no UET part
  QString descr;
  lst.GetDescr(descr);
  // The amount is quantity times count: 1.5 * 2 = 3.00.
  EXPECT_EQ(descr, "A01.01.001 (Кол УЕТ = 3.00); A02.01.001") << descr.toStdString();
  EXPECT_TRUE(lst.ContainsOperCd("A02.01.001"));

  // Moving to the main list writes the visit and the counts.
  op.SetParentId(VarNull());
  op.SetDataSetState(dssEdit);
  ASSERT_TRUE(op.SaveOnDate(QDate(2024, 3, 10))) << op.LastError().toStdString();
  EXPECT_TRUE(Value(QString("SELECT VISUSL_ID_PAR FROM VISITUSL WHERE VISUSL_ID = %1").arg(id)).isNull());
  EXPECT_EQ(Value(QString("SELECT VISMD_CD FROM VISITUSL WHERE VISUSL_ID = %1").arg(id)).toInt(), 50);
  EXPECT_EQ(Value(QString("SELECT VISUSL_CNT FROM VISITUSL WHERE VISUSL_ID = %1").arg(id)).toInt(), 1);

  // A diagnosis row that refers to the service, to show that Delete removes dependent rows too.
  ExecCommitted({QString("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID) VALUES (1, %1)").arg(id)});
  ASSERT_TRUE(op.Delete()) << op.LastError().toStdString();
  EXPECT_EQ(Value(QString("SELECT COUNT(*) FROM VISITDS WHERE VISUSL_ID = %1").arg(id)).toInt(), 0);
  EXPECT_EQ(Value(QString("SELECT COUNT(*) FROM VISITUSL WHERE VISUSL_ID = %1").arg(id)).toInt(), 0);
}
