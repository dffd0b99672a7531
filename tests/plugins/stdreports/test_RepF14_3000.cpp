// Form 14 table 3000 on a real database: the 21 rows and their codes, the
// newborns' courses counted by weight, death and early death, the courses
// left out, and a failing statement shown by slot 9.
#include "ClientDataSet.h"
#include "MsgRecorder.h"
#include "RepF14_3000.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// One course of a newborn born 01.03.2024: weight (0: none), begin and end
// day of March, result, institution it was passed to (0: none), service,
// main final diagnosis.
struct TF14T3000Cs {
  int weight, beg, end, rslt, lpuOut, usl;
  const char* ds;
};

// Holds two services, 10 in group 1 and 11 in group 2, so that a course can be placed outside the
// counted group. Each case then enters its own courses.
class RepF14T3000Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (10, 'С01', 'Койка', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (11, 'Д01', 'Другая', 2)",
    });
    Make();
  }
  // Replaces all earlier patients and courses. Ids start again at 1 on each call, so the deletes
  // must come first, with the rows that refer to a course or patient removed before it. Every
  // course gets a patient of its own under the same id.
  void Enter(const std::vector<TF14T3000Cs>& courses) {
    QStringList sql{"DELETE FROM PERSCURSDIAGNSEND", "DELETE FROM PERSCURS", "DELETE FROM PERSON"};
    int id = 0;
    for (const TF14T3000Cs& c : courses) {
      ++id;
      sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_WEIGHT_BITH) VALUES (%1, '01.03.2024', %2)")
                 .arg(id)
                 .arg(c.weight ? QString::number(c.weight) : QStringLiteral("NULL"));
      sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                            "RSLTOBR_ID, PRSCSINPTP_ID, LPU_ID_OUT) VALUES (%1, 5, %2, %1, '%3.03.2024', '%4.03.2024', "
                            "%5, 3, %6)")
                 .arg(id)
                 .arg(c.usl)
                 .arg(c.beg)
                 .arg(c.end)
                 .arg(c.rslt)
                 .arg(c.lpuOut ? QString::number(c.lpuOut) : QStringLiteral("NULL"));
      sql << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) VALUES (%1, 1, '%2', 1)")
                 .arg(id)
                 .arg(QString::fromLatin1(c.ds));
    }
    ExecCommitted(sql);
  }
  // CNT_4 to CNT_9 of a row, joined by "|".
  static QString Cells(TClientDataSet& ds, const QString& key) {
    // "?" marks a missing row, while a row with nothing counted gives six empty cells, "|||||".
    if (!ds.FindKey(QVariantList{key})) return "?";
    QStringList out;
    for (int i = 4; i <= 9; ++i) out << VarToStr(ds.FieldValue(QStringLiteral("CNT_%1").arg(i)));
    return out.join('|');
  }
  // Turns a printed number such as "5.3.2" into the row's key, which the table is searched by; "?"
  // if no row has that number.
  static QString Key(const QString& nmb) {
    for (const TF14_3000Row& r : F14_3000Rows())
      if (r.StrNmb == nmb) return r.Key;
    return "?";
  }
};
}  // namespace

TEST_F(RepF14T3000Test, RowsAndTheirCodes) {
  ASSERT_EQ(F14_3000Rows().size(), 21u);
  EXPECT_TRUE(VarIsNull(F14_3000Rows().back().DsunCdLst));
  // A longer code does not always follow its shorter form: P05 reaches row 5.1 but P050 stops at
  // 5.0, and U0711 counts in 7.0 while U0721 is only in 1.0. U86 lies past the last code accepted
  // and gets no row.
  const struct {
    const char* code;
    QStringList rows;
  } cases[] = {
      {"P221", {"1.0", "5.0", "5.3", "5.3.2"}}, {"P050", {"1.0", "5.0"}},         {"P05", {"1.0", "5.0", "5.1"}},
      {"P10", {"1.0", "5.0", "5.2", "5.2.1"}},  {"P560", {"1.0", "5.0"}},         {"P361", {"1.0", "5.0", "5.4", "5.4.1"}},
      {"U072", {"1.0", "7.0"}},                 {"U0711", {"1.0", "7.0"}},        {"U0721", {"1.0"}},
      {"U86", {}},                              {"J09", {"1.0", "2.0"}},
  };
  for (const auto& c : cases) {
    QStringList keys, want;
    // The list receives row keys, not printed numbers, so the expected numbers are converted
    // before comparing. The order must match too.
    TRepF14_3000::GetStrNmbLst(c.code, keys);
    for (const QString& n : c.rows) want << Key(n);
    EXPECT_EQ(keys, want) << c.code;
  }
}

