// The registry kinds with their parameter rows and the order of the kind
// criteria, on a fresh database: the module's checks, copy and cascades, the
// default criteria, the kinds window's columns per criterion, its lookups,
// print and copy, and the criteria window driven through its controls.
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "CheckListBox.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMOssidTp.h"
#include "DMOssidTpCrit.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "OssidTpCrit.h"
#include "RefOssidTp.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "ServerPair.h"
#include "RefWindowFixture.h"

namespace {

// Shared fixture of the kind tests and, through OssidTpCritTest, of the criteria tests. Kinds 1, 2
// and 3 carry criteria 6, 9 and 17, so picking a kind with GoKind also picks the criterion whose
// rules apply to its parameter rows.
class OssidTpTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The expected values below lean on these rows. Service A02 has USL_IN_OSSID 0, which makes it
    // the refused one, and kind 3 has OSSIDTP_ENABLED 0. Service ids (10, 11) differ from their
    // join codes (A01, A02), so a test can tell the typed code from the stored key.
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IN_OSSID, USL_DT_BEG) "
        "VALUES (10, '10', 'A01', 'Прием', 'Прием', 1, '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IN_OSSID, USL_DT_BEG) "
        "VALUES (11, '11', 'A02', 'Осмотр', 'Осмотр', 0, '01.01.2000')",
        "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME, KNDEMPL_UNIQ) VALUES (3, '7', 'Пенсионер', 0)",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (2, 'Профилактика', '01.01.2000')",
        "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTPCRT_ID, OSSIDTP_ENABLED, OSSIDTP_SNILS_REQ) "
        "VALUES (1, 'Без полиса', 6, 1, 0)",
        "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTPCRT_ID, OSSIDTP_ENABLED, OSSIDTP_SNILS_REQ) "
        "VALUES (2, 'Пол и возраст', 9, 1, 1)",
        "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTPCRT_ID, OSSIDTP_ENABLED, OSSIDTP_SNILS_REQ) "
        "VALUES (3, 'Возраст без полиса', 17, 0, 0)",
    });
  }
  // The window was built on DtMdObj(), so it is destroyed before the base fixture tears down.
  void TearDown() override {
    Win.reset();
    RefWindowTest::TearDown();
  }
  // A failed ASSERT returns from this helper and not from the calling test, which goes on after
  // recording the failure. GoKind behaves the same way.
  void OpenWin() {
    Win = std::make_unique<TfrmRefOssidTp>(nullptr, DtMdObj());
    Win->show();
    Win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
  }
  TDtMdOssidTp* Dm2() { return Win->DtMdOssidTp; }
  // Moving the kinds dataset also moves the parameter dataset to the rows of that kind, so call
  // this before reading or posting parameters.
  void GoKind(int cd) { ASSERT_TRUE(Dm2()->IBqryOssidTp->Locate("OSSIDTP_CD", cd)); }
  // A parameter row of the current kind with these texts typed.
  QString PostPrm(const std::vector<std::pair<const char*, const char*>>& texts) {
    TDataSet* prm = Dm2()->IBqryOssidTpPrm;
    // Raised turns an exception into its text: empty when nothing was thrown, "(silent)" for an
    // abort without a message. A SetText that throws skips the remaining fields and the Post.
    const QString raised = Raised([&] {
      prm->Insert();
      for (const auto& [f, t] : texts) prm->FieldByName(f)->SetText(QString::fromUtf8(t));
      prm->Post();
    });
    // A refused Post leaves the row in insert state. Cancelling it lets the next call start from
    // browse state instead of inheriting half-typed values.
    if (prm->State() == dsInsert || prm->State() == dsEdit) prm->Cancel();
    return raised;
  }
  // Null until OpenWin runs; the tests that reach their windows through the menu leave it so, and
  // Dm2() and GoKind must not be used there.
  std::unique_ptr<TfrmRefOssidTp> Win;
};

