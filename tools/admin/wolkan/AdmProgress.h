#pragma once
// TfrmAdmProgress: the progress of a long run of the administration program
// (a server tool, a file copy), shown over the window while it runs: its
// caption, the tool's last lines, a bar, and "Отмена". The run asks Stopped()
// between its steps; a stop is "Отмена" (or closing the form) or the
// system's request to end the program, the one way every run is stopped.
// A run of statements arms the long work on the form (ArmLongWork): its
// statements then run on the work's helper thread while the form answers,
// and "Отмена" stops the running one inside the engine.
#include <QDialog>
#include <QProcess>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TLongWork;

class TfrmAdmProgress : public QDialog {
  Q_OBJECT
public:
  // Shown at once, application-modal, over the active window.
  explicit TfrmAdmProgress(const QString& caption);
  ~TfrmAdmProgress() override;

  // A line of the tool's output (the last ones stay visible).
  void AddLine(const QString& line);
  // The bar: 0..total (a busy bar while total is 0), then the part done.
  void SetTotal(qint64 total);
  void SetDone(qint64 done);
  // The user pressed "Отмена" or the system asked the program to end.
  bool Stopped() const;
  // Why the run stopped: "Операция прервана пользователем" or the system's
  // request.
  QString StopText() const;
  // Runs the started process to its end inside an event loop, each output
  // line shown; a stop kills it. Its exit code, -2 after a crash, Stopped
  // when stopped. output: everything it wrote.
  static constexpr int cStopped = -3;
  int RunProcess(QProcess& process, QByteArray& output);
  // From now until the form goes, the run's engine calls run under the long
  // work of this form (LongWork.h): "Отмена" also cancels the statement the
  // engine runs, and that statement, or the next, raises ECancelled.
  void ArmLongWork();

  QLabel* lblCaption;
  QPlainTextEdit* memLines;
  QProgressBar* barProgress;
  QPushButton* btnCancel;

  // Runs once each form is shown (tests drive the form through it).
  static std::function<void(TfrmAdmProgress&)> OnShown;

protected:
  void reject() override;

private:
  void Cancel();
  std::unique_ptr<TLongWork> FWork;
  bool FCancelled = false;
  qint64 FTotal = 0;
};
