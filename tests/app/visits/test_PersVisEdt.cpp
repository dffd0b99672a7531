// The visit editor window on the visit fixture, driven offscreen: the
// openers of every caller mode with their rows, state and focus, one editor
// per owner and a refused request while edits are pending, the modal and
// non-modal saves with their refresh messages, the close question, the
// service actions and the unbound boxes.
#include "AppDef.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMPersVisEdt.h"
#include "ErrorCatcher.h"
#include "GarvioProc.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PersDirEdt.h"
#include "PersVisEdt.h"
#include "RepPrmCheckLst.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "CheckListBox.h"
#include "UnFormFacade.h"
#include "UnVisitMed.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"
#include "VisitsFixture.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <memory>

namespace {

// An owner window that counts the refresh requests it receives.
class TRefreshOwner : public QWidget {
public:
  // Tests compare this with an exact 0 or 1, so a refresh sent twice fails as well as one that is
  // missing. They run processEvents() before reading it, so a posted message is counted too.
  int Refreshes = 0;

protected:
  // Returning true marks the refresh request as handled. Other events must go on to
  // QWidget::event, or the window would lose its normal handling.
  bool event(QEvent* e) override {
    if (e->type() == cWmRefresh) {
      ++Refreshes;
      return true;
    }
    return QWidget::event(e);
  }
};

// The fixture holds one owner window and the editor opened on it. SetUp puts the global settings
// and the form facade in place before a test calls Open, and TearDown takes them down in the
// reverse direction: editor, owner, facade, base fixture.
class PersVisEdtTest : public VisitsTest {
protected:
  void SetUp() override {
    // The base fixture comes first, because the statements below change its visit 500.
    VisitsTest::SetUp();
    // The stored visit passes the check: no special case its service does not allow.
    ExecCommitted({"DELETE FROM VISUSLSPCOCCUR",
                   "UPDATE VISITMED SET RSLTOBR_ID = 301, ISHDZAB_ID = 302, PRFMD_ID = 97, MDHLPFRM_ID = 3, "
                   "PRSCRD_NMB = '12' WHERE VISMD_CD = 500"});
    // Both settings are written for each test, since the tests and the editor change them: one
    // test ends with IsUslPolicy switched off.
    gPrivVar->IsUslPolicy = true;
    gPrivVar->IsVisMdInitRec = true;
    // The facade gets the address of FWindows, so it must not outlive this fixture object.
    // TearDown deletes it while the list still exists.
    gFormFacade = new TFormFacade(DtMdObj(), &FWindows, nullptr);
    Owner = std::make_unique<TRefreshOwner>();
  }
  void TearDown() override {
    // If the test has already closed the editor, the QPointer gives null and the delete does
    // nothing. Otherwise deleting the editor here takes it out of the owner's children, so
    // resetting the owner does not delete it a second time.
    delete Form.data();
    Owner.reset();
    // Events still queued are run here, while the facade and the base fixture exist.
    QApplication::processEvents();
    delete gFormFacade;
    gFormFacade = nullptr;
    VisitsTest::TearDown();
  }

  // A block as the patient visits window fills it for an opener.
  static TPrmPrsVisEdt Block(int visMdId, const QVariant& uslId, const QVariant& dsId, quint8 focus, quint8 vis,
                             quint8 usl, quint8 ds) {
    TPrmPrsVisEdt p;
    p.PrsId = cPrsId;
    p.OnDate = cWorkDate;
    // The visit key is -1 for a new visit. The service and diagnosis keys may be Null, which
    // leaves the choice of the current row to the editor.
    p.VisMdId = visMdId;
    p.UslId = uslId;
    p.VisDSId = dsId;
    p.FocusKind = focus;
    // In the opener table, mode 0 goes with a new record, 1 with an edit, 2 with a copy and 4 with
    // a part that the caller did not ask to change. Focus 0 starts in the visit, 1 in the service
    // and 2 in the diagnosis.
    p.VisMode = vis;
    p.UslMode = usl;
    p.DSMode = ds;
    p.SrcKind = 0;
    // All three permissions start as granted. A test that needs a refusal switches one off in the
    // returned block before it calls Open.
    p.UslInsEnabled = p.TppEnabled = p.UslCdEnabled = true;
    return p;
  }
  // The block goes in by reference and a later save writes the visit key back into the same
  // object, so the caller's variable has to stay alive for as long as the test saves. The result
  // is null when no editor was opened, hence the ASSERT_NE after most calls.
  TfrmPersVisEdt* Open(TPrmPrsVisEdt& prm) {
    // This recorder lives only while the window opens. Its texts are copied to Shown, so a test
    // can set up its own recorder afterwards.
    MsgRecorder shown;
    Form = ShowPersVisEdt(Owner.get(), prm);
    Shown = shown.Texts();
    return Form.data();
  }
  // Needs an open editor, because Form is dereferenced without a check.
  TDtMdPersVisEdt* Dm() const { return Form->DtMdPersVisEdt(); }
  // QWidget::focusWidget() gives the child that would get the focus if the window became active,
  // so the answer does not depend on the offscreen window being active.
  QString Focused() const { return Form->focusWidget() ? Form->focusWidget()->objectName() : QString(); }
  QVariant Current(TDataSet* ds, const char* field) const { return ds->FieldValue(QLatin1String(field)); }
  // The row is left in edit state without a Post. That is the pending change which the close
  // question, the refused request and the save tests start from.
  void Edit(TDataSet* ds, const char* field, const QVariant& v) {
    ds->Edit();
    ds->FieldByName(QLatin1String(field))->SetValue(v);
  }
  // Counts direct children of the owner only. The qobject_cast gives null for any other class, so
  // such a child adds 0.
  int OwnedEditors() const {
    int n = 0;
    for (QObject* c : Owner->children()) n += qobject_cast<TfrmPersVisEdt*>(c) != nullptr;
    return n;
  }

