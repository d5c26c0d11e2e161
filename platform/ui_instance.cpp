// One running copy per user: the first holds a lock file and listens on a local
// socket; a second finds the lock taken, asks the first to come to the front and
// reports itself a duplicate.
#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ui_internal.h"

namespace vx46r::ui {

namespace {

struct instance_state {
    int lock_fd = -1;
    QLocalServer *server = nullptr;
};

instance_state &self()
{
    static instance_state s;
    return s;
}

QString instance_name()
{
    const std::string key = seam().instance_key.empty() ? "VX46R" : seam().instance_key;
    return QString::fromStdString(key) + "-" + QString::number(getuid());
}

void listen_for_activation(const QString &name)
{
    QLocalServer::removeServer(name);   // a socket left by a copy that crashed
    auto *server = new QLocalServer(QCoreApplication::instance());
    if (!server->listen(name)) {
        delete server;
        return;   // still the only copy; a second one just cannot raise us
    }
    self().server = server;
    QObject::connect(server, &QLocalServer::newConnection, server, [server]() {
        while (QLocalSocket *s = server->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::readyRead, s, [s]() {
                s->readAll();
                bring_to_front();
            });
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

// The first copy may be between taking the lock and listening: a few tries.
void ask_to_activate(const QString &name)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket s;
        s.connectToServer(name);
        if (s.waitForConnected(200)) {
            s.write("activate\n");
            s.waitForBytesWritten(500);
            s.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    }
}

}  // namespace

void release_instance()
{
    if (self().server) {
        self().server->close();
        delete self().server;
        self().server = nullptr;
    }
    if (self().lock_fd >= 0) {
        close(self().lock_fd);
        self().lock_fd = -1;
    }
}

}  // namespace vx46r::ui

using namespace vx46r::ui;

int CheckForDuplicateAppInstance(int activate, int *thisIsDuplicate)
{
    ensure_application();
    if (self().lock_fd >= 0) {   // asked again by the copy that runs
        if (thisIsDuplicate)
            *thisIsDuplicate = 0;
        return 0;
    }
    const QString name = instance_name();
    const QByteArray lock_path = QDir(QDir::tempPath()).filePath(name + ".lock").toLocal8Bit();
    int fd = open(lock_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return UIE_FAILED;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        self().lock_fd = fd;   // held until the process ends
        listen_for_activation(name);
        if (thisIsDuplicate)
            *thisIsDuplicate = 0;
        return 0;
    }
    const int err = errno;
    close(fd);
    if (err != EWOULDBLOCK)
        return UIE_FAILED;
    if (activate)
        ask_to_activate(name);
    if (thisIsDuplicate)
        *thisIsDuplicate = 1;
    return 0;
}
