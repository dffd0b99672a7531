// The card and policy pages of the patient edit form with their editors:
// adding to a patient never written, editing and cancelling, deleting (the
// policy in use, one of two cards of a department), the previous policy
// closed, the card numbers, and a refused row; each saved and read back.
#include "PersEdtFixture.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "SqlRows.h"
#include "PersCrdEdt.h"
#include "PersInsEdt.h"
#include "UframePrsCrd.h"
#include "UframePrsIns.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Helpers for driving the bound controls and for saving. What the card and policy editors accept
// stays pending in the datasets until Apply, so the tests can look at the pending rows first and
// at the tables afterwards.
class PrsRecTest : public PersEdtTest {
protected:
  // Types into a bound box and leaves it.
  static void Type(QLineEdit* box, const QString& text) {
    // setText changes just the widget; Store carries the text to the bound field, where the tests
    // and the save read it.
    box->setText(text);
    TFieldBinder::Of(box)->Store();
  }
  // Selects the item of a list by its text.
  static void Choose(QComboBox* box, const QString& text) {
    // The first item that starts with the text wins, so "2" is enough for an item that begins with
    // that code. With no match findText gives -1, and the assertion leaves this helper but not the
    // test that called it.
    const int i = box->findText(text, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so it is sent
    // by hand for the handlers that listen to it.
    emit box->activated(i);
  }
  // The copy stands on the row whose field has the value.
  void At(const char* field, const QVariant& value) {
    // The edit and delete actions work on the row where this copy stands, so a test calls At
    // before it triggers one of them.
    ASSERT_TRUE(Dm->clDSTmp->Locate(QLatin1String(field), value)) << field;
  }
  // Saves the card in the form.
  void Apply() {
    // Refreshes the enabled state first. A disabled QAction ignores trigger(), and a stale state
    // would look like a save that did nothing.
    Form->UpdateActions();
    ASSERT_TRUE(Form->actApply->isEnabled());
    Form->actApply->trigger();
    EXPECT_FALSE(Form->IsModified()) << Boxes.Last().toStdString();
  }
};

TEST_F(PrsRecTest, AddingAPolicyToANewPatientWritesThePatientFirst) {
  OpenNew();
  TypeHead("Сидоров", "Петр", "Ильич", "01.02.2003");
  Form->ShowPage(5);
  ASSERT_EQ(Form->CurPage(), 5) << Boxes.Last().toStdString();
  // Expectations inside the handler prove nothing if the editor never opens, hence the flag
  // checked after the trigger.
  bool shown = false;
  OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
    shown = true;
    EXPECT_EQ(e->lblDSStatus->text(), "Новая запись");
    Choose(e->cmbBxTpp, "2");
    Type(e->dbEdDtBeg, "01.01.2020");
    e->btnOk->click();
  });
  Form->framePrsIns->actIns->trigger();
  EXPECT_TRUE(shown);
  // The policy needs a written patient to belong to, so the question comes before the editor.
  // value(0) gives an empty string if there was no box, which fails the comparison instead of
  // reading past the end.
  EXPECT_EQ(Boxes.Texts().value(0), "Для выполнения этой команды данные необходимо записать в БД. Записать?");
  const int cd = Dm->Person->Id();
  // -1 stands for a patient without a key. Once the patient is written, the form has to turn from
  // adding to editing by itself: mode, status label and title are checked for that.
  ASSERT_NE(cd, -1);
  EXPECT_EQ(Form->EdtMode(), 1);
  EXPECT_EQ(Form->lblDSStatus->text(), "Изменение");
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Код: %1").arg(cd));
  EXPECT_EQ(Dm->clDSTmp->RecordCount(), 1);
  EXPECT_EQ(Count("PERSINS", QStringLiteral("PRS_CD = %1").arg(cd)), 0);  // pending until the save
  Apply();
  EXPECT_EQ(Count("PERSINS", QStringLiteral("PRS_CD = %1 AND TPP_CD = 2").arg(cd)), 1);
}

