// The print parameters of a cash check: the copy address checks, the tape
// flag and the comparison of the sums, as a table of cases.
#include "DbFixture.h"
#include "MsgRecorder.h"
#include "PrmPrintCheck.h"
#include "Screenshot.h"
#include "UnGlbVar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Drives the print dialog of a cash check through its own widgets, shown without a modal loop. The
// fixture fills the global variables before each test and frees them after it, and the cases
// switch the phone mask there. Each case sets the sums, picks the kind of copy, enters the address
// and clicks OK, then reads the dialog's result, the last message box and the address kept. The
// second test fills the dialog for a picture and never answers it.
class PrmPrintCheckTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // Comes after the base set-up, since it takes the data module; TearDown undoes the two in the
    // opposite order.
    GlbVarGet(DtMdObj());
  }
  void TearDown() override {
    GlbVarFree();
    DbTest::TearDown();
  }
};

TEST_F(PrmPrintCheckTest, CopyAddressTapeAndSums) {
  struct TCase {
    const char* Name;
    bool Mask;
    int Copy;  // 0 none, 1 e-mail, 2 phone
    QString Text;
    bool Tape;
    double UslSm, PaySm;
    bool Answer;        // to the sums question
    bool Accepted;
    QString Message;    // the last box, empty when none
    QString Address;    // the e-mail or phone kept
  };
  const TCase cases[] = {
      {"ten digits under the mask", true, 2, "9123456789", true, 100, 100, true, true, "", "+79123456789"},
      {"ten digits with zeros under the mask", true, 2, "9101234560", true, 100, 100, true, true, "", "+79101234560"},
      {"+7 and ten digits without the mask", false, 2, "+79123456789", true, 100, 100, true, true, "", "+79123456789"},
      {"eleven digits starting with 8", false, 2, "89123456789", true, 100, 100, true, false,
       "Количество символов в номере телефона должно быть равно 10!", ""},
      {"e-mail with blanks", false, 1, " a b@c.ru ", false, 100, 100, true, true, "", "ab@c.ru"},
      {"e-mail without @", false, 1, "abc.ru", true, 100, 100, true, false,
       "Для электронной почты отсутствует обязательный символ '@'!", ""},
      {"no copy without the tape", false, 0, "", false, 100, 100, true, false,
       "Не указан признак печати на чековой ленте!", ""},
      {"different sums, No", false, 0, "", true, 100.01, 100, false, false,
       "Сумма услуг: 100.01 отличается от суммы оплаты: 100.00!\rПробить чек все равно?", ""},
      {"different sums, Yes", false, 0, "", true, 100.01, 100, true, true,
       "Сумма услуг: 100.01 отличается от суммы оплаты: 100.00!\rПробить чек все равно?", ""},
  };
  for (const TCase& c : cases) {
    // Set before the dialog is made, so the whole life of the dialog runs under one mask setting.
    gGlbVar->UsePhoneMask = c.Mask;
    // A new recorder for each case, so Last() cannot return a box left by the case before.
    MsgRecorder boxes(c.Answer);
    TfrmPrmPrintCheck dlg;
    dlg.SetCheckTp(2);
    dlg.SetUslSm(c.UslSm);
    dlg.SetPaySm(c.PaySm);
    dlg.SetPayModeText("Наличные: 100.00\r");
    dlg.show();
    EXPECT_EQ(dlg.lblCheckTp->text(), "Возврат прихода") << c.Name;
    (c.Copy == 1 ? dlg.rbEMail : c.Copy == 2 ? dlg.rbPhone : dlg.rbNone)->click();
    if (c.Copy == 1) dlg.edEMail->setText(c.Text);
    if (c.Copy == 2) {
      // The digits go in at the cursor, as typing does, rather than through setText; the cursor is
      // put at 0 so that under the mask they start from its first place.
      dlg.edPhone->setFocus();
      dlg.edPhone->setCursorPosition(0);
      dlg.edPhone->insert(c.Text);
    }
    // A click toggles the box, so it is made only when the state differs; the case holds whatever
    // the dialog starts with.
    if (dlg.chBxPrintOnTape->isChecked() != c.Tape) dlg.chBxPrintOnTape->click();
    dlg.btnOk->click();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.Accepted) << c.Name;
    EXPECT_EQ(boxes.Last(), c.Message) << c.Name << ": " << boxes.Last().toStdString();
    // A refused case has no address to compare. An accepted one without a copy is compared through
    // Phone(), which has to be empty.
    if (c.Accepted) {
      EXPECT_EQ(c.Copy == 1 ? dlg.EMail() : dlg.Phone(), c.Address) << c.Name;
    }
  }
}

TEST_F(PrmPrintCheckTest, PicturedWithACopyByEmail) {
  TfrmPrmPrintCheck dlg;
  dlg.SetCheckTp(1);
  dlg.SetUslSm(1100);
  dlg.SetPaySm(1100);
  dlg.SetPayModeText("Наличные: 870.00\rКарта: 230.00\r");
  dlg.SetEMail("payer@mail.ru");
  dlg.show();
  dlg.rbEMail->click();
  EXPECT_TRUE(dlg.edEMail->isVisible());
  EXPECT_EQ(dlg.lblSm->text(), "1100.00");
  SaveScreenshot(dlg, QStringLiteral("frmPrmPrintCheck"));
}

}  // namespace
