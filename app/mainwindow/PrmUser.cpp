/*
 * Builds and runs the user settings dialog, whose tabs mirror the shared settings in gPrivVar and
 * gCRMPrm. The constructor creates and wires the controls; the lists are read from the database on
 * show, by the Show steps. OK runs the matching Store steps, which check the typed codes and copy
 * the controls back, and then writes both INI files. Some handlers write to the settings at once,
 * before OK: the contract, the default address, the service types and groups, the departments and
 * the cash register choice. Staff sets wait in FMdPrsSet until OK.
 */
#include "PrmUser.h"

#include "Addr.h"
#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CRMPrm.h"
#include "CheckListBox.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DgnsCodeEdit.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FennickProc.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MedPersSetExt.h"
#include "MnCorvina.h"
#include "MnHelp.h"
#include "PrmVar.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnOperation.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QShowEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr int cHelpContext = 270;
// The lower-case n and the zeros are optional positions, so the field accepts a code that is not
// filled to the end. The part after the semicolon makes the underscore the blank character.
const QString cOperMask = QStringLiteral("n00.000.000.000.000;_");
// StorePublic puts one of these two masks into DtEditMask, depending on the four-digit year box.
// They differ only in the first two places of the year.
const QString cMaskFourDigits = QStringLiteral("!99/99/0000;1;_");
const QString cMaskTwoDigits = QStringLiteral("!99/99/0099;1;_");
const char* const cDriverVersions[] = {"АТОЛ v.8", "АТОЛ v.10 (10.9.5.0)", "АТОЛ v.10 (10.10.7.0)",
                                       "АТОЛ v.10 (10.10.8.0)"};

QString PrivFile(const char* name) { return gPrivDir + QLatin1Char('/') + QLatin1String(name); }

// An unknown location, given as an empty path, counts as a missing driver.
bool Crm10DriverExists() {
  const QString path = Crm10DriverFileName();
  return !path.isEmpty() && QFileInfo::exists(path);
}
QString Crm10DriverMissingText() {
  return QStringLiteral("Файл драйвера ККМ версии 10 '%1' не установлен!").arg(QLatin1String(cCrm10DriverFile));
}

// The selected item's value into the setting; no selection leaves it.
void TakeSelected(const QComboBox* box, int& setting) {
  if (box->currentIndex() >= 0) setting = GetCmbBxItemId(box);
}

// The caption goes into column 0 and the control starts in column 1; a span of 3 makes it cover
// columns 1 to 3. The grid must already belong to a widget, which becomes the label's parent.
QLabel* AddRow(QGridLayout* grid, int row, const QString& caption, QWidget* w, int span = 1) {
  auto* lbl = new QLabel(caption, grid->parentWidget());
  lbl->setBuddy(w);
  grid->addWidget(lbl, row, 0);
  grid->addWidget(w, row, 1, 1, span);
  return lbl;
}

// The group box and its grid are handed back through the reference parameters, for the caller to
// fill. The stretch below the box keeps it at the top of the page.
QWidget* NewPage(QTabWidget* tabs, const QString& caption, QWidget*& group, QGridLayout*& grid,
                 const QString& groupCaption) {
  auto* page = new QWidget(tabs);
  auto* layout = new QVBoxLayout(page);
  auto* box = new QGroupBox(groupCaption, page);
  grid = new QGridLayout(box);
  layout->addWidget(box);
  layout->addStretch(1);
  tabs->addTab(page, caption);
  group = box;
  return page;
}
}  // namespace

// The data object is not passed in, so nothing here may read the database. The tabs must be built
// before FMdPrsSet and ConnectControls, which use the pointers the builders set.
TfrmPrmUser::TfrmPrmUser(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmUser"));
  setWindowTitle(QStringLiteral("Параметры пользователя"));
  SetHelpContext(cHelpContext);
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  pgCntrl = new QTabWidget(this);
  layout->addWidget(pgCntrl, 1);
  BuildPublic();
  BuildVisit();
  BuildCourse();
  BuildContract();
  BuildExam();
  BuildCrm();
  auto* buttons = new QHBoxLayout();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  layout->addLayout(buttons);
  pgCntrl->setCurrentIndex(0);
  // The value -1 means that no staff set is chosen. Both course entries share one department
  // field, so the same department narrows the choice for the course and for its operation.
  FMdPrsSet[msVisit] = {-1, edVisMdPrsSet, edVisPodrCd};
  FMdPrsSet[msCourse] = {-1, edCsMdPrsSet, edCsPodrCd};
  FMdPrsSet[msCourseOper] = {-1, edCsMdPrsSetOper, edCsPodrCd};
  ConnectControls();
  resize(475, 489);
}

// The item objects are released while the combo boxes still exist, since Qt deletes child widgets
// after this body. FAppProcObj is created without an owner and has to be deleted by hand.
TfrmPrmUser::~TfrmPrmUser() {
  for (QComboBox* box : FLists) CmbBxFreeObjects(box);
  delete FAppProcObj;
}

TfrmPrmUser* TfrmPrmUser::Create(QWidget* owner, TDtMdObj* dtMdObj) {
  return TFormBase::CreateObj<TfrmPrmUser>(owner, dtMdObj);
}

// This runs on each show but creates the two objects once; later shows reuse them. The Show steps
// use FAppProcObj without a check, so it has to come before them.
void TfrmPrmUser::EnsureServices() {
  if (FAppProcObj) return;
  FQry = new TDtMdQry(this, DtMdObj);
  FAppProcObj = new TAppProcObj(DtMdObj);
}

QComboBox* TfrmPrmUser::NewList(QGridLayout* grid, int row, const QString& caption) {
  auto* box = new QComboBox(grid->parentWidget());
  AddRow(grid, row, caption, box, 3);
  // Lists registered here have their item objects released by hideEvent and the destructor. A
  // combo box with item objects that is created another way must be registered by hand, as
  // BuildCrm does.
  FLists.push_back(box);
  return box;
}

// The button starts as a child of the dialog; the layout it is added to later moves it to that
// layout's own widget. The two short captions get a narrow fixed width to sit beside a field.
QPushButton* TfrmPrmUser::NewButton(const QString& caption) {
  auto* b = new QPushButton(caption, this);
  if (caption == QLatin1String("...") || caption == QLatin1String("X")) b->setFixedWidth(28);
  return b;
}

// ---------------------------------------------------------------- the tabs

void TfrmPrmUser::BuildPublic() {
  auto* page = new QWidget(pgCntrl);
  auto* grid = new QGridLayout(page);
  chBxFourDigitYear = new QCheckBox(QStringLiteral("Год вводится 4-мя цифрами"), page);
  chBxSNILSMask = new QCheckBox(QStringLiteral("Использовать маску для СНИЛС"), page);
  edAddrDefault = new QLineEdit(page);
  edAddrDefault->setReadOnly(true);
  btnAddrDefault = NewButton(QStringLiteral("..."));
  chBxLookupIncLocate = new QCheckBox(QStringLiteral("Включить посимвольный поиск в справочнике"), page);
  chLstBxUslTp = new TCheckListBox(page);
  rdBtnDtWorkToday = new QRadioButton(QStringLiteral("Текущая"), page);
  rdBtnDtWorkUser = new QRadioButton(QStringLiteral("Другая дата"), page);
  rdGrpDtWork = new QButtonGroup(page);
  // The button numbers are the stored DtWorkIndex values, 0 for today and 1 for another date;
  // StorePublic reads them back through checkedId.
  rdGrpDtWork->addButton(rdBtnDtWorkToday, 0);
  rdGrpDtWork->addButton(rdBtnDtWorkUser, 1);
  dtPckrDtWork = NewDateEdit(page);
  chBxPrsScStInCode = new QCheckBox(QStringLiteral("Ввод социального статуса по коду"), page);
  chBxUslPolicy = new QCheckBox(QStringLiteral("Ввод услуг по полису"), page);
  chBxAlignCenter = new QCheckBox(QStringLiteral("Выравнивание по центру экрана"), page);
  auto* btnTopic = NewButton(QStringLiteral("Помощь"));
  // The counter goes up with the last control of a row, so the address field uses r and its button
  // r++ to share one line.
  int r = 0;
  grid->addWidget(chBxFourDigitYear, r++, 0, 1, 3);
  grid->addWidget(chBxSNILSMask, r++, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Общая часть адреса по умолчанию:"), page), r++, 0, 1, 3);
  grid->addWidget(edAddrDefault, r, 0, 1, 2);
  grid->addWidget(btnAddrDefault, r++, 2);
  grid->addWidget(chBxLookupIncLocate, r++, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Вид услуги:"), page), r++, 0, 1, 3);
  grid->addWidget(chLstBxUslTp, r++, 0, 1, 3);
  auto* dtBox = new QGroupBox(QStringLiteral("Рабочая дата:"), page);
  auto* dtLayout = new QHBoxLayout(dtBox);
  dtLayout->addWidget(rdBtnDtWorkToday);
  dtLayout->addWidget(rdBtnDtWorkUser);
  dtLayout->addWidget(dtPckrDtWork);
  grid->addWidget(dtBox, r++, 0, 1, 3);
  grid->addWidget(chBxPrsScStInCode, r++, 0, 1, 3);
  grid->addWidget(chBxUslPolicy, r++, 0, 1, 3);
  grid->addWidget(chBxAlignCenter, r++, 0, 1, 3);
  grid->addWidget(btnTopic, r++, 2);
  grid->setColumnStretch(0, 1);
  pgCntrl->addTab(page, QStringLiteral("Общая"));
  connect(btnTopic, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, HelpTopic("%s::/PrivVar.htm#PrivVar_Public>main")); });
}

