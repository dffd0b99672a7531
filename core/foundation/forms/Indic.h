#pragma once
// The progress form of every long operation: a borderless panel with a
// status line, a progress bar and, for an operation that stops on it,
// "Отмена". The operation creates it without owner, shows it, updates it
// step by step and frees it at the end. While shown it arms a long work
// (LongWork.h): the panel is application-modal, the operation's engine calls
// run on the work's helper thread while the loop turns, and "Отмена" stops
// the operation by ECancelled (or, for an operation that asks
// CancelRequested() at its steps, by that answer).
#include "IndicCancel.h"

#include <memory>

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;
class TLongWork;

class TfrmIndic : public QDialog {
  Q_OBJECT
public:
  explicit TfrmIndic(QWidget* owner = nullptr, TIndicCancel cancel = TIndicCancel::Hidden);
  explicit TfrmIndic(TIndicCancel cancel) : TfrmIndic(nullptr, cancel) {}
  ~TfrmIndic() override;

  void SetMaxValue(int value);
  void SetPosValue(int value);
  void SetStatusText(const QString& text);  // and repaints, and turns the loop (TLongWork::Turn)
  // Starts a run of maxValue steps: the text (kept when empty), the
  // maximum, the window shown and painted.
  void Start(int maxValue, const QString& statusText = QString());
  // One step further; shows "Обработка... N%" (N = position * 100 / maximum,
  // rounded half to even), the bar and the text moving when N changes and at
  // the last step. The maximum must be above 0.
  void StepIt();

  int PosValue = 0;
  int MaxValue = 0;
  QString StatusText;
  // Processes the pending events (a click on "Отмена" among them), then
  // says whether "Отмена" was pressed.
  bool CancelRequested();
  bool OffersCancel() const { return FCancel != TIndicCancel::Hidden; }

  QFrame* Panel;
  QLabel* lblStatus;
  QProgressBar* ProgressBar;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Escape does not end a panel: the operation does.
  void keyPressEvent(QKeyEvent* event) override;

private:
  TIndicCancel FCancel;
  bool FCancelled = false;
  std::unique_ptr<TLongWork> FWork;  // while shown
  void TurnLoop();
};
