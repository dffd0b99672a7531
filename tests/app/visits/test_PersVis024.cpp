// The 024 visit window on the 024 fixture, offscreen: the opening, the BCG
// size, the active dataset with its keys and navigator, the direction
// look-up, the pickers and the state label, the evaluation buttons, OK and
// Cancel, and the screenshots of both pages.
#include "Visit024Fixture.h"

#include "AppProc.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMPersVis024.h"
#include "DMRefLevelTree.h"
#include "DataSet.h"
#include "GetComplaint.h"
#include "GetPkzNPR.h"
#include "GetPkzNPR46.h"
#include "GetStatPres.h"
#include "IBQuery.h"
#include "MedDir.h"
#include "ModalDriver.h"
#include "PersVis024.h"
#include "Screenshot.h"
#include "SqlRows.h"
#include "VarUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Each test prepares the rows first and calls Show() itself, so the window opens on data the test
// has already changed. Two helpers then look at the same visit from different sides: Row() is the
// window's own dataset, including edits not yet posted, while Col() asks the table with a new
// query. A check that something was saved therefore needs Col(); a check that something is merely
// pending needs Row().
class PersVis024Test : public Visit024Test {
protected:
  void SetUp() override {
    Visit024Test::SetUp();
    SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  }
  void TearDown() override {
    // The window goes first, so that it does not outlive the fixture it was created on; the base
    // is torn down last.
    Win.reset();
    SetReportDir(QString());
    Visit024Test::TearDown();
  }
  void Show() {
    // A second call replaces the window: the new one is built before reset() destroys the old one.
    // CreateObj has already run when the fields below are filled, so they must be in place before
    // show().
    Win.reset(TFormBase::CreateObj<TfrmPersVis024>(nullptr, DtMdObj()));
    Win->VisMdCd = cVis;
    Win->PrsCd = cChildId;
    Win->VisDt = cVisMoment;
    Win->PrsDescr = QStringLiteral("210, Петрова Анна Ивановна, Ж, 10.09.2022");
    Win->show();
    Win->activateWindow();
    QApplication::processEvents();
  }
  TDataSet* Row() const { return Win->DtMd()->IBqryVisMed(); }
  // The column name is pasted into the SQL text, so pass a plain column name. 900 is the visit
  // that Show() opens.
  QVariant Col(const char* column) const {
    return Value(QStringLiteral("SELECT %1 FROM VISITMED WHERE VISMD_CD = 900").arg(QLatin1String(column)));
  }
  // Qt gives real keyboard focus only inside the active window, so the activation is processed
  // before setFocus(). The second round lets the focus handlers run, and with them the switch of
  // the active dataset, before the caller checks anything.
  void Focus(QWidget* w) {
    Win->activateWindow();  // active again after a modal picker
    QApplication::processEvents();
    w->setFocus();
    QApplication::processEvents();
  }
  // isHidden() reads the button's own flag, so the answer does not depend on whether a parent
  // widget is on screen.
  bool NavShown(TDBNavigatorExt::TNavigateBtn b) const { return !Win->DBNavigator->Button(b)->isHidden(); }
  // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user, so
  // the signal is sent by hand. The text must match an entry in full. A failed ASSERT leaves this
  // helper, not the test that called it.
  static void Choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
  }

  std::unique_ptr<TfrmPersVis024> Win;
};

