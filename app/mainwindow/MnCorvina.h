#pragma once
// TfrmMnCorvina: the main window of the workstation. A strip at the top of
// the screen with the main menu (built from the command table), the toolbar
// of the most used commands, the window bar and the status bar. FormCreate
// runs the start-up sequence (log-in, rights, versions, settings, the active
// institution); closing asks first, or follows the database's close event
// CLOSE_APPLICATION after a countdown without asking.
#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include "UnFormFacade.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TDtMdImage;
class TDtMdObj;
class TDtMdQry;
class TIBEvents;
class TFormBase;
class TPerson;
class TfrmMsgCloseApplication;
class TfrmSplash;
class TStringList;
struct TMenuCmd;

class TfrmMnCorvina : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmMnCorvina(QWidget* parent = nullptr);
  ~TfrmMnCorvina() override;  // FormDestroy

  // The start-up sequence; args are the command-line arguments after the program.
  void FormCreate(const QStringList& args);
  // Ends the program (false) when the start-up failed, else fills the status bar.
  bool FormShow();

  bool LogIn();
  bool EnableMenusByGrant(const QString& userName, QString& message);
  bool CheckRightsAndVersion();
  void EnsureActiveLpu();
  void WarnAttorneyExpiry(const QString& userName);
  void EnableMenusByGlbVar();
  void InitDatePanel();
  void ShowCurrentDate();
  void ChangeLpuActive();  // "Выбор активного ЛПУ"
  // The server name of the database path; then, when section "Inet" of the
  // file switches CheckVersion on, the newest version from the system
  // library and a message when it is newer than the program.
  void CheckNewVersion(const QString& appInitPath);
  void ShowAbout();  // "О программе..."

  // Forced close.
  void IBEventsEventAlert(const QString& eventName);
  void WMCloseWait(long long wParam);
  bool FreePluginLibs();
  // The system asks the program to end (SIGTERM, SIGINT, the end of the
  // session): the forced close of the database event without its countdown.
  void CloseOnSystemRequest();

  // Runs a command of the table as its menu item does.
  void RunCommand(const TMenuCmd& cmd);
  // The launch of a U, S or P row (its question first, then the library).
  void LaunchCommand(const TMenuCmd& cmd);

  // The commands whose rows are marked "special": each prepares, checks or
  // asks before it launches, or does its own small work.
  void PrmUserExecute(const TMenuCmd& cmd);          // "Параметры"
  void DataCheckExecute(const TMenuCmd& cmd);        // "Проверка данных"
  void DelFormPosExecute(const TMenuCmd& cmd);       // "Удаление параметров размещения форм"
  void LoadRefStdExecute(const TMenuCmd& cmd);       // "Загрузка регламентированных справочников"
  void UpdScStDtEndExecute(const TMenuCmd& cmd);     // "Дата окончания социального статуса"
  void RepF57Execute(const TMenuCmd& cmd);           // "Сведения о травмах (Форма №57)"
  void RepF14Execute(const TMenuCmd& cmd);           // "Форма №14 таблица 2000" and "таблица 3000"
  void RepF14dsExecute(const TMenuCmd& cmd);         // "Дневной стационар (Форма №14дс)"
  void RepPrsLstRgnExecute(const TMenuCmd& cmd);     // "Общий", "По услуге"
  void RepPrsLstDoctExecute(const TMenuCmd& cmd);    // "По врачу"
  void RepPrsLstComorbExecute(const TMenuCmd& cmd);  // "С коморбидной патологией"
  void RepCntrctRealizExecute(const TMenuCmd& cmd);  // "Ведомость реализации услуг"
  void PrintFormHistoryExecute(const TMenuCmd& cmd); // "История печатных форм документов"
  void ViewWndBarExecute(const TMenuCmd& cmd);       // "Панель окон"
  void ViewStatusBarExecute(const TMenuCmd& cmd);    // "Строка состояния"
  void FileCntrctExecute(const TMenuCmd& cmd);       // "Журнал договоров"
  void HspSheetLstExecute(const TMenuCmd& cmd);      // "Журнал больничных листов"
  void FileAppointmentsExecute(const TMenuCmd& cmd);  // "Запись на приём"
  // The menu item of a command (path captions joined by "|"), or null.
  QAction* CommandAction(const QString& path) const;
  QMenu* TopMenu(const QString& name) const;
  // Whether the switch of a command's row lets it be enabled now.
  bool CommandSwitchedOn(const QString& path) const;
  QString StatusText(int panel) const;

  bool StartOk = false;
  QString AppInitPath;
  int CloseWaitMs = 30000;  // the countdown of a forced close
  TDtMdObj* DtMdObj = nullptr;
  TDtMdQry* DtMdQry = nullptr;
  TStringList* WndList = nullptr;
  TIBEvents* IBEvents = nullptr;
  QToolBar* toolBarMain = nullptr;
  QToolBar* toolBarWnd = nullptr;
  QTimer* TimerCurrent = nullptr;
  QTimer* TimerClose = nullptr;
  QPointer<TfrmMsgCloseApplication> gMsgCloseApp;
  QPointer<TFormBase> FrmAppointments, FrmHospSheet, FrmCntrct;
  // The patient handed to the journal windows (made on first use; id -1: all patients).
  TPerson* Person();

protected:
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
  bool event(QEvent* event) override;            // WM_USER+5, WM_USER+6, activation

private:
  struct TCmdItem;
  void BuildMenu();
  void BuildToolBars();
  void BuildStatusBar();
  bool CommandAvailable(const TMenuCmd& cmd) const;
  void ApplyEnabled();
  void OpenWindow(const TMenuCmd& cmd, const QString& caption);
  TFormBase* ObtainWindow(const TMenuCmd& cmd, const TFormFacade::TFormClass& formClass, const QString& caption);
  void PrepareWindow(const TMenuCmd& cmd, TFormBase* form);
  void RunStartUpSteps(TfrmSplash& splash);
  void SetLpuCaption(const QString& format);
  void FitClientHeight();
  static int BarHeight(const QWidget* bar);
  bool FormCloseQuery();
  void SaveParamFiles();
  QString PrivFile(const char* name) const;

  QList<TCmdItem*> FItems;
  QMap<QString, QAction*> FActions;  // by action name
  QMap<QString, QMenu*> FMenus;      // by path
  QMap<QString, QPointer<TFormBase>> FForms;  // the one window of each class
  QLabel* FPanels[3] = {};
  bool FGrantReestr = true, FGrantReport = true, FGrantReference = true;
  bool FClosing = false;
  TPerson* FPerson = nullptr;
};

// The USGRANT row of the log-in name; raises the entity's error, or the
// program's message when the name has no row.
class TUsGrant;
void LoadUserGrant(TUsGrant& grant, const QString& userName);

extern TDtMdImage* gDtMdImage;
extern TFormFacade* gFormFacade;
