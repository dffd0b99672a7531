// The update scripts a database still needs: their sort key, the choice of
// the newer ones and the messages when none is newer. The generators raised
// through the window's command on a database from the reference script.
#include "AdmVars.h"
#include "DMAdm.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "MnWolkan.h"
#include "MsgRecorder.h"
#include "UpdScript.h"
#include "UserPassword.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Checks how update scripts are picked, ordered, validated and run, and how the generators are
// raised. Script files in a folder are compared with DBVersion by LoadUpdateScripts, which fills
// Scripts in run order; the caller then marks entries as Selected, ValidateSelectedScripts sets
// their State, and RunSelectedScripts executes them after SetConnection. The generator test goes
// through the window instead, with a replaced password handler and the connection data in
// AdmVars(), both of which are shared state that it restores at its end.
TEST(WolkanScripts, SortKeyAndVersionDigits) {
  // Each number is padded with spaces to five characters, so '2' gets four spaces and '17' gets
  // three, and plain text comparison then orders the names by number.
  EXPECT_EQ(ScriptSortKey(QStringLiteral("Result_2_4_17.sql")), QStringLiteral("Result_    2_    4_   17.sql"));
  EXPECT_EQ(ScriptSortKey(QStringLiteral("Result_2_4.sql")), QStringLiteral("Result_    2_    4.sql"));
  // Unpadded, '2_10' would sort before '2_9' because '1' is less than '9'; padded, the space in
  // front of the 9 is less than the 1 of 10.
  EXPECT_LT(ScriptSortKey(QStringLiteral("Result_2_9_1.sql")), ScriptSortKey(QStringLiteral("Result_2_10_1.sql")));
  EXPECT_LT(ScriptSortKey(QStringLiteral("Result_2_4_18.sql")), ScriptSortKey(QStringLiteral("Result_2_5_1.sql")));
  // Five digits still fill the padded width exactly; a sixth would shift the rest of the key and
  // break the numeric order.
  EXPECT_FALSE(VersionPartTooLong(QStringLiteral("Result_2_12345.sql")));
  EXPECT_TRUE(VersionPartTooLong(QStringLiteral("Result_2_123456.sql")));
  // Each part is padded to at least two digits and the dots are dropped: 2, 4 and 17 give 02, 04
  // and 17. A longer part is kept whole, so 2.123 gives 02 and 123.
  EXPECT_EQ(VersionDigits(QStringLiteral("2.4.17")), QStringLiteral("020417"));
  EXPECT_EQ(VersionDigits(QStringLiteral("2.123")), QStringLiteral("02123"));
  EXPECT_EQ(ScriptNameOfVersion(QStringLiteral("2.4.7")), QStringLiteral("Result_2_4_7.sql"));
}

TEST(WolkanScripts, LoadTheNewerScripts) {
  // The rows fix what counts as newer: an equal version is left out, 2.4.1 is newer than 2.4, and
  // a Grant file is not listed even when its version is higher. When nothing is newer, the message
  // names the highest version found, 2.4.2 out of 2.3.9 and 2.4.2.
  const struct {
    const char* DbVersion;
    QStringList Files;
    QStringList Loaded;  // in run order
    // Can be filled on success too: the last row loads Result_2_5_1.sql and still names the script
    // it left out.
    const char* Message;
  } cases[] = {
      {"2.4.17", {"Result_2_4_17.sql", "Result_2_5_1.sql", "Result_2_4_18.sql", "Grant_2_5_1.sql"},
       {"Result_2_4_18.sql", "Result_2_5_1.sql"}, ""},
      {"2.9", {"Result_2_10_1.sql", "Result_2_9_1.sql"}, {"Result_2_9_1.sql", "Result_2_10_1.sql"}, ""},
      {"2.4", {"Result_2_4_1.sql"}, {"Result_2_4_1.sql"}, ""},
      {"2.4.17", {"Result_2_4_17.sql"}, {},
       "Версия обновления: 2.4.17 равна версии БД: 2.4.17! Обновление БД не требуется."},
      {"2.4.17", {"Result_2_3_9.sql", "Result_2_4_2.sql"}, {}, "Версия обновления: 2.4.2 меньше версии БД: 2.4.17!"},
      {"2.4.17", {"Grant_2_5_1.sql", "readme.txt"}, {}, "В каталоге обновления не найдены скрипты обновления!"},
      {"2.4.17", {"Result_2_4_123456.sql", "Result_2_5_1.sql"}, {"Result_2_5_1.sql"},
       "Не загружены скрипты с частью версии длиннее пяти символов: Result_2_4_123456.sql"},
  };
  TDtMdAdm adm;
  // One manager serves all rows, so each load has to replace the list left by the previous row.
  TDBManager mgr(&adm);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Files.join(' ').toStdString() + " at " + c.DbVersion);
    QTemporaryDir dir;
    for (const QString& f : c.Files) {
      QFile file(QDir(dir.path()).filePath(f));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Its version is higher than any in the table, so it would turn up in every row's result if
    // folders were accepted.
    QDir(dir.path()).mkdir(QStringLiteral("Result_9_9_9.sql"));  // a folder is no script
    mgr.UpdateScriptDir = dir.path();
    mgr.DBVersion = QString::fromUtf8(c.DbVersion);
    QString message;
    EXPECT_EQ(mgr.LoadUpdateScripts(message), !c.Loaded.isEmpty());
    EXPECT_EQ(message, QString::fromUtf8(c.Message));
    QStringList loaded;
    for (const auto& s : mgr.Scripts) {
      EXPECT_EQ(QFileInfo(s->FilePath).path(), dir.path());
      // Loading selects and validates nothing; both are separate steps that must come before a
      // run.
      EXPECT_FALSE(s->Selected);
      EXPECT_EQ(s->State, TScript::NotValidated);
      loaded << QFileInfo(s->FilePath).fileName();
    }
    EXPECT_EQ(loaded, c.Loaded);
  }
}

