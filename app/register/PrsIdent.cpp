/*
 * Loads a protocol file of patient identification into a query and an answer data set, shows the
 * current row of each side by side and carries the answers over to the patient database. LoadFile
 * fills both sets, writes the returned codes for every row, clears the marks of patients that
 * already match and rebuilds the error filter. Substitution then runs for one row or for the whole
 * set, both through SubstituteRow. Long loops switch off the controls and the answer view, and
 * each of them has to switch both back on.
 */
#include "PrsIdent.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMPrsIdent.h"
#include "DMXML.h"
#include "DMObj.h"
#include "OperationLock.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Pers.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

namespace {
constexpr int cHelpContext = 660;
const QColor cSubstitutableColor(255, 255, 204);

// Looks for the codes anywhere in the text, since ERR_CD_SET may hold several: "201,206" passes
// because of 206, "201" alone does not. The row colour, the single substitution and the group one
// all rely on this test.
bool HasSubstitutableCode(const QString& codes) {
  return codes.contains(QLatin1String("202")) || codes.contains(QLatin1String("206"));
}

// A value list: one "name=value" line per row of the two columns.
QTableWidget* NewValueList(QWidget* parent, const QString& name) {
  auto* t = new QTableWidget(0, 2, parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels({QStringLiteral("Поле"), QStringLiteral("Значение")});
  t->horizontalHeader()->setStretchLastSection(true);
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return t;
}

// The table owns its cells and setItem deletes the one it replaces, so the list can be refilled
// without clearing it.
void FillValueList(QTableWidget* list, const QList<QPair<QString, QString>>& lines) {
  list->setRowCount(int(lines.size()));
  for (int i = 0; i < lines.size(); ++i) {
    list->setItem(i, 0, new QTableWidgetItem(lines[i].first));
    list->setItem(i, 1, new QTableWidgetItem(lines[i].second));
  }
}

// A closed or empty data set gives an empty text, which lets the value lists be drawn before any
// file is loaded.
QString FieldText(TDataSet* ds, const char* name) {
  if (!ds->Active() || ds->IsEmpty()) return QString();
  return ds->FieldByName(QLatin1String(name))->DisplayText();
}
}  // namespace

TfrmPrsIdent::TfrmPrsIdent(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrsIdent"));
  setWindowTitle(QStringLiteral("Идентификация пациента"));
  setWindowFlag(Qt::WindowMinMaxButtonsHint);
  // The window destroys itself on closing, so no pointer to it may be kept beyond that.
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(cHelpContext);
  // Placed at the left edge, as far down as the owner's window is high: with an owner 120 pixels
  // high the window starts at y = 120, without one at the top.
  move(0, owner && owner->window() ? owner->window()->height() : 0);
  resize(784, 462);

  DtMdXML = new TDtMdXML(this);
  // Both data sets must exist before the sources below are built on them.
  DtMdXML->CreatePrsIdentQryDS();
  DtMdXML->CreatePrsIdentAnswDS();
  dSrcPrsIdentQry = new TDataSource(DtMdXML->clDSPrsIdentQry);
  dSrcPrsIdentQry->AutoEdit = false;
  dSrcPrsIdentAnsw = new TDataSource(DtMdXML->clDSPrsIdentAnsw);
  dSrcPrsIdentAnsw->AutoEdit = false;
  dSrcPrsIdentQry->OnDataChange = [this](TDataSource* src, TField*) {
    ShowQryValues();
    StatusBarShowState(StatusBar, 1, src->DataSet());
    UpdateActions();
  };
  dSrcPrsIdentAnsw->OnDataChange = [this](TDataSource*, TField*) {
    // The loops over the query rows turn FAnswViewOn off, otherwise the answer list would be
    // refilled and compared again at each step.
    if (FAnswViewOn) ShowAnswValues();
  };

  actLoadData = NewWindowAction(this, QStringLiteral("Загрузить"), "actLoadData", {});
  actRefresh = NewWindowAction(this, QStringLiteral("Обновить"), "actRefresh", {});
  actPrsSetUpdate = NewWindowAction(this, QStringLiteral("Подставить"), "actPrsSetUpdate", {});
  actPrsSetUpdate->setToolTip(QStringLiteral("Подставить данные полиса для всех пациентов"));
  actPrsLocate = NewWindowAction(this, QStringLiteral("Найти в БД"), "actPrsLocate", {});
  actPrsUpdate = NewWindowAction(this, QStringLiteral("Подставить данные для пациента"), "actPrsUpdate", {});
  connect(actLoadData, &QAction::triggered, this, [this] { RunClick([this] { actLoadDataExecute(); }); });
  connect(actRefresh, &QAction::triggered, this, [this] { RunClick([this] { actRefreshExecute(); }); });
  connect(actPrsSetUpdate, &QAction::triggered, this, [this] { RunClick([this] { actPrsSetUpdateExecute(); }); });
  connect(actPrsLocate, &QAction::triggered, this, [this] { RunClick([this] { actPrsLocateExecute(); }); });
  connect(actPrsUpdate, &QAction::triggered, this, [this] { RunClick([this] { actPrsUpdateExecute(); }); });

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  ToolBar = new QToolBar(this);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* a : {actLoadData, actRefresh, actPrsSetUpdate}) ToolBar->addAction(a);
  lay->addWidget(ToolBar);

