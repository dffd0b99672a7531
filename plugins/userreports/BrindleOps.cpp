// The report operations: the refusal of an object that is not attached, the
// special steps of some slots, the slot's runner, and the template-only
// show of slot 67.
#include "AppHandlers.h"
#include "AppType.h"
#include "BrindleIntfObj.h"
#include "DMBrindle.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QDir>

namespace {
const QString cNotAttached = QStringLiteral("Библиотека отчетов не подключена к базе данных");

QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Slot 11: the values of the report class as name=value lines.
QStringList PrmLines11(const TReportPrm& p) {
  // One name=value string for each entry, in this fixed order. LPUId falls back to -1 when gGlbVar
  // is null; the dates pass through PrmToDate before they become text, and the flags are written
  // as 1 or 0.
  return {
      QStringLiteral("RepFileName=%1").arg(p.RepFileName.Get()),
      QStringLiteral("LPUId=%1").arg(gGlbVar ? gGlbVar->LpuId : -1),
      QStringLiteral("DtBeg=%1").arg(DateToStr(PrmToDate(p.DtBeg))),
      QStringLiteral("DtEnd=%1").arg(DateToStr(PrmToDate(p.DtEnd))),
      QStringLiteral("IsPrmDoctChecked=%1").arg(Flag(p.IsPrmDoctChecked)),
      QStringLiteral("DoctIdSet=%1").arg(p.DoctIdSet.Get()),
      QStringLiteral("IsPrmCntrctDurationChecked=%1").arg(Flag(p.IsPrmCntrctDurationChecked)),
      QStringLiteral("CntrctDurationId=%1").arg(p.CntrctDurationId),
      QStringLiteral("IsPrmUslChecked=%1").arg(Flag(p.IsPrmUslChecked)),
      QStringLiteral("UslIdSet=%1").arg(p.UslIdSet.Get()),
      QStringLiteral("IsPrmUserChecked=%1").arg(Flag(p.IsPrmUserChecked)),
      QStringLiteral("UserIdSet=%1").arg(p.UserIdSet.Get()),
      QStringLiteral("IsShowColumnHeader=%1").arg(Flag(p.IsShowColumnHeader)),
  };
}

// Slot 131: the spreadsheet proposed by the age group of the list.
QString ProposedChronFile(std::int16_t ageGrpMode) {
  // With no private directory configured, the PrivDir folder under the user's home is used. The
  // path is only joined here; the folder is not created.
  const QString dir = gPrivDir.isEmpty() ? QDir::homePath() + QStringLiteral("/PrivDir") : gPrivDir;
  if (ageGrpMode == 0 || ageGrpMode == 2) return QDir(dir).filePath(QStringLiteral("PrsLstChron.xlsx"));
  if (ageGrpMode == 1 || ageGrpMode == 3) return QDir(dir).filePath(QStringLiteral("PrsLstChronChild.xlsx"));
  // A mode outside 0..3 gives an empty proposal, so the file name prompt of slot 131 opens blank.
  return QString();
}

// A value of spaces alone counts as empty too, because the text is trimmed first.
bool IsEmptySetting(const QVariant& value) { return VarIsNull(value) || value.toString().trimmed().isEmpty(); }
}  // namespace

