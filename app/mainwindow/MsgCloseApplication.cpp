// The countdown notice of a forced close.
#include "MsgCloseApplication.h"

#include "DTools2Msg.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

// The dialog starts at 30 seconds, the same number as the bar's maximum; both must change
// together, because TimerTimer computes the text from the bar. The timer is only created here and
// runs from the first show.
TfrmMsgCloseApplication::TfrmMsgCloseApplication(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  lblMsg = new QLabel(NoticeText(30), this);
  lblMsg->setAlignment(Qt::AlignCenter);
  lblMsg->setWordWrap(true);
  lblMsg->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; }"));
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 30);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblMsg);
  top->addWidget(ProgressBar);
  resize(420, 120);
  Timer = new QTimer(this);
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, &TfrmMsgCloseApplication::TimerTimer);
}

QString TfrmMsgCloseApplication::NoticeText(int seconds) {
  return QStringLiteral(
             "Пожалуйста, закройте программу \"Корвина\" для выполнения обновления.Если Вы не закроете программу, "
             "то она закроется самостоятельно через %1 сек! ")
      .arg(seconds);
}

void TfrmMsgCloseApplication::showEvent(QShowEvent* event) {
  setWindowTitle(AppTitle());
  Timer->start();
  QDialog::showEvent(event);
}

// The text is set before the bar moves, so the first tick still shows 30 and moves the bar to 1,
// and the tenth shows 21. At the maximum the bar stays put and later ticks keep showing 0;
// reaching zero closes nothing here.
void TfrmMsgCloseApplication::TimerTimer() {
  lblMsg->setText(NoticeText(ProgressBar->maximum() - ProgressBar->value()));
  if (ProgressBar->value() < ProgressBar->maximum()) ProgressBar->setValue(ProgressBar->value() + 1);
}
