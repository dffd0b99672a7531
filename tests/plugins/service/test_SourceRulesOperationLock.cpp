// Every operation a user can start twice at once takes its lock, or is
// allowed here with what lets it run twice. The operations are found where
// the program reaches them:
// - every service operation of the menu's command table (its 'P' rows) and
//   every code a PelloraRunOp call of the sources passes;
// - every window and main-window command of the command table whose sources
//   read a file (an open-file dialog, a DBF table, a registry XML reader, a
//   folder listing) and write rows (INSERT, UPDATE ... SET, DELETE, applied
//   updates, executed statements or procedures); a window's sources are the
//   files defining its class and those defining the classes of the headers
//   they include (app and plugins), a command's those of its routine (a
//   routine of the main window itself by its body and what it calls);
// - every FennickRunOp call: a check print (operation 2) locks its payment
//   first (LockPayForPrint in the same routine), the others are allowed.
// A row of OperationLockTable found nowhere, or an allowed place that no
// longer exists, fails as well.
#include "MenuCmd.h"
#include "OperationLock.h"
#include "SourceTree.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Places that may run twice at once, with what lets them.
const QMap<QString, QString>& AllowedTwice() {
  static const QMap<QString, QString> allowed = {
      {"P 1", "the export of the patients of the districts: writes only a DBF file"},
      {"P 2", "the export of the attached population: writes only a file"},
      {"P 3", "the export of the population due for the dispensary examination: writes only an XML file"},
      {"P 4", "the export of the population due for the deep dispensary examination: writes only an XML file"},
      {"P 5", "the export of the population under dispensary observation: writes only an XML file"},
      {"P 6", "the export of the population examined: writes only an XML file"},
      {"P 10", "the data check: reads only, its findings go to a report"},
      {"W TfrmChldRecom",
       "puts a text file's content into a field of the record being edited: one row, saved by the window's edit"},
      {"W TfrmDocPattern",
       "puts a text file's content into a field of the record being edited: one row, saved by the window's edit"},
      {"M TfrmGlbVars", "the settings window: setup, each value one row of its own"},
      {"Fennick app/mainwindow/PrmUser.cpp 4", "the register's own setup window: setup, no document"},
      {"Fennick app/mainwindow/PrmUser.cpp std::uint8_t(op)",
       "register operations without a payment document: X report, shift close (the register refuses a second close "
       "of a closed shift), the status of the fiscal data operator"},
      {"Fennick app/contracts/Cntrct.cpp 3",
       "prints a copy of a fiscal document already stored in the register, by its number: no new document"},
  };
  return allowed;
}

const QRegularExpression& ReadsFile() {
  static const QRegularExpression re(QStringLiteral(
      R"(QFileDialog::getOpenFileName|QFileDialog::AcceptOpen|QFileDialog::ExistingFile|\bTDbfTable\b|)"
      R"(LoadDBFToDataSet|\bTRegXmlReader\b|entryList\(|\bQDirIterator\b)"));
  return re;
}

const QRegularExpression& WritesRows() {
  static const QRegularExpression re(
      QStringLiteral(R"(INSERT INTO|UPDATE [A-Z_]+ SET|DELETE FROM|ApplyUpdates\(|ExecSql\(|EXECUTE PROCEDURE)"));
  return re;
}

struct TTree {
  QMap<QString, const TSourceFile*> ByPath;
  QMap<QString, QString> HeaderByName;  // file name of an app or plugins header -> its path
};

const TTree& Tree() {
  static const TTree tree = [] {
    TTree t;
    for (const TSourceFile& f : SourceFiles()) {
      t.ByPath[f.Path] = &f;
      if (f.Path.endsWith(QLatin1String(".h")) && !f.Path.startsWith(QLatin1String("core/"))) {
        const QString name = f.Path.section(QLatin1Char('/'), -1);
        if (!t.HeaderByName.contains(name)) t.HeaderByName[name] = f.Path;
      }
    }
    return t;
  }();
  return tree;
}

