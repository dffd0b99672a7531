// The contract editor shown offscreen and driven through its controls: a new
// patient contract saved with the boxes as shown, the end-date calculation,
// an additional agreement, the window registry side the request editor uses,
// and the representative dialog.
#include "CntrctFixture.h"

#include "CntrctEdt.h"
#include "CntrctPrsParEdt.h"
#include "ContractForms.h"
#include "DMLookup.h"
#include "FieldAccess.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "Screenshot.h"
#include "UnPerson.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

// QLineEdit emits textChanged on setText but not editingFinished, which it emits on Enter or on
// leaving the box. The signal is therefore raised by hand, or the handlers that run after typing
// would not fire.
void CntrctEdtType(QLineEdit* ed, const QString& text) {
  ed->setFocus();
  ed->setText(text);
  emit ed->editingFinished();
}

// Adds the global lookup module to the contract fixture for the length of one test. It is built
// after the base SetUp, which prepares the data object it is given, and deleted before the base
// TearDown; the pointer is then nulled so that no later test sees a dangling one.
class CntrctEdtTest : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  }
  void TearDown() override {
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    CntrctTest::TearDown();
  }
};

TEST_F(CntrctEdtTest, NewPatientContractIsSavedWithTheBoxesAsShown) {
  QString title, payer, kind, tpp, pknd;
  // Starts at a value that differs from the expected 2, and saved starts false, so the test fails
  // if the editor never opens and the handler never runs.
  int panel = -1;
  bool saved = false;
  // The handler has to be registered before ExecCntrctEdt, because that call does not return until
  // the editor is closed. What the later checks need is copied out while the editor is open.
  OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* w) {
    title = w->windowTitle();
    panel = w->pnlCust->currentIndex();
    payer = w->edPrsParDescr->text();
    kind = w->cmbBxUslPriceTp->currentText();
    tpp = w->cmbBxTpp->currentText();
    pknd = w->cmbBxPKnd->currentText();
    // The typed code alone must bring up the department's name, and it is later saved as PODR_ID
    // 1.
    CntrctEdtType(w->edPodrCd, "01");
    EXPECT_EQ(w->edPodrName->text(), "Терапия");
    SaveScreenshot(*w, QStringLiteral("frmCntrctEdt"));
    w->btnOk->click();
    saved = !w->isVisible();
    // A refused OK leaves the editor open. Without this reject the modal call would not return and
    // the test would hang instead of failing.
    if (!saved) w->reject();
  });
  EXPECT_EQ(ExecCntrctEdt(DtMdObj(), Dm.get(), -1, 0, 1, 3, VarNull()), 1) << Boxes->Texts().join("\n").toStdString();
  EXPECT_TRUE(saved);
  EXPECT_EQ(title, "Договор (новый)");
  EXPECT_EQ(panel, 2);
  EXPECT_TRUE(payer.startsWith("<Код: не задан>; ФИО: Иванова Анна")) << payer.toStdString();
  EXPECT_EQ(kind, "Единый");
  EXPECT_FALSE(tpp.isEmpty());
  EXPECT_FALSE(pknd.isEmpty());
  // Fatal, since the query below is built from this id and -1 would name no contract.
  ASSERT_NE(Dm->CntrctId(), -1);
  // In SQL, joining with || gives NULL as soon as one part is NULL, so the single comparison also
  // proves that all six columns are filled. The result reads: number 6, price type 1 (shown as
  // "Единый"), TPP_ID 3, then 1 for the kind, the patient and the department.
  EXPECT_EQ(Value(QStringLiteral("SELECT CNTRCT_NMB || '|' || USLPRICETP_ID || '|' || TPP_ID || '|' || PKND_ID || '|' || "
                                 "PRS_ID || '|' || PODR_ID FROM CONTRACT WHERE CNTRCT_ID = %1")
                      .arg(Dm->CntrctId()))
                .toString(),
            "6|1|3|1|1|1");
  // OK leaves the module's three choices empty for the next opening.
  EXPECT_TRUE(VarIsNull(Dm->PKndId()));
}

