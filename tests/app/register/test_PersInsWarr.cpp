// Guarantee letters of a patient: the letter object's checks and writes,
// the editor's controls, and the list window with its add, change and
// delete commands, offscreen on a fresh database.
#include "PersFixture.h"

#include "AppDef.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DMPersInsWarr.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "PersInsWarr.h"
#include "PersInsWarrEdt.h"
#include "Screenshot.h"
#include "ServerPair.h"
#include "UnPersInsWarr.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Expected description of policy 7. It has no end date, so the text stops right after the last
// label and its space.
const QString cDescr7 =
    "Вид оплаты: ОМС; Полис: серия АБ № 123; СМО: 72001, СМО Первая; Дата нач: 01.01.2015, Дата кон: ";
// Policy 8 has neither series nor insurer. The labels stay and only the values drop out, which
// leaves two spaces before the number sign and a bare comma after the insurer label.
const QString cDescr8 = "Вид оплаты: ДМС; Полис: серия  № 555; СМО: , ; Дата нач: 01.01.2020, Дата кон: 31.12.2024";

// Gives each test patient cIvanova with policies 7 and 8 and no letters. Tests either drive
// TPrsInsW directly or go through the editor and the list window, then read the table back with
// Row() or Count().
class PersInsWarrTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    // Policy 7 with its insurer, policy 8 without one.
    ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
                   "PRSINS_DT_BEG) VALUES (7, 100, 1, 1, 'АБ', '123', '01.01.2015')",
                   "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG, PRSINS_DT_END) "
                   "VALUES (8, 100, 2, '555', '01.01.2020', '31.12.2024')"});
  }
  // The window was built on the fixture's data module and given its Person, so it is destroyed
  // before the base class takes those down.
  void TearDown() override {
    Win.reset();
    PersTest::TearDown();
  }
  // A letter saved through the object; its id.
  int SaveNew(const QString& nmb, int prsInsId, const QString& notes = QString(), const QVariant& dtEnd = VarNull()) {
    TPrsInsW w(DtMdObj());
    w.SetDataSetState(dssInsert);
    w.SetPrsId(cIvanova);
    w.SetNmb(nmb);
    w.SetPrsInsId(prsInsId);
    w.SetNotes(notes);
    // Every letter made here starts on 1 March 2024: Row() shows that as 2024-03-01, the delete
    // question as 01.03.2024.
    w.SetDtBeg(QDate(2024, 3, 1));
    w.SetDtEnd(dtEnd);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed save is only
    // recorded and the caller still gets an id.
    EXPECT_TRUE(w.Save()) << w.LastError().toStdString();
    return w.Id();
  }
  // Reads a letter as one string, for example "100|2|<null>|2024-03-01|2024-04-30|8|-1". In SQL,
  // joining a NULL makes the whole string NULL, so the columns that may be empty go through
  // COALESCE: texts and dates become <null>, ids become -1.
  QString Row(int id) {
    return Scalar(QStringLiteral("SELECT PRS_ID || '|' || PRSINSW_NMB || '|' || COALESCE(PRSINSW_NOTES, '<null>') || '|' || "
                                 "PRSINSW_DT_BEG || '|' || COALESCE(CAST(PRSINSW_DT_END AS VARCHAR(10)), '<null>') || '|' || "
                                 "COALESCE(PRSINS_ID, -1) || '|' || COALESCE(JOB_ID, -1) FROM PERSINSWARR WHERE PRSINSW_ID = %1")
                      .arg(id))
        .toString();
  }
  // A failed ASSERT leaves only this function, not the test that called it. The person is loaded
  // before the window gets it, and letters saved earlier are in the list once this returns.
  void ShowWindow() {
    Win.reset(TFormBase::CreateObj<TfrmPersInsWarr>(nullptr, DtMdObj()));
    Dm->Person->SetId(cIvanova);
    ASSERT_TRUE(Dm->Person->LoadOnDate(QDate::currentDate()));
    Win->SetPerson(Dm->Person);
    Win->show();
  }
  // The window's own query, so moving it moves the row the commands work on. Valid only after
  // ShowWindow(), as Win is null until then.
  TDataSet* List() { return Win->DtMdPersInsWarr()->IBqryPersInsWarr; }
  QString CurNmb() { return List()->FieldByName("PRSINSW_NMB")->AsString(); }
  // Picks the policy in the lookup the action opens.
  static void PickPolicy(TfrmPersInsWarrEdt* f, int prsInsId) {
    // The handler is set before the action runs, because a modal lookup keeps actLookupExecute()
    // from returning until something closes it.
    OnModal<TfrmLookupEh>([prsInsId](TfrmLookupEh* dlg) {
      EXPECT_TRUE(dlg->LookupDataSet()->Locate("PRSINS_ID", prsInsId));
      dlg->btnOk->click();
    });
    f->actLookupExecute();
  }

  std::unique_ptr<TfrmPersInsWarr> Win;
};

