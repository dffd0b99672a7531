/*
 * Collects the helpers that windows share: finding and closing owned windows, status bar panels,
 * text search in a dataset, keyboard layout, grid column widths, and ready-made buttons and
 * actions. Most are free functions that take the widget or dataset to work on and keep nothing
 * between calls. The keyboard part is the exception: one global event filter exists between
 * KbdLayoutEng and KbdLayoutRus and rewrites key events for the window that asked for it. A search
 * runs from TFindDialog's settings through the dataset's own cursor, so a hit is simply the record
 * it stops on.
 */
#include "DTools2Win.h"

#include "CheckListBox.h"
#include "DMImage.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"

#include <optional>
#include "DataSet.h"
#include "DataSetModel.h"
#include "FieldBinder.h"
#include "WaitCursor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

namespace {

// Looks at direct children that are windows of their own; a window owned by a child widget is not
// found here. A null owner gives an empty list.
std::vector<QWidget *> OwnedWindows(QObject *owner) {
  std::vector<QWidget *> r;
  if (!owner)
    return r;
  for (QObject *o : owner->children())
    if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow())
      r.push_back(w);
  return r;
}

} // namespace

bool OwnerHasFormNamed(QObject *owner, const QString &name) {
  // The names are compared without regard to case, so "frmList" finds a window named "FRMLIST".
  const QString up = name.toUpper();
  for (QWidget *w : OwnedWindows(owner))
    if (w->objectName().toUpper() == up)
      return true;
  return false;
}

QWidget *FindOwnedForm(QObject *owner, const QMetaObject &formClass) {
  // The class must be exactly this one: a window of a derived class with its own meta-object does
  // not match.
  for (QWidget *w : OwnedWindows(owner))
    if (w->metaObject() == &formClass)
      return w;
  return nullptr;
}

namespace {

// The visible windows beneath the object, last child first: its own windows
// and those beneath its child widgets that are not windows (a window asks
// its own when it closes).
void WindowsBeneath(QObject *object, QList<QPointer<QWidget>> &out) {
  const QObjectList children = object->children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto *w = qobject_cast<QWidget *>(*it);
    if (!w)
      continue;
    if (!w->isWindow())
      WindowsBeneath(w, out);
    else if (w->isVisible())
      out << w;
  }
}

} // namespace

void CancelModalDialogsWhile(QObject* context, const std::function<bool()>& pending) {
  // The timer belongs to context and goes with it, which also ends the cancelling if pending never
  // turns false.
  auto* timer = new QTimer(context);
  const auto cancel = [timer, pending] {
    if (!pending()) {
      // deleteLater, because this code may be running inside the timer's own timeout signal.
      timer->deleteLater();
      return;
    }
    // One dialog is rejected per pass, the active one; with dialogs opened on top of each other
    // the next follows on a later tick.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  };
  QObject::connect(timer, &QTimer::timeout, cancel);
  timer->start(50);
  // The first pass runs at once instead of after 50 ms; the timer is already started by then, so
  // it also serves dialogs that open later.
  cancel();
}

bool CloseOwnedForms(QObject *window, TCloseMode mode) {
  if (!window)
    return true;
  // Held in an optional at function level so that the forced state lasts over all the walks below
  // and ends on return.
  std::optional<TForcedClose> forced;
  if (mode == TCloseMode::Forced)
    forced.emplace();
  // Windows that stayed open after close() are not asked again, otherwise the user could face the
  // same question in each walk.
  QList<QPointer<QWidget>> refused;
  // Closing may open, free or move windows: each walk starts from what is
  // there now, until a walk closes nothing more.
  for (bool closedAny = true; closedAny;) {
    closedAny = false;
    QList<QPointer<QWidget>> windows;
    WindowsBeneath(window, windows);
    for (const QPointer<QWidget> &w : windows) {
      // Closing one window may free or hide others collected in the same walk; QPointer turns null
      // for the freed ones.
      if (!w || !w->isVisible() || refused.contains(w))
        continue;
      w->close();
      if (w && w->isVisible())
        refused << w;
      else
        closedAny = true;
    }
  }
  // Looked at once more at the end, because a window that refused earlier may have gone together
  // with one closed after it.
  for (const QPointer<QWidget> &w : refused)
    if (w && w->isVisible())
      return false;
  return true;
}

int ComboBoxMaxTextWidth(const QComboBox *box) {
  if (!box)
    return 0;
  // Measured with the font of the surrounding window, not with the box's own. A box without items
  // gives 0.
  const QFontMetrics fm(box->window()->font());
  int w = 0;
  for (int i = 0; i < box->count(); ++i)
    w = std::max(w, fm.horizontalAdvance(box->itemText(i)));
  return w;
}

namespace {
// Widens the popup of its combo box when the popup is shown.
class TComboWidener : public QObject {
public:
  // The filter is a child of the box, so FBox stays valid as long as the filter can be called.
  TComboWidener(QComboBox *box, int extra) : QObject(box), FBox(box), FExtra(extra) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The width is worked out at each opening, so items added later count too. With a box 120
    // wide, a longest text of 200 and an extra of 30, the popup gets at least 230.
    if (event->type() == QEvent::Show)
      if (auto *view = qobject_cast<QWidget *>(watched))
        view->window()->setMinimumWidth(std::max(FBox->width(), ComboBoxMaxTextWidth(FBox) + FExtra));
    return false;
  }

private:
  QComboBox *FBox;
  int FExtra;
};
} // namespace

