// The search and read-out of the processors on the bus: its state and its
// flow step, which the answer decoder and the reply timer both run.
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
extern uint32_t Search_Progress_Percent;

// One step of the search: sends the next query, re-sends, or gives a device up.
void voidDevice_Serach_Connect_Flow_Process(void);