TEST_F(PersInsWarrTest, ValidationNamesTheMissingNumberThenThePolicy) {
  // Each row has one thing missing, so the message has one possible cause. A number made of blanks
  // counts as missing, and -1 stands for no policy.
  const struct {
    QString nmb;
    int policy;
    QString error;
  } cases[] = {
      {"", 7, "Не указано значение поля '№ гарантийного письма'"},
      {"   ", 7, "Не указано значение поля '№ гарантийного письма'"},
      {"12", -1, "Не указано значение поля 'Полис или Организация'"},
  };
  for (const auto& c : cases) {
    TPrsInsW w(DtMdObj());
    w.SetDataSetState(dssInsert);
    w.SetPrsId(cIvanova);
    w.SetNmb(c.nmb);
    w.SetPrsInsId(c.policy);
    EXPECT_FALSE(w.Save()) << c.nmb.toStdString();
    EXPECT_EQ(w.LastError(), c.error);
  }
  EXPECT_EQ(Count("PERSINSWARR"), 0);
}

TEST_F(PersInsWarrTest, InsertTakesTheGeneratorCutsNotesAndWritesNulls) {
  // 100 letters against the 80 that are kept. A Cyrillic letter takes two bytes in UTF-8, so a cut
  // counted in bytes would keep fewer letters and fail the comparison below.
  const QString longNotes = QString(100, QChar(u'ж'));
  const int a = SaveNew("O'Neil-1", 7, longNotes);
  // A step of 0 reads the generator without advancing it, so this is the last value handed out,
  // and the next letter must get exactly one more.
  EXPECT_EQ(a, Scalar("SELECT GEN_ID(GEN_PRSINSW_ID, 0) FROM RDB$DATABASE").toInt());
  EXPECT_EQ(Row(a), "100|O'Neil-1|" + longNotes.left(80) + "|2024-03-01|<null>|7|-1");
  const int b = SaveNew("2", 8, QString(), QDate(2024, 4, 30));
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(Row(b), "100|2|<null>|2024-03-01|2024-04-30|8|-1");
  // The number with its quote is found again: the same letter is refused as a duplicate.
  TPrsInsW again(DtMdObj());
  again.SetDataSetState(dssInsert);
  again.SetPrsId(cIvanova);
  again.SetNmb("O'Neil-1");
  // Patient, number, policy and start date repeat the first letter while the notes are left out,
  // so different notes do not make it a new letter.
  again.SetPrsInsId(7);
  again.SetDtBeg(QDate(2024, 3, 1));
  EXPECT_FALSE(again.Save());
  EXPECT_TRUE(again.LastError().startsWith("Запись с введенным ключом уже существует!")) << again.LastError().toStdString();
  EXPECT_EQ(Count("PERSINSWARR"), 2);
}

TEST_F(PersInsWarrTest, LoadedLetterSavesUnchangedAndDeletes) {
  // This letter has a job and no policy. Validation asks for one or the other, so the save below
  // passes although PrsInsId() is -1.
  ExecCommitted({"INSERT INTO PERSINSWARR (PRSINSW_ID, PRS_ID, PRSINSW_NMB, PRSINSW_DT_BEG, JOB_ID) "
                 "VALUES (50, 100, 'Орг', '05.02.2024', 9)"});
  const QString before = Row(50);
  TPrsInsW w(DtMdObj());
  w.SetDataSetState(dssEdit);
  w.SetId(50);
  ASSERT_TRUE(w.Load());
  EXPECT_EQ(w.LoadedId(), 50);
  EXPECT_EQ(w.JobId(), 9);
  EXPECT_EQ(w.PrsInsId(), -1);
  EXPECT_TRUE(VarIsNull(w.DtEnd()));
  ASSERT_TRUE(w.Save()) << w.LastError().toStdString();
  EXPECT_EQ(Row(50), before);
  // Comparing with the literal as well proves that the row was right to begin with, not just the
  // same twice.
  EXPECT_EQ(before, "100|Орг|<null>|2024-02-05|<null>|-1|9");
  TPrsInsW del(DtMdObj());
  // Deleting needs only the id; the letter is not loaded first.
  del.SetId(50);
  ASSERT_TRUE(del.Delete()) << del.LastError().toStdString();
  EXPECT_EQ(Count("PERSINSWARR"), 0);
}

