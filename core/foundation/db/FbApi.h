#pragma once
// The one place that speaks the Firebird object API: the master interface,
// a reusable status, and the translation of a failed status into EIBError.
// Only the layer's own .cpp files include this header.
#include <firebird/Interface.h>
#include <QString>

namespace Fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status object for a series of calls; Check() raises EIBError when the
// last call failed.
class Status {
public:
  Status();
  ~Status();
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;
  Firebird::CheckStatusWrapper* operator&() { return &FWrapper; }
  bool Failed() const { return (FStatus->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
  void Check() { if (Failed()) Raise(); }
  [[noreturn]] void Raise();

private:
  Firebird::IStatus* FStatus;
  Firebird::CheckStatusWrapper FWrapper;
};

// Raises the layer's own error (no server code), e.g. "Transaction is active".
[[noreturn]] void RaiseClientError(const QString& message);

}  // namespace Fb
