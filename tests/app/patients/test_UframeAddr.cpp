// The address entry frame on a small classifier: the pick lists, free-text
// and classifier mode, clearing and the default address, the house texts,
// and the address written into the patient's edit row on leaving.
#include "AddrFixture.h"

#include "AppDef.h"
#include "DMAddr.h"
#include "DMPers.h"
#include "DMQry.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "UframeAddr.h"
#include "UnAddr.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The value StrtCd holds when no street is set: as long as a real street code, 17 digits, but
// zeros throughout.
const QString cNoStrt(17, QLatin1Char('0'));

// The frame edits a TAddr of the patient's data module, and FrameExit() writes that address into
// the open edit row. Tests therefore look at three stages: the edits of the frame, the address
// through P(), and the row through Row(). The fixture starts with one patient's row in edit state,
// both addresses cleared and the frame bound to the registration address.
class FrameAddrTest : public AddrTest {
protected:
  void SetUp() override {
    AddrTest::SetUp();
    ASSERT_NE(Dm->OpenPrsEdt(cPetrov), nullptr);
    // The frame writes into this row on leaving, which works only while the row is in edit state.
    Dm->IBqryPersEdt->Edit();
    Dm->AddrReg->Clear();
    Dm->AddrPlc->Clear();
    Frame = std::make_unique<TframeAddr>();
    Frame->SetDtMdPers(Dm.get());
    Bind(Dm->AddrReg, 1);
  }
  void TearDown() override {
    // The frame holds pointers to the fixture's data modules and addresses, so it is destroyed
    // before the base fixture.
    Frame.reset();
    AddrTest::TearDown();
  }
  // Kind 1 goes with the registration address and kind 2 with the residence address. ShowAddr()
  // comes last because it needs the address, its kind and the data modules already set.
  void Bind(TAddr* addr, int kind) {
    Frame->SetAddr(addr);
    Frame->SetAddrKind(kind);
    Frame->SetDtMdObj(DtMdObj());
    Frame->SetDtMdQry(Qry.get());
    Frame->ShowAddr();
  }
  // The registration address set to the classifier ids, shown in the mode.
  void ShowKladr(const QVariant& addrId, const QVariant& strtId, bool useKladr = true) {
    // The ids alone do not fill the edits: UnpackKladrAddr first turns them into codes and names
    // in Parts, and ShowAddr() then displays those. Setting the ids without unpacking would leave
    // Parts describing the previous address.
    TAddr* a = Dm->AddrReg;
    a->AddrId = addrId, a->StrtId = strtId;
    gDtMdAddr->UnpackKladrAddr(addrId, strtId, a->Parts);
    a->SetUseKladr(useKladr);
    Frame->ShowAddr();
  }
  // Reads the open edit row, so it sees values that have not been saved to the database.
  QVariant Row(const QString& col) const { return Dm->IBqryPersEdt->FieldByName(col)->Value(); }
  const TAddrParts& P() const { return Dm->AddrReg->Parts; }
  std::unique_ptr<TframeAddr> Frame;
};

// In classifier mode a bold edit marks a level that has a value. Empty levels and free-text mode
// use the normal weight.
bool Bold(QLineEdit* e) { return e->font().bold(); }

