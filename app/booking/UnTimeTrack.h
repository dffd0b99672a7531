/*
 * Declares the column widget that ties a doctor and a date to a set of segments. The sheet fills
 * it while loading, gives it a column index when it arranges the columns and then calls
 * Relayout().
 */
#pragma once
// TTimeTrack: one column of the sheet, one doctor on one date (TIMETRACK),
// holding its segments.
#include <QColor>
#include <QDate>
#include <QString>
#include <QWidget>
#include <vector>

class TDtMdAppointments;
class TDtMdObj;
class TTimeSegm;

class TTimeTrack : public QWidget {
  Q_OBJECT
public:
  TTimeTrack(QWidget* sheet, TDtMdObj* dtMdObj);

  void SetColorGrid(const QColor& c) { FColorGrid = c; update(); }
  void SetColor(const QColor& c) { FColor = c; update(); }
  void SetDoctDescr(const QString& s) { FDoctDescr = s; }
  void SetTmTrDt(const QDate& d) { FDt = d; }
  void SetDoctId(int id) { FDoctId = id; }
  void SetDtMdAppointments(TDtMdAppointments* dm) { FDm = dm; }
  void SetCaption(const QString& s) { FCaption = s; }
  void SetTmTrId(int id);
  void SetColIndex(int i) { FColIndex = i; }
  void SetXScale(int v);
  void SetYScale(int v);

  const QString& DoctDescr() const { return FDoctDescr; }
  const QDate& TmTrDt() const { return FDt; }
  int DoctId() const { return FDoctId; }
  int TmTrId() const { return FTmTrId; }
  const QString& Caption() const { return FCaption; }
  int ColIndex() const { return FColIndex; }
  int XScale() const { return FXScale; }
  const QColor& Color() const { return FColor; }
  const std::vector<TTimeSegm*>& Segms() const { return FSegms; }
  // The segment does not receive the column's scales here; SetXScale() and SetYScale() reach just
  // the segments already added, so a new one needs its own scales set.
  void AddSegm(TTimeSegm* s) { FSegms.push_back(s); }
  // Left 80 × column × XScale + 50, top 0, width 80 × XScale, the sheet's
  // height; the segments follow.
  void Relayout(int sheetHeight, int mmMin);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TDtMdObj* FDtMdObj;
  TDtMdAppointments* FDm = nullptr;
  // Stays -1 until the sheet arranges its columns; Relayout() needs a real index, or the column
  // lands left of the ruler.
  int FColIndex = -1;
  QDate FDt = QDate::currentDate();
  int FDoctId = -1;
  QString FDoctDescr;
  int FTmTrId = -1;
  QString FCaption;
  int FXScale = 1, FYScale = 1;
  QColor FColor, FColorGrid;
  // Plain pointers: the segments are created as Qt children of this column and go with it.
  std::vector<TTimeSegm*> FSegms;
};
