// Port listing: finds the serial ports ("ASRL?*INSTR") and names each one's
// interface "COMn" (see README for the number rule).
#pragma once

#include <cstdint>

typedef uint32_t ViSession;
typedef uint32_t ViFindList;
typedef int32_t ViStatus;
typedef uint32_t ViUInt32;
typedef uint32_t ViAttr;

enum : ViStatus { VI_SUCCESS = 0, VI_ERROR_RSRC_NFOUND = -1073807343 };
enum : ViAttr { VI_ATTR_INTF_INST_NAME = 0xBFFF00E9u };
enum { VI_FIND_BUFLEN = 256 };

ViStatus viOpenDefaultRM(ViSession *resourceManager);
ViStatus viFindRsrc(ViSession resourceManager, const char *expression, ViFindList *findList,
                    ViUInt32 *count, char *descriptor);
ViStatus viFindNext(ViFindList findList, char *descriptor);
ViStatus viOpen(ViSession resourceManager, const char *descriptor, ViUInt32 accessMode,
                ViUInt32 openTimeout, ViSession *session);
ViStatus viGetAttribute(ViSession session, ViAttr attribute, void *value);  // text: 256 bytes
ViStatus viClose(ViSession object);
