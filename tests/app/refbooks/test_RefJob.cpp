// The employers window on a fresh database, opened from its menu command:
// adding at the root and below and editing, each row found again with and
// without "Раскрыть все"; moves under a picked enterprise and to the root;
// delete with replacement; code alignment; sorting by the titles; ended
// rows drawn in maroon; the request departments' delete; the rebuilt
// joined texts, the printed list and the contracts window.
#include "RefWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QTreeWidget>

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DataSetModel.h"
#include "ErrorCatcher.h"
#include "FakeCntrct.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "PrmDelWithRepl.h"
#include "RefBookForms.h"
#include "RefJob.h"
#include "RefJobEdt.h"
#include "RefTree.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "UframeCmbBox.h"
#include "UnGlbVar.h"

namespace {

// Works on a small tree: plant 1 at the root, workshop 2 below it, section 3 below the workshop,
// and school 4 as a second root. JOB_LEV is the depth, 0 for a root. By code the school comes
// before the plant, by name after it, so the two sort orders can be told apart.
class RefJobTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The joined columns hold the codes and names from the root down, here without a separator.
    // The sequence restarts at 10, so added rows cannot collide with 1 to 4 and always get the
    // highest JOB_ID.
    ExecCommitted({"INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_CD_JOIN, JOB_NAME_JOIN) "
                   "VALUES (1, '000002', 'Завод', 0, '000002', 'Завод')",
                   "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_ID_PAR, JOB_CD_JOIN, JOB_NAME_JOIN, JOB_DT_END) "
                   "VALUES (2, '000001', 'Цех', 1, 1, '000002000001', 'ЗаводЦех', '31.12.2019')",
                   "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_ID_PAR, JOB_CD_JOIN, JOB_NAME_JOIN) "
                   "VALUES (3, '000001', 'Участок', 2, 2, '000002000001000001', 'ЗаводЦехУчасток')",
                   "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_CD_JOIN, JOB_NAME_JOIN, JOB_DT_END) "
                   "VALUES (4, '000001', 'Школа', 0, '000001', 'Школа', '01.01.2020')",
                   "ALTER SEQUENCE GEN_JOB_ID RESTART WITH 10"});
    Win = Open<TfrmRefJob>(QStringLiteral("Справочник|Предприятие"));
    ASSERT_NE(Win, nullptr);
    Tree = Dm->mtEhJob;
  }
  void TearDown() override {
    // Win is null if SetUp failed to open the window.
    if (Win) Win->close();
    RefWindowTest::TearDown();
  }
  int CurrentId() { return Tree->FieldByName("JOB_ID")->AsInteger(); }
  void Go(int jobId) {
    // LocateJob also reaches a unit below a collapsed node: the collapsed cases start from section
    // 3. The actions are updated at once, so that a test can check or trigger them right after.
    ASSERT_TRUE(Dm->LocateJob(jobId)) << jobId;
    Win->UpdateOwnActions();
  }
  // "id:level" of the shown rows.
  QString Shown() {
    // RecordCount covers the shown rows only. With the tree collapsed these are the roots, for
    // example "4:0 1:0".
    QStringList out;
    for (int r = 0; r < Tree->RecordCount(); ++r)
      out << QStringLiteral("%1:%2").arg(Tree->RowValue(r, 0).toInt()).arg(Tree->RowNodeLevel(r));
    return out.join(' ');
  }
  void SetExpandAll(bool on) {
    // Clicks only when the state differs, since a click toggles the box. click is used because it
    // emits the clicked signal, which setChecked does not.
    if (Win->chBxExpandAll->isChecked() != on) Win->chBxExpandAll->click();
  }
  // Picks the shown rows of these employers by the indicator column.
  void Choose(std::initializer_list<int> ids) {
    // Picks of an earlier call would otherwise be moved along with the new ones.
    Win->dbgEhJob->ClearSelection();
    for (int id : ids) {
      Go(id);
      // RecNo counts from 1 and the model's rows from 0. The Select flag adds this row to those
      // already picked instead of replacing them.
      Win->dbgEhJob->selectionModel()->select(Win->dbgEhJob->DataModel()->index(Tree->RecNo() - 1, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  // The next enterprise editor: the name typed, then OK.
  static void AnswerEditor(const QString& name) {
    // The name is captured by value, because the handler runs later, when the editor opens.
    OnModal<TfrmRefJobEdt>([name](TfrmRefJobEdt* d) {
      d->edName->setText(name);
      d->btnOk->click();
    });
  }
  QString JobRow(int id) {
    // COALESCE shows the missing parent of a root as 0; without it the NULL would make the whole
    // text NULL.
    return Text(QStringLiteral("SELECT COALESCE(JOB_ID_PAR, 0) || '/' || JOB_LEV || '/' || JOB_NAME FROM JOB WHERE JOB_ID = %1").arg(id));
  }
  TfrmRefJob* Win = nullptr;
  TClientDataSet* Tree = nullptr;
};

TEST_F(RefJobTest, AddAndEditFindTheRowWithAndWithoutExpandAll) {
  // The action is a pointer to a member of the window, so the table names actions without needing
  // Win; the loop resolves it with Win->*.
  struct Case {
    const char* name;
    bool expandAll;
    QAction* TfrmRefJob::*action;
    int from;       // the current row before
    int id;         // the row expected current after (0: the new one)
    const char* row;  // its parent, level and name
  };
  const Case cases[] = {
      {"at the root, collapsed", false, &TfrmRefJob::actAddRoot, 3, 0, "0/0/Новое"},
      {"below a unit, collapsed", false, &TfrmRefJob::actAddChild, 3, 0, "3/3/Новое"},
      {"below a unit, expanded", true, &TfrmRefJob::actAddChild, 2, 0, "2/2/Новое"},
      {"edit, collapsed", false, &TfrmRefJob::actEdit, 3, 3, "2/2/Новое"},
      {"edit, expanded", true, &TfrmRefJob::actEdit, 1, 1, "0/0/Новое"},
  };
  // The cases share one database and build on each other: rows added or renamed by one are still
  // there for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Go, so that the starting row is searched for in the mode under test.
    SetExpandAll(c.expandAll);
    Go(c.from);
    MsgRecorder msgs;
    AnswerEditor("Новое");
    (Win->*c.action)->trigger();
    // Ids come from a rising sequence, so the highest one belongs to the row just added.
    const int id = c.id ? c.id : ValueCommitted("SELECT MAX(JOB_ID) FROM JOB").toInt();
    EXPECT_EQ(JobRow(id), c.row) << msgs.Texts().join('|').toStdString();
    // With the tree collapsed, a unit added below section 3 becomes current only if the window
    // opens the path down to it.
    EXPECT_EQ(CurrentId(), id);
    // The label has to follow the new current row, not stay with the row the action started from.
    EXPECT_EQ(Win->lblNameJoin->text(), Text(QStringLiteral("SELECT JOB_NAME_JOIN FROM JOB WHERE JOB_ID = %1").arg(id)));
  }
  // A cancelled editor writes nothing.
  const int count = Count("JOB");
  OnModal<TfrmRefJobEdt>([](TfrmRefJobEdt* d) { d->reject(); });
  Win->actAddRoot->trigger();
  EXPECT_EQ(Count("JOB"), count);
}

TEST_F(RefJobTest, MovesUnderAPickedNodeAndToTheRoot) {
  const QString none = "Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора записи. "
                       "Для множественного выбора удерживайте клавишу [Ctrl].";
  Go(1);
  EXPECT_FALSE(Win->actMoveRoot->isEnabled());  // a root
  Go(2);
  EXPECT_TRUE(Win->actMoveRoot->isEnabled());
  // Being the current row is not enough: with nothing selected, both actions stop at the message
  // and workshop 2 keeps its place.
  for (QAction* a : {Win->actMove, Win->actMoveRoot}) {
    MsgRecorder msgs;
    Win->dbgEhJob->ClearSelection();
    a->trigger();
    EXPECT_EQ(msgs.Last(), none);
  }
  EXPECT_EQ(JobRow(2), "1/1/Цех");
  // The school and the section under the workshop picked in the tree: level 1 + 1.
  Choose({3, 4});
  QString title;
  OnModal<TfrmRefTree>([&title](TfrmRefTree* d) {
    title = d->windowTitle();
    // The dialog lists the roots by code, so item 0 is school 000001 and item 1 is plant 000002.
    QTreeWidgetItem* plant = d->trVwRef->topLevelItem(1);
    EXPECT_EQ(plant->text(0), "000002: Завод");
    plant->setExpanded(true);  // its units are read now
    ASSERT_EQ(plant->childCount(), 1);
    d->trVwRef->setCurrentItem(plant->child(0));
    d->btnOk->click();
  });
  MsgRecorder msgs;
  Win->actMove->trigger();
  EXPECT_EQ(title, "Справочник 'Предприятие'");
  EXPECT_EQ(JobRow(4), "2/2/Школа") << msgs.Texts().join('|').toStdString();
  // The section was already below the workshop; picking its own parent leaves the parent and level
  // as they were.
  EXPECT_EQ(JobRow(3), "2/2/Участок");
  EXPECT_EQ(CurrentId(), 2);  // the picked parent, expanded
  EXPECT_TRUE(Tree->NodeExpanded());
  // The shown rows are the plant, the workshop and the workshop's two units. All four appear only
  // if both upper nodes are expanded.
  EXPECT_EQ(Tree->RecordCount(), 4);
  // To the root: level 0 without a parent.
  Choose({4});
  Win->actMoveRoot->trigger();
  EXPECT_EQ(JobRow(4), "0/0/Школа");
}

TEST_F(RefJobTest, DeleteWithReplacementMovesTheDependants) {
  // A request its own list does not name refuses a plain delete by its table.
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, JOB_ID) VALUES (1, 3)"});
  {
    // The block ends the recorder's life, so the boxes of this refusal are not counted in the next
    // one.
    Go(3);
    MsgRecorder msgs;
    AnswerDelete(std::nullopt);
    Win->actDelete->trigger();
    EXPECT_EQ(Count("JOB", "WHERE JOB_ID = 3"), 1);
    ASSERT_EQ(msgs.Boxes().size(), 1u);
    EXPECT_TRUE(msgs.Last().contains("Для текущей записи существует зависимая запись в таблице REQUEST."))
        << msgs.Last().toStdString();
  }
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, JOBPODR_ID) VALUES (100, 1, 3)"});
  // A plain delete of a named enterprise is refused; nothing goes.
  {
    Go(3);
    MsgRecorder msgs;
    AnswerDelete(std::nullopt);
    Win->actDelete->trigger();
    EXPECT_EQ(Count("JOB", "WHERE JOB_ID = 3"), 1);
    // By now both REQUEST and PERSSLUCH name section 3, so only the number of boxes is checked,
    // not which table is given.
    EXPECT_EQ(msgs.Boxes().size(), 1u);
  }
  Go(3);
  AnswerDelete(QString("4"));
  Win->actDelete->trigger();
  EXPECT_EQ(Count("JOB", "WHERE JOB_ID = 3"), 0);
  EXPECT_EQ(Text("SELECT JOBPODR_ID FROM PERSSLUCH WHERE PRSSL_ID = 100"), "4");
  // The replacement also has to move the request, although it is the table the enterprise's own
  // list leaves out.
  EXPECT_EQ(Text("SELECT JOB_ID FROM REQUEST WHERE RQST_ID = 1"), "4");
  EXPECT_FALSE(Tree->Locate("JOB_ID", 3));
}

