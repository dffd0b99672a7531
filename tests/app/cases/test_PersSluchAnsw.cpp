// The questionnaire of examination case 50: its answers and group results in
// the case editing data module, and the two windows driven offscreen.
#include "AnswFixture.h"
#include "AppDef.h"
#include "DBGridEh.h"
#include "DTools2Win.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "AppHandlers.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PersSluchAnsw.h"
#include "PersSluchAnswRslt.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "PrintQString.h"

namespace {
// Each test starts with case 50 open in the data module. Answers and group results live in two
// datasets whose posted rows stay pending until ApplyPrsSlAnsw or ApplyPrsSlAnswRslt writes them.
// The tests therefore read a value from the dataset for the state on screen, and through Count or
// Value for what is really stored.
class AnswDataTest : public AnswTest {
protected:
  void SetUp() override {
    // The base fixture goes first, as Dm is used right after it. A failed ASSERT here keeps the
    // test body from running on a case that did not open.
    AnswTest::SetUp();
    ASSERT_TRUE(Dm->OpenPrsSl(50));
  }
  TIBQuery* Answ() const { return Dm->IBqryPrsSlAnsw; }
  TIBQuery* Rslt() const { return Dm->IBqryPrsSlAnswRslt; }
  // Sets the answer (then the diagnosis, when given) of the question and posts; the refusal's text, empty when posted.
  QString Answer(int qstn, int answ, const char* ds = nullptr) {
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. The
    // row found stays current after the call, and several tests go on to edit it.
    EXPECT_TRUE(Answ()->Locate("QSTN_ID", qstn));
    try {
      Answ()->Edit();
      // The answer is set before the diagnosis, since setting an answer other than yes clears the
      // diagnosis. In the other order the case of answer 0 with "I10" would lose its code and
      // never reach the refusal at Post.
      Answ()->FieldByName("ANSW_ID")->SetValue(answ);
      // SetText takes the code as typed, so it is upper-cased and checked against DIAGNS: "i10"
      // becomes "I10" and "Q99" throws.
      if (ds) Answ()->FieldByName("DSUN_CD")->SetText(QString::fromUtf8(ds));
      Answ()->Post();
      return QString();
    } catch (const std::exception& e) {
      // A refusal leaves the row in edit with the new values, so the caller has to Cancel before
      // it goes on.
      return ExceptionMessage(e);
    }
  }
  // "set|diagnosis|indication|note|result" of the group's result row.
  QString Group(int grp) {
    // The located row stays current, and callers read more of its fields afterwards. Null fields
    // come out as empty strings, so "||||-1" is a row with four empty fields and result -1.
    EXPECT_TRUE(Rslt()->Locate("QSTNGRP_ID", grp));
    QStringList v;
    for (const char* f : {"PRSSLANSWRSLT_DS_SET", "DSUN_CD", "INDCEXM_ID", "PRSSLANSWRSLT_NOTES", "PRSSLANSWRSLT_ID"})
      v << Rslt()->FieldByName(QLatin1String(f))->AsString();
    return v.join('|');
  }
};
}  // namespace

