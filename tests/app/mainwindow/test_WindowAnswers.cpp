// Every registered window keeps what the user typed past its own "No": each
// class is opened through the window walk (as the program opens it), with
// the non-modal windows its enabled commands open on its first row (modal
// dialogs on the way cancelled); a value is typed into every writable
// editor of each; then each is ended every way the program ends a window,
// every question answered No (Cancel): its close, its Cancel button or Esc,
// the main window's "Выбор активного ЛПУ" (its own "close the work windows"
// confirmed) and its opener's close. A window that said "No" must still be
// shown with every value typed into it; one that asks nothing may close.
// Each question is the window's whose close event is innermost when it is
// asked (a list closing its editors: the editor's), else the window the
// step acts on.
#include "DbFixture.h"
#include "MsgRecorder.h"
#include "WindowWalker.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

const char* const cLpuSwitch = "Сервис|Выбор активного ЛПУ";

bool IsQuestion(TMsgKind kind) {
  return kind != TMsgKind::Error && kind != TMsgKind::Info && kind != TMsgKind::Warning;
}

QString Named(const QWidget* w) {
  const QString cls = QString::fromLatin1(w->metaObject()->className());
  return w->objectName().isEmpty() || w->objectName() == cls ? cls : cls + QLatin1Char('/') + w->objectName();
}

// What an editor shows.
QString EditorText(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
  if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
  return {};
}

bool InGrid(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

// The editors of the window a user can type into now: shown, enabled, not
// read-only; a spin box (a date) takes the keys itself, not its line; a
// grid's cell editor is the grid's.
QList<QWidget*> WritableEditors(QWidget* window) {
  QList<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || InGrid(w)) continue;
    bool writable = false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
      writable = !e->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget());
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
      writable = !s->isReadOnly();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
      writable = !p->isReadOnly();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
      writable = !t->isReadOnly();
    if (writable) out << w;
  }
  return out;
}

// The window's own commands that end it.
QList<QPointer<QAction>> ClosingCommands(QWidget* window) {
  QList<QPointer<QAction>> out;
  if (!window) return out;
  for (QAction* a : window->findChildren<QAction*>()) {
    auto* owner = qobject_cast<QWidget*>(a->parent());
    if (owner && owner->window() == window && WalkIsCommand(a) && WalkEndsItsWindow(a)) out << a;
  }
  return out;
}

// The windows a user works in: not popups, not tool tips.
bool IsWorkWindow(const QWidget* w) {
  const Qt::WindowType t = w->windowType();
  return w->isVisible() && (t == Qt::Window || t == Qt::Dialog);
}

// Each close event's window while it is handled, innermost last.
class TCloseStack : public QObject {
public:
  TCloseStack() { qApp->installEventFilter(this); }
  ~TCloseStack() override { qApp->removeEventFilter(this); }
  QWidget* Innermost() const {
    for (auto it = FStack.crbegin(); it != FStack.crend(); ++it)
      if (*it) return *it;
    return nullptr;
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Close || FInside.contains(o)) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow()) return false;
    // The event is sent again from here, so that its handling is known to end.
    FInside.insert(o);
    FStack.push_back(w);
    QCoreApplication::sendEvent(o, e);
    FStack.pop_back();
    FInside.remove(o);
    return true;
  }

private:
  QList<QPointer<QWidget>> FStack;
  QSet<QObject*> FInside;
};

// A window under test with the values typed into it.
struct TTested {
  QPointer<QWidget> Window;
  QWidget* Raw;  // the questions' key, also once the window is freed
  QString Name;
  struct Typed {
    QPointer<QWidget> Editor;
    QString Name;
    QString Value;
  };
  std::vector<Typed> Values;
};

class WindowAnswers : public TWalkTest, public testing::WithParamInterface<std::string> {
protected:
  void SetUp() override {
    DbTest::SetUp();
    StartWalk(WalkFill(31) + QStringList{"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) "
                                         "VALUES (2, '720002', 'Стационар', '72', 1)"},
              QStringLiteral(CORVINA_BIN_DIR));
  }

  // The class's window and the non-modal windows its enabled commands open
  // on its first row; what was typed into each; then every way to end them.
  void Visit(QWidget* window, const QString& openerClass);
  void Type(TTested& t);
  // Runs one step with every question answered No / Cancel; checks each
  // window that said No.
  void Step(const QString& name, QWidget* target, const std::function<void()>& run);

