#pragma once
// The standard-report launcher run against the test libraries: a Report
// folder holding the template, and the calls the libraries log.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AppProc.h"
#include "AppType.h"
#include "DllProc.h"

class TReportDouble {
public:
  explicit TReportDouble(const QString& templateName) {
    const QString dir = FTmp.filePath(QStringLiteral("Report")) + QLatin1Char('/');
    QDir().mkpath(dir);
    QFile(dir + templateName).open(QIODevice::WriteOnly);
    SetReportDir(dir);
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(FTmp.filePath(QStringLiteral("calls.log"))));
  }
  ~TReportDouble() {
    FreeLibraries();
    qunsetenv("CORVINA_DOUBLE_LOG");
    SetPlugInDir(QString());
    SetReportDir(QString());
  }
  TReportDouble(const TReportDouble&) = delete;
  TReportDouble& operator=(const TReportDouble&) = delete;

  // What the libraries logged so far (they are unloaded first).
  QString Calls() {
    FreeLibraries();
    QFile f(FTmp.filePath(QStringLiteral("calls.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

private:
  static void FreeLibraries() {
    for (void*& h : gPlugInHandles) DllFree(h);
  }
  QTemporaryDir FTmp;
};
