// The 20-byte frame of the RS485 link, the two senders that write it, and the
// procedure that (re)opens the serial port with the link's fixed settings.
// The application is the only master: it queries one parameter at a time and
// never waits for anything after a set frame.
#pragma once

#include <cstdint>

#include "Device_Store.h"

// Same layout in both directions; no length, no checksum, no escaping.
struct RS485_Frame {
    uint8_t Frame_Header[5];        // "RS485"
    uint8_t Frame_Address;          // bus address 1 to 32
    uint8_t Frame_CMD_Kind;         // Call_CMD or Pass_CMD
    uint8_t Frame_Parameter_Id[2];  // 0 to 665, most significant byte first
    uint8_t Frame_Data[10];         // query: ten 0xAA; text: ten bytes; value: 4 bytes MSB first, six 0x00
    uint8_t Frame_Tail;             // 0x0A
};
static_assert(sizeof(RS485_Frame) == RS485_Frame_Length, "the frame is 20 bytes on the wire");

enum : uint8_t {
    Call_CMD = 0x00,                // query of one parameter
    Pass_CMD = 0xAA,                // a parameter value
    Call_CMD_Data_Byte = 0xAA,
    Frame_Tail_Byte = 0x0A,
};

// The five header characters.
extern const uint8_t RS485_Frame_Header[5];

// Value of the save command (id 663); every processor expects this one word.
enum : uint32_t { Device_Save_Confirm_Code = 0x5AA5C33Cu };

// 0x0000FFFF while a query is outstanding, 0xFFFF0000 otherwise.
enum : uint32_t {
    Reply_Pending = 0x0000FFFFu,
    Reply_Not_Pending = 0xFFFF0000u,
};
extern uint32_t Reply_Pending_Word;

// The one transmit buffer, rebuilt completely before every write.
extern RS485_Frame RS485_TX_Frame;

// The open port: COM number (0 = none chosen) and its list label, the device
// name it is opened with.
enum { RS485_Com_Port_Name_Length = 260 };
extern int32_t RS485_Com_Port_Number;
extern char RS485_Com_Port_Name[RS485_Com_Port_Name_Length];

// Pacing and bounds of the senders.
static const double RS485_Out_Queue_Poll_Seconds = 0.015;
enum {
    RS485_Out_Queue_Poll_Limit = 100,   // 1.5 s; a 512-byte queue drains in 45 ms at 115200 baud
    RS485_Write_Attempt_Limit = 5,
};
// The line is quiet once no byte has come for 20 ms, longer than a USB adapter holds
// received bytes back (up to 16 ms) and some 230 byte times at 115200 baud. A query
// asked again waits for that at most 0.25 s, so a burst that ends up to 0.23 s after
// the reply timer's tick (2000 bytes are 174 ms at 115200 baud) still ends before the
// re-send; a line that never falls quiet costs each re-send the whole wait, and the
// search goes on.
static const double RS485_Line_Quiet_Seconds = 0.020;
static const double RS485_Line_Quiet_Wait_Limit_Seconds = 0.25;

// Set sender: one parameter value to one processor, no answer awaited. Ignores
// an address outside 1..32 and an id outside 1..665. Waits for the output queue
// to drain (15 ms polls, bounded), then writes; the value is unused for id 1,
// which carries the device's stored name. The first frame written to an online,
// unmarked device marks it changed and puts "** " before its Device_List label.
// A port that is not open, or fails, makes it give the frame up silently.
void voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(uint32_t address, uint32_t id,
                                                                 uint32_t value);

// Query sender: asks one processor for one parameter (id 0 probes an address),
// marks the reply pending and restarts the reply timer. Ignores an address
// outside 1..32 and an id above 665. The timer is restarted even when the write
// fails, so a lost query is counted like a missing answer.
void voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(uint32_t address, uint32_t id);

// Before a query is asked again: waits (bounded, see above) until the line has fallen
// quiet and empties the input queue. What is still on the line when the reply timer
// ticks or an answer is refused (the rest of a long burst, the late answer behind it,
// the tail of an answer noise made look whole) would otherwise come after the re-send's
// flush and shift the 20-byte reads of its answer.
void voidRS485_Line_Quiet_Wait_Process(void);

// Closes and reopens port RS485_Com_Port_Number (115200 8N1, 512-byte queues)
// and installs the receive callback, only once RS485_Search_Next_Step_Hook is set;
// the results are not looked at.
void voidRS485_Com_Port_Open_Process(void);