  std::unique_ptr<TRefreshOwner> Owner;
  // Becomes null by itself when the window is destroyed, so isNull() tells a deleted editor from
  // one that is merely hidden.
  QPointer<TfrmPersVisEdt> Form;
  // Holds the messages of the latest Open only, as each call replaces the list.
  QStringList Shown;

private:
  TStringList FWindows;
};

// ---- openers ----------------------------------------------------------------

struct TOpenerCase {
  // The first fields are the request, passed to Block in this order. Those from State on are what
  // the window must show for it.
  const char* Name;
  int VisMdId;
  QVariant UslId, DSId;
  quint8 Focus, Vis, Usl, DS;
  const char* State;
  QVariant CurUslId;       // USL_ID of the current service (Null: a new row)
  bool UslInserting;
  QVariant CurDgns;        // DSUN_CD of the current diagnosis (Null: none)
  bool DgnsInserting;
  const char* FocusName;
};

// The window must be gone at the end of each pass. An editor left open on the same owner would be
// reused by the next Open, and the case would no longer test a fresh opening.
TEST_F(PersVisEdtTest, EachOpenerLoadsItsRowsStateAndFocus) {
  // A Null key in the table asks for the default row: "edit service without keys" expects service
  // 100 with diagnosis I10, while keys 101 and 702 lead to 101 with Z000. The copied visit is
  // labelled as a new record, yet its service and diagnosis are filled from visit 500 and are not
  // in insert state.
  const QVariant null = VarNull();
  const TOpenerCase cases[] = {
      {"new visit", -1, null, null, 0, 0, 0, 0, "Новая запись", null, false, null, true, "dbEdEhMdPrsSetDescr"},
      {"edit visit", cVisMdId, 101, 702, 0, 1, 4, 4, "Изменение", 101, false, "Z000", false, "dbDtTmPckVisDt"},
      {"copy visit", cVisMdId, null, null, 0, 2, 2, 2, "Новая запись", 100, false, "I10", false, "dbDtTmPckVisDt"},
      {"new service", cVisMdId, null, null, 1, 4, 0, 0, "Изменение", null, true, null, false, "dbEdEhUslCdJoin"},
      {"edit service", cVisMdId, 101, 702, 1, 4, 1, 4, "Изменение", 101, false, "Z000", false, "dbEdEhUslCdJoin"},
      {"edit service without keys", cVisMdId, null, null, 1, 4, 1, 4, "Изменение", 100, false, "I10", false, "dbEdEhUslCdJoin"},
      {"new diagnosis", cVisMdId, 101, null, 2, 4, 4, 0, "Изменение", 101, false, null, true, "dbEdEhDSUnCd"},
      {"edit diagnosis", cVisMdId, 100, 701, 2, 4, 4, 1, "Изменение", 100, false, "I10", false, "dbEdEhDSUnCd"},
  };
  for (const TOpenerCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrmPrsVisEdt prm = Block(c.VisMdId, c.UslId, c.DSId, c.Focus, c.Vis, c.Usl, c.DS);
    // A fatal check, because the lines below dereference Form.
    ASSERT_NE(Open(prm), nullptr);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(" | ").toStdString();
    EXPECT_EQ(Form->lblDSStatus->text(), QString::fromUtf8(c.State));
    TClientDataSet* usl = Dm()->clDSVisUsl();
    TClientDataSet* dgns = Dm()->clDSVisDgns();
    // Both sides are turned into text, so a key matches whatever integer type the field returns.
    EXPECT_EQ(VarToStr(Current(usl, "USL_ID")), VarToStr(c.CurUslId));
    EXPECT_EQ(usl->State() == dsInsert, c.UslInserting);
    EXPECT_EQ(VarToStr(Current(dgns, "DSUN_CD")), VarToStr(c.CurDgns));
    EXPECT_EQ(dgns->State() == dsInsert, c.DgnsInserting);
    EXPECT_EQ(Focused(), QString::fromUtf8(c.FocusName));
    // The number is read from the window's own block and not from the case, so the title is
    // checked against the key the editor really works with.
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Посещение: %1").arg(Form->Prm().VisMdId));
    if (c.VisMdId == -1) SaveScreenshot(*Form, QStringLiteral("frmPersVisEdt"));
    // Answers yes, so that a question about a freshly inserted row cannot keep the window open.
    MsgRecorder close(true);
    Form->close();
    QApplication::processEvents();
    // Null here means the closed window was really deleted after its events ran, not just hidden.
    EXPECT_TRUE(Form.isNull());
  }
}

TEST_F(PersVisEdtTest, ServiceDataShowsInTheBoxesAndLists) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  ASSERT_NE(Open(prm), nullptr);
  EXPECT_EQ(Form->dbEdEhUslCdJoin->text(), QStringLiteral("1.100"));
  EXPECT_EQ(Form->dbEdEhOperCd->text(), QStringLiteral("B01.047.001"));
  EXPECT_EQ(Form->lblPodrName->text(), QStringLiteral("Терапия"));
  EXPECT_EQ(Form->dbEdEhMdPrsSetDescr->toolTip(), QStringLiteral("Акулова А. Б."));
  EXPECT_EQ(Form->dbDtTmPckVisDt->date(), cVisitDate);
  EXPECT_EQ(Form->lblVisUslOperCdAddSet->text(), QStringLiteral("<Не задано>"));
  // isVisibleTo() asks whether the panel would show along with the form, so it does not depend on
  // the form itself being on screen.
  EXPECT_TRUE(Form->pnlUslPolicy->isVisibleTo(Form));
  // SetUp turned the setting on, so this click turns it off. The panels must follow, and the new
  // value must reach the global setting.
  Form->chBxUslPolicy->click();
  EXPECT_FALSE(Form->pnlUslPolicy->isVisibleTo(Form));
  EXPECT_FALSE(Form->pnlVisMedOMS->isVisibleTo(Form));
  EXPECT_FALSE(gPrivVar->IsUslPolicy);
}

