#pragma once
// TTimeLine: the time ruler of the sheet, 50 pixels wide: full hours bold
// ("08:00", tick 12), every step of MM_STEP within the hour (":15", tick 6).
#include <QString>
#include <QWidget>
#include <vector>

class TTimeLine : public QWidget {
  Q_OBJECT
public:
  explicit TTimeLine(QWidget* parent = nullptr);

  struct TMark {
    int Y;        // the tick's line
    int TextY;    // top of the text
    int TextX;    // left of the text
    int Tick;     // length, drawn from the right edge leftwards
    bool Bold;    // a full hour
    QString Text;
  };
  // What the ruler paints, for the minutes and scale it holds.
  std::vector<TMark> Marks() const;

  void SetMMMinSheet(int v);
  void SetMMMaxSheet(int v);
  void SetYScale(int v);
  int MMMinSheet() const { return FMMMin; }
  int MMMaxSheet() const { return FMMMax; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int FMMMin = 0, FMMMax = 0, FYScale = 1;
};
