/*
 * Checks how error messages are translated, shown and logged, how version information is read and
 * how help pages are opened. Expected box texts are built by the small helpers below and compared
 * with the results of the translating function, while tests that go through the real display calls
 * read the boxes back from a recorder. The logging tests share a fixture that points the data
 * folder at a temporary directory, so it has to be set before anything is logged. Handler tests
 * install the application object first, because the calls after it reach its handlers without
 * naming it.
 */
#include "AppHandlers.h"
#include "AppPublObj.h"
#include "DTools2Err.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "MsgRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString cR = QStringLiteral("\n");

// The explanation (both lines) a message gets as a database error and as any other error.
struct TCase {
  const char* Message;
  const char* DbShown;     // empty: shown unchanged
  const char* OtherShown;  // empty: shown unchanged
};

// Builds the whole expected box text. An empty label still leaves both spaces around its place, so
// Box({}, "A", "m") gives "Ошибка:", two spaces, "A", a line break and "(m)". With no explanation
// the message stands bare, without brackets. The multi-argument arg() fills all places in one
// pass, so a "%1" inside a message would not be replaced again.
QString Box(const QString& label, const QString& shown, const QString& msg) {
  return shown.isEmpty() ? QStringLiteral("Ошибка: %1 %2").arg(label, msg)
                         : QStringLiteral("Ошибка: %1 %2%3(%4)").arg(label, shown, cR, msg);
}

QString Lines(const char* first, const char* second) {
  return QString::fromUtf8(first) + cR + QString::fromUtf8(second);
}

}  // namespace

