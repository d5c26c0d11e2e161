// The receiving half of the RS485 link: the serial port's receive callback and
// the decoder that takes one answer into the device store.
#pragma once

#include "RS485_Frame.h"

// The one receive buffer, filled by the callback and read in place by the decoder.
extern RS485_Frame RS485_RX_Frame;

// Runs whenever at least 20 bytes wait: reads exactly one frame, discards the
// rest of the input queue (that is what realigns the stream after stray bytes)
// and decodes the frame.
void voidRS485_Com_Port_CallBack_Process(int portNumber, int eventMask, void *callbackData);

// Accepts RS485_RX_Frame only as the answer to the outstanding query (header,
// tail, address = Current_Device_Index, Pass_CMD, id = Queried_Parameter_Id);
// a frame that fails those tests only counts a failure. An answer whose code
// its id accepts is stored with its decoded value (and slider position); one
// that does not stores nothing. Either way the search's next step runs at once,
// while a search runs.
void voidRS485_Ctrl_Parameter_Receive_CMD_Process(void);
