// The provision tables on a real database: the five patient groups by
// policy, listed locality and insurer region, a newborn under the
// representative's policy, an open-ended policy, the service list of a line,
// an empty line set and a bad service list.
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// Checks the out-patient and in-patient provision tables by calling the data module directly,
// without a slot or a page. SetUp commits patients who differ in policy, locality and insurer
// region, then their courses, visits and one case; the test makes the object itself and asks for
// March 2024 and region 77. Both tables are built in two modes that must agree, and then compared
// with fixed numbers. The lines of a table come from REPPRM by report number: report 0 has two,
// report 3 a bad service list, report 9 none.
class RepProvsnTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (1, '77')",
        "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (2, '50')",
        "INSERT INTO NASTPADDR (ADDR_ID) VALUES (100)",
        "INSERT INTO REPPRM (REP_ID, STR_NMB, STR_PRM_LST, STR_DESCR) VALUES (0, '1', NULL, 'Все')",
        "INSERT INTO REPPRM (REP_ID, STR_NMB, STR_PRM_LST, STR_DESCR) VALUES (0, '2', '31', 'Услуга 31')",
        "INSERT INTO REPPRM (REP_ID, STR_NMB, STR_PRM_LST, STR_DESCR) VALUES (3, '1', '31, x', 'Плохая')",
        "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR) VALUES (6, 1)",
    };
    // patient, locality; policy: payment type, insurer, series, number, end
    // (group 2, 3, 4, 5 open-ended, another payment type only, newborn without policy)
    const char* const persons[] = {"1, 100, 1, 1, 'AA', '1', '31.12.2030'", "2, 100, 1, 1, NULL, NULL, '31.12.2030'",
                                   "3, 200, 1, 1, 'B', NULL, '31.12.2030'", "4, 100, 1, 2, 'C', '4', NULL",
                                   "5, 100, 2, 1, 'D', '5', '31.12.2030'",  "6, 100"};
    // Five patients have seven fields and get a policy; patient 6 has two and gets none, being
    // tied to patient 1 through PERSPAR. Patients 1 and 2 differ only in the policy series and
    // number, which are NULL for patient 2.
    for (const char* p : persons) {
      const QStringList f = QString::fromLatin1(p).split(", ");
      sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG) VALUES (%1, %2)").arg(f[0], f[1]);
      if (f.size() > 2)
        sql << QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, "
                              "PRSINS_POLICY_NMB, PRSINS_DT_BEG, PRSINS_DT_END) VALUES (%1, %1, %2, %3, %4, %5, "
                              "'01.01.2020', %6)")
                   .arg(f[0], f[2], f[3], f[4], f[5], f[6]);
    }
    // courses: id, patient, begin, service, representative
    const char* const courses[] = {"1, 1, '01.03.2024', 30, NULL", "2, 2, '01.03.2024', 30, NULL",
                                   "3, 3, '01.03.2024', 30, NULL", "4, 4, '01.03.2024', 30, NULL",
                                   "5, 5, '01.03.2024', 30, NULL", "6, 6, '01.03.2024', 30, 1",
                                   "7, 3, '05.03.2024', 31, NULL"};
    // The string supplies the first five columns; the end date 20.03.2024 and payment type 1 are
    // the same for every course. Patient 3 has two courses, with services 30 and 31.
    for (const char* c : courses)
      sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, USL_ID, PRS_ID_PAR, "
                            "PRSCS_DT_END, TPP_CD) VALUES (%1, '20.03.2024', 1)")
                 .arg(QString::fromLatin1(c));
    // Out-patient: two visits outside a case, a case of two visits.
    sql << "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, TPP_CD, USL_CD) VALUES (1, 2, "
           "'02.03.2024', '20.03.2024', 1, 31)"
        << "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (1, 1, '05.03.2024 10:00')"
        << "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (2, 4, '06.03.2024 10:00')"
        << "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (3, 2, '02.03.2024 10:00')"
        << "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (4, 2, '20.03.2024 10:00')"
        << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, TPP_CD, USL_CD, VISUSL_QTY) VALUES (1, 1, 1, 30, 2)"
        << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, TPP_CD, USL_CD, VISUSL_QTY) VALUES (2, 2, 1, 31, 3)"
        << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_QTY) VALUES (3, 3, 1, 31, 1)"
        << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_QTY) VALUES (4, 4, 1, 31, 1)";
    ExecCommitted(sql);
  }
  QStringList Table(TClientDataSet* ds, const QStringList& fields) {
    QStringList out;
    // A missing table turns into one odd row, so a comparison fails with a readable text and no
    // null pointer is followed.
    if (!ds) return {"nil"};
    // First() puts the cursor at the start, wherever the dataset stood before.
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList r;
      for (const QString& f : fields) r << VarToStr(ds->FieldValue(f));
      out << r.join('|');
    }
    return out;
  }
};
}  // namespace

