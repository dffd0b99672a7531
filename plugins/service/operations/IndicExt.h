#pragma once
// TfrmIndicExt: the progress window of the background exports, shown
// modally while the worker TProcThreadExt runs: a borderless panel with a
// status line, a bar and "Отмена". The keyboard and the window manager
// cannot close it (Esc and Alt+F4 are ignored); only the worker's
// CloseIndic ends its modal loop. "Отмена" only sets the cancellation tag
// (-1), which the worker reads at its next progress step.
//
// TProcThreadExt: the worker thread of one run. It calls one export of
// TDtMdServiceDLL with itself as the progress partner. The worker counts its
// rows itself; the window is brought up to the count, and the cancellation
// read, on the main thread (a blocking queued call the worker waits on) at
// the first row and then only once RepaintMs have passed since the last
// time, so a run of many quick rows does not wait on the window per row. The
// window's closing and the hand-over of an error text run there too.
#include <QDialog>
#include <QElapsedTimer>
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
  // The bar and "Обработка... N%" (rounded half to even) at row pos,
  // repainted at once when the text changes; then OnStepIt with pos.
  void StepTo(int pos);
  void btnCancelClick() { Tag = -1; }
  // Ends the modal loop with OK (the worker's CloseIndic).
  void CloseByWorker();

  int PosValue = 0;
  int MaxValue = 0;
  int Tag = 0;  // 0 running, -1 cancel asked
  // The least time between two updates of the window by the worker (0:
  // every row); taken by the worker when it starts.
  int RepaintMs = 50;
  // Called after every update (the tests cancel at a chosen row from here).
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
  // Main thread: the maximum and the row count of a visible window, and its
  // tag into IsCancelled.
  void UpdateIndic();
  // Main thread: ends the modal loop of a visible window.
  void CloseIndic();
  // Runs fn on the main thread and waits for its end (directly when called
  // there).
  static void Synchronize(const std::function<void()>& fn);
  // The worker's progress step after a row: UpdateIndic on the main thread
  // when RepaintMs have passed since the last one (and at the first row);
  // true when cancellation was asked.
  bool StepSync();

  TDtMdServiceDLL* DtMdServiceDLL;
  TReportPrm* ReportPrm;
  TfrmIndicExt* IndicForm;
  int RecCount = 0;
  bool IsCancelled = false;
  qint16 ExportMode;
  bool Result = false;
  QStringList* MsgLst;
  int Pos = 0;  // rows stepped by the worker
  int RepaintMs = 50;
  QElapsedTimer SinceUpdate;  // invalid before the first update

protected:
  void run() override { Execute(); }

private:
  void Execute();
};
