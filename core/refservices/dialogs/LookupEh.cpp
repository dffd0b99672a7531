/*
 * Lets the user pick one record of a dataset and returns the value of its key field. ShowLookupEh
 * sets up the modal dialog, moves the dataset to the present value and, after OK, copies out
 * SelectedValue. Grid row and dataset cursor follow each other through ConnectGrid. There are
 * three ways to search: the find dialog, typing in the grid and the word filter. The last two
 * share SearchText, and while either is on the find command is disabled.
 */
#include "LookupEh.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "DTools2Err.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "DataSetModel.h"
#include "IBQuery.h"
#include "VarUtils.h"

// Points to the dialog while ShowLookupEh runs and is null again afterwards; it does not own it.
TfrmLookupEh* frmLookupEh = nullptr;

namespace {
constexpr int cStatePanelWidth = 90;
constexpr int cCountPanelWidth = 110;
constexpr int cHelpContext = 15;
}  // namespace

TfrmLookupEh::TfrmLookupEh(QWidget* owner) : TFormBase(owner), FSource(new TDataSource()) {
  setWindowTitle(QStringLiteral("Справочник"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  SetPosition(TFormPosition::poScreenCenter);
  setMinimumSize(600, 375);
  resize(784, 462);
  SetHelpContext(cHelpContext);
  BuildControls();
  FSource->OnStateChange = [this](TDataSource*, TField*) { StatusBarShowState(StatusBar, 1, FDataSet); };
}

TfrmLookupEh::~TfrmLookupEh() {
  FindDlg->close();
  // The dataset belongs to the caller and outlives the dialog. Its filter handler captures this
  // dialog, so it must be removed before the dialog is gone.
  if (FDataSet) FDataSet->OnFilterRecord = nullptr;
  delete FSource;
}

void TfrmLookupEh::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  ToolBar = new QToolBar(this);
  auto addAction = [this](const QString& text, const QString& hint, const QKeySequence& key, bool checkable) {
    QAction* a = ToolBar->addAction(text);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setCheckable(checkable);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
  };
  actFirst = addAction(QStringLiteral("|<"), QStringLiteral("Первая запись"), {}, false);
  actPrior = addAction(QStringLiteral("<"), QStringLiteral("Предыдующая запись"), {}, false);
  actNext = addAction(QStringLiteral(">"), QStringLiteral("Следующая запись"), {}, false);
  actLast = addAction(QStringLiteral(">|"), QStringLiteral("Последняя запись"), {}, false);
  ToolBar->addSeparator();
  actFind = addAction(QStringLiteral("Поиск"), QStringLiteral("Поиск по шаблону"), QKeySequence(Qt::CTRL | Qt::Key_F), false);
  actIncLocate = addAction(QStringLiteral("Поиск по вхождению"), QStringLiteral("Поиск по первому вхождению подстроки"),
                           QKeySequence(Qt::CTRL | Qt::Key_I), true);
  actFilter = addAction(QStringLiteral("Фильтр"), QStringLiteral("Поиск с использованием фильтра"),
                        QKeySequence(Qt::CTRL | Qt::Key_G), true);
  connect(actFirst, &QAction::triggered, this, [this] { if (FDataSet && FDataSet->Active()) FDataSet->First(); });
  connect(actPrior, &QAction::triggered, this, [this] { if (FDataSet && FDataSet->Active()) FDataSet->Prior(); });
  connect(actNext, &QAction::triggered, this, [this] { if (FDataSet && FDataSet->Active()) FDataSet->Next(); });
  connect(actLast, &QAction::triggered, this, [this] { if (FDataSet && FDataSet->Active()) FDataSet->Last(); });
  connect(actFind, &QAction::triggered, this, &TfrmLookupEh::ShowFind);
  connect(actIncLocate, &QAction::triggered, this, [this](bool on) { SetIncLocate(on); });
  connect(actFilter, &QAction::triggered, this, [this](bool on) { SetFilterMode(on); });
  layout->addWidget(ToolBar);

  FTopLayout = new QVBoxLayout();
  pnlFilter = new QWidget(this);
  auto* filterRow = new QHBoxLayout(pnlFilter);
  filterRow->setContentsMargins(4, 0, 4, 0);
  filterRow->addWidget(new QLabel(QStringLiteral("Найти:"), pnlFilter));
  edFilter = new QLineEdit(pnlFilter);
  filterRow->addWidget(edFilter, 1);
  connect(edFilter, &QLineEdit::textChanged, this, &TfrmLookupEh::FilterTextChanged);
  pnlFilter->hide();
  FTopLayout->addWidget(pnlFilter);
  layout->addLayout(FTopLayout);

  grid = new QTableView(this);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid->horizontalHeader()->setSectionsClickable(true);
  grid->horizontalHeader()->setSortIndicatorShown(true);
  // Section -1 shows no sort arrow: until a header is clicked the rows keep the order of the
  // dataset.
  grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  grid->verticalHeader()->hide();
  connect(grid, &QTableView::doubleClicked, this, [this] { OkClick(); });
  layout->addWidget(grid, 1);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(4, 0, 4, 0);
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  connect(btnOk, &QPushButton::clicked, this, &TfrmLookupEh::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmLookupEh::CancelClick);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  // Return on the main keyboard and Enter on the keypad are different keys in Qt, so each needs
  // its own shortcut.
  for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* sc = new QShortcut(QKeySequence(Qt::CTRL | key), this);
    connect(sc, &QShortcut::activated, this, &TfrmLookupEh::OkClick);
  }
  layout->addLayout(buttons);

  StatusBar = new TStatusBar(this);
  // The first panel takes what the fixed ones leave: 784 - 90 - 110 - 20 = 564 at the initial
  // width. resizeEvent repeats the sum for later sizes.
  StatusBar->AddPanel(width() - cStatePanelWidth - cCountPanelWidth - 20);
  StatusBar->AddPanel(cStatePanelWidth);
  StatusBar->AddPanel(cCountPanelWidth);
  layout->addWidget(StatusBar);
  ShowMessagePanel(QString::fromUtf8(cHint));

  FindDlg = new TFindDialog(this);
  connect(FindDlg, &TFindDialog::FindNext, this, &TfrmLookupEh::FindNext);
  // Comes last, because the filter is put on the child widgets that exist at this moment, and
  // FindDlg must exist to be left out.
  InstallKeyPreview();
}

