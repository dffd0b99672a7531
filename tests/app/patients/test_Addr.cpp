// The address dialog on a small classifier: the mode it opens in, OK in
// classifier and free-text mode, an entered code the classifier lacks, the
// pick lists leaving the id to OK, and the street-level choice.
#include "AddrFixture.h"

#include "Addr.h"
#include "AppDef.h"
#include "DMPers.h"
#include "DMQry.h"
#include "DMAddr.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "Screenshot.h"
#include "VarUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class FrmAddrTest : public AddrTest {
protected:
  // The caller owns the dialog. While it lives the global frmAddr points to it, and the tests
  // check that the pointer is null again once the dialog is gone.
  std::unique_ptr<TfrmAddr> NewDialog() { return std::unique_ptr<TfrmAddr>(TfrmAddr::Create(nullptr, DtMdObj())); }
};

TEST_F(FrmAddrTest, Screenshot) {
  auto d = NewDialog();
  SaveScreenshot(*d, "frmAddr");
}

// The description names Энск in all three cases. With id 1005 the dialog shows Ишим instead, so
// the id wins over the text and turns the classifier on even with the option off. Without an id
// the option decides the mode and the town comes from the text.
TEST_F(FrmAddrTest, OpensInClassifierModeWithAnIdOrByTheDefaultOption) {
  struct Case {
    QVariant addrId;
    bool useKladrDefault;
    bool kladr;
    const char* town;
  } cases[] = {
      {1005, false, true, "Ишим"},
      {VarNull(), false, false, "Энск"},
      {VarNull(), true, true, "Энск"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarToStr(c.addrId).toStdString() + (c.useKladrDefault ? " default on" : " default off"));
    auto dlg = NewDialog();
    EXPECT_EQ(frmAddr, dlg.get());
    dlg->AddrId = c.addrId;
    dlg->SetUseKladrDefault(c.useKladrDefault);
    dlg->SetAddrDescr(",,,,Энск,г,,,,");
    bool kladr = false, readOnly = false;
    QString town;
    // Armed before exec, which blocks until the dialog closes. The handler runs inside that call
    // and has to press a button that ends it; the values are copied out and checked afterwards.
    OnModal<TfrmAddr>([&](TfrmAddr* d) {
      kladr = d->chBxUseKladr->isChecked();
      readOnly = d->edTown->isReadOnly();
      town = d->edTown->text();
      d->btnCancel->click();
    });
    EXPECT_NE(dlg->exec(), QDialog::Accepted);
    EXPECT_EQ(kladr, c.kladr);
    EXPECT_EQ(readOnly, c.kladr);
    EXPECT_EQ(town, c.town);
  }
  EXPECT_EQ(frmAddr, nullptr);
}

TEST_F(FrmAddrTest, OkInClassifierModeGivesTheRowsIdAndItsFullDescription) {
  auto dlg = NewDialog();
  // Starts as 0, not Null, so the Null expected later can only come from the handler having read
  // the dialog.
  QVariant idWhilePicking = 0;
  OnModal<TfrmAddr>([&](TfrmAddr* d) {
    Pick([&] { d->btnRgn->click(); }, "7200000000000");
    idWhilePicking = d->AddrId;
    d->btnOk->click();
  });
  ASSERT_EQ(dlg->exec(), QDialog::Accepted);
  EXPECT_TRUE(VarIsNull(idWhilePicking));  // the id is resolved on OK only
  EXPECT_EQ(VarToStr(dlg->AddrId), "1001");
  EXPECT_TRUE(VarIsNull(dlg->StrtId));
  EXPECT_TRUE(dlg->KladrActive);
  // The description has ten places, a name and an abbreviation for region, district, town,
  // settlement and street. Levels not chosen leave theirs empty, hence the run of commas.
  EXPECT_EQ(dlg->AddrDescr, "Тюменская,обл,,,,,,,,");  // names kept beside the abbreviations

  // A town of status "1" only refills the region's texts; the street picked stays with its id.
  dlg = NewDialog();
  OnModal<TfrmAddr>([&](TfrmAddr* d) {
    Pick([&] { d->btnTown->click(); }, "7200100100000");
    idWhilePicking = d->AddrId;
    EXPECT_EQ(d->edRgn->text(), "Тюменская");
    Pick([&] { d->btnStrt->click(); }, "72001001000000100");
    // House number and letter are typed into one box; OK splits "4б" into 4 and a capital Б.
    d->edHs->setText("4б");
    d->btnOk->click();
  });
  ASSERT_EQ(dlg->exec(), QDialog::Accepted);
  EXPECT_TRUE(VarIsNull(idWhilePicking));
  EXPECT_EQ(VarToStr(dlg->AddrId), "1005");
  EXPECT_EQ(VarToStr(dlg->StrtId), "3001");
  EXPECT_EQ(dlg->AddrDescr, "Тюменская,обл,Ишимский,р-н,Ишим,г,,,Садовая,ул");
  EXPECT_EQ(VarToStr(dlg->HsNmb), "4");
  EXPECT_EQ(VarToStr(dlg->HsLit), "Б");
  EXPECT_TRUE(dlg->UpdAddrPlc);
}

