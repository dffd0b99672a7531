// The patient edit form offscreen on the test database: its modes, the head
// checks and the gate they put before the list pages, OK, Apply, Cancel and
// the close question, the print and anonymous-number actions, and the
// e-mail of the additional page through the service library's double.
#include "PersEdtFixture.h"
#include "ServerPair.h"
#include "SqlRows.h"

#include "AppDef.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "CodePage.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "MsgRecorder.h"
#include "DllProc.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "UframeAddr.h"
#include "UframePrsAdd.h"
#include "UframePrsIns.h"
#include "UframePrsDoc.h"
#include "UframePrsInfo.h"
#include "UframePrsRec.h"
#include "UnAddr.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Reads the colour from the widget's palette, so it sees a colour set there and not one that only
// a style sheet would give.
QColor TextColor(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

TEST_F(PersEdtTest, Screenshot) {
  // Fills document, policy, district and card, so the summary page in the picture has something to
  // show.
  ExecCommitted({"UPDATE PERSON SET DCMPRS_ID = 14, PRS_PASP_SER = '71 05', PRS_PASP_NMB = '123456', "
                 "PRS_PASP_DESCR = 'УВД г. Тюмени', PRS_PASP_DT = '01.04.2000', PRS_PHONE_HOME = '45-67-89' "
                 "WHERE PRS_CD = 100",
                 "INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (100, 1, 1, 3, '7251234567890123', '01.01.2015')",
                 "INSERT INTO PERSUCH (PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (100, 5, '01.02.2016')",
                 "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
                 "VALUES (100, 11, '1504', '01.02.2016', 0)"});
  Open(cIvanova, 1);
  ASSERT_EQ(Form->CurPage(), 10);
  SaveScreenshot(*Form, "frmPersEdt");
}

TEST_F(PersEdtTest, ModesShowTheirStatusAndLockTheNameInChangeAndView) {
  // Names can be typed for a new patient only: mode 0 leaves the name and sex boxes enabled, while
  // modes 1 and 4 lock them. Status text and colour tell the modes apart.
  struct Case {
    quint8 mode;
    const char* status;
    QColor color;
    bool namesEnabled;
  } cases[] = {
      {0, "Новая запись", QColor(0, 0, 128), true},
      {1, "Изменение", QColor(0, 128, 0), false},
      {4, "Просмотр", QColor(0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    if (c.mode == 0) OpenNew();
    else Open(cPetrov, c.mode);
    EXPECT_EQ(Form->lblDSStatus->text(), QString::fromUtf8(c.status));
    EXPECT_EQ(TextColor(Form->lblDSStatus), c.color);
    EXPECT_TRUE(Form->lblDSStatus->font().bold());
    for (QWidget* w : std::initializer_list<QWidget*>{Form->dbEdEhPrsSurname, Form->edPrsName, Form->edPrsPatronymic,
                                                      Form->cmbBxPrsSex})
      EXPECT_EQ(w->isEnabled(), c.namesEnabled) << w->objectName().toStdString();
    // A new patient has no code yet, so the caption shows -1 in its place.
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Пациент (код: %1)").arg(c.mode == 0 ? -1 : cPetrov));
    // The summary page is shown first, its button bold navy, the others regular.
    EXPECT_EQ(Form->CurPage(), 10);
    EXPECT_EQ(Form->grBxData->title(), "Описание");
    EXPECT_TRUE(Form->PageButton(10)->font().bold());
    EXPECT_FALSE(Form->PageButton(1)->font().bold());
    EXPECT_TRUE(Form->PageFrame(10)->isVisible());
    // The data module outlives the form. Its patient query must leave edit or insert state before
    // the next round opens it in another mode, so Cancel follows each form.
    Form.reset();
    Dm->IBqryPersEdt->Cancel();
  }
  Open(cPetrov, 1);
  EXPECT_EQ(Form->dbEdEhPrsSurname->text(), "Петров");
  EXPECT_EQ(Form->cmbBxPrsSex->currentText(), "М");
  EXPECT_EQ(Form->mEdPrsDtBith->text(), "01.02.1970");
  EXPECT_EQ(Form->lblPrsDtUpdate->text(), "01.01.2000");
}

TEST_F(PersEdtTest, HeadChecksRefuseBadBirthDatesAndSnilsAndKeepTheListPagesShut) {
  // The expected text is taken from the checking function itself. For 112-233-445 the weighted sum
  // 9+8+14+12+15+12+12+8+5 gives 95, so 96 is the wrong control number and 95, used in the last
  // case, the right one.
  QString badSnils;
  SnilsCheck(QStringLiteral("112-233-445 96"), badSnils);
  ASSERT_FALSE(badSnils.isEmpty());
  // Taken once, so the work date and the birth dates derived from it agree even if the test runs
  // over midnight.
  const QDate today = QDate::currentDate();
  const QString age150 = QStringLiteral(
      "Ошибка в дате рождения\r(Возраст рассчитанный относительно рабочей даты > 150 лет.\r"
      "Если дата рождения правильна, то проверьте правильность установки рабочей даты)");
  // The work date of 1900 isolates the lower limit: 01.01.1801 passes, being 99 years back, and
  // 31.12.1800 does not. With today as work date the age rule is met instead: exactly 150 years is
  // accepted, 151 refused. A birth date one day after the work date is refused in both settings.
  struct Case {
    QDate work;
    QString birth;
    QString snils;
    QString message;  // empty: accepted
    // Tells which box must receive the focus when the case is refused, the SNILS box or the birth
    // date.
    bool snilsBox;
  } cases[] = {
      {QDate(1900, 6, 1), "", "", "Не указано значение поля 'Дата рожд'.", false},
      {QDate(1900, 6, 1), "31.12.1800", "", "Значение поля 'Дата рожд' меньше минимально допустимой даты.", false},
      {QDate(1900, 6, 1), "01.01.1801", "", "", false},
      {QDate(1900, 6, 1), "02.06.1900", "", "Значение поля 'Дата рожд' больше рабочей даты.", false},
      {QDate(1900, 6, 1), "32.13.1850", "", "'32.13.1850' не является датой", false},
      {today, today.addDays(1).toString("dd.MM.yyyy"), "", "Значение поля 'Дата рожд' больше рабочей даты.", false},
      {today, today.addYears(-151).toString("dd.MM.yyyy"), "", age150, false},
      {today, today.addYears(-150).toString("dd.MM.yyyy"), "", "", false},
      {today, "01.02.1970", "112-233-445 96", badSnils, true},
      {today, "01.02.1970", "112-233-445 95", "", true},
  };
  gPrivVar->IsPrsSNILSEditMaskUse = true;
  for (const Case& c : cases) {
    SCOPED_TRACE((c.work.toString("dd.MM.yyyy") + " " + c.birth + " " + c.snils).toStdString());
    // Limits and age are measured against the work date, so it is set before the form opens.
    gPrivVar->DtWork = c.work;
    Open(cPetrov, 1);
    Form->mEdPrsDtBith->setText(c.birth);
    if (!c.snils.isEmpty()) Form->mEdPrsSNILS->setText(c.snils);
    // Emptied after the typing, so the boxes counted below come from the attempt to change the
    // page.
    Boxes.Clear();
    Form->ShowPage(5);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Last().toStdString();
      EXPECT_EQ(Form->CurPage(), 5);
      EXPECT_EQ(Form->grBxData->title(), "Полис");
      EXPECT_TRUE(Form->framePrsIns->isVisible());
      // Opening a list page also brings the head into the patient query: the date typed into the
      // box is now the field's value.
      EXPECT_EQ(Dm->IBqryPersEdt->FieldByName("PRS_DT_BITH")->AsString(), c.birth);
      if (!c.snils.isEmpty()) {
        EXPECT_EQ(Dm->IBqryPersEdt->FieldByName("PRS_SNILS")->AsString(), c.snils);
      }
    } else {
      // The gate puts its own heading line before the message of the check that failed, and it
      // stops at one box.
      EXPECT_EQ(Boxes.Texts(), QStringList{QStringLiteral("Не удалось проверить данные пациента\n") + c.message});
      EXPECT_EQ(Boxes.Boxes().back().Kind, TMsgKind::Error);
      EXPECT_EQ(Form->focusWidget(), c.snilsBox ? Form->mEdPrsSNILS : Form->mEdPrsDtBith);
      // The panel stays empty; caption and page are those of before.
      EXPECT_EQ(Form->CurPage(), 10);
      EXPECT_EQ(Form->grBxData->title(), "Описание");
      EXPECT_FALSE(Form->framePrsIns->isVisible());
      EXPECT_FALSE(Form->framePrsInfo->isVisible());
      EXPECT_FALSE(Form->PageButton(10)->font().bold());
      // Nor is anything written.
      Form->actOk->trigger();
      // OK runs into the same refusal, so the stored birth date is still the seeded one and the
      // form stays open.
      EXPECT_EQ(Scalar("SELECT PRS_DT_BITH FROM PERSON WHERE PRS_CD = 200").toDate(), QDate(1970, 2, 1));
      EXPECT_TRUE(Form->isVisible());
    }
    Form.reset();
    Dm->IBqryPersEdt->Cancel();
  }
}

TEST_F(PersEdtTest, NewPatientWithoutBirthDateIsNeitherSavedNorGivenAListPage) {
  OpenNew();
  TypeHead("Сидоров", "Петр", "Ильич", "");
  const int before = Count("PERSON");
  // OK and Apply must both stop at the head check; the boxes are emptied in between so that the
  // second action has to show the message itself.
  for (QAction* a : {Form->actOk, Form->actApply}) {
    Boxes.Clear();
    a->trigger();
    EXPECT_EQ(Boxes.Texts(), QStringList{"Не удалось проверить данные пациента\nНе указано значение поля 'Дата рожд'."});
    EXPECT_EQ(Form->focusWidget(), Form->mEdPrsDtBith);
    EXPECT_TRUE(Form->isVisible());
  }
  EXPECT_EQ(Count("PERSON"), before);
  // Empty surname and name: the name record's own check.
  TypeHead("", "", "", "01.02.2003");
  Boxes.Clear();
  Form->ShowPage(4);
  // The page change is stopped by exactly one box, and the summary page stays current.
  EXPECT_EQ(Boxes.Texts().size(), 1);
  EXPECT_EQ(Form->CurPage(), 10);
}

TEST_F(PersEdtTest, ThePatronymicProposesTheSexAndASexChosenAfterwardsWins) {
  OpenNew();
  TypeHead("Сидоров", "Петр", "ильич", "01.02.2003");
  // Leaving the box is what capitalises the patronymic and derives the sex from its ending.
  // Setting the text alone does not stand for that step.
  Leave(Form->edPrsPatronymic);
  EXPECT_EQ(Form->edPrsPatronymic->text(), "Ильич");
  EXPECT_EQ(Form->cmbBxPrsSex->currentText(), "М");
  // The sex proposed was male. Changing the index and then sending activated stands for a choice
  // by the user, which the save must not replace with the proposal again.
  Form->cmbBxPrsSex->setCurrentIndex(1);
  emit Form->cmbBxPrsSex->activated(1);
  Form->actApply->trigger();
  ASSERT_EQ(Form->EdtMode(), 1) << Boxes.Last().toStdString();
  const int cd = Dm->Person->Id();
  // Name and sex are kept in the name history, so the stored values are looked up there under the
  // code the new patient received.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PRS_SEX FROM PERSHIST WHERE PRS_ID = %1").arg(cd)).toString(), "Ж");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PRS_PATRONYMIC FROM PERSHIST WHERE PRS_ID = %1").arg(cd)).toString(),
            "Ильич");
}

TEST_F(PersEdtTest, AListPageOpensOnTheCopyOfItsEditQueryInTheQueryOrder) {
  // The rows go in with payment kinds 2, 1, 1 and numbers 111, 222, 333, so neither insertion
  // order nor number order gives the expected result by chance.
  ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (100, 2, 1, '111', '01.01.2019')",
                 "INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (100, 1, 1, '222', '01.01.2018')",
                 "INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (100, 1, 1, '333', '01.01.2020')"});
  Open(cIvanova, 1);
  Form->ShowPage(5);
  ASSERT_EQ(Form->CurPage(), 5) << Boxes.Last().toStdString();
  // The page shows a copy held in the module's temporary data set, not the edit query itself.
  TClientDataSet* copy = Dm->clDSTmp;
  EXPECT_EQ(Form->framePrsIns->DataSet(), copy);
  QStringList numbers;
  for (copy->First(); !copy->Eof(); copy->Next()) numbers << copy->FieldByName("PRSINS_POLICY_NMB")->AsString();
  EXPECT_EQ(numbers, QStringList({"333", "222", "111"}));  // by payment kind, then newest first
  // The descending index exists on the copy but is not selected. An active index would reorder the
  // rows and hide the order of the query.
  ASSERT_NE(copy->IndexDefs.Find("IDX_DESC"), nullptr);
  EXPECT_TRUE(copy->IndexName().isEmpty());
  EXPECT_TRUE(Form->PageButton(5)->font().bold());
  EXPECT_FALSE(Form->PageButton(10)->font().bold());
  // A page without the head check keeps its caption of its own.
  Form->ShowPage(9);
  EXPECT_EQ(Form->grBxData->title(), "Дополнительно");
  EXPECT_FALSE(Form->framePrsIns->isVisible());
}

