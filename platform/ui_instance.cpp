// One running copy per user: the first holds a lock file and listens on a local
// socket; a second finds the lock taken, asks the first to come to the front and
// reports itself a duplicate. Both live in the user's own place under /tmp
// (visa_ports.h), closed to others, so nobody else can plant, hold or redirect them,
// and every copy of the user, however it was started, finds them in the same place.
// The place's path is short, so the socket's always fits an address.
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui_internal.h"
#include "userint.h"
#include "visa_ports.h"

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

std::string instance_key()
{
    return seam().instance_key.empty() ? "VX46R" : seam().instance_key;
}

// The lock file, opened and locked; -1 with *busy when another copy holds it. Only a
// regular file of the user's own is believed: anything else in its place (a link, a
// file another user left) is put aside, so it can neither stop the program nor be
// written through.
int take_lock(const std::string &path, bool *busy)
{
    *busy = false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != ELOOP)
            return -1;
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid()) {
            if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
                *busy = errno == EWOULDBLOCK;
                close(fd);
                return -1;
            }
            // A copy that put aside what stood here may have done so after we opened it.
            struct stat now;
            if (lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
                return fd;
            close(fd);
            continue;
        }
        if (fd >= 0)
            close(fd);
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            return -1;
    }
    return -1;
}

void listen_for_activation(const QString &name)
{
    QLocalServer::removeServer(name);   // a socket left by a copy that crashed
    auto *server = new QLocalServer(QCoreApplication::instance());
    if (!server->listen(name)) {
        // Still the only copy; a second one will say that it cannot raise us.
        std::cerr << "CheckForDuplicateAppInstance: cannot listen on " << name.toStdString() << ": "
                  << server->errorString().toStdString() << std::endl;
        delete server;
        return;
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
bool ask_to_activate(const QString &name)
{
    QString why;
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket s;
        s.connectToServer(name);
        if (s.waitForConnected(200)) {
            s.write("activate\n");
            const bool sent = s.waitForBytesWritten(500);
            s.disconnectFromServer();
            if (sent)
                return true;
        }
        why = s.errorString();
        QThread::msleep(50);
    }
    std::cerr << "CheckForDuplicateAppInstance: cannot reach the running copy on " << name.toStdString() << ": "
              << why.toStdString() << std::endl;
    return false;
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
    std::string error;
    const std::string dir = vx46r::ports::private_place(&error);
    if (dir.empty()) {
        std::cerr << "CheckForDuplicateAppInstance: " << error << std::endl;
        return UIE_FAILED;
    }
    const std::string base = dir + "/" + instance_key();
    // A full path: a bare name would put the socket in $TMPDIR.
    const QString socket = QString::fromStdString(base + ".socket");
    bool busy = false;
    const int fd = take_lock(base + ".lock", &busy);
    if (fd >= 0) {
        self().lock_fd = fd;   // held until the process ends
        listen_for_activation(socket);
        if (thisIsDuplicate)
            *thisIsDuplicate = 0;
        return 0;
    }
    if (!busy) {
        std::cerr << "CheckForDuplicateAppInstance: cannot take the lock " << base << ".lock: " << std::strerror(errno)
                  << std::endl;
        return UIE_FAILED;
    }
    // The user asked for the program and would otherwise see nothing happen.
    if (activate && !ask_to_activate(socket))
        MessagePopup("Warning!", "VX46R is already running, but its window could not be brought to the front.");
    if (thisIsDuplicate)
        *thisIsDuplicate = 1;
    return 0;
}
