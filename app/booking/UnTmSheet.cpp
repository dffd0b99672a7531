/*
 * Loads the appointment sheet, chooses and orders its columns, and copies bookings to other dates.
 * Load() builds tracks, segments and boxes as nested child widgets; ApplyFilter() then puts the
 * ids of the matching tracks into FColumnOrder, CalcTimeRange() finds the minutes they span, and
 * ArrangeColumns() places them. FMMMin, FMMMax and the two scales are shared by these steps and
 * fix every position. Copies that clash with other bookings wait hidden in FErrBoxes, in the same
 * order as the texts in FErrLst.
 */
#include "UnTmSheet.h"
#include "VarUtils.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "DTools2Msg.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "AppDef.h"
#include "UnPrsUsl.h"
#include "UnTimeLine.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"

TTmSheet* gTmSheet = nullptr;

// An invalid time gives 0, the same as midnight.
int TimeToMinutes(const QTime& t) { return t.isValid() ? t.hour() * 60 + t.minute() : 0; }

QTime MinutesToTime(int minutes) {
  // 1440 becomes 1439, that is 23:59, because QTime has no 24:00 and would turn invalid.
  const int m = std::clamp(minutes, 0, 24 * 60 - 1);
  return QTime(m / 60, m % 60);
}

QColor TmShColor(int value) {
  if (value < 0) {
    // The system colours the settings may hold, by their index.
    switch (value & 0xFF) {
      case 3: return QColor(191, 205, 219);   // inactive caption
      case 5: return QColor(255, 255, 255);   // window
      case 8: return QColor(0, 0, 0);         // window text
      case 13: return QColor(0, 120, 215);    // highlight
      case 15: return QColor(240, 240, 240);  // button face
      default: return QColor(192, 192, 192);
    }
  }
  // Red is in the lowest byte and blue in the third: 0xCCFFFF gives red 255, green 255, blue 204.
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Returns the y of every minute divisible by 15 from first to last, both included: 480 to 540 at
// scale 2 and top 0 gives 0, 30, 60, 90, 120. A reversed range gives no lines.
std::vector<int> QuarterGridLines(int top, int scale, int last, int first) {
  std::vector<int> ys;
  if (last < first) return ys;
  for (int m = first; m <= last; ++m)
    if (m % 15 == 0) ys.push_back(((m - first) / 15) * 15 * scale + top);
  return ys;
}

void PaintQuarterGrid(QPainter& p, const QColor& color, const QRect& rect, int scale, int last, int first) {
  p.setPen(QPen(color, 1, Qt::SolidLine));
  for (int y : QuarterGridLines(rect.top(), scale, last, first)) p.drawLine(rect.left(), y, rect.right(), y);
}

void MovePrsUslToSegm(QWidget* box, TTimeSegm* segm) {
  if (!box || !segm) return;
  // Qt hides a widget when its parent changes and moves it to (0, 0). The visibility is restored
  // here; the position is left to the caller's Relayout().
  const bool shown = box->isVisible();
  box->setParent(segm);
  box->setVisible(shown);
}

TTmSheet::TTmSheet(QWidget* owner, TDtMdObj* dtMdObj) : QWidget(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("TmSheet"));
  setGeometry(0, 17, 400, 10);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, TmShColor(0xCCFFFF));
  setPalette(pal);
}

TTmSheet::~TTmSheet() {
  // Another sheet may have become the global one meanwhile, so the pointer is cleared only if it
  // still means this sheet.
  if (gTmSheet == this) gTmSheet = nullptr;
}

void TTmSheet::SetAllSelected(bool v) {
  for (TTimeTrack* t : FTracks)
    for (TTimeSegm* s : t->Segms())
      for (TPrsUsl* b : s->Boxes()) b->SetSelected(v);
}

void TTmSheet::SetPasteEnabled(bool v) {
  for (TTimeTrack* t : FTracks)
    for (TTimeSegm* s : t->Segms()) s->SetPasteEnabled(v);
}

