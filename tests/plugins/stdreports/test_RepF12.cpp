// Form 12 on a real database: the counts of visits, diagnoses, factor codes,
// dispensary records and patients by age group, the first-time characters,
// the refused lists, and the progress window's 45 steps.
#include "ClientDataSet.h"
#include "Exceptions.h"
#include "LongWorkCancel.h"
#include "MsgRecorder.h"
#include "Indic.h"
#include "RepF12.h"
#include "RepF12Rows.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <QApplication>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {
class RepF12Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (7, 'A01', 'Прием', 3)",
        // A man of 43, a woman of 64 (older than working age), a boy of 14 at
        // his visit and 15 at the end of the period.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.1960')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '15.03.2009')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'Ж', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, 'В', 'М', "
        "'01.01.2000')",
    };
    // visit, patient, time; then its diagnoses (code, character or 0 for none).
    const struct {
      int vis, prs;
      const char* dt;
      std::vector<std::pair<const char*, int>> ds;
    } visits[] = {
        {1, 1, "01.02.2024 10:00", {{"J06", 1}}},
        {2, 1, "01.03.2024 10:00", {{"J06", 1}}},
        {3, 1, "31.03.2024 15:00", {{"J06", 1}}},
        {4, 2, "10.03.2024 09:00", {{"J06", 1}, {"J06", 2}, {"U071", 1}, {"J20", 0}}},
        {5, 3, "01.03.2024 11:00", {{"J06", 1}}},
        {6, 3, "10.02.2024 11:00", {{"Z00", 0}}},
        {7, 3, "20.02.2024 11:00", {{"Z00", 0}}},
        {8, 1, "01.04.2024 10:00", {{"J06", 1}}},  // after the period
    };
    int ds = 0;
    for (const auto& v : visits) {
      sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (%1, 5, %2, '%3')")
                 .arg(v.vis)
                 .arg(v.prs)
                 .arg(QString::fromLatin1(v.dt));
      sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %1, 7)").arg(v.vis);
      for (const auto& [code, dsch] : v.ds)
        sql << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) VALUES (%1, %2, %3, "
                              "'%4', %5)")
                   .arg(++ds)
                   .arg(v.vis)
                   .arg(v.prs)
                   .arg(QString::fromLatin1(code))
                   .arg(dsch ? QString::number(dsch) : QStringLiteral("NULL"));
    }
    // The boy taken under observation at his visit (diagnosis 8).
    sql << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 3, 8)";
    ExecCommitted(sql);
  }
  bool Calc(TRepF12& rep, const QString& first = QStringLiteral("12"), const QString& uch = QStringLiteral("-1")) {
    return rep.CalcDataSet(5, uch != u"-1", QDate(2024, 1, 1), QDate(2024, 3, 31), uch, 3, false,
                           QStringLiteral("-1"), false, QStringLiteral("-1"), first);
  }
  // The counter of a row ("" for an empty one).
  QString Cnt(const QString& table, const QString& strNmb, const char* field) {
    const bool found = strNmb.isEmpty() ? Sel.Locate(QStringLiteral("SECTION_NMB"), table)
                                        : Sel.FindKey(QVariantList{table, F12RowKey(strNmb)});
    if (!found) return QStringLiteral("?");
    return VarToStr(Sel.FieldValue(QString::fromLatin1(field)));
  }
  TClientDataSet Sel{QStringLiteral("clDSSel")};
};
}  // namespace