TEST_F(OssidTpTest, ColumnsAndDescriptionFollowTheCriterion) {
  OpenWin();
  TDBGridEh* g = Win->dbgEhOssidTpPrm;
  // Collects the columns that are not read-only, in the order of the name array, so the expected
  // lists in the cases have to follow that same order.
  const auto editable = [g] {
    QStringList out;
    for (const char* f : {"DSUN_CD", "USL_CD_JOIN", "SCST_CD", "PRVLG_CD", "USLGRP_CD", "VIS_AGE_EXT_BEG",
                          "VIS_AGE_EXT_END", "PRS_SEX", "VISGL_CD"})
      if (!g->FindColumn(f)->ReadOnly) out << f;
    return out;
  };
  const auto lines = [this] {
    QStringList out;
    for (int i = 0; i < Win->lstVwPrmDescr->topLevelItemCount(); ++i) out << Win->lstVwPrmDescr->topLevelItem(i)->text(0);
    return out;
  };
  // Kind 2 comes last on purpose of the checks after the loop: the column colours are read while
  // criterion 9 is still in force. Kind 3 shows that the description list can be visible yet
  // empty, as ages add no line to it.
  const struct {
    int Kind;
    QStringList Editable;
    bool ListShown;
    QStringList Lines;
  } cases[] = {
      {1, {}, false, {}},
      {3, {"VIS_AGE_EXT_BEG", "VIS_AGE_EXT_END"}, true, {}},
      {2, {"USL_CD_JOIN", "VIS_AGE_EXT_BEG", "VIS_AGE_EXT_END", "PRS_SEX", "VISGL_CD"}, true, {"Услуга", "ЦельПосещ"}},
  };
  for (const auto& c : cases) {
    GoKind(c.Kind);
    EXPECT_EQ(editable(), c.Editable) << c.Kind;
    // isVisibleTo asks whether the list would show when its window does, so the result reflects
    // the list's own hidden state and not that of the window.
    EXPECT_EQ(Win->lstVwPrmDescr->isVisibleTo(Win.get()), c.ListShown) << c.Kind;
    EXPECT_EQ(lines(), c.Lines) << c.Kind;
  }
  // The lookup columns take the lookup colour, the ages and sex the window's.
  const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
  EXPECT_EQ(g->FindColumn("USL_CD_JOIN")->Color, info);
  EXPECT_EQ(g->FindColumn("VISGL_CD")->Color, info);
  EXPECT_EQ(g->FindColumn("PRS_SEX")->Color, Win->palette().color(QPalette::Base));
  // DSUN_CD is not among the editable columns of criterion 9, hence the button colour that marks
  // it as closed for input.
  EXPECT_EQ(g->FindColumn("DSUN_CD")->Color, Win->palette().color(QPalette::Button));
  EXPECT_EQ(Win->dbgEhOssidTp->FindColumn("OSSIDTPCRT_ID")->Color, info);
  // A kind left out of the build is drawn in maroon.
  GoKind(3);
  // RecNo counts from 1 while CellParams takes a row counted from 0.
  const int row3 = Dm2()->IBqryOssidTp->RecNo() - 1;
  Win->dbgEhOssidTp->clearFocus();
  EXPECT_EQ(Win->dbgEhOssidTp->CellParams(row3, Dm2()->IBqryOssidTp->FieldByName("OSSIDTP_NAME")).Text, QColor(128, 0, 0));
}

