/*
 * Creates, changes or copies one contract with its items, working on the record and item queries
 * of a TDtMdCntrct that the caller lends or, through SetCntrct, the window owns. Prepare must run
 * first: it loads the module with the customer, price and parent values and opens the record;
 * showEvent then binds the controls and fills the choice boxes. The price and payment choices live
 * both in the module and in the record, so ChoiceChanged and SyncRecord keep them in step. Saving
 * runs in a fixed order: the contract row is posted, the items are checked, then the module
 * applies everything. The item fills follow the same idea and, as a rule, post the contract row
 * before they load anything.
 */
#include "CntrctEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CntrctPrsParEdt.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "MedPersSetExt.h"
#include "PersRepres.h"
#include "BrindleProc.h"
#include "PlugInLaunch.h"
#include "PlugInPrm.h"
#include "PrmPrsRepres.h"
#include "RepPrm.h"
#include "PrmCmbBx.h"
#include "PrmProgramUsl.h"
#include "StrList.h"
#include "UnCntrct.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnPersPar.h"
#include "UnPerson.h"
#include "UnUsl.h"
#include "UpdCntrctItmExec.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WriteScope.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The user's working date rules where it is set up; without gPrivVar the calendar date is taken.
QDate CntrctEdtWorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
int CntrctEdtLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }

QLineEdit* CntrctEdtLine(QWidget* owner, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  return e;
}

// NoFocus matters here because the lookup and clear actions go by focusWidget: pressing such a
// button does not take the focus from a field.
QToolButton* CntrctEdtButton(QWidget* owner, const char* name, const QString& text, const QString& hint = QString()) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QCheckBox* CntrctEdtCheck(QWidget* owner, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, owner);
  c->setObjectName(QLatin1String(name));
  return c;
}

// The field of an editor (its binder's), empty for others.
QString CntrctEdtFieldOf(const QWidget* w) {
  // Widgets without a binder, a null widget and a binder with no field yet all give an empty name,
  // so callers need no checks of their own.
  const TFieldBinder* b = w ? TFieldBinder::Of(w) : nullptr;
  return b && b->Field() ? b->Field()->FieldName() : QString();
}

// Returns the first matching entry, or -1 when none matches, which is also the combo box value for
// no selection.
int CntrctEdtBoxIndex(QComboBox* box, const QVariant& value) {
  for (int i = 0; i < box->count(); ++i)
    if (VarSame(box->itemData(i), value)) return i;
  return -1;
}

// The value an item object of a filler carries.
QVariant CntrctEdtItemValue(const TObject* o) {
  // The fill lists carry their values in two different object types. Anything else gives an
  // invalid QVariant, which ChoiceChanged and SyncRecord turn into Null.
  if (const auto* v = dynamic_cast<const TObjVar*>(o)) return v->Value;
  if (const auto* c = dynamic_cast<const TCdVar*>(o)) return c->Value;
  return QVariant();
}

// Help anchors indexed by customer kind minus one, so the order has to follow kinds 1 to 4:
// enterprise, insurer, patient, institution.
const char* const cCntrctEdtHelp[] = {"CntrctJobEdt", "CntrctInsCmpEdt", "CntrctPrsEdt", "CntrctLPUEdt"};
}  // namespace

TfrmCntrctEdt::TfrmCntrctEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrctEdt"));
  setWindowTitle(QStringLiteral("Договор"));
  // The data sources are not Qt children of the window; the destructor deletes them by hand.
  FSrcRec = new TDataSource();
  FSrcItm = new TDataSource();
  auto* lay = new QVBoxLayout(this);
  auto* req = new QGroupBox(QStringLiteral("Реквизиты договора"), this);
  BuildCommon(req);
  lay->addWidget(req);
  auto* items = new QGroupBox(QStringLiteral("Состав договора"), this);
  BuildItems(items);
  lay->addWidget(items, 1);
  lay->addLayout(BuildBottom());
  resize(1024, 640);
  setMinimumSize(819, 512);
}

// The controls let go of the datasets before a module of the window's own goes.
TfrmCntrctEdt::~TfrmCntrctEdt() {
  for (QWidget* w : findChildren<QWidget*>())
    if (TFieldBinder* b = TFieldBinder::Of(w)) delete b;
  // The grid is detached before its source is deleted, and the module goes last because the
  // sources point to its datasets. A lent module is not touched: FOwnDm is empty then.
  dbgEhItm->SetDataSource(nullptr);
  delete FSrcRec;
  delete FSrcItm;
  FOwnDm.reset();
}

void TfrmCntrctEdt::BuildCommon(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* row1 = new QHBoxLayout();
  // Adds a caption and its control to a row. The buddy link ties the two together, and the label
  // is returned for callers that need to change it later.
  const auto add = [](QHBoxLayout* row, const QString& caption, QWidget* w, int stretch = 0) {
    auto* l = new QLabel(caption, w->parentWidget());
    l->setBuddy(w);
    row->addWidget(l);
    row->addWidget(w, stretch);
    return l;
  };
  edNmb = CntrctEdtLine(page, "edNmb", true);
  edNmbReg = CntrctEdtLine(page, "edNmbReg");
  edDtBeg = NewDateEdit(page, "edDtBeg");
  edDtEnd = NewDateEdit(page, "edDtEnd");
  btnDtEnd = CntrctEdtButton(page, "btnDtEnd", QStringLiteral("..."), QStringLiteral("Расчет даты"));
  edDtReg = NewDateEdit(page, "edDtReg");
  add(row1, QStringLiteral("№:"), edNmb);
  add(row1, QStringLiteral("№ рег:"), edNmbReg);
  add(row1, QStringLiteral("* Дата нач:"), edDtBeg);
  add(row1, QStringLiteral("* Дата кон:"), edDtEnd);
  row1->addWidget(btnDtEnd);
  add(row1, QStringLiteral("* Дата рег:"), edDtReg);
  lay->addLayout(row1);
  auto* row2 = new QHBoxLayout();
  cmbBxUslPriceTp = new QComboBox(page);
  cmbBxUslPriceTp->setObjectName(QStringLiteral("cmbBxUslPriceTp"));
  cmbBxTpp = new QComboBox(page);
  cmbBxTpp->setObjectName(QStringLiteral("cmbBxTpp"));
  cmbBxPKnd = new QComboBox(page);
  cmbBxPKnd->setObjectName(QStringLiteral("cmbBxPKnd"));
  add(row2, QStringLiteral("* Вид прейск:"), cmbBxUslPriceTp);
  add(row2, QStringLiteral("Прейскурант:"), cmbBxTpp, 1);
  add(row2, QStringLiteral("* Вариант оплаты:"), cmbBxPKnd);
  lay->addLayout(row2);
  auto* row3 = new QHBoxLayout();
  edPrgUslCd = CntrctEdtLine(page, "edPrgUslCd");
  edPrgUslName = CntrctEdtLine(page, "edPrgUslName", true);
  edNote = CntrctEdtLine(page, "edNote");
  add(row3, QStringLiteral("Программа услуг:"), edPrgUslCd);
  row3->addWidget(edPrgUslName, 1);
  add(row3, QStringLiteral("Примечание:"), edNote, 1);
  chBxEnabled = CntrctEdtCheck(page, "chBxEnabled", QStringLiteral("Запись доступна"));
  chBxIsMed = CntrctEdtCheck(page, "chBxIsMed", QStringLiteral("Медицинские услуги"));
  row3->addWidget(chBxEnabled);
  row3->addWidget(chBxIsMed);
  lay->addLayout(row3);
  pnlCust = new QStackedWidget(page);
  pnlCust->setObjectName(QStringLiteral("pnlCust"));
  lay->addWidget(pnlCust);
  BuildPanels();
  // The signal activated reports the user's choice alone, so setting an index from code does not
  // start ChoiceChanged through it.
  for (QComboBox* b : {cmbBxUslPriceTp, cmbBxTpp, cmbBxPKnd})
    connect(b, qOverload<int>(&QComboBox::activated), this, [this, b] { RunClick([this, b] { ChoiceChanged(b); }); });
  connect(btnDtEnd, &QToolButton::clicked, this, [this] { RunClick([this] { btnDtEndClick(); }); });
}

