// The registry output module's reports: the six report datasets, the
// account items, the register of accounts with its dialog and the report
// values answered without rendering.
#include "DMAddr.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrmOssidDMS.h"
#include "RegistryFixture.h"
#include "RepRecorder.h"
#include "Screenshot.h"
#include "SqlRows.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "AppProc.h"
#include "RowWriteCheck.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Fixture that drives a real report module against the fixture database. SetUp lays down one
// institution with two header items, an account, two insurers and two services; a test then adds
// REESTR rows with Row, calls the module and compares dataset columns, stored rows or report
// values. Column, Cells and Value are the three ways of reading a result back, and OssidRegister
// builds on the same data for printing.
class OssidRep : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    Module = std::make_unique<TDtMdOssidRslt>(nullptr, DtMdObj());
    Addr = std::make_unique<TDtMdAddr>(nullptr, DtMdObj());
    // The module gets a bare pointer and Addr keeps the ownership, so Addr has to live at least as
    // long as Module.
    Module->SetDtMdAddr(Addr.get());
    Glb = GlbVarGet(DtMdObj());
    // Must match the LPU row inserted next; the institution's name, INN and KPP expected in the
    // report values are those of id 5.
    Glb->LpuId = 5;
    Exec("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_INN, LPU_KPP, LPU_ENABLED) "
         "VALUES (5, '720005', 'Поликлиника 5', '7200000001', '720001001', 1)");
    // The two regions differ in RGNTP_CD, and each gets one insurer below: 20 in region 72, 21 in
    // region 45. The plan test depends on this split, as it expects rows of 20 to count and rows
    // of 21 to be left out.
    Exec("INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('72', 'Тюменская', 1)");
    Exec("INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)");
    Exec("INSERT INTO INSCOMP (INSC_CD, INSC_NAME, INSC_CDE, RGN_CD) VALUES (20, 'СМО-72', '72001', '72')");
    Exec("INSERT INTO INSCOMP (INSC_CD, INSC_NAME, INSC_CDE, RGN_CD) VALUES (21, 'СМО-45', '45001', '45')");
    Exec("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (1, 'Основной')");
    Exec("INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_CD_V025) VALUES (1, 'Заболевание', '1.0')");
    // Both items belong to header 202403 and institution 5. Row writes to item 11, so rows placed
    // in item 12 show whether a figure is taken over the item or over the whole header.
    Fix().HdItm(11, 202403, 5, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    Fix().HdItm(12, 202403, 5, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    Exec("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACC_FMTOUT_ID, OSSIDACC_NMB, OSSIDACC_DT) "
         "VALUES (1, 11, 0, 'С-1', '2024-04-02')");
    // The second argument is the service group: 50 is in group 3 and 51 in group 1. The sort order
    // of the account services and the filter of the plan report both rest on this difference.
    Fix().Service(50, 3, "B01.001");
    Fix().Service(51, 1, "A02.002");
    // The doubled quotes store the name as Прием 'врача'. The item test expects it back with its
    // quotes, so a name pasted unescaped into an INSERT would fail there. USL_CD_JOIN becomes the
    // plain id, "50" or "51", which is what the order checks read.
    Exec("UPDATE USL SET USL_CD_JOIN = CAST(USL_CD AS VARCHAR(32)), USL_ACCFI_NAME = 'Прием ''врача'''");
  }
  // Module goes first because it holds the pointer to Addr. Left to the destructor the order would
  // be the reverse, since members are destroyed from the last declared to the first; both must
  // also be gone before the base class takes its own parts down.
  void TearDown() override {
    Module.reset();
    Addr.reset();
    RegistryTest::TearDown();
  }
  void Exec(const QString& sql) { Fix().Exec(sql); }
  // A closed row of header item 11 (header 202403), account 1, kind 1;
  // extra: "COL = value, ..." appended as further columns.
  void Row(int prsCd, double sm, const QString& cols = QString(), const QString& vals = QString()) {
    // arg() fills the lowest marker still present, so the calls have to follow the order columns,
    // patient, sum, values. Row(3, 30, "VISMD_CD", "102") ends the column list with "RGN_CD,
    // VISMD_CD" and the values with "'72', 102". Give cols and vals together and with equal
    // counts; the values are SQL text, so strings and dates bring their own quotes.
    Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDACC_ID, OSSIDACCTP_ID, TPP_CD, "
                        "PRSSL_CLOSED, PRS_CD, USL_ID_OSSID, USL_ID, USL_SM, VISUSL_QTY, VISMD_CNT, RGN_CD%1) "
                        "VALUES (11, 202403, 1, 1, 1, 1, %2, 50, 50, %3, 1, 1, '72'%4)")
             .arg(cols.isEmpty() ? QString() : QStringLiteral(", ") + cols)
             .arg(prsCd)
             .arg(sm)
             .arg(vals.isEmpty() ? QString() : QStringLiteral(", ") + vals));
  }
  // Names come in dataset order, so a joined comparison pins the layout as well as the presence of
  // the fields.
  static QStringList Fields(TDataSet* ds) {
    QStringList names;
    for (int i = 0; i < ds->FieldCount(); ++i) names << ds->Field(i)->FieldName();
    return names;
  }
  // Walks the whole dataset and leaves it at Eof; a caller that needs a current row afterwards has
  // to position it again. A Null cell reads as an empty string.
  static QStringList Column(TDataSet* ds, const char* name) {
    QStringList v;
    for (ds->First(); !ds->Eof(); ds->Next()) v << ds->FieldByName(QLatin1String(name))->AsString();
    return v;
  }
  // The rows of a select, each split into its cells.
  std::vector<QStringList> Cells(const char* sql) {
    std::vector<QStringList> rows;
    // Cells are cut at commas, so a selected text that itself holds a comma would shift the cells
    // after it. Keep such columns out of the select.
    for (const QString& r : SqlRows(Db(), QLatin1String(sql))) rows.push_back(r.split(QLatin1Char(',')));
    return rows;
  }
  // The handler writes into v by reference, and a name it does not answer leaves start untouched.
  // Passing a start value therefore tells "not answered" from an answer: Value("Unknown", 42)
  // gives 42 back.
  QVariant Value(const char* name, const QVariant& start = QVariant()) {
    QVariant v = start;
    Module->frxReportGetValue(QLatin1String(name), v);
    return v;
  }

  std::unique_ptr<TDtMdOssidRslt> Module;
  std::unique_ptr<TDtMdAddr> Addr;
  TGlbVar* Glb = nullptr;
};

