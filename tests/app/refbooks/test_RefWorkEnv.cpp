// The work-environment window on a fresh database, opened from its menu
// command: the kind switch, inserts and edits through the node editor,
// delete, copy and paste of services, moves, the drawing of ended and
// parent nodes, the lookups, the print, the exchange file's export and load
// and the maintenance commands; the screenshots of the window and its two
// dialogs.
#include "RefBookFiles.h"
#include "RefWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMRefWorkEnv.h"
#include "DTools2Err.h"
#include "DataSetModel.h"
#include "ErrorCatcher.h"
#include "LookupEh.h"
#include "RefTree.h"
#include "RefWorkEnv.h"
#include "RefWorkEnvEdt.h"
#include "RefWorkEnvUslEdt.h"
#include "RepPrm.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "SharedFolder.h"
#include "UnGlbVar.h"

namespace {

// The fixture opens one window per test over the same small seeded tree. What the window shows is
// read through Tree, the window's own dataset, while what was stored is read back by SQL, so a
// test can tell a stale screen from an unsaved change.
class RefWorkEnvTest : public RefWindowTest {
protected:
  // The rows are committed before the window opens, because its first load has to find them
  // already there. The private directory is set first too, since exports are written to it.
  void SetUp() override {
    RefWindowTest::SetUp();
    // The rebuilt full names expected further down, such as 'Физические/Шум/Вибрация', use this
    // same slash.
    GlbVarGet(DtMdObj())->SmbSep = QStringLiteral("/");
    gPrivDir = Tmp.path();
    // Nodes 1, 2 and 3 form a chain under kind 0, node 4 is a root that ended in 2019 and node 5
    // is the one node of kind 1. Node 3 is left without a joined name, so a rebuild can be seen to
    // fill it. The sequence is moved to 100 to keep new ids clear of the fixed ones: the first
    // node inserted by hand is expected as 101.
    ExecCommitted({
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, WRKENV_CD_KEY, "
        "WRKENV_NAME_JOIN, WRKENV_DT_BEG) VALUES (1, 0, '4', 'Физические', 0, 12, '04', 'Физические', '01.01.2000')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, "
        "WRKENV_CD_KEY, WRKENV_NAME_JOIN, WRKENV_DT_BEG) VALUES (2, 0, 1, '4.2', 'Шум', 1, 24, '0402', 'Физические/Шум', "
        "'01.01.2000')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, "
        "WRKENV_CD_KEY, WRKENV_DT_BEG) VALUES (3, 0, 2, '4.2.3', 'Вибрация', 2, 12, '040203', '01.01.2000')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, WRKENV_CD_KEY, "
        "WRKENV_DT_BEG, WRKENV_DT_END) VALUES (4, 0, '5', 'Прежний', 0, 6, '05', '01.01.2000', '31.12.2019')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, WRKENV_CD_KEY, "
        "WRKENV_DT_BEG) VALUES (5, 1, '1', 'Высота', 0, 12, '01', '01.01.2000')",
        "ALTER SEQUENCE GEN_WRKENV_ID RESTART WITH 100",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, SELR_CD) VALUES (1, '1.1', 'Прием терапевта', "
        "'01.01.2000', 1)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A01.001.001', 'Сбор анамнеза', "
        "'01.01.2000')",
        "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (NULL, 2, 1)",
        "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, OPER_ID) VALUES (NULL, 2, 7)",
    });
    Win = Open<TfrmRefWorkEnv>(QStringLiteral("Справочник|Условия труда"));
    // A fatal failure here skips the test body but not TearDown, which is why TearDown checks Win
    // for null.
    ASSERT_NE(Win, nullptr);
    Tree = Win->DtMdRefWorkEnv->mtEhWorkEnv;
  }
  // The window is closed first, while the globals and the base fixture it was opened on still
  // exist.
  void TearDown() override {
    if (Win) Win->close();
    gPrivDir.clear();
    GlbVarFree();
    RefWindowTest::TearDown();
  }
  // Refresh also reaches nodes hidden in a collapsed branch, so tests can go to 3 while only the
  // root is shown. The asserts end this helper only: the calling test goes on, with the failure
  // recorded.
  void Go(int id) {
    ASSERT_TRUE(Win->Refresh(id)) << id;
    ASSERT_EQ(Tree->FieldByName("WRKENV_ID")->AsInteger(), id);
  }
  // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
  // user, so it is emitted by hand. The combo index equals ENVKND_ID.
  void SetKind(int kind) {
    Win->cmbBxEnvKnd->setCurrentIndex(kind);
    Q_EMIT Win->cmbBxEnvKnd->activated(kind);
  }
  // click() is used instead of setChecked() because it also emits clicked, as a user's click does.
  // A box already in the wanted state is left alone, as a click would reverse it.
  void SetCheck(QCheckBox* box, bool on) {
    if (box->isChecked() != on) box->click();
  }
  // The ids of the shown rows.
  QString Shown() {
    // RecordCount covers the visible rows only, so a collapsed branch contributes just its root:
    // the fresh window gives "1" and the expanded one "1 2 3". The order is that of the rows on
    // screen, which makes the string a check of sorting as well.
    QStringList out;
    for (int r = 0; r < Tree->RecordCount(); ++r) out << Tree->RowValue(r, Tree->FieldByName("WRKENV_ID")->Index()).toString();
    return out.join(' ');
  }
  void Choose(std::initializer_list<int> ids) {
    Win->dbgEhWorkEnv->ClearSelection();
    for (int id : ids) {
      Go(id);
      // RecNo counts from 1 and model rows from 0. The row is taken after Go, once the tree stands
      // on the node. Without the Clear flag each call adds to the selection.
      Win->dbgEhWorkEnv->selectionModel()->select(Win->dbgEhWorkEnv->DataModel()->index(Tree->RecNo() - 1, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  // Joining a NULL in SQL makes the whole string NULL, hence the COALESCE calls: parent 0 means a
  // root and end '-' means an open period. Seeded node 2 reads "0/1/1/4.2/Шум/24/-".
  QString NodeRow(int id) {
    return Text(QStringLiteral("SELECT ENVKND_ID || '/' || COALESCE(WRKENV_ID_PAR, 0) || '/' || WRKENV_LEV || '/' || "
                               "WRKENV_CD || '/' || WRKENV_NAME || '/' || WRKENV_FREQ || '/' || COALESCE(WRKENV_DT_END, '-') "
                               "FROM WORKENV WHERE WRKENV_ID = %1")
                    .arg(id));
  }
  // Each link is written as service/operation with '-' for the empty side. Node 2 starts as "1/-
  // -/7": service 1, then operation 7, which comes after it because NULLS LAST puts links without
  // a service at the end.
  QString Services(int node) {
    return Text(QStringLiteral("SELECT LIST(COALESCE(USL_ID, '-') || '/' || COALESCE(OPER_ID, '-'), ' ') FROM (SELECT * "
                               "FROM WORKENVUSL WHERE WRKENV_ID = %1 ORDER BY USL_ID NULLS LAST)")
                    .arg(node));
  }
  // The next node editor: its state label read, the code, name and frequency typed, then Ok.
  static void AnswerEditor(const QString& cd, const QString& name, QString* state = nullptr) {
    // This must be called before the action is triggered, since trigger() does not return until
    // the modal editor closes. The code and name are captured by value because the lambda runs
    // after this function has returned; the string behind state must outlive the trigger.
    OnModal<TfrmRefWorkEnvEdt>([cd, name, state](TfrmRefWorkEnvEdt* d) {
      if (state) *state = d->lblDataSetState->text();
      d->edWrkEnvCd->setText(cd);
      d->memWrkEnvName->setPlainText(name);
      d->dtpDtBeg->setDate(QDate(2000, 1, 1));  // actual on the working date
      d->btnOk->click();
      if (d->isVisible()) d->reject();  // a refused node: the case fails instead of waiting
    });
  }
  QTemporaryDir Tmp;
  TfrmRefWorkEnv* Win = nullptr;
  // Borrowed from the window's data module, so it is of use only while the window exists.
  TClientDataSet* Tree = nullptr;
};

TEST_F(RefWorkEnvTest, OpensAfterTheFirstLoadOnTheHarmfulFactors) {
  EXPECT_EQ(Win->InitResult, 0);
  EXPECT_EQ(Win->HelpContext(), 13);
  EXPECT_EQ(Win->grBxWorkEnv->title(), "Фактор вредности");
  EXPECT_EQ(Shown(), "1");  // collapsed; the ended root is not actual
  EXPECT_EQ(Win->windowTitle(), "Условия труда");
  // A window whose first load failed is released by the menu, not shown.
  Win->SetInitResult(-1);
  EXPECT_FALSE(Win->AllowShow());
}

TEST_F(RefWorkEnvTest, TheKindSwitchesTheTreeTheActionsAndTheFile) {
  SetKind(1);
  EXPECT_EQ(Win->grBxWorkEnv->title(), "Вид работ");
  EXPECT_EQ(Shown(), "5");
  EXPECT_EQ(Win->ExportFileName(), Tmp.path() + "/WorkKnd_2021.xml");
  // Loading reads from the shared folder while the export above goes to the private directory, so
  // the two names differ in their path and not in the file name. cleanPath evens out the
  // separators before the comparison.
  EXPECT_EQ(QDir::cleanPath(Win->ImportFileName()),
            SharedFolderPath(TSharedFolder::InitXml) + QStringLiteral("/WorkKnd_2021.xml"));
  AnswerEditor("2", "Работа на высоте");
  Win->actWorkEnvInsRoot->trigger();
  // Kind 1, parent 0, level 0, code 2, the name, frequency 0 and no end date. The new node takes
  // the kind on show, and the frequency is 0 because AnswerEditor does not type one.
  EXPECT_EQ(NodeRow(101), "1/0/0/2/Работа на высоте/0/-");
  EXPECT_EQ(Shown(), "5 101");
  {
    MsgRecorder msgs;
    Win->actDataExport->trigger();
    EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("Файл: %1 сформирован успешно.").arg(Tmp.path() + "/WorkKnd_2021.xml")});
  }
  // The root element depends on the kind, so the file is read back to see that the contents, and
  // not only the name, follow the switch.
  QFile f(Tmp.filePath("WorkKnd_2021.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("<WORKKND>"));
  SetKind(0);
  EXPECT_EQ(Win->grBxWorkEnv->title(), "Фактор вредности");
  EXPECT_EQ(Shown(), "1");
}

TEST_F(RefWorkEnvTest, InsertsAndEditsGoThroughTheEditor) {
  struct Case {
    const char* name;
    int from;
    // A pointer to member lets the table name an action without tying the row to a window object;
    // it is applied to Win in the loop.
    QAction* TfrmRefWorkEnv::*action;
    const char* cd;
    const char* state;
    int id;           // the node written (0: the new one)
    const char* row;  // kind/parent/level/code/name/frequency/end
  };
  // Both inserts start from node 3 to show the difference: one takes it as parent and goes to
  // level 3, the other ignores it and lands at level 0. The edit keeps the frequency 24, which the
  // editor must carry over untouched.
  const Case cases[] = {
      {"below level 2", 3, &TfrmRefWorkEnv::actWorkEnvInsAfter, "4.2.3.1", "Новая запись", 0, "0/3/3/4.2.3.1/Узел/0/-"},
      {"at the root", 3, &TfrmRefWorkEnv::actWorkEnvInsRoot, "6", "Новая запись", 0, "0/0/0/6/Узел/0/-"},
      {"edit", 2, &TfrmRefWorkEnv::actWorkEnvEdt, "4.2", "Редактирование", 2, "0/1/1/4.2/Узел/24/-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Go(c.from);
    QString state;
    MsgRecorder msgs;
    AnswerEditor(c.cd, "Узел", &state);
    (Win->*c.action)->trigger();
    EXPECT_EQ(state, c.state);
    // The highest id is the newest node, as the sequence runs above the seeded ids.
    const int id = c.id ? c.id : ValueCommitted("SELECT MAX(WRKENV_ID) FROM WORKENV").toInt();
    // The recorded messages are added to the failure text, since a refusal by the editor would
    // otherwise show only as a wrong row.
    EXPECT_EQ(NodeRow(id), c.row) << msgs.Texts().join('|').toStdString();
    EXPECT_EQ(Tree->FieldByName("WRKENV_ID")->AsInteger(), id);  // the tree is on the node
  }
  // A refused node keeps the editor open and writes nothing.
  const int count = Count("WORKENV");
  ErrorCatcher errors;
  bool stayed = false;
  // A code of blanks counts as no code. Visibility is noted inside the lambda because the dialog
  // is closed by the time trigger() returns.
  OnModal<TfrmRefWorkEnvEdt>([&stayed](TfrmRefWorkEnvEdt* d) {
    d->edWrkEnvCd->setText("   ");
    d->btnOk->click();
    stayed = d->isVisible();
    d->reject();
  });
  Win->actWorkEnvInsRoot->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(errors.Messages, QStringList{"Не указано значение поля 'Код'"});
  EXPECT_EQ(Count("WORKENV"), count);
}

TEST_F(RefWorkEnvTest, TheEditorTakesDigitsForTheFrequencyAndAnOptionalEndDate) {
  Go(2);
  OnModal<TfrmRefWorkEnvEdt>([](TfrmRefWorkEnvEdt* d) {
    EXPECT_EQ(d->edExtWrkEnvFreq->text(), "24");
    EXPECT_FALSE(d->chBxDtEnd->isChecked());
    EXPECT_FALSE(d->dtpDtEnd->isEnabled());  // an open period shows no date
    // Clearing comes first, or the typed digits would join the old "24". Keys are sent instead of
    // setText, which bypasses a line edit's validator; the "x" and "-" are dropped and 36 remains.
    d->edExtWrkEnvFreq->clear();
    d->edExtWrkEnvFreq->setFocus();
    QTest::keyClicks(d->edExtWrkEnvFreq, "3x-6");
    EXPECT_EQ(d->edExtWrkEnvFreq->text(), "36");
    d->chBxDtEnd->click();
    EXPECT_TRUE(d->dtpDtEnd->isEnabled());
    // The end lies after the working date of 01.01.2020, so the node stays actual and the second
    // edit can still open it.
    d->dtpDtEnd->setDate(QDate(2030, 6, 30));
    d->btnOk->click();
    if (d->isVisible()) d->reject();
  });
  Win->actWorkEnvEdt->trigger();
  EXPECT_EQ(NodeRow(2), "0/1/1/4.2/Шум/36/2030-06-30");
  OnModal<TfrmRefWorkEnvEdt>([](TfrmRefWorkEnvEdt* d) {
    EXPECT_TRUE(d->chBxDtEnd->isChecked());
    EXPECT_EQ(d->dtpDtEnd->date(), QDate(2030, 6, 30));
    // Unticking the box has to clear the stored date and not just disable the field: the row below
    // ends in '-' again.
    d->chBxDtEnd->click();  // open again
    d->btnOk->click();
    if (d->isVisible()) d->reject();
  });
  Win->actWorkEnvEdt->trigger();
  EXPECT_EQ(NodeRow(2), "0/1/1/4.2/Шум/36/-");
}

TEST_F(RefWorkEnvTest, DeleteAsksWithTheCodeAndTheBeginDate) {
  ExecCommitted({"INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, "
                 "WRKENV_CD_KEY, WRKENV_DT_BEG) VALUES (6, 0, '7', 'Лишний', 0, 0, '07', '02.03.2004')"});
  Go(6);
  {
    // false makes the recorder answer no, so only the question may appear and the row must
    // survive.
    MsgRecorder no(false);
    Win->actWorkEnvDel->trigger();
    EXPECT_EQ(no.Texts(), QStringList{"Удалить запись с Код: 7, Дата нач: 02.03.2004 ?"});
    EXPECT_EQ(Count("WORKENV", "WHERE WRKENV_ID = 6"), 1);
  }
  MsgRecorder yes;
  Win->actWorkEnvDel->trigger();
  EXPECT_EQ(Count("WORKENV", "WHERE WRKENV_ID = 6"), 0);
  EXPECT_FALSE(Tree->Locate("WRKENV_ID", 6));
  // A node with children stays, with the refusal.
  Go(2);
  // Clearing drops the messages of the first delete, so Last() can only come from this one. Node 2
  // is refused because node 3 lies under it.
  yes.Clear();
  Win->actWorkEnvDel->trigger();
  EXPECT_EQ(yes.Last(), "Удаление невозможно, т.к. существуют дочерние записи.");
  EXPECT_EQ(Count("WORKENV", "WHERE WRKENV_ID = 2"), 1);
}

// "Изменить" and "Удалить" on a node another workstation deleted: the
// message, no editor, and the tree without the node.
TEST_F(RefWorkEnvTest, ANodeDeletedElsewhereIsSaid) {
  const struct {
    const char* Name;
    QAction* TfrmRefWorkEnv::*Action;
    QStringList Texts;
  } cases[] = {
      {"edit", &TfrmRefWorkEnv::actWorkEnvEdt, {"Запись не найдена: удалена на другом рабочем месте"}},
      {"delete",
       &TfrmRefWorkEnv::actWorkEnvDel,
       {"Удалить запись с Код: 7, Дата нач: 02.03.2004 ?", "Запись не найдена: удалена на другом рабочем месте"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The row is inserted anew for each case, as the case before left it deleted.
    ExecCommitted({"INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, "
                   "WRKENV_CD_KEY, WRKENV_DT_BEG) VALUES (6, 0, '7', 'Лишний', 0, 0, '07', '02.03.2004')"});
    Go(6);
    // The order matters: the window has already loaded node 6, and the row goes away behind its
    // back, so Tree still shows a node the database no longer has.
    ExecCommitted({"DELETE FROM WORKENV WHERE WRKENV_ID = 6"});  // another workstation
    int editors = 0;
    // No editor is expected, so a timer watches for one instead of OnModal. It also fires inside a
    // modal loop, so an unexpected editor is closed and counted and the test fails instead of
    // hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&editors] {
      if (auto* d = qobject_cast<TfrmRefWorkEnvEdt*>(QApplication::activeModalWidget())) {
        ++editors;
        d->reject();
      }
    });
    watch.start(20);
    MsgRecorder yes;
    (Win->*c.Action)->trigger();
    watch.stop();
    // Editing reports the missing row at once. Deleting asks first and finds the row gone only
    // after the yes, hence two texts.
    EXPECT_EQ(yes.Texts(), c.Texts);
    EXPECT_EQ(editors, 0);
    EXPECT_FALSE(Tree->Locate("WRKENV_ID", 6));
  }
}

TEST_F(RefWorkEnvTest, PastingServicesOntoTheCopiedNodeDoesNothing) {
  Go(2);
  EXPECT_FALSE(Win->actPasteUsl->isEnabled());
  Win->actCopyUsl->trigger();
  EXPECT_TRUE(Win->actPasteUsl->isEnabled());
  Win->actPasteUsl->trigger();  // onto itself
  // A paste uses up the copied id even when it changes nothing, and the paste action is disabled
  // with it. A second paste needs a new copy.
  EXPECT_TRUE(VarIsClear(Win->CopiedId));
  EXPECT_FALSE(Win->actPasteUsl->isEnabled());
  EXPECT_EQ(Services(2), "1/- -/7");
  Win->actCopyUsl->trigger();
  Go(3);
  Win->actPasteUsl->trigger();
  EXPECT_EQ(Services(3), "1/- -/7");
  EXPECT_EQ(Win->DtMdRefWorkEnv->IBqryWorkEnvUsl->RecordCount(), 2);  // the shown services are reread
  EXPECT_TRUE(VarIsClear(Win->CopiedId));
}

TEST_F(RefWorkEnvTest, MovesUnderAPickedNodeAndToTheRoot) {
  Go(1);
  // Moving to the root is offered only for a node that has a parent.
  EXPECT_FALSE(Win->actMoveRecInRoot->isEnabled());  // a root
  Go(3);
  EXPECT_TRUE(Win->actMoveRecInRoot->isEnabled());
  {
    MsgRecorder msgs;
    // The tree still stands on node 3, yet the move is refused: it works on selected rows, not on
    // the current one.
    Win->dbgEhWorkEnv->ClearSelection();
    Win->actMoveRec->trigger();
    EXPECT_EQ(msgs.Last(), "Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора записи. "
                           "Для множественного выбора удерживайте клавишу [Ctrl].");
  }
  Choose({3});
  Win->actMoveRecInRoot->trigger();
  // The parent is cleared and the level drops from 2 to 0, while the code stays "4.2.3": a move
  // does not renumber.
  EXPECT_EQ(NodeRow(3), "0/0/0/4.2.3/Вибрация/12/-");
  Choose({3});
  QString title;
  OnModal<TfrmRefTree>([&title](TfrmRefTree* d) {
    title = d->windowTitle();
    // These are node 1 and node 3, just moved to the root. Node 4 is a root as well but has ended,
    // so it is not offered.
    ASSERT_EQ(d->trVwRef->topLevelItemCount(), 2);  // the actual roots
    QTreeWidgetItem* root = d->trVwRef->topLevelItem(0);
    root->setExpanded(true);
    ASSERT_EQ(root->childCount(), 1);
    // The child is node 2, so node 3 goes back under its first parent, at level 2.
    d->trVwRef->setCurrentItem(root->child(0));
    d->btnOk->click();
  });
  Win->actMoveRec->trigger();
  EXPECT_EQ(title, "Справочник 'Услуга'");
  EXPECT_EQ(NodeRow(3), "0/2/2/4.2.3/Вибрация/12/-");
}

TEST_F(RefWorkEnvTest, EndedNodesAreMaroonAndParentsBold) {
  SetCheck(Win->chBxExpandAll, true);
  EXPECT_EQ(Shown(), "1 2 3");
  SetCheck(Win->chBxShowActual, false);
  // Node 4 appears as soon as ended nodes are allowed; node 5 does not, as it belongs to the other
  // kind.
  EXPECT_EQ(Shown(), "1 2 3 4");
  TField* name = Tree->FieldByName("WRKENV_NAME");
  const struct {
    int id;
    bool maroon, bold;
  } rows[] = {{1, false, true}, {3, false, false}, {4, true, false}};
  // Node 1 has children and is bold, node 3 is a leaf and plain, and node 4 has ended without
  // children, so it is maroon but not bold. Each flag is compared both ways, so a wrongly coloured
  // row fails too.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    ASSERT_TRUE(Tree->Locate("WRKENV_ID", r.id));
    const TDBGridEh::TCellParams p = Win->dbgEhWorkEnv->CellParams(Tree->RecNo() - 1, name);
    EXPECT_EQ(p.Text == QColor(128, 0, 0), r.maroon);
    EXPECT_EQ(p.Font.bold(), r.bold);
  }
  SetCheck(Win->chBxShowActual, true);
  EXPECT_EQ(Shown(), "1 2 3");
}

TEST_F(RefWorkEnvTest, LookupsOpenPerColumnAndHintsShowTheNames) {
  // The excluded range gives the diagnosis grid on the second page a row for node 2; the same
  // diagnosis serves as both ends.
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (44, 'J44', 'ХОБЛ', 1)",
                 "INSERT INTO WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (2, 44, 44)"});
  Go(2);
  Win->pgCtrl->setCurrentIndex(0);
  TDBGridEh* usl = Win->dbgEhWorkEnvUsl;
  usl->setFocus();
  // A null caption means the column has no lookup, and an empty one accepts whatever title the
  // lookup has.
  const struct {
    TDBGridEh* grid;
    int page;
    const char* field;
    bool enabled;
    const char* caption;  // the start of the lookup's title
  } cases[] = {
      {Win->dbgEhWorkEnvUsl, 0, "USL_CD_JOIN", true, "Услуга для вида услуги: "},
      {Win->dbgEhWorkEnvUsl, 0, "OPER_CD", true, ""},
      {Win->dbgEhWorkEnvUsl, 0, "OPER_NAME", false, nullptr},
      {Win->dbgEhWorkEnvDgnsExcl, 1, "DSUN_CD_END", true, ""},
      {Win->dbgEhWorkEnvDgnsExcl, 1, "DS_NAME_JOIN_BEG", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The page is turned before the focus is set, since a widget on a hidden page cannot receive
    // it.
    Win->pgCtrl->setCurrentIndex(c.page);
    Win->activateWindow();  // again after the lookup of the case before
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win));
    c.grid->setFocus();
    ASSERT_EQ(Win->dSrcActive->DataSet(), c.grid->DataSet());  // the grid entered is the active one
    c.grid->SetSelectedField(QLatin1String(c.field));
    // Called directly so that the enabled state belongs to the column just selected, without
    // waiting for an idle update.
    Win->UpdateActions();
    EXPECT_EQ(Win->actLookup->isEnabled(), c.enabled);
    if (!c.caption) continue;
    QString title;
    bool shown = false;
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* d) {
      shown = true;
      title = d->windowTitle();
      d->reject();
    });
    Win->actLookup->trigger();
    // The flag is needed beside the title: if no lookup opened, the empty title would still pass
    // for an empty caption.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(title.startsWith(QString::fromUtf8(c.caption))) << title.toStdString();
  }
  // The hints: the full name, and the name of the services grid's current column.
  EXPECT_EQ(Win->lblNameJoin->text(), "Физические/Шум");
  Win->pgCtrl->setCurrentIndex(0);
  TDataSet* u = Win->DtMdRefWorkEnv->IBqryWorkEnvUsl;
  // The services of node 2 hold two links; the hint is wanted for the one with the operation, not
  // the one with the service.
  ASSERT_TRUE(u->Locate("OPER_ID", 7));
  usl->SetSelectedField("OPER_NAME");
  EXPECT_EQ(Win->UslHint(), "Сбор анамнеза");
  usl->SetSelectedField("OPER_CD");
  EXPECT_EQ(Win->UslHint(), "");
}

