// The appeals list: the fill over visit diagnoses of a month in two
// institutions with and without a character, social statuses valid on
// different dates and overlapping ones, the filter dialog and the print
// through the report recorder, and the window's activation rule.
#include "JournalFixture.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMObrLst.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "ModalDriver.h"
#include "ObrLst.h"
#include "PrmObrLst.h"
#include "AppProc.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "UframeDSBegDSEnd.h"
#include "Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ObrLstTest : public JournalTest {
protected:
  void SetUp() override {
    JournalTest::SetUp();
    ExecCommitted({
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (400, '20.07.2001')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (4, 400, 'Орлова', 'Вера', 'Ивановна', 'Ж', '01.01.2000')",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_BRANCH) VALUES (1, '000001', 'Завод', 0)",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_BRANCH) VALUES (2, '000002', 'Школа', 0)",
        "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (1, '01', 'Работающий')",
        "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (2, '02', 'Пенсионер')",
        // Иванова changed her job on 01.03.2024; Петров has two statuses at once;
        // Сидоров's only status ended before the period; Орлова has none.
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) "
        "VALUES (1, 100, 1, 1, '01.01.2020', '29.02.2024')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG) VALUES (2, 100, 2, 1, '01.03.2024')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG) VALUES (3, 200, 1, 1, '01.01.2020')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG) VALUES (4, 200, 1, 2, '01.01.2020')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) "
        "VALUES (5, 300, 1, 1, '01.01.2020', '31.12.2023')",
    });
    // Each visit gets one service that carries its diagnosis. The services of visits 4 and 6 go
    // without the last argument, the character, so these two come out only in view kind 1, while
    // visits 1, 3 and 5 come out in view kind 0. Visit 2 of 20.02.2024 lies before March and must
    // appear in neither.
    Visit(1, 100, 1, "05.03.2024", 1);
    Service(21, 1, 500, "J069", 1);
    Visit(2, 100, 1, "20.02.2024", 1);
    Service(22, 2, 500, "I10", 3);
    Visit(3, 200, 2, "12.03.2024", 2, 20);
    Service(23, 3, 500, "K290", 3);
    Visit(4, 200, 1, "13.03.2024", 2);
    Service(24, 4, 500, "I10");
    Visit(5, 300, 1, "14.03.2024", 1);
    Service(25, 5, 500, "K291", 2);
    Visit(6, 400, 1, "15.03.2024", 3);
    Service(26, 6, 500, "Z000");
    Dm = std::make_unique<TDtMdObrLst>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    JournalTest::TearDown();
  }
  // The base filter of the tests: the whole of March 2024 and a view kind, everything else at the
  // defaults of TObrLstFilter. A test then sets just the field it is about.
  static TObrLstFilter March(int viewKind = 0) {
    TObrLstFilter f;
    f.DtBeg = QDate(2024, 3, 1);
    f.DtEnd = QDate(2024, 3, 31);
    f.ViewKind = viewKind;
    return f;
  }
  // The rows as "PRS_CD DSUN_CD JOB_CD SCST_CD", in the list's order.
  QStringList Rows(TClientDataSet* list = nullptr) {
    QStringList out;
    TClientDataSet* ds = list ? list : Dm->clDSObrLst;
    // The walk leaves the cursor past the last row, so a caller that reads fields afterwards calls
    // First again. The final trimming drops the blanks left by a visit without a status: patient
    // 300 gives "300 K291".
    for (ds->First(); !ds->Eof(); ds->Next())
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(ds->FieldByName("PRS_CD")->AsString(), ds->FieldByName("DSUN_CD")->AsString(),
                      ds->FieldByName("JOB_CD")->AsString(), ds->FieldByName("SCST_CD")->AsString())
                 .trimmed();
    return out;
  }
  std::unique_ptr<TDtMdObrLst> Dm;
};

}  // namespace

