// The form 14-MED sections on generated registries of a real database: the
// rows by visit goal, age, retirement age of the first header's year and the
// insurer's region, the patient sets, the account-kind filter, the home
// region required, two builds of one object, and the rows the statements'
// DISTINCT merges.
#include "ClientDataSet.h"
#include "RepF14Med.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {
// One registry row: case (0: a visit outside a case), visit, patient,
// service, sum, quantity, insurer, goal, course (0: none), header, kind.
struct TF14MedTestRow {
  int prssl, vismd, prs, usl;
  double sm, qty;
  int insc, goal, prscs;
  int hd = 202401, accTp = 0;
};

class RepF14MedTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '72')",
        "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (1, '72')",
        "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (2, '50')",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (1, '3.0', 'Заболевание')",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (2, '1.1', 'Неотложная')",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (3, '1.0', 'Профилактика')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (10, 'А01', "
        "'Прием', 3, '1.1.3.100', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (11, 'З01', "
        "'Стоматолог', 3, '1.1.3.162', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (12, 'Д01', "
        "'Дневной', 2, '2.1', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (13, 'С01', "
        "'Койка', 1, '3.1', 2)",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 76, 'Терапия')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (1, '101', 'Иванов')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 11, 1)",
        // A man of 43, a woman of 57 in January 2024, a boy of 13.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '15.06.1966')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '01.05.2010')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'Ж', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, 'В', 'М', "
        "'01.01.2000')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (1, 5, 202401, 1)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (2, 5, 202312, 1)",
    });
    Make();
  }
  // The registry rows entered (earlier ones removed); a case begins, and a
  // visit or course takes place, on 10.01.2024.
  void Enter(const std::vector<TF14MedTestRow>& rows) {
    QStringList sql{"DELETE FROM REESTR", "DELETE FROM VISITUSL", "DELETE FROM VISITMED", "DELETE FROM PERSSLUCH",
                    "DELETE FROM PERSCURS"};
    QSet<int> cases, visits, courses;
    for (const TF14MedTestRow& r : rows) {
      if (r.prssl && !cases.contains(r.prssl)) {
        cases.insert(r.prssl);
        sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG) VALUES (%1, %2, '10.01.2024')")
                   .arg(r.prssl)
                   .arg(r.prs);
      }
      if (r.vismd && !visits.contains(r.vismd)) {
        visits.insert(r.vismd);
        sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (%1, 5, %2, "
                              "'10.01.2024 10:00')")
                   .arg(r.vismd)
                   .arg(r.prs);
        sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (%1, %1, %2)")
                   .arg(r.vismd)
                   .arg(r.prssl ? QString::number(r.prssl) : QStringLiteral("NULL"));
      }
      if (r.prscs && !courses.contains(r.prscs)) {
        courses.insert(r.prscs);
        sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (%1, "
                              "5, %2, '10.01.2024', '20.01.2024')")
                   .arg(r.prscs)
                   .arg(r.prs);
      }
      const auto idOrNull = [](int id) { return id ? QString::number(id) : QStringLiteral("NULL"); };
      sql << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, PRSSL_ID, VISMD_CD, "
                            "PRSCS_CD, PRS_CD, USL_ID_OSSID, USL_SM, VISUSL_QTY, INSC_CD, VISGL_ID, MDPRSSET_ID, "
                            "OSSIDACCTP_ID, VIS_DT) VALUES (%1, %2, 1, 1, %3, %4, %5, %6, %7, %8, %9, %10, %11, 1, %12, "
                            "'10.01.2024')")
                 .arg(r.hd == 202312 ? 2 : 1)
                 .arg(r.hd)
                 .arg(r.prssl ? QString::number(r.prssl) : QStringLiteral("NULL"))
                 .arg(r.prssl && !r.vismd ? QStringLiteral("NULL") : idOrNull(r.vismd))
                 .arg(idOrNull(r.prscs))
                 .arg(r.prs)
                 .arg(r.usl)
                 .arg(r.sm)
                 .arg(r.qty)
                 .arg(r.insc)
                 .arg(r.goal)
                 .arg(r.accTp);
    }
    ExecCommitted(sql);
  }
  static TVantrelPrmLst Lst(int hdBeg = 202401, int hdEnd = 202402, bool accOn = false, const QString& acc = "-1") {
    return {"RepFileName=", "LPUId=5", QStringLiteral("OssidHdIdBeg=%1").arg(hdBeg),
            QStringLiteral("OssidHdIdEnd=%1").arg(hdEnd), "TppId=1",
            QStringLiteral("PrmOssidAccTpSetChecked=%1").arg(accOn ? 1 : 0), "OssidAccTpIdSet=" + acc};
  }
  // The columns from CNT_04 of every row with something in it, "row:v|v|...".
  static QStringList Filled(TClientDataSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      QStringList cells;
      bool any = false;
      for (int i = 3; i < ds.FieldCount(); ++i) {
        const QString v = VarToStr(ds.Field(i)->Value());
        any = any || (v != "0" && !v.isEmpty());
        cells << v;
      }
      if (any) out << VarToStr(ds.FieldValue("STR_NMB")) + ":" + cells.join('|');
    }
    return out;
  }
};

