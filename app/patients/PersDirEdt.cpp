/*
 * Edits one referral held by a TDtMdPrsDirEdt that the caller creates, opens and sets before
 * showing the dialog. Showing it runs FormShow, which attaches the query to FSource, binds the
 * edits and fills the three lists. The edits work on the dataset through their binding, while the
 * lists are copied to their fields by hand, on a user's choice and again in Write. DirKindRule
 * ties the study method and the medical service to the kind of referral. Apply and Ok both save
 * through Write, and done empties the lists and closes the query however the dialog ends.
 */
#include "PersDirEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMLookup.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DMPrsDirEdt.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "MedPersSetExt.h"
#include "PrsPageCtl.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit* NewEdit(QWidget* owner, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  return e;
}


// Empty text returns a bare button, to which BuildControls gives its own icon and hint; that is
// how the refresh buttons are made. Any other text makes a clear button with that text as its
// hint.
QToolButton* NewToolButton(QWidget* owner, const char* name, const QString& text) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  if (text.isEmpty()) return b;
  b->setIcon(ImageIcon(QStringLiteral("FIELDCLEAR")));
  MakeDisabledGlyph(b);
  b->setToolTip(text);
  return b;
}

}  // namespace

TfrmPersDirEdt::TfrmPersDirEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersDirEdt"));
  setWindowTitle(QStringLiteral("Направление пациента"));
  SetHelpContext(350);
  // The handlers touch lblDSStatus and actApply, which BuildControls creates further down. The
  // source gets its dataset later, in FormShow, so the controls exist by the time a record is
  // attached.
  FSource = new TDataSource();
  FSource->AutoEdit = true;
  FSource->OnStateChange = [this](TDataSource*, TField*) { ShowState(); };
  FSource->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  BuildControls();
  resize(804, 494);
  setMinimumSize(804, 494);
}

// The source is detached from the query before it is deleted, as the query belongs to the caller's
// data module and outlives the dialog. FDm is not deleted here for the same reason.
TfrmPersDirEdt::~TfrmPersDirEdt() {
  for (QComboBox* b : {cmbBxCntrctTp, cmbBxDirKind, cmbBxMethDgnStd}) CmbBxFreeObjects(b);
  FSource->SetDataSet(nullptr);
  delete FSource;
  delete FAppProcObj;
}

void TfrmPersDirEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  int row = 0;
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  // Puts one labelled line into the grid and moves row on, so the order of the calls is the order
  // on the screen. Lines placed by hand below must advance row themselves, or the next line would
  // land on top of them.
  auto add = [&](const QString& text, QWidget* w, QWidget* extra = nullptr, QWidget* extra2 = nullptr) {
    grid->addWidget(label(text), row, 0);
    auto* line = new QHBoxLayout();
    line->addWidget(w, 1);
    if (extra) line->addWidget(extra);
    if (extra2) line->addWidget(extra2);
    grid->addLayout(line, row, 1);
    ++row;
  };
  // Static because the buttons are given its address, which must stay valid after BuildControls
  // returns. One handler therefore serves every instance of the dialog and captures none; it finds
  // the right one through the window of the box.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersDirEdt*>(box->window())) f->LookupFor(box);
  };
  // Read-only boxes show a description while the record stores an id, so their value changes
  // through the lookup or a clear button. The others hold a code that can also be typed.
  auto lookupEdit = [&](const char* name, bool readOnly) {
    QLineEdit* e = NewEdit(this, name, readOnly);
    return e;
  };
  dbEdPrsDirCd = NewEdit(this, "dbEdPrsDirCd", true);
  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  add(QStringLiteral("Код:"), dbEdPrsDirCd, lblDSStatus);
  dbDtTmEhPrsDirDtBeg = NewDateEdit(this, "dbDtTmEhPrsDirDtBeg");
  dbDtTmEhPrsDirDtEnd = NewDateEdit(this, "dbDtTmEhPrsDirDtEnd");
  add(QStringLiteral("* Дата нач:"), dbDtTmEhPrsDirDtBeg, label(QStringLiteral("Дата кон:")), dbDtTmEhPrsDirDtEnd);
  dbEdPrsDirNmb = NewEdit(this, "dbEdPrsDirNmb");
  add(QStringLiteral("№:"), dbEdPrsDirNmb);
  dbEdEhLPUDescr = lookupEdit("dbEdEhLPUDescr", true);
  btnLPUClear = NewToolButton(this, "btnLPUClear", QStringLiteral("Очистить"));
  add(QStringLiteral("ЛПУ:"), dbEdEhLPUDescr, NewLookupButton(dbEdEhLPUDescr, &onLookup), btnLPUClear);
  dbEdEhPodrCdJoin = lookupEdit("dbEdEhPodrCdJoin", false);
  add(QStringLiteral("Подразд:"), dbEdEhPodrCdJoin, NewLookupButton(dbEdEhPodrCdJoin, &onLookup));
  dbEdEhRgnCd = lookupEdit("dbEdEhRgnCd", false);
  add(QStringLiteral("* Регион:"), dbEdEhRgnCd, NewLookupButton(dbEdEhRgnCd, &onLookup));
  dbEdEhDSUnCdLPU = lookupEdit("dbEdEhDSUnCdLPU", false);
  // Lets eventFilter switch the keyboard layout as the focus enters and leaves the diagnosis code.
  dbEdEhDSUnCdLPU->installEventFilter(this);
  add(QStringLiteral("Диагноз ЛПУ:"), dbEdEhDSUnCdLPU, NewLookupButton(dbEdEhDSUnCdLPU, &onLookup));
  dbEdEhJobCdJoin = lookupEdit("dbEdEhJobCdJoin", false);
  add(QStringLiteral("Предприятие:"), dbEdEhJobCdJoin, NewLookupButton(dbEdEhJobCdJoin, &onLookup));
  dbEdPrsDirSm = NewEdit(this, "dbEdPrsDirSm");
  add(QStringLiteral("Сумма:"), dbEdPrsDirSm);
  dbEdEhPrsInsDescr = lookupEdit("dbEdEhPrsInsDescr", true);
  btnPrsInsClear = NewToolButton(this, "btnPrsInsClear", QStringLiteral("Очистить"));
  add(QStringLiteral("Полис:"), dbEdEhPrsInsDescr, NewLookupButton(dbEdEhPrsInsDescr, &onLookup), btnPrsInsClear);
  cmbBxCntrctTp = new QComboBox(this);
  cmbBxCntrctTp->setObjectName(QStringLiteral("cmbBxCntrctTp"));
  // The label is kept in a member so that it can be disabled with its box; add would create it
  // without returning it. lblMethDgnStd and lblOperCd are placed by hand for the same reason.
  lblCntrctTp = label(QStringLiteral("Вид договора:"));
  grid->addWidget(lblCntrctTp, row, 0);
  grid->addWidget(cmbBxCntrctTp, row++, 1);
  // The contract kind is not edited here.
  cmbBxCntrctTp->setEnabled(false);
  lblCntrctTp->setEnabled(false);
  dbDtTmEhPrsDirTalDt = NewDateEdit(this, "dbDtTmEhPrsDirTalDt");
  add(QStringLiteral("Дата выдачи талона на ВМП:"), dbDtTmEhPrsDirTalDt);
  dbEdtPrsDirTalNmb = NewEdit(this, "dbEdtPrsDirTalNmb");
  add(QStringLiteral("№ талона на ВМП:"), dbEdtPrsDirTalNmb);
  dbDtTmEhPrsDirPrsCsDt = NewDateEdit(this, "dbDtTmEhPrsDirPrsCsDt");
  add(QStringLiteral("Дата планируемой госпитализации:"), dbDtTmEhPrsDirPrsCsDt);
  cmbBxDirKind = new QComboBox(this);
  cmbBxDirKind->setObjectName(QStringLiteral("cmbBxDirKind"));
  btnDirKindRefresh = NewToolButton(this, "btnDirKindRefresh", QString());
  add(QStringLiteral("Вид направления:"), cmbBxDirKind, btnDirKindRefresh);
  cmbBxMethDgnStd = new QComboBox(this);
  cmbBxMethDgnStd->setObjectName(QStringLiteral("cmbBxMethDgnStd"));
  btnMethDgnStdRefresh = NewToolButton(this, "btnMethDgnStdRefresh", QString());
  lblMethDgnStd = label(QStringLiteral("Метод исследования:"));
  grid->addWidget(lblMethDgnStd, row, 0);
  {
    auto* line = new QHBoxLayout();
    line->addWidget(cmbBxMethDgnStd, 1);
    line->addWidget(btnMethDgnStdRefresh);
    grid->addLayout(line, row++, 1);
  }
  for (QToolButton* b : {btnDirKindRefresh, btnMethDgnStdRefresh}) {
    b->setToolTip(QStringLiteral("Обновить список"));
    b->setIcon(ImageIcon(QStringLiteral("REFRESH")));
    MakeDisabledGlyph(b);
  }
  dbEdEhOperCd = lookupEdit("dbEdEhOperCd", false);
  lblOperCd = label(QStringLiteral("Медицинская услуга:"));
  grid->addWidget(lblOperCd, row, 0);
  {
    auto* line = new QHBoxLayout();
    line->addWidget(dbEdEhOperCd, 1);
    line->addWidget(NewLookupButton(dbEdEhOperCd, &onLookup));
    grid->addLayout(line, row++, 1);
  }
  dbEdEhMdPrsSetDescr = lookupEdit("dbEdEhMdPrsSetDescr", true);
  btnMdPrsSetClear = NewToolButton(this, "btnMdPrsSetClear", QStringLiteral("Очистить"));
  add(QStringLiteral("Мед перс назначения:"), dbEdEhMdPrsSetDescr, NewLookupButton(dbEdEhMdPrsSetDescr, &onLookup),
      btnMdPrsSetClear);
  dbEdPrsDirDescr = NewEdit(this, "dbEdPrsDirDescr");
  add(QStringLiteral("Описание:"), dbEdPrsDirDescr);
  dbChBxPrsDirMSE = new QCheckBox(QStringLiteral("Направление на МСЭ"), this);
  dbChBxPrsDirMSE->setObjectName(QStringLiteral("dbChBxPrsDirMSE"));
  grid->addWidget(dbChBxPrsDirMSE, row++, 1);
  grid->addWidget(label(QStringLiteral("* Поля обязательные для заполнения")), row++, 0, 1, 2);
  lay->addLayout(grid);
  // These three boxes are read-only, so their text cannot simply be deleted by the user. The inner
  // capture is written box = box because a structured binding cannot be captured by plain name
  // before C++20.
  for (const auto& [b, box] : {std::pair{btnLPUClear, dbEdEhLPUDescr}, std::pair{btnPrsInsClear, dbEdEhPrsInsDescr},
                               std::pair{btnMdPrsSetClear, dbEdEhMdPrsSetDescr}})
    connect(b, &QToolButton::clicked, this, [this, box = box] { RunClick([this, box] { ClearFor(box); }); });
  connect(btnDirKindRefresh, &QToolButton::clicked, this, [this] { RunClick([this] { RefreshDirKndLst(); }); });
  connect(btnMethDgnStdRefresh, &QToolButton::clicked, this, [this] { RunClick([this] { RefreshMthDgnStdLst(); }); });
  // activated fires on a user's choice and not on setCurrentIndex, so filling the list or
  // resetting it in code does not write to the record. The field is stored first because
  // DirKindRule reads the kind from the record and not from the box.
  connect(cmbBxDirKind, &QComboBox::activated, this, [this](int) {
    RunClick([this] {
      StoreListId(cmbBxDirKind, "DIRKND_ID");
      DirKindRule();
    });
  });
  connect(cmbBxMethDgnStd, &QComboBox::activated, this,
          [this](int) { RunClick([this] { StoreListId(cmbBxMethDgnStd, "MTHDGNSTD_ID"); }); });

  actApply = NewWindowAction(this, QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A));
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actFieldClear = NewWindowAction(this, QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  connect(actApply, &QAction::triggered, this, [this] { RunClick([this] { actApplyExecute(); }); });
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, [this] { actCancelExecute(); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { RunClick([this] { actFieldClearExecute(); }); });
  auto* bar = new QHBoxLayout();
  auto button = [this, bar](QAction* a, const char* name) {
    auto* b = new QPushButton(a->text(), this);
    b->setObjectName(QLatin1String(name));
    // Without this, Enter in a field could press one of the buttons, as push buttons in a QDialog
    // are autoDefault.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    bar->addWidget(b);
    return b;
  };
  btnApply = button(actApply, "btnApply");
  btnApply->setIcon(ImageIcon(QStringLiteral("APPLY")));
  bar->addStretch(1);
  btnOk = button(actOk, "btnOk");
  btnCancel = button(actCancel, "btnCancel");
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setAutoDefault(false);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  bar->addWidget(btnHelp);
  lay->addLayout(bar);
}

void TfrmPersDirEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  FormShow();
}

// Prepares the dialog on each showing. The order matters: the query is attached before the lists
// are filled, since they select their item by the record's value, and DirKindRule comes after them
// because it may reset the method list. Without a data module nothing is done.
void TfrmPersDirEdt::FormShow() {
  if (!FDm) return;
  // The helpers are created once and reused if the dialog is shown again.
  if (!FAppProcObj) FAppProcObj = new TAppProcObj(DtMdObj);
  if (!FQry) FQry = new TDtMdQry(this, DtMdObj);
  TIBQuery* q = FDm->IBqryPrsDir;
  FSource->SetDataSet(q);
  BindControls();
  TStringList items;
  // The items' objects are released before clear, which would drop the last references to them.
  CmbBxFreeObjects(cmbBxCntrctTp);
  cmbBxCntrctTp->clear();
  if (FAppProcObj->FillCntrctTpLst(true, items))
    for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxCntrctTp, items.Strings(i), items.Objects(i));
  // For this list the id is the position itself: an id of 2 selects item 2, and StoreLists writes
  // position 2 back as 2. A null id becomes 0, the item that stands for no contract kind. The
  // range check keeps setCurrentIndex within the list even when filling it failed.
  const int tp = int(VarToIntDef(q->FieldValue("CNTRCTTP_ID"), 0));
  cmbBxCntrctTp->setCurrentIndex(tp >= 0 && tp < cmbBxCntrctTp->count() ? tp : 0);
  RefreshDirKndLst();
  RefreshMthDgnStdLst();
  for (QComboBox* b : {cmbBxDirKind, cmbBxMethDgnStd}) SetReqColors(b);
  DirKindRule();
  ShowState();
  UpdateActions();
}

