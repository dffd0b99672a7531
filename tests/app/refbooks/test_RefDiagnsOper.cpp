// The diagnoses classifier (M001) and the nomenclature of medical services
// (V001) on a fresh database: joined codes, level navigation and its trail,
// moves with their subtree rebuild and cycle refusal, the picker, and the
// V001 lists with their checks, drawing and dependency refusal.
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "UnOperation.h"
#include "DBGridEh.h"
#include "DMRefDiagns.h"
#include "DMRefOper.h"
#include "IBQuery.h"
#include "PlugInPrm.h"
#include "PrintQString.h"
#include "RefDiagns.h"
#include "RefDiagnsTree.h"
#include "RefOper.h"
#include "RepPrm.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "SqlRows.h"
#include "RefWindowFixture.h"

namespace {

// Drives the diagnoses window over a small seeded tree and compares what it shows with what
// reaches the DIAGNS table. Tests open the window, place its dataset on a row, then trigger the
// window's actions, which work on that current row. Joined codes, names and levels are read back
// by SQL rather than from the dataset, so a test sees the stored result of a post or a move.
// Message boxes are caught by a recorder that has to exist before the action that raises them. The
// second fixture below repeats the pattern for the services window.
class DiagnsTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The tests count on a tree of seven rows: 1 (A00) holds 10 and 11, 10 holds 100, and 2 (B00)
    // holds 20 and 21. Changing this seed shifts expected codes, flags and trail texts in nearly
    // every test.
    AddDiagnoses();
  }
  void TearDown() override {
    // The window was built over the fixture's data object, so it is destroyed before the base
    // fixture tears down.
    Win.reset();
    RefWindowTest::TearDown();
  }
  void OpenWin() {
    Win = std::make_unique<TfrmRefDiagns>(nullptr, DtMdObj());
    Win->show();
    Win->activateWindow();
    // A fatal assertion leaves only this helper. The calling test carries on, so a failure here is
    // usually followed by others.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
  }
  TDataSet* Q() { return Win->DtMdRefDiagns->IBqryDiagns; }
  // Locate moves the dataset cursor; the explicit update then re-evaluates the actions for the new
  // row, so a following isEnabled check reads the state for that row.
  void Go(int id) { ASSERT_TRUE(Q()->Locate("DS_ID", id)); Win->UpdateOwnActions(); }
  int Current() { return Q()->FieldByName("DS_ID")->AsInteger(); }
  // Packs four stored columns into one string: the code without a dot, the dotted code, the joined
  // name and the level, as in "C001|C00.1|N: M|1". In SQL a NULL operand makes the whole
  // concatenation NULL, so one unfilled column spoils the comparison.
  QString Joined(int id) {
    return Text(QStringLiteral("SELECT DSUN_CD || '|' || DS_CD_JOIN || '|' || DS_NAME_JOIN || '|' || DS_LEV FROM DIAGNS WHERE "
                               "DS_ID = %1").arg(id));
  }
  std::unique_ptr<TfrmRefDiagns> Win;
};

TEST_F(DiagnsTest, RowsTakeTheirJoinedCodesAndRequireCodeAndName) {
  OpenWin();
  MsgRecorder boxes;
  // An empty argument leaves its field untouched, which is how the missing-value cases are made.
  // The result is the text of what was raised, or an empty string when the post went through.
  const auto post = [this](const char* cd, const char* name) {
    return Raised([&] {
      Q()->Append();
      if (*cd) Q()->FieldByName("DS_CD")->SetText(QString::fromUtf8(cd));
      if (*name) Q()->FieldByName("DS_NAME")->SetText(QString::fromUtf8(name));
      Q()->Post();
    });
  };
  // The refusal raises without a text of its own and puts its words in a message box, hence the
  // separate check of the recorder. The rejected record stays in insert state until Cancel drops
  // it.
  EXPECT_EQ(post("", "N"), "(silent)");
  Q()->Cancel();
  EXPECT_EQ(post("C00", ""), "(silent)");
  Q()->Cancel();
  EXPECT_EQ(boxes.Texts(), QStringList({"Не указано значение 'Код'", "Не указано значение 'Наименование'"}));
  EXPECT_EQ(post("C00", "N"), QString());
  const int top = Current();
  // With no parent the joined code and name are the row's own, at level 0.
  EXPECT_EQ(Joined(top), "C00|C00|N|0");
  Win->actLevelDown->trigger();
  EXPECT_EQ(Win->Level, 1);
  EXPECT_EQ(post("1", "M"), QString());
  // The row was appended one level down, so it took C00 as parent. Code "1" gives C001 without the
  // dot and C00.1 with it, the names are joined by ": ", and the level is 0 + 1.
  EXPECT_EQ(Joined(Current()), "C001|C00.1|N: M|1");
  EXPECT_EQ(Q()->FieldByName("DS_CD_PAR")->AsString(), "C00");
  EXPECT_EQ(Win->lblDescr->text(), "C00.1 N: M");
}