TEST_F(PersEdtTest, OkWithNothingChangedClosesAndWritesNothing) {
  Open(cPetrov, 1);
  Form->actOk->trigger();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Last().toStdString();
  // An untouched status field and a single name record show that OK wrote neither the patient row
  // nor a new history entry.
  EXPECT_TRUE(VarIsNull(Scalar("SELECT REC_STATUS FROM PERSON WHERE PRS_CD = 200")));
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 200"), 1);
}

TEST_F(PersEdtTest, ApplySavesAndStaysInChangeMode) {
  OpenNew();
  TypeHead("Сидоров", "Петр", "Ильич", "01.02.2003");
  // A patient without a stored row cannot be printed; the action becomes available after Apply.
  EXPECT_FALSE(Form->actPrint->isEnabled());
  const int before = Count("PERSON");
  Form->actApply->trigger();
  ASSERT_EQ(Form->EdtMode(), 1) << Boxes.Last().toStdString();
  EXPECT_EQ(Count("PERSON"), before + 1);
  const int cd = Dm->Person->Id();
  // Saving changes the caption from the opening form with \"Пациент\" to the bare code, now the
  // real one instead of -1.
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Код: %1").arg(cd));
  EXPECT_EQ(Form->lblDSStatus->text(), "Изменение");
  EXPECT_EQ(TextColor(Form->lblDSStatus), QColor(0, 128, 0));
  EXPECT_EQ(Form->lblPrsDtUpdate->text(), "01.02.2003");  // a new name record holds from the birth date
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(Form->IsModified());
  EXPECT_TRUE(Form->actPrint->isEnabled());
  // OK now writes nothing more and closes.
  Form->actOk->trigger();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Count("PERSON"), before + 1);
}