TEST_F(RepF14T3000Test, NewbornsByWeightAndDeath) {
  const struct {
    const char* name;
    std::vector<TF14T3000Cs> courses;
    // Row number and its cells CNT_4 to CNT_9: courses, deaths and early deaths of the lighter
    // newborns, then the same three for the heavier ones. A death also counts as a course, and an
    // early death as a death, so one death on day 5 gives "1|1|1|||", while on day 7 it is no
    // longer early and gives "1|1||||".
    std::vector<std::pair<const char*, const char*>> cells;
  } cases[] = {
      {"950 g discharged",
       {{950, 2, 10, 1, 0, 10, "P221"}},
       {{"1.0", "1|||||"}, {"5.0", "1|||||"}, {"5.3", "1|||||"}, {"5.3.2", "1|||||"}, {"5.3.1", "|||||"}}},
      {"950 g died on day 5", {{950, 2, 5, 105, 0, 10, "P221"}}, {{"5.3.2", "1|1|1|||"}}},
      {"950 g died on day 7", {{950, 2, 7, 105, 0, 10, "P221"}}, {{"5.3.2", "1|1||||"}}},
      {"no weight counts as light, 1200 g died on day 3",
       {{0, 1, 4, 1, 0, 10, "P10"}, {1200, 1, 3, 105, 0, 10, "P10"}},
       {{"5.2.1", "1|||1|1|1"}, {"1.0", "1|||1|1|1"}}},
      {"P050 and P05", {{950, 2, 10, 1, 0, 10, "P050"}, {950, 2, 10, 1, 0, 10, "P05"}},
       {{"5.0", "2|||||"}, {"5.1", "1|||||"}}},
      {"U072 and U0721", {{950, 2, 10, 1, 0, 10, "U072"}, {950, 2, 10, 1, 0, 10, "U0721"}},
       {{"7.0", "1|||||"}, {"1.0", "2|||||"}}},
      {"left out: day 7, outside A00-U85, passed on, other group",
       {{950, 7, 10, 1, 0, 10, "P221"}, {950, 2, 10, 1, 0, 10, "Z380"}, {950, 2, 10, 1, 6, 10, "P221"},
        {950, 2, 10, 1, 0, 11, "P221"}, {950, 6, 10, 1, 5, 10, "P221"}},
       {{"1.0", "1|||||"}, {"8.0", "|||||"}}},
  };
  // In the last case only the fifth course is counted: it begins on day 6, the last day still
  // accepted by these figures, and its outcome institution 5 is the reporting one.
  for (const auto& c : cases) {
    Enter(c.courses);
    TRepF14_3000 rep(QString(), Obj->DtMdObj(), 5, QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(rep.Prepare()) << rep.ErrMsg.toStdString();
    ASSERT_NE(rep.BuildDataSet(), nullptr) << c.name << rep.ErrMsg.toStdString();
    // Rows without any course stay in the table with empty cells, so the count is 21 in every
    // case.
    EXPECT_EQ(rep.clDSSel->RecordCount(), 21);
    for (const auto& [nmb, cells] : c.cells) EXPECT_EQ(Cells(*rep.clDSSel, Key(nmb)), cells) << c.name << " " << nmb;
  }
}

TEST_F(RepF14T3000Test, TheSlotPrintsOrShowsTheError) {
  // This course serves both halves of the test: it gives the 1 in row 1.0, and it is the row for
  // which the procedure replaced below is called and fails.
  Enter({{950, 2, 10, 1, 0, 10, "P221"}});
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  Prm.IsShowPrmDlg = true;
  ASSERT_TRUE(Run(9, "RepF14_3000.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].contains("Отдельные состояния, возникающие в перинатальном периоде ")) << Shown[0].join('\n').toStdString();
  // A row with no courses is printed with an empty cell, not with 0.
  EXPECT_EQ(Rows({"STR_NMB", "CNT_4"}).mid(0, 2), (QStringList{"1.0|1", "2.0|"}));
  // A failing statement: its text and the statement in the error box, no preview.
  ExecCommitted({"CREATE OR ALTER PROCEDURE GET_PRSCS_DGNS (APRSCS_CD INTEGER, AFLAG SMALLINT, ADSTP_ID INTEGER) "
                 "RETURNS (PRSCS_ID_OUT INTEGER, DSUN_CD VARCHAR(7), DSCH_CD INTEGER) AS DECLARE X INTEGER; BEGIN "
                 "X = 1 / 0; SUSPEND; END"});
  // Must exist before the slot runs, to catch the box it shows.
  MsgRecorder boxes;
  EXPECT_FALSE(Run(9, "RepF14_3000.fr3"));
  // The preview of the first run must not remain here either.
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The call as it stands in the statement proves that the box carries the SQL; "divide" comes
  // from the database's own message on the division by zero.
  EXPECT_TRUE(boxes.Last().contains("GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1)")) << boxes.Last().toStdString();
  EXPECT_TRUE(boxes.Last().contains("divide")) << boxes.Last().toStdString();
}
