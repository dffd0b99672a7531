// The medicines with their prices and schemes on a fresh database, offscreen:
// the actual-only lists and their stored state, the two dialogs with their
// refusals, the delete of a medicine that still has rows, and the menu row.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DMRefMedPrep.h"
#include "IBQuery.h"
#include "MedPrepPriceEdt.h"
#include "PrintQString.h"
#include "RefMedPrep.h"
#include "Screenshot.h"
#include "UnFormFacade.h"
#include "RefWindowFixture.h"

namespace {

// Runs the medicine window over three seeded medicines and two prices, checking what the lists
// show and what the insert and delete actions leave in the tables. The fixture stores the
// actual-only flag and the rows before a window exists, because the window takes its first state
// from them. Dialog handlers are queued before the action that opens the dialog, since the trigger
// returns only when the dialog has closed.
class MedPrepTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The flag is global and the first test switches it off by clicking the box, so it is set
    // again for each test.
    gPrivVar->ShowActualMedPrep = true;
    // Against the working date 01.01.2020, medicine 1 is open, 2 ended in 2018 and 3 starts in
    // 2021, so one is actual. Price 1 ends on 31.12.2019, the day before price 2 begins. With the
    // generators at 10, the first inserted id is 11, clear of the seeded ones.
    ExecCommitted({"INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG) VALUES (1, '000001', 'Открытый', "
                   "'01.01.2019')",
                   "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG, MDPREP_DT_END) VALUES (2, '000002', "
                   "'Закрытый', '01.01.2018', '31.12.2018')",
                   "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG) VALUES (3, '000003', 'Будущий', "
                   "'01.01.2021')",
                   "INSERT INTO MEDPREPPRICE (MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG, MDPREPPR_DT_END) VALUES "
                   "(1, 1, 10, '01.01.2019', '31.12.2019')",
                   "INSERT INTO MEDPREPPRICE (MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG) VALUES (2, 1, 11, "
                   "'01.01.2020')",
                   "SET GENERATOR GEN_MDPREPPR_ID TO 10", "SET GENERATOR GEN_MDPREPSCH_ID TO 10"});
  }
  void TearDown() override {
    // The window goes first, while what the base fixture set up still exists.
    Win.reset();
    RefWindowTest::TearDown();
  }
  void OpenWin() {
    Win = std::make_unique<TfrmRefMedPrep>(nullptr, DtMdObj());
    Win->show();
    Win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
  }
  std::unique_ptr<TfrmRefMedPrep> Win;
};

TEST_F(MedPrepTest, ActualListsAndTheirStoredState) {
  OpenWin();  // working date 01.01.2020
  TDtMdRefMedPrep* dm = Win->DtMdRefMedPrep;
  EXPECT_TRUE(Win->chBxShowDataSetActual->isChecked());
  EXPECT_EQ(dm->IBqryMedPrep->RecordCount(), 1);
  EXPECT_EQ(dm->IBqryMedPrepPrice->RecordCount(), 1);  // the open price from its begin
  EXPECT_EQ(dm->IBqryMedPrepPrice->FieldByName("MDPREPPR_ID")->AsInteger(), 2);
  Win->chBxShowDataSetActual->click();
  // The click is written back to the stored flag as well as reloading the list.
  EXPECT_FALSE(gPrivVar->ShowActualMedPrep);
  EXPECT_EQ(dm->IBqryMedPrep->RecordCount(), 3);
  // The price list follows the current medicine, so the cursor is put on 1 before its two prices
  // are counted.
  ASSERT_TRUE(dm->IBqryMedPrep->Locate("MDPREP_ID", 1));
  EXPECT_EQ(dm->IBqryMedPrepPrice->RecordCount(), 2);
}