// Opening creates the missing rows only in the dataset: 40 questions are pending while the table
// still holds none. Applying stores them all with answer -1, which counts as not answered, so
// every number from 1 to 40 is then reported.
TEST_F(AnswDataTest, FirstOpenCreatesPendingRowsForEveryQuestionAndGroup) {
  QString msg;
  EXPECT_FALSE(Dm->HasAnswers(50, msg));
  EXPECT_EQ(msg, "Анкета не заполнена");
  ASSERT_TRUE(Dm->OpenAnswers(50));
  EXPECT_EQ(Answ()->RecordCount(), 40);
  EXPECT_EQ(Answ()->RecNo(), 1);
  EXPECT_TRUE(Answ()->UpdatesPending());
  EXPECT_EQ(Count("PERSSLUCHANSW"), 0);
  // Question 5 stands for all new rows: no answer yet, and its group, its diagnosis requirement
  // and its set of codes are taken from the reference.
  ASSERT_TRUE(Answ()->Locate("QSTN_ID", 5));
  EXPECT_EQ(Answ()->FieldByName("ANSW_ID")->AsInteger(), -1);
  EXPECT_EQ(Answ()->FieldByName("C_QSTNGRP_ID")->AsInteger(), 1);
  EXPECT_EQ(Answ()->FieldByName("C_DS_REQ")->AsInteger(), 1);
  EXPECT_EQ(Answ()->FieldByName("C_DSUN_CD_SET")->AsString(), "E11");
  ASSERT_TRUE(Dm->ApplyPrsSlAnsw());
  EXPECT_EQ(Count("PERSSLUCHANSW WHERE ANSW_ID = -1"), 40);
  QStringList all;
  for (int q = 1; q <= 40; ++q) all << QString::number(q);
  EXPECT_FALSE(Dm->GetUnansweredQstn(50, msg));
  EXPECT_EQ(msg, "Нет ответа на вопросы: " + all.join(", "));
  // A second open finds every row.
  ASSERT_TRUE(Dm->OpenAnswers(50));
  EXPECT_FALSE(Answ()->UpdatesPending());

  ASSERT_TRUE(Dm->OpenAnswRslt(50));
  EXPECT_EQ(Rslt()->RecordCount(), 13);
  // The 13 group rows follow the same path as the answers: pending after the open, stored with
  // result -1 by the apply.
  EXPECT_TRUE(Rslt()->UpdatesPending());
  EXPECT_EQ(Group(13), "||||-1");
  // Reads the row that Group(13) has just made current.
  EXPECT_EQ(Rslt()->FieldByName("C_QSTNGRP_NAME")->AsString(), "Подозрение на зависимость от алкоголя");
  ASSERT_TRUE(Dm->ApplyPrsSlAnswRslt());
  EXPECT_EQ(Count("PERSSLUCHANSWRSLT WHERE PRSSLANSWRSLT_ID = -1"), 13);
}

TEST_F(AnswDataTest, AnswerRulesAtPost) {
  ASSERT_TRUE(Dm->OpenAnswers(50));
  // The order of the rows matters. Question 1 is tried with a bare yes before "i10" is posted to
  // it, because afterwards it would already have a diagnosis, and the checks after the loop rely
  // on that I10. Answer 2 is accepted for questions 10 to 12 and refused for the neighbours 9 and
  // 13.
  const struct {
    int Qstn, Answ;
    const char* Ds;
    const char* Refusal;
  } cases[] = {
      {10, 2, nullptr, ""},
      {11, 2, nullptr, ""},
      {12, 2, nullptr, ""},
      {1, 2, nullptr, "Недопустимое значение ответа (вопроса № 1)"},
      {9, 2, nullptr, "Недопустимое значение ответа (вопроса № 9)"},
      {13, 2, nullptr, "Недопустимое значение ответа (вопроса № 13)"},
      {40, 2, nullptr, "Недопустимое значение ответа (вопроса № 40)"},
      {1, 1, nullptr, "Не указан DS (вопрос № 1)"},
      {1, 0, "I10", "Для ответа \"Нет/Не знаю\" DS указывать не нужно (вопрос № 1)"},
      {11, 2, "I64", "Для ответа \"Нет/Не знаю\" DS указывать не нужно (вопрос № 11)"},
      {1, 1, "i10", ""},
      {13, 1, nullptr, ""},
      {20, 0, nullptr, ""},
  };
  for (const auto& c : cases) {
    const QString refusal = Answer(c.Qstn, c.Answ, c.Ds);
    EXPECT_EQ(refusal, QString::fromUtf8(c.Refusal)) << c.Qstn << " " << c.Answ;
    // A refused row stays in edit with what was typed.
    EXPECT_EQ(Answ()->State(), refusal.isEmpty() ? dsBrowse : dsEdit);
    if (!refusal.isEmpty()) {
      // The refused answer is still in the field, so the user can correct it instead of typing it
      // again.
      EXPECT_EQ(Answ()->FieldByName("ANSW_ID")->AsInteger(), c.Answ);
      // Cancel brings back the last posted values. For question 11 that is answer 2 without a
      // diagnosis, which is why it still counts among the three stored at the end.
      Answ()->Cancel();
    }
  }
  // The typed code is upper-cased and named; an answer other than yes clears it.
  ASSERT_TRUE(Answ()->Locate("QSTN_ID", 1));
  // Depends on the accepted "i10" row of the table, typed in lower case.
  EXPECT_EQ(Answ()->FieldByName("DSUN_CD")->AsString(), "I10");
  EXPECT_EQ(Answ()->FieldByName("DS_NAME_JOIN")->AsString(), "Гипертензия");
  Answ()->Edit();
  Answ()->FieldByName("ANSW_ID")->SetValue(0);
  // Code and name are cleared as soon as the answer is set, before Post. The Cancel below restores
  // I10, which the check of an unknown code needs as its starting value.
  EXPECT_TRUE(Answ()->FieldByName("DSUN_CD")->IsNull());
  EXPECT_TRUE(Answ()->FieldByName("DS_NAME_JOIN")->IsNull());
  Answ()->Cancel();
  // A code DIAGNS does not hold is refused by the validator and not taken.
  Answ()->Edit();
  EXPECT_THROW(Answ()->FieldByName("DSUN_CD")->SetText("Q99"), std::exception);
  // The throwing SetText leaves the earlier code in the field.
  EXPECT_EQ(Answ()->FieldByName("DSUN_CD")->AsString(), "I10");
  Answ()->Cancel();
  // Rows come from the reference only.
  EXPECT_THROW(Answ()->Append(), EAbort);
  EXPECT_THROW(Answ()->Delete(), EAbort);
  ASSERT_TRUE(Dm->OpenAnswRslt(50));
  EXPECT_THROW(Rslt()->Append(), EAbort);
  EXPECT_THROW(Rslt()->Delete(), EAbort);
  // The refused Append and Delete have left the set of 40 questions as it was.
  EXPECT_EQ(Answ()->RecordCount(), 40);
  ASSERT_TRUE(Dm->ApplyPrsSlAnsw());
  EXPECT_EQ(Value("SELECT ANSW_ID || ':' || DSUN_CD FROM PERSSLUCHANSW WHERE PRSSL_ID = 50 AND QSTN_ID = 1").toString(),
            "1:I10");
  // Questions 10, 11 and 12 are the ones where answer 2 was posted.
  EXPECT_EQ(Count("PERSSLUCHANSW WHERE ANSW_ID = 2"), 3);
}

