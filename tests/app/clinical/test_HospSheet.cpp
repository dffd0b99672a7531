// The sick-leave windows offscreen: the journal and a patient's list, the
// continuation chain, the certificate, copy, duplicate and period editors,
// the search, and the dependants window with its link editor.
#include "HospSheetFixture.h"

#include "AppDef.h"
#include "ClinicalForms.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "FormRegistry.h"
#include "HospSheet.h"
#include "HospSheetEdt.h"
#include "HospSheetItmEdt.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PersChild.h"
#include "PersChildEdt.h"
#include "PersLookup.h"
#include "Screenshot.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <memory>

namespace {

// Holds at most one window at a time in Win. Cases() and Certs() read the datasets of that
// window's data module, so they work only after Open(). A further Open() destroys the earlier
// window, and any pointer taken from it dies too.
class HospSheetWinTest : public HospSheetJournalTest {
protected:
  // The window goes first because it was built on DtMdObj() from the base fixture. Left to the
  // unique_ptr member alone, it would die only after the base TearDown had run.
  void TearDown() override {
    Win.reset();
    HospSheetJournalTest::TearDown();
  }
  // The window for a patient object, shown.
  TfrmHospSheet* Open(TPerson* person) {
    // The new window is built before reset() deletes the previous one, so for a moment both exist.
    Win.reset(TFormBase::CreateObj<TfrmHospSheet>(nullptr, DtMdObj()));
    // Win owns the window. With delete-on-close left on, Win->close() in a test would free it and
    // the later reset() would free it again.
    Win->setAttribute(Qt::WA_DeleteOnClose, false);
    // The caller keeps ownership of the person. A person local to a test dies with the test body,
    // before TearDown destroys the window, so the window's destructor must not touch the handed
    // object.
    Win->SetPerson(person);
    Win->show();
    return Win.get();
  }
  QString Panel(int i) const;
  TDataSet* Cases() const { return Win->DtMd()->IBqryHspShSl; }
  TDataSet* Certs() const { return Win->DtMd()->IBqryHspSh; }

