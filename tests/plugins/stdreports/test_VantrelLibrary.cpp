// The standard-report library loaded from Bin as the program loads it: the
// export and release without a connection, the attachment and its settings,
// the refusals, and the release leaving the host's connection usable.
#include "DllProc.h"
#include "VantrelTest.h"

#include <gtest/gtest.h>

namespace {
class VantrelLibrary : public VantrelTest {
protected:
  void Create() {
    auto create = reinterpret_cast<TCreateVantrelIntf>(
        DllGetProc(FHandle, QStringLiteral("VANTREL.DLL"), QLatin1String(cCreateVantrelIntf)));
    ASSERT_NE(create, nullptr) << Errors.Messages.join('\n').toStdString();
    CallPlugInExport(create, Intf.Out(), &Prm);
    ASSERT_TRUE(Intf);
  }
  int ActiveTransactions() const {
    return ValueCommitted("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
        .toInt();
  }
};
}  // namespace

TEST_F(VantrelLibrary, AnExportReleasedAtOnceTouchesNoDatabase) {
  const std::vector<char> before(reinterpret_cast<const char*>(&Prm), reinterpret_cast<const char*>(&Prm) + sizeof Prm);
  Create();
  Intf.Reset();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(std::vector<char>(reinterpret_cast<const char*>(&Prm), reinterpret_cast<const char*>(&Prm) + sizeof Prm),
            before);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM LPU").toInt(), 1);
}

TEST_F(VantrelLibrary, AttachedItRunsAPrintAndLetsGoOfTheConnection) {
  ExecCommitted({"INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME_JOIN) VALUES (1, '000001', 'Завод')"});
  Prm.RepFileName.Set(ReportTemplate("JobLst.fr3"));
  const int transactions = ActiveTransactions();
  Create();
  Intf->SetHelpContext(7);
  Intf->SetDBHandle(Db()->Handle());
  EXPECT_TRUE(Intf->RunReport048());
  EXPECT_TRUE(Intf->RunReport058());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // A slot without a report (no host code reaches it).
  EXPECT_FALSE(Intf->RunReport026());
  EXPECT_EQ(Errors.Messages, QStringList{"Отчет недоступен: 26"});
  Intf.Reset();
  // What the library left active was rolled back; the host's connection works.
  EXPECT_EQ(ActiveTransactions(), transactions);
  EXPECT_EQ(ValueCommitted("SELECT JOB_NAME_JOIN FROM JOB").toString(), "Завод");
}

TEST_F(VantrelLibrary, WithoutAConnectionEveryOperationRefuses) {
  Create();
  Intf->SetDBHandle(nullptr);
  ASSERT_EQ(Errors.Messages, QStringList{"Не задано соединение с базой данных"});
  Errors.Messages.clear();
  EXPECT_FALSE(Intf->RunReport048());
  EXPECT_FALSE(Intf->RunReport075());
  EXPECT_EQ(Errors.Messages, QStringList(2, "Библиотека отчетов не подключена к базе данных"));
}

