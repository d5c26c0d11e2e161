// A simulated RS485 bus of processors on the far side of a serial line: the peer the
// link's tests talk to, and what lets the application run without hardware.
//
// The bus opens a pseudo-terminal (or a given serial device) and serves it from its
// own thread. Each processor at an address 1 to 32 holds an identity text, a name and
// a code for every parameter id (the application's factory values to begin with). It
// answers every query (Call_CMD) with a Pass_CMD of its stored value, applies set
// frames, the save and reset commands, and never speaks unasked. Every frame that
// arrives is recorded. Faults can be injected per processor.
//
//   vx46r::sim::Bus bus;                  // pseudo-terminal, paced like 115200 baud
//   bus.add_processor(3);                 // factory values, identity "VX46R"
//   OpenComConfig(1, bus.port_path().c_str(), 115200, 0, 8, 1, 512, 512);
//   bus.inject(3, {vx46r::sim::Fault_Kind::no_answer, 300, 1});   // drop one answer to id 300
//
// Everything here may be called from any thread.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx46r::sim {

constexpr int frame_length = 20;
constexpr int parameter_id_count = 666;     // ids 0 to 665
constexpr int max_address = 32;
constexpr uint32_t out_of_range_code = 0xFFFFFFFFu;   // rejected for every value id

using Frame_Bytes = std::array<uint8_t, frame_length>;

// One frame as the bus received it.
struct Frame {
    Frame_Bytes bytes{};
    std::chrono::steady_clock::time_point when;
    int address() const { return bytes[5]; }
    int kind() const { return bytes[6]; }
    int id() const { return bytes[7] << 8 | bytes[8]; }
    uint32_t value() const
    {
        return uint32_t(bytes[9]) << 24 | uint32_t(bytes[10]) << 16 | uint32_t(bytes[11]) << 8 |
               bytes[12];
    }
    bool is_query() const { return bytes[6] == 0x00; }
    bool well_formed() const;   // header "RS485" and tail 0x0A
};

enum class Fault_Kind {
    no_answer,      // the query goes unanswered
    malformed,      // the answer is spoiled as `corruption` says
    out_of_range,   // the answer carries `code` instead of the stored value (value ids only)
    stray_bytes,    // `bytes` go out just before the answer
    stray_inside,   // `bytes` go out in the middle of the answer, after its first ten
};

enum class Corruption {
    header,         // "rs485"
    tail,           // 0x0D instead of 0x0A
    address,        // another processor's address
    kind,           // Call_CMD instead of Pass_CMD
    id,             // the next id
    short_frame,    // only 19 bytes
};

// What a stray_bytes fault sends unless told otherwise. Copied from an array, not a
// braced list, which GCC 12 takes for uninitialised at -O2 (a false warning).
inline constexpr uint8_t default_stray_bytes[] = {0x00, 0x55, 0x0A};

struct Fault {
    Fault_Kind kind = Fault_Kind::no_answer;
    int id = -1;                         // the id it applies to; -1 any id
    int times = -1;                      // answers it spoils; -1 every one
    Corruption corruption = Corruption::header;
    uint32_t code = out_of_range_code;
    std::vector<uint8_t> bytes{std::begin(default_stray_bytes), std::end(default_stray_bytes)};
};

struct Bus_Options {
    std::string device;                  // "" = a new pseudo-terminal
    bool paced = true;                   // bytes take their wire time, both ways
    long baud = 115200;                  // 10 bits per byte on the line
    std::chrono::microseconds turnaround{0};   // a processor's pause before it answers
    int publish_com = -1;                // -1 = not published; 0 = first free virtual COM; else that number
    std::size_t record_limit = 0;        // frames kept (the oldest go first); 0 = all
    std::function<void(const Frame &)> on_frame;   // runs on the bus's thread for each frame
};

// What a processor holds.
struct Processor_State {
    std::string identity;                // up to ten bytes
    std::string name;                    // up to ten bytes
    std::array<uint32_t, parameter_id_count> codes{};
    int answers = 0;                     // answers sent
    int saves = 0;                       // save commands with the confirmation code
    int resets = 0;                      // reset commands (factory codes back; the name stays)
};

