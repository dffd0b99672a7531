/*
 * Runs the insurance company window over a data module of its own, extending the pattern form with
 * a panel for region, address and bank, with lookups and with a contract command. User commands
 * pass through Guarded, which reports exceptions and then updates the buttons. Dataset events lead
 * to the same UpdateOwnActions, so panel and buttons follow the current row. Grid columns are
 * edited in place, whereas address and bank go through a memo dialog that posts at once.
 */
#include "RefInsCmp.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "AppHandlers.h"
#include "CntrctForm.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefInsCmp.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MemoEdit.h"
#include "UnPerson.h"
#include "VantrelProc.h"

namespace {
const QColor cInfoGreen(0, 128, 0);
const QColor cInfoBack(0xFF, 0xFF, 0xE1);
const QColor cNavy(0, 0, 128);
constexpr int cInsCmpLstReport = 53;

QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  return e;
}
}  // namespace

TfrmRefInsCmp::TfrmRefInsCmp(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Страховая компания"));
  resize(930, 574);
  SetHelpContext(110);
  // The module must exist before UseGridOver takes its query, and the constructor goes on to use
  // its data source for the events.
  DtMdRefInsCmp = new TDtMdRefInsCmp(this, gDtMdRef->DtMdObj);
  FPerson = new TPerson(gDtMdRef->DtMdObj);
  UseGridOver(DtMdRefInsCmp->IBqryInsCmp, QString());  // the own refresh locates INSC_CD
  // Another name for the grid the pattern form already has, not a second grid.
  dbgEhInsCmp = GridEh;
  dbgEhInsCmp->setObjectName(QStringLiteral("dbgEhInsCmp"));
  dbgEhInsCmp->setProperty("tag", 1);
  dbgEhInsCmp->SortOnTitleClick = true;
  ShowColumns({{"RGN_CD", "Код рег"},
               {"INSC_CDE", "Код СМО"},
               {"INSC_CDE_PRVLG", "Код для льгот"},
               {"INSC_NAME", "Наименование"},
               {"INSC_OKPO", "ОКПО"},
               {"INSC_OGRN", "ОГРН"},
               {"INSC_DT_BEG", "Дата нач"},
               {"INSC_DT_END", "Дата кон"},
               {"C_INSC_DLG_DESCR", "Код СМО делегата"},
               {"RGN_OKATO", "ОКАТО"}});
  dbgEhInsCmp->Column("RGN_CD").Color = cInfoBack;
  dbgEhInsCmp->Column("C_INSC_DLG_DESCR").Color = cInfoBack;
  // The delegate's description cannot be typed; it changes through the lookup or the clear
  // command, which write the delegate fields behind it.
  dbgEhInsCmp->Column("C_INSC_DLG_DESCR").ReadOnly = true;
  dbgEhInsCmp->Column("RGN_OKATO").ReadOnly = true;
  dbgEhInsCmp->Column("RGN_OKATO").Color = palette().color(QPalette::Button);
  // Only the text colour is set here. A cell without a field gets an empty name, matches no column
  // and keeps its default.
  dbgEhInsCmp->OnGetCellParams = [](TDBGridEh*, int, TField* f, TDBGridEh::TCellParams& p) {
    const QString name = f ? f->FieldName() : QString();
    if (name == QLatin1String("RGN_CD") || name == QLatin1String("C_INSC_DLG_DESCR")) p.Text = cInfoGreen;
    if (name == QLatin1String("RGN_OKATO")) p.Text = cNavy;
  };

  auto* below = new QWidget(pnlClient);
  auto* grid = new QGridLayout(below);
  grid->setContentsMargins(4, 2, 4, 2);
  lblRgnDescr = new QLabel(below);
  grid->addWidget(new QLabel(QStringLiteral("Регион:"), below), 0, 0);
  grid->addWidget(lblRgnDescr, 0, 1, 1, 2);
  edAddr = ReadOnlyEdit(below);
  edBank = ReadOnlyEdit(below);
  btnAddr = new QToolButton(below);
  btnBank = new QToolButton(below);
  grid->addWidget(new QLabel(QStringLiteral("Адрес:"), below), 1, 0);
  grid->addWidget(edAddr, 1, 1);
  grid->addWidget(btnAddr, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Банк:"), below), 2, 0);
  grid->addWidget(edBank, 2, 1);
  grid->addWidget(btnBank, 2, 2);
  for (QToolButton* b : {btnAddr, btnBank}) b->setText(QStringLiteral("..."));
  ClientLayout()->addWidget(below);

  actCntrct = new QAction(QStringLiteral("Договор"), this);
  actCntrct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
  addAction(actCntrct);
  toolBarButtns->addAction(actCntrct);
  dbgEhInsCmp->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhInsCmp->addAction(actCntrct);

  // Each command goes through Guarded, so an exception is reported here and does not escape into
  // Qt's event handling.
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { Guarded([this] { FieldClearExecute(); }); });
  connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { actPrintExecute(); }); });
  connect(actCntrct, &QAction::triggered, this, [this] { Guarded([this] { actCntrctExecute(); }); });
  connect(btnAddr, &QToolButton::clicked, this, [this] { Guarded([this] { EditAddrExecute(); }); });
  connect(btnBank, &QToolButton::clicked, this, [this] { Guarded([this] { EditBankExecute(); }); });
  // Both events are needed: moving to another row changes the texts, while entering or leaving an
  // edit changes which buttons may be used.
  DtMdRefInsCmp->dSrcInsCmp->OnDataChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
  DtMdRefInsCmp->dSrcInsCmp->OnStateChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
  // Sets the first state directly, without waiting for a dataset event.
  UpdateOwnActions();
}