// Builds one page per customer kind. The pages must be added in the order of the kinds, since
// showEvent picks a page by kind minus one: a patient contract, kind 3, shows index 2.
void TfrmCntrctEdt::BuildPanels() {
  const auto row = [](QWidget*, QVBoxLayout* lay) {
    auto* r = new QHBoxLayout();
    lay->addLayout(r);
    return r;
  };
  const auto label = [](QWidget* page, QHBoxLayout* r, const QString& text) {
    auto* l = new QLabel(text, page);
    r->addWidget(l);
    return l;
  };
  // Kind 1: the enterprise.
  auto* job = new QWidget(pnlCust);
  auto* jobLay = new QVBoxLayout(job);
  auto* j1 = row(job, jobLay);
  label(job, j1, QStringLiteral("* Код:"));
  edJobCd = CntrctEdtLine(job, "edJobCd");
  edJobName = CntrctEdtLine(job, "edJobName", true);
  edJobSm = CntrctEdtLine(job, "edJobSm");
  chBxJobQttyReq = CntrctEdtCheck(job, "chBxJobQttyReq", QStringLiteral("Указать количество услуги"));
  j1->addWidget(edJobCd);
  j1->addWidget(edJobName, 1);
  label(job, j1, QStringLiteral("Сумма:"));
  j1->addWidget(edJobSm);
  j1->addWidget(chBxJobQttyReq);
  pnlCust->addWidget(job);
  // Kind 2: the insurer.
  auto* ins = new QWidget(pnlCust);
  auto* insLay = new QVBoxLayout(ins);
  auto* i1 = row(ins, insLay);
  label(ins, i1, QStringLiteral("* Код:"));
  edInsDescr = CntrctEdtLine(ins, "edInsDescr", true);
  i1->addWidget(edInsDescr, 1);
  pnlCust->addWidget(ins);
  // Kind 3: the patient.
  auto* prs = new QWidget(pnlCust);
  auto* prsLay = new QVBoxLayout(prs);
  auto* p1 = row(prs, prsLay);
  lblPrs = label(prs, p1, QStringLiteral("* Пациент:"));
  // The patient number can be typed or looked up; the description beside it is read-only and
  // follows the record.
  edPrsId = CntrctEdtLine(prs, "edPrsId");
  edPrsDescr = CntrctEdtLine(prs, "edPrsDescr", true);
  p1->addWidget(edPrsId);
  p1->addWidget(edPrsDescr, 1);
  auto* p2 = row(prs, prsLay);
  label(prs, p2, QStringLiteral("Представитель пациента:"));
  edPrsParDescr = CntrctEdtLine(prs, "edPrsParDescr", true);
  btnPrsParSel = CntrctEdtButton(prs, "btnPrsParSel", QStringLiteral("Представитель"),
                                 QStringLiteral("Выбор представителя пациента"));
  btnPrsParOpen = CntrctEdtButton(prs, "btnPrsParOpen", QStringLiteral("..."),
                                  QStringLiteral("Открыть данные представителя пациента"));
  btnPrsParClear = CntrctEdtButton(prs, "btnPrsParClear", QStringLiteral("X"), QStringLiteral("Удалить представителя пациента"));
  p2->addWidget(edPrsParDescr, 1);
  p2->addWidget(btnPrsParSel);
  p2->addWidget(btnPrsParOpen);
  p2->addWidget(btnPrsParClear);
  auto* p3 = row(prs, prsLay);
  lblPodr = label(prs, p3, QStringLiteral("Подразделение:"));
  edPodrCd = CntrctEdtLine(prs, "edPodrCd");
  edPodrName = CntrctEdtLine(prs, "edPodrName", true);
  p3->addWidget(edPodrCd);
  p3->addWidget(edPodrName, 1);
  lblPayer = label(prs, p3, QStringLiteral("Плательщик:"));
  edPayerCd = CntrctEdtLine(prs, "edPayerCd");
  edPayerName = CntrctEdtLine(prs, "edPayerName", true);
  p3->addWidget(edPayerCd);
  p3->addWidget(edPayerName, 1);
  auto* p4 = row(prs, prsLay);
  lblDoct = label(prs, p4, QStringLiteral("Мед перс ответственный:"));
  edDoct = CntrctEdtLine(prs, "edDoct", true);
  p4->addWidget(edDoct, 1);
  chBxPaspExists = CntrctEdtCheck(prs, "chBxPaspExists", QStringLiteral("Паспорт предъявлен"));
  chBxPrsQttyReq = CntrctEdtCheck(prs, "chBxPrsQttyReq", QStringLiteral("Указать количество услуги"));
  p4->addWidget(chBxPaspExists);
  p4->addWidget(chBxPrsQttyReq);
  label(prs, p4, QStringLiteral("Сумма договора:"));
  edPrsSm = CntrctEdtLine(prs, "edPrsSm");
  p4->addWidget(edPrsSm);
  pnlCust->addWidget(prs);
  // Kind 4: the medical institution.
  auto* lpu = new QWidget(pnlCust);
  auto* lpuLay = new QVBoxLayout(lpu);
  auto* l1 = row(lpu, lpuLay);
  label(lpu, l1, QStringLiteral("* Код:"));
  edLpuDescr = CntrctEdtLine(lpu, "edLpuDescr", true);
  chBxPolicyOmsReq = CntrctEdtCheck(lpu, "chBxPolicyOmsReq", QStringLiteral("Требуется полис ОМС"));
  chBxLpuQttyReq = CntrctEdtCheck(lpu, "chBxLpuQttyReq", QStringLiteral("Указать количество услуги"));
  l1->addWidget(edLpuDescr, 1);
  l1->addWidget(chBxPolicyOmsReq);
  l1->addWidget(chBxLpuQttyReq);
  pnlCust->addWidget(lpu);
  connect(btnPrsParSel, &QToolButton::clicked, this, [this] { RunClick([this] { PrsParSelect(); }); });
  connect(btnPrsParOpen, &QToolButton::clicked, this, [this] { RunClick([this] { PrsParOpen(); }); });
  connect(btnPrsParClear, &QToolButton::clicked, this, [this] { RunClick([this] { PrsParClear(); }); });
  // The sum of a patient contract is typed only without item quantities.
  connect(chBxPrsQttyReq, &QCheckBox::clicked, this, [this](bool on) { edPrsSm->setEnabled(!on); });
}

void TfrmCntrctEdt::BuildItems(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  dbgEhItm = new TDBGridEh(page);
  dbgEhItm->setObjectName(QStringLiteral("dbgEhItm"));
  // The grid's focus and key events go through eventFilter, which shares F2 and Esc between the
  // item row and the window.
  dbgEhItm->installEventFilter(this);
  lay->addWidget(dbgEhItm, 1);
  auto* info = new QHBoxLayout();
  lblItmSetDescr = new QLabel(page);
  lblItmSetDescr->setObjectName(QStringLiteral("lblItmSetDescr"));
  lblItmSetDirDescr = new QLabel(page);
  lblItmSetDirDescr->setObjectName(QStringLiteral("lblItmSetDirDescr"));
  lblItmPodrName = new QLabel(page);
  lblItmPodrName->setObjectName(QStringLiteral("lblItmPodrName"));
  info->addWidget(lblItmSetDescr, 1);
  info->addWidget(lblItmSetDirDescr, 1);
  info->addWidget(lblItmPodrName, 1);
  lay->addLayout(info);
  auto* bar = new QHBoxLayout();
  btnImport = new QPushButton(QStringLiteral("Импорт услуг"), page);
  btnImport->setObjectName(QStringLiteral("btnImport"));
  mnuImport = new QMenu(btnImport);
  // Makes one import entry. The handler is a pointer to a member without arguments, and RunClick
  // wraps the call as it does for the window's other commands.
  const auto fill = [this](const QString& caption, const char* name, void (TfrmCntrctEdt::*handler)()) {
    QAction* a = mnuImport->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
    return a;
  };
  actLoadPrg = fill(QStringLiteral("Из программы услуг"), "actLoadPrg", &TfrmCntrctEdt::LoadItmFromProgram);
  actLoadPrsSl = fill(QStringLiteral("Из схемы случая обследования"), "actLoadPrsSl", &TfrmCntrctEdt::LoadItmFromPrsSl);
  actLoadRqst = fill(QStringLiteral("Из заявки"), "actLoadRqst", &TfrmCntrctEdt::LoadItmFromRqst);
  actLoadRefUsl = fill(QStringLiteral("Из прейскуранта"), "actLoadRefUsl", &TfrmCntrctEdt::LoadItmFromRefUsl);
  actLoadEPMR = fill(QStringLiteral("Из ЭПМЗ"), "actLoadEPMR", &TfrmCntrctEdt::LoadItmFromEPMR);
  actLoadUslCdLst = fill(QStringLiteral("Из записи на прием"), "actLoadUslCdLst", &TfrmCntrctEdt::LoadItmFromUslCdLst);
  btnImport->setMenu(mnuImport);
  btnExec = new QPushButton(QStringLiteral("Выполнил"), page);
  btnExec->setObjectName(QStringLiteral("btnExec"));
  btnDir = new QPushButton(QStringLiteral("Назначил"), page);
  btnDir->setObjectName(QStringLiteral("btnDir"));
  // The argument selects the set to fill: 0 for the staff who perform a service, 1 for the staff
  // who ordered it.
  connect(btnExec, &QPushButton::clicked, this, [this] { RunClick([this] { SetItmSet(0); }); });
  connect(btnDir, &QPushButton::clicked, this, [this] { RunClick([this] { SetItmSet(1); }); });
  dbNavItm = new TDBNavigatorExt(page);
  dbNavItm->setObjectName(QStringLiteral("dbNavItm"));
  // The navigator reports a button number and this switch moves the item query. A press before the
  // module is set or while the query is closed is ignored.
  connect(dbNavItm, &TDBNavigatorExt::ButtonClicked, this, [this](int b) {
    RunClick([this, b] {
      TDataSet* q = FDm ? FDm->IBqryCntrctItmEdt : nullptr;
      if (!q || !q->Active()) return;
      switch (b) {
        case TDBNavigatorExt::nbFirst: q->First(); break;
        case TDBNavigatorExt::nbPrior: q->Prior(); break;
        case TDBNavigatorExt::nbNext: q->Next(); break;
        case TDBNavigatorExt::nbLast: q->Last(); break;
        case TDBNavigatorExt::nbInsert: q->Append(); break;
        // Deleting and editing need a current row, so both are skipped on an empty list; posting
        // and cancelling need a row in edit or insert.
        case TDBNavigatorExt::nbDelete: if (!q->IsEmpty()) q->Delete(); break;
        case TDBNavigatorExt::nbEdit: if (!q->IsEmpty()) q->Edit(); break;
        case TDBNavigatorExt::nbPost: if (q->State() != dsBrowse) q->Post(); break;
        case TDBNavigatorExt::nbCancel: if (q->State() != dsBrowse) q->Cancel(); break;
        default: break;
      }
      // Inserting, deleting or posting can change the total, so it is redrawn after each press,
      // even one that just moved the row.
      ShowItmSm();
    });
  });
  bar->addWidget(btnImport);
  bar->addWidget(btnExec);
  bar->addWidget(btnDir);
  bar->addStretch(1);
  bar->addWidget(dbNavItm);
  lay->addLayout(bar);
}