// Leaves questions 5 and 7 out to show that HasAnswers and GetUnansweredQstn test different
// things: the first is satisfied by a questionnaire with gaps, the second names the gaps.
TEST_F(AnswDataTest, ResetAndTheUnansweredCheck) {
  ASSERT_TRUE(Dm->OpenAnswers(50));
  for (int q = 1; q <= 40; ++q)
    if (q != 5 && q != 7) {
      // Up to question 12 the answer is no, as a yes may need a diagnosis there: question 1
      // refuses it without one. From 13 on a bare yes is posted.
      ASSERT_EQ(Answer(q, q <= 12 ? 0 : 1), "");
    }
  // The loop ended on question 40. Answering 30 again makes it the current row, so the note below
  // goes to it.
  ASSERT_EQ(Answer(30, 1), "");
  Answ()->Edit();
  Answ()->FieldByName("PRSSLANSW_NOTES")->SetAsString("Курил в прошлом");
  Answ()->Post();
  ASSERT_TRUE(Dm->ApplyPrsSlAnsw());
  QString msg;
  EXPECT_TRUE(Dm->HasAnswers(50, msg));
  EXPECT_FALSE(Dm->GetUnansweredQstn(50, msg));
  EXPECT_EQ(msg, "Нет ответа на вопросы: 5, 7");
  // The reset keeps the current row and clears every answer and note.
  ASSERT_TRUE(Answ()->Locate("QSTN_ID", 30));
  // The reset only changes the dataset. The stored rows follow with the apply, and the count of 40
  // shows that the two questions never answered are still there too.
  Dm->ResetAnswers();
  EXPECT_EQ(Answ()->FieldByName("QSTN_ID")->AsInteger(), 30);
  ASSERT_TRUE(Dm->ApplyPrsSlAnsw());
  EXPECT_EQ(Count("PERSSLUCHANSW WHERE ANSW_ID = -1 AND PRSSLANSW_NOTES IS NULL"), 40);
}

// An apply writes all rows or none, and a failed one loses nothing the user has entered.
TEST_F(AnswDataTest, FailingApplyKeepsTheAnswersPending) {
  ExpectBoxes = true;
  ASSERT_TRUE(Dm->OpenAnswers(50));
  ASSERT_EQ(Answer(26, 1), "");
  // A row for question 3 is committed behind the module's back, so the pending insert for the same
  // question collides with it.
  ExecCommitted({"INSERT INTO PERSSLUCHANSW (PRSSL_ID, QSTN_ID, ANSW_ID) VALUES (50, 3, 0)"});
  EXPECT_FALSE(Dm->ApplyPrsSlAnsw());
  EXPECT_EQ(Boxes->Texts().size(), 1);
  EXPECT_TRUE(Answ()->UpdatesPending());
  // Still just the row inserted above: none of the 40 pending ones was left behind by the failed
  // apply.
  EXPECT_EQ(Count("PERSSLUCHANSW"), 1);
  ExecCommitted({"DELETE FROM PERSSLUCHANSW"});
  // With the obstacle gone the same pending rows are written, with no answer entered again.
  EXPECT_TRUE(Dm->ApplyPrsSlAnsw());
  EXPECT_EQ(Count("PERSSLUCHANSW"), 40);
}

