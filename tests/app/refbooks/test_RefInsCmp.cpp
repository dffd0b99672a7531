// The insurers window on a fresh database, opened from its menu command:
// the checks before a post, the region check, the delete with replacement
// and its refusals, the plain delete of an insurer still named, the memo
// texts cut to their columns, the cleared dates and delegate, and the
// contracts window handed the insurer.
#include "RefWindowFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "AppType.h"
#include "CntrctForm.h"
#include "DBGridEh.h"
#include "DataSetModel.h"
#include "DMRefInsCmp.h"
#include "ErrorCatcher.h"
#include "FakeCntrct.h"
#include "FormRegistry.h"
#include "MemoEdit.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "PrmDelWithRepl.h"
#include "RefBookForms.h"
#include "RefInsCmp.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "UframeCmbBox.h"

namespace {

// SetUp can stop at a failed assertion before Win or Ds is set, so both start as null. Ds is the
// window's own main data set, so edits and deletes made through it run the same checks as the ones
// a user makes in the grid.
class RefInsCmpTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The insurers go in before the window opens, so its first read already lists them. A test
    // that writes rows later must trigger actRefreshDS itself.
    AddInsurers();
    Win = Open<TfrmRefInsCmp>(QStringLiteral("Справочник|Регламентированный|Страховая компания (F002)"));
    ASSERT_NE(Win, nullptr);
    Ds = Win->MainDataSet;
  }
  void TearDown() override {
    if (Win) {
      // Cancel drops an insert or edit that a test left pending, so that close does not meet an
      // unsaved row.
      Ds->Cancel();
      Win->close();
    }
    RefWindowTest::TearDown();
  }
  // ASSERT_TRUE returns from Go alone, not from the test that called it. A missing row is recorded
  // as a failure and the test goes on with whichever row is current.
  void Go(int inscCd) { ASSERT_TRUE(Ds->Locate("INSC_CD", inscCd)) << inscCd; }
  // Answers the next delete dialog: OK, with the replacement list's item
  // (-1: ticked, nothing chosen; nullopt: not ticked), or Cancel.
  static void AnswerRepl(std::optional<int> item, bool ok = true) {
    // Must be called before the delete that opens the dialog. The arguments are captured by value
    // because the handler runs after AnswerRepl has returned.
    OnModal<TfrmPrmDelWithRepl>([item, ok](TfrmPrmDelWithRepl* d) {
      if (!ok) return d->reject();
      if (item) {
        d->chBxDelWithReplace->setChecked(true);
        d->cmbBxLstRepl->setCurrentIndex(*item);
      }
      d->btnOk->click();
    });
  }
  TfrmRefInsCmp* Win = nullptr;
  TDataSet* Ds = nullptr;
};

TEST_F(RefInsCmpTest, ShowsItsColumnsAndTheJoinedTexts) {
  EXPECT_EQ(Win->windowTitle(), "Страховая компания");
  // In the window's order, not the select's, also after a refresh.
  for (int round : {1, 2}) {
    SCOPED_TRACE(round);
    QStringList shown;
    const QHeaderView* h = Win->dbgEhInsCmp->horizontalHeader();
    // v is the position on screen. logicalIndex turns it into the model's column number, so the
    // names come out in the order the user sees, even if a column was moved.
    for (int v = 0; v < h->count(); ++v)
      shown << Win->dbgEhInsCmp->DataModel()->ColumnField(h->logicalIndex(v))->FieldName();
    EXPECT_EQ(shown, (QStringList{"RGN_CD", "INSC_CDE", "INSC_CDE_PRVLG", "INSC_NAME", "INSC_OKPO", "INSC_OGRN",
                                  "INSC_DT_BEG", "INSC_DT_END", "C_INSC_DLG_DESCR", "RGN_OKATO"}));
    // Triggered at the end of the round: round 1 reads the columns as opened, round 2 reads them
    // after a refresh.
    Win->actRefreshDS->trigger();
  }
  EXPECT_EQ(Ds->RecordCount(), 3);
  Go(3);
  EXPECT_EQ(Ds->FieldByName("C_RGN_DESCR")->AsString(), "Московская обл");
  // Insurer 3 has insurer 2 as its delegate, shown as the delegate's region in parentheses and
  // then its code. Insurer 1 has no delegate, so its text below is empty.
  EXPECT_EQ(Ds->FieldByName("C_INSC_DLG_DESCR")->AsString(), "(77) 77002");
  EXPECT_EQ(Ds->FieldByName("RGN_OKATO")->AsString(), "46000");
  QString descr;
  Win->DtMdRefInsCmp->GetInsCmpDescr(descr);
  EXPECT_EQ(descr, "50003 Третья; 50 Московская обл");
  Go(1);
  EXPECT_EQ(Ds->FieldByName("C_INSC_DLG_DESCR")->AsString(), "");
}

