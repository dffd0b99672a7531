// The registry row: the writer's checks and stored values, and the lookups
// the gatherers fill a row with (policy and insurer, card number,
// privilege, child labour units, course end, header of a course segment).
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBTransaction.h"
#include "RegistryFixture.h"
#include "SqlRows.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// The insurer periods below are laid around this day: those ending on 31.12.2023 are closed on it,
// while insurer 8, begun on 01.01.2024, is active.
const QDate cDay(2024, 3, 15);

// Gives each test a new module on the fixture's database and a record with default values, in
// which only the patient, the representative and the header item are filled. The lookup tests use
// the module alone.
class OssidRow : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    Module = std::make_unique<TDtMdOssidIB>(nullptr, DtMdObj());
    TDtMdOssidIB::InitOssidRec(Rec);
    Rec.PRS_CD = Rec.PRS_CD_PAR = 7;
    Rec.OSSIDHDITM_ID = 11;
  }
  void TearDown() override {
    // The module was built on the base fixture's object, so it goes before that fixture is taken
    // down.
    Module.reset();
    RegistryTest::TearDown();
  }
  // Writes the record in a transaction of its own, committed.
  bool Write(const TOssidRec& rec) {
    // The commit follows a refused write too. A row that a refusal had left behind would thus be
    // committed, and RowCount would find it.
    DtMdObj()->IBTrWrite()->StartTransaction();
    const bool ok = Module->WriteOssidRow(rec);
    DtMdObj()->IBTrWrite()->Commit();
    return ok;
  }
  int RowCount() { return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM REESTR")).toInt(); }

  std::unique_ptr<TDtMdOssidIB> Module;
  TOssidRec Rec;
};

// The order matters as well as the names: the test of the stored values selects by this list and
// compares the values by position.
TEST_F(OssidRow, ColumnListHoldsTheSixtyOneWrittenColumns) {
  const QStringList& cols = OssidRowColumns();
  EXPECT_EQ(cols.size(), 61);
  EXPECT_EQ(QSet<QString>(cols.begin(), cols.end()).size(), 61);
  EXPECT_EQ(cols.first(), QStringLiteral("OSSIDHD_ID"));
  EXPECT_EQ(cols.last(), QStringLiteral("PLCVIS_ID"));
  EXPECT_FALSE(cols.contains(QStringLiteral("PRGTP_ID")));
  EXPECT_FALSE(cols.contains(QStringLiteral("USLTP_ID")));
}

TEST_F(OssidRow, DefaultsOfARecord) {
  EXPECT_TRUE(VarIsNull(Rec.VIS_DT));
  EXPECT_TRUE(VarIsNull(Rec.USL_ID_OSSID));
  EXPECT_EQ(Rec.DT_BEG, QDate::currentDate());
  EXPECT_EQ(Rec.SELR_CD, -1);
  EXPECT_DOUBLE_EQ(Rec.OSSID_PAY_CF, 1.0);
  EXPECT_DOUBLE_EQ(Rec.OSSID_UET_CF, 1.0);
  EXPECT_DOUBLE_EQ(TDtMdOssidIB::GetUetCf(3.5), 1.0);
}

