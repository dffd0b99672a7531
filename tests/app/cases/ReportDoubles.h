#pragma once
// TReportDoubles: the doubles of the user-report and report-parameter
// libraries (loaded from CORVINA_TEST_PLUGIN_DIR, their calls logged in
// calls.log of the folder, their dialogs answered from answers.txt there),
// a report folder Report/ in the folder, and the reports recorded into the
// recorder and never shown. Start in SetUp, Stop in TearDown.
#include "AppProc.h"
#include "AppType.h"
#include "DllProc.h"
#include "RepPrm.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "UnGlbVar.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

class TReportDoubles {
public:
  TReportDoubles(const QTemporaryDir& tmp, TRepRecorder& recorder) : FTmp(tmp), FRecorder(recorder) {}
  // False when a template could not be written.
  bool Start(std::initializer_list<const char*> emptyTemplates) {
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(FTmp.filePath(QStringLiteral("calls.log"))));
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(FTmp.filePath(QStringLiteral("answers.txt"))));
    gGlbVar->UnloadDll = false;
    gReportPrm = TReportPrm();
    RepSetRecorder(&FRecorder);
    RepSetShowHandler([](TfrxReport&) {});
    SetReportDir(FTmp.filePath(QStringLiteral("Report")) + QLatin1Char('/'));
    QDir().mkpath(ReportDir());
    for (const char* t : emptyTemplates) {
      QFile file(ReportDir() + QLatin1String(t));
      if (!file.open(QIODevice::WriteOnly)) return false;
    }
    return true;
  }
  void Stop() {
    RepSetRecorder(nullptr);
    RepSetShowHandler(nullptr);
    SetReportDir(QString());
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
  }
  // The template of the source tree's Report folder copied into the report folder.
  static bool CopyTemplate(const char* name) {
    return QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/" + QLatin1String(name),
                       ReportDir() + QLatin1String(name));
  }
  // The logged calls that contain the text.
  QStringList Calls(const char* text) const {
    QFile f(FTmp.filePath(QStringLiteral("calls.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
      if (l.contains(QLatin1String(text))) out << l;
    return out;
  }
  // The answers of the next dialogs, "1,2": OK, then cancel.
  bool Answer(const char* text) const {
    QFile f(FTmp.filePath(QStringLiteral("answers.txt")));
    return f.open(QIODevice::WriteOnly) && f.write(text) >= 0;
  }

private:
  const QTemporaryDir& FTmp;
  TRepRecorder& FRecorder;
};
