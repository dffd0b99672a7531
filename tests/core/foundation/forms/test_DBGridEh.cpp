// The reference grid over a memory table: it follows the dataset's row,
// column titles and groups, check-box cells write the other value,
// read-only columns and grids refuse editors, the ellipsis button and the
// paint hook, rows chosen by the indicator column, sorting by a title and
// the tree column of a memory table in tree mode.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DataSetModel.h"
#include "VarUtils.h"

namespace {

class DBGridEhTest : public ::testing::Test {
protected:
  void SetUp() override {
    Book.FieldDefs.Add("CD", ftInteger);
    Book.FieldDefs.Add("NAME", ftString, 40);
    Book.FieldDefs.Add("FLAG", ftSmallint);
    Book.CreateDataSet();
    for (const auto& [cd, name, flag] : std::vector<std::tuple<int, QString, int>>{
             {3, "Гамма", 0}, {1, "Альфа", 1}, {2, "Бета", 0}}) {
      Book.Append();
      Book.FieldByName("CD")->SetAsInteger(cd);
      Book.FieldByName("NAME")->SetAsString(name);
      Book.FieldByName("FLAG")->SetAsInteger(flag);
      Book.Post();
    }
    Book.First();
    Src.SetDataSet(&Book);
    Grid.resize(400, 200);
    Grid.SetDataSource(&Src);
    Grid.show();
  }
  void TearDown() override { Src.SetDataSet(nullptr); }
  QModelIndex Cell(int row, int col) { return Grid.model()->index(row, col); }
  void Click(int row, int col) {
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.visualRect(Cell(row, col)).center());
  }
  TClientDataSet Book;
  TDataSource Src;
  TDBGridEh Grid;
};

TEST_F(DBGridEhTest, FollowsTheDataSetRowBothWays) {
  Book.Locate("CD", 2);
  EXPECT_EQ(Grid.currentIndex().row(), 2);
  Grid.setCurrentIndex(Cell(1, 1));
  EXPECT_EQ(Book.FieldByName("CD")->AsInteger(), 1);
  EXPECT_EQ(Grid.SelectedField()->FieldName(), "NAME");
  Grid.SetSelectedField("FLAG");
  EXPECT_EQ(Grid.SelectedField()->FieldName(), "FLAG");
}

TEST_F(DBGridEhTest, TitlesGroupsAndWidths) {
  Grid.Column("CD").Title = "Код";
  Grid.Column("NAME").Title = "Запись|Наименование";
  Grid.Column("FLAG").Title = "Запись|Флаг";
  Grid.Column("NAME").Width = 150;
  Grid.ApplyColumns();
  EXPECT_EQ(Grid.ColumnTitle(0), "Код");
  EXPECT_EQ(Grid.ColumnGroup(0), "");
  EXPECT_EQ(Grid.ColumnTitle(1), "Наименование");
  EXPECT_EQ(Grid.ColumnGroup(2), "Запись");
  EXPECT_EQ(Grid.columnWidth(1), 150);
  EXPECT_EQ(Book.FieldByName("NAME")->DisplayLabel(), "NAME");  // the field keeps its label
  Book.Close();
  Book.Open();  // settings survive a reopen
  EXPECT_EQ(Grid.columnWidth(1), 150);
}

// A column given no width is never narrower than its caption (the contract
// list showed "ymma по догово" at the default width); a given width holds,
// and a short caption keeps the default width.
TEST_F(DBGridEhTest, ACaptionIsNotCutAtTheDefaultWidth) {
  const QString longTitle = QStringLiteral("Сумма по договору развёрнутая");
  Grid.Column("CD").Title = longTitle;
  Grid.Column("NAME").Title = longTitle;
  Grid.Column("NAME").Width = 40;
  Grid.Column("FLAG").Title = QStringLiteral("Ф");
  Grid.SortOnTitleClick = true;
  Grid.ApplyColumns();
  const int text = Grid.horizontalHeader()->fontMetrics().horizontalAdvance(longTitle);
  EXPECT_GT(Grid.columnWidth(0), text);
  EXPECT_GT(Grid.columnWidth(0), Grid.horizontalHeader()->defaultSectionSize());
  EXPECT_EQ(Grid.columnWidth(1), 40);
  EXPECT_EQ(Grid.columnWidth(2), Grid.horizontalHeader()->defaultSectionSize());
  Book.Close();
  Book.Open();  // again after a reopen
  EXPECT_GT(Grid.columnWidth(0), text);
}

