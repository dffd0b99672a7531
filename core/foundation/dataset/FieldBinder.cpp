#include "FieldBinder.h"

#include "AppHandlers.h"
#include "CodePage.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const char *const cBinderProperty = "TFieldBinder";

// The characters a text field holds, 0 for any other field.
int TextSize(const TField *f) {
  return f && (f->DataType() == ftString || f->DataType() == ftWideString) ? f->Size() : 0;
}

// The caption of the editor: the label whose buddy it is, else the nearest
// label left of it in its row of a grid; without its colon.
QString EditorCaption(const QWidget *editor) {
  QString caption;
  const QWidget *window = editor->window();
  for (const QLabel *l : window->findChildren<QLabel *>())
    if (l->buddy() == editor) caption = l->text();
  auto *grid = editor->parentWidget() ? qobject_cast<QGridLayout *>(editor->parentWidget()->layout()) : nullptr;
  const int at = grid ? grid->indexOf(editor) : -1;
  if (caption.isEmpty() && at >= 0) {
    int row = 0, col = 0, rs = 0, cs = 0;
    grid->getItemPosition(at, &row, &col, &rs, &cs);
    for (int c = col - 1; c >= 0 && caption.isEmpty(); --c)
      if (QLayoutItem *item = grid->itemAtPosition(row, c))
        if (auto *l = qobject_cast<QLabel *>(item->widget())) caption = l->text();
  }
  caption.remove(QLatin1Char('&'));
  caption = caption.trimmed();
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption;
}
} // namespace

TFieldBinder::TFieldBinder(QWidget *editor, TDataSet *dataSet,
                           const QString &fieldName, QObject *parent)
    : QObject(parent ? parent : editor), FEditor(editor), FDataSet(dataSet),
      FFieldName(fieldName) {
  editor->setProperty(cBinderProperty,
                      QVariant::fromValue(static_cast<QObject *>(this)));
  FDataSet->AddObserver(this);
  if (auto *e = qobject_cast<QLineEdit *>(editor)) {
    connect(e, &QLineEdit::editingFinished, this, &TFieldBinder::Store);
  } else if (auto *c = qobject_cast<QComboBox *>(editor)) {
    connect(c, &QComboBox::currentTextChanged, this, [this] { Store(); });
  } else if (auto *b = qobject_cast<QCheckBox *>(editor)) {
    connect(b, &QCheckBox::toggled, this, [this] { Store(); });
  } else if (auto *d = qobject_cast<QDateEdit *>(editor)) {
    // Null is kept as the minimum date, which then shows blank.
    if (d->specialValueText().isEmpty())
      d->setSpecialValueText(QStringLiteral(" "));
    d->installEventFilter(this);
    connect(d, &QDateEdit::editingFinished, this, &TFieldBinder::Store);
  }
  Refresh();
}

TFieldBinder::~TFieldBinder() {
  if (FEditor)
    FEditor->setProperty(cBinderProperty, QVariant());
  if (FDataSet)
    FDataSet->RemoveObserver(this);
}

// A blank date edit has no sections to type into: the first digit typed
// starts from today's date with the day selected, so the typed date replaces
// it. The calendar of a blank date opens on today's month, not the minimum's:
// the popup turns to the date's page, which is turned on to today's.
void TFieldBinder::WatchCalendar(QDateEdit *d) {
  QCalendarWidget *cal = d->calendarPopup() ? d->calendarWidget() : nullptr;
  if (!cal || cal->property("corvinaBlankPage").toBool())
    return;
  cal->setProperty("corvinaBlankPage", true);
  connect(cal, &QCalendarWidget::currentPageChanged, this,
          [d, cal](int year, int month) {
            const QDate min = d->minimumDate();
            if (d->date() == min && year == min.year() && month == min.month())
              cal->setCurrentPage(QDate::currentDate().year(),
                                  QDate::currentDate().month());
          });
}