TEST_F(PrsRecTest, ANewPolicyClosesThePreviousOneOnlyWhenAsked) {
  for (bool close : {true, false}) {
    SCOPED_TRACE(close);
    // Both passes start from the same single open policy; without the DELETE the second would meet
    // the rows saved by the first.
    ExecCommitted({"DELETE FROM PERSINS",
                   "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                   "VALUES (501, 200, 2, 2, '10', '01.01.2018')"});
    Open(cPetrov, 1);
    Form->ShowPage(5);
    OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
      Choose(e->cmbBxTpp, "2");
      Type(e->dbEdPolicyNmb, "11");
      // The insurer is put straight into the field of the pending row, not through a control.
      Dm->IBqryPersInsEdt->FieldByName("INSC_CD")->SetValue(2);
      Type(e->dbEdDtBeg, "01.01.2021");
      EXPECT_TRUE(e->chBxClosePrior->isEnabled());
      // The proposed end is the day before the new policy begins: 01.01.2021 gives 31.12.2020.
      EXPECT_EQ(e->dbEdDtEndPrior->text(), "31.12.2020");
      e->chBxClosePrior->setChecked(close);
      e->btnOk->click();
    });
    Form->framePrsIns->actIns->trigger();
    // Drops what adding the policy may have shown, so that the list below holds the boxes of the
    // save alone.
    Boxes.Clear();
    Form->UpdateActions();
    // Triggered directly and not through Apply, which expects an unmodified form afterwards; in
    // the second pass the save is refused and the changes stay pending.
    Form->actApply->trigger();
    if (close) {
      EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Last().toStdString();
      EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 501").toDate(), QDate(2020, 12, 31));
      EXPECT_EQ(Count("PERSINS", "PRS_CD = 200"), 2);
    } else {
      // Left open, the old policy and the new one are two open periods of one kind: nothing is written.
      EXPECT_EQ(Boxes.Texts(), QStringList{"Полис: Количество открытых периодов равно: 2"});
      EXPECT_TRUE(Dm->IBqryPersInsEdt->Locate("PRSINS_ID", 501));
      EXPECT_TRUE(Dm->IBqryPersInsEdt->FieldByName("PRSINS_DT_END")->IsNull());
      EXPECT_EQ(Count("PERSINS", "PRS_CD = 200"), 1);
    }
    // The form goes first, then the patient's row is released from editing, so that the next pass
    // can open the same patient again.
    Form.reset();
    Dm->IBqryPersEdt->Cancel();
  }
}

// Three new policies pending at once, all with the key -1 until the save:
// closing the previous one, editing and deleting each reach the row chosen.
TEST_F(PrsRecTest, PendingNewPoliciesAreEachAddressedByTheirOwnRow) {
  ExecCommitted({"DELETE FROM PERSINS"});
  Open(cPetrov, 1);
  Form->ShowPage(5);
  // Adds one policy through the editor; an empty end string leaves the end date untouched. The
  // inner handler refers to these parameters, which works because it runs during the trigger,
  // before add returns.
  auto add = [&](const char* nmb, const char* beg, const char* end, bool closePrior) {
    OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
      Choose(e->cmbBxTpp, "2");
      Type(e->dbEdPolicyNmb, QString::fromUtf8(nmb));
      Dm->IBqryPersInsEdt->FieldByName("INSC_CD")->SetValue(2);
      Type(e->dbEdDtBeg, QString::fromUtf8(beg));
      if (*end) Type(e->dbEdDtEnd, QString::fromUtf8(end));
      e->chBxClosePrior->setChecked(closePrior);
      e->btnOk->click();
    });
    Form->framePrsIns->actIns->trigger();
    EXPECT_EQ(Dm->clDSTmp->FieldByName("PRSINS_POLICY_NMB")->AsString(), nmb);  // on the new row
  };
  add("A", "01.01.2018", "31.12.2018", false);
  add("B", "01.01.2019", "", false);  // the previous one is closed already
  add("C", "01.01.2021", "", true);   // closes B on 31.12.2020
  ASSERT_EQ(Dm->clDSTmp->RecordCount(), 3);
  TDataSet* q = Dm->IBqryPersInsEdt;
  // Looked up by policy number, as the shared key -1 cannot tell the three rows apart. The closing
  // date must already stand in the pending row of B, before anything is saved.
  ASSERT_TRUE(q->Locate("PRSINS_POLICY_NMB", "B"));
  EXPECT_EQ(q->FieldByName("PRSINS_DT_END")->AsDate(), QDate(2020, 12, 31));
  ASSERT_TRUE(q->Locate("PRSINS_POLICY_NMB", "C"));
  EXPECT_TRUE(q->FieldByName("PRSINS_DT_END")->IsNull());

  // The query was left on C above while the copy now moves to B. An editor that simply opened the
  // query's current row would show C here.
  At("PRSINS_POLICY_NMB", "B");
  OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
    EXPECT_EQ(e->dbEdPolicyNmb->text(), "B");
    Type(e->dbEdPolicyNmb, "B2");
    e->btnOk->click();
  });
  Form->framePrsIns->actEdt->trigger();
  EXPECT_EQ(Dm->clDSTmp->FieldByName("PRSINS_POLICY_NMB")->AsString(), "B2");  // on the edited row

  At("PRSINS_POLICY_NMB", "A");
  Boxes.Clear();
  Form->framePrsIns->actDel->trigger();
  ASSERT_EQ(Boxes.Texts().size(), 1);
  // The begin date in the question tells which row was taken: A begins in 2018, B in 2019 and C in
  // 2021.
  EXPECT_TRUE(Boxes.Last().contains("01.01.2018")) << Boxes.Last().toStdString();
  EXPECT_EQ(Dm->clDSTmp->RecordCount(), 2);
  Apply();
  // SqlRows gives a string per row with the columns joined by commas and an empty value as NULL;
  // the casts turn the dates into year-month-day text. A is absent because it was deleted while
  // still pending.
  EXPECT_EQ(SqlRows(Db(), "SELECT PRSINS_POLICY_NMB, CAST(PRSINS_DT_BEG AS VARCHAR(10)), "
                         "CAST(PRSINS_DT_END AS VARCHAR(10)) FROM PERSINS WHERE PRS_CD = 200 ORDER BY PRSINS_DT_BEG"),
            QStringList({"B2,2019-01-01,2020-12-31", "C,2021-01-01,NULL"}));
  // Each written with a key of its own from the generator.
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 200 AND PRSINS_ID > 0"), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT PRSINS_ID) FROM PERSINS WHERE PRS_CD = 200").toInt(), 2);
}