// A letter deleted by another user loads as nothing; saving it must not
// report success when no row was updated.
TEST_F(PersInsWarrTest, SavingALetterThatIsGoneFails) {
  TPrsInsW w(DtMdObj());
  w.SetDataSetState(dssEdit);
  w.SetId(999);
  // Load() returns true even when no row is found; the sign of a missing letter is LoadedId()
  // being -1.
  ASSERT_TRUE(w.Load());
  EXPECT_EQ(w.LoadedId(), -1);
  // Number and policy are filled in so that validation passes and the save gets as far as the
  // update that finds no row.
  w.SetNmb("5");
  w.SetPrsInsId(7);
  EXPECT_FALSE(w.Save());
  EXPECT_EQ(w.LastError(), "Гарантийное письмо не найдено (возможно, удалено).");
  EXPECT_EQ(Count("PERSINSWARR"), 0);
}

// A letter loaded, then its notes changed while another workstation commits
// its end date: both stand; when both change the number, the later save is
// refused and the letter keeps the other's number.
TEST_F(PersInsWarrTest, ALoadedLetterKeepsAnothersColumn) {
  const int id = SaveNew("1", 7, "Первое");
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  const auto row = [this, id] {
    return ValueCommitted(QStringLiteral("SELECT PRSINSW_NMB || '|' || COALESCE(PRSINSW_NOTES, '-') || '|' || "
                                         "COALESCE(PRSINSW_DT_END, '-') FROM PERSINSWARR WHERE PRSINSW_ID = %1")
                              .arg(id))
        .toString();
  };
  // The order matters: the letter is loaded, the other connection commits its change, and only
  // then is the letter edited and saved, so it still holds the values from before that commit.
  const auto save = [&](const QString& another, const std::function<void(TPrsInsW&)>& change) {
    TPrsInsW w(DtMdObj());
    w.SetId(id);
    EXPECT_TRUE(w.Load());
    ExecCommittedOn(pair.B(), {another.arg(id)});
    w.SetDataSetState(dssEdit);
    change(w);
    // Braces evaluate from left to right, so LastError() is read after Save() has run.
    return std::pair{w.Save(), w.LastError()};
  };
  EXPECT_TRUE(save(QStringLiteral("UPDATE PERSINSWARR SET PRSINSW_DT_END = '31.12.2024' WHERE PRSINSW_ID = %1"),
                   [](TPrsInsW& w) { w.SetNotes(QStringLiteral("Второе")); })
                  .first);
  // Had the save also written back the end date it loaded, which was empty, the row would end in
  // "-" here.
  EXPECT_EQ(row(), "1|Второе|2024-12-31");
  // Loaded as 1, changed to 2 by the other connection, wanted as 3: the stored number is no longer
  // the loaded one, so the save is refused.
  const auto [saved, error] = save(QStringLiteral("UPDATE PERSINSWARR SET PRSINSW_NMB = '2' WHERE PRSINSW_ID = %1"),
                                   [](TPrsInsW& w) { w.SetNmb(QStringLiteral("3")); });
  EXPECT_FALSE(saved);
  EXPECT_EQ(error, cRowChangedByAnother);
  EXPECT_EQ(row(), "2|Второе|2024-12-31");
  pair.Stop();
}

TEST_F(PersInsWarrTest, PolicyDescriptionNamesPaymentSeriesNumberInsurerAndDates) {
  TPrsInsW w(DtMdObj());
  const std::pair<int, QString> cases[] = {{7, cDescr7}, {8, cDescr8}, {-1, ""}, {12345, ""}};
  for (const auto& [id, expected] : cases) {
    // The old text shows that the call clears the result for no policy (-1) and for an unknown id
    // (12345); both still return true.
    QString descr = "old";
    EXPECT_TRUE(w.GetPolicyDescr(id, descr));
    EXPECT_EQ(descr, expected) << id;
  }
}

