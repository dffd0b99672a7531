/*
 * Edits one blood test record of a patient in a modal window, with the record's methods and
 * guarantees in two lists and a page of older values for reading only. The caller sets the patient
 * and the record id before exec; the first showing opens the record, binds the boxes and fills the
 * state list. Changes raise FModified, and Save writes them through the data module and reopens
 * the record. The two lists need a record with an id, so for a new one their actions wait until it
 * has been applied. Their editors work on this window's data module and exchange ids through it.
 * On closing, done() keeps the record's id for the caller.
 */
#include "BloodTstDataEdt.h"

#include "AppDef.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "BloodTstDispGrntEdt.h"
#include "BloodTstMethodEdt.h"
#include "BrindleProc.h"
#include "DataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMBloodTstDataEdt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PlugInLaunch.h"
#include "PrsPageCtl.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {

constexpr std::uint8_t cDispGrntReport = 182;

// The tag travels with the box as a dynamic property and tells actLookupExecute which list to open
// for the focused box: 1 institution, 2 doctor, 3 diagnosis, 4 doctor of the consultation.
// Read-only boxes of old values carry 0, which opens nothing.
QLineEdit* NewEdit(QWidget* owner, const char* name, int tag, bool readOnly = false) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  e->setProperty("tag", tag);
  return e;
}

// Accepts a null or closed dataset, as the sources have none attached until the record has been
// opened.
bool HasRows(TDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

}  // namespace

TfrmBloodTstDataEdt::TfrmBloodTstDataEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmBloodTstDataEdt"));
  setWindowTitle(QStringLiteral("Положительный результат анализа крови (редактирование)"));
  FSource = new TDataSource();
  FSource->AutoEdit = true;
  FSource->OnStateChange = [this](TDataSource*, TField*) { ShowState(); };
  FSource->OnDataChange = [this](TDataSource* s, TField* f) {
    // A null field reports a change of the whole row, as on opening; only a single changed field
    // in a modified dataset marks the record as edited.
    if (f && DataSetIsModified(s->DataSet())) FModified = true;
    UpdateActions();
  };
  FMethodSource = new TDataSource();
  // Moving through a list or reopening it can change whether it has a row, on which its edit and
  // delete actions depend.
  FMethodSource->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FDispGrntSource = new TDataSource();
  FDispGrntSource->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  // The grids are given their sources while the controls are built, so all three sources have to
  // exist before this call.
  BuildControls();
  resize(760, 600);
}

