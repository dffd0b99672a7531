/*
 * Edits one service or operation row of a course in a modal dialog, together with the implants
 * that belong to it. ShowModal binds the widgets to the module's operation and implant queries,
 * checks the row's operation against the implant rules and runs the dialog. The implant query
 * follows the operation row, so a new operation is posted before the user enters the implant group
 * or inserts an implant. Look-ups depend on which widget has the focus. Ok posts both queries,
 * whereas cancelling ends the dialog without touching them.
 */
#include "PersCursOpEdt.h"

#include "AppHandlers.h"
#include "AppScale.h"
#include "CursEdtControls.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DBTextExt.h"
#include "DMImage.h"
#include "DMPersCursEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPersCursOpEdt::TfrmPersCursOpEdt(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPersCursOpEdt"));
  setWindowTitle(QStringLiteral("Состав услуг/операций курса лечения"));
  dSrcPrsCsOp = new TDataSource();
  dSrcPrsCsOp->OnDataChange = [this](TDataSource*, TField*) {
    ShowImplText();
    ShowStaffHints();
  };
  dSrcPrsCsOpImpl = new TDataSource();
  BuildControls();
  resize(ScaleValue(720), ScaleValue(520));
  setMinimumSize(size());
}

TfrmPersCursOpEdt::~TfrmPersCursOpEdt() {
  for (TDataSource* s : {dSrcPrsCsOp, dSrcPrsCsOpImpl}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TfrmPersCursOpEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersCursOpEdt*>(box->window())) f->LookupFor(box);
  };
  int row = 0;
  // Columns are fixed: label 0, edit 1, look-up button 2, extra button 3, name text 4. A null
  // extra or name leaves its column empty, as in the staff rows without a name text.
  auto add = [&](const QString& label, QLineEdit* edit, QWidget* extra, QWidget* name) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(NewLookupButton(edit, &onLookup), row, 2);
    if (extra) grid->addWidget(extra, row, 3);
    if (name) grid->addWidget(name, row, 4);
    ++row;
  };
  dbEdEhOperCd = NewKindEdit(this, "dbEdEhOperCd", 1);
  KbdLayoutEngWhileFocused(dbEdEhOperCd);
  dbTxtExtOperName = NewNameText(this, "dbTxtExtOperName", 240);
  add(QStringLiteral("Медицинская услуга:"), dbEdEhOperCd, nullptr, dbTxtExtOperName);
  dbEdEhUslCdJoin = NewKindEdit(this, "dbEdEhUslCdJoin", 2);
  dbTxtExtUslNameJoin = NewNameText(this, "dbTxtExtUslNameJoin", 240);
  add(QStringLiteral("Услуга:"), dbEdEhUslCdJoin, nullptr, dbTxtExtUslNameJoin);
  dbEdEhMdPrsSetDescr = NewKindEdit(this, "dbEdEhMdPrsSetDescr", 3, true);
  btnMdPrsSetClear = NewClearButton(this, "btnMdPrsSetClear");
  add(QStringLiteral("Медперсонал выполнения:"), dbEdEhMdPrsSetDescr, btnMdPrsSetClear, nullptr);
  dbEdEhMdPrsSetDescrDir = NewKindEdit(this, "dbEdEhMdPrsSetDescrDir", 4, true);
  btnMdPrsSetDirClear = NewClearButton(this, "btnMdPrsSetDirClear");
  add(QStringLiteral("Медперсонал назначения:"), dbEdEhMdPrsSetDescrDir, btnMdPrsSetDirClear, nullptr);
  grid->setColumnStretch(4, 1);
  lay->addLayout(grid);

  auto* dates = new QHBoxLayout();
  dbDtTmEdtEhPrsCsOpDtBeg = NewDateEdit(this, "dbDtTmEdtEhPrsCsOpDtBeg");
  dbDtTmEdtEhPrsCsOpDtEnd = NewDateEdit(this, "dbDtTmEdtEhPrsCsOpDtEnd");
  dbEdPrsCsOpCnt = NewKindEdit(this, "dbEdPrsCsOpCnt", 0);
  dates->addWidget(new QLabel(QStringLiteral("Дата нач:"), this));
  dates->addWidget(dbDtTmEdtEhPrsCsOpDtBeg);
  dates->addWidget(new QLabel(QStringLiteral("Дата кон:"), this));
  dates->addWidget(dbDtTmEdtEhPrsCsOpDtEnd);
  dates->addWidget(new QLabel(QStringLiteral("Колич:"), this));
  dates->addWidget(dbEdPrsCsOpCnt);
  dates->addStretch(1);
  lay->addLayout(dates);
  lblImplantReq = new QLabel(this);
  lblImplantReq->setObjectName(QStringLiteral("lblImplantReq"));
  lay->addWidget(lblImplantReq);
  BuildImplGroup();
  lay->addWidget(grBxImpl, 1);

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence());
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  // Alt+F4 belongs to the window manager here.
  actFieldClear = NewWindowAction(this, QStringLiteral("Очистить"), "actFieldClear",
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
  connect(actOk, &QAction::triggered, this, [this] { Run([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, [this] { actCancelExecute(); });
  connect(actLookup, &QAction::triggered, this, [this] { Run([this] { actLookupExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { Run([this] { actFieldClearExecute(); }); });
  for (auto [button, box] : {std::pair{btnMdPrsSetClear, dbEdEhMdPrsSetDescr}, {btnMdPrsSetDirClear, dbEdEhMdPrsSetDescrDir}})
    connect(button, &QToolButton::clicked, this, [this, box = box] { Run([this, box] { ClearFor(box); }); });
  connect(qApp, &QApplication::focusChanged, this, &TfrmPersCursOpEdt::FocusChanged);

  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  auto button = [this, bar](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // In a dialog an auto-default button takes over the Enter key when it gets the focus; turning
    // this off leaves Enter to btnOk.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  btnOk = button(actOk->text(), "btnOk");
  btnOk->setDefault(true);
  btnCancel = button(actCancel->text(), "btnCancel");
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, AppHelpFile() + QStringLiteral("::/PrsCs.htm#PrsCsOpEdt>main")); });
  lay->addLayout(bar);
}

void TfrmPersCursOpEdt::BuildImplGroup() {
  grBxImpl = new QGroupBox(QStringLiteral("Имплантируемое медицинское изделие"), this);
  grBxImpl->setObjectName(QStringLiteral("grBxImpl"));
  auto* lay = new QVBoxLayout(grBxImpl);
  dbNavImpl = new TDBNavigatorExt(grBxImpl);
  dbNavImpl->setObjectName(QStringLiteral("dbNavImpl"));
  const QPair<TDBNavigatorExt::TNavigateBtn, const char*> shown[] = {
      {TDBNavigatorExt::nbInsert, "Новая запись|[Ins]"},
      {TDBNavigatorExt::nbDelete, "Удалить запись|[Ctrl+Del]"},
      {TDBNavigatorExt::nbPost, "Записать|[F2]"},
      {TDBNavigatorExt::nbCancel, "Отменить изменения"}};
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) dbNavImpl->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
  for (const auto& [b, hint] : shown) {
    dbNavImpl->Button(b)->setVisible(true);
    dbNavImpl->Button(b)->setToolTip(QString::fromUtf8(hint));
  }
  // Delete goes without a question here, as the navigator of the group does.
  connect(dbNavImpl, &TDBNavigatorExt::ButtonClicked, this, [this](int b) {
    Run([this, b] {
      // An implant needs its operation row posted first. If that fails, the error has already been
      // reported and the insert is dropped; the other buttons go straight to the dataset.
      if (b == TDBNavigatorExt::nbInsert && !PostNewOperation()) return;
      DataSetNavigate(dSrcPrsCsOpImpl->DataSet(), b);
    });
  });
  lay->addWidget(dbNavImpl, 0, Qt::AlignLeft);
  dbgEhPrsCsOpImpl = new TDBGridEh(grBxImpl);
  dbgEhPrsCsOpImpl->setObjectName(QStringLiteral("dbgEhPrsCsOpImpl"));
  dbgEhPrsCsOpImpl->setProperty(cLookupKindProp, 5);
  connect(dbgEhPrsCsOpImpl, &TDBGridEh::EditButtonClick, this, [this](TField*) {
    Run([this] {
      // actLookupExecute reads the kind from the focused widget, so the grid must have the focus
      // before the call.
      dbgEhPrsCsOpImpl->setFocus();
      actLookupExecute();
    });
  });
  lay->addWidget(dbgEhPrsCsOpImpl, 1);
}

void TfrmPersCursOpEdt::BindControls() {
  TIBQuery* op = FDm->IBqryPrsCsOpEdt();
  TIBQuery* impl = FDm->IBqryPrsCsOpImplEdt();
  dSrcPrsCsOp->SetDataSet(op);
  dSrcPrsCsOpImpl->SetDataSet(impl);
  // The implants follow the module's operation row.
  impl->SetDataSource(FDm->dSrcPrsCsOpEdt());
  const QPair<QWidget*, const char*> binds[] = {
      {dbEdEhOperCd, "OPER_CD"},
      {dbEdEhUslCdJoin, "USL_CD_JOIN"},
      {dbEdEhMdPrsSetDescr, "MDPRSSET_DESCR"},
      {dbEdEhMdPrsSetDescrDir, "MDPRSSET_DESCR_DIR"},
      {dbDtTmEdtEhPrsCsOpDtBeg, "PRSCSOP_DT_BEG"},
      {dbDtTmEdtEhPrsCsOpDtEnd, "PRSCSOP_DT_END"},
      {dbEdPrsCsOpCnt, "PRSCSOP_CNT"}};
  for (const auto& [box, field] : binds) BindBox(box, op, field);
  dbTxtExtOperName->SetField([op] { return FieldText(op, "OPER_NAME"); });
  dbTxtExtUslNameJoin->SetField([op] { return FieldText(op, "USL_NAME_JOIN"); });
  dbgEhPrsCsOpImpl->SetDataSource(dSrcPrsCsOpImpl);
  dbgEhPrsCsOpImpl->ShowOnlyFields(impl, {{"PRSCSOPIMPL_DT", "Дата"},
                                          {"IMPL_CD", "Код изделия"},
                                          {"PRSCSOPIMPL_NMB", "Серийный номер"},
                                          {"IMPL_NAME", "Наименование изделия"}});
  // Only IMPL_CD gets the ellipsis, matching FocusedKind, which allows the implant look-up in that
  // column alone.
  dbgEhPrsCsOpImpl->Column(QStringLiteral("IMPL_CD")).Ellipsis = true;
  dbgEhPrsCsOpImpl->Column(QStringLiteral("IMPL_NAME")).ReadOnly = true;
  dbgEhPrsCsOpImpl->ApplyColumns();
  // Moving between cells does not have to change the widget focus, so the look-up action is also
  // updated when the current cell changes. UniqueConnection keeps a repeated ShowModal from
  // connecting twice; it works with a member function but not with a lambda.
  if (QItemSelectionModel* sel = dbgEhPrsCsOpImpl->selectionModel())
    connect(sel, &QItemSelectionModel::currentChanged, this, &TfrmPersCursOpEdt::UpdateLookupAction, Qt::UniqueConnection);
  for (QWidget* w : {static_cast<QWidget*>(dbEdEhOperCd), static_cast<QWidget*>(dbEdEhUslCdJoin)}) SetReqColors(w);
  ShowStaffHints();
}

// Returns Rejected at once when no module is set. If CheckOperImpl refuses the row's operation and
// start date, the module's last error is thrown before the dialog appears, so the caller must
// expect an exception.
int TfrmPersCursOpEdt::ShowModal() {
  if (!FDm) return QDialog::Rejected;
  BindControls();
  TIBQuery* op = FDm->IBqryPrsCsOpEdt();
  if (!FDm->CheckOperImpl(op->FieldByName(QStringLiteral("OPER_ID"))->AsInteger(),
                          op->FieldByName(QStringLiteral("PRSCSOP_DT_BEG"))->AsDate()))
    throw Exception(FDm->LastError());
  ShowImplText();
  dbDtTmEdtEhPrsCsOpDtBeg->setFocus();
  UpdateLookupAction();
  return exec();
}

void TfrmPersCursOpEdt::ShowImplText() {
  lblImplantReq->setText(FDm && FDm->IsImplReq() ? QStringLiteral("Требуется ввод имплантируемого изделия!")
                                                 : QStringLiteral("Ввод имплантируемого изделия не требуется"));
}

void TfrmPersCursOpEdt::ShowStaffHints() {
  for (QLineEdit* e : {dbEdEhMdPrsSetDescr, dbEdEhMdPrsSetDescrDir}) e->setToolTip(e->text());
}

int TfrmPersCursOpEdt::FocusedKind() const {
  // The focus may be on a child of the widget that carries the kind, such as a cell editor in the
  // grid, so the search climbs the parents. Reaching the dialog itself means no look-up.
  const QWidget* w = focusWidget();
  while (w && w != this && !w->property(cLookupKindProp).isValid()) w = w->parentWidget();
  if (!w || w == this) return 0;
  const int kind = w->property(cLookupKindProp).toInt();
  // Other kinds count as they are. In the implant grid the column decides too: with IMPL_CD
  // selected the result is 5, with PRSCSOPIMPL_DT it is 0.
  if (kind != 5) return kind;
  const TField* f = dbgEhPrsCsOpImpl->SelectedField();
  return f && f->FieldName() == QLatin1String("IMPL_CD") ? 5 : 0;
}

void TfrmPersCursOpEdt::UpdateLookupAction() { actLookup->setEnabled(FocusedKind() != 0); }

void TfrmPersCursOpEdt::FocusChanged(QWidget* old, QWidget* now) {
  // Giving the focus back or showing an error can change the focus again while this method is
  // still running. The flag makes such nested calls return at once; otherwise a failing post could
  // be tried again from within itself.
  if (FInFocusChange || !FDm) return;
  FInFocusChange = true;
  if (old == dbEdEhOperCd) ShowImplText();
  // True only when the focus crosses into the implant group from outside. Going from a date box to
  // the grid counts; going from the grid to its navigator does not.
  const bool intoImpl = now && grBxImpl->isAncestorOf(now) && !(old && grBxImpl->isAncestorOf(old));
  // If the new operation cannot be posted, the focus returns to where it came from; with no old
  // widget it stays in the group.
  if (intoImpl && !PostNewOperation() && old) old->setFocus();
  UpdateLookupAction();
  FInFocusChange = false;
}

// Tells whether the operation row can take implants. A row not in dsInsert gives true without
// being posted. A failure is reported here and not thrown, because FocusChanged calls this outside
// Run.
bool TfrmPersCursOpEdt::PostNewOperation() {
  TIBQuery* op = FDm->IBqryPrsCsOpEdt();
  if (op->State() != dsInsert) return true;
  try {
    op->Post();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TfrmPersCursOpEdt::LookupFor(QWidget* box) {
  box->setFocus();
  actLookupExecute();
}

void TfrmPersCursOpEdt::actLookupExecute() {
  if (!FDm) return;
  if (const int kind = FocusedKind()) FDm->ExecOpLookup(kind);
}

void TfrmPersCursOpEdt::ClearFor(QWidget* box) {
  box->setFocus();
  TIBQuery* op = FDm->IBqryPrsCsOpEdt();
  // These boxes show a description, while the value to clear is the ID: dbEdEhMdPrsSetDescr clears
  // MDPRSSET_ID, the other one MDPRSSET_ID_DIR. Returning here keeps the generic clearing away
  // from the description field.
  if (box == dbEdEhMdPrsSetDescr || box == dbEdEhMdPrsSetDescrDir) {
    DataSetSetMode(op, 2);
    op->FieldByName(box == dbEdEhMdPrsSetDescr ? QStringLiteral("MDPRSSET_ID") : QStringLiteral("MDPRSSET_ID_DIR"))->Clear();
    return;
  }
  ClearDbControlField(box);
}

void TfrmPersCursOpEdt::actFieldClearExecute() {
  if (QWidget* w = focusWidget()) ClearFor(w);
}

void TfrmPersCursOpEdt::actOkExecute() {
  if (!FDm) return;
  // The text still in the focused editor goes to its field first.
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  // The implant row is posted first: the operation row's post keeps its
  // key, so the implants and their pending rows stay; then they are detached.
  TIBQuery* impl = FDm->IBqryPrsCsOpImplEdt();
  // Only a query being edited or inserted is posted. If either Post throws, Run reports it and
  // accept() is not reached, so the dialog stays open and the implants stay attached.
  for (TDataSet* ds : {static_cast<TDataSet*>(impl), static_cast<TDataSet*>(FDm->IBqryPrsCsOpEdt())})
    if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Post();
  impl->SetDataSource(nullptr);
  accept();
}

// Calls done() directly, because reject() is overridden to come back here and calling it would
// recurse without end.
void TfrmPersCursOpEdt::actCancelExecute() { done(QDialog::Rejected); }

// QDialog calls reject() when its window is closed by the user, so that takes the same path as the
// Cancel button.
void TfrmPersCursOpEdt::reject() { actCancelExecute(); }

// Turns a standard exception from a handler into an error report, so it does not escape into Qt.
// The remaining steps of that handler are skipped.
void TfrmPersCursOpEdt::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}