// The .cpp files of app and plugins that define members of the class.
QSet<QString> Definers(const QString& cls) {
  QSet<QString> out;
  const QRegularExpression re(QStringLiteral("\\b%1::").arg(cls));
  for (const TSourceFile& f : SourceFiles())
    if (f.Path.endsWith(QLatin1String(".cpp")) && !f.Path.startsWith(QLatin1String("core/")) && f.Text.contains(re))
      out << f.Path;
  return out;
}

QStringList Includes(const QString& path) {
  QStringList out;
  static const QRegularExpression re(QStringLiteral("#include \"([^\"]+)\""));
  for (auto it = re.globalMatch(Tree().ByPath.value(path)->Text); it.hasNext();) {
    const QString h = Tree().HeaderByName.value(it.next().captured(1));
    if (!h.isEmpty()) out << h;
  }
  return out;
}

// The seeds, the headers they include with the files defining their
// classes, and the headers those include.
QSet<QString> SourcesOf(const QSet<QString>& seeds) {
  static const QRegularExpression classRe(QStringLiteral(R"(\nclass (\w+)[^;]*?[:{])"));
  QSet<QString> out = seeds, definers;
  for (const QString& f : seeds)
    for (const QString& h : Includes(f)) {
      out << h;
      for (auto it = classRe.globalMatch(Tree().ByPath.value(h)->Text); it.hasNext();) definers += Definers(it.next().captured(1));
    }
  out += definers;
  for (const QString& f : definers)
    for (const QString& h : Includes(f)) out << h;
  return out;
}

bool ReadsFileAndWritesRows(const QSet<QString>& sources) {
  bool reads = false, writes = false;
  for (const QString& s : sources) {
    const QString& text = Tree().ByPath.value(s)->Text;
    reads = reads || text.contains(ReadsFile());
    writes = writes || (s.endsWith(QLatin1String(".cpp")) && text.contains(WritesRows()));
  }
  return reads && writes;
}

// The .cpp files of app and plugins that define a function of the name
// (free or a member).
QSet<QString> FunctionDefiners(const QString& name) {
  const QRegularExpression def(QStringLiteral("^\\w[\\w:<>*& ]*\\b%1\\(").arg(name), QRegularExpression::MultilineOption);
  QSet<QString> out;
  for (const TSourceFile& f : SourceFiles())
    if (f.Path.endsWith(QLatin1String(".cpp")) && f.Text.contains(def)) out << f.Path;
  return out;
}

// The body of the first definition of the function in the text, braces included.
QString FunctionBody(const QString& text, const QString& name) {
  const QRegularExpression def(QStringLiteral("^\\w[\\w:<>*& ]*\\b%1\\([^;{]*\\{").arg(name),
                               QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = def.match(text);
  if (!m.hasMatch()) return QString();
  const qsizetype open = m.capturedEnd() - 1;
  int depth = 0;
  for (qsizetype i = open; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('{')) ++depth;
    if (text[i] == QLatin1Char('}') && --depth == 0) return text.mid(open, i - open + 1);
  }
  return text.mid(open);
}

