/*
 * Builds and runs the window that edits one treatment course, whose rows are held by a data module
 * handed in before the window is shown. The first show attaches the module's datasets to the
 * controls and fills the lists; after that, user input goes to the fields and field changes come
 * back through the data sources to labels, lists and actions. Handlers run inside Run, which turns
 * exceptions into messages. Saving first collects what the controls still hold and then lets the
 * module apply the course. Closing a modeless window detaches the controls before the module is
 * let go, and FReleased then stops late notifications.
 */
#include "PersCursOMSEdt.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBTextExt.h"
#include "DMImage.h"
#include "DMPersCursEdt.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "OssidConst.h"
#include "PersCursCfDfTr.h"
#include "PersCursCfDfTr2.h"
#include "PersInsWarrEdt.h"
#include "PrmVar.h"
#include "PrsCsInpTpLst.h"
#include "PrsPageCtl.h"
#include "RefPodr.h"
#include "UnGlbVar.h"
#include "UnPersCurs.h"
#include "UnPersInsWarr.h"
#include "UnPerson.h"
#include "UnUslGrp.h"
#include "VarUtils.h"
#include "WinMsg.h"
#include "AppDef.h"
#include "OperCdLst.h"
#include "UframeChLstBox.h"
#include "DMDrugCOVID.h"
#include "SelVisDt.h"
#include "UframeDrugCOVID.h"
#include "StrList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The field kinds the look-up of the window runs (kind 5 only for a known patient).
bool IsLookupKind(int kind) { return kind == 1 || kind == 2 || kind == 4 || (kind >= 7 && kind <= 15) || kind == 22; }

QToolButton* NewSmallButton(QWidget* owner, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  // Without a focus policy a click leaves the focus in the input field, so the handlers that work
  // on the focused widget still see that field.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A row of a tab: the label in column 0, the widgets side by side in column 1.
void AddRow(QGridLayout* grid, int& row, QWidget* owner, const QString& label, std::initializer_list<QWidget*> widgets) {
  grid->addWidget(new QLabel(label, owner), row, 0);
  auto* line = new QHBoxLayout();
  // A name text gets stretch 1 and takes the rest of the row, while the other widgets keep their
  // natural width.
  for (QWidget* w : widgets) line->addWidget(w, qobject_cast<TDBTextExt*>(w) ? 1 : 0);
  // A row with no name text has nothing to fill it, so an empty stretch is added to keep its
  // widgets at the left.
  if (!std::any_of(widgets.begin(), widgets.end(), [](QWidget* w) { return qobject_cast<TDBTextExt*>(w); }))
    line->addStretch(1);
  // The row counter is taken by reference and moves on here, so consecutive calls stack their rows
  // without the caller counting.
  grid->addLayout(line, row++, 1);
}

void AddItems(QComboBox* box, const TStringList& items) {
  // The box receives the object pointers of the list, not copies. Who frees them therefore depends
  // on the list: see FreeComboObjects and the admission kinds in FillCombos.
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
}

}  // namespace

// The data sources are made here without a dataset and get one in FormShow, so their handlers must
// cope with a module that is not set yet.
TfrmPersCursOMSEdt::TfrmPersCursOMSEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersCursOMSEdt"));
  setWindowTitle(QStringLiteral("Курс лечения пациента"));
  dSrcPrsCs = new TDataSource();
  dSrcPrsCsDgnsEnd = new TDataSource();
  dSrcPrsCsDgnsBeg = new TDataSource();
  dSrcPrsCsOp = new TDataSource();
  // The changed field is passed on, and null when the notification concerns the whole row. The
  // three list sources below only need the actions brought up to date.
  dSrcPrsCs->OnDataChange = [this](TDataSource*, TField* f) { PrsCsDataChange(f); };
  dSrcPrsCs->OnStateChange = [this](TDataSource*, TField*) {
    ShowCaption();
    UpdateActions();
  };
  for (TDataSource* s : {dSrcPrsCsDgnsEnd, dSrcPrsCsDgnsBeg, dSrcPrsCsOp}) {
    s->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
    s->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  BuildControls();
  resize(930, 716);
}

// The data sources were made without an owner, so they are deleted here. Each is first parted from
// its dataset, which belongs to the module.
TfrmPersCursOMSEdt::~TfrmPersCursOMSEdt() {
  FreeComboObjects();
  for (TDataSource* s : {dSrcPrsCs, dSrcPrsCsDgnsEnd, dSrcPrsCsDgnsBeg, dSrcPrsCsOp}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

// ---- building -------------------------------------------------------------------

QComboBox* TfrmPersCursOMSEdt::NewCombo(const char* name, int minWidth) {
  auto* b = new QComboBox(this);
  b->setObjectName(QLatin1String(name));
  b->setMinimumWidth(minWidth);
  ComboBoxWidenOnOpen(b, 25);
  return b;
}

void TfrmPersCursOMSEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblPrsDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);
  // The actions must exist before the tabs, because both tabs put some of them on their buttons.
  // BuildBottom comes last since it connects the list groups that the tabs create.
  BuildActions();
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  // The active tab bold navy, the others black, all 140 wide.
  pgCtrl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 140px; color: black; }"
                                                 "QTabBar::tab:selected { font-weight: bold; color: navy; }"));
  pgCtrl->addTab(BuildMainTab(), QStringLiteral("Главное"));
  pgCtrl->addTab(BuildAddTab(), QStringLiteral("Дополнительно"));
  pgCtrl->widget(0)->setObjectName(QStringLiteral("tbShPublic"));
  pgCtrl->widget(1)->setObjectName(QStringLiteral("tbShAdd"));
  lay->addWidget(pgCtrl, 1);
  BuildBottom(lay);
  for (QComboBox* b : {cmbBxRsIntrCs, cmbBxUslGrp, cmbBxMedThrSch}) SetReqColors(b);
  for (QLineEdit* e : {dbEdEhPrsIdPar, dbEdEhPrfBdId}) SetReqColors(e);
  // The signal is application-wide and also reports focus moves in other windows; FocusChanged
  // sorts those out. With this window as context the connection ends together with it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