TEST_F(PrsRecTest, EditingAPolicyNeverClosesAnotherAndTheEmptyKindClearsIt) {
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
                 "PRSINS_DT_END) VALUES (501, 200, 2, 2, '10', '01.01.2018', '31.12.2020')",
                 "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, "
                 "PRSINS_DT_BEG) VALUES (502, 200, 2, 2, 1, '11', '01.01.2021')"});
  Open(cPetrov, 1);
  Form->ShowPage(5);
  At("PRSINS_ID", 502);
  OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
    EXPECT_EQ(e->lblDSStatus->text(), "Изменение");
    // Closing the previous policy belongs to adding. In an edit the box is both off and disabled,
    // so it cannot be turned on by hand.
    EXPECT_FALSE(e->chBxClosePrior->isEnabled());
    EXPECT_FALSE(e->chBxClosePrior->isChecked());
    EXPECT_FALSE(e->dbEdDtEndPrior->isEnabled());
    EXPECT_EQ(e->cmbBxPlcyTp->currentText().left(1), "1");
    e->cmbBxPlcyTp->setCurrentIndex(0);  // the empty item
    // If an edit closed the previous policy, this date would move the end of 501 to 31.01.2021.
    // The check after the save expects the 31.12.2020 it had before.
    Type(e->dbEdDtBeg, "01.02.2021");
    e->btnOk->click();
  });
  Form->framePrsIns->actEdt->trigger();
  EXPECT_EQ(Dm->clDSTmp->FieldByName("PRSINS_ID")->AsInteger(), 502);  // on the edited row
  Apply();
  // The empty item has to be stored as NULL, not as a zero or as the former kind 1.
  EXPECT_TRUE(VarIsNull(Scalar("SELECT PLCYTP_ID FROM PERSINS WHERE PRSINS_ID = 502")));
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_BEG FROM PERSINS WHERE PRSINS_ID = 502").toDate(), QDate(2021, 2, 1));
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 501").toDate(), QDate(2020, 12, 31));
  EXPECT_TRUE(VarIsNull(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 502")));
}

TEST_F(PrsRecTest, EditThenCancelLeavesTheListOnItsRowWithNothingPending) {
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (501, 200, 2, 2, '10', '01.01.2018')",
                 "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (502, 200, 2, 2, '11', '01.01.2021')"});
  Open(cPetrov, 1);
  Form->ShowPage(5);
  At("PRSINS_ID", 501);
  OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
    // Type has already stored "99" in the field when Cancel is clicked, so the cancel must undo a
    // real change in the dataset and bring it back to browsing.
    Type(e->dbEdPolicyNmb, "99");
    e->btnCancel->click();
  });
  Form->framePrsIns->actEdt->trigger();
  EXPECT_EQ(Dm->clDSTmp->FieldByName("PRSINS_ID")->AsInteger(), 501);
  EXPECT_FALSE(Dm->IBqryPersInsEdt->UpdatesPending());
  EXPECT_EQ(Dm->IBqryPersInsEdt->State(), dsBrowse);
}

