// Port listing: finds the serial ports ("ASRL?*INSTR") and names each one's
// interface "COMn" (see README for the number rule). A status of VI_SUCCESS (0) is
// success, any other value a failure.
#pragma once

#include <cstdint>

typedef uint32_t ViSession;
typedef uint32_t ViFindList;
typedef int32_t ViStatus;
typedef uint32_t ViUInt32;
typedef uint32_t ViAttr;

enum : ViStatus {
    VI_SUCCESS = 0,
    VI_ERROR_INV_OBJECT = -1073807346,    // not an open session, find list or manager
    VI_ERROR_RSRC_NFOUND = -1073807343,   // no (further) resource, or an unknown expression
    VI_ERROR_NSUP_ATTR = -1073807331,     // attribute not supported
    VI_ERROR_ALLOC = -1073807300,         // no session left
};
enum : ViAttr { VI_ATTR_INTF_INST_NAME = 0xBFFF00E9u };
enum { VI_FIND_BUFLEN = 256 };

ViStatus viOpenDefaultRM(ViSession *resourceManager);
// Lists the resources that match now: the count and the first descriptor.
ViStatus viFindRsrc(ViSession resourceManager, const char *expression, ViFindList *findList,
                    ViUInt32 *count, char *descriptor);
ViStatus viFindNext(ViFindList findList, char *descriptor);
// Opens a session on the resource; the device itself is not opened.
ViStatus viOpen(ViSession resourceManager, const char *descriptor, ViUInt32 accessMode,
                ViUInt32 openTimeout, ViSession *session);
ViStatus viGetAttribute(ViSession session, ViAttr attribute, void *value);  // text: 256 bytes
ViStatus viClose(ViSession object);
