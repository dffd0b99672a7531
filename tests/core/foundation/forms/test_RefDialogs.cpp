// The small shared dialogs: the date and time range frames, the widening
// combo frame, the check list of parameter objects over a real query and
// the lazy tree picker.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QTreeWidget>

#include "AppProc.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DLstObjParam.h"
#include "DMObj.h"
#include "DTools2Win.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "RefTree.h"
#include "UframeCmbBox.h"
#include "UframeDtBegDtEnd.h"
#include "UframeTmBegTmEnd.h"

namespace {

// Drives the shared frames and dialogs through their own widgets and turns each failure into text
// that can be compared. ExitMessage catches what a direct call throws and gives an empty string
// when nothing is thrown, while ErrorCatcher collects errors raised during Qt event handling and
// MsgRecorder keeps the message boxes. A modal dialog blocks its caller, so a test arms OnModal
// first, with a lambda that inspects the dialog and clicks a button, and then makes the call that
// opens it. What the dialog returned is checked after that call.
QString ExitMessage(const std::function<void()>& exitFrame) {
  try {
    exitFrame();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

TEST(RangeFrames, EqualValuesPassAndAReversedRangeKeepsTheStoredOnes) {
  TframeDtBegDtEnd dates;
  dates.FrameEnter();  // nothing set: both pickers show 31.12.1899
  EXPECT_EQ(dates.dtTmPckDtBeg->date(), QDate(1899, 12, 31));
  EXPECT_EQ(dates.dtTmPckDtEnd->date(), QDate(1899, 12, 31));
  struct DateCase {
    QDate beg, end;
    QString message;
  };
  const DateCase dateCases[] = {
      {QDate(2024, 3, 1), QDate(2024, 3, 1), ""},
      {QDate(2024, 3, 2), QDate(2024, 3, 1), "Значение конечной даты должно быть больше или равно начальной"},
      {QDate(2024, 1, 1), QDate(2024, 12, 31), ""},
  };
  // These carry the last accepted range from case to case. The second case is reversed, so after
  // it the frame must still hold 1 March 2024 at both ends, as the first case left it.
  QDate storedBeg, storedEnd;
  for (const DateCase& c : dateCases) {
    SCOPED_TRACE(c.message.toStdString());
    dates.dtTmPckDtBeg->setDate(c.beg);
    dates.dtTmPckDtEnd->setDate(c.end);
    EXPECT_EQ(ExitMessage([&] { dates.FrameExit(); }), c.message);
    if (c.message.isEmpty()) storedBeg = c.beg, storedEnd = c.end;
    EXPECT_EQ(dates.DtBeg, storedBeg);
    EXPECT_EQ(dates.DtEnd, storedEnd);
  }

  TframeTmBegTmEnd times;
  times.SetTmBeg(QTime(9, 0));
  times.FrameEnter();
  EXPECT_EQ(times.dtTmPckDtBeg->time(), QTime(9, 0));
  // The end time was never set and shows as midnight, so it has to be raised to 9:00 before the
  // range can pass.
  EXPECT_EQ(times.dtTmPckDtEnd->time(), QTime(0, 0));
  times.dtTmPckDtEnd->setTime(QTime(9, 0));
  EXPECT_EQ(ExitMessage([&] { times.FrameExit(); }), "");
  // One minute past the end is enough to be refused; the frame then still holds 9:00 for both ends
  // from the exit before.
  times.dtTmPckDtBeg->setTime(QTime(9, 1));
  EXPECT_EQ(ExitMessage([&] { times.FrameExit(); }),
            "Значение времени окончания должно быть больше или равно времени начала");
  EXPECT_EQ(times.TmBeg, QTime(9, 0));
  EXPECT_EQ(times.TmEnd, QTime(9, 0));
}

TEST(RangeFrames, LeavingTheFrameReportsAReversedRange) {
  ErrorCatcher errors;
  QWidget host;
  auto* lay = new QVBoxLayout(&host);
  auto* frame = new TframeDtBegDtEnd(&host);
  // The button gives the focus a place to go outside the frame.
  auto* other = new QPushButton("x", &host);
  lay->addWidget(frame);
  lay->addWidget(other);
  frame->SetDtBeg(QDate(2024, 5, 2));
  frame->SetDtEnd(QDate(2024, 5, 1));
  host.show();
  host.activateWindow();
  // Focus events reach the widgets of an active window, so without this wait the steps below could
  // run without entering or leaving the frame.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  frame->dtTmPckDtBeg->setFocus();  // entering shows the stored values
  EXPECT_EQ(frame->dtTmPckDtBeg->date(), QDate(2024, 5, 2));
  // The exit check runs here inside Qt's focus handling, so its error is looked for in the catcher
  // and not in a catch block.
  other->setFocus();
  EXPECT_EQ(errors.Messages, QStringList{"Значение конечной даты должно быть больше или равно начальной"});
}

TEST(FrameCmbBox, DropDownWidensToTheWidestItem) {
  TframeCmbBox frame;
  frame.CmbBox->addItems({"a", "Очень длинное наименование программы услуг"});
  frame.show();
  frame.CmbBoxDropDown();
  EXPECT_EQ(frame.CmbBox->view()->minimumWidth(), ComboBoxMaxTextWidth(frame.CmbBox) + 25);
}

class LstObjParamTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The rows are committed because the query reads them through the separate read transaction
    // set below. In key order 5, 7 and 9 get the list indexes 0, 1 and 2.
    ExecCommitted({"INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (5, 'Пятая')",
                   "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (7, 'Седьмая')",
                   "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (9, 'Девятая')"});
    Qry.SetDatabase(Db());
    Qry.SetTransaction(DtMdObj()->IBTrRead());
  }
  // The checked keys when the dialog opens on idSet; then checks `check`
  // (indexes; empty keeps) and presses OK, or Cancel.
  QString Run(const QString& sql, QString& idSet, const std::vector<int>& check, bool ok, bool& result) {
    QString checkedAtShow;
    // The lambda has to be armed before SelectLstObjParam, which does not return until the dialog
    // is closed. It may capture locals by reference because it runs during that call.
    OnModal<TdlgLstObjParam>([&](TdlgLstObjParam* dlg) {
      QStringList keys;
      for (int i = 0; i < dlg->chLstBxObjDescrLst->Count(); ++i)
        if (dlg->chLstBxObjDescrLst->Checked(i))
          keys << static_cast<TObjParam*>(dlg->chLstBxObjDescrLst->ItemObject(i))->Key;
      checkedAtShow = keys.join(',');
      if (!check.empty()) {
        // Clearing first makes the given indexes the whole choice, not an addition to the rows
        // checked when the dialog opened.
        dlg->spBtnUnCheckAll->click();
        for (int i : check) dlg->chLstBxObjDescrLst->SetChecked(i, true);
      }
      (ok ? dlg->btnOk : dlg->btnCancel)->click();
    });
    result = SelectLstObjParam(sql, &Qry, idSet, "Цель");
    // The query must be closed again after OK and after Cancel alike; the next run gives it its
    // SQL anew.
    EXPECT_FALSE(Qry.Active());
    return checkedAtShow;
  }
  TIBQuery Qry;
  const QString Sql = "SELECT HSPGL_CD, HSPGL_NAME FROM HOSPGOAL ORDER BY HSPGL_CD";
};

TEST_F(LstObjParamTest, TheChoiceTravelsAsAnIdSet) {
  struct Case {
    const char* name;
    QString sql;
    QString idSet;
    std::vector<int> check;
    bool ok;
    QString shown, result;
  };
  // On OK the text is rebuilt from the checked rows: 42 has no row and drops out of "5,9,42",
  // which comes back as "5, 9". Checking every row gives "-1", except in a list of one row, where
  // the key itself, "7", is returned. Cancel leaves the caller's text as it was.
  const Case cases[] = {
      {"with and without the blank", Sql, "5, 9", {}, true, "5,9", "5, 9"},
      {"without the blank", Sql, "5,9,42", {}, true, "5,9", "5, 9"},
      {"all checked", Sql, "7", {0, 1, 2}, true, "7", "-1"},
      {"-1 checks every row", Sql, "-1", {}, true, "5,7,9", "-1"},
      {"one row of a one-row list", "SELECT HSPGL_CD, HSPGL_NAME FROM HOSPGOAL WHERE HSPGL_CD = 7", "-1", {}, true, "7", "7"},
      {"cancel keeps the text", Sql, "5", {0, 1}, false, "5", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, since the call rewrites the set in place and the table of cases is constant.
    QString idSet = c.idSet;
    bool result = false;
    EXPECT_EQ(Run(c.sql, idSet, c.check, c.ok, result), c.shown);
    EXPECT_EQ(result, c.ok);
    EXPECT_EQ(idSet, c.result);
  }
}

TEST_F(LstObjParamTest, AOneColumnQueryIsRefused) {
  ErrorCatcher errors;
  QString idSet = "5";
  // No OnModal is armed, because the query is refused before a dialog opens: the result is false,
  // the set stays as it was and the error goes to the handler.
  EXPECT_FALSE(SelectLstObjParam("SELECT HSPGL_CD FROM HOSPGOAL", &Qry, idSet, "Цель"));
  EXPECT_EQ(idSet, "5");
  ASSERT_EQ(errors.Messages.size(), 1);
  EXPECT_TRUE(errors.Messages.first().contains("два столбца"));
  EXPECT_FALSE(Qry.Active());
}

// A tree of two roots; the first has two children, each a leaf.
QTreeWidgetItem* Node(QTreeWidgetItem* parent, QTreeWidget* tree, int id, qint16 level, bool lazy) {
  // Without a parent the node becomes a root of the tree. Either way Qt's tree owns it, so the
  // caller must not delete the returned pointer.
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, QString::number(id));
  auto* data = new TNodeData();
  data->Id = id;
  data->Level = level;
  SetTreeNodeData(node, data);
  // The node has no children yet, and Qt would draw no expander for it; the forced indicator marks
  // it as a branch that can be opened.
  if (lazy) node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return node;
}

TEST(RefTree, LazyChildrenThePickedKeyAndLevel) {
  MsgRecorder msgs;
  ErrorCatcher errors;
  int fills = 0;
  TfrmRefTree dlg;
  dlg.OnFillRoot = [&](TfrmRefTree*, QTreeWidget* tree) {
    ++fills;
    Node(nullptr, tree, 1, 0, true);
    Node(nullptr, tree, 2, 0, true);
  };
  dlg.OnFillNode = [](TfrmRefTree*, QTreeWidget* tree, QTreeWidgetItem* node) {
    if (dynamic_cast<TNodeData*>(TreeNodeData(node))->Id == 2) throw Exception("Ошибка чтения ветви");
    // Children already present are kept, so expanding the node again does not add 11 and 12 twice.
    if (node->childCount()) return;
    Node(node, tree, 11, 1, false);
    Node(node, tree, 12, 1, false);
  };
  // The same dialog object runs twice, to show that a second exec builds the tree anew. The round
  // number is also the expected count of errors, since the catcher accumulates one failed branch
  // per run.
  for (int round : {1, 2}) {
    SCOPED_TRACE(round);
    OnModal<TfrmRefTree>([&](TfrmRefTree* d) {
      EXPECT_EQ(d->trVwRef->topLevelItemCount(), 2);  // refilled from scratch
      QTreeWidgetItem* first = d->trVwRef->topLevelItem(0);
      EXPECT_EQ(first->childCount(), 0);  // nothing loaded before it expands
      d->btnOk->click();                  // no node picked: refused
      EXPECT_EQ(msgs.Last(), "Не выбрана запись!");
      EXPECT_TRUE(d->isVisible());
      first->setExpanded(true);
      ASSERT_EQ(first->childCount(), 2);
      d->trVwRef->topLevelItem(1)->setExpanded(true);  // the callback throws: reported
      // The second child has id 12 and level 1, the values expected after exec.
      d->trVwRef->setCurrentItem(first->child(1));
      d->btnOk->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.KeyValue.toInt(), 12);
    EXPECT_EQ(dlg.KeyLevel, 1);
    EXPECT_EQ(dlg.trVwRef->topLevelItemCount(), 0);  // freed on hide
    EXPECT_EQ(errors.Messages.size(), round);
    // The key is cleared so that the second round cannot pass on the value picked in the first.
    dlg.KeyValue = VarNull();
  }
  EXPECT_EQ(fills, 2);
}

}  // namespace
