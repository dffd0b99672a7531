// The status praesens and direction tree editors, offscreen on the visits
// fixture: levels and parents of new nodes, the path list, deletes, the
// order field, the describe update, the print data and select mode.
#include "DBNavigatorExt.h"
#include "DMMedDir.h"
#include "DMStatPres.h"
#include "ErrorCatcher.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "MedDir.h"
#include "MsgRecorder.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "Screenshot.h"
#include "SqlRows.h"
#include "StatPres.h"
#include "VisitForms.h"
#include "VisitsFixture.h"

#include "AppProc.h"
#include "ClientDataSet.h"
#include "DataSet.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

namespace {
// Each test opens its own tree editor through Open and reads results back from the database with
// Row or Value. Boxes records the message boxes and gives the answers, while Errors collects
// reported errors, so a test can tell a question from a failure.
class RefTreeEdtTest : public VisitsTest {
protected:
  // Roots A (10, order 1) and B (11, order 2); under A: A2 (12, order 2)
  // and A1 (13, order 1); under A1: A1a (14). The generators run ahead of
  // the ids, so a largest-id + 1 would show.
  void SetUp() override {
    VisitsTest::SetUp();
    ExecCommitted({"INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (10, 'A', -1, 0, 1)",
                   "INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (11, 'B', -1, 0, 2)",
                   "INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (12, 'A2', 10, 1, 2)",
                   "INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (13, 'A1', 10, 1, 1)",
                   "INSERT INTO STATPRES (STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_LEV, STPR_ORDER_BY) VALUES (14, 'A1a', 13, 2, 1)",
                   "SET GENERATOR GEN_STPR_ID TO 100"});
    SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
    Boxes = std::make_unique<MsgRecorder>();
    Errors = std::make_unique<ErrorCatcher>();
  }
  void TearDown() override {
    // The report folder is a global setting, so it is cleared for the tests that follow.
    SetReportDir(QString());
    Errors.reset();
    Boxes.reset();
    VisitsTest::TearDown();
  }
  template <class T>
  std::unique_ptr<T> Open() {
    // The window is created without a parent, so the returned pointer is its only owner and it is
    // destroyed when that pointer goes.
    std::unique_ptr<T> f(TFormBase::CreateObj<T>(nullptr, DtMdObj()));
    EXPECT_TRUE(f->FormCreate());
    return f;
  }
  static TDataSet* Ds(TfrmRefLevelTree* f) { return f->DtMd()->IBDSTree; }
  // A fatal assertion leaves only this helper, not the calling test. The key field is taken from
  // the editor's definition, so the helper works for both tables.
  static void Locate(TfrmRefLevelTree* f, int id) { ASSERT_TRUE(Ds(f)->Locate(f->DtMd()->Def().Id, id)); }
  // Only the name is filled in. Key, parent and level have to come from the editor.
  static void AddRow(TfrmRefLevelTree* f, const QString& name) {
    Ds(f)->Append();
    Ds(f)->FieldByName(f->DtMd()->Def().Name)->SetAsString(name);
    Ds(f)->Post();
  }
  // Reads the stored row, not the one in the window. cols may be an expression, so several columns
  // can be joined into one text such as "-1,0,0". A NULL column would make the joined text empty.
  QString Row(const QString& table, const QString& key, const QString& cols, int id) const {
    return Value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(cols, table, key).arg(id)).toString();
  }

  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<ErrorCatcher> Errors;
};

