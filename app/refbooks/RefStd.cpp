/*
 * Builds a reference window around one grid and one data source, dSrcActive, through which the
 * navigator, the searches and the editing keys reach the dataset. Handlers that may throw go
 * through Run, which reports the exception and then recomputes the enabled actions. The
 * incremental search is a mode held in the checked state of actIncLocate: while it is on, the grid
 * is read-only and the event filter turns typed characters into IncLocateKey calls.
 */
#include "RefStd.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "ConvText.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "VarUtils.h"

namespace {
// A null dataset counts as not editing, so callers need no test of their own while nothing is
// bound to dSrcActive.
bool IsEditing(const TDataSet* ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }
bool IsIntegerField(const TField* f) {
  return f->DataType() == ftSmallint || f->DataType() == ftInteger || f->DataType() == ftLargeint;
}
}  // namespace

TfrmRefStd::TfrmRefStd(QWidget* owner) : TFormBase(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  ToolBar1 = new QToolBar(this);
  layout->addWidget(ToolBar1);
  DBNavigator1 = new TDBNavigatorExt(ToolBar1);
  DBNavigator1->Button(TDBNavigatorExt::nbRefresh)->hide();
  ToolBar1->addWidget(DBNavigator1);
  const char* const hints[] = {"Первая запись", "Предыдующая запись", "Следующая запись", "Последняя запись",
                               "Новая запись|[Ins]", "Удалить запись|[Ctrl]+[Del]", "Изменить|[F9]", "Записать|[F2]",
                               "Отменить изменения", "Обновить"};
  // The hints are matched to buttons by number, so their order must follow TNavigateBtn and there
  // must be at least nbCount of them. Button 0 gets the first-record hint.
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b)
    DBNavigator1->Button(TDBNavigatorExt::TNavigateBtn(b))->setToolTip(QString::fromUtf8(hints[b]));
  connect(DBNavigator1, &TDBNavigatorExt::ButtonClicked, this, &TfrmRefStd::NavigatorClick);
  grBxRef = new QGroupBox(this);
  auto* box = new QVBoxLayout(grBxRef);
  dbgRef = new TDBGridEh(grBxRef);
  box->addWidget(dbgRef);
  layout->addWidget(grBxRef, 1);
  StatusBar1 = new TStatusBar(this);
  for (int w : {300, 120, 100}) StatusBar1->AddPanel(w);
  layout->addWidget(StatusBar1);
  dSrcActive = new TDataSource();
  // A change of dataset state repaints the state panel and the actions; a mere change of data,
  // below, needs the actions alone.
  dSrcActive->OnStateChange = [this](TDataSource*, TField*) {
    StatusBarShowState(StatusBar1, 1, DataSet());
    UpdateActions();
  };
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dbgRef->SetDataSource(dSrcActive);
  dbgRef->installEventFilter(this);
  FindDialog = new TFindDialog(this);
  connect(FindDialog, &TFindDialog::FindNext, this, [this] {
    Run([this] { FindTextInField(FindDialog, SearchField(), dSrcActive); });
    // The search dialog takes the focus, so it is handed back to the control the search was
    // started from, whether or not the search failed.
    if (FindControl) FindControl->setFocus();
  });

  actFormClose = NewAction(QStringLiteral("Закрыть"), QKeySequence(Qt::ALT | Qt::Key_X));
  actFindPict = NewAction(QStringLiteral("Поиск по шаблону"), QKeySequence(Qt::CTRL | Qt::Key_F));
  actIncLocate = NewAction(QStringLiteral("Поиск по первому вхождению"), QKeySequence(Qt::CTRL | Qt::Key_I));
  actIncLocate->setCheckable(true);
  actPrint = NewAction(QStringLiteral("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P));
  actLookup = NewAction(QStringLiteral("Справочник"), QKeySequence(Qt::CTRL | Qt::Key_Return));
  actRefreshDS = NewAction(QStringLiteral("Обновить"), QKeySequence(Qt::CTRL | Qt::Key_R));
  actFieldClear = NewAction(QStringLiteral("Очистить поле"), QKeySequence(Qt::SHIFT | Qt::Key_F4));
  actRecordCount = NewAction(QStringLiteral("Количество записей"), QKeySequence(Qt::ALT | Qt::Key_C));
  connect(actFormClose, &QAction::triggered, this, &QWidget::close);
  connect(actFindPict, &QAction::triggered, this, &TfrmRefStd::actFindPictExecute);
  connect(actIncLocate, &QAction::toggled, this, &TfrmRefStd::actIncLocateExecute);
  connect(actFieldClear, &QAction::triggered, this, &TfrmRefStd::actFieldClearExecute);
  for (QAction* a : {actFindPict, actIncLocate, actLookup, actRefreshDS, actFieldClear, actPrint, actFormClose})
    ToolBar1->addAction(a);
  QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
  file->addAction(actRefreshDS);
  actRefreshDS->setIconText(QStringLiteral("Обновить НД"));
  for (QAction* a : {actFieldClear, actPrint, actFormClose}) file->addAction(a);
  QMenu* service = MainMenu1->addMenu(QStringLiteral("Сервис"));
  for (QAction* a : {actFindPict, actIncLocate, actLookup, actRecordCount}) service->addAction(a);
  actIncLocate->setIconText(QStringLiteral("Инкрементальный локатор"));
  UpdateActions();
}

TfrmRefStd::~TfrmRefStd() {
  // The grid is a child widget and is destroyed only after this body ends, so it must let go of
  // the source before the source is deleted by hand.
  dbgRef->SetDataSource(nullptr);
  delete dSrcActive;
  GridColWidthsFree(ColWidths);
}

QAction* TfrmRefStd::NewAction(const QString& caption, const QKeySequence& key) {
  auto* a = new QAction(caption, this);
  a->setShortcut(key);
  a->setShortcutContext(Qt::WindowShortcut);  // only in the active window
  addAction(a);
  return a;
}

TDataSet* TfrmRefStd::DataSet() const { return dSrcActive->DataSet(); }

// Turns an exception from a handler into the application's error handling instead of letting it
// escape into Qt's event loop. The actions are updated after success and failure alike.
void TfrmRefStd::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

void TfrmRefStd::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!OwnCaption.isEmpty()) setWindowTitle(OwnCaption);
  dbgRef->SyncDataSet();
  // The widths are saved at the first show only; they are the base from which resizeEvent scales,
  // so saving them again after a resize would shift that base.
  if (!ColWidths) GridColWidthsSave(dbgRef, ColWidths, GridWidth);
}