TEST_F(MedPrepTest, PriceAndSchemeDialogs) {
  OpenWin();
  MsgRecorder boxes;
  TDtMdRefMedPrep* dm = Win->DtMdRefMedPrep;
  // A price of 12.345 is stored as 12.35.
  OnModal<TfrmMedPrepPriceEdt>([](TfrmMedPrepPriceEdt* d) {
    // A new price starts without an end date, and the date editor stays disabled while the box is
    // unchecked.
    EXPECT_FALSE(d->chBxDtEnd->isChecked());
    EXPECT_FALSE(d->dtpDtEnd->isEnabled());
    d->edPrice->setText("12.345");
    d->dtpDtBeg->setDate(QDate(2019, 12, 1));
    d->btnOk->click();
  });
  Win->actPriceIns->trigger();
  EXPECT_EQ(Text("SELECT MDPREPPR_PRICE FROM MEDPREPPRICE WHERE MDPREPPR_ID = 11"), "12.35");
  // After the insert the cursor stands on the new price, not on the first row.
  EXPECT_EQ(dm->IBqryMedPrepPrice->FieldByName("MDPREPPR_ID")->AsInteger(), 11);
  // A second price of that begin date is refused and the dialog stays open.
  bool stayed = false;
  // Capturing stayed by reference is sound here because the handler runs inside the trigger below,
  // while the variable is alive.
  OnModal<TfrmMedPrepPriceEdt>([&stayed](TfrmMedPrepPriceEdt* d) {
    d->edPrice->setText("13");
    d->dtpDtBeg->setDate(QDate(2019, 12, 1));
    d->btnOk->click();
    // Visibility has to be read before Cancel, which closes the dialog and lets the trigger
    // return.
    stayed = d->isVisible();
    d->btnCancel->click();
  });
  Win->actPriceIns->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(boxes.Texts(), QStringList{"Не удалось сохранить запись\nСтоимость препарата с датой начала 01.12.2019 уже существует"});
  // Two seeded prices plus the 12.35 one; the refused price added nothing.
  EXPECT_EQ(Count("MEDPREPPRICE"), 3);
  // Schemes: the code is required; a duplicate is refused.
  boxes.Clear();
  // Round 0 sends a blank code, round 1 stores the scheme and round 2 repeats it, so three rounds
  // give two messages and one row.
  for (int round = 0; round < 3; ++round) {
    OnModal<TfrmMedPrepSchEdt>([round](TfrmMedPrepSchEdt* d) {
      // The spaces around the code test trimming: a lone space counts as empty, and " sh01 " is
      // stored as "sh01".
      d->edMdThrSchCd->setText(round == 0 ? " " : " sh01 ");
      d->edCdExt->setText("E1");
      d->dtpDtBeg->setDate(QDate(2020, 1, 1));
      d->btnOk->click();
      // The dialog is still open only after a refusal; in round 1 OK has already closed it.
      if (d->isVisible()) d->btnCancel->click();
    });
    Win->actSchIns->trigger();
  }
  EXPECT_EQ(boxes.Texts(), QStringList({"Не указано значение поля: 'Код схемы'!",
                                        "Не удалось сохранить запись\n"
                                        "Схема применения sh01 с датой начала 01.01.2020 уже существует"}));
  EXPECT_EQ(Text("SELECT MDTHRSCH_CD || '|' || MDPREPSCH_CD_EXT FROM MEDPREPSCH"), "sh01|E1");
  // The medicine still has rows: its delete is refused, nothing deleted.
  boxes.Clear();
  TDataSet* prep = dm->IBqryMedPrep;
  // The question comes first and is recorded as a box; the refusal then arrives as an exception,
  // which Raised returns as text.
  EXPECT_TRUE(Raised([prep] { prep->Delete(); }).startsWith("Существуют зависимые объекты в таблицах:"));
  EXPECT_EQ(boxes.Texts(), QStringList{"Удалить запись с Код: 000001; Дата нач: 01.01.2019?"});
  EXPECT_EQ(Count("MEDPREP", "WHERE MDPREP_ID = 1"), 1);
  // The price delete through its question.
  boxes.Clear();
  Win->actPriceDel->trigger();
  EXPECT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].startsWith("Удалить запись с Дата: '"));
}

TEST_F(MedPrepTest, MenuAndScreenshot) {
  TFormFacade facade(DtMdObj(), nullptr, nullptr);
  gFormFacade = &facade;
  auto* w = Open<TfrmRefMedPrep>("Справочник ЗНО|Лекарственный препарат (N020, N021)");
  // The facade is a local object, so the global pointer is cleared right after the window opens,
  // ahead of the ASSERT that could leave the test early with it dangling.
  gFormFacade = nullptr;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Лекарственный препарат");
  w->resize(930, 574);
  SaveScreenshot(*w, "frmRefMedPrep");
}

}  // namespace
