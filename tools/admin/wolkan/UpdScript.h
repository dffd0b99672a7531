#pragma once
// The update scripts of the DBUpdate folder: "Result_" + the version with "_"
// for "." + ".sql" (2.4.7: Result_2_4_7.sql), each with an optional "Grant_"
// twin. Their order is the order of their sort keys.
#include <QString>

// The sort key of a script name: the head up to the first "_" and the tail
// after the last "." unchanged, each version part with its separator ("_"
// or ".") right-aligned in six characters, so that the parts compare by
// their numbers (Result_2_4_17.sql: "Result_    2_    4_   17.sql"). A part
// longer than five characters does not fit its field (see VersionPartTooLong).
QString ScriptSortKey(const QString& fileName);
// Whether a version part of the name is longer than five characters.
bool VersionPartTooLong(const QString& fileName);
// A dotted version as digits: each part left-padded with "0" to two digits,
// longer ones unchanged, all joined (2.4.17: "020417").
QString VersionDigits(const QString& version);
// The script name a database version would have (2.4.17: Result_2_4_17.sql).
QString ScriptNameOfVersion(const QString& version);

class TScript {
public:
  enum TState { NotValidated = 0, Validated = 1, ValidationFailed = 3 };
  explicit TScript(const QString& filePath) : FilePath(filePath) {}
  QString FilePath;
  bool Selected = false;
  int State = NotValidated;
};
