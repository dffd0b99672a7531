// The patient's notification window and the notification journal offscreen
// on the notification fixture: the list with its descriptions and studies,
// new, change and delete through the editor, the count, the owner told at
// closing; the journal from the main menu by day, month and period (the
// report-parameter library's double), its change on the row's patient, its
// delete and the patient loaded at deactivation.
#include "ExtraNotifFixture.h"

#include "AppType.h"
#include "DBTextExt.h"
#include "DTools2Win.h"
#include "DllProc.h"
#include "DMExtraNotifLst.h"
#include "ExtraNotif.h"
#include "ExtraNotifEdt.h"
#include "ExtraNotifLst.h"
#include "FormRegistry.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "RegisterForms.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Records the freed-window notices of its children.
class TOwner : public QWidget {
public:
  QList<int> Codes;

protected:
  // The cast relies on the event type alone: an event of type cWmFormFree is taken to be a
  // TWinMsgEvent. The event then goes on to QWidget::event, so recording it changes nothing in its
  // handling.
  bool event(QEvent* e) override {
    if (e->type() == cWmFormFree) Codes << int(static_cast<TWinMsgEvent*>(e)->LParam);
    return QWidget::event(e);
  }
};

// The event is sent directly, so the window's activation handler has finished when this returns
// and the test need not wait for a window system.
void Activate(QWidget* w) {
  QEvent e(QEvent::WindowActivate);
  QApplication::sendEvent(w, &e);
}

class ExtraNotifWinTest : public ExtraNotifTest {
protected:
  // A test may have closed the window itself, in which case the QPointer is already null.
  // Otherwise deleteLater only posts the deletion, and with no event loop running it has to be
  // flushed by hand before the base fixture is torn down.
  void TearDown() override {
    if (Win) Win->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExtraNotifTest::TearDown();
  }
  void ShowWindow(QWidget* owner) {
    Win = TFormBase::CreateObj<TfrmExtraNotif>(owner, DtMdObj());
    Win->SetPerson(Man.get());
    Win->show();
    Activate(Win);
  }
  TDataSet* Rows() const { return Win->dSrc->DataSet(); }
  // Reads the current record, so the same call answers for another notification after Next, First
  // or an action that moves the cursor.
  QString Row(const char* field) const { return Rows()->FieldByName(QLatin1String(field))->AsString(); }
  QPointer<TfrmExtraNotif> Win;
};

TEST_F(ExtraNotifWinTest, PatientWindowListsNewChangesAndDeletes) {
  TOwner owner;
  // Only this notification has studies. The second has none, which lets the test see the studies
  // text go empty when the cursor moves on.
  const int first = Store(cPetrov, "01.03.2024", "1", {1, 5});
  const int second = Store(cPetrov, "05.03.2024", "2");
  ShowWindow(&owner);
  EXPECT_EQ(Win->lblPersDescr->text(), "200, Петров Иван Сергеевич, М, 01.02.1970");
  ASSERT_EQ(Rows()->RecordCount(), 2);
  EXPECT_EQ(Row("EXNTF_ID").toInt(), first);
  // From the birth date 01.02.1970 to the notification's 01.03.2024 there are 54 full years.
  EXPECT_EQ(Row("PRS_AGE"), "54");
  EXPECT_EQ(Row("C_DTSRCINF_DESCR"), "Активное выявление");
  EXPECT_EQ(Win->dbTxtLabStudy->text(), "1, Серологическое КСР; 5, Серологическое ИФА");
  Rows()->Next();
  EXPECT_EQ(Win->dbTxtLabStudy->text(), QString());
  EXPECT_TRUE(Win->actEdit->isEnabled());
  Win->actRecCount->trigger();
  EXPECT_EQ(Win->StatusBar->PanelText(2), "2");
  SaveScreenshot(*Win, "frmExtraNotif");

  // A new notification: the current row stays current.
  OnModal<TfrmExtraNotifEdt>([this](TfrmExtraNotifEdt* w) {
    TIBQuery* q = Win->DtMdExtraNotif()->IBqryExtrNtfEdt;
    q->FieldByName("DSUN_CD")->SetText("A54.0");
    q->FieldByName("LPU_ID_CONF")->SetValue(1);
    q->FieldByName("MDSPC_CD_V021")->SetText("27");
    q->FieldByName("USLGRP_ID")->SetValue(2);
    q->FieldByName("EXNTF_DT")->SetValue(QDate(2024, 3, 3));
    w->actOk->trigger();
  });
  // The trigger returns only after the editor has closed, so the OnModal handler that fills and
  // confirms it has to be registered first.
  Win->actInsert->trigger();
  EXPECT_EQ(Rows()->RecordCount(), 3);
  // Next left the cursor on the second notification, and the insert must not move it to the new
  // one.
  EXPECT_EQ(Row("EXNTF_ID").toInt(), second);
  // A change: the changed row is located.
  Rows()->First();
  OnModal<TfrmExtraNotifEdt>([this](TfrmExtraNotifEdt* w) {
    EXPECT_EQ(w->lblDSStatus->text(), "Изменение");
    Win->DtMdExtraNotif()->IBqryExtrNtfEdt->FieldByName("EXNTF_NMB")->SetValue("77");
    w->actOk->trigger();
  });
  Win->actEdit->trigger();
  EXPECT_EQ(Row("EXNTF_ID").toInt(), first);
  EXPECT_EQ(Row("EXNTF_NMB"), "77");
  // Delete asks with the row's date and number and takes the studies too.
  Boxes.SetAnswer(false);
  Win->actDelete->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с Дата: 01.03.2024 №: 77?");
  EXPECT_EQ(Rows()->RecordCount(), 3);
  Boxes.SetAnswer(true);
  Win->actDelete->trigger();
  EXPECT_EQ(Rows()->RecordCount(), 2);
  // The whole table can be counted, since the deleted notification was the only one with studies.
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 0);
  EXPECT_EQ(Count("EXTRANOTIF", QStringLiteral("EXNTF_ID = %1").arg(first)), 0);
  Win->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Win.isNull());
  EXPECT_EQ(owner.Codes, QList<int>({TfrmExtraNotif::cNotifyCode}));
}

