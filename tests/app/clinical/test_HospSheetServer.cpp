// Saves that change only the child rows of an oncology case or of a
// sick-leave certificate while another workstation writes the parent row.
#include "HospSheetFixture.h"

#include "DMPrsSlOncEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ServerPair.h"
#include "StrList.h"
#include "VarUtils.h"

#include <memory>

namespace {

class HospSheetServerTest : public HospSheetTest {
protected:
  void SetUp() override {
    HospSheetTest::SetUp();
    AddOncCaseAndCertificate();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    Pair.Stop();
    HospSheetTest::TearDown();
  }
  std::unique_ptr<TDtMdPrsSlOncEdt> OpenCase() {
    auto dm = std::make_unique<TDtMdPrsSlOncEdt>(nullptr, DtMdObj(), 18, 40, 71, VarNull(), VarNull());
    TStringList dgns;
    EXPECT_TRUE(dm->OpenCase(40, 71, VarNull(), VarNull(), dgns));
    StringsFreeObjects(dgns);
    return dm;
  }
  // The consilium's date set as its editor sets it.
  static void DateConsilium(TDtMdPrsSlOncEdt* dm, const QDate& dt) {
    dm->PrepareCnsl(2);
    dm->PrsSlOncCnsl.Dt = dt;
    dm->PostCnsl(2);
  }
  QString Case40() const {
    return Val("SELECT COALESCE(PRSSLONC_WEIGHT, 0) || '|' || COALESCE(PRSSLONC_HEIGHT, 0) || '|' || (SELECT "
               "PRSSLONCCNSL_DT FROM PERSSLONCCONSIL WHERE PRSSLONCCNSL_ID = 1) FROM PERSSLONC WHERE PRSSLONC_ID = 40")
        .toString();
  }
  QString Cert1() const {
    return Val("SELECT HSPSH_JOB_NAME || '|' || DSUN_CD_END || '|' || (SELECT MAX(HSPSHITM_DT_END) FROM HOSPSHEETITM "
               "WHERE HSPSH_ID = 1) FROM HOSPSHEET WHERE HSPSH_ID = 1")
        .toString();
  }
  TServerPair Pair;
};

}  // namespace

// A changes only a consilium's date of case 40 while B writes the case's
// weight and height; then only a period's end of certificate 1 while B writes
// its job name and diagnosis: B's columns stand, A's child rows are written.
// When both edit one column of the parent, A's save is refused and his input
// stays in the editor.
TEST_F(HospSheetServerTest, ChildOnlySavesKeepAnothersColumns) {
  MsgRecorder rec;
  auto onc = OpenCase();
  ExecCommittedOn(Pair.B(), {"UPDATE PERSSLONC SET PRSSLONC_WEIGHT = 71.5, PRSSLONC_HEIGHT = 172 WHERE PRSSLONC_ID = 40"});
  DateConsilium(onc.get(), QDate(2024, 3, 5));
  ASSERT_TRUE(onc->SaveCase()) << onc->LastError().toStdString() << rec.Texts().join("|").toStdString();
  EXPECT_EQ(Case40(), "71.50|172|2024-03-05");

  onc = OpenCase();
  ExecCommittedOn(Pair.B(), {"UPDATE PERSSLONC SET PRSSLONC_WEIGHT = 80 WHERE PRSSLONC_ID = 40"});
  onc->IBqryPrsSlOncEdt->Edit();
  onc->IBqryPrsSlOncEdt->FieldByName("PRSSLONC_WEIGHT")->SetValue(65);
  rec.Clear();
  EXPECT_FALSE(onc->SaveCase());
  EXPECT_TRUE(rec.Texts().join("|").contains(cRowChangedByAnother)) << rec.Texts().join("|").toStdString();
  EXPECT_EQ(Case40(), "80.00|172|2024-03-05");
  EXPECT_EQ(onc->IBqryPrsSlOncEdt->FieldByName("PRSSLONC_WEIGHT")->AsFloat(), 65);
  onc.reset();

  TDataSet* h = Dm->IBqryHspShEdt;
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  ASSERT_TRUE(Dm->OpenHspShEdt(1));
  ExecCommittedOn(Pair.B(), {"UPDATE HOSPSHEET SET HSPSH_JOB_NAME = 'ООО Лютик', DSUN_CD_END = 'J00' WHERE HSPSH_ID = 1"});
  itm->First();
  itm->Edit();
  itm->FieldByName("HSPSHITM_DT_END")->SetValue(QDate(2024, 6, 7));
  itm->Post();
  rec.Clear();
  ASSERT_TRUE(Dm->PostHspSh()) << rec.Texts().join("|").toStdString();
  EXPECT_EQ(Cert1(), "ООО Лютик|J00|2024-06-07");

  ASSERT_TRUE(Dm->OpenHspShEdt(1));
  ExecCommittedOn(Pair.B(), {"UPDATE HOSPSHEET SET HSPSH_JOB_NAME = 'ООО Мак' WHERE HSPSH_ID = 1"});
  if (h->State() == dsBrowse) h->Edit();
  h->FieldByName("HSPSH_JOB_NAME")->SetValue(QStringLiteral("ООО Астра"));
  rec.Clear();
  EXPECT_FALSE(Dm->PostHspSh());
  EXPECT_TRUE(rec.Texts().join("|").contains(cRowChangedByAnother)) << rec.Texts().join("|").toStdString();
  EXPECT_EQ(Cert1(), "ООО Мак|J00|2024-06-07");
  EXPECT_EQ(h->FieldByName("HSPSH_JOB_NAME")->AsString(), "ООО Астра");
}
