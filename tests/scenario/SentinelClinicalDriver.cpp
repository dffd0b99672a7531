// The clinical editors' drivers of the sentinel guard, on the sick-leave fixture: an oncology
// case whose consilium is dated, a sick-leave certificate whose period's end is moved.
#include "SentinelClinicalDriver.h"

#include "HospSheetFixture.h"

#include "DMObj.h"
#include "DMPrsSlOncEdt.h"
#include "UnPerson.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "VarUtils.h"

namespace {

// Case 40 of patient 18 with consilium 1; certificate 1 with one period.
class ClinicalSentinelTest : public HospSheetTest {
protected:
  void SetUp() override {
    HospSheetTest::SetUp();
    AddOncCaseAndCertificate();
  }
};

class TClinicalDriver : public TDriver<ClinicalSentinelTest> {
public:
  explicit TClinicalDriver(TClinicalEditor editor) : FEditor(editor) {}
  void Open() override {
    if (FEditor == eOncologyCase) {
      Onc = std::make_unique<TDtMdPrsSlOncEdt>(nullptr, DtMdObj(), 18, 40, 71, VarNull(), VarNull());
      TStringList dgns;
      const bool opened = Onc->OpenCase(40, 71, VarNull(), VarNull(), dgns);
      StringsFreeObjects(dgns);
      ASSERT_TRUE(opened) << Onc->LastError().toStdString();
    } else {
      ASSERT_TRUE(Dm->OpenHspShEdt(1));
    }
  }
  void Edit(int round) override {
    if (FEditor == eOncologyCase) {
      // The consilium's date set as its editor sets it.
      Onc->PrepareCnsl(2);
      Onc->PrsSlOncCnsl.Dt = QDate(2024, 3, 5).addDays(round % 20);
      Onc->PostCnsl(2);
    } else {
      TDataSet* itm = Dm->IBqryHspShItmEdt;
      itm->First();
      itm->Edit();
      itm->FieldByName("HSPSHITM_DT_END")->SetValue(QDate(2024, 6, 7).addDays(round % 20));
      itm->Post();
    }
  }
  TGuardSave Save() override {
    Shown.Clear();
    if (FEditor == eOncologyCase) {
      const bool ok = Onc->SaveCase();
      return {ok, Onc->LastError() + '|' + Shown.Texts().join('|')};
    }
    const bool ok = Dm->PostHspSh();
    return {ok, Shown.Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override {
    if (FEditor == eOncologyCase) return {{"PERSSLONC", "PRSSLONC_ID = 40"}, {"PERSSLONCCONSIL", "PRSSLONC_ID = 40"}};
    return {{"HOSPSHEET", "HSPSH_ID = 1"}, {"HOSPSHEETITM", "HSPSH_ID = 1"}};
  }
  // A period has no primary key: the save finds it by its certificate and first day as read.
  std::vector<TGuardCheck> Checks() const override {
    if (FEditor != eSickLeaveCertificate) return {};
    return {{"HOSPSHEETITM.HSPSHITM_DT_BEG",
             "the period is found by its certificate and first day as read: another's new first day makes it another row"}};
  }

private:
  void Close() override { Onc.reset(); }
  TClinicalEditor FEditor;
  MsgRecorder Shown;
  std::unique_ptr<TDtMdPrsSlOncEdt> Onc;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeClinicalDriver(TClinicalEditor editor) { return std::make_unique<TClinicalDriver>(editor); }
