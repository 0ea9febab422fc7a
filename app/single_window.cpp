#include "app/single_window.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

namespace {
constexpr char kShow[] = "show\n";
constexpr char kShown[] = "shown\n";
}  // namespace

TWindowChannel::TWindowChannel(const QString& path, std::function<void()> show) : show_(std::move(show)) {
  QLocalServer::removeServer(path);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(path);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) return;
        if (socket->readLine() == kShow) {
          show_();
          socket->write(kShown);
          socket->flush();
        }
        socket->disconnectFromServer();
      });
    }
  });
}

bool AskToShow(const QString& path, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      socket.write(kShow);
      socket.flush();
      while (!socket.canReadLine() && socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      }
      return socket.canReadLine() && socket.readLine() == kShown;
    }
    QThread::msleep(50);
  }
  return false;
}
