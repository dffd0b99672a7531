// The referral dialog of a case (kind rules, OK checks, specialty and staff
// set) and the window that picks an item of the case's request.
#include "CaseEdtFixture.h"

#include "AppProcList.h"
#include "DBGridEh.h"
#include "DTools2Win.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "PrsSlDirEdt.h"
#include "RequestItmSel.h"
#include "Screenshot.h"
#include "UnMedPersSet.h"
#include "UnPersSluch.h"
#include "DMRequestItm.h"
#include "ClientDataSet.h"
#include "RequestItmEdt.h"
#include "RequestItmCntEdt.h"
#include "UnRqst.h"
#include <QCheckBox>
#include <QListWidget>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace casetest;

namespace {
// Fixture of the referral tests. SetUp opens case 50 and starts a referral with LoadDirValues(3);
// the tests then put values into Dm->PrsSlDir(), open the window over the same Dm and read the
// outcome back from there. The row is not in IBqryPrsSlDirEdt until OK accepts it, which is why a
// refusal is checked as RecordCount() 0.
class PrsSlDirEdtTest : public DMPrsSlTest {
protected:
  void SetUp() override {
    DMPrsSlTest::SetUp();
    ExecCommitted(cWrkEnv);
    // The PERSSLONC row 1 belongs to case 50 and PERSDIR 70 is tied to it, so patient referral 70
    // hangs on the opened case. Staff set 6 is the one the tests assign by id and find in the
    // picker.
    ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (6, 2, 'Сидоров П. И. (Терапия)')",
                   "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 4, '01.01.2020')",
                   "UPDATE METHDGNSTD SET MTHDGNSTD_DT_BEG = '01.01.2020'",
                   "UPDATE PRFBED SET PRFBD_DT_BEG = '01.01.2020'",
                   "INSERT INTO PERSSLONC (PRSSLONC_ID, PRSSL_ID) VALUES (1, 50)",
                   "UPDATE MEDSPEC SET MDEDCTNTP_ID = 1",
                   "UPDATE PERSDIR SET PRSSLONC_ID = 1 WHERE PRSDIR_CD = 70"});
    ExpectBoxes = true;
    // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so LoadDirValues
    // never runs without an opened case.
    ASSERT_NE(Open(50), nullptr);
    Dm->LoadDirValues(3);
  }
  // Every value set, so that the rules can be seen clearing them.
  void FillValues(int nzn) {
    // The four ids kept apart in State() differ (27, 5, 7, 8), so its text shows which value
    // survived. Code 27, id 9 and the name describe one specialty and have to be set together.
    TPrsSlDir* v = Dm->PrsSlDir();
    v->SetNznId(qint16(nzn));
    v->SetMdSpcCdV021(27);
    v->SetMdSpcId(9);
    v->SetMdSpcName(QStringLiteral("Терапия"));
    v->SetMthDgnStdId(5);
    v->SetPrfMdId(7);
    v->SetPrfBdId(8);
  }
  // A kind 2 referral with staff set 6 and referral 70, the specialty code
  // typed, accepted and saved with the case: "kind/specialty/referral/staff
  // set" as stored (empty when refused).
  QString SaveKind2Referral(const char* code) {
    Dm->PrsSlDir()->SetMdPrsSetId(6);
    auto f = Dialog();
    // The kind goes first, because choosing it empties the values it does not use. Kind 2 leaves
    // both the specialty and the patient referral enabled, so the two lines below can fill them.
    ChooseKind(*f, 2);
    f->edMdSpcCd->setText(QString::fromUtf8(code));
    SelectCmbBxItem(f->cmbBxPrsDir, 70);
    f->btnOkClick();
    // Save() is tried only after OK has accepted. On a failure the box texts and the database
    // error are returned in place of the stored row, so the caller's comparison fails with the
    // reason printed.
    if (f->result() != QDialog::Accepted || !Save()) return Boxes->Texts().join(" | ") + Dm->LastError();
    // In SQL a NULL operand makes the whole || chain NULL, so each column is replaced by '-' when
    // empty.
    return Value("SELECT COALESCE(NZN_ID, '-') || '/' || COALESCE(MDSPC_ID, '-') || '/' || COALESCE(PRSDIR_ID, '-') || "
                 "'/' || COALESCE(MDPRSSET_ID, '-') FROM PERSSLDIR WHERE PRSSL_ID = 50")
        .toString();
  }
  // The values wanted in the controls must be in Dm before this call. The window is shown with
  // show(), not exec(), so the test goes on at once, calls the handlers itself and reads result().
  std::unique_ptr<TfrmPrsSlDirEdt> Dialog(int mode = 3) {
    auto f = std::make_unique<TfrmPrsSlDirEdt>();
    f->SetDtMdPersSluchEdt(Dm.get());
    f->SetMode(mode);
    f->show();
    return f;
  }
  // Qt does not emit activated() for an item selected in code, so the click handler, which applies
  // the rules of the kind, is called by hand.
  static void ChooseKind(TfrmPrsSlDirEdt& f, int nzn) {
    SelectCmbBxItem(f.cmbBxNzn, nzn);
    f.cmbBxNznClick();
  }
  // "enabled flags | kept values" of specialty, method, care profile, bed profile.
  QString State(const TfrmPrsSlDirEdt& f) const {
    const TPrsSlDir* v = Dm->PrsSlDir();
    QString on;
    // Five flags but four values: the last flag is the patient referral list, whose value is not
    // in the text. Kind 2 gives "10001|27 -1 -1 -1": specialty and patient referral enabled, the
    // other three disabled, and only the specialty kept. The casts give the list one element type.
    for (const QWidget* w : {static_cast<QWidget*>(f.edMdSpcCd), static_cast<QWidget*>(f.cmbBxMthDgnStd),
                             static_cast<QWidget*>(f.cmbBxPrfMed), static_cast<QWidget*>(f.cmbBxPrfBed),
                             static_cast<QWidget*>(f.cmbBxPrsDir)})
      on += w->isEnabled() ? '1' : '0';
    return QStringLiteral("%1|%2 %3 %4 %5")
        .arg(on)
        .arg(v->MdSpcCdV021())
        .arg(v->MthDgnStdId())
        .arg(v->PrfMdId())
        .arg(v->PrfBdId());
  }
};
}  // namespace