TEST_F(PersEdtTest, PrintNeedsASavedPatientWithoutPendingRowCardOrSocialStatus) {
  Open(cPetrov, 1);
  // Action states are recalculated on request here, so the test does not depend on when the event
  // loop would do it.
  Form->UpdateActions();
  EXPECT_TRUE(Form->actPrint->isEnabled());
  EXPECT_TRUE(Form->btnPrint->isEnabled());
  // Each change is posted to its query but not yet written to the database, which is the state
  // that must block printing. The cases run on the same open form, one after the other.
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"card",
       [&] {
         TDataSet* q = Dm->IBqryPersCrdEdt;
         q->Append();
         Set(q, {{"PODR_ID", 11}, {"PODR_CD_JOIN", "02"}, {"PRSCRD_NMB", "77"}});
         q->Post();
       }},
      {"social status",
       [&] {
         TDataSet* q = Dm->IBqryPersScStEdt;
         q->Append();
         Set(q, {{"SCST_CD", "01"}, {"PRSSCST_DT_BEG", QDate(2020, 1, 1)}});
         q->Post();
       }},
      {"patient row",
       [&] {
         // The patient row takes the value without a call to Edit first, which relies on the open
         // form holding the row in edit state, also after the two saves before it.
         Dm->IBqryPersEdt->FieldByName("PRS_PHONE_HOME")->SetValue("123");
         Dm->IBqryPersEdt->Post();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Form->UpdateActions();
    EXPECT_FALSE(Form->actPrint->isEnabled());
    EXPECT_FALSE(Form->btnPrint->isEnabled());
    // Apply writes the pending row and makes printing possible again, so the next case starts with
    // nothing pending and its own change is the sole reason for the lock.
    Form->actApply->trigger();
    EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Last().toStdString();
    Form->UpdateActions();
    EXPECT_TRUE(Form->actPrint->isEnabled());
  }
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 200"), 1);
  EXPECT_EQ(Count("PERSSOCST", "PRS_CD = 200"), 1);
  EXPECT_EQ(Scalar("SELECT PRS_PHONE_HOME FROM PERSON WHERE PRS_CD = 200").toString(), "123");
}

