// The contract editors' drivers of the sentinel guard, on the contracts' fixture: a contract saved
// once with one item, then its note; the saved contract 50: the quantity of an item, of a row of
// its additional realisation, the cash received of its payment 1.
#include "SentinelContractDriver.h"

#include "CntrctFixture.h"

#include "DMObj.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "VarUtils.h"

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

// The item editor of contract 50 (its items on annexes 60 and 61): the quantity of service 100 of
// annex 60, saved with the contract (its annexes and its sums).
class TContractItemDriver : public TDriver<cntrcttest::CntrctTest> {
public:
  void Up() override {
    TDriver::Up();
    MakeSavedCntrct();
  }
  void Open() override {
    Dm->SetCntrctId(50);
    Dm->SetCntrctTp(3);
    ASSERT_TRUE(Dm->OpenCntrctEdt(50, cntrcttest::cWorkDate)) << Boxes->Last().toStdString();
    ASSERT_TRUE(Dm->OpenCntrctItmEdtLst(VarNull())) << Boxes->Last().toStdString();
  }
  void Edit(int round) override {
    TIBQuery* q = Dm->IBqryCntrctItmEdt;
    ASSERT_TRUE(q->Locate("CNTRCTANNX_ID;USL_ID", QVariantList{60, 100}));
    q->Edit();
    Fld(q, "CNTRCTITM_QTTY")->SetValue(2 + round % 50);
    q->Post();
  }
  TGuardSave Save() override {
    Boxes->Clear();
    const bool ok = Dm->ApplyCntrct();
    return {ok, Dm->LastError() + '|' + Boxes->Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override {
    return {{"CONTRACTITM", "CNTRCTANNX_ID IN (60, 61)"}, {"CONTRACTANNX", "CNTRCT_ID = 50"}, {"CONTRACT", "CNTRCT_ID = 50"}};
  }

private:
  void Close() override { Dm.reset(); }
};

// The additional realisation of contract 50: its row of service 100 on 10.03.2024 (entered
// through the row's editor), its quantity.
class TContractCrAddDriver : public TDriver<cntrcttest::CntrctTest> {
public:
  void Up() override {
    TDriver::Up();
    MakeSavedCntrct();
    ASSERT_TRUE(Dm->OpenCntrctCrAddEdt(50, VarNull(), VarNull()));
    TIBQuery* q = Dm->IBqryCntrctCrAddEdt;
    q->Insert();
    Fld(q, "USL_CD_JOIN")->SetAsString("1.1");
    Fld(q, "CNTRCTCRADD_DT")->SetValue(cDate);
    Fld(q, "CNTRCTCRADD_QTTY")->SetValue(2);
    ASSERT_TRUE(Dm->CheckCntrctCrAdd()) << Boxes->Last().toStdString();
    ASSERT_TRUE(Dm->ApplyCntrctCrAddEdt()) << Boxes->Last().toStdString();
  }
  void Open() override {
    Dm->SetCntrctId(50);
    ASSERT_TRUE(Dm->OpenCntrctCrAddEdt(50, cDate, 100)) << Boxes->Last().toStdString();
  }
  void Edit(int round) override {
    TIBQuery* q = Dm->IBqryCntrctCrAddEdt;
    q->Edit();
    Fld(q, "CNTRCTCRADD_QTTY")->SetValue(3 + round % 50);
  }
  TGuardSave Save() override {
    Boxes->Clear();
    const bool ok = Dm->CheckCntrctCrAdd() && Dm->ApplyCntrctCrAddEdt();
    return {ok, Dm->LastError() + '|' + Boxes->Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"CONTRACTCRADD", "CNTRCT_ID = 50"}}; }

private:
  void Close() override { Dm.reset(); }
  const QDate cDate{2024, 3, 10};
};

// The payment 1 of annex 60 (recorded without a cash register): the cash received.
class TContractPayDriver : public TDriver<cntrcttest::CntrctTest> {
public:
  void Up() override {
    TDriver::Up();
    MakePayment(-1000, 600);
  }
  void Open() override {
    Dm->SetPayAnnxId(60);
    ASSERT_TRUE(Dm->OpenCntrctPayEdt(1)) << Boxes->Last().toStdString();
  }
  void Edit(int round) override {
    TIBQuery* p = Dm->IBqryCntrctPayEdt;
    p->Edit();
    Fld(p, "CNTRCTPY_SM_CASH")->SetValue(700 + round);
    p->Post();
  }
  TGuardSave Save() override {
    Boxes->Clear();
    const bool ok = Dm->CheckCntrctPay() && Dm->ApplyCntrctPay();
    return {ok, Dm->LastError() + '|' + Boxes->Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override {
    return {{"CONTRACTPAY", "CNTRCTPY_ID = 1"},
            {"CONTRACTPAYITM", "CNTRCTPY_ID = 1"},
            {"CONTRACTPAYSMITM", "CNTRCTPY_ID = 1"},
            {"CONTRACT", "CNTRCT_ID = 50"}};
  }
  // The contract's paid sum, summed again from its payments by every save of a paid one.
  QStringList Stamps() const override { return {"CONTRACT.CNTRCT_SM_DB"}; }

private:
  void Close() override { Dm.reset(); }
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeContractDriver() { return std::make_unique<TContractDriver>(); }
std::unique_ptr<TGuardedEditor> MakeContractItemDriver() { return std::make_unique<TContractItemDriver>(); }
std::unique_ptr<TGuardedEditor> MakeContractCrAddDriver() { return std::make_unique<TContractCrAddDriver>(); }
std::unique_ptr<TGuardedEditor> MakeContractPayDriver() { return std::make_unique<TContractPayDriver>(); }
