// The case editor: layout, show, field rules, lookups, checks, save and close.
#include "PersSluchEdt.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMPersSluchEdt.h"
#include "DMQry.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "DMValidate.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "OssidConst.h"
#include "PlugInPrm.h"
#include "PersLookup.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedExamOption.h"
#include "UnMedExmTp.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Name of the dynamic property that ties a control to a field of the edited case. The Build
// methods set it, BindAll makes a TFieldBinder for the controls that carry it, and RefreshBound
// fills the labels that carry it. The names are plain strings, so a misspelled one is not noticed
// by the compiler.
const char* const cBoundField = "BoundField";

bool IsNullField(TDataSet* ds, const char* name) { return Fld(ds, name)->IsNull(); }
// Falls back to the calendar date when the user variables do not exist.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }

// Must come before a value is written to a field. A record in dsInsert is left alone, so a new
// case stays an insert and is not switched to an edit.
void EnsureEdit(TDataSet* ds) {
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
}

QComboBox* NewCombo(QWidget* owner, const char* name) {
  auto* b = new QComboBox(owner);
  b->setObjectName(QLatin1String(name));
  return b;
}

QToolButton* NewToolButton(QWidget* owner, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

QPushButton* NewButton(QWidget* owner, const char* name, const QString& text, const QString& hint = QString()) {
  auto* b = new QPushButton(text, owner);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  return b;
}

// Puts the widgets in one line and lets the one at stretchIndex take the spare width. An index
// equal to the number of widgets stretches none of them, as with the three buttons in BuildDir
// that pass 3. Adding a widget to the layout also makes the new row its parent.
QWidget* Row(QWidget* owner, std::initializer_list<QWidget*> widgets, int stretchIndex = 0) {
  auto* w = new QWidget(owner);
  auto* lay = new QHBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  int i = 0;
  for (QWidget* x : widgets) lay->addWidget(x, i++ == stretchIndex ? 1 : 0);
  return w;
}

// Hands the entries and their object pointers over to the box, after freeing the objects the box
// held before. The list is emptied at the end so that the caller can fill it again, as FormShow
// does with one list for two boxes. From then on the box's objects are released through
// CmbBxFreeObjects.
void FillCombo(QComboBox* box, TStringList& items, const QVariant& value) {
  CmbBxFreeObjects(box);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  items.Clear();
  SelectCmbBxItem(box, value);
}
}  // namespace

