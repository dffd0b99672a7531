// Every service operation a user can start twice at once takes its lock, or
// is allowed here with what lets it run twice. The operations are found
// where the program reaches them:
// - every service operation of the menu's command table (its 'P' rows) and
//   every code a PelloraRunOp call of the sources passes;
// - every FennickRunOp call: a check print (operation 2) locks its payment
//   first (LockPayForPrint in the same routine), the others are allowed.
// A service row of OperationLockTable found nowhere, or an allowed place
// that no longer exists, fails as well. The windows' and main-window
// commands that read a file or write rows are found by what they do, and
// run twice at once (FileCommandRows()).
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
      {"Fennick app/mainwindow/PrmUser.cpp 4", "the register's own setup window: setup, no document"},
      {"Fennick app/mainwindow/PrmUser.cpp std::uint8_t(op)",
       "register operations without a payment document: X report, shift close (the register refuses a second close "
       "of a closed shift), the status of the fiscal data operator"},
      {"Fennick app/contracts/Cntrct.cpp 3",
       "prints a copy of a fiscal document already stored in the register, by its number: no new document"},
  };
  return allowed;
}

// Every source file by its path.
const QMap<QString, const TSourceFile*>& ByPath() {
  static const QMap<QString, const TSourceFile*> files = [] {
    QMap<QString, const TSourceFile*> m;
    for (const TSourceFile& f : SourceFiles()) m[f.Path] = &f;
    return m;
  }();
  return files;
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
  QStringList problems;
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (cmd.Way == 'P') places[QStringLiteral("P %1").arg(cmd.Code)] << QStringLiteral("menu: ") + QString::fromUtf8(cmd.Path);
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
          const TSourceFile* h = ByPath().value(f.Path.left(f.Path.size() - 4) + QStringLiteral(".h"));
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
    if (row.Way != 'P') continue;
    const QString key = QStringLiteral("P %1").arg(row.Code);
    locked << key;
    if (!places.contains(key)) problems << QStringLiteral("the locked operation %1 (%2) is reached nowhere").arg(key, row.Kind);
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
