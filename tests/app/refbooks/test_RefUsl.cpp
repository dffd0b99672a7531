// The services window offscreen on a seeded catalogue: the enabling of its
// actions, editing, deleting, moving and sorting through its actions, the
// stored "Актуальные записи", the focus areas and the menu command.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DataSetModel.h"
#include <QHeaderView>
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "RefBookForms.h"
#include "RefUsl.h"
#include "RefUslEdt.h"
#include "RefUslPriceEdt.h"
#include "RepPrm.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "UslFixture.h"
#include "UslImport.h"
#include "PrmDelWithReplace.h"
#include "RefTree.h"
#include <QItemSelectionModel>
#include <QTreeWidget>

namespace {

// The tests open the services window over the fixture's catalogue, trigger its actions or send it
// keys and clicks, and compare its datasets with rows read back by SQL. SetUp publishes the data
// module through gDtMdRef before Open creates the window, and TearDown destroys the window before
// that pointer is cleared. Modal dialogs are answered by handlers registered ahead of the action
// that opens them, while MsgRecorder collects message texts for comparison. Services are named by
// id: 10 is a first-level service with children, 11 is the one whose lists are edited, 13 has
// already ended and 14 has the code 02.
class RefUslTest : public UslTest {
protected:
  void SetUp() override {
    UslTest::SetUp();
    gDtMdRef = Dm.get();
    // The switch is global state that one of the tests turns on. Resetting it here keeps the ended
    // service 13 reachable in the next test.
    gPrivVar->ShowActualUsl = false;
  }
  void TearDown() override {
    // The window goes while gDtMdRef still points at the data module, and the base fixture is torn
    // down last: the reverse of the order in SetUp.
    Win.reset();
    gDtMdRef = nullptr;
    UslTest::TearDown();
  }
  void Open() {
    Win = std::make_unique<TfrmRefUsl>();
    Win->show();
    Win->activateWindow();  // window shortcuts fire in the active window only
    // Without an active window the focus and shortcut checks would mean nothing. A failing ASSERT
    // leaves this helper at once, not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
  }
  // Makes the service current and adds its row to the selection. The flags have no Clear, so
  // repeated calls build up a multiple selection.
  void Choose(int uslId) {
    ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(uslId));
    // RecNo counts from one and model rows from zero, so record 3 is row 2.
    Win->dbgEhUsl->selectionModel()->select(
        Win->dbgEhUsl->DataModel()->index(Win->DtMdRefUsl->mtEhUsl->RecNo() - 1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  int Current() { return Win->DtMdRefUsl->mtEhUsl->FieldByName("USL_ID")->AsInteger(); }
  std::unique_ptr<TfrmRefUsl> Win;
};

TEST_F(RefUslTest, EnablingFollowsTheTreeAndTheCurrentService) {
  // The catalogue is emptied before the window opens, so there is no current service from the
  // start. Actions that need one must be off, while inserting a service and importing stay
  // possible.
  ExecCommitted({"DELETE FROM USL"});
  Open();
  for (QAction* a : {Win->actUslEdt, Win->actUslDel, Win->actUslCopy, Win->actRecMove, Win->actUslInsChild,
                     Win->actUslPriceIns, Win->actUslOperIns, Win->actUslPodrIns, Win->actDataExport})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_TRUE(Win->actUslIns->isEnabled());
  EXPECT_TRUE(Win->actDataImport->isEnabled());
  // The window is destroyed before SetUp runs a second time, because SetUp seeds the catalogue
  // again and points gDtMdRef at the module anew.
  Win.reset();
  SetUp();
  Open();
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(10));
  EXPECT_FALSE(Win->actRecMoveRoot->isEnabled());  // a first-level service
  EXPECT_TRUE(Win->actPrintUslGrp->isEnabled());   // it has children
  // Service 12 is the opposite case on both counts: it lies below the first level and has no
  // children.
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(12));
  EXPECT_TRUE(Win->actRecMoveRoot->isEnabled());
  EXPECT_FALSE(Win->actPrintUslGrp->isEnabled());
}

TEST_F(RefUslTest, ChangeDeleteMoveAndSortKeepTheRightServiceCurrent) {
  Open();
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(13));
  MsgRecorder boxes;
  // Changed so that its code moves it under 02.
  OnModal<TfrmRefUslEdt>([](TfrmRefUslEdt* d) {
    // The field holds the service's own part of the code, without the parent's code.
    d->Edit("USL_CD")->setText("09");
    d->btnOk->click();
  });
  // The handler has to be registered before this call, since the modal dialog holds it until the
  // handler has clicked OK.
  Win->actUslEdt->trigger();
  EXPECT_EQ(Current(), 13);
  // The stored joined code puts the parent's code in front: 01 and 09 give 01.09.
  EXPECT_EQ(Text("SELECT USL_CD_JOIN FROM USL WHERE USL_CD = 13"), "01.09");
  // Moving without a selection.
  Win->actRecMove->trigger();
  // A current record does not count as a selection: 13 is current here, yet the move just reports
  // that nothing is selected.
  EXPECT_EQ(boxes.Texts(), QStringList{"Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора "
                                       "записи. Для множественного выбора удерживайте клавишу [Ctrl]."});
  // The expectations compare the whole list of recorded texts, so a text left over from this step
  // would fail the next one.
  boxes.Clear();
  // Sorting by the name both ways keeps the service current.
  int nameSection = -1;
  // The section is looked up by field name, so a changed column order does no harm. If the grid
  // has no such column, nameSection stays -1 and the ASSERT stops the test.
  for (int c = 0; c < Win->dbgEhUsl->model()->columnCount(); ++c)
    if (Win->dbgEhUsl->DataModel()->ColumnField(c)->FieldName() == "USL_NAME_JOIN") nameSection = c;
  ASSERT_GE(nameSection, 0);
  // Emitting the signal stands in for a mouse click on the header. The first click sorts
  // ascending, the second on the same section adds DESC.
  emit Win->dbgEhUsl->horizontalHeader()->sectionClicked(nameSection);
  EXPECT_EQ(Win->DtMdRefUsl->UslTreeOrder(), "U.USL_NAME_JOIN");
  EXPECT_EQ(Current(), 13);
  emit Win->dbgEhUsl->horizontalHeader()->sectionClicked(nameSection);
  EXPECT_EQ(Win->DtMdRefUsl->UslTreeOrder(), "U.USL_NAME_JOIN DESC");
  EXPECT_EQ(Current(), 13);
  // Unlike sorting, the expand switch does not keep 13 current: the tree then stands on its first
  // row.
  Win->chBxExpandAll->click();
  EXPECT_EQ(Win->DtMdRefUsl->mtEhUsl->FieldByName("USL_ID")->AsInteger(), 14);  // "Хирургия" first, descending
  // A refused plain delete keeps the service current; a merge stands on the replacement.
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(10));
  // nullopt answers the delete dialog with a plain delete, a code with a merge into that service.
  // Service 10 has children, so the plain delete is refused.
  AnswerDelete(std::nullopt);
  Win->actUslDel->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Удаление невозможно. Существуют зависимые родительские записи в услугах!"});
  EXPECT_EQ(Current(), 10);
  boxes.Clear();
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(13));
  // Code 02 belongs to service 14, so 13 is merged into it: 14 becomes current and the row of 13
  // is gone.
  AnswerDelete(QStringLiteral("02"));
  Win->actUslDel->trigger();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(Current(), 14);
  EXPECT_EQ(Count("USL", "WHERE USL_CD = 13"), 0);
}

