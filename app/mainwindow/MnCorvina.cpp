// The main window: start-up, menu, window opening, closing.
#include "MnCorvina.h"

#include "PersForms.h"
#include "UnPerson.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "CorvinaVersion.h"
#include "CRMPrm.h"
#include "DM.h"
#include "DMAddr.h"
#include "DMFTP.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DbConnString.h"
#include "DllProc.h"
#include "ConstError.h"
#include "Exceptions.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "GarvioProc.h"
#include "HelpViewer.h"
#include "IBDatabase.h"
#include "IBEvents.h"
#include "IBTransaction.h"
#include "KestrinProc.h"
#include "MenuCmd.h"
#include "MnHelp.h"
#include "MnKladr.h"
#include "MsgCloseApplication.h"
#include "OssidPrm.h"
#include "PasswordIB.h"
#include "PelloraProc.h"
#include "BrindleProc.h"
#include "PlugInLaunch.h"
#include "CntrctForm.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "ZephrinProc.h"
#include "PrmChangeLPUActive.h"
#include "RepPrm.h"
#include "Splash.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnSysPrm.h"
#include "UnUsGrant.h"
#include "VantrelProc.h"
#include "VarUtils.h"
#include "WinMsg.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

// Fills grant with the access row of userName and reports every failure as an Exception, so
// RepPrsLstDoctExecute and EnableMenusByGrant need just one catch. The id starts at -1 to tell two
// cases apart: a search that failed returns false and has an error text, while a search that ran
// but found nobody returns true and leaves -1.
void LoadUserGrant(TUsGrant& grant, const QString& userName) {
  int id = -1;
  if (!grant.FindIdByName(userName, id)) throw Exception(grant.LastError());
  if (id == -1)
    throw Exception(QStringLiteral("Имя пользователя '%1' не найдено в списке пользователей, имеющих доступ к базе данных!")
                        .arg(userName));
  grant.SetId(id);
  if (!grant.Load()) throw Exception(grant.LastError());
}

// Null until FormCreate creates it with the main window as parent. The destructor does not list it
// among the objects it deletes itself, so Qt frees it with the window's other children.
TDtMdImage* gDtMdImage = nullptr;