TEST_F(RefInsCmpTest, ChecksBeforePostAndOfTheRegionWriteNothingOnBadInput) {
  // row is an INSC_CD to edit. rgnText goes through SetText, as typed input does, and an empty one
  // leaves the region alone. message is the exact text expected from the refusal.
  struct Case {
    const char* name;
    int row;  // 0: a new row
    std::vector<std::pair<QString, QVariant>> values;
    QString rgnText;
    const char* message;
  };
  const Case cases[] = {
      {"no code", 0, {{"INSC_NAME", "Новая"}}, "77", "Не указано значение поля 'Код'"},
      {"no name", 0, {{"INSC_CDE", "77009"}}, "77", "Не указано значение поля 'Наименование'"},
      {"own delegate", 1, {{"INSC_ID_DLG", 1}}, "", "Код СМО делегата не может быть равен коду СМО!"},
      {"unknown region", 1, {}, "99", "Введенный код региона не найден в справочнике Регион"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.row) {
      Go(c.row);
      Ds->Edit();
    } else {
      Ds->Append();
    }
    // These values are set outside Raised, so an exception at this point fails the test instead of
    // being taken for the expected refusal.
    for (const auto& [f, v] : c.values) Ds->FieldByName(f)->SetValue(v);
    // The region text and the post share one call because the refusal may come from either. If
    // SetText raises, Post is not reached.
    EXPECT_EQ(Raised([&] {
                if (!c.rgnText.isEmpty()) Ds->FieldByName("RGN_CD")->SetText(c.rgnText);
                Ds->Post();
              }),
              c.message);
    // Ends the refused insert or edit, so that the next case starts from a browsing data set.
    Ds->Cancel();
    EXPECT_EQ(Count("INSCOMP"), 3);
    // Catches a bad value that reached the table: insurer 1 as its own delegate, or the unknown
    // region 99.
    EXPECT_EQ(Count("INSCOMP", "WHERE INSC_ID_DLG = INSC_CD OR RGN_CD = '99'"), 0);
  }
  // Another insurer as delegate is taken; the region check fills the joined texts.
  Go(1);
  Ds->Edit();
  Ds->FieldByName("INSC_ID_DLG")->SetValue(3);
  Ds->FieldByName("RGN_CD")->SetText("50");
  EXPECT_EQ(Ds->FieldByName("RGN_NAME")->AsString(), "Московская");
  Ds->Post();
  // "350" is delegate 3 followed by region 50.
  EXPECT_EQ(Text("SELECT INSC_ID_DLG || RGN_CD FROM INSCOMP WHERE INSC_CD = 1"), "350");
  EXPECT_EQ(Ds->FieldByName("INSC_CD")->AsInteger(), 1);  // back on the row by region and code
  // An empty region text clears it; a new row gets its key from the database.
  Ds->Append();
  Ds->FieldByName("INSC_CDE")->SetAsString("77010");
  Ds->FieldByName("INSC_NAME")->SetAsString("Новая");
  Ds->FieldByName("RGN_CD")->SetText("77");
  // The region is set to 77 first, so that the empty text has something to clear.
  Ds->FieldByName("RGN_CD")->SetText("");
  Ds->Post();
  // The fixture's insurers hold keys 1 to 3, so INSC_CD > 3 finds the row only under a newly
  // assigned key. The dash stands for a NULL region.
  EXPECT_EQ(Text("SELECT COALESCE(RGN_CD, '-') FROM INSCOMP WHERE INSC_CDE = '77010' AND INSC_CD > 3"), "-");
}

