#pragma once
// The launcher's decision: which program of the installed version's Bin
// folder to start, with which arguments, or the message that refuses it.
// An installation keeps the launcher and AppInit.ini (section Dir, key
// Version) in its Common folder and the programs in <Common>/../<Version>/Bin.
#include <QString>
#include <QStringList>

struct TLaunch {
  // Empty when the start goes ahead; else the text of the one message box.
  QString Message;
  QString Program;  // absolute path of the program file
  QStringList Args; // its argument list (never through a shell)
  QString BinDir;   // its working folder
};

// The marker file in the Common folder that blocks the main program's start.
inline const char* const cAppStartDisabledName = "AppStartDisabled.txt";

// args: the launcher's arguments without the program name; commonDir: the
// launcher's own folder; startBlocked: whether the marker file existed when
// the launcher started. The checks run in their order: the version, the Bin
// folder, the switch, the blocked start.
TLaunch ResolveLaunch(const QStringList& args, const QString& commonDir, bool startBlocked);