TEST_F(RefUslTest, ActualSwitchIsStoredAndTheAreasTakeTheirKeys) {
  Open();
  // The click has to reach gPrivVar at once, because a window created later takes its initial
  // state from there.
  Win->chBxShowDataSetActual->click();
  EXPECT_TRUE(gPrivVar->ShowActualUsl);
  Win.reset();
  Open();
  EXPECT_TRUE(Win->chBxShowDataSetActual->isChecked());
  EXPECT_FALSE(Win->DtMdRefUsl->LocateUsl(13));  // ended before the working date
  // Ins on the price page opens the price dialog for a new price.
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(11));
  // Qt gives no focus to a widget on a hidden page, so the page is brought to the front first.
  Win->PageControl->setCurrentIndex(0);
  Win->dbgEhUslPrice->setFocus();
  // Stays 0 if no dialog opens at all, which tells that failure apart from a dialog opened on an
  // existing price (2).
  int mode = 0;
  OnModal<TfrmRefUslPriceEdt>([&mode](TfrmRefUslPriceEdt* d) {
    mode = d->Price()->Id() == -1 ? 3 : 2;
    // Rejecting closes the dialog without storing a price.
    d->reject();
  });
  QTest::keyClick(Win->dbgEhUslPrice, Qt::Key_Insert);
  EXPECT_EQ(mode, 3);
  // Each area carries its own F9, Ins and Ctrl+Del.
  for (QAction* a : {Win->actUslIns, Win->actUslPriceIns, Win->actUslOperIns, Win->actUslPodrIns})
    EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  // The same key can serve several areas because the context checked above confines it to the
  // widget with the focus and its children. With window-wide contexts Qt would find the key
  // ambiguous.
  EXPECT_EQ(Win->actUslEdt->shortcut(), QKeySequence(Qt::Key_F9));
}

