// The plain lookup dialog: locate on entry, OK and Cancel, incremental
// search, the multi-word filter and find.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "DMLookup.h"
#include "DTools2Win.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "DialogTestUtil.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MsgRecorder.h"
#include "VarUtils.h"

namespace {

// Drives the lookup dialog as a user would, through keys, buttons and filter text, and reads the
// result from the cursor of the data set it shows. `Book` is a memory table shared by dialog and
// test, so moving one moves the other. Tests of the entry functions run the dialog modally and act
// inside an `OnModal` callback; the others use `Shown`, which returns an open dialog without
// blocking. The test on a real query at the end uses its own database fixture.
class LookupEhTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The rows are picked for the searches: B12 contains "12" without starting with it, 1X stands
    // before 12Z, and the last row has ALPHA as its code and beta as its name.
    FillBook(Book, {{"A1", "Alpha Beta", 1},
                    {"B12", "Gamma delta", 2},
                    {"1X", "Beta", 3},
                    {"12Z", "alpha", 4},
                    {"C3", "Zeta", 5},
                    {"ALPHA", "beta", 6}});
  }
  // The dialog shown without its own event loop, the grid focused.
  std::unique_ptr<TfrmLookupEh> Shown(bool filterOnOpen, bool incLocate) {
    auto dlg = std::unique_ptr<TfrmLookupEh>(TFormBase::Create<TfrmLookupEh>(nullptr));
    dlg->FilterOnOpen = filterOnOpen;
    dlg->IncLocateDefault = incLocate;
    // Column 2 is the id, so OK hands back a number and not the code.
    dlg->KeyFieldIndex = 2;
    dlg->SetLookupDataSet(&Book);
    dlg->show();
    dlg->activateWindow();
    // Focus and simulated keys depend on an active window, hence the wait before the dialog is
    // handed out.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // When the dialog opens with the filter, the focus stays where the dialog itself puts it.
    if (!filterOnOpen) dlg->grid->setFocus();
    return dlg;
  }
  // Walks through the records that pass the filter and leaves the cursor at the end, so a test
  // that needs a current record must position again.
  QStringList Codes() {
    QStringList out;
    for (Book.First(); !Book.Eof(); Book.Next()) out << Book.FieldByName("CD")->AsString();
    return out;
  }
  TClientDataSet Book;
};

TEST_F(LookupEhTest, LocatesOnEntryAndHandsBackTheKeyOnOk) {
  struct Case {
    QVariant entry;
    bool ok;
    QVariant expected;  // the value after the dialog
    QString current;    // the record shown when the dialog opened
  };
  const Case cases[] = {
      {QString("c3"), true, 5, "C3"},        // key column CD given, case-insensitive
      {VarNull(), true, 5, "A1"},            // Null opens on the first record; the test moves to C3
      {QString("b12"), false, QString("b12"), "B12"},  // Cancel leaves the value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarToStr(c.entry).toStdString());
    QVariant value = c.entry;
    QString current;
    // The callback has to be set up before `ShowLookupEh`, which does not return until the dialog
    // is closed.
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* dlg) {
      EXPECT_EQ(dlg->windowTitle(), "Книга");
      current = Book.FieldByName("CD")->AsString();
      if (!c.ok) return dlg->btnCancel->click();
      Book.Locate("CD", "C3");
      // The entry value was located in column 0, but the result is read from column 2, so C3 comes
      // back as 5.
      dlg->KeyFieldIndex = 2;  // hand back the id column
      dlg->btnOk->click();
    });
    EXPECT_EQ(ShowLookupEh(&Book, value, "Книга", false, 0), c.ok);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(VarToStr(value), VarToStr(c.expected));
    EXPECT_EQ(frmLookupEh, nullptr);
    EXPECT_TRUE(Book.Active());  // a memory table stays open
  }
}

TEST_F(LookupEhTest, ForFieldWritesTheChosenValueOnlyOnOk) {
  TClientDataSet edit;
  // One record with KEY 3 is enough; after `Post` the table is in browse state, the starting point
  // for both passes.
  edit.FieldDefs.Add("KEY", ftInteger);
  edit.CreateDataSet();
  edit.Append();
  edit.FieldByName("KEY")->SetAsInteger(3);
  edit.Post();
  // Cancel runs first because it must leave value and state untouched, so the OK pass starts from
  // the same 3.
  for (bool ok : {false, true}) {
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* dlg) {
      EXPECT_EQ(Book.FieldByName("ID")->AsInteger(), 3);
      if (!ok) return dlg->CancelClick();
      Book.Locate("ID", 6);
      dlg->OkClick();
    });
    ShowLookupEhForField(&edit, "KEY", &Book, false, 2, "Книга");
    EXPECT_EQ(edit.FieldByName("KEY")->AsInteger(), ok ? 6 : 3);
    // After OK the record is still being edited: the new value is set but not posted, which is
    // left to the caller.
    EXPECT_EQ(edit.State(), ok ? dsEdit : dsBrowse);
  }
}

