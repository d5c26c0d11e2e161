// vx46r_sim: simulated processors on a pseudo-terminal (or a serial device), published
// as a virtual COM port that the application's port list shows.
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "sim_bus.h"
#include "visa_ports.h"

namespace {

// The handler may do little more than write a flag of this type, and volatile makes the wait loop
// at the end of main read it afresh on each pass.
volatile std::sig_atomic_t stop_requested = 0;

void on_signal(int)
{
    stop_requested = 1;
}

// Goes to stderr for --help as well as for a bad command line, so stdout carries only the line
// that names the port and the frames of --verbose.
void usage()
{
    std::fprintf(stderr,
                 "usage: vx46r_sim [options] [ADDRESS[=NAME] ...]\n"
                 "Simulated processors at bus addresses 1 to 32 (default: 1 2 3), each NAME\n"
                 "at most 10 bytes.\n"
                 "  --com N          publish as COM N (17 to 20; default: the first free)\n"
                 "  --device PATH    serve this serial device instead of a pseudo-terminal\n"
                 "  --unpaced        send and take bytes at once, not at the line's pace\n"
                 "  --turnaround US  pause of each processor before it answers, microseconds\n"
                 "                   (0 to 60000000)\n"
                 "  --identity TEXT  identity text of every processor (default VX46R), at most\n"
                 "                   10 bytes\n"
                 "  --fault ADDRESS:KIND[:ID[:TIMES]]\n"
                 "                   spoil answers of one processor; KIND is no-answer,\n"
                 "                   malformed, short (19 bytes), out-of-range, stray[=N]\n"
                 "                   (N bytes of noise before the answer, default 3) or\n"
                 "                   stray-inside[=N] (N bytes in its middle, default 1),\n"
                 "                   N 1 to 100000;\n"
                 "                   ID -1 (default) any id, TIMES -1 (default) every answer\n"
                 "  --silent-after ADDRESS:N  the processor stops answering after N answers\n"
                 "  --verbose        print every frame received\n");
}

// A fault read from the command line, held with its address until the bus and its processors
// exist. This lets --fault stand before the address it names.
struct Planned_Fault {
    int address;
    vx46r::sim::Fault fault;
};

// A bad command line: what is wrong, the usage, exit status 2.
[[noreturn]] void refuse(const std::string &what)
{
    std::fprintf(stderr, "vx46r_sim: %s\n", what.c_str());
    usage();
    // Every call comes while the command line is being read, before the bus is built, so leaving
    // without unwinding main's locals leaves no bus behind.
    std::exit(2);
}

// A whole decimal number from lo to hi, the whole text and nothing else: "17abc" and
// numbers that would wrap are no numbers.
bool whole_number(const std::string &text, long long lo, long long hi, long long *out)
{
    // strtoll skips leading white space, so the first character is checked here to keep " 17" out.
    // A lone "-" passes this test but is refused below, because strtoll then converts nothing.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+'))
        return false;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number look bad.
    errno = 0;
    char *end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // For "17abc" the conversion stops at the 'a', so *end is not the terminator and the text is
    // refused. On any refusal *out keeps its old value.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// The result is cast to int, so a caller's lo and hi must both fit one; the widest range used here
// ends at INT_MAX.
int number_or_refuse(const std::string &text, long long lo, long long hi, const std::string &what)
{
    long long v = 0;
    if (!whole_number(text, lo, hi, &v))
        refuse(what + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" +
               text + "'");
    return static_cast<int>(v);
}

std::vector<std::string> split(const std::string &text, char at)
{
    // Starts with one empty part, so the result is never empty: "3" gives one part and "3:" gives
    // "3" and "". Empty fields are kept, and whole_number refuses them where a number is wanted.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == at)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

constexpr int max_address = vx46r::sim::max_address;
// What a processor holds of its name and identity text; cut shorter, a name could end
// inside a character and show as a broken one.
constexpr std::size_t text_bytes = 10;

std::string text_or_refuse(const std::string &text, const std::string &what)
{
    if (text.size() > text_bytes)
        refuse(what + " holds at most " + std::to_string(text_bytes) + " bytes, '" + text + "' has " +
               std::to_string(text.size()));
    return text;
}
// Bursts far longer than the reply interval, but not a line that is never quiet:
// 100000 bytes are 8.7 s at 115200 baud.
constexpr int max_noise_bytes = 100000;

// "3:no-answer:300:1"
Planned_Fault parse_fault(const std::string &text)
{
    const std::vector<std::string> part = split(text, ':');
    if (part.size() < 2 || part.size() > 4)
        refuse("--fault needs ADDRESS:KIND[:ID[:TIMES]], not '" + text + "'");
    using vx46r::sim::Fault_Kind;
    Planned_Fault p{number_or_refuse(part[0], 1, max_address, "the address of --fault"), {}};
    // The stray kinds alone take a count of noise bytes: "stray=21".
    const std::size_t eq = part[1].find('=');
    // Without a '=' eq is npos and substr takes the whole text; "stray=21" gives "stray".
    const std::string k = part[1].substr(0, eq);
    const bool counted = k == "stray" || k == "stray-inside";
    bool known = true;
    if (k == "no-answer") {
        p.fault.kind = Fault_Kind::no_answer;
    } else if (k == "malformed") {
        p.fault.kind = Fault_Kind::malformed;
    } else if (k == "short") {
        p.fault.kind = Fault_Kind::malformed;
        // Short is a malformed answer with its own corruption; plain "malformed" keeps the Fault
        // default, the spoiled header.
        p.fault.corruption = vx46r::sim::Corruption::short_frame;
    } else if (k == "out-of-range") {
        p.fault.kind = Fault_Kind::out_of_range;
    } else if (counted) {
        p.fault.kind = k == "stray" ? Fault_Kind::stray_bytes : Fault_Kind::stray_inside;
    } else {
        known = false;
    }
    // A count after a kind that takes none, such as "no-answer=3", is refused rather than ignored.
    if (!known || (eq != std::string::npos && !counted))
        refuse("--fault KIND is no-answer, malformed, short, out-of-range, stray[=N] or stray-inside[=N], not '" +
               part[1] + "'");
    if (counted) {
        // "stray" alone means 3 bytes and "stray-inside" alone means 1. "stray=" has an empty
        // count, which number_or_refuse turns away.
        const int count = eq == std::string::npos ? (k == "stray" ? 3 : 1)
                                                  : number_or_refuse(part[1].substr(eq + 1), 1, max_noise_bytes,
                                                                     "the N of --fault " + k);
        // Replaces the three default bytes of Fault, so "stray=21" sends the pattern 00 55 0A
        // seven times.
        p.fault.bytes = vx46r::sim::noise_bytes(std::size_t(count));
    }
    // "-1" is matched as text and leaves the default in place, so the range check can start at 0:
    // "-2" and "666" are both refused. "3:no-answer:300:1" ends with id 300 and times 1.
    if (part.size() > 2 && part[2] != "-1")
        p.fault.id = number_or_refuse(part[2], 0, vx46r::sim::parameter_id_count - 1, "the ID of --fault (or -1)");
    if (part.size() > 3 && part[3] != "-1")
        p.fault.times = number_or_refuse(part[3], 1, INT_MAX, "the TIMES of --fault (or -1)");
    return p;
}

// --device serves a serial line: a terminal device, not a file that happens to open.
bool names_no_terminal(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;   // not there (an adapter pulled out): the open says so, status 1
    if (!S_ISCHR(st.st_mode))
        return true;
    // O_NONBLOCK keeps the open from waiting for a modem's carrier, and O_NOCTTY keeps the device
    // from becoming this process's controlling terminal. This descriptor serves only the isatty
    // test and is closed again.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A device that is there but cannot be opened is not called a wrong kind of device; the bus's
    // own open is left to report it.
    if (fd < 0)
        return false;
    const bool tty = ::isatty(fd);
    ::close(fd);
    return !tty;
}

// Runs on the bus's thread, as Bus_Options::on_frame. Address, id and value are read from fixed
// positions even in a malformed frame, so there they may mean nothing.
void print_frame(const vx46r::sim::Frame &f)
{
    std::printf("%s addr %2d id %3d", f.is_query() ? "query" : "set  ", f.address(), f.id());
    if (!f.is_query())
        std::printf(" value 0x%08X", f.value());
    if (!f.well_formed())
        std::printf(" (malformed)");
    std::printf("\n");
    // Output to a pipe or file is buffered in blocks; flushing shows each frame as it arrives.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    vx46r::sim::Bus_Options options;
    // 0 asks for the first free virtual COM; --com replaces it with a fixed number.
    options.publish_com = 0;
    bool verbose = false;
    std::string identity;
    std::vector<Planned_Fault> faults;
    std::vector<std::pair<int, int>> silences;
    std::vector<std::pair<int, std::string>> processors;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value, so the loop does not read it again as an option or an address. A
        // value starting with '-' is taken as it is: "--com -5" fails on the range, not as a
        // missing value.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                refuse(a + " needs a value");
            return argv[++i];
        };
        if (a == "--com") {
            // Only these are virtual ports; a negative number would publish nothing, unsaid.
            options.publish_com = number_or_refuse(value(), vx46r::ports::first_virtual_com,
                                                   vx46r::ports::last_virtual_com, "--com");
        } else if (a == "--device") {
            options.device = value();
            if (names_no_terminal(options.device))
                refuse("--device " + options.device + " is no serial device");
        } else if (a == "--unpaced") {
            options.paced = false;
        } else if (a == "--turnaround") {
            options.turnaround = std::chrono::microseconds(number_or_refuse(value(), 0, 60'000'000, "--turnaround"));
        } else if (a == "--identity") {
            identity = text_or_refuse(value(), "--identity");
        } else if (a == "--fault") {
            faults.push_back(parse_fault(value()));
        } else if (a == "--silent-after") {
            const std::string v = value();
            const std::vector<std::string> part = split(v, ':');
            if (part.size() != 2)
                refuse("--silent-after needs ADDRESS:N, not '" + v + "'");
            // N may be 0, which lets the processor give no answer at all.
            silences.emplace_back(number_or_refuse(part[0], 1, max_address, "the address of --silent-after"),
                                  number_or_refuse(part[1], 0, INT_MAX, "the N of --silent-after"));
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "-h" || a == "--help") {
            usage();
            // Arguments are handled in order, so a bad one before --help is still refused, while
            // those after it are not looked at.
            return 0;
        } else if (a.rfind("-", 0) == 0) {
            refuse("unknown option " + a);
        } else {
            // "5=Left" splits into address 5 and the name "Left". "5" and "5=" both leave the name
            // empty, and the bus then takes its default, "DSP 5".
            const std::size_t eq = a.find('=');
            const int address = number_or_refuse(a.substr(0, eq), 1, max_address, "a processor's address");
            for (const auto &[taken, name] : processors)
                if (taken == address)
                    refuse("address " + std::to_string(address) + " given twice");
            std::string name;
            if (eq != std::string::npos)
                name = text_or_refuse(a.substr(eq + 1), "the name of processor " + std::to_string(address));
            processors.emplace_back(address, name);
        }
    }
    if (processors.empty())
        processors = {{1, ""}, {2, ""}, {3, ""}};

    // This program never reads the bus's record, and 0 would keep every frame for as long as it
    // runs. Printing does not depend on the record, since on_frame is called for each frame.
    options.record_limit = 1;
    if (verbose)
        options.on_frame = print_frame;
    vx46r::sim::Bus bus(options);
    // Status 1 means the line could not be set up, as against 2 for a bad command line.
    if (!bus.ok()) {
        std::fprintf(stderr, "vx46r_sim: %s\n", bus.error().c_str());
        return 1;
    }
    std::string list;
    for (const auto &[address, name] : processors) {
        bus.add_processor(address, identity, name);
        list += (list.empty() ? "" : ", ") + std::to_string(address);
    }
    // Faults and silences belong to a processor, so they follow the loop that adds them.
    for (const Planned_Fault &f : faults)
        bus.inject(f.address, f.fault);
    for (const auto &[address, answers] : silences)
        bus.fall_silent_after(address, answers);
    if (bus.com())
        std::printf("vx46r_sim: COM%d (%s), processors at %s\n", bus.com(), bus.port_path().c_str(),
                    list.c_str());
    else
        std::printf("vx46r_sim: %s, processors at %s\n", bus.port_path().c_str(), list.c_str());
    // Whoever started the program through a pipe needs the port's path now, not when the buffer
    // fills.
    std::fflush(stdout);

    // Until here SIGINT and SIGTERM end the process by their default action; from here on they
    // only set the flag.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // The bus answers from its own thread, so main has only to wait. A signal is noticed within
    // about 50 ms, and returning normally runs the bus's destructor, which death by signal would
    // skip.
    while (!stop_requested)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
