// The installed system's target (corvina_dist, what scripts/run.sh builds)
// holds every library and program the launchers name: the plug-in files of
// the *Proc launcher units, the libraries the menu commands run in, and the
// programs the launcher CorvinaStart starts. A new plug-in or program left
// out of the target fails here, not on a user's greyed menu.
#include "DllProc.h"
#include "MenuCmd.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every "<NAME>.DLL" literal of the launcher units under core/ and app/.
QSet<QString> LauncherLibraries(const QString& sourceDir) {
  QSet<QString> names;
  const QRegularExpression literal(QStringLiteral("\"([A-Z]+\\.DLL)\""));
  for (const char* top : {"core", "app"}) {
    QDirIterator it(sourceDir + QLatin1Char('/') + QLatin1String(top), {QStringLiteral("*Proc.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      auto m = literal.globalMatch(ReadText(it.next()));
      while (m.hasNext()) names.insert(m.next().captured(1));
    }
  }
  return names;
}
}  // namespace

TEST(DistParts, TheInstalledSystemHoldsEveryLibraryAndProgramTheLaunchersName) {
  const QString sourceDir = qEnvironmentVariable("CORVINA_SOURCE_DIR");
  const QString binaryDir = qEnvironmentVariable("CORVINA_BINARY_DIR");
  const QString partsText = ReadText(binaryDir + QStringLiteral("/corvina_dist_parts.txt"));
  ASSERT_FALSE(partsText.isEmpty()) << "no corvina_dist target in " << binaryDir.toStdString();
  QMap<QString, QString> fileOf;  // file name -> target
  for (const QString& line : partsText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QString target = line.section(QLatin1Char('\t'), 0, 0);
    const QString file = line.section(QLatin1Char('\t'), 1);
    if (file.isEmpty()) continue;
    // Everything lands in the install layout of the build.
    EXPECT_TRUE(QDir::cleanPath(file).startsWith(binaryDir + QStringLiteral("/dist/"))) << file.toStdString();
    fileOf.insert(QFileInfo(file).fileName(), target);
  }

  QSet<QString> libraries = LauncherLibraries(sourceDir);
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (*MenuCmdLibrary(cmd)) libraries.insert(QString::fromUtf8(MenuCmdLibrary(cmd)));
  // The launchers name at least these; a scan that finds fewer has lost its way.
  for (const char* lib : {"BRINDLE.DLL", "VANTREL.DLL", "OSSID.DLL", "PELLORA.DLL", "MIRAVO.DLL", "ZEPHRIN.DLL",
                          "KESTRIN.DLL", "FENNICK.DLL", "GARVIO.DLL"})
    EXPECT_TRUE(libraries.contains(QLatin1String(lib))) << lib;
  for (const QString& lib : libraries) {
    const QString file = QFileInfo(PlugInFileName(lib)).fileName();
    EXPECT_TRUE(fileOf.contains(file)) << lib.toStdString() << " (" << file.toStdString() << ") is not in corvina_dist";
  }

  // The programs of the launcher's switch table; the replication program is
  // an outside program, not built here.
  const QRegularExpression row(QStringLiteral("\\{\"-[A-Z0-9]+\",\\s*\"(\\w+)\"\\}"));
  QStringList programs;
  auto m = row.globalMatch(ReadText(sourceDir + QStringLiteral("/tools/admin/corvinastart/Launch.cpp")));
  while (m.hasNext()) programs << m.next().captured(1);
  EXPECT_GE(programs.size(), 5) << programs.join(QLatin1Char(' ')).toStdString();
  programs.removeAll(QStringLiteral("Nerrith"));
  programs << QStringLiteral("CorvinaStart") << QStringLiteral("CorvinaDbCreate");
  for (const QString& program : programs)
    EXPECT_TRUE(fileOf.contains(program)) << program.toStdString() << " is not in corvina_dist";

  // The report templates, the reference script and the Init folder travel with it.
  for (const char* step : {"CorvinaReportTemplates", "CorvinaMetaData", "CorvinaInitScripts", "WolkanDBUpdate"})
    EXPECT_TRUE(partsText.contains(QLatin1String(step) + QLatin1Char('\t'))) << step;
}
