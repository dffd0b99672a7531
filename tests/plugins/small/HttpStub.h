#pragma once
// A small HTTP server on 127.0.0.1 for the download tests: answers every
// request with the test's chosen answer, records the request heads, serves
// a bounded number of connections and closes itself after a while.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

class THttpStub : public QObject {
public:
  enum class TAnswer {
    File,          // 200 with Body
    NotFound,      // 404
    CloseMidBody,  // 200 announcing more than it sends, then closing
    Silent,        // accepts and never answers
  };

  THttpStub();
  QString BaseUrl() const;

  TAnswer Answer = TAnswer::File;
  QByteArray Body;
  QList<QByteArray> Requests;  // the heads received, in order
  // Files by request path ("/files/Update.ini"): answered 200 with their
  // body whatever Answer says; other paths get Answer.
  QMap<QByteArray, QByteArray> Files;

private:
  void Accept();
  void Serve(QTcpSocket* socket, QByteArray& head);

  QTcpServer FServer;
  QTimer FStop;
  int FServed = 0;
};
