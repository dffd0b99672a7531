/*
 * Keeps a table of rows in memory and gives access by field to one active row of it. FRows holds
 * the rows, FView lists pointers to the shown ones in display order, and FCur is an index into
 * FView. A field read goes through ActiveValue to an unpacked buffer (FActiveBuf) or a packed row
 * (FActivePacked), which SyncActive and the scope objects switch. A field write lands in the edit
 * buffer, and Post packs that buffer into a row. Rows may arrive in portions, so methods that need
 * more of them fetch first.
 */
#include "DataSet.h"

#include "CodePage.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void DbError(const QString& text) { throw EDatabaseError(text); }

bool IsStrType(TFieldType t) { return t == ftString || t == ftWideString || t == ftMemo; }

// Delphi date-time format tokens to Qt's: m month (minutes after h), n minutes.
QString QtDateFormat(const QString& f) {
  QString out;
  // Tells whether m means minutes or a month: "dd.mm.yyyy hh:mm" becomes "dd.MM.yyyy HH:mm",
  // because the first mm comes before any h and the second one after it.
  bool afterHour = false;
  for (int i = 0; i < f.size(); ++i) {
    const QChar c = f[i].toLower();
    if (c == QLatin1Char('h')) { out += QLatin1Char('H'); afterHour = true; continue; }
    if (c == QLatin1Char('n')) { out += QLatin1Char('m'); continue; }
    if (c == QLatin1Char('m')) { out += afterHour ? QLatin1Char('m') : QLatin1Char('M'); continue; }
    if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('s')) {
      // A day or year ends the time part, so in "hh:mm dd.mm" the last mm is a month again.
      // Seconds leave the flag alone.
      if (c != QLatin1Char('s')) afterHour = false;
      out += c;
      continue;
    }
    out += f[i];
  }
  return out;
}

// "0.00", "#,##0.00", "0.##": fixed decimals, optional ones trimmed.
QString FormatFloat(double v, const QString& f) {
  // Without a point in the format both counts stay 0 and the number is rounded to a whole one.
  const int dot = f.indexOf(QLatin1Char('.'));
  int zeros = 0, hashes = 0;
  if (dot >= 0)
    for (int i = dot + 1; i < f.size(); ++i) {
      if (f[i] == QLatin1Char('0')) ++zeros;
      else if (f[i] == QLatin1Char('#')) ++hashes;
      else break;
    }
  QString s = QString::number(v, 'f', zeros + hashes);
  if (hashes > 0) {
    // Zeros are trimmed down to the fixed decimals at most. With "0.##", 2 is first "2.00", keep
    // is 2, the zeros go and then the bare point, leaving "2"; 1.5 stops at "1.5". With "0.0#", 2
    // ends as "2.0".
    int keep = s.size() - hashes;
    while (s.size() > keep && s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s;
}

bool IsIntegral(const QVariant& v) { return VarIsOrdinal(v); }

// The result is -1, 0 or 1, so a descending key can reverse it by changing the sign.
template <typename T>
int Order(const T& x, const T& y) { return x == y ? 0 : (x < y ? -1 : 1); }

// A date value as its wall-clock date and time (a date is its midnight).
std::pair<QDate, QTime> WallClock(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return {v.toDate(), QTime(0, 0)};
  const QDateTime t = v.toDateTime();
  return {t.date(), t.time()};
}
bool IsLocalDate(const QVariant& v) {
  return v.typeId() == QMetaType::QDate || v.toDateTime().timeSpec() == Qt::LocalTime;
}

// Dates and local date-times by their wall clock, as they were entered:
// turning a local time into an instant reads the time zone (the C library
// looks at its file on every call). Values of other zones as instants.
int CompareDates(const QVariant& a, const QVariant& b) {
  if (IsLocalDate(a) && IsLocalDate(b)) {
    const auto x = WallClock(a), y = WallClock(b);
    const int c = Order(x.first, y.first);
    return c ? c : Order(x.second, y.second);
  }
  return Order(a.toDateTime(), b.toDateTime());
}

}  // namespace

// Three-way text comparison. With cp1251 the order is that of the character codes in that code
// page, otherwise the one QStringView gives.
int CompareText(QStringView a, QStringView b, bool caseIns, bool cp1251) {
  if (!cp1251) return a.compare(b, caseIns ? Qt::CaseInsensitive : Qt::CaseSensitive);
  // Both strings are upper-cased whole and then compared by code, so the loop below needs no case
  // handling of its own.
  if (caseIns) return CompareText(a.toString().toUpper(), b.toString().toUpper(), false, true);
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    int cx = Cp1251Code(a[i]), cy = Cp1251Code(b[i]);
    // A character without a cp1251 code is ranked by 256 plus its UTF-16 unit. That puts it after
    // all the single-byte codes 0 to 255 and keeps a fixed order among such characters.
    if (cx < 0) cx = 256 + a[i].unicode();
    if (cy < 0) cy = 256 + b[i].unicode();
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  // All common positions are equal here, so the shorter string, a prefix of the other, comes
  // first.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Blank parts are dropped and the rest trimmed: " A ; ;B" gives A and B.
QStringList SplitFieldNames(const QString& names) {
  QStringList out;
  for (const QString& s : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString t = s.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

// The one ordering behind sorting, key search and Locate. These must agree, because FindRow does a
// binary search in a view that SortRows ordered with this function.
int CompareFieldValues(const QVariant& a, const QVariant& b, bool caseIns, bool cp1251) {
  // Values of one field are mostly of one type: compared in place.
  if (a.typeId() == b.typeId())
    switch (a.typeId()) {
      case QMetaType::Int: return Order(*static_cast<const int*>(a.constData()), *static_cast<const int*>(b.constData()));
      case QMetaType::LongLong:
        return Order(*static_cast<const qlonglong*>(a.constData()), *static_cast<const qlonglong*>(b.constData()));
      case QMetaType::Double:
        return Order(*static_cast<const double*>(a.constData()), *static_cast<const double*>(b.constData()));
      case QMetaType::QString:
        return CompareText(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()),
                           caseIns, cp1251);
      case QMetaType::QDate:
        return Order(*static_cast<const QDate*>(a.constData()), *static_cast<const QDate*>(b.constData()));
      case QMetaType::QDateTime: {
        const QDateTime& x = *static_cast<const QDateTime*>(a.constData());
        const QDateTime& y = *static_cast<const QDateTime*>(b.constData());
        // Local times are compared by date and time of day without computing an instant. Invalid
        // values and other time zones leave the switch for the general path below.
        if (x.isValid() && y.isValid() && x.timeSpec() == Qt::LocalTime && y.timeSpec() == Qt::LocalTime) {
          const int c = Order(x.date(), y.date());
          return c ? c : Order(x.time(), y.time());
        }
        break;
      }
      default: break;
    }
  // Clear values are equal to one another and come before any other value. A descending key
  // reverses the sign, so there they come last.
  const bool an = VarIsClear(a), bn = VarIsClear(b);
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (VarIsStr(a) && VarIsStr(b)) return CompareText(a.toString(), b.toString(), caseIns, cp1251);
  // Two whole numbers stay in 64 bits, since a double would merge neighbouring values above 2^53.
  if (IsIntegral(a) && IsIntegral(b)) return Order(a.toLongLong(), b.toLongLong());
  if (VarIsNumeric(a) && VarIsNumeric(b)) return Order(a.toDouble(), b.toDouble());
  if (VarIsDate(a) && VarIsDate(b)) return CompareDates(a, b);
  if (a.metaType().id() == QMetaType::QTime && b.metaType().id() == QMetaType::QTime)
    return Order(a.toTime(), b.toTime());
  // Types with no common order, such as a number and a text, are compared by their text forms.
  return CompareText(VarToStr(a), VarToStr(b), caseIns, cp1251);
}

// ---------------------------------------------------------------- TField

TField::TField(TDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind)
    : FDataSet(dataSet), FFieldName(name), FDataType(type), FSize(size), FFieldKind(kind) {}

// A width set explicitly wins. Otherwise a text field takes its size up to 64, so size 20 gives 20
// and size 200 gives 64, and other fields get 10.
int TField::DisplayWidth() const {
  if (FDisplayWidth > 0) return FDisplayWidth;
  if (IsStrType(FDataType) && FSize > 0) return std::min(FSize, 64);
  return 10;
}

// An index below 0 means the field has no place in the rows yet. Callers see Null for that as well
// as for an unassigned value, and never an invalid QVariant.
QVariant TField::Value() const {
  if (FIndex < 0) return VarNull();
  QVariant v = FDataSet->ActiveValue(FIndex);
  return v.isValid() ? v : VarNull();
}

bool TField::IsNull() const { return FIndex < 0 || FDataSet->ActiveIsClear(FIndex); }

QVariant TField::OldValue() const { return FDataSet->OldFieldValue(this); }

void TField::SetValue(const QVariant& v) { FDataSet->SetFieldValue(this, v); }

// Throws on every path, which is why AsLargeInt, AsFloat and AsDateTime may end with a call to it
// instead of a return. The kind is UTF-8 text that completes the sentence after "не является", so
// it has to be in the matching grammatical case.
void TField::ConvertFail(const QString& text, const char* kind) const {
  throw EConvertError(QStringLiteral("Поле '%1': '%2' не является %3")
                          .arg(FFieldName, text, QString::fromUtf8(kind)));
}

void TField::RangeFail(const QString& value) const {
  throw EConvertError(QStringLiteral("Поле '%1': значение %2 вне допустимого диапазона").arg(FFieldName, value));
}

qint64 TField::NumberToInt64(const QVariant& v) const {
  if (VarIsFloat(v)) {
    // Not finite, or beyond 2^63: no 64-bit integer to round to.
    const double d = v.toDouble();
    // The test is >= against 2^63 because the largest qint64 has no exact double and would itself
    // round up to that power.
    if (!std::isfinite(d) || std::fabs(d) >= 9223372036854775808.0) RangeFail(FloatToStr(d));
    return qRound64(d);
  }
  // An unsigned value above the signed maximum would come out negative from toLongLong, so it is
  // refused instead.
  if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
    RangeFail(VarToStr(v));
  return v.toLongLong();
}

// Brings a value to the type the field stores, or raises EConvertError. SetFieldValue runs it
// before it touches the buffer, and FindRow runs it on search keys so that they compare like
// stored values. A clear value becomes an unassigned one.
QVariant TField::Coerce(const QVariant& v) const {
  if (VarIsClear(v)) return QVariant();
  const bool isText = VarIsStr(v);
  const QString text = isText ? v.toString() : QString();
  // Blank text clears a number, date, time or boolean field. In text and blob fields blanks are
  // data and are kept.
  if (isText && !IsStrType(FDataType) && FDataType != ftBlob && text.trimmed().isEmpty())
    return QVariant();
  switch (FDataType) {
    case ftString: case ftWideString: case ftMemo:
      // A character no exchange file may carry (a pasted line break, a
      // control code) is stored as a blank, for every card and load alike.
      return QVariant(XmlForbiddenToBlanks(isText ? text : VarToStr(v)));
    case ftSmallint: case ftInteger: case ftLargeint: {
      qint64 n = 0;
      if (isText) {
        const auto r = StrToInt64(text.trimmed());
        if (!r) ConvertFail(text, "целым числом");
        n = *r;
      } else if (VarIsNumeric(v)) {
        n = NumberToInt64(v);
      } else {
        ConvertFail(VarToStr(v), "целым числом");
      }
      // A large integer is stored as qlonglong and the two smaller types as int, so values of one
      // field share one type and take the quick path of CompareFieldValues.
      if (FDataType == ftLargeint) return QVariant(qlonglong(n));
      const qint64 lo = FDataType == ftSmallint ? -32768 : std::numeric_limits<qint32>::min();
      const qint64 hi = FDataType == ftSmallint ? 32767 : std::numeric_limits<qint32>::max();
      // 40000, for example, is refused by a ftSmallint field, whose upper limit is 32767, and
      // accepted by a ftInteger one.
      if (n < lo || n > hi) RangeFail(QString::number(n));
      return QVariant(int(n));
    }
    case ftFloat: case ftBCD: case ftCurrency: {
      if (isText) {
        const auto r = StrToFloat(text);
        if (!r) ConvertFail(text, "числом");
        return *r;
      }
      if (!VarIsNumeric(v)) ConvertFail(VarToStr(v), "числом");
      return v.toDouble();
    }
    case ftDate: {
      if (isText) {
        const auto r = StrToDate(text.trimmed());
        if (!r) ConvertFail(text, "правильной датой");
        return *r;
      }
      if (!VarIsDate(v)) ConvertFail(VarToStr(v), "правильной датой");
      // The time part of a date-time is dropped here.
      return v.toDate();
    }
    case ftDateTime: {
      if (isText) {
        const auto r = StrToDateTime(text.trimmed());
        if (!r) ConvertFail(text, "правильной датой");
        return *r;
      }
      // A bare date becomes midnight of that day in local time.
      if (v.metaType().id() == QMetaType::QDate) return LocalMidnight(v.toDate());
      if (!VarIsDate(v)) ConvertFail(VarToStr(v), "правильной датой");
      return v.toDateTime();
    }
    case ftTime: {
      if (isText) {
        QTime t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
        // The short form without seconds is tried second, so both "09:05:00" and "9:05" are
        // accepted.
        if (!t.isValid()) t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
        if (!t.isValid()) ConvertFail(text, "правильным временем");
        return t;
      }
      // A date-time gives its time of day; any other type but a time is an error.
      if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
      if (v.metaType().id() != QMetaType::QTime) ConvertFail(VarToStr(v), "правильным временем");
      return v;
    }
    case ftBoolean: {
      if (isText) {
        // These four words, in any letter case, are all the text a boolean field takes. Other text
        // raises, whereas AsBoolean reads unknown text as false.
        const QString t = text.trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("1")) return true;
        if (t == QLatin1String("FALSE") || t == QLatin1String("0")) return false;
        ConvertFail(text, "логическим значением");
      }
      if (!VarIsNumeric(v)) ConvertFail(VarToStr(v), "логическим значением");
      return v.toDouble() != 0;
    }
    case ftBlob:
      // Bytes stay as they are; a text is stored as its UTF-8.
      if (v.typeId() == QMetaType::QByteArray) return v;
      return isText ? QVariant(text.toUtf8()) : QVariant(v.toByteArray());
    case ftUnknown:
      break;
  }
  return v;
}

// Formats by the type the value really has, not by the declared type of the field. The display
// format is applied to floating-point numbers, dates and times when display is set; other values,
// integers among them, ignore it.
QString TField::FormatValue(const QVariant& v, bool display) const {
  if (VarIsClear(v)) return QString();
  switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      if (display && !FDisplayFormat.isEmpty()) return FormatFloat(v.toDouble(), FDisplayFormat);
      return FloatToStr(v.toDouble());
    case QMetaType::QDate:
      if (display && !FDisplayFormat.isEmpty()) return v.toDate().toString(QtDateFormat(FDisplayFormat));
      return DateToStr(v.toDate());
    case QMetaType::QDateTime:
      if (display && !FDisplayFormat.isEmpty())
        return v.toDateTime().toString(QtDateFormat(FDisplayFormat));
      return DateTimeToStr(v.toDateTime());
    case QMetaType::QTime:
      if (display && !FDisplayFormat.isEmpty()) return v.toTime().toString(QtDateFormat(FDisplayFormat));
      return TimeToStr(v.toTime());
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
      // Bytes held by a text field are shown as UTF-8 text, and those of other fields by a fixed
      // placeholder.
      return IsStrType(FDataType) ? QString::fromUtf8(v.toByteArray()) : QStringLiteral("(BLOB)");
    default:
      return VarToStr(v);
  }
}

QString TField::AsString() const { return FormatValue(Value(), false); }

void TField::SetAsString(const QString& s) { SetValue(QVariant(s)); }

// A clear value reads as 0, so a caller who must tell 0 from Null has to ask IsNull. Fractions are
// rounded by NumberToInt64, for example 2.5 to 3, and text that is not a number raises.
qint64 TField::AsLargeInt() const {
  const QVariant v = Value();
  if (VarIsClear(v)) return 0;
  if (VarIsNumeric(v)) return NumberToInt64(v);
  if (VarIsStr(v)) {
    const auto r = StrToInt64(v.toString().trimmed());
    if (!r) ConvertFail(v.toString(), "целым числом");
    return *r;
  }
  ConvertFail(VarToStr(v), "целым числом");
}

// Reads through the 64-bit value and then checks the range, so a number too large raises instead
// of being cut off.
qint32 TField::AsInteger() const {
  const qint64 n = AsLargeInt();
  if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) RangeFail(QString::number(n));
  return qint32(n);
}

