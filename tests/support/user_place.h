// The user's own places under directories of the test's own, and what another user
// (or a mistake of the user's) may leave where the program looks for them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "own_place.h"
#include "user_places.h"
#include "visa_ports.h"

namespace vx46r::testing {

// Someone else (nobody, or its neighbour when the tests run as nobody).
inline const uid_t other_user = ::getuid() == 65534 ? 65533 : 65534;

// A directory every user may write to, as /tmp is.
inline std::string make_shared_tmp(const std::string &path)
{
    ::mkdir(path.c_str(), 01777);
    ::chmod(path.c_str(), 01777);
    return path;
}

// The n-th name the user's place may take under tmp (0: the first).
inline std::string place_name(const std::string &tmp, int n = 0)
{
    const std::string name = tmp + "/vx46r-" + std::to_string(::getuid());
    return n ? name + "-" + std::to_string(n) : name;
}

// Something that stands at a path where the program looks. plant() returns false when
// it cannot be made; needs_root tells whether that is expected for a user who is not root.
struct Squatter {
    const char *what;
    bool needs_root;
    std::function<bool(const std::string &at, const std::string &elsewhere)> plant;
};

// Plants s: true when it stands at `at`. False when it needs root and this is no root
// (noted, so the run says what it left out); any other failure fails the test.
inline bool plant_or_note(const Squatter &s, const std::string &at, const std::string &elsewhere)
{
    if (s.plant(at, elsewhere))
        return true;
    if (s.needs_root && ::geteuid() != 0)
        std::cout << "[   NOTE   ] left out, needs root to make: " << s.what << std::endl;
    else
        ADD_FAILURE() << "cannot make " << s.what << " at " << at;
    return false;
}

inline bool make_foreign_dir(const std::string &at, mode_t mode)
{
    return ::mkdir(at.c_str(), mode) == 0 && ::chmod(at.c_str(), mode) == 0 &&
           ::chown(at.c_str(), other_user, other_user) == 0;
}

// What may hold a place's name and is no directory of the user's own: each is passed
// over, untouched.
inline const std::vector<Squatter> &squatters()
{
    static const std::vector<Squatter> all = {
        {"another user's directory", true, [](const std::string &at, const std::string &) { return make_foreign_dir(at, 0700); }},
        {"another user's directory open to all", true,
         [](const std::string &at, const std::string &) { return make_foreign_dir(at, 0777); }},
        {"a link to a directory of the user's", false,
         [](const std::string &at, const std::string &elsewhere) {
             ::mkdir(elsewhere.c_str(), 0700);
             return ::symlink(elsewhere.c_str(), at.c_str()) == 0;
         }},
        {"a file of the user's", false,
         [](const std::string &at, const std::string &) {
             const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             return fd >= 0 && ::close(fd) == 0;
         }},
        {"a FIFO of the user's", false, [](const std::string &at, const std::string &) { return ::mkfifo(at.c_str(), 0600) == 0; }},
    };
    return all;
}

// Another user holds every fixed name a place may take; false without root.
inline bool hold_every_name(const std::string &tmp)
{
    for (int n = 0; n < ports::place_names; ++n)
        if (!make_foreign_dir(place_name(tmp, n), 0700))
            return false;
    return true;
}

// Files of the user's own at every fixed name: no place, so the program goes on to one
// mkdtemp makes, without root.
inline bool fill_every_name_with_files(const std::string &tmp)
{
    for (int n = 0; n < ports::place_names; ++n) {
        const int fd = ::open(place_name(tmp, n).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::close(fd) != 0)
            return false;
    }
    return true;
}

// The places mkdtemp made under tmp (vx46r-<uid>.XXXXXX).
inline std::vector<std::string> made_places(const std::string &tmp)
{
    std::vector<std::string> found;
    const std::string prefix = "vx46r-" + std::to_string(::getuid()) + ".";
    for (const auto &e : std::filesystem::directory_iterator(tmp))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(e.path().string());
    return found;
}

// A place of the user's own that others may write to: the first name, or the one place
// mkdtemp made (every fixed name taken by files of the user's, so no place), open before
// the first program starts or opened while one runs.
struct Own_Open_Place {
    const char *what;
    bool made_by_mkdtemp;
    bool open_before;
};
inline const std::vector<Own_Open_Place> &own_open_places()
{
    static const std::vector<Own_Open_Place> all = {
        {"the first name, open before the first program starts", false, true},
        {"the first name, opened while one runs", false, false},
        {"the place mkdtemp made, open before the first program starts", true, true},
        {"the place mkdtemp made, opened while one runs", true, false},
    };
    return all;
}

// tmp as the row needs it before the first program starts.
inline bool prepare_own_open_place(const Own_Open_Place &p, const std::string &tmp)
{
    if (p.made_by_mkdtemp && !fill_every_name_with_files(tmp))
        return false;
    if (!p.open_before)
        return true;
    std::string made = p.made_by_mkdtemp ? tmp + "/vx46r-" + std::to_string(::getuid()) + ".XXXXXX" : place_name(tmp);
    return (p.made_by_mkdtemp ? ::mkdtemp(made.data()) != nullptr : ::mkdir(made.c_str(), 0700) == 0) &&
           ::chmod(made.c_str(), 0777) == 0;
}

// Another user's process (other_user, so root only) that opens whatever of `paths` it
// can, makes what it may where nothing stands (a directory for a path that ends in '/',
// else a file open to all), and holds an flock on each for as long as the object lives.
class Foreign_Holder {
public:
    explicit Foreign_Holder(std::vector<std::string> paths) : paths_(std::move(paths))
    {
        if (::geteuid() != 0)
            return;
        int results[2], hold[2];
        if (::pipe2(results, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> names;
        for (const std::string &p : paths_)
            names.push_back(p.back() == '/' ? p.substr(0, p.size() - 1) : p);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls from here on: the parent may have threads. What the
            // parent holds open (its own locks) must not stay open in this other user.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != results[1] && fd != hold[0])
                    ::close(fd);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(other_user, other_user, other_user) != 0 ||
                ::setresuid(other_user, other_user, other_user) != 0)
                ::_exit(1);
            ::umask(0);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const char *path = names[i].c_str();
                const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
                int fd = ::open(path, flags);
                if (fd < 0 && errno == ENOENT)
                    fd = paths_[i].back() == '/' ? (::mkdir(path, 0777) == 0 ? ::open(path, flags) : -1)
                                                 : ::open(path, flags | O_CREAT | O_EXCL, 0666);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    const char c = char(i);
                    if (::write(results[1], &c, 1) != 1)
                        ::_exit(1);
                }
            }
            const char end = char(0xff);
            char c;
            if (::write(results[1], &end, 1) == 1)
                while (::read(hold[0], &c, 1) > 0) {   // until the parent lets go
                }
            ::_exit(0);
        }
        ::close(results[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        unsigned char c;
        while (pid_ > 0 && ::read(results[0], &c, 1) == 1) {
            if (c == 0xff) {
                started_ = true;
                break;
            }
            held_.push_back(paths_[c]);
        }
        ::close(results[0]);
    }
    ~Foreign_Holder()
    {
        if (hold_ >= 0)
            ::close(hold_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    Foreign_Holder(const Foreign_Holder &) = delete;
    Foreign_Holder &operator=(const Foreign_Holder &) = delete;

    // False without root.
    bool started() const { return started_; }
    // What it holds, as given.
    const std::vector<std::string> &held() const { return held_; }

private:
    std::vector<std::string> paths_;
    std::vector<std::string> held_;
    pid_t pid_ = -1;
    int hold_ = -1;
    bool started_ = false;
};

// A place of the user's that another user can open: made by hand under umask 022, or
// open to all. Everything the other user may open or make in it is what it holds
// (open_place_paths); `held` is how many of them it can.
struct Open_Place {
    const char *what;
    mode_t mode;
    bool readable_files;   // its ports (0755) and lock files (0644) made by hand too
    std::size_t held;
};
inline const std::vector<Open_Place> &open_places()
{
    static const std::vector<Open_Place> all = {
        {"a place made by hand under umask 022 (0755)", 0755, false, 1},
        {"a place 0755 whose ports and lock files were made readable by all", 0755, true, 4},
        {"a place open to all (0777), the other user's own ports and lock files in it", 0777, false, 4},
    };
    return all;
}

// The place, its ports, and the lock files of each (the one-copy lock under lock_name).
inline std::vector<std::string> open_place_paths(const std::string &place, const std::string &lock_name)
{
    return {place, place + "/ports/", place + "/ports/.lock", place + "/" + lock_name};
}

inline bool make_open_place(const Open_Place &p, const std::string &place, const std::string &lock_name)
{
    if (::mkdir(place.c_str(), p.mode) != 0 || ::chmod(place.c_str(), p.mode) != 0)
        return false;
    if (!p.readable_files)
        return true;
    auto readable_file = [](const std::string &path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        return fd >= 0 && ::fchmod(fd, 0644) == 0 && ::close(fd) == 0;
    };
    return ::mkdir((place + "/ports").c_str(), 0755) == 0 && ::chmod((place + "/ports").c_str(), 0755) == 0 &&
           readable_file(place + "/ports/.lock") && readable_file(place + "/" + lock_name);
}

// Environment variables a test changes, put back as they were.
struct Saved_Environment {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    explicit Saved_Environment(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            const char *v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~Saved_Environment()
    {
        for (const auto &[name, v] : saved)
            v ? ::setenv(name.c_str(), v->c_str(), 1) : ::unsetenv(name.c_str());
    }
    Saved_Environment(const Saved_Environment &) = delete;
    Saved_Environment &operator=(const Saved_Environment &) = delete;
};

}  // namespace vx46r::testing
