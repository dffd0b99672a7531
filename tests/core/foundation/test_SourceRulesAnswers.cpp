// Rules over the program's sources that keep the user's answer: no window is
// ended past its own question, and no command ends on a failure nobody is
// told of. (That "Отмена" stops its operation is held by the long work
// itself and the run observer of every test program.) Each scan finds its
// places by what every place has (the calls that end a window, the catches
// that hand their text up), lists them,
// and fails on a place with neither a row nor an entry whose reason says
// what the behaviour allows; an entry no longer found fails too.
#include "SourceTree.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

namespace {

// ---------------------------------------------------------------- reading the sources

// Every function of every source, computed once.
struct TTree {
  const std::vector<TSourceFile>* Files = nullptr;
  std::vector<TSourceFunction> Funcs;
};
TTree MakeTree(const std::vector<TSourceFile>& files) {
  TTree t;
  t.Files = &files;
  for (const TSourceFile& f : files) {
    if (!f.Path.endsWith(QLatin1String(".cpp")) && !f.Path.endsWith(QLatin1String(".h"))) continue;
    for (TSourceFunction& d : FunctionsOf(f)) t.Funcs.push_back(std::move(d));
  }
  return t;
}
const TTree& ProgramTree() {
  static const TTree t = MakeTree(SourceFiles());
  return t;
}

// ---------------------------------------------------------------- a. ending another window

// What the scan knows of the window classes: which are windows, which may
// refuse to close (a closeEvent that ignores, a reject that can end without
// the base's), and which project functions end their own window.
struct TWindowFacts {
  std::set<QString> Windows;   // every class deriving from QWidget
  std::set<QString> Refusing;  // classes whose own close or reject may refuse
  std::map<QString, std::set<QString>> Subclasses;  // transitive
  std::set<QString> Closers;   // project functions ending the window they are called on
  bool MayRefuse(const QString& type) const {
    if (type.isEmpty()) return true;  // unknown: it may be any window
    if (Refusing.count(type)) return true;
    const auto it = Subclasses.find(type);
    if (it == Subclasses.end()) return false;
    for (const QString& s : it->second)
      if (Refusing.count(s)) return true;
    return false;
  }
  bool IsWindow(const QString& type) const { return type.isEmpty() || Windows.count(type); }
};

TWindowFacts WindowFacts(const TTree& t) {
  TWindowFacts w;
  const std::map<QString, QStringList> bases = ClassBases(*t.Files);
  w.Subclasses = SubclassMap(bases);
  for (const QString& c : WindowClasses(bases)) w.Windows.insert(c);
  static const QRegularExpression baseReject(QStringLiteral(R"(\b\w+::(?:reject|done)\s*\()"));
  static const QRegularExpression ownEnd(QStringLiteral(R"((?<![\w.>:])(?:this\s*->\s*)?(?:close|reject|done)\s*\()"));
  for (const TSourceFunction& d : t.Funcs) {
    const QString body = d.Body();
    if (d.Name == QLatin1String("closeEvent") && body.contains(QLatin1String("ignore("))) w.Refusing.insert(d.Class);
    if (d.Name == QLatin1String("reject") || d.Name == QLatin1String("done")) {
      const auto m = baseReject.match(body);
      const qsizetype firstReturn = body.indexOf(QLatin1String("return"));
      if (!m.hasMatch() || (firstReturn >= 0 && firstReturn < m.capturedStart())) w.Refusing.insert(d.Class);
    }
    if (d.Class.isEmpty() || d.Name == d.Class || d.Name.startsWith('~')) continue;
    if (d.Name == QLatin1String("closeEvent") || d.Name == QLatin1String("reject") || d.Name == QLatin1String("done") ||
        d.Name == QLatin1String("close"))
      continue;
    if (w.Windows.count(d.Class) && body.contains(ownEnd)) w.Closers.insert(d.Name);
  }
  return w;
}

// The declared class of a name as seen from a function: its parameters and
// its body before the use, then the members of the file and of the headers
// that declare the function's class. Smart pointers give their element; an
// "auto" takes what its initializer names. Empty when not found.
QString DeclaredType(const TTree& t, const TSourceFunction& fn, const QString& name, qsizetype usePos) {
  static const QSet<QString> notTypes{"return", "delete", "else", "case", "throw", "new", "if", "while", "for",
                                      "const", "static", "co_return", "goto", "and", "or", "not"};
  const QRegularExpression decl(
      QStringLiteral(R"((?:\b(?:std::)?(unique_ptr|shared_ptr|QPointer|QScopedPointer)\s*<\s*(?:const\s+)?(\w+)\s*>|\b(\w+)(?:\s*<[^;(){}]*>)?)\s*[*&]*\s*(?:const\s*)?\b%1\b\s*(=|;|:|,|\)|\{|\(|\[))")
          .arg(QRegularExpression::escape(name)));
  const auto typeOf = [&](const QString& text, qsizetype limit) -> std::optional<QString> {
    std::optional<QString> found;
    for (auto it = decl.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      if (limit >= 0 && m.capturedStart() >= limit) break;
      QString type = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
      if (notTypes.contains(type)) continue;
      if (type == QLatin1String("auto")) {
        static const QRegularExpression named(
            QStringLiteral(R"((?:_cast|<)\s*<?\s*(?:const\s+)?([A-Z]\w+)\s*\*?\s*>|\bnew\s+([A-Z]\w+))"));
        const QString init = text.mid(m.capturedEnd(), 200).section(';', 0, 0);
        const auto n = named.match(init);
        type = n.hasMatch() ? (n.captured(1).isEmpty() ? n.captured(2) : n.captured(1)) : QString();
      }
      found = type;
    }
    return found;
  };
  if (auto t1 = typeOf(fn.Params, -1)) return *t1;
  if (auto t2 = typeOf(fn.Text->mid(fn.BodyStart, usePos - fn.BodyStart), -1)) return *t2;
  if (auto t3 = typeOf(*fn.Text, fn.BodyStart)) return *t3;
  // The members of the class and of its bases, from the headers declaring them.
  static const std::map<QString, QStringList> bases = ClassBases(SourceFiles());
  QStringList classes{fn.Class};
  for (int i = 0; i < classes.size() && i < 12; ++i) {
    if (classes[i].isEmpty()) continue;
    const QRegularExpression classDecl(QStringLiteral(R"(\b(?:class|struct)\s+%1\b[^;{]*\{)").arg(classes[i]));
    for (const TSourceFile& f : *t.Files)
      if (f.Path.endsWith(QLatin1String(".h")) && f.Text.contains(classDecl))
        if (auto t4 = typeOf(f.Text, -1)) return *t4;
    if (const auto b = bases.find(classes[i]); b != bases.end()) classes += b->second;
  }
  return {};
}

struct TEndPlace {
  QString Path;
  int Line = 0;
  QString Function;  // the enclosing function
  QString Call;      // "receiver->close", "delete receiver", ...
  QString Type;      // the receiver's declared class ("" unknown)
  QString Text() const {
    return QStringLiteral("%1:%2 %3: %4 (%5)").arg(Path).arg(Line).arg(Function, Call, Type.isEmpty() ? "?" : Type);
  }
};

// The window ran its own modal loop (exec) earlier in the body: freeing it
// then ends nothing the user still works in.
bool ExecutedBefore(const QString& body, const QString& recv, qsizetype at) {
  const QRegularExpression exec(QStringLiteral(R"(\b%1\s*(?:->|\.)\s*exec\s*\()").arg(QRegularExpression::escape(recv)));
  return body.left(at).contains(exec);
}

// The answer of a call is used unless the call is a statement of its own.
bool AnswerDropped(const QString& text, qsizetype start) {
  qsizetype k = start - 1;
  while (k >= 0 && text[k].isSpace()) --k;
  if (k < 0) return true;
  const QChar c = text[k];
  if (c == ';' || c == '{' || c == '}' || c == ')' || c == ':') return true;
  return text.left(k + 1).endsWith(QLatin1String("else"));
}

// The places where code ends a window other than its own (close, reject,
// done, deleteLater, delete, a smart pointer's reset, or a project function
// that ends its own window called on another) and the receiver may refuse:
// a window class, one that may say "No", the answer not used.
std::vector<TEndPlace> WindowsEndedPastTheirAnswer(const TTree& t) {
  const TWindowFacts w = WindowFacts(t);
  QStringList ends{QStringLiteral("close"), QStringLiteral("reject"), QStringLiteral("done"),
                   QStringLiteral("deleteLater")};
  for (const QString& c : w.Closers) ends << c;
  const QRegularExpression call(
      QStringLiteral(R"(\b(\w+)\s*(?:\(\s*\))?\s*(->|\.)\s*(%1|reset)\s*\()").arg(ends.join('|')));
  static const QRegularExpression del(QStringLiteral(R"(\bdelete\s+(\w+)\s*;)"));
  // Qt's calls that give no answer; close and the project's own give one.
  static const QSet<QString> voids{"reject", "done", "deleteLater"};
  std::vector<TEndPlace> out;
  for (const TSourceFunction& fn : t.Funcs) {
    const QString& s = *fn.Text;
    const QString body = fn.Body();
    const auto place = [&](qsizetype at, const QString& what, const QString& type) {
      out.push_back({fn.Path, LineOf(s, fn.BodyStart + at), fn.Name, what, type});
    };
    for (auto it = call.globalMatch(body); it.hasNext();) {
      const auto m = it.next();
      const QString recv = m.captured(1), fnName = m.captured(3);
      if (recv == QLatin1String("this")) continue;
      const QString type = DeclaredType(t, fn, recv, fn.BodyStart + m.capturedStart());
      if (fnName == QLatin1String("reset")) {
        // a smart pointer to a window, freed before or after its own modal loop gave its answer
        if (type.isEmpty() || !w.Windows.count(type) || !w.MayRefuse(type) || ExecutedBefore(body, recv, m.capturedStart()))
          continue;
        place(m.capturedStart(), recv + m.captured(2) + fnName, type);
        continue;
      }
      if (!w.IsWindow(type) || !w.MayRefuse(type)) continue;
      if (!voids.contains(fnName) && !AnswerDropped(body, m.capturedStart())) continue;
      place(m.capturedStart(), recv + m.captured(2) + fnName, type);
    }
    for (auto it = del.globalMatch(body); it.hasNext();) {
      const auto m = it.next();
      const QString type = DeclaredType(t, fn, m.captured(1), fn.BodyStart + m.capturedStart());
      if (type.isEmpty() || !w.Windows.count(type) || !w.MayRefuse(type) ||
          ExecutedBefore(body, m.captured(1), m.capturedStart()))
        continue;
      place(m.capturedStart(), QStringLiteral("delete ") + m.captured(1), type);
    }
  }
  return out;
}

// The places that end a window past its answer by design: file, function
// and call, with what allows it.
struct TEndEntry {
  const char* Path;
  const char* Function;
  const char* Call;
  const char* Reason;
};
const TEndEntry cEndEntries[] = {
    {"core/foundation/forms/DTools2Win.cpp", "CancelModalDialogsWhile", "dialog->reject",
     "the system's request to end cancels the dialog that waits (the start's, or a running operation's) without "
     "asking: the forced close asks no one"},
    {"app/mainwindow/CorvinaProgram.cpp", "CorvinaProgramBlock", "shown->CloseOnSystemRequest",
     "the system's request to end closes the main window as the forced close does, without asking"},
    {"app/mainwindow/CorvinaProgram.cpp", "CorvinaProgramBlock", "window.CloseOnSystemRequest",
     "the session's end closes the main window as the forced close does, without asking"},
    {"tools/admin/wolkan/main.cpp", "main", "w.close",
     "the system's request to end closes the administration program's window; its own close question still asks"},
    {"core/foundation/forms/UnFormFacade.cpp", "GetForm", "delete form",
     "a window whose creation failed is freed before it was ever shown: nothing was typed in it"},
    {"app/mainwindow/MnCorvina.cpp", "OpenWindow", "delete form",
     "a window that refused itself while being created is freed before it was shown"},
    {"core/foundation/forms/FormActions.cpp", "NewRunAction", "form->RunClick",
     "the window's own action, made by a helper: the window ends itself only by the result its own handler set"},
    {"app/register/ExtraNotifEdt.cpp", "BuildControls", "f->RunClick",
     "the window's own lookup button: it runs on the window the box lies in, which ends only by its own result"},
    {"plugins/reportparams/RepPrmWnd.cpp", "MakeWndButtons", "form->RunClick",
     "the parameter dialog's own buttons, made by a helper: the dialog ends by the result its own handler set"},
    {"plugins/service/operations/IndicExt.cpp", "CloseIndic", "IndicForm->CloseByWorker",
     "the export's worker ends its progress window at its end; the window refuses only the user's close while it runs"},
    {"core/foundation/forms/DTools2Win.cpp", "CloseOwnedForms", "w->close",
     "the routine every closer uses: it reads isVisible after each close and answers false when a window stayed"},
};

// ---------------------------------------------------------------- c. failures nobody is told of

// What a catch does that tells the user or hands the failure on.
bool CatchSays(const QString& block) {
  static const QRegularExpression says(QStringLiteral(
      R"(\bShow\w*Msg\w*\s*\(|\bAppHandleException\s*\(|\bShowFailureMsg\s*\(|\bthrow\b|\bAsk\w*\s*\(|\bMessageDlg\s*\(|\bHandleException\s*\(|^\s*(?:const\s+)?EAbort\b)"));
  return block.contains(says);
}

// The catches of a body: (start of "catch", block text).
std::vector<std::pair<qsizetype, QString>> CatchesOf(const QString& body) {
  static const QRegularExpression c(QStringLiteral(R"(\bcatch\s*\()"));
  std::vector<std::pair<qsizetype, QString>> out;
  for (auto it = c.globalMatch(body); it.hasNext();) {
    const auto m = it.next();
    const qsizetype close = m.capturedEnd() + CallArguments(body, m.capturedEnd()).size();
    const qsizetype open = body.indexOf('{', close);
    if (open < 0) continue;
    // The caught type with the block: an EAbort is raised after its message was shown.
    out.push_back({m.capturedStart(), body.mid(m.capturedEnd(), close - m.capturedEnd()) +
                                          body.mid(open, MatchingBrace(body, open) - open)});
  }
  return out;
}

// Whether a call "recv.name(" or "name(" from a function reaches a
// definition kept silent: the receiver's declared class and its bases (the
// calling function's class for a call without receiver) are looked up; a
// receiver of an unknown class reaches one when every definition of that
// name is silent.
bool ReachesSilent(const TTree& t, const TSourceFunction& from, const QString& recv, const QString& name, qsizetype at,
                   const std::set<QString>& silent, const std::map<QString, int>& defsByName) {
  static const std::map<QString, QStringList> bases = ClassBases(SourceFiles());
  QString cls = recv.isEmpty() ? from.Class : DeclaredType(t, from, recv, at);
  if (!recv.isEmpty() && cls.isEmpty()) {
    int silentDefs = 0;
    for (const QString& k : silent)
      if (k.section(QLatin1String("::"), -1) == name) ++silentDefs;
    const auto n = defsByName.find(name);
    return n != defsByName.end() && silentDefs == n->second;
  }
  QStringList chain{cls};
  for (int i = 0; i < chain.size() && i < 12; ++i) {
    if (silent.count(chain[i] + QStringLiteral("::") + name)) return true;
    if (const auto b = bases.find(chain[i]); b != bases.end()) chain += b->second;
  }
  return recv.isEmpty() && silent.count(QStringLiteral("::") + name);
}

// "if (!recv.name(" or "if (!name(": receiver (may be empty), name, position after "(".
struct TNegatedCall {
  QString Recv, Name;
  qsizetype Start = 0, ArgsAt = 0;
};
std::vector<TNegatedCall> NegatedCalls(const QString& body) {
  static const QRegularExpression call(
      QStringLiteral(R"(\bif\s*\(\s*!\s*(?:(\w+)\s*(?:\(\s*\))?\s*(?:->|\.)\s*)?(\w+)\s*\()"));
  std::vector<TNegatedCall> out;
  for (auto it = call.globalMatch(body); it.hasNext();) {
    const auto m = it.next();
    out.push_back({m.captured(1), m.captured(2), m.capturedStart(), m.capturedEnd()});
  }
  return out;
}

// Functions ("Class::Name", "::Name" when free) that end on a failure
// without telling anyone, handing its text up: a catch that neither shows
// nor rethrows and keeps the text (an error member, an out-parameter, the
// answer false); then every function that returns false on a call reaching
// one of them without showing.
std::set<QString> SilentFailers(const TTree& t, std::map<QString, int>* defs = nullptr) {
  static const QRegularExpression keeps(QStringLiteral(R"(\b\w*(?:Err|Error|Msg)\w*\s*=|\breturn\s+(?:false|nullptr)\b)"));
  std::set<QString> out;
  std::map<QString, int> defsByName;
  for (const TSourceFunction& fn : t.Funcs) {
    ++defsByName[fn.Name];
    for (const auto& [at, block] : CatchesOf(fn.Body()))
      if (!CatchSays(block) && block.contains(keeps)) out.insert(fn.Class + QStringLiteral("::") + fn.Name);
  }
  static const QRegularExpression retFalse(QStringLiteral(R"(^\s*\)\s*\{?\s*return\s+false\s*$)"));
  for (bool grew = true; grew;) {
    grew = false;
    for (const TSourceFunction& fn : t.Funcs) {
      const QString key = fn.Class + QStringLiteral("::") + fn.Name;
      if (out.count(key)) continue;
      const QString body = fn.Body();
      for (const TNegatedCall& c : NegatedCalls(body)) {
        const qsizetype after = c.ArgsAt + CallArguments(body, c.ArgsAt).size();
        if (!retFalse.match(body.mid(after, 200).section(';', 0, 0)).hasMatch()) continue;
        if (!ReachesSilent(t, fn, c.Recv, c.Name, fn.BodyStart + c.Start, out, defsByName)) continue;
        out.insert(key);
        grew = true;
        break;
      }
    }
  }
  if (defs) *defs = defsByName;
  return out;
}

// The command handlers: act…Execute, …Click, and the slots connected to an
// action's triggered or a button's clicked.
std::set<QString> CommandHandlers(const TTree& t) {
  static const QRegularExpression slot(
      QStringLiteral(R"(&\w+::(?:triggered|clicked)\s*,\s*(?:this|\w+)\s*,\s*&\w+::(\w+))"));
  std::set<QString> out;
  for (const TSourceFunction& fn : t.Funcs)
    if ((fn.Name.startsWith(QLatin1String("act")) && fn.Name.endsWith(QLatin1String("Execute"))) ||
        fn.Name.endsWith(QLatin1String("Click")))
      out.insert(fn.Name);
  for (const TSourceFile& f : *t.Files)
    for (auto it = slot.globalMatch(f.Text); it.hasNext();) out.insert(it.next().captured(1));
  return out;
}

struct TUnsaidPlace {
  QString Path;
  int Line = 0;
  QString Handler;
  QString Callee;
  QString Text() const { return QStringLiteral("%1:%2 %3: returns on %4 unsaid").arg(Path).arg(Line).arg(Handler, Callee); }
};

// The handlers that return on a silent failure without a word: "if
// (!x.F(...)) return;" (also "{ return; }") where F hands its failure up.
std::vector<TUnsaidPlace> CommandsFailingUnsaid(const TTree& t) {
  std::map<QString, int> defs;
  const std::set<QString> silent = SilentFailers(t, &defs);
  const std::set<QString> handlers = CommandHandlers(t);
  static const QRegularExpression bare(QStringLiteral(R"(^\s*\)\s*(?:return\s*;|\{\s*return\s*;\s*\}))"));
  std::vector<TUnsaidPlace> out;
  for (const TSourceFunction& fn : t.Funcs) {
    if (!handlers.count(fn.Name)) continue;
    const QString body = fn.Body();
    for (const TNegatedCall& c : NegatedCalls(body)) {
      const qsizetype after = c.ArgsAt + CallArguments(body, c.ArgsAt).size();
      if (!bare.match(body.mid(after, 80)).hasMatch()) continue;
      if (!ReachesSilent(t, fn, c.Recv, c.Name, fn.BodyStart + c.Start, silent, defs)) continue;
      out.push_back({fn.Path, LineOf(*fn.Text, fn.BodyStart + c.Start), fn.Name, c.Name});
    }
  }
  return out;
}

// Handlers that may end on such a call unsaid, and why.
struct TUnsaidEntry {
  const char* Path;
  const char* Handler;
  const char* Callee;
  const char* Reason;
};
// None today: every handler says why it stops.
const std::vector<TUnsaidEntry> cUnsaidEntries{};

// ---------------------------------------------------------------- helpers of the tests

std::vector<TSourceFile> Files(std::initializer_list<std::pair<const char*, const char*>> files) {
  std::vector<TSourceFile> out;
  for (const auto& [p, t] : files) out.push_back({QString::fromUtf8(p), QString::fromUtf8(t)});
  return out;
}

}  // namespace

