// The user's own places (order and rule: user_places.h, README).
#include "user_places.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace vx46r::ports {
namespace {

std::string uid_text()
{
    return std::to_string(::getuid());
}

std::string fixed_name(const Roots &r, int n)
{
    const std::string name = r.tmp + "/vx46r-" + uid_text();
    return n ? name + "-" + std::to_string(n) : name;
}

// The prefix of the places mkdtemp makes; no fixed name starts with it.
std::string made_prefix()
{
    return "vx46r-" + uid_text() + ".";
}

std::vector<std::string> made_places(const Roots &r)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(r.tmp.c_str())) {
        const std::string prefix = made_prefix();
        while (const dirent *e = ::readdir(d))
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
                names.push_back(r.tmp + "/" + e->d_name);
        ::closedir(d);
    }
    // Directory order differs from one reading to the next; every copy must agree.
    std::sort(names.begin(), names.end());
    return names;
}

// Every name a place may have, in the one order.
std::vector<std::string> place_candidates(const Roots &r)
{
    std::vector<std::string> names;
    for (int n = 0; n < place_names; ++n)
        names.push_back(fixed_name(r, n));
    for (std::string &dir : made_places(r))
        names.push_back(std::move(dir));
    return names;
}

// True when dir is a directory of the user's, closed to others if it was open. The
// mode is changed through the opened directory, so a link put there meanwhile is
// never followed.
bool take_place(const std::string &dir)
{
    // O_DIRECTORY refuses a FIFO before opening it, so nothing here can block.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    const bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                      (is_ours_alone(st) || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ours;
}

// mkdir looks and makes in one step: of copies starting together one makes the
// first free name and the others find it made.
bool make_fixed_place(const Roots &r, std::string *error)
{
    for (int n = 0; n < place_names; ++n) {
        const std::string dir = fixed_name(r, n);
        if (::mkdir(dir.c_str(), 0700) == 0)
            return true;
        if (errno != EEXIST) {
            *error = "cannot create " + dir + ": " + std::strerror(errno);
            return false;
        }
        if (take_place(dir))
            return true;
    }
    *error = "every name from " + fixed_name(r, 0) + " to " + fixed_name(r, place_names - 1) +
             " is held by another user";
    return false;
}

bool same_file(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The byte the ready mark locks; flock and these record locks never meet.
struct flock ready_mark(short type)
{
    return record_lock(type, 1);
}

}  // namespace

struct flock record_lock(short type, off_t length)
{
    struct flock lk;
    std::memset(&lk, 0, sizeof lk);
    lk.l_type = type;
    lk.l_whence = SEEK_SET;
    lk.l_len = length;
    return lk;
}

bool is_ours_alone(const struct stat &st)
{
    return st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool is_dir_ours_alone(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && is_ours_alone(st);
}

bool is_file_closed_to_others(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::vector<std::string> find_places(const Roots &r)
{
    std::vector<std::string> found;
    for (const std::string &dir : place_candidates(r))
        if (is_dir_ours_alone(dir))
            found.push_back(dir);
    return found;
}

std::vector<std::string> take_places(const Roots &r, std::string *error)
{
    std::vector<std::string> taken;
    for (const std::string &dir : place_candidates(r))
        if (take_place(dir))
            taken.push_back(dir);
    if (!taken.empty())
        return taken;
    std::string why;
    if (!make_fixed_place(r, &why)) {
        const std::string pattern = r.tmp + "/" + made_prefix() + "XXXXXX";
        std::string dir = pattern;
        if (!::mkdtemp(dir.data()))
            why += std::string("; cannot create ") + pattern + ": " + std::strerror(errno);
    }
    // A copy starting beside us may have made another place meanwhile: every copy
    // takes them all, in the one order.
    std::vector<std::string> found = find_places(r);
    if (found.empty())
        *error = why.empty() ? "no place of this user under " + r.tmp : why;
    return found;
}

bool make_dir_ours_alone(const std::string &dir)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::mkdir(dir.c_str(), 0700) == 0 || is_dir_ours_alone(dir))
            return true;
        if (!put_aside(dir))
            return false;
    }
    return is_dir_ours_alone(dir);
}