// Connects the edits, dates and the check box to their fields. The three combo boxes are absent on
// purpose of the design: StoreListId and StoreLists carry their values.
void TfrmPersDirEdt::BindControls() {
  TIBQuery* q = FDm->IBqryPrsDir;
  const QPair<QWidget*, const char*> binds[] = {
      {dbEdPrsDirCd, "PRSDIR_CD"},           {dbDtTmEhPrsDirDtBeg, "PRSDIR_DT"},
      {dbDtTmEhPrsDirDtEnd, "PRSDIR_DT_END"}, {dbEdPrsDirNmb, "PRSDIR_NMB"},
      {dbEdEhLPUDescr, "C_LPU_DESCR"},        {dbEdEhPodrCdJoin, "PODR_CD_JOIN"},
      {dbEdEhRgnCd, "RGN_CD"},                {dbEdEhDSUnCdLPU, "DSUN_CD"},
      {dbEdEhJobCdJoin, "JOB_CD_JOIN"},       {dbEdPrsDirSm, "PRSDIR_SM"},
      {dbEdEhPrsInsDescr, "C_PRSINS_DESCR"},  {dbDtTmEhPrsDirTalDt, "PRSDIR_TAL_DT"},
      {dbEdtPrsDirTalNmb, "PRSDIR_TAL_NMB"},  {dbDtTmEhPrsDirPrsCsDt, "PRSDIR_PRSCS_DT"},
      {dbEdEhOperCd, "OPER_CD"},              {dbEdEhMdPrsSetDescr, "MDPRSSET_DESCR"},
      {dbEdPrsDirDescr, "PRSDIR_DESCR"},      {dbChBxPrsDirMSE, "PRSDIR_MSE"}};
  for (const auto& [w, field] : binds) BindBox(w, q, field);
}

// The date for which the referral kinds and methods are listed. While the record is being edited
// or inserted its own start date decides, if set; otherwise the working date, or today when there
// is no gPrivVar. After changing the start date the refresh buttons reload the lists for the new
// one.
QDate TfrmPersDirEdt::ListDate() const {
  TIBQuery* q = FDm->IBqryPrsDir;
  if (q->State() != dsBrowse && !q->FieldByName("PRSDIR_DT")->IsNull()) return q->FieldByName("PRSDIR_DT")->AsDate();
  return gPrivVar ? gPrivVar->DtWork : Today();
}