TEST_F(RefJobTest, CodeAlignmentAsksThenReports) {
  // Codes of mixed length, given by JOB_ID as 7, 004, 007, 12. Padding to three characters turns
  // 12 into 012, while 7 would become the code that section 3 already has.
  ExecCommitted({"UPDATE JOB SET JOB_CD = '7' WHERE JOB_ID = 1", "UPDATE JOB SET JOB_CD = '12' WHERE JOB_ID = 4",
                 "UPDATE JOB SET JOB_CD = '004' WHERE JOB_ID = 2", "UPDATE JOB SET JOB_CD = '007' WHERE JOB_ID = 3"});
  // The inner ORDER BY puts the codes into JOB_ID order before LIST joins them.
  const auto codes = [this] { return Text("SELECT LIST(JOB_CD, ',') FROM (SELECT JOB_CD FROM JOB ORDER BY JOB_ID)"); };
  {
    // This recorder answers No, so the question must leave all codes as they are.
    MsgRecorder msgs(false);
    Win->actAlignCodes->trigger();
    EXPECT_EQ(codes(), "7,004,007,12");
  }
  MsgRecorder msgs;
  Win->actAlignCodes->trigger();
  EXPECT_EQ(codes(), "7,004,007,012");  // "007" is taken: "7" stays
  // Exactly two texts are expected, the question and then the report; the code that could not be
  // padded raises no message of its own.
  EXPECT_EQ(msgs.Texts(), (QStringList{"Выполнить выравнивание значений поля Код ?",
                                       "Выравнивание значениий поля Код выполнено успешно"}));
}

