#pragma once
// The common shape of the frames of the custom parameter dialog: a name
// panel 140 wide at the left and the data at the right, FrameEnter (the
// kept values into the controls) and FrameExit (check the controls, raise
// on a bad value, keep the values). Both also run when the focus enters or
// leaves the frame.
#include <QWidget>

class QHBoxLayout;
class TfrmRepPrmCustom;

class TframePrmBase : public QWidget {
  Q_OBJECT
public:
  TframePrmBase(QWidget* parent, int width, int height);

  virtual void FrameEnter() = 0;
  virtual void FrameExit() = 0;

  // The custom dialog the frame belongs to; null on any other window.
  TfrmRepPrmCustom* Dlg() const;

  QWidget* pnlPrmName;
  QWidget* pnlPrmData;

protected:
  QHBoxLayout* NameLay;
  QHBoxLayout* DataLay;
};
