// The oncology markers with their values and diagnoses, and the laboratory
// methods with their results, opened from their menu rows on a fresh
// database: the dependent lists follow the master, the switch filters all
// three marker lists, new rows take the master's key, leaving a list posts
// it, and a master with dependants is not deleted.
#include "RefWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QTabWidget>

#include "AppDef.h"
#include "CDLMethod.h"
#include "DBGridEh.h"
#include "DMCDLMethod.h"
#include "DMOncMark.h"
#include "OncMark.h"
#include "PrintQString.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnModel.h"

namespace {

// The base fixture opens windows through their menu rows, and this one adds one seed shared by all
// the tests. They rely on its gaps: marker 3 has no dependants and method 2 has no results, so
// both can be deleted, while marker 1 and method 1 cannot.
class OncMarkTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The window takes its initial filter from this global, so it has to be cleared before a
    // window is opened. Left set, it would hide marker 2 from the start.
    gPrivVar->ShowActualOncMark = false;
    gFormFacade = new TFormFacade(DtMdObj(), &WndList, Main->toolBarWnd);  // the main window frees it
    // The working date is 01.01.2020, so an end of 31.12.2019 is one day past. Marker 2 is expired
    // with a value that has no end, and marker 1 is actual with an expired value 11 and diagnosis
    // 21. That lets the filter be checked on the master and on the dependent rows separately.
    ExecCommitted({
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'C16', 'Рак желудка', 1)",
        "INSERT INTO ONCMARK (ONCMARK_ID, ONCMARK_CD, ONCMARK_NAME, ONCMARK_DT_BEG) VALUES (1, 'EGFR', 'Маркёр 1', '01.01.2019')",
        "INSERT INTO ONCMARK (ONCMARK_ID, ONCMARK_CD, ONCMARK_NAME, ONCMARK_DT_BEG, ONCMARK_DT_END) "
        "VALUES (2, 'ALK', 'Маркёр 2', '01.01.2019', '31.12.2019')",
        "INSERT INTO ONCMARK (ONCMARK_ID, ONCMARK_CD, ONCMARK_NAME, ONCMARK_DT_BEG) VALUES (3, 'KRAS', 'Без значений', '01.01.2019')",
        "INSERT INTO ONCMARKRSLT (ONCMARKRSLT_ID, ONCMARK_ID, ONCMARKRSLT_CD, ONCMARKRSLT_DT_BEG) VALUES (10, 1, 'A', '01.01.2019')",
        "INSERT INTO ONCMARKRSLT (ONCMARKRSLT_ID, ONCMARK_ID, ONCMARKRSLT_CD, ONCMARKRSLT_DT_BEG, ONCMARKRSLT_DT_END) "
        "VALUES (11, 1, 'B', '01.01.2019', '31.12.2019')",
        "INSERT INTO ONCMARKRSLT (ONCMARKRSLT_ID, ONCMARK_ID, ONCMARKRSLT_CD, ONCMARKRSLT_DT_BEG) VALUES (12, 2, 'C', '01.01.2019')",
        "INSERT INTO ONCMARKDGNS (ONCMARKDGNS_ID, ONCMARK_ID, DSUN_CD, ONCMARKDGNS_DT_BEG) VALUES (20, 1, 'C16', '01.01.2019')",
        "INSERT INTO ONCMARKDGNS (ONCMARKDGNS_ID, ONCMARK_ID, DSUN_CD, ONCMARKDGNS_DT_BEG, ONCMARKDGNS_DT_END) "
        "VALUES (21, 1, 'C16', '01.01.2018', '31.12.2018')",
        "INSERT INTO ONCMARKDGNS (ONCMARKDGNS_ID, ONCMARK_ID, DSUN_CD, ONCMARKDGNS_DT_BEG) VALUES (22, 2, 'C16', '01.01.2019')",
        "INSERT INTO CDLMETHOD (CDLM_ID, CDLM_NAME) VALUES (1, 'Иммунохимия')",
        "INSERT INTO CDLRESULT (CDLR_ID, CDLM_ID, CDLR_NAME) VALUES (1, 1, 'Положительный')",
        "INSERT INTO CDLMETHOD (CDLM_ID, CDLM_NAME) VALUES (2, 'Цитология')",
        // The seeded keys lie below the generators' next values, as rows made by the window do.
        "ALTER SEQUENCE GEN_CDLM_ID RESTART WITH 10",
        "ALTER SEQUENCE GEN_CDLR_ID RESTART WITH 10",
    });
  }
  // One test leaves the switch ticked, and the value is global, so it is reset here for whatever
  // runs next in the same process.
  void TearDown() override {
    gPrivVar->ShowActualOncMark = false;
    RefWindowTest::TearDown();
  }
  // Closing may only post the deletion of the window, and no event loop runs here to carry it out.
  // Sending the deferred deletes at once completes it, so the pointer must not be used afterwards.
  static void CloseNow(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Collects one key column in display order, so a comparison checks sorting as well as content. A
  // closed dataset gives the same empty list as one without rows.
  static QList<int> Keys(TDataSet* ds, const char* key) {
    QList<int> out;
    if (!ds->Active() || ds->IsEmpty()) return out;
    // The walk ends past the last row. Without going back to the bookmark, reading the markers
    // would leave another one current and change the dependent lists under the test.
    const TBookmark at = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(key)->AsInteger();
    ds->GotoBookmark(at);
    return out;
  }
  TfrmOncMark* OpenMarks() { return Open<TfrmOncMark>("Справочник ЗНО|Маркёр (N010, N011, N012)"); }
  TfrmCDLMethod* OpenMethods() { return Open<TfrmCDLMethod>("Справочник|КДЛ|Метод лабораторной диагностики"); }
  // SetUp passes its address to the form facade, so it is a member of the fixture and not a local
  // of SetUp.
  TStringList WndList;
};

