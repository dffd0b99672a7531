/*
 * Edits one request: its header, the items, the services calculated from them, and two case lists,
 * the calculated one and the working one. The constructor builds the actions first and then the
 * pages; the first show opens the request in the data module and binds the controls and grids to
 * its datasets. Controls carry their field name as a property, so binding is one pass over the
 * child widgets. Nearly every change ends in UpdateActions, which derives the enabled state of the
 * actions from the datasets, the focus and the current list. SaveAndReopen is the common way to
 * write changes: it saves, reopens by the id and binds the grids again.
 */
#include "RequestEdt.h"
#include "EdtControls.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRequestEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "FormActions.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "RequestItmEdt.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnRqst.h"
#include "VarUtils.h"
#include "WinMsg.h"
#include "WaitCursor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace {
// Names of the dynamic properties that controls carry: the field for BindControls to attach, and
// the number by which FocusedTag tells the lookup edits apart.
const char* const cBoundField = "BoundField";
const char* const cTag = "Tag";
// The contract form is found by this name in the form registry. When it isn't registered, the
// contract actions stay disabled and show a hint.
const QString cCntrctEdtClass = QStringLiteral("TfrmCntrctEdt");
constexpr int cCustomerJob = 1;


// NoFocus is essential: the lookup and clear actions work on the focused edit, and a button that
// took the focus on a click would leave them with nothing to act on.
QToolButton* NewToolButton(QWidget* owner, QAction* action, bool textOnly = true) {
  auto* b = new QToolButton(owner);
  b->setDefaultAction(action);
  b->setFocusPolicy(Qt::NoFocus);
  if (textOnly) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// QPushButton has no default action, so the link is made by hand: a click triggers the action, and
// a change of the action copies its enabled state. Text and tool tip are copied once, so they must
// be set on the action before this call.
QPushButton* NewActionButton(QWidget* owner, const char* name, QAction* action) {
  auto* b = new QPushButton(action->text(), owner);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(action->toolTip());
  QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
  return b;
}

// A button opening a menu of the actions (a null one is a separator).
QToolButton* NewMenuButton(QWidget* owner, const char* name, const QString& text, const QList<QAction*>& actions) {
  // The menu belongs to the button, while the actions keep their own owner, so one action can
  // stand in several menus.
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setPopupMode(QToolButton::InstantPopup);
  auto* m = new QMenu(b);
  for (QAction* a : actions) {
    if (a) m->addAction(a);
    else m->addSeparator();
  }
  b->setMenu(m);
  return b;
}

// Puts widgets side by side for one form row. The first gets stretch 1 and the others 0, so with
// an edit and a "..." button the edit takes the spare width.
QWidget* Row(QWidget* owner, std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget(owner);
  auto* lay = new QHBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  bool first = true;
  for (QWidget* x : widgets) {
    lay->addWidget(x, first ? 1 : 0);
    first = false;
  }
  return w;
}
}  // namespace