using TF14MedMake = std::function<std::unique_ptr<TRepF14MedBase>(TDtMdObj*, const TVantrelPrmLst&)>;
template <class T>
TF14MedMake F14MedMakeOf() {
  return [](TDtMdObj* d, const TVantrelPrmLst& l) { return std::make_unique<T>(d, l); };
}
}  // namespace

TEST_F(RepF14MedTest, RowsByGoalAgeAndRegion) {
  const auto app = F14MedMakeOf<TRepF14MedAPP>(), base = F14MedMakeOf<TRepF14MedAPPBase>(),
             stom = F14MedMakeOf<TRepF14MedAPPStom>(), day = F14MedMakeOf<TRepF14MedStacDay>(),
             stac = F14MedMakeOf<TRepF14MedStac>();
  // A closed case of goal 3.0 with three visits, program type 1, specialty 76.
  const std::vector<TF14MedTestRow> disease{{1, 1, 1, 10, 300, 1, 1, 1, 0},
                                            {1, 2, 1, 10, 300, 1, 1, 1, 0},
                                            {1, 3, 1, 10, 300, 1, 1, 1, 0}};
  const struct {
    const char* name;
    TF14MedMake make;
    std::vector<TF14MedTestRow> rows;
    int hdBeg;
    QStringList filled;
  } cases[] = {
      // The case counts once in row 27 (its three rows merge by DISTINCT);
      // specialty 76 keeps it out of CNT_06.
      {"disease appeal", app, disease, 202401, {"27:1|1|0|300|300|0|1"}},
      {"disease appeal, base", base, disease, 202401, {"1:3|3|300|300|1", "14:3|3|300|300|1"}},
      // Kept as the statements give it: two equal registry rows of one visit
      // are one row of the DISTINCT statement.
      {"two equal rows merge", app, {{0, 4, 1, 10, 50, 1, 1, 3, 0}, {0, 4, 1, 10, 50, 1, 1, 3, 0}}, 202401,
       {"15:1|1|0|50|50|0|1"}},
      {"3.0 outside a case", app, {{0, 4, 1, 10, 50, 1, 1, 1, 0}}, 202401, {"15:1|1|0|50|50|0|1"}},
      {"1.1 and another region", app, {{0, 4, 1, 10, 70, 1, 2, 2, 0}}, 202401,
       {"22:1|1|0|70|70|0|1", "26:1|1|0|70|70|0|1"}},
      // The woman of 57 is older than working age by the ages of 2023 only.
      {"older by 2023", app, {{0, 5, 2, 10, 10, 1, 1, 3, 0, 202312}}, 202312,
       {"15:1|1|0|10|10|0|1", "20:1|1|0|10|10|0|1"}},
      {"not older by 2024", app, {{0, 5, 2, 10, 10, 1, 1, 3, 0}}, 202401, {"15:1|1|0|10|10|0|1"}},
      {"one child, two visits", app, {{0, 6, 3, 10, 20, 1, 1, 3, 0}, {0, 7, 3, 10, 20, 1, 1, 3, 0}}, 202401,
       {"15:2|2|0|40|40|0|1", "18:2|2|0|40|40|0|1"}},
      {"dental labour units", stom, {{0, 8, 1, 11, 90, 2.5, 1, 3, 0}}, 202401, {"33:1|1|90|90|1", "45:2.5|2.5|90|90|1"}},
      {"day hospital", day, {{0, 0, 3, 12, 1000, 5, 1, 0, 9}}, 202401,
       {"50:1|1", "51:1|1", "55:5|5", "56:5|5", "60:1000|1000", "61:1000|1000"}},
      {"hospital", stac, {{0, 0, 1, 13, 2000, 7, 2, 0, 9}}, 202401,
       {"5:1|0|2000|0", "9:1|0|2000|0", "10:7|0|0|0", "14:7|0|0|0"}},
  };
  for (const auto& c : cases) {
    Enter(c.rows);
    auto rep = c.make(Obj->DtMdObj(), Lst(c.hdBeg));
    // Two builds of one object give the same figures.
    for (int run = 0; run < 2; ++run) {
      ASSERT_NE(rep->BuildDataSet(), nullptr) << c.name << Errors.Messages.join('\n').toStdString();
      EXPECT_EQ(Filled(*rep->clDSSel), c.filled) << c.name << " run " << run;
    }
  }
}

