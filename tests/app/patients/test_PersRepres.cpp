// The patient properties window and the representatives offscreen on the
// test database: the picker and page modes, the link editor's refusals, the
// list as a picker, and the signer dialog.
#include "PersFixture.h"

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PersLookup.h"
#include "PersProp.h"
#include "PersRepres.h"
#include "PersRepresEdt.h"
#include "PrmPrsRepres.h"
#include "Screenshot.h"
#include "StrList.h"
#include "AppProcObj.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWindowStateChangeEvent>
#include <gtest/gtest.h>

namespace {

// Fixture with a child (300) as the loaded patient, to whom Иванова (100) and Петров (200) can be
// linked as representatives. Link writes a link straight to the database, while NewLinkEditor goes
// through the dialog.
class PersRepresTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    // The patient needs both rows: PERSON for code and birth date, PERSHIST under the same number
    // for the name that the window header shows.
    ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '10.10.2015', 0, 0)",
                   "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                   "VALUES (300, 'Иванов', 'Олег', 'Петрович', 'М', '10.10.2015')"});
    LoadPatient(cChild);
  }
  void LoadPatient(int prsCd) {
    Dm->Person->SetId(prsCd);
    // A failed ASSERT leaves only this helper, but as SetUp calls it, gtest then skips the test
    // body.
    ASSERT_TRUE(Dm->Person->LoadOnDate(QDate::currentDate()));
  }
  // The patient is always the child: Link(cIvanova, 1) writes the row (300, 100, 1). It is
  // committed at once, past any open window, which has to reread its list to show it.
  void Link(int par, int famRel) {
    ExecCommitted({QStringLiteral("INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (%1, %2, %3)")
                       .arg(cChild)
                       .arg(par)
                       .arg(famRel)});
  }
  // A new link in the editor, shown; the relations of the book offered.
  std::unique_ptr<TfrmPersRepresEdt> NewLinkEditor() {
    Procs.reset(new TAppProcObj(DtMdObj()));
    Procs->FillFamRelLst(false, FamRels);
    std::unique_ptr<TfrmPersRepresEdt> edt(TFormBase::CreateObj<TfrmPersRepresEdt>(nullptr, DtMdObj()));
    edt->SetDtMdPers(Dm.get());
    edt->SetEdtMode(0);
    edt->SetFamRelItems(&FamRels);
    edt->SetPrsCd(cChild);
    // Null means that no representative is chosen yet; a test fills the field itself or opens the
    // picker.
    edt->SetPrsCdPar(VarNull());
    edt->show();
    return edt;
  }
  void TearDown() override {
    // The strings carry objects that the list is not left to free, so they are released here,
    // before Procs and the base fixture go.
    StringsFreeObjects(FamRels);
    Procs.reset();
    PersTest::TearDown();
  }

  static constexpr int cChild = 300;
  std::unique_ptr<TAppProcObj> Procs;
  TStringList FamRels;
};

// The link editor's patient picker finds no anonymous patient for a user
// without the right, and finds him with it.
TEST_F(PersRepresTest, ThePickerHidesAnAnonymousPatientWithoutTheRight) {
  ExecCommitted({"UPDATE PERSON SET PRS_ANONIM = 1 WHERE PRS_CD = 200"});
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    ExecCommitted({QStringLiteral("UPDATE USGRANT SET ANONIM_ENABLED = %1 WHERE USER_NAME = 'SYSDBA'").arg(flag)});
    std::unique_ptr<TfrmPersRepresEdt> edt = NewLinkEditor();
    QList<int> found;
    // The handler sets kind and code itself, so whatever the picker searched for on opening
    // doesn't matter. It rejects at the end, so no code is taken into the link.
    OnModal<TfrmPersLookup>([&found](TfrmPersLookup* d) {
      d->SetSearchKind(TfrmPersLookup::skPrsCd);
      d->edPrsCd->setText(QStringLiteral("200"));
      d->btnFind->click();
      TIBQuery* q = d->Result();
      for (q->First(); q->Active() && !q->Eof(); q->Next()) found << q->FieldByName("PRS_CD")->AsInteger();
      d->reject();
    });
    // Returns only when the picker has closed, so found is complete on the next line.
    edt->LookupClick();
    EXPECT_EQ(found, flag ? QList<int>{200} : QList<int>{});
  }
}

