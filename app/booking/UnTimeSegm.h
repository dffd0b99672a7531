#pragma once
// TTimeSegm: one working-time segment (TIMESEGM) in its column, holding the
// booking boxes (TPrsUsl) of its bookings. Its pop-up menu offers "Новая
// запись" (once the booking editor is registered) and "Вставить" (while a
// box is cut or copied).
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
class TPrsUsl;
class TTimeTrack;
class TTmSheet;

class TTimeSegm : public QWidget {
  Q_OBJECT
public:
  TTimeSegm(QWidget* track, TDtMdObj* dtMdObj);

  void SetColorGrid(const QColor& c) { FColorGrid = c; update(); }
  void SetColor(const QColor& c) { FColor = c; update(); }
  const QColor& Color() const { return FColor; }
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
  // Boxes for the bookings as read.
  void LoadPrsUsl(const std::vector<TPrsUslRow>& rows);
  // Frees the boxes and reads the bookings again; false after a reported error.
  bool LoadPrsUsl();
  void ClearPrsUsl();
  // Reloads every box from the database but the one with the id; a new row
  // gets a box; boxes whose row has gone stay.
  void RefreshPrsUsl(int keepId);
  // Another box (any id but this one) sharing a minute of [mmBeg, mmBeg + minutes).
  bool CheckOverlap(int prsUslId, int mmBeg, QString& msg, int minutes);
  QString OverlapText(int mmBeg, int minutes) const;
  // A new box at the segment's begin, no minutes.
  bool AddPrsUsl(TPrsUsl*& box);
  // "Новая запись": a box for the window's patient through the editor; a
  // cancelled one is dropped at once.
  void NewPrsUsl();
  // "Вставить": the cut boxes of the sheet move here through the editor
  // (back when cancelled), then the copied one is added.
  void PastePrsUsl();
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
  std::vector<TPrsUsl*> Boxes() const;
  bool HasPrs(int prsId) const;
  TTimeTrack* Track() const;
  TTmSheet* Sheet() const;
  TDtMdAppointments* DtMdAppointments() const { return FDm; }
  // Top (begin − MMMin) × YScale, height (end − begin) × YScale, the given width.
  void Relayout(int width, int mmMin);

  // The pop-up menu, made on first use (a sheet holds thousands of segments).
  QMenu* PopupMenu();
  QAction* MnItmPrsUslAdd();
  QAction* MnItmPrsUslInsert();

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
  TPrsUsl* NewBox();
  QMenu* FMenu = nullptr;
  QAction* FAdd = nullptr;
  QAction* FInsert = nullptr;
  bool FPasteEnabled = false;
};
