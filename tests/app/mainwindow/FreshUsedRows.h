#pragma once
// The table of the window guard: a row per window lending its data module to
// its editors, and what a fresh and a used window of a row give.
#include "DataSet.h"
#include "FormBase.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "RepPrm.h"
#include "VarUtils.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class TDtMdObj;

namespace freshused {

// A list window: how to make it (with what its opener hands it), its list,
// the commands of its new-record editors, the editors run on another row,
// its "Обновить" and its filter chosen again (none: no filter).
struct TListRow {
  const char* Name;
  std::function<QWidget*(TDtMdObj*)> Make;
  std::function<TDataSet*(QWidget*)> List;
  std::function<bool(QWidget*, int)> Go;  // makes the row of the key current
  int Row, OtherRow;                      // the row the facts are read on, the one the editors run on
  std::function<std::vector<QAction*>(QWidget*)> New, Editors;
  std::function<void(QWidget*)> Refresh, Filter;
  // What its close saves: cleared before the close, read after it (none: nothing).
  std::function<void()> ClearSaved;
  std::function<QString()> Saved;
  // Its prints that hand the report block what they print (none: no such print).
  std::function<std::vector<QAction*>(QWidget*)> Prints;
  // The lists of its current row (none: no such list).
  std::function<std::vector<TDataSet*>(QWidget*)> RowLists;
};
template <class W>
inline TListRow ListRow(const char* name, std::function<TDataSet*(W*)> list, std::function<bool(W*, int)> go, int row,
                  int otherRow, std::function<std::vector<QAction*>(W*)> news,
                  std::function<std::vector<QAction*>(W*)> editors, std::function<void(W*)> refresh,
                  std::function<void(W*)> filter = nullptr, std::function<void(W*)> prepare = nullptr) {
  const auto as = [](QWidget* w) { return static_cast<W*>(w); };
  TListRow r{name,
             [prepare](TDtMdObj* obj) -> QWidget* {
               W* w = TFormBase::CreateObj<W>(nullptr, obj);
               if (prepare) prepare(w);
               return w;
             },
             [=](QWidget* w) { return list(as(w)); }, [=](QWidget* w, int id) { return go(as(w), id); },
             row, otherRow, [=](QWidget* w) { return news(as(w)); }, [=](QWidget* w) { return editors(as(w)); },
             [=](QWidget* w) { refresh(as(w)); }, nullptr, nullptr, nullptr, nullptr, nullptr};
  if (filter) r.Filter = [=](QWidget* w) { filter(as(w)); };
  return r;
}
// The row with the prints of its window.
template <class W>
inline TListRow WithPrints(TListRow r, std::function<std::vector<QAction*>(W*)> prints) {
  r.Prints = [prints](QWidget* w) { return prints(static_cast<W*>(w)); };
  return r;
}
// The row with the lists of its window's current row.
template <class W>
TListRow WithRowLists(TListRow r, std::function<std::vector<TDataSet*>(W*)> lists) {
  r.RowLists = [lists](QWidget* w) { return lists(static_cast<W*>(w)); };
  return r;
}
// A reference window's row of the key.
template <class W>
bool GoRef(W* w, int id) {
  return w->MainDataSet->Locate(w->KeyFieldName, id);
}

// What a dialog shows: each of its line edits, boxes, check boxes and
// spin boxes, by name.
inline QString DialogValues(QDialog* d) {
  QStringList v;
  for (QWidget* c : d->findChildren<QWidget*>()) {
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
      if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
      text = e->text();
    } else if (auto* b = qobject_cast<QComboBox*>(c)) {
      text = b->currentText();
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) {
      text = s->text();
    } else if (auto* k = qobject_cast<QAbstractButton*>(c); k && k->isCheckable()) {
      text = k->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(c)) {
      text = p->toPlainText();
    } else {
      continue;
    }
    v << c->objectName() + QLatin1Char('=') + text;
  }
  return QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(' ') + v.join(QLatin1Char(' '));
}
// Types a 7 into each line edit of the dialog that takes typing.
inline void TypeIntoEdits(QDialog* d) {
  for (QLineEdit* e : d->findChildren<QLineEdit*>())
    if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) TypeKey(e, Qt::Key_7, QStringLiteral("7"));
}
// Runs the command; the dialog it opens is read (when asked), typed into
// (when asked) and cancelled.
inline QString RunCancelled(QAction* a, bool read, bool type = false) {
  QString got = QStringLiteral("(no editor)");
  OnModal<QDialog>([&got, read, type](QDialog* d) {
    got = read ? DialogValues(d) : QString();
    if (type) TypeIntoEdits(d);
    d->reject();
    if (d->isVisible()) d->QDialog::done(QDialog::Rejected);
  });
  a->trigger();
  if (got == QLatin1String("(no editor)")) EndModalWaiters();
  return got;
}
// The rows of a list, every field of each.
inline QString ListText(TDataSet* d) {
  if (!d->Active()) return QStringLiteral("(closed)");
  QStringList rows;
  for (int i = 0; i < d->RecordCount(); ++i) {
    QStringList values;
    for (int f = 0; f < d->FieldCount(); ++f) values << VarToStr(d->RowValue(i, f));
    rows << values.join(QLatin1Char('|'));
  }
  return QStringLiteral("%1 rows: ").arg(d->RecordCount()) + rows.join(QStringLiteral(", "));
}
// The members of the report block a print set: those differing from a fresh
// block, the ini members by their lines and the three handed outside the ini.
inline QString ReportPrmSet() {
  const auto lines = [](const TReportPrm& p) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/prm.ini");
    p.SaveToIni(QLatin1String(cRepPrmSection), file);
    QFile f(file);
    QStringList l;
    if (f.open(QIODevice::ReadOnly)) l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    l << QStringLiteral("CntrctId=") + VarToStr(p.CntrctId.Get()) << QStringLiteral("UslIdGrp=%1").arg(p.UslIdGrp)
      << QStringLiteral("PrsCd=%1").arg(p.PrsCd);
    return l;
  };
  const QStringList fresh = lines(TReportPrm());
  QStringList set;
  for (const QString& l : lines(gReportPrm))
    if (!fresh.contains(l)) set << l.trimmed();
  return set.join(QLatin1Char(' '));
}
// Runs a print on a fresh report block; what it set there.
inline QString PrintHands(QAction* print) {
  const TReportPrm kept = gReportPrm;
  gReportPrm = TReportPrm();
  QString out = print->text() + QStringLiteral(" on=%1").arg(print->isEnabled());
  if (print->isEnabled()) {
    RunCancelled(print, false);
    out += QStringLiteral(" hands ") + ReportPrmSet();
  }
  gReportPrm = kept;
  return out;
}
// The window's facts on its row (the boxes its close shows); it is closed and freed at the end.
inline QStringList Facts(const TListRow& r, QWidget* window, MsgRecorder& boxes) {
  QPointer<QWidget> w(window);
  QStringList out;
  EXPECT_TRUE(r.Go(w, r.Row)) << r.Row;
  for (QAction* a : r.New(w)) {
    out << a->text() + QStringLiteral(" on=%1").arg(a->isEnabled());
    if (a->isEnabled()) out << a->text() + QStringLiteral(" new: ") + RunCancelled(a, true);
  }
  if (r.Prints)
    for (QAction* a : r.Prints(w)) out << PrintHands(a);
  const auto lists = [&r, &w] {
    QString text = ListText(r.List(w));
    if (r.RowLists)
      for (TDataSet* d : r.RowLists(w)) text += QStringLiteral("; ") + d->Name() + QLatin1Char(' ') + ListText(d);
    return text;
  };
  r.Refresh(w);
  out << QStringLiteral("after Обновить ") + lists();
  if (r.Filter) {
    r.Filter(w);
    out << QStringLiteral("filter chosen again ") + lists();
  }
  boxes.Clear();
  if (r.ClearSaved) r.ClearSaved();
  w->close();
  out << QStringLiteral("closed=%1 asking %2").arg(w.isNull() || !w->isVisible()).arg(boxes.Texts().join('|'));
  if (r.Saved) out << QStringLiteral("close saves ") + r.Saved();
  delete w.data();
  return out;
}
// Each editor of the window run on the other row, typed into and cancelled.
inline void Use(const TListRow& r, QWidget* w) {
  for (QAction* a : r.Editors(w)) {
    ASSERT_TRUE(r.Go(w, r.OtherRow)) << r.OtherRow;
    SCOPED_TRACE(a->text().toStdString());
    EXPECT_NE(RunCancelled(a, false, true), QStringLiteral("(no editor)")) << a->text().toStdString();
  }
}

// Each row: a fresh window's facts, then a used one's.
inline void CompareRows(const std::vector<TListRow>& rows, TDtMdObj* obj, MsgRecorder& boxes) {
  for (const TListRow& row : rows) {
    SCOPED_TRACE(row.Name);
    auto show = [&row, obj] {
      QWidget* w = row.Make(obj);
      w->show();
      // Activated, as a window shown on top is (offscreen no window is).
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(w, &activate);
      return w;
    };
    const QStringList fresh = Facts(row, show(), boxes);
    QWidget* used = show();
    Use(row, used);
    EXPECT_EQ(Facts(row, used, boxes).join('\n').toStdString(), fresh.join('\n').toStdString())
        << boxes.Texts().join('|').toStdString();
  }
}

}  // namespace freshused
