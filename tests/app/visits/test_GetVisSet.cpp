// The 024 visit pickers on the 024 visit fixture: what each shows of the
// stored set, a change, OK, and the table read back; a save that meets a
// lock keeps the old set and the picker open.
#include "CheckListBox.h"
#include "GetComplaint.h"
#include "GetMedDir.h"
#include "GetPkzNPR.h"
#include "GetPkzNPR46.h"
#include "IBQuery.h"
#include "GetPkzPov.h"
#include "GetStatPres.h"
#include "ClientDataSet.h"
#include "DMGetStatPres.h"
#include "DataSet.h"
#include "Visit024Fixture.h"

#include "SqlRows.h"
#include "Screenshot.h"
#include "IBTransaction.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include "DBGridEh.h"
#include <QTreeWidget>

namespace {
class GetVisSetTest : public Visit024Test {
protected:
  template <class T>
  std::unique_ptr<T> Open(int visMdCd = cVis) {
    std::unique_ptr<T> f(TFormBase::CreateObj<T>(nullptr, DtMdObj()));
    f->VisMdCd = visMdCd;
    f->LoadLists();
    return f;
  }
  QStringList Rows(const QString& sql) const { return SqlRows(Db(), sql); }
  static QStringList Checked(TCheckListBox* box) {
    QStringList out;
    for (int i = 0; i < box->Count(); ++i)
      if (box->Checked(i)) out << box->ItemText(i);
    return out;
  }
};

TEST_F(GetVisSetTest, ComplaintsShowTheStoredAndClearAllDeletesThem) {
  auto f = Open<TfrmGetComplaint>();
  ASSERT_EQ(f->chLstBxCmpl->Count(), 2);
  EXPECT_EQ(f->chLstBxCmpl->ItemText(0), "Кашель");
  EXPECT_EQ(Checked(f->chLstBxCmpl), QStringList({"Кашель"}));
  f->chLstBxCmpl->SetChecked(1, true);
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Rows("SELECT CMPL_ID FROM VISMEDCMPL WHERE VISMD_CD = 900 ORDER BY CMPL_ID"), QStringList({"1", "2"}));
  f = Open<TfrmGetComplaint>();
  EXPECT_EQ(Checked(f->chLstBxCmpl), QStringList({"Кашель", "Насморк"}));
  f->spBtnUnCheckAllClick();
  f->btnOk->click();
  EXPECT_TRUE(Rows("SELECT CMPL_ID FROM VISMEDCMPL WHERE VISMD_CD = 900").isEmpty());
}

// A save that removes a row another transaction holds waits for nothing: it is refused, the set
// stays as stored and the picker open with the choice.
TEST_F(GetVisSetTest, SaveMeetingALockKeepsTheOldSetAndThePickerOpen) {
  auto other = OpenConnection();
  SqlRowLock lock(other.get(), "UPDATE VISMEDCMPL SET CMPL_ID = CMPL_ID WHERE VISMD_CD = 900");
  auto f = Open<TfrmGetComplaint>();
  f->chLstBxCmpl->SetChecked(0, false);
  f->chLstBxCmpl->SetChecked(1, true);
  f->btnOk->click();
  EXPECT_NE(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Errors->Messages.size(), 1);
  EXPECT_EQ(Checked(f->chLstBxCmpl), QStringList({"Насморк"}));
  lock.Release();
  EXPECT_EQ(Rows("SELECT CMPL_ID FROM VISMEDCMPL WHERE VISMD_CD = 900"), QStringList({"1"}));
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Rows("SELECT CMPL_ID FROM VISMEDCMPL WHERE VISMD_CD = 900 ORDER BY CMPL_ID"), QStringList({"2"}));
}

