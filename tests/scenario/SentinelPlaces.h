#pragma once
// The places of the sources whose saves the sentinel guard must drive, found
// by what they are rather than by a list: every source file that writes rows
// through the changed-columns mechanism by a routine of its own, and every
// entity class (a descendant of TObjModel) that gives an update text of its
// own.
#include "SourceTree.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TSentinelPlaces {
  // Source files as their path without the extension ("app/visits/DMPersVisEdtSave"):
  // a file names the mechanism's entry points (an OnUpdateRecord handler,
  // TChangedColumns, TColumnWrite, ChangedColumnsUpdate, WriteListDiff) in its code.
  QStringList Files;
  // Entity classes whose GetUpdateSql (defined in a .cpp or inline) gives a
  // text; one that only empties it writes no update.
  QStringList Classes;
  // Entity classes with a GetUpdateSql that writes nothing.
  QStringList ClassesWithoutUpdate;
  int FilesRead = 0;
};

// The places of the files of app, plugins and core; the mechanism's own layers
// (core/foundation/dataset and the entity base core/model/UnModel) left out.
TSentinelPlaces SentinelPlaces(const std::vector<TSourceFile>& files);

// The text with its comments and the contents of its string and character
// literals blanked (same length, line breaks kept), so that a name in a
// comment or a message counts for nothing.
QString CodeOnly(const QString& text);
