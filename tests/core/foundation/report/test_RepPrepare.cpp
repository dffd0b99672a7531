// Preparation into the page model: lists, page breaks, groups, totals,
// master-detail, stretched text over a page end, hidden pages, the
// preparation hook, two passes for the page count, appended reports.
#include "ClientDataSet.h"
#include "MsgRecorder.h"
#include "RepLayoutCheck.h"
#include "RepRecorder.h"
#include "RepRender.h"
#include "RepTestRows.h"
#include "RepText.h"
#include "VarUtils.h"

#include <QBuffer>
#include <QRegularExpression>
#include <limits>
#include <gtest/gtest.h>

namespace {

// Object positions are relative to their band, and bands start inside the margins, so left="20"
// ends up at 30 mm on the page. The sum in the page footer covers only the rows printed on that
// page, which makes it a check of the page breaks too.
const char* kListPage = R"(
<Page name="Page" paper="A4" left="10" top="10" right="10" bottom="10">
  <PageHeader name="PageHeader" height="10">
    <Text name="memHdr" left="0" top="0" width="100" height="10">Список пациентов</Text>
  </PageHeader>
  <MasterData name="MasterData" dataSet="frxDBDSSel" height="5">
    <Text name="mem_N" left="0" top="0" width="20" height="5">[frxDBDSSel."N"]</Text>
    <Text name="mem_NAME" left="20" top="0" width="100" height="5">[frxDBDSSel."NAME"]</Text>
  </MasterData>
  <PageFooter name="PageFooter" height="10">
    <Text name="memPage" left="0" top="2" width="100" height="5">Стр. [Page#]</Text>
    <Text name="memPageSum" left="100" top="2" width="50" height="5">[SUM(frxDBDSSel."N", MasterData)]</Text>
  </PageFooter>
</Page>)";

// Numbers the rows from 1 so that expected sums and page positions follow from the row number. The
// fields must be defined before CreateDataSet builds the table from them. The cursor is left on
// the last row added, so a test that cares about the position sets it itself.
void FillPatients(TClientDataSet& ds, int count) {
  ds.FieldDefs.Add("N", ftInteger);
  ds.FieldDefs.Add("NAME", ftString, 40);
  ds.CreateDataSet();
  for (int i = 1; i <= count; ++i) {
    ds.Append();
    ds.FieldByName("N")->SetAsInteger(i);
    ds.FieldByName("NAME")->SetAsString(QStringLiteral("Пациент %1").arg(i));
    ds.Post();
  }
}

}  // namespace

TEST(RepPrepareTest, ListOverMemoryTableBreaksPagesWithHeaderAndNumbers) {
  TClientDataSet ds;
  FillPatients(ds, 1000);
  ds.SetRecNo(500);  // preparing must leave the dataset where it was
  TfrxDBDataset link(QStringLiteral("frxDBDSSel"));
  link.SetDataSet(&ds);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(kListPage));
  rep.AddDataSet(&link);
  rep.PrepareReport();

  // (277 - 10 header - 10 footer) / 5 = 51 rows a page: 19 full pages and 31 rows.
  const auto& pages = rep.PreparedPages();
  // The later loops and fixed indexes, up to pages[19], rely on this count, so a wrong one ends
  // the test here.
  ASSERT_EQ(pages.size(), 20u);
  EXPECT_EQ(ds.RecNo(), 500);
  EXPECT_TRUE(ds.Active());
  int rows = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto& p = pages[i];
    ASSERT_EQ(p.FindText(QStringLiteral("Список пациентов")).size(), 1u) << "page " << i + 1;
    const auto* footer = p.FindObject(QStringLiteral("memPage"));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->Text, QStringLiteral("Стр. %1").arg(i + 1));
    // Top margin, plus printable height, less the footer's height, plus the text's own top: 279
    // mm. The last page has only 31 rows and must give the same value, so the footer is tied to
    // the page bottom and not to the last row.
    EXPECT_DOUBLE_EQ(footer->Rect.top(), 10 + 277 - 10 + 2);
    for (const auto& o : p.Objects) rows += o.Name == u"mem_N";
  }
  EXPECT_EQ(rows, 1000);
  const auto* first = pages[0].FindObject(QStringLiteral("mem_NAME"));
  EXPECT_EQ(first->Text, QStringLiteral("Пациент 1"));
  // Left is the 10 mm margin plus the text's 20; top is the margin plus the 10 mm page header.
  EXPECT_EQ(first->Rect, QRectF(30, 20, 100, 5));
  EXPECT_EQ(pages[1].FindObject(QStringLiteral("mem_N"))->Text, QStringLiteral("52"));
  // Page totals: 1..51 on the first page, 52..102 on the second.
  EXPECT_EQ(pages[0].FindObject(QStringLiteral("memPageSum"))->Text, QStringLiteral("1326"));
  // 51 rows averaging 77 give 3927. A total that was not reset at the page break would give 5253,
  // the sum of 1 to 102.
  EXPECT_EQ(pages[1].FindObject(QStringLiteral("memPageSum"))->Text, QStringLiteral("3927"));
  EXPECT_EQ(pages[19].FindText(QStringLiteral("Пациент 1000")).size(), 1u);
}

