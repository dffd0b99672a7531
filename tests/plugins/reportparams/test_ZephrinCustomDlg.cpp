// The custom parameter dialog: its kind table, the frames by class name,
// and the real library building, checking and copying back every kind.
#include "ButtonExt.h"
#include "CheckListBox.h"
#include "MsgRecorder.h"
#include "RepPrmCheckLst.h"
#include "UframeChLstBox.h"
#include "UframePrmExt.h"
#include "PlugInPrm.h"
#include "RepPrmCustom.h"
#include "RepPrmCustomKinds.h"
#include "Screenshot.h"
#include "UframePrsAgeExt2.h"
#include "UframePrsCsDayCnt.h"
#include "UframeYear.h"
#include "UframeYearMonth.h"
#include "DTools2Text.h"
#include "ZephrinIntfObj.h"
#include "ZephrinTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <memory>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QToolButton>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>

namespace {
// One expected row. Flag and Values hold member names as text, and an empty string means that the
// kind has no such part. Capacity is 0 for numbers, dates and bare flags, and nonzero where the
// value is text.
struct TRow {
  int Kind;
  const char* Frame;
  const char* Caption;
  const char* Flag;
  const char* Values;
  int Capacity;
};

// The kind table as the callers of the dialog rely on it.
const TRow cRows[] = {
    {0, "TframeCmbBx", "Категория населения", "IsPrmCtgNasChecked", "CtgNasId", 0},
    {1, "TframeCmbBx", "Вид договора", "IsPrmCntrctTpChecked", "CntrctTpId", 0},
    {2, "TframePrmExt", "", "IsPrmCntrctTpChecked", "CntrctTpIdSet", 255},
    {3, "TframeCmbBx", "Длительность договора", "IsPrmCntrctDurationChecked", "CntrctDurationId", 0},
    {4, "TframeCmbBx", "Район", "IsPrmRaionChecked", "RaionId", 0},
    {5, "TframeDS2", "", "IsPrmDSBegDSEndChecked", "DSUnCdBeg, DSUnCdEnd", 7},
    {6, "TframePrmExt", "", "IsPrmDSCharChecked", "DSChCdSet", 80},
    {7, "TframeCmbBx", "Вид диагноза", "IsPrmDSTpChecked", "DSTpId", 0},
    {8, "TframeDt", "", "", "Dt", 0},
    {9, "TframeDt2", "", "IsPrmDtChecked", "DtBeg, DtEnd", 0},
    {10, "TframePrmExt", "", "IsPrmDoctChecked", "DoctIdSet", 4096},
    {11, "TframePrmExt", "", "IsPrmDoctChecked", "DoctIdSet", 4096},
    {12, "TframePrmExt", "", "IsPrmDoctChecked", "DoctIdSet", 4096},
    {13, "TframeCmbBx", "Вариант значения", "IsValVarMode", "ValVarSelId", 0},
    {14, "TframeCmbBx", "Вид выбора", "", "ExtNtfSelTpId", 0},
    {15, "TframeFileName", "", "", "FileFormatShar, FileNameShar", 240},
    {16, "TframePrmExt", "", "IsJobChecked", "JobIdSet", 4096},
    {17, "TframePrmExt", "", "IsInsCmpChecked", "InsCmpIdSet", 4096},
    {18, "TframePrmExt", "", "IsPrmIshdZabChecked", "IshdZabIdSet", 4096},
    {19, "TframePrmExt", "", "IsPrmPrsMethodAttachChecked", "PrsMethodAttachIdSet", 4096},
    {20, "TframePrmExt", "", "IsPrmLPUChecked", "LPUIdSet", 4096},
    {21, "TframePrmExt", "", "IsPrmMdExmTpChecked", "MdExmTpIdSet", 4096},
    {22, "TframePrmExt", "", "IsPrmMdSpc", "MdSpcIdSet", 4096},
    {23, "TframePrmExt", "", "IsPrmOperUETChecked", "OperUETIdSet", 4096},
    {24, "TframePrmExt", "", "IsPrmPodrChecked", "PodrIdSet", 255},
    {25, "TframePrsAge2", "", "IsPrsAgeChecked", "PrsAgeBeg, PrsAgeEnd, IsPrmDtCalcAge, DtCalcAge", 0},
    {26, "TframePrsAgeExt2", "", "IsPrsAgeChecked", "PrsAgeExtBeg, PrsAgeExtEnd, IsPrmDtCalcAge, DtCalcAge", 0},
    {27, "TframePrsCsDayCnt", "", "IsPrmPrsCsDayCntChecked", "PrsCsDayCntBeg, PrsCsDayCntEnd", 0},
    {28, "TframeCmbBx", "Вид выборки данных", "", "DateMode", 0},
    {29, "TframePrmExt", "", "IsPrmPrsCharChecked", "PrsCharIdSet", 4096},
    {30, "TframeCmbBx", "Пол", "IsPrmPrsSexChecked", "PrsSex", 1},
    {31, "TframePrmExt", "", "IsPrmPrvlgChecked", "PrvlgIdSet", 4096},
    {32, "TframePrmExt", "", "PrmRCCWChecked", "RCCWCdSet", 4096},
    {33, "TframeCmbBx", "Вид счета", "PrmOssidAccTpChecked", "OssidAccTpId", 0},
    {34, "TframePrmExt", "", "PrmOssidAccTpSetChecked", "OssidAccTpIdSet", 4096},
    {35, "TframePrmExt", "", "IsPrmOssidTpChecked", "OssidTpCdSet", 255},
    {36, "TframePrmExt", "", "IsPrmRgnChecked", "RgnCdSet", 4096},
    {37, "TframePrmExt", "", "IsPrmRgnTpChecked", "RgnTpIdSet", 4096},
    {38, "TframeCmbBx", "Формат отчета", "", "RepFormatId", 0},
    {39, "TframePrmExt", "", "IsPrmRqstStatusChecked", "RqstStatusIdSet", 4096},
    {40, "TframePrmExt", "", "IsPrmRsltObrChecked", "RsltObrIdSet", 4096},
    {41, "TframeCmbBx", "Особый случай", "PrmSpcOccurChecked", "SpcOccurId", 0},
    {42, "TframePrmExt", "", "PrmSpcOccurSetChecked", "SpcOccurIdSet", 4096},
    {43, "TframeCmbBx", "Вид оплаты", "IsPrmTpPayChecked", "TppId", 0},
    {44, "TframePrmExt", "", "IsPrmTpPayChecked", "TppIdSet", 4096},
    {45, "TframePrmExt", "", "IsPrmUslGrpChecked", "UslGrpIdSet", 4096},
    {46, "TframePrmExt", "", "IsPrmUslChecked", "UslIdSet", 4096},
    {47, "TframePrmExt", "", "IsPrmUslChecked", "UslIdSet", 4096},
    {48, "TframePrmExt", "", "PrmUchSetChecked", "UchCdSet", 255},
    {49, "TframePrmExt", "", "IsPrmUserChecked", "UserIdSet", 4096},
    {50, "TframeCmbBx", "Цель посещения", "PrmVisGlChecked", "VisGlId", 0},
    {51, "TframePrmExt", "", "PrmVisGlSetChecked", "VisGlIdSet", 4096},
    {52, "TframeYear", "", "", "Year", 0},
    {53, "TframeYearMonth", "", "", "OssidHdId", 0},
    {54, "TframeYearMonth2", "", "", "OssidHdIdBeg, OssidHdIdEnd", 0},
    {55, "TframeChBx", "Условия труда указаны", "IsWorkEnvExists", "", 0},
    {56, "TframeChBx", "Данные включены в реестр", "IsDataInReestr", "", 0},
    {57, "TframeChBx", "Показать только не прошедших диспансеризацию", "IsPrsSlDspNotExists", "", 0},
    {58, "TframeChBx", "Только для отрасли", "IsOnlyBranch", "", 0},
    {59, "TframeCmbBx", "Группировка", "", "RepGroupKindId", 0},
};

// The first byte offset where two copies of a block differ; -1 for none.
long FirstDiff(const std::vector<char>& a, const std::vector<char>& b) {
  // This form of std::mismatch needs b to be at least as long as a, which holds for two copies of
  // the same block. If the third byte is the first to differ, the result is 2, which helps to
  // locate the field.
  const auto m = std::mismatch(a.begin(), a.end(), b.begin());
  return m.first == a.end() ? -1 : long(m.first - a.begin());
}

std::vector<std::uint8_t> AllKinds() {
  // 61 elements give the numbers 0 to 60, one more than the table has: FindPrmKind(60) is null.
  // The run over all kinds therefore also expects an unknown number to pass without an error.
  std::vector<std::uint8_t> kinds(61);
  std::iota(kinds.begin(), kinds.end(), std::uint8_t(0));
  return kinds;
}
}  // namespace

