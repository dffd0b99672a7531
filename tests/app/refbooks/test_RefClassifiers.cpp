// The eight small classifier windows opened from their menu rows on a
// fresh database: caption, key, columns, size, lookups, ended rows, the
// "Актуальные записи" switches, and the kinds of dispensary examination
// with their results.
#include "RefWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QToolBar>

#include "AppDef.h"
#include "DBGridEh.h"
#include "PrintQString.h"
#include "RefClassifier.h"
#include "RefDispTp.h"
#include "RefPayMethod.h"
#include "RefPrfMed.h"
#include "RefRsltSluchDisp.h"
#include "Screenshot.h"

namespace {

// Text colour that the grids' CellParams is expected to give for rows whose end date has passed.
const QColor cMaroon(128, 0, 0);

// Fixture for windows that share one set of classifier rows. SetUp puts an ended row beside open
// ones, so a filter by date changes the list of keys, and the static helpers turn grid and dataset
// state into string lists that compare in one line.
class RefClassifiersTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The switches live in gPrivVar, not in a window, and the tests click them. They start from
    // false here, so that the first click in a test means "on".
    for (bool TPrivVar::*s : {&TPrivVar::ShowActualDispTp, &TPrivVar::ShowActualRsltSluchDisp, &TPrivVar::ShowActualPrfMed})
      gPrivVar->*s = false;
    // PAYMETHOD and RSLTSLUCHDISP each get a key 2 that ended on 31.12.2019; rows without an end
    // date stay open. DISPTPRSLT links kinds to results: ДВ1 has result 1 (open) and result 2
    // (link ended), ОН1 has result 3. The expected key lists below rest on these rows.
    ExecCommitted({
        "INSERT INTO PAYMETHOD (PYMETH_ID, PYMETH_NAME, PYMETH_DT_BEG) VALUES (1, 'За посещение', '01.01.2010')",
        "INSERT INTO PAYMETHOD (PYMETH_ID, PYMETH_NAME, PYMETH_DT_BEG, PYMETH_DT_END) VALUES (2, 'Старый', '01.01.2010', '31.12.2019')",
        "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME, RSLTSLDSP_DT_BEG) VALUES (1, 'Группа I', '01.01.2010')",
        "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME, RSLTSLDSP_DT_BEG, RSLTSLDSP_DT_END) "
        "VALUES (2, 'Группа II', '01.01.2010', '31.12.2019')",
        "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME, RSLTSLDSP_DT_BEG) VALUES (3, 'Группа III', '01.01.2010')",
        "INSERT INTO DISPTP (DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG) VALUES ('ДВ1', 'Диспансеризация', '01.01.2010')",
        "INSERT INTO DISPTP (DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG) VALUES ('ОН1', 'Осмотр', '01.01.2010')",
        "INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG) VALUES ('ДВ1', 1, '01.01.2010')",
        "INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG, DSPTPRSLT_DT_END) VALUES ('ДВ1', 2, '01.01.2010', '31.12.2019')",
        "INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG) VALUES ('ОН1', 3, '01.01.2010')",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (97, 'Терапия', '01.01.2010')",
    });
  }
  void TearDown() override {
    // Cleared again, so that a test that stopped between two clicks leaves no switch on.
    for (bool TPrivVar::*s : {&TPrivVar::ShowActualDispTp, &TPrivVar::ShowActualRsltSluchDisp, &TPrivVar::ShowActualPrfMed})
      gPrivVar->*s = false;
    RefWindowTest::TearDown();
  }
  // Closes a window and runs the pending deferred deletions at once, without a return to the event
  // loop. A window that deletes itself on close is gone after this call, so callers must take a
  // new pointer from Open before using it again.
  static void CloseNow(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Collects the titles in the order the user sees them: each visual place is mapped to its
  // logical column first, since hiding and ColumnTitle work by logical index. Hidden columns are
  // left out.
  static QStringList Titles(TDBGridEh* grid) {
    QStringList out;
    for (int place = 0; place < grid->model()->columnCount(); ++place) {
      const int logical = grid->horizontalHeader()->logicalIndex(place);
      if (!grid->isColumnHidden(logical)) out << grid->ColumnTitle(logical);
    }
    return out;
  }
  // Walks the whole dataset and returns the key values in its current order, then goes back to the
  // bookmarked row, so a caller's position survives. A closed or empty dataset gives an empty
  // list. Values are trimmed, so padding blanks do not affect the comparison.
  static QStringList Keys(TDataSet* ds, const char* key) {
    QStringList out;
    if (!ds->Active() || ds->IsEmpty()) return out;
    const TBookmark at = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(key)->AsString().trimmed();
    ds->GotoBookmark(at);
    return out;
  }
  // The bars separate the menu levels.
  static const char* DispTpPath() { return "Справочник|Регламентированный|Вид диспансеризации (V016)"; }
};

