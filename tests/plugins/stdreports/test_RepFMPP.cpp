// The FMPP reports on generated registries of a real database: the row a
// registry row goes to, the amounts by goal and age, the unmatched
// profiles, the rows by goal and department, the account-kind filters, the
// in-patient groups, and two builds of one object.
#include "ClientDataSet.h"
#include "PlugInPrm.h"
#include "RepFMPP.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <array>
#include <gtest/gtest.h>
#include <map>

namespace {
// One registry row: case (0: a visit outside a case), first visit and the
// number of visits of the case, patient (2: born 15.06.2006), service,
// profile, sum, goal (0: none), staff set, department, case or visit date.
struct TFmppTestRow {
  // A case owns the visit ids from vismd to vismd + visits - 1, so the ranges of two rows must not
  // overlap: case 1 with vismd 1 and visits 3 takes 1, 2 and 3, and the next row starts at 4.
  int prssl, vismd, visits, prs, usl, prf;
  // The sum belongs to the whole registry row and is not multiplied by the number of visits.
  double sm;
  // These are ids from SetUp: goals 1, 2 and 3 carry the codes 3.0, 1.1 and 1.0, and staff sets 1
  // and 2 lead to MDEDCTNTP_ID 1 and 2. A podr of 0 is stored as NULL.
  int goal, staff, podr;
  const char* date;
};

class RepFMPPTest : public VantrelTest {
protected:
  // The dictionaries are committed before Make(), so the GLBVAR settings are in place whenever the
  // object reads them. Each test then adds its own registry rows before it builds a report.
  void SetUp() override {
    VantrelTest::SetUp();
    // The ids here are tied together. Services 10 to 12 are in group 3, outside both in-patient
    // settings; 13 and 14 are in group 1, the value of USLGRP_CD_STAC, and differ in PRGTP_ID. A
    // staff set reaches its MDEDCTNTP_ID through MEDPERSSETITM, DOCTSPEC and MEDSPEC.
    ExecCommitted({
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_DAYSTAC', '2')",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (1, '3.0', 'Заболевание')",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (2, '1.1', 'Неотложная')",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (3, '1.0', 'Профилактика')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (10, 'А01', "
        "'Прием', 3, '1.1.3.100', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (11, 'З01', "
        "'Стоматолог', 3, '1.1.3.162', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (12, 'Д01', "
        "'Диспансеризация', 3, '1.1.3.153', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (13, 'С01', "
        "'Койка', 1, '3.1', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (14, 'С02', "
        "'Койка 2', 1, '3.2', 2)",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (29, 'Кардиология')",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (53, 'Неврология')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 76, 'Терапия', 1)",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 206, 'Сестра', 2)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 2)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 11, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 12, 1)",
        "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 'П1', 'Первое')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '15.06.2006')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (1, 5, 202406, 1)",
    });
    Make();
  }
  // Replaces the whole registry with the given rows, so a call does not add to an earlier one.
  // Every entry gives exactly one REESTR row, while the visits behind it depend on whether it
  // names a case.
  void Enter(const std::vector<TFmppTestRow>& rows) {
    // Tables that refer to others are emptied first: the registry, then the services of visits,
    // then the visits and the cases.
    QStringList sql{"DELETE FROM REESTR", "DELETE FROM VISITUSL", "DELETE FROM VISITMED", "DELETE FROM PERSSLUCH"};
    QSet<int> cases;
    for (const TFmppTestRow& r : rows) {
      const QString date = QString::fromLatin1(r.date);
      // A case listed in several rows is created once, with the date and visits of its first row;
      // later rows add only registry lines. The date serves as the start of the case and as the
      // date of all its visits.
      if (r.prssl && !cases.contains(r.prssl)) {
        cases.insert(r.prssl);
        sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG) VALUES (%1, %2, '%3')")
                   .arg(r.prssl)
                   .arg(r.prs)
                   .arg(date);
        // The visit id doubles as VISUSL_ID, so one argument fills both %1 places. The VISITUSL
        // rows are what link the visits to the case, and so what allows three visits to be counted
        // for one registry row.
        for (int v = 0; v < r.visits; ++v)
          sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (%1, 5, %2, '%3')")
                     .arg(r.vismd + v)
                     .arg(r.prs)
                     .arg(date)
              << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (%1, %1, %2)")
                     .arg(r.vismd + v)
                     .arg(r.prssl);
      } else if (!r.prssl) {
        // A visit outside a case gets no VISITUSL row, and the visits field is not used for it.
        sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (%1, 5, %2, '%3')")
                   .arg(r.vismd)
                   .arg(r.prs)
                   .arg(date);
      }
      // OSSIDACCTP_ID is fixed at 0, so a filter on any other account kind leaves none of these
      // rows. A zero case, goal or department must become NULL, because no dictionary row has the
      // id 0.
      sql << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, PRSSL_ID, VISMD_CD, "
                            "PRS_CD, USL_ID_OSSID, PRFMD_ID, USL_SM, VISGL_ID, MDPRSSET_ID, PODR_ID, OSSIDACCTP_ID) "
                            "VALUES (1, 202406, 1, 1, %1, %2, %3, %4, %5, %6, %7, %8, %9, 0)")
                 .arg(r.prssl ? QString::number(r.prssl) : QStringLiteral("NULL"))
                 .arg(r.vismd)
                 .arg(r.prs)
                 .arg(r.usl)
                 .arg(r.prf)
                 .arg(r.sm)
                 .arg(r.goal ? QString::number(r.goal) : QStringLiteral("NULL"))
                 .arg(r.staff)
                 .arg(r.podr ? QString::number(r.podr) : QStringLiteral("NULL"));
    }
    ExecCommitted(sql);
  }
  // Parameters in the "name=value" form for TRepFMPPApp. The institution, period and TppId match
  // the rows of SetUp and Enter; by default no account kind is chosen.
  static TVantrelPrmLst Lst(bool accOn = false, int acc = -1) {
    return {"RepFileName=", "LPUId=5", "OssidHdIdBeg=202406", "OssidHdIdEnd=202406", "TppId=1",
            QStringLiteral("PrmOssidAccTpChecked=%1").arg(accOn ? 1 : 0), QStringLiteral("OssidAccTpId=%1").arg(acc)};
  }
  // The rows with an amount: key (with goal and department by "/"), then
  // the given columns.
  static QStringList Amounts(TClientDataSet& ds, const QStringList& cols) {
    QStringList out;
    // Only the report by goal and department has VISGL_CD, so its presence decides whether the key
    // gets the two extra parts.
    const bool ext = ds.FindField("VISGL_CD") != nullptr;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      QStringList cells;
      bool any = false;
      for (const QString& c : cols) {
        const QString v = VarToStr(ds.FieldValue(c));
        // The first report writes 0 where there is no amount and the second leaves the field
        // empty; both count as nothing, so one helper can drop idle rows for either.
        any = any || (!v.isEmpty() && v != "0");
        cells << v;
      }
      QString key = VarToStr(ds.FieldValue("STR_NMB"));
      // Missing parts stay as empty text between the slashes: "12/3.0/" is row 12, goal 3.0, no
      // department, and "12//" is the same row over all goals.
      if (ext) key += "/" + VarToStr(ds.FieldValue("VISGL_CD")) + "/" + VarToStr(ds.FieldValue("PODR_CD_JOIN"));
      if (any) out << key + ":" + cells.join('|');
    }
    return out;
  }
  static QString Name(TClientDataSet& ds, const QString& key) {
    // Locate leaves the cursor on the row it found, and a caller may go on to read other fields of
    // that row.
    return ds.Locate("STR_NMB", key) ? VarToStr(ds.FieldValue("STR_NAME")) : "?";
  }
};
}  // namespace

