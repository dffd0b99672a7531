// The compulsory-insurance visit list: the module over visits of a month in
// two institutions (patients with two policies, cases with visits inside and
// outside the period, open and closed cases) and the window offscreen with
// the report-parameter library's double and the main window's menu rows.
#include "Screenshot.h"
#include "JournalFixture.h"

#include "DBGridEh.h"
#include "DMPersVisLst.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "ObrLst.h"
#include "CaseForms.h"
#include "PersSluch.h"
#include "PersVis.h"
#include "PersVisLst.h"
#include "VisitForms.h"
#include "PrmObrLst.h"
#include "PrsDSChar.h"
#include "PrsVisDayLst.h"
#include "RegisterForms.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <functional>
#include <QApplication>
#include <QPushButton>

namespace {

class PersVisLstTest : public JournalWinTest {
protected:
  void SetUp() override {
    JournalWinTest::SetUp();
    Case(50, 100);
    Case(51, 200, "31.03.2024");
    Visit(1, 100, 1, "05.03.2024", 1);
    Service(11, 1, 500, "J069");
    Visit(2, 100, 1, "10.03.2024", 2);
    Service(12, 2, 500, "I10", 0, 50);
    Visit(3, 100, 1, "15.02.2024", 1);
    Service(13, 3, 500, "I10", 0, 50);
    Visit(4, 100, 2, "20.02.2024", 1, 20);
    Service(14, 4, 500, "I10", 0, 50);
    Visit(5, 200, 1, "12.03.2024", 2, 11);
    Service(15, 5, 500, "K290");
    Visit(6, 200, 1, "25.03.2024", 1);
    Service(16, 6, 500, "K290", 0, 51);
    Visit(7, 300, 1, "12.03.2024", 1);
    Service(17, 7, 500, "K290", 0, 0, 2);
    Visit(8, 200, 2, "13.03.2024", 1, 20);
    Service(18, 8, 500, "K291");
    Dm = std::make_unique<TDtMdPersVisLst>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    JournalWinTest::TearDown();
  }
  bool Open(const QString& doct = "-1", const QString& podr = "-1") {
    return Dm->OpenPrsLst(1, 1, doct, podr, QDate(2024, 3, 31), QDate(2024, 3, 1));
  }
  int Count(const QString& doct = "-1", const QString& podr = "-1") {
    return Dm->GetPrsCount(1, 1, doct, podr, QDate(2024, 3, 31), QDate(2024, 3, 1));
  }
  static QStringList Column(TDataSet* ds, const char* field) {
    QStringList out;
    if (!ds->Active()) return out;
    const TBookmark bm = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QLatin1String(field))->AsString();
    ds->GotoBookmark(bm);
    return out;
  }
  std::unique_ptr<TDtMdPersVisLst> Dm;
};

}  // namespace

TEST_F(PersVisLstTest, PatientsOnceWithTheirLatestInsurerAndTheirVisits) {
  ASSERT_TRUE(Open()) << Errors.Messages.join(" | ").toStdString();
  TIBQuery* p = Dm->IBqryPers;
  // Сидоров has no compulsory policy; each patient once, though visited several times.
  EXPECT_EQ(Column(p, "PRS_SURNAME"), QStringList({"Иванова", "Петров"}));
  EXPECT_EQ(Column(p, "C_INSC_DESCR"), QStringList({"72:72005 СМО Вторая", "72:72001 СМО Первая"}));
  EXPECT_EQ(Count(), p->RecordCount());
  ASSERT_TRUE(p->Locate("PRS_CD", 100));
  // The single visit with its main diagnosis; every visit of the case that has one in the
  // period, also those before it and the one in the other institution.
  EXPECT_EQ(Column(Dm->IBqryVisMed, "VISMD_CD"), QStringList({"1"}));
  EXPECT_EQ(Column(Dm->IBqryVisMed, "DSUN_CD_MAIN"), QStringList({"J069"}));
  EXPECT_EQ(Column(Dm->IBqryVisMedSl, "VISMD_CD"), QStringList({"3", "4", "2"}));
  EXPECT_EQ(Column(Dm->IBqryVisMedSl, "PRSSL_DT_END"), QStringList({"", "", ""}));
  ASSERT_TRUE(p->Locate("PRS_CD", 200));
  // The single visit of the other institution is not his visit here.
  EXPECT_EQ(Column(Dm->IBqryVisMed, "VISMD_CD"), QStringList({"5"}));
  EXPECT_EQ(Column(Dm->IBqryVisMedSl, "VISMD_CD"), QStringList({"6"}));
  EXPECT_EQ(Column(Dm->IBqryVisMedSl, "PRSSL_DT_END"), QStringList({"31.03.2024"}));
  // Closing the patients closes their visits.
  p->Close();
  EXPECT_FALSE(Dm->IBqryVisMed->Active());
  EXPECT_FALSE(Dm->IBqryVisMedSl->Active());
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(" | ").toStdString();
}

