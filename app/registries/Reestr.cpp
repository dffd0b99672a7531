/*
 * Runs the registry window: periods, calculation items and sums on the first tab, accounts with
 * their groups and invoice items on the second. Actions are made first, then placed in menus and
 * on buttons by object name, and enabled by rules that read the data module's queries. The first
 * show creates that module and opens the periods; the detail queries open and close with the
 * second tab. Operations and reports take their inputs from the global blocks gReestrPrm and
 * gReportPrm, are started by number, and the affected lists are read again afterwards.
 */
#include "Reestr.h"

#include "AppDef.h"
#include "AppType.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMReestr.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "ConstError.h"
#include "Exceptions.h"
#include "FormActions.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "OssidAcc.h"
#include "OssidPrm.h"
#include "OssidProc.h"
#include "PlugInLaunch.h"
#include "PrmPrsIdent.h"
#include "DTools2Qry.h"
#include "StrList.h"
#include "VantrelProc.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "ButtonExt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

// The window made last. The constructor sets it, and the destructor clears it only if it still
// points to the window being destroyed, so a newer one is not lost.
TfrmReestr* frmReestr = nullptr;

namespace {

constexpr int cHelpCalc = 531;
// These numbers are tab positions and must match the order of the addTab calls in BuildFirstTab
// and BuildDetailTab; moving a tab means changing them too.
constexpr int cTabOssid = 0, cTabDetail = 1;
constexpr int cTabItmAcc = 0, cTabItm = 1, cTabAccFI = 2;

// Null, closed and empty datasets all count as empty. Val and DateText rest on this, so they do
// not ask a closed query for a field.
bool NotEmpty(const TDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }
QVariant Val(const TDataSet* ds, const char* field) {
  return NotEmpty(ds) ? ds->FieldValue(QLatin1String(field)) : QVariant();
}
// The default -1 stands for "no row". Callers where 0 is the better neutral value, such as flags
// and the period id, pass it themselves.
int IntVal(const TDataSet* ds, const char* field, int def = -1) { return int(VarToIntDef(Val(ds, field), def)); }
// "2024.03" of a period id 202403.
QString PeriodText(int ossidHdId) { return QString::asprintf("%07.2f", ossidHdId / 100.0); }
QString DateText(const TDataSet* ds, const char* field) {
  return NotEmpty(ds) ? DateToStr(ds->FieldByName(QLatin1String(field))->AsDate()) : QString();
}
// The wait cursor until the scope ends.
auto WaitCursor() {
  // Qt stacks override cursors, so each set needs one restore. The returned guard must be kept in
  // a named variable; as a temporary it would restore the cursor at the end of the statement.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}
// Whatever is not 1, an empty value included, gets the SPACE image.
QString FlagImage(const QVariant& v) { return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE"); }
// A modal dialog of the window registry that implements I, made with the
// window's TDtMdObj; null (nothing shown) while the class is not registered.
template <class I>
std::unique_ptr<TFormBase> MakeRegisteredDialog(const char* className, TDtMdObj* dtMdObj, QWidget* owner, I*& intf) {
  // The interface pointer leads into the returned form and is not owned. It must not be used once
  // the unique_ptr has been reset or has left its scope.
  intf = nullptr;
  const TFormFacade::TFormClass* cls = FindFormClass(QLatin1String(className));
  if (!cls) return nullptr;
  std::unique_ptr<TFormBase> f(cls->Make(owner));
  // The data object is handed over before DoCreate, so the creation code of the dialog can already
  // reach it.
  f->SetDtMdObj(dtMdObj);
  f->DoCreate();
  intf = dynamic_cast<I*>(f.get());
  if (!intf) return nullptr;
  return f;
}
// A menu item of its own caption that runs the action and follows its state.
QAction* MenuItemFor(QAction* action, const QString& caption) {
  // A QAction shows one caption in all its menus, so a second caption needs an action of its own.
  // The copy has the same parent as the original, and the suffix of its object name keeps it apart
  // when Action() searches by name.
  auto* item = new QAction(caption, action->parent());
  item->setObjectName(action->objectName() + QStringLiteral("_File"));
  item->setEnabled(action->isEnabled());
  QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, item, [item, action] { item->setEnabled(action->isEnabled()); });
  return item;
}
// Both group grids, of the account's elements and of the registry's, bind this one list, so a
// column added here appears in both.
const std::vector<std::pair<QString, QString>> cGroupColumns = {
    {"USLTP_ID", "Вид усл"},       {"RGN_CD", "Рег"},
    {"OSSIDTP_CD", "Вид рее"},     {"USLGRP_CD", "Усл грп"},
    {"PRGTP_ID", "Вид прогр"},     {"PRSSLONC_EXISTS", "Случ ЗНО"},
    {"C_OSSIDACCTP_NAME", "Вид счета"}, {"C_INSC_DESCR", "Страховая компания / заказчик"},
    {"C_CNTRCT_HEADER", "Договор"}, {"OSSIDI_SM", "Сумма"}};

// The standard reports of the menu "Отчет", in menu order.
struct TMenuReport {
  const char* Name;
  const char* Caption;
  int Code;
};
// Name becomes the object name of the action and Code goes to RunReport. BuildActions and
// BuildMenus loop over this table, but a new row also needs an entry in AddRules; without one
// UpdateActions does not touch its state.
const TMenuReport cMenuReports[] = {
    {"actRepOssidMedHlp", "Сведения об оказанной медицинской помощи по ОМС", 37},
    {"actRepUslComprRegExt", "Сжатый список услуг по региону (расширенный)", 34},
    {"actRepUslComprRegInsCompExt", "Сжатый список услуг по региону и СМО (расширенный)", 36},
    {"actRepOssidUslLst", "Список услуг", 40},
    {"actRepOssidUslLstApp", "Список услуг АПП", 41},
    {"actRepOssidUslPrf", "Список услуг по профилю", 42},
    {"actRepOssidPrsDspLst", "Список пациентов, состоящих на ДУ по данным реестра", 38},
    {"actRepOssidPrsLst", "Список пациентов по данным реестра", 39},
};

}  // namespace

TfrmReestr::TfrmReestr(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmReestr"));
  frmReestr = this;
  setWindowTitle(QStringLiteral("Реестр оказанных медицинских услуг"));
  // The defaults for a new account start with today and are replaced by the values of the account
  // added last.
  NewAccDt = QDate::currentDate();
  FDm = nullptr;
  FAppProc = nullptr;
  // The sources have no owner, so the destructor deletes them by hand.
  dSrcOssidHd = new TDataSource();
  dSrcOssidHdItm = new TDataSource();
  dSrcOssidTpPaySm = new TDataSource();
  dSrcOssidAcc = new TDataSource();
  dSrcActive = new TDataSource();
  dSrcOssidItmAcc = new TDataSource();
  dSrcOssidItm = new TDataSource();
  for (TDataSource* s : Sources()) {
    s->AutoEdit = false;
    s->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  // An assignment replaces the general handler from the loop above, so each special handler has to
  // call UpdateActions itself.
  dSrcOssidHdItm->OnDataChange = [this](TDataSource*, TField*) {
    ShowDetailHead();
    UpdateActions();
  };
  dSrcOssidTpPaySm->OnDataChange = dSrcOssidHdItm->OnDataChange;
  dSrcOssidItmAcc->OnDataChange = [this](TDataSource*, TField*) {
    ShowGroupHead();
    UpdateActions();
  };
  dSrcOssidItm->OnDataChange = dSrcOssidItmAcc->OnDataChange;
  dSrcActive->OnStateChange = [this](TDataSource* s, TField*) { StatusBarShowState(StatusBar, 1, s->DataSet()); };
  // The order matters: menus look up actions by name, buttons take over the menus that BuildMenus
  // attaches to the actions, and AddRules needs the actions to be there.
  BuildActions();
  BuildMenus();
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setMenuBar(MainMenu);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setMinimumWidth(840);
  lay->addWidget(PageControl, 1);
  BuildFirstTab();
  BuildDetailTab();
  const QString tabStyle = QStringLiteral(
      "QTabBar::tab:selected { background: palette(button); } QTabBar::tab:!selected { background: palette(base); }");
  PageControl->setStyleSheet(tabStyle);
  PageControlOssidItm->setStyleSheet(tabStyle);
  StatusBar = new TStatusBar(this);
  for (int w : {720, 80, 50}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  AddRules();
  // Some rules depend on things that send no data event, such as grid selection or keyboard focus.
  // The timer evaluates them four times a second, but only while the window is active, see
  // event().
  FUpdateTimer = new QTimer(this);
  FUpdateTimer->setInterval(250);
  connect(FUpdateTimer, &QTimer::timeout, this, &TfrmReestr::UpdateActions);
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    // Until the first show there is no data module to open or close queries on, so a page change
    // before that is ignored.
    if (FDm) RunClick([this] { PageControlChange(); });
  });
  connect(PageControlOssidItm, &QTabWidget::currentChanged, this, [this](int index) {
    if (!FDm) return;
    SetActiveDataSet(index == cTabItmAcc ? FDm->IBqryOssidItmAcc()
                     : index == cTabItm  ? FDm->IBqryOssidItm()
                                         : FDm->IBqryOssidAccFI());
    // On the invoice items tab Ins, F9 and Ctrl+Del are meant for the items, so the account
    // actions give these keys up there.
    SetAccShortcuts(index != cTabAccFI);
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
  // Keys go to the focused child and not to the window, so the filter is set on the whole
  // application; eventFilter then sorts out what belongs here.
  qApp->installEventFilter(this);  // key preview

  resize(930, 574);
  PageControl->setCurrentIndex(cTabOssid);
  UpdateActions();
}

// The data module on the window's TDtMdObj, which the window gets after construction.
TDtMdReestr* TfrmReestr::DtMdReestr() {
  // Creates the module on the first call and returns the same one afterwards.
  if (FDm) return FDm;
  // FDm is assigned before the sources get their datasets, because attaching a dataset may fire
  // OnDataChange, and the handlers read FDm.
  FDm = new TDtMdReestr(this, DtMdObj);
  FDm->PrepareQueries();
  dSrcOssidHd->SetDataSet(FDm->IBqryOssidHd());
  dSrcActive->SetDataSet(FDm->IBqryOssidHd());
  dSrcOssidHdItm->SetDataSet(FDm->IBqryOssidHdItm());
  dSrcOssidTpPaySm->SetDataSet(FDm->IBqryTpPaySm());
  dSrcOssidAcc->SetDataSet(FDm->IBqryOssidAcc());
  dSrcOssidItmAcc->SetDataSet(FDm->IBqryOssidItmAcc());
  dSrcOssidItm->SetDataSet(FDm->IBqryOssidItm());
  return FDm;
}

TfrmReestr::~TfrmReestr() {
  // The filter goes first, so that no key or focus event is handled by a window that is being
  // taken apart.
  qApp->removeEventFilter(this);
  for (TDataSource* s : Sources()) {
    // Handlers are cut before the dataset is detached; otherwise the detaching itself could call
    // into the window during destruction.
    s->OnDataChange = nullptr;
    s->OnStateChange = nullptr;
    s->SetDataSet(nullptr);
  }
  for (TDBGridEh* g : {dbgEhOssidHd, dbgEhOssidHdItm, dbgEhTpPaySm, dbgEhOssidAcc, dbgEhOssidItmAcc, dbgEhOssidItm,
                       dbgEhOssidAccFI})
    g->SetDataSource(nullptr);
  // The data module owns the queries, so it goes only after sources and grids have let go of them.
  // The sources follow last, when no grid refers to them.
  delete FAppProc;
  delete FDm;
  FDm = nullptr;
  for (TDataSource* s : Sources()) delete s;
  if (frmReestr == this) frmReestr = nullptr;
}

// ---- building --------------------------------------------------------------------------------

QAction* TfrmReestr::Act(const char* name, const QString& caption, const QKeySequence& key, const char* image,
                         const std::function<void()>& handler) {
  // The wrapper refreshes the action states after each handler, so handlers need not do it. An
  // empty handler is allowed and suits actions that only carry a drop-down menu.
  QAction* a = NewRunAction(this, caption, name, key, image, [this, handler] {
    if (handler) handler();
    UpdateActions();
  });
  // This name is the key by which menus, buttons and rules find the action through Action().
  a->setObjectName(QLatin1String(name));
  return a;
}

void TfrmReestr::BuildActions() {
  const QKeySequence none;
  Act("actFormClose", "Выход", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN", [this] { close(); });
  Act("actRefreshDS", "Обновить НД", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH", [this] { actRefreshDSExecute(); });
  Act("actRecordCount", "Количество записей", QKeySequence(Qt::ALT | Qt::Key_C), nullptr,
      [this] { actRecordCountExecute(); });
  Act("actCalcReestr", "Рассчитать", none, "PLAY", [this] { actCalcReestrExecute(); });
  Act("actOssidHdAdd", "Дополнительно", none, nullptr, {});
  Act("actOssidHdItmAdd", "Дополнительно", none, nullptr, {});
  // The first number is the operation of the registry library. The text is shown only when the
  // operation reports Done.
  Act("actUpdOssidTp", "Подставить вид реестра", none, nullptr,
      [this] { RunSubstitution(10, QStringLiteral("Подстановка вида реестра выполнена успешно")); });
  Act("actUpdOssidPrice", "Подставить цены", none, nullptr,
      [this] { RunSubstitution(9, QStringLiteral("Подстановка цен выполнена успешно")); });
  Act("actUpdOssidAccTp", "Подставить вид счета", none, nullptr,
      [this] { RunSubstitution(11, QStringLiteral("Подстановка вида счета выполнена успешно")); });
  Act("actCorrOssidUslSm", "Откорректировать округление стоимости услуг", none, nullptr,
      [this] { RunSubstitution(12, QStringLiteral("Коррекция округления стоимости услуг выполнена успешно")); });
  Act("actDelOssidHd", "Удалить отчетный период", none, nullptr, [this] { actDelOssidHdExecute(); });
  Act("actDelOssidTmp", "Удалить расчетные данные отчетного периода", none, nullptr,
      [this] { actDelOssidTmpExecute(); });
  Act("actCloseOssid", "Закрыть отчетный период", none, nullptr, [this] { actCloseOpenOssid(true); });
  Act("actOpenOssid", "Открыть отчетный период", none, nullptr, [this] { actCloseOpenOssid(false); });
  Act("actDataEditDisabled", "Запретить редактирование исходных данных", none, nullptr,
      [this] { actDataEditLock(true); });
  Act("actDataEditEnabled", "Разрешить редактирование исходных данных", none, nullptr,
      [this] { actDataEditLock(false); });
  Act("actChangeDtOssidHdItm", "Изменить даты", none, "CALENDAR", [this] { actChangeDtOssidHdItmExecute(); });
  Act("actOpenOssidItm", "Открыть детализацию", none, "FOLDEROPEN", [this] { actOpenOssidItmExecute(); });
  Act("actReplaceOssidAccTpId", "Изменить значение вида счета", none, nullptr, {});
  Act("actOssidAccLst", "Сформировать список счетов", none, nullptr, [this] { actOssidAccLstExecute(); });
  Act("actPrsIdentToXML", "Подготовить запрос для идентификации пациентов", none, nullptr,
      [this] { actPrsIdentToXMLExecute(); });
  Act("actPrsIdentSocSt", "Подготовить запрос для идентификации социального статуса пациента", none, nullptr,
      [this] { actPrsIdentSocStExecute(); });
  // Operations 3, 1 and 6 serve the current account as well, see actOssidAccOssidPrintExecute and
  // RunAccFileOp. What differs is AccIdSet: there one account, here the accounts ticked in the
  // period dialog.
  Act("actOssidPrintKv", "Реестр оказанных медицинских услуг за период", none, nullptr, [this] { RunPeriodOp(3); });
  Act("actOssidDBFKv", "Создать файл DBF за период", none, nullptr, [this] { RunPeriodOp(1); });
  Act("actOssidXMLKv", "Создать файл XML за период", none, nullptr, [this] { RunPeriodOp(6); });
  Act("actPrintOssidItmInsCompOssidTp", "Список элементов реестра по СМО и виду реестра", none, nullptr,
      [this] { RunItemReport(14); });
  Act("actPrintOssidItmOssidTp", "Список элементов реестра по виду реестра", none, nullptr,
      [this] { RunItemReport(15); });
  Act("actPrintOssidHItmUsl", "Список услуг", none, nullptr, [this] { RunItemReport(16); });
  Act("actPrintOssidItmFactExecPlan", "Фактическое выполнение плана", none, nullptr, [this] { RunItemReport(18); });
  Act("actPrintOssidItmFactExecPlanLst", "Фактическое выполнение плана (список)", none, nullptr,
      [this] { RunItemReport(19); });
  Act("actPrintUslComprReg", "Сжатый список услуг по региону", none, nullptr, [this] { RunItemRegionReport(33); });
  Act("actPrintUslComprRegInsComp", "Cжатый список услуг по региону и СМО", none, nullptr,
      [this] { RunItemRegionReport(35); });
  for (const auto& [name, caption, code] : cMenuReports)
    Act(name, QString::fromUtf8(caption), none, nullptr, [this, code = code] { RunMenuReport(code); });
  // The keys given here to the three account actions are repeated in SetAccShortcuts, which takes
  // them away and gives them back; change them in both places.
  Act("actOssidAccIns", "Добавить", QKeySequence(Qt::Key_Insert), "DATASETINSERT", [this] { actOssidAccInsExecute(); });
  Act("actOssidAccEdt", "Изменить", QKeySequence(Qt::Key_F9), "DATASETEDIT", [this] { actOssidAccEdtExecute(); });
  Act("actOssidAccDel", "Удалить", QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE",
      [this] { actOssidAccDelExecute(); });
  Act("actOssidAccPrint", "Печать", none, "PRINT", {});
  Act("actOssidAccFile", "Создать файл", none, "EXPORT", {});
  Act("actOssidAccAdd", "Дополнительно", none, nullptr, {});
  Act("actOssidAccPrsCnt", "Определить количество пациентов", none, nullptr, [this] { actOssidAccPrsCntExecute(); });
  Act("actOssidAccFItmCreate", "Сформировать состав счета-фактуры", none, nullptr,
      [this] { actOssidAccFItmCreateExecute(); });
  Act("actOssidAccFPrint", "Счет-фактура", none, nullptr, [this] { actOssidAccFPrintExecute(); });
  Act("actCopyRecvizIntoBuff", "Копировать реквизиты счета-фактуры в буфер", none, "COPY",
      [this] { actCopyRecvizIntoBuffExecute(); });
  Act("actPasteRecvizFromBuff", "Вставить реквизиты счета-фактуры из буфера", none, "PASTE",
      [this] { actPasteRecvizFromBuffExecute(); });
  Act("actOssidAccOssidPrint", "Реестр", none, nullptr, [this] { actOssidAccOssidPrintExecute(); })
      ->setToolTip(QStringLiteral("Печать реестра"));
  Act("actOssidAccUslPrint", "Счет по услуге", none, nullptr, [this] { actOssidAccUslPrintExecute(); });
  Act("actOssidAccToDBF_TFOMS", "Создать файл DBF 3.2.1", none, nullptr, [this] { RunAccFileOp(1); });
  Act("actOssidAccToDBF_MIAC", "Создать файл DBF МИАЦ", none, nullptr, [this] { RunAccFileOp(2); });
  Act("actOssidAccToXML_TFOMS", "Создать файл XML 3.2.1", none, nullptr, [this] { RunAccFileOp(6); });
  Act("actOssidAccToExcelContur", "Формат Excel \"Контур-Экстерн\"", none, nullptr, [this] { RunAccFileOp(7); });
  Act("actOssidAccToExcelRESO", "Формат Excel \"РЕСО-Гарантия\"", none, nullptr, [this] { RunAccFileOp(8); });
  Act("actIncludeInOssidAcc", "Добавить к счету", none, "LINKS", [this] { MoveGroups(true); });
  Act("actExcludeFromOssidAcc", "Исключить из счета", none, "UNLINKS", [this] { MoveGroups(false); });
  QAction* lookup = Act("actLookup", "Справочник", QKeySequence(Qt::CTRL | Qt::Key_Return), nullptr,
                        [this] { actLookupExecute(); });
  // The main keyboard sends Return and the number pad Enter. setShortcuts replaces the key set by
  // Act, which is why Ctrl+Return is listed again.
  lookup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
}

// Gives null for an unknown name, and the callers use the result directly, so the names in the
// menus, buttons and rules must match those in BuildActions exactly.
QAction* TfrmReestr::Action(const QString& name) const { return findChild<QAction*>(name); }

void TfrmReestr::BuildMenus() {
  // An empty string in the list stands for a separator; the test looks at the first character.
  const auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (*n) m->addAction(Action(QLatin1String(n)));
      else m->addSeparator();
    }
  };
  MainMenu = new QMenuBar(this);
  add(MainMenu->addMenu(QStringLiteral("Файл")),
      {"actRefreshDS", "actCalcReestr", "actOssidDBFKv", "actOssidXMLKv", "actRecordCount", "", "actFormClose"});
  QMenu* reports = MainMenu->addMenu(QStringLiteral("Отчет"));
  add(reports, {"actOssidPrintKv", ""});
  for (const TMenuReport& r : cMenuReports) add(reports, {r.Name});
  // "Помощь" opens the help topic of the window's help context.
  QAction* help = MainMenu->addAction(QStringLiteral("Помощь"));
  help->setObjectName(QStringLiteral("mnHelp"));
  connect(help, &QAction::triggered, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  popMnOssidHd = new QMenu(this);
  add(popMnOssidHd, {"actOssidAccLst", "", "actUpdOssidTp", "actUpdOssidPrice", "actUpdOssidAccTp",
                     "actCorrOssidUslSm", "actPrsIdentToXML", "actPrsIdentSocSt", "", "actDelOssidHd",
                     "actDelOssidTmp"});
  popMnOssidHdItm = new QMenu(this);
  add(popMnOssidHdItm, {"actCloseOssid", "actOpenOssid", "", "actDataEditDisabled", "actDataEditEnabled"});
  popMnTpPaySmPrint = new QMenu(this);
  add(popMnTpPaySmPrint, {"actPrintOssidItmInsCompOssidTp", "actPrintOssidItmOssidTp", "actPrintOssidHItmUsl",
                          "actPrintOssidItmFactExecPlan", "actPrintOssidItmFactExecPlanLst", "actPrintUslComprReg",
                          "actPrintUslComprRegInsComp"});
  popMnOssidAccAdd = new QMenu(this);
  add(popMnOssidAccAdd, {"actOssidAccPrsCnt", "", "actOssidAccFItmCreate", "", "actCopyRecvizIntoBuff",
                         "actPasteRecvizFromBuff", "", "actOssidAccToDBF_TFOMS", "actOssidAccToDBF_MIAC",
                         "actOssidAccToXML_TFOMS"});
  popMnOssidAccPrint = new QMenu(this);
  add(popMnOssidAccPrint, {"actOssidAccOssidPrint", "actOssidAccUslPrint", "actOssidAccFPrint"});
  popMnOssidAccFile = new QMenu(this);
  // The file menu names the three formats by their recipients; its items run the account pop-up's actions.
  const std::pair<const char*, const char*> fileItems[] = {{"actOssidAccToDBF_TFOMS", "Формат DBF ТФОМС"},
                                                           {"actOssidAccToDBF_MIAC", "Формат DBF МИАЦ"},
                                                           {"actOssidAccToXML_TFOMS", "Формат XML ТФОМС"}};
  for (const auto& [name, caption] : fileItems)
    popMnOssidAccFile->addAction(MenuItemFor(Action(QLatin1String(name)), QString::fromUtf8(caption)));
  add(popMnOssidAccFile, {"actOssidAccToExcelContur", "actOssidAccToExcelRESO"});
  popMnOssidItmAcc = new QMenu(this);
  add(popMnOssidItmAcc, {"actExcludeFromOssidAcc"});
  popMnOssidItm = new QMenu(this);
  add(popMnOssidItm, {"actIncludeInOssidAcc"});
  // A drop-down action opens its menu below its button.
  const std::pair<const char*, QMenu*> dropDowns[] = {
      {"actOssidHdAdd", popMnOssidHd},         {"actOssidHdItmAdd", popMnOssidHdItm},
      {"actOssidAccPrint", popMnOssidAccPrint}, {"actOssidAccFile", popMnOssidAccFile},
      {"actOssidAccAdd", popMnOssidAccAdd}};
  // The menu is attached to the action itself. Button() later sees action->menu() and turns the
  // button into a drop-down, so this has to run before the tabs are built.
  for (const auto& [name, menu] : dropDowns) Action(QLatin1String(name))->setMenu(menu);
}

QToolButton* TfrmReestr::Button(QWidget* parent, QAction* action, QMenu* dropDown) {
  auto* b = new TSpeedButtonExt(parent);
  b->setDefaultAction(action);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The menu comes either with the action or as an argument, and the argument wins. With
  // InstantPopup a press opens the menu and does not trigger the button's own action.
  if (dropDown || action->menu()) {
    b->SetStyle(TSpeedButtonStyle::bsDropDown);
    b->setPopupMode(QToolButton::InstantPopup);
    if (dropDown) b->setMenu(dropDown);
  }
  return b;
}

namespace {
QGroupBox* NewGroup(const QString& title, const char* name, QWidget* parent) {
  auto* g = new QGroupBox(title, parent);
  g->setObjectName(QLatin1String(name));
  return g;
}
// Grids are read-only unless asked otherwise; only the invoice items grid passes false.
TDBGridEh* NewGrid(const char* name, QWidget* parent, bool readOnly = true) {
  auto* g = new TDBGridEh(parent);
  g->setObjectName(QLatin1String(name));
  g->SetReadOnly(readOnly);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  return g;
}
// A group box with its grid over a row of buttons.
QVBoxLayout* GroupLayout(QGroupBox* box, TDBGridEh* grid, std::initializer_list<QWidget*> buttons) {
  auto* v = new QVBoxLayout(box);
  v->addWidget(grid, 1);
  auto* row = new QHBoxLayout();
  for (QWidget* b : buttons) row->addWidget(b);
  row->addStretch(1);
  v->addLayout(row);
  return v;
}
void SetPopup(QWidget* w, QMenu* menu) {
  // The signal gives a position inside the widget, while popup() wants screen coordinates, hence
  // the mapping. The menu is the context object, so the connection ends with it.
  w->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(w, &QWidget::customContextMenuRequested, menu,
                   [w, menu](const QPoint& p) { menu->popup(w->mapToGlobal(p)); });
}
}  // namespace

void TfrmReestr::BuildFirstTab() {
  tbShOssid = new QWidget(PageControl);
  tbShOssid->setObjectName(QStringLiteral("tbShOssid"));
  PageControl->addTab(tbShOssid, QStringLiteral("Расчетный период"));
  auto* split = new QSplitter(Qt::Horizontal, tbShOssid);
  (new QVBoxLayout(tbShOssid))->addWidget(split);
  grBxOssidHd = NewGroup(QStringLiteral("Заголовок"), "grBxOssidHd", split);
  dbgEhOssidHd = NewGrid("dbgEhOssidHd", grBxOssidHd);
  SetPopup(dbgEhOssidHd, popMnOssidHd);
  GroupLayout(grBxOssidHd, dbgEhOssidHd,
              {Button(grBxOssidHd, Action("actCalcReestr")), Button(grBxOssidHd, Action("actOssidHdAdd"))});
  auto* right = new QSplitter(Qt::Vertical, split);
  grBxOssidHdItm = NewGroup(QStringLiteral("Вид расчета"), "grBxOssidHdItm", right);
  dbgEhOssidHdItm = NewGrid("dbgEhOssidHdItm", grBxOssidHdItm);
  SetPopup(dbgEhOssidHdItm, popMnOssidHdItm);
  GroupLayout(grBxOssidHdItm, dbgEhOssidHdItm,
              {Button(grBxOssidHdItm, Action("actChangeDtOssidHdItm")), Button(grBxOssidHdItm, Action("actOssidHdItmAdd"))});
  grBxTpPaySm = NewGroup(QStringLiteral("Состав расчета"), "grBxTpPaySm", right);
  dbgEhTpPaySm = NewGrid("dbgEhTpPaySm", grBxTpPaySm);
  // A double click goes through the same action as the button, so the refresh of the action states
  // after the handler applies here too.
  connect(dbgEhTpPaySm, &QAbstractItemView::doubleClicked, Action("actOpenOssidItm"), &QAction::trigger);
  // The button is built on an action only to get the drop-down style with the given menu. The
  // default action is then removed, because it would keep imposing its caption and icon; with it
  // goes the link to the enabled state, which the connection below replaces.
  QToolButton* print = Button(grBxTpPaySm, Action("actOpenOssidItm"), popMnTpPaySmPrint);
  print->setDefaultAction(nullptr);
  print->setObjectName(QStringLiteral("spBtnExtTpPaySmPrint"));
  print->setText(QStringLiteral("Печать"));
  print->setIcon(Action("actOssidAccPrint")->icon());
  // The print button follows the state of "Открыть детализацию".
  connect(Action("actOpenOssidItm"), &QAction::changed, print,
          [this, print] { print->setEnabled(Action("actOpenOssidItm")->isEnabled()); });
  QToolButton* accTp = Button(grBxTpPaySm, Action("actReplaceOssidAccTpId"));
  accTp->setObjectName(QStringLiteral("SpeedButton3"));
  GroupLayout(grBxTpPaySm, dbgEhTpPaySm, {Button(grBxTpPaySm, Action("actOpenOssidItm")), print, accTp});
  // Only the right pane has a stretch factor, so it takes the width gained when the window grows.
  split->setStretchFactor(1, 3);
}

// The grid and its head label are returned through the reference parameters, so one method serves
// both group pages and fills the matching members.
QWidget* TfrmReestr::BuildGroupGrids(const char* name, TDBGridEh*& grid, QLabel*& head, QAction* move, QMenu* popup) {
  auto* page = new QWidget(PageControlOssidItm);
  auto* v = new QVBoxLayout(page);
  head = new QLabel(page);
  v->addWidget(head);
  grid = NewGrid(name, page);
  grid->SetMultiSelect(true);
  SetPopup(grid, popup);
  // The rules for adding and excluding groups read the selected rows. Refreshing on a click
  // enables the button at once and not at the next timer tick.
  connect(grid, &TDBGridEh::clicked, this, &TfrmReestr::UpdateActions);
  v->addWidget(grid, 1);
  v->addWidget(Button(page, move));
  return page;
}

void TfrmReestr::BuildDetailTab() {
  tbShOssidDetail = new QWidget(PageControl);
  tbShOssidDetail->setObjectName(QStringLiteral("tbShOssidDetail"));
  PageControl->addTab(tbShOssidDetail, QStringLiteral("Детализация"));
  auto* v = new QVBoxLayout(tbShOssidDetail);
  auto* head = new QHBoxLayout();
  lblCalcTp = new QLabel(tbShOssidDetail);
  lblTpPaySm = new QLabel(tbShOssidDetail);
  lblCntrctTp = new QLabel(tbShOssidDetail);
  lblOssidHd = new QLabel(tbShOssidDetail);
  lblOssidHd->setObjectName(QStringLiteral("lblOssidHd"));
  lblOssidHd->setMinimumWidth(60);
  for (auto [caption, label] : {std::pair{"Вид расчета:", lblCalcTp}, std::pair{"Сумма:", lblTpPaySm},
                                std::pair{"Вид договора:", lblCntrctTp}, std::pair{"Период:", lblOssidHd}}) {
    head->addWidget(new QLabel(QString::fromUtf8(caption), tbShOssidDetail));
    head->addWidget(label);
  }
  head->addStretch(1);
  v->addLayout(head);
  auto* split = new QSplitter(Qt::Vertical, tbShOssidDetail);
  v->addWidget(split, 1);

  grBxOssidAcc = NewGroup(QStringLiteral("Счет"), "grBxOssidAcc", split);
  dbgEhOssidAcc = NewGrid("dbgEhOssidAcc", grBxOssidAcc);
  SetPopup(dbgEhOssidAcc, popMnOssidAccAdd);
  connect(dbgEhOssidAcc, &QAbstractItemView::doubleClicked, Action("actOssidAccEdt"), &QAction::trigger);
  // The value is taken over when the edit loses the focus, see eventFilter, so it has no signal
  // connection here.
  edNullRowHeight = new QLineEdit(grBxOssidAcc);
  edNullRowHeight->setObjectName(QStringLiteral("edNullRowHeight"));
  edNullRowHeight->setMaximumWidth(60);
  GroupLayout(grBxOssidAcc, dbgEhOssidAcc,
                  {Button(grBxOssidAcc, Action("actOssidAccIns")), Button(grBxOssidAcc, Action("actOssidAccEdt")),
                   Button(grBxOssidAcc, Action("actOssidAccDel")), Button(grBxOssidAcc, Action("actOssidAccPrint")),
                   Button(grBxOssidAcc, Action("actOssidAccFile")), Button(grBxOssidAcc, Action("actOssidAccAdd")),
                   new QLabel(QStringLiteral("Межстрочный интервал (мм): "), grBxOssidAcc), edNullRowHeight});

  PageControlOssidItm = new QTabWidget(split);
  PageControlOssidItm->setObjectName(QStringLiteral("PageControlOssidItm"));
  tbShOssidItmAcc = BuildGroupGrids("dbgEhOssidItmAcc", dbgEhOssidItmAcc, lblItmAccHead,
                                    Action("actExcludeFromOssidAcc"), popMnOssidItmAcc);
  tbShOssidItm = BuildGroupGrids("dbgEhOssidItm", dbgEhOssidItm, lblItmHead, Action("actIncludeInOssidAcc"), popMnOssidItm);
  tbShOssidItmAcc->setObjectName(QStringLiteral("tbShOssidItmAcc"));
  tbShOssidItm->setObjectName(QStringLiteral("tbShOssidItm"));
  PageControlOssidItm->addTab(tbShOssidItmAcc, QStringLiteral("Элемент счета"));
  PageControlOssidItm->addTab(tbShOssidItm, QStringLiteral("Элемент реестра"));

  tbShOssidAccFI = new QWidget(PageControlOssidItm);
  tbShOssidAccFI->setObjectName(QStringLiteral("tbShOssidAccFI"));
  auto* fi = new QVBoxLayout(tbShOssidAccFI);
  DBNavigator = new TDBNavigatorExt(tbShOssidAccFI);
  DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
  NavigatorSetEditHints(DBNavigator);
  const std::pair<TDBNavigatorExt::TNavigateBtn, const char*> hints[] = {
      {TDBNavigatorExt::nbFirst, "Первая запись (Ctrl+Home)"}, {TDBNavigatorExt::nbPrior, "Предыдующая запись"},
      {TDBNavigatorExt::nbNext, "Следующая запись"},           {TDBNavigatorExt::nbLast, "Последняя запись (Ctrl+End)"},
      {TDBNavigatorExt::nbInsert, "Новая запись (Ins)"},       {TDBNavigatorExt::nbDelete, "Удалить запись (Ctrl+Del)"},
      {TDBNavigatorExt::nbEdit, "Изменить (F9)"},              {TDBNavigatorExt::nbPost, "Записать (F2)"},
      {TDBNavigatorExt::nbCancel, "Отменить изменения"},       {TDBNavigatorExt::nbRefresh, "Обновить"}};
  for (const auto& [btn, hint] : hints) DBNavigator->Button(btn)->setToolTip(QString::fromUtf8(hint));
  // Deletes without a question.
  connect(DBNavigator, &TDBNavigatorExt::ButtonClicked, this, [this](int b) {
    RunClick([this, b] {
      // Refresh goes to the window's own routine, which reads the accounts and groups again
      // together with the items; the other buttons act on the invoice items alone.
      if (b == TDBNavigatorExt::nbRefresh) actRefreshDSExecute();
      else DataSetNavigate(FDm->dSrcOssidAccFI()->DataSet(), b);
    });
    UpdateActions();
  });
  auto* navRow = new QHBoxLayout();
  navRow->addWidget(DBNavigator);
  navRow->addStretch(1);
  navRow->addWidget(new QLabel(QStringLiteral("Медицинские услуги:"), tbShOssidAccFI));
  lblOssidAccFSm = new QLabel(tbShOssidAccFI);
  lblOssidAccFSm->setObjectName(QStringLiteral("lblOssidAccFSm"));
  navRow->addWidget(lblOssidAccFSm);
  fi->addLayout(navRow);
  dbgEhOssidAccFI = NewGrid("dbgEhOssidAccFI", tbShOssidAccFI, false);
  dbgEhOssidAccFI->setProperty("tag", 1);
  dbgEhOssidAccFI->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The button in the service code cell runs the same action as Ctrl+Enter, so both ways open the
  // same lookup.
  connect(dbgEhOssidAccFI, &TDBGridEh::EditButtonClick, this, [this](TField*) { Action("actLookup")->trigger(); });
  fi->addWidget(dbgEhOssidAccFI, 1);
  PageControlOssidItm->addTab(tbShOssidAccFI, QStringLiteral("Элемент счета-фактуры"));
}

void TfrmReestr::BindGrids() {
  dbgEhOssidHd->BindColumns(dSrcOssidHd, {{"C_OSSIDHD_ID", "Год.мес"}, {"OSSIDHD_SM", "Сумма"}});
  dbgEhOssidHdItm->BindColumns(dSrcOssidHdItm, {{"C_CALCTP_DESCR", "Вид расчета"},
                                                {"OSSIDHDITM_DT_BEG", "Дата нач"},
                                                {"OSSIDHDITM_DT_END", "Дата кон"},
                                                {"OSSIDHDITM_CLOSED", "Расчет закрыт"},
                                                {"OSSIDHDITM_EDIT_CLOSED", "Запрет редакт"},
                                                {"OSSIDHDITM_SM", "Сумма"}});
  dbgEhTpPaySm->BindColumns(dSrcOssidTpPaySm,
                            {{"C_CNTRCTTP_NAME", "Вид договора"}, {"C_OSSIDACCTP_NAME", "Вид счета"}, {"TPP_SM", "Сумма"}});
  // The sums in bold navy.
  QFont bold = font();
  bold.setBold(true);
  const std::pair<TDBGridEh*, const char*> sums[] = {{dbgEhOssidHd, "OSSIDHD_SM"}, {dbgEhTpPaySm, "TPP_SM"}};
  for (const auto& [grid, field] : sums) {
    // The handler outlives this loop, so field name and font are captured by value. The field
    // pointer is tested because a cell may come without one.
    grid->OnGetCellParams = [field = field, bold](TDBGridEh*, int, TField* f, TDBGridEh::TCellParams& p) {
      if (f && f->FieldName() == QLatin1String(field)) {
        p.Font = bold;
        p.Text = QColor(0, 0, 0x80);
      }
    };
  }
  // Closed items sky blue, edit-locked ones money green.
  dbgEhOssidHdItm->OnGetCellParams = [](TDBGridEh* g, int row, TField*, TDBGridEh::TCellParams& p) {
    TDataSet* ds = g->DataSet();
    // The grid may ask for a row the dataset does not have; such a cell keeps its default colours.
    if (!NotEmpty(ds) || row < 0 || row >= ds->RecordCount()) return;
    // Values are read by row number and not from the current record, because painting runs over
    // all visible rows and must not move the cursor.
    const auto val = [ds, row](const char* name) { return ds->RowValue(row, ds->FieldByName(QLatin1String(name))->Index()); };
    const QColor c = OssidPrdRowColor(val("OSSIDHDITM_CLOSED"), val("OSSIDHDITM_EDIT_CLOSED"));
    // An invalid colour means that the item is neither closed nor locked, and the row keeps the
    // usual look.
    if (c.isValid()) {
      p.Background = c;
      p.Text = Qt::black;
    }
  };
  for (const char* f : {"OSSIDHDITM_CLOSED", "OSSIDHDITM_EDIT_CLOSED"})
    SetGridImageColumn(dbgEhOssidHdItm, QLatin1String(f), FlagImage);
}

// The detail grids show their columns once their lists are open.
void TfrmReestr::BindDetailGrids() {
  // Each list is bound only while it is open. OpenDetail goes on after a failed opening and calls
  // this method too, so some lists may be closed here.
  if (FDm->IBqryOssidAcc()->Active()) {
    dbgEhOssidAcc->BindColumns(dSrcOssidAcc, {{"OSSIDACC_NMB", "№"},
                                              {"OSSIDACC_DT", "Дата"},
                                              {"OSSIDACC_NAME", "Наименование"},
                                              {"OSSIDACC_FILENAME", "Имя файла"},
                                              {"C_OSSIDACC_FMTINP_NAME", "Правило отбора"},
                                              {"C_OSSIDACC_FMTOUT_NAME", "Выходной формат"},
                                              {"OSSIDACC_SM", "Сумма"},
                                              {"OSSIDACC_PLAT_REQ", "Плат"}});
    SetGridImageColumn(dbgEhOssidAcc, QStringLiteral("OSSIDACC_PLAT_REQ"), FlagImage);
  }
  const std::pair<TDBGridEh*, TDataSource*> groups[] = {{dbgEhOssidItmAcc, dSrcOssidItmAcc}, {dbgEhOssidItm, dSrcOssidItm}};
  for (const auto& [grid, src] : groups) {
    if (!src->DataSet()->Active()) continue;
    grid->BindColumns(src, cGroupColumns);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);  // rows are picked by the indicator
    // A selection from before the reopening could point to rows that have moved or gone, so it is
    // dropped; the user selects again.
    grid->ClearSelection();
    SetGridImageColumn(grid, QStringLiteral("PRSSLONC_EXISTS"), FlagImage);
  }
  TDataSource* fiSrc = FDm->dSrcOssidAccFI();
  if (fiSrc->DataSet() && fiSrc->DataSet()->Active()) {
    dbgEhOssidAccFI->BindColumns(fiSrc, {{"OSSIDACCFI_N_REC", "№"},
                                         {"USL_CD_JOIN", "Код услуги"},
                                         {"OSSIDACCFI_NAME", "Наименование услуги"},
                                         {"OSSIDACCFI_QTTY_MAIN", "Колич основное"},
                                         {"SIZE_NAME_MAIN", "Ед измер основная"},
                                         {"OSSIDACCFI_QTTY_ADD", "Колич дополнит"},
                                         {"SIZE_NAME_ADD", "Ед измер дополнит"},
                                         {"OSSIDACCFI_PRICE", "Цена"},
                                         {"OSSIDACCFI_SM", "Сумма"}});
    dbgEhOssidAccFI->Column(QStringLiteral("USL_CD_JOIN")).Ellipsis = true;
    for (const char* f : {"SIZE_NAME_MAIN", "SIZE_NAME_ADD"}) dbgEhOssidAccFI->Column(QLatin1String(f)).ReadOnly = true;
    // The column properties above are changed after BindColumns, so they are applied to the grid
    // in a second step.
    dbgEhOssidAccFI->ApplyColumns();
  } else {
    // With the items closed there are no columns to set up, but the grid still gets its source.
    dbgEhOssidAccFI->SetDataSource(fiSrc);
  }
  TDataSet* sm = FDm->IBqryOssidAccFSm();
  // Without a sum row the label is emptied, so the total of the account shown before does not
  // stay.
  lblOssidAccFSm->setText(NotEmpty(sm) ? sm->FieldByName(QStringLiteral("OSSIDACCF_SM"))->DisplayText() : QString());
}

void TfrmReestr::ShowGroupHead() {
  const std::pair<QLabel*, TDataSet*> heads[] = {{lblItmAccHead, FDm->IBqryOssidItmAcc()}, {lblItmHead, FDm->IBqryOssidItm()}};
  // All four values go into one arg() call, which replaces the places in a single pass; a value
  // that itself contains "%2" is not filled in again.
  for (const auto& [label, ds] : heads)
    label->setText(QStringLiteral("Рег: %1   Вид реестра: %2   Группа услуги: %3   Вид прогр ОМС: %4")
                       .arg(VarToStr(Val(ds, "C_RGN_DESCR")), VarToStr(Val(ds, "OSSIDTP_NAME")),
                            VarToStr(Val(ds, "USLGRP_NAME")), VarToStr(Val(ds, "C_PRGTP_NAME"))));
}

void TfrmReestr::AddRules() {
  // The helpers read FDm only when a rule is evaluated, not here, so AddRules can run in the
  // constructor, before the data module exists.
  const auto hd = [this] { return NotEmpty(FDm->IBqryOssidHd()); };
  const auto itm = [this] { return NotEmpty(FDm->IBqryOssidHdItm()); };
  const auto sm = [this] { return NotEmpty(FDm->IBqryTpPaySm()); };
  const auto acc = [this] { return NotEmpty(FDm->IBqryOssidAcc()); };
  // An account's files and prints need rows in it.
  const auto accRows = [this] { return NotEmpty(FDm->IBqryOssidAcc()) && NotEmpty(FDm->IBqryOssidItmAcc()); };
  const auto always = [] { return true; };
  // Closing and opening exclude each other, so for an item just one of the two is offered, and the
  // same holds for locking and unlocking. Unlocking also needs an item that is not closed: a
  // closed and locked item must be opened first, then unlocked.
  const auto closed = [this] { return ItemFlag("OSSIDHDITM_CLOSED"); };
  const auto locked = [this] { return ItemFlag("OSSIDHDITM_EDIT_CLOSED"); };
  const std::function<bool()> notBuilt;
  const std::vector<std::pair<const char*, std::function<bool()>>> rules = {
      {"actFormClose", always},
      {"actRefreshDS", always},
      {"actRecordCount", always},
      {"actCalcReestr", [this] { return PageControl->currentIndex() == cTabOssid; }},
      {"actOssidHdAdd", hd},
      {"actOssidHdItmAdd", itm},
      {"actUpdOssidTp", hd},
      {"actUpdOssidPrice", hd},
      {"actUpdOssidAccTp", hd},
      {"actCorrOssidUslSm", hd},
      {"actDelOssidHd", hd},
      {"actDelOssidTmp", hd},
      {"actCloseOssid", [=] { return itm() && !closed(); }},
      {"actOpenOssid", [=] { return itm() && closed(); }},
      {"actDataEditDisabled", [=] { return itm() && !locked(); }},
      {"actDataEditEnabled", [=] { return itm() && locked() && !closed(); }},
      {"actChangeDtOssidHdItm", [=] { return itm() && !closed(); }},
      {"actOpenOssidItm", sm},
      {"actReplaceOssidAccTpId", [] { return false; }},
      {"actOssidAccLst", hd},
      {"actPrsIdentToXML", hd},
      {"actPrsIdentSocSt", hd},
      {"actOssidPrintKv", always},
      {"actOssidDBFKv", always},
      {"actOssidXMLKv", always},
      {"actPrintOssidItmInsCompOssidTp", sm},
      {"actPrintOssidItmOssidTp", sm},
      {"actPrintOssidHItmUsl", sm},
      {"actPrintOssidItmFactExecPlan", sm},
      {"actPrintOssidItmFactExecPlanLst", sm},
      {"actPrintUslComprReg", sm},
      {"actPrintUslComprRegInsComp", sm},
      {"actRepOssidMedHlp", always},
      {"actRepUslComprRegExt", always},
      {"actRepUslComprRegInsCompExt", always},
      {"actRepOssidUslLst", always},
      {"actRepOssidUslLstApp", always},
      {"actRepOssidUslPrf", always},
      {"actRepOssidPrsDspLst", always},
      {"actRepOssidPrsLst", always},
      {"actOssidAccIns", itm},
      {"actOssidAccEdt", acc},
      {"actOssidAccDel", acc},
      {"actOssidAccPrint", acc},
      {"actOssidAccFile", acc},
      {"actOssidAccAdd", acc},
      {"actOssidAccPrsCnt", acc},
      {"actOssidAccFItmCreate", acc},
      {"actOssidAccFPrint", acc},
      {"actCopyRecvizIntoBuff", acc},
      {"actPasteRecvizFromBuff", [this] { return !FDm->IsBufEmpty(); }},
      {"actOssidAccOssidPrint", accRows},
      {"actOssidAccUslPrint", accRows},
      {"actOssidAccToDBF_TFOMS", accRows},
      {"actOssidAccToDBF_MIAC", accRows},
      {"actOssidAccToXML_TFOMS", accRows},
      {"actOssidAccToExcelContur", accRows},
      {"actOssidAccToExcelRESO", accRows},
      {"actIncludeInOssidAcc",
       [=, this] { return NotEmpty(FDm->IBqryOssidItm()) && acc() && !dbgEhOssidItm->SelectedRows().empty(); }},
      {"actExcludeFromOssidAcc",
       [this] { return NotEmpty(FDm->IBqryOssidItmAcc()) && !dbgEhOssidItmAcc->SelectedRows().empty(); }},
      {"actLookup",
       [this] {
         // The lookup applies to one column of one grid. Its shortcut works across the window, so
         // the rule demands the focus in that grid, both tabs in front and the service code
         // column.
         TField* f = dbgEhOssidAccFI->SelectedField();
         return dbgEhOssidAccFI->hasFocus() && PageControl->currentIndex() == cTabDetail &&
                PageControlOssidItm->currentIndex() == cTabAccFI && f && f->FieldName() == QLatin1String("USL_CD_JOIN");
       }},
  };
  for (const auto& [name, rule] : rules) {
    QAction* a = Action(QLatin1String(name));
    // An entry with an empty function marks an action as not available: it gets the hint here, and
    // UpdateActions keeps it disabled.
    if (!rule) a->setToolTip(NotImplementedHint());
    FRules.push_back({a, rule});
  }
}

void TfrmReestr::UpdateActions() {
  // The rules dereference FDm, so they must not run before the first show.
  if (!FDm) return;
  // The function object is tested first, because calling an empty std::function throws.
  for (const TActionRule& r : FRules) r.Action->setEnabled(r.Enabled && r.Enabled());
}

// ---- state ----------------------------------------------------------------------------------

bool TfrmReestr::ItemFlag(const char* field) const { return IntVal(FDm->IBqryOssidHdItm(), field, 0) == 1; }
// "No period" is 0 here, while item and account use -1. actCalcReestrExecute tests for this 0 to
// pick the current month.
int TfrmReestr::CurPeriodId() const { return IntVal(FDm->IBqryOssidHd(), "OSSIDHD_ID", 0); }
int TfrmReestr::CurItemId() const { return IntVal(FDm->IBqryOssidHdItm(), "OSSIDHDITM_ID"); }
int TfrmReestr::CurAccId() const { return IntVal(FDm->IBqryOssidAcc(), "OSSIDACC_ID"); }
QString TfrmReestr::CurPeriodText() const { return PeriodText(CurPeriodId()); }

TDataSet* TfrmReestr::ActiveDataSet() const { return dSrcActive->DataSet(); }

void TfrmReestr::SetActiveDataSet(TDataSet* ds) {
  // Focus changes call this often with the same dataset. Leaving early spares the record count,
  // which runs to the last row each time.
  if (dSrcActive->DataSet() == ds) return;
  dSrcActive->SetDataSet(ds);
  StatusBarShowState(StatusBar, 1, ds);
  actRecordCountExecute();
}

void TfrmReestr::FocusChanged(QWidget* now) {
  // The signal covers the whole application. A null widget means that the focus has left it, and
  // widgets of other windows are none of this window's business.
  if (!FDm || !now || !isAncestorOf(now)) return;
  const std::pair<QWidget*, TDataSet*> lists[] = {{grBxOssidHd, FDm->IBqryOssidHd()},
                                                  {grBxOssidHdItm, FDm->IBqryOssidHdItm()},
                                                  {grBxTpPaySm, FDm->IBqryTpPaySm()},
                                                  {grBxOssidAcc, FDm->IBqryOssidAcc()},
                                                  {tbShOssidItmAcc, FDm->IBqryOssidItmAcc()},
                                                  {tbShOssidItm, FDm->IBqryOssidItm()},
                                                  {tbShOssidAccFI, FDm->IBqryOssidAccFI()}};
  // The group or page that contains the focused widget decides which dataset the status bar and
  // the record count refer to.
  for (const auto& [w, ds] : lists)
    if (w->isAncestorOf(now)) {
      SetActiveDataSet(ds);
      // The tab change to the invoice items takes the account keys away. Coming back to the
      // account list by focus alone changes no tab, so the keys are restored here.
      if (w == grBxOssidAcc) SetAccShortcuts(true);
      break;
    }
  UpdateActions();
}

void TfrmReestr::SetAccShortcuts(bool on) {
  // An empty key sequence removes the shortcut. Otherwise Ctrl+Del pressed among the invoice items
  // would ask to delete the whole account.
  Action("actOssidAccIns")->setShortcut(on ? QKeySequence(Qt::Key_Insert) : QKeySequence());
  Action("actOssidAccEdt")->setShortcut(on ? QKeySequence(Qt::Key_F9) : QKeySequence());
  Action("actOssidAccDel")->setShortcut(on ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
}

void TfrmReestr::ShowDetailHead() {
  // The handlers of the data sources call this and may fire while there is no data module.
  if (!FDm) return;
  lblCalcTp->setText(VarToStr(Val(FDm->IBqryOssidHdItm(), "C_CALCTP_DESCR")));
  lblTpPaySm->setText(VarToStr(Val(FDm->IBqryTpPaySm(), "TPP_SM")));
  lblCntrctTp->setText(VarToStr(Val(FDm->IBqryTpPaySm(), "C_CNTRCTTP_NAME")));
}

// ---- life cycle -------------------------------------------------------------------------------

void TfrmReestr::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // The set-up below belongs to the first show; a later one, for example after minimising, leaves
  // queries and positions as they are.
  if (FDm) return;
  DtMdReestr();
  setWindowTitle(QStringLiteral("Реестр оказанных медицинских услуг (ЛПУ: %1, %2)")
                     .arg(gGlbVar ? gGlbVar->LpuCd : QString(), gGlbVar ? gGlbVar->LpuNameSh : QString()));
  setMinimumSize(size());
  lblOssidHd->clear();
  for (int i = 0; i < 3; ++i) StatusBarSetText(StatusBar, i, QString());
  // Columns are bound only after a successful opening. A failure is reported and the window stays
  // open with its grids unbound.
  if (!ReopenOssidHd()) AppHandleException(this, Exception(FDm->LastError()));
  else BindGrids();
  edNullRowHeight->setText(gPrivVar ? gPrivVar->NullRowHeight : QString());
  actRecordCountExecute();
  UpdateActions();
}

bool TfrmReestr::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) {
    ActivateToolButton();
    UpdateActions();
    // The timer runs only in the active window, so one in the background does not keep evaluating
    // its rules.
    FUpdateTimer->start();
  } else if (e->type() == QEvent::WindowDeactivate) {
    FUpdateTimer->stop();
  }
  return done;
}

void TfrmReestr::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  // The base class may refuse to close; then the queries must stay open, because the window goes
  // on working.
  if (!event->isAccepted()) return;
  // The timer stops before the queries close, and the queries are closed before they are
  // unprepared.
  FUpdateTimer->stop();
  FDm->CloseAll();
  FDm->UnprepareQueries();
  // The window is still inside its own event handler, so it is deleted from the event loop and not
  // at once.
  deleteLater();
}