TEST_F(FrameAddrTest, PickingARegionEmptiesTheLevelsBelowItAndPositionsOnTheCurrentOne) {
  ShowKladr(1005, 3001);
  ASSERT_EQ(P().StrtCd, "72001001000000100");
  // Ctrl+Enter on the focused button opens the list as a click does.
  const TPicked picked =
      Pick([&] { TypeKey(Frame->btnRgn, Qt::Key_Return, QString(), Qt::ControlModifier); }, "6600000000000");
  EXPECT_EQ(picked.Offered, QStringList({"6600000000000", "7200000000000"}));  // level 1, by name
  // The row the list stood on when it opened: the region of the current address, not the first
  // row.
  EXPECT_EQ(picked.At, "7200000000000");
  EXPECT_TRUE(Frame->PickSql().contains(":CD")) << Frame->PickSql().toStdString();
  EXPECT_EQ(P().RgnCd, "66");
  EXPECT_EQ(P().RgnName, "Свердловская");
  // The address id now names the region's own row, since no lower level is left.
  EXPECT_EQ(VarToStr(Dm->AddrReg->AddrId), "2001");
  // District, town and settlement codes fall back to "000" and the street code to its zeros, so no
  // code of the old region survives under the new one.
  EXPECT_EQ(QStringList({P().DistrCd, P().TownCd, P().NaspnCd, P().StrtCd}), QStringList({"000", "000", "000", cNoStrt}));
  EXPECT_TRUE(VarIsNull(Dm->AddrReg->StrtId));
  EXPECT_EQ(Frame->edRgn->text(), "Свердловская");
  for (QLineEdit* e : {Frame->edDistr, Frame->edTown, Frame->edStrt, Frame->edTownSocr, Frame->edStrtSocr})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  EXPECT_TRUE(Bold(Frame->edRgn));
  EXPECT_FALSE(Bold(Frame->edTown));
  EXPECT_TRUE(Dm->AddrReg->Modified);

  // Cancel changes nothing; a settlement list offers the town's settlements.
  ShowKladr(1005, VarNull());
  // Pick with an empty code cancels the list, so the town must still be there.
  Pick([&] { Frame->btnRgn->click(); }, QString());
  EXPECT_EQ(P().TownName, "Ишим");
  // The code reads region 72, district 001, town 001, settlement 001 and two closing digits. The
  // address id moves down to the settlement's row, 1008.
  EXPECT_EQ(Pick([&] { Frame->btnNasPn->click(); }, "7200100100100").Offered, QStringList({"7200100100100"}));
  EXPECT_EQ(P().NaspnName, "Мысовка");
  EXPECT_EQ(VarToStr(Dm->AddrReg->AddrId), "1008");
  // Streets: the settlement's active ones; the chosen street gives its id.
  ShowKladr(1005, VarNull());
  // The order is by name, not by code: the street with code ending in 200, Ленина, comes before
  // the one ending in 100.
  EXPECT_EQ(Pick([&] { Frame->btnStrt->click(); }, "72001001000000200").Offered,
            QStringList({"72001001000000200", "72001001000000100"}));
  EXPECT_EQ(VarToStr(Dm->AddrReg->StrtId), "3005");
  EXPECT_EQ(Frame->edStrt->text(), "Ленина");
  EXPECT_EQ(Frame->edStrtSocr->text(), "ул");
  EXPECT_TRUE(Dm->AddrReg->StrtActive);
}