void ComboBoxWidenOnOpen(QComboBox *box, int extra) {
  if (box)
    box->view()->installEventFilter(new TComboWidener(box, extra));
}

void ListViewCheckAll(QTreeWidget *view, bool checked) {
  if (!view)
    return;
  // Only the top-level items are touched, in column 0; nested items keep their state.
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    view->topLevelItem(i)->setCheckState(0,
                                         checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBoxCheckAll(TCheckListBox *box, bool checked) {
  if (box)
    box->CheckAll(checked);
}

TStatusBar::TStatusBar(QWidget *parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
}

int TStatusBar::AddPanel(int width) {
  auto *l = new QLabel(this);
  l->setFixedWidth(width);
  l->setFrameShape(QFrame::StyledPanel);
  addWidget(l);
  FPanels.push_back(l);
  return PanelCount() - 1;
}

int TStatusBar::PanelWidth(int index) const {
  // An index out of range is tolerated by all four panel accessors: reading gives 0 or an empty
  // text, writing does nothing.
  return index >= 0 && index < PanelCount() ? FPanels[index]->width() : 0;
}

void TStatusBar::SetPanelWidth(int index, int width) {
  if (index >= 0 && index < PanelCount())
    FPanels[index]->setFixedWidth(width);
}

QString TStatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? FPanels[index]->text()
                                            : QString();
}

void TStatusBar::SetPanelText(int index, const QString &text) {
  if (index >= 0 && index < PanelCount())
    FPanels[index]->setText(text);
}

void StatusBarSetText(TStatusBar *bar, int panel, const QString &text) {
  if (!bar)
    return;
  bar->SetPanelText(panel, text);
  // repaint() draws immediately, so the text is visible even when the caller goes on with long
  // work and does not return to the event loop.
  bar->repaint();
}

void StatusBarShowRecCount(TStatusBar *bar, int panel, TDataSet *ds) {
  const QString text = QStringLiteral("Зап: ");
  // Without a dataset the label stands alone; with 12 records the panel reads "Зап: 12".
  StatusBarSetText(bar, panel,
                   ds ? text + QString::number(ds->RecordCount()) : text);
}

void StatusBarShowState(TStatusBar *bar, int panel, TDataSet *ds) {
  if (!bar)
    return;
  if (!ds) {
    StatusBarSetText(bar, panel, QString());
    return;
  }
  const char *name = nullptr;
  switch (ds->State()) {
  case dsInactive:
    name = "Неактивна";
    break;
  case dsBrowse:
    name = "Просмотр";
    break;
  case dsEdit:
    name = "Изменение";
    break;
  case dsInsert:
    name = "Новая";
    break;
  case dsCalcFields:
    name = "Расчет";
    break;
  case dsFilter:
    name = "Фильтрация";
    break;
  // States without a name here leave the panel's previous text standing, whereas a null dataset
  // clears it.
  default:
    break;
  }
  if (name)
    bar->SetPanelText(panel, QString::fromUtf8(name));
  bar->repaint();
}

TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Найти"));
  auto *lay = new QGridLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("Что:"), this), 0, 0);
  FEdit = new QLineEdit(this);
  lay->addWidget(FEdit, 0, 1);
  auto *next = new QPushButton(QStringLiteral("Найти далее"), this);
  next->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
  lay->addWidget(next, 0, 2);
  lay->addWidget(cancel, 1, 2);
  FWholeWord = new QCheckBox(QStringLiteral("Только слово целиком"), this);
  FMatchCase = new QCheckBox(QStringLiteral("С учетом регистра"), this);
  lay->addWidget(FWholeWord, 1, 0, 1, 2);
  lay->addWidget(FMatchCase, 2, 0, 1, 2);
  auto *dir = new QGroupBox(QStringLiteral("Направление"), this);
  auto *dirLay = new QVBoxLayout(dir);
  FUp = new QRadioButton(QStringLiteral("Вверх"), dir);
  FDown = new QRadioButton(QStringLiteral("Вниз"), dir);
  FDown->setChecked(true);
  dirLay->addWidget(FUp);
  dirLay->addWidget(FDown);
  lay->addWidget(dir, 1, 1, 2, 1);
  connect(next, &QPushButton::clicked, this, &TFindDialog::FindNext);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFindDialog::FindText() const { return FEdit->text(); }