TEST_F(RepFMPPTest, TheRowOfARegistryRow) {
  ASSERT_EQ(FmppAppRows().size(), 45u);
  ASSERT_EQ(FmppAppExtRows().size(), 47u);
  // The index is a position in the table, not a row key: profile 20 answers with key 43 in the
  // cases below. The size check before it keeps the index in range.
  EXPECT_EQ(FmppAppExtRows()[44].Name, "Детская хирургия (20)");
  const struct {
    const char* usl;
    int edctn, prf;
    const char* app;
    const char* ext;
  } cases[] = {
      {"1.1.3.162", 1, 97, "35", "35"},   {"1.1.3.162", 2, 97, "35", "35"}, {"1.1.3.100", 2, 29, "38", "38"},
      {"1.1.3.100", 0, 29, "38", "38"},   {"1.1.3.100", 1, 110, "32", "32"}, {"1.1.3.100", 1, 32, "", ""},
      {"1.1.3.100", 1, 20, "", "43"},     {"1.1.3.100", 1, 100, "", "30"},  {"1.1.3.153", 1, 71, "39", "27"},
      {"1.1.3.238", 1, 97, "39", "39"},   {"1.1.3.100", 1, 97, "27", "27"}, {"1.1.3.100", 1, 136, "1", "01"},
      {"1.1.3.100", 1, 88, "35", "35"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FmppAppRowKey(false, c.usl, c.edctn, c.prf), c.app) << c.usl << " " << c.prf;
    EXPECT_EQ(FmppAppRowKey(true, c.usl, c.edctn, c.prf), c.ext) << c.usl << " " << c.prf;
  }
}

