#pragma once
// TTimeSegm: one working-time segment (TIMESEGM) in its column, with the
// bookings read for it. Its pop-up menu offers "Новая запись" and
// "Вставить"; the booking operations are attached by the booking box.
#include <QColor>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "DMAppointments.h"

class QAction;
class QMenu;
class TDtMdObj;

class TTimeSegm : public QWidget {
  Q_OBJECT
public:
  TTimeSegm(QWidget* track, TDtMdObj* dtMdObj);

  void SetColorGrid(const QColor& c) { FColorGrid = c; update(); }
  void SetColor(const QColor& c) { FColor = c; update(); }
  void SetDtMdAppointments(TDtMdAppointments* dm) { FDm = dm; }
  void SetTmSgmId(int id) { FTmSgmId = id; }
  void SetMdSpcDescr(const QString& s) { FMdSpcDescr = s; }
  void SetMdSpcId(int id) { FMdSpcId = id; }
  void SetMMMaxSheet(int v) { FMMMaxSheet = v; }
  void SetMMMinSheet(int v) { FMMMinSheet = v; }
  void SetPodrId(const QVariant& v) { FPodrId = v; }
  void SetTmBeg(const QTime& t);
  void SetTmEnd(const QTime& t);
  void SetXScale(int v) { FXScale = v; }
  void SetYScale(int v) { FYScale = v; }
  // The bookings of the segment, as read.
  void LoadPrsUsl(std::vector<TPrsUslRow> rows) { FPrsUsl = std::move(rows); }
  // Reads the bookings of the segment again; false after a reported error.
  bool LoadPrsUsl();
  void SetPasteEnabled(bool v);

  int TmSgmId() const { return FTmSgmId; }
  int MdSpcId() const { return FMdSpcId; }
  const QVariant& PodrId() const { return FPodrId; }
  const QString& MdSpcDescr() const { return FMdSpcDescr; }
  const QTime& TmBeg() const { return FTmBeg; }
  const QTime& TmEnd() const { return FTmEnd; }
  int MMBeg() const { return FMMBeg; }
  int MMEnd() const { return FMMEnd; }
  int YScale() const { return FYScale; }
  const std::vector<TPrsUslRow>& PrsUsl() const { return FPrsUsl; }
  bool HasPrs(int prsId) const;
  TDtMdAppointments* DtMdAppointments() const { return FDm; }
  // Top (begin − MMMin) × YScale, height (end − begin) × YScale, the given width.
  void Relayout(int width, int mmMin);

  // The pop-up menu, made on first use (a sheet holds thousands of segments).
  QMenu* PopupMenu();
  QAction* MnItmPrsUslAdd();
  QAction* MnItmPrsUslInsert();
  // The booking box's handlers of the two menu items ("Новая запись" is
  // enabled once it is set).
  std::function<void(TTimeSegm*)> OnNewPrsUsl;
  std::function<void(TTimeSegm*)> OnPastePrsUsl;
  void SetOnNewPrsUsl(std::function<void(TTimeSegm*)> handler);

protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TDtMdObj* FDtMdObj;
  TDtMdAppointments* FDm = nullptr;
  QTime FTmEnd = QTime::currentTime(), FTmBeg = QTime::currentTime();
  int FMMBeg = 0, FMMEnd = 0;
  int FXScale = 1, FYScale = 1;
  int FMMMinSheet = 0, FMMMaxSheet = 0;
  int FTmSgmId = -1;
  int FMdSpcId = -1;
  QVariant FPodrId;
  QColor FColor, FColorGrid;
  QString FMdSpcDescr;
  std::vector<TPrsUslRow> FPrsUsl;
  QMenu* FMenu = nullptr;
  QAction* FAdd = nullptr;
  QAction* FInsert = nullptr;
  bool FPasteEnabled = false;
};