TEST_F(PersEdtTest, CancelDropsPendingChangesAndCloses) {
  Open(cPetrov, 1);
  TDataSet* ins = Dm->IBqryPersInsEdt;
  // Two kinds of unsaved work are set up: a policy row posted but still waiting to be written, and
  // a field changed in a patient row not even posted. Cancel has to drop both.
  ins->Append();
  Set(ins, {{"TPP_CD", 2}, {"PRSINS_DT_BEG", QDate(2020, 1, 1)}});
  ins->Post();
  Dm->IBqryPersEdt->FieldByName("PRS_PHONE_WORK")->SetValue("555");
  ASSERT_TRUE(Form->IsModified());
  Form->btnCancel->click();
  EXPECT_FALSE(ins->UpdatesPending());
  // The module lives on after the form, so the edit state must end here or the next editor would
  // inherit it.
  EXPECT_EQ(Dm->IBqryPersEdt->State(), dsBrowse);
  EXPECT_TRUE(Dm->IBqryPersEdt->FieldByName("PRS_PHONE_WORK")->IsNull());
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->result(), QDialog::Rejected);
  // The Cancel button discards without a question; the question belongs to closing the form with
  // reject, tested next.
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 200"), 0);
}

TEST_F(PersEdtTest, ClosingWithAnEditedAddressAsksAndNoKeepsTheForm) {
  Open(cPetrov, 1);
  Form->ShowPage(2);
  Form->frameAddrReg->edKv->setText("15");  // the address is edited, not yet written
  ASSERT_TRUE(Dm->AddrReg->Modified);
  // The recorder answers the question for the user, false for No, so no real box blocks the test.
  Boxes.SetAnswer(false);
  Form->reject();
  EXPECT_EQ(Boxes.Texts(), QStringList{"Изменения не записаны. Закрыть все равно?"});
  EXPECT_TRUE(Form->isVisible());
  // The same form is closed again with Yes, after the first answer left it open with its edit.
  Boxes.SetAnswer(true);
  Form->reject();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->result(), QDialog::Rejected);
  // Agreeing to close throws the address away and must not write it on the way out.
  EXPECT_TRUE(VarIsNull(Scalar("SELECT PRS_KV_REG FROM PERSON WHERE PRS_CD = 200")));
}

