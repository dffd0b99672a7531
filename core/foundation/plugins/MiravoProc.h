#pragma once
// The launcher of the medical-record operations (MIRAVO.DLL), 0 to 6. The
// interface is created by the first call and kept until the program
// closes; whoever frees the library releases it first.
#include "IntfMiravo.h"

class QObject;
class TIBDatabase;

// Runs operation op for the calling window (which receives WM_USER+4 when
// the operation changed what it shows); always true.
bool MiravoRunOp(QObject* form, TIBDatabase* database, std::uint8_t op, int helpContext);

// The kept interface, or null.
IntfMiravo* MiravoIntf();
// Releases the kept interface, then frees the library.
void MiravoFree();
