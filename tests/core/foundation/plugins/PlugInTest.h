#pragma once
// The fixture of the launcher tests: a fresh database with the settings
// store on it, the loader pointed at the test plug-ins, the calls those
// plug-ins receive read back in order, the errors that reach the exception
// handler and the message boxes recorded.
#include "DbFixture.h"
#include "MsgRecorder.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// The refusal every launcher shows while the program is closing.
inline const QString cClosing = QStringLiteral("Приложение ожидает закрытия. Запуск процедур невозможен!");

// A main window that records the close-wait and refresh messages it receives.
class TRecordingWindow : public QWidget {
public:
  QList<QPair<int, int>> Messages;  // type, WParam
  QList<int> CloseWaits() const;    // the WParams of the close-wait messages
protected:
  bool event(QEvent* e) override;
};

class PlugInTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The calls recorded since the last Clear, one "<Library>.<call> <args>" each.
  QStringList Calls() const;
  void ClearCalls() const;
  // The answers the test plug-ins give, in order ("1,1,2").
  void Answers(const QString& answers) const;
  // A folder with only the given test plug-ins in it.
  QString FolderWith(const QStringList& libs) const;

  QStringList Errors;  // texts that reached the exception handler
  std::unique_ptr<MsgRecorder> Boxes;
  QTemporaryDir Dir;
};