TEST(CustomDlgKinds, TableRowByRow) {
  // The loop visits only the rows of cRows, so a kind added to the library's table alone would be
  // noticed here and nowhere else in this test.
  ASSERT_EQ(PrmKindCount(), int(std::size(cRows)));
  for (const TRow& r : cRows) {
    SCOPED_TRACE(r.Kind);
    const TPrmKind* k = FindPrmKind(quint8(r.Kind));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Kind, r.Kind);
    EXPECT_STREQ(k->FrameClass, r.Frame);
    EXPECT_STREQ(k->Caption, r.Caption);
    EXPECT_STREQ(k->FlagName, r.Flag);
    // The member pointer must be present exactly where the row names a flag.
    EXPECT_EQ(k->Flag != nullptr, *r.Flag != 0);
    EXPECT_STREQ(k->ValueNames, r.Values);
    EXPECT_EQ(k->Capacity, r.Capacity);
    // These four kinds have no flag in cRows. The reverse does not hold: kinds 8, 15 and 52 to 54
    // have no flag either but are not AlwaysOn.
    EXPECT_EQ(k->AlwaysOn, r.Kind == 14 || r.Kind == 28 || r.Kind == 38 || r.Kind == 59);
    EXPECT_EQ(k->ReadOnly, r.Kind == 47);
  }
  EXPECT_EQ(FindPrmKind(60), nullptr);
  // Kinds that write the same fields share the slot of the first one: 10, 11 and 12 use DoctIdSet,
  // 46 and 47 use UslIdSet. Kind 43 shares its flag with 44 but has a value of its own, and keeps
  // slot 43.
  EXPECT_EQ(PrmKindSlot(11), 10);
  EXPECT_EQ(PrmKindSlot(12), 10);
  EXPECT_EQ(PrmKindSlot(47), 46);
  EXPECT_EQ(PrmKindSlot(43), 43);
}

// The frames by class name, in process: exact names, numbered per class.
TEST(CustomDlgFrames, CreateFrameByClassName) {
  TReportPrm prm;
  auto* obj = new TZephrinIntfObj(&prm, nullptr);
  // The test holds its own reference for as long as it uses obj, and gives it back with Release at
  // the end.
  obj->AddRef();
  {
    // The dialog and its frames live in this inner scope, so they are gone before obj is released.
    MsgRecorder boxes;
    TfrmRepPrmCustom dlg;
    int top = 0;
    QWidget* a = obj->CreateFrame(QStringLiteral("TframePrmExt"), dlg, top, dlg.pnlData);
    QWidget* b = obj->CreateFrame(QStringLiteral("TframePrmExt"), dlg, top, dlg.pnlData);
    QWidget* c = obj->CreateFrame(QStringLiteral("TframeDt2"), dlg, top, dlg.pnlData);
    // The lookup is case sensitive: the lower-case name yields null and a message, adds nothing to
    // top and registers no frame.
    EXPECT_EQ(obj->CreateFrame(QStringLiteral("tframedt"), dlg, top, dlg.pnlData), nullptr);
    QWidget* d = obj->CreateFrame(QStringLiteral("TframeDt"), dlg, top, dlg.pnlData);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->objectName(), "TframePrmExt1");
    EXPECT_EQ(b->objectName(), "TframePrmExt2");
    // The last digit is the counter, not part of the class name: TframeDt21 is the first
    // TframeDt2, and TframeDt1 is the first TframeDt.
    EXPECT_EQ(c->objectName(), "TframeDt21");
    EXPECT_EQ(d->objectName(), "TframeDt1");
    // Each of the four frames created moved top down by 48, to 192 in all.
    EXPECT_EQ(top, 4 * 48);
    EXPECT_EQ(boxes.Texts(), QStringList{"Указанный класс tframedt не определен в процедуре CreateFrame"});
    EXPECT_EQ(dlg.FrameRefs().size(), 4u);
  }
  obj->Release();
}