TEST_F(PersVisLstTest, DoctorAndDepartmentListsRestrictAndBadListsRestrictNothing) {
  struct Row {
    const char *Doct, *Podr;
    QStringList Patients;
    QString Box;
  };
  const Row rows[] = {
      {"-1", "-1", {"Иванова", "Петров"}, ""},
      {"", "", {"Иванова", "Петров"}, ""},
      {"2", "-1", {"Иванова", "Петров"}, ""},
      {"-1", "11", {"Петров"}, ""},
      {"1, 2", "10", {"Иванова", "Петров"}, ""},
      {"2", "10", {"Иванова"}, ""},
      // A list with letters, an injection and a malformed one: the validator's message, no restriction.
      {"1,a", "11", {"Петров"}, "Строка содержит недопустимый символ: 'a'"},
      {"-1", "1) OR (1=1", {"Иванова", "Петров"}, "Строка содержит недопустимый символ: ')'"},
      {"-1", "11,", {"Иванова", "Петров"}, "Строка не может заканчиваться символом: ','"},
      {"1 2", "-1", {"Иванова", "Петров"}, "Не удалось разобрать список кодов\nНеверный идентификатор в списке: \"1 2\""},
  };
  for (const Row& r : rows) {
    Boxes.Clear();
    ASSERT_TRUE(Open(r.Doct, r.Podr)) << r.Doct << " " << r.Podr;
    EXPECT_EQ(Column(Dm->IBqryPers, "PRS_SURNAME"), r.Patients) << r.Doct << " " << r.Podr;
    EXPECT_EQ(Boxes.Texts().value(0), r.Box) << r.Doct << " " << r.Podr;
    EXPECT_EQ(Count(r.Doct, r.Podr), r.Patients.size()) << r.Doct << " " << r.Podr;
  }
  // The doctor list also restricts the visits; the department list does not.
  ASSERT_TRUE(Open("2", "10"));
  ASSERT_TRUE(Dm->IBqryPers->Locate("PRS_CD", 100));
  EXPECT_TRUE(Dm->IBqryVisMed->IsEmpty());
  EXPECT_EQ(Column(Dm->IBqryVisMedSl, "VISMD_CD"), QStringList({"2"}));
}

namespace {
class PersVisLstWinTest : public PersVisLstTest {
protected:
  void SetUp() override {
    PersVisLstTest::SetUp();
    gPrivVar->PrsVisLstDtBeg = QDate(2024, 3, 1);
    gPrivVar->PrsVisLstDtEnd = QDate(2024, 3, 31);
    gPrivVar->PrsVisLstDoctIdSet = QStringLiteral("-1");
  }
  std::unique_ptr<TfrmPersVisLst> Win() {
    std::unique_ptr<TfrmPersVisLst> f(TFormBase::CreateObj<TfrmPersVisLst>(nullptr, DtMdObj()));
    SaveScreenshot(*f, "frmPersVisLst");
    return f;
  }
};
}  // namespace

TEST_F(PersVisLstWinTest, ShowsThePeriodCountsAndPaintsOpenCasesRed) {
  auto f = Win();
  EXPECT_EQ(f->windowTitle(), "Список посещений пациента за период: 01.03.2024 - 31.03.2024 для всех подразделений");
  EXPECT_EQ(f->StatusBar->PanelText(2), "Зап: 2");
  TDataSet* p = f->dSrcPers->DataSet();
  ASSERT_EQ(p->RecordCount(), 2);
  EXPECT_EQ(ShownTitle(f->dbgEhPers, 8), "СМО");
  EXPECT_EQ(ShownTitle(f->dbgEhVisMedSl, 3), "Закр");
  // The first patient's visits were loaded once the window showed.
  EXPECT_EQ(f->dSrcVisMedSl->DataSet()->RecordCount(), 3);
  TField* dt = f->dSrcVisMedSl->DataSet()->FieldByName("VIS_DT");
  EXPECT_EQ(f->dbgEhVisMedSl->CellParams(0, dt).Text, QColor(Qt::red));
  ASSERT_TRUE(p->Locate("PRS_CD", 200));
  EXPECT_NE(f->dbgEhVisMedSl->CellParams(0, dt).Text, QColor(Qt::red));
  // The visit and case windows are not in the program: disabled, and they say so.
  for (QAction* a : {f->actPersVis, f->actPersSl}) {
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(a->toolTip(), NotImplementedHint());
  }
  // Leaving the window loads its patient for the windows it opens.
  QEvent off(QEvent::WindowDeactivate);
  QApplication::sendEvent(f.get(), &off);
  EXPECT_EQ(f->Person()->Id(), 200);
  // A department list: the caption says so.
  gGlbVar->PodrIdPoliklSet = QStringLiteral("11");
  f->actRefresh->trigger();
  EXPECT_EQ(f->windowTitle(), "Список посещений пациента за период: 01.03.2024 - 31.03.2024 для списка подразделений");
  EXPECT_EQ(f->StatusBar->PanelText(2), "Зап: 1");
}