void TTmSheet::SetClipboardBox(TPrsUsl* box) { FClipboard.reset(box); }

void TTmSheet::Clear() {
  // The failed copies live in the segments that go now.
  FErrBoxes.clear();
  if (FErrLst) FErrLst->Clear();
  if (OnCopyLogChanged) OnCopyLogChanged();
  FColumnOrder.clear();
  delete FTimeLine;
  FTimeLine = nullptr;
  // Deleting a track also deletes its segments and boxes, which are its Qt children, so pointers
  // to boxes must be dropped before this.
  for (TTimeTrack* t : FTracks) delete t;
  FTracks.clear();
  setGeometry(0, 0, 0, 0);
  FMMMin = FMMMax = 0;
}

// Adds to FTracks and sets a new ruler without freeing what was there, so a sheet already filled
// needs Clear() first. When the read fails or finds no tracks, nothing is built. SetTmBeg() and
// SetTmEnd() reach existing segments and the ruler, so they belong after this call.
void TTmSheet::Load(int lpuId, const QString& mdSpcIdSet, const QDate& dtBeg, const QDate& dtEnd,
                    const QString& doctIdSet, int podrId) {
  if (!FDm) return;
  TApptSheetRows rows;
  if (!FDm->ReadSheet(TApptFilter{lpuId, mdSpcIdSet, dtBeg, dtEnd, doctIdSet, podrId}, rows) || rows.Tracks.empty())
    return;
  FTimeLine = new TTimeLine(this);
  FTimeLine->resize(50, height());
  FTimeLine->SetYScale(FYScale);
  FTimeLine->show();
  const QColor trackColor = TmShColor(gPrivVar ? gPrivVar->TimeSheetColorTmTrack : 0xC0C0C0);
  const QColor segmColor = TmShColor(gPrivVar ? gPrivVar->TimeSheetColorTmSegm : 0x808000);
  const QColor gridColor = TmShColor(gPrivVar ? gPrivVar->TimeSheetColorGrid : 0x808080);
  for (auto& tr : rows.Tracks) {
    auto* t = new TTimeTrack(this, FDtMdObj);
    t->SetDtMdAppointments(FDm);
    t->SetTmTrId(tr.TmTrId);
    t->SetDoctId(tr.DoctId);
    // The arguments go in with one arg() call, so a percent sign within a name is not taken for a
    // placeholder. First name and patronymic are cut to their initials.
    t->SetDoctDescr(QStringLiteral("%1, %2 %3.%4.")
                        .arg(tr.DoctCd, tr.Surname, tr.Name.trimmed().left(1), tr.Patronymic.trimmed().left(1)));
    t->SetTmTrDt(tr.Dt);
    t->SetColor(trackColor);
    t->SetColorGrid(gridColor);
    t->SetXScale(FXScale);
    t->SetYScale(FYScale);
    t->resize(80 * FXScale, height());
    for (auto& sg : tr.Segms) {
      auto* s = new TTimeSegm(t, FDtMdObj);
      s->setObjectName(QStringLiteral("TimeSegm_%1_%2").arg(tr.TmTrId).arg(sg.TmSgmId));
      s->SetDtMdAppointments(FDm);
      s->SetTmBeg(sg.TmBeg);
      s->SetTmEnd(sg.TmEnd);
      s->SetTmSgmId(sg.TmSgmId);
      s->SetMdSpcId(VarIsClear(sg.MdSpcId) ? -1 : sg.MdSpcId.toInt());
      s->SetMdSpcDescr(QStringLiteral("(%1, %2)").arg(sg.MdSpcCdV021).arg(sg.MdSpcName));
      s->SetPodrId(sg.PodrId);
      s->SetYScale(FYScale);
      s->SetXScale(FXScale);
      s->SetColor(segmColor);
      s->SetColorGrid(gridColor);
      // The boxes are laid out during this call, so the segment's times and scales are set before
      // it.
      s->LoadPrsUsl(sg.PrsUsl);
      t->AddSegm(s);
    }
    FTracks.push_back(t);
  }
}