// ---- one editor per owner, requests while open -------------------------------

TEST_F(PersVisEdtTest, OneEditorPerOwnerAndAnotherVisitWaitsForPendingEdits) {
  // The second visit gets its own card number, 5, so that a save landing on the wrong visit would
  // show.
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, USLGRP_ID, VISMD_REHAB, "
                 "PRSCRD_NMB) VALUES (501, 200, 1, '12.03.2024 10:00', 21, 3, 3, 0, '5')"});
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  TfrmPersVisEdt* first = Open(prm);
  ASSERT_NE(first, nullptr);
  // The same request again must bring back the window that is already open.
  EXPECT_EQ(Open(prm), first);
  EXPECT_EQ(OwnedEditors(), 1);

  // The owner refills its block for another visit while edits are pending.
  Edit(Dm()->clDSVisMed(), "PRSCRD_NMB", "77");
  prm = Block(501, VarNull(), VarNull(), 0, 1, 4, 4);
  // The refused request still returns the open window, not null. The assignment above overwrote
  // the very block the editor was opened with, so the editor must keep its own copy: Prm() still
  // says 500 while prm says 501.
  EXPECT_EQ(Open(prm), first);
  EXPECT_EQ(Shown, QStringList{"Не закрыта форма редактирования посещения: 500"});
  EXPECT_EQ(Form->Prm().VisMdId, cVisMdId);
  {
    // Ends with this block, before the next Open creates a recorder of its own.
    MsgRecorder answers(true);
    Form->actApply->trigger();
    QApplication::processEvents();
  }
  EXPECT_EQ(Value("SELECT PRSCRD_NMB FROM VISITMED WHERE VISMD_CD = 500").toString(), QStringLiteral("77"));
  // Visit 501 must keep its 5. The pending 77 belongs to 500, although the caller's block named
  // 501 at the moment of the save.
  EXPECT_EQ(Value("SELECT PRSCRD_NMB FROM VISITMED WHERE VISMD_CD = 501").toString(), QStringLiteral("5"));
  EXPECT_EQ(Owner->Refreshes, 1);
  EXPECT_EQ(prm.VisMdId, cVisMdId) << "the saved visit's key is written back";

  // Without pending edits the editor takes the new request.
  prm = Block(501, VarNull(), VarNull(), 0, 1, 4, 4);
  EXPECT_EQ(Open(prm), first);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join(" | ").toStdString();
  EXPECT_EQ(Form->Prm().VisMdId, 501);
  EXPECT_EQ(Form->dbDtTmPckVisDt->date(), QDate(2024, 3, 12));
  EXPECT_EQ(OwnedEditors(), 1);
}