TEST_F(PersVis024Test, OpensOnTheReceptionWithThePatientDateAndAge) {
  Show();
  EXPECT_EQ(Win->windowTitle(), "Посещение специалиста 024");
  EXPECT_EQ(Win->pgCtrl->currentWidget(), Win->tbShVis);
  EXPECT_EQ(Win->lblPrsDescr->text(), "210, Петрова Анна Ивановна, Ж, 10.09.2022");
  EXPECT_EQ(Win->lblVisDt->text(), "10.03.2024");
  // Years, then months in two digits: from 10.09.2022 to 10.03.2024 is one year and six months,
  // hence 1.06.
  EXPECT_EQ(Win->lblAge->text(), "1.06");
  EXPECT_EQ(Win->lblPersStat->text(), "Болен");  // a complaint
  EXPECT_EQ(Win->dbEdTmprt->text(), "36.6");
  EXPECT_EQ(Win->dbLCmbBxAnmnz->currentText(), "Не отягощен");
  EXPECT_EQ(Win->lblCrcHdName->text(), "Средняя");
  EXPECT_EQ(Win->ActiveDataSet(), Row());
  EXPECT_EQ(Win->dbgVisMedCmpl->DataSet()->RecordCount(), 1);
  // The module knows what the prints need.
  EXPECT_EQ(Win->DtMd()->VisMdCd(), int(cVis));
  // Shown again after the other page was left open: the reception again.
  Win->pgCtrl->setCurrentWidget(Win->tbShPrfVis);
  Win->hide();
  Win->show();
  EXPECT_EQ(Win->pgCtrl->currentWidget(), Win->tbShVis);
  // A refresh reopens the row: an edit not posted is dropped.
  Row()->Edit();
  Row()->FieldByName("VISMD_ILL_DAY_CNT")->SetAsInteger(5);
  Win->actRefreshDS->trigger();
  EXPECT_EQ(Row()->State(), dsBrowse);
  EXPECT_EQ(Win->dbEdIllDayCnt->text(), "2");
  EXPECT_EQ(Win->dbgVisMedStPr->DataSet()->RecordCount(), 2);
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(PersVis024Test, ABcgScarEnablesTheSizeAndAnotherResultClearsIt) {
  // Changed before Show(), so the window already opens with the scar and its size of 5. Result 4
  // is the entry that the box shows as "Рубец".
  ExecCommitted({"UPDATE VISITMED SET VCN_BCG_RSLT_ID = 4, VISMD_VCN_BCG_RSLT_SIZE = 5 WHERE VISMD_CD = 900"});
  Show();
  EXPECT_EQ(Win->dbLCmbBxVcnBcgRslt->currentText(), "Рубец");
  EXPECT_TRUE(Win->dbEdVcnBcgRsltSize->isEnabled());
  EXPECT_TRUE(Win->lblVcnBcgRsltSize->isEnabled());
  EXPECT_EQ(Win->dbEdVcnBcgRsltSize->text(), "5");
  Choose(Win->dbLCmbBxVcnBcgRslt, "Папула");
  EXPECT_FALSE(Win->dbEdVcnBcgRsltSize->isEnabled());
  EXPECT_FALSE(Win->lblVcnBcgRsltSize->isEnabled());
  // The dataset field is checked as well as the box: a size left in the row would be saved with a
  // result that has none.
  EXPECT_TRUE(Row()->FieldByName("VISMD_VCN_BCG_RSLT_SIZE")->IsNull());
  EXPECT_EQ(Win->dbEdVcnBcgRsltSize->text(), "");
  Choose(Win->dbLCmbBxVcnBcgRslt, "Рубец");
  EXPECT_TRUE(Win->dbEdVcnBcgRsltSize->isEnabled());
}

TEST_F(PersVis024Test, F9EditsAndF2PostsTheActiveDatasetAndTheNavigatorNarrowsForTheLists) {
  Show();
  Focus(Win->dbEdTmprt);
  TypeKey(Win->dbEdTmprt, Qt::Key_F9);
  EXPECT_EQ(Row()->State(), dsEdit);
  Win->dbEdTmprt->setText(QStringLiteral("38.2"));
  TypeKey(Win->dbEdTmprt, Qt::Key_F2);  // the typed text goes in first
  EXPECT_EQ(Row()->State(), dsBrowse);
  // Read by query, so the 38.2 went from the box through the dataset into the table.
  EXPECT_DOUBLE_EQ(Col("VISMD_TMPRT").toDouble(), 38.2);
  // The complaints refuse edits; the navigator has the move buttons and delete.
  Focus(Win->dbgVisMedCmpl);
  TDataSet* cmpl = Win->DtMd()->IBDSVisMedCmpl();
  EXPECT_EQ(Win->ActiveDataSet(), cmpl);
  TypeKey(Win->dbgVisMedCmpl, Qt::Key_F9);
  EXPECT_EQ(cmpl->State(), dsBrowse);
  EXPECT_TRUE(NavShown(TDBNavigatorExt::nbDelete));
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
    EXPECT_FALSE(NavShown(b)) << b;
  // The width follows the buttons at 24 each: four move buttons make 96, delete brings it to 120,
  // and with insert, edit, post and cancel the nine make 216.
  EXPECT_EQ(Win->DBNavigator->width(), 120);
  // The diagnoses: the move buttons alone.
  Focus(Win->dbgVisitDS);
  EXPECT_FALSE(NavShown(TDBNavigatorExt::nbDelete));
  EXPECT_EQ(Win->DBNavigator->width(), 96);
  // Back on a box: every button again; the delete of the navigator asks.
  Focus(Win->dbEdIllDayCnt);
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbPost})
    EXPECT_TRUE(NavShown(b)) << b;
  EXPECT_EQ(Win->DBNavigator->width(), 216);
  Focus(Win->dbgVisMedCmpl);
  // The answer must be set before the click, because the question is asked and answered while
  // click() runs. With "no" the one complaint stays.
  Boxes->SetAnswer(false);
  Win->DBNavigator->Button(TDBNavigatorExt::nbDelete)->click();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с Жалоба: Кашель");
  EXPECT_EQ(cmpl->RecordCount(), 1);
  // An inner page of the examination works on the visit row again.
  Win->pgCtrl->setCurrentWidget(Win->tbShPrfVis);
  // Focus() is not called here: the complaints were active until now, and changing the page alone
  // has to bring the visit row back.
  Win->pgCtrlPrf->setCurrentIndex(2);
  EXPECT_EQ(Win->ActiveDataSet(), Row());
}