  auto* prm = new QHBoxLayout();
  prm->addWidget(new QLabel(QStringLiteral("Формат даты:"), this));
  rdGrpDateFormat = new QButtonGroup(this);
  // The button ids are 0 for ГГГГ-ММ-ДД and 1 for ДД.ММ.ГГГГ. LoadFile hands the checked id
  // straight to the XML load, so the order of the captions is part of its meaning.
  int id = 0;
  for (const char* caption : {"ГГГГ-ММ-ДД", "ДД.ММ.ГГГГ"}) {
    auto* rb = new QRadioButton(QString::fromUtf8(caption), this);
    rdGrpDateFormat->addButton(rb, id++);
    prm->addWidget(rb);
  }
  rdGrpDateFormat->button(0)->setChecked(true);
  prm->addSpacing(20);
  prm->addWidget(new QLabel(QStringLiteral("Фильтр:"), this));
  cmbBxErr = new QComboBox(this);
  cmbBxErr->setObjectName(QStringLiteral("cmbBxErr"));
  cmbBxErr->setMinimumWidth(300);
  // This signal comes only from a choice by the user. Code that sets the index, as LoadFile does,
  // has to call cmbBxErrChange itself.
  connect(cmbBxErr, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxErrChange(); }); });
  prm->addWidget(cmbBxErr, 1);
  lay->addLayout(prm);

  auto* split = new QSplitter(Qt::Vertical, this);
  auto* top = new QSplitter(Qt::Horizontal, split);
  auto* grBxQry = new QGroupBox(QStringLiteral("Данные запроса"), top);
  auto* qryLay = new QHBoxLayout(grBxQry);
  dbgEhPrsIdentQry = new TDBGridEh(grBxQry);
  dbgEhPrsIdentQry->setObjectName(QStringLiteral("dbgEhPrsIdentQry"));
  dbgEhPrsIdentQry->SetReadOnly(true);
  dbgEhPrsIdentQry->SortOnTitleClick = true;
  std::vector<std::pair<QString, QString>> cols;
  for (const char* f : {"ID_PAC", "FAM", "IM", "OT", "DR", "W", "MR", "DATA_USL", "VPOLIS", "SPOLIS", "NPOLIS", "SMO",
                        "SMO_OGRN", "SMO_OK", "DOCTYPE", "DOCNUM", "SNILS", "ERR_CD_SET"})
    cols.emplace_back(QString::fromLatin1(f), QString::fromLatin1(f));
  dbgEhPrsIdentQry->ShowOnlyFields(DtMdXML->clDSPrsIdentQry, cols);
  dbgEhPrsIdentQry->SetDataSource(dSrcPrsIdentQry);
  dbgEhPrsIdentQry->OnGetCellParams = [this](TDBGridEh*, int row, TField*, TDBGridEh::TCellParams& p) {
    TDataSet* q = DtMdXML->clDSPrsIdentQry;
    // The grid may ask about a row the data set does not have at that moment. The value is read by
    // row number, so painting does not move the current record.
    if (row < 0 || row >= q->RecordCount()) return;
    if (HasSubstitutableCode(VarToStrNullEmpty(q->RowValue(row, q->FieldByName(QStringLiteral("ERR_CD_SET"))->Index()))))
      p.Background = cSubstitutableColor;
  };
  pmnQry = new QMenu(this);
  pmnQry->addAction(actPrsLocate);
  pmnQry->addAction(actPrsUpdate);
  dbgEhPrsIdentQry->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgEhPrsIdentQry, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmnQry->popup(dbgEhPrsIdentQry->viewport()->mapToGlobal(pos)); });
  qryLay->addWidget(dbgEhPrsIdentQry, 3);
  valLstEdtQry = NewValueList(grBxQry, QStringLiteral("valLstEdtQry"));
  qryLay->addWidget(valLstEdtQry, 1);
  auto* grBxAnsw = new QGroupBox(QStringLiteral("Ответ"), top);
  auto* answLay = new QVBoxLayout(grBxAnsw);
  valLstEdtAnsw = NewValueList(grBxAnsw, QStringLiteral("valLstEdtAnsw"));
  answLay->addWidget(valLstEdtAnsw);
  auto* grBxLog = new QGroupBox(QStringLiteral("Журнал"), split);
  auto* logLay = new QVBoxLayout(grBxLog);
  memLog = new QPlainTextEdit(grBxLog);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setReadOnly(true);
  logLay->addWidget(memLog);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  lay->addWidget(split, 1);

  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  // Panel 0 shows the loaded file, panel 1 the state of the query data set and panel 2 the number
  // of rows under the filter.
  for (int w : {600, 90, 50}) StatusBar->AddPanel(w);
  for (int i = 0; i < 3; ++i) StatusBarSetText(StatusBar, i, QString());
  lay->addWidget(StatusBar);

  UpdateActions();
}

