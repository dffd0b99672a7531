#pragma once
// TIBEvents: listens for database events ("POST_EVENT 'NAME'") of other
// attachments and processes on its Database.
//
// Events lists the names (at most 15). RegisterEvents starts listening;
// every posting that the server reports then emits EventAlert on the main
// thread with the name and how many postings it stands for.
#include <QObject>
#include <QStringList>
#include <memory>

class TIBDatabase;

class TIBEvents : public QObject {
  Q_OBJECT
public:
  explicit TIBEvents(QObject* owner = nullptr);
  ~TIBEvents() override;  // unregisters

  TIBDatabase* Database() const { return FDatabase; }
  void SetDatabase(TIBDatabase* db);   // unregisters first
  QStringList& Events() { return FEvents; }
  const QStringList& Events() const { return FEvents; }

  void RegisterEvents();    // raises when not connected or too many names
  void UnRegisterEvents();
  bool Registered() const;

Q_SIGNALS:
  void EventAlert(const QString& eventName, int count);

private:
  struct Listener;
  void Queue();
  void Delivered(const QByteArray& counts);

  TIBDatabase* FDatabase = nullptr;
  QStringList FEvents;
  std::shared_ptr<Listener> FListener;
  QMetaObject::Connection FDbConnection;
};
