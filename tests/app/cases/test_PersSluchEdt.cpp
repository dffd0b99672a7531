// The case editor window: how it opens, which lookups it allows, the
// "Оплатить по услуге" rule, the checks before a save, Apply/OK/close and
// the actions of its scheme and visits pages.
#include "CaseEdtFixture.h"

#include "AppDef.h"
#include "AppProcList.h"
#include "BrindleProc.h"
#include "DllProc.h"
#include "RepPrm.h"
#include "RepRecorder.h"
#include "ReportDoubles.h"
#include "RepReport.h"
#include "AppProc.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DBGridEh.h"
#include "FormRegistry.h"
#include "GarvioProc.h"
#include "IntfGarvio.h"
#include "LookupEhExt.h"
#include "ModalDriver.h"
#include "PersLookup.h"
#include "PersSluchEdt.h"
#include "PrsSlDirEdt.h"
#include "PrmWorkEnvExcl.h"
#include "UframeChLstBox.h"
#include "Screenshot.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPerson.h"

#include <QCheckBox>
#include <QDialog>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace casetest;

namespace {
// The stand-in of the visit editor: keeps the block it was given and
// answers as told.
class TfrmPersVisEdtStandIn : public TFormBase, public IPrsVisEdtForm {
public:
  explicit TfrmPersVisEdtStandIn(QWidget* owner) : TFormBase(owner) {}
  // The block is copied, so the test can still read it after the editor has returned.
  bool SetPrm(TPrmPrsVisEdt* prm) override {
    Given = *prm;
    return true;
  }
  // Returns at once without a modal loop, so no OnModal handler is needed.
  int exec() override { return Answer; }
  static inline TPrmPrsVisEdt Given;
  // Static because the form is created by class name and the test never holds the instance.
  // Neither value is reset between tests, so a test sets Answer before it opens the editor.
  static inline int Answer = QDialog::Rejected;
};

// Tests prepare the tables with committed statements, open a case in the editor through Win and
// then work on the dataset of the window's own data module. Stored reads the table itself, which
// shows whether a change was saved or is only pending. CancelAll drops what a test leaves unsaved.
class PersSluchEdtTest : public DMPrsSlTest {
protected:
  // The titles of the grid's columns, in the order shown.
  static QStringList Titles(TDBGridEh* g) {
    QStringList t;
    QHeaderView* h = g->horizontalHeader();
    // Goes by visual position and includes hidden columns. A grid without a model yields an empty
    // list.
    for (int v = 0; g->model() && v < g->model()->columnCount(); ++v) t << g->ColumnTitle(h->logicalIndex(v));
    return t;
  }
  void SetUp() override {
    DMPrsSlTest::SetUp();
    // Prepares the payment kinds the tests compare. Case 52 gets kind 3, which is made the DMS
    // kind below, and kind 8 is added as one that is neither OMS nor DMS. Examination kind 4 gives
    // the lists such as "3, 4" a second entry.
    ExecCommitted({"INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Периодический')",
                   "UPDATE PERSSLUCH SET TPP_CD = 3 WHERE PRSSL_ID = 52",
                   "UPDATE SPCOCCURENCE SET USLTP_ID = 4, SPCOCCUR_DT_BEG = '01.01.2020'",
                   "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (8, 'Бюджет', 0)"});
    gGlbVar->TppCdDms = 3;
    // Nearly all of these tests lead to questions or refusals, so message boxes are allowed
    // throughout.
    ExpectBoxes = true;
  }
  // Loads the patient and the case number into the module, opens the case and only then shows the
  // window. A prsSlId of -1 makes a new case.
  std::unique_ptr<TfrmPersSluchEdt> Win(int prsSlId, int prsCd = 1) {
    auto f = std::make_unique<TfrmPersSluchEdt>(nullptr, DtMdObj());
    TDtMdPersSluchEdt* dm = f->DtMd();
    dm->Person()->SetId(prsCd);
    dm->Person()->LoadOnDate(cWorkDate);
    dm->PrsSl()->SetId(prsSlId);
    // A new case has no row to take its patient from, so the code is given here.
    if (prsSlId == -1) dm->PrsSl()->SetPrsCd(prsCd);
    // The error text of the module goes into the failure message, as a case that does not open
    // makes all later checks meaningless.
    EXPECT_NE(dm->OpenPrsSl(prsSlId), nullptr) << dm->LastError().toStdString();
    f->show();
    return f;
  }
  static TIBQuery* Row(TfrmPersSluchEdt& f) { return f.DtMd()->IBqryPrsSlEdt; }
  QString Stored(int prsSlId, const char* column) {
    // The column name goes into the SQL as it is, so pass only literals. A null column returns an
    // empty string, which the tests read as not saved.
    return Value(QStringLiteral("SELECT %1 FROM PERSSLUCH WHERE PRSSL_ID = %2").arg(QLatin1String(column)).arg(prsSlId))
        .toString();
  }
};
}  // namespace

// The starting page depends on the case: a new one opens on the main page with the service
// focused, and case 52, which belongs to a request, opens on its parameters.
TEST_F(PersSluchEdtTest, OpensOnItsPageByRequest) {
  auto fresh = Win(-1);
  EXPECT_EQ(fresh->windowTitle(), "ЗС лечения пациента");
  EXPECT_EQ(fresh->pgCtrl->currentIndex(), int(TfrmPersSluchEdt::pgMain));
  EXPECT_EQ(fresh->focusWidget(), fresh->dbEdUslCdJoin);
  EXPECT_EQ(fresh->lblDSStatus->text(), "Новая запись");
  EXPECT_TRUE(fresh->lblPersDescr->text().contains(QStringLiteral("Иванова"))) << fresh->lblPersDescr->text().toStdString();
  SaveScreenshot(*fresh, "frmPersSluchEdt");
  // Drops the new record before the tables are changed for the second window.
  fresh->DtMd()->CancelAll();

  ExecCommitted(cWrkEnv);
  // The request is tied to job 1, and job 2 is its child, so the department list has something to
  // offer.
  ExecCommitted({"UPDATE PERSSLUCH SET FCTHRMSET_ID = 1 WHERE PRSSL_ID = 52",
                 "INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME, JOB_LEV) VALUES (1, '01', 'Завод', 0)",
                 "INSERT INTO JOB (JOB_ID, JOB_ID_PAR, JOB_CD_JOIN, JOB_NAME, JOB_LEV) VALUES (2, 1, '01.01', 'Цех', 1)",
                 "UPDATE REQUEST SET JOB_ID = 1 WHERE RQST_ID = 10"});
  auto rqst = Win(52);
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(rqst->pgCtrl->currentIndex(), int(TfrmPersSluchEdt::pgParams));
  EXPECT_FALSE(rqst->memWorkEnvDescr->toPlainText().isEmpty());
  // Payment kind and contract are locked for the request's case, while the department can still be
  // chosen.
  EXPECT_FALSE(rqst->dbEdTppCd->isEnabled());
  EXPECT_FALSE(rqst->dbEdCntrctDescr->isEnabled());
  EXPECT_TRUE(rqst->cmbBxRqstPodr->isEnabled());
  // The empty item, job 1 and its child job 2.
  ASSERT_EQ(rqst->cmbBxRqstPodr->count(), 3);
  EXPECT_EQ(rqst->cmbBxRqstPodr->itemText(0), "<пусто>");
  EXPECT_EQ(rqst->cmbBxRqstPodr->itemText(2), "01.01, Цех");
}

