// The register window offscreen on a fresh database: the search kinds with
// their boxes, the count, the settings, painting, the incremental search,
// refresh, the child windows, the current patient and the menu command.
#include "PersFixture.h"

#include "AppDef.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMPers.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "FieldBinder.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "PrmDelWithReplace.h"
#include "PersEdt.h"
#include "PersHistEdt.h"
#include "PrmPrsRepres.h"
#include "CheckListBox.h"
#include "RepPrmCheckLst.h"
#include "UframeChLstBox.h"
#include "BloodTstData.h"
#include "CaseForms.h"
#include "ExtraNotif.h"
#include "FakeCntrct.h"
#include "PatientForms.h"
#include "PersAccount.h"
#include "PersCertifPay.h"
#include "PersContr.h"
#include "PersCrdEdt.h"
#include "PersCurs.h"
#include "PersDsp.h"
#include "PersForms.h"
#include "PersInsEdt.h"
#include "PersProp.h"
#include "PersRepres.h"
#include "PersSluch.h"
#include "PlugInLaunch.h"
#include "PersVis.h"
#include "ViewHspLst.h"
#include "VisitForms.h"
#include <QDateEdit>
#include <QComboBox>
#include "PersRecEdt.h"
#include "AppProc.h"
#include "DllProc.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include <QFile>
#include <QDir>
#include "Pers.h"
#include "RegisterForms.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QAction>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
// The register's patients besides the fixture's 100 (Иванова) and 200 (Петров):
// 300 a child with two name records, 400 anonymous, 500 dead, 600 deleted,
// 700 flagged "A", 800 identification code 202, 900 with a dispensary record
// and a dispensary visit, 950 a surname with an apostrophe. 200 left his
// district; 100 has two policies of one series, 200 one policy.
const char* const cRegisterRows[] = {
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (300, '01.01.2016', 0)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (300, 'Смирнова', 'Ольга', 'Ж', '01.01.2016')",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (300, 'Сидорова', 'Ольга', 'Ж', '01.01.2020')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (400, '01.01.1990', 1)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (400, 'Аноним', 'Аноним', 'М', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_DT_DEATH, PRS_ANONIM) VALUES (500, '01.01.1940', '01.01.2023', 0)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (500, 'Мертвов', 'Пётр', 'М', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, REC_STATUS) VALUES (600, '01.01.1960', 0, 'D')",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (600, 'Удалова', 'Дарья', 'Ж', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, REC_STATUS) VALUES (700, '01.01.1961', 0, 'A')",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (700, 'Архипов', 'Антон', 'М', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IDNT_ERR_CD) VALUES (800, '01.01.1962', 0, 202)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (800, 'Идентов', 'Илья', 'М', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (900, '01.01.1963', 0)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (900, 'Диспансеров', 'Денис', 'М', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (950, '01.01.1964', 0)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (950, 'О''Брайен', 'Шон', 'М', '01.01.2000')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
    "PRSINS_DT_END) VALUES (1, 100, 1, 'АА', '111', '01.01.2010', '01.01.2015')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
    "VALUES (2, 100, 1, 'АА', '222', '02.01.2015')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB) VALUES (3, 200, 1, 'ББ', '333')",
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) "
    "VALUES (2, 200, 6, '01.01.2020', '01.01.2023')",
    "UPDATE PERSON SET PRSUCH_ID = 2 WHERE PRS_CD = 200",
    "UPDATE PERSON SET PRS_SNILS = '123-456-789 01', CTGNAS_ID = 1 WHERE PRS_CD = 100",
    "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD) VALUES (9, 900)",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (3, '1.3', 'Диспансерное наблюдение')",
    "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт Иванов')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VISGL_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 900, 3, '10.01.2024', 1)",
};

// The codes a search without conditions lists for a user who may not see anonymous patients: 400
// is missing, while the dead 500 and the deleted 600 are there. They stand in ascending order,
// because the tests compare them with sorted results.
const QList<int> cAll = {100, 200, 300, 500, 600, 700, 800, 900, 950};

// A child window of the register window: reports its close with its code, as the real ones do.
class TStandIn : public TFormBase {
public:
  // With WA_DeleteOnClose a close also frees the window, but through a posted deletion. A test
  // that checks that the object is gone has to flush the deferred deletions first.
  TStandIn(QWidget* owner, int code) : TFormBase(owner), FCode(code) { setAttribute(Qt::WA_DeleteOnClose); }

protected:
  void closeEvent(QCloseEvent* event) override {
    // The owner is told before the base class handles the close, while the object is still whole.
    // The code lets the register window find which of its references to clear.
    NotifyMainFormFree(TCloseAction::caFree, FCode);
    TFormBase::closeEvent(event);
  }

private:
  int FCode;
};
}  // namespace

class PersWindowTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    ExecCommitted(QStringList(std::begin(cRegisterRows), std::end(cRegisterRows)));
    ASSERT_TRUE(FPrivDir.isValid());
    FPrevPrivDir = gPrivDir;
    // The window writes its search settings to PRIVVARS.INI in this directory. It is switched to a
    // temporary one before the window is created, and TearDown puts the former path back.
    gPrivDir = FPrivDir.path();
    // Set before the window is created, so that its dispensary columns are shown from the start.
    // The test of these columns switches the setting off and on again.
    gGlbVar->UseDispUch = true;
    Frm = TFormBase::CreateObj<TfrmPers>(nullptr, DtMdObj());
    Frm->show();
  }
  void TearDown() override {
    // The QPointer is null when a test has closed the window itself, and deleting null does
    // nothing. The window goes before the private directory is switched back.
    delete Frm.data();
    gPrivDir = FPrevPrivDir;
    PersTest::TearDown();
  }

  // Runs a search of the kind with the inputs set by set; the codes listed.
  QList<int> Search(int kind, const std::function<void()>& set = {}) {
    // The kind comes first and the inputs after it, because switching to the code or policy kind
    // clears two of the check boxes. The click handler is called by hand, as setting the kind in
    // code is not a click by the user.
    Frm->SetSearchKind(kind);
    Frm->rdGrpPrsSearchKindClick();
    if (set) set();
    Frm->btnSearch->click();
    // When the search was declined or its input refused, this returns the rows of the previous
    // search. Tests use that to show that the grid was left alone.
    return Listed();
  }
  QList<int> Listed() const {
    QList<int> codes;
    TDataSet* q = Frm->DtMdPers->IBqryPers;
    if (!q->Active()) return codes;
    // The rows are read by their number and not by moving the cursor, so a test can list the codes
    // and still check afterwards which patient is current. A query that was never opened gives an
    // empty list.
    for (int r = 0; r < q->RecordCount(); ++r) codes << q->RowValue(r, q->FieldByName("PRS_CD")->Index()).toInt();
    return codes;
  }
  static QList<int> Sorted(QList<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  int CurrentPrsCd() const { return Frm->DtMdPers->IBqryPers->FieldByName("PRS_CD")->AsInteger(); }
  // The position in the present result, as the grid counts its rows, or -1 for a patient who is
  // not listed. It has to be asked again after a new search or another order.
  int RowOf(int prsCd) const { return Listed().indexOf(prsCd); }

  QPointer<TfrmPers> Frm;
  QTemporaryDir FPrivDir;
  QString FPrevPrivDir;
};

TEST_F(PersWindowTest, SearchKindsAndBoxesListTheExpectedPatients) {
  // A code stands twice in Expected where the history box lists both name records of patient 300.
  // The box for those who left drops 200, whose district record ended on 01.01.2023, and also the
  // dead 500, so nine codes become seven.
  const struct {
    const char* Name;
    int Kind;
    std::function<void(TfrmPers*)> Set;
    QList<int> Expected;  // sorted
  } cases[] = {
      {"names empty", 0, {}, cAll},
      {"surname prefix in lower case", 0, [](TfrmPers* f) { f->lEdPrsSurName->setText(" ива"); }, {100}},
      {"surname with an apostrophe", 0, [](TfrmPers* f) { f->lEdPrsSurName->setText("о'бр"); }, {950}},
      {"name and patronymic", 0, [](TfrmPers* f) { f->lEdPrsName->setText("Ан"); f->lEdPrsPatronymic->setText("Пет"); },
       {100}},
      {"children only", 0, [](TfrmPers* f) { f->chBxChildOnly->setChecked(true); }, {300}},
      {"without those who left", 0, [](TfrmPers* f) { f->chBxPrsDtEndExclude->setChecked(true); },
       {100, 300, 600, 700, 800, 900, 950}},
      {"former name, history off", 0, [](TfrmPers* f) { f->lEdPrsSurName->setText("Смир"); }, {}},
      {"former name, history on", 0,
       [](TfrmPers* f) { f->lEdPrsSurName->setText("Смир"); f->chBxPrsHist->setChecked(true); }, {300}},
      {"every name record", 0, [](TfrmPers* f) { f->chBxPrsHist->setChecked(true); },
       {100, 200, 300, 300, 500, 600, 700, 800, 900, 950}},
      {"children with history", 0,
       [](TfrmPers* f) { f->chBxChildOnly->setChecked(true); f->chBxPrsHist->setChecked(true); }, {300, 300}},
      {"by code", 1, [](TfrmPers* f) { f->lEdPrsCd->setText("300"); }, {300}},
      {"by code with history", 1, [](TfrmPers* f) { f->lEdPrsCd->setText("300"); f->chBxPrsHist->setChecked(true); },
       {300, 300}},
      {"code of nobody", 1, [](TfrmPers* f) { f->lEdPrsCd->setText("12345"); }, {}},
      {"one series, two policies", 2, [](TfrmPers* f) { f->lEdPrsInsPolicySer->setText("АА"); }, {100}},
      {"series and number", 2,
       [](TfrmPers* f) { f->lEdPrsInsPolicySer->setText("ББ"); f->lEdPrsInsPolicyNmb->setText("333"); }, {200}},
      {"every patient with a policy", 2, {}, {100, 200}},
      {"birth date", 3, [](TfrmPers* f) { f->mEdPrsDtBith->setText("01.02.1970"); }, {200}},
      {"birth date without those who left", 3,
       [](TfrmPers* f) { f->mEdPrsDtBith->setText("01.02.1970"); f->chBxPrsDtEndExclude->setChecked(true); }, {}},
      {"birth date of a child", 3,
       [](TfrmPers* f) { f->mEdPrsDtBith->setText("01.01.2016"); f->chBxChildOnly->setChecked(true); }, {300}},
      {"SNILS", 4, [](TfrmPers* f) { f->mEdPrsSNILS->setText("12345678901"); }, {100}},
      {"SNILS of nobody", 4, [](TfrmPers* f) { f->mEdPrsSNILS->setText("98765432100"); }, {}},
      {"all", 5, {}, cAll},
      {"all, children", 5, [](TfrmPers* f) { f->chBxChildOnly->setChecked(true); }, {300}},
      {"all, without those who left", 5, [](TfrmPers* f) { f->chBxPrsDtEndExclude->setChecked(true); },
       {100, 300, 600, 700, 800, 900, 950}},
      {"all with history", 5, [](TfrmPers* f) { f->chBxPrsHist->setChecked(true); },
       {100, 200, 300, 300, 500, 600, 700, 800, 900, 950}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The window is the same for all cases, so the names and the policy of the previous case have
    // to be emptied. The code, the birth date and the SNILS need no clearing here, since each case
    // of those kinds sets its own.
    for (QLineEdit* e : {Frm->lEdPrsSurName, Frm->lEdPrsName, Frm->lEdPrsPatronymic, Frm->lEdPrsInsPolicySer,
                         Frm->lEdPrsInsPolicyNmb})
      e->clear();
    for (QCheckBox* b : {Frm->chBxChildOnly, Frm->chBxPrsDtEndExclude, Frm->chBxPrsHist}) b->setChecked(false);
    Boxes.Clear();
    Errors.Messages.clear();
    // The inputs are set inside the callback, after the switch of the kind. Set earlier, a ticked
    // box would be lost again for the kinds that clear it.
    const QList<int> found = Search(c.Kind, [&] {
      if (c.Set) c.Set(Frm);
    });
    EXPECT_EQ(Sorted(found), c.Expected);
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join("; ").toStdString();
    // Only "Все" asks, only an empty result informs.
    QStringList expectedBoxes;
    // The question about all records comes first in the expected list, because it is asked before
    // the query runs and the notice of an empty result can only follow it.
    if (c.Kind == 5)
      expectedBoxes << "Получение списка всех записей может занять длительное время.\nВы действительно хотите открыть "
                       "все записи?";
    if (c.Expected.isEmpty()) expectedBoxes << "Для данного запроса записей не найдено.";
    EXPECT_EQ(Boxes.Texts(), expectedBoxes);
    if (c.Expected.isEmpty()) {
      EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("0"));
    }
  }
}

TEST_F(PersWindowTest, AnonymousPatientsOnlyForAUserAllowedToSeeThem) {
  // The right is changed in the database while the window stays open, and the second search
  // already follows it. The grant is therefore read for each search and not once when the window
  // opens.
  ExecCommitted({"UPDATE USGRANT SET ANONIM_ENABLED = 1"});
  EXPECT_EQ(Sorted(Search(0)), (QList<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 950}));
  ExecCommitted({"UPDATE USGRANT SET ANONIM_ENABLED = 0"});
  EXPECT_EQ(Sorted(Search(0)), cAll);
}

TEST_F(PersWindowTest, DecliningAllRunsNothingButSavesTheInputs) {
  // This first search puts one known row into the grid. After the declined question the same row
  // must still be there, which an empty grid could not prove.
  ASSERT_EQ(Search(1, [this] { Frm->lEdPrsCd->setText("200"); }), QList<int>{200});
  Boxes.SetAnswer(false);
  Boxes.Clear();
  EXPECT_EQ(Search(5, [this] { Frm->chBxPrsHist->setChecked(true); }), QList<int>{200});
  EXPECT_EQ(Boxes.Boxes().size(), 1u);
  // The settings are read from the file into an object of their own. Checking gPrivVar would not
  // show that the values were written to disk.
  TPrivVar saved;
  saved.Load(gPrivDir + "/PRIVVARS.INI");
  EXPECT_EQ(saved.PrsSearchMode, 5);
  EXPECT_TRUE(saved.PrsHistChecked);
}