// One row per rule of the analysis: the stored yes answers, the group, its result.
TEST_F(AnswDataTest, AnalysisRules) {
  // Expected strings have the form Group returns; the last part is 1 when the group has a finding
  // and 0 when it was analysed without one. Some groups depend on the number of yes answers: group
  // 13 gives 0 for question 36 alone, and Z714 with indication 3 for 36 and 40 together. Question
  // 22 feeds two groups, giving indication 5 in group 7 and 2 in group 8.
  const struct {
    std::initializer_list<std::pair<int, const char*>> Yes;
    int Grp;
    const char* Rslt;
  } cases[] = {
      {{{1, "I10"}, {3, nullptr}, {5, "E11"}}, 1, "I10; E11||||1"},
      {{{10, nullptr}, {11, "I64"}}, 2, "; I64||||1"},
      {{{12, "C16"}}, 3, "C16||||1"},
      {{{13, nullptr}}, 4, "|I20||Диагноз стенокардии требует уточнения|1"},
      {{{13, nullptr}, {14, nullptr}}, 4, "|I20||Наличие стенокардии вероятно|1"},
      {{{16, nullptr}}, 5, "|I64|1|Диагноз ОМНК вероятен и требует уточнения|1"},
      {{{15, nullptr}, {16, nullptr}, {17, nullptr}, {18, nullptr}}, 5, "|I64|1|Наличие ОМНК высоко вероятно|1"},
      {{{20, nullptr}}, 6, "|A16||Диагноз требует уточнения|1"},
      {{{25, nullptr}}, 7, "||5||1"},
      {{{22, nullptr}}, 7, "||5||1"},
      {{{22, nullptr}}, 8, "||2||1"},
      {{{24, nullptr}}, 8, "||2||1"},
      {{{26, nullptr}}, 9, "|Z720|4||1"},
      {{{29, nullptr}}, 10, "|Z721|4|Подозрение на пагубное потребление алкоголя|1"},
      {{{27, nullptr}, {28, nullptr}}, 10, "|Z714|3|Подозрение на зависимость от алкоголя|1"},
      {{{31, nullptr}}, 11, "|Z723|4||1"},
      {{{35, nullptr}}, 12, "|Z724|4||1"},
      {{{33, nullptr}}, 12, "||||0"},
      {{{36, nullptr}}, 13, "||||0"},
      {{{36, nullptr}, {40, nullptr}}, 13, "|Z714|3|Выявлено подозрение на зависимость от алкоголя|1"},
      {{}, 1, "||||0"},
  };
  for (const auto& c : cases) {
    // Removes the answers of the previous row, which would otherwise add their own findings and
    // collide with the new ones.
    ExecCommitted({"DELETE FROM PERSSLUCHANSW"});
    StoreAnswers(c.Yes);
    // Results are never applied in this loop, so each open starts again from rows without a
    // result.
    ASSERT_TRUE(Dm->OpenAnswRslt(50));
    ASSERT_TRUE(Dm->CalcAnswRslt(50));
    EXPECT_EQ(Group(c.Grp), QString::fromUtf8(c.Rslt)) << "group " << c.Grp;
  }
}

