/*
 * Prepares and clears the surroundings in which launcher tests run plug-ins, and exchanges data
 * with those plug-ins through two text files. SetUp passes the file paths in environment
 * variables; a test then queues answers, runs a launcher and reads the recorded calls back.
 * Handles, globals and the handler are process-wide, so TearDown has to undo them for the next
 * test.
 */
#include "PlugInTest.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DllProc.h"
#include "MiravoProc.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "WinMsg.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdlib>

void PlugInTest::SetUp() {
  DbTest::SetUp();
  SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
  qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Dir.filePath(QStringLiteral("calls.log"))));
  qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(Dir.filePath(QStringLiteral("answers.txt"))));
  qunsetenv("CORVINA_DOUBLE_THROW");
  SetAppExceptionHandler([this](QObject*, const std::exception& e) { Errors << ExceptionMessage(e); });
  Boxes = std::make_unique<MsgRecorder>(true);
  GlbVarGet(DtMdObj())->LpuId = 42;
  gGlbVar->UnloadDll = false;
  gGlbVar->IsPrintSecondPage = false;
  gGlbVar->LpuCd = QStringLiteral("ЛПУ1");
  gIsAppClosing = false;
  gIsProcRunning = false;
  gReportPrm = TReportPrm();
}

void PlugInTest::TearDown() {
  MiravoFree();
  // Handles are freed while the log variable is still set, so calls made during unloading can
  // still be recorded.
  for (void*& h : gPlugInHandles) DllFree(h);
  GlbVarFree();
  Boxes.reset();
  // The handler captured this fixture, so it must be gone before the fixture is destroyed.
  SetAppExceptionHandler({});
  SetPlugInDir(QString());
  gIsAppClosing = false;
  qunsetenv("CORVINA_DOUBLE_LOG");
  qunsetenv("CORVINA_DOUBLE_ANSWERS");
  qunsetenv("CORVINA_DOUBLE_THROW");
  DbTest::TearDown();
}

QStringList PlugInTest::Calls() const {
  QFile f(Dir.filePath(QStringLiteral("calls.log")));
  // No log file means that no call was recorded, which is an empty list and not an error.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void PlugInTest::ClearCalls() const { QFile::remove(Dir.filePath(QStringLiteral("calls.log"))); }

void PlugInTest::Answers(const QString& answers) const {
  QFile f(Dir.filePath(QStringLiteral("answers.txt")));
  // Truncating drops answers left over from an earlier call.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(answers.toUtf8());
}

QString PlugInTest::FolderWith(const QStringList& libs) const {
  const QString folder = Dir.filePath(QStringLiteral("only-") + libs.join(QLatin1Char('-')));
  QDir().mkpath(folder);
  for (const QString& lib : libs)
    QFile::copy(QStringLiteral(CORVINA_TEST_PLUGIN_DIR "/lib") + lib + QStringLiteral(".so"),
                folder + QStringLiteral("/lib") + lib + QStringLiteral(".so"));
  return folder;
}

bool TRecordingWindow::event(QEvent* e) {
  // The type check must come first: only these two events are cast to TWinMsgEvent.
  if (e->type() == cWmCloseWait || e->type() == cWmRefresh)
    Messages.append({int(e->type()), int(static_cast<TWinMsgEvent*>(e)->WParam)});
  return QWidget::event(e);
}

QList<int> TRecordingWindow::CloseWaits() const {
  QList<int> wparams;
  for (const auto& [type, wparam] : Messages)
    if (type == int(cWmCloseWait)) wparams << wparam;
  return wparams;
}