TTimeTrack* TTmSheet::FindTrack(int tmTrId) const {
  for (TTimeTrack* t : FTracks)
    if (t->TmTrId() == tmTrId) return t;
  return nullptr;
}

// Mode 0 matches doctor and specialty segment by segment, mode 1 the date of the track, mode 2
// tracks with a booking of the patient; any other mode shows nothing. The caption carries what the
// filter leaves open, such as the date in mode 0 and the doctor in mode 1. Returns the number of
// columns; placing them is left to ArrangeColumns().
int TTmSheet::ApplyFilter(int mode, int doctId, int mdSpcId, const QDate& dt, int prsId) {
  FColumnOrder.clear();
  std::vector<std::pair<QString, int>> shown;
  for (TTimeTrack* t : FTracks) {
    t->SetCaption(QString());
    t->hide();
    bool show = false;
    switch (mode) {
      case 0:
        for (TTimeSegm* s : t->Segms()) {
          const bool match = t->DoctId() == doctId && s->MdSpcId() == mdSpcId;
          s->setVisible(match);
          show = show || match;
        }
        if (show) t->SetCaption(DateToStr(t->TmTrDt()));
        break;
      case 1:
        show = t->TmTrDt() == dt;
        if (show) t->SetCaption(t->DoctDescr());
        break;
      case 2:
        for (TTimeSegm* s : t->Segms()) show = show || s->HasPrs(prsId);
        if (show) t->SetCaption(QStringLiteral("%1; %2").arg(DateToStr(t->TmTrDt()), t->DoctDescr()));
        break;
      default: break;
    }
    // Mode 0 may have hidden single segments earlier, so the other modes show them all again.
    if (show && mode != 0)
      for (TTimeSegm* s : t->Segms()) s->show();
    if (show) {
      t->show();
      shown.emplace_back(t->Caption(), t->TmTrId());
    }
  }
  // Columns are ordered by caption text without regard to case; equal captions keep their order in
  // FTracks.
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  for (const auto& [caption, id] : shown) FColumnOrder << QString::number(id);
  return int(FColumnOrder.size());
}

void TTmSheet::SetColCount(int count) { FColCount = std::max(0, count); }

// The ruler's 50 pixels plus the columns: 3 columns at scale 1 make 290.
void TTmSheet::UpdateWidth() { resize(80 * FColCount * FXScale + 50, height()); }

void TTmSheet::SetXScale(int v) {
  FXScale = std::max(1, v);
  for (TTimeTrack* t : FTracks) t->SetXScale(FXScale);
  UpdateWidth();
  ArrangeColumns();
  update();
}

void TTmSheet::SetYScale(int v) {
  FYScale = std::max(1, v);
  for (TTimeTrack* t : FTracks) t->SetYScale(FYScale);
  if (FTimeLine) FTimeLine->SetYScale(FYScale);
  // The height comes first, because ArrangeColumns() gives the columns and the ruler the sheet's
  // current height.
  resize(width(), (FMMMax - FMMMin) * FYScale);
  ArrangeColumns();
  update();
}

// Stores the begin and passes it to segments and ruler, but moves nothing; the height and columns
// need SetYScale() or CalcTimeRange() and ArrangeColumns().
void TTmSheet::SetTmBeg(const QTime& t) {
  FTmBeg = t;
  FMMMin = TimeToMinutes(t);
  for (TTimeTrack* tr : FTracks)
    for (TTimeSegm* s : tr->Segms()) s->SetMMMinSheet(FMMMin);
  if (FTimeLine) FTimeLine->SetMMMinSheet(FMMMin);
}

void TTmSheet::SetTmEnd(const QTime& t) {
  FTmEnd = t;
  FMMMax = TimeToMinutes(t);
  for (TTimeTrack* tr : FTracks)
    for (TTimeSegm* s : tr->Segms()) s->SetMMMaxSheet(FMMMax);
  if (FTimeLine) FTimeLine->SetMMMaxSheet(FMMMax);
}