void TfrmPrmUser::BuildVisit() {
  QWidget* g;
  QGridLayout* grid;
  NewPage(pgCntrl, QStringLiteral("Поликлиника"), g, grid, QStringLiteral("Параметры ввода записи о посещении"));
  int r = 0;
  cmbBxVisUslGrp = NewList(grid, r++, QStringLiteral("Группа услуг:"));
  cmbBxVisUsl = NewList(grid, r++, QStringLiteral("Услуга:"));
  cmbBxVisTpp = NewList(grid, r++, QStringLiteral("Вид оплаты:"));
  edVisDs = NewDgnsCodeEdit(g, QStringLiteral("edVisDs"));
  btnVisDs = NewButton(QStringLiteral("..."));
  AddRow(grid, r, QStringLiteral("Диагноз:"), edVisDs);
  grid->addWidget(btnVisDs, r++, 2);
  cmbBxVisGl = NewList(grid, r++, QStringLiteral("Цель посещ:"));
  cmbBxVisRsltObr = NewList(grid, r++, QStringLiteral("Рез обращ:"));
  edVisPodrCd = new QLineEdit(g);
  btnVisPodr = NewButton(QStringLiteral("..."));
  lblVisPodrName = new QLabel(g);
  lblVisPodrName->setStyleSheet(QStringLiteral("color: navy;"));
  AddRow(grid, r, QStringLiteral("Подразделение:"), edVisPodrCd);
  grid->addWidget(btnVisPodr, r, 2);
  grid->addWidget(lblVisPodrName, r++, 3);
  edVisCntrctAnnx = new QLineEdit(g);
  edVisCntrctAnnx->setReadOnly(true);
  btnVisCntrctAnnx = NewButton(QStringLiteral("..."));
  btnVisCntrctAnnxClear = NewButton(QStringLiteral("X"));
  AddRow(grid, r, QStringLiteral("Договор:"), edVisCntrctAnnx);
  grid->addWidget(btnVisCntrctAnnx, r, 2);
  grid->addWidget(btnVisCntrctAnnxClear, r++, 3, Qt::AlignLeft);
  cmbBxVisIshdZab = NewList(grid, r++, QStringLiteral("Исход забол:"));
  cmbBxVisMdHlpFrm = NewList(grid, r++, QStringLiteral("Форма помощи:"));
  // The field shows a description and cannot be typed in; the set's number is held in FMdPrsSet
  // and changes through the two buttons beside it.
  edVisMdPrsSet = new QLineEdit(g);
  edVisMdPrsSet->setReadOnly(true);
  btnVisMdPrsSet = NewButton(QStringLiteral("..."));
  btnVisMdPrsSetClear = NewButton(QStringLiteral("X"));
  AddRow(grid, r, QStringLiteral("Мед перс:"), edVisMdPrsSet);
  grid->addWidget(btnVisMdPrsSet, r, 2);
  grid->addWidget(btnVisMdPrsSetClear, r++, 3, Qt::AlignLeft);
  edVisOperCd = new QLineEdit(g);
  btnVisOper = NewButton(QStringLiteral("..."));
  btnVisOperClear = NewButton(QStringLiteral("X"));
  AddRow(grid, r, QStringLiteral("Мед услуга:"), edVisOperCd);
  grid->addWidget(btnVisOper, r, 2);
  grid->addWidget(btnVisOperClear, r++, 3, Qt::AlignLeft);
  cmbBxVisDsCh = NewList(grid, r++, QStringLiteral("Характ заб:"));
  chBxVisInitRec = new QCheckBox(QStringLiteral("Включить подстановку"), g);
  chBxVisGetDSChar = new QCheckBox(QStringLiteral("Определить характер заболевания"), g);
  chBxVisCheckDspUch = new QCheckBox(QStringLiteral("Включить проверку на диспансерный учет"), g);
  grid->addWidget(chBxVisInitRec, r++, 0, 1, 4);
  grid->addWidget(chBxVisGetDSChar, r++, 0, 1, 4);
  auto* variant = new QGroupBox(QStringLiteral("Вариант выбора услуг"), g);
  auto* vl = new QHBoxLayout(variant);
  rdGrpVisUslSel = new QButtonGroup(variant);
  // The loop index becomes the button's number, which is the stored VisMdUslSelVariant: 0 for the
  // general list and 1 for the list by contract.
  for (int i = 0; i < 2; ++i) {
    auto* rb = new QRadioButton(i == 0 ? QStringLiteral("Общий список услуг") : QStringLiteral("Список услуг по договору"), variant);
    rdGrpVisUslSel->addButton(rb, i);
    vl->addWidget(rb);
  }
  grid->addWidget(variant, r++, 0, 1, 4);
  grid->addWidget(chBxVisCheckDspUch, r++, 0, 1, 4);
  auto* btnTopic = NewButton(QStringLiteral("Помощь"));
  grid->addWidget(btnTopic, r++, 3);
  connect(btnTopic, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, HelpTopic("%s::/PrivVar.htm#PrivVar_Polikl>main")); });
}