TEST_F(PrsSlDirEdtTest, KindDecidesWhichValuesAreAsked) {
  const struct {
    int Nzn;
    QString Expected;
  } cases[] = {
      {1, "10000|27 -1 -1 -1"}, {2, "10001|27 -1 -1 -1"}, {3, "01001|-1 5 -1 -1"}, {4, "00100|-1 -1 7 -1"},
      {5, "00100|-1 -1 7 -1"},  {6, "00010|-1 -1 -1 8"},  {-1, "11111|27 5 7 8"},
  };
  for (const auto& c : cases) {
    // Refilled for each kind, since the previous choice emptied values in the shared Dm. Kind -1
    // restricts nothing, so the window opens with every control enabled.
    FillValues(-1);
    auto f = Dialog();
    ChooseKind(*f, c.Nzn);
    EXPECT_EQ(State(*f), c.Expected) << "kind " << c.Nzn;
    // The specialty's description follows its edit: it is empty exactly for the kinds whose first
    // flag is 0.
    EXPECT_EQ(f->lblMdSpcDescr->text().isEmpty(), c.Expected.startsWith('0')) << "kind " << c.Nzn;
  }

  // From 3 to 4: the method and the patient referral are emptied.
  FillValues(3);
  // Kind 3 allows a method and a patient referral alike ("01001"), so both are there at opening
  // and their loss below can come only from the change to kind 4. The controls and Dm must both
  // end at -1.
  Dm->PrsSlDir()->SetPrsDirId(70);
  auto f = Dialog();
  EXPECT_EQ(GetCmbBxItemId(f->cmbBxMthDgnStd), 5);
  ChooseKind(*f, 4);
  EXPECT_EQ(GetCmbBxItemId(f->cmbBxMthDgnStd), -1);
  EXPECT_EQ(GetCmbBxItemId(f->cmbBxPrsDir), -1);
  EXPECT_EQ(Dm->PrsSlDir()->PrsDirId(), -1);
  SaveScreenshot(*f, "frmPrsSlDirEdt");
  // An opened list is as wide as its widest kind.
  f->cmbBxNzn->showPopup();
  // view()->window() is the popup's own top-level window, not the dialog.
  EXPECT_GE(f->cmbBxNzn->view()->window()->minimumWidth(), ComboBoxMaxTextWidth(f->cmbBxNzn) + 25);
  f->cmbBxNzn->hidePopup();
}