TEST_F(RepProvsnTest, TheGroupsOfBothTables) {
  Make();
  TDtMdVantrel& dm = *Obj->DtMdVantrel();
  const QDate beg(2024, 3, 1), end(2024, 3, 31);
  // The joined statements give the tables of the described form.
  QStringList ambul;
  // Builds 35 names, seven for each of the five groups, from CNT_11 to C_QTY_5.
  for (int g = 1; g <= 5; ++g)
    for (const QString& f : {QStringLiteral("CNT_%1%2").arg(g).arg(1), QStringLiteral("CNT_%1%2").arg(g).arg(2),
                             QStringLiteral("CNT_%1%2").arg(g).arg(3), QStringLiteral("QTY_%1%2").arg(g).arg(4),
                             QStringLiteral("QTY_%1%2").arg(g).arg(5), QStringLiteral("C_CNT_%1").arg(g),
                             QStringLiteral("C_QTY_%1").arg(g)})
      ambul << f;
  const QStringList stac{"STR_NMB", "CNT_1", "CNT_2", "CNT_3", "CNT_4", "CNT_5"};
  // The reference is read out as strings before the mode is switched back, so later calls cannot
  // change it.
  dm.ProvsnPerStatement = true;
  const QStringList ambulRef = Table(dm.GetProvsnMedAssistAmbulDS(0, 1, beg, end, "77"), QStringList{"STR_NMB"} + ambul);
  const QStringList stacRef = Table(dm.GetProvsnMedAssistStacDS(0, 1, beg, end, "77"), stac);
  dm.ProvsnPerStatement = false;
  EXPECT_EQ(Table(dm.GetProvsnMedAssistAmbulDS(0, 1, beg, end, "77"), QStringList{"STR_NMB"} + ambul), ambulRef);
  EXPECT_EQ(Table(dm.GetProvsnMedAssistStacDS(0, 1, beg, end, "77"), stac), stacRef);
  // Two missing tables would both read as "nil" and compare equal; two rows rule that out.
  EXPECT_EQ(ambulRef.size(), 2);
  EXPECT_EQ(Table(dm.GetProvsnMedAssistStacDS(0, 1, beg, end, "77"), {"STR_NMB", "CNT_1", "CNT_2", "CNT_3", "CNT_4", "CNT_5"}),
            QStringList({"1|6|2|1|2|1", "2|1|0|0|1|0"}));
  EXPECT_EQ(dm.RepTitle, "за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Table(dm.GetProvsnMedAssistAmbulDS(0, 1, beg, end, "77"),
                  {"STR_NMB", "CNT_11", "CNT_12", "CNT_13", "QTY_14", "QTY_15", "C_CNT_1", "C_QTY_1", "CNT_22",
                   "CNT_31", "CNT_33", "QTY_35", "CNT_52", "QTY_54"}),
            QStringList({"1|2|2|1|0|0|4|0|1|2|1|0|1|0", "2|2|1|1|3|2|3|5|0|2|1|2|1|3"}));
  // No message so far, so the single one expected below belongs to the bad list.
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // No lines: an empty table, still given.
  TClientDataSet* empty = dm.GetProvsnMedAssistStacDS(9, 1, beg, end, "77");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->RecordCount(), 0);
  // A bad service list: one message, nothing given.
  EXPECT_EQ(dm.GetProvsnMedAssistAmbulDS(3, 1, beg, end, "77"), nullptr);
  // Stops the test here if there is no message, since front() needs one.
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages.front().contains("x")) << Errors.Messages.front().toStdString();
}