// ---------------------------------------------------------------- datasets

// Visits count over the whole header (another header item and open cases
// too) of the printed item's institution, matched by key: a group without
// an insurer counts the rows without one; another institution's item in
// the same header counts nothing.
TEST_F(OssidRep, ByInsurerAndKindCountsVisitsOverTheWholeHeader) {
  Exec("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_INN, LPU_KPP, LPU_ENABLED) "
       "VALUES (6, '720006', 'Поликлиника 6', '7200000002', '720001001', 1)");
  Fix().HdItm(13, 202403, 6, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  // Its closed rows (patient, insurer, kind, visit): two of insurer 20 and kind 1, one of neither.
  for (const char* other : {"6, 20, 1, 200", "7, 20, 1, 201", "8, NULL, NULL, 202"})
    Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDACCTP_ID, TPP_CD, PRSSL_CLOSED, "
                        "USL_ID_OSSID, PRS_CD, INSC_CD, OSSIDTP_CD, VISMD_CD) VALUES (13, 202403, 1, 1, 1, 50, %1)")
             .arg(QLatin1String(other)));
  Row(1, 10, "INSC_CD, OSSIDTP_CD, VISMD_CD", "20, 1, 100");
  Row(2, 20, "INSC_CD, OSSIDTP_CD, VISMD_CD", "20, 1, 101");
  Row(3, 30, "VISMD_CD", "102");
  // Item 12 adds visit 103 as an open case to the group of insurer 20 and kind 1, and visit 104 as
  // a closed one to the group with neither.
  Exec("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDACCTP_ID, TPP_CD, PRSSL_CLOSED, PRS_CD, USL_ID_OSSID, "
       "INSC_CD, OSSIDTP_CD, VISMD_CD) VALUES (12, 202403, 1, 1, 0, 4, 50, 20, 1, 103)");
  Exec("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDACCTP_ID, TPP_CD, PRSSL_CLOSED, PRS_CD, USL_ID_OSSID, "
       "VISMD_CD) VALUES (12, 202403, 1, 1, 1, 5, 50, 104)");
  TClientDataSet* ds = Module->OpenOssidItmInsCmpOssidTpDS(11, 1);
  ASSERT_TRUE(ds) << Module->LastError().toStdString();
  EXPECT_EQ(Fields(ds).join(','),
            "OSSIDHD_ID,OSSIDHDITM_DT_BEG,OSSIDHDITM_DT_END,TPP_CD,RGN_CD,RGN_NAME,RGN_SOCR,INSC_CD,INSC_CDE,INSC_NAME,"
            "OSSIDTP_CD,OSSIDTP_NAME,OSSIDACCTP_ID,USL_ID_OSSID,USL_CD_JOIN,USL_NAME_JOIN,SIZE_NAME_SH,USLPR_PRICE,"
            "PRSCS_PRICE,OSSID_PAY_CF,CFDFTR_VAL,PRS_CNT,USL_QTTY,PRSCS_CNT,PRSSL_CNT,VISMD_CNT,USL_SM");
  EXPECT_EQ(Column(ds, "INSC_CDE"), QStringList({"", "72001"}));  // Null first
  // Without an insurer the visits are 102 and 104, so 2; for insurer 20 they are 100, 101 and the
  // open 103, so 3. Visits 200 to 202 of institution 6 would make these 3 and 5. The patient
  // counts on the next line stay with item 11: patient 3 alone, then patients 1 and 2.
  EXPECT_EQ(Column(ds, "VISMD_CNT"), QStringList({"2", "3"}));
  EXPECT_EQ(Column(ds, "PRS_CNT"), QStringList({"1", "2"}));
  // The test sets no period itself: opening the dataset leaves the item's dates in the state that
  // the report values read, so a value has to be asked for after the open.
  EXPECT_EQ(Value("DtBegDtEnd").toString(), QStringLiteral("с 01.03.2024 по 31.03.2024"));

  ds = Module->OpenOssidItmOssidTpDS(11, 1);
  ASSERT_TRUE(ds) << Module->LastError().toStdString();
  EXPECT_FALSE(Fields(ds).contains("INSC_CDE"));
  // Here item 11 alone counts. Row stores VISMD_CNT 1, so the one row without a kind gives 1 and
  // the two rows of kind 1 give 2, against 2 and 3 in the report above.
  EXPECT_EQ(Column(ds, "VISMD_CNT"), QStringList({"1", "2"}));  // sums of VISMD_CNT

  ds = Module->OpenOssidUslLstDS(11, 1);
  ASSERT_TRUE(ds) << Module->LastError().toStdString();
  EXPECT_EQ(Fields(ds).mid(0, 4).join(','), "USL_CD_EXT,USL_NAME,USL_CD_JOIN,USL_NAME_JOIN");
  // The three rows of item 11 share service 50 and fold into one line: 10 + 20 + 30.
  EXPECT_EQ(Column(ds, "USL_SM"), QStringList({"60"}));
}