void TfrmPrmUser::BuildCourse() {
  QWidget* g;
  QGridLayout* grid;
  NewPage(pgCntrl, QStringLiteral("Курс лечения"), g, grid, QStringLiteral("Параметры ввода записи о курсе лечения"));
  int r = 0;
  cmbBxCsFormTp = NewList(grid, r++, QStringLiteral("Форма ввода данных:"));
  cmbBxCsUslGrp = NewList(grid, r++, QStringLiteral("Группа услуг:"));
  cmbBxCsUsl = NewList(grid, r++, QStringLiteral("Услуга курса:"));
  cmbBxCsTpp = NewList(grid, r++, QStringLiteral("Вид оплаты:"));
  edCsPodrCd = new QLineEdit(g);
  btnCsPodr = NewButton(QStringLiteral("..."));
  lblCsPodrName = new QLabel(g);
  lblCsPodrName->setStyleSheet(QStringLiteral("color: navy;"));
  AddRow(grid, r, QStringLiteral("Подразделение:"), edCsPodrCd);
  grid->addWidget(btnCsPodr, r, 2);
  grid->addWidget(lblCsPodrName, r++, 3);
  edCsDs = NewDgnsCodeEdit(g, QStringLiteral("edCsDs"));
  btnCsDs = NewButton(QStringLiteral("..."));
  AddRow(grid, r, QStringLiteral("Диагноз:"), edCsDs);
  grid->addWidget(btnCsDs, r++, 2);
  cmbBxCsIshdZab = NewList(grid, r++, QStringLiteral("Исход забол:"));
  cmbBxCsRsltObr = NewList(grid, r++, QStringLiteral("Рез обращ:"));
  cmbBxCsMdHlpFrm = NewList(grid, r++, QStringLiteral("Форма помощи:"));
  // The pointers are taken by reference so that the helper fills the class members, which
  // ConnectControls uses later. The row counter is captured by reference too and moves on one row
  // per call.
  const auto setRow = [&](const QString& caption, QLineEdit*& ed, QPushButton*& pick, QPushButton*& clear) {
    ed = new QLineEdit(g);
    ed->setReadOnly(true);
    pick = NewButton(QStringLiteral("..."));
    clear = NewButton(QStringLiteral("X"));
    AddRow(grid, r, caption, ed);
    grid->addWidget(pick, r, 2);
    grid->addWidget(clear, r++, 3, Qt::AlignLeft);
  };
  setRow(QStringLiteral("Мед перс:"), edCsMdPrsSet, btnCsMdPrsSet, btnCsMdPrsSetClear);
  cmbBxCsPrfBd = NewList(grid, r++, QStringLiteral("Профиль койки:"));
  edCsOperCd = new QLineEdit(g);
  btnCsOper = NewButton(QStringLiteral("..."));
  btnCsOperClear = NewButton(QStringLiteral("X"));
  AddRow(grid, r, QStringLiteral("Мед услуга:"), edCsOperCd);
  grid->addWidget(btnCsOper, r, 2);
  grid->addWidget(btnCsOperClear, r++, 3, Qt::AlignLeft);
  setRow(QStringLiteral("Мед перс медуслуги:"), edCsMdPrsSetOper, btnCsMdPrsSetOper, btnCsMdPrsSetOperClear);
  edCsHistPrefix = new QLineEdit(g);
  AddRow(grid, r++, QStringLiteral("Префикс № истории:"), edCsHistPrefix);
  chBxCsInitRec = new QCheckBox(QStringLiteral("Включить подстановку"), g);
  grid->addWidget(chBxCsInitRec, r++, 0, 1, 4);
  auto* btnTopic = NewButton(QStringLiteral("Помощь"));
  grid->addWidget(btnTopic, r++, 3);
  connect(btnTopic, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, HelpTopic("%s::/PrivVar.htm#PrivVar_Stac>main")); });
}

void TfrmPrmUser::BuildContract() {
  QWidget* g;
  QGridLayout* grid;
  NewPage(pgCntrl, QStringLiteral("Договор"), g, grid, QStringLiteral("Параметры ввода записи для договора"));
  int r = 0;
  cmbBxCnUslPriceTp = NewList(grid, r++, QStringLiteral("Вид прейскуранта:"));
  cmbBxCnTpp = NewList(grid, r, QStringLiteral("Вид оплаты:"));
  // NewList returns only the combo box, so its caption is fetched from column 0 of the same row.
  // That is why the counter moves here and not in the call above. UslPriceTpChange greys the
  // caption together with the list.
  lblCnTpp = qobject_cast<QLabel*>(grid->itemAtPosition(r++, 0)->widget());
  cmbBxCnPKnd = NewList(grid, r++, QStringLiteral("Вариант оплаты:"));
  cmbBxCnPodr = NewList(grid, r++, QStringLiteral("Подразделение:"));
  cmbBxCnDoctSpc = NewList(grid, r++, QStringLiteral("Мед перс:"));
  chBxCnInitRec = new QCheckBox(QStringLiteral("Включить подстановку"), g);
  grid->addWidget(chBxCnInitRec, r++, 0, 1, 4);
}

void TfrmPrmUser::BuildExam() {
  QWidget* g;
  QGridLayout* grid;
  NewPage(pgCntrl, QStringLiteral("Случай обследования"), g, grid,
          QStringLiteral("Параметры ввода записи для случая медобследования"));
  int r = 0;
  cmbBxExMdExmTp = NewList(grid, r++, QStringLiteral("Вид обслед:"));
  cmbBxExUsl = NewList(grid, r++, QStringLiteral("Услуга:"));
  cmbBxExPodr = NewList(grid, r++, QStringLiteral("Подразделение:"));
  cmbBxExDoctSpc = NewList(grid, r++, QStringLiteral("Мед перс:"));
  cmbBxExTpp = NewList(grid, r++, QStringLiteral("Вид оплаты:"));
  chBxExInitRec = new QCheckBox(QStringLiteral("Включить подстановку"), g);
  grid->addWidget(chBxExInitRec, r++, 0, 1, 4);
}

void TfrmPrmUser::BuildCrm() {
  auto* page = new QWidget(pgCntrl);
  auto* grid = new QGridLayout(page);
  int r = 0;
  cmbBxCrmDev = new QComboBox(page);
  AddRow(grid, r++, QStringLiteral("Устройство:"), cmbBxCrmDev, 2);
  // This list holds plain texts without item objects, so it is not registered in FLists.
  cmbBxCrmDriver = new QComboBox(page);
  AddRow(grid, r++, QStringLiteral("Версия драйвера:"), cmbBxCrmDriver, 2);
  chBxCrmTestMode = new QCheckBox(QStringLiteral("Тестовый режим"), page);
  grid->addWidget(chBxCrmTestMode, r++, 0, 1, 3);
  btnCrmSetup = NewButton(QStringLiteral("Настройка..."));
  btnCrmCloseShift = NewButton(QStringLiteral("Закрыть смену"));
  btnCrmXReport = NewButton(QStringLiteral("Сформировать X-отчет"));
  btnCrmOFDStat = NewButton(QStringLiteral("Статистика ОФД"));
  btnCrmVersion = NewButton(QStringLiteral("Версия библиотеки"));
  auto* btnTopic = NewButton(QStringLiteral("Помощь"));
  for (QPushButton* b : {btnCrmSetup, btnCrmCloseShift, btnCrmXReport, btnCrmOFDStat, btnCrmVersion, btnTopic})
    grid->addWidget(b, r++, 1);
  grid->setRowStretch(r, 1);
  grid->setColumnStretch(2, 1);
  pgCntrl->addTab(page, QStringLiteral("ККМ"));
  // The device list was made without NewList, because it spans two columns, so it is registered
  // here to have its item objects released.
  FLists.push_back(cmbBxCrmDev);
  connect(btnTopic, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, HelpTopic("%s::/PrivVar.htm#PrivVar_CRM>main")); });
}

bool TfrmPrmUser::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (t == QEvent::FocusOut) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup does not count as leaving the field.
    // Otherwise a message box shown by a check could set off the same check again.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
      // Incremental search takes effect as soon as the box loses the focus, without waiting for
      // OK.
      if (watched == chBxLookupIncLocate) gPrivVar->IsLookupIncLocate = chBxLookupIncLocate->isChecked();
      if (watched == edVisPodrCd) RunClick([this] { PodrCdExit(edVisPodrCd, lblVisPodrName); });
      if (watched == edCsPodrCd) RunClick([this] { PodrCdExit(edCsPodrCd, lblCsPodrName); });
      // DsCdExit reports a bad code by raising, so it goes through RunClick; OperCdExit handles
      // its own errors and is called directly.
      if (watched == edVisDs || watched == edCsDs) RunClick([this, watched] { DsCdExit(static_cast<QLineEdit*>(watched)); });
      if (watched == edVisOperCd || watched == edCsOperCd) OperCdExit(static_cast<QLineEdit*>(watched));
    }
  }
  // The event is passed on in every case, so the controls still do their own focus handling.
  return TFormBase::eventFilter(watched, event);
}

