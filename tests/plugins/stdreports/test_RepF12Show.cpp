// The form-12 report: the split of the one table into its nineteen
// sections, their binding to the pages, bands and fields of RepF12.fr3 (on
// prepared pages), the headings of the retirement ages, the parameter text,
// and slot 7 with a failed build, a template lacking a field and no preview.
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "RepF12Show.h"
#include "RepReport.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <QApplication>
#include <QFile>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

namespace {
class RepF12Show : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '3')",
                   "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1, 2')"});
  }
  static QString TemplateText() {
    QFile f(ReportTemplate("RepF12.fr3"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  bool Run7(const QDate& dtEnd) {
    Prm.DtBeg = DateToPrm(QDate(dtEnd.year(), 1, 1));
    Prm.DtEnd = DateToPrm(dtEnd);
    Rec.Clear();
    Shown.clear();
    Errors.Messages.clear();
    return Obj->RunSlot(7);
  }
  bool ShownContains(const QString& text) const {
    for (const QStringList& report : Shown)
      for (const QString& t : report)
        if (t.contains(text)) return true;
    return false;
  }
  // RepF12.fr3 bound to the sections and prepared; the data module's variables empty.
  static void PrepareF12(TfrxReport& report, TF12SectionSets& sets) {
    report.LoadFromFile(ReportTemplate("RepF12.fr3"), true);
    BindF12Sections(report, sets, 56, 61);
    report.OnGetValue = [](const QString&, QVariant& value) { value = QString(); };
    report.PrepareReport();
  }
  void ExpectNothingLeft() {
    TDtMdVantrel& dm = *Obj->DtMdVantrel();
    EXPECT_TRUE(dm.frxReport->DataSets().empty());
    EXPECT_FALSE(dm.clDSSel->Active());
  }
};

// The printed texts of the objects of that name, page by page.
QStringList F12PrintedTexts(const TfrxReport& report, const QString& name) {
  QStringList out;
  for (const TRepPreparedPage& page : report.PreparedPages())
    for (const TRepPreparedObj& o : page.Objects)
      if (o.Name == name) out << o.PlainText();
  return out;
}

// One row of a form-12 table made by hand: section, number, name, codes, CNT_4.
struct TF12SrcRow {
  QString Section, Nmb, Name, Codes;
  int Cnt4;
};
void FillF12Source(TClientDataSet& src, const std::vector<TF12SrcRow>& rows) {
  for (const char* f : {"SECTION_NMB", "STR_NMB", "STR_NAME", "DSUN_CD_LST"})
    src.FieldDefs.Add(QString::fromLatin1(f), ftString, 255);
  for (int c = 4; c <= 16; ++c) src.FieldDefs.Add(QStringLiteral("CNT_%1").arg(c), ftInteger);
  src.CreateDataSet();
  for (const TF12SrcRow& r : rows) {
    src.Append();
    src.FieldByName("SECTION_NMB")->SetValue(r.Section);
    src.FieldByName("STR_NMB")->SetValue(r.Nmb);
    src.FieldByName("STR_NAME")->SetValue(r.Name);
    src.FieldByName("DSUN_CD_LST")->SetValue(r.Codes);
    src.FieldByName("CNT_4")->SetValue(r.Cnt4);
    src.Post();
  }
}
}  // namespace

TEST_F(RepF12Show, TheRowsLandInTheirSectionsAndPrintOnTheirPages) {
  TClientDataSet src(QStringLiteral("clDSSel"));
  FillF12Source(src, {{"1000", "2.0", "Вторая", "", 2},
                      {"3001", "", "", "", 7},
                      {"9999", "1.0", "Чужая", "", 9},
                      {"1000", "1.0", "Первая", "", 1}});
  TF12SectionSets sets;
  SplitF12Sections(src, sets);
  ASSERT_EQ(sets.DataSets.size(), 19u);
  int total = 0;
  for (size_t i = 0; i < sets.DataSets.size(); ++i) {
    const QString nmb = QString::fromLatin1(F12Sections()[i].Nmb);
    EXPECT_EQ(sets.DataSets[i]->Name(), "clDSSel" + nmb);
    EXPECT_EQ(sets.Links[i]->UserName(), "frxDBDSSel" + nmb);
    EXPECT_EQ(sets.DataSets[i]->FieldCount(), src.FieldCount());
    total += sets.DataSets[i]->RecordCount();
  }
  EXPECT_EQ(total, 3);  // the unknown section dropped

  TfrxReport report;
  PrepareF12(report, sets);
  // Source order within a section; an empty section prints no rows and
  // empty small-table fields.
  EXPECT_EQ(F12PrintedTexts(report, "Memo1000STR_NAME"), (QStringList{"Вторая", "Первая"}));
  EXPECT_EQ(F12PrintedTexts(report, "Memo1000CNT_4"), (QStringList{"2", "1"}));
  EXPECT_TRUE(F12PrintedTexts(report, "Memo1500STR_NAME").isEmpty());
  EXPECT_EQ(F12PrintedTexts(report, "Memo3001CNT_4"), QStringList{"7"});
  EXPECT_EQ(F12PrintedTexts(report, "Memo1001CNT_4"), QStringList{""});
  EXPECT_EQ(F12PrintedTexts(report, "Memo4100Head"),
            QStringList{"Факторы, влияющие на состояние здоровья населения и обращения в учреждения здравоохранения: "
                        "взрослые старше трудоспособного возраста (с 56 лет у женщин и с 61 лет у мужчин)"});
  QStringList pages;
  for (const TRepPreparedPage& p : report.PreparedPages())
    if (!pages.contains(p.PageName)) pages << p.PageName;
  EXPECT_EQ(pages, (QStringList{"Page1000", "Page1100", "Page1500", "Page1600", "Page2000", "Page2100", "Page3000",
                                "Page3100", "Page4000", "Page4100"}));
  report.ClearDataSets();
}

// A row whose name or codes wrap: every cell of the row has its top and its
// bottom, so the frames of the row line up.
TEST_F(RepF12Show, TheCellsOfAWrappingRowLineUp) {
  TClientDataSet src(QStringLiteral("clDSSel"));
  FillF12Source(src, {{"1000", "3.1.1", QString(12, QChar(u'ж')).append(' ').repeated(8), "J00", 1},
                      {"1000", "4.0", "Коротко", "A00-B99, C00-D48, D50-D89, E00-E90, F00-F99, G00-G99, H00-H59", 1}});
  TF12SectionSets sets;
  SplitF12Sections(src, sets);
  TfrxReport report;
  PrepareF12(report, sets);
  std::map<int, std::vector<const TRepPreparedObj*>> byTop;  // the cells of each row, by their top in 0.01 mm
  for (const TRepPreparedPage& page : report.PreparedPages())
    for (const TRepPreparedObj& o : page.Objects)
      if (o.BandName == "MasterData1000") byTop[int(std::lround(o.Rect.top() * 100))].push_back(&o);
  ASSERT_EQ(byTop.size(), 2u);
  for (const auto& [top, cells] : byTop) {
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_GT(cells[0]->Rect.height(), 6) << top;  // it wraps
    for (const TRepPreparedObj* o : cells)
      EXPECT_NEAR(o->Rect.bottom(), cells[0]->Rect.bottom(), 1e-6) << o->Name.toStdString() << " " << top;
  }
  report.ClearDataSets();
}

// The progress window closes when the counting ends: none stands over the preview.
TEST_F(RepF12Show, NoProgressWindowOverThePreview) {
  Make();
  Prm.RepFileName.Set(ReportTemplate("RepF12.fr3"));
  Prm.IsShowPrmDlg = true;
  int shown = 0, indics = 0;
  RepSetShowHandler([&](TfrxReport&) {
    ++shown;
    for (QWidget* w : QApplication::topLevelWidgets()) indics += w->objectName() == "frmIndic" && w->isVisible();
  });
  ASSERT_TRUE(Run7(QDate(2019, 12, 31))) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(indics, 0);
}

// Slot 7 with the real counts: the headings of the year's retirement ages,
// the parameter text, the nineteen links shown; without the preview it
// still builds and binds.
TEST_F(RepF12Show, TheSlotWithItsHeadingsAndParameterText) {
  Make();
  Prm.RepFileName.Set(ReportTemplate("RepF12.fr3"));
  Prm.PrmVisGlSetChecked = true;
  Prm.VisGlIdSet.Set(QStringLiteral("-1"));
  Prm.PrmUchSetChecked = false;
  Prm.IsPrmTpPayChecked = false;
  Prm.IsShowPrmDlg = true;
  const struct {
    int year;
    const char* ages;
  } years[] = {{2018, "(с 55 лет у женщин и с 60 лет у мужчин)"}, {2019, "(с 56 лет у женщин и с 61 лет у мужчин)"}};
  for (const auto& y : years) {
    ASSERT_TRUE(Run7(QDate(y.year, 12, 31))) << Errors.Messages.join('\n').toStdString();
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(ShownContains("Заболеваемость: взрослые старше трудоспособного возраста " + QString::fromUtf8(y.ages)))
        << y.year;
    EXPECT_TRUE(ShownContains("взрослые старше трудоспособного возраста " + QString::fromUtf8(y.ages) + "")) << y.year;
    EXPECT_TRUE(ShownContains("Факторы, влияющие на состояние здоровья населения и обращения в учреждения "
                              "здравоохранения: взрослые старше трудоспособного возраста " +
                              QString::fromUtf8(y.ages)))
        << y.year;
    EXPECT_EQ(Rec.Links.size(), 19u);
    ExpectNothingLeft();
  }
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(),
            "Участок: Не задано; Цель посещения: Все; Вид оплаты: Не задано");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "за период: 01.01.2019 - 31.12.2019");
  const TRepRecordedLink* l1000 = Rec.Link("frxDBDSSel1000");
  ASSERT_NE(l1000, nullptr);
  EXPECT_EQ(l1000->Rows.size(), 200u);
  const TRepRecordedLink* l3001 = Rec.Link("frxDBDSSel3001");
  ASSERT_NE(l3001, nullptr);
  EXPECT_EQ(l3001->Rows.size(), 1u);
  bool bound = false;
  for (const TRepRecordedBand& b : Rec.Bands)
    if (b.PageName == "Page4100" && b.BandName == "MasterData4100") bound = b.LinkName == "frxDBDSSel4100";
  EXPECT_TRUE(bound);

  Prm.IsShowPrmDlg = false;
  EXPECT_TRUE(Run7(QDate(2019, 12, 31)));
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Rec.TemplatePath, ReportTemplate("RepF12.fr3"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  ExpectNothingLeft();
}