TEST_F(OssidRep, AccountServicesByGroupingAndInsurerFilter) {
  Row(1, 10, "INSC_CD, OSSIDTP_CD", "21, 1");
  Row(2, 20, "INSC_CD", "20");
  // Moves patient 2's row to service 51, so the two rows differ in service, insurer and kind, and
  // each grouping has something to separate.
  Exec("UPDATE REESTR SET USL_ID = 51 WHERE PRS_CD = 2");
  struct Case { QList<int> Groups; const char* Insc; const char* InscFlag; const char* TpFlag; const char* Usl; };
  // Group 0 is the insurer and group 1 the kind. A column that is not grouped by comes back empty,
  // so "," stands for two rows with an empty insurer code, and its flag column reads 0 in both
  // rows.
  for (const Case& c : {Case{{}, ",", "0,0", "0,0", "50,51"}, Case{{0}, "45001,72001", "1,1", "0,0", "50,51"},
                        Case{{1}, ",", "0,0", "0,0", "50,51"}, Case{{0, 1}, "45001,72001", "1,1", "1,1", "50,51"}}) {
    // The insurer argument "-1" sets no filter: rows of both insurers come back.
    TClientDataSet* ds = Module->OpenOssidAccUslDS(QStringLiteral("1"), true, c.Groups, QStringLiteral("-1"));
    ASSERT_TRUE(ds) << Module->LastError().toStdString();
    EXPECT_EQ(Fields(ds).mid(0, 6).join(','), "INSC_CDE,INSC_NAME,C_INSCMP_GROUP,OSSIDTP_CD,OSSIDTP_NAME,C_OSSIDTP_GROUP");
    EXPECT_EQ(Column(ds, "INSC_CDE").join(','), QLatin1String(c.Insc)) << c.Groups.size();
    EXPECT_EQ(Column(ds, "C_INSCMP_GROUP").join(','), QLatin1String(c.InscFlag));
    EXPECT_EQ(Column(ds, "C_OSSIDTP_GROUP").join(','), QString(c.Groups.contains(1) ? "1,1" : "0,0"));
    // By group: service 51 is in group 1, before 50 of group 3.
    EXPECT_EQ(Column(ds, "USL_CD_JOIN").join(','), c.Groups.contains(0) ? "50,51" : "51,50");
  }
  TClientDataSet* ds = Module->OpenOssidAccUslDS(QStringLiteral("1"), true, {}, QStringLiteral("20"));
  ASSERT_TRUE(ds);
  // The filter on insurer 20 leaves patient 2's row, whose sum is 20.
  EXPECT_EQ(Column(ds, "USL_SM"), QStringList({"20"}));
  EXPECT_EQ(Value("RepTitle").toString(), QStringLiteral("Список услуг по счету № С-1 от 02.04.2024 за период: "
                                                         "01.03.2024 - 31.03.2024"));
  EXPECT_TRUE(Value("RepPrmDescr").toString().startsWith(QStringLiteral("Вид оплаты: 1, ")));
  // The answer is 2 although the filtered dataset holds one patient's row: both patients of the
  // account are counted.
  EXPECT_EQ(Value("OssidAccPrsCnt").toInt(), 2);
  // A list that is more than plain ids gives a null result, and so does an empty list. The message
  // checked afterwards belongs to the empty list, the later of the two calls.
  EXPECT_FALSE(Module->OpenOssidAccUslDS(QStringLiteral("1) OR (1=1"), false, {}, QString()));
  EXPECT_FALSE(Module->OpenOssidAccUslDS(QString(), false, {}, QString()));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Не определен список счетов"));
}

// Only local insurers (by the policy) and registry services of group 3; a
// row without a case lists no dates.
TEST_F(OssidRep, PlanFulfilmentLeavesOutOtherRegionsAndGroups) {
  Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '1980-01-01')");
  Exec("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
       "VALUES (1, 'Петров', 'Иван', 'Ильич', 'М', '2000-01-01')");
  Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD) VALUES (1, 1, 20)");
  Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD) VALUES (2, 1, 21)");
  // The four rows belong to one patient and differ in policy, service and case. Policy 1 is with
  // insurer 20 and policy 2 with insurer 21, so PRSINS_ID decides which insurer a row falls under.
  const QString cols = QStringLiteral("PRSINS_ID, VISGL_ID, DT_BEG, DT_END, PRSSL_ID");
  Row(1, 10, cols, "1, 1, '2024-03-01', '2024-03-05', 7");
  Row(1, 15, cols, "1, 1, '2024-03-10', '2024-03-10', NULL");
  Row(1, 20, cols, "2, 1, '2024-03-01', '2024-03-05', 8");
  // The sum serves as the row's key in this and the next update, so the sums in this test have to
  // stay distinct.
  Exec("UPDATE REESTR SET USL_ID_OSSID = 51 WHERE USL_SM = 20");
  Row(1, 40, cols, "1, 1, '2024-03-01', '2024-03-05', 9");
  // USL_ID stays 50, a service of group 3, so this row can drop out only if the group is taken
  // from USL_ID_OSSID.
  Exec("UPDATE REESTR SET USL_ID_OSSID = 51 WHERE USL_SM = 40");
  TClientDataSet* ds = Module->OpenOssidPlanFactDS(11, 1);
  ASSERT_TRUE(ds) << Module->LastError().toStdString();
  EXPECT_EQ(Fields(ds).join(','), "INSC_CDE,INSC_NAME,SPCOCCUR_CD_SET,VISGL_CD_V025,VISGL_NAME,USL_CD_EXT,USL_SM,"
                                  "VISUSL_QTTY,PRS_CNT");
  // 10 + 15. The row of 20 is on the other region's policy, and the row of 40 has a local policy
  // but a registry service of group 1.
  EXPECT_EQ(Column(ds, "USL_SM"), QStringList({"25"}));
  EXPECT_EQ(Value("RepTitle").toString(),
            QStringLiteral("Фактическое выполнение плана услуг по АПП (местные СМО) за период: 01.03.2024 - 31.03.2024"));
  ds = Module->OpenOssidPlanFactLstDS(11, 1);
  ASSERT_TRUE(ds) << Module->LastError().toStdString();
  EXPECT_EQ(Column(ds, "PRS_SURNAME"), QStringList({"Петров", "Петров"}));
  // The second row does have dates in REESTR, 10 March for both, but its PRSSL_ID is Null, and the
  // list then prints neither of them.
  EXPECT_EQ(Column(ds, "DT_BEG"), QStringList({"01.03.2024", ""}));
  EXPECT_EQ(Column(ds, "DT_END"), QStringList({"05.03.2024", ""}));
  EXPECT_TRUE(Value("RepTitle").toString().contains(QStringLiteral("список пациентов")));
}

// ---------------------------------------------------------------- items

