#pragma once
// The launcher of the service operations (PELLORA.DLL), 0 to 36.
#include <QString>
#include <cstdint>
#include <functional>

class TIBDatabase;

// Runs service operation op on the connection of database; the result is
// the operation's where it gives one, else 1 (also when a library is
// missing); 0 when the start is refused (its kind held, or another
// operation running), so that no success is told after a refusal.
std::uint8_t PelloraRunOp(TIBDatabase* database, std::uint8_t op, int helpContext, const QString& text);

// Operations 8 and 9 ask a code through InputQuery of DTools2Msg.h.