// Key preview: with the invoice items active, F2 posts and F9 edits.
bool TfrmReestr::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edNullRowHeight && e->type() == QEvent::FocusOut && FDm) {
    RunClick([this] { edNullRowHeightExit(); });
    // False passes the event on, so the edit still does its own focus handling.
    return false;
  }
  if (e->type() != QEvent::KeyPress || !FDm) return false;
  // The filter sees the events of all objects in the application, including some that are no
  // widgets. Only keys sent to this window or its children count, and only while the invoice items
  // are the active dataset.
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != this && !isAncestorOf(w)) || ActiveDataSet() != FDm->IBqryOssidAccFI()) return false;
  const int key = static_cast<QKeyEvent*>(e)->key();
  TDataSet* fi = FDm->IBqryOssidAccFI();
  if (key != Qt::Key_F2 && key != Qt::Key_F9) return false;
  RunClick([fi, key] {
    if (!fi->Active()) return;
    // F2 posts only a record in edit or insert, and F9 starts editing only on an existing record
    // in browse state. In other states the key does nothing, but it is still consumed by the
    // return value below.
    if (key == Qt::Key_F2 && (fi->State() == dsEdit || fi->State() == dsInsert)) fi->Post();
    else if (key == Qt::Key_F9 && fi->State() == dsBrowse && !fi->IsEmpty()) fi->Edit();
  });
  UpdateActions();
  return true;
}

