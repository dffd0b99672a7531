// The oncology cases window, offscreen: the one window the openers share,
// the owner's cases in bold, the "Создал" texts of the three owners and
// deleting the selected case.
#include "HospSheetFixture.h"

#include "ClinicalForms.h"
#include "DBGridEh.h"
#include "DataSet.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "PersForms.h"
#include "PrsSlOnc.h"
#include "PrsSlOncEdt.h"
#include "PrsSlOncPartEdt.h"
#include "PrsSlOncCnslEdt.h"
#include "PrsSlOncDgnstEdt.h"
#include "PrsSlOncDirEdt.h"
#include "PrsSlOncUslEdt.h"
#include "PrsSlOncUslMedEdt.h"
#include "PrsSlOncUslMedInjEdt.h"
#include <QDateEdit>
#include <QPushButton>
#include "DMPrsSlOncEdt.h"
#include "DMPrsSlOnc.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <QPointer>

namespace {

// Fixture for the list window: it seeds four cases with three kinds of owner and opens the window
// through the same function the program's openers use. The tests then look at the window's data
// set, its actions and the table itself.
class PrsSlOncWinTest : public HospSheetTest {
protected:
  // The forms must be registered and the global facade set before Show is called. The rows go in
  // parents first: doctor, service code, visit, visit services, then the cases that point at them.
  void SetUp() override {
    HospSheetTest::SetUp();
    RegisterClinicalForms();
    gFormFacade = new TFormFacade(DtMdObj(), &FWindows, nullptr);
    ExecCommitted({
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (61, 'Акулова А.И.')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (62, 'B01.027', 'Прием онколога')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (70, 100, '05.03.2024', 61)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (71, 70, 62)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (72, 70, 62)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (73, '01.03.2024')",
        "UPDATE PERSCURS SET MDPRSSET_ID = 61 WHERE PRSCS_CD = 801",
        // Two cases of service 71, one of the open case 73, one of course 801 whose suspicion service 72 removed.
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (1, 100, 71, "
        "'05.03.2024', 1)",
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (2, 100, 71, "
        "'06.03.2024', 0)",
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSL_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (3, 100, 73, "
        "'07.03.2024', 0)",
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSCS_ID, PRSSLONC_DT, PRSSLONC_SUSP, VISUSL_ONCSUSP_END_ID) "
        "VALUES (4, 100, 801, '08.03.2024', 1, 72)",
    });
  }
  // The window goes first, while the facade and the database it was opened with still exist. A
  // test may already have closed the window; Win is then null and deleting null does nothing.
  void TearDown() override {
    delete Win.data();
    delete gFormFacade;
    gFormFacade = nullptr;
    HospSheetTest::TearDown();
  }
  // Exactly one of the three owner ids is given in each call, and -1 stands for an absent owner.
  // Win keeps the first window, so comparing a later return value with Win shows whether the
  // window was reused.
  TfrmPrsSlOnc* Show(int visUsl, int prsSl, int prsCs) {
    auto* f = qobject_cast<TfrmPrsSlOnc*>(ShowPrsSlOncForm(nullptr, QStringLiteral("Случай ЗНО"), 100, visUsl, prsSl, prsCs));
    if (!Win) Win = f;
    return f;
  }
  // Needs an open window, as Win is dereferenced without a check.
  TDataSet* List() const { return Win->DtMd()->IBqryPrsSlOnc; }
  QString Descr(int id, const char* field = "C_PRSSLONC_DESCR") const {
    return VarToStr(List()->Lookup("PRSSLONC_ID", id, QLatin1String(field)));
  }
  // Kind 0 asks whether the opener owns the case, kind 1 whether the opening service is the one
  // that removed its suspicion. The rows are read by number, so the selected record stays where
  // the test put it.
  bool Bold(int id, int kind = 0) const {
    for (int r = 0; r < List()->RecordCount(); ++r)
      if (List()->RowValue(r, List()->FieldByName("PRSSLONC_ID")->Index()).toInt() == id) return Win->RowIsOwn(r, kind);
    // An id that is not listed also gives false, so a negative check means something only once the
    // record count is known.
    return false;
  }

  // The facade gets this list's address, so the list has to outlive it; TearDown deletes the
  // facade before members are destroyed.
  TStringList FWindows;
  // A QPointer turns null when the window is destroyed, which lets the first test see the closing
  // and keeps TearDown from deleting twice.
  QPointer<TfrmPrsSlOnc> Win;
};

TEST_F(PrsSlOncWinTest, OpenersShareOneWindowThatFollowsTheirBinding) {
  MsgRecorder rec;
  ASSERT_NE(FindFormClass("TfrmPrsSlOnc"), nullptr);
  Show(71, -1, -1);
  ASSERT_TRUE(Win);
  EXPECT_TRUE(Win->lblPrsDescr->text().contains("Иванова"));
  ASSERT_EQ(List()->RecordCount(), 4);
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 1);  // on the service's first case
  // The text is put together from three tables: the date of visit 70, code B01.027 of service 62
  // and the name of doctor 61.
  EXPECT_EQ(Descr(1), "РУ: 05.03.2024/B01.027/; Акулова А.И.");
  EXPECT_EQ(Descr(3), "ЗС: ; ");  // the case is not closed yet
  EXPECT_EQ(Descr(4), "КС/ДС: 01.03.2024; Акулова А.И.");
  // Service 72 belongs to the same visit 70 and has the same code as service 71, so the removal
  // text equals the owner text of case 1.
  EXPECT_EQ(Descr(4, "C_PRSSLONC_SUSP_END_DESCR"), "РУ: 05.03.2024/B01.027/; Акулова А.И.");
  EXPECT_EQ(Descr(1, "C_PRSSLONC_SUSP_END_DESCR"), "");
  EXPECT_TRUE(Bold(1) && Bold(2));
  // Case 4 had its suspicion removed by service 72, and the opener here is 71, so neither kind
  // marks it.
  EXPECT_FALSE(Bold(3) || Bold(4) || Bold(4, 1));
  EXPECT_TRUE(Win->actPrsSlOncDel->isEnabled());
  SaveScreenshot(*Win, "frmPrsSlOnc");

  // Another opener re-targets the same window: a course, then the removing service.
  EXPECT_EQ(Show(-1, -1, 801), Win.data());
  EXPECT_EQ(Win->PrsCsId().toInt(), 801);
  // The ids passed as -1 must end up cleared; a leftover 71 would keep cases 1 and 2 bold under
  // the course.
  EXPECT_TRUE(VarIsClear(Win->VisUslId()) && VarIsClear(Win->PrsSlId()));
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 4);
  EXPECT_TRUE(Bold(4));
  // Course 801 owns case 4, but the removal is recorded for service 72, so kind 1 stays off.
  EXPECT_FALSE(Bold(1) || Bold(4, 1));
  // Service 72 owns no case and only removed the suspicion of case 4, so the two marks swap: kind
  // 1 on, kind 0 off.
  Show(72, -1, -1);
  EXPECT_TRUE(Bold(4, 1));
  EXPECT_FALSE(Bold(4));
  Show(-1, 73, -1);
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 3);
  EXPECT_TRUE(Bold(3));
  EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join("|").toStdString();
  // Closing frees the window; the next opener makes a new one.
  Win->close();
  // No event loop runs between close and the check, so the deferred delete has to be delivered by
  // hand before Win can become null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Win);
  Win = Show(71, -1, -1);
  EXPECT_TRUE(Win);
}

