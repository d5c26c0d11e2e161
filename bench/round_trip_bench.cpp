// One query and its answer through the serial layer and the event loop, with the
// simulated bus on the far side of a pseudo-terminal. Paced at 115200 baud the 40
// bytes take 3.47 ms on the wire; "ratio" is the measured round trip over that, so
// what our side adds is ratio - 1. The unpaced run shows that overhead on its own.
#include <benchmark/benchmark.h>

#include <chrono>

#include "RS485_Parameter_Id.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "sim_bus.h"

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

}  // namespace