TEST_F(PersWindowTest, BadInputGoesToTheHandlerAndTheGridKeepsItsRows) {
  ASSERT_EQ(Search(1, [this] { Frm->lEdPrsCd->setText("200"); }), QList<int>{200});
  // A code with a letter, an empty code, a day that February does not have and a half-filled
  // SNILS. The last message quotes the text with its mask, so the five digits come back as
  // '123-45_-___ __'.
  const struct {
    int Kind;
    std::function<void(TfrmPers*)> Set;
    const char* Message;
  } cases[] = {
      {1, [](TfrmPers* f) { f->lEdPrsCd->setText("12а"); }, "'12а' не является целым числом"},
      {1, [](TfrmPers* f) { f->lEdPrsCd->clear(); }, "'' не является целым числом"},
      {3, [](TfrmPers* f) { f->mEdPrsDtBith->setText("31.02.2000"); }, "'31.02.2000' не является датой"},
      {4, [](TfrmPers* f) { f->mEdPrsSNILS->setText("12345"); }, "'123-45_-___ __' не является допустимым значением СНИЛС"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    Errors.Messages.clear();
    // The result is still the row found before the loop, because each refused input stops the
    // search before the old rows are given up.
    EXPECT_EQ(Search(c.Kind, [&] { c.Set(Frm); }), QList<int>{200});
    EXPECT_EQ(Errors.Messages, QStringList{QString::fromUtf8(c.Message)});
  }
}

TEST_F(PersWindowTest, KindSwitchShowsItsPanelMovesTheFocusAndClearsTheBoxesForCodeAndPolicy) {
  // Indexed by the search kind. The last kind, all patients, has no input of its own, so the focus
  // goes to the search button.
  QWidget* focus[] = {Frm->lEdPrsSurName, Frm->lEdPrsCd, Frm->lEdPrsInsPolicySer, Frm->mEdPrsDtBith,
                      Frm->mEdPrsSNILS, Frm->btnSearch};
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(kind);
    // The boxes are ticked anew for each kind, since the code and policy kinds untick two of them.
    // Without this the kinds that follow would be judged by the state the earlier ones left.
    Frm->chBxChildOnly->setChecked(true);
    Frm->chBxPrsDtEndExclude->setChecked(true);
    Frm->chBxPrsHist->setChecked(true);
    Frm->rbPrsSearchKind[kind]->click();
    // There are five panels for six kinds. For kind 5 no index matches, so the loop demands that
    // all panels are hidden.
    for (int p = 0; p < 5; ++p) EXPECT_EQ(Frm->pnlSearchKind[p]->isVisible(), p == kind);
    EXPECT_EQ(Frm->focusWidget(), focus[kind]);
    // Kinds 1 and 2, the code and the policy, disable the children box and the box for those who
    // left, and untick them too. The history box applies to each kind and keeps its tick.
    const bool boxes = kind != 1 && kind != 2;
    for (QCheckBox* b : {Frm->chBxChildOnly, Frm->chBxPrsDtEndExclude}) {
      EXPECT_EQ(b->isEnabled(), boxes);
      EXPECT_EQ(b->isChecked(), boxes);
    }
    EXPECT_TRUE(Frm->chBxPrsHist->isEnabled());
    EXPECT_TRUE(Frm->chBxPrsHist->isChecked());
  }
}

TEST_F(PersWindowTest, RecordCountsComeFromTheCountQueryAndTheFetchedDetails) {
  // The number names the grid whose rows are counted: 0 for the patients, 1 for the policies, 2
  // for the cards. The record count action follows the grid entered last.
  Frm->GridEnter(0);
  Frm->actRecCount->trigger();  // before any search: every patient
  // Ten is one more than the nine codes of cAll: before any search the count also takes in the
  // anonymous patient 400.
  EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("Зап: 10"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join("; ").toStdString();
  ASSERT_EQ(Search(2, [this] {
              Frm->lEdPrsInsPolicySer->setText("АА");
            }),
            QList<int>{100});
  Frm->actRecCount->trigger();
  // Patient 100 has two policies of this series, but is one row in the list. A count that joined
  // the policies without care for repeats would show 2.
  EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("Зап: 1"));
  // The expected number is taken from the rows listed and not written down, which ties the count
  // to the conditions of the search that filled the grid.
  const QList<int> alive = Search(0, [this] { Frm->chBxPrsDtEndExclude->setChecked(true); });
  Frm->actRecCount->trigger();
  EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("Зап: %1").arg(alive.size()));
  ASSERT_TRUE(Frm->DtMdPers->IBqryPers->Locate("PRS_CD", 100));
  Frm->GridEnter(1);
  Frm->actRecCount->trigger();
  // The details belong to the patient the cursor stands on. Patient 100 has two policies and no
  // card, hence 2 for grid 1 and 0 for grid 2.
  EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("Зап: 2"));
  Frm->GridEnter(2);
  Frm->actRecCount->trigger();
  EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("Зап: 0"));
}

TEST_F(PersWindowTest, SearchSettingsRoundTripAndAreRestoredOnShowWithoutASearch) {
  // Each search saves its own inputs and must leave those of the other kinds as they are. Five
  // searches in a row therefore build up one file that holds names, policy, birth date, SNILS and
  // code together.
  Search(0, [this] {
    Frm->lEdPrsSurName->setText("Ива");
    Frm->lEdPrsName->setText("Ан");
    Frm->chBxPrsHist->setChecked(true);
    Frm->chBxChildOnly->setChecked(true);
  });
  Search(2, [this] {
    Frm->lEdPrsInsPolicySer->setText("АА");
    Frm->lEdPrsInsPolicyNmb->setText("222");
  });
  Search(3, [this] { Frm->mEdPrsDtBith->setText("01.02.1970"); });
  Search(4, [this] { Frm->mEdPrsSNILS->setText("12345678901"); });
  // This search has to come last: it makes 1 the saved mode, and its kind is one of those that
  // untick the children box.
  Search(1, [this] { Frm->lEdPrsCd->setText("200"); });
  TPrivVar saved;
  saved.Load(gPrivDir + "/PRIVVARS.INI");
  EXPECT_EQ(saved.PrsSearchMode, 1);
  EXPECT_EQ(saved.PrsSurname, QStringLiteral("Ива"));
  EXPECT_EQ(saved.PrsName, QStringLiteral("Ан"));
  EXPECT_EQ(saved.PrsId, 200);
  EXPECT_EQ(saved.PrsInsPolicySer, QStringLiteral("АА"));
  EXPECT_EQ(saved.PrsInsPolicyNmb, QStringLiteral("222"));
  EXPECT_EQ(saved.PrsDtBith, QDate(1970, 2, 1));
  // Eleven digits were typed; the mask adds the dashes and the space, and the text is saved in
  // that form.
  EXPECT_EQ(saved.PrsSNILS, QStringLiteral("123-456-789 01"));
  EXPECT_TRUE(saved.PrsHistChecked);
  EXPECT_FALSE(saved.PrsChildOnlyChecked);  // kind 1 cleared it

  *gPrivVar = saved;
  // The mode and the children box are made to differ from what the old window showed last. The new
  // window can then only have them from gPrivVar.
  gPrivVar->PrsSearchMode = 0;
  gPrivVar->PrsChildOnlyChecked = true;
  delete Frm.data();
  Frm = TFormBase::CreateObj<TfrmPers>(nullptr, DtMdObj());
  Frm->show();
  EXPECT_EQ(Frm->SearchKind(), 0);
  EXPECT_EQ(Frm->lEdPrsSurName->text(), QStringLiteral("Ива"));
  EXPECT_EQ(Frm->lEdPrsName->text(), QStringLiteral("Ан"));
  EXPECT_EQ(Frm->lEdPrsCd->text(), QStringLiteral("200"));
  EXPECT_EQ(Frm->lEdPrsInsPolicyNmb->text(), QStringLiteral("222"));
  EXPECT_EQ(Frm->mEdPrsDtBith->text(), QStringLiteral("01.02.1970"));
  EXPECT_EQ(Frm->mEdPrsSNILS->text(), QStringLiteral("123-456-789 01"));
  EXPECT_TRUE(Frm->chBxChildOnly->isChecked());
  EXPECT_TRUE(Frm->chBxPrsHist->isChecked());
  // Restoring fills the inputs and nothing more. The query stays closed until the user starts a
  // search.
  EXPECT_FALSE(Frm->DtMdPers->IBqryPers->Active());
}