double TField::AsFloat() const {
  const QVariant v = Value();
  if (VarIsClear(v)) return 0;
  if (VarIsNumeric(v)) return v.toDouble();
  if (VarIsStr(v)) {
    const auto r = StrToFloat(v.toString());
    if (!r) ConvertFail(v.toString(), "числом");
    return *r;
  }
  ConvertFail(VarToStr(v), "числом");
}

// Never fails on text: anything but TRUE or 1, in any letter case, is false, and so is a clear
// value.
bool TField::AsBoolean() const {
  const QVariant v = Value();
  if (VarIsClear(v)) return false;
  if (VarIsNumeric(v)) return v.toDouble() != 0;
  const QString t = v.toString().trimmed().toUpper();
  return t == QLatin1String("TRUE") || t == QLatin1String("1");
}

QDateTime TField::AsDateTime() const {
  const QVariant v = Value();
  if (VarIsClear(v)) return QDateTime();
  switch (v.metaType().id()) {
    case QMetaType::QDate: return LocalMidnight(v.toDate());
    case QMetaType::QDateTime: return v.toDateTime();
    // A time alone is placed on 30 December 1899, the zero day of Delphi date-times. A clear value
    // gives an invalid QDateTime rather than that day.
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    default: break;
  }
  if (VarIsStr(v)) {
    const auto r = StrToDateTime(v.toString().trimmed());
    if (!r) ConvertFail(v.toString(), "правильной датой");
    return *r;
  }
  ConvertFail(VarToStr(v), "правильной датой");
}

// Takes the date straight from a date or date-time, without the detour through local midnight in
// AsDateTime. Clear values and text go that way, so a clear value ends as an invalid date.
QDate TField::AsDate() const {
  const QVariant v = Value();
  switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    default: return AsDateTime().date();
  }
}