TEST_F(RefJobTest, TitleClicksSortUpThenDown) {
  QHeaderView* h = Win->dbgEhJob->horizontalHeader();
  const struct {
    int column;
    const char* order;
    const char* shown;
  } clicks[] = {
      {0, "LPAD(JOB_CD_JOIN, 6, '0') ASC", "4:0 1:0"},
      {0, "LPAD(JOB_CD_JOIN, 6, '0') DESC", "1:0 4:0"},
      {1, "JOB_NAME ASC", "1:0 4:0"},
      {1, "JOB_NAME DESC", "4:0 1:0"},
      {1, "JOB_NAME ASC", "1:0 4:0"},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.order);
    // The signal is emitted directly, so the test does not depend on where the title is on screen.
    Q_EMIT h->sectionClicked(c.column);
    EXPECT_EQ(Win->OrderBy, c.order);
    EXPECT_EQ(Shown(), c.shown);
  }
  // Another column keeps the order.
  Q_EMIT h->sectionClicked(4);
  EXPECT_EQ(Win->OrderBy, "JOB_NAME ASC");
}

TEST_F(RefJobTest, AnEnterpriseEndedBeforeTheWorkingDateIsMaroon) {
  // Workshop 2 lies below the plant and has a grid row only when the tree is expanded.
  SetExpandAll(true);
  TField* name = Tree->FieldByName("JOB_NAME");
  const struct {
    int id;
    bool maroon;
  } rows[] = {{1, false}, {2, true}, {4, false}};  // no end; ended 31.12.2019; ended on the working date
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    Go(r.id);
    // CellParams takes a row counted from 0. Comparing the colour with the flag checks both ways:
    // an enterprise still running must not be maroon.
    EXPECT_EQ(Win->dbgEhJob->CellParams(Tree->RecNo() - 1, name).Text == QColor(128, 0, 0), r.maroon);
  }
}

