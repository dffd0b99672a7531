// The register window handing its patient to the real patient windows on the
// patient fixture's database: a window shows and writes the patient it was
// handed, whether it is reused for another patient or the register moves on
// while it stays open.
#include "PersFixture.h"

#include "AppDef.h"
#include "BloodTstData.h"
#include "BookingForms.h"
#include "CaseForms.h"
#include "ClinicalForms.h"
#include "Cntrct.h"
#include "CntrctEdt.h"
#include "ContractForms.h"
#include "DMCntrct.h"
#include "Appointments.h"
#include "DMAppointments.h"
#include "DMHospSheet.h"
#include "DMPers.h"
#include "DMPersAccount.h"
#include "DMPersSluchEdt.h"
#include "DMExtraNotif.h"
#include "DMRef.h"
#include "DataSet.h"
#include "ExtraNotif.h"
#include "ExtraNotifEdt.h"
#include "FormRegistry.h"
#include "HospSheet.h"
#include "HospSheetEdt.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PatientForms.h"
#include "PrintQString.h"
#include "Pers.h"
#include "PersAccEdt.h"
#include "PersAccount.h"
#include "PersCertifPay.h"
#include "PersCurs.h"
#include "PersDsp.h"
#include "PersProp.h"
#include "PersSluch.h"
#include "PersSluchEdt.h"
#include "DMPersVis.h"
#include "PersVis.h"
#include "PrsUslEdt.h"
#include "RegisterForms.h"
#include "StrList.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnTimeSegm.h"
#include "ViewHspLst.h"
#include "VisitForms.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Patient 300 besides the fixture's 100 (Иванова) and 200 (Петров); a
// sick-leave case and a visit of 100 and of 200; one doctor day with one segment; a service group.
const char* const cHandOverRows[] = {
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.2016', 0, 0)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (300, 'Сидорова', 'Ольга', 'Ж', '01.01.2016')",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (1, 27, 'Терапия', '01.01.2000')",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '101', 'Акулова', 'Анна')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
    "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_LEV, PRS_ID, HSPSH_DT_CREATE, HSPSH_NMB, HSPSH_PRIMARY, "
    "HSPSH_CD_CAUSE_DSBLTY, HSPSHSL_DT_BEG) VALUES (1, 0, 100, '01.05.2024', '100000000001', 1, '01', '01.05.2024')",
    "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_LEV, PRS_ID, HSPSH_DT_CREATE, HSPSH_NMB, HSPSH_PRIMARY, "
    "HSPSH_CD_CAUSE_DSBLTY, HSPSHSL_DT_BEG) VALUES (2, 0, 200, '02.05.2024', '200000000001', 1, '01', '02.05.2024')",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'J069', 'J06.9', 'ОРВИ', 1)",
    "INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, HSPSHITM_DT_END, DOCT_ID, MDSPC_ID, DSUN_CD) "
    "VALUES (1, '01.05.2024', '05.05.2024', 1, 1, 'J069')",
    "INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, HSPSHITM_DT_END, DOCT_ID, MDSPC_ID, DSUN_CD) "
    "VALUES (2, '02.05.2024', '06.05.2024', 1, 1, 'J069')",
    "SET GENERATOR GEN_HSPSH_ID TO 500",
    "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (701, 100, 1, '03.05.2024 09:00')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (702, 200, 1, '04.05.2024 09:00')",
    "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '03.06.2024', 1)",
    "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
    "(200, 100, '09:00', '10:00', 1, 10)",
};

// A patient window of the register: its action, class and header.
struct TPatientWindow {
  // Key for Frm->PersAction in OpenFor, and the SCOPED_TRACE label that tells which window a
  // failure belongs to.
  const char* Action;
  // Compared as text with the window's metaObject()->className(), so it must be the exact run-time
  // class and not a base: "TfrmPersDir", even though its label is reached through TfrmPersProp.
  const char* Class;
  // Reads the label afresh at each call, so one entry can compare the header before and after a
  // reuse, an activation or a refresh.
  std::function<QString(TFormBase*)> Header;
};