// One digit for each tag, in the order of the loop. For case 52 "10101110110" reads: 1 allowed, 2
// not, 3 allowed, 7 not, 8 to 10 allowed, 11 not, 12 and 13 allowed, 0 not.
TEST_F(PersSluchEdtTest, LookupsAllowedByTag) {
  const struct {
    int Case;
    QString Enabled;  // tags 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 0
  } cases[] = {{50, "01111111110"}, {52, "10101110110"}};
  for (const auto& c : cases) {
    auto f = Win(c.Case);
    QString on;
    // The order must stay the same as in the expected strings, since a digit is matched to its tag
    // by position alone.
    for (int tag : {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 0}) on += f->LookupEnabled(tag) ? '1' : '0';
    EXPECT_EQ(on, c.Enabled) << "case " << c.Case;
  }
}

TEST_F(PersSluchEdtTest, PayByServiceShowsTheServiceAndThePayKindItsControls) {
  auto f = Win(50);
  TIBQuery* q = Row(*f);
  EXPECT_TRUE(f->chBxUslPay->isChecked());
  // isHidden is used instead of isVisible because it tells whether the control itself was hidden,
  // even when its page is not the current one.
  EXPECT_FALSE(f->dbEdUslCdJoin->isHidden());
  EXPECT_FALSE(f->dbEdEhSpcOccurCdSet->isHidden());
  EXPECT_EQ(f->dbEdEhSpcOccurCdSet->text(), "12");

  // The check box writes to the case row, so the row is put into edit first.
  q->Edit();
  f->chBxUslPay->click();
  EXPECT_TRUE(f->dbEdUslCdJoin->isHidden());
  // Switching off payment by service does more than hide the control: the service is cleared and
  // the flag set to 0 in the row.
  EXPECT_TRUE(q->FieldByName("USL_CD_JOIN")->IsNull());
  EXPECT_EQ(q->FieldByName("PRSSL_USL_PAY")->AsInteger(), 0);
  EXPECT_TRUE(f->dbEdEhSpcOccurCdSet->isHidden());
  EXPECT_TRUE(f->cmbBxRgnSelTp->isHidden());
  // A payment kind change decides alone: DMS shows, another kind hides.
  const struct {
    int Tpp;
    bool Shown;
  } kinds[] = {{3, true}, {8, false}, {1, true}};
  // Setting the field is enough for the controls to follow, with no click in the form. Kinds 3 and
  // 1 show the referral code, kind 8 hides it; 8 stands between the two so that each step is a
  // real change.
  for (const auto& k : kinds) {
    q->FieldByName("TPP_CD")->SetValue(k.Tpp);
    EXPECT_EQ(!f->dbEdPrsDirCd->isHidden(), k.Shown) << "kind " << k.Tpp;
  }
  f->DtMd()->CancelAll();
}

// Walks through the checks in the order the save makes them. PRSSL_WORK_LENGTH serves as the
// marker: as long as it is empty in the table, nothing was saved.
TEST_F(PersSluchEdtTest, ChecksBeforeTheSave) {
  // The special case 12 does not fit service 900 (only 7 does): Yes stops.
  {
    auto f = Win(50);
    Row(*f)->Edit();
    Row(*f)->FieldByName("PRSSL_WORK_LENGTH")->SetValue(5);
    Boxes->Clear();
    // Yes here means that the user wants to correct the data, so the save stops.
    Boxes->QueueAnswer(true);
    f->actApplyExecute();
    ASSERT_FALSE(Boxes->Texts().isEmpty());
    EXPECT_TRUE(Boxes->Last().endsWith(QStringLiteral("\rБудете исправлять?"))) << Boxes->Last().toStdString();
    EXPECT_EQ(Stored(50, "PRSSL_WORK_LENGTH"), "");
    // No goes on to the kinds: two are refused for OMS.
    f->dbEdEhMdExmTpIdSet->setText("3, 4");
    Boxes->Clear();
    // The question about the special case comes before the check of the kinds, so it needs its No
    // for the second check to be reached.
    Boxes->QueueAnswer(false);
    f->actApplyExecute();
    EXPECT_EQ(Boxes->Last(), "Для вида оплаты ОМС допустим только один шаблон!");
    EXPECT_EQ(Stored(50, "PRSSL_WORK_LENGTH"), "");
    // One kind and No to the question: saved.
    f->dbEdEhMdExmTpIdSet->setText("3");
    Boxes->Clear();
    Boxes->QueueAnswer(false);
    f->actApplyExecute();
    // The value 5 was entered before the two refusals and is saved now, so a refused save keeps
    // the edit.
    EXPECT_EQ(Stored(50, "PRSSL_WORK_LENGTH"), "5") << Boxes->Texts().join(" | ").toStdString();
  }
  // Working conditions without an option; then the option given and the
  // year.month stored as a number.
  ExecCommitted(cWrkEnv);
  ExecCommitted({"UPDATE PERSSLUCH SET FCTHRMSET_ID = 1 WHERE PRSSL_ID = 52"});
  auto f = Win(52);
  // Two kinds are fine here: case 52 is paid by DMS, and the limit of one is for OMS.
  f->dbEdEhMdExmTpIdSet->setText("3, 4");
  Row(*f)->Edit();
  Row(*f)->FieldByName("PRSSL_WORK_LENGTH")->SetValue(5);
  Boxes->Clear();
  f->actApplyExecute();
  EXPECT_EQ(Boxes->Last(), "Не указан вариант обследования!");
  SelectCmbBxItem(f->cmbBxMdExmOptn, 2);
  // The handler of a click is called directly after the item is selected in code.
  f->MdExmOptnClick();
  f->mEdOssidHdId->setText("2017.04");
  Boxes->Clear();
  f->actApplyExecute();
  // The dot is dropped on the way to the table: "2017.04" is stored as 201704.
  EXPECT_EQ(Stored(52, "OSSIDHD_ID"), "201704") << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(Stored(52, "MDEXMOPTN_ID"), "2");
  // Each kind of the list "3, 4" has a row of its own.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = 52").toInt(), 2);
  // An empty year.month clears it.
  f->mEdOssidHdId->setText("");
  // The text stands only in the edit and has changed no field, so the module is marked as modified
  // by hand before the save.
  f->DtMd()->SetModified(true);
  f->actApplyExecute();
  EXPECT_EQ(Stored(52, "OSSIDHD_ID"), "");
}

