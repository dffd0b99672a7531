/*
 * Converts between the program's Qt values and the fixed-size members of the parameter blocks:
 * dates to day numbers, texts to Windows-1251 bytes, variants to Null-or-integer pairs. The block
 * field templates call the text functions here, testing the fit before they encode, so a list or
 * path is stored whole or not at all. The checks return a result, while the refusals built on them
 * either raise an exception or show an error box.
 */
#include "PlugInPrm.h"

#include "CodePage.h"
#include "ConvText.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <cmath>
#include <cstring>

namespace {
// 30.12.1899 as a constant, so that other units' static initialisers may
// already convert dates.
constexpr QDate cDayZero = QDate::fromJulianDay(2415019);
static_assert(cDayZero.toJulianDay() == 2415019);
constexpr double cMsPerDay = 86400000.0;
}  // namespace

TDateTime DateTimeToPrm(const QDateTime& value) {
  // An invalid value becomes 0, which reads back as midnight of 30.12.1899, so the two cannot be
  // told apart afterwards.
  if (!value.isValid()) return 0;
  return double(cDayZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / cMsPerDay;
}

TDateTime DateToPrm(const QDate& value) { return value.isValid() ? double(cDayZero.daysTo(value)) : 0; }

QDateTime PrmToDateTime(TDateTime value) {
  // Floor, not truncation, keeps the time part non-negative before day zero: -0.25 is day -1 plus
  // 0.75, that is 29.12.1899 18:00.
  const double days = std::floor(value);
  const qint64 ms = qint64(std::llround((value - days) * cMsPerDay));
  // The milliseconds are added to midnight because rounding can give a full 86400000, which must
  // roll over to the next day; a QTime cannot hold it.
  return QDateTime(cDayZero.addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

QDate PrmToDate(TDateTime value) { return cDayZero.addDays(qint64(std::floor(value))); }

TDateTime PrmNow() { return DateTimeToPrm(QDateTime::currentDateTime()); }
TDateTime PrmToday() { return DateToPrm(Today()); }

int PrmTextEncode(const QString& text, char* buf, int max) {
  const QByteArray bytes = ToCp1251(text).left(max);
  std::memcpy(buf, bytes.constData(), size_t(bytes.size()));
  return int(bytes.size());
}

bool PrmTextFits(const QString& text, int capacity) {
  QString missing;
  // The left operand runs first and fills missing, so the order of the two tests matters.
  return ToCp1251Checked(text, &missing).size() <= capacity && missing.isEmpty();
}

QString PrmPathRefusal(const QString& path, int capacity) {
  QString missing;
  const QByteArray bytes = ToCp1251Checked(path, &missing);
  if (!missing.isEmpty())
    return QStringLiteral("Путь %1 содержит знак «%2», который не передаётся модулю")
        .arg(path, FirstCharOf(missing));
  if (bytes.size() > capacity) return QStringLiteral("Путь %1 длиннее %2 знаков").arg(path).arg(capacity);
  return QString();
}

void TellPrmPathRefused(const QString& path, int capacity) { ShowErrorMsg(PrmPathRefusal(path, capacity)); }

QString IdSetTooLongMsg(const QString& idSet, int capacity, const QString& valueName) {
  // The values (empty items aside) and the whole leading ones that fit: the
  // prefix up to a separator.
  int count = 0;
  int fit = 0;
  bool fits = true;
  qsizetype end = 0;
  for (const QString& item : idSet.split(QLatin1Char(','))) {
    end += item.size();
    if (!item.trimmed().isEmpty()) {
      ++count;
      // For "12,345,6" and capacity 5, "12" fits but "12,345" takes 6 bytes, so the message gives
      // 3 values and 1 that fits.
      fits = fits && PrmTextFits(idSet.left(end), capacity);
      if (fits) ++fit;
    }
    ++end;  // the separator
  }
  return QStringLiteral("Выбрано слишком много значений: %1 — %2; помещается не более %3")
      .arg(valueName)
      .arg(count)
      .arg(fit);
}

void CheckIdSetLen(const QString& idSet, int capacity, const QString& valueName) {
  if (!PrmTextFits(idSet, capacity)) throw Exception(IdSetTooLongMsg(idSet, capacity, valueName));
}

void TellIdSetTooLong(const QString& idSet, int capacity, const QString& valueName) {
  ShowErrorMsg(IdSetTooLongMsg(idSet, capacity, valueName));
}

QString PrmTextDecode(const char* buf, int len) { return FromCp1251(QByteArray(buf, len)); }

QVariant TPrmVariant::Get() const { return IsNull ? VarNull() : QVariant(qlonglong(Value)); }

void TPrmVariant::Set(const QVariant& value) {
  if (VarIsClear(value)) {
    IsNull = true;
    Value = 0;
    return;
  }
  const auto v = VarToInt(value);
  // Thrown before either member is assigned, so a failed Set keeps the old value.
  if (!v) throw EConvertError(NotIntMsg(VarToStr(value)));
  IsNull = false;
  Value = *v;
}

bool PrmIdSetToList(const QString& idSet, QList<qint64>& ids) {
  QList<qint64> result;
  const QStringList items = idSet.split(QLatin1Char(','));
  for (const QString& item : items) {
    const auto v = StrToInt64(item.trimmed());
    if (!v) return false;
    result.append(*v);
  }
  // Assigned only after every item has converted, which leaves the caller's list untouched on
  // failure.
  ids = result;
  return true;
}
