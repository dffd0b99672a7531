/*
 * Polls the number of database connections on a timer and logs each count in a read-only memo.
 * StartClick resets the maximum, has AdmAskConnection prepare the connection and starts the timer;
 * TimerTick then does the work until StopClick or a failed count ends it. The timer's active state
 * is the one running flag, and Running and both buttons are derived from it, so UpdateButtons has
 * to follow a start or stop. The database objects are passed in and not owned here.
 */
#include "FrameConnectionLst.h"

#include "AdmConnect.h"
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DTools2Msg.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TframeConnectionLst::TframeConnectionLst(TDtMdAdm* dtMdAdm, TDBManager* dbManager, QWidget* owner)
    : QWidget(owner), FDtMdAdm(dtMdAdm), FDBManager(dbManager) {
  setObjectName(QStringLiteral("frameConnectionLst"));
  setWindowTitle(QStringLiteral("Список соединений"));
  auto* lay = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btnStart = new QPushButton(QStringLiteral("Старт"), this);
  btnStart->setObjectName(QStringLiteral("btnStart"));
  btnStop = new QPushButton(QStringLiteral("Стоп"), this);
  btnStop->setObjectName(QStringLiteral("btnStop"));
  btnClear = new QPushButton(QStringLiteral("Очистить"), this);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  auto* lbl = new QLabel(QStringLiteral("Интервал (сек):"), this);
  cmbBxInterval = new QComboBox(this);
  cmbBxInterval->setObjectName(QStringLiteral("cmbBxInterval"));
  cmbBxInterval->addItems({"1", "3", "5", "10", "15", "30", "45", "60"});
  for (QWidget* w : {static_cast<QWidget*>(btnStart), static_cast<QWidget*>(btnStop), static_cast<QWidget*>(btnClear),
                     static_cast<QWidget*>(lbl), static_cast<QWidget*>(cmbBxInterval)})
    bar->addWidget(w);
  bar->addStretch();
  lay->addLayout(bar);
  memMsg = new QPlainTextEdit(this);
  memMsg->setObjectName(QStringLiteral("memMsg"));
  memMsg->setReadOnly(true);
  lay->addWidget(memMsg, 1);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lay->addWidget(lblStatus);
  Timer = new QTimer(this);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTick(); });
  connect(btnStart, &QPushButton::clicked, this, [this] { StartClick(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { StopClick(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { ClearClick(); });
  UpdateButtons();
}

// Timer is a child and is deleted by QObject later; it is stopped here while the members TimerTick
// uses still exist.
TframeConnectionLst::~TframeConnectionLst() { Timer->stop(); }

bool TframeConnectionLst::Running() const { return Timer->isActive(); }

void TframeConnectionLst::UpdateButtons() {
  btnStart->setEnabled(!Timer->isActive());
  btnStop->setEnabled(Timer->isActive());
}

void TframeConnectionLst::StartClick() {
  // The reset comes before the password prompt, so a declined prompt also leaves an empty memo and
  // a maximum of 0.
  FMax = 0;
  memMsg->clear();
  if (!AdmAskConnection(FDBManager)) return;
  // The interval is read once per start: "5" gives 5000 ms, a change in the box counts from the
  // next start, and the first count appears after one whole interval.
  Timer->start(cmbBxInterval->currentText().toInt() * 1000);
  UpdateButtons();
}

void TframeConnectionLst::StopClick() {
  Timer->stop();
  FDBManager->EndOperation();
  UpdateButtons();
}

void TframeConnectionLst::ClearClick() { memMsg->clear(); }

void TframeConnectionLst::TimerTick() {
  // True when this tick has to open the connection itself; it then closes it again below. A
  // connection that was already open is left open.
  const bool opened = !FDtMdAdm->IBDatabase.Connected();
  try {
    if (opened) FDBManager->Connect();
    const int n = FDtMdAdm->GetConnectionCount();
    const QDateTime now = QDateTime::currentDateTime();
    memMsg->appendPlainText(QStringLiteral("Время: %1 %2; Соединений: %3")
                                .arg(now.toString(QStringLiteral("dd.MM.yyyy")), now.toString(QStringLiteral("HH:mm:ss")))
                                .arg(n));
    if (n > FMax) FMax = n;
    lblStatus->setText(QStringLiteral("Максимальное количество соединений: %1").arg(FMax));
    if (opened) FDBManager->Disconnect();
  } catch (const std::exception& e) {
    // One box for a failing count: the timer stops first.
    Timer->stop();
    UpdateButtons();
    lblStatus->setText(QStringLiteral("Максимальное количество соединений: %1").arg(FMax));
    // A second failure while ending the operation is dropped, so that the box below still reports
    // the first one, the reason the count stopped.
    try {
      FDBManager->EndOperation();
    } catch (const std::exception&) {
    }
    ShowFailureMsg(QStringLiteral("Не удалось получить количество соединений"), e);
  }
}