// Fills FArgs for the runner that RunSlot calls next. False means the operation ends before its
// runner starts, either after a message or silently; slots without a case go on with the defaults
// and the show flag.
bool TBrindleIntfObj::Prepare(int slot) {
  const TReportPrm& p = *FReportPrm;
  // The object is reused between operations, so the arguments start afresh; otherwise a workbook
  // name left by slot 131 could reach a later run.
  FArgs = TBrindleSlotArgs();
  FArgs.Show = p.IsShowPrmDlg;
  switch (slot) {
    case 11: FArgs.PrmLines = PrmLines11(p); break;
    // Either answer lets the report go on; it only sets CalcSaldo.
    case 18: FArgs.CalcSaldo = AskYesNoDefNo(QStringLiteral("Выполнить расчет сальдо договоров?")); break;
    case 49:
      // A null gGlbVar is reported like the unset code -1, and returning here also protects the
      // dereference in the next check.
      if (!gGlbVar || gGlbVar->UslgrpCdAmbul == -1) {
        ShowErrorMsg(QStringLiteral("Не указано значение Код группы услуг Амбулаторно-поликлинической помощи "
                                    "(см. Сервис->Константы...)"));
        return false;
      }
      if (IsEmptySetting(gGlbVar->DschCdFirstSet)) {
        ShowErrorMsg(QStringLiteral("Не указано значение Список Код Характ Заболев (+) (см. Сервис->Константы...)"));
        return false;
      }
      break;
    case 56: case 57: case 58: case 59: case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 68:
      // An empty suffix is passed on as a null variant, not as an empty string.
      FArgs.PrsCrdSuffCd = p.PrsCrdSuffCd.IsEmpty() ? VarNull() : QVariant(p.PrsCrdSuffCd.Get());
      break;
    case 71:
      FArgs.SecondPart = p.IsCompositeReport;
      break;
    case 72:
      FArgs.SecondPart = p.IsShowPrmDlg;
      FArgs.Show = true;
      break;
    case 73: case 74:
      // These slots need a case, and without one they stop with no message. Slot 75 accepts the
      // same situation and runs with -1.
      if (p.PrsSlId.IsNull) return false;
      FArgs.PrsSlId = int(p.PrsSlId.Value);
      break;
    case 75: FArgs.PrsSlId = p.PrsSlId.IsNull ? -1 : int(p.PrsSlId.Value); break;
    case 107:
      // Only the years are compared: December 2023 to January 2024 is refused, January to December
      // 2024 passes.
      if (PrmToDate(p.DtBeg).year() != PrmToDate(p.DtEnd).year()) {
        ShowErrorMsg(QStringLiteral("Значение года у начальной и конечной дат должно быть одинаково"));
        return false;
      }
      break;
    case 131: {
      FArgs.XlsFileNameProposed = ProposedChronFile(p.PrsLstChronKnd);
      QString name = FArgs.XlsFileNameProposed;
      // Cancelling does not stop the report: XlsFileName stays empty and the runner takes its
      // preview path. Confirming a blank name has the same effect after trimming.
      if (InputQuery(QStringLiteral("Подготовка отчета"),
                     QStringLiteral("Если необходимо вывести отчет в файл MS Excel, то введите имя файла и нажмите OK"),
                     name))
        FArgs.XlsFileName = name.trimmed();
      break;
    }
    default: break;
  }
  return true;
}

bool TBrindleIntfObj::RunSlot(int slot) {
  try {
    // Readiness is tested before Prepare, which dereferences FReportPrm at once.
    if (!Ready()) throw Exception(cNotAttached);
    if (!Prepare(slot)) return false;
    const auto run = FSlots.find(slot);
    // A number with no entry and an entry holding an empty function end in the same error. The
    // lookup comes after Prepare, so a slot's questions are asked first.
    if (run == FSlots.end() || !run->second) throw Exception(QStringLiteral("Отчет недоступен: %1").arg(slot));
    const bool result = run->second(*this);
    if (slot == 131 && result && !FArgs.XlsFileName.isEmpty())
      ShowInfoMsg(QStringLiteral("Файл %1 успешно сформирован").arg(FArgs.XlsFileName));
    return result;
  } catch (const std::exception& e) {
    // Nothing may leave the library: the host's handler shows the error.
    AppHandleException(nullptr, e);
    // The caller gets the same false for a handled error as for a refusal in Prepare or a runner
    // that returned false.
    return false;
  }
}

// Bypasses Prepare and the slot table: the template is loaded into the data module's own report
// and shown whatever the show flag says, and no result is returned.
void TBrindleIntfObj::RunReport067() {
  try {
    if (!Ready()) throw Exception(cNotAttached);
    TfrxReport& report = *FDtMdBrindle->frxReport;
    report.LoadFromFile(FReportPrm->RepFileName.Get());
    report.ShowReport(true);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}
