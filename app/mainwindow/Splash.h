#pragma once
// The start-up splash: product title, version and the current start-up
// stage; a borderless window centred on the screen whenever it is shown.
#include <QWidget>

class QLabel;

class TfrmSplash : public QWidget {
  Q_OBJECT
public:
  TfrmSplash();
  void SetStatus(const QString& text);  // shows the stage and repaints
  QLabel* lblStatus;

protected:
  void showEvent(QShowEvent* event) override;
};