QHBoxLayout* TfrmCntrctEdt::BuildBottom() {
  auto* bottom = new QHBoxLayout();
  auto* req = new QLabel(QStringLiteral("* Поля обязательные для заполнения"), this);
  bottom->addWidget(req);
  bottom->addStretch(1);
  bottom->addWidget(new QLabel(QStringLiteral("Сумма договора:"), this));
  lblItmSm = new QLabel(this);
  lblItmSm->setObjectName(QStringLiteral("lblItmSm"));
  bottom->addWidget(lblItmSm);
  btnPrint = new QPushButton(QStringLiteral("Печать"), this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  auto* prnMenu = new QMenu(btnPrint);
  actPrintDocs = prnMenu->addAction(QStringLiteral("Документы по договору"));
  actPrintDocs->setObjectName(QStringLiteral("actPrintDocs"));
  actPrintDocs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  actPrintDocs->setShortcutContext(Qt::WindowShortcut);
  // The action is added to the window as well as to the menu so that Ctrl+P works while the menu
  // is closed.
  addAction(actPrintDocs);
  actPrintConsent = prnMenu->addAction(QStringLiteral("Согласие на обработку персональных данных"));
  actPrintConsent->setObjectName(QStringLiteral("actPrintConsent"));
  btnPrint->setMenu(prnMenu);
  connect(actPrintDocs, &QAction::triggered, this, [this] { RunClick([this] { actPrintDocsExecute(); }); });
  connect(actPrintConsent, &QAction::triggered, this, [this] { RunClick([this] { actPrintConsentExecute(); }); });
  btnApply = new QPushButton(QStringLiteral("Применить"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  for (QPushButton* b : {btnPrint, btnApply, btnOk, btnCancel, btnHelp}) bottom->addWidget(b);
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actFieldClear = NewWindowAction(this, QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  actApply = NewWindowAction(this, QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { RunClick([this] { actFieldClearExecute(); }); });
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  // Esc and the cancel button share reject, which ends in done; the question about unsaved changes
  // is asked there.
  connect(actCancel, &QAction::triggered, this, &QDialog::reject);
  connect(actApply, &QAction::triggered, this, [this] { RunClick([this] { actApplyExecute(); }); });
  // The buttons trigger the actions rather than the handlers, so a button does the same as its key
  // and follows the action's checks.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnApply, &QPushButton::clicked, actApply, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] {
    // The anchor depends on the customer kind: kind 3 takes index 2 and opens the topic
    // CntrctPrsEdt. A kind outside 1 to 4, or no module, leads to the first entry.
    const int kind = FDm ? FDm->CntrctTp() : 1;
    HtmlHelp(QStringLiteral("%1::/CntrctEdt.htm#%2>main")
                 .arg(AppHelpFile(), QLatin1String(cCntrctEdtHelp[kind >= 1 && kind <= 4 ? kind - 1 : 0])),
             0, 0);
  });
  return bottom;
}

// ---------------------------------------------------------------- opening

bool TfrmCntrctEdt::Prepare(int cntrctId, quint8 mode, const QVariant& customerId, int customerKind,
                            const QVariant& parentId) {
  // Loads the module for the three modes: 0 creates, 1 changes, 2 copies. Returns false when the
  // module can't open the record and throws when an existing contract is not found. The window
  // must have its module before this call, because nothing here checks FDm.
  TDtMdCntrct* dm = FDm;
  const int srcId = cntrctId;
  QDate onDate = CntrctEdtWorkDate();
  // A change works as of the contract's own start date. A new contract or a copy uses the working
  // date, as does a changed contract whose start date is Null.
  if (mode == 1) {
    const QVariant dt = QryGetValue(dm->IBqrySel,
                                    QStringLiteral("SELECT CNTRCT_DT_BEG FROM CONTRACT WHERE CNTRCT_ID = %1").arg(cntrctId), 0);
    if (!VarIsClear(dt)) onDate = dt.toDate();
  }
  dm->SetCntrctId(cntrctId);
  if (!dm->OpenCntrctEdt(cntrctId, onDate)) return false;
  TDataSet* r = dm->IBqryCntrctEdt;
  // The id -1 means there is no stored row to read, so the customer and the parent come from the
  // arguments. One setter is called, the one that fits the customer kind.
  if (cntrctId == -1) {
    dm->SetCntrctTp(customerKind);
    switch (customerKind) {
      case 1: dm->SetJobId(customerId); break;
      case 2: dm->SetInsCmpId(customerId); break;
      // A patient object marks absence with -1 rather than Null, so a Null customer id is
      // translated here.
      case 3: dm->Person()->SetId(VarIsClear(customerId) ? -1 : int(VarToIntDef(customerId, -1))); break;
      case 4: dm->SetLPUIdCust(customerId); break;
      default: break;
    }
    dm->SetCntrctIdPar(parentId);
  } else {
    if (r->IsEmpty()) throw Exception(QStringLiteral("Договор с кодом: %1 не найден!").arg(cntrctId));
    // For a stored contract the row decides: the customer kind, the customer and the parent passed
    // in are ignored. With mode 2 these values are what the copy starts from.
    dm->SetCntrctTp(int(VarToIntDef(Val(r, "CNTRCTTP_ID"), -1)));
    dm->SetJobId(Val(r, "JOB_ID"));
    dm->SetInsCmpId(Val(r, "INSC_ID"));
    dm->SetLPUIdCust(Val(r, "LPU_ID_CUST"));
    dm->SetCntrctIdPar(Val(r, "CNTRCT_ID_PAR"));
    dm->Person()->SetId(Fld(r, "PRS_ID")->IsNull() ? -1 : Fld(r, "PRS_ID")->AsInteger());
    dm->SetPKndId(Val(r, "PKND_ID"));
    dm->SetUslPriceTpId(Val(r, "USLPRICETP_ID"));
    dm->SetPayTppId(Val(r, "TPP_ID"));
    dm->Cntrct()->SetQttyReq(VarToIntDef(Val(r, "CNTRCT_QTTY_REQ"), 0) == 1);
  }
  // A new additional agreement takes over the price kind and the price list of its parent
  // contract; for a patient contract the responsible doctor is taken over too.
  if (mode == 0 && !VarIsClear(parentId)) {
    const int par = int(VarToIntDef(parentId, -1));
    QVariant v;
    dm->GetCntrctUslPriceTpId(par, v);
    dm->SetUslPriceTpId(v);
    dm->GetCntrctTppId(par, v);
    dm->SetPayTppId(v);
    if (customerKind == 3) {
      dm->GetCntrctDoctSpcId(par, v);
      dm->SetDoctSpcId(v);
    }
  }
  if (mode == 2) {
    // The copy is a new row of its own: the source's items are not shown.
    dm->SetCntrctIdSrc(srcId);
    dm->SetCntrctId(-1);
    // The first opening read the source's values into the module; this second one replaces the
    // queries' contents with those of a contract that does not exist yet.
    if (!dm->OpenCntrctEdt(-1, onDate)) return false;
  }
  dm->SetEdtMode(mode);
  // The inserted row leaves browse state, so IsModified is true from the start and closing a new
  // or copied contract asks before it is dropped.
  if (mode == 0 || mode == 2) dm->IBqryCntrctEdt->Insert();
  return true;
}

void TfrmCntrctEdt::SetCntrct(int cntrctId, int mode, int customerKind, const QVariant& customerId,
                              const QVariant& parentId) {
  // This way of opening gives the window a module of its own, freed in the destructor after the
  // controls and sources have let go of it.
  FOwnDm = std::make_unique<TDtMdCntrct>(nullptr, DtMdObj);
  FDm = FOwnDm.get();
  Prepare(cntrctId, quint8(mode), customerId, customerKind, parentId);
}

QVariant TfrmCntrctEdt::ChosenCntrctAnnxId() {
  // An unsaved contract has no annexes to choose from, so the answer stays Null and no selection
  // is started.
  QVariant annx = VarNull();
  if (FDm && FDm->CntrctId() != -1) FDm->SelectCntrctAnnx(FDm->CntrctId(), annx);
  return annx;
}

int ExecCntrctEdt(TDtMdObj* dtMdObj, TDtMdCntrct* dm, int cntrctId, quint8 mode, const QVariant& customerId,
                  int customerKind, const QVariant& parentId) {
  // Runs the editor modally on the caller's module. Returns 0 when the contract could not be
  // opened, 1 when it was saved with OK and 2 when the window was closed any other way, even if
  // changes had been applied before that.
  auto* f = TFormBase::CreateObj<TfrmCntrctEdt>(nullptr, dtMdObj);
  std::unique_ptr<TfrmCntrctEdt> guard(f);
  f->SetDtMdCntrct(dm);
  try {
    // Errors in opening, such as a contract that is not found, are shown to the user here and
    // become the result 0 instead of reaching the caller.
    if (!f->Prepare(cntrctId, mode, customerId, customerKind, parentId)) return 0;
  } catch (const std::exception& e) {
    AppHandleException(f, e);
    return 0;
  }
  const int result = f->exec() == QDialog::Accepted ? 1 : 2;
  // The window leaves the record open when it ends, so it is closed here, after exec has returned.
  dm->IBqryCntrctEdt->Close();
  return result;
}

// ---------------------------------------------------------------- showing

void TfrmCntrctEdt::Bind() {
  // Ties the controls to the module's queries. It runs on every show and again after Apply reopens
  // the record, so it must be repeatable.
  TDataSet* r = FDm->IBqryCntrctEdt;
  TDataSet* q = FDm->IBqryCntrctItmEdt;
  FSrcRec->SetDataSet(r);
  FSrcItm->SetDataSet(q);
  // Old binders are removed first; otherwise each further call would leave a widget with two
  // binders writing to the same field.
  for (QWidget* w : findChildren<QWidget*>())
    if (TFieldBinder* b = TFieldBinder::Of(w)) delete b;
  // Some fields have controls on several customer pages: CNTRCT_QTTY_REQ has a check box on three
  // of them, CNTRCT_SM an editor on two, and the enterprise code serves as the payer of a patient.
  // One page is visible at a time, and all the controls of a field show the same value.
  for (const auto& [w, f] : std::initializer_list<std::pair<QWidget*, const char*>>{
           {edNmb, "CNTRCT_NMB"},          {edNmbReg, "CNTRCT_NMB_REG"},
           {edDtBeg, "CNTRCT_DT_BEG"},     {edDtEnd, "CNTRCT_DT_END"},
           {edDtReg, "CNTRCT_DT_REG"},     {edPrgUslCd, "PRGUSL_CD"},
           {edPrgUslName, "PRGUSL_NAME"},  {edNote, "CNTRCT_NOTE"},
           {chBxEnabled, "CNTRCT_ENABLED"}, {chBxIsMed, "CNTRCT_IS_MED"},
           {edJobCd, "JOB_CD_JOIN"},       {edJobName, "JOB_NAME_JOIN"},
           {edJobSm, "CNTRCT_SM"},         {chBxJobQttyReq, "CNTRCT_QTTY_REQ"},
           {edInsDescr, "C_INSC_DESCR"},   {edPrsId, "PRS_ID"},
           {edPrsDescr, "C_PRS_DESCR"},    {edPrsParDescr, "C_PRS_PAR_DESCR"},
           {edPodrCd, "PODR_CD_JOIN"},     {edPodrName, "PODR_NAME_JOIN"},
           {edPayerCd, "JOB_CD_JOIN"},     {edPayerName, "JOB_NAME_JOIN"},
           {edDoct, "DOCTSPC_DESCR"},      {chBxPaspExists, "CNTRCT_PASP_EXISTS"},
           {chBxPrsQttyReq, "CNTRCT_QTTY_REQ"}, {edPrsSm, "CNTRCT_SM"},
           {edLpuDescr, "C_LPU_DESCR_CUST"}, {chBxPolicyOmsReq, "CNTRCT_POLICY_OMS_REQ"},
           {chBxLpuQttyReq, "CNTRCT_QTTY_REQ"}})
    new TFieldBinder(w, r, QLatin1String(f), w);
  dbgEhItm->BindColumns(FSrcItm, {{"CNTRCTANNX_NMB", "№ прил"},
                                  {"CNTRCTANNX_DT", "Дата создания"},
                                  {"USL_CD_JOIN", "Код услуги"},
                                  {"USL_CD_INSCMP", "Код услуги СМО"},
                                  {"USL_NAME_JOIN", "Наименование"},
                                  {"CNTRCTITM_PRICE", "Цена"},
                                  {"CNTRCTITM_QTTY", "Кол"},
                                  {"PKND_CF", "Кф"},
                                  {"C_CNTRCTITM_SM", "Сумма"},
                                  {"MDPRSSET_DESCR", "Мед перс выполнения"},
                                  {"PODR_CD_JOIN", "Код подразд"},
                                  {"MDPRSSET_DESCR_DIR", "Мед перс назначения"}});
  // These columns can't be typed in. The two staff descriptions change through the lookup or the
  // clear action, which write the set ids behind them.
  for (const char* f : {"USL_NAME_JOIN", "C_CNTRCTITM_SM", "PKND_CF", "MDPRSSET_DESCR", "MDPRSSET_DESCR_DIR"})
    dbgEhItm->Column(QLatin1String(f)).ReadOnly = true;
  dbgEhItm->ApplyColumns();
  // Runs when the current item or its data changes. The labels under the grid repeat the long
  // texts of the current row and are blanked when there is no row, so nothing of an earlier item
  // stays visible.
  FSrcItm->OnDataChange = [this](TDataSource*, TField*) {
    TDataSet* q = FDm->IBqryCntrctItmEdt;
    const bool row = q->Active() && !q->IsEmpty();
    lblItmSetDescr->setText(row ? Txt(q, "MDPRSSET_DESCR") : QString());
    lblItmSetDirDescr->setText(row ? Txt(q, "MDPRSSET_DESCR_DIR") : QString());
    lblItmPodrName->setText(row ? Txt(q, "PODR_NAME_JOIN") : QString());
    ShowItmSm();
  };
  // Entering or leaving edit in either query changes what IsModified returns, so the buttons are
  // set again at each state change.
  FSrcItm->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FSrcRec->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FSrcRec->OnDataChange = [this](TDataSource*, TField*) {
    TDataSet* r = FDm->IBqryCntrctEdt;
    // Dark blue marks a representative who is linked as a person through PRS_ID_PAR. Red means
    // there is no such link, which includes a closed or empty record.
    const bool linked = r->Active() && !r->IsEmpty() && !Fld(r, "PRS_ID_PAR")->IsNull();
    QPalette pal = edPrsParDescr->palette();
    pal.setColor(QPalette::Text, linked ? QColor(0, 0, 128) : QColor(Qt::red));
    edPrsParDescr->setPalette(pal);
  };
}

void TfrmCntrctEdt::FillChoiceBoxes() {
  // Raised while the boxes are rebuilt: ChoiceChanged returns at once, so half-filled boxes can't
  // write to the record.
  FFilling = true;
  FPriceTpLst = std::make_unique<TStringList>(true);
  FTppLst = std::make_unique<TStringList>(true);
  FPKndLst = std::make_unique<TStringList>(true);
  FDm->AppProcObj()->FillTppLst(false, *FTppLst);
  FDm->AppProcObj()->FillPayKindLst(false, *FPKndLst);
  const auto fill = [](QComboBox* box, const TStringList& lst) {
    box->clear();
    for (int i = 0; i < lst.Count(); ++i) {
      // The text is what the user sees; the value goes into the item data, where CntrctEdtBoxIndex
      // searches and ChoiceChanged reads.
      box->addItem(lst.Strings(i), CntrctEdtItemValue(lst.Objects(i)));
    }
  };
  cmbBxUslPriceTp->clear();
  // The values matter beyond this box: 1 is what PriceKindRule, UpdateActions and the fills from a
  // request and from the price list test for.
  cmbBxUslPriceTp->addItem(QStringLiteral("Единый"), 1);
  cmbBxUslPriceTp->addItem(QStringLiteral("По договору"), 2);
  fill(cmbBxTpp, *FTppLst);
  fill(cmbBxPKnd, *FPKndLst);
  for (const auto& [box, value] : std::initializer_list<std::pair<QComboBox*, QVariant>>{
           {cmbBxUslPriceTp, FDm->UslPriceTpId()}, {cmbBxTpp, FDm->PayTppId()}, {cmbBxPKnd, FDm->PKndId()}}) {
    // A Null value or one missing from the list selects the first entry, and an empty box gets no
    // selection. This sets the box alone; the module learns of it in SyncRecord or ChoiceChanged.
    const int i = VarIsClear(value) ? -1 : CntrctEdtBoxIndex(box, value);
    box->setCurrentIndex(i >= 0 ? i : (box->count() > 0 ? 0 : -1));
  }
  FFilling = false;
  // Applied after the selections, since the price kind decides whether the price list just
  // selected may stay.
  PriceKindRule();
}

// "Единый" enables the price list; any other kind empties and disables it.
void TfrmCntrctEdt::PriceKindRule() {
  // With nothing selected currentData is invalid and toInt gives 0, so an empty box counts as not
  // single and disables the price list.
  const bool single = cmbBxUslPriceTp->currentData().toInt() == 1;
  if (!single) cmbBxTpp->setCurrentIndex(-1);
  cmbBxTpp->setEnabled(single);
}

void TfrmCntrctEdt::ChoiceChanged(QComboBox* box) {
  if (FFilling) return;
  // Must come before the values are read: a switch to the contract's own prices empties the price
  // list box, and that has to reach the record as Null.
  if (box == cmbBxUslPriceTp) PriceKindRule();
  const auto value = [](QComboBox* b) {
    const QVariant v = b->currentIndex() < 0 ? VarNull() : b->currentData();
    // An entry valued -1, a value that is no number and no selection all mean nothing chosen and
    // give Null; an entry valued 2 passes unchanged.
    return !v.isValid() || VarToIntDef(v, -1) == -1 ? VarNull() : v;
  };
  TDataSet* r = FDm->IBqryCntrctEdt;
  DataSetEnsureEdit(r);
  // All three choices are written each time, whichever box changed, because a change of the price
  // kind may have altered the price list as well. Module and field get the same value.
  FDm->SetUslPriceTpId(value(cmbBxUslPriceTp));
  Fld(r, "USLPRICETP_ID")->SetValue(FDm->UslPriceTpId());
  FDm->SetPayTppId(value(cmbBxTpp));
  Fld(r, "TPP_ID")->SetValue(FDm->PayTppId());
  FDm->SetPKndId(value(cmbBxPKnd));
  Fld(r, "PKND_ID")->SetValue(FDm->PKndId());
  UpdateActions();
}

void TfrmCntrctEdt::showEvent(QShowEvent* event) {
  // The module must have been prepared by now. The binding comes first because the later steps
  // read controls that take their state from the record.
  TFormBase::showEvent(event);
  if (!FDm) return;
  Bind();
  static const char* const captions[] = {"Договор (новый)", "Договор (изменение)", "Договор (копирование)"};
  // The mode is the index into the captions; a mode above 2 keeps the title from the constructor.
  if (FDm->EdtMode() <= 2) setWindowTitle(QString::fromUtf8(captions[FDm->EdtMode()]));
  FillChoiceBoxes();
  const int kind = FDm->CntrctTp();
  pnlCust->setCurrentIndex(kind >= 1 && kind <= 4 ? kind - 1 : 0);
  // An enterprise already known to the module is fixed and its code can't be retyped. For the
  // other kinds the editor is left writable.
  edJobCd->setReadOnly(!VarIsClear(FDm->JobId()) && kind == 1);
  const bool agreement = !VarIsClear(FDm->CntrctIdPar());
  // The star marks a required field, and whether the responsible doctor is one depends on a global
  // setting; without gGlbVar it counts as optional.
  lblDoct->setText(gGlbVar && gGlbVar->CntrctExctvReq ? QStringLiteral("* Мед перс ответственный:")
                                                      : QStringLiteral("Мед перс ответственный:"));
  // An additional agreement can't have a patient, doctor, department, payer or representative of
  // its own choosing here, so the controls and their captions are disabled together.
  for (QWidget* w : std::initializer_list<QWidget*>{edPrsId, lblPrs, edDoct, lblDoct, edPodrCd, lblPodr, edPayerCd,
                                                    lblPayer, btnPrsParSel, btnPrsParOpen, btnPrsParClear})
    w->setEnabled(!agreement);
  // Forgets an examination case chosen in an earlier run, since a lent module outlives the window.
  FDm->SetPrsSlId(VarNull());
  // The patient's data is read as of the contract's start date. An id of -1 means the contract has
  // no patient and nothing is loaded.
  if (FDm->Person()->Id() != -1) FDm->Person()->LoadOnDate(Fld(FDm->IBqryCntrctEdt, "CNTRCT_DT_BEG")->AsDate());
  // The check box handler reacts to clicks alone, so the state that came with the record has to be
  // applied here.
  edPrsSm->setEnabled(!chBxPrsQttyReq->isChecked());
  ShowItmSm();
  UpdateActions();
}

void TfrmCntrctEdt::ShowItmSm() {
  // Shows the total the module keeps, with two decimals: 1234.5 appears as 1234.50. It does not
  // add up the rows, so code that changes items must bring the module's sum up to date first.
  if (FDm) lblItmSm->setText(QString::number(FDm->CntrctItmSm(), 'f', 2));
}

bool TfrmCntrctEdt::IsModified() const {
  if (!FDm) return false;
  // A change can sit in two places: in a row still in edit or insert, or in posted rows whose
  // updates have not gone to the database. Both queries are tested for both.
  for (TDataSet* d : {static_cast<TDataSet*>(FDm->IBqryCntrctEdt), static_cast<TDataSet*>(FDm->IBqryCntrctItmEdt)})
    if (d->Active() && (d->State() != dsBrowse || d->UpdatesPending())) return true;
  return false;
}

void TfrmCntrctEdt::UpdateActions() {
  if (!FDm) return;
  TDataSet* r = FDm->IBqryCntrctEdt;
  const bool modified = IsModified();
  actApply->setEnabled(modified);
  btnApply->setEnabled(modified);
  // Loading from a case or a medical record needs the single price kind with a price list chosen,
  // because the prices come from that list.
  const bool single = VarToIntDef(FDm->UslPriceTpId(), -1) == 1 && !VarIsClear(FDm->PayTppId());
  // An examination case belongs to a patient, so other customer kinds can't use it.
  actLoadPrsSl->setEnabled(single && FDm->CntrctTp() == 3);
  // This load passes the contract id on, so the contract must have been saved and its record must
  // be open.
  actLoadEPMR->setEnabled(single && FDm->CntrctId() != -1 && r->Active() && !r->IsEmpty());
  actLoadUslCdLst->setEnabled(FDm->UslCdLst() && FDm->UslCdLst()->Count() > 0);
}

// ---------------------------------------------------------------- saving

bool TfrmCntrctEdt::SyncRecord() {
  // Posts the contract row, if it is being edited, after handing the box values to the module.
  // Returns false when the post fails. Callers run it before they touch items, and a row already
  // in browse state counts as success.
  TDataSet* r = FDm->IBqryCntrctEdt;
  if (r->State() == dsBrowse) return true;
  // Read again here because the boxes may show a default that the user never picked, in which case
  // ChoiceChanged has not run.
  for (QComboBox* b : {cmbBxUslPriceTp, cmbBxTpp, cmbBxPKnd}) {
    const QVariant v = b->currentIndex() < 0 ? QVariant() : b->currentData();
    const QVariant val = !v.isValid() || VarToIntDef(v, -1) == -1 ? VarNull() : v;
    if (b == cmbBxUslPriceTp) FDm->SetUslPriceTpId(val);
    else if (b == cmbBxTpp) FDm->SetPayTppId(b->isEnabled() ? val : VarNull());
    else FDm->SetPKndId(val);
  }
  try {
    r->Post();
    return true;
  } catch (const std::exception& e) {
    // EAbort is the silent exception: whoever raised it wants the step stopped without a further
    // message. Other errors are shown.
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    edNmbReg->setFocus();
    return false;
  }
}

// Writes the whole contract to the database. Returns false at the first step that fails, with the
// window still open and the input kept.
bool TfrmCntrctEdt::Save() {
  // The editors write their text when they lose the focus.
  btnOk->setFocus();
  // The order counts: the item check and the apply work on the module, which has the current price
  // and payment choices after the row is posted.
  if (!SyncRecord()) return false;
  if (!FDm->CheckCntrctItmLst()) return false;
  if (!FDm->ApplyCntrct()) return false;
  ShowItmSm();
  return true;
}

void TfrmCntrctEdt::actOkExecute() {
  if (!Save()) return;
  // The choices are cleared once they are saved, so that a module which lives on does not carry
  // them into the next contract.
  FDm->SetUslPriceTpId(VarNull());
  FDm->SetPayTppId(VarNull());
  FDm->SetPKndId(VarNull());
  // Tells done and closeEvent that the matter of unsaved changes is settled.
  FClosing = true;
  accept();
}

bool TfrmCntrctEdt::SavedForPrint() {
  // Printing reads the database, so the answer is true when nothing is pending. Otherwise the user
  // is asked to save first, and a refusal stops the print.
  if (!IsModified()) return true;
  if (!AskOkCancel(QStringLiteral("Печать возможна только после записи изменений в БД.\rЗаписать изменения?"))) return false;
  actApplyExecute();
  // actApplyExecute returns nothing; whether the save worked shows in whether changes are still
  // pending.
  return !IsModified();
}

void TfrmCntrctEdt::actPrintDocsExecute() {
  // The id is tested after the save, because a new contract has -1 until then. The order of the
  // conditions must stay.
  if (!FDm || !SavedForPrint() || FDm->CntrctId() == -1) return;
  FDm->PrintCntrctDocs(FDm->CntrctId());
}

void TfrmCntrctEdt::actPrintConsentExecute() {
  if (!FDm) return;
  TDataSet* r = FDm->IBqryCntrctEdt;
  // Consent concerns a person, so a record without a patient is turned away before the user is
  // asked to save.
  if (!r->Active() || r->IsEmpty() || Fld(r, "PRS_ID")->IsNull()) {
    ShowInfoMsg(QStringLiteral("Печать возможна только для договора с физическим лицом."));
    return;
  }
  if (!SavedForPrint() || FDm->CntrctId() == -1) return;
  const int cntrctId = FDm->CntrctId();
  TPerson* person = FDm->Person();
  // The module's own patient object is used and loaded as of the working date, so the person
  // printed is the one in the record and not one left from before.
  person->SetId(Fld(r, "PRS_ID")->AsInteger());
  person->LoadOnDate(CntrctEdtWorkDate());
  std::unique_ptr<TfrmPrmPrsRepres> dlg(TFormBase::CreateObj<TfrmPrmPrsRepres>(nullptr, DtMdObj));
  dlg->setWindowTitle(QStringLiteral("Согласие на обработку персональных данных"));
  dlg->SetPerson(person);
  dlg->SetCntrctId(cntrctId);
  if (dlg->exec() != QDialog::Accepted) return;
  // Tested before the shared report parameters are filled, so a refused start leaves them as they
  // were.
  if (ReportBuildRefused()) return;
  gReportPrm.PrsCd = person->Id();
  gReportPrm.DtRep = DateToPrm(dlg->DtConsent());
  // The representative is the contract's, never one of an earlier print.
  gReportPrm.PrsRepresId = -1;
  // Subject kind 0 prints the consent without a contract, hence the Null id. The other kinds print
  // the one tied to this contract. The parameter is set in both branches because gReportPrm keeps
  // its values between prints.
  if (dlg->SubjKind() == 0) {
    gReportPrm.CntrctId.Set(VarNull());
    BrindleRunReport(DtMdObj ? DtMdObj->Database() : nullptr, 10, 0, QString());
  } else {
    gReportPrm.CntrctId.Set(cntrctId);
    BrindleRunReport(DtMdObj ? DtMdObj->Database() : nullptr, 11, 0, QString());
  }
}

void TfrmCntrctEdt::actApplyExecute() {
  // Unlike OK, this keeps the window open and goes on with the saved record.
  if (!Save()) return;
  const int id = FDm->CntrctId();
  // The record is read again under the id it now has, which for a new contract differs from the -1
  // it was opened with.
  FDm->OpenCntrctEdt(id, CntrctEdtWorkDate());
  // After the reopening the controls are tied anew, so they show what was stored.
  Bind();
  UpdateActions();
}

void TfrmCntrctEdt::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open when the user decides not to lose the changes.
  if (!FClosing && IsModified() && !AskDropChanges(QStringLiteral("Изменения не записаны. Выходить всё равно?"), TMsgKind::OkCancel)) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
}

void TfrmCntrctEdt::done(int result) {
  // Leaving without the base call keeps the dialog running, so a refusal returns the user to the
  // input. An accepted result and a settled close skip the question.
  if (result != QDialog::Accepted && !FClosing && IsModified() &&
      !AskDropChanges(QStringLiteral("Изменения не записаны. Выходить всё равно?"), TMsgKind::OkCancel))
    return;
  FClosing = true;
  // Rows in edit or insert are cancelled, items before the contract row, so that neither query
  // stays in edit state once the window is gone.
  if (FDm) {
    // What was being edited is dropped; the opener closes the record.
    for (TDataSet* d : {static_cast<TDataSet*>(FDm->IBqryCntrctItmEdt), static_cast<TDataSet*>(FDm->IBqryCntrctEdt)})
      if (d->Active() && d->State() != dsBrowse) d->Cancel();
  }
  TFormBase::done(result);
}

// ---------------------------------------------------------------- fields

void TfrmCntrctEdt::btnDtEndClick() {
  QString text = QStringLiteral("1");
  if (!InputQuery(QStringLiteral("Расчет даты"), QStringLiteral("Введите количество дней:"), text)) return;
  // Text that is no whole number raises an error, which RunClick handles as the caller; the end
  // date is not changed.
  const std::optional<int> days = StrToInt(text.trimmed());
  if (!days) throw Exception(QStringLiteral("Введенное значение не является целым числом!"));
  TDataSet* r = FDm->IBqryCntrctEdt;
  DataSetEnsureEdit(r);
  // The start day counts as the first day, hence the minus one: 1 day ends on the start date, and
  // 30 days from 1 March end on 30 March.
  Fld(r, "CNTRCT_DT_END")->SetValue(Fld(r, "CNTRCT_DT_BEG")->AsDate().addDays(*days - 1));
}

QString TfrmCntrctEdt::FocusedField() const { return CntrctEdtFieldOf(focusWidget()); }

void TfrmCntrctEdt::actLookupExecute() {
  // In the item grid the lookup depends on the selected column, elsewhere on the focused editor.
  if (focusWidget() == dbgEhItm) LookupItemColumn();
  else LookupField(focusWidget());
}

void TfrmCntrctEdt::LookupField(const QWidget* w) {
  // Opens the reference list that fits the given editor and writes the choice to the record.
  // Editors not named here do nothing. Several fields shown as a description are set through their
  // id, as with the insurer and the doctor.
  TDataSet* r = FDm->IBqryCntrctEdt;
  // Lists that depend on a date are read as of the contract's start date as the record holds it
  // now.
  const QDate dtBeg = Fld(r, "CNTRCT_DT_BEG")->AsDate();
  Word keyIdx = 0;
  QString caption;
  if (w == edInsDescr) {
    if (TIBQuery* l = gDtMdLookup->GetInsCmpLookupQry(keyIdx, caption))
      ShowLookupEhForField(r, QStringLiteral("INSC_ID"), l, false, keyIdx, caption);
  } else if (w == edLpuDescr) {
    if (TIBQuery* l = gDtMdLookup->GetLpuLookupQry(dtBeg, keyIdx, caption))
      ShowLookupEhForField(r, QStringLiteral("LPU_ID_CUST"), l, false, keyIdx, caption);
  } else if (w == edJobCd || w == edPayerCd) {
    // The enterprise list can be changed from within its lookup. Each time the flag comes back
    // set, the query is fetched anew and the window opened again, so the user chooses from current
    // data.
    for (bool changed = true; changed;) {
      changed = false;
      ShowLookupEhExtForField(DtMdObj, false, r, QStringLiteral("JOB_CD_JOIN"), gDtMdLookup->GetJobLookupQry(keyIdx, caption),
                              caption, keyIdx, 0, changed);
    }
  } else if (w == edDoct) {
    // The department in the record is passed on to the staff list.
    if (TIBQuery* l = gDtMdLookup->GetMedPersLookupQry(QString(), -1, caption, keyIdx, dtBeg, Val(r, "PODR_ID")))
      ShowLookupEhForField(r, QStringLiteral("DOCTSPC_ID"), l, false, keyIdx, caption);
  } else if (w == edPodrCd) {
    // Departments are those of the institution in the record; a Null institution is passed as -1.
    if (TIBQuery* l = gDtMdLookup->GetPodrLookupQry(int(VarToIntDef(Val(r, "LPU_ID"), -1)), keyIdx, caption))
      ShowLookupEhForField(r, QStringLiteral("PODR_CD_JOIN"), l, false, keyIdx, caption);
  } else if (w == edPrsId) {
    TIBQuery* l = gDtMdLookup->GetPrsLookupQry(dtBeg);
    // For patients a missing query is an error with the lookup module's message; for most other
    // lists the step is simply skipped.
    if (!l) throw Exception(gDtMdLookup->LastErrMsg());
    ShowLookupEhForField(r, QStringLiteral("PRS_ID"), l, false, 0, QStringLiteral("Пациент"));
  } else if (w == edPrgUslCd) {
    if (TIBQuery* l = gDtMdLookup->GetPrgUslLookupQry(keyIdx))
      ShowLookupEhForField(r, QStringLiteral("PRGUSL_CD"), l, false, keyIdx, QStringLiteral("Программа услуг"));
  } else if (w == edPrsParDescr) {
    PrsParSelect();
  }
}

void TfrmCntrctEdt::LookupItemColumn() {
  TDataSet* q = FDm->IBqryCntrctItmEdt;
  TField* f = dbgEhItm->SelectedField();
  // Without a selected column there is nothing to look up.
  if (!f) return;
  const QString name = f->FieldName();
  Word keyIdx = 0;
  QString caption;
  if (name == QLatin1String("USL_CD_JOIN")) {
    const QString uslTp = FDm->UslTpIdLst();
    // Services are priced from the chosen price list as of the date of the item's annex, not the
    // contract's start date.
    TIBQuery* l = gDtMdLookup->GetUslPriceLookupQry(CntrctEdtLpuId(), QString(), uslTp, FDm->PayTppId(), false, QString(),
                                                    VarNull(), VarNull(), VarNull(), VarNull(),
                                                    Fld(q, "CNTRCTANNX_DT")->AsDate());
    if (!l) throw Exception(gDtMdLookup->LastErrMsg());
    ShowLookupEhForField(q, name, l, false, keyIdx, QStringLiteral("Услуга для вида услуги: %1").arg(uslTp));
  } else if (name == QLatin1String("MDPRSSET_DESCR") || name == QLatin1String("MDPRSSET_DESCR_DIR")) {
    // Both staff columns share this branch: true is the set that performs the service, false the
    // set that ordered it. The flag selects the filters and the field written.
    const bool exec = name == QLatin1String("MDPRSSET_DESCR");
    TMedPersSet* set = FDm->MedPersSet();
    if (exec) {
      // The performing staff are filtered by the service, so a service has to be chosen first;
      // ordering staff need none.
      if (Fld(q, "USL_ID")->IsNull()) {
        ShowInfoMsg(QStringLiteral("Не указана услуга!"));
        return;
      }
      if (!FDm->LoadUslPodrIdLst(Fld(q, "USL_ID")->AsInteger())) throw Exception(FDm->LastError());
      // An empty department list is handed over as "-1", the same value the branch for ordering
      // staff uses.
      set->SetPodrFilter(FDm->UslPodrIdLst().isEmpty() ? QStringLiteral("-1") : FDm->UslPodrIdLst());
      QVariant spc;
      FDm->GetUslMdSpcIdLst(Fld(q, "USL_ID")->AsInteger(), spc);
      set->SetMdSpcFilter(spc);
    } else {
      // The set object is shared through the module, so the filters of an earlier choice of
      // performing staff must be overwritten.
      set->SetPodrFilter(QStringLiteral("-1"));
      set->SetMdSpcFilter(VarNull());
    }
    set->SetOnDate(Fld(q, "CNTRCTANNX_DT")->AsDate());
    // The selection starts from the set the item already has. If the user cancels, the item is not
    // put into edit.
    set->SetSetId(Val(q, exec ? "MDPRSSET_ID" : "MDPRSSET_ID_DIR"));
    if (!SelectMedPersSet(FDm->DtMdObj(), *set)) return;
    DataSetEnsureEdit(q);
    Fld(q, exec ? "MDPRSSET_ID" : "MDPRSSET_ID_DIR")->SetValue(set->SetId());
    // When the chosen performing staff come down to a single department, the item takes that
    // department too. A set over several leaves the field as it is, and ordering staff do not
    // affect it.
    if (exec && !VarIsClear(set->SinglePodrCd())) Fld(q, "PODR_CD_JOIN")->SetValue(set->SinglePodrCd());
  } else if (name == QLatin1String("PODR_CD_JOIN")) {
    if (TIBQuery* l = gDtMdLookup->GetPodrLookupQry(int(VarToIntDef(Val(FDm->IBqryCntrctEdt, "LPU_ID"), -1)), keyIdx, caption))
      ShowLookupEhForField(q, name, l, false, keyIdx, caption);
  }
}

void TfrmCntrctEdt::actFieldClearExecute() {
  TDataSet* r = FDm->IBqryCntrctEdt;
  QWidget* w = focusWidget();
  // The dataset is put into edit before the field is emptied, since a row in browse state takes no
  // changes.
  const auto clear = [](TDataSet* ds, const char* field) {
    DataSetEnsureEdit(ds);
    Fld(ds, field)->Clear();
  };
  if (w == dbgEhItm) {
    TField* f = dbgEhItm->SelectedField();
    // The columns show descriptions, so the id behind each is cleared. Other grid columns are left
    // alone by this action.
    if (f && f->FieldName() == QLatin1String("MDPRSSET_DESCR")) clear(FDm->IBqryCntrctItmEdt, "MDPRSSET_ID");
    else if (f && f->FieldName() == QLatin1String("MDPRSSET_DESCR_DIR")) clear(FDm->IBqryCntrctItmEdt, "MDPRSSET_ID_DIR");
  } else if (w == edInsDescr) {
    // The insurer, institution and doctor editors are handled by name for the same reason: they
    // show a description while the id is what is stored. Any remaining control is cleared through
    // its own field.
    clear(r, "INSC_ID");
  } else if (w == edLpuDescr) {
    clear(r, "LPU_ID_CUST");
  } else if (w == edDoct) {
    clear(r, "DOCTSPC_ID");
  } else {
    ClearDbControlField(w);
  }
}

// Entering the item grid takes F2 and Esc from OK and Cancel and gives the
// module the record's start date; F9 edits the current item.
bool TfrmCntrctEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dbgEhItm && FDm) {
    TDataSet* q = FDm->IBqryCntrctItmEdt;
    if (event->type() == QEvent::FocusIn) {
      // The shortcuts have to be empty while the grid has the focus: a window shortcut would take
      // F2 and Esc before the grid receives the key press handled below.
      actOk->setShortcut(QKeySequence());
      actCancel->setShortcut(QKeySequence());
      // The contract row is posted before items are edited, and the module gets the start date
      // when that succeeds.
      if (SyncRecord()) FDm->SetCntrctDtBegEdt(Val(FDm->IBqryCntrctEdt, "CNTRCT_DT_BEG"));
    } else if (event->type() == QEvent::FocusOut) {
      actOk->setShortcut(QKeySequence(Qt::Key_F2));
      actCancel->setShortcut(QKeySequence(Qt::Key_Escape));
      // Leaving the grid posts an unfinished item, so that a click on OK finds no row in edit;
      // errors of the post are handled by RunClick.
      if (q->Active() && q->State() != dsBrowse) RunClick([q] { q->Post(); });
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      const bool editing = q->Active() && q->State() != dsBrowse;
      if (key == Qt::Key_Escape) {
        // The first Esc drops the edit of the item, and a second one, with nothing in edit, closes
        // the window. F2 works alike: it posts the item, or else runs OK.
        if (editing) q->Cancel();
        else reject();
        // True ends the handling here, so the grid does not act on the key a second time.
        return true;
      }
      if (key == Qt::Key_F2) {
        if (editing) RunClick([q] { q->Post(); });
        else actOk->trigger();
        return true;
      }
      if (key == Qt::Key_F9 && q->Active() && !q->IsEmpty()) {
        q->Edit();
        return true;
      }
    }
  }
  return TFormBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------- fills

