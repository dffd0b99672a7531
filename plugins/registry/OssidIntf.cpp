/*
 * Carries out registry operations for a host program: calculation, its single steps, export files
 * and printed reports. The constructor builds the services on the library's own database
 * component, SetDBHandle attaches that to the host's connection, and only then does Run let an
 * operation's body start. A body takes its input from the parameter block and leaves the work to
 * the calculation module or the output module. Some results, such as the rounding counts, go back
 * through the same block.
 */
#include "OssidIntf.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "DMMsgLog.h"
#include "DMOssidRslt.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "PlugInApp.h"
#include "PrmCalcOssidIB.h"
#include "PrmRepGrp.h"
#include "UnGlbVar.h"

#include <QDir>
#include <cmath>

// The services are built on FDtMdObj, which is built on the database, so this order is fixed. An
// exception is reported and not passed on, which leaves the members not yet created null.
// FDtMdOssidIB is the last one created, so testing it alone shows that the others exist too.
TOssidIntfObj::TOssidIntfObj(TReestrPrm* reestrPrm) : FReestrPrm(reestrPrm) {
  try {
    FDatabase = std::make_unique<TIBDatabase>();
    FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FDatabase.get());
    GlbVarGet(FDtMdObj.get());
    FDtMdAddr = std::make_unique<TDtMdAddr>(nullptr, FDtMdObj.get());
    FDtMdLookup = std::make_unique<TDtMdLookup>(nullptr, FDtMdObj.get());
    FDtMdOssidRslt = std::make_unique<TDtMdOssidRslt>(nullptr, FDtMdObj.get());
    FDtMdOssidRslt->SetDtMdAddr(FDtMdAddr.get());
    FDtMdOssidIB = std::make_unique<TDtMdOssidIB>(nullptr, FDtMdObj.get());
    // The parameter block may be absent; the scale then stays as it was, and Run refuses every
    // operation.
    if (FReestrPrm) {
      gScaleNum = FReestrPrm->ScaleNum;
      gScaleDen = FReestrPrm->ScaleDen;
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

TOssidIntfObj::~TOssidIntfObj() {
  try {
    FPriceErrors.clear();
    // What the library read is committed, not rolled back; the host's own
    // transactions on the shared connection are not the library's to end.
    if (FDtMdObj && FDtMdObj->IBTrRead()->InTransaction()) FDtMdObj->IBTrRead()->Commit();
    if (FDatabase && FDatabase->Connected()) FDatabase->Close();
    // Users go before what they use: the output module before the address service it was given,
    // the services before FDtMdObj, and the database last.
    FDtMdOssidRslt.reset();
    FDtMdAddr.reset();
    FDtMdLookup.reset();
    FDtMdOssidIB.reset();
    FDtMdObj.reset();
    GlbVarFree();
    FDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  // Outside the try block, so the host's window is let go even when the cleanup above failed.
  PlugInReleaseHost(true);
}

bool TOssidIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    if (!FDatabase || !FDtMdOssidIB) throw Exception(QStringLiteral("Библиотека реестров не создана"));
    // Without a parameter block no institution is passed at all, instead of a number standing for
    // none.
    return PlugInAttachHostDb(*FDatabase, handle, *GlbVarGet(FDtMdObj.get()),
                              FReestrPrm ? std::optional<int>(FReestrPrm->LPUId) : std::nullopt);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

void TOssidIntfObj::SetDBLogin(const char* databaseName, const char* params) {
  try {
    if (FDatabase) PlugInTakeHostLogin(*FDatabase, databaseName, params);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// The bodies use FReestrPrm and the modules without testing them, so each operation has to go
// through here.
bool TOssidIntfObj::Run(const std::function<bool()>& body) {
  try {
    if (!FReestrPrm) throw Exception(QStringLiteral("Не задан блок параметров реестра"));
    if (!FDatabase || !FDatabase->Connected() || !FDtMdOssidIB)
      throw Exception(QStringLiteral("Нет соединения с базой данных: операция с реестром не выполняется"));
    return body();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// Throws for a list that cannot be read, so it has to be called from within a body given to Run.
QList<qint64> TOssidIntfObj::OssidHdItmIds() const {
  const QString text = FReestrPrm->OssidHdItmIdSet.Get();
  QList<qint64> ids;
  if (!PrmIdSetToList(text, ids)) throw Exception(QStringLiteral("Неверный список видов расчета: \"%1\"").arg(text));
  return ids;
}

bool TOssidIntfObj::CalcRegistry() {
  return Run([this] {
    QString path, err;
    // The template of the error list is looked for before the calculation, so a missing one is
    // reported at once and not after a run whose errors could then not be shown.
    if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) {
      ShowErrorMsg(err);
      return true;
    }
    TfrmPrmCalcOssidIB dlg(nullptr, FReestrPrm, FDtMdOssidIB.get(), FDtMdObj.get());
    dlg.SetHelpContext(FHelpContext);
    dlg.exec();
    if (!dlg.ErrLst().isEmpty() && AskYesNo(QStringLiteral("В процессе расчета обнаружены ошибки. Показать?"))) {
      TDtMdMsgLog log;
      // The period is made from OssidHdId by division and remainder: 202403 gives 2024 and 3,
      // padded to "2024.03".
      log.ShowMsgLst(path,
                     QStringLiteral("Список ошибок при расчете реестра за период: %1")
                         .arg(QStringLiteral("%1.%2")
                                  .arg(FReestrPrm->OssidHdId / 100, 4, 10, QLatin1Char('0'))
                                  .arg(FReestrPrm->OssidHdId % 100, 2, 10, QLatin1Char('0'))),
                     dlg.ErrLst());
    }
    return true;
  });
}

// The output module's operations.
void TOssidIntfObj::PrintAccountRegister() {
  Run([this] {
    // Printing is tried only when the head was loaded, so LastError belongs to the step that
    // failed.
    const bool ok = FDtMdOssidRslt->LoadOssidAccHead(FReestrPrm->AccIdSet.Get(), QStringLiteral("-1")) &&
                    FDtMdOssidRslt->PrintOssidAcc(FReestrPrm->IsShowColBand, FReestrPrm->NullRowHeight);
    if (!ok) ShowErrorMsg(FDtMdOssidRslt->LastError());
    return ok;
  });
}
void TOssidIntfObj::MakeDBF() { RunBlockDbf(false); }
void TOssidIntfObj::MakeDBFExt() { RunBlockDbf(true); }
void TOssidIntfObj::MakeXML() {
  Run([this] {
    if (!LoadAccHead()) return false;
    // Tested before the check dialog opens, so the user is not asked about a check for a format
    // that has no XML.
    if (!FDtMdOssidRslt->IsXmlOutFmt()) {
      ShowInfoMsg(QStringLiteral("Файл XML для выбранного формата не формируется."));
      return false;
    }
    // Cancel in the check dialog writes the files without the check.
    FDtMdOssidRslt->SetXmlCheck(FDtMdOssidRslt->ExecPrmCheckXml());
    const QString dir = FReestrPrm->OutDir.Get();
    if (!FDtMdOssidRslt->WriteXmlTfoms(dir)) {
      ShowRunError();
      return false;
    }
    ShowInfoMsg(QStringLiteral("Файлы XML для файла %1 успешно сформированы в папке %2")
                    .arg(FDtMdOssidRslt->AccHead().FileName, QDir::toNativeSeparators(dir)));
    return true;
  });
}
bool TOssidIntfObj::MakeXLS() { return RunExcel(false); }
bool TOssidIntfObj::MakeXLSExt() { return RunExcel(true); }
bool TOssidIntfObj::MakeAccountItems() {
  return Run([this] {
    // CreateOssidAccFItm takes no arguments and works from the values set here, so this call must
    // come first.
    FDtMdOssidRslt->SetAccFItmPrm(FReestrPrm->OssidAccId, FReestrPrm->AccIdSet.Get(), FReestrPrm->OssidAccFmtOutId);
    const bool ok = FDtMdOssidRslt->CreateOssidAccFItm();
    // The module reports failure by false and LastError. The text is wrapped in an Exception,
    // without throwing, to reach the same handler as other errors.
    if (!ok) AppHandleException(nullptr, Exception(FDtMdOssidRslt->LastError()));
    return ok;
  });
}

// Shows its own error, so a caller that gets false just returns false and adds no second message.
bool TOssidIntfObj::LoadAccHead() {
  if (FDtMdOssidRslt->LoadOssidAccHead(FReestrPrm->AccIdSet.Get(), FReestrPrm->UslIdSet.Get())) return true;
  ShowErrorMsg(FDtMdOssidRslt->LastError());
  return false;
}

bool TOssidIntfObj::RunExcel(bool lines) {
  return Run([this, lines] {
    if (!LoadAccHead()) return false;
    const QString dir = FReestrPrm->OutDir.Get();
    if (!(lines ? FDtMdOssidRslt->WriteExcelAccLines(dir) : FDtMdOssidRslt->WriteExcelAcc(dir))) {
      AppHandleException(nullptr, Exception(FDtMdOssidRslt->LastError()));
      return false;
    }
    // The path in the message is put together here from the head's FileName, so it has to follow
    // the naming used by the two writing methods.
    const QString file = QDir(dir).filePath(FDtMdOssidRslt->AccHead().FileName + QStringLiteral(".xlsx"));
    ShowInfoMsg(QStringLiteral("Файл %1 успешно сформирован.").arg(QDir::toNativeSeparators(file)));
    return true;
  });
}

bool TOssidIntfObj::RunBlockDbf(bool layoutB) {
  return Run([this, layoutB] {
    if (!LoadAccHead()) return false;
    const QString dir = FReestrPrm->OutDir.Get();
    // MakeDBFExt passes true and gets WriteDbfMiac; MakeDBF passes false and gets WriteDbfTfoms.
    if (!(layoutB ? FDtMdOssidRslt->WriteDbfMiac(dir) : FDtMdOssidRslt->WriteDbfTfoms(dir))) {
      ShowRunError();
      return false;
    }
    const QString file = QDir(dir).filePath(FDtMdOssidRslt->AccHead().FileName + QStringLiteral(".DBF"));
    ShowInfoMsg(QStringLiteral("Файл %1 успешно сформирован!").arg(QDir::toNativeSeparators(file)));
    return true;
  });
}

void TOssidIntfObj::ShowRunError() {
  if (!FDtMdOssidRslt->LastError().isEmpty()) ShowErrorMsg(FDtMdOssidRslt->LastError());
}

bool TOssidIntfObj::MakeXMLParts() {
  return Run([this] {
    const TGlbVar* glb = GlbVarGet(FDtMdObj.get());
    QString msg;
    const bool ok = FDtMdOssidRslt->WritePrsIdentQry(
        FReestrPrm->OutDir.Get(), FReestrPrm->FileName.Get(), msg,
        QStringLiteral("%1, %2").arg(glb->TppCdOms).arg(glb->TppCdBudget), FReestrPrm->RgnCdSet.Get(),
        FReestrPrm->OssidHdId);
    // Set before ok is looked at, so the host receives the text after a failure too. A text longer
    // than 255 characters is cut to its first 255.
    FReestrPrm->OutFileName.Set(msg.left(255));
    if (!ok) ShowErrorMsg(FDtMdOssidRslt->LastError());
    return ok;
  });
}

bool TOssidIntfObj::ExportRegistryFile() {
  return Run([this] {
    // TReestrPrm.PeriodDt counts days from 30.12.1899.
    const QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(FReestrPrm->PeriodDt)));
    const bool ok = FDtMdOssidRslt->WriteScStIdentQry(FReestrPrm->OutDir.Get(), FReestrPrm->FileName.Get(), date,
                                                      FReestrPrm->OssidHdId);
    if (!ok) ShowErrorMsg(FDtMdOssidRslt->LastError());
    return ok;
  });
}
// The registry reports: the dataset printed with the host's template; a
// failure shows the module's error text.
bool TOssidIntfObj::PrintSel(TClientDataSet* ds) {
  // A null dataset is one that could not be opened. It is tested first, so PrintSelDS is not
  // called with it and LastError still tells why the opening failed.
  if (!ds || !FDtMdOssidRslt->PrintSelDS(ds, FReestrPrm->RepFileName.Get(), FReestrPrm->IsShowReport)) {
    AppHandleException(nullptr, Exception(FDtMdOssidRslt->LastError()));
    return false;
  }
  return true;
}
// The reports that use this differ only in the method that opens the dataset, so that method is
// passed as a pointer. It must take the header item and the account type, in this order.
bool TOssidIntfObj::RunHdItmReport(TClientDataSet* (TDtMdOssidRslt::*open)(int, int)) {
  return Run([this, open] {
    return PrintSel((FDtMdOssidRslt.get()->*open)(FReestrPrm->OssidHdItmId, FReestrPrm->OssidAccTpId));
  });
}
bool TOssidIntfObj::PrintRegistryByInsKind() { return RunHdItmReport(&TDtMdOssidRslt::OpenOssidItmInsCmpOssidTpDS); }
bool TOssidIntfObj::PrintRegistryByKind() { return RunHdItmReport(&TDtMdOssidRslt::OpenOssidItmOssidTpDS); }
bool TOssidIntfObj::PrintRegistryByUsl() { return RunHdItmReport(&TDtMdOssidRslt::OpenOssidUslLstDS); }
bool TOssidIntfObj::PrintRegistryByInsurer() { return RunHdItmReport(&TDtMdOssidRslt::OpenOssidPlanFactDS); }
bool TOssidIntfObj::PrintRegistryByVisit() { return RunHdItmReport(&TDtMdOssidRslt::OpenOssidPlanFactLstDS); }
bool TOssidIntfObj::PrintRegistryGrouped() {
  return Run([this] {
    const QList<int> groups = ExecPrmRepGrp(nullptr);
    TClientDataSet* ds = FDtMdOssidRslt->OpenOssidAccUslDS(FReestrPrm->AccIdSet.Get(), FReestrPrm->IsInsCmpChecked,
                                                           groups, FReestrPrm->InsCmpIdSet.Get());
    // False also when the dataset did not print (a missing or unfitting template).
    const bool printed = PrintSel(ds);
    // The result is kept first, so the build handler and the selection dataset are cleared also
    // when PrintSel gives false. Both belong to the output module, which the other reports use as
    // well.
    FDtMdOssidRslt->frxReport.OnManualBuild = nullptr;
    FDtMdOssidRslt->clDSSel.Close();
    return printed;
  });
}

// The single steps of the calculation over the chosen header items.
bool TOssidIntfObj::RunHdItmStep(const std::function<bool(const QString&)>& step) {
  // The list is parsed into integers and joined again, so the step receives only numbers and
  // commas: 7 and 12 become "7,12". A list that cannot be parsed throws before the step is called.
  return Run([this, step] {
    QStringList ids;
    for (qint64 id : OssidHdItmIds()) ids << QString::number(id);
    return step(ids.join(QLatin1Char(',')));
  });
}
bool TOssidIntfObj::SetRegistryKind() {
  return RunHdItmStep([this](const QString& ids) { return FDtMdOssidIB->SetOssidTpLst(ids); });
}
bool TOssidIntfObj::SetRegistryPrice() {
  // Cleared before Run, so a refused call does not leave the errors of an earlier one behind.
  FPriceErrors.clear();
  return RunHdItmStep([this](const QString& ids) {
    const bool ok = FDtMdOssidIB->SetPriceLst(ids, FPriceErrors);
    // Asked whatever ok is, since a step may succeed as a whole and still list errors. The answer
    // and a missing template change nothing in the result.
    if (!FPriceErrors.isEmpty() &&
        AskYesNo(QStringLiteral("В процессе подстановки цены обнаружены ошибки. Просмотреть?"))) {
      QString path, err;
      // The template is looked for only now, when the prices have been dealt with; without it the
      // list is not shown, but the step's outcome stands.
      if (FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err))
        TDtMdMsgLog().ShowMsgLst(path, QStringLiteral("Список ошибок при подстановке цены"), FPriceErrors);
      else
        ShowErrorMsg(err);
    }
    return ok;
  });
}
bool TOssidIntfObj::CorrRegistryRounding() {
  return RunHdItmStep([this](const QString& ids) {
    int cents = 0, rows = 0;
    const bool ok = FDtMdOssidIB->CorrRoundingLst(ids, cents, rows);
    // Both counts are written back for the host even when ok is false. If Run refuses or the step
    // throws, the block keeps its former values.
    FReestrPrm->CorrCentCnt = cents;
    FReestrPrm->CorrRowCnt = rows;
    return ok;
  });
}
bool TOssidIntfObj::SetAccountKind() {
  // As in SetRegistryKind, the result is all the host gets: no counts go into the block and no
  // error list is offered.
  return RunHdItmStep([this](const QString& ids) { return FDtMdOssidIB->SetAccTpLst(ids); });
}
