// The reference books' drivers of the sentinel guard, on the services book's fixture: a service's
// card, a service's price, a CSG coefficient, a work-environment node.
#include "SentinelRefBookDriver.h"

#include "PodrFixture.h"
#include "UslFixture.h"

#include "DMRefCSG.h"
#include "MsgRecorder.h"
#include "UnUslPrice.h"
#include "UnWorkEnv.h"

namespace {

class RefBookSentinelTest : public UslTest {
protected:
  void SetUp() override {
    UslTest::SetUp();
    AddPriceCsgAndWorkEnv();
  }
};

class TRefBookDriver : public TDriver<RefBookSentinelTest> {
public:
  explicit TRefBookDriver(TRefBookEditor editor) : FEditor(editor) {}
  void Open() override {
    switch (FEditor) {
      case eDepartment: break;  // its own driver
      case eServiceCard:
        Usl->CloseUslEdt();
        Usl->SetEdtMode(1);
        ASSERT_TRUE(Usl->OpenUslEdt(12));
        break;
      case eServicePrice:
        ASSERT_TRUE(Usl->OpenUslTree(11, false));
        Usl->RefreshUslPrice(1);
        Price = std::make_unique<TUslPrice>(nullptr);
        Usl->LoadUslPrice(11, 2, *Price);
        break;
      case eCsgCoefficient:
        Csg = std::make_unique<TDtMdRefCSG>(nullptr, DtMdObj());
        ASSERT_TRUE(Csg->RefreshCsg(1, false, QDate(2024, 1, 1), false));
        ASSERT_EQ(Csg->IBqryCSGCf->RecordCount(), 1);
        break;
      case eWorkEnvNode:
        Node = std::make_unique<TWorkEnv>(DtMdObj(), 2);
        ASSERT_TRUE(Node->Load(2));
        break;
    }
  }
  void Edit(int round) override {
    switch (FEditor) {
      case eDepartment: break;  // its own driver
      case eServiceCard:
        Usl->IBqryUslEdt->FieldByName("USL_NAME_SH")->SetAsString(RoundCode("П", round));
        break;
      case eServicePrice:
        Price->SetUslprPrice(120 + round);
        break;
      case eCsgCoefficient:
        Csg->IBqryCSGCf->Edit();
        Csg->IBqryCSGCf->FieldByName("CSGCF_KOEF_D")->SetAsFloat(0.5 + 0.01 * (round % 40));
        break;
      case eWorkEnvNode:
        Node->SetName(RoundCode("Шум ", round));
        break;
    }
  }
  TGuardSave Save() override {
    Shown.Clear();
    bool ok = false;
    switch (FEditor) {
      case eDepartment: break;  // its own driver
      case eServiceCard:
        ok = Usl->ApplyUslEdt();
        break;
      case eServicePrice:
        ok = Usl->PostUslPrice(2, *Price);
        break;
      case eCsgCoefficient: {
        const QString raised = Raised([this] { Csg->IBqryCSGCf->Post(); });
        ok = raised.isEmpty();
        return {ok, raised + '|' + Shown.Texts().join('|')};
      }
      case eWorkEnvNode:
        ok = Node->Post();
        break;
    }
    return {ok, Shown.Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override {
    switch (FEditor) {
      case eDepartment: break;  // its own driver
      case eServiceCard: return {{"USL", "USL_CD = 12"}};
      case eServicePrice: return {{"USLPRICE", "USLPR_ID = 1"}};
      case eCsgCoefficient: return {{"CLINSTATGRPCOEFF", "CSG_ID = 1"}};
      case eWorkEnvNode: return {{"WORKENV", "WRKENV_ID = 2"}};
    }
    return {};
  }
  // The coefficient row has no key: the save finds it by its group, start and service as read.
  std::vector<TGuardCheck> Checks() const override {
    if (FEditor != eCsgCoefficient) return {};
    const QString why =
        QStringLiteral("the coefficient row, without a key, is found by its start and service as read: another's change "
                       "of them makes it another row");
    return {{"CLINSTATGRPCOEFF.CSGCF_DT_BEG", why}, {"CLINSTATGRPCOEFF.USL_ID", why}};
  }
  // A service's full code and name: recomputed from its tree by every save of its card.
  QStringList Stamps() const override {
    if (FEditor == eServiceCard) return {"USL.USL_CD_JOIN", "USL.USL_NAME_JOIN"};
    return {};
  }

private:
  void Close() override {
    Csg.reset();
    Node.reset();
    Price.reset();
    if (Usl) Usl->CloseUslEdt();
  }
  TRefBookEditor FEditor;
  MsgRecorder Shown;
  std::unique_ptr<TUslPrice> Price;
  std::unique_ptr<TDtMdRefCSG> Csg;
  std::unique_ptr<TWorkEnv> Node;
};

// The departments' book on department 20: its name.
class TPodrDriver : public TDriver<PodrTest> {
public:
  void Open() override {
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(Podr->OpenPodrEdt(20));
    Podr->RefData->Id = 20;
  }
  void Edit(int round) override {
    Podr->IBQryPodrEdt->Edit();
    Podr->IBQryPodrEdt->FieldByName("PODR_NAME")->SetValue(RoundCode("Стационар ", round));
  }
  TGuardSave Save() override {
    Shown.Clear();
    const bool ok = Podr->PostPodrEdt();
    return {ok, Podr->LastError + '|' + Shown.Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"PODR", "PODR_ID = 20"}}; }
  // A department's full code and name and its level: recomputed from its tree by every save of it.
  QStringList Stamps() const override { return {"PODR.PODR_CD_JOIN", "PODR.PODR_NAME_JOIN", "PODR.PODR_LEV"}; }

private:
  MsgRecorder Shown;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeRefBookDriver(TRefBookEditor editor) {
  if (editor == eDepartment) return std::make_unique<TPodrDriver>();
  return std::make_unique<TRefBookDriver>(editor);
}
