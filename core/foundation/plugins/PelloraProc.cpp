#include "PelloraProc.h"

#include "AppType.h"
#include "DTools2Msg.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "IntfPellora.h"
#include "OperationLock.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "ZephrinProc.h"

#include <functional>
#include <type_traits>


namespace {

// The one-line input box of operations 8 and 9, starting empty.
bool InputText(const QString& caption, const QString& prompt, QString& value) {
  value.clear();
  return InputQuery(caption, prompt, value);
}

// Operations that ask their parameters through the report-parameter library.
bool NeedsZephrin(std::uint8_t op) {
  return (op >= 3 && op <= 6) || op == 14 || op == 15 || op == 20 || (op >= 22 && op <= 34);
}

class TPelloraOps {
public:
  TPelloraOps(TIBDatabase* db, std::uint8_t op, IntfPellora* p, IntfZephrin* z, int helpContext)
      : Db(db), Op(op), P(p), Z(z), HelpContext(helpContext) {}

  // The operation's result; 0 when its lock was refused.
  std::uint8_t Run() {
    const std::uint8_t result = Dispatch(Op);
    return FRefused ? 0 : result;
  }

private:
  std::uint8_t Dispatch(std::uint8_t op) {
    if (NeedsZephrin(op) && !Z) return 1;
    switch (op) {
      case 0: return Locked([&] { return P->LoadRefStd(); });
      case 1: Repeat([&] { return P->ShowDlgPersLstExportDBF(); }, Do([&] { P->ExportPrsLst(); })); return 1;
      case 2: Repeat([&] { return P->ShowDlgExportPrsLstLink(); }, [&] { return ExportPrsLink(); }); return 1;
      case 3: RepeatXml({9, 48, 57, 15}, [&] { P->ExportDspPlan(); }); return 1;
      case 4: RepeatXml({9, 15}, [&] { P->ExportDspPlanDeep(); }); return 1;
      case 5: RepeatXml({9, 48, 57, 15}, [&] { P->ExportDspObs(); }); return 1;
      case 6: RepeatXml({9, 48, 15}, [&] { P->ExportDspObsExt(); }); return 1;
      case 7: return Locked([&] { return P->UpdPrsScStDtEnd(); });
      case 8: return ByCode(QStringLiteral("Введите код социального статуса для подстановки:"), &IntfPellora::SetPrsScStByCd);
      case 9: return ByCode(QStringLiteral("Введите код социального статуса работающего пациента:"), &IntfPellora::CorrPrsScStWork);
      case 10: Repeat([&] { return P->ShowDlgDataCheck(); }, Do([&] { P->RunDataCheck(); })); return 1;
      case 11: if (P->ShowDlgUpdDSChar() == 1) Locked([&] { P->SetVisDSChar(); }); return 1;
      case 12: Locked([&] { P->SetVisMdExmTp(); }); return 1;
      case 13: Locked([&] { P->UpdAddrHouseNmb(); }); return 1;
      case 14: RepeatCustom({8, 46}, [&] { P->AddCntrctRealiz(); }); return 1;
      case 15: RepeatCustom({9}, [&] { P->SetVisPodr(); }); return 1;
      case 16: Locked([&] { P->SetPrsCrdNmbByPodr(); }); return 1;
      case 17: FormatSnils(); return 1;
      case 18: if (P->ShowDlgPrsUchLink() == 1) Locked([&] { P->LinkPrsUch(); }); return 1;
      case 19: if (P->ShowDlgRepPrm0() == 1) Locked([&] { P->ReplaceUslCd(); }); return 1;
      case 20: return ClearLogChange();
      case 21: Locked([&] { P->SendPrsEMail(); }); return 1;
      case 22: Repeat(Custom({30, 25}), [&] {
          SendPrsEMailBySex();
          return true;
        });
        return 1;
      case 23: RepeatCustom({9}, [&] { P->SetVisPrfMd(); }); return 1;
      case 24: RepeatCustom({9}, [&] { P->SetUslByUslGrp(); }); return 1;
      case 25: RepeatCustom({9}, [&] { P->SetPrsDspMonth(); }); return 1;
      case 26: RepeatCustom({22, 23}, [&] { P->SetStomUslByUET(); }); return 1;
      case 27: if (Z->ShowPrmLoadDBFToFDB() == 1) Locked([&] { P->LoadDBFFiles(); }); return 1;
      case 28: if (Z->ShowPrmLoadXMLToFDB() == 1) Locked([&] { P->LoadXMLFiles(); }); return 1;
      case 29: RepeatCustom({9}, [&] { P->SetUslUET(); }); return 1;
      case 30: RepeatCustom({9, 41, 46}, [&] { P->SetSpcOccur(); }); return 1;
      case 31: RepeatCustom({9, 50, 46}, [&] { P->SetVisGl(); }); return 1;
      case 32: RepeatCustom({9, 46, 33, 53}, [&] { P->SetRepPeriod(); }); return 1;
      case 33: RepeatCustom({9, 46}, [&] { P->SetVisPlace(); }); return 1;
      case 34: RepeatCustom({9}, [&] { P->SetPrsSlBreakRsn(); }); return 1;
      case 35: Locked([&] { P->SetPrsLPUAttach(); }); return 1;
      case 36: Locked([&] { P->FillAddrPlcFromReg(); }); return 1;
      default: return 1;
    }
  }