// The actions are created before the pages because the Build methods put them on buttons and
// menus. No data is read here; that waits for FormShow, when the module and the request id are
// known.
TfrmRequestEdt::TfrmRequestEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRequestEdt"));
  setWindowTitle(QStringLiteral("Редактирование заявки"));
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(11);

  actApply = Action(QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A), nullptr,
                    &TfrmRequestEdt::actApplyExecute);
  actApply->setToolTip(QStringLiteral("Записать изменения и сохранить форму открытой"));
  actApplyAndClose = Action(QStringLiteral("Применить и закрыть"), "actApplyAndClose", QKeySequence(), nullptr,
                            &TfrmRequestEdt::actApplyAndCloseExecute);
  actApplyAndClose->setToolTip(QStringLiteral("Записать изменения и закрыть форму"));
  actLookup = Action(QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return), nullptr,
                     &TfrmRequestEdt::actLookupExecute);
  // Takes the address of the member and not its value, because the edits are created later in
  // BuildMain. The pointer is followed only when the action runs. Focusing the edit first is what
  // makes actLookupExecute choose the matching lookup.
  const auto lookupOf = [this](const char* name, QLineEdit** edit) {
    QAction* a = NewRunAction(this, QStringLiteral("..."), name, QKeySequence(), nullptr, [this, edit] {
      (*edit)->setFocus();
      actLookupExecute();
    });
    a->setToolTip(QStringLiteral("Вызов справочника"));
    a->setIconText(QStringLiteral("..."));  // the derived button text drops the dots
    return a;
  };
  actLookupJob = lookupOf("actLookupJob", &dbEdJobCdJoin);
  actLookupTypePay = lookupOf("actLookupTypePay", &dbEdTppId);
  actLookupCntrctAnnx = lookupOf("actLookupCntrctAnnx", &dbEdCntrctAnnx);
  actFieldClear = Action(QStringLiteral("Очистить поле"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                         "FIELDCLEAR", &TfrmRequestEdt::actFieldClearExecute);
  // Moves the focus to the contract edit first, so that actFieldClearExecute sees tag 2 and clears
  // the contract annex, whatever was focused before.
  actCntrctAnnxClear = NewRunAction(this, QStringLiteral("Очистить"), "actCntrctAnnxClear", QKeySequence(), "FIELDCLEAR",
                                    [this] {
                                      dbEdCntrctAnnx->setFocus();
                                      actFieldClearExecute();
                                    });
  actCntrctAnnxClear->setToolTip(QStringLiteral("Очистить поле \"Договор\""));
  actCntrctIns = Action(QStringLiteral("Создать"), "actCntrctIns", QKeySequence(), "DATASETINSERT",
                        &TfrmRequestEdt::actCntrctInsExecute);
  actCntrctIns->setToolTip(QStringLiteral("Создать новый договор"));
  actCntrctEdt = Action(QStringLiteral("Изменить"), "actCntrctEdt", QKeySequence(), "DATASETEDIT",
                        &TfrmRequestEdt::actCntrctEdtExecute);
  actCntrctEdt->setToolTip(QStringLiteral("Изменить договор"));
  actRqstItmIns = Action(QStringLiteral("Добавить"), "actRqstItmIns", QKeySequence(), "DATASETINSERT",
                         &TfrmRequestEdt::actRqstItmInsExecute);
  actRqstItmIns->setToolTip(QStringLiteral("Добавить элемент"));
  actRqstItmEdt = Action(QStringLiteral("Изменить"), "actRqstItmEdt", QKeySequence(), "DATASETEDIT",
                         &TfrmRequestEdt::actRqstItmEdtExecute);
  actRqstItmEdt->setToolTip(QStringLiteral("Изменить элемент"));
  actRqstItmDel = Action(QStringLiteral("Удалить"), "actRqstItmDel", QKeySequence(), "DATASETDELETE",
                         &TfrmRequestEdt::actRqstItmDelExecute);
  actRqstItmDel->setToolTip(QStringLiteral("Удалить элемент"));
  actRqstItmRefresh = Action(QStringLiteral("Обновить"), "actRqstItmRefresh", QKeySequence(), "REFRESH",
                             &TfrmRequestEdt::actRqstItmRefreshExecute);
  actRqstUslCalc = Action(QStringLiteral("Рассчитать"), "actRqstUslCalc", QKeySequence(), nullptr,
                          &TfrmRequestEdt::actRqstUslCalcExecute);
  actRqstUslCalc->setToolTip(QStringLiteral("Рассчитать список услуг для заявки"));
  actRqstUslRefresh = Action(QStringLiteral("Обновить"), "actRqstUslRefresh", QKeySequence(), "REFRESH",
                             &TfrmRequestEdt::actRqstUslRefreshExecute);
  actRqstUslRefresh->setToolTip(QStringLiteral("Обновить НД"));
  actPrsSlIns = Action(QStringLiteral("Создать новый случай"), "actPrsSlIns", QKeySequence(), "DATASETINSERT",
                       &TfrmRequestEdt::actPrsSlInsExecute);
  actPrsSlIns->setToolTip(QStringLiteral("Создать новый случай обследования"));
  actPrsSlInsToRqst = Action(QStringLiteral("Выбрать случай из существующих"), "actPrsSlInsToRqst", QKeySequence(), nullptr,
                             &TfrmRequestEdt::actPrsSlInsToRqstExecute);
  actPrsSlInsToRqst->setToolTip(QStringLiteral("Выбрать случай обследования"));
  actPrsSlEdt = Action(QStringLiteral("Изменить"), "actPrsSlEdt", QKeySequence(), "DATASETEDIT",
                       &TfrmRequestEdt::actPrsSlEdtExecute);
  actPrsSlMdExmExec = Action(QStringLiteral("Ввод результатов"), "actPrsSlMdExmExec", QKeySequence(), nullptr,
                             &TfrmRequestEdt::actPrsSlMdExmExecExecute);
  actPrsSlClose = Action(QStringLiteral("Закрыть случай"), "actPrsSlClose", QKeySequence(Qt::CTRL | Qt::Key_F2), nullptr,
                         &TfrmRequestEdt::actPrsSlCloseExecute);
  actPrsSlClose->setToolTip(QStringLiteral("Закрыть случай обследования"));
  actPrsSlClear = Action(QStringLiteral("Отменить закрытие"), "actPrsSlClear", QKeySequence(), "FIELDCLEAR",
                         &TfrmRequestEdt::actPrsSlClearExecute);
  actPrsSlClear->setToolTip(QStringLiteral("Отменить закрытие случая обследования"));
  actPrsEdt = Action(QStringLiteral("Регистратура"), "actPrsEdt", QKeySequence(), nullptr,
                     &TfrmRequestEdt::actPrsEdtExecute);
  actPrsEdt->setToolTip(QStringLiteral("Открыть форму редактирования персональных данных"));
  actPrsSlDel = Action(QStringLiteral("Удалить случай"), "actPrsSlDel", QKeySequence(), nullptr,
                       &TfrmRequestEdt::actPrsSlDelExecute);
  actPrsSlDelFromRqstLst = Action(QStringLiteral("Удалить случай из списка"), "actPrsSlDelFromRqstLst", QKeySequence(),
                                  nullptr, &TfrmRequestEdt::actPrsSlDelFromRqstLstExecute);
  actPrsSlDelFromRqst = Action(QStringLiteral("Удалить случай из заявки"), "actPrsSlDelFromRqst", QKeySequence(), nullptr,
                               &TfrmRequestEdt::actPrsSlDelFromRqstExecute);
  // Each list page has its own refresh action, yet both run the same method, which reopens both
  // lists.
  actPrsSlCalcRefresh = Action(QStringLiteral("Обновить"), "actPrsSlCalcRefresh", QKeySequence(), "REFRESH",
                               &TfrmRequestEdt::ReopenPrsSlLists);
  actPrsSlFactRefresh = Action(QStringLiteral("Обновить"), "actPrsSlFactRefresh", QKeySequence(), "REFRESH",
                               &TfrmRequestEdt::ReopenPrsSlLists);
  actPrsSlFactFind = Action(QStringLiteral("Найти"), "actPrsSlFactFind", QKeySequence(Qt::CTRL | Qt::Key_F), "FINDTMPL",
                            &TfrmRequestEdt::actPrsSlFactFindExecute);
  actRqstPrsSlSchmCalc = Action(QStringLiteral("Рассчитать схемы"), "actRqstPrsSlSchmCalc", QKeySequence(), nullptr,
                                &TfrmRequestEdt::actRqstPrsSlSchmCalcExecute);
  actRqstPrsSlSchmCalc->setToolTip(QStringLiteral("Рассчитать схемы для всего списка"));
  actRqstPrsSlSchmCheck = Action(QStringLiteral("Проверить схемы"), "actRqstPrsSlSchmCheck", QKeySequence(), nullptr,
                                 &TfrmRequestEdt::actRqstPrsSlSchmCheckExecute);
  actRqstPrsSlSchmCheck->setToolTip(QStringLiteral("Проверить схемы для всего списка"));
  // One method serves both directions; the flag tells whether the schemes are closed or opened
  // again.
  actRqstPrsSlSchmValidSet = NewRunAction(this, QStringLiteral("Закрыть схемы"), "actRqstPrsSlSchmValidSet",
                                          QKeySequence(), nullptr, [this] { SchmValid(true); });
  actRqstPrsSlSchmValidSet->setToolTip(QStringLiteral("Установить признак \"Схема закрыта\" для всего списка"));
  actRqstPrsSlSchmValidClear = NewRunAction(this, QStringLiteral("Отменить закрытие схем"), "actRqstPrsSlSchmValidClear",
                                            QKeySequence(), nullptr, [this] { SchmValid(false); });
  actRqstPrsSlSchmValidClear->setToolTip(QStringLiteral("Снять признак \"Схема закрыта\" для списка пациентов заявки"));
  // The order of the rows matters: the position is the action number that PrsCrd passes to the
  // module. 0 issues the card, 1 cancels the issue, 2 takes the card back, 3 cancels the return.
  // Moving a row would change what its button does.
  const std::tuple<QAction**, const char*, const char*, Qt::Key, const char*> cards[] = {
      {&actPrsSlPrsCrdBeg, "Выдать карточку", "actPrsSlPrsCrdBeg", Qt::Key_F5, "Поставить отметку о выдаче карточки на руки"},
      {&actPrsSlPrsCrdBegClear, "Отменить выдачу", "actPrsSlPrsCrdBegClear", Qt::Key_F7,
       "Отменить выдачу (очистка полей 'Дата выд карты' и 'Дата возвр карты')"},
      {&actPrsSlPrsCrdEnd, "Принять карточку", "actPrsSlPrsCrdEnd", Qt::Key_F6, "Поставить отметку о возврате карточки"},
      {&actPrsSlPrsCrdEndClear, "Отменить приём", "actPrsSlPrsCrdEndClear", Qt::Key_F8,
       "Отменить возврат (очистка поля 'Дата возвр карты')"}};
  int card = 0;
  for (const auto& [slot, caption, name, key, hint] : cards) {
    // A copy for each pass, so that each lambda keeps its own number and not the final value of
    // the counter.
    const int action = card++;
    *slot = NewRunAction(this, QString::fromUtf8(caption), name, QKeySequence(key), nullptr, [this, action] { PrsCrd(action); });
    (*slot)->setToolTip(QString::fromUtf8(hint));
  }
  actRqstUslNotFound = Action(QStringLiteral("Где услуга не указана в справочнике?"), "actRqstUslNotFound",
                              QKeySequence(), nullptr, &TfrmRequestEdt::actRqstUslNotFoundExecute);
  actPrsSlUslCalcRefresh = Action(QStringLiteral("Обновить"), "actPrsSlUslCalcRefresh", QKeySequence(), "REFRESH",
                                  &TfrmRequestEdt::actPrsSlUslCalcRefreshExecute);
  actPrsSlUslCalcRefresh->setToolTip(QStringLiteral("Обновить набор данных"));
  actPrsSlUslFactRefresh = Action(QStringLiteral("Обновить"), "actPrsSlUslFactRefresh", QKeySequence(), "REFRESH",
                                  &TfrmRequestEdt::actPrsSlUslFactRefreshExecute);
  actPrsSlUslFactRefresh->setToolTip(QStringLiteral("Обновить набор данных"));
  actPrsSlUslDisc = Action(QStringLiteral("Скидка"), "actPrsSlUslDisc", QKeySequence(), nullptr,
                           &TfrmRequestEdt::actPrsSlUslDiscExecute);
  actPrsSlUslDisc->setToolTip(QStringLiteral("Назначение скидки для услуги"));
  actPrsSlUslRefNotFound = Action(QStringLiteral("Где услуга не указана в справочнике?"), "actPrsSlUslRefNotFound",
                                  QKeySequence(), nullptr, &TfrmRequestEdt::actPrsSlUslRefNotFoundExecute);
  actPrsSlUslSchmNotFound = Action(QStringLiteral("Где услуга не указана в схеме?"), "actPrsSlUslSchmNotFound",
                                   QKeySequence(), nullptr, &TfrmRequestEdt::actPrsSlUslSchmNotFoundExecute);
  // Must come before the pages, whose builders put the print actions on their buttons and menus.
  MakePrintActions();

  auto* lay = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  auto* tbShMain = new QWidget(PageControl);
  tbShMain->setObjectName(QStringLiteral("tbShMain"));
  BuildMain(tbShMain);
  PageControl->addTab(tbShMain, QStringLiteral("     Главное     "));
  auto* tbShEstimCalc = new QWidget(PageControl);
  tbShEstimCalc->setObjectName(QStringLiteral("tbShEstimCalc"));
  PageControlCalc = new QTabWidget(tbShEstimCalc);
  PageControlCalc->setObjectName(QStringLiteral("PageControlCalc"));
  auto* tbItm = new QWidget(PageControlCalc);
  BuildItems(tbItm);
  PageControlCalc->addTab(tbItm, QStringLiteral("Состав"));
  auto* tbUsl = new QWidget(PageControlCalc);
  BuildUsl(tbUsl);
  PageControlCalc->addTab(tbUsl, QStringLiteral("Услуга состава"));
  // The calculated list belongs to the preparation page and the working list to the execution
  // page; the flag chooses which variant the shared builder makes.
  PageControlCalc->addTab(BuildPrsSlList(PageControlCalc, false), QStringLiteral("Список расчётный"));
  PageControlCalc->addTab(BuildPriceList(PageControlCalc, false), QStringLiteral("Услуга расчётного списка"));
  (new QVBoxLayout(tbShEstimCalc))->addWidget(PageControlCalc);
  PageControl->addTab(tbShEstimCalc, QStringLiteral("     Подготовка     "));
  auto* tbShFactCalc = new QWidget(PageControl);
  tbShFactCalc->setObjectName(QStringLiteral("tbShFactCalc"));
  PageControlFact = new QTabWidget(tbShFactCalc);
  PageControlFact->setObjectName(QStringLiteral("PageControlFact"));
  PageControlFact->addTab(BuildPrsSlList(PageControlFact, true), QStringLiteral("Список рабочий"));
  PageControlFact->addTab(BuildPriceList(PageControlFact, true), QStringLiteral("Услуга рабочего списка"));
  (new QVBoxLayout(tbShFactCalc))->addWidget(PageControlFact);
  PageControl->addTab(tbShFactCalc, QStringLiteral("     Выполнение     "));
  PageControl->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
  // Connected after the pages are added, so building them doesn't run it. Index 1 makes the
  // calculated list the current one; with another index it is the working list. Index 2 refills
  // the specialty filter, provided the request is already open.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
    FCurListCalc = index == 1;
    if (index == 2 && FDm && FDm->IBqryRqstEdt->Active()) FillMdSpcList();
    UpdateActions();
  });
  lay->addWidget(PageControl, 1);
  lay->addWidget(BuildFooter());

  auto* bottom = new QHBoxLayout;
  btBtnApply = NewActionButton(this, "btBtnApply", actApply);
  btnApplyAndClose = NewActionButton(this, "btnApplyAndClose", actApplyAndClose);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  bottom->addWidget(btBtnApply);
  bottom->addStretch(1);
  bottom->addWidget(btnApplyAndClose);
  bottom->addWidget(btnHelp);
  lay->addLayout(bottom);
  resize(930, 574);
  // The lookup action depends on which edit has the focus, so a focus change anywhere in the
  // application updates the actions.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
}

// The order protects a half-destroyed window from its own callbacks. Focus changes are cut off
// first, because deleting focused children would call UpdateActions. Then the source handlers are
// cleared, then the grids and binders go, and the module they watch goes last.
TfrmRequestEdt::~TfrmRequestEdt() {
  disconnect(qApp, nullptr, this, nullptr);
  if (FDm)
    for (TDataSource* s : {FDm->dSrcRqstEdt, FDm->dSrcRqstItmEdt, FDm->dSrcRqstItmCntEdt, FDm->dSrcRqstUslEdt,
                          FDm->dSrcPrsSlCalc, FDm->dSrcPrsSlFact, FDm->dSrcPrsSlUslCalc, FDm->dSrcPrsSlUslFact}) {
      // Both handlers capture this window, so they must be gone before deleting the grids or
      // closing the datasets can fire them.
      s->OnStateChange = nullptr;
      s->OnDataChange = nullptr;
    }
  // The items hold TObjVar objects that FillStatusList made with new, so the combo box can't
  // simply be dropped with the window.
  CmbBxFreeObjects(cmbBxRqstStatus);
  // The grid and the binders watch the module's datasets: the module goes
  // while the window is still whole.
  delete dbgEhRqstItmEdt;
  dbgEhRqstItmEdt = nullptr;
  for (TDBGridEh** g : {&dbgEhRqstUslEdt, &dbgEhPrsSlCalc, &dbgEhPrsSlFact, &dbgEhPrsSlUslCalc, &dbgEhPrsSlUslFact}) {
    delete *g;
    *g = nullptr;
  }
  CmbBxFreeObjects(cmbBxMdSpcRqst);
  // The binders are children of their widgets and would otherwise be destroyed after FDm, while
  // they still refer to its header dataset.
  for (TFieldBinder* b : findChildren<TFieldBinder*>()) delete b;
  delete FDm;
  FDm = nullptr;
}

