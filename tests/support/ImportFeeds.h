#pragma once
// The reference-book imports fed for a run twice at once: the rows each
// reads, the file it loads, and the window command that asks for that file
// (run through its window: FileCommandRows()).
#include "OperationLock.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDtMdObj;

// One import: the committed rows it reads and writes beside, and the file
// it loads (written on A's data).
struct TImportCase {
  const char* Name;
  const TImportLockKind& Kind;
  // The window command that reads the file (the action's object name, else
  // its caption), found by the open dialog it shows.
  const char* Class;
  const char* Command;
  QStringList Rows;
  std::function<QString(TDtMdObj*, const QString& dir)> File;
  QStringList AfterFile;  // run after the file is written: what the import then adds
};

// Every import, one feed each.
const std::vector<TImportCase>& ImportCases();
