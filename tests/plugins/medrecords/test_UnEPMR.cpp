// The record model: defaults, the BMI that follows height and weight, the
// visit result's check within the service group, and the diagnosis list check.
#include "AppType.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "UnEPMR.h"
#include "UnEPMRTp.h"

TEST(EPMRModel, ANewRecordHasItsDefaults) {
  TEPMR r;
  EXPECT_EQ(r.Id, -1);
  EXPECT_EQ(r.EPMRTpItmIdSet, "-1");
  EXPECT_EQ(r.LinkKind, 3);
  EXPECT_EQ(r.Height(), -1);
  EXPECT_EQ(r.Weight(), 0);
  EXPECT_EQ(r.FixFields->Count(), 15);
  // All 15 fields exist from the start but none is checked, and CountFixFields counts the checked
  // ones only: ticking one gives 1.
  EXPECT_EQ(r.CountFixFields(), 0);
  static_cast<TEPMRTpFixField*>(r.FixFields->GetItem(2))->SetChecked(true);
  EXPECT_EQ(r.CountFixFields(), 1);
  EXPECT_EQ(r.HeightAgeLst.Count(), 5);
  EXPECT_EQ(r.BMIAgeLst.Count(), 6);
  EXPECT_EQ(r.CircHeadLst.Count(), 3);
  EXPECT_EQ(r.BMIAgeLst.Strings(5), "(> +2 SDS) Ожирение");
  // The attached objects hold codes counted from 1, so index 5 carries 6 and index 0 carries 1.
  EXPECT_EQ(static_cast<TObjVar*>(r.BMIAgeLst.Objects(5))->Value.toInt(), 6);
  EXPECT_EQ(static_cast<TObjVar*>(r.CircHeadLst.Objects(0))->Value.toInt(), 1);
}

TEST(EPMRModel, TheBMIFollowsHeightAndWeight) {
  struct Case {
    const char* Name;
    std::vector<std::pair<char, double>> Steps;  // 'h' height, 'w' weight
    double BMI;
  };
  // Height is in centimetres: 64 / (1.6 * 1.6) = 25, and 0.4 / (0.5 * 0.5) = 1.6. A height of -1
  // or 0 gives 0 instead of a division by zero.
  const Case cases[] = {
      {"height then weight", {{'h', 160}, {'w', 64}}, 25},
      {"weight then height", {{'w', 64}, {'h', 160}}, 25},
      {"height cleared", {{'h', 160}, {'w', 64}, {'h', -1}}, 0},
      {"height 0", {{'h', 160}, {'w', 64}, {'h', 0}}, 0},
      {"weight cleared", {{'h', 160}, {'w', 64}, {'w', 0}}, 0},
      {"a small weight counts", {{'h', 50}, {'w', 0.4}}, 1.6},
  };
  for (const Case& c : cases) {
    TEPMR r;
    // The steps run in the listed order on a new record, so the result must not depend on which
    // value was set last.
    for (auto [what, v] : c.Steps) what == 'h' ? r.SetHeight(v) : r.SetWeight(v);
    EXPECT_NEAR(r.BMI(), c.BMI, 1e-9) << c.Name;
  }
}

TEST(EPMRModel, TheDiagnosisListCheck) {
  // The entry is handed to the list as a unique_ptr, so the list owns it; the pointers kept from
  // Add are valid as long as the list lives.
  const auto dg = [](const char* cd, int kind) {
    auto d = std::make_unique<TEPMRDgns>();
    d->DsunCd = QString::fromUtf8(cd);
    d->DstpCd = std::int16_t(kind);
    return d;
  };
  TEPMRDgnsLst list;
  TEPMRDgns* main = list.Add(dg("K091", 1));
  TEPMRDgns* other = list.Add(dg("J00", 2));
  struct Case {
    const char* Name;
    // A null candidate stands for the listed main entry itself, which the loop gives the code J00
    // for that one case.
    const TEPMRDgns* Candidate;
    // Mode 1 checks an entry about to be added, mode 2 one already in the list, which must not
    // count as a duplicate of itself.
    int Mode;
    bool Ok;
    const char* Message;
  } ;
  TEPMRDgns dup;
  dup.DsunCd = "K091";
  dup.DstpCd = 2;
  TEPMRDgns secondMain;
  secondMain.DsunCd = "I10";
  secondMain.DstpCd = 1;
  TEPMRDgns fresh;
  fresh.DsunCd = "I10";
  fresh.DstpCd = 2;
  // Messages show the code with a dot after its third character, K091 as K09.1, while J00 stays as
  // it is.
  const Case cases[] = {
      {"a code already listed", &dup, 1, false, "Диагноз K09.1 уже присутствует в списке диагнозов!"},
      {"an edited entry with its own code", main, 2, true, ""},
      {"an edited entry taking another's code", nullptr, 2, false, "Диагноз J00 уже присутствует в списке диагнозов!"},
      // Only the entries of the list are counted: a main candidate not yet in it passes.
      {"a main diagnosis not yet listed", &secondMain, 1, true, ""},
      {"a new accompanying diagnosis", &fresh, 1, true, ""},
  };
  for (const Case& c : cases) {
    const TEPMRDgns* cand = c.Candidate;
    if (!cand) {
      main->DsunCd = "J00";
      cand = main;
    }
    QString msg;
    EXPECT_EQ(CheckDgnsLst(list, cand, c.Mode, msg), c.Ok) << c.Name;
    EXPECT_EQ(msg, QString::fromUtf8(c.Message)) << c.Name;
    // The code is put back after each case, since the list is shared by all of them and by the
    // check after the loop.
    main->DsunCd = "K091";
  }
  // Two main diagnoses in the list, the candidate one of them.
  other->DstpCd = 1;
  QString msg;
  // The codes K091 and J00 differ, so the duplicate rule is met and the count of two main entries
  // decides.
  EXPECT_FALSE(CheckDgnsLst(list, other, 2, msg));
  EXPECT_EQ(msg, "Неоднозначность основного диагноза (основной диагноз должен быть один)!");
}

namespace {
class EPMRModelDbTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // Result 301 belongs to service group 1 only, which makes it valid for that group and wrong
    // for group 2.
    ExecCommitted({"INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID) VALUES (301, 'Выздоровление', 1)"});
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  }
  void TearDown() override {
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    DbTest::TearDown();
  }
};
}  // namespace

TEST_F(EPMRModelDbTest, TheVisitResultIsCheckedWithinTheServiceGroup) {
  TEPMR r;
  r.RsltObrName = "прежнее";
  r.SetRsltObrId(999);  // no service group: stored unchecked
  EXPECT_EQ(r.RsltObrId().toInt(), 999);
  EXPECT_EQ(r.RsltObrName, "прежнее");
  r.UslGrpId = 1;
  r.SetRsltObrId(301);
  EXPECT_EQ(r.RsltObrName, "Выздоровление");
  r.UslGrpId = 2;
  try {
    // The id accepted under group 1 is refused under group 2 with an exception; ADD_FAILURE marks
    // the case where none is thrown.
    r.SetRsltObrId(301);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Результат обращения")) << e.what();
  }
  r.SetRsltObrId(VarNull());  // Null: the name stays
  EXPECT_EQ(r.RsltObrName, "Выздоровление");
}
