/*
 * Starts the search state idle, with no failures counted and no step hooked.
 */
#include "RS485_Search_State.h"

uint32_t Search_Flow_State = 0;
uint32_t Queried_Parameter_Id = 0;
int32_t Reply_Accepted_Flag = -1;
uint32_t Query_Retry_Count = 0;
int32_t Search_Progress_Percent = 0;

RS485_Search_Step_Process RS485_Search_Next_Step_Hook = nullptr;