// ---- saving -------------------------------------------------------------------

TEST_F(PersVisEdtTest, ApplySavesADateStillInItsBoxAndTellsTheOwner) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  ASSERT_NE(Open(prm), nullptr);
  // Nothing has changed yet, so there is nothing to apply.
  EXPECT_FALSE(Form->actApply->isEnabled());
  Form->dbDtTmPckVisDt->setDate(QDate(2024, 3, 11));  // typed, not yet left
  // The date reaches the dataset only when its box is left, so the window does not count it as a
  // change yet. The save has to collect it from the box first.
  EXPECT_FALSE(Form->IsModified());
  MsgRecorder answers(true);
  // The handler is called directly, because a disabled QAction ignores trigger() and the action
  // was disabled on opening.
  Form->RunClick([this] { Form->actApplyExecute(); });
  QApplication::processEvents();
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" | ").toStdString();
  // Only the day moves from the 10th to the 11th. The box edits a date, and the stored time 09:30
  // has to survive.
  EXPECT_EQ(Value("SELECT VIS_DT FROM VISITMED WHERE VISMD_CD = 500").toDateTime(),
            QDateTime(QDate(2024, 3, 11), QTime(9, 30)));
  EXPECT_EQ(Owner->Refreshes, 1);
  EXPECT_FALSE(Form->IsModified());
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(PersVisEdtTest, ModalOkSendsOneRefreshToTheCaller) {
  TRefreshOwner caller;
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  bool modalLook = false;
  // The callback has to be registered before the call below, which does not return until the
  // dialog is closed. It may capture locals by reference, because it runs during that call. The
  // look is stored in a flag that starts as false, so a dialog that never appears also fails the
  // test.
  OnModal<TfrmPersVisEdt>([&](TfrmPersVisEdt* f) {
    modalLook = f->btnApplyAndClose->text() == QStringLiteral("Ok") && f->btnClose->text() == QStringLiteral("Отмена") &&
                !f->spBtnExtApply->isVisible();
    Edit(f->DtMdPersVisEdt()->clDSVisMed(), "PRSCRD_NMB", "15");
    f->btnApplyAndClose->click();
    // Without this the modal call would not return after a failed save and the test would hang.
    // The rejected result then fails the check on the return value.
    if (f->isVisible()) f->done(QDialog::Rejected);  // a failed save keeps it open
  });
  MsgRecorder answers(true);
  EXPECT_TRUE(ExecPersVisEdt(&caller, DtMdObj(), prm));
  QApplication::processEvents();
  EXPECT_TRUE(modalLook);
  EXPECT_EQ(caller.Refreshes, 1);
  EXPECT_EQ(Value("SELECT PRSCRD_NMB FROM VISITMED WHERE VISMD_CD = 500").toString(), QStringLiteral("15"));
  EXPECT_EQ(prm.VisMdId, cVisMdId);
}

TEST_F(PersVisEdtTest, ClosingWithChangesAsksAndNoKeepsTheEdits) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  ASSERT_NE(Open(prm), nullptr);
  Edit(Dm()->clDSVisMed(), "PRSCRD_NMB", "99");
  {
    // Answers no, so the close is given up with the edit still pending in the dataset.
    MsgRecorder no(false);
    Form->btnClose->click();
    QApplication::processEvents();
    EXPECT_EQ(no.Texts(), QStringList{"Изменения не записаны. Закрыть все равно?"});
  }
  ASSERT_FALSE(Form.isNull());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Current(Dm()->clDSVisMed(), "PRSCRD_NMB").toString(), QStringLiteral("99"));
  MsgRecorder yes(true);
  // The first attempt used the button and this one closes the window itself. With the answer yes
  // the edit is dropped: the database keeps 12 from SetUp, and the owner gets no refresh.
  Form->close();
  QApplication::processEvents();
  EXPECT_TRUE(Form.isNull());
  EXPECT_EQ(Value("SELECT PRSCRD_NMB FROM VISITMED WHERE VISMD_CD = 500").toString(), QStringLiteral("12"));
  EXPECT_EQ(Owner->Refreshes, 0);
}

