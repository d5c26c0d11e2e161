// Arbitrary bytes arriving on the serial port, in pieces of arbitrary size, taken
// through the receive callback and the answer decoder while Current_Device_Index
// and Queried_Parameter_Id hold arbitrary values, outside a search or in any of its
// states, so that every answer that passes the frame tests runs the search step.
// The sanitizers catch any read or write outside the store. After every frame the
// decoder takes, the whole store is compared byte for byte with what the parameter
// table says that frame may do: an outstanding answer changes only the queried id's
// fields of the addressed slot (a text, or the fields of the id's row when its
// encoding accepts the code, holding that code and what it decodes to); any other
// frame changes nothing. The search step it runs may change only the record of the
// device it asked (found, or given up), moves on one address at most, and sends the
// one query it then waits for.
//
// Input layout: 4 bytes Current_Device_Index, 4 bytes Queried_Parameter_Id,
// 1 byte of flags, 1 byte of search (mod 65 the flow state: 0 none, else the search
// waits for the answer from the state's address), then the line: each piece starts with a length byte (below 0xC0: 1 to 48 bytes; from
// 0xC0: 49 to 1057 bytes, past the input queue).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "Parameter_Reset.h"
#include "Parameter_Table.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "RS485_Receive.h"
#include "Wire_Encoding.h"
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

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "receive decoder: %s\n", what);
        std::abort();
    }
}

// ---- the store as the oracle expects it ------------------------------------

struct Store {
    Device_Info Devices[Max_Device_Address];
    struct Device_Group_Setting Group;
    Volume_Mute_Delay_Parameter Volume[Device_Slot_Count];
    LC_HC_Filter_Parameter Crossover[Device_Slot_Count];
    Compressor_Noise_Parameter Dynamics[Device_Slot_Count];
    EQ_Filter_Parameter Bands[EQ_Band_Count][Device_Slot_Count];
    uint32_t Device_Index;
};

Store Expected;

void take_store(Store &s)
{
    std::memcpy(s.Devices, Device_Info_Table, sizeof s.Devices);
    std::memcpy(&s.Group, &Device_Group_Setting, sizeof s.Group);
    std::memcpy(s.Volume, Volume_Mute_Delay_Parameter_Table, sizeof s.Volume);
    std::memcpy(s.Crossover, LC_HC_Filter_Parameter_Table, sizeof s.Crossover);
    std::memcpy(s.Dynamics, Compressor_Noise_Parameter_Table, sizeof s.Dynamics);
    for (uint32_t b = 0; b < EQ_Band_Count; b++) {
        std::memcpy(s.Bands[b], EQ_Band_Parameter_Table[b], sizeof s.Bands[b]);
    }
    s.Device_Index = Current_Device_Index;
}

// Names the first part of the store that differs from the expected one.
const char *store_difference()
{
    if (std::memcmp(Expected.Devices, Device_Info_Table, sizeof Expected.Devices) != 0) {
        return "a device's texts changed that this frame may not change";
    }
    if (std::memcmp(&Expected.Group, &Device_Group_Setting, sizeof Expected.Group) != 0) {
        return "the group changed";
    }
    if (std::memcmp(Expected.Volume, Volume_Mute_Delay_Parameter_Table, sizeof Expected.Volume) != 0 ||
        std::memcmp(Expected.Crossover, LC_HC_Filter_Parameter_Table, sizeof Expected.Crossover) != 0 ||
        std::memcmp(Expected.Dynamics, Compressor_Noise_Parameter_Table, sizeof Expected.Dynamics) != 0) {
        return "a level, crossover or dynamics field is not what the frame allows";
    }
    for (uint32_t b = 0; b < EQ_Band_Count; b++) {
        if (std::memcmp(Expected.Bands[b], EQ_Band_Parameter_Table[b], sizeof Expected.Bands[b]) != 0) {
            return "an EQ band field is not what the frame allows";
        }
    }
    if (Expected.Device_Index != Current_Device_Index) {
        return "Current_Device_Index changed";
    }
    return nullptr;
}

// The expected copy of the record the row's fields live in.
unsigned char *expected_record(const Parameter_Row &row, uint32_t band, uint32_t slot)
{
    switch (row.Block) {
    case Volume_Mute_Delay_Block:
        return reinterpret_cast<unsigned char *>(&Expected.Volume[slot]);
    case LC_HC_Filter_Block:
        return reinterpret_cast<unsigned char *>(&Expected.Crossover[slot]);
    case Compressor_Noise_Block:
        return reinterpret_cast<unsigned char *>(&Expected.Dynamics[slot]);
    case EQ_Band_Block:
        return reinterpret_cast<unsigned char *>(&Expected.Bands[band - 1][slot]);
    }
    return nullptr;
}