// Made on first use with the DtMdObj of that moment, so DtMdObj has to be set before. The list
// window calls this before the first show to set the request id.
TDtMdRequestEdt* TfrmRequestEdt::DtMd() {
  if (!FDm) FDm = new TDtMdRequestEdt(this, DtMdObj);
  return FDm;
}

// Turns a member function without arguments into the callback of NewRunAction, so the constructor
// can name the method directly.
QAction* TfrmRequestEdt::Action(const QString& caption, const char* name, const QKeySequence& key, const char* image,
                                void (TfrmRequestEdt::*run)()) {
  return NewRunAction(this, caption, name, key, image, [this, run] { (this->*run)(); });
}

// Doesn't attach the edit to data: it only notes the field name, and BindControls makes the binder
// once the dataset is open. Tag 0 means that the edit has no lookup, and no tag property is set.
QLineEdit* TfrmRequestEdt::BoundEdit(QWidget* owner, const char* name, const char* field, int tag, bool readOnly) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setProperty(cBoundField, QLatin1String(field));
  e->setReadOnly(readOnly);
  if (tag) e->setProperty(cTag, tag);
  return e;
}

// The tags given here are the cases of actLookupExecute: 1 for the customer, 2 for the contract
// annex, 3 for the payment type. A new lookup edit needs a tag here, a case there and a wider
// range in UpdateActions.
void TfrmRequestEdt::BuildMain(QWidget* page) {
  auto* form = new QFormLayout(page);
  dbEdRqstNmb = BoundEdit(page, "dbEdRqstNmb", "RQST_NMB");
  // Lets eventFilter catch the first key typed into the number of a new request.
  dbEdRqstNmb->installEventFilter(this);
  form->addRow(QStringLiteral("№ заявки:"), dbEdRqstNmb);
  const auto dateEdit = [page](const char* name, const char* field) {
    auto* d = NewDateEdit(page);
    d->setObjectName(QLatin1String(name));
    d->setProperty(cBoundField, QLatin1String(field));
    return d;
  };
  dbDtEdRqstDt = dateEdit("dbDtEdRqstDt", "RQST_DT");
  form->addRow(QStringLiteral("Дата:"), dbDtEdRqstDt);
  dbEdRqstDescr = BoundEdit(page, "dbEdRqstDescr", "RQST_DESCR");
  form->addRow(QStringLiteral("Описание:"), dbEdRqstDescr);
  dbEdJobCdJoin = BoundEdit(page, "dbEdJobCdJoin", "JOB_CD_JOIN", 1);
  dbEdJobCdJoin->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFE1; color: green; }"));
  form->addRow(QStringLiteral("Код заказчика:"), Row(page, {dbEdJobCdJoin, NewToolButton(page, actLookupJob)}));
  dbEdRqstJobName = BoundEdit(page, "dbEdRqstJobName", "RQST_JOB_NAME");
  form->addRow(QStringLiteral("Наименование заказчика:"), dbEdRqstJobName);
  dbDtEdRqstDtCalc = dateEdit("dbDtEdRqstDtCalc", "RQST_DT_CALC");
  form->addRow(QStringLiteral("Дата расчета:"), dbDtEdRqstDtCalc);
  dbEdTppId = BoundEdit(page, "dbEdTppId", "TPP_ID", 3);
  dbEdTppId->setToolTip(QStringLiteral("Код вида оплаты"));
  dbEdTppName = BoundEdit(page, "dbEdTppName", "TPP_NAME", 0, true);
  dbEdTppName->setToolTip(QStringLiteral("Наименование вида оплаты"));
  dbEdTppName->setStyleSheet(QStringLiteral("QLineEdit { color: navy; }"));
  form->addRow(QStringLiteral("Вид оплаты:"), Row(page, {dbEdTppId, NewToolButton(page, actLookupTypePay), dbEdTppName}));
  // Read-only because it shows a description; the stored value is CNTRCTANNX_ID, which is set by
  // the lookup or the contract form and cleared in actFieldClearExecute.
  dbEdCntrctAnnx = BoundEdit(page, "dbEdCntrctAnnx", "C_CNTRCTANNX_DESCR", 2, true);
  dbEdCntrctAnnx->setStyleSheet(QStringLiteral("QLineEdit { color: green; }"));
  btnCntrct = new QToolButton(page);
  btnCntrct->setObjectName(QStringLiteral("btnCntrct"));
  btnCntrct->setText(QStringLiteral("Договор"));
  btnCntrct->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(btnCntrct);
  menu->addAction(actCntrctIns);
  menu->addAction(actCntrctEdt);
  btnCntrct->setMenu(menu);
  form->addRow(QStringLiteral("Договор:"), Row(page, {dbEdCntrctAnnx, NewToolButton(page, actLookupCntrctAnnx),
                                                      NewToolButton(page, actCntrctAnnxClear, false), btnCntrct}));
  cmbBxRqstStatus = new QComboBox(page);
  cmbBxRqstStatus->setObjectName(QStringLiteral("cmbBxRqstStatus"));
  // activated is emitted for the user's choice only. Selecting the stored status from code in
  // FillStatusList therefore doesn't put the header into edit state.
  connect(cmbBxRqstStatus, &QComboBox::activated, this, [this](int i) { RunClick([this, i] { cmbBxRqstStatusChange(i); }); });
  form->addRow(QStringLiteral("Статус заявки:"), cmbBxRqstStatus);
  dbEdRqstSmCntrct = BoundEdit(page, "dbEdRqstSmCntrct", "RQST_SM_CNTRCT");
  form->addRow(QStringLiteral("Сумма договора:"), dbEdRqstSmCntrct);
  chBxRqstReadOnly = new QCheckBox(QStringLiteral("Только чтение"), page);
  chBxRqstReadOnly->setObjectName(QStringLiteral("chBxRqstReadOnly"));
  chBxRqstReadOnly->setProperty(cBoundField, QStringLiteral("RQST_READONLY"));
  form->addRow(QString(), chBxRqstReadOnly);
}

void TfrmRequestEdt::BuildItems(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout;
  for (QAction* a : {actRqstItmIns, actRqstItmEdt, actRqstItmDel, actRqstItmRefresh}) {
    bar->addWidget(NewToolButton(page, a));
  }
  btnRqstItmPrint = NewMenuButton(page, "btnRqstItmPrint", QStringLiteral("Печать"), {actRqstItmPrint, actRqstItmUslPrint});
  bar->addWidget(btnRqstItmPrint);
  chBxSexAgeInItm = new QCheckBox(QStringLiteral("Пол и возраст в составе заявки"), page);
  chBxSexAgeInItm->setObjectName(QStringLiteral("chBxSexAgeInItm"));
  chBxSexAgeInItm->setProperty(cBoundField, QStringLiteral("RQST_SEX_AGE_IN_ITM"));
  // The estimated numbers of women for the whole request are shown only while sex and age aren't
  // kept in the items. clicked reports the user's change only; FormShow sets the first state. The
  // panel is created further down, before a click can happen.
  connect(chBxSexAgeInItm, &QCheckBox::clicked, this, [this](bool on) { pnlRqstItmAdd->setVisible(!on); });
  bar->addStretch(1);
  bar->addWidget(chBxSexAgeInItm);
  lay->addLayout(bar);

  dbgEhRqstItmEdt = new TDBGridEh(page);
  dbgEhRqstItmEdt->setObjectName(QStringLiteral("dbgEhRqstItmEdt"));
  dbgEhRqstItmEdt->SetReadOnly(true);
  dbgEhRqstItmEdt->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhRqstItmEdt->setAlternatingRowColors(true);
  connect(dbgEhRqstItmEdt, &QAbstractItemView::doubleClicked, this, [this] {
    if (actRqstItmEdt->isEnabled()) actRqstItmEdt->trigger();
  });
  lay->addWidget(dbgEhRqstItmEdt, 1);
  lblRqstItmFooter = new QLabel(page);
  lblRqstItmFooter->setObjectName(QStringLiteral("lblRqstItmFooter"));
  lblRqstItmFooter->setAlignment(Qt::AlignRight);
  lay->addWidget(lblRqstItmFooter);

  pnlRqstItmAdd = new QWidget(page);
  pnlRqstItmAdd->setObjectName(QStringLiteral("pnlRqstItmAdd"));
  auto* add = new QHBoxLayout(pnlRqstItmAdd);
  add->setContentsMargins(0, 0, 0, 0);
  dbEdWmnBef40Cnt = BoundEdit(pnlRqstItmAdd, "dbEdWmnBef40Cnt", "RQST_WMN_BEF_40_CNT");
  dbEdWmnBef40Cnt->setToolTip(QStringLiteral("Количество женщин в возрасте до 40 лет"));
  dbEdWmnAft40Cnt = BoundEdit(pnlRqstItmAdd, "dbEdWmnAft40Cnt", "RQST_WMN_AFT_40_CNT");
  dbEdWmnAft40Cnt->setToolTip(QStringLiteral("Количество женщин в возрасте 40 лет и старше"));
  add->addWidget(new QLabel(QStringLiteral("Женщин до 40 лет (оценка):"), pnlRqstItmAdd));
  add->addWidget(dbEdWmnBef40Cnt);
  add->addWidget(new QLabel(QStringLiteral("Женщин 40 лет и старше (оценка):"), pnlRqstItmAdd));
  add->addWidget(dbEdWmnAft40Cnt);
  add->addStretch(1);
  lay->addWidget(pnlRqstItmAdd);
}

