// The report sweep over every row of the user-report launcher's table,
// each run through the launcher's own dispatch on the library's interface.
#include "BrindleIntfObj.h"
#include "BrindleProc.h"
#include "ReportSweep.h"

const TSweepLibrary& SweepLibrary() {
  static const TSweepLibrary lib{
      QStringLiteral("Brindle"),
      [](int row) { return row > 255 ? -1 : BrindleReportOp(std::uint8_t(row)); },
      [](int row, TReportPrm& prm) { return BrindleReportTemplate(std::uint8_t(row), prm); },
      [](TReportPrm* prm, TDBHandle db, int op) {
        TIntfPtr<IntfBrindle> intf;
        auto* obj = new TBrindleIntfObj(prm);
        obj->AddRef();
        *intf.Out() = obj;
        obj->SetHelpContext(7);
        obj->SetDBHandle(db);
        return BrindleRunOp(obj, op);
      }};
  return lib;
}

INSTANTIATE_TEST_SUITE_P(Brindle, ReportSweep, ::testing::ValuesIn(SweepRows()), ReportSweep::RowName);
