// Every engine error is Russian first where it enters the program: its first
// line the explanation of the translator's row with its advice, below it the
// server's own text; and no code reads an exception's what() past
// ExceptionMessage, which puts a Russian line above another library's text.
#include "AppHandlers.h"
#include "DTools2Err.h"
#include "DbConnect.h"
#include "DbFixture.h"
#include "EngineError.h"
#include "Exceptions.h"
#include "FbTestServer.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "SourceTree.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

const QString cAskAdmin = QStringLiteral("(Обратитесь к администратору базы данных)");

// The error of attaching db as it stands.
std::optional<EIBError> AttachErrorOf(TIBDatabase& db) {
  try {
    db.Open();
  } catch (const EIBError& e) {
    return e;
  }
  db.Close();
  return std::nullopt;
}

// Line 1 the row's Russian with its advice, line 2 on the server's text
// (holding the fragment the row knows it by).
void ExpectRussianFirst(const char* what, const std::optional<EIBError>& e, const QString& line,
                        const QString& fragment) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(e.has_value()) << "no error";
  const QString msg = e->Message();
  EXPECT_EQ(msg.section(QLatin1Char('\n'), 0, 0), line) << msg.toStdString();
  EXPECT_EQ(msg.section(QLatin1Char('\n'), 1), e->ServerText()) << msg.toStdString();
  EXPECT_TRUE(e->ServerText().contains(fragment, Qt::CaseInsensitive)) << e->ServerText().toStdString();
  EXPECT_FALSE(IsRussianFirst(e->ServerText()));
  // What a plug-in hands the host (the server's text) is made the same again.
  EXPECT_EQ(EIBError(e->ServerText()).Message(), msg);
  EXPECT_EQ(EIBError(msg).ServerText(), e->ServerText());
}

// The places that read an exception's what() outside ExceptionMessage (the
// one routine that turns another library's text into ours), as "path:line".
QStringList WhatReadsOutside(const std::vector<TSourceFile>& files) {
  static const QRegularExpression read(QStringLiteral(R"((?:\.|->)\s*what\s*\(\s*\))"));
  static const QRegularExpression body(
      QStringLiteral(R"(QString\s+ExceptionMessage\s*\(\s*const\s+std::exception&\s*\w+\s*\)\s*\{[^}]*\})"));
  QStringList found;
  for (const TSourceFile& f : files) {
    const QRegularExpressionMatch own = body.match(f.Text);
    for (auto it = read.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      if (own.hasMatch() && m.capturedStart() > own.capturedStart() && m.capturedEnd() < own.capturedEnd()) continue;
      found << QStringLiteral("%1:%2").arg(f.Path).arg(LineOf(f.Text, m.capturedStart()));
    }
  }
  return found;
}

class ErrorTexts : public DbTest {};

}  // namespace