class CustomDlgTest : public ZephrinTest {
protected:
  void SetUp() override {
    ZephrinTest::SetUp();
    // Options 41 and 42 belong to template 4 and option 51 to template 5, so the tests can tell
    // whether kind 13 filters by template. A00 and B01 are the only diagnoses, which makes any
    // other code unknown.
    ExecCommitted({
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (1, 'A00', "
        "'A00', 'Холера', 1, 0)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (2, 'B01', "
        "'B01', 'Ветряная оспа', 1, 0)",
        "INSERT INTO DSTYPE (DSTP_CD, DSTP_NAME) VALUES (1, 'Основной')",
        "INSERT INTO DSTYPE (DSTP_CD, DSTP_NAME) VALUES (2, 'Сопутствующий')",
        "INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTPOV_NAME, EPMRTP_ID) VALUES (41, 'Вариант 1', 4)",
        "INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTPOV_NAME, EPMRTP_ID) VALUES (42, 'Вариант 2', 4)",
        "INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTPOV_NAME, EPMRTP_ID) VALUES (51, 'Другой шаблон', 5)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (1, '7200100000000', 'Абатский', 'р-н')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (2, '7200200000000', 'Армизонский', 'р-н')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (3, '7200000100000', 'Тюмень', 'г')",
        "INSERT INTO REG72 (RG72_CD, RG72_NAME) VALUES ('01', 'Абатский')",
        "INSERT INTO REG72 (RG72_CD, RG72_NAME) VALUES ('02', 'Армизонский')",
        "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, USLTP_ID) VALUES (3, "
        "'1', 'Особый', '01.01.2000', 1)",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Терапия')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Хирургия')",
    });
  }

  // Every kind at a value its frame accepts, every flag off.
  void ValidValues() {
    Prm.RgnCd.Set("72");
    // A combo that does not find its value falls back to its first item, which is 1 for this kind.
    // The value 2 therefore shows that the item was really found.
    Prm.CtgNasId = 2;
    Prm.CntrctDurationId = 2;
    Prm.CntrctTpId = 2;
    Prm.RaionId = 2;
    Prm.DSTpId = 2;
    Prm.ValVarId = 4;
    // This must be an option of the template named in ValVarId, otherwise the frame would give
    // back 41.
    Prm.ValVarSelId = 42;
    Prm.ExtNtfSelTpId = 1;
    Prm.DateMode = 1;
    Prm.RepFormatId = 1;
    Prm.RepGroupKindId = 1;
    Prm.TppId = 2;
    Prm.OssidAccTpId = 2;
    Prm.SpcOccurId = 3;
    Prm.PrsSex.Set("Ж");
    Prm.DSUnCdBeg.Set("A00");
    Prm.DSUnCdEnd.Set("B01");
    Prm.Dt = DateToPrm(QDate(2024, 3, 5));
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 10));
    Prm.DtEnd = DateToPrm(QDate(2024, 2, 20));
    Prm.FileFormatShar = ffXML;
    Prm.FileNameShar.Set("/tmp/out.xml");
    Prm.PrsAgeBeg = 3;
    Prm.PrsAgeEnd = 7;
    // These ages are years and months, not decimals: 1.06 is one year and six months, and 2.11 is
    // two years and eleven months, the largest month part that is accepted.
    Prm.PrsAgeExtBeg = 1.06;
    Prm.PrsAgeExtEnd = 2.11;
    Prm.DtCalcAge = DateToPrm(QDate(2024, 6, 1));
    Prm.PrsCsDayCntBeg = 2;
    Prm.PrsCsDayCntEnd = 9;
    Prm.Year = 2023;
    Prm.OssidHdId = 202403;
    // The range crosses the turn of the year; as plain numbers 202312 is still below 202402, so
    // the order check passes.
    Prm.OssidHdIdBeg = 202312;
    Prm.OssidHdIdEnd = 202402;
    for (int i = 0; i < PrmKindCount(); ++i) {
      const TPrmKind& k = PrmKinds()[i];
      // Kinds without a text setter are passed over. Kinds that share a field, such as 10, 11 and
      // 12, write the same "1" to it repeatedly.
      if (k.Text.Set) k.Text.Set(Prm, QStringLiteral("1"));
      if (k.Flag) Prm.*k.Flag = false;
    }
  }

  std::int32_t Show(const std::vector<std::uint8_t>& kinds, bool showClose = true) {
    // The kinds are passed as pointer and count, so an empty vector arrives as count 0. That is a
    // valid call, unlike a null pointer with a count.
    return Intf->ShowCustomDlg(3, kinds.data(), std::int32_t(kinds.size()), showClose);
  }
};