template <class T>
void put(unsigned char *record, uint16_t field, T value)
{
    if (field != No_Field) {
        std::memcpy(record + field, &value, sizeof value);
    }
}

// What an accepted answer of `row` holds: the code as it came, the value it
// decodes to in both value fields, that value as the number, its slider position.
void expect_code(const Parameter_Row &row, uint32_t band, uint32_t slot, uint32_t code)
{
    unsigned char *record = expected_record(row, band, slot);
    const double value = dbWire_Code_Decode(row.Encoding, code);
    put(record, row.Code_Field, code);
    put(record, row.Value_Field, value);
    put(record, row.Value_Field_2, value);
    if (row.Number_Field != No_Field) {
        put(record, row.Number_Field, uint32_t(value));
    }
    if (row.Value_To_Position) {
        put(record, row.Position_Field, row.Value_To_Position(value));
    }
}

void expect_text(char (&text)[Device_Text_Length], const uint8_t (&data)[10])
{
    std::memcpy(text, data, sizeof data);
    text[sizeof data] = '\0';
}

// The answer the decoder waits for, and the one alone it may store.
bool outstanding(const RS485_Frame &f, uint32_t device, uint32_t id)
{
    const uint32_t frame_id = uint32_t(f.Frame_Parameter_Id[0]) << 8 | f.Frame_Parameter_Id[1];
    return std::memcmp(f.Frame_Header, "RS485", 5) == 0 && f.Frame_Tail == 0x0A && device >= 1 &&
           device <= Max_Device_Address && f.Frame_Address == device && f.Frame_CMD_Kind == 0xAA &&
           frame_id == id && id <= Last_Queried_Parameter_Id;
}

// Returns whether the frame is an answer the decoder must accept.
bool expect_frame(const RS485_Frame &f, uint32_t device, uint32_t id)
{
    if (!outstanding(f, device, id)) {
        return false;
    }
    Device_Info &d = Expected.Devices[device - 1];
    if (id == Device_Identity_Text_Id) {
        expect_text(d.Device_Identity_Text, f.Frame_Data);
        return true;
    }
    if (id == Device_Name_Id) {
        expect_text(d.Device_Name, f.Frame_Data);
        std::snprintf(d.Device_Label, sizeof d.Device_Label,
                      d.Device_Changed_Mark == Changed_Mark_Value ? "** %s :: %d#" : "%s :: %d#", d.Device_Name,
                      int(device));
        return true;
    }
    uint32_t band = 0;
    const Parameter_Row *row = pParameter_Row_Find(id, &band);
    const uint8_t *c = f.Frame_Data;
    const uint32_t code = uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3];
    if (!row || !iWire_Code_Accepted(row->Encoding, code)) {
        return false;
    }
    expect_code(*row, band, device, code);
    return true;
}

std::vector<unsigned char> query_bytes(uint32_t device, uint32_t id)
{
    std::vector<unsigned char> q = {'R', 'S', '4', '8', '5', uint8_t(device), 0x00, uint8_t(id >> 8), uint8_t(id)};
    q.insert(q.end(), 10, 0xAA);
    q.push_back(0x0A);
    return q;
}

// The step an answer to (device, id) ran from flow state `before`, `accepted` or
// rejected for its code: it found the device, asked the next id, asked again, or
// gave the device up (or ended its read-out) and went on to the next address. The
// record of that device is folded into the expected store once it is one of these.
void check_search_step(int port, uint32_t before, uint32_t device, uint32_t id, bool accepted)
{
    const uint32_t state = Search_Flow_State;
    const bool found = accepted && before % 2 == 1 && state == 2 * device;
    const bool moved_on = state == (device < Max_Device_Address ? 2 * device + 1 : 0);
    const bool stayed = state == before && Queried_Parameter_Id == (accepted ? id + 1 : id);
    require(found || moved_on || stayed, "the search step went where no step goes");
    require(!moved_on || !accepted || id == Last_Queried_Parameter_Id, "the search left a device too soon");

    const std::vector<unsigned char> sent = vx46r::serial::take_memory_port_output(port);
    if (state == 0) {
        require(Current_Device_Index == 0 && sent.empty(), "the finished search still asks");
    } else {
        require(Current_Device_Index == (state + 1) / 2, "the search asks another address than its state's");
        require(sent == query_bytes(Current_Device_Index, Queried_Parameter_Id),
                "the step did not send the one query it waits for");
    }

    Device_Info &expected = Expected.Devices[device - 1];
    const Device_Info &d = Device_Info_Table[device - 1];
    if (found) {
        expected.Device_Online = 1;
    }
    if (moved_on && !accepted) {
        char given_up[Device_Text_Length];
        std::snprintf(given_up, sizeof given_up, "Device %d#", int(device));
        require(d.Device_Online == 0 && d.Device_Changed_Mark == 0 && std::strcmp(d.Device_Identity_Text, given_up) == 0 &&
                    std::strcmp(d.Device_Name, given_up) == 0 && std::strcmp(d.Device_Label, given_up) == 0,
                "a device given up keeps its state or texts");
        expected = d;
    }
    Expected.Device_Index = Current_Device_Index;
}