TEST_F(ObrLstTest, FillByViewKindRangeDoctorEmployerAndStatus) {
  struct Row {
    const char* Name;
    TObrLstFilter Filter;
    QStringList Expected;
  };
  // Each copy differs from plain March by one condition. With "J00" to "J99" only J069 remains. A
  // start without an end, or a start that is not a diagnosis code, does not narrow the list: both
  // give the same four rows as no range at all.
  TObrLstFilter range = March(), one = March(), doct = March(), job = March(), scst = March(), bad = March();
  range.DSUnCdBeg = "J00";
  range.DSUnCdEnd = "J99";
  one.DSUnCdBeg = "J00";
  doct.DoctId = 2;
  job.JobId = 2;
  scst.ScStId = 2;
  bad.DSUnCdBeg = "J00' OR '1'='1";
  bad.DSUnCdEnd = "J99";
  const Row rows[] = {
      // The status valid on the visit date; both overlapping statuses; an out-of-date status
      // keeps the visit; visits of both institutions, sorted by date.
      {"with character", March(0), {"100 J069 000002 01", "200 K290 000001 01", "200 K290 000001 02", "300 K291"}},
      {"without character", March(1), {"200 I10 000001 01", "200 I10 000001 02", "400 Z000"}},
      {"range", range, {"100 J069 000002 01"}},
      {"one code", one, {"100 J069 000002 01", "200 K290 000001 01", "200 K290 000001 02", "300 K291"}},
      {"bad code", bad, {"100 J069 000002 01", "200 K290 000001 01", "200 K290 000001 02", "300 K291"}},
      {"doctor", doct, {"200 K290 000001 01", "200 K290 000001 02"}},
      {"employer", job, {"100 J069 000002 01"}},
      {"status", scst, {"200 K290 000001 02"}},
  };
  for (const Row& r : rows) {
    // The same data module is filled again for each filter, so a row or condition left over from
    // the previous fill would show up in the next comparison.
    ASSERT_TRUE(Dm->FillObrLst(r.Filter)) << r.Name << ": " << Dm->ErrMsg().toStdString();
    EXPECT_EQ(Rows(), r.Expected) << r.Name;
    EXPECT_TRUE(Dm->clDSObrLst->ReadOnly());
  }
  ASSERT_TRUE(Dm->FillObrLst(March()));
  TClientDataSet* ds = Dm->clDSObrLst;
  ds->First();
  EXPECT_EQ(ds->FieldByName("PRS_DESCR")->AsString(), "Иванова Анна Петровна, Ж, 01.05.1980");
  // Born on 01.05.1980, she has not yet had her 44th birthday on the visit date 05.03.2024, so the
  // age at the visit is 43.
  EXPECT_EQ(ds->FieldByName("VISMD_AGE")->AsInteger(), 43);
  EXPECT_EQ(ds->FieldByName("DSCH_CD_EXT")->AsString(), "+");
  EXPECT_EQ(ds->FieldByName("MDPRSSET_DESCR")->AsString(), "Врачев А. А.");
}

TEST_F(ObrLstTest, SortsByTheColumnsIndexFieldsAlsoAfterTheNextFill) {
  ASSERT_TRUE(Dm->FillObrLst(March()));
  Dm->SetSortFields("PRS_DESCR;VIS_DT");
  EXPECT_EQ(Rows().first(), "100 J069 000002 01");
  Dm->SetSortFields("DSUN_CD");
  EXPECT_EQ(Rows(), QStringList({"100 J069 000002 01", "200 K290 000001 01", "200 K290 000001 02", "300 K291"}));
  // The youngest patient comes first here, while the order by diagnosis starts with J069. The next
  // fill must keep this order, so the sort fields belong to the module and not to one result.
  Dm->SetSortFields("VISMD_AGE");
  EXPECT_EQ(Rows().first(), "300 K291");
  ASSERT_TRUE(Dm->FillObrLst(March()));
  EXPECT_EQ(Dm->SortFields(), "VISMD_AGE");
  EXPECT_EQ(Rows().first(), "300 K291");
}

TEST_F(ObrLstTest, PrintsTheTemplateWithTitleAndInstitutionOrSaysItIsMissing) {
  QTemporaryDir tmp;
  // The directory is still empty, which gives the message about the missing template. The path
  // needs its closing slash, because the file name is put straight after it.
  SetReportDir(tmp.path() + QLatin1Char('/'));
  Boxes.Clear();
  ASSERT_TRUE(Dm->FillObrLst(March()));
  Dm->PrintObrLst();
  EXPECT_EQ(Boxes.Texts(), QStringList({QStringLiteral("Файл отчета %1Rep009.fr3 не найден").arg(tmp.path() + "/")}));
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/Rep009.fr3", tmp.filePath("Rep009.fr3")));
  TRepRecorder recorder;
  // Recorder and show handler are global. The empty handler stands in for showing the report, and
  // both are taken back before the first check, so that an ASSERT that ends the test early cannot
  // leave them set for other tests.
  RepSetRecorder(&recorder);
  RepSetShowHandler([](TfrxReport&) {});
  Dm->PrintObrLst();
  RepSetShowHandler(nullptr);
  RepSetRecorder(nullptr);
  SetReportDir(QString());
  EXPECT_EQ(recorder.TemplatePath, tmp.filePath("Rep009.fr3"));
  EXPECT_EQ(recorder.VariableAnswer("RepTitle").toString(), "Список обращений за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(recorder.VariableAnswer("LPUName").toString(), "Городская поликлиника");
  const TRepRecordedLink* link = recorder.Link("frxDBDSSel");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Rows.size(), 4u);
  EXPECT_EQ(recorder.Preparations, 1);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(" | ").toStdString();
}