// Every kind confirmed as given: the result is OK, nothing is refused, and
// each kind's values come back as they went in.
TEST_F(CustomDlgTest, EveryKindConfirmedKeepsItsValues) {
  Create();
  // The values are set after Create, which works because the library was given the address of Prm
  // and not a copy made for the call.
  ValidValues();
  Prm.IsShowColumnHeader = false;
  const std::vector<char> before = Bytes(Prm);
  // IsShowPrmDlg is still false from SetUp, so the frames are built, checked and copied back
  // without a script to press OK.
  EXPECT_EQ(Show(AllKinds()), 1) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  // On a mismatch the failure shows the offset of the first changed byte instead of only reporting
  // that the blocks differ.
  EXPECT_EQ(FirstDiff(Bytes(Prm), before), -1);
}

// A frame's check box clicked on: its flag comes back set (kind 47 writes
// nothing back); kinds without a flag keep their value.
TEST_F(CustomDlgTest, EveryFlagIsCopiedBack) {
  Create();
  for (int i = 0; i < PrmKindCount(); ++i) {
    const TPrmKind& k = PrmKinds()[i];
    if (!k.Flag || k.AlwaysOn) continue;
    SCOPED_TRACE(k.Kind);
    // The flags have to be cleared in each round. Kind 10 leaves IsPrmDoctChecked set, and kind 11
    // uses the same flag, so without the reset its click would switch the box off.
    ValidValues();
    Prm.IsShowPrmDlg = true;
    Errors.Messages.clear();
    TDlgScript script([&](QWidget* w) {
      // Only one kind is shown at a time, so its frame is number 1 of its class.
      QWidget* frame = w->findChild<QWidget*>(QString::fromLatin1(k.FrameClass) + QStringLiteral("1"));
      ASSERT_NE(frame, nullptr);
      QCheckBox* box = nullptr;
      // The check box has a different name in different frame classes; the first name that matches
      // is kept.
      for (const char* name : {"chBxPrmName", "chkBx", "chBx"})
        if (!box) box = frame->findChild<QCheckBox*>(QString::fromLatin1(name));
      ASSERT_NE(box, nullptr);
      box->click();
      ClickOk(w);
    });
    EXPECT_EQ(Show({k.Kind}), 1) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    // Kind 47 is read only, so its flag stays false as ValidValues left it, although its box was
    // clicked.
    EXPECT_EQ(Prm.*k.Flag, k.Kind != 47);
  }
}

// A combo kind whose value is in none of its items comes back as the code
// of the first item: the value is read from the frame, not kept.
TEST_F(CustomDlgTest, ComboCodesComeFromTheFrame) {
  Create();
  ValidValues();
  Prm.CtgNasId = 99;
  // Option 51 exists but belongs to template 5, while ValidValues selected template 4, so the
  // combo does not list it.
  Prm.ValVarSelId = 51;  // of another template
  Prm.PrsSex.Set("");
  EXPECT_EQ(Show({0, 13, 30}), 1) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  // The flags of these kinds are off, and still the values are copied back. An unchecked range
  // behaves differently and keeps its values.
  EXPECT_EQ(Prm.CtgNasId, 1);
  EXPECT_EQ(Prm.ValVarSelId, 41);
  EXPECT_EQ(Prm.PrsSex.Get(), "М");
}

// Kinds 9, 11 and 3: the frames in that order, the height the frames need
// and no other, only the width free; Cancel leaves the block as it was.
TEST_F(CustomDlgTest, LayoutOfPeriodDoctorsDuration) {
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.ValVarId = 4;
  const std::vector<char> before = Bytes(Prm);
  QStringList names;
  int height = 0, minH = 0, maxH = 0;
  QStringList variants;
  bool closeVisible = true;
  // The measurements are taken while the dialog is open and compared after Show has returned, when
  // the dialog may no longer exist.
  TDlgScript script([&](QWidget* w) {
    auto* dlg = static_cast<TfrmRepPrmCustom*>(w);
    for (const auto& f : dlg->FrameRefs()) names << f.Frame->objectName();
    height = w->height();
    minH = w->minimumHeight();
    maxH = w->maximumHeight();
    closeVisible = dlg->chBxCloseAfterExecute->isVisible();
    // This click makes a change in the dialog before Cancel, so the byte comparison below shows
    // that cancelling really discards input.
    dlg->chBxShowColumnHeader->click();
    Cancel(w);
  });
  EXPECT_EQ(Show({9, 11, 3}, false), 2);
  // The frames follow the order of the list that was passed, 9, 11, 3, and not the order of the
  // kind numbers.
  EXPECT_EQ(names, (QStringList{"TframeDt21", "TframePrmExt1", "TframeCmbBx1"}));
  // The sum is 190. The two 48s are the heights by which a TframeDt2 and a TframePrmExt move the
  // next frame down.
  EXPECT_EQ(height, 30 + 48 + 48 + 30 + 34);
  // With minimum and maximum both equal to the height, the user can change only the width.
  EXPECT_EQ(minH, height);
  EXPECT_EQ(maxH, height);
  EXPECT_FALSE(closeVisible);
  EXPECT_EQ(Bytes(Prm), before);
}

// Two kinds of the doctor group both show, the later is copied back; the
// close box hidden gives IsCloseAfterExecute false.
TEST_F(CustomDlgTest, LaterFrameOfAGroupIsCopied) {
  Create();
  ValidValues();
  Prm.IsShowPrmDlg = true;
  // The flag starts as true, so the false expected at the end must have been written by the
  // dialog.
  Prm.IsCloseAfterExecute = true;
  int frames = 0;
  TDlgScript script([&](QWidget* w) {
    frames = int(static_cast<TfrmRepPrmCustom*>(w)->FrameRefs().size());
    // The second TframePrmExt belongs to kind 12. The box of kind 10 stays off, so a set flag can
    // only have come from the later frame.
    w->findChild<QWidget*>("TframePrmExt2")->findChild<QCheckBox*>("chBxPrmName")->click();
    ClickOk(w);
  });
  EXPECT_EQ(Show({10, 12}, false), 1);
  // Sharing a slot does not merge the frames on screen; it only decides which of them supplies the
  // values.
  EXPECT_EQ(frames, 2);
  EXPECT_TRUE(Prm.IsPrmDoctChecked);
  EXPECT_FALSE(Prm.IsCloseAfterExecute);
}

