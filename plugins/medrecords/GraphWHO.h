#pragma once
// The growth chart of one kind: the standard SD lines of the child's sex
// with the child's point at the crossing of age and measure.
#include <QDialog>
#include <QImage>

class QLabel;
class TEPMR;
class TEPMRMap;

class TfrmGraphWHO : public QDialog {
  Q_OBJECT
public:
  explicit TfrmGraphWHO(QWidget* owner = nullptr);
  void SetEPMR(TEPMR* epmr) { FEPMR = epmr; }
  void SetEPMRMap(TEPMRMap* map) { FMap = map; }
  void SetKind(int kind) { FKind = kind; }

  // Draws the chart into an image of the client size and shows it.
  void FormShow();
  const QImage& Image() const { return FImage; }
  // Pixel positions of an age and a value after the last drawing.
  double MapX(double age) const;
  double MapY(double value) const;

  QLabel* imgGraph;

  static constexpr int cWidth = 858;
  static constexpr int cHeight = 536;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Draw();

  TEPMR* FEPMR = nullptr;
  TEPMRMap* FMap = nullptr;
  int FKind = 0;
  QImage FImage;
  double FXMin = 0, FXMax = 1, FYMin = 0, FYMax = 1, FXScale = 1, FYScale = 1;
};