TEST_F(RepFMPPTest, AmountsByGoalAgeAndUnmatchedProfiles) {
  // Case 1: goal 1.1, three visits, a child (begun 14.06.2024); case 2 the
  // same patient an adult (begun 15.06.2024), goal 3.0; a visit of goal 3.0
  // outside a case; a dental visit of a nurse; profile 32 unmatched.
  Enter({{1, 1, 3, 2, 10, 29, 300, 2, 1, 1, "14.06.2024"},
         {2, 4, 1, 2, 10, 29, 100, 1, 1, 1, "15.06.2024"},
         {0, 5, 1, 1, 10, 53, 50, 1, 1, 0, "20.06.2024"},
         {0, 6, 1, 1, 11, 97, 40, 3, 2, 0, "20.06.2024"},
         {0, 7, 1, 1, 10, 32, 10, 3, 1, 0, "20.06.2024"}});
  const QStringList cols{"CNT_07", "CNT_08", "CNT_09", "CNT_10", "CNT_11", "CNT_12", "CNT_13",
                         "CNT_14", "CNT_15", "CNT_16", "CNT_17", "CNT_18", "CNT_19", "CNT_20"};
  TRepFMPPApp app(Obj->DtMdObj(), Lst());
  // The second pass builds into the same object and must give the same figures; rows or sums kept
  // from the first would show as more than 45 records or as doubled amounts.
  for (int run = 0; run < 2; ++run) {
    ASSERT_NE(app.BuildDataSet(), nullptr) << Errors.Messages.join('\n').toStdString();
    TClientDataSet& ds = *app.clDSSel;
    // In row 9, CNT_07 is 300 + 100 = 400 and CNT_08 is the child's 300. The patient turns 18 on
    // 15.06.2024, so the case begun a day earlier is a child's and the next is not. Goal 1.1
    // counts its three visits in CNT_15, goal 3.0 its one case in CNT_19. The visit of goal 3.0
    // outside a case goes to CNT_09 and CNT_11 instead. Row 41 adds up the others: 400 + 50 + 40 +
    // 10 = 500.
    EXPECT_EQ(Amounts(ds, cols), (QStringList{
                                     "9:400|300|0|0|0|0|300|300|3|3|100|0|1|0",
                                     "12:50|0|50|0|1|0|0|0|0|0|0|0|0|0",
                                     "35:40|0|40|0|1|0|0|0|0|0|0|0|0|0",
                                     "41:500|300|100|0|3|0|300|300|3|3|100|0|1|0",
                                     "43:10|0|10|0|1|0|0|0|0|0|0|0|0|0",
                                 }))
        << "run " << run;
    EXPECT_EQ(Name(ds, "43"), "Не найденные профили: 32");
    EXPECT_EQ(ds.RecordCount(), 45);
  }
  QString title;
  app.GetRepTitle(title);
  EXPECT_EQ(title, "Раздел I. Сведения об объемах и стоимости медицинской помощи (АПП) за период: 2024.06 - 2024.06");

  // By department and goal: each amount in the row, the row by goal, and
  // the total, each by department; a column nothing reached stays empty.
  Prm.RepFileName.Set("");
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202406;
  // The filter is switched on but its kind is -1, which adds no condition to the query and leaves
  // the description without a name.
  Prm.PrmOssidAccTpChecked = true;
  Prm.OssidAccTpId = -1;
  TRepFMPPAppExt ext(Obj->DtMdObj(), &Prm);
  ASSERT_TRUE(ext.Prepare());
  ASSERT_NE(ext.BuildDataSet(), nullptr) << Errors.Messages.join('\n').toStdString();
  TClientDataSet& ds = *ext.clDSSel;
  EXPECT_EQ(Amounts(ds, {"CNT_07", "CNT_15", "CNT_19"}).join(' ').toStdString(),
            (QStringList{"09//П1:400|3|1", "09/1.1/П1:300|3|", "09/3.0/П1:100||1", "12//:50||", "12/3.0/:50||",
                         "35//:40||", "35/1.0/:40||", "41//:100||", "41//П1:400|3|1", "45//:10||", "45/1.0/:10||"}).join(' ').toStdString());
  EXPECT_EQ(Name(ds, "45"), "Ненайденные профили: 32");
  QString descr;
  ext.GetRepPrmDescr(descr);
  EXPECT_EQ(descr, "Вид счета: ");
  EXPECT_FALSE(ext.SqlText.contains("OSSIDACCTP_ID"));
}