void TfrmCntrctEdt::LoadItmFromProgram() {
  // The contract row is posted before the dialog appears; if that fails, no load is offered.
  if (!SyncRecord()) return;
  TStringList prg(true), itm(true);
  FDm->AppProcObj()->FillPrgUslLst(false, prg);
  TfrmPrmProgramUsl dlg(this);
  dlg.SetValueLst(&prg);
  dlg.SetValueName(QStringLiteral("Программа услуг"));
  dlg.SetItemLst(&itm);
  dlg.SetItemName(QStringLiteral("Список услуг программы"));
  dlg.SetAppProcObj(FDm->AppProcObj());
  if (dlg.exec() != QDialog::Accepted) return;
  TDataSet* r = FDm->IBqryCntrctEdt;
  // The chosen program is recorded in the contract itself, which puts the row back into edit, so a
  // second SyncRecord follows before the items are loaded.
  DataSetEnsureEdit(r);
  Fld(r, "PRGUSL_ID")->SetValue(dlg.ValueId);
  if (!SyncRecord()) return;
  // The module's sum is set to zero before the load, so the total does not start from the earlier
  // value.
  FDm->SetCntrctItmSm(0);
  FDm->LoadItmFromProgram(FDm->CntrctId(), dlg.ValueId, dlg.ItemIds, Fld(r, "CNTRCT_DT_BEG")->AsDate());
  ShowItmSm();
}