// Refills a list with the given TAppProcObj method and selects the item of the record's current
// value, so the choice is taken from the field and not from the old position. The two refresh
// methods differ just in the filler and the field they pass.
void TfrmPersDirEdt::FillList(QComboBox* box, bool (TAppProcObj::*filler)(bool, const QDate&, TStringList&),
                              const char* field) {
  CmbBxFreeObjects(box);
  box->clear();
  TStringList items;
  if ((FAppProcObj->*filler)(true, ListDate(), items))
    for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  const QVariant v = FDm->IBqryPrsDir->FieldValue(QLatin1String(field));
  // A null value selects the first item, or nothing when the list is empty.
  if (VarIsClear(v)) box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  else SelectCmbBxItem(box, v);
}

void TfrmPersDirEdt::RefreshDirKndLst() { FillList(cmbBxDirKind, &TAppProcObj::FillDirKndLst, "DIRKND_ID"); }

void TfrmPersDirEdt::RefreshMthDgnStdLst() { FillList(cmbBxMethDgnStd, &TAppProcObj::FillMthDgnStdLst, "MTHDGNSTD_ID"); }

// Copies the chosen id to the field. No selection and an item id of -1 both mean null.
void TfrmPersDirEdt::StoreListId(QComboBox* box, const char* field) {
  TIBQuery* q = FDm->IBqryPrsDir;
  TField* f = q->FieldByName(QLatin1String(field));
  const int id = box->currentIndex() < 0 ? -1 : GetCmbBxItemId(box);
  const QVariant v = id == -1 ? VarNull() : QVariant(id);
  // An equal value ends the call before the dataset's mode is changed, so writing the lists back
  // does not by itself turn an untouched record into an edited one.
  if (VarSame(v, f->Value())) return;
  DataSetSetMode(q, 2);
  f->SetValue(v);
}

// Brings the record in line with the lists before saving. The contract kind is stored by position
// and not by item id: position 0 or no selection gives null, position 2 gives 2, the reverse of
// what FormShow does.
void TfrmPersDirEdt::StoreLists() {
  StoreListId(cmbBxDirKind, "DIRKND_ID");
  StoreListId(cmbBxMethDgnStd, "MTHDGNSTD_ID");
  TIBQuery* q = FDm->IBqryPrsDir;
  TField* tp = q->FieldByName("CNTRCTTP_ID");
  const int pos = cmbBxCntrctTp->currentIndex();
  const QVariant v = pos <= 0 ? VarNull() : QVariant(pos);
  if (VarSame(v, tp->Value())) return;
  DataSetSetMode(q, 2);
  tp->SetValue(v);
}

// The study method and the medical service apply to referral kind 3. For any other kind, a null
// one included, both fields are emptied and their controls disabled, so values left from an
// earlier choice are not saved. It runs when the record is shown and after the user picks a kind.
void TfrmPersDirEdt::DirKindRule() {
  TIBQuery* q = FDm->IBqryPrsDir;
  const bool study = VarToIntDef(q->FieldValue("DIRKND_ID"), -1) == 3;
  if (!study) {
    // Tested first so that opening a referral with both fields already empty does not put it into
    // edit mode.
    if (!q->FieldByName("MTHDGNSTD_ID")->IsNull() || !q->FieldByName("OPER_CD")->IsNull()) {
      DataSetSetMode(q, 2);
      q->FieldByName("MTHDGNSTD_ID")->Clear();
      q->FieldByName("OPER_CD")->Clear();
    }
    // Setting the index in code does not fire activated, so this does not come back through
    // StoreListId.
    if (cmbBxMethDgnStd->count() > 0) cmbBxMethDgnStd->setCurrentIndex(0);
  }
  for (QWidget* w : {static_cast<QWidget*>(lblMethDgnStd), static_cast<QWidget*>(cmbBxMethDgnStd),
                     static_cast<QWidget*>(btnMethDgnStdRefresh), static_cast<QWidget*>(lblOperCd),
                     static_cast<QWidget*>(dbEdEhOperCd)})
    w->setEnabled(study);
}

void TfrmPersDirEdt::ShowState() {
  ShowEditStateLabel(lblDSStatus, FSource->DataSet());
  UpdateActions();
}

