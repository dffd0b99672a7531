// Rules the sources keep everywhere, checked over the source tree (core, app,
// plugins, tools) so that code written later cannot bring an old way back.
#include "DBNavigatorExt.h"
#include "DMImage.h"

#include <QDirIterator>
#include <QIcon>
#include <QFile>
#include <QRegularExpression>
#include <QToolButton>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct TSourceFile {
  QString Path;  // relative to the source tree
  QString Text;
};

const std::vector<TSourceFile>& SourceFiles() {
  static const std::vector<TSourceFile> files = [] {
    std::vector<TSourceFile> out;
    const QString root = qEnvironmentVariable("CORVINA_SOURCE_DIR");
    for (const char* dir : {"core", "app", "plugins", "tools"}) {
      QDirIterator it(root + "/" + dir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        out.push_back({f.fileName().mid(root.size() + 1), QString::fromUtf8(f.readAll())});
      }
    }
    return out;
  }();
  return files;
}

int LineOf(const QString& text, qsizetype pos) { return int(text.left(pos).count('\n')) + 1; }

// The argument text of the call whose opening parenthesis ends at `from`, up
// to its closing parenthesis (string and character literals skipped).
QString CallArguments(const QString& s, qsizetype from) {
  int depth = 1;
  qsizetype j = from;
  while (j < s.size() && depth > 0) {
    const QChar c = s[j];
    if (c == '"' || c == '\'') {
      for (++j; j < s.size() && s[j] != c; ++j)
        if (s[j] == '\\') ++j;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
    ++j;
  }
  return s.mid(from, j - from);
}


}  // namespace

namespace {

// The exception classes of the sources (Exception and every class derived
// from one of them), so that a new one is judged too.
QStringList ExceptionClasses(const std::vector<TSourceFile>& files) {
  static const QRegularExpression derived(QStringLiteral(R"(\bclass\s+(E[A-Z]\w*)\s*(?:final\s*)?:\s*public\s+(\w+))"));
  QStringList classes{QStringLiteral("Exception")};
  std::vector<std::pair<QString, QString>> pairs;
  for (const TSourceFile& f : files)
    for (auto it = derived.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      pairs.emplace_back(m.captured(1), m.captured(2));
    }
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [cls, base] : pairs)
      if (classes.contains(base) && !classes.contains(cls)) {
        classes << cls;
        grew = true;
      }
  }
  return classes;
}

// The literals of thrown or shown messages that hold a sentence of three or
// more Latin words and no Cyrillic letter, each literal judged by itself.
QStringList EnglishMessages(const std::vector<TSourceFile>& files, const QStringList& exceptionClasses) {
  static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
  static const QRegularExpression noise(QStringLiteral(R"(%\d+|%[sdf]|\\[rnt"\\])"));
  // A word stands alone: not a part of a name (PODR_CD_JOIN) or a pattern (dd.MM.yyyy, HH:mm).
  static const QRegularExpression word(QStringLiteral(R"((?<![\w.:])[A-Za-z]{2,}(?![\w]|[.:][A-Za-z]))"));
  static const QRegularExpression lit(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
  const QRegularExpression call(QStringLiteral(R"(\b(?:%1)\s*\(|\b\w*Fail\s*\(|\bShow(?:Error|Info|Warning)Msg\s*\(|)"
                                               R"(\bMessageDlg\s*\(|\bRaiseClientError\s*\()")
                                    .arg(exceptionClasses.join(QLatin1Char('|'))));
  const QStringList allowed = {
      // the administration program's grant-script refusal
      QStringLiteral("Grant Script not validated"),
      // the position suffix of the medical-specialty load's error
      QStringLiteral("%1 I: %2, UslGrpId: %3, MdSpcCdV021: %4, OperCd: %5"),
      // the prefix of the patient identification's search error
      QStringLiteral("Fam = '%1', Im = '%2', SQLText = '%3', %4"),
      // the DBF packing's refusal of a table not opened exclusively
      QStringLiteral("Table must be opened exclusively to pack"),
  };
  QStringList found;
  for (const TSourceFile& f : files) {
    for (auto it = call.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      for (auto l = lit.globalMatch(CallArguments(f.Text, m.capturedEnd())); l.hasNext();) {
        const QString text = l.next().captured(1);
        if (text.contains(cyrillic) || allowed.contains(text)) continue;
        int words = 0;
        for (auto w = word.globalMatch(QString(text).remove(noise)); w.hasNext(); w.next()) ++words;
        if (words >= 3)
          found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, m.capturedStart())).arg(text);
      }
    }
  }
  found.removeDuplicates();
  return found;
}

}  // namespace