void TfrmCntrctEdt::LoadItmFromPrsSl() {
  if (!SyncRecord()) return;
  const int prsId = FDm->Person()->Id();
  TStringList lst(true);
  // A failed fill ends here quietly, while an empty list, meaning the patient has no case, is
  // explained to the user.
  if (!FDm->FillPrsSlMdExmLst(prsId, lst)) return;
  if (lst.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Для пациента с кодом: %1 случай обследования не сформирован").arg(prsId));
    return;
  }
  TfrmPrmCmbBx dlg(this);
  dlg.setWindowTitle(QStringLiteral("Загрузка услуг из схемы случая обследования"));
  dlg.SetHead(QStringLiteral("Случай обследования для пациента %1:").arg(prsId));
  dlg.SetItems(&lst);
  // An accepted dialog can still have no entry selected, and the index is used on the list just
  // below.
  if (dlg.exec() != QDialog::Accepted || dlg.SelIndex < 0) return;
  // The list's objects are taken as TObjVar without a test, so FillPrsSlMdExmLst has to fill it
  // with that type.
  const QVariant prsSl = static_cast<TObjVar*>(lst.Objects(dlg.SelIndex))->Value;
  // The module remembers the chosen case; showEvent clears it at the next opening.
  FDm->SetPrsSlId(prsSl);
  FDm->SetCntrctItmSm(0);
  FDm->LoadItmFromPrsSl(int(VarToIntDef(prsSl, -1)));
  // The total is counted afresh from the item rows after the load and then shown.
  FDm->SetCntrctItmSm(FDm->GetCntrctItmSm(FDm->IBqryCntrctItmEdt));
  ShowItmSm();
}

