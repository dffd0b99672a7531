// The report-class patterns of the standard-report library (a class of the
// report base; a class made from the Name=Value list) with test classes, and
// the table of all 71 slots: every code of the program's launcher reaches
// its slot, and a slot whose report is not in the library yet says so.
#include "ClientDataSet.h"
#include "RepBase.h"
#include "UnGlbVar.h"
#include "VantrelProc.h"
#include "VantrelTest.h"

#include <set>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {
// A report class of the base that counts its runs and its destruction.
struct TSlotTestRepLog {
  std::vector<bool> Shows;
  int Freed = 0;
};

class TSlotTestRep : public TRepBase {
public:
  TSlotTestRep(const QString& file, TDtMdObj* dtMdObj, TSlotTestRepLog& log, bool raise)
      : TRepBase(file, dtMdObj), FLog(log), FRaise(raise) {}
  ~TSlotTestRep() override { ++FLog.Freed; }
  bool Execute(bool show) override {
    FLog.Shows.push_back(show);
    if (FRaise) throw std::runtime_error("Ошибка отчета");
    return TRepBase::Execute(show);
  }
  TDataSet* BuildDataSet() override {
    DefineSel([](TClientDataSet& ds) { ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 20); });
    clDSSel->Append();
    clDSSel->FieldByName(QStringLiteral("STR_NAME"))->SetValue(QStringLiteral("Строка"));
    clDSSel->Post();
    return clDSSel.get();
  }

private:
  TSlotTestRepLog& FLog;
  bool FRaise;
};

class VantrelSlots : public VantrelTest {};
}  // namespace

TEST_F(VantrelSlots, AReportClassRunsWithTheShowFlagAndIsAlwaysFreed) {
  Make();
  Prm.RepFileName.Set(ListTemplate(QStringLiteral("Rep.fr3"), {"STR_NAME"}));
  const struct {
    bool show, raise, result;
    std::size_t shown;
  } cases[] = {
      {true, false, true, 1},
      {false, false, true, 0},
      {true, true, false, 0},
  };
  for (const auto& c : cases) {
    TSlotTestRepLog log;
    Obj->SlotTable()[9] = RunRepBaseSlot([&log, raise = c.raise](TVantrelIntfObj& obj) {
      return std::make_unique<TSlotTestRep>(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), log, raise);
    });
    Prm.IsShowPrmDlg = c.show;
    Shown.clear();
    Errors.Messages.clear();
    EXPECT_EQ(Obj->RunSlot(9), c.result) << c.show << c.raise;
    EXPECT_EQ(log.Shows, std::vector<bool>{c.show}) << c.show << c.raise;
    EXPECT_EQ(log.Freed, 1) << c.show << c.raise;
    EXPECT_EQ(Shown.size(), c.shown) << c.show << c.raise;
    EXPECT_EQ(Errors.Messages, c.raise ? QStringList{"Ошибка отчета"} : QStringList()) << c.show << c.raise;
  }
}

TEST_F(VantrelSlots, TheParameterListAndItsNumbers) {
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '3')"});
  Make();
  Prm.RepFileName.Set(QStringLiteral("/r/RepF14MedAPP.fr3"));
  Prm.OssidHdIdBeg = 202401;
  Prm.OssidHdIdEnd = 202403;
  Prm.PrmOssidAccTpSetChecked = true;
  Prm.OssidAccTpIdSet.Set(QStringLiteral("0, 1"));
  Prm.PrmOssidAccTpChecked = false;
  Prm.OssidAccTpId = 2;
  const QStringList head{"RepFileName=/r/RepF14MedAPP.fr3", "LPUId=5", "OssidHdIdBeg=202401", "OssidHdIdEnd=202403",
                         "TppId=3"};
  EXPECT_EQ(MakeVantrelPrmLst(*Obj, TVantrelPrmLstKind::F14Med),
            (head + QStringList{"PrmOssidAccTpSetChecked=1", "OssidAccTpIdSet=0, 1"}));
  EXPECT_EQ(MakeVantrelPrmLst(*Obj, TVantrelPrmLstKind::Fmpp),
            (head + QStringList{"PrmOssidAccTpChecked=0", "OssidAccTpId=2"}));

  // The class made from the list reads its numbers; a line that is no number
  // gives its message and false, and no class is run.
  Prm.RepFileName.Set(ListTemplate(QStringLiteral("Lst.fr3"), {"STR_NAME"}));
  TSlotTestRepLog log;
  int lpuId = 0;
  QString spoil;
  Obj->SlotTable()[20] = RunPrmLstSlot(TVantrelPrmLstKind::F14Med,
                                       [&](TDtMdObj* dtMdObj, const TVantrelPrmLst& lst) {
                                         TVantrelPrmLst used = lst;
                                         if (!spoil.isEmpty()) used.replaceInStrings(QStringLiteral("LPUId=5"), spoil);
                                         lpuId = PrmLstInt(used, QStringLiteral("LPUId"));
                                         return std::make_unique<TSlotTestRep>(PrmLstStr(used, "RepFileName"), dtMdObj,
                                                                               log, false);
                                       });
  EXPECT_TRUE(Obj->RunSlot(20));
  EXPECT_EQ(lpuId, 5);
  EXPECT_EQ(log.Freed, 1);
  spoil = QStringLiteral("LPUId=x");
  EXPECT_FALSE(Obj->RunSlot(20));
  EXPECT_EQ(Errors.Messages, QStringList{"Неверное значение параметра LPUId: x"});
  EXPECT_EQ(log.Shows.size(), 1u);
  Errors.Messages.clear();
  EXPECT_THROW(PrmLstInt(QStringList{"TppId=3"}, QStringLiteral("OssidHdIdBeg")), std::exception);
}