void TfrmPrmUser::ConnectControls() {
  // This list must match the controls tested in eventFilter; a field missing here would not be
  // checked when the user leaves it.
  for (QObject* w : std::initializer_list<QObject*>{chBxLookupIncLocate, edVisPodrCd, edCsPodrCd, edVisDs, edCsDs,
                                                     edVisOperCd, edCsOperCd})
    w->installEventFilter(this);
  // The handlers run through RunClick because many of them raise, such as btnOkClick on a refused
  // code. The function is stored by copy in the connection, so it outlives this method.
  const auto click = [this](QPushButton* b, std::function<void()> f) {
    connect(b, &QPushButton::clicked, this, [this, f] { RunClick(f); });
  };
  click(btnOk, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnHelp, &QPushButton::clicked, this, [] { AppHelpContext(cHelpContext); });
  click(btnAddrDefault, [this] { btnAddrDefaultClick(); });
  click(btnVisPodr, [this] { PodrCdLookup(edVisPodrCd, lblVisPodrName); });
  click(btnCsPodr, [this] { PodrCdLookup(edCsPodrCd, lblCsPodrName); });
  click(btnVisMdPrsSet, [this] { MdPrsSetSelect(msVisit); });
  click(btnCsMdPrsSet, [this] { MdPrsSetSelect(msCourse); });
  click(btnCsMdPrsSetOper, [this] { MdPrsSetSelect(msCourseOper); });
  click(btnVisMdPrsSetClear, [this] { MdPrsSetClear(msVisit); });
  click(btnCsMdPrsSetClear, [this] { MdPrsSetClear(msCourse); });
  click(btnCsMdPrsSetOperClear, [this] { MdPrsSetClear(msCourseOper); });
  click(btnVisDs, [this] { DgnsLookupInto(edVisDs); });
  click(btnCsDs, [this] { DgnsLookupInto(edCsDs); });
  click(btnVisOper, [this] { OperCdLookup(edVisOperCd); });
  click(btnCsOper, [this] { OperCdLookup(edCsOperCd); });
  click(btnVisOperClear, [this] { edVisOperCd->clear(); });
  click(btnCsOperClear, [this] { edCsOperCd->clear(); });
  click(btnVisCntrctAnnx, [this] { CntrctAnnxLookup(); });
  click(btnVisCntrctAnnxClear, [this] { CntrctAnnxClear(); });
  click(btnCrmSetup, [this] { CrmSetupClick(); });
  // The numbers are operation codes handed on to FennickRunOp: 1 closes the shift, 0 makes the X
  // report and 5 shows the OFD statistics. CrmSetupClick uses 4 for the settings.
  click(btnCrmCloseShift, [this] { CrmOpClick(1); });
  click(btnCrmXReport, [this] { CrmOpClick(0); });
  click(btnCrmOFDStat, [this] { CrmOpClick(5); });
  click(btnCrmVersion, [this] { CrmVersionClick(); });
  connect(rdBtnDtWorkUser, &QRadioButton::toggled, dtPckrDtWork, &QWidget::setEnabled);
  connect(chLstBxUslTp, &QListWidget::itemChanged, this, [this] {
    // itemChanged also fires while ShowPublic adds and ticks the items in code; the flag keeps
    // those changes from refilling the service lists each time.
    if (!FFillingUslTp) RunClick([this] { UslTpClick(); });
  });
  // The activated signal comes from a user's choice and not from a selection made in code, so
  // filling the lists on show does not run this. The new group is stored first, then the service
  // list is read again for it.
  connect(cmbBxVisUslGrp, &QComboBox::activated, this, [this] {
    gPrivVar->VisMdUslGrpIdInit = GetCmbBxItemId(cmbBxVisUslGrp);
    FillUsl(cmbBxVisUsl, gPrivVar->VisMdUslGrpIdInit, QStringLiteral("1, 3, 6"), gPrivVar->VisMdUslIdInit);
  });
  connect(cmbBxCsUslGrp, &QComboBox::activated, this, [this] {
    gPrivVar->PrsCsUslGrpIdInit = GetCmbBxItemId(cmbBxCsUslGrp);
    FillUsl(cmbBxCsUsl, gPrivVar->PrsCsUslGrpIdInit, QStringLiteral("2, 5"), gPrivVar->PrsCsUslIdInit);
  });
  // The staff list depends on the department, so it is read again after each choice, with the
  // stored person offered for selection.
  connect(cmbBxCnPodr, &QComboBox::activated, this, [this] {
    gPrivVar->CntrctPodrIdInit = GetCmbBxItemId(cmbBxCnPodr);
    FillDoctSpc(cmbBxCnDoctSpc, gPrivVar->CntrctPodrIdInit, gPrivVar->CntrctDoctSpcIdInit);
  });
  connect(cmbBxExPodr, &QComboBox::activated, this, [this] {
    gPrivVar->MdExmPodrIdInit = GetCmbBxItemId(cmbBxExPodr);
    FillDoctSpc(cmbBxExDoctSpc, gPrivVar->MdExmPodrIdInit, gPrivVar->MdExmDoctSpcIdInit);
  });
  connect(cmbBxCnUslPriceTp, &QComboBox::activated, this, [this] { UslPriceTpChange(); });
}

// ---------------------------------------------------------------- lists