namespace {
class ObrLstWinTest : public ObrLstTest {
protected:
  void SetUp() override {
    ObrLstTest::SetUp();
    // The dialog starts from these stored values, so they are set before the window is created.
    // The value -1 means that no doctor, employer or status is chosen, and empty codes mean no
    // diagnosis range.
    gPrivVar->ObrLstDtBeg = QDate(2024, 3, 1);
    gPrivVar->ObrLstDtEnd = QDate(2024, 3, 31);
    gPrivVar->ObrLstDSUnCdBeg = gPrivVar->ObrLstDSUnCdEnd = QString();
    gPrivVar->ObrLstDoctId = gPrivVar->ObrLstJobId = gPrivVar->ObrLstScStId = -1;
    Win.reset(TFormBase::CreateObj<TfrmObrLst>(nullptr, DtMdObj()));
  }
  void TearDown() override {
    Win.reset();
    ObrLstTest::TearDown();
  }
  static void Send(QWidget* w, QEvent::Type type) {
    QEvent e(type);
    QApplication::sendEvent(w, &e);
  }
  std::unique_ptr<TfrmObrLst> Win;
};
}  // namespace

TEST_F(ObrLstWinTest, DialogFillsAndKeepsTheFilterCancelChangesNothing) {
  bool shown = false;
  OnModal<TfrmPrmObrLst>([&](TfrmPrmObrLst* d) {
    shown = true;
    EXPECT_EQ(d->dtTmPckDtBeg->date(), QDate(2024, 3, 1));
    EXPECT_TRUE(d->rdBtnObr->isChecked());
    // Blank first items, then the doctors working today, employers and statuses.
    EXPECT_EQ(d->cmbBxDoctCd->count(), 3);
    EXPECT_EQ(d->cmbBxJob->count(), 3);
    EXPECT_EQ(d->cmbBxScSt->count(), 3);
    d->cmbBxScSt->setCurrentIndex(d->cmbBxScSt->findText("01, Работающий"));
    // The end is typed as "K29.9" and kept as "K299", without the dot. The range K29 to K299
    // covers K290 of patient 200 and K291 of patient 300. The status "01" then drops 300, whose
    // only status ended on 31.12.2023, and leaves one row.
    d->frameDSBegDSEnd->mEdDSUnCdBeg->setText("K29");
    d->frameDSBegDSEnd->mEdDSUnCdEnd->setText("K29.9");
    d->rdBtnObr->setChecked(true);
    d->btnOk->click();
  });
  Win->actRefreshDS->trigger();
  ASSERT_TRUE(shown);
  TClientDataSet* lst = Win->DtMdObrLst()->clDSObrLst;
  EXPECT_EQ(Rows(lst), QStringList({"200 K290 000001 01"}));
  EXPECT_EQ(Win->StatusBar->PanelText(2), "Зап: 1");
  EXPECT_EQ(Win->StatusBar->PanelText(0), "Сортировка: Дата");
  EXPECT_EQ(ShownTitle(Win->dbgEhObrLst, 3), "+/-");
  EXPECT_EQ(gPrivVar->ObrLstDSUnCdBeg, "K29");
  EXPECT_EQ(gPrivVar->ObrLstDSUnCdEnd, "K299");
  EXPECT_EQ(gPrivVar->ObrLstScStId, 1);
  EXPECT_TRUE(Win->actPrintDS->isEnabled());
  SaveScreenshot(*Win, "frmObrLst");
  // A reversed period is refused in the dialog; Cancel then leaves list and filter.
  QStringList seen;
  OnModal<TfrmPrmObrLst>([&](TfrmPrmObrLst* d) {
    EXPECT_EQ(d->frameDSBegDSEnd->DSBeg(), "K29");
    d->rdBtnNotObr->setChecked(true);
    // The end 01.02.2024 lies before the start 01.03.2024, so OK must leave the dialog open. The
    // messages are copied here, before Cancel, to tie them to the OK click.
    d->dtTmPckDtEnd->setDate(QDate(2024, 2, 1));
    d->btnOk->click();
    seen = Boxes.Texts();
    EXPECT_TRUE(d->isVisible());
    d->btnCancel->click();
  });
  Boxes.Clear();
  Errors.Messages.clear();
  Win->actRefreshDS->trigger();
  EXPECT_EQ((seen + Errors.Messages).join(" | "), "Значение конечной даты должно быть больше или равно начальной");
  EXPECT_EQ(Rows(lst), QStringList({"200 K290 000001 01"}));
  // The other view was already chosen in the dialog when it was cancelled, so the window takes the
  // view kind over only from an accepted dialog.
  EXPECT_EQ(Win->ViewKind(), 0);
  EXPECT_EQ(gPrivVar->ObrLstDtEnd, QDate(2024, 3, 31));
}