// Covers the ways out of the editor: OK without changes, a close the user takes back, OK with
// changes, and a close that drops them.
TEST_F(PersSluchEdtTest, OkAndCloseKeepOrDropTheChanges) {
  {
    auto f = Win(52);
    EXPECT_TRUE(Boxes->Texts().isEmpty()) << "at show: " << Boxes->Texts().join(" | ").toStdString();
    f->actOkExecute();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Without changes OK closes silently, with no question and no complaint.
    EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
  }
  auto f = Win(52);
  Row(*f)->Edit();
  Row(*f)->FieldByName("PRSSL_WORK_LENGTH")->SetValue(7);
  // No to closing anyway: the window stays open and the edit survives, so the OK below can still
  // save the 7.
  Boxes->QueueAnswer(false);
  f->reject();
  EXPECT_EQ(Boxes->Last(), "Изменения не записаны. Закрыть все равно?");
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Row(*f)->FieldByName("PRSSL_WORK_LENGTH")->AsInteger(), 7);
  f->actOkExecute();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(Stored(52, "PRSSL_WORK_LENGTH"), "7");

  auto g = Win(52);
  Row(*g)->Edit();
  Row(*g)->FieldByName("PRSSL_WORK_LENGTH")->SetValue(9);
  // The close box asks once.
  Boxes->Clear();
  Boxes->QueueAnswer(true);
  g->close();
  EXPECT_FALSE(g->isVisible());
  // The whole list is compared, because a second question on the way from close to the end of the
  // dialog would show up here.
  EXPECT_EQ(Boxes->Texts(), QStringList{"Изменения не записаны. Закрыть все равно?"});
  // The 9 was dropped, and the 7 saved by the window before it remains.
  EXPECT_EQ(Stored(52, "PRSSL_WORK_LENGTH"), "7");
}

TEST_F(PersSluchEdtTest, ResultsPageRefusalReasonAndAttributes) {
  auto f = Win(52);
  f->pgCtrl->setCurrentIndex(TfrmPersSluchEdt::pgResults);
  TIBQuery* q = Row(*f);
  // Result 5 shows the reason; another result clears it.
  SelectCmbBxItem(f->cmbBxRsltSlPrf, 5);
  // The click handler shows or hides the reason according to the selected result.
  f->RsltSlPrfClick();
  EXPECT_FALSE(f->cmbBxExCauseFail->isHidden());
  f->cmbBxExCauseFail->setEditText(QStringLiteral("Уехал"));
  // Leaving the box takes over a reason typed by hand: the row gets an id for it and the text
  // joins the list.
  f->CauseFailLeave();
  EXPECT_FALSE(q->FieldByName("CSFL_ID")->IsNull());
  EXPECT_EQ(f->cmbBxExCauseFail->findText(QStringLiteral("Уехал")) >= 0, true);
  SelectCmbBxItem(f->cmbBxRsltSlPrf, 1);
  f->RsltSlPrfClick();
  // The reason is cleared together with its control, so no hidden value would be saved with result
  // 1.
  EXPECT_TRUE(q->FieldByName("CSFL_ID")->IsNull());
  EXPECT_TRUE(f->cmbBxExCauseFail->isHidden());
  // A tick adds an attribute row, an untick deletes it.
  ASSERT_GT(f->chLstBxPrsSlAttr->Count(), 0);
  f->chLstBxPrsSlAttr->SetChecked(0, true);
  // The attribute rows follow the ticks at once in the dataset, before any save.
  EXPECT_EQ(f->DtMd()->IBqryPrsSlAttrEdt->RecordCount(), 1);
  f->chLstBxPrsSlAttr->SetChecked(0, false);
  EXPECT_EQ(f->DtMd()->IBqryPrsSlAttrEdt->RecordCount(), 0);
  // Chooses result 5 again, since the step to result 1 has cleared the reason.
  SelectCmbBxItem(f->cmbBxRsltSlPrf, 5);
  f->RsltSlPrfClick();
  f->cmbBxExCauseFail->setEditText(QStringLiteral("Уехал"));
  f->CauseFailLeave();
  f->actOkExecute();
  // Goes through the id to the name, which shows that the typed reason was stored and linked to
  // the case.
  EXPECT_EQ(Value("SELECT C.CSFL_NAME FROM PERSSLUCH P INNER JOIN CAUSEFAIL C ON C.CSFL_ID = P.CSFL_ID WHERE "
                  "P.PRSSL_ID = 52")
                .toString(),
            "Уехал");
}

TEST_F(PersSluchEdtTest, SchemePageAsksBuildsAndChecks) {
  auto f = Win(50);
  f->pgCtrl->setCurrentIndex(TfrmPersSluchEdt::pgScheme);
  // An OMS dispensary case shows the template group and required value.
  EXPECT_EQ(Titles(f->dbgEhPrsSlUsl).mid(0, 3), (QStringList{"№ грп", "Значен обязат", "Код услуги"}));
  EXPECT_TRUE(f->btnSchemeBuild->isEnabled());
  Boxes->Clear();
  // No to the rebuild, so the old scheme is not replaced.
  Boxes->QueueAnswer(false);
  f->actSchemeBuildExecute();
  EXPECT_EQ(Boxes->Last(), "Перед расчетом старая схема будет удалена.\rРассчитать схему?");
  Row(*f)->Edit();
  // Closing the scheme disables building and checking as soon as the field is set, without a Post.
  Row(*f)->FieldByName("PRSSL_SCHM_VALID")->SetValue(1);
  EXPECT_FALSE(f->btnSchemeBuild->isEnabled());
  EXPECT_FALSE(f->btnCheckAll->isEnabled());
  f->DtMd()->CancelAll();
}