// Builds the whole window without reading the case. Controls get field names here, while the data
// sources and values arrive in FormShow. The data module is created with this window as its owner,
// but the option list is a plain pointer that the destructor deletes.
TfrmPersSluchEdt::TfrmPersSluchEdt(QWidget* owner, TDtMdObj* dtMdObj) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersSluchEdt"));
  setWindowTitle(QStringLiteral("ЗС лечения / обследования"));
  SetHelpContext(8);
  DtMdObj = dtMdObj;
  FDm = new TDtMdPersSluchEdt(this, dtMdObj);
  FMdExmOptnLst = new TMdExmOptnLst();

  auto* main = new QVBoxLayout(this);
  // Top panel: the values the case takes from its closing.
  auto* top = new QGridLayout;
  int col = 0;
  // Each call takes two cells of grid row 0, caption then edit, by advancing col. The first three
  // fields fill columns 0 to 5, the diagnosis text takes 6 and the next caption starts at 7.
  const auto topField = [&](const QString& caption, const char* name, const char* field, bool editable) {
    top->addWidget(new QLabel(caption, this), 0, col++);
    QLineEdit* e = BoundEdit(this, name, field, 0, !editable);
    e->setMinimumWidth(80);
    top->addWidget(e, 0, col++);
  };
  topField(QStringLiteral("Дата начала:"), "dbEdDtBeg", "PRSSL_DT_BEG", false);
  topField(QStringLiteral("Дата окончания:"), "dbEdDtEnd", "PRSSL_DT_END", false);
  topField(QStringLiteral("Диагноз:"), "dbEdDsUnCd", "DSUN_CD", false);
  lblDSDescr = new QLabel(this);
  lblDSDescr->setObjectName(QStringLiteral("lblDSDescr"));
  top->addWidget(lblDSDescr, 0, col++);
  topField(QStringLiteral("Колич услуг:"), "dbEdQtty", "PRSSL_QTTY", false);
  topField(QStringLiteral("Колич УЕТ:"), "dbEdUetQtty", "PRSSL_UET_QTTY", false);
  topField(QStringLiteral("Сумма уменьшения стоимости ЗС:"), "dbEdSmDesc", "PRSSL_SM_DESC", true);
  main->addLayout(top);
  auto* persRow = new QHBoxLayout;
  lblPersDescr = AddPersDescrLabel(this, persRow);
  main->addLayout(persRow);

  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  pgCtrl->setStyleSheet(QStringLiteral("QTabBar::tab { height: 25px; width: 140px; color: black; }"
                                       "QTabBar::tab:selected { font-weight: bold; color: navy; }"));
  // The position in this table becomes the tab index, and pgMain, pgParams, pgResults and pgScheme
  // are compared with that index in PageChanged. Moving a page here therefore means changing those
  // constants as well.
  const std::pair<QString, void (TfrmPersSluchEdt::*)(QWidget*)> pages[] = {
      {QStringLiteral("Главное"), &TfrmPersSluchEdt::BuildMain},
      {QStringLiteral("Назначения"), &TfrmPersSluchEdt::BuildDir},
      {QStringLiteral("Параметры"), &TfrmPersSluchEdt::BuildParams},
      {QStringLiteral("Результаты"), &TfrmPersSluchEdt::BuildResults},
      {QStringLiteral("Схема"), &TfrmPersSluchEdt::BuildScheme},
      {QStringLiteral("Посещения"), &TfrmPersSluchEdt::BuildVisits}};
  for (const auto& [caption, build] : pages) {
    auto* page = new QWidget(pgCtrl);
    (this->*build)(page);
    pgCtrl->addTab(page, caption);
  }
  main->addWidget(pgCtrl, 1);

  auto* bottom = new QHBoxLayout;
  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  lblDSStatus->setMinimumWidth(150);
  spBtnApply = NewToolButton(this, "spBtnApply", QStringLiteral("Применить"), QStringLiteral("Применить (Ctrl+A)"));
  spBtnApply->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  btnOk = NewButton(this, "btnOk", QStringLiteral("Ok"));
  btnOk->setShortcut(QKeySequence(Qt::Key_F2));
  btnCancel = NewButton(this, "btnCancel", QStringLiteral("Отмена"));
  btnHelp = NewButton(this, "btnHelp", QStringLiteral("Помощь"));
  bottom->addWidget(lblDSStatus);
  bottom->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{spBtnApply, btnOk, btnCancel, btnHelp}) bottom->addWidget(w);
  main->addLayout(bottom);
  resize(930, 574);

  // This box is filled once for the life of the window, unlike the boxes that FormShow and
  // PageChanged refill. Its objects are therefore freed in the destructor and not in
  // FreeComboObjects. The object of an entry holds the option code, which ComboValue gives back
  // for MDEXMOPTN_ID.
  for (int i = 0; i < FMdExmOptnLst->Count(); ++i) {
    TMdExmOptn* o = FMdExmOptnLst->Optn(i);
    CmbBxAddItem(cmbBxMdExmOptn, QStringLiteral("%1, %2").arg(o->Code()).arg(o->Name()), new TObjVar(int(o->Code())));
  }
  // Qt selects the first entry added to an empty box, so the selection is taken away again;
  // otherwise an option would appear chosen that nobody picked.
  cmbBxMdExmOptn->setCurrentIndex(-1);
  // The visit goal and place are highlighted input: info background, green text.
  for (QComboBox* b : {cmbBxVisGl, cmbBxPlcVis}) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 225));
    pal.setColor(QPalette::Button, QColor(255, 255, 225));
    pal.setColor(QPalette::Text, QColor(0, 128, 0));
    pal.setColor(QPalette::ButtonText, QColor(0, 128, 0));
    b->setPalette(pal);
  }
  lblPrfsDescr->clear();
  // The currentChanged signal is connected further down, so neither adding the pages nor this
  // selection runs PageChanged while the case has not been bound yet.
  pgCtrl->setCurrentIndex(pgMain);

  // Ctrl+Enter runs the lookup of the focused control, Shift+F4 clears it.
  auto* actLookup = new QAction(this);
  // Qt treats Return on the main keyboard and Enter on the keypad as different keys, so both are
  // listed.
  actLookup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  connect(actLookup, &QAction::triggered, this, [this] { actLookupExecute(); });
  auto* actClear = new QAction(this);
  actClear->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F4)});
  connect(actClear, &QAction::triggered, this, [this] { actFieldClearExecute(); });
  addActions({actLookup, actClear});

  connect(spBtnApply, &QToolButton::clicked, this, [this] { actApplyExecute(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { actOkExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(pgCtrl, &QTabWidget::currentChanged, this, [this](int page) { PageChanged(page); });
}

// CloseDown covers a window that is destroyed without passing through done. After done it finds
// FSources empty and the attribute list already cleared. The option box and its list are released
// last because they serve the window across repeated shows.
TfrmPersSluchEdt::~TfrmPersSluchEdt() {
  CloseDown();
  CmbBxFreeObjects(cmbBxMdExmOptn);
  delete FMdExmOptnLst;
}

// ---------------------------------------------------------------- layout

QLineEdit* TfrmPersSluchEdt::BoundEdit(QWidget* owner, const char* name, const char* field, int tag, bool readOnly) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setProperty(cBoundField, QLatin1String(field));
  e->setReadOnly(readOnly);
  // A tag other than 0 marks a control with a lookup: LookupEnabled and Lookup choose their branch
  // by it, and the event filter lets the window see the control lose focus. Tag 0 leaves a plain
  // bound edit.
  if (tag) {
    e->setProperty("Tag", tag);
    e->installEventFilter(this);
  }
  return e;
}

// Labels get no binder. They take their text in RefreshBound, whenever the record reports a
// change.
QLabel* TfrmPersSluchEdt::BoundLabel(QWidget* owner, const char* name, const char* field) {
  auto* l = new QLabel(owner);
  l->setObjectName(QLatin1String(name));
  l->setProperty(cBoundField, QLatin1String(field));
  return l;
}

void TfrmPersSluchEdt::BuildMain(QWidget* page) {
  auto* form = new QFormLayout(page);
  lblPrsCd = new QLabel(QStringLiteral("Пациент:"), page);
  dbEdPrsCd = BoundEdit(page, "dbEdPrsCd", "PRS_CD", 1);
  form->addRow(lblPrsCd, Row(page, {dbEdPrsCd, BoundLabel(page, "lblPrsDescrField", "C_PRS_DESCR")}, 1));
  lblTppCd = new QLabel(QStringLiteral("Вид оплаты:"), page);
  dbEdTppCd = BoundEdit(page, "dbEdTppCd", "TPP_CD", 2);
  lblTppName = BoundLabel(page, "lblTppName", "TPP_NAME");
  form->addRow(lblTppCd, Row(page, {dbEdTppCd, lblTppName}, 1));
  chBxUslPay = new QCheckBox(QStringLiteral("Оплатить по услуге"), page);
  chBxUslPay->setObjectName(QStringLiteral("chBxUslPay"));
  form->addRow(QString(), chBxUslPay);
  lblUslCd = new QLabel(QStringLiteral("Услуга:"), page);
  dbEdUslCdJoin = BoundEdit(page, "dbEdUslCdJoin", "USL_CD_JOIN", 3);
  lblUslDescr = BoundLabel(page, "lblUslDescr", "C_USL_DESCR");
  form->addRow(lblUslCd, Row(page, {dbEdUslCdJoin, lblUslDescr}, 1));
  lblSpcOccur = new QLabel(QStringLiteral("Особый случай:"), page);
  dbEdEhSpcOccurCdSet = new QLineEdit(page);
  dbEdEhSpcOccurCdSet->setObjectName(QStringLiteral("dbEdEhSpcOccurCdSet"));
  // This edit has no bound field, because its text comes from the SpcOccurSet object. The tag and
  // the filter that BoundEdit would set are therefore set by hand.
  dbEdEhSpcOccurCdSet->setProperty("Tag", 7);
  dbEdEhSpcOccurCdSet->installEventFilter(this);
  lblSpcOccurDescr = new QLabel(page);
  lblSpcOccurDescr->setObjectName(QStringLiteral("lblSpcOccurDescr"));
  form->addRow(lblSpcOccur, Row(page, {dbEdEhSpcOccurCdSet, lblSpcOccurDescr}, 1));
  cmbBxOssidAccTp = NewCombo(page, "cmbBxOssidAccTp");
  mEdOssidHdId = new QLineEdit(page);
  mEdOssidHdId->setObjectName(QStringLiteral("mEdOssidHdId"));
  mEdOssidHdId->setInputMask(QStringLiteral("9999.99;_"));
  mEdOssidHdId->installEventFilter(this);
  chBxRehab = new QCheckBox(QStringLiteral("Реабилитация"), page);
  chBxRehab->setProperty(cBoundField, QStringLiteral("PRSSL_REHAB"));
  form->addRow(QStringLiteral("Вид счета:"),
               Row(page, {cmbBxOssidAccTp, new QLabel(QStringLiteral("Год.мес:"), page), mEdOssidHdId, chBxRehab}));
  cmbBxVisGl = NewCombo(page, "cmbBxVisGl");
  form->addRow(QStringLiteral("Цель посещения:"), cmbBxVisGl);
  cmbBxPlcVis = NewCombo(page, "cmbBxPlcVis");
  ComboBoxWidenOnOpen(cmbBxPlcVis);
  form->addRow(QStringLiteral("Место обращения:"), cmbBxPlcVis);
  auto* dir = new QGroupBox(QStringLiteral("Направление"), page);
  auto* dirForm = new QFormLayout(dir);
  lblPrsDirCd = new QLabel(QStringLiteral("Код направления:"), dir);
  dbEdPrsDirCd = BoundEdit(dir, "dbEdPrsDirCd", "PRSDIR_CD", 8);
  btnNewPrsDir = NewToolButton(dir, "btnNewPrsDir", QStringLiteral("Н"), QStringLiteral("Создать новое направление"));
  lblPrsDirDescr = BoundLabel(dir, "lblPrsDirDescr", "C_PRSDIR_DESCR");
  dirForm->addRow(lblPrsDirCd, Row(dir, {dbEdPrsDirCd, btnNewPrsDir, lblPrsDirDescr}, 2));
  lblRgnPrsDir = new QLabel(QStringLiteral("Регион:"), dir);
  lblRgnPrsDirValue = BoundLabel(dir, "lblRgnPrsDirValue", "RGN_CD_PRSDIR");
  lblRgnSelTp = new QLabel(QStringLiteral("Выбор региона:"), dir);
  cmbBxRgnSelTp = NewCombo(dir, "cmbBxRgnSelTp");
  dirForm->addRow(lblRgnPrsDir, Row(dir, {lblRgnPrsDirValue, lblRgnSelTp, cmbBxRgnSelTp}));
  form->addRow(dir);
  dbEdMonthNextDsp = BoundEdit(page, "dbEdMonthNextDsp", "PRSSL_MONTH_NEXT_DSP");
  form->addRow(QStringLiteral("Месяц проведения следующего планового осмотра:"), dbEdMonthNextDsp);

  // The clicked signal is not emitted by setChecked, so FormShow calls chBxUslPayClick itself
  // after setting the box.
  connect(chBxUslPay, &QCheckBox::clicked, this, [this] { chBxUslPayClick(); });
  connect(dbEdUslCdJoin, &QLineEdit::editingFinished, this, [this] { UslCdExit(); });
  connect(btnNewPrsDir, &QToolButton::clicked, this, [this] { actNewPrsDirExecute(); });
  connect(cmbBxPlcVis, qOverload<int>(&QComboBox::activated), this, [this] { PlcVisClick(); });
  // A choice here marks the case as modified and puts the record into edit, but the value itself
  // is written later: CheckForm copies it to VISGL_ID when the pay kind is OMS.
  connect(cmbBxVisGl, qOverload<int>(&QComboBox::activated), this, [this] {
    FDm->SetModified(true);
    EnsureEdit(FDm->IBqryPrsSlEdt);
  });
  // The activated signal comes from a choice by the user and not from code that fills or selects,
  // so loading the boxes in FormShow does not mark the case as modified. The textEdited signal of
  // the year and month field below works the same way.
  for (QComboBox* b : {cmbBxOssidAccTp, cmbBxRgnSelTp})
    connect(b, qOverload<int>(&QComboBox::activated), this, [this] { FDm->SetModified(true); });
  connect(mEdOssidHdId, &QLineEdit::textEdited, this, [this] { FDm->SetModified(true); });
}

void TfrmPersSluchEdt::BuildDir(QWidget* page) {
  auto* box = new QGroupBox(QStringLiteral("Назначение"), page);
  auto* lay = new QVBoxLayout(box);
  dbgEhPrsSlDir = new TDBGridEh(box);
  dbgEhPrsSlDir->setObjectName(QStringLiteral("dbgEhPrsSlDir"));
  dbgEhPrsSlDir->SetReadOnly(true);
  dbgEhPrsSlDir->setSelectionBehavior(QAbstractItemView::SelectRows);
  lay->addWidget(dbgEhPrsSlDir, 1);
  btnDirAdd = NewButton(box, "btnDirAdd", QStringLiteral("Добавить"));
  btnDirEdit = NewButton(box, "btnDirEdit", QStringLiteral("Изменить"));
  btnDirDelete = NewButton(box, "btnDirDelete", QStringLiteral("Удалить"));
  lay->addWidget(Row(box, {btnDirAdd, btnDirEdit, btnDirDelete}, 3));
  (new QVBoxLayout(page))->addWidget(box);
  connect(btnDirAdd, &QPushButton::clicked, this, [this] { actDirAddExecute(); });
  connect(btnDirEdit, &QPushButton::clicked, this, [this] { actDirEditExecute(); });
  connect(btnDirDelete, &QPushButton::clicked, this, [this] { actDirDeleteExecute(); });
  // A double click follows the state of the button, so it cannot open the editor when
  // UpdateActions has disabled editing.
  connect(dbgEhPrsSlDir, &QAbstractItemView::doubleClicked, this, [this] {
    if (btnDirEdit->isEnabled()) actDirEditExecute();
  });
}

void TfrmPersSluchEdt::BuildParams(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* init = new QGroupBox(QStringLiteral("Начальные установки"), page);
  auto* initForm = new QFormLayout(init);
  dbEdDtCreate = BoundEdit(init, "dbEdDtCreate", "PRSSL_DT_CREATE");
  initForm->addRow(QStringLiteral("Дата создания случая:"), dbEdDtCreate);
  dbEdPodrCdJoin = BoundEdit(init, "dbEdPodrCdJoin", "PODR_CD_JOIN", 10);
  lblPodrName = BoundLabel(init, "lblPodrName", "PODR_NAME_JOIN");
  initForm->addRow(QStringLiteral("Подразделение:"), Row(init, {dbEdPodrCdJoin, lblPodrName}, 1));
  // Shows a description while the stored value is DOCTSPC_ID_CREATE, so it is read-only and is
  // filled through lookup 9. The contract edit with tag 11 works the same way over CNTRCTANNX_ID.
  // Both need their own branch in actFieldClearExecute.
  dbEdDoctSpcDescr = BoundEdit(init, "dbEdDoctSpcDescr", "C_DOCTSPC_DESCR", 9, true);
  initForm->addRow(QStringLiteral("Мед перс:"), dbEdDoctSpcDescr);
  lay->addWidget(init);
  auto* cntrct = new QGroupBox(QStringLiteral("Договор"), page);
  auto* cForm = new QFormLayout(cntrct);
  lblRqst = new QLabel(QStringLiteral("Заявка:"), cntrct);
  lblRqstDescr = BoundLabel(cntrct, "lblRqstDescr", "C_RQST_DESCR");
  cForm->addRow(lblRqst, lblRqstDescr);
  lblCntrct = new QLabel(QStringLiteral("Договор:"), cntrct);
  dbEdCntrctDescr = BoundEdit(cntrct, "dbEdCntrctDescr", "C_CNTRCT_DESCR", 11, true);
  cForm->addRow(lblCntrct, dbEdCntrctDescr);
  lblRqstPodr = new QLabel(QStringLiteral("Подразделение заказчика:"), cntrct);
  cmbBxRqstPodr = NewCombo(cntrct, "cmbBxRqstPodr");
  cForm->addRow(lblRqstPodr, cmbBxRqstPodr);
  lay->addWidget(cntrct);
  auto* exm = new QGroupBox(QStringLiteral("Параметры обследования"), page);
  auto* eForm = new QFormLayout(exm);
  dbEdDtMdExmPrev = BoundEdit(exm, "dbEdDtMdExmPrev", "PRSSL_DT_MDEXM_PREV");
  eForm->addRow(QStringLiteral("Дата предыдущего обследования:"), dbEdDtMdExmPrev);
  dbEdWorkLength = BoundEdit(exm, "dbEdWorkLength", "PRSSL_WORK_LENGTH");
  eForm->addRow(QStringLiteral("Стаж работы (гг.мм):"), dbEdWorkLength);
  lblMdExmTpIdSet = new QLabel(QStringLiteral("Обследование по шаблону:"), exm);
  dbEdEhMdExmTpIdSet = new QLineEdit(exm);
  dbEdEhMdExmTpIdSet->setObjectName(QStringLiteral("dbEdEhMdExmTpIdSet"));
  dbEdEhMdExmTpIdSet->setProperty("Tag", 12);
  dbEdEhMdExmTpIdSet->installEventFilter(this);
  lblMdExmTpSetDescr = new QLabel(exm);
  lblMdExmTpSetDescr->setObjectName(QStringLiteral("lblMdExmTpSetDescr"));
  eForm->addRow(lblMdExmTpIdSet, Row(exm, {dbEdEhMdExmTpIdSet, lblMdExmTpSetDescr}, 1));
  lblPrfsDescr = new QLabel(exm);
  lblPrfsDescr->setObjectName(QStringLiteral("lblPrfsDescr"));
  eForm->addRow(QStringLiteral("Профессия:"), lblPrfsDescr);
  chBxMobile = new QCheckBox(QStringLiteral("Обследование на выезде"), exm);
  chBxMobile->setProperty(cBoundField, QStringLiteral("PRSSL_MOBILE"));
  eForm->addRow(QString(), chBxMobile);
  memWorkEnvDescr = new QPlainTextEdit(exm);
  memWorkEnvDescr->setObjectName(QStringLiteral("memWorkEnvDescr"));
  memWorkEnvDescr->setReadOnly(true);
  memWorkEnvDescr->setMaximumHeight(60);
  btnWorkEnv = NewToolButton(exm, "btnWorkEnv", QStringLiteral("..."), QStringLiteral("Выбор условий труда"));
  btnWorkEnvClear =
      NewToolButton(exm, "btnWorkEnvClear", QStringLiteral("X"), QStringLiteral("Очистить выбор условий труда"));
  eForm->addRow(QStringLiteral("Обследование по условиям труда:"),
                Row(exm, {memWorkEnvDescr, btnWorkEnv, btnWorkEnvClear}));
  cmbBxMdExmOptn = NewCombo(exm, "cmbBxMdExmOptn");
  btnMdExmOptnClear =
      NewToolButton(exm, "btnMdExmOptnClear", QStringLiteral("X"), QStringLiteral("Очистить вариант обследования"));
  eForm->addRow(QStringLiteral("Вариант обследования:"), Row(exm, {cmbBxMdExmOptn, btnMdExmOptnClear}));
  lay->addWidget(exm);
  auto* state = new QGroupBox(QStringLiteral("Состояние"), page);
  auto* sForm = new QFormLayout(state);
  dbEdDtPrsCrdBeg = BoundEdit(state, "dbEdDtPrsCrdBeg", "PRSSL_DT_PRSCRD_BEG");
  dbEdDtPrsCrdEnd = BoundEdit(state, "dbEdDtPrsCrdEnd", "PRSSL_DT_PRSCRD_END");
  sForm->addRow(QStringLiteral("Дата выдачи карточки:"), dbEdDtPrsCrdBeg);
  sForm->addRow(QStringLiteral("Дата возврата карточки:"), dbEdDtPrsCrdEnd);
  lay->addWidget(state);
  lay->addStretch(1);

  // The check keeps a text that ShowMdExmTpDescr puts in from counting as a change made by the
  // user.
  connect(dbEdEhMdExmTpIdSet, &QLineEdit::textEdited, this, [this] {
    if (!FMdExmTpLoading) FDm->SetModified(true);
  });
  connect(cmbBxRqstPodr, qOverload<int>(&QComboBox::activated), this, [this] { FDm->SetModified(true); });
  connect(btnWorkEnv, &QToolButton::clicked, this, [this] { actWorkEnvExecute(); });
  connect(btnWorkEnvClear, &QToolButton::clicked, this, [this] { WorkEnvClear(); });
  connect(cmbBxMdExmOptn, qOverload<int>(&QComboBox::activated), this, [this] { MdExmOptnClick(); });
  connect(btnMdExmOptnClear, &QToolButton::clicked, this, [this] { MdExmOptnClear(); });
}

void TfrmPersSluchEdt::BuildResults(QWidget* page) {
  auto* lay = new QVBoxLayout(page);
  auto* dsp = new QGroupBox(QStringLiteral("Диспансеризация"), page);
  dbEdRsltSlDspId = BoundEdit(dsp, "dbEdRsltSlDspId", "RSLTSLDSP_ID", 13);
  lblRsltSlDspName = BoundLabel(dsp, "lblRsltSlDspName", "RSLTSLDSP_NAME");
  (new QFormLayout(dsp))->addRow(QStringLiteral("Результат обследования:"), Row(dsp, {dbEdRsltSlDspId, lblRsltSlDspName}, 1));
  lay->addWidget(dsp);
  auto* prf = new QGroupBox(QStringLiteral("Профосмотр"), page);
  auto* pForm = new QFormLayout(prf);
  chLstBxPrsSlAttr = new TCheckListBox(prf);
  chLstBxPrsSlAttr->setObjectName(QStringLiteral("chLstBxPrsSlAttr"));
  pForm->addRow(QStringLiteral("Атрибуты профосмотра"), chLstBxPrsSlAttr);
  cmbBxRsltSlPrf = NewCombo(prf, "cmbBxRsltSlPrf");
  pForm->addRow(QStringLiteral("Результат профосмотра:"), cmbBxRsltSlPrf);
  lblCauseFail = new QLabel(QStringLiteral("Причина отказа:"), prf);
  cmbBxExCauseFail = NewCombo(prf, "cmbBxExCauseFail");
  // The box accepts free text, and NoInsert stops Qt from adding an entry of its own on Enter.
  // CauseFailLeave adds the entry instead, together with the object that holds its id.
  cmbBxExCauseFail->setEditable(true);
  cmbBxExCauseFail->setInsertPolicy(QComboBox::NoInsert);
  cmbBxExCauseFail->installEventFilter(this);
  pForm->addRow(lblCauseFail, cmbBxExCauseFail);
  lblPrsSlWrkEnvExclDescr = new QLabel(prf);
  lblPrsSlWrkEnvExclDescr->setObjectName(QStringLiteral("lblPrsSlWrkEnvExclDescr"));
  lblPrsSlWrkEnvExclDescr->setCursor(Qt::PointingHandCursor);
  lblPrsSlWrkEnvExclDescr->setToolTip(QStringLiteral("Противопоказания по результатам обследования"));
  // QLabel has no click signal, so the mouse release is caught in eventFilter and opens the
  // exclusions from there.
  lblPrsSlWrkEnvExclDescr->installEventFilter(this);
  pForm->addRow(QStringLiteral("Противопоказания:"), lblPrsSlWrkEnvExclDescr);
  lay->addWidget(prf);
  auto* dgns = new QGroupBox(QStringLiteral("Диагноз обследования"), page);
  memDgnsRslt = new QPlainTextEdit(dgns);
  memDgnsRslt->setObjectName(QStringLiteral("memDgnsRslt"));
  memDgnsRslt->setReadOnly(true);
  (new QVBoxLayout(dgns))->addWidget(memDgnsRslt);
  lay->addWidget(dgns, 1);

  // The itemChanged signal is emitted for changes made by code as well as by the user, which is
  // why FillAttrList blocks signals while it loads the list.
  connect(chLstBxPrsSlAttr, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { AttrCheckChanged(chLstBxPrsSlAttr->row(item)); });
  connect(cmbBxRsltSlPrf, qOverload<int>(&QComboBox::activated), this, [this] { RsltSlPrfClick(); });
  connect(cmbBxExCauseFail, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { ApplyCauseFailText(cmbBxExCauseFail->itemText(i)); });
}

void TfrmPersSluchEdt::BuildScheme(QWidget* page) {
  auto* box = new QGroupBox(QStringLiteral("Список услуг схемы обследования"), page);
  auto* lay = new QVBoxLayout(box);
  btnSchemePrint = NewToolButton(box, "btnSchemePrint", QStringLiteral("Печать"), QString());
  pmPrint = new QMenu(btnSchemePrint);
  // The number in each entry is the report passed to PrintScheme when the menu item is chosen. An
  // empty hint gives an item without a tip of its own.
  const std::tuple<const char*, const char*, int> prints[] = {
      {"Схема", "Печать схемы", 52},
      {"Схема (сокращенная)", "Печать сокращенного варианта схемы", 53},
      {"Направления", "Печать направлений", 40},
      {"Стоимость", "Стоимость обследования", 76},
      {"Расчетный возраст", "", 82}};
  for (const auto& [caption, hint, report] : prints) {
    QAction* a = pmPrint->addAction(QString::fromUtf8(caption));
    a->setToolTip(QString::fromUtf8(hint));
    a->setData(report);
    // The number is copied into r because a lambda in C++17 cannot capture a name from a
    // structured binding directly. The copy also has to outlive the loop.
    connect(a, &QAction::triggered, this, [this, r = report] { PrintScheme(r); });
  }
  btnSchemePrint->setMenu(pmPrint);
  btnSchemePrint->setPopupMode(QToolButton::InstantPopup);
  btnSchemeBuild = NewButton(box, "btnSchemeBuild", QStringLiteral("Рассчитать"));
  btnSchemeCheck = NewButton(box, "btnSchemeCheck", QStringLiteral("Проверить"), QStringLiteral("Проверить схему на дубликаты услуг"));
  btnSchemeDelete = NewButton(box, "btnSchemeDelete", QStringLiteral("Удалить"), QStringLiteral("Удалить схему"));
  btnSchemeCancel = NewButton(box, "btnSchemeCancel", QStringLiteral("Отменить изменения "));
  btnSchemePost = NewButton(box, "btnSchemePost", QStringLiteral("Записать"));
  chBxSchmValid = new QCheckBox(QStringLiteral("Схема закрыта"), box);
  chBxSchmValid->setObjectName(QStringLiteral("chBxSchmValid"));
  chBxSchmValid->setProperty(cBoundField, QStringLiteral("PRSSL_SCHM_VALID"));
  btnCheckAll = NewToolButton(box, "btnCheckAll", QStringLiteral("V"), QStringLiteral("Отметить все"));
  btnUnCheckAll = NewToolButton(box, "btnUnCheckAll", QStringLiteral("-"), QStringLiteral("Снять все отметки"));
  // Index 6 is the "Схема закрыта" box: it takes the spare width and so pushes the two marking
  // buttons to the right edge.
  lay->addWidget(Row(box, {btnSchemePrint, btnSchemeBuild, btnSchemeCheck, btnSchemeDelete, btnSchemeCancel,
                           btnSchemePost, chBxSchmValid, btnCheckAll, btnUnCheckAll},
                     6));
  dbgEhPrsSlUsl = new TDBGridEh(box);
  dbgEhPrsSlUsl->setObjectName(QStringLiteral("dbgEhPrsSlUsl"));
  dbgEhPrsSlUsl->setSelectionBehavior(QAbstractItemView::SelectRows);
  lay->addWidget(dbgEhPrsSlUsl, 1);
  (new QVBoxLayout(page))->addWidget(box);
  connect(btnSchemeBuild, &QPushButton::clicked, this, [this] { actSchemeBuildExecute(); });
  connect(btnSchemeCheck, &QPushButton::clicked, this, [this] { actSchemeCheckExecute(); });
  connect(btnSchemeDelete, &QPushButton::clicked, this, [this] { actSchemeDeleteExecute(); });
  connect(btnSchemeCancel, &QPushButton::clicked, this, [this] { actSchemeCancelExecute(); });
  connect(btnSchemePost, &QPushButton::clicked, this, [this] { actSchemePostExecute(); });
  connect(btnCheckAll, &QToolButton::clicked, this, [this] { SetUslExecAll(true); });
  connect(btnUnCheckAll, &QToolButton::clicked, this, [this] { SetUslExecAll(false); });
  // Uses toggled and not clicked, so the buttons also follow the box when its state is set from
  // code.
  connect(chBxSchmValid, &QCheckBox::toggled, this, [this] { UpdateActions(); });
}

void TfrmPersSluchEdt::BuildVisits(QWidget* page) {
  auto* box = new QGroupBox(QStringLiteral("Посещения"), page);
  auto* lay = new QVBoxLayout(box);
  btnVisDetach = NewButton(box, "btnVisDetach", QStringLiteral("Отвязать услугу от ЗС"), QStringLiteral("Удалить выбранные услуги из ЗС"));
  btnVisEdit = NewButton(box, "btnVisEdit", QStringLiteral("Изменить"), QStringLiteral("Изменить посещение, относящееся к ЗС"));
  btnVisAdd = NewButton(box, "btnVisAdd", QStringLiteral("Добавить"), QStringLiteral("Добавить посещение, относящееся к ЗС"));
  btnVisClose = NewButton(box, "btnVisClose", QStringLiteral("Использовать для закрытия ЗС"),
                          QStringLiteral("Использовать текущую услугу для закрытия ЗС"));
  btnVisReopen = NewButton(box, "btnVisReopen", QStringLiteral("Отменить закрытие ЗС"));
  btnVisCheck = NewButton(box, "btnVisCheck", QStringLiteral("Проверить"),
                          QStringLiteral("Проверить список услуг ЗС на соответствие схема обследования"));
  lay->addWidget(Row(box, {btnVisDetach, btnVisEdit, btnVisAdd, btnVisClose, btnVisReopen, btnVisCheck}, 6));
  dbgEhPrsSlVisMd = new TDBGridEh(box);
  dbgEhPrsSlVisMd->setObjectName(QStringLiteral("dbgEhPrsSlVisMd"));
  dbgEhPrsSlVisMd->SetReadOnly(true);
  dbgEhPrsSlVisMd->SetMultiSelect(true);
  lay->addWidget(dbgEhPrsSlVisMd, 1);
  (new QVBoxLayout(page))->addWidget(box);
  connect(btnVisDetach, &QPushButton::clicked, this, [this] { actVisDetachExecute(); });
  connect(btnVisEdit, &QPushButton::clicked, this, [this] { actVisEditExecute(); });
  connect(btnVisAdd, &QPushButton::clicked, this, [this] { actVisAddExecute(); });
  connect(btnVisClose, &QPushButton::clicked, this, [this] { actVisCloseExecute(); });
  connect(btnVisReopen, &QPushButton::clicked, this, [this] { actVisReopenExecute(); });
  connect(btnVisCheck, &QPushButton::clicked, this, [this] { actVisCheckExecute(); });
  connect(dbgEhPrsSlVisMd, &QAbstractItemView::doubleClicked, this, [this] {
    if (btnVisEdit->isEnabled()) actVisEditExecute();
  });
}

// ---------------------------------------------------------------- binding

// The scheme grid's columns; the template group and required value only for an OMS dispensary case.
std::vector<std::pair<QString, QString>> TfrmPersSluchEdt::SchemeColumns(bool dsp) {
  // Gives 9 columns, or 11 with dsp set, when the group number and the required mark come first.
  // The callers drop columns whose field is missing from the query.
  std::vector<std::pair<QString, QString>> c;
  if (dsp) c = {{"TMPLMDEXM_GRP_NMB", "№ грп"}, {"TMPLMDEXM_REQ", "Значен обязат"}};
  const std::pair<const char*, const char*> rest[] = {
      {"USL_CD_JOIN", "Код услуги"},     {"OPER_CD", "Код номенкл"}, {"USL_NAME_JOIN", "Наименование услуги"},
      {"MDSPCSET_DESCR", "Специальность"}, {"C_PRSSLU_USL_SRCE", "Ист"}, {"C_PRSSLU_PRICE", "Цена"},
      {"C_PRSSLU_SM", "Сумма"},          {"PRSSLU_USL_EXEC", "Вкл"}, {"PRSSLU_USL_PAY", "Опл"}};
  for (const auto& [f, t] : rest) c.emplace_back(QString::fromUtf8(f), QString::fromUtf8(t));
  return c;
}

void TfrmPersSluchEdt::BindAll() {
  // Connects the record and the three grids to the controls. The sources are collected in
  // FSources, and CloseDown takes them down again, so a later FormShow can bind afresh. Their
  // handlers capture this window, which is why they must not outlive it.
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  auto* src = new TDataSource(q);
  src->AutoEdit = true;
  src->OnStateChange = [this](TDataSource*, TField*) {
    ShowState();
    UpdateActions();
  };
  // A null field means that the record as a whole changed: labels and buttons are refreshed and
  // the field rules are skipped. For a single field the labels are refreshed first, and then the
  // controls that depend on the pay kind, the service or the creation date are brought up to date.
  src->OnDataChange = [this](TDataSource*, TField* field) {
    RefreshBound();
    const QString name = field ? field->FieldName() : QString();
    if (name == QLatin1String("TPP_CD")) ApplyPayKindVisibility(true);
    if (name == QLatin1String("USL_CD") || name == QLatin1String("USL_CD_JOIN")) ShowSpcOccur();
    if (name == QLatin1String("PRSSL_DT_CREATE")) DtCreateChange();
    UpdateActions();
  };
  FSources.push_back(src);
  // Searches the nested pages too, so a control with the property needs no further registration.
  // Labels are left to RefreshBound. The binder becomes a child of its control, and CloseDown
  // deletes it through TFieldBinder::Of.
  for (QWidget* w : findChildren<QWidget*>()) {
    const QString field = w->property(cBoundField).toString();
    if (field.isEmpty() || qobject_cast<QLabel*>(w)) continue;
    auto* binder = new TFieldBinder(w, q, field, w);
    binder->setObjectName(QStringLiteral("binder"));
  }
  const std::tuple<TDBGridEh*, TDataSet*, std::vector<std::pair<QString, QString>>> grids[] = {
      {dbgEhPrsSlDir, FDm->IBqryPrsSlDirEdt,
       {{"C_NZN_NAME", "Назначение"},
        {"C_MDSPC_DESCR", "Специальность"},
        {"C_MTHDGNSTD_DESCR", "Метод диагностического исследования"},
        {"C_PRFMD_DESCR", "Профиль медпомощи"},
        {"C_PRFBD_DESCR", "Профиль койки"},
        {"C_PRSDIR_DESCR", "Направление"}}},
      {dbgEhPrsSlUsl, FDm->IBqryPrsSlUslEdt, SchemeColumns(false)},
      {dbgEhPrsSlVisMd, FDm->IBqryPrsSlVisUsl,
       {{"VIS_DT", "Дата"},
        {"MDPRSSET_DESCR", "Мед перс"},
        {"DSUN_CD", "DS"},
        {"C_USL_OPER", "Код усл"},
        {"C_USL_NAME_JOIN", "Наименование услуги"},
        {"RSLTOBR_ID", "Рез обращ"},
        {"ISHDZAB_ID", "Исход забол"},
        {"PRFMD_ID", "Проф медпом"},
        {"PRSSL_CLOSED", "Закр"},
        {"VISUSL_IN_OSSID", "В рее"}}},
  };
  for (const auto& [grid, ds, columns] : grids) {
    auto* s = new TDataSource(ds);
    s->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
    s->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
    FSources.push_back(s);
    // Columns without a matching field in the query are left out before binding.
    std::vector<std::pair<QString, QString>> shown;
    for (const auto& [f, title] : columns)
      if (ds->FindField(f)) shown.emplace_back(f, title);
    grid->BindColumns(s, shown);
    // A Qt view has no selection model before it has a model, hence the check. The slot is given
    // as a member function because UniqueConnection does not work with lambdas; it keeps a second
    // BindAll from connecting the same selection model twice.
    if (grid->selectionModel())
      connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmPersSluchEdt::UpdateActions,
              Qt::UniqueConnection);
  }
  for (const char* f : {"PRSSLU_USL_EXEC", "PRSSLU_USL_PAY"}) dbgEhPrsSlUsl->Column(QLatin1String(f)).CheckBox = true;
  for (const char* f : {"C_PRSSLU_PRICE", "C_PRSSLU_SM"})
    if (TField* fld = FDm->IBqryPrsSlUslEdt->FindField(QLatin1String(f))) fld->SetDisplayFormat(QStringLiteral("#.00"));
  dbgEhPrsSlUsl->ApplyColumns();
  // The closing and registry marks of the visit services shown as ticks.
  for (const char* f : {"PRSSL_CLOSED", "VISUSL_IN_OSSID"}) {
    // Both marks are display only, so besides the tick the column is made read-only.
    TColumnEh& c = dbgEhPrsSlVisMd->Column(QLatin1String(f));
    c.CheckBox = true;
    c.ReadOnly = true;
  }
  dbgEhPrsSlVisMd->ApplyColumns();
}

// Runs at every change of the record, so it returns at once when the query is closed. Caption
// labels carry no field name and keep their text.
void TfrmPersSluchEdt::RefreshBound() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  if (!q->Active()) return;
  for (QLabel* l : findChildren<QLabel*>()) {
    const QString field = l->property(cBoundField).toString();
    if (!field.isEmpty()) l->setText(q->FieldByName(field)->AsString());
  }
}

