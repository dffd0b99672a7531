// Rules the sources keep everywhere, checked over the source tree (core, app,
// plugins, tools) so that code written later cannot bring an old way back.
#include "DBNavigatorExt.h"
#include "DMImage.h"
#include "SourceTree.h"

#include <QDirIterator>
#include <QIcon>
#include <QFile>
#include <QRegularExpression>
#include <QToolButton>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>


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
  const QRegularExpression call(QStringLiteral(R"(\b(?:%1)\s*\(|\b\w*Fail\s*\(|\bShow(?:Error|Info|Warning|Failure)Msg\s*\(|)"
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
  // A whole file's Commit places a file, not a transaction.
  static const QRegularExpression fileDecl(
      QStringLiteral(R"(\b(?:TWholeFile|TOutFileSet|std::unique_ptr<TWholeFile>)\s*&?\s+(\w+))"));
  QStringList found;
  for (const TSourceFile& f : files) {
    if (f.Path == QLatin1String("core/foundation/db/IBTransaction.cpp")) continue;  // the transaction's own members
    QStringList scopes;
    for (auto it = scopeDecl.globalMatch(f.Text); it.hasNext();) scopes << it.next().captured(1);
    for (auto it = fileDecl.globalMatch(f.Text); it.hasNext();) scopes << it.next().captured(1);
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
      QStringLiteral(R"(\bgReportPrm\.[\w\.]+\s*(?:=[^=]|\+=|\.Set\w*\s*\(|\.Clear\s*\(|\.Add\s*\()|)"
                     R"(\bSetWholeOrTell\s*\(\s*gReportPrm\.)"));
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

// A patient's one policy is picked by SqlOnePolicyCond (latest begun, then
// the higher key): no statement picks it by the latest begin alone, which
// keeps both policies of one day.
TEST(SourceRules, EveryPolicyPickBreaksTheTie) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  static const QRegularExpression maxBeg(QStringLiteral(R"(\bMAX\s*\(\s*(?:\w+\.)?PRSINS_DT_BEG\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
  QStringList found;
  for (const TSourceFile& f : SourceFiles())
    for (auto it = maxBeg.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, m.capturedStart())).arg(m.captured(0));
    }
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  EXPECT_TRUE(maxBeg.match(QStringLiteral("(SELECT max( P2.PRSINS_DT_BEG ) FROM PERSINS P2")).hasMatch());
  EXPECT_FALSE(maxBeg.match(QStringLiteral("MAX(P2.PRSINS_DT_BEG_OMS)")).hasMatch());
}

namespace {
// Where a regular expression matches in the files, as "path:line: text".
QStringList MatchesIn(const std::vector<TSourceFile>& files, const QRegularExpression& re,
                      const std::function<bool(const QString&)>& take) {
  QStringList found;
  for (const TSourceFile& f : files) {
    if (!take(f.Path)) continue;
    for (auto it = re.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, m.capturedStart())).arg(m.captured(0));
    }
  }
  return found;
}
}  // namespace

// Doctor ids and codes are 32-bit as their columns: no 16-bit type, cast or
// assignment of one on a Doct(Id|Cd) name in core, app or plugins (a doctor
// 65537 became doctor 1).
TEST(SourceRules, NoDoctorIdIn16Bits) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  static const QRegularExpression narrow(QStringLiteral(
      R"(\b(?:qint16|quint16|short|(?:std::)?u?int16_t)\s*[&*]?\s*\b\w*[Dd]oct(?:Id|Cd)\w*\b)"
      R"(|\b(?:qint16|short|(?:std::)?int16_t)\s*\([^;{}]*?[Dd]oct(?:Id|Cd))"
      R"(|static_cast<\s*(?:qint16|short|(?:std::)?int16_t)\s*>\s*\([^;{}]*?[Dd]oct(?:Id|Cd))"
      R"(|\b\w*[Dd]oct(?:Id|Cd)\w*\s*=\s*(?:static_cast<\s*)?(?:qint16|short|(?:std::)?int16_t)\b)"));
  const auto inScope = [](const QString& path) { return !path.startsWith(QLatin1String("tools/")); };
  const QStringList found = MatchesIn(SourceFiles(), narrow, inScope);
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  for (const char* bad : {"qint16 doctId = -1;", "void SetReplDoctId(qint16 id) { FReplDoctId = qint16(id); }",
                          "std::int16_t DoctId;", "FDelDoctId = static_cast<qint16>(doctId);", "DoctCd = short(v);"})
    EXPECT_TRUE(narrow.match(QString::fromUtf8(bad)).hasMatch()) << bad;
  for (const char* good : {"int doctId = -1;", "qint16 tppCd = 1;", "DoctCd = Txt(d, \"DOCT_CD\");"})
    EXPECT_FALSE(narrow.match(QString::fromUtf8(good)).hasMatch()) << good;
}

