// Registry kinds by criteria: one case per criterion with the rows its key
// reaches, precedence, disabled kinds and criteria, the rows never given a
// kind, the SNILS option, the status dates of criteria 2 and 11, the age
// bounds, a failing statement, the age function against the program's, the
// kind step of the calculation and of the interface, and the set-based walk
// against the row-by-row form on a generated month.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "DTools2Date.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "OssidHdItm.h"
#include "OssidIntf.h"
#include "OssidKindRef.h"
#include "OssidModuleTest.h"
#include "RegistryFixture.h"
#include "SqlRows.h"
#include "UnGlbVar.h"
#include "VisitMonth.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {
const int cLpu = 5;

// One registry row of item 1; VISUSL_ID tags it.
struct TKindRow {
  int Id;
  int Selr = 1;
  int Closed = 1;
  int Usl = 300;
  const char* Vis = "2024-03-05";
  int Prs = 1;
  int PrsPar = 1;
  const char* Tpp = "1";
  int RgnTp = 1;
  const char* Beg = "2024-03-05";
  const char* End = "2024-03-05";
  int Cs = -1;
  int Sl = -1;
  const char* Ds = "J06.9";
  int Ins = -1;
  int VisMd = -1;
  int Item = 1;
};

QString IdOrNull(int id) { return id == -1 ? QStringLiteral("NULL") : QString::number(id); }