TEST(PersCellStyleTest, RowStatesGiveTheirStyles) {
  const QColor maroon(128, 0, 0), yellow(255, 255, 204);
  const QVariant n = VarNull(), d = QDate(2023, 1, 1);
  // The row state holds, in this order, the date of leaving, the date of death, the record status,
  // the identification code, the dispensary flag and the dispensary row. The cases set one of them
  // at a time, and then pairs, to fix which one wins: death over leaving, and an identification
  // error over leaving.
  const struct {
    const char* Name;
    TPersRowState Row;
    bool Focused;
    const char* Field;
    bool Standard;
    QColor Font, Background;
    bool StrikeOut, Italic;
  } cases[] = {
      {"plain", {n, n, "U", n, n, n}, false, "PRS_SURNAME", true, {}, {}, false, false},
      {"identification 200 is plain", {n, n, "I", 200, n, n}, false, "PRS_SURNAME", true, {}, {}, false, false},
      {"left the district", {d, n, "U", n, n, n}, false, "PRS_SURNAME", false, maroon, {}, false, false},
      {"dead", {n, d, "U", n, n, n}, false, "PRS_SURNAME", false, Qt::red, {}, false, false},
      {"dead after leaving", {d, d, "U", n, n, n}, false, "PRS_SURNAME", false, Qt::red, {}, false, false},
      {"deleted", {n, n, "D", n, n, n}, false, "PRS_SURNAME", false, {}, {}, true, false},
      {"flagged A", {n, n, "A", n, n, n}, false, "PRS_SURNAME", false, {}, {}, false, true},
      {"identification error", {d, n, "U", 202, n, n}, false, "PRS_SURNAME", false, Qt::black, yellow, false, false},
      {"dispensary flag outside its column", {n, n, "U", n, 1, n}, false, "PRS_SURNAME", true, {}, {}, false, false},
      {"dispensary record without a row", {n, n, "U", n, 1, n}, false, "C_PRSDSP_EXISTS", false, {}, {}, true, false},
      {"dispensary record with its row", {n, n, "U", n, 1, 9}, false, "C_PRSDSP_EXISTS", false, {}, {}, false, false},
      {"focused cell", {d, d, "D", 202, 1, n}, true, "C_PRSDSP_EXISTS", true, {}, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPersCellStyle s = PersCellStyle(c.Row, c.Focused, QString::fromLatin1(c.Field));
    EXPECT_EQ(s.Standard, c.Standard);
    // For a standard cell the colours and the font are not looked at, so the remaining columns of
    // such a case carry no meaning.
    if (c.Standard) continue;
    EXPECT_EQ(s.Font, c.Font);
    EXPECT_EQ(s.Background, c.Background);
    EXPECT_EQ(s.StrikeOut, c.StrikeOut);
    EXPECT_EQ(s.Italic, c.Italic);
  }
  const QDate today(2024, 6, 1);
  // A policy counts as ended from the day after its end date. On 01.06.2024 one that ended on
  // 31.05 is over, one that ends that same day is not, and one without an end date never is.
  EXPECT_TRUE(PersInsRowEnded(QDate(2024, 5, 31), today));
  EXPECT_FALSE(PersInsRowEnded(today, today));
  EXPECT_FALSE(PersInsRowEnded(n, today));
  // One name record gives the blank picture; the stack of documents appears from the second record
  // on.
  EXPECT_EQ(PersHistImageName(1), QStringLiteral("SPACE"));
  EXPECT_EQ(PersHistImageName(2), QStringLiteral("DOCSTACK"));
}

TEST_F(PersWindowTest, TheGridsPaintTheirRowsByState) {
  Search(0);
  TDataSet* q = Frm->DtMdPers->IBqryPers;
  TField* surname = q->FieldByName("PRS_SURNAME");
  // The current cell is put on patient 100 first. The focused cell is drawn the standard way, so
  // it must not be one of the cells whose colours are checked next.
  Frm->dbgPers->setCurrentIndex(Frm->dbgPers->DataModel()->index(RowOf(100), 0));
  EXPECT_EQ(Frm->dbgPers->CellParams(RowOf(200), surname).Text, QColor(128, 0, 0));
  EXPECT_EQ(Frm->dbgPers->CellParams(RowOf(500), surname).Text, QColor(Qt::red));
  EXPECT_TRUE(Frm->dbgPers->CellParams(RowOf(600), surname).Font.strikeOut());
  EXPECT_TRUE(Frm->dbgPers->CellParams(RowOf(700), surname).Font.italic());
  EXPECT_EQ(Frm->dbgPers->CellParams(RowOf(800), surname).Background, QColor(255, 255, 204));
  EXPECT_TRUE(Frm->dbgPers->CellParams(RowOf(900), q->FieldByName("C_PRSDSP_EXISTS")).Font.strikeOut() == false);
  EXPECT_FALSE(Frm->dbgPers->CellParams(RowOf(100), surname).Text.isValid());
  // The focused cell of a deleted patient is drawn the standard way.
  const int col = Frm->dbgPers->DataModel()->FieldColumn("PRS_SURNAME");
  // The same cell was struck out a moment ago. Only the focus has moved to it, so the difference
  // comes from the focus and not from the row.
  Frm->dbgPers->setCurrentIndex(Frm->dbgPers->DataModel()->index(RowOf(600), col));
  EXPECT_FALSE(Frm->dbgPers->CellParams(RowOf(600), surname).Font.strikeOut());
  EXPECT_EQ(q->FieldByName("C_PRSDSP_EXISTS")->DisplayText(), QStringLiteral(""));
  ASSERT_TRUE(q->Locate("PRS_CD", 900));
  // Patient 900 has both a row in PERSDISP and a visit whose goal has the code 1.3, and each of
  // the two shows in a column of its own.
  EXPECT_EQ(q->FieldByName("C_PRSDSP_EXISTS")->AsString(), QStringLiteral("ДУ"));
  EXPECT_EQ(q->FieldByName("C_PRSDSPNABL_EXISTS")->AsString(), QStringLiteral("ДН"));

  ASSERT_TRUE(q->Locate("PRS_CD", 100));
  EXPECT_EQ(q->FieldByName("L_CTGNAS_NAME")->AsString(), QStringLiteral("Городское"));
  TDataSet* ins = Frm->DtMdPers->IBqryPersIns;
  ASSERT_EQ(ins->RecordCount(), 2);
  TField* ser = ins->FieldByName("PRSINS_POLICY_NMB");
  for (int r = 0; r < 2; ++r) {
    // Policy 111 ended on 01.01.2015 and must be red, 222 has no end date and must not. Comparing
    // two conditions checks both directions in one line, whatever the order of the rows.
    const bool ended = ins->RowValue(r, ser->Index()).toString() == QLatin1String("111");
    EXPECT_EQ(Frm->dbgPersIns->CellParams(r, ser).Text == QColor(Qt::red), ended) << r;
  }
  EXPECT_EQ(ins->RowValue(0, ser->Index()).toString(), QStringLiteral("222"));  // the newest first
}

TEST_F(PersWindowTest, IncrementalSearchLocatesByPrefixAndIgnoresANonDigitOnACode) {
  Search(0);
  Frm->dbgPers->setFocus();
  Frm->GridEnter(0);
  Frm->dbgPers->SetSelectedField("PRS_SURNAME");
  Frm->actIncLocate->trigger();
  ASSERT_TRUE(Frm->IncLocateOn());
  const QString prompt = QStringLiteral("[Esc]-отказ. [BackSpace]-коррекция. Поиск для: ");
  EXPECT_EQ(Frm->StatusBar->PanelText(0), prompt);
  EXPECT_FALSE(Frm->dbNavPers->isEnabled());
  // Each typed character extends the text, and the cursor jumps to the first row that starts with
  // it. The case does not matter: "и" finds Иванова, and "иД" finds Идентов, while the status bar
  // shows the text as typed.
  TypeKey(Frm->dbgPers, Qt::Key_unknown, "и");
  EXPECT_EQ(CurrentPrsCd(), 100);
  TypeKey(Frm->dbgPers, Qt::Key_unknown, "Д");
  EXPECT_EQ(CurrentPrsCd(), 800);
  EXPECT_EQ(Frm->StatusBar->PanelText(0), prompt + "иД");
  TypeKey(Frm->dbgPers, Qt::Key_Backspace);
  EXPECT_EQ(Frm->IncLocateText(), QStringLiteral("и"));
  TypeKey(Frm->dbgPers, Qt::Key_Escape);
  EXPECT_FALSE(Frm->IncLocateOn());
  EXPECT_TRUE(Frm->StatusBar->PanelText(0).isEmpty());
  EXPECT_TRUE(Frm->dbNavPers->isEnabled());

  Frm->dbgPers->SetSelectedField("PRS_CD");
  Frm->actIncLocate->trigger();
  // On the numeric code column the prefix is matched against the digits: "9" stops at 900 and "95"
  // at 950. A letter can never match there, so it is dropped without ending the search.
  TypeKey(Frm->dbgPers, Qt::Key_9, "9");
  EXPECT_EQ(CurrentPrsCd(), 900);
  TypeKey(Frm->dbgPers, Qt::Key_X, "x");  // ignored: no box, still on
  EXPECT_TRUE(Frm->IncLocateOn());
  EXPECT_EQ(Frm->IncLocateText(), QStringLiteral("9"));
  TypeKey(Frm->dbgPers, Qt::Key_5, "5");
  EXPECT_EQ(CurrentPrsCd(), 950);
  EXPECT_TRUE(Errors.Messages.isEmpty());
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  // The search inputs keep their keys.
  TypeKey(Frm->lEdPrsSurName, Qt::Key_A, "a");
  EXPECT_EQ(Frm->IncLocateText(), QStringLiteral("95"));
  // Leaving the window ends the incremental search, so the keys typed after coming back are
  // ordinary ones again.
  Frm->FormDeactivate();
  EXPECT_FALSE(Frm->IncLocateOn());
}

TEST_F(PersWindowTest, FindByPatternSearchesTheSelectedColumnAndTitlesOrderTheRows) {
  Search(0);
  Frm->dbgPers->setFocus();
  Frm->dbgPers->SetSelectedField("PRS_NAME");
  Frm->actFindPict->trigger();
  ASSERT_TRUE(Frm->FindDialog->isVisible());
  Frm->FindDialog->SetFindText(QStringLiteral("Ольга"));
  // The signal of the find dialog is emitted directly, in place of a click on its button. The
  // search then runs in the column selected before the dialog was opened.
  Q_EMIT Frm->FindDialog->FindNext();
  EXPECT_EQ(CurrentPrsCd(), 300);
  // The focus has to be back on the grid, so that the found row can be used at once while the
  // dialog is still open.
  EXPECT_EQ(Frm->focusWidget(), Frm->dbgPers);
  Frm->FindDialog->close();
  // A click on the code's title orders the fetched rows; the statement stays.
  const QString sql = Frm->DtMdPers->SqlText;
  QHeaderView* header = Frm->dbgPers->horizontalHeader();
  const int code = Frm->dbgPers->DataModel()->FieldColumn("PRS_CD");
  // A real click gives both signals, the press before the click, and they are emitted in that
  // order.
  Q_EMIT header->sectionPressed(code);
  Q_EMIT header->sectionClicked(code);
  // The list is compared unsorted here, so this checks the order itself. The unchanged statement
  // then shows that the rows already fetched were put in order without another query.
  EXPECT_EQ(Listed(), cAll);
  EXPECT_EQ(Frm->DtMdPers->SqlText, sql);
}

TEST_F(PersWindowTest, RefreshReturnsToTheSamePatient) {
  Search(0);
  // The cursor is placed on a patient in the middle of the list, so that a refresh that simply
  // went to the first row would be noticed.
  ASSERT_TRUE(Frm->DtMdPers->IBqryPers->Locate("PRS_CD", 800));
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (990, '01.01.1999', 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (990, 'Абрамов', 'Яков', 'М', '01.01.2000')"});
  Frm->actRefreshDS->trigger();
  // The patient added meanwhile is listed, which proves that the query ran again. The cursor is
  // found by the patient's code, as the row number may have shifted with the new row.
  EXPECT_TRUE(Listed().contains(990));
  EXPECT_EQ(CurrentPrsCd(), 800);
}

TEST_F(PersWindowTest, ChildWindowsAreKeptByCodeAndClearedByTheirCloseOrTheirEnd) {
  int made = 0;
  auto make = [this, &made](int code) {
    return [this, &made, code]() -> TFormBase* {
      ++made;
      return new TStandIn(Frm, code);
    };
  };
  TFormBase* sick = Frm->GetChildForm(12, make(12));
  TFormBase* visits = Frm->GetChildForm(4, make(4));
  EXPECT_EQ(Frm->GetChildForm(12, make(12)), sick);
  // Three calls made two windows: the second request for code 12 got the existing one and its
  // factory was not run.
  EXPECT_EQ(made, 2);
  sick->show();
  sick->close();  // reports code 12
  EXPECT_EQ(Frm->ChildForm(12), nullptr);
  EXPECT_EQ(Frm->ChildForm(4), visits);
  // A message with high bits keeps only the code.
  TWinMsgEvent highBits(cWmFormFree, 0, 0x80 | 4);
  QCoreApplication::sendEvent(Frm, &highBits);
  EXPECT_EQ(Frm->ChildForm(4), nullptr);
  // The reference was cleared by the message alone, while the window itself still exists. The next
  // request therefore makes a new one, and the counter goes to 3.
  visits = Frm->GetChildForm(4, make(4));
  EXPECT_EQ(made, 3);
  // Here no notice is sent at all. The reference has to become null with the object, as otherwise
  // the next request would return a freed window.
  delete visits;  // freed without its message
  EXPECT_EQ(Frm->ChildForm(4), nullptr);
  EXPECT_NE(Frm->GetChildForm(4, make(4)), nullptr);
  EXPECT_EQ(made, 4);
  // A notice for a code under which no window is kept must be harmless and must leave the other
  // references as they are.
  TWinMsgEvent noRef(cWmFormFree, 0, 3);  // a code without a reference
  QCoreApplication::sendEvent(Frm, &noRef);
  EXPECT_NE(Frm->ChildForm(4), nullptr);
}

TEST_F(PersWindowTest, ClosingTheWindowClosesItsChildWindows) {
  // Both the child and the register window are held by a QPointer, which turns null when the
  // object is deleted. After the flush the test can therefore ask whether they are gone without
  // touching freed memory.
  QPointer<TFormBase> child = Frm->GetChildForm(12, [this] { return new TStandIn(Frm, 12); });
  child->show();
  Frm->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(child.isNull());
  EXPECT_TRUE(Frm.isNull());
}

TEST_F(PersWindowTest, FindRequestSearchesTheStoredCodeAndResetsTheParent) {
  Search(3, [this] { Frm->mEdPrsDtBith->setText("01.02.1970"); });
  // The code to find and the parent are stored in the data module, and the message itself carries
  // nothing. The window that handles it switches to the search by code and fills the input from
  // the stored value.
  Frm->DtMdPers->SetPrsCdFind(800);
  Frm->DtMdPers->SetPrsCdPar(300);
  TWinMsgEvent find(cWmFindPrs, 0, 0);
  QCoreApplication::sendEvent(Frm, &find);
  EXPECT_EQ(Frm->SearchKind(), 1);
  EXPECT_EQ(Frm->lEdPrsCd->text(), QStringLiteral("800"));
  EXPECT_EQ(Listed(), QList<int>{800});
  EXPECT_EQ(Frm->DtMdPers->PrsCdPar, -1);
  // With -1 there is no one to find: the kind and the rows stay as they were. The parent is reset
  // all the same.
  Frm->DtMdPers->SetPrsCdFind(-1);
  Frm->DtMdPers->SetPrsCdPar(5);
  Frm->SetSearchKind(0);
  QCoreApplication::sendEvent(Frm, &find);
  EXPECT_EQ(Frm->SearchKind(), 0);
  EXPECT_EQ(Listed(), QList<int>{800});
  EXPECT_EQ(Frm->DtMdPers->PrsCdPar, -1);
  // From outside: the kind, the code and the search handler.
  ASSERT_EQ(frmPers.data(), Frm.data());
  // The way other windows use: they set the kind and the code through the global frmPers and call
  // the handler of the button. The check before it makes sure that the global is this window.
  frmPers->SetSearchKind(1);
  frmPers->lEdPrsCd->setText("950");
  frmPers->btnSearchClick(frmPers->btnSearch);
  EXPECT_EQ(Listed(), QList<int>{950});
}

TEST_F(PersWindowTest, DeactivationLoadsTheCurrentPatientAndShowsAFailedLoad) {
  Search(1, [this] { Frm->lEdPrsCd->setText("300"); });
  Frm->FormDeactivate();
  EXPECT_EQ(Frm->DtMdPers->Person->Id(), 300);
  // Patient 300 has the names Смирнова from 2016 and Сидорова from 2020. The later record is the
  // one in force, so the load must bring that one.
  EXPECT_EQ(Frm->DtMdPers->Person->Hist()->Surname(), QStringLiteral("Сидорова"));
  EXPECT_TRUE(Boxes.Boxes().empty());
  // The rows are deleted behind the window's back. The grid still shows patient 300, so leaving
  // the window tries to load someone who is no longer in the database.
  ExecCommitted({"DELETE FROM PERSHIST WHERE PRS_ID = 300", "DELETE FROM PERSON WHERE PRS_CD = 300"});
  Frm->FormDeactivate();
  ASSERT_EQ(Boxes.Boxes().size(), 1u);
  // The failed load is told in one error box, titled with the form and the handler, and the box
  // shows exactly what the patient object gives as its last error.
  EXPECT_EQ(Boxes.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_EQ(Boxes.Boxes()[0].Title, QStringLiteral("frmPers.FormDeactivate"));
  EXPECT_EQ(Boxes.Boxes()[0].Text, Frm->DtMdPers->Person->LastError());
  EXPECT_FALSE(Boxes.Boxes()[0].Text.isEmpty());
}

TEST_F(PersWindowTest, DispensaryVisitsButtonShowsTheReadOnlyLookup) {
  Search(1, [this] { Frm->lEdPrsCd->setText("900"); });
  QString caption;
  // The starting value cannot be a row count. If the lookup never opened, or had no data set, the
  // check below fails instead of passing by chance.
  int rows = -1;
  OnModal<TfrmLookupEh>([&](TfrmLookupEh* dlg) {
    caption = dlg->windowTitle();
    TDataSet* ds = dlg->LookupDataSet();
    // The lookup is read while it is open and then rejected, as its data set need not outlive the
    // dialog. The one row is the visit of patient 900 with the goal 1.3.
    rows = ds ? ds->RecordCount() : -1;
    dlg->reject();
  });
  Frm->dbgPersDnEditButtonClick();
  EXPECT_EQ(caption, QStringLiteral("Посещения пациента с целью \"Диспансерное наблюдение (1.3)\""));
  EXPECT_EQ(rows, 1);
}

TEST_F(PersWindowTest, DispensaryColumnsFollowTheInstitutionSettingOnActivation) {
  Search(0);
  const int col = Frm->dbgPers->DataModel()->FieldColumn("C_PRSDSP_EXISTS");
  // The setting is global and the window gets no notice of a change. The columns follow it only
  // when the window is activated, so FormActivate has to be called after each change.
  gGlbVar->UseDispUch = false;
  Frm->FormActivate();
  EXPECT_TRUE(Frm->dbgPers->isColumnHidden(col));
  gGlbVar->UseDispUch = true;
  Frm->FormActivate();
  EXPECT_FALSE(Frm->dbgPers->isColumnHidden(col));
  // Showing the dispensary columns again must not bring up the columns that are hidden for good,
  // such as the id of the name record.
  EXPECT_TRUE(Frm->dbgPers->isColumnHidden(Frm->dbgPers->DataModel()->FieldColumn("PRSHIST_ID")));
}

TEST_F(PersWindowTest, Screenshot) {
  Search(0);
  ASSERT_TRUE(Frm->DtMdPers->IBqryPers->Locate("PRS_CD", 100));
  QCoreApplication::processEvents();  // the layout follows the hidden search panels
  SaveScreenshot(*Frm, QStringLiteral("frmPers"));
}

// Stand-ins for the patient's windows that the program does not have yet:
// each takes what its interface hands over and reports its close with its code.
class TRecordingForm : public TFormBase {
public:
  TRecordingForm(QWidget* owner, int code) : TFormBase(owner), FCode(code) { setAttribute(Qt::WA_DeleteOnClose); }

protected:
  void closeEvent(QCloseEvent* event) override {
    // A negative code stands for a window that has no code of its own, and such a window closes
    // without a notice. The test is for zero or more, since 0 is the code of the appointments
    // window.
    if (FCode >= 0) NotifyMainFormFree(TCloseAction::caFree, FCode);
    TFormBase::closeEvent(event);
  }

private:
  int FCode;
};
class TPersonStandIn : public TRecordingForm, public IPersonForm {
public:
  TPersonStandIn(QWidget* owner, int code) : TRecordingForm(owner, code) {}
  void SetPerson(TPerson* person) override {
    Got = person ? person->Id() : -1;
    ++HandOvers;
  }
  int Got = -1;
  int HandOvers = 0;
};
class TSickStandIn : public TPersonStandIn {
  Q_OBJECT
public:
  explicit TSickStandIn(QWidget* owner) : TPersonStandIn(owner, 12) {}
};
class TBookingStandIn : public TPersonStandIn {
  Q_OBJECT
public:
  explicit TBookingStandIn(QWidget* owner) : TPersonStandIn(owner, 0) {}
};
class TChildStandIn : public TRecordingForm, public IPersChildForm {
  Q_OBJECT
public:
  explicit TChildStandIn(QWidget* owner) : TRecordingForm(owner, 8) {}
  void SetDtMdPers(TDtMdPers* dm) override { Dm = dm; }
  TDtMdPers* Dm = nullptr;
};
// Each setter adds a line with its name and value to one list. The test can so check the values
// and also the order in which the register window hands them over.
class TEPMCStandIn : public TRecordingForm, public IEPMCForm {
  Q_OBJECT
public:
  explicit TEPMCStandIn(QWidget* owner) : TRecordingForm(owner, -1) {}
  void SetPrsCd(int v) override { Got << QStringLiteral("PrsCd %1").arg(v); }
  void SetLinkKind(int v) override { Got << QStringLiteral("LinkKind %1").arg(v); }
  void SetVisMdId(int v) override { Got << QStringLiteral("VisMdId %1").arg(v); }
  void SetPrsUslId(int v) override { Got << QStringLiteral("PrsUslId %1").arg(v); }
  void SetAuxId(int v) override { Got << QStringLiteral("AuxId %1").arg(v); }
  // Counts the explicit calls only. The register window makes one when it hands a new patient to a
  // record window that is already visible.
  void FormShow() override { ++Shows; }
  QStringList Got;
  int Shows = 0;
};

class PersActTest : public PersWindowTest {
protected:
  void SetUp() override {
    PersWindowTest::SetUp();
    // Every test's own: the registry is put back at each test's end.
    RegisterPatientForms();
    RegisterVisitForms();
    RegisterRegisterForms();
    RegisterCaseForms();
    RegisterFormClass<TSickStandIn>(QStringLiteral("TfrmHospSheet"));
    RegisterFormClass<TBookingStandIn>(QStringLiteral("TfrmAppointments"));
    RegisterFormClass<TChildStandIn>(QStringLiteral("TfrmPersChild"));
    RegisterFormClass<TEPMCStandIn>(QStringLiteral("TfrmEPMC"));
    TFakeCntrct::RegisterIfMissing();
  }
  // The action with its state as the window, active again, shows it.
  QAction* Act(const char* name) const {
    // The actions are enabled or disabled when the window is activated. Doing that here lets a
    // test change a setting or the current row and read the fresh state at once.
    Frm->FormActivate();
    return Frm->PersAction(name);
  }
  // An ASSERT inside a helper leaves only the helper. The failure is recorded, but the calling
  // test goes on with the cursor where it was.
  void At(int prsCd) { ASSERT_TRUE(Frm->DtMdPers->IBqryPers->Locate("PRS_CD", prsCd)); }
  // Reads the flag from the database and not from the grid, so it shows what was committed. A
  // status of null comes back as an empty text.
  QString RecStatus(int prsCd) const {
    return Scalar(QStringLiteral("SELECT REC_STATUS FROM PERSON WHERE PRS_CD = %1").arg(prsCd)).toString();
  }
  // The register window's child window with the caption, null when none.
  TFormBase* ChildCaptioned(const QString& caption) const {
    // Only direct children are looked at, so a form nested inside one of the child windows is not
    // mistaken for a window of the register.
    for (TFormBase* f : Frm->findChildren<TFormBase*>(Qt::FindDirectChildrenOnly))
      if (f->WinCaption == caption) return f;
    return nullptr;
  }
  void CloseChildren() {
    // The list is a copy, so closing windows while walking through it is no trouble. The flush
    // afterwards really frees them, and the next case starts without any child window.
    for (TFormBase* f : Frm->findChildren<TFormBase*>(Qt::FindDirectChildrenOnly)) f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(PersActTest, ChildWindowsOpenThroughTheRegistryWithCaptionCodeAndPatient) {
  gGlbVar->UseHspSheet = true;
  Search(0);
  At(100);
  TPerson* person = Frm->DtMdPers->Person;
  // A qobject_cast also matches classes derived from the one named. A window that fits none of
  // them gives null and fails the ASSERT below, so a new kind of window needs its class or a base
  // of it in this chain.
  auto personOf = [](TFormBase* f) -> TPerson* {
    if (auto* w = qobject_cast<TfrmPersVis*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmPersSluch*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmPersCurs*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmPersDsp*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmPersProp*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmPersAccount*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmBloodTstData*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmPersCertifPay*>(f)) return w->Person();
    if (auto* w = qobject_cast<TfrmExtraNotif*>(f)) return w->Person();
    return nullptr;
  };
  // The code is the one the window reports at its close and is kept under by the register window.
  // The value -1 marks a window without a code, for which the checks of ChildForm are skipped.
  const struct {
    const char* Action;
    const char* Caption;
    int Code;
    const char* Class;
  } cases[] = {
      {"actPersVis", "Посещение", 4, "TfrmPersVis"},
      {"actPersSluch", "Законенный случай", 11, "TfrmPersSluch"},
      {"actPersCurs", "Курсы лечения пациента", 5, "TfrmPersCurs"},
      {"actPersInsWarr", "Гарантийное письмо", -1, "TfrmPersInsWarr"},
      {"actPersDisp", "Диспансерный учет", 2, "TfrmPersDsp"},
      {"actPersDir", "Направление", 1, "TfrmPersDir"},
      {"actPersHspSheet", "Больничный лист пациента: 100", 12, "TSickStandIn"},
      {"actPersAccount", "Лицевой счет", -1, "TfrmPersAccount"},
      {"actPersAppointments", "Запись на прием пациента", 0, "TBookingStandIn"},
      {"actPersRepres", "Представитель пациента", 10, "TfrmPersRepres"},
      {"actPersBloodTstData", "Положительный результат анализа крови", 15, "TfrmBloodTstData"},
      {"actPersCertifPay", "Справка об оплате медицинских услуг", 14, "TfrmPersCertifPay"},
      {"actExtraNotif", "Экстренное извещение", 9, "TfrmExtraNotif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    // The shared patient object is emptied before each case. When it holds 100 afterwards, the
    // action itself has loaded the patient of the current row.
    person->SetId(-1);
    ASSERT_TRUE(Act(c.Action)->isEnabled()) << Act(c.Action)->toolTip().toStdString();
    Act(c.Action)->trigger();
    TFormBase* f = ChildCaptioned(QString::fromUtf8(c.Caption));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->metaObject()->className(), c.Class);
    EXPECT_TRUE(f->isVisible());
    if (c.Code >= 0) {
      EXPECT_EQ(Frm->ChildForm(c.Code), f);
    }
    EXPECT_EQ(person->Id(), 100);
    if (auto* stand = dynamic_cast<TPersonStandIn*>(f)) EXPECT_EQ(stand->Got, 100);
    else {
      // The window's own object, with the patient's id.
      TPerson* own = personOf(f);
      ASSERT_NE(own, nullptr);
      EXPECT_NE(own, person);
      EXPECT_EQ(own->Id(), 100);
    }
    CloseChildren();
    if (c.Code >= 0) {
      EXPECT_EQ(Frm->ChildForm(c.Code), nullptr);
    }
  }
}

TEST_F(PersActTest, ASecondCallReusesTheWindowWithTheNewPatient) {
  gGlbVar->UseHspSheet = true;
  Search(0);
  At(100);
  Act("actPersHspSheet")->trigger();
  auto* sick = qobject_cast<TSickStandIn*>(Frm->ChildForm(12));
  ASSERT_NE(sick, nullptr);
  EXPECT_EQ(sick->parentWidget(), Frm.data());
  At(200);
  Act("actPersHspSheet")->trigger();
  // The same object is still kept under code 12, and it was handed a patient twice, first 100 and
  // then 200. No second window was made.
  EXPECT_EQ(Frm->ChildForm(12), sick);
  EXPECT_EQ(sick->Got, 200);
  EXPECT_EQ(sick->HandOvers, 2);
  EXPECT_EQ(Frm->findChildren<TSickStandIn*>().size(), 1);
  // A window without a code of its own is still the one of its class.
  Act("actPersAccount")->trigger();
  Act("actPersAccount")->trigger();
  // The account window has no code, so it cannot be found among the coded references. Two calls
  // still leave a single one, found by its class.
  EXPECT_EQ(Frm->findChildren<TfrmPersAccount*>().size(), 1);
  // Closing the sick-leave window clears only its own reference.
  Act("actExtraNotif")->trigger();
  // Another coded window is open at this point, so the test can see that the close clears the
  // reference of code 12 and not that of code 9.
  sick->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Frm->ChildForm(12), nullptr);
  EXPECT_NE(Frm->ChildForm(9), nullptr);
}

TEST_F(PersActTest, DependantsRecordAndContractGetWhatTheirWindowsNeed) {
  Search(0);
  At(200);
  TDtMdPers* dm = Frm->DtMdPers;
  // Both values are markers. The action has to replace -7 by the patient of the current row and to
  // set the auxiliary variable back to null, so neither may survive the call.
  dm->Person->SetId(-7);
  dm->SetAuxVar(5);
  Act("actPersChild")->trigger();
  auto* child = qobject_cast<TChildStandIn*>(Frm->ChildForm(8));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->WinCaption, QStringLiteral("Зависимый пациент"));
  EXPECT_EQ(child->Dm, dm);
  EXPECT_EQ(dm->PrsCdPar, 200);
  EXPECT_TRUE(VarIsNull(dm->AuxVar));
  EXPECT_EQ(dm->Person->Id(), 200);  // the patient the dependants window takes

  Act("actPersEPMC")->trigger();
  auto* epmc = Frm->findChild<TEPMCStandIn*>();
  ASSERT_NE(epmc, nullptr);
  EXPECT_EQ(epmc->WinCaption, QStringLiteral("Электронная медицинская карта (Регистратура)"));
  EXPECT_EQ(epmc->Got, (QStringList{"PrsCd 200", "LinkKind 3", "VisMdId -1", "PrsUslId -1", "AuxId -1"}));
  // On the first opening the window is shown in the ordinary way and FormShow is not called as
  // well, which would load the record twice.
  EXPECT_EQ(epmc->Shows, 0);
  At(100);
  Act("actPersEPMC")->trigger();
  EXPECT_EQ(Frm->findChildren<TEPMCStandIn*>().size(), 1);
  // Each opening hands over five values, so index 5 is the first one of the second opening. It has
  // to carry the new patient 100.
  EXPECT_EQ(epmc->Got.mid(5, 1), QStringList{"PrsCd 100"});
  EXPECT_EQ(epmc->Shows, 1);  // a visible window reloads

  // The middle entry is not a number and has to be left out, so the list reaches the contract
  // window as "2,5".
  gPrivVar->UslTpIdLst = QStringList{"2", "x", "5"};
  gPrivVar->IsPrmCntrctDetailShow = false;
  Act("actPersContract")->trigger();
  auto* cntrct = dynamic_cast<TFakeCntrct*>(Frm->ChildForm(13));
  ASSERT_NE(cntrct, nullptr);
  EXPECT_EQ(cntrct->WinCaption, QStringLiteral("Договор"));
  // The patient is handed over last. By then the filter, the contract type and the mode are all
  // set, so the window loads him with its final settings.
  EXPECT_EQ(cntrct->Steps, (QStringList{"LoadFilterFromPrivVar", "SetUslTpIdLst", "SetCntrctTp 3", "SetJournalMode 0",
                                        "SetDetailShow 1", "SetPerson"}));
  EXPECT_EQ(cntrct->UslTp, QStringLiteral("2,5"));
  EXPECT_TRUE(gPrivVar->IsPrmCntrctDetailShow);
  // Unlike the windows that keep a patient object of their own, the contract window is given the
  // one of the data module.
  EXPECT_EQ(cntrct->Person, dm->Person);
  QString descr;
  dm->Person->GetDescrText(false, descr);
  EXPECT_EQ(cntrct->Descr, descr);
  EXPECT_TRUE(descr.startsWith(QStringLiteral("100, Иванова Анна Петровна"))) << descr.toStdString();
  EXPECT_EQ(cntrct->Reopen, 0);
  Act("actPersContract")->trigger();
  // The second call does not make another window: the open one is told to read its data again and
  // is shown once more.
  EXPECT_EQ(cntrct->Reopen, 1);
  EXPECT_EQ(cntrct->Shows, 1);
}

// "Добавить" after the dependants of 100 were shown starts a patient of no
// one's: neither her surname nor her addresses.
TEST_F(PersActTest, NewPatientAfterTheDependantsTakesNoParent) {
  Search(0);
  At(100);
  Act("actPersChild")->trigger();
  ASSERT_EQ(Frm->DtMdPers->PrsCdPar, 100);
  bool ran = false;
  QString surname = "?";
  // The question marks are values the editor would never leave. They show whether the handler read
  // the fields at all.
  QVariant addrReg = "?", addrPlc = "?";
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* e) {
    ran = true;
    surname = e->dbEdEhPrsSurname->text();
    // The edit query is read while the editor is open on its new record. The addresses must be
    // null at that point, as a parent's would have been copied in when the record was created.
    addrReg = Frm->DtMdPers->IBqryPersEdt->FieldValue("ADDR_ID_REG");
    addrPlc = Frm->DtMdPers->IBqryPersEdt->FieldValue("ADDR_ID_PLC");
    e->done(QDialog::Rejected);
  });
  MsgRecorder answers(true);
  Act("actPersIns")->trigger();
  ASSERT_TRUE(ran);
  EXPECT_EQ(surname, "");
  EXPECT_TRUE(VarIsNull(addrReg)) << addrReg.toString().toStdString();
  EXPECT_TRUE(VarIsNull(addrPlc)) << addrPlc.toString().toStdString();
  CloseChildren();
}

TEST_F(PersActTest, ActionsFollowTheirSwitchesTheSexAndTheRegisteredClasses) {
  Search(0);
  // Each switch is tried on and then off. Contraception also depends on the sex: with the same
  // setting it is enabled for patient 100, a woman, and disabled for patient 200, a man.
  const struct {
    const char* Name;
    const char* Action;
    int PrsCd;
    std::function<void()> Set;
    bool Enabled;
  } cases[] = {
      {"sick leave on", "actPersHspSheet", 100, [] { gGlbVar->UseHspSheet = true; }, true},
      {"sick leave off", "actPersHspSheet", 100, [] { gGlbVar->UseHspSheet = false; }, false},
      {"dispensary on", "actPersDisp", 100, [] { gGlbVar->UseDispUch = true; }, true},
      {"dispensary off", "actPersDisp", 100, [] { gGlbVar->UseDispUch = false; }, false},
      {"contraception of a woman", "actPersContr", 100, [] { gGlbVar->UseContr = true; }, true},
      {"contraception of a man", "actPersContr", 200, [] { gGlbVar->UseContr = true; }, false},
      {"contraception switched off", "actPersContr", 100, [] { gGlbVar->UseContr = false; }, false},
      {"name record of a listed one", "actPersHistIns", 100, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    At(c.PrsCd);
    if (c.Set) c.Set();
    // Act activates the window first, so the state read here already follows the row and the
    // setting of this case.
    EXPECT_EQ(Act(c.Action)->isEnabled(), c.Enabled);
  }
  // A window class that is not in the program.
  UnregisterFormClass(QStringLiteral("TfrmAppointments"));
  // The action stays in the menu when its window class is missing, but it is disabled and its hint
  // says why. Once the class is registered again, the next activation restores both.
  EXPECT_FALSE(Act("actPersAppointments")->isEnabled());
  EXPECT_EQ(Act("actPersAppointments")->toolTip(), NotImplementedHint());
  RegisterFormClass<TBookingStandIn>(QStringLiteral("TfrmAppointments"));
  EXPECT_TRUE(Act("actPersAppointments")->isEnabled());
  EXPECT_NE(Act("actPersAppointments")->toolTip(), NotImplementedHint());
  // Without a patient.
  Search(1, [this] { Frm->lEdPrsCd->setText("12345"); });
  for (const char* name : {"actPersAccount", "actPersDel", "actPersStatistic", "actPersEdt", "actPersInsIns",
                           "actPersCrdIns", "actPersContr", "actPersDirPrint"})
    EXPECT_FALSE(Act(name)->isEnabled()) << name;
  // Adding a patient is the one action of this group that needs no current row.
  EXPECT_TRUE(Act("actPersIns")->isEnabled());
}

TEST_F(PersActTest, ContraceptionShowsTheWomansRecordsViewOnly) {
  gGlbVar->UseContr = true;
  Search(0);
  At(100);
  // Starts as true, the wrong answer, so the test cannot pass if the window never opened.
  bool shown = false, insert = true;
  OnModal<TfrmPersContr>([&](TfrmPersContr* f) {
    shown = true;
    insert = f->actDataSetInsert->isEnabled();
    f->close();
  });
  Act("actPersContr")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(insert);
}

TEST_F(PersActTest, PopupAndPrintMenusListTheActionsInOrder) {
  // Turns a menu into a list of object names with a dash for each separator. Joined into one text,
  // it lets a single comparison cover the members, their order and the grouping.
  auto names = [](QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
  };
  EXPECT_EQ(names(Frm->pmPers).join(' '),
            QStringLiteral("actPersVis actPersSluch actPersCurs - actPersInsWarr actPersDisp actPersDir actPersHspSheet "
                           "actPersAccount actPersAppointments actPersChild actPersRepres - actPersContract actPersContr "
                           "actPersBloodTstData actPersCertifPay actExtraNotif - actPersIns actPersEdt actPersDel - "
                           "actPersUnDelete actErasePerse - actPersStatistic - actPersEPMC actPersHistIns"));
  EXPECT_EQ(Frm->pmPers->defaultAction(), Frm->PersAction("actPersEdt"));
  EXPECT_EQ(names(Frm->pmPersIns).join(' '), QStringLiteral("actPersInsIns actPersInsEdt actPersInsDel"));
  EXPECT_EQ(names(Frm->pmPersCrd).join(' '), QStringLiteral("actPersCrdIns actPersCrdEdt actPersCrdDel"));
  EXPECT_EQ(names(Frm->pmPersPrint).join(' '),
            QStringLiteral("actPersConsentPrint actPersConsentMed actPersDenialMed - actPersConsentMedKVD "
                           "actPersConsentVIC actPersConsentPMU - actPersConsentVaccin actPersDenialVaccin - "
                           "actRepPrsConsentPsych actRepPrsRefusalPsych - actPersConsentCovid19 - actContractUslCrPrs "
                           "actRepPrsMedCertifOMS actRepPrsMedCertifPay actRepPrsMedCertifIll actRepPrsMedRef086 "
                           "actPersDirPrint"));
  EXPECT_EQ(names(Frm->pmPersCrdPrint).join(' '),
            QStringLiteral("actPersCrdAmb actPersCrdAmbPay actPersCrdAmbExt actPersCrdAmb255 actPersCrdAmb834 "
                           "actPersCrdAmb255_2 actPersCrdAmb1006n actPersCrdAmb065U actPersCrdStom actPersTalonAmb834 "
                           "actPersTalonAmb834DRAVIK actPersTalonAmb834Empty actPersCrdDSEndLst - actPersCrdDDRGPrint "
                           "actPersCrdDDGSPrint actPersPaspZdor"));
  EXPECT_EQ(Frm->tlBtnPersPrint->menu(), Frm->pmPersPrint);
  EXPECT_EQ(Frm->tlBtnPersCrdPrint->menu(), Frm->pmPersCrdPrint);
  Search(0);
  At(100);  // no card
  // Called only because it activates the window, which also brings the two print buttons up to
  // date. The patient prints are available, the card prints are not.
  Act("actPersEdt");
  EXPECT_TRUE(Frm->tlBtnPersPrint->isEnabled());
  EXPECT_FALSE(Frm->tlBtnPersCrdPrint->isEnabled());
  // Ins, F9 and Ctrl+Del follow the grid that has the focus.
  Frm->GridEnter(1);
  EXPECT_EQ(Frm->PersAction("actPersInsEdt")->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_TRUE(Frm->PersAction("actPersEdt")->shortcut().isEmpty());
  Frm->GridEnter(0);
  EXPECT_EQ(Frm->PersAction("actPersDel")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  EXPECT_TRUE(Frm->PersAction("actPersCrdDel")->shortcut().isEmpty());
}

TEST_F(PersActTest, DeleteFlagsThePatientAndRestoreBringsItBack) {
  Search(0);
  At(100);
  // Restoring and erasing apply only to a patient already flagged as deleted, so both are off
  // before the delete and on after it.
  EXPECT_FALSE(Act("actPersUnDelete")->isEnabled());
  EXPECT_FALSE(Act("actErasePerse")->isEnabled());
  QString descr;
  OnModal<TfrmPrmDelWithReplace>([&descr](TfrmPrmDelWithReplace* d) {
    descr = d->ObjDescr;
    d->btnOk->click();
  });
  Act("actPersDel")->trigger();
  EXPECT_EQ(descr, QStringLiteral("Пациент: 100\nФИО: Иванова Анна Петровна\nДата рожд: 15.03.1980"));
  EXPECT_EQ(RecStatus(100), QStringLiteral("D"));
  // The row is still in the list, since the delete only sets the flag and this search shows
  // flagged patients too. The cursor has to be on the same patient after the reread.
  EXPECT_EQ(CurrentPrsCd(), 100);
  EXPECT_TRUE(Act("actPersUnDelete")->isEnabled());
  EXPECT_TRUE(Act("actErasePerse")->isEnabled());

  Boxes.SetAnswer(true);
  Act("actPersUnDelete")->trigger();
  EXPECT_EQ(Boxes.Last(), QStringLiteral("Отменить удаление записи с Код: 100?"));
  // The test asks only that the flag is no longer "D"; which status a restored patient gets is
  // left open.
  EXPECT_NE(RecStatus(100), QStringLiteral("D"));
  EXPECT_EQ(CurrentPrsCd(), 100);
  EXPECT_FALSE(Act("actPersUnDelete")->isEnabled());
}

TEST_F(PersActTest, AReplacementIsCheckedBeforeTheMoveAndARefusalKeepsThePatient) {
  Search(0);
  // The three refused codes come first. They must leave patient 200 and his policy untouched, so
  // that the last case still finds both in place and can move them to 100.
  const struct {
    const char* Code;
    const char* Error;  // null: moved and flagged
  } cases[] = {
      {"99999", "Указанный код замены: '99999' не найден"},
      {"1 OR 1=1", "'1 OR 1=1' не является целым числом"},
      {"200", "Код замены не может быть равен удаляемому коду!"},
      {"100", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    At(200);
    Errors.Messages.clear();
    Boxes.Clear();
    OnModal<TfrmPrmDelWithReplace>([&c](TfrmPrmDelWithReplace* d) {
      // The box is ticked before the code is typed, in the order a user would follow. Without the
      // tick this would be a plain delete.
      d->chBxDelWithReplace->click();
      d->edObjCdReplace->setText(QString::fromUtf8(c.Code));
      d->btnOk->click();
      if (d->isVisible()) d->reject();  // the dialog refused the code itself
    });
    Act("actPersDel")->trigger();
    // A refusal may arrive as a message box or through the error handler, so both are joined
    // before looking for the text.
    const QStringList shown = Errors.Messages + Boxes.Texts();
    if (c.Error) {
      EXPECT_TRUE(shown.contains(QString::fromUtf8(c.Error))) << shown.join("|").toStdString();
      EXPECT_NE(RecStatus(200), QStringLiteral("D"));
      // Policy 3 belongs to patient 200 and serves as the trace of the move. After a refusal it is
      // still his; after the replacement by 100 it belongs to 100.
      EXPECT_EQ(Scalar("SELECT PRS_CD FROM PERSINS WHERE PRSINS_ID = 3").toInt(), 200);
    } else {
      EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join("|").toStdString();
      EXPECT_EQ(RecStatus(200), QStringLiteral("D"));
      EXPECT_EQ(Scalar("SELECT PRS_CD FROM PERSINS WHERE PRSINS_ID = 3").toInt(), 100);
      EXPECT_EQ(CurrentPrsCd(), 200);
    }
  }
}

TEST_F(PersActTest, EraseIsRefusedForAPatientInUseOrWithRegistryRows) {
  // Erasing is only offered for a flagged patient. Patient 600 is flagged from the start and 900
  // gets the flag here, so that both can reach the check for dependent rows.
  ExecCommitted({"UPDATE PERSON SET REC_STATUS = 'D' WHERE PRS_CD = 900", "INSERT INTO REESTR (PRS_CD) VALUES (600)"});
  Search(0);
  Boxes.SetAnswer(true);
  At(900);  // has a visit
  Act("actErasePerse")->trigger();
  EXPECT_EQ(Boxes.Texts().first(), QStringLiteral("Удалить запись с Код: 900 без восстановления?"));
  EXPECT_EQ(Count("PERSON", "PRS_CD = 900"), 1);
  // The first box is the question. That the last one is a different text shows that a refusal
  // followed the confirmed question.
  EXPECT_FALSE(Boxes.Last().contains(QStringLiteral("без восстановления")));

  At(600);  // a registry row
  Boxes.Clear();
  Act("actErasePerse")->trigger();
  EXPECT_EQ(Boxes.Last(), QStringLiteral("Пациент с кодом 600 включен в реестры (1 записи(ей)): удаление невозможно!"));
  EXPECT_EQ(Count("PERSON", "PRS_CD = 600"), 1);

  // A row the window does not look at (a contract without payments) still refuses the erase.
  ExecCommitted({"DELETE FROM REESTR WHERE PRS_CD = 600", "INSERT INTO CONTRACT (CNTRCT_ID, PRS_ID) VALUES (61, 600)"});
  Boxes.Clear();
  Act("actErasePerse")->trigger();
  EXPECT_EQ(Boxes.Last(), QStringLiteral("Для текущей записи существует зависимая запись в таблице CONTRACT."));
  EXPECT_EQ(Count("PERSON", "PRS_CD = 600"), 1);

  // With the contract gone nothing refuses the erase any more. The name record of patient 600 was
  // there all along, so it does not count as a use of the patient.
  ExecCommitted({"DELETE FROM CONTRACT WHERE CNTRCT_ID = 61"});
  Boxes.Clear();
  Act("actErasePerse")->trigger();
  EXPECT_EQ(Count("PERSON", "PRS_CD = 600"), 0);
  EXPECT_FALSE(Listed().contains(600));
}

TEST_F(PersActTest, StatisticWithoutTheMessageLogTemplateShowsTheFinderText) {
  // The directory is empty, so the template cannot be found. The test calls the finder itself to
  // get the expected text, and the box must show that same text.
  QTemporaryDir reports;
  SetReportDir(reports.path() + "/");
  Search(0);
  At(100);
  Act("actPersStatistic")->trigger();
  QString path, err;
  EXPECT_FALSE(FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err));
  EXPECT_EQ(Boxes.Last(), err);
  SetReportDir(QString());
}

TEST_F(PersActTest, PolicyDeleteAsksAndKeepsAPolicyARegistryRowUses) {
  // The row refers to policy 3, the only one patient 200 has, so deleting it must be refused.
  ExecCommitted({"INSERT INTO REESTR (PRS_CD, PRSINS_ID, OSSIDHD_ID) VALUES (200, 3, 202403)"});
  Search(0);
  Boxes.SetAnswer(true);
  At(200);
  Act("actPersInsDel")->trigger();
  // One box asks and another one refuses. The ASSERT also makes sure that the list is not empty
  // before its first text is read.
  ASSERT_GE(Boxes.Texts().size(), 2);
  EXPECT_TRUE(Boxes.Texts().first().startsWith(QStringLiteral("Удалить запись ?\nВид оплаты: ")));
  EXPECT_EQ(Count("PERSINS", "PRSINS_ID = 3"), 1);

  At(100);
  // The cursor has to be put on the older policy of patient 100. No registry row uses it, so the
  // question is the only box and policy 2 stays.
  ASSERT_TRUE(Frm->DtMdPers->IBqryPersIns->Locate("PRSINS_ID", 1));
  Boxes.Clear();
  Act("actPersInsDel")->trigger();
  EXPECT_EQ(Boxes.Texts().size(), 1);
  EXPECT_EQ(Count("PERSINS", "PRSINS_ID = 1"), 0);
  EXPECT_EQ(Count("PERSINS", "PRSINS_ID = 2"), 1);
  EXPECT_EQ(Frm->DtMdPers->IBqryPersIns->RecordCount(), 1);
}

TEST_F(PersActTest, CardDeleteAsksWithDepartmentAndNumberAndDeletesOnlyThatCard) {
  // Two cards of the same patient in the same department, which differ in number and suffix. A
  // delete by patient or department alone would take both.
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
                 "VALUES (100, 10, '15', 'А', '01.02.2016', 0)",
                 "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
                 "VALUES (100, 10, '16', '01.02.2016', 0)"});
  Search(0);
  At(100);
  TDataSet* crd = Frm->DtMdPers->IBqryPersCrd;
  ASSERT_TRUE(crd->Locate("PRSCRD_NMB", "15"));
  // The expected question is put together from the displayed fields of the current card, so it has
  // to be built while the cursor is still on that card.
  const QString question = QStringLiteral("Удалить запись с Подразд: %1 № карточки: %2?")
                               .arg(crd->FieldByName("PODR_CD_JOIN")->AsString(),
                                    crd->FieldByName("C_PRSCRD_NMB_EXT")->AsString());
  Boxes.SetAnswer(false);
  Act("actPersCrdDel")->trigger();
  EXPECT_EQ(Boxes.Last(), question);
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 100"), 2);
  Boxes.SetAnswer(true);
  // The card is located again, so that the second attempt does not rely on where the declined one
  // left the cursor.
  ASSERT_TRUE(crd->Locate("PRSCRD_NMB", "15"));
  Act("actPersCrdDel")->trigger();
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 100 AND PRSCRD_NMB = '15'"), 0);
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 100 AND PRSCRD_NMB = '16'"), 1);
  EXPECT_EQ(crd->RecordCount(), 1);
}

TEST_F(PersActTest, EditPatientWritesAndStaysOnThePatient) {
  Search(0);
  At(200);
  int mode = -1;
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* f) {
    mode = f->EdtMode();
    f->mEdPrsDtBith->setText("02.02.1970");
    f->actOk->trigger();
    if (f->isVisible()) f->CancelClick();  // refused: the test fails below instead of hanging
  });
  Act("actPersEdt")->trigger();
  // The editor's mode is 1 for a change and 0 for a new patient.
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(Scalar("SELECT PRS_DT_BITH FROM PERSON WHERE PRS_CD = 200").toDate(), QDate(1970, 2, 2));
  EXPECT_EQ(CurrentPrsCd(), 200);
  // The database was checked first. This second look shows that the grid was read again as well
  // and does not keep the old date.
  EXPECT_EQ(Frm->DtMdPers->IBqryPers->FieldByName("PRS_DT_BITH")->AsDate(), QDate(1970, 2, 2));
}