TEST_F(DiagnsTest, LevelsAndTheTrail) {
  OpenWin();
  EXPECT_FALSE(Win->actLevelUp->isEnabled());
  Go(1);
  ASSERT_TRUE(Win->actLevelDown->isEnabled());
  Win->actLevelDown->trigger();
  ASSERT_EQ(Win->lstVwIdPar->topLevelItemCount(), 1);
  EXPECT_EQ(Win->lstVwIdPar->topLevelItem(0)->text(0), "A00: Кишечные (0 - 9)");
  EXPECT_TRUE(Win->actLevelUp->isEnabled());
  Go(10);
  Win->actLevelDown->trigger();
  EXPECT_EQ(Win->Level, 2);
  // The second trail entry is indented by seven spaces and shows the row's own code "0", not the
  // joined one.
  EXPECT_EQ(Win->lstVwIdPar->topLevelItem(1)->text(0), QString(7, ' ') + "0: Холера (0 - 9)");
  // Entering a level puts the cursor on a row of it; here 100 is the single child of 10.
  EXPECT_EQ(Current(), 100);
  // Back up stands on the row entered; going down from A00 and up stands on A00.
  Win->actLevelUp->trigger();
  EXPECT_EQ(Current(), 10);
  Win->actLevelDown->trigger();
  // The first trail entry leads back to the top, on the row entered first.
  Win->JumpToTrail(0);
  EXPECT_EQ(Win->Level, 0);
  // Jumping to an entry removes it and the deeper ones from the trail, so a jump to entry 0
  // empties the list.
  EXPECT_EQ(Win->lstVwIdPar->topLevelItemCount(), 0);
  EXPECT_EQ(Current(), 1);
  EXPECT_FALSE(Win->actLevelUp->isEnabled());
  // Under a parent that is no header the next level is closed, and a double click does nothing.
  Go(2);
  Win->actLevelDown->trigger();
  EXPECT_EQ(Win->Level, 1);
  Go(20);
  EXPECT_FALSE(Win->actLevelDown->isEnabled());
  // The signal is emitted on the grid directly, so this path is checked apart from the disabled
  // action. The level has to stay 1.
  emit Win->dbgEhDiagns->doubleClicked(Win->dbgEhDiagns->model()->index(0, 1));
  EXPECT_EQ(Win->Level, 1);
  Win->actLevelUp->trigger();
  EXPECT_EQ(Current(), 2);
}