// The items' footer of the pair (two of 99.99 at the coefficient 1.5) is
// the sum of the rounded charges, as the contract's sum.
TEST_F(CntrctEdtTest, TheItemsFooterOfThePairIsTheContractsSum) {
  // The fixture's contract 50 has annexes 60 and 61, each with one item of service 100.
  MakeSavedCntrct();
  // Items are deleted before the annex they belong to. These statements bypass the editor, so the
  // procedure at the end brings the stored sum in line with the new items.
  ExecCommitted({"UPDATE CONTRACT SET PKND_ID = 2 WHERE CNTRCT_ID = 50",
                 "DELETE FROM CONTRACTITM WHERE CNTRCTANNX_ID IN (60, 61)",
                 "DELETE FROM CONTRACTANNX WHERE CNTRCTANNX_ID = 61",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 100, 99.99, 1)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 101, 99.99, 1)",
                 "EXECUTE PROCEDURE UPD_CONTRACT_SM(50)"});
  QString footer;
  OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* w) {
    footer = w->lblItmSm->text();
    w->reject();
  });
  ExecCntrctEdt(DtMdObj(), Dm.get(), 50, 0, 1, 3, VarNull());
  // One charge is 99.99 * 1.5 = 149.985, rounded to 149.99, and two of them make 299.98. Rounding
  // only the total would give 299.97, so this value tells the two ways apart.
  EXPECT_EQ(footer, "299.98") << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(QString::number(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 'f', 2), footer);
}

TEST_F(CntrctEdtTest, EndDateCalculationAndCancelWithChanges) {
  QStringList ends;
  OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* w) {
    TDataSet* r = w->DtMd()->IBqryCntrctEdt;
    // The three answers are one day, thirty days and a value that is not a whole number; the date
    // is noted after each.
    for (const char* answer : {"1", "30", "2.5"}) {
      // The answer is queued before the click, because the input box is asked for inside the
      // button's handler.
      Boxes->QueueInput(QString::fromUtf8(answer));
      w->btnDtEnd->click();
      ends << DateToStr(Fld(r, "CNTRCT_DT_END")->AsDate());
    }
    // Closing with unsaved changes asks first; Cancel keeps the editor.
    Boxes->QueueAnswer(false);
    w->btnCancel->click();
    EXPECT_TRUE(w->isVisible());
    // The confirmed question lets the editor close, which ends the modal call below.
    Boxes->QueueAnswer(true);
    w->btnCancel->click();
  });
  // Leaving through Cancel returns 2, where a saved contract returns 1.
  EXPECT_EQ(ExecCntrctEdt(DtMdObj(), Dm.get(), -1, 0, 1, 3, VarNull()), 2);
  // The first day counts: from 15.03.2024, one day ends on the same date and thirty days end 29
  // days later, on 13.04.2024. The refused "2.5" leaves the previous date in place.
  EXPECT_EQ(ends, QStringList({"15.03.2024", "13.04.2024", "13.04.2024"}));
  // Searching the joined text finds the phrase inside a longer message, while contains on the
  // list, used for the next check, needs a whole message to match.
  EXPECT_TRUE(Boxes->Texts().join("\n").contains("Введенное значение не является целым числом!"))
      << Boxes->Texts().join("\n").toStdString();
  EXPECT_TRUE(Boxes->Texts().contains("Изменения не записаны. Выходить всё равно?"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACT"), 0);
}

TEST_F(CntrctEdtTest, AdditionalAgreementLocksPatientDoctorDepartmentAndPayer) {
  MakeSavedCntrct();
  // Price type 2 differs from the 1 that a new contract gets by default, so finding it in the
  // agreement shows that it came from the parent.
  ExecCommitted({"UPDATE CONTRACT SET PODR_ID = 1, USLPRICETP_ID = 2, TPP_ID = NULL WHERE CNTRCT_ID = 50"});
  // Closing the query drops whatever it held from before the UPDATE above.
  Dm->IBqryCntrctEdt->Close();
  bool locked = false;
  QString kind, podr;
  OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* w) {
    locked = !w->edPrsId->isEnabled() && !w->edPodrCd->isEnabled() && !w->edPayerCd->isEnabled() &&
             !w->edDoct->isEnabled() && !w->btnPrsParSel->isEnabled();
    kind = w->cmbBxUslPriceTp->currentText();
    podr = w->edPodrCd->text();
    w->btnOk->click();
    if (w->isVisible()) w->reject();
  });
  // The last argument is the parent contract. It makes the new contract an additional agreement
  // and is stored in CNTRCT_ID_PAR.
  EXPECT_EQ(ExecCntrctEdt(DtMdObj(), Dm.get(), -1, 0, 1, 3, 50), 1) << Boxes->Texts().join("\n").toStdString();
  EXPECT_TRUE(locked);
  EXPECT_EQ(kind, "По договору");
  EXPECT_EQ(podr, "01");
  EXPECT_EQ(Value(QStringLiteral("SELECT CNTRCT_ID_PAR || '|' || USLPRICETP_ID || '|' || PODR_ID FROM CONTRACT "
                                 "WHERE CNTRCT_ID = %1")
                      .arg(Dm->CntrctId()))
                .toString(),
            "50|2|1");
}