// Stored and pending answers are made to disagree, so the results show which of them the analysis
// reads. Stored: yes to 26 and not to 31; pending: the reverse.
TEST_F(AnswDataTest, AnalysisReadsTheAppliedAnswersAndResetsOtherGroups) {
  StoreAnswers({{26, nullptr}});
  // Group 14 is not among the 13 groups a first open creates. It carries an old finding that the
  // analysis has to clear.
  ExecCommitted({"INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, DSUN_CD, INDCEXM_ID, PRSSLANSWRSLT_NOTES, "
                 "PRSSLANSWRSLT_ID) VALUES (50, 14, 'Z720', 4, 'Старое', 1)"});
  // An unsaved change of the answers is not analysed.
  ASSERT_TRUE(Dm->OpenAnswers(50));
  ASSERT_EQ(Answer(26, 0), "");
  ASSERT_EQ(Answer(31, 1), "");
  ASSERT_TRUE(Dm->OpenAnswRslt(50));
  // The 13 created rows and the stored row of group 14.
  EXPECT_EQ(Rslt()->RecordCount(), 14);
  ASSERT_TRUE(Dm->CalcAnswRslt(50));
  // The analysis goes through the groups and ends on the first row again.
  EXPECT_EQ(Rslt()->RecNo(), 1);
  // Group 9 follows the stored yes to question 26, although the dataset now says no. Group 11
  // stays without a finding for the same reason.
  EXPECT_EQ(Group(9), "|Z720|4||1");
  EXPECT_EQ(Group(11), "||||0");
  EXPECT_EQ(Group(14), "||||0");
  // The results are pending until applied.
  EXPECT_EQ(Count("PERSSLUCHANSWRSLT"), 1);
  ASSERT_TRUE(Dm->ApplyPrsSlAnswRslt());
  EXPECT_EQ(Count("PERSSLUCHANSWRSLT"), 14);
  EXPECT_EQ(Value("SELECT DSUN_CD || ':' || INDCEXM_ID FROM PERSSLUCHANSWRSLT WHERE QSTNGRP_ID = 9").toString(), "Z720:4");
  // The old finding is overwritten in the table too: result 0 and no diagnosis.
  EXPECT_EQ(Count("PERSSLUCHANSWRSLT WHERE QSTNGRP_ID = 14 AND PRSSLANSWRSLT_ID = 0 AND DSUN_CD IS NULL"), 1);
}

namespace {
// The two windows on the module of case 50.
class AnswWinTest : public AnswDataTest {
protected:
  // Builds a window on the fixture's module. The module is handed over before show, and the window
  // only borrows it, so it must be gone before Dm is; being local to the test body, it is. The
  // tests open the dataset a window displays before they call this.
  template <class T>
  std::unique_ptr<T> Win() {
    auto f = std::make_unique<T>();
    f->SetDtMdPersSluchEdt(Dm.get());
    f->lblPrsDescr->setText(QStringLiteral("1, Иванова Анна Петровна, Ж, 15.03.1980"));
    f->show();
    return f;
  }
  // The text the grid shows in the field's column of the current row.
  static QString Shown(TDBGridEh* g, const char* field) {
    // Selecting the field moves the grid's current column, so a call also changes where later
    // typing would go. The row is left alone.
    g->SetSelectedField(QLatin1String(field));
    return g->currentIndex().data().toString();
  }
  // The titles of a grid in their order on screen.
  static QStringList Titles(TDBGridEh* g) {
    QStringList out;
    QHeaderView* h = g->horizontalHeader();
    // Walks the visual positions and maps each to its logical column, because the two differ once
    // columns have been moved.
    for (int v = 0; v < h->count(); ++v)
      if (!g->isColumnHidden(h->logicalIndex(v))) out << g->ColumnTitle(h->logicalIndex(v));
    return out;
  }
  // Makes a cell current the way a user would before typing: focus, then row, then column. A
  // failed ASSERT only leaves this helper, not the calling test.
  static void FocusCell(TDBGridEh* g, int qstn, const char* field) {
    g->setFocus();
    ASSERT_TRUE(g->DataSet()->Locate("QSTN_ID", qstn));
    g->SetSelectedField(QLatin1String(field));
  }
};
}  // namespace