void TfrmCntrctEdt::LoadItmFromRqst() {
  // Three conditions must hold together: the single price kind, a chosen price list and an
  // enterprise as customer. The menu entry stays enabled, so the test is made here.
  if (VarToIntDef(FDm->UslPriceTpId(), -1) != 1 || VarIsClear(FDm->PayTppId()) || FDm->CntrctTp() != 1) {
    ShowInfoMsg(QStringLiteral("Загрузка услуг из заявки возможна если вид прейскуранта \"Единый\", выбрано значение "
                               "\"Прейскурант\" и договор сформирован для юридического лица!"));
    return;
  }
  if (!SyncRecord()) return;
  TDataSet* r = FDm->IBqryCntrctEdt;
  TStringList lst(true);
  // Requests are listed for the enterprise in the posted record; a Null enterprise is passed as
  // -1.
  FDm->FillRqstLst(int(VarToIntDef(Val(r, "JOB_ID"), -1)), lst);
  if (lst.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Для заказчика %1 список заявок не сформирован").arg(Txt(r, "JOB_CD_JOIN")));
    return;
  }
  TfrmPrmCmbBx dlg(this);
  dlg.setWindowTitle(QStringLiteral("Загрузка услуг из заявки заказчика"));
  dlg.SetHead(QStringLiteral("Заявка для заказчика: %1").arg(Txt(r, "JOB_CD_JOIN")));
  dlg.SetItems(&lst);
  if (dlg.exec() != QDialog::Accepted || dlg.SelIndex < 0) return;
  FDm->SetCntrctItmSm(0);
  FDm->LoadItmFromRqst(int(VarToIntDef(static_cast<TObjVar*>(lst.Objects(dlg.SelIndex))->Value, -1)));
  FDm->SetCntrctItmSm(FDm->GetCntrctItmSm(FDm->IBqryCntrctItmEdt));
  ShowItmSm();
}