  std::unique_ptr<TfrmHospSheet> Win;
};

QString HospSheetWinTest::Panel(int i) const { return Win->StatusBar->PanelText(i); }

// The person handed to Open() selects the mode: All, whose Id is -1, gives the journal, and a
// person with a real Id gives that patient's list. The same window class is opened three times to
// compare the record counts and the visible actions.
TEST_F(HospSheetWinTest, JournalAndPatientListsKeepTheirFilter) {
  MsgRecorder rec;
  RegisterClinicalForms();
  ASSERT_NE(FindFormClass("TfrmHospSheet"), nullptr);
  ASSERT_NE(FindFormClass("TfrmPersChild"), nullptr);
  Open(All.get());
  EXPECT_TRUE(Win->Journal());
  EXPECT_EQ(Cases()->RecordCount(), 2);  // patients 100 and 200 in March
  EXPECT_EQ(Panel(2), "Зап: 2");
  EXPECT_FALSE(Win->pnlPrs->isVisible());
  EXPECT_FALSE(Win->actIns->isVisible());
  EXPECT_TRUE(Win->actPrm->isVisible() && Win->actRep126->isVisible());
  SaveScreenshot(*Win, "frmHospSheet");
  // Editing a certificate of one case keeps the journal of all patients.
  ASSERT_TRUE(Cases()->Locate("PRS_ID", 200));
  // The handler has to be registered before EdtExecute(), which opens the editor modally and comes
  // back only once the handler has closed it.
  OnModal<TfrmHospSheetEdt>([](TfrmHospSheetEdt* e) {
    e->Row()->Edit();
    e->Row()->FieldByName("HSPSH_JOB_NAME")->SetAsString("Завод №2");
    e->actOk->trigger();
  });
  Win->EdtExecute();
  EXPECT_EQ(Val("SELECT HSPSH_JOB_NAME FROM HOSPSHEET WHERE HSPSH_ID = 4").toString(), "Завод №2");
  // Still two cases, although the window's person is now 200: reloading by that person's Id
  // instead of the journal filter would drop patient 100. The cursor also has to stay on the
  // edited case.
  EXPECT_EQ(Cases()->RecordCount(), 2);
  EXPECT_EQ(Cases()->FieldValue("PRS_ID").toInt(), 200);
  EXPECT_EQ(Win->DtMd()->Person()->Id(), 200);  // the window's own patient object follows the case
  EXPECT_EQ(All->Id(), -1);                     // the handed one stays

  // A patient's list shows all his cases whatever their dates.
  auto prs = std::make_unique<TPerson>(DtMdObj());
  // Only the Id is set and nothing is loaded here, so the description label checked below has to
  // be filled by the window from the Id alone.
  prs->SetId(100);
  Open(prs.get());
  EXPECT_FALSE(Win->Journal());
  // The same count as in the journal but a different set: cases 1 and 3, both of patient 100,
  // instead of one case each for patients 100 and 200.
  EXPECT_EQ(Cases()->RecordCount(), 2);
  EXPECT_EQ(Panel(2), "Зап: 2");
  EXPECT_TRUE(Win->actIns->isVisible());
  EXPECT_FALSE(Win->actPrm->isVisible());
  EXPECT_FALSE(Win->lblPrsDescr->text().isEmpty());
  // A closed case: no continuation; an open one with certificates: one.
  ASSERT_TRUE(Cases()->Locate("HSPSH_ID", 3));
  // Called by hand after each move of the cursor, so the check doesn't depend on when the window
  // would refresh its actions itself.
  Win->UpdateActions();
  EXPECT_FALSE(Win->actInsNext->isEnabled());
  ASSERT_TRUE(Cases()->Locate("HSPSH_ID", 1));
  Win->UpdateActions();
  EXPECT_TRUE(Win->actInsNext->isEnabled());
  // The certificates follow the located case: these two belong to case 1.
  EXPECT_EQ(Certs()->RecordCount(), 2);
  // A patient without cases.
  auto none = std::make_unique<TPerson>(DtMdObj());
  none->SetId(300);
  Open(none.get());
  EXPECT_EQ(Panel(2), "Зап: 0");
  EXPECT_FALSE(Win->actInsNext->isEnabled());
  EXPECT_FALSE(Win->actEdt->isEnabled());
  Win->close();
  // The journal's start date survives the patient lists opened in between and the closing of the
  // window.
  EXPECT_EQ(gPrivVar->HspLstDtBeg, QDate(2024, 3, 1));
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
}

// One InsNextExecute() call can run several editors in a row: after each save it opens another if
// the saved certificate carries a next number. The first call here runs two editors, the second
// only one, and that one closes the case.
TEST_F(HospSheetWinTest, ContinuationsRepeatWhileANextNumberIsAnnounced) {
  MsgRecorder rec;
  // Done before Open(), so the window reads certificate 2 in its changed state. This is the
  // certificate the first continuation hangs from.
  ExecCommitted({"UPDATE HOSPSHEET SET HSPSH_NMB_NEXT = NULL, HSPSH_CD_OTHER = NULL WHERE HSPSH_ID = 2"});
  auto prs = std::make_unique<TPerson>(DtMdObj());
  prs->SetId(100);
  Open(prs.get());
  ASSERT_TRUE(Cases()->Locate("HSPSH_ID", 1));
  int editors = 0;
  // The first continuation announces a next one: "31" and its number.
  std::function<void(TfrmHospSheetEdt*)> second = [&editors](TfrmHospSheetEdt* e) {
    // The number typed as HSPSH_NMB_NEXT in the first editor must arrive here as the new
    // certificate's own number.
    ++editors;
    EXPECT_EQ(e->Row()->FieldValue("HSPSH_NMB").toString(), "100000000004");
    EXPECT_EQ(e->windowTitle(), "Больничный лист (новый)");
    e->reject();
  };
  OnModal<TfrmHospSheetEdt>([&editors, second, this](TfrmHospSheetEdt* e) {
    ++editors;
    TDataSet* r = e->Row();
    EXPECT_EQ(r->FieldValue("HSPSH_DT_CREATE").toDate(), QDate(2024, 3, 16));
    r->FieldByName("HSPSH_NMB")->SetAsString("100000000003");
    r->FieldByName("HSPSH_CD_OTHER")->SetAsString("31");
    r->FieldByName("HSPSH_NMB_NEXT")->SetAsString("100000000004");
    // The test types only the end of the period, so its beginning has to come from this
    // calculation, made before the row is appended.
    EXPECT_TRUE(Win->DtMd()->CalcNextItmDtBeg());
    TDataSet* i = Win->DtMd()->IBqryHspShItmEdt;
    i->Append();
    i->FieldByName("HSPSHITM_DT_END")->SetValue(QDate(2024, 3, 20));
    i->Post();
    // Registered from inside the first handler and before Ok, because saving opens the second
    // editor within the same InsNextExecute() call. After that call returns it would be too late.
    OnModal<TfrmHospSheetEdt>(second);
    e->actOk->trigger();
  });
  Win->InsNextExecute();
  EXPECT_EQ(editors, 2);
  // The parent is certificate 2, the last one of the chain, and not certificate 1 that identifies
  // the case.
  EXPECT_EQ(Count("HOSPSHEET", "WHERE HSPSH_ID_PAR = 2 AND HSPSH_NMB = '100000000003' AND HSPSH_LEV = 2"), 1);
  EXPECT_EQ(Count("HOSPSHEET", "WHERE HSPSH_NMB = '100000000004'"), 0);  // cancelled: the chain ends
  // Two certificates before, one saved now, and the cancelled one leaves no row. The cursor stands
  // on the saved one.
  EXPECT_EQ(Certs()->RecordCount(), 3);
  EXPECT_EQ(Certs()->FieldValue("HSPSH_NMB").toString(), "100000000003");
  // Saved without a next number: one editor only.
  editors = 0;
  OnModal<TfrmHospSheetEdt>([&editors, this](TfrmHospSheetEdt* e) {
    ++editors;
    e->Row()->FieldByName("HSPSH_NMB")->SetAsString("100000000004");
    // The day after the period's last day: the period ends on 25 March, work starts on the 26th.
    e->Row()->FieldByName("HSPSH_DT_WORK_BEG")->SetValue(QDate(2024, 3, 26));
    e->Row()->FieldByName("DSUN_CD_END")->SetText("J069");
    EXPECT_TRUE(Win->DtMd()->CalcNextItmDtBeg());
    TDataSet* i = Win->DtMd()->IBqryHspShItmEdt;
    i->Append();
    i->FieldByName("HSPSHITM_DT_END")->SetValue(QDate(2024, 3, 25));
    i->Post();
    e->actOk->trigger();
  });
  Win->InsNextExecute();
  EXPECT_EQ(editors, 1);
  // The case's end is kept in the row of its first certificate, here 1. It takes the last period's
  // end, 25 March, and not the return date of the 26th.
  EXPECT_EQ(Val("SELECT HSPSHSL_DT_END FROM HOSPSHEET WHERE HSPSH_ID = 1").toDate(), QDate(2024, 3, 25));
  Win->UpdateActions();
  EXPECT_FALSE(Win->actInsNext->isEnabled());  // the case is closed now
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
}

// Drives the editors directly on the window's data module, without the window's own commands. The
// row is therefore opened, cancelled and closed here by hand, and each editor must be gone before
// its dataset is closed.
TEST_F(HospSheetWinTest, EditorsLimitPeriodsAndLockCopyFields) {
  MsgRecorder rec;
  // Certificate 3 is the source of the copy and the duplicate made at the end of the test, and
  // this gives it a period.
  ExecCommitted({"INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, HSPSHITM_DT_END) VALUES (3, '11.05.2024', "
                 "'12.05.2024')"});
  auto prs = std::make_unique<TPerson>(DtMdObj());
  prs->SetId(100);
  Open(prs.get());
  TDtMdHospSheet* dm = Win->DtMd();
  ASSERT_TRUE(dm->OpenHspShEdt(1));
  {
    TfrmHospSheetEdt e(nullptr);
    e.SetDtMdObj(DtMdObj());
    e.SetDtMdHospSheet(dm);
    e.show();
    EXPECT_EQ(e.windowTitle(), "Больничный лист");
    EXPECT_EQ(e.cmbCause->currentData().toString(), "09");
    EXPECT_EQ(e.edNmbNext->text(), "100000000002");
    EXPECT_FALSE(e.dtWorkBeg->isEnabled());  // an "other" code is set
    EXPECT_TRUE(e.actItmIns->isEnabled());
    // Two more periods through the period editor; then no fourth.
    for (const QDate end : {QDate(2024, 3, 12), QDate(2024, 3, 14)}) {
      // The end date is captured by value, so each round's handler enters its own date.
      // Certificate 1 starts with one period, and the ends of 12 and 14 March bring it to three,
      // the limit checked below.
      OnModal<TfrmHospSheetItmEdt>([end, dm](TfrmHospSheetItmEdt* p) {
        dm->IBqryHspShItmEdt->FieldByName("HSPSHITM_DT_END")->SetValue(end);
        p->findChild<QPushButton*>("btnOk")->click();
      });
      e.ItmInsClick();
    }
    EXPECT_EQ(dm->ItmCount(), 3);
    EXPECT_FALSE(e.actItmIns->isEnabled());
    // The added periods are not saved yet, so Apply is offered and Print is not.
    EXPECT_TRUE(e.actApply->isEnabled());
    EXPECT_FALSE(e.actPrint->isEnabled());
    SaveScreenshot(e, "frmHospSheetEdt");
    dm->IBqryHspShItmEdt->Last();
    // This editor is never run modally: it is built on the last period for the picture and then
    // rejected.
    TfrmHospSheetItmEdt p(nullptr);
    p.SetDtMdObj(DtMdObj());
    p.SetDtMdHospSheet(dm);
    SaveScreenshot(p, "frmHospSheetItmEdt");
    p.reject();
    // Cause 09 to 01 with a person under care: Cancel keeps the person.
    dm->IBqryHspShEdt->Edit();
    // Without a person in this field there would be nothing to clear and the change of cause would
    // not raise the question.
    dm->IBqryHspShEdt->FieldByName("HSPSH_PRS_ID_1")->SetValue(300);
    rec.Clear();
    // Makes the recorder answer the coming question with a refusal. It must be set before the
    // combo box changes, because the question is asked during that call.
    rec.SetAnswer(false);
    e.cmbCause->setCurrentIndex(e.cmbCause->findData("01"));
    EXPECT_EQ(rec.Last(), "Поля 'По уходу' заполняются только для кодов: 09, 12, 13, 14, 15.\rОчистить поля с "
                          "данными 'По уходу'?");
    EXPECT_EQ(dm->IBqryHspShEdt->FieldValue("HSPSH_PRS_ID_1").toInt(), 300);
    // An "other" code with a return date offers to clear the date.
    dm->IBqryHspShEdt->FieldByName("HSPSH_CD_OTHER")->Clear();
    // The return date can be entered only while no "other" code is set, so the code and the next
    // number are cleared before the date is filled in.
    dm->IBqryHspShEdt->FieldByName("HSPSH_NMB_NEXT")->Clear();
    dm->IBqryHspShEdt->FieldByName("HSPSH_DT_WORK_BEG")->SetValue(QDate(2024, 3, 15));
    dm->IBqryHspShEdt->FieldByName("DSUN_CD_END")->SetText("J069");
    e.cmbOther->setCurrentIndex(e.cmbOther->findData(""));
    EXPECT_TRUE(e.dtWorkBeg->isEnabled());
    // This time the question is accepted, so choosing code 36 both empties the return date and
    // disables its field.
    rec.SetAnswer(true);
    e.cmbOther->setCurrentIndex(e.cmbOther->findData("36"));
    EXPECT_FALSE(e.dtWorkBeg->isEnabled());
    EXPECT_TRUE(dm->IBqryHspShEdt->FieldByName("HSPSH_DT_WORK_BEG")->IsNull());
    EXPECT_TRUE(rec.Last().startsWith("Поле 'Приступить к работе с' заполняется"));
    e.OkClick();
    EXPECT_EQ(e.ModalResult(), QDialog::Accepted) << rec.Texts().join("|").toStdString();
    // One original period and the two added above, counted in the database after Ok.
    EXPECT_EQ(Count("HOSPSHEETITM", "WHERE HSPSH_ID = 1"), 3);
    EXPECT_EQ(Val("SELECT HSPSH_CD_OTHER FROM HOSPSHEET WHERE HSPSH_ID = 1").toString().trimmed(), "36");
    // The person kept by the refused question is also what gets saved.
    EXPECT_EQ(Val("SELECT HSPSH_PRS_ID_1 FROM HOSPSHEET WHERE HSPSH_ID = 1").toInt(), 300);
  }
  dm->CloseHspShEdt();
  // The copy editor: only the number and the employer; the duplicate's: only the number.
  for (int kind : {1, 2}) {
    // Kind 1 is the copy and kind 2 the duplicate. Both start from certificate 3, but each has its
    // own New, Cancel and Close calls, which must not be mixed.
    ASSERT_TRUE(kind == 1 ? dm->NewCopy(3) : dm->NewDubl(3));
    TfrmHospSheetEdt e(nullptr);
    e.SetDtMdObj(DtMdObj());
    e.SetDtMdHospSheet(dm);
    e.SetEdtKind(kind);
    e.show();
    EXPECT_EQ(e.windowTitle(), kind == 1 ? "Копия больничного листа (создание)" : "Дубликат больничного листа (создание)");
    EXPECT_TRUE(e.edNmb->isEnabled());
    EXPECT_EQ(e.edJobName->isEnabled(), kind == 1);
    for (QWidget* w : e.CopyLocked) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(e.actItmIns->isEnabled());
    if (kind == 1) SaveScreenshot(e, "frmHospSheetEdt_copy");
    e.reject();
    // Cancel comes before Close, while the edit row is still open, so the second round starts
    // clean from NewDubl().
    kind == 1 ? dm->CancelCopy() : dm->CancelDubl();
    kind == 1 ? dm->CloseCopyEdt() : dm->CloseDublEdt();
  }
}

// The search dialog isn't modal: FindExecute() returns with it open, and each FindNext() uses the
// text and options set in it at that moment.
TEST_F(HospSheetWinTest, SearchFindsCasesAndCopies) {
  MsgRecorder rec;
  Open(All.get());
  Win->FindExecute();
  ASSERT_TRUE(Win->FindDialog);
  // The second flag is match case. It is off here and on in the last search, where the lower-case
  // surname no longer matches.
  Win->FindDialog->SetOptions(false, false, true);
  Win->FindDialog->SetFindText("ПЕТРОВ ИВАН");
  Win->FindNext();
  EXPECT_EQ(Cases()->FieldValue("PRS_ID").toInt(), 200);
  EXPECT_TRUE(Win->dbgHspShSl->hasFocus() || QApplication::focusWidget() == Win->dbgHspShSl || rec.Boxes().empty());
  // A text only in a copy's employer: the copy grid on that copy.
  Win->FindDialog->SetFindText("хлебокомбинат");
  Win->FindNext();
  EXPECT_EQ(Win->DtMd()->IBqryHspShCopy->FieldValue("HSPSH_NMB").toString(), "444444444444");
  // Asks the window for its focus widget and not the application, so the check also holds when the
  // offscreen window isn't the active one.
  EXPECT_EQ(Win->focusWidget(), Win->dbgHspShCopy);
  // Has to stand before the next search, which is meant to raise a box.
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
  // Match case: no match, the information box names the direction.
  Win->FindDialog->SetOptions(false, true, true);
  Win->FindDialog->SetFindText("петров");
  Win->FindNext();
  EXPECT_EQ(rec.Last(), "Текст 'петров' при просмотре вниз не найден!");
  Win->FindDialog->close();
}

// The dependant editor's patient picker finds no anonymous child for a
// user without the right, and finds him with it.
TEST_F(HospSheetWinTest, TheChildPickerHidesAnAnonymousPatientWithoutTheRight) {
  MsgRecorder rec;
  TDtMdPers pers(nullptr, DtMdObj());
  pers.Person->SetId(100);
  ASSERT_TRUE(pers.Person->LoadOnDate(QDate(2024, 6, 1)));
  // Set once before the loop, so the two rounds differ only in the user's right.
  ExecCommitted({"UPDATE PERSON SET PRS_ANONIM = 1 WHERE PRS_CD = 300"});
  TStringList none;
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    // Changed before the editor is built, so the editor and its picker see this round's value
    // whenever they read it.
    ExecCommitted({QStringLiteral("UPDATE USGRANT SET ANONIM_ENABLED = %1 WHERE USER_NAME = 'SYSDBA'").arg(flag)});
    TfrmPersChildEdt e(nullptr);
    e.SetDtMdObj(DtMdObj());
    e.SetDtMdPers(&pers);
    e.SetPerson(pers.Person);
    e.SetEdtMode(0);
    e.SetFamRelItems(&none);
    e.SetPrsCdPar(100);
    e.show();
    QList<int> found;
    // The found codes are collected while the picker is still open, and it is then rejected, so
    // nothing is chosen in the editor.
    OnModal<TfrmPersLookup>([&found](TfrmPersLookup* d) {
      d->SetSearchKind(TfrmPersLookup::skPrsCd);
      d->edPrsCd->setText(QStringLiteral("300"));
      d->btnFind->click();
      TIBQuery* q = d->Result();
      for (q->First(); q->Active() && !q->Eof(); q->Next()) found << q->FieldByName("PRS_CD")->AsInteger();
      d->reject();
    });
    e.LookupClick(1);
    // With flag 0 the search by code 300 gives an empty list, with flag 1 exactly the one patient.
    EXPECT_EQ(found, flag ? QList<int>{300} : QList<int>{});
    e.reject();
  }
}