TEST_F(PrsSlDirEdtTest, OkChecksTheStaffSetAndTheValueOfTheKind) {
  // A null QString compares equal to an empty one, so this also matches when no box text was
  // recorded.
  const QString none = QString();
  const struct {
    int Nzn;
    bool StaffSet;
    // -1 means not set. Kind 3 with method 5 and a staff set has its own value in order, so the
    // staff set alone causes the refusal; kind 3 with neither gets the message about the method.
    int Mth, PrfMd, PrfBd;
    QString Error;
  } cases[] = {
      {1, false, -1, -1, -1, "Значение 'Медперсонал назначения' не указано!"},
      {2, true, -1, -1, -1, none},
      {3, true, 5, -1, -1, "Значение 'Медперсонал назначения' не должно быть указано!"},
      {-1, true, -1, -1, -1, "Значение 'Медперсонал назначения' не должно быть указано!"},
      {3, false, -1, -1, -1, "Значение 'Метод диагностического исследования' не указано!"},
      {5, false, -1, -1, -1, "Значение 'Профиль медпомощи' не указано!"},
      {6, false, -1, -1, -1, "Значение 'Профиль койки' не указано!"},
      {6, false, -1, -1, 8, none},
      {-1, false, -1, -1, -1, none},
  };
  for (const auto& c : cases) {
    // An accepted case leaves its row pending in the dataset. Without the cancel, the row of the
    // kind 2 case would still be counted in the refused case after it, giving 1 where 0 is
    // expected.
    Dm->IBqryPrsSlDirEdt->CancelUpdates();
    Dm->LoadDirValues(3);
    TPrsSlDir* v = Dm->PrsSlDir();
    v->SetNznId(qint16(c.Nzn));
    v->SetMthDgnStdId(qint16(c.Mth));
    v->SetPrfMdId(qint16(c.PrfMd));
    v->SetPrfBdId(qint16(c.PrfBd));
    v->SetMdPrsSetId(c.StaffSet ? 6 : -1);
    Boxes->Clear();
    auto f = Dialog();
    f->btnOkClick();
    const QString label = QStringLiteral("kind %1, set %2").arg(c.Nzn).arg(c.StaffSet);
    EXPECT_EQ(Boxes->Last(), c.Error) << label.toStdString();
    EXPECT_EQ(f->result() == QDialog::Accepted, c.Error.isEmpty()) << label.toStdString();
    EXPECT_EQ(Dm->IBqryPrsSlDirEdt->RecordCount(), c.Error.isEmpty() ? 1 : 0) << label.toStdString();
  }
  // The accepted kind 2 row carries its staff set to the database with the case.
  Dm->IBqryPrsSlDirEdt->CancelUpdates();
  Dm->LoadDirValues(3);
  // Code 27 was typed, but the id of its specialty, 9, is what gets stored.
  EXPECT_EQ(SaveKind2Referral("27"), "2/9/70/6");
}