// The routine a main-window command of the option runs: the first call in
// the branch of the main window's dispatch that tests the option, by the
// files defining it. A routine of the main window itself (its file holds
// every command) stands for its own body: that file when the body reads a
// file or writes rows, else the files of the functions it calls (not those
// called on an object).
QSet<QString> CommandSeeds(const QString& opt) {
  const QString dispatch = QStringLiteral("app/mainwindow/MnCorvina.cpp");
  const QString& mn = Tree().ByPath.value(dispatch)->Text;
  const QRegularExpression branch(
      QStringLiteral("MenuCmdHasOpt\\(cmd, \"%1\"\\)\\)\\s*\\{\\s*(\\w+)\\(").arg(QRegularExpression::escape(opt)));
  const QRegularExpressionMatch m = branch.match(mn);
  QSet<QString> out;
  if (!m.hasMatch()) return out;
  out = FunctionDefiners(m.captured(1));
  if (!out.remove(dispatch)) return out;
  const QString body = FunctionBody(mn, m.captured(1));
  if (body.contains(ReadsFile()) || body.contains(WritesRows())) return out << dispatch;
  static const QRegularExpression call(QStringLiteral(R"((?<![\w.>:])([A-Za-z_]\w*)\s*\()"));
  for (auto it = call.globalMatch(body); it.hasNext();) {
    const QString name = it.next().captured(1);
    for (const QString& f : FunctionDefiners(name))
      if (f != dispatch) out << f;
  }
  return out;
}

// The value of a launcher's code argument: a number, a cast of one, or a
// constant of the same file; empty when it is none of them.
QString CodeOf(const QString& arg, const QString& text, const QString* header = nullptr) {
  static const QRegularExpression number(QStringLiteral(R"(^(?:std::uint8_t\()?\s*(\d+)\s*\)?$)"));
  const QRegularExpressionMatch n = number.match(arg);
  if (n.hasMatch()) return n.captured(1);
  static const QRegularExpression ident(QStringLiteral(R"(^\w+$)"));
  if (!ident.match(arg).hasMatch()) return QString();
  // A constant of the file, or of one line of constants ("a = 1, b = 23").
  const QRegularExpression def(QStringLiteral("\\b%1\\s*(?:=|\\{)\\s*(\\d+)").arg(arg));
  QRegularExpressionMatch d = def.match(text);
  if (!d.hasMatch() && header) d = def.match(*header);
  return d.hasMatch() ? d.captured(1) : QString();
}

QStringList SplitArgs(const QString& args) {
  QStringList out;
  int depth = 0;
  QString cur;
  for (QChar c : args) {
    if (c == QLatin1Char('(')) ++depth;
    if (c == QLatin1Char(')')) --depth;
    if (c == QLatin1Char(',') && depth == 0) {
      out << cur.trimmed();
      cur.clear();
    } else {
      cur += c;
    }
  }
  out << cur.trimmed();
  return out;
}

