// A window opened the first time fits the screen it opens on: the program
// on a screen of 1366x768 (the offscreen platform's screen, so the work area
// the forms are scaled to is that screen) opens the window of every window
// command of its menu once; no window goes beyond the work area and no
// visible control lies outside its window.
#include "DbFixture.h"
#include "IniFile.h"
#include "ProgramHost.h"

#include <QFile>
#include <gtest/gtest.h>

class FirstOpen : public DbTest {};

TEST_F(FirstOpen, EveryMenuWindowFitsAScreenOf1366x768) {
  TProgramHost host;
  const QString config = host.TempPath(QStringLiteral("screen.json"));
  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1366, "height": 768,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  f.close();
  QProcessEnvironment env;
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
  env.insert(QStringLiteral("CORVINA_TEST_OPEN_ALL"), QStringLiteral("1"));
  // One institution, the active one of the private settings: the windows and
  // dialogs of an institution open instead of refusing.
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (2, '720001', 'Поликлиника', '72', 1)"});
  QDir().mkpath(host.PrivDir());
  TIniFile priv(QDir(host.PrivDir()).filePath(QStringLiteral("PRIVVARS.INI")));
  priv.WriteInteger(QStringLiteral("Connection"), QStringLiteral("LPUId"), 2);
  priv.UpdateFile();
  ASSERT_TRUE(host.Start(DbPath(), env, QStringLiteral(CORVINA_DIST_DIR))) << host.Out.toStdString();
  ASSERT_TRUE(host.WaitFor("done", 300000)) << host.Out.toStdString();
  QStringList outside, opened;
  for (const QByteArray& line : host.Out.split('\n')) {
    if (line.startsWith("OUT ")) outside << QString::fromUtf8(line.mid(4));
    if (line.startsWith("OPEN ")) opened << QString::fromUtf8(line.mid(5));
  }
  EXPECT_GT(opened.size(), 90) << host.Out.toStdString();
  EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
}
