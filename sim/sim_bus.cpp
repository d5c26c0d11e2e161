#include "sim_bus.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "visa_ports.h"

namespace vx46r::sim {

using steady = std::chrono::steady_clock;

namespace {

// The bus whose thread this is: only that thread follows the clients' opens and closes.
thread_local const Bus *serving_bus = nullptr;

constexpr uint8_t header[5] = {'R', 'S', '4', '8', '5'};
constexpr uint8_t call_cmd = 0x00;
constexpr uint8_t pass_cmd = 0xAA;
constexpr uint8_t tail = 0x0A;

void make_raw(int fd, long baud)
{
    termios t;
    if (::tcgetattr(fd, &t) != 0)
        return;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;   // an empty line reads as EAGAIN, not as an end
    t.c_cc[VTIME] = 0;
    if (baud == 115200) {
        ::cfsetispeed(&t, B115200);
        ::cfsetospeed(&t, B115200);
    }
    ::tcsetattr(fd, TCSANOW, &t);
}

std::string ten_bytes(const uint8_t *p)
{
    std::size_t n = 0;
    while (n < 10 && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char *>(p), n);
}

Frame_Bytes frame_head(int address, uint8_t kind, int id)
{
    Frame_Bytes f{};
    std::memcpy(f.data(), header, 5);
    f[5] = uint8_t(address);
    f[6] = kind;
    f[7] = uint8_t(id >> 8);
    f[8] = uint8_t(id);
    f[19] = tail;
    return f;
}

Frame_Bytes answer_frame(int address, int id, const Processor_State &s, uint32_t code)
{
    if (id == Device_Identity_Text_Id)
        return text_frame(address, id, s.identity);
    if (id == Device_Name_Id)
        return text_frame(address, id, s.name);
    return value_frame(address, id, code);
}

// Pauses wake some tens of microseconds late on a loaded or virtual machine; the last
// stretch before a frame's last byte is spun instead, at most this much per frame.
constexpr auto last_byte_spin = std::chrono::microseconds(70);

}  // namespace

std::vector<uint8_t> noise_bytes(std::size_t count)
{
    static const uint8_t pattern[] = {0x00, 0x55, 0x0A};
    std::vector<uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = pattern[i % sizeof pattern];
    return out;
}

Frame_Bytes query_frame(int address, int id)
{
    Frame_Bytes f = frame_head(address, call_cmd, id);
    std::fill(f.begin() + 9, f.begin() + 19, uint8_t(0xAA));
    return f;
}

Frame_Bytes value_frame(int address, int id, uint32_t code)
{
    Frame_Bytes f = frame_head(address, pass_cmd, id);
    f[9] = uint8_t(code >> 24);
    f[10] = uint8_t(code >> 16);
    f[11] = uint8_t(code >> 8);
    f[12] = uint8_t(code);
    return f;
}

Frame_Bytes text_frame(int address, int id, const std::string &text)
{
    Frame_Bytes f = frame_head(address, pass_cmd, id);
    std::memcpy(&f[9], text.data(), std::min<std::size_t>(text.size(), 10));
    return f;
}

bool Frame::well_formed() const
{
    return std::memcmp(bytes.data(), header, 5) == 0 && bytes[19] == tail;
}

struct Bus::Publication {
    ports::Published_Port port;
    Publication(const std::string &device, int com) : port(device, com) {}
};

Bus::Bus(Bus_Options options) : options_(std::move(options))
{
    const long baud = options_.baud > 0 ? options_.baud : 115200;
    byte_time_ = std::chrono::nanoseconds(10'000'000'000LL / baud);
    if (options_.device.empty()) {
        line_fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (line_fd_ < 0 || ::grantpt(line_fd_) != 0 || ::unlockpt(line_fd_) != 0 ||
            ::ptsname_r(line_fd_, name, sizeof name) != 0) {
            error_ = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
            return;
        }
        port_path_ = name;
        keep_fd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (keep_fd_ < 0) {
            error_ = "cannot open " + port_path_ + ": " + std::strerror(errno);
            return;
        }
        // Raw from the start, so nothing is echoed before the application sets the port up.
        make_raw(keep_fd_, baud);
        watch_fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch_fd_ >= 0 && ::inotify_add_watch(watch_fd_, name, IN_OPEN | IN_CLOSE) < 0) {
            ::close(watch_fd_);
            watch_fd_ = -1;
        }
    } else {
        line_fd_ = ::open(options_.device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (line_fd_ < 0) {
            error_ = "cannot open " + options_.device + ": " + std::strerror(errno);
            return;
        }
        make_raw(line_fd_, baud);
        port_path_ = options_.device;
    }
    ::fcntl(line_fd_, F_SETFL, ::fcntl(line_fd_, F_GETFL) | O_NONBLOCK);
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (options_.publish_com >= 0 && options_.device.empty()) {
        publication_ = std::make_unique<Publication>(port_path_, options_.publish_com);
        if (!publication_->port.ok()) {
            error_ = publication_->port.error();
            return;
        }
    }
    thread_ = std::thread([this] { run(); });
}

Bus::~Bus()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stop_cv_.notify_all();
    wake();
    if (thread_.joinable())
        thread_.join();
    publication_.reset();
    for (int fd : {line_fd_, keep_fd_, wake_fd_, watch_fd_})
        if (fd >= 0)
            ::close(fd);
}

int Bus::com() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return publication_ && publication_->port.ok() ? publication_->port.com() : 0;
}