TEST_F(OssidTpTest, ParameterRowsAreCheckedBeforeTheyArePosted) {
  OpenWin();
  MsgRecorder boxes;
  GoKind(2);  // criterion 9
  // The cases also fix the order of the checks. A02 alone lacks sex and age too, yet the service
  // is reported; A01 with a goal lacks both sex and age, and sex is reported. An age needs both
  // ends: 18 without an upper bound counts as not given. An unknown SCST_CD fails differently,
  // raising its message without a box.
  const struct {
    std::vector<std::pair<const char*, const char*>> Texts;
    QString Box;      // the error box shown
    QString Raised;   // the message raised instead of a box
  } cases[] = {
      {{{"USL_CD_JOIN", "A02"}}, "Для выбранной услуги не указан признак 'Включить в реестр' в справочнике 'Услуга'", "(silent)"},
      {{{"PRS_SEX", "ж"}, {"USL_CD_JOIN", "A01"}, {"VISGL_CD", "2"}, {"VIS_AGE_EXT_BEG", "18"}},
       "Для выбранного критерия не указан возраст", "(silent)"},
      {{{"USL_CD_JOIN", "A01"}, {"VISGL_CD", "2"}}, "Для выбранного критерия не указан пол пациента", "(silent)"},
      {{{"PRS_SEX", "X"}}, "Допустимые значения поля: Ж/М", "(silent)"},
      {{{"SCST_CD", "999"}}, "", "Значение поля 'Соц статус' не найдено в справочнике 'Социальный статус'"},
  };
  for (const auto& c : cases) {
    boxes.Clear();
    EXPECT_EQ(PostPrm(c.Texts), c.Raised) << c.Box.toStdString();
    EXPECT_EQ(boxes.Texts(), c.Box.isEmpty() ? QStringList() : QStringList{c.Box});
  }
  // No refused case left a row behind, and none used up a generated id either, since the next
  // successful post is expected to get id 1.
  EXPECT_EQ(Count("OSSIDTPPRM"), 0);
  // A full row of criterion 9 is written with the first generated id, sex upper-cased.
  boxes.Clear();
  EXPECT_EQ(PostPrm({{"PRS_SEX", "ж"}, {"USL_CD_JOIN", "A01"}, {"VISGL_CD", "2"}, {"VIS_AGE_EXT_BEG", "18"},
                     {"VIS_AGE_EXT_END", "30"}}),
            QString());
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
  // Reads as id 1, kind 2, service 10, sex Ж: the typed join code A01 has been resolved to the
  // service key before writing.
  EXPECT_EQ(Text("SELECT OSSIDTPPRM_ID || ':' || OSSIDTP_CD || ':' || USL_ID || ':' || PRS_SEX FROM OSSIDTPPRM"), "1:2:10:Ж");
  EXPECT_EQ(Dm2()->IBqryOssidTpPrm->FieldByName("USL_NAME_JOIN")->AsString(), "Прием");
  EXPECT_EQ(Win->lstVwPrmDescr->topLevelItem(0)->text(1), "Прием");
  // Its deletion names the first filled value in the criterion's order.
  boxes.SetAnswer(false);
  // With the confirmation answered in the negative, Delete ends in a silent abort and the row
  // stays, as the count below confirms.
  EXPECT_EQ(Raised([this] { Dm2()->IBqryOssidTpPrm->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Удалить запись Услуга: A01 ?");
  EXPECT_EQ(Count("OSSIDTPPRM"), 1);
}

TEST_F(OssidTpTest, CopyGivesGeneratedIdsAndFailsWhole) {
  // The source ids start at 101 so that copies numbered from 1 can't be mistaken for them or
  // collide with them. Each row fills a different set of columns, which shows whether nulls stay
  // null in the copy. Ages 0.5 and 17.25 are exact in binary, so they can be compared with
  // equality later.
  ExecCommitted({"INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, USL_ID, PRS_SEX, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END, "
                 "VISGL_CD) VALUES (101, 2, 10, 'М', 0.5, 17.25, 2)",
                 "INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, DSUN_CD, PRS_SEX) VALUES (102, 2, 'A00.1', 'Ж')",
                 "INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, SCST_ID) VALUES (103, 2, 3)"});
  OpenWin();
  MsgRecorder boxes;
  GoKind(2);
  // The answer is queued before the action is triggered, because the prompt is shown and answered
  // while trigger() is still running.
  boxes.QueueInput(QStringLiteral("20"));
  Win->mnItmOssidTpCopy->trigger();
  ASSERT_EQ(boxes.Inputs().size(), 1u);
  EXPECT_EQ(boxes.Inputs()[0].Caption, "Копирование вида реестра");
  EXPECT_EQ(boxes.Inputs()[0].Prompt, "Введите новое значение поля 'Код':");
  EXPECT_EQ(boxes.Texts(), QStringList{"Запись скопирована успешно"});
  // After a successful copy the cursor stands on the new kind, not on the one copied from.
  EXPECT_EQ(Dm2()->IBqryOssidTp->FieldByName("OSSIDTP_CD")->AsInteger(), 20);
  // Concatenating a null gives null in SQL, so COALESCE turns an empty USLTP_ID into a visible -1
  // instead of blanking the whole text.
  EXPECT_EQ(Text("SELECT OSSIDTP_NAME || ':' || OSSIDTPCRT_ID || ':' || OSSIDTP_SNILS_REQ || ':' || OSSIDTP_ENABLED || ':' "
                 "|| COALESCE(USLTP_ID, -1) FROM OSSIDTYPE WHERE OSSIDTP_CD = 20"),
            "Пол и возраст:9:1:1:-1");
  // Each entry is the new id followed by the filled values: "1=10М2" is id 1, service 10, sex М,
  // goal 2. The ascending ids also show that the rows were copied in the order of their source
  // ids.
  EXPECT_EQ(Text("SELECT LIST(OSSIDTPPRM_ID || '=' || COALESCE(USL_ID, '') || COALESCE(DSUN_CD, '') || COALESCE(SCST_ID, '') "
                 "|| COALESCE(PRS_SEX, '') || COALESCE(VISGL_CD, ''), ',') FROM (SELECT * FROM OSSIDTPPRM WHERE "
                 "OSSIDTP_CD = 20 ORDER BY OSSIDTPPRM_ID)"),
            "1=10М2,2=A00.1Ж,3=3");
  EXPECT_EQ(Count("OSSIDTPPRM", "WHERE OSSIDTP_CD = 20 AND VIS_AGE_EXT_BEG = 0.5 AND VIS_AGE_EXT_END = 17.25"), 1);
  // A kind without rows is copied alone; an existing code and a text that is
  // no number write nothing.
  boxes.Clear();
  GoKind(1);
  boxes.QueueInput(QStringLiteral("21"));
  Win->mnItmOssidTpCopy->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Запись скопирована успешно"});
  EXPECT_EQ(Count("OSSIDTPPRM", "WHERE OSSIDTP_CD = 21"), 0);
  boxes.Clear();
  GoKind(2);
  // Code 3 is already taken by a seeded kind, so the copy must fail after the code has been
  // accepted as a number.
  boxes.QueueInput(QStringLiteral("3"));
  Win->mnItmOssidTpCopy->trigger();
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_NE(boxes.Texts()[0], "Запись скопирована успешно");
  boxes.Clear();
  boxes.QueueInput(QStringLiteral("двадцать"));
  Win->mnItmOssidTpCopy->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"'двадцать' не является целым числом"});
  // Three seeded kinds plus copies 20 and 21 make 5; three seeded rows plus the three of kind 20
  // make 6.
  EXPECT_EQ(Count("OSSIDTYPE"), 5);
  EXPECT_EQ(Count("OSSIDTPPRM"), 6);
  // Kind 3 existed before the failed copy, so rows of kind 2 written under code 3 would have been
  // left here had the copy not been undone as a whole.
  EXPECT_EQ(Count("OSSIDTPPRM", "WHERE OSSIDTP_CD = 3"), 0);
}

TEST_F(OssidTpTest, KindsAreWrittenAtOnceAndOwnTheirRows) {
  ExecCommitted({"INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, USL_ID) VALUES (1, 2, 10)",
                 "INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, USL_ID) VALUES (2, 3, 10)"});
  OpenWin();
  MsgRecorder boxes;
  TDataSet* kinds = Dm2()->IBqryOssidTp;
  // A new kind: enabled, without SNILS.
  kinds->Append();
  kinds->FieldByName("OSSIDTP_CD")->SetText("7");
  kinds->FieldByName("OSSIDTP_NAME")->SetText("Новый");
  kinds->Post();
  // Neither field was typed above, so 1 and 0 are the values given to a new kind by default.
  // Reading them through SQL proves that Post alone wrote the row.
  EXPECT_EQ(Text("SELECT OSSIDTP_ENABLED || ':' || OSSIDTP_SNILS_REQ FROM OSSIDTYPE WHERE OSSIDTP_CD = 7"), "1:0");
  EXPECT_EQ(kinds->FieldByName("OSSIDTP_CD")->AsInteger(), 7);
  // A changed code keeps the rows.
  GoKind(2);
  kinds->Edit();
  kinds->FieldByName("OSSIDTP_CD")->SetText("12");
  kinds->Post();
  // Row 1 was seeded under kind 2 and now answers to 12, so the new code was carried over to the
  // parameter rows.
  EXPECT_EQ(Count("OSSIDTPPRM", "WHERE OSSIDTP_CD = 12"), 1);
  // The parameter dataset must follow the changed code as well; still filtering on 2, it would be
  // empty here.
  EXPECT_EQ(Dm2()->IBqryOssidTpPrm->RecordCount(), 1);
  // A deleted kind takes its rows with it; Cancel keeps it.
  GoKind(3);
  boxes.SetAnswer(false);
  EXPECT_EQ(Raised([kinds] { kinds->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Удалить запись с Код: 3 ?");
  boxes.SetAnswer(true);
  kinds->Delete();
  EXPECT_EQ(Count("OSSIDTYPE", "WHERE OSSIDTP_CD = 3"), 0);
  EXPECT_EQ(Count("OSSIDTPPRM", "WHERE OSSIDTP_CD = 3"), 0);
  // What is left is the row now under kind 12, so the deletion took the rows of kind 3 alone.
  EXPECT_EQ(Count("OSSIDTPPRM"), 1);
}

TEST_F(OssidTpTest, LookupsPrintAndMenu) {
  // Criterion 6 is unchecked and must be missing from the lookup. Priorities put 9 before 4, so
  // the expected list "4", "9" can come from ordering by number but not from ordering by priority.
  ExecCommitted({"INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES "
                 "(9, 'Пол + Возраст + Услуга + Цель посещения', 0, 1)",
                 "INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES "
                 "(6, 'Полис отсутствует', 1, 0)",
                 "INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES "
                 "(4, 'DS', 2, 1)"});
  // Opening by menu path tests the menu entry too. The window is reached through w, and Win stays
  // null in this test.
  auto* w = Open<TfrmRefOssidTp>("Реестр|Настройка|Вид реестра");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Вид реестра");
  ASSERT_TRUE(w->DtMdOssidTp->IBqryOssidTp->Locate("OSSIDTP_CD", 2));
  EXPECT_EQ(w->lblCritName->text(), "Пол + Возраст + Услуга + Цель посещения");
  // The criterion lookup lists the criteria in use only, by number.
  w->dbgEhOssidTp->setFocus();
  w->dbgEhOssidTp->SetSelectedField("OSSIDTPCRT_ID");
  // The enabled state of the lookup action depends on the selected column, so it is recomputed
  // after each change of column before being checked.
  w->UpdateActions();
  ASSERT_TRUE(w->actLookup->isEnabled());
  QStringList listed;
  // The handler is set up before the trigger, which blocks while the lookup is open. Its reject()
  // is what lets trigger() return, and by then listed has been filled through the reference.
  OnModal<TfrmLookupEh>([&listed](TfrmLookupEh* d) {
    TDataSet* ds = d->LookupDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) listed << ds->Field(0)->AsString();
    d->reject();
  });
  w->actLookup->trigger();
  EXPECT_EQ(listed, QStringList({"4", "9"}));
  w->dbgEhOssidTp->SetSelectedField("OSSIDTP_NAME");
  w->UpdateActions();
  EXPECT_FALSE(w->actLookup->isEnabled());
  // Report 51 with the kinds' database.
  MsgRecorder boxes;
  {
    // The double has to exist before the print action runs in order to record its calls.
    TReportDouble report(QStringLiteral("OssidTp.fr3"));
    ASSERT_TRUE(w->actPrint->isEnabled());
    w->actPrint->trigger();
    const QString calls = report.Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("Vantrel.RunReport056 file="))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("OssidTp.fr3"))) << calls.toStdString();
  }
  w->resize(930, 574);
  SaveScreenshot(*w, "frmRefOssidTp");
}

