// The item model in a real (offscreen) table view, and the field binder.
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "ErrorCatcher.h"
#include "FieldBinder.h"
#include "VarUtils.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Names count down while IDs count up: with n = 3 the rows are 0/"Row 3", 1/"Row 2", 2/"Row 1".
// The cursor ends on the first row, which the binder test relies on.
void Fill(TClientDataSet &ds, int n) {
  ds.FieldDefs.Add("ID", ftInteger);
  ds.FieldDefs.Add("NAME", ftString, 40);
  ds.CreateDataSet();
  ds.SetLogChanges(false);
  ds.DisableControls();
  for (int i = 0; i < n; ++i) {
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(i);
    ds.FieldByName("NAME")->SetAsString(QString("Row %1").arg(n - i));
    ds.Post();
  }
  ds.EnableControls();
  ds.First();
}

} // namespace

TEST(DataSetModelTest, TableViewShowsRowsAndEditsReachTheField) {
  TClientDataSet ds;
  Fill(ds, 10000);
  TDataSetModel model(&ds);
  QTableView view;
  view.setModel(&model);
  view.resize(400, 300);
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(model.rowCount(), 10000);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NAME");
  // The last index gives 10000 - 9999 = 1.
  EXPECT_EQ(model.index(9999, 1).data().toString(), "Row 1");

  // An edit through the view's model reaches the dataset's field.
  ASSERT_TRUE(model.flags(model.index(5, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.setData(model.index(5, 1), QString("Changed")));
  // Model rows count from 0 and RecNo from 1, so editing model row 5 leaves the dataset's cursor
  // on record 6. The dsBrowse state below shows that setData also posted the edit.
  EXPECT_EQ(ds.RecNo(), 6);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Changed");
  EXPECT_EQ(ds.State(), dsBrowse);

  // A refused text goes to the exception handler and leaves the row as it was.
  ErrorCatcher errors;
  EXPECT_FALSE(model.setData(model.index(5, 0), QString("abc")));
  EXPECT_EQ(errors.Messages.size(), 1);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 5);

  // Sorting by a column orders the dataset; deletes and inserts show.
  view.sortByColumn(1, Qt::AscendingOrder);
  // "Changed" sorts before every "Row ..." name, so First and Delete below remove exactly that
  // row.
  EXPECT_EQ(model.index(0, 1).data().toString(), "Changed");
  ds.First();
  ds.Delete();
  EXPECT_EQ(model.rowCount(), 9999);
  ds.Append();
  ds.FieldByName("NAME")->SetAsString("AAA");
  ds.Post();
  EXPECT_EQ(model.rowCount(), 10000);
  // The row was appended, yet it shows at index 0 because the sort order still holds after the
  // post.
  EXPECT_EQ(model.index(0, 1).data().toString(), "AAA");
  ds.Close();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(DataSetModelTest, BinderShowsAndStoresTheField) {
  TClientDataSet ds;
  Fill(ds, 3);
  QLineEdit edit;
  TFieldBinder binder(&edit, &ds, "NAME");
  // The binder fills the editor on construction, without waiting for a cursor move.
  EXPECT_EQ(edit.text(), "Row 3");
  ds.Next();
  EXPECT_EQ(edit.text(), "Row 2");
  edit.setText("Typed");
  binder.Store();
  // Store puts the dataset into edit state and leaves it unposted, so Cancel can still bring back
  // "Row 2" in both field and editor.
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Typed");
  ds.Cancel();
  EXPECT_EQ(edit.text(), "Row 2");

  QLineEdit num;
  TFieldBinder idBinder(&num, &ds, "ID");
  ErrorCatcher errors;
  num.setText("x1");
  idBinder.Store();
  EXPECT_EQ(errors.Messages.size(), 1);
  // The cursor is still on the second row, whose ID is 1; the refused text is replaced by that
  // value.
  EXPECT_EQ(num.text(), "1");
}

TEST(DataSetModelTest, BlankDateOpensItsCalendarOnTodaysMonth) {
  TClientDataSet ds;
  ds.FieldDefs.Add("DT", ftDate);
  ds.CreateDataSet();
  ds.Append();
  ds.Post();
  QDateEdit edit;
  edit.setCalendarPopup(true);
  edit.setMinimumDate(QDate(1752, 9, 14));
  TFieldBinder binder(&edit, &ds, "DT");
  edit.show();
  // Stored and blank: the popup shows the stored month, then today's.
  for (const QDate &stored : {QDate(2020, 5, 7), QDate()}) {
    // The stored date goes first, so the blank pass has to move the calendar away from May 2020.
    ds.Edit();
    if (stored.isValid())
      ds.FieldByName("DT")->SetValue(stored);
    else
      ds.FieldByName("DT")->Clear();
    ds.Post();
    binder.Refresh();
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // sendEvent returns only after the key is handled, so the calendar can be read straight away.
    QApplication::sendEvent(&edit, &f4);
    QCalendarWidget *cal = edit.calendarWidget();
    ASSERT_NE(cal, nullptr);
    const QDate page = stored.isValid() ? stored : QDate::currentDate();
    EXPECT_EQ(cal->yearShown(), page.year());
    EXPECT_EQ(cal->monthShown(), page.month());
    // Closing the popup window lets the next pass open it afresh.
    cal->window()->hide();
  }
}
