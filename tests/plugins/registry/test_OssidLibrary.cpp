// The registry library loaded from Bin as the program loads it: the export
// (with the reserved argument Null or not), the connection it shares with
// the host, the operations not built into it yet, the refusals; and the
// interface object and the grouping dialog in process.
#include "AppProc.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "DllProc.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "IntfOssid.h"
#include "LoadedLibraryTest.h"
#include "ModalDriver.h"
#include "OssidIntf.h"
#include "PlugInLaunch.h"
#include "PrmRepGrp.h"
#include "Screenshot.h"
#include "ServerPair.h"
#include "SharedFolder.h"
#include "VarUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records the text of every message box that opens while it lives and closes it.
class TBoxCloser {
public:
  TBoxCloser() {
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (modal && !box && modal != FLastDialog) {
        // The library's own windows (preview, dialogs): recorded and cancelled.
        FLastDialog = modal;
        Dialogs << modal->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(modal)) QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
        return;
      }
      if (!box || box == FLast) return;
      FLast = box;
      Texts << box->text();
      QAbstractButton* b = box->button(QMessageBox::Ok);
      if (b) QMetaObject::invokeMethod(b, [b] { b->click(); }, Qt::QueuedConnection);
    });
    FTimer.start();
  }
  QStringList Texts;
  QStringList Dialogs;

private:
  QTimer FTimer;
  QPointer<QMessageBox> FLast;
  QPointer<QWidget> FLastDialog;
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
      EXPECT_EQ(boxes.Texts, QStringList(QStringLiteral("Файл отчета: %1/MsgLog.fr3 не найден")
                                             .arg(SharedFolder(TSharedFolder::Report))));
      boxes.Texts.clear();
      intf->MakeXML();
      intf->MakeDBF();
      EXPECT_EQ(boxes.Texts, QStringList(2, QStringLiteral("Не определен список счетов")));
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
  Errors.Messages.clear();
  EXPECT_FALSE(intf->CorrRegistryRounding());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Вид расчета с Id = 11 не найден")));
  Errors.Messages.clear();
  EXPECT_FALSE(intf->SetRegistryKind());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Вид расчета с Id = 11 не найден")));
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

// ---- the output operations through the loaded library ------------------

// Two accounts of header 202401 (format 0 with a row, format 2) and the
// payment-type settings of the identification query.
class OssidOutLibrary : public OssidLibrary {
protected:
  void SetUp() override {
    OssidLibrary::SetUp();
    ASSERT_TRUE(Dir.isValid());
    ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
                   "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_BUDGET', '5')",
                   "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                   "OSSIDHDITM_DT_END) VALUES (11, 202401, 5, 1, '2024-01-01', '2024-01-31')",
                   "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACC_FMTOUT_ID, OSSIDACC_FILENAME) "
                   "VALUES (1, 11, 0, 'acc1')",
                   "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACC_FMTOUT_ID, OSSIDACC_FILENAME) "
                   "VALUES (2, 11, 2, 'acc2')",
                   "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (7, '1990-01-01')",
                   "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                   "VALUES (7, 'Яковлев', 'Иван', 'М', '2000-01-01')",
                   "INSERT INTO REESTR (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, PRS_CD, "
                   "PRS_CD_PAR, VIS_DT, USL_SM, VISUSL_QTY) VALUES (1, 11, 202401, 1, 1, 7, 7, '2024-01-15', 100, 1)"});
    ASSERT_TRUE(SetWholeOrTell(Prm.OutDir, Dir.path(), QStringLiteral("Папка")));
    Prm.UslIdSet.Set(QStringLiteral("-1"));
    Prm.OssidHdId = 202401;
  }
  void Connect(TIntfPtr<IntfOssid>& intf) {
    const QVariant reserved = VarNull();
    CallPlugInExport(Create, intf.Out(), &Prm, &reserved);
    ASSERT_TRUE(intf);
    ASSERT_TRUE(intf->SetDBHandle(Db()->Handle()));
  }
  QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files); }
  QString Native(const QString& name) const { return QDir::toNativeSeparators(QDir(Dir.path()).filePath(name)); }
  QTemporaryDir Dir;
};