// The register lends one module to every editor: a house refused in one
// editor, cancelled, does not stop the next editor's save.
TEST_F(PersEdtTest, AHouseRefusedInAnEarlierEditorLeavesTheNextOneSaving) {
  OpenNew();
  Form->ShowPage(2);
  // The house number is refused when the frame is left, so FrameExit has to be called for the
  // check to run. It leaves AddrValid false in the module, which stays alive when this form is
  // closed.
  Form->frameAddrReg->edHs->setText("12-");
  Form->frameAddrReg->FrameExit();
  ASSERT_FALSE(Dm->AddrValid);
  EXPECT_EQ(Boxes.Last(), "Символ должен быть в диапазоне 'А'..'Я'");
  Boxes.SetAnswer(true);
  Form->reject();
  ASSERT_FALSE(Form->isVisible());
  Boxes.Clear();
  OpenNew();
  TypeHead("Сидоров", "Петр", "Ильич", "01.02.2003");
  const int before = Count("PERSON");
  // The save succeeds only if the validity flag left false by the first editor no longer counts
  // for the second one.
  Form->actApply->trigger();
  EXPECT_EQ(Count("PERSON"), before + 1) << Boxes.Texts().join('|').toStdString();
  EXPECT_EQ(Form->EdtMode(), 1);
}

TEST_F(PersEdtTest, TheAnonymousNumberFollowsTheCounter) {
  // The counter holds the last number given out: 41 leads to 42, which is shown padded to four
  // digits as 0042.
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, 'ANONIM_NMB', '41')"});
  OpenNew();
  Form->UpdateActions();
  EXPECT_FALSE(Form->dbChBxPrsAnonim->isChecked());
  EXPECT_FALSE(Form->actGetAnonimNmb->isEnabled());
  // The number can be requested only for an anonymous patient, so the action wakes up with the
  // check box.
  Form->dbChBxPrsAnonim->click();
  EXPECT_EQ(Dm->IBqryPersEdt->FieldByName("PRS_ANONIM")->AsInteger(), 1);
  EXPECT_TRUE(Form->actGetAnonimNmb->isEnabled());
  Form->actGetAnonimNmb->trigger();
  EXPECT_EQ(Form->dbEdEhPrsSurname->text(), "0042");
}

TEST_F(PersEdtTest, ARefusedNameIsShownWithItsBoxFocusedAndNothingWritten) {
  // A second name record gives patient 200 the surname 0041, so that number is already taken for
  // the last case.
  ExecCommitted({"INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (200, '0041', 'Аноним', 'М', '01.01.2010')"});
  // The first two cases share one message, but the focus goes to the box that is empty. For an
  // anonymous patient the surname must be a number and must be unused: \"Сидоров\" fails the first
  // rule, 0041 passes it and fails the second. The box is given by object name because the form
  // does not exist yet when the table is built.
  struct Case {
    const char* surname;
    const char* name;
    const char* patronymic;
    bool anonim;
    QString message;
    const char* box;
  } cases[] = {
      {"", "Петр", "Ильич", false, "Поля: \rФамилия, Имя\rдолжны быть заполнены!", "dbEdEhPrsSurname"},
      {"Сидоров", "", "Ильич", false, "Поля: \rФамилия, Имя\rдолжны быть заполнены!", "edPrsName"},
      {"Сидоров", "Петр", "Ильич", true, "Для анонимного пациента поле 'Фамилия' должно быть числом.",
       "dbEdEhPrsSurname"},
      {"0041", "Петр", "Ильич", true,
       "Фамилия(№): 0041 для анонимного пациента уже существует! Измените фамилию(№).", "dbEdEhPrsSurname"},
  };
  const int before = Count("PERSON");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    OpenNew();
    if (c.anonim) Form->dbChBxPrsAnonim->click();
    TypeHead(c.surname, c.name, c.patronymic, "01.02.2003");
    Boxes.Clear();
    Form->actOk->trigger();
    EXPECT_EQ(Boxes.Texts(), QStringList{c.message});
    EXPECT_EQ(Form->focusWidget()->objectName(), c.box);
    EXPECT_TRUE(Form->isVisible());
    Form.reset();
    Dm->IBqryPersEdt->Cancel();
  }
  EXPECT_EQ(Count("PERSON"), before);
}