void TFindDialog::SetFindText(const QString &text) { FEdit->setText(text); }
bool TFindDialog::WholeWord() const { return FWholeWord->isChecked(); }
bool TFindDialog::MatchCase() const { return FMatchCase->isChecked(); }
bool TFindDialog::Down() const { return FDown->isChecked(); }

// The direction is set by checking the wanted radio button; the two share a parent and are
// auto-exclusive, so the other is unchecked by Qt.
void TFindDialog::SetOptions(bool wholeWord, bool matchCase, bool down) {
  FWholeWord->setChecked(wholeWord);
  FMatchCase->setChecked(matchCase);
  (down ? FDown : FUp)->setChecked(true);
}

bool TFindDialog::Matches(const QString &fieldText) const {
  const QString a = MatchCase() ? fieldText : fieldText.toUpper();
  const QString b = MatchCase() ? FindText() : FindText().toUpper();
  // The whole-word option compares the entire field text: "кот" then matches "кот" but not "кот и
  // пёс". An empty search text without that option matches any field, as each string contains the
  // empty one.
  return WholeWord() ? a == b : a.contains(b);
}

namespace {

// Hourglass and disabled controls for the length of a search.
class TSearchScope {
public:
  // ds must not be null. The destructor enables the controls again, also when a search step
  // throws, so the calls stay paired.
  explicit TSearchScope(TDataSet *ds) : FDs(ds) { FDs->DisableControls(); }
  ~TSearchScope() { FDs->EnableControls(); }
  TSearchScope(const TSearchScope &) = delete;
  TSearchScope &operator=(const TSearchScope &) = delete;

private:
  TWaitCursor FWait;
  TDataSet *FDs;
};

void Step(TDataSet *ds, bool down) { down ? ds->Next() : ds->Prior(); }
bool AtEnd(const TDataSet *ds, bool down) {
  return down ? ds->Eof() : ds->Bof();
}

// Hidden fields are skipped, so a hit is in a field marked visible.
bool RecordMatches(const TFindDialog *dialog, TDataSet *ds) {
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Field(i)->Visible() && dialog->Matches(ds->Field(i)->AsString()))
      return true;
  return false;
}

} // namespace

void FindTextInField(const TFindDialog *dialog, TField *field,
                     TDataSource *source) {
  if (!dialog || !field || !source || !source->DataSet())
    return;
  TDataSet *ds = source->DataSet();
  const bool down = dialog->Down();
  bool found = false;
  {
    // The block ends the scope before the message is shown, so the hourglass is gone and the
    // controls work again while the user reads it.
    TSearchScope scope(ds);
    // Steps off a record that already matches; otherwise repeating the search would stop on the
    // same hit for ever.
    if (dialog->Matches(field->AsString()))
      Step(ds, down);
    while (!AtEnd(ds, down)) {
      if (dialog->Matches(field->AsString())) {
        found = true;
        break;
      }
      Step(ds, down);
    }
    // After a failed search the dataset goes to its first record, whichever direction was
    // searched.
    if (!found)
      ds->First();
  }
  if (!found)
    ShowInfoMsg(QStringLiteral("Текст не найден !"));
}

void FindTextInDataSet(const TFindDialog *dialog, TDataSource *source,
                       bool fromStart) {
  if (!dialog || !source || !source->DataSet())
    return;
  TDataSet *ds = source->DataSet();
  const bool down = dialog->Down();
  bool found = false;
  {
    TSearchScope scope(ds);
    if (fromStart) {
      down ? ds->First() : ds->Last();
      // The record moved to is tested here because the loop below steps before it tests; an empty
      // dataset has no record to test.
      found = !ds->IsEmpty() && RecordMatches(dialog, ds);
    }
    while (!found) {
      // Without fromStart the current record is left out, so a repeated search goes on to the next
      // hit. When nothing is found the cursor stays where the steps ended, unlike in
      // FindTextInField.
      Step(ds, down);
      if (AtEnd(ds, down))
        break;
      found = RecordMatches(dialog, ds);
    }
  }
  if (!found)
    ShowInfoMsg(
        QStringLiteral("Текст '%1' не найден!").arg(dialog->FindText()));
}