void TfrmPrmUser::Fill(QComboBox* box, const std::function<bool(TStringList&)>& filler, const QVariant& value) {
  CmbBxFreeObjects(box);
  TStringList items;
  // An error is shown but does not stop the caller, so the other lists of the tab are still
  // filled. Whatever was read before the error is still put into the box.
  try {
    filler(items);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  SelectCmbBxItem(box, value);
}

void TfrmPrmUser::FillUsl(QComboBox* box, int uslGrpCd, const QString& sellers, const QVariant& value) {
  // The service types come from the ticked items on the general tab, so that list must be filled
  // before this is called. The sellers text is a fixed list of numbers chosen by each caller.
  const QString types = CheckedUslTps();
  Fill(box, [&](TStringList& l) { return FAppProcObj->FillUslLst(uslGrpCd, types, sellers, -1, true, QDate::currentDate(), l); },
       value);
}

void TfrmPrmUser::FillDoctSpc(QComboBox* box, int podrId, const QVariant& value) {
  // The staff are taken for the working date in gPrivVar, so StorePublic or ShowPublic must have
  // set it for the list to match the date shown.
  Fill(box, [&](TStringList& l) {
    return FAppProcObj->FillDoctSpcLst(podrId, QStringLiteral("-1"), gPrivVar->DtWork, QStringLiteral("-1"), true, l);
  }, value);
}

QString TfrmPrmUser::CheckedUslTps() const {
  TStringList ids;
  GetChLstBxCheckedLst(chLstBxUslTp, ids);
  QStringList list;
  // The numbers are joined as a text list: items 1 and 3 ticked give "1, 3", and no ticks give an
  // empty string.
  for (int i = 0; i < ids.Count(); ++i) list << ids.Strings(i);
  return list.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- show

void TfrmPrmUser::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored. Loading the settings again then would overwrite what the user has typed.
  if (event->spontaneous()) return;
  EnsureServices();
  // The general tab must come first: it sets the working date and ticks the service types that the
  // lists of the later tabs depend on. Each step has its own handler, so a failing tab does not
  // leave the others empty.
  for (const auto& step : {&TfrmPrmUser::ShowPublic, &TfrmPrmUser::ShowVisit, &TfrmPrmUser::ShowCourse,
                           &TfrmPrmUser::ShowContract, &TfrmPrmUser::ShowExam, &TfrmPrmUser::ShowCrm}) {
    try {
      (this->*step)();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  }
  // The department codes are put into the fields by ShowVisit and ShowCourse, so their names can
  // be looked up only now. A stored code that is no longer valid is reported here.
  PodrCdExit(edVisPodrCd, lblVisPodrName);
  PodrCdExit(edCsPodrCd, lblCsPodrName);
}

void TfrmPrmUser::hideEvent(QHideEvent* event) {
  // OK has already copied the selections by now, because btnOkClick sets the modal result as its
  // last step. The next regular show reads the lists again.
  for (QComboBox* box : FLists) CmbBxFreeObjects(box);
  TFormBase::hideEvent(event);
}

// Bold marks an address picked from the directory, which has a number in AddrIdDefault; normal
// type marks free text.
void TfrmPrmUser::ShowAddrDefault(const QString& text, bool bold) {
  edAddrDefault->setText(text);
  QFont f = edAddrDefault->font();
  f.setBold(bold);
  edAddrDefault->setFont(f);
}

void TfrmPrmUser::ShowPublic() {
  TPrivVar& p = *gPrivVar;
  chBxFourDigitYear->setChecked(p.IsFourDigitYear);
  chBxSNILSMask->setChecked(p.IsPrsSNILSEditMaskUse);
  chBxLookupIncLocate->setChecked(p.IsLookupIncLocate);
  chBxPrsScStInCode->setChecked(p.IsPrsScStInCode);
  chBxUslPolicy->setChecked(p.IsUslPolicy);
  chBxAlignCenter->setChecked(p.IsAlignCenter);
  dtPckrDtWork->setDate(p.DtWorkUser);
  (p.DtWorkIndex == 1 ? rdBtnDtWorkUser : rdBtnDtWorkToday)->setChecked(true);
  // The toggled signal fires only on a change, so the date field's state is also set directly in
  // case the button was already checked.
  dtPckrDtWork->setEnabled(p.DtWorkIndex == 1);
  // The working date is worked out again on each show: with index 0 it moves to today even if the
  // program has run past midnight, and with index 1 it is the user's date.
  p.DtWork = p.DtWorkIndex == 1 ? p.DtWorkUser : QDate::currentDate();
  {
    FFillingUslTp = true;
    // The guard lowers the flag even if filling the list raises; if it stayed up, later ticks by
    // the user would be ignored.
    const auto done = qScopeGuard([this] { FFillingUslTp = false; });
    chLstBxUslTp->clear();
    if (gDtMdLookup) gDtMdLookup->FillUslTpList(FUslTpItems);
    for (int i = 0; i < FUslTpItems.Count(); ++i) chLstBxUslTp->AddItem(FUslTpItems.Strings(i), FUslTpItems.Objects(i));
    TStringList ids;
    // The ticks are restored from the stored numbers, after the items exist.
    for (const QString& id : p.UslTpIdLst) ids.Add(id);
    CheckChLstBxItemsByLst(chLstBxUslTp, &ids);
  }
  ShowAddrDefault(p.AddrDescrDefault, p.AddrIdDefault != -1);
}

void TfrmPrmUser::ShowMdPrsSet(TMdPrsSetField field, int id) {
  // The number is kept even when no description is found, so OK does not lose the setting. For -1
  // the description stays Null and the field is shown empty.
  FMdPrsSet[field].Id = id;
  QVariant descr = VarNull();
  if (id != -1 && gDtMdValidate) gDtMdValidate->GetMedPersSetDescr(id, descr);
  FMdPrsSet[field].Edit->setText(VarToStr(descr));
}

void TfrmPrmUser::ShowVisit() {
  TPrivVar& p = *gPrivVar;
  // This query belongs to FAppProcObj and is shared by the steps that follow, so they must finish
  // with it one after another.
  TIBQuery* q = FAppProcObj->Query();
  ShowMdPrsSet(msVisit, p.VisMdMdPrsSetIdInit);
  Fill(cmbBxVisUslGrp, [this](TStringList& l) { return FAppProcObj->FillUslGrpLst(true, l); }, p.VisMdUslGrpIdInit);
  // The third argument limits the services to those for visits; it must stay the same as in the
  // cmbBxVisUslGrp handler and UslTpClick, or the list would change its content after a click.
  FillUsl(cmbBxVisUsl, p.VisMdUslGrpIdInit, QStringLiteral("1, 3, 6"), p.VisMdUslIdInit);
  Fill(cmbBxVisTpp, [this](TStringList& l) { return FAppProcObj->FillTppLst(true, l); }, p.VisMdTppCdInit);
  edVisDs->setText(p.VisMdDSUnCdInit);
  Fill(cmbBxVisDsCh, [this](TStringList& l) { return FAppProcObj->FillDsChLst(true, gPrivVar->DtWork, l); }, p.VisMdDSChCdInit);
  Fill(cmbBxVisGl, [this](TStringList& l) { return FAppProcObj->FillVisGlLst(-1, true, gPrivVar->DtWork, l); },
       p.VisMdVisGlCdInit);
  Fill(cmbBxVisRsltObr, [q](TStringList& l) { return FillRsltObrLst(l, q, true); }, p.VisMdRsltObrIdInit);
  Fill(cmbBxVisIshdZab, [q](TStringList& l) { return FillIshodZabLst(l, q, true); }, p.VisMdIshdZabIdInit);
  Fill(cmbBxVisMdHlpFrm, [this](TStringList& l) { return FAppProcObj->FillMdHlpFrmLst(true, l); }, p.VisMdMdHlpFrmIdInit);
  QString podrCd;
  FAppProcObj->GetPodrCd(p.VisMdPodrIdInit, podrCd);
  edVisPodrCd->setText(podrCd);
  QString annx;
  // The contract number is stored as text; an empty text means no contract and is passed as Null.
  GetCntrctAnnxDescr(q, p.VisMdCntrctAnnxIdInit.isEmpty() ? VarNull() : QVariant(p.VisMdCntrctAnnxIdInit.toInt()), annx);
  edVisCntrctAnnx->setText(annx);
  // The mask is set before the text, so that the stored code is laid out by it.
  edVisOperCd->setInputMask(cOperMask);
  edVisOperCd->setText(p.VisUslOperCdInit);
  chBxVisInitRec->setChecked(p.IsVisMdInitRec);
  chBxVisGetDSChar->setChecked(p.IsVisMdGetDSCharCd);
  // A stored variant other than 0 or 1 has no button, so it checks nothing.
  if (QAbstractButton* b = rdGrpVisUslSel->button(p.VisMdUslSelVariant)) b->setChecked(true);
  const bool dispUch = gGlbVar && gGlbVar->UseDispUch;
  // When the global option is off, the setting itself is cleared, not just the box, and the next
  // OK saves it as off.
  if (!dispUch) p.IsVisMdCheckPrsDspUch = false;
  chBxVisCheckDspUch->setChecked(p.IsVisMdCheckPrsDspUch);
  chBxVisCheckDspUch->setEnabled(dispUch);
}

void TfrmPrmUser::ShowCourse() {
  TPrivVar& p = *gPrivVar;
  TIBQuery* q = FAppProcObj->Query();
  ShowMdPrsSet(msCourse, p.PrsCsMdPrsSetIdInit);
  edCsDs->setText(p.PrsCsDSUnCdInit);
  Fill(cmbBxCsUslGrp, [this](TStringList& l) { return FAppProcObj->FillUslGrpLst(true, l); }, p.PrsCsUslGrpIdInit);
  // The course services use their own fixed list, which must match the cmbBxCsUslGrp handler and
  // UslTpClick.
  FillUsl(cmbBxCsUsl, p.PrsCsUslGrpIdInit, QStringLiteral("2, 5"), p.PrsCsUslIdInit);
  Fill(cmbBxCsTpp, [this](TStringList& l) { return FAppProcObj->FillTppLst(false, l); }, p.PrsCsTppCdInit);
  // The list has no empty item: a kind not set shows no selection (and stays unset on OK).
  if (GetCmbBxItemId(cmbBxCsTpp) != p.PrsCsTppCdInit) cmbBxCsTpp->setCurrentIndex(-1);
  Fill(cmbBxCsRsltObr, [q](TStringList& l) { return FillRsltObrLst(l, q, true); }, p.PrsCsRsltObrIdInit);
  Fill(cmbBxCsIshdZab, [q](TStringList& l) { return FillIshodZabLst(l, q, true); }, p.PrsCsIshdZabIdInit);
  Fill(cmbBxCsMdHlpFrm, [this](TStringList& l) { return FAppProcObj->FillMdHlpFrmLst(true, l); }, p.PrsCsMdHlpFrmIdInit);
  Fill(cmbBxCsPrfBd, [this](TStringList& l) { return FAppProcObj->FillPrfBedLst(true, gPrivVar->DtWork, l); },
       p.PrsCsPrfBdIdInit);
  // The course keeps its department as the typed code, unlike the visit, which stores the number
  // and has to look the code up.
  edCsPodrCd->setText(p.PrsCsPodrCdJoinInit);
  edCsOperCd->setInputMask(cOperMask);
  edCsOperCd->setText(p.PrsCsOperCdInit);
  ShowMdPrsSet(msCourseOper, p.PrsCsMdPrsSetIdOperInit);
  edCsHistPrefix->setText(p.PrsCsHistNmbPrefixInit);
  chBxCsInitRec->setChecked(p.IsPrsCsInitRec);
  Fill(cmbBxCsFormTp, [this](TStringList& l) { return FAppProcObj->FillPrsCsFormTpLst(l); }, p.PrsCsFormTpId);
}

void TfrmPrmUser::ShowContract() {
  TPrivVar& p = *gPrivVar;
  Fill(cmbBxCnUslPriceTp, [](TStringList& l) { return FillUslPriceTpLst(l, true); }, p.CntrctUslPriceTpIdInit);
  Fill(cmbBxCnTpp, [this](TStringList& l) { return FAppProcObj->FillTppLst(true, l); }, p.CntrctTppIdInit);
  Fill(cmbBxCnPKnd, [this](TStringList& l) { return FAppProcObj->FillPayKindLst(true, l); }, p.CntrctPKndIdInit);
  Fill(cmbBxCnPodr, [this](TStringList& l) { return FAppProcObj->FillPodrLst(gPrivVar->LPUId, true, l); },
       p.CntrctPodrIdInit);
  // The staff list is read for the stored department, the same value that was just offered to the
  // department list.
  FillDoctSpc(cmbBxCnDoctSpc, p.CntrctPodrIdInit, p.CntrctDoctSpcIdInit);
  chBxCnInitRec->setChecked(p.IsCntrctInitRec);
}

void TfrmPrmUser::ShowExam() {
  TPrivVar& p = *gPrivVar;
  Fill(cmbBxExMdExmTp, [this](TStringList& l) { return FAppProcObj->FillMdExmTpLst(true, l); }, p.MdExmTpIdInit);
  // This tab has no group field; the group comes from the global settings, or is -1 when they are
  // not loaded.
  FillUsl(cmbBxExUsl, gGlbVar ? gGlbVar->UslgrpCdAmbul : -1, QStringLiteral("3"), p.MdExmUslIdInit);
  Fill(cmbBxExPodr, [this](TStringList& l) { return FAppProcObj->FillPodrLst(gPrivVar->LPUId, true, l); },
       p.MdExmPodrIdInit);
  FillDoctSpc(cmbBxExDoctSpc, p.MdExmPodrIdInit, p.MdExmDoctSpcIdInit);
  Fill(cmbBxExTpp, [this](TStringList& l) { return FAppProcObj->FillTppLst(true, l); }, p.PrsSlTppCdInit);
  chBxExInitRec->setChecked(p.IsMdExmInitRec);
}

void TfrmPrmUser::ShowCrm() {
  cmbBxCrmDriver->clear();
  for (const char* v : cDriverVersions) cmbBxCrmDriver->addItem(QString::fromUtf8(v));
  const int version = gCRMPrm.DriverVersion;
  // A stored version outside the table, such as 4, selects nothing; StoreCrm then leaves the
  // number as it was.
  cmbBxCrmDriver->setCurrentIndex(version >= 0 && version < cmbBxCrmDriver->count() ? version : -1);
  chBxCrmTestMode->setChecked(gCRMPrm.TestMode);
  Fill(cmbBxCrmDev, [this](TStringList& l) { return FAppProcObj->FillCrmDevLst(true, l); }, gCRMPrm.CRMDevId);
}

// ---------------------------------------------------------------- OK

void TfrmPrmUser::btnOkClick() {
  // The Store steps come before any writing. A refused code raises in StoreVisit or StoreCourse
  // and skips the rest, so neither file is written and the dialog stays open.
  StorePublic();
  StoreVisit();
  StoreCourse();
  StoreContract();
  StoreExam();
  StoreCrm();
  gPrivVar->Save(PrivFile("PRIVVARS.INI"));
  // Written now too, so the register settings survive an abnormal end.
  gCRMPrm.SaveToIni(QLatin1String(cCRMPrmSection), PrivFile(cCRMPrmIniName));
  // Accepting comes last, because hiding the dialog releases the list items that the Store steps
  // read.
  SetModalResult(QDialog::Accepted);
}

void TfrmPrmUser::StorePublic() {
  TPrivVar& p = *gPrivVar;
  p.IsFourDigitYear = chBxFourDigitYear->isChecked();
  // The mask is derived from the box each time, so the two settings cannot drift apart.
  p.DtEditMask = p.IsFourDigitYear ? cMaskFourDigits : cMaskTwoDigits;
  p.IsPrsSNILSEditMaskUse = chBxSNILSMask->isChecked();
  // The field is the source of the address text here, whether it came from the directory or was
  // typed; btnAddrDefaultClick has already stored the number.
  p.AddrDescrDefault = edAddrDefault->text();
  p.IsLookupIncLocate = chBxLookupIncLocate->isChecked();
  TakeUslTps();
  // With no button checked the group reports -1, which is treated as today.
  p.DtWorkIndex = rdGrpDtWork->checkedId() == 1 ? 1 : 0;
  // With today chosen, DtWorkUser is left alone, so the user's other date is still there when the
  // choice is switched back.
  if (p.DtWorkIndex == 0) {
    p.DtWork = QDate::currentDate();
  } else {
    p.DtWorkUser = dtPckrDtWork->date();
    p.DtWork = p.DtWorkUser;
  }
  p.IsPrsScStInCode = chBxPrsScStInCode->isChecked();
  p.IsUslPolicy = chBxUslPolicy->isChecked();
  p.IsAlignCenter = chBxAlignCenter->isChecked();
}

void TfrmPrmUser::StoreVisit() {
  TPrivVar& p = *gPrivVar;
  p.VisMdMdPrsSetIdInit = FMdPrsSet[msVisit].Id;
  // TakeSelected leaves the old setting when nothing is selected, so a list that failed to load
  // does not wipe the stored value.
  TakeSelected(cmbBxVisUslGrp, p.VisMdUslGrpIdInit);
  TakeSelected(cmbBxVisUsl, p.VisMdUslIdInit);
  TakeSelected(cmbBxVisTpp, p.VisMdTppCdInit);
  // The check raises on a bad code and also puts the field into upper case, so it must come before
  // the code is read on the next line.
  DsCdExit(edVisDs);
  p.VisMdDSUnCdInit = DgnsEditCode(edVisDs);
  TakeSelected(cmbBxVisGl, p.VisMdVisGlCdInit);
  TakeSelected(cmbBxVisRsltObr, p.VisMdRsltObrIdInit);
  TakeSelected(cmbBxVisIshdZab, p.VisMdIshdZabIdInit);
  TakeSelected(cmbBxVisMdHlpFrm, p.VisMdMdHlpFrmIdInit);
  TakeSelected(cmbBxVisDsCh, p.VisMdDSChCdInit);
  // A wrong department code raises here, before it is turned into a number. An empty field is
  // accepted and stored as -1.
  CheckPodrCd(edVisPodrCd);
  const QString podrCd = edVisPodrCd->text().trimmed();
  p.VisMdPodrIdInit = podrCd.isEmpty() ? -1 : FAppProcObj->GetPodrIdByCd(podrCd, gPrivVar->LPUId);
  p.VisUslOperCdInit = CheckOperCd(edVisOperCd);
  p.IsVisMdInitRec = chBxVisInitRec->isChecked();
  p.IsVisMdGetDSCharCd = chBxVisGetDSChar->isChecked();
  // A disabled box counts as off, which agrees with ShowVisit when the global option is not in
  // use.
  p.IsVisMdCheckPrsDspUch = chBxVisCheckDspUch->isEnabled() && chBxVisCheckDspUch->isChecked();
  p.VisMdUslSelVariant = rdGrpVisUslSel->checkedId() == 1 ? 1 : 0;
}

void TfrmPrmUser::StoreCourse() {
  TPrivVar& p = *gPrivVar;
  p.PrsCsMdPrsSetIdInit = FMdPrsSet[msCourse].Id;
  // As for the visit, the diagnosis is checked and put into upper case before it is stored.
  DsCdExit(edCsDs);
  p.PrsCsDSUnCdInit = DgnsEditCode(edCsDs);
  TakeSelected(cmbBxCsUslGrp, p.PrsCsUslGrpIdInit);
  TakeSelected(cmbBxCsUsl, p.PrsCsUslIdInit);
  TakeSelected(cmbBxCsTpp, p.PrsCsTppCdInit);
  TakeSelected(cmbBxCsRsltObr, p.PrsCsRsltObrIdInit);
  TakeSelected(cmbBxCsIshdZab, p.PrsCsIshdZabIdInit);
  TakeSelected(cmbBxCsMdHlpFrm, p.PrsCsMdHlpFrmIdInit);
  TakeSelected(cmbBxCsPrfBd, p.PrsCsPrfBdIdInit);
  // The check comes before the code is stored, so a refused code leaves the earlier setting in
  // place.
  CheckPodrCd(edCsPodrCd);
  p.PrsCsPodrCdJoinInit = edCsPodrCd->text();
  p.PrsCsOperCdInit = CheckOperCd(edCsOperCd);
  // The set for the operation is separate from the course's own set, although both are picked by
  // the same department.
  p.PrsCsMdPrsSetIdOperInit = FMdPrsSet[msCourseOper].Id;
  p.PrsCsHistNmbPrefixInit = edCsHistPrefix->text();
  p.IsPrsCsInitRec = chBxCsInitRec->isChecked();
  TakeSelected(cmbBxCsFormTp, p.PrsCsFormTpId);
}

void TfrmPrmUser::StoreContract() {
  TPrivVar& p = *gPrivVar;
  // No list, no selection or an item without a value: none.
  p.CntrctUslPriceTpIdInit = GetCmbBxItemId(cmbBxCnUslPriceTp);
  // UslPriceTpChange clears this list when it disables it, so no kind of payment is stored for
  // those price lists.
  p.CntrctTppIdInit = GetCmbBxItemId(cmbBxCnTpp);
  p.CntrctPKndIdInit = GetCmbBxItemId(cmbBxCnPKnd);
  p.CntrctPodrIdInit = GetCmbBxItemId(cmbBxCnPodr);
  p.CntrctDoctSpcIdInit = GetCmbBxItemId(cmbBxCnDoctSpc);
  p.IsCntrctInitRec = chBxCnInitRec->isChecked();
}

void TfrmPrmUser::StoreExam() {
  TPrivVar& p = *gPrivVar;
  p.MdExmTpIdInit = GetCmbBxItemId(cmbBxExMdExmTp);
  p.MdExmPodrIdInit = GetCmbBxItemId(cmbBxExPodr);
  p.MdExmDoctSpcIdInit = GetCmbBxItemId(cmbBxExDoctSpc);
  p.MdExmUslIdInit = GetCmbBxItemId(cmbBxExUsl);
  // Only the kind of payment keeps its old value when nothing is selected; the other lists of this
  // tab store none in that case.
  TakeSelected(cmbBxExTpp, p.PrsSlTppCdInit);
  p.IsMdExmInitRec = chBxExInitRec->isChecked();
}

void TfrmPrmUser::StoreCrm() {
  // A version the list does not offer (none selected) stays as it was.
  const int version = cmbBxCrmDriver->currentIndex();
  if (version >= 0) gCRMPrm.DriverVersion = version;
  // Entries 1 to 3 need the version-10 driver file. A missing file gives a message only; the
  // choice is still stored.
  if (version >= 1 && version <= 3 && !Crm10DriverExists()) ShowErrorMsg(Crm10DriverMissingText());
  gCRMPrm.CRMDevId = GetCmbBxItemId(cmbBxCrmDev);
  gCRMPrm.TestMode = chBxCrmTestMode->isChecked();
}

// ---------------------------------------------------------------- codes

void TfrmPrmUser::CheckPodrCd(QLineEdit* edit) const {
  // Unlike PodrCdExit, this raises on a wrong code, so that OK stops. An empty field passes.
  const QString code = edit->text().trimmed();
  if (code.isEmpty()) return;
  TPrmVar prm;
  QString err;
  if (!gDtMdValidate->ValidatePodrCd(gPrivVar->LPUId, code, true, prm, err)) throw Exception(err);
}

void TfrmPrmUser::PodrCdExit(QLineEdit* edit, QLabel* name) {
  const QString code = edit->text().trimmed();
  // The name is cleared first, so an empty or refused code never keeps the name of an earlier one.
  name->clear();
  if (code.isEmpty() || !gDtMdValidate) return;
  // A typed code must be one of the institution's departments.
  TPrmVar prm;
  QString err;
  if (gDtMdValidate->ValidatePodrCd(gPrivVar->LPUId, code, true, prm, err)) {
    name->setText(VarToStr(prm.PodrNameJoin));
    return;
  }
  // The message is shown and the focus goes back to the field, but the wrong text stays there for
  // the user to correct; OK checks it again through CheckPodrCd.
  ShowErrorMsg(err);
  edit->setFocus();
}

void TfrmPrmUser::PodrCdLookup(QLineEdit* edit, QLabel* name) {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetPodrLookupQry(gPrivVar->LPUId, keyIdx, caption);
  if (!q) return;
  // The typed code is passed in as the lookup's starting value and the same variable brings the
  // choice back. When the lookup returns false the field is left alone.
  const QString code = edit->text().trimmed();
  QVariant value = code.isEmpty() ? VarNull() : QVariant(code);
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edit->setText(VarToStr(value));
  // The same check as on leaving the field fills in the department's name for the picked code.
  PodrCdExit(edit, name);
}

void TfrmPrmUser::DsCdExit(QLineEdit* edit) {
  const QString code = DgnsEditCode(edit).trimmed();
  if (code.isEmpty() || !gDtMdValidate) return;
  // The text is rewritten only when it has lower-case letters, so a correct field is not touched.
  // The check below gets the upper-case code in either case.
  if (code != code.toUpper()) edit->setText(edit->text().toUpper());
  TPrmVar prm;
  QString err;
  // Raising leaves the reporting to the caller: on leaving the field this is RunClick, and on OK
  // it also stops the saving.
  if (!gDtMdValidate->ValidateDgnsCd(code.toUpper(), false, prm, err)) throw Exception(err);
}

QString OperCdEditText(const QLineEdit* edit) {
  QString code = edit->displayText().remove(QLatin1Char('_')).remove(QLatin1Char(' '));
  if (code.endsWith(QLatin1Char('.'))) code.chop(1);
  return code;
}

QString TfrmPrmUser::CheckOperCd(QLineEdit* edit) const {
  TOper oper(DtMdObj);
  oper.SetOperCd(OperCdEditText(edit).trimmed());
  // The code has to be found for the working date, not just exist. The result is the code held by
  // the lookup object, which StoreVisit and StoreCourse save.
  if (!oper.FindByCdOnDate(gPrivVar->DtWork)) throw Exception(oper.LastError());
  return oper.OperCd();
}

// This wraps CheckOperCd for use while editing: the error is shown, the focus returns to the field
// and the result is false. On OK CheckOperCd is called directly, so its exception stops the
// saving.
bool TfrmPrmUser::OperCdExit(QLineEdit* edit) {
  try {
    CheckOperCd(edit);
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось проверить код операции"), e);
    edit->setFocus();
    return false;
  }
}

void TfrmPrmUser::OperCdLookup(QLineEdit* edit) {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetOperLookupQry(-1, -1, -1, gPrivVar->DtWork, keyIdx, caption);
  if (!q) return;
  const QString code = OperCdEditText(edit);
  QVariant value = code.isEmpty() ? VarNull() : QVariant(code);
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edit->setText(VarToStr(value));
  // The picked code goes through the same check as a typed one.
  OperCdExit(edit);
}

void TfrmPrmUser::CntrctAnnxLookup() {
  Word keyIdx = 0;
  TIBQuery* q = gDtMdLookup->GetCntrctAnnxLookupQry(gPrivVar->LPUId, false, QDate(), QDate(), false, -1, VarNull(),
                                                    false, -1, keyIdx);
  if (!q) return;
  const QString cur = gPrivVar->VisMdCntrctAnnxIdInit;
  QVariant value = cur.isEmpty() ? VarNull() : QVariant(cur.toInt());
  if (!ShowLookupEh(q, value, QStringLiteral("Список договоров"), false, keyIdx)) return;
  // The choice goes into the setting at once, since the field shows only a description and there
  // is no other place that holds the number. An emptied choice is stored as an empty text.
  gPrivVar->VisMdCntrctAnnxIdInit = VarIsClear(value) ? QString() : VarToStr(value);
  QString text;
  GetCntrctAnnxDescr(FAppProcObj->Query(), value, text);
  edVisCntrctAnnx->setText(text);
}

void TfrmPrmUser::CntrctAnnxClear() {
  // The stored number and the shown text are cleared together, so that the field never describes a
  // contract that is no longer set.
  gPrivVar->VisMdCntrctAnnxIdInit.clear();
  edVisCntrctAnnx->clear();
}

// ---------------------------------------------------------------- staff sets

void TfrmPrmUser::MdPrsSetSelect(TMdPrsSetField field) {
  TMdPrsSet& f = FMdPrsSet[field];
  // The filter stays "-1" when the department field is empty or its code is not accepted, so a
  // wrong code does not block the choice of a set.
  QString podrFilter = QStringLiteral("-1");
  const QString code = f.PodrEdit->text().trimmed();
  TPrmVar prm;
  QString err;
  if (!code.isEmpty() && gDtMdValidate->ValidatePodrCd(gPrivVar->LPUId, code, false, prm, err) && !VarIsClear(prm.PodrId))
    podrFilter = VarToStr(prm.PodrId);
  // The working copy starts from the present set, or from Null when the number is -1. FMdPrsSet
  // changes only if the selection is confirmed.
  TMedPersSet set(FQry, DtMdObj, gPrivVar->LPUId, f.Id == -1 ? VarNull() : QVariant(f.Id), podrFilter,
                  gPrivVar->DtWork, VarNull());
  if (!SelectMedPersSet(DtMdObj, set)) return;
  // A confirmed selection without a set number means the set was emptied, so it is handled like
  // the clear button.
  if (VarIsClear(set.SetId()))
    MdPrsSetClear(field);
  else
    ShowMdPrsSet(field, VarToIntDef(set.SetId(), -1));
}

// This changes the dialog's state only; the setting becomes -1 when OK stores it.
void TfrmPrmUser::MdPrsSetClear(TMdPrsSetField field) {
  FMdPrsSet[field].Id = -1;
  FMdPrsSet[field].Edit->clear();
}

// ---------------------------------------------------------------- general tab

void TfrmPrmUser::TakeUslTps() {
  TStringList ids;
  GetChLstBxCheckedLst(chLstBxUslTp, ids);
  // The stored list is emptied and rebuilt, so types that are no longer ticked drop out.
  gPrivVar->UslTpIdLst.clear();
  for (int i = 0; i < ids.Count(); ++i) gPrivVar->UslTpIdLst << ids.Strings(i);
}

void TfrmPrmUser::UslTpClick() {
  TakeUslTps();
  // Both service lists are filtered by the ticked types, so they are read again after any tick. No
  // old service is offered for selection, since its type may have just been unticked.
  FillUsl(cmbBxVisUsl, gPrivVar->VisMdUslGrpIdInit, QStringLiteral("1, 3, 6"), VarNull());
  FillUsl(cmbBxCsUsl, gPrivVar->PrsCsUslGrpIdInit, QStringLiteral("2, 5"), VarNull());
  // Nothing is left selected, whatever Fill chose for the Null value; the user has to pick a
  // service from the new list.
  cmbBxVisUsl->setCurrentIndex(-1);
  cmbBxCsUsl->setCurrentIndex(-1);
}

void TfrmPrmUser::UslPriceTpChange() {
  // The kind of payment applies to price list type 1 only. For another type the list is cleared
  // before it is disabled, so that no hidden choice is stored.
  const bool single = GetCmbBxItemId(cmbBxCnUslPriceTp) == 1;
  if (!single) cmbBxCnTpp->setCurrentIndex(-1);
  cmbBxCnTpp->setEnabled(single);
  lblCnTpp->setEnabled(single);
}

void TfrmPrmUser::btnAddrDefaultClick() {
  std::unique_ptr<TfrmAddr> dlg(TfrmAddr::Create(this, DtMdObj));
  dlg->setWindowTitle(QStringLiteral("Общая часть адреса по умолчанию"));
  // The stored -1 becomes Null, which the address dialog uses for no address.
  dlg->AddrId = gPrivVar->AddrIdDefault == -1 ? VarNull() : QVariant(gPrivVar->AddrIdDefault);
  dlg->SetAddrDescr(edAddrDefault->text());
  dlg->SetUseKladrDefault(false);
  TAddrControls& c = dlg->Ctl;
  // The default is only the common part of an address, so the street controls and the house part
  // are hidden. Controls that do not exist in the dialog are skipped by the null check.
  const int strt = int(TAddrLevel::Strt);
  for (QWidget* w : std::initializer_list<QWidget*>{c.Label[strt], c.Name[strt], c.Socr[strt], c.Pick[strt], c.UpdAddrPlc,
                                                    c.lblStrtPict, c.StrtPict, c.btnStrtExt, c.FirstPos,
                                                    dlg->btnAddrDefault})
    if (w) w->hide();
  dlg->SetHouseVisible(false);
  const bool ok = dlg->exec() == QDialog::Accepted;
  btnAddrDefault->setFocus();
  if (!ok) return;
  // Only an address taken from the directory has a number. It is stored at once and the text is
  // built from that number, with the remaining parts given as Null.
  if (dlg->chBxUseKladr->isChecked() && !VarIsClear(dlg->AddrId)) {
    gPrivVar->AddrIdDefault = VarToIntDef(dlg->AddrId, -1);
    gPrivVar->AddrDescrDefault = dlg->AddrDescr;
    ShowAddrDefault(gDtMdAddr->FormatAddrText(dlg->AddrId, VarNull(), VarNull(), VarNull(), VarNull(), VarNull(),
                                              VarNull(), VarNull(), QString()),
                    true);
  } else {
    // A free-text address drops the number; its text reaches AddrDescrDefault on OK, when
    // StorePublic reads the field.
    gPrivVar->AddrIdDefault = -1;
    ShowAddrDefault(dlg->AddrDescr, false);
  }
}

// ---------------------------------------------------------------- cash register

void TfrmPrmUser::TakeCrmLists() {
  // Cash register operations must use the device and driver now shown, so both are copied to the
  // settings before OK. They are not written to the file here.
  if (cmbBxCrmDriver->currentIndex() >= 0) gCRMPrm.DriverVersion = cmbBxCrmDriver->currentIndex();
  gCRMPrm.CRMDevId = GetCmbBxItemId(cmbBxCrmDev);
}

void TfrmPrmUser::CrmSetupClick() {
  TakeCrmLists();
  // Version 0 is the v.8 driver, whose settings open through operation 4. Later versions end in
  // the message below.
  if (gCRMPrm.DriverVersion == 0) {
    TCashCheck check;
    FennickRunOp(DtMdObj ? DtMdObj->Database() : nullptr, 4, &check, 0);
    return;
  }
  // The version-10 driver's own settings window belongs to the maker's
  // library, which this build does not bind.
  ShowInfoMsg(QStringLiteral("Драйвер ККМ версии 10 не предоставляет окна настройки."));
}

void TfrmPrmUser::CrmOpClick(int op) {
  try {
    // The cashier's password, name and INN come from the grant record of the logged-in user. If
    // reading it fails, the exception skips the operation, so the register is not started without
    // a cashier.
    TUsGrant grant(DtMdObj);
    LoadUserGrant(grant, gPrivVar->UserName);
    TCashCheck check;
    check.SetCashierPassword(grant.CrmPassword());
    check.SetCashierName(grant.UserDescr());
    check.SetCashierInn(grant.UserInn());
    // The choice on the tab is taken just before the run, so a device picked a moment ago is the
    // one used.
    TakeCrmLists();
    FennickRunOp(DtMdObj ? DtMdObj->Database() : nullptr, std::uint8_t(op), &check, 0);
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось выполнить операцию с кассовым аппаратом"), e);
  }
}

void TfrmPrmUser::CrmVersionClick() {
  // The file must exist before its version can be read.
  if (!Crm10DriverExists()) return ShowErrorMsg(Crm10DriverMissingText());
  const QString path = Crm10DriverFileName();
  QStringList info;
  const QString version = FileVersionInfoList(path, info);
  // When no version text is found, the first line of the file information is shown instead;
  // value(0) gives an empty text if that list is empty too.
  ShowInfoMsg(QStringLiteral("Файл: %1 Версия: %2").arg(path, version.isEmpty() ? info.value(0) : version));
}