class WolkanGenerators : public DbTest {};

// Keys written by hand up to 500 with the generator at 10: raised to 500; a
// generator at 900 above its table's keys stays; an empty table's stays.
TEST_F(WolkanGenerators, RaisedThroughTheWindowCommand) {
  // The highest key, 500, is neither the first nor the last one inserted, so taking the latest row
  // instead of the maximum would give 250.
  ExecCommitted({"INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (1, 'a')",
                 "INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (500, 'b')",
                 "INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (250, 'c')",
                 "SET GENERATOR GEN_MTHDGNSTD_ID TO 10", "INSERT INTO KLADR (ADDR_ID, CODE) VALUES (100, '1')",
                 "SET GENERATOR GEN_ADDR_ID TO 900", "DELETE FROM PERSDIR", "SET GENERATOR GEN_PRSDIR_CD TO 7"});
  QTemporaryDir priv;
  MsgRecorder boxes;
  ErrorCatcher errors;
  bool answer = false;
  // The password is filled in even when the answer is false, so a command that looked only at the
  // text and not at the returned value would go on after a cancel.
  const TUserPasswordHandler prev = SetUserPasswordHandler([&](const QString& label, QString& p) {
    EXPECT_EQ(label, QStringLiteral("Пароль:"));
    p = QStringLiteral("x");
    return answer;
  });
  // A step of 0 reads the generator without advancing it, so checking a value does not change it.
  const auto gen = [&](const char* name) {
    return ValueCommitted(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(name))).toLongLong();
  };
  {
    TfrmMnWolkan w(priv.path());  // loads the settings of its folder
    w.show();
    // Set after the window is constructed, because the settings it loads could replace values
    // assigned earlier.
    AdmVars().Server.clear();  // embedded: the file alone
    AdmVars().DatabaseFileName = DbPath();
    QAction* act = w.findChild<QAction*>(QStringLiteral("actUpdGenerator"));
    ASSERT_TRUE(act);
    act->trigger();  // cancelled: nothing
    EXPECT_EQ(gen("GEN_MTHDGNSTD_ID"), 10);
    EXPECT_TRUE(boxes.Boxes().empty());
    answer = true;
    act->trigger();
    EXPECT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(w.frameEmpty));
    EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Установка значений генераторов успешно завершена")));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    EXPECT_EQ(gen("GEN_MTHDGNSTD_ID"), 500);
    EXPECT_EQ(gen("GEN_ADDR_ID"), 900);
    EXPECT_EQ(gen("GEN_PRSDIR_CD"), 7);
    // No key is given, so the database takes it from the generator: 500 plus 1 is 501, free of a
    // clash with the keys written by hand.
    ExecCommitted({"INSERT INTO METHDGNSTD (MTHDGNSTD_NAME) VALUES ('d')"});
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT MAX(MTHDGNSTD_ID) FROM METHDGNSTD")).toInt(), 501);
    // A database that cannot be opened: the server's message, no success.
    boxes.Clear();
    AdmVars().DatabaseFileName = priv.filePath(QStringLiteral("none.fdb"));
    act->trigger();
    EXPECT_TRUE(boxes.Boxes().empty());
    // The failure arrives through the error catcher while the box recorder stays empty, so the two
    // channels are checked separately.
    EXPECT_EQ(errors.Messages.size(), 1);
    // The next run works again.
    AdmVars().DatabaseFileName = DbPath();
    act->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Установка значений генераторов успешно завершена")));
    // The insert above moved the generator to 501, which is now also the highest key, so this run
    // leaves it as it is.
    EXPECT_EQ(gen("GEN_MTHDGNSTD_ID"), 501);
    w.close();
  }
  // The handler captures local variables by reference and must be gone before they are.
  SetUserPasswordHandler(prev);
  AdmVars() = TAdmVars();
}
class WolkanScriptRun : public DbTest {};

