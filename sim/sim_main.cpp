// vx46r_sim: simulated processors on a pseudo-terminal (or a serial device), published
// as a virtual COM port that the application's port list shows.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "sim_bus.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;

void on_signal(int)
{
    stop_requested = 1;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: vx46r_sim [options] [ADDRESS[=NAME] ...]\n"
                 "Simulated processors at bus addresses 1 to 32 (default: 1 2 3).\n"
                 "  --com N          publish as COM N (17 to 20; default: the first free)\n"
                 "  --device PATH    serve this serial device instead of a pseudo-terminal\n"
                 "  --unpaced        send and take bytes at once, not at the line's pace\n"
                 "  --turnaround US  pause of each processor before it answers, microseconds\n"
                 "  --verbose        print every frame received\n");
}

void print_frame(const vx46r::sim::Frame &f)
{
    std::printf("%s addr %2d id %3d", f.is_query() ? "query" : "set  ", f.address(), f.id());
    if (!f.is_query())
        std::printf(" value 0x%08X", f.value());
    if (!f.well_formed())
        std::printf(" (malformed)");
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    vx46r::sim::Bus_Options options;
    options.publish_com = 0;
    bool verbose = false;
    std::vector<std::pair<int, std::string>> processors;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--com") {
            options.publish_com = std::atoi(value().c_str());
        } else if (a == "--device") {
            options.device = value();
        } else if (a == "--unpaced") {
            options.paced = false;
        } else if (a == "--turnaround") {
            options.turnaround = std::chrono::microseconds(std::atol(value().c_str()));
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else {
            const std::size_t eq = a.find('=');
            const int address = std::atoi(a.substr(0, eq).c_str());
            if (address < 1 || address > vx46r::sim::max_address) {
                usage();
                return 2;
            }
            processors.emplace_back(address, eq == std::string::npos ? "" : a.substr(eq + 1));
        }
    }
    if (processors.empty())
        processors = {{1, ""}, {2, ""}, {3, ""}};

    options.record_limit = 1;
    if (verbose)
        options.on_frame = print_frame;
    vx46r::sim::Bus bus(options);
    if (!bus.ok()) {
        std::fprintf(stderr, "vx46r_sim: %s\n", bus.error().c_str());
        return 1;
    }
    std::string list;
    for (const auto &[address, name] : processors) {
        bus.add_processor(address, {}, name);
        list += (list.empty() ? "" : ", ") + std::to_string(address);
    }
    if (bus.com())
        std::printf("vx46r_sim: COM%d (%s), processors at %s\n", bus.com(), bus.port_path().c_str(),
                    list.c_str());
    else
        std::printf("vx46r_sim: %s, processors at %s\n", bus.port_path().c_str(), list.c_str());
    std::fflush(stdout);

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    while (!stop_requested)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
