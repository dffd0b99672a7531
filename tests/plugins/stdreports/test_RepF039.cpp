// Form 039/у-02 on a real database: the 21 count slots against one
// statement per slot, the home and payment settings, the tables by day, by
// doctor and by specialty through their slots, and the refusals.
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMVantrel.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
class RepF039Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'PODR_ID_POLIKL_SET', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'USL_CD_HOME_SET', '8')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'VISGL_CD_ZABOL_SET', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_BUDGET', '2')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_PAY', '3')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_DMS', '4')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 5, '01', 'Поликлиника')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (9, 5, '09', 'Стационар')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (2, 76, 'Хирургия')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Иванов', "
        "'Иван', 'Петрович')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '102', 'Петров', "
        "'Олег', 'Андреевич')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 1, 2)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (21, 2, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (100, 11, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (100, 21, 0)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (200, 12, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (300, 21, 1)",
        // An adult of 43, a rural child under 1, a man of 64.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (1, '01.01.1981', 1)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (2, '01.06.2023', 2)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (3, '01.01.1960', 1)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD) VALUES (50, 3, 1)",
    };
    // visit, institution, department, patient, time, goal, staff set; then its
    // services (service code, payment type, case, contract annex).
    const struct {
      int vis, lpu, podr, prs;
      const char* dt;
      const char* goal;
      int set;
      std::vector<std::tuple<int, int, const char*, const char*>> usl;
    } visits[] = {
        {1, 5, 1, 1, "01.03.2024 10:00", "1", 100, {{7, 1, "NULL", "NULL"}, {8, 1, "NULL", "NULL"}}},
        {2, 5, 1, 2, "01.03.2024 12:00", "1", 100, {{8, 2, "NULL", "NULL"}}},
        {3, 5, 1, 3, "02.03.2024 09:00", "2", 200, {{7, 9, "50", "NULL"}}},
        {4, 5, 1, 1, "31.03.2024 15:00", "NULL", 300, {{7, 3, "NULL", "7"}}},
        {5, 5, 1, 1, "01.04.2024 09:00", "1", 100, {{7, 4, "NULL", "NULL"}}},
        {6, 6, 1, 1, "05.03.2024 09:00", "1", 100, {{7, 1, "NULL", "NULL"}}},  // another institution
        {7, 5, 9, 1, "05.03.2024 09:00", "1", 100, {{7, 1, "NULL", "NULL"}}},  // another department
    };
    int usl = 0;
    for (const auto& v : visits) {
      sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PODR_ID, PRS_CD, VIS_DT, VISGL_CD, MDPRSSET_ID) "
                            "VALUES (%1, %2, %3, %4, '%5', %6, %7)")
                 .arg(v.vis)
                 .arg(v.lpu)
                 .arg(v.podr)
                 .arg(v.prs)
                 .arg(QString::fromLatin1(v.dt), QString::fromLatin1(v.goal))
                 .arg(v.set);
      for (const auto& [cd, tpp, sl, annx] : v.usl)
        sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_ID, CNTRCTANNX_ID) VALUES "
                              "(%1, %2, %3, %4, %5, %6)")
                   .arg(++usl)
                   .arg(v.vis)
                   .arg(cd)
                   .arg(tpp)
                   .arg(QString::fromLatin1(sl), QString::fromLatin1(annx));
    }
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Prm.DoctId = -1;
    Prm.MdSpcId = -1;
    Prm.IsShowPrmDlg = true;
  }
  static QStringList Cols(int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0'));
    return out;
  }
  QVariantList Count(int doctId = -1, int mdSpcId = -1) {
    QVariantList counts;
    EXPECT_TRUE(Obj->DtMdVantrel()->CalcVisMdCnt(5, doctId, QDate(2024, 3, 1), QDate(2024, 3, 31), mdSpcId,
                                                 Obj->DtMdVantrel()->ErrText, counts))
        << Obj->DtMdVantrel()->ErrText.toStdString();
    return counts;
  }
  static QString Joined(const QVariantList& counts) {
    QStringList out;
    for (const QVariant& v : counts) out << (v.isNull() ? QStringLiteral("-") : v.toString());
    return out.join('|');
  }
};
}  // namespace

