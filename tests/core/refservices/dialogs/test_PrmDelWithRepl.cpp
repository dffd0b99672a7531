// The delete-with-replacement dialog of the reference data modules: the
// message and list it is given, the list enabled only while the box is
// ticked, and the replacement key it hands back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include "UframeCmbBox.h"
#include <QLabel>
#include <QPushButton>

#include "AppType.h"
#include "MsgRecorder.h"
#include "PrmDelWithRepl.h"
#include "StrList.h"
#include "VarUtils.h"

namespace {

TEST(PrmDelWithRepl, HandsBackTheChosenKeyOrMinusOne) {
  struct Case {
    const char* name;
    bool checked;
    int item;          // chosen item, -1 none
    QString expected;  // ReplValue as text after OK
  };
  const Case cases[] = {
      {"replacement chosen", true, 1, "12"},
      {"ticked, nothing chosen", true, -1, "-1"},
      {"not ticked: the value stays", false, 0, ""},
  };
  TStringList list(true);
  list.AddObject("10, Первый", new TCdVar(10));
  list.AddObject("12, Второй", new TCdVar(12));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgRecorder msgs;
    TfrmPrmDelWithRepl dlg;
    dlg.SetMsgText(QStringLiteral("Удалить запись ?\rКод: 7"));
    dlg.SetReplLst(&list);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Параметры удаления");
    EXPECT_EQ(dlg.lblMsg->text(), "Удалить запись ?\rКод: 7");
    ASSERT_EQ(dlg.cmbBxLstRepl->count(), 2);
    EXPECT_FALSE(dlg.cmbBxLstRepl->isEnabled());
    dlg.chBxDelWithReplace->setChecked(c.checked);
    EXPECT_EQ(dlg.cmbBxLstRepl->isEnabled(), c.checked);
    dlg.cmbBxLstRepl->setCurrentIndex(c.item);
    dlg.btnOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.DelWithReplace, c.checked);
    EXPECT_EQ(VarToStr(dlg.ReplValue), c.expected);
    EXPECT_TRUE(msgs.Boxes().empty());
  }
}

}  // namespace