void ClearDbControlField(QWidget *control) {
  TDataSet *ds = nullptr;
  TField *field = nullptr;
  // In a grid the field is that of the current column; for other controls the binder attached to
  // the control names it.
  if (auto *grid = qobject_cast<QAbstractItemView *>(control)) {
    auto *model = qobject_cast<TDataSetModel *>(grid->model());
    if (!model || !grid->currentIndex().isValid())
      return;
    ds = model->DataSet();
    field = model->ColumnField(grid->currentIndex().column());
  } else if (TFieldBinder *binder = TFieldBinder::Of(control)) {
    ds = binder->DataSet();
    field = binder->Field();
  }
  if (!ds || !field || !ds->CanModify())
    return;
  // The dataset is put into an editing state only after CanModify has allowed it, and before the
  // first Clear.
  DataSetEnsureEdit(ds);
  if (field->FieldKind() != fkLookup) {
    field->Clear();
    return;
  }
  // A lookup field shows a value found through its keys, so the keys are emptied instead: "A;B"
  // clears both A and B.
  for (const QString &key :
       field->KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    ds->FieldByName(key.trimmed())->Clear();
}

namespace {
// The keys of the Russian layout and what the same keys type in the English
// (United States) layout, capitals first.
const QString cRusKeys = QStringLiteral(
    "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁйцукенгшщзхъфывапролджэячсмитьбюё");
// Both strings hold 66 characters and run in step, so the index of a Russian letter is that of its
// Latin key: Й at 0 gives Q. They must be changed together.
const QString cEngKeys = QStringLiteral(
    "QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>~qwertyuiop[]asdfghjkl;'zxcvbnm,.`");

// Turns the key events that carry a Cyrillic letter into those of the Latin
// character on the same key. The mapping belongs to the window that had the
// focus when it was asked for (a code edit's, a grid's on its code column):
// keys typed in other windows, or after that window is gone (freed while
// its field still had the focus, so no focus-out came), type as the
// system's layout says.
class TKbdLayoutEngFilter : public QObject {
public:
  using QObject::QObject;
  QPointer<QWidget> Owner;
  // Tells two cases of a null Owner apart: with Owned false no window was known and keys are
  // mapped everywhere; with Owned true the window is gone and nothing is mapped.
  bool Owned = false;
  bool eventFilter(QObject *receiver, QEvent *event) override {
    if (event->type() != QEvent::KeyPress &&
        event->type() != QEvent::KeyRelease)
      return false;
    if (Owned) {
      const auto *widget = qobject_cast<const QWidget *>(receiver);
      if (!Owner || !widget || widget->window() != Owner)
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const int at =
        key->text().size() == 1 ? cRusKeys.indexOf(key->text()[0]) : -1;
    if (at < 0)
      return false;
    const QChar latin = cEngKeys[at];
    // Qt key codes of letters are those of the capitals, so ф is sent with the code of A but the
    // text "a".
    QKeyEvent mapped(key->type(), latin.toUpper().unicode(), key->modifiers(),
                     QString(latin), key->isAutoRepeat(), static_cast<quint16>(key->count()));
    // The new event passes through this filter again, but its Latin text is not in cRusKeys, so it
    // goes on to the receiver. Returning true swallows the original.
    QCoreApplication::sendEvent(receiver, &mapped);
    return true;
  }
};
QPointer<TKbdLayoutEngFilter> gKbdLayoutEng;
} // namespace

void KbdLayoutEng(QWidget *owner) {
  if (!qApp)
    return;
  // One filter serves the whole program; a further call just moves the mapping to another window.
  if (!gKbdLayoutEng) {
    gKbdLayoutEng = new TKbdLayoutEngFilter(qApp);
    qApp->installEventFilter(gKbdLayoutEng);
  }
  // The window comes from the given owner, else from the focused widget, else it is the active
  // window.
  QWidget *focus = owner ? owner : QApplication::focusWidget();
  gKbdLayoutEng->Owner = focus ? focus->window() : QApplication::activeWindow();
  gKbdLayoutEng->Owned = gKbdLayoutEng->Owner != nullptr;
}

// Deleting the filter also takes it off the application and nulls the QPointer, so a second call
// is harmless and the next KbdLayoutEng creates a new one.
void KbdLayoutRus() { delete gKbdLayoutEng; }

namespace {
class TCodeEditLayoutFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::FocusIn)
      KbdLayoutEng(qobject_cast<QWidget *>(parent()));
    else if (event->type() == QEvent::FocusOut)
      KbdLayoutRus();
    return false;
  }
};
} // namespace