// The same window has two faces: show() gives a page with menu, status bar and Close, exec() a
// picker with only OK and Cancel.
TEST_F(PersRepresTest, PropertiesWindowIsAPickerModallyAndAPageOtherwise) {
  Link(cIvanova, 1);
  auto* page = TFormBase::CreateObj<TfrmPersRepres>(nullptr, DtMdObj());
  page->SetDtMdPers(Dm.get());
  page->show();
  EXPECT_TRUE(page->actClose->isVisible());
  EXPECT_TRUE(page->MainMenu->isVisible());
  EXPECT_TRUE(page->StatusBar->isVisible());
  EXPECT_FALSE(page->pnlBottom->isVisible());
  EXPECT_FALSE(page->actOk->isVisible());
  EXPECT_EQ(page->windowTitle(), "Представитель пациента");
  EXPECT_TRUE(page->lblPrsDescr->text().startsWith("300, Иванов Олег Петрович")) << page->lblPrsDescr->text().toStdString();
  // Writes the number of rows into panel 2 of the status bar; one link gives "Зап: 1".
  page->RecordCount();
  EXPECT_EQ(page->StatusBar->PanelText(2), "Зап: 1");
  delete page;

  std::unique_ptr<TfrmPersRepres> picker(TFormBase::CreateObj<TfrmPersRepres>(nullptr, DtMdObj()));
  picker->SetDtMdPers(Dm.get());
  // Each flag starts opposite to what is expected, so the test also fails if the handler never
  // runs.
  bool okShown = false, cancelShown = false, closeShown = true, menuShown = true, barShown = true;
  OnModal<TfrmPersRepres>([&](TfrmPersRepres* f) {
    // Visibility has to be read while the window is open, since after closing all its controls
    // count as hidden.
    okShown = f->btnOk->isVisible();
    cancelShown = f->btnCancel->isVisible();
    closeShown = f->actClose->isVisible();
    menuShown = f->MainMenu->isVisible();
    barShown = f->StatusBar->isVisible();
    f->btnCancel->click();
  });
  EXPECT_EQ(picker->exec(), QDialog::Rejected);
  EXPECT_TRUE(okShown);
  EXPECT_TRUE(cancelShown);
  EXPECT_FALSE(closeShown);
  EXPECT_FALSE(menuShown);
  EXPECT_FALSE(barShown);
}

// The titles of the grid's shown columns, left to right; each column is at
// least as wide as its title.
QStringList ShownTitles(TDBGridEh* grid) {
  QStringList titles;
  const QHeaderView* header = grid->horizontalHeader();
  for (int v = 0; v < header->count(); ++v) {
    // Walks by position on screen and translates to the column's own index, so the titles come out
    // as the user sees them even if columns were moved.
    const int c = header->logicalIndex(v);
    if (grid->isColumnHidden(c)) continue;
    titles << grid->ColumnTitle(c);
    // Compares pixels: the column width against the title measured in the header's font. EXPECT
    // lets the walk go on, so every narrow column is reported.
    EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(titles.last())) << titles.last().toStdString();
  }
  return titles;
}

