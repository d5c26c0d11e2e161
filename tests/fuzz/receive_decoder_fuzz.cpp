// Arbitrary bytes arriving on the serial port, in pieces of arbitrary size, taken
// through the receive callback and the answer decoder while Current_Device_Index
// and Queried_Parameter_Id hold arbitrary values. The sanitizers catch any read or
// write outside the store; the checks below catch a stored text that lost its
// terminator or a slider position off its slider.
//
// Input layout: 4 bytes Current_Device_Index, 4 bytes Queried_Parameter_Id,
// 1 byte of flags, then the line: each piece starts with a length byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "RS485_Frame.h"
#include "RS485_Receive.h"
#include "rs232.h"
#include "rs232_test_seam.h"

namespace {

const int fuzz_port = 5;

struct Input {
    const uint8_t *data;
    size_t size;

    uint8_t byte()
    {
        if (size == 0) {
            return 0;
        }
        size--;
        return *data++;
    }
    uint32_t word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; i++) {
            w = w << 8 | byte();
        }
        return w;
    }
};

void require(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

// What each text held before the input: 19 characters, the longest a buffer takes.
char Full_Identity[Device_Text_Length];
char Full_Name[Device_Text_Length];

// A text the decoder wrote holds at most the ten bytes it came in; one it did not
// write is still the old one. Either way it stays a C string within its buffer.
void check_text(const char (&text)[Device_Text_Length], const char (&before)[Device_Text_Length])
{
    require(std::memchr(text, 0, sizeof text) != nullptr);
    if (std::memcmp(text, before, sizeof text) != 0) {
        require(std::memchr(text, 0, 11) != nullptr);
    }
}

void check_texts()
{
    for (const Device_Info &d : Device_Info_Table) {
        check_text(d.Device_Identity_Text, Full_Identity);
        check_text(d.Device_Name, Full_Name);
        require(std::memchr(d.Device_Label, 0, sizeof d.Device_Label) != nullptr);
    }
}

void check_slot(uint32_t slot)
{
    const Volume_Mute_Delay_Parameter &v = Volume_Mute_Delay_Parameter_Table[slot];
    require(v.Input_Volume_Slider_Index <= 500 && v.Output_Volume_Slider_Index <= 500);
    require(v.Input_Volume_Code <= 1020 && v.Output_Volume_Code <= 1020);
    const LC_HC_Filter_Parameter &x = LC_HC_Filter_Parameter_Table[slot];
    require(x.LC_Filter_Slider_Index <= 240 && x.HC_Filter_Slider_Index <= 240);
    require(x.LC_Filter_Type <= 8 && x.HC_Filter_Type <= 8);
    const Compressor_Noise_Parameter &c = Compressor_Noise_Parameter_Table[slot];
    require(c.Noise_Gate_Ratio_Index <= 380 && c.Compressor_Ratio_Index <= 380);
    for (uint32_t b = 0; b < EQ_Band_Count; b++) {
        const EQ_Filter_Parameter &e = EQ_Band_Parameter_Table[b][slot];
        require(e.EQ_Band_Filter_Type <= 14 && e.EQ_Band_State <= 1);
        require(e.All_Pass_Q_Val == e.All_Pass_Q_Val_2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    voidSystem_Control_Parameter_Reset();
    std::memset(Full_Identity, 'I', sizeof Full_Identity - 1);
    Full_Identity[sizeof Full_Identity - 1] = '\0';
    std::memset(Full_Name, 'N', sizeof Full_Name - 1);
    Full_Name[sizeof Full_Name - 1] = '\0';
    vx46r::serial::open_memory_port(fuzz_port);
    RS485_Com_Port_Number = fuzz_port;
    InstallComCallback(fuzz_port, LWRS_RECEIVE, int(RS485_Frame_Length), Frame_Tail_Byte,
                       voidRS485_Com_Port_CallBack_Process, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    Current_Device_Index = in.word();
    Queried_Parameter_Id = in.word();
    const uint8_t flags = in.byte();

    // Every device starts with texts filled to the brim, so a copy that forgets
    // the terminator shows; online and marked or not as the input says.
    for (uint32_t a = 1; a <= Max_Device_Address; a++) {
        Device_Info &d = Device_Info_Table[a - 1];
        d.Device_Address = uint8_t(a);
        d.Device_Online = flags & 1;
        d.Device_Changed_Mark = (flags & 2) ? Changed_Mark_Value : 0;
        std::memcpy(d.Device_Identity_Text, Full_Identity, sizeof Full_Identity);
        std::memcpy(d.Device_Name, Full_Name, sizeof Full_Name);
        std::memset(d.Device_Label, 'L', sizeof d.Device_Label - 1);
        d.Device_Label[sizeof d.Device_Label - 1] = '\0';
    }
    Reply_Pending_Word = Reply_Pending;
    Query_Retry_Count = 0;

    while (in.size > 0) {
        size_t piece = size_t(in.byte()) % 48 + 1;
        if (piece > in.size) {
            piece = in.size;
        }
        vx46r::serial::feed_memory_port(fuzz_port, in.data, piece);
        in.data += piece;
        in.size -= piece;
        // Whatever the search step sent in answer is not looked at.
        vx46r::serial::take_memory_port_output(fuzz_port);
    }
    FlushInQ(fuzz_port);

    check_texts();
    for (uint32_t slot = 0; slot < Device_Slot_Count; slot++) {
        check_slot(slot);
    }
    // The next input starts from the factory values again.
    if (Current_Device_Index < Device_Slot_Count) {
        voidDevice_Control_Parameter_Reset(Current_Device_Index);
    }
    return 0;
}