// Covers the selection handed back through PrsCdFind, then the editor's refusal of a link without
// a relation, and finally the listing of such a link when it is already in the database.
TEST_F(HospSheetWinTest, DependantsWindowHandsBackAndRefusesALinkWithoutRelation) {
  MsgRecorder rec;
  TDtMdPers pers(nullptr, DtMdObj());
  pers.Person->SetId(100);
  ASSERT_TRUE(pers.Person->LoadOnDate(QDate(2024, 6, 1)));
  // From the certificate editor: Ok hands back the selected dependant.
  OnModal<TfrmPersChild>([](TfrmPersChild* w) {
    // Patient 100 has a single dependant at this point, 300, so Ok without moving the cursor must
    // hand back that code.
    EXPECT_EQ(w->dSrcActive->DataSet()->RecordCount(), 1);
    EXPECT_FALSE(w->btnCloseAndFind->isVisible());
    EXPECT_TRUE(w->btnOk->isVisible());
    SaveScreenshot(*w, "frmPersChild");
    w->actOk->trigger();
  });
  EXPECT_TRUE(ExecPersChild(DtMdObj(), &pers, false));
  EXPECT_EQ(pers.PrsCdFind, 300);
  OnModal<TfrmPersChild>([](TfrmPersChild* w) { w->reject(); });
  EXPECT_FALSE(ExecPersChild(DtMdObj(), &pers, false));
  // A cancelled window resets the code to -1, so the 300 from the run before can't be taken for a
  // new choice.
  EXPECT_EQ(pers.PrsCdFind, -1);

  // A new link from a course proposes the course; without relation it is refused.
  ExecCommitted({"DELETE FROM FAMREL"});
  // 801 is the course the link is created from. The new record must show it in PRSCS_ID_BITH
  // without any input.
  pers.SetAuxVar(801);
  pers.SetPrsCdPar(100);
  TStringList none;
  {
    TfrmPersChildEdt e(nullptr);
    e.SetDtMdObj(DtMdObj());
    e.SetDtMdPers(&pers);
    e.SetEdtMode(0);
    // FAMREL was emptied above and this list is empty too, so there is no relation to pick. The
    // list is passed by address and has to outlive the editor.
    e.SetFamRelItems(&none);
    e.SetPrsCdPar(100);
    e.show();
    EXPECT_EQ(e.lblDSStatus->text(), "Новая запись");
    EXPECT_EQ(e.Query()->FieldValue("PRSCS_ID_BITH").toInt(), 801);
    SaveScreenshot(e, "frmPersChildEdt");
    // With the child filled in, the missing relation is what the refusal names.
    e.Query()->FieldByName("PRS_CD")->SetValue(301);
    rec.Clear();
    e.OkClick();
    EXPECT_EQ(rec.Last(), "Не выбрано, кем является представитель!");
    // The result is still 0: a refused Ok leaves the editor open instead of closing it as
    // rejected.
    EXPECT_EQ(e.ModalResult(), 0);
    e.reject();
  }
  EXPECT_EQ(Count("PERSPAR", "WHERE PRS_CD = 301"), 0);
  // A link saved without relation before still shows in the list.
  ExecCommitted({"INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR) VALUES (301, 100)"});
  ASSERT_NE(pers.OpenPrsChildLst(100), nullptr);
  // Dependants 300 and 301. The second has no relation and FAMREL is empty, so a list query that
  // demanded a matching relation row would lose it.
  EXPECT_EQ(pers.IBqryPersChild->RecordCount(), 2);
}

}  // namespace