TEST_F(PersRepresTest, GridShowsCodeNameAndRelationUnderTheirTitlesAlsoAfterAReopen) {
  Link(cIvanova, 1);
  std::unique_ptr<TfrmPersRepres> page(TFormBase::CreateObj<TfrmPersRepres>(nullptr, DtMdObj()));
  page->SetDtMdPers(Dm.get());
  page->show();
  const QStringList titles = {"Код представ", "ФИО представителя", "Кем является представитель"};
  EXPECT_EQ(ShownTitles(page->dbgEhPersRepres), titles);
  ASSERT_TRUE(page->dbgEhPersRepres->SelectedField());
  EXPECT_EQ(page->dbgEhPersRepres->SelectedField()->FieldName(), "PRS_CD_PAR");
  Link(cPetrov, 2);
  // The second link was written behind the page's back, so it appears only through this reopen,
  // which must keep titles, order and hidden columns.
  page->OpenList(cPetrov);
  EXPECT_EQ(ShownTitles(page->dbgEhPersRepres), titles);
  EXPECT_EQ(page->dbgEhPersRepres->model()->rowCount(), 2);
}

TEST_F(PersRepresTest, Screenshot) {
  Link(cIvanova, 1);
  Link(cPetrov, 2);
  std::unique_ptr<TfrmPersRepres> page(TFormBase::CreateObj<TfrmPersRepres>(nullptr, DtMdObj()));
  page->SetDtMdPers(Dm.get());
  page->show();
  page->RecordCount();
  EXPECT_EQ(page->StatusBar->PanelText(2), "Зап: 2");
  SaveScreenshot(*page, "frmPersRepres");
}

TEST_F(PersRepresTest, HeaderWithoutPatientIsEmptyAndACountOfAClosedDataSetChangesNothing) {
  // No patient data is handed over, which is why the header must stay empty.
  std::unique_ptr<TfrmPersProp> prop(TFormBase::CreateObj<TfrmPersProp>(nullptr, DtMdObj()));
  prop->show();
  EXPECT_TRUE(prop->lblPrsDescr->text().isEmpty());
  // A marker text: if RecordCount wrote anything, even a zero, it would be replaced. It is tried
  // first without a data set, then with a closed one.
  StatusBarSetText(prop->StatusBar, 2, "прежний");
  prop->RecordCount();
  EXPECT_EQ(prop->StatusBar->PanelText(2), "прежний");
  Dm->IBqryPersPar->Close();
  prop->dSrcActive->SetDataSet(Dm->IBqryPersPar);
  prop->RecordCount();
  EXPECT_EQ(prop->StatusBar->PanelText(2), "прежний");
  // The query belongs to Dm and not to the window, so it is detached again before the window is
  // used further.
  prop->dSrcActive->SetDataSet(nullptr);
  SaveScreenshot(*prop, "frmPersProp");
}

TEST_F(PersRepresTest, EditorRefusesAMissingCodeAndThePatientHimselfAndWritesNothing) {
  auto edt = NewLinkEditor();
  // A new link preselects the first relation of the list.
  EXPECT_EQ(edt->cmbBxFamRel->currentIndex(), 0);
  EXPECT_EQ(edt->cmbBxFamRel->currentText(), "1, Мать");
  EXPECT_EQ(edt->lblDSStatus->text(), "Новая запись");
  // The missing code is reported in a message box, so the handler can be called directly. The
  // refusal further down ends up in Errors instead and goes through RunClick.
  edt->OkClick();
  EXPECT_EQ(Boxes.Last(), "Не указан код представителя!");
  EXPECT_TRUE(edt->isVisible());
  // The child's own code, 300, is put in as his representative.
  edt->Query()->FieldByName("PRS_CD_PAR")->SetValue(cChild);
  edt->RunClick([&] { edt->OkClick(); });
  ASSERT_FALSE(Errors.Messages.isEmpty());
  EXPECT_EQ(Errors.Messages.last(), "Код представителя не может быть равен коду пациента!");
  EXPECT_TRUE(edt->isVisible());
  EXPECT_EQ(Count("PERSPAR"), 0);
}