// A registry row without goal: its line by department takes it once, and
// the total of each department is the sum of its lines.
TEST_F(RepFMPPTest, TheTotalByDepartmentIsTheSumOfItsLines) {
  Enter({{1, 1, 3, 2, 10, 29, 300, 2, 1, 1, "14.06.2024"},
         {0, 5, 1, 1, 10, 29, 70, 0, 1, 1, "20.06.2024"},
         {0, 6, 1, 1, 11, 97, 40, 0, 2, 0, "20.06.2024"},
         {0, 7, 1, 1, 10, 53, 50, 1, 1, 0, "20.06.2024"}});
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202406;
  TRepFMPPAppExt ext(Obj->DtMdObj(), &Prm);
  ASSERT_NE(ext.BuildDataSet(), nullptr) << Errors.Messages.join('\n').toStdString();
  TClientDataSet& ds = *ext.clDSSel;
  std::map<QString, std::array<double, 14>> sums, totals;
  int lines = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    // Lines with a goal repeat money that the line without a goal already holds, so adding them
    // would count it twice.
    if (!VarToStr(ds.FieldValue("VISGL_CD")).isEmpty()) continue;
    const QString podr = VarToStr(ds.FieldValue("PODR_CD_JOIN"));
    const bool total = VarToStr(ds.FieldValue("STR_NMB")) == "41";
    auto& target = (total ? totals : sums)[podr];
    // Columns CNT_07 to CNT_20 map to indexes 0 to 13; the number is padded to two digits to match
    // the field names. A new map entry starts with zeros, so += needs no preparation.
    for (int c = 7; c <= 20; ++c) target[size_t(c - 7)] += ds.FieldValue(QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0'))).toDouble();
    lines += !total;
  }
  EXPECT_GT(lines, 3);
  ASSERT_EQ(totals.size(), 2u);
  // A department found only in the totals is compared with a fresh array of zeros, so a total
  // without lines behind it fails as soon as it is not zero.
  for (const auto& [podr, t] : totals)
    for (size_t c = 0; c < t.size(); ++c) EXPECT_DOUBLE_EQ(t[c], sums[podr][c]) << podr.toStdString() << " CNT_" << c + 7;
  // 300 with a goal plus 70 without one: the row without a goal must be in the total, and just
  // once.
  EXPECT_DOUBLE_EQ(totals["П1"][0], 370);
  // The two visits without a department, 40 and 50, share the empty key.
  EXPECT_DOUBLE_EQ(sums[""][0], 90);
}

TEST_F(RepFMPPTest, NothingUnmatchedAndTheAccountKind) {
  Enter({{0, 5, 1, 1, 10, 53, 50, 3, 1, 0, "20.06.2024"}});
  TRepFMPPApp app(Obj->DtMdObj(), Lst(true, 1));
  ASSERT_NE(app.BuildDataSet(), nullptr);
  EXPECT_TRUE(app.SqlText.contains("(Ossid.OSSIDACCTP_ID = :ACC_TP)"));
  EXPECT_EQ(Name(*app.clDSSel, "43"), "Не найденные профили: ");
  EXPECT_EQ(Name(*app.clDSSel, "12"), "Неврология (53)");
  // Reads row 12, where the Name call just above left the cursor; another Locate in between would
  // change what is checked.
  EXPECT_EQ(VarToStr(app.clDSSel->FieldValue("CNT_07")), "0");  // kind 0 filtered out
  Prm.PrmOssidAccTpChecked = false;
  TRepFMPPAppExt ext(Obj->DtMdObj(), &Prm);
  ASSERT_NE(ext.BuildDataSet(), nullptr);
  EXPECT_EQ(Name(*ext.clDSSel, "45"), "Ненайденные профили: ");
  QString descr;
  ext.GetRepPrmDescr(descr);
  EXPECT_EQ(descr, "Вид счета: Не задано");
  Prm.PrmOssidAccTpChecked = true;
  Prm.OssidAccTpId = 1;
  // The description is asked for without a build, so it must not depend on the data set. The kind
  // is set before this object is constructed.
  TRepFMPPAppExt named(Obj->DtMdObj(), &Prm);
  named.GetRepPrmDescr(descr);
  EXPECT_EQ(descr, "Вид счета: Корректирующий");
}