TfrmRefInsCmp::~TfrmRefInsCmp() {
  // The handlers hold this form's pointer. They are removed first, so that a dataset event during
  // the rest of the teardown cannot reach a partly destroyed form.
  DtMdRefInsCmp->dSrcInsCmp->OnDataChange = nullptr;
  DtMdRefInsCmp->dSrcInsCmp->OnStateChange = nullptr;
  delete FPerson;
}

void TfrmRefInsCmp::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Runs after a failure too, since the work may have changed the dataset before it threw.
  UpdateOwnActions();
}

bool TfrmRefInsCmp::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return DtMdRefInsCmp->RefreshInsCmp(keyValue, paramValue, orderBy);
}

// The pattern form finishes its part before the module closes the query.
void TfrmRefInsCmp::CloseDataSet() {
  TfrmRefPattern::CloseDataSet();
  DtMdRefInsCmp->CloseInsCmp();
}

// Two conditions are kept apart: rows decides whether there is anything to show, browse whether a
// command may start. During an edit the texts therefore stay visible while the buttons are
// disabled; with no rows the texts are emptied.
void TfrmRefInsCmp::UpdateOwnActions() {
  TDataSet* ds = DtMdRefInsCmp->IBqryInsCmp;
  const bool rows = ds->Active() && !ds->IsEmpty();
  const bool browse = rows && ds->State() == dsBrowse;
  btnAddr->setEnabled(browse);
  btnBank->setEnabled(browse);
  // A contract also needs all row changes to be applied, so pending updates disable it even in
  // browse state.
  actCntrct->setEnabled(browse && !ds->UpdatesPending() && CntrctFormAvailable());
  actCntrct->setToolTip(CntrctFormAvailable() ? QString() : QStringLiteral("Функция не реализована"));
  lblRgnDescr->setText(rows ? ds->FieldByName(QStringLiteral("C_RGN_DESCR"))->AsString() : QString());
  edAddr->setText(rows ? ds->FieldByName(QStringLiteral("INSC_ADDR"))->AsString() : QString());
  edBank->setText(rows ? ds->FieldByName(QStringLiteral("INSC_BANK"))->AsString() : QString());
}

// The lookups work in the grid's region and delegate columns.
void TfrmRefInsCmp::actLookupUpdate() {
  // The base update runs first because the line below replaces its result for this action.
  TfrmRefPattern::actLookupUpdate();
  const TField* f = dbgEhInsCmp->hasFocus() ? dbgEhInsCmp->SelectedField() : nullptr;
  actLookup->setEnabled(f && (f->FieldName() == QLatin1String("RGN_CD") ||
                              f->FieldName() == QLatin1String("C_INSC_DLG_DESCR")));
}

