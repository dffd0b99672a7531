#pragma once
// The user-report launcher: every user report is started by its number
// (0 to 182). The template is resolved first; then the user-report library
// (BRINDLE.DLL) and the report-parameter library (ZEPHRIN.DLL) are bound and
// the report's dialog and operation alternate until the user is done.
#include <QString>
#include <cstdint>

class IntfBrindle;
class TIBDatabase;
struct TReportPrm;

// False when the launch was refused (the program waits to close, or another
// user report is being built: the information box "Отчет уже формируется.
// Дождитесь окончания его формирования!") or the template is missing; true
// otherwise (also when the user cancels, or a library is missing).
bool BrindleRunReport(TIBDatabase* database, std::uint8_t kind, int helpContext, const QString& text);

// Puts the full path of the report's template into prm.RepFileName: first
// in the Report sub-folder of the active institution's code, then in the
// Report folder, with the fall-back to the part before the first "_". True
// when found or when the report has no template (RepFileName unchanged);
// false after the error box "Файл отчета: %s не найден".
bool BrindleReportTemplate(std::uint8_t kind, TReportPrm& prm);

// The report operation (NNN of RunReportNNN of IntfBrindle) that the report
// runs; -1 for a number above 182.
int BrindleReportOp(std::uint8_t kind);
// Runs operation op (RunReportNNN) of the library's interface as the
// launcher does; its result (true for 67, which gives none), false for an
// operation the interface lacks.
bool BrindleRunOp(IntfBrindle* b, int op);