// Each row feeds one server text through the translation as a database error and as another kind
// of error, since the two use different sets of explanations. Several rows contain more than one
// known phrase and so pin down which one wins.
TEST(ShowExceptionMsg, TablesOfDatabaseAndOtherErrors) {
  const QString dup = Lines("Попытка записать дублируемое значение", "(Возможно такая запись уже существует)");
  const QString pk = Lines("Нарушение защиты первичного или уникального ключа",
                           "(Возможно есть записи с таким же ключем в этой таблице)");
  // Outside database errors, a duplicate value and a primary key violation share this one
  // explanation; a database error tells them apart.
  const QString otherPk = Lines("Конфликт первичного или уникального ключа",
                                "(Возможно есть повторяющиеся значения ключевых полей)");
  // Update is the one permission row where both kinds of error get the same explanation; for the
  // other permission rows a non-database error keeps its text.
  const QString upd = Lines("У Вас нет необходимого доступа на изменение/запись данных",
                            "(Обратитесь к администратору базы данных)");
  struct Row {
    // A {} entry is an empty string, which makes Box expect the message unchanged.
    QString Msg, Db, Other;
  };
  // Order of matching matters here: the second row also holds the duplicate value text, yet the
  // key violation wins for a database error, and PERSPAR_IND1 wins over the duplicate value text
  // around it. "Lock Conflict" and lower-case "update" show that letter case must not matter. The
  // date, abort and database name rows are explained for non-database errors and left alone for
  // database ones, and the last row matches nothing in either set.
  const std::vector<Row> rows{
      {QStringLiteral("attempt to store duplicate value (visible to active transactions) in unique index \"IX\""),
       dup, otherPk},
      {QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"\nattempt to store duplicate value"),
       pk, otherPk},
      {QStringLiteral("violation of FOREIGN KEY constraint \"FK\" on table \"T\""),
       Lines("Нарушение защиты вторичного ключа", "(Возможно есть зависимые записи в этой или других таблицах)"), {}},
      {QStringLiteral("attempt to store duplicate value in unique index \"PERSPAR_IND1\""),
       Lines("Попытка записать двух представителей с одинаковыми родственными отношениями",
             "(Измените родственное отношение)"), otherPk},
      {QStringLiteral("PERSPAR_IND1"),
       Lines("Попытка записать двух представителей с одинаковыми родственными отношениями",
             "(Измените родственное отношение)"), {}},
      {QStringLiteral("no permission for SELECT access to TABLE GLBVAR"),
       Lines("У Вас нет необходимого доступа на чтение данных", "(Обратитесь к администратору базы данных)"), {}},
      {QStringLiteral("no permission for update access to TABLE GLBVAR"), upd, upd},
      {QStringLiteral("no permission for DELETE access to TABLE X"),
       Lines("У Вас нет необходимого доступа на удаление/запись данных", "(Обратитесь к администратору базы данных)"), {}},
      {QStringLiteral("no permission for INSERT access to TABLE X"),
       Lines("У Вас нет необходимого доступа на добавление/запись данных", "(Обратитесь к администратору базы данных)"), {}},
      {QStringLiteral("no permission for EXECUTE access to PROCEDURE GET_X\n-Effective user is U"),
       Lines("У Вас нет необходимого доступа к PROCEDURE GET_X", "(Обратитесь к администратору базы данных)"), {}},
      {QStringLiteral("Lock Conflict on no wait transaction"),
       Lines("Конфликт блокировок на транзакции без ожидания", "(Повторите процедуру через некоторое время)"),
       QStringLiteral("В данный момент запись изменяется другим пользователем! Повторите обновление позже.")},
      {QStringLiteral("deadlock\n-update conflicts with concurrent update\n-concurrent transaction number is 5"),
       Lines("Конфликт блокировок на транзакции без ожидания", "(Повторите процедуру через некоторое время)"),
       QStringLiteral("В данный момент запись изменяется другим пользователем! Повторите обновление позже.")},
      {QStringLiteral("deadlock\n-read conflicts with concurrent update\n-concurrent transaction number is 7"),
       Lines("Конфликт блокировок на транзакции без ожидания", "(Повторите процедуру через некоторое время)"),
       QStringLiteral("В данный момент запись изменяется другим пользователем! Повторите обновление позже.")},
      {QStringLiteral("Your user name and password are not defined. Ask your database administrator to set up a Firebird login."),
       Lines("Ваше имя и пароль не определены", "(Обратитесь к администратору базы данных)"), {}},
      {QStringLiteral("'32.13.2020' is not a valid date"), {}, QStringLiteral("Некорректное значение даты")},
      {QStringLiteral("Operation aborted"), {}, QStringLiteral("Операция отклонена")},
      {QStringLiteral("database name is missing"), {}, QStringLiteral("Ошибочное имя базы данных")},
      {QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n-string right truncation\n"
                      "-expected length 40, actual 45"),
       QStringLiteral("Значение длиннее, чем допускает поле базы данных"), {}},
      {QStringLiteral("Malformed string\n-Cannot transliterate character between character sets"),
       QStringLiteral("Знак, который нельзя сохранить в базе данных"), {}},
      {QStringLiteral("Something unknown"), {}, {}},
  };
  for (const Row& r : rows) {
    // Both codes are the same for every row, so the differing explanations have to come from the
    // message text.
    const EIBError db(r.Msg, -803, 335544665);
    const Exception other(r.Msg);
    EXPECT_EQ(TranslateErrorMsg(nullptr, &db, {}).BoxText, Box({}, r.Db, r.Msg)) << r.Msg.toStdString();
    EXPECT_EQ(TranslateErrorMsg(nullptr, &other, {}).BoxText, Box({}, r.Other, r.Msg)) << r.Msg.toStdString();
    // With no exception object the text argument is used instead, and it is treated like a
    // non-database error.
    EXPECT_EQ(TranslateErrorMsg(nullptr, nullptr, r.Msg).BoxText, Box({}, r.Other, r.Msg)) << r.Msg.toStdString();
  }
}