void TfrmRequestEdt::BuildUsl(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout;
  bar->addWidget(NewToolButton(page, actRqstUslCalc));
  bar->addWidget(NewToolButton(page, actRqstUslPrint));
  bar->addWidget(NewToolButton(page, actRqstUslRefresh));
  chBxShowMdSpc = new QCheckBox(QStringLiteral("Показать специальность"), page);
  chBxShowMdSpc->setObjectName(QStringLiteral("chBxShowMdSpc"));
  // The specialty column exists only while the box is checked, so a change lays out the columns
  // again.
  connect(chBxShowMdSpc, &QCheckBox::toggled, this, [this] { BindUslGrid(); });
  bar->addStretch(1);
  bar->addWidget(chBxShowMdSpc);
  lay->addLayout(bar);
  // Not set read-only here: UpdateActions does that by the state of the request, and BindUslGrid
  // leaves only the discount column open to typing.
  dbgEhRqstUslEdt = new TDBGridEh(page);
  dbgEhRqstUslEdt->setObjectName(QStringLiteral("dbgEhRqstUslEdt"));
  dbgEhRqstUslEdt->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhRqstUslEdt->addAction(actRqstUslNotFound);
  lay->addWidget(dbgEhRqstUslEdt, 1);
  lblRqstUslFooter = new QLabel(page);
  lblRqstUslFooter->setObjectName(QStringLiteral("lblRqstUslFooter"));
  lblRqstUslFooter->setAlignment(Qt::AlignRight);
  lay->addWidget(lblRqstUslFooter);
}

// Builds either case list, with fact choosing the working one. Both pages carry the same actions
// for adding, changing and deleting; these act on the list that CurPrsSlList gives, so
// FCurListCalc must follow the visible page. The grid and the counter are stored in the members of
// the chosen list at the end.
QWidget* TfrmRequestEdt::BuildPrsSlList(QWidget* owner, bool fact) {
  auto* page = new QWidget(owner);
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout;
  const auto menuButton = [page, bar](const char* name, const QString& text, const QString& hint,
                                      std::initializer_list<QAction*> actions) {
    auto* b = new QToolButton(page);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setPopupMode(QToolButton::InstantPopup);
    auto* m = new QMenu(b);
    for (QAction* a : actions) m->addAction(a);
    b->setMenu(m);
    bar->addWidget(b);
  };
  menuButton(fact ? "btnPrsSlFactIns" : "btnPrsSlCalcIns", QStringLiteral("Добавить"),
             fact ? QStringLiteral("Добавить новый случай в рабочий список")
                  : QStringLiteral("Добавить новый случай в расчетный список"),
             {actPrsSlIns, actPrsSlInsToRqst});
  bar->addWidget(NewToolButton(page, actPrsSlEdt));
  auto* del = new QToolButton(page);
  del->setObjectName(QLatin1String(fact ? "btnPrsSlFactDel" : "btnPrsSlCalcDel"));
  del->setText(QStringLiteral("Удалить"));
  del->setToolTip(QStringLiteral("Удалить случай обследования"));
  del->setPopupMode(QToolButton::InstantPopup);
  auto* delMenu = new QMenu(del);
  delMenu->addAction(actPrsSlDel);
  delMenu->addAction(actPrsSlDelFromRqstLst);
  // Offered on the calculated list only; its handler reads the case from that list's dataset.
  if (!fact) delMenu->addAction(actPrsSlDelFromRqst);
  del->setMenu(delMenu);
  bar->addWidget(del);
  // The order of the appends is the order of the menu. The null entry becomes a separator, which
  // sets the case documents apart from the lists.
  QList<QAction*> prints = {actPrsSlLstPrint};
  if (fact) prints << actPrsSlPrsCrdBegLstPrint;
  prints << actPrsSlWrkEnvLstPrint;
  if (fact) prints << nullptr << CaseDocActions();
  bar->addWidget(NewMenuButton(page, fact ? "btnPrsSlFactPrint" : "btnPrsSlCalcPrint", QStringLiteral("Печать"), prints));
  bar->addWidget(NewToolButton(page, fact ? actPrsSlFactRefresh : actPrsSlCalcRefresh));
  bar->addWidget(NewToolButton(page, actPrsEdt));
  if (!fact) {
    auto* schm = new QToolButton(page);
    schm->setObjectName(QStringLiteral("btnRqstPrsSlSchmValid"));
    schm->setText(QStringLiteral("Закрыть схемы"));
    schm->setPopupMode(QToolButton::InstantPopup);
    auto* m = new QMenu(schm);
    m->addAction(actRqstPrsSlSchmValidSet);
    m->addAction(actRqstPrsSlSchmValidClear);
    schm->setMenu(m);
    bar->addWidget(schm);
  }
  if (fact) {
    bar->addWidget(NewToolButton(page, actPrsSlFactFind));
    menuButton("btnPrsSlClose", QStringLiteral("Закрыть случай"), QString(), {actPrsSlClose, actPrsSlClear});
    bar->addWidget(NewToolButton(page, actPrsSlMdExmExec));
  }
  bar->addStretch(1);
  if (fact) {
    bar->addWidget(new QLabel(QStringLiteral("Специальность:"), page));
    // Exists on the working list only. The choice narrows this list through FMdSpcId, while the
    // calculated list is opened without it.
    cmbBxMdSpcRqst = new QComboBox(page);
    cmbBxMdSpcRqst->setObjectName(QStringLiteral("cmbBxMdSpcRqst"));
    cmbBxMdSpcRqst->setMinimumWidth(200);
    connect(cmbBxMdSpcRqst, &QComboBox::activated, this,
            [this](int i) { RunClick([this, i] { cmbBxMdSpcRqstChange(i); }); });
    bar->addWidget(cmbBxMdSpcRqst);
  }
  lay->addLayout(bar);
  auto* grid = new TDBGridEh(page);
  grid->setObjectName(QLatin1String(fact ? "dbgEhPrsSlFact" : "dbgEhPrsSlCalc"));
  grid->SetReadOnly(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setAlternatingRowColors(true);
  connect(grid, &QAbstractItemView::doubleClicked, actPrsSlEdt, &QAction::trigger);
  if (fact) {
    // The pop-up menu: change (the default), the patient, the case documents, the card and the closing.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    QList<QAction*> menu = {actPrsSlEdt, actPrsEdt, nullptr};
    menu << CaseDocActions() << nullptr << actPrsSlPrsCrdBeg << actPrsSlPrsCrdBegClear << actPrsSlPrsCrdEnd
         << actPrsSlPrsCrdEndClear << nullptr << actPrsSlClose << actPrsSlClear;
    for (QAction* a : menu) {
      if (a) {
        grid->addAction(a);
        continue;
      }
      // A context menu made from a widget's actions has no call for a separator, so each one is an
      // action of its own, owned by the grid.
      auto* sep = new QAction(grid);
      sep->setSeparator(true);
      grid->addAction(sep);
    }
  }
  lay->addWidget(grid, 1);
  auto* bottom = new QHBoxLayout;
  if (fact)
    for (QAction* a : {actPrsSlPrsCrdBeg, actPrsSlPrsCrdBegClear, actPrsSlPrsCrdEnd, actPrsSlPrsCrdEndClear})
      bottom->addWidget(NewToolButton(page, a));
  if (!fact)
    for (QAction* a : {actRqstPrsSlSchmCalc, actRqstPrsSlSchmCheck}) bottom->addWidget(NewToolButton(page, a));
  bottom->addStretch(1);
  bottom->addWidget(new QLabel(QStringLiteral("Итого (чел):"), page));
  auto* cnt = new QLabel(QStringLiteral("0"), page);
  cnt->setObjectName(QLatin1String(fact ? "lblPrsSlFactCnt" : "lblPrsSlCalcCnt"));
  bottom->addWidget(cnt);
  lay->addLayout(bottom);
  (fact ? dbgEhPrsSlFact : dbgEhPrsSlCalc) = grid;
  (fact ? lblPrsSlFactCnt : lblPrsSlCalcCnt) = cnt;
  return page;
}

// The sums are read-only bound edits, so they follow the header by themselves. The people counts
// are plain labels that ShowFactCounts fills. The contract sum is bound here a second time and
// repeats what is typed on the main page.
QWidget* TfrmRequestEdt::BuildFooter() {
  auto* pnl = new QWidget(this);
  pnl->setObjectName(QStringLiteral("pnlRqstFooter"));
  auto* lay = new QVBoxLayout(pnl);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* sums = new QHBoxLayout;
  auto* counts = new QHBoxLayout;
  lay->addLayout(sums);
  lay->addLayout(counts);
  const auto sum = [this, pnl, sums](const QString& caption, const char* name, const char* field) {
    sums->addWidget(new QLabel(caption, pnl));
    QLineEdit* e = BoundEdit(pnl, name, field, 0, true);
    e->setMinimumWidth(80);
    e->setAlignment(Qt::AlignRight);
    sums->addWidget(e, 1);
  };
  sum(QStringLiteral("Сумма предварит:"), "dbEdRqstSmEstim", "RQST_SM_ESTIM");
  sum(QStringLiteral("Сумма расчетная:"), "dbEdRqstSmCalc", "RQST_SM_CALC");
  sum(QStringLiteral("Сумма договора:"), "dbEdFooterSmCntrct", "RQST_SM_CNTRCT");
  sum(QStringLiteral("Коэфф:"), "dbEdRqstCfCntrct", "RQST_CF_CNTRCT");
  const auto count = [pnl, counts](const QString& caption, const char* name) {
    counts->addWidget(new QLabel(caption, pnl));
    auto* l = new QLabel(QStringLiteral("0"), pnl);
    l->setObjectName(QLatin1String(name));
    counts->addWidget(l);
    counts->addSpacing(12);
    return l;
  };
  lblPrsFactCnt = count(QStringLiteral("Всего чел (факт):"), "lblPrsFactCnt");
  lblWmnBef40FactCnt = count(QStringLiteral("Женщин до 40 лет (факт):"), "lblWmnBef40FactCnt");
  lblWmnAft40FactCnt = count(QStringLiteral("Женщин 40 лет и старше (факт):"), "lblWmnAft40FactCnt");
  lblMenFactCnt = count(QStringLiteral("Мужчин (факт):"), "lblMenFactCnt");
  counts->addStretch(1);
  return pnl;
}

// ---------------------------------------------------------------- showing

void TfrmRequestEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Restoring the window from the system must not open the request again, since that would reload
  // data the user may be changing.
  if (!event->spontaneous() && !FShown) {
    FShown = true;
    FormShow();
  }
}