void TfrmLookupEh::InstallKeyPreview() {
  for (QWidget* w : findChildren<QWidget*>())
    if (w != FindDlg && !FindDlg->isAncestorOf(w)) w->installEventFilter(this);
}

void TfrmLookupEh::SetLookupDataSet(TDataSet* dataSet, bool ellipsis, bool fitFirstColumn) {
  FDataSet = dataSet;
  // A filter left from an earlier use is dropped first, so the grid starts with the full list.
  FDataSet->SetFiltered(false);
  FDataSet->OnFilterRecord = nullptr;
  FSource->SetDataSet(FDataSet);
  FModel = new TDataSetModel(FDataSet, this);
  grid->setModel(FModel);
  // Must follow setModel, which gives the grid a new selection model; connections made earlier
  // would hang on the old one.
  ConnectGrid();
  grid->setTextElideMode(ellipsis ? Qt::ElideRight : Qt::ElideNone);
  QHeaderView* header = grid->horizontalHeader();
  const int charWidth = grid->fontMetrics().averageCharWidth();
  for (int c = 0; c < FModel->columnCount(); ++c) {
    TField* f = FModel->ColumnField(c);
    // Columns with Tag 0 share the free width, the first one just when fitFirstColumn is set. The
    // others get a width from their field, at least 4 characters: with DisplayWidth 2 and 7 pixels
    // a character that is 4 * 7 + 8 = 36.
    const bool fit = f->Tag() == 0 && (fitFirstColumn || c > 0);
    if (fit) {
      header->setSectionResizeMode(c, QHeaderView::Stretch);
    } else {
      header->setSectionResizeMode(c, QHeaderView::Interactive);
      grid->setColumnWidth(c, std::max(f->DisplayWidth(), 4) * charWidth + 8);
    }
  }
  grid->viewport()->installEventFilter(this);
}

void TfrmLookupEh::ConnectGrid() {
  connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (FSyncing || !current.isValid() || !FDataSet->Active()) return;
            // Rows count from 0 and RecNo from 1, so row 4 is record 5. The comparison avoids
            // moving the cursor to where it already stands.
            if (current.row() != FDataSet->RecNo() - 1) FDataSet->SetRecNo(current.row() + 1);
          });
  connect(FModel, &TDataSetModel::CurrentRowChanged, this, [this](int row) {
    // While the dataset moves the grid, FSyncing keeps currentChanged from sending the move back
    // to the dataset.
    FSyncing = true;
    // The column is kept while the row changes, because SelectedField takes from it the field for
    // the incremental search.
    const int col = std::max(grid->currentIndex().column(), 0);
    if (row >= 0) grid->setCurrentIndex(FModel->index(row, col));
    FSyncing = false;
  });
  connect(grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          [this](int section, Qt::SortOrder order) { FModel->sort(section, order); });
  // The signals report later moves, so the record that is current now has to be selected by hand.
  if (FDataSet->Active() && FDataSet->RecNo() > 0) grid->setCurrentIndex(FModel->index(FDataSet->RecNo() - 1, 0));
}