TEST(SourceRules, EveryOperationTakesItsLock) {
  ASSERT_GT(SourceFiles().size(), 500u);
  // Every place found, by its key, with where it was found.
  QMap<QString, QStringList> places;
  QMap<QString, QSet<QString>> seedsOf;  // of a window or command
  QStringList problems;
  for (const TMenuCmd& cmd : MenuCmdTable()) {
    const QString path = QString::fromUtf8(cmd.Path);
    if (cmd.Way == 'P') {
      places[QStringLiteral("P %1").arg(cmd.Code)] << QStringLiteral("menu: ") + path;
      continue;
    }
    QSet<QString> seeds;
    QString key;
    if (QByteArray("FWBM").contains(cmd.Way) && *cmd.Target) {
      seeds = Definers(QString::fromLatin1(cmd.Target));
      key = QStringLiteral("%1 %2").arg(QLatin1Char(cmd.Way)).arg(QString::fromLatin1(cmd.Target));
    } else if (cmd.Way == 'X') {
      for (const QString& opt : QString::fromLatin1(cmd.Opt).split(QLatin1Char(','), Qt::SkipEmptyParts))
        seeds += CommandSeeds(opt.trimmed());
      key = QStringLiteral("X ") + MenuCmdPath(cmd).last().trimmed();
    }
    if (!seeds.isEmpty() && ReadsFileAndWritesRows(SourcesOf(seeds))) {
      places[key] << QStringLiteral("menu: ") + path;
      seedsOf[key] += seeds;
    }
  }
  int launches = 0;
  for (const TSourceFile& f : SourceFiles()) {
    if (f.Path.startsWith(QLatin1String("core/foundation/plugins/")) &&
        (f.Path.endsWith(QLatin1String("Proc.cpp")) || f.Path.endsWith(QLatin1String("Proc.h"))))
      continue;  // the launchers themselves
    for (const char* launcher : {"PelloraRunOp(", "FennickRunOp("}) {
      for (qsizetype at = f.Text.indexOf(QLatin1String(launcher)); at >= 0;
           at = f.Text.indexOf(QLatin1String(launcher), at + 1)) {
        if (at > 0 && (f.Text[at - 1].isLetterOrNumber() || f.Text[at - 1] == QLatin1Char('_'))) continue;
        const qsizetype open = at + qsizetype(qstrlen(launcher)) - 1;
        const QStringList args = SplitArgs(CallArguments(f.Text, open + 1));
        const QString where = QStringLiteral("%1:%2").arg(f.Path).arg(LineOf(f.Text, at));
        if (args.size() < 2) continue;  // a declaration
        ++launches;
        if (qstrcmp(launcher, "PelloraRunOp(") == 0) {
          if (args[1].contains(QLatin1String(".Code"))) continue;  // a menu row's code, listed from the table
          // A constant of the unit's own header counts as its own.
          const TSourceFile* h = Tree().ByPath.value(f.Path.left(f.Path.size() - 4) + QStringLiteral(".h"));
          const QString code = CodeOf(args[1], f.Text, h ? &h->Text : nullptr);
          if (code.isEmpty()) problems << QStringLiteral("%1: the operation code '%2' is not a number").arg(where, args[1]);
          else places[QStringLiteral("P ") + code] << where;
        } else if (CodeOf(args[1], f.Text) == QLatin1String("2")) {
          // The routine the print is in, up to the call.
          const qsizetype begin = f.Text.lastIndexOf(QLatin1String("\n}"), at);
          if (!f.Text.mid(begin, at - begin).contains(QLatin1String("LockPayForPrint(")))
            problems << where + QStringLiteral(": a check print without LockPayForPrint before it");
          else places[QStringLiteral("Fennick print ") + where] << where;
        } else {
          places[QStringLiteral("Fennick %1 %2").arg(f.Path, args[1])] << where;
        }
      }
    }
  }
  EXPECT_GE(launches, 6);
  QSet<QString> locked;
  for (const TOperationLockRow& row : OperationLockTable()) {
    const QString key = row.Way == 'P' ? QStringLiteral("P %1").arg(row.Code)
                        : row.Way == 'X' ? QStringLiteral("X ") + QString::fromUtf8(row.Target)
                                         : QStringLiteral("%1 %2").arg(QLatin1Char(row.Way)).arg(QString::fromUtf8(row.Target));
    locked << key;
    if (!places.contains(key)) problems << QStringLiteral("the locked operation %1 (%2) is reached nowhere").arg(key, row.Kind);
    // A window's or command's lock is taken in its own sources.
    if (row.Way != 'P') {
      bool takes = false;
      for (const QString& s : seedsOf.value(key))
        takes = takes || Tree().ByPath.value(s)->Text.contains(QStringLiteral("TOperationLockHold"));
      if (!takes) problems << QStringLiteral("%1 takes no TOperationLockHold in its sources").arg(key);
    }
  }
  for (auto it = places.cbegin(); it != places.cend(); ++it) {
    if (it.key().startsWith(QLatin1String("Fennick print "))) continue;
    if (!locked.contains(it.key()) && !AllowedTwice().contains(it.key()))
      problems << QStringLiteral("%1 (%2) takes no lock of OperationLockTable and is not allowed")
                      .arg(it.key(), it.value().join(QLatin1String("; ")));
  }
  for (auto it = AllowedTwice().cbegin(); it != AllowedTwice().cend(); ++it)
    if (!places.contains(it.key())) problems << QStringLiteral("the allowed place %1 is found nowhere").arg(it.key());
  EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