// ---- the first tab ---------------------------------------------------------------------------

bool TfrmReestr::ReopenOssidHd() {
  const bool ok = FDm->OpenOssidHd(gGlbVar ? gGlbVar->LpuId : -1);
  // The grids are synchronised after a failure too, so they do not go on showing rows of the
  // earlier opening. The caller reads the reason from FDm->LastError().
  for (TDBGridEh* g : {dbgEhOssidHd, dbgEhOssidHdItm, dbgEhTpPaySm}) g->SyncDataSet();
  ShowDetailHead();
  return ok;
}

void TfrmReestr::actRecordCountExecute() {
  TDataSet* ds = ActiveDataSet();
  if (!ds || !ds->Active()) return StatusBarShowRecCount(StatusBar, 2, nullptr);
  // Rows are fetched as the cursor moves, so the count is complete only after going to the last
  // one. The bookmark brings the user back, and it is checked because an empty dataset has no row
  // to return to.
  const TBookmark b = ds->GetBookmark();
  ds->Last();
  StatusBarShowRecCount(StatusBar, 2, ds);
  if (ds->BookmarkValid(b)) ds->GotoBookmark(b);
}

void TfrmReestr::actRefreshDSExecute() {
  if (PageControl->currentIndex() == cTabOssid) {
    TDataSet* itm = FDm->IBqryOssidHdItm();
    // The item id is remembered before anything is reopened, because the current row is lost with
    // Close(); -1 means there is none to look for.
    const int itemId = itm->Active() ? CurItemId() : -1;
    DataSetReopenLocate(FDm->IBqryOssidHd(), QStringLiteral("OSSIDHD_ID"));
    itm->Close();
    itm->Open();
    if (itemId != -1) itm->Locate(QStringLiteral("OSSIDHDITM_ID"), itemId);
    for (TDBGridEh* g : {dbgEhOssidHd, dbgEhOssidHdItm, dbgEhTpPaySm}) g->SyncDataSet();
  } else {
    // The id is read as the argument, so before ReopenAccOn closes the accounts.
    ReopenAccOn(CurAccId());  // with the invoice items
    // The registry groups are not reopened by ReopenAccOn, so they are read again separately.
    TDataSet* itm = FDm->IBqryOssidItm();
    itm->Close();
    itm->Open();
    for (TDBGridEh* g : {dbgEhOssidItm, dbgEhOssidAccFI}) g->SyncDataSet();
  }
}

