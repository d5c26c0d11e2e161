// The one-copy lock and the published ports of a test or benchmark process lie under a
// directory of its own, removed as the process ends: test programs running side by
// side, and the developer's own copy of the program, never meet it, and nothing is left
// in the user's real places.
#pragma once

#include <string>

#include "temp_files.h"
#include "visa_ports.h"

namespace vx46r::testing {

// The user's places looked for under a directory of a test's own in place of /tmp.
inline ports::Roots place_roots(const std::string &tmp)
{
    ports::Roots roots = ports::roots();
    roots.tmp = tmp;
    return roots;
}

inline const std::string &own_place_root()
{
    static const temp_dir dir;
    return dir.path();
}

// root in place of /tmp.
inline void use_own_place(const std::string &root = own_place_root())
{
    ports::set_roots(place_roots(root));
}

}  // namespace vx46r::testing