TEST_F(OssidRep, AccountItemsBySizeProcedureRebuiltTheSameTwice) {
  Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '2015-01-01')");
  Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '1970-01-01')");
  // Proc goes to SIZEQTTY.PROCSZ_ID and decides how quantity and price are worked out. The data
  // below is uneven on purpose: three rows with three visits, but two patients, two PRSCS_CD and
  // two PRSSL_ID, so a quantity of 3 or 2 shows what was counted. Prices of 50 and 300 likewise
  // show whether USLPR_PRICE or PRSCS_PRICE was used.
  struct Case { QVariant Proc; double Qtty, Price; };
  const QString cols = QStringLiteral("PRSCS_CD, PRSSL_ID, VISMD_CD, USLPR_PRICE, PRSCS_PRICE, DT_BEG");
  Row(1, 100, cols, "1, 1, 1, 50, 300, '2024-03-01'");
  Row(2, 200, cols, "1, 2, 2, 50, 300, '2024-03-01'");
  Row(2, 300, cols, "2, 2, 3, 50, 300, '2024-03-01'");
  for (const Case& c : {Case{1, 2, 0}, Case{2, 3, 50}, Case{3, 2, 300}, Case{4, 2, 300}, Case{5, 3, 50},
                        Case{QVariant(), 0, 0}}) {
    const QString proc = c.Proc.isValid() ? c.Proc.toString() : QStringLiteral("NULL");
    Exec("DELETE FROM SIZEQTTY");
    Exec(QStringLiteral("INSERT INTO SIZEQTTY (SIZE_ID, PROCSZ_ID) VALUES (1, %1)").arg(proc));
    Exec("UPDATE USL SET SIZE_ID_MAIN = 1, SIZE_ID_ADD = 1");
    // The last argument is the output format. Format 8 goes with procedure 5 and the other cases
    // run with 0; a Null procedure turns into 0 here, so it takes format 0 too.
    Module->SetAccFItmPrm(1, QStringLiteral("1"), c.Proc.toInt() == 5 ? 8 : 0);
    // The second pass has to replace the items of the first. A rebuild that merely inserted would
    // leave two rows and fail the size check below.
    for (int pass = 0; pass < 2; ++pass) ASSERT_TRUE(Module->CreateOssidAccFItm()) << Module->LastError().toStdString();
    const auto rows = Cells("SELECT OSSIDACCFI_N_REC, OSSIDACCFI_NAME, OSSIDACCFI_QTTY_MAIN, OSSIDACCFI_QTTY_ADD, "
                                    "OSSIDACCFI_PRICE, OSSIDACCFI_SM, OSSIDACCFI_SM_CHLD, USL_ID FROM OSSIDACCOUNTFITM");
    ASSERT_EQ(rows.size(), 1u) << proc.toStdString();
    EXPECT_EQ(rows[0][0], QStringLiteral("1"));
    EXPECT_EQ(rows[0][1], QStringLiteral("Прием 'врача'"));
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), c.Qtty) << proc.toStdString();
    EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), c.Qtty);
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), c.Price) << proc.toStdString();
    // The sum is 100 + 200 + 300 whatever the procedure, even for the Null one, where quantity and
    // price are both 0.
    EXPECT_DOUBLE_EQ(rows[0][5].toDouble(), 600);
    // Patient 1, born in 2015, is 9 on the service date and brings 100; patient 2, born in 1970,
    // is 54 and adds nothing to this part.
    EXPECT_DOUBLE_EQ(rows[0][6].toDouble(), c.Proc.toInt() == 5 ? 100 : 0);  // format 8: the child's part
    EXPECT_EQ(rows[0][7].toInt(), 50);
  }
}

// The account items of a service whose id is beyond 16 bits are written and read.
TEST_F(OssidRep, AccountItemsOfServiceIdsBeyondSixteenBits) {
  // 40000 is above 32767: held in a signed 16-bit integer it would turn into -25536, and the item
  // would carry the wrong service.
  Fix().Service(40000, 3, "B01.400");
  Exec("UPDATE USL SET USL_CD_JOIN = CAST(USL_CD AS VARCHAR(32)), USL_ACCFI_NAME = 'Осмотр' WHERE USL_CD = 40000");
  Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '1970-01-01')");
  Row(1, 100);
  Exec("UPDATE REESTR SET USL_ID_OSSID = 40000, USL_ID = 40000");
  Module->SetAccFItmPrm(1, QStringLiteral("1"), 0);
  ASSERT_TRUE(Module->CreateOssidAccFItm()) << Module->LastError().toStdString();
  const auto rows = Cells("SELECT USL_ID, OSSIDACCFI_NAME FROM OSSIDACCOUNTFITM");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].toInt(), 40000);
  EXPECT_EQ(rows[0][1], QStringLiteral("Осмотр"));
}

