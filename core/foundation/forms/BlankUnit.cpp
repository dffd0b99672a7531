/*
 * Shows, edits and prints the fields of a pre-printed blank. TBlank creates the fields and links
 * related ones through Partner: split texts and tick pairs point at each other, and a date is a
 * ring of day, month and year. A double click toggles a tick or lays an editor over the field; the
 * editor's events come back through the field's eventFilter, and CloseEdit writes the result into
 * Text. Screen and printer share PaintFieldText and Text, so what is typed in an open editor is
 * not printed until it is stored.
 */
#include "BlankUnit.h"

#include "DMImage.h"
#include "DTools2Msg.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// Keeps the font's unit and stops at size 1, since Qt rejects a font size of 0.
QFont ScaledFont(const QFont& font, double scale) {
  QFont f = font;
  if (font.pixelSize() > 0)
    f.setPixelSize(std::max(1, Round(font.pixelSize() * scale)));
  else
    f.setPointSizeF(std::max(1, Round(font.pointSizeF() * scale)));
  return f;
}

// The modifiers must be Shift alone; Ctrl+Shift+Delete is left to the editor.
bool IsClearKey(const QKeyEvent* k) {
  return k->modifiers() == Qt::ShiftModifier && (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Delete);
}

bool IsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The empty state of a date picker: its minimum date, shown blank.
const QDate cNoDate(1900, 1, 1);

}  // namespace

// Characters beyond cellCount are still drawn, past the last cell; the whole text turns red. On
// the screen the field widget clips that excess, on paper it shows. With cells 12 wide and a
// character 7 wide, the first two start at Round(2.5) = 2 and Round(14.5) = 14.
void PaintFieldText(QPainter& p, const QFont& font, const QString& text, int cellCount,
                    QSizeF cell, QPointF topLeft) {
  p.save();
  p.setFont(font);
  p.setPen(text.size() > cellCount ? QColor(Qt::red) : QColor(Qt::black));
  p.setBrush(Qt::NoBrush);
  // Measured for the painter's device, as the same font has other pixel widths on a printer.
  const QFontMetricsF fm(font, p.device());
  for (int i = 0; i < text.size(); ++i) {
    const QString ch(text.at(i));
    const double x = Round(i * cell.width() + (cell.width() - fm.horizontalAdvance(ch)) / 2);
    const double y = Round((cell.height() - fm.height()) / 2);
    // drawText expects the baseline, hence the ascent added to the top of the centred line.
    p.drawText(QPointF(topLeft.x() + x, topLeft.y() + y + fm.ascent()), ch);
  }
  p.restore();
}

// ---------------------------------------------------------------------------

TCustomField::TCustomField(QWidget* parent, const QFont* font, int fieldType, int x, int y,
                           QSizeF cellSize, int cellCount, QPoint origin, QChar tickChar)
    : QWidget(parent),
      X(x),
      Y(y),
      Origin(origin),
      CellSize(cellSize),
      CellCount(cellCount),
      FontRef(font),
      FieldType(fieldType),
      TickChar(tickChar) {
  // FontRef is kept as a pointer, so the font must outlive the field, and a change to it shows at
  // the next repaint.
  SetScale(1.0);
  show();
}

void TCustomField::SetScale(double scale) {
  Scale = scale;
  // The cell size stays unrounded so that rounding errors do not add up along a row; only the
  // widget's rectangle is rounded. X = 100 with an origin of 5 at scale 1.5 gives 157.5, placed at
  // 158.
  ScreenCell = CellSize * scale;
  setGeometry(Round(scale * (X + Origin.x())), Round(scale * (Y + Origin.y())),
              Round(scale * CellSize.width() * CellCount), Round(scale * CellSize.height()));
  update();
}

void TCustomField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintFieldText(p, ScaledFont(*FontRef, Scale), Text, CellCount, ScreenCell, QPointF(0, 0));
}

void TCustomField::mouseDoubleClickEvent(QMouseEvent*) { StartEdit(); }

void TCustomField::StartEdit() {
  if (IsEditing()) return;
  switch (FieldType) {
    case ftText:
    case ftSplit1:
    case ftSplit2: StartTextEdit(); break;
    case ftTick:
    case ftTickPair1:
    case ftTickPair2: ToggleTick(); break;
    case ftDay:
    case ftMonth:
    case ftYear: StartDateEdit(); break;
    default: break;
  }
}

