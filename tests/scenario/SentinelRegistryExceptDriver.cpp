// The registry calculation's driver of the sentinel guard, in a unit of its own: the registry
// library's fixture header stands apart from the visits' one.
#include "SentinelPatientDriver.h"

#include "OssidHdItm.h"
#include "OssidModuleTest.h"

#include "MsgRecorder.h"

namespace {

// The date exception 11 of header item 10 of institution 5, loaded with its item's parameters as
// the calculation's window loads it: its end.
class TRegistryExceptDriver : public TDriver<OssidModuleTest> {
public:
  void Up() override {
    TDriver::Up();
    Fix().HdItm(10, 202403, 5, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
        .HdItm(11, 202403, 5, 1, QDate(2024, 2, 20), QDate(2024, 3, 10), 10);
  }
  void Open() override {
    Param = std::make_unique<TOssidHdItmParam>();
    ASSERT_TRUE(Module->LoadOssidHdItmParam(10, *Param)) << Module->LastError().toStdString();
    ASSERT_EQ(Param->Excepts.size(), 1u);
    Param->Excepts[0]->DtMdObj = DtMdObj();
  }
  void Edit(int round) override { Param->Excepts[0]->DtEnd = QDate(2024, 3, 11).addDays(round % 20); }
  TGuardSave Save() override {
    Shown.Clear();
    const bool ok = Param->Excepts[0]->Update();
    return {ok, Shown.Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"OSSIDHDITM", "OSSIDHDITM_ID = 11"}}; }

private:
  void Close() override { Param.reset(); }
  MsgRecorder Shown;
  std::unique_ptr<TOssidHdItmParam> Param;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeRegistryExceptDriver() { return std::make_unique<TRegistryExceptDriver>(); }
