// The log-in dialog against bad input: a database file that does not exist,
// an unreachable server, a damaged AppInit.ini, a blank list entry and a
// wrong password on a Firebird server. Each failure shows a Russian message,
// keeps the dialog open for another try and leaves AppInit.ini as it was.
#include "AppDef.h"
#include "AppPublObj.h"
#include "DbFixture.h"
#include "DMObj.h"
#include "FbTestServer.h"
#include "FirstRun.h"
#include "IBDatabase.h"
#include "MsgRecorder.h"
#include "PasswordIB.h"

#include <QComboBox>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

namespace {
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Russian: Cyrillic letters and no untranslated engine text in its first line.
bool IsRussianMessage(const QString& text) {
  const QString first = text.section(QLatin1Char('\n'), 0, 0);
  return first.contains(QRegularExpression(QStringLiteral("[А-Яа-я]{3,}"))) &&
         !first.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,} [A-Za-z]{4,}")));
}

// A dialog on the fixture's database component, its list read from appInit.
class LogInDialog {
public:
  LogInDialog(TDtMdObj* obj, const QString& appInit) : Dlg(nullptr, &Db, &User, &Role, &Pwd) {
    Dlg.SetDtMdObj(obj);
    Dlg.SetAppInitPath(appInit);
  }
  // Chooses the row of the entry (or leaves the choice), user and password, and presses OK.
  bool Try(const QString& entry, const QString& user, const QString& password = {}) {
    const auto found = Dlg.lstBxDatabaseName->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty()) Dlg.lstBxDatabaseName->setCurrentItem(found.first());
    Dlg.cmbBxUserName->setCurrentText(user);
    Dlg.cmbBxRoleName->setCurrentIndex(0);
    Dlg.edPassword->setText(password);
    return Dlg.btnOkClick();
  }
  QString Db, User, Role, Pwd;
  TfrmPasswordIB Dlg;
};
}  // namespace

class LogInBadInputTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(FTmp.isValid());
    AppInit = FTmp.path() + QStringLiteral("/AppInit.ini");
    FPubl.Install();  // the program's translating exception handler
  }
  // Writes the list as the program does and returns the file's bytes.
  QByteArray WriteList(const QStringList& dbs) {
    TAppVar v;
    v.DataBaseNameLst = dbs;
    v.SaveSection(AppInit, QStringLiteral("Databases"));
    return ReadAll(AppInit);
  }
  QTemporaryDir FTmp;
  QString AppInit;
  TAppPublObj FPubl;
};

