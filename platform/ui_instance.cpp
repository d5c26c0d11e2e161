// One running copy per user: the first holds a lock on every place of the user
// (user_places.h: a lock file in each, which no other user can open) and listens on a
// local socket in the first; a second finds one of them held, asks the first to come
// to the front and reports itself a duplicate. Since every copy locks every place it
// finds, in the one order, two copies that share even one place never both run,
// however each was started. The place's path is short, so the socket's always fits an
// address.
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "ui_internal.h"
#include "userint.h"
#include "user_places.h"
#include "visa_ports.h"

namespace vx46r::ui {

namespace {

struct instance_state {
    std::vector<vx46r::ports::Place_Lock> locks;   // one per place, held until the process ends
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

// Locks every place, in order, into *locks; *first is the first place locked. The
// index of the first place another copy holds, whose lock is kept in *holder (what was
// taken is let go), or -1.
int lock_places(const std::vector<std::string> &places, std::vector<vx46r::ports::Place_Lock> *locks,
                std::string *first, std::optional<vx46r::ports::Place_Lock> *holder)
{
    for (std::size_t i = 0; i < places.size(); ++i) {
        vx46r::ports::Place_Lock lock(places[i], instance_key() + ".lock");
        if (lock.held()) {
            if (locks->empty())
                *first = places[i];
            locks->push_back(std::move(lock));
        } else if (lock.busy()) {
            locks->clear();
            holder->emplace(std::move(lock));
            return int(i);
        }
        // Neither: gone since it was found, so no copy that starts now can lock it either.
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

// The sockets the running copy may listen on: in the place found held first, then in
// the others. Read anew each time: the running copy's first place may be one that was
// made after this copy looked (two copies that each made a place of their own).
std::vector<std::string> sockets_to_try(const std::string &held_place)
{
    std::vector<std::string> sockets{socket_path(held_place)};
    for (const std::string &place : vx46r::ports::find_places(vx46r::ports::roots()))
        if (place != held_place)
            sockets.push_back(socket_path(place));
    return sockets;
}

// The first copy may be between taking its locks and listening, for seconds on a
// loaded machine: it is asked again and again until it says it is up (then a socket
// that does not answer will not), or for as long as a start-up can take.
bool ask_to_activate(const std::string &held_place, const vx46r::ports::Place_Lock &holder)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int rounds_since_up = 0;
    QString why;
    for (;;) {
        for (const std::string &path : sockets_to_try(held_place)) {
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
        if ((holder.holder_is_ready() && ++rounds_since_up > 2) || std::chrono::steady_clock::now() >= give_up)
            break;
        QThread::msleep(50);
    }
    std::cerr << "CheckForDuplicateAppInstance: cannot reach the running copy on " << socket_path(held_place) << ": "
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
    self().locks.clear();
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
    const std::vector<std::string> places = vx46r::ports::take_places(vx46r::ports::roots(), &error);
    if (places.empty()) {
        std::cerr << "CheckForDuplicateAppInstance: " << error << std::endl;
        return UIE_FAILED;
    }
    std::string first;
    std::optional<vx46r::ports::Place_Lock> holder;
    const int busy = lock_places(places, &self().locks, &first, &holder);
    if (busy < 0) {
        if (self().locks.empty()) {
            std::cerr << "CheckForDuplicateAppInstance: no place from " << places.front() << " on could be locked"
                      << std::endl;
            return UIE_FAILED;
        }
        listen_for_activation(socket_path(first));
        // Listening or not, a second copy need not wait for us any longer.
        for (vx46r::ports::Place_Lock &lock : self().locks)
            lock.mark_ready();
        if (thisIsDuplicate)
            *thisIsDuplicate = 0;
        return 0;
    }
    // The user asked for the program and would otherwise see nothing happen.
    if (activate) {
        if (!ask_to_activate(places[std::size_t(busy)], *holder))
            MessagePopup("Warning!", "VX46R is already running, but its window could not be brought to the front.");
    }
    if (thisIsDuplicate)
        *thisIsDuplicate = 1;
    return 0;
}