TEST_F(PrsSlOncWinTest, DeleteRemovesTheSelectedCaseAndKeepsOneWithReferrals) {
  MsgRecorder rec;
  // Referral 123 points at case 3, which makes that case the one whose deletion must be refused.
  ExecCommitted({"INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSSLONC_ID) VALUES (123, 100, '05.03.2024', 3)"});
  Show(71, -1, -1);
  // The second case of one service goes, the first stays.
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 2));
  // The recorder answers the question in place of a user; true confirms it, false is Cancel.
  rec.SetAnswer(true);
  Win->actPrsSlOncDel->trigger();
  EXPECT_EQ(rec.Texts(), QStringList({"Удалить данные для случая ЗНО?", "Данные для случая ЗНО удалены успешно!"}));
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 2"), 0);
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 1"), 1);
  EXPECT_EQ(List()->RecordCount(), 3);
  // Refused while referrals exist: the keys are listed and the row stays.
  rec.Clear();
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 3));
  Win->actPrsSlOncDel->trigger();
  // The question and the refusal: the delete was confirmed, and the check for referrals came after
  // it.
  ASSERT_EQ(rec.Texts().size(), 2);
  EXPECT_TRUE(rec.Last().contains("'123'"));
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 3"), 1);
  EXPECT_EQ(List()->RecordCount(), 3);
  // The selection must still be on the refused case, not back on the first row.
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 3);
  // Cancel deletes nothing.
  rec.Clear();
  rec.SetAnswer(false);
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 1));
  Win->actPrsSlOncDel->trigger();
  // Cases 1, 3 and 4 are left: four were seeded and only case 2 was deleted.
  EXPECT_EQ(Count("PERSSLONC"), 3);
}

// ---- the case editor, opened from the list's "Добавить" and "Изменить" ----------

