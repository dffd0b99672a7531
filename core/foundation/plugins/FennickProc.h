#pragma once
// The launcher of the cash-register operations (FENNICK.DLL), 0 to 5: X
// report, Z report, receipt, reprint by document number, driver settings,
// exchange statistics. The library is freed after every call.
#include <cstdint>

class TIBDatabase;
struct TCashCheck;

std::uint8_t FennickRunOp(TIBDatabase* database, std::uint8_t op, TCashCheck* check, int helpContext);
