#pragma once
// TOutFileSet: the files of one output run. Each file is written under a
// temporary name of its own beside its target (unique in the folder, so
// runs into one folder at once never touch each other's files); Commit puts
// all of them in place of their targets at once, an older target stepping
// aside under a unique name of its own until all are placed, and whatever
// was not committed is deleted when the set goes. A failed run thus leaves
// no new file, and older files of the same names stay as they were.
#include <QByteArray>
#include <QString>

class QFile;
#include <memory>
#include <vector>

// The one way a file is written: whole or not at all.
//
// TWholeFile writes under a temporary name beside its target (made at
// construction, unique in the folder); Commit checks that everything reached
// the disk and closes the file, then renames it onto the target in one step,
// so the older target stays as it was until the new one is whole. A file not
// committed is removed when the object goes. Every failure raises
// FileWriteFailMsg(target, reason), the target named, never the temporary.
class TWholeFile {
public:
  explicit TWholeFile(const QString& target);
  ~TWholeFile();
  TWholeFile(const TWholeFile&) = delete;
  TWholeFile& operator=(const TWholeFile&) = delete;

  // Writes all of data, call after call until every byte is written.
  void Write(const char* data, qint64 size);
  void Write(const QByteArray& data) { Write(data.constData(), data.size()); }
  // Flush and close checked, then the temporary renamed onto the target.
  void Commit();

  const QString& Target() const { return FTarget; }
  // For a library that writes to a path itself: it writes here, and the
  // caller commits, or calls Fail with the library's reason.
  const QString& TempPath() const { return FTemp; }
  // Removes the temporary and raises FileWriteFailMsg(target, reason).
  [[noreturn]] void Fail(const QString& reason);

private:
  friend class TOutFileSet;
  void Close();  // flush and close checked, nothing renamed
  void Place();  // the closed temporary renamed onto the target
  void Discard();
  QString FTarget, FTemp;
  int FFd = -1;
  bool FDone = false;
};

// "Не удалось записать файл <target>: <reason>" (the target in native form).
QString FileWriteFailMsg(const QString& target, const QString& reason);
// The reason a system call failed with errno err, in the user's words.
QString FileErrorReason(int err);
// data as the whole new content of target (see TWholeFile).
void WriteFileWhole(const QString& target, const QByteArray& data);
// data appended to target (made when missing); a failed append is cut back,
// so the file stays as it was before the call.
void AppendFileWhole(const QString& target, const QByteArray& data);
// data as the whole new content of an existing target, written into the
// file itself (for a folder that takes no new file): a longer text takes its
// room first, a failed write puts the older bytes back, the file is cut to
// the new length only once the new bytes reached the disk.
void RewriteFileInPlace(const QString& target, const QByteArray& data);
// As WriteFileWhole; in a folder that takes no new file, an existing
// target is rewritten in place (RewriteFileInPlace).
void WriteFileWholeOrInPlace(const QString& target, const QByteArray& data);
// Every writer above refuses, before it makes anything, an existing target
// whose owner may not write it: FileWriteFailMsg(target, FileReadOnlyReason()).
QString FileReadOnlyReason();
// The one way a file is opened by name to read: no mode that writes can be
// asked for (the file-write guard holds every other open of a QFile).
enum class TReadAs { Bytes, Text };
bool OpenToRead(QFile& file, TReadAs as = TReadAs::Bytes);
// A file that held a secret: its bytes overwritten with blanks where they
// lie, then the file removed (both done as far as they go, never raising).
void WipeFile(const QString& path);


class TOutFileSet {
public:
  TOutFileSet() = default;
  ~TOutFileSet();
  TOutFileSet(const TOutFileSet&) = delete;
  TOutFileSet& operator=(const TOutFileSet&) = delete;

  // The temporary path to write target to (an empty file made for it).
  // Raises when the target's base name is no plain file name, or its folder
  // is missing or not writable.
  QString Add(const QString& target);
  // The same, as the file to write target's bytes into; a target added
  // again replaces its earlier file.
  TWholeFile& AddFile(const QString& target);
  // target's bytes written, reached the disk and closed at once (the set
  // keeps no open file for it); placed with the others at Commit.
  void AddWritten(const QString& target, const QByteArray& data);
  // Replaces every target by its written file; on a failure the targets
  // are put back as they were and the call raises.
  void Commit();
  int Count() const { return int(FItems.size()); }

private:
  struct TItem {
    std::unique_ptr<TWholeFile> File;
    QString Old;  // where the older target stepped aside
    bool Moved = false, Placed = false;
  };
  std::vector<TItem> FItems;
  bool FCommitted = false;
};

// Raises with a message naming the folder when it is missing or not writable.
void CheckOutDir(const QString& folder);
// A run's base file name and folder before anything is read or written:
// "Для счета не указано имя файла" for an empty name, then as
// CheckOutFileName and CheckOutDir.
void CheckTarget(const QString& folder, const QString& name);