TEST_F(ObrLstWinTest, EveryActivationFromAnotherWindowAsksButNotTheReturnFromItsDialog) {
  int dialogs = 0;
  const auto cancel = [&](TfrmPrmObrLst* d) {
    ++dialogs;
    // The window is left for its own dialog while it shows.
    Send(Win.get(), QEvent::WindowDeactivate);
    d->btnCancel->click();
  };
  OnModal<TfrmPrmObrLst>(cancel);
  Send(Win.get(), QEvent::WindowActivate);
  EXPECT_EQ(dialogs, 1);
  // This activation is the return from the dialog just closed, so the counter stays at 1. The
  // deactivation sent next happens without a dialog and makes the following activation ask again.
  Send(Win.get(), QEvent::WindowActivate);
  EXPECT_EQ(dialogs, 1);
  Send(Win.get(), QEvent::WindowDeactivate);
  OnModal<TfrmPrmObrLst>(cancel);
  Send(Win.get(), QEvent::WindowActivate);
  EXPECT_EQ(dialogs, 2);
  // Both dialogs were cancelled and no list was ever filled, so there is nothing to print.
  EXPECT_FALSE(Win->actPrintDS->isEnabled());
}

// The period's last day at any hour is in the list, 00:00 of the next day
// not; a status ending on the visit's day is still valid at 10:00.
TEST_F(ObrLstWinTest, TheLastDayCountsAtAnyHourAndAStatusToItsLastDay) {
  // Visit 1 moves to half a minute before the end of the period and visit 5 to the first moment
  // after it. Status 4 now ends on 13.03.2024, the day of visit 4 at 10:00, so a comparison of the
  // end date at midnight with the visit's time would lose it.
  ExecCommitted({"UPDATE VISITMED SET VIS_DT = '31.03.2024 23:59:30' WHERE VISMD_CD = 1",
                 "UPDATE VISITMED SET VIS_DT = '01.04.2024 00:00:00' WHERE VISMD_CD = 5",
                 "UPDATE PERSSOCST SET PRSSCST_DT_END = '31.03.2024' WHERE PRSSCST_ID = 2",
                 "UPDATE PERSSOCST SET PRSSCST_DT_END = '13.03.2024' WHERE PRSSCST_ID = 4",
                 "UPDATE VISITMED SET VIS_DT = '13.03.2024 10:00:00' WHERE VISMD_CD = 4"});
  // Indexed by the view kind. J069 now comes last in the first list, because its visit moved from
  // 05.03 to 31.03 and the rows follow the date.
  const QStringList expected[] = {{"200 K290 000001 01", "200 K290 000001 02", "100 J069 000002 01"},
                                  {"200 I10 000001 01", "200 I10 000001 02", "400 Z000"}};
  for (int view : {0, 1}) {
    OnModal<TfrmPrmObrLst>([view](TfrmPrmObrLst* d) {
      (view == 0 ? d->rdBtnObr : d->rdBtnNotObr)->setChecked(true);
      d->btnOk->click();
    });
    Win->actRefreshDS->trigger();
    EXPECT_EQ(Rows(Win->DtMdObrLst()->clDSObrLst), expected[view]) << view;
  }
}