namespace {
// The database event that asks running programs to close. RunStartUpSteps registers this name and
// IBEventsEventAlert compares with it, so both must go on using the one constant.
const QString cCloseApplication = QStringLiteral("CLOSE_APPLICATION");
const QString cProductTitle = QStringLiteral("Корвина");

// The private folder when none is given.
QString DefaultPrivDir() { return QDir::homePath() + QStringLiteral("/.corvina/PrivDir"); }

// True for one user name or for either of two roles, compared exactly and with regard to case. It
// reads what LogIn stored in gPrivVar, so the answer means nothing before the log-in. Start-up
// uses it to decide whether the stored key sets may be completed.
bool IsAdministrator() {
  return gPrivVar->UserName == QLatin1String("SYSDBA") || gPrivVar->RoleName == QLatin1String("RL_ULVAS") ||
         gPrivVar->RoleName == QLatin1String("RDB$ADMIN");
}

// The state of a switch named in a command row. An empty or unknown name counts as on, so a row
// without a switch is not held back, but a new switch name in the table has no effect until it
// gets a line here. While gGlbVar is null everything is on, which the first ApplyEnabled, called
// from the constructor, relies on.
bool GlbSwitch(const QString& name) {
  if (!gGlbVar) return true;
  if (name == QLatin1String("USE_DISP_UCH")) return gGlbVar->UseDispUch;
  if (name == QLatin1String("USE_CONTR")) return gGlbVar->UseContr;
  if (name == QLatin1String("USE_UCH")) return gGlbVar->UseUch;
  if (name == QLatin1String("USE_HSP_SHEET")) return gGlbVar->UseHspSheet;
  return true;
}

// The actions with their own caption, hint, image and shortcut.
struct TActionDef {
  // Object name of the action and its key in FActions. Command rows (TMenuCmd.Action) and the list
  // in BuildToolBars refer to it by this text.
  const char* Name;
  const char* Caption;
  // Becomes the status tip; when empty, the tooltip falls back to the caption.
  const char* Hint;
  // Kept on the action as the dynamic property ImageIndex; BuildMenu sets no icon from it.
  int Image;
};
// Actions that can stand in the menu and on the tool bar at once. Both places share one QAction,
// so enabling, disabling or triggering it acts the same in either.
const TActionDef cActions[] = {
    {"actCloseForm", "Выход", "Закрыть форму", 1},
    {"actPrmUser", "Параметры", "Параметры задачи", 5},
    {"actHlpContents", "Содержание", "Содержание файла подсказки", 3},
    {"actFilePrsVisLst", "Журнал посещений", "Журнал посещений", 0},
    {"actRegistr", "Регистратура", "Регистратура", 6},
    {"actReestr", "Реестр оказанных медицинских услуг", "Реестр оказанных медицинских услуг", 7},
    {"actGlbVars", "Константы", "Глобальные константы приложения", 8},
    {"actFileCntrct", "Журнал договоров", "Журнал договоров", 9},
    {"actPrsIdent", "Идентификация пациента", "", -1},
    {"actFileHspSheetLst", "Журнал больничных листов", "Журнал больничных листов", 11},
    {"actFileAppointments", "Запись на приём", "Запись на приём", 13},
    {"actRequest", "Профосмотр", "", -1},
    {"actLoadDBFToFDB", "Загрузка информационной базы из файла DBF (1С)", "", -1},
    {"actLoadXMLToFDB", "Загрузка информационной базы из файла XML (1С)", "", -1},
};

// Libraries freed at a forced close, in this order, with their message while an operation runs.
struct TLibClose {
  TPlugInLib Lib;
  // When set, the Zephrin library is freed before this one if it is still loaded.
  bool ZephrinFirst;
  const char* Message;
};
// FreePluginLibs walks these rows from the top, so the row order is the unloading order. A row
// whose library is not loaded is passed over.
const TLibClose cLibClose[] = {
    {plOssid, true, "Невозможно закрыть библиотеку OSSID.DLL! Закройте форму расчета реестра!"},
    {plPellora, true, "Невозможно закрыть библиотеку PELLORA.DLL! Закройте форму дополнительных возможностей!"},
    {plBrindle, true, "Невозможно закрыть библиотеку BRINDLE.DLL! Закройте форму отчета!"},
    {plVantrel, true, "Невозможно закрыть библиотеку VANTREL.DLL! Закройте форму отчета!"},
    {plFennick, false, "Невозможно закрыть библиотеку FENNICK.DLL! Закройте форму печати чека!"},
    {plMiravo, false, "Невозможно закрыть библиотеку MIRAVO.DLL! Закройте форму ЭМК пациента!"},
    {plKestrin, false, "Невозможно закрыть библиотеку KESTRIN.DLL!"},
};

// Joins the given date with the time of the call. A fixed working date therefore still shows the
// present time, and the text stands still until somebody calls this again.
QString DateTimeText(const QDate& date) {
  return QStringLiteral("Дата: %1 %2").arg(date.toString(QStringLiteral("dd.MM.yyyy")),
                                            QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// The handlers of the special rows, by the row's path.
struct TSpecialCmd {
  // Must equal the Path of the command row byte for byte. If a caption is changed in one table and
  // not in the other, the row loses its handler, and a row marked "special" is then disabled by
  // CommandAvailable.
  const char* Path;
  void (TfrmMnCorvina::*Handler)(const TMenuCmd&);
};
// One handler may serve several rows: it receives the row itself, so RepF14Execute launches table
// 2000 or 3000 by the Code of the row it was called with.
const TSpecialCmd cSpecialCmds[] = {
    {"Сервис|Параметры", &TfrmMnCorvina::PrmUserExecute},
    {"Сервис|Проверка данных", &TfrmMnCorvina::DataCheckExecute},
    {"Сервис|Удаление параметров размещения форм", &TfrmMnCorvina::DelFormPosExecute},
    {"Сервис|Дополнительные возможности|Загрузка регламентированных справочников", &TfrmMnCorvina::LoadRefStdExecute},
    {"Сервис|Подстановка|Дата окончания социального статуса", &TfrmMnCorvina::UpdScStDtEndExecute},
    {"Отчет|Сведения о травмах (Форма №57)", &TfrmMnCorvina::RepF57Execute},
    {"Отчет|Стационар (Форма №14)|Форма №14 таблица 2000", &TfrmMnCorvina::RepF14Execute},
    {"Отчет|Стационар (Форма №14)|Форма №14 таблица 3000", &TfrmMnCorvina::RepF14Execute},
    {"Отчет|Дневной стационар (Форма №14дс)", &TfrmMnCorvina::RepF14dsExecute},
    {"Отчет врача|Список пациентов|Общий", &TfrmMnCorvina::RepPrsLstRgnExecute},
    {"Отчет врача|Список пациентов|По услуге", &TfrmMnCorvina::RepPrsLstRgnExecute},
    {"Отчет врача|Список пациентов|По врачу", &TfrmMnCorvina::RepPrsLstDoctExecute},
    {"Отчет врача|Список пациентов|С коморбидной патологией", &TfrmMnCorvina::RepPrsLstComorbExecute},
    {"Отчет|Договор|Ведомость реализации услуг", &TfrmMnCorvina::RepCntrctRealizExecute},
    {"Сервис|Дополнительные возможности|История печатных форм документов", &TfrmMnCorvina::PrintFormHistoryExecute},
    {"Вид|Панель окон", &TfrmMnCorvina::ViewWndBarExecute},
    {"Вид|Строка состояния", &TfrmMnCorvina::ViewStatusBarExecute},
    {"Файл|Журнал договоров", &TfrmMnCorvina::FileCntrctExecute},
    {"Файл|Журнал больничных листов", &TfrmMnCorvina::HspSheetLstExecute},
    {"Файл|Запись на приём", &TfrmMnCorvina::FileAppointmentsExecute},
};
// Null means the row has no handler. CommandAvailable and RunCommand both ask here, so a command
// is enabled and carried out by the same rule.
const TSpecialCmd* FindSpecialCmd(const TMenuCmd& cmd) {
  for (const TSpecialCmd& s : cSpecialCmds)
    if (qstrcmp(s.Path, cmd.Path) == 0) return &s;
  return nullptr;
}

}  // namespace

// One command of the menu: its row and its menu item.
struct TfrmMnCorvina::TCmdItem {
  // Points into the vector returned by MenuCmdTable, so that table must outlive the window and
  // must not be changed after BuildMenu.
  const TMenuCmd* Cmd;
  // Either a shared action from FActions or an item made by the menu; Qt owns it in both cases.
  QAction* Item;
  // Worked out once in BuildMenu and not refreshed. A window class registered after the main
  // window was constructed leaves its command disabled.
  bool Available;
};

// Builds what needs no database; the connection, the log-in and the settings follow in FormCreate.
// BuildMenu has to run before BuildToolBars, because the tool bar takes its actions from the
// FActions map that BuildMenu fills.
TfrmMnCorvina::TfrmMnCorvina(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMnCorvina"));
  setWindowTitle(cProductTitle);
  setMinimumSize(600, 30);
  SetMainForm(this);
  SetAppMainWindow(this);
  TimerCurrent = new QTimer(this);
  // One tick a second, because the date panel shows seconds.
  TimerCurrent->setInterval(1000);
  connect(TimerCurrent, &QTimer::timeout, this, &TfrmMnCorvina::ShowCurrentDate);
  TimerClose = new QTimer(this);
  // Single shot: each start by WMCloseWait leads to one attempt to close. If that attempt is
  // refused, nothing repeats it until the timer is started again.
  TimerClose->setSingleShot(true);
  connect(TimerClose, &QTimer::timeout, this, [this] { close(); });  // TimerCloseTimer
  BuildMenu();
  BuildToolBars();
  BuildStatusBar();
}

// ---------------------------------------------------------------- the menu

bool TfrmMnCorvina::CommandAvailable(const TMenuCmd& cmd) const {
  // Tells whether the program is able to carry out the row at all. Switches and user rights are
  // left to ApplyEnabled, which combines them with this answer each time they change.
  if (MenuCmdHasOpt(cmd, "off") || MenuCmdHasOpt(cmd, "mnItmRepDoctPrsLstDSFirst")) return false;
  const QString target = QString::fromUtf8(cmd.Target);
  // A special row with its handler follows its window or library like a plain one.
  const bool special = MenuCmdHasOpt(cmd, "special") && !FindSpecialCmd(cmd);
  switch (cmd.Way) {
    case 'F': case 'W': case 'B': case 'M':
      // ChangeLpuActive constructs this dialog directly, so the command does not depend on the
      // class being registered.
      if (target == QLatin1String("TfrmPrmChangeLPUActive")) return true;
      return !special && FindFormClass(target);
    // A command of a library stays enabled when its file is missing: running
    // it says which file is missing and where (its tooltip says so too).
    case 'U': case 'P': case 'S':
      // A row marked "special" without a handler stays disabled: run as a plain row, it would
      // start without the preparation its mark calls for.
      return !special;
    case 'I':
      return true;
    case 'X':
      if (MenuCmdHasOpt(cmd, "about")) return true;
      // These are the options for which RunCommand has a branch, plus rows with a handler. A new
      // option needs a line in both places; with a branch there but no entry here the item stays
      // grey.
      return FindSpecialCmd(cmd) || MenuCmdHasOpt(cmd, "close") || MenuCmdHasOpt(cmd, "help") || MenuCmdHasOpt(cmd, "history") ||
             MenuCmdHasOpt(cmd, "kladr");
    default:
      return false;
  }
}

// Works in three passes that depend on each other: the named actions, the top menus, then one item
// per command row. The last caption of a path is the item, the first a top menu, and those between
// are sub-menus made when first met, so the row order decides the order on screen.
void TfrmMnCorvina::BuildMenu() {
  for (const TActionDef& a : cActions) {
    auto* act = new QAction(QString::fromUtf8(a.Caption), this);
    act->setObjectName(QString::fromUtf8(a.Name));
    act->setStatusTip(QString::fromUtf8(a.Hint));
    act->setToolTip(QString::fromUtf8(*a.Hint ? a.Hint : a.Caption));
    act->setProperty("ImageIndex", a.Image);
    FActions.insert(act->objectName(), act);
  }
  FActions.value(QStringLiteral("actCloseForm"))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  for (const TTopMenu& top : TopMenuTable()) {
    QMenu* m = menuBar()->addMenu(QString::fromUtf8(top.Caption));
    m->setObjectName(QString::fromUtf8(top.Name));
    m->setToolTipsVisible(true);
    // Top menus are keyed by caption, sub-menus by their whole path. The first caption of every
    // row's path must therefore match a caption of TopMenuTable, or the lookup below yields a null
    // menu.
    FMenus.insert(m->title(), m);
  }
  for (const TMenuCmd& cmd : MenuCmdTable()) {
    const QStringList path = MenuCmdPath(cmd);
    QMenu* menu = FMenus.value(path.first());
    // For the path "Отчет|Стационар (Форма №14)|Форма №14 таблица 2000" the size is 3, so the loop
    // runs once with i = 1 and makes or finds the sub-menu under the key "Отчет|Стационар (Форма
    // №14)". The row for table 3000 then finds the same key and joins it. A path of two captions
    // skips the loop.
    for (int i = 1; i < path.size() - 1; ++i) {
      // The key holds the full path, so equal sub-menu captions under different parents remain
      // separate menus.
      const QString key = path.mid(0, i + 1).join(QLatin1Char('|'));
      if (!FMenus.contains(key)) {
        QMenu* sub = menu->addMenu(path[i]);
        sub->setToolTipsVisible(true);
        FMenus.insert(key, sub);
      }
      menu = FMenus.value(key);
    }
    // An action name that is not in FActions gives null here, and the row gets an ordinary item
    // with its own caption instead.
    QAction* item = *cmd.Action ? FActions.value(QString::fromUtf8(cmd.Action)) : nullptr;
    if (item)
      menu->addAction(item);
    else
      item = menu->addAction(path.last());
    if (MenuCmdHasOpt(cmd, "checked")) {
      item->setCheckable(true);
      item->setChecked(true);
    }
    // The item record lives until the destructor deletes FItems, and the lambda below keeps its
    // pointer. An action should be named by one row only: two rows would connect twice, and one
    // click would run both commands.
    auto* ci = new TCmdItem{&cmd, item, CommandAvailable(cmd)};
    FItems.append(ci);
    connect(item, &QAction::triggered, this, [this, ci] { RunCommand(*ci->Cmd); });
  }
  // The first pass, before any log-in; EnableMenusByGrant and EnableMenusByGlbVar repeat it when
  // rights and switches are known.
  ApplyEnabled();
}

void TfrmMnCorvina::BuildToolBars() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlMain"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolBarMain = new QToolBar(panel);
  toolBarMain->setObjectName(QStringLiteral("toolBarMain"));
  toolBarMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Names from cActions in display order, "-" for a separator. A name missing from FActions would
  // hand a null action to the tool bar.
  const char* order[] = {"actRegistr", "actFileAppointments", "actFilePrsVisLst", "actFileCntrct",
                         "actFileHspSheetLst", "-", "actReestr", "-", "actPrmUser", "actGlbVars"};
  for (const char* name : order) {
    if (*name == '-')
      toolBarMain->addSeparator();
    else
      toolBarMain->addAction(FActions.value(QString::fromUtf8(name)));
  }
  toolBarWnd = new QToolBar(panel);
  toolBarWnd->setObjectName(QStringLiteral("toolBarWnd"));
  toolBarWnd->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Keeps the window bar's height while it has no buttons. BarHeight and the start-up sizing both
  // count on this minimum.
  toolBarWnd->setMinimumHeight(26);
  layout->addWidget(toolBarMain);
  layout->addWidget(toolBarWnd);
  setCentralWidget(panel);
}

void TfrmMnCorvina::BuildStatusBar() {
  statusBar()->setObjectName(QStringLiteral("StatusBarMn"));
  // Minimum widths of the date, the scale and the user/database panel. The last one gets stretch 1
  // and so takes the remaining width, as its text is the longest.
  const int widths[3] = {160, 60, 50};
  for (int i = 0; i < 3; ++i) {
    FPanels[i] = new QLabel(this);
    FPanels[i]->setMinimumWidth(widths[i]);
    statusBar()->addWidget(FPanels[i], i == 2 ? 1 : 0);
  }
}

// The panel must be 0, 1 or 2; the index is not checked.
QString TfrmMnCorvina::StatusText(int panel) const { return FPanels[panel]->text(); }

// Finds an item by its full caption path, joined by "|" as in the command table. Null when no row
// has that path, which the callers in this class test for.
QAction* TfrmMnCorvina::CommandAction(const QString& path) const {
  for (const TCmdItem* ci : FItems)
    if (QString::fromUtf8(ci->Cmd->Path) == path) return ci->Item;
  return nullptr;
}

// Searches by component name, not by caption. Sub-menus made by BuildMenu carry no name, so a name
// from TopMenuTable finds a top menu.
QMenu* TfrmMnCorvina::TopMenu(const QString& name) const {
  for (QMenu* m : FMenus)
    if (m->objectName() == name) return m;
  return nullptr;
}

// Answers for the switch alone, without availability or rights. A row without a switch gives true,
// an unknown path gives false.
bool TfrmMnCorvina::CommandSwitchedOn(const QString& path) const {
  for (const TCmdItem* ci : FItems)
    if (QString::fromUtf8(ci->Cmd->Path) == path) return GlbSwitch(QString::fromUtf8(ci->Cmd->Switch));
  return false;
}

// Every item: available and switched on; the top menus by the user's rights;
// a sub-menu whose items all hang on one switch follows it.
void TfrmMnCorvina::ApplyEnabled() {
  QMap<QString, QStringList> subSwitches;  // sub-menu path -> the switches of its items
  for (const TCmdItem* ci : FItems) {
    const QString sw = QString::fromUtf8(ci->Cmd->Switch);
    const bool on = GlbSwitch(sw);
    // Both conditions are recomputed from scratch, so the routine can be called again after any
    // change of rights or constants.
    ci->Item->setEnabled(ci->Available && on);
    // Asked again on each pass, so the tooltip reflects whether the library file is there at that
    // moment.
    const QString missing = *MenuCmdLibrary(*ci->Cmd) ? MissingLibraryText(QString::fromUtf8(MenuCmdLibrary(*ci->Cmd))) : QString();
    // The reasons rank in this order: not implemented, library file missing, ordinary hint. When
    // the hint is empty too, Qt shows the item's own text as its tooltip.
    ci->Item->setToolTip(!ci->Available ? NotImplementedHint() : !missing.isEmpty() ? missing : ci->Item->statusTip());
    const QStringList path = MenuCmdPath(*ci->Cmd);
    // Records the switch under every sub-menu above the item. A path A|B|C|D gives A|B for i = 2
    // and A|B|C for i = 3. The top menu A is left out because user rights govern it below.
    for (int i = 2; i < path.size(); ++i) subSwitches[path.mid(0, i).join(QLatin1Char('|'))] << sw;
  }
  for (auto it = subSwitches.cbegin(); it != subSwitches.cend(); ++it) {
    // A sub-menu follows a switch only if all its items name that same one. With the switches
    // USE_UCH, USE_UCH and an empty one, the count is 2 against a size of 3, so the sub-menu is
    // not touched and its remaining item can still be reached.
    const QString first = it.value().first();
    if (!first.isEmpty() && it.value().count(first) == it.value().size())
      FMenus.value(it.key())->menuAction()->setEnabled(GlbSwitch(first));
  }
  // Disabling a top menu does not disable the actions in it, and this one is on the tool bar as
  // well, so it has to receive the user's right itself.
  for (const TCmdItem* ci : FItems)
    if (ci->Item == FActions.value(QStringLiteral("actReestr"))) ci->Item->setEnabled(ci->Available && FGrantReestr);
  // The four names must exist in TopMenuTable, since the results of TopMenu are used without a
  // null test.
  TopMenu(QStringLiteral("mnItmReeMn"))->menuAction()->setEnabled(FGrantReestr);
  TopMenu(QStringLiteral("mnItmRep"))->menuAction()->setEnabled(FGrantReport);
  TopMenu(QStringLiteral("mnItmRef"))->menuAction()->setEnabled(FGrantReference);
  TopMenu(QStringLiteral("mnItmRefDoctMn"))->menuAction()->setEnabled(FGrantReference);
}

void TfrmMnCorvina::EnableMenusByGlbVar() {
  // Call this after the constants were loaded or edited. With the switch off, the related
  // visibility setting is cleared too; turning the switch on again does not restore it.
  if (gGlbVar && !gGlbVar->UseDispUch) gPrivVar->IsVisMdCheckPrsDspUch = false;
  ApplyEnabled();
}

// ---------------------------------------------------------------- commands

void TfrmMnCorvina::RunCommand(const TMenuCmd& cmd) {
  const QStringList path = MenuCmdPath(cmd);
  const QString caption = path.last();
  // Runs inside a Qt signal, through which an exception must not pass. Handlers can therefore
  // simply throw: the message is shown here and the program goes on.
  try {
    // A handler takes precedence over the way of the row. A special row without one falls through
    // to the plain treatment below.
    if (MenuCmdHasOpt(cmd, "special"))
      if (const TSpecialCmd* special = FindSpecialCmd(cmd)) return (this->*special->Handler)(cmd);
    switch (cmd.Way) {
      case 'F': case 'W': case 'B': case 'M':
        if (QString::fromUtf8(cmd.Target) == QLatin1String("TfrmPrmChangeLPUActive")) return ChangeLpuActive();
        return OpenWindow(cmd, caption);
      case 'I':
        return ShowInfoMsg(QString::fromUtf8(cmd.Question));
      case 'U':
      case 'S':
      case 'P':
        return LaunchCommand(cmd);
      case 'X':
        if (MenuCmdHasOpt(cmd, "close")) {
          close();
        } else if (MenuCmdHasOpt(cmd, "help")) {
          AppHelpContext(0);
        } else if (MenuCmdHasOpt(cmd, "about")) {
          ShowAbout();
        } else if (MenuCmdHasOpt(cmd, "history")) {
          QDesktopServices::openUrl(QUrl::fromLocalFile(ExeDirFile(QStringLiteral("../Hlp/PrgHist.txt"))));
        } else if (MenuCmdHasOpt(cmd, "kladr")) {
          RunKladrCommand(caption, DtMdObj);
        }
        return;
      default:
        return;
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// The common end of all report and service commands. A library receives little more than the code,
// so a handler must put its parameters into gReportPrm before calling this. The result of a P
// operation is dropped; UpdScStDtEndExecute calls the library itself because it needs that result.
void TfrmMnCorvina::LaunchCommand(const TMenuCmd& cmd) {
  // A report is refused before its question and before the block is written.
  if (cmd.Way != 'P' && ReportBuildRefused()) return;
  // A cancelled question leaves before the report variant is written, but values a handler has
  // already put into gReportPrm stay there.
  if (*cmd.Question && !AskOkCancel(QString::fromUtf8(cmd.Question))) return;
  const QString topic = *cmd.Topic ? HelpTopic(cmd.Topic) : QString();
  TIBDatabase* db = gDtMd ? gDtMd->IBDatabase : nullptr;
  if (cmd.Way == 'U') {
    // A variant of -1 leaves the field as an earlier command set it.
    if (cmd.Variant >= 0) gReportPrm.PrsLstChronKnd = std::int16_t(cmd.Variant);
    // The code is narrowed to one byte here and in the two calls below, so it has to lie between 0
    // and 255; 256 would arrive as 0.
    BrindleRunReport(db, std::uint8_t(cmd.Code), 0, topic);
  } else if (cmd.Way == 'S') {
    VantrelRunReport(db, std::uint8_t(cmd.Code), 0, topic);
  } else {
    PelloraRunOp(db, std::uint8_t(cmd.Code), cmd.HelpCtx, topic);
  }
}

namespace {
// The interface a row option needs of its window; a window without it is
// registered under the wrong row.
template <class I>
I* RowInterface(TFormBase* form, const TMenuCmd& cmd, const char* option) {
  // Never returns null: a window lacking the interface ends in the exception below, so callers use
  // the result directly.
  if (auto* i = dynamic_cast<I*>(form)) return i;
  throw Exception(QStringLiteral("Окно %1 не поддерживает параметр команды меню '%2'")
                      .arg(QString::fromUtf8(cmd.Target), QString::fromLatin1(option)));
}
}  // namespace

// Handles two lifetimes. A modal dialog (M) has no parent and is destroyed when this method
// returns; the other windows outlive the call, and choosing their command again brings the open
// one to the front.
void TfrmMnCorvina::OpenWindow(const TMenuCmd& cmd, const QString& caption) {
  const QString className = QString::fromUtf8(cmd.Target);
  const TFormFacade::TFormClass* formClass = FindFormClass(className);
  if (!formClass) throw Exception(QStringLiteral("Окно %1 не зарегистрировано в программе").arg(className));
  QString winCaption = caption;
  // Works only when "caption=" opens the option text; mid(8) drops those eight characters and
  // takes all the rest, commas included, as the caption.
  if (QString::fromUtf8(cmd.Opt).startsWith(QLatin1String("caption=")))
    winCaption = QString::fromUtf8(cmd.Opt).mid(8);
  if (cmd.Way == 'M') {
    std::unique_ptr<TFormBase> dlg(formClass->Make(nullptr));
    // The data access is handed over before DoCreate, so that the dialog has it while it is being
    // created. ObtainWindow keeps the same order.
    dlg->SetDtMdObj(DtMdObj);
    dlg->DoCreate();
    PrepareWindow(cmd, dlg.get());
    dlg->exec();
    // The constants may have changed the switches, so the menus are worked out again; a cancelled
    // dialog skips this.
    if (MenuCmdHasOpt(cmd, "glbvars") && dlg->result() == QDialog::Accepted) EnableMenusByGlbVar();
    return;
  }
  TFormBase* form = ObtainWindow(cmd, *formClass, winCaption);
  if (!form) return;  // its creation failed; the handler has shown why
  // A window that decided while being created that it cannot be used is released.
  if (MenuCmdHasOpt(cmd, "refuse") && !RowInterface<IRefusingForm>(form, cmd, "refuse")->AllowShow()) {
    // The map entry goes before the window, so the next call of the command makes a new one. For
    // an F row there is no entry here and the removal does nothing.
    FForms.remove(className);
    delete form;
    return;
  }
  // Also runs for a window that was already open, so the row's options are applied again each time
  // the command is chosen.
  PrepareWindow(cmd, form);
  if (cmd.HelpCtx) form->SetHelpContext(cmd.HelpCtx);
  form->show();
  // For a window already on screen show() changes nothing; these two calls bring it forward.
  form->raise();
  form->activateWindow();
}

// The open window of the command, or a new one: F through the registry of
// open windows, W and B by the window's name.
TFormBase* TfrmMnCorvina::ObtainWindow(const TMenuCmd& cmd, const TFormFacade::TFormClass& formClass,
                                       const QString& caption) {
  const QString className = QString::fromUtf8(cmd.Target);
  if (cmd.Way == 'F') {
    if (!gFormFacade)
      throw Exception(QStringLiteral("Реестр открытых окон не создан: окно %1 не может быть открыто").arg(className));
    return gFormFacade->GetForm(this, caption, formClass, -1);
  }
  // The window's name is the class name without its first letter: "TfrmGlbVars" gives
  // "frmGlbVars".
  const QString name = className.mid(1);
  TFormBase* form = FForms.value(className);
  // The kept window is reused only if it still bears the expected name and the main window still
  // owns a form of that name. Otherwise a new one is made and takes over the map entry.
  if (form && form->objectName().compare(name, Qt::CaseInsensitive) == 0 && OwnerHasFormNamed(this, name))
    return form;
  form = formClass.Make(this);
  form->setObjectName(name);
  // The one difference between W and B rows: a B window gets no shared data access.
  if (cmd.Way == 'W') form->SetDtMdObj(DtMdObj);
  form->SetWinBtn(WndList, toolBarWnd, caption, -1);
  form->DoCreate();
  FForms.insert(className, form);
  return form;
}

// What the command's row gives the window before it is shown.
void TfrmMnCorvina::PrepareWindow(const TMenuCmd& cmd, TFormBase* form) {
  if (MenuCmdHasOpt(cmd, "ro")) RowInterface<IAutoEditForm>(form, cmd, "ro")->SetAutoEdit(false);
  if (MenuCmdHasOpt(cmd, "reportprm")) RowInterface<IReportPrmForm>(form, cmd, "reportprm")->SetReportPrm(&gReportPrm);
  if (MenuCmdHasOpt(cmd, "persname"))
    RowInterface<IFileNameForm>(form, cmd, "persname")->SetFileName(PrivFile("PersName.xml"));
  // Comes last, so the window already has its settings when it asks for its parameters.
  if (MenuCmdHasOpt(cmd, "askprm")) RowInterface<IAskPrmForm>(form, cmd, "askprm")->AskPrm();
}

// ---------------------------------------------------------------- special commands

// The journal of all patients' sick-leave certificates: a patient object with id -1.
void TfrmMnCorvina::HspSheetLstExecute(const TMenuCmd& cmd) {
  const QString className = QString::fromUtf8(cmd.Target);
  const TFormFacade::TFormClass* formClass = FindFormClass(className);
  if (!formClass) throw Exception(QStringLiteral("Окно %1 не зарегистрировано в программе").arg(className));
  TFormBase* form = ObtainWindow(cmd, *formClass, MenuCmdPath(cmd).last());
  if (!form) return;
  FrmHospSheet = form;
  // The person object is shared with the contract journal, so the id is set back to -1 on each
  // opening and not just when the object is created.
  Person()->SetId(-1);
  // Unlike RowInterface, a window without the person interface is accepted and simply opens
  // without a patient.
  if (auto* w = dynamic_cast<IPersonForm*>(form)) w->SetPerson(Person());
  if (cmd.HelpCtx) form->SetHelpContext(cmd.HelpCtx);
  form->show();
  form->raise();
  form->activateWindow();
}

void TfrmMnCorvina::PrmUserExecute(const TMenuCmd& cmd) {
  const TFormFacade::TFormClass* formClass = FindFormClass(QString::fromUtf8(cmd.Target));
  if (!formClass) throw Exception(QStringLiteral("Окно %1 не зарегистрировано в программе").arg(QString::fromUtf8(cmd.Target)));
  std::unique_ptr<TFormBase> dlg(formClass->Make(this));
  dlg->SetDtMdObj(DtMdObj);
  dlg->DoCreate();
  // All that follows applies accepted settings: the working date may have become fixed or running,
  // and the active institution and the title are refreshed from gPrivVar.
  if (dlg->exec() != QDialog::Accepted) return;
  InitDatePanel();
  gGlbVar->SetLpu(gPrivVar->LPUId);
  setWindowTitle(QStringLiteral("%1 (Активное ЛПУ: %2, %3)").arg(AppTitle(), gGlbVar->LpuCd, gGlbVar->LpuName));
}

// A constant of -1 means not set, and the check does not start without it. The section and file
// name go into gReportPrm first, because LaunchCommand passes just the code to the library.
void TfrmMnCorvina::DataCheckExecute(const TMenuCmd& cmd) {
  if (gGlbVar->TppCdOms == -1)
    return ShowErrorMsg(UnsetConstError(QStringLiteral("Вид оплаты ОМС")).Message());
  gReportPrm.DataCheckIniSection.Set(QStringLiteral("DataCheck"));
  gReportPrm.DataCheckIniFileName.Set(PrivFile("PRIVDTCH.INI"));
  LaunchCommand(cmd);
}

void TfrmMnCorvina::DelFormPosExecute(const TMenuCmd&) {
  if (!AskOkCancel(QStringLiteral("Удалить параметры размещения форм?"))) return;
  // The two files are handled independently: a failure with the first does not stop the second. A
  // file that is already gone is reported as information, not as an error.
  for (const char* name : {cPrivPosIni, cPrivPosModalIni}) {
    const QString file = PrivFile(name);
    if (!QFileInfo::exists(file))
      ShowInfoMsg(QStringLiteral("Файл %1 был уже удалён!").arg(file));
    else if (QFile::remove(file))
      ShowInfoMsg(QStringLiteral("Файл %1 успешно удалён!").arg(file));
    else
      ShowErrorMsg(QStringLiteral("Файл %1 не удалось удалить!").arg(file));
  }
}

// Loads the active institution for the two values the operation reads from gReportPrm. If the load
// fails, the exception keeps the operation from starting with values left by an earlier command.
void TfrmMnCorvina::LoadRefStdExecute(const TMenuCmd& cmd) {
  TLPU lpu(DtMdObj);
  lpu.SetId(gPrivVar->LPUId);
  if (!lpu.Load()) throw Exception(lpu.LastError());
  gReportPrm.LpuUr = lpu.LpuUr();
  gReportPrm.LpuKoefD = lpu.LpuKoefD();
  LaunchCommand(cmd);
}

void TfrmMnCorvina::UpdScStDtEndExecute(const TMenuCmd& cmd) {
  if (!AskOkCancel(QStringLiteral("Выполнить коррекцию даты окончания социального статуса пациентов?"))) return;
  // Calls the library directly instead of through LaunchCommand, to learn the result: the success
  // message appears only when it returns true.
  if (PelloraRunOp(gDtMd ? gDtMd->IBDatabase : nullptr, std::uint8_t(cmd.Code), cmd.HelpCtx, QString()))
    ShowInfoMsg(QStringLiteral("Коррекция выполнена успешно"));
}

void TfrmMnCorvina::RepF57Execute(const TMenuCmd& cmd) {
  // An empty list and "-1" are both refused, as the form needs an explicit choice of codes.
  const QString set = VarToStr(gGlbVar->DschCdFirstSet).trimmed();
  if (set.isEmpty() || set == QLatin1String("-1"))
    return ShowInfoMsg(QStringLiteral("Не указано значение 'Список кодов характ. заболев (+) или выбраны все значения' "
                                      "(см. Сервис->Константы->Поликлиника)"));
  LaunchCommand(cmd);
}

void TfrmMnCorvina::RepF14Execute(const TMenuCmd& cmd) {
  // The exception is caught and shown by RunCommand, so the report is not launched.
  if (gGlbVar->UslgrpCdStac == -1) throw UnsetConstError(QStringLiteral("Код группы услуг стационара"));
  LaunchCommand(cmd);
}

void TfrmMnCorvina::RepF14dsExecute(const TMenuCmd& cmd) {
  // The two constants are tested in turn and the first unset one is reported; with both unset the
  // user meets the second message on the next try.
  if (gGlbVar->UslgrpCdDaystac == -1) throw UnsetConstError(QStringLiteral("Код группы услуг дневного стационара"));
  if (gGlbVar->IshdzabIdDeathDaystac == -1)
    throw UnsetConstError(QStringLiteral("Код смертельного исхода заболевания дневного стационара"));
  LaunchCommand(cmd);
}

void TfrmMnCorvina::RepPrsLstRgnExecute(const TMenuCmd& cmd) {
  // LaunchCommand asks this as well, but here it has to come before the shared block is changed,
  // so a refused report leaves its parameters alone. The next report handlers do the same.
  if (ReportBuildRefused()) return;
  // The report needs just the first two characters of the region code: "45000" becomes "45".
  gReportPrm.RgnCd.Set(gGlbVar->RgnCdMain.left(2));
  LaunchCommand(cmd);
}

void TfrmMnCorvina::RepPrsLstDoctExecute(const TMenuCmd& cmd) {
  if (ReportBuildRefused()) return;
  // Denied first and granted only after the row was read. If reading fails, the error is shown and
  // the report still starts, but with the flag false.
  gReportPrm.IsReportEnabled = false;
  try {
    TUsGrant grant(DtMdObj);
    LoadUserGrant(grant, gPrivVar->UserName);
    gReportPrm.IsReportEnabled = grant.ReportEnabled();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  LaunchCommand(cmd);
}

void TfrmMnCorvina::RepPrsLstComorbExecute(const TMenuCmd& cmd) {
  if (ReportBuildRefused()) return;
  gReportPrm.LPUId = gPrivVar->LPUId;
  LaunchCommand(cmd);
}

void TfrmMnCorvina::RepCntrctRealizExecute(const TMenuCmd& cmd) {
  if (ReportBuildRefused()) return;
  gReportPrm.CntrctId.Set(VarNull());  // all contracts
  LaunchCommand(cmd);
}

// Created on first use, because DtMdObj does not exist until FormCreate has run. All callers share
// the one object, and the destructor deletes it after the windows that were given it.
TPerson* TfrmMnCorvina::Person() {
  if (!FPerson) {
    FPerson = new TPerson(DtMdObj);
    FPerson->SetId(-1);
  }
  return FPerson;
}

void TfrmMnCorvina::FileCntrctExecute(const TMenuCmd& cmd) {
  const QString className = QString::fromUtf8(cmd.Target);
  const TFormFacade::TFormClass* formClass = FindFormClass(className);
  if (!formClass) throw Exception(QStringLiteral("Окно %1 не зарегистрировано в программе").arg(className));
  if (!gFormFacade)
    throw Exception(QStringLiteral("Реестр открытых окон не создан: окно %1 не может быть открыто").arg(className));
  // 1-2: the window and its module.
  const bool existed = FindOwnedForm(this, *formClass->Meta) != nullptr;
  FrmCntrct = gFormFacade->GetForm(this, MenuCmdPath(cmd).last(), *formClass, 9);
  // Null both when no window was created and when the window is no contract journal; either way
  // the command ends here.
  auto* w = dynamic_cast<ICntrctForm*>(FrmCntrct.data());
  if (!w) return;
  w->SetMainFormHeight(height());
  w->LoadFilterFromPrivVar();
  w->SetPerson(Person());
  w->SetCntrctTp(gPrivVar && !VarIsClear(gPrivVar->CntrctTpId) ? int(VarToIntDef(gPrivVar->CntrctTpId, 0)) : 0);
  w->ClearCustomer();
  w->SetJournalMode(true);
  // Cleared before the parameter dialog and read after it, so a choice from an earlier run does
  // not carry over.
  if (gPrivVar) gPrivVar->IsPrmCntrctDetailShow = false;
  // 3-5: the parameter dialog; 6: the values back and the window shown.
  // A cancelled dialog closes the window this call made (its close tells
  // the main window it is gone); a journal already open stays as it was.
  if (!RunCntrctPrmDlg(DtMdObj) || !FrmCntrct) {
    // FrmCntrct is tested again because the window can disappear while the dialog is open.
    if (!existed && FrmCntrct) FrmCntrct->close();
    return;
  }
  SetCntrctFltrFromPrm(*w);
  w->SetDetailShow(gPrivVar ? gPrivVar->IsPrmCntrctDetailShow : false);
  w->SetCustDescr(QString());
  // show() does nothing for a visible window, so an open journal is told directly to run its show
  // step with the new filter.
  if (FrmCntrct->isVisible()) {
    w->FormShow();
  } else {
    FrmCntrct->show();
  }
  FrmCntrct->raise();
  FrmCntrct->activateWindow();
}

void TfrmMnCorvina::FileAppointmentsExecute(const TMenuCmd& cmd) {
  const QString className = QString::fromUtf8(cmd.Target);
  const TFormFacade::TFormClass* formClass = FindFormClass(className);
  if (!formClass) throw Exception(QStringLiteral("Окно %1 не зарегистрировано в программе").arg(className));
  if (!gFormFacade)
    throw Exception(QStringLiteral("Реестр открытых окон не создан: окно %1 не может быть открыто").arg(className));
  FrmAppointments = gFormFacade->GetForm(this, MenuCmdPath(cmd).last(), *formClass, 13);
  if (!FrmAppointments) return;
  FrmAppointments->SetHelpContext(500);
  // A patient object of its own with id -1: the menu's window books nobody in
  // particular, whichever patient another window last showed.
  TPerson nobody(DtMdObj);
  nobody.SetId(-1);
  if (auto* w = dynamic_cast<IPersonForm*>(FrmAppointments.data())) w->SetPerson(&nobody);
  FrmAppointments->show();
  FrmAppointments->raise();
  FrmAppointments->activateWindow();
}

void TfrmMnCorvina::PrintFormHistoryExecute(const TMenuCmd&) {
  // The history is kept in one folder per institution code, next to the program's own folder.
  const QDir dir(ExeDirFile(QStringLiteral("../Report/") + gGlbVar->LpuCd + QLatin1Char('/')));
  // Sorting by name also sorts by time, because the folder names start with the year.
  const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  if (folders.isEmpty()) return ShowInfoMsg(QStringLiteral("История печатных форм не найдена!"));
  QStringList dates;
  // Turns a folder name of the form YYYYMMDD into DD.MM.YYYY: positions 6-7 are the day, 4-5 the
  // month, 0-3 the year. Names are not checked for this form.
  for (const QString& f : folders) dates << QStringList{f.mid(6, 2), f.mid(4, 2), f.left(4)}.join(QLatin1Char('.'));
  ShowInfoMsg(QStringLiteral("История печатных форм:%1%2").arg(QStringLiteral("\r"), dates.join(QLatin1Char('\r'))));
}

// The size hint alone is too small for an empty window bar, whose minimum is 26. The hint is used
// rather than the current height, which is not reliable before the layout has run.
int TfrmMnCorvina::BarHeight(const QWidget* bar) { return std::max(bar->sizeHint().height(), bar->minimumHeight()); }

// The panel as high as the bars shown, the window as the menu, the panel and the status bar.
void TfrmMnCorvina::FitClientHeight() {
  // isVisibleTo tells whether the bar would show once the main window does, so the sum is right
  // even while the window is hidden. With a main bar of 30 and an empty window bar of 26 the
  // result is 58, or 32 when the window bar is switched off. The extra 2 matches the start-up
  // sizing.
  const int bars = BarHeight(toolBarMain) + (toolBarWnd->isVisibleTo(this) ? BarHeight(toolBarWnd) : 0) + 2;
  centralWidget()->setFixedHeight(bars);
  const int status = statusBar()->isVisibleTo(this) ? BarHeight(statusBar()) : 0;
  resize(width(), BarHeight(menuBar()) + bars + status);
}

void TfrmMnCorvina::ViewWndBarExecute(const TMenuCmd& cmd) {
  QAction* item = CommandAction(QString::fromUtf8(cmd.Path));
  // Qt flips the check mark before it sends triggered, so isChecked() is already the new state. If
  // the item is not found, the bar is hidden.
  toolBarWnd->setVisible(item && item->isChecked());
  FitClientHeight();
}

void TfrmMnCorvina::ViewStatusBarExecute(const TMenuCmd& cmd) {
  QAction* item = CommandAction(QString::fromUtf8(cmd.Path));
  // Follows the new check mark in the same way as the window bar; the height is fitted afterwards
  // because it depends on which bars are visible.
  statusBar()->setVisible(item && item->isChecked());
  FitClientHeight();
}

// ---------------------------------------------------------------- start-up

void TfrmMnCorvina::FormCreate(const QStringList& args) {
  // Stays false until the log-in has succeeded. FormShow, closeEvent and the destructor read it to
  // tell a started program from one that failed early, so it must be reset before anything can
  // throw.
  StartOk = false;
  if (AppInitPath.isEmpty()) AppInitPath = AppInitFileName();
  TfrmSplash splash;
  TWaitCursor wait;
  try {
    WndList = new TStringList();
    // The order matters: the data module supplies the connection for DtMdObj, and DtMdObj is in
    // turn passed to the services created after it.
    gDtMd = new TDtMd(this);
    DtMdObj = new TDtMdObj(this, gDtMd->IBDatabase);
    DtMdQry = new TDtMdQry(this, DtMdObj);
    gDtMdImage = new TDtMdImage(this);
    gDtMdLookup = new TDtMdLookup(this, DtMdObj);
    gDtMdValidate = new TDtMdValidate(this, DtMdObj);
    gDtMdRef = new TDtMdRef(this, DtMdObj);
    gDtMdAddr = new TDtMdAddr(this, DtMdObj);
    // Person := TPerson.Create(DtMdObj)                     -- the current patient, when it comes
    gGlbVar = GlbVarGet(DtMdObj);

    // The private folder: the only argument, or the default; created when missing.
    gPrivDir = args.isEmpty() ? DefaultPrivDir() : args.size() == 1 ? QDir::cleanPath(args.first()) : QString();
    // More than one argument leaves the folder empty and ends here too. mkpath also succeeds for a
    // folder that already exists.
    if (gPrivDir.isEmpty() || !QDir().mkpath(gPrivDir)) {
      const QString dir = gPrivDir;
      // Cleared before throwing: FormCloseQuery and SaveParamFiles write nothing while the folder
      // is empty.
      gPrivDir.clear();
      throw Exception(QStringLiteral("Не удалось создать папку личных настроек '%1'").arg(dir));
    }
    // Must precede the log-in, which offers the saved user, role, database and scale.
    gPrivVar->Load(PrivFile("PRIVVARS.INI"));

    // The help file, copied into the private folder when it can be.
    const QString help = ExeDirFile(QStringLiteral("../Hlp/USDOC.CHM"));
    // Set to the program's own copy first, so there is a help file even if the copying below
    // fails.
    SetAppHelpFile(help);
    const QString privHelp = PrivFile("USDOC.CHM");
    // QFile::copy does not overwrite, so without this removal an old copy would stay in place.
    QFile::remove(privHelp);
    if (QFile::copy(help, privHelp)) SetAppHelpFile(privHelp);

    // One log-in: a refused grant row or version ends the program (FormShow).
    StartOk = LogIn();
    if (StartOk) {
      QString message;
      // Rights are read before the version is checked, and each step runs only if the one before
      // it succeeded.
      StartOk = EnableMenusByGrant(gPrivVar->UserName, message);
      if (!StartOk) ShowErrorMsg(message);
    }
    if (StartOk) StartOk = CheckRightsAndVersion();
    if (StartOk) RunStartUpSteps(splash);
  } catch (const Exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}

void TfrmMnCorvina::RunStartUpSteps(TfrmSplash& splash) {
  ScaleForm(&splash, 0);
  splash.show();
  // Top of the screen, as wide as its work area, as high as the bars.
  const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // Places the window with no height of its own; the real height follows from the bars in the next
  // call.
  setGeometry(area.left(), area.top(), area.width(), 0);
  resize(area.width(), menuBar()->sizeHint().height() + toolBarMain->sizeHint().height() +
                           toolBarWnd->minimumHeight() + statusBar()->sizeHint().height() + 2);
  const QScreen* s = QGuiApplication::primaryScreen();
  const int dpi = s ? qRound(s->logicalDotsPerInch()) : 96;
  // At 96 dpi the user's scale applies, so 125 gives 125/100. At any other resolution the screen
  // decides and the user's scale is ignored: 144 dpi gives 144/96, that is 1.5.
  gScaleNum = dpi == 96 ? gPrivVar->Scale : dpi;
  gScaleDen = dpi == 96 ? 100 : 96;

  SetAppTitle(cProductTitle + QStringLiteral(" (сборка %1)").arg(gPrivVar->ProgramVersion));
  if (gPrivVar->LPUId == -1) {
    setWindowTitle(AppTitle());
  } else {
    gGlbVar->SetLpu(gPrivVar->LPUId);
    SetLpuCaption(QStringLiteral("%1 (Активное ЛПУ: %2, %3)"));
  }
  IBEvents = new TIBEvents(this);
  IBEvents->SetDatabase(gDtMd->IBDatabase);
  // The list and the database have to be set before RegisterEvents, which works from them.
  IBEvents->Events() = {cCloseApplication};
  connect(IBEvents, &TIBEvents::EventAlert, this, [this](const QString& name, int) { IBEventsEventAlert(name); });
  IBEvents->RegisterEvents();

  splash.SetStatus(QStringLiteral("Загрузка пиктограмм..."));
  gDtMdImage->LoadImages();
  splash.SetStatus(QStringLiteral("Константы ЛПУ..."));
  if (gPrivVar->LPUId != -1) {
    // The stored keys are completed before they are loaded, so the load below reads the finished
    // set. Only an administrator gets this step.
    if (IsAdministrator() && gGlbVar->HasLpuIdField()) gGlbVar->SyncLpuKeys(gPrivVar->LPUId);
    gGlbVar->LoadLpuKeys(gPrivVar->LPUId);
  }
  // Needs the institution's constants loaded above, since the switches are among them.
  EnableMenusByGlbVar();
  splash.SetStatus(QStringLiteral("Параметры..."));
  gReportPrm.LoadFromIni(QLatin1String(cRepPrmSection), PrivFile(cRepPrmIniName));
  // Set after loading, so a scale stored in the file cannot replace the one computed for this
  // screen.
  gReportPrm.ScaleNum = gSysPrm.ScaleNum = gScaleNum;
  gReportPrm.ScaleDen = gSysPrm.ScaleDen = gScaleDen;
  gReestrPrm.LoadFromIni(QLatin1String(cOssidPrmSection), PrivFile(cOssidPrmIniName));
  gReestrPrm.ScaleNum = gScaleNum;
  gReestrPrm.ScaleDen = gScaleDen;
  gCRMPrm.LoadFromIni(QLatin1String(cCRMPrmSection), PrivFile(cCRMPrmIniName));
  // Keyboard layouts: the system chooses them here; nothing to keep.
  // The private INI files (in every sub-folder too) become writable.
  QDirIterator it(gPrivDir, {QStringLiteral("*.ini"), QStringLiteral("*.INI")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    // Adds the owner's write permission and keeps the other bits as they are.
    QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::WriteOwner);
  }
  // Index 1 keeps the date chosen by the user; any other value starts with today.
  gPrivVar->DtWork = gPrivVar->DtWorkIndex == 1 ? gPrivVar->DtWorkUser : QDate::currentDate();
  EnsureActiveLpu();
  if (!gGlbVar->IsCntrctRepresSingle) WarnAttorneyExpiry(gPrivVar->UserName);
  CheckNewVersion(AppInitPath);
  // Saved after EnsureActiveLpu, so an institution chosen there is kept for the next start.
  gPrivVar->Save(PrivFile("PRIVVARS.INI"));
  // The validation library is linked into the program, not loaded on demand.
  GarvioIntfCreate(&CREATEGARVIOINTF, gDtMd->IBDatabase);
  // Created last, from the list and the bar made earlier. Until it exists, commands that open
  // windows through the registry end with an exception text.
  gFormFacade = new TFormFacade(DtMdObj, WndList, toolBarWnd);
}

// Does not check the folder: with gPrivDir empty the result would lie in the root directory, so
// callers that may run after a failed start test gPrivDir first.
QString TfrmMnCorvina::PrivFile(const char* name) const { return gPrivDir + QLatin1Char('/') + QLatin1String(name); }

// The format needs three places: program title, institution code, short name. They are filled in
// one pass, so a percent sign within a name is not taken for a place.
void TfrmMnCorvina::SetLpuCaption(const QString& format) {
  setWindowTitle(format.arg(AppTitle(), gGlbVar->LpuCd, gGlbVar->LpuNameSh));
}

bool TfrmMnCorvina::LogIn() {
  // The dialog works on local copies. A cancelled log-in returns false with gPrivVar unchanged,
  // and the values are taken over together after success.
  int scale = gPrivVar->Scale;
  QString password, user = gPrivVar->UserName, role = gPrivVar->RoleName, db = gPrivVar->DataBaseName;
  QStringList names = gPrivVar->UserNameLst;
  if (!InputPasswordIB(DtMdObj, AppInitPath, db, names, scale, password, user, role)) return false;
  gPrivVar->DataBaseName = db;
  gPrivVar->UserNameLst = names;
  gPrivVar->Scale = scale;
  gPrivVar->Password = password;
  gPrivVar->UserName = user;
  gPrivVar->RoleName = role;
  gAppVar->ServerName = FbServerName(db);
  return true;
}

void TfrmMnCorvina::CheckNewVersion(const QString& appInitPath) {
  gAppVar->ServerName = FbServerName(gPrivVar->DataBaseName);
  gAppVar->LoadSection(appInitPath, QStringLiteral("Inet"));
  // With the check switched off in the settings the library is not called at all.
  if (!gAppVar->CheckVersion) return;
  // The operation leaves its answer in the shared gSysPrm block, which is read right after the
  // call.
  KestrinRunOp(DtMdObj ? DtMdObj->Database() : nullptr, 2, 0);
  // Versions compare part by part as numbers; anything but digits and dots is none.
  const QString offered = gSysPrm.NewVersion.Get().trimmed();
  // A text that is no version, or one equal to or below the running version, ends the check
  // without a message.
  if (!IsVersionText(offered) || VersionCompare(offered, gPrivVar->ProgramVersion) <= 0) return;
  const QString site = InetUrls().SiteUrl;
  ShowInfoMsg(QStringLiteral("Текущая версия программы: %1\nНа сайте программы%2 доступна новая версия: %3\n"
                             "Для установки обновления обратитесь к системному администратору.")
                  .arg(gPrivVar->ProgramVersion, site.isEmpty() ? QString() : QLatin1Char(' ') + site, offered));
}

void TfrmMnCorvina::ShowAbout() {
  // The library reads these from the shared block, so they are filled in before the call.
  gSysPrm.UserName.Set(gPrivVar->UserName);  // cut to the block's 31 characters
  gSysPrm.DataBaseName.Set(gPrivVar->DataBaseName);
  KestrinRunOp(DtMdObj ? DtMdObj->Database() : nullptr, 0, 0);
}

bool TfrmMnCorvina::EnableMenusByGrant(const QString& userName, QString& message) {
  // This user needs no row in the access list: all rights are granted without a query, so it can
  // log in even when the list is empty.
  if (userName == QLatin1String("SYSDBA")) {
    FGrantReestr = FGrantReport = FGrantReference = true;
    ApplyEnabled();
    return true;
  }
  try {
    TUsGrant grant(DtMdObj);
    // Throws when the user has no row. The rights are assigned only after it returns, so a failure
    // changes none of them, and the text goes back to FormCreate, which shows it and ends the
    // start.
    LoadUserGrant(grant, userName);
    FGrantReestr = grant.ReestrEnabled();
    FGrantReport = grant.ReportEnabled();
    FGrantReference = grant.ReferenceEnabled();
    ApplyEnabled();
    return true;
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
}

bool TfrmMnCorvina::CheckRightsAndVersion() {
  try {
    // Loaded first to obtain the database version that is compared below. The second load, after
    // the synchronisation, picks up the keys it completed.
    gGlbVar->LoadSysKeys();
    gPrivVar->ProgramVersion = QString::fromLatin1(CORVINA_VERSION);
    const QString d = gGlbVar->GlbvDbVersion.trimmed();
    // Whole numbers are compared: 5.20.7.1 passes 5.20, 5.2 does not pass 5.20;
    // a database without a version passes no program.
    if (!TGlbVar::DbVersionAccepts(gPrivVar->ProgramVersion, d))
      throw Exception(QStringLiteral("Версия программы: %1 не соответствует версии базы данных: %2 !")
                          .arg(gPrivVar->ProgramVersion, d));
    // The stored key set is completed only once the program is known to fit
    // the database, so an older program never touches a newer database.
    if (IsAdministrator() && gGlbVar->HasLpuIdField()) {
      // A false result is reported to the user as missing access rights of the user and role.
      if (!gGlbVar->SyncSysKeys())
        throw Exception(QStringLiteral("Отсутствие прав доступа для пользователя '%1' и роли '%2'")
                            .arg(gPrivVar->UserName, gPrivVar->RoleName));
      gGlbVar->LoadSysKeys();
    }
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось проверить права пользователя и версию БД"), e);
    return false;
  }
}

void TfrmMnCorvina::EnsureActiveLpu() {
  bool exists = false;
  try {
    // If the query itself fails, the error is shown and the institution counts as missing, so the
    // user is offered the choice. Declining leaves the program running without a valid one.
    exists = gGlbVar->LpuIsEnabled(gPrivVar->LPUId);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  if (exists) return;
  if (!AskOkCancel(QStringLiteral("Активное ЛПУ не выбрано! Для выбора открыть форму 'Сервис - Выбор активного ЛПУ'")))
    return;
  TfrmPrmChangeLPUActive dlg(nullptr, DtMdObj);
  if (dlg.exec() != QDialog::Accepted) return;
  // The same order as in ChangeLpuActive: select the institution, load its constants, then update
  // the title and menus that depend on them.
  gGlbVar->SetLpu(gPrivVar->LPUId);
  if (gPrivVar->LPUId != -1) gGlbVar->LoadLpuKeys(gPrivVar->LPUId);
  SetLpuCaption(QStringLiteral("%1 ЛПУ: %2, %3"));
  EnableMenusByGlbVar();  // the new institution's switches
}

void TfrmMnCorvina::ChangeLpuActive() {
  const QList<TFormBase*> shown = [this] {
    QList<TFormBase*> list;
    // Counts visible windows that belong directly to the main window; hidden ones do not raise the
    // question.
    for (TFormBase* f : findChildren<TFormBase*>(Qt::FindDirectChildrenOnly))
      if (f->isVisible()) list << f;
    return list;
  }();
  if (!shown.isEmpty()) {
    if (!AskOkCancel(QStringLiteral("Активное ЛПУ нельзя выбрать при открытых рабочих окнах. Закрыть рабочие окна?")))
      return;
    // A window kept open by its own question ("No") ends the command.
    if (!CloseOwnedForms(this)) return;
  }
  TfrmPrmChangeLPUActive dlg(nullptr, DtMdObj);
  if (dlg.exec() != QDialog::Accepted) return;
  gGlbVar->SetLpu(gPrivVar->LPUId);
  if (gPrivVar->LPUId != -1) gGlbVar->LoadLpuKeys(gPrivVar->LPUId);
  setWindowTitle(QStringLiteral("%1 (Активное ЛПУ: %2, %3)").arg(AppTitle(), gGlbVar->LpuCd, gGlbVar->LpuName));
  EnableMenusByGlbVar();
}

void TfrmMnCorvina::WarnAttorneyExpiry(const QString& userName) {
  QVariant end = VarNull();
  TAppProcObj(DtMdObj).GetAttorneyDtEnd(userName, end);
  // No end date means there is nothing to warn about.
  if (VarIsNull(end)) return;
  const QDate today = QDate::currentDate();
  const QDate date = end.toDate();
  if (date < today)
    return ShowInfoMsg(QStringLiteral("Срок действия доверенности для пользователя %1 закончился!").arg(userName));
  // The warning starts three days ahead: 4 or more days say nothing, 0 to 3 days give a message.
  // An end date of today yields 0 and is still valid; yesterday was handled above as expired.
  const qint64 d = today.daysTo(date);
  if (d > 3) return;
  // The Russian word depends on the number: 0 дней, 1 день, 2 or 3 дня. Larger numbers do not get
  // here, so raising the limit above 4 would need further forms.
  const QString word = d == 0 ? QStringLiteral("дней") : d == 1 ? QStringLiteral("день") : QStringLiteral("дня");
  ShowInfoMsg(QStringLiteral("Срок действия доверенности для пользователя %1 закончится через %2 %3!")
                  .arg(userName).arg(d).arg(word));
}

bool TfrmMnCorvina::FormShow() {
  // False tells the caller that the start failed; the panels below need the connection and
  // settings of a completed start.
  if (!StartOk) return false;
  if (QAction* a = CommandAction(QStringLiteral("Отчет врача|Список пациентов|По дате установления первичного заболевания")))
    a->setEnabled(false);
  // Taken from the connection itself, so the panel shows the user who is really connected.
  const QString user = gDtMd->IBDatabase->ParamValue(QStringLiteral("user_name"));
  InitDatePanel();
  FPanels[1]->setText(QStringLiteral("М: %1%").arg(gPrivVar->Scale));
  gGlbVar->RunsUnderWine = IsWine();
  const QString wine = gGlbVar->RunsUnderWine ? QStringLiteral(" | Запуск из-под Wine") : QString();
  FPanels[2]->setText(
      QStringLiteral("Пользователь: %1 | База данных: %2%3").arg(user, gDtMd->IBDatabase->DatabaseName(), wine));
  return true;
}

// Called at start and after the parameter dialog. Index 0 means a running clock; otherwise the
// timer is stopped and the fixed working date is written once.
void TfrmMnCorvina::InitDatePanel() {
  if (gPrivVar->DtWorkIndex == 0) {
    TimerCurrent->start();
    ShowCurrentDate();
  } else {
    TimerCurrent->stop();
    FPanels[0]->setText(DateTimeText(gPrivVar->DtWork));
  }
}

void TfrmMnCorvina::ShowCurrentDate() {
  if (gPrivVar->DtWorkIndex != 0) return;
  // Renewed with every tick, so the working date moves on at midnight in a program left running.
  gPrivVar->DtWork = QDate::currentDate();
  FPanels[0]->setText(DateTimeText(gPrivVar->DtWork));
}

// ---------------------------------------------------------------- closing

void TfrmMnCorvina::IBEventsEventAlert(const QString& eventName) {
  if (eventName != cCloseApplication) return;
  // Turns the close that follows into a forced one: FormCloseQuery skips its question and
  // FreePluginLibs closes windows without asking.
  gIsAppClosing = true;
  WMCloseWait(0);
  FPanels[2]->setText(QStringLiteral("%1 | Приложение в ожидании закрытия!").arg(FPanels[2]->text()));
}

void TfrmMnCorvina::WMCloseWait(long long wParam) {
  // Stopped before the interval changes, so a repeated request counts its full time again.
  TimerClose->stop();
  // Zero starts the announced countdown, with a message window whose bar has one step per second:
  // a wait of 30000 ms would give 30. Any other value closes after one second without the window.
  if (wParam != 0) {
    TimerClose->setInterval(1000);
  } else {
    if (!gMsgCloseApp) gMsgCloseApp = new TfrmMsgCloseApplication(this);
    gMsgCloseApp->ProgressBar->setMaximum(CloseWaitMs / 1000);
    gMsgCloseApp->ProgressBar->setValue(0);
    gMsgCloseApp->show();
    TimerClose->setInterval(CloseWaitMs);
  }
  TimerClose->start();
}

void TfrmMnCorvina::CloseOnSystemRequest() {
  gIsAppClosing = true;
  // Ends a countdown in progress, so it does not try to close while an operation is still being
  // cancelled.
  TimerClose->stop();
  if (gMsgCloseApp) gMsgCloseApp->hide();
  // A running plug-in operation finishes first: its launcher sends the
  // close-wait message when it returns, and the close goes on from there.
  // A dialog or box it waits on is cancelled, now and while it runs, so
  // it returns as on Cancel.
  if (gIsProcRunning) {
    CancelModalDialogsWhile(this, [] { return gIsProcRunning; });
    return;
  }
  close();
}

bool TfrmMnCorvina::event(QEvent* event) {
  if (event->type() == cWmCloseWait) {
    WMCloseWait(static_cast<TWinMsgEvent*>(event)->WParam);
    return true;
  }
  if (event->type() == cWmFormFree) {
    // Only the low byte is the window number; a value of 0x10C is read as 12. The pointer is
    // dropped here because the window is reporting that it is gone.
    switch (static_cast<TWinMsgEvent*>(event)->LParam & 0xFF) {
      case 0: FrmAppointments = nullptr; break;
      case 12: FrmHospSheet = nullptr; break;
      case 13: FrmCntrct = nullptr; break;
      default: break;
    }
    return true;
  }
  if (event->type() == QEvent::WindowActivate && StartOk) FPanels[0]->setText(DateTimeText(QDate::currentDate()));
  // Everything but the two private messages still needs Qt's own handling, activation included.
  return QMainWindow::event(event);
}

// True means the close may go on. Problems are thrown inside and shown at the end, where they turn
// into false, so the main window stays open.
bool TfrmMnCorvina::FreePluginLibs() {
  try {
    if (gIsAppClosing) {
      for (const TLibClose& lib : cLibClose) {
        if (!gPlugInHandles[lib.Lib]) continue;
        // A library must not be unloaded while its code runs; the message names the form the user
        // has to close first.
        if (gIsProcRunning) throw Exception(QString::fromUtf8(lib.Message));
        if (lib.ZephrinFirst && gPlugInHandles[plZephrin]) DllFree(gPlugInHandles[plZephrin]);
        DllFree(gPlugInHandles[lib.Lib]);
      }
    }
    // An ordinary close stops at a window kept open by its close question;
    // the forced close asks no one (input not written is dropped).
    if (!CloseOwnedForms(this, gIsAppClosing ? TCloseMode::Forced : TCloseMode::Asking) && !gIsAppClosing) return false;
    // Ends the shared read transaction while its connection is still open.
    if (DtMdObj && DtMdObj->IBTrRead()->Active()) DtMdObj->IBTrRead()->Commit();
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось закрыть окна и библиотеки"), e);
    return false;
  }
}

bool TfrmMnCorvina::FormCloseQuery() {
  // The attempt to close has begun, so a countdown must not start a second one while a question is
  // on screen.
  TimerClose->stop();
  if (gMsgCloseApp) gMsgCloseApp->hide();
  if (!gIsAppClosing && !AskOkCancel(QStringLiteral("Закончить работу с программой ?"))) return false;
  // Saved before the windows are closed, so the settings are written even when a window then
  // refuses.
  if (!gPrivDir.isEmpty()) gPrivVar->Save(PrivFile("PRIVVARS.INI"));
  if (!FreePluginLibs()) return false;
  if (IBEvents) {
    // Done last, after every refusal is past: a program that stays open goes on listening for the
    // close event.
    IBEvents->UnRegisterEvents();
    IBEvents->SetDatabase(nullptr);
  }
  return true;
}

void TfrmMnCorvina::closeEvent(QCloseEvent* event) {
  // After a failed start there is nothing to ask or save. FClosing keeps a second close event from
  // repeating the question and the clean-up.
  if (!StartOk || FClosing) return event->accept();
  if (FormCloseQuery()) {
    FClosing = true;
    event->accept();
  } else {
    event->ignore();
  }
}

// The counterpart of the three LoadFromIni calls at start-up, with the same sections and files.
// Runs from the destructor and only after a successful start, so a failed one does not overwrite
// saved parameters.
void TfrmMnCorvina::SaveParamFiles() {
  if (gPrivDir.isEmpty()) return;
  gReportPrm.SaveToIni(QLatin1String(cRepPrmSection), PrivFile(cRepPrmIniName));
  gReestrPrm.SaveToIni(QLatin1String(cOssidPrmSection), PrivFile(cOssidPrmIniName));
  gCRMPrm.SaveToIni(QLatin1String(cCRMPrmSection), PrivFile(cCRMPrmIniName));
}

TfrmMnCorvina::~TfrmMnCorvina() {
  // Every work window beneath this one, shown or hidden, goes first, last
  // made first: its destructor removes its window-bar button from the list
  // and may still use the registry, the services and the connection.
  QList<QPointer<TFormBase>> forms;
  // The search covers children at every depth, so deleting one window can take another on the list
  // with it. The guarded pointer is then null, and deleting null does nothing.
  for (TFormBase* form : findChildren<TFormBase*>()) forms.append(form);
  for (auto it = forms.crbegin(); it != forms.crend(); ++it) delete it->data();
  // After the windows, since some of them were given this object.
  delete FPerson;
  GlbVarFree();
  gGlbVar = nullptr;
  if (WndList) {
    // Removes the buttons of entries still in the list; the list does not own them, so deleting it
    // alone would leave them behind.
    for (int i = 0; i < WndList->Count(); ++i)
      if (auto* item = dynamic_cast<TWindowBarItem*>(WndList->Objects(i))) delete item->Button.data();
    delete WndList;
  }
  if (StartOk) {
    // An exception leaving a destructor would end the program at once, so a failure to write the
    // parameter files is ignored.
    try {
      SaveParamFiles();
    } catch (const std::exception&) {
    }
  }
  // Released while the connection it shares is still open.
  GarvioIntfRelease();
  delete gFormFacade;
  gFormFacade = nullptr;
  // The records are plain structures without a Qt parent; nothing else would free them.
  qDeleteAll(FItems);
  // The services and the database objects go before the data module whose
  // connection they use (children would be freed in creation order).
  for (QObject* owned : std::initializer_list<QObject*>{gDtMdAddr, gDtMdValidate, gDtMdLookup, DtMdQry, DtMdObj, gDtMd})
    if (owned && owned->parent() == this) delete owned;
  // The global pointers are cleared only if they still refer to this window, so one set meanwhile
  // to another window is kept.
  if (MainForm() == this) SetMainForm(nullptr);
  if (AppMainWindow() == this) SetAppMainWindow(nullptr);
}
