#pragma once
// TTmSheet: the drawn timetable of the booking window. A time ruler
// (TTimeLine) at the left and one column per doctor day (TTimeTrack) with
// its working-time segments (TTimeSegm). Geometry in pixels: a minute is
// YScale high, a column 80 × XScale wide, the ruler 50 wide; column i lies
// at x = 80 × i × XScale + 50; the sheet shows the minutes MMMin … MMMax.
//
// Load reads the whole sheet set-wise (tracks, segments, bookings and their
// services in four statements) and builds the controls; ApplyFilter shows,
// hides and captions the built columns; the window then calls SetColCount,
// the scales, CalcTimeRange, SetTmBeg/SetTmEnd and ArrangeColumns.
#include <algorithm>
#include <QColor>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "DMAppointments.h"

class QPainter;
class TDtMdObj;
class TPrsUsl;
class TStringList;
class TTimeLine;
class TTimeSegm;
class TTimeTrack;

// Hours × 60 + minutes (seconds dropped), and back.
int TimeToMinutes(const QTime& t);
QTime MinutesToTime(int minutes);
// The colour of a stored setting ($00BBGGRR; negative: a system colour).
QColor TmShColor(int value);
// The lines of the quarter-hour grid: every minute m of first … last with
// m mod 60 in {0, 15, 30, 45} at y = ((m − first) div 15) × 15 × scale + top.
std::vector<int> QuarterGridLines(int top, int scale, int last, int first);
void PaintQuarterGrid(QPainter& p, const QColor& color, const QRect& rect, int scale, int last, int first);
// The booking box leaves its owner and becomes a child of the segment.
void MovePrsUslToSegm(QWidget* box, TTimeSegm* segm);

class TTmSheet : public QWidget {
  Q_OBJECT
public:
  TTmSheet(QWidget* owner, TDtMdObj* dtMdObj);
  ~TTmSheet() override;

  void SetDtMdAppointments(TDtMdAppointments* dm) { FDm = dm; }
  TDtMdAppointments* DtMdAppointments() const { return FDm; }
  void SetErrLst(TStringList* lst) { FErrLst = lst; }
  void SetMsgLog(TStringList* lst) { FMsgLog = lst; }

  void Clear();
  // Builds the tracks of the period; a failed or empty read builds nothing.
  void Load(int lpuId, const QString& mdSpcIdSet, const QDate& dtBeg, const QDate& dtEnd, const QString& doctIdSet,
            int podrId);
  // Mode 0 doctor and speciality, 1 date, 2 patient; the number of shown columns.
  int ApplyFilter(int mode, int doctId, int mdSpcId, const QDate& dt, int prsId);
  void SetColCount(int count);
  void SetXScale(int v);
  void SetYScale(int v);
  void SetTmBeg(const QTime& t);
  void SetTmEnd(const QTime& t);
  // The earliest begin and latest end of all segments of the shown columns;
  // the minutes between them (0 when there is none).
  int CalcTimeRange(QTime& tmBeg, QTime& tmEnd);
  void ArrangeColumns();

  int MMMin() const { return FMMMin; }
  int MMMax() const { return FMMMax; }
  int XScale() const { return FXScale; }
  int YScale() const { return FYScale; }
  int ColCount() const { return FColCount; }
  int DefaultSpan() const { return FDefaultSpan; }
  const QStringList& ColumnOrder() const { return FColumnOrder; }
  const std::vector<TTimeTrack*>& Tracks() const { return FTracks; }
  TTimeTrack* FindTrack(int tmTrId) const;
  TTimeLine* TimeLine() const { return FTimeLine; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  // Selection of every box; "Вставить" of every segment.
  void SetAllSelected(bool v);
  void SetPasteEnabled(bool v);
  // The box kept by "Копировать" (owned; null: none); replacing frees the old one.
  TPrsUsl* ClipboardBox() const { return FClipboard.get(); }
  void SetClipboardBox(TPrsUsl* box);

  // --- copying bookings to dates
  // False after a message when a selected box has no patient or another one.
  bool CheckSelectedPrs(int prsId);
  // Every selected box with its copy dates (its doctor's other days of the period).
  void FillCopyDates(std::vector<TPrsUsl*>& boxes);
  // The log and the failed-copy list emptied (once per "Размножить").
  void ClearCopyErrors();
  // One new booking per date in that day's segment of the doctor that holds
  // the time; an overlap leaves the box unsaved in the failed-copy list; a
  // date with no such segment gets a log line.
  void CopyPrsUsl(TPrsUsl* source, const QStringList& dates, int doctId, int mmBeg, int mmCnt);
  // The unsaved boxes of the failed-copy list, in the list's order.
  const std::vector<TPrsUsl*>& ErrBoxes() const { return FErrBoxes; }
  bool IsErrBox(const TPrsUsl* box) const {
    return std::find(FErrBoxes.begin(), FErrBoxes.end(), box) != FErrBoxes.end();
  }
  // Takes entry i out of the list; the box is deleted when dropBox.
  void RemoveErr(int index, bool dropBox);
  // Told after the log or the failed-copy list changed.
  std::function<void()> OnCopyLogChanged;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void UpdateWidth();
  TDtMdObj* FDtMdObj;
  TDtMdAppointments* FDm = nullptr;
  int FMMMin = 0, FMMMax = 0;
  QTime FTmEnd = QTime(20, 0), FTmBeg = QTime(8, 0);
  int FDefaultSpan = 720;
  QStringList FColumnOrder;
  int FColWidth = 80;
  int FColCount = 0;
  int FXScale = 1, FYScale = 1;
  TStringList* FErrLst = nullptr;
  TStringList* FMsgLog = nullptr;
  std::vector<TPrsUsl*> FErrBoxes;
  TTimeLine* FTimeLine = nullptr;
  std::vector<TTimeTrack*> FTracks;
  std::unique_ptr<TPrsUsl> FClipboard;
};

// The sheet the booking window shows (one per process).
extern TTmSheet* gTmSheet;