// Follows the answer column by keyboard and mouse, then the diagnosis lookup, and closes with
// Cancel so that nothing entered may reach the table.
TEST_F(AnswWinTest, AnswerKeysDoubleClickAndLookup) {
  ASSERT_TRUE(Dm->OpenAnswers(50));
  // Stores the new rows first. Without this they would be pending, and the window would start with
  // Apply enabled and printing disabled.
  ASSERT_TRUE(Dm->ApplyPrsSlAnsw());
  auto f = Win<TfrmPersSluchAnsw>();
  EXPECT_EQ(f->windowTitle(), "Анкета");
  EXPECT_EQ(f->stBar->PanelText(0), "F1 - помощь | N - Нет | Y - Да | U - Не знаю | Space - Нет ответа");
  EXPECT_EQ(f->stBar->PanelText(1), "Просмотр");
  EXPECT_EQ(f->edUslCdNom->text(), "D06.05");
  EXPECT_EQ(f->dtTmPck->date(), Today());
  EXPECT_FALSE(f->actPrsSlAnswApply->isEnabled());
  EXPECT_TRUE(f->actPrintAnsw->isEnabled());
  TDBGridEh* g = f->dbgEhPrsSlAnsw;
  EXPECT_EQ(Titles(g), (QStringList{"№", "№ грп", "Вопрос", "Варианты ответа", "Указ DS", "Ответ", "Диагноз /отклон",
                                    "Примечание"}));

  // The keys by their place on the keyboard, in either layout.
  FocusCell(g, 13, "ANSW_ID");
  // Each key is given with its text. The Cyrillic rows are the letters on the same physical keys:
  // н on Y, т on N, г on U. Answer 2 can be typed on question 13 although Post would refuse it,
  // because the rule runs only at Post.
  const struct {
    int Key;
    const char* Text;
    int Answ;
    const char* Shown;
  } keys[] = {{Qt::Key_Y, "y", 1, "Да"},          {Qt::Key_N, "n", 0, "Нет"},        {Qt::Key_U, "u", 2, "Не знаю"},
              {Qt::Key_Space, " ", -1, ""},        {0x41d, "н", 1, "Да"},              {0x422, "т", 0, "Нет"},
              {0x413, "г", 2, "Не знаю"}};
  for (const auto& k : keys) {
    TypeKey(g, k.Key, QString::fromUtf8(k.Text));
    // No call to Edit was made: the key itself puts the row into edit.
    EXPECT_EQ(Answ()->State(), dsEdit);
    EXPECT_EQ(Answ()->FieldByName("ANSW_ID")->AsInteger(), k.Answ) << k.Text;
    EXPECT_EQ(Shown(g, "ANSW_ID"), QString::fromUtf8(k.Shown));
  }
  // The keys set the value directly and open no drop-down editor in the cell.
  EXPECT_EQ(g->findChild<QComboBox*>(), nullptr);
  // An edit not yet posted is enough to allow Apply and to block printing.
  EXPECT_TRUE(f->actPrsSlAnswApply->isEnabled());
  EXPECT_FALSE(f->actPrintAnsw->isEnabled());
  // A double click steps to the next value, round to no answer.
  const QPoint cell = g->visualRect(g->currentIndex()).center();
  // The last key left answer 2, so the steps are 2 to -1, then 0, then 1.
  for (int expected : {-1, 0, 1}) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    // The double click is sent as an event of its own after a plain click on the same cell, as
    // happens with a real mouse.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, cell, g->viewport()->mapToGlobal(cell), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(g->viewport(), &dbl);
    EXPECT_EQ(Answ()->FieldByName("ANSW_ID")->AsInteger(), expected);
  }
  EXPECT_EQ(g->findChild<QComboBox*>(), nullptr);
  // The row ends on yes, which question 13 accepts without a diagnosis; on 2 this Post would be
  // refused.
  Answ()->Post();

  // The lookup only on the diagnosis column, over the question's diagnoses.
  FocusCell(g, 6, "ANSW_ID");
  // The enabled flags are recalculated by hand, so the check sees the state for the cell just
  // focused.
  f->UpdateActions();
  EXPECT_FALSE(f->actLookup->isEnabled());
  TypeKey(g, Qt::Key_Y, "y");
  g->SetSelectedField("DSUN_CD");
  f->UpdateActions();
  ASSERT_TRUE(f->actLookup->isEnabled());
  // Question 6 allows seven codes, listed in lblDsSet below. The lookup offers only those that
  // DIAGNS holds, and K25 is made the one that qualifies.
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (20, 'K25', "
                 "'K25', 'Язва желудка', 1, 0)"});
  QStringList offered;
  // The handler has to be set before the trigger, which does not return until the modal dialog
  // closes. Reading the list runs to its end, so K25 is located again before OK.
  OnModal<TfrmLookupEh>([&offered](TfrmLookupEh* d) {
    TDataSet* l = d->LookupDataSet();
    for (l->First(); !l->Eof(); l->Next()) offered << l->FieldByName("DSUN_CD")->AsString();
    EXPECT_TRUE(l->Locate("DSUN_CD", "K25"));
    d->btnOk->click();
  });
  f->actLookup->trigger();
  EXPECT_EQ(offered, QStringList{"K25"});
  EXPECT_EQ(Answ()->FieldByName("DSUN_CD")->AsString(), "K25");
  Answ()->Post();
  EXPECT_EQ(f->lblDsName->text(), "Язва желудка");
  EXPECT_EQ(f->lblDsSet->text(), "B19, K25, K295, K529, K514, K811, K861");
  f->edDoctCdNrs->setFocus();
  f->UpdateActions();
  // Outside the grid the lookup depends on the focused control, and the doctor's code has one of
  // its own.
  EXPECT_TRUE(f->actLookup->isEnabled());
  SaveScreenshot(*f, "frmPersSluchAnsw");
  f->btnCancel->click();
  EXPECT_EQ(f->result(), QDialog::Rejected);
  // Cancel also drops rows that were posted but not applied, such as the yes to question 6.
  EXPECT_FALSE(Answ()->UpdatesPending());
  EXPECT_EQ(Count("PERSSLUCHANSW WHERE ANSW_ID <> -1"), 0);
}