// Code sets over their widths stop the row with a message naming the
// patient; nothing is written. A set of exactly the width is written.
TEST_F(OssidRow, CodeSetsOverTheirWidthAreRefused) {
  const QString set24(24, QLatin1Char('1')), set25(25, QLatin1Char('2')), ds129(129, QLatin1Char('A'));
  struct Case {
    const char* Name;
    QVariant TOssidRec::*Field;
    QString Value;
    QString Message;
  };
  const Case cases[] = {
      {"special cases 25", &TOssidRec::SPCOCCUR_CD_SET, set25,
       QStringLiteral("Набор кодов особых случаев: %1 для пациента: 7 превышает 24 символов!").arg(set25)},
      {"accompanying 129", &TOssidRec::DSUN_CD_SET_SOP, ds129,
       QStringLiteral("Набор кодов сопутствующих заболеваний: %1 для пациента: 7 превышает 128 символов!").arg(ds129)},
      {"complicating 129", &TOssidRec::DSUN_CD_SET_OSL, ds129,
       QStringLiteral("Набор кодов осложняющих заболеваний: %1 для пациента: 7 превышает 128 символов!").arg(ds129)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from the record of SetUp again; a long set left from the case before could
    // bring its own message instead.
    TOssidRec rec = Rec;
    rec.*c.Field = c.Value;
    EXPECT_FALSE(Write(rec));
    EXPECT_EQ(Module->LastError(), c.Message);
    EXPECT_EQ(RowCount(), 0);
  }
  TOssidRec rec = Rec;
  rec.SPCOCCUR_CD_SET = set24;
  rec.DSUN_CD_SET_SOP = QString(128, QLatin1Char('B'));
  ASSERT_TRUE(Write(rec)) << Module->LastError().toStdString();
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT SPCOCCUR_CD_SET, CHAR_LENGTH(DSUN_CD_SET_SOP) FROM REESTR")),
            QStringList(set24 + QStringLiteral(",128")));
  // The refusals above left a message in the same module, so an empty text here shows that a
  // successful write clears it.
  EXPECT_TRUE(Module->LastError().isEmpty());
}

