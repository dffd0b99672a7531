// The report sweep over every row of the standard-report launcher's table,
// each run through the launcher's own dispatch on the library's interface.
#include "ReportSweep.h"
#include "VantrelIntfObj.h"
#include "VantrelProc.h"

const TSweepLibrary& SweepLibrary() {
  static const TSweepLibrary lib{
      QStringLiteral("Vantrel"),
      [](int row) { return row > 255 ? -1 : VantrelReportOp(std::uint8_t(row)); },
      [](int row, TReportPrm& prm) { return VantrelReportTemplate(std::uint8_t(row), prm); },
      [](TReportPrm* prm, TDBHandle db, int op) {
        TIntfPtr<IntfVantrel> intf;
        auto* obj = new TVantrelIntfObj(prm);
        obj->AddRef();
        *intf.Out() = obj;
        obj->SetHelpContext(7);
        obj->SetDBHandle(db);
        return VantrelRunOp(obj, op);
      }};
  return lib;
}

INSTANTIATE_TEST_SUITE_P(Vantrel, ReportSweep, ::testing::ValuesIn(SweepRows()), ReportSweep::RowName);