  std::unique_ptr<MsgRecorder> Rec;
  std::vector<TTested> Tested;
  QSet<QWidget*> Kept;  // the windows shown before the visit (the opener's chain)
  bool Cancelling = false;
  bool Ending = false;  // the windows are ended after the test: every question Yes
  bool OwnQuestionOk = false;  // the step's own question (not a window's) is confirmed
  QWidget* Target = nullptr;
  std::map<QWidget*, QStringList> Asked;  // the windows' questions answered No in this step
  TCloseStack Closing;
};

// Cancels a modal dialog met on the way (not one under test, not one shown
// before): its own questions are answered Yes ("close anyway") or, with
// three answers, No ("do not write"), so that its Cancel ends it.
class TModalCanceller {
public:
  TModalCanceller(bool& cancelling, const std::function<bool(QWidget*)>& keep) {
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, [&cancelling, keep] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || keep(d)) return;
      cancelling = true;
      d->reject();
      if (d->isVisible()) d->hide();
      cancelling = false;
    });
    FTimer.start();
  }

private:
  QTimer FTimer;
};

void WindowAnswers::Type(TTested& t) {
  const QPointer<QWidget> w = t.Window;
  w->activateWindow();
  QList<QPointer<QWidget>> editors;
  for (QWidget* e : WritableEditors(w)) editors << e;
  for (const QPointer<QWidget>& e : editors) {
    if (!e) continue;
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, QStringLiteral("7"));
    QCoreApplication::processEvents();
    if (!w) return;
  }
  if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
  QCoreApplication::processEvents();
  // The values once every typing and focus event is done: a data-aware
  // editor shows its field's text again when the focus leaves it.
  if (!w) return;
  for (const QPointer<QWidget>& e : editors)
    if (e && e->window() == w) t.Values.push_back({e, Named(e), EditorText(e)});
}

void WindowAnswers::Step(const QString& name, QWidget* target, const std::function<void()>& run) {
  Asked.clear();
  const std::string step = name.toStdString() + " (" + Named(target).toStdString() + ")";
  Target = target;
  OwnQuestionOk = name == QString::fromUtf8(cLpuSwitch);
  run();
  QCoreApplication::processEvents();
  Target = nullptr;
  OwnQuestionOk = false;
  for (TTested& t : Tested) {
    const QStringList& questions = Asked[t.Raw];
    if (questions.isEmpty() || t.Name.isEmpty()) continue;
    const std::string said = "\"" + questions.join("\", \"").toStdString() + "\"";
    if (!t.Window || !t.Window->isVisible()) {
      ADD_FAILURE() << t.Name.toStdString() << " said No to " << said << " on " << step
                    << ", yet it was " << (t.Window ? "hidden" : "freed");
      t.Name.clear();  // checked no further
      continue;
    }
    for (const TTested::Typed& v : t.Values)
      if (!v.Editor)
        ADD_FAILURE() << t.Name.toStdString() << " said No to " << said << " on " << step
                      << ", yet its editor " << v.Name.toStdString() << " is gone";
      else
        EXPECT_EQ(EditorText(v.Editor), v.Value) << t.Name.toStdString() << " said No to " << said << " on "
                                                  << step << ": its editor " << v.Name.toStdString();
  }
}