// Detail rows are picked by key for each master row, and Line# starts again at 1 under each
// master. A master without matching rows, the third one here, prints its own band and nothing
// below it.
TEST(RepPrepareTest, MasterDetailPrintsMatchingRowsUnderEachMaster) {
  TTestRows master({"PRS_ID", "PRS_NAME"}, {{1, "Иванов"}, {2, "Петров"}, {3, "Сидоров"}});
  // The rows of key 1 are deliberately not adjacent: the row of key 2 stands between them. Detail
  // printing that stopped at the first row of another key would lose the visit of 5 March.
  TTestRows detail({"PRS_ID", "VIS_DT"}, {{1, QDate(2024, 1, 10)}, {2, QDate(2024, 2, 1)}, {1, QDate(2024, 3, 5)}});
  TfrxDBDataset m(QStringLiteral("M")), d(QStringLiteral("D"));
  m.SetRowSource(&master);
  d.SetRowSource(&detail);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(
<Page name="Page">
  <MasterData name="MasterData" dataSet="M" height="6"><Text name="memName" width="80">[M."PRS_NAME"]</Text></MasterData>
  <DetailData name="DetailData" dataSet="D" keyFields="PRS_ID=PRS_ID" height="5">
    <Text name="memDt" left="10" width="40">[Line#]. [D."VIS_DT"|dd.MM.yyyy]</Text>
  </DetailData>
</Page>)"));
  rep.AddDataSet(&m);
  rep.AddDataSet(&d);
  rep.PrepareReport();
  ASSERT_EQ(rep.PreparedPages().size(), 1u);
  EXPECT_EQ(PageTexts(rep)[0], (QStringList{"Иванов", "1. 10.01.2024", "2. 05.03.2024", "Петров", "1. 01.02.2024", "Сидоров"}));
  const auto& objs = rep.PreparedPages()[0].Objects;
  EXPECT_DOUBLE_EQ(objs[1].Rect.top(), 16);  // under the 6 mm master row
  // The template sets no margins, so the default left margin of 10 mm is added to the text's own
  // 10.
  EXPECT_DOUBLE_EQ(objs[1].Rect.left(), 20);
}

// Totals are kept per scope: the group footer sums its own group, the summary sums all rows. The
// footer is printed when the group value has already changed in the next row, yet it must still
// name the group it closes.
TEST(RepPrepareTest, GroupsWithHeaderFooterSumAndSummaryCount) {
  // The null amount prints as an empty text and adds nothing to a sum: 100.5 + 1000 = 1100.5. Its
  // row is still counted, which is why the summary says 5 rows.
  TTestRows rows({"PODR", "SUMMA"}, {{"Терапия", 100.5}, {"Терапия", VarNull()}, {"Терапия", 1000},
                                     {"Хирургия", 2500.25}, {"Хирургия", 10}});
  TfrxDBDataset link(QStringLiteral("L"));
  link.SetRowSource(&rows);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(
<Page name="Page">
  <GroupHeader name="GroupHeader" condition='L."PODR"' height="6"><Text name="memGrp" width="80">Отделение: [L."PODR"]</Text></GroupHeader>
  <MasterData name="MasterData" dataSet="L" height="5"><Text name="memSum" width="40" format="#,###.##">[L."SUMMA"]</Text></MasterData>
  <GroupFooter name="GroupFooter" height="5"><Text name="memGrpSum" width="80">Итого по [L."PODR"]: [SUM(L."SUMMA", MasterData)|#,###.##]</Text></GroupFooter>
  <Summary name="Summary" height="5"><Text name="memCnt" width="80">Всего строк: [COUNT(MasterData)], сумма [SUM(L."SUMMA", MasterData)|#,###.00]</Text></Summary>
</Page>)"));
  rep.AddDataSet(&link);
  rep.PrepareReport();
  // The two formats differ in their decimals: "#,###.##" drops unneeded ones (1 000, 10), while
  // "#,###.00" keeps two.
  EXPECT_EQ(PageTexts(rep)[0], (QStringList{
      "Отделение: Терапия", "100.5", "", "1 000", "Итого по Терапия: 1 100.5",
      "Отделение: Хирургия", "2 500.25", "10", "Итого по Хирургия: 2 510.25",
      "Всего строк: 5, сумма 3 610.75"}));
}

// A change of the outer group closes and reopens the inner one even when the inner value stays the
// same. Between rows 3 and 4 B remains "y" while A goes from 1 to 2, so both footers print, the
// inner first, and "By" is printed again.
TEST(RepPrepareTest, NestedGroupsAndNewPagePerGroup) {
  TTestRows rows({"A", "B"}, {{1, "x"}, {1, "x"}, {1, "y"}, {2, "y"}});
  TfrxDBDataset link(QStringLiteral("L"));
  link.SetRowSource(&rows);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(
<Page name="Page">
  <GroupHeader name="GH1" condition='L."A"' newPage="1" height="5"><Text name="t1">A[L."A"]</Text></GroupHeader>
  <GroupHeader name="GH2" condition='L."B"' height="5"><Text name="t2">B[L."B"]</Text></GroupHeader>
  <MasterData name="MasterData" dataSet="L" height="5"><Text name="t3">[Line#]</Text></MasterData>
  <GroupFooter name="GF2" height="5"><Text name="t4">/B[COUNT(MasterData)]</Text></GroupFooter>
  <GroupFooter name="GF1" height="5"><Text name="t5">/A[COUNT(MasterData)]</Text></GroupFooter>
</Page>)"));
  rep.AddDataSet(&link);
  rep.PrepareReport();
  const auto texts = PageTexts(rep);
  // Two pages, not three: newPage must not leave an empty page before the first group.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], (QStringList{"A1", "Bx", "1", "2", "/B2", "By", "3", "/B1", "/A3"}));
  // Line# goes on to 4 across groups and pages, while both counts start again at 1.
  EXPECT_EQ(texts[1], (QStringList{"A2", "By", "4", "/B1", "/A1"}));
}

// A text taller than the page is cut between lines into parts, each a prepared object of the same
// name on its own page. The test joins the parts and counts lines to show that the cut neither
// drops nor repeats one.
TEST(RepPrepareTest, StretchedTextWithTagsAndBreaksSplitsOverPageEnd) {
  QString body;
  for (int i = 1; i <= 80; ++i) body += QStringLiteral("<b>Строка</b> %1\r\n").arg(i);
  body += QStringLiteral("Последняя\rстрока");
  TfrxReport rep;
  rep.SetVariable(QStringLiteral("Body"), body);
  rep.LoadFromText(TestTemplate(R"(
<Page name="Page" paper="A5" top="10" bottom="10">
  <ReportTitle name="Title" height="20"><Text name="memBody" width="120" height="5" stretch="1">[Body]</Text></ReportTitle>
</Page>)"));
  rep.SetVariable(QStringLiteral("Body"), body);
  rep.PrepareReport();
  const auto& pages = rep.PreparedPages();
  ASSERT_GE(pages.size(), 2u);
  QString joined;
  for (const auto& p : pages) {
    const auto* o = p.FindObject(QStringLiteral("memBody"));
    ASSERT_NE(o, nullptr);
    EXPECT_LE(o->Rect.bottom(), 210 - 10 + 0.01);  // each part within its page
    // The break at the cut belongs to neither part, so it is put back between parts, but not
    // before the first, where it would add an empty line.
    joined += (joined.isEmpty() ? "" : "\n") + o->Text;
  }
  EXPECT_TRUE(pages[0].FindObject(QStringLiteral("memBody"))->Text.startsWith(QStringLiteral("<b>Строка</b> 1\n")));
  // The rest of the text starts at the top margin of the next page, without the part of the band
  // already printed.
  EXPECT_DOUBLE_EQ(pages[1].FindObject(QStringLiteral("memBody"))->Rect.top(), 10);
  // No line lost or doubled across the page end.
  EXPECT_EQ(RepPlainText(joined).split(QLatin1Char(0x0A)).size(), 82);
  EXPECT_TRUE(joined.endsWith(QStringLiteral("Последняя\nстрока")));
}

// A page hidden by its visible flag gives no prepared page at all, while a page whose title band
// is switched off still prints its other bands. Both conditions are read afresh at each
// preparation.
TEST(RepPrepareTest, HiddenPageAndConditionalBandAreSkipped) {
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(
<Page name="Page1"><ReportTitle name="T1"><Text name="a">Первая</Text></ReportTitle></Page>
<Page name="Page2" visible="0"><ReportTitle name="T2"><Text name="b">Вторая</Text></ReportTitle></Page>
<Page name="Page3">
  <ReportTitle name="T3" visibleIf="ShowColumnHeader"><Text name="c">Шапка</Text></ReportTitle>
  <Summary name="S3"><Text name="d">Третья</Text></Summary>
</Page>)", R"(<Variable name="ShowColumnHeader" value="0"/>)"));
  rep.PrepareReport();
  ASSERT_EQ(rep.PreparedPages().size(), 2u);
  // Page3 now stands at index 1, because the hidden page takes no place; after the second
  // preparation it moves to index 2.
  EXPECT_EQ(PageTexts(rep)[0], QStringList{"Первая"});
  EXPECT_EQ(PageTexts(rep)[1], QStringList{"Третья"});
  rep.FindPage(QStringLiteral("Page2"))->SetVisible(true);
  rep.SetVariable(QStringLiteral("ShowColumnHeader"), true);
  // Replaces the pages of the first run, hence 3 pages below and not 5.
  rep.PrepareReport();
  ASSERT_EQ(rep.PreparedPages().size(), 3u);
  EXPECT_EQ(PageTexts(rep)[2], (QStringList{"Шапка", "Третья"}));
}

// With OnManualBuild set, the hook walks the rows and decides what is printed; nothing appears
// unless it calls ShowBand. It changes the band before each call and restores it afterwards, so
// one band prints a different set of objects for each row.
TEST(RepPrepareTest, PreparationHookAddsObjectsAndShowsBandPerRow) {
  TTestRows rows({"KIND"}, {{6}, {9}});
  TfrxDBDataset link(QStringLiteral("frxDBDSSel"));
  link.SetRowSource(&rows);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(
<Page name="PageMain"><MasterData name="MasterData" dataSet="frxDBDSSel" height="40">
  <Text name="memLbl" width="30">Вид [frxDBDSSel."KIND"]</Text></MasterData></Page>
<Page name="PageBack"><ReportTitle name="Back"><Text name="x">Оборот</Text></ReportTitle></Page>)"));
  rep.AddDataSet(&link);
  rep.OnManualBuild = [&](TfrxReportPage* page) {
    // Takes effect within the same preparation, since the back page comes after the page being
    // built.
    rep.FindPage(QStringLiteral("PageBack"))->SetVisible(false);
    TfrxBand* band = page->FindBand(QStringLiteral("MasterData"));
    int n = 0;
    // The hook moves the same row source that the link reads, so the expressions in the band see
    // the row the loop is on.
    for (rows.First(); !rows.Eof(); rows.Next()) {
      QStringList added;
      const int count = rows.FieldValue("KIND").toInt() == 6 ? 1 : 3;
      for (int i = 0; i < count; ++i) {
        // The counter runs on over the rows: memAdded1 for the first row, memAdded2 to memAdded4
        // for the second.
        const QString name = QStringLiteral("memAdded%1").arg(++n);
        TfrxView* v = band->AddText(name, QRectF(31, 10 + 14 * i, 63, 12), QStringLiteral("[frxDBDSSel.\"KIND\"]-%1").arg(i));
        v->Frame = {true, true, true, true, 0.1};
        added << name;
      }
      // The band is printed as it stands at this moment, so the texts have to be added before the
      // call and removed only after it.
      rep.ShowBand(band);
      // Without this the texts of the first row would be printed again with the second, and the
      // band would keep them after the preparation.
      for (const QString& name : added) band->RemoveObject(name);
    }
  };
  rep.PrepareReport();
  ASSERT_EQ(rep.PreparedPages().size(), 1u);  // the back page was hidden by the hook
  EXPECT_EQ(PageTexts(rep)[0], (QStringList{"Вид 6", "6-0", "Вид 9", "9-0", "9-1", "9-2"}));
  const auto& objs = rep.PreparedPages()[0].Objects;
  // The third added text of the second row: 10 margin + 40 for the first row's band + 10 + 2 * 14
  // = 88 mm down, and 10 + 31 = 41 mm across.
  EXPECT_EQ(objs[5].Rect, QRectF(41, 10 + 40 + 10 + 28, 63, 12));
  EXPECT_TRUE(objs[5].Frame.Left && objs[5].Frame.Bottom);
  EXPECT_EQ(rep.FindBand(QStringLiteral("MasterData"))->Objects().size(), 1u);
}

// The number of pages is known only after the last row is placed, yet page 1 has to print it, so
// the expected "1 из 2" cannot come from a single run through the rows.
TEST(RepPrepareTest, PageOfTotalPagesNeedsTwoPassesAndColumnsFillDownFirst) {
  TClientDataSet ds;
  FillPatients(ds, 130);
  TfrxDBDataset link(QStringLiteral("frxDBDSSel"));
  link.SetDataSet(&ds);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(
<Page name="Page" paper="A5" columns="2">
  <MasterData name="MasterData" dataSet="frxDBDSSel" height="5"><Text name="mem_N" width="20">[frxDBDSSel."N"]</Text></MasterData>
  <PageFooter name="PageFooter" height="10"><Text name="memPage" width="60">Страница [Page#] из [TotalPages#]</Text></PageFooter>
</Page>)"));
  rep.AddDataSet(&link);
  rep.PrepareReport();
  // (190 - 10) / 5 = 36 rows a column, 72 a page: 2 pages.
  const auto& pages = rep.PreparedPages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].FindObject(QStringLiteral("memPage"))->Text, QStringLiteral("Страница 1 из 2"));
  EXPECT_EQ(pages[1].FindObject(QStringLiteral("memPage"))->Text, QStringLiteral("Страница 2 из 2"));
  // Row 37 is the first that does not fit the 36 rows of the first column. It has to go to the top
  // of the second column on the same page; filling across would put it elsewhere.
  const auto found = pages[0].FindText(QStringLiteral("37"));
  ASSERT_FALSE(found.empty());
  EXPECT_DOUBLE_EQ(found[0]->Rect.left(), 10 + 64);  // second column: half of 128 mm
  EXPECT_DOUBLE_EQ(found[0]->Rect.top(), 10);
}

// Pages of several runs gather in one list. Page numbers go on over the runs of one report, but
// pages already prepared are not rewritten: the first keeps "1 из 1" though the second says "2 из
// 2".
TEST(RepPrepareTest, SecondPreparationAndSecondReportAppendToOnePreview) {
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(<Page name="Page"><ReportTitle name="T"><Text name="t">Часть [RepNmb], стр. [Page#] из [TotalPages#]</Text></ReportTitle></Page>)"));
  int part = 1;
  // The callback captures part by reference, so changing the variable between the runs is enough
  // to change the answer.
  rep.OnGetValue = [&](const QString& name, QVariant& v) { if (name == u"RepNmb") v = part; };
  rep.PrepareReport();
  part = 2;
  // Passing false keeps the pages already there and adds the new ones after them.
  rep.PrepareReport(false);
  TfrxReport other;
  other.LoadFromText(TestTemplate(R"(<Page name="Page"><ReportTitle name="T"><Text name="t">Другой отчет</Text></ReportTitle></Page>)"));
  other.PrepareReport();
  rep.AppendPrepared(other);
  const auto texts = PageTexts(rep);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], QStringList{"Часть 1, стр. 1 из 1"});
  EXPECT_EQ(texts[1], QStringList{"Часть 2, стр. 2 из 2"});
  EXPECT_EQ(texts[2], QStringList{"Другой отчет"});
}

// An exception from the callback costs only the value being asked for: that text stays empty, the
// message goes to a box, and the preparation goes on with the other texts and rows.
TEST(RepPrepareTest, ValueCallbackIsAskedPerRowAndItsErrorIsShownOnce) {
  TRepUserRows rows(3);
  TfrxDBDataset link(QStringLiteral("U"));
  link.SetRowSource(&rows);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(<Page name="Page"><MasterData name="MasterData" dataSet="U">
    <Text name="a" width="50">[Str]</Text><Text name="b" left="50" width="50">[Bad]</Text><Text name="c" left="100">[Nul]</Text></MasterData></Page>)"));
  rep.AddDataSet(&link);
  TRepRecorder recorder;
  // The recorder is a local object, so it has to be set before the preparation and taken out again
  // before the test ends, or the global pointer would outlive it.
  RepSetRecorder(&recorder);
  rep.OnGetValue = [&](const QString& name, QVariant& v) {
    if (name == u"Str") v = QStringLiteral("строка %1").arg(rows.RecNo());
    if (name == u"Nul") v = VarNull();
    // RecNo counts from 0 here, so this is the middle row. The throw skips the next line, and Bad
    // has no value for that row.
    if (name == u"Bad" && rows.RecNo() == 1) throw Exception(QStringLiteral("Нет связи"));
    if (name == u"Bad") v = 5;
  };
  MsgRecorder msgs;
  rep.PrepareReport();
  RepSetRecorder(nullptr);
  // Three texts per row. The failed value and the null both come out empty; only the message box
  // tells them apart.
  EXPECT_EQ(PageTexts(rep)[0], (QStringList{"строка 0", "5", "", "строка 1", "", "", "строка 2", "5", ""}));
  EXPECT_EQ(msgs.Texts(), QStringList{"Нет связи"});
  EXPECT_EQ(recorder.Preparations, 1);
  ASSERT_EQ(recorder.Links.size(), 1u);
  EXPECT_EQ(recorder.Links[0].Rows.size(), 3u);
  // The recorder holds the latest answer for a variable, here the one given on the last row.
  EXPECT_EQ(recorder.VariableAnswer(QStringLiteral("Str")), QVariant(QStringLiteral("строка 2")));
  ASSERT_EQ(recorder.Bands.size(), 1u);
  EXPECT_EQ(recorder.Bands[0].LinkName, QStringLiteral("U"));
}

// Builds with calls what the other tests load from a template. Bands are placed by their kind, not
// by the order they were added: the title prints above the page header although it was added
// second.
TEST(RepPrepareTest, ReportBuiltInCodeWithChildBandAndPicture) {
  TTestRows rows({"PRS_CD", "FIO"}, {{10, "Иванов И. И."}, {11, "Петров П. П."}});
  TfrxDBDataset link(QStringLiteral("IBqrySel"));
  link.SetRowSource(&rows);
  TfrxReport rep;
  TfrxReportPage* page = rep.AddPage(QStringLiteral("Page"));
  // The page takes ownership of the band; the returned pointer is used only to go on filling it.
  auto add = [&](TfrxBandKind kind, const QString& name, double height) {
    auto b = std::make_unique<TfrxBand>(kind, name);
    b->Height = height;
    return page->AddBand(std::move(b));
  };
  add(TfrxBandKind::PageHeader, QStringLiteral("PageHeader"), 6)->AddText(QStringLiteral("lblPage"), QRectF(150, 0, 40, 5), QStringLiteral("стр. [Page#]"));
  TfrxBand* title = add(TfrxBandKind::ReportTitle, QStringLiteral("Title"), 10);
  title->AddText(QStringLiteral("lblTitle"), QRectF(0, 0, 190, 8), QStringLiteral("[ReportTitle]"));
  auto pic = std::make_unique<TfrxView>(TfrxViewKind::Picture, QStringLiteral("imgLogo"));
  pic->Rect = QRectF(0, 0, 10, 10);
  pic->SetText(QStringLiteral("[Logo]"));
  title->AddObject(std::move(pic));
  TfrxBand* detail = add(TfrxBandKind::MasterData, QStringLiteral("Detail"), 5);
  detail->DataSetName = link.UserName();
  // The child is linked by name, so it may be named before it exists; the band itself is added a
  // few lines below.
  detail->ChildName = QStringLiteral("ChildNo");
  detail->AddText(QStringLiteral("txtFio"), QRectF(10, 0, 100, 5), QStringLiteral("[IBqrySel.\"FIO\"]"));
  add(TfrxBandKind::Child, QStringLiteral("ChildNo"), 4)
      ->AddText(QStringLiteral("txtNo"), QRectF(10, 0, 100, 4), QStringLiteral("Код пациента: [IBqrySel.\"PRS_CD\"]"));
  rep.AddDataSet(&link);
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::red);
  QByteArray png;
  {
    // The inner scope ends the buffer, which writes into png, before the array is handed out. The
    // format is named because a buffer has no file suffix to tell it.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
  }
  rep.OnGetValue = [&](const QString& n, QVariant& v) {
    if (n == u"ReportTitle") v = QStringLiteral("Список пациентов");
    // The picture's expression answers with encoded PNG bytes, which the preparation turns into an
    // image.
    if (n == u"Logo") v = png;
  };
  rep.PrepareReport();
  EXPECT_EQ(PageTexts(rep)[0], (QStringList{"Список пациентов", "стр. 1", "Иванов И. И.", "Код пациента: 10",
                                            "Петров П. П.", "Код пациента: 11"}));
  const auto* img = rep.PreparedPages()[0].FindObject(QStringLiteral("imgLogo"));
  ASSERT_NE(img, nullptr);
  // The image keeps its own 8 x 8 pixels; the 10 x 10 mm box does not resample it.
  EXPECT_EQ(img->Image.size(), QSize(8, 8));
  // The margin, the title, the page header and the detail row come before the first child band: 31
  // mm.
  EXPECT_DOUBLE_EQ(rep.PreparedPages()[0].FindObject(QStringLiteral("txtNo"))->Rect.top(), 10 + 10 + 6 + 5);
}

// A band that has no room even on a new page must end in an error naming it, not in page after
// page being added.
TEST(RepPrepareTest, BandThatNeverFitsOnAFreshPageStopsWithItsName) {
  // A header whose height is not a number (set from code) leaves no page
  // where the summary could start.
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(QStringLiteral(
      "<Page name=\"P\" paper=\"A4\"><PageHeader name=\"H\" height=\"10\"/><Summary name=\"S\" height=\"10\"/></Page>")));
  // Sums with NaN are NaN and ordering comparisons with it are false, so no test for enough room
  // can succeed, however many pages are started.
  rep.FindBand(QStringLiteral("H"))->Height = std::numeric_limits<double>::quiet_NaN();
  try {
    rep.PrepareReport();
    // Reached only when no exception came; without it the test would pass in that case.
    ADD_FAILURE() << "prepared";
  } catch (const ERepError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Полоса S не помещается на новой странице"));
  }
  // A small bound shows that the attempt was given up early.
  EXPECT_LT(rep.PreparedPages().size(), 5u);
}

// Only a complete bracketed expression in a tag is replaced; the text around it is kept, so the
// first row's tag becomes "1;0". An opening bracket without its closing one is plain text and must
// not raise an error.
TEST(RepPrepareTest, TagsWithExpressionsAreEvaluatedPerRow) {
  TClientDataSet ds;
  FillPatients(ds, 2);
  TfrxDBDataset link(QStringLiteral("frxDBDSSel"));
  link.SetDataSet(&ds);
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(<Page name="Page">
  <MasterData name="MasterData" dataSet="frxDBDSSel" height="5">
    <Text name="memRow" width="20" height="5" tag='[frxDBDSSel."N"];0'>[frxDBDSSel."NAME"]</Text>
    <Text name="memPlain" left="20" width="20" height="5" tag="7;[">x</Text>
  </MasterData>
</Page>)"));
  rep.AddDataSet(&link);
  rep.PrepareReport();
  QStringList tags;
  // Objects come row by row, hence the two tags in turn.
  for (const auto& o : rep.PreparedPages().at(0).Objects) tags << o.TagStr;
  // A plain tag is kept as written; a tag without an expression part too.
  EXPECT_EQ(tags, (QStringList{"1;0", "7;[", "2;0", "7;["}));
}

// A figure in a narrow cell is never cut: it stays on one line, drawn
// smaller down to the floor size, else marked "#" and named.
TEST(RepPrepareTest, AFigureIsNeverCut) {
  struct TCase {
    QString Value;
    double Width;
    bool Stretch;
    // The size is given as a range because text widths depend on the fonts of the machine. A
    // maximum below 7, the template's size, proves that the figure was made smaller; 7 to 7 means
    // it must not be.
    double MinPt, MaxPt;  // the fitted size
    bool Unfit;
  };
  // The same figure of 999 999 999.99 fits a 14 mm cell at a reduced size but not a 10 mm one,
  // where it stops at the floor of 5 points and is marked. In the last row stretch is on, so the
  // text wraps at full size instead of shrinking.
  const TCase cases[] = {
      {QStringLiteral("1 000.00"), 10, false, 7, 7, false},
      {QStringLiteral("123 456.78"), 10, false, 5, 6.5, false},
      {QStringLiteral("1234567.89"), 10, false, 5, 6.5, false},
      {QStringLiteral("-12 345,5%"), 10, false, 5, 6.5, false},
      {QStringLiteral("1 234 567.89"), 14, false, 5, 7, false},
      {QStringLiteral("999 999 999.99"), 14, false, 5, 5.5, false},
      {QStringLiteral("999 999 999.99"), 10, false, 5, 5, true},
      {QStringLiteral("Итого: 1 234 567.89"), 20, true, 7, 7, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value.toStdString());
    TfrxReport rep;
    // The report name passed along with the template comes back at the start of the fault and
    // unfit messages checked below.
    rep.LoadFromText(TestTemplate(QStringLiteral(R"(<Page name="Page">
  <ReportTitle name="Title" height="5">
    <Text name="memSum" width="%1" height="5" size="7" frame="all" align="right" stretch="%2">[V]</Text>
  </ReportTitle>
</Page>)").arg(c.Width).arg(c.Stretch ? "1" : "band")), QStringLiteral("Narrow.fr3"));
    rep.SetVariable(QStringLiteral("V"), c.Value);
    rep.PrepareReport();
    const TRepPreparedObj* o = rep.PreparedPages().at(0).FindObject(QStringLiteral("memSum"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->PlainText(), c.Value);  // the prepared text stays whole (exports)
    EXPECT_GE(o->Font.Size, c.MinPt);
    EXPECT_LE(o->Font.Size, c.MaxPt);
    EXPECT_EQ(o->Unfit, c.Unfit);
    // Lays the text out again with the prepared font and width, so the checks see the lines that
    // these values give.
    const auto lines = RepLayoutText(o->Text, o->Font, o->Rect.width(), o->WordWrap);
    // The figure is whole on one line of the laid-out text.
    const QString figure = c.Value.mid(c.Value.indexOf(QRegularExpression(QStringLiteral("\\d"))));
    bool whole = false;
    for (const TRepLine& l : lines) {
      QString text;
      for (const TRepRun& r : l.Runs) text += r.Text;
      whole = whole || text.trimmed() == figure;
      // An unfit figure is wider than its box even at the floor size, so the width is checked only
      // for the others.
      if (!c.Unfit) {
        EXPECT_LE(l.Width, o->Rect.width() + 1e-6) << text.toStdString();
      }
    }
    // The figure is taken from its first digit on, so for "-12 345,5%" the minus sign keeps the
    // comparison from matching, and the single line is what proves it whole. With two lines the
    // figure must match one of them exactly.
    EXPECT_TRUE(whole || lines.size() == 1);
    // With stretch the label wraps and the figure stays whole on the next line.
    EXPECT_EQ(lines.size(), c.Stretch ? 2u : 1u);
    EXPECT_LE(RepLinesHeight(lines), o->Rect.height() + 0.01);
    // Drawn as laid out, nothing of it is clipped or split.
    const QStringList faults = RepLayoutFaults(QStringLiteral("Narrow.fr3"), rep.PreparedPages());
    // The expected messages spell out the figure of the one unfit case; a second unfit case with
    // another value would need them built from it.
    if (c.Unfit)
      EXPECT_EQ(faults, QStringList{QStringLiteral("Narrow.fr3: страница 1, объект memSum: не поместилось: 999 999 999.99")});
    else
      EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    if (c.Unfit)
      EXPECT_EQ(rep.UnfitFigures(),
                QStringList{QStringLiteral("Narrow.fr3: полоса Title, объект memSum: 999 999 999.99")});
    else
      EXPECT_TRUE(rep.UnfitFigures().isEmpty());
    // Drawn, an unfit figure shows no part of itself: only "#" across the box.
    const QString drawn = RepDrawnText(*o);
    if (c.Unfit) EXPECT_TRUE(QRegularExpression(QStringLiteral("^#{3,}$")).match(drawn).hasMatch()) << drawn.toStdString();
    else EXPECT_EQ(drawn, o->Text);
  }
}

// A grown text moves what stands under it, and what stands under that, by
// its growth; what stands beside it or starts above its bottom stays.
TEST(RepPrepareTest, AGrownTextMovesWhatStandsUnder) {
  // If memA grew from 5 to 12 mm, the growth would be 7: memB would move from 5 to 12, memD from
  // 10 to 17, and the summary from 15 to 22.
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(<Page name="Page">
  <ReportTitle name="Title" height="15">
    <Text name="memA" left="0" top="0" width="40" height="5" stretch="1">[V]</Text>
    <Text name="memB" left="0" top="5" width="40" height="5">под А</Text>
    <Text name="memC" left="50" top="0" width="40" height="5">рядом с А</Text>
    <Text name="memD" left="10" top="10" width="20" height="5">под Б</Text>
    <Text name="memFrame" left="0" top="0" width="40" height="15" frame="all"> </Text>
    <Line name="linV" left="45" top="0" width="0" height="15"/>
  </ReportTitle>
  <Summary name="Sum" height="5"><Text name="memS" width="40" height="5">итог</Text></Summary>
</Page>)"));
  rep.SetVariable(QStringLiteral("V"), QStringLiteral("первая строка\nвторая строка\nтретья строка"));
  rep.PrepareReport();
  const TRepPreparedPage& page = rep.PreparedPages().at(0);
  const auto top = [&](const char* name) { return page.FindObject(QString::fromLatin1(name))->Rect.top(); };
  // Tops are compared with that of memA, which does not move, so the margin drops out of the
  // checks.
  const double t0 = top("memA");
  // Measured rather than fixed, since the height of three lines depends on the font.
  const double growth = page.FindObject(QStringLiteral("memA"))->Rect.height() - 5;
  // Without real growth the checks below would also hold for objects that were never moved.
  ASSERT_GT(growth, 5);  // three lines
  EXPECT_NEAR(top("memB") - t0, 5 + growth, 1e-6);
  EXPECT_NEAR(top("memD") - t0, 10 + growth, 1e-6);
  EXPECT_NEAR(top("memC") - t0, 0, 1e-6);
  EXPECT_NEAR(top("linV") - t0, 0, 1e-6);
  // The frame lies over memA and memB but starts above the bottom of memA, so its top stays where
  // it is.
  EXPECT_NEAR(top("memFrame") - t0, 0, 1e-6);
  // Nothing that moved overlaps A; the band grew by the growth.
  EXPECT_GE(top("memB") + 1e-6, page.FindObject(QStringLiteral("memA"))->Rect.bottom());
  EXPECT_NEAR(page.FindObject(QStringLiteral("memD"))->Rect.bottom() - t0, 15 + growth, 1e-6);
  // The next band follows the grown height of the title, not the 15 mm of the template.
  EXPECT_NEAR(top("memS") - t0, 15 + growth, 1e-6);
}