TEST_F(DiagnsTest, TheChildFlagFollowsEveryChangeOfTheTree) {
  const auto flags = [this] {
    // LIST promises no order of its own, so the rows are sorted in an inner select to make the
    // string comparable.
    return Text("SELECT LIST(DS_ID || ':' || DS_HAS_CHLD, ' ') FROM (SELECT DS_ID, DS_HAS_CHLD FROM DIAGNS ORDER BY DS_ID)");
  };
  EXPECT_EQ(flags(), "1:1 2:1 10:1 11:0 20:0 21:0 100:0");
  // Plain SQL runs here with no window open, so the flag has to be kept by the database itself.
  // The order matters: row 301 names parent 300 before that row exists, and the flag of 300 must
  // still come out as 1.
  ExecCommitted({// a child written before its parent, then the parent
                 "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD) VALUES (301, 300, '1')",
                 "INSERT INTO DIAGNS (DS_ID, DS_CD) VALUES (300, 'C00')",
                 // a move empties the old parent and fills the new one
                 "UPDATE DIAGNS SET DS_ID_PAR = 11 WHERE DS_ID = 100",
                 // the last children deleted
                 "DELETE FROM DIAGNS WHERE DS_ID IN (20, 21)",
                 // a new key leaves the children under the old one
                 "UPDATE DIAGNS SET DS_ID = 5 WHERE DS_ID = 1"});
  // Row 10 lost 100 and drops to 0 while 11 gains it and rises to 1. Row 2 lost both children. Row
  // 5 is the former row 1: rows 10 and 11 still name parent 1, so it counts as childless.
  EXPECT_EQ(flags(), "2:0 5:0 10:0 11:1 100:0 300:1 301:0");
}