// Apply follows the data module's Modified flag. The staff box is refreshed here as well, because
// its text can be longer than the box and the hint shows it in full.
void TfrmPersDirEdt::UpdateActions() {
  actApply->setEnabled(FDm && FDm->Modified());
  if (FDm) dbEdEhMdPrsSetDescr->setToolTip(dbEdEhMdPrsSetDescr->text());
}

// Opens the lookup that belongs to the box. Each branch names the field that receives the choice:
// an id such as LPU_ID behind a description box, or the code itself for a box that can be typed
// in.
void TfrmPersDirEdt::LookupFor(QWidget* box) {
  // A click on the button may leave the focus elsewhere; moving it to the box makes the lookup and
  // clear shortcuts act on this field afterwards.
  box->setFocus();
  TIBQuery* q = FDm->IBqryPrsDir;
  TDtMdLookup* lk = gDtMdLookup;
  Word keyIdx = 0;
  QString caption;
  // Unlike ListDate, the referral's start date counts here in browse state too, and the fallback
  // is today and not the working date.
  const QDate dt = q->FieldByName("PRSDIR_DT")->IsNull() ? Today() : q->FieldByName("PRSDIR_DT")->AsDate();
  auto lookup = [&](const char* field, TIBQuery* lq) {
    ShowLookupEhForField(q, QLatin1String(field), lq, false, keyIdx, caption);
  };
  // The order of evaluation works through the helper: the query argument is computed before lookup
  // runs, so keyIdx and caption, captured by reference, are already filled when it reads them.
  // Departments are looked up for the referral's LPU_ID, or for -1 when none is chosen.
  if (box == dbEdEhLPUDescr) lookup("LPU_ID", lk->GetLpuLookupQry(dt, keyIdx, caption));
  else if (box == dbEdEhPodrCdJoin)
    lookup("PODR_CD_JOIN", lk->GetPodrLookupQry(int(VarToIntDef(q->FieldValue("LPU_ID"), -1)), keyIdx, caption));
  else if (box == dbEdEhDSUnCdLPU) lookup("DSUN_CD", lk->GetDgnsLookupQry(QString(), keyIdx, caption));
  else if (box == dbEdEhRgnCd) lookup("RGN_CD", lk->GetRgnLookupQry(keyIdx, caption));
  else if (box == dbEdEhPrsInsDescr) lookup("PRSINS_ID", lk->GetPrsInsLookupQry(FDm->PrsCd(), keyIdx, caption));
  else if (box == dbEdEhOperCd) lookup("OPER_CD", lk->GetOperLookupQry(-1, -1, -1, dt, keyIdx, caption));
  else if (box == dbEdEhMdPrsSetDescr) LookupStaffSet();
  else if (box == dbEdEhJobCdJoin) {
    // Asked again while the dialog closes for a refresh (a record added, parameters changed).
    for (bool changed = true; changed;) {
      // Reset before each showing, so the loop repeats when that showing sets it again and ends
      // otherwise.
      changed = false;
      ShowLookupEhExtForField(DtMdObj, false, q, QStringLiteral("JOB_CD_JOIN"), lk->GetJobLookupQry(keyIdx, caption),
                              caption, keyIdx, 0, changed);
    }
  }
}

// Lets the user choose the staff set of the referral. It starts from the stored set, and the
// record is changed after the choice is confirmed; a refusal leaves it as it was.
void TfrmPersDirEdt::LookupStaffSet() {
  TIBQuery* q = FDm->IBqryPrsDir;
  const QVariant setId = q->FieldValue("MDPRSSET_ID");
  // The referral's department is passed along just while no set is stored. With a set present, or
  // with no department, "-1" is passed instead.
  const QString podr = VarIsClear(setId) && !q->FieldByName("PODR_ID")->IsNull() ? q->FieldByName("PODR_ID")->AsString()
                                                                                 : QStringLiteral("-1");
  const QDate dt = q->FieldByName("PRSDIR_DT")->IsNull() ? Today() : q->FieldByName("PRSDIR_DT")->AsDate();
  TMedPersSet set(FQry, DtMdObj, gGlbVar ? gGlbVar->LpuId : -1, setId, podr, dt, VarNull());
  if (!SelectMedPersSet(DtMdObj, set)) return;
  DataSetSetMode(q, 2);
  // A cleared set id of any form is written as a plain null, so the field does not receive an
  // invalid variant.
  q->FieldByName("MDPRSSET_ID")->SetValue(VarIsClear(set.SetId()) ? VarNull() : set.SetId());
}