TEST_F(RefUslTest, MovesCopiesAndDrawing) {
  // Service 15 is the target of the move, a root with code 03. The price belongs to service 12,
  // which is copied further down, and as its id 1 is given by hand, the sequence is moved on to
  // keep generated ids clear of it.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, "
                 "USL_DT_BEG) VALUES (15, NULL, 0, '03', 'Прочее', 5, 1, 0, '01.01.2000')",
                 "EXECUTE PROCEDURE UPD_USL_DESCR(15, '.')",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (1, 12, 1, "
                 "'01.01.2020', 1, 100, 1)",
                 "ALTER SEQUENCE GEN_USLPR_ID RESTART WITH 10"});
  Open();
  Win->chBxExpandAll->click();
  // Three services moved under 15: all three, the last one current.
  for (int id : {12, 13, 14}) Choose(id);
  OnModal<TfrmRefTree>([](TfrmRefTree* d) {
    QTreeWidgetItem* target = nullptr;
    // The labels begin with the code and a colon, so the prefix "03:" finds service 15 among the
    // roots.
    for (int i = 0; i < d->trVwRef->topLevelItemCount(); ++i)
      if (d->trVwRef->topLevelItem(i)->text(0).startsWith("03:")) target = d->trVwRef->topLevelItem(i);
    ASSERT_NE(target, nullptr);
    d->trVwRef->setCurrentItem(target);
    d->btnOk->click();
  });
  MsgRecorder boxes;
  Win->actRecMove->trigger();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  // In id order 12 gets 03.01, while 13 and 14 both get 03.02: the new parent's code goes in
  // front, and the move does not renumber to avoid a repeated code.
  EXPECT_EQ(Text("SELECT LIST(USL_CD_JOIN, ' ') FROM (SELECT USL_CD_JOIN FROM USL WHERE USL_ID_PAR = 15 ORDER BY USL_CD)"),
            "03.01 03.02 03.02");
  EXPECT_EQ(Current(), 14);
  // A copy takes the lists along and becomes current.
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(12));
  OnModal<TfrmRefUslEdt>([](TfrmRefUslEdt* d) {
    d->Edit("USL_CD")->setText("05");
    d->btnOk->click();
  });
  Win->actUslCopy->trigger();
  // The current id is taken as the copy's id, so the check against 12 proves both that a new
  // service exists and that the window moved to it.
  const int copy = Current();
  EXPECT_NE(copy, 12);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString() << " current " << copy;
  // The seeded price hangs on 12, so a price found under the new id can only be the copied one.
  EXPECT_EQ(Count("USLPRICE", QStringLiteral("WHERE USL_CD = %1").arg(copy)), 1);
  // An ended service in maroon.
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(13));
  TField* name = Win->DtMdRefUsl->mtEhUsl->FieldByName("USL_NAME_JOIN");
  // The row asked for is also the current one. Taking the focus off the grid keeps focus-dependent
  // colours out of the result.
  Win->dbgEhUsl->clearFocus();
  EXPECT_EQ(Win->dbgEhUsl->CellParams(Win->DtMdRefUsl->mtEhUsl->RecNo() - 1, name).Text, QColor(128, 0, 0));
  // Service 12 has not ended and serves as the counter-check, so a grid painting its rows maroon
  // throughout would fail.
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(12));
  EXPECT_NE(Win->dbgEhUsl->CellParams(Win->DtMdRefUsl->mtEhUsl->RecNo() - 1, name).Text, QColor(128, 0, 0));
}