// The application's factory code of every id (0 for the texts and the commands).
const std::array<uint32_t, parameter_id_count> &factory_codes();

// `count` bytes of line noise: 00 55 0A over and over (a tail byte among them, no
// header), so three are the default stray bytes.
std::vector<uint8_t> noise_bytes(std::size_t count);

// Frames as the application writes them, for whoever plays the application's part.
Frame_Bytes query_frame(int address, int id);
Frame_Bytes value_frame(int address, int id, uint32_t code);
Frame_Bytes text_frame(int address, int id, const std::string &text);   // first ten bytes

class Bus {
public:
    explicit Bus(Bus_Options options = {});
    ~Bus();
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    // The device the application opens (the pseudo-terminal's far end).
    const std::string &port_path() const { return port_path_; }
    // The COM number it is published under, 0 when not published.
    int com() const;

    // A processor at address 1 to 32 with factory values. Empty texts take the
    // defaults: identity "VX46R", name "DSP <address>".
    void add_processor(int address, const std::string &identity = {}, const std::string &name = {});
    void remove_processor(int address);
    bool has_processor(int address) const;
    Processor_State processor(int address) const;
    uint32_t code(int address, int id) const;
    void set_code(int address, int id, uint32_t code);
    void set_name(int address, const std::string &name);

    void inject(int address, const Fault &fault);
    // The processor stops answering after `answers` more answers (-1: never).
    void fall_silent_after(int address, int answers);
    void clear_faults(int address);

    std::vector<Frame> frames() const;
    std::size_t frame_count() const;
    void clear_frames();
    // Waits until at least `count` frames have been received and dealt with: a set
    // frame applied, a query answered (its answer sent).
    bool wait_for_frames(std::size_t count, int timeout_ms) const;

    // Bytes on the line now, unasked (noise, a processor that talks out of turn),
    // paced like the answers; never in the middle of an answer.
    void send_unasked(const std::vector<uint8_t> &bytes);

    // The line goes dead, as when the adapter is pulled out: the far end sees a hang-up.
    void unplug();

    // Waits until the last client has closed the far end `count` times in all and the
    // bus has dropped what it left on the line: the next to open it is a new client.
    bool wait_for_clients_gone(int count, int timeout_ms) const;

private:
    struct Processor {
        Processor_State state;
        std::vector<Fault> faults;
        int silent_after = -1;
    };

    void run();
    void take_bytes(const uint8_t *bytes, std::size_t n, std::chrono::steady_clock::time_point t);
    void handle(const Frame &frame, std::chrono::steady_clock::time_point arrived);
    // Paced, byte k leaves one byte time after byte k-1, the first one byte time after `from`.
    void send(std::vector<uint8_t> bytes, std::chrono::steady_clock::time_point from);
    void write_all(const uint8_t *bytes, std::size_t n);
    void wake();
    bool pause_until(std::chrono::steady_clock::time_point t);
    void watch_clients();
    bool far_end_open_elsewhere() const;
    void forget_backlog();

    Bus_Options options_;
    std::string error_;
    std::string port_path_;
    int line_fd_ = -1;          // pty master or the given device
    int keep_fd_ = -1;          // our own hold on the pty's far end, so it never hangs up on us
    int wake_fd_ = -1;
    int watch_fd_ = -1;         // opens and closes of the pty's far end
    std::atomic<bool> client_left_{false};
    int clients_gone_ = 0;      // times the last client left and its line was dropped
    std::chrono::nanoseconds byte_time_{};
    std::chrono::steady_clock::time_point inbound_free_{};
    std::vector<uint8_t> pending_;
    std::vector<std::chrono::steady_clock::time_point> pending_done_;

    std::mutex send_mutex_;     // one sender on the line at a time
    mutable std::mutex mutex_;
    mutable std::condition_variable frames_cv_;
    std::condition_variable stop_cv_;
    std::array<std::unique_ptr<Processor>, max_address + 1> processors_;
    std::vector<Frame> frames_;
    std::size_t settled_ = 0;   // frames received and dealt with (applied, answered)
    std::atomic<bool> stop_{false};
    bool unplugged_ = false;

    struct Publication;
    std::unique_ptr<Publication> publication_;
    std::thread thread_;
};

}  // namespace vx46r::sim
