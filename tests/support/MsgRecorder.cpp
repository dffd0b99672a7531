/*
 * Swaps its own lambdas in for the message, Yes/No/Cancel and input handlers, and puts the earlier
 * ones back on destruction, so nested recorders must end in reverse order. Each lambda records the
 * box, calls the test's callback and only then picks the answer, so the callback can still queue
 * the answer to the box it is told about.
 */
#include "MsgRecorder.h"

#include "OperationLock.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {
bool OnMainThread() {
  // With no application object, any thread counts as the main one.
  return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

void MsgRecorder::Record(const Box& box) {
  FBoxes.push_back(box);
  // ADD_FAILURE does not stop the test: the box is still answered.
  if (TOperationLock::LiveHolds() > 0 && !FUnderLockWhy)
    ADD_FAILURE() << "A box was shown while an operation lock is held (the lock stays taken on every workstation "
                     "while it waits): \"" << box.Text.toStdString() << "\"";
  if (FOnBox) FOnBox(box);
}

MsgRecorder::MsgRecorder(bool answer) : FAnswer(answer) {
  FPrev = SetMsgHandler([this](TMsgKind kind, const QString& title, const QString& text) {
    Record({kind, title, text, OnMainThread(), ForcedCloseActive()});
    // These kinds leave the queue alone: with false, true queued, an Info box between two
    // questions uses up neither.
    if (kind == TMsgKind::Error || kind == TMsgKind::Info || kind == TMsgKind::Warning || FQueued.empty()) return FAnswer;
    const bool answer = FQueued.front();
    FQueued.pop_front();
    return answer;
  });
  FPrevYnc = SetYesNoCancelHandler([this](const QString& title, const QString& text) {
    Record({TMsgKind::YesNoCancel, title, text, OnMainThread(), ForcedCloseActive()});
    if (FQueuedYnc.empty()) {
      bool yes = FAnswer;
      if (!FQueued.empty()) {
        yes = FQueued.front();
        FQueued.pop_front();
      }
      return yes ? TMsgAnswer::Yes : TMsgAnswer::No;
    }
    const TMsgAnswer answer = FQueuedYnc.front();
    FQueuedYnc.pop_front();
    return answer;
  });
  FPrevInput = SetInputHandler([this](const QString& caption, const QString& prompt, QString& value) {
    FInputs.push_back({caption, prompt, value});
    if (TOperationLock::LiveHolds() > 0 && !FUnderLockWhy)
      ADD_FAILURE() << "An input box was shown while an operation lock is held: \"" << prompt.toStdString() << "\"";
    if (FOnBox) FOnBox({TMsgKind::OkCancel, caption, prompt, OnMainThread(), ForcedCloseActive()});
    if (FAnswers.empty()) return false;
    std::optional<QString> a = FAnswers.front();
    FAnswers.pop_front();
    // A queued cancel is used up, and the caller's value stays unchanged.
    if (!a) return false;
    value = *a;
    return true;
  });
}

MsgRecorder::~MsgRecorder() {
  SetMsgHandler(FPrev);
  SetYesNoCancelHandler(FPrevYnc);
  SetInputHandler(FPrevInput);
}

QStringList MsgRecorder::Texts() const {
  QStringList r;
  for (const auto& b : FBoxes) r << b.Text;
  return r;
}