TEST_F(RefInsCmpTest, DeleteWithReplacementMovesPoliciesAndContracts) {
  // Puts every watched reference into one text. "2/2/2/3" means that the policy, the contract and
  // the delegate of insurer 3 all name insurer 2, and that three insurers exist. A part that is
  // NULL would make the whole text NULL.
  const auto refs = [this] {
    return Text("SELECT (SELECT LIST(INSC_CD) FROM PERSINS) || '/' || (SELECT LIST(INSC_ID) FROM CONTRACT) || '/' || "
                "(SELECT INSC_ID_DLG FROM INSCOMP WHERE INSC_CD = 3) || '/' || (SELECT COUNT(*) FROM INSCOMP) "
                "FROM RDB$DATABASE");
  };
  struct Case {
    const char* name;
    std::optional<int> item;
    bool ok;
    // A null box means that the refusal shows no message at all.
    const char* box;
  };
  // The list: the blank entry, then the insurers by region and code: 3 (50), 1 and 2 (77).
  const Case refused[] = {
      {"cancelled", std::nullopt, false, nullptr},
      {"ticked, nothing chosen", -1, true, "Код замены не указан"},
      {"the blank entry", 0, true, "Код замены не указан"},
      {"itself", 3, true, "Код замены не может быть равен удаляемому."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    Go(2);
    // A new recorder for each case, so that the count of boxes below covers this refusal only.
    MsgRecorder msgs;
    // By index, 0 is the blank entry, 1 is insurer 3, 2 is insurer 1 and 3 is insurer 2. Item 3 is
    // therefore the row being deleted.
    AnswerRepl(c.item, c.ok);
    // Raised gives "(silent)" for each of these refusals; the wording, where there is one, is read
    // from the recorded box.
    EXPECT_EQ(Raised([&] { Ds->Delete(); }), "(silent)");
    EXPECT_EQ(refs(), "2/2/2/3");
    EXPECT_EQ(Ds->RecordCount(), 3);
    if (c.box) {
      ASSERT_EQ(msgs.Boxes().size(), 1u);
      EXPECT_EQ(msgs.Boxes()[0].Text, c.box);
    } else {
      EXPECT_TRUE(msgs.Boxes().empty());
    }
  }
  // A failing procedure is rolled back and the row stays.
  {
    Go(2);
    ErrorCatcher errors;
    // The locked PERSINS rows make the replacement fail after the dialog was answered correctly,
    // which the refusals above do not reach.
    auto lock = LockRows("PERSINS");
    AnswerRepl(2);
    EXPECT_EQ(Raised([&] { Ds->Delete(); }), "(silent)");
    // The lock has to go before the last delete of this test, which changes the same rows.
    lock.reset();
    EXPECT_EQ(refs(), "2/2/2/3");
    EXPECT_TRUE(Ds->Locate("INSC_CD", 2));
    EXPECT_EQ(errors.Messages.size(), 1);
  }
  Go(2);
  AnswerRepl(2);  // "77, 77001, Первая"
  Ds->Delete();
  // All three references moved from insurer 2 to insurer 1, and two insurers are left.
  EXPECT_EQ(refs(), "1/1/1/2");
  EXPECT_EQ(Ds->RecordCount(), 2);
  EXPECT_FALSE(Ds->Locate("INSC_CD", 2));
}

TEST_F(RefInsCmpTest, PlainDeleteOfANamedInsurerIsRefused) {
  const struct {
    const char* sql;
    const char* table;
  } cases[] = {
      {"UPDATE CONTRACT SET INSC_ID = 1", "CONTRACT"},
      {"UPDATE PERSINS SET INSC_CD = 1", "PERSINS"},
      {"UPDATE INSCOMP SET INSC_ID_DLG = 1 WHERE INSC_CD = 3", "INSCOMP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // The three references are cleared before one is made, so the refusal can name only the table
    // of this case.
    ExecCommitted({"UPDATE CONTRACT SET INSC_ID = NULL", "UPDATE PERSINS SET INSC_CD = NULL",
                   "UPDATE INSCOMP SET INSC_ID_DLG = NULL", c.sql});
    // The rows were changed behind the window, so it has to read them again before the delete.
    Win->actRefreshDS->trigger();
    Go(1);
    AnswerRepl(std::nullopt);
    // Unlike the refusals of a replacement, this one carries its text in the exception itself.
    EXPECT_EQ(Raised([&] { Ds->Delete(); }),
              QStringLiteral("Для текущей записи существует зависимая запись в таблице %1.").arg(c.table));
    EXPECT_EQ(Count("INSCOMP", "WHERE INSC_CD = 1"), 1);
    EXPECT_TRUE(Ds->Locate("INSC_CD", 1));
  }
  // An insurer nothing names goes.
  ExecCommitted({"UPDATE INSCOMP SET INSC_ID_DLG = NULL", "UPDATE CONTRACT SET INSC_ID = NULL",
                 "UPDATE PERSINS SET INSC_CD = NULL"});
  Win->actRefreshDS->trigger();
  Go(1);
  AnswerRepl(std::nullopt);
  Ds->Delete();
  EXPECT_EQ(Count("INSCOMP", "WHERE INSC_CD = 1"), 0);
}

TEST_F(RefInsCmpTest, MemoTextsAreCutAndDatesAndDelegateClear) {
  const struct {
    QToolButton* button;
    const char* caption;
    const char* field;
    int limit;
  } cases[] = {{Win->btnAddr, "Адрес страховой компании", "INSC_ADDR", 320},
               {Win->btnBank, "Описание расчетного счета и банка", "INSC_BANK", 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Go(1);
    ASSERT_TRUE(c.button->isEnabled());
    QString caption;
    OnModal<TfrmMemoEdit>([&caption](TfrmMemoEdit* d) {
      caption = d->windowTitle();
      // 500 letters exceed both limits. The letter is Cyrillic and takes two bytes in UTF-8, so
      // CHAR_LENGTH below shows that the cut counts characters, not bytes.
      d->memEdit->setPlainText(QString(500, QChar(0x044F)));
      d->btnOk->click();
    });
    // click returns only after the dialog has closed, so caption is filled by the time it is
    // compared.
    c.button->click();
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT CHAR_LENGTH(%1) FROM INSCOMP WHERE INSC_CD = 1").arg(c.field)).toInt(),
              c.limit);
  }
  Go(3);
  Win->activateWindow();
  // A widget gets the keyboard focus only in an active window, so the wait comes before setFocus
  // on the grid.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Win));
  Win->dbgEhInsCmp->setFocus();
  for (const char* f : {"INSC_DT_BEG", "INSC_DT_END", "C_INSC_DLG_DESCR"}) {
    // The action clears the grid's selected field. For the joined delegate text this has to empty
    // INSC_ID_DLG as well, which the query below reads from the table.
    Win->dbgEhInsCmp->SetSelectedField(f);
    Win->actFieldClear->trigger();
  }
  EXPECT_EQ(Ds->FieldByName("C_INSC_DLG_DESCR")->AsString(), "");
  Ds->Post();
  // COALESCE reaches the final 0 only if both dates and the delegate are NULL.
  EXPECT_EQ(Text("SELECT COALESCE(INSC_DT_BEG, INSC_DT_END, INSC_ID_DLG, 0) FROM INSCOMP WHERE INSC_CD = 3"), "0");
}

TEST_F(RefInsCmpTest, ContractsWindowGetsTheInsurer) {
  // This has to run before RegisterIfMissing, because the action is enabled once a contracts form
  // is registered.
  if (!CntrctFormAvailable()) {
    Win->UpdateOwnActions();
    EXPECT_FALSE(Win->actCntrct->isEnabled());
    EXPECT_EQ(Win->actCntrct->toolTip(), "Функция не реализована");
  }
  TFakeCntrct::RegisterIfMissing();
  // The list is passed on as "3,7": the blank before 7 is trimmed and the entry that is not a
  // number is dropped.
  gPrivVar->UslTpIdLst = QStringList{"3", " 7", "x"};
  Go(3);
  Win->UpdateOwnActions();
  ASSERT_TRUE(Win->actCntrct->isEnabled());
  Win->actCntrct->trigger();
  // The cast gives null if the window opened some other form than the fake.
  auto* fake = dynamic_cast<TFakeCntrct*>(Win->CntrctForm.data());
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->windowTitle(), "Договор (СМО)");
  EXPECT_EQ(fake->Kind, 2);
  EXPECT_EQ(fake->InsCmp, 3);
  EXPECT_EQ(fake->Descr, "50003 Третья; 50 Московская обл");
  EXPECT_EQ(fake->UslTp, "3,7");
  EXPECT_FALSE(fake->Journal);
  EXPECT_NE(fake->Person, nullptr);
  EXPECT_TRUE(fake->isVisible());
  // A second time the same window re-reads; once it is gone a new one is made.
  Win->actCntrct->trigger();
  EXPECT_EQ(Win->CntrctForm.data(), fake);
  EXPECT_EQ(fake->Shows, 1);
  // Deleting the form from outside must leave CntrctForm null and not dangling, since the window
  // looks at it again on the next trigger.
  delete fake;
  EXPECT_TRUE(Win->CntrctForm.isNull());
  // gPrivVar is global, so the list would otherwise carry over into later tests.
  gPrivVar->UslTpIdLst.clear();
}

TEST_F(RefInsCmpTest, PrintsTheListAndItsScreenshot) {
  // The double must exist before the print action runs, so that it is there to record the call.
  TReportDouble report(QStringLiteral("InsCmp.fr3"));
  MsgRecorder msgs;
  Win->actPrint->trigger();
  EXPECT_TRUE(report.Calls().contains(QStringLiteral("Vantrel.RunReport058 file="))) << msgs.Texts().join('|').toStdString();
  Go(3);
  SaveScreenshot(*Win, "frmRefInsCmp");
}

}  // namespace