TEST_F(LookupEhTest, IncrementalSearchFollowsTypingAndBackspace) {
  auto dlg = Shown(false, true);
  EXPECT_TRUE(dlg->grid->font().bold());
  EXPECT_FALSE(dlg->actFind->isEnabled());
  // B12 comes earlier and contains "12", yet 12Z is found, so only the beginning of the text is
  // compared.
  QTest::keyClicks(dlg->grid, "12");
  EXPECT_EQ(dlg->SearchText, "12");
  EXPECT_EQ(Book.FieldByName("CD")->AsString(), "12Z");
  // The shorter text is searched from the top again, since the cursor goes back from 12Z to 1X,
  // two characters no longer being required.
  QTest::keyClick(dlg->grid, Qt::Key_Backspace);
  EXPECT_EQ(dlg->SearchText, "1");
  EXPECT_EQ(Book.FieldByName("CD")->AsString(), "1X");
  EXPECT_EQ(dlg->StatusBar->PanelText(0), QString::fromUtf8(TfrmLookupEh::cSearchPrompt) + "1");
  // In the second column the search looks at the names.
  dlg->grid->setCurrentIndex(dlg->grid->model()->index(0, 1));
  // The search text still holds "1" after the change of column; it is removed so that "ze" starts
  // afresh.
  QTest::keyClick(dlg->grid, Qt::Key_Backspace);
  QTest::keyClicks(dlg->grid, "ze");
  EXPECT_EQ(Book.FieldByName("CD")->AsString(), "C3");
  // The characters never reach a focused button either.
  dlg->btnOk->setFocus();
  QTest::keyClicks(dlg->btnOk, "a");
  EXPECT_EQ(dlg->SearchText, "ze");
  dlg->OkClick();
  // OK also ends the incremental search, and the status bar returns to its normal hint.
  EXPECT_FALSE(dlg->IncLocate());
  EXPECT_EQ(dlg->SelectedValue.toInt(), 5);
  EXPECT_EQ(dlg->StatusBar->PanelText(0), QString::fromUtf8(TfrmLookupEh::cHint));
}

TEST_F(LookupEhTest, FilterKeepsRecordsWithEveryWordInOneField) {
  auto dlg = Shown(true, false);
  EXPECT_TRUE(dlg->pnlFilter->isVisible());
  EXPECT_EQ(Codes().size(), 6);  // empty filter text: everything
  struct Case {
    QString text;
    QStringList codes;
  };
  // Words are split at any run of blanks and compared without regard to case or order. A text of
  // blanks alone holds no word and keeps everything, while an unmatched word leaves an empty list.
  const Case cases[] = {
      {"beta  ALPHA", {"A1"}},  // both words in NAME of A1; ALPHA/beta spread over two fields
      {"beta", {"A1", "1X", "ALPHA"}},
      {"   ", {"A1", "B12", "1X", "12Z", "C3", "ALPHA"}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Setting the text filters at once; no key or button is needed.
    dlg->edFilter->setText(c.text);
    EXPECT_EQ(Codes(), c.codes);
  }
  // OK on an empty list chooses nothing and keeps the dialog open.
  dlg->OkClick();
  EXPECT_TRUE(dlg->isVisible());
  dlg->edFilter->setText("gamma");
  // Makes B12, the only record left by "gamma", current before the filter is switched off. The
  // cursor must stay on it when all six records return.
  Book.First();
  dlg->SetFilterMode(false);
  EXPECT_FALSE(Book.Filtered());
  EXPECT_EQ(Book.RecordCount(), 6);
  EXPECT_EQ(Book.FieldByName("CD")->AsString(), "B12");  // the record current while filtered
}

TEST_F(LookupEhTest, FindSearchesAllVisibleFieldsAndReportsAMiss) {
  MsgRecorder msgs;
  auto dlg = Shown(false, false);
  ASSERT_TRUE(dlg->actFind->isEnabled());
  dlg->ShowFind();
  EXPECT_TRUE(dlg->FindDlg->isVisible());
  // "zeta" occurs only in the name column and is stored as "Zeta", so the search covers more than
  // the code and ignores case.
  dlg->FindDlg->SetFindText("zeta");
  dlg->FindNext();
  EXPECT_EQ(Book.FieldByName("CD")->AsString(), "C3");
  dlg->FindDlg->SetFindText("nothing here");
  dlg->FindNext();
  EXPECT_EQ(msgs.Last(), "Текст 'nothing here' не найден!");
  // The find window is separate from the dialog and has to disappear with it.
  dlg->CancelClick();
  EXPECT_FALSE(dlg->FindDlg->isVisible());
}

// Needs a database because the data set here is a query, which the dialog treats differently from
// a memory table.
class LookupEhDbTest : public DbTest {};

TEST_F(LookupEhDbTest, ADatabaseQueryIsClosedAfterTheDialog) {
  ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (GEN_ID(GEN_PRFS_ID, 1), '000007', 'Токарь')",
                 "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (GEN_ID(GEN_PRFS_ID, 1), '000009', 'Слесарь')"});
  TDtMdLookup lookup(nullptr, DtMdObj());
  for (bool ok : {true, false}) {
    // The preset 9 is replaced by the lookup with the index of its key column. That is the code
    // column, since OK returns "000009" with its leading zeros.
    quint16 keyIdx = 9;
    QString caption;
    TIBQuery* q = lookup.GetProfessLookupQry(keyIdx, caption);
    ASSERT_NE(q, nullptr);
    QVariant value = QString("000009");
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* dlg) {
      EXPECT_EQ(dlg->windowTitle(), "Профессия");
      EXPECT_EQ(dlg->grid->model()->headerData(1, Qt::Horizontal).toString(), "Наименование");
      EXPECT_EQ(q->FieldByName("PRFS_NAME")->AsString(), "Слесарь");
      // The filter is on when the dialog closes, so the last check proves that closing removes it
      // after OK and after Cancel.
      dlg->SetFilterMode(true);
      ok ? dlg->OkClick() : dlg->CancelClick();
    });
    EXPECT_EQ(ShowLookupEh(q, value, caption, false, keyIdx), ok);
    EXPECT_EQ(value.toString(), "000009");
    // Unlike the memory table, the query does not stay open; its fields must be read before the
    // dialog returns.
    EXPECT_FALSE(q->Active());
    EXPECT_FALSE(q->Filtered());
  }
}

}  // namespace