// Each look-up field carries a kind number, and its button, like Ctrl+Enter, ends in
// actLookupExecute, which passes the kind to the module. The fields are not tied to a dataset
// here; BindControls does that by pointer and by object name.
QWidget* TfrmPersCursOMSEdt::BuildMainTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* grid = new QGridLayout();
  // The handler is handed over by address, so it is static and outlives the call. It captures
  // nothing and finds its form through the window of the box, which lets several open editors
  // share it.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersCursOMSEdt*>(box->window())) f->Run([f, box] { f->LookupFor(box); });
  };
  int row = 0;
  const auto code = [this](const char* name, int kind, bool readOnly = false) {
    return NewKindEdit(this, name, kind, readOnly);
  };
  dbEdEhUslCdJoin = code("dbEdEhUslCdJoin", 11);
  AddRow(grid, row, this, QStringLiteral("* Услуга курса:"),
         {dbEdEhUslCdJoin, NewLookupButton(dbEdEhUslCdJoin, &onLookup), NewNameText(this, "dbTxtUslDescr")});
  dbEdEhTppCd = code("dbEdEhTppCd", 12);
  AddRow(grid, row, this, QStringLiteral("* Вид оплаты:"),
         {dbEdEhTppCd, NewLookupButton(dbEdEhTppCd, &onLookup), NewNameText(this, "dbTxtTppName")});
  dbEdEhRsltObrId = code("dbEdEhRsltObrId", 14);
  AddRow(grid, row, this, QStringLiteral("* Рез обращ:"),
         {dbEdEhRsltObrId, NewLookupButton(dbEdEhRsltObrId, &onLookup), NewNameText(this, "dbTxtRsltObrName")});
  dbEdEhPrfMdId = code("dbEdEhPrfMdId", 13);
  AddRow(grid, row, this, QStringLiteral("* Проф медпом:"),
         {dbEdEhPrfMdId, NewLookupButton(dbEdEhPrfMdId, &onLookup), NewNameText(this, "dbTxtPrfMdName")});
  // This box has its own handler, cmbBxUslGrpClick, instead of PostCombo, because choosing a group
  // is left to ChooseUslGrp together with the module.
  cmbBxUslGrp = NewCombo("cmbBxUslGrp", 220);
  lblPrsCsDayCnt = new QLabel(this);
  lblPrsCsDayCnt->setObjectName(QStringLiteral("lblPrsCsDayCnt"));
  AddRow(grid, row, this, QStringLiteral("* Группа услуг:"),
         {cmbBxUslGrp, new QLabel(QStringLiteral("Колич дней:"), this), lblPrsCsDayCnt});
  // Read-only: the group comes from the look-up and is removed by the clear button.
  // actFieldClearExecute treats kind 10 separately.
  dbEdEhCSGNmb = code("dbEdEhCSGNmb", 10, true);
  btnCSGClear = NewClearButton(this, "btnCSGClear");
  AddRow(grid, row, this, QStringLiteral("* № КСГ:"),
         {dbEdEhCSGNmb, NewLookupButton(dbEdEhCSGNmb, &onLookup), btnCSGClear, NewNameText(this, "dbTxtCsgDescr")});
  dbEdEhIshdZabId = code("dbEdEhIshdZabId", 4);
  AddRow(grid, row, this, QStringLiteral("* Исход забол:"),
         {dbEdEhIshdZabId, NewLookupButton(dbEdEhIshdZabId, &onLookup), NewNameText(this, "dbTxtIshdZabName")});
  dbEdPrsCsNHist = code("dbEdPrsCsNHist", 0);
  dbDtTmEdtEhPrsCsDtBeg = NewDateEdit(this, "dbDtTmEdtEhPrsCsDtBeg");
  dbDtTmEdtEhPrsCsDtEnd = NewDateEdit(this, "dbDtTmEdtEhPrsCsDtEnd");
  dbEdPrsCsNmb = code("dbEdPrsCsNmb", 0);
  dbEdPrsCsNmb->setToolTip(QStringLiteral("№ курса лечения с одним диапазоном дат"));
  AddRow(grid, row, this, QStringLiteral("* № истории:"),
         {dbEdPrsCsNHist, new QLabel(QStringLiteral("* Дата нач:"), this), dbDtTmEdtEhPrsCsDtBeg,
          new QLabel(QStringLiteral("Дата кон:"), this), dbDtTmEdtEhPrsCsDtEnd,
          new QLabel(QStringLiteral("* № курса:"), this), dbEdPrsCsNmb});
  dbCmbBxHspGl = NewCombo("dbCmbBxHspGl", 220);
  // Kind 16 is not among those IsLookupKind accepts, so the look-up action stays off while this
  // box has the focus.
  dbCmbBxHspGl->setProperty(cLookupKindProp, 16);
  AddRow(grid, row, this, QStringLiteral("Цель госпитализации:"), {dbCmbBxHspGl});
  dbEdEhPodrCdJoin = code("dbEdEhPodrCdJoin", 1);
  btnPodrOpen = NewSmallButton(this, "btnPodrOpen", QStringLiteral("O"), QStringLiteral("Отделение ЛПУ"));
  AddRow(grid, row, this, QStringLiteral("Подразд:"),
         {dbEdEhPodrCdJoin, NewLookupButton(dbEdEhPodrCdJoin, &onLookup), btnPodrOpen,
          NewNameText(this, "dbTxtPodrNameJoin")});
  dbEdEhMdPrsSetDescr = code("dbEdEhMdPrsSetDescr", 2, true);
  btnMdPrsSetClear = NewClearButton(this, "btnMdPrsSetClear");
  btnMdPrsSetClear->setToolTip(QStringLiteral("Удалить все"));
  btnMdPrsSetClear->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  QToolButton* mdPrsSetPick = NewLookupButton(dbEdEhMdPrsSetDescr, &onLookup);
  mdPrsSetPick->setToolTip(QStringLiteral("Выбор набора специалистов (Ctrl+Enter)"));
  AddRow(grid, row, this, QStringLiteral("* Мед перс:"), {dbEdEhMdPrsSetDescr, mdPrsSetPick, btnMdPrsSetClear});
  dbEdEhMdPrsSetDescr->setMinimumWidth(400);
  dbEdEhPrsDirCd = code("dbEdEhPrsDirCd", 5);
  btnPrsDirNew = NewSmallButton(this, "btnPrsDirNew", QStringLiteral("Н"), QStringLiteral("Новое направление"));
  AddRow(grid, row, this, QStringLiteral("Направление:"),
         {dbEdEhPrsDirCd, NewLookupButton(dbEdEhPrsDirCd, &onLookup), btnPrsDirNew, NewNameText(this, "dbTxtPrsDirDescr")});
  cmbBxOssidAccTp = NewCombo("cmbBxOssidAccTp", 160);
  mEdOssidHdId = code("mEdOssidHdId", 0);
  // The mask supplies the dot, so a stored 202403 shows as 2024.03, and an empty field still
  // returns the dot as its text. mEdOssidHdIdExit strips it before reading the period.
  mEdOssidHdId->setInputMask(QStringLiteral("9999.99;_"));
  mEdOssidHdId->setToolTip(QStringLiteral("Год.месяц отчетного периода в формате ГГГГ.ММ, к которому относится услуга. "
                                          "Применяется только для корректирующего вида счета. "));
  dbCmbBxMdHlpFrm = NewCombo("dbCmbBxMdHlpFrm", 130);
  AddRow(grid, row, this, QStringLiteral("* Вид счета:"),
         {cmbBxOssidAccTp, new QLabel(QStringLiteral("Год.мес:"), this), mEdOssidHdId,
          new QLabel(QStringLiteral("Форма помощи:"), this), dbCmbBxMdHlpFrm});
  cmbBxPrsCsInpTp = NewCombo("cmbBxPrsCsInpTp", 220);
  dbEdEhPrfBdId = code("dbEdEhPrfBdId", 9);
  AddRow(grid, row, this, QStringLiteral("* Вид поступления:"),
         {cmbBxPrsCsInpTp, new QLabel(QStringLiteral("Профиль койки:"), this), dbEdEhPrfBdId,
          NewLookupButton(dbEdEhPrfBdId, &onLookup), NewNameText(this, "dbTxtPrfBdName")});
  cmbBxMedThrSch = NewCombo("cmbBxMedThrSch", 360);
  cmbBxMedThrSch->setToolTip(QStringLiteral("Дополнительный классификационный критерий"));
  AddRow(grid, row, this, QStringLiteral("Классификационный критерий:"), {cmbBxMedThrSch});
  cmbBxRgnSelTp = NewCombo("cmbBxRgnSelTp", 160);
  // The position is the value stored in RGNSELTP_ID: 0 by policy, 1 by referral. Reordering these
  // items would change the meaning of saved courses.
  cmbBxRgnSelTp->addItems({QStringLiteral("По полису"), QStringLiteral("По направлению")});
  dbChBxRehab = new QCheckBox(QStringLiteral("Реабилитация"), this);
  dbChBxRehab->setObjectName(QStringLiteral("dbChBxRehab"));
  dbChBxClosed = new QCheckBox(QStringLiteral("Закрывающий курс лечения"), this);
  dbChBxClosed->setObjectName(QStringLiteral("dbChBxClosed"));
  AddRow(grid, row, this, QStringLiteral("* Выбор региона:"), {cmbBxRgnSelTp, dbChBxRehab, dbChBxClosed});
  v->addLayout(grid);

  grOp = NewCursListGroup(this, QStringLiteral("Состав услуг/операций курса лечения"), "grBxPrsCsOp", "dbgEhPrsCsOp",
                          "actPrsCsOp");
  // The group box already has its own row of buttons; the three extra ones are put into that
  // layout, each just before its last item, so they keep the order of this list.
  auto* opTools = grOp.Box->findChild<QHBoxLayout*>();
  for (QAction* a : {actSelPrsCsOpMain, actPrsCsOpCopy, actPrsCsOpAddCombined}) {
    auto* b = new QToolButton(grOp.Box);
    b->setDefaultAction(a);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    opTools->insertWidget(opTools->count() - 1, b);
  }
  grOp.Grid->addAction(actPrsCsOpCopy);
  grOp.Grid->setMouseTracking(true);
  grDgnsEnd = NewCursListGroup(this, QStringLiteral("Диагноз при выписке"), "grBxPrsCsDgnsEnd", "dbgEhPrsCsDgnsEnd",
                               "actPrsCsDgnsEnd");
  auto* lists = new QHBoxLayout();
  lists->addWidget(grOp.Box, 3);
  lists->addWidget(grDgnsEnd.Box, 2);
  v->addLayout(lists, 1);

  // The signal activated comes from a user's choice and not from setCurrentIndex, so filling a
  // list or showing a row does not write back through these connections.
  connect(cmbBxUslGrp, &QComboBox::activated, this, [this](int) { Run([this] { cmbBxUslGrpClick(); }); });
  connect(cmbBxOssidAccTp, &QComboBox::activated, this, [this] { Run([this] { PostCombo(cmbBxOssidAccTp, "OSSIDACCTP_ID", false); }); });
  connect(cmbBxPrsCsInpTp, &QComboBox::activated, this, [this] { Run([this] { PostCombo(cmbBxPrsCsInpTp, "PRSCSINPTP_ID", false); }); });
  connect(cmbBxMedThrSch, &QComboBox::activated, this, [this] { Run([this] { PostCombo(cmbBxMedThrSch, "MDTHRSCH_ID", true); }); });
  connect(cmbBxRgnSelTp, &QComboBox::activated, this, [this] { Run([this] { PostCombo(cmbBxRgnSelTp, "RGNSELTP_ID", false); }); });
  // Leaving the field ends the editing, and that can also happen while the window is closing. Once
  // FReleased is set the course dataset may no longer be touched, so the handler is skipped.
  connect(mEdOssidHdId, &QLineEdit::editingFinished, this, [this] {
    if (!FReleased) Run([this] { mEdOssidHdIdExit(); });
  });
  connect(btnCSGClear, &QToolButton::clicked, this, [this] {
    // The clearing acts on the focused widget, so the focus has to move to the group number first;
    // otherwise another field would be emptied.
    dbEdEhCSGNmb->setFocus();
    Run([this] { actFieldClearExecute(); });
  });
  connect(btnMdPrsSetClear, &QToolButton::clicked, this, [this] {
    Run([this] {
      TIBQuery* cs = FDm->IBqryPrsCsEdt();
      DataSetSetMode(cs, 2);
      cs->FieldByName(QStringLiteral("MDPRSSET_ID"))->Clear();
      // The medical profile is dropped together with the staff set, so no profile is left behind
      // from specialists who are no longer named.
      cs->FieldByName(QStringLiteral("PRFMD_ID"))->Clear();
    });
  });
  // The set's description can be longer than the field, so its full text is repeated in the
  // tooltip on each change.
  connect(dbEdEhMdPrsSetDescr, &QLineEdit::textChanged, dbEdEhMdPrsSetDescr, &QLineEdit::setToolTip);
  connect(btnPodrOpen, &QToolButton::clicked, this, [this] { Run([this] { btnPodrOpenClick(); }); });
  connect(btnPrsDirNew, &QToolButton::clicked, this, [this] { Run([this] { btnPrsDirNewClick(); }); });
  // Lets eventFilter catch the double click that opens the referral.
  dbEdEhPrsDirCd->installEventFilter(this);
  return page;
}

