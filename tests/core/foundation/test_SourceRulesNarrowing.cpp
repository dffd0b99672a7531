// No value is narrowed to 16 bits without the code saying so: the build's own
// compiler reads every unit of the build but the test programs' (the programs,
// plug-ins, tools and benchmarks) with -Wconversion, and each implicit
// conversion to a 16-bit type it reports fails, unless allowed below with its
// reason.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

// "path:code" of a conversion allowed, with what makes it safe.
const std::map<QString, const char*> cAllowedNarrowing = {};

struct TUnit {
  QString Dir;
  QString File;
  QStringList Args;
};

std::vector<TUnit> CheckedUnits() {
  QFile f(QStringLiteral(CORVINA_BUILD_TREE "/compile_commands.json"));
  std::vector<TUnit> units;
  std::set<QString> read;
  if (!f.open(QIODevice::ReadOnly)) return units;
  for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
    const QJsonObject o = v.toObject();
    // The command is a shell's (CMake escapes it so): run as written, without its object file.
    const QString command = o.value("command").toString();
    static const QRegularExpression objOpt(QStringLiteral(" -o (\\S+)"));
    const auto m = objOpt.match(command);
    if (!m.hasMatch() || o.value("file").toString().endsWith(QLatin1String("cmake_pch.hxx.cxx"))) continue;
    // The test programs' own units are not the program; a source two targets
    // compile is read once.
    if (m.captured(1).startsWith(QLatin1String("tests/")) || !read.insert(o.value("file").toString()).second) continue;
    QString run = command;
    run.remove(m.capturedStart(0), m.capturedLength(0));
    const QStringList args{QStringLiteral("-c"), run + QStringLiteral(" -fsyntax-only -Wconversion")};
    units.push_back({o.value("directory").toString(), o.value("file").toString(), args});
  }
  return units;
}

// "path:line: text" of each conversion to a 16-bit type in the compiler's
// output, the path relative to the source tree.
std::set<QString> NarrowingsIn(const QString& output) {
  static const QRegularExpression re(QStringLiteral(
      "^(\\S+?):(\\d+):\\d+: warning: conversion from ‘[^’]*’(?: \\{aka ‘[^’]*’\\})? to ‘([^’]*)’(?: \\{aka ‘([^’]*)’\\})?"),
                                     QRegularExpression::MultilineOption);
  const QString root = QDir(QStringLiteral(CORVINA_SOURCE_TREE)).canonicalPath() + QLatin1Char('/');
  std::set<QString> found;
  for (auto it = re.globalMatch(output); it.hasNext();) {
    const auto m = it.next();
    const QString to = m.captured(4).isEmpty() ? m.captured(3) : m.captured(4);
    if (!to.contains(QLatin1String("short"))) continue;
    QString path = QFileInfo(m.captured(1)).canonicalFilePath();
    if (!path.startsWith(root)) continue;  // a system header's own
    path = path.mid(root.size());
    QFile src(root + path);
    QString code;
    if (src.open(QIODevice::ReadOnly)) {
      const QStringList lines = QString::fromUtf8(src.readAll()).split(QLatin1Char('\n'));
      const int line = m.captured(2).toInt();
      if (line >= 1 && line <= lines.size()) code = lines[line - 1].trimmed();
    }
    found.insert(path + QLatin1Char(':') + code);
  }
  return found;
}

}  // namespace

TEST(SourceRules, NoImplicitNarrowingTo16Bits) {
  const std::vector<TUnit> units = CheckedUnits();
  ASSERT_GE(units.size(), 300u) << "the units of the build are not in the build's compile_commands.json";
  std::set<QString> found;
  QStringList failedUnits;
  // A pool of compilers, each unit started as soon as one ends.
  const size_t parallel = size_t(qMax(2, QThread::idealThreadCount()));
  std::vector<std::pair<std::unique_ptr<QProcess>, QString>> running;
  size_t next = 0;
  while (next < units.size() || !running.empty()) {
    while (next < units.size() && running.size() < parallel) {
      auto p = std::make_unique<QProcess>();
      p->setWorkingDirectory(units[next].Dir);
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->start(QStringLiteral("/bin/sh"), units[next].Args);
      running.emplace_back(std::move(p), units[next].File);
      ++next;
    }
    // The first that ends (each waits a little, so a long unit does not hold the others).
    for (auto it = running.begin(); it != running.end();) {
      QProcess& p = *it->first;
      if (p.state() != QProcess::NotRunning && !p.waitForFinished(20)) {
        ++it;
        continue;
      }
      if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) failedUnits << it->second;
      for (const QString& n : NarrowingsIn(QString::fromUtf8(p.readAll()))) found.insert(n);
      it = running.erase(it);
    }
  }
  EXPECT_TRUE(failedUnits.isEmpty()) << failedUnits.join(QLatin1Char(' ')).toStdString();
  QStringList unallowed;
  for (const QString& n : found)
    if (!cAllowedNarrowing.count(n)) unallowed << n;
  EXPECT_TRUE(unallowed.isEmpty()) << "implicit conversions to 16 bits:\n" << unallowed.join(QLatin1Char('\n')).toStdString();
  for (const auto& [place, reason] : cAllowedNarrowing)
    EXPECT_TRUE(found.count(place)) << "stale entry " << place.toStdString() << " (" << reason << ")";
}