// The order matters. The grid is a child widget and outlives this body, so it lets go of its
// source first. The sources go before the data sets are closed, so that closing no longer calls
// back into the window.
TfrmPrsIdent::~TfrmPrsIdent() {
  dbgEhPrsIdentQry->SetDataSource(nullptr);
  delete dSrcPrsIdentQry;
  delete dSrcPrsIdentAnsw;
  DtMdXML->clDSPrsIdentQry->Close();
  DtMdXML->clDSPrsIdentAnsw->Close();
}

// Null until the window has been given its database object.
TIBDatabase* TfrmPrsIdent::PrsIdentDb() const { return DtMdObj ? DtMdObj->Database() : nullptr; }

TDtMdPrsIdent* TfrmPrsIdent::Ident() {
  // Made on first use: the database object is given after construction.
  if (!DtMdPrsIdent) DtMdPrsIdent = new TDtMdPrsIdent(this, DtMdObj);
  return DtMdPrsIdent;
}

bool TfrmPrsIdent::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) {
    ActivateToolButton();
    // Checked again on each activation, as the user may have been working in other windows in
    // between.
    UpdateActions();
  }
  return done;
}

// ---------------------------------------------------------------- actions

void TfrmPrsIdent::UpdateActions() {
  TDataSet* q = DtMdXML->clDSPrsIdentQry;
  const bool rows = q->Active() && !q->IsEmpty();
  actRefresh->setEnabled(rows);
  actPrsLocate->setEnabled(rows);
  actPrsUpdate->setEnabled(rows && RowSubstitutable());
  // Group substitution is offered only under the filter "000", which shows all rows, so the user
  // does not start it while looking at a part of the set.
  actPrsSetUpdate->setEnabled(rows && DtMdXML->PrsIdentErrCd() == QLatin1String("000"));
}

bool TfrmPrsIdent::RowSubstitutable() const {
  return HasSubstitutableCode(FieldText(DtMdXML->clDSPrsIdentQry, "ERR_CD_SET"));
}

// Override cursors form a stack in Qt: each disabling pushes one and each enabling pops one. Calls
// must therefore come in pairs, off and then on, or the wait cursor stays or another one is lost.
void TfrmPrsIdent::SetControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{ToolBar, cmbBxErr, dbgEhPrsIdentQry}) w->setEnabled(enabled);
  if (enabled) QApplication::restoreOverrideCursor();
  else QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Made once and kept, so the dialog reopens where the user left it; gPrivDir only sets the
// starting directory.
QFileDialog* TfrmPrsIdent::OpenDialog() {
  if (!FOpenDialog) {
    FOpenDialog = new QFileDialog(this);
    FOpenDialog->setNameFilters({QStringLiteral("XML файл (*.xml *.XML)"), QStringLiteral("Все файлы (*)")});
    FOpenDialog->setDefaultSuffix(QStringLiteral("XML"));
    FOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    FOpenDialog->setFileMode(QFileDialog::ExistingFile);
    if (!gPrivDir.isEmpty()) FOpenDialog->setDirectory(gPrivDir);
  }
  return FOpenDialog;
}