void TfrmCntrctEdt::LoadItmFromRefUsl() {
  // The same demand on the price kind and price list as for a request, but for any customer kind.
  if (VarToIntDef(FDm->UslPriceTpId(), -1) != 1 || VarIsClear(FDm->PayTppId())) {
    ShowInfoMsg(QStringLiteral("Загрузка услуг из прейскуранта возможна если вид прейскуранта \"Единый\" и выбрано "
                               "значение \"Прейскурант\"!"));
    return;
  }
  if (!SyncRecord()) return;
  // The whole price list may come in, so the user confirms first.
  if (!AskOkCancel(QStringLiteral("Загрузить список услуг?"))) return;
  TDataSet* r = FDm->IBqryCntrctEdt;
  FDm->SetCntrctItmSm(0);
  // The flag for medical services goes along as 1 or 0, with Null counting as 0. The success
  // message appears when the module reports true.
  if (FDm->LoadItmFromRefUsl(FDm->PayTppId(), VarToIntDef(Val(r, "CNTRCT_IS_MED"), 0) == 1 ? 1 : 0,
                             Fld(r, "CNTRCT_DT_BEG")->AsDate()))
    ShowInfoMsg(QStringLiteral("Импорт услуг выполнен успешно!"));
  ShowItmSm();
}

