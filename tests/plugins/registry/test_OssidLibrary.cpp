// The registry library loaded from Bin as the program loads it: the export
// (with the reserved argument Null or not), the connection it shares with
// the host, the operations not built into it yet, the refusals; and the
// interface object and the grouping dialog in process.
#include "AppProc.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "DllProc.h"
#include "IBTransaction.h"
#include "IntfOssid.h"
#include "LoadedLibraryTest.h"
#include "ModalDriver.h"
#include "OssidIntf.h"
#include "PrmRepGrp.h"
#include "Screenshot.h"
#include "VarUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString cNotImplemented = QStringLiteral("Функция не реализована");

// Records the text of every message box that opens while it lives and closes it.
class TBoxCloser {
public:
  TBoxCloser() {
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == FLast) return;
      FLast = box;
      Texts << box->text();
      QAbstractButton* b = box->button(QMessageBox::Ok);
      if (b) QMetaObject::invokeMethod(b, [b] { b->click(); }, Qt::QueuedConnection);
    });
    FTimer.start();
  }
  QStringList Texts;

private:
  QTimer FTimer;
  QPointer<QMessageBox> FLast;
};

class OssidLibrary : public LoadedLibraryTest {
protected:
  void SetUp() override {
    LoadedLibraryTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)"});
    Prm.LPUId = 5;
    Create = reinterpret_cast<TCreateOssidIntf>(DllGetProc(FHandle, QStringLiteral("OSSID.DLL"), cCreateOssidIntf));
    ASSERT_NE(Create, nullptr) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    HostTr.SetDefaultDatabase(Db());
    HostTr.Params() << "read_committed" << "rec_version" << "nowait";
    HostTr.StartTransaction();
  }
  void TearDown() override {
    if (HostTr.InTransaction()) HostTr.Rollback();
    LoadedLibraryTest::TearDown();
  }
  // Transactions of the host's attachment now (the asking one among them).
  int Transactions() {
    return ValueCommitted(
               QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        .toInt();
  }

  TReestrPrm Prm;
  TCreateOssidIntf Create = nullptr;
  TIBTransaction HostTr;
};

// The host's calling order, once with the reserved argument Null and once
// with another value: the connection is shared and left to the host, the
// calculation without its message-log template shows one error box and
// succeeds, and the operations not built yet say so.
TEST_F(OssidLibrary, HostCallingOrderOnTheSharedConnection) {
  const int hostOnly = Transactions();
  for (const QVariant& reserved : {VarNull(), QVariant(42)}) {
    SCOPED_TRACE(reserved.toString().toStdString());
    {
      TIntfPtr<IntfOssid> intf;
      CallPlugInExport(Create, intf.Out(), &Prm, &reserved);
      ASSERT_TRUE(intf) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
      intf->SetHelpContext(531);
      EXPECT_TRUE(intf->SetDBHandle(Db()->Handle()));
      EXPECT_GT(Transactions(), hostOnly);  // the library's own read transaction
      TBoxCloser boxes;
      EXPECT_TRUE(intf->CalcRegistry());
      EXPECT_EQ(boxes.Texts, QStringList(QStringLiteral("Файл отчета: %1MsgLog.fr3 не найден").arg(ReportDir())));
      boxes.Texts.clear();
      intf->MakeXML();
      intf->MakeDBF();
      EXPECT_FALSE(intf->PrintRegistryGrouped());
      EXPECT_EQ(boxes.Texts, QStringList({cNotImplemented, cNotImplemented, cNotImplemented}));
    }
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    // The host's connection and transaction stay; the library's transactions are ended.
    EXPECT_TRUE(Db()->Connected());
    EXPECT_TRUE(HostTr.InTransaction());
    EXPECT_EQ(Transactions(), hostOnly);
  }
}

