// The port listing's calls: resource manager, find lists and sessions over the ports
// of visa_ports.h (or over the fake resources of the test seam).
#include "visa.h"
#include "visa_ports.h"
#include "visa_test_seam.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vx46r::visa {
namespace {

// find() compares this tag, so a handle of one kind passed where another is expected is refused as
// if it did not exist.
enum class Object_Kind { manager, find_list, session };

// One listed port. Finds and sessions hold copies, so a later change of the fakes does not alter
// what an open object reports. Real ports leave the three failure flags false.
struct Resource {
    std::string descriptor;
    std::string interface_name;
    bool open_fails = false;
    bool attribute_fails = false;
    bool find_next_fails = false;
};

struct Object {
    Object_Kind kind;
    // 0 for a manager itself. add() never gives out 0, so this matches no handle when viClose
    // looks for the children of a manager.
    ViUInt32 manager = 0;          // find lists and sessions: the manager they belong to
    std::vector<Resource> found;   // find list: what matched; session: the one resource
    std::size_t next = 0;          // find list: the next to hand out
};

// Guards all the variables below. The helpers of this namespace do not lock; the public functions
// take it once on entry, and since it is not recursive they must not call one another while
// holding it.
std::mutex mutex;
std::map<ViUInt32, Object> objects;
ViUInt32 next_handle = 1;
bool fake_active = false;
std::vector<Fake_Resource> fakes;
Fake_Failures fake_failures;

ViUInt32 add(Object object)
{
    // The counter is unsigned and wraps to 0 after its largest value; 0 is skipped because it
    // means "no manager" in Object::manager.
    if (next_handle == 0)
        next_handle = 1;
    const ViUInt32 handle = next_handle++;
    objects.emplace(handle, std::move(object));
    return handle;
}

// Null for an unknown handle or one of another kind. The pointer goes into the map and holds until
// that object is erased, so use it only under the mutex.
Object *find(ViUInt32 handle, Object_Kind kind)
{
    auto it = objects.find(handle);
    return it != objects.end() && it->second.kind == kind ? &it->second : nullptr;
}

std::string descriptor_of_com(int com)
{
    return "ASRL" + std::to_string(com) + "::INSTR";
}

std::vector<Resource> resources_now()
{
    std::vector<Resource> list;
    // Fakes are numbered by position, not by their name: {"COM5"}, {"COM2"} become ASRL1::INSTR
    // reporting COM5 and ASRL2::INSTR reporting COM2.
    if (fake_active) {
        for (std::size_t i = 0; i < fakes.size(); ++i)
            list.push_back({"ASRL" + std::to_string(i + 1) + "::INSTR", fakes[i].interface_name,
                            fakes[i].open_fails, fakes[i].attribute_fails,
                            fakes[i].find_next_fails});
        return list;
    }
    for (const ports::Serial_Port &p : ports::list_serial_ports())
        list.push_back({descriptor_of_com(p.com), "COM" + std::to_string(p.com)});
    return list;
}

// Compares whole strings and evaluates no pattern. Another expression, or null, makes viFindRsrc
// report that nothing was found.
bool expression_lists_serial(const char *expression)
{
    if (!expression)
        return false;
    const std::string e = expression;
    return e == "ASRL?*INSTR" || e == "?*INSTR" || e == "?*";
}

// A non-null out must have room for VI_FIND_BUFLEN characters; longer text is cut and still
// terminated.
void copy_descriptor(char *out, const std::string &descriptor)
{
    if (out)
        std::snprintf(out, VI_FIND_BUFLEN, "%s", descriptor.c_str());
}

}  // namespace

void set_fake_resources(std::vector<Fake_Resource> resources)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Set even for an empty list, which then means "no ports" rather than a return to the real
    // ones.
    fake_active = true;
    fakes = std::move(resources);
}

void set_fake_failures(Fake_Failures failures)
{
    std::lock_guard<std::mutex> lock(mutex);
    fake_failures = failures;
}

// Leaves open objects alone, so open_object_count() still shows what a listing left behind.
void clear_fakes()
{
    std::lock_guard<std::mutex> lock(mutex);
    fake_active = false;
    fakes.clear();
    fake_failures = {};
}