TEST_F(PersActTest, NewPatientUnderBirthDateStartsWithTheDateAndListsThatDay) {
  // Nobody has this birth date, so the list is empty and whoever appears in it later must be the
  // new patient.
  Search(3, [this] { Frm->mEdPrsDtBith->setText("03.04.2005"); });
  ASSERT_TRUE(Listed().isEmpty());
  QString shownBirth;
  int mode = -1;
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* f) {
    mode = f->EdtMode();
    shownBirth = f->mEdPrsDtBith->text();
    f->dbEdEhPrsSurname->setText("Новиков");
    f->edPrsName->setText("Олег");
    f->edPrsPatronymic->setText("Иванович");
    f->cmbBxPrsSex->setCurrentIndex(f->cmbBxPrsSex->findText("М"));
    f->actOk->trigger();
    if (f->isVisible()) f->CancelClick();
  });
  Act("actPersIns")->trigger();
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(shownBirth, "03.04.2005");
  const QVariant newCd = Scalar("SELECT PRS_CD FROM PERSON WHERE PRS_DT_BITH = '03.04.2005'");
  ASSERT_TRUE(newCd.isValid() && !newCd.isNull()) << Boxes.Texts().join('|').toStdString();
  // After the save the search by birth date has run again with the same date. It finds one row,
  // the new patient, and the cursor stands on it.
  EXPECT_EQ(Listed(), QList<int>{newCd.toInt()});
  EXPECT_EQ(CurrentPrsCd(), newCd.toInt());
}