// Success is shown once by the operation, a failure of the head in an
// error box, a failure of the run through the exception handler; never both.
TEST_F(OssidOutLibrary, AccountWorkbooksShowTheirMessagesOnce) {
  TIntfPtr<IntfOssid> intf;
  ASSERT_NO_FATAL_FAILURE(Connect(intf));
  TBoxCloser boxes;
  Prm.AccIdSet.Set(QStringLiteral("1"));
  EXPECT_TRUE(intf->MakeXLS());
  EXPECT_TRUE(intf->MakeXLSExt());
  EXPECT_EQ(boxes.Texts, QStringList(2, QStringLiteral("Файл %1 успешно сформирован.").arg(Native("acc1.xlsx"))));
  EXPECT_EQ(Files(), QStringList{"acc1.xlsx"});
  boxes.Texts.clear();
  Prm.AccIdSet.Set(QStringLiteral("2"));
  EXPECT_FALSE(intf->MakeXLS());
  Prm.AccIdSet.Set(QString());
  EXPECT_FALSE(intf->MakeXLSExt());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Для указанного формата файл не формируется.")));
  EXPECT_EQ(boxes.Texts, QStringList(QStringLiteral("Не определен список счетов")));
  EXPECT_EQ(Files(), QStringList{"acc1.xlsx"});
}