class PrsSlOncEdtWinTest : public PrsSlOncWinTest {
protected:
  // Service 71 gets diagnoses C50 and C162, and the classifier rows are split between rubrics C50
  // and C16, so a list filled for the wrong rubric shows up. The generator is set to 40, clear of
  // the seeded ids 1 to 4, so the first new case gets 41.
  void SetUp() override {
    PrsSlOncWinTest::SetUp();
    ExecCommitted({
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (901, 'C50', 'Рак молочной железы')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (902, 'C162', 'Рак желудка')",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 71, 'C50', 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (2, 71, 'C162', 1)",
        "INSERT INTO ONCSTAGE (ONCSTG_ID, ONCSTG_CD, ONCSTG_DT_BEG, DSUN_CD) VALUES (1, 'II', '01.01.2020', 'C50')",
        "INSERT INTO ONCSTAGE (ONCSTG_ID, ONCSTG_CD, ONCSTG_DT_BEG, DSUN_CD) VALUES (2, 'III', '01.01.2020', 'C16')",
        "INSERT INTO ONCTUMOR (ONCTMR_ID, ONCTMR_CD, ONCTMR_NAME, ONCTMR_DT_BEG, DSUN_CD) VALUES (3, 'T1', "
        "'Опухоль до 2 см', '01.01.2020', 'C16')",
        "INSERT INTO ONCNODE (ONCND_ID, ONCND_CD, ONCND_NAME, ONCND_DT_BEG, DSUN_CD) VALUES (4, 'N0', 'Нет', "
        "'01.01.2020', 'C16')",
        "INSERT INTO ONCMETSTS (ONCMTS_ID, ONCMTS_CD, ONCMTS_NAME, ONCMTS_DT_BEG, DSUN_CD) VALUES (5, 'M0', 'Нет', "
        "'01.01.2020', 'C16')",
        "INSERT INTO PERSSLONCDIAGNST (PRSSLONCDGNST_ID, PRSSLONC_ID, PRSSLONCDGNST_DT, DGNSTINDTP_ID) VALUES (1, 2, "
        "'06.03.2024', 2)",
        "SET GENERATOR GEN_PRSSLONC_ID TO 40",
    });
  }
  // Runs check inside the modal editor the list opens; the editor is closed afterwards in any case.
  void OnEditor(std::function<void(TfrmPrsSlOncEdt*)> check) {
    // The action that opens the editor blocks until it closes, so the check has to be queued: a
    // zero timer fires once the editor's own event loop runs. A failed ASSERT leaves only check,
    // so the reject after it still runs and the test does not hang. Since check might not run at
    // all, the tests set a flag in it and test the flag afterwards.
    Win->OnCaseEditor = [check](TfrmPrsSlOncEdt* e) {
      QTimer::singleShot(0, e, [e, check] {
        check(e);
        if (e->isVisible()) e->reject();
      });
    };
  }
  // Setting the index in code does not emit activated, which Qt sends only for a user's choice, so
  // it is emitted here to reach the editor's handlers.
  static void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // Runs act inside every part dialog the editor opens (its class name
  // recorded in Parts), closing it with Cancel when act left it open.
  void OnPart(TfrmPrsSlOncEdt* e, std::function<void(TfrmPrsSlOncPartEdt*)> act) {
    // The same queued scheme one level deeper, for a dialog opened from the editor. The class name
    // is recorded before act runs, so Parts also shows dialogs that were cancelled. With a null
    // act the dialog is just cancelled.
    e->OnPartDialog = [this, act](TfrmPrsSlOncPartEdt* d) {
      Parts << d->metaObject()->className();
      QTimer::singleShot(0, d, [d, act] {
        if (act) act(d);
        if (d->isVisible()) d->reject();
      });
    };
  }
  // Finds the button by its object name; every part dialog used with it must have a btnOk, because
  // the result is not checked.
  static void PartOk(QWidget* d) { d->findChild<QPushButton*>("btnOk")->click(); }
  // Grows over the whole test in the order of opening; a test that counts dialogs per step has to
  // clear it itself.
  QStringList Parts;
  static QStringList Items(QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }
};

