// The account windows offscreen on the registry fixture: the account editor,
// the account list with its print, the range and invoice-account dialogs and
// the period item date editor.
#include "CheckListBox.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "OssidAcc.h"
#include "OssidAccEdt.h"
#include "OssidAccLst.h"
#include "OssidHdItmEdt.h"
#include "PrmOssidAccF.h"
#include "PrmOssidAccKv.h"
#include "RegistryAccFixture.h"
#include "Screenshot.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Collects the texts in the order shown, so a failed comparison prints the whole list. Whether an
// entry is ticked is not part of it.
QStringList Items(TCheckListBox* box) {
  QStringList out;
  for (int i = 0; i < box->Count(); ++i) out << box->ItemText(i);
  return out;
}

}  // namespace

class OssidAccWinTest : public RegistryAccTest {
protected:
  void SetUp() override {
    // The base goes first: the statements below need the database and tables it prepares.
    RegistryAccTest::SetUp();
    // This code of the institution comes back as the first number in the account file names
    // checked below, such as M720001S72001_240320.
    gGlbVar->LpuCd = QStringLiteral("720001");
    // An open case of its own registry kind: never offered, never attached.
    ExecCommitted({"INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (2, 'Стационар')",
                   "UPDATE REESTR SET OSSIDTP_CD = 2 WHERE PRSSL_CLOSED = 0"});
  }
  // Only the period item and its payment type are set; insurer, region, number and kinds are left
  // for the editor to fill in.
  std::unique_ptr<TOssidAcc> NewAcc() const {
    auto acc = std::make_unique<TOssidAcc>(Dm->IBqryTmpWrite(), nullptr, Dm->IBSQLTmp());
    acc->OssidHdItmId = cItmOms;
    acc->TppCd = 1;
    return acc;
  }
  // The editor shown on the record, its handlers run as the controls would.
  std::unique_ptr<TfrmOssidAccEdt> Editor(TOssidAcc* acc, int mode) const {
    // Module, record and mode are set before the window is shown, so that it opens with its data.
    // Mode 0 is a new account and 1 a stored one. The editor writes into the record it is given
    // without owning it, so tests create the record first and it is destroyed last.
    auto f = std::make_unique<TfrmOssidAccEdt>();
    f->SetDtMdReestr(Dm.get());
    f->SetOssidAcc(acc);
    f->SetEditMode(mode);
    f->show();
    return f;
  }
};