void KbdLayoutEngWhileFocused(QWidget *edit) {
  // The filter is a child of the edit, which is how it knows the edit to pass to KbdLayoutEng.
  // edit must not be null.
  edit->installEventFilter(new TCodeEditLayoutFilter(edit));
}

int KbdLayoutLangId() {
  const QLocale loc = QGuiApplication::inputMethod()
                          ? QGuiApplication::inputMethod()->locale()
                          : QLocale::system();
  // The results are Windows language identifiers, 0 for a language not listed. KbdLangName has a
  // short name for two of them, Russian and English, and gives an empty text for the rest.
  switch (loc.language()) {
  case QLocale::Russian:
    return 1049;
  case QLocale::English:
    return 1033;
  case QLocale::Ukrainian:
    return 1058;
  case QLocale::German:
    return 1031;
  default:
    return 0;
  }
}

QString KbdLangName(int langId) {
  if (langId == 1033)
    return QStringLiteral("En");
  if (langId == 1049)
    return QStringLiteral("Ru");
  return QString();
}

void GridColWidthsSave(QTableView *grid, TColWidths *&list, int &savedWidth) {
  // The caller owns the new list and gives it back through GridColWidthsFree. The pointer passed
  // in is overwritten, so a list saved earlier has to be freed before.
  list = new TColWidths;
  QHeaderView *h = grid->horizontalHeader();
  for (int i = 0; i < h->count(); ++i)
    list->push_back(h->sectionSize(i));
  savedWidth = grid->width();
}

void GridColWidthsScale(QTableView *grid, const TColWidths *list,
                        int savedWidth) {
  if (!list)
    return;
  const int n = static_cast<int>(list->size());
  // Keeps the divisor below above zero: with 5 columns a saved width of 38 or less is not scaled.
  if (savedWidth <= n + 33)
    return; // no sound ratio
  // With 5 columns, a saved width of 438 and a present one of 638, the ratio is 600 / 400 = 1.5,
  // and a column of 100 becomes 150.
  const double ratio =
      double(grid->width() - n - 33) / double(savedWidth - n - 33);
  QHeaderView *h = grid->horizontalHeader();
  // Bounded by both counts, as columns may have been added or removed since the widths were saved.
  for (int i = 0; i < n && i < h->count(); ++i)
    h->resizeSection(i, static_cast<int>(std::nearbyint((*list)[i] * ratio)));
}

void GridColWidthsFree(TColWidths *&list) {
  delete list;
  // With the pointer null a later GridColWidthsScale does nothing and a second free is harmless.
  list = nullptr;
}

QDialogButtonBox *OkCancelHelpButtons(QDialog *dialog,
                                      std::function<void()> onOk,
                                      std::function<void()> onHelp) {
  auto *buttons = new QDialogButtonBox(dialog);
  QPushButton *ok =
      buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  ok->setObjectName(QStringLiteral("btnOk"));
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("btnCancel"));
  // OK runs onOk and nothing else here, so onOk itself has to accept the dialog; this lets it keep
  // the dialog open on wrong input. Cancel rejects directly.
  QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog,
                   &QDialog::reject);
  if (onHelp) {
    QPushButton *help = buttons->addButton(QStringLiteral("Помощь"),
                                           QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btnHelp"));
    QObject::connect(help, &QPushButton::clicked, dialog, std::move(onHelp));
  }
  return buttons;
}

QAction *NewWindowAction(QWidget *owner, const QString &caption,
                         const char *name, const QKeySequence &key,
                         const QString &image) {
  auto *a = new QAction(caption, owner);
  a->setObjectName(QLatin1String(name));
  a->setShortcut(key);
  a->setShortcutContext(Qt::WindowShortcut);
  if (!image.isEmpty())
    a->setIcon(ImageIcon(image));
  // The shortcut works only once the action is added to a widget; being its child is not enough.
  owner->addAction(a);
  return a;
}

bool BeepOnNonDigitKey(QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  auto *key = static_cast<QKeyEvent *>(event);
  const QString text = key->text();
  // Keys without text, such as arrows, and control characters pass, as do the digits 0 to 9. A
  // letter or "-" beeps and gives true, which an event filter can return to swallow the key.
  const bool allowed = key->key() == Qt::Key_Backspace || text.isEmpty() ||
                       !text.at(0).isPrint() ||
                       (text.at(0) >= u'0' && text.at(0) <= u'9');
  if (!allowed)
    QApplication::beep();
  return !allowed;
}

QString NotImplementedHint() { return QStringLiteral("Функция не реализована"); }