TEST_F(PersActTest, NewPatientUnderAllAsksTheAllQuestionAgain) {
  Boxes.SetAnswer(true);
  // This search leaves kind 5 selected. Adding a patient repeats the search of the selected kind,
  // and for this kind that means asking the question about all records once more.
  Search(5);
  Frm->FormDeactivate();  // the patient object now holds the first patient with his name record
  Boxes.Clear();
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* f) {
    Frm->FormDeactivate();  // as the editor takes the activation
    // The surname is typed after the deactivation above, which loads the patient of the current
    // row. The new record has to go its own way from there.
    f->dbEdEhPrsSurname->setText("Новиков");
    f->edPrsName->setText("Олег");
    f->cmbBxPrsSex->setCurrentIndex(f->cmbBxPrsSex->findText("М"));
    f->mEdPrsDtBith->setText("03.04.2005");
    f->actOk->trigger();
    if (f->isVisible()) f->CancelClick();
  });
  Act("actPersIns")->trigger();
  EXPECT_TRUE(Boxes.Texts().join('|').contains(QStringLiteral("Вы действительно хотите открыть все записи?")))
      << Boxes.Texts().join('|').toStdString();
}

TEST_F(PersActTest, NewPatientSetsTheInputOfTheSearchKindToFindHimAgain) {
  // Input reads back the box the window is expected to fill after the save. For kinds 0 and 2 it
  // joins surname and name, so the expected bare surname also proves that the name box was
  // emptied.
  const struct {
    int Kind;
    const char* Surname;
    std::function<QString(TfrmPers*)> Input;
    bool Listed;  // the search of the kind finds him
  } cases[] = {
      {0, "Новиков", [](TfrmPers* f) { return f->lEdPrsSurName->text() + f->lEdPrsName->text(); }, true},
      {1, "Новаков", [](TfrmPers* f) { return f->lEdPrsCd->text(); }, true},
      // The policy kind takes the surname, as the names do; the policy inputs stay.
      {2, "Новинов", [](TfrmPers* f) { return f->lEdPrsSurName->text() + f->lEdPrsName->text(); }, false},
      {4, "Новиченко", [](TfrmPers* f) { return f->mEdPrsSNILS->text(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    // The name and the policy series are filled beforehand. The name must be gone afterwards,
    // while the series stays, and nobody has a policy of that series. That is why the policy
    // search does not list the new patient.
    Search(c.Kind, [this] {
      Frm->lEdPrsName->setText("Олег");
      Frm->lEdPrsInsPolicySer->setText("ЯЯ");
    });
    OnModal<TfrmPersEdt>([&](TfrmPersEdt* f) {
      f->dbEdEhPrsSurname->setText(QString::fromUtf8(c.Surname));
      f->edPrsName->setText("Олег");
      f->cmbBxPrsSex->setCurrentIndex(f->cmbBxPrsSex->findText("М"));
      f->mEdPrsDtBith->setText("03.04.2005");
      if (c.Kind == 4) f->mEdPrsSNILS->setText("112-233-445 95");
      f->actOk->trigger();
      if (f->isVisible()) f->CancelClick();
    });
    Act("actPersIns")->trigger();
    // Each case uses another surname, so this finds the patient of the present case and not one
    // added by an earlier round.
    const QVariant cd = Scalar(QStringLiteral("SELECT PRS_ID FROM PERSHIST WHERE PRS_SURNAME = '%1'").arg(QString::fromUtf8(c.Surname)));
    ASSERT_TRUE(cd.isValid() && !cd.isNull()) << Boxes.Texts().join('|').toStdString();
    const QString expected = c.Kind == 1   ? QString::number(cd.toInt())
                             : c.Kind == 4 ? QStringLiteral("112-233-445 95")
                                           : QString::fromUtf8(c.Surname);
    EXPECT_EQ(c.Input(Frm), expected);
    EXPECT_EQ(Listed().contains(cd.toInt()), c.Listed);
    if (c.Listed) {
      EXPECT_EQ(CurrentPrsCd(), cd.toInt());
    }
  }
}

TEST_F(PersActTest, FirstNameRecordOnlyForARowWithoutOneStartingOnTheBirthDate) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (990, '05.06.1977', 0)"});
  // The row of patient 990 has no name record. The search runs with the history box on, and the
  // test relies on finding him in its result.
  Search(0, [this] { Frm->chBxPrsHist->setChecked(true); });
  At(100);
  EXPECT_FALSE(Act("actPersHistIns")->isEnabled());
  At(990);
  ASSERT_TRUE(Act("actPersHistIns")->isEnabled());
  // The editor has to open with the birth date as its start, although it normally works with the
  // working date. The date is noted to show that the working date was not changed for good.
  const QDate work = gPrivVar->DtWork;
  QDate shown;
  OnModal<TfrmPersHistEdt>([&](TfrmPersHistEdt* e) {
    shown = e->dtEdDtUpdate->date();
    e->reject();
  });
  Act("actPersHistIns")->trigger();
  EXPECT_EQ(shown, QDate(1977, 6, 5));
  EXPECT_EQ(gPrivVar->DtWork, work);
}

namespace {
// Typed into a bound box as when it is left.
void Type(QLineEdit* box, const QString& text) {
  // Setting the text in code does not count as editing, so the bound field would keep its old
  // value. Store passes the text on to the field by hand.
  box->setText(text);
  TFieldBinder::Of(box)->Store();
}
// The item of a list chosen by the start of its text.
void Choose(QComboBox* box, const QString& text) {
  // A text that is not in the list would give -1, and selecting that would empty the box without a
  // word. The ASSERT stops here instead.
  const int i = box->findText(text, Qt::MatchStartsWith);
  ASSERT_GE(i, 0) << text.toStdString();
  box->setCurrentIndex(i);
  // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user. It is
  // emitted here so that whatever hangs on it runs.
  emit box->activated(i);
}
// Clicks OK of a record editor, cancelling it when its row was refused.
void OkOrCancel(TfrmPersRecEdt* e) {
  e->btnOk->click();
  // An editor that refused its row stays open, and the modal call would then never return.
  // Cancelling lets the test go on and fail at its own check.
  if (e->isVisible()) e->CancelClick();
}
}  // namespace

TEST_F(PersActTest, APolicyIsAddedAndAChangeThatOverlapsIsDiscarded) {
  // Patient 200 gets two policies that follow each other without a gap: number 10 for the whole of
  // 2018 and number 11 from 01.01.2019 with no end.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
                 "PRSINS_DT_END) VALUES (11, 200, 2, 2, '10', '01.01.2018', '31.12.2018')",
                 "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (12, 200, 2, 2, '11', '01.01.2019')",
                 "ALTER SEQUENCE GEN_PRSINS_ID RESTART WITH 100"});  // past the ids given above
  Search(0);
  At(100);
  TDataSet* ins = Frm->DtMdPers->IBqryPersIns;
  bool shown = false;
  OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
    shown = true;
    Choose(e->cmbBxTpp, "2");
    Type(e->dbEdDtBeg, "01.01.2020");
    OkOrCancel(e);
  });
  Act("actPersInsIns")->trigger();
  EXPECT_TRUE(shown);
  const QVariant id = Scalar("SELECT PRSINS_ID FROM PERSINS WHERE PRS_CD = 100 AND TPP_CD = 2");
  ASSERT_TRUE(id.isValid() && !id.isNull()) << Errors.Messages.join('|').toStdString();
  EXPECT_EQ(ins->RecordCount(), 3);
  // After the save the cursor stands on the new policy, and the edit query is closed again, ready
  // for the next record.
  EXPECT_EQ(ins->FieldByName("PRSINS_ID")->AsInteger(), id.toInt());
  EXPECT_FALSE(Frm->DtMdPers->IBqryPersInsEdt->Active());

  At(200);
  ASSERT_TRUE(ins->Locate("PRSINS_ID", 12));
  Boxes.Clear();
  OnModal<TfrmPersInsEdt>([](TfrmPersInsEdt* e) {
    // The new start lies inside 2018, the period of policy 11, so the two would overlap. The save
    // must be refused, and the start 01.01.2019 must still be in the table.
    Type(e->dbEdDtBeg, "01.06.2018");
    OkOrCancel(e);
  });
  Act("actPersInsEdt")->trigger();
  ASSERT_EQ(Boxes.Texts().size(), 1) << Boxes.Texts().join('|').toStdString();
  EXPECT_TRUE(Boxes.Texts()[0].startsWith(QStringLiteral("Полис: "))) << Boxes.Texts()[0].toStdString();
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_BEG FROM PERSINS WHERE PRSINS_ID = 12").toDate(), QDate(2019, 1, 1));

  ASSERT_TRUE(ins->Locate("PRSINS_ID", 12));
  Boxes.Clear();
  // The same policy is changed once more, this time only in its number. That it goes through
  // without a box shows that nothing of the refused start date was left in the editor.
  OnModal<TfrmPersInsEdt>([](TfrmPersInsEdt* e) {
    Type(e->dbEdPolicyNmb, "13");
    OkOrCancel(e);
  });
  Act("actPersInsEdt")->trigger();
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('|').toStdString();
  EXPECT_EQ(Scalar("SELECT PRSINS_POLICY_NMB FROM PERSINS WHERE PRSINS_ID = 12").toString(), QStringLiteral("13"));
  EXPECT_EQ(ins->FieldByName("PRSINS_ID")->AsInteger(), 12);
}

