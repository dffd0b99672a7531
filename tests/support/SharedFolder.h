#pragma once
// The folders beside the test programs that a library loaded from Bin reads:
// its templates in build/Report, the reference books in build/Init/XML. No
// test can move them, so a test that fills one, or expects it empty, is
// listed with the folder's lock in tests/SharedFolderTests.txt and runs
// alone with it: CTest gives it the lock as a RESOURCE_LOCK, and in a
// whole-program run (all programs at once) the test main holds the folder's
// file lock around it.
#include <QString>

enum class TSharedFolder { Report, InitXml };

// The folder's path, made if missing. Fails the running test (the path is
// still returned) when it is not listed with that folder's lock: a test of
// another program could fill or empty the folder meanwhile.
QString SharedFolder(TSharedFolder folder);

// The path only, for a test that compares a name with it and neither fills
// nor empties the folder.
QString SharedFolderPath(TSharedFolder folder);

// Adds the listener that holds the file lock of a listed test's folder from
// its start to its end.
void InstallSharedFolderLocks();