// Each slot against its own statement as the form reads (with the period
// over whole days): the visit with a home and a clinic service in both
// parts, the payment halves A + B, another institution and department out.
TEST_F(RepF039Test, TheSlotsEqualOneStatementPerSlot) {
  Make();
  const QVariantList counts = Count();
  //                 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20
  EXPECT_EQ(Joined(counts), "3|0|0|1|1|0|0|2|2|2|1|1|0|0|0|2|1|1|0|0|0");
  const QString base =
      "SELECT COUNT(DISTINCT VisMed.VISMD_CD) FROM VISITMED VisMed LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = "
      "VisMed.PRS_CD) LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) %1 WHERE (VisMed.LPU_ID = "
      "5) AND (VisMed.VIS_DT >= '01.03.2024') AND (VisMed.VIS_DT < '01.04.2024') AND (VisMed.PODR_ID IN (1))";
  const QString age = " AND (CALCVISAGE(Prs.PRS_DT_BITH, CAST(VisMed.VIS_DT AS DATE)) ";
  const QString clinic = " AND ((VisUsl.USL_CD NOT IN (8)) OR (VisUsl.USL_CD IS NULL))";
  const QString home = " AND (VisUsl.USL_CD IN (8))";
  const QString disease = " AND (VisMed.VISGL_CD IN (1))";
  const QString other = " AND ((VisMed.VISGL_CD NOT IN (1)) OR (VisMed.VISGL_CD IS NULL))";
  const QString sl = "LEFT OUTER JOIN PERSSLUCH PersSl ON (PersSl.PRSSL_ID = VisUsl.PRSSL_ID)";
  const struct {
    int slot;
    QStringList sqls;  // summed
  } cases[] = {
      {0, {base.arg("") + clinic}},
      {1, {base.arg("") + " AND (Prs.CTGNAS_ID = 2)" + clinic}},
      {2, {base.arg("") + age + "BETWEEN 0 AND 17)" + clinic}},
      {19, {base.arg("") + age + "BETWEEN 0 AND 14)" + clinic}},
      {20, {base.arg("") + age + "BETWEEN 15 AND 17)" + clinic}},
      {3, {base.arg("") + age + ">= 60)" + clinic}},
      {4, {base.arg("") + disease + clinic}},
      {5, {base.arg("") + disease + age + "BETWEEN 0 AND 17)" + clinic}},
      {6, {base.arg("") + disease + age + ">= 60)" + clinic}},
      {7, {base.arg("") + other + clinic}},
      {8, {base.arg("") + home}},
      {9, {base.arg("") + disease + home}},
      {10, {base.arg("") + disease + age + "BETWEEN 0 AND 17)" + home}},
      {11, {base.arg("") + disease + age + "BETWEEN 0 AND 1)" + home}},
      {12, {base.arg("") + disease + age + ">= 60)" + home}},
      {13, {base.arg("") + other + age + "BETWEEN 0 AND 17)" + home}},
      {14, {base.arg("") + other + age + "BETWEEN 0 AND 1)" + home}},
      // A service row of the payment outside a case or one in a case of it: one count.
      {15, {base.arg(sl) + " AND (((VisUsl.TPP_CD = 1) AND (VisUsl.PRSSL_ID IS NULL)) OR (PersSl.TPP_CD = 1))"}},
      {16, {base.arg(sl) + " AND (((VisUsl.TPP_CD = 2) AND (VisUsl.PRSSL_ID IS NULL)) OR (PersSl.TPP_CD = 2))"}},
      {17,
       {base.arg(sl) + " AND ((((VisUsl.TPP_CD = 3) OR (VisUsl.CNTRCTANNX_ID IS NOT NULL)) AND (VisUsl.PRSSL_ID IS NULL)) OR "
                       "((PersSl.TPP_CD = 3) OR (PersSl.CNTRCTANNX_ID IS NOT NULL)))"}},
      {18, {base.arg("") + " AND (VisUsl.TPP_CD = 4)"}},
  };
  TIBQuery q(nullptr);
  q.SetDatabase(Db());
  q.SetTransaction(DtMdObj()->IBTrRead());
  for (const auto& c : cases) {
    int expected = 0;
    for (const QString& s : c.sqls) {
      q.SetSQL(s);
      q.Open();
      expected += q.Field(0)->Value().toInt();
      q.Close();
    }
    EXPECT_EQ(counts[c.slot].toInt(), expected) << "slot " << c.slot;
  }
  // One doctor, one specialty: the main member of the staff set decides.
  EXPECT_EQ(Joined(Count(1)).section('|', 0, 0), "2");
  EXPECT_EQ(Joined(Count(1, 2)).section('|', 0, 0), "1");
  EXPECT_EQ(Joined(Count(-1, 1)).section('|', 0, 0), "2");
}

// A visit with a compulsory-insurance service outside a case and another in
// a case of that payment is one visit of the payment column.
TEST_F(RepF039Test, AVisitOfBothHalvesOfAPaymentCountsOnce) {
  Make();
  const int before = Count()[15].toInt();
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, LPU_ID, PODR_ID, PRS_CD, VIS_DT, VISGL_CD, MDPRSSET_ID) VALUES (8, 5, 1, "
                 "3, '03.03.2024 09:00', 2, 200)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_ID) VALUES (80, 8, 7, 1, NULL)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_ID) VALUES (81, 8, 7, 9, 50)"});
  const QVariantList counts = Count();
  EXPECT_EQ(counts[15].toInt(), before + 1);
}