bool TfrmReestr::RunOssidOp(int op, int helpContext) {
  // Cancelled and Failed both give false. Callers use it to skip the refresh and the success
  // message.
  return OssidRunOp(DtMdObj ? DtMdObj->Database() : nullptr, std::uint8_t(op), helpContext, VarNull()) ==
         TOssidRunResult::Done;
}

void TfrmReestr::actCalcReestrExecute() {
  if (!gGlbVar || gGlbVar->TppCdOms == -1)
    return ShowErrorMsg(UnsetConstError(QStringLiteral("Код вида оплаты ОМС")).Message());
  int hd = CurPeriodId();
  // With no period yet, the current month is proposed as year * 100 + month: March 2024 gives
  // 202403.
  if (hd == 0) hd = QDate::currentDate().year() * 100 + QDate::currentDate().month();
  gReestrPrm.OssidHdId = hd;
  // The window's queries are closed while the library calculates and are opened again below
  // whatever the outcome, which is why the result of the run is not tested.
  FDm->CloseAll();
  gReestrPrm.LPUId = gGlbVar->LpuId;
  RunOssidOp(0, cHelpCalc);
  // The periods again, on the one the calculation worked on.
  if (!ReopenOssidHd()) return ShowErrorMsg(FDm->LastError());
  actRecordCountExecute();
  // The period is read back from the shared block and not from hd, because the block is what the
  // library works with; the detail grids follow only if that period is found.
  if (FDm->IBqryOssidHd()->Locate(QStringLiteral("OSSIDHD_ID"), gReestrPrm.OssidHdId))
    for (TDBGridEh* g : {dbgEhOssidHdItm, dbgEhTpPaySm}) g->SyncDataSet();
}