// A number read from an exchange file reaches a 16-bit column only through
// LoadCount.h (LoadCount, LoadSmallInt), which refuses what does not fit:
// no narrowing cast elsewhere in the exchange sources (RSLT 65637 became 101).
TEST(ExchangeSources, NoNarrowingCastOfAFileValue) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  static const QRegularExpression cast(QStringLiteral(R"(\bqint16\s*\(|static_cast<\s*qint16\s*>|\bshort\s*\()"));
  const auto exchange = [](const QString& path) {
    return path.startsWith(QLatin1String("plugins/service/exchange/")) && !path.endsWith(QLatin1String("/LoadCount.h"));
  };
  const QStringList found = MatchesIn(SourceFiles(), cast, exchange);
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  EXPECT_FALSE(MatchesIn(SourceFiles(), cast, [](const QString& p) { return p.endsWith(QLatin1String("/LoadCount.h")); })
                   .isEmpty());
}

// The Report and Init folders beside the test programs are shared by every
// test program of the build: a test reaches them only through
// SharedFolder.h, which fails a test using them that does not hold the
// folder's lock. No test source spells their path itself.
TEST(SourceRules, TestsReachTheSharedFoldersThroughTheirHelper) {
  ASSERT_GT(TestSourceFiles().size(), 300u) << "no test files: CORVINA_SOURCE_DIR";
  static const QRegularExpression spelled(QStringLiteral(R"re("/?\.\./(?:Report|Init)\b)re"));
  const QStringList found = MatchesIn(TestSourceFiles(), spelled, [](const QString& path) {
    return path != QLatin1String("tests/support/SharedFolder.cpp");
  });
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  // "@" stands for the parent folder, so that this file spells no such path.
  for (const char* bad : {R"(ExeDirFile(QStringLiteral("@/Report/720001/")))", R"(QStringLiteral("/@/Init/XML"))",
                          R"(QDir(d).filePath("@/Report"))"})
    EXPECT_TRUE(spelled.match(QString::fromUtf8(bad).replace(QLatin1Char('@'), QStringLiteral(".."))).hasMatch())
        << bad;
  for (const char* good : {R"(Tmp.filePath(QStringLiteral("Report")))", R"(SOURCE_DIR "/Report/MsgLog.fr3")"})
    EXPECT_FALSE(spelled.match(QString::fromUtf8(good)).hasMatch()) << good;
}

namespace {

// The calls of CloseOwnedForms whose answer is dropped: an expression
// statement of its own (also behind an if's condition or a void cast). A
// window kept open by its close question must stop what the caller was
// about to destroy.
QStringList OwnedWindowsAnswerDropped(const std::vector<TSourceFile>& files) {
  static const QRegularExpression call(QStringLiteral(R"(\bCloseOwnedForms\s*\()"));
  static const QRegularExpression declared(QStringLiteral(R"(\bbool\s+$)"));
  static const QRegularExpression dropped(QStringLiteral(R"((?:[;{}]|\)|\belse|static_cast<void>\s*\()\s*$)"));
  QStringList found;
  for (const TSourceFile& f : files)
    for (auto it = call.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QString before = f.Text.mid(std::max<qsizetype>(0, m.capturedStart() - 200),
                                        std::min<qsizetype>(200, m.capturedStart()));
      if (before.contains(declared) || !before.contains(dropped)) continue;
      found << QStringLiteral("%1:%2").arg(f.Path).arg(LineOf(f.Text, m.capturedStart()));
    }
  return found;
}

}  // namespace

// Whoever closes the windows beneath it acts on the answer: on false it keeps
// its own window, its sheet or its settings as they are.
TEST(SourceRules, NoCallerDropsTheOwnedWindowsAnswer) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QStringList found = OwnedWindowsAnswerDropped(SourceFiles());
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  const auto flagged = [](const char* code) {
    return !OwnedWindowsAnswerDropped({{QStringLiteral("app/x/T.cpp"), QString::fromUtf8(code)}}).isEmpty();
  };
  EXPECT_TRUE(flagged("void T::closeEvent(QCloseEvent* e) {\n  CloseOwnedForms(this);\n}\n"));
  EXPECT_TRUE(flagged("void T::closeEvent(QCloseEvent* e) {\n  Base::closeEvent(e);\n"
                      "  if (e->isAccepted()) CloseOwnedForms(this);\n}\n"));
  EXPECT_TRUE(flagged("void T::Reload() {\n  (void)CloseOwnedForms(FSheet);\n}\n"));
  EXPECT_TRUE(flagged("void T::Reload() {\n  static_cast<void>(CloseOwnedForms(FSheet));\n}\n"));
  EXPECT_FALSE(flagged("void T::closeEvent(QCloseEvent* e) {\n  if (!CloseOwnedForms(this)) return e->ignore();\n}\n"));
  EXPECT_FALSE(flagged("bool T::Free() {\n  return CloseOwnedForms(this) && FDm->CloseAll();\n}\n"));
  EXPECT_FALSE(flagged("bool T::Free() {\n  const bool ok = CloseOwnedForms(this);\n  return ok;\n}\n"));
}

