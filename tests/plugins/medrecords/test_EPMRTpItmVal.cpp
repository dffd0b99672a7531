// The allowed-values window of a template item driven through its controls
// on a fresh database: which items take values, the order number of a new
// value, the text value, ordering, and the copy to another variant through
// the report-parameter library's variant choice.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "ClientDataSet.h"
#include "DMEPMRTpItmVal.h"
#include "DllProc.h"
#include "EPMRTpFixture.h"
#include "EPMRTpItmVal.h"
#include "IBQuery.h"
#include "MemoEdit.h"
#include "ModalDriver.h"
#include "PlugInPrm.h"
#include "PrmSortItmLst.h"
#include "Screenshot.h"

namespace {
class EPMRTpItmValTest : public EPMRTpFixture {
protected:
  // Indicators 7 (number), 8 (text); items 600 (indicator 7), 601
  // (indicator 8), 602 (a heading). Values of 601: 700 "Да" (А, 1) with
  // 702 "Слабо" below it, 701 "Нет" (no variant, 7); the text "Норма" of
  // 601 without variant.
  void SetUp() override {
    EPMRTpFixture::SetUp();
    // Value 701 has order number 7 although it is the only one without a variant. A new top value
    // must therefore get 8, which a plain count of the siblings plus one would not give.
    ExecCommitted({
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (7, 'Температура', 0)",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (8, 'Кашель', 1)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) VALUES (600, 1, 0, 20, 7)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) VALUES (601, 1, 0, 21, 8)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (602, 1, 0, 22, "
        "'Раздел')",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPOV_ID) VALUES "
        "(700, 601, 0, 1, 'Да', 100)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, "
        "EPMRTPOV_ID) VALUES (702, 601, 700, 1, 1, 'Слабо', 100)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME) VALUES (701, 601, 0, 7, "
        "'Нет')",
        "INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT) VALUES (900, 601, 'Норма')",
    });
    Rep = TReportPrm();
  }
  void TearDown() override {
    // The copy test points the plug-in directory at the built libraries; it is emptied here for
    // every test so that the setting does not leak into the next one.
    SetPlugInDir(QString());
    EPMRTpFixture::TearDown();
  }
  // Runs the window for the item with act inside it.
  int Run(int itmId, const std::function<void(TfrmEPMRTpItmVal*)>& act) {
    Prm = TEPMCPrm{};
    Prm.EPMRTpId = 1;
    Prm.EPMRPrmId = itmId;
    // If act has already closed the window with a button, nothing more is done. Otherwise "Cancel"
    // ends the modal loop, so whatever a test finds written after such a run did not need the
    // window's "Ok".
    OnModal<TfrmEPMRTpItmVal>([act](TfrmEPMRTpItmVal* w) {
      act(w);
      if (w->isVisible()) w->btnCancel->click();
    });
    return ExecEPMRTpItmVal(&Prm, &Rep, DtMdObj());
  }
  // Puts the variant list on the wanted record and reloads the values for it. A null ov means the
  // first record, "< не задано >", which stands for values without a variant.
  static void Choose(TfrmEPMRTpItmVal* w, const QVariant& ov) {
    TClientDataSet* c = w->Dm()->clDSEPMRTpOptVal;
    if (ov.isNull()) c->First();
    else c->Locate("EPMRTPOV_ID", ov);
    w->actRefresh->trigger();
  }
  TEPMCPrm Prm{};
  TReportPrm Rep;
};
}  // namespace

TEST_F(EPMRTpItmValTest, OnlyATextIndicatorTakesValues) {
  // Item 600 has an indicator of the number type and 602 has no indicator at all; both get the
  // same refusal.
  for (int itm : {600, 602}) {
    Boxes.Clear();
    Prm = TEPMCPrm{};
    Prm.EPMRTpId = 1;
    Prm.EPMRPrmId = itm;
    // Refused before the window is shown: no modal loop runs.
    EXPECT_EQ(ExecEPMRTpItmVal(&Prm, &Rep, DtMdObj()), 0);
    EXPECT_EQ(Boxes.Last(), "Значение вводится только для показателя! (тип 'Текст' или 'Число + Текст')!") << itm;
  }
}

