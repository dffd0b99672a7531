/*
 * Binds ZEPHRIN.DLL through one shared routine that finds the creating export and lets it fill the
 * caller's interface pointer. One entry passes the global parameter blocks; the other passes the
 * caller's blocks and then sets connection and help context.
 */
#include "ZephrinProc.h"

#include "DllProc.h"
#include "IBDatabase.h"
#include "OssidPrm.h"
#include "RepPrm.h"

#include <vector>

namespace {
void Create(TReportPrm* reportPrm, TReestrPrm* reestrPrm, void*& handle, TIntfPtr<IntfZephrin>& intf) {
  // Emptied before the lookup, so a missing library or export leaves intf empty and not holding an
  // earlier interface.
  intf.Reset();
  auto create = reinterpret_cast<TCreateZephrinIntf>(
      DllGetProc(handle, QStringLiteral("ZEPHRIN.DLL"), QLatin1String(cCreateZephrinIntf)));
  if (create) CallPlugInExport(create, intf.Out(), reportPrm, reestrPrm);
}
}  // namespace

void ZephrinIntfCreate(void*& handle, TIntfPtr<IntfZephrin>& intf) { Create(&gReportPrm, &gReestrPrm, handle, intf); }

void ZephrinIntfCreateDb(TIBDatabase* database, int helpContext, TReportPrm* reportPrm, TReestrPrm* extra,
                         void*& handle, TIntfPtr<IntfZephrin>& intf) {
  Create(reportPrm, extra, handle, intf);
  if (!intf) return;
  intf->SetDBHandle(database ? database->Handle() : nullptr);
  intf->SetHelpContext(helpContext);
}

int ZephrinShowCustomDlg(IntfZephrin* intf, int helpContext, std::initializer_list<std::uint8_t> kinds,
                         bool showCloseBox) {
  const std::vector<std::uint8_t> list(kinds);
  return intf->ShowCustomDlg(helpContext, list.data(), std::int32_t(list.size()), showCloseBox);
}