void Bus::wake()
{
    if (wake_fd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
    }
}

// Pacing and turnaround pauses end early when the bus stops: false then.
bool Bus::pause_until(steady::time_point t)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return !stop_cv_.wait_until(lock, t, [&] { return stop_.load(); });
}

// Whether anyone but our own hold has the pty's far end open: every open descriptor of
// every process we may look at, ours included (a test may be the client).
bool Bus::far_end_open_elsewhere() const
{
    DIR *procs = ::opendir("/proc");
    if (!procs)
        return true;   // cannot tell: keep the line as it is
    const std::string self = std::to_string(::getpid());
    bool open = false;
    for (const dirent *p; !open && (p = ::readdir(procs));) {
        if (p->d_name[0] < '0' || p->d_name[0] > '9')
            continue;
        const std::string fds = std::string("/proc/") + p->d_name + "/fd";
        DIR *d = ::opendir(fds.c_str());
        if (!d)
            continue;   // another user's, or gone
        for (const dirent *f; !open && (f = ::readdir(d));) {
            if (f->d_name[0] == '.' || (p->d_name == self && std::atoi(f->d_name) == keep_fd_))
                continue;
            char target[256];
            const ssize_t n = ::readlink((fds + "/" + f->d_name).c_str(), target, sizeof target);
            open = n > 0 && port_path_ == std::string_view(target, std::size_t(n));
        }
        ::closedir(d);
    }
    ::closedir(procs);
    return open;
}