// Uses the same look-up scheme as the main tab for transfer, payment and coefficient data, and
// adds the admission diagnoses and the drug frame. BindControls attaches its fields together with
// those of the main tab.
QWidget* TfrmPersCursOMSEdt::BuildAddTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* grid = new QGridLayout();
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersCursOMSEdt*>(box->window())) f->Run([f, box] { f->LookupFor(box); });
  };
  int row = 0;
  dbLCmbBxLpuOut = NewCombo("dbLCmbBxLpuOut", 360);
  AddRow(grid, row, this, QStringLiteral("ЛПУ перевода:"), {dbLCmbBxLpuOut});
  dbEdEhPodrCdJoinOut = NewKindEdit(this, "dbEdEhPodrCdJoinOut", 22);
  btnPodrOutOpen = NewSmallButton(this, "btnPodrOutOpen", QStringLiteral("O"), QStringLiteral("Отделение ЛПУ перевода"));
  AddRow(grid, row, this, QStringLiteral("Подразделение перевода:"),
         {dbEdEhPodrCdJoinOut, NewLookupButton(dbEdEhPodrCdJoinOut, &onLookup), btnPodrOutOpen,
          NewNameText(this, "dbTxtPodrNameJoinOut")});
  dbEdPrsCsPriceDay = NewKindEdit(this, "dbEdPrsCsPriceDay");
  dbEdPrsCsPriceDay->setToolTip(QStringLiteral("Стоимость одного койко-дня / Стоимость транспортных услуг"));
  AddRow(grid, row, this, QStringLiteral("Цена за день (руб.коп):"), {dbEdPrsCsPriceDay});
  dbCmbBxPrsCsNpl = NewCombo("dbCmbBxPrsCsNpl", 300);
  dbCmbBxPrsCsNplCf = NewCombo("dbCmbBxPrsCsNplCf", 80);
  AddRow(grid, row, this, QStringLiteral("Неполный объем:"),
         {dbCmbBxPrsCsNpl, new QLabel(QStringLiteral("Коэфф. оплаты:"), this), dbCmbBxPrsCsNplCf});
  dbCmbBxPrsCsNpl->setMaximumWidth(420);
  lblPrsCsCfDfTRVal = new QLabel(this);
  lblPrsCsCfDfTRVal->setObjectName(QStringLiteral("lblPrsCsCfDfTRVal"));
  lblPrsCsCfDfTr2Val = new QLabel(this);
  lblPrsCsCfDfTr2Val->setObjectName(QStringLiteral("lblPrsCsCfDfTr2Val"));
  lblPrsCsCfDfTRCaption = new QLabel(QStringLiteral("Значение КСЛП (T016):"), this);
  lblPrsCsCfDfTRCaption->setEnabled(false);
  grid->addWidget(lblPrsCsCfDfTRCaption, row, 0);
  grid->addWidget(lblPrsCsCfDfTRVal, row++, 1, Qt::AlignLeft);
  // These labels act as links: a click reaches eventFilter, which triggers the matching
  // coefficient action.
  for (QLabel* l : {lblPrsCsCfDfTRVal, lblPrsCsCfDfTr2Val}) {
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    l->setContextMenuPolicy(Qt::NoContextMenu);
    l->installEventFilter(this);
  }
  AddRow(grid, row, this, QStringLiteral("Значение КСЛП (V041):"), {lblPrsCsCfDfTr2Val});
  dbEdPrsCsWeight = NewKindEdit(this, "dbEdPrsCsWeight");
  AddRow(grid, row, this, QStringLiteral("Вес пациента (кг):"), {dbEdPrsCsWeight});
  dbEdEhPrsInsWId = NewKindEdit(this, "dbEdEhPrsInsWId", 15);
  btnPrsInsWNew = new QToolButton(this);
  btnPrsInsWNew->setObjectName(QStringLiteral("btnPrsInsWNew"));
  // Click, caption and tooltip come from the action, so this button needs no connection of its
  // own.
  btnPrsInsWNew->setDefaultAction(actPrsInsWarrIns);
  btnPrsInsWNew->setFocusPolicy(Qt::NoFocus);
  AddRow(grid, row, this, QStringLiteral("Гарантийное письмо:"),
         {dbEdEhPrsInsWId, NewLookupButton(dbEdEhPrsInsWId, &onLookup), btnPrsInsWNew,
          NewNameText(this, "dbTxtPrsInsWDescr")});
  cmbBxRsIntrCs = NewCombo("cmbBxRsIntrCs", 260);
  dbEdRsIntrCsCf = NewKindEdit(this, "dbEdRsIntrCsCf");
  AddRow(grid, row, this, QStringLiteral("Причина оплаты за прерванный случай:"),
         {cmbBxRsIntrCs, new QLabel(QStringLiteral("Доля оплаты прерванного случая:"), this), dbEdRsIntrCsCf});
  dbEdEhPrsIdPar = NewKindEdit(this, "dbEdEhPrsIdPar", 8);
  AddRow(grid, row, this, QStringLiteral("Представитель пациента:"),
         {dbEdEhPrsIdPar, NewLookupButton(dbEdEhPrsIdPar, &onLookup), NewNameText(this, "dbTxtPrsDescrPar")});
  dbChBxDspExists = new QCheckBox(QStringLiteral("Состоит на ДУ"), this);
  dbChBxDspExists->setObjectName(QStringLiteral("dbChBxDspExists"));
  dbChBxDspExists->setToolTip(QStringLiteral("Признак того, что пациент состоит на диспансерном учете"));
  AddRow(grid, row, this, QString(), {dbChBxDspExists});
  v->addLayout(grid);
  grDgnsBeg = NewCursListGroup(this, QStringLiteral("Диагноз при поступлении"), "grBxPrsCsDgnsBeg", "dbgEhPrsCsDgnsBeg",
                               "actPrsCsDgnsBeg");
  frameDrugCOVID = new TframeDrugCOVID(page);
  // Add first checks whether the course takes drug rows at all.
  disconnect(frameDrugCOVID->actDrugIns, &QAction::triggered, frameDrugCOVID, nullptr);
  // With the frame's own reaction cut off above, one click runs just this handler. It hands the
  // frame the course code, the dates and the permission to insert, and then calls the frame's
  // insert itself.
  connect(frameDrugCOVID->actDrugIns, &QAction::triggered, this, [this] { Run([this] { actDrgCVDInsExecute(); }); });
  v->addWidget(grDgnsBeg.Box, 1);
  v->addWidget(frameDrugCOVID, 1);

  connect(cmbBxRsIntrCs, &QComboBox::activated, this, [this] { Run([this] { PostCombo(cmbBxRsIntrCs, "RSINTRCS_ID", true); }); });
  connect(btnPodrOutOpen, &QToolButton::clicked, this, [this] { Run([this] { btnPodrOutOpenClick(); }); });
  return page;
}

// Creates the window's actions in one pattern: the handler is a member function and is called
// through Run. The list actions are not made here; they come with the list groups and are
// connected in BuildBottom.
void TfrmPersCursOMSEdt::BuildActions() {
  const auto act = [this](const QString& caption, const char* name, const QKeySequence& key, const QString& hint,
                          void (TfrmPersCursOMSEdt::*handler)(), const QString& image = QString()) {
    QAction* a = NewWindowAction(this, caption, name, key, image);
    if (!hint.isEmpty()) a->setToolTip(hint);
    // The call is wrapped in Run because an exception must not travel out of a slot into Qt's
    // event loop.
    connect(a, &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
    return a;
  };
  actApplyAndClose = act(QStringLiteral("Применить и закрыть"), "actApplyAndClose", QKeySequence(Qt::Key_F2),
                         QStringLiteral("Записать изменения и закрыть"), &TfrmPersCursOMSEdt::actApplyAndCloseExecute);
  actApply = act(QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A),
                 QStringLiteral("Записать изменения"), &TfrmPersCursOMSEdt::actApplyExecute, QStringLiteral("APPLY"));
  actLookup = act(QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return), QString(),
                  &TfrmPersCursOMSEdt::actLookupExecute);
  actFieldClear = act(QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4), QString(),
                      &TfrmPersCursOMSEdt::actFieldClearExecute);
  actClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actClose", QKeySequence());
  // Closing has no handler of its own: it goes to QWidget::close and so through closeEvent, where
  // unsaved changes are asked about.
  connect(actClose, &QAction::triggered, this, &QWidget::close);
  actGenPrsCsDayCnt = act(QStringLiteral("Дни лечения"), "actGenPrsCsDayCnt", QKeySequence(),
                          QStringLiteral("Сформировать даты курса лечения"), &TfrmPersCursOMSEdt::actGenPrsCsDayCntExecute);
  actPrsCsCfDfTr = act(QStringLiteral("КСЛП (T016)"), "actPrsCsCfDfTr", QKeySequence(), QString(),
                       &TfrmPersCursOMSEdt::actPrsCsCfDfTrExecute);
  actPrsCsCfDfTr2 = act(QStringLiteral("КСЛП (V041)"), "actPrsCsCfDfTr2", QKeySequence(), QString(),
                        &TfrmPersCursOMSEdt::actPrsCsCfDfTr2Execute);
  actSelPrsCsOpMain = act(QStringLiteral("Тарифообразующая услуга"), "actSelPrsCsOpMain", QKeySequence(), QString(),
                          &TfrmPersCursOMSEdt::actSelPrsCsOpMainExecute, QStringLiteral("SELECT"));
  actPrsCsOpCopy = act(QStringLiteral("Копировать"), "actPrsCsOpCopy", QKeySequence(), QString(),
                       &TfrmPersCursOMSEdt::actPrsCsOpCopyExecute, QStringLiteral("COPY"));
  actPrsCsOpAddCombined = act(QStringLiteral("Добавить сочетанную"), "actPrsCsOpAddCombined", QKeySequence(), QString(),
                              &TfrmPersCursOMSEdt::actPrsCsOpAddCombinedExecute);
  actPrsInsWarrIns = act(QStringLiteral("Н"), "actPrsInsWarrIns", QKeySequence(),
                         QStringLiteral("Создать новое гарантийное письмо"), &TfrmPersCursOMSEdt::actPrsInsWarrInsExecute);
}

