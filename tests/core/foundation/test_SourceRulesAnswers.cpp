// Rules over the program's sources that keep the user's answer: no command
// ends on a failure nobody is told of (a window kept past its own "No" is
// held at run time by WindowAnswers, tests/app/mainwindow; that "Отмена"
// stops its operation is held by the long work itself and the run observer
// of every test program). The scan finds its places by what every place has
// (the catches that hand their text up), lists them, and fails on a place
// with neither a row nor an entry whose reason says what the behaviour
// allows; an entry no longer found fails too.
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

// ---------------------------------------------------------------- failures nobody is told of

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