// --------------------------------------------------------------- criteria

class OssidTpCritTest : public OssidTpTest {
protected:
  // Gives id:priority:checked per criterion, in priority order. The id breaks ties, so equal
  // priorities still yield a stable text.
  QString Rows() {
    return Text("SELECT LIST(OSSIDTPCRT_ID || ':' || OSSIDTPCRT_PRTY || ':' || OSSIDTPCRT_CHECKED, ',') FROM "
                "(SELECT * FROM OSSIDTPCRIT ORDER BY OSSIDTPCRT_PRTY, OSSIDTPCRT_ID)");
  }
};

TEST_F(OssidTpCritTest, DefaultsWithAndWithoutKeeping) {
  TDtMdOssidTpCrit dm(nullptr, Db());
  ExecCommitted({"INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES "
                 "(99, 'Чужой', 0, 1)"});
  // Without keeping, the table is replaced: foreign criterion 99 disappears and 17 checked
  // defaults remain, with priorities running from 0 for criterion 18 to 16 for criterion 7.
  ASSERT_TRUE(dm.LoadDefaults(false));
  EXPECT_EQ(Count("OSSIDTPCRIT"), 17);
  EXPECT_EQ(Count("OSSIDTPCRIT", "WHERE OSSIDTPCRT_CHECKED = 1"), 17);
  EXPECT_EQ(Text("SELECT LIST(OSSIDTPCRT_ID, ',') FROM (SELECT * FROM OSSIDTPCRIT ORDER BY OSSIDTPCRT_PRTY)"),
            "18,17,13,6,11,2,12,3,14,1,4,9,8,16,5,10,7");
  EXPECT_EQ(Text("SELECT MIN(OSSIDTPCRT_PRTY) || '-' || MAX(OSSIDTPCRT_PRTY) FROM OSSIDTPCRIT"), "0-16");
  EXPECT_EQ(Text("SELECT OSSIDTPCRT_NAME FROM OSSIDTPCRIT WHERE OSSIDTPCRT_ID = 9"), "Пол + Возраст + Услуга + Цель посещения");
  ExecCommitted({"UPDATE OSSIDTPCRIT SET OSSIDTPCRT_PRTY = 40, OSSIDTPCRT_CHECKED = 0, OSSIDTPCRT_NAME = 'Старое' "
                 "WHERE OSSIDTPCRT_ID = 18",
                 "INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES "
                 "(99, 'Чужой', 0, 1)"});
  // With keeping, a default criterion retains its priority and check but gets its standard name
  // back, so 18 ends as 40:0 with the name restored. Criterion 99 is not among the defaults and is
  // removed even in this mode.
  ASSERT_TRUE(dm.LoadDefaults(true));
  EXPECT_EQ(Count("OSSIDTPCRIT"), 17);
  EXPECT_EQ(Text("SELECT OSSIDTPCRT_PRTY || ':' || OSSIDTPCRT_CHECKED || ':' || OSSIDTPCRT_NAME FROM OSSIDTPCRIT WHERE "
                 "OSSIDTPCRT_ID = 18"),
            "40:0:Полис отсутствует + Возраст + Услуга");
  EXPECT_EQ(Text("SELECT OSSIDTPCRT_PRTY FROM OSSIDTPCRIT WHERE OSSIDTPCRT_ID = 7"), "16");
  // A failure leaves the table as it was.
  auto lock = LockRows("OSSIDTPCRIT");
  MsgRecorder boxes;
  EXPECT_FALSE(dm.LoadDefaults(false));
  lock.reset();
  EXPECT_EQ(boxes.Texts().size(), 1);
  EXPECT_EQ(Text("SELECT OSSIDTPCRT_PRTY FROM OSSIDTPCRIT WHERE OSSIDTPCRT_ID = 18"), "40");
}

