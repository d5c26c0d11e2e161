// Test seam of the port listing: replaces what viFindRsrc finds by a made-up list of
// resources, each with the interface name it reports and the failures it shows, so
// the listing can be driven through every path. Not for the application.
//
//   vx46r::visa::set_fake_resources({{"COM5"}, {"COM2"}, {"COM12", true}});
//   ... voidRS485_Com_Port_List_Initialize_Process() ...
//   vx46r::visa::clear_fakes();
//
// To list the real rule on a fake device tree instead, see vx46r::ports::set_roots.
#pragma once

#include <string>
#include <vector>

namespace vx46r::visa {

struct Fake_Resource {
    std::string interface_name;       // what VI_ATTR_INTF_INST_NAME reports
    bool open_fails = false;          // viOpen of it fails
    bool attribute_fails = false;     // viGetAttribute on it fails
    bool find_next_fails = false;     // viFindNext that would yield it fails
};

struct Fake_Failures {
    bool open_default_rm = false;
};

void set_fake_resources(std::vector<Fake_Resource> resources);
void set_fake_failures(Fake_Failures failures);
void clear_fakes();
// Sessions, find lists and managers not yet closed (a listing must leave none).
int open_object_count();

}  // namespace vx46r::visa
