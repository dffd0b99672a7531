#include "DTools2Win.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QWidget>
#include <cmath>

namespace {

std::vector<QWidget*> OwnedWindows(QObject* owner) {
  std::vector<QWidget*> r;
  if (!owner) return r;
  for (QObject* o : owner->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) r.push_back(w);
  return r;
}

}  // namespace

bool OwnerHasFormNamed(QObject* owner, const QString& name) {
  const QString up = name.toUpper();
  for (QWidget* w : OwnedWindows(owner))
    if (w->objectName().toUpper() == up) return true;
  return false;
}

QWidget* FindOwnedForm(QObject* owner, const QMetaObject& formClass) {
  for (QWidget* w : OwnedWindows(owner))
    if (w->metaObject() == &formClass) return w;
  return nullptr;
}

void CloseOwnedForms(QObject* window) {
  if (!window) return;
  bool closedAny = true;
  while (closedAny) {
    closedAny = false;
    int i = static_cast<int>(window->children().size()) - 1;
    while (i >= 0) {
      const auto count = window->children().size();
      auto* w = qobject_cast<QWidget*>(window->children().at(i));
      if (w && w->isWindow() && w->isVisible()) {
        w->close();
        closedAny = true;
      }
      if (window->children().size() != count) {
        i = static_cast<int>(window->children().size()) - 1;
        continue;
      }
      --i;
    }
  }
}

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

int TStatusBar::AddPanel(int width) {
  auto* l = new QLabel(this);
  l->setFixedWidth(width);
  l->setFrameShape(QFrame::StyledPanel);
  addWidget(l);
  FPanels.push_back(l);
  return PanelCount() - 1;
}

int TStatusBar::PanelWidth(int index) const {
  return index >= 0 && index < PanelCount() ? FPanels[index]->width() : 0;
}

void TStatusBar::SetPanelWidth(int index, int width) {
  if (index >= 0 && index < PanelCount()) FPanels[index]->setFixedWidth(width);
}

QString TStatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? FPanels[index]->text() : QString();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  if (index >= 0 && index < PanelCount()) FPanels[index]->setText(text);
}

void StatusBarSetText(TStatusBar* bar, int panel, const QString& text) {
  if (!bar) return;
  bar->SetPanelText(panel, text);
  bar->repaint();
}

int KbdLayoutLangId() {
  const QLocale loc = QGuiApplication::inputMethod() ? QGuiApplication::inputMethod()->locale()
                                                     : QLocale::system();
  switch (loc.language()) {
    case QLocale::Russian: return 1049;
    case QLocale::English: return 1033;
    case QLocale::Ukrainian: return 1058;
    case QLocale::German: return 1031;
    default: return 0;
  }
}

QString KbdLangName(int langId) {
  if (langId == 1033) return QStringLiteral("En");
  if (langId == 1049) return QStringLiteral("Ru");
  return QString();
}

void GridColWidthsSave(QTableView* grid, TColWidths*& list, int& savedWidth) {
  list = new TColWidths;
  QHeaderView* h = grid->horizontalHeader();
  for (int i = 0; i < h->count(); ++i) list->push_back(h->sectionSize(i));
  savedWidth = grid->width();
}

void GridColWidthsScale(QTableView* grid, const TColWidths* list, int savedWidth) {
  if (!list) return;
  const int n = static_cast<int>(list->size());
  if (savedWidth <= n + 33) return;  // no sound ratio
  const double ratio = double(grid->width() - n - 33) / double(savedWidth - n - 33);
  QHeaderView* h = grid->horizontalHeader();
  for (int i = 0; i < n && i < h->count(); ++i)
    h->resizeSection(i, static_cast<int>(std::nearbyint((*list)[i] * ratio)));
}

void GridColWidthsFree(TColWidths*& list) {
  delete list;
  list = nullptr;
}
