#pragma once
// The folders of an installation the administration program works with,
// fixed from its program folder (Bin): the update scripts (DBUpdate) and the
// initialisation scripts (Init/SQL) beside Bin, the program updates (Update)
// beside the shared Common folder, and the marker file that stops the main
// program's starts in Common. Common is where AppInit.ini is found:
// Bin/../Common (the project's own tree, version "."), else Bin/../../Common
// (a versioned installation).
#include <QString>

struct TAdmDirs {
  QString BinDir;
  QString CommonDir;
  QString DBUpdateDir;
  QString InitSqlDir;
  QString UpdateDir;
  // <Common>/AppStartDisabled.txt
  QString StartDisabledFile;
};

// The folders for the program folder binDir (paths made clean, not created).
TAdmDirs AdmDirsFor(const QString& binDir);
// The folders of the running program.
TAdmDirs AdmDirs();