class OssidKind : public OssidModuleTest {
public:
  void SetUp() override {
    OssidModuleTest::SetUp();
    SetOmsAndBudget();
    GlbVarGet(DtMdObj())->LpuId = cLpu;
    Item.Id = 1;
    Item.LpuId = cLpu;
    // Services of type 3 in groups 2 and 4, one of type 1; patient 1 is
    // two years old on 5 March 2024 and has a SNILS, patient 2 neither;
    // policy 1 has neither series nor number, policy 2 a number.
    Fix().Exec("INSERT INTO USL (USL_CD, USLTP_ID, USLGRP_CD) VALUES (300, 3, 2)")
        .Exec("INSERT INTO USL (USL_CD, USLTP_ID, USLGRP_CD) VALUES (301, 3, 4)")
        .Exec("INSERT INTO USL (USL_CD, USLTP_ID, USLGRP_CD) VALUES (302, 1, 2)")
        .Exec("INSERT INTO USL (USL_CD, USLTP_ID, USLGRP_CD) VALUES (401, 1, 1)")
        .Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SNILS) VALUES (1, '2022-03-05', '123-456-789 00')")
        .Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '1980-01-01')")
        .Exec("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 'Иванова', 'Ж', "
              "'2022-03-05')")
        .Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_SER) VALUES (1, 1, 1, ' ')")
        .Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB) VALUES (2, 1, 1, '777')");
  }
  // Statements of a case, run in one committed transaction before the
  // kinds are assigned or read.
  OssidKind& Sql(const QString& sql) {
    Pending << sql;
    return *this;
  }
  void Flush() {
    if (!Pending.isEmpty()) ExecCommittedOn(Db(), Pending);
    Pending.clear();
  }
  // A kind of a criterion (made with its priority when new).
  void Kind(int code, int crit, int prty = 1, int uslTp = 3, int snils = 0, int enabled = 1) {
    Sql(QStringLiteral("UPDATE OR INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) "
                              "VALUES (%1, %2, 1) MATCHING (OSSIDTPCRT_ID)")
                   .arg(crit)
                   .arg(prty))
        .Sql(QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_SNILS_REQ, "
                             "OSSIDTP_ENABLED) VALUES (%1, %2, %3, %4, %5)")
                  .arg(code)
                  .arg(crit)
                  .arg(uslTp)
                  .arg(snils)
                  .arg(enabled));
  }
  // A parameter row of a kind: its columns and their values.
  void Prm(int kind, const QString& cols, const QString& values) {
    Sql(QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTP_CD, %1) VALUES (%2, %3)").arg(cols).arg(kind).arg(values));
  }
  void Status(int prs, int scst, const char* beg, const char* end = nullptr) {
    Sql(QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) "
                              "VALUES (GEN_ID(GEN_PRSSCST_ID, 1), %1, %2, '%3', %4)")
                   .arg(prs)
                   .arg(scst)
                   .arg(QLatin1String(beg), end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : "NULL"));
  }
  void Prvlg(int prs, int prvlg, const char* beg, const char* end = nullptr) {
    Sql(QStringLiteral("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG, "
                              "PRSPRVLG_DT_END) VALUES (GEN_ID(GEN_PRSPRVLG_ID, 1), %1, %2, '%3', %4)")
                   .arg(prs)
                   .arg(prvlg)
                   .arg(QLatin1String(beg), end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : "NULL"));
  }
  void Row(const TKindRow& r) {
    Sql(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, VISUSL_ID, SELR_CD, PRSSL_CLOSED, USL_ID_OSSID, "
                              "VIS_DT, PRS_CD, PRS_CD_PAR, TPP_CD, RGNTP_CD, DT_BEG, DT_END, PRSCS_CD, PRSSL_ID, "
                              "DSUN_CD, PRSINS_ID, VISMD_CD) VALUES (%1, %2, %3, %4, %5, '%6', %7, %8, %9, %10, "
                              "'%11', '%12', %13, %14, '%15', %16, %17)")
                   .arg(r.Item)
                   .arg(r.Id)
                   .arg(r.Selr)
                   .arg(r.Closed)
                   .arg(r.Usl)
                   .arg(QLatin1String(r.Vis))
                   .arg(r.Prs)
                   .arg(r.PrsPar)
                   .arg(QLatin1String(r.Tpp))
                   .arg(r.RgnTp)
                   .arg(QLatin1String(r.Beg), QLatin1String(r.End), IdOrNull(r.Cs), IdOrNull(r.Sl),
                        QLatin1String(r.Ds), IdOrNull(r.Ins), IdOrNull(r.VisMd)));
  }
  // Both region types after the kinds are cleared, as the calculation runs them.
  bool Run() {
    Flush();
    return OnWrite([this] {
      try {
        Module->SetOssidTp(Item);
        return true;
      } catch (const std::exception&) {
        return false;
      }
    });
  }
  // "tag:kind" of every row, 0 for none.
  QStringList Kinds() {
    Flush();
    return SqlRows(Db(), "SELECT VISUSL_ID || ':' || COALESCE(OSSIDTP_CD, 0) FROM REESTR ORDER BY VISUSL_ID");
  }
  void Clear() {
    for (const char* t : {"REESTR", "OSSIDTPPRM", "OSSIDTYPE", "OSSIDTPCRIT", "PERSSOCST", "PERSPRVLG", "VISITUSL",
                          "VISITMED"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  }
  TOssidHdItmParam Item;
  QStringList Pending;
};

struct KindCase {
  int Crit;
  std::function<void(OssidKind&)> Arrange;
  QStringList Expected;
};

// Kind 10 of each criterion: the rows it selects and those their key reaches.
TEST_F(OssidKind, EachCriterionReachesItsKeys) {
  const std::vector<KindCase> cases = {
      {1,  // diagnosis and service of one parameter row
       [](OssidKind& t) {
         t.Prm(10, "DSUN_CD, USL_ID", "'J06.9', 300");
         t.Row({.Id = 1});
         t.Row({.Id = 2, .Ds = "I10"});
         t.Row({.Id = 3, .Usl = 301});
       },
       {"1:10", "2:0", "3:0"}},
      {2,  // the status on the visit day: the patient's day and service, open rows too
       [](OssidKind& t) {
         t.Prm(10, "SCST_ID", "5");
         t.Status(1, 5, "2024-03-01");
         t.Row({.Id = 1});
         t.Row({.Id = 2, .Selr = 3, .Closed = 0, .Sl = 40});
         t.Row({.Id = 3, .Vis = "2024-02-20"});
         t.Row({.Id = 4, .Prs = 2});
       },
       {"1:10", "2:10", "3:0", "4:0"}},
      {3,  // the privilege active on the course's begin: the course's rows of the service
       [](OssidKind& t) {
         t.Prm(10, "PRVLG_ID", "7");
         t.Prvlg(1, 7, "2024-03-01", "2024-03-10");
         t.Row({.Id = 1, .Selr = 2, .Beg = "2024-03-08", .End = "2024-03-20", .Cs = 20});
         t.Row({.Id = 2, .Selr = 2, .Closed = 0, .Vis = "2024-03-09", .Cs = 20});
         t.Row({.Id = 3, .Vis = "2024-03-15"});
       },
       {"1:10", "2:10", "3:0"}},
      {4,  // a parameter diagnosis, on services of the kind's type
       [](OssidKind& t) {
         t.Prm(10, "DSUN_CD", "'I10'");
         t.Row({.Id = 1, .Ds = "I10"});
         t.Row({.Id = 2, .Usl = 302, .Ds = "I10"});
         t.Row({.Id = 3});
       },
       {"1:10", "2:0", "3:0"}},
      {5,  // a closed row of a parameter service, seller kind 6 too
       [](OssidKind& t) {
         t.Prm(10, "USL_ID", "301");
         t.Row({.Id = 1, .Selr = 6, .Usl = 301});
         t.Row({.Id = 2, .Selr = 3, .Closed = 0, .Usl = 301, .Sl = 40});
         t.Row({.Id = 3, .Closed = 0, .Usl = 301, .Vis = "2024-03-07"});
         t.Row({.Id = 4});
       },
       {"1:10", "2:10", "3:0", "4:0"}},
      {6,  // a policy with neither series nor number
       [](OssidKind& t) {
         t.Row({.Id = 1, .Ins = 1});
         t.Row({.Id = 2, .Ins = 2});
         t.Row({.Id = 3});
       },
       {"1:10", "2:0", "3:0"}},
      {7,  // the age on the visit day, bounds included; the day without the service key
       [](OssidKind& t) {
         t.Prm(10, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "0, 2");
         t.Row({.Id = 1, .Ins = 2});
         t.Row({.Id = 2, .Closed = 0, .Usl = 302});
         t.Row({.Id = 3, .Vis = "2024-03-06"});
         t.Row({.Id = 4, .Vis = "2024-04-05", .Ins = 2});
       },
       {"1:10", "2:10", "3:0", "4:0"}},
      {8,  // a parameter group under the patient's own policy
       [](OssidKind& t) {
         t.Prm(10, "USLGRP_CD", "2");
         t.Row({.Id = 1});
         t.Row({.Id = 2, .Prs = 2, .PrsPar = 1});
         t.Row({.Id = 3, .Usl = 301});
       },
       {"1:10", "2:0", "3:0"}},
      {9,  // the case's closing visit service, sex, goal and age on its end; cases only
       [](OssidKind& t) {
         t.Sql("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, VISGL_CD) VALUES (50, 1, '2024-03-05', 2)")
             .Sql("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED) VALUES (50, 50, 401, "
                   "40, 1)");
         t.Prm(10, "USL_ID, PRS_SEX, VISGL_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "401, 'Ж', 2, 0, 2");
         t.Row({.Id = 1, .Selr = 3, .Sl = 40, .VisMd = 50});
         t.Row({.Id = 2, .Selr = 3, .Closed = 0, .Sl = 40});
         t.Row({.Id = 3, .Selr = 3, .Closed = 0, .Usl = 301, .Sl = 40});
         t.Row({.Id = 4, .VisMd = 50});
         t.Row({.Id = 5, .Selr = 3, .End = "2024-04-05", .Sl = 41, .VisMd = 50});
       },
       {"1:10", "2:10", "3:0", "4:0", "5:0"}},
      {10,  // a service of a parameter group with the age in its range
       [](OssidKind& t) {
         t.Prm(10, "USLGRP_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "2, 0, 2");
         t.Row({.Id = 1});
         t.Row({.Id = 2, .Prs = 2, .PrsPar = 2});
         t.Row({.Id = 3, .Usl = 301});
       },
       {"1:10", "2:0", "3:0"}},
      {11,  // a status paired with the service group
       [](OssidKind& t) {
         t.Prm(10, "SCST_ID, USLGRP_CD", "5, 2");
         t.Status(1, 5, "2024-03-01");
         t.Row({.Id = 1});
         t.Row({.Id = 2, .Usl = 301});
       },
       {"1:10", "2:0"}},
      {12,  // a privilege paired with the group: its begin only, not its end
       [](OssidKind& t) {
         t.Prm(10, "PRVLG_ID, USLGRP_CD", "7, 2");
         t.Prvlg(1, 7, "2024-03-01", "2024-03-03");
         t.Row({.Id = 1});
         t.Row({.Id = 2, .Vis = "2024-02-20"});
       },
       {"1:10", "2:0"}},
      {13,  // a parameter diagnosis under a policy without series and number
       [](OssidKind& t) {
         t.Prm(10, "DSUN_CD", "'I10'");
         t.Row({.Id = 1, .Ds = "I10", .Ins = 1});
         t.Row({.Id = 2, .Ds = "I10", .Ins = 2});
         t.Row({.Id = 3, .Ins = 1});
       },
       {"1:10", "2:0", "3:0"}},
      {14,  // a parameter diagnosis with the age: the diagnosis is in the key
       [](OssidKind& t) {
         t.Prm(10, "DSUN_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "'J06.9', 0, 2");
         t.Row({.Id = 1});
         t.Row({.Id = 2, .Closed = 0, .Ds = "I10"});
         t.Row({.Id = 3, .Prs = 2});
       },
       {"1:10", "2:0", "3:0"}},
      {16,  // a parameter service with the age, open rows and seller kind 5 too
       [](OssidKind& t) {
         t.Prm(10, "USL_ID, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "300, 0, 2");
         t.Row({.Id = 1, .Selr = 3, .Closed = 0, .Sl = 40});
         t.Row({.Id = 2, .Prs = 2});
         t.Row({.Id = 3, .Selr = 5, .Closed = 0, .Cs = 21});
       },
       {"1:10", "2:0", "3:10"}},
      {17,  // the age under a policy without series and number: the policy is in the key
       [](OssidKind& t) {
         t.Prm(10, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "0, 2");
         t.Row({.Id = 1, .Ins = 1});
         t.Row({.Id = 2, .Closed = 0, .Usl = 302, .Ins = 1});
         t.Row({.Id = 3, .Ins = 2});
       },
       {"1:10", "2:10", "3:0"}},
      {18,  // as 16 under a policy without series and number
       [](OssidKind& t) {
         t.Prm(10, "USL_ID, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "300, 0, 2");
         t.Row({.Id = 1, .Ins = 1});
         t.Row({.Id = 2, .Vis = "2024-03-04", .Ins = 2});
       },
       {"1:10", "2:0"}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.Crit);
    Clear();
    Kind(10, c.Crit);
    c.Arrange(*this);
    ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
    EXPECT_EQ(Kinds(), c.Expected);
    // One region type at a time gives the same kinds as both together.
    Sql("UPDATE REESTR SET OSSIDTP_CD = NULL").Flush();
    ASSERT_TRUE(OnWrite([this] { return Module->SetOssidTpByCrit(Item, 1) && Module->SetOssidTpByCrit(Item, 2); }))
        << qPrintable(Module->LastError());
    EXPECT_EQ(Kinds(), c.Expected);
  }
}

// The lower priority wins, the kind code between equal priorities;
// disabled kinds and criteria, criterion 15 and unknown ones give nothing.
TEST_F(OssidKind, PrecedenceAndDisabledKinds) {
  Kind(12, 4, 2);
  Kind(11, 1, 1);
  Prm(11, "DSUN_CD, USL_ID", "'J06.9', 300");
  Prm(12, "DSUN_CD", "'J06.9'");
  Prm(12, "DSUN_CD", "'I10'");
  Row({.Id = 1});
  Row({.Id = 2, .Ds = "I10"});
  ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
  EXPECT_EQ(Kinds(), (QStringList{"1:11", "2:12"}));

  Sql("UPDATE OSSIDTPCRIT SET OSSIDTPCRT_PRTY = 2");
  Kind(13, 13, 2);
  Kind(9, 6, 2);
  Sql("UPDATE REESTR SET PRSINS_ID = 1");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Kinds(), (QStringList{"1:9", "2:9"}));

  Sql("UPDATE OSSIDTYPE SET OSSIDTP_ENABLED = 0 WHERE OSSIDTP_CD = 9")
      .Sql("UPDATE OSSIDTPCRIT SET OSSIDTPCRT_CHECKED = 0 WHERE OSSIDTPCRT_ID = 1");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Kinds(), (QStringList{"1:12", "2:12"}));

  Sql("DELETE FROM OSSIDTYPE");
  Kind(20, 15, 0);
  Kind(21, 99, 0);
  Prm(20, "DSUN_CD", "'J06.9'");
  ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
  EXPECT_EQ(Kinds(), (QStringList{"1:0", "2:0"}));
}

// Only compulsory-insurance rows of region types 1 and 2 get a kind, and
// only the rows of the item; a kind on another item's row stays.
TEST_F(OssidKind, OnlyInsuranceRowsOfRegionTypesOneAndTwo) {
  Kind(10, 4);
  Prm(10, "DSUN_CD", "'J06.9'");
  Row({.Id = 1});
  Row({.Id = 2, .RgnTp = 2});
  Row({.Id = 3, .RgnTp = 3});
  Row({.Id = 4, .Tpp = "2"});
  Row({.Id = 5, .Tpp = "NULL"});
  Row({.Id = 6, .Item = 2});
  Sql("UPDATE REESTR SET OSSIDTP_CD = 77 WHERE VISUSL_ID IN (3, 6)");
  ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
  EXPECT_EQ(Kinds(), (QStringList{"1:10", "2:10", "3:0", "4:0", "5:0", "6:77"}));
}

// A kind asking for SNILS passes patient 2 over under criteria 2, 3, 11 and
// 12 only.
TEST_F(OssidKind, SnilsOnlyForStatusAndPrivilegeCriteria) {
  struct Case {
    int Crit;
    QString Cols, Values;
    const char* Expected;
  };
  for (const Case& c : {Case{2, "SCST_ID", "5", "2:0"}, Case{3, "PRVLG_ID", "7", "2:0"},
                        Case{11, "SCST_ID, USLGRP_CD", "5, 2", "2:0"}, Case{12, "PRVLG_ID, USLGRP_CD", "7, 2", "2:0"},
                        Case{4, "DSUN_CD", "'J06.9'", "2:10"}, Case{8, "USLGRP_CD", "2", "2:10"}}) {
    SCOPED_TRACE(c.Crit);
    Clear();
    Kind(10, c.Crit, 1, 3, 1);
    Prm(10, c.Cols, c.Values);
    for (int prs : {1, 2}) {
      Status(prs, 5, "2024-01-01");
      Prvlg(prs, 7, "2024-01-01");
      Row({.Id = prs, .Prs = prs, .PrsPar = prs});
    }
    ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
    EXPECT_EQ(Kinds(), (QStringList{"1:10", c.Expected}));
  }
}

// A status begun on the course's begin and ended before its end: criterion
// 2 leaves the course, criterion 11 gives it the kind.
TEST_F(OssidKind, StatusEndedInsideTheCourse) {
  for (int crit : {2, 11}) {
    SCOPED_TRACE(crit);
    Clear();
    Kind(10, crit);
    Prm(10, "SCST_ID, USLGRP_CD", "5, 2");
    Status(1, 5, "2024-03-01", "2024-03-10");
    Row({.Id = 1, .Selr = 2, .Beg = "2024-03-01", .End = "2024-03-15", .Cs = 20});
    Row({.Id = 2, .Selr = 2, .Closed = 0, .Vis = "2024-03-12", .Cs = 20});
    ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
    EXPECT_EQ(Kinds(), crit == 2 ? (QStringList{"1:0", "2:0"}) : (QStringList{"1:10", "2:10"}));
  }
}

// A failing statement stops the walk with the database's text; the kind
// step alone rolls back, the rows keep their former kinds.
TEST_F(OssidKind, FailingStatementRollsBack) {
  Fix().Exec("CREATE EXCEPTION E_KIND_TEST 'Вид реестра запрещен'")
      .Exec("CREATE TRIGGER REESTR_KIND_TEST FOR REESTR BEFORE UPDATE AS BEGIN IF (NEW.OSSIDTP_CD = 11) THEN "
            "EXCEPTION E_KIND_TEST; END")
      .HdItm(1, 202403, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  Kind(10, 4, 1);
  Kind(11, 1, 2);
  Prm(10, "DSUN_CD", "'J06.9'");
  Prm(11, "DSUN_CD, USL_ID", "'I10', 300");
  Row({.Id = 1});
  Row({.Id = 2, .Ds = "I10"});
  Flush();
  EXPECT_FALSE(OnWrite([this] { return Module->SetOssidTpByCrit(Item, 1); }));
  EXPECT_TRUE(Module->LastError().contains(QStringLiteral("Вид реестра запрещен"))) << qPrintable(Module->LastError());
  Sql("UPDATE REESTR SET OSSIDTP_CD = 5").Flush();
  MsgRecorder msgs;
  EXPECT_FALSE(Module->SetOssidTpLst(QStringLiteral("1")));
  EXPECT_TRUE(msgs.Last().contains(QStringLiteral("Вид реестра запрещен"))) << qPrintable(msgs.Last());
  EXPECT_EQ(Kinds(), (QStringList{"1:5", "2:5"}));
}

// The age function of the database equals the program's years and months.
TEST_F(OssidKind, AgeFunctionEqualsTheProgramsAge) {
  const QDate d[][2] = {{QDate(2020, 3, 15), QDate(2024, 4, 10)}, {QDate(2020, 3, 15), QDate(2024, 3, 10)},
                        {QDate(2020, 3, 15), QDate(2024, 3, 15)}, {QDate(2020, 1, 31), QDate(2020, 2, 29)},
                        {QDate(2020, 2, 29), QDate(2021, 2, 28)}, {QDate(2020, 2, 29), QDate(2024, 2, 29)},
                        {QDate(2020, 2, 29), QDate(2021, 3, 1)},  {QDate(2019, 12, 31), QDate(2020, 1, 1)},
                        {QDate(2021, 5, 31), QDate(2021, 6, 30)}, {QDate(2022, 3, 5), QDate(2024, 3, 5)},
                        {QDate(2022, 3, 5), QDate(2024, 3, 4)},   {QDate(2022, 3, 5), QDate(2024, 4, 5)},
                        {QDate(2024, 5, 20), QDate(2024, 5, 20)}, {QDate(2024, 5, 20), QDate(2024, 5, 1)},
                        {QDate(2020, 12, 31), QDate(2024, 11, 30)}, {QDate(1950, 7, 1), QDate(2024, 6, 30)}};
  DtMdObj()->IBTrWrite()->StartTransaction();
  for (const auto& p : d) {
    TIBSQL* q = DtMdObj()->RunShared(QStringLiteral("SELECT OSSID_YEARS_MONTHS(:A, :B) FROM RDB$DATABASE"),
                                     {{QStringLiteral("A"), p[0]}, {QStringLiteral("B"), p[1]}}, true);
    const std::optional<double> age = YearsMonthsBetween(TBirthDate(p[0]), p[1]);
    EXPECT_EQ(q->Fields(0).IsNull() ? QStringLiteral("NULL") : QString::number(q->Fields(0).AsVariant().toDouble(), 'f', 2),
              age ? QString::number(*age, 'f', 2) : QStringLiteral("NULL"))
        << qPrintable(p[0].toString(Qt::ISODate) + " " + p[1].toString(Qt::ISODate));
    q->Close();
  }
  TIBSQL* q = DtMdObj()->RunShared(QStringLiteral("SELECT OSSID_YEARS_MONTHS(NULL, :B) FROM RDB$DATABASE"),
                                   {{QStringLiteral("B"), QDate(2024, 1, 1)}}, true);
  EXPECT_TRUE(q->Fields(0).IsNull());
  q->Close();
  DtMdObj()->IBTrWrite()->Commit();
}

// The calculation gives the gathered rows their kinds under its own step;
// without substitution and kept accounts the step is left out.
TEST_F(OssidKind, CalculationRunsTheKindStep) {
  class TLog : public TOssidProgress {
  public:
    void AddLogLine(const QString& text) override { Lines << text; }
    void CloseLogLine(const QString& elapsed) override {
      if (!Lines.isEmpty() && Lines.last().endsWith(QLatin1String("..."))) Lines.last().chop(3);
      if (!Lines.isEmpty()) Lines.last() += elapsed;
    }
    void SetItemLabel(const QString&) override {}
    void StepItem() override { ++Steps; }
    void StepAll() override {}
    QStringList Lines;
    int Steps = 0;
  } log;
  Fix().Exec("UPDATE USL SET SELR_CD = 1 WHERE USL_CD = 300")
      .Region(QStringLiteral("72"), 1)
      .Insurer(1, QStringLiteral("72"))
      .Exec("UPDATE PERSINS SET INSC_CD = 1, PRSINS_DT_BEG = '2023-01-01' WHERE PRSINS_ID = 2")
      .Exec("DELETE FROM PERSINS WHERE PRSINS_ID = 1")
      .HdItm(1, 202403, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Visit(100, 1, cLpu, QDate(2024, 3, 5))
      .VisitService(100, 100, 300, 1)
      .Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) VALUES (1, 100, 'J06.9', 1, 1)");
  Kind(10, 7);
  Prm(10, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "0, 2");
  Flush();
  Module->SetProgressWnd(&log);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Kinds(), QStringList{"100:10"});
  EXPECT_EQ(log.Lines.filter(QRegularExpression(QStringLiteral("^Подстановка вида реестра: \\d\\d:\\d\\d:\\d\\d$"))).size(),
            1)
      << qPrintable(log.Lines.join('\n'));
  EXPECT_EQ(log.Steps, 9);
  log.Lines.clear();
  log.Steps = 0;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), false, errors));
  EXPECT_EQ(Kinds(), QStringList{"100:0"});
  EXPECT_TRUE(log.Lines.filter(QStringLiteral("Подстановка вида реестра")).isEmpty());
  EXPECT_EQ(log.Steps, 9);
}

// The interface operation runs the kind step over the chosen items (the
// library's own settings store, read from the database).
class OssidKindIntf : public DbTest {};

TEST_F(OssidKindIntf, SetsRegistryKinds) {
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
                 "INSERT INTO USL (USL_CD, USLTP_ID) VALUES (300, 3)",
                 "INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES (4, 1, 1)",
                 "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_ENABLED) VALUES (10, 4, 3, 1)",
                 "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, DSUN_CD) VALUES (10, 'J06.9')"});
  for (int item : {1, 2, 3})
    ExecCommitted({QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, "
                                  "OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES (%1, 202403, 5, 1, "
                                  "'2024-03-01', '2024-03-31', 0)")
                       .arg(item),
                   QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, VISUSL_ID, SELR_CD, PRSSL_CLOSED, TPP_CD, "
                                  "RGNTP_CD, USL_ID_OSSID, DSUN_CD) VALUES (%1, %1, 1, 1, 1, 1, 300, 'J06.9')")
                       .arg(item)});
  TReestrPrm prm;
  prm.LPUId = cLpu;
  prm.OssidHdId = 202403;
  prm.OssidHdItmIdSet.Set(QStringLiteral("1,2"));
  auto* obj = new TOssidIntfObj(&prm);
  obj->AddRef();
  ASSERT_TRUE(obj->SetDBHandle(Db()->Handle()));
  EXPECT_TRUE(obj->SetRegistryKind());
  obj->Release();
  EXPECT_EQ(SqlRows(Db(), "SELECT VISUSL_ID, OSSIDTP_CD FROM REESTR ORDER BY 1"),
            (QStringList{"1,10", "2,10", "3,NULL"}));
}

