#pragma once
// The report-parameter library loaded from Bin as the program loads it, on
// a database with a few rows of the reference books its dialogs list: the
// institution 5 with departments 31 and 32 (and 61 of institution 6),
// districts, payment types, insurers, age categories, disease characters,
// a doctor working today, the calculation items of header 202403 with the
// services of account 700, and change-log rows of two years.
#include "IntfZephrin.h"
#include "LoadedLibraryTest.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QTimer;

// Runs a step on every modal dialog that opens while it lives (every 30 ms).
class TDlgScript {
public:
  explicit TDlgScript(std::function<void(QWidget*)> step);
  ~TDlgScript();
  int Seen = 0;  // dialogs the step ran on

private:
  QTimer* FTimer;
  QPointer<QWidget> FLast;  // a dialog made after this one went may have its address
  std::function<void(QWidget*)> FStep;
};

// A copy of a block's bytes, to tell that nothing was written.
template <class T>
std::vector<char> Bytes(const T& block) {
  const char* p = reinterpret_cast<const char*>(&block);
  return std::vector<char>(p, p + sizeof(T));
}

// One operation of a slot table: the fields it gets, the call, the fields it must give back.
struct TSlotCase {
  const char* Name;
  std::function<void(TReportPrm&)> In;
  std::function<std::int32_t(IntfZephrin&)> Call;
  std::function<void(const TReportPrm&)> Out;
};

class ZephrinTest : public LoadedLibraryTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The interface as the host makes it (export, SetDBHandle, SetHelpContext 7).
  void Create(TReestrPrm* reestr = nullptr);
  static void Cancel(QWidget* dlg);
  static void ClickOk(QWidget* dlg);
  // A fresh block of institution 5 run silently, filled by in; no errors seen yet.
  void Fresh(const std::function<void(TReportPrm&)>& in);
  // Each operation shown and cancelled returns 2 and leaves its block byte for byte.
  void ExpectCancelLeavesEachBlock(const std::vector<TSlotCase>& cases);

  TReportPrm Prm;
  TIntfPtr<IntfZephrin> Intf;
};