TField* TfrmLookupEh::SelectedField() const {
  if (!FModel) return nullptr;
  // With no current cell the column is -1 and the first column is taken.
  return FModel->ColumnField(std::max(grid->currentIndex().column(), 0));
}

void TfrmLookupEh::ApplyOpenModes() {
  SetIncLocate(IncLocateDefault);
  SetFilterMode(FilterOnOpen);
  StatusBarShowRecCount(StatusBar, 2, FDataSet);
}

void TfrmLookupEh::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, such as restoring a minimized window;
  // they must not reset the modes the user has chosen.
  if (!event->spontaneous()) ApplyOpenModes();
}

void TfrmLookupEh::resizeEvent(QResizeEvent* event) {
  TFormBase::resizeEvent(event);
  StatusBar->SetPanelWidth(0, std::max(0, width() - StatusBar->PanelWidth(1) - StatusBar->PanelWidth(2) - 20));
}

void TfrmLookupEh::ShowMessagePanel(const QString& text) { StatusBar->SetPanelText(0, text); }

void TfrmLookupEh::SetIncLocate(bool on) {
  FIncLocate = on;
  // setChecked does not emit triggered, so the action does not call this method again.
  actIncLocate->setChecked(on);
  QFont font = grid->font();
  font.setBold(on);
  grid->setFont(font);
  if (on) SearchText.clear();
  ShowMessagePanel(QString::fromUtf8(on ? cSearchPrompt : cHint));
  actFind->setEnabled(!FIncLocate && !FFilterMode);
}

void TfrmLookupEh::SetFilterMode(bool on) {
  FFilterMode = on;
  actFilter->setChecked(on);
  actFind->setEnabled(!FIncLocate && !FFilterMode);
  if (!FDataSet) return;
  if (on) {
    pnlFilter->show();
    edFilter->setFocus();
    // Clearing old text runs FilterTextChanged, which turns the filter off and empties
    // FilterWords. Hence the handler is set and the filter turned on after it; with SearchText
    // empty, FilterRecord accepts every record.
    edFilter->clear();
    SearchText.clear();
    FDataSet->OnFilterRecord = [this](TDataSet* ds, bool& accept) { FilterRecord(ds, accept); };
    FDataSet->SetFiltered(true);
    return;
  }
  pnlFilter->hide();
  grid->setFocus();
  // The bookmark is taken while the filter is still on, so the record found with it can be made
  // current again in the full list.
  const TBookmark current = FDataSet->Active() ? FDataSet->GetBookmark() : TBookmark();
  FDataSet->OnFilterRecord = nullptr;
  FDataSet->SetFiltered(false);
  if (KeepRecordOnFilterOff() && !current.IsNull() && FDataSet->BookmarkValid(current))
    FDataSet->GotoBookmark(current);
}

void TfrmLookupEh::FilterTextChanged(const QString& text) {
  if (!FFilterMode || !FDataSet) return;
  const QString trimmed = text.trimmed();
  // Blank text shows the full list by switching the filter off, although filter mode stays on; the
  // next word typed switches it on again below.
  if (trimmed.isEmpty()) {
    FDataSet->SetFiltered(false);
    FilterWords.clear();
    return;
  }
  FilterWords = trimmed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // Words and text are both set before the refilter, since FilterRecord reads both. Typing " ab
  // cd " gives the two words "ab" and "cd".
  SearchText = text;
  if (FDataSet->Filtered()) FDataSet->Refilter();
  else FDataSet->SetFiltered(true);
}

void TfrmLookupEh::FilterRecord(TDataSet* dataSet, bool& accept) const {
  accept = true;
  if (SearchText.isEmpty()) return;
  // A record passes if a single field contains all the words, in whatever order and case. For "ab
  // cd" a field "CD-AB" matches, but "AB" in one field and "CD" in another do not. Fields are
  // tested whether or not the grid shows them.
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    const QString text = dataSet->Field(i)->AsString().toUpper();
    bool all = true;
    for (const QString& w : FilterWords)
      if (!text.contains(w.toUpper())) {
        all = false;
        break;
      }
    if (all) return;
  }
  accept = false;
}

