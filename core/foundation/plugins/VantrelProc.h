#pragma once
// The standard-report launcher: every standard report is started by its
// code (0 to 71). The template is resolved first; then the standard-report
// library (VANTREL.DLL) and, for most codes, the report-parameter library
// (ZEPHRIN.DLL) are bound, and the report's dialog and operation alternate
// until the user is done.
#include <QString>
#include <cstdint>

class IntfVantrel;
class TIBDatabase;
struct TReportPrm;

// False when the launch was refused or the template is missing. Codes 37,
// 38, 39 and 45 give the result of their last report (true when none ran);
// every other case true (also when the user cancels or a library is missing).
bool VantrelRunReport(TIBDatabase* database, std::uint8_t code, int helpContext, const QString& text = QString());

// Puts the full path of the code's template in the Report folder into
// prm.RepFileName (with the fall-back to the part before the first "_").
// True when found or when the code has no template (40, 55, above 71, and
// 10 with a form-039 variant other than 0 or 1: RepFileName unchanged);
// false after the error box "Файл отчета: %s не найден".
bool VantrelReportTemplate(std::uint8_t code, TReportPrm& prm);

// The report operation (NNN of RunReportNNN, the slot of IntfVantrel) that
// the code runs; -1 for a code above 71.
int VantrelReportOp(std::uint8_t code);
// Runs operation op (RunReportNNN) of the library's interface as the
// launcher does; its result, false for an operation the interface lacks.
bool VantrelRunOp(IntfVantrel* v, int op);