// A complaint another user stored while the picker was open stays beside the picker's choice.
TEST_F(GetVisSetTest, ASaveKeepsWhatAnotherUserChoseMeanwhile) {
  auto f = Open<TfrmGetComplaint>();
  ExecCommitted({"INSERT INTO VISMEDCMPL (VISMD_CD, CMPL_ID) VALUES (900, 2)"});
  f->chLstBxCmpl->SetChecked(0, false);
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Rows("SELECT CMPL_ID FROM VISMEDCMPL WHERE VISMD_CD = 900 ORDER BY CMPL_ID"), QStringList({"2"}));
}

TEST_F(GetVisSetTest, DirectionsStoreTheSelectedLeavesOnly) {
  ExecCommitted(cMedDirTree);
  auto f = Open<TfrmGetMedDir>();
  ASSERT_EQ(f->trvMedDir->topLevelItemCount(), 1);
  QTreeWidgetItem* group = f->trvMedDir->topLevelItem(0);
  ASSERT_EQ(group->childCount(), 2);
  EXPECT_TRUE(group->isExpanded());
  EXPECT_EQ(group->child(0)->text(0), "К ЛОР-врачу");
  EXPECT_TRUE(group->child(1)->isSelected());  // stored direction 1
  group->child(1)->setSelected(false);
  group->child(0)->setSelected(true);
  group->setSelected(true);
  f->btnOk->click();
  EXPECT_EQ(Rows("SELECT MDDIR_ID FROM VISMEDMDDIR WHERE VISMD_CD = 900"), QStringList({"2"}));
}

TEST_F(GetVisSetTest, BehaviourKeepsOneIndicatorPerGroup) {
  ExecCommitted({"INSERT INTO PKZPOVGR (PKZPOVGR_ID, PKZPOVGR_NAME) VALUES (2, 'Аппетит')",
                 "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (3, 2, 'Хороший', '1')",
                 "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (4, 2, 'Плохой', '0')"});
  auto f = Open<TfrmGetPkzPov>();
  ASSERT_EQ(f->lstBxPkzPovGr->count(), 2);
  EXPECT_EQ(Checked(f->chLstBxPkzPovPos), QStringList({"Спокойный"}));
  EXPECT_EQ(f->lblPosDescr->text(), "Спокойный");
  // A deviation clears the group's norm.
  f->chLstBxPkzPovNeg->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(Checked(f->chLstBxPkzPovPos).isEmpty());
  EXPECT_EQ(Checked(f->chLstBxPkzPovNeg), QStringList({"Беспокойный"}));
  // The second group keeps nothing chosen and writes no row; then a norm there.
  f->lstBxPkzPovGr->setCurrentRow(1);
  EXPECT_TRUE(Checked(f->chLstBxPkzPovPos).isEmpty());
  f->btnOk->click();
  EXPECT_EQ(Rows("SELECT PKZPOVGR_ID, PKZPOVPOS_ID, PKZPOVNEG_ID FROM VISMEDPOV WHERE VISMD_CD = 900"),
            QStringList({"1,NULL,2"}));
  f = Open<TfrmGetPkzPov>();
  f->lstBxPkzPovGr->setCurrentRow(1);
  f->chLstBxPkzPovPos->item(0)->setCheckState(Qt::Checked);
  f->lstBxPkzPovGr->setCurrentRow(0);
  EXPECT_EQ(Checked(f->chLstBxPkzPovNeg), QStringList({"Беспокойный"}));
  f->chLstBxPkzPovNeg->item(0)->setCheckState(Qt::Unchecked);
  f->btnOk->click();
  EXPECT_EQ(Rows("SELECT PKZPOVGR_ID, PKZPOVPOS_ID, PKZPOVNEG_ID FROM VISMEDPOV WHERE VISMD_CD = 900"),
            QStringList({"2,3,NULL"}));
}
}  // namespace

