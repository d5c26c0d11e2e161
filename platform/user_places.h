// The user's own places: where a running copy of the program holds its one-copy lock
// and listens, and where the simulator publishes its ports (rule: README). Shared by
// the port listing and the simulator's publishing (visa_ports.cpp) and the one-copy
// check (ui_instance.cpp).
//
// A place is a directory (never a link) owned by the user, one of these names, looked
// for in this order by every copy of the user, whatever the environment says:
//   1. <tmp>/vx46r-<uid>, then -1 to -99
//   2. <tmp>/vx46r-<uid>.XXXXXX, made by mkdtemp when another user holds every name of 1
//      (found by reading <tmp>, sorted)
// It counts once it is ours alone: nobody else may write to it, so nobody else can
// plant, move or redirect what lies in it. Whoever takes places (the program's start-up,
// the simulator's publishing) closes one of the user's own that others may write to
// (mode 0700), never passes it over: a copy that passed it over could run beside one
// that took it. The listing only reads, and believes only places already ours alone.
//
// A place ours alone may still be readable by others (made by hand under umask 022),
// and whatever another user can open, it can hold a lock on. So nothing is locked but
// files made inside with mode 0600 (Place_Lock), which nobody else can ever open.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "visa_ports.h"

namespace vx46r::ports {

// The number of fixed names in /tmp (vx46r-<uid>, then -1 to -99).
constexpr int place_names = 100;

// Owned by the user, and nobody else may write to it.
bool is_ours_alone(const struct stat &st);
// A directory (never a link) that is ours alone.
bool is_dir_ours_alone(const std::string &path);
// A regular file of the user's that nobody else may open (mode & 077 == 0): nobody
// else can hold a lock on it or have it open.
bool is_file_closed_to_others(const struct stat &st);

// The places that are ours alone now, in the order above. Reads only.
std::vector<std::string> find_places(const Roots &r);
// Closes every place of the user's that others may write to, makes one when there is
// none, and returns find_places. Empty, with *error set, only when none can be had.
std::vector<std::string> take_places(const Roots &r, std::string *error);

// dir as a directory ours alone: made (0700) when missing, and whatever else stands
// there (a link, a file, one others may write to) put aside first. False when it cannot
// be had.
bool make_dir_ours_alone(const std::string &dir);
// Renames what stands at path to a fresh name beside it (into *aside when given), so
// nothing is lost and the name is free. True when the name is free.
bool put_aside(const std::string &path, std::string *aside = nullptr);

// The regular file at path, in a directory ours alone, opened (access O_RDONLY or
// O_RDWR, never blocking, never through a link) when it is closed to others; whatever
// else stands there is put aside and a fresh one made (O_EXCL, 0600). Copies racing
// each other end on the same file: O_EXCL makes one, the others open it. -1 (errno
// set) when it cannot be had.
int open_file_closed_to_others(const std::string &path, int access);

// A record lock (fcntl, F_OFD_*) from the file's start over `length` bytes, 0 the whole file.
struct flock record_lock(short type, off_t length = 0);

// Whether path still names the file open as fd (not put aside meanwhile).
bool names_file(const std::string &path, int fd);

// An exclusive lock (flock) on the lock file `name` in a place (a directory ours
// alone), held for as long as the object lives. The file is closed to others
// (open_file_closed_to_others), so only the user's own processes can ever hold it.
class Place_Lock {
public:
    // Tries once, or for `wait` at most (every 20 ms), never blocking longer.
    Place_Lock(const std::string &place, const std::string &name, std::chrono::milliseconds wait = {});
    ~Place_Lock();
    Place_Lock(Place_Lock &&other) noexcept;
    Place_Lock &operator=(Place_Lock &&other) noexcept;
    Place_Lock(const Place_Lock &) = delete;
    Place_Lock &operator=(const Place_Lock &) = delete;

    bool held() const { return held_; }
    // Another process holds it.
    bool busy() const { return fd_ >= 0 && !held_; }
    const std::string &path() const { return path_; }
    // Why it is not held.
    const std::string &error() const { return error_; }

    // The holder says it is ready; the mark goes with the holder. One that finds the
    // lock busy can tell a holder still starting from one that is up.
    void mark_ready();
    bool holder_is_ready() const;

private:
    void let_go();

    int fd_ = -1;
    bool held_ = false;
    std::string path_;
    std::string error_;
};

}  // namespace vx46r::ports
