#pragma once
// The launcher of the system-functions library (KESTRIN.DLL): 0 the about
// box, 2 the update check (the published version into gSysPrm.NewVersion);
// any other operation loads and frees the library only. The library is
// loaded for each call and freed afterwards.
#include <cstdint>

class TIBDatabase;

// Always true; refuses while the program waits to close, leaving the busy
// flag clear. Unlike the other launchers it sends no close-wait message.
bool KestrinRunOp(TIBDatabase* database, std::uint8_t op, int helpContext);
