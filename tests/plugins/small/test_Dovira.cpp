// The contracts library, loaded from Bin as the program would load it.
#include "DllProc.h"
#include "IntfDovira.h"
#include "LoadedLibraryTest.h"
#include "UnCntrctPrm.h"

#include <gtest/gtest.h>

class Dovira : public LoadedLibraryTest {};

TEST_F(Dovira, AttachesDoesNothingAndLeavesTheHostConnectionOpen) {
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  auto create = reinterpret_cast<TCreateDoviraIntf>(
      DllGetProc(FHandle, QStringLiteral("DOVIRA.DLL"), QLatin1String(cCreateDoviraIntf)));
  ASSERT_NE(create, nullptr) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  {
    // The inner scope lets go of the interface before DllFree below unloads the library; releasing
    // it later would call into code that is gone.
    TIntfPtr<IntfDovira> dovira;
    CallPlugInExport(create, dovira.Out(), &gCntrctPrm);
    ASSERT_TRUE(dovira);
    dovira->SetDBHandle(Db()->Handle());
    dovira->DoNothing();
    EXPECT_EQ(dovira->GetZero(), 0);
  }
  DllFree(FHandle);
  EXPECT_EQ(FHandle, nullptr);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();

  // The library was given the host's handle, so a query that still answers shows the connection
  // survived the unloading. RDB$DATABASE holds exactly one row, hence 1.
  ASSERT_TRUE(Db()->Connected());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
}
