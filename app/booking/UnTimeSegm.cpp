/*
 * Keeps the booking boxes of one working-time segment as direct child widgets and lets the user
 * add, paste and check them. There is no separate list of boxes: Boxes() asks Qt for the children,
 * so moving a box to another segment is a change of parent. Rows read through FDm become boxes in
 * LoadPrsUsl() and RefreshPrsUsl(), while new and pasted ones come from AddPrsUsl() and stay if
 * their editor is accepted. The segment reaches its column and sheet through the parent chain, and
 * takes its place from Relayout() once times and scale are set.
 */
#include "UnTimeSegm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "AppDef.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnPrsUsl.h"
#include "UnTimeTrack.h"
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
  connect(FAdd, &QAction::triggered, this, [this] { NewPrsUsl(); });
  connect(FInsert, &QAction::triggered, this, [this] { PastePrsUsl(); });
  // The booking editor comes with its own unit.
  FAdd->setEnabled(HasPrsUslEditor());
  // A paste state set before the menu existed was kept in FPasteEnabled and takes effect here;
  // SetPasteEnabled() touches the action itself once there is one.
  FInsert->setEnabled(FPasteEnabled && HasPrsUslEditor());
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

void TTimeSegm::SetPasteEnabled(bool v) {
  FPasteEnabled = v;
  if (FInsert) FInsert->setEnabled(v && HasPrsUslEditor());
}

void TTimeSegm::SetTmBeg(const QTime& t) {
  FTmBeg = t;
  FMMBeg = TimeToMinutes(t);
}

void TTimeSegm::SetTmEnd(const QTime& t) {
  FTmEnd = t;
  FMMEnd = TimeToMinutes(t);
}

TTimeTrack* TTimeSegm::Track() const { return qobject_cast<TTimeTrack*>(parentWidget()); }

TTmSheet* TTimeSegm::Sheet() const {
  TTimeTrack* t = Track();
  return t ? qobject_cast<TTmSheet*>(t->parentWidget()) : nullptr;
}

// The result is a copy of the child list, so callers may delete boxes or move them to another
// segment while they loop over it.
std::vector<TPrsUsl*> TTimeSegm::Boxes() const {
  const QList<TPrsUsl*> l = findChildren<TPrsUsl*>(QString(), Qt::FindDirectChildrenOnly);
  return std::vector<TPrsUsl*>(l.begin(), l.end());
}

TPrsUsl* TTimeSegm::NewBox() {
  auto* b = new TPrsUsl(this, FDtMdObj);
  b->SetDtMdAppointments(FDm);
  b->setObjectName(QStringLiteral("PrsUsl_%1").arg(children().size()));
  return b;
}

void TTimeSegm::LoadPrsUsl(const std::vector<TPrsUslRow>& rows) {
  for (const TPrsUslRow& r : rows) {
    TPrsUsl* b = NewBox();
    b->LoadFromRow(r);
    b->Relayout();
    QColor f, bg;
    QString text;
    b->CalcState(f, bg, text);
    b->show();
  }
}

bool TTimeSegm::LoadPrsUsl() {
  ClearPrsUsl();
  if (!FDm) return false;
  std::vector<TPrsUslRow> rows;
  // The old boxes are gone by now, so a failed read leaves the segment without its saved bookings.
  // RefreshPrsUsl() reads first and keeps the boxes when that fails.
  if (!FDm->ReadPrsUsl(FTmSgmId, rows)) return false;
  LoadPrsUsl(rows);
  update();
  return true;
}

void TTimeSegm::ClearPrsUsl() {
  // Failed copies waiting in the window's list stay: the list holds them.
  TTmSheet* sheet = Sheet();
  for (TPrsUsl* b : Boxes())
    if (!sheet || !sheet->IsErrBox(b)) delete b;
}

void TTimeSegm::RefreshPrsUsl(int keepId) {
  if (!FDm) return;
  std::vector<TPrsUslRow> rows;
  if (!FDm->ReadPrsUsl(FTmSgmId, rows)) return;
  const std::vector<TPrsUsl*> boxes = Boxes();
  for (const TPrsUslRow& r : rows) {
    // The box with keepId keeps what it shows, even if its row has changed.
    if (r.PrsUslId == keepId) continue;
    TPrsUsl* b = nullptr;
    for (TPrsUsl* x : boxes)
      if (x->PrsUslId() == r.PrsUslId) b = x;
    if (!b) b = NewBox();
    b->LoadFromRow(r);
    b->Relayout();
    QColor f, bg;
    QString text;
    b->CalcState(f, bg, text);
    b->show();
  }
}

QString TTimeSegm::OverlapText(int mmBeg, int minutes) const {
  TTimeTrack* t = Track();
  return QStringLiteral("Дата: %1 Врач: %2, Невозможно сформировать запись с MM: %3 длительностью %4 мин. Выберите "
                        "другое время начала или длительность услуги")
      .arg(t ? DateToStr(t->TmTrDt()) : QString(), t ? t->DoctDescr() : QString())
      .arg(mmBeg)
      .arg(minutes);
}