// The text for editing: OnGetText receives the plain AsString text and the flag false. DisplayText
// passes it the formatted text and true, and the handler may replace the string in both cases.
QString TField::Text() const {
  if (OnGetText) {
    QString s = AsString();
    OnGetText(const_cast<TField*>(this), s, false);
    return s;
  }
  return AsString();
}

// A handler in OnSetText takes over completely. The value is not stored unless the handler does
// it.
void TField::SetText(const QString& s) {
  if (OnSetText) OnSetText(this, s);
  else SetAsString(s);
}

QString TField::DisplayText() const {
  QString s = FormatValue(Value(), true);
  if (OnGetText) OnGetText(const_cast<TField*>(this), s, true);
  return s;
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(const QString& name, QObject* owner) : QObject(owner), FName(name) {
  setObjectName(name);
}

// Makes one row active in the edit state while its update is applied, so that fields read and
// write that row wherever the cursor is. All the earlier pointers and flags are remembered first,
// which lets scopes nest.
TDataSet::TApplyRowScope::TApplyRowScope(TDataSet* ds, TRow* row)
    : FDs(ds), FRow(row), FPrevRow(ds->FApplyRow), FPrevBuf(ds->FActiveBuf), FPrevPacked(ds->FActivePacked),
      FPrevState(ds->FState), FPrevChanged(ds->FActiveChanged) {
  FValues = TRowValues::Heap(ds->FFields.size());
  row->Values.Decode(FValues.get());
  ds->FApplyRow = row;
  ds->FActiveBuf = FValues.get();
  ds->FActivePacked = nullptr;
  // Cleared so that the destructor can tell whether anything was written within this scope.
  // SetFieldValue raises the flag, and an untouched row is not packed again.
  ds->FActiveChanged = false;
  ds->FState = dsEdit;
}

TDataSet::TApplyRowScope::~TApplyRowScope() {
  // Values written while the update was applied (a refresh) go into the row.
  if (FDs->FActiveChanged) FRow->Values = FDs->PackReplaced(FValues.get());
  FDs->FApplyRow = FPrevRow;
  FDs->FActiveBuf = FPrevBuf;
  FDs->FActivePacked = FPrevPacked;
  FDs->FActiveChanged = FPrevChanged;
  FDs->FState = FPrevState;
}

TDataSet::~TDataSet() {
  // Each source removes itself from the list: a copy is walked.
  const auto observers = FObservers;
  for (TDataSetObserver* o : observers)
    if (auto* src = dynamic_cast<TDataSource*>(o)) src->SetDataSet(nullptr);
}

// Points field access at an unpacked row for the life of the scope. The cursor does not move and
// no observer is told. The destructor puts back the pointers and the state also when an exception
// leaves the scope.
TDataSet::TActiveRowScope::TActiveRowScope(TDataSet* ds, QVariant* values, TDataSetState state)
    : FDs(ds), FPrevBuf(ds->FActiveBuf), FPrevRow(ds->FActivePacked), FPrevState(ds->FState) {
  ds->FActiveBuf = values;
  ds->FActivePacked = nullptr;
  ds->FState = state;
}

// The same on a packed row. It can be read but not written: with no FActiveBuf, SetFieldValue
// refuses the write.
TDataSet::TActiveRowScope::TActiveRowScope(TDataSet* ds, const TPackedRow* row, TDataSetState state)
    : FDs(ds), FPrevBuf(ds->FActiveBuf), FPrevRow(ds->FActivePacked), FPrevState(ds->FState) {
  ds->FActiveBuf = nullptr;
  ds->FActivePacked = row;
  ds->FState = state;
}

TDataSet::TActiveRowScope::~TActiveRowScope() {
  FDs->FActiveBuf = FPrevBuf;
  FDs->FActivePacked = FPrevRow;
  FDs->FState = FPrevState;
}

// The unpacked buffer has priority over the packed row. With neither there is no active row, and
// the result is an invalid value that TField::Value turns into Null.
QVariant TDataSet::ActiveValue(int index) const {
  if (FActiveBuf) return FActiveBuf[index];
  return FActivePacked ? FActivePacked->Value(size_t(index)) : QVariant();
}

bool TDataSet::ActiveIsClear(int index) const {
  if (FActiveBuf) return VarIsClear(FActiveBuf[index]);
  return !FActivePacked || FActivePacked->IsClear(size_t(index));
}

void TDataSet::CheckActive() const {
  if (!Active())
    DbError(QStringLiteral("Набор данных %1: операция невозможна на закрытом наборе данных").arg(FName));
}

// Refuses a set that is being edited, where CheckBrowseMode would finish the edit by posting or
// cancelling it.
void TDataSet::CheckBrowse() const {
  CheckActive();
  if (FState != dsBrowse)
    DbError(QStringLiteral("Набор данных %1: операция невозможна в режиме редактирования").arg(FName));
}

TField* TDataSet::FindField(const QString& name) const {
  const auto it = FFieldIndex.constFind(name.toUpper());
  return it == FFieldIndex.constEnd() ? nullptr : FFields[size_t(*it)].get();
}

// Names compare without case; a name given twice finds its first field.
void TDataSet::IndexFields() {
  // The counter is shared by all data sets, so a layout number is not repeated by another set or
  // by an earlier layout of this one.
  static std::atomic<quint64> layouts{0};
  FFieldLayout = ++layouts;
  FFieldIndex.clear();
  FFieldIndex.reserve(int(FFields.size()));
  for (size_t i = 0; i < FFields.size(); ++i) {
    const QString key = FFields[i]->FFieldName.toUpper();
    if (!FFieldIndex.contains(key)) FFieldIndex.insert(key, int(i));
  }
}

TField* TDataSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) DbError(QStringLiteral("%1: поле '%2' не найдено").arg(FName.isEmpty() ? QStringLiteral("Набор данных") : FName, name));
  return f;
}

QStringList TDataSet::FieldNames() const {
  QStringList out;
  for (const auto& f : FFields) out << f->FFieldName;
  return out;
}

// Fields can be added while the set is closed, since rows hold their values by field index. The
// new field is marked persistent: BindFields keeps its own size if it is positive, and raises if a
// data field of this kind has no column in the opened source.
TField* TDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
  if (Active()) DbError(QStringLiteral("Поле '%1': поля добавляются только в закрытый набор данных").arg(name));
  if (FindField(name)) DbError(QStringLiteral("Поле '%1' уже существует").arg(name));
  auto f = std::make_unique<TField>(this, name, type, size, kind);
  f->FIndex = int(FFields.size());
  FFields.push_back(std::move(f));
  FFields.back()->FPersistent = true;
  IndexFields();
  return FFields.back().get();
}

// Fits the fields to the columns of a source. Fields with a matching name are reused, so pointers
// to them and their handlers survive a reopen. The columns come first in their own order, then the
// calculated and lookup fields; data fields that are not persistent and have no column any more
// are dropped.
void TDataSet::BindFields(const std::vector<TFieldDef>& defs) {
  std::vector<std::unique_ptr<TField>> out;
  out.reserve(defs.size() + FFields.size());
  // Moves the match out and leaves an empty slot behind, so a second column of the same name
  // cannot take the same field and gets one of its own.
  auto take = [this](const QString& name) -> std::unique_ptr<TField> {
    for (auto& f : FFields)
      if (f && f->FFieldKind == fkData && f->FFieldName.compare(name, Qt::CaseInsensitive) == 0)
        return std::move(f);
    return nullptr;
  };
  for (const TFieldDef& d : defs) {
    std::unique_ptr<TField> f = take(d.Name);
    if (f) {
      f->FDataType = d.DataType;
      if (!f->FPersistent || f->FSize <= 0) f->FSize = d.Size;
    } else {
      f = std::make_unique<TField>(this, d.Name, d.DataType, d.Size, fkData);
      f->FRequired = d.Required;
    }
    out.push_back(std::move(f));
  }
  for (auto& f : FFields) {
    if (!f) continue;
    if (f->FFieldKind == fkData && f->FPersistent)
      DbError(QStringLiteral("%1: поле '%2' не найдено").arg(FName, f->FFieldName));
    if (f->FFieldKind != fkData) out.push_back(std::move(f));
  }
  FFields = std::move(out);
  FHasCalc = false;
  for (size_t i = 0; i < FFields.size(); ++i) {
    // The index is also the position of the value in each row buffer, so it has to be renumbered
    // whenever the list changes.
    FFields[i]->FIndex = int(i);
    if (FFields[i]->FFieldKind != fkData) FHasCalc = true;
  }
  IndexFields();
}

// FView, FEditRow and bookmarks keep the address of a row, so FRows must be a container whose
// elements stay in place when others are appended.
TDataSet::TRow* TDataSet::NewRow() {
  FRows.emplace_back();
  return &FRows.back();
}

// Gives the loader one shared buffer with a slot per field. It fills the slots and then calls
// AppendLoadedRow, which packs them into a new row.
QVariant* TDataSet::BeginLoadRow() {
  if (FLoadBuf.size() != FFields.size()) FLoadBuf = TRowValues::Heap(FFields.size());
  else if (FLoadBufUsed) FLoadBuf.ClearValues();  // a row whose reading failed
  FLoadBufUsed = true;
  return FLoadBuf.get();
}

