// The extended lookup dialog: Add through the editors, the parameters
// panel, several key columns.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "DMLookup.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "DialogTestUtil.h"
#include "IBQuery.h"
#include "LookupEhExt.h"
#include "MsgRecorder.h"
#include "RefProfessEdt.h"
#include "RepPrm.h"
#include "VarUtils.h"

namespace {

// Drives the extended lookup dialog over a seeded database and checks what reaches the caller: the
// chosen key or field value, the return value and the changed flag. The calls that show the dialog
// block until it closes, so a test hands its clicks to OnModal first and makes the call
// afterwards. Where Add opens a profession editor, a second OnModal is set inside the first,
// before AddClick. The fixture supplies the two lookup queries and carries KeyIdx from the query
// getters to the show calls.
class LookupEhExtTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The codes are chosen for the checks below: profession 000041 makes 000042 the next free
    // code, and units 11 and 12 share code 002, so a code alone cannot tell them apart.
    ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (GEN_ID(GEN_PRFS_ID, 1), '000041', 'Токарь')",
                   "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME_SH, SIZE_NAME) VALUES (10, '001', 'мм', 'миллиметр')",
                   "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME_SH, SIZE_NAME) VALUES (11, '002', 'г', 'грамм')",
                   "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME_SH, SIZE_NAME) VALUES (12, '002', 'кг', 'килограмм')"});
    Lookup = std::make_unique<TDtMdLookup>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // Lookup was built on DtMdObj(), so it has to go before the base fixture is torn down.
    Lookup.reset();
    DbTest::TearDown();
  }
  TIBQuery* Professions() {
    QString caption;
    return Lookup->GetProfessLookupQry(KeyIdx, caption);
  }
  TIBQuery* Sizes() {
    QString caption;
    return Lookup->GetSizeQttyLookupQry(KeyIdx, caption);
  }
  std::unique_ptr<TDtMdLookup> Lookup;
  // Handed to the query getters and then to ShowLookupEhExtForField, so a getter has to run before
  // the value is used.
  quint16 KeyIdx = 0;
};

// Two rounds on one edit dataset. The first adds a profession and must leave the field at 000041;
// the second picks the added row and must write 000042.
TEST_F(LookupEhExtTest, AddingAProfessionClosesWithTheChangedFlagAndWritesNothing) {
  MsgRecorder msgs;
  TClientDataSet edit;
  edit.FieldDefs.Add("PRFS_CD", ftString, 6);
  edit.CreateDataSet();
  edit.Append();
  edit.FieldByName("PRFS_CD")->SetAsString("000041");
  // Post leaves the dataset in browse state, and the later check for dsBrowse shows that the
  // dialog did not leave a record open for editing.
  edit.Post();
  TIBQuery* q = Professions();
  bool changed = false;
  OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* dlg) {
    EXPECT_TRUE(dlg->actAdd->isEnabled());
    EXPECT_FALSE(dlg->pnlParams->isVisible());  // no parameters for this book
    EXPECT_FALSE(dlg->actParams->isEnabled());
    OnModal<TfrmRefProfessEdt>([](TfrmRefProfessEdt* edt) {
      EXPECT_EQ(edt->edCd->text(), "000042");
      edt->edName->setText("Фрезеровщик");
      edt->OkClick();
      // If the save was refused the editor is still open; rejecting it ends the modal loop, so the
      // test fails on its checks instead of hanging.
      if (edt->isVisible()) edt->reject();
    });
    dlg->AddClick();
    if (dlg->isVisible()) dlg->reject();
  });
  ShowLookupEhExtForField(DtMdObj(), true, &edit, "PRFS_CD", q, "Профессия", KeyIdx, TfrmLookupEhExt::ikProfess,
                          changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(edit.FieldByName("PRFS_CD")->AsString(), "000041");
  EXPECT_EQ(edit.State(), dsBrowse);
  // The show call leaves the query closed, which is why a new one is fetched for the second round.
  EXPECT_FALSE(q->Active());

  // Shown again on a fresh list, the new profession is there to be chosen.
  q = Professions();
  OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* dlg) {
    // Moving the dataset moves the dialog's choice, since OK takes the row the query stands on.
    EXPECT_TRUE(q->Locate("PRFS_NAME", "Фрезеровщик"));
    dlg->OkClick();
  });
  ShowLookupEhExtForField(DtMdObj(), true, &edit, "PRFS_CD", q, "Профессия", KeyIdx, TfrmLookupEhExt::ikProfess,
                          changed);
  // The flag still held true from the first round, so this shows that the call resets it.
  EXPECT_FALSE(changed);
  EXPECT_EQ(edit.FieldByName("PRFS_CD")->AsString(), "000042");
}