void TfrmReestr::RunSubstitution(int op, const QString& doneText) {
  gReestrPrm.LPUId = gGlbVar ? gGlbVar->LpuId : -1;
  // The substitutions work on the whole current period, not on the item or sums row selected.
  gReestrPrm.OssidHdId = CurPeriodId();
  // Only an operation that ran is reported: a refusal or a failure was told by the launcher or the library.
  if (!RunOssidOp(op, 0)) return;
  // The lists are read again before the message, so the new values are already visible behind it.
  actRefreshDSExecute();
  ShowInfoMsg(doneText);
}

void TfrmReestr::actCloseOpenOssid(bool close) {
  const QString q = close ? QStringLiteral("Закрыть отчетный период: %1 Вид расчета: %2?")
                          : QStringLiteral("Открыть отчетный период: %1 Вид расчета: %2?");
  if (!AskOkCancel(q.arg(CurPeriodText(), VarToStr(Val(FDm->IBqryOssidHdItm(), "C_CALCTP_DESCR"))))) return;
  FDm->SetOssidHdItmClosed(CurItemId(), close);
  dbgEhOssidHdItm->SyncDataSet();
}

void TfrmReestr::actDataEditLock(bool lock) {
  const QString q = lock ? QStringLiteral("Запретить изменение данных в отчетный период: %1 Вид расчета: %2?")
                         : QStringLiteral("Разрешить изменение данных в отчетный период: %1 Вид расчета: %2?");
  if (!AskOkCancel(q.arg(CurPeriodText(), VarToStr(Val(FDm->IBqryOssidHdItm(), "C_CALCTP_DESCR"))))) return;
  // On a failure neither the grid nor the message follows, so a lock is confirmed only when it was
  // really changed.
  if (!FDm->SetOssidHdItmEditClosed(CurItemId(), lock)) return;
  dbgEhOssidHdItm->SyncDataSet();
  ShowInfoMsg(lock ? QStringLiteral("Изменение данных запрещено!") : QStringLiteral("Изменение данных разрешено!"));
}