TEST_F(DiagnsTest, EditsAndMovesRebuildTheSubtree) {
  OpenWin();
  MsgRecorder boxes;
  TDtMdRefDiagns* dm = Win->DtMdRefDiagns;
  // A changed code reaches the descendants.
  Go(1);
  Win->actLevelDown->trigger();
  Go(10);
  Q()->Edit();
  Q()->FieldByName("DS_CD")->SetText("9");
  Q()->Post();
  // Row 10 lies under A00, so its new code "9" turns into A009 and A00.9.
  EXPECT_EQ(Joined(10), "A009|A00.9|Кишечные: Холера|1");
  // Row 100 was not edited. Its own code "1" is appended to the new code of its parent, which
  // gives A0091, with a dot before each level's part in the second form.
  EXPECT_EQ(Joined(100), "A0091|A00.9.1|Кишечные: Холера: Классическая|2");
  // A target that is a moved row or below one is refused, nothing moved.
  EXPECT_FALSE(dm->MoveDiagns({"1"}, 100, 2));
  EXPECT_EQ(boxes.Texts(), QStringList{"Запись не может быть перемещена в подчиненную ей запись!"});
  // A top-level row has a NULL parent, which COALESCE turns into the 0 compared here.
  EXPECT_EQ(Text("SELECT COALESCE(DS_ID_PAR, 0) FROM DIAGNS WHERE DS_ID = 1"), "0");
  boxes.Clear();
  // Two rows picked in the grid go under a node of level 2 chosen in the picker.
  Win->JumpToTrail(0);
  Go(2);
  Win->actLevelDown->trigger();
  // The Select flag adds to the selection without clearing it, so after the second call both rows
  // 20 and 21 are picked.
  Win->dbgEhDiagns->selectionModel()->select(Win->dbgEhDiagns->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Win->dbgEhDiagns->selectionModel()->select(Win->dbgEhDiagns->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // This leaf under 20 is written without joined columns and is not picked itself. It shows that a
  // move carries descendants along and fills in their codes.
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_LEV, DS_HEADER, DS_ENABLED, DS_DSP_UCH) VALUES "
                 "(200, 20, '5', 'Лист', 2, 0, 1, 0)"});
  // The handler is set up before the action is triggered, because the modal picker holds the test
  // inside trigger() until it is closed.
  OnModal<TfrmRefDiagnsTree>([](TfrmRefDiagnsTree* p) {
    QTreeWidgetItem* a00 = p->trVwDiagns->topLevelItem(0);
    EXPECT_EQ(a00->text(0), "A00: Кишечные");
    EXPECT_EQ(a00->childCount(), 0);  // filled on expansion
    a00->setExpanded(true);
    // Leaving by reject() closes the picker when the tree is not as expected; otherwise the modal
    // loop would keep running and the test would hang.
    if (a00->childCount() != 2) return p->reject();
    QTreeWidgetItem* cholera = a00->child(1);  // by code: "1" Тиф, then "9" Холера
    EXPECT_EQ(cholera->text(0), "A009: Холера");
    // The expand mark has to appear before the children are loaded. Row 10 has child 100 and shows
    // it, while the childless sibling does not.
    EXPECT_EQ(cholera->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(a00->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    cholera->setExpanded(true);
    if (cholera->childCount() != 1) return p->reject();
    // Making an item current is what fills KeyValue and KeyLevel, the target that OK hands to the
    // move.
    p->trVwDiagns->setCurrentItem(cholera->child(0));
    EXPECT_EQ(p->KeyValue.toInt(), 100);
    EXPECT_EQ(p->KeyLevel, 2);
    p->btnOk->click();
  });
  Win->actMove->trigger();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
  // Target 100 is A0091 at level 2, so the moved row with code "1" becomes A00911 at level 3.
  EXPECT_EQ(Joined(20), "A00911|A00.9.1.1|Кишечные: Холера: Классическая: Простой|3");
  EXPECT_EQ(Joined(21), "A00912|A00.9.1.2|Кишечные: Холера: Классическая: Опоясывающий|3");
  // The leaf follows its parent from level 2 to level 4. Its code A009115 has seven characters,
  // exactly the longest that is accepted.
  EXPECT_EQ(Joined(200), "A009115|A00.9.1.1.5|Кишечные: Холера: Классическая: Простой: Лист|4");
  EXPECT_EQ(Q()->RecordCount(), 0);  // B00 has no rows left
  // Moved with no node chosen: the top level, level 0.
  ASSERT_TRUE(dm->MoveDiagns({"21"}, VarNull(), 5));
  EXPECT_EQ(Joined(21), "2|2|Опоясывающий|0");
  // A row with children is refused after OK.
  Win->JumpToTrail(0);
  Go(1);
  EXPECT_EQ(Raised([this] { Q()->Delete(); }), "Удалить запись невозможно, т.к. для нее существуют подчиненные записи.\r(Удалите "
                                              "сначала подчиненные записи)");
  // The question is asked first and the children are looked for afterwards, so the user confirms
  // before seeing the refusal.
  EXPECT_EQ(boxes.Texts(), QStringList{"Удалить запись: A00 ?"});
  EXPECT_EQ(Count("DIAGNS", "WHERE DS_ID = 1"), 1);
}

// A chapter of the federal book (a header without a full code, as the
// ICD-10 load writes it) only groups its categories: a category edited in
// the window keeps its own code, and its subcategories theirs.
TEST_F(DiagnsTest, ACategoryUnderAChapterKeepsItsCode) {
  // Three linked rows: chapter 500, category 501 and subcategory 502. The chapter gets no DSUN_CD,
  // and its code "04" must not turn up in the codes below it. A00 in the seeded tree is the
  // opposite case, a parent whose code is passed on.
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DS_CD, DS_NAME, DS_HEADER, DS_LEV, DS_ENABLED, DS_DSP_UCH, DS_CD_JOIN, DS_NAME_JOIN) "
                 "VALUES (500, '04', 'Болезни эндокринной системы', 1, 0, 1, 0, '04', 'Болезни эндокринной системы')",
                 "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_HEADER, DS_LEV, DS_ENABLED, DS_DSP_UCH, DSUN_CD, "
                 "DS_CD_JOIN, DS_NAME_JOIN) VALUES (501, 500, 'E11', 'Диабет', 0, 1, 1, 0, 'E11', 'E11', 'Диабет')",
                 "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_HEADER, DS_LEV, DS_ENABLED, DS_DSP_UCH, DSUN_CD, "
                 "DS_CD_JOIN, DS_NAME_JOIN) VALUES (502, 501, '9', 'Без осложнений', 0, 2, 1, 0, 'E119', 'E11.9', "
                 "'Диабет: Без осложнений')"});
  OpenWin();
  MsgRecorder boxes;
  Go(500);
  Win->actLevelDown->trigger();
  Go(501);
  Q()->Edit();
  // Changing just the name is enough to rebuild the row and its subtree.
  Q()->FieldByName("DS_NAME")->SetText("Сахарный диабет 2 типа");
  Q()->Post();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
  // The chapter adds neither its code nor its name, which would have given 04E11, yet it still
  // counts as a level, so the category stays at 1.
  EXPECT_EQ(Joined(501), "E11|E11|Сахарный диабет 2 типа|1");
  // From the category down the usual joining applies: E11 and "9" give E119 and E11.9, with the
  // new name in front.
  EXPECT_EQ(Joined(502), "E119|E11.9|Сахарный диабет 2 типа: Без осложнений|2");
  // A new subcategory under it.
  Win->actLevelDown->trigger();
  Q()->Append();
  Q()->FieldByName("DS_CD")->SetText("8");
  Q()->FieldByName("DS_NAME")->SetText("С осложнениями");
  Q()->Post();
  // The appended row takes its prefix from category 501 and skips the chapter above it: E11 and
  // "8" give E11.8 at level 2.
  EXPECT_EQ(Joined(Current()), "E118|E11.8|Сахарный диабет 2 типа: С осложнениями|2");
}