void TfrmPersSluchEdt::ShowState() { ShowEditStateLabel(lblDSStatus, FDm->IBqryPrsSlEdt); }

// ---------------------------------------------------------------- show

void TfrmPersSluchEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Qt also sends show events when the window system restores a minimized window. Those are
  // spontaneous and must not run FormShow again, since that would bind a second set of sources and
  // reload the boxes during editing.
  if (!event->spontaneous()) FormShow();
}

// Loads the window from a case that the module has already opened. Binding comes first, then the
// lists and texts that no binder covers, and at the end the labels, the state and the buttons are
// refreshed. An exception on the way is shown and the rest of the loading is skipped.
void TfrmPersSluchEdt::FormShow() {
  // The done method leaves this flag set. A window shown again would otherwise close without
  // asking about unsaved changes.
  FClosing = false;
  try {
    TIBQuery* q = FDm->IBqryPrsSlEdt;
    BindAll();
    FillPlcVis();
    TPerson* person = FDm->Person();
    person->SetId(FDm->PrsSl()->PrsCd());
    person->LoadOnDate(Today());
    QString descr;
    person->GetDescrText(false, descr);
    lblPersDescr->setText(descr);
    setWindowTitle(QStringLiteral("ЗС лечения пациента"));
    if (HasRqst()) FillRqstPodr();
    ShowSpcOccur();
    ShowMdExmTpDescr();
    TStringList items;
    TOssidAccTp().FillStrings(items);
    FillCombo(cmbBxOssidAccTp, items, Val(q, "OSSIDACCTP_ID"));
    // The two entries stand for 0 and 1 in RGNSELTP_ID. CheckForm writes the choice back when the
    // pay kind is OMS.
    items.AddObject(QStringLiteral("По полису"), new TObjVar(0));
    items.AddObject(QStringLiteral("По направлению"), new TObjVar(1));
    FillCombo(cmbBxRgnSelTp, items, Val(q, "RGNSELTP_ID"));
    QString dsName;
    FDm->AppProcObj()->GetDgnsName(FDm->PrsSl()->DsUnCd(), dsName);
    lblDSDescr->setText(dsName);
    if (HasRqst()) {
      pgCtrl->setCurrentIndex(pgParams);
      ShowWorkDescr();
    } else {
      // On the first show this page is already current, so no signal comes and PageChanged does
      // not run. The rules of the main page are applied by the direct call of chBxUslPayClick
      // below.
      pgCtrl->setCurrentIndex(pgMain);
    }
    // A scheme without services cannot stay marked as closed. With a count of 0 or null and a mark
    // of 1 the mark is set back to 0, which puts the record into edit.
    if (VarToIntDef(Val(q, "MDEXM_SCHM_CNT"), 0) == 0 && VarToIntDef(Val(q, "PRSSL_SCHM_VALID"), 0) == 1) {
      EnsureEdit(q);
      Fld(q, "PRSSL_SCHM_VALID")->SetValue(0);
    }
    const bool rqst = HasRqst();
    // A case that comes from a request has its pay kind and contract controls disabled and the
    // request's own controls enabled; without a request it is the reverse. LookupEnabled follows
    // the same split for tags 2 and 11.
    for (QWidget* w : std::initializer_list<QWidget*>{lblTppCd, dbEdTppCd, lblTppName, lblCntrct, dbEdCntrctDescr})
      w->setEnabled(!rqst);
    for (QWidget* w : std::initializer_list<QWidget*>{lblRqst, lblRqstDescr, lblRqstPodr, cmbBxRqstPodr}) w->setEnabled(rqst);
    chBxUslPay->setChecked(VarToIntDef(Val(q, "PRSSL_USL_PAY"), 0) == 1);
    chBxUslPayClick();
    const QVariant hd = Val(q, "OSSIDHD_ID");
    // The stored number has no separator, and the input mask supplies it: 202403 is shown as
    // 2024.03.
    mEdOssidHdId->setText(VarIsClear(hd) ? QString() : VarToStr(hd));
    if (!rqst && q->State() == dsInsert) dbEdUslCdJoin->setFocus();
    QString excl;
    // A new case has no id yet and CaseId gives -1, so the query is skipped and the text stays
    // empty.
    if (CaseId() != -1) FDm->GetWrkEnvExclText(CaseId(), excl);
    lblPrsSlWrkEnvExclDescr->setText(excl);
    FillVisGl();
    ShowPrfsDescr();
    SelectCmbBxItem(cmbBxMdExmOptn, Val(q, "MDEXMOPTN_ID"));
    // States outright that a null option means no selection, so that no entry looks chosen.
    if (IsNullField(q, "MDEXMOPTN_ID")) cmbBxMdExmOptn->setCurrentIndex(-1);
    RefreshBound();
    ShowState();
    UpdateActions();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersSluchEdt::FillPlcVis() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  TStringList items;
  // The list of places depends on the date. The creation date of the case decides, or the working
  // date while it is empty, and DtCreateChange fills the list again when that date changes.
  const QDate dt = IsNullField(q, "PRSSL_DT_CREATE") ? WorkDate() : Fld(q, "PRSSL_DT_CREATE")->AsDate();
  FDm->AppProcObj()->FillPlcVisLst(true, dt, items);
  FillCombo(cmbBxPlcVis, items, Val(q, "PLCVIS_ID"));
}

// The offered goals depend on the service, with -1 passed when there is none, and are taken on the
// working date. A goal already stored in the case must not vanish from the box just because the
// list no longer offers it. With goal 5 stored and a list of 1 and 3, AddVisGl is called for 5
// before the box is filled.
void TfrmPersSluchEdt::FillVisGl() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  TStringList items;
  FDm->AppProcObj()->FillVisGlLst(VarToIntDef(Val(q, "USL_CD"), -1), true, WorkDate(), items);
  const QVariant gl = Val(q, "VISGL_ID");
  if (!VarIsClear(gl)) {
    bool found = false;
    for (int i = 0; i < items.Count(); ++i) found = found || VarSame(ObjectValue(items.Objects(i)), gl);
    if (!found) FDm->AppProcObj()->AddVisGl(gl, items);
  }
  FillCombo(cmbBxVisGl, items, VarIsClear(gl) ? QVariant(-1) : gl);
}