namespace {

// The id-set rule broken: a list member (a name ending in Set) stored with
// Set, which cuts it at the capacity, or a SetWhole whose answer is dropped
// though its text may not fit (a literal, QString() or QString::number(...)
// always does).
QStringList IdSetsCut(const std::vector<TSourceFile>& files) {
  static const QRegularExpression cut(QStringLiteral(R"(\w*Set\s*(?:\.|->)\s*Set\s*\()"));
  static const QRegularExpression whole(QStringLiteral(R"(\bSetWhole(?:OrTell)?\s*\()"));
  static const QRegularExpression fits(
      QStringLiteral(R"(^\s*(?:"|QStringLiteral\s*\(\s*"|QLatin1String\s*\(\s*"|QString\s*\(\s*\)|QString::number\s*\())"));
  QStringList found;
  const auto add = [&found](const TSourceFile& f, qsizetype pos) {
    const qsizetype eol = f.Text.indexOf(QLatin1Char('\n'), pos);
    const qsizetype bol = f.Text.lastIndexOf(QLatin1Char('\n'), pos) + 1;
    found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, pos)).arg(f.Text.mid(bol, eol - bol).trimmed());
  };
  for (const TSourceFile& f : files) {
    for (auto it = cut.globalMatch(f.Text); it.hasNext();) add(f, it.next().capturedStart());
    for (auto it = whole.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      // Back over the object the call is made on, then over blanks.
      qsizetype i = m.capturedStart();
      while (i > 0 && (f.Text[i - 1].isLetterOrNumber() || QStringLiteral("_.->[]").contains(f.Text[i - 1]))) --i;
      while (i > 0 && f.Text[i - 1].isSpace()) --i;
      const QChar before = i > 0 ? f.Text[i - 1] : QChar(';');
      const bool dropped = QStringLiteral(";{})").contains(before) || f.Text.mid(i - 4, 4) == QLatin1String("else");
      if (!dropped) continue;
      const bool tells = m.captured(0).startsWith(QLatin1String("SetWholeOrTell"));
      if (!tells && CallArguments(f.Text, m.capturedEnd()).contains(fits)) continue;
      add(f, m.capturedStart());
    }
  }
  return found;
}

}  // namespace

