// The status bar panels and the text search of the find dialog over a
// memory table.
#include "ClientDataSet.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "MsgRecorder.h"

#include <gtest/gtest.h>

namespace {

// Searches a memory table of four records through the find dialog's settings, and checks the
// helpers for the status bar. A search moves the cursor of the table, so a test reads the outcome
// from the current record and from the recorded messages. The cursor and the dialog's options last
// from one call to the next, so their state before a search matters as much as the text.
class FindTest : public ::testing::Test {
protected:
  void SetUp() override {
    Ds.FieldDefs.Add("NAME", ftString, 40);
    Ds.FieldDefs.Add("NOTE", ftString, 40);
    Ds.CreateDataSet();
    // "Сидоров" stands in NOTE of record 2 and in NAME of record 3, which separates a search of
    // one field from a search of the whole row.
    for (auto [n, note] : {std::pair{"Петров", "первый"}, {"Иванов", "Сидоров"}, {"Сидоров", ""},
                           {"Ивановский", "x"}}) {
      Ds.Append();
      Ds.FieldByName("NAME")->SetAsString(n);
      Ds.FieldByName("NOTE")->SetAsString(note);
      Ds.Post();
    }
    Ds.First();
    Src.SetDataSet(&Ds);
  }
  QString Name() { return Ds.FieldByName("NAME")->AsString(); }
  TClientDataSet Ds;
  TDataSource Src;
  TFindDialog Dlg;
  MsgRecorder Rec;
};

TEST_F(FindTest, InFieldStepsPastTheCurrentMatch) {
  Dlg.SetFindText("сидоров");
  Ds.SetRecNo(3);  // the only match in NAME
  FindTextInField(&Dlg, Ds.FieldByName("NAME"), &Src);
  EXPECT_EQ(Rec.Last(), "Текст не найден !");
  // The search began after record 3, ran out of records and went back to the first one. That is
  // why the same call, repeated below, now finds the match it had stepped past.
  EXPECT_EQ(Ds.RecNo(), 1);
  Rec.Clear();
  FindTextInField(&Dlg, Ds.FieldByName("NAME"), &Src);
  EXPECT_EQ(Name(), "Сидоров");
  EXPECT_TRUE(Rec.Boxes().empty());
  // Upwards from the last record.
  Dlg.SetOptions(false, false, false);
  Dlg.SetFindText("иванов");
  // The last record, "Ивановский", contains the text too, but the search steps off the current
  // record first and so stops at record 2.
  Ds.Last();
  FindTextInField(&Dlg, Ds.FieldByName("NAME"), &Src);
  EXPECT_EQ(Name(), "Иванов");
  FindTextInField(&Dlg, nullptr, &Src);  // no field: nothing
}

TEST_F(FindTest, InDataSetOptions) {
  // The third case misses on letter case alone. The fourth starts at record 1 and stops at record
  // 2 because of its NOTE; the fifth starts on that record, does not match it again and goes on to
  // record 3.
  struct Case {
    const char* Text;
    bool Whole, MatchCase, Down, FromStart;
    int StartRec;
    const char* Expected;  // nullptr: not found
  } cases[] = {
      {"Иванов", true, false, true, true, 1, "Иванов"},
      {"ИВАНОВСКИЙ", true, false, true, true, 1, "Ивановский"},
      {"иванов", false, true, true, true, 1, nullptr},
      {"сидоров", false, false, true, false, 1, "Иванов"},  // NOTE of the second row
      {"сидоров", false, false, true, false, 2, "Сидоров"},
      {"петров", false, false, false, true, 4, "Петров"},
  };
  for (const Case& c : cases) {
    Rec.Clear();
    Dlg.SetFindText(c.Text);
    Dlg.SetOptions(c.Whole, c.MatchCase, c.Down);
    Ds.SetRecNo(c.StartRec);
    FindTextInDataSet(&Dlg, &Src, c.FromStart);
    if (c.Expected) {
      EXPECT_EQ(Name(), c.Expected) << c.Text;
      EXPECT_TRUE(Rec.Boxes().empty()) << c.Text;
    } else {
      EXPECT_EQ(Rec.Last(), QString("Текст '%1' не найден!").arg(c.Text));
      // After a miss this search leaves the table at its end, unlike the search in one field,
      // which goes back to the first record.
      EXPECT_TRUE(Ds.Eof());
    }
  }
  // The text occurs in NOTE of the first record and nowhere else, so the miss shows that a hidden
  // field is not searched.
  Ds.FieldByName("NOTE")->SetVisible(false);
  Dlg.SetOptions(false, false, true);
  Dlg.SetFindText("первый");
  FindTextInDataSet(&Dlg, &Src, true);
  EXPECT_EQ(Rec.Last(), "Текст 'первый' не найден!");
}

TEST_F(FindTest, StatusBar) {
  TStatusBar bar;
  bar.AddPanel(80);
  bar.AddPanel(80);
  StatusBarShowRecCount(&bar, 0, &Ds);
  EXPECT_EQ(bar.PanelText(0), "Зап: 4");
  StatusBarShowRecCount(&bar, 0, nullptr);
  // Without a data set the label stays and the number is left out.
  EXPECT_EQ(bar.PanelText(0), "Зап: ");
  StatusBarShowState(&bar, 1, &Ds);
  EXPECT_EQ(bar.PanelText(1), "Просмотр");
  Ds.Edit();
  StatusBarShowState(&bar, 1, &Ds);
  EXPECT_EQ(bar.PanelText(1), "Изменение");
  Ds.Cancel();
  Ds.Close();
  StatusBarShowState(&bar, 1, &Ds);
  EXPECT_EQ(bar.PanelText(1), "Неактивна");
  StatusBarShowState(&bar, 1, nullptr);
  EXPECT_EQ(bar.PanelText(1), "");
  StatusBarSetText(&bar, 5, "x");  // out of range: nothing
}

}  // namespace

#include "CheckListBox.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

TEST(ListHelpersTest, WidestItemAndCheckAll) {
  QWidget w;
  auto* box = new QComboBox(&w);
  box->addItems({"а", "самый длинный пункт", "бб"});
  // The expected width is measured rather than written as a number, because it depends on the font
  // in use.
  EXPECT_EQ(ComboBoxMaxTextWidth(box), QFontMetrics(w.font()).horizontalAdvance("самый длинный пункт"));
  QTreeWidget view;
  // Each item belongs to the view it is built on, which deletes it.
  for (int i = 0; i < 3; ++i) new QTreeWidgetItem(&view, QStringList{QString::number(i)});
  ListViewCheckAll(&view, true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view.topLevelItem(i)->checkState(0), Qt::Checked);
  TCheckListBox lst;
  lst.AddItem("x");
  lst.AddItem("y");
  CheckListBoxCheckAll(&lst, true);
  EXPECT_TRUE(lst.Checked(0) && lst.Checked(1));
  CheckListBoxCheckAll(&lst, false);
  EXPECT_FALSE(lst.Checked(1));
}

}  // namespace
