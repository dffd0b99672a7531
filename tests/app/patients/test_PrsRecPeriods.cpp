// The period pages of the patient edit form with their editors: the
// previous privilege closed on request, the district's registering and
// deregistering and its search by address, a disability and an
// institution attachment added; each saved and read back.
#include "PersEdtFixture.h"

#include "AppDef.h"
#include "ClientDataSet.h"
#include "DMPers.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PersInvEdt.h"
#include "PersLPUEdt.h"
#include "PersPrvlgEdt.h"
#include "PersScStEdt.h"
#include "PersUchEdt.h"
#include "PrintQString.h"
#include "UframePrsInv.h"
#include "UframePrsLPU.h"
#include "UframePrsPrvlg.h"
#include "UframePrsScSt.h"
#include "UframePrsUch.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Helpers for the period pages. Apply is strict here: any box shown during the save fails the
// test.
class PrsPeriodTest : public PersEdtTest {
protected:
  static void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    TFieldBinder::Of(box)->Store();
  }
  void Apply() {
    // Boxes shown earlier, while the editors were open, are not the save's and must not count
    // against it.
    Boxes.Clear();
    Form->UpdateActions();
    ASSERT_TRUE(Form->actApply->isEnabled());
    Form->actApply->trigger();
    EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Last().toStdString();
  }
};

TEST_F(PrsPeriodTest, ANewPrivilegeProposesToCloseTheOpenOne) {
  for (bool close : {true, false}) {
    SCOPED_TRACE(close);
    ExecCommitted({"DELETE FROM PERSPRVLG", "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG) "
                                            "VALUES (601, 200, 1, '01.01.2020')"});
    Open(cPetrov, 1);
    Form->ShowPage(7);
    ASSERT_EQ(Form->CurPage(), 7) << Boxes.Last().toStdString();
    OnModal<TfrmPersPrvlgEdt>([&](TfrmPersPrvlgEdt* e) {
      EXPECT_EQ(e->dbEdDtBeg->text(), "01.06.2024");  // the working date
      EXPECT_TRUE(e->chBxClosePrior->isChecked());
      // The end proposed for the open privilege is the day before the new one begins: 01.06.2024
      // gives 31.05.2024. The box is already checked when the editor opens, so closing is the
      // default and the second pass has to turn it off.
      EXPECT_EQ(e->dbEdDtEndPrior->text(), "31.05.2024");
      Type(e->dbEdPrvlgCd, "010");
      e->chBxClosePrior->setChecked(close);
      e->btnOk->click();
    });
    Form->framePrsPrvlg->actIns->trigger();
    TDataSet* q = Dm->IBqryPersPrvlgEdt;
    // The old row is looked at before any save, to see whether the editor changed it or left it
    // open. Just the closing pass goes on to save.
    ASSERT_TRUE(q->Locate("PRSPRVLG_ID", 601));
    if (close) {
      EXPECT_EQ(q->FieldByName("PRSPRVLG_DT_END")->AsDate(), QDate(2024, 5, 31));
      Apply();
      EXPECT_EQ(Scalar("SELECT PRSPRVLG_DT_END FROM PERSPRVLG WHERE PRSPRVLG_ID = 601").toDate(), QDate(2024, 5, 31));
      EXPECT_EQ(Count("PERSPRVLG", "PRS_CD = 200"), 2);
    } else {
      EXPECT_TRUE(q->FieldByName("PRSPRVLG_DT_END")->IsNull());
    }
    Form.reset();
    // The casts give the list one element type, without which the loop could not deduce it. Cancel
    // ends an edit still in progress; CancelUpdates then drops rows that were posted but not
    // saved, such as the new privilege of the second pass.
    for (TDataSet* ds : {static_cast<TDataSet*>(Dm->IBqryPersPrvlgEdt), static_cast<TDataSet*>(Dm->IBqryPersEdt)})
      if (ds->State() != dsBrowse) ds->Cancel();
    Dm->IBqryPersPrvlgEdt->CancelUpdates();
  }
}

