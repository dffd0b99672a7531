// The five performance indicators on a real database through slot 28: the
// visits of the period by payment type or case, the home visits by the
// setting, the cases ended, their visits, and the closing visits by a
// specialty other than that of a non-closing visit of the same case.
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "RepPokazEff.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
class RepPokazEffTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, MDSPC_ID) VALUES (1, 10)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, MDSPC_ID) VALUES (2, 20)",
        // Set 1: a therapist; set 2: a surgeon main with a therapist beside.
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 1, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 2, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 1, 0)",
        // Cases: 1 and 2 count; 3 another payment, 4 another institution, 5 ended later.
        "INSERT INTO PERSSLUCH (PRSSL_ID, LPU_ID, PRSSL_DT_END, TPP_CD) VALUES (1, 5, '20.03.2024', 1)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, LPU_ID, PRSSL_DT_END, TPP_CD) VALUES (2, 5, '25.03.2024', 1)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, LPU_ID, PRSSL_DT_END, TPP_CD) VALUES (3, 5, '15.03.2024', 2)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, LPU_ID, PRSSL_DT_END, TPP_CD) VALUES (4, 6, '15.03.2024', 1)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, LPU_ID, PRSSL_DT_END, TPP_CD) VALUES (5, 5, '02.04.2024', 1)",
    };
    // visit, institution, date, staff set; its service lines: case, closing, payment, service
    const struct {
      int vis, lpu;
      const char* dt;
      int set;
      const char* lines;  // "case,closed,tpp,usl;..." with NULL for none
    } visits[] = {
        {1, 5, "10.03.2024 10:00", 1, "1,0,NULL,7"},
        {2, 5, "20.03.2024 23:30", 2, "1,1,NULL,7"},  // closes case 1 by a surgeon
        {3, 5, "12.03.2024 09:00", 1, "2,0,NULL,7"},
        {4, 5, "25.03.2024 09:00", 1, "2,1,NULL,7"},  // closes case 2 by the same specialty
        {5, 5, "05.03.2024 09:00", 1, "NULL,NULL,1,8;NULL,NULL,1,8"},  // two identical lines
        {6, 5, "06.03.2024 09:00", 1, "NULL,NULL,2,8"},                // another payment
        {7, 5, "01.04.2024 00:00", 1, "NULL,NULL,1,8"},                // after the period
        {8, 6, "07.03.2024 09:00", 1, "NULL,NULL,1,8"},                // another institution
        {9, 5, "08.03.2024 09:00", 1, "NULL,NULL,1,9"},
        {10, 5, "14.03.2024 09:00", 1, "3,1,2,7"},  // of a case of another payment
        {11, 5, "31.03.2024 18:00", 1, "NULL,NULL,1,7"},
        {12, 5, "01.04.2024 09:00", 1, "5,1,NULL,7"},  // case 5, after the period
    };
    int line = 0;
    for (const auto& v : visits) {
      sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, '%3', %4)")
                 .arg(v.vis)
                 .arg(v.lpu)
                 .arg(QString::fromLatin1(v.dt))
                 .arg(v.set);
      for (const QString& l : QString::fromLatin1(v.lines).split(';')) {
        const QStringList f = l.split(',');
        sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, PRSSL_CLOSED, TPP_CD, USL_CD) "
                              "VALUES (%1, %2, %3, %4, %5, %6)")
                   .arg(++line)
                   .arg(v.vis)
                   .arg(f[0], f[1], f[2], f[3]);
      }
    }
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Prm.RepFileName.Set(ReportTemplate("PokazEff.fr3"));
  }
  // The interface object made; the settings exist from then on.
  void MakeOms() {
    Make();
    gGlbVar->TppCdOms = 1;
  }
};
}  // namespace

TEST_F(RepPokazEffTest, TheFiveCountsThroughTheSlot) {
  MakeOms();
  const struct {
    const char* home;
    const char* counts;  // CNT_1|CNT_1_2|CNT_2|CNT_3|CNT_4
  } cases[] = {
      {"8, 9", "8|2|2|4|1"},
      {"8", "8|1|2|4|1"},
      {"", "8|0|2|4|1"},
  };
  Prm.IsShowPrmDlg = true;
  for (const auto& c : cases) {
    gGlbVar->UslCdHomeSet = QString::fromLatin1(c.home);
    Shown.clear();
    ASSERT_TRUE(Obj->RunSlot(28)) << Errors.Messages.join('\n').toStdString();
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Rows({"CNT_1", "CNT_1_2", "CNT_2", "CNT_3", "CNT_4"}), QStringList{c.counts}) << c.home;
    EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "за период: 01.03.2024 - 31.03.2024");
    // Printed on the page beside its label.
    ASSERT_EQ(Shown.size(), 1u);
    const QStringList& page = Shown.front();
    EXPECT_TRUE(page.contains("за период: 01.03.2024 - 31.03.2024"));
    const int at = int(page.indexOf("в том числе на дому"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(page.value(at + 1), QString::fromLatin1(c.counts).section('|', 1, 1)) << c.home;
  }
  // Not asked to show: built, nothing shown.
  Prm.IsShowPrmDlg = false;
  Shown.clear();
  EXPECT_TRUE(Obj->RunSlot(28));
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RepPokazEffTest, ABadHomeSettingRunsNothing) {
  MakeOms();
  Prm.IsShowPrmDlg = true;
  gGlbVar->UslCdHomeSet = QStringLiteral("8; DROP");
  EXPECT_FALSE(Obj->RunSlot(28));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages.front().contains("DROP")) << Errors.Messages.front().toStdString();
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(Obj->DtMdVantrel()->clDSSel->Active());
}
