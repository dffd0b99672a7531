#pragma once
// The start-up splash: product title, version and the current start-up stage.
#include <QWidget>

class QLabel;

class TfrmSplash : public QWidget {
  Q_OBJECT
public:
  TfrmSplash();
  void SetStatus(const QString& text);  // shows the stage and repaints
  QLabel* lblStatus;
};