// A record with every field set reads back with the same values; a fresh
// record writes its defaults, NULL for an empty visit date, new
// identifiers, and the course price is 0 in every row. The statement is
// prepared once for both rows.
TEST_F(OssidRow, StoredValuesOfAFullAndAnEmptyRecord) {
  TOssidRec r = Rec;
  r.OSSIDHD_ID = 202403;
  r.PRS_CD = 7;
  r.PRS_CD_PAR = 8;
  r.USL_ID = 101;
  r.USL_ID_OSSID = 102;
  r.DSUN_CD = QStringLiteral("J06.9");
  r.DSCH_CD = 2;
  r.VIS_DT = QDateTime(cDay, QTime(10, 30));  // written as its date
  r.SPCOCCUR_CD_SET = QStringLiteral("1, 4");
  r.VISUSL_QTY = 2.5;
  r.DT_BEG = QDate(2024, 3, 1);
  r.DT_END = QDate(2024, 3, 31);
  r.TPP_CD = 1;
  r.INSC_CD = 5;
  r.RGN_CD = QStringLiteral("72");
  r.RGNTP_CD = 1;
  r.VISMD_CD = 301;
  r.MDPRSSET_ID = 40;
  r.PRSCS_CD = 501;
  r.PRSCS_ID_PAR = 500;
  r.PRSSL_ID = 601;
  r.PRSSL_CLOSED = 1;
  r.SELR_CD = 3;
  r.MDHLPFRM_ID = 3;
  r.OSSIDACCTP_ID = 2;
  r.VISMD_CNT = 4;
  r.LPU_ID_DIR = 9;
  r.PRSCS_NMB = 12;
  r.PRSDIR_CD = 701;
  r.PRSPRVLG_ID = 801;
  r.USLPR_PRICE = 123.45;
  r.PRSINS_ID = 901;
  r.CNTRCT_ID = 21;
  r.CNTRCTANNX_ID = 22;
  r.MDPRSSET_ID_DIR = 41;
  r.RSLTOBR_ID = 301;
  r.ISHDZAB_ID = 302;
  r.PRFMD_ID = 77;
  r.CLCR_CD = 2;
  r.PRSCSOP_ID = 1001;
  r.DSUN_CD_SET_SOP = QStringLiteral("I10, E11");
  r.DSUN_CD_SET_OSL = QStringLiteral("N18");
  r.VISGL_ID = 3;
  r.OSSID_SL_UUID = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
  r.OSSID_USL_UUID = QStringLiteral("1A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
  r.OSSID_REHAB = true;
  r.OSSID_NPL = 3;
  // Stored with two decimals: 0.755 reads back as 0.76 and 3.456 below as 3.46, while 1.25 stays.
  // CFDFTR_VAL keeps five, so 1.123456 becomes 1.12346.
  r.OSSID_PAY_CF = 0.755;
  r.OSSID_UET_CF = 1.25;
  r.OSSID_UET_QTTY = 3.456;
  r.VISUSL_ID = 1101;
  r.PRSSLONC_ID = 1201;
  r.PODR_ID = 31;
  r.PRSCRD_NMB_EXT = QString(40, QLatin1Char('9'));  // 38 are written
  r.OSSID_CASE_ID = 17;
  r.PRSDSP_STATE = 1;
  r.MDHLPTP_ID = 13;
  r.CFDFTR_VAL = 1.123456;
  r.PLCVIS_ID = 2;
  r.PRGTP_ID = 5;  // not written
  ASSERT_TRUE(Write(r)) << Module->LastError().toStdString();
  TOssidRec empty = Rec;
  // Case numbers 17 and 18 fix the order of the select below: rows[0] is the full record and
  // rows[1] the empty one.
  empty.OSSID_CASE_ID = 18;
  ASSERT_TRUE(Write(empty)) << Module->LastError().toStdString();

  QStringList cols = OssidRowColumns();
  // The server turns the identifiers into their text form of 36 characters, so they can be
  // compared with the strings given above.
  for (QString& c : cols)
    if (c.endsWith(QLatin1String("_UUID"))) c = QStringLiteral("UUID_TO_CHAR(%1)").arg(c);
  const QStringList rows =
      SqlRows(Db(), QStringLiteral("SELECT %1 FROM REESTR ORDER BY OSSID_CASE_ID").arg(cols.join(QStringLiteral(", "))));
  ASSERT_EQ(rows.size(), 2);
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  // SqlRows joins the columns with commas, and a comma inside a value cuts it too: the set "1, 4"
  // gives 1| 4 and "I10, E11" gives I10| E11, hence 63 parts for 61 columns. The 0 after 123.45 is
  // the course price, which the test does not set.
  EXPECT_EQ(rows[0].split(QLatin1Char(',')).join(QLatin1Char('|')).toStdString(),
            (QStringLiteral("202403|11|7|8|101|102|J06.9|2|15.03.2024|1| 4|2.5|01.03.2024|31.03.2024|1|5|72|1|"
                           "301|40|501|500|601|1|3|3|2|4|9|12|701|801|123.45|0|901|21|22|41|301|302|77|2|1001|I10| "
                           "E11|N18|3|0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9|1A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9|1|3|"
                           "0.76|1.25|3.46|1101|1201|31|") +
                QString(38, QLatin1Char('9')) + QStringLiteral("|17|1|13|1.12346|2")).toStdString());
  const QStringList e = rows[1].split(QLatin1Char(','));
  // The empty record has no value with a comma, so there is one part per column, and a position in
  // the column list picks the right value.
  ASSERT_EQ(e.size(), 61);
  // cols cannot serve here: its identifier names were replaced by UUID_TO_CHAR calls and would not
  // be found.
  const QStringList named = OssidRowColumns();
  auto at = [&](const char* name) { return e[named.indexOf(QLatin1String(name))]; };
  EXPECT_EQ(at("VIS_DT"), QStringLiteral("NULL"));
  EXPECT_EQ(at("DT_BEG"), today);
  EXPECT_EQ(at("PRSCS_PRICE"), QStringLiteral("0"));
  EXPECT_EQ(at("SELR_CD"), QStringLiteral("-1"));
  EXPECT_EQ(at("OSSID_PAY_CF"), QStringLiteral("1"));
  EXPECT_EQ(at("OSSID_REHAB"), QStringLiteral("0"));
  EXPECT_EQ(at("USL_ID_OSSID"), QStringLiteral("NULL"));
  EXPECT_EQ(at("OSSID_SL_UUID").size(), 36);  // made by the table's trigger
  EXPECT_NE(at("OSSID_SL_UUID"), at("OSSID_USL_UUID"));
}

// A server error gives the error text with the statement; nothing stays written.
TEST_F(OssidRow, ServerErrorNamesTheStatement) {
  Rec.RGN_CD = QStringLiteral("723");  // wider than the column
  DtMdObj()->IBTrWrite()->StartTransaction();
  EXPECT_FALSE(Module->WriteOssidRow(Rec));
  DtMdObj()->IBTrWrite()->Rollback();
  // The server's truncation text has its explanation.
  EXPECT_TRUE(Module->LastError().startsWith(QStringLiteral("Значение длиннее, чем допускает поле базы данных\nError: ")))
      << Module->LastError().toStdString();
  EXPECT_TRUE(Module->LastError().contains(QStringLiteral(", SQL: INSERT INTO REESTR (OSSIDHD_ID, ")));
  EXPECT_EQ(RowCount(), 0);
}

// ---- policy of a row ---------------------------------------------------

class PolicyLst : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    TGlbVar* glb = GlbVarGet(DtMdObj());
    // The lookup takes its payment types from these settings: 1 is compulsory insurance and 3 the
    // budget, which is searched for as 1.
    glb->TppCdOms = 1;
    glb->TppCdBudget = 3;
    Fix().Region("72", 1).Region("45", 2);
    // The last argument names the successor: insurer 6 closed on 31.12.2023 and passes to 8, which
    // begins the next day. Insurer 9 below is closed in the same way but has no successor.
    Fix().Insurer(5, "72").Insurer(6, "45", QDate(2020, 1, 1), QDate(2023, 12, 31), 8);
    Fix().Insurer(8, "45", QDate(2024, 1, 1)).Insurer(9, "72", QDate(2020, 1, 1), QDate(2023, 12, 31));
    // Without a begin date: not active; 11 closed, its successor 10.
    Fix().Insurer(10, "72", QDate()).Insurer(11, "72", QDate(2020, 1, 1), QDate(2023, 12, 31), 10);
    for (int p : {7, 8, 20}) Fix().Patient(p);
    Module = std::make_unique<TDtMdOssidIB>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Module.reset();
    RegistryTest::TearDown();
  }
  // The entries as "owner/region/region type/insurer/policy".
  QStringList Entries(int prsCd, const QVariant& tpp, const QVariant& par = VarNull()) {
    std::vector<TPrsPolicy> list(3);  // the previous entries go
    Errors.clear();
    Module->GetPrsPolicyLst(prsCd, tpp, Errors, list, par, cDay);
    QStringList out;
    auto t = [](const QVariant& v) { return VarIsNull(v) || !v.isValid() ? QStringLiteral("-") : v.toString(); };
    for (const TPrsPolicy& p : list)
      out << QStringList{t(p.PrsCd), t(p.RgnCd), t(p.RgnTpCd), t(p.InscCd), t(p.PrsInsId)}.join(QLatin1Char('/'));
    return out;
  }

  std::unique_ptr<TDtMdOssidIB> Module;
  QStringList Errors;
};