TEST_F(PersVisEdtTest, AFailedCheckKeepsTheWindowAndItsEdits) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  ASSERT_NE(Open(prm), nullptr);
  // SetUp stored 301 here so that a save passes the check. Emptying the field is what makes this
  // save fail.
  Edit(Dm()->clDSVisMed(), "RSLTOBR_ID", VarNull());
  // A second, valid change shows that the save is refused as a whole: 31 stays in the window and
  // 12 in the database.
  Edit(Dm()->clDSVisMed(), "PRSCRD_NMB", "31");
  MsgRecorder shown(true);
  Form->btnApplyAndClose->click();
  QApplication::processEvents();
  EXPECT_TRUE(shown.Texts().contains("Не указано значение поля 'Рез обращ'")) << shown.Texts().join(" | ").toStdString();
  ASSERT_FALSE(Form.isNull());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Form->IsModified());
  EXPECT_EQ(Current(Dm()->clDSVisMed(), "PRSCRD_NMB").toString(), QStringLiteral("31"));
  EXPECT_EQ(Value("SELECT PRSCRD_NMB FROM VISITMED WHERE VISMD_CD = 500").toString(), QStringLiteral("12"));
  EXPECT_EQ(Owner->Refreshes, 0);
}

TEST_F(PersVisEdtTest, EscCancelsAnInsertedRowBeforeClosing) {
  // Focus 1 with service mode 0 opens the window on a new service row, which is the row Esc has to
  // cancel.
  TPrmPrsVisEdt prm = Block(cVisMdId, VarNull(), VarNull(), 1, 4, 0, 0);
  ASSERT_NE(Open(prm), nullptr);
  ASSERT_EQ(Dm()->clDSVisUsl()->State(), dsInsert);
  TypeKey(Form, Qt::Key_Escape);
  EXPECT_EQ(Dm()->clDSVisUsl()->State(), dsBrowse);
  EXPECT_EQ(Dm()->clDSVisUsl()->RecordCount(), 2);  // the two stored services
  // One Esc undoes the inserted row only. The window has to stay open after it.
  EXPECT_TRUE(Form->isVisible());
}

// ---- services ---------------------------------------------------------------

// The patient's age on the visit date (born 01.02.1970, seen 10.03.2024:
// 54.01) chooses the operation's labour band and the services of its age.
TEST_F(PersVisEdtTest, TheServiceRulesTakeThePatientsAgeOnTheVisitDate) {
  // Operation 33 is worth 1.5 up to the age of 17 and 2.25 from 18. From 01.02.1970 to 10.03.2024
  // is 54 years and one month, written 54.01, which falls into the second band. In the same
  // notation 17.11 is 17 years and 11 months, so service 103 ends before adult age and 104 begins
  // at it.
  ExecCommitted({"INSERT INTO OPERATIONUET (OPERUT_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY, OPER_ID) VALUES (1, 0, 17, 1.5, 33)",
                 "INSERT INTO OPERATIONUET (OPERUT_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY, OPER_ID) VALUES (2, 18, 120, 2.25, 33)",
                 "INSERT INTO USLAGE (USL_ID, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (104, 18, 120)",
                 "INSERT INTO USLAGE (USL_ID, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (103, 0, 17.11)"});
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 1, 4, 1, 4);
  ASSERT_NE(Open(prm), nullptr);
  ASSERT_EQ(Current(Dm()->clDSVisUsl(), "VISUSL_ID").toInt(), int(cVisUslFirst));

  // The service box's look-up lists the adult's service, not the child's.
  QStringList offered;
  // Registered before the click, because the look-up runs as a modal dialog. It reads every
  // offered row and then rejects, so the current service stays as it was.
  OnModal<TfrmLookupEh>([&](TfrmLookupEh* dlg) {
    TDataSet* ds = dlg->LookupDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName("USL_CD_JOIN")->AsString();
    dlg->reject();
  });
  // Stays in place until after the save, so a message from the look-up, the typed code or the save
  // would fail the empty check below.
  MsgRecorder shown(true);
  Form->findChild<QToolButton*>("dbEdEhUslCdJoinBtn")->click();
  EXPECT_TRUE(offered.contains("1.104")) << offered.join(", ").toStdString();
  EXPECT_FALSE(offered.contains("1.103")) << offered.join(", ").toStdString();

  // A typed operation code takes the adult band.
  Form->dbEdEhOperCd->setFocus();
  Form->dbEdEhOperCd->setText("A06.09.007.002");
  // setText() does not emit editingFinished, so the signal is sent by hand to make the editor take
  // the typed code.
  emit Form->dbEdEhOperCd->editingFinished();
  Form->RunClick([this] { Form->actApplyExecute(); });
  QApplication::processEvents();
  EXPECT_TRUE(shown.Texts().isEmpty()) << shown.Texts().join(" | ").toStdString();
  // One value carries both results: operation 33 and its adult amount 2.25. The child band would
  // give 33:1.5.
  EXPECT_EQ(Value("SELECT OPER_ID || ':' || VISUSL_UET_QTTY FROM VISITUSL WHERE VISUSL_ID = 600").toString(),
            QStringLiteral("33:2.25"));
}