TEST_F(PersSluchEdtTest, VisitsPageHandsTheBlockToTheVisitEditor) {
  RegisterFormClass<TfrmPersVisEdtStandIn>(QStringLiteral("TfrmPersVisEdt"));
  auto fresh = Win(-1);
  // A case that has never been saved cannot take visits yet.
  EXPECT_FALSE(fresh->btnVisAdd->isEnabled());
  fresh->DtMd()->CancelAll();

  // A closed case: no add, reopening offered.
  auto closed = Win(50);
  EXPECT_FALSE(closed->btnVisAdd->isEnabled());
  EXPECT_TRUE(closed->btnVisReopen->isEnabled());

  // Gives the case a contract annex, so its passing on to the visit editor can be checked.
  ExecCommitted({"UPDATE PERSSLUCH SET CNTRCTANNX_ID = 20 WHERE PRSSL_ID = 52"});
  auto f = Win(52);
  EXPECT_TRUE(f->btnVisAdd->isEnabled());
  EXPECT_FALSE(f->btnVisReopen->isEnabled());
  // Has to be set before the click, because exec returns it at once.
  TfrmPersVisEdtStandIn::Answer = QDialog::Accepted;
  f->btnVisAdd->click();
  const TPrmPrsVisEdt& p = TfrmPersVisEdtStandIn::Given;
  EXPECT_EQ(p.PrsId, 1);
  // -1 asks for a new visit; the patient, the case and the annex come from the case being edited.
  EXPECT_EQ(p.VisMdId, -1);
  EXPECT_EQ(VarToStr(p.PrsSlId), "52");
  EXPECT_EQ(VarToStr(p.CntrctAnnxId), "20");
  EXPECT_EQ(p.VisMode, 0);
  // The payment kind cannot be changed in the visit.
  EXPECT_FALSE(p.TppEnabled);
}


// Three rules that act without a save: opening corrects the scheme flag, typed kinds fill in the
// creation date, and an invalid list is turned down.
TEST_F(PersSluchEdtTest, ShowAndKindRulesOfTheParameters) {
  // No scheme services: "Схема закрыта" goes on show (saved with the next save).
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_SCHM_VALID = 1 WHERE PRSSL_ID = 52"});
  auto f = Win(52);
  TIBQuery* q = Row(*f);
  // The stored 1 becomes 0 in the dataset only, and the row remains in edit so that the next save
  // can write it.
  EXPECT_EQ(q->FieldByName("PRSSL_SCHM_VALID")->AsInteger(), 0);
  EXPECT_EQ(q->State(), dsEdit);
  // Kinds typed on a case without a creation date: the work date.
  ASSERT_TRUE(q->FieldByName("PRSSL_DT_CREATE")->IsNull());
  f->dbEdEhMdExmTpIdSet->setText("3");
  // Called directly in place of leaving the control; it returns false when the text cannot be
  // accepted.
  ASSERT_TRUE(f->MdExmTpIdSetExit());
  EXPECT_EQ(q->FieldByName("PRSSL_DT_CREATE")->AsDate(), cWorkDate);
  EXPECT_EQ(f->lblMdExmTpSetDescr->text(), "3, Первичный");
  // A typed list that is not a list of known kinds keeps the focus in the edit.
  f->dbEdEhMdExmTpIdSet->setText("3, x");
  Boxes->Clear();
  EXPECT_FALSE(f->MdExmTpIdSetExit());
  EXPECT_EQ(Boxes->Boxes().size(), 1u);
  // The list is still invalid, so OK must not close the window either.
  f->actOkExecute();
  EXPECT_NE(f->result(), QDialog::Accepted);
  f->DtMd()->CancelAll();
}

TEST_F(PersSluchEdtTest, WorkingConditionsFreelyOrFromTheRequest) {
  ExecCommitted(cWrkEnv);
  // The request's item has factor set 1 and no set of work kinds, whereas the case itself has 1
  // and 2. The difference shows which source was used.
  ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '100', 'Сварщик')",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID, FCTHRMSET_ID) VALUES (1, 10, 1, 1)",
                 "UPDATE PERSSLUCH SET FCTHRMSET_ID = 1, WRKKNDSET_ID = 2 WHERE PRSSL_ID = 52"});
  // Freely: the editor opens on the case's sets and OK keeps them; from the
  // request: the chosen item's sets.
  const struct {
    int Case;
    // Case 52 belongs to a request and normally chooses among its items. With this flag it is
    // treated like case 50 and edits its sets freely.
    bool NoItems;
    const char* Opened;
    const char* WrkKnd;
  } cases[] = {{50, false, "frmRequestItmEdt", "2"}, {52, false, "frmRequestItmSel", ""}, {52, true, "frmRequestItmEdt", "2"}};
  for (const auto& c : cases) {
    auto f = Win(c.Case);
    f->DtMd()->PrsSl()->SetRqstNoItems(c.NoItems);
    QString opened;
    OnModal<TFormBase>([&opened](TFormBase* d) {
      opened = d->objectName();
      // Handles both dialogs by looking for btnOk, since either may open. The reject afterwards
      // keeps the test from hanging in the modal loop when OK was refused.
      if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"))) ok->click();
      if (d->isVisible()) d->reject();
    });
    f->btnWorkEnv->click();
    EXPECT_EQ(opened, c.Opened) << "case " << c.Case << Boxes->Texts().join(" | ").toStdString();
    TIBQuery* q = Row(*f);
    EXPECT_EQ(q->FieldByName("FCTHRMSET_ID")->AsString(), "1") << "case " << c.Case;
    // Choosing the item replaces both sets, so the case's work kind set 2 becomes empty.
    EXPECT_EQ(q->FieldByName("WRKKNDSET_ID")->AsString(), c.WrkKnd) << "case " << c.Case;
    EXPECT_TRUE(f->memWorkEnvDescr->toPlainText().contains(QStringLiteral("Факторы вредности:"))) << "case " << c.Case;
    // Drops the changes, because the next row of the table opens case 52 again and expects its
    // stored sets.
    f->DtMd()->CancelAll();
  }
}