TEST_F(PrsSlOncEdtWinTest, NewCaseStartsAsSuspicionAndATreatedCaseNeedsItsStage) {
  MsgRecorder rec;
  Show(71, -1, -1);
  ASSERT_TRUE(Win->actPrsSlOncIns->isEnabled());
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    EXPECT_TRUE(e->lblPrsDescr->text().contains("Иванова"));
    EXPECT_TRUE(e->rdBthPrsSlOncSusp->isChecked());
    EXPECT_TRUE(e->grBxPrsSlOnc->isHidden());
    for (int tab : {2, 3, 4}) EXPECT_FALSE(e->pgCtrl->isTabVisible(tab)) << tab;
    EXPECT_TRUE(e->pgCtrl->isTabVisible(0) && e->pgCtrl->isTabVisible(1));
    EXPECT_TRUE(e->chBxPrsSlOncSuspEnd->isEnabled());
    // Ins, Edt and Del share one numbering: 0 is referrals, 1 consiliums, 2 diagnostics, 4
    // services, 5 medicines and 6 injections.
    EXPECT_TRUE(e->Ins[0]->isEnabled());
    EXPECT_FALSE(e->Ins[6]->isEnabled());  // no medicine to inject
    SaveScreenshot(*e, "frmPrsSlOncEdt_susp");
    // An unsaved case asks before a referral is added; Cancel writes and adds nothing.
    bool dialog = false;
    // Set directly rather than through OnPart, as no dialog is expected. The hook refers to a
    // local flag, so it is taken off again before this check ends.
    e->OnPartDialog = [&](TfrmPrsSlOncPartEdt*) { dialog = true; };
    rec.SetAnswer(false);
    e->Ins[0]->trigger();
    EXPECT_EQ(rec.Texts(), QStringList({"Случай ЗНО еще не записан в БД. Записать?"}));
    EXPECT_FALSE(dialog);
    EXPECT_EQ(Count("PERSSLONC"), 4);
    EXPECT_EQ(e->DataModule()->IBqryPrsSlOncDirEdt->RecordCount(), 0);
    e->OnPartDialog = nullptr;
    // Treatment: the case panel, the three tabs and the binding's diagnoses.
    e->rdBthPrsSlOncUsl->click();
    EXPECT_FALSE(e->grBxPrsSlOnc->isHidden());
    for (int tab : {2, 3, 4}) EXPECT_TRUE(e->pgCtrl->isTabVisible(tab)) << tab;
    EXPECT_FALSE(e->chBxPrsSlOncSuspEnd->isEnabled());
    // A visit service offers its first oncology diagnosis; the stages of its rubric.
    EXPECT_EQ(Items(e->cmbBxDgns), QStringList({"", "C16.2, Рак желудка"}));
    Choose(e->cmbBxDgns, 1);
    // C162 belongs to rubric C16, which has only stage III; stage II is seeded for C50 and must
    // not appear.
    EXPECT_EQ(Items(e->cmbBxOncStage), QStringList({"", "III"}));
    e->edWeight->setText("64");
    SaveScreenshot(*e, "frmPrsSlOncEdt_usl");
    rec.Clear();
    e->actOk->trigger();
    // One message for the first missing value, although the tumour, nodes and metastases are empty
    // as well; they are asked for only after the stage is filled in.
    EXPECT_EQ(rec.Texts(), QStringList({"Не указано значение 'Стадия заболевания'!"}));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(Count("PERSSLONC"), 4);
    Choose(e->cmbBxOncStage, 1);
    // An adult's first visit needs the tumour, nodes and metastases too.
    rec.Clear();
    e->actOk->trigger();
    EXPECT_EQ(rec.Texts(), QStringList({"Не указано значение 'Опухоль'!"}));
    EXPECT_EQ(Items(e->cmbBxOncTumor), QStringList({"", "T1, Опухоль до 2 см"}));
    for (QComboBox* b : {e->cmbBxOncTumor, e->cmbBxOncNode, e->cmbBxOncMetsts}) Choose(b, 1);
    // The open list is as wide as its widest item and 25 pixels.
    e->cmbBxOncTumor->showPopup();
    EXPECT_GE(e->cmbBxOncTumor->view()->minimumWidth(),
              QFontMetrics(e->cmbBxOncTumor->font()).horizontalAdvance("T1, Опухоль до 2 см") + 25);
    e->cmbBxOncTumor->hidePopup();
    // The expected text with its semicolon is exactly 20 characters, so this checks the start of
    // the tooltip and leaves the rest open.
    EXPECT_EQ(e->lblTmrDescr->toolTip().left(20), QString("T1, Опухоль до 2 см;").left(20));
    rec.Clear();
    e->actOk->trigger();
    EXPECT_FALSE(e->isVisible());
  });
  rec.Clear();
  Win->actPrsSlOncIns->trigger();
  EXPECT_TRUE(ran);
  // The row must hold the classifier ids behind the chosen texts: stage 2, tumour 3, metastases 5,
  // and the diagnosis without its dot.
  EXPECT_EQ(Count("PERSSLONC", "WHERE VISUSL_ID = 71 AND PRSSLONC_SUSP = 0 AND DSUN_CD = 'C162' AND ONCSTG_ID = 2 AND ONCTMR_ID = 3 AND ONCMTS_ID = 5 "
                               "AND PRSSLONC_WEIGHT = 64"),
            1);
  EXPECT_EQ(List()->RecordCount(), 5);
  EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join("|").toStdString();
}

