#pragma once
// The charge canary: contracts whose unrounded or short-rounded charges are
// figures that no sound output shows, put through every output and looked
// for in what is shown, however it was computed.
//
// - Coefficient 1.5, two items of 99.99 at quantity 1: each item charges
//   149.99 (99.99 x 1.5 = 149.985 rounded half away), the pair 299.98. An
//   item shown as 149.985 (unrounded) or 149.98 (cut), or the pair as 299.97
//   or 299.96, is a charge not rounded per item.
// - Coefficient 1, one item of 33.3335 at quantity 3 (a 4-decimal price):
//   100.00; shown 100.0005, unrounded.
//
// The canary's contracts are rendered in visits, paid in full with a
// receipt, and the cf 1.5 pair entered again as additional realisation.
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace chargecanary {
constexpr double cPrice = 99.99;      // each of the two items at coefficient 1.5
constexpr double cCf = 1.5;
constexpr double cItem = 149.99;      // an item's charge
constexpr double cPair = 299.98;      // the two items' charge
constexpr double cPrice4 = 33.3335;   // the item of the coefficient-1 contract, quantity 3
constexpr double cItem4 = 100.00;     // its charge
// The figures that only a charge not rounded per item gives.
constexpr double cWrong[] = {149.985, 149.98, 299.97, 299.96, 100.0005};

// The canary figures in a text (numbers with "." or "," as the decimal
// separator, blanks or no-break spaces between thousands), each as
// "<where>: <number as written>".
inline QStringList Hits(const QString& where, const QString& text) {
  static const QRegularExpression number(QStringLiteral("(?<![\\d.,])\\d{1,3}(?:[ \\x{00A0}]\\d{3})*(?:[.,]\\d+)?|\\d+(?:[.,]\\d+)?"));
  QStringList out;
  for (auto it = number.globalMatch(text); it.hasNext();) {
    const QString written = it.next().captured(0);
    QString plain = written;
    plain.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok) continue;
    for (double w : cWrong)
      if (std::fabs(v - w) < 0.000001) out << QStringLiteral("%1: %2").arg(where, written);
  }
  return out;
}

// The canary figures a window shows: its labels, its edits and every cell
// of its grids (as shown, and the value behind it), each named by the
// window, the control and the row and column.
inline QStringList HitsInWindow(const QString& where, const QWidget* window) {
  QStringList out;
  for (const QLabel* l : window->findChildren<QLabel*>())
    out << Hits(QStringLiteral("%1, label %2 \"%3\"").arg(where, l->objectName(), l->text()), l->text());
  for (const QLineEdit* e : window->findChildren<QLineEdit*>())
    out << Hits(QStringLiteral("%1, edit %2").arg(where, e->objectName()), e->text());
  for (const QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* m = v->model();
    if (!m) continue;
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c) {
        const QString place = QStringLiteral("%1, grid %2 row %3 column \"%4\"")
                                  .arg(where, v->objectName())
                                  .arg(r + 1)
                                  .arg(m->headerData(c, Qt::Horizontal).toString());
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole)}) out << Hits(place, m->index(r, c).data(role).toString());
      }
  }
  out.removeDuplicates();
  return out;
}
}  // namespace chargecanary