TEST_F(PrsSlDirEdtTest, SpecialtyCodeIsValidatedOnExitAndAtOk) {
  Dm->PrsSlDir()->SetNznId(1);
  // Kind 1 is refused without a staff set, so one is given here and the specialty code remains the
  // only thing OK can object to.
  Dm->PrsSlDir()->SetMdPrsSetId(6);
  auto f = Dialog();
  const struct {
    const char* Text;
    bool Accepted;
    QString Label;
  } cases[] = {{"27", true, "27, Терапия"}, {"555", false, ""}, {"abc", false, ""}, {"", true, ""}};
  for (const auto& c : cases) {
    Boxes->Clear();
    f->edMdSpcCd->setText(QString::fromUtf8(c.Text));
    bool accepted = false;
    try {
      // A refusal may come as false or as an exception. After a throw accepted is still false, so
      // both end in the same check, and the catch fails a code that should have passed. An empty
      // code is valid and empties the label.
      accepted = f->edMdSpcCdExit();
    } catch (const Exception& e) {
      Boxes->Clear();
      EXPECT_FALSE(c.Accepted) << c.Text << ": " << e.Message().toStdString();
    }
    EXPECT_EQ(accepted, c.Accepted) << c.Text;
    EXPECT_EQ(f->lblMdSpcDescr->text(), c.Label) << c.Text;
  }
  // A refused code at OK: the validator's box, nothing written, the focus in the edit.
  f->edMdSpcCd->setText("555");
  Boxes->Clear();
  f->btnOkClick();
  // Exactly one box: OK must not add a message of its own to the validator's.
  EXPECT_EQ(Boxes->Boxes().size(), 1u);
  EXPECT_NE(f->result(), QDialog::Accepted);
  EXPECT_EQ(Dm->IBqryPrsSlDirEdt->RecordCount(), 0);
  // focusWidget() gives the child that last took the focus within this window, so the check does
  // not depend on the window being active.
  EXPECT_EQ(f->focusWidget(), f->edMdSpcCd);
}

// A speciality id past 16 bits (65537, which 16 bits make 1) is stored as chosen.
TEST_F(PrsSlDirEdtTest, ASpecialityPast16BitsIsStoredAsChosen) {
  // Id 1 exists as well, so an id cut to 16 bits would point to a real specialty and be stored
  // without an error, as "2/1/70/6".
  ExecCommitted({"INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (65537, 77, 'Кардиология', 1)",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 78, 'Неврология', 1)"});
  EXPECT_EQ(SaveKind2Referral("77"), "2/65537/70/6");
  // Opened again, the referral shows and keeps it.
  Dm->LoadDirValues(2);
  EXPECT_EQ(Dm->PrsSlDir()->MdSpcId(), 65537);
}

TEST_F(PrsSlDirEdtTest, StaffSetIsChosenInThePickerAndCleared) {
  Dm->PrsSlDir()->SetNznId(1);
  auto f = Dialog();
  size_t shown = 0;
  // Registered before the click, because the click does not return until the modal picker is
  // closed.
  OnModal<TfrmMedPersSetExt>([&shown](TfrmMedPersSetExt* d) {
    shown = d->Shown().size();
    d->lstVwMdPrsSet->setCurrentIndex(d->lstVwMdPrsSet->model()->index(0, 0));
    TypeKey(d->lstVwMdPrsSet, Qt::Key_Space, QStringLiteral(" "));
    d->btnOk->click();
    // If OK did not close the picker, it is rejected here; otherwise the click that opened it
    // would never return.
    if (d->isVisible()) d->reject();
  });
  f->btnMdPrsSetSel->click();
  // shown starts at 0, so a picker that never opened fails here too.
  EXPECT_EQ(shown, 1u) << Boxes->Texts().join(" | ").toStdString();
  EXPECT_NE(Dm->PrsSlDir()->MdPrsSetId(), -1) << Boxes->Texts().join(" | ").toStdString();
  EXPECT_TRUE(f->dbEdEhMdPrsSetDescr->text().contains(QStringLiteral("Сидоров"))) << f->dbEdEhMdPrsSetDescr->text().toStdString();
  f->btnMdPrsSetClear->click();
  EXPECT_EQ(Dm->PrsSlDir()->MdPrsSetId(), -1);
  EXPECT_EQ(f->dbEdEhMdPrsSetDescr->text(), "");
}

// ---------------------------------------------------------------- item of the request

namespace {
// Request 10 gets two items with the same factor set 1. Only item 2 has a work kind set, so moving
// to item 1 shows how an absent set is handled.
class RequestItmSelTest : public DMPrsSlTest {
protected:
  void SetUp() override {
    DMPrsSlTest::SetUp();
    ExecCommitted(cWrkEnv);
    ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '100', 'Сварщик')",
                   "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (2, '200', 'Маляр')",
                   "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID, FCTHRMSET_ID) VALUES (1, 10, 1, 1)",
                   "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID, FCTHRMSET_ID, WRKKNDSET_ID) VALUES (2, 10, 2, 1, 2)"});
    ExpectBoxes = true;
  }
};
}  // namespace