TEST_F(PrsSlOncEdtWinTest, EditKeepsListsOfEmptyDiagnosisAndAsksDiagnosticDeleteByTypeNumber) {
  MsgRecorder rec;
  Show(71, -1, -1);
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 2));
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    EXPECT_TRUE(e->rdBthPrsSlOncUsl->isChecked());
    EXPECT_FALSE(e->grBxPrsSlOnc->isHidden());
    Choose(e->cmbBxDgns, 1);  // C16.2: the stages of its rubric
    EXPECT_EQ(Items(e->cmbBxOncStage), QStringList({"", "III"}));
    // Going back to the empty diagnosis clears the field but keeps the stages of C16.2 in the
    // list.
    Choose(e->cmbBxDgns, 0);
    EXPECT_EQ(Items(e->cmbBxOncStage), QStringList({"", "III"}));
    EXPECT_TRUE(e->DataModule()->IBqryPrsSlOncEdt->FieldByName("DSUN_CD")->IsNull());
    // "Изменить" of the diagnostic row: its type shown, the date ticked goes into the cached row.
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      auto* g = static_cast<TfrmPrsSlOncDgnstEdt*>(d);
      EXPECT_EQ(g->cmbBxDgnstIndTp->currentText(), "Маркер / иммуногистохимия (ИГХ)");
      EXPECT_TRUE(g->chBxPrsSlOncDgnstDt->isChecked());
      g->dtTmPckPrsSlOncDgnstDt->setDate(QDate(2024, 3, 9));
      PartOk(g);
    });
    // The trigger returns only after the dialog has closed, so the cached row can be read on the
    // next line.
    e->Edt[2]->trigger();
    EXPECT_EQ(e->DataModule()->IBQryPrsSlOncDgnstEdt->FieldByName("PRSSLONCDGNST_DT")->AsDate(), QDate(2024, 3, 9));
    e->OnPartDialog = nullptr;
    // The diagnostic row is asked for with its type number; Cancel keeps it.
    ASSERT_TRUE(e->Del[2]->isEnabled());
    rec.SetAnswer(false);
    e->Del[2]->trigger();
    // The question shows the date just put into the cached row, 09.03.2024, not the 06.03.2024
    // still in the table.
    EXPECT_EQ(rec.Last(), "Удалить запись с Дата: '09.03.2024' Тип диагностического показателя: '2'?");
    EXPECT_EQ(e->DataModule()->IBQryPrsSlOncDgnstEdt->RecordCount(), 1);
    rec.SetAnswer(true);
    e->Del[2]->trigger();
    EXPECT_EQ(e->DataModule()->IBQryPrsSlOncDgnstEdt->RecordCount(), 0);
    EXPECT_TRUE(e->actApply->isEnabled());
    // "Отмена" drops the cached delete.
    e->actCancel->trigger();
  });
  Win->actPrsSlOncEdt->trigger();
  EXPECT_TRUE(ran);
  // The changed date and the delete lived only in the editor's cache, so cancelling leaves the
  // stored row in place.
  EXPECT_EQ(Count("PERSSLONCDIAGNST"), 1);
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 2 AND DSUN_CD IS NULL"), 1);
}

// Case 4 starts with its removal mark held by service 72. Opened from course 801 and saved, the
// mark moves to the course and the service column is emptied, so only one owner holds it.
TEST_F(PrsSlOncEdtWinTest, SavingTheRemovalMarkFromACourseWritesTheCourse) {
  MsgRecorder rec;
  Show(-1, -1, 801);
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 4));
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    EXPECT_TRUE(e->rdBthPrsSlOncSusp->isChecked());
    EXPECT_TRUE(e->chBxPrsSlOncSuspEnd->isChecked());
    EXPECT_FALSE(e->actApply->isEnabled());  // nothing changed yet
    // OK writes the mark even though "Применить" is disabled and the user changed nothing.
    e->actOk->trigger();
    EXPECT_FALSE(e->isVisible());
  });
  Win->actPrsSlOncEdt->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 4 AND PRSCS_ONCSUSP_END_ID = 801 AND VISUSL_ONCSUSP_END_ID IS "
                               "NULL"),
            1);
  // Unticking removes the mark; "Применить" writes it and keeps the window open.
  ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    EXPECT_TRUE(e->chBxPrsSlOncSuspEnd->isChecked());
    // A click is used because setChecked would not emit clicked.
    e->chBxPrsSlOncSuspEnd->click();
    ASSERT_TRUE(e->actApply->isEnabled());
    e->actApply->trigger();
    // Applying leaves the editor open, and OnEditor then closes it with reject; the count after
    // the trigger shows that the applied change survives this.
    EXPECT_TRUE(e->isVisible());
    EXPECT_FALSE(e->actApply->isEnabled());
  });
  Win->actPrsSlOncEdt->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 4 AND PRSCS_ONCSUSP_END_ID IS NULL"), 1);
  EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join("|").toStdString();
}