void TfrmPersCursOMSEdt::BuildBottom(QBoxLayout* lay) {
  // The list actions: operations, discharge and admission diagnoses, drug rows.
  connect(grOp.Ins, &QAction::triggered, this, [this] { Run([this] { EditCursOperation(FDm, true); UpdateActions(); }); });
  // The flag tells a new row (true) from editing the current one (false). The actions are
  // refreshed explicitly, because the dialog may have changed the course's modified state.
  connect(grOp.Edt, &QAction::triggered, this, [this] { Run([this] { EditCursOperation(FDm, false); UpdateActions(); }); });
  connect(grOp.Del, &QAction::triggered, this, [this] { Run([this] { FDm->IBqryPrsCsOpEdt()->Delete(); UpdateActions(); }); });
  connect(grDgnsEnd.Ins, &QAction::triggered, this, [this] { Run([this] { EditDgns(true, true); }); });
  connect(grDgnsEnd.Edt, &QAction::triggered, this, [this] { Run([this] { EditDgns(true, false); }); });
  connect(grDgnsEnd.Del, &QAction::triggered, this, [this] { Run([this] { FDm->clDSPrsCsDgnsEnd()->Delete(); UpdateActions(); }); });
  connect(grDgnsBeg.Ins, &QAction::triggered, this, [this] { Run([this] { EditDgns(false, true); }); });
  connect(grDgnsBeg.Edt, &QAction::triggered, this, [this] { Run([this] { EditDgns(false, false); }); });
  connect(grDgnsBeg.Del, &QAction::triggered, this, [this] { Run([this] { FDm->IBqryPrsCsDgnsBegEdt()->Delete(); UpdateActions(); }); });

  auto* bar = new QHBoxLayout();
  bar->addWidget(new QLabel(QStringLiteral("* Поля обязательные для ОМС"), this));
  bar->addStretch(1);
  auto button = [this, bar](QAction* a, const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, Enter goes to the one button declared default below, instead of to
    // whichever button last had the focus.
    b->setAutoDefault(false);
    if (a) connect(b, &QPushButton::clicked, a, &QAction::trigger);
    bar->addWidget(b);
    return b;
  };
  btnApply = button(actApply, QString(), "btnApply");
  btnApply->setIcon(ImageIcon(QStringLiteral("APPLY")));
  btnApply->setToolTip(actApply->toolTip());
  btnApplyAndClose = button(actApplyAndClose, actApplyAndClose->text(), "btnApplyAndClose");
  btnApplyAndClose->setDefault(true);
  btnHelp = button(nullptr, QStringLiteral("Помощь"), "btnHelp");
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, AppHelpFile() + QStringLiteral("::/PrsCs.htm#PrsCsOMSEdt>main")); });
  btnClose = button(actClose, actClose->text(), "btnClose");
  lay->addLayout(bar);
}

// ---- showing ---------------------------------------------------------------------

void TfrmPersCursOMSEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored; they must not start the first-show work.
  if (!event->spontaneous()) Run([this] { FormShow(); });
}

void TfrmPersCursOMSEdt::FormShow() {
  // Runs once per binding: without a module there is nothing to show, and a dataset already
  // attached means an earlier show has done the work.
  if (!FDm || dSrcPrsCs->DataSet()) return;
  // The size at the first show becomes the smallest one, so the dense rows cannot be squeezed
  // later.
  setMinimumSize(size());
  grOp.Grid->setToolTipDuration(-1);
  QString descr;
  if (FDm->Person()) FDm->Person()->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  // Binding comes before the filling of the lists. Notifications raised by attaching the datasets
  // find the service group list still empty, and ShowRowValues then returns without selecting
  // anything.
  BindControls();
  // Modes 0 to 2 index this array and higher ones fall to the view caption: mode 2 gives
  // "Копирование", mode 3 gives "Просмотр". A later change of the dataset state replaces the title
  // in ShowCaption.
  static const char* const modes[] = {"Новая запись", "Изменение", "Копирование"};
  const quint8 mode = FDm->Prm()->Mode;
  setWindowTitle(QStringLiteral("Курс лечения: %1 (%2)")
                     .arg(FDm->Prm()->PrsCsId)
                     .arg(mode <= 2 ? QString::fromUtf8(modes[mode]) : QStringLiteral("Просмотр")));
  FillCombos();
  dbEdPrsCsNHist->setFocus();
  ShowPrsCsDayCnt();
  ShowCfDfTrVal(lblPrsCsCfDfTRVal, "CFDFTR_VAL");
  ShowCfDfTrVal(lblPrsCsCfDfTr2Val, "CFDFTR2_VAL");
  OpenDrugRows();
  UpdateActions();
}

// Connects controls to fields in two ways: input boxes through BindBox, and name texts through a
// function that reads the field when asked. Both hold on to the course query, so whatever is added
// here must also be released in UnbindControls.
void TfrmPersCursOMSEdt::BindControls() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  dSrcPrsCs->SetDataSet(cs);
  dSrcPrsCsDgnsEnd->SetDataSet(FDm->clDSPrsCsDgnsEnd());
  dSrcPrsCsDgnsBeg->SetDataSet(FDm->IBqryPrsCsDgnsBegEdt());
  dSrcPrsCsOp->SetDataSet(FDm->IBqryPrsCsOpEdt());
  // Boxes whose content is chosen from a list are missing here on purpose of their handling: their
  // values go through PostCombo, StoreKeyCombo or ChooseUslGrp.
  const std::pair<QWidget*, const char*> binds[] = {
      {dbEdEhUslCdJoin, "USL_CD_JOIN"},     {dbEdEhTppCd, "TPP_CD"},
      {dbEdEhRsltObrId, "RSLTOBR_ID"},      {dbEdEhPrfMdId, "PRFMD_ID"},
      {dbEdEhCSGNmb, "CSG_NMB"},            {dbEdEhIshdZabId, "ISHDZAB_ID"},
      {dbEdPrsCsNHist, "PRSCS_HIST_NMB"},   {dbDtTmEdtEhPrsCsDtBeg, "PRSCS_DT_BEG"},
      {dbDtTmEdtEhPrsCsDtEnd, "PRSCS_DT_END"}, {dbEdPrsCsNmb, "PRSCS_NMB"},
      {dbEdEhPodrCdJoin, "PODR_CD_JOIN"},   {dbEdEhMdPrsSetDescr, "MDPRSSET_DESCR"},
      {dbEdEhPrsDirCd, "PRSDIR_CD"},        {dbEdEhPrfBdId, "PRFBD_ID"},
      {dbChBxRehab, "PRSCS_REHAB"},         {dbChBxClosed, "PRSCS_CLOSED"},
      {dbEdEhPodrCdJoinOut, "PODR_CD_JOIN_OUT"}, {dbEdPrsCsPriceDay, "PRSCS_PRICE_DAY"},
      {dbEdPrsCsWeight, "PRSCS_WEIGHT"},    {dbEdEhPrsInsWId, "PRSINSW_ID"},
      {dbEdRsIntrCsCf, "RSINTRCS_CF"},      {dbEdEhPrsIdPar, "PRS_ID_PAR"},
      {dbChBxDspExists, "PRSCS_DSP_EXISTS"}};
  for (const auto& [box, field] : binds) BindBox(box, cs, field);
  const std::pair<const char*, const char*> texts[] = {
      {"dbTxtUslDescr", "C_USL_DESCR"},       {"dbTxtTppName", "TPP_NAME"},
      {"dbTxtRsltObrName", "RSLTOBR_NAME"},   {"dbTxtPrfMdName", "PRFMD_NAME"},
      {"dbTxtCsgDescr", "C_CSG_DESCR"},       {"dbTxtIshdZabName", "ISHDZAB_NAME"},
      {"dbTxtPodrNameJoin", "PODR_NAME_JOIN"}, {"dbTxtPrsDirDescr", "C_PRSDIR_DESCR"},
      {"dbTxtPrfBdName", "PRFBD_NAME"},       {"dbTxtPodrNameJoinOut", "PODR_NAME_JOIN_OUT"},
      {"dbTxtPrsInsWDescr", "C_PRSINSW_DESCR"}, {"dbTxtPrsDescrPar", "C_PRS_DESCR_PAR"}};
  // The texts are looked up by object name and used at once, so each name must match one given to
  // NewNameText on the two tabs. The function stores the query pointer and the field name, not a
  // value.
  for (const auto& [name, field] : texts)
    findChild<TDBTextExt*>(QLatin1String(name))->SetField([cs, field = field] { return FieldText(cs, field); });
  grOp.Grid->SetDataSource(dSrcPrsCsOp);
  grOp.Grid->ShowOnlyFields(FDm->IBqryPrsCsOpEdt(), {{"PRSCSOP_DT_BEG", "Дата нач"},
                                                     {"PRSCSOP_DT_END", "Дата кон"},
                                                     {"C_OPER_DESCR", "Медицинская услуга"},
                                                     {"C_USL_DESCR", "Услуга"},
                                                     {"PRSCSOP_CNT", "Колич"},
                                                     {"MDPRSSET_DESCR", "Мед перс выполнения"},
                                                     {"MDPRSSET_DESCR_DIR", "Мед перс назначения"},
                                                     {"PRSCSOP_MAIN", "Тариф"}});
  // Shows the main operation as a mark instead of a number: 1 gives the SELECT image, while 0 and
  // null (read as 0) give the SPACE image.
  SetGridImageColumn(grOp.Grid, QStringLiteral("PRSCSOP_MAIN"), [](const QVariant& v) {
    return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE");
  });
  grDgnsEnd.Grid->SetDataSource(dSrcPrsCsDgnsEnd);
  grDgnsEnd.Grid->ShowOnlyFields(FDm->clDSPrsCsDgnsEnd(), {{"DSUN_CD", "Код"},
                                                           {"C_DSTP_NAME", "Вид"},
                                                           {"DSCH_CD", "Характ заб"},
                                                           {"DS_NAME_JOIN", "Наименование"}});
  grDgnsBeg.Grid->SetDataSource(dSrcPrsCsDgnsBeg);
  grDgnsBeg.Grid->ShowOnlyFields(FDm->IBqryPrsCsDgnsBegEdt(),
                                 {{"DSUN_CD", "Код"}, {"C_DSTP_NAME", "Вид"}, {"DS_NAME_JOIN", "Наименование"}});
}