TEST_F(PersSluchEdtTest, ContraindicationsAreStoredFromTheirDialog) {
  ExecCommitted(cWrkEnv);
  auto f = Win(50);
  // The case starts with one stored contraindication; ticking all of them makes three.
  EXPECT_EQ(f->lblPrsSlWrkEnvExclDescr->text(), "1.2");
  OnModal<TfrmPrmWorkEnvExcl>([](TfrmPrmWorkEnvExcl* d) {
    d->frameChLstBoxWorkEnvExcl->chLstBox->CheckAll(true);
    d->btnOk->click();
  });
  f->actWrkEnvExclExecute();
  // The rows are in the table although the case itself was not saved.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLWORKENVEXCL WHERE PRSSL_ID = 50").toInt(), 3);
  EXPECT_EQ(f->lblPrsSlWrkEnvExclDescr->text(), "1.1.1, 1.2, 10.1");
}

namespace {
// The pages that write at once: the scheme (with its prints through the
// user-report library's double and the message list through the recorder)
// and the visit services of case 50 with its two registry visits.
class PersSluchEdtPagesTest : public PersSluchEdtTest {
protected:
  // Turns case 50 into an open case with scheme and visits, ready to be closed, and gives case 52
  // a scheme of one service. The statements run after the base fixture, as they build on its rows.
  void SetUp() override {
    PersSluchEdtTest::SetUp();
    gGlbVar->PrsslVisDtMaxCheck = true;
    // The templates the prints ask for are named before a window is opened.
    ASSERT_TRUE(Doubles.Start({"PrsSlMdExmScheme.fr3", "PrsSlMdExmSchmSh.fr3", "MdExmDirExt.fr3", "PrsSlSchmUsl.fr3",
                               "PrsSlPrsAgeTmpl.fr3"}));
    ASSERT_TRUE(TReportDoubles::CopyTemplate("MsgLog.fr3"));
    ExecCommitted(cClose);
    ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_DT_END = NULL, PRSSL_DT_BEG = NULL WHERE PRSSL_ID = 50",
                   "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (1, 52, 900, 1)",
                   "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (2, 50, 900, 1)",
                   "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (5, '1.1', 'Посещение', "
                   "'01.01.2020')",
                   "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (900, 5)"});
  }
  void TearDown() override {
    // The doubles are stopped while the rest of the fixture is still in place.
    Doubles.Stop();
    PersSluchEdtTest::TearDown();
  }
  QStringList Reports() const { return Doubles.Calls(".RunReport"); }
  static void SelectVisUsl(TfrmPersSluchEdt& f, int visUslId) {
    TIBQuery* v = f.DtMd()->IBqryPrsSlVisUsl;
    ASSERT_TRUE(v->Locate("VISUSL_ID", visUslId));
    TDBGridEh* g = f.dbgEhPrsSlVisMd;
    // Clears the selection first, as detaching and closing work on the selected rows.
    g->ClearSelection();
    // RecNo counts from 1 and the model's rows from 0, so record 2 is row 1.
    g->selectionModel()->select(g->model()->index(v->RecNo() - 1, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QTemporaryDir Tmp;
  TRepRecorder Recorder;
  // Declared last because it refers to Tmp and Recorder: members are built in this order and
  // destroyed in reverse.
  TReportDoubles Doubles{Tmp, Recorder};
};
}  // namespace

TEST_F(PersSluchEdtPagesTest, SchemeChecksPrintsAndDeletes) {
  auto f = Win(52);
  f->pgCtrl->setCurrentIndex(TfrmPersSluchEdt::pgScheme);
  // Unlike the OMS case 50, this one has no columns for template group and required value in
  // front.
  EXPECT_EQ(Titles(f->dbgEhPrsSlUsl).value(0), "Код услуги");
  ASSERT_TRUE(f->btnSchemeCheck->isEnabled());
  Boxes->Clear();
  f->btnSchemeCheck->click();
  // The second message means that the question was answered Yes, although no answer was queued.
  EXPECT_EQ(Boxes->Texts(), (QStringList{"Проверить схему на дубликат услуг?", "Проверка схемы завершена успешно!"}));

  // Reports 52 and 53 are one entry of the library with two templates.
  const QStringList expected = {"Brindle.RunReport070", "Brindle.RunReport070", "Brindle.RunReport028",
                                "Brindle.RunReport161", "Brindle.RunReport162"};
  const QList<QAction*> items = f->pmPrint->actions();
  // The reports are compared by position, so the number of entries has to match first.
  ASSERT_EQ(items.size(), expected.size());
  for (int i = 0; i < items.size(); ++i) {
    // Set again before each print: the third entry has to clear the contract number left by an
    // earlier report.
    gReportPrm.CntrctId.Set(7);
    items[i]->trigger();
    EXPECT_EQ(Reports().value(i), expected[i]) << Boxes->Texts().join(" | ").toStdString();
    EXPECT_EQ(VarToStr(gReportPrm.PrsSlId.Get()), "52");
    if (i == 2) {
      EXPECT_TRUE(VarIsNull(gReportPrm.CntrctId.Get()));
    }
  }

  Boxes->Clear();
  f->btnSchemeDelete->click();
  EXPECT_EQ(Boxes->Last(), "Удалить схему?");
  // The scheme is deleted from the table at once and does not wait for a save. With no services
  // left, deleting and checking are switched off.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCHUSL WHERE PRSSL_ID = 52").toInt(), 0);
  EXPECT_FALSE(f->btnSchemeDelete->isEnabled());
  EXPECT_FALSE(f->btnSchemeCheck->isEnabled());
}

TEST_F(PersSluchEdtPagesTest, SchemeDuplicatesArePrintedAsAList) {
  // Services 900 and 901 become children of 910 with the mark against doubles. Case 52 already has
  // 900, so adding 901 puts two services of one group into its scheme.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USL_LEV, "
                 "USL_DT_BEG) VALUES (910, 'U910', 'A10', 'Осмотры', 'Осмотры', 3, 4, 0, '01.01.2020')",
                 "UPDATE USL SET USL_ID_PAR = 910, USL_LEV = 1, USL_EXCLUDE_DOUBLE = 1 WHERE USL_CD IN (900, 901)",
                 "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (3, 52, 901, 1)"});
  auto f = Win(52);
  f->pgCtrl->setCurrentIndex(TfrmPersSluchEdt::pgScheme);
  // Forgets earlier recordings, so that the single show below belongs to this check.
  Recorder.Clear();
  f->btnSchemeCheck->click();
  EXPECT_EQ(Recorder.VariableAnswer("RepTitle"), QVariant(QStringLiteral("Список дубликатов услуг")))
      << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(Recorder.Shows, 1);
  const TRepRecordedLink* rows = Recorder.Link(QStringLiteral("frxUserDataSet"));
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Rows.size(), 2u);  // the double and the empty last line
}