// Turns a label member into a reader for any TFormBase. T may be a base class: TfrmPersProp serves
// four of the windows below.
template <class T> std::function<QString(TFormBase*)> LabelOf(QLabel* T::*label) {
  return [label](TFormBase* f) {
    auto* w = qobject_cast<T*>(f);
    // A window of another class gives a readable text instead of a null dereference, so the
    // caller's EXPECT_EQ fails and names the class it wanted.
    return w ? (w->*label)->text() : QStringLiteral("(not a %1)").arg(QLatin1String(T::staticMetaObject.className()));
  };
}

// Built on the first call and shared by the tests that walk the patient windows. The contracts
// window (a group box title) and the booking window (no header) are not in it, so those tests
// handle them separately.
const std::vector<TPatientWindow>& PatientWindows() {
  static const std::vector<TPatientWindow> windows = {
      {"actPersVis", "TfrmPersVis", LabelOf(&TfrmPersVis::lblPersDescr)},
      {"actPersSluch", "TfrmPersSluch", LabelOf(&TfrmPersSluch::lblPersDescr)},
      {"actPersCurs", "TfrmPersCurs", LabelOf(&TfrmPersCurs::lblPrsDescr)},
      {"actPersDisp", "TfrmPersDsp", LabelOf(&TfrmPersDsp::lblPersDescr)},
      {"actPersDir", "TfrmPersDir", LabelOf(&TfrmPersProp::lblPrsDescr)},
      {"actPersInsWarr", "TfrmPersInsWarr", LabelOf(&TfrmPersProp::lblPrsDescr)},
      {"actPersHspSheet", "TfrmHospSheet", LabelOf(&TfrmHospSheet::lblPrsDescr)},
      {"actPersAccount", "TfrmPersAccount", LabelOf(&TfrmPersAccount::lblPrsDescr)},
      {"actPersChild", "TfrmPersChild", LabelOf(&TfrmPersProp::lblPrsDescr)},
      {"actPersRepres", "TfrmPersRepres", LabelOf(&TfrmPersProp::lblPrsDescr)},
      {"actPersBloodTstData", "TfrmBloodTstData", LabelOf(&TfrmBloodTstData::lblPersDescr)},
      {"actPersCertifPay", "TfrmPersCertifPay", LabelOf(&TfrmPersCertifPay::lblPersDescr)},
      {"actExtraNotif", "TfrmExtraNotif", LabelOf(&TfrmExtraNotif::lblPersDescr)},
  };
  return windows;
}

class PersHandOverTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    // The rows go in before the register is created and searched below. Their order matters as
    // well: persons, doctor and specialty come before the rows that carry their codes.
    ExecCommitted(QStringList(std::begin(cHandOverRows), std::end(cHandOverRows)));
    // Every test's own: the registry is put back at each test's end.
    RegisterPatientForms();
    RegisterVisitForms();
    RegisterRegisterForms();
    RegisterCaseForms();
    RegisterClinicalForms();
    RegisterBookingForms();
    RegisterContractForms();
    ASSERT_TRUE(FPrivDir.isValid());
    // gPrivDir is global and outlives the test, while the temporary directory goes with the
    // fixture, so the old path is kept for TearDown.
    FPrevPrivDir = gPrivDir;
    gPrivDir = FPrivDir.path();
    gGlbVar->UseDispUch = true;
    gGlbVar->UseHspSheet = true;
    // This LPU and the one-day range below match TIMETRACK row 100 (LPU 1, 03.06.2024), whose
    // single segment, 09:00 to 10:00, is the one BookingPrefill books on.
    gPrivVar->TimeSheetLPUId = 1;
    gPrivVar->TimeSheetPodrId = -1;
    gPrivVar->TimeSheetDtBeg = QDate(2024, 6, 3);
    gPrivVar->TimeSheetDtEnd = QDate(2024, 6, 3);
    // May 2024 covers both sick-leave cases of the rows above, created on 01.05 and 02.05.
    gPrivVar->HspLstDtBeg = QDate(2024, 5, 1);
    gPrivVar->HspLstDtEnd = QDate(2024, 5, 31);
    gPrivVar->PrsCsFormTpId = 1;
    Ref = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
    // A plain pointer that owns nothing; Ref keeps the object alive. It is set before the register
    // is created.
    gDtMdRef = Ref.get();
    // Created without a parent, so TearDown has to delete it.
    Frm = TFormBase::CreateObj<TfrmPers>(nullptr, DtMdObj());
    // The register gets the addresses of the fixture's own window list and tool bar, which lets a
    // test look up the captions in WindowList.
    Frm->SetWinBtn(&WindowList, &WindowBar, QStringLiteral("Регистратура"), -1);
    Frm->show();
    // A second top-level window whose only use is to take the activation away from the register or
    // from a patient window.
    Other.show();
    Frm->SetSearchKind(0);
    // The click handler is called directly after the kind is set, and before the search runs.
    Frm->rdGrpPrsSearchKindClick();
    Frm->btnSearch->click();
    // RegisterAt uses Locate on this query, so without an open result set no test could go on.
    ASSERT_TRUE(Frm->DtMdPers->IBqryPers->Active());
  }
  // Undoes SetUp from the inside out: the register first, while the reference module and the
  // directory it was created with still exist, then the globals, then the base fixture.
  void TearDown() override {
    delete Frm.data();
    // Runs pending deleteLater calls now, so that no window is destroyed later, after the
    // reference module is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cleared before Ref.reset(), so the global never points at a destroyed object.
    gDtMdRef = nullptr;
    Ref.reset();
    gPrivDir = FPrevPrivDir;
    PersTest::TearDown();
  }

  // The activation handlers run from queued events, so the events are processed here; otherwise a
  // caller could check a header before the window has reacted.
  static void Activate(QWidget* w) {
    w->raise();
    w->activateWindow();
    QApplication::processEvents();
  }
  // The register on the patient's row, active.
  void RegisterAt(int prsCd) {
    // Activation comes first and the row move second, so this activation still sees the previous
    // row. Callers that need the new row handled add a step of their own.
    Activate(Frm);
    // A fatal assertion in a helper leaves only the helper; the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(Frm->DtMdPers->IBqryPers->Locate("PRS_CD", prsCd));
  }
  // The register's own object last loaded with the patient: on his row
  // while another window takes the activation.
  void LoadRegisterWith(int prsCd) {
    RegisterAt(prsCd);
    Activate(&Other);
    // Checks the starting point itself: the register's object must hold this patient before a test
    // relies on it.
    ASSERT_EQ(Frm->DtMdPers->Person->Id(), prsCd);
  }
  // Runs the register's action on the patient's row; its window.
  TFormBase* OpenFor(int prsCd, const char* action, const char* cls) {
    RegisterAt(prsCd);
    // RegisterAt moved the row after activating, so the handler runs once more with the new row
    // current, before the action's state is checked.
    Frm->FormActivate();
    QAction* a = Frm->PersAction(action);
    EXPECT_TRUE(a && a->isEnabled()) << action;
    // ASSERT macros need a void function, so the failure is recorded above and the null return
    // lets the caller stop with ASSERT_NE.
    if (!a) return nullptr;
    a->trigger();
    QApplication::processEvents();
    // Patient windows are looked for among the register's direct children. The visibility test
    // passes over a window that was closed or hidden but still exists.
    for (TFormBase* f : Frm->findChildren<TFormBase*>(Qt::FindDirectChildrenOnly))
      if (QLatin1String(f->metaObject()->className()) == QLatin1String(cls) && f->isVisible()) return f;
    ADD_FAILURE() << "no window " << cls;
    return nullptr;
  }
  // The patient's description as a freshly loaded object gives it.
  QString Fresh(int prsCd, bool withAge = false) const {
    // A separate object that shares nothing with the register or the windows, so a stale name in
    // one of them cannot leak into the expected text.
    TPerson p(DtMdObj());
    p.SetId(prsCd);
    EXPECT_TRUE(p.LoadOnDate(gPrivVar->DtWork));
    QString text;
    // withAge has to match the header being compared; the tests pass true only for TfrmPersCurs.
    p.GetDescrText(withAge, text);
    return text;
  }
  // Triggers the first action whose object name begins with "actRefresh", at any depth, and stops
  // there. A window without one is a failure, not a silent pass.
  static void Refresh(TFormBase* f) {
    for (QAction* a : f->findChildren<QAction*>())
      if (a->objectName().startsWith(QLatin1String("actRefresh"))) {
        a->trigger();
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no refresh action in " << f->metaObject()->className();
  }
  // Closes the windows and flushes deferred deletes, so that the next round of a loop does not
  // pick up a window of the previous one.
  void CloseChildren() {
    for (TFormBase* f : Frm->findChildren<TFormBase*>(Qt::FindDirectChildrenOnly)) f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  // The booking box editor's patient code and surname after "Записать" on the sheet's segment.
  static QString BookingPrefill(TFormBase* f) {
    auto* w = qobject_cast<TfrmAppointments*>(f);
    // Checked from the outside in, so an empty sheet returns a text that matches no expected
    // booking instead of reading front() of an empty container.
    if (!w || !w->Sheet() || w->Sheet()->Tracks().empty() || w->Sheet()->Tracks().front()->Segms().empty())
      return QStringLiteral("(no segment)");
    QString got;
    // The handler must be in place before the trigger below opens the editor. It copies the fields
    // first and then cancels, so no booking is saved.
    OnModal<TfrmPrsUslEdt>([&got](TfrmPrsUslEdt* e) {
      got = e->edPrsId->text() + QLatin1Char(' ') + e->edPrsSurname->text();
      e->btnCancel->click();
    });
    w->Sheet()->Tracks().front()->Segms().front()->MnItmPrsUslAdd()->trigger();
    return got;
  }
  // Values of one column in row order. A null or closed data set gives an empty list, which fails
  // against {200}; that comparison also demands exactly one row.
  static QList<int> Column(TDataSet* ds, const char* name) {
    QList<int> v;
    if (!ds || !ds->Active()) return v;
    const int col = ds->FieldByName(QLatin1String(name))->Index();
    for (int r = 0; r < ds->RecordCount(); ++r) v << ds->RowValue(r, col).toInt();
    return v;
  }

  // Becomes null if the register is destroyed early, which keeps the delete in TearDown harmless.
  QPointer<TfrmPers> Frm;
  QWidget Other;
  // The register holds the address of this list and of the bar below. TearDown deletes it before
  // the members are destroyed.
  TStringList WindowList;
  QToolBar WindowBar;
  std::unique_ptr<TDtMdRef> Ref;
  QTemporaryDir FPrivDir;
  QString FPrevPrivDir;
};

TEST_F(PersHandOverTest, ReusedWindowsShowTheNewPatient) {
  for (const TPatientWindow& w : PatientWindows()) {
    SCOPED_TRACE(w.Action);
    // A third patient makes a wrong header tell its source: 300 comes from the register's own
    // object, 100 from the first opening, and 200 is right.
    LoadRegisterWith(300);
    TFormBase* first = OpenFor(100, w.Action, w.Class);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(w.Header(first), Fresh(100, QLatin1String(w.Class) == QLatin1String("TfrmPersCurs")));
    TFormBase* f = OpenFor(200, w.Action, w.Class);
    // The same pointer proves that the window was reused; a new window would show 200 without
    // testing the handover.
    ASSERT_EQ(f, first);
    EXPECT_EQ(w.Header(f), Fresh(200, QLatin1String(w.Class) == QLatin1String("TfrmPersCurs")));
    // A refresh reloads from what the window itself keeps, so a patient changed only in the label
    // would show up here.
    Refresh(f);
    EXPECT_EQ(w.Header(f), Fresh(200, QLatin1String(w.Class) == QLatin1String("TfrmPersCurs")));
    if (auto* vis = qobject_cast<TfrmPersVis*>(f)) {
      // Patient 200 has one visit, 702. A list still filtered for 100 would give {100} from visit
      // 701.
      EXPECT_EQ(Column(vis->DtMdPersVis()->IBqryVisMed, "PRS_CD"), QList<int>({200}));
    }
    CloseChildren();
  }
  // The booking window has no header: its new booking is 200's.
  LoadRegisterWith(300);
  ASSERT_NE(OpenFor(100, "actPersAppointments", "TfrmAppointments"), nullptr);
  TFormBase* booking = OpenFor(200, "actPersAppointments", "TfrmAppointments");
  ASSERT_NE(booking, nullptr);
  EXPECT_EQ(BookingPrefill(booking), "200 Петров");
}

TEST_F(PersHandOverTest, ReusedSickLeaveWindowListsCaptionsAndWritesTheNewPatient) {
  LoadRegisterWith(300);
  ASSERT_NE(OpenFor(100, "actPersHspSheet", "TfrmHospSheet"), nullptr);
  auto* sick = qobject_cast<TfrmHospSheet*>(OpenFor(200, "actPersHspSheet", "TfrmHospSheet"));
  ASSERT_NE(sick, nullptr);
  EXPECT_EQ(sick->windowTitle(), "Больничный лист пациента: 200");
  // The caption is kept in the window and in the window list, so both are checked: the new one
  // present, the old one gone.
  const int i = WindowList.IndexOf(QStringLiteral("Больничный лист пациента: 200"));
  ASSERT_GE(i, 0) << "the window bar keeps the old caption";
  EXPECT_EQ(WindowList.IndexOf(QStringLiteral("Больничный лист пациента: 100")), -1);
  Refresh(sick);
  EXPECT_EQ(Column(sick->DtMd()->IBqryHspShSl, "PRS_ID"), QList<int>({200}));
  // "Добавить" writes the certificate of 200, whose blank shows him.
  OnModal<TfrmHospSheetEdt>([sick](TfrmHospSheetEdt* e) {
    e->Row()->FieldByName("HSPSH_NMB")->SetAsString("910000000001");
    e->Row()->FieldByName("HSPSH_CD_CAUSE_DSBLTY")->SetAsString("01");
    e->Row()->FieldByName("HSPSH_DT_WORK_BEG")->SetValue(QDate(2024, 6, 11));
    e->Row()->FieldByName("DSUN_CD_END")->SetText("J069");
    // Run before the item is appended; the test itself sets only the item's end date, 10.06, the
    // day before the work date 11.06.
    EXPECT_TRUE(sick->DtMd()->CalcNextItmDtBeg());
    TDataSet* i = sick->DtMd()->IBqryHspShItmEdt;
    i->Append();
    i->FieldByName("HSPSHITM_DT_END")->SetValue(QDate(2024, 6, 10));
    i->Post();
    e->actOk->trigger();
    // If OK did not close the editor, it is rejected here, so that the modal call returns and the
    // checks below report the failure instead of the test hanging.
    if (e->isVisible()) static_cast<QDialog*>(e)->reject();
  });
  sick->InsExecute();
  // Joined into one string so that the text of an unexpected message box appears in the failure
  // output.
  EXPECT_EQ(Boxes.Texts().join(" | ").toStdString(), "");
  // Read from the table and not from the window. The number differs from both fixture
  // certificates, so only the row just written can match.
  EXPECT_EQ(Scalar("SELECT PRS_ID FROM HOSPSHEET WHERE HSPSH_NMB = '910000000001'").toInt(), 200);
  ASSERT_TRUE(sick->DtMd()->IBqryHspSh->Active());
  // Patient 200 now has two certificates. Either row will do, as only the patient's data on the
  // blank is compared.
  ASSERT_TRUE(sick->DtMd()->IBqryHspShSl->Locate("PRS_ID", 200));
  THospListData blank;
  bool shown = false;
  OnModal<TfrmViewHspLst>([&](TfrmViewHspLst* v) {
    // Copied while the preview is open, since the data belongs to the dialog; shown tells an
    // unopened preview apart from an empty blank.
    blank = v->HospListData;
    shown = true;
    v->reject();
  });
  sick->PrintExecute();
  ASSERT_TRUE(shown);
  // The blank prints names in capitals, so the stored Петров is expected as ПЕТРОВ.
  EXPECT_EQ(blank.Surname + "|" + blank.Name + "|" + blank.DtBirth.toDate().toString("dd.MM.yyyy"),
            "ПЕТРОВ|ИВАН|01.02.1970");
  EXPECT_TRUE(blank.IsMale);
}

// A window open for 100 while the register moves to 200 and the window is
// clicked again: header, refresh and the new row stay 100's.
TEST_F(PersHandOverTest, AWindowKeepsItsPatientWhenTheRegisterMoves) {
  // NewRowPatient starts a new row in the window and returns the patient code that the row or its
  // editor received. It drops the row where an editor dialog opens.
  const struct {
    const char* Action;
    const char* Class;
    std::function<QString(TFormBase*)> Header;
    std::function<int(TFormBase*)> NewRowPatient;
  } cases[] = {
      {"actPersVis", "TfrmPersVis", LabelOf(&TfrmPersVis::lblPersDescr),
       [](TFormBase* f) {
         auto* w = qobject_cast<TfrmPersVis*>(f);
         w->actVisMedInsExecute();
         return w->Prm.PrsId;
       }},
      {"actPersSluch", "TfrmPersSluch", LabelOf(&TfrmPersSluch::lblPersDescr),
       [](TFormBase* f) {
         // -2 is no patient's code, so it comes back unchanged, and the check for 100 fails, if
         // the editor never opens.
         int got = -2;
         OnModal<TfrmPersSluchEdt>([&got](TfrmPersSluchEdt* e) {
           got = e->DtMd()->Person()->Id();
           e->reject();
         });
         qobject_cast<TfrmPersSluch*>(f)->actAddExecute();
         return got;
       }},
      {"actPersCurs", "TfrmPersCurs", LabelOf(&TfrmPersCurs::lblPrsDescr),
       [](TFormBase* f) {
         auto* w = qobject_cast<TfrmPersCurs*>(f);
         w->actPrsCsInsExecute();
         // There is no modal handler here: the parameters are read after the action returns, and
         // only if an editor was created.
         return w->OmsEditor() ? w->PrmPrsCsEdt().PrsId : -2;
       }},
      {"actPersHspSheet", "TfrmHospSheet", LabelOf(&TfrmHospSheet::lblPrsDescr),
       [](TFormBase* f) {
         int got = -2;
         OnModal<TfrmHospSheetEdt>([&got](TfrmHospSheetEdt* e) {
           got = e->Row()->FieldValue("PRS_ID").toInt();
           e->reject();
         });
         qobject_cast<TfrmHospSheet*>(f)->InsExecute();
         return got;
       }},
      {"actPersAccount", "TfrmPersAccount", LabelOf(&TfrmPersAccount::lblPrsDescr),
       [](TFormBase* f) {
         auto* w = qobject_cast<TfrmPersAccount*>(f);
         int got = -2;
         OnModal<TfrmPersAccEdt>([&got, w](TfrmPersAccEdt* e) {
           // Taken from the window's edit query while the editor is still open, before the cancel
           // ends the edit.
           got = w->DtMdPersAccount()->IBQryPersAccEdt->FieldValue("PRS_ID").toInt();
           e->btnCancel->click();
         });
         w->actInsertExecute();
         return got;
       }},
      {"actExtraNotif", "TfrmExtraNotif", LabelOf(&TfrmExtraNotif::lblPersDescr),
       [](TFormBase* f) {
         auto* w = qobject_cast<TfrmExtraNotif*>(f);
         int got = -2;
         OnModal<TfrmExtraNotifEdt>([&got, w](TfrmExtraNotifEdt* e) {
           got = w->DtMdExtraNotif()->IBqryExtrNtfEdt->FieldValue("PRS_ID").toInt();
           static_cast<QDialog*>(e)->reject();
         });
         w->actInsertExecute();
         return got;
       }},
      {"actPersContract", "TfrmCntrct",
       [](TFormBase* f) {
         auto* w = qobject_cast<TfrmCntrct*>(f);
         // This window shows the patient in a group box title, with a fixed prefix that the loop
         // below adds to the expected text.
         return w ? w->grBxCntrct->title() : QString();
       },
       [](TFormBase* f) {
         int got = -2;
         OnModal<TfrmCntrctEdt>([&got](TfrmCntrctEdt* e) {
           got = e->DtMd()->IBqryCntrctEdt->FieldValue("PRS_ID").toInt();
           static_cast<QDialog*>(e)->reject();
         });
         qobject_cast<TfrmCntrct*>(f)->actCntrctInsExecute();
         return got;
       }},
      {"actPersAppointments", "TfrmAppointments", {},
       [](TFormBase* f) { return BookingPrefill(f).section(QLatin1Char(' '), 0, 0).toInt(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    LoadRegisterWith(300);
    TFormBase* f = OpenFor(100, c.Action, c.Class);
    ASSERT_NE(f, nullptr);
    // Moves the register to another patient without running an action, so nothing is handed to the
    // open window.
    RegisterAt(200);
    Activate(f);
    // The booking case has an empty function here, and calling an empty std::function throws. Its
    // patient is checked only through the new row.
    if (c.Header) {
      const QString header = QLatin1String(c.Class) == QLatin1String("TfrmCntrct")
                                 ? QStringLiteral("Список договоров заказчика: ") + Fresh(100)
                                 : Fresh(100, QLatin1String(c.Class) == QLatin1String("TfrmPersCurs"));
      EXPECT_EQ(c.Header(f), header);
      Refresh(f);
      EXPECT_EQ(c.Header(f), header);
    }
    // The new row is made after the refresh, so both the activation and the reload have had their
    // chance to take over 200.
    EXPECT_EQ(c.NewRowPatient(f), 100);
    EXPECT_EQ(Errors.Messages.join(" | ").toStdString(), "");
    CloseChildren();
  }
}

// A window open for 100 while the register corrects her surname: the next
// activation and "Обновить" show the corrected name, and the sick-leave
// blank prints it.
TEST_F(PersHandOverTest, WindowsFollowACorrectionInTheRegister) {
  for (const TPatientWindow& w : PatientWindows()) {
    SCOPED_TRACE(w.Action);
    // The previous round left the name as Новикова, so each round first puts Иванова back;
    // otherwise the check before the change would fail.
    ExecCommitted({"UPDATE PERSHIST SET PRS_SURNAME = 'Иванова' WHERE PRS_ID = 100"});
    LoadRegisterWith(300);
    TFormBase* f = OpenFor(100, w.Action, w.Class);
    ASSERT_NE(f, nullptr);
    const bool withAge = QLatin1String(w.Class) == QLatin1String("TfrmPersCurs");
    ASSERT_TRUE(w.Header(f).contains("Иванова")) << w.Header(f).toStdString();
    // Written straight to the database, so the open window has no notice of it and still holds the
    // old name.
    ExecCommitted({"UPDATE PERSHIST SET PRS_SURNAME = 'Новикова' WHERE PRS_ID = 100"});
    // Printed before the window is activated again, so the corrected name must come from the print
    // itself and not from an activation that reloaded the patient.
    if (auto* sick = qobject_cast<TfrmHospSheet*>(f)) {
      ASSERT_TRUE(sick->DtMd()->IBqryHspShSl->Locate("PRS_ID", 100));
      THospListData blank;
      OnModal<TfrmViewHspLst>([&](TfrmViewHspLst* v) {
        blank = v->HospListData;
        v->reject();
      });
      sick->PrintExecute();
      EXPECT_EQ(blank.Surname, "НОВИКОВА");
    }
    // The window is already active, and activating it again would bring no event. Passing the
    // activation to Other first makes the next line a real one.
    Activate(&Other);
    Activate(f);
    EXPECT_EQ(w.Header(f), Fresh(100, withAge));
    // A literal check besides Fresh: if both sides went wrong in the same way, the comparison
    // above would still pass.
    EXPECT_TRUE(w.Header(f).startsWith("100, Новикова")) << w.Header(f).toStdString();
    Refresh(f);
    EXPECT_EQ(w.Header(f), Fresh(100, withAge));
    EXPECT_EQ(Errors.Messages.join(" | ").toStdString(), "");
    CloseChildren();
  }
  // The contracts window's header and the booking window's new booking too.
  ExecCommitted({"UPDATE PERSHIST SET PRS_SURNAME = 'Иванова' WHERE PRS_ID = 100"});
  LoadRegisterWith(300);
  auto* contracts = qobject_cast<TfrmCntrct*>(OpenFor(100, "actPersContract", "TfrmCntrct"));
  ASSERT_NE(contracts, nullptr);
  // Opened while the contracts window stays open, so a single correction has to reach two windows
  // of the same patient.
  TFormBase* booking = OpenFor(100, "actPersAppointments", "TfrmAppointments");
  ASSERT_NE(booking, nullptr);
  ExecCommitted({"UPDATE PERSHIST SET PRS_SURNAME = 'Новикова' WHERE PRS_ID = 100"});
  Activate(&Other);
  Activate(contracts);
  EXPECT_EQ(contracts->grBxCntrct->title(), QStringLiteral("Список договоров заказчика: ") + Fresh(100));
  // Each window is activated on its own, since the activation of the contracts window does not
  // activate this one.
  Activate(booking);
  EXPECT_EQ(BookingPrefill(booking), "100 Новикова");
}

}  // namespace