// The owner frees the module next: nothing may keep its datasets.
void TfrmPersCursOMSEdt::UnbindControls() {
  // findChildren returns a list of its own, so deleting the binders while walking through it does
  // not disturb the loop.
  for (TFieldBinder* b : findChildren<TFieldBinder*>()) delete b;
  // The functions set by BindControls hold the query pointer; clearing them keeps a later repaint
  // from reading a dataset that is gone.
  for (TDBTextExt* t : findChildren<TDBTextExt*>()) t->SetField(nullptr);
  for (const TCursListGroup* g : {&grOp, &grDgnsEnd, &grDgnsBeg}) g->Grid->SetDataSource(nullptr);
  for (TDataSource* s : {dSrcPrsCs, dSrcPrsCsDgnsEnd, dSrcPrsCsDgnsBeg, dSrcPrsCsOp}) s->SetDataSet(nullptr);
}

// ---- the lists -----------------------------------------------------------------------

void TfrmPersCursOMSEdt::FillCombos() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  // While this flag is set PostCombo and ShowRowValues return at once, so half-filled lists
  // neither write into the course nor get selected from. The guard below clears it even when an
  // exception leaves the function.
  FFilling = true;
  auto done = qScopeGuard([this] { FFilling = false; });
  FillRsIntrCs();
  FillUslGrpCombo(cmbBxUslGrp, FDm);
  // The module's own text is raised; Run shows it, and the lists below this point stay unfilled.
  if (!FDm->OpenLpuLst()) throw Exception(FDm->LastError());
  // The box holds the objects of its items, so those of an earlier filling are freed before new
  // ones are added.
  CmbBxFreeObjects(cmbBxOssidAccTp);
  TStringList accTp;
  OssidAccTp().FillStrings(accTp);
  AddItems(cmbBxOssidAccTp, accTp);
  SelectCmbBxItem(cmbBxOssidAccTp, cs->FieldByName(QStringLiteral("OSSIDACCTP_ID"))->Value());
  // The admission kinds are the shared list's own objects: never freed here.
  cmbBxPrsCsInpTp->clear();
  AddItems(cmbBxPrsCsInpTp, PrsCsInpTpLst());
  SelectCmbBxItem(cmbBxPrsCsInpTp, cs->FieldByName(QStringLiteral("PRSCSINPTP_ID"))->Value());
  FillMedThrSch();
  // The stored value is the index itself; null reads as 0, the first item.
  cmbBxRgnSelTp->setCurrentIndex(VarToIntDef(cs->FieldByName(QStringLiteral("RGNSELTP_ID"))->Value(), 0));
  mEdOssidHdId->setText(VarToStr(cs->FieldByName(QStringLiteral("OSSIDHD_ID"))->Value()));

  // The descriptions are rebuilt from scratch, otherwise a second filling would leave two entries
  // for the same box.
  FKeyCombos.clear();
  TIBQuery* goals = FDm->IBqryHospGoal();
  if (!goals->Active()) goals->Open();
  std::vector<std::pair<QString, QString>> goalItems{{QString(), QString()}};
  for (goals->First(); !goals->Eof(); goals->Next())
    goalItems.emplace_back(FieldText(goals, "HSPGL_NAME"), FieldText(goals, "HSPGL_CD"));
  FKeyCombos.push_back({dbCmbBxHspGl, "HSPGL_CD", {}});
  // The reference from back() is used before the next push_back, which may move the elements of
  // the vector. The same holds for each pair of lines below.
  FillKeyCombo(FKeyCombos.back(), goalItems);
  TClientDataSet* lpu = FDm->clDSLPU();
  // The leading blank item with an empty key lets the user take the institution away again;
  // actFieldClearExecute counts on it being item 0.
  std::vector<std::pair<QString, QString>> lpuItems{{QString(), QString()}};
  for (lpu->First(); !lpu->Eof(); lpu->Next())
    lpuItems.emplace_back(FieldText(lpu, "LPU_CD") + QStringLiteral(", ") + FieldText(lpu, "LPU_NAME"),
                          FieldText(lpu, "LPU_ID"));
  FKeyCombos.push_back({dbLCmbBxLpuOut, "LPU_ID_OUT", {}});
  FillKeyCombo(FKeyCombos.back(), lpuItems);
  FKeyCombos.push_back({dbCmbBxMdHlpFrm, "MDHLPFRM_ID", {}});
  FillKeyCombo(FKeyCombos.back(), {{QString(), QString()},
                                   {QStringLiteral("Экстренная"), QStringLiteral("1")},
                                   {QStringLiteral("Неотложная"), QStringLiteral("2")},
                                   {QStringLiteral("Плановая"), QStringLiteral("3")}});
  // Here the blank item has the key -1 instead of an empty one, as has the coefficient list below.
  // ShowKeyCombo knows this and shows an empty field as that item.
  FKeyCombos.push_back({dbCmbBxPrsCsNpl, "PRSCS_NPL", {}});
  FillKeyCombo(FKeyCombos.back(),
               {{QString(), QStringLiteral("-1")},
                {QStringLiteral("Документированный отказ больного (преждевременная выписка пациента при его "
                                "письменном отказе)"),
                 QStringLiteral("1")},
                {QStringLiteral("Медицинские противопоказания"), QStringLiteral("2")},
                {QStringLiteral("Прочие причины (летальный исход, перевод пациента в другую медицинскую организацию)"),
                 QStringLiteral("3")},
                {QStringLiteral("Ранее проведенные услуги в пределах установленных сроков"), QStringLiteral("4")}});
  FKeyCombos.push_back({dbCmbBxPrsCsNplCf, "PRSCS_NPL_CF", {}});
  FillKeyCombo(FKeyCombos.back(), {{QString(), QStringLiteral("-1")},
                                   {QStringLiteral("1.0"), QStringLiteral("1")},
                                   {QStringLiteral("0.9"), QStringLiteral("2")},
                                   {QStringLiteral("0.8"), QStringLiteral("3")},
                                   {QStringLiteral("0.5"), QStringLiteral("4")}});
}

// Takes over the items and shows the field's present value before connecting the box, so the
// user's later choices are the ones that get stored.
void TfrmPersCursOMSEdt::FillKeyCombo(TKeyCombo& c, std::vector<std::pair<QString, QString>> items) {
  c.Items = std::move(items);
  // Drops the connection of an earlier filling; without this each refill would add another store
  // per choice.
  c.Box->disconnect(this);
  c.Box->clear();
  for (const auto& item : c.Items) c.Box->addItem(item.first);
  ShowKeyCombo(c);
  // The box is captured, not the description: the vector may move its elements while it grows, so
  // the entry is searched for when the choice is made.
  connect(c.Box, &QComboBox::activated, this, [this, box = c.Box] {
    Run([this, box] {
      for (const TKeyCombo& k : FKeyCombos)
        if (k.Box == box) StoreKeyCombo(k);
    });
  });
}

void TfrmPersCursOMSEdt::ShowKeyCombo(const TKeyCombo& c) const {
  TIBQuery* cs = FDm ? FDm->IBqryPrsCsEdt() : nullptr;
  if (!cs || !cs->Active()) return;
  QString text = cs->FieldByName(QLatin1String(c.Field))->Text();
  int index = -1;
  // Two passes: the field's text as it is, then -1 if that text is empty. An empty PRSCS_NPL finds
  // no empty key, is retried as -1 and selects item 0; an empty HSPGL_CD matches its blank item in
  // the first pass. A key not in the list, say 7 for PRSCS_NPL, ends with index -1 and the box
  // shows nothing.
  for (int pass = 0; pass < 2 && index < 0; ++pass) {
    for (size_t i = 0; i < c.Items.size(); ++i)
      if (c.Items[i].second == text) index = int(i);
    if (text.isEmpty()) text = QStringLiteral("-1");
  }
  c.Box->setCurrentIndex(index);
}

// The item's key goes in as the field's text, through the field's rules.
void TfrmPersCursOMSEdt::StoreKeyCombo(const TKeyCombo& c) {
  const int index = c.Box->currentIndex();
  // Index -1 means that nothing is selected, and there is no item whose key could be stored.
  if (index < 0) return;
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  DataSetSetMode(cs, 2);
  cs->FieldByName(QLatin1String(c.Field))->SetText(c.Items[size_t(index)].second);
  // The box is set again from the field, so it shows what was really stored in case the field's
  // rules altered the key.
  ShowKeyCombo(c);
}

// The schemes offered depend on the start date and on whether the course is new, so
// PrsCsDataChange fills this list again when PRSCS_DT_BEG changes. The old objects are freed first
// and the field's value is selected anew.
void TfrmPersCursOMSEdt::FillMedThrSch() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  CmbBxFreeObjects(cmbBxMedThrSch);
  TStringList items;
  FDm->AppProcObj()->FillMedThrSchLst(true, cs->State() == dsInsert ? 3 : 1, cs->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate(), items);
  AddItems(cmbBxMedThrSch, items);
  SelectCmbBxItem(cmbBxMedThrSch, cs->FieldByName(QStringLiteral("MDTHRSCH_ID"))->Value());
}