TEST_F(PersRepresTest, RestoreAfterMinimisingKeepsTheNewLinkBeingTyped) {
  auto edt = NewLinkEditor();
  // Kept to compare later: the same pointer after the restore shows that the editor didn't make a
  // new query.
  TIBQuery* qry = edt->Query();
  ASSERT_NE(qry, nullptr);
  qry->FieldByName("PRS_CD_PAR")->SetValue(cIvanova);
  // Minimise and restore: the window gets its show event again, from outside.
  QWindowStateChangeEvent minimised(Qt::WindowNoState);
  edt->setWindowState(Qt::WindowMinimized);
  QApplication::sendEvent(edt.get(), &minimised);
  edt->setWindowState(Qt::WindowNoState);
  QWindowStateChangeEvent restored(Qt::WindowMinimized);
  QApplication::sendEvent(edt.get(), &restored);
  // Lets anything the restore has queued run before the checks.
  QApplication::processEvents();
  EXPECT_EQ(edt->Query(), qry);
  // Still inserting, with the typed code in place: had the second show started the record afresh,
  // both would be lost. Saving then has to write exactly one link.
  EXPECT_EQ(qry->State(), dsInsert);
  EXPECT_EQ(qry->FieldValue("PRS_CD_PAR").toInt(), cIvanova);
  edt->RunClick([&] { edt->OkClick(); });
  EXPECT_EQ(edt->result(), QDialog::Accepted);
  EXPECT_EQ(Count("PERSPAR", "PRS_CD = 300 AND PRS_CD_PAR = 100"), 1);
  EXPECT_EQ(Count("PERSPAR"), 1);
}

TEST_F(PersRepresTest, EditorWritesALinkAndRefusesASecondWithTheSameRelation) {
  QStringList shown;
  // Replaces the handler for this test to collect the translated text a user would see. It writes
  // to shown, so it must be put back before shown goes out of scope.
  const TAppExceptionHandler prev = SetAppExceptionHandler(
      [&](QObject* s, const std::exception& e) { shown << TranslateErrorMsg(s, &e, QString()).BoxText; });
  {
    auto edt = NewLinkEditor();
    edt->Query()->FieldByName("PRS_CD_PAR")->SetValue(cIvanova);
    edt->RunClick([&] { edt->OkClick(); });
    EXPECT_EQ(edt->result(), QDialog::Accepted) << shown.join('|').toStdString();
    EXPECT_EQ(edt->PrsCdPar().toInt(), cIvanova);
  }
  EXPECT_EQ(Count("PERSPAR", "PRS_CD = 300 AND PRS_CD_PAR = 100 AND FAMREL_ID = 1"), 1);
  {
    // This editor also preselects relation 1, and only the representative differs: (300, 200, 1)
    // after (300, 100, 1). The repeated relation of one child is what the server refuses.
    auto edt = NewLinkEditor();
    edt->Query()->FieldByName("PRS_CD_PAR")->SetValue(cPetrov);
    edt->RunClick([&] { edt->OkClick(); });
    EXPECT_TRUE(edt->isVisible());
    ASSERT_FALSE(shown.isEmpty());
    // The server's refusal of the unique key, through the common translator.
    EXPECT_TRUE(shown.last().startsWith("Ошибка:")) << shown.last().toStdString();
    EXPECT_TRUE(shown.last().contains("Попытка записать двух представителей с одинаковыми родственными отношениями"))
        << shown.last().toStdString();
  }
  SetAppExceptionHandler(prev);
  EXPECT_EQ(Count("PERSPAR"), 1);
}

TEST_F(PersRepresTest, PickerReturnsTheCurrentRowOnOkAndKeepsTheCodeOnCancel) {
  Link(cIvanova, 1);
  Link(cPetrov, 2);
  struct Case {
    // -1 is also what the picker returns when no code was set and it is cancelled, as the third
    // case expects.
    int kept;  // set before showing; -1 never set
    bool ok;
    int moveTo;
    int expected;
  } cases[] = {{-1, true, cPetrov, cPetrov}, {cIvanova, true, cIvanova, cIvanova}, {-1, false, cPetrov, -1},
               {cIvanova, false, cPetrov, cIvanova}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    SCOPED_TRACE(c.ok);
    std::unique_ptr<TfrmPersRepres> picker(TFormBase::CreateObj<TfrmPersRepres>(nullptr, DtMdObj()));
    picker->SetDtMdPers(Dm.get());
    // Set before exec(), because the picker places its cursor on this code when it opens.
    if (c.kept != -1) picker->SetPrsCdPar(c.kept);
    int at = 0;
    OnModal<TfrmPersRepres>([&](TfrmPersRepres* f) {
      at = f->dSrcActive->DataSet()->FieldByName("PRS_CD_PAR")->AsInteger();
      // Moves the cursor before the click. In the fourth case it goes to Петров and Cancel must
      // still return Иванова.
      f->dSrcActive->DataSet()->Locate("PRS_CD_PAR", c.moveTo);
      (c.ok ? f->btnOk : f->btnCancel)->click();
    });
    picker->exec();
    if (c.kept != -1) {
      EXPECT_EQ(at, c.kept);
    }
    EXPECT_EQ(picker->PrsCdPar(), c.expected);
  }
}