TEST_F(LookupEhExtTest, AddReturnsTheNewIdAndABookWithoutEditorSaysSo) {
  MsgRecorder msgs;
  QVariant value = VarNull();
  bool changed = false;
  OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* dlg) {
    OnModal<TfrmRefProfessEdt>([](TfrmRefProfessEdt* edt) {
      edt->edName->setText("Сварщик");
      edt->OkClick();
    });
    dlg->AddClick();
  });
  EXPECT_TRUE(ShowLookupEhExt(DtMdObj(), true, Professions(), value, "Профессия", 0, TfrmLookupEhExt::ikProfess,
                              changed));
  EXPECT_TRUE(changed);
  TIBQuery* q = Professions();
  ASSERT_TRUE(q->Locate("PRFS_NAME", "Сварщик"));
  // Closed by hand, because this query was opened for the check and not passed to a dialog.
  q->Close();
  EXPECT_GT(value.toInt(), 0);

  OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* dlg) {
    EXPECT_FALSE(dlg->actAdd->isEnabled());
    // Calling the handler directly gets past the disabled action. It answers with the message and
    // leaves the dialog open, so CancelClick is needed to end the call.
    dlg->AddClick();
    dlg->CancelClick();
  });
  EXPECT_FALSE(ShowLookupEhExt(DtMdObj(), true, Sizes(), value, "Единица измерения", 3, TfrmLookupEhExt::ikNone,
                               changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(msgs.Last(), "Для данного справочника процедуры добавления записи не разработана!");
}

TEST_F(LookupEhExtTest, ParametersPanelDescribesTheReportParameters) {
  MsgRecorder msgs;
  // The parameters are global, so they are saved here and put back at the end; a failed EXPECT
  // does not leave the test, so the restoring line is still reached.
  const TReportPrm saved = gReportPrm;
  struct Case {
    bool dt, kinds, duration;
    QString text;
  };
  // The flags decide, not the stored values: the first case has dates set as well, yet reads as
  // not given. With the kinds box ticked, a CntrctTpId of -1 reads as all kinds.
  const Case cases[] = {
      {false, false, false, "Дата: Не задано; Вид договора: Не задано; Длительность: Не задано"},
      {true, true, false, "Дата: 01.02.2024 - 29.02.2024; Вид договора: Все; Длительность: Не задано"},
  };
  gReportPrm.DtBeg = DateToPrm(QDate(2024, 2, 1));
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 2, 29));
  gReportPrm.CntrctTpId = -1;
  for (const Case& c : cases) {
    gReportPrm.IsPrmDtChecked = c.dt;
    gReportPrm.IsPrmCntrctTpChecked = c.kinds;
    gReportPrm.IsPrmCntrctDurationChecked = c.duration;
    QVariant value = VarNull();
    // Starts as true so that the check after the call proves it was set to false.
    bool changed = true;
    OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* dlg) {
      EXPECT_TRUE(dlg->pnlParams->isVisible());
      EXPECT_TRUE(dlg->actParams->isEnabled());
      EXPECT_EQ(dlg->PrmDescr(), c.text);
      EXPECT_EQ(dlg->lblPrmDescr->toolTip(), c.text);
      dlg->CancelClick();
    });
    EXPECT_FALSE(ShowLookupEhExt(DtMdObj(), false, Sizes(), value, "Единица измерения", 3, TfrmLookupEhExt::ikNone,
                                 changed));
    EXPECT_FALSE(changed);
  }
  gReportPrm = saved;
}

TEST_F(LookupEhExtTest, SeveralKeyColumnsLocateAndComeBackTogether) {
  MsgRecorder msgs;
  TClientDataSet edit;
  edit.FieldDefs.Add("CD", ftString, 3);
  edit.FieldDefs.Add("ID", ftInteger);
  edit.CreateDataSet();
  edit.Append();
  edit.FieldByName("CD")->SetAsString("002");
  edit.FieldByName("ID")->SetAsInteger(12);
  edit.Post();
  // Column positions in the lookup query, paired by order with the field names: CD goes with
  // column 0 and ID with column 3.
  const QVariant keys = QVariantList{0, 3};
  OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* dlg) {
    TDataSet* ds = dlg->LookupDataSet();
    EXPECT_EQ(ds->FieldByName("SIZE_NAME_SH")->AsString(), "кг");  // both columns matched, not the first 002
    EXPECT_FALSE(dlg->actAdd->isEnabled());
    EXPECT_TRUE(dlg->pnlParams->isVisible());
    // Unit 11 has the same code 002, so after OK the code field looks unchanged and the ID going
    // from 12 to 11 shows the write.
    ds->Locate("SIZE_ID", 11);
    dlg->OkClick();
  });
  ShowLookupEhExtByKeysForFields(DtMdObj(), &edit, QVariantList{"CD", "ID"}, keys, "Единица измерения", Sizes());
  EXPECT_EQ(edit.FieldByName("CD")->AsString(), "002");
  EXPECT_EQ(edit.FieldByName("ID")->AsInteger(), 11);

  // One key column: a value of that column in and out.
  QVariant value = 12;
  OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* dlg) {
    EXPECT_EQ(dlg->LookupDataSet()->FieldByName("SIZE_NAME_SH")->AsString(), "кг");
    // The first row is unit 10, so the value goes in as 12 and comes back as 10.
    dlg->LookupDataSet()->First();
    dlg->OkClick();
  });
  EXPECT_TRUE(ShowLookupEhExtByKeys(DtMdObj(), Sizes(), value, 3, "Единица измерения"));
  EXPECT_EQ(value.toInt(), 10);
}

}  // namespace
