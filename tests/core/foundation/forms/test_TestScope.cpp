// What each test of a test program ends with: a modal waiter left armed
// fails its test and never answers a window of a later one; a window class
// registered by a test is gone, and the class it replaced back, in the next.
#include "FormBase.h"
#include "FormRegistry.h"
#include "ModalDriver.h"
#include "TestScope.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool gAnswered = false;

TEST(ModalDriverTest, AWaiterLeftArmedFailsAndIsDisarmed) {
  gAnswered = false;
  OnModal<QDialog>([](QDialog* d) {
    gAnswered = true;
    d->reject();
  });
  EXPECT_NONFATAL_FAILURE(EndTestScope(), "left armed");
  // A window opened after that end is not answered by the waiter.
  QDialog later;
  QTimer::singleShot(300, &later, [&later] { later.done(7); });
  EXPECT_EQ(later.exec(), 7);
  EXPECT_FALSE(gAnswered);
  // A waiter whose window opened is no longer armed.
  OnModal<QDialog>([](QDialog* d) {
    gAnswered = true;
    d->accept();
  });
  QDialog answered;
  EXPECT_EQ(answered.exec(), QDialog::Accepted);
  EXPECT_TRUE(gAnswered);
  EXPECT_EQ(EndModalWaiters(), 0);
}

class TRealForm : public TFormBase {
public:
  explicit TRealForm(QWidget* owner = nullptr) : TFormBase(owner) {}
};
class TStandInForm : public TFormBase {
public:
  explicit TStandInForm(QWidget* owner = nullptr) : TFormBase(owner) {}
};

// The class a name makes: "real", "stand-in", or "" when none is registered.
std::string MadeBy(const char* name) {
  const TFormFacade::TFormClass* c = FindFormClass(QString::fromLatin1(name));
  if (!c) return "";
  std::unique_ptr<TFormBase> f(c->Make(nullptr));
  return dynamic_cast<TStandInForm*>(f.get()) ? "stand-in" : dynamic_cast<TRealForm*>(f.get()) ? "real" : "?";
}

// The first of two tests run in this order puts stand-ins in place of a
// registered class and under a new name; the second finds neither.
class FormRegistryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterFormClass<TRealForm>(QStringLiteral("TfrmRegistryReal")); }
  static void TearDownTestSuite() { UnregisterFormClass(QStringLiteral("TfrmRegistryReal")); }
};

TEST_F(FormRegistryTest, AStandInEndsWithItsTest) {
  ASSERT_EQ(MadeBy("TfrmRegistryReal"), "real");
  ASSERT_EQ(MadeBy("TfrmRegistryNew"), "");
  RegisterFormClass<TStandInForm>(QStringLiteral("TfrmRegistryReal"));
  RegisterFormClass<TStandInForm>(QStringLiteral("TfrmRegistryNew"));
  EXPECT_EQ(MadeBy("TfrmRegistryReal"), "stand-in");
  EXPECT_EQ(MadeBy("TfrmRegistryNew"), "stand-in");
}

TEST_F(FormRegistryTest, AStandInEndsWithItsTestTheNextFindsTheRealClass) {
  EXPECT_EQ(MadeBy("TfrmRegistryReal"), "real");
  EXPECT_EQ(MadeBy("TfrmRegistryNew"), "");
}

}  // namespace