TEST_F(AnswWinTest, ClearApplyPrintsAndOkWithUnansweredQuestions) {
  ExpectBoxes = true;
  ASSERT_TRUE(Dm->OpenAnswers(50));
  auto f = Win<TfrmPersSluchAnsw>();
  // The new rows are pending: the filled questionnaire cannot be printed yet.
  EXPECT_TRUE(f->actPrsSlAnswApply->isEnabled());
  // Triggering a disabled action does nothing, so no report is started.
  f->actPrintAnsw->trigger();
  EXPECT_TRUE(Reports().isEmpty());
  f->actPrsSlAnswApply->trigger();
  EXPECT_EQ(Count("PERSSLUCHANSW"), 40);
  EXPECT_FALSE(f->actPrsSlAnswApply->isEnabled());
  for (QAction* a : f->pmPrint->actions()) a->trigger();
  // Both entries print now that the rows are stored, and they hand the case number over through
  // gReportPrm.
  EXPECT_EQ(Reports(), (QStringList{"Brindle.RunReport073", "Brindle.RunReport074"}));
  EXPECT_EQ(VarToStr(gReportPrm.PrsSlId.Get()), "50");

  for (int q = 1; q <= 40; ++q)
    if (q != 5 && q != 7) {
      ASSERT_EQ(Answer(q, q <= 12 ? 0 : 1), "");
    }
  // Moves back to question 20 after the loop, so that the note goes there and the kept row can be
  // recognised after the clearing.
  ASSERT_EQ(Answer(20, 1), "");
  Answ()->Edit();
  Answ()->FieldByName("PRSSLANSW_NOTES")->SetAsString("Курил в прошлом");
  Answ()->Post();
  // "Очистить" resets answers and notes and keeps the row.
  f->actAnswClear->trigger();
  EXPECT_EQ(Answ()->FieldByName("QSTN_ID")->AsInteger(), 20);
  EXPECT_TRUE(Answ()->FieldByName("PRSSLANSW_NOTES")->IsNull());
  // Checks the whole dataset, not just the current row. The loop leaves the cursor at the end,
  // which is harmless as Answer locates its own row.
  for (Answ()->First(); !Answ()->Eof(); Answ()->Next()) ASSERT_EQ(Answ()->FieldByName("ANSW_ID")->AsInteger(), -1);
  for (int q = 1; q <= 40; ++q)
    if (q != 5 && q != 7) {
      // No is accepted for every question without a diagnosis, so one value serves for all 38.
      ASSERT_EQ(Answer(q, 0), "");
    }

  // OK saves, names the two questions without an answer and closes.
  Boxes->Clear();
  f->btnOk->click();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Нет ответа на вопросы: 5, 7"});
  EXPECT_FALSE(f->isVisible());
  // Open questions are only reported: OK still saves and closes.
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(Count("PERSSLUCHANSW WHERE ANSW_ID = 0"), 38);
}

TEST_F(AnswWinTest, FailingOkKeepsTheQuestionnaireOpen) {
  ExpectBoxes = true;
  ASSERT_TRUE(Dm->OpenAnswers(50));
  auto f = Win<TfrmPersSluchAnsw>();
  // Committed after the window is open, so the pending row for question 3 collides when OK applies
  // it. The window must then stay open with the answers still pending.
  ExecCommitted({"INSERT INTO PERSSLUCHANSW (PRSSL_ID, QSTN_ID, ANSW_ID) VALUES (50, 3, 0)"});
  f->btnOk->click();
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(Answ()->UpdatesPending());
  EXPECT_EQ(Boxes->Texts().size(), 1);
  f->btnCancel->click();
  // After the failed OK, Cancel is the way out, and it drops the pending rows.
  EXPECT_FALSE(Answ()->UpdatesPending());
}