TEST_F(OssidRep, TransportSumsAndAFailingSumRollsTheRebuildBack) {
  Exec("UPDATE USL SET USLTP_ID = 2");
  Row(1, 100, "PRSCS_PRICE, SPCOCCUR_CD_SET", "70, '2'");
  Row(2, 100, "PRSCS_PRICE, SPCOCCUR_CD_SET", "30, '3'");
  // The two sums add PRSCS_PRICE, not USL_SM, which is 100 in each row. Set '2' goes to the first
  // sum and set '3' to the second; this row with '2,3' enters neither, or the results would be 75
  // and 35 instead of 70 and 30.
  Row(3, 100, "PRSCS_PRICE, SPCOCCUR_CD_SET", "5, '2,3'");
  Module->SetAccFItmPrm(1, QStringLiteral("1"), 0);
  ASSERT_TRUE(Module->CreateOssidAccFItm()) << Module->LastError().toStdString();
  auto acc = Cells("SELECT OSSIDACC_SM_TRANSP_PRS, OSSIDACC_SM_TRANSP_ACC FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 1");
  EXPECT_DOUBLE_EQ(acc[0][0].toDouble(), 70);
  EXPECT_DOUBLE_EQ(acc[0][1].toDouble(), 30);
  // The transport query alone fails: nothing of the rebuild stays.
  Exec("UPDATE OSSIDACCOUNT SET OSSIDACC_SM_TRANSP_PRS = 1");
  // With the items emptied and the sum set to 1, a rebuild that kept part of its work would show
  // up either as an item row or as a changed sum.
  Exec("DELETE FROM OSSIDACCOUNTFITM");
  // The shared read transaction is ended first, so that it holds nothing on the table that the
  // next statement alters.
  if (DtMdObj()->IBTrRead()->InTransaction()) DtMdObj()->IBTrRead()->Commit();
  Exec("ALTER TABLE REESTR DROP SPCOCCUR_CD_SET");
  EXPECT_FALSE(Module->CreateOssidAccFItm());
  EXPECT_TRUE(Module->LastError().contains("SPCOCCUR_CD_SET")) << Module->LastError().toStdString();
  EXPECT_EQ(Cells("SELECT 1 FROM OSSIDACCOUNTFITM").size(), 0u);
  acc = Cells("SELECT OSSIDACC_SM_TRANSP_PRS FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 1");
  EXPECT_DOUBLE_EQ(acc[0][0].toDouble(), 1);
  // A failed rebuild must also close the write transaction it opened; left open, it would look
  // like pending work to the next rebuild, which refuses to run then.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

// The host's pending work on the shared write transaction is refused: the
// rebuild writes nothing and commits nothing of the host's.
TEST_F(OssidRep, AccountItemsRefuseTheHostsPendingWork) {
  Row(1, 100, "PRSCS_PRICE", "70");
  Module->SetAccFItmPrm(1, QStringLiteral("1"), 0);
  ASSERT_TRUE(Module->CreateOssidAccFItm()) << Module->LastError().toStdString();
  ASSERT_EQ(Cells("SELECT 1 FROM OSSIDACCOUNTFITM").size(), 1u);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // Plays the host: the transaction is opened outside the module, and the update below stays
  // uncommitted in it while the rebuild is tried.
  tr->StartTransaction();
  {
    TIBSQL host;
    host.SetDatabase(DtMdObj()->Database());
    host.SetTransaction(tr);
    host.SetSQL(QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_NOTES = 'host' WHERE OSSIDACC_ID = 1"));
    const TFixtureWrites fixture;
    host.ExecQuery();
  }
  // Makes the two outcomes differ: a rebuild that ran would store 200, a refused one leaves the
  // item at 100. The change is not part of the host's transaction, for it outlives the rollback
  // and the last rebuild finds it.
  Exec("UPDATE REESTR SET USL_SM = 200");
  EXPECT_FALSE(Module->CreateOssidAccFItm());
  EXPECT_TRUE(Module->LastError().startsWith(QStringLiteral("Состав счета-фактуры не сформирован. ")))
      << Module->LastError().toStdString();
  // The host's transaction stays open with its work; the items are as before.
  ASSERT_TRUE(tr->InTransaction());
  tr->Rollback();
  // The note disappears with the host's rollback. Had the module committed the shared transaction,
  // 'host' would be stored for good.
  EXPECT_EQ(Cells("SELECT COALESCE(OSSIDACC_NOTES, '-') FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 1")[0][0], QStringLiteral("-"));
  const auto sm = Cells("SELECT OSSIDACCFI_SM FROM OSSIDACCOUNTFITM");
  ASSERT_EQ(sm.size(), 1u);
  EXPECT_DOUBLE_EQ(sm[0][0].toDouble(), 100);
  // With the host's transaction ended the rebuild runs.
  ASSERT_TRUE(Module->CreateOssidAccFItm()) << Module->LastError().toStdString();
  EXPECT_DOUBLE_EQ(Cells("SELECT OSSIDACCFI_SM FROM OSSIDACCOUNTFITM")[0][0].toDouble(), 200);
}

// ---------------------------------------------------------------- values

TEST_F(OssidRep, ReportValuesWithoutRendering) {
  TOssidAccSetParams h;
  h.AccSm = 1234.5;
  h.AccIdList = QStringLiteral("1");
  Module->SetAccHead(h);
  // The state is filled by hand, so the values can be asked without opening a report dataset
  // first.
  Module->RepState.DtBeg = QDate(2024, 3, 1);
  Module->RepState.DtEnd = QDate(2024, 3, 31);
  Module->RepState.OssidHdId = 202403;
  Module->RepState.NullRowHeight = 5;
  EXPECT_EQ(Value("DtBegDtEnd").toString(), QStringLiteral("с 01.03.2024 по 31.03.2024"));
  EXPECT_EQ(Value("RepPeriod").toString(), QStringLiteral("март 2024 г."));
  // Roubles are spelled out and kopecks stay as two digits: 1234.5 gives the words for 1234 and
  // "50".
  EXPECT_EQ(Value("SmProp").toString(), QStringLiteral("Одна тысяча двести тридцать четыре рубля 50 копеек."));
  EXPECT_EQ(Value("NullRowHeight").toString(), QStringLiteral("19"));
  EXPECT_EQ(Value("LPUNameINNKPP").toString(), QStringLiteral("Поликлиника 5, ИНН: 7200000001, КПП: 720001001"));
  EXPECT_EQ(Value("Unknown", 42).toInt(), 42);
  // A known name with nothing to report answers Null, which replaces the start value 1, unlike the
  // unknown name above.
  EXPECT_TRUE(VarIsNull(Value("OssidAccUslSmTransp", 1)));

  // Ten patients, two with privilege 926 and one with 810.
  Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD) VALUES (1, '926')");
  Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD) VALUES (2, '810')");
  for (int p = 1; p <= 10; ++p) Row(p, 1);
  Exec("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (1, 1, 1)");
  Exec("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (2, 2, 1)");
  Exec("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (3, 3, 2)");
  Module->RepState.PrsCnt = 10;
  Module->RepState.Prvlg926 = Module->CountAccPrsPrvlg(QStringLiteral("926"));
  Module->RepState.Prvlg924 = Module->CountAccPrsPrvlg(QStringLiteral("924"));
  Module->RepState.Prvlg810 = Module->CountAccPrsPrvlg(QStringLiteral("810"));
  // 10 patients less 2 with privilege 926, none with 924 and 1 with 810 leaves 7. The counts have
  // to be in RepState before this value is asked for.
  EXPECT_EQ(Value("OssidAccPrsCntPrvlg_000").toInt(), 7);

  // Price by calculation rule, from the current row of the output dataset.
  Exec("INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, CLCR_CD, USLPR_DT, USLPR_USL_CNT_LESS_EQ) "
       "VALUES (1, 50, 1, 3, '2024-01-01', 2)");
  // The USLPRICE row is for TPP_CD 1, so the head has to carry the same kind before rule 3 can
  // find its quantity limit.
  h.TppCd = 1;
  Module->SetAccHead(h);
  // The output dataset is built by hand with just the columns these values read, so the price
  // rules are tested apart from the module's own query.
  TClientDataSet& ds = Module->clDSReestr;
  ds.Close();
  ds.FieldDefs.Clear();
  for (const char* f : {"CLCR_CD", "USL_ID_OSSID", "DT_END", "USLPR_PRICE", "USL_SM", "USL_QTY", "MDEDCTNTP_ID", "DOCT_ID"})
    ds.FieldDefs.Add(QLatin1String(f), QByteArray(f).startsWith("DT") ? ftDate : ftFloat);
  ds.CreateDataSet();
  Exec("INSERT INTO DOCT (DOCT_ID, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (9, 'Сидоров', 'Петр', 'Ильич')");
  struct Price { int Clcr; double Qty; const char* Text; };
  // Rule 1 prints USLPR_PRICE, 1000, and rule 2 prints USL_SM, 2500. Rule 3 compares the quantity
  // with USLPR_USL_CNT_LESS_EQ, here 2: a quantity of 2 is still within the limit and gives 1000,
  // while 3 is over it and gives 2500.
  for (const Price& p : {Price{1, 1, "1,000.00"}, Price{2, 1, "2,500.00"}, Price{3, 2, "1,000.00"},
                         Price{3, 3, "2,500.00"}}) {
    ds.EmptyDataSet();
    ds.Append();
    // The values follow the order of the field names defined above and are assigned by index, so
    // the two lists must change together.
    const QVariantList vals{p.Clcr, 50, QDate(2024, 3, 10), 1000, 2500, p.Qty, 1, 9};
    for (int i = 0; i < vals.size(); ++i) ds.Field(i)->SetAsVariant(vals[i]);
    ds.Post();
    // The thousands separator is the process's (",": the library's own).
    EXPECT_EQ(Value("UslPrPrice").toString().remove(QRegularExpression("[ ,]")), QString(p.Text).remove(','))
        << p.Clcr << " " << p.Qty;
  }
  // Reads the row left current by the loop's last pass: DOCT_ID 9, printed as surname and
  // initials.
  EXPECT_EQ(Value("DoctDescr").toString(), QStringLiteral("Сидоров П. И."));
}