TEST_F(RepFMPPTest, InPatientByProgramProfileAndService) {
  ExecCommitted({
      "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (1, 5, 1, '01.06.2024', "
      "'10.06.2024')",
      "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (2, 5, 2, '01.06.2024', "
      "'05.06.2024')",
      "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (3, 5, 1, '11.06.2024', "
      "'20.06.2024')",
      // course, service, profile, days, sum, kind
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, PRSCS_CD, PRS_CD, USL_ID_OSSID, PRFMD_ID, "
      "VISUSL_QTY, USL_SM, OSSIDACCTP_ID) VALUES (1, 202406, 1, 1, 1, 1, 13, 29, 9, 1000.10, 1)",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, PRSCS_CD, PRS_CD, USL_ID_OSSID, PRFMD_ID, "
      "VISUSL_QTY, USL_SM, OSSIDACCTP_ID) VALUES (1, 202406, 1, 1, 2, 2, 13, 29, 4, 500.20, 2)",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, PRSCS_CD, PRS_CD, USL_ID_OSSID, PRFMD_ID, "
      "VISUSL_QTY, USL_SM, OSSIDACCTP_ID) VALUES (1, 202406, 1, 1, 3, 1, 14, 53, 9, 700, 3)",
  });
  const QStringList cols{"PRGTP_ID", "PRGTP_NAME", "PRFMD_NAME", "USL_CD_JOIN", "DAY_CNT", "PRSCS_CNT", "OSSID_SM",
                         "DAY_CNT_CHLD", "PRSCS_CNT_CHLD", "OSSID_SM_CHLD"};
  // Joins the listed columns of each record; a column the data set lacks shows as "-", which keeps
  // it apart from an empty value.
  const auto rows = [&cols](TClientDataSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      QStringList cells;
      for (const QString& c : cols) cells << (ds.FindField(c) ? VarToStr(ds.FieldValue(c)) : "-");
      out << cells.join('|');
    }
    return out;
  };
  // The list "-1" stands for no choice of kind, so the courses of kinds 1, 2 and 3 are all read.
  TRepFormFMPP_1 all(QString(), Obj->DtMdObj(), 5, 202406, 202406, true, "-1");
  ASSERT_NE(all.BuildDataSet(), nullptr) << Errors.Messages.join('\n').toStdString();
  // The first line joins two courses: 9 + 4 = 13 days and 1000.10 + 500.20 = 1500.3. Patient 2 is
  // 17 on 01.06.2024, so the last three columns repeat that course alone. The second line has no
  // child, and its child columns are empty, not 0.
  EXPECT_EQ(rows(*all.clDSSel), (QStringList{"1|Медицинская помощь оказана в рамках базовой программы ОМС|Кардиология|С01|13|2|1500.3|4|1|500.2",
                                              "2|Медицинская помощь оказана сверх базовой программы ОМС|Неврология|С02|9|1|700|||"}));
  EXPECT_FALSE(all.SqlText.contains("OSSIDACCTP_ID"));
  TRepFormFMPP_1 some(QString(), Obj->DtMdObj(), 5, 202406, 202406, true, "1,2");
  ASSERT_NE(some.BuildDataSet(), nullptr);
  // The list is written anew into the query, "1,2" becoming "1, 2". Kind 3 belongs to the only
  // course of program 2, so one line is left.
  EXPECT_TRUE(some.SqlText.endsWith(" AND (Ossid.OSSIDACCTP_ID IN (1, 2))")) << some.SqlText.toStdString();
  EXPECT_EQ(rows(*some.clDSSel).size(), 1);
  QString title;
  some.GetRepTitle(title);
  EXPECT_EQ(title, "Сведения об объемах и стоимости медицинской помощи оказываемой стационарно за период: 2024.06 - "
                   "2024.06");
  // The day hospital reads its own service group and has no course counts.
  TRepFormFMPP_2 day(QString(), Obj->DtMdObj(), 5, 202406, 202406, false, "1");
  ASSERT_NE(day.BuildDataSet(), nullptr);
  // No service of SetUp is in group 2, the value of USLGRP_CD_DAYSTAC. A report with nothing to
  // show still returns a data set; null is kept for a refusal, as below.
  EXPECT_EQ(day.clDSSel->RecordCount(), 0);
  EXPECT_EQ(day.clDSSel->FindField("PRSCS_CNT"), nullptr);
  // Emptied so that the count at the end covers the refused list alone.
  Errors.Messages.clear();
  TRepFormFMPP_1 bad(QString(), Obj->DtMdObj(), 5, 202406, 202406, true, "1;2");
  EXPECT_EQ(bad.BuildDataSet(), nullptr);
  // The list is checked before any query text is composed, so a separator other than a comma stops
  // the build with one message and no SQL.
  EXPECT_TRUE(bad.SqlText.isEmpty());
  EXPECT_EQ(Errors.Messages.size(), 1);
}
