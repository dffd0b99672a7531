// The registry account's driver of the sentinel guard, in a unit of its own:
// its fixture's header and the visit fixture's define the same printers.
#include "SentinelGuard.h"

#include "DMObj.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "OssidAcc.h"
#include "RegistryAccFixture.h"

namespace {

// The account 500 of the registry item: its number.
class TAccountDriver : public TDriver<RegistryAccTest> {
public:
  void Open() override {
    OpenAccounts();
    Acc = std::make_unique<TOssidAcc>(Dm->IBqryTmpWrite(), Dm->IBqryOssidAcc(), Dm->IBSQLTmp());
  }
  void Edit(int round) override { Acc->Nmb = Code("15-", round); }
  TGuardSave Save() override {
    Boxes->Clear();
    const bool ok = Acc->Update();
    return {ok, Boxes->Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"OSSIDACCOUNT", "OSSIDACC_ID = 500"}}; }
  std::vector<TGuardChild> Children() const override { return {{"OSSIDACCOUNTFITM", "OSSIDACC_ID", 500}}; }

private:
  void Close() override { Acc.reset(); }
  std::unique_ptr<TOssidAcc> Acc;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeAccountDriver() { return std::make_unique<TAccountDriver>(); }