bool TfrmLookupEh::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FIncLocate && !FFilterMode) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool backspace = key->key() == Qt::Key_Backspace;
    // Enter and Escape carry control characters, which are not printable, so they pass on to their
    // usual handling, as do Ctrl and Alt combinations.
    const bool character = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (backspace || character) {
      if (grid->hasFocus()) IncSearchKey(backspace, key->text());
      // The key is consumed even if the grid has no focus, and with focus it keeps the grid's own
      // keyboard search from running as well.
      return true;
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmLookupEh::IncSearchKey(bool backspace, const QString& text) {
  // Backspace on an empty text is harmless, as chop then removes nothing.
  if (backspace) SearchText.chop(1);
  else SearchText += text;
  ShowMessagePanel(QString::fromUtf8(cSearchPrompt) + SearchText);
  TField* f = SelectedField();
  // Each key searches anew with the whole text as a prefix of the field: after "a" and "b" it
  // looks for "ab", and Backspace returns to "a".
  if (f && FDataSet->Active()) FDataSet->Locate(f->FieldName(), SearchText, loCaseInsensitive | loPartialKey);
}

void TfrmLookupEh::ShowFind() {
  if (!actFind->isEnabled()) return;
  FindDlg->move(x(), y() - 105);
  FindDlg->show();
}

void TfrmLookupEh::FindNext() {
  const QString text = FindDlg->FindText();
  // A changed text searches from the start, while the same text again goes on from the current
  // record to the next match.
  const bool fromStart = text != FLastFindText;
  FLastFindText = text;
  FindTextInDataSet(FindDlg, FSource, fromStart);
  grid->setFocus();
}

void TfrmLookupEh::TakeSelectedValue() {
  SelectedValue = FDataSet->Field(KeyFieldIndex)->Value();
}

void TfrmLookupEh::OkClick() {
  // Without a current record (an empty or fully filtered list) there is
  // nothing to choose: the dialog stays open rather than hand back Null.
  if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty() || KeyFieldIndex >= FDataSet->FieldCount()) return;
  if (FIncLocate) SetIncLocate(false);
  // The value is read before the dialog closes, because ShowLookupEh may close the dataset
  // afterwards.
  TakeSelectedValue();
  FindDlg->close();
  accept();
}

void TfrmLookupEh::CancelClick() {
  if (FIncLocate) SetIncLocate(false);
  FindDlg->close();
  reject();
}

bool ShowLookupEh(TDataSet* lookupDataSet, QVariant& value, const QString& caption, bool filterSearch,
                  quint16 keyIdx) {
  if (!lookupDataSet) return false;
  std::unique_ptr<TfrmLookupEh> dlg(TFormBase::Create<TfrmLookupEh>(nullptr));
  frmLookupEh = dlg.get();
  struct TCleanup {
    TDataSet* ds;
    // Being a destructor, this also runs when an exception leaves the function. A TIBQuery is
    // closed and loses its filter; another kind of dataset stays open for its owner.
    ~TCleanup() {
      frmLookupEh = nullptr;
      if (dynamic_cast<TIBQuery*>(ds)) {
        ds->OnFilterRecord = nullptr;
        ds->SetFiltered(false);
        ds->Close();
      }
    }
  } cleanup{lookupDataSet};
  // These settings must stand before exec, since showEvent applies the modes from them.
  dlg->FilterOnOpen = filterSearch;
  dlg->IncLocateDefault = gPrivVar && gPrivVar->IsLookupIncLocate;
  dlg->KeyFieldIndex = keyIdx;
  dlg->setWindowTitle(caption);
  dlg->SetLookupDataSet(lookupDataSet);
  // A Null value or a key index out of range starts at the first record instead.
  if (!VarIsClear(value) && lookupDataSet->Active() && keyIdx < lookupDataSet->FieldCount())
    lookupDataSet->Locate(lookupDataSet->Field(keyIdx)->FieldName(), value, loCaseInsensitive);
  else if (lookupDataSet->Active())
    lookupDataSet->First();
  const bool ok = dlg->exec() == QDialog::Accepted;
  if (ok) value = dlg->SelectedValue;
  // The dialog goes before the cleanup closes the query, so its grid and model never see the
  // dataset closing on this path.
  dlg.reset();
  return ok;
}

void ShowLookupEhForField(TDataSet* editDataSet, const QString& fieldName, TDataSet* lookupDataSet,
                          bool filterSearch, quint16 keyIdx, const QString& caption) {
  TField* field = editDataSet->FieldByName(fieldName);
  QVariant value = field->Value();
  if (!ShowLookupEh(lookupDataSet, value, caption, filterSearch, keyIdx)) return;
  // Edit mode begins after a choice was made; a cancelled lookup leaves the edited dataset
  // untouched.
  DataSetEnsureEdit(editDataSet);
  field->SetValue(value);
}