// Kind 13 offers the option variants of the template in ValVarId.
TEST_F(CustomDlgTest, OptionVariantsOfTheTemplate) {
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.ValVarId = 4;
  QStringList items;
  TDlgScript script([&](QWidget* w) {
    auto* box = w->findChild<QWidget*>("TframeCmbBx1")->findChild<QComboBox*>("cmbBx");
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    Cancel(w);
  });
  EXPECT_EQ(Show({13}), 2);
  // Option 51 of template 5 is absent, and each item is shown as its code, a comma and its name.
  EXPECT_EQ(items, (QStringList{"41, Вариант 1", "42, Вариант 2"}));
}

// A bad value keeps the dialog open with its message and the block as it was.
TEST_F(CustomDlgTest, BadValuesAreRefused) {
  Create();
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Kinds;
    std::function<void(TReportPrm&)> In;
    QString Message;
  };
  // Cases whose kind has a flag switch it on, because an unchecked range is not validated. Years,
  // month ranges and the file name have no flag and are checked as they are.
  const std::vector<Case> cases = {
      {"insurer checked, none chosen", {17},
       [](TReportPrm& p) {
         p.IsInsCmpChecked = true;
         p.InsCmpIdSet.Set("");
       },
       "Не выбрано значение: Страховая компания:"},
      {"year 1900", {52}, [](TReportPrm& p) { p.Year = 1900; }, "Значение меньшее 1900 недопустимо."},
      {"months reversed", {54},
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202402;
         p.OssidHdIdEnd = 202401;
       },
       "Начальное значение должно быть меньше или равно конечному!"},
      {"period reversed", {9},
       [](TReportPrm& p) {
         p.IsPrmDtChecked = true;
         p.DtBeg = DateToPrm(QDate(2024, 2, 1));
         p.DtEnd = DateToPrm(QDate(2024, 1, 1));
       },
       "Значение конечной даты должно быть больше или равно начальной"},
      {"ages reversed", {25},
       [](TReportPrm& p) {
         p.IsPrsAgeChecked = true;
         p.PrsAgeBeg = 5;
         p.PrsAgeEnd = 4;
       },
       "'Возраст кон' должен быть равен или больше 'Возраст нач'"},
      {"twelve months", {26},
       [](TReportPrm& p) {
         p.IsPrsAgeChecked = true;
         // The value is read as 5 years and 12 months, one month more than the part after the
         // point may hold.
         p.PrsAgeExtEnd = 5.12;
       },
       "Число месяцев должно быть в диапазоне 0..11"},
      {"unknown diagnosis", {5},
       [](TReportPrm& p) {
         p.IsPrmDSBegDSEndChecked = true;
         p.DSUnCdBeg.Set("A00");
         // Z99 is not among the fixture's diagnoses, while the start code A00 is, so only the end
         // of the range can fail.
         p.DSUnCdEnd.Set("Z99");
       },
       "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'"},
      {"diagnoses reversed", {5},
       [](TReportPrm& p) {
         p.IsPrmDSBegDSEndChecked = true;
         // Both codes exist here, so the lookup succeeds and the order of the two is what gets
         // refused.
         p.DSUnCdBeg.Set("B01");
         p.DSUnCdEnd.Set("A00");
       },
       "Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'"},
      {"bed days reversed", {27},
       [](TReportPrm& p) {
         p.IsPrmPrsCsDayCntChecked = true;
         p.PrsCsDayCntBeg = 5;
         p.PrsCsDayCntEnd = 4;
       },
       "'Колич койко/дней кон' должен быть равен или больше 'Колич койко/дней нач'"},
      {"no file name", {15}, [](TReportPrm& p) { p.FileNameShar.Set(""); }, "Не указано имя файла!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Prm = TReportPrm();
    Prm.LPUId = 5;
    Prm.IsShowPrmDlg = false;
    c.In(Prm);
    const std::vector<char> before = Bytes(Prm);
    // Messages from the previous case would otherwise be part of the text compared below.
    Errors.Messages.clear();
    bool open = false;
    // The block asks for a silent run, but a refused value leaves the dialog open and waiting.
    // Without this script the call to Show would not return.
    TDlgScript cancel([&](QWidget* w) {
      open = w->isVisible();
      ZephrinTest::Cancel(w);
    });
    EXPECT_EQ(Show(c.Kinds), 2);
    EXPECT_TRUE(open);
    // All messages are joined, so a second one would also fail the comparison.
    EXPECT_EQ(Errors.Messages.join(QLatin1Char('|')).toStdString(), c.Message.toStdString());
    EXPECT_EQ(Bytes(Prm), before);
  }
}

// An unchecked range copies back only its state: the dates stay, even
// reversed.
TEST_F(CustomDlgTest, UncheckedRangeKeepsItsValues) {
  Create();
  Prm.IsPrmDtChecked = false;
  // The added 0.5 makes DtBeg differ from what DateToPrm gives for that day, so writing it back
  // from a plain date would show up in the byte comparison.
  Prm.DtBeg = DateToPrm(QDate(2024, 2, 1)) + 0.5;
  Prm.DtEnd = DateToPrm(QDate(2024, 1, 1));
  Prm.IsPrsAgeChecked = false;
  // From 9 to 2 would be refused if the flag were on; here the pair must pass through untouched.
  Prm.PrsAgeBeg = 9;
  Prm.PrsAgeEnd = 2;
  const std::vector<char> before = Bytes(Prm);
  EXPECT_EQ(Show({9, 25}), 1) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Bytes(Prm), before);
}