namespace {
class GetPkzNPRTest : public GetVisSetTest {
protected:
  // Groups 1 and 2 with indicators at 1.00, group 1 also at 1.50, group 3 at
  // 1.50 only; the fixture's indicator 1 (group 1, stored for visit 900) at 0.50.
  void SetUp() override {
    GetVisSetTest::SetUp();
    ExecCommitted(cPkzNPRAges);
  }
  std::unique_ptr<TfrmGetPkzNPR> OpenAt(int vis, double age) {
    std::unique_ptr<TfrmGetPkzNPR> f(TFormBase::CreateObj<TfrmGetPkzNPR>(nullptr, DtMdObj()));
    f->VisMdCd = vis;
    f->SetVisAgeExt(age);
    f->LoadLists();
    return f;
  }
  static QStringList Texts(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  QStringList Stored(int vis) const {
    return Rows(QStringLiteral("SELECT PKZNPR_ID FROM VISMEDNPR WHERE VISMD_CD = %1 ORDER BY PKZNPR_ID").arg(vis));
  }
};

TEST_F(GetPkzNPRTest, GroupsOfTheNearestAgeBelowAndTheStoredChoice) {
  auto f = OpenAt(cVis, 1.25);
  EXPECT_EQ(Texts(f->lstBxPkzNPRGr), QStringList({"(1) Моторика", "(2) Речь"}));
  EXPECT_EQ(Texts(f->chLstBxPkzNPR), QStringList({"(0.50) Ходит", "(1.00) Ходит", "(1.50) Бегает"}));
  EXPECT_EQ(Checked(f->chLstBxPkzNPR), QStringList({"(0.50) Ходит"}));
  EXPECT_EQ(f->lblPkzNPRDescr->text(), "(0.50) Ходит");
  f->chLstBxPkzNPR->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(Checked(f->chLstBxPkzNPR), QStringList({"(1.50) Бегает"}));
  f->lstBxPkzNPRGr->setCurrentRow(1);
  f->chLstBxPkzNPR->item(0)->setCheckState(Qt::Checked);
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Stored(cVis), QStringList({"11", "12"}));
}

TEST_F(GetPkzNPRTest, ProposalNeedsAnExactAgeAndClearAllEmptiesTheSet) {
  // Visit 902 has nothing stored: nothing proposed between two ages, the
  // indicators of the age itself at an exact one.
  auto f = OpenAt(cVisLater, 1.25);
  EXPECT_TRUE(Checked(f->chLstBxPkzNPR).isEmpty());
  f->btnOk->click();
  EXPECT_TRUE(Stored(cVisLater).isEmpty());
  f = OpenAt(cVisLater, 1.00);
  EXPECT_EQ(Checked(f->chLstBxPkzNPR), QStringList({"(1.00) Ходит"}));
  f->btnOk->click();
  EXPECT_EQ(Stored(cVisLater), QStringList({"10", "11"}));
  f = OpenAt(cVisLater, 1.00);
  f->spBtnUnCheckAllClick();
  EXPECT_TRUE(Checked(f->chLstBxPkzNPR).isEmpty());
  f->btnOk->click();
  EXPECT_TRUE(Stored(cVisLater).isEmpty());
  // No visit yet: OK writes nothing.
  f = OpenAt(-1, 1.00);
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISMEDNPR").toInt(), 1);
}
}  // namespace