// ---------------------------------------------------------------- register

class OssidRegister : public OssidRep {
protected:
  // Redirects printing for the test: templates come from a temporary directory filled from the
  // source tree that CORVINA_SOURCE_DIR names, the recorder notes what was loaded and shown, and
  // an empty show handler keeps a preview from opening. Four templates are copied, so a test that
  // prints another one has to add it to the list.
  void SetUp() override {
    OssidRep::SetUp();
    ASSERT_TRUE(Dir.isValid());
    SetReportDir(Dir.path() + QLatin1Char('/'));
    for (const char* t : {"OssidDMS2012.fr3", "OssidDMSSMOOMS.fr3", "OssidStomPrvlg.fr3", "OssidFOMS.fr3"})
      QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/" + QLatin1String(t), Dir.filePath(QLatin1String(t)));
    RepSetRecorder(&Rec);
    RepSetShowHandler([](TfrxReport&) {});
    Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '1980-01-01')");
    Row(1, 100);
  }
  // The recorder and the handler are registered outside this object. Rec is destroyed with the
  // test, so the registration has to be withdrawn here or a later report would write to a dead
  // recorder.
  void TearDown() override {
    RepSetRecorder(nullptr);
    RepSetShowHandler(nullptr);
    SetReportDir(QString());
    OssidRep::TearDown();
  }
  // The dialog answered with the report kind at index (-1: Cancel).
  static void AnswerDialog(int index) {
    // Call this before the code that opens the dialog, since that call blocks until the dialog is
    // closed. The callback runs after AnswerDialog has returned, hence the capture by value. The
    // index is a position in the combo box, not a report code.
    OnModal<TfrmPrmOssidDMS>([index](TfrmPrmOssidDMS* d) {
      if (index < 0) return d->btnCancel->click();
      d->cmbBxRepTp->setCurrentIndex(index);
      d->btnOk->click();
    });
  }
  QTemporaryDir Dir;
  TRepRecorder Rec;
};

