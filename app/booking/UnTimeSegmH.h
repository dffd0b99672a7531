#pragma once
// TTimeSegmH: the horizontal strip of one segment in the booking editor:
// a tick scale of the segment's minutes, its bookings in grey (the edited
// one highlighted) and the proposed placement outlined in red.
#include <QColor>
#include <QRect>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class TTimeSegm;

class TTimeSegmH : public QWidget {
  Q_OBJECT
public:
  explicit TTimeSegmH(QWidget* owner = nullptr);

  void SetSelMMOffset(int v) { FSelOffset = v; update(); }
  void SetPrsUslId(const QVariant& v) { FPrsUslId = v; update(); }
  void SetSelMMCnt(int v) { FSelCnt = v; update(); }
  void SetMMStep(int v) { FStep = v; update(); }
  void SetTimeSegm(TTimeSegm* s) { FSegm = s; update(); }
  void SetTmBeg(const QTime& t);
  void SetTmEnd(const QTime& t);
  std::function<void()> OnClick;

  struct TTick {
    int X;
    bool Major;
    QString Text;
  };
  struct TBox {
    QRect Rect;
    bool Edited;
  };
  // What the strip paints: ticks, booking boxes, the proposed placement
  // (null rect when the segment has no length).
  std::vector<TTick> Ticks() const;
  std::vector<TBox> Boxes() const;
  QRect Proposed() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  double Scale() const;
  int FMMBeg = 0, FMMEnd = 0;
  QTime FTmEnd, FTmBeg;
  int FSelCnt = 0, FSelOffset = 0;
  TTimeSegm* FSegm = nullptr;
  QVariant FPrsUslId;
  int FStep = 15;
};
