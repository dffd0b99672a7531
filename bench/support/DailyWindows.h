#pragma once
// The program's main window in this process, on a database of institution
// 1 (the fill of BenchYears.h): the program's settings for its
// administrator, every window class registered as the program registers
// them, the services its windows use (references, lookups, addresses,
// validation, pictures) on the given connection, which is also the main
// data module's (the plug-in launchers'), the plug-ins from the given
// folder. The daily windows are opened from their menu rows: parameter
// dialogs on the way are accepted once with their OK button; the windows
// opened are closed after.
#include "AppDef.h"
#include "AppProc.h"
#include "AppType.h"
#include "CorvinaMain.h"
#include "DM.h"
#include "DMAddr.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DialogConfirmer.h"
#include "DllProc.h"
#include "MenuCmd.h"
#include "MiravoProc.h"
#include "MnCorvina.h"
#include "PlugInLaunch.h"
#include "IBDatabase.h"
#include "RepPrm.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

// The daily windows by their menu rows, with their classes.
inline const std::vector<std::pair<const char*, const char*>>& DailyWindowRows() {
  static const std::vector<std::pair<const char*, const char*>> rows = {
      {"Файл|Запись на приём", "TfrmAppointments"},
      {"Файл|Приём на день", "TfrmPrsVisDayLst"},
      {"Файл|Журнал больничных листов", "TfrmHospSheet"},
      {"Файл|Журнал договоров", "TfrmCntrct"},
      {"Файл|Журнал справок об оплате", "TfrmPersCertifPayLst"}};
  return rows;
}

inline const TMenuCmd& DailyMenuCmd(const char* path) {
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (qstrcmp(cmd.Path, path) == 0) return cmd;
  throw std::runtime_error(std::string("no command ") + path);
}

class TDailyMain {
public:
  TDailyMain(TDtMdObj* obj, const QString& privDir, const QString& plugInDir) {
    gIsAppClosing = gIsProcRunning = false;
    if (!gPrivVar) gPrivVar = new TPrivVar();
    *gPrivVar = TPrivVar();
    gPrivVar->LPUId = 1;
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    gPrivDir = privDir;
    gReportPrm = TReportPrm();
    gDtMd = new TDtMd(nullptr);
    gDtMd->IBDatabase->SetHandle(obj->Database()->Handle());
    SetPlugInDir(plugInDir);
    RegisterProgramForms();
    // The menu learns of the registered windows when it is built.
    W = std::make_unique<TfrmMnCorvina>();
    W->DtMdObj = obj;
    // The services the main window makes at its start, owned by it.
    gDtMdImage = new TDtMdImage(W.get());
    gDtMdLookup = new TDtMdLookup(W.get(), obj);
    gDtMdValidate = new TDtMdValidate(W.get(), obj);
    gDtMdRef = new TDtMdRef(W.get(), obj);
    gDtMdAddr = new TDtMdAddr(W.get(), obj);
    GlbVarGet(obj);
    gGlbVar->SetLpu(1);
    // Every command a switch of the institution enables.
    gGlbVar->UseHspSheet = gGlbVar->UseDispUch = gGlbVar->UseUch = gGlbVar->UseContr = true;
    gFormFacade = new TFormFacade(obj, nullptr, W->toolBarWnd);  // the main window frees it
    W->EnableMenusByGlbVar();
  }
  ~TDailyMain() {
    W.reset();
    gDtMdImage = nullptr;
    gDtMdLookup = nullptr;
    gDtMdValidate = nullptr;
    gDtMdRef = nullptr;
    gDtMdAddr = nullptr;
    // The record plug-in's kept interface is released while its library and
    // the connection it was given are still there.
    MiravoFree();
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    delete gDtMd;
    gDtMd = nullptr;
    GlbVarFree();
    gPrivDir.clear();
  }
  TDailyMain(const TDailyMain&) = delete;
  TDailyMain& operator=(const TDailyMain&) = delete;

  // Runs the menu row, with between (when given) around the run itself;
  // whether a window opened. The windows it opened are closed after.
  bool Open(const char* path, const std::function<void(const std::function<void()>&)>& around = {}) {
    TDialogConfirmer dialogs;
    QSet<QWidget*> opened;
    const auto run = [&] {
      const QSet<QWidget*> before = Visible();
      W->RunCommand(DailyMenuCmd(path));
      QCoreApplication::processEvents();
      opened = Visible() - before;
    };
    if (around) around(run);
    else run();
    dialogs.Stop();
    CloseWindows(opened);
    return !opened.isEmpty();
  }
  std::unique_ptr<TfrmMnCorvina> W;

  // Closes the windows (hides one that refuses) and lets their deletions run.
  // A window freed by another's close (its owner) is passed over.
  static void CloseWindows(const QSet<QWidget*>& windows) {
    QList<QPointer<QWidget>> alive;
    for (QWidget* w : windows)
      if (QApplication::topLevelWidgets().contains(w)) alive << w;
    for (const QPointer<QWidget>& p : alive) {
      if (!p) continue;
      p->close();
      QCoreApplication::processEvents();
      if (p && p->isVisible()) p->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The top-level windows shown now.
  static QSet<QWidget*> Visible() {
    QSet<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) r.insert(w);
    return r;
  }
};
