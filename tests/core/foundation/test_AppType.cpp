/*
 * Runs the program's start and end routines against the process-wide state they manage: format
 * settings, fixed lists and plug-in handles. It also checks the start values, clearing and copying
 * of the parameter and item classes. The tests share these globals, so a test that ends the state
 * starts it again before it finishes, and the one that changes the C locale puts it back.
 */
#include "AppType.h"

#include <QApplication>
#include <QFont>
#include <clocale>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Codes of the TObjVar objects of a fixed list, in order.
std::vector<int> ObjVarCodes(const TStringList& lst) {
  std::vector<int> codes;
  // The fallback -99 lies outside the expected codes, which run from 0 up, so a value that is no
  // number shows as a mismatch and is not taken for a code.
  for (int i = 0; i < lst.Count(); ++i)
    codes.push_back(static_cast<int>(VarToIntDef(dynamic_cast<TObjVar*>(lst.Objects(i))->Value, -99)));
  return codes;
}

}  // namespace

TEST(AppType, FormatsAreFixedUnderAnyLocale) {
  AppTypeInitialize();
  // The Russian locale writes a decimal comma, so a conversion that followed the C locale would
  // give "1234,5" on the second pass. The locale must be installed, or the ASSERT stops the test.
  for (const char* loc : {"C", "ru_RU.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, loc), nullptr) << loc;
    AppTypeInitialize();
    EXPECT_EQ(VarToStr(QVariant(1234.5)), "1234.5") << loc;
    EXPECT_EQ(VarToStr(QVariant(QDate(2024, 3, 5))), "05.03.2024") << loc;
    EXPECT_EQ(gFormatSettings.DecimalSeparator, QLatin1Char('.')) << loc;
    EXPECT_EQ(QDate(2024, 3, 5).toString(gFormatSettings.ShortDateFormat), "05.03.2024") << loc;
    EXPECT_EQ(QTime(7, 8, 9).toString(gFormatSettings.ShortTimeFormat), "07:08") << loc;
    EXPECT_EQ(QTime(7, 8, 9).toString(gFormatSettings.LongTimeFormat), "07:08:09") << loc;
  }
  // The locale belongs to the whole process, so it is put back for the tests that run later.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(gFormatSettings.CurrencyString, "");
  EXPECT_EQ(gFormatSettings.CurrencyFormat, 1);
  EXPECT_EQ(gFormatSettings.NegCurrFormat, 5);
  EXPECT_EQ(gFormatSettings.CurrencyDecimals, 2);
  EXPECT_EQ(gFormatSettings.ThousandSeparator, QLatin1Char(','));
  EXPECT_EQ(gFormatSettings.DateSeparator, QLatin1Char('.'));
  EXPECT_EQ(QApplication::font().family(), "Tahoma");
}

TEST(AppType, FixedListsLiveBetweenStartAndEnd) {
  // Ending first makes the null check independent of whatever ran before.
  AppTypeFinalize();
  EXPECT_EQ(UslPriceTpLst, nullptr);
  AppTypeInitialize();
  // The address is kept, not the contents: an equal address after the second start shows that
  // pointers held elsewhere stay good.
  TStringList* const first = CsArrivalKindLst;
  AppTypeInitialize();  // a second start keeps what the first built
  EXPECT_EQ(CsArrivalKindLst, first);

  ASSERT_EQ(UslPriceTpLst->Count(), 2);
  EXPECT_EQ(UslPriceTpLst->Strings(1), "По договору");
  // Ids count from 1 while list positions count from 0, so position 0 holds Id 1.
  EXPECT_EQ(dynamic_cast<TUslPriceTp*>(UslPriceTpLst->Objects(0))->Id, 1);
  EXPECT_EQ(dynamic_cast<TUslPriceTp*>(UslPriceTpLst->Objects(1))->Id, 2);

  EXPECT_EQ(ObjVarCodes(*CsArrivalKindLst), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(CsArrivalKindLst->Strings(4), "Перевод внутри МО из другого профиля");
  EXPECT_EQ(ObjVarCodes(*UslKindLst), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(UslKindLst->Strings(3), "Осмотр специалиста");

  ASSERT_EQ(NavigatorHintLst->Count(), 10);
  EXPECT_EQ(NavigatorHintLst->Strings(0), "Первая запись [Ctrl+Home]");
  EXPECT_EQ(NavigatorHintLst->Strings(9), "Обновить");
  EXPECT_EQ(NavigatorHintLst->Objects(5), nullptr);

  AppTypeFinalize();
  EXPECT_EQ(CsArrivalKindLst, nullptr);
  EXPECT_EQ(NavigatorHintLst, nullptr);
  AppTypeFinalize();  // a second end does nothing
  AppTypeInitialize();
  EXPECT_NE(UslKindLst, nullptr);
}

TEST(AppType, EndClosesLoadedPlugInsOnly) {
  // libanl is part of the C library but loaded by nothing else here.
  void* handle = dlopen("libanl.so.1", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  // With the other slots empty, the end routine has one handle to close and must pass over the
  // null ones.
  for (void*& h : gPlugInHandles) h = nullptr;
  gPlugInHandles[plOssid] = handle;

  AppTypeFinalize();
  for (void* h : gPlugInHandles) EXPECT_EQ(h, nullptr);
  // RTLD_NOLOAD loads nothing and gives a handle only for a library already in memory, so null
  // proves that the last reference was closed.
  EXPECT_EQ(dlopen("libanl.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is still loaded";
  AppTypeInitialize();
}

TEST(AppType, ParameterBlocksClearAndCopy) {
  TPrmPrsCsEdt cs;
  EXPECT_EQ(cs.EdtPrsCsId, -1);
  EXPECT_EQ(cs.Mode, 4);
  EXPECT_EQ(cs.DtBeg, Today());
  EXPECT_TRUE(VarIsNull(cs.PodrId));
  // Both ids get 17, so the difference after Clear comes from Clear alone: one stays 17, the other
  // returns to -1.
  cs.EdtPrsCsId = 17;
  cs.PrsCsId = 17;
  cs.UslGrpId = 3;
  cs.Clear();  // keeps the course of the open editor
  EXPECT_EQ(cs.EdtPrsCsId, 17);
  EXPECT_EQ(cs.PrsCsId, -1);
  EXPECT_EQ(cs.UslGrpId, -1);

  TPrmPrsVisEdt vis;
  EXPECT_EQ(vis.OnDate, Today());
  EXPECT_TRUE(VarIsNull(vis.VisDSId) && VarIsNull(vis.PrsUslId));
  // One sum covers three modes: three times 4 gives 12.
  EXPECT_EQ(vis.VisMode + vis.UslMode + vis.DSMode, 12);
  EXPECT_TRUE(vis.UslInsEnabled && vis.TppEnabled && vis.UslCdEnabled);
  EXPECT_FALSE(vis.IsNoDSConfirmed);
  // The values set here differ from the start values, so a field that Assign left out would show
  // in the copy.
  vis.VisMdId = 5;
  vis.UslId = 44;
  vis.DSUnCd = "J06.9";
  vis.TppEnabled = false;
  TPrmPrsVisEdt copy;
  copy.Assign(vis);
  EXPECT_EQ(copy.VisMdId, 5);
  EXPECT_EQ(copy.UslId.toInt(), 44);
  EXPECT_EQ(copy.DSUnCd, "J06.9");
  EXPECT_FALSE(copy.TppEnabled);
  copy.Clear();
  EXPECT_EQ(copy.VisMdId, -1);
  EXPECT_TRUE(VarIsNull(copy.UslId));
  EXPECT_TRUE(copy.TppEnabled);
}

TEST(AppType, ItemClassesStartValues) {
  EXPECT_TRUE(TObjVar().Flag);
  EXPECT_TRUE(VarIsNull(TObjVar().Value));
  const TObjVar val(7);
  EXPECT_FALSE(val.Flag);
  EXPECT_EQ(val.Value.toInt(), 7);

  const TCdVar cd(QVariant(3), QStringLiteral("ABCDEFGHIJKL"));
  EXPECT_EQ(cd.Cd, "ABCDEFGHI");  // cut to nine characters
  EXPECT_TRUE(cd.Enabled);
  EXPECT_TRUE(VarIsNull(cd.Value4));

  const TNodeData node;
  EXPECT_EQ(node.Id, -1);
  EXPECT_TRUE(VarIsNull(node.ParentId));
  EXPECT_EQ(node.ExtraId, -1);

  const TRepCntrct rc;
  EXPECT_FALSE(rc.Checked);
  // Four ids that start at -1 add up to -4.
  EXPECT_EQ(rc.Id + rc.Kind + rc.FirstId + rc.SecondId, -4);
  EXPECT_EQ(AppType::TPrsCrd().PODR_ID, -1);
  EXPECT_TRUE(TRefData().IsHeaderPar);
}