// A null handle (also the handle of a closed connection) is refused with a
// message; before a connection and with an id list that is no list, the
// operations are refused and nothing is written.
TEST_F(OssidLibrary, BadHandleEarlyOperationAndMalformedListAreRefused) {
  TIntfPtr<IntfOssid> intf;
  const QVariant reserved = VarNull();
  CallPlugInExport(Create, intf.Out(), &Prm, &reserved);
  ASSERT_TRUE(intf);
  TBoxCloser boxes;
  EXPECT_FALSE(intf->SetDBHandle(nullptr));
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Не задано соединение с базой данных")));
  Errors.Messages.clear();
  EXPECT_FALSE(intf->SetRegistryKind());
  EXPECT_FALSE(intf->CalcRegistry());
  ASSERT_EQ(Errors.Messages.size(), 2);
  EXPECT_TRUE(Errors.Messages[0].startsWith(QStringLiteral("Нет соединения с базой данных")));
  Errors.Messages.clear();

  ASSERT_TRUE(intf->SetDBHandle(Db()->Handle()));
  for (const char* bad : {"1,x", "", "1;2"}) {
    Prm.OssidHdItmIdSet.Set(QLatin1String(bad));
    EXPECT_FALSE(intf->SetRegistryPrice()) << bad;
    EXPECT_FALSE(intf->SetAccountKind()) << bad;
  }
  ASSERT_EQ(Errors.Messages.size(), 6);
  EXPECT_EQ(Errors.Messages[0], QStringLiteral("Неверный список видов расчета: \"1,x\""));
  EXPECT_TRUE(boxes.Texts.isEmpty());
  Prm.OssidHdItmIdSet.Set(QStringLiteral("11, 12"));
  EXPECT_FALSE(intf->CorrRegistryRounding());
  EXPECT_EQ(boxes.Texts, QStringList(cNotImplemented));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM REESTR")).toInt(), 0);
}

// The interface object in process: its read transaction is committed (ended
// before its connection lets go) when the last reference goes, and the
// connection stays the host's.
class OssidIntfDb : public LoadedLibraryTest {};

TEST_F(OssidIntfDb, ReleaseCommitsTheReadTransaction) {
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)"});
  TReestrPrm prm;
  prm.LPUId = 5;
  auto* obj = new TOssidIntfObj(&prm);
  obj->AddRef();
  ASSERT_TRUE(obj->SetDBHandle(Db()->Handle()));
  TIBTransaction* read = obj->DtMdObj()->IBTrRead();
  ASSERT_TRUE(read->InTransaction());
  // Disconnecting rolls back what is still active: a transaction ended
  // before the disconnect was committed by the object itself.
  QStringList order;
  QObject::connect(read, &TIBTransaction::BeforeEnd, [&] { order << QStringLiteral("end"); });
  QObject::connect(obj->DtMdObj()->Database(), &TIBDatabase::BeforeDisconnect,
                   [&] { order << QStringLiteral("disconnect"); });
  obj->Release();
  EXPECT_EQ(order, QStringList({QStringLiteral("end"), QStringLiteral("disconnect")}));
  EXPECT_TRUE(Db()->Connected());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LPU_CD FROM LPU WHERE LPU_ID = 5")).toString(), QStringLiteral("000005"));
}

// ---- the grouping dialog ------------------------------------------------

TEST(PrmRepGrp, TwoUncheckedItemsAndDisabledArrows) {
  std::unique_ptr<TfrmPrmRepGrp> dlg(TFormBase::Create<TfrmPrmRepGrp>(nullptr));
  dlg->AddItem(QStringLiteral("СМО"), 0);
  dlg->AddItem(QStringLiteral("Вид реестра"), 1);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Группировка отчета"));
  EXPECT_FALSE(dlg->btnUp->isEnabled());
  EXPECT_FALSE(dlg->btnDown->isEnabled());
  EXPECT_EQ(dlg->btnUp->toolTip(), QStringLiteral("Переместить вверх"));
  EXPECT_EQ(dlg->btnDown->toolTip(), QStringLiteral("Переместить вниз"));
  SaveScreenshot(*dlg, QStringLiteral("frmPrmRepGrp"));
}

TEST(PrmRepGrp, OkGivesTheCheckedCodesCancelNone) {
  struct Case {
    bool Ok;
    std::vector<int> Check;
    QList<int> Expected;
  };
  const Case cases[] = {{true, {1}, {1}}, {true, {1, 0}, {0, 1}}, {true, {}, {}}, {false, {1}, {}}};
  for (const Case& c : cases) {
    QStringList shown;
    bool unchecked = true;
    OnModal<TfrmPrmRepGrp>([&](TfrmPrmRepGrp* d) {
      for (int i = 0; i < d->chLstBox->Count(); ++i) {
        shown << d->chLstBox->ItemText(i);
        unchecked = unchecked && !d->chLstBox->Checked(i);
      }
      for (int i : c.Check) d->chLstBox->SetChecked(i, true);
      (c.Ok ? d->btnOk : d->btnCancel)->click();
    });
    EXPECT_EQ(ExecPrmRepGrp(nullptr), c.Expected);
    EXPECT_EQ(shown, QStringList({QStringLiteral("СМО"), QStringLiteral("Вид реестра")}));
    EXPECT_TRUE(unchecked);
  }
}

}  // namespace
