// The printed street list through slot 60 on a real database: the streets
// of a region alone, of a town, the level texts of the title, and a failing
// look-up shown with its own text.
#include "AppProc.h"
#include "KLADRR1.h"
#include "MsgRecorder.h"
#include "VantrelTest.h"

#include <gtest/gtest.h>

namespace {
class KLADRR1Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
    // A street code has 17 digits: region 2, district 3, town 3, settlement 3, street 4 and a
    // two-digit ending. So 72000001000000100 reads 72-000-001-000-0001-00, a street of town 001.
    // Only the first street suits a search of the region alone; the others differ from it in the
    // active flag, the town or the ending.
    ExecCommitted({
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('1', 'обл', 'Область')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('2', 'р-н', 'Район')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('3', 'г', 'Город')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('5', 'ул', 'Улица')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (1, '7200000000000', 'Тюменская', 'обл', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (2, '7200000100000', 'Тюмень', 'г', 1)",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (1, '72000000000000100', 'Садовая', 'ул', 1)",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (2, '72000000000000200', 'Лесная', 'ул', 0)",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3, '72000001000000100', 'Республики', 'ул', "
        "1)",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (4, '72000000000000101', 'Старая', 'ул', 1)",
    });
    // The object keeps a pointer to Prm, so the values set below still reach the slot.
    Make();
    Prm.IsShowPrmDlg = true;
    Prm.RgnCd.Set("72");
    Prm.KladrRaionCd.Set("000");
    Prm.KladrCityCd.Set("000");
    Prm.KladrNpCd.Set("000");
  }
  void TearDown() override {
    SetReportDir(QString());
    VantrelTest::TearDown();
  }
};
}  // namespace

TEST_F(KLADRR1Test, StreetsOfARegionAndOfATown) {
  // The slot is called directly, not through Run, so Shown keeps growing and the second print is
  // read from its back.
  ASSERT_TRUE(Obj->RunSlot(60)) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  QString text = Shown[0].join('\n');
  // Active streets of level 5 whose code is the region and nine zeros,
  // four characters and "00".
  EXPECT_TRUE(text.contains("Садовая ул")) << text.toStdString();
  // Three reasons to be left out: Лесная is inactive, Республики belongs to town 001, and the code
  // of Старая ends in 01.
  EXPECT_FALSE(text.contains("Лесная")) << text.toStdString();
  EXPECT_FALSE(text.contains("Республики")) << text.toStdString();
  EXPECT_FALSE(text.contains("Старая")) << text.toStdString();
  EXPECT_TRUE(text.contains("Список улиц"));
  // The region's code is 72 followed by eleven zeros, and its name is printed as the next text.
  EXPECT_TRUE(text.contains("7200000000000\nТюменская обл")) << text.toStdString();
  // The form is opened without the slot to check the level fields themselves: a level passed as
  // "000" leaves its fields empty.
  TfrmKLADRR1 frm;
  frm.SetDatabase(Db());
  ASSERT_TRUE(frm.OpenSel("72", "000", "000", "000"));
  EXPECT_TRUE(frm.DistrCd.isEmpty() && frm.TownName.isEmpty() && frm.NasPnName.isEmpty());
  frm.CloseSel();
  ASSERT_TRUE(frm.OpenSel("72", "000", "001", "000"));
  // The name is NAME and SOCR joined by a space.
  EXPECT_EQ(frm.TownName, "Тюмень г");
  frm.CloseSel();
  Prm.KladrCityCd.Set("001");
  ASSERT_TRUE(Obj->RunSlot(60));
  text = Shown.back().join('\n');
  EXPECT_TRUE(text.contains("Республики ул")) << text.toStdString();
  EXPECT_FALSE(text.contains("Садовая")) << text.toStdString();
}

TEST_F(KLADRR1Test, AFailingLookupShowsItsText) {
  // The index is dropped first, since Firebird refuses to drop a column that an index still uses.
  ExecCommitted({"DROP INDEX SOCRBASE_IND1", "ALTER TABLE SOCRBASE DROP LVL"});
  // The recorder must exist before the slot runs in order to catch its box.
  MsgRecorder boxes;
  EXPECT_FALSE(Obj->RunSlot(60));
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The missing column's name in the box shows that the cause itself is reported, not just a
  // general failure.
  EXPECT_TRUE(boxes.Last().contains("LVL")) << boxes.Last().toStdString();
}