TEST_F(RequestItmSelTest, OpensOnTheCurrentItemSearchesAndHandsItBack) {
  TfrmRequestItmSel f(nullptr, DtMdObj());
  f.SetRqstId(10);
  // The current item is described by profession code and set ids, not by its own id. 200/1/2 fits
  // item 2 only, and the setters come before show(), which positions the list.
  f.SetPrfsCd(QStringLiteral("200"));
  f.SetFctHrmSetId(1);
  f.SetWrkKndSetId(2);
  f.show();
  ASSERT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
  TDtMdRequestItm* dm = f.DtMd();
  ASSERT_TRUE(dm->IBqryRqstItm->Active());
  ASSERT_EQ(dm->IBqryRqstItm->RecordCount(), 2);
  EXPECT_EQ(dm->IBqryRqstItm->FieldByName("PRFS_NAME")->AsString(), "Маляр");
  EXPECT_EQ(dm->IBqryFactHrm->RecordCount(), 2);
  EXPECT_EQ(dm->IBqryWorkKnd->FieldByName("WRKENV_CD")->AsString(), "10.1");
  SaveScreenshot(f, "frmRequestItmSel");

  EXPECT_FALSE(f.btnFind->isEnabled());
  f.edFind->setText(QStringLiteral("токарь"));
  EXPECT_TRUE(f.btnFind->isEnabled());
  f.btnFind->click();
  EXPECT_EQ(Boxes->Last(), "Текст 'токарь' не найден.");
  // Part of a name in another letter case is enough: "свар" finds "Сварщик".
  f.edFind->setText(QStringLiteral("свар"));
  TypeKey(f.edFind, Qt::Key_Return);
  EXPECT_EQ(dm->IBqryRqstItm->FieldByName("PRFS_CD")->AsString(), "100");
  // Item 1 has no work kind set, so the detail list empties when the search moves the current row.
  EXPECT_TRUE(dm->IBqryWorkKnd->IsEmpty());

  f.btnOk->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The getters now return the row current at OK, not the values set before show(). The missing
  // set comes back as Null, not as 0.
  EXPECT_EQ(VarToStr(f.PrfsCd()), "100");
  EXPECT_EQ(VarToStr(f.FctHrmSetId()), "1");
  EXPECT_TRUE(VarIsNull(f.WrkKndSetId()));
}

// ---------------------------------------------------------------- working conditions editor