// Without a contract the signer is picked by hand: choosing "representative" reveals the group, OK
// is refused while it is empty, and the picked code then allows OK.
TEST_F(PersRepresTest, SignerDialogNeedsARepresentativeWithoutAContract) {
  Link(cIvanova, 1);
  std::unique_ptr<TfrmPrmPrsRepres> dlg(TFormBase::CreateObj<TfrmPrmPrsRepres>(nullptr, DtMdObj()));
  dlg->SetPerson(Dm->Person);
  dlg->show();
  EXPECT_FALSE(dlg->grBxPrsRepres->isVisible());
  EXPECT_TRUE(dlg->btnPrsRepresSelect->isEnabled());
  dlg->rbRepres->click();
  EXPECT_TRUE(dlg->grBxPrsRepres->isVisible());
  dlg->RunClick([&] { dlg->OkClick(); });
  ASSERT_FALSE(Errors.Messages.isEmpty());
  EXPECT_EQ(Errors.Messages.last(), "У пациента не выбран представитель!");
  EXPECT_TRUE(dlg->isVisible());
  // "Выбрать" picks from the patient's list.
  OnModal<TfrmPersRepres>([](TfrmPersRepres* f) { f->btnOk->click(); });
  dlg->btnPrsRepresSelect->click();
  EXPECT_EQ(dlg->PrsCdRepres(), cIvanova);
  EXPECT_EQ(dlg->lblPrsRepresDescr->text(), "100, Иванова Анна Петровна, 15.03.1980; Мать");
  dlg->RunClick([&] { dlg->OkClick(); });
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->SubjKind(), 1);
}

TEST_F(PersRepresTest, SignerDialogWithAContractTakesItsRepresentative) {
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_PAR_SURNAME, CNTRCT_PAR_NAME, CNTRCT_PAR_PATRONYMIC, "
                 "CNTRCT_FAMREL_NAME) VALUES (777, 'Сидорова', 'Мария', 'Ивановна', 'Мать')"});
  std::unique_ptr<TfrmPrmPrsRepres> dlg(TFormBase::CreateObj<TfrmPrmPrsRepres>(nullptr, DtMdObj()));
  dlg->SetPerson(Dm->Person);
  // Given before show(), the contract settles who the representative is, so the select button is
  // disabled.
  dlg->SetCntrctId(777);
  dlg->show();
  EXPECT_FALSE(dlg->btnPrsRepresSelect->isEnabled());
  dlg->rbRepres->click();
  EXPECT_EQ(dlg->lblPrsRepresDescr->text(), "Сидорова Мария Ивановна, Мать");
  EXPECT_EQ(dlg->CntrctRepresText(), "Сидорова Мария Ивановна, Мать");
  dlg->RunClick([&] { dlg->OkClick(); });
  EXPECT_EQ(dlg->result(), QDialog::Accepted) << Errors.Messages.join('|').toStdString();
  EXPECT_EQ(dlg->SubjKind(), 1);
  // The contract row holds a name and a relation but no patient code, so the code stays -1
  // although a representative signs.
  EXPECT_EQ(dlg->PrsCdRepres(), -1);
}

}  // namespace
