// The program update against a local update server: equal versions, an
// unreachable server, a truncated package, a wrong checksum and a malformed
// version (nothing unpacked), refused package entries, and a good package
// whose installer runs through UlvasSetup.sh while the window closes.
#include "AdmVars.h"
#include "DMAdm.h"
#include "DMFTP.h"
#include "FileFailure.h"
#include "HttpStub.h"
#include "MnWolkan.h"
#include "MsgRecorder.h"
#include "ProgramUpdate.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs the program's self-update against a stub HTTP server and checks the boxes, the returned
// error and what is left in the update folder. The fixture sets up an installed version 1.0 and an
// ini file with the stub's address; publish puts a description and a package on the stub, and a
// test then calls InstallProgramUpdate or triggers the window's action. Packages come from python3
// through two helpers that return an empty array on failure, so a test checks a real archive
// before publishing it. The ini file name and AdmVars() outlive a test and have to be put back.
QByteArray prgUpdZip(const QString& dir, const QStringList& pythonEntries) {
  // The packages are made by the system's python zipfile (entries as given).
  const QString out = QDir(dir).filePath(QStringLiteral("made.zip"));
  // Without this, an archive from an earlier call would be read back when python3 cannot run; with
  // it gone, the open below fails and the result is empty.
  QFile::remove(out);
  QProcess p;
  // Each entry is cut at its first '=' only, so the data may hold more of them:
  // 'UlvasUpd-2.0.sh=echo hi' becomes the member UlvasUpd-2.0.sh with the text 'echo hi'. Names go
  // in as given, which is how '../x' gets into a package.
  const QStringList args = QStringList{QStringLiteral("-c"),
                                       QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
                                                      "for a in sys.argv[2:]:\n  n,d=a.split('=',1)\n  z.writestr(n,d)\nz.close()"),
                                       out} +
                           pythonEntries;
  p.start(QStringLiteral("python3"), args);
  p.waitForFinished(30000);
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A package of one deflated entry: name, size bytes of repeated text.
QByteArray prgUpdDeflatedZip(const QString& dir, const QString& name, int size) {
  const QString out = QDir(dir).filePath(QStringLiteral("deflated.zip"));
  QFile::remove(out);
  QProcess p;
  // The repeated line is 16 bytes long, and one extra repeat covers any remainder before the cut:
  // for 204800 bytes, 12801 repeats make 204816 and the slice drops the last 16.
  p.start(QStringLiteral("python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                          "z.writestr(sys.argv[2],('echo installing\\n'*(int(sys.argv[3])//16+1))[:int(sys.argv[3])])\nz.close()"),
           out, name, QString::number(size)});
  p.waitForFinished(30000);
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WolkanProgramUpdate : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Tmp.isValid());
    const QDir d(Tmp.path());
    d.mkpath("Common");
    d.mkpath("Update");
    writeFile(d.filePath("Common/AppInit.ini"), "[Dir]\nVersion=1.0\n");
    writeFile(d.filePath("inet.ini"), ("[Inet]\nUpdateUrl=" + Stub.BaseUrl() + "\n").toUtf8());
    SetInetIniFileName(d.filePath("inet.ini"));
    Mgr.CommonDir = d.filePath("Common");
    Mgr.UpdateDir = d.filePath("Update");
  }
  // The path set in SetUp lies inside Tmp, which is deleted with the fixture, so it must not stay
  // in force for later tests.
  void TearDown() override { SetInetIniFileName(QString()); }
  // A failed ASSERT_TRUE returns from this helper only, and the calling test goes on. The data is
  // flushed when f is destroyed on return, so the file can be read right after the call.
  static void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // With no md5 given, the package's real one is published in upper-case hex; passing one makes a
  // mismatch. A later call replaces the description, but packages of other versions stay on the
  // stub.
  void publish(const QByteArray& version, const QByteArray& package, const QByteArray& md5 = QByteArray()) {
    Stub.Files["/files/Update.ini"] = "[Dir]\nversion=" + version + "\nmd5=" +
                                      (md5.isEmpty() ? QCryptographicHash::hash(package, QCryptographicHash::Md5).toHex().toUpper() : md5) +
                                      "\nFileName=UlvasUpd-" + version + ".zip\n";
    Stub.Files["/files/UlvasUpd-" + version + ".zip"] = package;
  }
  // Folders and hidden entries do not show up in this list, so a test that cares about them has to
  // look for them itself.
  QStringList updateFiles() const {
    return QDir(Mgr.UpdateDir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }
  QTemporaryDir Tmp;
  THttpStub Stub;
  // Has to stand before Mgr, which is constructed with its address: members are built in this
  // order and destroyed in reverse.
  TDtMdAdm Adm;
  TDBManager Mgr{&Adm};
  MsgRecorder Boxes;
};

TEST_F(WolkanProgramUpdate, RefusalsInstallNothing) {
  QString error;
  // Equal versions: only the box.
  publish("1.0", "x");
  // Being up to date counts as success: the call returns true, and only the downloaded description
  // is left in the folder.
  EXPECT_TRUE(Mgr.InstallProgramUpdate(error));
  EXPECT_EQ(Boxes.Texts(), QStringList(QStringLiteral("Текущая версия программы не требует обновления.")));
  EXPECT_EQ(updateFiles(), QStringList("update.ini"));
  // A malformed version never reaches a file name.
  Boxes.Clear();
  publish("1.0;x", "x");
  EXPECT_FALSE(Mgr.InstallProgramUpdate(error));
  EXPECT_EQ(error, QStringLiteral("Недопустимая версия обновления: 1.0;x"));
  EXPECT_TRUE(Boxes.Boxes().empty());
  // A wrong checksum: nothing unpacked.
  const QByteArray good = prgUpdZip(Tmp.path(), {"UlvasUpd-2.0.sh=echo hi"});
  ASSERT_FALSE(good.isEmpty());
  publish("2.0", good, "00000000000000000000000000000000");
  EXPECT_FALSE(Mgr.InstallProgramUpdate(error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Контрольная сумма файла обновления не совпадает: "))) << error.toStdString();
  // The mismatching package itself stays in the folder; the absence of UlvasUpd-2.0.sh is what
  // shows that it was not unpacked.
  EXPECT_EQ(updateFiles(), (QStringList{"UlvasUpd-2.0.zip", "update.ini"}));
  // A lower version is still offered; a truncated package fails its download.
  Boxes.Clear();
  Stub.Files.remove("/files/UlvasUpd-0.9.zip");
  // This description has no FileName line, yet the URL expected below ends in UlvasUpd-0.9.zip, so
  // the package name must follow from the version.
  Stub.Files["/files/Update.ini"] = "[Dir]\nversion=0.9\nmd5=x\n";
  Stub.Answer = THttpStub::TAnswer::CloseMidBody;
  Mgr.UpdateDir = QDir(Tmp.path()).filePath("Update");
  EXPECT_FALSE(Mgr.InstallProgramUpdate(error));
  EXPECT_EQ(Boxes.Texts(), QStringList(QStringLiteral("Текущая версия программы: 1.0. Скачать новую версию 0.9 программы?")));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка скачивания файла обновления: %1/files/UlvasUpd-0.9.zip (").arg(Stub.BaseUrl())))
      << error.toStdString();
  // Entries outside the folder, absolute or links refuse the whole package.
  for (const QStringList& entries :
       {QStringList{"UlvasUpd-2.0.sh=x", "../x=evil"}, QStringList{"UlvasUpd-2.0.sh=x", "/tmp/abs=evil"}}) {
    const QString target = QDir(Tmp.path()).filePath("unpack");
    // Clears what the previous round may have left, so the empty check below speaks for this
    // package alone.
    QDir(target).removeRecursively();
    const QByteArray zip = prgUpdZip(Tmp.path(), entries);
    const QString file = QDir(Tmp.path()).filePath("p.zip");
    writeFile(file, zip);
    QStringList unpacked;
    EXPECT_FALSE(UnpackUpdatePackage(file, target, unpacked, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Пакет обновления отклонён: "))) << error.toStdString();
    // The acceptable entry comes first in both packages, so an unpacker that merely stopped at the
    // bad one would leave UlvasUpd-2.0.sh here. A folder that was never created also lists as
    // empty.
    EXPECT_TRUE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  }
  const QString cut = QDir(Tmp.path()).filePath("cut.zip");
  // A zip keeps its central directory at the end, so the first half has no complete index to read
  // the entries by.
  writeFile(cut, good.left(good.size() / 2));
  QStringList unpacked;
  EXPECT_FALSE(UnpackUpdatePackage(cut, QDir(Tmp.path()).filePath("unpack2"), unpacked, error));
  EXPECT_TRUE(QDir(QDir(Tmp.path()).filePath("unpack2")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(WolkanProgramUpdate, UnreachableServer) {
  // Overwrites the file whose name SetUp has already set, so the address has to be read when the
  // update starts and not earlier.
  writeFile(QDir(Tmp.path()).filePath("inet.ini"), "[Inet]\nUpdateUrl=http://127.0.0.1:1\n");
  QString error;
  EXPECT_FALSE(Mgr.InstallProgramUpdate(error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Не могу получить информацию о доступных обновлениях! ("))) << error.toStdString();
}

// A full update folder (a file-size limit below the installer's size): the
// cut installer is never placed nor started, the error names it, the window
// stays open.
TEST_F(WolkanProgramUpdate, AFullUpdateFolderStartsNoInstaller) {
  // The 204800 unpacked bytes exceed the 65536-byte limit set below while the archive stays under
  // 16384, so the installer hits the limit and the download does not.
  const QByteArray zip = prgUpdDeflatedZip(Tmp.path(), QStringLiteral("UlvasUpd-2.0.sh"), 200 * 1024);
  ASSERT_FALSE(zip.isEmpty());
  ASSERT_LT(zip.size(), 16 * 1024);  // the download itself fits
  publish("2.0", zip);
  QTemporaryDir priv;
  TfrmMnWolkan w(priv.path());
  w.show();
  // The window works with its own manager, so it is given the fixture's folders; the fixture's Mgr
  // only supplies the paths here.
  w.DBManager()->CommonDir = Mgr.CommonDir;
  w.DBManager()->UpdateDir = Mgr.UpdateDir;
  {
    // The inner block ends this object's life right after the trigger, before the checks below
    // start.
    const filefailure::TFileSizeLimit limit(64 * 1024);
    w.findChild<QAction*>(QStringLiteral("actProgramUpdate"))->trigger();
  }
  const QString installer = QDir(Mgr.UpdateDir).filePath(QStringLiteral("UlvasUpd-2.0.sh"));
  const QStringList texts = Boxes.Texts();
  // Fatal on purpose, since texts[2] is read next and would be out of range in a shorter list.
  ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[2], QStringLiteral("Не удалось записать файл %1: превышен допустимый размер файла").arg(installer));
  EXPECT_FALSE(QFile::exists(installer));
  EXPECT_FALSE(QFile::exists(QDir(Mgr.UpdateDir).filePath(QStringLiteral("UlvasSetup.sh"))));
  EXPECT_EQ(updateFiles(), (QStringList{"UlvasUpd-2.0.zip", "update.ini"}));
  // Covers what updateFiles cannot see: no folder, hidden or not, may remain from the failed
  // unpacking.
  EXPECT_TRUE(QDir(Mgr.UpdateDir).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_FALSE(w.DBManager()->Closing);
  EXPECT_TRUE(w.isVisible());
  AdmVars() = TAdmVars();
}

// A good package: flattened into the update folder, its installer run by
// UlvasSetup.sh (it leaves a marker), the window closed by the flag.
TEST_F(WolkanProgramUpdate, GoodPackageRunsItsInstallerAndClosesTheWindow) {
  const QString marker = QDir(Tmp.path()).filePath("installed.txt");
  const QByteArray zip =
      prgUpdZip(Tmp.path(), {"pkg/UlvasUpd-2.0.sh=echo done > '" + marker + "'", "pkg/data/readme.txt=text"});
  ASSERT_FALSE(zip.isEmpty());
  publish("2.0", zip);
  // An older file under the name the package also brings, to show that unpacking overwrites it.
  writeFile(QDir(Mgr.UpdateDir).filePath("readme.txt"), "old");
  QTemporaryDir priv;
  TfrmMnWolkan w(priv.path());
  w.show();
  w.DBManager()->CommonDir = Mgr.CommonDir;
  w.DBManager()->UpdateDir = Mgr.UpdateDir;
  // The checks follow directly, so the questions, the unpacking and the closing all have to happen
  // inside this call.
  w.findChild<QAction*>(QStringLiteral("actProgramUpdate"))->trigger();
  EXPECT_EQ(Boxes.Texts(), (QStringList{"Текущая версия программы: 1.0. Скачать новую версию 2.0 программы?",
                                        "Обновление 2.0 программы скачано успешно. Установить сейчас?"}));
  EXPECT_TRUE(w.DBManager()->Closing);
  EXPECT_FALSE(w.isVisible());
  QFile readme(QDir(Mgr.UpdateDir).filePath("readme.txt"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  EXPECT_EQ(readme.readAll(), QByteArray("text"));  // replaced, flattened
  QFile setup(QDir(Mgr.UpdateDir).filePath("UlvasSetup.sh"));
  ASSERT_TRUE(setup.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = setup.readAll().trimmed().split('\n');
  // One line for the installer and one to start the program again afterwards; the endings checked
  // below include the closing quote of each path.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith("UlvasUpd-2.0.sh'"));
  EXPECT_TRUE(lines[1].endsWith("CorvinaStart' -ADM"));
  // The installer runs in its own process and may write the marker after the trigger has returned,
  // hence a poll every 50 ms for at most 10 s.
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(marker) && t.elapsed() < 10000) QThread::msleep(50);
  EXPECT_TRUE(QFile::exists(marker));
  AdmVars() = TAdmVars();
}
}  // namespace