namespace {
class RequestItmEdtTest : public DMPrsSlTest {
protected:
  void SetUp() override {
    DMPrsSlTest::SetUp();
    ExecCommitted(cWrkEnv);
    // Row 104 ended on 31.12.2021. It is there to be left out of the tree and of the search on the
    // work date.
    ExecCommitted({"INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN, "
                   "WRKENV_LEV, WRKENV_ID_PAR, WRKENV_DT_BEG, WRKENV_DT_END) VALUES (104, 0, '1.3', '001.003', 'Сажа', "
                   "'Химические. Сажа', 1, 100, '01.01.2020', '31.12.2021')",
                   "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '100', 'Сварщик')"});
    ExpectBoxes = true;
    Item = std::make_unique<TRqstItm>(DtMdObj());
    Item->SetFctHrmSetId(1);
    Item->SetWrkKndSetId(2);
  }
  // Without a request id the window edits working conditions alone and hides its request header;
  // with an id the header is shown.
  std::unique_ptr<TfrmRequestItmEdt> Dialog(const QVariant& rqstId = VarNull()) {
    auto f = std::make_unique<TfrmRequestItmEdt>(nullptr, DtMdObj());
    f->SetOnDate(cWorkDate);
    f->SetRqstItm(Item.get());
    f->SetRqstId(rqstId);
    f->show();
    return f;
  }
  static QString Lines(const TWorkEnvPane* pane) {
    QStringList out;
    for (int i = 0; i < pane->lstBxSel->count(); ++i) out << pane->lstBxSel->item(i)->text();
    return out.join(" | ");
  }
  // Moves the tree onto the row of the id (the tree fully expanded).
  static void GoTo(TWorkEnvPane* pane, TClientDataSet* tree, int id) {
    // The tree dataset holds just the rows now visible, a single one when collapsed, so Locate
    // would miss a leaf unless the tree is expanded first. The ASSERT below leaves this helper
    // only, not the calling test.
    pane->chBxExpandAll->setChecked(true);
    ASSERT_TRUE(tree->Locate("WRKENV_ID", id));
  }
  // Owned by the fixture and lent to each dialog as a raw pointer, so it has to outlive them. What
  // one dialog accepts is what the next one starts from.
  std::unique_ptr<TRqstItm> Item;
};
}  // namespace

TEST_F(RequestItmEdtTest, LeavesAreChosenFromTheTreesIntoSharedSets) {
  auto f = Dialog();
  TClientDataSet* tree = f->DtMd()->mtEhFactHrm;
  EXPECT_FALSE(f->pnlRqstHead->isVisible());
  EXPECT_EQ(Lines(f->FactHrm), "1.1.1 Смолы | 1.2 Пыль");
  EXPECT_EQ(Lines(f->WorkKnd), "10.1 Верхолаз");
  // Collapsed: only the root, a node that cannot be chosen; no search.
  EXPECT_EQ(tree->RecordCount(), 1);
  EXPECT_FALSE(f->FactHrm->btnSel->isEnabled());
  f->FactHrm->edFind->setText(QStringLiteral("пыль"));
  EXPECT_FALSE(f->FactHrm->btnFind->isEnabled());
  // Expanded: every row valid on the date (the one ended in 2021 is not there).
  f->FactHrm->chBxExpandAll->setChecked(true);
  // Row 104 would make it five.
  EXPECT_EQ(tree->RecordCount(), 4);
  ASSERT_TRUE(f->FactHrm->btnFind->isEnabled());
  f->FactHrm->btnFind->click();
  EXPECT_EQ(tree->FieldByName("WRKENV_ID")->AsInteger(), 103);
  f->FactHrm->edFind->setText(QStringLiteral("сажа"));
  f->FactHrm->btnFind->click();
  EXPECT_EQ(Boxes->Last(), "Текст 'сажа' не найден.");

  // Chosen again in another order: the set of the same members is reused.
  f->FactHrm->btnUnSelAll->click();
  for (int id : {103, 102}) {
    GoTo(f->FactHrm, tree, id);
    f->FactHrm->btnSel->click();
  }
  f->FactHrm->btnSel->click();  // already chosen: only selected
  // 103 was added before 102, yet 1.1.1 stands before 1.2, so the order of choosing is not kept.
  // Lines taken from the tree carry the parent's name, unlike those loaded with the item at the
  // start.
  EXPECT_EQ(Lines(f->FactHrm), "1.1.1 Аллергены. Смолы | 1.2 Химические. Пыль");
  f->btnOkClick();
  ASSERT_EQ(f->result(), QDialog::Accepted) << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(VarToStr(Item->FctHrmSetId()), "1");
  // Still the two sets the item started with: the same members gave set 1 again and no third set
  // was added.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM WORKENVSET").toInt(), 2);

  // One kind emptied: its set becomes Null; both emptied: refused.
  f = Dialog();
  // This is a new dialog; tree was taken from the former one and is not used from here on.
  f->FactHrm->btnUnSelAll->click();
  f->btnOkClick();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_TRUE(VarIsNull(Item->FctHrmSetId()));
  EXPECT_EQ(VarToStr(Item->WrkKndSetId()), "2");
  f = Dialog();
  // The accepted dialog above already left the item without a factor set, so emptying the work
  // kinds leaves nothing chosen in either pane.
  f->WorkKnd->btnUnSelAll->click();
  Boxes->Clear();
  f->btnOkClick();
  EXPECT_NE(f->result(), QDialog::Accepted);
  EXPECT_EQ(Boxes->Last(), "Условия труда не выбраны!");
  SaveScreenshot(*f, "frmRequestItmEdt");
}