TEST_F(RefWorkEnvTest, PrintRunsTheBookReportWithTheKindAndTheWorkingDate) {
  // Switching away from the kind the window opens on shows that the report parameter follows the
  // combo.
  SetKind(1);
  // The double has to exist before the print is triggered, so that it can record the call.
  TReportDouble report(QStringLiteral("RefWorkEnv.fr3"));
  Win->actPrint->trigger();
  EXPECT_TRUE(report.Calls().contains(QStringLiteral("Vantrel.RunReport061 file=")));
  EXPECT_EQ(gReportPrm.EnvKnd, ekWorkKnd);
  EXPECT_EQ(gReportPrm.Dt, DateToPrm(QDate(2020, 1, 1)));
}

TEST_F(RefWorkEnvTest, LoadCommitsRebuildsTheDescriptionsAndCounts) {
  const QString file = Win->ImportFileName();
  QDir().mkpath(QFileInfo(file).absolutePath());
  // The import file lies in the shared folder, outside Tmp, so it is removed here by hand. The
  // destructor does it even when an ASSERT leaves the test early.
  struct TRemove {
    QString F;
    ~TRemove() { QFile::remove(F); }
  } remove{file};
  // The file is closed when f goes out of scope, so its contents are on disk before the load reads
  // them.
  const auto write = [&file](const QByteArray& body) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body);
  };
  {
    MsgRecorder no(false);
    write("<FACTHRM/>");
    Win->actDataImport->trigger();
    EXPECT_EQ(no.Texts(), QStringList{QStringLiteral("Загрузить данные из файла: %1?").arg(file)});
  }
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WorkEnvXml());
  }
  {
    MsgRecorder yes;
    Win->actDataImport->trigger();
    ASSERT_EQ(yes.Texts().size(), 2);
    EXPECT_EQ(yes.Texts()[1], "Добавлено: 1 изменено: 1 записей.");
  }
  // The window opened collapsed, so the tick was set by the load itself.
  EXPECT_TRUE(Win->chBxExpandAll->isChecked());
  // The sort key pads each part of the code to two digits: '4.3' becomes "0403". With plain text
  // '10' would sort before '4'.
  EXPECT_EQ(Text("SELECT WRKENV_CD_KEY || ' ' || WRKENV_NAME_JOIN FROM WORKENV WHERE WRKENV_CD = '4.3'"), "0403 Физика/Свет");
  // Node 3 shows the new name of the root two levels above it, so the rebuild covers descendants
  // and not only the records in the file.
  EXPECT_EQ(Text("SELECT WRKENV_NAME_JOIN FROM WORKENV WHERE WRKENV_ID = 3"), "Физика/Шум/Вибрация");
  // A refused file rolls back and shows the loader's text; the window stays as it was.
  write("<FACTHRM><REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\"/>"
        "<REC WRKENV_LEV=\"0\" WRKENV_CD=\"9\" WRKENV_NAME=\"y\"/></FACTHRM>");
  // The first record of the file is complete and only the second lacks its frequency. An unchanged
  // count therefore shows that the good record was undone as well.
  const int count = Count("WORKENV");
  const QString shown = Shown();
  MsgRecorder yes;
  Win->actDataImport->trigger();
  ASSERT_EQ(yes.Boxes().size(), 2u);
  EXPECT_EQ(yes.Boxes()[1].Kind, TMsgKind::Error);
  EXPECT_TRUE(yes.Texts()[1].contains("нет атрибута WRKENV_FREQ")) << yes.Texts()[1].toStdString();
  EXPECT_EQ(Count("WORKENV"), count);
  EXPECT_EQ(Shown(), shown);
  // A failed load must not leave the write transaction open, or later commands would run inside
  // it.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