void TfrmPersSluchEdt::FillRqstPodr() {
  TStringList items;
  // The id -1 marks the empty choice, and ComboValue turns it into null when it is stored.
  items.AddObject(QStringLiteral("<пусто>"), new TObjVar(-1));
  // A reading query shared through the module. It is closed after each statement and also on an
  // exception, so that the next user does not find it open. When the reading fails, the box is
  // still filled with the entries collected so far.
  TIBQuery* r = FDm->Qry()->IBqryRead3();
  try {
    // The departments of the request's enterprise: the enterprise and its subtree.
    r->SetSQL(QStringLiteral("SELECT JOB_ID FROM REQUEST WHERE RQST_ID = :RQST_ID"));
    r->ParamByName(QStringLiteral("RQST_ID")).SetAsInteger(int(VarToIntDef(FDm->PrsSl()->RqstId(), -1)));
    r->Open();
    // The value is copied before Close, because the row is gone afterwards. No row gives null, and
    // then the list keeps just the empty entry.
    const QVariant jobId = r->IsEmpty() ? VarNull() : r->Field(0)->Value();
    r->Close();
    if (!VarIsClear(jobId)) {
      r->SetSQL(QStringLiteral("SELECT J.JOB_ID, J.JOB_CD_JOIN, J.JOB_NAME FROM GET_JOB_CHILD(:JOB_ID) GetJobChild "
                               "INNER JOIN JOB J ON (J.JOB_ID = GetJobChild.JOB_ID) ORDER BY GetJobChild.JOB_LEV, "
                               "J.JOB_CD_JOIN"));
      r->ParamByName(QStringLiteral("JOB_ID")).SetAsInteger(int(VarToIntDef(jobId, -1)));
      r->Open();
      for (r->First(); !r->Eof(); r->Next())
        items.AddObject(QStringLiteral("%1, %2").arg(r->Field(1)->AsString(), r->Field(2)->AsString()),
                        new TObjVar(r->Field(0)->AsInteger()));
      r->Close();
    }
  } catch (const std::exception& e) {
    r->Close();
    AppHandleException(this, e);
  }
  const QVariant podr = Val(FDm->IBqryPrsSlEdt, "JOBPODR_ID");
  FillCombo(cmbBxRqstPodr, items, VarIsClear(podr) ? QVariant(-1) : podr);
}