// Takes the results window from refused analysis to saved correction. The expected values build on
// each other: the first analysis is thrown away by the refresh and run again before it is applied.
TEST_F(AnswWinTest, ResultsAnalysisCorrectionsPrintAndOk) {
  ExpectBoxes = true;
  ASSERT_TRUE(Dm->OpenAnswRslt(50));
  auto f = Win<TfrmPersSluchAnswRslt>();
  EXPECT_EQ(f->windowTitle(), "Результаты анкетирования");
  EXPECT_TRUE(f->lblPrsDescr->font().bold());
  EXPECT_FALSE(f->actLookup->isEnabled());
  TDBGridEh* g = f->dbgEhPrsSlAnswRslt;
  // The first entry is empty, so that an indication can be removed again.
  EXPECT_EQ(g->Column("INDCEXM_ID").PickList,
            (QStringList{"", "Консультация невролога, дуплексное сканирование брахицефальных артерий",
                         "Консультация проктолога", "Консультация психиатра-нарколога",
                         "Профилактическое консультирование", "Эзофагогастродуоденоскопия"}));

  // The analysis needs a filled questionnaire with every question answered.
  f->actPrsSlAnswRsltExec->trigger();
  StoreAnswers({{26, nullptr}, {31, nullptr}});
  // Turns one stored answer back into an open question; the other 39 count as answered, as only 3
  // is named.
  ExecCommitted({"UPDATE PERSSLUCHANSW SET ANSW_ID = -1 WHERE QSTN_ID = 3"});
  f->actPrsSlAnswRsltExec->trigger();
  // One message for each refused attempt: no answers stored at all, then one question open.
  // Neither attempt touched the results, so group 9 still has -1.
  EXPECT_EQ(Boxes->Texts(), (QStringList{"Анкета не заполнена", "Нет ответа на вопросы: 3"}));
  EXPECT_EQ(Group(9), "||||-1");
  ExecCommitted({"UPDATE PERSSLUCHANSW SET ANSW_ID = 0 WHERE QSTN_ID = 3"});
  Boxes->Clear();
  f->actPrsSlAnswRsltExec->trigger();
  EXPECT_TRUE(Boxes->Texts().isEmpty());
  EXPECT_EQ(Group(9), "|Z720|4||1");
  // Uses the row Group(9) has located. The grid shows the name for the stored number 4.
  EXPECT_EQ(Shown(g, "INDCEXM_ID"), "Профилактическое консультирование");
  EXPECT_TRUE(f->actPrsSlAnswRsltApply->isEnabled());
  EXPECT_FALSE(f->actPrint->isEnabled());

  // A correction by the indication's name; the empty entry clears it.
  Rslt()->Edit();
  // The text is translated to the indication's number, here 2.
  Rslt()->FieldByName("INDCEXM_ID")->SetText("Консультация проктолога");
  EXPECT_EQ(Rslt()->FieldByName("INDCEXM_ID")->AsInteger(), 2);
  Rslt()->FieldByName("INDCEXM_ID")->SetText("");
  EXPECT_TRUE(Rslt()->FieldByName("INDCEXM_ID")->IsNull());
  Rslt()->Post();
  // "Обновить НД" reopens the stored results: none yet.
  const QStringList titles = {" № грп", "Наименование группы вопросов", "Набор DS", "Диагноз /отклон", "Показание",
                               "Примечание"};
  EXPECT_EQ(Titles(g), titles);
  f->actRefresh->trigger();
  // The pending analysis is gone, as it had never been applied.
  EXPECT_EQ(Group(9), "||||-1");
  EXPECT_EQ(Titles(g), titles);
  f->actPrsSlAnswRsltExec->trigger();
  f->actPrsSlAnswRsltApply->trigger();
  // One finding each for the two stored yes answers: question 26 gives group 9, question 31 gives
  // group 11.
  EXPECT_EQ(Count("PERSSLUCHANSWRSLT WHERE PRSSLANSWRSLT_ID = 1"), 2);
  ASSERT_TRUE(f->actPrint->isEnabled());
  f->actPrint->trigger();
  EXPECT_EQ(Reports(), QStringList{"Brindle.RunReport075"});
  EXPECT_EQ(VarToStr(gReportPrm.PrsSlId.Get()), "50");
  SaveScreenshot(*f, "frmPersSluchAnswRslt");

  ASSERT_TRUE(Rslt()->Locate("QSTNGRP_ID", 11));
  Rslt()->Edit();
  // The edit is left without a Post, so OK has to post the row before it applies.
  Rslt()->FieldByName("PRSSLANSWRSLT_NOTES")->SetAsString("Ходит пешком");
  f->btnOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(Value("SELECT PRSSLANSWRSLT_NOTES FROM PERSSLUCHANSWRSLT WHERE QSTNGRP_ID = 11").toString(), "Ходит пешком");
}
