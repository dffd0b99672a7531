// The reception list of a day: visits whose next-visit date is the day in
// two institutions, the main member of each staff set, names valid on the
// visit date; the window with the report libraries' doubles.
#include "Screenshot.h"
#include "JournalFixture.h"

#include "AppProc.h"
#include "DBGridEh.h"
#include "DMPrsVisDayLst.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "PrsVisDayLst.h"

#include <QAction>
#include <QApplication>
#include <QDir>

namespace {

class PrsVisDayLstTest : public JournalWinTest {
protected:
  void SetUp() override {
    JournalWinTest::SetUp();
    // Иванова was renamed after her visit: the list names her as on the visit date.
    ExecCommitted({"INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                   "PRS_DT_UPDATE) VALUES (10, 100, 'Смирнова', 'Анна', 'Петровна', 'Ж', '25.03.2024')"});
    Visit(1, 100, 1, "20.03.2024", 3, 10, "02.04.2024");
    Visit(2, 200, 2, "25.03.2024", 2, 20, "02.04.2024");
    Visit(3, 300, 1, "26.03.2024", 1, 10, "03.04.2024");
    Visit(4, 200, 1, "27.03.2024", 1);
  }
  static QStringList Descr(TDataSet* ds) {
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName("C_PRS_DESCR")->AsString();
    return out;
  }
};

}  // namespace

TEST_F(PrsVisDayLstTest, TheDaysVisitsByTheMainStaffMemberAndTheDoctorSwitch) {
  TDtMdPrsVisDayLst dm(nullptr, DtMdObj());
  const QString ivanova = "100, Иванова Анна Петровна, Ж, 01.05.1980", petrov = "200, Петров Иван Ильич, М, 03.02.1975";
  struct Row {
    bool Checked;
    const char* Doct;
    QDate Day;
    QStringList Expected;
  };
  const Row rows[] = {
      {true, "-1", QDate(2024, 4, 2), {ivanova, petrov}},
      {true, "", QDate(2024, 4, 2), {ivanova, petrov}},
      // Doctor 2 is the main member of set 2 only.
      {true, "2", QDate(2024, 4, 2), {petrov}},
      {true, "1", QDate(2024, 4, 2), {ivanova}},
      {false, "2", QDate(2024, 4, 2), {ivanova, petrov}},
      {true, "2,x", QDate(2024, 4, 2), {ivanova, petrov}},
      {true, "-1", QDate(2024, 4, 5), {}},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(dm.OpenPrsVisDayLst(r.Checked, r.Doct, r.Day)) << dm.ErrMsg().toStdString();
    EXPECT_EQ(Descr(dm.IBqryPrsVisDayLst), r.Expected) << r.Doct;
  }
  EXPECT_EQ(Boxes.Texts(), QStringList({"Строка содержит недопустимый символ: 'x'"}));
}

TEST_F(PrsVisDayLstTest, WindowAsksPrintsAndKeepsDayAndListButNotTheSwitch) {
  QTemporaryDir reports;
  SetReportDir(reports.path() + QLatin1Char('/'));
  QFile(reports.filePath("VisMedCalendar.fr3")).open(QIODevice::WriteOnly);
  gPrivVar->PrsVisDayLstDt = QDate(2024, 4, 5);
  gPrivVar->PrsVisDayLstDoctIdSet = QStringLiteral("-1");
  std::unique_ptr<TfrmPrsVisDayLst> f(TFormBase::CreateObj<TfrmPrsVisDayLst>(nullptr, DtMdObj()));
  SaveScreenshot(*f, "frmPrsVisDayLst");
  EXPECT_EQ(f->windowTitle(), "Список приема на дату: 05.04.2024");
  // An empty day: nothing to print or open.
  EXPECT_FALSE(f->actPrint->isEnabled());
  EXPECT_FALSE(f->actOpenPrsVisMed->isEnabled());
  // The dialog's day, switch off and a list: everyone listed, the list kept.
  gReportPrm.Dt = DateToPrm(QDate(2024, 4, 2));
  gReportPrm.IsPrmDoctChecked = false;
  gReportPrm.DoctIdSet.Set("2");
  Calls();
  Answers("1");
  f->actOptions->trigger();
  EXPECT_EQ(Calls(), QStringList({"Zephrin.SetHelpContext 0", "Zephrin.SetDBHandle attached",
                                  "Zephrin.ShowCustomDlg 8,10 noclose help=0"}));
  EXPECT_FALSE(f->IsPrmDoctChecked);
  EXPECT_EQ(f->DoctIdSet, "2");
  EXPECT_EQ(f->windowTitle(), "Список приема на дату: 02.04.2024");
  EXPECT_EQ(f->dSrc->DataSet()->RecordCount(), 2);
  EXPECT_EQ(ShownTitle(f->dbgEhContract, 0), "Дата назначения");
  EXPECT_TRUE(f->actPrint->isEnabled());
  // The visit window is not in the program: disabled, and it says so.
  EXPECT_FALSE(f->actOpenPrsVisMed->isEnabled());
  EXPECT_EQ(f->actOpenPrsVisMed->toolTip(), NotImplementedHint());
  f->actRecordCount->trigger();
  EXPECT_EQ(f->StatusBar->PanelText(2), "2");
  // The print gets the day, the list and the window's doctor switch, whatever another dialog left.
  gReportPrm.Dt = DateToPrm(QDate(2000, 1, 1));
  gReportPrm.DoctIdSet.Set("-1");
  gReportPrm.IsPrmDoctChecked = true;
  {
    // While a report is being built: the box, no report, the block as the running report has it.
    TReportBuildGuard building;
    Boxes.Clear();
    f->actPrint->trigger();
    EXPECT_EQ(Boxes.Texts(), QStringList{"Отчет уже формируется. Дождитесь окончания его формирования!"});
    EXPECT_FALSE(Calls().contains("Brindle.RunReport091"));
    EXPECT_EQ(PrmToDate(gReportPrm.Dt), QDate(2000, 1, 1));
    EXPECT_EQ(gReportPrm.DoctIdSet.Get(), "-1");
    EXPECT_TRUE(gReportPrm.IsPrmDoctChecked);
    Boxes.Clear();
  }
  f->actPrint->trigger();
  EXPECT_TRUE(Calls().contains("Brindle.RunReport091")) << Boxes.Texts().join(" | ").toStdString();
  EXPECT_EQ(PrmToDate(gReportPrm.Dt), QDate(2024, 4, 2));
  EXPECT_EQ(gReportPrm.DoctIdSet.Get(), "2");
  EXPECT_FALSE(gReportPrm.IsPrmDoctChecked);
  // Cancel keeps the window as it was.
  f->actOptions->trigger();
  EXPECT_EQ(f->dSrc->DataSet()->RecordCount(), 2);
  f->close();
  f.release();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(gPrivVar->PrsVisDayLstDt, QDate(2024, 4, 2));
  EXPECT_EQ(gPrivVar->PrsVisDayLstDoctIdSet, "2");
  // Reopened: the last day and list, with the doctor filter on again.
  std::unique_ptr<TfrmPrsVisDayLst> again(TFormBase::CreateObj<TfrmPrsVisDayLst>(nullptr, DtMdObj()));
  again->show();
  EXPECT_TRUE(again->IsPrmDoctChecked);
  EXPECT_EQ(again->Dt, QDate(2024, 4, 2));
  EXPECT_EQ(again->dSrc->DataSet()->RecordCount(), 1);
  EXPECT_EQ(again->dSrc->DataSet()->FieldByName("PRS_CD")->AsInteger(), 200);
  SetReportDir(QString());
}

// A doctor list of 5,000 characters (from a settings file) does not fit the
// report's field: the print is refused with the box, no report runs and the
// parameter block stays as it was.
TEST_F(PrsVisDayLstTest, ATooLongDoctorListIsRefusedNotCut) {
  gPrivVar->PrsVisDayLstDt = QDate(2024, 4, 2);
  gPrivVar->PrsVisDayLstDoctIdSet = QStringLiteral("-1");
  std::unique_ptr<TfrmPrsVisDayLst> f(TFormBase::CreateObj<TfrmPrsVisDayLst>(nullptr, DtMdObj()));
  f->show();
  ASSERT_TRUE(f->actPrint->isEnabled());
  f->DoctIdSet = QStringLiteral("1234,").repeated(1000);
  gReportPrm.Dt = DateToPrm(QDate(2000, 1, 1));
  gReportPrm.DoctIdSet.Set("-1");
  Calls();
  Boxes.Clear();
  f->actPrint->trigger();
  EXPECT_EQ(Boxes.Texts(), QStringList{"Выбрано слишком много значений: Врачи — 1000; помещается не более 819"});
  EXPECT_FALSE(Calls().contains("Brindle.RunReport091"));
  EXPECT_EQ(PrmToDate(gReportPrm.Dt), QDate(2000, 1, 1));
  EXPECT_EQ(gReportPrm.DoctIdSet.Get(), "-1");
}