// Validation of the selected scripts only; the run in list order with each
// grant twin after its script, a failing statement logged with its line and
// the run stopped; a twin that fails validation fails its script.
TEST_F(WolkanScriptRun, ValidateAndRunWithGrantTwins) {
  QTemporaryDir dir;
  const auto write = [&](const char* name, const char* text) {
    QFile f(QDir(dir.path()).filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  write("Result_1_0_1.sql", "CREATE TABLE UPD_A (X INTEGER);\nCOMMIT;\nINSERT INTO UPD_A VALUES (1);\n");
  write("Grant_1_0_1.sql", "GRANT SELECT ON UPD_A TO RL_DOCTR;\n");
  // The open quote swallows the closing bracket and the semicolon, so the statement never ends.
  write("Result_1_0_2.sql", "INSERT INTO UPD_A VALUES ('it;s);\n");  // unclosed: not validated
  write("Result_1_0_3.sql", "CREATE TABLE UPD_B (X INTEGER);\n");
  // Result_1_0_3.sql still validates below, because the twin's missing terminator only shows when
  // the script is run.
  write("Grant_1_0_3.sql", "GRANT SELECT ON UPD_B TO RL_DOCTR");  // no terminator
  write("Result_1_0_4.sql", "INSERT INTO UPD_A VALUES (4);\n\nINSERT INTO NO_SUCH VALUES (1);\n");
  write("Result_1_0_5.sql", "CREATE TABLE UPD_C (X INTEGER);\n");
  write("Grant_1_0_6.sql", "GRANT SELECT ON UPD_A TO RL_REGST;\n");  // a twin without its script
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')"});
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.UpdateScriptDir = dir.path();
  mgr.DBVersion = QStringLiteral("1.0.0");
  QString message;
  ASSERT_TRUE(mgr.LoadUpdateScripts(message)) << message.toStdString();
  ASSERT_EQ(mgr.Scripts.size(), 5u);  // 1_0_1 ... 1_0_5
  // Leaves out only the fifth script, so its state has to stay at the initial 0 below.
  for (const auto& s : mgr.Scripts) s->Selected = s.get() != mgr.Scripts[4].get();
  mgr.ValidateSelectedScripts();
  const QStringList states = [&] {
    QStringList r;
    for (const auto& s : mgr.Scripts) r << QString::number(s->State);
    return r;
  }();
  EXPECT_EQ(states, (QStringList{"1", "3", "1", "1", "0"}));
  EXPECT_TRUE(mgr.Log.Lines().contains(QStringLiteral("Script not validated")));
  EXPECT_TRUE(mgr.Log.Lines().contains(QStringLiteral("Успешно")));
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  // 1_0_1 and its twin run, 1_0_2 is skipped (not validated), 1_0_4 fails,
  // 1_0_5 is validated and selected now but never reached.
  mgr.Scripts[4]->Selected = true;
  mgr.Scripts[4]->State = TScript::Validated;
  mgr.Scripts.erase(mgr.Scripts.begin() + 2);  // 1_0_3 is run alone below
  // A result code and not a count of scripts: s3.Run returns the same 3 below when its twin is
  // refused.
  EXPECT_EQ(mgr.RunSelectedScripts(), 3);
  EXPECT_FALSE(adm.IBDatabase.Connected());
  // The value 4 is missing although its insert succeeded, so the failed script's uncommitted rows
  // are dropped while the row of 1_0_1 stays.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LIST(X) FROM UPD_A")).toString(), QStringLiteral("1"));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'UPD_A' "
                                          "AND RDB$USER = 'RL_DOCTR'"))
                .toInt(),
            1);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'UPD_C'")).toInt(), 0);
  const QStringList& lines = mgr.Log.Lines();
  const QString path1 = QDir(dir.path()).filePath(QStringLiteral("Result_1_0_1.sql"));
  const QString path4 = QDir(dir.path()).filePath(QStringLiteral("Result_1_0_4.sql"));
  EXPECT_TRUE(lines.contains(QStringLiteral("    ") + path1 + QStringLiteral("    выполнен")));
  EXPECT_TRUE(lines.contains(QStringLiteral("    ") + path4 + QStringLiteral("    ошибка :")));
  // The middle of the line is the server's own error text, so only the start and the end are
  // compared.
  const auto failLine = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
    return l.startsWith(QStringLiteral("line index = 3, Error = ")) && l.endsWith(QStringLiteral("sqlText = INSERT INTO NO_SUCH VALUES (1)"));
  });
  EXPECT_NE(failLine, lines.end()) << lines.join('\n').toStdString();
  EXPECT_EQ(mgr.DBVersion, QStringLiteral("1.0.0"));
  // A grant twin that fails validation fails its script (its own statements
  // stay: each DDL is committed at once).
  TLog log;
  QStringList messages;
  // A separate object outside the manager's list, run directly; its twin is found from the file
  // name, Result_1_0_3.sql leading to Grant_1_0_3.sql.
  TScript s3(QDir(dir.path()).filePath(QStringLiteral("Result_1_0_3.sql")));
  // The run above left the database disconnected, and Run is handed the connection directly, so it
  // has to be opened first.
  ASSERT_TRUE(mgr.Connect());
  EXPECT_EQ(s3.Run(&adm.IBDatabase, log, messages), 3);
  EXPECT_EQ(messages, QStringList(QStringLiteral("Grant Script not validated")));
  mgr.EndOperation();
}

}  // namespace