// The objects attached to the state items are freed while the combo box still exists; it goes
// later, as a child of the window. The sources have no parent and are detached before deletion,
// with the data module still alive.
TfrmBloodTstDataEdt::~TfrmBloodTstDataEdt() {
  CmbBxFreeObjects(cmbBxState);
  for (TDataSource* s : {FSource, FMethodSource, FDispGrntSource}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

// SetBldTDId and SetPerson both come through here, so DtMdObj must be set before either of them is
// called.
TDtMdBloodTstDataEdt* TfrmBloodTstDataEdt::DtMdBloodTstDataEdt() {
  if (!FDm) FDm = new TDtMdBloodTstDataEdt(this, DtMdObj);
  return FDm;
}

// The result starts as the given id, so ResultBldTDId has a value even before anything is saved;
// -1 stands for a new record.
void TfrmBloodTstDataEdt::SetBldTDId(int id) {
  DtMdBloodTstDataEdt()->SetBldTDId(id);
  FResultBldTDId = id;
}

void TfrmBloodTstDataEdt::SetPerson(TPerson* person) {
  FPerson = person;
  DtMdBloodTstDataEdt()->SetPerson(person);
}

void TfrmBloodTstDataEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblPersDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);

  const auto action = [this](const QString& text, const char* name, const QKeySequence& key, const char* image,
                             void (TfrmBloodTstDataEdt::*handler)()) {
    QAction* a = NewWindowAction(this, text, name, key, image ? QLatin1String(image) : QString());
    // The slot tests the action again before running the handler, and the handler itself runs
    // inside RunClick.
    connect(a, &QAction::triggered, this, [this, a, handler] {
      if (a->isEnabled()) RunClick([this, handler] { (this->*handler)(); });
    });
    return a;
  };
  actLookup = action(QStringLiteral("Вызов справочника"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return), nullptr,
                     &TfrmBloodTstDataEdt::actLookupExecute);
  actFieldClear = action(QStringLiteral("Очистить поле"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4), nullptr,
                         &TfrmBloodTstDataEdt::actFieldClearExecute);
  actApply = action(QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A), nullptr,
                    &TfrmBloodTstDataEdt::actApplyExecute);
  actOk = action(QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2), nullptr, &TfrmBloodTstDataEdt::actOkExecute);
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  // Closes without saving: edits not yet applied are dropped, while those written by an earlier
  // Apply stay in the database.
  connect(actCancel, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
  actInsMethod = action(QStringLiteral("Добавить"), "actInsMethod", {}, "DATASETINSERT",
                        &TfrmBloodTstDataEdt::actInsMethodExecute);
  actEdtMethod = action(QStringLiteral("Изменить"), "actEdtMethod", {}, "DATASETEDIT",
                        &TfrmBloodTstDataEdt::actEdtMethodExecute);
  actDelMethod = action(QStringLiteral("Удалить"), "actDelMethod", {}, "DATASETDELETE",
                        &TfrmBloodTstDataEdt::actDelMethodExecute);
  actRefreshMethod = action(QStringLiteral("Обновить"), "actRefreshMethod", {}, "REFRESH",
                            &TfrmBloodTstDataEdt::actRefreshMethodExecute);
  actInsDispGrnt = action(QStringLiteral("Добавить"), "actInsDispGrnt", {}, "DATASETINSERT",
                          &TfrmBloodTstDataEdt::actInsDispGrntExecute);
  actEdtDispGrnt = action(QStringLiteral("Изменить"), "actEdtDispGrnt", {}, "DATASETEDIT",
                          &TfrmBloodTstDataEdt::actEdtDispGrntExecute);
  actDelDispGrnt = action(QStringLiteral("Удалить"), "actDelDispGrnt", {}, "DATASETDELETE",
                          &TfrmBloodTstDataEdt::actDelDispGrntExecute);
  actRefreshDispGrnt = action(QStringLiteral("Обновить"), "actRefreshDispGrnt", {}, "REFRESH",
                              &TfrmBloodTstDataEdt::actRefreshDispGrntExecute);
  actPrintDispGrnt = action(QStringLiteral("Печать"), "actPrintDispGrnt", {}, "PRINT",
                            &TfrmBloodTstDataEdt::actPrintDispGrntExecute);

  lay->addWidget(BuildFields());
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  // BuildListPage creates the grid and stores it in the member passed by reference, so the grid
  // pointers can be used only after these calls.
  pgCtrl->addTab(BuildListPage(dbgEhMethod, "dbgEhMethod", {actInsMethod, actEdtMethod, actDelMethod, actRefreshMethod}),
                 QStringLiteral("Предварительные данные"));
  pgCtrl->addTab(BuildListPage(dbgEhDispGrnt, "dbgEhDispGrnt",
                               {actInsDispGrnt, actEdtDispGrnt, actDelDispGrnt, actRefreshDispGrnt, actPrintDispGrnt}),
                 QStringLiteral("Диспансерное поручительство"));
  pgCtrl->addTab(BuildOldPage(), QStringLiteral("Данные первичной БД"));
  dbgEhMethod->SetDataSource(FMethodSource);
  dbgEhDispGrnt->SetDataSource(FDispGrntSource);
  // A double click on an empty list does nothing, because trigger() has no effect on a disabled
  // action.
  connect(dbgEhMethod, &QAbstractItemView::doubleClicked, actEdtMethod, &QAction::trigger);
  connect(dbgEhDispGrnt, &QAbstractItemView::doubleClicked, actEdtDispGrnt, &QAction::trigger);
  lay->addWidget(pgCtrl, 1);

  auto* bar = new QHBoxLayout();
  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  bar->addWidget(lblDSStatus);
  bar->addStretch(1);
  // The button copies the action's caption once and does not follow its enabled state. A click on
  // btnApply with nothing changed still reaches actApply, which is disabled then and ignores it.
  const auto button = [this, bar](QAction* a, const char* name) {
    auto* b = new QPushButton(a->text(), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    bar->addWidget(b);
    return b;
  };
  btnApply = button(actApply, "btnApply");
  btnOk = button(actOk, "btnOk");
  btnCancel = button(actCancel, "btnCancel");
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setAutoDefault(false);
  bar->addWidget(btnHelp);
  lay->addLayout(bar);
}

QWidget* TfrmBloodTstDataEdt::BuildFields() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // The lookup buttons keep a pointer to this handler, so it must outlive the function; being
  // static, it is shared by all windows of this class. For that reason it captures no window and
  // finds the right one from the widget it is given.
  static const TLookupHandler onLookup = [](QWidget* w) {
    if (auto* f = qobject_cast<TfrmBloodTstDataEdt*>(w->window())) f->actLookup->trigger();
  };
  int row = 0;
  // Puts a caption and its control on the next grid row. Alone, the control takes the full width;
  // with a name label beside it, the label gets the spare room. A line edit with a tag above 1
  // also receives a lookup button.
  const auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
    grid->addWidget(new QLabel(caption, box), row, 0);
    auto* line = new QHBoxLayout();
    line->addWidget(w, extra ? 0 : 1);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->property("tag").toInt() > 1) line->addWidget(NewLookupButton(e, &onLookup));
    if (extra) line->addWidget(extra, 1);
    grid->addLayout(line, row++, 1);
  };
  const auto name = [box](const char* objName) {
    auto* l = new QLabel(box);
    l->setObjectName(QLatin1String(objName));
    SetNameColor(l);
    return l;
  };
  dbDtInp = NewDateEdit(box, "dbDtInp");
  add(QStringLiteral("Дата передачи:"), dbDtInp);
  dbEdLpuDescr = NewEdit(box, "dbEdLpuDescr", 1, true);
  {
    // Laid out by hand because the box has tag 1, for which the helper above adds no lookup
    // button.
    grid->addWidget(new QLabel(QStringLiteral("ЛПУ:"), box), row, 0);
    auto* line = new QHBoxLayout();
    line->addWidget(dbEdLpuDescr, 1);
    line->addWidget(NewLookupButton(dbEdLpuDescr, &onLookup));
    grid->addLayout(line, row++, 1);
  }
  dbEdSrcDescr = NewEdit(box, "dbEdSrcDescr", 1);
  add(QStringLiteral("ФИО исполнителя:"), dbEdSrcDescr);
  dbEdRecNmb = NewEdit(box, "dbEdRecNmb", 1);
  add(QStringLiteral("№ зап в журнале:"), dbEdRecNmb);
  dbDtCnslt = NewDateEdit(box, "dbDtCnslt");
  add(QStringLiteral("Дата консультации:"), dbDtCnslt);
  // Tags 4 and 2 open the same list of doctors; the different numbers let the lookup tell which of
  // the two fields to fill.
  dbEdDoctCdCnslt = NewEdit(box, "dbEdDoctCdCnslt", 4);
  lblDoctDescrCnslt = name("lblDoctDescrCnslt");
  add(QStringLiteral("Врач консультации:"), dbEdDoctCdCnslt, lblDoctDescrCnslt);
  dbDtOut = NewDateEdit(box, "dbDtOut");
  add(QStringLiteral("Дата явки:"), dbDtOut);
  dbEdDoctCd = NewEdit(box, "dbEdDoctCd", 2);
  lblDoctDescr = name("lblDoctDescr");
  add(QStringLiteral("Врач:"), dbEdDoctCd, lblDoctDescr);
  dbDtDgns = NewDateEdit(box, "dbDtDgns");
  add(QStringLiteral("Дата диагноза:"), dbDtDgns);
  dbEdDsUnCd = NewEdit(box, "dbEdDsUnCd", 3);
  KbdLayoutEngWhileFocused(dbEdDsUnCd);
  lblDsName = name("lblDsName");
  add(QStringLiteral("Диагноз:"), dbEdDsUnCd, lblDsName);
  cmbBxState = new QComboBox(box);
  cmbBxState->setObjectName(QStringLiteral("cmbBxState"));
  // The combo box is not bound to the dataset, so it has to raise FModified itself. The activated
  // signal comes only from a choice by the user, so filling the list and selecting the stored
  // state in code do not mark the record as changed.
  connect(cmbBxState, &QComboBox::activated, this, [this](int) {
    FModified = true;
    UpdateActions();
  });
  add(QStringLiteral("Состояние:"), cmbBxState);
  dbEdNotes = NewEdit(box, "dbEdNotes", 1);
  add(QStringLiteral("Примечание:"), dbEdNotes);
  dbEdCab = NewEdit(box, "dbEdCab", 1);
  add(QStringLiteral("№ кабинета:"), dbEdCab);
  dbChBxCsc = new QCheckBox(QStringLiteral("Состоит на КСК"), box);
  dbChBxCsc->setObjectName(QStringLiteral("dbChBxCsc"));
  grid->addWidget(dbChBxCsc, row++, 1);
  // The casts give the list one common element type, without which the loop over different widget
  // classes would not compile.
  for (QWidget* w : {static_cast<QWidget*>(dbEdDoctCd), static_cast<QWidget*>(dbEdDsUnCd),
                     static_cast<QWidget*>(dbEdDoctCdCnslt), static_cast<QWidget*>(cmbBxState)})
    SetReqColors(w);
  return box;
}