// The request editor reaches the editor through the window registry and
// takes the annex of the saved contract.
TEST_F(CntrctEdtTest, RegisteredEditorCreatesAnEnterpriseContract) {
  ExecCommitted({"INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_CD_JOIN, JOB_NAME_JOIN) VALUES (7, '001', 'Завод', '001', "
                 "'Завод')"});
  // Must come before FindFormClass, which finds the editor by its class name in the registry.
  RegisterContractForms();
  const TFormFacade::TFormClass* cls = FindFormClass("TfrmCntrctEdt");
  ASSERT_NE(cls, nullptr);
  // The form is made without a parent, so the unique_ptr is its only owner and it outlives exec;
  // the annex and the contract id are read from it afterwards.
  std::unique_ptr<TFormBase> f(cls->Make(nullptr));
  f->SetDtMdObj(DtMdObj());
  f->DoCreate();
  // SetCntrct and ChosenCntrctAnnxId are reached through this interface. The cast to the concrete
  // class further down serves only the test's own look at the data module.
  auto* edt = dynamic_cast<ICntrctEdtForm*>(f.get());
  ASSERT_NE(edt, nullptr);
  edt->SetCntrct(-1, 0, 1, 7, VarNull());
  auto* w = static_cast<TfrmCntrctEdt*>(f.get());
  OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* d) {
    // An enterprise customer is shown on panel 0, a patient on panel 2.
    EXPECT_EQ(d->pnlCust->currentIndex(), 0);
    EXPECT_EQ(d->edJobCd->text(), "001");
    EXPECT_EQ(d->edJobName->text(), "Завод");
    TDataSet* q = d->DtMd()->IBqryCntrctItmEdt;
    q->Append();
    // The item is entered by service code through the dataset, not through the grid.
    Fld(q, "USL_CD_JOIN")->SetAsString("1.1");
    q->Post();
    d->btnOk->click();
    if (d->isVisible()) d->reject();
  });
  ASSERT_EQ(f->exec(), QDialog::Accepted) << Boxes->Texts().join("\n").toStdString();
  const QVariant annx = edt->ChosenCntrctAnnxId();
  EXPECT_EQ(annx.toInt(), Value(QStringLiteral("SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = %1")
                                    .arg(w->DtMd()->CntrctId()))
                              .toInt());
  // Count returns the first column as a number, so here it reads the JOB_ID itself, not a number
  // of rows.
  EXPECT_EQ(Count(QStringLiteral("SELECT JOB_ID FROM CONTRACT WHERE CNTRCT_ID = %1").arg(w->DtMd()->CntrctId())), 7);
  UnregisterFormClass("TfrmCntrctEdt");
}