TEST_F(PersVis024Test, ARefusedHealthGroupKeepsTheOldValueWithTheValidatorsText) {
  Show();
  Focus(Win->dbEdGrpZdCd);
  Win->dbEdGrpZdCd->setText(QStringLiteral("9Z"));
  // Typing alone checks nothing; the group is validated when the focus leaves its box.
  Focus(Win->dbEdTmprt);
  // A fatal check, because last() must not be called on an empty list.
  ASSERT_FALSE(Errors->Messages.isEmpty());
  EXPECT_EQ(Errors->Messages.last(), "Значение поля 'Группа здоровья' не найдено в справочнике 'Группа здоровья'");
  EXPECT_EQ(Win->dbEdGrpZdCd->text(), "");
  EXPECT_TRUE(Row()->FieldByName("GRPZD_ID")->IsNull());
}

TEST_F(PersVis024Test, TheLookUpWorksOnTheFirstColumnOfTheDirectionsOnly) {
  // Puts all directions on level 0 under the same parent -1 and gives each a name, so the picker's
  // tree can show and locate them.
  ExecCommitted({"UPDATE MEDDIR SET MDDIR_ID_PAR = -1, MDDIR_LEV = 0, MDDIR_NAME = MDDIR_DESCR"});
  Show();
  Win->pgCtrlVis->setCurrentIndex(1);
  Focus(Win->dbgVisMedMdDir);
  Win->dbgVisMedMdDir->SetSelectedField(QStringLiteral("MDDIR_DESCR"));
  // The grid has the focus already; the call is repeated to process the events after the column
  // change before the action's state is read.
  Focus(Win->dbgVisMedMdDir);
  EXPECT_FALSE(Win->actLookup->isEnabled());
  Win->dbgVisMedMdDir->SetSelectedField(QStringLiteral("MDDIR_ID"));
  Focus(Win->dbgVisMedMdDir);
  ASSERT_TRUE(Win->actLookup->isEnabled());
  QVariant opened;
  int mode = -1;
  // The handler is registered before the trigger, since trigger() does not return until the modal
  // tree is closed. What it sees is copied out and compared afterwards; mode starts at -1, so a
  // tree that did not open fails the check.
  OnModal<TfrmMedDir>([&](TfrmMedDir* f) {
    opened = f->DtMd()->IBDSTree->FieldValue(QStringLiteral("MDDIR_ID"));
    mode = f->FormMode;
    ASSERT_TRUE(f->DtMd()->IBDSTree->Locate(QStringLiteral("MDDIR_ID"), 2));
    f->btnOk->click();
  });
  Win->actLookup->trigger();
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(opened.toInt(), 1);  // the tree opened on the row's direction
  TDataSet* dir = Win->DtMd()->IBDSVisMedMdDir();
  EXPECT_EQ(dir->State(), dsEdit);
  // The choice fills the key and the description into the grid row but leaves it in edit, not yet
  // posted.
  EXPECT_EQ(dir->FieldByName("MDDIR_DESCR")->AsString(), "К ЛОР-врачу");
  Focus(Win->dbgVisMedMdDir);  // back in the grid once the tree is closed
  EXPECT_EQ(dir->State(), dsEdit);
  Focus(Win->dbEdTmprt);  // leaving the grid posts the row
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
  EXPECT_EQ(dir->State(), dsBrowse);
  // The table still has one direction for the visit, now 2 in place of 1: the row was changed, not
  // added.
  EXPECT_EQ(SqlRows(Db(), "SELECT MDDIR_ID FROM VISMEDMDDIR WHERE VISMD_CD = 900"), QStringList({"2"}));
  // The chosen direction has no template: its print is off.
  EXPECT_FALSE(Win->actPrintMdDir->isEnabled());
}