// The journal through the main window's menu row.
class ExtraNotifJournalTest : public ExtraNotifTest {
protected:
  void SetUp() override {
    ExtraNotifTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    gReportPrm = TReportPrm();
    gGlbVar->UnloadDll = false;
    RegisterRegisterForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    FWndList = std::make_unique<TStringList>();
    // The facade is given the main window's toolbar, so the main window has to exist first, and
    // TearDown has to delete the facade before it.
    gFormFacade = new TFormFacade(DtMdObj(), FWndList.get(), Main->toolBarWnd);
    for (const TMenuCmd& c : MenuCmdTable())
      if (QString::fromUtf8(c.Path) == QStringLiteral("Файл|Журнал экстренных извещений")) Cmd = &c;
    ASSERT_NE(Cmd, nullptr);
  }
  void TearDown() override {
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    // The handles are global. They are released here so that the next test loads its libraries
    // anew.
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    ExtraNotifTest::TearDown();
  }
  TfrmExtraNotifLst* Open() {
    Main->RunCommand(*Cmd);
    return FindOwnedForm<TfrmExtraNotifLst>(Main.get());
  }
  // Each call truncates the file and so replaces the earlier answers. In the period dialog "1"
  // stands for OK and "2" for Cancel.
  void Answers(const char* answers) {
    QFile f(Tmp.filePath(QStringLiteral("answers")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(answers);
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(f.fileName()));
  }
  // Frees the loaded libraries before reading, so a later dialog has to load them again. A log
  // that does not exist reads as an empty string.
  QString Log() {
    for (void*& h : gPlugInHandles) DllFree(h);
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  static QString D(const QDate& d) { return DateToStr(d); }

  QTemporaryDir Tmp;
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> FWndList;
  const TMenuCmd* Cmd = nullptr;
};

TEST_F(ExtraNotifJournalTest, DayMonthAndPeriodListTheirNotifications) {
  const QDate today = Today(), first(today.year(), today.month(), 1);
  const QDate last(today.year(), today.month(), today.daysInMonth());
  Store(cPetrov, D(today).toLatin1().constData(), "1", {3});
  // On the first day of a month this row would fall on today as well and give the day list two
  // rows, so it is left out. Run on 15.05, the rows are 15.05, 01.05 and 30.04: one for the day,
  // two for the month.
  if (first != today) Store(cIvanova, D(first).toLatin1().constData(), "2");
  Store(cIvanova, D(first.addDays(-1)).toLatin1().constData(), "3");
  TfrmExtraNotifLst* lst = Open();
  ASSERT_NE(lst, nullptr);
  EXPECT_TRUE(lst->isVisible());
  EXPECT_TRUE(lst->actShowDay->isChecked());
  EXPECT_FALSE(lst->actInsert->isEnabled());
  EXPECT_EQ(lst->StatusBar->PanelText(0), "На дату: " + D(today));
  TDataSet* ds = lst->dSrc->DataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("C_PRS_DESCR")->AsString(), "200, Петров Иван Сергеевич, М, 01.02.1970");
  EXPECT_EQ(ds->FieldByName("DS_CD_JOIN")->AsString(), "A51.0");
  EXPECT_EQ(ds->FieldByName("C_CTGJB_DESCR")->AsString(), "01: Рабочие");
  lst->actShowMonth->trigger();
  EXPECT_EQ(lst->StatusBar->PanelText(0), QStringLiteral("За месяц с: %1 по: %2").arg(D(first), D(last)));
  EXPECT_EQ(ds->RecordCount(), first != today ? 2 : 1);
  lst->actRecCount->trigger();
  EXPECT_EQ(lst->StatusBar->PanelText(2), QString::number(ds->RecordCount()));
  // The period dialog: OK takes its dates, Cancel changes nothing.
  Answers("2");
  lst->actShowPeriod->trigger();
  EXPECT_EQ(lst->StatusBar->PanelText(0), QStringLiteral("За месяц с: %1 по: %2").arg(D(first), D(last)));
  Answers("1");
  lst->actShowPeriod->trigger();
  EXPECT_FALSE(gReportPrm.IsShowCloseAfterExecute);
  EXPECT_EQ(lst->StatusBar->PanelText(0), QStringLiteral("За период с: %1 по: %2").arg(D(first), D(last)));
  // Both openings are logged, the cancelled one too, so the unchanged text after "2" is not due to
  // a dialog that never came up.
  EXPECT_EQ(Log().count("Zephrin.ShowRepPrm0\n"), 2);
  SaveScreenshot(*lst, "frmExtraNotifLst");
  lst->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ExtraNotifJournal, MonthRunsFromTheFirstToTheLastDay) {
  // The days lie at the start, inside and at the end of a month. February is taken in a leap year,
  // ending on the 29th, and in a common one, ending on the 28th.
  const struct {
    QDate Day, Beg, End;
  } cases[] = {{QDate(2024, 1, 31), QDate(2024, 1, 1), QDate(2024, 1, 31)},
               {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
               {QDate(2023, 2, 28), QDate(2023, 2, 1), QDate(2023, 2, 28)},
               {QDate(2024, 12, 1), QDate(2024, 12, 1), QDate(2024, 12, 31)}};
  for (const auto& c : cases) {
    QDate beg, end;
    TfrmExtraNotifLst::MonthPeriod(c.Day, beg, end);
    EXPECT_EQ(beg, c.Beg) << c.Day.toString().toStdString();
    EXPECT_EQ(end, c.End) << c.Day.toString().toStdString();
  }
}

TEST_F(ExtraNotifJournalTest, ChangeAndDeleteWorkOnTheRowsPatient) {
  const int woman = Store(cIvanova, D(Today()).toLatin1().constData(), "1", {2});
  // There is no patient 999, yet the journal still lists the notification, which makes two rows.
  Store(999, D(Today()).toLatin1().constData(), "2");
  TfrmExtraNotifLst* lst = Open();
  ASSERT_NE(lst, nullptr);
  TDataSet* ds = lst->dSrc->DataSet();
  ASSERT_EQ(ds->RecordCount(), 2);
  ASSERT_EQ(ds->FieldByName("EXNTF_ID")->AsInteger(), woman);
  QString head;
  bool pregnancy = false;
  OnModal<TfrmExtraNotifEdt>([&](TfrmExtraNotifEdt* w) {
    head = w->lblPersDescr->text();
    pregnancy = w->cmbBxPregncyTime->isEnabled();
    w->actCancel->trigger();
  });
  lst->actEdit->trigger();
  EXPECT_EQ(head, "100, Иванова Анна Петровна, Ж, 15.03.1980");
  EXPECT_TRUE(pregnancy);
  EXPECT_EQ(lst->Person()->Id(), cIvanova);
  // Leaving the journal loads the current row's patient; one that is gone is reported.
  ds->Last();
  // The cursor now stands on the notification of 999, so the load at deactivation fails and its
  // message names that code.
  QEvent leave(QEvent::WindowDeactivate);
  QApplication::sendEvent(lst, &leave);
  ASSERT_FALSE(Boxes.Boxes().empty());
  EXPECT_EQ(Boxes.Boxes().back().Title, "frmExtraNotifLst.FormDeactivate");
  EXPECT_EQ(Boxes.Last(), "Пациент с кодом: 999 не найден!");
  ds->First();
  Boxes.SetAnswer(true);
  lst->actDelete->trigger();
  // Back on the first row, the delete removes the woman's notification with its one study; the one
  // of 999 stays.
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(Count("EXTRANOTIF"), 1);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 0);
  lst->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