// A single tick flips alone. A pair always ends with exactly one side set, whichever of the two
// was clicked; a pair field without its partner does nothing.
void TCustomField::ToggleTick() {
  const QString tick(TickChar);
  if (FieldType == ftTick) {
    SetText(Text == tick ? QString() : tick);
    return;
  }
  if (!Partner) return;
  const bool wasSet = Text == tick;
  SetText(wasSet ? QString() : tick);
  Partner->SetText(wasSet ? tick : QString());
}

QLineEdit* TCustomField::MakeEdit() {
  // The editor is a sibling of the field, not its child, so the field does not clip it.
  auto* e = new QLineEdit(parentWidget());
  e->setFrame(false);
  e->setFont(ScaledFont(*FontRef, Scale));
  e->setGeometry(geometry());
  e->setText(Text);
  e->installEventFilter(this);
  e->show();
  Edit = e;
  return e;
}

void TCustomField::StartTextEdit() {
  MakeEdit();
  // Both halves of a split text open together, since they are stored or dropped together; the
  // focus goes to the half that was clicked.
  if (FieldType != ftText && Partner && !Partner->IsEditing()) Partner->MakeEdit();
  Edit->setFocus();
}

TCustomField* TCustomField::DayField() {
  if (FieldType == ftDay) return this;
  if (FieldType == ftYear) return Partner;
  return Partner ? Partner->Partner : nullptr;  // month -> year -> day
}

// The picker always belongs to the day field, whichever of the three was clicked, so CloseEdit can
// reach month and year along the ring. An incomplete ring opens nothing.
void TCustomField::StartDateEdit() {
  TCustomField* day = DayField();
  if (!day || !day->Partner || !day->Partner->Partner) return;
  if (day != this) {
    day->StartDateEdit();
    return;
  }
  TCustomField* month = Partner;
  TCustomField* year = month->Partner;
  auto* pk = new QDateEdit(parentWidget());
  pk->setCalendarPopup(true);
  pk->setDisplayFormat(PickerFormat);
  pk->setMinimumDate(cNoDate);
  pk->setSpecialValueText(QStringLiteral(" "));
  // The picker covers all three fields, from the left of the day to 3 pixels past the year, and is
  // a little taller than the row.
  const int top = y() - Round(4 * Scale);
  pk->setGeometry(x(), top, year->geometry().right() + 3 - x(), Round(1.3 * height()));
  const QDate d(year->Text.trimmed().toInt(), month->Text.trimmed().toInt(), Text.trimmed().toInt());
  const bool filled = !Text.trimmed().isEmpty() && !month->Text.trimmed().isEmpty() &&
                      !year->Text.trimmed().isEmpty();
  pk->setDate(filled && d.isValid() ? d : cNoDate);
  // Set by hand because dateChanged is connected only further down. Since the minimum date stands
  // for "empty", 01.01.1900 itself cannot be entered.
  PickerCleared = !(filled && d.isValid());
  auto* clear = new QToolButton(parentWidget());
  clear->setGeometry(pk->geometry().right() + 1, top, 19, pk->height());
  clear->setToolTip(QStringLiteral("Очистить поле (Shift+F4)"));
  clear->setIcon(ImageIcon(QStringLiteral("FIELDCLEAR")));
  // Taking the focus would count as leaving the picker and close it without storing.
  clear->setFocusPolicy(Qt::NoFocus);
  connect(clear, &QToolButton::clicked, pk, [pk] { pk->setDate(cNoDate); });
  connect(pk, &QDateEdit::dateChanged, this, [this](QDate v) { PickerCleared = v == cNoDate; });
  pk->installEventFilter(this);
  pk->show();
  clear->show();
  Picker = pk;
  ClearButton = clear;
  pk->setFocus();
}

// Ends editing; store false drops the input. Edit and Picker are emptied before anything else,
// because hiding can raise further focus events and the partner's CloseEdit calls back into this
// one; the empty pointer ends that recursion.
void TCustomField::CloseEdit(bool store) {
  if (Edit) {
    QLineEdit* e = Edit;
    Edit = nullptr;
    if (store) SetText(e->text().toUpper());
    e->removeEventFilter(this);
    e->hide();
    // Deleted later, since this may run inside the editor's own event handling.
    e->deleteLater();
    if (FieldType != ftText && Partner) Partner->CloseEdit(store);
  }
  if (Picker) {
    QDateEdit* pk = Picker;
    Picker = nullptr;
    if (store && Partner && Partner->Partner) {
      const QDate d = pk->date();
      // An empty date clears all three texts; otherwise 5 March 2024 is stored as "05", "03" and
      // "2024".
      const bool empty = PickerCleared || d == cNoDate;
      SetText(empty ? QString() : QString::asprintf("%.2d", d.day()));
      Partner->SetText(empty ? QString() : QString::asprintf("%.2d", d.month()));
      Partner->Partner->SetText(empty ? QString() : QString::asprintf("%4d", d.year()));
    }
    pk->removeEventFilter(this);
    pk->hide();
    pk->deleteLater();
    if (ClearButton) ClearButton->deleteLater();
  }
}