// Detaches one of two visit services, closes the case on the other and reopens it. Each step
// writes to the tables at once, so stored values and reloaded datasets are both checked.
TEST_F(PersSluchEdtPagesTest, VisitServicesDetachCloseAndReopen) {
  auto f = Win(50);
  f->pgCtrl->setCurrentIndex(TfrmPersSluchEdt::pgVisits);
  ASSERT_EQ(f->DtMd()->IBqryPrsSlVisUsl->RecordCount(), 2);
  ASSERT_TRUE(f->btnVisCheck->isEnabled());
  Boxes->Clear();
  f->btnVisCheck->click();
  EXPECT_EQ(Boxes->Texts().value(0), "Проверить список услуг на соответствие схеме обследования?");

  // Detached at once, not at the save.
  SelectVisUsl(*f, 81);
  ASSERT_TRUE(f->btnVisDetach->isEnabled());
  Boxes->Clear();
  f->btnVisDetach->click();
  EXPECT_EQ(Boxes->Texts().value(0), "Отвязать выделенные записи от случая 50 ?");
  // The table has lost the link and the grid was reloaded to match.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITUSL WHERE PRSSL_ID = 50").toInt(), 1);
  EXPECT_EQ(f->DtMd()->IBqryPrsSlVisUsl->RecordCount(), 1);

  // Closed on the remaining service and opened again on it.
  SelectVisUsl(*f, 82);
  Boxes->Clear();
  f->btnVisClose->click();
  EXPECT_FALSE(Value("SELECT PRSSL_DT_END FROM PERSSLUCH WHERE PRSSL_ID = 50").isNull())
      << Boxes->Texts().join(" | ").toStdString();
  // Closing marks the visit service as well as the case.
  EXPECT_EQ(Value("SELECT PRSSL_CLOSED FROM VISITUSL WHERE VISUSL_ID = 82").toInt(), 1);
  // The editor's own row has taken up the end date, which matters because the closing was written
  // past it.
  EXPECT_FALSE(Row(*f)->FieldByName("PRSSL_DT_END")->IsNull());
  // The current visit service is still 82 after the reload.
  EXPECT_EQ(f->DtMd()->IBqryPrsSlVisUsl->FieldByName("VISUSL_ID")->AsInteger(), 82);
  EXPECT_FALSE(f->btnVisAdd->isEnabled());
  ASSERT_TRUE(f->btnVisReopen->isEnabled());

  Boxes->Clear();
  f->btnVisReopen->click();
  EXPECT_EQ(Boxes->Texts().value(0), "Отменить закрытие ЗС?");
  // Reopening removes the end date from the table and from the editor's row.
  EXPECT_TRUE(Value("SELECT PRSSL_DT_END FROM PERSSLUCH WHERE PRSSL_ID = 50").isNull());
  EXPECT_TRUE(Row(*f)->FieldByName("PRSSL_DT_END")->IsNull());
}

// Cancel on the missing services: the case stays exactly as it was, nothing
// is written, and the editor keeps its own pending edit.
TEST_F(PersSluchEdtPagesTest, CancelOnMissingServicesLeavesTheCaseAsItWas) {
  // The scheme gets service 903, which no visit of the case contains, so closing finds it missing.
  // The other values give the comparison something definite to keep.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (903, 'U903', 'A04', 'Маммография')",
                 "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (3, 50, 903, 1)",
                 "UPDATE PERSSLUCH SET PRSSL_DT_BEG = '01.03.2024', DSUN_CD = 'Z01.0', PRSSL_WORK_LENGTH = 2 "
                 "WHERE PRSSL_ID = 50",
                 "UPDATE VISITUSL SET PRSSL_CLOSED = 1 WHERE VISUSL_ID = 81"});
  // The case row, its closing marks and the health groups of its visits.
  auto state = [this] {
    // Joins everything that closing could change into one string. COALESCE is needed because in
    // SQL a single null would make the whole concatenation null, and two nulls would compare as
    // equal.
    return Value("SELECT PRSSL_DT_BEG || '|' || COALESCE(PRSSL_DT_END, '-') || '|' || DSUN_CD || '|' || "
                 "PRSSL_WORK_LENGTH || '|' || (SELECT LIST(VISUSL_ID || ':' || COALESCE(PRSSL_CLOSED, 0), ' ') "
                 "FROM VISITUSL WHERE PRSSL_ID = 50) || '|' || (SELECT LIST(COALESCE(GRPZD_ID, 0), ' ') FROM "
                 "VISITMED WHERE VISMD_CD IN (80, 81)) FROM PERSSLUCH WHERE PRSSL_ID = 50")
        .toString();
  };
  // Taken before the window opens, so it also covers anything the opening might write.
  const QString before = state();
  auto f = Win(50);
  Row(*f)->Edit();
  // An unsaved edit that must survive: the table holds 2, the editor 7.
  Row(*f)->FieldByName("PRSSL_WORK_LENGTH")->SetValue(7);
  f->pgCtrl->setCurrentIndex(TfrmPersSluchEdt::pgVisits);
  SelectVisUsl(*f, 82);
  // Sets a health group for the closing, so that a group written to the visits too early would be
  // seen in the snapshot.
  f->DtMd()->PrsSl()->SetGrpZdId(3);
  Boxes->Clear();
  Boxes->QueueAnswer(false);
  f->btnVisClose->click();
  // Just the one question: after No there is neither an error nor a success message.
  ASSERT_EQ(Boxes->Texts().size(), 1) << Boxes->Texts().join(" | ").toStdString();
  EXPECT_TRUE(Boxes->Last().startsWith("Для закрытия случая обследования не хватает следующих услуг"));
  EXPECT_EQ(state(), before);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM LOGCHANGE").toInt(), 0);
  // The row is still in edit, with neither an end date nor a changed diagnosis.
  EXPECT_EQ(Row(*f)->State(), dsEdit);
  EXPECT_EQ(Row(*f)->FieldByName("PRSSL_WORK_LENGTH")->AsInteger(), 7);
  EXPECT_TRUE(Row(*f)->FieldByName("PRSSL_DT_END")->IsNull());
  EXPECT_EQ(Row(*f)->FieldByName("DSUN_CD")->AsString(), "Z01.0");
  f->DtMd()->CancelAll();
}