// A leading "<...>" part of a message is a label: the box puts it before the explanation, and the
// bracketed original text and the log line leave it out.
TEST(ShowExceptionMsg, LabelIsShownButNotLogged) {
  const QString server = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK\" on table \"PERSON\"");
  const EIBError e(QStringLiteral("<Карточка> ") + server);
  // A plain QObject is enough here, as the log line starts with the sender's class name in square
  // brackets; a null sender gives "[]".
  QObject sender;
  const TErrorText t = TranslateErrorMsg(&sender, &e, {});
  EXPECT_EQ(t.BoxText, QStringLiteral("Ошибка: <Карточка> Нарушение защиты первичного или уникального ключа") + cR +
                           QStringLiteral("(Возможно есть записи с таким же ключем в этой таблице)") + cR + "(" +
                           server + ")");
  // The log keeps the server's own words, not the translated explanation.
  EXPECT_EQ(t.LogText, QStringLiteral("[QObject] ") + server);
  // '>' before '<': no label, the message goes on after the '>'.
  EXPECT_EQ(TranslateErrorMsg(nullptr, nullptr, QStringLiteral("a> b <c")).BoxText, QStringLiteral("Ошибка:  b <c"));
  EXPECT_EQ(TranslateErrorMsg(nullptr, nullptr, QStringLiteral("plain")).BoxText, QStringLiteral("Ошибка:  plain"));
  EXPECT_EQ(TranslateErrorMsg(nullptr, nullptr, QStringLiteral("plain")).LogText, QStringLiteral("[] plain"));
}

// Redirects the per-user data folder for the length of one test. Google Test makes a new fixture
// object for each test, so each one gets its own empty directory and log lines can be counted
// exactly. Dir is a member, so it exists before SetUp and is removed after TearDown.
class LogTest : public ::testing::Test {
protected:
  void SetUp() override {
    FOld = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Dir.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", FOld); }
  QTemporaryDir Dir;
  QByteArray FOld;
};

TEST_F(LogTest, ShowsBoxAndAppendsLogLine) {
  // The Ulvas folder is not created here, so logging has to create it itself. The file name
  // follows the running test program: a program called "tests" would log to "tests.log".
  const QString logFile = Dir.path() + QStringLiteral("/Ulvas/") +
                          QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                          QStringLiteral(".log");
  EXPECT_EQ(LogFileName(), logFile);
  // Must be declared before the calls whose boxes it is to hold.
  MsgRecorder rec;
  const EIBError e(QStringLiteral("<Вкладка> lock conflict on no wait transaction"));
  ShowExceptionMsg(nullptr, &e, {});
  ShowExceptionMsg(nullptr, nullptr, QStringLiteral("second"));
  // Stops the test here on a wrong count, since the next lines index into the list.
  ASSERT_EQ(rec.Boxes().size(), 2u);
  EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(rec.Boxes()[0].Text.startsWith(QStringLiteral("Ошибка: <Вкладка> Конфликт блокировок")));
  QFile f(logFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Dropping empty parts keeps the line break after the last entry from counting as a third line.
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  // The time is optional: both "01.02.2024: " and "01.02.2024 10:20:30: " match.
  static const QRegularExpression stamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?: "));
  EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
  // Compares the end of the line because the stamp varies. The label from the message is gone and
  // the null sender leaves empty brackets.
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": [] lock conflict on no wait transaction")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(": [] second")));
}

TEST_F(LogTest, AppOnExceptionIsTheApplicationsHandler) {
  MsgRecorder rec;
  {
    TAppPublObj obj;
    obj.Install();
    // The call does not mention obj, so the box checked below shows that Install connected the
    // handler.
    AppHandleException(nullptr, EConvertError(QStringLiteral("'x' is not a valid date")));
    obj.AppOnException(nullptr, nullptr);  // no exception: nothing
  }
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_EQ(rec.Last(), QStringLiteral("Ошибка:  Некорректное значение даты") + cR + "('x' is not a valid date)");
  EXPECT_FALSE(IsWine());
}