// Fills the edit from the set object. QLineEdit::setText also lowers the modified flag, so a text
// placed here is not taken for typing when the edit loses focus.
void TfrmPersSluchEdt::ShowSpcOccur() {
  TSpcOccurSet* set = FDm->SpcOccurSet();
  dbEdEhSpcOccurCdSet->setText(set->CodesText());
  lblSpcOccurDescr->setText(set->Descr());
}

// Shows the ids and the description from the list held by the case object and not from a field, so
// the list has to be loaded first. FMdExmTpLoading is up while the text is being set, and the
// textEdited handler tests it.
void TfrmPersSluchEdt::ShowMdExmTpDescr() {
  FMdExmTpLoading = true;
  QString ids, descr;
  FDm->PrsSl()->MdExmTpLst()->GetIdList(ids);
  FDm->PrsSl()->MdExmTpLst()->GetDescr(descr);
  dbEdEhMdExmTpIdSet->setText(ids);
  lblMdExmTpSetDescr->setText(descr);
  FMdExmTpLoading = false;
}

void TfrmPersSluchEdt::ShowWorkDescr() {
  TStringList lines;
  FDm->GetWorkDescr(FDm->IBqryPrsSlEdt, &lines);
  QStringList text;
  for (int i = 0; i < lines.Count(); ++i) text << lines.Strings(i);
  memWorkEnvDescr->setPlainText(text.join('\n'));
}

void TfrmPersSluchEdt::ShowPrfsDescr() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  // Cleared before the reading, so that a failure or a patient without a profession leaves the
  // label empty and does not keep the previous text.
  lblPrfsDescr->clear();
  try {
    TPrsScStAttr attr;
    const QDate dt = IsNullField(q, "PRSSL_DT_CREATE") ? WorkDate() : Fld(q, "PRSSL_DT_CREATE")->AsDate();
    if (FDm->GetPrsScStAttr(FDm->PrsSl()->PrsCd(), attr, dt) && !VarIsClear(attr.PrfsCd))
      lblPrfsDescr->setText(QStringLiteral("%1, %2").arg(VarToStr(attr.PrfsCd), VarToStr(attr.PrfsName)));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// ---------------------------------------------------------------- rules

bool TfrmPersSluchEdt::HasRqst() const { return !VarIsClear(FDm->PrsSl()->RqstId()); }
// Gives -1 for a case that has no id yet; the callers test for it before they query by case.
int TfrmPersSluchEdt::CaseId() const { return int(VarToIntDef(Val(FDm->IBqryPrsSlEdt, "PRSSL_ID"), -1)); }
// The end date is the mark of closing: a case counts as closed as soon as PRSSL_DT_END has a
// value.
bool TfrmPersSluchEdt::IsClosed() const { return !IsNullField(FDm->IBqryPrsSlEdt, "PRSSL_DT_END"); }

// False when the pay kind is empty or the global variables are absent, so the OMS rules apply to a
// known pay kind alone.
bool TfrmPersSluchEdt::IsOms() const {
  const QVariant tpp = Val(FDm->IBqryPrsSlEdt, "TPP_CD");
  return gGlbVar && !VarIsClear(tpp) && VarToIntDef(tpp, -1) == gGlbVar->TppCdOms;
}

// The empty entries carry the id -1. It is turned into null here so that -1 does not reach a
// field.
QVariant TfrmPersSluchEdt::ComboValue(const QComboBox* box) const {
  const int id = GetCmbBxItemId(box);
  return id == -1 ? VarNull() : QVariant(id);
}

// Brings the field, the service code and the visibility in line with the box. It also runs from
// FormShow and when the main page is entered, so it writes only while the record is being edited
// and the value differs; a null field counts as 0. Switching the box off clears the service, since
// a hidden code would otherwise be saved.
void TfrmPersSluchEdt::chBxUslPayClick() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  const bool editing = q->State() == dsEdit || q->State() == dsInsert;
  const bool on = chBxUslPay->isChecked();
  if (editing && VarToIntDef(Val(q, "PRSSL_USL_PAY"), 0) != (on ? 1 : 0)) Fld(q, "PRSSL_USL_PAY")->SetValue(on ? 1 : 0);
  if (editing && !on && !IsNullField(q, "USL_CD_JOIN")) Fld(q, "USL_CD_JOIN")->Clear();
  for (QWidget* w : std::initializer_list<QWidget*>{lblUslCd, dbEdUslCdJoin, lblUslDescr}) w->setVisible(on);
  ApplyPayKindVisibility(false);
}

// Has two callers with different conditions. After a change of the pay kind, OMS or DMS alone is
// enough to show the controls. From chBxUslPayClick the box must be checked as well, so for an OMS
// case with the box off, false hides them and true shows them. The test against -1 keeps an empty
// pay kind from matching a global code that is itself -1.
void TfrmPersSluchEdt::ApplyPayKindVisibility(bool byPayKindOnly) {
  const QVariant tpp = Val(FDm->IBqryPrsSlEdt, "TPP_CD");
  const int t = int(VarToIntDef(tpp, -1));
  const bool kind = gGlbVar && (t == gGlbVar->TppCdOms || t == gGlbVar->TppCdDms) && t != -1;
  const bool shown = kind && (byPayKindOnly || chBxUslPay->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{lblSpcOccur, dbEdEhSpcOccurCdSet, lblSpcOccurDescr, lblPrsDirCd,
                                                   dbEdPrsDirCd, lblPrsDirDescr, btnNewPrsDir, lblRgnPrsDir,
                                                   lblRgnPrsDirValue, lblRgnSelTp, cmbBxRgnSelTp})
    w->setVisible(shown);
}

// The list of goals is selected by the service, so it has to be built again after the service
// changes.
void TfrmPersSluchEdt::UslCdExit() { FillVisGl(); }

