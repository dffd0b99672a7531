#pragma once
// The launcher of the registry operations of the registry library
// (OSSID.DLL), 0 to 19: calculation, substitutions, exchange files, invoice
// items and registry prints. Some operations first ask their parameters in a
// dialog of the report-parameter library (ZEPHRIN.DLL); inputs and results
// travel in gReestrPrm.
#include <QVariant>
#include <cstdint>

class TIBDatabase;
struct TReestrPrm;

enum class TOssidRunResult : std::uint8_t {
  Done,       // the operation ran and did not report a failure
  Cancelled,  // its parameter dialog was not confirmed
  Failed,     // refused, a library, export or template missing, or the operation failed
};

// Runs operation op on database's connection (prm is handed to the library
// as it is; the registry window passes Null). TReestrPrm.LPUId is set to the
// active institution and TReestrPrm.OutFileName cleared before each launch.
TOssidRunResult OssidRunOp(TIBDatabase* database, std::uint8_t op, int helpContext, const QVariant& prm = QVariant());

// Operations 14 to 19: the full path of the operation's template of the
// Report folder into prm.RepFileName (true), or the box "Файл отчета: %s не
// найден" (false). Any other operation: true, nothing written.
bool OssidReportTemplate(std::uint8_t op, TReestrPrm& prm);
