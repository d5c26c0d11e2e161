// One query and its answer through the serial layer and the event loop, with the
// simulated bus on the far side of a pseudo-terminal. Paced at 115200 baud the 40
// bytes take 3.47 ms on the wire; "ratio" is the measured round trip over that, so
// what our side adds is ratio - 1. The unpaced run shows that overhead on its own.
// (Our side keeps to a 115200-baud line too, so even unpaced a query cannot go out
// faster than its 1.74 ms on the wire once the output queue has filled.)
//
// A paste: 665 set frames through the set sender, with a 3 ms pause after each, to the
// paced bus. "ratio" is the time until the last frame has arrived over the pauses plus
// one frame's wire time (2.00 s), what the burst would take if sending cost nothing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "sim_bus.h"
#include "userint.h"

#include <cstdio>

using namespace vx46r;

namespace {

constexpr int port = 9;
constexpr double wire_seconds = 40 * 10 / 115200.0;

struct Answer {
    int frames = 0;
};

void receive(int portNumber, int, void *data)
{
    char frame[20];
    if (ComRd(portNumber, frame, 20) == 20)
        ++static_cast<Answer *>(data)->frames;
    FlushInQ(portNumber);
}

void round_trip(benchmark::State &state, bool paced)
{
    sim::Bus_Options options;
    options.paced = paced;
    options.record_limit = 1;
    sim::Bus bus(options);
    bus.add_processor(1);
    if (!bus.ok() || OpenComConfig(port, bus.port_path().c_str(), 115200, 0, 8, 1, 512, 512) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    Answer answer;
    InstallComCallback(port, LWRS_RECEIVE, 20, 0x0A, receive, &answer);
    const sim::Frame_Bytes query = sim::query_frame(1, Input_Volume_Id);

    std::chrono::steady_clock::duration total{};
    int lost = 0;
    for (auto _ : state) {
        const int expected = answer.frames + 1;
        const auto start = std::chrono::steady_clock::now();
        ComWrt(port, reinterpret_cast<const char *>(query.data()), 20);
        if (!serial::process_events_until([&] { return answer.frames >= expected; }, 1000))
            ++lost;
        total += std::chrono::steady_clock::now() - start;
    }
    CloseCom(port);
    const double mean = std::chrono::duration<double>(total).count() / double(state.iterations());
    state.counters["round_trip_us"] = mean * 1e6;
    state.counters["wire_us"] = paced ? wire_seconds * 1e6 : 0.0;
    if (paced)
        state.counters["ratio"] = mean / wire_seconds;
    state.counters["lost"] = lost;
}

void BM_Round_Trip_Paced_115200(benchmark::State &state)
{
    round_trip(state, true);
}
BENCHMARK(BM_Round_Trip_Paced_115200)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_Round_Trip_Unpaced(benchmark::State &state)
{
    round_trip(state, false);
}
BENCHMARK(BM_Round_Trip_Unpaced)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_Paste_Burst_Paced_115200(benchmark::State &state)
{
    constexpr int frames = 665;
    constexpr double pause = 0.003;
    constexpr double ideal = frames * pause + 200 / 115200.0;
    sim::Bus bus;
    bus.add_processor(1);
    RS485_Com_Port_Number = port;
    std::snprintf(RS485_Com_Port_Name, sizeof RS485_Com_Port_Name, "%s", bus.port_path().c_str());
    if (!bus.ok() || OpenComConfig(port, RS485_Com_Port_Name, 115200, 0, 8, 1, 512, 512) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const uint32_t ids = Output_Polarity_Id - Input_Volume_Id + 1;
    std::chrono::steady_clock::duration total{};
    std::size_t lost = 0;
    std::chrono::steady_clock::duration sending{}, pausing{};   // where the time beyond ideal goes
    for (auto _ : state) {
        bus.clear_frames();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            const auto before = std::chrono::steady_clock::now();
            voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(
                1, Input_Volume_Id + uint32_t(i) % ids, uint32_t(i));
            const auto sent = std::chrono::steady_clock::now();
            Delay(pause);
            sending += sent - before;
            pausing += std::chrono::steady_clock::now() - sent;
        }
        bus.wait_for_frames(frames, 10000);
        const std::vector<sim::Frame> got = bus.frames();
        lost += frames - got.size();
        total += (got.empty() ? std::chrono::steady_clock::now() : got.back().when) - start;
    }
    CloseCom(port);
    RS485_Com_Port_Number = 0;
    const double mean = std::chrono::duration<double>(total).count() / double(state.iterations());
    state.counters["burst_s"] = mean;
    state.counters["ideal_s"] = ideal;
    state.counters["ratio"] = mean / ideal;
    state.counters["lost"] = double(lost);
    const double per_frame = 1e6 / (double(state.iterations()) * frames);
    state.counters["send_us"] = std::chrono::duration<double>(sending).count() * per_frame;
    state.counters["pause_us"] = std::chrono::duration<double>(pausing).count() * per_frame;
}
BENCHMARK(BM_Paste_Burst_Paced_115200)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
