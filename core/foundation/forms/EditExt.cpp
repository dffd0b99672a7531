/*
 * Keeps a line edit's alignment property in step with Qt's flags, and translates system edit masks
 * into Qt input masks.
 */
#include "EditExt.h"

TEditExt::TEditExt(QWidget* parent) : QLineEdit(parent) { SetAlignment(TEditAlign::eaLeft); }

void TEditExt::SetAlignment(TEditAlign value) {
  FAlignment = value;
  setAlignment(value == TEditAlign::eaLeft     ? Qt::AlignLeft | Qt::AlignVCenter
               : value == TEditAlign::eaCenter ? Qt::AlignHCenter | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
}

QString InputMaskOf(const QString& mask) {
  // Only the part before the first ';' is translated: "!99/99/0000;1;_" gives "99.99.9999;_".
  const QString m = mask.section(QLatin1Char(';'), 0, 0);
  QString out;
  for (int i = 0; i < m.size(); ++i) {
    const QChar ch = m[i];
    if (ch == QLatin1Char('!')) continue;
    if (ch == QLatin1Char('\\') && i + 1 < m.size()) out += m[++i];
    else if (ch == QLatin1Char('0') || ch == QLatin1Char('9')) out += QLatin1Char('9');
    else if (ch == QLatin1Char('/')) out += QLatin1Char('.');
    else out += ch;
  }
  // An empty result stays empty, since a lone ";_" would no longer mean "no mask".
  return out.isEmpty() ? out : out + QStringLiteral(";_");
}
