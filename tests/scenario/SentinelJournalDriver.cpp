// The register's disease-character analysis's driver of the sentinel guard, in a unit of its own:
// its fixture's header and the visit fixture's define the same printers.
#include "SentinelPatientDriver.h"

#include "JournalFixture.h"

#include "ClientDataSet.h"
#include "DMPrsDSChar.h"
#include "DataSet.h"

namespace {

// The character of disease of March 2024: the diagnosis 13 (J06.9 of Иванова's visit 3 on
// 05.03.2024, without a character) given one, another than the one read.
class TDiseaseCharacterDriver : public TDriver<JournalTest> {
public:
  void Up() override {
    TDriver::Up();
    Visit(3, 100, 1, "05.03.2024", 1);
    Service(13, 3, 500, "J069");
  }
  void Open() override {
    Dm = std::make_unique<TDtMdPrsDSChar>(nullptr, DtMdObj());
    ASSERT_TRUE(Dm->OpenPrsLst(QDate(2024, 3, 31), QDate(2024, 3, 1)) && Dm->OpenDsChLst()) << Dm->ErrMsg().toStdString();
  }
  void Edit(int) override {
    TClientDataSet* ds = Dm->clDSPrsDS;
    ASSERT_TRUE(ds->Locate("VISDS_ID", 13));
    ds->Edit();
    ds->FieldByName("DSCH_CD_NEW")->SetValue(ds->FieldByName("DSCH_CD_NEW")->AsInteger() == 2 ? 3 : 2);
    ds->Post();
  }
  TGuardSave Save() override {
    Boxes.Clear();
    Errors.Messages.clear();
    const bool ok = Dm->ApplyDsCh();
    return {ok, (Errors.Messages + Boxes.Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"VISITDS", "VISDS_ID = 13"}}; }

private:
  void Close() override { Dm.reset(); }
  std::unique_ptr<TDtMdPrsDSChar> Dm;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeDiseaseCharacterDriver() { return std::make_unique<TDiseaseCharacterDriver>(); }
