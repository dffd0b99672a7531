#pragma once
// TLongWork: the one scope long work runs in. While one is armed (a progress
// panel shown, a calculation or an update run), its panel is application-
// modal, the GUI thread's long engine calls (EngineRoute.h) run one at a time
// on the scope's helper thread while the GUI thread waits for them, and the
// event loop turns when a turn is due: at the scope's first call or turn, then
// once 50 ms have passed since the last (a call still running then turns it
// until it ends; Turn(), called by the panel's StepIt and SetStatusText and
// by row loops, turns it between calls). A short call costs no turn.
//
// "Отмена" (Cancel) sets the scope's flag and, while a helper call runs,
// asks the engine to cancel it on its attachment. The cancelled call, or the
// next turn, raises ECancelled, and so does every later turn, statement and
// commit of the run (a rollback always runs): the operation leaves by its own
// failure path and shows the text; when nothing showed it by the time the
// loop is back, the scope does.
// An operation that polls the flag itself (CancelRequested) takes the
// delivery on itself and nothing is raised.
//
// Scopes nest (a panel shown during another's run): the innermost one routes.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;
struct TEngineCall;

class TLongWork {
public:
  // Arms the scope for panel (the windows that stood before get no input
  // while it is armed); panelText gives the panel's text for the
  // run's observer. Without raises, Cancel only sets the flag: the operation
  // polls it (TIndicCancel::Polls) and stops by its own path.
  TLongWork(QWidget* panel, std::function<QString()> panelText, bool raises = true);
  ~TLongWork();
  TLongWork(const TLongWork&) = delete;
  TLongWork& operator=(const TLongWork&) = delete;

  // The innermost armed scope, nullptr when none.
  static TLongWork* Current();
  // Turns the loop of the current scope when a turn is due (the first, or
  // 50 ms since the last); raises ECancelled when a Cancel waits to be delivered.
  // Does nothing without a scope.
  static void Turn();
  // The same turn, nothing raised (the panel's StepIt and SetStatusText).
  static void TurnLoop();
  // Raises ECancelled when the current scope's Cancel was pressed, without a
  // turn: where a step answered a failure that may be a swallowed Cancel.
  static void RaiseIfCancelled();

  // The panel's "Отмена".
  void Cancel();
  bool CancelPressed() const { return FCancelPressed; }
  // The operation polls the flag itself: true takes the delivery (nothing
  // raised later).
  bool TakeCancel();
  QString PanelText() const;
  QWidget* Panel() const { return FPanel; }

  // What a run hands out at its end (and at once, for a call made in place).
  struct TRun {
    QString PanelText;
    qint64 LongestGapMs = 0;    // between two turns (ticks of the scope's 20 ms timer)
    qint64 LongestBusyMs = 0;   // the GUI thread's processor time between two turns
    qint64 CancelToEndMs = -1;  // from the Cancel's delivery to the end; -1 without a Cancel
  };
  struct TRunObserver {
    std::function<void(const TRun&)> RunEnded;
    // An engine call made on the GUI thread while armed, not routed.
    std::function<void(const QString& call, const QString& sql, const QString& panelText)> InPlaceCall;
  };
  static void SetRunObserver(TRunObserver observer);
  // A tell of the Cancel still waiting for the loop is not shown (a test's
  // end: it belongs to no later test).
  static void ForgetPendingTell();

private:
  struct THelper;
  class TInputGate;
  std::unique_ptr<TInputGate> FGate;
  void Route(const TEngineCall& call, const std::function<void()>& body);
  void TurnNow();
  // Milliseconds until the loop is due a turn; 0 or less when due (at once
  // before the scope's first turn).
  qint64 TurnDueInMs() const;
  void Tick();
  void RaiseIfCancelPending();
  void TellCancelUnlessShown();

  TLongWork* FOuter = nullptr;
  QPointer<QWidget> FPanel;
  std::function<QString()> FPanelText;
  std::unique_ptr<THelper> FHelper;
  QTimer FTicker;
  QElapsedTimer FSinceTurn, FSinceTick, FSinceCancel;
  qint64 FLongestGap = 0;
  qint64 FLongestBusy = 0;
  qint64 FCpuAtTick = 0;
  bool FRaises;
  bool FTurned = false;
  bool FCancelPressed = false;
  bool FCancelDelivered = false;  // raised or taken
  bool FCancelRaised = false;
  int FCancelBoxesAtRaise = 0;
};