// One table drives all eight windows through the common base TfrmRefClassifier. A null lookup
// means that no column may enable the lookup action, and a null sw means that the switch toolbar
// must be hidden.
TEST_F(RefClassifiersTest, EachWindowShowsItsListColumnsSizeAndLookups) {
  const struct {
    const char* path;
    const char* caption;
    const char* key;
    QStringList titles;
    QSize size;  // outer; empty: not asserted
    const char* lookup;  // the only lookup column, or null
    bool TPrivVar::*sw;
  } cases[] = {
      {"Справочник|Регламентированный|Способ оплаты медицинской помощи (V010)", "Способ оплаты медицинской помощи",
       "PYMETH_ID", {"Код", "Наименование", "Дата нач", "Дата кон"}, QSize(784, 452), nullptr, nullptr},
      {"Справочник|Регламентированный|Вид полиса (F008)", "Вид полиса", "PLCYTP_ID", {"Код", "Наименование"}, QSize(),
       nullptr, nullptr},
      {"Справочник|Регламентированный|Классификатор стран мира (O001)", "Классификатор стран мира", "RCCW_CD",
       {"Код", "Наименование краткое", "Наименование полное", "Код симв 2", "Код симв 3"}, QSize(), nullptr, nullptr},
      {"Справочник|Родственные отношения", "Родственные отношения", "FAMREL_ID", {"Код", "Наименование", "Код для б/л"},
       QSize(), nullptr, nullptr},
      {"Справочник|Регламентированный|Метод высокотехнологичной медицинской помощи (V019)",
       "Метод высокотехнологичной медицинской помощи", "HTM_ID", {"Код", "Наименование", "Код вида", "Набор диагнозов"},
       QSize(784, 452), nullptr, nullptr},
      {DispTpPath(), "Вид диспансеризации", "DSPTP_ID", {"Код", "Наименование", "Дата нач", "Дата кон"}, QSize(930, 507),
       nullptr, &TPrivVar::ShowActualDispTp},
      {"Справочник|Регламентированный|Результат диспансеризации (V017)", "Результат диспансеризации", "RSLTSLDSP_ID",
       {"Код", "Наименование", "Дата нач", "Дата кон"}, QSize(784, 452), nullptr, &TPrivVar::ShowActualRsltSluchDisp},
      {"Справочник|Регламентированный|Профиль медицинской помощи (V002)", "Профиль медицинской помощи", "PRFMD_ID",
       {"Код V002", "Наименование", "Код M003", "Наименование M003", "Дата нач", "Дата кон"}, QSize(820, 507), "PRFMDM_ID",
       &TPrivVar::ShowActualPrfMed},
  };
  // Declared outside the loop, so it gathers the message boxes of all the windows for the check at
  // the end.
  MsgRecorder msgs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto* w = Open<TfrmRefClassifier>(c.path);
    ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(w->KeyFieldName, c.key);
    EXPECT_EQ(Titles(w->GridEh), c.titles);
    EXPECT_TRUE(w->MainDataSet->Active());
    // QSize() is -1 by -1 and so counts as empty. Where a size is given, the width must match
    // exactly while the height may be larger.
    if (!c.size.isEmpty()) {
      EXPECT_EQ(w->width(), c.size.width());
      EXPECT_GE(w->height(), c.size.height());
    }
    EXPECT_TRUE(w->AutoEdit);
    // The lookup: only in its own column of the grid.
    QApplication::setActiveWindow(w);
    w->GridEh->setFocus();
    // Each column is selected in turn and the action state is recomputed by a direct call. With a
    // null c.lookup the expected value short-circuits to false before the string is compared.
    for (const auto& [field, title] : w->Row.Columns) {
      w->GridEh->SetSelectedField(field);
      w->actLookupUpdate();
      EXPECT_EQ(w->actLookup->isEnabled(), c.lookup && field == QLatin1String(c.lookup))
          << field.toStdString() << " " << (w->focusWidget() ? w->focusWidget()->metaObject()->className() : "none") << " "
          << (w->GridEh->SelectedField() ? w->GridEh->SelectedField()->FieldName().toStdString() : "-");
    }
    // The switch: kept per window, through the pattern's box.
    EXPECT_EQ(w->toolBarCheck->isVisibleTo(w), c.sw != nullptr);
    if (c.sw) {
      // The first click turns the switch on. The reopened window must read it back from gPrivVar,
      // and the second click turns it off again, which leaves it as SetUp had it.
      w->chBxShowDataSetActual->click();
      EXPECT_TRUE(gPrivVar->*(c.sw));
      CloseNow(w);
      w = Open<TfrmRefClassifier>(c.path);
      EXPECT_TRUE(w->chBxShowDataSetActual->isChecked());
      w->chBxShowDataSetActual->click();
      EXPECT_FALSE(gPrivVar->*(c.sw));
    }
    CloseNow(w);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

// This window has a box of its own, chBxShowActual, and its state is not remembered: it is
// switched off before the close and must be on again in the next window.
TEST_F(RefClassifiersTest, PaymentMethodsOpenActualEveryTimeAndEndedRowsAreMaroon) {
  auto* w = Open<TfrmRefPayMethod>("Справочник|Регламентированный|Способ оплаты медицинской помощи (V010)");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->chBxShowActual->isChecked());
  // Key 2 ended on 31.12.2019 and is filtered out while the box is on.
  EXPECT_EQ(Keys(w->MainDataSet, "PYMETH_ID"), (QStringList{"1"}));
  w->chBxShowActual->click();
  EXPECT_EQ(Keys(w->MainDataSet, "PYMETH_ID"), (QStringList{"1", "2"}));
  // Ended by today's date: maroon, the focused cell excepted.
  w->MainDataSet->First();
  TField* name = w->MainDataSet->FieldByName("PYMETH_NAME");
  // Rows count from 0, so after First() row 1 is the ended key 2 and row 0, the current one, is
  // the open key 1.
  EXPECT_EQ(w->GridEh->CellParams(1, name).Text, cMaroon);
  EXPECT_NE(w->GridEh->CellParams(0, name).Text, cMaroon);
  CloseNow(w);
  w = Open<TfrmRefPayMethod>("Справочник|Регламентированный|Способ оплаты медицинской помощи (V010)");
  EXPECT_TRUE(w->chBxShowActual->isChecked());
  EXPECT_EQ(Keys(w->MainDataSet, "PYMETH_ID"), (QStringList{"1"}));
  // With the working date in the past, a row ended before today is listed, and maroon.
  gPrivVar->DtWork = QDate(2015, 1, 1);
  // On 01.01.2015 key 2 (01.01.2010 to 31.12.2019) is still in force, so the filter by working
  // date lists it with the box on. The colour goes by today's date instead, which is why the same
  // row is still maroon.
  w->actRefreshDS->trigger();
  EXPECT_EQ(Keys(w->MainDataSet, "PYMETH_ID"), (QStringList{"1", "2"}));
  w->MainDataSet->First();
  EXPECT_EQ(w->GridEh->CellParams(1, name).Text, cMaroon);
}