// A list of ids or codes goes whole into its parameter field or not at all
// (a cut list ends inside an id, another id): every ...Set member is set by
// SetWhole or SetWholeOrTell, and their answer is heeded.
TEST(SourceRules, IdSetsAreSetWhole) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QStringList found = IdSetsCut(SourceFiles());
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  struct TCase {
    const char* Code;
    bool Flagged;
  };
  const TCase cases[] = {
      {"void F() {\n  gReportPrm.DoctIdSet.Set(ids);\n}\n", true},
      {"void F() {\n  FPrm->OssidHdItmIdSet.Set(ids);\n}\n", true},
      {"void F() {\n  prm.UchCdSet.Set(QStringLiteral(\"-1\"));\n}\n", true},
      {"void F() {\n  (void)prm.UslIdSet.SetWhole(ids);\n}\n", true},
      {"void F() {\n  if (ok) prm.UslIdSet.SetWhole(ids);\n}\n", true},
      {"void F() {\n  SetWholeOrTell(prm.UslIdSet, ids, name);\n}\n", true},
      {"void F() {\n  if (!prm.UslIdSet.SetWhole(ids)) return;\n}\n", false},
      {"void F() {\n  if (!SetWholeOrTell(prm.UslIdSet, ids, name)) return;\n}\n", false},
      {"bool F() {\n  return prm.UslIdSet.SetWhole(ids);\n}\n", false},
      {"void F() {\n  (void)prm.UslIdSet.SetWhole(QStringLiteral(\"-1\"));\n}\n", false},
      {"void F() {\n  (void)prm.AccIdSet.SetWhole(QString::number(id));\n}\n", false},
      {"void F() {\n  (void)prm.AccIdSet.SetWhole(QString());\n}\n", false},
      {"void F() {\n  prm.FileName.Set(name);\n}\n", false},
  };
  for (const TCase& c : cases) {
    const std::vector<TSourceFile> file{{QStringLiteral("app/x/X.cpp"), QString::fromUtf8(c.Code)}};
    EXPECT_EQ(!IdSetsCut(file).isEmpty(), c.Flagged) << c.Code;
  }
}

namespace {

// The top-level arguments of a call's argument text (CallArguments).
QStringList TopArguments(const QString& args) {
  QStringList out;
  int depth = 0;
  qsizetype from = 0;
  for (qsizetype j = 0; j < args.size(); ++j) {
    const QChar c = args[j];
    if (c == '"' || c == '\'') {
      for (++j; j < args.size() && args[j] != c; ++j)
        if (args[j] == '\\') ++j;
    } else if (c == '(' || c == '{') {
      ++depth;
    } else if (c == ')' || c == '}') {
      if (--depth < 0) {
        out << args.mid(from, j - from).trimmed();
        return out;
      }
    } else if (c == ',' && depth == 0) {
      out << args.mid(from, j - from).trimmed();
      from = j + 1;
    }
  }
  out << args.mid(from).trimmed();
  return out;
}

// The boxes that show an exception's text alone (the engine's is English), and
// the ShowFailureMsg calls whose action holds no Russian word.
QStringList BareExceptionBoxes(const std::vector<TSourceFile>& files) {
  static const QRegularExpression box(QStringLiteral(R"(\bShow(?:Error|Info|Warning)Msg(Caption)?\s*\()"));
  static const QRegularExpression failure(QStringLiteral(R"(\bShowFailureMsg\s*\()"));
  static const QRegularExpression bare(QStringLiteral(
      R"(^(?:ExceptionMessage\s*\(\s*[\w*]+\s*\)|[\w*]+\s*(?:\.|->)\s*(?:Message|what)\s*\(\s*\)|)"
      R"(QString::fromUtf8\s*\(\s*[\w*]+\s*(?:\.|->)\s*what\s*\(\s*\)\s*\))$)"));
  static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
  QStringList found;
  const auto add = [&found](const TSourceFile& f, qsizetype pos, const QString& what) {
    found << QStringLiteral("%1:%2: %3").arg(f.Path).arg(LineOf(f.Text, pos)).arg(what);
  };
  for (const TSourceFile& f : files) {
    for (auto it = box.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QStringList args = TopArguments(CallArguments(f.Text, m.capturedEnd()));
      const QString text = args.value(m.captured(1).isEmpty() ? 0 : 1);
      if (text.contains(bare)) add(f, m.capturedStart(), text);
    }
    for (auto it = failure.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QString action = TopArguments(CallArguments(f.Text, m.capturedEnd())).value(0);
      if (!action.contains(cyrillic) && !action.startsWith(QLatin1String("const QString&")))
        add(f, m.capturedStart(), QStringLiteral("action without Russian: ") + action);
    }
  }
  return found;
}

}  // namespace

