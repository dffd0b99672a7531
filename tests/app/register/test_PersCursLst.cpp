// The visit journal and the course list of a period offscreen with the report-parameter library's
// double: the period box, the caption and the record count, the editor of
// the setting, the referral check and the group checks with Cancel, and the
// relocation after a save. Besides the fixture's course 800 (planned care of
// group 1 without a referral): its child 801 (with a referral), a root course
// 802 of a payment type the patient has no policy of, and a course 803 of
// another institution that lacks a referral as well.
#include "Screenshot.h"
#include "CoursesFixture.h"

#include "DBGridEh.h"
#include "DMPersCurs.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "IBQuery.h"
#include "PersCursEdt.h"
#include "PersCursLst.h"
#include "PersCursOMSEdt.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "VisitLst.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "RegisterForms.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "WinMsg.h"
#include "AppDef.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

class PersCursLstTest : public CoursesTest {
protected:
  void SetUp() override {
    CoursesTest::SetUp();
    ExecCommitted({
        "UPDATE PERSCURS SET PRSCSINPTP_ID = 1, MDHLPFRM_ID = 3 WHERE PRSCS_CD = 800",
        "INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, "
        "USLGRP_ID, TPP_CD, PRSDIR_CD, MDHLPFRM_ID, USL_ID) VALUES (801, 800, 200, 1, '11.03.2024', '11.03.2024', 1, 1, 1, 50, 3, 110)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, USLGRP_ID, TPP_CD) "
        "VALUES (802, 200, 1, '01.04.2024', '05.04.2024', 1, 2, 2)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, USLGRP_ID, TPP_CD, "
        "MDHLPFRM_ID) VALUES (803, 200, 2, '01.03.2024', '02.03.2024', 1, 1, 1, 3)",
    });
    for (int TPrivVar::*f : {&TPrivVar::PrsCsUslGrpIdInit, &TPrivVar::PrsCsMdPrsSetIdInit, &TPrivVar::PrsCsMdPrsSetIdOperInit,
                             &TPrivVar::PrsCsPrfBdIdInit, &TPrivVar::PrsCsUslIdInit, &TPrivVar::PrsCsRsltObrIdInit,
                             &TPrivVar::PrsCsIshdZabIdInit, &TPrivVar::PrsCsMdHlpFrmIdInit})
      gPrivVar->*f = -1;
    gPrivVar->PrsCsFormTpId = 1;
    gGlbVar->TppCdOms = 1;
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    gReportPrm = TReportPrm();
    gReportPrm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    gReportPrm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  }
  void TearDown() override {
    if (Win) {
      Boxes->SetAnswer(true);
      for (TFormBase* w : Win->findChildren<TFormBase*>()) w->close();
      Settle();
      Win->close();
      Settle();
    }
    delete Win.data();
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    CoursesTest::TearDown();
  }
  // The answers of the period dialogs to come: "1" OK, "2" Cancel; dt=0 turns the period box off.
  void Answers(const char* answers) {
    QFile f(Tmp.filePath(QStringLiteral("answers")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(answers);
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(f.fileName()));
  }
  void Show(const char* answers) {
    Answers(answers);
    Win = TFormBase::CreateObj<TfrmPersCursLst>(nullptr, DtMdObj());
    Win->show();
    Settle();
  }
  // The visit journal shown on the period the dialog answers ("1": OK).
  QPointer<TfrmVisitLst> ShowVisitLst() {
    Answers("1");
    QPointer<TfrmVisitLst> lst = TFormBase::CreateObj<TfrmVisitLst>(nullptr, DtMdObj());
    lst->show();
    Settle();
    return lst;
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  TDataSet* Lst() const { return Win->DtMdPersCurs()->IBqryPrsCsLst(); }
  QStringList Ids() const {
    QStringList ids;
    for (Lst()->First(); !Lst()->Eof(); Lst()->Next()) ids << Lst()->FieldByName("PRSCS_CD")->AsString();
    return ids;
  }
  int Current() const { return Lst()->FieldByName("PRSCS_CD")->AsInteger(); }
  void CloseEditors() {
    Boxes->SetAnswer(true);
    if (Win->OmsEditor()) Win->OmsEditor()->close();
    if (Win->CursEditor()) Win->CursEditor()->close();
    Settle();
  }

  QTemporaryDir Tmp;
  QPointer<TfrmPersCursLst> Win;
};

TEST_F(PersCursLstTest, PeriodBoxCaptionAndRecordCount) {
  Show("1;dt=1");
  EXPECT_EQ(Win->windowTitle(), "Список курсов лечения за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Ids(), (QStringList{"800", "801"}));  // 802 has no policy of its payment type, 803 is elsewhere
  EXPECT_TRUE(Win->actPrsCsEdt->isEnabled());
  SaveScreenshot(*Win, "frmPersCursLst");
  Win->actGetRecordCountExecute();
  EXPECT_EQ(Win->StatusBar->PanelText(1), "Зап: 2");  // the institution's courses of the period, not 803

  // Box off: every course of the institution, the count without the period.
  ExecCommitted({"INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, USLGRP_ID, "
                 "TPP_CD) VALUES (804, 200, 1, '01.05.2024', '03.05.2024', 2, 1, 1)"});
  Answers("1;dt=0");
  Win->actRefreshDSExecute();
  EXPECT_EQ(Win->windowTitle(), "Список всех курсов лечения");
  EXPECT_EQ(Ids(), (QStringList{"800", "801", "804"}));
  Win->actGetRecordCountExecute();
  EXPECT_EQ(Win->StatusBar->PanelText(1), "Зап: 4");  // 802 as well: the count is not filtered by policy

  // A cancelled dialog keeps the list and its caption.
  Answers("2");
  Win->actRefreshDSExecute();
  EXPECT_EQ(Win->windowTitle(), "Список всех курсов лечения");
  EXPECT_EQ(Ids().size(), 3);
}

TEST_F(PersCursLstTest, ChangeFollowsTheSettingAndASaveRelocates) {
  Show("1;dt=1");
  for (int kind : {1, 2, 3}) {
    SCOPED_TRACE(kind);
    gPrivVar->PrsCsFormTpId = kind;
    ASSERT_TRUE(Lst()->Locate("PRSCS_CD", 801));
    Win->actPrsCsEdt->trigger();
    Settle();
    EXPECT_EQ(Win->OmsEditor() != nullptr, kind == 1);
    EXPECT_EQ(Win->CursEditor() != nullptr, kind == 2);
    if (kind != 3) {
      const TPrmPrsCsEdt& prm = Win->PrmPrsCsEdt();
      EXPECT_EQ(prm.PrsId, cPrsId);
      EXPECT_EQ(prm.PrsCsId, 801);
      EXPECT_EQ(prm.TppCd, 1);
      EXPECT_EQ(prm.UslGrpId, 1);
      EXPECT_EQ(prm.Mode, 4);
    }
    if (kind == 1) {
      // After a save the list is opened again on the edited course, its day count recomputed.
      ExecCommitted({"UPDATE PERSCURS SET PRSCS_DAY_CNT = 99 WHERE PRSCS_CD = 801"});
      Lst()->First();
      TWinMsgEvent e(cWmRefresh, 0, 0);
      QCoreApplication::sendEvent(Win, &e);
      EXPECT_EQ(Current(), 801);
      EXPECT_NE(Value("SELECT PRSCS_DAY_CNT FROM PERSCURS WHERE PRSCS_CD = 801").toInt(), 99);
    }
    CloseEditors();
  }
}

TEST_F(PersCursLstTest, ReferralCheckCountsEveryListedCourseAndOffersThoseInTheGrid) {
  Show("1;dt=1");
  gPrivVar->PrsCsFormTpId = 2;  // the checks open the treatment course editor all the same
  Boxes->QueueYesNoCancel(TMsgAnswer::No);
  Win->actPrsCsDirCheckExecute();
  EXPECT_EQ(Boxes->Texts(), (QStringList{"Направление не найдено. Открыть форму для редактирования?",
                                          "Проверка закончена. Найдено ошибок: 2"}));
  EXPECT_EQ(Win->OmsEditor(), nullptr);
  Boxes->Clear();
  Boxes->QueueYesNoCancel(TMsgAnswer::Yes);
  Win->actPrsCsDirCheckExecute();
  Settle();
  ASSERT_NE(Win->OmsEditor(), nullptr);
  EXPECT_EQ(Win->PrmPrsCsEdt().PrsCsId, 800);
  EXPECT_EQ(Win->CursEditor(), nullptr);
  EXPECT_EQ(Boxes->Texts().last(), "Проверка закончена. Найдено ошибок: 2");
  // The list's March, whatever another dialog left in the block.
  CloseEditors();
  gReportPrm.DtBeg = DateToPrm(QDate(2024, 4, 1));
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 4, 30));
  Boxes->Clear();
  Boxes->QueueYesNoCancel(TMsgAnswer::No);
  Win->actPrsCsDirCheckExecute();
  EXPECT_EQ(Boxes->Texts().last(), "Проверка закончена. Найдено ошибок: 2");
}

TEST_F(PersCursLstTest, GroupChecksAskPerFaultyCourseAndCancelEndsTheWalk) {
  ExecCommitted({"UPDATE PERSCURS SET USL_ID = 112, CSG_ID = 1 WHERE PRSCS_CD IN (800, 801)"});
  Show("1;dt=1");
  const QString ask800 = "Для курса: 800 услуга: 2.112 не соответствует КСГ: st01.001. Открыть форму для редактирования?";
  // 801 has no main discharge diagnosis, so no group is open to it.
  const QString ask801 = "Курс: 801. Указанный код КСГ не соответствует набору доступных КСГ: . Открыть форму для редактирования?";
  Boxes->QueueYesNoCancel(TMsgAnswer::No);
  Boxes->QueueYesNoCancel(TMsgAnswer::No);
  Win->actPrsCsUslStacCheckCSGExecute();
  EXPECT_EQ(Boxes->Texts(), (QStringList{ask800, ask801, "Проверка закончена. Найдено ошибок: 2"}));
  Boxes->Clear();
  Boxes->QueueYesNoCancel(TMsgAnswer::Cancel);
  Win->actPrsCsUslStacCheckCSGExecute();
  EXPECT_EQ(Boxes->Texts(), (QStringList{ask800, "Проверка закончена. Найдено ошибок: 1"}));
  EXPECT_EQ(Win->OmsEditor(), nullptr);
  // No course of the day hospital in the list.
  Boxes->Clear();
  Win->actPrsCsUslDayStacCheckCSGExecute();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Проверка закончена. Найдено ошибок: 0"});
}

// The visit journal on the same period dialog: the current institution's visits of the period.
TEST_F(PersCursLstTest, VisitJournalListsAndCountsTheInstitutionsVisitsOfThePeriod) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (501, 200, 2, '11.03.2024', 21)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (502, 200, 1, '01.05.2024', 21)"});
  QPointer<TfrmVisitLst> lst = ShowVisitLst();
  auto cleanup = qScopeGuard([&] { delete lst.data(); });
  EXPECT_EQ(lst->windowTitle(), "Список посещений за период: 01.03.2024 - 31.03.2024");
  SaveScreenshot(*lst, "frmVisitLst");
  TDataSet* ds = lst->DtMdVisitLst()->IBqryVisitLst();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("PRS_CD")->AsInteger(), cPrsId);
  EXPECT_FALSE(ds->FieldByName("PRS_SURNAME")->AsString().isEmpty());
  EXPECT_EQ(ds->FieldByName("PRS_SURNAME")->Size(), 40);
  EXPECT_FALSE(ds->FieldByName("MDPRSSET_DESCR")->AsString().isEmpty());
  EXPECT_EQ(lst->dbgEhVisitLst->model()->columnCount(), 9);
  lst->actGetRecordCountExecute();
  EXPECT_EQ(lst->StatusBar->PanelText(1), "Зап: 1");
  // The count takes the period of the list shown, whatever another dialog left in the block.
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 5, 31));
  lst->actGetRecordCountExecute();
  EXPECT_EQ(lst->StatusBar->PanelText(1), "Зап: 1");
  // A cancelled dialog and a missing library leave the journal as it was.
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing);
    Answers("2");
    if (missing) {
      for (void*& h : gPlugInHandles) DllFree(h);
      SetPlugInDir(Tmp.path());
    }
    lst->actRefreshDSExecute();
    EXPECT_EQ(lst->windowTitle(), "Список посещений за период: 01.03.2024 - 31.03.2024");
    EXPECT_EQ(ds->RecordCount(), 1);
  }
  lst->close();
  Settle();
  EXPECT_TRUE(lst.isNull());
}