// The new grid is handed back through the reference parameter, the page as the result. The actions
// stay owned by the window; the toolbar only shows them.
QWidget* TfrmBloodTstDataEdt::BuildListPage(TDBGridEh*& grid, const char* gridName, const QList<QAction*>& actions) {
  auto* page = new QWidget(this);
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QToolBar(page);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (QAction* a : actions) bar->addAction(a);
  lay->addWidget(bar);
  grid = new TDBGridEh(page);
  grid->setObjectName(QLatin1String(gridName));
  grid->SetReadOnly(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  lay->addWidget(grid, 1);
  return page;
}

QWidget* TfrmBloodTstDataEdt::BuildOldPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  int row = 0;
  // The box is stored in the member passed by reference, for BindControls to bind later.
  const auto add = [&](const QString& caption, QLineEdit*& e, const char* name) {
    e = NewEdit(page, name, 0, true);
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(e, row++, 1);
  };
  add(QStringLiteral("ИФА:"), edIfa, "edIfa");
  add(QStringLiteral("Микрометод:"), edMicroMethod, "edMicroMethod");
  add(QStringLiteral("РИФ 200:"), edRif200, "edRif200");
  add(QStringLiteral("РИФ абс:"), edRifAbs, "edRifAbs");
  add(QStringLiteral("РПГА:"), edRpga, "edRpga");
  add(QStringLiteral("R/W:"), edRw, "edRw");
  add(QStringLiteral("Врач консультации:"), edDoctCnsltOld, "edDoctCnsltOld");
  add(QStringLiteral("КСК:"), edKskOld, "edKskOld");
  // The empty row after the last box takes the spare height, which keeps the boxes together at the
  // top.
  grid->setRowStretch(row, 1);
  return page;
}

void TfrmBloodTstDataEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A window can get more than one show event; a second FormShow would reopen the record and lose
  // the edits in progress.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmBloodTstDataEdt::FormShow() {
  QString descr;
  if (FPerson) FPerson->GetDescrText(false, descr);
  lblPersDescr->setText(descr);
  pgCtrl->setCurrentIndex(0);
  TDtMdBloodTstDataEdt* dm = DtMdBloodTstDataEdt();
  // On failure the window stays up with no dataset attached to its sources, so UpdateActions
  // leaves all actions of both lists disabled.
  if (!dm->OpenBloodTstData()) {
    ShowErrorMsg(dm->ErrMsg());
    UpdateActions();
    return;
  }
  // The lists are open with the record.
  dbgEhMethod->ShowOnlyFields(dm->IBQryBloodTstMethod, {{"BLDTM_DT", "Дата"},
                                                        {"CDLM_NAME", "Метод исследования"},
                                                        {"CDLR_NAME", "Результат исследования"},
                                                        {"BLDTM_NOTES", "Примечание"}});
  dbgEhDispGrnt->ShowOnlyFields(dm->IBQryBloodTstDispGrnt, {{"BLDTDG_DT", "Дата"}, {"C_LPU_DESCR", "Наименование ЛПУ"}});
  // The sources are attached after the opening, so their callbacks find open datasets.
  FSource->SetDataSet(dm->IBQryBloodTstDataEdt);
  FMethodSource->SetDataSet(dm->IBQryBloodTstMethod);
  FDispGrntSource->SetDataSet(dm->IBQryBloodTstDispGrnt);
  dbgEhMethod->SyncDataSet();
  dbgEhDispGrnt->SyncDataSet();
  BindControls();
  FillStates();
  // Cleared only after binding and filling, both of which may report changes that are not the
  // user's.
  FModified = false;
  ShowState();
}