TEST_F(PersEdtTest, CtrlTabGoesToThePageButtonThenToThePagesFirstControl) {
  Open(cPetrov, 1);
  // Pairs each page with the control that the second Ctrl+Tab must reach. Page 13 is paired with
  // its own button, so there the focus stays where the first one put it. The list takes pointers
  // from the form and is therefore built after Open.
  const std::pair<int, QWidget*> pages[] = {
      {10, Form->framePrsInfo->rEdPrsInfo},       {1, Form->framePrsDoc->dbEdRccwCd},
      {2, Form->frameAddrReg->chBxUseKladr},      {3, Form->frameAddrPlc->chBxUseKladr},
      {5, Form->framePrsIns->btnIns},               {9, Form->framePrsAdd->dbEdPhoneWork},
      {13, Form->PageButton(13)},
  };
  for (const auto& [no, first] : pages) {
    SCOPED_TRACE(no);
    Form->ShowPage(no);
    ASSERT_EQ(Form->CurPage(), no);
    // Every round starts in the head of the form, outside the page; from there the first step
    // leads to the page button and the second into the page.
    Form->mEdPrsDtBith->setFocus();
    Form->actCtrlTab->trigger();
    EXPECT_EQ(Form->focusWidget(), Form->PageButton(no));
    Form->actCtrlTab->trigger();
    EXPECT_EQ(Form->focusWidget(), first);  // the history page has no first control
  }
}

TEST_F(PersEdtTest, CtrlEnterLooksUpOnlyInTheCodeBoxes) {
  // Inserted with the higher code first, so the offered order 112, 643 shows that the lookup sorts
  // by code.
  ExecCommitted({"INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('643', 'РОССИЯ')",
                 "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('112', 'БЕЛАРУСЬ')"});
  Open(cPetrov, 1);
  Form->ShowPage(1);
  Form->dbEdEhPrsSurname->setFocus();
  Form->UpdateActions();
  // With the focus in the surname box there is no code to look up and the action is off; it turns
  // on when the country code box takes the focus.
  EXPECT_FALSE(Form->actLookup->isEnabled());
  Form->framePrsDoc->dbEdRccwCd->setFocus();
  Form->UpdateActions();
  EXPECT_TRUE(Form->actLookup->isEnabled());
  // The lookup is modal, so the trigger is passed in as a function: Pick runs it, chooses 643 in
  // the list and returns what was offered.
  const TPicked picked = Pick([&] { Form->actLookup->trigger(); }, "643");
  EXPECT_EQ(picked.Offered, QStringList({"112", "643"}));
  EXPECT_EQ(Dm->IBqryPersEdt->FieldByName("RCCW_CD")->AsString(), "643");
  EXPECT_EQ(Form->framePrsDoc->lblRccwName->text(), "РОССИЯ");
  EXPECT_EQ(Form->framePrsDoc->dbEdRccwCd->text(), "643");
}

// Replaces the service library with a double from the test plug-in directory. The double writes
// its calls to a log file in a temporary directory, and Calls reads them back.
class PersEdtMailTest : public PersEdtTest {
protected:
  void SetUp() override {
    PersEdtTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    // Passed through the environment and set before the first call into the library, since the
    // double is a separate module and cannot see the fixture's members.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    // With unloading switched off the library stays loaded after the operation, and TearDown
    // releases the handles itself.
    gGlbVar->UnloadDll = false;
    // The block is global, so it is reset here; otherwise a patient code left by an earlier test
    // could satisfy the check.
    gReportPrm = TReportPrm();
  }
  void TearDown() override {
    // Each handle is taken by reference, so DllFree works on the entry of the global table and not
    // on a copy. This comes before the directory and the variable are reset, while the double's
    // settings still hold.
    for (void*& h : gPlugInHandles) DllFree(h);
    qunsetenv("CORVINA_DOUBLE_LOG");
    SetPlugInDir(QString());
    PersEdtTest::TearDown();
  }
  // One line of the log is one call. A log that does not exist yet gives an empty list, which is
  // how a test sees that the library was not called.
  QStringList Calls() const {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QTemporaryDir Tmp;
};

TEST_F(PersEdtMailTest, SendMessageNeedsAnAddressThenRunsTheServiceOperation) {
  Open(cPetrov, 1);
  Form->ShowPage(9);
  EXPECT_FALSE(Form->framePrsAdd->dbEdSrvceDtBeg->isEnabled());  // the service dates are shown only
  EXPECT_FALSE(Form->framePrsAdd->dbEdSrvceDtEnd->isEnabled());
  // Without an address the click ends in a warning, and the empty log shows that the library was
  // not reached.
  Form->framePrsAdd->btnSendMsg->click();
  EXPECT_EQ(Boxes.Texts(), QStringList{"Не указан адрес электронной почты."});
  EXPECT_EQ(Boxes.Boxes().back().Kind, TMsgKind::Warning);
  EXPECT_TRUE(Calls().isEmpty());

  Boxes.Clear();
  // The address is set in the field alone and not saved, so the operation must work from the value
  // in the open record.
  Dm->IBqryPersEdt->FieldByName("PRS_E_MAIL")->SetValue("petrov@example.org");
  Form->framePrsAdd->btnSendMsg->click();
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Last().toStdString();
  EXPECT_TRUE(Calls().contains("Pellora.SendPrsEMail")) << Calls().join(" | ").toStdString();
  EXPECT_EQ(gReportPrm.PrsCd, cPetrov);  // the block the library reads
}

}  // namespace