TEST_F(PrsPeriodTest, ANewSocialStatusWithAFreeTextWorkplaceClosesTheOpenOne) {
  ExecCommitted({"INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (701, 200, 1, '01.01.2020')"});
  // Set before the form is opened. With it off the workplace is free text: the code box is
  // disabled and the name box takes the typing.
  gPrivVar->IsPrsScStInCode = false;
  Open(cPetrov, 1);
  Form->ShowPage(6);
  OnModal<TfrmPersScStEdt>([&](TfrmPersScStEdt* e) {
    EXPECT_TRUE(e->chBxClosePrior->isChecked());
    EXPECT_FALSE(e->dbEdJobCd->isEnabled());  // the workplace is typed
    EXPECT_TRUE(e->dbEdJobName->isEnabled());
    Type(e->dbEdScStCd, "02");
    // The name follows from the code as soon as Type has stored it, while the editor is still
    // open.
    EXPECT_EQ(e->dbEdScStName->text(), "Пенсионер");
    Type(e->dbEdJobName, "Школа");
    e->btnOk->click();
  });
  Form->framePrsScSt->actIns->trigger();
  Apply();
  // No begin date was typed for the new status: it takes the working date 01.06.2024, so the old
  // one ends on 31.05.2024.
  EXPECT_EQ(Scalar("SELECT PRSSCST_DT_END FROM PERSSOCST WHERE PRSSCST_ID = 701").toDate(), QDate(2024, 5, 31));
  EXPECT_EQ(Scalar("SELECT PRSSCST_JOB_NAME FROM PERSSOCST WHERE PRS_CD = 200 AND SCST_ID = 2").toString(), "Школа");
}

TEST_F(PrsPeriodTest, ADistrictIsRegisteredWithoutAnEndAndDeregisteredWithDateAndCause) {
  Open(cPetrov, 1);
  Form->ShowPage(8);
  OnModal<TfrmPersUchEdt>([&](TfrmPersUchEdt* e) {
    EXPECT_FALSE(e->dbEdDtEnd->isEnabled());
    EXPECT_FALSE(e->cmbBxCause->isEnabled());
    EXPECT_FALSE(e->dbEdDtEndPriorUch->isEnabled());
    // findText matches the whole item text here; with no match it gives -1, which would leave the
    // list without a choice.
    e->cmbBxUch->setCurrentIndex(e->cmbBxUch->findText("5, Участок 5"));
    e->btnOk->click();
  });
  Form->framePrsUch->actIns->trigger();
  Apply();
  // Asserted, since the second half of the test edits this very row.
  ASSERT_EQ(Count("PERSUCH", "PRS_CD = 200 AND UCH_CD = 5 AND PRSUCH_DT_END IS NULL"), 1);

  // Deregistering needs both the date and the cause.
  Form->ShowPage(8);
  QStringList refused;
  OnModal<TfrmPersUchEdt>([&](TfrmPersUchEdt* e) {
    EXPECT_TRUE(e->dbEdDtEnd->isEnabled());
    EXPECT_TRUE(e->cmbBxCause->isEnabled());
    Type(e->dbEdDtEnd, "01.07.2024");
    e->btnOk->click();
    // Copied between the clicks, with the date given and the cause still missing. This refusal is
    // collected in Errors, not in Boxes.
    refused = Errors.Messages;
    EXPECT_TRUE(e->isVisible());
    e->cmbBxCause->setCurrentIndex(e->cmbBxCause->findText("Переезд"));
    e->btnOk->click();
  });
  Boxes.Clear();
  Form->framePrsUch->actEdt->trigger();
  EXPECT_EQ(refused, QStringList{"Не указана причина снятия с учета"});
  Apply();
  EXPECT_EQ(Scalar("SELECT PRSUCH_CAUSE_END FROM PERSUCH WHERE PRS_CD = 200").toString(), "Переезд");
  EXPECT_EQ(Scalar("SELECT PRSUCH_DT_END FROM PERSUCH WHERE PRS_CD = 200").toDate(), QDate(2024, 7, 1));
}

TEST_F(PrsPeriodTest, TheDistrictIsFoundByTheAddressOrSaidToBeMissing) {
  QString hsKey;
  // The key comes from the application's own function, with house 5 and the other parts null, so
  // the test does not depend on how the key is laid out. The result is returned through the last
  // argument.
  HsKeyMake(5, VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), hsKey);
  // Both addresses share the locality and house number and differ in the street, 3001 against
  // 3005. The district's house list knows street 3001 alone, so the search succeeds by
  // registration and fails by residence. The ages 0 to 150 keep age from deciding the result.
  ExecCommitted({"UPDATE UCH SET UCH_AGE_MORE_EQ = 0, UCH_AGE_LESS_EQ = 150, UCH_DT_BEG = '01.01.2000' WHERE UCH_CD = 6",
                 "UPDATE PERSON SET ADDR_ID_REG = 1005, STRT_ID_REG = 3001, PRS_HS_NMB_REG = 5, "
                 "ADDR_ID_PLC = 1005, STRT_ID_PLC = 3005, PRS_HS_NMB_PLC = 5 WHERE PRS_CD = 200",
                 QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY, UCH_CD) "
                                "VALUES (1, 1005, 3001, 5, '%1', 6)")
                     .arg(hsKey)});
  Open(cPetrov, 1);
  Form->ShowPage(8);
  QString found;
  QStringList missing;
  OnModal<TfrmPersUchEdt>([&](TfrmPersUchEdt* e) {
    e->chBxRegAddr->setChecked(false);  // the residence: another street
    e->btnFindUch->click();
    // Saved before the second search, so that the message is tied to the residence address.
    missing = Boxes.Texts();
    e->chBxRegAddr->setChecked(true);
    e->btnFindUch->click();
    found = e->cmbBxUch->currentText();
    e->btnCancel->click();
  });
  Form->framePrsUch->actIns->trigger();
  EXPECT_EQ(missing, QStringList{"Участок по адресу не найден.\rПроверьте справочник Участок"});
  EXPECT_EQ(found, "6, Участок 6");
  EXPECT_FALSE(Dm->IBqryPersUchEdt->UpdatesPending());
}