void TfrmPersSluchEdt::DtCreateChange() {
  FillPlcVis();
  ShowPrfsDescr();
}

// Passes the typed codes to the set, which checks them for the service kind on the creation date.
// A refusal brings the focus back and returns false. The codes live in the set and not in a field,
// so an accepted text has to mark the case as modified by hand.
bool TfrmPersSluchEdt::SpcOccurExit() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  const QDate dt = IsNullField(q, "PRSSL_DT_CREATE") ? WorkDate() : Fld(q, "PRSSL_DT_CREATE")->AsDate();
  if (!FDm->SpcOccurSet()->SetCodesText(dbEdEhSpcOccurCdSet->text(), int(VarToIntDef(Val(q, "USLTP_ID"), -1)), dt)) {
    dbEdEhSpcOccurCdSet->setFocus();
    return false;
  }
  lblSpcOccurDescr->setText(FDm->SpcOccurSet()->Descr());
  FDm->SetModified(true);
  return true;
}

bool TfrmPersSluchEdt::MdExmTpIdSetExit() {
  // Runs when the edit is left and again from Save. The ids are checked, handed to the case object
  // and loaded, and only then is the description read, because it comes from the loaded list. A
  // failed load is thrown and caught below, so the caller gets a message and false.
  try {
    const QString ids = dbEdEhMdExmTpIdSet->text().trimmed();
    if (!FDm->CheckMdExmTpIdSet(ids)) {
      dbEdEhMdExmTpIdSet->setFocus();
      return false;
    }
    FDm->SetModified(true);
    FDm->PrsSl()->MdExmTpLst()->SetIdList(ids);
    if (!FDm->LoadMdExmTpLst(FDm->PrsSl())) throw Exception(FDm->LastError());
    QString descr;
    FDm->PrsSl()->MdExmTpLst()->GetDescr(descr);
    lblMdExmTpSetDescr->setText(descr);
    TIBQuery* q = FDm->IBqryPrsSlEdt;
    // Choosing a template gives the case a creation date if it has none; an existing date is kept.
    if (!ids.isEmpty() && IsNullField(q, "PRSSL_DT_CREATE")) {
      EnsureEdit(q);
      Fld(q, "PRSSL_DT_CREATE")->SetValue(WorkDate());
    }
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось принять типы обследования"), e);
    return false;
  }
}

// Turns the masked text into the stored number: "2024.03" becomes "202403" and then 202403. An
// empty mask leaves just the dot, which shrinks to nothing and clears the field. A wrong year or
// month is reported by an exception and not by a false result, so callers need a try block.
bool TfrmPersSluchEdt::OssidHdIdExit() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  QString text = mEdOssidHdId->text();
  text.remove(QLatin1Char('.'));
  text.remove(QLatin1Char('_'));
  text = text.trimmed();
  if (text.isEmpty()) {
    if (!IsNullField(q, "OSSIDHD_ID")) {
      EnsureEdit(q);
      Fld(q, "OSSIDHD_ID")->Clear();
    }
    return true;
  }
  QString err;
  if (!gDtMdValidate->ValidateYearMonth(text, err, WorkDate())) {
    // The focus is set before the throw, so that the user is back in the field once the message is
    // closed.
    mEdOssidHdId->setFocus();
    throw Exception(err);
  }
  EnsureEdit(q);
  Fld(q, "OSSIDHD_ID")->SetValue(text.toInt());
  return true;
}

void TfrmPersSluchEdt::PlcVisClick() {
  // Also called from Save, where the box may have no selection; the stored place is then left as
  // it is.
  if (cmbBxPlcVis->currentIndex() < 0) return;
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  const QVariant v = ComboValue(cmbBxPlcVis);
  // An unchanged choice returns early, so the record does not enter edit for nothing. Null against
  // null counts as unchanged too.
  if (VarSame(v, Val(q, "PLCVIS_ID")) || (VarIsClear(v) && IsNullField(q, "PLCVIS_ID"))) return;
  EnsureEdit(q);
  Fld(q, "PLCVIS_ID")->SetValue(v);
}

void TfrmPersSluchEdt::MdExmOptnClick() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  EnsureEdit(q);
  Fld(q, "MDEXMOPTN_ID")->SetValue(cmbBxMdExmOptn->currentIndex() < 0 ? VarNull() : ComboValue(cmbBxMdExmOptn));
}

void TfrmPersSluchEdt::MdExmOptnClear() {
  // Changing the index from code does not emit activated, so MdExmOptnClick does not run and the
  // field is cleared below.
  cmbBxMdExmOptn->setCurrentIndex(-1);
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  EnsureEdit(q);
  Fld(q, "MDEXMOPTN_ID")->Clear();
}

// Asks first, then clears both fields and builds the text again, since the memo is not bound and
// would keep the old description. With both fields empty CheckForm no longer demands an
// examination option. The template edit becomes available again at the end.
void TfrmPersSluchEdt::WorkEnvClear() {
  if (!AskOkCancel(QStringLiteral("Очистить значения условия труда?"))) return;
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  EnsureEdit(q);
  Fld(q, "FCTHRMSET_ID")->Clear();
  Fld(q, "WRKKNDSET_ID")->Clear();
  ShowWorkDescr();
  lblMdExmTpIdSet->setEnabled(true);
  dbEdEhMdExmTpIdSet->setEnabled(true);
}

void TfrmPersSluchEdt::RsltSlPrfClick() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  const QVariant v = ComboValue(cmbBxRsltSlPrf);
  if (!VarSame(v, Val(q, "RSLTSLPRF_ID"))) {
    EnsureEdit(q);
    Fld(q, "RSLTSLPRF_ID")->SetValue(v);
  }
  // Result 5 is the refusal and the one value that takes a cause. For any other result the cause
  // is hidden and cleared, so a hidden cause is not saved. PageChanged applies the same test when
  // it fills the page, and the two have to agree.
  const bool refusal = VarToIntDef(v, -1) == 5;
  lblCauseFail->setVisible(refusal);
  cmbBxExCauseFail->setVisible(refusal);
  if (!refusal && !IsNullField(q, "CSFL_ID")) {
    EnsureEdit(q);
    Fld(q, "CSFL_ID")->Clear();
  }
}

// Handles text typed into the box, on leaving it or on Enter. A cause that is not found is added
// through the module, and the second Locate confirms that it is there before its id is read for
// the new entry. Blank text adds nothing and clears the cause.
void TfrmPersSluchEdt::CauseFailLeave() {
  const QString text = cmbBxExCauseFail->currentText();
  if (text.trimmed().isEmpty()) {
    ApplyCauseFailText(text);
    return;
  }
  TIBQuery* c = FDm->IBqryCauseFailEdt;
  if (!c->Locate(QStringLiteral("CSFL_NAME"), text)) {
    FDm->AddCauseFail(text);
    if (c->Locate(QStringLiteral("CSFL_NAME"), text))
      CmbBxAddItem(cmbBxExCauseFail, text, new TObjVar(Fld(c, "CSFL_ID")->AsInteger()));
  }
  ApplyCauseFailText(text);
}

// Called with a chosen entry as well as with typed text, so it works by name and not by index.
// Blank text empties CSFL_ID. The name is matched without regard to case, and a name that is not
// found leaves the field unchanged.
void TfrmPersSluchEdt::ApplyCauseFailText(const QString& text) {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  EnsureEdit(q);
  if (text.trimmed().isEmpty()) {
    Fld(q, "CSFL_ID")->Clear();
    return;
  }
  TIBQuery* c = FDm->IBqryCauseFailEdt;
  if (c->Locate(QStringLiteral("CSFL_NAME"), text, {TLocateOption::loCaseInsensitive}))
    Fld(q, "CSFL_ID")->SetValue(Val(c, "CSFL_ID"));
}

// Keeps a row in the attribute query for a checked entry and removes it for an unchecked one. The
// search comes first because itemChanged may arrive without a change of the tick: checked with a
// row, or unchecked without one, does nothing, so no duplicate is appended.
void TfrmPersSluchEdt::AttrCheckChanged(int row) {
  const int id = int(VarToIntDef(ObjectValue(chLstBxPrsSlAttr->ItemObject(row)), -1));
  TIBQuery* a = FDm->IBqryPrsSlAttrEdt;
  const bool exists = a->Locate(QStringLiteral("PRSSLATTR_ID"), id);
  if (chLstBxPrsSlAttr->Checked(row) && !exists) {
    a->Append();
    Fld(a, "PRSSLATTR_ID")->SetValue(id);
    a->Post();
  } else if (!chLstBxPrsSlAttr->Checked(row) && exists) {
    a->Delete();
  }
}

void TfrmPersSluchEdt::FillAttrList() {
  // Without the block, adding and ticking entries would emit itemChanged and run AttrCheckChanged
  // while the list is still being loaded from the same query.
  QSignalBlocker block(chLstBxPrsSlAttr);
  // The objects are deleted before clear, which would drop the last pointers to them.
  for (int i = 0; i < chLstBxPrsSlAttr->Count(); ++i) delete chLstBxPrsSlAttr->ItemObject(i);
  chLstBxPrsSlAttr->clear();
  TClientDataSet* ref = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSPrsSlAttr")) : nullptr;
  if (!ref) return;
  TIBQuery* a = FDm->IBqryPrsSlAttrEdt;
  for (ref->First(); !ref->Eof(); ref->Next()) {
    const int id = Fld(ref, "PRSSLATTR_ID")->AsInteger();
    const int row = chLstBxPrsSlAttr->AddItem(QStringLiteral("%1. %2").arg(id).arg(Fld(ref, "PRSSLATTR_NAME")->AsString()),
                                              new TObjVar(id));
    // An entry is ticked when the case already has a row with this attribute id.
    chLstBxPrsSlAttr->SetChecked(row, a->Locate(QStringLiteral("PRSSLATTR_ID"), id));
  }
}

void TfrmPersSluchEdt::FillCauseFail() {
  CmbBxFreeObjects(cmbBxExCauseFail);
  TIBQuery* c = FDm->IBqryCauseFailEdt;
  for (c->First(); !c->Eof(); c->Next())
    CmbBxAddItem(cmbBxExCauseFail, Fld(c, "CSFL_NAME")->AsString(), new TObjVar(Fld(c, "CSFL_ID")->AsInteger()));
  const QVariant id = Val(FDm->IBqryPrsSlEdt, "CSFL_ID");
  cmbBxExCauseFail->setCurrentIndex(-1);
  if (!VarIsClear(id)) SelectCmbBxItem(cmbBxExCauseFail, id);
  // Makes sure that the selected entry really is the stored cause. If id 12 is not in the list,
  // any entry that ended up selected has another id, and the box is left empty so that it does not
  // show a wrong cause.
  if (!VarIsClear(id) && GetCmbBxItemId(cmbBxExCauseFail) != VarToIntDef(id, -1)) cmbBxExCauseFail->setCurrentIndex(-1);
  if (cmbBxExCauseFail->currentIndex() < 0) cmbBxExCauseFail->setEditText(QString());
}

