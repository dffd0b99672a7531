#pragma once
// The Firebird root folder of the installation: firebird.conf with
// "ServerMode = SuperClassic" (so several programs share one embedded
// database file), links to the system engine's plug-ins and a copy of intl/.
// SetFirebirdRoot points FIREBIRD at it; every program calls it at its start,
// before the client library is first used. An FIREBIRD already set is kept.
#include <QString>

// Finds the root folder ("firebird" beside the program's Bin folder, or in
// the build's dist folder for the tests) and sets FIREBIRD. Returns the
// folder in use, empty when none was found (the system's default applies).
QString SetFirebirdRoot();

// The top folder of the installation (the parent of Bin), or the build's
// dist folder for a program in the build tree; empty when not found.
QString DistDir();
