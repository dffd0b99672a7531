// The request editor's driver of the sentinel guard, on the requests' fixture: a request saved
// once, then its description.
#include "SentinelRequestDriver.h"

#include "RequestFixture.h"

#include "DMObj.h"
#include "IBQuery.h"

namespace {

// Id carries the request between steps: Up saves a new request through it, and Open, Save and Rows
// then address that same row.
class TRequestDriver : public TDriver<rqsttest::RequestTest> {
public:
  void Up() override {
    TDriver::Up();
    Edt = std::make_unique<TDtMdRequestEdt>(nullptr, DtMdObj());
    ASSERT_TRUE(Edt->OpenRqst(-1));
    Edt->IBqryRqstEdt->FieldByName("RQST_DT")->SetValue(QDate(2024, 3, 1));
    ASSERT_TRUE(Edt->SaveRqst(Id)) << Boxes->Texts().join('|').toStdString();
  }
  void Open() override { ASSERT_TRUE(Edt->OpenRqst(Id)) << Boxes->Texts().join('|').toStdString(); }
  void Edit(int round) override {
    TIBQuery* q = Edt->IBqryRqstEdt;
    // Edit is called only from browse state, so a dataset already being edited is just given the
    // new value.
    if (q->State() == dsBrowse) q->Edit();
    q->FieldByName("RQST_DESCR")->SetValue(RoundCode("Осмотр ", round));
  }
  TGuardSave Save() override {
    Boxes->Clear();
    // SaveRqst gets a local copy, so Id, which Rows and a later Open use, stays as Up left it.
    int id = Id;
    const bool ok = Edt->SaveRqst(id);
    return {ok, Boxes->Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"REQUEST", QStringLiteral("RQST_ID = %1").arg(Id)}}; }

private:
  // Only Up creates Edt, so Open must not follow Close without another Up.
  void Close() override { Edt.reset(); }
  int Id = -1;
  std::unique_ptr<TDtMdRequestEdt> Edt;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeRequestDriver() { return std::make_unique<TRequestDriver>(); }
