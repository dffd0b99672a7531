// The contract editor's driver of the sentinel guard, on the contracts' fixture: a contract saved
// once with one item, then its note.
#include "SentinelContractDriver.h"

#include "CntrctFixture.h"

#include "DMObj.h"
#include "IBQuery.h"

namespace {

class TContractDriver : public TDriver<cntrcttest::CntrctTest> {
public:
  void Up() override {
    TDriver::Up();
    NewCntrct(cntrcttest::cWorkDate);
    AddItm("1.1", 1);
    ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
    Id = Dm->CntrctId();
  }
  void Open() override {
    Dm->SetCntrctId(Id);
    Dm->SetCntrctTp(3);
    ASSERT_TRUE(Dm->OpenCntrctEdt(Id, cntrcttest::cWorkDate)) << Boxes->Last().toStdString();
  }
  // The note, with the editor's three choices the record takes at its post.
  void Edit(int round) override {
    TIBQuery* q = Dm->IBqryCntrctEdt;
    q->Edit();
    Dm->SetUslPriceTpId(2);
    Dm->SetPKndId(1);
    Dm->SetPayTppId(3);
    q->FieldByName("CNTRCT_NOTE")->SetValue(RoundCode("Примечание ", round));
    q->Post();
  }
  TGuardSave Save() override {
    Boxes->Clear();
    const bool ok = Dm->ApplyCntrct();
    return {ok, Boxes->Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override {
    const QString annexes = QStringLiteral("CNTRCTANNX_ID IN (SELECT A.CNTRCTANNX_ID FROM CONTRACTANNX A WHERE A.CNTRCT_ID = %1)").arg(Id);
    return {{"CONTRACT", QStringLiteral("CNTRCT_ID = %1").arg(Id)},
            {"CONTRACTANNX", QStringLiteral("CNTRCT_ID = %1").arg(Id)},
            {"CONTRACTITM", annexes}};
  }

private:
  int Id = -1;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeContractDriver() { return std::make_unique<TContractDriver>(); }