TEST_F(PersSluchEdtTest, ReferralsPageAddsEditsAndDeletes) {
  ExecCommitted(cWrkEnv);  // with the care profile 7
  auto f = Win(52);
  EXPECT_FALSE(f->btnDirEdit->isEnabled());
  OnModal<TfrmPrsSlDirEdt>([](TfrmPrsSlDirEdt* d) {
    SelectCmbBxItem(d->cmbBxNzn, 4);
    // The handler of the kind's click is called before the care profile is selected, in the order
    // a user would go.
    d->cmbBxNznClick();
    SelectCmbBxItem(d->cmbBxPrfMed, 7);
    d->btnOkClick();
    // If the dialog refused the data it is closed here, so the test fails on the record count
    // instead of hanging.
    if (d->isVisible()) d->reject();
  });
  f->btnDirAdd->click();
  TIBQuery* dir = f->DtMd()->IBqryPrsSlDirEdt;
  ASSERT_EQ(dir->RecordCount(), 1) << Boxes->Texts().join(" | ").toStdString();
  // Editing becomes possible with the first referral.
  EXPECT_TRUE(f->btnDirEdit->isEnabled());
  int mode = 0;
  OnModal<TfrmPrsSlDirEdt>([&mode](TfrmPrsSlDirEdt* d) {
    // Reads the selected kind out of the dialog and leaves it without a change.
    mode = GetCmbBxItemId(d->cmbBxNzn);
    d->reject();
  });
  f->btnDirEdit->click();
  EXPECT_EQ(mode, 4);  // the dialog opened on the current referral
  Boxes->QueueAnswer(true);
  f->btnDirDelete->click();
  // The question names the record by its kind, so the user sees what will be deleted.
  EXPECT_EQ(Boxes->Last(), "Удалить запись Вид назначения: '4, Направлен в дневной стационар'?");
  EXPECT_EQ(dir->RecordCount(), 0);
  f->DtMd()->CancelAll();
}

TEST_F(PersSluchEdtTest, BadYearMonthAndSpecialCasesSaveNothing) {
  // One wrong text for each row of the table. An empty Error only requires that some message
  // appears.
  const struct {
    int Case;
    const char* YearMonth;
    const char* SpcOccur;
    QString Error;
  } cases[] = {
      {52, "2024.13", "", "Значение месяца должно быть в диапазоне 01..12!"},
      {50, "", "12,x", ""},  // the special-case set's own message
  };
  for (const auto& c : cases) {
    auto f = Win(c.Case);
    Row(*f)->Edit();
    Row(*f)->FieldByName("PRSSL_WORK_LENGTH")->SetValue(3);
    f->mEdOssidHdId->setText(QString::fromUtf8(c.YearMonth));
    // Set only when given, so case 52 keeps whatever its control shows.
    if (*c.SpcOccur) f->dbEdEhSpcOccurCdSet->setText(QString::fromUtf8(c.SpcOccur));
    Boxes->Clear();
    // OK must do all or nothing: the window stays, the valid work length is not stored on its own,
    // and the module still counts as modified.
    f->actOkExecute();
    EXPECT_NE(f->result(), QDialog::Accepted) << c.Case;
    EXPECT_FALSE(Boxes->Texts().isEmpty()) << c.Case;
    if (!c.Error.isEmpty()) {
      EXPECT_EQ(Boxes->Last(), c.Error);
    }
    EXPECT_EQ(Stored(c.Case, "PRSSL_WORK_LENGTH"), "") << c.Case;
    EXPECT_TRUE(f->DtMd()->IsModified());
    f->DtMd()->CancelAll();
  }
}

TEST_F(PersSluchEdtTest, PatientLookupOfARequestCaseStartsOnItsPatient) {
  auto f = Win(52);
  // The lookup is chosen by the focused control, so the focus decides that the patient picker
  // opens.
  f->dbEdPrsCd->setFocus();
  QVariant offered;
  OnModal<TfrmPersLookup>([&offered](TfrmPersLookup* d) {
    offered = d->PrsCd();
    d->reject();
  });
  f->actLookupExecute();
  EXPECT_EQ(VarToStr(offered), "1");
  // Leaving the picker without a choice keeps the patient.
  EXPECT_EQ(Row(*f)->FieldByName("PRS_CD")->AsInteger(), 1);
  f->DtMd()->CancelAll();
}

// The case's patient picker shown on the code of an anonymous patient finds
// nobody for a user without the right.
TEST_F(PersSluchEdtTest, PatientLookupHidesAnAnonymousPatientWithoutTheRight) {
  ExecCommitted({"UPDATE PERSON SET PRS_ANONIM = 1 WHERE PRS_CD = 1"});
  // Runs without the right first and then with it, on the same patient; the only difference is the
  // flag.
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    // Matching on the user name updates the row of the first pass instead of adding another for
    // the same user.
    ExecCommitted({QStringLiteral("UPDATE OR INSERT INTO USGRANT (USER_ID, USER_NAME, ANONIM_ENABLED) VALUES (900, "
                                  "'SYSDBA', %1) MATCHING (USER_NAME)").arg(flag)});
    auto f = Win(52);
    f->dbEdPrsCd->setFocus();
    int rows = -1;
    OnModal<TfrmPersLookup>([&rows](TfrmPersLookup* d) {
      // A picker whose query was not opened counts as finding nobody.
      rows = d->Result()->Active() ? d->Result()->RecordCount() : 0;
      d->reject();
    });
    f->actLookupExecute();
    EXPECT_EQ(rows > 0, flag == 1) << rows;
    f->DtMd()->CancelAll();
  }
}