TEST_F(OncMarkTest, MovingReplacesBothListsAndTheSwitchFiltersAllThree) {
  MsgRecorder msgs;
  TfrmOncMark* w = OpenMarks();
  ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
  EXPECT_EQ(w->windowTitle(), "Маркёр (N010, N011, N012)");
  EXPECT_EQ(w->pgCtrl->currentIndex(), 0);
  EXPECT_EQ(w->pgCtrl->tabText(0), "Значение маркёра (N011)");
  EXPECT_EQ(w->pgCtrl->tabText(1), "Соответствие маркёра диагнозу (N012)");
  TDtMdOncMark* dm = w->DtMdOncMark;
  TDataSet* marks = dm->IBqryOncMark;
  EXPECT_EQ(Keys(marks, "ONCMARK_ID"), (QList<int>{1, 2, 3}));
  // Diagnosis 21 is expected before 20 because it begins in 2018 and 20 in 2019, so the earlier
  // start comes first and not the lower key. Marker 3 checks that the lists are emptied and do not
  // keep the rows of marker 2.
  const struct {
    int mark;
    QList<int> rslt, dgns;
  } all[] = {{1, {10, 11}, {21, 20}}, {2, {12}, {22}}, {3, {}, {}}};
  for (const auto& c : all) {
    ASSERT_TRUE(marks->Locate("ONCMARK_ID", c.mark));
    EXPECT_EQ(Keys(dm->IBqryOncMarkRslt, "ONCMARKRSLT_ID"), c.rslt) << c.mark;
    EXPECT_EQ(Keys(dm->IBqryOncMarkDgns, "ONCMARKDGNS_ID"), c.dgns) << c.mark;
  }
  EXPECT_EQ(dm->IBqryOncMarkDgns->FieldByName("DS_NAME_JOIN")->AsString(), "");  // marker 3 has none
  // Going back from a marker without diagnoses must bring the joined name back too.
  marks->Locate("ONCMARK_ID", 1);
  EXPECT_EQ(dm->IBqryOncMarkDgns->FieldByName("DS_NAME_JOIN")->AsString(), "Рак желудка");
  // Ticked: the expired marker goes with its rows, the expired rows of an actual marker go.
  w->chBxShowDataSetActual->click();
  // The choice is held in two places: the flag of this data module, and the global from which the
  // next window starts.
  EXPECT_TRUE(dm->ShowActual);
  EXPECT_TRUE(gPrivVar->ShowActualOncMark);
  // Marker 2 ended on 31.12.2019, before the working date. Marker 3 has no end and stays, although
  // it has no dependants.
  EXPECT_EQ(Keys(marks, "ONCMARK_ID"), (QList<int>{1, 3}));
  EXPECT_EQ(marks->FieldByName("ONCMARK_ID")->AsInteger(), 1);  // the current marker stays current
  // Value 11 and diagnosis 21 have ended, so one row is left in each dependent list of marker 1.
  EXPECT_EQ(Keys(dm->IBqryOncMarkRslt, "ONCMARKRSLT_ID"), (QList<int>{10}));
  EXPECT_EQ(Keys(dm->IBqryOncMarkDgns, "ONCMARKDGNS_ID"), (QList<int>{20}));
  // The panel counts the markers, 1 and 3. Each dependent list has only one row at this point.
  EXPECT_EQ(w->StatusBar->PanelText(2), "Зап: 2");
  // The switch is kept: the window comes up ticked.
  CloseNow(w);
  w = OpenMarks();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->chBxShowDataSetActual->isChecked());
  // The data module is read through the new window, because dm was taken from the one just closed.
  EXPECT_EQ(Keys(w->DtMdOncMark->IBqryOncMark, "ONCMARK_ID"), (QList<int>{1, 3}));
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(OncMarkTest, NewRowsTakeTheMarkerAndTheWorkingDateAndLeavingAListPostsIt) {
  MsgRecorder msgs;
  TfrmOncMark* w = OpenMarks();
  ASSERT_NE(w, nullptr);
  TDtMdOncMark* dm = w->DtMdOncMark;
  dm->IBqryOncMark->Locate("ONCMARK_ID", 3);
  // Qt gives keyboard focus only inside the active window. Without this line the setFocus calls
  // would not move the active data source or trigger the post on leaving.
  QApplication::setActiveWindow(w);
  w->dbgEhOncMarkRslt->setFocus();
  // The shared data source follows the focused grid, and goes back to the markers once their grid
  // has the focus.
  EXPECT_EQ(w->dSrcActive->DataSet(), dm->IBqryOncMarkRslt);
  TDataSet* rslt = dm->IBqryOncMarkRslt;
  rslt->Append();
  // Append itself fills in the master's key and the start date. The value's own key is not
  // generated and is typed below.
  EXPECT_EQ(rslt->FieldByName("ONCMARK_ID")->AsInteger(), 3);
  EXPECT_EQ(rslt->FieldByName("ONCMARKRSLT_DT_BEG")->AsDate(), QDate(2020, 1, 1));
  rslt->FieldByName("ONCMARKRSLT_ID")->SetText("13");
  rslt->FieldByName("ONCMARKRSLT_CD")->SetText("Z");
  w->dbgEhOncMark->setFocus();  // leaving the values page posts the half-edited value
  EXPECT_EQ(rslt->State(), dsBrowse);
  // The count looks at the table, so it shows that the row was written and not merely that the
  // dataset left insert mode.
  EXPECT_EQ(Count("ONCMARKRSLT", "WHERE ONCMARKRSLT_ID = 13 AND ONCMARK_ID = 3 AND ONCMARKRSLT_DT_BEG = '01.01.2020'"), 1);
  EXPECT_EQ(w->dSrcActive->DataSet(), dm->IBqryOncMark);
  // A value without its code is refused by the data layer.
  rslt->Append();
  rslt->FieldByName("ONCMARKRSLT_ID")->SetText("14");
  EXPECT_NE(Raised([&] { rslt->Post(); }), "");
  EXPECT_EQ(rslt->State(), dsInsert);
  // A refused post leaves the row in insert mode, so it has to be cancelled before the test goes
  // on.
  rslt->Cancel();
  // A new diagnosis: the marker's key, the working date, the code checked and named.
  TDataSet* dgns = dm->IBqryOncMarkDgns;
  dgns->Append();
  EXPECT_EQ(dgns->FieldByName("ONCMARK_ID")->AsInteger(), 3);
  dgns->FieldByName("ONCMARKDGNS_ID")->SetText("23");
  // The code is checked when it is set, before any post. Only C16 is seeded, so x99 is refused at
  // once.
  EXPECT_EQ(Raised([&] { dgns->FieldByName("DSUN_CD")->SetText("x99"); }),
            "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'");
  // Lower case is accepted: c16 finds the diagnosis, fills in its name before the post, and is
  // stored as C16.
  dgns->FieldByName("DSUN_CD")->SetText("c16");
  EXPECT_EQ(dgns->FieldByName("DS_NAME_JOIN")->AsString(), "Рак желудка");
  ASSERT_EQ(Raised([&] { dgns->Post(); }), "");
  EXPECT_EQ(Count("ONCMARKDGNS", "WHERE ONCMARKDGNS_ID = 23 AND DSUN_CD = 'C16' AND ONCMARK_ID = 3"), 1);
  EXPECT_EQ(dgns->FieldByName("ONCMARKDGNS_ID")->AsInteger(), 23);  // current after the reread
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(OncMarkTest, TheLookupWorksInTheDiagnosisColumnOnly) {
  TfrmOncMark* w = OpenMarks();
  ASSERT_NE(w, nullptr);
  QApplication::setActiveWindow(w);
  // The diagnosis grid is on the second page, and a widget on a hidden page cannot take the focus.
  w->pgCtrl->setCurrentIndex(1);
  const struct {
    TDBGridEh* grid;
    const char* field;
    bool enabled;
  } cases[] = {{w->dbgEhOncMarkDgns, "DSUN_CD", true},
               {w->dbgEhOncMarkDgns, "DS_NAME_JOIN", false},
               {w->dbgEhOncMarkDgns, "ONCMARKDGNS_DT_BEG", false},
               {w->dbgEhOncMark, "ONCMARK_CD", false}};
  for (const auto& c : cases) {
    c.grid->setFocus();
    c.grid->SetSelectedField(c.field);
    // The update handler is called directly, so the state is current without waiting for the
    // application to go idle.
    w->actLookupUpdate();
    EXPECT_EQ(w->actLookup->isEnabled(), c.enabled) << c.field;
  }
  // Started elsewhere it does nothing.
  MsgRecorder msgs;
  // The last case left the focus in the code column of the markers, so this runs outside the
  // diagnosis column. The markers must not enter edit mode.
  w->actLookupExecute();
  EXPECT_EQ(w->DtMdOncMark->IBqryOncMark->State(), dsBrowse);
}

TEST_F(OncMarkTest, DeletesAskAndAMarkerWithDependantsStays) {
  TfrmOncMark* w = OpenMarks();
  ASSERT_NE(w, nullptr);
  TDtMdOncMark* dm = w->DtMdOncMark;
  TDataSet* marks = dm->IBqryOncMark;
  // The recorder answers every question with no until SetAnswer changes it.
  MsgRecorder msgs(false);
  marks->Locate("ONCMARK_ID", 1);
  // Marker 1 is refused before any question is asked: the last box is the list of dependants, and
  // the exception itself is silent because the box has already told the reason.
  EXPECT_EQ(Raised([&] { marks->Delete(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), TObjModel::DependentsText({"Значение маркёра (N011)", "Соответствие маркёра диагнозу (N012)"}));
  EXPECT_EQ(msgs.Boxes().back().Kind, TMsgKind::Error);
  EXPECT_EQ(Count("ONCMARK"), 3);
  marks->Locate("ONCMARK_ID", 3);
  // Marker 3 gets as far as the question. Answering no ends in the same silent exception, and the
  // row stays.
  EXPECT_EQ(Raised([&] { marks->Delete(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), "Удалить запись с Id: 3 ?");
  EXPECT_EQ(Count("ONCMARK"), 3);
  msgs.SetAnswer(true);
  EXPECT_EQ(Raised([&] { marks->Delete(); }), "");
  EXPECT_EQ(Count("ONCMARK"), 2);
  marks->Locate("ONCMARK_ID", 1);
  EXPECT_EQ(Raised([&] { dm->IBqryOncMarkRslt->Delete(); }), "");
  EXPECT_EQ(msgs.Last(), "Удалить запись с Id: 10 ?");
  EXPECT_EQ(Count("ONCMARKRSLT", "WHERE ONCMARKRSLT_ID = 10"), 0);
}

TEST_F(OncMarkTest, ANewMethodGetsItsKeyWhenSavedAndStaysCurrentInNameOrder) {
  MsgRecorder msgs;
  TfrmCDLMethod* w = OpenMethods();
  ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
  EXPECT_EQ(w->windowTitle(), "Метод лабораторной диагностики");
  EXPECT_FALSE(w->toolBarCheck->isVisible());
  TDtMdCDLMethod* dm = w->DtMdCDLMethod;
  TDataSet* methods = dm->IBQryCDLMethod;
  EXPECT_EQ(Keys(methods, "CDLM_ID"), (QList<int>{1, 2}));
  EXPECT_EQ(Keys(dm->IBQryCDLResult, "CDLR_ID"), (QList<int>{1}));
  methods->Append();
  // The key stays at -1 until the row is saved.
  EXPECT_EQ(methods->FieldByName("CDLM_ID")->AsInteger(), -1);
  methods->FieldByName("CDLM_NAME")->SetText("Гистология");
  ASSERT_EQ(Raised([&] { methods->Post(); }), "");
  // GEN_ID with a step of 0 reads the generator without advancing it, so the test need not assume
  // which number follows the restart.
  const int id = ValueCommitted("SELECT GEN_ID(GEN_CDLM_ID, 0) FROM RDB$DATABASE").toInt();
  EXPECT_EQ(methods->FieldByName("CDLM_ID")->AsInteger(), id);
  EXPECT_EQ(methods->FieldByName("CDLM_NAME")->AsString(), "Гистология");
  // Гистология sorts before Иммунохимия and Цитология, so the new row moves to the first place and
  // must still be current there.
  EXPECT_EQ(methods->RecNo(), 1);  // name order
  EXPECT_TRUE(dm->IBQryCDLResult->IsEmpty());
  // A result takes the method's key; without a name it is refused.
  TDataSet* results = dm->IBQryCDLResult;
  results->Append();
  EXPECT_EQ(results->FieldByName("CDLR_ID")->AsInteger(), -1);
  // The method was posted first, so the result takes its real key and not the provisional -1.
  EXPECT_EQ(results->FieldByName("CDLM_ID")->AsInteger(), id);
  EXPECT_EQ(Raised([&] { results->Post(); }), "Не указано значение поля 'Результат метода'");
  EXPECT_EQ(results->State(), dsInsert);
  // The refused row is still in insert mode, so giving it a name is enough for the second post.
  results->FieldByName("CDLR_NAME")->SetText("Отрицательный");
  ASSERT_EQ(Raised([&] { results->Post(); }), "");
  EXPECT_EQ(Count("CDLRESULT", QStringLiteral("WHERE CDLM_ID = %1 AND CDLR_NAME = 'Отрицательный'").arg(id)), 1);
  // A refresh stays on the current method.
  methods->Locate("CDLM_ID", 2);
  // Method 2 is last in name order, so a refresh that fell back to the first row would be noticed.
  w->actRefreshDS->trigger();
  EXPECT_EQ(methods->FieldByName("CDLM_ID")->AsInteger(), 2);
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(OncMarkTest, MethodDeletesAskAndAMethodWithResultsStays) {
  TfrmCDLMethod* w = OpenMethods();
  ASSERT_NE(w, nullptr);
  TDtMdCDLMethod* dm = w->DtMdCDLMethod;
  TDataSet* methods = dm->IBQryCDLMethod;
  MsgRecorder msgs(false);
  methods->Locate("CDLM_ID", 1);
  EXPECT_EQ(Raised([&] { methods->Delete(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), TObjModel::DependentsText({"Результат метода"}));
  EXPECT_EQ(Raised([&] { dm->IBQryCDLResult->Delete(); }), "(silent)");
  // Here the question names the row by its text, while the marker windows name it by Id.
  EXPECT_EQ(msgs.Last(), "Удалить запись с Результат метода: 'Положительный' ?");
  EXPECT_EQ(Count("CDLRESULT"), 1);
  methods->Locate("CDLM_ID", 2);
  EXPECT_EQ(Raised([&] { methods->Delete(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), "Удалить запись с Метод диагностики: 'Цитология' ?");
  EXPECT_EQ(Count("CDLMETHOD"), 2);
  msgs.SetAnswer(true);
  EXPECT_EQ(Raised([&] { methods->Delete(); }), "");
  EXPECT_EQ(Count("CDLMETHOD"), 1);
}

TEST_F(OncMarkTest, Screenshots) {
  SaveScreenshot(*OpenMarks(), "frmOncMark");
  SaveScreenshot(*OpenMethods(), "frmCDLMethod");
}

}  // namespace