// No kinds: only the buttons; a null kind list with a count is refused.
TEST_F(CustomDlgTest, EmptyAndNullKindLists) {
  Create();
  Prm.IsShowPrmDlg = true;
  // The start value -1 tells a script that never ran from a dialog that really has 0 frames.
  int frames = -1;
  TDlgScript script([&](QWidget* w) {
    frames = int(static_cast<TfrmRepPrmCustom*>(w)->FrameRefs().size());
    ClickOk(w);
  });
  EXPECT_EQ(Show({}), 1);
  EXPECT_EQ(frames, 0);
  // The copy is taken anew, because the confirmed dialog before it was allowed to write to the
  // block.
  const std::vector<char> before = Bytes(Prm);
  EXPECT_EQ(Intf->ShowCustomDlg(0, nullptr, 3, true), 2);
  EXPECT_EQ(Bytes(Prm), before);
  EXPECT_EQ(Errors.Messages, QStringList{"Не заданы виды параметров"});
}

namespace {
// The check-list chooser open on the custom dialog, if that is what w is
// (told by name: the library has its own copies of the meta objects).
TfrmRepPrmCheckLst* Chooser(QWidget* w) {
  return w->objectName() == QLatin1String("frmRepPrmCheckLst") ? static_cast<TfrmRepPrmCheckLst*>(w) : nullptr;
}

QStringList ItemTexts(TfrmRepPrmCheckLst* c) {
  QStringList out;
  TCheckListBox* box = c->frameChLstBox->chLstBox;
  for (int i = 0; i < box->Count(); ++i) out << box->item(i)->text();
  return out;
}

QStringList CheckedTexts(TfrmRepPrmCheckLst* c) {
  QStringList out;
  TCheckListBox* box = c->frameChLstBox->chLstBox;
  for (int i = 0; i < box->Count(); ++i)
    if (box->Checked(i)) out << box->item(i)->text();
  return out;
}

// Runs click (which opens a modal dialog over owner) and step on that
// dialog once it is up: a script's own timer does not fire again while its
// step runs, so a nested dialog is watched by one-shot timers.
void WithNested(QWidget* owner, const std::function<void()>& click, const std::function<void(QWidget*)>& step) {
  // The poll function sits in a shared holder so that it can schedule itself again from its own
  // body.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [owner, step, poll] {
    QWidget* w = QApplication::activeModalWidget();
    // While owner is still the active modal widget the nested dialog is not up yet, so another
    // look follows 20 ms later. Once step has run no further timer is set, so it runs once.
    if (w && w != owner) step(w);
    else QTimer::singleShot(20, *poll);
  };
  // The timer must be started before the click: click() stays inside the nested dialog until that
  // closes. For the same reason callers can read the result as soon as WithNested returns.
  QTimer::singleShot(20, *poll);
  click();
}

TframePrmExt* ExtFrame(QWidget* dlg, int n) {
  // n counts the frames of this class in the order they were built, not the kind numbers: for the
  // list {48, 45}, 1 is kind 48 and 2 is kind 45.
  return static_cast<TframePrmExt*>(dlg->findChild<QWidget*>(QStringLiteral("TframePrmExt%1").arg(n)));
}
}  // namespace

// Every item checked: "-1" for the districts, every code for the service
// groups (their ids are listed even when all are checked).
TEST_F(CustomDlgTest, AllCheckedInTheChooser) {
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.PrmUchSetChecked = true;
  // Only one of the two districts is chosen at the start, so the "-1" at the end must come from
  // checking all of them.
  Prm.UchCdSet.Set("1");
  Prm.IsPrmUslGrpChecked = true;
  Prm.UslGrpIdSet.Set("1");
  const auto checkAll = [](QWidget* w) {
    TfrmRepPrmCheckLst* c = Chooser(w);
    ASSERT_NE(c, nullptr);
    c->frameChLstBox->spBtnCheckAllClick();
    c->btnOk->click();
  };
  TDlgScript script([&](QWidget* w) {
    WithNested(w, [&] { ExtFrame(w, 1)->spBtnPrmSel->click(); }, checkAll);
    WithNested(w, [&] { ExtFrame(w, 2)->spBtnPrmSel->click(); }, checkAll);
    ClickOk(w);
  });
  EXPECT_EQ(Show({48, 45}), 1) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Prm.UchCdSet.Get(), "-1");
  // Both rows of USLGRP are written out, where the districts with the same choice are stored as
  // "-1".
  EXPECT_EQ(Prm.UslGrpIdSet.Get(), "1, 2");
}

// The insurer chooser takes an empty choice; the dialog's OK then refuses it.
TEST_F(CustomDlgTest, EmptyInsurerChoiceStopsOk) {
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.IsInsCmpChecked = true;
  // The block starts with an existing insurer, so the refusal can only be caused by the choice
  // emptied in the chooser.
  Prm.InsCmpIdSet.Set("5");
  const std::vector<char> before = Bytes(Prm);
  bool stayed = false;
  TDlgScript script([&](QWidget* w) {
    WithNested(w, [&] { ExtFrame(w, 1)->spBtnPrmSel->click(); },
               [](QWidget* c) {
                 Chooser(c)->frameChLstBox->spBtnUnCheckAllClick();
                 Chooser(c)->btnOk->click();
               });
    ClickOk(w);
    // The state is read after OK and before Cancel. The refused OK leaves the dialog open, so
    // Cancel is needed for Show to return.
    stayed = w->isVisible();
    Cancel(w);
  });
  EXPECT_EQ(Show({17}), 2);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Errors.Messages, QStringList{"Не выбрано значение: Страховая компания:"});
  // The empty choice had reached only the frame; the block still holds "5".
  EXPECT_EQ(Bytes(Prm), before);
}

