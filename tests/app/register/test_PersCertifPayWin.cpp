// The patient's certificate window and the certificate journal offscreen
// on the certificate fixture, with the report libraries' doubles: the
// actions by the list, correction and annulment rows, deletion, the prints
// and the tax office file, the owner told at closing, and the journal from
// the main menu with its period dialog, its period kept and its report.
#include "CertifWinFixture.h"

#include "AppProc.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMPersCertifPay.h"
#include "DMPersCertifPayLst.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "PersCertifPay.h"
#include "PersCertifPayEdt.h"
#include "PersCertifPayLst.h"
#include "RegisterForms.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "WinMsg.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Records the freed-window notices of its children.
class TOwner : public QWidget {
public:
  QList<int> Codes;

protected:
  bool event(QEvent* e) override {
    // The event type is checked before the cast, since other events are not TWinMsgEvent objects.
    // The notice is recorded and then passed on to QWidget as usual.
    if (e->type() == cWmFormFree) Codes << int(static_cast<TWinMsgEvent*>(e)->LParam);
    return QWidget::event(e);
  }
};

// Adds to the certificate fixture a patient loaded from the database, the plug-in doubles, a
// report folder and the call log. The window is created by each test, because some need an owner
// or stored rows first.
class CertifWinWindowTest : public CertifWinTest {
protected:
  void SetUp() override {
    CertifWinTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    // The trailing slash is needed, as file names are appended to this path directly.
    SetReportDir(Tmp.filePath(QStringLiteral("Report")) + QLatin1Char('/'));
    QDir().mkpath(ReportDir());
    for (const char* t : {"PersCertifPay.fr3", "PersCertifPayItm.fr3", "PersCertifPayLst.fr3"})
      QFile(ReportDir() + QLatin1String(t)).open(QIODevice::WriteOnly);
    // The report parameters are global, so values from an earlier test are wiped here.
    gReportPrm = TReportPrm();
    Patient = std::make_unique<TPerson>(DtMdObj());
    Patient->SetId(10);
    ASSERT_TRUE(Patient->LoadOnDate(QDate(2024, 3, 5)));
  }
  void TearDown() override {
    // The window goes first: it was given a plain pointer to Patient and uses the database that
    // the base TearDown takes down.
    Win.reset();
    for (void*& h : gPlugInHandles) DllFree(h);
    SetReportDir(QString());
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    CertifWinTest::TearDown();
  }
  void ShowPatientWindow(QWidget* owner = nullptr) {
    Win.reset(TFormBase::CreateObj<TfrmPersCertifPay>(owner, DtMdObj()));
    Win->SetPerson(Patient.get());
    Win->show();
    Activate(Win.get());
  }
  // The activation event is sent directly, so the window's handler runs without depending on the
  // offscreen platform to activate it.
  static void Activate(QWidget* w) {
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(w, &e);
  }
  TDataSet* Rows() const { return Win->dSrc->DataSet(); }
  QString Current() const {
    return QStringLiteral("%1/%2").arg(Rows()->FieldByName("PRSCRTFP_NMB")->AsInteger()).arg(
        Rows()->FieldByName("PRSCRTFP_CORR")->AsInteger());
  }
  // Frees the plug-ins, reads the log and deletes it, so each call returns what was logged since
  // the one before. Report entries are cut to their first word; a ShowCustomDlg entry keeps its
  // second word too, as in "Zephrin.ShowCustomDlg 9".
  QStringList Calls() {
    for (void*& h : gPlugInHandles) DllFree(h);
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
      for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        if (l.contains(".RunReport") || l.contains("ShowCustomDlg")) out << l.section(' ', 0, l.contains("ShowCustomDlg") ? 1 : 0);
    f.remove();
    return out;
  }
  // Writes the answers that the dialog double reads. In the tests below 1 stands for an accepted
  // period dialog and 2 for a cancelled one.
  void Answers(const char* answers) {
    QFile f(Tmp.filePath(QStringLiteral("answers")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(answers);
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(f.fileName()));
  }

  // Declared first and so destroyed last, after the window and the patient.
  QTemporaryDir Tmp;
  std::unique_ptr<TPerson> Patient;
  std::unique_ptr<TfrmPersCertifPay> Win;
};

TEST_F(CertifWinWindowTest, PatientWindowActionsFollowTheListAndNewRowsBecomeCurrent) {
  ShowPatientWindow();
  EXPECT_EQ(Win->lblPersDescr->text(), "10, Петров Иван , М, 01.02.1980");
  EXPECT_EQ(Win->StatusBar->PanelText(1), "Просмотр");
  // The names are sorted because the order of findChildren follows the object tree, not the
  // alphabet. Actions whose names do not begin with act are left out.
  const auto enabled = [this] {
    QStringList on;
    for (QAction* a : Win->findChildren<QAction*>())
      if (a->isEnabled() && a->objectName().startsWith("act")) on << a->objectName();
    on.sort();
    return on.join(' ');
  };
  // Without a row, the actions that need a current certificate are off; adding, counting,
  // refreshing and closing remain.
  EXPECT_EQ(enabled(), "actFormClose actInsPersCertifPay actRecordCount actRefreshDataSet");
  StoreCertif(5, 0, "'05.03.2024'");
  Win->actRefreshDataSet->trigger();
  EXPECT_EQ(Win->StatusBar->PanelText(2), "Зап: 1");
  EXPECT_EQ(enabled(),
            "actDelPersCertifPay actEdtPersCertifPay actFormClose actInsAnnulPersCertifPay actInsCorrPersCertifPay "
            "actInsPersCertifPay actPrintPersCertifPay2023 actPrintPersCertifPay2024 actPrintPersCertifPayItm "
            "actRecordCount actRefreshDataSet actSavePersCertifPay");
  // A correction and an annulment of the current certificate: same number, the row current.
  const struct {
    QAction* action;
    const char *shown, *current;
  } inserts[] = {{Win->actInsCorrPersCertifPay, "5/1", "5/1"}, {Win->actInsAnnulPersCertifPay, "5/999", "5/999"}};
  for (const auto& ins : inserts) {
    SCOPED_TRACE(ins.shown);
    // Each insert starts from the original certificate 5/0. After the first round the current row
    // is 5/1, so without this step the annulment would be made from the correction.
    ASSERT_TRUE(Rows()->Locate("PRSCRTFP_CORR", 0));
    QString shown;
    OnModal<TfrmPersCertifPayEdt>([&](TfrmPersCertifPayEdt* f) {
      shown = f->dbEdEhPrsCrtfPayNmb->text() + "/" + f->dbEdEhPrsCrtfPayCorr->text();
      // The boxes are set without being left; OK takes their texts over itself.
      f->dtTmPckEhDt->setDate(QDate(2024, 3, 6));
      f->dbEdEhPrsCrtfPayYearRep->setText("2024");
      f->dbEdEhPrsCrtfPaySm1->setText("10.00");
      f->edTaxInspCd->setText("7701");
      f->btnOk->click();
    });
    ins.action->trigger();
    EXPECT_EQ(shown, ins.shown);
    // The list has been refreshed and moved to the new row, which is not the row the action
    // started from.
    EXPECT_EQ(Current(), ins.current);
  }
  EXPECT_EQ(Rows()->RecordCount(), 3);
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('|').toStdString();
  SaveScreenshot(*Win, "frmPersCertifPay");
}

TEST_F(CertifWinWindowTest, DeleteAsksAndThePrintsRunForTheCurrentCertificate) {
  const int id = StoreCertif(5, 0, "'05.03.2024'");
  ShowPatientWindow();
  // The answer No must leave the row in place, which the count in the table confirms.
  Boxes.SetAnswer(false);
  Win->actDelPersCertifPay->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с Год выдачи справки: 2024, № справки: 5, № корр: 0 ?");
  EXPECT_EQ(CertifCount(), 1);
  // The reports get the certificate's id.
  Win->actPrintPersCertifPay2023->trigger();
  EXPECT_EQ(gReportPrm.PersCertifPayId, id);
  // Reset between the prints, so that the second has to set the id itself and cannot pass on the
  // value of the first.
  gReportPrm.PersCertifPayId = -1;
  Win->actPrintPersCertifPayItm->trigger();
  EXPECT_EQ(gReportPrm.PersCertifPayId, id);
  EXPECT_EQ(Calls(), QStringList({"Vantrel.RunReport038", "Brindle.RunReport153"}));
  // The printed form and the tax office file go through the certificate: the patient has no document.
  for (QAction* a : {Win->actPrintPersCertifPay2024, Win->actSavePersCertifPay}) {
    // Both actions stop at the missing issue date of the patient's identity document. Clearing the
    // messages first shows that each gives the text on its own.
    Boxes.Clear();
    a->trigger();
    EXPECT_EQ(Boxes.Last(), "Не указана дата выдачи документа, удостоверяющего личность пациента!") << a->text().toStdString();
  }
  Boxes.SetAnswer(true);
  Win->actDelPersCertifPay->trigger();
  EXPECT_EQ(CertifCount(), 0);
  EXPECT_TRUE(Rows()->IsEmpty());
  EXPECT_FALSE(Win->actDelPersCertifPay->isEnabled());
}

TEST_F(CertifWinWindowTest, ClosingTellsTheOwnerItsCode) {
  // Declared before the window is shown, because it is the window's parent and has to be alive
  // when the closing notice arrives.
  TOwner owner;
  ShowPatientWindow(&owner);
  // The window deletes itself after closing, so the pointer gives up ownership first; otherwise it
  // would be deleted twice.
  Win.release()->close();
  // No event loop runs in the test, so the deferred deletion is carried out by hand. The same step
  // follows each closing of the journal below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(owner.Codes, QList<int>({TfrmPersCertifPay::cNotifyCode}));
}

// The journal through the main window's menu row.
class CertifJournalTest : public CertifWinWindowTest {
protected:
  // Builds what the menu command needs: the registered forms, a main window with the data object,
  // and the global form facade, which works with the window list and the main window's tool bar.
  // The command is found by its menu path, and a renamed path fails the set-up.
  void SetUp() override {
    CertifWinWindowTest::SetUp();
    RegisterRegisterForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    FWndList = std::make_unique<TStringList>();
    gFormFacade = new TFormFacade(DtMdObj(), FWndList.get(), Main->toolBarWnd);
    for (const TMenuCmd& c : MenuCmdTable())
      if (QString::fromUtf8(c.Path) == QStringLiteral("Файл|Журнал справок об оплате")) Cmd = &c;
    ASSERT_NE(Cmd, nullptr);
  }
  void TearDown() override {
    // The facade is deleted before the main window whose tool bar it was given, and the global is
    // cleared so that no later test finds a dangling pointer.
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    CertifWinWindowTest::TearDown();
  }
  // Runs the command as the menu would and returns the journal found under the main window. The
  // callers check for null before using it.
  TfrmPersCertifPayLst* Open() {
    Main->RunCommand(*Cmd);
    return FindOwnedForm<TfrmPersCertifPayLst>(Main.get());
  }
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> FWndList;
  const TMenuCmd* Cmd = nullptr;
};

TEST_F(CertifJournalTest, MenuAsksThePeriodFirstAndTheJournalKeepsIt) {
  StoreCertif(5, 0, "'05.03.2024'", "100.00", 11);
  StoreCertif(6, 0, "'01.04.2024'");
  // The period covers March alone, so certificate 6 of 1 April has to be missing and the list has
  // one row.
  gPrivVar->PersCertifPayDtBeg = QDate(2024, 3, 1);
  gPrivVar->PersCertifPayDtEnd = QDate(2024, 3, 31);
  Answers("1");
  TfrmPersCertifPayLst* lst = Open();
  ASSERT_NE(lst, nullptr);
  EXPECT_TRUE(lst->isVisible());
  // The menu asked for the period once, before the list was filled.
  EXPECT_EQ(Calls(), QStringList({"Zephrin.ShowCustomDlg 9"}));
  EXPECT_EQ(lst->grBxPersCertifPay->title(), "Список справок за период: 01.03.2024 - 31.03.2024");
  TDataSet* ds = lst->dSrc->DataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("C_PRS_DESCR")->AsString(), "10, Петров Иван , М, 01.02.1980");
  EXPECT_EQ(ds->FieldByName("C_PRS_DESCR_PAR")->AsString(), "11, Петрова Анна , Ж, 01.02.1950");
  EXPECT_EQ(ds->FieldByName("PRSCRTFP_SM_1")->DisplayText(), "100.00");
  EXPECT_EQ(lst->StatusBar->PanelText(2), "Зап: 1");
  // The list report gets the period.
  lst->actPrintPersCertifPayLst->trigger();
  EXPECT_EQ(PrmToDate(gReportPrm.DtBeg), QDate(2024, 3, 1));
  EXPECT_EQ(PrmToDate(gReportPrm.DtEnd), QDate(2024, 3, 31));
  EXPECT_EQ(Calls(), QStringList({"Brindle.RunReport152"}));
  // The question is answered with No. Its text names the patient's code as well, since the
  // journal, unlike the patient's window, mixes patients.
  Boxes.SetAnswer(false);
  lst->actDelPersCertifPay->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с Код пациента: 10, Год выдачи справки: 2024, № справки: 5, № корр: 0 ?");
  // Closed and opened again, a cancelled dialog keeps the period.
  lst->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Answers("2");
  lst = Open();
  ASSERT_NE(lst, nullptr);
  EXPECT_TRUE(lst->isVisible());
  EXPECT_EQ(lst->grBxPersCertifPay->title(), "Список справок за период: 01.03.2024 - 31.03.2024");
  // A period without certificates: the refresh keeps working.
  gPrivVar->PersCertifPayDtBeg = gPrivVar->PersCertifPayDtEnd = QDate(2023, 1, 1);
  Answers("1");
  lst->actOptions->trigger();
  EXPECT_EQ(lst->grBxPersCertifPay->title(), "Список справок за период: 01.01.2023 - 01.01.2023");
  EXPECT_TRUE(lst->dSrc->DataSet()->IsEmpty());
  lst->actRefreshDataSet->trigger();
  // An empty result must leave the data set open after a refresh, with the count at 0 and editing
  // disabled.
  EXPECT_TRUE(lst->dSrc->DataSet()->Active());
  EXPECT_EQ(lst->StatusBar->PanelText(2), "Зап: 0");
  EXPECT_FALSE(lst->actEdtPersCertifPay->isEnabled());
  // The deletion question is the one kind of message expected: if the filter drops none, no error
  // text was shown on the way.
  EXPECT_TRUE(Boxes.Texts().filter("Удалить").size() == Boxes.Texts().size()) << Boxes.Texts().join('|').toStdString();
  gPrivVar->PersCertifPayDtBeg = QDate(2024, 1, 1);
  gPrivVar->PersCertifPayDtEnd = QDate(2024, 12, 31);
  Answers("1");
  lst->actOptions->trigger();
  SaveScreenshot(*lst, "frmPersCertifPayLst");
  // The journal is closed and deleted here, while the main window and the facade still exist.
  lst->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
