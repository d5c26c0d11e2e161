// One running copy per user: the first holds a lock (flock) on every place of the user
// (user_places.h) and listens on a local socket in the first; a second finds one of
// them held, asks the first to come to the front and reports itself a duplicate. The
// places are the user's own, closed to others, so nobody else can hold or redirect
// them; and since every copy locks every place it finds, in the one order, two copies
// that share even one place never both run, however each was started. The place's
// path is short, so the socket's always fits an address.
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <iostream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui_internal.h"
#include "userint.h"
#include "user_places.h"
#include "visa_ports.h"

namespace vx46r::ui {

namespace {

struct instance_state {
    std::vector<int> locks;   // one per place, held until the process ends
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

void let_go(std::vector<int> *locks)
{
    for (int fd : *locks)
        close(fd);
    locks->clear();
}

// Locks every place, in order, into *locks; *first is the first place locked. The
// index of the first place another copy holds (what was taken is let go), or -1.
int lock_places(const std::vector<std::string> &places, std::vector<int> *locks, std::string *first)
{
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Gone since it was found: no copy that starts now can lock it either.
        const int fd = vx46r::ports::open_private_dir(places[i]);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (locks->empty())
                *first = places[i];
            locks->push_back(fd);
            continue;
        }
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        if (held) {
            let_go(locks);
            return int(i);
        }
    }
    return -1;
}

std::string socket_path(const std::string &place)
{
    // A full path: a bare name would put the socket in $TMPDIR.
    return place + "/" + instance_key() + ".socket";
}

// Whatever stands at the socket's path (one a crashed copy left, a file, a link, a
// directory) would stop the listening, and a second copy could not reach us.
void clear_socket_path(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        vx46r::ports::put_aside(path);
    else
        unlink(path.c_str());
}

void listen_for_activation(const std::string &path)
{
    clear_socket_path(path);
    const QString name = QString::fromStdString(path);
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

// The first copy may be between taking the locks and listening: a few rounds, each
// trying the socket of the place found held first, then those of the other places.
bool ask_to_activate(const std::vector<std::string> &sockets)
{
    QString why;
    for (int attempt = 0; attempt < 20; ++attempt) {
        for (const std::string &path : sockets) {
            QLocalSocket s;
            s.connectToServer(QString::fromStdString(path));
            if (s.waitForConnected(200)) {
                s.write("activate\n");
                const bool sent = s.waitForBytesWritten(500);
                s.disconnectFromServer();
                if (sent)
                    return true;
            }
            why = s.errorString();
        }
        QThread::msleep(50);
    }
    std::cerr << "CheckForDuplicateAppInstance: cannot reach the running copy on " << sockets.front() << ": "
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
    let_go(&self().locks);
}

}  // namespace vx46r::ui

using namespace vx46r::ui;

int CheckForDuplicateAppInstance(int activate, int *thisIsDuplicate)
{
    ensure_application();
    if (!self().locks.empty()) {   // asked again by the copy that runs
        if (thisIsDuplicate)
            *thisIsDuplicate = 0;
        return 0;
    }
    std::string error;
    const std::vector<std::string> places = vx46r::ports::private_places(&error);
    if (places.empty()) {
        std::cerr << "CheckForDuplicateAppInstance: " << error << std::endl;
        return UIE_FAILED;
    }
    std::string primary;
    const int busy = lock_places(places, &self().locks, &primary);
    if (busy < 0) {
        if (self().locks.empty()) {
            std::cerr << "CheckForDuplicateAppInstance: no place from " << places.front() << " on could be locked"
                      << std::endl;
            return UIE_FAILED;
        }
        listen_for_activation(socket_path(primary));
        if (thisIsDuplicate)
            *thisIsDuplicate = 0;
        return 0;
    }
    // The user asked for the program and would otherwise see nothing happen.
    if (activate) {
        std::vector<std::string> sockets{socket_path(places[std::size_t(busy)])};
        for (std::size_t i = 0; i < places.size(); ++i)
            if (int(i) != busy)
                sockets.push_back(socket_path(places[i]));
        if (!ask_to_activate(sockets))
            MessagePopup("Warning!", "VX46R is already running, but its window could not be brought to the front.");
    }
    if (thisIsDuplicate)
        *thisIsDuplicate = 1;
    return 0;
}