// A grid already showing an open dataset drops the fields left out at once.
TEST_F(DBGridEhTest, ShowOnlyFieldsOnAnOpenGridHidesTheOthers) {
  ASSERT_EQ(Grid.model()->columnCount(), 3);
  Grid.ShowOnlyFields(&Book, {{"NAME", "Наименование"}});
  ASSERT_EQ(Grid.model()->columnCount(), 1);
  EXPECT_EQ(Grid.ColumnTitle(0), "Наименование");
  Grid.ShowOnlyFields(&Book, {{"CD", "Код"}, {"NAME", "Наименование"}});
  EXPECT_EQ(Grid.model()->columnCount(), 2);
}

TEST_F(DBGridEhTest, CheckBoxCellsWriteTheOtherValueUnlessReadOnly) {
  Grid.Column("FLAG").CheckBox = true;
  struct Case {
    bool gridReadOnly, columnReadOnly;
    int row, expected;
  };
  const Case cases[] = {{false, false, 0, 1}, {false, false, 1, 0}, {true, false, 2, 0}, {false, true, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Grid.SetReadOnly(c.gridReadOnly);
    Grid.Column("FLAG").ReadOnly = c.columnReadOnly;
    Click(c.row, 2);
    Book.SetRecNo(c.row + 1);
    EXPECT_EQ(Book.FieldByName("FLAG")->AsInteger(), c.expected);
    EXPECT_EQ(Book.State(), dsBrowse);
  }
}

TEST_F(DBGridEhTest, ReadOnlyGridOrColumnOpensNoEditor) {
  Grid.Column("CD").ReadOnly = true;
  Grid.Column("NAME").PickList = {"Альфа", "Омега"};
  auto* delegate = Grid.itemDelegate();
  QStyleOptionViewItem opt;
  EXPECT_EQ(delegate->createEditor(Grid.viewport(), opt, Cell(0, 0)), nullptr);
  std::unique_ptr<QWidget> pick(delegate->createEditor(Grid.viewport(), opt, Cell(0, 1)));
  ASSERT_NE(qobject_cast<QComboBox*>(pick.get()), nullptr);
  EXPECT_EQ(qobject_cast<QComboBox*>(pick.get())->count(), 2);
  Grid.SetReadOnly(true);
  EXPECT_EQ(delegate->createEditor(Grid.viewport(), opt, Cell(0, 1)), nullptr);
}

TEST_F(DBGridEhTest, EllipsisButtonAndPaintHook) {
  Grid.Column("NAME").Ellipsis = true;
  Grid.Column("CD").Color = Qt::yellow;
  QSignalSpy spy(&Grid, &TDBGridEh::EditButtonClick);
  const QRect r = Grid.visualRect(Cell(1, 1));
  QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<TField*>()->FieldName(), "NAME");
  EXPECT_EQ(Grid.CellParams(0, Book.FieldByName("CD")).Background, QColor(Qt::yellow));
  Grid.OnGetCellParams = [](TDBGridEh*, int row, TField* f, TDBGridEh::TCellParams& p) {
    if (row == 1 && f->FieldName() == "CD") p.Text = Qt::red;
  };
  EXPECT_EQ(Grid.CellParams(1, Book.FieldByName("CD")).Text, QColor(Qt::red));
  EXPECT_FALSE(Grid.CellParams(0, Book.FieldByName("CD")).Text.isValid());
}

TEST_F(DBGridEhTest, IndicatorColumnChoosesRowsAndTitlesSort) {
  Grid.SetMultiSelect(true);
  for (int row : {2, 0, 2, 1}) Q_EMIT Grid.verticalHeader()->sectionClicked(row);
  EXPECT_EQ(Grid.SelectedRows(), (std::vector<int>{0, 1}));
  Book.Locate("CD", 2);
  const std::vector<TBookmark> marks = Grid.SelectedBookmarks();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(Book.FieldByName("CD")->AsInteger(), 2);  // the row stays
  Book.GotoBookmark(marks[1]);
  EXPECT_EQ(Book.FieldByName("CD")->AsInteger(), 1);

  Grid.SortOnTitleClick = true;
  const auto codes = [this] {
    QStringList out;
    for (int r = 0; r < Grid.model()->rowCount(); ++r) out << Grid.model()->index(r, 0).data().toString();
    return out.join(',');
  };
  Q_EMIT Grid.horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(codes(), "1,2,3");
  Q_EMIT Grid.horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(codes(), "3,2,1");
}

