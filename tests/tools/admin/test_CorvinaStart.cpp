// The launcher: which program of which folder it starts for each switch and
// argument list, in what order it refuses, and the built program starting
// a program of a temporary installation with its one argument unsplit.
#include "AppDef.h"
#include "Launch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// A temporary installation: Common with AppInit.ini naming the version, and
// the version's Bin folder (unless withBin is false).
struct TStartTree {
  explicit TStartTree(const QString& version, bool withBin = true, const QByteArray& ini = QByteArray()) {
    QDir().mkpath(Common());
    QFile f(QDir(Common()).filePath(QStringLiteral("AppInit.ini")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini.isNull() ? (QStringLiteral("[Dir]\nVersion=%1\n").arg(version)).toUtf8() : ini);
    f.close();
    if (withBin && !version.isEmpty()) QDir().mkpath(Bin(version));
  }
  QString Common() const { return Dir.filePath(QStringLiteral("Common")); }
  QString Bin(const QString& version) const { return Common() + QStringLiteral("/../") + version + QStringLiteral("/Bin"); }
  QTemporaryDir Dir;
};

TEST(CorvinaStart, ResolveLaunchTable) {
  const TStartTree tree(QStringLiteral("1.0 beta"));
  const QString bin = tree.Bin(QStringLiteral("1.0 beta"));
  const struct {
    QStringList Args;
    bool Blocked;
    const char* Program;  // empty: refused with Message
    QStringList Passed;
    QString Message;
  } cases[] = {
      {{}, false, "Corvina", {}, {}},
      {{"-APP"}, false, "Corvina", {}, {}},
      {{"-app"}, false, "Corvina", {}, {}},
      {{"-adm"}, false, "Wolkan", {}, {}},
      {{"-Adm"}, false, "Wolkan", {}, {}},
      {{"-866"}, false, "Lumbra", {}, {}},
      {{"-xml"}, false, "Trundle", {}, {}},
      {{"-MRG"}, false, "Sarnet", {}, {}},
      {{"-RPL"}, false, "Nerrith", {}, {}},
      {{"-APP", "/home/u/PrivDir"}, false, "Corvina", {"/home/u/PrivDir"}, {}},
      {{"-APP", "a b; c"}, false, "Corvina", {"a b; c"}, {}},
      {{"-APP", "/home/u/PrivDir", "x"}, false, "Corvina", {}, {}},
      {{"-X"}, false, "", {}, "Ключ -X не определен в программе запуска!"},
      {{}, true, "", {}, "Запуск приложения отключен до завершения обновления базы данных!"},
      {{"-APP"}, true, "", {}, "Запуск приложения отключен до завершения обновления базы данных!"},
      {{"-ADM"}, true, "Wolkan", {}, {}},
      {{"-XML"}, true, "Trundle", {}, {}},
      {{"-MRG"}, true, "Sarnet", {}, {}},
      {{"-866"}, true, "Lumbra", {}, {}},
      {{"-RPL"}, true, "Nerrith", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString() + (c.Blocked ? " (blocked)" : ""));
    const TLaunch l = ResolveLaunch(c.Args, tree.Common(), c.Blocked);
    EXPECT_EQ(l.Message, c.Message);
    EXPECT_EQ(l.Program, *c.Program ? QDir(bin).filePath(QLatin1String(c.Program)) : QString());
    EXPECT_EQ(l.Args, c.Passed);
    EXPECT_EQ(l.BinDir, bin);
  }
}

// The refusals come in their order: the version, then the Bin folder, then
// the switch; a damaged or missing INI is the INI message.
TEST(CorvinaStart, RefusalsInTheirOrder) {
  const TStartTree noVersion{QString()};
  const QString ini = QDir(noVersion.Common()).filePath(QStringLiteral("AppInit.ini"));
  EXPECT_EQ(ResolveLaunch({QStringLiteral("-X")}, noVersion.Common(), true).Message,
            QStringLiteral("Файл %1 не найден!").arg(ini));
  const TStartTree damaged(QString(), false, QByteArray("\xff\xfe\x00[Dir\nVersion", 16));
  EXPECT_EQ(ResolveLaunch({}, damaged.Common(), false).Message,
            QStringLiteral("Файл %1 не найден!").arg(QDir(damaged.Common()).filePath(QStringLiteral("AppInit.ini"))));
  QTemporaryDir empty;
  EXPECT_EQ(ResolveLaunch({}, empty.path(), false).Message,
            QStringLiteral("Файл %1 не найден!").arg(QDir(empty.path()).filePath(QStringLiteral("AppInit.ini"))));
  const TStartTree noBin(QStringLiteral("2.0"), false);
  EXPECT_EQ(ResolveLaunch({QStringLiteral("-X")}, noBin.Common(), false).Message,
            QStringLiteral("Каталог %1 для запуска программы не найден!").arg(noBin.Bin(QStringLiteral("2.0"))));
}

// The programs of a versioned install find the shared AppInit.ini of
// <root>/Common from <root>/<Version>/Bin; their own ../Common comes first.
TEST(CorvinaStart, ProgramsFindTheSharedAppInit) {
  const TStartTree tree(QStringLiteral("3.1"));
  const QString bin = tree.Bin(QStringLiteral("3.1"));
  EXPECT_EQ(QFileInfo(AppInitFileNameIn(bin)).canonicalFilePath(),
            QFileInfo(QDir(tree.Common()).filePath(QStringLiteral("AppInit.ini"))).canonicalFilePath());
  QDir().mkpath(bin + QStringLiteral("/../Common"));
  QFile own(bin + QStringLiteral("/../Common/AppInit.ini"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.close();
  EXPECT_EQ(QFileInfo(AppInitFileNameIn(bin)).canonicalFilePath(), QFileInfo(own.fileName()).canonicalFilePath());
}

// The built launcher in a temporary installation starts the program of the
// switch from Bin, in Bin, with its second argument as one argument.
TEST(CorvinaStart, BuiltLauncherStartsTheProgramWithItsArgument) {
  const TStartTree tree(QStringLiteral("V 1"));
  const QString bin = tree.Bin(QStringLiteral("V 1"));
  const QString launcher = QDir(tree.Common()).filePath(QStringLiteral("CorvinaStart"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_START_EXE), launcher));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_ARG_RECORDER), QDir(bin).filePath(QStringLiteral("Corvina"))));
  const QString out = tree.Dir.filePath(QStringLiteral("args.txt"));
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("CORVINA_ARGS_OUT"), out);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(launcher, {QStringLiteral("-app"), QStringLiteral("a b; c")});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0);
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(out) && t.elapsed() < 20000) QThread::msleep(20);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the program was not started";
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("1"));
  EXPECT_EQ(lines[1], QStringLiteral("a b; c"));
  EXPECT_EQ(QDir(lines[2]).canonicalPath(), QDir(bin).canonicalPath());
}
}  // namespace