TEST_F(PrsSlOncEdtWinTest, ServiceDeleteAsksByTypeAndRemovesItAtOnce) {
  ExecCommitted({
      "INSERT INTO ONCUSLTP (ONCUSLTP_ID, ONCUSLTP_NAME) VALUES (1, 'Хирургическое лечение')",
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID) VALUES (1, 2, 1)",
  });
  MsgRecorder rec;
  Show(71, -1, -1);
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 2));
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    EXPECT_TRUE(e->pgCtrl->isTabVisible(4));
    ASSERT_TRUE(e->Del[4]->isEnabled());
    EXPECT_FALSE(e->Del[5]->isEnabled());  // no medicines
    rec.SetAnswer(true);
    e->Del[4]->trigger();
    EXPECT_EQ(rec.Texts(), QStringList({"Удалить запись с Тип услуги: 'Хирургическое лечение'?"}));
    // The row is gone while the editor is still open. A service is deleted in the database
    // directly, unlike a diagnostic row, which waits for the case to be saved, so the later cancel
    // does not bring it back.
    EXPECT_EQ(Count("PERSSLONCUSL"), 0);
    EXPECT_FALSE(e->Del[4]->isEnabled());
    e->actCancel->trigger();
  });
  Win->actPrsSlOncEdt->trigger();
  EXPECT_TRUE(ran);
}

TEST_F(PrsSlOncEdtWinTest, TabsAddThroughTheirDialogsAfterTheCaseIsSaved) {
  // The medicine needs the whole chain: scheme sh001, drug 20 and the link 30 between them with an
  // external code, all valid on the case's date.
  ExecCommitted({
      "INSERT INTO ONCCONSIL (ONCCNSL_ID, ONCCNSL_NAME, ONCCNSL_DT_BEG) VALUES (1, 'Определена тактика', '01.01.2020')",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_DT_BEG) VALUES (900, '720900', 'Онкодиспансер', '72', "
      "'01.01.2000')",
      "INSERT INTO DIRKIND (DIRKND_ID, DIRKND_NAME, DIRKND_DT_BEG) VALUES (1, 'К онкологу', '01.01.2020')",
      "INSERT INTO ONCUSLTP (ONCUSLTP_ID, ONCUSLTP_NAME, ONCUSLTP_DT_BEG) VALUES (2, 'Лекарственное', '01.01.2020')",
      "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (10, 'sh001', 'Схема', "
      "'01.01.2020')",
      "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG) VALUES (20, '000123', 'Цисплатин', "
      "'01.01.2020')",
      "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) VALUES (30, 20, "
      "'sh001', 'X1', '01.01.2020')",
  });
  MsgRecorder rec;
  Show(71, -1, -1);
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    TDtMdPrsSlOncEdt* dm = e->DataModule();
    // A consilium of the new suspicion: the case is written first, the consilium cached.
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      auto* c = static_cast<TfrmPrsSlOncCnslEdt*>(d);
      Choose(c->cmbBxOncCnsl, 1);
      PartOk(c);
    });
    rec.SetAnswer(true);
    e->Ins[1]->trigger();
    EXPECT_EQ(rec.Texts(), QStringList({"Случай ЗНО еще не записан в БД. Записать?"}));
    // Only the case itself is written here, four seeded and one new; the consilium stays in the
    // cache, which is why "Применить" is enabled again.
    EXPECT_EQ(Count("PERSSLONC"), 5);
    EXPECT_EQ(dm->IBqryPrsSlOncCnslEdt->RecordCount(), 1);
    EXPECT_EQ(dm->IBqryPrsSlOncCnslEdt->FieldByName("ONCCNSL_NAME")->AsString(), "Определена тактика");
    EXPECT_TRUE(e->actApply->isEnabled());
    // A referral of kind 1 to an institution, cached as well.
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      auto* r = static_cast<TfrmPrsSlOncDirEdt*>(d);
      // The item text joins the region, code and name of the institution; findText gives -1 for
      // any other wording, which would leave nothing selected.
      r->cmbBxLpu->setCurrentIndex(r->cmbBxLpu->findText("72, 720900, Онкодиспансер"));
      Choose(r->cmbBxDirKnd, 1);
      PartOk(r);
    });
    e->Ins[0]->trigger();
    EXPECT_EQ(dm->IBqryPrsSlOncDirEdt->RecordCount(), 1);
    EXPECT_EQ(dm->IBqryPrsSlOncDirEdt->FieldByName("DIRKND_NAME")->AsString(), "К онкологу");
    EXPECT_EQ(dm->IBqryPrsSlOncDirEdt->FieldByName("LPU_CD")->AsString(), "720900");
    // Treatment: a drug-therapy service, written at once and shown for the saved case.
    e->rdBthPrsSlOncUsl->click();
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      auto* u = static_cast<TfrmPrsSlOncUslEdt*>(d);
      Choose(u->cmbBxOncUslTp, 1);
      PartOk(u);
    });
    rec.Clear();
    e->Ins[4]->trigger();
    // The new case has id 41, the first value after the generator's 40. The case is already
    // stored, so no question comes before the service is written.
    EXPECT_EQ(Count("PERSSLONCUSL", "WHERE ONCUSLTP_ID = 2 AND PRSSLONC_ID = 41"), 1);
    EXPECT_EQ(dm->IBqryPrsSlOncUsl->RecordCount(), 1);
    EXPECT_FALSE(e->Ins[6]->isEnabled());
    // Its medicine, then an injection of it, through the double click on the empty grid's Add.
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      auto* m = static_cast<TfrmPrsSlOncUslMedEdt*>(d);
      m->edMdThrSchCd->setText("sh001");
      // Called by hand because setText moves no focus, so the field's exit handling, which looks
      // the scheme up by its code, would not run.
      m->edMdThrSchCdExit();
      m->cmbBxMdPrep->setCurrentIndex(1);
      PartOk(m);
    });
    e->Ins[5]->trigger();
    EXPECT_EQ(dm->IBqryPrsSlOncUslMed->RecordCount(), 1);
    EXPECT_EQ(dm->IBqryPrsSlOncUslMed->FieldByName("C_MDPREP_DESCR")->AsString(), "000123, Цисплатин");
    ASSERT_TRUE(e->Ins[6]->isEnabled());
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      auto* i = static_cast<TfrmPrsSlOncUslMedInjEdt*>(d);
      i->dtTmPckInjDt->setDate(QDate(2024, 3, 5));
      i->edInpQtty->setText("2.25");
      PartOk(i);
    });
    e->Ins[6]->trigger();
    EXPECT_EQ(dm->IBqryPrsSlOncUslMedInj->RecordCount(), 1);
    // Editing the injection shows its quantities.
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      // 2.25 was typed and comes back as 2.250, since quantities are kept with three decimals. The
      // dialog is left open here and OnPart cancels it.
      EXPECT_EQ(static_cast<TfrmPrsSlOncUslMedInjEdt*>(d)->edInpQtty->text(), "2.250");
    });
    e->Edt[6]->trigger();
    EXPECT_EQ(Parts, QStringList({"TfrmPrsSlOncCnslEdt", "TfrmPrsSlOncDirEdt", "TfrmPrsSlOncUslEdt", "TfrmPrsSlOncUslMedEdt",
                                  "TfrmPrsSlOncUslMedInjEdt", "TfrmPrsSlOncUslMedInjEdt"}));
    EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join("|").toStdString();
    // "Отмена" drops the cached consilium; the services stay written.
    e->actCancel->trigger();
  });
  Win->actPrsSlOncIns->trigger();
  EXPECT_TRUE(ran);
  // The consilium and the referral were only cached, so cancelling drops both, while the service,
  // its medicine and the injection were written when their dialogs were accepted.
  EXPECT_EQ(Count("PERSSLONCCONSIL") + Count("PERSDIR"), 0);
  EXPECT_EQ(Count("PERSSLONCUSLMEDINJ", "WHERE PRSSLONCUSLMDINJ_INP_QTTY = 2.25"), 1);
}

