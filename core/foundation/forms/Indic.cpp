/*
 * Shows the progress of a long operation and ties the panel's visibility to a TLongWork. Showing
 * the panel arms the work, hiding or destroying it ends the work, and the cancel button passes the
 * click to it. Each status change repaints and turns the event loop, which is how a click gets
 * through while the operation keeps the GUI thread busy.
 */
#include "Indic.h"

#include "AppScale.h"
#include "LongWork.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

TfrmIndic::TfrmIndic(QWidget* owner, TIndicCancel cancel)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), FCancel(cancel) {
  setObjectName("frmIndic");
  setFont(QFont(QString::fromLatin1("Tahoma")));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Panel = new QFrame(this);
  Panel->setObjectName("Panel");
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->addWidget(Panel);
  auto* lay = new QVBoxLayout(Panel);
  lblStatus = new QLabel(QStringLiteral("Загрузка..."), Panel);
  lblStatus->setObjectName("lblStatus");
  ProgressBar = new QProgressBar(Panel);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setTextVisible(false);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), Panel);
  btnCancel->setObjectName("btnCancel");
  auto* row = new QHBoxLayout;
  row->addWidget(ProgressBar, 1);
  row->addWidget(btnCancel);
  lay->addWidget(lblStatus);
  lay->addLayout(row);
  btnCancel->setVisible(cancel != TIndicCancel::Hidden);
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    FCancelled = true;
    if (FWork) FWork->Cancel();
  });
  resize(350, 80);
  // OnCreate
  SetStatusText(QStringLiteral("Обработка..."));
  ProgressBar->setRange(0, 100);
  SetPosValue(0);
}

void TfrmIndic::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    ScaleForm(this, MainFormHeight(), {TFormPosition::poScreenCenter, true});
    const QRect scr = ScreenGeometry().Screen;
    move(scr.x() + (scr.width() - width()) / 2, scr.y() + (scr.height() - height()) / 2);
  }
  QDialog::showEvent(event);
  // An armed work is kept when the panel is shown again. It reads StatusText through the callback,
  // so it sees the current text.
  if (!FWork)
    FWork = std::make_unique<TLongWork>(this, [this] { return StatusText; }, FCancel == TIndicCancel::Stops);
}

void TfrmIndic::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A hide that comes from the window system leaves the work armed, since the operation is still
  // running.
  if (!event->spontaneous()) FWork.reset();
}

// The work's destructor may still ask for the status text, so it goes while the panel's members
// are alive.
TfrmIndic::~TfrmIndic() { FWork.reset(); }

// QDialog would reject on Escape and hide the panel, and that would end the work under a running
// operation.
void TfrmIndic::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmIndic::TurnLoop() {
  // A turn of the long work: for a panel that stops (Stops) a Cancel is
  // raised here too; a polling one (Polls) only turns.
  if (FWork && TLongWork::Current() == FWork.get()) {
    // When another panel has armed its own work inside this one, Current is that inner work and
    // this panel leaves the loop alone.
    if (FCancel == TIndicCancel::Stops)
      TLongWork::Turn();
    else
      TLongWork::TurnLoop();
  }
}

void TfrmIndic::SetMaxValue(int value) {
  MaxValue = value;
  ProgressBar->setMaximum(value);
}

void TfrmIndic::SetPosValue(int value) {
  PosValue = value;
  ProgressBar->setValue(value);
}

// For a Stops panel the turn can raise ECancelled, so this call and StepIt may not return
// normally. Before the panel is shown there is no work and nothing turns.
void TfrmIndic::SetStatusText(const QString& text) {
  StatusText = text;
  lblStatus->setText(text);
  repaint();
  TurnLoop();
}

void TfrmIndic::Start(int maxValue, const QString& statusText) {
  if (!statusText.isEmpty()) SetStatusText(statusText);
  SetMaxValue(maxValue);
  show();
  repaint();
}

void TfrmIndic::StepIt() {
  ++PosValue;
  const int percent =
      MaxValue > 0 ? static_cast<int>(std::nearbyint(PosValue * 100.0 / MaxValue)) : 0;
  // The bar, the text and the repaint follow when the percentage changes
  // (and at the last step): a step of a long run costs no painting.
  const QString text = QStringLiteral("Обработка... %1%").arg(percent);
  // With a maximum of 1000, step 6 shows 1% and steps 7 to 14 only turn the loop; step 15 gives
  // 1.5, rounded to 2, and paints again.
  if (text == StatusText && PosValue < MaxValue) return TurnLoop();
  ProgressBar->setValue(PosValue);
  SetStatusText(text);
}

bool TfrmIndic::CancelRequested() {
  QCoreApplication::processEvents();
  // The events just processed may have hidden the panel and ended the work, hence the check.
  // TakeCancel marks the cancel as delivered; FCancelled stays set, so later calls answer true as
  // well.
  if (FCancelled && FWork) FWork->TakeCancel();
  return FCancelled;
}