TEST_F(PersInsWarrTest, EditorStartsOnTheWorkDateAndTicksTheEndDate) {
  TPrsInsW w(DtMdObj());
  w.SetDataSetState(dssInsert);
  w.SetPrsId(cIvanova);
  // The dialog keeps a pointer to the letter. Being declared after it, the dialog is destroyed
  // first.
  std::unique_ptr<TfrmPersInsWarrEdt> dlg(TFormBase::CreateObj<TfrmPersInsWarrEdt>(nullptr, DtMdObj()));
  EXPECT_EQ(dlg->dtTmPckrDtBeg->date(), QDate(2024, 6, 1));
  EXPECT_EQ(dlg->dtTmPckrDtEnd->date(), QDate(2024, 6, 1));
  dlg->SetPrsInsW(&w);
  dlg->show();
  EXPECT_EQ(dlg->lblDSStatus->text(), "Новая запись");
  EXPECT_EQ(dlg->lblDSStatus->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_FALSE(dlg->chBxDtEnd->isChecked());
  EXPECT_FALSE(dlg->dtTmPckrDtEnd->isEnabled());
  // A date far from the work date, so that ticking the box visibly puts the picker back to 1 June
  // 2024.
  dlg->dtTmPckrDtEnd->setDate(QDate(2020, 1, 1));
  // click() acts as the user does and emits clicked(), which setChecked() would not.
  dlg->chBxDtEnd->click();
  EXPECT_TRUE(dlg->dtTmPckrDtEnd->isEnabled());
  EXPECT_EQ(dlg->dtTmPckrDtEnd->date(), QDate(2024, 6, 1));
  dlg->chBxDtEnd->click();
  EXPECT_FALSE(dlg->dtTmPckrDtEnd->isEnabled());
  // The policy picked in the lookup, then OK: no end date after the untick.
  PickPolicy(dlg.get(), 8);
  EXPECT_EQ(w.PrsInsId(), 8);
  EXPECT_EQ(dlg->edPrsInsDescr->text(), cDescr8);
  EXPECT_EQ(dlg->edPrsInsDescr->toolTip(), cDescr8);
  dlg->edPrsInsWNmb->setText("77");
  dlg->btnOk->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  // The start date saved is today's, not the 1 June the picker showed before it was given the
  // letter, and the unticked box stores NULL as the end date.
  EXPECT_EQ(Row(w.Id()), "100|77|<null>|" + QDate::currentDate().toString("yyyy-MM-dd") + "|<null>|8|-1");
}

TEST_F(PersInsWarrTest, EditorKeepsItselfOpenWhenOkIsRefused) {
  const int id = SaveNew("1", 7, "Старое", QDate(2024, 5, 31));
  TPrsInsW w(DtMdObj());
  w.SetDataSetState(dssEdit);
  w.SetId(id);
  // The letter is loaded before the editor gets it, since the controls are checked against its
  // stored values.
  ASSERT_TRUE(w.Load());
  std::unique_ptr<TfrmPersInsWarrEdt> dlg(TFormBase::CreateObj<TfrmPersInsWarrEdt>(nullptr, DtMdObj()));
  dlg->SetPrsInsW(&w);
  dlg->show();
  EXPECT_EQ(dlg->lblDSStatus->text(), "Изменение");
  EXPECT_EQ(dlg->lblDSStatus->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  EXPECT_TRUE(dlg->chBxDtEnd->isChecked());
  EXPECT_EQ(dlg->dtTmPckrDtEnd->date(), QDate(2024, 5, 31));
  EXPECT_EQ(dlg->edPrsInsWNotes->text(), "Старое");
  EXPECT_EQ(dlg->edPrsInsDescr->text(), cDescr7);
  dlg->edPrsInsWNmb->setText(" ");
  dlg->btnOk->click();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(Boxes.Last().endsWith("Не указано значение поля '№ гарантийного письма'")) << Boxes.Last().toStdString();
  // The refused OK wrote nothing: the number is still 1.
  EXPECT_EQ(Row(id), "100|1|Старое|2024-03-01|2024-05-31|7|-1");
}

TEST_F(PersInsWarrTest, ListShowsTheInsurerAndReopensOnTheRowAfterEachCommand) {
  SaveNew("1", 7);
  SaveNew("2", 8);
  ShowWindow();
  ASSERT_EQ(List()->RecordCount(), 2);
  EXPECT_EQ(List()->FieldByName("C_INSCMP_DESCR")->AsString(), "72001, СМО Первая");
  ASSERT_TRUE(List()->Locate("PRSINSW_NMB", "2"));
  // Policy 8 has no insurer, and the column is then fully empty, without the lone comma seen in
  // cDescr8.
  EXPECT_EQ(List()->FieldByName("C_INSCMP_DESCR")->AsString(), "");
  EXPECT_TRUE(Win->actEdit->isEnabled());
  // Add: the new letter becomes the current row.
  OnModal<TfrmPersInsWarrEdt>([](TfrmPersInsWarrEdt* f) {
    // The lookup opens on top of the editor, so this sets a second modal handler while the first
    // is still running.
    PickPolicy(f, 7);
    f->edPrsInsWNmb->setText("Нов'ое");
    f->btnOk->click();
  });
  // Returns only after the editor has closed, so the list can be checked on the next line.
  Win->actInsert->trigger();
  EXPECT_EQ(List()->RecordCount(), 3);
  EXPECT_EQ(CurNmb(), "Нов'ое");
  // Change the first letter: the list stays on it.
  ASSERT_TRUE(List()->Locate("PRSINSW_NMB", "1"));
  OnModal<TfrmPersInsWarrEdt>([](TfrmPersInsWarrEdt* f) {
    f->edPrsInsWNmb->setText("1а");
    f->btnOk->click();
  });
  Win->actEdit->trigger();
  EXPECT_EQ(CurNmb(), "1а");
  // Delete asks with the number and date and goes back to the first row.
  ASSERT_TRUE(List()->Locate("PRSINSW_NMB", "2"));
  Win->actDelete->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с №: 2 от 01.03.2024 ?");
  EXPECT_EQ(List()->RecordCount(), 2);
  EXPECT_EQ(Count("PERSINSWARR", "PRSINSW_NMB = '2'"), 0);
  EXPECT_EQ(List()->RecNo(), 1);
  SaveScreenshot(*Win, "frmPersInsWarr");
}

// The letter of the current row deleted by someone else: its OK is refused
// with the reason, and the list drops the row after the dialog.
TEST_F(PersInsWarrTest, ChangingALetterDeletedMeanwhileIsRefusedAndTheListReopened) {
  const int id = SaveNew("1", 7);
  SaveNew("2", 8);
  ShowWindow();
  ASSERT_TRUE(List()->Locate("PRSINSW_ID", id));
  // Deleted after the list was opened, so the window still shows the row and offers it for change.
  ExecCommitted({QStringLiteral("DELETE FROM PERSINSWARR WHERE PRSINSW_ID = %1").arg(id)});
  bool open = false;
  OnModal<TfrmPersInsWarrEdt>([&open](TfrmPersInsWarrEdt* f) {
    // Both required fields are filled, so OK is refused because the row is gone and not by
    // validation.
    PickPolicy(f, 7);
    f->edPrsInsWNmb->setText("1б");
    f->btnOk->click();
    // Visibility is read inside the handler, before Cancel, which is needed to end the modal
    // dialog.
    open = f->isVisible();
    f->btnCancel->click();
  });
  Win->actEdit->trigger();
  EXPECT_TRUE(open);
  EXPECT_TRUE(Boxes.Last().endsWith("Гарантийное письмо не найдено (возможно, удалено).")) << Boxes.Last().toStdString();
  EXPECT_EQ(List()->RecordCount(), 1);
  EXPECT_EQ(Count("PERSINSWARR"), 1);
}

TEST_F(PersInsWarrTest, ListThatCannotOpenSaysSoUnderItsCaption) {
  // Without this column the list's query fails when the window opens it.
  ExecCommitted({"ALTER TABLE PERSINSWARR DROP PRSINSW_NMB"});
  ShowWindow();
  // Stops the test here if no box came up, as back() on an empty list is undefined.
  ASSERT_FALSE(Boxes.Boxes().empty());
  EXPECT_EQ(Boxes.Boxes().back().Title, "Открытие НД \"Гарантийное письмо пациента\"");
  EXPECT_EQ(Boxes.Boxes().back().Kind, TMsgKind::Error);
  EXPECT_FALSE(Win->actEdit->isEnabled());
}

}  // namespace