TEST_F(CntrctEdtTest, RepresentativeDialogFindsChoosesAndRefuses) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.02.1970')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (2, 2, 'Петров', 'Иван', 'М', '01.01.2000')",
                 "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (1, 'Мать')",
                 "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (2, 'Отец')",
                 "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (3, 'Отчим')",
                 "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (1, 2, 1)"});
  // Declared before the dialog, which is given its address and writes the choice into it, so it is
  // destroyed after the dialog.
  TCntrctPrsPar par;
  par.SetSurname("Пет");
  // Among the three relations only "Отчим" contains "тч", and not at its start, so the box must
  // search inside the names.
  par.SetFamRelName("тч");
  TfrmCntrctPrsParEdt dlg;
  dlg.SetDtMdObj(DtMdObj());
  dlg.SetCntrctPrsPar(&par);
  dlg.DoCreate();
  // Shown without exec, so the test clicks directly and reads result() without a modal handler.
  dlg.show();
  EXPECT_EQ(dlg.cmbBxFamRel->currentText(), "3, Отчим");
  ASSERT_EQ(dlg.lstPrs->count(), 1);
  // No sex, no birth date: refused before anything is made.
  dlg.btnReg->click();
  EXPECT_EQ(Boxes->Last(), "Не указан пол представителя пациента!");
  // With the sex chosen, the next click gets as far as the birth date check.
  dlg.cmbBxSex->setCurrentIndex(1);
  dlg.btnReg->click();
  EXPECT_EQ(Boxes->Last(), "Не указана дата рождения представителя пациента!");
  dlg.btnOk->click();
  EXPECT_EQ(Boxes->Last(), "Элемент списка не выбран!");
  dlg.lstPrs->setCurrentRow(0);
  // Index 1 is the relation with id 2, which replaces the preselected "Отчим".
  dlg.cmbBxFamRel->setCurrentIndex(1);
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(par.PrsId, 2);
  EXPECT_EQ(par.FamRelId, 2);
  // The chosen person, already linked with another relation, gets the new one.
  ASSERT_TRUE(Dm->LinkCntrctPrsPar(1, 2, 2));
  EXPECT_EQ(Count("SELECT FAMREL_ID FROM PERSPAR WHERE PRS_CD = 1 AND PRS_CD_PAR = 2"), 2);
  ExecCommitted({"INSERT INTO PERSON (PRS_CD) VALUES (3)"});
  ASSERT_TRUE(Dm->LinkCntrctPrsPar(1, 3, 1));
  // Person 2 had a link already and person 3 adds one. A total of two shows that the changed
  // relation updated the old row instead of adding another.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSPAR WHERE PRS_CD = 1"), 2);
}

}  // namespace

namespace {
// The contract's sum on OK: typed in when items carry no quantity, the sum of
// the items when they do (whatever was typed before).
TEST_F(CntrctEdtTest, TypedSumKeptWithoutQuantitiesItemsSumWithThem) {
  struct TCase {
    int qttyReq;
    const char* typed;
    double expected;
  };
  // In the first case 0 is stored and 1500 is typed, and 1500 is saved. In the second 999 is
  // stored, the box is locked, and OK replaces it with the items' 1500.
  for (const TCase& c : {TCase{0, "1500", 1500.0}, TCase{1, "999", 1500.0}}) {
    SCOPED_TRACE(c.qttyReq);
    // MakeSavedCntrct creates the same ids on each pass, so the rows of the previous pass go
    // first, children before parents.
    ExecCommitted({"DELETE FROM CONTRACTITM", "DELETE FROM CONTRACTANNX", "DELETE FROM CONTRACT"});
    MakeSavedCntrct(c.qttyReq);
    ExecCommitted({QStringLiteral("UPDATE CONTRACT SET CNTRCT_DT_REG = '01.03.2024', PODR_ID = 1, CNTRCT_SM = %1 "
                                  "WHERE CNTRCT_ID = 50")
                       .arg(c.qttyReq ? c.typed : "0")});
    bool saved = false;
    OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* w) {
      if (c.qttyReq == 0) {
        EXPECT_TRUE(w->edPrsSm->isEnabled());
        CntrctEdtType(w->edPrsSm, QString::fromLatin1(c.typed));
      } else {
        EXPECT_FALSE(w->edPrsSm->isEnabled());
        // Compared as numbers, so the box may show the sum with or without decimals.
        EXPECT_EQ(w->edPrsSm->text().toDouble(), QString::fromLatin1(c.typed).toDouble());
      }
      // In the second case this is the only edit made before OK.
      CntrctEdtType(w->edNote, QStringLiteral("Изменён"));
      w->btnOk->click();
      saved = !w->isVisible();
      if (!saved) w->reject();
    });
    EXPECT_EQ(ExecCntrctEdt(DtMdObj(), Dm.get(), 50, 1, VarNull(), 3, VarNull()), 1)
        << Boxes->Texts().join("\n").toStdString();
    EXPECT_TRUE(saved);
    EXPECT_DOUBLE_EQ(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), c.expected);
  }
}
}  // namespace
