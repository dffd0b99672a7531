// The commands that read a file or write rows are known by what they do.
// Each registered class is opened through the window walk and each of its
// enabled commands run once on its first row (every box answered Yes but a
// deletion's, every other modal dialog cancelled): a command that shows an
// open dialog (a QFileDialog accepting an open, a file or a folder, or the
// classifier's folder dialog) is a file command and must be a row of
// FileCommandRows(), which the service program runs twice at once on two
// workstations (EveryFileCommandTwiceAtOnce); a command found without its
// row fails, and so does a row whose window no longer has its command. Each
// menu row that runs work is run once too: one that writes rows or asks for
// a file must be a row as well.
#include "DbFixture.h"
#include "FileCommandRows.h"
#include "MenuCmd.h"
#include "MsgRecorder.h"
#include "OperationLock.h"
#include "SqlRows.h"
#include "WindowWalker.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QAbstractButton>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The row of a found command runs it twice at once on two workstations
// (EveryFileCommandTwiceAtOnce, the service program): it takes a lock kind,
// or names the key that keeps it single.
bool RowTakesALockOrAKey(const TFileCommandRow& r) {
  return r.UniqueKey || OperationLockKinds().contains(r.LockKind());
}

// A dialog asking for a file or folder to read: Qt's, accepting an open, or
// the classifier's folder dialog.
bool IsOpenDialog(const QDialog* d) {
  if (auto* f = qobject_cast<const QFileDialog*>(d)) return f->acceptMode() == QFileDialog::AcceptOpen;
  return qstrcmp(d->metaObject()->className(), "TfrmDirKLADR") == 0;
}

class FileCommands : public TWalkTest, public testing::WithParamInterface<std::string> {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The walk's fill, with a record template and an examination kind, the
    // rows the template windows' loads act on.
    StartWalk(WalkFill(31) + QStringList{
                                            "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES "
                                            "(1, 10, 'Терапия')",
                                            "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG) "
                                            "VALUES (1, 'Осмотр', 1, '2020-01-01')",
                                            "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Первичный')"},
              QStringLiteral(CORVINA_BIN_DIR));
  }
};

TEST_P(FileCommands, EachOpenDialogCommandIsKnown) {
  const QString cls = QString::fromStdString(GetParam());
  // Every box answered Yes, but a deletion's question No: the first row
  // stays for the commands run after it.
  MsgRecorder boxes(true);
  boxes.OnBox([&boxes](const MsgRecorder::Box& box) {
    boxes.SetAnswer(!box.Text.contains(QStringLiteral("удал"), Qt::CaseInsensitive));
  });
  std::set<QString> found;
  QSet<QString> commands;  // every command of the window: its actions, and its buttons by name
  const TWalkResult r = WalkClass(*Main, cls, TWalkDialogs::Accept, [&](QWidget* window) {
    const QSet<QWidget*> kept = TDailyMain::Visible();
    QString running;
    QTimer modal;
    modal.setInterval(0);
    QObject::connect(&modal, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || kept.contains(d)) return;
      if (IsOpenDialog(d)) found.insert(running);
      d->reject();
      if (d->isVisible()) d->hide();
    });
    modal.start();
    WalkFirstRow(window);
    for (const QAction* a : window->findChildren<QAction*>()) commands << WindowCommandName(a);
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) commands << b->objectName();
    for (const QPointer<QAction>& a : WalkCommands(window)) {
      if (!a || !a->isEnabled() || !a->isVisible()) continue;
      // The window's own (its popup menus' too), not a window's opened on the way.
      const auto* owner = qobject_cast<QWidget*>(a->parent());
      if (owner && owner->window() != window && owner->window()->windowType() != Qt::Popup) continue;
      if (!window->isVisible()) break;
      running = WindowCommandName(a);
      a->trigger();
      QCoreApplication::processEvents();
    }
    modal.stop();
  });
  if (const char* why = NotWalkedYet(cls)) {
    ASSERT_FALSE(r.Visited) << cls.toStdString() << " is walked now: its entry (" << why << ") is stale";
    GTEST_SKIP() << "not walked yet: " << why;
  }
  ASSERT_TRUE(r.Visited) << r.Why.toStdString();
  for (const QString& c : found) {
    const TFileCommandRow* row = FindWindowCommandRow(cls, c);
    EXPECT_TRUE(row) << cls.toStdString() << "." << c.toStdString()
                     << " shows an open dialog and is no row of FileCommandRows(): its writes are not run twice at "
                        "once on two workstations";
    if (row) {
      EXPECT_TRUE(RowTakesALockOrAKey(*row)) << row->Label().toStdString() << ": " << row->LockKind().toStdString()
                                             << " is no lock kind, and no key keeps it single";
    }
  }
  for (const TFileCommandRow& row : FileCommandRows())
    if (row.Way == 'W' && row.Target == cls) {
      EXPECT_TRUE(commands.contains(row.Command))
          << row.Label().toStdString() << " is a row, yet its window has no such command: the row is stale";
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, FileCommands, testing::ValuesIn(WalkedClasses()), WalkedClassName);