TEST_F(EPMRTpItmValTest, ValuesAreAddedAfterTheirSiblingsAndOrdered) {
  QStringList variants;
  // The start value -1 cannot be a record count, so the check after the run also fails if the
  // window never opened.
  int shownVals = -1;
  bool stayed = false;
  Run(601, [&](TfrmEPMRTpItmVal* w) {
    TClientDataSet* c = w->Dm()->clDSEPMRTpOptVal;
    // This walk leaves the variant list at its end, so Choose has to position it again before the
    // values are read.
    for (c->First(); !c->Eof(); c->Next()) variants << c->FieldByName("EPMRTPOV_NAME")->AsString();
    Choose(w, QVariant());
    EXPECT_EQ(w->lblInd->text(), "Кашель");
    // Only 701 has no variant, hence the single row expected below.
    shownVals = w->Dm()->mtEhEPMRTpItmVal->RecordCount();
    // A blank value is refused; then a new top value of no variant.
    OnModal<TfrmEPMRTpItmValEdt>([&](TfrmEPMRTpItmValEdt* d) {
      SaveScreenshot(*d, "frmEPMRTpItmValEdt");
      EXPECT_EQ(d->windowTitle(), "Допустимое значение показателя: ");
      d->btnOk->click();
      // The first "Ok" meets an empty value and must leave the editor open; the same dialog is
      // then filled in and accepted.
      stayed = d->isVisible();
      d->edVal->setText("Редко");
      d->chkDeflt->click();
      d->btnOk->click();
    });
    // The action blocks until the editor closes, so the handler above had to be installed first.
    // The same order holds for each OnModal here.
    w->actInsRoot->trigger();
    SaveScreenshot(*w, "frmEPMRTpItmVal");
    // The child of "Да" under variant А, then the two top values of А reordered.
    Choose(w, 100);
    // Variant 100 shows 700 and its child 702. A failed ASSERT leaves only this lambda, and Run
    // still closes the window.
    ASSERT_EQ(w->Dm()->mtEhEPMRTpItmVal->RecordCount(), 2);
    // The current value becomes the parent of the one added by actInsChild.
    w->Dm()->mtEhEPMRTpItmVal->Locate("EPMRTPIV_ID", 700);
    OnModal<TfrmEPMRTpItmValEdt>([](TfrmEPMRTpItmValEdt* d) {
      d->edVal->setText("Сильно");
      d->btnOk->click();
    });
    w->actInsChild->trigger();
    // The list now stands on the new value, so the sort window that follows offers the children of
    // 700.
    EXPECT_EQ(w->Dm()->mtEhEPMRTpItmVal->FieldByName("EPMRTPIV_NAME")->AsString(), "Сильно");
    OnModal<TfrmPrmSortItmLst>([](TfrmPrmSortItmLst* d) {
      // Rows count from 0: row 1 is "Сильно", added after "Слабо", and one step up makes it the
      // first.
      d->lbItems->setCurrentRow(1);
      d->btnUp->click();
      d->btnOk->click();
    });
    w->actSort->trigger();
  });
  EXPECT_EQ(variants, (QStringList{"< не задано >", "А", "Б"}));
  EXPECT_EQ(shownVals, 1);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(Boxes.Texts().contains("Не указано значение поля 'Значение'")) << Said();
  // Value 1001 is a top one: no parent, level 0, number 7 + 1 = 8, default set, no variant. Value
  // 1002 lies below 700 at level 1 with variant 100, and its number 1 is the one left by the
  // sorting. Both survive the "Cancel" that closed the window.
  EXPECT_EQ(Rows("SELECT EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_DEFLT, EPMRTPOV_ID FROM "
                 "EPMRTPITMVAL WHERE EPMRTPIV_ID > 1000 ORDER BY 1"),
            (QStringList{"1001,NULL,0,8,1,NULL", "1002,700,1,1,0,100"}))
      << Said();
  EXPECT_EQ(Rows("SELECT EPMRTPIV_NAME, EPMRTPIV_N_REC FROM EPMRTPITMVAL WHERE EPMRTPIV_ID_PAR = 700 ORDER BY 2"),
            (QStringList{"Сильно,1", "Слабо,2"}));
}