void TfrmRefStd::resizeEvent(QResizeEvent* event) {
  TFormBase::resizeEvent(event);
  GridColWidthsScale(dbgRef, ColWidths, GridWidth);
}

void TfrmRefStd::closeEvent(QCloseEvent* event) {
  FindDialog->close();
  TFormBase::closeEvent(event);
  // With the default caHide the window survives closing and can be shown again. For caFree the
  // deletion is deferred, since the object is still inside its own event handler.
  if (event->isAccepted() && CloseAction == TCloseAction::caFree) deleteLater();
}

// Editing and incremental search exclude each other: the search cannot be switched while a row is
// being edited, and refresh waits until neither is going on.
void TfrmRefStd::UpdateActions() {
  const bool searching = actIncLocate->isChecked();
  const bool editing = IsEditing(DataSet());
  actIncLocate->setEnabled(!editing);
  actRefreshDS->setEnabled(!searching && !editing);
  actFindPict->setEnabled(!searching);
  actFieldClear->setEnabled(!searching);
}

TField* TfrmRefStd::SearchField() const {
  TField* f = dbgRef->SelectedField();
  // Both searches need a column, so having none is raised as an error, which the callers' Run
  // shows.
  if (!f) throw Exception(QStringLiteral("Не выбрано поле для поиска"));
  return f;
}