// The record must be open. Called at the first showing and again after each save, because Save
// reopens the query.
void TfrmBloodTstDataEdt::BindControls() {
  TIBQuery* q = FDm->IBQryBloodTstDataEdt;
  // Pairs each control with its field. The boxes of the old values are bound in the same way, but
  // are read-only.
  const QPair<QWidget*, const char*> binds[] = {
      {dbDtInp, "BLDTD_DT_INP"},         {dbEdLpuDescr, "C_LPU_DESCR"},   {dbEdSrcDescr, "BLDTD_SRC_DESCR"},
      {dbEdRecNmb, "BLDTD_REC_NMB"},     {dbDtCnslt, "BLDTD_DT_CNSLT"},   {dbEdDoctCdCnslt, "DOCT_CD_CNSLT"},
      {lblDoctDescrCnslt, "C_DOCT_DESCR_CNSLT"}, {dbDtOut, "BLDTD_DT_OUT"}, {dbEdDoctCd, "DOCT_CD"},
      {lblDoctDescr, "C_DOCT_DESCR"},    {dbDtDgns, "BLDTD_DT_DGNS"},     {dbEdDsUnCd, "DSUN_CD_OUT"},
      {lblDsName, "DS_NAME_JOIN"},       {dbEdNotes, "BLDTD_NOTES_OUT"},  {dbEdCab, "BLDTD_CAB_OUT"},
      {dbChBxCsc, "BLDTD_CSC"},          {edIfa, "IFA_OLD"},              {edMicroMethod, "MICROMETHOD_OLD"},
      {edRif200, "RIF200_OLD"},          {edRifAbs, "RIFABS_OLD"},        {edRpga, "RPGA_OLD"},
      {edRw, "RW_OLD"},                  {edDoctCnsltOld, "DOCT_CNSLT_OLD"}, {edKskOld, "KSK_OLD"}};
  for (const auto& [w, field] : binds) {
    // Labels are not bound: their text is copied here once and renewed by ShowState and
    // UpdateActions when the dataset changes.
    if (auto* l = qobject_cast<QLabel*>(w)) {
      // A name beside a code follows the row.
      l->setText(FieldText(q, field));
      continue;
    }
    BindBox(w, q, field);
  }
}

void TfrmBloodTstDataEdt::FillStates() {
  // Frees the objects of the former items before new ones are added.
  CmbBxFreeObjects(cmbBxState);
  TStringList items;
  // If the states cannot be read, nothing is added; a combo box without items has index -1, and
  // Save then passes -1 as the state.
  if (FDm->AppProcObj->FillBloodTstStateLst(true, items))
    for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxState, items.Strings(i), items.Objects(i));
  SelectCmbBxItem(cmbBxState, FDm->IBQryBloodTstDataEdt->FieldValue("BLDTS_ID"));
}