void TfrmPrsIdent::actLoadDataExecute() {
  QFileDialog* dlg = OpenDialog();
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return;
  LoadFile(dlg->selectedFiles().first());
}

// Returns false when the name is wrong, the lock is refused or the load fails. The name is
// compared in upper case, so "sm12_prot.xml" is accepted, while "xsm_prot.xml" is turned down for
// its first letters.
bool TfrmPrsIdent::LoadFile(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName().toUpper();
  if (!name.startsWith(QLatin1String("SM")) || !name.contains(QLatin1String("_PROT"))) {
    ShowErrorMsg(QStringLiteral("Имя файла протокола должно начинаться символами 'SM' и содержать символы '_PROT'"));
    return false;
  }
  // The load reads the answers and writes their codes under the window's
  // lock, taken first: a refusal leaves the window as it was.
  std::optional<TOperationLockHold> lock(std::in_place, PrsIdentDb(), 'F', 0, QStringLiteral("TfrmPrsIdent"));
  if (lock->Refused()) return false;
  StatusBarSetText(StatusBar, 0, QStringLiteral("Файл: %1").arg(fileName));
  TDataSet* q = DtMdXML->clDSPrsIdentQry;
  // The list starts with the entry for all rows and is handed to the load along with the data
  // sets. Each entry begins with its three-character code, which cmbBxErrChange cuts out again.
  ErrLst = QStringList{QStringLiteral("000, Все")};
  memLog->clear();
  FAnswViewOn = false;
  SetControlsEnabled(false);
  bool ok = false;
  try {
    ok = DtMdXML->LoadPrsIdentXml(fileName, DtMdXML->clDSPrsIdentQry, ErrLst, rdGrpDateFormat->checkedId(),
                                  DtMdXML->clDSPrsIdentAnsw);
    if (!ok) {
      // The lock is released before the message, so other workstations do not wait while the user
      // reads it. The controls come on for the message and go off again only to match the enabling
      // at the end.
      lock.reset();
      SetControlsEnabled(true);
      ShowErrorMsg(DtMdXML->LastError());
      SetControlsEnabled(false);
    } else {
      // The fund's identifier and answer code of every queried patient.
      // Written under the window's lock: another workstation's substitution is not interleaved.
      QStringList log;
      // Tells the identification module that this window already holds the lock for the writes in
      // the loop. It must be taken back on the exception path as well, since the lock is gone
      // afterwards and later writes have to take their own.
      Ident()->SetKindHeld(true);
      try {
        for (q->First(); !q->Eof(); q->Next()) Ident()->UpdatePrsIdntCodes(q, DtMdXML->clDSPrsIdentAnsw, log);
      } catch (...) {
        Ident()->SetKindHeld(false);
        throw;
      }
      Ident()->SetKindHeld(false);
      lock.reset();
      AddLog(log);
      SetControlsEnabled(true);
      // The refresh has its own pair of disabling and enabling, so the controls are switched on
      // before it and off after it to keep the count even.
      actRefreshExecute();
      SetControlsEnabled(false);
      QStringList sorted = ErrLst;
      // Sorting as text keeps "000, Все" at the top, so index 0 below selects all rows.
      sorted.sort();
      cmbBxErr->clear();
      cmbBxErr->addItems(sorted);
      cmbBxErr->setCurrentIndex(0);
      cmbBxErrChange();
      q->First();
    }
  } catch (...) {
    // Resetting an optional that is already empty does nothing, so this also fits a failure that
    // came after the lock was released.
    lock.reset();
    SetControlsEnabled(true);
    FAnswViewOn = true;
    throw;
  }
  FAnswViewOn = true;
  SetControlsEnabled(true);
  ShowQryValues();
  ShowAnswValues();
  UpdateActions();
  return ok;
}