// The block DBF and the XML pair: success shown once by the operation (the
// check dialog cancelled: written without the check), a refused format once.
TEST_F(OssidOutLibrary, BlockDbfAndXmlShowTheirMessagesOnce) {
  TIntfPtr<IntfOssid> intf;
  ASSERT_NO_FATAL_FAILURE(Connect(intf));
  TBoxCloser boxes;
  Prm.AccIdSet.Set(QStringLiteral("1"));
  intf->MakeDBF();
  intf->MakeDBFExt();
  EXPECT_EQ(boxes.Texts, QStringList(2, QStringLiteral("Файл %1 успешно сформирован!").arg(Native("acc1.DBF"))));
  boxes.Texts.clear();
  intf->MakeXML();
  EXPECT_EQ(boxes.Dialogs.size(), 1);
  EXPECT_EQ(boxes.Texts, QStringList(QStringLiteral("Файлы XML для файла acc1 успешно сформированы в папке %1")
                                         .arg(QDir::toNativeSeparators(Dir.path()))));
  EXPECT_EQ(Files(), (QStringList{"acc1.DBF", "ACC1.XML", "LACC1.XML"}));
  boxes.Texts.clear();
  Prm.AccIdSet.Set(QStringLiteral("2"));
  intf->MakeXML();
  intf->MakeDBFExt();
  EXPECT_EQ(boxes.Texts, QStringList({QStringLiteral("Файл XML для выбранного формата не формируется."),
                                      QStringLiteral("Для указанного формата Файл не формируется.")}));
  EXPECT_EQ(boxes.Dialogs.size(), 1);
  EXPECT_EQ(Files().size(), 3);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

// Through a server: with the host's log-in handed over as the launcher hands
// it (in memory), the library's shared connection reads the block DBF of an
// account on attachments of its own, more than one, and writes the file it
// writes without it, reading one statement after another on the shared
// attachment; the password is in no written file.
TEST_F(OssidOutLibrary, ThroughAServerTheSharedConnectionReadsOnWorkers) {
  HostTr.Rollback();
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  const QString password = Db()->ParamValue(QStringLiteral("password"));
  ASSERT_FALSE(password.isEmpty());
  // Attachments to the server's database now (the two workstations among them).
  const auto attachments = [&] {
    TIBTransaction tr;
    tr.SetDefaultDatabase(pair.B());
    tr.Params() << "read_committed" << "rec_version" << "nowait" << "read";
    TIBSQL q;
    q.SetDatabase(pair.B());
    q.SetTransaction(&tr);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
    q.ExecQuery();
    const int n = q.Fields(0).AsInteger();
    q.Close();
    tr.Commit();
    return n;
  };
  ASSERT_EQ(attachments(), 2);
  Prm.AccIdSet.Set(QStringLiteral("1"));
  const auto write = [&](bool login, int& during) {
    TIntfPtr<IntfOssid> intf;
    Connect(intf);
    if (login) HandDBLogin(Db(), [&](const char* name, const char* params) { intf->SetDBLogin(name, params); });
    TBoxCloser boxes;
    intf->MakeDBF();
    EXPECT_EQ(boxes.Texts, QStringList(QStringLiteral("Файл %1 успешно сформирован!").arg(Native("acc1.DBF"))));
    during = attachments();
    QFile f(QDir(Dir.path()).filePath(QStringLiteral("acc1.DBF")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    f.remove();
    return bytes;
  };
  int serial = 0, parallel = 0;
  const QByteArray one = write(false, serial);
  EXPECT_EQ(serial, 2);
  ASSERT_FALSE(one.isEmpty());
  const QByteArray many = write(true, parallel);
  EXPECT_GE(parallel, 4);
  EXPECT_EQ(many, one);
  EXPECT_FALSE(many.contains(password.toUtf8()));
  EXPECT_EQ(attachments(), 2);  // the library's attachments closed with it
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

// The message of the written files goes back to the host in OutFileName,
// cut at 255 characters; a refused run shows its reason once and writes
// nothing. The request workbook is written under the given name.
TEST_F(OssidOutLibrary, IdentificationQueryAndRequestWorkbook) {
  TIntfPtr<IntfOssid> intf;
  ASSERT_NO_FATAL_FAILURE(Connect(intf));
  TBoxCloser boxes;
  Prm.FileName.Set(QStringLiteral("SM720005T72_2401N"));
  Prm.RgnCdSet.Set(QStringLiteral("-1"));
  EXPECT_TRUE(intf->MakeXMLParts());
  EXPECT_EQ(Prm.OutFileName.Get(), QStringLiteral("1 файл(а) SM720005T72_2401N.XML успешно сформирован(ы) в папке %1")
                                       .arg(QDir::toNativeSeparators(Dir.path())));
  EXPECT_EQ(Files(), QStringList{"SM720005T72_2401N_0.XML"});
  const QString longName(200, QLatin1Char('N'));
  Prm.FileName.Set(longName);
  EXPECT_TRUE(intf->MakeXMLParts());
  EXPECT_EQ(Prm.OutFileName.Get().size(), 255);
  EXPECT_TRUE(Prm.OutFileName.Get().startsWith(QStringLiteral("1 файл(а) %1.XML").arg(longName)));
  EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join('\n').toStdString();

  Prm.FileName.Set(QStringLiteral("../Q"));
  Prm.OutFileName.Set(QStringLiteral("stale"));
  EXPECT_FALSE(intf->MakeXMLParts());
  EXPECT_TRUE(Prm.OutFileName.Get().isEmpty());
  EXPECT_EQ(boxes.Texts, QStringList(QStringLiteral("Недопустимое имя файла: ../Q")));
  boxes.Texts.clear();

  Prm.FileName.Set(QStringLiteral("PrsIdentSocSt"));
  Prm.PeriodDt = double(QDate(1899, 12, 30).daysTo(QDate(2024, 2, 1)));
  EXPECT_TRUE(intf->ExportRegistryFile());
  EXPECT_TRUE(QFile::exists(QDir(Dir.path()).filePath("PrsIdentSocSt_0.xlsx")));
  Prm.OssidHdId = 209901;
  EXPECT_FALSE(intf->ExportRegistryFile());
  EXPECT_EQ(boxes.Texts, QStringList(QStringLiteral("Нет данных для подготовки файла.")));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

}  // namespace

// The report operations through the loaded library: the dataset printed
// with the host's template, shown only when asked; a missing template and
// an account list that is no list are reported; a cancelled grouping still
// prints; the account items report their result.
TEST_F(OssidLibrary, RegistryReportsAndAccountItems) {
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) "
                 "VALUES (11, 202403, 5, '2024-03-01', '2024-03-31')",
                 "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACC_FMTOUT_ID) VALUES (1, 11, 0)",
                 "INSERT INTO USL (USL_CD, USL_NAME, USLGRP_CD) VALUES (50, 'Прием', 3)",
                 "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDACC_ID, OSSIDACCTP_ID, TPP_CD, PRSSL_CLOSED, "
                 "PRS_CD, USL_ID_OSSID, USL_ID, USL_SM) VALUES (11, 202403, 1, 1, 1, 1, 1, 50, 50, 100)"});
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString tpl = dir.filePath(QStringLiteral("ReestrR3Sm2Ext.fr3"));
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/ReestrR3Sm2Ext.fr3", tpl));
  TIntfPtr<IntfOssid> intf;
  const QVariant reserved = VarNull();
  CallPlugInExport(Create, intf.Out(), &Prm, &reserved);
  ASSERT_TRUE(intf);
  ASSERT_TRUE(intf->SetDBHandle(Db()->Handle()));
  Prm.OssidHdItmId = 11;
  Prm.OssidAccTpId = 1;
  Prm.RepFileName.Set(tpl);
  TBoxCloser boxes;
  const QString preview = QStringLiteral("Предварительный просмотр");
  for (bool show : {false, true}) {
    Prm.IsShowReport = show;
    boxes.Dialogs.clear();
    EXPECT_TRUE(intf->PrintRegistryByKind());
    EXPECT_EQ(boxes.Dialogs, show ? QStringList(preview) : QStringList());
  }
  Prm.IsShowReport = false;
  for (auto op : {&IntfOssid::PrintRegistryByInsKind, &IntfOssid::PrintRegistryByUsl, &IntfOssid::PrintRegistryByInsurer,
                  &IntfOssid::PrintRegistryByVisit})
    EXPECT_TRUE((intf.Get()->*op)());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();

  // The grouping dialog cancelled: the report prints ungrouped.
  const QString grouped = dir.filePath(QStringLiteral("OssidAccUslExt.fr3"));
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/OssidAccUslExt.fr3", grouped));
  Prm.RepFileName.Set(grouped);
  Prm.AccIdSet.Set(QStringLiteral("1"));
  Prm.IsShowReport = true;
  boxes.Dialogs.clear();
  EXPECT_TRUE(intf->PrintRegistryGrouped());
  EXPECT_EQ(boxes.Dialogs, QStringList({QStringLiteral("Группировка отчета"), preview}));
  Prm.AccIdSet.Set(QString());
  EXPECT_FALSE(intf->PrintRegistryGrouped());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Не определен список счетов")));
  Errors.Messages.clear();

  // A template the dataset does not fit fails the print with the engine's text.
  Prm.RepFileName.Set(tpl);
  Prm.AccIdSet.Set(QStringLiteral("1"));
  boxes.Dialogs.clear();
  EXPECT_FALSE(intf->PrintRegistryGrouped());
  EXPECT_EQ(boxes.Dialogs, QStringList(QStringLiteral("Группировка отчета")));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("RGN_NAME")) << Errors.Messages[0].toStdString();
  Errors.Messages.clear();

  Prm.RepFileName.Set(dir.filePath(QStringLiteral("none.fr3")));
  EXPECT_FALSE(intf->PrintRegistryByKind());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Файл отчета: %1 не найден").arg(dir.filePath("none.fr3"))));
  Errors.Messages.clear();

  Prm.OssidAccId = 1;
  Prm.AccIdSet.Set(QStringLiteral("1"));
  Prm.OssidAccFmtOutId = 0;
  EXPECT_TRUE(intf->MakeAccountItems());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM OSSIDACCOUNTFITM")).toInt(), 1);
  Prm.AccIdSet.Set(QString());
  EXPECT_FALSE(intf->MakeAccountItems());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Не определен список счетов")));
  Errors.Messages.clear();
}