// Visits of the period's last day at any hour are the journal's, one at
// 00:00 of the next day is not.
TEST_F(PersVisLstWinTest, TheLastDayCountsAtAnyHour) {
  ExecCommitted({"UPDATE VISITMED SET VIS_DT = '31.03.2024 23:59:30' WHERE VISMD_CD = 1",
                 "UPDATE VISITMED SET VIS_DT = '01.04.2024 00:00:00' WHERE VISMD_CD = 5",
                 "UPDATE VISITMED SET VIS_DT = '01.04.2024 00:00:00' WHERE VISMD_CD = 2"});
  auto f = Win();
  TDataSet* p = f->dSrcPers->DataSet();
  EXPECT_EQ(Column(p, "PRS_CD"), QStringList({"100", "200"}));
  ASSERT_TRUE(p->Locate("PRS_CD", 100));
  EXPECT_EQ(Column(f->dSrcVisMed->DataSet(), "VISMD_CD"), QStringList({"1"}));
  EXPECT_TRUE(f->dSrcVisMedSl->DataSet()->IsEmpty());
  ASSERT_TRUE(p->Locate("PRS_CD", 200));
  EXPECT_TRUE(f->dSrcVisMed->DataSet()->IsEmpty());
}

// A doctor list of 5,000 characters (from a settings file) does not fit the
// dialog's field: refused with the box, no dialog, the block as it was.
TEST_F(PersVisLstWinTest, ATooLongDoctorListIsRefusedNotCut) {
  auto f = Win();
  f->DoctIdSet = QStringLiteral("1234,").repeated(1000);
  gReportPrm.DoctIdSet.Set("-1");
  gReportPrm.DtBeg = DateToPrm(QDate(2000, 1, 1));
  Calls();
  Boxes.Clear();
  f->actPersVisLstPrm->trigger();
  EXPECT_EQ(Boxes.Texts(), QStringList{"Выбрано слишком много значений: Врачи — 1000; помещается не более 819"});
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(gReportPrm.DoctIdSet.Get(), "-1");
  EXPECT_EQ(PrmToDate(gReportPrm.DtBeg), QDate(2000, 1, 1));
}

TEST_F(PersVisLstWinTest, ParametersFindAndCloseKeepThePeriod) {
  auto f = Win();
  Calls();
  // Cancel leaves everything; OK takes the dialog's values and refreshes.
  f->DtBeg = QDate(2024, 3, 11);
  f->actPersVisLstPrm->trigger();
  EXPECT_EQ(Calls(), QStringList({"Zephrin.SetDBHandle attached", "Zephrin.SetHelpContext 0", "Zephrin.ShowDlgDoct"}));
  EXPECT_EQ(f->StatusBar->PanelText(2), "Зап: 2");
  EXPECT_EQ(PrmToDate(gReportPrm.DtBeg), QDate(2024, 3, 11));
  EXPECT_EQ(gReportPrm.DoctIdSet.Get(), "-1");
  EXPECT_FALSE(gReportPrm.IsShowCloseAfterExecute);
  Answers("1");
  f->actPersVisLstPrm->trigger();
  EXPECT_EQ(f->windowTitle(), "Список посещений пациента за период: 11.03.2024 - 31.03.2024 для всех подразделений");
  EXPECT_EQ(f->StatusBar->PanelText(2), "Зап: 1");
  // Find by pattern in the surname column of the patients.
  f->DtBeg = QDate(2024, 3, 1);
  f->actRefresh->trigger();
  f->SetActiveList(f->grBxPers);
  f->dbgEhPers->SetSelectedField("PRS_SURNAME");
  f->actFindPict->trigger();
  ASSERT_NE(f->FindDialog, nullptr);
  f->FindDialog->SetFindText("петров");
  emit f->FindDialog->FindNext();
  EXPECT_EQ(f->dSrcPers->DataSet()->FieldByName("PRS_CD")->AsInteger(), 200);
  EXPECT_EQ(f->dSrcVisMed->DataSet()->FieldByName("VISMD_CD")->AsInteger(), 5);
  // Closing writes the period and the list back.
  f->DoctIdSet = QStringLiteral("1, 2");
  f->close();
  EXPECT_EQ(gPrivVar->PrsVisLstDtBeg, QDate(2024, 3, 1));
  EXPECT_EQ(gPrivVar->PrsVisLstDoctIdSet, "1, 2");
  f.release();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
// The four journals through the main window's command rows.
class JournalMenuTest : public JournalWinTest {
protected:
  void SetUp() override {
    JournalWinTest::SetUp();
    RegisterRegisterForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    FWndList = std::make_unique<TStringList>();
    gFormFacade = new TFormFacade(DtMdObj(), FWndList.get(), Main->toolBarWnd);
  }
  void TearDown() override {
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    JournalWinTest::TearDown();
  }
  void Run(const char* path) {
    for (const TMenuCmd& c : MenuCmdTable())
      if (QString::fromUtf8(c.Path) == QString::fromUtf8(path)) Main->RunCommand(c);
  }
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> FWndList;
};
}  // namespace