TEST_F(RepF12Test, TheCountsOfAPeriod) {
  auto rep = std::make_unique<TRepF12>(&Sel, DtMdObj());
  ASSERT_TRUE(Calc(*rep)) << rep->ErrText.toStdString();
  EXPECT_EQ(rep->frmIndic->PosValue, 45);
  EXPECT_EQ(rep->AgeWomen(), 58);
  const struct {
    const char* table;
    const char* row;  // empty: the patient table's row
    const char* field;
    const char* value;
  } cases[] = {
      // Three dates of one diagnosis and one code under two characters; a
      // visit at 15:00 on the last day counts, one after the period not.
      {"3000", "1.0", "CNT_4", "5"},
      {"3000", "11.0", "CNT_4", "5"},
      // U07.1 in its own row only; no character, no count; "12" holds no 1.
      {"3000", "21.0", "CNT_4", "1"},
      {"3000", "1.0", "CNT_9", ""},
      {"4000", "1.0", "CNT_4", "2"},
      {"3002", "", "CNT_4", "2"},
      {"3002", "", "CNT_5", "0"},
      {"3002", "", "CNT_6", "0"},
      // The boy: group 1 at his visit, group 2 at the end of the period.
      {"1000", "1.0", "CNT_4", "1"},
      {"1000", "1.0", "CNT_5", ""},
      {"1000", "1.0", "CNT_8", ""},
      {"2000", "1.0", "CNT_4", ""},
      {"2000", "1.0", "CNT_8", "1"},
      {"2000", "1.0", "CNT_15", "1"},
      {"2000", "1.0", "CNT_16", "1"},
      {"1001", "", "CNT_4", "1"},
      {"2001", "", "CNT_4", "0"},
      {"2001", "", "CNT_6", "1"},
      // A factor code without character on two dates: two visits, one repeated pair.
      {"1100", "1.0", "CNT_4", "2"},
      {"1100", "1.0", "CNT_5", "2"},
      {"1500", "1.0", "CNT_4", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cnt(c.table, c.row, c.field), c.value) << c.table << " " << c.row << " " << c.field;
  rep.reset();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TfrmIndic*>(w), nullptr);
  EXPECT_EQ(Sel.RecordCount(), 200 + 208 + 209 + 206 + 40 + 4 * 15 + 10 + 9);
}

// The boy's factor code on two days, one of them twice (10:00 and 15:00):
// two visits and a repeat of 2.
TEST_F(RepF12Test, TwoVisitsOfOneDayAreOneVisit) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (9, 5, 3, '10.02.2024 15:00')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (9, 9, 7)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD) VALUES (100, 9, 3, 'Z00')"});
  auto rep = std::make_unique<TRepF12>(&Sel, DtMdObj());
  ASSERT_TRUE(Calc(*rep)) << rep->ErrText.toStdString();
  EXPECT_EQ(Cnt("1100", "1.0", "CNT_4"), "2");
  EXPECT_EQ(Cnt("1100", "1.0", "CNT_5"), "2");
}

// A diagnosis of the man's visits at 09:00 and 14:00 of one day adds 1 to the
// visit counts; on a second day 2.
TEST_F(RepF12Test, ADiagnosisOfTwoVisitsOfOneDayCountsOnce) {
  const auto visit = [](int id, const char* dt) {
    return QStringList{
        QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (%1, 5, 1, '%2')").arg(id).arg(dt),
        QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %1, 7)").arg(id),
        QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) VALUES (%1, %1, 1, 'J00', 1)")
            .arg(id)};
  };
  const struct {
    QStringList Visits;
    const char* Cnt;
  } cases[] = {{visit(20, "05.02.2024 09:00") + visit(21, "05.02.2024 14:00"), "6"},
               {visit(22, "06.02.2024 09:00"), "7"}};
  for (const auto& c : cases) {
    ExecCommitted(c.Visits);
    auto rep = std::make_unique<TRepF12>(&Sel, DtMdObj());
    ASSERT_TRUE(Calc(*rep)) << rep->ErrText.toStdString();
    EXPECT_EQ(Cnt("3000", "1.0", "CNT_4"), c.Cnt);
    EXPECT_EQ(Cnt("3000", "11.0", "CNT_4"), c.Cnt);
  }
}

// Only one day, twice: one visit and no repeat.
TEST_F(RepF12Test, OneDayTwiceIsNoRepeat) {
  ExecCommitted({"UPDATE VISITMED SET VIS_DT = '10.02.2024 15:00' WHERE VISMD_CD = 7"});
  auto rep = std::make_unique<TRepF12>(&Sel, DtMdObj());
  ASSERT_TRUE(Calc(*rep)) << rep->ErrText.toStdString();
  EXPECT_EQ(Cnt("1100", "1.0", "CNT_4"), "1");
  EXPECT_EQ(Cnt("1100", "1.0", "CNT_5"), "");
}

TEST_F(RepF12Test, TheFirstTimeCharactersAreListMembers) {
  TRepF12 rep(&Sel, DtMdObj());
  ASSERT_TRUE(Calc(rep, QStringLiteral("1, 2"))) << rep.ErrText.toStdString();
  EXPECT_EQ(Cnt("3000", "1.0", "CNT_9"), "5");
  EXPECT_EQ(Cnt("3002", "", "CNT_5"), "2");
}