TEST_F(OssidAccWinTest, NewAccountByInsurerTakesTheTickedKindsOfClosedRows) {
  auto acc = NewAcc();
  auto f = Editor(acc.get(), 0);
  TCheckListBox* uslTp = f->frameChLstBoxUslTp->chLstBox;
  EXPECT_EQ(Items(uslTp), QStringList{"1, Стандартный"});
  // Nothing ticked: the lists offer rows without a service type only, and OK is refused.
  EXPECT_EQ(f->chLstBxOssidTp->Count(), 0);
  Boxes->Clear();
  f->RunClick([&] { f->OkClick(); });
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Не выбрано значение: 'Вид услуги'!"));
  // A refused OK leaves the window open, and the test carries on in the same editor.
  EXPECT_TRUE(f->isVisible());

  uslTp->SetChecked(0, true);
  // The box was ticked from code, so the refresh is called directly; it fills the insurers, the
  // customer and the kinds for the ticked service type.
  f->RefreshActiveTab();
  // The insurer's code is padded on the left to eight places, so 72001 gets three spaces in front.
  EXPECT_EQ(f->cmbBxInsCmp->currentText(), QStringLiteral("   72001, СМО Альфа"));
  EXPECT_EQ(acc->InscCd, QVariant(7));
  // Insurer and region exclude each other: choosing by insurer sets the region to -1.
  EXPECT_EQ(acc->RgnCd, QStringLiteral("-1"));
  EXPECT_EQ(f->edOssidAccCustName->text(), QStringLiteral("СМО Альфа"));
  // The open case's kind 2 is not offered.
  const QStringList kinds = Items(f->chLstBxOssidTp);
  ASSERT_EQ(kinds.size(), 2) << kinds.join('|').toStdString();
  // The text looked for ends after the program type's label, which picks the kind without one. If
  // it is not found the index is -1, so that is ruled out before the index is used for ticking.
  const int noPrgTp = int(kinds.indexOf(QStringLiteral(
      "ВидУсл: 1, ВидРее: 1 Поликлиника,  УслГрп: 3 Амбулаторно-поликлиническая помощь, ВидПрогр: ")));
  ASSERT_GE(noPrgTp, 0) << kinds.join('|').toStdString();
  EXPECT_FALSE(kinds.join('|').contains(QStringLiteral("ВидРее: 2")));
  // Typed key by key, so that the field's own change handling runs. The number ends up at the end
  // of the file name: 2403 for the month, then 20.
  QTest::keyClicks(f->edOssidAccNmb, QStringLiteral("20"));
  EXPECT_EQ(f->edOssidAccFileName->text(), QStringLiteral("M720001S72001_240320"));
  f->chLstBxOssidTp->SetChecked(noPrgTp, true);
  // More than is kept: of the 450 characters 400 are stored, and OK gives no message about it.
  f->memOssidAccCustBank->setPlainText(QString(450, QLatin1Char('x')));
  SaveScreenshot(*f, QStringLiteral("OssidAccEdt"));
  Boxes->Clear();
  f->RunClick([&] { f->OkClick(); });
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join('|').toStdString();
  EXPECT_EQ(f->result(), int(QDialog::Accepted));
  // Only the kind without a program type was ticked, so the sum is 100 + 40; the row of 51 stays
  // free.
  EXPECT_EQ(Value(QStringLiteral("SELECT CHAR_LENGTH(OSSIDACC_CUST_BANK) || ';' || OSSIDACC_FILENAME || ';' || "
                                 "RGN_CD || ';' || INSC_CD || ';' || OSSIDACC_SM FROM OSSIDACCOUNT WHERE OSSIDACC_ID = %1")
                      .arg(acc->OssidAccId))
                .toString(),
            QStringLiteral("400;M720001S72001_240320;-1;7;140.00"));
}

TEST_F(OssidAccWinTest, FileNameLetterFollowsTheCustomerCode) {
  // A customer whose code has two digits, to set against insurer 7 with 72001: the letter before
  // the code becomes T in place of S.
  ExecCommitted({"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (8, '72', 'ТФОМС')"});
  auto acc = NewAcc();
  auto f = Editor(acc.get(), 0);
  f->SetCustomer(8);
  f->BuildFileName();
  EXPECT_EQ(acc->FileName, QStringLiteral("M720001T72_2403"));
  // With no customer the letter falls back to S and the code after it is empty. No number has been
  // entered either, so the name ends with the month.
  f->ClearCustomer();
  f->BuildFileName();
  EXPECT_EQ(acc->FileName, QStringLiteral("M720001S_2403"));
  // By region: the regions of the closed free rows; the insurer condition goes.
  f->frameChLstBoxUslTp->chLstBox->SetChecked(0, true);
  // Changing the page is enough to reload the lists and to swap the condition: the region is
  // filled and the insurer becomes -1.
  f->pgCtrl->setCurrentIndex(1);
  EXPECT_EQ(f->cmbBxRgn->currentText(), QStringLiteral("72, Тюменская обл"));
  EXPECT_EQ(acc->RgnCd, QStringLiteral("72"));
  EXPECT_EQ(acc->InscCd, QVariant(-1));
  EXPECT_EQ(f->chLstBxOssidTp->Count(), 2);
  // Ticking a kind also names the account, here after the chosen region.
  f->chLstBxOssidTp->SetChecked(0, true);
  EXPECT_EQ(f->edOssidAccName->text(), QStringLiteral("72, Тюменская обл"));
}