TDataSet::TRow* TDataSet::AppendLoadedRow() {
  // Calculated before packing, so the results are stored with the row and later reads need no
  // recalculation.
  if (FHasCalc) CalcRow(FLoadBuf.get());
  TRow* row = NewRow();
  row->Values = FStore.Pack(FLoadBuf.get(), FFields.size());
  FLoadBuf.ClearValues();
  // A flag still set at the next BeginLoadRow means this point was not reached, and the
  // half-filled buffer is cleared there.
  FLoadBufUsed = false;
  return row;
}

void TDataSet::ClearRows() {
  FEditBuf.reset();
  FSpareBuf.reset();
  FScratch.reset();
  // The rows go before the store, because their packed values live in its memory.
  FRows.clear();
  FStore.Clear();
}

// Calculation needs an unpacked row, so the stored values are decoded, calculated and packed again
// in place of the old ones.
void TDataSet::CalcStoredRow(TRow* row) {
  TRowValues values = TRowValues::Heap(FFields.size());
  row->Values.Decode(values.get());
  CalcRow(values.get());
  row->Values = PackReplaced(values.get());
}

// Shows the rows of another set without copying them: FView receives pointers to rows the source
// owns. They are good only as long as the source keeps those rows. The source is fetched to its
// end first, because a sharing set does not fetch.
void TDataSet::OpenOnRowsOf(const TDataSet& source) {
  source.CheckBrowse();
  const_cast<TDataSet&>(source).FetchAll();
  Close();
  std::vector<TFieldDef> defs;
  defs.reserve(source.FFields.size());
  // Calculated and lookup fields of the source are described like its data columns, as their
  // results are already stored in the shared rows.
  for (const auto& f : source.FFields) defs.push_back({f->FFieldName, f->FDataType, f->FSize, f->FRequired});
  BindFields(defs);
  FSort.clear();
  FSortText.clear();
  FView = source.FView;
  FSharedRows = true;
  FReadOnly = true;
  FState = dsBrowse;
  // A new generation makes all bookmarks taken earlier invalid.
  ++FGeneration;
  ResetCursor(0);
  Notify(deLayoutChange);
}

// Moves the shown rows of another set to the end of this one without copying their values. Both
// sets must be in browse state, and from is left open but empty.
void TDataSet::TakeRowsOf(TDataSet& from) {
  CheckBrowse();
  from.CheckBrowse();
  if (&from == this) return;
  FetchAll();
  from.FetchAll();
  // Rows are compatible when both sets have the same number of fields with the same types in the
  // same positions. Names are not compared, and sets that share rows are refused.
  bool same = !FSharedRows && !from.FSharedRows && from.FFields.size() == FFields.size();
  for (size_t i = 0; same && i < FFields.size(); ++i) same = FFields[i]->FDataType == from.FFields[i]->FDataType;
  if (!same) DbError(QStringLiteral("Набор данных %1: строки набора %2 других полей не переносятся").arg(FName, from.FName));
  const bool log = KeepsChangeLog();
  FView.reserve(FView.size() + from.FView.size());
  for (TRow* r : from.FView) {
    TRow& row = FRows.emplace_back();
    row.Values = std::move(r->Values);
    // With a change log the rows count as new ones still to be applied.
    row.Status = log ? usInserted : usUnmodified;
    if (FHasCalc) CalcStoredRow(&row);
    row.ViewPos = int(FView.size());
    FView.push_back(&row);
  }
  // from's value arrays now belong to this store; its rows go.
  from.FView.clear();
  from.FEditBuf.reset();
  from.FSpareBuf.reset();
  from.FRows.clear();
  // The memory behind the moved values changes hands here, after from has let go of its own rows.
  FStore.Adopt(from.FStore);
  ++from.FGeneration;
  from.ResetCursor(0);
  from.Notify(deDataSetChange);
  // The rows were appended at the end, so an ordered view has to be built again. The cursor goes
  // to the last row of the view in either case.
  if (!FSort.empty()) RebuildView(nullptr);
  ResetCursor(int(FView.size()) - 1);
  Notify(deDataSetChange);
}

// ---- rows fetched as they are needed

namespace {
std::atomic<int> gDataSetPacketRecords{100};
}  // namespace

int TDataSet::DefaultPacketRecords() { return gDataSetPacketRecords.load(std::memory_order_relaxed); }
// Zero and negative numbers are stored as 1, so a packet asks for at least one row. Relaxed order
// is enough because no other data depends on this number.
void TDataSet::SetDefaultPacketRecords(int n) { gDataSetPacketRecords.store(n > 0 ? n : 1, std::memory_order_relaxed); }

bool TDataSet::CanFetchMore() const { return Active() && !FSharedRows && MoreRows(); }

// Returns how many rows joined the view, which may be 0 even though rows arrived, when the filter
// or range hides them. InternalFetch appends to FRows, and the rows from index before onward are
// then tested and numbered.
int TDataSet::FetchMore(int count) {
  if (count <= 0 || !CanFetchMore()) return 0;
  const size_t before = FRows.size();
  const int from = int(FView.size());
  // The rows delivered before a failure are kept and shown.
  std::exception_ptr failure;
  try {
    InternalFetch(count);
  } catch (...) {
    failure = std::current_exception();
  }
  for (size_t i = before; i < FRows.size(); ++i) {
    TRow& r = FRows[i];
    r.ViewPos = -1;
    if (!r.Erased && ShowRowStatus(r.Status) && RowInRange(&r) && PassesFilter(&r)) {
      r.ViewPos = int(FView.size());
      FView.push_back(&r);
    }
  }
  const int added = int(FView.size()) - from;
  if (added > 0) {
    // The view was empty until now, so the cursor is put on its first row. During an insert into
    // an empty set it is left alone.
    if (FCur < 0 && FState == dsBrowse) ResetCursor(0);
    Notify(deRowsFetched, from);
  }
  // Rows came before the failure: the source raises it again at the next
  // fetch, when a row past them is needed.
  if (failure && added == 0) std::rethrow_exception(failure);
  return added;
}

void TDataSet::FetchUntil(size_t count) {
  // Loops because a filter may hide what was fetched. With 100 rows shown and a packet of 100, a
  // count of 101 asks for 100 more rows and a count of 250 asks for 150. The cap of 2^30 keeps the
  // number within an int.
  while (FView.size() < count && CanFetchMore())
    FetchMore(std::max(FPacketRecords, int(std::min<size_t>(count - FView.size(), size_t(1) << 30))));
}

void TDataSet::FetchAll() {
  while (CanFetchMore()) FetchMore(std::numeric_limits<int>::max());
}

// May fetch, in spite of being const: with nothing shown yet it reads on until one row passes the
// filter or the source ends.
bool TDataSet::IsEmpty() const {
  if (FView.empty()) const_cast<TDataSet*>(this)->FetchUntil(1);
  return FView.empty();
}

// Reads the source to its end to know the number. IsEmpty is the cheaper question when it matters
// only whether there is a row.
int TDataSet::RecordCount() const {
  const_cast<TDataSet*>(this)->FetchAll();
  return int(FView.size());
}

// Loads the set and puts the cursor on the first row. If loading, sorting or filtering fails, the
// set is returned to its closed state and the exception goes on, so AfterOpen does not run.
void TDataSet::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(this);
  ClearRows();
  FView.clear();
  ++FGeneration;
  try {
    InternalOpen();
    // The state is set before the sort fields, because SetSortFields resolves names to fields on
    // an active set and otherwise just remembers the text.
    FState = dsBrowse;
    // The sort text outlives a close, but the field indexes may have changed with the new columns,
    // so they are looked up again.
    if (!FSortText.isEmpty()) SetSortFields(FSortText, FSortCaseIns, FSortCp1251);
    RebuildView(nullptr);
  } catch (...) {
    ClearRows();
    FView.clear();
    FState = dsInactive;
    FActiveBuf = nullptr;
    FActivePacked = nullptr;
    throw;
  }
  ResetCursor(0);
  Notify(deLayoutChange);
  if (AfterOpen) AfterOpen(this);
  if (AfterScroll) AfterScroll(this);
}

// An edit in progress is dropped, not posted. The sort settings stay for the next Open.
void TDataSet::Close() {
  if (!Active()) return;
  if (BeforeClose) BeforeClose(this);
  FInPlace = false;
  FEditBuf.reset();
  FEditRow = nullptr;
  FModified = false;
  InternalClose();
  ClearRows();
  FView.clear();
  // The read-only flag set by OpenOnRowsOf ends together with the sharing, so the set can be
  // opened normally afterwards.
  if (FSharedRows) {
    FSharedRows = false;
    FReadOnly = false;
  }
  FCur = -1;
  FBof = FEof = true;
  FActiveBuf = nullptr;
  FActivePacked = nullptr;
  FState = dsInactive;
  ++FGeneration;
  Notify(deLayoutChange);
  if (AfterClose) AfterClose(this);
}

void TDataSet::SetState(TDataSetState s) {
  if (FState == s) return;
  FState = s;
  // The active row is switched before observers are told, since they read fields while handling
  // the event.
  SyncActive();
  Notify(deUpdateState);
}

// Decides where field reads go: to the edit buffer in an edit or insert, nowhere in a closed set,
// otherwise to the packed current row. It has to run after each change of the state, the cursor or
// the edit buffer, or fields would read a stale row.
void TDataSet::SyncActive() {
  FActivePacked = nullptr;
  if (FState == dsEdit || FState == dsInsert) FActiveBuf = FEditBuf.get();
  else if (FState == dsInactive) FActiveBuf = nullptr;
  else {
    FActiveBuf = nullptr;
    TRow* r = CurrentRow();
    FActivePacked = r ? &r->Values : nullptr;
  }
}

