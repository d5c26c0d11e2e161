// The user's own places under directories of the test's own, and what another user
// (or a mistake of the user's) may leave where the program looks for them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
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

// The login's runtime directory under a fake /run/user.
inline std::string runtime_dir(const std::string &run)
{
    return run + "/" + std::to_string(::getuid());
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