TEST_F(ErrorTexts, EveryEngineErrorIsRussianFirst) {
  ExecCommitted({QStringLiteral("CREATE TABLE T_PARENT (ID INTEGER NOT NULL PRIMARY KEY)"),
                 QStringLiteral("CREATE TABLE T_CHILD (ID INTEGER NOT NULL PRIMARY KEY, "
                                "PARENT_ID INTEGER REFERENCES T_PARENT (ID))"),
                 QStringLiteral("CREATE SEQUENCE T_SEQ")});
  ExecCommitted({QStringLiteral("INSERT INTO T_PARENT VALUES (1)"),
                 QStringLiteral("INSERT INTO GLBVAR VALUES (-1, 'MM', '1')")});

  // A row held by a second connection.
  auto other = OpenConnection();
  TIBTransaction holder;
  holder.SetDefaultDatabase(other.get());
  holder.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  ASSERT_FALSE(EngineErrorOf(other.get(), QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '2' WHERE GLBV_CD = 'MM'"),
                             &holder));
  ExpectRussianFirst("lock", EngineErrorOf(Db(), QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '3' WHERE GLBV_CD = 'MM'")),
                     QStringLiteral("Конфликт блокировок на транзакции без ожидания (Повторите процедуру через некоторое время)"),
                     QStringLiteral("update conflicts with concurrent update"));
  holder.Rollback();

  // A user without grants: a kind of access with a row of its own, and one without.
  auto nobody = OpenConnection(QStringLiteral("U_NOGRANT"));
  ExpectRussianFirst("no permission to read", EngineErrorOf(nobody.get(), QStringLiteral("SELECT GLBV_CD FROM GLBVAR")),
                     QStringLiteral("У Вас нет необходимого доступа на чтение данных ") + cAskAdmin,
                     QStringLiteral("no permission for SELECT access"));
  ExpectRussianFirst("no permission, any kind",
                     EngineErrorOf(nobody.get(), QStringLiteral("SELECT NEXT VALUE FOR T_SEQ FROM RDB$DATABASE")),
                     QStringLiteral("У Вас нет необходимого доступа к данным ") + cAskAdmin,
                     QStringLiteral("no permission for USAGE access"));
  nobody.reset();

  ExpectRussianFirst("unique key",
                     EngineErrorOf(Db(), QStringLiteral("INSERT INTO GLBVAR VALUES (-1, 'MM', '2')")),
                     QStringLiteral("Нарушение защиты первичного или уникального ключа "
                                    "(Возможно есть записи с таким же ключем в этой таблице)"),
                     QStringLiteral("violation of PRIMARY or UNIQUE KEY"));
  ExpectRussianFirst("foreign key", EngineErrorOf(Db(), QStringLiteral("INSERT INTO T_CHILD VALUES (1, 7)")),
                     QStringLiteral("Нарушение защиты вторичного ключа "
                                    "(Возможно есть зависимые записи в этой или других таблицах)"),
                     QStringLiteral("violation of FOREIGN KEY"));
  ExpectRussianFirst("a text no row knows", EngineErrorOf(Db(), QStringLiteral("SELEKT 1 FROM RDB$DATABASE")),
                     QStringLiteral("Ошибка сервера базы данных"), QStringLiteral("Token unknown"));

  // A connection the administrator ended (its monitoring row deleted).
  const int attachment = ValueCommittedOn(other.get(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
  ExecCommitted({QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(attachment)});
  ExpectRussianFirst("lost connection", EngineErrorOf(other.get(), QStringLiteral("SELECT 1 FROM RDB$DATABASE")),
                     QStringLiteral("Соединение с сервером базы данных прервано (Перезапустите программу и повторите процедуру)"),
                     QStringLiteral("connection shutdown"));
  try {
    other->Close();
  } catch (const EIBError&) {  // the attachment is gone already
  }

  TIBDatabase missing;
  missing.SetDatabaseName(TempDir() + QStringLiteral("/no-such-folder/none.fdb"));
  missing.Params() = ConnectParams(QStringLiteral("SYSDBA"));
  ExpectRussianFirst("missing file", AttachErrorOf(missing),
                     QStringLiteral("Не удалось открыть файл базы данных (Проверьте путь к базе данных)"),
                     QStringLiteral("I/O error during"));

  // A text of the program's own, Russian already, stays; another library's
  // what() gets a Russian line above it; a failed statement's formats go
  // below the Russian line.
  EXPECT_EQ(EIBError(QStringLiteral("Транзакция не активна")).Message(), QStringLiteral("Транзакция не активна"));
  EXPECT_EQ(ExceptionMessage(std::runtime_error("bad_alloc")), QStringLiteral("Ошибка выполнения программы\nbad_alloc"));
  const EIBError dup(QStringLiteral("violation of FOREIGN KEY constraint \"FK\" on table \"T_CHILD\""));
  EXPECT_EQ(FailedSqlText(dup, QStringLiteral("DELETE FROM T")),
            QStringLiteral("Нарушение защиты вторичного ключа (Возможно есть зависимые записи в этой или других таблицах)\n"
                           "Error: violation of FOREIGN KEY constraint \"FK\" on table \"T_CHILD\", SQL: DELETE FROM T"));
  // The box of the program's handler stays: explanation, then the server's text.
  EXPECT_EQ(TranslateErrorMsg(nullptr, &dup, {}).BoxText,
            QStringLiteral("Ошибка:  Нарушение защиты вторичного ключа\n(Возможно есть зависимые записи в этой или "
                           "других таблицах)\n(violation of FOREIGN KEY constraint \"FK\" on table \"T_CHILD\")"));

  // No what() read outside ExceptionMessage, and ExceptionMessage reads it.
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QStringList found = WhatReadsOutside(SourceFiles());
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  const auto handlers = std::find_if(SourceFiles().begin(), SourceFiles().end(), [](const TSourceFile& f) {
    return f.Path == QLatin1String("core/foundation/AppHandlers.cpp");
  });
  ASSERT_NE(handlers, SourceFiles().end());
  EXPECT_TRUE(handlers->Text.contains(QLatin1String("e.what()")));
  const std::pair<const char*, bool> planted[] = {
      {"QString Of(const std::exception& e) { return QString::fromUtf8(e.what()); }", true},
      {"log(ex -> what ( ));", true},
      {"const char* w = err->what();", true},
      {"QString ExceptionMessage(const std::exception& e) { return e.what(); }", false},
      {"const char* what() const noexcept override { return x; }", false},
  };
  for (const auto& [code, flagged] : planted) {
    const std::vector<TSourceFile> file{{QStringLiteral("app/x/X.cpp"), QString::fromUtf8(code)}};
    EXPECT_EQ(!WhatReadsOutside(file).isEmpty(), flagged) << code;
  }
}

// A wrong password, which only a server checks.
TEST_F(ErrorTexts, WrongLoginIsRussianFirst) {
  QTemporaryDir tmp;
  TFbTestServer server;
  QString error;
  if (!server.Start(tmp.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  const QString entry = server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  TIBDatabase db;
  db.SetDatabaseName(entry);
  db.Params() = ConnectParams(QStringLiteral("SYSDBA"), QStringLiteral("wrong"));
  ExpectRussianFirst("wrong login", AttachErrorOf(db), QStringLiteral("Ваше имя и пароль не определены ") + cAskAdmin,
                     QStringLiteral("Your user name and password are not defined"));
  server.Stop();
}