// Places the cursor without scroll events, for use after the view itself has changed. The position
// is limited to the view, and an empty view gives -1 with both FBof and FEof set.
void TDataSet::ResetCursor(int pos) {
  const int n = int(FView.size());
  FCur = n == 0 ? -1 : std::clamp(pos, 0, n - 1);
  FBof = FCur <= 0;
  FEof = n == 0;
  SyncActive();
}

// The common step of all cursor moves. It does not set FBof and FEof; callers do that afterwards,
// as the right values depend on the kind of move.
void TDataSet::DoScrolled(int newCur) {
  if (BeforeScroll) BeforeScroll(this);
  FCur = newCur;
  SyncActive();
  Notify(deDataSetScroll);
  if (AfterScroll) AfterScroll(this);
}

void TDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  FetchUntil(1);
  DoScrolled(FView.empty() ? -1 : 0);
  FBof = true;
  FEof = FView.empty();
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  FetchAll();
  DoScrolled(int(FView.size()) - 1);
  FEof = true;
  FBof = FView.empty();
}

void TDataSet::Next() {
  CheckActive();
  CheckBrowseMode();
  // To step to index FCur + 1 the view must hold FCur + 2 rows: from index 99 of 100 fetched rows,
  // 101 are asked for.
  if (FCur + 1 >= int(FView.size())) FetchUntil(size_t(FCur + 2));
  if (FCur + 1 < int(FView.size())) {
    DoScrolled(FCur + 1);
    FBof = false;
  } else {
    // The end is flagged on the attempt to pass the last row, and the cursor stays on it. A loop
    // that tests for the end after Next therefore still handles the last row.
    FEof = true;
  }
}

void TDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (FCur > 0) {
    DoScrolled(FCur - 1);
    FEof = false;
  } else {
    FBof = true;
  }
}

// Moves by a signed distance and returns the steps really made. From index 7 of 10 rows a distance
// of 5 is cut to target 9, so 2 is returned and FEof is set, because fewer steps were made than
// asked for.
int TDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance > 0) FetchUntil(size_t(std::max(FCur, 0)) + size_t(distance) + 1);
  if (FView.empty() || distance == 0) return 0;
  const int target = std::clamp(FCur + distance, 0, int(FView.size()) - 1);
  const int moved = target - FCur;
  if (moved != 0) DoScrolled(target);
  FBof = distance < 0 && moved != distance ? true : (moved != 0 ? false : FBof);
  FEof = distance > 0 && moved != distance ? true : (moved != 0 ? false : FEof);
  return moved;
}

int TDataSet::RecNo() const { return Active() && !FView.empty() ? FCur + 1 : 0; }

// Record numbers start at 1 and are limited to the existing rows; RecNo answers 0 when there is
// none.
void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  FetchUntil(size_t(std::max(recNo, 1)));
  if (FView.empty()) return;
  DoScrolled(std::clamp(recNo, 1, int(FView.size())) - 1);
  FBof = FEof = false;
}

int TDataSet::FieldIndexes(const QString& names, std::vector<int>& out) const {
  out.clear();
  for (const QString& n : SplitFieldNames(names)) out.push_back(FieldByName(n)->FIndex);
  return int(out.size());
}

// Tests one row against the key values, all of which must match. A clear key matches just a clear
// field, and with loPartialKey a text field has to begin with the key.
bool TDataSet::MatchRow(const TRow* row, const std::vector<int>& idx, const std::vector<QVariant>& vals,
                        TLocateOptions o) const {
  for (size_t i = 0; i < idx.size(); ++i) {
    // The row being edited is compared by what stands in its buffer, not by its stored values.
    const QVariant a = (row == FEditRow && FEditBuf) ? FEditBuf[idx[i]] : row->Values.Value(size_t(idx[i]));
    const QVariant& b = vals[i];
    const bool an = VarIsClear(a), bn = VarIsClear(b);
    if (an || bn) {
      if (an != bn) return false;
      continue;
    }
    if ((o & loPartialKey) && VarIsStr(a)) {
      if (!a.toString().startsWith(b.toString(), (o & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive))
        return false;
      continue;
    }
    if (CompareFieldValues(a, b, (o & loCaseInsensitive) != 0, false) != 0) return false;
  }
  return true;
}

// Gives the view index of the first match, or -1, among the rows already fetched. Several key
// fields need a list with one value each; a single field takes a plain value or a list of one.
int TDataSet::FindRow(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) const {
  CheckActive();
  std::vector<int> idx;
  const int n = FieldIndexes(keyFields, idx);
  std::vector<QVariant> vals;
  if (n > 1) {
    const QVariantList list = keyValues.toList();
    if (list.size() != n)
      DbError(QStringLiteral("Поиск по полям '%1': число значений не совпадает с числом полей").arg(keyFields));
    for (const QVariant& v : list) vals.push_back(v);
  } else if (n == 1) {
    vals.push_back(keyValues.metaType().id() == QMetaType::QVariantList && keyValues.toList().size() == 1
                       ? keyValues.toList().first() : keyValues);
  }
  // Key values in the fields' types, so that "5" finds the integer 5.
  for (int i = 0; i < n; ++i) {
    try {
      if (!((options & loPartialKey) && VarIsStr(vals[size_t(i)])))
        vals[size_t(i)] = FFields[size_t(idx[size_t(i)])]->Coerce(vals[size_t(i)]);
    } catch (const EConvertError&) {
      // A value that cannot be converted, such as "abc" for an integer field, cannot be in any
      // row, so this is "not found" and not an error.
      return -1;
    }
  }
  // Ordered on these fields: binary search, then scan the equal range.
  bool ordered = !(options & loPartialKey) && int(FSort.size()) >= n && n > 0;
  // The order can be used when its leading keys are exactly the searched fields in the same
  // sequence.
  for (int i = 0; ordered && i < n; ++i) ordered = FSort[size_t(i)].Field == idx[size_t(i)];
  // In a case-sensitive order the rows that differ in case need not be neighbours, so a
  // case-insensitive search then scans the whole view. The reverse works: the equal range holds
  // all case variants, and MatchRow picks among them.
  if (ordered && !(options & loCaseInsensitive && !FSortCaseIns)) {
    for (int i = LowerBound(vals, n); i < int(FView.size()); ++i) {
      const TRow* r = FView[size_t(i)];
      if (CompareKey(r, vals, n, false) != 0) break;
      if (MatchRow(r, idx, vals, options)) return i;
    }
    return -1;
  }
  for (int i = 0; i < int(FView.size()); ++i)
    if (MatchRow(FView[size_t(i)], idx, vals, options)) return i;
  return -1;
}

// Ends an open edit first, then searches. When nothing is found the cursor stays on its row and
// the result is false.
bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  int i = FindRow(keyFields, keyValues, options);
  // Not among the rows fetched: among all of them.
  if (i < 0 && CanFetchMore()) {
    FetchAll();
    i = FindRow(keyFields, keyValues, options);
  }
  if (i < 0) return false;
  DoScrolled(i);
  FBof = FEof = false;
  return true;
}

// Finds a row and returns values from it without moving the cursor, ending an edit or raising
// scroll events, so CalcRow can use it on another set. One result field gives a plain value and
// several give a list; a closed set or no match gives Null.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
  if (!Active()) return VarNull();
  int i = FindRow(keyFields, keyValues, 0);
  if (i < 0 && CanFetchMore()) {
    FetchAll();
    i = FindRow(keyFields, keyValues, 0);
  }
  if (i < 0) return VarNull();
  std::vector<int> idx;
  const int n = FieldIndexes(resultFields, idx);
  auto val = [&](int k) {
    const QVariant v = FView[size_t(i)]->Values.Value(size_t(idx[size_t(k)]));
    return v.isValid() ? v : VarNull();
  };
  if (n == 1) return val(0);
  QVariantList out;
  for (int k = 0; k < n; ++k) out << val(k);
  return out;
}

// A bookmark is the address of the row plus the generation of the rows. It holds across sorting
// and filtering, because the position is looked up when the bookmark is used.
TBookmark TDataSet::GetBookmark() const {
  TRow* r = Active() ? CurrentRow() : nullptr;
  return r ? TBookmark{r, FGeneration} : TBookmark{};
}

TBookmark TDataSet::RowBookmark(int viewRow) const {
  if (!Active() || viewRow < 0 || viewRow >= int(FView.size())) return TBookmark{};
  return TBookmark{FView[size_t(viewRow)], FGeneration};
}

int TDataSet::BookmarkRow(const TBookmark& b) const {
  return BookmarkValid(b) ? static_cast<const TRow*>(b.Row)->ViewPos : -1;
}

bool TDataSet::BookmarkValid(const TBookmark& b) const {
  // The generation is compared before the row is looked at: after a reopen or close the address
  // may point to freed memory.
  if (b.IsNull() || b.Generation != FGeneration || !Active()) return false;
  const TRow* r = static_cast<const TRow*>(b.Row);
  // A row that is erased, deleted or hidden by the filter has no place in the view, and its
  // bookmark is not valid at that moment.
  return !r->Erased && r->ViewPos >= 0 && r->ViewPos < int(FView.size()) && FView[size_t(r->ViewPos)] == r;
}