void TfrmBloodTstDataEdt::ShowState() {
  TDataSet* ds = FSource->DataSet();
  ShowEditStateLabel(lblDSStatus, ds);
  // These names come from joined or calculated fields, so a new doctor or diagnosis code shows up
  // in them only when the texts are copied again.
  if (ds && ds->Active())
    for (const auto& [l, field] : {std::pair{lblDoctDescr, "C_DOCT_DESCR"}, std::pair{lblDoctDescrCnslt, "C_DOCT_DESCR_CNSLT"},
                                   std::pair{lblDsName, "DS_NAME_JOIN"}})
      l->setText(FieldText(ds, field));
  UpdateActions();
}

void TfrmBloodTstDataEdt::UpdateActions() {
  // Until the actions have been created there is nothing to switch, so a callback arriving that
  // early is let go.
  if (!actApply) return;
  TDataSet* ds = FSource->DataSet();
  if (ds && ds->Active())
    for (const auto& [l, field] : {std::pair{lblDoctDescr, "C_DOCT_DESCR"}, std::pair{lblDoctDescrCnslt, "C_DOCT_DESCR_CNSLT"},
                                   std::pair{lblDsName, "DS_NAME_JOIN"}})
      l->setText(FieldText(ds, field));
  actApply->setEnabled(FModified);
  // Methods and guarantees belong to a record by its id, so a new record cannot take them yet.
  // With id -1 all list actions are off; after an apply that gave the record id 341, Add and
  // Refresh come on, while Edit and Delete stay off until the list has a row.
  const bool saved = FDm && FDm->BldTDId() != -1 && ds && ds->Active();
  const bool methods = HasRows(FMethodSource->DataSet());
  const bool grnts = HasRows(FDispGrntSource->DataSet());
  actInsMethod->setEnabled(saved);
  actRefreshMethod->setEnabled(saved);
  actEdtMethod->setEnabled(saved && methods);
  actDelMethod->setEnabled(saved && methods);
  actInsDispGrnt->setEnabled(saved);
  actRefreshDispGrnt->setEnabled(saved);
  actEdtDispGrnt->setEnabled(saved && grnts);
  actDelDispGrnt->setEnabled(saved && grnts);
  actPrintDispGrnt->setEnabled(saved && grnts);
}

int TfrmBloodTstDataEdt::FocusedTag() const {
  const QWidget* w = focusWidget();
  // Without a focused widget, or with one that has no tag, such as a date box, the result is 0 and
  // no lookup opens.
  return w ? w->property("tag").toInt() : 0;
}

void TfrmBloodTstDataEdt::actLookupExecute() {
  // The lookup module is a global that may be absent; the shortcut then does nothing.
  if (!FDm || !gDtMdLookup) return;
  TIBQuery* q = FDm->IBQryBloodTstDataEdt;
  if (!q->Active()) return;
  Word keyIdx = 0;
  QString caption;
  // The institution list is asked for as of the working date, or of today when no private settings
  // are loaded.
  const QDate dt = gPrivVar ? gPrivVar->DtWork : Today();
  switch (FocusedTag()) {
    case 1:
      ShowLookupEhForField(q, QStringLiteral("LPU_ID_INP"), gDtMdLookup->GetLpuLookupQry(dt, keyIdx, caption), false,
                           keyIdx, caption);
      break;
    case 2:
    case 4: {
      // One query serves both doctor boxes; only the target field differs, DOCT_CD for tag 2 and
      // DOCT_CD_CNSLT for tag 4.
      TIBQuery* lk = gDtMdLookup->GetDoctLookupQry(QStringLiteral("1"), -1, keyIdx, caption);
      ShowLookupEhForField(q, FocusedTag() == 2 ? QStringLiteral("DOCT_CD") : QStringLiteral("DOCT_CD_CNSLT"), lk, false,
                           keyIdx, caption);
      break;
    }
    case 3:
      ShowLookupEhForField(q, QStringLiteral("DSUN_CD_OUT"), gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption), false,
                           keyIdx, caption);
      break;
    default:
      break;
  }
}