TEST_F(RepF12Test, ARefusedListRunsNoStatement) {
  for (const auto& [first, uch] : {std::pair<const char*, const char*>{"1, x", "-1"}, {"1", "1, x"}}) {
    TRepF12 rep(&Sel, DtMdObj());
    EXPECT_FALSE(Calc(rep, QString::fromLatin1(first), QString::fromLatin1(uch))) << first << uch;
    EXPECT_FALSE(rep.ErrText.isEmpty());
    EXPECT_EQ(rep.frmIndic->PosValue, 0);
    EXPECT_EQ(Cnt("3002", "", "CNT_4"), "");
  }
}

// An attachment that ends on the last day keeps the visits, not the observation.
TEST_F(RepF12Test, TheDistrictFilter) {
  ExecCommitted({"INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (1, 3, 1, "
                 "'01.01.2020', '31.03.2024')"});
  TRepF12 rep(&Sel, DtMdObj());
  ASSERT_TRUE(Calc(rep, QStringLiteral("12"), QStringLiteral("1"))) << rep.ErrText.toStdString();
  EXPECT_EQ(Cnt("1000", "1.0", "CNT_4"), "1");
  EXPECT_EQ(Cnt("1100", "1.0", "CNT_4"), "2");
  EXPECT_EQ(Cnt("2000", "1.0", "CNT_8"), "");
  EXPECT_EQ(Cnt("2001", "", "CNT_6"), "0");
  EXPECT_EQ(Cnt("3000", "1.0", "CNT_4"), "");
}

// A statement the server refuses (here: a column it no longer knows) stops the
// run with the server's text; the counters of the steps before it stay.
// "Отмена" at the 2nd statement of the run, or during it held 30 s in the
// engine: the run ends within 1 s with the text of the Cancel, no report.
class F12Cancel : public RepF12Test, public ::testing::WithParamInterface<TCancelHow> {};

TEST_P(F12Cancel, MidWayLeavesNothing) {
  MsgRecorder boxes;
  {
    TRepF12 rep(&Sel, DtMdObj());
    TLongWorkCancel cancel(GetParam());
    EXPECT_FALSE(Calc(rep));
    ASSERT_TRUE(cancel.Pressed());
    EXPECT_LT(cancel.MsSinceCancel(), 1000);
    EXPECT_EQ(rep.ErrText, ECancelled::Text());
  }
  // The form's caller shows its text; here none does, so the long work tells it.
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.Texts(), QStringList{ECancelled::Text()});
}

INSTANTIATE_TEST_SUITE_P(LongWorkCancel, F12Cancel, ::testing::Values(TCancelHow::AtStatement, TCancelHow::InEngine),
                         [](const auto& info) { return std::string("Form12_") + CancelHowName(info.param); });

TEST_F(RepF12Test, ARefusedStatementKeepsTheEarlierCounters) {
  ExecCommitted({"ALTER TABLE PERSDISP ALTER COLUMN VISMD_ID_END TO VISMD_ID_GONE"});
  TRepF12 rep(&Sel, DtMdObj());
  EXPECT_FALSE(Calc(rep));
  EXPECT_TRUE(rep.ErrText.contains(QStringLiteral("VISMD_ID_END"))) << rep.ErrText.toStdString();
  EXPECT_EQ(rep.frmIndic->PosValue, 2);
  EXPECT_EQ(Cnt("1000", "1.0", "CNT_4"), "1");
  EXPECT_EQ(Cnt("3000", "1.0", "CNT_4"), "");
}

// Rows that cannot be written make the object refuse every run at once, with
// the reason kept, and no statement is sent.
TEST_F(RepF12Test, FailedRowsRefuseTheRun) {
  int posts = 0;
  Sel.BeforePost = [&posts](TDataSet*) {
    if (++posts == 3) throw std::runtime_error("Строки формы не записаны");
  };
  TRepF12 rep(&Sel, DtMdObj());
  EXPECT_EQ(rep.ErrText, QStringLiteral("Строки формы не записаны"));
  Sel.BeforePost = nullptr;
  EXPECT_FALSE(Calc(rep));
  EXPECT_EQ(rep.ErrText, QStringLiteral("Строки формы не записаны"));
  EXPECT_TRUE(rep.SqlTexts.isEmpty());
  EXPECT_EQ(rep.frmIndic->PosValue, 0);
}