// A generated month of visits, cases and courses gathered into item 1,
// with the kinds' data of KindMonthSql and the further statements; the
// rows as "case|seller|closed|service|operation|begin|registry service|
// region type|kind".
class OssidKindMonth : public OssidKind {
protected:
  void Gather(const QStringList& more) {
    Fix().Exec("DELETE FROM PERSINS").Exec("DELETE FROM PERSHIST").Exec("DELETE FROM PERSON").Exec("DELETE FROM USL");
    const int patients = 60;
    QStringList month = VisitBooksSql(patients) + VisitMonthSql(cLpu, 1, 300, patients) +
                        CaseMonthSql(cLpu, 1, 40, patients, 5000) + CourseMonthSql(cLpu, 1, 40, 5, patients, true);
    month += KindMonthSql();
    TIBTransaction* tr = DtMdObj()->IBTrWrite();
    tr->StartTransaction();
    ExecVisitSql(tr, month);
    tr->Commit();
    TOssidHdItmParam item;
    item.Id = 1;
    item.OssidHdId = cVisitMonthHd;
    item.LpuId = cLpu;
    item.TppCd = cVisitMonthOms;
    item.DtBeg = QDate(2024, 3, 1);
    item.DtEnd = QDate(2024, 3, 31);
    QStringList errors;
    int counter = 0;
    ASSERT_TRUE(OnWrite([&] {
      return Module->LoadVisits(item, errors, counter) && Module->LoadCases(item, errors, counter) &&
             Module->CorrCaseHeaders(item.Id) && Module->LoadCourses(item, 2, errors, counter) &&
             Module->LoadCourses(item, 5, errors, counter);
    })) << qPrintable(Module->LastError());
    ExecCommittedOn(Db(), more);
  }
  QStringList MonthRows() {
    return SqlRows(Db(), QStringLiteral(
        "SELECT OSSID_CASE_ID || '|' || SELR_CD || '|' || PRSSL_CLOSED || '|' || COALESCE(VISUSL_ID, 0) || '|' || "
        "COALESCE(PRSCSOP_ID, 0) || '|' || COALESCE(CAST(DT_BEG AS VARCHAR(10)), '') || '|' || COALESCE(USL_ID_OSSID, 0) || "
        "'|' || COALESCE(RGNTP_CD, 0) || '|' || COALESCE(OSSIDTP_CD, 0) FROM REESTR ORDER BY 1"));
  }
  // The kinds set-based and row by row from no kinds: both as MonthRows.
  std::pair<QStringList, QStringList> BothWays() {
    Sql("UPDATE REESTR SET OSSIDTP_CD = NULL").Flush();
    EXPECT_TRUE(Run()) << qPrintable(Module->LastError());
    const QStringList set = MonthRows();
    Sql("UPDATE REESTR SET OSSIDTP_CD = NULL").Flush();
    QString err;
    EXPECT_TRUE(OnWrite([&] {
      return SetOssidTpByCritByRow(DtMdObj(), 1, 1, err) && SetOssidTpByCritByRow(DtMdObj(), 1, 2, err);
    })) << qPrintable(err);
    return {set, MonthRows()};
  }
};