void TfrmBloodTstDataEdt::actFieldClearExecute() {
  if (!FDm) return;
  TIBQuery* q = FDm->IBQryBloodTstDataEdt;
  if (!q->Active()) return;
  DataSetSetMode(q, 2);
  // The institution box shows the text C_LPU_DESCR, while the record holds the key LPU_ID_INP, so
  // the key is what gets cleared. The widget is compared as well, because plain text boxes such as
  // the notes also have tag 1 and must have their own field cleared.
  if (FocusedTag() == 1 && focusWidget() == dbEdLpuDescr) q->FieldByName("LPU_ID_INP")->Clear();
  else if (QWidget* w = focusWidget()) ClearDbControlField(w);
}

// Returns true once the record is written, even if reading it back fails; that failure is only
// shown. When the writing itself fails, FModified stays set, so the user can correct the data and
// try again.
bool TfrmBloodTstDataEdt::Save() {
  // The state is passed beside the dataset, since the combo box is not bound to it; -1 means that
  // none is chosen.
  const int state = cmbBxState->currentIndex() < 0 ? -1 : GetCmbBxItemId(cmbBxState);
  if (!FDm->ApplyBloodTstData(state)) {
    ShowErrorMsg(FDm->ErrMsg());
    return false;
  }
  // For a new record this is where the id given on saving replaces the initial -1.
  FResultBldTDId = FDm->BldTDId();
  FModified = false;
  // The saved record stays open for its methods and guarantees.
  if (!FDm->OpenBloodTstData()) ShowErrorMsg(FDm->ErrMsg());
  // The boxes and labels are tied to the reopened row, and ShowState then enables the lists of a
  // record that has just received its id.
  BindControls();
  ShowState();
  return true;
}

void TfrmBloodTstDataEdt::actApplyExecute() {
  if (FModified) Save();
}

void TfrmBloodTstDataEdt::actOkExecute() {
  // A failed save keeps the window open with the edits in it. An unchanged record is accepted
  // without any write.
  if (FModified && !Save()) return;
  SetModalResult(QDialog::Accepted);
}

void TfrmBloodTstDataEdt::done(int result) {
  if (FDm) {
    // The id is taken before the module is closed, so the caller can still ask for it after exec
    // has returned.
    FResultBldTDId = FDm->BldTDId();
    FDm->CloseBloodTstData();
  }
  TFormBase::done(result);
}

// The id goes to the editor through the shared module, -1 asking for a new row. The module must be
// handed over before exec, as the editor has no other source for the record. After acceptance the
// caller reads the row's id back from the module.
bool TfrmBloodTstDataEdt::RunMethodEdt(int id) {
  FDm->SetBldTMId(id);
  std::unique_ptr<TfrmBloodTstMethodEdt> f(TFormBase::Create<TfrmBloodTstMethodEdt>(this));
  f->SetDtMdBloodTstDataEdt(FDm);
  return f->exec() == QDialog::Accepted;
}

// Works like RunMethodEdt, but passes the id through SetBldTDGId, so the two lists do not disturb
// each other's current id.
bool TfrmBloodTstDataEdt::RunDispGrntEdt(int id) {
  FDm->SetBldTDGId(id);
  std::unique_ptr<TfrmBloodTstDispGrntEdt> f(TFormBase::Create<TfrmBloodTstDispGrntEdt>(this));
  f->SetDtMdBloodTstDataEdt(FDm);
  return f->exec() == QDialog::Accepted;
}

