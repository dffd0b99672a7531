#include "UnTimeSegm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "UnTmSheet.h"

TTimeSegm::TTimeSegm(QWidget* track, TDtMdObj* dtMdObj) : QWidget(track), FDtMdObj(dtMdObj) {
  resize(10, 0);
  FColor = TmShColor(0x808000);
  FColorGrid = TmShColor(0x808080);
}

QMenu* TTimeSegm::PopupMenu() {
  if (FMenu) return FMenu;
  FMenu = new QMenu(this);
  FAdd = FMenu->addAction(QStringLiteral("Новая запись"));
  FAdd->setObjectName(QStringLiteral("mnItmPrsUslAdd"));
  FInsert = FMenu->addAction(QStringLiteral("Вставить"));
  FInsert->setObjectName(QStringLiteral("mnItmPrsUslInsert"));
  connect(FAdd, &QAction::triggered, this, [this] {
    if (OnNewPrsUsl) OnNewPrsUsl(this);
  });
  connect(FInsert, &QAction::triggered, this, [this] {
    if (OnPastePrsUsl) OnPastePrsUsl(this);
  });
  FAdd->setEnabled(bool(OnNewPrsUsl));
  FInsert->setEnabled(FPasteEnabled && OnPastePrsUsl);
  return FMenu;
}

QAction* TTimeSegm::MnItmPrsUslAdd() {
  PopupMenu();
  return FAdd;
}

QAction* TTimeSegm::MnItmPrsUslInsert() {
  PopupMenu();
  return FInsert;
}

void TTimeSegm::SetOnNewPrsUsl(std::function<void(TTimeSegm*)> handler) {
  OnNewPrsUsl = std::move(handler);
  if (FAdd) FAdd->setEnabled(bool(OnNewPrsUsl));
}

void TTimeSegm::SetPasteEnabled(bool v) {
  FPasteEnabled = v;
  if (FInsert) FInsert->setEnabled(v && OnPastePrsUsl);
}

void TTimeSegm::SetTmBeg(const QTime& t) {
  FTmBeg = t;
  FMMBeg = TimeToMinutes(t);
}

void TTimeSegm::SetTmEnd(const QTime& t) {
  FTmEnd = t;
  FMMEnd = TimeToMinutes(t);
}

bool TTimeSegm::LoadPrsUsl() {
  if (!FDm) return false;
  std::vector<TPrsUslRow> rows;
  if (!FDm->ReadPrsUsl(FTmSgmId, rows)) return false;
  FPrsUsl = std::move(rows);
  update();
  return true;
}

bool TTimeSegm::HasPrs(int prsId) const {
  for (const TPrsUslRow& r : FPrsUsl)
    if (!VarIsClear(r.PrsId) && r.PrsId.toInt() == prsId) return true;
  return false;
}

void TTimeSegm::Relayout(int width, int mmMin) {
  setGeometry(0, (FMMBeg - mmMin) * FYScale, width, (FMMEnd - FMMBeg) * FYScale);
}

void TTimeSegm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), FColor);
  PaintQuarterGrid(p, FColorGrid, rect(), FYScale, FMMMaxSheet, FMMMinSheet);
  p.setPen(QColor(0, 0, 128));
  p.drawRect(0, 0, width() - 1, height() - 1);
}

void TTimeSegm::contextMenuEvent(QContextMenuEvent* event) { PopupMenu()->popup(event->globalPos()); }