// The set-based walk and the row-by-row form give the same kinds on a
// generated month of visits, cases and courses, under kinds of criteria 2
// and 9 that overlap.
TEST_F(OssidKindMonth, SameKindsAsRowByRow) {
  QStringList more;
  for (const auto& [code, crit, prty, uslTp, snils] :
       std::vector<std::tuple<int, int, int, int, int>>{{20, 2, 1, 3, 1}, {21, 2, 1, 1, 0}, {22, 9, 2, 3, 0},
                                                        {23, 2, 2, 3, 0}, {19, 9, 1, 3, 0}}) {
    more << QStringLiteral("UPDATE OR INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) "
                           "VALUES (%1, %2, 1) MATCHING (OSSIDTPCRT_ID)")
                .arg(crit)
                .arg(prty)
         << QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_SNILS_REQ, "
                           "OSSIDTP_ENABLED) VALUES (%1, %2, %3, %4, 1)")
                .arg(code)
                .arg(crit)
                .arg(uslTp)
                .arg(snils);
  }
  more << "UPDATE OSSIDTPCRIT SET OSSIDTPCRT_PRTY = 1"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, SCST_ID) VALUES (20, 1)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, SCST_ID) VALUES (21, 1)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, SCST_ID) VALUES (21, 2)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, SCST_ID) VALUES (21, 3)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, SCST_ID) VALUES (23, 2)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, SCST_ID) VALUES (23, 3)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, USL_ID, PRS_SEX, VISGL_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END) "
          "VALUES (19, 401, 'Ж', 1, 10.00, 60.00)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, USL_ID, PRS_SEX, VISGL_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END) "
          "VALUES (22, 401, 'М', 2, 0, 50.05)"
       << "INSERT INTO OSSIDTPPRM (OSSIDTP_CD, USL_ID, PRS_SEX, VISGL_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END) "
          "VALUES (22, 401, 'Ж', 1, 0, 99)";
  Gather(more);
  const auto [set, byRow] = BothWays();
  ASSERT_GT(set.size(), 300);
  EXPECT_EQ(set, byRow);
  // Every kind reached some rows, and some rows stayed without a kind.
  for (const char* kind : {"|20", "|21", "|22", "|23", "|19", "|0"})
    EXPECT_FALSE(set.filter(QRegularExpression(QStringLiteral("\\%1$").arg(QLatin1String(kind)))).isEmpty()) << kind;
}