TEST_F(RefUslTest, KeysActOnTheFocusedArea) {
  Open();
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(11));
  // F9 in the sex-and-age grid edits that list, not the tree.
  Win->PageControl->setCurrentIndex(1);
  Win->dbgEhUslAge->setFocus();
  ExecCommitted({"INSERT INTO USLAGE (USL_ID, USLAG_SEX, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (11, 'М', 0, 18)"});
  // The row was inserted by SQL after the window had opened its queries, so this one is reopened
  // to read it.
  Win->DtMdRefUsl->IBqryUslAge->Close();
  Win->DtMdRefUsl->IBqryUslAge->Open();
  // sendEvent delivers the key straight to the grid and bypasses Qt's shortcut matching, so the
  // key handling of the grid is tested here and not an action's shortcut.
  QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
  QApplication::sendEvent(Win->dbgEhUslAge, &f9);
  EXPECT_EQ(Win->DtMdRefUsl->IBqryUslAge->State(), dsEdit);
  EXPECT_EQ(Win->DtMdRefUsl->IBqryUslEdt->Active(), false);
  // Leaving a grid posts its edit, so the edit is dropped before the focus moves to the tree.
  Win->DtMdRefUsl->IBqryUslAge->Cancel();
  // Ctrl+Del in the tree asks the tree's delete.
  Win->dbgEhUsl->setFocus();
  bool asked = false;
  OnModal<TfrmPrmDelWithReplace>([&asked](TfrmPrmDelWithReplace* d) {
    asked = true;
    d->reject();
  });
  QTest::keyClick(Win->dbgEhUsl, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_TRUE(asked);
}

// An age row of service 11 in edit with a new end age (F9 in its grid).
class RefUslPageEditTest : public RefUslTest {
protected:
  // Leaves the window with service 11 current, the age page in front and its row in edit, the new
  // end age 65 still unposted. The row is inserted before Open so that the page reads it at once.
  void EditAgeRow() {
    ExecCommitted({"INSERT INTO USLAGE (USL_ID, USLAG_SEX, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (11, 'М', 0, 18)"});
    Open();
    Win->chBxExpandAll->click();
    ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(12));
    // Taken after the tree is expanded, so that the row number still holds when the click uses it,
    // and before 11 is located, since locating moves the current record.
    Row12 = Win->DtMdRefUsl->mtEhUsl->RecNo() - 1;
    ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(11));
    Win->PageControl->setCurrentIndex(1);
    Win->dbgEhUslAge->setFocus();
    TDataSet* age = Win->DtMdRefUsl->IBqryUslAge;
    ASSERT_EQ(age->RecordCount(), 1);
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(Win->dbgEhUslAge, &f9);
    ASSERT_EQ(age->State(), dsEdit);
    // Changes the edit buffer alone. The table keeps 18 until the row is posted.
    age->FieldByName("USLAG_AGE_EXT_END")->SetText("65");
  }
  // Reads the table and not the dataset, so an edit that was not posted shows the old value. The
  // cast gives plain text such as "65".
  QString StoredEnd() { return Text("SELECT CAST(USLAG_AGE_EXT_END AS INTEGER) FROM USLAGE WHERE USL_ID = 11"); }
  int Row12 = -1;  // the tree row of service 12
};

