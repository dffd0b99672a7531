// The 024 visit's data module as the guard drives it: visit 900, its temperature edited and
// posted, the changed columns copied to the visits of the same moment, the save closed.
#include "SentinelVisit024Driver.h"

#include "Visit024Fixture.h"

#include "DMPersVis024.h"
#include "DMObj.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBTransaction.h"

namespace {

class TVisit024Driver : public TDriver<Visit024Test> {
public:
  void Open() override {
    Dm = std::make_unique<TDtMdPersVis024>(nullptr, DtMdObj());
    ASSERT_TRUE(Dm->OpenVisMed(cVis)) << Errors->Messages.join('\n').toStdString();
  }
  void Edit(int round) override {
    TDataSet* row = Dm->IBqryVisMed();
    row->Edit();
    row->FieldByName("VISMD_TMPRT")->SetAsFloat(36.0 + 0.1 * (round % 30));
  }
  TGuardSave Save() override {
    Errors->Messages.clear();
    Boxes->Clear();
    TDataSet* row = Dm->IBqryVisMed();
    row->Post();
    bool ok = Errors->Messages.isEmpty() && !row->UpdatesPending() && Dm->SaveAndClose();
    if (ok && Dm->IBTransR()->InTransaction()) Dm->IBTransR()->Commit();
    return {ok, (Errors->Messages + Boxes->Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"VISITMED", "VISMD_CD = 900"}, {"VISITMED", "VISMD_CD = 901"}}; }

private:
  void Close() override { Dm.reset(); }
  std::unique_ptr<TDtMdPersVis024> Dm;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeVisit024Driver() { return std::make_unique<TVisit024Driver>(); }