// A window another one ends (the list its editors, the main window its work
// windows) is ended only through what keeps its answer: a "No" stops whoever
// asked. A call on another window passes when that window is no window, the
// answer is used, or its class never refuses to close.
TEST(SourceRules, NoWindowIsClosedPastItsAnswer) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const TTree& tree = ProgramTree();
  ASSERT_GT(tree.Funcs.size(), 10000u);
  const TWindowFacts facts = WindowFacts(tree);
  EXPECT_TRUE(facts.Refusing.count(QStringLiteral("TfrmRequestEdt")));
  EXPECT_TRUE(facts.Refusing.count(QStringLiteral("TfrmPersVisEdt")));
  EXPECT_FALSE(facts.MayRefuse(QStringLiteral("TfrmIndic")));
  EXPECT_TRUE(facts.MayRefuse(QStringLiteral("TFormBase")));
  EXPECT_TRUE(facts.Closers.count(QStringLiteral("CloseOnSystemRequest")));
  QStringList unexplained;
  std::set<int> used;
  for (const TEndPlace& p : WindowsEndedPastTheirAnswer(tree)) {
    int hit = -1;
    for (size_t i = 0; i < std::size(cEndEntries); ++i)
      if (p.Path == QLatin1String(cEndEntries[i].Path) && p.Function == QLatin1String(cEndEntries[i].Function) &&
          p.Call == QLatin1String(cEndEntries[i].Call))
        hit = int(i);
    if (hit < 0) unexplained << p.Text();
    else used.insert(hit);
  }
  EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join('\n').toStdString();
  for (size_t i = 0; i < std::size(cEndEntries); ++i)
    EXPECT_TRUE(used.count(int(i))) << "stale entry: " << cEndEntries[i].Path << " " << cEndEntries[i].Function << " "
                                     << cEndEntries[i].Call;

  // Samples: written in other shapes, each found or passed for its reason.
  const std::vector<TSourceFile> sample = Files({
      {"app/x/Win.h",
       "class TFormBase : public QDialog {};\n"
       "class TRefuser : public TFormBase {\n  void closeEvent(QCloseEvent* e) override;\n};\n"
       "class TFinder : public QDialog {};\n"
       "class TList : public TFormBase {\n  TRefuser* FEd;\n  TFinder* FFind;\n  QFile FFile;\n"
       "  std::unique_ptr<TRefuser> FOwned;\n};\n"},
      {"app/x/Win.cpp",
       "void TRefuser::closeEvent(QCloseEvent* e) {\n  if (!Ask()) return e->ignore();\n}\n"
       "void TRefuser::DropAll() {\n  FDrop = true;\n  close();\n}\n"
       "void TList::closeEvent(QCloseEvent* e) {\n  for (TRefuser* r : Editors()) r->DropAll();\n}\n"
       "void TList::Switch() {\n  auto* f = qobject_cast<TRefuser*>(Find());\n  f->close();\n}\n"
       "void TList::Keep() {\n  if (!FEd->close()) return;\n}\n"
       "void TList::Find() {\n  FFind->close();\n  FFile.close();\n}\n"
       "void TList::Free() {\n  delete FEd;\n  FOwned.reset();\n}\n"
       "void TList::Modal() {\n  auto dlg = std::make_unique<TRefuser>(this);\n  dlg->exec();\n  dlg.reset();\n}\n"
       "static void EndAll(QList<QWidget*> list) {\n  for (QWidget* w : list)\n    w->deleteLater();\n}\n"},
  });
  const TTree sampleTree = MakeTree(sample);
  QStringList calls;
  for (const TEndPlace& p : WindowsEndedPastTheirAnswer(sampleTree)) calls << p.Function + QLatin1Char(' ') + p.Call;
  EXPECT_EQ(calls.join(" | ").toStdString(),
            "closeEvent r->DropAll | Switch f->close | Free FOwned.reset | Free delete FEd | EndAll w->deleteLater");
}