void TfrmCntrctEdt::LoadItmFromEPMR() {
  TDataSet* r = FDm->IBqryCntrctEdt;
  Word keyIdx = 0;
  QString caption;
  // The list holds the medical records of the contract's patient; -1 stands for no patient.
  TIBQuery* l = gDtMdLookup->GetEpmrLookupQry(int(VarToIntDef(Val(r, "PRS_ID"), -1)), keyIdx, caption);
  if (!l) throw Exception(gDtMdLookup->LastErrMsg());
  QVariant epmr = VarNull();
  // The chosen key arrives in epmr. A cancelled choice leaves before the sum is reset, so the
  // total on screen remains right.
  if (!ShowLookupEh(l, epmr, caption, false, keyIdx)) return;
  FDm->SetCntrctItmSm(0);
  FDm->LoadItmFromEPMR(int(VarToIntDef(epmr, -1)), FDm->CntrctId(), FDm->PayTppId(), Fld(r, "CNTRCT_DT_BEG")->AsDate());
  FDm->SetCntrctItmSm(FDm->GetCntrctItmSm(FDm->IBqryCntrctItmEdt));
  ShowItmSm();
}

void TfrmCntrctEdt::LoadItmFromUslCdLst() {
  if (!SyncRecord()) return;
  // The wait cursor lasts until the method returns, so it is still set while the message is shown.
  TWaitCursor wait;
  FDm->SetCntrctItmSm(0);
  if (FDm->LoadItmFromUslCdLst()) ShowInfoMsg(QStringLiteral("Импорт услуг выполнен успешно!"));
  ShowItmSm();
}

void TfrmCntrctEdt::SetItmSet(int mode) {
  // Mode 0 fills in the performing staff, mode 1 the ordering staff, for items that have none yet.
  // The contract row is posted first because its doctor and department are offered as defaults.
  if (!SyncRecord()) return;
  TStringList lst(true);
  TDataSet* q = FDm->IBqryCntrctItmEdt;
  // Collects the items that lack the set in question. When there are none, the user is told and no
  // dialog opens.
  FDm->FillCntrctItmNoSetLst(mode, q, lst);
  if (lst.Count() == 0) {
    ShowInfoMsg(mode == 0 ? QStringLiteral("Исполнитель уже указан для всех услуг!")
                          : QStringLiteral("Назначение уже указано для всех услуг!"));
    return;
  }
  TDataSet* r = FDm->IBqryCntrctEdt;
  TfrmUpdCntrctItmExec dlg(this);
  dlg.SetDtMdCntrct(FDm);
  dlg.SetMode(mode);
  dlg.SetItems(&lst);
  dlg.SetDoctSpcId(Val(r, "DOCTSPC_ID"));
  // The department applies to the performing staff; for the ordering staff -1 is passed.
  dlg.SetPodrId(mode == 0 ? Val(r, "PODR_ID") : QVariant(-1));
  dlg.SetPodrText(QStringLiteral("%1, %2").arg(Txt(r, "PODR_CD_JOIN"), Txt(r, "PODR_NAME_JOIN")));
  // The result is not needed: the dialog has the module and works on the items through it.
  dlg.exec();
}

// ---------------------------------------------------------------- representative

void TfrmCntrctEdt::PrsParSelect() {
  TDataSet* r = FDm->IBqryCntrctEdt;
  // An agreement with a parent contract can't change its representative, so the method ends
  // without a message. The button is disabled then, but Ctrl+Enter in the field can also lead
  // here.
  if (!Fld(r, "CNTRCT_ID_PAR")->IsNull()) return;
  const int prsId = FDm->Person()->Id();
  // A patient module for this one choice, separate from the contract's own patient object; it
  // lives until the method returns, longer than the dialog that uses it.
  TDtMdPers pers(nullptr, DtMdObj);
  pers.Person->SetId(prsId);
  pers.Person->LoadOnDate(CntrctEdtWorkDate());
  TfrmPersRepres w(this);
  w.SetDtMdObj(DtMdObj);
  w.SetDtMdPers(&pers);
  // The current representative is preselected; -1 means none is linked.
  w.SetPrsCdPar(Fld(r, "PRS_ID_PAR")->IsNull() ? -1 : Fld(r, "PRS_ID_PAR")->AsInteger());
  // Called after the setters, so that the window is created with its module, patient and
  // preselection in place.
  w.DoCreate();
  if (w.exec() != QDialog::Accepted) return;
  DataSetEnsureEdit(r);
  // The module copies the representative's data into the contract row, which has to be in edit for
  // that. The change is stored with the contract, not here.
  FDm->FillCntrctPrsPar(prsId, w.PrsCdPar(), r);
}

void TfrmCntrctEdt::PrsParOpen() {
  TDataSet* r = FDm->IBqryCntrctEdt;
  // Unlike the selection, this refusal is explained to the user.
  if (!Fld(r, "CNTRCT_ID_PAR")->IsNull()) {
    ShowInfoMsg(QStringLiteral("Открыть данные представителя можно только для основного договора!"));
    return;
  }
  TfrmCntrctPrsParEdt dlg(this);
  dlg.SetDtMdObj(DtMdObj);
  // The dialog works on the module's representative object, so the person and the relation are
  // read back from there after it is accepted.
  dlg.SetCntrctPrsPar(FDm->CntrctPrsPar());
  dlg.DoCreate();
  if (dlg.exec() != QDialog::Accepted) return;
  const int prsId = FDm->Person()->Id();
  const int parId = FDm->CntrctPrsPar()->PrsId;
  // The link between patient and representative is made first. If it fails, the contract row is
  // neither put into edit nor changed.
  if (!FDm->LinkCntrctPrsPar(prsId, parId, FDm->CntrctPrsPar()->FamRelId)) return;
  DataSetEnsureEdit(r);
  FDm->FillCntrctPrsPar(prsId, parId, r);
}

// The clearing is left to the module, which holds the representative's data.
void TfrmCntrctEdt::PrsParClear() { FDm->ClearCntrctPrsPar(); }