// One unknown street is enough to drop the address id too, although Каменка itself is found. With
// no street named, the address id 1007 stays and the street id is empty. The text comes back as
// typed in each case.
TEST_F(FrmAddrTest, OkInFreeTextModeKeepsIdsOnlyWhenEveryNamedLevelResolves) {
  struct Case {
    const char* descr;
    const char* addrId;
    const char* strtId;
  } cases[] = {
      {"Тюменская,обл,Ишимский,р-н,,,Каменка,с,Несуществующая,ул", "", ""},
      {"Тюменская,обл,Ишимский,р-н,,,Каменка,с,Новосадовая,ул", "1007", "3003"},
      {"Тюменская,обл,Ишимский,р-н,,,Каменка,с,,", "1007", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descr);
    auto dlg = NewDialog();
    dlg->SetUseKladrDefault(false);
    dlg->SetAddrDescr(c.descr);
    OnModal<TfrmAddr>([](TfrmAddr* d) { d->btnOk->click(); });
    ASSERT_EQ(dlg->exec(), QDialog::Accepted);
    EXPECT_EQ(VarToStr(dlg->AddrId), c.addrId);
    EXPECT_EQ(VarToStr(dlg->StrtId), c.strtId);
    EXPECT_EQ(dlg->AddrDescr, c.descr);
  }
}

TEST_F(FrmAddrTest, AnEnteredCodeWithoutAClassifierRowKeepsTheDialogOpen) {
  auto dlg = NewDialog();
  // No classifier row has region code 99, so OK can't find an id. The street id is filled
  // beforehand to show that the failed OK empties it as well.
  dlg->Parts.RgnCd = "99";
  dlg->StrtId = 3001;
  bool openAfterOk = false;
  QVariant addrId = 0, strtId = 0;
  OnModal<TfrmAddr>([&](TfrmAddr* d) {
    d->btnOk->click();
    openAfterOk = d->isVisible();
    addrId = d->AddrId, strtId = d->StrtId;
    // The refused OK leaves exec running, so the handler has to cancel to get out of it.
    d->btnCancel->click();
  });
  EXPECT_NE(dlg->exec(), QDialog::Accepted);
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(Errors.Messages, QStringList({"Введенного адреса нет в справочнике"}));
  EXPECT_TRUE(VarIsNull(addrId));
  EXPECT_TRUE(VarIsNull(strtId));
}

TEST_F(FrmAddrTest, ClearKeepsTheHouseAndTypedNamesAreResolvedWhenTheClassifierIsSwitchedOn) {
  gPrivVar->AddrDescrDefault = "Тюменская,обл,,,тюмень,г,,,,";
  auto dlg = NewDialog();
  // The id puts the dialog into classifier mode although the option is off, so the first click on
  // the check box below switches to free text and the second switches back.
  dlg->AddrId = 1005;
  dlg->SetUseKladrDefault(false);
  dlg->HsNmb = 7;
  dlg->Kv = "12";
  QString hs, kv, town;
  QVariant idOnCheck;
  OnModal<TfrmAddr>([&](TfrmAddr* d) {
    d->btnClear->click();
    EXPECT_TRUE(VarIsNull(d->AddrId));
    EXPECT_TRUE(d->edTown->text().isEmpty());
    hs = d->edHs->text(), kv = d->edKv->text();
    d->chBxUseKladr->click();  // free text
    d->btnAddrDefault->click();
    // Leaving a name edit capitalises its first letter.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The default text has "тюмень" in lower case. The focus event makes it "Тюмень", which is the
    // form the final description is expected to hold.
    QApplication::sendEvent(d->edTown, &out);
    town = d->edTown->text();
    d->chBxUseKladr->click();  // the codes and id of the typed names
    // Unlike a pick from a list, switching the classifier on resolves the id at once, so 1004 is
    // there before OK.
    idOnCheck = d->AddrId;
    d->btnOk->click();
  });
  ASSERT_EQ(dlg->exec(), QDialog::Accepted);
  EXPECT_EQ(hs, "7");
  EXPECT_EQ(kv, "12");
  EXPECT_EQ(town, "Тюмень");
  EXPECT_EQ(VarToStr(idOnCheck), "1004");
  EXPECT_EQ(VarToStr(dlg->AddrId), "1004");
  EXPECT_EQ(dlg->AddrDescr, "Тюменская,обл,,,Тюмень,г,,,,");
  EXPECT_EQ(VarToStr(dlg->HsNmb), "7");
}

// Both cases start from street 3001 and pick street 3005, so the closing button is the only
// difference: OK writes 3005 into the caller's variable, Cancel leaves 3001 there. The address id
// stays 1005 either way.
TEST_F(FrmAddrTest, SelectAddrStreetHandsBackTheChosenStreetOnOkOnly) {
  struct Case {
    bool ok;
    const char* strtId;
  } cases[] = {{true, "3005"}, {false, "3001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ok);
    QVariant addrId = 1005, strtId = 3001;
    bool houseShown = true;
    QString street;
    OnModal<TfrmAddr>([&](TfrmAddr* d) {
      // Read inside the handler, because SelectAddrStreet makes its own dialog and has destroyed
      // it by the time it returns.
      houseShown = d->edHs->isVisible();
      street = d->edStrt->text();
      Pick([&] { d->btnStrt->click(); }, "72001001000000200");
      (c.ok ? d->btnOk : d->btnCancel)->click();
    });
    EXPECT_EQ(SelectAddrStreet(DtMdObj(), addrId, strtId), c.ok);
    EXPECT_FALSE(houseShown);
    EXPECT_EQ(street, "Садовая");
    EXPECT_EQ(VarToStr(addrId), "1005");
    EXPECT_EQ(VarToStr(strtId), c.strtId);
    EXPECT_EQ(frmAddr, nullptr);
  }
}

}  // namespace