// The codes of a tree under 3 ("Гамма"): 1 and 2 become its children.
TEST_F(DBGridEhTest, TreeColumnIndentsAndTogglesByClickAndKeys) {
  EXPECT_EQ(Grid.TreeTable(), nullptr);
  Book.Close();
  Book.FieldDefs.Add("PAR", ftInteger);
  Book.SetTreeFields("CD", "PAR");
  Book.CreateDataSet();
  for (const auto& [cd, par] : std::vector<std::pair<int, QVariant>>{{3, VarNull()}, {1, 3}, {2, 3}}) {
    Book.Append();
    Book.FieldByName("CD")->SetAsInteger(cd);
    Book.FieldByName("PAR")->SetValue(par);
    Book.Post();
  }
  Book.Refilter();
  ASSERT_EQ(Grid.TreeTable(), &Book);
  ASSERT_EQ(Grid.model()->rowCount(), 1);
  // A click beside the expander selects; on it, the node opens with its children one level in.
  Click(0, 0);
  EXPECT_EQ(Grid.model()->rowCount(), 1);
  const QRect cell = Grid.visualRect(Cell(0, 0));
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.ExpanderRect(cell, 0).center());
  ASSERT_EQ(Grid.model()->rowCount(), 3);
  EXPECT_EQ(Grid.ExpanderRect(Grid.visualRect(Cell(1, 0)), 1).left() - cell.left(),
            Grid.ExpanderRect(cell, 0).width());
  EXPECT_EQ(Grid.ExpanderRect(cell, 0).left(), cell.left());
  Grid.grab();  // paints the tree cells
  Grid.setCurrentIndex(Cell(0, 1));
  QTest::keyClick(&Grid, Qt::Key_Minus);
  EXPECT_EQ(Grid.model()->rowCount(), 1);
  QTest::keyClick(&Grid, Qt::Key_Plus);
  EXPECT_EQ(Grid.model()->rowCount(), 3);
  EXPECT_EQ(Book.FieldByName("CD")->AsInteger(), 3);
}

// A node whose children are read on its first expansion: the expander shows
// before they exist, the click reads them once and opens the node.
TEST_F(DBGridEhTest, LazyChildrenAreReadWhenTheNodeFirstOpens) {
  Book.Close();
  Book.FieldDefs.Add("PAR", ftInteger);
  Book.SetTreeFields("CD", "PAR");
  Book.CreateDataSet();
  for (int cd : {3, 4}) {
    Book.Append();
    Book.FieldByName("CD")->SetAsInteger(cd);
    Book.Post();
  }
  Book.Refilter();
  int reads = 0;
  Grid.OnRowHasLazyChildren = [this](int row) { return Book.RowValue(row, Book.FieldByName("CD")->Index()).toInt() == 3; };
  Grid.OnNodeExpanding = [this, &reads](int& row) {
    Book.SetRecNo(row + 1);
    if (reads++ > 0) return;
    for (int cd : {1, 2}) {
      Book.Append();
      Book.FieldByName("CD")->SetAsInteger(cd);
      Book.FieldByName("PAR")->SetAsInteger(3);
      Book.Post();
    }
    Book.Refilter();
    Book.Locate("CD", 3);
    row = Book.RecNo() - 1;
  };
  ASSERT_EQ(Grid.model()->rowCount(), 2);
  EXPECT_TRUE(Grid.RowExpandable(0));
  EXPECT_FALSE(Grid.RowExpandable(1));
  const QRect cell = Grid.visualRect(Cell(0, 0));
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.ExpanderRect(cell, 0).center());
  EXPECT_EQ(Grid.model()->rowCount(), 4);
  Grid.ToggleNode(0);
  EXPECT_EQ(Grid.model()->rowCount(), 2);
  Grid.ToggleNode(0);
  EXPECT_EQ(Grid.model()->rowCount(), 4);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(Book.RecordCount(), 4);
}

}  // namespace
