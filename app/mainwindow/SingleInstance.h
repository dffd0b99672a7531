#pragma once
// One running copy of the main program per user and display: a lock file
// and a local socket in the user's runtime folder, both named after the
// display. The lock decides; the socket lets a second start see a running
// copy at once even when the lock file lives on a slow or odd file system.
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;

class TSingleInstance {
public:
  // name: the guard's name; empty gives "Corvina" with the user and display.
  explicit TSingleInstance(const QString& name = QString());
  ~TSingleInstance();

  // True when this is the only copy (the guard is then held until the end).
  bool Acquire();
  static QString DefaultName();

private:
  QString FName;
  std::unique_ptr<QLockFile> FLock;
  std::unique_ptr<QLocalServer> FServer;
};