TEST_F(PersActTest, ACardIsAddedAndChangedAndTheGridStaysOnIt) {
  Search(0);
  At(200);
  OnModal<TfrmPersCrdEdt>([](TfrmPersCrdEdt* e) {
    EXPECT_GE(e->dbCmbBxPrsCrdSuff->count(), 1);  // the empty suffix first
    // The code of the department is typed, but the table holds its id: "02" has to be stored as
    // PODR_ID 11.
    Type(e->dbEdPodrCd, "02");
    Type(e->dbEdPrsCrdNmb, "77");
    OkOrCancel(e);
  });
  Act("actPersCrdIns")->trigger();
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 200 AND PODR_ID = 11 AND PRSCRD_NMB = '77'"), 1)
      << Boxes.Texts().join('|').toStdString();
  TDataSet* crd = Frm->DtMdPers->IBqryPersCrd;
  EXPECT_EQ(crd->FieldByName("PRSCRD_NMB")->AsString(), QStringLiteral("77"));
  OnModal<TfrmPersCrdEdt>([](TfrmPersCrdEdt* e) {
    Type(e->dbEdPrsCrdNmb, "78");
    OkOrCancel(e);
  });
  Act("actPersCrdEdt")->trigger();
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 200 AND PRSCRD_NMB = '78'"), 1) << Boxes.Texts().join('|').toStdString();
  // The change must rewrite the card and not add another one, so the patient still has a single
  // card.
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 200"), 1);
  EXPECT_EQ(crd->FieldByName("PRSCRD_NMB")->AsString(), QStringLiteral("78"));
  EXPECT_FALSE(Frm->DtMdPers->IBqryPersCrdEdt->Active());
}

