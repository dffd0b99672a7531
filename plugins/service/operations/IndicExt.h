#pragma once
// TfrmIndicExt: the progress window of the background exports, shown
// modally while the worker TProcThreadExt runs: a borderless panel with a
// status line, a bar and "Отмена". The keyboard and the window manager
// cannot close it (Esc and Alt+F4 are ignored); only the worker's
// CloseIndic ends its modal loop. "Отмена" only sets the cancellation tag
// (-1), which the worker reads at its next progress step.
//
// TProcThreadExt: the worker thread of one run. It calls one export of
// TDtMdServiceDLL with itself as the progress partner; each progress step,
// the window's closing and the hand-over of an error text run on the main
// thread (a blocking queued call the worker waits on).
#include <QDialog>
#include <QStringList>
#include <QThread>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class TDtMdServiceDLL;
struct TReportPrm;

class TfrmIndicExt : public QDialog {
public:
  explicit TfrmIndicExt(QWidget* owner = nullptr);  // FormCreate

  void SetMaxValue(int n);
  // One step of the bar and "Обработка... N%" (rounded half to even),
  // repainted at once when the text changes; then OnStepIt with the position.
  void StepIt();
  void btnCancelClick() { Tag = -1; }
  // Ends the modal loop with OK (the worker's CloseIndic).
  void CloseByWorker();

  int PosValue = 0;
  int MaxValue = 0;
  int Tag = 0;  // 0 running, -1 cancel asked
  // Called after every step (the tests cancel at a chosen row from here).
  std::function<void(int pos)> OnStepIt;

  QFrame* Panel;
  QLabel* lblStatus;
  QProgressBar* ProgressBar;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  bool FClosing = false;
};

// The progress window of the run in progress (null between runs).
extern TfrmIndicExt* gFrmIndicExt;

class TProcThreadExt final : public QThread {
public:
  // Stores the values and starts the worker at once; the creator frees the
  // object, which waits for the worker's end.
  TProcThreadExt(TfrmIndicExt* form, QStringList* msgLst, qint16 exportMode, TReportPrm* reportPrm,
                 TDtMdServiceDLL* dtMdServiceDLL);
  ~TProcThreadExt() override;

  // The rows the export walks (worker, before its first step).
  void SetRecCount(int n) { RecCount = n; }
  // Main thread: the maximum and one step of a visible window, and its tag
  // into IsCancelled.
  void UpdateIndic();
  // Main thread: ends the modal loop of a visible window.
  void CloseIndic();
  // Runs fn on the main thread and waits for its end (directly when called
  // there).
  static void Synchronize(const std::function<void()>& fn);
  // The worker's progress step: UpdateIndic on the main thread; true when
  // cancellation was asked.
  bool StepSync();

  TDtMdServiceDLL* DtMdServiceDLL;
  TReportPrm* ReportPrm;
  TfrmIndicExt* IndicForm;
  int RecCount = 0;
  bool IsCancelled = false;
  qint16 ExportMode;
  bool Result = false;
  QStringList* MsgLst;

protected:
  void run() override { Execute(); }

private:
  void Execute();
};