void TfrmBloodTstDataEdt::actInsMethodExecute() {
  // BldTMId is read after the editor has closed, when it holds the id of the added row; the
  // refresh uses it to select that row. A cancelled editor leaves the list unread.
  if (RunMethodEdt(-1)) FDm->RefreshBloodTstMethod(FDm->BldTMId());
  dbgEhMethod->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstDataEdt::actEdtMethodExecute() {
  // Needs a current row, which the enabled state of the action provides. The id is copied before
  // the editor runs, so the refresh returns to the same row.
  const int id = FDm->IBQryBloodTstMethod->FieldByName("BLDTM_ID")->AsInteger();
  if (RunMethodEdt(id)) FDm->RefreshBloodTstMethod(id);
  dbgEhMethod->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstDataEdt::actDelMethodExecute() {
  TDataSet* ds = FDm->IBQryBloodTstMethod;
  // Both values go into one arg call, which fills the places in a single pass; a percent sign
  // inside the date or the method name is then not taken for a place.
  if (!AskYesNo(QStringLiteral("Удалить запись с 'Дата': %1, 'Метод исследования': %2 ?")
                    .arg(ds->FieldByName("BLDTM_DT")->AsString(), ds->FieldByName("CDLM_NAME")->AsString())))
    return;
  FDm->SetBldTMId(ds->FieldByName("BLDTM_ID")->AsInteger());
  const bool ok = FDm->DeleteBloodTstMethod();
  // Reset whether or not the deletion worked, so the module does not go on pointing at a row that
  // may be gone.
  FDm->SetBldTMId(-1);
  // Shown before the refresh below, which uses the same module and may replace its error text.
  if (!ok) ShowErrorMsg(FDm->ErrMsg());
  actRefreshMethodExecute();
}

void TfrmBloodTstDataEdt::actRefreshMethodExecute() {
  TDataSet* ds = FDm->IBQryBloodTstMethod;
  // Keeps the current row selected; an empty or closed list passes -1, as it has no row to return
  // to.
  if (!FDm->RefreshBloodTstMethod(HasRows(ds) ? ds->FieldByName("BLDTM_ID")->AsInteger() : -1))
    ShowErrorMsg(FDm->ErrMsg());
  dbgEhMethod->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstDataEdt::actInsDispGrntExecute() {
  // As with the methods, the id of the added guarantee is known only after the editor has been
  // accepted, so it is read from the module at this point.
  if (RunDispGrntEdt(-1)) FDm->RefreshBloodTstDispGrnt(FDm->BldTDGId());
  dbgEhDispGrnt->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstDataEdt::actEdtDispGrntExecute() {
  // Read before the editor opens, while the list still stands on the chosen row; the action is
  // enabled only when there is one.
  const int id = FDm->IBQryBloodTstDispGrnt->FieldByName("BLDTDG_ID")->AsInteger();
  if (RunDispGrntEdt(id)) FDm->RefreshBloodTstDispGrnt(id);
  dbgEhDispGrnt->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstDataEdt::actDelDispGrntExecute() {
  TDataSet* ds = FDm->IBQryBloodTstDispGrnt;
  if (!AskYesNo(QStringLiteral("Удалить запись с 'Дата': %1 ?").arg(ds->FieldByName("BLDTDG_DT")->AsString()))) return;
  FDm->SetBldTDGId(ds->FieldByName("BLDTDG_ID")->AsInteger());
  // The result is kept aside so that the module's id can be reset first; the error is then shown
  // and the list is reread in either case.
  const bool ok = FDm->DeleteBloodTstDispGrnt();
  FDm->SetBldTDGId(-1);
  if (!ok) ShowErrorMsg(FDm->ErrMsg());
  actRefreshDispGrntExecute();
}

void TfrmBloodTstDataEdt::actRefreshDispGrntExecute() {
  TDataSet* ds = FDm->IBQryBloodTstDispGrnt;
  // Passes the selected guarantee's id so the selection survives the rereading, or -1 when the
  // list has no rows.
  if (!FDm->RefreshBloodTstDispGrnt(HasRows(ds) ? ds->FieldByName("BLDTDG_ID")->AsInteger() : -1))
    ShowErrorMsg(FDm->ErrMsg());
  dbgEhDispGrnt->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstDataEdt::actPrintDispGrntExecute() {
  // Leaves before the shared report parameters are touched, so a refused request changes nothing
  // in them.
  if (ReportBuildRefused()) return;
  // The report gets the guarantee's id through the global gReportPrm and not as an argument, so it
  // must be set before the report is run.
  gReportPrm.BloodTstDispGrntId = FDm->IBQryBloodTstDispGrnt->FieldByName("BLDTDG_ID")->AsInteger();
  BrindleRunReport(DtMdObj->Database(), cDispGrntReport, 0, QString());
}