// The slots 5 to 75, each with the launcher's codes that run it and whether
// its report is in the library. Codes 23 and 24 run slots 29 and 30 (the
// launcher's dialogs match those slots); 26 and 27 have no code. A later
// report entered in the library turns its row's flag on.
TEST_F(VantrelSlots, EveryCodeReachesItsSlot) {
  const struct {
    int slot;
    std::vector<int> codes;
    bool entered;
  } table[] = {
      {5, {17}, true},      {6, {18}, true},      {7, {0}, true},       {8, {14}, true},     {9, {15}, true},
      {10, {21}, true},    {11, {20}, true},     {12, {16}, true},    {13, {10}, true},     {14, {11}, true},
      {15, {12}, true},    {16, {2}, true},      {17, {3}, true},     {18, {1}, true},     {19, {19}, true},
      {20, {4}, true},     {21, {5}, true},     {22, {6}, true},     {23, {7}, true},     {24, {8}, true},
      {25, {9}, true},     {26, {}, false},      {27, {}, false},      {28, {13}, true},    {29, {23}, true},
      {30, {24}, true},    {31, {22}, true},    {32, {25}, true},    {33, {26}, true},    {34, {27}, true},
      {35, {28}, true},    {36, {29}, true},    {37, {30}, true},     {38, {31}, true},    {39, {32}, true},
      {40, {42}, true},    {41, {40}, true},    {42, {41}, true},    {43, {33, 34}, true}, {44, {35, 36}, true},
      {45, {37}, true},    {46, {38}, true},    {47, {39}, true},    {48, {43}, true},     {49, {44}, true},
      {50, {45}, true},    {51, {46}, true},    {52, {47}, true},     {53, {48}, true},     {54, {49}, true},
      {55, {50}, true},     {56, {51}, true},     {57, {52}, true},    {58, {53}, true},     {59, {54}, true},
      {60, {55}, true},    {61, {56}, true},    {62, {57, 58}, true}, {63, {59}, true},    {64, {60}, true},
      {65, {61}, true},    {66, {62}, true},    {67, {63}, true},    {68, {64}, true},    {69, {65}, true},
      {70, {66}, true},    {71, {67}, true},    {72, {68}, true},    {73, {69}, true},    {74, {70}, true},
      {75, {71}, true},
  };
  ASSERT_EQ(std::size(table), 71u);
  Make();
  std::set<int> codes;
  for (const auto& s : table) {
    for (int code : s.codes) {
      EXPECT_EQ(VantrelReportOp(std::uint8_t(code)), s.slot) << "code " << code;
      EXPECT_TRUE(codes.insert(code).second) << "code " << code;
    }
    const auto run = Obj->SlotTable().find(s.slot);
    EXPECT_EQ(run != Obj->SlotTable().end() && run->second, s.entered) << "slot " << s.slot;
    if (!s.entered) {
      Errors.Messages.clear();
      EXPECT_FALSE(Obj->RunSlot(s.slot));
      EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Отчет недоступен: %1").arg(s.slot)));
    }
  }
  // Every code of the launcher, 0 to 71, reaches a slot.
  EXPECT_EQ(codes.size(), 72u);
  EXPECT_EQ(*codes.rbegin(), 71);
  EXPECT_EQ(VantrelReportOp(72), -1);
}
