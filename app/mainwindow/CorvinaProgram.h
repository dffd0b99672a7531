#pragma once
// The program block of the main program: one running copy, the first-run
// install, the application's exception and help handlers, the main window
// and its message loop. main() sets up the process (Firebird root, the Qt
// application and its translations) and calls it.
#include <QString>
#include <QStringList>

struct TCorvinaRun {
  QString InstanceName;     // the single-instance guard; empty: the machine's
  QString AppInitPath;      // the shared settings file; empty: the installation's
  bool QuitAtOnce = false;  // ends as soon as the main window stands (start-up checks)
};

// args: the command-line arguments after the program. The exit code.
int CorvinaProgramBlock(const QStringList& args, const TCorvinaRun& run);