// Every error box speaks Russian first: no box shows an exception's text
// alone (ExceptionMessage, Message(), what()); a failure is told by
// ShowFailureMsg with its Russian action above the exception's text.
TEST(SourceRules, NoBoxShowsABareExceptionText) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QStringList found = BareExceptionBoxes(SourceFiles());
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  struct TCase {
    const char* Code;
    bool Flagged;
  };
  const TCase cases[] = {
      {"ShowErrorMsg(ExceptionMessage(e));", true},
      {"ShowWarningMsg(ExceptionMessage( ex ));", true},
      {"ShowInfoMsg(e.Message());", true},
      {"ShowErrorMsg(err->Message());", true},
      {"ShowErrorMsg(e.what());", true},
      {"ShowErrorMsg(QString::fromUtf8(e.what()));", true},
      {"ShowErrorMsgCaption(AppTitle(), ExceptionMessage(e));", true},
      {"ShowErrorMsgCaption(QStringLiteral(\"Выбор\"), QString::fromUtf8(e.what()));", true},
      {"ShowFailureMsg(QStringLiteral(\"Could not open\"), e);", true},
      {"ShowFailureMsg(text, e);", true},
      {"ShowFailureMsg(QStringLiteral(\"Не удалось открыть файл\"), e);", false},
      {"ShowFailureMsg(QStringLiteral(\"Расчет не выполнен\"), e, TMsgKind::Warning);", false},
      {"ShowErrorMsg(QStringLiteral(\"Ошибка: %1\").arg(ExceptionMessage(e)));", false},
      {"ShowErrorMsg(FLastError);", false},
      {"ShowErrorMsgCaption(ExceptionMessage(e), QStringLiteral(\"Файл не найден\"));", false},
  };
  for (const TCase& c : cases) {
    const std::vector<TSourceFile> file{{QStringLiteral("app/x/X.cpp"), QString::fromUtf8(c.Code)}};
    EXPECT_EQ(!BareExceptionBoxes(file).isEmpty(), c.Flagged) << c.Code;
  }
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
    {"app/refbooks/DMRefWorkEnv.cpp: WORKENVUSL", "copying the services replaces the target's list"},
    {"plugins/registry/DMOssidRsltAcc.cpp: OSSIDACCOUNTFITM", "the invoice items are built anew from the registry"},
    {"plugins/service/refbooks/DMInitDBDgnsUsl.cpp: CLINSTATGRPATTR", "a load replaces the group's attributes"},
    {"plugins/service/refbooks/DMInitDBGrowth.cpp: %1", "a load replaces the standards of one sex"},
    // Not a list: one handler inserts, modifies and deletes the template's own row by its key.
    {"plugins/medrecords/DMEPMRTpEdt.cpp: EPMRTP", "the template row's own statements"},
    // A row found by its old values: the card has no key of its own.
    {"app/patients/DMPersRecs.cpp: check", "the card's key condition, no check of written values"},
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