bool TFieldBinder::eventFilter(QObject *watched, QEvent *event) {
  auto *d = qobject_cast<QDateEdit *>(watched);
  // The popup comes by a click or a key; the calendar exists only with it.
  if (d && watched == FEditor &&
      (event->type() == QEvent::MouseButtonPress ||
       event->type() == QEvent::KeyPress))
    WatchCalendar(d);
  if (d && watched == FEditor && event->type() == QEvent::KeyPress &&
      d->date() == d->minimumDate()) {
    const QString text = static_cast<QKeyEvent *>(event)->text();
    if (!text.isEmpty() && text.at(0).isDigit()) {
      d->setDate(QDate::currentDate());
      d->setSelectedSection(QDateTimeEdit::DaySection);
    }
  }
  return QObject::eventFilter(watched, event);
}

TFieldBinder *TFieldBinder::Of(const QWidget *editor) {
  return editor ? qobject_cast<TFieldBinder *>(
                      editor->property(cBinderProperty).value<QObject *>())
                : nullptr;
}

TField *TFieldBinder::Field() const {
  return FDataSet->Active() ? FDataSet->FindField(FFieldName) : nullptr;
}

QString TFieldBinder::EditorText() const {
  if (auto *e = qobject_cast<QLineEdit *>(FEditor))
    return e->text();
  if (auto *p = qobject_cast<QPlainTextEdit *>(FEditor))
    return p->toPlainText();
  if (auto *c = qobject_cast<QComboBox *>(FEditor))
    return c->currentText();
  if (auto *b = qobject_cast<QCheckBox *>(FEditor))
    return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto *d = qobject_cast<QDateEdit *>(FEditor))
    return d->date() == d->minimumDate() ? QString() : DateToStr(d->date());
  return QString();
}

void TFieldBinder::Refresh() {
  FUpdating = true;
  TField *f = Field();
  const QString text = f ? f->Text() : QString();
  if (auto *e = qobject_cast<QLineEdit *>(FEditor)) {
    // No more is typed than the column holds.
    if (const int size = TextSize(f); size > 0 && e->maxLength() != size)
      e->setMaxLength(size);
    e->setText(text);
  } else if (auto *p = qobject_cast<QPlainTextEdit *>(FEditor))
    p->setPlainText(text);
  else if (auto *c = qobject_cast<QComboBox *>(FEditor))
    c->setCurrentText(text);
  else if (auto *b = qobject_cast<QCheckBox *>(FEditor))
    b->setChecked(f && !f->IsNull() && f->AsBoolean());
  else if (auto *d = qobject_cast<QDateEdit *>(FEditor)) {
    const auto dt = StrToDate(text);
    d->setDate(dt ? *dt : d->minimumDate());
  }
  if (FEditor)
    FEditor->setEnabled(f != nullptr);
  FUpdating = false;
}

void TFieldBinder::Store() {
  TField *f = Field();
  if (FUpdating || !f)
    return;
  QString text = EditorText();
  // A memo is cut to its column; a character the database has no form for
  // is refused naming the editor, the field keeps its value.
  if (const int size = TextSize(f); size > 0 && qobject_cast<QPlainTextEdit *>(FEditor))
    text = text.left(size);
  if (text == f->Text())
    return;
  try {
    if (TextSize(f) > 0 || f->DataType() == ftMemo) {
      const QString caption = EditorCaption(FEditor);
      const QString error = TextFitError(caption.isEmpty() ? f->DisplayLabel() : caption, XmlForbiddenToBlanks(text), 0);
      if (!error.isEmpty()) throw Exception(QStringLiteral("Значение не сохранено: ") + error);
    }
    if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert) {
      if (!AutoEdit) {
        Refresh();
        return;
      }
      FDataSet->Edit();
    }
    f->SetText(text);
  } catch (const std::exception &e) {
    AppHandleException(this, e);
    Refresh();
  }
}

void TFieldBinder::DataEvent(TDataSet *, TDataEvent event, int, TField *field) {
  if (FUpdating)
    return;
  // A calculated field follows the fields it is made of.
  const TField *own = Field();
  if (event == deRecordChange && field && !(own && own->IsCalculated()) &&
      field->FieldName().compare(FFieldName, Qt::CaseInsensitive) != 0)
    return;
  Refresh();
}
