#pragma once
// The program's hold of the validation library Garvio: one interface, bound
// at start-up to the global TVarPrm and the program's connection, released
// when the main window goes; and the check every institution id field runs.
#include "IntfGarvio.h"

class TIBDatabase;

// The bound interface, or none. Settable: a test or another module may put
// its own object there (*gGarvioIntf.Out() = obj, holding one reference).
extern TIntfPtr<IntfGarvio> gGarvioIntf;

// Calls the library's export (the program passes CREATEGARVIOINTF, which it
// links) with the program's window, exception handler, icon, title and
// gVarPrm, keeps the interface in gGarvioIntf and hands it the connection.
void GarvioIntfCreate(TCreateGarvioIntf create, TIBDatabase* database);
void GarvioIntfRelease();

// Resets gVarPrm, puts the id into it and validates it as required; the
// block then holds the institution's code, name and region. A refusal
// raises Exception with the library's message; so does a missing binding.
void GarvioValidateLPU(int lpuId);
