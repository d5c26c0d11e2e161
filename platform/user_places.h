// The user's own places: where a running copy of the program holds its one-copy lock
// and listens, and where the simulator publishes its ports (rule: README). Shared by
// the port listing (visa_ports.cpp) and the single-instance check (ui_instance.cpp).
//
// Every place is a directory of the user's own, closed to others, so nobody else can
// plant, hold or redirect what lies in it. They are looked for in one order, the same
// for every copy of the user whatever the environment says:
//   1. <run>/<uid>/vx46r, when <run>/<uid> is the user's own (the login's runtime
//      directory; /run/user is root's, so no other user can make it)
//   2. <tmp>/vx46r-<uid>, then -1 to -99: those that are the user's own
//   3. <tmp>/vx46r-<uid>.XXXXXX, made by mkdtemp when another user holds every name of 2
// A place of the user's own that is open to others is closed, never passed over: a copy
// that passed it over could run beside one that took it.
#pragma once

#include <string>
#include <sys/stat.h>
#include <vector>

#include "visa_ports.h"

namespace vx46r::ports {

// The number of fixed names in /tmp (vx46r-<uid>, then -1 to -99).
constexpr int place_names = 100;

// Ours alone: owned by the user, and nobody else may write to it.
bool private_to_us(const struct stat &st);
// A directory (never through a link) that is ours alone.
bool private_dir(const std::string &dir);
// The directory at path opened (O_RDONLY, never through a link) when it is ours
// alone, -1 otherwise; close_if_open closes one of ours that others may write to.
int open_private_dir(const std::string &path, bool close_if_open = false);

// The places there are now, in the order above.
std::vector<std::string> find_places(const Roots &r);
// The same, with one made when there is none; empty, with *error set, only when none
// can be had at all.
std::vector<std::string> make_places(const Roots &r, std::string *error);

// dir as a directory of ours alone: made when missing, and whatever else stands
// there put aside first. False when it cannot be had.
bool make_private_dir(const std::string &dir);
// Renames what stands at path to a fresh name beside it, so nothing is lost and
// the name is free. True when the name is free.
bool put_aside(const std::string &path);

}  // namespace vx46r::ports
