#pragma once
// Creating the report-parameter interface (ZEPHRIN.DLL) for a launcher or a
// work window, and its custom dialog.
#include "IntfZephrin.h"

#include <initializer_list>

class TIBDatabase;

// The interface on gReportPrm and gReestrPrm; intf stays empty when the
// library or its export is missing. The caller then sets the help context,
// the connection and the text itself.
void ZephrinIntfCreate(void*& handle, TIntfPtr<IntfZephrin>& intf);
// The interface on reportPrm with extra in the registry block's place (the
// work windows pass null), then SetDBHandle with the connection of database
// and SetHelpContext. Neither tests nor sets the launch flags.
void ZephrinIntfCreateDb(TIBDatabase* database, int helpContext, TReportPrm* reportPrm, TReestrPrm* extra,
                         void*& handle, TIntfPtr<IntfZephrin>& intf);
// The custom dialog with the frame kinds in the given order.
int ZephrinShowCustomDlg(IntfZephrin* intf, int helpContext, std::initializer_list<std::uint8_t> kinds,
                         bool showCloseBox);