void TDataSet::GotoBookmark(const TBookmark& b) {
  CheckActive();
  if (!BookmarkValid(b)) DbError(QStringLiteral("Набор данных %1: запись не найдена").arg(FName));
  CheckBrowseMode();
  // The position is read after CheckBrowseMode, since posting an edit can move rows in an ordered
  // view.
  DoScrolled(static_cast<const TRow*>(b.Row)->ViewPos);
  FBof = FEof = false;
}

// ---- editing

void TDataSet::BeginEditBuffer(const TPackedRow* from) {
  const size_t n = FFields.size();
  // A buffer of the last post is reused: a row of many fields is then
  // not allocated for every edit.
  if (FSpareBuf.size() == n) FEditBuf = std::move(FSpareBuf);
  else FEditBuf = TRowValues::Heap(n);
  // For an insert there is no source row and the buffer must be all unassigned. A reused buffer
  // is, because Post clears it before keeping it.
  if (from) from->Decode(FEditBuf.get());
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) return;
  // With no row to edit, the call starts a new one instead.
  if (FView.empty()) {
    Append();
    return;
  }
  if (!CanModify()) DbError(QStringLiteral("Набор данных %1 только для чтения").arg(FName));
  // A handler that raises here stops the edit, and the set is still in browse state.
  if (BeforeEdit) BeforeEdit(this);
  FEditRow = CurrentRow();
  // For an in-place edit Post just replaces the values of the row, with no change log and no
  // InternalPostRow. Sets with calculated fields take the normal way.
  FInPlace = EditsInPlace() && !FHasCalc;
  BeginEditBuffer(&FEditRow->Values);
  FModified = false;
  SetState(dsEdit);
  if (AfterEdit) AfterEdit(this);
}

void TDataSet::Insert() {
  CheckActive();
  if (!CanModify()) DbError(QStringLiteral("Набор данных %1 только для чтения").arg(FName));
  CheckBrowseMode();
  if (BeforeInsert) BeforeInsert(this);
  FEditRow = nullptr;
  // Append has already set FInsertPos to the size of the view, and that value is kept. Otherwise
  // the new row goes to the place of the current one: with FCur at 4 it becomes index 4 and the
  // old row moves to 5.
  if (FInsertPos != int(FView.size())) FInsertPos = FCur < 0 ? 0 : FCur;
  BeginEditBuffer(nullptr);
  FModified = false;
  SetState(dsInsert);
  // Runs in the insert state, so the handler can set default values through the fields. The
  // calculated fields follow, to take those defaults into account.
  if (OnNewRecord) OnNewRecord(this);
  if (FHasCalc) CalcRow(FEditBuf.get());
  if (AfterInsert) AfterInsert(this);
}

void TDataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  FetchAll();  // the new row goes after every row of the source
  FInsertPos = int(FView.size());
  Insert();
}

// Called before the cursor or the view changes: a changed row is posted and an untouched one is
// cancelled. When the post fails, its exception stops the caller and the edit stays open.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) {
    if (FModified) Post();
    else Cancel();
  }
}

QVariant TDataSet::OldFieldValue(const TField* f) const {
  if (!Active() || f->FIndex < 0) return VarNull();
  // Looks first at the row being applied, then at the one being edited. A new row has no old
  // values; otherwise the current row is used.
  const TRow* r = FApplyRow ? FApplyRow : FEditRow ? FEditRow : (FState == dsInsert ? nullptr : CurrentRow());
  if (!r) return VarNull();
  // Old holds the values from before the first logged change. Without it the stored values are the
  // old ones, as an edit works in its own buffer until Post.
  const QVariant v = r->Old ? r->Old.Value(size_t(f->FIndex)) : r->Values.Value(size_t(f->FIndex));
  return v.isValid() ? v : VarNull();
}

void TDataSet::SetFieldValue(TField* f, const QVariant& v) {
  CheckActive();
  // Handlers for calculation and filtering may write to fields that are not data. Such writes skip
  // the read-only check, the field handlers and the notification.
  const bool calcWrite = (FState == dsCalcFields || FState == dsFilter) && f->FFieldKind != fkData;
  if (!calcWrite) {
    if (FState != dsEdit && FState != dsInsert)
      DbError(QStringLiteral("Набор данных %1 не в режиме редактирования (поле '%2')").arg(FName, f->FFieldName));
    if (f->FReadOnly) DbError(QStringLiteral("Поле '%1' нельзя изменять").arg(f->FFieldName));
  }
  // Converted before the slot is touched, so a failed conversion leaves the earlier value in
  // place.
  QVariant nv = f->Coerce(v);
  if (!FActiveBuf) DbError(QStringLiteral("Набор данных %1: поле '%2' нельзя изменять").arg(FName, f->FFieldName));
  QVariant& slot = FActiveBuf[f->FIndex];
  FActiveChanged = true;
  if (calcWrite) {
    slot = std::move(nv);
    return;
  }
  // OnValidate reads the new value through the field itself, so that value must already be in the
  // slot. The earlier one is kept aside and put back when the handler raises.
  QVariant prev = std::move(slot);
  slot = std::move(nv);
  if (f->OnValidate) {
    try {
      f->OnValidate(f);
    } catch (...) {
      FActiveBuf[f->FIndex] = std::move(prev);
      throw;
    }
  }
  FModified = true;
  if (f->OnChange) f->OnChange(f);
  // The buffer is tested again because OnChange may have posted or cancelled the edit, which
  // leaves FActiveBuf null.
  if (FHasCalc && FActiveBuf) CalcRow(FActiveBuf);
  Notify(deRecordChange, 0, f);
}

// Sets several fields with a single notification; fields and values run in parallel. If the set
// has calculated fields, or one of the fields is read-only, is not a data field or has a handler,
// all go one at a time through SetFieldValue, so its checks still apply.
void TDataSet::SetFieldValues(const std::vector<int>& fields, const std::vector<const QVariant*>& values) {
  CheckActive();
  bool oneByOne = FHasCalc || (FState != dsEdit && FState != dsInsert);
  for (int i : fields) {
    const TField* f = FFields[size_t(i)].get();
    oneByOne = oneByOne || f->FReadOnly || f->FFieldKind != fkData || f->OnValidate || f->OnChange;
  }
  if (oneByOne) {
    for (size_t k = 0; k < fields.size(); ++k) SetFieldValue(FFields[size_t(fields[k])].get(), *values[k]);
    return;
  }
  if (fields.empty()) return;
  for (size_t k = 0; k < fields.size(); ++k) {
    const TField* f = FFields[size_t(fields[k])].get();
    QVariant v = f->Coerce(*values[k]);
    FActiveBuf[f->FIndex] = std::move(v);
  }
  FModified = true;
  // A null field tells observers that the change is not limited to one field.
  Notify(deRecordChange, 0, nullptr);
}

void TDataSet::CalcRow(QVariant* values) {
  // Makes these values the active row, so that field reads and the handler work on them, and sets
  // the state in which calculated fields may be written.
  TActiveRowScope scope(this, values, dsCalcFields);
  for (const auto& f : FFields) {
    if (f->FFieldKind == fkData) continue;
    // Cleared first, so that no result of an earlier calculation remains when the lookup finds no
    // key or its set is closed.
    values[f->FIndex] = QVariant();
    if (f->FFieldKind == fkLookup && f->LookupDataSet && f->LookupDataSet->Active()) {
      const QStringList keys = SplitFieldNames(f->KeyFields);
      QVariant key;
      if (keys.size() == 1) {
        key = FieldByName(keys.first())->Value();
      } else {
        QVariantList l;
        for (const QString& k : keys) l << FieldByName(k)->Value();
        key = l;
      }
      // A single clear key is not looked up and the field stays unassigned. A key of several parts
      // is looked up even when parts of it are clear.
      if (!VarIsClear(key) || keys.size() > 1)
        values[f->FIndex] = f->LookupDataSet->Lookup(f->LookupKeyFields, key, f->LookupResultField);
    }
  }
  // Comes after the lookups, so the handler can use their results.
  if (OnCalcFields) OnCalcFields(this);
}

// The row write of one post or delete (BeginRowWrite .. EndRowWrite): ended
// by Commit after the write, else rolled back when the scope is left.
class TRowWriteScope {
public:
  // With on false the object does nothing, so Post can declare it whatever the kind of edit.
  TRowWriteScope(TDataSet* ds, bool on) : FDs(on ? ds : nullptr) {
    if (FDs) FDs->BeginRowWrite();
  }
  ~TRowWriteScope() {
    if (!FDs) return;
    // An exception leaving a destructor during unwinding would end the program, so it is caught
    // here.
    try {
      FDs->EndRowWrite(false);
    } catch (...) {
      // The failure being raised is the one to show.
    }
  }
  TRowWriteScope(const TRowWriteScope&) = delete;
  TRowWriteScope& operator=(const TRowWriteScope&) = delete;
  void Commit() {
    TDataSet* ds = FDs;
    // Cleared before the call: if EndRowWrite raises, the destructor must not end the same write a
    // second time.
    FDs = nullptr;
    if (ds) ds->EndRowWrite(true);
  }

private:
  TDataSet* FDs;
};