TEST_F(PersSluchEdtTest, NewReferralOpensThePatientReferralEditor) {
  GarvioIntfCreate(&CREATEGARVIOINTF, Db());  // the referral editor validates through it
  // The interface is released when the test is left, including by a failed ASSERT.
  const auto release = qScopeGuard([] { GarvioIntfRelease(); });
  auto f = Win(50);
  QString caption;
  OnModal<TFormBase>([&caption](TFormBase* d) {
    caption = d->windowTitle();
    d->reject();
  });
  f->btnNewPrsDir->click();
  EXPECT_EQ(caption, "Направление пациента") << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(Row(*f)->FieldByName("PRSDIR_CD")->AsInteger(), 70);  // cancelled: unchanged
  // OK: the new referral of the patient becomes the case's.
  gGlbVar->RgnCdMain = QStringLiteral("72");
  bool accepted = false;
  OnModal<TFormBase>([&accepted](TFormBase* d) {
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"))) ok->click();
    // Read before the fallback below, which would hide a dialog that had refused the data.
    accepted = !d->isVisible();
    if (d->isVisible()) d->reject();
  });
  f->btnNewPrsDir->click();
  ASSERT_TRUE(accepted) << Boxes->Texts().join(" | ").toStdString();
  const int code = Row(*f)->FieldByName("PRSDIR_CD")->AsInteger();
  EXPECT_NE(code, 70);
  // The new referral is already stored, and for the case's patient, while the case's link to it is
  // still pending and is dropped by CancelAll.
  EXPECT_EQ(Value(QStringLiteral("SELECT PRS_CD FROM PERSDIR WHERE PRSDIR_CD = %1").arg(code)).toInt(), 1);
  f->DtMd()->CancelAll();
}

TEST_F(PersSluchEdtTest, CreationDateRefillsThePlacesAndTheProfession) {
  // Place 1 ended on 31.12.2023 and place 2 has no end, so the list depends on the date it is
  // filled for.
  ExecCommitted({"INSERT INTO PLACEVISIT (PLCVIS_ID, PLCVIS_NAME, PLCVIS_DT_BEG, PLCVIS_DT_END) VALUES (1, 'Поликлиника', "
                 "'01.01.2020', '31.12.2023')",
                 "INSERT INTO PLACEVISIT (PLCVIS_ID, PLCVIS_NAME, PLCVIS_DT_BEG) VALUES (2, 'На дому', '01.01.2020')"});
  auto f = Win(52);
  EXPECT_EQ(f->cmbBxPlcVis->count(), 2);  // the empty item and the place valid today
  Row(*f)->Edit();
  Row(*f)->FieldByName("PRSSL_DT_CREATE")->SetValue(QDate(2023, 6, 1));
  // On 1 June 2023 both places are valid, which makes three items with the empty one.
  EXPECT_EQ(f->cmbBxPlcVis->count(), 3);
  f->DtMd()->CancelAll();
}

TEST_F(PersSluchEdtTest, ContractLookupKeepsItsFilterInThePrivateSettings) {
  // The contract type is handed to the dialog through gReportPrm and kept in the private settings,
  // so the test follows the number through both.
  gPrivVar->IsPrmPrsSlCntrctTpChecked = true;
  gPrivVar->PrmPrsSlCntrctTpId = 2;
  auto f = Win(50);
  ASSERT_TRUE(f->LookupEnabled(11));
  f->dbEdCntrctDescr->setFocus();
  int offered = -1;
  OnModal<TfrmLookupEhExt>([&offered](TfrmLookupEhExt* d) {
    // Read inside the dialog, the only moment at which the filter in use can be seen: 2 from the
    // settings.
    offered = gReportPrm.CntrctTpId;
    gReportPrm.CntrctTpId = 5;  // as the dialog's parameters would change it
    d->reject();
  });
  f->actLookupExecute();
  EXPECT_EQ(offered, 2);
  // The changed type is kept although the dialog was left without choosing a contract.
  EXPECT_EQ(gPrivVar->PrmPrsSlCntrctTpId, 5);
  EXPECT_TRUE(gPrivVar->IsPrmPrsSlCntrctTpChecked);
}

TEST_F(PersSluchEdtPagesTest, VisitEditorGetsTheCurrentVisitService) {
  RegisterFormClass<TfrmPersVisEdtStandIn>(QStringLiteral("TfrmPersVisEdt"));
  auto f = Win(50);
  TIBQuery* v = f->DtMd()->IBqryPrsSlVisUsl;
  // The editor is opened for the current row, not for the selection.
  ASSERT_TRUE(v->Locate("VISUSL_ID", 82));
  ASSERT_TRUE(f->btnVisEdit->isEnabled());
  TfrmPersVisEdtStandIn::Answer = QDialog::Accepted;
  f->btnVisEdit->click();
  const TPrmPrsVisEdt& p = TfrmPersVisEdtStandIn::Given;
  // The number of the visit to which service 82 belongs, not of the service itself.
  EXPECT_EQ(p.VisMdId, 81);
  EXPECT_EQ(VarToStr(p.UslId), "901");
  EXPECT_EQ(VarToStr(p.OperId), "600");
  EXPECT_EQ(VarToStr(p.PrsSlId), "50");
  // The four modes are compared as one string in the order focus, visit, service, diagnosis: 1, 4,
  // 1, 4.
  EXPECT_EQ(QString("%1%2%3%4").arg(p.FocusKind).arg(p.VisMode).arg(p.UslMode).arg(p.DSMode), "1414");
  EXPECT_EQ(p.OnDate, cWorkDate);
  EXPECT_EQ(v->RecordCount(), 2);  // reopened after the editor
}

// The scheme print of the case editor through the real user-report library
// and the templates of Report/: the preview shows the executed services.
TEST_F(PersSluchEdtTest, TheSchemePrintsFromTheRealLibrary) {
  // One executed service for case 52, so that the scheme has a line to print.
  ExecCommitted({"INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (1, 52, 900, 1)"});
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  // The report folder is found through the environment, so CORVINA_SOURCE_DIR must be set when the
  // test runs.
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  // Directories and loaded libraries are global and would carry over to the tests that use
  // doubles. The guard resets them however the test ends.
  const auto restore = qScopeGuard([] {
    for (void*& h : gPlugInHandles) DllFree(h);
    SetReportDir(QString());
    SetPlugInDir(QString());
  });
  // Starts from fresh parameters, as the global block may still hold values from an earlier
  // report.
  gReportPrm = TReportPrm();
  gReportPrm.IsShowPrmDlg = true;
  auto f = Win(52);
  QString title;
  // Any dialog is taken, and its title tells afterwards whether it was the preview.
  OnModal<QDialog>([&](QDialog* d) {
    title = d->windowTitle();
    SaveScreenshot(*d, QStringLiteral("PrsSlMdExmScheme"));
    d->reject();
  });
  Boxes->Clear();
  f->pmPrint->actions().value(0)->trigger();
  EXPECT_EQ(title, "Предварительный просмотр");
  // No message box, so neither loading the library nor running the report complained.
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}