bool TTimeSegm::CheckOverlap(int prsUslId, int mmBeg, QString& msg, int minutes) {
  msg.clear();
  for (TPrsUsl* b : Boxes()) {
    // A box is not compared with itself. With -1 this passes over every unsaved box, which is how
    // CopyPrsUsl() leaves out the copy it is just placing.
    if (b->PrsUslId() == prsUslId) continue;
    // An unsaved failed copy waiting in the window's list holds no time.
    if (b->PrsUslId() == -1 && b->isHidden()) continue;
    // Half-open ranges: with a box at 540 for 30 minutes, a start at 570 is free (570 < 570
    // fails), while 560 for 15 minutes clashes (560 < 570 and 540 < 575). A length of 0 on either
    // side never clashes.
    if (minutes > 0 && b->MMCnt() > 0 && mmBeg < b->MMBeg() + b->MMCnt() && b->MMBeg() < mmBeg + minutes) {
      msg = OverlapText(mmBeg, minutes);
      return false;
    }
  }
  return true;
}

bool TTimeSegm::AddPrsUsl(TPrsUsl*& box) {
  try {
    box = NewBox();
    box->SetUslTmBeg(FTmBeg);
    // With no minutes yet the box takes no time in CheckOverlap() until a length is set.
    box->SetMMCnt(0);
    box->resize(width(), 0);
    return true;
  } catch (const std::exception&) {
    box = nullptr;
    return false;
  }
}

void TTimeSegm::NewPrsUsl() {
  TPrsUsl* box = nullptr;
  if (!AddPrsUsl(box)) return;
  // The patient is filled in only if the window has one with a real id; otherwise the editor opens
  // on a box without patient data.
  if (TPerson* p = FDm ? FDm->Person() : nullptr; p && p->Id() != -1) {
    box->SetPrsId(p->Id());
    box->SetPrsSurname(p->Hist()->Surname());
    box->SetPrsName(p->Hist()->Name());
    box->SetPrsPatronymic(p->Hist()->Patronymic());
    box->SetPrsSex(p->Hist()->Sex());
    box->SetPrsDtBirth(p->DtBirth().isValid() ? QVariant(p->DtBirth()) : VarNull());
  }
  // A box whose editor was cancelled goes at once: it must not count in overlaps.
  if (!box->Edit()) delete box;
  update();
}

void TTimeSegm::PastePrsUsl() {
  TTmSheet* sheet = Sheet();
  if (!sheet) return;
  for (TTimeTrack* t : sheet->Tracks())
    for (TTimeSegm* s : t->Segms()) {
      for (TPrsUsl* b : s->Boxes()) {
        if (b->IsCut()) {
          // The box changes segment before its editor opens, so Edit() already runs with this
          // segment as the parent. A cancel puts it back into s, still marked as cut, and lays it
          // out there again.
          MovePrsUslToSegm(b, this);
          if (b->Edit()) {
            b->SetCut(false);
          } else {
            MovePrsUslToSegm(b, s);
            b->Relayout();
          }
          break;
        }
      }
      // Boxes() is asked again because the move above may have changed the children of s.
      for (TPrsUsl* b : s->Boxes())
        if (b->IsCopied()) {
          b->SetCopied(false);
          b->SetSelected(false);
        }
      s->update();
    }
  if (TPrsUsl* clip = sheet->ClipboardBox()) {
    TPrsUsl* box = nullptr;
    if (AddPrsUsl(box)) {
      box->AssignFrom(clip);
      // The clipboard is emptied after an accepted edit; a cancel deletes the new box and leaves
      // the clipboard for another try.
      if (box->Edit()) sheet->SetClipboardBox(nullptr);
      else delete box;
    }
  }
  update();
}

void TTimeSegm::Relayout(int width, int mmMin) {
  // With the sheet starting at 480, a segment from 540 to 720 at scale 2 gets top 120 and height
  // 360.
  setGeometry(0, (FMMBeg - mmMin) * FYScale, width, (FMMEnd - FMMBeg) * FYScale);
  for (TPrsUsl* b : Boxes()) b->Relayout();
}

void TTimeSegm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), FColor);
  // The grid is given the sheet's range, not the segment's; lines below the widget's own height
  // are clipped.
  PaintQuarterGrid(p, FColorGrid, rect(), FYScale, FMMMaxSheet, FMMMinSheet);
  p.setPen(QColor(0, 0, 128));
  p.drawRect(0, 0, width() - 1, height() - 1);
}

void TTimeSegm::contextMenuEvent(QContextMenuEvent* event) { PopupMenu()->popup(event->globalPos()); }

bool TTimeSegm::HasPrs(int prsId) const {
  // A box without a patient is passed over first, because toInt() on a null value gives 0 and
  // would match the id 0.
  for (TPrsUsl* b : Boxes())
    if (!VarIsClear(b->PrsId()) && b->PrsId().toInt() == prsId) return true;
  return false;
}