TEST_F(PrsSlOncEdtWinTest, MedicinesOnlyUnderDrugTherapyOrChemoradiation) {
  // One service of each type 1 to 4 under case 2, so every type can be tried in a single editor.
  ExecCommitted({
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (11, 2, 1, 0)",
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (12, 2, 2, 0)",
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (13, 2, 3, 0)",
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (14, 2, 4, 0)",
  });
  MsgRecorder rec;
  Show(71, -1, -1);
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 2));
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    OnPart(e, nullptr);
    for (const auto& [type, allowed] : {std::pair{1, false}, std::pair{2, true}, std::pair{3, false}, std::pair{4, true}}) {
      // Adding a medicine acts on the selected service, so the row of the wanted type has to be
      // made current first.
      ASSERT_TRUE(e->DataModule()->IBqryPrsSlOncUsl->Locate("ONCUSLTP_ID", type));
      rec.Clear();
      Parts.clear();
      e->Ins[5]->trigger();
      // For types 1 and 3 the refusal has to come before the dialog opens, so no dialog may be
      // recorded.
      EXPECT_EQ(Parts.size(), allowed ? 1 : 0) << type;
      EXPECT_EQ(rec.Texts(), allowed ? QStringList()
                                     : QStringList({"Данные о лекарственном препарате вводятся только для типа "
                                                    "услуги равном 2 или 4."}))
          << type;
    }
    e->actCancel->trigger();
  });
  Win->actPrsSlOncEdt->trigger();
  EXPECT_TRUE(ran);
}