TEST_F(RefTreeEdtTest, NewNodesTakeLevelParentAndGeneratorId) {
  auto f = Open<TfrmStatPres>();
  AddRow(f.get(), "C");
  const int rootId = Ds(f.get())->FieldValue("STPR_ID").toInt();
  // The generator stands at 100, so its next value is 101. The largest id plus one would have been
  // 15.
  EXPECT_EQ(rootId, 101);
  EXPECT_EQ(Row("STATPRES", "STPR_ID", "STPR_ID_PAR || ',' || STPR_LEV || ',' || STPR_Z00", rootId), "-1,0,0");
  Locate(f.get(), 10);
  f->actLevelDownExecute();
  Locate(f.get(), 13);
  f->actLevelDownExecute();
  // Two steps down, through 10 and then 13, lead to level 2 under parent 13, so the node added
  // next is stored as "13,2".
  EXPECT_EQ(f->CurLevel(), 2);
  EXPECT_EQ(f->CurParId(), 13);
  AddRow(f.get(), "A1b");
  EXPECT_EQ(Row("STATPRES", "STPR_ID", "STPR_ID_PAR || ',' || STPR_LEV", 102), "13,2");
  f->actLevelDownExecute();
  // Levels run from 0 to 2. The refused step must leave the level unchanged.
  EXPECT_EQ(Boxes->Last(), "Это последний уровень!");
  EXPECT_EQ(f->CurLevel(), 2);
  // An unsaved new row has no id to go down from.
  f->actLevelUpExecute();
  Ds(f.get())->Append();
  f->actLevelDownExecute();
  EXPECT_EQ(Boxes->Last(), "Родительский уровень не может быть пустым!");
  EXPECT_EQ(f->CurLevel(), 1);
  Ds(f.get())->Cancel();
}

TEST_F(RefTreeEdtTest, PathListStepsBackByLevelUpAndDoubleClick) {
  auto f = Open<TfrmStatPres>();
  Locate(f.get(), 10);
  f->actLevelDownExecute();
  Locate(f.get(), 13);
  f->actLevelDownExecute();
  ASSERT_EQ(f->lstVwPath->topLevelItemCount(), 2);
  EXPECT_EQ(f->lstVwPath->topLevelItem(0)->text(0), "A");
  // The indent is five spaces per level, so A has none and A1 has five.
  EXPECT_EQ(f->lstVwPath->topLevelItem(1)->text(0), "     A1");
  EXPECT_EQ(Ds(f.get())->FieldValue("STPR_NAME").toString(), "A1a");
  f->actLevelUpExecute();
  EXPECT_EQ(f->CurLevel(), 1);
  // Going up puts the cursor back on the node whose children were shown.
  EXPECT_EQ(Ds(f.get())->FieldValue("STPR_ID").toInt(), 13);
  // A double click returns to the level where the clicked node itself lives. A is a root, so the
  // path empties and the cursor lands on 10.
  f->PathItemDoubleClick(f->lstVwPath->topLevelItem(0));
  EXPECT_EQ(f->CurLevel(), 0);
  EXPECT_EQ(f->CurParId(), -1);
  EXPECT_EQ(f->lstVwPath->topLevelItemCount(), 0);
  EXPECT_EQ(Ds(f.get())->FieldValue("STPR_ID").toInt(), 10);
  EXPECT_FALSE(f->actLevelUp->isEnabled());
}

TEST_F(RefTreeEdtTest, FirstRowOfAnEmptyTableTakesTheGeneratorsFirstId) {
  auto f = Open<TfrmMedDir>();
  ASSERT_TRUE(Ds(f.get())->IsEmpty());
  AddRow(f.get(), "Консультация");
  // The table is empty, so there is no largest id to build on, and the generator's first value 1
  // must be used.
  EXPECT_EQ(Row("MEDDIR", "MDDIR_ID", "MDDIR_ID_PAR || ',' || MDDIR_LEV || ',' || MDDIR_GRP_IND", 1), "-1,0,0");
}

TEST_F(RefTreeEdtTest, DeleteAsksRefusesParentsAndStaysAfterClose) {
  auto f = Open<TfrmStatPres>();
  const auto navDelete = [&] { f->dbNav->ButtonClicked(TDBNavigatorExt::nbDelete); };
  Locate(f.get(), 10);
  navDelete();
  // A parent is refused with an error, and all five rows stay. value(0) gives an empty text if no
  // error came, so the test fails here without stopping.
  EXPECT_EQ(Errors->Messages.value(0), "Удаление невозможно: у записи есть подчиненные записи!");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM STATPRES").toInt(), 5);
  Locate(f.get(), 11);
  // Covers one question only. The second press finds the queue used up and must delete the row.
  Boxes->QueueAnswer(false);
  navDelete();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с 'Наименование': B ?");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM STATPRES WHERE STPR_ID = 11").toInt(), 1);
  navDelete();
  EXPECT_TRUE(f->close());
  // The window is destroyed before the count, to show that closing it does not undo the delete.
  f.reset();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM STATPRES WHERE STPR_ID = 11").toInt(), 0);
  EXPECT_EQ(Errors->Messages.size(), 1);
}