// Goes through the rows and drops the error mark of each one whose answer now leads to a patient
// in the database. Rows without a mark, or without a patient found, stay as they are.
void TfrmPrsIdent::actRefreshExecute() {
  TDataSet* q = DtMdXML->clDSPrsIdentQry;
  if (!q->Active() || q->IsEmpty()) return;
  SetControlsEnabled(false);
  // The former value is kept instead of assuming true: during LoadFile the view is already off and
  // has to stay off until the load is finished.
  const bool answOn = std::exchange(FAnswViewOn, false);
  // The loop moves the current record, so the patient's id is remembered to return to the same
  // row.
  const QVariant current = q->FieldByName(QStringLiteral("ID_PAC"))->Value();
  try {
    for (q->First(); !q->Eof(); q->Next()) {
      QVariant prsCd;
      Ident()->FindPrsByAnswer(DtMdXML->clDSPrsIdentAnsw, prsCd);
      if (!VarIsClear(prsCd) && !q->FieldByName(QStringLiteral("ERR_CD_SET"))->IsNull()) DtMdXML->ClearPrsIdentErr();
    }
    q->Locate(QStringLiteral("ID_PAC"), current);
  } catch (const std::exception& e) {
    // The error is shown here and not passed on, so the lines below still bring back the view and
    // the controls.
    AppHandleException(this, e);
  }
  DtMdXML->clDSPrsIdentQryAfterScroll(q);
  FAnswViewOn = answOn;
  SetControlsEnabled(true);
  ShowAnswValues();
  dbgEhPrsIdentQry->viewport()->update();
  UpdateActions();
}

void TfrmPrsIdent::cmbBxErrChange() {
  const int i = cmbBxErr->currentIndex();
  // No choice or the first entry means all rows; otherwise an entry such as "206, ..." gives the
  // filter code "206".
  DtMdXML->SetPrsIdentErrCd(i <= 0 ? QStringLiteral("000") : cmbBxErr->currentText().left(3));
  // Counted after the filter is set, so the panel shows the rows that passed it.
  StatusBarSetText(StatusBar, 2, QString::number(DtMdXML->clDSPrsIdentQry->RecordCount()));
  ShowQryValues();
  ShowAnswValues();
  UpdateActions();
}

void TfrmPrsIdent::actPrsLocateExecute() {
  TDataSet* q = DtMdXML->clDSPrsIdentQry;
  if (!q->Active() || q->IsEmpty()) return;
  const QString idPac = FieldText(q, "ID_PAC");
  // The main window's command "Регистратура" opens or brings forward the register window.
  QAction* actRegistr = parentWidget() ? parentWidget()->findChild<QAction*>(QStringLiteral("actRegistr")) : nullptr;
  if (actRegistr) actRegistr->trigger();
  // Tested after the command has run, because that command is what may create the window. If the
  // action is not found or opened nothing, the user gets a message instead of a search.
  if (!frmPers) {
    ShowErrorMsg(QStringLiteral("Окно \"Регистратура\" не открыто"));
    return;
  }
  frmPers->SetSearchKind(1);
  frmPers->lEdPrsCd->setText(idPac);
  frmPers->btnSearchClick(frmPers->btnSearch);
}

void TfrmPrsIdent::actPrsUpdateExecute() {
  // Each write takes the identification's lock for its own transaction.
  if (!RowSubstitutable()) return;
  // All three settings are put back to false before each run, so nothing left by an earlier group
  // run affects this one row.
  Ident()->SetGroupMode(false);
  Ident()->SetCreatePolicy(false);
  Ident()->SetCreatePolicyForAll(false);
  SubstituteRow();
  UpdateActions();
}