TEST_F(OssidAccWinTest, StoredAccountReselectsItsRegistryTypeAndRefusesBadTexts) {
  // Stores the values that the editor has to find again on opening, among them the invoice kind 1
  // that is checked after the update.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = 'M720001S72001_240301_15', ADDRFMT_ID = 0, "
                 "OSSIDACCFTP_ID = 1 WHERE OSSIDACC_ID = 500"});
  OpenAccounts();
  TOssidAcc acc(Dm->IBqryTmpWrite(), Dm->IBqryOssidAcc(), Dm->IBSQLTmp());
  auto f = Editor(&acc, 1);
  EXPECT_TRUE(f->cmbBxOssidType->currentText().startsWith(QStringLiteral("01, ")))
      << f->cmbBxOssidType->currentText().toStdString();
  // The output format is offered only for some registry types: hidden for the stored one, it
  // appears once the first type is chosen.
  EXPECT_FALSE(f->cmbBxOssidFmtOut->isVisible());
  // The insurer and region pages are locked for a stored account, since an update does not write
  // these two.
  EXPECT_FALSE(f->pgCtrl->isEnabled());
  f->cmbBxOssidType->setCurrentIndex(0);
  // The handler is called directly after the index is set from code.
  f->OssidTypeChanged();
  EXPECT_TRUE(f->cmbBxOssidFmtOut->isVisible());

  // A contract that is not found: the error box, no description.
  Boxes->Clear();
  f->edCntrctId->setText(QStringLiteral("999"));
  f->ShowCntrctDescr();
  EXPECT_TRUE(Boxes->Last().startsWith(QStringLiteral("Ошибка: "))) << Boxes->Last().toStdString();
  EXPECT_TRUE(f->lblCntrctDescr->text().isEmpty());
  // Contract 31 is found but has no number, so the description shows an empty place before its
  // dates.
  f->edCntrctId->setText(QStringLiteral("31"));
  f->ShowCntrctDescr();
  EXPECT_EQ(f->lblCntrctDescr->text(), QStringLiteral("№ ; 01.01.2024 - 31.12.2024"));
  // Texts that are no numbers keep the dialog open and write nothing.
  for (const char* bad : {"abc", "1,5x"}) {
    // One text is no number at all, the other only starts like one; both must be refused as a
    // whole.
    f->edOssidAccPrice->setText(QLatin1String(bad));
    Boxes->Clear();
    f->RunClick([&] { f->OkClick(); });
    EXPECT_FALSE(Boxes->Texts().isEmpty()) << bad;
    EXPECT_NE(f->result(), int(QDialog::Accepted)) << bad;
  }
  // The price is valid now and only the contract id is wrong. The price must still not reach the
  // table: one bad field holds back the whole record.
  f->edOssidAccPrice->setText(QStringLiteral("12.50"));
  f->edCntrctId->setText(QStringLiteral("x1"));
  Boxes->Clear();
  f->RunClick([&] { f->OkClick(); });
  EXPECT_FALSE(Boxes->Texts().isEmpty());
  EXPECT_EQ(Value("SELECT COALESCE(OSSIDACC_PRICE, 0) FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 500").toDouble(), 0);
  // Corrected, the update keeps the invoice kind, the rows and the insurer, and the notes
  // another user wrote meanwhile: it writes only what changed here.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_NOTES = 'Б' WHERE OSSIDACC_ID = 500"});
  // An empty contract is allowed, unlike a wrong one. The notes changed in the table after this
  // editor had loaded them, so writing back every field would lose them.
  f->edCntrctId->clear();
  f->RunClick([&] { f->OkClick(); });
  EXPECT_EQ(f->result(), int(QDialog::Accepted));
  // Kept as one query, since the same columns are compared again after the refused update.
  const QString stored("SELECT OSSIDACC_PRICE || ';' || OSSIDACCFTP_ID || ';' || RGN_CD || ';' || OSSIDACC_NOTES FROM "
                       "OSSIDACCOUNT WHERE OSSIDACC_ID = 500");
  EXPECT_EQ(Value(stored).toString(), QStringLiteral("12.50;1;72;Б"));

  // A price another user changed meanwhile refuses this one's, which stays in its box.
  OpenAccounts();
  TOssidAcc again(Dm->IBqryTmpWrite(), Dm->IBqryOssidAcc(), Dm->IBSQLTmp());
  auto g = Editor(&again, 1);
  // Changed after the record was loaded with 12.50. The editor's old value no longer matches the
  // stored 14, and that is how the conflict shows.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_PRICE = 14 WHERE OSSIDACC_ID = 500"});
  g->edOssidAccPrice->setText(QStringLiteral("13.50"));
  Boxes->Clear();
  g->RunClick([&] { g->OkClick(); });
  EXPECT_NE(g->result(), int(QDialog::Accepted));
  EXPECT_TRUE(Boxes->Texts().join('|').contains(cRowChangedByAnother)) << Boxes->Texts().join('|').toStdString();
  // The typed price stays in its box, so the user can decide without entering it again, while the
  // table keeps 14.00.
  EXPECT_EQ(g->edOssidAccPrice->text(), QStringLiteral("13.50"));
  EXPECT_EQ(Value(stored).toString(), QStringLiteral("14.00;1;72;Б"));
}

