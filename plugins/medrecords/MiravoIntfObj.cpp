/*
 * Implements the library's interface object: it builds the services over one database object,
 * takes the host's connection, and runs editing, testing, printing and closing on the host's
 * parameter block. SetDBHandle() has to come before the calls that query the database. The record
 * operations share a pattern: a person, a record and a map live on the stack, the map works on the
 * record, and a window or a printer borrows them for the length of the call. The destructor ends
 * the library's transactions before it closes the connection and frees the services.
 */
#include "MiravoIntfObj.h"

#include <QApplication>
#include <memory>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "DMAddr.h"
#include "DMEPMRTpEdt.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "EPMREdt.h"
#include "EPMRTest.h"
#include "EPMRTpEdt.h"
#include "EPMRWriteEdt.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInApp.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnEPMRPrint.h"
#include "UnEPMRTp.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnRepEPMRTp.h"
#include "VarUtils.h"

namespace {
constexpr std::int32_t cMiravoMrOk = 1;
constexpr std::int32_t cMiravoMrCancel = 2;
// The host gets 1 for an accepted dialog and 2 for any other ending, not Qt's own codes.
std::int32_t miravoModalResult(int exec) { return exec == QDialog::Accepted ? cMiravoMrOk : cMiravoMrCancel; }

// Gives the first column of the first row. No row and a NULL column both come back as a null
// variant, so callers need a single VarIsClear() test.
QVariant miravoValue(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  TIBSQL* q = db->RunShared(sql, params, false);
  QVariant v = VarNull();
  if (!q->Eof() && !q->Fields(0).IsNull()) v = q->Fields(0).AsVariant();
  q->Close();
  return v;
}
}  // namespace