TEST_F(RefTreeEdtTest, OrderFieldTakesSmallIntegersOnly) {
  auto f = Open<TfrmStatPres>();
  Locate(f.get(), 10);
  Ds(f.get())->Edit();
  TField* order = Ds(f.get())->FieldByName("STPR_ORDER_BY");
  // One text is not a number and the other exceeds 32767, the largest 16-bit value. Both must
  // raise the same message and leave the old order 1 in place.
  for (const char* bad : {"abc", "40000"}) {
    try {
      order->SetText(QString::fromUtf8(bad));
      ADD_FAILURE() << bad;
    } catch (const std::exception& e) {
      EXPECT_EQ(ExceptionMessage(e), "Значение должно быть в диапазоне -32768..32767") << bad;
    }
  }
  EXPECT_EQ(order->AsInteger(), 1);
  order->SetText("7");
  Ds(f.get())->Post();
  EXPECT_EQ(Row("STATPRES", "STPR_ID", "STPR_ORDER_BY", 10), "7");
  Ds(f.get())->Edit();
  // An empty text is allowed and is stored as NULL, not as 0.
  order->SetText("");
  Ds(f.get())->Post();
  EXPECT_TRUE(Value("SELECT STPR_ORDER_BY FROM STATPRES WHERE STPR_ID = 10").isNull());
}

