/*
 * Gathers a connection's bytes until a blank line ends the request head, then answers from Files
 * or, for other paths, by Answer. Qt signals drive it all, so it needs a running event loop.
 * Answer, Body and Files are read as a head completes, so they can change between requests.
 */
#include "HttpStub.h"

#include <QTcpSocket>
#include <memory>

namespace {
constexpr int cMaxConnections = 16;
constexpr int cLifetimeMs = 60000;
}  // namespace

THttpStub::THttpStub() {
  // Port 0 lets the system pick a free port; BaseUrl must be read while the server listens, as
  // serverPort gives 0 after close.
  FServer.listen(QHostAddress::LocalHost, 0);
  connect(&FServer, &QTcpServer::newConnection, this, &THttpStub::Accept);
  FStop.setSingleShot(true);
  connect(&FStop, &QTimer::timeout, this, [this] {
    FServer.close();
    for (QTcpSocket* s : findChildren<QTcpSocket*>()) s->abort();
  });
  FStop.start(cLifetimeMs);
}

QString THttpStub::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FServer.serverPort()); }

void THttpStub::Accept() {
  while (QTcpSocket* socket = FServer.nextPendingConnection()) {
    // Accepted sockets start as children of FServer, where the timer's findChildren would miss
    // them.
    socket->setParent(this);
    if (++FServed >= cMaxConnections) FServer.close();
    auto head = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] { Serve(socket, *head); });
  }
}

void THttpStub::Serve(QTcpSocket* socket, QByteArray& head) {
  head += socket->readAll();
  if (!head.contains("\r\n\r\n")) return;
  Requests << head;
  // "GET /a HTTP/1.1" splits into three parts, with the path "/a" at index 1.
  const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
  if (first.size() > 1 && Files.contains(first[1])) {
    const QByteArray body = Files.value(first[1]);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
    head.clear();
    return;
  }
  switch (Answer) {
    case TAnswer::File:
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                    QByteArray::number(Body.size()) + "\r\n\r\n" + Body);
      socket->disconnectFromHost();
      break;
    case TAnswer::NotFound:
      socket->write("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 9\r\n\r\nnot found");
      socket->disconnectFromHost();
      break;
    case TAnswer::CloseMidBody:
      // The client gets 6000 of 100000 bytes, 94000 short.
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(6000, 'x'));
      socket->disconnectFromHost();
      break;
    // The connection stays open until the client leaves or FStop aborts it.
    case TAnswer::Silent:
      break;
  }
  head.clear();
}