TEST_F(RefJobTest, RequestDepartmentDeleteRefusedWhileNamedAndMovesTheCases) {
  // Request 7 belongs to plant 1 and has two departments: 70 is named by both cases, 71 by none.
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, JOB_ID) VALUES (7, 1)",
                 "INSERT INTO REQUESTPODR (RQSTP_ID, RQST_ID, RQSTP_NAME) VALUES (70, 7, 'Бухгалтерия')",
                 "INSERT INTO REQUESTPODR (RQSTP_ID, RQST_ID, RQSTP_NAME) VALUES (71, 7, 'Администрация')",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, RQSTP_ID) VALUES (100, 1, 7, 70)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, RQSTP_ID) VALUES (101, 2, 7, 70)"});
  Win->actRefreshDS->trigger();
  // Making plant 1 current is what fills the list of departments checked below.
  Go(1);
  TDataSet* podr = Dm->IBqryRqstPodr;
  ASSERT_EQ(podr->RecordCount(), 2);
  // One "unit/department" pair for each case, in the order of the cases, with 0 for NULL.
  const auto cases = [this] {
    return Text("SELECT LIST(COALESCE(JOBPODR_ID, 0) || '/' || COALESCE(RQSTP_ID, 0), ',') FROM "
                "(SELECT JOBPODR_ID, RQSTP_ID FROM PERSSLUCH ORDER BY PRSSL_ID)");
  };
  struct Case {
    const char* name;
    int rqstp;
    std::optional<int> item;  // the replacement list's item (-1: ticked, nothing chosen)
    const char* box;
    const char* cases;
    int left;
  };
  // The steps run in order on the same rows. The two refusals leave both departments, the
  // replacement removes 70, and the last step then deletes 71, so 2, 2, 1 and 0 are left.
  const Case steps[] = {
      {"plain, named by cases", 70, std::nullopt, "Для текущей записи существует зависимая запись в таблице ЗС (PERSSLUCH).",
       "0/70,0/70", 2},
      {"ticked, nothing chosen", 70, -1, "Код замены не указан", "0/70,0/70", 2},
      {"to the workshop", 70, 0, nullptr, "2/0,2/0", 1},
      {"plain, named by none", 71, std::nullopt, nullptr, "2/0,2/0", 0},
  };
  for (const Case& c : steps) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(podr->Locate("RQSTP_ID", c.rqstp));
    MsgRecorder msgs;
    QStringList offered;
    QString text;
    // Capturing by reference works here because the delete runs the dialog to its end within this
    // pass of the loop.
    OnModal<TfrmPrmDelWithRepl>([&](TfrmPrmDelWithRepl* d) {
      text = d->MsgText;
      for (int i = 0; i < d->cmbBxLstRepl->count(); ++i) offered << d->cmbBxLstRepl->itemText(i);
      if (c.item) {
        d->chBxDelWithReplace->setChecked(true);
        d->cmbBxLstRepl->setCurrentIndex(*c.item);
      }
      d->btnOk->click();
    });
    Win->actRqstPodrDeleteExecute();
    EXPECT_EQ(text, QStringLiteral("Удалить запись ?\rКод: %1").arg(c.rqstp));
    if (c.rqstp == 70) {
      // Both cases belong to the request of plant 1, and the one unit offered is workshop 2.
      // Choosing item 0 therefore turns "0/70" into "2/0": the unit is set and the department
      // cleared.
      EXPECT_EQ(offered, QStringList{"000002000001, ЗаводЦех"});  // each unit once
    }
    // Last gives an empty text when no box was shown, which is what the two successful deletes
    // expect.
    EXPECT_EQ(msgs.Last(), c.box ? c.box : "");
    EXPECT_EQ(cases(), c.cases);
    EXPECT_EQ(Count("REQUESTPODR"), c.left);
    EXPECT_EQ(podr->RecordCount(), c.left);
  }
}

