/*
 * Brackets each test through a GoogleTest listener, with the window classes kept between its two
 * hooks in one static map, so scopes cannot nest.
 */
#include "TestScope.h"

#include "FormRegistry.h"
#include "ModalDriver.h"

#include <gtest/gtest.h>

namespace {

TFormClassMap& SavedFormClasses() {
  static TFormClassMap saved;
  return saved;
}

class TTestScopeListener : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override { BeginTestScope(); }
  void OnTestEnd(const ::testing::TestInfo&) override { EndTestScope(); }
};

}  // namespace

void BeginTestScope() {
  EndModalWaiters();
  SavedFormClasses() = FormClassesSnapshot();
}

void EndTestScope() {
  // Disarmed before the check, and EXPECT does not return, so the registry is restored even when
  // this fails.
  const int armed = EndModalWaiters();
  EXPECT_EQ(armed, 0) << "A modal waiter (OnModal) was left armed: its window never opened in this test";
  RestoreFormClasses(SavedFormClasses());
}

void InstallTestScope() {
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
  listeners.Append(new TTestScopeListener);
  // Release handed the printer's ownership over; Append gives it back.
  if (printer) listeners.Append(printer);
}