  // The work of one answer under its kind's lock (FindOperationLock), taken
  // after the dialog's OK and ended with the work, so no dialog or question
  // of the operation stands while it is held. A refusal (its box shown)
  // skips the work and ends the repeats.
  template <class Fn>
  std::uint8_t Locked(Fn fn) {
    const TOperationLockHold lock(Db, 'P', Op);
    if (lock.Refused()) {
      FRefused = true;
      return 0;
    }
    if constexpr (std::is_void_v<decltype(fn())>) {
      fn();
      return 1;
    } else {
      return fn();
    }
  }
  // Show the dialog; stop unless OK; run; stop when the block says close
  // after execute (a run that returns false skips that test) or the lock
  // was refused; again.
  void Repeat(const std::function<int()>& dialog, const std::function<bool()>& run) {
    while (!FRefused && dialog() == 1)
      if (run() && gReportPrm.IsCloseAfterExecute) break;
  }
  std::function<bool()> Do(std::function<void()> fn) {
    return [this, fn] {
      Locked(fn);
      return true;
    };
  }
  std::function<int()> Custom(std::initializer_list<std::uint8_t> kinds) {
    std::vector<std::uint8_t> list(kinds);
    return [this, list] { return Z->ShowCustomDlg(HelpContext, list.data(), std::int32_t(list.size()), true); };
  }
  void RepeatCustom(std::initializer_list<std::uint8_t> kinds, std::function<void()> run) {
    Repeat(Custom(kinds), Do(std::move(run)));
  }
  // The dispensary exports exist for XML only; another format shows the
  // dialog again without the close test.
  void RepeatXml(std::initializer_list<std::uint8_t> kinds, std::function<void()> run) {
    Repeat(Custom(kinds), [this, run] {
      if (gReportPrm.FileFormatShar != ffXML) {
        ShowInfoMsg(QStringLiteral("Для формата DBF вариант выгрузки не реализован."));
        return false;
      }
      Locked(run);
      return true;
    });
  }
  bool ExportPrsLink() {
    const bool all = gReportPrm.PrsLinkSelectMode != 0;
    switch (gReportPrm.FileFormatShar) {
      case ffDBF: P->ExportPrsLinkDBF(); break;
      case ffXML:
        if (all) ShowInfoMsg(QStringLiteral("Для формата XML вариант выбора \"Все\" не реализован."));
        else P->ExportPrsLinkXML();
        break;
      case ffCSV:
        if (all) ShowInfoMsg(QStringLiteral("Для формата CSV вариант выбора \"Все\" не реализован."));
        else P->ExportPrsLinkCSV();
        break;
    }
    return true;
  }
  std::uint8_t ByCode(const QString& prompt, bool (IntfPellora::*op)(const char*)) {
    QString code;
    if (!InputText(QStringLiteral("Подстановки профессии в социальный статус"), prompt, code) ||
        code.trimmed().isEmpty())
      return 1;
    return Locked([&] { return (P->*op)(code.toUtf8().constData()); });
  }
  void FormatSnils() {
    std::int32_t count = 0;
    bool done = false;
    Locked([&] { done = P->FormatSNILS(&count); });
    if (done)
      ShowInfoMsg(QStringLiteral("Форматирование СНИЛС успешно завершено, обновлено %1 записей").arg(count));
  }
  std::uint8_t ClearLogChange() {
    std::uint8_t result = 1;
    Repeat([&] { return Z->ShowDlgLogChange(); },
           [&] {
             result = Locked([&] { return P->ClearLogChange(); });
             return true;
           });
    return result;
  }
  void SendPrsEMailBySex() {
    if (gReportPrm.IsPrmDtCalcAge) Locked([&] { P->SendPrsEMailBySex(); });
    else ShowInfoMsg(QStringLiteral("Не указана дата для расчета возраста."));
  }