TEST_F(OssidAccWinTest, AccountListShowsTheFormatNameAndPrints) {
  // Gives account 500 the format whose name is checked, and the two rows from which its sum is
  // worked out.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = 8 WHERE OSSIDACC_ID = 500",
                 "UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  CopyTemplate("OssidAccLst.fr3");
  TfrmOssidAccLst f;
  f.SetDtMdReestr(Dm.get());
  // Query, period and title are set before the window is shown, because the list is already filled
  // when it appears.
  f.SetQry(Dm->GetOssidHdAccQry(cHdMar));
  f.SetOssidHdId(cHdMar);
  f.setWindowTitle(QStringLiteral("Счета за период: 2024.03"));
  f.show();
  ASSERT_EQ(f.lstVwOssidAcc->topLevelItemCount(), 2);
  // Ordered by region: the contract account without one comes first.
  QTreeWidgetItem* first = f.lstVwOssidAcc->topLevelItem(1);
  EXPECT_EQ(first->text(0), QStringLiteral("15"));
  EXPECT_EQ(first->text(8), QStringLiteral("Д.2 ОМС высокие технологии"));
  // The sum from quantities and prices (two rows of 1 x 90), not the rows' sums.
  EXPECT_EQ(first->text(6), QStringLiteral("180.00"));
  // With no account asked for, the first line is selected, which is the contract account.
  ASSERT_NE(f.SelectedAcc(), nullptr);
  EXPECT_EQ(f.SelectedAcc()->OssidAccId, int(cAccCntrct));
  // The second argument names the account to select after filling; callers use it to come back to
  // the same line.
  f.FillLst(cHdMar, cAccFree);
  EXPECT_EQ(f.SelectedAcc()->OssidAccId, int(cAccFree));
  SaveScreenshot(f, QStringLiteral("OssidAccLst"));
  f.PrintClick();
  EXPECT_TRUE(Recorder.TemplatePath.endsWith(QLatin1String("OssidAccLst.fr3")));
  // The report gets the accounts in the order of the list: the contract account first, with an
  // empty format name.
  EXPECT_EQ(LinkColumn("frxDBDSSel", "FMTOUT_NAME"), (QStringList{QString(), "Д.2 ОМС высокие технологии"}));
  EXPECT_EQ(LinkColumn("frxDBDSSel", "OSSIDACCTP_NAME"), (QStringList{"Первичный", "Первичный"}));
}