TEST_F(PolicyLst, EntryByPolicyOwnerAndInsurer) {
  // The policies all begin on 01.01.2023, well before cDay, so the outcomes differ by payment
  // type, owner and insurer and not by the policy's date.
  Fix().Policy(101, 7, 1, 5, QDate(2023, 1, 1));                 // own compulsory policy
  Fix().Policy(102, 8, 1, 6, QDate(2023, 1, 1));                 // insurer closed, successor 8 active
  Fix().Policy(103, 20, 1, 9, QDate(2023, 1, 1));                // closed without successor
  Fix().Policy(104, 20, 2, -1, QDate(2023, 1, 1));               // voluntary, no insurer
  Fix().Policy(105, 8, 2, 5, QDate(2023, 1, 1));                 // voluntary: no region type
  Fix().Patient(22).Patient(23);
  Fix().Policy(106, 22, 1, 10, QDate(2023, 1, 1));               // insurer without a begin date
  Fix().Policy(107, 23, 1, 11, QDate(2023, 1, 1));               // its successor without one
  struct Case {
    const char* Name;
    int PrsCd;
    QVariant Tpp, Par;
    QStringList Expected;
    QStringList Errors;
  };
  const QString noInsurer = QStringLiteral("Не найдена активная СМО для пациента с кодом: %1");
  // A type 1 policy whose insurer is not active is dropped whole: patient 20 gets an entry with
  // the code alone, and a message. Type 2 without an insurer keeps policy 104 and is no error. For
  // patient 21 with representative 8 the answer is policy 102: insurer 6 is closed, its successor
  // 8 belongs to region 45 of type 2, and the owner shown is 8. When neither has a policy, the
  // entry keeps the patient's code, 21.
  const Case cases[] = {
      {"own policy", 7, 1, VarNull(), {"7/72/1/5/101"}, {}},
      {"budget looked up as compulsory", 7, 3, VarNull(), {"7/72/1/5/101"}, {}},
      {"no policy, no representative", 21, 1, VarNull(), {"21/-/-/-/-"}, {}},
      {"no active insurer", 20, 1, VarNull(), {"20/-/-/-/-"}, {noInsurer.arg(20)}},
      {"Null payment type", 7, VarNull(), VarNull(), {"7/-/-/-/-"}, {}},
      {"representative's policy, successor insurer", 21, 1, 8, {"8/45/2/8/102"}, {}},
      {"own policy before the representative's", 7, 1, 8, {"7/72/1/5/101"}, {}},
      {"no insurer: policy only", 20, 2, VarNull(), {"20/-/-/-/104"}, {}},
      {"other payment type: no region type", 8, 2, VarNull(), {"8/72/-/5/105"}, {}},
      {"nothing for patient and representative", 21, 4, 20, {"21/-/-/-/-"}, {}},
      {"insurer without a begin date", 22, 1, VarNull(), {"22/-/-/-/-"}, {noInsurer.arg(22)}},
      {"successor without a begin date", 23, 1, VarNull(), {"23/-/-/-/-"}, {noInsurer.arg(23)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Entries(c.PrsCd, c.Tpp, c.Par), c.Expected);
    EXPECT_EQ(Errors, c.Errors);
  }
}

// ---- the other lookups ---------------------------------------------------

TEST_F(OssidRow, CardNumberByPrefixSuffixOrExternalNumber) {
  Fix().Department(31, QStringLiteral("Т")).Department(32);
  Fix().Card(7, 31, QStringLiteral("0012"), QStringLiteral("А"), QStringLiteral("EXT-12"));
  Fix().Card(7, 31, QStringLiteral("0015"));
  Fix().Card(7, 32, QStringLiteral("77"));
  struct Case {
    int PodrId;
    bool Ext;
    QVariant Expected;
  };
  // The parts are joined by dots, and a missing part brings no dot: Т, 0012 and А give Т.0012.А,
  // but department 32 gives plain 77. Without an external number the answer is Null; the ordinary
  // number is not used instead.
  const Case cases[] = {
      {31, false, QStringLiteral("Т.0012.А")}, {32, false, QStringLiteral("77")}, {31, true, QStringLiteral("EXT-12")},
      {32, true, VarNull()},                   {33, false, VarNull()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PodrId * 10 + c.Ext);
    // The text put in beforehand must be gone when nothing is found: a miss sets the value to
    // Null.
    QVariant v = QStringLiteral("прежний");
    Module->GetPrsCrdNmb(7, c.PodrId, v, c.Ext);
    EXPECT_EQ(VarIsNull(v), VarIsNull(c.Expected));
    if (!VarIsNull(c.Expected)) {
      EXPECT_EQ(v.toString(), c.Expected.toString());
    }
  }
}

// Privileges 1 and 2 are in force on 15.03.2024, and 2 wins because it began later. Number 4 began
// later still, on 01.06.2023, but ended on 31.01.2024.
TEST_F(OssidRow, PrivilegeIsTheLatestBegunOnTheDate) {
  Fix().Privilege(1, 7, QDate(2020, 1, 1));
  Fix().Privilege(2, 7, QDate(2023, 1, 1), QDate(2024, 12, 31));
  Fix().Privilege(3, 7, QDate(2024, 6, 1));                     // not begun yet
  Fix().Privilege(4, 7, QDate(2023, 6, 1), QDate(2024, 1, 31));  // ended
  QVariant v;
  ASSERT_TRUE(Module->GetPrsPrvlg(7, v, cDay));
  EXPECT_EQ(v.toInt(), 2);
  // v still holds 2 from the call above, so this also shows that finding nothing succeeds and
  // resets the value to Null.
  ASSERT_TRUE(Module->GetPrsPrvlg(8, v, cDay));
  EXPECT_TRUE(VarIsNull(v));
}

TEST_F(OssidRow, ChildLabourUnitsAndCourseEnd) {
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_ID_PAR, VISUSL_UET_CNT, VISUSL_UET_QTTY) "
             "VALUES (2, 1, 1, 3, 0.35)");  // 1.05
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_ID_PAR, VISUSL_UET_CNT, VISUSL_UET_QTTY) "
             "VALUES (3, 1, 1, 1, 0.25)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_ID_PAR, VISUSL_UET_CNT, VISUSL_UET_QTTY) "
             "VALUES (4, 1, 2, 5, 9)");  // a grandchild is not counted
  TAppProcObj* app = Module->AppProcObj();
  double uet = -1;
  ASSERT_TRUE(app->GetChildUslUet(1, uet)) << app->LastErrMsg().toStdString();
  // 3 * 0.35 + 1 * 0.25 = 1.30 for the two direct children of service 1; the grandchild would have
  // added 5 * 9 = 45.
  EXPECT_DOUBLE_EQ(uet, 1.30);
  ASSERT_TRUE(app->GetChildUslUet(3, uet));
  EXPECT_DOUBLE_EQ(uet, 0.0);

  // The courses form a chain, 10 over 11 over 12 and 13, so a lookup reaching further than one
  // level would show.
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_END) VALUES (10, '10.03.2024')");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR, PRSCS_DT_END) VALUES (11, 10, '05.03.2024')");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR, PRSCS_DT_END) VALUES (12, 11, '20.03.2024')");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR) VALUES (13, 11)");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD) VALUES (14)");
  struct Case {
    int PrsCsCd;
    QDate Expected;  // invalid: Null
  };
  // Course 10 ends on 10.03: its child 11 ended earlier, and the grandchild's 20.03 is not
  // counted. Course 11 ended on 05.03 but takes 20.03 from its child 12. Course 13 has neither an
  // end nor children and gets 05.03 from its parent 11. A course with no end anywhere and an
  // unknown one give Null without an error.
  const Case cases[] = {{10, QDate(2024, 3, 10)}, {11, QDate(2024, 3, 20)}, {12, QDate(2024, 3, 20)},
                        {13, QDate(2024, 3, 5)},  {14, QDate()},          {99, QDate()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PrsCsCd);
    QVariant end;
    ASSERT_TRUE(app->GetPrsCsDtEnd(c.PrsCsCd, end)) << app->LastErrMsg().toStdString();
    EXPECT_EQ(VarIsNull(end) ? QDate() : end.toDate(), c.Expected);
  }
}