// Pages are brought up to date when they are entered, so a change made on one page is seen on the
// next. A closed query ends the call, since the tab signal can come outside the life of the open
// case.
void TfrmPersSluchEdt::PageChanged(int page) {
  try {
    TIBQuery* q = FDm->IBqryPrsSlEdt;
    if (!q->Active()) return;
    switch (page) {
      case pgMain: chBxUslPayClick(); break;
      case pgParams: ShowWorkDescr(); break;
      case pgResults: {
        FillAttrList();
        FillCauseFail();
        TStringList items;
        items.AddObject(QString(), new TObjVar(-1));
        if (TClientDataSet* r = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSRsltSlPrf")) : nullptr)
          for (r->First(); !r->Eof(); r->Next())
            items.AddObject(Fld(r, "RSLTSLPRF_NAME")->AsString(), new TObjVar(Fld(r, "RSLTSLPRF_ID")->AsInteger()));
        FillCombo(cmbBxRsltSlPrf, items, VarIsClear(Val(q, "RSLTSLPRF_ID")) ? QVariant(-1) : Val(q, "RSLTSLPRF_ID"));
        const bool refusal = VarToIntDef(Val(q, "RSLTSLPRF_ID"), -1) == 5;
        lblCauseFail->setVisible(refusal);
        cmbBxExCauseFail->setVisible(refusal);
        TStringList dgns;
        // The diagnoses are read by case id, so a case that has not been saved yet shows an empty
        // text.
        if (CaseId() != -1) FDm->FillPrsSlDgnsSpcLst(CaseId(), &dgns);
        QStringList lines;
        for (int i = 0; i < dgns.Count(); ++i) lines << dgns.Strings(i);
        memDgnsRslt->setPlainText(lines.join('\n'));
        break;
      }
      case pgScheme: {
        LoadCaseObject();
        std::vector<std::pair<QString, QString>> shown;
        // BindAll binds this grid without the two dispensary columns. On entry the choice is made
        // again for the current record, after the case object has been loaded.
        for (const auto& c : SchemeColumns(FDm->IsOmsDspCase(q)))
          if (FDm->IBqryPrsSlUslEdt->FindField(c.first)) shown.push_back(c);
        dbgEhPrsSlUsl->BindColumns(dbgEhPrsSlUsl->DataSource(), shown);
        break;
      }
      default: break;
    }
    UpdateActions();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Gives the edits their leave handling. FocusOut is still passed on to the base, so the control
// finishes its own work, while Enter in the cause box and the click on the exclusions are consumed
// here. Exceptions of the leave handlers are shown at this point and do not travel into the Qt
// event loop.
bool TfrmPersSluchEdt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    try {
      if (watched == dbEdEhSpcOccurCdSet && dbEdEhSpcOccurCdSet->isModified()) {
        // The flag is lowered before the check runs. A message or a returned focus can cause
        // another FocusOut, and the same text would then be checked a second time.
        dbEdEhSpcOccurCdSet->setModified(false);
        SpcOccurExit();
      } else if (watched == dbEdEhMdExmTpIdSet && dbEdEhMdExmTpIdSet->isModified()) {
        dbEdEhMdExmTpIdSet->setModified(false);
        MdExmTpIdSetExit();
      } else if (watched == mEdOssidHdId && mEdOssidHdId->isModified()) {
        mEdOssidHdId->setModified(false);
        OssidHdIdExit();
      } else if (watched == cmbBxExCauseFail) {
        CauseFailLeave();
      } else if (watched == dbEdPrsCd && !dbEdPrsCd->text().trimmed().isEmpty()) {
        // The patient line is not a bound label, so the person is loaded again for the entered
        // code.
        TPerson* p = FDm->Person();
        p->SetId(dbEdPrsCd->text().trimmed().toInt());
        p->LoadOnDate(Today());
        QString descr;
        p->GetDescrText(false, descr);
        lblPersDescr->setText(descr);
      }
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  }
  if (watched == cmbBxExCauseFail && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CauseFailLeave();
      // Consumes Enter, so that it confirms the cause and does not reach the dialog, where it
      // would press a default button.
      return true;
    }
  }
  if (watched == lblPrsSlWrkEnvExclDescr && event->type() == QEvent::MouseButtonRelease) {
    actWrkEnvExclExecute();
    return true;
  }
  return TFormBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------- lookups

bool TfrmPersSluchEdt::LookupEnabled(int tag) const {
  // The tags are the ones set in the Build methods. Tag 1 needs a request, 2 and 11 need a case
  // without one, and 7 needs a service because its list is selected by service. The default also
  // catches 0, the value of a control without a tag.
  switch (tag) {
    case 1: return HasRqst();
    case 2:
    case 11: return !HasRqst();
    case 7: return !IsNullField(FDm->IBqryPrsSlEdt, "USL_CD");
    case 3:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13: return true;
    default: return false;
  }
}

void TfrmPersSluchEdt::actLookupExecute() {
  QWidget* w = focusWidget();
  // A control without the property gives 0, and LookupEnabled refuses that.
  const int tag = w ? w->property("Tag").toInt() : 0;
  if (!LookupEnabled(tag)) return;
  try {
    // An EAbort from inside is a silent cancel and shows nothing; other exceptions end in a
    // message.
    Lookup(tag);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось выбрать значение из справочника"), e);
  }
}

// Opens the lookup that belongs to the tag. The query getters fill keyIdx and caption through
// references, so they have to run before the window that uses those values. A null query means
// that there is nothing to show, and the record stays as it is.
void TfrmPersSluchEdt::Lookup(int tag) {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  Word keyIdx = 0;
  QString caption;
  const QDate dtCreate = IsNullField(q, "PRSSL_DT_CREATE") ? WorkDate() : Fld(q, "PRSSL_DT_CREATE")->AsDate();
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  switch (tag) {
    case 1: {
      TPerson* p = FDm->Person();
      if (p->Id() != -1) {
        p->LoadOnDate(WorkDate());
        // An age of -1 means unknown. It is then worked out from the birth date in the record, in
        // full years on the creation date, and stays -1 if that gives no result.
        if (p->Age() == -1 && !IsNullField(q, "PRS_DT_BITH"))
          p->SetAge(short(FullYears(TBirthDate(Fld(q, "PRS_DT_BITH")->AsDate()), dtCreate).value_or(-1)));
      }
      std::unique_ptr<TfrmPersLookup> f(TFormBase::CreateObj<TfrmPersLookup>(this, DtMdObj));
      f->SetPerson(p);
      f->SetPrsCd(IsNullField(q, "PRS_CD") ? VarNull() : Val(q, "PRS_CD"));
      if (f->exec() != QDialog::Accepted) return;
      EnsureEdit(q);
      Fld(q, "PRS_CD")->SetValue(f->PrsCd());
      return;
    }
    case 2:
      if (TIBQuery* l = gDtMdLookup->GetTppLookupQry(keyIdx, caption))
        ShowLookupEhForField(q, QStringLiteral("TPP_CD"), l, false, keyIdx, caption);
      return;
    case 3: LookupUsl(); return;
    case 7: {
      TIBQuery* l = gDtMdLookup->GetSpcOccurLookupQry(Val(q, "USLTP_ID"), Val(q, "USL_CD"), dtCreate, 0, keyIdx, caption);
      if (!l) return;
      QVariant value = dbEdEhSpcOccurCdSet->text().trimmed();
      if (!ShowLookupEh(l, value, caption, false, keyIdx)) return;
      dbEdEhSpcOccurCdSet->setText(VarToStr(value));
      // The setText call has just lowered this flag. It is raised again so that leaving the edit
      // runs SpcOccurExit on the chosen codes as if they had been typed.
      dbEdEhSpcOccurCdSet->setModified(true);
      FDm->SetModified(true);
      return;
    }
    case 8:
      if (TIBQuery* l = gDtMdLookup->GetPrsDirLookupQry(int(VarToIntDef(Val(q, "PRS_CD"), -1)), keyIdx, caption))
        ShowLookupEhForField(q, QStringLiteral("PRSDIR_CD"), l, false, keyIdx, caption);
      return;
    case 9:
      if (TIBQuery* l = gDtMdLookup->GetMedPersLookupQry(QString(), -1, caption, keyIdx, dtCreate, Val(q, "PODR_ID")))
        ShowLookupEhForField(q, QStringLiteral("DOCTSPC_ID_CREATE"), l, false, keyIdx, caption);
      return;
    case 10:
      if (TIBQuery* l = gDtMdLookup->GetPodrLookupQry(lpuId, keyIdx, caption))
        ShowLookupEhForField(q, QStringLiteral("PODR_CD_JOIN"), l, false, keyIdx, caption);
      return;
    case 11: LookupCntrctAnnx(); return;
    case 12: LookupMdExmTp(); return;
    case 13: {
      TPrsSlMdExmTpLst* kinds = FDm->PrsSl()->MdExmTpLst();
      // The kind narrows the list of results only when exactly one template is set; with none or
      // several, null is passed.
      const QVariant dspTp = kinds->Count() == 1 && kinds->Kind(0) ? QVariant(kinds->Kind(0)->DspTpId()) : VarNull();
      if (TIBQuery* l = gDtMdLookup->GetRsltSlDspLookupQry(dspTp, dtCreate, caption, keyIdx))
        ShowLookupEhForField(q, QStringLiteral("RSLTSLDSP_ID"), l, false, keyIdx, caption);
      return;
    }
    default: return;
  }
}

void TfrmPersSluchEdt::LookupUsl() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  TPerson* p = FDm->Person();
  const QDate dtCreate = IsNullField(q, "PRSSL_DT_CREATE") ? WorkDate() : Fld(q, "PRSSL_DT_CREATE")->AsDate();
  // The age used for the price list is normally taken on the creation date. For ДВ1 and ДВ2 it is
  // the age reached in that year: a patient born on 20.09.1980 with a case created on 05.03.2024
  // is taken on 20.09.2024, which is 44 and not 43.
  QDate refDate = dtCreate;
  TPrsSlMdExmTpLst* kinds = FDm->PrsSl()->MdExmTpLst();
  const QString dspTp = kinds->Count() == 1 && kinds->Kind(0) ? kinds->Kind(0)->DspTpId().trimmed() : QString();
  const QDate birth = p->DtBirth();
  if ((dspTp == QLatin1String("ДВ1") || dspTp == QLatin1String("ДВ2")) && birth.isValid()) {
    // The birthday in the creation year; 29 February of a common year becomes 28 February.
    refDate = QDate(dtCreate.year(), birth.month(), birth.day());
    if (!refDate.isValid()) refDate = QDate(dtCreate.year(), birth.month(), 28);
  }
  const QString uslTps = gPrivVar ? gPrivVar->UslTpIdLst.join(QLatin1Char(',')) : QString();
  const QVariant age = AgeValue(YearsMonthsBetween(TBirthDate(birth), refDate));
  TIBQuery* l = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QStringLiteral("3"), uslTps, VarNull(),
                                                  false, Fld(q, "PRS_SEX")->AsString(), age, VarNull(), VarNull(), VarNull(), WorkDate());
  if (!l) return;
  ShowLookupEhForField(q, QStringLiteral("USL_CD_JOIN"), l, false, 0,
                       QStringLiteral("Услуга для вида услуги: %1").arg(uslTps));
  // A value set by the lookup does not emit editingFinished, so the goals are refreshed by hand.
  UslCdExit();
}