// The request must be open before the controls are bound, and they must be bound before the check
// box is read, since its state comes from the field. The actions are updated last, when the data
// and the current list are known.
void TfrmRequestEdt::FormShow() {
  TDtMdRequestEdt* dm = DtMd();
  {
    TWaitCursor wait;
    dm->OpenRqst(dm->Rqst()->RqstId());
    BindControls();
    ShowFactCounts();
    // currentChanged reports changes only, so the flag for the page shown first is set here.
    FCurListCalc = PageControl->currentIndex() == 1;
    pnlRqstItmAdd->setVisible(!chBxSexAgeInItm->isChecked());
    FillStatusList();
  }
  UpdateActions();
}

// Finds the widgets by their property, so a new bound control needs no entry here. The source
// handlers are attached after the grids are bound, which keeps UpdateActions from running on
// half-prepared data.
void TfrmRequestEdt::BindControls() {
  TDtMdRequestEdt* dm = DtMd();
  for (QWidget* w : findChildren<QWidget*>()) {
    const QVariant field = w->property(cBoundField);
    // A widget that already has a binder is passed over, so a second call doesn't bind it twice.
    if (field.isValid() && !TFieldBinder::Of(w)) new TFieldBinder(w, dm->IBqryRqstEdt, field.toString(), w);
  }
  BindItemGrid();
  BindUslGrid();
  BindPrsSlGrids();
  BindPriceGrids();
  ShowPrsSlCounts();
  for (TDataSource* s : {dm->dSrcRqstEdt, dm->dSrcRqstItmEdt, dm->dSrcRqstItmCntEdt, dm->dSrcRqstUslEdt,
                         dm->dSrcPrsSlCalc, dm->dSrcPrsSlFact, dm->dSrcPrsSlUslCalc, dm->dSrcPrsSlUslFact}) {
    s->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
    s->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  // Replaces the handler set in the loop above, so it must stay after it. A typed discount changes
  // the sums, hence the footer is renewed along with the actions.
  dm->dSrcRqstUslEdt->OnDataChange = [this](TDataSource*, TField*) {
    UpdateUslFooter();
    UpdateActions();
  };
  UpdateItmFooter();
}

// Bound anew after every reopen of the items: the model is laid out again.
void TfrmRequestEdt::BindItemGrid() {
  // The widths are keyed by field name and are set before the columns are bound.
  const std::pair<const char*, int> widths[] = {{"RQSTI_REC_NMB", 50}, {"C_PRFS_DESCR", 160}, {"FCTHRMSET_DESCR", 200},
                                                {"WRKKNDSET_DESCR", 200}, {"C_RQSTI_CNT", 150}, {"C_PRSSL_CNT", 80}};
  for (const auto& [field, width] : widths) dbgEhRqstItmEdt->Column(QLatin1String(field)).Width = width;
  dbgEhRqstItmEdt->BindColumns(DtMd()->dSrcRqstItmEdt, {{"RQSTI_REC_NMB", QStringLiteral("№ зап")},
                                                        {"C_PRFS_DESCR", QStringLiteral("Профессия")},
                                                        {"FCTHRMSET_DESCR", QStringLiteral("Набор факторов вредности")},
                                                        {"WRKKNDSET_DESCR", QStringLiteral("Набор видов работ")},
                                                        {"C_RQSTI_CNT", QStringLiteral("Кол (оценка)")},
                                                        {"C_PRSSL_CNT", QStringLiteral("Кол (факт)")}});
}

// Both grids start with the same five columns, then each adds its own. The calculated list shows
// work length and previous examination date; the working list shows the card dates, the progress
// and whether the case is closed.
void TfrmRequestEdt::BindPrsSlGrids() {
  TDtMdRequestEdt* dm = DtMd();
  const auto q = [](const char* t) { return QString::fromUtf8(t); };
  std::vector<std::pair<QString, QString>> head = {{"C_PRS_DESCR", q("Код, ФИО, пол, дата рождения")},
                                                   {"PRSSL_ID", q("Код ЗС")},
                                                   {"RQSTP_NAME", q("Подразделение")},
                                                   {"C_PRFS_DESCR", q("Профессия")},
                                                   {"C_WRKENVSET_DESCR", q("Условия работы")}};
  auto calc = head;
  calc.insert(calc.end(), {{"PRSSL_WORK_LENGTH", q("Стаж")}, {"PRSSL_DT_MDEXM_PREV", q("Дата пред осмотра")},
                           {"C_MDEXM_SCHM_EXISTS", q("Схема созд")}, {"PRSSL_SCHM_VALID", q("Схема закр")}});
  auto fact = head;
  fact.insert(fact.end(), {{"PRSSL_RQST_CALC", q("ЗС в расч")}, {"C_MDEXM_SCHM_EXISTS", q("Схема созд")},
                           {"PRSSL_SCHM_VALID", q("Схема закр")}, {"C_MDEXM_PERCENT", q("%")},
                           {"PRSSL_DT_PRSCRD_BEG", q("Дата выд карты")}, {"PRSSL_DT_PRSCRD_END", q("Дата возвр карты")},
                           {"C_PRSSL_CLOSED", q("ЗС закр")}});
  // Turns a 0/1 field into an image name: 1 gives SELECT, while 0 and null give SPACE, so a null
  // flag looks the same as one that isn't set.
  const auto flag = [](const QVariant& v) {
    return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE");
  };
  for (TDBGridEh* g : {dbgEhPrsSlCalc, dbgEhPrsSlFact}) {
    g->Column(QStringLiteral("C_PRS_DESCR")).Width = 240;
    g->Column(QStringLiteral("C_WRKENVSET_DESCR")).Width = 220;
    g->Column(QStringLiteral("PRSSL_ID")).Width = 60;
  }
  dbgEhPrsSlCalc->BindColumns(dm->dSrcPrsSlCalc, calc);
  for (const char* f : {"C_MDEXM_SCHM_EXISTS", "PRSSL_SCHM_VALID"}) SetGridImageColumn(dbgEhPrsSlCalc, QLatin1String(f), flag);
  dbgEhPrsSlFact->BindColumns(dm->dSrcPrsSlFact, fact);
  for (const char* f : {"PRSSL_RQST_CALC", "C_MDEXM_SCHM_EXISTS", "PRSSL_SCHM_VALID", "C_PRSSL_CLOSED"})
    SetGridImageColumn(dbgEhPrsSlFact, QLatin1String(f), flag);
}

// The numbers are asked from the module by request id and not counted in the grids. The chosen
// specialty isn't passed, although it narrows the rows of the working list. A null id is asked for
// as -1.
void TfrmRequestEdt::ShowPrsSlCounts() {
  TDtMdRequestEdt* dm = DtMd();
  const int id = int(VarToIntDef(Fld(dm->IBqryRqstEdt, "RQST_ID")->Value(), -1));
  lblPrsSlCalcCnt->setText(QString::number(dm->GetPrsSlCnt(id, true)));
  lblPrsSlFactCnt->setText(QString::number(dm->GetPrsSlCnt(id, false)));
}

// Refilled on each visit to the execution page. The old items are released only after the new list
// has been read, so a failed read leaves the combo box usable. The chosen specialty is selected
// again from FMdSpcId.
void TfrmRequestEdt::FillMdSpcList() {
  TStringList items;
  TDtMdRequestEdt* dm = DtMd();
  if (!dm->FillMdSpcLst(int(VarToIntDef(Fld(dm->IBqryRqstEdt, "RQST_ID")->Value(), -1)), items)) return;
  CmbBxFreeObjects(cmbBxMdSpcRqst);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxMdSpcRqst, items.Strings(i), items.Objects(i));
  SelectCmbBxItem(cmbBxMdSpcRqst, FMdSpcId);
}

// Only the discount is typed; the specialty column while it is asked for.
void TfrmRequestEdt::BindUslGrid() {
  std::vector<std::pair<QString, QString>> cols = {{"USL_CD_JOIN", QStringLiteral("Код услуги")},
                                                   {"USL_NAME_JOIN", QStringLiteral("Наименование услуги")}};
  // Added before the prices, so the specialty stands right after the name of the service.
  if (chBxShowMdSpc->isChecked()) cols.push_back({"MDSPCSET_DESCR", QStringLiteral("Специальность")});
  for (const auto& c : std::initializer_list<std::pair<const char*, const char*>>{
           {"RQSTU_PRICE", "Цена"}, {"RQSTU_CNT_NORM", "Кол (расч)"}, {"RQSTU_CNT_DISC", "Кол (-)"},
           {"C_RQSTU_SM_NORM", "Сумма (min)"}, {"C_RQSTU_SM_DISC", "Сумма (-)"}, {"C_RQSTU_SM_CALC", "Сумма (расч)"}})
    cols.push_back({QLatin1String(c.first), QString::fromUtf8(c.second)});
  // The flag is set for each column on every call, so it also covers the specialty column that
  // comes and goes.
  for (const auto& [field, title] : cols) dbgEhRqstUslEdt->Column(field).ReadOnly = field != QLatin1String("RQSTU_CNT_DISC");
  dbgEhRqstUslEdt->BindColumns(DtMd()->dSrcRqstUslEdt, cols);
  UpdateUslFooter();
}

// Called after binding and on each data change of the services, so the totals keep up with a typed
// discount.
void TfrmRequestEdt::UpdateUslFooter() {
  SetFooterSums(lblRqstUslFooter, DtMd()->IBqryRqstUslEdt,
                {{"Сумма (min)", "C_RQSTU_SM_NORM", "navy"}, {"Сумма (-)", "C_RQSTU_SM_DISC", "red"},
                 {"Сумма (расч)", "C_RQSTU_SM_CALC", "navy"}});
}