namespace {
// Group 1 "Речь" of the fixture at age 6: norms 1 and 3, deviation 2; the
// visit 900 has norm 1 and deviation 2 stored.
TEST_F(GetVisSetTest, FourToSixYearsNormsOrDeviationsNumberedFromOne) {
  ExecCommitted(cPkzNPR46Norms);
  auto f = Open<TfrmGetPkzNPR46>();
  ASSERT_EQ(f->lstBxPkzNPR46Gr->count(), 1);
  ASSERT_EQ(f->chLstBxPkzNPR46Pos->Count(), 2);
  EXPECT_EQ(f->chLstBxPkzNPR46Pos->ItemText(0), "(№: 1) Говорит фразами (Ид: 1)");
  EXPECT_EQ(Checked(f->chLstBxPkzNPR46Pos), QStringList({"(№: 1) Говорит фразами (Ид: 1)"}));
  EXPECT_EQ(Checked(f->chLstBxPkzNPR46Neg), QStringList({"(№: 2) Не говорит (Ид: 2)"}));
  // A second norm unticks the deviation; two rows numbered 1 and 2.
  f->chLstBxPkzNPR46Pos->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(Checked(f->chLstBxPkzNPR46Neg).isEmpty());
  f->btnOk->click();
  EXPECT_EQ(Rows("SELECT VISMDNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID, PKZNPR46NEG_ID FROM VISMEDNPR46 "
                 "WHERE VISMD_CD = 900 ORDER BY VISMDNPR46_N_REC"),
            QStringList({"1,1,1,NULL", "2,1,3,NULL"}));
  // A deviation then clears both norms.
  f = Open<TfrmGetPkzNPR46>();
  f->chLstBxPkzNPR46Neg->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(Checked(f->chLstBxPkzNPR46Pos).isEmpty());
  f->btnOk->click();
  EXPECT_EQ(Rows("SELECT VISMDNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID, PKZNPR46NEG_ID FROM VISMEDNPR46 WHERE VISMD_CD = 900"),
            QStringList({"1,1,NULL,2"}));
  // Another user stores row 2 meanwhile: the picker's own row 2 is refused, the picker stays
  // open; without it, the picker's change of row 1 is written and row 2 stays.
  const QString stored("SELECT VISMDNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID, PKZNPR46NEG_ID FROM VISMEDNPR46 WHERE "
                       "VISMD_CD = 900 ORDER BY VISMDNPR46_N_REC");
  f = Open<TfrmGetPkzNPR46>();
  ExecCommitted({"INSERT INTO VISMEDNPR46 (VISMD_CD, VISMDNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID) VALUES (900, 2, 1, 3)"});
  f->chLstBxPkzNPR46Pos->item(0)->setCheckState(Qt::Checked);
  f->chLstBxPkzNPR46Pos->item(1)->setCheckState(Qt::Checked);
  f->btnOk->click();
  EXPECT_NE(f->ModalResult(), QDialog::Accepted);
  ASSERT_FALSE(Errors->Messages.isEmpty());
  EXPECT_EQ(Errors->Messages.last(), cRowChangedByAnother);
  EXPECT_EQ(Rows(stored), QStringList({"1,1,NULL,2", "2,1,3,NULL"}));
  f->chLstBxPkzNPR46Pos->item(1)->setCheckState(Qt::Unchecked);
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Rows(stored), QStringList({"1,1,1,NULL", "2,1,3,NULL"}));
}
}  // namespace