int TTmSheet::CalcTimeRange(QTime& tmBeg, QTime& tmEnd) {
  bool seeded = false;
  for (const QString& id : FColumnOrder) {
    TTimeTrack* t = FindTrack(id.toInt());
    // isHidden() asks for the track's own flag; isVisible() would also be false while the window
    // around it is not yet shown.
    if (!t || t->isHidden()) continue;
    for (TTimeSegm* s : t->Segms()) {
      // The first segment sets both limits, so the values passed in do not affect the result;
      // later ones can only widen it.
      if (!seeded) {
        tmBeg = s->TmBeg();
        tmEnd = s->TmEnd();
        seeded = true;
        continue;
      }
      if (s->TmBeg() < tmBeg) tmBeg = s->TmBeg();
      if (s->TmEnd() > tmEnd) tmEnd = s->TmEnd();
    }
  }
  if (!seeded) return 0;
  // Changes the sheet's own range only; segments and ruler learn of it through SetTmBeg() and
  // SetTmEnd().
  FMMMin = TimeToMinutes(tmBeg);
  FMMMax = TimeToMinutes(tmEnd);
  if (FMMMin == 0 && FMMMax == 0) return 0;
  resize(width(), (FMMMax - FMMMin) * FYScale);
  return FMMMax - FMMMin;
}

void TTmSheet::ArrangeColumns() {
  // Hiding everything first makes tracks that are no longer in FColumnOrder disappear.
  for (TTimeTrack* t : FTracks) t->hide();
  for (int i = 0; i < FColumnOrder.size(); ++i)
    if (TTimeTrack* t = FindTrack(FColumnOrder[i].toInt())) {
      t->SetColIndex(i);
      t->Relayout(height(), FMMMin);
      t->show();
    }
  if (FTimeLine) FTimeLine->setGeometry(0, 0, 50, height());
}

void TTmSheet::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), palette().color(QPalette::Window));
}

bool TTmSheet::CheckSelectedPrs(int prsId) {
  bool ok = true;
  for (TTimeTrack* t : FTracks)
    for (TTimeSegm* s : t->Segms())
      for (TPrsUsl* b : s->Boxes()) {
        if (!b->Selected()) continue;
        if (VarIsClear(b->PrsId())) {
          ShowErrorMsg(QStringLiteral("Нельзя выбирать запись для незарегистрированного пациента!"));
          ok = false;
          // Leaves the loop over this segment's boxes only, so the next segments are still checked
          // and the user may get one message per segment.
          break;
        }
        if (b->PrsId().toInt() != prsId) {
          ShowErrorMsg(QStringLiteral("Нельзя выбирать запись принадлежащую другому пациенту!"));
          ok = false;
          break;
        }
      }
  return ok;
}

// Collects the selected boxes and gives each a list of dates to copy to, none ticked yet. The
// pointers stay owned by the segments.
void TTmSheet::FillCopyDates(std::vector<TPrsUsl*>& boxes) {
  boxes.clear();
  for (TTimeTrack* t : FTracks)
    for (TTimeSegm* s : t->Segms())
      for (TPrsUsl* b : s->Boxes()) {
        if (!b->Selected()) continue;
        // Cleared first so that a second call does not list the dates twice.
        b->CopyDates().clear();
        if (FDm) {
          TApptFilter f;
          f.LpuId = gGlbVar ? gGlbVar->LpuId : -1;
          f.MdSpcIdSet = QStringLiteral("-1");
          f.PodrId = gPrivVar ? gPrivVar->TimeSheetPodrId : -1;
          f.DoctIdSet = QString::number(t->DoctId());
          f.DtBeg = gPrivVar ? gPrivVar->TimeSheetDtBeg : QDate();
          f.DtEnd = gPrivVar ? gPrivVar->TimeSheetDtEnd : QDate();
          TStringList dates(true);
          FDm->FillDateList(f, dates);
          const QString own = t->TmTrDt().toString(QStringLiteral("dd.MM.yyyy"));
          // The booking's own date is left out. The comparison is between texts, and CopyPrsUsl()
          // later parses the same dd.MM.yyyy form.
          for (int i = 0; i < dates.Count(); ++i)
            if (dates.Strings(i) != own) b->CopyDates().push_back({dates.Strings(i), false});
        }
        boxes.push_back(b);
      }
}

