// The system-functions library: the download and the published version
// against a server of the test on 127.0.0.1, the about box, and the library
// loaded from Bin as the program loads it.
#include "AboutBox.h"
#include "DMFTP.h"
#include "DMObj.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DbFixture.h"
#include "FileFailure.h"
#include "DllProc.h"
#include "HttpStub.h"
#include "IniFile.h"
#include "IntfKestrin.h"
#include "KestrinIntfObj.h"
#include "LoadedLibraryTest.h"
#include "MsgRecorder.h"
#include "OutFileSet.h"
#include "UnGlbVar.h"
#include "UnSysPrm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

QString Unavailable(const QString& url) { return QStringLiteral("URL \"%1\" недоступен!").arg(url); }

const QString cNoConnection = QStringLiteral("Отсутствует интернет-соединение.");
const QString cUpToDate = QStringLiteral("У Вас установлена последняя версия программы. Обновление не требуется.");
const QString cSite = QStringLiteral("https://corvina.example/download");
}  // namespace

// A private folder and an AppInit.ini whose "Inet" section points at the server.
class KestrinTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    Priv = Tmp.path() + QStringLiteral("/Priv");
    QDir().mkpath(Priv);
    SetInetIniFileName(Tmp.path() + QStringLiteral("/AppInit.ini"));
    SetUrls(Server.BaseUrl() + QStringLiteral("/"), cSite);
    SetAppTitle(QStringLiteral("Корвина (сборка тест)"));
  }
  void TearDown() override {
    SetInetIniFileName(QString());
    DbTest::TearDown();
  }
  void SetUrls(const QString& update, const QString& site) {
    TIniFile ini(InetIniFileName());
    ini.WriteString(QStringLiteral("Inet"), QStringLiteral("UpdateUrl"), update);
    ini.WriteString(QStringLiteral("Inet"), QStringLiteral("SiteUrl"), site);
    ini.UpdateFile();
  }
  void Publish(const QByteArray& version) {
    Server.Answer = THttpStub::TAnswer::File;
    Server.Body = "[Dir]\r\nVersion=" + version + "\r\n";
  }
  QString UpdateIni() const { return Priv + QStringLiteral("/Update.ini"); }

  QTemporaryDir Tmp;
  QString Priv;
  THttpStub Server;
};

class Download : public KestrinTest {};

// Every way a download ends: the file with the body, or false with the
// reason and no file left behind (a broken transfer deletes what it wrote).
TEST_F(Download, EndsWithTheFileOrTheReasonAndNoFile) {
  EXPECT_EQ(TDtMdFTP().TimeoutMs(), 30000);
  struct Case {
    THttpStub::TAnswer Answer;
    bool Ok;
  };
  const Case cases[] = {
      {THttpStub::TAnswer::File, true},
      {THttpStub::TAnswer::NotFound, false},
      {THttpStub::TAnswer::CloseMidBody, false},
      {THttpStub::TAnswer::Silent, false},
  };
  const QString url = Server.BaseUrl() + QStringLiteral("/files/Update.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Answer));
    Server.Answer = c.Answer;
    Server.Body = QByteArray(10000, 'v');
    TDtMdFTP ftp;
    ftp.SetTimeoutMs(1000);
    QString err = QStringLiteral("прежняя");
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ftp.DownloadUrlToFile(url, UpdateIni(), err), c.Ok);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(err, c.Ok ? QString() : Unavailable(url));
    EXPECT_EQ(QFile::exists(UpdateIni()), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(ReadFile(UpdateIni()), Server.Body);
    }
    QFile::remove(UpdateIni());
  }
  ASSERT_FALSE(Server.Requests.isEmpty());
  EXPECT_TRUE(Server.Requests.first().startsWith("GET /files/Update.ini HTTP/1.1\r\n"));
  EXPECT_TRUE(Server.Requests.first().contains("\r\nUser-Agent: " + AppTitle().toUtf8() + "\r\n"))
      << Server.Requests.first().toStdString();

  // A file that cannot be created.
  Publish("1.0");
  QString err;
  const QString bad = Tmp.path() + QStringLiteral("/none/Update.ini");
  EXPECT_FALSE(TDtMdFTP().DownloadUrlToFile(url, bad, err));
  EXPECT_EQ(err, QStringLiteral("Ошибка I/O при создании файла \"%1\"!").arg(bad));
}

