// The interface object in process: the settings it loads when the
// connection is handed over, its release, and the slots that lead into
// the data checks and the loads (whose modules are not built yet).
#include "AppProc.h"
#include "CheckErr.h"
#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "DbfTable.h"
#include "RegXmlPairText.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrmDataCheck.h"
#include "PrmLoadRefStd.h"
#include "PelloraIntfObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "ParallelReads.h"
#include "ServiceTest.h"
#include "UnGlbVar.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
}  // namespace

class ServiceIntfObj : public ServiceTest {
protected:
  void TearDown() override {
    RepSetRecorder(nullptr);
    RepSetShowHandler(nullptr);
    Intf.Reset();
    SetReportDir(QString());
    ServiceTest::TearDown();
  }
  TServiceIntfObj* Create() {
    auto* obj = new TServiceIntfObj(&Prm);
    *Intf.Out() = obj;
    obj->AddRef();
    return obj;
  }
  TServiceIntfObj* Connect() {
    TServiceIntfObj* obj = Create();
    obj->SetDBHandle(Db()->Handle());
    return obj;
  }
  // A Report folder with or without the message-log template.
  void ReportFolder(bool withMsgLog) {
    ASSERT_TRUE(Dir.isValid());
    const QString dir = Dir.filePath(withMsgLog ? QStringLiteral("with") : QStringLiteral("without"));
    QDir().mkpath(dir);
    if (withMsgLog) QFile(dir + QStringLiteral("/MsgLog.fr3")).open(QIODevice::WriteOnly);
    SetReportDir(dir);
  }
  using TRowValues = std::vector<std::pair<const char*, QVariant>>;
  // One row of values appended to rows (its fields defined) and written as
  // the block file name in Dir (blockS: the S-block layout); its path.
  QString WriteBlockFile(TClientDataSet& rows, const TRowValues& values, const char* name, bool blockS) {
    rows.CreateDataSet();
    rows.Append();
    for (const auto& [f, v] : values) rows.FieldByName(QLatin1String(f))->SetValue(v);
    rows.Post();
    const QString path = Dir.filePath(QLatin1String(name));
    TDtMdFileDBF dbf;
    EXPECT_TRUE(dbf.WriteBlockDbfFile(path, &rows, blockS)) << dbf.LastError().toStdString();
    return path;
  }
  // Insurer 39001 and a block file (S layout) of one patient insured by it; its path.
  QString WritePatientBlockFile() {
    ExecCommitted({"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '39001', 'СМО 1')"});
    TClientDataSet rows;
    rows.FieldDefs.Add("BLOCK_CD", ftString, 1);
    rows.FieldDefs.Add("SL_ID", ftString, 10);
    rows.FieldDefs.Add("FAM", ftString, 40);
    rows.FieldDefs.Add("IM", ftString, 40);
    rows.FieldDefs.Add("DR", ftDate, 0);
    rows.FieldDefs.Add("SMO", ftString, 5);
    return WriteBlockFile(rows,
                          {{"BLOCK_CD", "S"}, {"SL_ID", "1"}, {"FAM", "Иванов"}, {"IM", "Иван"},
                           {"DR", QDate(1980, 6, 15)}, {"SMO", "39001"}},
                          "R0001.DBF", true);
  }
  // A Report folder with the real message-log template; the reports are
  // recorded in Recorder, never shown.
  void RecordReports() {
    ASSERT_TRUE(Reports.isValid());
    SetReportDir(Reports.path() + QStringLiteral("/"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/MsgLog.fr3", ReportDir() + "MsgLog.fr3"));
    RepSetRecorder(&Recorder);
    RepSetShowHandler([](TfrxReport&) {});
  }

  TIntfPtr<IntfPellora> Intf;
  QTemporaryDir Dir;
  QTemporaryDir Reports;
  TRepRecorder Recorder;
};

// The hand-over loads the system settings and those of TReportPrm.LPUId;
// the release commits the library's read transaction and leaves the
// connection open. The next object reads the institution then active.
TEST_F(ServiceIntfObj, HandOverLoadsTheSettingsOfTheInstitution) {
  for (int lpuId : {5, 6}) {
    SCOPED_TRACE(lpuId);
    Prm.LPUId = lpuId;
    TServiceIntfObj* obj = Connect();
    ASSERT_TRUE(obj->IsConnected()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(gGlbVar, nullptr);
    EXPECT_EQ(gGlbVar->LpuId, lpuId);
    EXPECT_EQ(gGlbVar->DschCdFirst, 3);
    EXPECT_EQ(gGlbVar->GlbvDayBeg, lpuId == 5 ? 15 : 20);
    EXPECT_EQ(obj->DBHandle, Db()->Handle());
    EXPECT_EQ(obj->HelpContext, 0);
    TIBTransaction* read = obj->DtMdObj->IBTrRead();
    ASSERT_TRUE(read->InTransaction());
    QStringList order;
    QObject::connect(read, &TIBTransaction::BeforeEnd, [&] { order << QStringLiteral("end"); });
    QObject::connect(obj->IBDatabase.get(), &TIBDatabase::BeforeDisconnect, [&] { order << QStringLiteral("disconnect"); });
    Intf.Reset();
    EXPECT_EQ(order, QStringList({QStringLiteral("end"), QStringLiteral("disconnect")}));
    EXPECT_EQ(gGlbVar, nullptr);
    EXPECT_TRUE(Db()->Connected());
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM LPU")).toInt(), 2);
  }
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// The host's log-in handed after the connection is the library
// connection's owner log-in, the target of its read attachments, and goes
// when the library lets go of the connection.
TEST_F(ServiceIntfObj, HandedLogInIsTheTargetOfTheReadAttachments) {
  TServiceIntfObj* obj = Connect();
  ASSERT_TRUE(obj->IsConnected());
  QString name;
  QStringList params;
  const QStringList login{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=s3cr\u00e9t"),
                          QStringLiteral("lc_ctype=UTF8")};
  obj->SetDBLogin(Db()->DatabaseName().toUtf8().constData(), login.join(QLatin1Char('\n')).toUtf8().constData());
  ASSERT_TRUE(TParallelReads::Target(obj->IBDatabase.get(), name, params));
  EXPECT_EQ(name, Db()->DatabaseName());
  EXPECT_EQ(params, login);
  EXPECT_TRUE(obj->IBDatabase->Params().isEmpty());
  {
    TParallelReads reads(obj->IBDatabase.get(), name, params, 2);
    int rows = 0;
    reads.Start(QStringLiteral("SELECT LPU_ID FROM LPU"), nullptr, [&](TIBSQL&) { ++rows; });
    reads.Wait();
    EXPECT_EQ(rows, 2);
  }
  obj->IBDatabase->Close();
  EXPECT_TRUE(obj->IBDatabase->OwnerName().isEmpty());
  EXPECT_TRUE(obj->IBDatabase->OwnerParams().isEmpty());
  EXPECT_TRUE(Db()->Connected());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// An institution that is not enabled is no institution: its settings are
// not read, and the library still works (with id -1).
TEST_F(ServiceIntfObj, DisabledInstitutionLeavesNoneActive) {
  ExecCommitted({"UPDATE LPU SET LPU_ENABLED = 0 WHERE LPU_ID = 5"});
  TServiceIntfObj* obj = Connect();
  EXPECT_TRUE(obj->IsConnected());
  EXPECT_EQ(gGlbVar->LpuId, -1);
  EXPECT_EQ(gGlbVar->GlbvDayBeg, 1);
}

// The message-log rule of slot 21: a missing template is said and nothing
// runs (False).
TEST_F(ServiceIntfObj, DataCheckNeedsTheMessageLogTemplate) {
  TServiceIntfObj* obj = Connect();
  MsgRecorder boxes;
  ReportFolder(false);
  EXPECT_FALSE(obj->RunDataCheck());
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Файл отчета: %1MsgLog.fr3 не найден").arg(ReportDir())));
  EXPECT_EQ(boxes.Boxes().at(0).Kind, TMsgKind::Error);
  boxes.Clear();
  ReportFolder(true);
  // With no check selected nothing is found: said only with IsShowPrmDlg.
  Prm.DoctIdSet.Set(QStringLiteral("-1"));
  for (bool show : {true, false}) {
    Prm.IsShowPrmDlg = show;
    EXPECT_TRUE(obj->RunDataCheck());
  }
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Ошибок не обнаружено\rВремя проверки: 00:00:00")));
  EXPECT_EQ(obj->MsgLogFileName, ReportDir() + QStringLiteral("MsgLog.fr3"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// Slot 12 shows the load dialog with the help context and gives True
// whatever it answers; slot 46 with the
// dialog cancelled gives Cancel and writes nothing into the block.
TEST_F(ServiceIntfObj, LoadDialogAndCheckDialogCancelled) {
  TServiceIntfObj* obj = Connect();
  obj->SetHelpContext(24);
  MsgRecorder boxes;
  int helpContext = 0;
  OnModal<TfrmPrmLoadRefStd>([&](TfrmPrmLoadRefStd* d) {
    helpContext = d->HelpContext();
    d->reject();
  });
  EXPECT_TRUE(obj->LoadRefStd());
  EXPECT_EQ(helpContext, 24);
  Prm.DoctIdSet.Set(QStringLiteral("1, 2"));
  const std::vector<char> before = Bytes(Prm);
  OnModal<TfrmPrmDataCheck>([](TfrmPrmDataCheck* d) { d->reject(); });
  EXPECT_EQ(obj->ShowDlgDataCheck(), 2);
  EXPECT_EQ(Bytes(Prm), before);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// The loads: a DBF file that cannot be read stops slot 34 with the
// reader's error (through the handler); the XML pair and the labour-unit
// recalculation show their module's error text. Each gives False.
TEST_F(ServiceIntfObj, LoadsReportTheirModulesErrors) {
  TServiceIntfObj* obj = Connect();
  MsgRecorder boxes;
  ReportFolder(true);
  Prm.DBFFileName.Set(Dir.filePath(QStringLiteral("none.dbf")));
  EXPECT_FALSE(obj->LoadDBFFiles());
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_FALSE(Errors.Messages[0].isEmpty());
  EXPECT_TRUE(boxes.Boxes().empty());
  Errors.Messages.clear();
  // A missing L file stops slot 35 with the reader's text (through the handler).
  Prm.XMLFileNameL.Set(Dir.filePath(QStringLiteral("L.XML")));
  EXPECT_FALSE(obj->LoadXMLFiles());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Файл %1 не найден").arg(Dir.filePath(QStringLiteral("L.XML")))));
  Errors.Messages.clear();
  obj->SetUslUET();  // the recalculation works: nothing to change on an empty period
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Подстановка значения УЕТ успешно завершена.")}));
  EXPECT_TRUE(obj->MsgLst->isEmpty());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}


// Operation 27 on a real block file (patients only): the success box; a
// file of another code page is refused with the reader's text.
TEST_F(ServiceIntfObj, LoadDbfFileFromTheOperation) {
  const QString path = WritePatientBlockFile();
  ASSERT_FALSE(HasFailure());
  TServiceIntfObj* obj = Connect();
  MsgRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(RecordReports());
  Prm.DBFFileName.Set(path);
  Prm.IsPrsDataOnly = true;
  EXPECT_TRUE(obj->LoadDBFFiles()) << boxes.Texts().join(" | ").toStdString() << Errors.Messages.join(" | ").toStdString();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Файл: %1 загружен успешно").arg(path)));
  EXPECT_EQ(Recorder.VariableAnswer("RepTitle"), QVariant(QStringLiteral("Список загруженных данных")));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM PERSINS) FROM PERSON")).toString(), "1/1");
  // An unknown insurer: the check pass lists it under the errors' title.
  ExecCommitted({"UPDATE INSCOMP SET INSC_CDE = '39002'"});
  boxes.Clear();
  EXPECT_FALSE(obj->LoadDBFFiles());
  EXPECT_EQ(Recorder.VariableAnswer("RepTitle"), QVariant(QStringLiteral("Список ошибок")));
  DbfWriteLdid(path, 0xC9);
  boxes.Clear();
  Errors.Messages.clear();
  EXPECT_FALSE(obj->LoadDBFFiles());
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Кодовая страница исходного файла отличается от 38 Russian OEM")));
}

// A file refused by the check pass (an unknown insurer) with no
// message-log template to print its list: the refusal with the list's
// lines, then the template's text; no patient is written.
TEST_F(ServiceIntfObj, ARefusedFileIsSaidWithoutTheTemplate) {
  const QString path = WritePatientBlockFile();
  ASSERT_FALSE(HasFailure());
  ExecCommitted({"UPDATE INSCOMP SET INSC_CDE = '39002'"});
  TServiceIntfObj* obj = Connect();
  MsgRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(ReportFolder(false));
  Prm.DBFFileName.Set(path);
  Prm.IsPrsDataOnly = true;
  EXPECT_FALSE(obj->LoadDBFFiles());
  const QStringList texts = boxes.Texts();
  ASSERT_GE(texts.size(), 2) << texts.join(" | ").toStdString() << " / " << Errors.Messages.join(" | ").toStdString();
  const QString refusal = texts[texts.size() - 2];
  EXPECT_TRUE(refusal.startsWith(QStringLiteral("Файл: %1 не загружен\n").arg(path))) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains("39001")) << refusal.toStdString();
  EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Файл отчета: "))) << texts.last().toStdString();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 0);
}

// Operation 28 on a registry XML pair: the success box with both file
// names and the list of the loaded rows; a pair with an error of the check
// pass shows the loader's text and lists the error under the errors' title.
TEST_F(ServiceIntfObj, LoadXmlPairFromTheOperation) {
  ExecCommitted(RegXmlPairBooksSql());
  ASSERT_TRUE(Dir.isValid());
  const QString l = WriteRegXmlPair(Dir.path(), XmlPers(QStringLiteral("P1")), XmlZap(1, QStringLiteral("P1")));
  TServiceIntfObj* obj = Connect();
  MsgRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(RecordReports());
  Prm.XMLFileNameL.Set(l);
  EXPECT_TRUE(obj->LoadXMLFiles()) << boxes.Texts().join(" | ").toStdString() << Errors.Messages.join(" | ").toStdString();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Файлы: %1, %2 загружены успешно!").arg(l, Dir.filePath("HM1.XML"))));
  EXPECT_EQ(Recorder.VariableAnswer("RepTitle"), QVariant(QStringLiteral("Список загруженных данных")));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM VISITMED) FROM PERSON")).toString(), "1/1");
  EXPECT_TRUE(obj->MsgLst->isEmpty());
  WriteRegXmlPair(Dir.path(), XmlPers(QStringLiteral("P1")), XmlZap(1, QStringLiteral("P9")));
  boxes.Clear();
  EXPECT_FALSE(obj->LoadXMLFiles());
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("При проверке исходных данных обнаружены ошибки!")));
  EXPECT_EQ(Recorder.VariableAnswer("RepTitle"), QVariant(QStringLiteral("Список ошибок")));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// Operation 27 with "Включить блок 'Z'": a file in layout A (patients only).
TEST_F(ServiceIntfObj, LoadDbfFileWithBlockZ) {
  ExecCommitted({"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '39001', 'СМО 1')"});
  TClientDataSet rows;
  const TRowValues values{{"BLOCK_CD", "Z"}, {"IDCASE", 1}, {"CODE_MO", "000005"},
                                                             {"FAM", "Иванов"}, {"IM", "Иван"}, {"DR", QDate(1980, 6, 15)},
                                                             {"SMO", "39001"}};
  for (const auto& [f, v] : values)
    rows.FieldDefs.Add(QLatin1String(f), v.typeId() == QMetaType::QDate ? ftDate : v.typeId() == QMetaType::Int ? ftInteger : ftString,
                       v.typeId() == QMetaType::QString ? 40 : 0);
  const QString path = WriteBlockFile(rows, values, "Z0001.DBF", false);
  ASSERT_FALSE(HasFailure());
  TServiceIntfObj* obj = Connect();
  MsgRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(RecordReports());
  Prm.DBFFileName.Set(path);
  Prm.IsPrsDataOnly = true;
  Prm.IsUseBlockZ = true;
  EXPECT_TRUE(obj->LoadDBFFiles()) << boxes.Texts().join(" | ").toStdString() << Errors.Messages.join(" | ").toStdString();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Файл: %1 загружен успешно").arg(path)));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM PERSINS) FROM PERSON")).toString(), "1/1");
}