// A command that ends on a failure says why: a failure is kept silent only
// by a catch that neither shows nor rethrows but hands its text up; such
// functions are followed by name into the command handlers, and a handler
// that returns on one of them without a word is listed.
TEST(SourceRules, NoCommandFailsUnsaid) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const TTree& tree = ProgramTree();
  const std::set<QString> silent = SilentFailers(tree);
  EXPECT_GT(silent.size(), 100u);
  QStringList unexplained;
  std::set<int> used;
  for (const TUnsaidPlace& p : CommandsFailingUnsaid(tree)) {
    int hit = -1;
    for (size_t i = 0; i < cUnsaidEntries.size(); ++i)
      if (p.Path == QLatin1String(cUnsaidEntries[i].Path) && p.Handler == QLatin1String(cUnsaidEntries[i].Handler) &&
          p.Callee == QLatin1String(cUnsaidEntries[i].Callee))
        hit = int(i);
    if (hit < 0) unexplained << p.Text();
    else used.insert(hit);
  }
  EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join('\n').toStdString();
  for (size_t i = 0; i < cUnsaidEntries.size(); ++i)
    EXPECT_TRUE(used.count(int(i))) << "stale entry: " << cUnsaidEntries[i].Path << " " << cUnsaidEntries[i].Handler;

  // Samples: a silent read followed through a helper of another file, a
  // handler that says it, a same-named function of another class that shows
  // its error, a free function's silent catch.
  const std::vector<TSourceFile> sample = Files({
      {"app/x/Node.h", "class TNode : public TObjModel {\n};\nclass TShown : public TObjModel {\n};\n"},
      {"app/x/Node.cpp",
       "bool TNode::Load(int id) {\n  try {\n    Read(id);\n    return true;\n  } catch (const std::exception& e) {\n"
       "    LastError = ExceptionMessage(e);\n    return false;\n  }\n}\n"
       "bool TShown::Load(int id) {\n  try {\n    return Read(id);\n  } catch (const std::exception& e) {\n"
       "    AppHandleException(nullptr, e);\n    return false;\n  }\n}\n"
       "bool FreeRead(int id) {\n  try {\n    return Read(id);\n  } catch (...) {\n    return false;\n  }\n}\n"},
      {"app/y/Win.cpp",
       "bool TWin::Fetch(int id) {\n  TNode node(FObj);\n  if (!node.Load(id)) return false;\n  return true;\n}\n"
       "void TWin::actEdtExecute() {\n  if (!Fetch(1)) return;\n}\n"
       "void TWin::actDelExecute() {\n  TNode node(FObj);\n  if (!node.Load(1)) return ShowErrorMsg(node.LastError);\n}\n"
       "void TWin::actOtherExecute() {\n  TShown shown(FObj);\n  if (!shown.Load(1)) return;\n}\n"
       "void TWin::btnFreeClick() {\n  if (!FreeRead(2)) {\n    return;\n  }\n}\n"},
  });
  QStringList sampleFound;
  for (const TUnsaidPlace& p : CommandsFailingUnsaid(MakeTree(sample))) sampleFound << p.Handler + QLatin1Char(' ') + p.Callee;
  EXPECT_EQ(sampleFound.join(" | ").toStdString(), "actEdtExecute Fetch | btnFreeClick FreeRead");
}