// Version details come back twice: the version as the result, and a readable list through the
// second argument. A file without version information gives an empty result and a single
// explaining line.
TEST(FileVersionInfoList, FromTheBuildOrNone) {
  QStringList list;
  const QString exe = QCoreApplication::applicationFilePath();
  const QString version = FileVersionInfoList(exe, list);
  EXPECT_FALSE(version.isEmpty());
  ASSERT_GE(list.size(), 4);
  EXPECT_TRUE(list[0].startsWith(QStringLiteral("VersionInfoSize: ")));
  EXPECT_EQ(list[1], QStringLiteral("Language: 041904E3"));
  EXPECT_TRUE(list.contains(QStringLiteral("FileVersion: ") + version));
  EXPECT_TRUE(list.contains(QStringLiteral("OriginalFileName: ") + QFileInfo(exe).fileName()));

  QTemporaryDir dir;
  const QString txt = dir.filePath(QStringLiteral("a.txt"));
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("plain text");
  // Closing flushes the text to disk before the file is examined; f itself lives until the end of
  // the test.
  f.close();
  QStringList none;
  EXPECT_TRUE(FileVersionInfoList(txt, none).isEmpty());
  EXPECT_EQ(none, QStringList{QStringLiteral("Нет информации о версии")});
}

TEST(Help, TopicsAndContextsOpenPagesOfTheHelpFolder) {
  QTemporaryDir dir;
  // A failed assertion inside the lambda leaves the lambda, not the test. The local QFile closes
  // on return, so each page is complete before help reads it.
  auto write = [&](const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  write(QStringLiteral("PersEdt.htm"), "<html><body><a name=\"PersHistEdt\">x</a></body></html>");
  write(QStringLiteral("index.htm"), "<html><body>index</body></html>");
  // Maps context number 120 to a page and anchor for the lookup by number further down.
  write(QStringLiteral("HelpContext.ini"), "[Context]\n120=PersEdt.htm#PersHistEdt\n");
  // This file is never created: its path serves to find the folder that holds the loose pages.
  const QString helpFile = dir.filePath(QStringLiteral("USDOC.CHM"));

  // The topic splits at "::/", "#" and ">": the folder of the help file, then the page, then the
  // anchor. The window name "main" after ">" is not part of the anchor.
  const THelpTopic t = ParseHelpTopic(helpFile + QStringLiteral("::/PersEdt.htm#PersHistEdt>main"));
  EXPECT_EQ(t.Folder, dir.path());
  EXPECT_EQ(t.Page, QStringLiteral("PersEdt.htm"));
  EXPECT_EQ(t.Anchor, QStringLiteral("PersHistEdt"));

  MsgRecorder rec;
  // The page is asked for in another letter case than the file has, and the source must end with
  // the name as it is on disk.
  auto* w = qobject_cast<QTextBrowser*>(HtmlHelp(helpFile + QStringLiteral("::/persedt.HTM#PersHistEdt>main"),
                                                 HH_DISPLAY_TOPIC, 0));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->source().fragment(), QStringLiteral("PersHistEdt"));
  EXPECT_TRUE(w->source().path().endsWith(QStringLiteral("PersEdt.htm")));

  // Needed before the next help calls, which pass a number and no file.
  SetAppHelpFile(helpFile);
  TAppPublObj obj;
  obj.Install();
  ShowHelpTopic(120, QString());  // through the application to AppOnHelp
  EXPECT_TRUE(w->source().path().endsWith(QStringLiteral("PersEdt.htm")));
  bool callHelp = true;
  // Context 0 has no entry in the ini file and leads to index.htm. The flag comes back false, and
  // the page loads into the same viewer w that the first call returned.
  EXPECT_TRUE(obj.AppOnHelp(0, 0, callHelp));
  EXPECT_FALSE(callHelp);
  EXPECT_TRUE(w->source().path().endsWith(QStringLiteral("index.htm")));
  EXPECT_TRUE(rec.Boxes().empty());

  // No such page: a message, no window.
  EXPECT_EQ(HtmlHelp(helpFile + QStringLiteral("::/Missing.htm#a>main"), HH_DISPLAY_TOPIC, 0), nullptr);
  // The list was empty just before, so this one box comes from the missing page.
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_TRUE(rec.Last().startsWith(QStringLiteral("Файл справки не найден: ")));
  // A page path that climbs out of the help folder gives no window either.
  EXPECT_EQ(HtmlHelp(helpFile + QStringLiteral("::/../secret.htm>main"), HH_DISPLAY_TOPIC, 0), nullptr);
  w->close();
}