void TTmSheet::ClearCopyErrors() {
  if (FMsgLog) FMsgLog->Clear();
  if (FErrLst) FErrLst->Clear();
  // The segments live on here, unlike in Clear(), so the waiting boxes have to be deleted one by
  // one.
  for (TPrsUsl* b : FErrBoxes) delete b;
  FErrBoxes.clear();
  if (OnCopyLogChanged) OnCopyLogChanged();
}

// For each date, looks for the doctor's track and takes the first segment that can hold the whole
// time. The copy is then saved, dropped after a failed save, or kept hidden in the error list when
// it overlaps.
void TTmSheet::CopyPrsUsl(TPrsUsl* source, const QStringList& dates, int doctId, int mmBeg, int mmCnt) {
  for (const QString& dtText : dates) {
    const QDate dt = QDate::fromString(dtText, QStringLiteral("dd.MM.yyyy"));
    bool placed = false;
    for (TTimeTrack* t : FTracks) {
      if (t->TmTrDt() != dt || t->DoctId() != doctId) continue;
      for (TTimeSegm* s : t->Segms()) {
        // The copy must fit completely: in a segment from 540 to 720, 20 minutes from 700 fit
        // exactly, but from 705 they do not.
        if (!(s->MMBeg() <= mmBeg && mmBeg + mmCnt <= s->MMEnd())) continue;
        TPrsUsl* box = nullptr;
        if (!s->AddPrsUsl(box)) continue;
        placed = true;
        box->AssignFrom(source);
        // The new id and times go in after AssignFrom(), so the source's values cannot replace
        // them. The id -1 also keeps the overlap check from finding the copy itself.
        box->SetPrsUslId(-1);
        box->SetUslTmBeg(MinutesToTime(mmBeg));
        box->SetMMBeg(mmBeg);
        box->SetMMCnt(mmCnt);
        QString msg;
        if (s->CheckOverlap(-1, mmBeg, msg, mmCnt)) {
          if (box->Save()) {
            box->Relayout();
            box->show();
          } else {
            delete box;  // the failure was shown by Save
          }
        } else {
          // Hidden and with id -1, the box takes no time in later overlap checks with a real id,
          // and ClearPrsUsl() leaves it alone while it is in FErrBoxes.
          box->hide();
          if (FMsgLog) FMsgLog->Add(msg);
          if (FErrLst) FErrLst->Add(QStringLiteral("Дата: %1").arg(dtText));
          FErrBoxes.push_back(box);
        }
        s->update();
        // One suitable segment settles the date: after an overlap or a failed save no other
        // segment is tried.
        break;
      }
      if (placed) break;
    }
    // Logged when no box was made for the date. A clash or a failed save counts as placed and is
    // reported in its own way.
    if (!placed && FMsgLog)
      FMsgLog->Add(QStringLiteral("Дата: %1 — копия не создана: нет подходящего времени приёма.").arg(dtText));
  }
  if (OnCopyLogChanged) OnCopyLogChanged();
}

void TTmSheet::RemoveErr(int index, bool dropBox) {
  if (index < 0 || index >= int(FErrBoxes.size())) return;
  TPrsUsl* b = FErrBoxes[index];
  FErrBoxes.erase(FErrBoxes.begin() + index);
  // Both lists lose the same index, which keeps the remaining texts and boxes paired.
  if (FErrLst && index < FErrLst->Count()) FErrLst->Delete(index);
  if (dropBox) {
    // The segment is fetched before the box is deleted, since it is still needed for the repaint.
    // Without dropBox the box stays in its segment but is no longer protected from ClearPrsUsl().
    TTimeSegm* s = b->Segm();
    delete b;
    if (s) s->update();
  }
  if (OnCopyLogChanged) OnCopyLogChanged();
}