TMiravoIntfObj::TMiravoIntfObj(TSysPrm* sysPrm, TEPMCPrm* epmcPrm, TReportPrm* reportPrm)
    : FSysPrm(sysPrm), FEPMCPrm(epmcPrm), FReportPrm(reportPrm) {
  // An error is reported and not passed on, so the object exists even when only some of its parts
  // were made. That is why the destructor and SetDBHandle() test the pointers.
  try {
    FDatabase = std::make_unique<TIBDatabase>();
    FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FDatabase.get());
    GlbVarGet(FDtMdObj.get());
    FDtMdAddr = std::make_unique<TDtMdAddr>(nullptr, FDtMdObj.get());
    gDtMdAddr = FDtMdAddr.get();
    FDtMdLookup = std::make_unique<TDtMdLookup>(nullptr, FDtMdObj.get());
    gDtMdLookup = FDtMdLookup.get();
    FDtMdValidate = std::make_unique<TDtMdValidate>(nullptr, FDtMdObj.get());
    gDtMdValidate = FDtMdValidate.get();
    FAppProcObj = std::make_unique<TAppProcObj>(FDtMdObj.get());
    FDtMdImage = std::make_unique<TDtMdImage>();
    FDtMdImage->LoadImages();
    if (FSysPrm) {
      gScaleNum = FSysPrm->ScaleNum;
      gScaleDen = FSysPrm->ScaleDen;
    }
    // The settings come from the block's private folder only; a missing file gives the defaults.
    if (FEPMCPrm && gPrivVar) {
      const QString dir = FEPMCPrm->PrivDir.Get();
      if (!dir.isEmpty()) gPrivVar->Load(dir + QStringLiteral("/PRIVVARS.INI"));
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

TMiravoIntfObj::~TMiravoIntfObj() {
  try {
    // What the library left open is rolled back before it lets go of the
    // shared connection (the host's own transactions are not its to end).
    if (FDtMdObj && FDtMdObj->IBTrWrite()->InTransaction()) FDtMdObj->IBTrWrite()->Rollback();
    if (FDtMdObj && FDtMdObj->IBTrRead()->InTransaction()) FDtMdObj->IBTrRead()->Commit();
    if (FDatabase && FDatabase->Connected()) FDatabase->Close();
    // A global is cleared only while it still points at this object's service; if another instance
    // has put its own there, that one stays.
    if (gDtMdAddr == FDtMdAddr.get()) gDtMdAddr = nullptr;
    if (gDtMdLookup == FDtMdLookup.get()) gDtMdLookup = nullptr;
    if (gDtMdValidate == FDtMdValidate.get()) gDtMdValidate = nullptr;
    // The services were built on FDtMdObj, and that on FDatabase, so they are freed in this
    // direction; the reverse would leave them with dangling pointers.
    FDtMdImage.reset();
    FDtMdValidate.reset();
    FDtMdLookup.reset();
    FDtMdAddr.reset();
    FAppProcObj.reset();
    GlbVarFree();
    FDtMdObj.reset();
    FDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  // Stands after the handler, so the host is still adopted while an error in the teardown is
  // reported, and it is released even then.
  PlugInReleaseHost(true);
}

void TMiravoIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    if (!FDatabase) throw Exception(QStringLiteral("Библиотека ЭПМЗ не создана"));
    FDBHandle = handle;
    std::optional<int> lpu;
    if (gPrivVar) lpu = gPrivVar->LPUId;
    if (!handle) throw Exception(QStringLiteral("Не задано соединение с базой данных"));
    FDatabase->SetHandle(handle);
    if (!FDatabase->Connected()) FDatabase->Open();
    // The user can be asked for only once the connection is open.
    if (FEPMCPrm) FEPMCPrm->UserId = FAppProcObj->GetCurUserId();
    if (gGlbVar->LoadSysKeys()) {
      // SetLpu() goes before LoadLpuKeys(), which is given the LpuId that stands in gGlbVar by
      // then.
      if (lpu) gGlbVar->SetLpu(*lpu);
      gGlbVar->LoadLpuKeys(gGlbVar->LpuId);
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

std::int32_t TMiravoIntfObj::EditEPMRTp(TEPMCPrm* prm) {
  // A template that does not exist cannot be loaded: no window, result 0.
  if (prm->EPMRTpId != -1 && VarIsClear(miravoValue(FDtMdObj.get(), QStringLiteral("SELECT EPMRTP_ID FROM EPMRTP WHERE EPMRTP_ID = :TP"),
                                                    {{"TP", prm->EPMRTpId}}))) {
    prm->EPMRTpPrmId = -1;
    ShowErrorMsg(QStringLiteral("Шаблон ЭПМЗ с Id: %1 не найден!").arg(prm->EPMRTpId));
    return 0;
  }
  return ExecEPMRTpEdt(prm, FDtMdObj.get());
}

bool TMiravoIntfObj::DelEPMRTp(TEPMCPrm* prm) {
  // Declared before the module that points to it, so it is destroyed after it.
  TEPMRTpFixFieldLst fixFields(true);
  TDtMdEPMRTpEdt dm(nullptr, FDtMdObj.get(), &fixFields);
  return dm.DeleteTemplate(prm->EPMRTpId);
}

std::int32_t TMiravoIntfObj::EditEPMR(TEPMCPrm* prm) {
  // The window holds plain pointers to the person, record and map. It is created last and so
  // destroyed first, before they go.
  TPerson person(FDtMdObj.get());
  person.SetId(prm->PrsId);
  person.LoadOnDate(QDate::currentDate());
  TEPMR r;
  r.Id = prm->EPMRId;
  r.EPMRTpId = prm->EPMRTpId;
  // An empty set is replaced by "-1", so the record is not given an empty id list.
  r.EPMRTpItmIdSet = prm->EPMRTpIdSet.Get().isEmpty() ? QStringLiteral("-1") : prm->EPMRTpIdSet.Get();
  r.DtTmBeg = PrmToDateTime(prm->EPMRDt);
  r.UserId = prm->UserId;
  r.VisMdId = prm->VisMdCd;
  r.PrsCsId = prm->EPMRCtxId1;
  r.PrsUslId = prm->EPMRCtxId3;
  r.LinkKind = prm->EPMRKnd;
  r.Person = &person;
  TEPMRMap map(FDtMdObj.get(), &r);
  auto w = std::make_unique<TfrmEPMREdt>(PlugInHostWindow(), FDtMdObj.get());
  w->SetEPMR(&r);
  w->SetEPMRMap(&map);
  const int exec = w->exec();
  // A record saved with "Применить" keeps its id, whatever the window's end.
  prm->EPMRId = r.Id;
  return miravoModalResult(exec);
}

// Tries a template out with a record of id -1 and a person that is never loaded; nothing is
// written back into the block.
std::int32_t TMiravoIntfObj::TestEPMRTp(TEPMCPrm* prm) {
  TPerson person(FDtMdObj.get());
  TEPMR r;
  r.Id = -1;
  r.EPMRTpId = prm->EPMRTpId;
  r.Person = &person;
  TEPMRMap map(FDtMdObj.get(), &r);
  auto w = std::make_unique<TfrmEPMRTest>(PlugInHostWindow(), FDtMdObj.get());
  w->SetEPMR(&r);
  w->SetEPMRMap(&map);
  return miravoModalResult(w->exec());
}

// The person is loaded as of the record's date, where EditEPMR() takes today's. A failed load
// shows its message but still returns 1, so the result does not tell whether anything was printed.
std::int32_t TMiravoIntfObj::PrintEPMR(TEPMCPrm* prm) {
  TPerson person(FDtMdObj.get());
  person.SetId(prm->PrsId);
  person.LoadOnDate(PrmToDateTime(prm->EPMRDt).date());
  TEPMR r;
  r.EPMRTpId = prm->EPMRTpId;
  r.Id = prm->EPMRId;
  r.DtTmBeg = PrmToDateTime(prm->EPMRDt);
  r.Person = &person;
  TEPMRMap map(FDtMdObj.get(), &r);
  map.LoadTpFixFields();
  QString message;
  if (map.LoadEPMR(message)) {
    TEPMRPrint print(FDtMdObj.get(), -1, &map, &r);
    print.Execute();
  } else {
    ShowErrorMsg(message);
  }
  return 1;
}

// Returns 1 also when the report file is not found or the report fails; the user is told by
// message.
std::int32_t TMiravoIntfObj::PrintEPMRTp(TEPMCPrm* prm) {
  QString path, err;
  if (!GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), QStringLiteral("EPMRTp.fr3"), path, err)) {
    ShowErrorMsg(err);
    return 1;
  }
  try {
    TRepEPMRTp rep(path, prm->EPMRTpId, FDtMdObj.get());
    rep.Run(true);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  return 1;
}

// Returns 1 only after a successful save. A failed template query or load, Cancel in the dialog, a
// refused check and a failed save all give 0.
std::int32_t TMiravoIntfObj::CloseEPMR(TEPMCPrm* prm) {
  TEPMR r;
  r.Id = prm->EPMRId;
  // The record's own template: its fixed fields are flagged, so the save
  // writes their values back instead of dropping them.
  try {
    const QVariant tp = miravoValue(FDtMdObj.get(), QStringLiteral("SELECT EPMRTP_ID FROM EPMR WHERE EPMR_ID = :ID"), {{"ID", r.Id}});
    // The block's template is the fallback when the record has no row or no template.
    r.EPMRTpId = VarIsClear(tp) ? prm->EPMRTpId : tp.toInt();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return 0;
  }
  TEPMRMap map(FDtMdObj.get(), &r);
  map.LoadTpFixFields();
  QString message;
  if (!map.LoadEPMR(message)) {
    ShowErrorMsg(message);
    return 0;
  }
  if (!ExecEPMRWriteEdt(PlugInHostWindow(), &r)) return 0;
  // Comes after the dialog, when the record already holds the chosen end.
  if (!map.CheckCanSave()) return 0;
  // Save() gets a local copy, so the id in the caller's block is not changed through it.
  int id = r.Id;
  return map.Save(id) ? 1 : 0;
}