// On the bus's thread, with send_mutex_ held. When the last client closes the far end,
// what it left on the line (queries not yet taken, answers it never read) is nobody's
// any more and must not reach the next client. A client that opens the port again at
// once (a reopen) keeps the line as it is, so none of its own bytes are lost. A close
// only tells us to look: inotify merges an open or a close into the one before it while
// that is unread, so counting them loses clients.
void Bus::watch_clients()
{
    if (watch_fd_ < 0)
        return;
    // What opened or closed the far end since the last look (the events' masks, ORed).
    auto take_events = [&] {
        uint32_t seen = 0;
        alignas(inotify_event) char buf[4096];
        ssize_t n;
        while ((n = ::read(watch_fd_, buf, sizeof buf)) > 0) {
            for (const char *p = buf; p < buf + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                seen |= e->mask;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return seen;
    };
    for (uint32_t seen = take_events(); seen & IN_CLOSE;) {
        if (far_end_open_elsewhere())
            return;
        // A reopen while we looked may have put its bytes on the line already; if it
        // closed again too, look again.
        seen = take_events();
        if (seen & IN_OPEN)
            continue;
        if (line_fd_ >= 0)
            ::tcflush(line_fd_, TCIFLUSH);
        if (keep_fd_ >= 0)
            ::tcflush(keep_fd_, TCIFLUSH);
        client_left_ = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++clients_gone_;
        }
        frames_cv_.notify_all();
        return;
    }
}

// On the bus's thread: the bytes of a frame begun by a client that has gone.
void Bus::forget_backlog()
{
    if (!client_left_.exchange(false))
        return;
    pending_.clear();
    pending_done_.clear();
    inbound_free_ = {};
}

void Bus::add_processor(int address, const std::string &identity, const std::string &name)
{
    if (address < 1 || address > max_address)
        return;
    auto p = std::make_unique<Processor>();
    p->state.identity = (identity.empty() ? std::string("VX46R") : identity).substr(0, 10);
    p->state.name = (name.empty() ? "DSP " + std::to_string(address) : name).substr(0, 10);
    p->state.codes = factory_codes();
    std::lock_guard<std::mutex> lock(mutex_);
    processors_[address] = std::move(p);
}

void Bus::remove_processor(int address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address >= 1 && address <= max_address)
        processors_[address].reset();
}

bool Bus::has_processor(int address) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return address >= 1 && address <= max_address && processors_[address];
}

Processor_State Bus::processor(int address) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address < 1 || address > max_address || !processors_[address])
        return {};
    return processors_[address]->state;
}

uint32_t Bus::code(int address, int id) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address < 1 || address > max_address || !processors_[address] || id < 0 ||
        id >= parameter_id_count)
        return 0;
    return processors_[address]->state.codes[id];
}

void Bus::set_code(int address, int id, uint32_t code)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address >= 1 && address <= max_address && processors_[address] && id >= 0 &&
        id < parameter_id_count)
        processors_[address]->state.codes[id] = code;
}

void Bus::set_name(int address, const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address >= 1 && address <= max_address && processors_[address])
        processors_[address]->state.name = name.substr(0, 10);
}

void Bus::inject(int address, const Fault &fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address >= 1 && address <= max_address && processors_[address])
        processors_[address]->faults.push_back(fault);
}

void Bus::fall_silent_after(int address, int answers)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address >= 1 && address <= max_address && processors_[address])
        processors_[address]->silent_after =
            answers < 0 ? -1 : processors_[address]->state.answers + answers;
}

void Bus::clear_faults(int address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address >= 1 && address <= max_address && processors_[address]) {
        processors_[address]->faults.clear();
        processors_[address]->silent_after = -1;
    }
}

std::vector<Frame> Bus::frames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

std::size_t Bus::frame_count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
}

void Bus::clear_frames()
{
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
    settled_ = 0;
}

bool Bus::wait_for_frames(std::size_t count, int timeout_ms) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return frames_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                               [&] { return settled_ >= count; });
}

bool Bus::wait_for_clients_gone(int count, int timeout_ms) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return frames_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return clients_gone_ >= count; });
}

