// The user's own place under a shared temporary directory of the test's own, and what
// another user (or a mistake of the user's) may leave under its names.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "visa_ports.h"

namespace vx46r::testing {

constexpr uid_t other_user = 65534;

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

// Something in a name's place that is not a directory of the user's own closed to
// others. plant() returns false when it cannot be made here (another user's needs root).
struct Squatter {
    const char *what;
    std::function<bool(const std::string &at, const std::string &elsewhere)> plant;
};

inline const std::vector<Squatter> &squatters()
{
    static const std::vector<Squatter> all = {
        {"another user's directory",
         [](const std::string &at, const std::string &) {
             return ::mkdir(at.c_str(), 0700) == 0 && ::chown(at.c_str(), other_user, other_user) == 0;
         }},
        {"another user's directory open to all",
         [](const std::string &at, const std::string &) {
             return ::mkdir(at.c_str(), 0777) == 0 && ::chmod(at.c_str(), 0777) == 0 &&
                    ::chown(at.c_str(), other_user, other_user) == 0;
         }},
        {"a link to a directory of the user's",
         [](const std::string &at, const std::string &elsewhere) {
             ::mkdir(elsewhere.c_str(), 0700);
             return ::symlink(elsewhere.c_str(), at.c_str()) == 0;
         }},
        {"a directory of the user's open to others",
         [](const std::string &at, const std::string &) {
             return ::mkdir(at.c_str(), 0777) == 0 && ::chmod(at.c_str(), 0777) == 0;
         }},
        {"a file of the user's",
         [](const std::string &at, const std::string &) {
             const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             return fd >= 0 && ::close(fd) == 0;
         }},
    };
    return all;
}

// Another user holds every name the place may take; false without root.
inline bool hold_every_name(const std::string &tmp)
{
    for (int n = 0; n < ports::place_names; ++n)
        if (!squatters()[0].plant(place_name(tmp, n), ""))
            return false;
    return true;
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