TEST_F(OssidAccWinTest, RangeDialogStepsMonthsAndNeedsAnAccount) {
  ExecCommitted({"UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  TfrmPrmOssidAccKv f;
  f.SetDtMdReestr(Dm.get());
  // Year and month travel as one decimal number: 2023.12 is December 2023, with the month in the
  // two places after the point.
  f.SetYrMnBeg(2023.12);
  f.SetYrMnEnd(2024.01);
  f.show();
  // Both steps cross the turn of the year: up from 2023.12 gives 2024.01 and not 2023.13, and down
  // from 2024.01 gives 2023.12.
  f.StepYearMonth(f.mEdYrMnBeg, true);
  EXPECT_EQ(f.mEdYrMnBeg->text(), QStringLiteral("2024.01"));
  f.StepYearMonth(f.mEdYrMnEnd, false);
  EXPECT_EQ(f.mEdYrMnEnd->text(), QStringLiteral("2023.12"));
  f.mEdYrMnBeg->setText(QStringLiteral("2024.02"));
  f.mEdYrMnEnd->setText(QStringLiteral("2024.03"));
  // The accounts are loaded for the range now in the two boxes, so the texts have to be set first.
  f.RunClick([&] { f.OssidAccLstOpen(); });
  TCheckListBox* box = f.frameChLstBoxOssidAcc->chLstBox;
  ASSERT_EQ(box->Count(), 2);
  SaveScreenshot(f, QStringLiteral("PrmOssidAccKv"));
  // Unticks everything, so that the refusal is tested whatever is ticked after loading.
  box->CheckAll(false);
  Boxes->Clear();
  f.RunClick([&] { f.OkClick(); });
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Нет выбранных счетов"));
  EXPECT_NE(f.result(), int(QDialog::Accepted));
  box->CheckAll(true);
  f.RunClick([&] { f.OkClick(); });
  EXPECT_EQ(f.result(), int(QDialog::Accepted));
  // The ids come as one text, separated by a comma and a space.
  EXPECT_EQ(f.AccIdSet(), QStringLiteral("500, 501"));
  EXPECT_DOUBLE_EQ(f.YrMnEnd(), 2024.03);
}

TEST_F(OssidAccWinTest, InvoiceDialogReturnsTheExplicitIds) {
  // A third account of the same item and type, so that the dialog has more to offer than the two
  // of the fixture.
  ExecCommitted({"INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, OSSIDACC_NMB) VALUES (502, 10, 0, '17')"});
  TfrmPrmOssidAccF f;
  f.SetQry(Dm->IBqryTmp());
  // Item and account type narrow the list, so they are set before the window is shown.
  f.SetOssidHdItmId(cItmOms);
  f.SetOssidAccTpId(0);
  f.show();
  TCheckListBox* box = f.frameChLstBoxOssidAcc->chLstBox;
  ASSERT_EQ(box->Count(), 3);
  SaveScreenshot(f, QStringLiteral("PrmOssidAccF"));
  Boxes->Clear();
  // OK is pressed without ticking or unticking anything, so the list must start with no account
  // chosen.
  f.RunClick([&] { f.OkClick(); });
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Нет выбранных счетов!"));
  box->CheckAll(true);
  f.RunClick([&] { f.OkClick(); });
  // Even with every account ticked the ids are named one by one, not replaced by an empty text or
  // a sign for all.
  EXPECT_EQ(f.AccIdSet(), QStringLiteral("500, 501, 502"));
}

TEST_F(OssidAccWinTest, ItemDateEditorClosesOnlyOnDatesThatPass) {
  // The dialog edits the item the module has open, so it is opened before the window is created;
  // if that fails the test stops here.
  ASSERT_TRUE(Dm->OpenOssidHdItmEdt(cItmOms));
  TfrmOssidHdItmEdt f;
  f.SetDtMdReestr(Dm.get());
  f.show();
  EXPECT_EQ(f.lblOssidHd->text(), QStringLiteral("2024.03"));
  EXPECT_EQ(f.lblCalcTp->text(), QStringLiteral("1, ОМС"));
  SaveScreenshot(f, QStringLiteral("OssidHdItmEdt"));
  // 1 February lies before the period 2024.03, so OK gives a message and the dialog stays open for
  // another date.
  f.dtEdDtBeg->setDate(QDate(2024, 2, 1));
  Boxes->Clear();
  f.RunClick([&] { f.OkClick(); });
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Даты должны находится в диапазоне отчетного периода"));
  EXPECT_NE(f.result(), int(QDialog::Accepted));
  f.dtEdDtBeg->setDate(QDate(2024, 3, 5));
  f.dtEdDtEnd->setDate(QDate(2024, 4, 30));
  f.RunClick([&] { f.OkClick(); });
  EXPECT_EQ(f.result(), int(QDialog::Accepted));
  // Read from the table, to show that OK has saved both dates and not merely closed the window.
  EXPECT_EQ(Value("SELECT OSSIDHDITM_DT_BEG || ';' || OSSIDHDITM_DT_END FROM OSSIDHDITM WHERE OSSIDHDITM_ID = 10")
                .toString(),
            QStringLiteral("2024-03-05;2024-04-30"));
}