void TDataSet::Post() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) return;
  const bool log = KeepsChangeLog();
  // Opened before BeforePost, so a failure in that handler or in the checks below also ends the
  // write. With a change log, or for an in-place edit, nothing is written now and the scope is
  // switched off.
  TRowWriteScope write(this, !log && !(FState == dsEdit && FInPlace));
  if (BeforePost) BeforePost(this);
  const QVariant* values = FEditBuf.get();
  for (const auto& f : FFields)
    if (f->FFieldKind == fkData && f->FRequired && VarIsClear(values[f->FIndex]))
      DbError(QStringLiteral("Поле '%1' должно иметь значение").arg(f->DisplayLabel()));
  CheckPostRow(values, FEditRow);
  TRow* row = FEditRow;
  if (FState == dsEdit && FInPlace) {
    // Nothing to write and no old values to keep: the row takes the new ones.
    row->Values = PackReplaced(values);
  } else if (FState == dsEdit) {
    if (log) {
      // Old values are kept at the first change alone. Later edits leave them as they are, so Old
      // stays the state before all pending changes, and an inserted row stays inserted.
      if (row->Status == usUnmodified) {
        row->Old = std::move(row->Values);
        row->Status = usModified;
      }
      row->Values = PackReplaced(values);
    } else {
      // Written first: the row keeps the new values only when that worked.
      row->Old = std::move(row->Values);
      row->Values = PackReplaced(values);
      try {
        InternalPostRow(row, ukModify);
        write.Commit();
      } catch (...) {
        row->Values = std::move(row->Old);
        throw;
      }
      row->Old.reset();
    }
  } else {
    row = NewRow();
    row->Values = FStore.Pack(values, FFields.size());
    row->Status = log ? usInserted : usUnmodified;
    try {
      if (!log) InternalPostRow(row, ukInsert);
      write.Commit();
    } catch (...) {
      row->Values.reset();
      // The row cannot be taken out of FRows here, so it is marked erased. It has not entered the
      // view yet.
      row->Erased = true;
      throw;
    }
    int pos = std::clamp(FInsertPos, 0, int(FView.size()));
    FView.insert(FView.begin() + pos, row);
    // All rows from the insertion point on have moved by one, and ViewPos must equal the index in
    // FView for bookmarks to work.
    for (size_t i = size_t(pos); i < FView.size(); ++i) FView[i]->ViewPos = int(i);
    FCur = pos;
  }
  // The buffer, all unassigned again, serves the next edit.
  FEditBuf.ClearValues();
  KeepEditBuffer(FEditBuf);
  FInPlace = false;
  FInsertPos = -1;
  FEditRow = nullptr;
  FModified = false;
  // Done before the row is placed below, because the order may depend on a calculated field.
  if (FHasCalc) CalcStoredRow(row);
  // An ordered view keeps its order: the posted row moves to its place.
  if (!FSort.empty()) {
    const int from = row->ViewPos;
    FView.erase(FView.begin() + from);
    // Goes after rows with equal keys. The row itself was taken out first, as the search needs a
    // range that is already in order.
    auto it = std::upper_bound(FView.begin(), FView.end(), row,
                               [this](const TRow* a, const TRow* b) { return CompareRows(a, b) < 0; });
    const int to = int(it - FView.begin());
    FView.insert(it, row);
    // Positions changed just between the old and the new place: a row moved from 2 to 5 means
    // renumbering 2 to 5.
    for (int i = std::min(from, to); i <= std::max(from, to) && i < int(FView.size()); ++i)
      FView[size_t(i)]->ViewPos = i;
    FCur = to;
  }
  FState = dsBrowse;
  SyncActive();
  Notify(deUpdateState);
  Notify(deDataSetChange);
  if (AfterPost) AfterPost(this);
}

// Dropping the buffer is enough, since the stored row was not touched by the edit and a new row
// has not entered FRows.
void TDataSet::Cancel() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) return;
  if (BeforeCancel) BeforeCancel(this);
  FInPlace = false;
  FEditBuf.reset();
  FEditRow = nullptr;
  FInsertPos = -1;
  FModified = false;
  FState = dsBrowse;
  SyncActive();
  Notify(deUpdateState);
  Notify(deDataSetScroll);
  if (AfterCancel) AfterCancel(this);
}

// In an insert this just cancels the new row. An edit in progress is cancelled first, and then its
// row is deleted.
void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (FState == dsEdit) Cancel();
  if (FView.empty()) DbError(QStringLiteral("Набор данных %1 пуст: удалять нечего").arg(FName));
  if (!CanModify()) DbError(QStringLiteral("Набор данных %1 только для чтения").arg(FName));
  if (BeforeDelete) BeforeDelete(this);
  TRow* row = CurrentRow();
  const bool log = KeepsChangeLog();
  if (!log) {
    TRowWriteScope write(this, true);
    InternalPostRow(row, ukDelete);
    write.Commit();
  }
  // A logged row that was itself inserted has nothing to delete at the source and simply goes. Any
  // other logged row leaves the view but stays in FRows as usDeleted until the updates are applied
  // or cancelled.
  if (!log || row->Status == usInserted) row->Erased = true;
  else row->Status = usDeleted;
  const int pos = FCur;
  FView.erase(FView.begin() + pos);
  row->ViewPos = -1;
  for (size_t i = size_t(pos); i < FView.size(); ++i) FView[i]->ViewPos = int(i);
  // The row after the deleted one may still be at the source.
  std::exception_ptr failure;
  try {
    FetchUntil(size_t(pos) + 1);
  } catch (...) {
    failure = std::current_exception();
  }
  // The cursor keeps its index, which now holds the following row. After deleting the last of 5
  // rows, index 4, it goes to 3.
  ResetCursor(std::min(pos, int(FView.size()) - 1));
  Notify(deDataSetChange);
  if (AfterDelete) AfterDelete(this);
  if (AfterScroll) AfterScroll(this);
  // The deletion itself has succeeded, so the fetch failure is raised after the view and the
  // observers are up to date.
  if (failure) std::rethrow_exception(failure);
}

// ---- cached updates

bool TDataSet::UpdatesPending() const {
  if (!Active()) return false;
  for (const TRow& r : FRows)
    if (!r.Erased && r.Status != usUnmodified) return true;
  return false;
}

TUpdateStatus TDataSet::UpdateStatus() const {
  if (FState == dsInsert) return usInserted;
  const TRow* r = Active() ? CurrentRow() : nullptr;
  return r ? r->Status : usUnmodified;
}

// Just settles an open edit; it writes nothing and marks no row.
void TDataSet::ApplyUpdates() {
  CheckActive();
  CheckBrowseMode();
}

void TDataSet::MarkApplied(TRow* row) {
  // Tested before the status is reset, since that status is the one sign that the row was deleted.
  if (row->Status == usDeleted) row->Erased = true;
  row->Status = usUnmodified;
  row->Old.reset();
}

void TDataSet::CommitUpdates() {
  if (!Active()) return;
  bool changed = false;
  for (TRow& r : FRows)
    if (!r.Erased && r.Status != usUnmodified) {
      MarkApplied(&r);
      changed = true;
    }
  // What shows the pending state (actions, status texts) learns it is gone.
  if (changed) Notify(deDataSetChange);
}

// Takes one row back to its state before the pending changes. A row deleted without an earlier
// change has no Old, and its values are still right.
void TDataSet::Unpost(TRow* row) {
  switch (row->Status) {
    case usInserted: row->Erased = true; break;
    case usModified:
    case usDeleted:
      if (row->Old) row->Values = std::move(row->Old);
      row->Status = usUnmodified;
      if (FHasCalc) CalcStoredRow(row);
      break;
    case usUnmodified: break;
  }
}

void TDataSet::CancelUpdates() {
  if (!Active()) return;
  Cancel();
  // The pointer stays usable after the loop because Unpost marks rows as erased and does not
  // remove them. The rebuild then brings deleted rows back, and the cursor returns to this row if
  // it survived.
  TRow* keep = CurrentRow();
  for (TRow& r : FRows)
    if (!r.Erased) Unpost(&r);
  RebuildView(keep && !keep->Erased ? keep : nullptr);
}

// ---- view: filter, range, order

bool TDataSet::PassesFilter(TRow* row) {
  if (!FFiltered || !OnFilterRecord) return true;
  bool accept = true;
  // Without calculated fields the handler reads the packed row directly, which spares unpacking
  // each row tested.
  if (!FHasCalc) {
    TActiveRowScope scope(this, &row->Values, dsFilter);
    OnFilterRecord(this, accept);
    return accept;
  }
  // The filter may set calculated fields: on the row unpacked, packed again
  // when it did.
  if (FScratch.size() != FFields.size()) FScratch = TRowValues::Heap(FFields.size());
  row->Values.Decode(FScratch.get());
  // The flag may belong to an outer scope, so it is set aside, used here to see whether this
  // handler wrote anything, and restored.
  const bool changed = FActiveChanged;
  FActiveChanged = false;
  {
    TActiveRowScope scope(this, FScratch.get(), dsFilter);
    OnFilterRecord(this, accept);
  }
  if (FActiveChanged) row->Values = PackReplaced(FScratch.get());
  FActiveChanged = changed;
  return accept;
}

void TDataSet::SetFiltered(bool v) {
  if (FFiltered == v) return;
  FFiltered = v;
  if (Active()) Refilter();
}

// To be called when the values that OnFilterRecord depends on have changed. The cursor stays on
// its row if that row still passes, else it goes to the first.
void TDataSet::Refilter() {
  if (!Active()) return;
  CheckBrowseMode();
  RebuildView(CurrentRow());
}