TEST_F(JournalMenuTest, TheFourRowsOpenTheirWindows) {
  Main->EnableMenusByGlbVar();
  for (const char* path : {"Файл|Журнал посещений по ОМС", "Файл|Список обращений", "Файл|Приём на день",
                           "Файл|Анализ характера заболевания"}) {
    QAction* a = Main->CommandAction(QString::fromUtf8(path));
    ASSERT_NE(a, nullptr) << path;
    EXPECT_TRUE(a->isEnabled()) << path;
    EXPECT_NE(a->toolTip(), NotImplementedHint()) << path;
  }
  Run("Файл|Журнал посещений по ОМС");
  EXPECT_NE(FindOwnedForm<TfrmPersVisLst>(Main.get()), nullptr);
  Run("Файл|Приём на день");
  EXPECT_NE(FindOwnedForm<TfrmPrsVisDayLst>(Main.get()), nullptr);
  Run("Файл|Анализ характера заболевания");
  EXPECT_NE(FindOwnedForm<TfrmPrsDSChar>(Main.get()), nullptr);
  // The appeals window gets the program's parameter block; its filter dialog is cancelled.
  OnModal<TfrmPrmObrLst>([](TfrmPrmObrLst* d) { d->btnCancel->click(); });
  Run("Файл|Список обращений");
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  auto* obr = FindOwnedForm<TfrmObrLst>(Main.get());
  ASSERT_NE(obr, nullptr);
  EXPECT_EQ(obr->ReportPrm(), &gReportPrm);
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(" | ").toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(" | ").toStdString();
}

namespace {
// The journal with the visit and case windows registered, as in the program.
class PersVisLstOpenTest : public PersVisLstWinTest {
protected:
  void SetUp() override {
    PersVisLstWinTest::SetUp();
    RegisterVisitForms();
    RegisterCaseForms();
    gFormFacade = new TFormFacade(DtMdObj(), &FWindows, nullptr);
  }
  void TearDown() override {
    delete gFormFacade;
    gFormFacade = nullptr;
    PersVisLstWinTest::TearDown();
  }
  TStringList FWindows;
};
}  // namespace

// "Посещение" and "Случай лечения" open their windows with the journal's own
// patient object, loaded for the current row.
TEST_F(PersVisLstOpenTest, VisitAndCaseWindowsTakeTheJournalsPatient) {
  auto journal = Win();
  journal->actRefresh->trigger();
  ASSERT_TRUE(journal->dSrcPers->DataSet()->Locate("PRS_CD", 200));
  struct Case {
    QAction* Action;
    std::function<TPerson*()> Person;
    QString Caption;
  };
  TfrmPersVisLst* owner = journal.get();
  const Case cases[] = {
      {journal->actPersVis,
       [owner] {
         auto* w = FindOwnedForm<TfrmPersVis>(owner);
         return w ? w->Person() : nullptr;
       },
       QStringLiteral("Посещение (Журнал посещений)")},
      {journal->actPersSl,
       [owner] {
         auto* w = FindOwnedForm<TfrmPersSluch>(owner);
         return w ? w->Person() : nullptr;
       },
       QStringLiteral("Случай лечения (Журнал посещений)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption.toStdString());
    ASSERT_TRUE(c.Action->isEnabled());
    c.Action->trigger();
    QApplication::processEvents();
    ASSERT_NE(journal->Person(), nullptr);
    EXPECT_EQ(journal->Person()->Id(), 200);
    // The window takes the journal's patient into an object of its own.
    ASSERT_NE(c.Person(), nullptr);
    EXPECT_NE(c.Person(), journal->Person());
    EXPECT_EQ(c.Person()->Id(), 200);
  }
  EXPECT_TRUE(CloseOwnedForms(journal.get()));
  QApplication::processEvents();
  journal->close();
  journal.release();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