// A speciality chosen in kind 22 limits the doctors of kind 11; unchecking
// it offers every doctor again.
TEST_F(CustomDlgTest, SpecialityNarrowsTheDoctors) {
  // Doctor 2 has speciality 1 and doctor 3 has speciality 2. Doctor 1 from the base fixture has
  // none, so no speciality filter can match him. All three work in department 31.
  ExecCommitted({
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 27, 'Терапевт', 1)",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 28, 'Хирург', 1)",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '102', 'Петров', "
      "'Иван', 'Ильич')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (3, '103', 'Сидоров', "
      "'Олег', 'Ильич')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 3, 2)",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 31, '01.01.2000')",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (13, 31, '01.01.2000')",
  });
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.IsPrmMdSpc = true;
  // The block starts with speciality 2 and the script changes it to 1 in the open dialog. The
  // doctors must follow the choice on screen and not the value in the block.
  Prm.MdSpcIdSet.Set("2");
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("-1");
  std::vector<QStringList> offered;
  const auto record = [&](QWidget* c) {
    offered.push_back(ItemTexts(Chooser(c)));
    Cancel(c);
  };
  TDlgScript script([&](QWidget* w) {
    WithNested(w, [&] { ExtFrame(w, 1)->spBtnPrmSel->click(); },
               [](QWidget* c) {
                 // Speciality 2 comes checked from the block and is cleared first, so that 1 is
                 // the only one left.
                 Chooser(c)->frameChLstBox->spBtnUnCheckAllClick();
                 CheckChLstBxItemsByCsv(Chooser(c)->frameChLstBox->chLstBox, "1");
                 Chooser(c)->btnOk->click();
               });
    WithNested(w, [&] { ExtFrame(w, 2)->spBtnPrmSel->click(); }, record);
    // The box of the speciality frame is switched off, which must lift the limit although its
    // choice is still 1.
    ExtFrame(w, 1)->chBxPrmName->click();
    WithNested(w, [&] { ExtFrame(w, 2)->spBtnPrmSel->click(); }, record);
    Cancel(w);
  });
  EXPECT_EQ(Show({22, 11}), 2);
  // An assertion, because both entries are read by index below.
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], QStringList{"102, Петров Иван Ильич"});
  // Doctor 101, who has no speciality, returns together with 103 once the filter is off.
  EXPECT_EQ(offered[1], (QStringList{"101, Иванов Петр Сергеевич", "102, Петров Иван Ильич", "103, Сидоров Олег Ильич"}));
}

// The service chooser names its date after "Актуальные записи", or lists all.
TEST_F(CustomDlgTest, ServiceChooserFollowsActualRecords) {
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.IsPrmUslChecked = true;
  Prm.UslIdSet.Set("7");
  Prm.IsPrmDtChecked = true;
  // The two ends of the period differ, so the caption shows which one is used: 5 March, the
  // beginning.
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 5));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 9));
  QStringList names;
  const auto record = [&](QWidget* c) {
    names << Chooser(c)->ValueName;
    Cancel(c);
  };
  TDlgScript script([&](QWidget* w) {
    WithNested(w, [&] { ExtFrame(w, 1)->spBtnPrmSel->click(); }, record);
    // The first opening is already limited to a date, so this click turns the option off and the
    // second opening offers all services.
    static_cast<TfrmRepPrmCustom*>(w)->chBxShowActual->click();
    WithNested(w, [&] { ExtFrame(w, 1)->spBtnPrmSel->click(); }, record);
    Cancel(w);
  });
  EXPECT_EQ(Show({9, 46}), 2);
  // The date is formatted with the default locale, as the expected caption must match on machines
  // with different settings.
  EXPECT_EQ(names, (QStringList{"Услуга на дату: " + QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat),
                                "Услуга (все)"}));
}

// The district filter checks the institutions of the chosen districts: none
// for a district no institution is in.
TEST_F(CustomDlgTest, DistrictFilterOfInstitutions) {
  // Both institutions get a start date, but only institution 5 gets a district; institution 6
  // stays without one.
  ExecCommitted({"UPDATE LPU SET LPU_DT_BEG = '01.01.2000'", "UPDATE LPU SET RG72_CD = '02' WHERE LPU_ID = 5"});
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.IsPrmLPUChecked = true;
  // All institutions are checked at the start, so an empty list after the first filter shows that
  // it replaces the earlier choice and does not add to it.
  Prm.LPUIdSet.Set("-1");
  std::vector<QStringList> checked;
  const auto filterBy = [](const QString& district) {
    // The district is captured by value, because the returned step runs later, from a timer, when
    // the argument of filterBy is gone.
    return [district](QWidget* f) {
      TfrmRepPrmCheckLst* c = Chooser(f);
      c->frameChLstBox->spBtnUnCheckAllClick();
      CheckChLstBxItemsByCsv(c->frameChLstBox->chLstBox, district);
      c->btnOk->click();
    };
  };
  TDlgScript script([&](QWidget* w) {
    WithNested(w, [&] { ExtFrame(w, 1)->spBtnPrmSel->click(); },
               [&](QWidget* cw) {
                 TfrmRepPrmCheckLst* c = Chooser(cw);
                 for (const char* d : {"1", "2"}) {
                   // The filter opens a third dialog over the chooser, so here the chooser is the
                   // owner that the poll has to look past.
                   WithNested(cw, [&] { c->frameChLstBox->spBtnFilter->click(); }, filterBy(d));
                   checked.push_back(CheckedTexts(c));
                 }
                 Cancel(c);
               });
    Cancel(w);
  });
  EXPECT_EQ(Show({20}), 2);
  ASSERT_EQ(checked.size(), 2u);
  EXPECT_EQ(checked[0], QStringList{});
  // District 2 is stored as '02' in both REG72 and LPU, and only institution 5 carries it.
  EXPECT_EQ(checked[1], QStringList{"000005, Поликлиника 5"});
}

// The dialog of a period, doctors, a contract duration and ages, for review.
TEST_F(CustomDlgTest, Screenshot) {
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("1");
  Prm.IsPrmCntrctDurationChecked = true;
  Prm.CntrctDurationId = 1;
  TDlgScript script([&](QWidget* w) {
    SaveScreenshot(*w, "frmCustomDlg");
    Cancel(w);
  });
  EXPECT_EQ(Show({9, 11, 3, 25}), 2);
  // One dialog seen means that the script ran and the picture was taken.
  EXPECT_EQ(script.Seen, 1);
}

