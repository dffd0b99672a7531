// The start-up splash.
#include "Splash.h"

#include "CorvinaVersion.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  auto* top = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Корвина"), this);
  QFont f = title->font();
  f.setPointSize(f.pointSize() * 2);
  f.setBold(true);
  title->setFont(f);
  top->addWidget(title, 0, Qt::AlignCenter);
  top->addWidget(new QLabel(QStringLiteral("Версия %1").arg(QLatin1String(CORVINA_VERSION)), this), 0, Qt::AlignCenter);
  top->addWidget(new QLabel(QStringLiteral("Статистика и расчёты медицинской организации"), this), 0, Qt::AlignCenter);
  top->addWidget(new QLabel(QStringLiteral("по обязательному медицинскому страхованию"), this), 0, Qt::AlignCenter);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  top->addWidget(bevel);
  lblStatus = new QLabel(this);
  top->addWidget(lblStatus);
  resize(420, 180);
}

void TfrmSplash::SetStatus(const QString& text) {
  lblStatus->setText(text);
  // Paints at once instead of waiting for the event loop, which start-up work on the same thread
  // would hold up.
  repaint();
}

void TfrmSplash::showEvent(QShowEvent* event) {
  if (const QScreen* s = screen()) {
    // The whole screen counts, panels included. Its left and top keep the window on that screen
    // when there are several: 420x180 on a 1920x1080 screen that starts at 1920,0 goes to
    // 2670,450.
    const QRect area = s->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  QWidget::showEvent(event);
}
