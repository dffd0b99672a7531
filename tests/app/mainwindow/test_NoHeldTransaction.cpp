// No window and no operation's dialog holds the database open while it
// stands: workstation A (the program's main window in this process, on a
// server) opens each registered window class through the window walk, and
// each service operation of the menu up to its parameter dialog; meanwhile
// workstation B reads A's transactions from the engine (MON$TRANSACTIONS:
// every transaction started and not yet ended; one waiting between its
// statements shows there as idle, MON$STATE 0, not 1). Each must be
// read-only and read committed: a read-write or snapshot transaction left
// open keeps every record version newer than it from collection on every
// workstation.
#include "DbFixture.h"
#include "MenuCmd.h"
#include "MsgRecorder.h"
#include "ServerPair.h"
#include "SqlRows.h"
#include "WindowWalker.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

// The windows that may hold more than a read-only read-committed
// transaction while they stand, each with what it holds and why that is
// allowed.
const std::map<QString, const char*>& AllowedHolders() {
  static const std::map<QString, const char*> allowed = {};
  return allowed;
}

// The service operations whose parameter dialog or first question may
// stand while more is held, each with why.
const char* const cDialogInsideTheWork =
    "the operation's dialog is the library's own, shown inside its one work call, and the launcher takes the "
    "operation's lock for that call";
const std::map<int, const char*>& AllowedOperationHolders() {
  static const std::map<int, const char*> allowed = {
      {0, cDialogInsideTheWork}, {12, cDialogInsideTheWork}, {16, cDialogInsideTheWork}, {35, cDialogInsideTheWork}};
  return allowed;
}

class NoHeldTransactionBase : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    // A month of an institution's daily work before today.
    ExecEngineText(Db(), WalkFill(31));
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    A = ValueCommitted(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    Main = std::make_unique<TDailyMain>(DtMdObj(), Tmp.path(), QStringLiteral(CORVINA_BIN_DIR));
  }
  void TearDown() override {
    Main.reset();
    Pair.Stop();
    DbTest::TearDown();
  }
  // A's transactions that are not read-only read-committed, as B reads
  // them from the engine.
  QStringList Held() const {
    static const char* const isolation[] = {"consistency", "snapshot", "read committed", "read committed"};
    QStringList out;
    for (const QString& row : SqlRows(Pair.B(), QStringLiteral("SELECT T.MON$TRANSACTION_ID, T.MON$READ_ONLY, "
                                                               "T.MON$ISOLATION_MODE FROM MON$TRANSACTIONS T "
                                                               "WHERE T.MON$ATTACHMENT_ID = %1")
                                                    .arg(A))) {
      const QStringList f = row.split(',');
      const bool readOnly = f.value(1) == QLatin1String("1");
      const int iso = f.value(2).toInt();
      if (readOnly && (iso == 2 || iso == 3)) continue;
      out << QStringLiteral("transaction %1: %2, %3")
                 .arg(f.value(0), readOnly ? QStringLiteral("read-only") : QStringLiteral("read-write"),
                      QLatin1String(iso >= 0 && iso < 4 ? isolation[iso] : "?"));
    }
    return out;
  }

  QTemporaryDir Tmp;
  TServerPair Pair;
  qlonglong A = 0;
  std::unique_ptr<TDailyMain> Main;
};

class NoHeldTransaction : public NoHeldTransactionBase, public testing::WithParamInterface<std::string> {};

TEST_P(NoHeldTransaction, Window) {
  const QString cls = QString::fromStdString(GetParam());
  MsgRecorder boxes(false);
  QStringList held;
  const TWalkResult r = WalkClass(*Main, cls, TWalkDialogs::Accept, [&](QWidget*) { held = Held(); });
  if (const char* why = NotWalkedYet(cls)) {
    ASSERT_FALSE(r.Visited) << cls.toStdString() << " is walked now: its entry (" << why << ") is stale";
    GTEST_SKIP() << "not walked yet: " << why << " (" << r.Why.toStdString() << ")";
  }
  ASSERT_TRUE(r.Visited) << r.Why.toStdString() << "\nboxes: " << boxes.Texts().join('\n').toStdString();
  const auto allowed = AllowedHolders().find(cls);
  if (allowed != AllowedHolders().end()) {
    EXPECT_FALSE(held.isEmpty()) << cls.toStdString() << " is allowed to hold (" << allowed->second
                                 << ") but holds nothing: its entry is stale";
    return;
  }
  EXPECT_TRUE(held.isEmpty()) << cls.toStdString() << " holds while it stands:\n  "
                              << held.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Registered, NoHeldTransaction, testing::ValuesIn(WalkedClasses()), WalkedClassName);

// The service operations of the menu, once per code.
std::vector<int> OperationCodes() {
  std::vector<int> out;
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (cmd.Way == 'P' && std::find(out.begin(), out.end(), cmd.Code) == out.end()) out.push_back(cmd.Code);
  return out;
}

class NoHeldTransactionOp : public NoHeldTransactionBase, public testing::WithParamInterface<int> {};

TEST_P(NoHeldTransactionOp, OperationDialog) {
  const int code = GetParam();
  const TMenuCmd* row = nullptr;
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (cmd.Way == 'P' && cmd.Code == code) {
      row = &cmd;
      break;
    }
  ASSERT_TRUE(row);
  // The command's question, when it asks one, answered OK; what it asks
  // after its dialog, No.
  MsgRecorder boxes(false);
  if (*row->Question) boxes.QueueAnswer(true);
  const auto allowed = AllowedOperationHolders().find(code);
  if (allowed != AllowedOperationHolders().end()) boxes.AllowBoxesUnderLock(allowed->second);
  QString dialog;
  QStringList held;
  // An operation without a dialog of its own stands at its first question.
  boxes.OnBox([&](const MsgRecorder::Box& box) {
    if (!dialog.isEmpty()) return;
    dialog = QStringLiteral("box \"%1\"").arg(box.Text);
    held = Held();
  });
  QTimer modal;
  modal.setInterval(20);
  QObject::connect(&modal, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    if (dialog.isEmpty()) {
      dialog = QString::fromLatin1(d->metaObject()->className());
      held = Held();
    }
    d->reject();
  });
  modal.start();
  Main->W->RunCommand(*row);
  modal.stop();
  ASSERT_FALSE(dialog.isEmpty()) << row->Path << " showed no dialog; boxes: " << boxes.Texts().join('\n').toStdString();
  if (allowed != AllowedOperationHolders().end()) {
    EXPECT_FALSE(held.isEmpty()) << code << " is allowed to hold (" << allowed->second << ") but holds nothing";
    return;
  }
  EXPECT_TRUE(held.isEmpty()) << row->Path << ", dialog " << dialog.toStdString() << ", holds:\n  "
                              << held.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Menu, NoHeldTransactionOp, testing::ValuesIn(OperationCodes()),
                         [](const testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

}  // namespace