void TfrmReestr::actChangeDtOssidHdItmExecute() {
  IOssidHdItmEdtForm* edt = nullptr;
  std::unique_ptr<TFormBase> f = MakeRegisteredDialog("TfrmOssidHdItmEdt", DtMdObj, this, edt);
  if (!f) return;
  edt->SetDtMdReestr(FDm);
  // The dialog edits through a query of its own opened on this one item, so the list below does
  // not see the change until it is reopened.
  if (!FDm->OpenOssidHdItmEdt(CurItemId())) return;
  DataSetSetMode(FDm->IBqryOssidHdItmEdt(), 2);
  if (f->exec() != QDialog::Accepted) return;
  DataSetReopenLocate(FDm->IBqryOssidHdItm(), QStringLiteral("OSSIDHDITM_ID"));
  dbgEhOssidHdItm->SyncDataSet();
}

void TfrmReestr::actDelOssidHdExecute() {
  // The text is kept before the deletion, because afterwards the current row is another period and
  // the message would name that one.
  const QString period = CurPeriodText();
  if (!AskOkCancel(QStringLiteral("Удалить отчетный период %1 ?").arg(period))) return;
  if (!FDm->DeleteOssidHd(CurPeriodId())) return;
  for (TDBGridEh* g : {dbgEhOssidHd, dbgEhOssidHdItm, dbgEhTpPaySm}) g->SyncDataSet();
  ShowInfoMsg(QStringLiteral("Отчетный период %1 удален успешно!").arg(period));
}

void TfrmReestr::actDelOssidTmpExecute() {
  const QString period = CurPeriodText();
  if (!AskOkCancel(QStringLiteral("Удалить расчетные данные отчетного периода %1 ?").arg(period))) return;
  // This removes the rows of the period but not the period itself, so only the sums grid is
  // synchronised.
  if (!FDm->DeleteOssidRows(CurPeriodId())) return;
  dbgEhTpPaySm->SyncDataSet();
  ShowInfoMsg(QStringLiteral("Расчетные данные отчетного периода %1 удалены успешно!").arg(period));
}

void TfrmReestr::actOpenOssidItmExecute() {
  // Setting the index that is already current sends no signal, so the page routine is called
  // directly in that case.
  if (PageControl->currentIndex() == cTabDetail) return PageControlChange();
  PageControl->setCurrentIndex(cTabDetail);  // runs PageControlChange
}

void TfrmReestr::PageControlChange() {
  if (PageControl->currentIndex() == cTabOssid) {
    // OpenDetail opens the accounts and groups only if they are closed. Closing them on the way
    // back is what makes the next visit read the item chosen by then.
    for (TDataSet* ds : {static_cast<TDataSet*>(FDm->IBqryOssidAcc()), static_cast<TDataSet*>(FDm->IBqryOssidItm()),
                         static_cast<TDataSet*>(FDm->IBqryOssidItmAcc()), static_cast<TDataSet*>(FDm->IBqryOssidAccFI())})
      if (ds->Active()) ds->Close();
    // The user may leave from the invoice items tab, where the account keys are switched off.
    SetAccShortcuts(true);
    SetActiveDataSet(FDm->IBqryOssidHd());
    UpdateActions();
    return;
  }
  OpenDetail();
  UpdateActions();
}

void TfrmReestr::OpenDetail() {
  auto cursor = WaitCursor();
  lblOssidHd->setText(CurPeriodText());
  // Details copied from an account of the earlier item must not be offered for pasting here, so
  // the buffer is marked empty at each opening.
  FDm->SetBufEmpty(true);
  const int itemId = CurItemId();
  // Accounts and groups are limited to the contract kind of the current sums row; the value is
  // empty when there is no such row.
  const QVariant cntrctTp = Val(FDm->IBqryTpPaySm(), "CNTRCTTP_ID");
  try {
    // The accounts open first, because the account's groups and invoice items depend on the
    // current account. A false result is turned into an exception, so that the queries behind it
    // are skipped and one place reports the failure.
    if (!FDm->IBqryOssidAcc()->Active() && !FDm->OpenOssidAcc(itemId, cntrctTp, FErrMsg)) throw Exception(FErrMsg);
    if (!FDm->IBqryOssidItm()->Active() && !FDm->OpenOssidItm(itemId, cntrctTp, FErrMsg)) throw Exception(FErrMsg);
    if (!FDm->IBqryOssidItmAcc()->Active()) FDm->IBqryOssidItmAcc()->Open();
    TDataSet* fi = FDm->IBqryOssidAccFI();
    if (!fi->Active()) fi->Open();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть счета вида расчета"), e);
  }
  BindDetailGrids();
  for (TDBGridEh* g : {dbgEhOssidAcc, dbgEhOssidItmAcc, dbgEhOssidItm, dbgEhOssidAccFI}) g->SyncDataSet();
  // Without accounts the first inner tab would be empty, so the window starts on the registry
  // groups.
  PageControlOssidItm->setCurrentIndex(NotEmpty(FDm->IBqryOssidAcc()) ? cTabItmAcc : cTabItm);
  // If the inner tab was already the right one, no change signal came, so the active dataset is
  // set here explicitly.
  SetActiveDataSet(PageControlOssidItm->currentIndex() == cTabItmAcc ? FDm->IBqryOssidItmAcc() : FDm->IBqryOssidItm());
}

// ---- accounts ---------------------------------------------------------------------------------

void TfrmReestr::ReopenAccOn(const QVariant& accId) {
  TDataSet* acc = FDm->IBqryOssidAcc();
  // Nothing happens while the accounts are closed, that is, while the detail tab has not been
  // opened.
  if (!acc->Active()) return;
  acc->Close();
  acc->Open();
  // If the id is empty or is not found, the cursor stays where Open() has put it.
  if (!VarIsClear(accId)) acc->Locate(QStringLiteral("OSSIDACC_ID"), accId);
  // The account's details close with it: its groups and invoice items are read again.
  for (TDataSet* detail : {static_cast<TDataSet*>(FDm->IBqryOssidItmAcc()), static_cast<TDataSet*>(FDm->IBqryOssidAccFI())})
    if (!detail->Active()) detail->Open();
  BindDetailGrids();
  dbgEhOssidAcc->SyncDataSet();
  dbgEhOssidItmAcc->SyncDataSet();
  dbgEhOssidAccFI->SyncDataSet();
}

