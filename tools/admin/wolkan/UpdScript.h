#pragma once
// The update scripts of the DBUpdate folder: "Result_" + the version with "_"
// for "." + ".sql" (2.4.7: Result_2_4_7.sql), each with an optional "Grant_"
// twin. Their order is the order of their sort keys.
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class TIBDatabase;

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

// The lines of the running operation, mirrored in a memo when one is bound.
class TLog {
public:
  // Appends a line (an empty one too); its index.
  int Add(const QString& line);
  void AddLines(const QStringList& lines);
  void ReplaceLine(int index, const QString& line);
  void Clear();
  // Binds the memo that shows the operation (binding does not clear it).
  void SetMemo(QPlainTextEdit* memo);
  // Appends the lines to FileName when it is set, whole or not at all;
  // raises naming the file when they cannot be written.
  void AppendToFile() const;
  const QStringList& Lines() const { return FLines; }
  QString FileName;

private:
  void Mirror();
  QStringList FLines;
  QPlainTextEdit* FMemo = nullptr;
};

class TScript {
public:
  enum TState { NotValidated = 0, Validated = 1, ValidationFailed = 3 };
  explicit TScript(const QString& filePath) : FilePath(filePath) {}
  // The checked split of the file: state 1 and "Успешно", or state 3 and
  // "Script not validated" (with the problem), or state 3 and the error.
  void Validate(TLog& log);
  // Runs the script on the database, then its grant twin when that file
  // exists (validated first: "Grant Script not validated"). 1 on success;
  // 3 with the error in messages; the failing statement is logged as
  // "line index = %d, Error = %s, sqlText = %s".
  int Run(TIBDatabase* database, TLog& log, QStringList& messages);
  // The grant twin's path: "Grant_" in place of "Result_" (empty for a
  // script that is no Result_ script).
  QString GrantFilePath() const;

  QString FilePath;
  bool Selected = false;
  int State = NotValidated;

private:
  bool RunFile(TIBDatabase* database, const QString& path, bool validateFirst, TLog& log, QStringList& messages);
};