// Works like FillMedThrSch for the reasons of an interrupted case: the list follows the start date
// and is rebuilt when that changes. Callers set FFilling around it.
void TfrmPersCursOMSEdt::FillRsIntrCs() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  CmbBxFreeObjects(cmbBxRsIntrCs);
  TStringList items;
  FDm->AppProcObj()->FillRsIntrCsLst(true, cs->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate(), items);
  AddItems(cmbBxRsIntrCs, items);
  SelectCmbBxItem(cmbBxRsIntrCs, cs->FieldByName(QStringLiteral("RSINTRCS_ID"))->Value());
}

void TfrmPersCursOMSEdt::FreeComboObjects() {
  // The admission kinds are left out, because their objects belong to the shared list and are used
  // by other windows too.
  for (QComboBox* b : {cmbBxOssidAccTp, cmbBxMedThrSch, cmbBxRsIntrCs}) CmbBxFreeObjects(b);
}

void TfrmPersCursOMSEdt::cmbBxUslGrpClick() { ChooseUslGrp(cmbBxUslGrp, FDm); }

// The chosen item's value into the course; for the scheme and the reason
// the empty item (-1) clears the field. The region choice is the index.
void TfrmPersCursOMSEdt::PostCombo(QComboBox* box, const char* field, bool minusOneClears) {
  // Nothing is written while lists are being filled, or when the box has no selection and
  // therefore no value.
  if (FFilling || box->currentIndex() < 0) return;
  const int value = box == cmbBxRgnSelTp ? box->currentIndex() : GetCmbBxItemId(box);
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  TField* f = cs->FieldByName(QLatin1String(field));
  const QVariant now = minusOneClears && value == -1 ? VarNull() : QVariant(value);
  // A row that is only being viewed stays in browse state if the choice equals the stored value;
  // otherwise PostComboValues would turn an untouched course into a modified one. A null field and
  // a clearing -1 both compare as empty text, so they count as equal.
  if (cs->State() == dsBrowse && VarToStr(f->Value()) == VarToStr(now)) return;
  DataSetSetMode(cs, 2);
  f->SetValue(now);
}

// The six digits of the mask, year then month; empty clears a stored
// period. The check's failure keeps the focus in the field.
void TfrmPersCursOMSEdt::mEdOssidHdIdExit() {
  // What is left of 2024.03 is 202403, and that number is stored. An untouched mask gives just its
  // dot, which leaves an empty string.
  QString digits = mEdOssidHdId->text();
  digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  TField* f = cs->FieldByName(QStringLiteral("OSSIDHD_ID"));
  if (digits.isEmpty()) {
    // An empty input over an empty field is no change, so the dataset is not switched to editing
    // just because the focus passed through.
    if (f->IsNull()) return;
    DataSetSetMode(cs, 2);
    f->Clear();
    return;
  }
  QString error;
  if (!gDtMdValidate->ValidateYearMonth(digits, error, gPrivVar->DtWork)) {
    // The focus is set before the exception, since nothing after the throw runs. During saving the
    // same exception stops Apply before the module is called.
    mEdOssidHdId->setFocus();
    throw Exception(error);
  }
  // Unchanged digits leave the row in its present state.
  if (VarToStr(f->Value()) == digits) return;
  DataSetSetMode(cs, 2);
  f->SetValue(digits.toInt());
}

void TfrmPersCursOMSEdt::PostComboValues() {
  // The period goes first because its check can raise an exception, and then none of the boxes
  // below is written. The boxes described in FKeyCombos are not repeated here; they are stored at
  // the moment of choice.
  mEdOssidHdIdExit();
  PostCombo(cmbBxOssidAccTp, "OSSIDACCTP_ID", false);
  PostCombo(cmbBxPrsCsInpTp, "PRSCSINPTP_ID", false);
  PostCombo(cmbBxMedThrSch, "MDTHRSCH_ID", true);
  PostCombo(cmbBxRgnSelTp, "RGNSELTP_ID", false);
  PostCombo(cmbBxRsIntrCs, "RSINTRCS_ID", true);
}

// ---- the course row ---------------------------------------------------------------------

void TfrmPersCursOMSEdt::ShowCaption() {
  TIBQuery* cs = FDm ? FDm->IBqryPrsCsEdt() : nullptr;
  // State notifications also arrive before the dataset is open and after the module has been let
  // go; the title is then left as it is.
  if (!cs || !cs->Active() || FReleased) return;
  QString word;
  if (cs->State() == dsBrowse) word = QStringLiteral("Просмотр");
  else if (cs->State() == dsEdit) word = QStringLiteral("Изменение");
  else if (cs->State() == dsInsert) word = QStringLiteral("Новая запись");
  // The number comes from the row and not from the opening parameters, so a course that gets its
  // code on saving shows it at the next state change.
  setWindowTitle(QStringLiteral("Курс лечения: %1 (%2)").arg(FieldText(cs, "PRSCS_CD"), word));
}

void TfrmPersCursOMSEdt::PrsCsDataChange(TField* field) {
  // Runs before the checks below, as UpdateActions tests for a missing or released module itself.
  UpdateActions();
  if (FReleased || !FDm) return;
  // Null stands for the whole row, so the unbound controls are all redrawn and the comparisons by
  // field name are skipped.
  if (!field) {
    ShowRowValues();
    return;
  }
  const QString name = field->FieldName();
  if (name == QLatin1String("PRSCS_DT_BEG")) {
    // The start date decides which schemes and reasons are offered. The flag keeps the refill from
    // being taken for a choice by the user.
    FFilling = true;
    auto done = qScopeGuard([this] { FFilling = false; });
    FillMedThrSch();
    FillRsIntrCs();
  }
  if (name == QLatin1String("PRSCS_DT_BEG") || name == QLatin1String("PRSCS_DT_END") ||
      name == QLatin1String("PRSCS_DAY_CNT") || name == QLatin1String("USLGRP_ID"))
    ShowPrsCsDayCnt();
  if (name == QLatin1String("CFDFTR_VAL")) ShowCfDfTrVal(lblPrsCsCfDfTRVal, "CFDFTR_VAL");
  if (name == QLatin1String("CFDFTR2_VAL")) ShowCfDfTrVal(lblPrsCsCfDfTr2Val, "CFDFTR2_VAL");
  if (name == QLatin1String("OSSIDHD_ID")) mEdOssidHdId->setText(VarToStr(field->Value()));
  for (const TKeyCombo& c : FKeyCombos)
    if (name == QLatin1String(c.Field)) ShowKeyCombo(c);
}

// The controls not bound to a field show the row anew (another row, a
// cancelled edit, a reopened course).
void TfrmPersCursOMSEdt::ShowRowValues() {
  // An empty service group list means FillCombos has not got that far yet, which is the case while
  // BindControls attaches the datasets. Selecting now would search lists without items.
  if (FFilling || cmbBxUslGrp->count() == 0) return;
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  const std::pair<QComboBox*, const char*> lists[] = {{cmbBxOssidAccTp, "OSSIDACCTP_ID"},
                                                      {cmbBxPrsCsInpTp, "PRSCSINPTP_ID"},
                                                      {cmbBxMedThrSch, "MDTHRSCH_ID"},
                                                      {cmbBxRsIntrCs, "RSINTRCS_ID"}};
  for (const auto& [box, name] : lists) SelectCmbBxItem(box, cs->FieldByName(QLatin1String(name))->Value());
  cmbBxRgnSelTp->setCurrentIndex(VarToIntDef(cs->FieldByName(QStringLiteral("RGNSELTP_ID"))->Value(), 0));
  mEdOssidHdId->setText(VarToStr(cs->FieldByName(QStringLiteral("OSSIDHD_ID"))->Value()));
  for (const TKeyCombo& c : FKeyCombos) ShowKeyCombo(c);
  ShowPrsCsDayCnt();
  ShowCfDfTrVal(lblPrsCsCfDfTRVal, "CFDFTR_VAL");
  ShowCfDfTrVal(lblPrsCsCfDfTr2Val, "CFDFTR2_VAL");
}

// A link (blue, underlined, hand cursor) only for a group with picked dates.
void TfrmPersCursOMSEdt::ShowPrsCsDayCnt() {
  TField* f = FDm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRSCS_DAY_CNT"));
  lblPrsCsDayCnt->setText(f->IsNull() ? QStringLiteral("<Не задано>") : QStringLiteral("  %1  ").arg(f->AsString()));
  const bool link = FDm->UslGrp() && FDm->UslGrp()->PrsCsDtSel();
  // The property is what eventFilter asks before it opens the day selection; colour and cursor
  // only show the same state to the user.
  lblPrsCsDayCnt->setProperty("IsLink", link);
  lblPrsCsDayCnt->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  lblPrsCsDayCnt->setStyleSheet(link ? QStringLiteral("color: blue; text-decoration: underline;")
                                     : QStringLiteral("color: navy;"));
  // Repeating this on each call is harmless: Qt moves a filter that is already installed instead
  // of adding it twice.
  lblPrsCsDayCnt->installEventFilter(this);
}

void TfrmPersCursOMSEdt::ShowCfDfTrVal(QLabel* label, const char* field) {
  TField* f = FDm->IBqryPrsCsEdt()->FieldByName(QLatin1String(field));
  // Five decimals are shown whatever the stored precision, so 1.2 reads 1.20000; null gets its own
  // text and is not shown as zero.
  label->setText(f->IsNull() ? QStringLiteral("<Не задано>") : QString::asprintf("%.5f", f->AsFloat()));
}

bool TfrmPersCursOMSEdt::event(QEvent* e) {
  // The base class handles the event first and its answer is returned unchanged; the tool button
  // update is an addition on window activation.
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  return done;
}