// A joined code longer than its column is refused whole, never cut: by the
// edit whose descendants would outgrow it, and by the move.
TEST_F(DiagnsTest, JoinedCodesAreNeverCut) {
  // A leaf with a two-character code under row 21. B00234 fits in its present place but will not
  // fit below a longer parent.
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_LEV, DS_HEADER, DS_ENABLED, DS_DSP_UCH, DSUN_CD, "
                 "DS_CD_JOIN, DS_NAME_JOIN) VALUES (210, 21, '34', 'Лист', 2, 0, 1, 0, 'B00234', 'B00.2.34', 'Лист')"});
  OpenWin();
  TDtMdRefDiagns* dm = Win->DtMdRefDiagns;
  // The snapshot takes parent, codes and level of each row, so a partly applied edit or move would
  // show up as a difference.
  const QString all = "SELECT DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_CD_JOIN, DS_LEV FROM DIAGNS ORDER BY DS_ID";
  const auto rows = [this, all] { return SqlRows(Db(), all).join('\n'); };
  const QString before = rows();
  {
    MsgRecorder boxes;
    Go(1);
    Win->actLevelDown->trigger();
    Go(10);
    Q()->Edit();
    // The edited row alone would fit: A00 and 0123 make A000123, seven characters. Its child 100
    // adds "1" and reaches eight, so the post is refused because of the descendant.
    Q()->FieldByName("DS_CD")->SetText("0123");
    EXPECT_EQ(Raised([this] { Q()->Post(); }), "Код диагноза A0001231 длиннее 7 символов!");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    // The edited row itself is unchanged as well, so the refusal takes back the whole post and not
    // just the rebuild of the children.
    EXPECT_EQ(rows(), before);
  }
  {
    MsgRecorder boxes;
    // Target 100 is A0001, so row 21 would become A00012 and still fit. Its leaf adds 34 and makes
    // A0001234, eight characters. Unlike the post, which raises the text, the move shows it in a
    // box and returns false.
    EXPECT_FALSE(dm->MoveDiagns({"21"}, 100, 2));
    EXPECT_EQ(boxes.Texts(), QStringList{"Код диагноза A0001234 длиннее 7 символов!"});
    EXPECT_EQ(rows(), before);
  }
}

TEST_F(DiagnsTest, PrintAndMenu) {
  auto* w = Open<TfrmRefDiagns>("Справочник|Регламентированный|Диагноз (M001)");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Диагноз");
  EXPECT_FALSE(w->AutoEdit);
  ASSERT_TRUE(w->DtMdRefDiagns->IBqryDiagns->Locate("DS_ID", 2));
  MsgRecorder boxes;
  {
    // The double stands in for the report engine and records its calls. It must be alive while the
    // action runs, hence the block around it.
    TReportDouble report(QStringLiteral("DiagnsLst.fr3"));
    w->actPrint->trigger();
    // The report learns which diagnosis to print from this global, set from the current row.
    EXPECT_EQ(gReportPrm.DSId, 2);
    const QString calls = report.Calls();
    EXPECT_TRUE(calls.contains("Brindle.RunReport077")) << calls.toStdString() << boxes.Texts().join('|').toStdString();
  }
  w->resize(784, 455);
  SaveScreenshot(*w, "frmRefDiagns");
}