TEST_F(PrsRecTest, EditAndDeleteWaitForRows) {
  Open(cPetrov, 1);
  for (int page : {4, 5}) {
    Form->ShowPage(page);
    // An unchecked cast: it relies on the frames of both pages deriving from TframePrsRec.
    auto* frame = static_cast<TframePrsRec*>(Form->PageFrame(page));
    EXPECT_TRUE(frame->actIns->isEnabled());
    EXPECT_FALSE(frame->actEdt->isEnabled());
    EXPECT_FALSE(frame->actDel->isEnabled());
    EXPECT_FALSE(frame->btnDel->isEnabled());
  }
  ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (200, 2, '01.01.2018')"});
  // The policy was inserted past the form, so the patient is opened again to load it; the edit
  // left by the first opening is cancelled before that.
  Dm->IBqryPersEdt->Cancel();
  Open(cPetrov, 1);
  Form->ShowPage(5);
  EXPECT_TRUE(Form->framePrsIns->actEdt->isEnabled());
  EXPECT_TRUE(Form->framePrsIns->actDel->isEnabled());
}

TEST_F(PrsRecTest, TheGridShowsTheKindsColumnsOnly) {
  ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (200, 2, 2, '10', '01.01.2018')"});
  Open(cPetrov, 1);
  Form->ShowPage(5);
  TDBGridEh* grid = Form->framePrsIns->grid;
  QStringList titles;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (!grid->isColumnHidden(c)) titles << grid->ColumnTitle(c);
  // Both lists are sorted, so the order of the columns does not matter, but a missing, extra or
  // doubled title still fails.
  titles.sort();
  QStringList expected{"Вид оплаты", "Вид полиса", "Серия", "№", "Код СМО", "Код рег", "Наименование СМО",
                       "Дата нач", "Дата кон"};
  expected.sort();
  EXPECT_EQ(titles, expected);
  // The cards show their calculated number and place.
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_IN_ARCHIVE) "
                 "VALUES (200, 10, '5', 'А', 1)"});
  Dm->IBqryPersEdt->Cancel();
  Open(cPetrov, 1);
  Form->ShowPage(4);
  // The shown number is composed of parts joined by dots, here ending in the number 5 and the
  // suffix А. The archive flag 1 is likewise turned into words.
  EXPECT_EQ(Dm->clDSTmp->FieldByName("C_PRSCRD_NMB_EXT")->AsString(), "Д.5.А");
  EXPECT_EQ(Dm->clDSTmp->FieldByName("C_PRSCRD_IN_ARCHIVE")->AsString(), "В архиве");
}

TEST_F(PrsRecTest, ACardNumberWithAQuoteIsRefused) {
  Open(cPetrov, 1);
  Form->ShowPage(4);
  QString number;
  OnModal<TfrmPersCrdEdt>([&](TfrmPersCrdEdt* e) {
    // A good number goes in first, so that there is a value to fall back to: the refused "1'2"
    // must leave "12" in the field. The single box expected below also shows that "12" passed
    // without a message.
    Type(e->dbEdPrsCrdNmb, "12");
    Type(e->dbEdPrsCrdNmb, "1'2");
    // Read while the editor is open, because Cancel drops the new row with its number.
    number = Dm->IBqryPersCrdEdt->FieldByName("PRSCRD_NMB")->AsString();
    e->btnCancel->click();
  });
  Form->framePrsCrd->actIns->trigger();
  EXPECT_EQ(number, "12");
  EXPECT_EQ(Boxes.Texts(), QStringList{"Недопустимый символ \"'\""});
  EXPECT_FALSE(Dm->IBqryPersCrdEdt->UpdatesPending());
}

TEST_F(PrsRecTest, APolicyInARegistryIsNotDeleted) {
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (501, 200, 2, 2, '10', '01.01.2018')",
                 "INSERT INTO REESTR (PRSINS_ID, OSSIDHD_ID) VALUES (501, 202403)"});
  Open(cPetrov, 1);
  Form->ShowPage(5);
  Form->framePrsIns->actDel->trigger();
  // The user is asked first and the registry is checked after the answer. The period 202403 of the
  // registry row is shown as year and month, 2024.03.
  EXPECT_EQ(Boxes.Texts(), QStringList({"Удалить запись с Вид оплаты: ДМС Дата нач: 01.01.2018?",
                                        "Удаление невозможно!\rСуществует запись в реестре оказанных услуг за "
                                        "период: 2024.03!"}));
  EXPECT_FALSE(Dm->IBqryPersInsEdt->UpdatesPending());
  EXPECT_EQ(Dm->clDSTmp->RecordCount(), 1);
}