TEST_F(EPMRTpItmValTest, TheTextIsWrittenOnlyByOk) {
  QString shown;
  Run(601, [&](TfrmEPMRTpItmVal* w) {
    w->pgCtrl->setCurrentIndex(1);
    shown = w->memTxt->toPlainText();
    OnModal<TfrmMemoEdit>([](TfrmMemoEdit* d) {
      // A text of blanks alone counts as no text: after "Ok" the stored row is deleted rather than
      // overwritten with spaces.
      d->memEdit->setPlainText("   ");
      d->btnOk->click();
    });
    w->actTxtEdit->trigger();
    w->btnOk->click();
  });
  EXPECT_EQ(shown, "Норма");
  EXPECT_TRUE(Rows("SELECT 1 FROM EPMRTPITMVALTXT").isEmpty()) << Said();
  // A new text of variant Б; "Отмена" first leaves nothing.
  for (bool ok : {false, true}) {
    Run(601, [&](TfrmEPMRTpItmVal* w) {
      Choose(w, 101);
      // Opens the text of item 601 for variant 101, so that the edit below belongs to that
      // variant.
      w->Dm()->OpenTxt(601, 101);
      OnModal<TfrmMemoEdit>([](TfrmMemoEdit* d) {
        d->memEdit->setPlainText("Без особенностей");
        d->btnOk->click();
      });
      w->actTxtEdit->trigger();
      (ok ? w->btnOk : w->btnCancel)->click();
    });
    // The cancelled pass comes first and must leave the table empty. The id 1001 in the second
    // pass shows that the cancelled one used up no number.
    EXPECT_EQ(Rows("SELECT EPMRTPIVT_ID, EPMRTPOV_ID, EPMRTPIVT_TXT FROM EPMRTPITMVALTXT"),
              ok ? QStringList{"1001,101,Без особенностей"} : QStringList{})
        << Said();
  }
}

// The copy chooses its target in the report-parameter library's variant frame.
TEST_F(EPMRTpItmValTest, CopiesAVariantsValuesToTheChosenOne) {
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  const auto copyTo = [&](const QString& target) {
    QStringList offered;
    Run(601, [&](TfrmEPMRTpItmVal* w) {
      Choose(w, 100);
      OnModal<QDialog>([&](QDialog* d) {
        // The dialog comes from a loaded library, so its controls are found by object name.
        // Without the combo box it is rejected, which ends the modal loop and lets the checks
        // report the failure.
        auto* box = d->findChild<QComboBox*>("cmbBx");
        if (!box) return d->reject();
        for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
        // The entries read "100, А", the id before the name, so the name is matched at the end of
        // the text.
        box->setCurrentIndex(box->findText(target, Qt::MatchEndsWith));
        d->findChild<QPushButton*>("btnOk")->click();
      });
      w->btnCopy->click();
      w->btnOk->click();
    });
    return offered;
  };
  // The source variant 100 is offered as a target too; choosing it is answered with a message.
  EXPECT_EQ(copyTo("А"), (QStringList{"100, А", "101, Б"})) << Said();
  EXPECT_TRUE(Boxes.Texts().contains("Источник копирования равен приемнику!")) << Said();
  Boxes.Clear();
  copyTo("Б");
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Said();
  // The join shows the name of each copy's parent: "Да" stays a top value and "Слабо" hangs below
  // a "Да", so the hierarchy is copied along with the names.
  EXPECT_EQ(Rows("SELECT V.EPMRTPIV_NAME, P.EPMRTPIV_NAME FROM EPMRTPITMVAL V LEFT JOIN EPMRTPITMVAL P ON P.EPMRTPIV_ID = "
                 "V.EPMRTPIV_ID_PAR WHERE V.EPMRTPOV_ID = 101 ORDER BY V.EPMRTPIV_LEV"),
            (QStringList{"Да,NULL", "Слабо,Да"}));
  // Without variants the copy stops at once.
  ExecCommitted({"DELETE FROM EPMRTPITMVAL WHERE EPMRTPOV_ID IS NOT NULL", "DELETE FROM EPMRTPOPTVAL"});
  Boxes.Clear();
  // No handler is installed for the choice dialog, because the message must come before it would
  // open.
  Run(601, [&](TfrmEPMRTpItmVal* w) { w->btnCopy->click(); });
  EXPECT_EQ(Boxes.Texts(), QStringList{"Варианты значения для копирования отсутствуют!"});
}