TEST_F(PersVisEdtTest, AddingToAnEmptyServiceRowIsRefused) {
  TPrmPrsVisEdt prm = Block(cVisMdId, VarNull(), VarNull(), 1, 4, 0, 0);
  ASSERT_NE(Open(prm), nullptr);
  // The count is taken with the empty new row already open, so the refusal must neither add a row
  // nor remove that one.
  const int rows = Dm()->clDSVisUsl()->RecordCount();
  MsgRecorder shown;
  Form->actVisUslIns->trigger();
  EXPECT_EQ(shown.Texts(), QStringList{"Не указано значение 'Услуга' или 'Медуслуга осн'!"});
  EXPECT_EQ(Dm()->clDSVisUsl()->RecordCount(), rows);
}

TEST_F(PersVisEdtTest, SchemeServicesBecomeRowsAndTheInitialValuesSettingIsRestored) {
  // The scheme belongs to case 40 and lists two services that the visit does not have yet.
  ExecCommitted({"INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID) VALUES (1, 40, 103)",
                 "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID) VALUES (2, 40, 104)"});
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  // Block() does not set the case, and the scheme action is expected to be enabled only once the
  // request carries it.
  prm.PrsSlId = cCaseId;
  ASSERT_NE(Open(prm), nullptr);
  EXPECT_TRUE(Form->actVisUslInsSchm->isEnabled());
  QStringList offered;
  // Starts as true, so the later check for false also fails if the dialog never opened.
  bool initRecDuring = true;
  OnModal<TfrmRepPrmCheckLst>([&](TfrmRepPrmCheckLst* d) {
    initRecDuring = gPrivVar->IsVisMdInitRec;
    TCheckListBox* lst = d->frameChLstBox->chLstBox;
    for (int i = 0; i < lst->Count(); ++i) {
      offered << lst->ItemText(i);
      lst->SetChecked(i, true);
    }
    d->findChild<QPushButton*>("btnOk")->click();
  });
  MsgRecorder answers(true);
  Form->actVisUslInsSchm->trigger();
  EXPECT_EQ(offered, (QStringList{"1.103, Вакцинация", "1.104, Консультация"}));
  EXPECT_FALSE(initRecDuring);
  EXPECT_TRUE(gPrivVar->IsVisMdInitRec);
  TClientDataSet* usl = Dm()->clDSVisUsl();
  EXPECT_TRUE(usl->Locate("USL_ID", 103));
  EXPECT_TRUE(usl->Locate("USL_ID", 104));
  // The two stored services plus the two from the scheme.
  EXPECT_EQ(usl->RecordCount(), 4);
}