// A reads the criteria; another workstation removes the check of criterion 2; A moves
// criterion 6 to the top and saves: B's removed check stays. When B then gives 6 another
// priority and A, reading before, swaps 6 and 18, A's save is refused whole.
TEST_F(OssidTpCritTest, ASaveKeepsWhatAnotherChangedMeanwhile) {
  {
    TDtMdOssidTpCrit dm(nullptr, Db());
    ASSERT_TRUE(dm.LoadDefaults(false));
  }
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  // The order of steps is the point: A reads, B commits its change, and then A saves from a list
  // that is already stale. A new module per call gives each save its own reading.
  const auto readAndSave = [this](const char* another, TServerPair& p,
                                  const std::function<void(std::vector<const TCd*>&)>& edit) {
    TDtMdOssidTpCrit dm(nullptr, Db());
    std::vector<TOssidTpCritEntry> list;
    EXPECT_TRUE(dm.ReadCriteria(list));
    ExecCommittedOn(p.B(), {QString::fromUtf8(another)});
    // These are plain pointers to objects owned by the entries of list, so list must outlive the
    // save.
    std::vector<const TCd*> order;
    for (const TOssidTpCritEntry& e : list) order.push_back(e.Cd.get());
    edit(order);
    return dm.SaveCriteria(order);
  };
  // Rotating the range up to and including 6 puts it first and shifts those before it down by one:
  // 18,17,13,6 becomes 6,18,17,13. It relies on criterion 6 being present, since six + 1 is not
  // valid for an end iterator.
  const auto toTop = [](std::vector<const TCd*>& order) {
    const auto six = std::find_if(order.begin(), order.end(), [](const TCd* c) { return c->Id == 6; });
    std::rotate(order.begin(), six, six + 1);
  };
  // A had read criterion 2 as checked and its place, 5, is not affected by the move. The expected
  // 2:0 shows that saving the order does not write the old check back.
  EXPECT_TRUE(readAndSave("UPDATE OSSIDTPCRIT SET OSSIDTPCRT_CHECKED = 0 WHERE OSSIDTPCRT_ID = 2", pair, toTop));
  EXPECT_EQ(Text("SELECT LIST(OSSIDTPCRT_ID || ':' || OSSIDTPCRT_CHECKED, ',') FROM (SELECT * FROM OSSIDTPCRIT WHERE "
                 "OSSIDTPCRT_ID IN (6, 18, 2) ORDER BY OSSIDTPCRT_PRTY)"),
            "6:1,18:1,2:0");
  MsgRecorder boxes;
  // A read 6 at priority 0, B has since set it to 5, and the swap would make 18 first and 6
  // second. B never touched 18, so its unchanged priority 1 is the proof that no part of the save
  // went through.
  EXPECT_FALSE(readAndSave("UPDATE OSSIDTPCRIT SET OSSIDTPCRT_PRTY = 5 WHERE OSSIDTPCRT_ID = 6", pair,
                           [](std::vector<const TCd*>& order) { std::swap(order[0], order[1]); }));
  EXPECT_TRUE(boxes.Texts().join("|").contains(cRowChangedByAnother)) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(Text("SELECT LIST(OSSIDTPCRT_ID || ':' || OSSIDTPCRT_PRTY, ',') FROM (SELECT * FROM OSSIDTPCRIT WHERE "
                 "OSSIDTPCRT_ID IN (6, 18) ORDER BY OSSIDTPCRT_ID)"),
            "6:5,18:1");
  pair.Stop();
}

