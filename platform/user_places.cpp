// The user's own places (order and rule: user_places.h, README).
#include "user_places.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace vx46r::ports {
namespace {

std::string uid_text()
{
    return std::to_string(::getuid());
}

std::string runtime_dir(const Roots &r)
{
    return r.run + "/" + uid_text();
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

bool own_dir(const std::string &path, bool close_if_open)
{
    const int fd = open_private_dir(path, close_if_open);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
        if (own_dir(dir, true))
            return true;
    }
    *error = "every name from " + fixed_name(r, 0) + " to " + fixed_name(r, place_names - 1) +
             " is held by another user";
    return false;
}

}  // namespace

bool private_to_us(const struct stat &st)
{
    return st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool private_dir(const std::string &dir)
{
    struct stat st;
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && private_to_us(st);
}

int open_private_dir(const std::string &path, bool close_if_open)
{
    // O_DIRECTORY refuses a FIFO before opening it, so nothing here can block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    const bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ours && (private_to_us(st) || (close_if_open && ::fchmod(fd, 0700) == 0)))
        return fd;
    ::close(fd);
    return -1;
}

std::vector<std::string> find_places(const Roots &r)
{
    std::vector<std::string> found;
    auto take = [&found](const std::string &dir, bool close_if_open) {
        if (own_dir(dir, close_if_open))
            found.push_back(dir);
    };
    if (own_dir(runtime_dir(r), true))
        take(runtime_dir(r) + "/vx46r", true);
    for (int n = 0; n < place_names; ++n)
        take(fixed_name(r, n), true);
    // mkdtemp made these 0700: one open to others was opened by hand, and is no place.
    for (const std::string &dir : made_places(r))
        take(dir, false);
    return found;
}

std::vector<std::string> make_places(const Roots &r, std::string *error)
{
    if (std::vector<std::string> found = find_places(r); !found.empty())
        return found;
    std::string why;
    const bool made = (own_dir(runtime_dir(r), true) && make_private_dir(runtime_dir(r) + "/vx46r")) ||
                      make_fixed_place(r, &why);
    if (!made) {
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

bool make_private_dir(const std::string &dir)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::mkdir(dir.c_str(), 0700) == 0 || private_dir(dir))
            return true;
        if (!put_aside(dir))
            return false;
    }
    return private_dir(dir);
}

bool put_aside(const std::string &path)
{
    for (int n = 0; n < 100; ++n) {
        const std::string aside = path + ".aside-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0 || errno == ENOENT)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

}  // namespace vx46r::ports