TEST_F(PersVisEdtTest, MovingOperationsNeedsASavedVisitThenMakesThemChildren) {
  // Service 601 is replaced by row 602, which has an operation but no service key. The diagnoses
  // of 601 are deleted before it, as they refer to it by VISUSL_ID.
  ExecCommitted({"DELETE FROM VISITDS WHERE VISUSL_ID = 601", "DELETE FROM VISITUSL WHERE VISUSL_ID = 601",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, OPER_ID, TPP_CD, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, "
                 "VISUSL_UET_QTTY, OSSIDACCTP_ID, USL_IN_OTHER_LPU, VISUSL_IN_OSSID, VISUSL_BIOPSY) "
                 "VALUES (602, 500, 32, 1, 1, 1, 1, 0, 0, 0, 1, 0)"});
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  ASSERT_NE(Open(prm), nullptr);
  TClientDataSet* usl = Dm()->clDSVisUsl();
  ASSERT_TRUE(usl->Locate("VISUSL_ID", 602));
  // RecNo counts from one and the rows of the grid's model from zero.
  const int row = usl->RecNo() - 1;
  Form->dbgEhVisUsl->selectionModel()->select(Form->dbgEhVisUsl->model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Called by hand, so that the enabled state reflects the selection made just above.
  Form->UpdateActions();
  ASSERT_TRUE(Form->actVisUslMoveAdd->isEnabled());
  Edit(Dm()->clDSVisMed(), "PRSCRD_NMB", "1");
  {
    MsgRecorder shown(true);
    Form->actVisUslMoveAdd->trigger();
    EXPECT_EQ(shown.Texts(), QStringList{"Перед выполнением перемещения медицинских услуг сначала нажмите кнопку 'Применить'!"});
  }
  // Drops the unsaved card number. With it still pending the move would be refused again.
  Dm()->clDSVisMed()->Cancel();
  {
    MsgRecorder shown(true);
    Form->actVisUslMoveAdd->trigger();
    EXPECT_EQ(shown.Texts(), QStringList{"Переместить выделенные элементы к основной услуге?"});
  }
  EXPECT_EQ(Value("SELECT VISUSL_ID_PAR FROM VISITUSL WHERE VISUSL_ID = 602").toInt(), 600);
  EXPECT_EQ(VarToStr(Current(usl, "VISUSL_ID")), QStringLiteral("600"));
  EXPECT_EQ(Form->VisUsl()->VisUslOperAddLst()->Count(), 1);
  EXPECT_EQ(Form->lblVisUslOperCdAddSet->text(), QStringLiteral("A06.09.007.001"));
}

TEST_F(PersVisEdtTest, ClearingTheContractEnablesThePaymentKindAsTheBlockAllows) {
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 1, 4, 1, 4);
    prm.TppEnabled = allowed;
    ASSERT_NE(Open(prm), nullptr);
    EXPECT_EQ(Form->dbEdEhTppId->isEnabled(), allowed);
    // The payment kind is switched off by hand first, so the pass with allowed = true shows that
    // clearing the contract really enables it. The other pass shows that clearing does not
    // override the block's refusal.
    Form->dbEdEhTppId->setEnabled(false);
    Form->dbEdEhCntrctDescr->setFocus();
    Form->actFieldClear->trigger();
    EXPECT_EQ(Form->dbEdEhTppId->isEnabled(), allowed);
    EXPECT_EQ(Form->lblTpp->isEnabled(), allowed);
    // Clearing the field can leave a pending change. The answer yes closes the window anyway, so
    // the next pass opens a new one with its own block.
    MsgRecorder yes(true);
    Form->close();
    QApplication::processEvents();
  }
}

TEST_F(PersVisEdtTest, ClearEmptiesTheFieldBehindTheFocusedControl) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  ASSERT_NE(Open(prm), nullptr);
  const struct {
    QLineEdit* Box;
    TDataSet* Ds;
    const char* Field;
  } cases[] = {{Form->dbEdEhMdPrsSetDescr, Dm()->clDSVisMed(), "MDPRSSET_ID"},
               {Form->dbEdEhOperCd, Dm()->clDSVisUsl(), "OPER_CD"},
               {Form->dbEdPrsCrdNmb, Dm()->clDSVisMed(), "PRSCRD_NMB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Field);
    // The field must hold a value beforehand, or finding it empty after the command would prove
    // nothing.
    ASSERT_FALSE(c.Ds->FieldByName(c.Field)->IsNull());
    c.Box->setFocus();
    MsgRecorder shown(true);
    Form->actFieldClear->trigger();
    EXPECT_TRUE(c.Ds->FieldByName(c.Field)->IsNull());
  }
  EXPECT_TRUE(Form->actFieldClear->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)));
}

TEST_F(PersVisEdtTest, GridKeysAndTheLookupFollowTheFocus) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 0, 1, 4, 4);
  ASSERT_NE(Open(prm), nullptr);
  QApplication::setActiveWindow(Form);
  Form->dbgEhVisUsl->setFocus();
  QApplication::processEvents();
  // The shortcuts follow real keyboard focus, which an offscreen platform may not give. In that
  // case the test is skipped, not failed.
  if (Form->focusWidget() != Form->dbgEhVisUsl) GTEST_SKIP() << "no focus offscreen";
  // Insert belongs to the grid that has the focus. Had both insert actions held the key at once,
  // Qt would treat it as ambiguous.
  EXPECT_EQ(Form->actVisUslIns->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_TRUE(Form->actVisDgnsIns->shortcut().isEmpty());
  EXPECT_FALSE(Form->actLookup->isEnabled());
  Form->dbEdEhDSUnCd->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Form->actVisUslIns->shortcut().isEmpty());
  EXPECT_TRUE(Form->actLookup->isEnabled());
}

// ---- unbound boxes and the disease character ------------------------------

TEST_F(PersVisEdtTest, YearMonthBoxRefusesABadMonthAndStoresAGoodOne) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 100, 700, 1, 4, 1, 4);
  ASSERT_NE(Open(prm), nullptr);
  TClientDataSet* usl = Dm()->clDSVisUsl();
  {
    // The refusal arrives as an error message, so the handler runs through RunClick and the
    // catcher collects the text. Month 13 lies outside 01..12, and the field must stay Null.
    ErrorCatcher errors;
    MsgRecorder shown(true);
    Form->mEdOssidHdId->setText("2024.13");
    Form->RunClick([this] { Form->mEdOssidHdIdExit(); });
    EXPECT_EQ(errors.Messages, QStringList{"Значение месяца должно быть в диапазоне 01..12!"});
  }
  EXPECT_TRUE(usl->FieldByName("OSSIDHD_ID")->IsNull());
  Form->mEdOssidHdId->setText("2024.02");
  Form->mEdOssidHdIdExit();
  // The box text 2024.02 is stored as one number: 2024 * 100 + 2 = 202402.
  EXPECT_EQ(usl->FieldByName("OSSIDHD_ID")->AsInteger(), 202402);
}