// A segment takes the header of the first item that ends on or after it
// and lies more than 45 days after the course began.
TEST(PrsCsSegm, HeaderByTheFortyFiveDayRule) {
  const std::vector<TOssidHdItmRec> items = {
      {202401, QDate(2024, 1, 1), QDate(2024, 1, 31)},
      {202402, QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {202403, QDate(2024, 3, 1), QDate(2024, 3, 31)},
  };
  struct Case {
    QDate CourseBeg, SegmEnd;
    int Assigned;
    int Expected;
  };
  // Days are counted to the end of the item with both end days included: from 15.01 to 29.02 is 17
  // + 29 = 46, which is over 45, while a start on 16.01 gives 45 and moves the segment to March.
  // From 01.03 to 31.03 is only 31 days, so the header stays -1. The last case has 92 days to the
  // end of January, yet keeps 202312, because a header already assigned is not changed.
  const Case cases[] = {
      {QDate(2024, 1, 15), QDate(2024, 1, 31), -1, 202402},  // Jan: 17 days; Feb: 46 days
      {QDate(2024, 1, 16), QDate(2024, 1, 31), -1, 202403},  // Feb: exactly 45
      {QDate(2023, 11, 1), QDate(2024, 2, 10), -1, 202402},  // January ended before the segment
      {QDate(2024, 3, 1), QDate(2024, 3, 20), -1, -1},       // no item far enough
      {QDate(2023, 11, 1), QDate(2024, 1, 31), 202312, 202312},
  };
  for (const Case& c : cases) {
    TPrsCsSegm s;
    s.PrsCsDtBeg = c.CourseBeg;
    s.DtEnd = c.SegmEnd;
    s.OssidHdId = c.Assigned;
    s.AssignOssidHd(items);
    EXPECT_EQ(s.OssidHdId, c.Expected) << c.CourseBeg.toString().toStdString();
  }
}

}  // namespace