void TfrmReestr::EnableAccFI() {
  // The data module offers the invoice items only while there is an account.
  BindDetailGrids();
  dbgEhOssidAccFI->SyncDataSet();
}

void TfrmReestr::actOssidAccInsExecute() {
  auto cursor = WaitCursor();
  try {
    // The null in the middle marks a new account; actOssidAccEdtExecute passes the account query
    // there to start from its current row. The object is declared before the dialog, so it
    // outlives the form that holds its address.
    TOssidAcc acc(FDm->IBqryTmpWrite(), nullptr, FDm->IBSQLTmp());
    acc.OssidAccDt = NewAccDt;
    acc.FmtOutId = NewAccFmtOutId;
    acc.AddrFmtId = NewAccAddrFmtId;
    IOssidAccEdtForm* edt = nullptr;
    std::unique_ptr<TFormBase> f = MakeRegisteredDialog("TfrmOssidAccEdt", DtMdObj, nullptr, edt);
    if (!f) return;
    edt->SetDtMdReestr(FDm);
    edt->SetOssidAcc(&acc);
    acc.OssidHdItmId = CurItemId();
    acc.CntrctTpId = Val(FDm->IBqryTpPaySm(), "CNTRCTTP_ID");
    const QVariant tpp = Val(FDm->IBqryOssidHdItm(), "TPP_CD");
    // An empty value is turned into an explicit Null for the account record.
    acc.TppCd = VarIsClear(tpp) ? VarNull() : tpp;
    acc.OssidAccTpId = IntVal(FDm->IBqryTpPaySm(), "OSSIDACCTP_ID", 0);
    edt->SetEditMode(0);
    // The wait cursor is lifted while the user works in the dialog and set again afterwards, so
    // that the guard's single restore at the end of the scope still matches.
    QGuiApplication::restoreOverrideCursor();
    const bool ok = f->exec() == QDialog::Accepted;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!ok) return;
    // The date and the two formats are kept as defaults for the next new account, but only after
    // an accepted dialog.
    NewAccDt = acc.OssidAccDt;
    NewAccFmtOutId = acc.FmtOutId;
    NewAccAddrFmtId = acc.AddrFmtId;
    // The dialog has written the new id into acc, so the list can be placed on the account just
    // added.
    ReopenAccOn(acc.OssidAccId);
    TDataSet* itm = FDm->IBqryOssidItm();
    if (itm->Active()) {
      itm->Close();
      itm->Open();
    }
    dbgEhOssidItm->SyncDataSet();
    // The first account of an item makes the invoice items available, so their grid is bound
    // again.
    EnableAccFI();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmReestr::actOssidAccEdtExecute() {
  TOssidAcc acc(FDm->IBqryTmpWrite(), FDm->IBqryOssidAcc(), FDm->IBSQLTmp());
  IOssidAccEdtForm* edt = nullptr;
  std::unique_ptr<TFormBase> f = MakeRegisteredDialog("TfrmOssidAccEdt", DtMdObj, nullptr, edt);
  if (!f) return;
  edt->SetDtMdReestr(FDm);
  edt->SetOssidAcc(&acc);
  edt->SetEditMode(1);
  if (f->exec() != QDialog::Accepted) return;
  // The current id is taken before the reopening, so the list comes back on the edited account.
  ReopenAccOn(CurAccId());
}

void TfrmReestr::actOssidAccDelExecute() {
  TDataSet* acc = FDm->IBqryOssidAcc();
  if (AskOkCancel(QStringLiteral("Удалить счет №: %1 от %2?")
                      .arg(VarToStr(Val(acc, "OSSIDACC_NMB")), DateText(acc, "OSSIDACC_DT"))))
    FDm->DeleteOssidAcc(CurAccId());
  for (TDBGridEh* g : {dbgEhOssidAcc, dbgEhOssidItmAcc, dbgEhOssidItm}) g->SyncDataSet();
  // If the last account has gone, this brings the invoice items grid in line with it.
  EnableAccFI();
}

void TfrmReestr::MoveGroups(bool include) {
  TDataSet* acc = FDm->IBqryOssidAcc();
  const QString q = include ? QStringLiteral("Добавить выделенные элементы к счету: №%1 от %2 ?")
                            : QStringLiteral("Исключить выделенные элементы из счета: №%1 от %2 ?");
  if (!AskOkCancel(q.arg(VarToStr(Val(acc, "OSSIDACC_NMB")), DateText(acc, "OSSIDACC_DT")))) return;
  // Grid and dataset are chosen as a pair, because the bookmarks of one grid are valid only in its
  // own query.
  TDBGridEh* grid = include ? dbgEhOssidItm : dbgEhOssidItmAcc;
  TDataSet* groups = include ? static_cast<TDataSet*>(FDm->IBqryOssidItm()) : FDm->IBqryOssidItmAcc();
  // Adding writes the current account id into the selected rows, excluding writes Null; both are
  // the same update with another value.
  const QVariant accId = include ? QVariant(CurAccId()) : VarNull();
  if (FDm->SetOssidRowsAccSel(grid->SelectedBookmarks(), groups, accId)) {
    // The selection is dropped only after success, so a failed move can be repeated without
    // selecting again.
    dbgEhOssidItm->ClearSelection();
    dbgEhOssidItmAcc->ClearSelection();
  }
  for (TDBGridEh* g : {dbgEhOssidAcc, dbgEhOssidItmAcc, dbgEhOssidItm}) g->SyncDataSet();
}

void TfrmReestr::actOssidAccLstExecute() {
  const TFormFacade::TFormClass* cls = FindFormClass(QStringLiteral("TfrmOssidAccLst"));
  if (!cls) return;
  // The list dialog is made once and kept as a child of the window; later calls find it by its
  // object name, and it is destroyed with the window.
  auto* f = findChild<TFormBase*>(QStringLiteral("frmOssidAccLst"), Qt::FindDirectChildrenOnly);
  if (!f) {
    f = cls->Make(this);
    f->setObjectName(QStringLiteral("frmOssidAccLst"));
    f->SetDtMdObj(DtMdObj);
    f->DoCreate();
  }
  auto* lst = dynamic_cast<IOssidAccLstForm*>(f);
  if (!lst) return;
  lst->SetDtMdReestr(FDm);
  TIBQuery* q = FDm->GetOssidHdAccQry(CurPeriodId());
  // The query is handed over before it is tested. The dialog is reused, so on a failure the null
  // replaces the query of the earlier call.
  lst->SetQry(q);
  if (!q) return;
  lst->SetOssidHdId(CurPeriodId());
  f->setWindowTitle(QStringLiteral("Счета за период: %1").arg(CurPeriodText()));
  f->exec();
}

void TfrmReestr::actOssidAccPrsCntExecute() {
  // The helper object is made on first use and kept for later calls; the destructor deletes it.
  if (!FAppProc) FAppProc = new TAppProcObj(DtMdObj);
  TDataSet* acc = FDm->IBqryOssidAcc();
  int count = 0;
  if (!FAppProc->GetOssidAccPrsCnt(QString::number(CurAccId()), count)) return ShowErrorMsg(FAppProc->LastErrMsg());
  ShowInfoMsg(QStringLiteral("Для счета №: %1 от %2 количество пациентов равно: %3")
                  .arg(VarToStr(Val(acc, "OSSIDACC_NMB")), DateText(acc, "OSSIDACC_DT"))
                  .arg(count));
}

void TfrmReestr::actOssidAccFItmCreateExecute() {
  TDataSet* acc = FDm->IBqryOssidAcc();
  const int accId = CurAccId();
  QString accIds;
  // Kind 0 builds the invoice from the account itself, kind 1 from accounts the user ticks. With
  // any other value, or without a row, nothing is run.
  switch (IntVal(acc, "OSSIDACCFTP_ID", -1)) {
    case 0: accIds = QString::number(accId); break;
    case 1: {
      IPrmOssidAccFForm* prm = nullptr;
      std::unique_ptr<TFormBase> f = MakeRegisteredDialog("TfrmPrmOssidAccF", DtMdObj, nullptr, prm);
      if (!f) return;
      prm->SetQry(FDm->IBqryTmp());
      prm->SetOssidHdItmId(CurItemId());
      prm->SetOssidAccTpId(Val(FDm->IBqryTpPaySm(), "OSSIDACCTP_ID"));
      if (f->exec() != QDialog::Accepted) return;
      // The ids are copied out while the form still exists, because prm dies with it at the end of
      // this case.
      accIds = prm->AccIdSet();
      break;
    }
    default: return;
  }
  // If the list does not go into the block whole, nothing is run; a shortened list would build the
  // invoice from only some of the accounts.
  if (!SetWholeOrTell(gReestrPrm.AccIdSet, accIds, QStringLiteral("Счета"))) return;
  // OssidAccId names the account that receives the items, while AccIdSet lists the accounts they
  // are collected from; for kind 0 the two are the same.
  gReestrPrm.OssidAccId = accId;
  gReestrPrm.OssidAccFmtOutId = IntVal(acc, "OSSIDACC_FMTOUT_ID", 0);
  if (!RunOssidOp(13, 0)) return;
  ReopenAccOn(accId);
}

void TfrmReestr::actOssidAccFPrintExecute() { FDm->PrintOssidAccF(); }

void TfrmReestr::actCopyRecvizIntoBuffExecute() { FDm->CopyOssidAccCust(); }

void TfrmReestr::actPasteRecvizFromBuffExecute() {
  TDataSet* acc = FDm->IBqryOssidAcc();
  const TBookmark b = acc->GetBookmark();
  const int accId = CurAccId();
  if (!FDm->UpdOssidAccCust(accId)) return;
  actRefreshDSExecute();
  // The refresh normally returns to the account by its id. The bookmark taken before the update is
  // only the fallback when the id is no longer in the list.
  if (!acc->Locate(QStringLiteral("OSSIDACC_ID"), accId) && acc->BookmarkValid(b)) acc->GotoBookmark(b);
}

void TfrmReestr::actLookupExecute() {
  TField* f = dbgEhOssidAccFI->SelectedField();
  // The action can also be triggered from the cell button, so the column is checked here as well
  // as in the rule.
  if (!f || f->FieldName() != QLatin1String("USL_CD_JOIN") || !gDtMdLookup) return;
  // The service kinds of the private settings become one comma text, for example "1, 2", which
  // limits the services offered.
  const QString types = gPrivVar ? gPrivVar->UslTpIdLst.join(QStringLiteral(", ")) : QString();
  TIBQuery* lookup = gDtMdLookup->GetUslPriceLookupQry(
      gGlbVar ? gGlbVar->LpuId : -1, QString(), types, VarNull(), false, QString(), VarNull(), VarNull(), VarNull(),
      VarNull(), gPrivVar ? gPrivVar->DtWork : QDate::currentDate());
  // Without a query, nothing is shown and the field keeps its value.
  if (lookup) ShowLookupEhForField(FDm->IBqryOssidAccFI(), QStringLiteral("USL_CD_JOIN"), lookup, false, 0,
                                   QStringLiteral("Услуга"));
}

// ---- files, prints and reports ----------------------------------------------------------------

namespace {
// The private row spacing of the registry print, mm.
double PrivNullRowHeight() { return gPrivVar ? StrToFloat(gPrivVar->NullRowHeight).value_or(0) : 0; }
// A date as the plug-in block's day number.
double DayNumber(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }
}  // namespace

// Files of the current account (operations 1, 2, 6, 7, 8) into the private folder.
void TfrmReestr::RunAccFileOp(int op) {
  // The XML file is meant for account kinds 0 and 1. Another kind is not refused but needs a
  // confirmation, which is asked before the wait cursor is set.
  if (op == 6) {
    const int kind = IntVal(FDm->IBqryTpPaySm(), "OSSIDACCTP_ID", 0);
    if (kind != 0 && kind != 1 &&
        !AskOkCancel(QStringLiteral("Недопустимый вид счёта для ОМС. Выполнить подготовку файла?")))
      return;
  }
  auto cursor = WaitCursor();
  // The file name comes from the account itself, so a blank one stops the run here. The guard
  // restores the cursor while the exception leaves.
  if (VarToStr(Val(FDm->IBqryOssidAcc(), "OSSIDACC_FILENAME")).trimmed().isEmpty())
    throw Exception(QStringLiteral("Не указано имя файла"));
  if (!SetWholeOrTell(gReestrPrm.OutDir, gPrivDir, QStringLiteral("Папка"))) return;
  (void)gReestrPrm.AccIdSet.SetWhole(QString::number(CurAccId()));
  RunOssidOp(op, 0);
}

void TfrmReestr::actOssidAccOssidPrintExecute() {
  // gReestrPrm keeps its values between operations, so each launch has to set the fields it
  // depends on, here the row spacing and the single account.
  gReestrPrm.NullRowHeight = PrivNullRowHeight();
  (void)gReestrPrm.AccIdSet.SetWhole(QString::number(CurAccId()));
  RunOssidOp(3, 0);
}

void TfrmReestr::actOssidAccUslPrintExecute() {
  (void)gReestrPrm.AccIdSet.SetWhole(QString::number(CurAccId()));
  RunOssidOp(17, 0);
}

// The composition reports of the current item (operations 14, 15, 16, 18, 19).
void TfrmReestr::RunItemReport(int op) {
  gReestrPrm.OssidHdItmId = CurItemId();
  // The account kind comes from the sums row, so the report covers the item together with the row
  // selected below it.
  gReestrPrm.OssidAccTpId = std::int16_t(IntVal(FDm->IBqryTpPaySm(), "OSSIDACCTP_ID", 0));
  RunOssidOp(op, 0);
}

void TfrmReestr::actPrsIdentSocStExecute() {
  auto cursor = WaitCursor();
  const QString fileName = QStringLiteral("PrsIdentSocSt");
  if (!SetWholeOrTell(gReestrPrm.OutDir, gPrivDir, QStringLiteral("Папка"))) return;
  gReestrPrm.FileName.Set(fileName);
  gReestrPrm.OssidHdId = CurPeriodId();
  // The date travels as days since 30 December 1899: 1 January 1900 is 2.
  gReestrPrm.PeriodDt = DayNumber(gPrivVar ? gPrivVar->DtWork : QDate::currentDate());
  gReestrPrm.OutFileName.Clear();
  if (!RunOssidOp(5, 0)) return;
  // The message box should appear with the normal cursor, so it is restored by hand. The guard is
  // dismissed first, or it would restore a second time and could remove a cursor set elsewhere.
  cursor.dismiss();
  QGuiApplication::restoreOverrideCursor();
  ShowInfoMsg(QStringLiteral("Файл: %1/%2 успешно сформирован!").arg(gPrivDir, fileName));
}

// The identification query: the dialog proposes the file name and the regions
// of the period's patients, the registry library writes the SM_LIST files
// into the private folder and names them in OutFileName.
void TfrmReestr::actPrsIdentToXMLExecute() {
  TStringList regions(true);  // outlives the dialog that lists them
  IPrmPrsIdentForm* prm = nullptr;
  std::unique_ptr<TFormBase> f = MakeRegisteredDialog("TfrmPrmPrsIdent", DtMdObj, nullptr, prm);
  if (!f) return;
  const int hd = CurPeriodId();
  {
    // The inner scope ends the wait cursor before the dialog opens, also when the method returns
    // early.
    auto cursor = WaitCursor();
    const QString lpuCd = VarToStr(QryGetValue(
        FDm->IBqryTmp(), QStringLiteral("SELECT LPU_CD FROM LPU WHERE LPU_ID = %1").arg(gGlbVar ? gGlbVar->LpuId : -1), 0));
    const QString rgnMain = gGlbVar && !gGlbVar->RgnCdMain.trimmed().isEmpty() ? gGlbVar->RgnCdMain.trimmed()
                                                                                 : QStringLiteral("72");
    // The name joins institution, region and the last four digits of the period: code 123, region
    // 72 and period 202403 give "SM123T72_2403N", since mid(2, 4) of "202403" is "2403".
    prm->SetFileName(QStringLiteral("SM%1T%2_%3N").arg(lpuCd.trimmed(), rgnMain, QString::number(hd).mid(2, 4)));
    if (!FDm->FillPrsIdentRgnLst(regions, FDm->IBqryTmp(), hd, gGlbVar ? gGlbVar->TppCdOms : -1,
                                 gGlbVar ? gGlbVar->TppCdBudget : -1))
      return;
  }
  prm->SetListHeader(QStringLiteral("Регион"));
  prm->SetRegions(&regions);
  if (f->exec() != QDialog::Accepted) return;
  const QString fileName = prm->FileName();
  // The dialog is found by its class name and reached through an interface, so the window checks
  // the name again itself before a file is written under it.
  CheckPrsIdentFileName(fileName);
  if (!SetWholeOrTell(gReestrPrm.RgnCdSet, prm->RgnCdSet(), QStringLiteral("Регионы"))) return;
  auto cursor = WaitCursor();
  if (!SetWholeOrTell(gReestrPrm.OutDir, gPrivDir, QStringLiteral("Папка"))) return;
  gReestrPrm.FileName.Set(fileName);
  gReestrPrm.OssidHdId = hd;
  gReestrPrm.OutFileName.Clear();
  // The dialog is destroyed before the library runs. From here on prm is invalid; name and regions
  // have already been copied.
  f.reset();
  if (!RunOssidOp(4, 0)) return;
  const QString done = gReestrPrm.OutFileName.Get();
  cursor.dismiss();
  QGuiApplication::restoreOverrideCursor();
  // The library names the written files in this text; an empty one leaves nothing to show.
  if (!done.isEmpty()) ShowInfoMsg(done);
}

bool TfrmReestr::edNullRowHeightExit() {
  const std::optional<double> mm = StrToFloat(edNullRowHeight->text().trimmed());
  if (!mm) {
    // The focus goes back to the edit before the exception is raised, so the user can correct the
    // text at once. The stored value stays as it was.
    edNullRowHeight->setFocus();
    throw Exception(QStringLiteral("\"%1\" не является числом").arg(edNullRowHeight->text()));
  }
  // The number is stored as newly formatted text, which PrivNullRowHeight reads back for the
  // registry print.
  if (gPrivVar) gPrivVar->NullRowHeight = FloatToStr(*mm);
  return true;
}

// The registry of a range of periods: the print (operation 3) or the DBF (1)
// and XML (6) files of the accounts chosen in the period dialog, which keeps
// its last answers in the report block.
void TfrmReestr::RunPeriodOp(int op) {
  IPrmOssidAccKvForm* prm = nullptr;
  std::unique_ptr<TFormBase> f = MakeRegisteredDialog("TfrmPrmOssidAccKv", DtMdObj, nullptr, prm);
  if (!f) return;
  const bool print = op == 3;
  prm->SetDtMdReestr(FDm);
  prm->SetRgnCd(gReportPrm.RgnCd.Get());
  // The column option matters only for the print. The file operations neither read nor store it,
  // so they do not overwrite the user's last choice.
  if (print) prm->SetShowColBand(gReportPrm.IsShowColBand);
  // A period id becomes a year.month by division: 202403 gives 2024.03.
  prm->SetYrMnBeg(gReportPrm.OssidHdIdBeg / 100.0);
  prm->SetYrMnEnd(gReportPrm.OssidHdIdEnd / 100.0);
  if (f->exec() != QDialog::Accepted) return;
  gReportPrm.RgnCd.Set(prm->RgnCd().left(2));
  // The way back is rounded, because 2024.03 * 100 may fall just below 202403 and a cast would
  // then give 202402.
  gReportPrm.OssidHdIdBeg = std::int32_t(qRound(prm->YrMnBeg() * 100));
  gReportPrm.OssidHdIdEnd = std::int32_t(qRound(prm->YrMnEnd() * 100));
  if (print) gReportPrm.IsShowColBand = prm->ShowColBand();
  const QString accIds = prm->AccIdSet();
  // The dialog goes before the operation starts; its answers have been copied above, and prm must
  // not be used below.
  f.reset();
  if (!SetWholeOrTell(gReestrPrm.AccIdSet, accIds, QStringLiteral("Счета"))) return;
  auto cursor = WaitCursor();
  // The print needs spacing and columns, the file operations a target folder, and only the folder
  // can stop the run here.
  if (print) {
    gReestrPrm.NullRowHeight = PrivNullRowHeight();
    gReestrPrm.IsShowColBand = gReportPrm.IsShowColBand;
  } else if (!SetWholeOrTell(gReestrPrm.OutDir, gPrivDir, QStringLiteral("Папка"))) {
    return;
  }
  RunOssidOp(op, 0);
}

// Reports 33 to 36 group by the main region: refused while it is not set.
bool TfrmReestr::MainRegionSet() const {
  // On false the warning has already been shown, so callers simply return.
  if (gGlbVar && !gGlbVar->RgnCdMain.trimmed().isEmpty()) return true;
  ShowWarningMsg(QStringLiteral("Не указано значение \"Код основного региона\" (см. Сервис->Константы...)"));
  return false;
}

bool TfrmReestr::RunReport(int code) {
  // Reports go to another library than the operations of RunOssidOp and have numbers of their own,
  // so an operation and a report code must not be mixed up.
  return VantrelRunReport(DtMdObj ? DtMdObj->Database() : nullptr, std::uint8_t(code), 0);
}

// Reports 33 and 35 of the current item and the account kind of its sums row.
void TfrmReestr::RunItemRegionReport(int code) {
  if (!MainRegionSet() || ReportBuildRefused()) return;
  if (!SetWholeOrTell(gReportPrm.OssidAccTpIdSet, VarToStr(Val(FDm->IBqryTpPaySm(), "OSSIDACCTP_ID")),
                      QStringLiteral("Виды счетов")))
    return;
  const int hd = IntVal(FDm->IBqryOssidHdItm(), "OSSIDHD_ID", 0);
  // Start and end are the same period, so a report made for a range covers just the one of the
  // current item.
  gReportPrm.OssidHdIdBeg = hd;
  gReportPrm.OssidHdIdEnd = hd;
  gReportPrm.TppId = std::int16_t(IntVal(FDm->IBqryOssidHdItm(), "TPP_CD", 0));
  RunReport(code);
}

// The reports of the menu "Отчет"; their parameters are asked by the report library.
void TfrmReestr::RunMenuReport(int code) {
  if (ReportBuildRefused()) return;
  // Both reports group by the main region. The other menu reports do not need it and run without
  // this check.
  if (code == 34 || code == 36) {
    if (!MainRegionSet()) return;
    // These two fields are set anew at each start, so a choice left in the shared block by an
    // earlier report does not carry over.
    gReportPrm.IsPrmPodrChecked = true;
    (void)gReportPrm.PodrIdSet.SetWhole(QStringLiteral("-1"));
  }
  RunReport(code);
}