  TIBDatabase* Db;
  std::uint8_t Op;
  IntfPellora* P;
  IntfZephrin* Z;
  int HelpContext;
  bool FRefused = false;
};

}  // namespace

std::uint8_t PelloraRunOp(TIBDatabase* database, std::uint8_t op, int helpContext, const QString& text) {
  std::uint8_t result = 1;
  // An operation that writes rows runs once at a time per database: a start
  // while it runs, here or on another workstation, is refused before the
  // library. Nothing is held here: the kind is taken for each work call,
  // after its dialog (TPelloraOps::Locked).
  if (OperationLockBusy(database, 'P', op)) return 0;
  // A launch from inside another (its event processing) is refused before
  // any library object exists: the outer operation still runs in the
  // library and its shared data modules, which an inner one would replace.
  if (gIsProcRunning) {
    ShowInfoMsg(QStringLiteral("Выполняется другая операция. Дождитесь её завершения."));
    return 0;
  }
  {
    TProcRunGuard busy;
    if (LaunchRefusedWhileClosing()) return result;
    try {
      gReportPrm.LPUId = ActiveLpuId();
      auto create = reinterpret_cast<TCreateServiceIntf>(
          DllGetProc(gPlugInHandles[plPellora], QStringLiteral("PELLORA.DLL"), QLatin1String(cCreateServiceIntf)));
      if (create) {
        TIntfPtr<IntfPellora> pellora;
        CallPlugInExport(create, pellora.Out(), &gReportPrm);
        if (pellora) {
          pellora->SetHelpContext(helpContext);
          pellora->SetDBHandle(database ? database->Handle() : nullptr);
          HandDBLogin(database, [&](const char* name, const char* params) { pellora->SetDBLogin(name, params); });
          TIntfPtr<IntfZephrin> zephrin;
          if (NeedsZephrin(op)) {
            ZephrinIntfCreate(gPlugInHandles[plZephrin], zephrin);
            if (zephrin) {
              zephrin->SetHelpContext(helpContext);
              zephrin->SetDBHandle(database ? database->Handle() : nullptr);
              zephrin->SetPrmText(text.toUtf8().constData());
            }
          }
          result = TPelloraOps(database, op, pellora.Get(), zephrin.Get(), helpContext).Run();
        }
      }
    } catch (const std::exception& e) {
      LaunchFailed(e);
    }
  }
  if (gIsAppClosing || UnloadDllSet()) {
    DllFree(gPlugInHandles[plZephrin]);
    DllFree(gPlugInHandles[plPellora]);
  }
  NotifyCloseWaitWhenClosing();
  return result;
}