// The age for the search is taken on the row's begin date; a row whose begin
// date is still empty takes the work date, so an adult gets the adults'
// district of the address, not the children's.
TEST_F(PrsPeriodTest, ARowWithoutABeginDateFindsTheDistrictForTheAgeOnTheWorkDate) {
  QString hsKey;
  HsKeyMake(5, VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), hsKey);
  // The same house is listed in both districts, so age alone decides: 0 to 17 gives district 5, 18
  // to 150 gives district 6.
  ExecCommitted({"UPDATE UCH SET UCH_AGE_MORE_EQ = 0, UCH_AGE_LESS_EQ = 17, UCH_DT_BEG = '01.01.2000' WHERE UCH_CD = 5",
                 "UPDATE UCH SET UCH_AGE_MORE_EQ = 18, UCH_AGE_LESS_EQ = 150, UCH_DT_BEG = '01.01.2000' WHERE UCH_CD = 6",
                 "UPDATE PERSON SET ADDR_ID_REG = 1005, STRT_ID_REG = 3001, PRS_HS_NMB_REG = 5 WHERE PRS_CD = 200",
                 QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY, UCH_CD) "
                                "VALUES (1, 1005, 3001, 5, '%1', 5)")
                     .arg(hsKey),
                 QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY, UCH_CD) "
                                "VALUES (2, 1005, 3001, 5, '%1', 6)")
                     .arg(hsKey)});
  Open(cPetrov, 1);  // born 01.02.1970
  Form->ShowPage(8);
  QStringList found;
  OnModal<TfrmPersUchEdt>([&](TfrmPersUchEdt* e) {
    e->chBxRegAddr->setChecked(true);
    // Born on 01.02.1970, the patient is 10 on 01.06.1980 and gets district 5, and is 54 on
    // 01.06.2024 and gets district 6. The empty date must give the same answer as the last one.
    for (const char* dtBeg : {"", "01.06.1980", "01.06.2024"}) {
      Type(e->dbEdDtBeg, QString::fromLatin1(dtBeg));
      // Resets the list, so that a search that finds nothing cannot pass with the district left by
      // the previous round.
      e->cmbBxUch->setCurrentIndex(0);
      e->btnFindUch->click();
      found << QString::fromLatin1(dtBeg) + ": " + e->cmbBxUch->currentText();
    }
    e->btnCancel->click();
  });
  Form->framePrsUch->actIns->trigger();
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Last().toStdString();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(found, (QStringList{": 6, Участок 6", "01.06.1980: 5, Участок 5", "01.06.2024: 6, Участок 6"}));
}

TEST_F(PrsPeriodTest, ADisabilityAndAnAttachmentAreAdded) {
  Open(cPetrov, 1);
  Form->ShowPage(11);
  OnModal<TfrmPersInvEdt>([&](TfrmPersInvEdt* e) {
    // Item 1 is chosen below, so the list needs at least two entries.
    ASSERT_GT(e->cmbBxInv->count(), 1);
    e->cmbBxInv->setCurrentIndex(1);
    e->btnOk->click();
  });
  Form->framePrsInv->actIns->trigger();
  Form->ShowPage(12);
  OnModal<TfrmPersLPUEdt>([&](TfrmPersLPUEdt* e) {
    Dm->IBQryPersLPUEdt->FieldByName("LPU_ID")->SetValue(1);
    // The description box follows the field, although the institution was set in the dataset and
    // not typed.
    EXPECT_EQ(e->edLpuDescr->text(), "720001, Городская поликлиника");
    e->btnOk->click();
  });
  Form->framePrsLPU->actIns->trigger();
  EXPECT_EQ(Dm->clDSTmp->RecordCount(), 1);
  // One save writes the rows of both pages: the disability has stayed pending while the form moved
  // on to page 12.
  Apply();
  // The begin date was never typed, so this also checks that the editor filled in the working
  // date.
  EXPECT_EQ(Count("PERSINV", "PRS_CD = 200 AND PRSINV_DT_BEG = '01.06.2024'"), 1);
  EXPECT_EQ(Count("PERSLPU", "PRS_ID = 200 AND LPU_ID = 1"), 1);
}

}  // namespace