TEST_F(RefWorkEnvTest, MaintenanceCommandsReportTheirEnd) {
  // The joined names are spoiled on purpose so that the rebuild has something to repair, and a set
  // that nothing refers to is added for the cleanup at the end.
  ExecCommitted({"UPDATE WORKENV SET WRKENV_NAME_JOIN = 'x'", "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (1, 0)"});
  {
    MsgRecorder msgs;
    Win->mnItmUpdWorkEnvDescr->trigger();
    EXPECT_EQ(msgs.Texts(), QStringList{"Обновление успешно завершено"});
    EXPECT_TRUE(Win->chBxExpandAll->isChecked());
    EXPECT_EQ(Text("SELECT WRKENV_NAME_JOIN FROM WORKENV WHERE WRKENV_ID = 3"), "Физические/Шум/Вибрация");
  }
  {
    MsgRecorder no(false);
    Win->mnItmWorkEnvUslAdd->trigger();
    EXPECT_EQ(no.Texts(), QStringList{"Добавить услугу для всех записей 'Фактор вредности'?"});
    EXPECT_EQ(Count("WORKENVUSL"), 2);
  }
  {
    MsgRecorder yes;
    OnModal<TfrmRefWorkEnvUslEdt>([](TfrmRefWorkEnvUslEdt* d) {
      // "1.1" is the code of seeded service 1, which node 2 already has.
      d->dbEdEhUslCdJoin->setText("1.1");
      d->btnOk->click();
      if (d->isVisible()) d->reject();
    });
    Win->mnItmWorkEnvUslAdd->trigger();
    EXPECT_EQ(yes.Last(), "Услуга успешно добавлена!");
    // The two seeded links plus three new ones make 5. The ended node 4 is included, while node 5
    // is of the other kind and gets none.
    EXPECT_EQ(Count("WORKENVUSL"), 5);  // nodes 1, 3 and 4; node 2 has it
  }
  {
    MsgRecorder no(false);
    Win->mnItmClearWorkEnvSet->trigger();
    EXPECT_EQ(no.Texts(), QStringList{"Удалить неиспользуемые записи?"});
    EXPECT_EQ(Count("WORKENVSET"), 1);
  }
  MsgRecorder yes;
  Win->mnItmClearWorkEnvSet->trigger();
  EXPECT_EQ(yes.Last(), "Удаление завершено успешно!");
  EXPECT_EQ(Count("WORKENVSET"), 0);
}

TEST_F(RefWorkEnvTest, Screenshots) {
  // The tree is expanded before the picture so that all three levels can be seen.
  SetCheck(Win->chBxExpandAll, true);
  Go(2);
  Win->resize(930, 574);
  Win->dbgEhWorkEnvUsl->SetSelectedField("OPER_CD");
  SaveScreenshot(*Win, "frmRefWorkEnv");
  OnModal<TfrmRefWorkEnvEdt>([](TfrmRefWorkEnvEdt* d) {
    SaveScreenshot(*d, "frmRefWorkEnvEdt");
    // Both dialogs are rejected after their picture, so the typed values are never confirmed.
    d->reject();
  });
  Win->actWorkEnvEdt->trigger();
  OnModal<TfrmRefWorkEnvUslEdt>([](TfrmRefWorkEnvUslEdt* d) {
    d->dbEdEhUslCdJoin->setText("1.1");
    d->cmbBxSex->setCurrentText("Ж");
    SaveScreenshot(*d, "frmRefWorkEnvUslEdt");
    d->reject();
  });
  // Calling the data module directly skips the question that the menu command asks first, so no
  // recorder is needed; 0 is the kind.
  Win->DtMdRefWorkEnv->AddUslToAll(0);
}

}  // namespace
