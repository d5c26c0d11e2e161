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
#include "visa_ports.h"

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
                 "  --identity TEXT  identity text of every processor (default VX46R)\n"
                 "  --fault ADDRESS:KIND[:ID[:TIMES]]\n"
                 "                   spoil answers of one processor; KIND is no-answer,\n"
                 "                   malformed, out-of-range or stray; ID -1 (default) any id,\n"
                 "                   TIMES -1 (default) every answer\n"
                 "  --silent-after ADDRESS:N  the processor stops answering after N answers\n"
                 "  --verbose        print every frame received\n");
}

struct Planned_Fault {
    int address;
    vx46r::sim::Fault fault;
};

// "3:no-answer:300:1"
bool parse_fault(const std::string &text, Planned_Fault *out)
{
    char kind[32] = {};
    int address = 0, id = -1, times = -1;
    if (std::sscanf(text.c_str(), "%d:%31[a-z-]:%d:%d", &address, kind, &id, &times) < 2 ||
        address < 1 || address > vx46r::sim::max_address)
        return false;
    using vx46r::sim::Fault_Kind;
    const std::string k = kind;
    Planned_Fault p{address, {}};
    if (k == "no-answer")
        p.fault.kind = Fault_Kind::no_answer;
    else if (k == "malformed")
        p.fault.kind = Fault_Kind::malformed;
    else if (k == "out-of-range")
        p.fault.kind = Fault_Kind::out_of_range;
    else if (k == "stray")
        p.fault.kind = Fault_Kind::stray_bytes;
    else
        return false;
    p.fault.id = id;
    p.fault.times = times;
    *out = p;
    return true;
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
    std::string identity;
    std::vector<Planned_Fault> faults;
    std::vector<std::pair<int, int>> silences;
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
            // Only these are virtual ports; a negative number would publish nothing, unsaid.
            const int com = std::atoi(value().c_str());
            if (com < vx46r::ports::first_virtual_com || com > vx46r::ports::last_virtual_com) {
                usage();
                return 2;
            }
            options.publish_com = com;
        } else if (a == "--device") {
            options.device = value();
        } else if (a == "--unpaced") {
            options.paced = false;
        } else if (a == "--turnaround") {
            options.turnaround = std::chrono::microseconds(std::atol(value().c_str()));
        } else if (a == "--identity") {
            identity = value();
        } else if (a == "--fault") {
            Planned_Fault f;
            if (!parse_fault(value(), &f)) {
                usage();
                return 2;
            }
            faults.push_back(f);
        } else if (a == "--silent-after") {
            int address = 0, answers = 0;
            if (std::sscanf(value().c_str(), "%d:%d", &address, &answers) != 2 || address < 1 ||
                address > vx46r::sim::max_address) {
                usage();
                return 2;
            }
            silences.emplace_back(address, answers);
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
        bus.add_processor(address, identity, name);
        list += (list.empty() ? "" : ", ") + std::to_string(address);
    }
    for (const Planned_Fault &f : faults)
        bus.inject(f.address, f.fault);
    for (const auto &[address, answers] : silences)
        bus.fall_silent_after(address, answers);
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