void TfrmPrsIdent::actPrsSetUpdateExecute() {
  TDataSet* q = DtMdXML->clDSPrsIdentQry;
  if (!q->Active() || q->IsEmpty() || DtMdXML->PrsIdentErrCd() != QLatin1String("000")) return;
  if (!AskOkCancel(QStringLiteral("Выполнить групповую подстановку?"))) return;
  SetControlsEnabled(false);
  const QVariant current = q->FieldByName(QStringLiteral("ID_PAC"))->Value();
  // The loop must see the whole set, so the filter is lifted here and put back in done.
  q->SetFiltered(false);
  Ident()->SetGroupMode(true);
  Ident()->SetCreatePolicy(false);
  Ident()->SetCreatePolicyForAll(false);
  memLog->clear();
  // Undoes everything the run switched: the filter, the group mode and the controls. It is called
  // on the normal path and before an exception is passed on, exactly once in each case.
  auto done = [&] {
    q->SetFiltered(true);
    Ident()->SetGroupMode(false);
    SetControlsEnabled(true);
    UpdateActions();
  };
  try {
    for (q->First(); !q->Eof(); q->Next()) {
      if (RowSubstitutable()) SubstituteRow();
      // Lets the window and the log repaint between rows. User input is held back, so no click can
      // start another action in the middle of the loop.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    q->Locate(QStringLiteral("ID_PAC"), current);
    DtMdXML->clDSPrsIdentQryAfterScroll(q);
    // Enabled for the message so that it appears without the wait cursor, then disabled again
    // because done enables once more.
    SetControlsEnabled(true);
    ShowInfoMsg(QStringLiteral("Подстановка завершена."));
    SetControlsEnabled(false);
  } catch (...) {
    done();
    throw;
  }
  done();
}

// The policy is updated only if the history update succeeded; when either returns false, the error
// mark stays and just the collected log is shown. Even after both succeed the result is checked by
// searching for the patient by the answer again, and only a hit clears the mark and logs success.
void TfrmPrsIdent::SubstituteRow() {
  TDataSet* q = DtMdXML->clDSPrsIdentQry;
  TDataSet* a = DtMdXML->clDSPrsIdentAnsw;
  const QString idPac = FieldText(q, "ID_PAC");
  QStringList log;
  if (Ident()->UpdatePrsHist(q, a, log) && Ident()->UpdatePrsPolicy(q, a, log)) {
    QVariant prsCd;
    Ident()->FindPrsByAnswer(a, prsCd);
    if (!VarIsClear(prsCd)) {
      log << QStringLiteral("ID_PAC=%1, Подстановка проведена успешно!").arg(idPac);
      DtMdXML->ClearPrsIdentErr();
    } else {
      log << QStringLiteral("ID_PAC=%1, Ошибка!").arg(idPac);
    }
    DtMdXML->clDSPrsIdentQryAfterScroll(q);
  }
  AddLog(log);
  // The row's background follows ERR_CD_SET, which may just have been cleared.
  dbgEhPrsIdentQry->viewport()->update();
}

// Empties the caller's list after showing it, so a list that is used again does not repeat its
// lines.
void TfrmPrsIdent::AddLog(QStringList& lines) {
  for (const QString& l : lines) memLog->appendPlainText(l);
  lines.clear();
}

// ---------------------------------------------------------------- the row views

void TfrmPrsIdent::ShowQryValues() {
  TDataSet* q = DtMdXML->clDSPrsIdentQry;
  QList<QPair<QString, QString>> lines;
  for (const char* f : {"ID_PAC", "FAM", "IM", "OT", "DR", "VPOLIS", "SPOLIS", "NPOLIS", "SMO", "SMO_OGRN", "SMO_OK",
                        "W", "MR", "DATA_USL", "DOCTYPE", "DOCSER", "DOCNUM", "SNILS"})
    lines.append({QString::fromLatin1(f), FieldText(q, f)});
  FillValueList(valLstEdtQry, lines);
}

void TfrmPrsIdent::ShowAnswValues() {
  TDataSet* a = DtMdXML->clDSPrsIdentAnsw;
  // The id is taken from the query and not from the answer, so this first row shows whose answer
  // is on display.
  QList<QPair<QString, QString>> lines{{QStringLiteral("ID_PAC"), FieldText(DtMdXML->clDSPrsIdentQry, "ID_PAC")}};
  for (const char* f : {"FAM", "IM", "OT", "DR", "W", "VPOLIS", "SPOLIS", "NPOLIS", "SMO", "SMO_OGRN", "SMO_OK", "DBEG",
                        "DEND", "EXTNR", "CODEREM", "REM"})
    lines.append({QString::fromLatin1(f), FieldText(a, f)});
  FillValueList(valLstEdtAnsw, lines);
  // ID_PAC to SMO_OGRN: red where the query has another value (letter case aside).
  for (int i = 0; i < valLstEdtAnsw->rowCount(); ++i) {
    bool same = true;
    // Eleven rows are compared: ID_PAC and the first ten names of the loop above. From SMO_OK on,
    // rows stay black whatever they hold. A field inserted before SMO_OGRN has to raise this
    // number.
    if (i < 11) {
      same = false;
      // The search goes by name because the two lists are ordered differently: W is row 5 in the
      // answer but row 11 in the query. "Иванов" against "ИВАНОВ" counts as the same, and so do
      // two empty values.
      for (int j = 0; j < valLstEdtQry->rowCount() && !same; ++j)
        same = valLstEdtQry->item(j, 0)->text() == lines[i].first &&
               valLstEdtQry->item(j, 1)->text().compare(lines[i].second, Qt::CaseInsensitive) == 0;
    }
    const QColor c = same ? QColor(Qt::black) : QColor(Qt::red);
    for (int k = 0; k < 2; ++k) valLstEdtAnsw->item(i, k)->setForeground(c);
  }
}