int open_object_count()
{
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(objects.size());
}

}  // namespace vx46r::visa

using namespace vx46r::visa;

ViStatus viOpenDefaultRM(ViSession *resourceManager)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!resourceManager)
        return VI_ERROR_INV_OBJECT;
    if (fake_failures.open_default_rm)
        return VI_ERROR_ALLOC;
    *resourceManager = add({Object_Kind::manager, 0, {}, 0});
    return VI_SUCCESS;
}

ViStatus viFindRsrc(ViSession resourceManager, const char *expression, ViFindList *findList,
                    ViUInt32 *count, char *descriptor)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Cleared before the checks, so each failing return below reports 0.
    if (count)
        *count = 0;
    if (!find(resourceManager, Object_Kind::manager))
        return VI_ERROR_INV_OBJECT;
    std::vector<Resource> found;
    if (expression_lists_serial(expression))
        found = resources_now();
    if (found.empty())
        return VI_ERROR_RSRC_NFOUND;
    if (count)
        *count = static_cast<ViUInt32>(found.size());
    // Must come before the next statement, which moves found away.
    copy_descriptor(descriptor, found[0].descriptor);
    // next starts at 1 because entry 0 has just been handed out. With three ports the count is 3,
    // two viFindNext calls succeed and the third reports not found.
    const ViUInt32 handle = add({Object_Kind::find_list, resourceManager, std::move(found), 1});
    if (findList)
        *findList = handle;
    return VI_SUCCESS;
}

ViStatus viFindNext(ViFindList findList, char *descriptor)
{
    std::lock_guard<std::mutex> lock(mutex);
    Object *list = find(findList, Object_Kind::find_list);
    if (!list)
        return VI_ERROR_INV_OBJECT;
    if (list->next >= list->found.size())
        return VI_ERROR_RSRC_NFOUND;
    // The index advances before the failure flag is looked at, so a call after a failing entry
    // goes on to the one behind it.
    const Resource &r = list->found[list->next++];
    if (r.find_next_fails)
        return VI_ERROR_RSRC_NFOUND;
    copy_descriptor(descriptor, r.descriptor);
    return VI_SUCCESS;
}

ViStatus viOpen(ViSession resourceManager, const char *descriptor, ViUInt32 /*accessMode*/,
                ViUInt32 /*openTimeout*/, ViSession *session)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!session || !descriptor || !find(resourceManager, Object_Kind::manager))
        return VI_ERROR_INV_OBJECT;
    // Resolve against what a find would give now, so a port pulled out since fails here.
    for (const Resource &r : resources_now()) {
        if (r.descriptor != descriptor)
            continue;
        if (r.open_fails)
            return VI_ERROR_RSRC_NFOUND;
        *session = add({Object_Kind::session, resourceManager, {r}, 0});
        return VI_SUCCESS;
    }
    return VI_ERROR_RSRC_NFOUND;
}

ViStatus viGetAttribute(ViSession session, ViAttr attribute, void *value)
{
    std::lock_guard<std::mutex> lock(mutex);
    Object *s = find(session, Object_Kind::session);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    // An unknown attribute, a null buffer and a fake failure share one status. found[0] exists
    // because viOpen stores exactly one resource in a session.
    if (attribute != VI_ATTR_INTF_INST_NAME || !value || s->found[0].attribute_fails)
        return VI_ERROR_NSUP_ATTR;
    std::snprintf(static_cast<char *>(value), VI_FIND_BUFLEN, "%s",
                  s->found[0].interface_name.c_str());
    return VI_SUCCESS;
}

// Closing a manager closes everything opened through it, so a listing that stops
// half way leaves nothing behind once it closes its manager.
ViStatus viClose(ViSession object)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = objects.find(object);
    if (it == objects.end())
        return VI_ERROR_INV_OBJECT;
    if (it->second.kind == Object_Kind::manager) {
        // erase() returns the following iterator, which keeps the walk valid while entries go. The
        // manager's own entry survives it, its manager field being 0, and is erased below.
        for (auto o = objects.begin(); o != objects.end();)
            o = o->second.manager == object ? objects.erase(o) : std::next(o);
    }
    objects.erase(object);
    return VI_SUCCESS;
}