TEST_F(RequestItmEdtTest, RequestItemTakesItsRecordNumberAndProfession) {
  Item->SetRecNmb(0);
  auto f = Dialog(10);
  EXPECT_TRUE(f->pnlRqstHead->isVisible());
  EXPECT_EQ(f->lblCnt->text(), " <Не задано> ");
  // The counts come from the count window on a click of their label.
  OnModal<TfrmRequestItmCntEdt>([](TfrmRequestItmCntEdt* d) {
    TDataSet* t = d->dbgEhCnt->DataSet();
    // With no dataset the block is skipped and the reject below still closes the window, so
    // CntClick() can return.
    if (t) {
      t->Append();
      t->FieldByName("RQSTIC_CNT")->SetValue(3);
      t->Post();
      d->OkClick();
    }
    if (d->isVisible()) d->reject();
  });
  f->CntClick();
  EXPECT_EQ(f->lblCnt->text(), " Всего: 3 ");
  // The count is in the item already, before the editor's own OK.
  EXPECT_EQ(Item->CntLst()->Count(), 1);
  const struct {
    const char* RecNmb;
    const char* Prfs;
    QString Error;
  } cases[] = {
      {"0", "100", "Недопустимое значение № записи (значение должно быть >= 1)"},
      {"3", "999", ""},  // the validator's own text
      {"3", "100", QString()},
  };
  // One dialog serves all the cases, so the accepted one has to be last: its result would
  // otherwise still read Accepted in a refused case after it.
  for (const auto& c : cases) {
    Boxes->Clear();
    f->edRecNmb->setText(c.RecNmb);
    f->edPrfsCd->setText(c.Prfs);
    f->btnOkClick();
    // Null and "" compare equal, so isNull() tells them apart: null means accepted, "" means
    // refused with a text that is not compared. For "3"/"999" the number passes and the unknown
    // profession is refused.
    const bool ok = c.Error.isNull();
    EXPECT_EQ(f->result() == QDialog::Accepted, ok) << c.RecNmb << "/" << c.Prfs;
    if (!ok) {
      // One box per refusal, so OK stops at the first value it objects to.
      EXPECT_EQ(Boxes->Boxes().size(), 1u) << c.RecNmb << "/" << c.Prfs;
    }
    if (!ok && !c.Error.isEmpty()) {
      EXPECT_EQ(Boxes->Last(), c.Error);
    }
  }
  EXPECT_EQ(Item->RecNmb(), 3);
  EXPECT_EQ(VarToStr(Item->PrfsCd()), "100");
}