// Handles the editor's keys: Shift+F4 or Shift+Delete empties it (both halves of a split text),
// Enter stores, Escape drops. Returning true keeps a handled key from the editor; other events go
// on to it.
bool TCustomField::eventFilter(QObject* watched, QEvent* event) {
  const bool isEdit = Edit && watched == Edit.data();
  const bool isPicker = Picker && watched == Picker.data();
  if (!isEdit && !isPicker) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (IsClearKey(k)) {
      if (isPicker) {
        Picker->setDate(cNoDate);
      } else {
        Edit->clear();
        if (FieldType != ftText && Partner && Partner->Edit) Partner->Edit->clear();
      }
      return true;
    }
    if (IsEnter(k)) {
      CloseEdit(true);
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      CloseEdit(false);
      return true;
    }
    // Down in the first half and Up in the second move to the other half at the same cursor
    // position.
    const bool toPartner = isEdit && Partner && Partner->Edit &&
                           ((FieldType == ftSplit1 && k->key() == Qt::Key_Down) ||
                            (FieldType == ftSplit2 && k->key() == Qt::Key_Up));
    if (toPartner) {
      const int pos = Edit->cursorPosition();
      Partner->Edit->setFocus();
      Partner->Edit->setCursorPosition(pos);
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut) {
    // Leaving for the partner's edit (or the picker's calendar) keeps editing.
    QPointer<TCustomField> self(this);
    // Deferred because the new focus widget is known only after this event. A focus in another
    // window, such as the calendar popup, keeps the picker open; any other departure drops the
    // input, as Escape does.
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      QWidget* now = QApplication::focusWidget();
      if (self->Edit && (now == self->Edit || (self->Partner && now == self->Partner->Edit))) return;
      if (self->Picker && now && (now == self->Picker || self->Picker->isAncestorOf(now) ||
                                  now->window() != self->Picker->window()))
        return;
      self->CloseEdit(false);
    });
  }
  return false;
}

// ---------------------------------------------------------------------------

TBlank::TBlank(QWidget* parent, QSizeF textCell, QSizeF tickCell, QChar tickChar, QSize pageSize,
               QPoint origin)
    : PageSize(pageSize),
      Origin(origin),
      ScrollBox(parent),
      TextCell(textCell),
      TickCell(tickCell),
      TickChar(tickChar) {
  Font = QFont(QString::fromLatin1("Times New Roman"), 10);
}

TBlank::~TBlank() {
  // The parent widget may have deleted fields already, leaving null pointers, which delete
  // ignores. The rest must go here, before the Font they point to is destroyed.
  for (const QPointer<TCustomField>& f : Fields) delete f.data();
}

TCustomField* TBlank::Add(int type, int x, int y, QSizeF cell, int cellCount, const QString& text) {
  auto* f = new TCustomField(ScrollBox, &Font, type, x, y, cell, cellCount, Origin, TickChar);
  f->Text = text;
  // The constructor lays the field out at scale 1, so the blank's current scale is applied
  // afterwards.
  f->SetScale(Scale);
  Fields.push_back(f);
  return f;
}

TCustomField* TBlank::AddText(int x, int y, int cellCount, const QString& text) {
  return Add(ftText, x, y, TextCell, cellCount, text);
}

void TBlank::AddSplitText(int x, int y, int dx, int dy, int cellCount, const QString& text) {
  // With 10 cells, a text of 14 characters gives 10 to the first field and 4 to the second; beyond
  // 20 the second overflows and turns red.
  TCustomField* a = Add(ftSplit1, x, y, TextCell, cellCount, text.left(cellCount));
  TCustomField* b = Add(ftSplit2, x + dx, y + dy, TextCell, cellCount, text.mid(cellCount));
  a->Partner = b;
  b->Partner = a;
}

TCustomField* TBlank::AddTick(int x, int y, bool isSet) {
  return Add(ftTick, x, y, TickCell, 1, isSet ? QString(TickChar) : QString());
}