TEST_F(PersVisEdtTest, DiseaseCharacterButtonTellsTheValueFound) {
  TPrmPrsVisEdt prm = Block(cVisMdId, 101, 702, 2, 4, 4, 1);
  ASSERT_NE(Open(prm), nullptr);
  MsgRecorder shown(true);
  Form->btnDSChCdDetect->click();
  ASSERT_EQ(shown.Texts().size(), 1);
  // Read after the click, because the button sets the field. The test does not fix the code
  // itself: it requires the message to name whatever was stored, or "Пусто" if nothing was.
  const QVariant code = Current(Dm()->clDSVisDgns(), "DSCH_CD");
  EXPECT_EQ(shown.Last(), QStringLiteral("Значение Характ заб: %1").arg(VarIsClear(code) ? QStringLiteral("Пусто") : VarToStr(code)));
}

}  // namespace

// "Н" beside the referral makes a new referral of the visit's patient: OK
// writes it and the service row takes its key, Cancel writes nothing.
TEST_F(PersVisEdtTest, NewReferralButtonWritesTheReferralIntoTheService) {
  GarvioIntfCreate(&CREATEGARVIOINTF, Db());
  ASSERT_TRUE(gGarvioIntf);
  // Releases the interface on every way out, including the early return of a failed ASSERT.
  auto release = qScopeGuard([] { GarvioIntfRelease(); });
  ExecCommitted({"UPDATE OR INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл') "
                 "MATCHING (RGN_CD)"});
  const QString count = "SELECT COUNT(*) FROM PERSDIR WHERE PRS_CD = " + QString::number(cPrsId);
  struct Case {
    bool Ok;
    int Added;
  };
  // Cancel runs first and must add no referral. The OK pass must then add exactly one to the count
  // taken at its start.
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.Ok);
    TPrmPrsVisEdt prm = Block(cVisMdId, 101, 702, 1, 4, 1, 4);
    ASSERT_NE(Open(prm), nullptr);
    ASSERT_TRUE(Form->btnPrsDirIns->isEnabled());
    EXPECT_EQ(Form->btnPrsDirIns->toolTip(), QStringLiteral("Создать новое направление"));
    const int before = Value(count).toInt();
    const QString ids = "SELECT LIST(PRSDIR_CD) FROM PERSDIR WHERE PRS_CD = " + QString::number(cPrsId);
    const QStringList idsBefore = Value(ids).toString().split(',', Qt::SkipEmptyParts);
    const QVariant dirBefore = Current(Dm()->clDSVisUsl(), "PRSDIR_ID");
    OnModal<TfrmPersDirEdt>([&c](TfrmPersDirEdt* d) {
      if (c.Ok) {
        d->dbEdEhRgnCd->setText("72");
        // Sent by hand, because setText() does not emit it and the region code would otherwise not
        // be taken up.
        d->dbEdEhRgnCd->editingFinished();
        d->btnOk->click();
      }
      // In the Cancel case this is the action under test. In the OK case it closes a dialog that
      // refused to save, since the click that opened it would otherwise never return.
      if (d->isVisible()) d->btnCancel->click();
    });
    Form->btnPrsDirIns->click();
    ASSERT_EQ(Value(count).toInt(), before + c.Added);
    TClientDataSet* usl = Dm()->clDSVisUsl();
    if (c.Ok) {
      // Taking the earlier keys out of the present list leaves the key of the new referral, so the
      // test need not know which number it was given.
      QStringList made = Value(ids).toString().split(',', Qt::SkipEmptyParts);
      for (const QString& id : idsBefore) made.removeOne(id);
      ASSERT_EQ(made.size(), 1);
      // The key is only placed in the service row, which stays in edit state until the visit
      // itself is saved.
      EXPECT_EQ(usl->State(), dsEdit);
      EXPECT_EQ(VarToStr(Current(usl, "PRSDIR_ID")), made[0].trimmed());
    } else {
      EXPECT_EQ(VarToStr(Current(usl, "PRSDIR_ID")), VarToStr(dirBefore));
    }
    MsgRecorder close(true);
    Form->close();
    QApplication::processEvents();
  }
}