// The first item is empty and holds an empty value, which lets the user take the status away. The
// others carry the status id as their object. Without the lookup module or its table the list
// holds the empty item alone.
void TfrmRequestEdt::FillStatusList() {
  CmbBxFreeObjects(cmbBxRqstStatus);
  CmbBxAddItem(cmbBxRqstStatus, QString(), new TObjVar());
  if (TDataSet* st = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSRqstStatus")) : nullptr) {
    for (st->First(); !st->Eof(); st->Next())
      CmbBxAddItem(cmbBxRqstStatus, Fld(st, "RQST_STAT_NAME")->AsString(), new TObjVar(Fld(st, "RQST_STAT_ID")->Value()));
  }
  // Selects by the stored id and not by the text, so it has to follow the filling.
  SelectCmbBxItem(cmbBxRqstStatus, Fld(DtMd()->IBqryRqstEdt, "RQST_STAT_ID")->Value());
  // The drop-down list is as wide as its widest item.
  int widest = 0;
  const QFontMetrics fm(cmbBxRqstStatus->font());
  for (int i = 0; i < cmbBxRqstStatus->count(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(cmbBxRqstStatus->itemText(i)));
  // Only the drop-down is widened, not the box itself: if the widest text takes 180 pixels, the
  // view gets at least 205.
  cmbBxRqstStatus->view()->setMinimumWidth(widest + 25);
}

// The women are counted by age on the calculation date, so without that date nothing is shown. An
// unsaved new request is skipped too.
void TfrmRequestEdt::ShowFactCounts() {
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* h = dm->IBqryRqstEdt;
  if (!h->Active() || h->State() == dsInsert || Fld(h, "RQST_DT_CALC")->IsNull()) return;
  const QDate onDate = Fld(h, "RQST_DT_CALC")->AsDate();
  const int before = dm->GetWomanCnt(false, onDate);
  const int after = dm->GetWomanCnt(true, onDate);
  const int all = dm->GetPrsCnt();
  // A negative number means that the count wasn't obtained. The labels then keep their former
  // text, instead of one of them showing a wrong difference.
  if (before < 0 || after < 0 || all < 0) return;
  lblWmnBef40FactCnt->setText(QString::number(before));
  lblWmnAft40FactCnt->setText(QString::number(after));
  lblPrsFactCnt->setText(QString::number(all));
  // The men aren't counted separately: with 120 people, 30 women under 40 and 50 older ones, 40
  // remain.
  lblMenFactCnt->setText(QString::number(all - before - after));
}

// Reads the rows by index without moving the cursor, so no data change event is fired and the
// user's row stays. Null counts as 0: rows with 12, null and 5 give 17.
void TfrmRequestEdt::UpdateItmFooter() {
  TDataSet* itm = DtMd()->IBqryRqstItmEdt;
  if (!itm->Active()) return;
  qint64 est = 0, fact = 0;
  const int estIdx = Fld(itm, "C_RQSTI_CNT")->Index(), factIdx = Fld(itm, "C_PRSSL_CNT")->Index();
  for (int r = 0; r < itm->RecordCount(); ++r) {
    est += VarToIntDef(itm->RowValue(r, estIdx), 0);
    fact += VarToIntDef(itm->RowValue(r, factIdx), 0);
  }
  lblRqstItmFooter->setText(QStringLiteral("Итого:  Кол (оценка): <b>%1</b>   Кол (факт): <b>%2</b>").arg(est).arg(fact));
}

// ---------------------------------------------------------------- actions

int TfrmRequestEdt::FocusedTag() const {
  // This is the focus child of this window, which Qt keeps while another window is active. An edit
  // without a tag, or no focus at all, gives 0, and 0 matches no lookup.
  const QWidget* w = focusWidget();
  return w ? w->property(cTag).toInt() : 0;
}

// False before the module exists, so closing a window that was never shown asks nothing.
bool TfrmRequestEdt::WaitsForApply() const { return FDm && FDm->IsModified(); }

// The single place for the enabled rules; the handlers largely rely on it and don't repeat the
// checks. It may be called at any time, for instance by a focus change before the request is open,
// and then returns at once.
void TfrmRequestEdt::UpdateActions() {
  if (!FDm || !FDm->IBqryRqstEdt->Active()) return;
  TDataSet* h = FDm->IBqryRqstEdt;
  TDataSet* itm = FDm->IBqryRqstItmEdt;
  const bool readOnly = FDm->Rqst()->ReadOnly();
  const bool waits = WaitsForApply();
  const bool hasItems = itm->Active() && !itm->IsEmpty();
  actApply->setEnabled(waits);
  const int tag = FocusedTag();
  actLookup->setEnabled(tag >= 1 && tag <= 3);
  // The contract is looked up only for a known customer; actLookupExecute repeats this test,
  // because the keyboard shortcut doesn't pass through this action.
  actLookupCntrctAnnx->setEnabled(!Fld(h, "JOB_ID")->IsNull());
  const bool cntrctEdt = FindFormClass(cCntrctEdtClass) != nullptr;
  for (QAction* a : {actCntrctIns, actCntrctEdt}) a->setToolTip(cntrctEdt ? a->text() : NotImplementedHint());
  // The contract form is kept out of reach while changes wait, so it starts from a saved header.
  // Creating needs a customer, changing needs a chosen annex.
  actCntrctIns->setEnabled(cntrctEdt && !Fld(h, "JOB_ID")->IsNull() && !waits);
  actCntrctEdt->setEnabled(cntrctEdt && !Fld(h, "CNTRCTANNX_ID")->IsNull() && !waits);
  // Items belong to a stored header: in a new request, or while the header is being edited, they
  // can't be added until "Применить" brings it back to browse state.
  actRqstItmIns->setEnabled(!readOnly && h->State() == dsBrowse && !h->IsEmpty());
  actRqstItmEdt->setEnabled(!readOnly && hasItems);
  actRqstItmDel->setEnabled(!readOnly && hasItems);
  actRqstItmRefresh->setEnabled(itm->Active());
  TDataSet* u = FDm->IBqryRqstUslEdt;
  actRqstUslCalc->setEnabled(!readOnly && !waits);
  actRqstUslNotFound->setEnabled(u->Active() && !u->IsEmpty() && !waits);
  actRqstUslRefresh->setEnabled(u->Active());
  // For a read-only request this also blocks the discount column, which BindUslGrid leaves open.
  dbgEhRqstUslEdt->SetReadOnly(readOnly);
  TDataSet* cur = CurPrsSlList();
  const bool hasCase = cur->Active() && !cur->IsEmpty();
  // On the calculated list the request must not be read-only. On the working list the case must
  // not belong to the calculation: with PRSSL_RQST_CALC = 1 it can be removed only from the
  // calculated list, with 0 or null also here.
  const bool mayRemove =
      hasCase && (FCurListCalc ? !readOnly : VarToIntDef(Fld(cur, "PRSSL_RQST_CALC")->Value(), 0) == 0);
  // A case refers to its request by id, so the header must have been saved once.
  const bool saved = h->State() != dsInsert && !Fld(h, "RQST_ID")->IsNull();
  // The read-only mark closes the calculated list only. New cases can still be added to the
  // working list, and those already there can be changed.
  actPrsSlIns->setEnabled(saved && (!FCurListCalc || !readOnly));
  actPrsSlInsToRqst->setEnabled(actPrsSlIns->isEnabled());
  actPrsSlEdt->setEnabled(hasCase && (!FCurListCalc || !readOnly));
  actPrsEdt->setEnabled(hasCase);
  // A case of a registry period closed for the user is not deleted.
  actPrsSlDel->setEnabled(mayRemove && IsOssidPrdEditable(cur));
  actPrsSlDelFromRqstLst->setEnabled(mayRemove);
  actPrsSlDelFromRqst->setEnabled(FCurListCalc && hasCase && !readOnly);
  TDataSet* calc = FDm->IBqryPrsSlCalc;
  // Closing and reopening schemes covers the whole calculated list, so it needs rows there, a
  // writable request and no header edit in progress.
  const bool schm = h->State() == dsBrowse && !readOnly && calc->Active() && !calc->IsEmpty();
  actRqstPrsSlSchmValidSet->setEnabled(schm);
  actRqstPrsSlSchmCalc->setEnabled(h->State() == dsBrowse && !readOnly);
  actRqstPrsSlSchmCheck->setEnabled(h->State() == dsBrowse && calc->Active() && !calc->IsEmpty());
  actRqstPrsSlSchmValidClear->setEnabled(schm);
  TDataSet* fact = FDm->IBqryPrsSlFact;
  const bool factCase = fact->Active() && !fact->IsEmpty();
  // The two dates give three states. Not issued: only issuing is possible. Issued: the issue can
  // be cancelled or the card taken back. Returned: the issue or the return can be cancelled.
  const bool given = factCase && !Fld(fact, "PRSSL_DT_PRSCRD_BEG")->IsNull();
  const bool back = factCase && !Fld(fact, "PRSSL_DT_PRSCRD_END")->IsNull();
  actPrsSlPrsCrdBeg->setEnabled(factCase && !given);
  actPrsSlPrsCrdBegClear->setEnabled(given);
  actPrsSlPrsCrdEnd->setEnabled(given && !back);
  actPrsSlPrsCrdEndClear->setEnabled(back);
  // A case without an end date counts as open. Entering results and closing apply to open cases;
  // cancelling the closing applies to closed ones whose registry period is still editable.
  const bool factOpen = factCase && Fld(fact, "PRSSL_DT_END")->IsNull();
  actPrsSlMdExmExec->setEnabled(factOpen);
  actPrsSlFactFind->setEnabled(!FCurListCalc && fact->Active());
  actPrsSlClose->setEnabled(factOpen);
  actPrsSlClear->setEnabled(factCase && !factOpen && IsOssidPrdEditable(fact));
  // The price pages and the print menus have their own rules; they get the two flags worked out
  // above, so the answers agree.
  UpdatePriceActions(readOnly, waits);
  UpdatePrintActions(waits);
}

// Saves, then reads the request again by the id the save gave, which for a new request is known
// only now. Reopening changes the datasets under the grids, so each grid is bound again and the
// counts and the footer are renewed. On a failed save it returns false with nothing reopened, so
// what was typed isn't overwritten.
bool TfrmRequestEdt::SaveAndReopen() {
  TDtMdRequestEdt* dm = DtMd();
  int id = -1;
  if (!dm->SaveRqst(id)) return false;
  dm->OpenRqst(id);
  BindItemGrid();
  BindUslGrid();
  BindPrsSlGrids();
  BindPriceGrids();
  ShowPrsSlCounts();
  ShowFactCounts();
  UpdateItmFooter();
  UpdateActions();
  return true;
}

void TfrmRequestEdt::actApplyExecute() { SaveAndReopen(); }

// Unlike "Применить", this doesn't reopen anything, since the window is about to go. A failed save
// keeps it open.
void TfrmRequestEdt::actApplyAndCloseExecute() {
  int id = -1;
  if (!DtMd()->SaveRqst(id)) return;
  // Set only after a successful save; it tells closeEvent not to ask about unsaved changes.
  FClosing = true;
  // Posted and not sent: the list refreshes from the event loop, after this handler is done. Qt
  // takes ownership of the event. The id travels as LParam and lets the list stand on the saved
  // request.
  if (QObject* owner = parent()) QCoreApplication::postEvent(owner, new TWinMsgEvent(cWmUser, 0, id));
  close();
}

// Chooses the lookup by the tag of the focused edit; with another focus nothing is looked up. The
// module returns the query along with its key column and caption, and no query means that the
// lookup is given up.
void TfrmRequestEdt::actLookupExecute() {
  TDataSet* h = DtMd()->IBqryRqstEdt;
  Word keyIdx = 0;
  QString caption;
  switch (FocusedTag()) {
    case 1:
      // Asked again while the dialog closes for a refresh (a record added, parameters changed).
      for (bool changed = true; changed;) {
        // Reset before each dialog, so the loop goes on only if that very dialog asks for another
        // round. The query is fetched again each time and so includes a record that was just
        // added.
        changed = false;
        TIBQuery* l = gDtMdLookup->GetJobLookupQry(keyIdx, caption);
        if (!l) return;
        ShowLookupEhExtForField(DtMdObj, false, h, QStringLiteral("JOB_CD_JOIN"), l, caption, keyIdx, 0, changed);
      }
      break;
    case 2: {
      // Without a customer there is nothing to choose a contract for, and the caption below is
      // built from the customer's code and name.
      if (Fld(h, "JOB_ID")->IsNull()) return;
      TIBQuery* l = gDtMdLookup->GetCntrctAnnxLookupQry(gGlbVar ? gGlbVar->LpuId : -1, false, QDate(), QDate(), true,
                                                        cCustomerJob, QVariant(), false, 0, keyIdx);
      if (!l) return;
      ShowLookupEhForField(h, QStringLiteral("CNTRCTANNX_ID"), l, false, keyIdx,
                           QStringLiteral("Приложение к договору c: %1 %2")
                               .arg(Fld(h, "JOB_CD_JOIN")->AsString(), Fld(h, "RQST_JOB_NAME")->AsString()));
      break;
    }
    case 3:
      if (TIBQuery* l = gDtMdLookup->GetTppLookupQry(keyIdx, caption))
        ShowLookupEhForField(h, QStringLiteral("TPP_ID"), l, false, keyIdx, caption);
      break;
    default:
      break;
  }
  UpdateActions();
}

// The contract edit shows a description, so for tag 2 the id behind it is cleared. For other
// controls the bound field itself is cleared. Either way the change waits for "Применить".
void TfrmRequestEdt::actFieldClearExecute() {
  if (FocusedTag() == 2) {
    TDataSet* h = DtMd()->IBqryRqstEdt;
    DataSetEnsureEdit(h);
    Fld(h, "CNTRCTANNX_ID")->Clear();
  } else {
    ClearDbControlField(focusWidget());
  }
  UpdateActions();
}

// Runs the contract form, known only by its registered name, and returns true on OK. Mode 0
// creates a contract and mode 1 changes one. A missing class, a form without the expected
// interface and a cancel all give false, and the header is left alone.
bool TfrmRequestEdt::RunCntrctEdt(int cntrctId, int mode) {
  const TFormFacade::TFormClass* formClass = FindFormClass(cCntrctEdtClass);
  if (!formClass) return false;
  TDataSet* h = DtMd()->IBqryRqstEdt;
  std::unique_ptr<TFormBase> f(formClass->Make(nullptr));
  // Set before DoCreate, so the connection is available while the form is being created.
  f->SetDtMdObj(DtMdObj);
  f->DoCreate();
  // The registry deals in TFormBase; the cast reaches the contract interface, and a form that
  // doesn't have it is dropped here before it is shown.
  auto* edt = dynamic_cast<ICntrctEdtForm*>(f.get());
  if (!edt) return false;
  edt->SetCntrct(cntrctId, mode, cCustomerJob, Fld(h, "JOB_ID")->Value(), QVariant());
  if (f->exec() != QDialog::Accepted) return false;
  // Only a new contract is written into the header, through the annex chosen in the form. If none
  // was chosen, the field becomes null. Changing an existing contract leaves the annex id as it
  // is.
  if (mode == 0) {
    DataSetEnsureEdit(h);
    const QVariant annx = edt->ChosenCntrctAnnxId();
    Fld(h, "CNTRCTANNX_ID")->SetValue(VarIsClear(annx) ? VarNull() : annx);
  }
  return true;
}

void TfrmRequestEdt::actCntrctInsExecute() {
  RunCntrctEdt(-1, 0);
  UpdateActions();
}

void TfrmRequestEdt::actCntrctEdtExecute() {
  // A null contract id is passed as -1; mode 1 tells the form to change and not to create.
  RunCntrctEdt(int(VarToIntDef(Fld(DtMd()->IBqryRqstEdt, "CNTRCT_ID")->Value(), -1)), 1);
  UpdateActions();
}

// Writes the id carried by the chosen item. The empty first item carries an empty value, and an
// item without an object gives null. The status is stored with the next save.
void TfrmRequestEdt::cmbBxRqstStatusChange(int index) {
  TDataSet* h = DtMd()->IBqryRqstEdt;
  DataSetEnsureEdit(h);
  const auto* item = dynamic_cast<const TObjVar*>(CmbBxItemObject(cmbBxRqstStatus, index));
  Fld(h, "RQST_STAT_ID")->SetValue(item ? item->Value : VarNull());
  UpdateActions();
}

// ---------------------------------------------------------------- items

bool TfrmRequestEdt::ExecRqstItmEdt(TRqstItm* item) {
  // The dialog works on the caller's item and doesn't touch the items dataset here. The caller
  // keeps ownership and writes the item through PutRqstItm only when this returns true.
  TfrmRequestItmEdt f(this, DtMdObj);
  TDataSet* h = DtMd()->IBqryRqstEdt;
  f.SetRqstId(Fld(h, "RQST_ID")->Value());
  f.SetOnDate(Fld(h, "RQST_DT")->AsDate());
  f.SetRqstItm(item);
  return f.exec() == QDialog::Accepted;
}

// The number continues from the last row in the order of the dataset: no items give 1, a last
// number of 7 gives 8. Going to the last row moves the cursor, also when the dialog is then
// cancelled.
void TfrmRequestEdt::actRqstItmInsExecute() {
  TDataSet* itm = DtMd()->IBqryRqstItmEdt;
  TRqstItm item(DtMdObj);
  int last = 0;
  if (!itm->IsEmpty()) {
    itm->Last();
    last = int(VarToIntDef(Fld(itm, "RQSTI_REC_NMB")->Value(), 0));
  }
  item.SetRecNmb(qint16(last + 1));
  if (ExecRqstItmEdt(&item)) PutRqstItm(&item, true);
}

// Copies the current row and its counts into a separate item, so a cancelled dialog leaves the
// datasets unchanged.
void TfrmRequestEdt::actRqstItmEdtExecute() {
  TDataSet* itm = DtMd()->IBqryRqstItmEdt;
  TRqstItm item(DtMdObj);
  item.SetRecNmb(qint16(VarToIntDef(Fld(itm, "RQSTI_REC_NMB")->Value(), 0)));
  item.SetPrfsCd(Fld(itm, "PRFS_CD")->Value());
  item.SetFctHrmSetId(Fld(itm, "FCTHRMSET_ID")->Value());
  item.SetWrkKndSetId(Fld(itm, "WRKKNDSET_ID")->Value());
  QString err;
  // Without the counts the item would be incomplete, and PutRqstItm would replace the stored ones
  // with it, so a failed read stops the edit before the dialog.
  if (!item.CntLst()->AssignFromDataSet(DtMd()->IBqryRqstItmCntEdt, err)) throw Exception(err);
  if (ExecRqstItmEdt(&item)) PutRqstItm(&item, false);
}

// Writes the item first and its counts by sex and age after it, because the counts belong to a
// posted item. Then the whole request is saved and reopened, and the cursor returns to the item.
void TfrmRequestEdt::PutRqstItm(TRqstItm* item, bool isNew) {
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* itm = dm->IBqryRqstItmEdt;
  TDataSet* cnt = dm->IBqryRqstItmCntEdt;
  if (isNew) itm->Append();
  else itm->Edit();
  Fld(itm, "RQSTI_REC_NMB")->SetValue(item->RecNmb());
  Fld(itm, "PRFS_CD")->SetValue(item->PrfsCd());
  Fld(itm, "FCTHRMSET_ID")->SetValue(item->FctHrmSetId());
  Fld(itm, "WRKKNDSET_ID")->SetValue(item->WrkKndSetId());
  itm->Post();  // written at once and located again
  // Read after Post, when a new row has its id, and kept in a variable because the reopening below
  // loses the current row.
  const QVariant itmId = Fld(itm, "RQSTI_ID")->Value();
  // The old counts are replaced whole and not compared one by one: three old rows and two in the
  // list leave two. A new item has none to delete.
  if (!isNew)
    while (!cnt->IsEmpty()) cnt->Delete();
  TRqstItmCntLst* lst = item->CntLst();
  for (int i = 0; i < lst->Count(); ++i) {
    const TRqstItmCnt* c = lst->Item(i);
    cnt->Append();
    Fld(cnt, "RQSTIC_SEX")->SetValue(c->Sex());
    Fld(cnt, "RQSTIC_AGE_GE_40")->SetValue(c->AgeGe40() ? 1 : 0);
    Fld(cnt, "RQSTIC_CNT")->SetValue(c->Cnt());
    cnt->Post();
  }
  // The search makes sense only on the reopened dataset; after a failed save the cursor isn't
  // moved.
  if (SaveAndReopen()) dm->IBqryRqstItmEdt->Locate(QStringLiteral("RQSTI_ID"), itmId);
}

void TfrmRequestEdt::actRqstItmDelExecute() {
  TDataSet* itm = DtMd()->IBqryRqstItmEdt;
  QString text = QStringLiteral("Удалить запись?\r");
  const std::pair<const char*, const char*> lines[] = {
      {"Профессия: %1", "C_PRFS_DESCR"}, {"Фактор вредности: %1", "FCTHRMSET_DESCR"}, {"Вид работ: %1", "WRKKNDSET_DESCR"}};
  for (const auto& [format, field] : lines) {
    // Only filled descriptions go into the question, so an item with just a profession gets one
    // line below the heading.
    const QString value = Fld(itm, field)->AsString();
    if (!value.isEmpty()) text += QString::fromUtf8(format).arg(value) + QLatin1Char('\r');
  }
  if (!AskOkCancel(text)) return;
  itm->Delete();
  UpdateItmFooter();
  UpdateActions();
}

// Comes back to the same item by its id after the reopening, then binds the grid to the fresh
// data.
void TfrmRequestEdt::actRqstItmRefreshExecute() {
  DataSetReopenLocate(DtMd()->IBqryRqstItmEdt, QStringLiteral("RQSTI_ID"));
  BindItemGrid();
  UpdateItmFooter();
  UpdateActions();
}

// ---------------------------------------------------------------- the estimate

void TfrmRequestEdt::actRqstUslCalcExecute() {
  // Started before the calculation and read after SaveAndReopen, so the reported time includes
  // saving and reloading.
  QElapsedTimer timer;
  timer.start();
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* h = dm->IBqryRqstEdt;
  // The estimate works from the counts by sex and age in the items. While the request keeps them
  // in common, the user is told which box to check and nothing is calculated.
  if (VarToIntDef(Fld(h, "RQST_SEX_AGE_IN_ITM")->Value(), 0) == 0) {
    ShowInfoMsg(QStringLiteral("Расчет заявки, где указаны пол и возраст общие для всей заявки отключен!%1"
                               "Поставьте галочку \"Пол и возраст в составе заявки\" на вкладке \"Состав\".")
                    .arg(QLatin1Char('\r')));
    return;
  }
  const int id = int(VarToIntDef(Fld(h, "RQST_ID")->Value(), -1));
  QStringList msgs;
  double sum = 0;
  bool ok;
  {
    TWaitCursor wait;
    // The calculation runs only if the check of the items passes. Both add their messages to the
    // same list, so the user sees the cause in one window.
    ok = dm->CheckRqstItmSex(id, msgs) && dm->CalcRqstUsl(id, sum, msgs);
  }
  if (ok) {
    // The sum goes into the header like a typed value and is stored by the save that follows; the
    // success message appears only if that save worked.
    DataSetEnsureEdit(h);
    Fld(h, "RQST_SM_ESTIM")->SetValue(sum);
    if (SaveAndReopen())
      ShowInfoMsg(QStringLiteral("Расчет завершен.\r") +
                  QStringLiteral("Время расчета: %1").arg(QTime(0, 0).addMSecs(int(timer.elapsed())).toString("hh:mm:ss")));
  } else if (!msgs.isEmpty()) {
    ShowErrorMsg(msgs.join(QLatin1Char('\r')) + QLatin1Char('\r'));
  }
  // Done after success and failure alike, so the grid and its footer match whatever the dataset
  // holds now.
  BindUslGrid();
  UpdateActions();
}

// Returns to the same service by USL_ID, then lays out the grid and its totals again.
void TfrmRequestEdt::actRqstUslRefreshExecute() {
  DataSetReopenLocate(DtMd()->IBqryRqstUslEdt, QStringLiteral("USL_ID"));
  BindUslGrid();
  UpdateActions();
}

void TfrmRequestEdt::actRqstUslNotFoundExecute() {
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* u = dm->IBqryRqstUslEdt;
  // Taken before the query, to name the current service in the window with the result. A failed
  // query shows its error and no result.
  const QString code = Fld(u, "USL_CD_JOIN")->AsString();
  QString err, text;
  if (!dm->GetRqstUslWrkEnvNotFound(int(VarToIntDef(Fld(dm->IBqryRqstEdt, "RQST_ID")->Value(), -1)),
                                    Fld(u, "USL_ID")->AsInteger(), err, text)) {
    ShowErrorMsg(err);
    return;
  }
  ShowWrkEnvNotFound(code, text);
}

// ---------------------------------------------------------------- the case lists

TDataSet* TfrmRequestEdt::CurPrsSlList() const {
  // The list that the shared case actions work on. It uses FDm directly, so the module must exist;
  // UpdateActions checks this before calling.
  return FCurListCalc ? FDm->IBqryPrsSlCalc : FDm->IBqryPrsSlFact;
}

// Gives -1 when the current row has no case id.
int TfrmRequestEdt::CurPrsSlId() const { return int(VarToIntDef(Fld(CurPrsSlList(), "PRSSL_ID")->Value(), -1)); }

// Reopens both lists, because a case may stand in both and one operation can change either. The
// current ids are remembered before closing. A case that is no longer there, for instance after a
// delete, just isn't found again.
void TfrmRequestEdt::ReopenPrsSlLists() {
  TDtMdRequestEdt* dm = DtMd();
  const QVariant calcId = dm->IBqryPrsSlCalc->IsEmpty() ? QVariant() : Fld(dm->IBqryPrsSlCalc, "PRSSL_ID")->Value();
  const QVariant factId = dm->IBqryPrsSlFact->IsEmpty() ? QVariant() : Fld(dm->IBqryPrsSlFact, "PRSSL_ID")->Value();
  dm->IBqryPrsSlCalc->Close();
  dm->IBqryPrsSlCalc->Open();
  QString err;
  // The working list is opened with the chosen specialty, so a refresh keeps the filter. An error
  // is thrown before the grids are bound again.
  if (!dm->OpenPrsSlFact(int(VarToIntDef(Fld(dm->IBqryRqstEdt, "RQST_ID")->Value(), -1)), FMdSpcId, err))
    throw Exception(err);
  if (calcId.isValid()) dm->IBqryPrsSlCalc->Locate(QStringLiteral("PRSSL_ID"), calcId);
  if (factId.isValid()) dm->IBqryPrsSlFact->Locate(QStringLiteral("PRSSL_ID"), factId);
  BindPrsSlGrids();
  ShowPrsSlCounts();
  UpdateActions();
}

// Deletes the case itself, unlike the two methods below, which only take it off. The lists are
// reopened only when the module reports success.
void TfrmRequestEdt::actPrsSlDelExecute() {
  const QString who = Fld(CurPrsSlList(), "C_PRS_DESCR")->AsString();
  if (!AskOkCancel(QStringLiteral("Удалить полностью случай обследования для пациента: %1?").arg(who))) return;
  if (DtMd()->DelPrsSl(CurPrsSlId())) ReopenPrsSlLists();
}

void TfrmRequestEdt::actPrsSlDelFromRqstLstExecute() {
  const QString who = Fld(CurPrsSlList(), "C_PRS_DESCR")->AsString();
  if (!AskOkCancel(QStringLiteral("Удалить из списка случай обследования для пациента: %1?").arg(who))) return;
  // The flag tells the module which list the case is taken off: true for the calculated list,
  // false for the working one. The payment type of the request goes along.
  if (DtMd()->RemovePrsSlFromRqst(CurPrsSlId(), FCurListCalc, Fld(DtMd()->IBqryRqstEdt, "TPP_ID")->Value()))
    ReopenPrsSlLists();
}

void TfrmRequestEdt::actPrsSlDelFromRqstExecute() {
  TDataSet* calc = DtMd()->IBqryPrsSlCalc;
  const QString who = Fld(calc, "C_PRS_DESCR")->AsString();
  if (!AskOkCancel(QStringLiteral("Удалить из заявки случай обследования для пациента: %1?").arg(who))) return;
  // The case comes from the calculated list, but false is passed, as for a removal from the
  // working list. That flag is the difference from actPrsSlDelFromRqstLstExecute when the
  // calculated list is current.
  if (DtMd()->RemovePrsSlFromRqst(int(VarToIntDef(Fld(calc, "PRSSL_ID")->Value(), -1)), false,
                                  Fld(DtMd()->IBqryRqstEdt, "TPP_ID")->Value()))
    ReopenPrsSlLists();
}

// Works on the whole request by its id and not on the current row, hence the question before it.
void TfrmRequestEdt::SchmValid(bool valid) {
  if (!AskOkCancel(valid ? QStringLiteral("Закрыть схемы для всего списка пациентов?")
                         : QStringLiteral("Отменить закрытие схемы для всего списка пациентов?")))
    return;
  TDtMdRequestEdt* dm = DtMd();
  if (dm->SetPrsSlSchmValid(int(VarToIntDef(Fld(dm->IBqryRqstEdt, "RQST_ID")->Value(), -1)), valid)) ReopenPrsSlLists();
}

void TfrmRequestEdt::PrsCrd(int action) {
  TDataSet* fact = DtMd()->IBqryPrsSlFact;
  // The card actions also have the keys F5 to F8, so the empty list is checked here again and not
  // left to the enabled state alone.
  if (fact->IsEmpty()) return;
  if (DtMd()->SetPrsSlPrsCrd(int(VarToIntDef(Fld(fact, "PRSSL_ID")->Value(), -1)), action)) ReopenPrsSlLists();
}

void TfrmRequestEdt::cmbBxMdSpcRqstChange(int index) {
  const auto* item = dynamic_cast<const TObjVar*>(CmbBxItemObject(cmbBxMdSpcRqst, index));
  // An item without a value gives -1. The choice is kept in the member and so also applies to
  // later reopenings of the working list.
  FMdSpcId = item ? int(VarToIntDef(item->Value, -1)) : -1;
  ReopenPrsSlLists();
}

// ---------------------------------------------------------------- keys and closing

bool TfrmRequestEdt::eventFilter(QObject* watched, QEvent* event) {
  // The first key in the number of a new request asks whether to type it.
  if (watched == dbEdRqstNmb && event->type() == QEvent::KeyPress && FDm && FDm->AutoNmb() &&
      FDm->IBqryRqstEdt->State() == dsInsert) {
    // Returning true swallows the key, returning false lets the edit take it.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys that produce no text, such as the arrows or Shift, pass without a question, so moving
    // through the field doesn't ask.
    if (key->text().isEmpty()) return false;
    if (!AskYesNoDefNo(QStringLiteral("Номер формируется автоматически при нажатии кнопки 'Применить'. \r"
                                      "Желаете ввести номер самостоятельно?")))
      return true;
    // Turns automatic numbering off before the key is let through. The question is therefore asked
    // once, and the typed key isn't lost.
    FDm->SetAutoNmb(false);
    return false;
  }
  return TFormBase::eventFilter(watched, event);
}

// An accepted close destroys the window through WA_DeleteOnClose, so an ignored event is the only
// way to keep the unsaved changes. After "Применить и закрыть" FClosing is set and the question is
// skipped.
void TfrmRequestEdt::closeEvent(QCloseEvent* event) {
  // What waits for "Применить" is not dropped without asking.
  if (!FClosing && WaitsForApply() && !AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
}
