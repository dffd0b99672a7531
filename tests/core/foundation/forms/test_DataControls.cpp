// Routines of the data-aware controls: clearing the field behind a control,
// the operation-code field handler, the keyboard layout of code edits and
// clearing a tree with the objects of its nodes.
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DTools2Win.h"
#include "DataSetModel.h"
#include "FieldBinder.h"
#include "IBDatabase.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Patients with a lookup of their department: PODR_ID is the key behind the
// lookup field L_PODR.
class DataControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Podr.FieldDefs.Add("PODR_ID", ftInteger);
    Podr.FieldDefs.Add("PODR_NAME", ftString, 40);
    Podr.CreateDataSet();
    Podr.Append();
    Podr.FieldByName("PODR_ID")->SetAsInteger(3);
    Podr.FieldByName("PODR_NAME")->SetAsString("Терапия");
    Podr.Post();
    Prs.AddField("PRS_CD", ftInteger);
    Prs.AddField("PRS_SURNAME", ftString, 40);
    Prs.AddField("PRS_NOTE", ftString, 200);
    Prs.AddField("PODR_ID", ftInteger);
    TField* lk = Prs.AddField("L_PODR", ftString, 40, fkLookup);
    lk->LookupDataSet = &Podr;
    lk->KeyFields = "PODR_ID";
    lk->LookupKeyFields = "PODR_ID";
    lk->LookupResultField = "PODR_NAME";
    Prs.CreateDataSet();
    Prs.Append();
    Prs.FieldByName("PRS_CD")->SetAsInteger(1);
    Prs.FieldByName("PRS_SURNAME")->SetAsString("Сидоров");
    Prs.FieldByName("PRS_NOTE")->SetAsString("строка 1\nстрока 2");
    Prs.FieldByName("PODR_ID")->SetAsInteger(3);
    Prs.Post();
  }
  TClientDataSet Podr, Prs;
};

TEST_F(DataControlsTest, ClearDbControlFieldClearsTheFieldBehindTheControl) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  auto* memo = new QPlainTextEdit(&form);
  new TFieldBinder(edit, &Prs, "PRS_SURNAME");
  new TFieldBinder(memo, &Prs, "PRS_NOTE");
  ASSERT_EQ(edit->text(), "Сидоров");
  ClearDbControlField(edit);
  EXPECT_EQ(Prs.State(), dsEdit);
  EXPECT_TRUE(Prs.FieldByName("PRS_SURNAME")->IsNull());
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(Prs.FieldByName("PRS_NOTE")->IsNull());
  ClearDbControlField(memo);
  EXPECT_TRUE(Prs.FieldByName("PRS_NOTE")->IsNull());
  EXPECT_TRUE(memo->toPlainText().isEmpty());  // its lines are emptied too
  Prs.Post();

  // A grid clears the field of its current column; a lookup column its key.
  QTableView grid(&form);
  TDataSetModel model(&Prs);
  grid.setModel(&model);
  grid.setCurrentIndex(model.index(0, model.FieldColumn("L_PODR")));
  ASSERT_EQ(Prs.FieldByName("L_PODR")->AsString(), "Терапия");
  ClearDbControlField(&grid);
  EXPECT_TRUE(Prs.FieldByName("PODR_ID")->IsNull());
  EXPECT_EQ(Prs.FieldByName("PRS_CD")->AsInteger(), 1);
  Prs.Post();
  grid.setCurrentIndex(model.index(0, model.FieldColumn("PRS_CD")));
  ClearDbControlField(&grid);
  EXPECT_TRUE(Prs.FieldByName("PRS_CD")->IsNull());
  Prs.Cancel();

  // A dataset that cannot be modified, and a control without a field, are left alone.
  Prs.SetReadOnly(true);
  ClearDbControlField(&grid);
  EXPECT_EQ(Prs.State(), dsBrowse);
  EXPECT_EQ(Prs.FieldByName("PRS_CD")->AsInteger(), 1);
  QLineEdit unbound(&form);
  unbound.setText("x");
  ClearDbControlField(&unbound);
  EXPECT_EQ(unbound.text(), "x");
}