bool put_aside(const std::string &path, std::string *aside)
{
    for (int n = 0; n < 100; ++n) {
        const std::string name = path + ".aside-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            if (aside)
                *aside = name;
            return true;
        }
        if (errno == ENOENT) {
            if (aside)
                aside->clear();
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool names_file(const std::string &path, int fd)
{
    struct stat at, open;
    return ::lstat(path.c_str(), &at) == 0 && ::fstat(fd, &open) == 0 && same_file(at, open);
}

int open_file_closed_to_others(const std::string &path, int access)
{
    // A FIFO would wait for a writer and a device could do anything: nothing opened
    // here may block or become a terminal.
    const int flags = access | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0600); fd >= 0) {
            // The umask may have taken the user's own access away; the copies after
            // must open it too.
            if (::fchmod(fd, 0600) == 0)
                return fd;
            ::close(fd);
            return -1;
        }
        if (errno != EEXIST)
            return -1;
        struct stat seen;
        if (::lstat(path.c_str(), &seen) != 0) {
            if (errno == ENOENT)
                continue;
            return -1;
        }
        if (is_file_closed_to_others(seen)) {
            const int fd = ::open(path.c_str(), flags);
            if (fd >= 0) {
                struct stat st;
                if (::fstat(fd, &st) == 0 && same_file(st, seen) && is_file_closed_to_others(st))
                    return fd;
                ::close(fd);
            } else if (errno != ENOENT && errno != ELOOP) {
                return -1;
            }
            continue;   // replaced meanwhile: judge what stands there now
        }
        std::string aside;
        if (!put_aside(path, &aside))
            return -1;
        struct stat moved;
        if (!aside.empty() && ::lstat(aside.c_str(), &moved) == 0 && !same_file(moved, seen))
            // Another copy put the stray aside first and made the file we just moved,
            // and may hold it: it goes back, so both end on it.
            ::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    }
    errno = EAGAIN;
    return -1;
}

Place_Lock::Place_Lock(const std::string &place, const std::string &name, std::chrono::milliseconds wait)
    : path_(place + "/" + name)
{
    if (!is_dir_ours_alone(place)) {
        error_ = place + " is no directory of this user closed to others";
        return;
    }
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (int replaced = 0; replaced < 8;) {
        const int fd = open_file_closed_to_others(path_, O_RDONLY);
        if (fd < 0) {
            error_ = "cannot create " + path_ + ": " + std::strerror(errno);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (names_file(path_, fd)) {
                fd_ = fd;
                held_ = true;
                return;
            }
            ::close(fd);   // put aside meanwhile: the lock is on what stands there now
            ++replaced;
            continue;
        }
        const int why = errno;
        if (why == EINTR) {
            ::close(fd);
            continue;
        }
        if (why != EWOULDBLOCK) {
            ::close(fd);
            error_ = "cannot lock " + path_ + ": " + std::strerror(why);
            return;
        }
        if (std::chrono::steady_clock::now() >= give_up) {
            fd_ = fd;
            error_ = path_ + " is held by another process";
            return;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = path_ + " keeps being replaced";
}

Place_Lock::~Place_Lock()
{
    let_go();
}

Place_Lock::Place_Lock(Place_Lock &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), held_(std::exchange(other.held_, false)), path_(std::move(other.path_)),
      error_(std::move(other.error_))
{
}

Place_Lock &Place_Lock::operator=(Place_Lock &&other) noexcept
{
    if (this != &other) {
        let_go();
        fd_ = std::exchange(other.fd_, -1);
        held_ = std::exchange(other.held_, false);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

void Place_Lock::let_go()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    held_ = false;
}

void Place_Lock::mark_ready()
{
    struct flock lk = ready_mark(F_RDLCK);
    if (held_)
        ::fcntl(fd_, F_OFD_SETLK, &lk);
}

bool Place_Lock::holder_is_ready() const
{
    struct flock lk = ready_mark(F_WRLCK);
    return fd_ >= 0 && ::fcntl(fd_, F_OFD_GETLK, &lk) == 0 && lk.l_type != F_UNLCK;
}

}  // namespace vx46r::ports
