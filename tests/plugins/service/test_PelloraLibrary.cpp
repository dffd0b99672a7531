// The service library loaded from Bin as the program loads it: a service
// operation through the host's launcher reaches the library's slot on the
// shared connection and leaves that connection to the host; slots before
// the connection is handed over are refused.
#include "AppType.h"
#include "DMObj.h"
#include "DllProc.h"
#include "IntfPellora.h"
#include "PelloraProc.h"
#include "RepPrm.h"
#include "ServiceTest.h"
#include "UnGlbVar.h"

#include <gtest/gtest.h>

namespace {
const QString cNotImplemented = QStringLiteral("Функция не реализована");
const QString cNotConnected = QStringLiteral("Библиотека сервисных функций не подключена к базе данных");
}  // namespace

class PelloraLibrary : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    gIsAppClosing = gIsProcRunning = false;
    gReportPrm = TReportPrm();
    GlbVarGet(DtMdObj())->SetLpu(5);
  }
  void TearDown() override {
    DllFree(gPlugInHandles[plPellora]);
    GlbVarFree();
    ServiceTest::TearDown();
  }
};

// Operation 7 runs slot 5 of the library itself (not built yet: its text
// through the host's handler and False, so the host says nothing more);
// afterwards the host's connection answers and holds no transaction of
// the library. A second operation takes the institution then active.
TEST_F(PelloraLibrary, OperationReachesTheSlotAndLeavesTheConnectionToTheHost) {
  const int hostOnly = Transactions();
  EXPECT_EQ(PelloraRunOp(Db(), 7, 5, QString()), 0);
  EXPECT_EQ(Errors.Messages, QStringList(cNotImplemented));
  EXPECT_EQ(gReportPrm.LPUId, 5);
  EXPECT_NE(gPlugInHandles[plPellora], nullptr);
  EXPECT_TRUE(Db()->Connected());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LPU_CD FROM LPU WHERE LPU_ID = 5")).toString(), QStringLiteral("000005"));
  EXPECT_EQ(Transactions(), hostOnly);

  Errors.Messages.clear();
  gGlbVar->SetLpu(6);
  EXPECT_EQ(PelloraRunOp(Db(), 7, 5, QString()), 0);
  EXPECT_EQ(gReportPrm.LPUId, 6);
  EXPECT_EQ(Errors.Messages, QStringList(cNotImplemented));
  EXPECT_EQ(Transactions(), hostOnly);
}

// Before SetDBHandle, and after one with no connection, every slot is
// refused with the same text and gives False (a dialog slot: Cancel),
// and the block stays as it was.
TEST_F(PelloraLibrary, SlotsBeforeTheConnectionAreRefused) {
  auto create = reinterpret_cast<TCreateServiceIntf>(
      DllGetProc(gPlugInHandles[plPellora], QStringLiteral("PELLORA.DLL"), QLatin1String(cCreateServiceIntf)));
  ASSERT_NE(create, nullptr) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  TIntfPtr<IntfPellora> intf;
  CallPlugInExport(create, intf.Out(), &Prm);
  ASSERT_TRUE(intf);
  intf->SetHelpContext(11);
  const std::vector<char> before = Bytes(Prm);
  for (bool handedOver : {false, true}) {
    SCOPED_TRACE(handedOver);
    Errors.Messages.clear();
    if (handedOver) {
      intf->SetDBHandle(nullptr);
      EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Не задано соединение с базой данных")));
      Errors.Messages.clear();
    }
    EXPECT_FALSE(intf->UpdPrsScStDtEnd());
    EXPECT_FALSE(intf->LoadRefStd());
    EXPECT_FALSE(intf->RunDataCheck());
    EXPECT_EQ(intf->ShowDlgUpdDSChar(), 2);
    EXPECT_EQ(intf->ShowDlgPrsUchLink(), 2);
    EXPECT_EQ(Errors.Messages, QStringList(5, cNotConnected));
    EXPECT_EQ(Bytes(Prm), before);
  }
  // Once connected the same library runs its slots.
  Errors.Messages.clear();
  intf->SetDBHandle(Db()->Handle());
  EXPECT_TRUE(intf->LoadRefStd());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}