TEST_F(LogInBadInputTest, MissingFileOrServerIsReportedAndRetried) {
  const QString missing = FTmp.path() + QStringLiteral("/nope.fdb");
  const QString noServer = QStringLiteral("127.0.0.1/1:/nope.fdb");
  const QByteArray before = WriteList({DbPath(), missing, noServer});
  MsgRecorder rec(true);
  LogInDialog d(DtMdObj(), AppInit);
  for (const QString& bad : {missing, noServer}) {
    rec.Clear();
    EXPECT_FALSE(d.Try(bad, QStringLiteral("SYSDBA"))) << bad.toStdString();
    ASSERT_FALSE(rec.Boxes().empty()) << bad.toStdString();
    EXPECT_TRUE(IsRussianMessage(rec.Last())) << rec.Last().toStdString();
    EXPECT_NE(d.Dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(DtMdObj()->Database()->Connected());
    EXPECT_EQ(ReadAll(AppInit), before);
  }
  EXPECT_FALSE(QFile::exists(missing));  // a failed log-in creates no file
  EXPECT_TRUE(d.Try(DbPath(), QStringLiteral("SYSDBA")));
  EXPECT_TRUE(DtMdObj()->Database()->Connected());
  EXPECT_EQ(d.Db, DbPath());
}

TEST_F(LogInBadInputTest, DamagedAppInitIsKeptAndTheUserCanGoOn) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  const QByteArray db = DbPath().toUtf8();
  const Case cases[] = {
      {"garbage", QByteArray("\x00\xff\xfe[\x01\x02=\n\xc3\x28[Databases\x00]=\xff", 20) + QByteArray(300, '\xe9')},
      {"non-numeric count", "[Databases]\nDataBaseNameCount=abc\nDatabaseName_0=" + db + "\n"},
      {"overlong count", "[Databases]\nDataBaseNameCount=99999999999999999999\nDatabaseName_0=" + db + "\n"},
      {"negative count", "[Databases]\nDataBaseNameCount=-3\nDatabaseName_0=" + db + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteAll(AppInit, c.Bytes);
    MsgRecorder rec(true);
    LogInDialog d(DtMdObj(), AppInit);
    if (d.Dlg.lstBxDatabaseName->count() == 0) {
      EXPECT_FALSE(d.Try(QString(), QStringLiteral("SYSDBA")));
      EXPECT_EQ(rec.Last(), QStringLiteral("Не выбрана база данных!"));
      EXPECT_EQ(ReadAll(AppInit), c.Bytes);
      // The user adds the database and logs in.
      rec.QueueInput(DbPath());
      d.Dlg.lblDatabaseAddClick();
    }
    EXPECT_TRUE(d.Try(DbPath(), QStringLiteral("SYSDBA"))) << rec.Texts().join(QLatin1Char('\n')).toStdString();
    DtMdObj()->Database()->Close();
  }
}

// An entry left blank (a count larger than the entries) is refused with its
// message; it must not log in to the database chosen at a previous try.
TEST_F(LogInBadInputTest, BlankEntryIsRefused) {
  WriteAll(AppInit, "[Databases]\nDataBaseNameCount=2\nDatabaseName_0=" + DbPath().toUtf8() + "\n");
  MsgRecorder rec(true);
  LogInDialog d(DtMdObj(), AppInit);
  ASSERT_EQ(d.Dlg.lstBxDatabaseName->count(), 2);
  EXPECT_FALSE(d.Try(DbPath(), QStringLiteral("DOCTOR")));  // no role chosen
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("Не выбрана роль пользователя!")));
  rec.Clear();
  EXPECT_FALSE(d.Try(QString(), QStringLiteral("SYSDBA")));
  EXPECT_EQ(rec.Last(), QStringLiteral("База данных не определена!"));
  EXPECT_NE(d.Dlg.result(), QDialog::Accepted);
}

// Through a Firebird server on 127.0.0.1, where the password is checked.
class LogInServerTest : public LogInBadInputTest {
protected:
  void SetUp() override {
    LogInBadInputTest::SetUp();
    QString error;
    if (!Server.Start(FTmp.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  }
  void TearDown() override {
    if (Server.Started()) DtMdObj()->Database()->Close();
    Server.Stop();
    LogInBadInputTest::TearDown();
  }
  TFbTestServer Server;
};

TEST_F(LogInServerTest, WrongPasswordIsTranslatedAndRetried) {
  const QString entry = Server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  const QByteArray before = WriteList({entry});
  MsgRecorder rec(true);
  LogInDialog d(DtMdObj(), AppInit);
  EXPECT_FALSE(d.Try(entry, QStringLiteral("SYSDBA"), QStringLiteral("wrong")));
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("Ваше имя и пароль не определены"))) << rec.Last().toStdString();
  EXPECT_TRUE(IsRussianMessage(rec.Last()));
  EXPECT_FALSE(rec.Last().contains(QStringLiteral("wrong")));  // the typed password is not shown
  EXPECT_NE(d.Dlg.result(), QDialog::Accepted);
  EXPECT_EQ(ReadAll(AppInit), before);
  EXPECT_TRUE(d.Try(entry, QStringLiteral("SYSDBA"), Server.Password)) << rec.Last().toStdString();
  EXPECT_TRUE(DtMdObj()->Database()->Connected());
}