TEST_F(DataControlsTest, OperationCodeFieldTakesTheNormalForm) {
  TIBDatabase db;
  TDtMdObj obj(nullptr, &db);
  TField* cd = Prs.FieldByName("PRS_SURNAME");
  cd->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextOperCd, &obj);
  QWidget form;
  auto* edit = new QLineEdit(&form);
  new TFieldBinder(edit, &Prs, "PRS_SURNAME");
  struct Case { const char* typed; QVariant stored; } cases[] = {
      {" А16.07. 001.. ", "A16.07.001"}, {"В01.001.001", "B01.001.001"}, {"a01.01.001.", "A01.01.001"}, {"   ", VarNull()}};
  for (const Case& c : cases) {
    edit->setText(QString::fromUtf8(c.typed));
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(VarIsNull(cd->Value()), VarIsNull(c.stored)) << c.typed;
    if (!VarIsNull(c.stored)) {
      EXPECT_EQ(cd->AsString(), c.stored.toString()) << c.typed;
    }
  }
  Prs.Cancel();
}

// Key clicks as a keyboard with the Russian layout sends them: the key code
// of the capital letter and the letter typed.
void TypeKeys(QWidget* widget, const QString& typed) {
  for (const QChar ch : typed)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                        ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

TEST(KbdLayout, CodeEditTypesLatinLettersOnTheSameKeys) {
  QLineEdit edit;
  edit.show();
  KbdLayoutEng();
  KbdLayoutEng();  // a second call changes nothing
  TypeKeys(&edit, QStringLiteral("ФИСйцЖэБюхЁ.12"));
  EXPECT_EQ(edit.text(), "ABCqw:'<.[~.12");
  KbdLayoutRus();
  edit.clear();
  TypeKeys(&edit, QStringLiteral("Фи1"));
  EXPECT_EQ(edit.text(), "Фи1");
  KbdLayoutRus();  // already removed: nothing happens
}

// The mapping asked for while a code edit had the focus belongs to the
// edit's window: another window's keys type as the system's layout says, and
// so do every later window's once the edit's window is freed while the edit
// still had the focus (so no focus-out came).
TEST(KbdLayout, BelongsToTheWindowThatAskedForIt) {
  auto window = std::make_unique<QWidget>();
  auto* code = new QLineEdit(window.get());
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  code->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), code);
  KbdLayoutEng();
  TypeKeys(code, QStringLiteral("Я"));
  EXPECT_EQ(code->text(), "Z");
  QLineEdit other;
  other.show();
  TypeKeys(&other, QStringLiteral("Фи1"));
  EXPECT_EQ(other.text(), "Фи1");
  window.reset();
  other.clear();
  TypeKeys(&other, QStringLiteral("Фи1"));
  EXPECT_EQ(other.text(), "Фи1");
  KbdLayoutRus();

  // A window switching on a column or grid names itself, focused or not.
  QWidget grid;
  auto* cell = new QLineEdit(&grid);
  KbdLayoutEng(&grid);
  TypeKeys(cell, QStringLiteral("Я"));
  EXPECT_EQ(cell->text(), "Z");
  other.clear();
  TypeKeys(&other, QStringLiteral("Фи1"));
  EXPECT_EQ(other.text(), "Фи1");
  KbdLayoutRus();
}

// Counts the objects alive.
struct TNodeObj : TObject {
  explicit TNodeObj(int& alive) : Alive(alive) { ++Alive; }
  ~TNodeObj() override { --Alive; }
  int& Alive;
};

TEST(TreeView, ClearTreeViewFreesTheObjectOfEveryNode) {
  int alive = 0;
  QTreeWidget tree;
  for (int i = 0; i < 2; ++i) {
    auto* top = new QTreeWidgetItem(&tree, {QString::number(i)});
    SetTreeNodeData(top, new TNodeObj(alive));
    auto* child = new QTreeWidgetItem(top, {"child"});
    SetTreeNodeData(child, new TNodeObj(alive));
    SetTreeNodeData(new QTreeWidgetItem(child, {"leaf"}), new TNodeObj(alive));
    new QTreeWidgetItem(top, {"no object"});
  }
  ASSERT_EQ(alive, 6);
  ASSERT_NE(TreeNodeData(tree.topLevelItem(1)->child(0)), nullptr);
  ClearTreeView(&tree);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

}  // namespace