// The prints with the report libraries' doubles: each writes its fields
// of the parameter block and runs its report number.
class PersPrintTest : public PersActTest {
protected:
  void SetUp() override {
    PersActTest::SetUp();
    ASSERT_TRUE(FTmp.isValid());
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(FTmp.filePath(QStringLiteral("calls.log"))));
    SetReportDir(FTmp.filePath(QStringLiteral("Report")) + QLatin1Char('/'));
    QDir().mkpath(ReportDir());
    // The templates are empty files. The doubles do not read them, but a print is refused when its
    // template does not exist. PrsIDSPay.fr3 is left out on purpose for the test of a missing
    // template.
    for (const char* t : {"PrsConsentVaccin.fr3", "PrsConsent.fr3", "PrsConsentMed.fr3", "PrsConsentPar.fr3",
                          "PrsConsentMedParDuplex.fr3", "PrsConsentVICPar.fr3", "PrsDenialMedPar.fr3",
                          "PrsMedCertifIll.fr3", "PrsMedCertifOMS.fr3", "PrsMedCertifPay.fr3",
                          "PrsMedRef086.fr3", "PersCrdAmb.fr3", "PersCrdAmb255.fr3", "PersCrdDSEndLst.fr3",
                          "PersTalonAmb834.fr3", "PersTalonAmb834OKVD.fr3"})
      QFile(ReportDir() + QLatin1String(t)).open(QIODevice::WriteOnly);
    gReportPrm = TReportPrm();
    // Only patient 100 gets a card. The number, the suffix and the extended number differ, so a
    // print that fills the wrong field of the block is noticed.
    ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_NMB_EXT, PRSCRD_DT_BEG, "
                   "PRSCRD_IN_ARCHIVE) VALUES (100, 10, '15', 'А', '15Е', '01.02.2016', 0)"});
  }
  void TearDown() override {
    for (void*& h : gPlugInHandles) DllFree(h);
    SetReportDir(QString());
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    PersActTest::TearDown();
  }
  QStringList Calls() {
    // The libraries are freed before the log is read. The log is then reduced to the names of the
    // reports that ran and removed, so that each call returns only what was run since the last
    // one.
    for (void*& h : gPlugInHandles) DllFree(h);
    QFile f(FTmp.filePath(QStringLiteral("calls.log")));
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
      for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        if (l.contains(".RunReport")) out << l.section(' ', 0, 0);
    f.remove();
    return out;
  }
  // Writes the answers for the doubles' dialogs and points them to the file. Each call replaces
  // the earlier answers, so it is made anew before every print.
  void Answer(const char* answers) {
    QFile f(FTmp.filePath(QStringLiteral("answers")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(answers);
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(f.fileName()));
  }
  QTemporaryDir FTmp;
};

TEST_F(PersPrintTest, PatientAndCardPrintsFillTheBlockAndRunTheirReports) {
  gGlbVar->TppCdOms = 7;
  Search(0);
  At(100);
  struct Case {
    const char* Action;
    const char* Call;
    std::function<void()> Check;
  };
  const QDate work = gPrivVar->DtWork;
  // Each check looks at the field its print is known to set. The certificate prints take the
  // working date or the payment type 7 set above, the card prints take the department and the
  // number of the card.
  const Case cases[] = {
      {"actPersConsentVaccin", "Brindle.RunReport069", [] { EXPECT_EQ(gReportPrm.PrsCd, 100); }},
      {"actRepPrsMedCertifIll", "Brindle.RunReport069", [work] { EXPECT_EQ(PrmToDate(gReportPrm.DtRep), work); }},
      {"actRepPrsMedCertifOMS", "Vantrel.RunReport036", [] { EXPECT_EQ(gReportPrm.TppId, 7); }},
      {"actRepPrsMedCertifPay", "Vantrel.RunReport037", [work] { EXPECT_EQ(PrmToDate(gReportPrm.Dt), work); }},
      {"actRepPrsMedRef086", "Vantrel.RunReport039", [] { EXPECT_EQ(gReportPrm.PrsCd, 100); }},
      {"actPersCrdAmb", "Brindle.RunReport058",
       [] {
         EXPECT_EQ(gReportPrm.PodrId, 10);
         EXPECT_EQ(gReportPrm.PrsCrdNmb.Get(), QStringLiteral("15"));
         EXPECT_EQ(gReportPrm.PrsCrdSuffCd.Get(), QStringLiteral("А"));
         EXPECT_EQ(gReportPrm.PageNmb, 3);  // unchanged
       }},
      {"actPersCrdAmb255", "Brindle.RunReport061", [] { EXPECT_EQ(gReportPrm.PageNmb, 1); }},
      {"actPersCrdDSEndLst", "Brindle.RunReport067", [] { EXPECT_EQ(gReportPrm.PodrId, TReportPrm().PodrId); }},
      {"actPersTalonAmb834Empty", "Brindle.RunReport101",
       [] {
         // The blank coupon must carry nobody's data: patient, speciality and card number are
         // empty although patient 100 is the current one.
         EXPECT_EQ(gReportPrm.PrsCd, -1);
         EXPECT_EQ(gReportPrm.MdSpcCd, -1);
         EXPECT_TRUE(gReportPrm.PrsCrdNmb.Get().isEmpty());
       }},
      {"actPersTalonAmb834DRAVIK", "Brindle.RunReport101",
       [] {
         EXPECT_EQ(gReportPrm.PrsCd, 100);
         // The number is put together from a prefix, the card number 15 and the suffix А, while
         // the extended number is handed over as stored.
         EXPECT_EQ(gReportPrm.PrsCrdNmb.Get(), QStringLiteral("Д.15.А"));
         EXPECT_EQ(gReportPrm.PrsCrdNmbExt.Get(), QStringLiteral("15Е"));
         EXPECT_EQ(gReportPrm.PageNmb, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Action);
    gReportPrm = TReportPrm();
    // No print sets 3 itself, so the value tells the prints that choose a page, which end at 1,
    // from those that leave the field alone.
    gReportPrm.PageNmb = 3;
    Answer("1,0");  // the parameter dialog once, then no more
    ASSERT_TRUE(Act(c.Action)->isEnabled());
    Act(c.Action)->trigger();
    EXPECT_EQ(Calls(), QStringList{QString::fromLatin1(c.Call)});
    c.Check();
  }
}

// The block as a contract print and a signed print for patient 300 left it.
static void LeaveBlockAtAContractAndRepresentativeOf300() {
  gReportPrm.PrsCd = 300;
  gReportPrm.PrsRepresId = 200;
  gReportPrm.CntrctId.Set(77);
}

TEST_F(PersPrintTest, PatientPrintsHandThePatientWithoutAnEarlierContractOrRepresentative) {
  // These templates are missing from the common set, and without them the prints below would stop
  // at the check for the file.
  for (const char* t : {"PrsConsentMedKVD.fr3", "PrsIDSPay.fr3", "PrsDenialVaccin.fr3", "PrsConsentPsych.fr3",
                        "PrsRefusalPsych.fr3", "PrsConsentCovid19.fr3"})
    QFile(ReportDir() + QLatin1String(t)).open(QIODevice::WriteOnly);
  Search(0);
  At(100);
  for (const char* action : {"actPersConsentMedKVD", "actPersConsentPMU", "actPersConsentVaccin", "actPersDenialVaccin",
                             "actRepPrsConsentPsych", "actRepPrsRefusalPsych", "actRepPrsMedCertifIll",
                             "actPersConsentCovid19"}) {
    SCOPED_TRACE(action);
    gReportPrm = TReportPrm();
    // The block is global and keeps what the last print wrote. It is dirtied before each action,
    // so every one of them has to clear the contract and the representative itself.
    LeaveBlockAtAContractAndRepresentativeOf300();
    Answer("1,0");  // the parameter dialog once, then no more
    Act(action)->trigger();
    EXPECT_EQ(Calls(), QStringList{"Brindle.RunReport069"});
    EXPECT_EQ(gReportPrm.PrsCd, 100);
    // The value -1 says that the patient signs himself, and a null contract says that there is
    // none.
    EXPECT_EQ(gReportPrm.PrsRepresId, -1);
    EXPECT_TRUE(VarIsNull(gReportPrm.CntrctId.Get()));
  }
}

// While a report is being built (its progress form lets the window work),
// the patient's prints are refused with the message before they write the
// block: no report runs, no signer is asked, the block stays as it was.
TEST_F(PersPrintTest, PrintsWaitForAReportBeingBuilt) {
  Search(0);
  At(100);
  gReportPrm = TReportPrm();
  LeaveBlockAtAContractAndRepresentativeOf300();
  gReportPrm.PageNmb = 3;
  gReportPrm.RepFileName.Set(QStringLiteral("Building.fr3"));
  // The guard marks a report as being built for as long as it lives, which is up to the end of the
  // test. All prints of the loop below therefore meet a running report.
  TReportBuildGuard building;
  // A signer's dialog, were it shown, is noted and cancelled (by a timer of this test only).
  bool asked = false;
  // A signer's dialog would block the trigger, and no code after it would run. The timer also
  // fires inside the dialog's own event loop, so it can note the dialog and dismiss it.
  QTimer signer;
  QObject::connect(&signer, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<TfrmPrmPrsRepres*>(QApplication::activeModalWidget())) {
      asked = true;
      d->reject();
    }
  });
  signer.start(20);
  // One print of each sort: a certificate, a consent without a signer, a card print and a consent
  // that normally asks for the signer.
  for (const char* name : {"actRepPrsMedCertifOMS", "actPersConsentVaccin", "actPersCrdAmb255", "actPersConsentPrint"}) {
    SCOPED_TRACE(name);
    Boxes.Clear();
    Act(name)->trigger();
    EXPECT_EQ(Boxes.Texts(), QStringList{"Отчет уже формируется. Дождитесь окончания его формирования!"});
    EXPECT_FALSE(asked);
    EXPECT_TRUE(Calls().isEmpty());
    // Each field still has the value given before the loop. The refusal comes before the first
    // write, since the running report may still read the block.
    EXPECT_EQ(gReportPrm.PrsCd, 300);
    EXPECT_EQ(gReportPrm.PrsRepresId, 200);
    EXPECT_EQ(gReportPrm.CntrctId.Get().toInt(), 77);
    EXPECT_EQ(gReportPrm.PageNmb, 3);
    EXPECT_EQ(gReportPrm.TppId, TReportPrm().TppId);
    EXPECT_EQ(gReportPrm.RepFileName.Get(), QStringLiteral("Building.fr3"));
  }
}

TEST_F(PersPrintTest, SignedDocumentsAskTheSignerAndPrintThePatientsNumber) {
  Search(0);
  At(100);
  for (const char* name : {"actPersConsentPrint", "actPersConsentMed"}) {
    SCOPED_TRACE(name);
    gReportPrm = TReportPrm();
    // The number of a representative from some earlier print. As the patient signs himself here,
    // it has to be replaced by -1.
    gReportPrm.PrsRepresId = 55;
    QString title;
    QDate date;
    OnModal<TfrmPrmPrsRepres>([&](TfrmPrmPrsRepres* d) {
      title = d->windowTitle();
      d->dtTmPckDtConsent->setDate(QDate(2024, 5, 6));
      d->RunClick([d] { d->OkClick(); });
      date = d->DtConsent();
    });
    Act(name)->trigger();
    // The dialog takes its title from the action, so the user sees which document he is about to
    // sign.
    EXPECT_EQ(title, Act(name)->text());
    EXPECT_EQ(Calls(), QStringList{"Brindle.RunReport069"});
    EXPECT_EQ(gReportPrm.PrsCd, 100);
    EXPECT_EQ(gReportPrm.PrsRepresId, -1);
    EXPECT_EQ(PrmToDate(gReportPrm.DtRep), QDate(2024, 5, 6));
    EXPECT_EQ(date, QDate(2024, 5, 6));
  }
}