void Bus::unplug()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        unplugged_ = true;
    }
    wake();
    // Wait until the serving thread has let go of the line.
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (line_fd_ < 0)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Bus::run()
{
    serving_bus = this;
    // Byte pacing sleeps to absolute deadlines 87 us apart; the default timer slack
    // of 50 us would blur them.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    uint8_t buf[512];
    for (;;) {
        {
            // Both locks, in this order, whenever the line's descriptor changes.
            std::lock_guard<std::mutex> sending(send_mutex_);
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return;
            if (unplugged_) {
                // Closing both ends of the pseudo-terminal is the adapter coming out.
                ::close(line_fd_);
                line_fd_ = -1;
                if (keep_fd_ >= 0)
                    ::close(keep_fd_);
                keep_fd_ = -1;
                if (watch_fd_ >= 0)
                    ::close(watch_fd_);
                watch_fd_ = -1;
                publication_.reset();
                unplugged_ = false;
            }
        }
        forget_backlog();
        pollfd fds[3] = {{wake_fd_, POLLIN, 0}, {watch_fd_, POLLIN, 0}, {line_fd_, POLLIN, 0}};
        const int nfds = line_fd_ >= 0 ? 3 : 2;
        if (::poll(fds, nfds, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            uint64_t v;
            [[maybe_unused]] ssize_t n = ::read(wake_fd_, &v, sizeof v);
        }
        if (fds[1].revents & POLLIN) {
            std::lock_guard<std::mutex> sending(send_mutex_);
            watch_clients();
            continue;
        }
        if (nfds < 3 || !(fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::read(line_fd_, buf, sizeof buf);
        if (n > 0) {
            take_bytes(buf, static_cast<std::size_t>(n), steady::now());
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // The given device went away; wait for the stop instead of spinning on it.
            std::lock_guard<std::mutex> sending(send_mutex_);
            std::lock_guard<std::mutex> lock(mutex_);
            ::close(line_fd_);
            line_fd_ = -1;
        }
    }
}

void Bus::take_bytes(const uint8_t *bytes, std::size_t n, steady::time_point t)
{
    for (std::size_t i = 0; i < n; ++i) {
        // A byte written at t is on the far side one byte time after the line is free.
        const steady::time_point start = std::max(t, inbound_free_);
        inbound_free_ = start + byte_time_;
        pending_.push_back(bytes[i]);
        pending_done_.push_back(inbound_free_);
    }
    for (;;) {
        // Frames are found by their header; whatever comes before one is line noise.
        std::size_t h = 0;
        while (h < pending_.size() && pending_[h] != header[0])
            ++h;
        if (h + 5 <= pending_.size() && std::memcmp(&pending_[h], header, 5) != 0)
            ++h;   // an 'R' that does not start "RS485"
        if (h > 0) {
            pending_.erase(pending_.begin(), pending_.begin() + long(h));
            pending_done_.erase(pending_done_.begin(), pending_done_.begin() + long(h));
            continue;
        }
        if (pending_.size() < std::size_t(frame_length))
            return;
        {
            std::lock_guard<std::mutex> sending(send_mutex_);
            watch_clients();
        }
        if (stop_ || client_left_)
            return;
        Frame f;
        std::copy(pending_.begin(), pending_.begin() + frame_length, f.bytes.begin());
        const steady::time_point done = pending_done_[frame_length - 1];
        pending_.erase(pending_.begin(), pending_.begin() + frame_length);
        pending_done_.erase(pending_done_.begin(), pending_done_.begin() + frame_length);
        if (options_.paced && !pause_until(done))
            return;
        f.when = steady::now();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (options_.record_limit && frames_.size() >= options_.record_limit)
                frames_.erase(frames_.begin(),
                              frames_.begin() + long(frames_.size() - options_.record_limit + 1));
            frames_.push_back(f);
        }
        if (options_.on_frame)
            options_.on_frame(f);
        handle(f, done);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++settled_;
        }
        frames_cv_.notify_all();
    }
}

void Bus::handle(const Frame &frame, steady::time_point arrived)
{
    if (!frame.well_formed())
        return;
    const int address = frame.address();
    const int id = frame.id();
    std::vector<uint8_t> out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (address < 1 || address > max_address || !processors_[address] ||
            id >= parameter_id_count)
            return;
        Processor &p = *processors_[address];
        if (frame.kind() == pass_cmd) {
            if (id == Device_Name_Id) {
                p.state.name = ten_bytes(&frame.bytes[9]);
            } else if (id == Device_Save_CMD_Id) {
                if (frame.value() == Device_Save_Confirm_Code)
                    ++p.state.saves;
            } else if (id == Device_Reset_CMD_Id) {
                ++p.state.resets;
                p.state.codes = factory_codes();
            } else if (id >= int(Input_Volume_Id) && id <= int(Output_Polarity_Id)) {
                p.state.codes[id] = frame.value();
            }
            return;   // set frames are never answered
        }
        if (frame.kind() != call_cmd || id > int(Last_Queried_Parameter_Id))
            return;
        if (p.silent_after >= 0 && p.state.answers >= p.silent_after)
            return;
        const Fault *fault = nullptr;
        for (Fault &f : p.faults) {
            if ((f.id < 0 || f.id == id) && f.times != 0) {
                if (f.times > 0)
                    --f.times;
                fault = &f;
                break;
            }
        }
        uint32_t code = p.state.codes[id];
        if (fault && fault->kind == Fault_Kind::no_answer)
            return;
        if (fault && fault->kind == Fault_Kind::out_of_range)
            code = fault->code;
        Frame_Bytes a = answer_frame(address, id, p.state, code);
        std::size_t length = frame_length;
        if (fault && fault->kind == Fault_Kind::malformed) {
            switch (fault->corruption) {
            case Corruption::header: a[0] = 'r'; a[1] = 's'; break;
            case Corruption::tail: a[19] = 0x0D; break;
            case Corruption::address: a[5] = uint8_t(address % max_address + 1); break;
            case Corruption::kind: a[6] = call_cmd; break;
            case Corruption::id: a[7] = uint8_t((id + 1) >> 8); a[8] = uint8_t(id + 1); break;
            case Corruption::short_frame: length = frame_length - 1; break;
            }
        }
        if (fault && fault->kind == Fault_Kind::stray_bytes)
            out = fault->bytes;
        out.insert(out.end(), a.begin(), a.begin() + long(length));
        if (fault && fault->kind == Fault_Kind::stray_inside)
            out.insert(out.begin() + frame_length / 2, fault->bytes.begin(), fault->bytes.end());
        ++p.state.answers;
    }
    // The answer is timed from the query's arrival on the line, not from this
    // thread's wake-up after it, so scheduling delays do not add to the wire time.
    const steady::time_point now = steady::now();
    const steady::time_point base = options_.paced ? std::max(arrived, now - byte_time_) : now;
    send(std::move(out), base + options_.turnaround);
}