TEST_F(OssidTpCritTest, WindowMovesSavesAndCancels) {
  {
    TDtMdOssidTpCrit dm(nullptr, Db());
    ASSERT_TRUE(dm.LoadDefaults(false));
  }
  // Criterion 13 is third in the default order, so it is the unchecked item at index 2 in the
  // window.
  ExecCommitted({"UPDATE OSSIDTPCRIT SET OSSIDTPCRT_CHECKED = 0 WHERE OSSIDTPCRT_ID = 13"});
  MsgRecorder boxes;
  // Opened from the menu: moved to the top, a check removed, saved.
  OnModal<TfrmOssidTpCrit>([](TfrmOssidTpCrit* d) {
    EXPECT_EQ(d->windowTitle(), "Критерий вида реестра");
    TCheckListBox* l = d->chLstBxCrit;
    ASSERT_EQ(l->Count(), 17);
    EXPECT_EQ(l->ItemText(0), "Полис отсутствует + Возраст + Услуга - (18)");
    EXPECT_FALSE(l->Checked(2));
    l->SetItemIndex(0);
    EXPECT_FALSE(d->actMoveUp->isEnabled());
    EXPECT_TRUE(d->actMoveDown->isEnabled());
    l->SetItemIndex(16);
    EXPECT_TRUE(d->actMoveUp->isEnabled());
    EXPECT_FALSE(d->actMoveDown->isEnabled());
    l->SetItemIndex(3);  // criterion 6
    // The selection travels with the moved item, so three triggers lift the same criterion from
    // index 3 to 0.
    for (int i = 0; i < 3; ++i) d->actMoveUp->trigger();
    EXPECT_EQ(l->ItemIndex(), 0);
    EXPECT_EQ(d->EntryCd(0)->Id, 6);
    // The move only reordered the first four items, so criterion 2 is still at index 5.
    l->SetChecked(5, false);  // criterion 2
    SaveScreenshot(*d, "frmOssidTpCrit");
    d->btnOk->click();
  });
  Main->RunCommand(Cmd("Реестр|Настройка|Критерий вида реестра"));
  // Criterion 6 now has priority 0 and 18, 17 and 13 have slid to 1, 2 and 3; the rest keep their
  // places. Unchecked are 2, cleared in the window, and 13, cleared beforehand.
  EXPECT_EQ(Rows(), "6:0:1,18:1:1,17:2:1,13:3:0,11:4:1,2:5:0,12:6:1,3:7:1,14:8:1,1:9:1,4:10:1,9:11:1,8:12:1,16:13:1,"
                    "5:14:1,10:15:1,7:16:1");
  // Cancel writes nothing.
  OnModal<TfrmOssidTpCrit>([](TfrmOssidTpCrit* d) {
    d->chLstBxCrit->SetItemIndex(16);
    d->actMoveUp->trigger();
    d->btnCancel->click();
  });
  Main->RunCommand(Cmd("Реестр|Настройка|Критерий вида реестра"));
  EXPECT_EQ(Rows().left(6), "6:0:1,");
  EXPECT_EQ(Text("SELECT OSSIDTPCRT_PRTY FROM OSSIDTPCRIT WHERE OSSIDTPCRT_ID = 7"), "16");
  // The default load asks twice, commits at once and reloads the list.
  OnModal<TfrmOssidTpCrit>([](TfrmOssidTpCrit* d) {
    // The questions are answered from the queue filled before the window opens: yes to loading, no
    // to keeping the current settings. Criterion 18 is therefore first again.
    d->actLoadDefault->trigger();
    EXPECT_EQ(d->EntryCd(0)->Id, 18);
    d->btnCancel->click();
  });
  boxes.QueueAnswers({true, false});
  Main->RunCommand(Cmd("Реестр|Настройка|Критерий вида реестра"));
  EXPECT_EQ(boxes.Texts(), QStringList({"Загрузить значения по умолчанию?", "Сохранить текущие настройки?",
                                        "Загрузка успешно завершена"}));
  // The window was left through Cancel, yet the checks of 2 and 13 are back, so the load had been
  // committed on its own.
  EXPECT_EQ(Count("OSSIDTPCRIT", "WHERE OSSIDTPCRT_CHECKED = 1"), 17);
}

}  // namespace