TEST_F(PersVis024Test, EachChoiceHandsTheVisitToItsPickerAndReopensItsList) {
  Show();
  int vis = -1;
  double age = -1;
  OnModal<TfrmGetPkzNPR>([&](TfrmGetPkzNPR* f) {
    vis = f->VisMdCd;
    age = f->VisAgeExt;
    f->btnCancel->click();
  });
  Win->spBtnGetPkzNPR->click();
  EXPECT_EQ(vis, int(cVis));
  EXPECT_DOUBLE_EQ(age, 1.06);
  OnModal<TfrmGetPkzNPR46>([&](TfrmGetPkzNPR46* f) {
    age = f->VisAgeExt;
    f->btnCancel->click();
  });
  Win->spBtnGetPkzNPR46->click();
  // The variable is reused, so 6.0 was set by this second picker. The same visit reaches it with
  // another age value than the 1.06 given to the first.
  EXPECT_DOUBLE_EQ(age, 6.0);
  // No complaint left and both healthy findings chosen: healthy.
  OnModal<TfrmGetComplaint>([](TfrmGetComplaint* f) {
    f->spBtnUnCheckAllClick();
    f->btnOk->click();
  });
  Win->spBtnGetComplaint->click();
  EXPECT_TRUE(Win->DtMd()->IBDSVisMedCmpl()->IsEmpty());
  EXPECT_EQ(Win->lblPersStat->text(), "Здоров");
  // A finding that is not healthy chosen instead of one: ill again.
  ExecCommitted({"UPDATE STATPRES SET STPR_ID_PAR = -1, STPR_LEV = 0, STPR_NAME = STPR_DESCR"});
  OnModal<TfrmGetStatPres>([&](TfrmGetStatPres* f) {
    vis = f->VisMdCd;
    f->btnOk->click();
  });
  // The handler above only presses OK, so the new state comes from this delete: finding 2 leaves
  // the table behind the window's back, the picker's OK reopens the list, and the label is worked
  // out again from what remains.
  ExecCommitted({"DELETE FROM VISMEDSTPR WHERE VISMD_CD = 900 AND STPR_ID = 2"});
  Win->spBtnGetStatPreas->click();
  EXPECT_EQ(vis, int(cVis));
  EXPECT_EQ(Win->lblPersStat->text(), "Болен");
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(PersVis024Test, TheDevelopmentEvaluationClearsAnUnknownHeadClassAndStillSetsTheOthers) {
  // A circumference of 60 falls into no head class. The other two start as NULL, so the 1s found
  // below must come from the evaluation.
  ExecCommitted({"UPDATE VISITMED SET VISMD_CIRC_HEAD = 60, SMTCH_ID = NULL, GRMNCH_ID = NULL WHERE VISMD_CD = 900"});
  Show();
  Win->pgCtrl->setCurrentWidget(Win->tbShPrfVis);
  Win->btnGetFR->click();
  EXPECT_EQ(Row()->State(), dsBrowse);  // posted and saved
  // The visit had a head class before, so an empty column means that the old class was removed,
  // not just left alone.
  EXPECT_TRUE(VarIsClear(Col("CRCHD_ID")));
  EXPECT_EQ(Col("SMTCH_ID").toInt(), 1);
  EXPECT_EQ(Col("GRMNCH_ID").toInt(), 1);
  EXPECT_EQ(Win->lblSmtchName->text(), "Микросоматотип");
  EXPECT_EQ(Win->lblCrcHdName->text(), "");
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(PersVis024Test, TheHealthGroupWithAMissingFunctionalStateSaysSoAndChangesNothing) {
  // Resistance and NPR_ID are filled so that the functional state is what remains missing. The
  // whole message list is compared, which also rules out a second message.
  ExecCommitted({"UPDATE VISITMED SET RZSTN_ID = 1, NPR_ID = 1 WHERE VISMD_CD = 900"});
  Show();
  Win->btnGrpZd->click();
  EXPECT_EQ(Errors->Messages, QStringList{"Не указано значение 'Функциональное состояние'"});
  EXPECT_EQ(Row()->State(), dsBrowse);
  EXPECT_TRUE(Row()->FieldByName("GRPZD_ID")->IsNull());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GRPZDPTN"), 0);
}

TEST_F(PersVis024Test, TheHealthGroupUsesTheResistanceJustChosenOnScreen) {
  // The two patterns differ only in resistance and result: resistance 1 gives group 1, resistance
  // 2 gives group 2. The stored visit has 1, so a look-up that ignored the screen would answer 1.
  ExecCommitted({"UPDATE VISITMED SET RZSTN_ID = 1, NPR_ID = 5, FST_ID = 2 WHERE VISMD_CD = 900",
                 "INSERT INTO GRPZDPTN (GRPZD_ID, ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, NPR_ID, NPR46_ID, "
                 "FST_ID) VALUES (1, 1, 1, 1, 1, 2, 5, NULL, 2)",
                 "INSERT INTO GRPZDPTN (GRPZD_ID, ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, NPR_ID, NPR46_ID, "
                 "FST_ID) VALUES (2, 1, 2, 1, 1, 2, 5, NULL, 2)"});
  Show();
  Win->pgCtrl->setCurrentWidget(Win->tbShPrfVis);
  Choose(Win->dbLCmbBxRzstn, QStringLiteral("Неудовлетворительная"));
  // Fatal, because the rest proves nothing unless the choice has reached the dataset. It is not
  // posted here; the button does that, as the query on RZSTN_ID shows.
  ASSERT_EQ(Row()->FieldByName("RZSTN_ID")->AsInteger(), 2);
  Win->btnGrpZd->click();
  EXPECT_EQ(Row()->FieldByName("GRPZD_ID")->AsInteger(), 2);
  EXPECT_EQ(Col("RZSTN_ID").toInt(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GRPZDPTN"), 2);  // found, not asked for
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(PersVis024Test, OkSavesAndClosesAndCancelKeepsWhatTheEvaluationsPosted) {
  Show();
  Row()->Edit();
  Row()->FieldByName("VISMD_ILL_DAY_CNT")->SetAsInteger(7);
  Win->btnOk->click();
  EXPECT_EQ(Win->result(), QDialog::Accepted);
  EXPECT_FALSE(Win->isVisible());
  EXPECT_EQ(Col("VISMD_ILL_DAY_CNT").toInt(), 7);
  // The functional state posted by its button stays; the edit after it goes.
  Show();
  Win->btnFuncSost->click();  // one behaviour row without a deviation
  Row()->Edit();
  Row()->FieldByName("VISMD_ILL_DAY_CNT")->SetAsInteger(9);
  Win->btnCancel->click();
  EXPECT_EQ(Win->result(), QDialog::Rejected);
  // The window is destroyed before the table is read, so the values are those that outlived it.
  // The 7 is from the first half of the test, and the cancelled 9 is gone.
  Win.reset();
  EXPECT_EQ(Col("FST_ID").toInt(), 1);
  EXPECT_EQ(Col("VISMD_ILL_DAY_CNT").toInt(), 7);
}

TEST_F(PersVis024Test, AFailedSaveKeepsTheWindowOpen) {
  Show();
  Row()->Edit();
  Row()->FieldByName("VISMD_ILL_DAY_CNT")->SetAsInteger(8);
  {
    // The lock is held until the end of the block, so the first OK runs into it and the second
    // one, after the block, does not.
    SqlRowLock lock(Db(), "UPDATE VISITMED SET VISMD_TMPRT = 37 WHERE VISMD_CD = 900");
    Win->btnOk->click();
    EXPECT_TRUE(Win->isVisible());
    EXPECT_FALSE(Errors->Messages.isEmpty());
  }
  // Emptied so that the last check sees only what the second save reports.
  Errors->Messages.clear();
  Win->btnOk->click();  // the row kept its values and is saved now
  EXPECT_FALSE(Win->isVisible());
  EXPECT_EQ(Col("VISMD_ILL_DAY_CNT").toInt(), 8);
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

// Nothing is compared here; the test only writes the pictures, the second one with inner page 1 of
// the examination.
TEST_F(PersVis024Test, Screenshots) {
  Show();
  SaveScreenshot(*Win, QStringLiteral("frmPersVis024"));
  Win->pgCtrl->setCurrentWidget(Win->tbShPrfVis);
  Win->pgCtrlPrf->setCurrentIndex(1);
  SaveScreenshot(*Win, QStringLiteral("frmPersVis024_Prf"));
}

}  // namespace