void Bus::send_unasked(const std::vector<uint8_t> &bytes)
{
    send(bytes, steady::now());
}

void Bus::send(std::vector<uint8_t> bytes, steady::time_point from)
{
    std::lock_guard<std::mutex> lock(send_mutex_);
    if (!options_.paced) {
        if (options_.turnaround.count() > 0 && !pause_until(from))
            return;
        write_all(bytes.data(), bytes.size());
        return;
    }
    // Each byte reaches the far side one byte time after the one before it. A late
    // wake-up before an earlier byte is made up by the absolute deadlines; before the
    // last one it would add to every round trip, so that one is waited for awake.
    const steady::time_point start = from;
    for (std::size_t i = 0; i < bytes.size() && !client_left_; ++i) {
        const steady::time_point due = start + byte_time_ * long(i + 1);
        const bool last = i + 1 == bytes.size();
        if (!pause_until(last ? due - last_byte_spin : due))
            return;
        while (last && steady::now() < due) {
        }
        write_all(&bytes[i], 1);
    }
}

void Bus::write_all(const uint8_t *bytes, std::size_t n)
{
    while (n > 0 && line_fd_ >= 0 && !stop_ && !client_left_) {
        const ssize_t w = ::write(line_fd_, bytes, n);
        if (w > 0) {
            bytes += w;
            n -= std::size_t(w);
        } else if (w < 0 && errno == EAGAIN) {
            // A client that does not read fills the line: wait for room, but not past a
            // stop, an unplug (both wake us) or the client's leaving.
            const bool serving = serving_bus == this;
            pollfd p[3] = {{line_fd_, POLLOUT, 0}, {wake_fd_, POLLIN, 0}, {serving ? watch_fd_ : -1, POLLIN, 0}};
            ::poll(p, 3, 100);
            if (p[1].revents & POLLIN)
                return;
            if (p[2].revents & POLLIN)
                watch_clients();
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

}  // namespace vx46r::sim
