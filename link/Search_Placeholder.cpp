// Stand-in for the search until it is built: its state with the starting
// values, and a flow step that does nothing. The search's own source replaces
// this whole file.
#include "Device_Serach_Connect.h"

uint32_t Search_Flow_State = 0;
uint32_t Queried_Parameter_Id = 0;
int32_t Reply_Accepted_Flag = -1;
uint32_t Query_Retry_Count = 0;
uint32_t Search_Progress_Percent = 0;

void voidDevice_Serach_Connect_Flow_Process(void)
{
}
