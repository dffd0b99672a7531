#pragma once
// The daily windows opened from their menu rows in a main window of this
// process, on a database of institution 1 (the fill of BenchYears.h): the
// program's settings for its administrator, the windows' classes
// registered, the plug-ins from the given folder (the contract journal's
// parameter dialog). Parameter dialogs on the way are accepted once with
// their OK button; the windows opened are closed after.
#include "AppDef.h"
#include "AppProc.h"
#include "AppType.h"
#include "BookingForms.h"
#include "ClinicalForms.h"
#include "ContractForms.h"
#include "DM.h"
#include "DMObj.h"
#include "DialogConfirmer.h"
#include "DllProc.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "PlugInLaunch.h"
#include "RegisterForms.h"
#include "RepPrm.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "VisitForms.h"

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
    SetPlugInDir(plugInDir);
    RegisterBookingForms();
    RegisterRegisterForms();
    RegisterClinicalForms();
    RegisterContractForms();
    RegisterVisitForms();
    // The menu learns of the registered windows when it is built.
    W = std::make_unique<TfrmMnCorvina>();
    W->DtMdObj = obj;
    GlbVarGet(obj);
    gGlbVar->SetLpu(1);
    gGlbVar->UseHspSheet = true;
    gFormFacade = new TFormFacade(obj, nullptr, W->toolBarWnd);  // the main window frees it
    W->EnableMenusByGlbVar();
  }
  ~TDailyMain() {
    W.reset();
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
    for (QWidget* w : opened) {
      QPointer<QWidget> p(w);
      w->close();
      QCoreApplication::processEvents();
      if (p && p->isVisible()) p->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !opened.isEmpty();
  }
  std::unique_ptr<TfrmMnCorvina> W;

private:
  static QSet<QWidget*> Visible() {
    QSet<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) r.insert(w);
    return r;
  }
};
