#pragma once
// Records the message boxes shown while it lives and answers the questions
// with a fixed answer; restores the previous handler when it goes.
// A box shown while this program holds an operation lock (TOperationLock)
// fails the running test: the lock would stay taken on every workstation
// while the box waits for a person. A test where that is the behaviour
// under test says why (AllowBoxesUnderLock).
#include "DTools2Msg.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class MsgRecorder {
public:
  struct Box {
    TMsgKind Kind;
    QString Title;
    QString Text;
    bool MainThread = true;  // shown by the application's own thread
    bool ForcedClose = false;  // asked under a forced close: not shown, answered No / Cancel
  };

  explicit MsgRecorder(bool answer = true);
  ~MsgRecorder();
  MsgRecorder(const MsgRecorder&) = delete;
  MsgRecorder& operator=(const MsgRecorder&) = delete;

  const std::vector<Box>& Boxes() const { return FBoxes; }
  QStringList Texts() const;
  QString Last() const { return FBoxes.empty() ? QString() : FBoxes.back().Text; }
  void Clear() { FBoxes.clear(); }
  void SetAnswer(bool answer) { FAnswer = answer; }
  // Answers for the next questions, in order (true = Yes / OK); once they
  // are used up the fixed answer holds again.
  void QueueAnswer(bool answer) { FQueued.push_back(answer); }
  void QueueAnswers(std::initializer_list<bool> answers) { FQueued.insert(FQueued.end(), answers); }
  // Answers for the next Yes/No/Cancel questions, in order; once they are
  // used up, such a question takes the next yes/no answer (Yes or No).
  void QueueYesNoCancel(TMsgAnswer answer) { FQueuedYnc.push_back(answer); }

  // Input boxes: each one shown is recorded; the queued answers are given
  // in order (nullopt = Cancel); with none left, the box is cancelled.
  struct Input {
    QString Caption;
    QString Prompt;
    QString Start;
  };
  const std::vector<Input>& Inputs() const { return FInputs; }
  void QueueInput(std::optional<QString> answer) { FAnswers.push_back(std::move(answer)); }

  // Boxes shown under a held operation lock are allowed, for the reason
  // given (null: no longer allowed).
  void AllowBoxesUnderLock(const char* why) { FUnderLockWhy = why; }
  // Called with each box when it is shown, before it is answered (an input
  // box too, as an OK/Cancel box of its prompt).
  void OnBox(std::function<void(const Box&)> fn) { FOnBox = std::move(fn); }

private:
  void Record(const Box& box);
  std::vector<Box> FBoxes;
  const char* FUnderLockWhy = nullptr;
  std::function<void(const Box&)> FOnBox;
  bool FAnswer;
  std::deque<bool> FQueued;
  TMsgHandler FPrev;
  std::deque<TMsgAnswer> FQueuedYnc;
  TYesNoCancelHandler FPrevYnc;
  std::vector<Input> FInputs;
  std::deque<std::optional<QString>> FAnswers;
  TInputHandler FPrevInput;
};