TEST_F(RefTreeEdtTest, DescribeUpdateRebuildsEveryNodeOrNone) {
  // Percentages are rounded, not cut off: 2 of 3 is 66.7 and gives 67%.
  EXPECT_EQ(RefTreePercentText(1, 3), "33%");
  EXPECT_EQ(RefTreePercentText(2, 3), "67%");
  EXPECT_EQ(RefTreePercentText(3, 3), "100%");
  auto f = Open<TfrmStatPres>();
  Boxes->QueueAnswer(false);
  f->actUpdDescrExecute();
  EXPECT_EQ(Boxes->Texts(), QStringList({"Обновить описание ?"}));
  EXPECT_TRUE(Value("SELECT STPR_DESCR FROM STATPRES WHERE STPR_ID = 14").isNull());
  // A row locked by another user fails the update as a whole.
  auto other = OpenConnection();
  // The second connection holds row 11, so the update cannot write every node. No description may
  // remain, not even for the rows that were free.
  SqlRowLock lock(other.get(), "UPDATE STATPRES SET STPR_NAME = 'B' WHERE STPR_ID = 11");
  Boxes->Clear();
  f->actUpdDescrExecute();
  EXPECT_EQ(Boxes->Last(), "Обновление не выполнено");
  EXPECT_EQ(Errors->Messages.size(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM STATPRES WHERE STPR_DESCR IS NOT NULL").toInt(), 0);
  lock.Release();
  Boxes->Clear();
  f->actUpdDescrExecute();
  EXPECT_EQ(Boxes->Texts(), QStringList({"Обновить описание ?", "Обновление успешно выполнено"}));
  // The description names the whole chain from the root: a colon after the root, commas between
  // the lower levels and a full stop at the end. A root alone is just "B."
  EXPECT_EQ(Row("STATPRES", "STPR_ID", "STPR_DESCR", 14), "A: A1, A1a.");
  EXPECT_EQ(Row("STATPRES", "STPR_ID", "STPR_DESCR", 11), "B.");
  EXPECT_EQ(f->lblDescr->text(), "A.");
}

TEST_F(RefTreeEdtTest, PrintListsTheTreeDepthFirst) {
  TRepRecorder rec;
  RepSetRecorder(&rec);
  int shown = 0;
  // The handler takes the place of showing the report and counts the calls. It and the recorder
  // are global, so the end of the test puts the old handler back and removes the recorder.
  const TRepShowHandler old = RepSetShowHandler([&](TfrxReport&) { ++shown; });
  auto f = Open<TfrmStatPres>();
  f->actPrintExecute();
  const TRepRecordedLink* link = rec.Link("frxDBDSStatPres");
  ASSERT_NE(link, nullptr);
  QStringList names;
  const int nameCol = int(link->Fields.indexOf("STPR_NAME"));
  for (const QVariantList& r : link->Rows) names << r.value(nameCol).toString();
  const QString ind(10, ' ');
  // Each node is followed by its children, ten spaces deeper per level. A1 comes before A2
  // although its id is higher, because the order field decides.
  EXPECT_EQ(names, QStringList({"A", ind + "A1", ind + ind + "A1a", ind + "A2", "B"}));
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(f->DtMd()->clDSRep->Active());
  // Without the template nothing is printed.
  QTemporaryDir empty;
  // The folder is empty, so the template cannot be found and the count of shown reports must stay
  // at 1.
  SetReportDir(empty.path());
  f->actPrintExecute();
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Файл отчета %1 не найден").arg(f->DtMd()->TemplatePath()));
  EXPECT_EQ(shown, 1);
  RepSetShowHandler(old);
  RepSetRecorder(nullptr);
}

TEST_F(RefTreeEdtTest, SelectModeOpensAtTheChainAndReturnsTheChoice) {
  ExecCommitted({"INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV) VALUES (1, 'Консультация', -1, 0)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV) VALUES (2, 'Окулист', 1, 1)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV) VALUES (3, 'ЛОР', 1, 1)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV) VALUES (4, 'Анализы', -1, 0)"});
  // With 3 selected the window opens one level down, among the children of node 1. Without a
  // selection it opens at the roots, on the first one by name, which is node 4.
  for (const auto& [selected, level, current] : {std::tuple{QVariant(3), 1, 3}, {QVariant(), 0, 4}}) {
    auto f = Open<TfrmMedDir>();
    f->FormMode = 1;
    f->SelectedId = selected;
    f->GoToSelected();
    EXPECT_EQ(f->CurLevel(), level);
    EXPECT_EQ(f->lstVwPath->topLevelItemCount(), level);
    EXPECT_EQ(Ds(f.get())->FieldValue("MDDIR_ID").toInt(), current);  // roots by name: "Анализы" first
    f->actOkExecute();
    // OK hands back the current row, so the second case turns an empty selection into 4.
    EXPECT_EQ(f->SelectedId.toInt(), current);
  }
}

TEST_F(RefTreeEdtTest, TemplateNameMustBeAPlainFileName) {
  auto f = Open<TfrmMedDir>();
  // A parent folder, a drive and a subfolder are each refused when the row is posted.
  for (const char* bad : {"..\\Rep.fr3", "C:/x.fr3", "sub/Rep.fr3"}) {
    Ds(f.get())->Append();
    Ds(f.get())->FieldByName("MDDIR_NAME")->SetAsString("X");
    Ds(f.get())->FieldByName("RPNM_FILE")->SetAsString(QString::fromUtf8(bad));
    EXPECT_ANY_THROW(Ds(f.get())->Post()) << bad;
    // Leaves the insert state after the refused Post, so the next pass starts with a fresh row.
    Ds(f.get())->Cancel();
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM MEDDIR").toInt(), 0);
  Ds(f.get())->Append();
  Ds(f.get())->FieldByName("MDDIR_NAME")->SetAsString("X");
  Ds(f.get())->FieldByName("RPNM_FILE")->SetAsString("MedDirR1.fr3");
  Ds(f.get())->Post();
  EXPECT_EQ(Value("SELECT RPNM_FILE FROM MEDDIR").toString(), "MedDirR1.fr3");
}

TEST_F(RefTreeEdtTest, MenuCommandsAreRegisteredAndWindowsDrawn) {
  RegisterVisitForms();
  EXPECT_NE(FindFormClass("TfrmStatPres"), nullptr);
  EXPECT_NE(FindFormClass("TfrmMedDir"), nullptr);
  auto s = Open<TfrmStatPres>();
  Locate(s.get(), 10);
  s->actLevelDownExecute();
  SaveScreenshot(*s, "frmStatPres");
  EXPECT_FALSE(s->pnlModal->isVisible());
  s->hide();
  ExecCommitted({"INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, MDDIR_ID_PAR, MDDIR_LEV, RPNM_FILE) VALUES (1, 'Консультация', -1, 0, 'MedDirR1.fr3')"});
  auto m = Open<TfrmMedDir>();
  m->FormMode = 1;
  SaveScreenshot(*m, "frmMedDir");
  // isVisible() is true only while the window itself is shown, so this comes before hide(). The
  // button panel belongs to select mode and stays hidden in the normal window above.
  EXPECT_TRUE(m->pnlModal->isVisible());
  m->hide();
}
}  // namespace