// A failed build gives its error through the host's handler; a template
// without a named object gives the error naming it. False, nothing shown,
// no link left, clDSSel closed.
TEST_F(RepF12Show, AFailedBuildOrAMissingObjectShowsNothing) {
  Make();
  Prm.IsShowPrmDlg = true;
  QString xml = TemplateText();
  ASSERT_TRUE(xml.contains("name=\"Memo4100Head\""));
  xml.replace("name=\"Memo4100Head\"", "name=\"memOther\"");
  const struct {
    QString templ;
    const char* uchSet;
    const char* error;
  } cases[] = {
      {Template("NoHead.fr3", xml), "-1", "Memo4100Head"},
      {Template("NoPage.fr3", QString(xml).replace("name=\"Page2100\"", "name=\"PageX\"")), "-1", "Page2100"},
      {ReportTemplate("RepF12.fr3"), "1, x", "x"},
  };
  for (const auto& c : cases) {
    Prm.RepFileName.Set(c.templ);
    Prm.PrmUchSetChecked = true;
    Prm.UchCdSet.Set(QString::fromLatin1(c.uchSet));
    EXPECT_FALSE(Run7(QDate(2024, 12, 31))) << c.error;
    ASSERT_EQ(Errors.Messages.size(), 1) << c.error;
    EXPECT_TRUE(Errors.Messages[0].contains(QString::fromLatin1(c.error))) << Errors.Messages[0].toStdString();
    EXPECT_TRUE(Shown.empty()) << c.error;
    ExpectNothingLeft();
  }
}