void TfrmRefInsCmp::actLookupExecute() {
  // The state is worked out again, as focus or column may have moved since the last update.
  // Passing this test also proves that SelectedField is not null below.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  Word keyIdx = 0;
  QString caption;
  if (dbgEhInsCmp->SelectedField()->FieldName() == QLatin1String("RGN_CD")) {
    TIBQuery* q = gDtMdLookup->GetRgnLookupQry(keyIdx, caption);
    ShowLookupEhForField(MainDataSet, QStringLiteral("RGN_CD"), q, false, keyIdx, QStringLiteral("Регион"));
  } else {
    TIBQuery* q = gDtMdLookup->GetInsCmpLookupQry(keyIdx, caption);
    // The choice goes into INSC_ID_DLG, not into the selected column, which only displays the
    // delegate.
    ShowLookupEhForField(MainDataSet, QStringLiteral("INSC_ID_DLG"), q, false, keyIdx,
                         QStringLiteral("Страховая компания"));
  }
}

void TfrmRefInsCmp::FieldClearExecute() {
  TDataSet* ds = MainDataSet;
  const TField* f = dbgEhInsCmp->hasFocus() ? dbgEhInsCmp->SelectedField() : nullptr;
  if (!f || !ds->Active() || ds->IsEmpty()) return;
  const QString name = f->FieldName();
  // Only the two dates and the delegate can be cleared; for other columns the command ends before
  // the row is put into edit.
  if (name != QLatin1String("INSC_DT_BEG") && name != QLatin1String("INSC_DT_END") &&
      name != QLatin1String("C_INSC_DLG_DESCR"))
    return;
  DataSetEnsureEdit(ds);
  if (name == QLatin1String("C_INSC_DLG_DESCR")) {
    // The delegate is held in three fields, which are cleared together so that no part of the old
    // reference remains. The row is left in edit, not posted.
    ds->FieldByName(QStringLiteral("INSC_ID_DLG"))->Clear();
    ds->FieldByName(QStringLiteral("RGN_CD_DLG"))->Clear();
    ds->FieldByName(QStringLiteral("INSC_CD_DLG"))->Clear();
  } else {
    ds->FieldByName(name)->Clear();
  }
}

// Edits one long text field of the current row and saves it immediately. It works only from browse
// state, so its Post cannot also save an edit the user has begun in the grid.
void TfrmRefInsCmp::EditMemo(const QString& field, const QString& caption, int limit) {
  TDataSet* ds = DtMdRefInsCmp->IBqryInsCmp;
  if (!ds->Active() || ds->IsEmpty() || ds->State() != dsBrowse) return;
  std::unique_ptr<TfrmMemoEdit> dlg(TFormBase::Create<TfrmMemoEdit>(this));
  dlg->setWindowTitle(caption);
  dlg->SetMemoText(ds->FieldByName(field)->AsString());
  if (dlg->exec() != QDialog::Accepted) return;
  // The edit starts only after the dialog is accepted, so Cancel leaves the row untouched.
  ds->Edit();
  // Text over the limit is cut at the end: with a limit of 5, "abcdefg" would be stored as
  // "abcde".
  ds->FieldByName(field)->SetAsString(dlg->MemoText.left(limit));
  ds->Post();
}

void TfrmRefInsCmp::EditAddrExecute() { EditMemo(QStringLiteral("INSC_ADDR"), QStringLiteral("Адрес страховой компании"), cAddrLen); }

void TfrmRefInsCmp::EditBankExecute() {
  EditMemo(QStringLiteral("INSC_BANK"), QStringLiteral("Описание расчетного счета и банка"), cBankLen);
}

void TfrmRefInsCmp::actCntrctExecute() {
  // Refreshes the state before testing it, so the command relies on the present row and pending
  // updates, not on an earlier event.
  UpdateOwnActions();
  if (!actCntrct->isEnabled()) return;
  TCntrctCustomer customer{2, DtMdRefInsCmp->IBqryInsCmp->FieldByName(QStringLiteral("INSC_CD"))->AsInteger(), QString()};
  // Fills the description in place, so it must come before customer is passed on.
  DtMdRefInsCmp->GetInsCmpDescr(customer.Descr);
  OpenCntrctForm(this, CntrctForm, actCntrct->text() + QStringLiteral(" (СМО)"), FPerson, customer);
}

void TfrmRefInsCmp::actPrintExecute() {
  VantrelRunReport(gDtMdRef->DtMdObj->Database(), cInsCmpLstReport, 0);
}

void TfrmRefInsCmp::closeEvent(QCloseEvent* event) {
  // Windows owned by this one are closed first; if one refuses, the event is ignored and this
  // window stays open with its dataset.
  if (!CloseOwnedForms(this)) return event->ignore();
  TfrmRefPattern::closeEvent(event);
}