// A new case whose first save failed is still not in the database: a
// service added then asks to save the case first, and Cancel writes nothing.
TEST_F(PrsSlOncEdtWinTest, ServiceAfterFailedFirstSaveAsks) {
  ExecCommitted({"INSERT INTO ONCCNTR (ONCCNTR_ID, ONCCNTR_NAME) VALUES (1, 'Отказ')",
                 "INSERT INTO ONCUSLTP (ONCUSLTP_ID, ONCUSLTP_NAME, ONCUSLTP_DT_BEG) VALUES (2, 'Лекарственное', "
                 "'01.01.2020')"});
  MsgRecorder rec;
  Show(71, -1, -1);
  const int cases = Count("PERSSLONC");
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    TDtMdPrsSlOncEdt* dm = e->DataModule();
    // Two contraindications of the same key: the first save fails and is rolled back.
    for (int i = 0; i < 2; ++i) {
      // Both rows go into the cache without complaint; the equal keys clash only when the save
      // writes them, after the case row has been part of the same transaction.
      dm->PrepareCntr(3);
      dm->PrsSlOncCntr.OncCntrId = 1;
      dm->PostCntr(3);
    }
    // The rows were added through the data module and not through the window, so the action states
    // are refreshed by hand.
    e->UpdateActions();
    ASSERT_TRUE(e->actApply->isEnabled());
    e->actApply->trigger();
    EXPECT_FALSE(rec.Boxes().empty());
    EXPECT_EQ(Count("PERSSLONC"), cases);
    // The rollback also has to undo the editor's idea that the case exists; otherwise the service
    // below would be written for a case that is not in the table.
    EXPECT_FALSE(dm->CaseStored());
    e->rdBthPrsSlOncUsl->click();
    // No dialog is expected, but if one opened it would be accepted and write a service, and the
    // checks on Parts and the table would then fail.
    OnPart(e, [](TfrmPrsSlOncPartEdt* d) {
      Choose(static_cast<TfrmPrsSlOncUslEdt*>(d)->cmbBxOncUslTp, 1);
      PartOk(d);
    });
    rec.Clear();
    rec.SetAnswer(false);
    e->Ins[4]->trigger();
    EXPECT_EQ(rec.Texts(), QStringList({"Случай ЗНО еще не записан в БД. Записать?"}));
    EXPECT_TRUE(Parts.isEmpty());
    EXPECT_EQ(Count("PERSSLONCUSL"), 0);
    e->actCancel->trigger();
  });
  Win->actPrsSlOncIns->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(Count("PERSSLONCUSL"), 0);
}

// The medicines shown are those of the selected service, not of every
// service of the case: a radiotherapy service lists none and deletes none.
TEST_F(PrsSlOncEdtWinTest, MedicinesFollowTheirService) {
  // The only medicine belongs to service 12 of type 2; service 13 of type 3 has none, although
  // both are under case 2.
  ExecCommitted({
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (12, 2, 2, 0)",
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (13, 2, 3, 0)",
      "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (10, 'sh001', 'Схема', "
      "'01.01.2020')",
      "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG) VALUES (20, '000123', 'Цисплатин', "
      "'01.01.2020')",
      "INSERT INTO PERSSLONCUSLMED (PRSSLONCUSLMD_ID, PRSSLONCUSL_ID, MDTHRSCH_ID, MDPREP_ID) VALUES (1, 12, 10, 20)",
  });
  MsgRecorder rec;
  Show(71, -1, -1);
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 2));
  bool ran = false;
  OnEditor([&](TfrmPrsSlOncEdt* e) {
    ran = true;
    TDtMdPrsSlOncEdt* dm = e->DataModule();
    // Type 3 comes first and type 2 second, so the list must be empty for one service and fill
    // again when the selection moves.
    for (const auto& [type, medicines] : {std::pair{3, 0}, std::pair{2, 1}}) {
      ASSERT_TRUE(dm->IBqryPrsSlOncUsl->Locate("ONCUSLTP_ID", type));
      e->UpdateActions();
      EXPECT_EQ(dm->IBqryPrsSlOncUslMed->RecordCount(), medicines) << type;
      EXPECT_EQ(e->Del[5]->isEnabled(), medicines > 0) << type;
    }
    e->actCancel->trigger();
  });
  Win->actPrsSlOncEdt->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(Count("PERSSLONCUSLMED"), 1);
}

TEST_F(PrsSlOncEdtWinTest, EditorOfAnUnknownPatientShowsTheErrorAndCloses) {
  MsgRecorder rec;
  // Patient 999 does not exist. The data module is declared before the window, so the window that
  // uses it is destroyed first.
  TDtMdPrsSlOncEdt dm(nullptr, DtMdObj(), 999, -1, QVariant(71), VarNull(), VarNull());
  std::unique_ptr<TfrmPrsSlOncEdt> e(TFormBase::CreateObj<TfrmPrsSlOncEdt>(nullptr, DtMdObj()));
  e->SetDataModule(&dm);
  QTimer::singleShot(5000, e.get(), [&] { e->reject(); });  // a window left open fails below
  EXPECT_EQ(e->exec(), QDialog::Rejected);
  // Exactly one box: the error must not be repeated as the window closes itself.
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_FALSE(rec.Last().isEmpty());
  // The failed opening must not leave the case's data set open.
  EXPECT_FALSE(dm.IBqryPrsSlOncEdt->Active());
}

}  // namespace