namespace {
class GetStatPresTest : public GetVisSetTest {
protected:
  // Roots "Кожа" (100) with "Чистая" (1, healthy) and "Сыпь" (3); "Зев"
  // (101) with "Спокоен" (2, healthy) and under it "Розовый" (4, healthy);
  // "Лимфоузлы" (102, healthy) without children. Visit 900 has 1 and 2.
  void SetUp() override {
    GetVisSetTest::SetUp();
    ExecCommitted(cStatPresTree);
  }
  static QStringList Preview(TfrmGetStatPres* f) { return f->memStatPres->toPlainText().split('\n'); }
  QStringList Stored(int vis) const {
    return Rows(QStringLiteral("SELECT STPR_ID FROM VISMEDSTPR WHERE VISMD_CD = %1 ORDER BY STPR_ID").arg(vis));
  }
  static void GoToRoot(TfrmGetStatPres* f, int id) {
    ASSERT_TRUE(f->DtMd()->clDSStatPres[0]->Locate("STPR_ID", id));
  }
  static bool Flag(TfrmGetStatPres* f, int level) {
    return f->DtMd()->clDSStatPres[level]->FieldByName("STPR_CHLD_CHECKED")->AsBoolean();
  }
};

TEST_F(GetStatPresTest, VisitTicksLoadIntoTheGridsAndThePreview) {
  auto f = Open<TfrmGetStatPres>();
  EXPECT_EQ(Preview(f.get()), QStringList({"", "Кожа", "     Чистая", "", "Зев", "     Спокоен"}));
  EXPECT_EQ(f->DtMd()->CountChecked(f->DtMd()->clDSStatPres[1]), 1);
  // "Чистая" has nothing below: the third grid is disabled; under "Зев" it is not.
  EXPECT_FALSE(f->dbgStatPres[2]->isEnabled());
  GoToRoot(f.get(), 101);
  EXPECT_TRUE(f->dbgStatPres[2]->isEnabled());
  EXPECT_EQ(f->DtMd()->clDSStatPres[2]->FieldValue("STPR_NAME").toString(), "Розовый");
  auto empty = Open<TfrmGetStatPres>(cVisLater);
  EXPECT_EQ(empty->memStatPres->toPlainText(), "");
}

TEST_F(GetStatPresTest, HealthyTicksWithoutStoringAndOkLeavesTheRootsOut) {
  auto f = Open<TfrmGetStatPres>(cVisLater);
  f->btnHealthyClick();
  EXPECT_EQ(Preview(f.get()), QStringList({"", "Кожа", "     Чистая", "", "Зев", "     Спокоен", "          Розовый"}));
  EXPECT_TRUE(Stored(cVisLater).isEmpty());
  f->reject();
  EXPECT_TRUE(Stored(cVisLater).isEmpty());
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), QDialog::Accepted);
  EXPECT_EQ(Stored(cVisLater), QStringList({"1", "2", "4"}));
}

TEST_F(GetStatPresTest, FlagsFollowEveryToggleBothWays) {
  auto f = Open<TfrmGetStatPres>(cVisLater);
  GoToRoot(f.get(), 101);
  EXPECT_FALSE(Flag(f.get(), 0));
  f->ToggleRow(2);  // "Розовый"
  EXPECT_TRUE(Flag(f.get(), 1));
  EXPECT_TRUE(Flag(f.get(), 0));
  f->btnPreviewClick();
  EXPECT_EQ(Preview(f.get()), QStringList({"", "Зев", "     Спокоен", "          Розовый"}));
  f->ToggleRow(2);
  EXPECT_FALSE(Flag(f.get(), 1));
  EXPECT_FALSE(Flag(f.get(), 0));
  // A ticked root is neither shown nor stored.
  GoToRoot(f.get(), 102);
  f->ToggleRow(0);
  f->btnPreviewClick();
  EXPECT_EQ(f->memStatPres->toPlainText(), "");
  f->btnOk->click();
  EXPECT_TRUE(Stored(cVisLater).isEmpty());
}
}  // namespace

namespace {
TEST_F(GetVisSetTest, PickersAreDrawn) {
  const auto shot = [](TfrmGetVisSet& f, const char* name) {
    f.LoadLists();
    SaveScreenshot(f, QString::fromLatin1(name));
    f.hide();
  };
  for (auto* f : std::initializer_list<TfrmGetVisSet*>{
           TFormBase::CreateObj<TfrmGetComplaint>(nullptr, nullptr), TFormBase::CreateObj<TfrmGetMedDir>(nullptr, nullptr),
           TFormBase::CreateObj<TfrmGetPkzPov>(nullptr, nullptr), TFormBase::CreateObj<TfrmGetPkzNPR>(nullptr, nullptr),
           TFormBase::CreateObj<TfrmGetPkzNPR46>(nullptr, nullptr), TFormBase::CreateObj<TfrmGetStatPres>(nullptr, nullptr)}) {
    std::unique_ptr<TfrmGetVisSet> own(f);
    f->SetDtMdObj(DtMdObj());
    f->VisMdCd = cVis;
    shot(*f, f->metaObject()->className() + 1);
  }
}
}  // namespace
