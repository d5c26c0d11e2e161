// What the link's decoder and port listing share with the search that runs above
// them: the state of the running search, and the hook by which the decoder starts
// the search's next step.
#pragma once

#include <cstdint>

// 0 = idle or armed; 2n-1 = probing address n; 2n = reading out address n.
extern uint32_t Search_Flow_State;
// Id of the outstanding (or last) query; the only id the decoder accepts.
extern uint32_t Queried_Parameter_Id;
// -1 = the decoder accepted the answer to the last query; 0 = not (yet).
extern int32_t Reply_Accepted_Flag;
// Failures counted for the current query (time-outs and rejected answers).
extern uint32_t Query_Retry_Count;

// Progress of the running search, 0 to 100 percent.
extern int32_t Search_Progress_Percent;

// The search's next step, which the decoder runs after each answer while a search
// runs; handed over at start-up, before any port is opened. An answer taken with no
// step to run would sit until the reply timer's tick, and a spoiled frame read
// after it would overwrite it: a port opened while the hook is null is not read.
typedef void (*RS485_Search_Step_Process)(void);
extern RS485_Search_Step_Process RS485_Search_Next_Step_Hook;