TEST_F(PersPrintTest, SignedByARepresentativeTheRepresentativesNumberIsPrinted) {
  // Makes patient 100 the representative of patient 200, the only one there is to choose.
  ExecCommitted({"INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (200, 100, 1)"});
  Search(0);
  At(200);
  const struct {
    const char* Action;
    bool Duplex;
    const char* Template;
  } cases[] = {{"actPersConsentPrint", false, "PrsConsentPar.fr3"},
               {"actPersConsentMed", true, "PrsConsentMedParDuplex.fr3"},
               {"actPersConsentVIC", false, "PrsConsentVICPar.fr3"},
               {"actPersDenialMed", false, "PrsDenialMedPar.fr3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    gReportPrm = TReportPrm();
    gReportPrm.IsDuplexPrint = c.Duplex;
    // Starts as the opposite of the expected value, so the check below fails if the dialog never
    // came up.
    bool duplexShown = !c.Duplex;
    OnModal<TfrmPrmPrsRepres>([&](TfrmPrmPrsRepres* d) {
      duplexShown = d->chBxDuplexPrint->isChecked();
      d->rbRepres->click();
      // The second handler is registered from inside the first, just before the click that opens
      // the list of representatives over the signer's dialog.
      OnModal<TfrmPersRepres>([](TfrmPersRepres* p) { p->btnOk->click(); });
      d->btnPrsRepresSelect->click();
      d->RunClick([d] { d->OkClick(); });
    });
    Act(c.Action)->trigger();
    EXPECT_EQ(Calls(), QStringList{"Brindle.RunReport069"});
    EXPECT_EQ(duplexShown, c.Duplex);
    EXPECT_EQ(gReportPrm.PrsCd, 200);
    EXPECT_EQ(gReportPrm.PrsRepresId, 100);
    EXPECT_EQ(gReportPrm.IsDuplexPrint, c.Duplex);
    // The template depends on who signs and on the duplex choice: a representative gives the name
    // ending in Par, and duplex printing adds Duplex to it.
    EXPECT_TRUE(gReportPrm.RepFileName.Get().endsWith(QString::fromUtf8(c.Template)))
        << gReportPrm.RepFileName.Get().toStdString();
  }
}

TEST_F(PersPrintTest, StatisticShowsTheDependentRowsUnderThePatientsTitle) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_DIST_REPORT_DIR "/MsgLog.fr3"), ReportDir() + "MsgLog.fr3"));
  TRepRecorder recorder;
  RepSetRecorder(&recorder);
  int shown = 0;
  // Setting the handler returns the previous one, which is put back right after the print. The
  // report is counted here and not shown.
  const TRepShowHandler old = RepSetShowHandler([&shown](TfrxReport&) { ++shown; });
  Search(0);
  At(900);
  Act("actPersStatistic")->trigger();
  RepSetShowHandler(old);
  RepSetRecorder(nullptr);
  EXPECT_EQ(shown, 1) << Boxes.Texts().join('|').toStdString();
  EXPECT_EQ(recorder.VariableAnswer(QStringLiteral("RepTitle")),
            QVariant(QStringLiteral("Для пациента с кодом 900 обнаружены следующие данные")));
}

TEST_F(PersPrintTest, AMissingTemplateIsReportedAndNothingRuns) {
  Search(0);
  At(100);
  Act("actPersConsentPMU")->trigger();  // PrsIDSPay.fr3 is not there
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_TRUE(Boxes.Last().contains(QStringLiteral("PrsIDSPay.fr3"))) << Boxes.Last().toStdString();
  // The template is there, the report library is not.
  QTemporaryDir noPlugIns;
  // The second way to fail: the template of this print exists, but the directory for the libraries
  // is empty. No report may run, and the user has to be told through one of the two channels.
  SetPlugInDir(noPlugIns.path());
  Boxes.Clear();
  Errors.Messages.clear();
  Act("actRepPrsMedRef086")->trigger();
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_FALSE((Boxes.Texts() + Errors.Messages).isEmpty());
  EXPECT_EQ(CurrentPrsCd(), 100);
}

TEST_F(PersPrintTest, TheReferralBlankShowsThePatientInTheReferralMode) {
  Search(0);
  At(200);
  // The starting value is no kind of the window, so the comparison fails if the referral never
  // opened.
  int kind = -1;
  QString surname;
  OnModal<TfrmViewHspLst>([&](TfrmViewHspLst* v) {
    kind = v->Kind;
    surname = v->PrsDirData.Texts[8];
    v->reject();
  });
  Act("actPersDirPrint")->trigger();
  EXPECT_EQ(kind, TfrmViewHspLst::kPrsDir);
  EXPECT_EQ(surname, QStringLiteral("Петров"));
}

TEST_F(PersPrintTest, CardPrintsAndTheBlankCouponNeedACardTheCertificatesDoNot) {
  Search(0);
  // Patient 200 has no card; the fixture gave one only to patient 100. The blank coupon counts as
  // a card print although it leaves the card number empty.
  At(200);
  for (const char* name : {"actPersCrdAmb", "actPersTalonAmb834Empty"}) EXPECT_FALSE(Act(name)->isEnabled());
  for (const char* name : {"actRepPrsMedCertifIll", "actRepPrsMedCertifOMS"}) EXPECT_TRUE(Act(name)->isEnabled());
}

// The signed prints through the real user-report library and the templates
// of Report/: the signer chosen in the parameter window, the preview of the
// prepared pages searched through its own find box, pictured.
class PersRealPrintTest : public PersActTest {
protected:
  void SetUp() override {
    PersActTest::SetUp();
    // The directory of the built libraries takes the place of the doubles, so these tests need the
    // report library and the templates of the source tree to be present.
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
    gReportPrm = TReportPrm();
  }
  void TearDown() override {
    for (void*& h : gPlugInHandles) DllFree(h);
    SetReportDir(QString());
    SetPlugInDir(QString());
    PersActTest::TearDown();
  }
  struct TPreview {
    int Shown = 0;
    QStringList Missing, Boxes;
  };
  // Triggers the action; the preview that comes up is searched for each
  // text, pictured and closed; the library's message boxes are noted.
  TPreview Print(const char* action, const QStringList& texts, const QString& screenshot) {
    return Print([this, action] { Act(action)->trigger(); }, texts, screenshot);
  }
  TPreview Print(const std::function<void()>& run, const QStringList& texts, const QString& screenshot) {
    TPreview out;
    // The run blocks in the event loops of its dialogs, and these timers work from inside them.
    // One notes and accepts message boxes, the other waits for the preview.
    QTimer boxes, preview;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        out.Boxes << box->text();
        box->accept();
      }
    });
    QObject::connect(&preview, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Other dialogs may be active before the preview, such as the signer's. They are left alone
      // and the timer tries again 50 ms later.
      if (!dlg || !dlg->isVisible() || dlg->windowTitle() != QStringLiteral("Предварительный просмотр")) return;
      // The timer is stopped before anything else. The search below opens message boxes with event
      // loops of their own, in which a running timer would enter this handler again.
      preview.stop();
      ++out.Shown;
      QLineEdit* find = nullptr;
      for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
        if (e->placeholderText() == QStringLiteral("Найти")) find = e;
      if (!find) return dlg->reject();
      for (const QString& t : texts) {
        // The box for a text that was not found is accepted by the other timer while returnPressed
        // is still being handled. One more noted box after the call therefore means that this text
        // is missing.
        const qsizetype before = out.Boxes.size();
        find->setText(t);
        Q_EMIT find->returnPressed();  // a text not found is told in a box
        if (out.Boxes.size() > before) out.Missing << t;
      }
      SaveScreenshot(*dlg, screenshot);
      dlg->accept();
    });
    boxes.start(20);
    preview.start(50);
    run();
    return out;
  }
};

// Report 10 (the patient signs) and report 13 (the representative signs the
// consent to medical intervention) print the data block of their templates.
TEST_F(PersRealPrintTest, TheSignedConsentsPrintFromTheRealLibrary) {
  ExecCommitted({"INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (200, 100, 1)"});
  Search(0);
  At(100);
  OnModal<TfrmPrmPrsRepres>([](TfrmPrmPrsRepres* d) {
    d->dtTmPckDtConsent->setDate(QDate(2024, 5, 6));
    d->RunClick([d] { d->OkClick(); });
  });
  TPreview self = Print("actPersConsentPrint",
                        {"Согласие на обработку персональных данных", "Иванова Анна Петровна", "15.03.1980",
                         "06.05.2024"},
                        QStringLiteral("PrsConsent"));
  EXPECT_EQ(self.Shown, 1) << self.Boxes.join('|').toStdString();
  EXPECT_TRUE(self.Missing.isEmpty()) << self.Missing.join('|').toStdString();
  EXPECT_TRUE(gReportPrm.RepFileName.Get().endsWith(QStringLiteral("/PrsConsent.fr3")))
      << gReportPrm.RepFileName.Get().toStdString();
  // Neither the search nor the print itself raised a message box.
  EXPECT_EQ(self.Boxes.size(), 0) << self.Boxes.join('|').toStdString();

  At(200);
  // The block is cleared between the two prints, so that the second one cannot profit from values
  // the first one left.
  gReportPrm = TReportPrm();
  OnModal<TfrmPrmPrsRepres>([](TfrmPrmPrsRepres* d) {
    d->dtTmPckDtConsent->setDate(QDate(2024, 5, 7));
    d->rbRepres->click();
    OnModal<TfrmPersRepres>([](TfrmPersRepres* p) { p->btnOk->click(); });
    d->btnPrsRepresSelect->click();
    d->RunClick([d] { d->OkClick(); });
  });
  // The pages must name the patient, the representative, the relation and the date. The last text
  // is on no page and is expected to be missing.
  TPreview repres = Print("actPersConsentMed",
                          {"Согласие на медицинское вмешательство", "Петров Иван Сергеевич", "Иванова Анна Петровна",
                           "(Мать)", "07.05.2024", "Нет такого текста"},
                          QStringLiteral("PrsConsentMedPar"));
  EXPECT_EQ(repres.Shown, 1) << repres.Boxes.join('|').toStdString();
  // A text that is not on the pages is told, so the search proves the pages.
  EXPECT_EQ(repres.Missing, QStringList{"Нет такого текста"});
  EXPECT_EQ(gReportPrm.PrsRepresId, 100);
  EXPECT_TRUE(gReportPrm.RepFileName.Get().endsWith(QStringLiteral("/PrsConsentMedPar.fr3")))
      << gReportPrm.RepFileName.Get().toStdString();
}

// The consent among the registration documents of 100 after a contract print
// of 300: the contract's payer is not on it.
TEST_F(PersRealPrintTest, RegistrationConsentNamesNoEarlierContractsPayer) {
  // The id 77 is the one the helper leaves in the block, and the payer's surname occurs nowhere
  // else in the data. Found on the page, it could only come from this contract.
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, "
                 "PRS_ID, LPU_ID, CNTRCT_PAR_SURNAME, CNTRCT_PAR_NAME) VALUES (77, 3, 'ПМУ-300', '01.05.2024', "
                 "'31.05.2024', 3, 300, 1, 'Заказчикова', 'Вера')"});
  Search(0);
  At(100);
  TDtMdPers* dm = Frm->DtMdPers;
  // The documents are printed by calling the data module directly and not through an action, so
  // the patient has to be loaded by hand first.
  dm->Person->SetId(100);
  ASSERT_TRUE(dm->Person->LoadOnDate(gPrivVar->DtWork));
  LeaveBlockAtAContractAndRepresentativeOf300();
  OnModal<TfrmRepPrmCheckLst>([](TfrmRepPrmCheckLst* f) {
    TCheckListBox* box = f->frameChLstBox->chLstBox;
    // Only the first document of the list stays ticked, which leaves one preview to wait for.
    for (int i = 0; i < box->Count(); ++i) box->SetChecked(i, i == 0);
    f->btnOk->click();
  });
  // Both dialogs come up within the one call, the list of documents and then the signer, so both
  // handlers have to be in place before the print starts.
  OnModal<TfrmPrmPrsRepres>([](TfrmPrmPrsRepres* d) { d->RunClick([d] { d->OkClick(); }); });
  TPreview p = Print([dm] { dm->PrintRgstrDocs(); }, {"Иванова Анна Петровна", "Заказчикова"},
                     QStringLiteral("PrsConsentRgstrDocs"));
  EXPECT_EQ(p.Shown, 1) << p.Boxes.join('|').toStdString();
  // The patient's own name was found and only the payer's was not. An empty or unreadable page
  // would have left both names missing.
  EXPECT_EQ(p.Missing, QStringList{"Заказчикова"});
}

// The vaccination consent of 100 after a contract print of 300 whose contract
// names a representative: neither the contract nor its representative is on it.
TEST_F(PersRealPrintTest, APatientPrintCarriesNoContractOfAnEarlierPrint) {
  // The contract exists in the database with its payer, so a print that still carried the id 77
  // would be able to load the name and show it.
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, "
                 "PRS_ID, LPU_ID, CNTRCT_PAR_SURNAME, CNTRCT_PAR_NAME) VALUES (77, 3, 'ПМУ-300', '01.05.2024', "
                 "'31.05.2024', 3, 300, 1, 'Заказчикова', 'Вера')"});
  Search(0);
  At(100);
  LeaveBlockAtAContractAndRepresentativeOf300();
  gReportPrm.PrsRepresId = -1;  // the contract print leaves no representative of its own
  TPreview p = Print("actPersConsentVaccin", {"Иванова Анна Петровна", "Заказчикова"}, QStringLiteral("PrsConsentVaccin"));
  EXPECT_EQ(p.Shown, 1) << p.Boxes.join('|').toStdString();
  EXPECT_EQ(p.Missing, QStringList{"Заказчикова"});
}

// The menu command of the main window opens the one register window.
class PersMenuTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    RegisterRegisterForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    FWndList = std::make_unique<TStringList>();
    // The facade is handed the main window's toolbar and the list of windows, so both are made
    // before it. TearDown deletes it first for the same reason.
    gFormFacade = new TFormFacade(DtMdObj(), FWndList.get(), Main->toolBarWnd);
  }
  void TearDown() override {
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    PersTest::TearDown();
  }
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> FWndList;
};

TEST_F(PersMenuTest, TheCommandOpensTheWindowAndASecondOneBringsTheSameForward) {
  const QString path = QStringLiteral("Файл|Регистратура");
  // The menu entry must exist before its state is asked for, and it is enabled because the
  // register's forms were registered in SetUp.
  ASSERT_NE(Main->CommandAction(path), nullptr);
  EXPECT_TRUE(Main->CommandAction(path)->isEnabled());
  const TMenuCmd* cmd = nullptr;
  for (const TMenuCmd& c : MenuCmdTable())
    if (QString::fromUtf8(c.Path) == path) cmd = &c;
  ASSERT_NE(cmd, nullptr);
  Main->RunCommand(*cmd);
  auto* first = FindOwnedForm<TfrmPers>(Main.get());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Регистратура"));
  // The window opened by the menu is also the one the global frmPers refers to, which is how other
  // windows reach it.
  EXPECT_EQ(frmPers.data(), first);
  Main->RunCommand(*cmd);
  // The second run found the open window and made no other, so a search already done in it is not
  // lost.
  EXPECT_EQ(Main->findChildren<TfrmPers*>().size(), 1);
  EXPECT_EQ(FindOwnedForm<TfrmPers>(Main.get()), first);
  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The global reference becomes null with the deleted window, so code that asks it after the
  // close does not reach a freed object.
  EXPECT_EQ(frmPers.data(), nullptr);
}

#include "test_Pers.moc"