TEST_F(RepF14MedTest, TitleFilterAndHomeRegion) {
  Enter({{0, 4, 1, 10, 50, 1, 1, 3, 0, 202401, 0}, {0, 5, 1, 10, 60, 1, 1, 3, 0, 202401, 1}});
  TRepF14MedAPP rep(Obj->DtMdObj(), Lst(202312, 202402, true, "-1"));
  EXPECT_EQ(rep.RetireAgeMen, 62);
  EXPECT_EQ(rep.RetireAgeWomen, 57);
  QString title;
  rep.GetRepTitle(title);
  EXPECT_EQ(title, "Раздел III. Сведения о работе МО в системе ОМС (АПП за исключением стоматологической помощи) за "
                   "период: 2023.12 - 2024.02");
  ASSERT_NE(rep.BuildDataSet(), nullptr);
  EXPECT_FALSE(rep.SqlText.contains("OSSIDACCTP_ID")) << rep.SqlText.toStdString();
  EXPECT_EQ(Filled(*rep.clDSSel), QStringList{"15:2|2|0|110|110|0|1"});
  TRepF14MedAPP one(Obj->DtMdObj(), Lst(202401, 202402, true, "1"));
  ASSERT_NE(one.BuildDataSet(), nullptr);
  EXPECT_EQ(Filled(*one.clDSSel), QStringList{"15:1|1|0|60|60|0|1"});
  // A malformed list or no home region: the message, nothing built, no statement.
  Errors.Messages.clear();
  TRepF14MedAPP bad(Obj->DtMdObj(), Lst(202401, 202402, true, "1) OR (1=1"));
  EXPECT_EQ(bad.BuildDataSet(), nullptr);
  EXPECT_TRUE(bad.SqlText.isEmpty());
  ASSERT_EQ(Errors.Messages.size(), 1u);
  gGlbVar->RgnCdMain.clear();
  TRepF14MedStac noRgn(Obj->DtMdObj(), Lst());
  EXPECT_EQ(noRgn.BuildDataSet(), nullptr);
  EXPECT_TRUE(noRgn.SqlText.isEmpty());
  EXPECT_EQ(Errors.Messages.last(),
            "Не указано значение 'Код основного региона' (см. Главное меню -> Сервис -> Константы)");
  // A number that is no integer refuses the class.
  TVantrelPrmLst lst = Lst();
  lst[2] = "OssidHdIdBeg=2024x";
  EXPECT_THROW(TRepF14MedAPP(Obj->DtMdObj(), lst), std::exception);
}