// --------------------------------------------------------------- V001

class OperTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // One valid service, one ended in 2019, and one whose code contains the Cyrillic letter
    // U+0411. The generator is moved to 100 so that ids it hands out do not collide with the fixed
    // ones.
    ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A16.20.001', 'Первая', "
                   "'01.01.2000')",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END) VALUES (2, 'A16.20.002', "
                   "'Закончена', '01.01.2000', '31.12.2019')",
                   QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (3, 'A16.2Б.003', "
                                  "'Кириллица', '01.01.2000')"),
                   "SET GENERATOR GEN_OPER_ID TO 100"});
  }
  void TearDown() override {
    // As in the first fixture, the window goes before the base fixture is torn down.
    Win.reset();
    RefWindowTest::TearDown();
  }
  void OpenWin() {
    Win = std::make_unique<TfrmRefOper>(nullptr, DtMdObj());
    Win->show();
    Win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
  }
  TDtMdRefOper* Dm2() { return Win->DtMdRefOper; }
  std::unique_ptr<TfrmRefOper> Win;
};

TEST_F(OperTest, CodesAreNormalisedCheckedAndDrawn) {
  OpenWin();
  MsgRecorder boxes;
  TDataSet* q = Dm2()->IBqryOper;
  EXPECT_EQ(q->RecordCount(), 2);  // the ended code is hidden
  // The box starts checked, so this click clears it and brings the ended service into the list.
  Win->chBxActual->click();
  EXPECT_EQ(q->RecordCount(), 3);
  q->Append();
  // The input starts with the Cyrillic small letter U+0430 and ends in a space. The field turns
  // the letter into Latin capital A and trims the space.
  q->FieldByName("OPER_CD")->SetText(QStringLiteral("\u0430""16.20.005 "));
  EXPECT_EQ(q->FieldByName("OPER_CD")->AsString(), "A16.20.005");
  // Two hex digits per character: 41 is Latin A, 31 is "1", 36 is "6", 2E is the dot. A look-alike
  // letter would show here as another byte.
  EXPECT_EQ(q->FieldByName("C_OPER_CD_HEX")->AsString(), "4131362E32302E303035");
  // U+0411 is not converted to a Latin letter, so the text is refused and the field keeps its
  // previous value, which the later post stores.
  EXPECT_EQ(Raised([q] { q->FieldByName("OPER_CD")->SetText(QStringLiteral("A16.2\u0411.005")); }),
            "Коды сомволов поля не соответствует кодировке 'EN'");
  EXPECT_EQ(Raised([q] { q->Post(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Не указано значение поля 'Наименование'");
  q->FieldByName("OPER_NAME")->SetText("Пятая");
  q->Post();
  // No start date was entered; 2020-01-01 was filled in for the new record.
  EXPECT_EQ(Text("SELECT OPER_CD || '|' || OPER_DT_BEG FROM OPERATION WHERE OPER_NAME = 'Пятая'"), "A16.20.005|2020-01-01");
  EXPECT_EQ(q->FieldByName("OPER_CD")->AsString(), "A16.20.005");
  // A Cyrillic code in the table: yellow on red, its byte in "Hex"; an ended one maroon.
  ASSERT_TRUE(q->Locate("OPER_ID", 3));
  // The Cyrillic letter shows as the single byte C1, its Windows-1251 value. The column is built
  // from one-byte text, as UTF-8 would give two bytes.
  EXPECT_EQ(q->FieldByName("C_OPER_CD_HEX")->AsString(), "4131362E32C12E303033");
  Win->dbgEhOper->clearFocus();
  // RecNo counts from 1 while grid rows count from 0.
  const int row3 = q->RecNo() - 1;
  const TDBGridEh::TCellParams p = Win->dbgEhOper->CellParams(row3, q->FieldByName("OPER_CD"));
  EXPECT_EQ(p.Background, QColor(255, 0, 0));
  EXPECT_EQ(p.Text, QColor(255, 255, 0));
  ASSERT_TRUE(q->Locate("OPER_ID", 2));
  // The colour of an ended service is checked on the name column, so it is not confined to the
  // code cell.
  EXPECT_EQ(Win->dbgEhOper->CellParams(q->RecNo() - 1, q->FieldByName("OPER_NAME")).Text, QColor(128, 0, 0));
}

TEST_F(OperTest, DetailListsAndTheDependencyRefusal) {
  // Service 4 is the partner that the combination below looks up by its code.
  ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (4, 'B01.001.001', 'Прием', "
                 "'01.01.2000')"});
  OpenWin();
  MsgRecorder boxes;
  TDataSet* oper = Dm2()->IBqryOper;
  ASSERT_TRUE(oper->Locate("OPER_ID", 1));
  // Labour units.
  TDataSet* uet = Dm2()->IBqryOperUET;
  uet->Append();
  uet->FieldByName("OPERUT_AGE_BEG")->SetText("0.5");
  uet->FieldByName("OPERUT_AGE_END")->SetText("17");
  EXPECT_EQ(Raised([uet] { uet->Post(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Не указано значение поля 'УЕТ'");
  uet->FieldByName("OPERUT_QTTY")->SetText("1.25");
  uet->Post();
  EXPECT_EQ(Count("OPERATIONUET", "WHERE OPER_ID = 1 AND OPERUT_AGE_BEG = 0.5 AND OPERUT_QTTY = 1.25"), 1);
  // Implant periods.
  TDataSet* impl = Dm2()->IBqryOperImpl;
  impl->Append();
  // This is what an empty date mask leaves behind. It has to count as no date, so the post reports
  // the field as missing.
  impl->FieldByName("OPERIMPL_DT_BEG")->SetText("  .  .    ");
  EXPECT_EQ(Raised([impl] { impl->Post(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Не указано значение поля 'Дата нач'");
  impl->FieldByName("OPERIMPL_DT_BEG")->SetText("01.02.2020");
  impl->Post();
  EXPECT_EQ(Count("OPERATIONIMPLANT", "WHERE OPER_ID = 1"), 1);
  // Combinations: a typed code is validated and brings its service.
  TDataSet* cmbn = Dm2()->IBqryOperCombined;
  cmbn->Append();
  EXPECT_EQ(cmbn->FieldByName("OPERCMBN_DT_BEG")->AsDate(), QDate(2020, 1, 1));
  EXPECT_TRUE(Raised([cmbn] { cmbn->FieldByName("OPERCMBN_CD")->SetText("A99.99"); }).contains("не найдено"));
  // The unknown code was refused when it was typed and left the field empty, so the post now
  // complains of a missing code.
  EXPECT_EQ(Raised([cmbn] { cmbn->Post(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Не указано значение поля 'Код сочетанной операции'");
  // The first letter is a small Cyrillic one. It is normalised to Latin B before the lookup,
  // otherwise B01.001.001 would not be found.
  cmbn->FieldByName("OPERCMBN_CD")->SetText("в01.001.001");
  EXPECT_EQ(cmbn->FieldByName("OPERCMBN_NAME")->AsString(), "Прием");
  cmbn->Post();
  // The table stores the id of the partner service, not the code that was typed.
  EXPECT_EQ(Text("SELECT OPER_ID_CMBN FROM OPERATIONCOMBINED WHERE OPER_ID = 1"), "4");
  // Delete questions.
  boxes.Clear();
  boxes.SetAnswer(false);
  // A declined question stops the delete by raising without a text, so the rows stay for the
  // dependency checks below.
  for (TDataSet* ds : {uet, impl, cmbn}) EXPECT_EQ(Raised([ds] { ds->Delete(); }), "(silent)");
  // The question quotes the values as displayed: the typed 0.5 and 17 appear with two decimals.
  EXPECT_EQ(boxes.Texts(), QStringList({"Удалить запись с Возр нач: 0.50, Возр кон: 17.00, УЕТ 1.25 ?",
                                        "Удалить запись с Дата нач: 01.02.2020 ?",
                                        "Удалить запись с Код сочетанной операции: B01.001.001, Дата нач: 01.01.2020 ?"}));
  // A service with labour units is refused by its dependency check.
  boxes.Clear();
  boxes.SetAnswer(true);
  const QString refused = Raised([oper] { oper->Delete(); });
  EXPECT_TRUE(refused.startsWith("Существуют зависимые объекты в таблице \"")) << refused.toStdString();
  EXPECT_EQ(boxes.Texts().first(), "Удалить запись с Код: A16.20.001?");
  EXPECT_TRUE(refused.endsWith("(OPERATIONIMPLANT)")) << refused.toStdString();
  // The refusal names one table at a time. With the implant period gone, the next attempt stops at
  // the labour units.
  impl->Delete();
  EXPECT_TRUE(Raised([oper] { oper->Delete(); }).endsWith("(OPERATIONUET)"));
  EXPECT_EQ(Count("OPERATION", "WHERE OPER_ID = 1"), 1);
  uet->Delete();
  // The combination row still exists, as its deletion was declined above, and it does not block
  // the service.
  oper->Delete();
  EXPECT_EQ(Count("OPERATION", "WHERE OPER_ID = 1"), 0);
}

// A record template's item names an operation: the entity and the window
// refuse its delete; without it the window takes the operation's pairs (on
// either side) along.
TEST_F(OperTest, TheWindowRefusesATemplateItemAndTakesThePairsAlong) {
  // Operation 1 is named by a template item and stands on the left side of one pair and on the
  // right side of the other.
  ExecCommitted({"INSERT INTO EPMRTPITM (EPMRTPITM_ID, OPER_ID) VALUES (1, 1)",
                 "INSERT INTO OPERATIONCOMBINED (OPERCMBN_ID, OPER_ID, OPER_ID_CMBN) VALUES (1, 1, 3)",
                 "INSERT INTO OPERATIONCOMBINED (OPERCMBN_ID, OPER_ID, OPER_ID_CMBN) VALUES (2, 3, 1)"});
  TOper entity(DtMdObj());
  // The entity needs just the id. After the check has run, the finding is read from HasDependents
  // and LastError.
  entity.SetId(1);
  ASSERT_TRUE(entity.CheckDependents());
  EXPECT_TRUE(entity.HasDependents());
  EXPECT_EQ(entity.LastError(), "Для текущей записи существует зависимая запись в таблице EPMRTPITM.");
  OpenWin();
  MsgRecorder boxes;
  boxes.SetAnswer(true);
  TDataSet* oper = Dm2()->IBqryOper;
  ASSERT_TRUE(oper->Locate("OPER_ID", 1));
  EXPECT_EQ(Raised([oper] { oper->Delete(); }), "Для текущей записи существует зависимая запись в таблице EPMRTPITM.");
  EXPECT_EQ(Count("OPERATION", "WHERE OPER_ID = 1"), 1);
  // The pairs must survive a refused delete, so they may not be removed before the template check
  // has passed.
  EXPECT_EQ(Count("OPERATIONCOMBINED"), 2);
  ExecCommitted({"DELETE FROM EPMRTPITM"});
  ASSERT_TRUE(oper->Locate("OPER_ID", 1));
  oper->Delete();
  EXPECT_EQ(Count("OPERATION", "WHERE OPER_ID = 1"), 0);
  EXPECT_EQ(Count("OPERATIONCOMBINED"), 0);
  // Just the pair rows go; the partner operation itself stays.
  EXPECT_EQ(Count("OPERATION", "WHERE OPER_ID = 3"), 1);
}

TEST_F(OperTest, MenuAndScreenshot) {
  auto* w = Open<TfrmRefOper>("Справочник|Регламентированный|Номенклатура медицинских услуг (V001)");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Номенклатура медицинских услуг (V001)");
  EXPECT_TRUE(w->chBxActual->isChecked());
  ExecCommitted({"INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY) VALUES "
                 "(1, 1, 0, 17, 1.5)"});
  // The labour unit row was inserted behind the open window, so the lists are reloaded before the
  // picture is taken.
  w->actRefreshDS->trigger();
  w->resize(930, 578);
  SaveScreenshot(*w, "frmRefOper");
}

}  // namespace