void WindowAnswers::Visit(QWidget* window, const QString& openerClass) {
  // A modal window stands alone: neither the main window nor its opener
  // can be reached while its loop waits.
  const bool alone = QApplication::activeModalWidget() != nullptr;
  Kept = TDailyMain::Visible();
  TModalCanceller modal(Cancelling, [this](QWidget* d) {
    if (Kept.contains(d)) return true;
    for (const TTested& t : Tested)
      if (t.Window == d) return true;
    return false;
  });
  Kept.remove(window);
  Tested.push_back({window, window, Named(window), {}});
  // The first row current (the patient register's search), then each
  // enabled command once: the non-modal windows they open join the test.
  WalkFirstRow(window);
  const QList<QPointer<QAction>> commands = WalkCommands(window);
  const QSet<QWidget*> before = TDailyMain::Visible();
  for (const QPointer<QAction>& a : commands) {
    if (!a || !a->isEnabled() || !a->isVisible()) continue;
    const QString what = a->objectName().isEmpty() ? a->text() : a->objectName();
    a->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible()) << "the command " << what.toStdString() << " ended the window";
  }
  for (QWidget* w : TDailyMain::Visible() - before)
    if (IsWorkWindow(w) && !Kept.contains(w) && w != window) Tested.push_back({w, w, Named(w), {}});
  for (TTested& t : Tested)
    if (t.Window) Type(t);
  Rec->Clear();

  // Every way to end them, every answer No: first those that ask about
  // what was typed (each window's close, the opened windows before the
  // class's own, their opener; the main window's switch; the class's
  // opener), then those a window may take for the user's "drop it" (its
  // close command, its Cancel or Esc).
  const auto each = [this](const QString& name, const std::function<void(QWidget*)>& run) {
    for (size_t i = Tested.size(); i-- > 0;)
      if (QPointer<QWidget> w = Tested[i].Window; w && w->isVisible()) Step(name, w, [&] { run(w); });
  };
  each(QStringLiteral("its close"), [](QWidget* w) { w->close(); });
  if (!alone)
    Step(QString::fromUtf8(cLpuSwitch), Main->W.get(), [this] {
      if (QAction* a = Main->W->CommandAction(QString::fromUtf8(cLpuSwitch))) a->trigger();
    });
  if (!alone && !openerClass.isEmpty())
    for (QWidget* o : TDailyMain::Visible())
      if (QLatin1String(o->metaObject()->className()) == openerClass) {
        QPointer<QWidget> p(o);
        Step(QStringLiteral("its opener's close"), o, [p] { p->close(); });
        break;
      }
  for (size_t i = Tested.size(); i-- > 0;)
    for (const QPointer<QAction>& a : ClosingCommands(Tested[i].Window))
      if (a && a->isEnabled() && Tested[i].Window && Tested[i].Window->isVisible())
        Step(QStringLiteral("its command ") + a->objectName(), Tested[i].Window, [a] { a->trigger(); });
  each(QStringLiteral("its Cancel or Esc"), [](QWidget* w) {
    auto* btn = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    if (btn && btn->isVisible() && btn->isEnabled()) btn->click();
    else QTest::keyClick(w, Qt::Key_Escape);
  });
  // Each window is then ended, its questions answered Yes.
  Ending = true;
  for (size_t i = Tested.size(); i-- > 0;)
    if (QPointer<QWidget> w = Tested[i].Window) {
      w->close();
      if (w && w->isVisible()) w->hide();
    }
  QCoreApplication::processEvents();
  Ending = false;
}

TEST_P(WindowAnswers, EveryRegisteredWindowKeepsATypedValuePastItsNo) {
  const QString cls = QString::fromStdString(GetParam());
  Rec = std::make_unique<MsgRecorder>(false);
  Rec->OnBox([this](const MsgRecorder::Box& box) {
    if (!IsQuestion(box.Kind)) return;
    QWidget* asker = Closing.Innermost();
    if (!asker) asker = Target;
    // A step's own question (the main window's "close the work windows?")
    // and a cancelled dialog's are confirmed; every window's is No.
    const bool yes = Ending || Cancelling || (OwnQuestionOk && asker == Main->W.get());
    Rec->SetAnswer(yes);
    if (box.Kind == TMsgKind::YesNoCancel) Rec->QueueYesNoCancel(yes ? TMsgAnswer::No : TMsgAnswer::Cancel);
    if (!yes && asker) Asked[asker] << box.Text;
  });
  const QString opener = WalkOpenerClass(cls);
  const TWalkResult r = WalkClass(*Main, cls, TWalkDialogs::Accept, [&](QWidget* w) { Visit(w, opener); });
  if (const char* why = NotWalkedYet(cls)) {
    ASSERT_FALSE(r.Visited) << cls.toStdString() << " is walked now: its entry (" << why << ") is stale";
    GTEST_SKIP() << "not walked yet: " << why << " (" << r.Why.toStdString() << ")";
  }
  ASSERT_TRUE(r.Visited) << r.Why.toStdString() << "\nboxes: " << Rec->Texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Registered, WindowAnswers, testing::ValuesIn(WalkedClasses()), WalkedClassName);

}  // namespace