// Kinds and results are a master and its detail, held in gDtMdRef rather than in the window.
// Moving in the kinds is enough to change the results, with no explicit refresh.
TEST_F(RefClassifiersTest, DispensaryResultsFollowTheirKindAndLeavingThemPostsTheRow) {
  MsgRecorder msgs;
  auto* w = Open<TfrmRefDispTp>(DispTpPath());
  ASSERT_NE(w, nullptr);
  TDataSet* kinds = gDtMdRef->IBqryDispTp;
  TDataSet* rslt = gDtMdRef->IBqryDispTpRslt;
  EXPECT_EQ(Keys(kinds, "DSPTP_ID"), (QStringList{"ДВ1", "ОН1"}));
  // Keys has put the kinds back on their first row, ДВ1, so both of its results show; the ended
  // one is included because the switch is off.
  EXPECT_EQ(Keys(rslt, "RSLTSLDSP_ID"), (QStringList{"1", "2"}));
  EXPECT_EQ(rslt->FieldByName("RSLTSLDSP_NAME")->AsString(), "Группа I");
  kinds->Locate("DSPTP_ID", "ОН1");
  EXPECT_EQ(Keys(rslt, "RSLTSLDSP_ID"), (QStringList{"3"}));
  // The switch narrows the results by their own dates.
  kinds->Locate("DSPTP_ID", "ДВ1");
  w->chBxShowDataSetActual->click();
  // The link of ДВ1 to result 2 ended on 31.12.2019, so result 1 alone remains.
  EXPECT_EQ(Keys(rslt, "RSLTSLDSP_ID"), (QStringList{"1"}));
  w->chBxShowDataSetActual->click();
  // The lookup: in the results' code column only.
  QApplication::setActiveWindow(w);
  const struct {
    TDBGridEh* grid;
    const char* field;
    bool enabled;
  } lookups[] = {{w->dbgEhDispTpRslt, "RSLTSLDSP_ID", true},
                 {w->dbgEhDispTpRslt, "RSLTSLDSP_NAME", false},
                 {w->dbgEhDispTp, "DSPTP_ID", false}};
  for (const auto& c : lookups) {
    c.grid->setFocus();
    c.grid->SetSelectedField(c.field);
    w->actLookupUpdate();
    EXPECT_EQ(w->actLookup->isEnabled(), c.enabled) << c.field;
  }
  // A result edited, then the focus moves to the kinds: it is posted and the navigator serves the kinds.
  w->dbgEhDispTpRslt->setFocus();
  // dSrcActive follows the focus between the two grids.
  EXPECT_EQ(w->dSrcActive->DataSet(), rslt);
  rslt->Locate("RSLTSLDSP_ID", 1);
  rslt->Edit();
  rslt->FieldByName("DSPTPRSLT_DT_BEG")->SetText("02.01.2010");
  w->dbgEhDispTp->setFocus();
  // The focus change alone must have posted the edit: the dataset is back in browse state, and the
  // next line finds the new date in the table itself.
  EXPECT_EQ(rslt->State(), dsBrowse);
  EXPECT_EQ(Count("DISPTPRSLT", "WHERE RSLTSLDSP_ID = 1 AND DSPTPRSLT_DT_BEG = '02.01.2010'"), 1);
  EXPECT_EQ(w->dSrcActive->DataSet(), kinds);
  // The splitter keeps the kinds at least 150 high.
  EXPECT_EQ(w->size(), QSize(930, 507));
  const int total = w->Splitter->sizes().value(0) + w->Splitter->sizes().value(1);
  // Asks for 40, well below the minimum. setSizes does not emit splitterMoved, so the signal is
  // sent by hand with the position and handle index that a drag would give; the limit is applied
  // in answer to it.
  w->Splitter->setSizes({40, total - 40});
  emit w->Splitter->splitterMoved(40, 1);
  EXPECT_GE(w->Splitter->sizes().value(0), TfrmRefDispTp::cKindsMinHeight);
  EXPECT_GE(w->grBxDispTp->height(), TfrmRefDispTp::cKindsMinHeight);
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

// The cursor is placed on key 3 first, since otherwise the test could not tell a move to the first
// row from a kept position.
TEST_F(RefClassifiersTest, DispensaryResultsStartOnTheFirstRowAfterARefresh) {
  auto* w = Open<TfrmRefRsltSluchDisp>("Справочник|Регламентированный|Результат диспансеризации (V017)");
  ASSERT_NE(w, nullptr);
  w->MainDataSet->Locate("RSLTSLDSP_ID", 3);
  w->actRefreshDS->trigger();
  EXPECT_EQ(w->MainDataSet->FieldByName("RSLTSLDSP_ID")->AsInteger(), 1);
  w->MainDataSet->First();
  // The switch is off, so the ended key 2 is listed as row 1, away from the current row 0.
  EXPECT_EQ(w->GridEh->CellParams(1, w->MainDataSet->FieldByName("RSLTSLDSP_NAME")).Text, cMaroon);
}

TEST_F(RefClassifiersTest, Screenshots) { SaveScreenshot(*Open(DispTpPath()), "frmRefDispTp"); }

}  // namespace