namespace {
// A frame reports a refused value by throwing from FrameExit. The text of the exception is
// returned, and an empty string means that the frame accepted its input.
QString ExitMessage(TframePrmBase& frame) {
  try {
    frame.FrameExit();
    return QString();
  } catch (const std::exception& e) {
    return ExceptionMessage(e);
  }
}
}  // namespace

TEST(CustomDlgFrames, YearAndMonths) {
  TframeYear year;
  // 1900 itself is refused and 1901 is the first year accepted, whatever the wording of the
  // message suggests.
  const std::pair<const char*, const char*> years[] = {
      {"1900", "Значение меньшее 1900 недопустимо."}, {"1901", ""}, {"19a0", "Введенное значение не является числом."}};
  for (const auto& [text, msg] : years) {
    year.edYear->setText(QString::fromUtf8(text));
    EXPECT_EQ(ExitMessage(year), QString::fromUtf8(msg)) << text;
  }
  // "19a0" was tried after 1901 and refused, so a bad text leaves the last good year in place.
  EXPECT_EQ(year.Year, 1901);

  TframeYearMonth month;
  month.SetYrMn(202312);
  month.FrameEnter();
  EXPECT_EQ(month.mEdYrMn->text(), "2023.12");
  // The arrows carry over the year: one month above 2023.12 is 2024.01, and one below leads back.
  month.UpDownUp->click();
  EXPECT_EQ(month.mEdYrMn->text(), "2024.01");
  month.UpDownDown->click();
  EXPECT_EQ(month.mEdYrMn->text(), "2023.12");
  // The month's range is not checked: each text is stored as typed.
  struct MonthCase {
    const char* Text;
    const char* Msg;
    int YrMn;
  };
  // The text becomes year times 100 plus month, with no limit on the month: 2024.15 gives 202415
  // and 0.00 gives 0.
  const MonthCase months[] = {
      {"2024.15", "", 202415}, {"2024.00", "", 202400}, {"2024.12", "", 202412}, {"0.00", "", 0}};
  for (const MonthCase& m : months) {
    month.mEdYrMn->setText(QString::fromUtf8(m.Text));
    EXPECT_EQ(ExitMessage(month), QString::fromUtf8(m.Msg)) << m.Text;
    EXPECT_EQ(month.YrMn, m.YrMn) << m.Text;
  }
}

TEST(CustomDlgFrames, AgesAndBedDays) {
  struct Case {
    const char* Beg;
    const char* End;
    const char* Msg;
  };
  TframePrsAge2 age;
  age.FrameEnter();
  // Equal ends are accepted, and 256 is the first value above the range. An empty field has its
  // own message, which names the field.
  for (const Case& c : {Case{"0", "0", ""}, Case{"5", "4", "'Возраст кон' должен быть равен или больше 'Возраст нач'"},
                        Case{"1", "256", "Значение должно быть в диапазоне 0..255"},
                        Case{"", "3", "Не указано значение 'Возраст нач'"}}) {
    age.edAgeBeg->setText(QString::fromUtf8(c.Beg));
    age.edAgeEnd->setText(QString::fromUtf8(c.End));
    EXPECT_EQ(ExitMessage(age), QString::fromUtf8(c.Msg)) << c.Beg << "-" << c.End;
  }
  TframePrsAgeExt2 ext;
  ext.FrameEnter();
  // Before any age is entered the edit shows zero years without a leading digit.
  EXPECT_EQ(ext.edAgeBeg->text(), ".00");
  // The part after the point counts months, so 5.11 passes and 5.12 does not.
  for (const Case& c : {Case{"1", "5.11", ""}, Case{"1", "5.12", "Число месяцев должно быть в диапазоне 0..11"},
                        Case{"1", "", "Не указано значение 'Возраст кон'"}}) {
    ext.edAgeBeg->setText(QString::fromUtf8(c.Beg));
    ext.edAgeEnd->setText(QString::fromUtf8(c.End));
    EXPECT_EQ(ExitMessage(ext), QString::fromUtf8(c.Msg)) << c.End;
  }
  TframePrsCsDayCnt days;
  days.FrameEnter();
  for (const Case& c : {Case{"0", "0", ""}, Case{"0", "65536", "Значение должно быть в диапазоне 0..65535"},
                        Case{"0", "", "Не указано значение 'Колич койко/дней кон'"}}) {
    days.edCntBeg->setText(QString::fromUtf8(c.Beg));
    days.edCntEnd->setText(QString::fromUtf8(c.End));
    EXPECT_EQ(ExitMessage(days), QString::fromUtf8(c.Msg)) << c.End;
  }
  // Unchecked, nothing is read: the kept counts stay.
  days.chBxPrmName->click();
  // The text is not a number and would be refused if the frame still read it.
  days.edCntEnd->setText("x");
  EXPECT_EQ(ExitMessage(days), QString());
  EXPECT_FALSE(days.Checked);
  // The count is still 0: neither the refused 65536 nor the "x" was stored.
  EXPECT_EQ(days.CntEnd, 0);
}

TEST(CustomDlgFrames, YearsMonthsText) {
  double v = -1;
  QString msg;
  EXPECT_TRUE(StrToYearsMonths("5.11", v, msg));
  // The months stay in the fraction as typed, 5.11, and are not converted to a share of a year,
  // which would be about 5.92.
  EXPECT_DOUBLE_EQ(v, 5.11);
  EXPECT_FALSE(StrToYearsMonths("5.12", v, msg));
  EXPECT_EQ(msg, "Число месяцев должно быть в диапазоне 0..11");
  // Text that is not a number gets its own message, separate from the month range check above.
  EXPECT_FALSE(StrToYearsMonths("пять", v, msg));
  EXPECT_EQ(msg, "Введенное значение не является числом.");
}
