#pragma once
// TOutFileSet: the files of one output run. Each file is written under a
// temporary name of its own beside its target (unique in the folder, so
// runs into one folder at once never touch each other's files); Commit puts
// all of them in place of their targets at once, an older target stepping
// aside under a unique name of its own until all are placed, and whatever
// was not committed is deleted when the set goes. A failed run thus leaves
// no new file, and older files of the same names stay as they were.
#include <QString>
#include <vector>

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
  // Replaces every target by its written file; on a failure the targets
  // are put back as they were and the call raises.
  void Commit();
  int Count() const { return int(FItems.size()); }

private:
  struct TItem {
    QString Target, Temp, Old;  // Old: where the older target stepped aside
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