bool TfrmPersCursOMSEdt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // The day label is watched in both of its states, so the link property decides whether a click
    // counts. The actions are triggered, not the handlers called, which keeps errors inside Run.
    if (watched == lblPrsCsDayCnt && lblPrsCsDayCnt->property("IsLink").toBool()) actGenPrsCsDayCnt->trigger();
    if (watched == lblPrsCsCfDfTRVal) actPrsCsCfDfTr->trigger();
    if (watched == lblPrsCsCfDfTr2Val) actPrsCsCfDfTr2->trigger();
  }
  if (watched == dbEdEhPrsDirCd && event->type() == QEvent::MouseButtonDblClick) {
    Run([this] { dbEdEhPrsDirCdDblClick(); });
    // The double click ends here, so the edit field does not also select a word.
    return true;
  }
  return TFormBase::eventFilter(watched, event);
}

// The leading colons call the free function; without them the method would call itself.
bool TfrmPersCursOMSEdt::IsPrsCsModified() const { return ::IsPrsCsModified(FDm); }

void TfrmPersCursOMSEdt::UpdateActions() {
  // Data sources notify often, also before the module is set and while it is being let go, so this
  // is tested before any dataset is touched.
  if (!FDm || FReleased) return;
  const bool changes = IsPrsCsModified();
  actApply->setEnabled(changes);
  actApplyAndClose->setEnabled(changes);
  EnableRowActions(grOp, FDm->IBqryPrsCsOpEdt());
  EnableRowActions(grDgnsEnd, FDm->clDSPrsCsDgnsEnd());
  EnableRowActions(grDgnsBeg, FDm->IBqryPrsCsDgnsBegEdt());
  // Copying, adding a combined operation and marking the main one need a current row just as
  // editing does, so they follow the state EnableRowActions has just given the edit action. This
  // line must stay after that call.
  const bool ops = grOp.Edt->isEnabled();
  for (QAction* a : {actPrsCsOpCopy, actPrsCsOpAddCombined, actSelPrsCsOpMain}) a->setEnabled(ops);
}

// ---- look-up and clear ----------------------------------------------------------------------

int TfrmPersCursOMSEdt::FocusedKind() const {
  // focusWidget is the window's own focus child, so it stays known while another window is active.
  // A widget without the property gives 0, which is no look-up kind.
  const QWidget* w = focusWidget();
  return w ? w->property(cLookupKindProp).toInt() : 0;
}