TEST_F(PrsRecTest, DeletingOneOfTwoCardsOfADepartmentDeletesThatOne) {
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_IN_ARCHIVE) VALUES (200, 11, '5', 0)",
                 "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_IN_ARCHIVE) VALUES (200, 11, '6', 0)"});
  Open(cPetrov, 1);
  Form->ShowPage(4);
  // Both cards belong to department 11, so a deletion that looked for the department alone could
  // hit card 5. The copy is placed on the second row, and the table must keep the first.
  At("PRSCRD_NMB", "6");
  Form->framePrsCrd->actDel->trigger();
  EXPECT_EQ(Boxes.Texts(), QStringList{"Удалить запись с Подразд: 02 № карточки: 6?"});
  EXPECT_EQ(Dm->clDSTmp->RecordCount(), 1);
  Apply();
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 200"), 1);
  EXPECT_EQ(Scalar("SELECT PRSCRD_NMB FROM PERSCRD WHERE PRS_CD = 200").toString(), "5");
}

TEST_F(PrsRecTest, ANewCardTakesTheDepartmentsNextNumberAtOnce) {
  Open(cPetrov, 1);
  Form->ShowPage(4);
  OnModal<TfrmPersCrdEdt>([&](TfrmPersCrdEdt* e) {
    EXPECT_TRUE(e->btnNewNmb->isEnabled());
    EXPECT_FALSE(e->btnAnonimNmb->isEnabled());
    // Code 02 leads to department 11, whose counter gives the next number, so the code has to be
    // stored before the button is clicked.
    Type(e->dbEdPodrCd, "02");
    e->btnNewNmb->click();
    EXPECT_EQ(e->dbEdPrsCrdNmb->text(), "101");
    // Checked with the editor still open: the counter moves when the number is handed out, not
    // when the card is saved.
    EXPECT_EQ(Scalar("SELECT PRSCRD_NMB FROM PODR WHERE PODR_ID = 11").toInt(), 101);  // written at once
    e->btnOk->click();
  });
  Form->framePrsCrd->actIns->trigger();
  Apply();
  EXPECT_EQ(Scalar("SELECT PRSCRD_NMB FROM PERSCRD WHERE PRS_CD = 200 AND PODR_ID = 11").toString(), "101");
}

TEST_F(PrsRecTest, TheAnonymousCardNumberIsSexAndSurname) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 1, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (300, '0042', 'Аноним', 'Ж', '01.01.2000')"});
  Open(300, 1);
  Form->ShowPage(4);
  ASSERT_EQ(Form->CurPage(), 4) << Boxes.Last().toStdString();
  QString number;
  OnModal<TfrmPersCrdEdt>([&](TfrmPersCrdEdt* e) {
    EXPECT_TRUE(e->btnAnonimNmb->isEnabled());
    e->btnAnonimNmb->click();
    number = e->dbEdPrsCrdNmb->text();
    e->btnCancel->click();
  });
  Form->framePrsCrd->actIns->trigger();
  // The number is the sex followed by the surname without a separator: "Ж" and "0042" give
  // "Ж0042". Patient 300 is inserted with the anonymous flag set, which goes with the button being
  // enabled here and disabled for the ordinary patient above.
  EXPECT_EQ(number, "Ж0042");
  EXPECT_FALSE(Dm->IBqryPersCrdEdt->UpdatesPending());
}

TEST_F(PrsRecTest, ARefusedRowKeepsTheEditorOpenInEdit) {
  Open(cPetrov, 1);
  Form->ShowPage(4);
  bool open = false;
  // Both variables start with values that fail the checks below, so a handler that never ran
  // cannot pass for success.
  TDataSetState state = dsBrowse;
  OnModal<TfrmPersCrdEdt>([&](TfrmPersCrdEdt* e) {
    Type(e->dbEdPrsCrdNmb, "7");
    e->btnOk->click();  // no department
    open = e->isVisible();
    // Taken before Cancel, which ends the insert. The refused row must still be in dsInsert, so
    // that the user can add the department and try again.
    state = Dm->IBqryPersCrdEdt->State();
    e->btnCancel->click();
  });
  Form->framePrsCrd->actIns->trigger();
  EXPECT_TRUE(open);
  EXPECT_EQ(state, dsInsert);
  EXPECT_EQ(Boxes.Texts(), QStringList{"Не удалось проверить запись\nНе указано значение поля 'Подразд'"});
  EXPECT_FALSE(Dm->IBqryPersCrdEdt->UpdatesPending());
}

}  // namespace