// A message a user sees is Russian: no literal of a thrown or shown message
// holds a sentence of three or more Latin words without a Cyrillic letter.
// Placeholders and escapes are not words. The allowed English texts are the
// system's own, as its users know them.
TEST(SourceRules, NoEnglishSentencesInMessages) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QStringList found = EnglishMessages(SourceFiles(), ExceptionClasses(SourceFiles()));
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// The rule's own cases: every exception class is judged, and an English
// literal beside a Russian one is flagged too.
TEST(SourceRules, TheRussianTextRuleJudgesEveryClassAndLiteral) {
  const QStringList classes = ExceptionClasses(SourceFiles());
  for (const char* cls : {"Exception", "EDatabaseError", "EConvertError", "EDbfError", "EIBError", "ERepError"})
    EXPECT_TRUE(classes.contains(QLatin1String(cls))) << cls;
  struct TCase {
    const char* Code;
    bool Flagged;
  };
  const TCase cases[] = {
      {"throw EDatabaseError(QStringLiteral(\"Dataset is not open\"));", true},
      {"throw EConvertError(QStringLiteral(\"Value is not a number\"));", true},
      {"throw EDbfError(QStringLiteral(\"Field was not found\"));", true},
      {"throw EIBError(QStringLiteral(\"Cannot attach the database\"), 0);", true},
      {"throw ERepError(QStringLiteral(\"Unknown report band here\"));", true},
      {"throw Exception(QStringLiteral(\"Поле %1: \").arg(n) + QStringLiteral(\"is out of range\"));", true},
      {"ShowErrorMsg(QStringLiteral(\"Ошибка: %1\").arg(QStringLiteral(\"file not found here\")));", true},
      {"throw EDatabaseError(QStringLiteral(\"Набор данных %1 не открыт\").arg(name));", false},
      {"throw EDbfError(QStringLiteral(\"Поле %1 (%2) не найдено\").arg(\"NAME\", \"C\"));", false},
      {"throw Exception(QStringLiteral(\"Grant Script not validated\"));", false},
  };
  for (const TCase& c : cases) {
    const std::vector<TSourceFile> file{{QStringLiteral("core/x/X.cpp"), QString::fromUtf8(c.Code)}};
    EXPECT_EQ(!EnglishMessages(file, classes).isEmpty(), c.Flagged) << c.Code;
  }
}