// Every criterion routine against the row-by-row form on the generated
// month: each criterion's kinds alone, then all of them at once in mixed
// priorities. The parameter rows name what the month has (its diagnoses,
// services, groups, statuses, privilege 7, age ranges); some policies get
// a number, some a blank series.
TEST_F(OssidKindMonth, EveryCriterionAsRowByRow) {
  QStringList more = {"UPDATE PERSINS SET PRSINS_POLICY_NMB = 'N' || PRSINS_ID WHERE MOD(PRSINS_ID, 3) = 0",
                      "UPDATE PERSINS SET PRSINS_POLICY_SER = ' ' WHERE MOD(PRSINS_ID, 5) = 0"};
  const int crits[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18};
  for (int crit : crits) {
    const int code = 100 + crit;
    more << QStringLiteral("UPDATE OR INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) "
                           "VALUES (%1, %2, 1) MATCHING (OSSIDTPCRT_ID)")
                .arg(crit)
                .arg((crit * 7) % 5)
         << QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_SNILS_REQ, "
                           "OSSIDTP_ENABLED) VALUES (%1, %2, %3, %4, 1)")
                .arg(code)
                .arg(crit)
                .arg(crit == 8 || crit == 16 ? 1 : 3)
                .arg(crit == 3 || crit == 11 ? 1 : 0);
  }
  // A second kind of service type 1 for a few criteria.
  for (int crit : {1, 5, 7, 10})
    more << QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_SNILS_REQ, "
                           "OSSIDTP_ENABLED) VALUES (%1, %2, 1, 0, 1)")
                .arg(200 + crit)
                .arg(crit);
  const auto prm = [&more](int kind, const char* cols, const char* values) {
    more << QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTP_CD, %1) VALUES (%2, %3)")
                .arg(QLatin1String(cols))
                .arg(kind)
                .arg(QString::fromUtf8(values));
  };
  // The diagnoses and services the month's rows have.
  const auto fromRows = [&more](int kind, const char* cols, const char* select) {
    more << QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTP_CD, %1) SELECT %2, %3")
                .arg(QLatin1String(cols))
                .arg(kind)
                .arg(QLatin1String(select));
  };
  fromRows(101, "DSUN_CD, USL_ID", "D, U FROM (SELECT FIRST 6 DISTINCT DSUN_CD AS D, USL_ID_OSSID AS U FROM REESTR "
                                   "WHERE DSUN_CD IS NOT NULL AND USL_ID_OSSID IS NOT NULL ORDER BY 1, 2)");
  fromRows(201, "DSUN_CD, USL_ID", "D, U FROM (SELECT FIRST 6 DISTINCT DSUN_CD AS D, USL_ID_OSSID AS U FROM REESTR "
                                   "WHERE DSUN_CD IS NOT NULL AND USL_ID_OSSID IS NOT NULL ORDER BY 1 DESC, 2)");
  prm(102, "SCST_ID", "1");
  prm(102, "SCST_ID", "3");
  prm(103, "PRVLG_ID", "7");
  fromRows(104, "DSUN_CD", "D FROM (SELECT FIRST 2 DISTINCT DSUN_CD AS D FROM REESTR WHERE DSUN_CD IS NOT NULL ORDER BY 1)");
  prm(105, "USL_ID", "400");
  prm(105, "USL_ID", "461");
  prm(205, "USL_ID", "401");
  prm(107, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "0, 18");
  prm(107, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "60, 99");
  prm(207, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "20, 50");
  prm(108, "USLGRP_CD", "1");
  prm(109, "USL_ID, PRS_SEX, VISGL_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "401, 'Ж', 1, 0, 99");
  prm(110, "USLGRP_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "2, 0, 40");
  prm(110, "USLGRP_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "30, 20, 70");
  prm(210, "USLGRP_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "1, 0, 99");
  prm(111, "SCST_ID, USLGRP_CD", "1, 2");
  prm(111, "SCST_ID, USLGRP_CD", "2, 30");
  prm(112, "PRVLG_ID, USLGRP_CD", "7, 2");
  prm(112, "PRVLG_ID, USLGRP_CD", "7, 30");
  fromRows(113, "DSUN_CD", "D FROM (SELECT FIRST 3 DISTINCT DSUN_CD AS D FROM REESTR WHERE DSUN_CD IS NOT NULL ORDER BY 1 DESC)");
  fromRows(114, "DSUN_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END",
           "D, 10, 70 FROM (SELECT FIRST 4 DISTINCT DSUN_CD AS D FROM REESTR WHERE DSUN_CD IS NOT NULL ORDER BY 1)");
  prm(116, "USL_ID, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "401, 0, 50");
  prm(116, "USL_ID, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "404, 10, 80");
  prm(117, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "30, 70");
  prm(118, "USL_ID, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "400, 20, 99");
  prm(118, "USL_ID, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "460, 0, 99");
  Gather(more);
  for (int crit : crits) {
    SCOPED_TRACE(crit);
    Sql(QStringLiteral("UPDATE OSSIDTYPE SET OSSIDTP_ENABLED = IIF(OSSIDTPCRT_ID = %1, 1, 0)").arg(crit)).Flush();
    const auto [set, byRow] = BothWays();
    ASSERT_GT(set.size(), 300);
    EXPECT_EQ(set, byRow);
    // The criterion's kind reached some rows.
    EXPECT_FALSE(set.filter(QRegularExpression(QStringLiteral("\\|%1$").arg(100 + crit))).isEmpty());
  }
  Sql("UPDATE OSSIDTYPE SET OSSIDTP_ENABLED = 1").Flush();
  const auto [set, byRow] = BothWays();
  EXPECT_EQ(set, byRow);
  EXPECT_FALSE(set.filter(QRegularExpression(QStringLiteral("\\|0$"))).isEmpty());
}
}  // namespace
