#pragma once
// TWriteScope: the one rule for a routine that writes on a shared transaction.
//
// When the transaction is idle, the scope owns it: it starts it, Commit()
// commits it, and leaving the scope without Commit() rolls it back.
// When the caller already has it active, the scope uses the caller's:
// Commit() and leaving the scope do nothing, so commit and rollback stay
// with the caller (a failure propagates to the caller, who rolls back).
// With RefuseCallers a caller's active transaction is refused instead: the
// constructor raises EDatabaseError and nothing is written (for a routine
// that must commit its own work, never someone else's).
class TIBTransaction;

class TWriteScope {
public:
  enum TPolicy { UseCallers, RefuseCallers };

  explicit TWriteScope(TIBTransaction* tr, TPolicy policy = UseCallers);
  ~TWriteScope();
  TWriteScope(const TWriteScope&) = delete;
  TWriteScope& operator=(const TWriteScope&) = delete;

  // True when the scope started the transaction and ends it.
  bool Owns() const { return FOwns; }
  TIBTransaction* Transaction() const { return FTr; }
  // Commits an owned transaction; with the caller's, does nothing.
  void Commit();
  // Rolls back an owned transaction now; with the caller's, does nothing.
  void Rollback();

private:
  TIBTransaction* FTr;
  bool FOwns = false;
};