void TfrmPersCursOMSEdt::FocusChanged(QWidget* now) {
  // A null widget means that the application lost the focus; a widget of another window is not our
  // concern. In both cases the actions keep their state, so they are right when the user returns.
  if (!now || now->window() != this || !FDm || FReleased) return;
  const int kind = FocusedKind();
  const int prsCd = VarToIntDef(FDm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRS_CD"))->Value(), -1);
  // Kind 5, the referral, needs a patient: with PRS_CD empty the value becomes -1 and the action
  // is off. Kind 7 is on regardless of the patient.
  actLookup->setEnabled(IsLookupKind(kind) || (kind == 5 && prsCd != -1));
  GiveGroupShortCuts({&grOp, &grDgnsEnd, &grDgnsBeg}, now);
}

void TfrmPersCursOMSEdt::LookupFor(QWidget* box) {
  // The look-up reads its kind from the focused widget, so the box has to get the focus before the
  // call.
  box->setFocus();
  actLookupExecute();
}

void TfrmPersCursOMSEdt::actLookupExecute() {
  const int kind = FocusedKind();
  const int prsCd = VarToIntDef(FDm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRS_CD"))->Value(), -1);
  // The condition is tested again because LookupFor calls this method directly, past the enabled
  // state of the action.
  if (IsLookupKind(kind) || (kind == 5 && prsCd != -1)) FDm->ExecLookup(kind);
}

void TfrmPersCursOMSEdt::actFieldClearExecute() {
  // The boxes with keys come first: they are emptied by storing the key of their blank item, which
  // can be an empty text or -1. The group number is next, and other controls go to the general
  // clearing at the end.
  for (const TKeyCombo& c : FKeyCombos) {
    if (c.Box != focusWidget()) continue;
    c.Box->setCurrentIndex(0);  // the empty item
    StoreKeyCombo(c);
    return;
  }
  // The field shows CSG_NMB, but the course refers to the group by CSG_ID, so the reference is
  // what gets cleared.
  if (FocusedKind() == 10) {
    TIBQuery* cs = FDm->IBqryPrsCsEdt();
    DataSetSetMode(cs, 2);
    cs->FieldByName(QStringLiteral("CSG_ID"))->Clear();
    return;
  }
  ClearDbControlField(focusWidget());
}

// ---- dialogs of the course fields ------------------------------------------------------------

void TfrmPersCursOMSEdt::PickPodr(const char* field, int lpuId, const QString& caption) {
  std::unique_ptr<TfrmRefPodr> ref(new TfrmRefPodr(nullptr, lpuId, DtMdObj));
  // The institution and the caption are handed over before DoCreate, which builds the directory
  // from them.
  ref->SetParamValue(lpuId);
  ref->SetOwnCaption(caption);
  ref->DoCreate();
  // Leaving without a choice returns before the dataset is switched to editing, so the course is
  // not marked as changed.
  if (ref->exec() != QDialog::Accepted) return;
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  DataSetSetMode(cs, 2);
  cs->FieldByName(QLatin1String(field))->SetAsString(ref->ResultCd);
}

void TfrmPersCursOMSEdt::btnPodrOpenClick() {
  PickPodr("PODR_CD_JOIN", gGlbVar->LpuId, QStringLiteral("Отделение ЛПУ"));
}

void TfrmPersCursOMSEdt::btnPodrOutOpenClick() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  // Without a transfer institution the number is -1, and that is what the directory is opened
  // with.
  PickPodr("PODR_CD_JOIN_OUT", VarToIntDef(cs->FieldByName(QStringLiteral("LPU_ID_OUT"))->Value(), -1),
           QStringLiteral("Отделение ЛПУ (%1)").arg(FieldText(cs, "LPU_NAME_OUT")));
}

// The code -1 asks for a new referral instead of an existing one.
void TfrmPersCursOMSEdt::btnPrsDirNewClick() { EditCursReferral(this, DtMdObj, FDm, -1); }

void TfrmPersCursOMSEdt::dbEdEhPrsDirCdDblClick() {
  TField* f = FDm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRSDIR_CD"));
  // An empty field also gives -1, so a double click on it works like the button for a new
  // referral.
  EditCursReferral(this, DtMdObj, FDm, VarToIntDef(f->Value(), -1));
}

void TfrmPersCursOMSEdt::actPrsInsWarrInsExecute() {
  try {
    TIBQuery* cs = FDm->IBqryPrsCsEdt();
    // The letter is declared before the dialog that gets its address, so it is destroyed after the
    // dialog.
    TPrsInsW letter(DtMdObj);
    letter.SetDataSetState(dssInsert);
    letter.SetPrsId(cs->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
    std::unique_ptr<TfrmPersInsWarrEdt> dlg(TFormBase::CreateObj<TfrmPersInsWarrEdt>(nullptr, DtMdObj));
    dlg->SetPrsInsW(&letter);
    if (dlg->exec() != QDialog::Accepted) return;
    DataSetSetMode(cs, 2);
    // The number is read after the dialog was accepted; a cancelled dialog leaves the course's
    // letter as it was.
    cs->FieldByName(QStringLiteral("PRSINSW_ID"))->SetValue(letter.Id());
  } catch (const std::exception& e) {
    // The error is shown here, over this window, and does not reach the handler in Run.
    ShowExceptionMsg(this, &e, QString());
  }
}

void TfrmPersCursOMSEdt::EditCoefficients(bool v041) {
  std::unique_ptr<TfrmPersCursCfDfLst> dlg;
  if (v041) dlg.reset(TFormBase::CreateObj<TfrmPersCursCfDfTr2>(nullptr, DtMdObj));
  else dlg.reset(TFormBase::CreateObj<TfrmPersCursCfDfTr>(nullptr, DtMdObj));
  // The dialog works on the module's own coefficient rows. The course field receives their total
  // afterwards, and a cancelled dialog leaves that field alone.
  dlg->SetDtMdPersCursEdt(FDm);
  if (dlg->exec() != QDialog::Accepted) return;
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  DataSetSetMode(cs, 2);
  cs->FieldByName(QLatin1String(v041 ? "CFDFTR2_VAL" : "CFDFTR_VAL"))
      ->SetValue(v041 ? FDm->GetCfDfTr2Sum() : FDm->GetCfDfTrSum());
  ShowCfDfTrVal(v041 ? lblPrsCsCfDfTr2Val : lblPrsCsCfDfTRVal, v041 ? "CFDFTR2_VAL" : "CFDFTR_VAL");
}

void TfrmPersCursOMSEdt::actPrsCsCfDfTrExecute() { EditCoefficients(false); }

void TfrmPersCursOMSEdt::actPrsCsCfDfTr2Execute() { EditCoefficients(true); }

// ---- operations and diagnoses ----------------------------------------------------------------

void TfrmPersCursOMSEdt::EditDgns(bool discharge, bool append) {
  // The two lists are different dataset classes, a client dataset for discharge and a query for
  // admission. The cast gives the conditional expression a common base type.
  EditCursDgns(FDm, discharge ? static_cast<TDataSet*>(FDm->clDSPrsCsDgnsEnd()) : FDm->IBqryPrsCsDgnsBegEdt(), append,
               discharge);
  UpdateActions();
}

void TfrmPersCursOMSEdt::actSelPrsCsOpMainExecute() {
  FDm->SetPrsCsOpMain();
  // The mark can leave one row and appear in another, so the whole grid is repainted instead of
  // the current row.
  grOp.Grid->viewport()->update();
  UpdateActions();
}

void TfrmPersCursOMSEdt::actPrsCsOpCopyExecute() {
  try {
    TIBQuery* op = FDm->IBqryPrsCsOpEdt();
    TPrsCsOper oper(DtMdObj);
    // The current row is read into the object before Append, because Append moves the dataset to
    // the new empty row and the source values would be out of reach.
    if (!oper.LoadFromDataSet(op)) throw Exception(oper.LastError());
    op->Append();
    QString error;
    if (!oper.SaveToDataSet(op, error)) {
      // A copy that could not be written in full is taken back, so no half-filled operation
      // remains in the list.
      op->Cancel();
      throw Exception(error);
    }
    // Opened for editing, not for adding, since the new row already exists in the dataset at this
    // point.
    EditCursOperation(FDm, false);
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
  UpdateActions();
}

void TfrmPersCursOMSEdt::actPrsCsOpAddCombinedExecute() {
  TIBQuery* op = FDm->IBqryPrsCsOpEdt();
  TStringList items(true);
  // The candidates are looked up for the current operation and its start date; if this fails the
  // method ends without opening the dialog.
  if (!FDm->FillOperCombinedLst(op->FieldByName(QStringLiteral("OPER_ID"))->AsInteger(), items,
                                op->FieldByName(QStringLiteral("PRSCSOP_DT_BEG"))->AsDate()))
    return;
  std::unique_ptr<TfrmOperCdLst> dlg(TFormBase::CreateObj<TfrmOperCdLst>(nullptr, DtMdObj));
  dlg->setWindowTitle(QStringLiteral("Список сочетанных операций"));
  dlg->SetItems(items, QStringLiteral("Основная операция: %1").arg(FieldText(op, "OPER_CD")));
  if (dlg->exec() != QDialog::Accepted) return;
  if (!FDm->AddOperCombined(dlg->frameChLstBoxOper->chLstBox, op)) ShowErrorMsg(FDm->LastError());
  UpdateActions();
}

// ---- the COVID drug rows and the days of treatment ------------------------------------------------

void TfrmPersCursOMSEdt::OpenDrugRows() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  // OpenDrugRows runs again after each save, but the drug module is made once and belongs to this
  // window.
  if (!FDrugCOVID) {
    // Made once the window has its database object.
    FDrugCOVID = new TDtMdDrugCOVID(this, DtMdObj);
    frameDrugCOVID->SetDtMdDrugCOVID(FDrugCOVID);
    frameDrugCOVID->SetDtMdObj(DtMdObj);
  }
  // Passed on each time, because a new course gets its code only when it is saved, and the frame
  // would otherwise go on with the empty one.
  frameDrugCOVID->SetPrsCsId(cs->FieldByName(QStringLiteral("PRSCS_CD"))->Value());
  frameDrugCOVID->FrameEnter();
}

void TfrmPersCursOMSEdt::actDrgCVDInsExecute() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  const QVariant scheme = cs->FieldByName(QStringLiteral("MDTHRSCH_ID"))->Value();
  // Drug rows are considered when a scheme is chosen and the main diagnosis is a COVID one.
  // Without a scheme the flag is false and the frame is called with inserting not allowed.
  bool required = !VarIsClear(scheme) && FDm->HasCovidMainDgns();
  if (required) {
    // The scheme is checked first, and IsDrugReq is asked after that; a failed check raises the
    // module's text instead of an answer.
    if (!FDm->CheckMdThrSch(scheme.toInt())) throw Exception(FDm->LastError());
    required = FDm->IsDrugReq();
  }
  const int prsCsCd = VarToIntDef(cs->FieldByName(QStringLiteral("PRSCS_CD"))->Value(), -1);
  // Drug rows refer to the course by its code, which an unsaved course lacks, so the user is sent
  // to save first. When no drugs are required this message is not shown and the frame deals with
  // the request.
  if (required && prsCsCd == -1) {
    ShowInfoMsg(QStringLiteral("Перед тем как создать новую запись сначала нажмите кнопку 'Применить'!"));
    return;
  }
  frameDrugCOVID->SetDrugInsAllowed(required);
  frameDrugCOVID->SetPrsCsId(prsCsCd);
  frameDrugCOVID->SetDtBeg(cs->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate());
  frameDrugCOVID->SetDtEnd(cs->FieldByName(QStringLiteral("PRSCS_DT_END"))->AsDate());
  frameDrugCOVID->SetFirstLastOneDay(FDm->UslGrp() && FDm->UslGrp()->FirstLastOneDay());
  frameDrugCOVID->actDrugInsExecute();
}

// The picked days of the course replace the stored ones; their number is the day count.
void TfrmPersCursOMSEdt::actGenPrsCsDayCntExecute() {
  TIBQuery* cs = FDm->IBqryPrsCsEdt();
  std::unique_ptr<TfrmSelVisDt> dlg(TFormBase::Create<TfrmSelVisDt>(nullptr));
  dlg->FirstLastOneDay = FDm->UslGrp() && FDm->UslGrp()->FirstLastOneDay();
  dlg->DtBeg = cs->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate();
  dlg->DtEnd = cs->FieldByName(QStringLiteral("PRSCS_DT_END"))->AsDate();
  TStringList stored;
  FDm->GetPrsCsDtLst(stored);
  QStringList picked;
  for (int i = 0; i < stored.Count(); ++i) picked << stored.Strings(i);
  dlg->SetFactDates(picked);
  // Cancelling leaves both the stored days and the day count as they were.
  if (dlg->ShowModal() != QDialog::Accepted) return;
  TStringList chosen;
  for (const QString& d : dlg->FactDates()) chosen.Add(d);
  FDm->SetPrsCsDtLst(chosen);
  DataSetSetMode(cs, 2);
  // Three chosen days give a count of 3, so count and list agree. The field change comes back
  // through PrsCsDataChange, which redraws the label.
  cs->FieldByName(QStringLiteral("PRSCS_DAY_CNT"))->SetValue(chosen.Count());
}

// ---- saving and closing ------------------------------------------------------------------------------

bool TfrmPersCursOMSEdt::Apply() {
  // The shortcuts F2 and Ctrl+A do not move the focus, so text still being typed has not reached
  // its field; it is stored here first.
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  PostComboValues();
  // False means that the course was not saved, and both callers then stop. A failed check above
  // raises an exception instead and does not get this far.
  return FDm->ApplyPrsCs();
}

void TfrmPersCursOMSEdt::actApplyExecute() {
  if (!Apply()) return;
  // Has to follow the save: the drug frame needs the code the course may have just received.
  OpenDrugRows();
  if (!ShownModal()) {
    // A modeless editor has nobody waiting for its result, so its owner is told to refresh. The
    // pending events are run at once, which lets the refresh happen before this method goes on.
    PostRefresh(parent());
    QCoreApplication::processEvents();
  }
  UpdateActions();
}

void TfrmPersCursOMSEdt::actApplyAndCloseExecute() {
  if (!Apply()) return;
  if (!ShownModal()) {
    PostRefresh(parent());
    QCoreApplication::processEvents();
  }
  // The changes are saved, so closeEvent should not ask about them again.
  FReleasing = true;
  close();
}

void TfrmPersCursOMSEdt::closeEvent(QCloseEvent* event) {
  // The question comes before anything is freed: if the user stays, the event is ignored and the
  // window must still be complete.
  if (!FReleasing && IsPrsCsModified() &&
      !AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) {
    event->ignore();
    return;
  }
  // Reset at once, so the flag covers a single closing and a later one asks again.
  FReleasing = false;
  FreeComboObjects();
  // The controls are detached while the window still exists. A modal window is left out in
  // ReleaseModule, and its module stays with the caller.
  ReleaseModule();
  TFormBase::closeEvent(event);
  if (!ShownModal()) {
    NotifyMainFormFree(TCloseAction::caFree, 6);
    // The deletion is deferred because the window is still inside its own event handler. A modal
    // window is left for its caller to destroy.
    deleteLater();
  }
}

void TfrmPersCursOMSEdt::ReleaseModule() {
  // Works once, and for a modeless window with a module; a second call finds FReleased set and
  // returns.
  if (FReleased || !FDm || ShownModal()) return;
  // Set before the detaching, because parting the datasets raises notifications again, and their
  // handlers must already see that the module is off limits.
  FReleased = true;
  ReleaseCursModule(this, FDm, [this] { UnbindControls(); });
}

void TfrmPersCursOMSEdt::Run(const std::function<void()>& handler) {
  // Handlers may throw freely, for instance with the text of a failed check. The exception ends
  // here as a message, and the rest of the handler is skipped.
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void ShowPersCursOMSEdt(QWidget* owner, TDtMdObj* dtMdObj, TPrmPrsCsEdt& prm, quint8 mode, QToolBar* windowBar,
                        TStringList* windowList, TfrmPersCursOMSEdt*& form, TDtMdPersCursEdt*& module) {
  TfrmPersCursOMSEdt* open = FindOwnedForm<TfrmPersCursOMSEdt>(owner);
  // An editor already open under this owner is offered for reuse of its place, unless it has been
  // released and merely waits for its deletion. On false nothing is created, and form keeps its
  // value.
  if (!PrepareCursEditor(owner, open && !open->Released() ? open : nullptr, prm, module, dtMdObj, mode)) return;
  form = TFormBase::CreateWinBtnObj<TfrmPersCursOMSEdt>(owner, dtMdObj, windowList, windowBar,
                                                        QStringLiteral("Курс лечения: %1").arg(prm.PrsCsId), -1);
  // The module must be set before show: FormShow runs during the first show and returns without
  // binding anything when there is none.
  form->SetDtMdPersCursEdt(module);
  form->show();
}