TEST_F(RefJobTest, JoinedTextsRebuiltAndTheListPrinted) {
  // Every joined text is spoilt first, so a correct one afterwards can only come from the rebuild.
  ExecCommitted({"UPDATE JOB SET JOB_CD_JOIN = 'x', JOB_NAME_JOIN = 'x'"});
  Win->actRefreshDS->trigger();
  // The rebuild puts the configured separator between the parts. Without global settings the parts
  // simply follow each other.
  const QString sep = gGlbVar ? gGlbVar->SmbSep : QString();
  MsgRecorder msgs;
  Win->actUpdDescr->trigger();
  // Section 3 is two levels down, so its text needs the codes of the plant and the workshop in
  // front of its own.
  EXPECT_EQ(Text("SELECT JOB_CD_JOIN FROM JOB WHERE JOB_ID = 3"), QStringList({"000002", "000001", "000001"}).join(sep));
  EXPECT_EQ(Text("SELECT JOB_NAME_JOIN FROM JOB WHERE JOB_ID = 3"), QStringList({"Завод", "Цех", "Участок"}).join(sep));
  EXPECT_EQ(Text("SELECT JOB_NAME_JOIN FROM JOB WHERE JOB_ID = 4"), "Школа");
  // A successful rebuild is silent; a box here would be an error text, printed with the failure.
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('|').toStdString();

  TReportDouble report(QStringLiteral("JobLst.fr3"));
  Win->actPrint->trigger();
  EXPECT_TRUE(report.Calls().contains(QStringLiteral("Vantrel.RunReport048 file="))) << msgs.Texts().join('|').toStdString();
}

TEST_F(RefJobTest, ContractsWindowGetsTheEnterprise) {
  TFakeCntrct::RegisterIfMissing();
  Go(3);
  ASSERT_TRUE(Win->actCntrct->isEnabled());
  Win->actCntrct->trigger();
  auto* fake = dynamic_cast<TFakeCntrct*>(Win->CntrctForm.data());
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->windowTitle(), "Договор (Предприятие)");
  EXPECT_EQ(fake->Kind, 1);
  EXPECT_EQ(fake->Job, 3);
  // The description has the section's own code and name, not the joined texts of the whole path.
  EXPECT_EQ(fake->Descr, "000001 Участок");
  EXPECT_FALSE(fake->Journal);
  EXPECT_TRUE(fake->isVisible());
  delete fake;
  EXPECT_TRUE(Win->CntrctForm.isNull());
}

TEST_F(RefJobTest, Screenshot) {
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, JOB_ID) VALUES (7, 2)",
                 "INSERT INTO REQUESTPODR (RQSTP_ID, RQST_ID, RQSTP_NAME) VALUES (70, 7, 'Бухгалтерия')",
                 "UPDATE JOB SET JOB_BUDGET = 1 WHERE JOB_ID = 1"});
  SetExpandAll(true);
  // Request 7 belongs to workshop 2, so making it current brings the department into the picture.
  Go(2);
  SaveScreenshot(*Win, "frmRefJob");
}

}  // namespace