// The conversion of typed text has one set of Russian messages (ConvText.h):
// no other source spells them, or a wording of its own, out.
TEST(SourceRules, ConversionMessagesComeFromOnePlace) {
  static const QRegularExpression lit(QStringLiteral(R"re("('%1' (не является (целым числом|числом|правильным числом|датой|временем)|- неверное[^"]*))")re"));
  QStringList found;
  for (const TSourceFile& f : SourceFiles()) {
    if (f.Path.startsWith(QLatin1String("core/foundation/ConvText."))) continue;
    for (auto it = lit.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, m.capturedStart())).arg(m.captured(1));
    }
  }
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// Every picture the sources ask for by name, the image list's and the icon
// theme's, resolves to a picture offscreen with the program's icon theme,
// also when the desktop names a theme of its own.
TEST(SourceRules, EveryPictureNameResolves) {
  QIcon::setThemeName(QStringLiteral("Adwaita"));
  SetProgramIconTheme();
  static const QRegularExpression imageCall(QStringLiteral(R"re(\bImage(?:Icon|Resource)?\s*\(\s*QStringLiteral\("([^"]+)"\))re"));
  static const QRegularExpression themeCall(QStringLiteral(R"re(QIcon::fromTheme\s*\(\s*(?:QStringLiteral|QLatin1String)?\(?"([^"]+)")re"));
  QStringList images = TDtMdImage::ImageNameList(), icons, missing;
  for (const TSourceFile& f : SourceFiles()) {
    for (auto it = imageCall.globalMatch(f.Text); it.hasNext();) images << it.next().captured(1);
    for (auto it = themeCall.globalMatch(f.Text); it.hasNext();) icons << it.next().captured(1);
  }
  images.removeDuplicates();
  icons.removeDuplicates();
  for (const QString& name : images)
    if (ImageIcon(name).pixmap(16, 16).isNull()) missing << "image " + name;
  for (const QString& name : icons)
    if (QIcon::fromTheme(name).pixmap(16, 16).isNull()) missing << "icon " + name;
  // The navigator names its theme icons through a table of its own.
  TDBNavigatorExt nav;
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b)
    if (nav.Button(TDBNavigatorExt::TNavigateBtn(b))->icon().isNull()) missing << QStringLiteral("navigator button %1").arg(b);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
  EXPECT_TRUE(images.contains("FONT_13_13"));
}

// Every program (each source that makes the application object) starts the
// same way: Russian locale and Qt texts, the program's icon theme, its title.
TEST(SourceRules, EveryProgramStartsTheSameWay) {
  static const QRegularExpression app(QStringLiteral(R"(\bQApplication\s+\w+\s*\(\s*argc)"));
  QStringList programs, without;
  for (const TSourceFile& f : SourceFiles()) {
    if (!f.Text.contains(app)) continue;
    programs << f.Path;
    if (!f.Text.contains(QLatin1String("StartProgram("))) without << f.Path;
  }
  EXPECT_GE(programs.size(), 6) << programs.join(", ").toStdString();
  EXPECT_TRUE(without.isEmpty()) << without.join(", ").toStdString();
}

namespace {

// The places that own a transaction of their own (or end only what they
// started), by file and the receiver of the call, with the reason.
struct TOwnTransaction {
  const char* Path;
  const char* Receiver;
  const char* Reason;
};
const TOwnTransaction cOwnTransactions[] = {
    {"core/foundation/db/WriteScope.cpp", "FTr", "the rule itself"},
    {"core/foundation/db/ParallelReads.cpp", "snapshot->Tr", "a read snapshot of its own"},
    {"core/refservices/AppProcObjOnco.cpp", "tr", "a local transaction object, not the shared one"},
    {"app/patients/DMPers.cpp", "tr", "a local transaction object, not the shared one"},
    {"app/mainwindow/DMUsGrant.cpp", "tr", "a local transaction object, not the shared one"},
    {"app/mainwindow/FirstRun.cpp", "obj.IBTrWrite()", "a fresh database's own access object at first run"},
    {"app/patients/DMKladrRelink.cpp", "FIBTrWrite", "restarts, in batches, the long update it started itself"},
    {"app/patients/DMKladrProc.cpp", "FIBTrWrite", "the module's own write transaction"},
    {"app/mainwindow/DMRefCRM.cpp", "IBTrWrite", "the module's own write transaction, rolled back when it goes"},
    {"app/refbooks/doctorbooks/GrpZdPtn.cpp", "IBTransW", "the module's own write transaction"},
    {"app/visits/DMRefLevelTree.cpp", "IBTransW", "the module's own write transaction"},
    {"app/visits/DMPersContr.cpp", "FTransW", "the module's own write transaction"},
    {"app/visits/DMGetVisSet.cpp", "IBTransW", "the module's own write transaction"},
    {"app/visits/DMGetVisSet.cpp", "IBTransR", "the module's own read transaction"},
    {"app/visits/DMMedDir.cpp", "IBTransR", "the module's own read transaction"},
    {"plugins/stdreports/district/PrmRep201.cpp", "FDtMdRep201->IBTransR", "the report module's read transaction"},
    {"core/foundation/db/DMObj.cpp", "tr", "the access object's own transactions, rolled back when it goes"},
    {"core/model/UnModel.cpp", "tr", "the rollback helper of the routines that refuse a caller's transaction"},
    {"plugins/service/exchange/DMLoadDBFToFDB.cpp", "tr", "the load refuses a caller's transaction (RefuseCallers)"},
    {"plugins/medrecords/MiravoIntfObj.cpp", "FDtMdObj->IBTrWrite()", "the library's release rolls back what it left open"},
    {"plugins/medrecords/MiravoIntfObj.cpp", "FDtMdObj->IBTrRead()", "the library's release ends its reads"},
};

bool OwnTransaction(const QString& path, const QString& receiver) {
  return std::any_of(std::begin(cOwnTransactions), std::end(cOwnTransactions), [&](const TOwnTransaction& o) {
    return path == QLatin1String(o.Path) && receiver == QLatin1String(o.Receiver);
  });
}

// The text of the function around pos: from the last line before it that
// starts in the first column (not a brace, directive or comment) to the next
// closing brace in the first column.
QString FunctionAround(const QString& text, qsizetype pos) {
  qsizetype start = text.lastIndexOf('\n', pos);
  while (start > 0) {
    const qsizetype prev = text.lastIndexOf('\n', start - 1);
    const QString line = text.mid(prev + 1, start - prev - 1);
    start = prev;
    if (!line.isEmpty() && !line[0].isSpace() && !QStringLiteral("}#/").contains(line[0]) &&
        !line.startsWith(QLatin1String("namespace")))
      break;
  }
  const qsizetype end = text.indexOf(QLatin1String("\n}"), pos);
  return text.mid(std::max<qsizetype>(start, 0), (end < 0 ? text.size() : end) - std::max<qsizetype>(start, 0));
}

// Whether the function tells its own transaction from a caller's: a flag
// taken from InTransaction() or given by the caller (own...), the scope's
// Owns(), or the caller's refused.
bool KnowsItsOwn(const QString& function) {
  static const QRegularExpression flag(QStringLiteral(R"(\bbool\s+\w+\s*=\s*!?\s*[\w>\-\.\(\)]*InTransaction\s*\(\s*\))"));
  static const QRegularExpression given(QStringLiteral(R"(\bbool\s+own\w*\s*[,)])"));
  return function.contains(flag) || function.contains(given) || function.contains(QLatin1String("Owns()")) ||
         function.contains(QLatin1String("RefuseCallers"));
}

// The write-transaction rule broken: a start of a transaction not under a
// start-when-idle condition, and an end (commit or rollback, retaining or
// not) of the shared write transaction in a function that cannot tell its
// own transaction from a caller's; TWriteScope objects end only their own.
QStringList BareWriteTransactionEnds(const std::vector<TSourceFile>& files) {
  static const QRegularExpression start(QStringLiteral(R"(([\w>\-\.\(\)]*?)(?:->|\.)StartTransaction\s*\(\s*\))"));
  static const QRegularExpression end(
      QStringLiteral(R"(([\w>\-\.\(\)]*?)(?:->|\.)(?:Commit|Rollback|CommitRetaining|RollbackRetaining)\s*\(\s*\))"));
  static const QRegularExpression idle(QStringLiteral(R"(\bif\s*\(\s*!\s*[\w>\-\.\(\)]*InTransaction\s*\(\s*\)\s*\))"));
  static const QRegularExpression ownFlag(QStringLiteral(R"(\bif\s*\(\s*\w+\s*\))"));
  static const QRegularExpression scopeDecl(QStringLiteral(R"(\bTWriteScope\s+(\w+))"));
  QStringList found;
  for (const TSourceFile& f : files) {
    if (f.Path == QLatin1String("core/foundation/db/IBTransaction.cpp")) continue;  // the transaction's own members
    QStringList scopes;
    for (auto it = scopeDecl.globalMatch(f.Text); it.hasNext();) scopes << it.next().captured(1);
    const auto lineOf = [&](qsizetype pos) {
      const qsizetype ls = f.Text.lastIndexOf('\n', pos) + 1;
      return f.Text.mid(ls, pos - ls);
    };
    const auto flag = [&](const QRegularExpressionMatch& m) {
      found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, m.capturedStart())).arg(m.captured(0));
    };
    for (auto it = start.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QString before = lineOf(m.capturedStart());
      if (before.contains(idle) || (before.contains(ownFlag) && KnowsItsOwn(FunctionAround(f.Text, m.capturedStart()))))
        continue;
      if (!OwnTransaction(f.Path, m.captured(1))) flag(m);
    }
    if (!f.Text.contains(QLatin1String("IBTrWrite"))) continue;
    for (auto it = end.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QString receiver = m.captured(1);
      if (scopes.contains(receiver) || OwnTransaction(f.Path, receiver)) continue;
      if (KnowsItsOwn(FunctionAround(f.Text, m.capturedStart()))) continue;
      flag(m);
    }
  }
  return found;
}

}  // namespace

// The write-transaction rule: a routine that writes on the shared write
// transaction takes it through TWriteScope (own it when idle, else use the
// caller's or refuse it), or starts it only when idle and then ends it only
// when it started it; never starts or ends it regardless of a caller.
TEST(SourceRules, NoBareStartOfTheSharedWriteTransaction) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QStringList found = BareWriteTransactionEnds(SourceFiles());
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// The rule's own cases: what it flags and what it lets pass.
TEST(SourceRules, TheWriteTransactionRuleFlagsWhatEndsACallersWork) {
  struct TCase {
    const char* Name;
    const char* Code;
    bool Flagged;
  };
  const TCase cases[] = {
      {"a rollback of whatever is active",
       "bool T::Apply() {\n  TIBTransaction* tr = DtMdObj->IBTrWrite();\n  try {\n    ApplyUpdatesInTrans(q, tr);\n"
       "    return true;\n  } catch (const std::exception& e) {\n    if (tr->InTransaction()) tr->Rollback();\n"
       "    return false;\n  }\n}\n",
       true},
      {"a start when idle that always commits",
       "void T::Save() {\n  TIBTransaction* tr = FDtMdObj->IBTrWrite();\n  if (!tr->InTransaction()) tr->StartTransaction();\n"
       "  Write();\n  tr->Commit();\n}\n",
       true},
      {"a start under another condition",
       "void T::Save() {\n  if (FDirty) FDtMdObj->IBTrWrite()->StartTransaction();\n  Write();\n}\n", true},
      {"an unconditional start",
       "void T::Save() {\n  FDtMdObj->IBTrWrite()->StartTransaction();\n  Write();\n}\n", true},
      {"an own flag",
       "void T::Save() {\n  TIBTransaction* tr = FDtMdObj->IBTrWrite();\n  const bool own = !tr->InTransaction();\n"
       "  if (own) tr->StartTransaction();\n  Write();\n  if (own) tr->Commit();\n}\n",
       false},
      {"the scope",
       "void T::Save() {\n  TWriteScope trans(FDtMdObj->IBTrWrite());\n  Write();\n  trans.Commit();\n}\n", false},
      {"the caller refused",
       "void T::Save() {\n  TWriteScope scope(FDtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);\n  Write();\n"
       "  FDtMdObj->IBTrWrite()->Commit();\n}\n",
       false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(!BareWriteTransactionEnds({{QStringLiteral("app/x/T.cpp"), QString::fromUtf8(c.Code)}}).isEmpty(), c.Flagged)
        << c.Name;
  // The fault of the institution editor as it was.
  const std::vector<TSourceFile> lpu{{QStringLiteral("app/refbooks/classifiers/DMLPU.cpp"),
                                      QString::fromUtf8(cases[0].Code)}};
  EXPECT_EQ(BareWriteTransactionEnds(lpu).size(), 1);
}

namespace {

// The report rule broken: a function that writes the shared report block
// (gReportPrm) and then starts a report, without asking whether a report
// is being built before its first write; a report being built reads that
// block, so the write must not happen when the launch will be refused.
QStringList BlockWrittenBeforeTheRefusal(const std::vector<TSourceFile>& files) {
  static const QRegularExpression launch(QStringLiteral(R"(\b(?:BrindleRunReport|VantrelRunReport)\s*\()"));
  static const QRegularExpression write(
      QStringLiteral(R"(\bgReportPrm\.[\w\.]+\s*(?:=[^=]|\+=|\.Set\s*\(|\.Clear\s*\(|\.Add\s*\())"));
  QStringList found;
  for (const TSourceFile& f : files) {
    if (f.Path.startsWith(QLatin1String("core/foundation/plugins/"))) continue;  // the launchers themselves
    QStringList seen;
    for (auto it = launch.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QString function = FunctionAround(f.Text, m.capturedStart());
      if (seen.contains(function)) continue;
      seen << function;
      const qsizetype at = function.indexOf(launch);
      const QRegularExpressionMatch first = write.match(function);
      if (!first.hasMatch() || first.capturedStart() > at) continue;
      const qsizetype asked = function.indexOf(QLatin1String("ReportBuildRefused()"));
      if (asked >= 0 && asked < first.capturedStart()) continue;
      const QString head = function.trimmed();
      found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, m.capturedStart())).arg(head.left(head.indexOf('\n')));
    }
  }
  return found;
}

}  // namespace

// One report at a time: whoever writes the report block before a launch asks
// first whether a report is being built, so that a refused launch leaves the
// block as the running report has it.
TEST(SourceRules, TheReportBlockIsWrittenOnlyAfterTheBuildCheck) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QStringList found = BlockWrittenBeforeTheRefusal(SourceFiles());
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  const auto flagged = [](const char* code) {
    return !BlockWrittenBeforeTheRefusal({{QStringLiteral("app/x/T.cpp"), QString::fromUtf8(code)}}).isEmpty();
  };
  EXPECT_TRUE(flagged("void T::Print() {\n  gReportPrm.PrsCd = FId;\n  BrindleRunReport(Db(), 5, 0, QString());\n}\n"));
  EXPECT_TRUE(flagged("void T::Print() {\n  gReportPrm.DoctIdSet.Set(FSet);\n  if (ReportBuildRefused()) return;\n"
                      "  VantrelRunReport(Db(), 5);\n}\n"));
  EXPECT_FALSE(flagged("void T::Print() {\n  if (ReportBuildRefused()) return;\n  gReportPrm.PrsCd = FId;\n"
                       "  BrindleRunReport(Db(), 5, 0, QString());\n}\n"));
  EXPECT_FALSE(flagged("void T::Print() {\n  if (gReportPrm.PrsCd == FId) return;\n  BrindleRunReport(Db(), 5, 0, QString());\n}\n"));
}

namespace {

// The save rule broken: a routine that deletes a parent's rows of a table
// (by a parent key or NOT IN, not by the row's own :OLD_ key) and inserts
// into the same table, rewriting the list instead of writing its difference
// (WriteListDiff); or a check of values read built outside the dataset layer
// (ChangedColumnsUpdate). Entries are "path: TABLE" or "path: check".
QStringList SavesRewritingWhatTheyRead(const std::vector<TSourceFile>& files) {
  static const QRegularExpression del(QStringLiteral(R"re(DELETE\s+FROM\s+(\w+|%\d)\b[^"]*?\bWHERE\b([^"]*))re"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression check(QStringLiteral(R"(IS\s+NOT\s+DISTINCT\s+FROM\s+:OLD_)"),
                                        QRegularExpression::CaseInsensitiveOption);
  QStringList found;
  for (const TSourceFile& f : files) {
    if (f.Path.startsWith(QLatin1String("core/foundation/dataset/"))) continue;  // the layer itself
    for (auto it = del.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QString where = m.captured(2).trimmed();
      if (where.contains(QLatin1String(":OLD_"), Qt::CaseInsensitive) || where.startsWith('%')) continue;
      const QRegularExpression insert(QStringLiteral(R"(INSERT\s+INTO\s+%1\b)").arg(QRegularExpression::escape(m.captured(1))),
                                      QRegularExpression::CaseInsensitiveOption);
      const QString entry = QStringLiteral("%1: %2").arg(f.Path, m.captured(1));
      if (FunctionAround(f.Text, m.capturedStart()).contains(insert) && !found.contains(entry)) found << entry;
    }
    if (f.Text.contains(check)) found << QStringLiteral("%1: check").arg(f.Path);
  }
  return found;
}

// Places the rule allows, each with its reason.
const std::vector<std::pair<const char*, const char*>> cListRewritesAllowed = {
    // Rebuilt as a whole by design.
    {"app/refbooks/DMRefWorkEnv.cpp: WORKENVUSL", "Part 15.123: copying the services replaces the target's list"},
    {"plugins/registry/DMOssidRsltAcc.cpp: OSSIDACCOUNTFITM", "Part 9.103: the invoice items are built anew from the registry"},
    {"plugins/service/refbooks/DMInitDBDgnsUsl.cpp: CLINSTATGRPATTR", "Part 19.113: a load replaces the group's attributes"},
    {"plugins/service/refbooks/DMInitDBGrowth.cpp: %1", "Part 19.102: a load replaces the standards of one sex"},
    // Not a list: one handler inserts, modifies and deletes the template's own row by its key.
    {"plugins/medrecords/DMEPMRTpEdt.cpp: EPMRTP", "Part 21.121: the template row's own statements"},
    // A row found by its old values: the card has no key of its own.
    {"app/patients/DMPersRecs.cpp: check", "Part 5.103: the card's key condition, no check of written values"},
    // Lists their own editor alone writes, still written whole (the last save wins).
    {"app/visits/DMGetVisSet.cpp: %1", "Part 8.133: the numbered norms-or-deviations set is replaced (its numbers follow the order)"},
    {"plugins/medrecords/UnEPMRMap.cpp: EPMRFIXFIELD", "Part 21.103: not yet written as a difference"},
    {"plugins/medrecords/UnEPMRMap.cpp: EPMRINDVALSET", "Part 21.103: not yet written as a difference"},
    {"plugins/medrecords/UnEPMRMap.cpp: EPMRINDVAL", "Part 21.103: not yet written as a difference"},
    {"plugins/medrecords/UnEPMRMap.cpp: EPMRNPR", "Part 21.103: not yet written as a difference"},
    {"plugins/medrecords/UnEPMRMap.cpp: EPMRNPR46", "Part 21.103: not yet written as a difference"},
    {"plugins/medrecords/UnEPMRMap.cpp: VISITDS", "Part 21.103: not yet written as a difference"},
    {"plugins/medrecords/DMEPMRTpEdt.cpp: EPMRTPFIXFIELD", "Part 21.121: not yet written as a difference"},
};

}  // namespace

// A save writes only what its user changed: lists as the difference from the
// rows read, rows through the dataset layer's check of the values read.
TEST(SourceRules, SavesWriteOnlyWhatTheyChanged) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  QStringList found = SavesRewritingWhatTheyRead(SourceFiles());
  for (const auto& [entry, reason] : cListRewritesAllowed) {
    EXPECT_TRUE(found.removeAll(QString::fromUtf8(entry)) > 0) << "allowed but no longer found: " << entry << " (" << reason << ")";
  }
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  const auto flagged = [](const char* code) {
    return !SavesRewritingWhatTheyRead({{QStringLiteral("app/x/T.cpp"), QString::fromUtf8(code)}}).isEmpty();
  };
  EXPECT_TRUE(flagged("void T::Save() {\n  Exec(\"DELETE FROM ITM WHERE PAR_ID = :ID\");\n"
                      "  Exec(\"INSERT INTO ITM (PAR_ID, V) VALUES (:ID, :V)\");\n}\n"));
  EXPECT_TRUE(flagged("void T::Save() {\n  Exec(\"DELETE FROM ITM WHERE PAR_ID = :ID AND V NOT IN (1, 2)\");\n"
                      "  Exec(\"insert into ITM (PAR_ID, V) values (:ID, :V)\");\n}\n"));
  EXPECT_TRUE(flagged("void T::Save() {\n  Exec(\"UPDATE T SET A = :A WHERE (ID = :ID) AND (A IS NOT DISTINCT FROM :OLD_A)\");\n}\n"));
  EXPECT_FALSE(flagged("void T::Make() {\n  u->SetDeleteSQL(\"DELETE FROM ITM WHERE ID = :OLD_ID\");\n"
                       "  u->SetInsertSQL(\"INSERT INTO ITM (ID) VALUES (:ID)\");\n}\n"));
  EXPECT_FALSE(flagged("void T::Drop() {\n  Exec(\"DELETE FROM ITM WHERE PAR_ID = :ID\");\n}\n"
                       "void T::Add() {\n  Exec(\"INSERT INTO ITM (PAR_ID) VALUES (:ID)\");\n}\n"));
}