void TfrmRefStd::NavigatorClick(int button) {
  Run([this, button] { DataSetNavigate(DataSet(), button); });
}

void TfrmRefStd::actFindPictExecute() {
  FindControl = dbgRef;
  FindDialog->move(0, 0);
  FindDialog->show();
  StatusBar1->setFocus();
}

void TfrmRefStd::actIncLocateExecute() {
  const bool on = actIncLocate->isChecked();
  if (on) {
    // The look is saved on switching on and put back on switching off; the changed background and
    // bold font mark the mode. Read-only keeps typed characters from opening a cell for editing.
    SavedPalette = dbgRef->palette();
    SavedFont = dbgRef->font();
    QPalette p = SavedPalette;
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    dbgRef->setPalette(p);
    QFont bold = SavedFont;
    bold.setBold(true);
    dbgRef->setFont(bold);
    dbgRef->SetReadOnly(true);
    DBNavigator1->setEnabled(false);
    IncText.clear();
    StatusBar1->SetPanelText(0, IncPrompt);
  } else {
    dbgRef->setPalette(SavedPalette);
    dbgRef->setFont(SavedFont);
    dbgRef->SetReadOnly(false);
    DBNavigator1->setEnabled(true);
    StatusBar1->SetPanelText(0, StatusText);
  }
  UpdateActions();
}

// A text field is found by the text as a prefix, ignoring case; an integer
// field by the text as a number (another text raises the conversion error).
void TfrmRefStd::IncLocateKey(bool backspace, const QString& text) {
  // Typing 1, 2 and then Backspace leaves the text 1, and the search runs again for it. Chopping
  // an empty text does nothing.
  if (backspace) IncText.chop(1);
  else IncText += text;
  StatusBar1->SetPanelText(0, IncPrompt + IncText);
  TDataSet* ds = DataSet();
  // Emptying the text by Backspace leaves the cursor where the last search put it.
  if (!ds || !ds->Active() || IncText.isEmpty()) return;
  TField* f = SearchField();
  if (!IsIntegerField(f)) {
    ds->Locate(f->FieldName(), IncText, loCaseInsensitive | loPartialKey);
    return;
  }
  const std::optional<qint64> n = StrToInt64(IncText);
  // For an integer column 12 looks for exactly 12, not for 120 or 125, and 12x raises the error.
  if (!n) throw EConvertError(NotIntMsg(IncText));
  ds->Locate(f->FieldName(), *n);
}

void TfrmRefStd::actFieldClearExecute() {
  Run([this] { ClearDbControlField(dbgRef); });
}

// The grid's keys: the incremental search while it is on, F2 posts, F9 edits.
bool TfrmRefStd::eventFilter(QObject* watched, QEvent* event) {
  if (watched != dbgRef || event->type() != QEvent::KeyPress) return TFormBase::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  TDataSet* ds = DataSet();
  // F2 and F9 are handled ahead of the search test, so they work in either mode, and they are
  // consumed even when there is nothing to post or edit.
  if (key->key() == Qt::Key_F2) {
    Run([ds] {
      if (IsEditing(ds)) ds->Post();
    });
    return true;
  }
  if (key->key() == Qt::Key_F9) {
    Run([ds] {
      if (ds && ds->Active()) ds->Edit();
    });
    return true;
  }
  if (!actIncLocate->isChecked()) return TFormBase::eventFilter(watched, event);
  const bool backspace = key->key() == Qt::Key_Backspace;
  // Arrows, Enter and other keys without printable text go on to the grid, so one can still move
  // during a search. Backspace is tested separately because its text is a control character.
  if (!backspace && (key->text().isEmpty() || !key->text().at(0).isPrint())) return TFormBase::eventFilter(watched, event);
  Run([&] { IncLocateKey(backspace, key->text()); });
  return true;
}