// A write that fails on the way (a full disk, a quota) names the file and
// its reason, not the server, and keeps the older file whole.
TEST_F(Download, AFailedWriteNamesTheFile) {
  const filefailure::TOlder older = filefailure::OlderFile(UpdateIni(), "[Dir]\r\nVersion=1.0\r\n");
  Server.Answer = THttpStub::TAnswer::File;
  Server.Body = QByteArray(200 * 1024, 'v');
  const QString url = Server.BaseUrl() + QStringLiteral("/files/Update.ini");
  QString err;
  bool ok;
  {
    const filefailure::TFileSizeLimit limit(64 * 1024);
    ok = TDtMdFTP().DownloadUrlToFile(url, UpdateIni(), err);
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(err, FileWriteFailMsg(UpdateIni(), QStringLiteral("превышен допустимый размер файла")));
  filefailure::ExpectNothingWritten(UpdateIni(), older, err);
}

class UpdateVersion : public KestrinTest {};

TEST_F(UpdateVersion, ReadsThePublishedVersion) {
  MsgRecorder boxes;
  Publish("9.1");
  EXPECT_EQ(TDtMdFTP().GetUpdateVersion(Priv), QStringLiteral("9.1"));
  EXPECT_TRUE(QFile::exists(UpdateIni()));
  ASSERT_EQ(Server.Requests.size(), 1);
  EXPECT_TRUE(Server.Requests.first().startsWith("GET /files/Update.ini "));  // one slash after the base
  EXPECT_TRUE(boxes.Boxes().empty());
}

// A failed download never yields the version of a file left from before:
// it is deleted first; the reason is shown in an information box.
TEST_F(UpdateVersion, StaleFileIsDeletedAndTheReasonShown) {
  MsgRecorder boxes;
  for (const THttpStub::TAnswer answer : {THttpStub::TAnswer::NotFound, THttpStub::TAnswer::CloseMidBody}) {
    boxes.Clear();
    WriteFile(UpdateIni(), "[Dir]\r\nVersion=5.0\r\n");
    Server.Answer = answer;
    EXPECT_EQ(TDtMdFTP().GetUpdateVersion(Priv), QString());
    EXPECT_FALSE(QFile::exists(UpdateIni()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Info);
    EXPECT_EQ(boxes.Last(), Unavailable(Server.BaseUrl() + QStringLiteral("/files/Update.ini")));
  }
}

// What the server publishes is pasted into messages and file names: only
// digits and dots count as a version; nothing odd is shown or raised.
TEST_F(UpdateVersion, AnythingButDigitsAndDotsIsNoVersion) {
  MsgRecorder boxes;
  const QByteArray bodies[] = {
      "[Dir]\r\nVersion=9.1 beta\r\n", "[Dir]\r\nVersion=../../9\r\n", "[Dir]\r\nVersion=1..2\r\n",
      "[Dir]\r\nVersion=9.1\"; rm x\r\n", "[Dir]\r\nVersion=\r\n", "[Dir]\r\nOther=1\r\n",
      "Version=9.1\r\n", "", QByteArray("\x00\xff[Dir\x01\r\n=\xfe", 12),
  };
  for (const QByteArray& body : bodies) {
    Server.Answer = THttpStub::TAnswer::File;
    Server.Body = body;
    EXPECT_EQ(TDtMdFTP().GetUpdateVersion(Priv), QString()) << body.toStdString();
  }
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(IsVersionText(QStringLiteral("10.20.3")));
}

TEST_F(UpdateVersion, NoUpdateAddressAsksNothing) {
  MsgRecorder boxes;
  SetUrls(QString(), cSite);
  WriteFile(UpdateIni(), "[Dir]\r\nVersion=5.0\r\n");
  EXPECT_EQ(TDtMdFTP().GetUpdateVersion(Priv), QString());
  EXPECT_TRUE(Server.Requests.isEmpty());
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The update check writes the block: the version, or empty after the box.
TEST_F(UpdateVersion, CheckUpdateWritesTheBlock) {
  MsgRecorder boxes;
  TSysPrm prm;
  ASSERT_TRUE(SetWholeOrTell(prm.PrivDir, Priv, QStringLiteral("Папка")));
  TIntfPtr<IntfKestrin> kestrin;
  *kestrin.Out() = new TKestrinIntfObj(&prm);
  kestrin->AddRef();
  Publish("9.1");
  kestrin->CheckUpdate();
  EXPECT_EQ(prm.NewVersion.Get(), QStringLiteral("9.1"));
  Server.Answer = THttpStub::TAnswer::NotFound;
  kestrin->CheckUpdate();
  EXPECT_EQ(prm.NewVersion.Get(), QString());
  EXPECT_EQ(boxes.Texts(), QStringList{Unavailable(Server.BaseUrl() + QStringLiteral("/files/Update.ini"))});
}

TEST(UpdateNote, ComparesVersionsPartByPartAsNumbers) {
  struct Case {
    const char* Published;
    const char* Program;
    bool Newer;
  };
  const Case cases[] = {
      {"10.2", "9.1", true},   {"9.1", "10.2", false},    {"5.10.0", "5.9.3", true},
      {"1.0.0", "1.0.0", false}, {"1.0", "1.0.0", false}, {"1.0.1", "1.0", true},
      {"007.1", "7.0", true},  {"123456789012345678901", "123456789012345678900", true},
  };
  for (const Case& c : cases) {
    const TUpdateNote note = UpdateNoteFor(QString::fromUtf8(c.Published), QString::fromUtf8(c.Program), cSite);
    if (c.Newer) {
      EXPECT_EQ(note.Text, QStringLiteral("На сайте программы %1 доступна новая версия: %2").arg(cSite, c.Published));
      EXPECT_EQ(note.Color, QColor(Qt::red)) << c.Published;
    } else {
      EXPECT_EQ(note.Text, cUpToDate) << c.Published << " " << c.Program;
      EXPECT_EQ(note.Color, QColor(Qt::darkBlue));
    }
  }
  EXPECT_EQ(UpdateNoteFor(QString(), QStringLiteral("1.0"), cSite).Text, cNoConnection);
}

class AboutBox : public KestrinTest {
protected:
  void SetUp() override {
    KestrinTest::SetUp();
    ExecCommitted({QStringLiteral(
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '7.3')")});
    gGlbVar = GlbVarGet(DtMdObj());
    gGlbVar->LoadSysKeys();
    Prm.UserName.Set(QString(31, QChar(0x042F)));  // Я
    Prm.DataBaseName.Set(QStringLiteral("srv:/data/corvina.fdb"));
    ASSERT_TRUE(SetWholeOrTell(Prm.PrivDir, Priv, QStringLiteral("Папка")));
  }
  void TearDown() override {
    GlbVarFree();
    KestrinTest::TearDown();
  }
  // The box as shown: its memo lines and the text and colour of the version note.
  void Show() {
    TfrmAboutBox box;
    box.SetProductName(QStringLiteral("Корвина"));
    box.SetSysPrm(&Prm);
    box.show();
    Lines = box.memInfo->toPlainText().split(QLatin1Char('\n'));
    Note = box.lblVersionUpdate->text();
    NoteColor = box.lblVersionUpdate->palette().color(QPalette::WindowText);
    ProgramVersion = box.lblPrgVers->text();
    DbVersion = box.lblDBVers->text();
    EXPECT_EQ(box.lblProductName->text(), QStringLiteral("Корвина"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("О программе"));
  }
  TSysPrm Prm;
  QStringList Lines;
  QString Note, ProgramVersion, DbVersion;
  QColor NoteColor;
};

TEST_F(AboutBox, ListsUserDatabaseFolderAndVersions) {
  MsgRecorder boxes;
  Publish("99.0");
  Show();
  QStringList version;
  const QString fileVersion = FileVersionInfoList(QCoreApplication::applicationFilePath(), version);
  ASSERT_FALSE(fileVersion.isEmpty());
  const QStringList head{(QStringLiteral("Имя пользователя: ") + QString(31, QChar(0x042F))).left(49),
                         QStringLiteral("База данных: srv:/data/corvina.fdb"),
                         QStringLiteral("Каталог размещения личных файлов: ") + Priv, QString()};
  EXPECT_EQ(Lines, head + version);
  EXPECT_EQ(Lines.first().size(), 49);
  EXPECT_EQ(ProgramVersion, fileVersion);
  EXPECT_EQ(DbVersion, QStringLiteral("7.3"));
  EXPECT_EQ(Note, QStringLiteral("На сайте программы %1 доступна новая версия: 99.0").arg(cSite));
  EXPECT_EQ(NoteColor, QColor(Qt::red));
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(AboutBox, SaysWhenUpToDateOrWithoutAVersion) {
  MsgRecorder boxes;
  QStringList info;
  Publish(FileVersionInfoList(QCoreApplication::applicationFilePath(), info).toUtf8());
  Show();
  EXPECT_EQ(Note, cUpToDate);
  EXPECT_EQ(NoteColor, QColor(Qt::darkBlue));

  Server.Answer = THttpStub::TAnswer::NotFound;
  Show();
  EXPECT_EQ(Note, cNoConnection);
  EXPECT_EQ(NoteColor, QColor(Qt::darkBlue));
  EXPECT_EQ(boxes.Boxes().size(), 1u);  // the reason, before the box

  Publish("9.x");
  Show();
  EXPECT_EQ(Note, cNoConnection);
}

// The library as the program loads it: from Bin, by the loader, on the
// program's connection; its windows are driven through Qt's objects.
class KestrinLibrary : public LoadedLibraryTest {};

TEST_F(KestrinLibrary, ShowsTheAboutBoxAndChecksForUpdates) {
  QTemporaryDir tmp;
  ExecCommitted({QStringLiteral(
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '7.3')")});
  gSysPrm.Init();
  gSysPrm.UserName.Set(QStringLiteral("SYSDBA"));
  gSysPrm.DataBaseName.Set(DbPath());
  ASSERT_TRUE(SetWholeOrTell(gSysPrm.PrivDir, tmp.path(), QStringLiteral("Папка")));
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  auto create = reinterpret_cast<TCreateKestrinIntf>(
      DllGetProc(FHandle, QStringLiteral("KESTRIN.DLL"), QLatin1String(cCreateKestrinIntf)));
  ASSERT_NE(create, nullptr) << Errors.Messages.join(QLatin1Char('\n')).toStdString();

  // Closes the about box with OK once it is shown, after reading it.
  QStringList lines;
  QString note, dbVersion;
  QTimer script;
  script.setInterval(50);
  QObject::connect(&script, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w->objectName() != QLatin1String("frmAboutBox")) return;
    lines = w->findChild<QPlainTextEdit*>(QStringLiteral("memInfo"))->toPlainText().split(QLatin1Char('\n'));
    note = w->findChild<QLabel*>(QStringLiteral("lblVersionUpdate"))->text();
    dbVersion = w->findChild<QLabel*>(QStringLiteral("lblDBVers"))->text();
    w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
  });
  script.start();
  {
    TIntfPtr<IntfKestrin> kestrin;
    CallPlugInExport(create, kestrin.Out(), &gSysPrm);
    ASSERT_TRUE(kestrin);
    kestrin->SetHelpContext(0);
    kestrin->SetDBHandle(Db()->Handle());
    EXPECT_EQ(kestrin->ShowAbout(), 1);
    // Without an update address in the installation's AppInit.ini nothing is asked.
    gSysPrm.NewVersion.Set(QStringLiteral("7.7"));
    kestrin->CheckUpdate();
    EXPECT_EQ(gSysPrm.NewVersion.Get(), QString());
  }
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("Имя пользователя: SYSDBA"),
                                          QStringLiteral("База данных: ") + DbPath(),
                                          QStringLiteral("Каталог размещения личных файлов: ") + tmp.path(), QString()}));
  EXPECT_EQ(note, cNoConnection);
  EXPECT_EQ(dbVersion, QStringLiteral("7.3"));  // the library's own settings store, on the shared connection
  DllFree(FHandle);
  EXPECT_EQ(FHandle, nullptr);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();

  // The host's connection stays open.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
}

// The update description read from its file: Dir/Version trimmed, empty
// when the file, the section or the key is missing.
TEST(UpdatePrm, ReadsTheVersionOfSectionDir) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Update.ini");
  const std::pair<const char*, const char*> cases[] = {
      {"[Dir]\r\nVersion=10.2.1\r\n", "10.2.1"},
      {"[Dir]\r\nVersion= 9.1 \r\nOther=1\r\n", "9.1"},
      {"[Other]\r\nVersion=10.2.1\r\n", ""},
      {"[Dir]\r\n", ""},
  };
  for (const auto& [text, version] : cases) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    EXPECT_EQ(TUpdatePrm(file).Version(), QString::fromUtf8(version)) << text;
  }
  EXPECT_EQ(TUpdatePrm(dir.filePath("missing.ini")).Version(), QString());
}