TEST_F(FrameAddrTest, TheTownListWithoutARegionOffersTheCentresOfEveryRegion) {
  struct Case {
    const char* code;
    const char* rgnCd;
    const char* distrCd;
    const char* rgnName;  // status "1" refills it from the town's region row, others leave it
    const char* addrId;   // likewise the region row's id
  } cases[] = {
      {"7200100100000", "72", "001", "Тюменская", "1001"},
      {"6600000100000", "66", "000", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A cleared address has no region, which is the condition under test. Classifier mode must
    // then be switched on, because the list buttons are disabled in free-text mode.
    Dm->AddrReg->Clear();
    Dm->AddrReg->SetUseKladr(true);
    Frame->ShowAddr();
    // The picked code is split into the levels checked below: 7200100100000 gives region 72,
    // district 001, town 001, while 6600000100000 gives 66, 000, 001, a town directly under its
    // region.
    const TPicked picked = Pick([&] { Frame->btnTown->click(); }, c.code);
    // Active towns of status 1 to 3 only, by name.
    EXPECT_EQ(picked.Offered, QStringList({"6600000100000", "7200100100000", "7200000100000"}));
    EXPECT_EQ(P().RgnCd, c.rgnCd);
    EXPECT_EQ(P().DistrCd, c.distrCd);
    EXPECT_EQ(P().TownCd, "001");
    EXPECT_EQ(P().RgnName, c.rgnName);
    EXPECT_EQ(Frame->edRgn->text(), c.rgnName);
    EXPECT_EQ(VarToStr(Dm->AddrReg->AddrId), c.addrId);
  }
}

TEST_F(FrameAddrTest, TypingInFreeTextModeDropsTheIdsAndTheClassifierModeLocksTheEdits) {
  Dm->AddrReg->AddrHint = "Подсказка к адресу длиннее, чем помещается в строке";
  ShowKladr(1005, 3001, true);
  EXPECT_EQ(Frame->lblAddrHint->toolTip(), Dm->AddrReg->AddrHint);
  // A locked edit takes the button colour as its background and an editable one the palette's
  // usual base colour.
  const QColor button = QApplication::palette().color(QPalette::Button);
  const QColor window = QApplication::palette().color(QPalette::Base);
  EXPECT_FALSE(Frame->edTown->isEnabled());
  EXPECT_EQ(Frame->edTown->palette().color(QPalette::Base), button);
  EXPECT_TRUE(Bold(Frame->edTown));
  EXPECT_TRUE(Bold(Frame->edStrtSocr));
  EXPECT_FALSE(Bold(Frame->edNasPn));  // no settlement part
  EXPECT_TRUE(Frame->btnTown->isEnabled());

  // Changing the mode alone frees the edits and disables the buttons but keeps the ids.
  Frame->chBxUseKladr->click();  // free text
  EXPECT_FALSE(Dm->AddrReg->UseKladr);
  EXPECT_TRUE(Frame->edTown->isEnabled());
  EXPECT_EQ(Frame->edTown->palette().color(QPalette::Base), window);
  EXPECT_FALSE(Bold(Frame->edTown));
  EXPECT_FALSE(Frame->btnTown->isEnabled());
  EXPECT_EQ(VarToStr(Dm->AddrReg->AddrId), "1005");  // still, until something is typed
  // Typed text no longer matches a classifier row, so both the address id and the street id must
  // become null.
  TypeKey(Frame->edTown, Qt::Key_A, "а");
  EXPECT_TRUE(VarIsNull(Dm->AddrReg->AddrId));
  EXPECT_TRUE(VarIsNull(Dm->AddrReg->StrtId));
  EXPECT_TRUE(Dm->AddrReg->Modified);

  // Showing an address changes no id.
  ShowKladr(1005, 3001, false);
  // Filling the edits from an address must not count as typing, or showing it in free-text mode
  // would already drop its ids.
  EXPECT_EQ(VarToStr(Dm->AddrReg->AddrId), "1005");
}

TEST_F(FrameAddrTest, ClearKeepsTheHouseBuildingStructureAndFlatOnLeaving) {
  ShowKladr(1005, 3001);
  // Text set in the edits reaches the address and the row only through FrameExit().
  Frame->edHs->setText("5а");
  Frame->edCrps->setText("2");
  Frame->edStrn->setText("3");
  Frame->edKv->setText("7");
  // Clears the classifier levels, from region to street. The four house fields are not part of
  // them and stay in their edits.
  Frame->btnClear->click();
  EXPECT_TRUE(VarIsNull(Dm->AddrReg->AddrId));
  EXPECT_TRUE(Frame->edTown->text().isEmpty());
  EXPECT_EQ(Frame->edHs->text(), "5а");
  Frame->FrameExit();
  EXPECT_TRUE(Dm->AddrValid);
  EXPECT_TRUE(VarIsNull(Row("ADDR_ID_REG")));
  // The house text is split on leaving: "5а" gives number 5 and letter А. These are stored even
  // though the address id beside them is null.
  EXPECT_EQ(VarToStr(Row("PRS_HS_NMB_REG")), "5");
  EXPECT_EQ(VarToStr(Row("PRS_HS_LIT_REG")), "А");
  EXPECT_EQ(Frame->edHs->text(), "5А");  // shown as normalised
  EXPECT_EQ(VarToStr(Row("PRS_CRPS_NMB_REG")), "2");
  EXPECT_EQ(VarToStr(Row("PRS_STRN_NMB_REG")), "3");
  EXPECT_EQ(VarToStr(Row("PRS_KV_REG")), "7");
}

TEST_F(FrameAddrTest, TheExtendedStreetSearchFindsTheRegionsStreetsByABoundPattern) {
  EXPECT_FALSE(Frame->actStrtExt->isEnabled());  // no region
  // Address 1001 is a region only, which meets the first of two conditions. The search also needs
  // text, so the action stays off until some is entered.
  ShowKladr(1001, VarNull());
  EXPECT_FALSE(Frame->actStrtExt->isEnabled());  // no text
  EXPECT_TRUE(Frame->edStrtPict->isEnabled());
  Frame->edStrtPict->setText("сад");
  EXPECT_TRUE(Frame->actStrtExt->isEnabled());

  // With the first-position box on, "сад" finds two streets. With it off, the match widens and
  // adds street 72001000001000100. The picked street then fills the levels its code names, the
  // town in the first case and the settlement in the second.
  struct Case {
    bool firstPos;
    const char* code;
    QStringList offered;  // streets of region 72, active or not
    const char* distr;
    const char* town;
    const char* naspn;
    const char* addrId;  // of the lowest level the street's code names
  } cases[] = {
      {true, "72001001000000100", {"72001001000000100", "72000001000000100"}, "Ишимский", "Ишим", "", "1005"},
      {false, "72001000001000100", {"72001000001000100", "72001001000000100", "72000001000000100"}, "Ишимский", "",
       "Каменка", "1007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The pick of the previous case changed the address, so each case starts again from the bare
    // region. The search text stays in its edit.
    ShowKladr(1001, VarNull());
    Frame->chBxFirstPos->setChecked(c.firstPos);
    const TPicked picked = Pick([&] { Frame->actStrtExt->trigger(); }, c.code);
    EXPECT_EQ(picked.Offered, c.offered);
    EXPECT_EQ(P().StrtCd, c.code);
    EXPECT_EQ(P().RgnCd, "72");
    // Characters 3 to 11 of the street code are district, town and settlement: 72001001000000100
    // gives "001001000".
    EXPECT_EQ(P().DistrCd + P().TownCd + P().NaspnCd, QString(c.code).mid(2, 9));
    EXPECT_EQ(Frame->edDistr->text(), c.distr);
    EXPECT_EQ(Frame->edTown->text(), c.town);
    EXPECT_EQ(Frame->edNasPn->text(), c.naspn);
    EXPECT_EQ(VarToStr(Dm->AddrReg->AddrId), c.addrId);
    EXPECT_EQ(VarToStr(Dm->AddrReg->StrtId), QString(c.code) == "72001001000000100" ? "3001" : "3003");
  }
  // A quote in the text is a character of the pattern, not of the statement.
  ShowKladr(1001, VarNull());
  Frame->edStrtPict->setText("сад' OR ''='");
  // The whole text is matched as a street name, so nothing is found, and no error box shows that
  // the statement stayed intact.
  EXPECT_TRUE(Pick([&] { Frame->actStrtExt->trigger(); }, QString()).Offered.isEmpty());
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join("; ").toStdString();
}

TEST_F(FrameAddrTest, TheDefaultAddressComesFromThePersonalSettings) {
  // Five levels as pairs of name and type, from region to street. Here region and town are filled,
  // and the empty pairs leave their levels blank.
  gPrivVar->AddrDescrDefault = "Тюменская,обл,,,Тюмень,г,,,,";
  struct Case {
    bool useKladr;
    int addrIdDefault;
    const char* rgn;
    const char* town;
    // Which setting is used depends on the mode. Free text takes the description when the default
    // id is -1, but with id 1005 it shows the message and leaves the edits empty. Classifier mode
    // loads address 1005.
    const char* message;
  } cases[] = {
      {false, -1, "Тюменская", "Тюмень", ""},
      {false, 1005, "", "", "Адрес по умолчанию без использования КЛАД не задан! (см. \"Сервис - Параметры\")"},
      {true, 1005, "Тюменская", "Ишим", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addrIdDefault);
    Boxes.Clear();
    // Starts from another address, so that the edits checked below must come from the button and
    // not from an earlier case.
    ShowKladr(1004, VarNull(), c.useKladr);
    Frame->edHs->setText("9");
    gPrivVar->AddrIdDefault = c.addrIdDefault;
    Frame->btnAddrDefault->click();
    EXPECT_EQ(Frame->edRgn->text(), c.rgn);
    EXPECT_EQ(Frame->edTown->text(), c.town);
    EXPECT_EQ(Boxes.Last(), c.message);
    EXPECT_EQ(Frame->edHs->text(), "9");
  }
  EXPECT_EQ(P().TownCd, "001");
  EXPECT_EQ(P().DistrCd, "001");
}

TEST_F(FrameAddrTest, HouseTextsAreSplitIntoNumberAndLetterOrRefused) {
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
    const char* nmb;
    const char* lit;
    const char* message;
  } cases[] = {
      {"12а", true, "12А", "12", "А", ""},
      {"  7 ", true, "7", "7", "", ""},
      {"а", true, "А", "", "А", ""},
      {"12-", false, "12-", "5", "Б", "Символ должен быть в диапазоне 'А'..'Я'"},
      {"12b", false, "12b", "5", "Б", "Символ должен быть в диапазоне 'А'..'Я'"},
      {"1x2", false, "1x2", "5", "Б", "№ не переводится в число"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Boxes.Clear();
    Dm->IBqryPersEdt->FieldByName("PRS_HS_NMB_REG")->SetValue(VarNull());
    // Number 5 and letter Б are placed in the address but not in the row. A refused text must
    // leave both untouched, so the address keeps 5 and Б and the row stays empty.
    Dm->AddrReg->HsNmb = 5, Dm->AddrReg->HsLit = "Б";
    Frame->ShowAddr();
    Frame->edHs->setText(c.text);
    Frame->FrameExit();
    EXPECT_EQ(Dm->AddrValid, c.ok);
    EXPECT_EQ(Frame->edHs->text(), c.shown);
    EXPECT_EQ(VarToStr(Dm->AddrReg->HsNmb), c.nmb);
    EXPECT_EQ(VarToStr(Dm->AddrReg->HsLit), c.lit);
    EXPECT_EQ(Boxes.Last(), c.message);
    // A refused text writes nothing into the row.
    EXPECT_EQ(VarToStr(Row("PRS_HS_NMB_REG")), c.ok ? c.nmb : "");
    // Lets events queued on leaving, such as the return of the focus after a refusal, run before
    // the next case.
    QApplication::processEvents();
  }
}

TEST_F(FrameAddrTest, LeavingARefusedHouseTextSendsTheFocusBack) {
  QWidget window;
  Frame->setParent(&window);
  // Declared after the window and so destroyed before it. If the frame were still a child then,
  // the window would delete it and the fixture's unique_ptr would delete it a second time.
  struct TUnparent {  // the frame is the fixture's, not the window's
    QWidget* Frame;
    ~TUnparent() { Frame->setParent(nullptr); }
  } unparent{Frame.get()};
  auto* outside = new QLineEdit(&window);
  outside->move(0, 600);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Frame->edHs->setFocus();
  Frame->edHs->setText("12-");
  Dm->SetAddrValid(true);
  outside->setFocus();
  // The focus goes back to the house edit through a queued event, so the loop has to run before
  // the focus is checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), Frame->edHs);
  EXPECT_EQ(Boxes.Texts(), QStringList({"Символ должен быть в диапазоне 'А'..'Я'"}));  // once
  // Leaving with a good text writes the address into the row.
  Frame->edHs->setText("12");
  outside->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(VarToStr(Row("PRS_HS_NMB_REG")), "12");
  EXPECT_TRUE(Dm->AddrValid);
}

TEST_F(FrameAddrTest, ARegistrationAddressFillsOnlyAnEmptyResidenceAddress) {
  struct Case {
    int prsCd;
    bool updPlc;
    const char* addrIdPlc;  // after leaving
  } cases[] = {
      {cPetrov, true, "1005"},  // residence empty: copied
      {cPetrov, false, ""},     // the flag off
      {cIvanova, true, "21"},   // residence filled: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prsCd);
    // Drops the unsaved values of the previous case before the next patient's row is opened.
    Dm->IBqryPersEdt->Cancel();
    ASSERT_NE(Dm->OpenPrsEdt(c.prsCd), nullptr);
    Dm->IBqryPersEdt->Edit();
    Dm->AddrReg->Clear();
    ASSERT_TRUE(Dm->AddrPlc->LoadFromDataSet(Dm->IBqryPersEdt, "_PLC"));
    // Set before the address is shown, because showing it is what puts the flag into the check
    // box.
    Dm->AddrReg->SetUpdAddrPlc(c.updPlc);
    ShowKladr(1005, 3001);
    EXPECT_EQ(Frame->chBxUpdAddrPlc->isChecked(), c.updPlc);
    EXPECT_TRUE(Frame->chBxUpdAddrPlc->isEnabled());
    Frame->edHs->setText("3");
    Frame->FrameExit();
    EXPECT_TRUE(Dm->AddrValid);
    EXPECT_EQ(VarToStr(Row("ADDR_ID_REG")), "1005");
    EXPECT_EQ(VarToStr(Row("STRT_ID_REG")), "3001");
    EXPECT_EQ(VarToStr(Row("ADDR_ID_PLC")), c.addrIdPlc);
    EXPECT_EQ(VarToStr(Dm->AddrPlc->AddrId), c.addrIdPlc);  // reloaded from the row
  }
  // A residence frame writes under "_PLC" only.
  Bind(Dm->AddrPlc, 2);
  // Copying goes from registration to residence, so the option is disabled when the frame edits
  // the residence itself.
  EXPECT_FALSE(Frame->chBxUpdAddrPlc->isEnabled());
  Frame->edKv->setText("44");
  Frame->FrameExit();
  EXPECT_EQ(VarToStr(Row("PRS_KV_PLC")), "44");
  EXPECT_NE(VarToStr(Row("PRS_KV_REG")), "44");
}

TEST_F(FrameAddrTest, AFailedWriteMakesTheAddressUnusableAndThePatientSaveRefuses) {
  Frame->FrameExit();
  ASSERT_TRUE(Dm->AddrValid);
  Dm->IBqryPersEdt->Cancel();  // the row no longer takes values
  Frame->edKv->setText("1");
  Frame->FrameExit();
  EXPECT_FALSE(Dm->AddrValid);
  EXPECT_FALSE(Boxes.Texts().isEmpty());
  // The row can take values again, yet AddrValid is still false from the failed exit, and that
  // alone must stop SavePrs().
  Dm->IBqryPersEdt->Edit();
  Dm->IBqryPersEdt->FieldByName("PRS_PHONE_HOME")->SetValue("111");
  EXPECT_FALSE(Dm->SavePrs());
  // Read from the table, not from the edit row, to show that the new phone number was not stored.
  EXPECT_TRUE(VarIsNull(Scalar("SELECT PRS_PHONE_HOME FROM PERSON WHERE PRS_CD = 200")));
  // No address bound: usable again.
  Frame->SetAddr(nullptr);
  // With no address bound there is nothing to write, and leaving sets the flag back to valid.
  Frame->FrameExit();
  EXPECT_TRUE(Dm->AddrValid);
}

TEST_F(FrameAddrTest, APickListThatCannotOpenShowsItsErrorAndChangesNothing) {
  ShowKladr(1005, 3001);
  // The query behind the region list uses this table, so opening the list now fails in the
  // database.
  ExecCommitted({"DROP TABLE SOCRBASE"});
  // Clicked directly, without Pick, because no list will appear to choose from.
  Frame->btnRgn->click();
  ASSERT_EQ(Boxes.Texts().size(), 1);
  EXPECT_TRUE(Boxes.Last().startsWith("Ошибка сервера базы данных\nError: ")) << Boxes.Last().toStdString();
  EXPECT_EQ(P().TownName, "Ишим");
  EXPECT_EQ(VarToStr(Dm->AddrReg->AddrId), "1005");
  EXPECT_EQ(Frame->edTown->text(), "Ишим");
}

}  // namespace