// The visit journal takes the period's last day at any hour, not 00:00 of the next day.
TEST_F(PersCursLstTest, VisitJournalTakesTheLastDayAtAnyHour) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (503, 200, 1, '31.03.2024 23:59:30', 21)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (504, 200, 1, '01.04.2024 00:00:00', 21)"});
  QPointer<TfrmVisitLst> lst = ShowVisitLst();
  auto cleanup = qScopeGuard([&] { delete lst.data(); });
  TDataSet* ds = lst->DtMdVisitLst()->IBqryVisitLst();
  ASSERT_EQ(ds->RecordCount(), 2);
  ds->Last();
  EXPECT_EQ(ds->FieldByName("VIS_DT")->AsDateTime(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 30)));
  lst->actGetRecordCountExecute();
  EXPECT_EQ(lst->StatusBar->PanelText(1), "Зап: 2");
}

// Both windows are the main menu's: a second journal command brings the same window forward.
TEST_F(PersCursLstTest, MenuCommandsOpenTheWindows) {
  gGlbVar->UnloadDll = false;
  RegisterRegisterForms();
  auto main = std::make_unique<TfrmMnCorvina>();
  main->DtMdObj = DtMdObj();
  TStringList wndList;
  gFormFacade = new TFormFacade(DtMdObj(), &wndList, main->toolBarWnd);
  auto cleanup = qScopeGuard([&] {
    for (TFormBase* w : main->findChildren<TFormBase*>()) w->close();
    Settle();
    delete gFormFacade;
    gFormFacade = nullptr;
    main.reset();
  });
  auto command = [](const char* path) {
    for (const TMenuCmd& c : MenuCmdTable())
      if (QString::fromUtf8(c.Path) == QString::fromUtf8(path)) return &c;
    return static_cast<const TMenuCmd*>(nullptr);
  };
  const TMenuCmd* journal = command("Файл|Журнал посещений");
  const TMenuCmd* courses = command("Файл|Список курсов лечения");
  ASSERT_TRUE(journal && courses);
  Answers("1;dt=1");
  main->RunCommand(*journal);
  Settle();
  auto* lst = FindOwnedForm<TfrmVisitLst>(main.get());
  ASSERT_NE(lst, nullptr);
  EXPECT_EQ(lst->windowTitle(), "Список посещений за период: 01.03.2024 - 31.03.2024");
  main->RunCommand(*journal);
  Settle();
  EXPECT_EQ(main->findChildren<TfrmVisitLst*>().size(), 1);
  Answers("1;dt=1");
  main->RunCommand(*courses);
  Settle();
  auto* cs = FindOwnedForm<TfrmPersCursLst>(main.get());
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->windowTitle(), "Список курсов лечения за период: 01.03.2024 - 31.03.2024");
}

}  // namespace