// Leaving the grid posts the edit, whichever way the focus goes.
TEST_F(RefUslPageEditTest, LeavingAGridPostsItsEdit) {
  const struct {
    const char* Name;
    std::function<void(TfrmRefUsl*)> Leave;
  } cases[] = {
      {"focus to the tree", [](TfrmRefUsl* w) { w->dbgEhUsl->setFocus(); }},
      {"focus to the results grid",
       [](TfrmRefUsl* w) {
         // Switching the page hides the age grid, so it loses the focus even before the results
         // grid asks for it.
         w->PageControl->setCurrentIndex(2);
         w->dbgEhResInUsl->setFocus();
       }},
      {"service 12 clicked in the tree",
       [this](TfrmRefUsl* w) {
         // visualRect is in viewport coordinates, hence the click goes to the viewport. Posting
         // must not swallow the click either: 12 has to become current.
         const QRect r = w->dbgEhUsl->visualRect(w->dbgEhUsl->DataModel()->index(Row12, 1));
         QTest::mouseClick(w->dbgEhUsl->viewport(), Qt::LeftButton, {}, r.center());
         EXPECT_EQ(w->DtMdRefUsl->mtEhUsl->FieldByName("USL_ID")->AsInteger(), 12);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MsgRecorder boxes;
    EditAgeRow();
    c.Leave(Win.get());
    EXPECT_EQ(StoredEnd(), "65");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    // EditAgeRow opens a new window and expects exactly one age row, so the window and the row of
    // this pass are removed before the next.
    Win.reset();
    ExecCommitted({"DELETE FROM USLAGE"});
  }
}

// Closing with a row in edit asks; No keeps the window and the edit, Yes
// closes without storing it.
TEST_F(RefUslPageEditTest, ClosingWithAnEditAsks) {
  EditAgeRow();
  // false answers the question with No, so close() is refused and returns false.
  MsgRecorder boxes(false);
  EXPECT_FALSE(Win->close());
  EXPECT_EQ(boxes.Texts(), QStringList{"Изменения не записаны. Закрыть все равно?"});
  EXPECT_TRUE(Win->isVisible());
  EXPECT_EQ(Win->DtMdRefUsl->IBqryUslAge->State(), dsEdit);
  boxes.Clear();
  boxes.SetAnswer(true);
  EXPECT_TRUE(Win->close());
  EXPECT_EQ(boxes.Texts(), QStringList{"Изменения не записаны. Закрыть все равно?"});
  EXPECT_FALSE(Win->isVisible());
  // The value is read after the window is destroyed, which shows that destruction does not post
  // the pending 65 either.
  Win.reset();
  EXPECT_EQ(StoredEnd(), "18");
}

// With an empty catalogue the pages' grids take no rows.
TEST_F(RefUslTest, AnEmptyCatalogueTakesNoListRows) {
  ExecCommitted({"DELETE FROM USL"});
  Open();
  MsgRecorder boxes;
  for (TDBGridEh* g : {Win->dbgEhUslPrice, Win->dbgEhUslAge, Win->dbgEhResInUsl, Win->dbgEhUslChain, Win->dbgEhUslMdSpc})
    EXPECT_TRUE(g->ReadOnly()) << g->objectName().toStdString();
  const QList<TDBNavigatorExt*> navs = Win->PageControl->findChildren<TDBNavigatorExt*>();
  // The count keeps the loop below from passing on an empty list.
  EXPECT_EQ(navs.size(), 6);
  for (TDBNavigatorExt* n : navs) EXPECT_FALSE(n->isEnabled());
  Win->PageControl->setCurrentIndex(1);
  Win->dbgEhUslAge->setFocus();
  QTest::keyClick(Win->dbgEhUslAge, Qt::Key_Insert);
  TDataSet* age = Win->DtMdRefUsl->IBqryUslAge;
  EXPECT_EQ(Raised([age] { age->Append(); }), "(silent)");
  // Reached only if Append did get through. Posting then turns the slip into a row that the count
  // below catches.
  if (age->State() == dsInsert) age->Post();
  EXPECT_EQ(Count("USLAGE"), 0);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// The update of the descriptions walks the catalogue under the wait cursor,
// every step of it; the cursor is back before the answer.
TEST_F(RefUslTest, TheDescriptionUpdateShowsTheWaitCursor) {
  Open();
  MsgRecorder boxes;
  TDataSet* tree = Win->DtMdRefUsl->mtEhUsl;
  // The window's own handler is kept and called from the counting one, so the tree behaves as
  // usual during the update.
  const auto kept = tree->AfterScroll;
  int steps = 0, waiting = 0;
  tree->AfterScroll = [&](TDataSet* ds) {
    ++steps;
    if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor) ++waiting;
    if (kept) kept(ds);
  };
  Win->mnItmUpdUslDescr->trigger();
  // The counting handler refers to local variables, so it must be off the dataset before they go
  // out of scope.
  tree->AfterScroll = kept;
  EXPECT_EQ(boxes.Texts(), QStringList{"Обновление успешно завершено"});
  // The seed holds five services, 10 to 14, so the walk scrolls at least five times. Equal
  // counters then show that no step ran without the wait cursor.
  EXPECT_GE(steps, 5);
  EXPECT_EQ(waiting, steps);
  // Qt returns null when no override is left, so setting and restoring the cursor are balanced.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RefUslTest, FilesChecksAndReports) {
  Open();
  MsgRecorder boxes;
  Win->mnItmUpdUslDescr->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Обновление успешно завершено"});
  boxes.Clear();
  {
    // The double stands for another report file than the check asks for, so the check ends with a
    // message about its file. The block ends the double before the next one is made.
    TReportDouble report(QStringLiteral("Other.fr3"));
    Win->mnItmUslCheckData->trigger();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Файл отчета:")) << boxes.Texts()[0].toStdString();
  }
  boxes.Clear();
  ExecCommitted({"UPDATE USL SET USL_IN_OSSID = 0 WHERE USL_CD = 11"});
  {
    // Two things differ from the first run: service 11 now has USL_IN_OSSID 0, and the double
    // carries the file name MsgLog.fr3. The check ends with its success text alone.
    TReportDouble report(QStringLiteral("MsgLog.fr3"));
    Win->mnItmUslCheckData->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList{"Проверка успешно завершено"});
  }
  boxes.Clear();
  ASSERT_TRUE(Win->DtMdRefUsl->LocateUsl(10));
  {
    TReportDouble report(QStringLiteral("RefUslGrp.fr3"));
    Win->actPrintUslGrp->trigger();
    // The action passes the current service on through the global report parameters.
    EXPECT_EQ(gReportPrm.UslIdGrp, 10);
    EXPECT_TRUE(report.Calls().contains(QStringLiteral("Vantrel.RunReport051"))) << boxes.Texts().join('|').toStdString();
  }
  // An import is shown after the refresh only.
  QTemporaryDir dir;
  const QString file = dir.filePath("UslData.xml");
  ASSERT_TRUE(Win->DtMdRefUsl->ExportToXml({"02"}, file));
  QFile xml(dir.filePath("Import.xml"));
  ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
  QString attrs;
  // The names come from the importer's own list, so the file has a value for each number it reads.
  // The leading space of each piece lets them be joined directly.
  for (const QString& n : UslImportNumberNames()) attrs += QStringLiteral(" %1=\"0\"").arg(n);
  xml.write(QStringLiteral("<USL><I USL_LEV=\"0\" USL_CD=\"N\" USL_NAME=\"Новая\" USL_CD_EXT=\"\"%1/></USL>").arg(attrs).toUtf8());
  xml.close();
  Win->chBxExpandAll->click();
  ASSERT_TRUE(Win->DtMdRefUsl->LoadFromXml(xml.fileName(), "R_", QDate(2020, 1, 1)));
  // With the tree expanded the nested services count too: five seeded ones now, six once the
  // refresh has read the imported one.
  EXPECT_EQ(Win->DtMdRefUsl->mtEhUsl->RecordCount(), 5);
  Win->actRefreshDS->trigger();
  EXPECT_EQ(Win->DtMdRefUsl->mtEhUsl->RecordCount(), 6);
}

TEST_F(RefUslTest, OpensFromTheMenuAndScreenshots) {
  // The forms are registered before the command runs, so that the menu path can lead to the
  // window.
  RegisterRefBookForms();
  auto main = std::make_unique<TfrmMnCorvina>();
  main->DtMdObj = DtMdObj();
  const TMenuCmd* cmd = nullptr;
  for (const TMenuCmd& c : MenuCmdTable())
    if (QString::fromUtf8(c.Path) == QStringLiteral("Справочник|Услуга")) cmd = &c;
  ASSERT_NE(cmd, nullptr);
  main->RunCommand(*cmd);
  TfrmRefUsl* w = nullptr;
  // The command returns no window, so it is looked for among the children of the main form. The
  // visible one counts.
  for (TFormBase* f : main->findChildren<TFormBase*>())
    if (auto* u = qobject_cast<TfrmRefUsl*>(f); u && u->isVisible()) w = u;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->DtMdRefUsl->mtEhUsl->Active());
  ExecCommitted({"INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (1, 10, 1, "
                 "'01.01.2020', 1, 100, 1)",
                 "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A16.01.001', 'Операция', "
                 "'01.01.2000')",
                 "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (4, 10, 7, '01.01.2020')"});
  w->chBxExpandAll->click();
  // The rows were inserted behind the open window, so it must be refreshed before the screenshots
  // can show them.
  w->actRefreshDS->trigger();
  w->resize(1000, 640);
  w->PageControl->setCurrentIndex(0);
  SaveScreenshot(*w, "frmRefUsl");
  w->PageControl->setCurrentIndex(7);
  SaveScreenshot(*w, "frmRefUslOper");
  // Destroys the main form and, through Qt's ownership, the services window, while gDtMdRef is
  // still set.
  main.reset();
}

}  // namespace
