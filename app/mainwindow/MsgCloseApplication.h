#pragma once
// The countdown notice of a forced close: stays on top, counts the seconds
// down on its progress bar once a second.
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmMsgCloseApplication : public QDialog {
  Q_OBJECT
public:
  explicit TfrmMsgCloseApplication(QWidget* owner);
  static QString NoticeText(int seconds);
  void TimerTimer();

  QLabel* lblMsg;
  QProgressBar* ProgressBar;
  QTimer* Timer;

protected:
  void showEvent(QShowEvent* event) override;
};
