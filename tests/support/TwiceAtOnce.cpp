/*
 * Turns a database into texts that can be compared, and clicks through a run's windows.
 * TableFigures has the catalogue write one SELECT per table and runs them in batches;
 * ChangedTables sets two such results side by side. TRunAnswers polls with a timer that still
 * fires inside the run's modal loops, answers the window on top and notes what it met in Shown and
 * Stayed.
 */
#include "TwiceAtOnce.h"

#include "IBDatabase.h"
#include "SqlRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

std::map<QString, QString> TableFigures(TIBDatabase* db) {
  // Each row is a table name, a comma and the SQL text of its column sums. COALESCE makes an empty
  // table sum to 0, since one NULL would void the whole joined text.
  const QStringList cols = SqlRows(
      db, QStringLiteral(
              "SELECT TRIM(R.RDB$RELATION_NAME), "
              "(SELECT LIST('CAST(COALESCE(SUM(' || CASE WHEN F.RDB$FIELD_TYPE = 12 THEN "
              "'DATEDIFF(DAY FROM DATE ''2000-01-01'' TO \"' || TRIM(RF.RDB$FIELD_NAME) || '\")' "
              "WHEN F.RDB$FIELD_TYPE IN (14, 37) THEN "
              "'CAST(HASH(\"' || TRIM(RF.RDB$FIELD_NAME) || '\") AS DOUBLE PRECISION)' "
              "ELSE 'CAST(\"' || TRIM(RF.RDB$FIELD_NAME) || '\" AS DOUBLE PRECISION)' END || "
              "'), 0) AS VARCHAR(24) CHARACTER SET ASCII)', "
              "' || ''|'' || ') FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
              "(F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
              "AND (F.RDB$FIELD_TYPE IN (7, 8, 10, 12, 16, 27) OR "
              "(F.RDB$FIELD_TYPE IN (14, 37) AND COALESCE(F.RDB$CHARACTER_SET_ID, 0) <> 1)) "
              "AND F.RDB$COMPUTED_BLR IS NULL) "
              "FROM RDB$RELATIONS R WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL "
              "AND R.RDB$RELATION_TYPE = 0 ORDER BY 1"));
  std::map<QString, QString> figures;
  QStringList parts;
  qsizetype length = 0;
  // Runs the pending SELECTs as one statement. With nothing pending it must return, as the joined
  // text would be empty.
  const auto flush = [&] {
    if (parts.isEmpty()) return;
    for (const QString& row : SqlRows(db, parts.join(QStringLiteral(" UNION ALL ")))) {
      const int bar = row.indexOf(QLatin1Char('|'));
      figures[row.left(bar)] = row.mid(bar + 1);
    }
    parts.clear();
    length = 0;
  };
  for (const QString& row : cols) {
    // Only the first comma separates: the SQL after it has commas of its own.
    const int comma = row.indexOf(QLatin1Char(','));
    const QString table = row.left(comma), sums = row.mid(comma + 1);
    // Its rows note the number of the transaction that wrote visit services:
    // no two runs have the same.
    if (table == QLatin1String("OSSID_SRCCHG")) continue;
    // A table T of 3 rows with no summed columns gives "T|3", stored as "3" under T. Both
    // arguments go in by one call, so a % in the sums is not taken for a place marker.
    const QString part = QStringLiteral("SELECT CAST('%1|' || COUNT(*)%2 AS VARCHAR(12000) CHARACTER SET ASCII) FROM \"%1\"")
                             .arg(table, sums == QLatin1String("NULL") ? QString() : QStringLiteral(" || '|' || ") + sums);
    // A statement's text stays well under the engine's 64 KB.
    if (length + part.size() > 40000) flush();
    // Added after the check: with 39000 characters pending, a part of 1500 is sent in the next
    // statement, and a part over the limit goes alone.
    parts << part;
    length += part.size();
  }
  flush();
  return figures;
}

// A table that is only in after is listed with nothing before the arrow.
QStringList ChangedTables(const std::map<QString, QString>& before, const std::map<QString, QString>& after) {
  QStringList out;
  for (const auto& [table, f] : after) {
    const auto it = before.find(table);
    if (it == before.end() || it->second != f)
      out << QStringLiteral("%1: %2 -> %3").arg(table, it == before.end() ? QString() : it->second, f);
  }
  return out;
}

TRunAnswers::TRunAnswers(std::function<void()> atFirst, QStringList inputs, std::function<void(QWidget*)> atDialog)
    : AtFirst(std::move(atFirst)), Inputs(std::move(inputs)), AtDialog(std::move(atDialog)) {
  Poll.setInterval(10);
  // Runs only when an event loop turns, so the public fields can still be set after construction,
  // before the run starts.
  QObject::connect(&Poll, &QTimer::timeout, [this] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == Ignore) return;
    if (w == Last) {
      // A window that stayed after its answer (a dialog that refused its OK) is closed.
      if (++Waits > 20) {
        Waits = 0;
        Stayed << w->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
      }
      return;
    }
    // Only the latest window is remembered: a dialog back on top after a box it opened counts as
    // new, and is then rejected as a later dialog.
    Last = w;
    Waits = 0;
    if (AtEvery) AtEvery(w);
    if (!Seen) {
      Seen = true;
      if (AtFirst) AtFirst();
    }
    // The special kinds are tried first, as they are all QDialogs too.
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      Shown << box->text();
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      QAbstractButton* ok = yes ? yes : box->button(QMessageBox::Ok);
      // Queued, as are the other answers, so that this slot has returned before a click opens a
      // further modal loop that needs the polling.
      QMetaObject::invokeMethod(box, [box, ok] { ok ? ok->click() : box->accept(); }, Qt::QueuedConnection);
    } else if (auto* open = qobject_cast<QFileDialog*>(w);
               open && open->acceptMode() == QFileDialog::AcceptOpen && !OpenFile.isEmpty()) {
      Shown << QStringLiteral("QFileDialog");
      // The file typed in, and nothing chosen in the listing: the dialog
      // lists its folder in the background and would choose from it.
      QMetaObject::invokeMethod(
          open,
          [open, file = OpenFile] {
            for (QAbstractItemView* view : open->findChildren<QAbstractItemView*>()) view->clearSelection();
            if (auto* name = open->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(file);
            // done() is protected in QFileDialog but public in QDialog; being virtual, it still
            // runs the file dialog's own version.
            static_cast<QDialog*>(open)->done(QDialog::Accepted);
          },
          Qt::QueuedConnection);
    } else if (auto* input = qobject_cast<QInputDialog*>(w)) {
      // Input boxes are neither noted in Shown nor counted in Dialogs.
      input->setTextValue(Inputs.isEmpty() ? QStringLiteral("1") : Inputs.takeFirst());
      QMetaObject::invokeMethod(input, [input] { input->accept(); }, Qt::QueuedConnection);
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
      Shown << QString::fromLatin1(d->metaObject()->className());
      auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
      const bool first = ++Dialogs == 1;
      if (first && AtDialog) AtDialog(d);
      // A dialog without OK runs its work from its own buttons and is closed by AtDialog.
      if (first && ok) QMetaObject::invokeMethod(ok, [ok] { ok->click(); }, Qt::QueuedConnection);
      else if (!first || !AtDialog) QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
    } else {
      // A report's preview of the run's journal.
      Shown << QString::fromLatin1(w->metaObject()->className());
      QMetaObject::invokeMethod(w, [w] { w->close(); }, Qt::QueuedConnection);
    }
  });
  Poll.start();
}