// Every window command of FileCommandRows() is of a class the walk opens,
// so that its case above finds it again.
TEST(FileCommandRowsOfWindows, EachIsOfAWalkedClass) {
  const std::vector<std::string> walked = WalkedClasses();
  for (const TFileCommandRow& row : FileCommandRows()) {
    if (row.Way != 'W') continue;
    const bool registered = std::find(walked.begin(), walked.end(), row.Target.toStdString()) != walked.end();
    EXPECT_TRUE(registered && !NotWalkedYet(row.Target)) << row.Label().toStdString() << ": its class is not walked";
  }
}

}  // namespace

namespace {

// The menu rows that run work: service operations, windows, dialogs and the
// classifier's commands (the program's own close, help, about and history
// write nothing).
std::vector<int> WorkRows() {
  std::vector<int> out;
  const auto& table = MenuCmdTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const TMenuCmd& cmd = table[i];
    if (!QByteArray("PFWBMX").contains(cmd.Way)) continue;
    if (cmd.Way == 'X' && !MenuCmdHasOpt(cmd, "kladr")) continue;
    out.push_back(int(i));
  }
  return out;
}

class FileCommandMenuRows : public TWalkTest, public testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    DbTest::SetUp();
    StartWalk(WalkFill(31), QStringLiteral(CORVINA_BIN_DIR));
  }
};

// A menu row that writes rows (the engine's count of this attachment's
// inserts, updates and deletes), run once with its dialogs' defaults (an open
// dialog cancelled, every box Yes), or asks for a file, is a row of
// FileCommandRows() (a service operation by its code, a main-window command
// by its caption, a window by a command of its class), run twice at once by
// EveryFileCommandTwiceAtOnce.
TEST_P(FileCommandMenuRows, Row) {
  const TMenuCmd& cmd = MenuCmdTable()[size_t(GetParam())];
  MsgRecorder boxes(true);
  // The substitutions' own checks of a dialog confirmed with its empty
  // defaults show their boxes inside the work call, which holds the kind.
  static const std::set<int> checksInsideTheWork = {12, 19, 26, 30, 31, 32, 33};
  if (cmd.Way == 'P' && checksInsideTheWork.count(cmd.Code))
    boxes.AllowBoxesUnderLock("the library's checks of its dialog's values, shown inside the work call that holds the kind");
  QSet<QString> confirmed;
  bool asked = false;
  QTimer modal;
  modal.setInterval(0);
  QObject::connect(&modal, &QTimer::timeout, [&] {
    QPointer<QDialog> d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    const QString name = QString::fromLatin1(d->metaObject()->className());
    if (IsOpenDialog(d)) asked = true;
    if (!IsOpenDialog(d) && !confirmed.contains(name)) {
      confirmed.insert(name);
      QPushButton* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
      if (auto* box = d->findChild<QDialogButtonBox*>(); !ok && box) ok = box->button(QDialogButtonBox::Ok);
      if (ok) ok->click();
    }
    if (d && d->isVisible()) d->reject();
    if (d && d->isVisible()) d->hide();
  });
  const QMap<QString, TTableReads> before = AttachmentTableReads(Db());
  const QSet<QWidget*> shown = TDailyMain::Visible();
  modal.start();
  Main->W->RunCommand(cmd);
  QCoreApplication::processEvents();
  modal.stop();
  TDailyMain::CloseWindows(TDailyMain::Visible() - shown);
  const QMap<QString, TTableReads> after = AttachmentTableReads(Db());
  QStringList wrote;
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    if (it.key() != QLatin1String("OPERRUN") && it.value().Writes > before.value(it.key()).Writes) wrote << it.key();
  RecordProperty("Wrote", wrote.join(' ').toStdString());
  const TFileCommandRow* row = nullptr;
  if (cmd.Way == 'P' || cmd.Way == 'X') {
    row = FindMenuCommandRow(cmd.Way, cmd.Code, MenuCmdPath(cmd).last().trimmed());
  } else {
    for (const TFileCommandRow& r : FileCommandRows())
      if (r.Way == 'W' && r.Target == QLatin1String(cmd.Target)) row = &r;
  }
  if (!wrote.isEmpty() || asked) {
    EXPECT_NE(row, nullptr) << cmd.Path << (asked ? " asks for a file" : "") << (wrote.isEmpty() ? "" : " writes ")
                            << wrote.join(", ").toStdString()
                            << " and is no row of FileCommandRows(): it is not run twice at once on two workstations";
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, FileCommandMenuRows, testing::ValuesIn(WorkRows()),
                         [](const testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

}  // namespace
