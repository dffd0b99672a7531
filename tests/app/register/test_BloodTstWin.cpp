// The windows of the positive blood test register offscreen with the report
// libraries' doubles: the record editor with its method and guarantee
// dialogs, the patient's window, the journal from the main menu with its
// period and reports, and the reference book of states.
#include "Screenshot.h"
#include "BloodTstFixture.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "Exceptions.h"
#include "AppType.h"
#include "BloodTstData.h"
#include "BloodTstDataEdt.h"
#include "BloodTstDataLst.h"
#include "BloodTstDispGrntEdt.h"
#include "BloodTstMethodEdt.h"
#include "BloodTstState.h"
#include "DBGridEh.h"
#include "DMBloodTstDataEdt.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "RegisterForms.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class TOwner : public QWidget {
public:
  QList<int> Codes;

protected:
  // The cast relies on the type check before it. The event is still handed to QWidget, so the
  // owner otherwise behaves as a plain widget.
  bool event(QEvent* e) override {
    if (e->type() == cWmFormFree) Codes << int(static_cast<TWinMsgEvent*>(e)->LParam);
    return QWidget::event(e);
  }
};

// Runs the windows against plug-in doubles. The doubles write their calls to calls.log and take
// their dialog answers from a file; both paths reach them through environment variables, so
// Answers has to run before the action that opens a dialog, and Calls after it.
class BloodTstWinTest : public BloodTstTest {
protected:
  void SetUp() override {
    BloodTstTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    // The trailing slash is needed because file names are appended straight to ReportDir().
    SetReportDir(Tmp.filePath(QStringLiteral("Report")) + QLatin1Char('/'));
    QDir().mkpath(ReportDir());
    // Opening for writing is enough to create each template. They stay empty, so only their
    // existence can matter to the code under test.
    for (const char* t : {"BloodTstStateCnt.fr3", "BloodTstLPUCnt.fr3", "BloodTstStateLst.fr3", "BloodTstLPULst.fr3",
                          "BloodTstDispGrnt.fr3"})
      QFile(ReportDir() + QLatin1String(t)).open(QIODevice::WriteOnly);
    // gReportPrm is global, so values left by an earlier test are wiped here.
    gReportPrm = TReportPrm();
  }
  // Plug-in handles, directories and environment variables belong to the whole process. They are
  // reset here, or the next test would inherit paths into a temporary folder that is deleted with
  // this fixture.
  void TearDown() override {
    for (void*& h : gPlugInHandles) DllFree(h);
    SetReportDir(QString());
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    BloodTstTest::TearDown();
  }
  // Returns the plug-in calls logged since the previous Calls() and consumes them. Only report
  // runs and custom dialogs are kept: a report line is cut to its first word
  // ("Brindle.RunReport158"), a dialog line to its first two ("Zephrin.ShowCustomDlg 9"), so
  // further arguments don't matter to the comparison.
  QStringList Calls() {
    for (void*& h : gPlugInHandles) DllFree(h);
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
      for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        if (l.contains(".RunReport") || l.contains("ShowCustomDlg")) out << l.section(' ', 0, l.contains("ShowCustomDlg") ? 1 : 0);
    // Deleting the log makes the next call start from nothing. With no log file the result is an
    // empty list.
    f.remove();
    return out;
  }
  // Each call overwrites the same file, so only the latest answers count. In the tests below "1"
  // goes with a confirmed period dialog and "2" with a cancelled one. The file is flushed when f
  // goes out of scope, so the answers are complete once the method has returned.
  void Answers(const char* answers) {
    QFile f(Tmp.filePath(QStringLiteral("answers")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(answers);
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(f.fileName()));
  }
  // Delivers the activation directly and synchronously, so the test doesn't depend on a window
  // system to activate the window.
  static void Activate(QWidget* w) {
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(w, &e);
  }
  // setText alone doesn't emit editingFinished, so the signal is raised by hand, as if the user
  // had left the field.
  static void Edit(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->setText(text);
    e->editingFinished();
  }

  QTemporaryDir Tmp;
};

// Follows a new record from id -1 to its first write. Methods and guarantees are rows that refer
// to BLDTD_ID, which is why their insert actions stay disabled until Apply has stored the record.
TEST_F(BloodTstWinTest, RecordEditorSavesBeforeMethodsAndGuaranteesAreAdded) {
  std::unique_ptr<TfrmBloodTstDataEdt> f(TFormBase::CreateObj<TfrmBloodTstDataEdt>(nullptr, DtMdObj()));
  f->SetPerson(Patient.get());
  f->SetBldTDId(-1);
  f->show();
  EXPECT_EQ(f->windowTitle(), "Положительный результат анализа крови (редактирование)");
  EXPECT_EQ(f->lblPersDescr->text(), "10, Петров Иван Ильич, М, 01.02.1980");
  EXPECT_EQ(f->lblDSStatus->text(), "Новая запись");
  EXPECT_EQ(f->dbDtInp->date(), QDate(2024, 3, 5));
  // Three items for two states: the first entry stands for no state, so "EPID, Эпид" is at index
  // 1.
  EXPECT_EQ(f->cmbBxState->count(), 3);
  EXPECT_EQ(f->cmbBxState->itemText(1), "EPID, Эпид");
  EXPECT_FALSE(f->actInsMethod->isEnabled());
  EXPECT_FALSE(f->actInsDispGrnt->isEnabled());
  EXPECT_FALSE(f->actApply->isEnabled());
  Edit(f->dbEdDoctCd, "101");
  EXPECT_EQ(f->lblDoctDescr->text(), "Сидоров П. И.");
  f->cmbBxState->setCurrentIndex(2);
  // setCurrentIndex doesn't emit activated, which Qt reserves for a choice by the user, so it is
  // raised by hand here and in the method dialog below.
  f->cmbBxState->activated(2);
  ASSERT_TRUE(f->actApply->isEnabled());
  f->actApply->trigger();
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('|').toStdString();
  const int id = ValueCommitted("SELECT BLDTD_ID FROM BLOODTSTDATA").toInt();
  EXPECT_EQ(f->ResultBldTDId(), id);
  // Index 2 is the second state in the list, yet the stored id is 1: the position in the combo box
  // isn't the key. The second number is the doctor found by the code 101.
  EXPECT_EQ(ValueCommitted("SELECT BLDTS_ID || ':' || DOCT_ID_OUT FROM BLOODTSTDATA").toString(), "1:1");
  EXPECT_EQ(f->lblDSStatus->text(), "Изменение");
  ASSERT_TRUE(f->actInsMethod->isEnabled());
  ASSERT_TRUE(f->actInsDispGrnt->isEnabled());
  // A method: the results follow the chosen method; OK writes it at once.
  QStringList resultsOfSecond;
  // The handler is set before the action is triggered, because trigger() returns only after the
  // modal dialog has closed. For the same reason it may capture locals by reference.
  OnModal<TfrmBloodTstMethodEdt>([&](TfrmBloodTstMethodEdt* m) {
    EXPECT_EQ(m->lblDSStatus->text(), "Новая запись");
    const int rpga = m->cmbBxMethod->findText("2, РПГА");
    m->cmbBxMethod->setCurrentIndex(rpga);
    m->cmbBxMethod->activated(rpga);
    // The texts are read after the method was chosen. Only one result is left for РПГА, so index 1
    // is "3, Слабоположительный" and the row written below reads "2:3".
    for (int i = 0; i < m->cmbBxResult->count(); ++i) resultsOfSecond << m->cmbBxResult->itemText(i);
    m->cmbBxResult->setCurrentIndex(1);
    m->btnOk->click();
  });
  f->actInsMethod->trigger();
  EXPECT_EQ(resultsOfSecond, QStringList({"", "3, Слабоположительный"}));
  EXPECT_EQ(ValueCommitted("SELECT CDLM_ID || ':' || CDLR_ID FROM BLOODTSTMETHOD").toString(), "2:3");
  EXPECT_TRUE(f->actEdtMethod->isEnabled());
  // A guarantee without its institution stays open with the text; with it, it is written.
  OnModal<TfrmBloodTstDispGrntEdt>([&](TfrmBloodTstDispGrntEdt* g) {
    // OK is refused while the institution is missing, so the dialog has to be rejected explicitly;
    // otherwise trigger() would not return.
    g->btnOk->click();
    EXPECT_TRUE(g->isVisible());
    DtMdObj();
    g->reject();
  });
  f->actInsDispGrnt->trigger();
  EXPECT_EQ(Boxes.Last(), "Поле 'ЛПУ' должно иметь значение");
  // The row is inserted past the editor to give it the known id 7. The editor sees it only after
  // the refresh, and the print action must then pass exactly this id through gReportPrm.
  ExecCommitted({QStringLiteral("INSERT INTO BLOODTSTDISPGRNT (BLDTDG_ID, BLDTD_ID, BLDTDG_DT, LPU_ID) VALUES (7, %1, "
                                "'04.03.2024', 5)").arg(id)});
  f->actRefreshDispGrnt->trigger();
  ASSERT_TRUE(f->actPrintDispGrnt->isEnabled());
  f->actPrintDispGrnt->trigger();
  EXPECT_EQ(gReportPrm.BloodTstDispGrntId, 7);
  EXPECT_EQ(Calls(), QStringList({"Brindle.RunReport158"}));
  // The answer stays in force until it is changed: No keeps the guarantee, and the Yes set next
  // lets the method be deleted.
  Boxes.SetAnswer(false);
  f->actDelDispGrnt->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с 'Дата': 04.03.2024 ?");
  EXPECT_EQ(Count("BLOODTSTDISPGRNT"), 1);
  Boxes.SetAnswer(true);
  f->actDelMethod->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с 'Дата': 05.03.2024, 'Метод исследования': РПГА ?");
  EXPECT_EQ(Count("BLOODTSTMETHOD"), 0);
  f->btnOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
}

TEST_F(BloodTstWinTest, EditorShowsTheTextsOfTheEarlierDatabase) {
  // The stored record brings the single method row that the grid and the method dialog show below.
  const int id = StoreRecord("01.03.2024");
  ExecCommitted({QStringLiteral("UPDATE BLOODTSTDATA SET KSK_OLD = '+', DOCT_CNSLT_OLD = 'Иванов', IFA_OLD = "
                                "'положительный, 12, 01.03.2010' WHERE BLDTD_ID = %1").arg(id)});
  std::unique_ptr<TfrmBloodTstDataEdt> f(TFormBase::CreateObj<TfrmBloodTstDataEdt>(nullptr, DtMdObj()));
  f->SetPerson(Patient.get());
  f->SetBldTDId(id);
  f->show();
  EXPECT_EQ(f->edKskOld->text(), "+");
  EXPECT_EQ(f->edDoctCnsltOld->text(), "Иванов");
  EXPECT_EQ(f->edIfa->text(), "положительный, 12, 01.03.2010");
  EXPECT_EQ(f->dbEdLpuDescr->text(), "Рег: 72, Код: 720005, Диспансер");
  EXPECT_EQ(f->dbgEhMethod->DataSet()->RecordCount(), 1);
  // Without a change OK closes without writing; the method editor shows the row.
  QString shown;
  OnModal<TfrmBloodTstMethodEdt>([&](TfrmBloodTstMethodEdt* m) {
    shown = m->cmbBxMethod->currentText() + "/" + m->cmbBxResult->currentText() + "/" + m->lblDSStatus->text();
    m->reject();
  });
  f->actEdtMethod->trigger();
  // Method, result and status joined by slashes, so one comparison covers all three.
  EXPECT_EQ(shown, "1, ИФА/2, Положительный/Изменение");
  f->btnOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(f->ResultBldTDId(), id);
}

TEST_F(BloodTstWinTest, PatientWindowAppliesTheTwoDatesAloneAndAsksBeforeDroppingThem) {
  // The owner is on the stack and declared first, so it outlives the window and can still receive
  // its closing notice.
  TOwner owner;
  auto* w = TFormBase::CreateObj<TfrmBloodTstData>(&owner, DtMdObj());
  w->SetPerson(Patient.get());
  w->show();
  Activate(w);
  EXPECT_EQ(w->lblPersDescr->text(), "10, Петров Иван Ильич, М, 01.02.1980");
  EXPECT_EQ(w->StatusBar->PanelText(2), "Зап: 0");
  SaveScreenshot(*w, "frmBloodTstData");
  EXPECT_FALSE(w->actEdt->isEnabled());
  EXPECT_FALSE(w->actDel->isEnabled());
  // Add: the new record becomes the current row.
  StoreRecord("01.01.2024", 0);
  // The other record was stored behind the open window, which still showed none. After the insert
  // the list must hold both, positioned on the new one, which has the highest id.
  OnModal<TfrmBloodTstDataEdt>([](TfrmBloodTstDataEdt* f) {
    f->dbDtInp->setDate(QDate(2024, 2, 1));
    f->dbDtInp->editingFinished();
    f->btnOk->click();
  });
  w->actIns->trigger();
  TDataSet* rows = w->dbgEhBloodTstData->DataSet();
  ASSERT_EQ(rows->RecordCount(), 2);
  EXPECT_EQ(rows->FieldByName("BLDTD_DT_INP")->AsDate(), QDate(2024, 2, 1));
  EXPECT_EQ(rows->FieldByName("BLDTD_ID")->AsInteger(), ValueCommitted("SELECT MAX(BLDTD_ID) FROM BLOODTSTDATA").toInt());
  Boxes.SetAnswer(false);
  w->actDel->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с 'Дата передачи': 01.02.2024 ?");
  EXPECT_EQ(Count("BLOODTSTDATA"), 2);
  // The two dates of the patient, written alone.
  ExecCommitted({"UPDATE PERSON SET PRS_SNILS = '112-233-445 95' WHERE PRS_CD = 10"});
  // The SNILS was changed by SQL after the window had read the patient. If Apply wrote the whole
  // patient back, that change would be lost; the query below checks that it survives and that the
  // untouched illness date stays NULL, shown as "-".
  EXPECT_FALSE(w->actApply->isEnabled());
  w->dbDtDeregstr->setDate(QDate(2024, 3, 1));
  w->dbDtDeregstr->editingFinished();
  ASSERT_TRUE(w->actApply->isEnabled());
  // Closing with them unapplied asks; No keeps the window.
  Boxes.Clear();
  // The answer No is still in force from the delete question above, so close() is refused.
  EXPECT_FALSE(w->close());
  EXPECT_EQ(Boxes.Last(), "Изменения не записаны. Закрыть все равно?");
  w->actApply->trigger();
  EXPECT_FALSE(w->actApply->isEnabled());
  EXPECT_EQ(ValueCommitted("SELECT PRS_DT_DEREGSTR || ':' || COALESCE(PRS_DT_ILLNESS_LAST, '-') || ':' || PRS_SNILS "
                           "FROM PERSON WHERE PRS_CD = 10").toString(),
            "2024-03-01:-:112-233-445 95");
  Boxes.Clear();
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  // No event loop runs here, so the deferred deletion has to be carried out by hand before the
  // owner's list is checked. It must hold one notice, not two.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(owner.Codes, QList<int>({TfrmBloodTstData::cNotifyCode}));
}

// The journal and the states through the main window's menu rows.
class BloodTstMenuTest : public BloodTstWinTest {
protected:
  // The forms are registered before any menu command runs. The facade gets raw pointers to the
  // window list and the main window's toolbar, so both have to exist first.
  void SetUp() override {
    BloodTstWinTest::SetUp();
    RegisterRegisterForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    FWndList = std::make_unique<TStringList>();
    gFormFacade = new TFormFacade(DtMdObj(), FWndList.get(), Main->toolBarWnd);
  }
  // The facade goes before the main window, whose toolbar it was given.
  void TearDown() override {
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    BloodTstWinTest::TearDown();
  }
  // Runs the menu row with exactly this path and returns the form of type T that the main window
  // then owns. The tests check for null, as a path that matches no row runs nothing. A dialog
  // shown by the command needs its answer prepared beforehand.
  template <class T>
  T* Open(const char* path) {
    for (const TMenuCmd& c : MenuCmdTable())
      if (QString::fromUtf8(c.Path) == QString::fromUtf8(path)) Main->RunCommand(c);
    return FindOwnedForm<T>(Main.get());
  }
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> FWndList;
};

TEST_F(BloodTstMenuTest, JournalAsksThePeriodNamesPatientsOnTheTransferDateAndPrintsThePeriod) {
  StoreRecord("01.03.2024", 0);
  StoreRecord("01.05.2024", 0);
  // The patient was renamed later: the journal names him as on the transfer date.
  ExecCommitted({"INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (2, 10, 'Новиков', 'Иван', 'М', '01.04.2024')"});
  // The period is put into gPrivVar directly, as the dialog double only supplies the answer. The
  // first day counts: the record of 01.03.2024 is listed, that of 01.05.2024 is not.
  gPrivVar->BloodTstDataDtBeg = QDate(2024, 3, 1);
  gPrivVar->BloodTstDataDtEnd = QDate(2024, 3, 31);
  Answers("1");
  auto* lst = Open<TfrmBloodTstDataLst>("Файл|Журнал положительных результатов");
  ASSERT_NE(lst, nullptr);
  EXPECT_TRUE(lst->isVisible());
  EXPECT_EQ(Calls(), QStringList({"Zephrin.ShowCustomDlg 9"}));
  EXPECT_EQ(lst->grBxBloodTstDataLst->title(), "Список положительных результатов за период: 01.03.2024 - 31.03.2024");
  SaveScreenshot(*lst, "frmBloodTstDataLst");
  TDataSet* ds = lst->dSrc->DataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("C_PRS_DESCR")->AsString(), "10, Петров Иван Ильич, М, 01.02.1980");
  EXPECT_EQ(ds->FieldByName("C_LPU_DESCR")->AsString(), "Рег: 72, Код: 720005, Диспансер");
  EXPECT_EQ(lst->StatusBar->PanelText(2), "Зап: 1");
  const std::pair<QAction*, const char*> reports[] = {{lst->actRepStateCnt, "Brindle.RunReport154"},
                                                      {lst->actRepLpuCnt, "Brindle.RunReport155"},
                                                      {lst->actRepStateLst, "Brindle.RunReport156"},
                                                      {lst->actRepLpuLst, "Brindle.RunReport157"}};
  for (const auto& [action, call] : reports) {
    // Both dates are set to a wrong value before every report, so a period left over from the
    // previous one can't pass the check.
    gReportPrm.DtBeg = gReportPrm.DtEnd = DateToPrm(QDate(2000, 1, 1));
    action->trigger();
    EXPECT_EQ(PrmToDate(gReportPrm.DtBeg), QDate(2024, 3, 1));
    EXPECT_EQ(PrmToDate(gReportPrm.DtEnd), QDate(2024, 3, 31));
    EXPECT_EQ(Calls(), QStringList({QString::fromUtf8(call)}));
  }
  // No keeps the record, which the two-row checks below still need.
  Boxes.SetAnswer(false);
  lst->actDel->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с 'Дата передачи': 01.03.2024 ?");
  // A new period through "Параметры"; a cancelled dialog keeps the list.
  gPrivVar->BloodTstDataDtEnd = QDate(2024, 12, 31);
  Answers("1");
  lst->actOptions->trigger();
  EXPECT_EQ(lst->grBxBloodTstDataLst->title(), "Список положительных результатов за период: 01.03.2024 - 31.12.2024");
  EXPECT_EQ(lst->dSrc->DataSet()->RecordCount(), 2);
  // "Изменить": the editor for the patient as named on each record's transfer date.
  for (const auto& [dt, name] : {std::pair{QDate(2024, 3, 1), "10, Петров Иван Ильич, М, 01.02.1980"},
                                 std::pair{QDate(2024, 5, 1), "10, Новиков Иван , М, 01.02.1980"}}) {
    // The rename dates from 01.04.2024, between the two records: the first opens as Петров, the
    // second as Новиков. The later name has no patronymic, hence the blank before the comma.
    ASSERT_TRUE(lst->dSrc->DataSet()->Locate("BLDTD_DT_INP", dt));
    QString shown;
    OnModal<TfrmBloodTstDataEdt>([&shown](TfrmBloodTstDataEdt* f) {
      shown = f->lblPersDescr->text();
      f->btnCancel->click();
    });
    lst->actEdt->trigger();
    EXPECT_EQ(shown, QString::fromUtf8(name));
  }
  // The new start lies after both records, so a list that was read again would be empty. Two rows
  // show that the cancelled dialog caused no reload.
  gPrivVar->BloodTstDataDtBeg = QDate(2025, 1, 1);
  Answers("2");
  lst->actOptions->trigger();
  EXPECT_EQ(lst->dSrc->DataSet()->RecordCount(), 2);
  lst->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Изменить" on a record whose patient cannot be read: the read's error is
// shown and no editor opens.
TEST_F(BloodTstMenuTest, EditOfAPatientWhoCannotBeReadSaysWhy) {
  // The column becomes 1 / (DCMPRS_ID - 7), which for document kind 7 divides by zero. It is
  // computed on reading, so the statements themselves succeed and the error appears only when the
  // patient's document is read.
  StoreRecord("01.03.2024", 0);
  // The patient's document kind raises when read with the patient.
  ExecCommitted({"INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (7, 'Паспорт')",
                 "UPDATE PERSON SET DCMPRS_ID = 7 WHERE PRS_CD = 10", "ALTER TABLE DOCUMPERS DROP DCMPRS_CD_FNS",
                 "ALTER TABLE DOCUMPERS ADD DCMPRS_CD_FNS COMPUTED BY (CAST(1 / (DCMPRS_ID - 7) AS SMALLINT))"});
  gPrivVar->BloodTstDataDtBeg = QDate(2024, 3, 1);
  gPrivVar->BloodTstDataDtEnd = QDate(2024, 3, 31);
  Answers("1");
  auto* lst = Open<TfrmBloodTstDataLst>("Файл|Журнал положительных результатов");
  ASSERT_NE(lst, nullptr);
  // The journal itself must still load, so that the error below can only come from the edit
  // action.
  ASSERT_EQ(lst->dSrc->DataSet()->RecordCount(), 1);
  int editors = 0;
  // The timer also fires inside a modal loop. Should an editor open after all, it is counted and
  // cancelled, so the test fails on the count instead of hanging.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&editors] {
    if (auto* d = qobject_cast<TfrmBloodTstDataEdt*>(QApplication::activeModalWidget())) {
      ++editors;
      d->btnCancel->click();
    }
  });
  watch.start(20);
  Boxes.Clear();
  lst->actEdt->trigger();
  watch.stop();
  EXPECT_EQ(editors, 0);
  ASSERT_EQ(Boxes.Texts().size(), 1) << Boxes.Texts().join('|').toStdString();
  EXPECT_TRUE(Boxes.Last().contains(QStringLiteral("divide by zero"), Qt::CaseInsensitive)) << Boxes.Last().toStdString();
  lst->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BloodTstMenuTest, StatesBookRefusesAnEmptyCodeOrNameAndWritesAtOnce) {
  auto* w = Open<TfrmBloodTstState>("Справочник|КДЛ|Состяние положительного результата");
  ASSERT_NE(w, nullptr);
  TDataSet* ds = w->MainDataSet;
  ASSERT_EQ(ds->RecordCount(), 2);
  SaveScreenshot(*w, "frmBloodTstState");
  const struct {
    const char *code, *name, *refusal;
  } cases[] = {{"", "Новое", "Не указано значение поля 'Код'"}, {"NEW", "", "Не указано значение поля 'Наименование'"}};
  for (const auto& c : cases) {
    ds->Append();
    ds->FieldByName("BLDTS_CD")->SetValue(QString::fromUtf8(c.code));
    ds->FieldByName("BLDTS_NAME")->SetValue(QString::fromUtf8(c.name));
    EXPECT_THROW(ds->Post(), Exception) << c.refusal;
    // The refused row stays in insert mode, so Post can be repeated to read the message. Cancel
    // then drops the row before the next case.
    try {
      ds->Post();
    } catch (const std::exception& e) {
      EXPECT_EQ(ExceptionMessage(e), QString::fromUtf8(c.refusal));
    }
    ds->Cancel();
  }
  ds->Append();
  ds->FieldByName("BLDTS_CD")->SetValue("NEW");
  ds->FieldByName("BLDTS_NAME")->SetValue("Новое");
  ds->Post();
  EXPECT_EQ(ValueCommitted("SELECT BLDTS_ID FROM BLOODTSTSTATE WHERE BLDTS_CD = 'NEW'").toInt(), 11);
  EXPECT_EQ(ds->FieldByName("BLDTS_CD")->AsString(), "NEW");
  // Nothing pending and a row visible to the committed query: Post alone has written it, with no
  // separate apply step.
  EXPECT_FALSE(ds->UpdatesPending());
  // Delete asks; a state that a record names stays, with the database's refusal shown.
  ExecCommitted({"INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_CSC, BLDTS_ID) VALUES (1, 10, "
                 "'01.03.2024', 0, 1)"});
  ASSERT_TRUE(ds->Locate("BLDTS_CD", "NEW"));
  Boxes.SetAnswer(false);
  // Declining the question ends in EAbort, and the row stays.
  EXPECT_THROW(ds->Delete(), EAbort);
  EXPECT_EQ(Boxes.Last(), "Удалить запись с Код: 'NEW' ?");
  Boxes.SetAnswer(true);
  ds->Delete();
  EXPECT_EQ(Count("BLOODTSTSTATE"), 2);
  ASSERT_TRUE(ds->Locate("BLDTS_CD", "REIN"));
  Boxes.Clear();
  // REIN has the id 1 that the inserted record refers to. The answer is still Yes, so two boxes
  // appear, the question and then the refusal, and the row count doesn't change.
  EXPECT_THROW(ds->Delete(), EAbort);
  EXPECT_EQ(Count("BLOODTSTSTATE"), 2);
  EXPECT_EQ(Boxes.Texts().size(), 2);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