// The receive callback with the oracle around it.
void checked_receive(int port, int event_mask, void *data)
{
    const bool takes_frame = event_mask == LWRS_RECEIVE && GetInQLen(port) >= int(RS485_Frame_Length);
    const uint32_t device = Current_Device_Index, id = Queried_Parameter_Id, state = Search_Flow_State;
    vx46r::serial::take_memory_port_output(port);
    voidRS485_Com_Port_CallBack_Process(port, event_mask, data);
    if (!takes_frame) {
        require(store_difference() == nullptr, "the store changed without a frame");
        return;
    }
    const bool accepted = expect_frame(RS485_RX_Frame, device, id);
    const bool stepped = state != 0 && outstanding(RS485_RX_Frame, device, id);
    if (stepped) {
        check_search_step(port, state, device, id, accepted);
    } else {
        require(vx46r::serial::take_memory_port_output(port).empty(), "a frame that ran no search step sent something");
        // A step's query clears the flag again; here nothing came after the decoder.
        require(Reply_Accepted_Flag == (accepted ? -1 : 0), "the answer's acceptance was reported wrong");
    }
    const char *difference = store_difference();
    require(difference == nullptr, difference);
}

// ---- checks of the texts and positions that hold whatever came ---------------

// What each text held before the input: 19 characters, the longest a buffer takes.
char Full_Identity[Device_Text_Length];
char Full_Name[Device_Text_Length];

// A text the decoder wrote holds at most the ten bytes it came in; one it did not
// write is still the old one. Either way it stays a C string within its buffer.
void check_text(const char (&text)[Device_Text_Length], const char (&before)[Device_Text_Length])
{
    require(std::memchr(text, 0, sizeof text) != nullptr, "a text lost its terminator");
    if (std::memcmp(text, before, sizeof text) != 0) {
        require(std::memchr(text, 0, 11) != nullptr, "a text is longer than ten bytes");
    }
}

void check_texts()
{
    for (const Device_Info &d : Device_Info_Table) {
        check_text(d.Device_Identity_Text, Full_Identity);
        check_text(d.Device_Name, Full_Name);
        require(std::memchr(d.Device_Label, 0, sizeof d.Device_Label) != nullptr, "a label lost its terminator");
    }
}

void check_slot(uint32_t slot)
{
    const Volume_Mute_Delay_Parameter &v = Volume_Mute_Delay_Parameter_Table[slot];
    require(v.Input_Volume_Slider_Index <= 500 && v.Output_Volume_Slider_Index <= 500, "a volume slider is off");
    require(v.Input_Volume_Code <= 1020 && v.Output_Volume_Code <= 1020, "a volume code is off");
    const LC_HC_Filter_Parameter &x = LC_HC_Filter_Parameter_Table[slot];
    require(x.LC_Filter_Slider_Index <= 240 && x.HC_Filter_Slider_Index <= 240, "a crossover slider is off");
    require(x.LC_Filter_Type <= 8 && x.HC_Filter_Type <= 8, "a crossover type is off");
    const Compressor_Noise_Parameter &c = Compressor_Noise_Parameter_Table[slot];
    require(c.Noise_Gate_Ratio_Index <= 380 && c.Compressor_Ratio_Index <= 380, "a ratio slider is off");
    for (uint32_t b = 0; b < EQ_Band_Count; b++) {
        const EQ_Filter_Parameter &e = EQ_Band_Parameter_Table[b][slot];
        require(e.EQ_Band_Filter_Type <= 14 && e.EQ_Band_State <= 1, "a band type or state is off");
        require(e.All_Pass_Q_Val == e.All_Pass_Q_Val_2, "the all-pass Q twins differ");
    }
}

size_t piece_length(uint8_t b)
{
    return b < 0xC0 ? size_t(b) % 48 + 1 : 49 + size_t(b - 0xC0) * 16;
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
    InstallComCallback(fuzz_port, LWRS_RECEIVE, int(RS485_Frame_Length), Frame_Tail_Byte, checked_receive, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    Current_Device_Index = in.word();
    Queried_Parameter_Id = in.word();
    const uint8_t flags = in.byte();
    const uint8_t search = in.byte();
    // A search asks the address its state names and no other.
    Search_Flow_State = search % Search_Flow_State_Count;
    if (Search_Flow_State != 0) {
        Current_Device_Index = (Search_Flow_State + 1) / 2;
    }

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
    take_store(Expected);

    while (in.size > 0) {
        size_t piece = piece_length(in.byte());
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