void TBlank::AddTickPair(int x, int y, int dx, int dy, bool firstSet) {
  TCustomField* a = Add(ftTickPair1, x, y, TickCell, 1, firstSet ? QString(TickChar) : QString());
  TCustomField* b =
      Add(ftTickPair2, x + dx, y + dy, TickCell, 1, firstSet ? QString() : QString(TickChar));
  a->Partner = b;
  b->Partner = a;
}

void TBlank::AddDate(int x, int y, const QVariant& date) {
  const std::optional<QDate> d =
      date.isNull() || !date.isValid() ? std::nullopt : std::optional<QDate>(date.toDate());
  const bool has = d && d->isValid();
  // Null and invalid dates become blanks, which StartDateEdit trims and treats as empty. The
  // offsets of month and year are fixed and do not follow TextCell.
  TCustomField* day = Add(ftDay, x, y, TextCell, 2, has ? QString::asprintf("%.2d", d->day()) : "  ");
  TCustomField* month =
      Add(ftMonth, x + 29, y, TextCell, 2, has ? QString::asprintf("%.2d", d->month()) : "  ");
  TCustomField* year =
      Add(ftYear, x + 57, y, TextCell, 4, has ? QString::asprintf("%4d", d->year()) : "    ");
  day->Partner = month;
  month->Partner = year;
  year->Partner = day;
}

void TBlank::SetScale(double scale) {
  Scale = scale;
  for (const QPointer<TCustomField>& f : Fields)
    if (f) f->SetScale(scale);
}

// Converts blank units through tenths of a millimetre to device pixels. At 300 dpi (1.181 pixels
// per tenth), a blank 2100 wide over a page of 1050 units gives 2.362 pixels per unit; X = 100
// with a shift of 10 and a left margin of 50 lands at 236.22 + 12 - 50, rounded to 198. BlankSize
// must be set first and PageSize must not be zero, being the divisor. Origin applies to the screen
// only.
QPointF TBlank::PrintPos(const TCustomField& f, double dpiX, double dpiY, QSizeF* cell) const {
  const double px = dpiX / 254.0, py = dpiY / 254.0;
  // printer pixels per blank unit: px / (page units per tenth of a millimetre)
  const double sx = px * BlankSize.width() / PageSize.width();
  const double sy = py * BlankSize.height() / PageSize.height();
  const int ox = Round(PrintShift.x() * px) - Margins.Left;
  const int oy = Round(PrintShift.y() * py) - Margins.Top;
  if (cell) *cell = QSizeF(sx * f.CellSize.width(), sy * f.CellSize.height());
  return QPointF(Round(sx * f.X + ox), Round(sy * f.Y + oy));
}

void TBlank::PaintPage(QPainter& p, double dpiX, double dpiY, const QRect& pageRect) const {
  // Flag 0 switches the page frame and is also required for flag 1 (field frames) and flag 2 (cell
  // frames).
  const bool debug = Debug.Flag(0);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  if (debug) p.drawRect(pageRect);
  for (const QPointer<TCustomField>& f : Fields) {
    if (!f) continue;
    QSizeF cell;
    const QPointF at = PrintPos(*f, dpiX, dpiY, &cell);
    if (debug && Debug.Flag(1))
      p.drawRect(QRectF(at, QSizeF(Round(cell.width() * f->CellCount), Round(cell.height()))));
    if (debug && Debug.Flag(2))
      for (int i = 0; i < f->CellCount; ++i)
        p.drawRect(QRectF(at.x() + i * cell.width(), at.y(), cell.width(), cell.height()));
    PaintFieldText(p, Font, f->Text, f->CellCount, cell, at);
  }
}

bool TBlank::Print() {
  QString error;
  QPaintDevice* device = Printer().BeginDoc(QStringLiteral("Бланк"), error);
  if (!device) {
    ShowErrorMsg(error);
    return false;
  }
  QPainter p;
  if (!p.begin(device)) {
    // The document was already begun, so it has to be ended on this path too.
    Printer().EndDoc();
    ShowErrorMsg(QStringLiteral("Принтер не выбран или недоступен"));
    return false;
  }
  PaintPage(p, device->logicalDpiX(), device->logicalDpiY(),
            QRect(0, 0, device->width() - 1, device->height() - 1));
  // The painter must be finished before the document it draws on is closed.
  p.end();
  Printer().EndDoc();
  return true;
}