namespace {
// The form on a Firebird server, with a second workstation B.
class PersEdtServerTest : public PersEdtTest {
protected:
  void SetUp() override {
    PersEdtTest::SetUp();
    // The pair needs the database of the base fixture, so it starts after the base SetUp. If it
    // cannot start, the fatal assertion keeps the test body from running.
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    // The form goes before the server pair stops, so nothing is still showing data when the
    // connections are taken away.
    Form.reset();
    Pair.Stop();
    PersEdtTest::TearDown();
  }
  // The name typed into its box, as the user leaves it.
  void TypeName(const QString& name) {
    // Setting the text does not count as typing finished; leaving the box does, as in the tests on
    // the patronymic.
    Form->edPrsName->setText(name);
    Leave(Form->edPrsName);
  }
  // The policy row, added or edited as its page does.
  void SetPolicy(const char* nmb) {
    // The first call for a card adds the policy, later calls edit that same row, so a patient has
    // one policy throughout. Post leaves it pending, and Apply writes it.
    TIBQuery* ins = Dm->IBqryPersInsEdt;
    if (ins->IsEmpty()) {
      ins->Append();
      ins->FieldByName("TPP_CD")->SetValue(2);
      ins->FieldByName("INSC_CD")->SetValue(2);
      ins->FieldByName("PRSINS_POLICY_SER")->SetValue(QStringLiteral("АБ"));
      ins->FieldByName("PRSINS_DT_BEG")->SetValue(QDate(2020, 1, 1));
    } else {
      ins->First();
      ins->Edit();
    }
    ins->FieldByName("PRSINS_POLICY_NMB")->SetValue(QString::fromUtf8(nmb));
    ins->Post();
  }
  // "Применить" as the user presses it once the form shows the edits.
  void Apply() {
    // The button follows the action's state, which must be refreshed after the edits. Clicking a
    // button that is still disabled would do nothing, and the test would wrongly look as if a save
    // had been tried.
    Form->UpdateActions();
    ASSERT_TRUE(Form->actApply->isEnabled());
    Form->btnApply->click();
  }
  // "name|policy number" as stored for the patient of the card.
  QString Stored() {
    // Reads committed data only, so nothing pending or rolled back shows up. The name comes from
    // the history record with the highest number, the latest one, and the policy number is joined
    // to it so that both halves of a save are compared at once.
    return ValueCommitted(QStringLiteral("SELECT (SELECT FIRST 1 PRS_NAME FROM PERSHIST WHERE PRS_ID = %1 ORDER BY "
                                         "PRSHIST_ID DESC) || '|' || PRSINS_POLICY_NMB FROM PERSINS WHERE PRS_CD = %1")
                              .arg(Dm->Person->Id()))
        .toString();
  }
  // A new card kept open by "Применить": the name corrected and the policy
  // edited, the save refused at the policy row B holds (when held), after
  // the name record was written; saved again once B lets go, with the name
  // typed once more when retyped is given.
  void RetryAfterAFailedRecord(bool held, const char* retyped, const char* stored) {
    OpenNew();
    TypeHead(QStringLiteral("Сидорова"), QStringLiteral("Анна"), QStringLiteral("Ильинична"), QStringLiteral("01.02.2003"));
    SetPolicy("777");
    Apply();
    ASSERT_EQ(Form->EdtMode(), 1) << (Boxes.Texts() + Errors.Messages).join(" | ").toStdString();
    // Fixes the starting point: the first save went through and stored both parts, which is what a
    // later refusal must fall back to.
    ASSERT_EQ(Stored(), QStringLiteral("Анна|777"));
    TypeName(QStringLiteral("Анастасия"));
    SetPolicy("888");
    if (held) {
      // B updates the policy row and keeps its transaction open for as long as the lock object
      // lives. The row is released at the end of this block, before the second Apply.
      SqlRowLock lock(Pair.B(), QStringLiteral("UPDATE PERSINS SET PRSINS_POLICY_NMB = '777' WHERE PRS_CD = %1")
                                    .arg(Dm->Person->Id()));
      Boxes.Clear();
      Errors.Messages.clear();
      Apply();
      const QString shown = (Boxes.Texts() + Errors.Messages).join(" | ");
      // The message names the record that failed, here the policy.
      EXPECT_TRUE(shown.contains(QStringLiteral("<Полис>Конфликт блокировок"))) << shown.toStdString();
      // The name record had been written before the policy failed, so finding the old name shows
      // that the whole save was undone and not just its last step.
      EXPECT_EQ(Stored(), QStringLiteral("Анна|777"));
    }
    // Without a retyped name the form must still know that \"Анастасия\" is unsaved, although the
    // failed attempt had already written it once.
    if (retyped) TypeName(QString::fromUtf8(retyped));
    Boxes.Clear();
    Errors.Messages.clear();
    Apply();
    // An empty list means that the retry did not mistake the form's own undone write for a change
    // by another user.
    EXPECT_TRUE((Boxes.Texts() + Errors.Messages).isEmpty()) << (Boxes.Texts() + Errors.Messages).join(" | ").toStdString();
    EXPECT_EQ(Stored(), QString::fromUtf8(stored));
  }
  // Stopped explicitly in TearDown, between closing the form and taking down the base fixture.
  TServerPair Pair;
};
}  // namespace