// Uses gReportPrm as the working copy of the contract filter. The user's last filter is loaded
// into it, the lookup may change it, and at the end it is copied back so that the next lookup
// starts from it. The copying back also happens when no query was returned.
void TfrmPersSluchEdt::LookupCntrctAnnx() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  TPrivVar* pv = gPrivVar;
  if (!pv) return;
  gReportPrm.IsPrmCntrctTpChecked = pv->IsPrmPrsSlCntrctTpChecked;
  gReportPrm.CntrctTpId = pv->PrmPrsSlCntrctTpId;
  gReportPrm.IsPrmCntrctDurationChecked = pv->IsPrmPrsSlCntrctDurationChecked;
  gReportPrm.CntrctDurationId = pv->PrmPrsSlCntrctDurationId;
  gReportPrm.IsPrmDtChecked = pv->IsPrmPrsSlCntrctDtChecked;
  gReportPrm.DtBeg = DateToPrm(pv->PrmPrsSlCntrctDtBeg);
  gReportPrm.DtEnd = DateToPrm(pv->PrmPrsSlCntrctDtEnd);
  const int prsCd = int(VarToIntDef(Val(q, "PRS_CD"), -1));
  bool changed = true;
  // When the lookup reports a changed filter, the query is built again with the new values and the
  // window is shown once more. The loop ends when the window closes without such a change.
  while (changed) {
    changed = false;
    Word keyIdx = 0;
    TIBQuery* l = gDtMdLookup->GetCntrctAnnxLookupQry(
        gGlbVar ? gGlbVar->LpuId : -1, gReportPrm.IsPrmDtChecked, PrmToDate(gReportPrm.DtBeg), PrmToDate(gReportPrm.DtEnd),
        gReportPrm.IsPrmCntrctTpChecked, gReportPrm.CntrctTpId, prsCd, gReportPrm.IsPrmCntrctDurationChecked,
        gReportPrm.CntrctDurationId, keyIdx);
    if (!l) break;
    ShowLookupEhExtForField(DtMdObj, false, q, QStringLiteral("CNTRCTANNX_ID"), l,
                            QStringLiteral("Приложение к договору для пациента: %1").arg(prsCd), keyIdx, 0, changed);
  }
  pv->IsPrmPrsSlCntrctTpChecked = gReportPrm.IsPrmCntrctTpChecked;
  pv->PrmPrsSlCntrctTpId = gReportPrm.CntrctTpId;
  pv->IsPrmPrsSlCntrctDurationChecked = gReportPrm.IsPrmCntrctDurationChecked;
  pv->PrmPrsSlCntrctDurationId = gReportPrm.CntrctDurationId;
  pv->IsPrmPrsSlCntrctDtChecked = gReportPrm.IsPrmDtChecked;
  pv->PrmPrsSlCntrctDtBeg = PrmToDate(gReportPrm.DtBeg);
  pv->PrmPrsSlCntrctDtEnd = PrmToDate(gReportPrm.DtEnd);
}

void TfrmPersSluchEdt::LookupMdExmTp() {
  // Takes the same steps as MdExmTpIdSetExit, except that the ids come from the selection window
  // and are not passed through CheckMdExmTpIdSet. A failed load is thrown on to actLookupExecute,
  // which shows the message.
  QString ids = dbEdEhMdExmTpIdSet->text().trimmed();
  if (!FDm->SelectMdExmTp(ids)) return;
  FDm->PrsSl()->MdExmTpLst()->SetIdList(ids);
  if (!FDm->LoadMdExmTpLst(FDm->PrsSl())) throw Exception(FDm->LastError());
  ShowMdExmTpDescr();
  FDm->SetModified(true);
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  if (!ids.isEmpty() && IsNullField(q, "PRSSL_DT_CREATE")) {
    EnsureEdit(q);
    Fld(q, "PRSSL_DT_CREATE")->SetValue(WorkDate());
  }
}

void TfrmPersSluchEdt::actFieldClearExecute() {
  QWidget* w = focusWidget();
  if (!w) return;
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  const int tag = w->property("Tag").toInt();
  // These two edits show a description, so the id behind it is what has to be cleared. The other
  // controls are cleared through the field they are bound to.
  if (tag == 9 || tag == 11) {
    EnsureEdit(q);
    Fld(q, tag == 9 ? "DOCTSPC_ID_CREATE" : "CNTRCTANNX_ID")->Clear();
    return;
  }
  ClearDbControlField(w);
}

// ---------------------------------------------------------------- checks, save, close

bool TfrmPersSluchEdt::CheckForm() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  // CheckForm copies the choices that no binder writes into the record and checks the case on the
  // way. Some failures just lower ok, so that later checks can report as well, while others return
  // at once. Nothing is saved here.
  EnsureEdit(q);
  bool ok = true;
  if (IsOms()) {
    Fld(q, "VISGL_ID")->SetValue(cmbBxVisGl->count() == 0 ? VarNull() : ComboValue(cmbBxVisGl));
    const QDate dt = IsNullField(q, "PRSSL_DT_CREATE") ? WorkDate() : Fld(q, "PRSSL_DT_CREATE")->AsDate();
    // Repeats the check of SpcOccurExit, because a save by shortcut can start while the focus is
    // still in the edit and its text has not been taken over yet.
    if (!FDm->SpcOccurSet()->SetCodesText(dbEdEhSpcOccurCdSet->text(), int(VarToIntDef(Val(q, "USLTP_ID"), -1)), dt)) {
      dbEdEhSpcOccurCdSet->setFocus();
      ok = false;
    } else {
      TStringList codes;
      for (int i = 0; i < FDm->SpcOccurSet()->Count(); ++i) codes.Add(FDm->SpcOccurSet()->Item(i)->Cd.trimmed());
      bool fits = true;
      TAppProcObj* proc = FDm->AppProcObj();
      // Two outcomes are kept apart: a false result means that the check itself failed and stops
      // the save, while fits tells whether the codes suit the service.
      if (!proc->CheckUslSpcOccurCds(Fld(q, "USL_CD_EXT")->AsString(), codes, fits)) {
        AppHandleException(this, Exception(proc->LastErrMsg()));
        return false;
      }
      // A mismatch is a question and not a ban. Yes returns to the form for correction, and No
      // goes on with the save.
      if (!fits && AskYesNo(proc->LastErrMsg() + QStringLiteral("\rБудете исправлять?"))) return false;
      if (cmbBxRgnSelTp->currentIndex() >= 0) Fld(q, "RGNSELTP_ID")->SetValue(ComboValue(cmbBxRgnSelTp));
      if (FDm->PrsSl()->MdExmTpLst()->Count() > 1) {
        ShowErrorMsg(QStringLiteral("Для вида оплаты ОМС допустим только один шаблон!"));
        ok = false;
      }
    }
  } else if (cmbBxRqstPodr->currentIndex() >= 0) {
    Fld(q, "JOBPODR_ID")->SetValue(ComboValue(cmbBxRqstPodr));
  }
  if (IsNullField(q, "MDEXMOPTN_ID") && (!IsNullField(q, "FCTHRMSET_ID") || !IsNullField(q, "WRKKNDSET_ID"))) {
    ShowErrorMsg(QStringLiteral("Не указан вариант обследования!"));
    ok = false;
  }
  if (!ok) return false;
  try {
    // Reports a wrong year or month by an exception, which is shown here and turned into a
    // refusal.
    OssidHdIdExit();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  if (cmbBxOssidAccTp->currentIndex() >= 0) Fld(q, "OSSIDACCTP_ID")->SetValue(ComboValue(cmbBxOssidAccTp));
  return true;
}

// The order matters: the template ids are taken over first, because CheckForm counts the loaded
// templates for OMS. The place of visit is written next, and the module saves only after the
// checks have passed. Any refusal on the way returns false.
bool TfrmPersSluchEdt::Save() {
  if (!MdExmTpIdSetExit()) return false;
  PlcVisClick();
  if (!CheckForm()) return false;
  // A new case has the id -1 and is passed as null. The id that comes back is kept in the case
  // object, so the next "Применить" passes it on and does not start from null again.
  QVariant id = FDm->PrsSl()->Id() == -1 ? VarNull() : QVariant(FDm->PrsSl()->Id());
  try {
    if (!FDm->SavePrsSl(id)) return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  if (!VarIsClear(id)) FDm->PrsSl()->SetId(int(VarToIntDef(id, -1)));
  return true;
}

void TfrmPersSluchEdt::actApplyExecute() {
  if (!FDm->IsModified()) return;
  // The flag is lowered only after a successful save; otherwise the close question would be
  // skipped for changes that were not written.
  if (Save()) FDm->SetModified(false);
  UpdateActions();
}

// Without changes the window closes and nothing is saved. After a failed save it stays open with
// the values entered so far.
void TfrmPersSluchEdt::actOkExecute() {
  if (!FDm->IsModified()) {
    FClosing = true;
    accept();
    return;
  }
  if (!Save()) return;
  FClosing = true;
  accept();
}

// Answers whether the window may close. When the user agrees to drop the changes, they are
// cancelled in the module and the flag is lowered, so that the question is not asked again.
bool TfrmPersSluchEdt::CloseQuery() {
  if (!FDm->IsModified()) return true;
  if (!AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) return false;
  FDm->CancelAll();
  FDm->SetModified(false);
  return true;
}

void TfrmPersSluchEdt::reject() {
  // The Cancel button and Esc arrive here. FClosing shows that the question has already been
  // settled.
  if (!FClosing && !CloseQuery()) return;
  FClosing = true;
  TFormBase::reject();
}

void TfrmPersSluchEdt::closeEvent(QCloseEvent* event) {
  if (!FClosing && !CloseQuery()) {
    event->ignore();
    return;
  }
  // Set before the base call, because QDialog closes a visible window through reject, which would
  // otherwise ask a second time.
  FClosing = true;
  TFormBase::closeEvent(event);
}

// Frees the objects behind the entries of the boxes that are refilled on show or on entering a
// page. The option box is left out on purpose: the constructor fills it once, and it has to keep
// its entries if the window is shown again.
void TfrmPersSluchEdt::FreeComboObjects() {
  for (QComboBox* b : {cmbBxRqstPodr, cmbBxRgnSelTp, cmbBxOssidAccTp, cmbBxVisGl, cmbBxPlcVis, cmbBxExCauseFail,
                       cmbBxRsltSlPrf})
    CmbBxFreeObjects(b);
  for (int i = 0; i < chLstBxPrsSlAttr->Count(); ++i) delete chLstBxPrsSlAttr->ItemObject(i);
  chLstBxPrsSlAttr->clear();
}

// Undoes BindAll from the controls down to the sources: binders go first, then the grids let go of
// their sources, and the sources are detached and deleted last. In this order no control is left
// pointing at a source that no longer exists.
void TfrmPersSluchEdt::CloseDown() {
  FreeComboObjects();
  for (QWidget* w : findChildren<QWidget*>())
    if (TFieldBinder* b = TFieldBinder::Of(w)) delete b;
  for (TDBGridEh* g : {dbgEhPrsSlDir, dbgEhPrsSlUsl, dbgEhPrsSlVisMd}) g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) {
    s->SetDataSet(nullptr);
    delete s;
  }
  FSources.clear();
}

// In Qt both accept and reject end here. CloseDown has to run before CloseAll, or the closing of
// the queries would call the source handlers, which refresh labels and buttons of a window that is
// going away.
void TfrmPersSluchEdt::done(int result) {
  FClosing = true;
  CloseDown();
  FDm->CloseAll();
  TFormBase::done(result);
}