int TDataSet::CompareRows(const TRow* a, const TRow* b) const {
  for (const TSortKey& k : FSort) {
    int c = CompareFieldValues(a->Values.Value(size_t(k.Field)), b->Values.Value(size_t(k.Field)), FSortCaseIns,
                               FSortCp1251);
    if (c) return k.Desc ? -c : c;
  }
  return 0;
}

// Compares a row with key values given in the sequence of the sort keys, using the first count of
// them. With partial, a text is cut to the length of the key, so "Иванов" equals the key "Ив".
int TDataSet::CompareKey(const TRow* row, const std::vector<QVariant>& key, int count, bool partial) const {
  for (int i = 0; i < count; ++i) {
    const TSortKey& k = FSort[size_t(i)];
    const QVariant a = row->Values.Value(size_t(k.Field));
    const QVariant& b = key[size_t(i)];
    int c;
    if (partial && VarIsStr(a) && VarIsStr(b))
      c = CompareText(a.toString().left(b.toString().size()), b.toString(), FSortCaseIns, FSortCp1251);
    else
      c = CompareFieldValues(a, b, FSortCaseIns, FSortCp1251);
    if (c) return k.Desc ? -c : c;
  }
  return 0;
}

// Finds the first view position whose row does not come before the key. The view must be ordered
// by FSort; the 0 passed as the value is unused, as the lambda captures the key.
int TDataSet::LowerBound(const std::vector<QVariant>& key, int count) const {
  auto it = std::lower_bound(FView.begin(), FView.end(), 0, [&](const TRow* r, int) {
    return CompareKey(r, key, count, false) < 0;
  });
  return int(it - FView.begin());
}

void TDataSet::SortRows(std::vector<TRow*>& rows, const std::vector<TSortKey>& keys, bool caseIns,
                        bool cp1251) const {
  const size_t n = rows.size(), nk = keys.size();
  if (n < 2 || nk == 0) return;
  // All key values are read once into a flat array, because a sort compares each row many times.
  // Key k of row i is at i * nk + k: with 2 keys, key 1 of row 3 is at 7.
  std::vector<QVariant> values(n * nk);
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < nk; ++k) values[i * nk + k] = rows[i]->Values.Value(size_t(keys[k].Field));
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = uint32_t(i);
  // Small row numbers are sorted instead of values. The sort is stable, so rows with equal keys
  // keep the sequence they came in.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    for (size_t k = 0; k < nk; ++k) {
      const int c = CompareFieldValues(values[a * nk + k], values[b * nk + k], caseIns, cp1251);
      if (c) return keys[k].Desc ? c > 0 : c < 0;
    }
    return false;
  });
  std::vector<TRow*> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = rows[order[i]];
  rows.swap(sorted);
}

// Takes names like "NAME DESC;ID", here NAME descending and then ID ascending. On a closed set the
// text is just remembered for Open.
void TDataSet::SetSortFields(const QString& fields, bool caseInsensitive, bool cp1251) {
  CheckOwnRows();
  std::vector<TSortKey> keys;
  if (Active())
    for (const QString& item : SplitFieldNames(fields)) {
      QString name = item;
      bool desc = false;
      if (name.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
        desc = true;
        name.chop(5);
      } else if (name.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
        name.chop(4);
      }
      keys.push_back({FieldByName(name.trimmed())->FIndex, desc});
    }
  // Assigned after all names were resolved, so an unknown field raises and leaves the earlier
  // order in force.
  FSortText = fields;
  FSortCaseIns = caseInsensitive;
  FSortCp1251 = cp1251;
  FSort = std::move(keys);
  if (Active() && FState != dsInactive && !FRows.empty()) {
    CheckBrowseMode();
    RebuildView(CurrentRow());
  }
}

void TDataSet::CheckOwnRows() const {
  if (FSharedRows)
    DbError(QStringLiteral("Набор данных %1 показывает строки другого набора: их порядок и отбор не меняются").arg(FName));
}

// Builds the view again from FRows and puts the cursor on keep, or on the first row when keep is
// null or no longer shown.
void TDataSet::RebuildView(const TRow* keep) {
  CheckOwnRows();
  if (!FSort.empty()) FetchAll();  // an order is one of every row
  FView.clear();
  FView.reserve(FRows.size());
  for (TRow& r : FRows) {
    r.ViewPos = -1;
    if (!r.Erased && ShowRowStatus(r.Status) && RowInRange(&r) && PassesFilter(&r)) FView.push_back(&r);
  }
  // Sorted after filtering, so hidden rows cost nothing, and numbered after sorting, as ViewPos is
  // the final index.
  if (!FSort.empty()) SortRows(FView, FSort, FSortCaseIns, FSortCp1251);
  for (size_t i = 0; i < FView.size(); ++i) FView[i]->ViewPos = int(i);
  // A filter that hides every row fetched looks for one further on.
  std::exception_ptr failure;
  try {
    FetchUntil(1);
  } catch (...) {
    failure = std::current_exception();
  }
  ResetCursor(keep && keep->ViewPos >= 0 ? keep->ViewPos : 0);
  Notify(deDataSetChange);
  if (failure) std::rethrow_exception(failure);
}

// ---- controls

void TDataSet::AddObserver(TDataSetObserver* o) {
  if (std::find(FObservers.begin(), FObservers.end(), o) == FObservers.end()) FObservers.push_back(o);
}

void TDataSet::RemoveObserver(TDataSetObserver* o) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), o), FObservers.end());
}

void TDataSet::Notify(TDataEvent e, int info, TField* f) {
  if (FDisableCount > 0) {
    // While controls are disabled the single events are not kept, just the fact that there was
    // one. EnableControls then sends one deDataSetChange in their place.
    FPendingChange = true;
    return;
  }
  // A handler may add or remove observers, so a copy is walked, and each one is looked up again in
  // case an earlier handler removed it.
  const auto copy = FObservers;
  for (TDataSetObserver* o : copy)
    if (std::find(FObservers.begin(), FObservers.end(), o) != FObservers.end()) o->DataEvent(this, e, info, f);
}

void TDataSet::EnableControls() {
  // Disabling is counted, so the event goes out when the last nested level is enabled. A surplus
  // call with the count at 0 has no effect.
  if (FDisableCount > 0 && --FDisableCount == 0 && FPendingChange) {
    FPendingChange = false;
    Notify(deDataSetChange);
  }
}

// Reads any shown row without moving the cursor. The row being edited gives its buffer values, and
// an index out of range gives an invalid value.
QVariant TDataSet::RowValue(int viewRow, int fieldIndex) const {
  if (viewRow < 0 || viewRow >= int(FView.size()) || fieldIndex < 0 || fieldIndex >= int(FFields.size()))
    return QVariant();
  const TRow* r = FView[size_t(viewRow)];
  if (r == FEditRow && FEditBuf && FState == dsEdit) return FEditBuf[fieldIndex];
  return r->Values.Value(size_t(fieldIndex));
}

QString TDataSet::RowText(int viewRow, TField* field, bool display) {
  // Without a handler the value can be formatted directly. An OnGetText handler may read other
  // fields, so below the row is made active for the length of the call.
  if (!field->OnGetText) return field->FormatValue(RowValue(viewRow, field->FIndex), display);
  if (viewRow < 0 || viewRow >= int(FView.size())) return QString();
  TRow* r = FView[size_t(viewRow)];
  const TDataSetState state = FState == dsInactive ? dsBrowse : FState;
  if (r == FEditRow && FEditBuf) {
    TActiveRowScope scope(this, FEditBuf.get(), state);
    return display ? field->DisplayText() : field->Text();
  }
  TActiveRowScope scope(this, &r->Values, state);
  return display ? field->DisplayText() : field->Text();
}

TUpdateStatus TDataSet::RowStatus(int viewRow) const {
  if (viewRow < 0 || viewRow >= int(FView.size())) return usUnmodified;
  return FView[size_t(viewRow)]->Status;
}

// ---------------------------------------------------------------- TDataSource

TDataSource::TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }

TDataSource::~TDataSource() {
  if (FDataSet) FDataSet->RemoveObserver(this);
  // The details let go of a source that is gone.
  const auto links = std::move(FLinks);
  for (TDataSourceLink* l : links) l->SourceFreed();
}

// Moves the registration from the old set to the new one, which may be null, and then tells the
// links about the new master.
void TDataSource::SetDataSet(TDataSet* ds) {
  if (FDataSet == ds) return;
  if (FDataSet) FDataSet->RemoveObserver(this);
  FDataSet = ds;
  if (FDataSet) FDataSet->AddObserver(this);
  const auto links = FLinks;
  for (TDataSourceLink* l : links)
    if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->MasterChanged(ds);
}

void TDataSource::DataEvent(TDataSet* ds, TDataEvent event, int, TField* field) {
  // A state change raises just OnStateChange, a layout change raises both handlers, and other
  // events raise just OnDataChange. The field is null unless a single field changed.
  if (event == deUpdateState || event == deLayoutChange) {
    if (OnStateChange) OnStateChange(this, nullptr);
  }
  if (event != deUpdateState && OnDataChange) OnDataChange(this, field);
  if (FLinks.empty()) return;
  const auto links = FLinks;
  for (TDataSourceLink* l : links)
    if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->MasterEvent(ds, event);
}

void TDataSource::AddLink(TDataSourceLink* link) {
  if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataSourceLink* link) {
  FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}