// A save refused at a record B holds is retried once B lets go: the name
// typed is stored, whether it is retried as it was or corrected once more
// (not refused as changed by another user); without a failing record it is
// stored at once.
TEST_F(PersEdtServerTest, ARetryAfterAFailedRecordStoresTheName) { RetryAfterAFailedRecord(true, nullptr, "Анастасия|888"); }
// The third name differs both from the stored \"Анна\" and from the refused \"Анастасия\", so
// neither can be mistaken for the result.
TEST_F(PersEdtServerTest, ARetryWithAThirdNameStoresIt) { RetryAfterAFailedRecord(true, "Алла", "Алла|888"); }
// With held false the locked attempt is skipped and there is one Apply after the edits, the case
// to compare the two retries with.
TEST_F(PersEdtServerTest, ASaveWithoutAFailingRecordStoresTheName) { RetryAfterAFailedRecord(false, nullptr, "Анастасия|888"); }

namespace {
// Every line edit of the form bound to a text field, on every page.
std::vector<std::pair<QLineEdit*, TField*>> BoundTextEdits(QWidget& form) {
  // The search goes through all nested children, so edits inside the page frames are found as
  // well. An edit without a binder, or with a binder that has no field, is passed over.
  std::vector<std::pair<QLineEdit*, TField*>> edits;
  for (QLineEdit* e : form.findChildren<QLineEdit*>()) {
    const TFieldBinder* b = TFieldBinder::Of(e);
    TField* f = b ? b->Field() : nullptr;
    // Limited to the two text types, since the length comparison in the test makes sense for a
    // column measured in characters.
    if (f && (f->DataType() == ftString || f->DataType() == ftWideString)) edits.emplace_back(e, f);
  }
  return edits;
}
}  // namespace

// No editor takes more than its column holds; a character the database has
// no form for is refused at entry with one box naming the editor's caption,
// and the field keeps its value; a pasted line break is a blank.
TEST_F(PersEdtTest, EveryBoundEditorTakesItsFieldsLength) {
  Open(cIvanova, 1);
  int checked = 0;
  for (int page : {1, 9, 10}) {
    // Later pages may find the edits of earlier ones again, so the counter counts comparisons and
    // not different editors.
    Form->ShowPage(page);
    for (const auto& [e, f] : BoundTextEdits(*Form)) {
      EXPECT_EQ(e->maxLength(), f->Size()) << e->objectName().toStdString() << " " << f->FieldName().toStdString();
      ++checked;
    }
  }
  // Guards against a loop that found no bound editor and so compared nothing.
  EXPECT_GE(checked, 8);
  Form->ShowPage(1);
  QLineEdit* descr = Form->framePrsDoc->dbEdPaspDescr;
  TField* field = Dm->IBqryPersEdt->FieldByName("PRS_PASP_DESCR");
  EXPECT_EQ(descr->maxLength(), 128);
  const QVariant before = field->AsVariant();
  Errors.Messages.clear();
  descr->setFocus();
  descr->selectAll();
  // The last letter, Ә, has no form in the database's character set. The events carry the
  // character as text with an unknown key, so no key code for the letter is needed.
  for (const QChar c : QString::fromUtf8("ОВД Ә")) {  // typed, as a keyboard layout gives them
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(descr, &key);
  }
  // The box itself takes the character; the refusal comes when Return hands the text to the field.
  ASSERT_EQ(descr->text(), QString::fromUtf8("ОВД Ә"));
  QTest::keyClick(descr, Qt::Key_Return);
  // The refusal reaches the application's handler once (the error box).
  EXPECT_EQ(Errors.Messages, QStringList{QString::fromUtf8("Значение не сохранено: поле Кем выдан документ — знак «Ә» не "
                                                           "сохраняется в базе")});
  EXPECT_TRUE(VarSame(field->AsVariant(), before));
  // After the refusal the box shows the field's value again, not the rejected text.
  EXPECT_EQ(descr->text(), field->Text());
  // A pasted line break never reaches the field.
  Errors.Messages.clear();
  // The vertical tab stands for a line break carried over by pasting. It is replaced on the way to
  // the field instead of being refused, so no message appears.
  descr->setText(QString::fromUtf8("ОВД\u000Bг. Тюмени"));
  QTest::keyClick(descr, Qt::Key_Return);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // A result of -1 means that no forbidden character was found in the stored text.
  EXPECT_EQ(XmlForbiddenChar(field->AsString()), -1) << field->AsString().toStdString();
  EXPECT_TRUE(field->AsString().startsWith(QString::fromUtf8("ОВД"))) << field->AsString().toStdString();
}
