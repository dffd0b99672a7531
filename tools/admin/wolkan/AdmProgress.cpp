/*
 * Shows a modal form for a long run and turns its stop requests into state the run can ask for.
 * The button and the closing of the form both end in Cancel(), which sets FCancelled and passes
 * the request to FWork when armed; Stopped() adds the system's signal. RunProcess polls that state
 * while it feeds a process's output to the form.
 */
#include "AdmProgress.h"

#include "LongWork.h"
#include "TermSignal.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

std::function<void(TfrmAdmProgress&)> TfrmAdmProgress::OnShown;

TfrmAdmProgress::TfrmAdmProgress(const QString& caption) : QDialog(QApplication::activeWindow()) {
  setObjectName(QStringLiteral("frmAdmProgress"));
  setWindowTitle(caption);
  setWindowModality(Qt::ApplicationModal);
  auto* lay = new QVBoxLayout(this);
  lblCaption = new QLabel(caption, this);
  memLines = new QPlainTextEdit(this);
  memLines->setReadOnly(true);
  memLines->setMaximumBlockCount(200);
  barProgress = new QProgressBar(this);
  barProgress->setRange(0, 0);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  lay->addWidget(lblCaption);
  lay->addWidget(memLines, 1);
  lay->addWidget(barProgress);
  lay->addWidget(btnCancel, 0, Qt::AlignRight);
  connect(btnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  resize(560, 300);
  show();
  QCoreApplication::processEvents();
  if (OnShown) OnShown(*this);
}

// Defined here because deleting FWork needs the complete TLongWork, which the header only
// declares.
TfrmAdmProgress::~TfrmAdmProgress() = default;

// The base reject() is not called, so the form stays up until the run notices the stop and
// destroys it.
void TfrmAdmProgress::reject() { Cancel(); }

void TfrmAdmProgress::Cancel() {
  FCancelled = true;
  if (FWork) FWork->Cancel();
}

void TfrmAdmProgress::ArmLongWork() {
  if (!FWork) FWork = std::make_unique<TLongWork>(this, [this] { return lblCaption->text(); });
}

void TfrmAdmProgress::AddLine(const QString& line) { memLines->appendPlainText(line); }

void TfrmAdmProgress::SetTotal(qint64 total) {
  FTotal = total;
  // A fixed scale of 1000 keeps large byte counts within the bar's int range: 2.5 of 5 GB gives
  // 500.
  barProgress->setRange(0, total > 0 ? 1000 : 0);
  barProgress->setValue(0);
}

void TfrmAdmProgress::SetDone(qint64 done) {
  if (FTotal > 0) barProgress->setValue(int(done * 1000 / FTotal));
}

bool TfrmAdmProgress::Stopped() const { return FCancelled || TermSignalPending(); }

QString TfrmAdmProgress::StopText() const {
  return FCancelled ? QStringLiteral("Операция прервана пользователем")
                    : QStringLiteral("Операция прервана: система завершает программу");
}

int TfrmAdmProgress::RunProcess(QProcess& process, QByteArray& output) {
  QByteArray pending;
  const auto takeLines = [&] {
    const QByteArray chunk = process.readAll();
    output += chunk;
    pending += chunk;
    // An unfinished line waits in pending, so a UTF-8 character split between two reads is decoded
    // whole.
    for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1)) {
      const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
      if (!line.isEmpty()) AddLine(line);
    }
  };
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(100);
  connect(&process, &QProcess::readyRead, &loop, takeLines);
  connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  connect(&poll, &QTimer::timeout, &loop, [&] {
    if (Stopped()) loop.quit();
  });
  poll.start();
  // A process that has already ended would not emit finished again, and the loop would wait for it
  // until a stop.
  if (process.state() != QProcess::NotRunning && !Stopped()) loop.exec();
  poll.stop();
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    return cStopped;
  }
  takeLines();
  // The last line may have no newline, so takeLines leaves it in pending.
  if (!pending.trimmed().isEmpty()) AddLine(QString::fromUtf8(pending).trimmed());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}