// The settings: no home services (empty or "-1") leaves the home columns
// empty and counts every visit in the clinic part; a payment code -1 leaves
// its column empty; a setting that is no list gives its message, no report.
TEST_F(RepF039Test, TheSettingsOfTheCounts) {
  Make();
  const struct {
    const char* home;
    int budget;
    const char* joined;
  } cases[] = {
      {"", 2, "4|1|1|1|2|1|0|2|-|-|-|-|-|-|-|2|1|1|0|1|0"},
      {"-1", -1, "4|1|1|1|2|1|0|2|-|-|-|-|-|-|-|2|-|1|0|1|0"},
  };
  for (const auto& c : cases) {
    gGlbVar->UslCdHomeSet = QString::fromLatin1(c.home);
    gGlbVar->TppCdBudget = qint16(c.budget);
    EXPECT_EQ(Joined(Count()), c.joined) << c.home;
  }
  gGlbVar->UslCdHomeSet = QStringLiteral("8; DROP");
  QVariantList counts;
  QString err;
  EXPECT_FALSE(Obj->DtMdVantrel()->CalcVisMdCnt(5, -1, QDate(2024, 3, 1), QDate(2024, 3, 31), -1, err, counts));
  EXPECT_TRUE(err.contains("8; DROP") || err.contains("DROP")) << err.toStdString();
  EXPECT_FALSE(Run(13, "Frm039U02_1.fr3"));
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RepF039Test, TheTableByDay) {
  Make();
  Prm.DtEnd = DateToPrm(QDate(2024, 4, 1));
  ASSERT_TRUE(Run(13, "Frm039U02_1.fr3")) << Errors.Messages.join('\n').toStdString();
  const QStringList rows = Rows(QStringList{"DAY"} + Cols(2, 3) + Cols(10, 10) + QStringList{"CNT_04_0"});
  ASSERT_EQ(rows.size(), 32);
  EXPECT_EQ(rows[0], "1|1|0|2|0");
  EXPECT_EQ(rows[1], "2|1|0|0|0");
  EXPECT_EQ(rows[30], "31|1|0|0|0");
  // Day numbers repeat over two months.
  EXPECT_EQ(rows[31], "1|1|0|0|0");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "за период: 01.03.2024 - 01.04.2024");
  EXPECT_EQ(Shown.size(), 1u);
  // One doctor: his visits only, his description for the template.
  Prm.DoctId = 2;
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  ASSERT_TRUE(Run(13, "Frm039U02_2.fr3"));
  EXPECT_EQ(Rows({"DAY", "CNT_02"}).value(30), "31|1");
  EXPECT_EQ(Rows({"DAY", "CNT_02"}).value(0), "1|0");
  EXPECT_EQ(Rec.VariableAnswer("DoctDescr").toString().left(20), "102, Петров Олег Анд");
  // A period that begins after it ends: no rows.
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 5));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 4));
  ASSERT_TRUE(Run(13, "Frm039U02_1.fr3"));
  EXPECT_TRUE(Rows({"DAY"}).isEmpty());
}

TEST_F(RepF039Test, TheTablesByDoctorAndBySpecialty) {
  Make();
  ASSERT_TRUE(Run(14, "Frm039U02PD.fr3")) << Errors.Messages.join('\n').toStdString();
  // One doctor with two specialties: two rows.
  // (Rows of equal descriptions are in no fixed order among themselves.)
  QStringList byDoct = Rows({"DOCT_DESCR", "MDSPC_DESCR", "CNT_02", "CNT_10", "CNT_17"});
  std::sort(byDoct.begin(), byDoct.end());
  EXPECT_EQ(byDoct,
            (QStringList{"Иванов И П (101)|Терапия (27)|1|2|1", "Иванов И П (101)|Хирургия (76)|1|0|1",
                         "Петров О А (102)|Терапия (27)|1|0|0"}))
      << byDoct.join('\n').toStdString();
  // Every column of a pair's row equals the count of that doctor and specialty.
  QStringList allCols;
  for (int c = 2; c <= 20; ++c) allCols << QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0'));
  QStringList grouped = Rows(QStringList{"MDSPC_DESCR", "DOCT_DESCR"} + allCols);
  std::sort(grouped.begin(), grouped.end());
  const QStringList perPair{"Терапия (27)|Иванов И П (101)|" + Joined(Count(1, 1)).section('|', 0, 18).replace('-', ""),
                            "Терапия (27)|Петров О А (102)|" + Joined(Count(2, 1)).section('|', 0, 18).replace('-', ""),
                            "Хирургия (76)|Иванов И П (101)|" + Joined(Count(1, 2)).section('|', 0, 18).replace('-', "")};
  EXPECT_EQ(grouped, perPair);
  ASSERT_TRUE(Run(15, "Frm039U02P.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rows({"STR_DESCR", "STR_N", "CNT_02"}), (QStringList{"Терапия|27|2", "Хирургия|76|1"}));
  EXPECT_EQ(Shown.size(), 1u);
  // Without the visit goals of a disease the slots refuse before anything runs.
  gGlbVar->VisglCdZabolSet = QStringLiteral(" ");
  Obj->DtMdVantrel()->SqlText = QStringLiteral("none");
  for (int slot : {13, 14, 15}) {
    EXPECT_FALSE(Run(slot, "Frm039U02P.fr3"));
    EXPECT_EQ(Errors.Messages, QStringList{"Не указан код цели посещения (Заболевание) (см. Сервис->Константы)"});
  }
  EXPECT_EQ(Obj->DtMdVantrel()->SqlText, "none");
}