// Ctrl+Enter works on the focused box if it is one of the lookup boxes and does nothing elsewhere.
// A new lookup box has to be added both here and in LookupFor.
void TfrmPersDirEdt::actLookupExecute() {
  QWidget* w = focusWidget();
  for (QWidget* box : {static_cast<QWidget*>(dbEdEhLPUDescr), static_cast<QWidget*>(dbEdEhPodrCdJoin),
                       static_cast<QWidget*>(dbEdEhDSUnCdLPU), static_cast<QWidget*>(dbEdEhRgnCd),
                       static_cast<QWidget*>(dbEdEhJobCdJoin), static_cast<QWidget*>(dbEdEhPrsInsDescr),
                       static_cast<QWidget*>(dbEdEhOperCd), static_cast<QWidget*>(dbEdEhMdPrsSetDescr)})
    if (w == box) return LookupFor(box);
}

// A description box shows joined text, so the id behind it is cleared instead of the text. Other
// controls are cleared through their own bound field.
void TfrmPersDirEdt::ClearFor(QWidget* box) {
  box->setFocus();
  TIBQuery* q = FDm->IBqryPrsDir;
  // The dataset is put into its editing mode first, as a field cannot be cleared while the record
  // is merely browsed.
  DataSetSetMode(q, 2);
  if (box == dbEdEhLPUDescr) q->FieldByName("LPU_ID")->Clear();
  else if (box == dbEdEhPrsInsDescr) q->FieldByName("PRSINS_ID")->Clear();
  else if (box == dbEdEhMdPrsSetDescr) q->FieldByName("MDPRSSET_ID")->Clear();
  else ClearDbControlField(box);
}

void TfrmPersDirEdt::actFieldClearExecute() {
  if (QWidget* w = focusWidget()) ClearFor(w);
}

// The lists go first: SavePrsDir works on the record, and a list value not yet copied would be
// missing from it. Returns false when the save did not succeed.
bool TfrmPersDirEdt::Write() {
  StoreLists();
  return FDm->SavePrsDir();
}

// Saves and keeps the dialog open. The flag is reset after a successful save, and UpdateActions
// then disables Apply until the next change; after a failed save Apply stays available.
void TfrmPersDirEdt::actApplyExecute() {
  if (!Write()) return;
  FDm->SetModified(false);
  UpdateActions();
}

// A failed save sets no result, so the dialog stays open with the user's input.
void TfrmPersDirEdt::actOkExecute() {
  if (Write()) SetModalResult(QDialog::Accepted);
}

// Pending changes are dropped before done, which closes the query they belong to.
void TfrmPersDirEdt::actCancelExecute() {
  if (FDm) CancelEditOrUpdates(FDm->IBqryPrsDir);
  done(QDialog::Rejected);
}

// QDialog calls reject for Escape and for the window's close button, so these ways out drop the
// changes just as the cancel button does.
void TfrmPersDirEdt::reject() { actCancelExecute(); }

// Ok and cancel both end here. Items are cleared right after their objects are released, so none
// is left pointing to a released one and the destructor's second pass finds empty lists. The query
// is closed before control returns to the caller, which therefore takes the referral's code from
// the data module and not from the query.
void TfrmPersDirEdt::done(int result) {
  for (QComboBox* b : {cmbBxCntrctTp, cmbBxDirKind, cmbBxMethDgnStd}) {
    CmbBxFreeObjects(b);
    b->clear();
  }
  if (FDm) FDm->ClosePrsDir();
  TFormBase::done(result);
}

// Diagnosis codes are typed in Latin letters, so the layout turns English on entering the box and
// Russian on leaving it. The event is passed on to the base class in every case, and the box still
// handles its focus change itself.
bool TfrmPersDirEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dbEdEhDSUnCdLPU) {
    if (event->type() == QEvent::FocusIn) KbdLayoutEng(dbEdEhDSUnCdLPU);
    else if (event->type() == QEvent::FocusOut) KbdLayoutRus();
  }
  return TFormBase::eventFilter(watched, event);
}
