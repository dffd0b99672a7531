// The case list window of patient 1 driven offscreen: case 50 (examination
// kinds, visit service 81 bound), 55 (open, nothing bound), 56 (closed), 57
// (in a registry period closed for editing) and 58 (in a closed period);
// the free visit service 91.
#include "AnswFixture.h"
#include "AppProc.h"
#include "AppType.h"
#include "DllProc.h"
#include "AppDef.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DMPersSluch.h"
#include "DMPersSluchEdt.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PersForms.h"
#include "PersSluch.h"
#include "PersSluchAnsw.h"
#include "PersSluchAnswRslt.h"
#include "PersSluchEdt.h"
#include "PersSluchMdExm.h"
#include "PersSluchPrmClose.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "UnFormFacade.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "PrintQString.h"

namespace {
// Rows come before the rows that refer to them: registry items 70 and 71 before cases 57 and 58,
// visit 90 before its service 91 and that service's diagnosis. Item 70 has only
// OSSIDHDITM_EDIT_CLOSED set and item 71 only OSSIDHDITM_CLOSED, so 57 and 58 show the two kinds
// of closing apart. The user's REESTR_ENABLED of 0 matters for the refused reopening of case 56.
const QStringList cCases = {
    "INSERT INTO USGRANT (USER_ID, USER_NAME, REESTR_ENABLED) VALUES (1, 'SYSDBA', 0)",
    "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) VALUES (70, 2, "
    "202402, 0, 1)",
    "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) VALUES (71, 2, "
    "202401, 1, 0)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, PRSSL_DT_CREATE) "
    "VALUES (55, 1, 3, 2, 0, 0, 0, '02.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, PRSSL_DT_CREATE, "
    "PRSSL_DT_BEG, PRSSL_DT_END) VALUES (56, 1, 3, 2, 0, 0, 0, '03.03.2024', '03.03.2024', '10.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, PRSSL_DT_CREATE, "
    "OSSIDHDITM_ID) VALUES (57, 1, 3, 2, 0, 0, 0, '04.03.2024', 70)",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (57, 3)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, PRSSL_DT_CREATE, "
    "OSSIDHDITM_ID) VALUES (58, 1, 3, 2, 0, 0, 0, '05.03.2024', 71)",
    "UPDATE USL SET USL_IN_PRSSL = 1 WHERE USL_CD = 901",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, MDHLPFRM_ID) VALUES (90, 1, '06.03.2024', 7, 2, 3)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (91, 90, 901, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (11, 91, 'Z00.0', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (30, 'C16', 'C16', "
    "'Рак желудка', 1, 0)",
};

// The stand-in of the visit editor: keeps the block it was given.
class TfrmPersVisEdtStandIn : public TFormBase, public IPrsVisEdtForm {
public:
  explicit TfrmPersVisEdtStandIn(QWidget* owner) : TFormBase(owner) {}
  bool SetPrm(TPrmPrsVisEdt* prm) override {
    Given = *prm;
    return true;
  }
  // Static, so a test can read the block without finding the editor first. It is a copy that each
  // SetPrm overwrites, so only the latest call is seen.
  static inline TPrmPrsVisEdt Given;
};

// The tests share one window on patient 1, opened over the rows of cCases. They move the case list
// with Go, trigger the window's actions, answer dialogs through OnModal, and read the outcome from
// Boxes, the datasets and the database.
class PersSluchWinTest : public AnswTest {
protected:
  // The rows are committed before the window exists, so its first load already finds them. The
  // data module is set before DoCreate and the patient after it, and the patient must have loaded
  // by then.
  void SetUp() override {
    AnswTest::SetUp();
    ExpectBoxes = true;
    ExecCommitted(cCases);
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(1);
    ASSERT_TRUE(Person->LoadOnDate(cWorkDate));
    Win = new TfrmPersSluch();
    Win->SetDtMdObj(DtMdObj());
    Win->DoCreate();
    Win->SetPerson(Person.get());
    Win->show();
  }
  // The window was given the raw pointer of Person, so it goes first. Win is a QPointer: if a test
  // has already closed and freed the window it is null, and deleting null does nothing.
  void TearDown() override {
    delete Win;
    Person.reset();
    AnswTest::TearDown();
  }
  TIBQuery* Cases() const { return Win->DtMd()->IBqryPersSluch; }
  // The assertion leaves only this helper, not the calling test, which then runs on with whatever
  // row is current; the printed id tells which case was not found. UpdateActions brings the
  // enabled states in line with the new row at once.
  void Go(int prsSlId) {
    ASSERT_TRUE(Cases()->Locate("PRSSL_ID", prsSlId)) << prsSlId;
    Win->UpdateActions();
  }
  int Section(const char* field) const { return Win->dbgEhPersSluch->DataModel()->FieldColumn(QLatin1String(field)); }
  // Clearing first leaves exactly one row selected. The row counts from 0 while RecNo counts from
  // 1, so callers pass RecNo() - 1.
  static void SelectRow(TDBGridEh* g, int row) {
    g->ClearSelection();
    g->selectionModel()->select(g->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  std::unique_ptr<TPerson> Person;
  QPointer<TfrmPersSluch> Win;
};
}  // namespace

TEST_F(PersSluchWinTest, ActionsFollowTheCurrentCase) {
  EXPECT_EQ(Win->lblPersDescr->text(), "1, Иванова Анна Петровна, Ж, 15.03.1980");
  // Case 50 of the base fixture and the four inserted here: 55, 56, 57 and 58.
  EXPECT_EQ(Cases()->RecordCount(), 5);
  // The oncology cases window is not registered in this program.
  EXPECT_FALSE(Win->actPrsSlOnc->isEnabled());
  // Some columns serve several actions: Edit also stands for reopening and for print action 2, and
  // Answ for both questionnaire actions. An action that stops sharing its condition needs a column
  // of its own.
  const struct {
    int Case;
    bool Edit, Delete, CloseCase, MdExm, Answ, Psych;
  } cases[] = {
      {50, true, false, true, true, true, false},     // a bound service keeps it
      {55, true, true, true, true, false, false},     // no examination kinds
      {56, true, false, false, true, false, true},    // closed
      {57, false, false, false, true, false, false},  // a period closed for editing
  };
  for (const auto& c : cases) {
    Go(c.Case);
    EXPECT_EQ(Win->actEdit->isEnabled(), c.Edit) << c.Case;
    EXPECT_EQ(Win->actDelete->isEnabled(), c.Delete) << c.Case;
    EXPECT_EQ(Win->actCloseCase->isEnabled(), c.CloseCase) << c.Case;
    EXPECT_EQ(Win->actUncloseCase->isEnabled(), c.Edit) << c.Case;
    EXPECT_EQ(Win->actMdExm->isEnabled(), c.MdExm) << c.Case;
    EXPECT_EQ(Win->actAnsw->isEnabled(), c.Answ) << c.Case;
    EXPECT_EQ(Win->actAnswRslt->isEnabled(), c.Answ) << c.Case;
    EXPECT_EQ(Win->PrintActions[5]->isEnabled(), c.Psych) << c.Case;
    EXPECT_EQ(Win->PrintActions[2]->isEnabled(), c.Edit) << c.Case;
  }
  // Binding needs selected free rows and an open case.
  SelectRow(Win->dbgEhPersVisMed, 0);
  // The selected visit row stays the same through both checks, so only the change from open case
  // 55 to closed case 56 can disable the binding.
  Go(55);
  EXPECT_TRUE(Win->actLink->isEnabled());
  Go(56);
  EXPECT_FALSE(Win->actLink->isEnabled());
  // The rows of the closed periods in their colours (when not current).
  Go(50);
  TField* idField = Cases()->FieldByName("PRSSL_ID");
  // Takes the row number while the case is current, then moves back to 50 before asking for the
  // colour, since the current row is not painted with the period's colour. RecNo is reduced by 1
  // for the zero-based grid row.
  const auto colour = [this, idField](int prsSlId) {
    Cases()->Locate("PRSSL_ID", prsSlId);
    const int row = Cases()->RecNo() - 1;
    Cases()->Locate("PRSSL_ID", 50);
    return Win->dbgEhPersSluch->CellParams(row, idField).Background;
  };
  EXPECT_EQ(colour(57), QColor(0xC0, 0xDC, 0xC0));
  EXPECT_EQ(colour(58), QColor(0xA6, 0xCA, 0xF0));
  // An invalid colour means that the grid sets no background of its own for the row.
  EXPECT_FALSE(colour(55).isValid());
  SaveScreenshot(*Win, "frmPersSluch");
}

TEST_F(PersSluchWinTest, TitleButtonsReopenInTheirOrder) {
  // The C_ columns are sorted by a real field of the query: the description column, for example,
  // goes by the start date. Ascending order adds no suffix.
  EXPECT_EQ(TfrmPersSluch::OrderText("C_OSSIDHD_ID", Qt::AscendingOrder), "PrsSl.OSSIDHD_ID");
  EXPECT_EQ(TfrmPersSluch::OrderText("C_PRSSL_DESCR", Qt::DescendingOrder), "PrsSl.PRSSL_DT_BEG DESC");
  Win->SortByColumn(Section("PRSSL_ID"));
  // The second click on the same title turns the order round, which puts case 58, the highest id,
  // first. A click on another title starts ascending again, as the start date shows below.
  Win->SortByColumn(Section("PRSSL_ID"));
  EXPECT_TRUE(Cases()->SQL().endsWith("ORDER BY PrsSl.PRSSL_ID DESC"));
  Cases()->First();
  EXPECT_EQ(Cases()->FieldByName("PRSSL_ID")->AsInteger(), 58);
  Win->SortByColumn(Section("PRSSL_DT_BEG"));
  EXPECT_TRUE(Cases()->SQL().endsWith("ORDER BY PrsSl.PRSSL_DT_BEG"));
  // A column without a title button changes nothing.
  Win->SortByColumn(Section("DSUN_CD"));
  EXPECT_TRUE(Cases()->SQL().endsWith("ORDER BY PrsSl.PRSSL_DT_BEG"));
}

// After a change the reminder follows the oncology record, as after adding.
TEST_F(PersSluchWinTest, ChangeRemindsOfAnOncologyCaseOnlyWithoutOne) {
  // Visit service 81 is bound to case 50, so its new diagnosis makes 50 a case that needs the
  // reminder.
  ExecCommitted({"UPDATE VISITDS SET DSUN_CD = 'C16' WHERE VISUSL_ID = 81"});
  // The pass without a record has to come first: the record inserted in the second pass stays in
  // the database.
  for (bool exists : {false, true}) {
    if (exists) ExecCommitted({"INSERT INTO PERSSLONC (PRSSLONC_ID, DSUN_CD, PRSSL_ID, PRSSLONC_SUSP) VALUES (1, 'C16', 50, 0)"});
    Go(50);
    Boxes->Clear();
    // The editor is closed as accepted without any edit, so only what the window does after a
    // change is tested.
    OnModal<TfrmPersSluchEdt>([](TfrmPersSluchEdt* d) { d->done(QDialog::Accepted); });
    Win->actEdit->trigger();
    EXPECT_EQ(Cases()->FieldByName("PRSSL_ID")->AsInteger(), 50);
    EXPECT_EQ(Boxes->Texts(), exists ? QStringList() : QStringList{"Не забудьте создать случай ЗНО!"});
  }
}

// Adding saves a case through the editor: it becomes the current row, and
// the reminder follows the oncology record of its services' diagnosis.
TEST_F(PersSluchWinTest, AddLocatesTheNewCaseAndRemindsOnlyWithoutAnOncologyRecord) {
  ExecCommitted({"UPDATE VISITDS SET DSUN_CD = 'C16' WHERE VISUSL_ID = 91", "UPDATE USL SET SELR_CD = 3 WHERE USL_CD = 901"});
  for (bool exists : {false, true}) {
    // Stays -1 if the editor never opens or its handler stops early, and the assertion after the
    // trigger then reports it with the boxes shown.
    int saved = -1;
    OnModal<TfrmPersSluchEdt>([&](TfrmPersSluchEdt* d) {
      TIBQuery* row = d->DtMd()->IBqryPrsSlEdt;
      row->FieldByName("TPP_CD")->SetValue(3);
      row->FieldByName("USL_CD_JOIN")->SetValue("A02");
      // Applying saves the case but keeps the editor open. The new id is needed to bind the
      // service and add the oncology record before OK, because the reminder looks at both once the
      // editor has closed.
      d->actApplyExecute();
      saved = d->DtMd()->PrsSl()->Id();
      // The visits page of the editor binds the service to the saved case.
      ExecCommitted({QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = %1 WHERE VISUSL_ID = 91").arg(saved)});
      if (exists)
        ExecCommitted({QStringLiteral("INSERT INTO PERSSLONC (PRSSLONC_ID, DSUN_CD, PRSSL_ID, PRSSLONC_SUSP) VALUES (1, "
                                      "'C16', %1, 0)")
                           .arg(saved)});
      d->actOkExecute();
      if (d->isVisible()) {  // refused: leave without saving
        // The answer is queued before reject, so a question about unsaved changes cannot keep the
        // modal editor open.
        Boxes->QueueAnswer(true);
        d->reject();
      }
    });
    Boxes->Clear();
    Win->actAdd->trigger();
    ASSERT_GT(saved, 0) << exists << ": " << Boxes->Texts().join(" | ").toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT PRS_CD FROM PERSSLUCH WHERE PRSSL_ID = %1").arg(saved)).toInt(), 1);
    EXPECT_EQ(Cases()->FieldByName("PRSSL_ID")->AsInteger(), saved) << exists;
    EXPECT_EQ(Boxes->Texts(), exists ? QStringList() : QStringList{"Не забудьте создать случай ЗНО!"});
  }
  // The five cases from SetUp and one added in each of the two passes. In the second pass service
  // 91 simply moves from the first new case to the second.
  EXPECT_EQ(Cases()->RecordCount(), 7);
}

// Closing runs the closing dialog on the current case: OK closes it, Cancel leaves it open.
TEST_F(PersSluchWinTest, CloseCaseThroughTheClosingDialog) {
  // Sets up the goal, its link to service 900 and the fields of the case and of visit 80, so that
  // the pass with OK can close the case.
  ExecCommitted({"INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (5, '1.1', 'Посещение', "
                 "'01.01.2020')",
                 "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (900, 5)",
                 "UPDATE PERSSLUCH SET VISGL_ID = 5, PRSSL_USL_PAY = 0 WHERE PRSSL_ID = 50",
                 "UPDATE VISITMED SET RSLTOBR_ID = 301, ISHDZAB_ID = 302, PRFMD_ID = 97 WHERE VISMD_CD = 80"});
  // Cancel is tried first, because the pass with OK closes case 50 and so disables the action that
  // both passes need.
  for (bool ok : {false, true}) {
    Go(50);
    ASSERT_TRUE(Win->actCloseCase->isEnabled());
    Boxes->Clear();
    bool shown = false;
    OnModal<TfrmPersSluchPrmClose>([&](TfrmPersSluchPrmClose* d) {
      shown = true;
      (ok ? d->btnOk : d->btnCancel)->click();
      // If OK is refused the dialog stays open, and without this Cancel the trigger would never
      // return. The date check below then fails and prints the refusal.
      if (d->isVisible()) d->btnCancel->click();
    });
    Win->actCloseCase->trigger();
    EXPECT_TRUE(shown);
    // A null end date converts to an invalid QDate, which equals QDate(). With OK the case ends on
    // 5 March 2024, a date that the test itself never enters.
    EXPECT_EQ(Value("SELECT PRSSL_DT_END FROM PERSSLUCH WHERE PRSSL_ID = 50").toDate(),
              ok ? QDate(2024, 3, 5) : QDate())
        << Boxes->Texts().join(" | ").toStdString();
    // The list is reopened after the closing.
    Go(50);
    EXPECT_EQ(Win->actCloseCase->isEnabled(), !ok);
  }
}

TEST_F(PersSluchWinTest, DeleteLinkAndUnlink) {
  Go(55);
  Boxes->Clear();
  // The queued refusal serves the first question only. The second deletion has no queued answer
  // and goes through, so an unqueued question counts as confirmed.
  Boxes->QueueAnswer(false);
  Win->actDelete->trigger();
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 55"), 1);
  Win->actDelete->trigger();
  EXPECT_EQ(Boxes->Texts(), (QStringList{"Удалить запись с 'Код случ': 55?", "Удалить запись с 'Код случ': 55?"}));
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 55"), 0);
  // With 55 gone, the list stands on the last of the four remaining cases.
  EXPECT_EQ(Cases()->RecNo(), Cases()->RecordCount());

  Go(50);
  Boxes->Clear();
  SelectRow(Win->dbgEhPersVisMed, 0);
  Win->UpdateActions();
  ASSERT_TRUE(Win->actLink->isEnabled()) << Win->dbgEhPersVisMed->SelectedRows().size() << " "
                                         << Win->DtMd()->IBqryPersVisMed->RecordCount();
  Win->actLink->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Привязать выделенные записи к случаю 50 ?"});
  EXPECT_EQ(Value("SELECT PRSSL_ID FROM VISITUSL WHERE VISUSL_ID = 91").toInt(), 50);
  // After binding, the window turns to the page with the services of the case, where the bound row
  // now is; unbinding turns it back to the page of free visits.
  EXPECT_EQ(Win->pgCtrl->currentIndex(), int(TfrmPersSluch::pgVisSluch));
  Boxes->Clear();
  // Case 50 also has service 81, so the row of 91 is looked up and not assumed to be the first.
  Win->DtMd()->IBqryPersVisSluch->Locate("VISUSL_ID", 91);
  SelectRow(Win->dbgEhPersVisSluch, Win->DtMd()->IBqryPersVisSluch->RecNo() - 1);
  Win->UpdateActions();
  Win->actUnlink->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Отвязать выделенные записи от случая 50 ?"});
  // Unbinding writes NULL and not 0, which toInt alone could not tell apart.
  EXPECT_TRUE(Value("SELECT PRSSL_ID FROM VISITUSL WHERE VISUSL_ID = 91").isNull());
  EXPECT_EQ(Win->pgCtrl->currentIndex(), int(TfrmPersSluch::pgVisMed));
}

TEST_F(PersSluchWinTest, QuestionnairesOpenOnTheCase) {
  Go(50);
  QString descr;
  int rows = 0;
  OnModal<TfrmPersSluchAnsw>([&](TfrmPersSluchAnsw* d) {
    descr = d->lblPrsDescr->text();
    rows = d->DtMd()->IBqryPrsSlAnsw->RecordCount();
    // Cancel must store none of the 40 rows shown, which the empty PERSSLUCHANSW at the end
    // confirms. The results window below is left with OK and does store its 13 rows.
    d->btnCancel->click();
  });
  Win->actAnsw->trigger();
  EXPECT_EQ(descr, "1, Иванова Анна Петровна, Ж, 15.03.1980");
  EXPECT_EQ(rows, 40);
  OnModal<TfrmPersSluchAnswRslt>([&](TfrmPersSluchAnswRslt* d) {
    rows = d->DtMd()->IBqryPrsSlAnswRslt->RecordCount();
    d->btnOk->click();
  });
  Win->actAnswRslt->trigger();
  EXPECT_EQ(rows, 13);
  EXPECT_EQ(Count("PERSSLUCHANSWRSLT WHERE PRSSL_ID = 50"), 13);
  EXPECT_EQ(Count("PERSSLUCHANSW"), 0);
}

TEST_F(PersSluchWinTest, PrintsOfTheCase) {
  Go(56);
  Boxes->Clear();
  // Set to true beforehand, so that the check after the first print proves that the action resets
  // it.
  gReportPrm.IsCompositeReport = true;
  Win->PrintActions[0]->trigger();
  EXPECT_FALSE(gReportPrm.IsCompositeReport);
  // The other print actions run in list order on closed case 56, and the list of reports expected
  // below depends on that order.
  for (QAction* a : Win->PrintActions.mid(1)) a->trigger();
  EXPECT_EQ(VarToStr(gReportPrm.PrsSlId.Get()), "56");
  EXPECT_EQ(Boxes->Texts(), QStringList{"В схеме обследования отсутствуют услуги с признаком 'Заголовок направления'."});
  // Report 73 asks for its format first (the double's dialog cancels).
  EXPECT_EQ(Reports(), (QStringList{"Brindle.RunReport071", "Brindle.RunReport076", "Brindle.RunReport163",
                                    "Brindle.RunReport072", "Brindle.RunReport105"}));
}

TEST_F(PersSluchWinTest, VisitEditorGetsTheBlock) {
  Go(55);
  EXPECT_FALSE(Win->actVisAdd->isEnabled());
  EXPECT_EQ(Win->actVisAdd->toolTip(), NotImplementedHint());
  // The window finds the editor by its registered class name. Without it the action is disabled
  // and shows the hint; after registering, UpdateActions is needed for the change to be seen.
  RegisterFormClass<TfrmPersVisEdtStandIn>(QStringLiteral("TfrmPersVisEdt"));
  Win->UpdateActions();
  ASSERT_TRUE(Win->actVisAdd->isEnabled());
  Win->actVisAdd->trigger();
  // A reference to the static block, so the checks after the second action read the new values
  // without fetching them again.
  const TPrmPrsVisEdt& b = TfrmPersVisEdtStandIn::Given;
  EXPECT_EQ(b.PrsId, 1);
  EXPECT_EQ(b.VisMdId, -1);
  EXPECT_EQ(VarToStr(b.PrsSlId), "55");
  EXPECT_EQ(b.OnDate, cWorkDate);
  // All four fields are 0 for a new visit; the sum checks them in one line.
  EXPECT_EQ(b.FocusKind + b.VisMode + b.UslMode + b.DSMode, 0);
  EXPECT_FALSE(b.TppEnabled);
  EXPECT_TRUE(b.UslCdEnabled);
  auto* editor = Win->findChild<TfrmPersVisEdtStandIn*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), "Посещение: -1");
  ASSERT_TRUE(Win->actVisMedEdit->isEnabled());
  // Editing passes the existing visit 90 and its service 901. The service is not bound to a case,
  // so the case id is empty, although case 55 is still current in the list.
  Win->actVisMedEdit->trigger();
  EXPECT_EQ(b.VisMdId, 90);
  EXPECT_EQ(VarToStr(b.UslId), "901");
  EXPECT_TRUE(VarIsClear(b.PrsSlId));
  EXPECT_TRUE(b.TppEnabled);
  EXPECT_EQ(std::vector<int>({b.FocusKind, b.VisMode, b.UslMode, b.DSMode}), std::vector<int>({1, 4, 1, 4}));
  // One editor per window.
  EXPECT_EQ(Win->findChildren<TfrmPersVisEdtStandIn*>().size(), 1);
}

TEST_F(PersSluchWinTest, ResultsEntryAndReopening) {
  // A case without a scheme has no results to enter.
  Go(55);
  Boxes->Clear();
  // Case 55 has no examination kinds, so the message appears and no window opens; no handler is
  // armed for one.
  Win->actMdExm->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Для случая обследования не сформирована схема."});
  // An open editable case is entered, a closed one only viewed.
  quint8 mode = 0;
  // The mode is cleared before each run, so a window that does not open leaves 0, which is neither
  // entry (1) nor viewing (4).
  const auto run = [this, &mode] {
    mode = 0;
    OnModal<TfrmPersSluchMdExm>([&mode](TfrmPersSluchMdExm* d) {
      mode = d->Mode();
      d->reject();
    });
    Win->actMdExm->trigger();
  };
  Go(50);
  run();
  EXPECT_EQ(mode, 1);
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_DT_BEG = '01.03.2024', PRSSL_DT_END = '10.03.2024' WHERE PRSSL_ID = 50"});
  // The dates were changed directly in the database, so the list is reloaded before it can treat
  // case 50 as closed.
  Win->actRefreshExecute();
  Go(50);
  run();
  EXPECT_EQ(mode, 4);
  // Reopening a case closed for editing needs the registry right.
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_EDIT_CLOSED = 1 WHERE PRSSL_ID = 56"});
  Go(56);
  Boxes->Clear();
  // The case is closed for editing and the user's REESTR_ENABLED is 0, so the reopening is refused
  // and the end date stays.
  Win->actUncloseCase->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Для данной записи изменение запрещено!"});
  EXPECT_EQ(Value("SELECT PRSSL_DT_END FROM PERSSLUCH WHERE PRSSL_ID = 56").toDate(), QDate(2024, 3, 10));
}

// An examination service type needs a working patient with an enterprise
// on the creation date; otherwise the examination window does not open.
TEST_F(PersSluchWinTest, ResultsEntryChecksTheSocialStatus) {
  // The status that counts as working is a setting, compared here with SCST_ID: 6 is refused and 5
  // passes on to the check of the place of work.
  gGlbVar->ScstIdWorking = 5;
  ExecCommitted({"UPDATE PERSSLUCH SET USL_CD = 900 WHERE PRSSL_ID = 50"});
  // The steps build on one another, since each changes the status row left by the one before: no
  // row, status 6, status 5 without a job, job 3 but beginning on 2 March, and last a beginning on
  // 1 March, which is accepted. They cannot be reordered or run alone.
  const struct {
    const char* Sql;
    QString Error;  // empty: the examination window opens
  } statuses[] = {
      {"", "Для пациента не указан 'Социальный статус'"},
      {"INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (1, 1, 6, '01.01.2020')",
       "Социальный статус пациента не соответствует значению 'Работающий', (см. Сервис->Константы)"},
      {"UPDATE PERSSOCST SET SCST_ID = 5", "Для пациента не указано значение 'Место работы'"},
      // A status begun after the creation date does not count.
      {"UPDATE PERSSOCST SET JOB_ID = 3, PRSSCST_DT_BEG = '02.03.2024'", "Для пациента не указан 'Социальный статус'"},
      {"UPDATE PERSSOCST SET PRSSCST_DT_BEG = '01.03.2024'", ""},
  };
  for (const auto& s : statuses) {
    // The first step has an empty statement, so nothing is executed and the patient has no status
    // at all.
    if (*s.Sql) ExecCommitted({QString::fromUtf8(s.Sql)});
    Go(50);
    Boxes->Clear();
    bool opened = false;
    OnModal<TfrmPersSluchMdExm>([&opened](TfrmPersSluchMdExm* d) {
      opened = true;
      d->reject();
    });
    Win->actMdExm->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Boxes->Texts(), s.Error.isEmpty() ? QStringList() : QStringList{s.Error}) << s.Sql;
    EXPECT_EQ(opened, s.Error.isEmpty()) << s.Sql;
    // A refused one leaves its waiter armed: disarmed here, before the next.
    EXPECT_EQ(EndModalWaiters(), s.Error.isEmpty() ? 0 : 1) << s.Sql;
  }
}

TEST_F(PersSluchWinTest, CloseFreesTheWindow) {
  TIBQuery* q = Cases();
  EXPECT_TRUE(q->Active());
  Win->actClose->trigger();
  // The window is freed through a deferred delete, which Qt carries out only when the posted event
  // is delivered. No event loop runs here, so it is sent by hand and the QPointer then becomes
  // null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Win.isNull());
}

// Maximised, the window keeps the main form above it visible.
TEST_F(PersSluchWinTest, MaximisedBelowTheMainForm) {
  // A fixed screen of 1280 by 1024 with 984 usable rows makes the expected geometry independent of
  // the machine that runs the test.
  SetScreenGeometryOverride({QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984), QSize(0, 0)});
  QWidget mainForm;
  mainForm.resize(1280, 120);
  SetMainForm(&mainForm);
  auto f = std::make_unique<TfrmPersSluch>();
  f->SetDtMdObj(DtMdObj());
  f->DoCreate();
  // The main form is a local widget and is unset again as soon as DoCreate is done, so no pointer
  // to it outlives the test.
  SetMainForm(nullptr);
  f->showMaximized();
  // The window starts below the main form at 120 and is 984 - 120 - 25 = 839 high.
  EXPECT_EQ(f->geometry(), QRect(0, 120, 1280, 984 - 120 - 25));
  ClearScreenGeometryOverride();
}

namespace {
// The stand-in of the oncology cases window: records what it was given.
class TPrsSlOncCaseStandIn : public TFormBase, public IPrsSlOncForm {
public:
  explicit TPrsSlOncCaseStandIn(QWidget* owner) : TFormBase(owner) {}
  void SetPrsCd(int v) override { Got << QStringLiteral("PrsCd=%1").arg(v); }
  void SetVisUslId(int v) override { Got << QStringLiteral("VisUslId=%1").arg(v); }
  void SetPrsSlId(int v) override { Got << QStringLiteral("PrsSlId=%1").arg(v); }
  void SetPrsCsId(int v) override { Got << QStringLiteral("PrsCsId=%1").arg(v); }
  void FormShow() override { Got << QStringLiteral("FormShow"); }
  // The calls are kept in order, so a test can check which values arrived, in what sequence, and
  // whether FormShow was called.
  QStringList Got;
};
}  // namespace

// "Случай ЗНО" hands the oncology cases window the patient and the current case only.
TEST_F(PersSluchWinTest, OncologyCasesWindowTakesTheCurrentCase) {
  RegisterFormClass<TPrsSlOncCaseStandIn>(QStringLiteral("TfrmPrsSlOnc"));
  TStringList windows;
  gFormFacade = new TFormFacade(DtMdObj(), &windows, nullptr);
  // Runs even when an assertion leaves the test early, so neither the registered class nor the
  // global facade reaches the next test. As it is declared after windows, it deletes the facade
  // while that list still exists.
  auto cleanup = qScopeGuard([] {
    UnregisterFormClass(QStringLiteral("TfrmPrsSlOnc"));
    delete gFormFacade;
    gFormFacade = nullptr;
  });
  Go(56);
  ASSERT_TRUE(Win->actPrsSlOnc->isEnabled());
  Win->actPrsSlOnc->trigger();
  auto* f = Win->findChild<TPrsSlOncCaseStandIn*>();
  ASSERT_NE(f, nullptr);
  // The visit service and PrsCsId are passed as -1, so only the patient and case 56 are handed
  // over.
  const QStringList first = {"PrsCd=1", "VisUslId=-1", "PrsSlId=56", "PrsCsId=-1"};
  EXPECT_EQ(f->Got, first);
  Win->actPrsSlOnc->trigger();  // the shown window is reloaded, not made again
  EXPECT_EQ(Win->findChildren<TPrsSlOncCaseStandIn*>().size(), 1);
  // The second trigger sends the same four values again and then calls FormShow, which the first
  // opening did not.
  EXPECT_EQ(f->Got, first + first + QStringList{"FormShow"});
  // Deleted while the facade still exists, since the guard frees that only on leaving the test.
  delete f;
}

// The route map of the case list through the real user-report library and
// the templates of Report/: its preview comes up.
TEST_F(PersSluchWinTest, TheRouteMapPrintsFromTheRealLibrary) {
  // The library folder is fixed when the test is built, while the report folder is taken from the
  // environment when it runs.
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  gReportPrm.IsShowPrmDlg = true;
  Go(50);
  QAction* routeMap = nullptr;
  // The action is found by its caption and not by its index, so the test does not depend on the
  // order of the print menu. A changed caption stops it at the assertion.
  for (QAction* a : Win->PrintActions)
    if (a->text() == QStringLiteral("Маршрутная карта диспансеризации")) routeMap = a;
  ASSERT_NE(routeMap, nullptr);
  QString title;
  // The preview is taken as a plain QDialog, so it is recognised only by its title. It has to be
  // rejected here, or the print action would not return.
  OnModal<QDialog>([&](QDialog* d) {
    title = d->windowTitle();
    SaveScreenshot(*d, QStringLiteral("PrsSlMdExmRouteMap"));
    d->reject();
  });
  Boxes->Clear();
  routeMap->trigger();
  EXPECT_EQ(title, "Предварительный просмотр");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}
