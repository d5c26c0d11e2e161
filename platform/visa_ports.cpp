// The serial devices of this PC and their COM numbers (rule: visa_ports.h, README).
#include "visa_ports.h"
#include "user_places.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace vx46r::ports {
namespace {

std::mutex roots_mutex;
Roots current_roots;

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string read_first_line(const std::string &path)
{
    std::string text;
    if (FILE *f = std::fopen(path.c_str(), "r")) {
        char line[512];
        if (std::fgets(line, sizeof line, f))
            text = line;
        std::fclose(f);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

struct Kind {
    const char *prefix;
    int first_com;
    int count;
    bool needs_uart_type;   // ttyS* nodes exist for every possible 8250 port; only typed ones are real
};
constexpr Kind kinds[] = {
    {"ttyS", 1, 4, true},
    {"ttyUSB", 5, 8, false},
    {"ttyACM", 13, 4, false},
};

// A kernel tty with hardware behind it: its class entry has a device, a ttyS port a
// known UART type (type 0 is "no UART here"), and its device node is present.
bool hardware_present(const Roots &r, const std::string &name, const Kind &kind)
{
    const std::string cls = r.sys + "/class/tty/" + name;
    if (!exists(cls + "/device"))
        return false;
    if (kind.needs_uart_type) {
        const std::string type = read_first_line(cls + "/type");
        if (type.empty() || type == "0")
            return false;
    }
    return exists(r.dev + "/" + name);
}

// The kernel's console may be a serial line; frames written there would land in the
// system's console, so it is no port of ours. The file lists every console device.
std::vector<std::string> active_consoles(const Roots &r)
{
    std::vector<std::string> names;
    std::istringstream words(read_first_line(r.sys + "/class/tty/console/active"));
    for (std::string name; words >> name;)
        names.push_back(name);
    return names;
}

std::string entry_path(const std::string &dir, int com)
{
    return dir + "/COM" + std::to_string(com);
}

// How long a publisher waits for another to take its number before it gives up.
constexpr std::chrono::seconds publish_turn_wait{3};

// A published entry counts only while its publisher holds the lock on it.
bool entry_is_live(int fd)
{
    struct flock lk = record_lock(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &lk) != 0)
        return false;
    return lk.l_type != F_UNLCK;
}

// The simulator publishes pseudo-terminals only; the serial layer opens what an entry
// names, so anything else (a FIFO, /dev/null, a disk) is not believed.
bool is_pseudo_terminal(const std::string &path)
{
    // Unix98 pty slaves: majors 136 to 143 on every Linux.
    constexpr unsigned first_pty_major = 136, last_pty_major = 143;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= first_pty_major &&
           major(st.st_rdev) <= last_pty_major;
}

// The entry of COM n opened when it is believed: a regular file nobody else can open
// (so nobody else can hold its lock either) in a directory ours alone, so another user
// cannot point us at a device. -1 otherwise.
int open_entry(const std::string &dir, int com)
{
    if (!is_dir_ours_alone(dir))
        return -1;
    // Opening a FIFO waits for a writer and opening a device node may do anything:
    // nothing but a regular file is opened, and never in a way that can block.
    const std::string entry = entry_path(dir, com);
    struct stat st;
    if (::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !is_file_closed_to_others(st)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool has_live_entry(const std::string &dir, int com)
{
    const int fd = open_entry(dir, com);
    const bool live = fd >= 0 && entry_is_live(fd);
    if (fd >= 0)
        ::close(fd);
    return live;
}

std::string published_device(const std::string &dir, int com)
{
    const int fd = open_entry(dir, com);
    if (fd < 0)
        return {};
    std::string device;
    if (entry_is_live(fd)) {
        char buf[512];
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        if (n > 0) {
            device.assign(buf, static_cast<std::size_t>(n));
            while (!device.empty() && (device.back() == '\n' || device.back() == ' '))
                device.pop_back();
        }
    }
    ::close(fd);
    if (!device.empty() && !is_pseudo_terminal(device))
        device.clear();
    return device;
}

// The directory tests or the user named, "" for those in the user's own places.
std::string chosen_publish_dir(const Roots &r)
{
    if (!r.publish.empty())
        return r.publish;
    if (const char *dir = std::getenv("VX46R_PORT_DIR"); dir && *dir)
        return dir;
    return {};
}

std::string ports_in(const std::string &place)
{
    return place + "/ports";
}

// Where the listing reads, in order: the directory named, else the ports of every
// place of the user (a port published before a place earlier in the order appeared
// stays listed).
std::vector<std::string> listed_dirs(const Roots &r)
{
    if (std::string dir = chosen_publish_dir(r); !dir.empty())
        return {dir};
    std::vector<std::string> dirs = find_places(r);
    for (std::string &dir : dirs)
        dir = ports_in(dir);
    return dirs;
}

std::string listed_device(const std::vector<std::string> &dirs, int com)
{
    for (const std::string &dir : dirs)
        if (std::string device = published_device(dir, com); !device.empty())
            return device;
    return {};
}

// Publishers that share a place take their numbers one at a time: this one's turn is
// a lock in the ports of every place, into *turns; *dir is the ports of the first place
// and *others those of the rest. Two that started together may each have made a place
// of their own: one that appears while the turn is taken is taken too, so each sees the
// other's entries.
bool take_turn(const Roots &r, std::string *dir, std::vector<std::string> *others, std::vector<Place_Lock> *turns,
               std::string *error)
{
    std::vector<std::string> places = take_places(r, error);
    for (int round = 0; !places.empty() && round < 5; ++round) {
        turns->clear();
        others->clear();
        *dir = ports_in(places.front());
        for (const std::string &place : places) {
            const std::string ports = ports_in(place);
            const bool first_place = ports == *dir;
            if (!make_dir_ours_alone(ports)) {
                if (!first_place)
                    continue;
                *error = "cannot create " + *dir + ": " + std::strerror(errno);
                return false;
            }
            Place_Lock turn(ports, ".lock", publish_turn_wait);
            if (turn.held())
                turns->push_back(std::move(turn));
            else if (first_place) {
                *error = "cannot publish in " + *dir + ": " + turn.error() + " (waited " +
                         std::to_string(publish_turn_wait.count()) + " s)";
                return false;
            }
            if (!first_place)
                others->push_back(ports);
        }
        std::vector<std::string> now = find_places(r);
        if (now == places)
            return true;
        places = std::move(now);
    }
    if (error->empty())
        *error = "the user's places under " + r.tmp + " keep changing";
    return false;
}

}  // namespace

void set_roots(const Roots &roots)
{
    std::lock_guard<std::mutex> lock(roots_mutex);
    current_roots = roots;
}

void reset_roots()
{
    set_roots(Roots{});
}

Roots roots()
{
    std::lock_guard<std::mutex> lock(roots_mutex);
    return current_roots;
}

std::string publish_dir()
{
    const std::vector<std::string> dirs = listed_dirs(roots());
    return dirs.empty() ? std::string() : dirs.front();
}

std::vector<Serial_Port> list_serial_ports()
{
    const Roots r = roots();
    std::vector<Serial_Port> found;
    const std::vector<std::string> consoles = active_consoles(r);
    for (const Kind &kind : kinds) {
        for (int i = 0; i < kind.count; ++i) {
            const std::string name = kind.prefix + std::to_string(i);
            if (hardware_present(r, name, kind) &&
                std::find(consoles.begin(), consoles.end(), name) == consoles.end())
                found.push_back({kind.first_com + i, r.dev + "/" + name, name});
        }
    }
    const std::vector<std::string> dirs = listed_dirs(r);
    for (int com = first_virtual_com; com <= last_virtual_com; ++com) {
        std::string device = listed_device(dirs, com);
        if (!device.empty())
            found.push_back({com, std::move(device), "virtual"});
    }
    std::sort(found.begin(), found.end(),
              [](const Serial_Port &a, const Serial_Port &b) { return a.com < b.com; });
    return found;
}

std::string device_for_com(int com)
{
    if (com >= first_virtual_com && com <= last_virtual_com)
        return listed_device(listed_dirs(roots()), com);
    for (const Serial_Port &p : list_serial_ports())
        if (p.com == com)
            return p.device;
    return {};
}

Published_Port::Published_Port(const std::string &device, int com)
{
    const int first = com ? com : first_virtual_com;
    const int last = com ? com : last_virtual_com;
    if (first < first_virtual_com || last > last_virtual_com) {
        error_ = "virtual ports are COM" + std::to_string(first_virtual_com) + " to COM" +
                 std::to_string(last_virtual_com);
        return;
    }
    const Roots r = roots();
    std::string dir = chosen_publish_dir(r);
    std::vector<std::string> others;   // the ports of the user's other places
    std::vector<Place_Lock> turns;
    if (dir.empty()) {
        if (!take_turn(r, &dir, &others, &turns, &error_))
            return;
    } else {
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            error_ = "cannot create " + dir + ": " + std::strerror(errno);
            return;
        }
        if (!is_dir_ours_alone(dir)) {
            error_ = dir + " is not a directory of this user closed to others";
            return;
        }
    }
    for (int n = first; n <= last; ++n) {
        const std::string path = entry_path(dir, n);
        if (std::any_of(others.begin(), others.end(), [n](const std::string &o) { return has_live_entry(o, n); })) {
            error_ = "COM" + std::to_string(n) + " is published by another simulator";
            continue;
        }
        // The listing's rule: another user's entry is not believed, so it is neither
        // written nor removed. One of ours that others could open (and lock) is put
        // aside and made anew.
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::getuid()) {
            error_ = "COM" + std::to_string(n) + " is taken by another user's entry " + path;
            continue;
        }
        const int fd = open_file_closed_to_others(path, O_RDWR);
        if (fd < 0) {
            error_ = "cannot create " + path + ": " + std::strerror(errno);
            continue;
        }
        struct flock lk = record_lock(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lk) != 0) {
            error_ = "COM" + std::to_string(n) + " is published by another simulator";
            ::close(fd);
            continue;
        }
        const std::string text = device + "\n";
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
            error_ = "cannot write " + path;
            ::close(fd);
            continue;
        }
        fd_ = fd;
        com_ = n;
        path_ = path;
        error_.clear();
        return;
    }
}

Published_Port::~Published_Port()
{
    if (fd_ >= 0) {
        // Put aside meanwhile, the name is another's now.
        if (names_file(path_, fd_))
            ::unlink(path_.c_str());
        ::close(fd_);
    }
}

}  // namespace vx46r::ports