TEST_F(OssidRegister, TemplateByFormatAndKind) {
  // Kind is the combo index to choose, -1 cancels the dialog, and -2 marks a format for which no
  // dialog answer is prepared. An empty Template means that nothing may be shown.
  struct Case { int Fmt; int Kind; const char* Template; const char* Error; };
  for (const Case& c : {Case{1, 3, "OssidDMS2012.fr3", ""}, Case{0, 1, "OssidDMSSMOOMS.fr3", ""},
                        Case{2, -2, "OssidStomPrvlg.fr3", ""}, Case{1, -1, "", ""},
                        Case{3, -2, "", "Для вида отчета печатная форма не разработана."}}) {
    Exec(QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = %1").arg(c.Fmt));
    ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1"))) << Module->LastError().toStdString();
    // Forgets the previous case; otherwise its template and show count would still be there when
    // the current case shows nothing.
    Rec.Clear();
    MsgRecorder msgs;
    msgs.QueueInput(std::nullopt);
    if (c.Kind > -2) AnswerDialog(c.Kind);
    // Cancel counts as success: PrintOssidAcc returns true with no error and no report. A format
    // without a template returns false and sets the message.
    EXPECT_EQ(Module->PrintOssidAcc(false, 5), QByteArray(c.Error).isEmpty()) << c.Fmt;
    EXPECT_EQ(Module->LastError(), QString::fromUtf8(c.Error));
    EXPECT_EQ(QFileInfo(Rec.TemplatePath).fileName(), QLatin1String(c.Template)) << c.Fmt;
    EXPECT_EQ(Rec.Shows, QByteArray(c.Template).isEmpty() ? 0 : 1);
    if (Rec.Shows) {
      EXPECT_TRUE(Rec.Link(QStringLiteral("frxDBDSOssid")));
    }
  }
  // The register takes closed rows. With the single row reopened there is nothing to print, and no
  // dialog answer is prepared for this call.
  Exec("UPDATE REESTR SET PRSSL_CLOSED = 0");
  Exec("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = 1");
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")));
  EXPECT_FALSE(Module->PrintOssidAcc(false, 5));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Нет записей для отчета."));
}

// A typed sum is the register's sum, not the account's.
TEST_F(OssidRegister, TypedSumChangesTheRegisterNotTheDatabase) {
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")));
  MsgRecorder msgs;
  msgs.QueueInput(QStringLiteral("2.00"));
  AnswerDialog(0);
  ASSERT_TRUE(Module->PrintOssidAcc(true, 5)) << Module->LastError().toStdString();
  ASSERT_EQ(msgs.Inputs().size(), 1u);
  EXPECT_EQ(msgs.Inputs()[0].Caption, QStringLiteral("Сумма счета"));
  EXPECT_EQ(msgs.Inputs()[0].Prompt, QStringLiteral("Подтвердите сумму счета:"));
  // The prompt starts from the account's own sum, the single row of 100, so confirming it
  // unchanged would keep that figure.
  EXPECT_EQ(msgs.Inputs()[0].Start, QStringLiteral("100.00"));
  EXPECT_EQ(Rec.VariableAnswer(QStringLiteral("OssidAccSm")).toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(Value("OssidAccSm").toDouble(), 2.0);
  EXPECT_EQ(Value("SmProp").toString(), QStringLiteral("Два рубля 00 копеек."));
  EXPECT_DOUBLE_EQ(Cells("SELECT SUM(USL_SM) FROM REESTR")[0][0].toDouble(), 100);
}

TEST_F(OssidRegister, ContractTextAndCustomerByContractType) {
  Exec("INSERT INTO JOB (JOB_ID, JOB_NAME) VALUES (3, 'Завод')");
  Exec("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB_REG, CNTRCT_DT_REG, JOB_ID, INSC_ID) "
       "VALUES (4, 'Д-7', '2024-01-10', 3, 20)");
  // The contract is set on the register row, while the account gets just the contract type in the
  // loop below.
  Exec("UPDATE REESTR SET CNTRCT_ID = 4");
  for (int tp : {1, 2}) {
    Exec(QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = 1, CNTRCTTP_ID = %1").arg(tp));
    ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")));
    QString rep, cntrct, cust;
    // A start value that the call has to overwrite, so the 0 expected below is known to come from
    // ExecPrmDms.
    int kind = 7;
    AnswerDialog(5);
    Module->ExecPrmDms(rep, cntrct, kind, cust);
    EXPECT_EQ(rep, QStringLiteral("OssidCntrct.fr3"));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(cntrct, QStringLiteral("Д-7 от 10.01.2024"));
    // Type 1 names the customer from the contract's JOB_ID and type 2 from its INSC_ID. The
    // contract has both filled, so the type alone decides.
    EXPECT_EQ(cust, tp == 1 ? QStringLiteral("Завод") : QStringLiteral("СМО-72"));
  }
}

// ---------------------------------------------------------------- dialog

TEST_F(OssidRep, ParametersDialogOkCancelAndEsc) {
  // 0 is OK, 1 is Cancel and 2 is the Esc key. Each pass builds a new dialog, so no choice carries
  // over from the one before.
  for (int how = 0; how < 3; ++how) {
    TfrmPrmOssidDMS dlg;
    for (const auto& [t, c] : std::vector<std::pair<const char*, int>>{{"Версия 2005 г.", 0}, {"СМО (медперсонал)", 12}})
      dlg.AddRepTp(QString::fromUtf8(t), c);
    dlg.AddUslCdKind(QStringLiteral("Номенклатурный"), 0);
    dlg.AddUslCdKind(QStringLiteral("Код СМО"), 2);
    OnModal<TfrmPrmOssidDMS>([how](TfrmPrmOssidDMS* d) {
      if (how == 0) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Параметры отчета"));
        SaveScreenshot(*d, QStringLiteral("PrmOssidDMS"));
        d->btnOk->click();
      } else if (how == 1) {
        d->btnCancel->click();
      } else {
        QTest::keyClick(d, Qt::Key_Escape);
      }
    });
    const int rc = dlg.exec();
    EXPECT_EQ(rc == QDialog::Accepted, how == 0);
    if (how == 0) {
      // Nothing was selected by hand, so OK returns the codes of the first entries, 0 in both
      // lists.
      EXPECT_EQ(dlg.RepTpValue(), QVariant(0));
      EXPECT_EQ(dlg.UslCdKindValue(), QVariant(0));
    } else {
      // A dismissed dialog gives an invalid variant rather than 0, because 0 is a real code in
      // both lists and could be taken for a choice.
      EXPECT_FALSE(dlg.RepTpValue().isValid());
      EXPECT_FALSE(dlg.UslCdKindValue().isValid());
    }
  }
}
}  // namespace

namespace {
// Every template of the register and of the six reports prepares over its
// dataset: each field it names is one the dataset has.
TEST_F(OssidRegister, EveryTemplatePreparesOverItsDataset) {
  Exec("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = 1");
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")));
  double total = 0;
  // Fills clDSReestr once; the sixteen register templates below are all prepared over these rows.
  ASSERT_TRUE(Module->BuildOutputDS(Module->clDSReestr, total)) << Module->LastError().toStdString();
  // Templates are read straight from the source tree here, as the fixture's temporary directory
  // holds just four of them.
  const QString src = qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/";
  // The handler is connected before preparing because a template may ask for values besides the
  // dataset's fields. The link is added before loading, and a new report for each template keeps
  // one from affecting the next.
  const auto prepare = [&](const char* name, TfrxDBDataset& link) {
    TfrxReport rep;
    rep.OnGetValue = [this](const QString& n, QVariant& v) { Module->frxReportGetValue(n, v); };
    rep.AddDataSet(&link);
    rep.LoadFromFile(src + QLatin1String(name), true);
    EXPECT_NO_THROW(rep.PrepareReport()) << name;
  };
  Module->frxDBDSOssid.SetDataSet(&Module->clDSReestr);
  for (const char* t : {"OssidFOMS.fr3", "OssidDMSSMOOMS.fr3", "OssidDMS2005.fr3", "OssidDMS2009.fr3", "OssidDMS2010.fr3",
                        "OssidDMS2012.fr3", "OssidDMSStandart.fr3", "OssidCntrct.fr3", "OssidDMSAPP.fr3",
                        "OssidDMSStac.fr3", "OssidDMSLPU.fr3", "OssidDMSSMO.fr3", "OssidDMSSMOMdPrs.fr3",
                        "OssidDMSKDL.fr3", "OssidDMSArmy.fr3", "OssidStomPrvlg.fr3"})
    prepare(t, Module->frxDBDSOssid);
  // Open is a function so that the dataset is opened in its own turn, right before its template is
  // prepared. Opening also sets the title and period that the report values return; opening the
  // six in advance would leave the state of the last one for them all.
  struct Rep { const char* Template; std::function<TClientDataSet*()> Open; };
  for (const Rep& r : {Rep{"ReestrR3SmExt.fr3", [&] { return Module->OpenOssidItmInsCmpOssidTpDS(11, 1); }},
                       Rep{"ReestrR3Sm2Ext.fr3", [&] { return Module->OpenOssidItmOssidTpDS(11, 1); }},
                       Rep{"ReestrR4SmExt.fr3", [&] { return Module->OpenOssidUslLstDS(11, 1); }},
                       Rep{"OssidAccUslExt.fr3", [&] { return Module->OpenOssidAccUslDS("1", false, {0, 1}, "-1"); }},
                       Rep{"OssidFactExecPlan.fr3", [&] { return Module->OpenOssidPlanFactDS(11, 1); }},
                       Rep{"OssidFactExecPlanLst.fr3", [&] { return Module->OpenOssidPlanFactLstDS(11, 1); }}}) {
    TClientDataSet* ds = r.Open();
    ASSERT_TRUE(ds) << r.Template << ": " << Module->LastError().toStdString();
    // The six reports share this one link, so it must be pointed at the new dataset before each
    // template is prepared.
    Module->frxDBDSSel.SetDataSet(ds);
    prepare(r.Template, Module->frxDBDSSel);
  }
}
}  // namespace

namespace {
// Every name the handler knows is answered on a row of the output dataset
// without an error; what it reads from the database is checked on a few.
TEST_F(OssidRegister, EveryValueIsAnsweredOnAnOutputRow) {
  Exec("INSERT INTO JOB (JOB_ID, JOB_NAME, JOB_OKVED) VALUES (3, 'Завод', '86.21')");
  Exec("INSERT INTO PROFESS (PRFS_ID, PRFS_NAME) VALUES (4, 'Токарь')");
  // Ties patient 1 to job 3 and profession 4, the source of the job, OKVED and profession values
  // checked below.
  Exec("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRFS_ID) VALUES (1, 1, 3, 4)");
  Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB) "
       "VALUES (1, 1, 20, 'А', '123')");
  Exec("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, USL_CD_INSCMP) VALUES (6, 50, 'S-50')");
  Exec("INSERT INTO PERSCURS (PRSCS_CD, CNTRCTANNX_ID) VALUES (8, 6)");
  // Completes the paths from the register row: PRSINS_ID 1 leads to the policy, and PRSCS_CD 8
  // leads through PERSCURS to annex 6, where service 50 has the insurer's code S-50.
  Exec("UPDATE REESTR SET PRSINS_ID = 1, PRSCS_CD = 8, DT_BEG = '2024-03-04', DT_END = '2024-03-04'");
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")));
  double total = 0;
  ASSERT_TRUE(Module->BuildOutputDS(Module->clDSReestr, total)) << Module->LastError().toStdString();
  // Many of the values are read from the current row, so the dataset is placed on its first row
  // before the names are tried.
  Module->clDSReestr.First();
  MsgRecorder msgs;
  for (const char* n : {"OssidReturn", "RepTitle", "RepPrmDescr", "PeriodDtBeg", "RepTitleReg", "DtBegDtEnd",
                        "OssidAccNmb", "OssidAccDt", "OssidAccSm", "TitleDoctMain", "LPUDoctMain", "TitleBookKeeperMain",
                        "LPUBookKeeperMain", "RepPeriodReg", "InscNameOKPO", "LPUName", "LPUNameINNKPP", "LPUNameOKPO",
                        "LPUNameOGRN", "UslPrPrice", "NullRowHeight", "JobINN", "DSChCdMain", "OssidAccPrsCnt_1",
                        "JobOKVED", "PersInsPolicy", "LPU_OKOPF_OKFS", "LPUOKPO", "LPUOGRN", "RepPeriod", "RepV86",
                        "OssidAccPrsCnt", "SmProp", "OssidAccPrsCntPrvlg_926", "OssidAccPrsCntPrvlg_000", "CustName",
                        "CntrctDescr", "PrfsName", "YearBith", "DctSurname", "DoctDescr", "MdPrsSetDescr", "PrsJobName",
                        "DtBegDMS", "DtEndDMS", "IsShowColBand", "UslCdInsCmp", "UslCdOssid"})
    EXPECT_TRUE(Value(n).isValid()) << n;
  // A value that fails shows a message, so an empty list means that none of the names above ran
  // into an error.
  EXPECT_EQ(msgs.Texts(), QStringList());
  EXPECT_EQ(Value("PeriodDtBeg").toString(), QStringLiteral("01.03.2024"));
  EXPECT_EQ(Value("JobOKVED").toString(), QStringLiteral("86.21"));
  EXPECT_EQ(Value("PrfsName").toString(), QStringLiteral("Токарь"));
  EXPECT_EQ(Value("PrsJobName").toString(), QStringLiteral("Завод"));
  EXPECT_EQ(Value("PersInsPolicy").toString(), QStringLiteral("А №123, СМО-72"));
  EXPECT_EQ(Value("UslCdInsCmp").toString(), QStringLiteral("S-50"));
  EXPECT_EQ(Value("YearBith").toInt(), 1980);
  // UslCdKind chooses the code that is printed: 2 takes the insurer's code from the contract
  // annex, 1 the service's own code.
  Module->RepState.UslCdKind = 2;
  EXPECT_EQ(Value("UslCdOssid").toString(), QStringLiteral("S-50"));
  Module->RepState.UslCdKind = 1;
  EXPECT_EQ(Value("UslCdOssid").toString(), QStringLiteral("B01.001"));
  // A value that cannot be computed shows its error and keeps the value.
  if (DtMdObj()->IBTrRead()->InTransaction()) DtMdObj()->IBTrRead()->Commit();
  // Breaks the one query that names this column, so the next value fails in the database: it must
  // keep the start value 5 and report the error exactly once.
  Exec("ALTER TABLE JOB DROP JOB_OKVED");
  EXPECT_EQ(Value("JobOKVED", 5).toInt(), 5);
  ASSERT_EQ(msgs.Texts().size(), 1);
  EXPECT_TRUE(msgs.Texts()[0].contains("JOB_OKVED")) << msgs.Texts()[0].toStdString();
}
}  // namespace
