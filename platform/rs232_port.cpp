// Serial ports on POSIX termios. Bytes that arrive are moved from the driver into the
// port's own input queue by a socket notifier on the application's event loop; the
// receive callback runs from there whenever the queue holds its notify count.
//
// A pseudo-terminal passes bytes on at once and reports no output queue, so a burst
// would outrun the line it stands for and a flush would throw away bytes the peer has
// not read yet. Its queue is therefore modelled as a line at the configured baud rate.
// A write is taken whole or not at all: what the driver does not take at once waits
// here and goes first, so the peer never sees a frame start inside a cut one.
#include "rs232.h"
#include "rs232_test_seam.h"
#include "ui_app.h"
#include "ui_internal.h"
#include "visa_ports.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace vx46r::serial {
namespace {

constexpr int max_port = 20;
constexpr int read_timeout_ms = 1000;
constexpr int default_queue_size = 512;
// How long a write waits for the driver to take it, beyond the time the queue needs to
// drain at the port's rate; a peer that reads nothing costs this once, not per write.
constexpr auto write_wait = std::chrono::milliseconds(100);

using steady = std::chrono::steady_clock;

// Fixed-capacity byte ring, sized when the port opens.
class Byte_Queue {
public:
    void reset(std::size_t capacity)
    {
        buf_.assign(capacity, 0);
        head_ = size_ = 0;
    }
    std::size_t size() const { return size_; }
    std::size_t room() const { return buf_.size() - size_; }
    void clear() { head_ = size_ = 0; }
    std::size_t push(const unsigned char *p, std::size_t n)
    {
        n = std::min(n, room());
        for (std::size_t i = 0; i < n; ++i)
            buf_[(head_ + size_ + i) % buf_.size()] = p[i];
        size_ += n;
        return n;
    }
    std::size_t pop(unsigned char *p, std::size_t n)
    {
        n = std::min(n, size_);
        for (std::size_t i = 0; i < n; ++i)
            p[i] = buf_[(head_ + i) % buf_.size()];
        head_ = buf_.empty() ? 0 : (head_ + n) % buf_.size();
        size_ -= n;
        return n;
    }

private:
    std::vector<unsigned char> buf_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

struct Port {
    bool open = false;
    bool memory = false;
    int fd = -1;
    std::string device;
    std::unique_ptr<QSocketNotifier> notifier;
    Byte_Queue in;
    int out_capacity = default_queue_size;
    bool exclusive = false;      // TIOCEXCL set by us
    // the modelled line of a pseudo-terminal
    bool virtual_line = false;
    std::chrono::nanoseconds byte_time{};
    steady::time_point line_free_at{};
    steady::time_point last_byte_at{};   // when bytes last came from the driver
    // The rest of a taken write that the driver has not taken yet; it goes before
    // anything else. stalled: the driver took nothing within the wait, so writes no
    // longer wait for it until it moves again.
    std::vector<unsigned char> tail;
    bool stalled = false;
    std::unique_ptr<QSocketNotifier> write_notifier;
    long driver_room = -1;       // tests: bytes the driver still takes; -1 as it likes
    ComCallbackPtr callback = nullptr;
    int event_mask = 0;
    int notify_count = 1;
    void *callback_data = nullptr;
    unsigned generation = 0;     // changes at every open and close
    bool delivering = false;
    bool retry_pending = false;  // a delivery held back by a message box is due
    // memory ports
    std::vector<unsigned char> written;
    std::vector<int> out_queue_script;
    std::size_t out_queue_step = 0;
    int write_limit = -1;
};

std::array<Port, max_port + 1> ports;
std::function<void(int)> quiet_wait_observer;

// The wait of process_events_until, if one runs: a delivery that makes it done ends it
// at once instead of at the next tick.
struct Wait {
    bool (*done)(void *);
    void *context;
    QEventLoop *loop;
    bool result;
};
Wait *current_wait = nullptr;

void end_wait_if_done()
{
    if (current_wait && !current_wait->result && current_wait->done(current_wait->context)) {
        current_wait->result = true;
        current_wait->loop->quit();
    }
}

Port *port_of(int n)
{
    return n >= 1 && n <= max_port ? &ports[n] : nullptr;
}

// The port an operation on an open port acts on: 0, or the status to return.
int open_port_of(int n, Port *&p)
{
    p = port_of(n);
    if (!p)
        return RS232_ERROR_BAD_PORT;
    return p->open ? 0 : RS232_ERROR_NOT_OPEN;
}

void drop_notifier(std::unique_ptr<QSocketNotifier> &notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    QObject::disconnect(notifier.get(), nullptr, nullptr, nullptr);
    // It may be the very notifier whose signal is running: let the loop delete it.
    notifier.release()->deleteLater();
}

void close_port(Port &p)
{
    drop_notifier(p.notifier);
    drop_notifier(p.write_notifier);
    if (p.fd >= 0) {
        // One last try, so the peer is not left with a cut frame.
        if (!p.tail.empty())
            [[maybe_unused]] const ssize_t w = ::write(p.fd, p.tail.data(), p.tail.size());
        // The flag lives on the tty, which may outlive our descriptor.
        if (p.exclusive)
            ::ioctl(p.fd, TIOCNXCL);
        ::close(p.fd);   // also lets go of the lock
    }
    p.fd = -1;
    p.exclusive = false;
    p.virtual_line = false;
    p.tail.clear();
    p.stalled = false;
    p.driver_room = -1;
    p.last_byte_at = {};
    p.open = false;
    p.memory = false;
    p.device.clear();
    p.in.clear();
    p.callback = nullptr;
    p.event_mask = 0;
    p.callback_data = nullptr;
    p.written.clear();
    p.out_queue_script.clear();
    p.out_queue_step = 0;
    p.write_limit = -1;
    p.retry_pending = false;
    ++p.generation;
}

// The device is gone (adapter pulled out, far end of a pseudo-terminal closed):
// close it here, once, so nothing polls a dead descriptor.
void vanish(Port &p)
{
    if (p.open)
        close_port(p);
}

bool hung_up(const Port &p)
{
    if (p.memory || p.fd < 0)
        return false;
    pollfd pfd{p.fd, 0, 0};
    return ::poll(&pfd, 1, 0) == 1 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Moves what the driver holds into the input queue. False when the port vanished.
bool pull(Port &p)
{
    if (p.memory)
        return true;
    unsigned char chunk[256];
    while (p.in.room() > 0) {
        const ssize_t n = ::read(p.fd, chunk, std::min(sizeof chunk, p.in.room()));
        if (n > 0) {
            p.in.push(chunk, static_cast<std::size_t>(n));
            p.last_byte_at = steady::now();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n == 0 && !hung_up(p))
            break;
        vanish(p);   // 0: hung up; anything else: the device failed
        return false;
    }
    // A full queue leaves the rest in the driver; listening again only when there is
    // room keeps the event loop from spinning on bytes it cannot take.
    if (p.notifier)
        p.notifier->setEnabled(p.in.room() > 0);
    return true;
}

// Reads and drops what the driver holds, a queue's worth at a time. False when the
// port vanished.
bool discard_incoming(Port &p)
{
    for (;;) {
        p.in.clear();
        if (!pull(p))
            return false;
        if (p.in.room() > 0) {   // the driver is empty
            p.in.clear();
            return true;
        }
    }
}

// Waits, dropping what comes, until no byte has come for quiet_time or the deadline
// has passed. 1 quiet, 0 still busy, < 0 the port vanished.
int wait_for_quiet(Port &p, steady::duration quiet_time, steady::time_point deadline)
{
    for (;;) {
        // Bytes still in the driver came after the last look: they count as just come.
        if (!discard_incoming(p))
            return RS232_ERROR_IO;
        const steady::time_point now = steady::now();
        const steady::time_point quiet_at = p.last_byte_at + quiet_time;
        if (now >= quiet_at)
            return 1;
        if (now >= deadline)
            return 0;
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(std::min(quiet_at, deadline) - now);
        const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                            static_cast<long>(left.count() % 1'000'000'000)};
        pollfd pfd{p.fd, POLLIN, 0};
        if (::ppoll(&pfd, 1, &wait, nullptr) < 0 && errno != EINTR)
            return RS232_ERROR_IO;
    }
}

void deliver(int n);

// While a message box waits, the program's callbacks are held back (its timer ticks
// too); bytes keep coming into the queue and are delivered once the box is gone.
bool held_back(int n)
{
    Port &p = ports[n];
    if (p.memory || vx46r::ui::modal_depth() == 0)
        return false;
    if (!p.retry_pending) {
        p.retry_pending = true;
        const unsigned generation = p.generation;
        QTimer::singleShot(10, QCoreApplication::instance(), [n, generation]() {
            if (ports[n].generation != generation)
                return;
            ports[n].retry_pending = false;
            deliver(n);
        });
    }
    return true;
}

void deliver(int n)
{
    Port &p = ports[n];
    if (!p.open || !p.callback || !(p.event_mask & LWRS_RECEIVE) || p.delivering)
        return;
    if (p.in.size() < static_cast<std::size_t>(p.notify_count) || held_back(n))
        return;
    const unsigned generation = p.generation;
    p.delivering = true;
    while (p.open && p.generation == generation && p.callback &&
           p.in.size() >= static_cast<std::size_t>(p.notify_count)) {
        const std::size_t before = p.in.size();
        p.callback(n, LWRS_RECEIVE, p.callback_data);
        // A callback that takes nothing is called again only when more bytes come.
        if (p.generation != generation || p.in.size() >= before)
            break;
    }
    // Also when the callback closed or reopened the port: the flag guards this call only.
    p.delivering = false;
    end_wait_if_done();
}

void on_readable(int n, unsigned generation)
{
    Port &p = ports[n];
    if (!p.open || p.generation != generation)
        return;
    if (pull(p))
        deliver(n);
}

// The notifier needs the application object, so opening a port makes sure it exists.
void arm(int n)
{
    Port &p = ports[n];
    if (!p.open || p.memory || p.notifier)
        return;
    vx46r::ui::ensure_application();
    p.notifier = std::make_unique<QSocketNotifier>(p.fd, QSocketNotifier::Read);
    const unsigned generation = p.generation;
    QObject::connect(p.notifier.get(), &QSocketNotifier::activated,
                     [n, generation]() { on_readable(n, generation); });
    p.notifier->setEnabled(p.in.room() > 0);
}

bool speed_of(long baud, speed_t *speed)
{
    static const struct {
        long baud;
        speed_t speed;
    } table[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
                 {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
                 {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto &row : table)
        if (row.baud == baud) {
            *speed = row.speed;
            return true;
        }
    return false;
}

// "COM5" (any case, leading blanks, anything after the number) names COM 5.
int com_of_name(const char *name)
{
    while (*name == ' ')
        ++name;
    if ((name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'm')
        return 0;
    int com = 0;
    return std::sscanf(name + 3, "%d", &com) == 1 ? com : 0;
}

std::string resolve_device(int port, const char *deviceName)
{
    if (deviceName && deviceName[0] == '/')
        return deviceName;
    const int com = (deviceName && *deviceName) ? com_of_name(deviceName) : port;
    return com > 0 ? ports::device_for_com(com) : std::string();
}

int configure(int fd, bool virtual_line, speed_t speed, int parity, int dataBits, int stopBits)
{
    termios t;
    if (::tcgetattr(fd, &t) != 0)
        return -1;
    ::cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CLOCAL | CREAD;
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[dataBits - 5];
    if (parity == 1)
        t.c_cflag |= PARENB | PARODD;
    else if (parity == 2)
        t.c_cflag |= PARENB;
    if (stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN 0 a read of an empty tty returns 0 even without blocking, which could
    // not be told from a hang-up; with 1 it fails with EAGAIN instead.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0)
        return -1;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return -1;
    // Old input is stale either way; what a pseudo-terminal sent has gone to the peer.
    ::tcflush(fd, virtual_line ? TCIFLUSH : TCIOFLUSH);
    return 0;
}

int queue_size(int requested)
{
    return requested > 0 ? requested : default_queue_size;
}

// What the modelled line of a pseudo-terminal is still sending.
int line_queue(const Port &p)
{
    const auto left = p.line_free_at - steady::now();
    if (left <= steady::duration::zero())
        return 0;
    return static_cast<int>((left + p.byte_time - std::chrono::nanoseconds(1)) / p.byte_time);
}

int out_queue_length(Port &p)
{
    if (p.memory) {
        if (p.out_queue_script.empty())
            return 0;
        const std::size_t i = std::min(p.out_queue_step, p.out_queue_script.size() - 1);
        ++p.out_queue_step;
        return p.out_queue_script[i];
    }
    int pending = 0;
    if (hung_up(p) || (!p.virtual_line && ::ioctl(p.fd, TIOCOUTQ, &pending) != 0)) {
        vanish(p);
        return RS232_ERROR_IO;
    }
    if (!p.virtual_line)
        return pending + static_cast<int>(p.tail.size());
    return line_queue(p);
}

// Hands the driver as much of bytes as it takes now; false when the port vanished.
bool write_some(Port &p, const unsigned char *bytes, std::size_t n, std::size_t &done)
{
    while (done < n) {
        std::size_t want = n - done;
        if (p.driver_room >= 0)
            want = std::min(want, static_cast<std::size_t>(p.driver_room));
        if (want == 0)
            return true;
        const ssize_t w = ::write(p.fd, bytes + done, want);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            if (p.driver_room >= 0)
                p.driver_room -= w;
            p.stalled = false;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        vanish(p);
        return false;
    }
    return true;
}

bool writable_by(const Port &p, steady::time_point deadline)
{
    if (p.driver_room == 0) {
        std::this_thread::sleep_until(deadline);
        return false;
    }
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
        pollfd pfd{p.fd, POLLOUT, 0};
        const int r = ::poll(&pfd, 1, static_cast<int>(std::max<long long>(0, left)));
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

void on_writable(int n, unsigned generation);

void push_tail(Port &p)
{
    if (p.tail.empty() || p.fd < 0)
        return;
    std::size_t done = 0;
    if (!write_some(p, p.tail.data(), p.tail.size(), done))
        return;
    p.tail.erase(p.tail.begin(), p.tail.begin() + static_cast<long>(done));
    if (p.write_notifier)
        p.write_notifier->setEnabled(!p.tail.empty() && p.driver_room != 0);
}

// Keeps what the driver did not take, and lets the event loop hand it over as soon as
// the driver has room, so the rest of a frame never waits for the next write.
void keep_tail(int n, const unsigned char *bytes, std::size_t count)
{
    Port &p = ports[n];
    p.tail.assign(bytes, bytes + count);
    if (!p.write_notifier) {
        p.write_notifier = std::make_unique<QSocketNotifier>(p.fd, QSocketNotifier::Write);
        const unsigned generation = p.generation;
        QObject::connect(p.write_notifier.get(), &QSocketNotifier::activated,
                         [n, generation]() { on_writable(n, generation); });
    }
    p.write_notifier->setEnabled(p.driver_room != 0);
}

void on_writable(int n, unsigned generation)
{
    Port &p = ports[n];
    if (p.open && p.generation == generation)
        push_tail(p);
}

bool is_pseudo_terminal(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned m = major(st.st_rdev);
    return (m >= 136 && m <= 143) || m == 3;   // Unix98 and old-style pty slaves
}

// Writes count bytes of a tty port whole: waits (bounded) for room in the queue for all
// of them, then hands them to the driver, waiting for it to take the rest.
int write_tty(int n, const char *buffer, int count)
{
    Port &p = ports[n];
    if (!p.tail.empty()) {
        push_tail(p);
        if (!p.open)
            return RS232_ERROR_IO;
        if (!p.tail.empty())
            return 0;   // the earlier write still waits: nothing may come between its parts
    }
    const auto deadline = steady::now() + write_wait + p.byte_time * p.out_capacity;
    const int need = std::min(count, p.out_capacity);
    int room = 0;
    for (;;) {
        // A line that hung up shows in the poll for room below.
        const int queued = p.virtual_line ? line_queue(p) : out_queue_length(p);
        if (queued < 0)
            return queued;
        room = p.out_capacity - queued;
        if (room >= need)
            break;
        if (steady::now() >= deadline)
            return 0;
        if (p.virtual_line)
            std::this_thread::sleep_until(std::min(deadline, p.line_free_at - p.byte_time * (p.out_capacity - need)));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Refused whole while the driver takes nothing: a frame is given up at its start.
    if (!writable_by(p, p.stalled ? steady::now() : deadline)) {
        p.stalled = true;
        return 0;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(buffer);
    const std::size_t taken = static_cast<std::size_t>(std::min(count, room));
    std::size_t done = 0;
    for (;;) {
        if (!write_some(p, bytes, taken, done))
            return RS232_ERROR_IO;
        if (done >= taken || !writable_by(p, deadline))
            break;
    }
    if (done < taken) {
        p.stalled = true;
        keep_tail(n, bytes + done, taken - done);
    }
    if (p.virtual_line)
        p.line_free_at = std::max(steady::now(), p.line_free_at) + p.byte_time * static_cast<long>(taken);
    return static_cast<int>(taken);
}

}  // namespace

int open_memory_port(int port, int input_queue_size, int output_queue_size)
{
    Port *p = port_of(port);
    if (!p)
        return RS232_ERROR_BAD_PORT;
    close_port(*p);
    p->open = true;
    p->memory = true;
    p->in.reset(static_cast<std::size_t>(queue_size(input_queue_size)));
    p->out_capacity = queue_size(output_queue_size);
    return 0;
}

std::size_t feed_memory_port(int port, const void *bytes, std::size_t count)
{
    Port *p = port_of(port);
    if (!p || !p->open || !p->memory)
        return 0;
    const std::size_t taken = p->in.push(static_cast<const unsigned char *>(bytes), count);
    deliver(port);
    return taken;
}

std::vector<unsigned char> take_memory_port_output(int port)
{
    Port *p = port_of(port);
    if (!p)
        return {};
    std::vector<unsigned char> out;
    out.swap(p->written);
    return out;
}

void script_memory_port_out_queue(int port, std::vector<int> lengths)
{
    if (Port *p = port_of(port)) {
        p->out_queue_script = std::move(lengths);
        p->out_queue_step = 0;
    }
}

void limit_memory_port_write(int port, int max_bytes_per_write)
{
    if (Port *p = port_of(port))
        p->write_limit = max_bytes_per_write;
}

void limit_port_driver(int port, long bytes)
{
    Port *p = port_of(port);
    if (!p || !p->open || p->memory)
        return;
    p->driver_room = bytes;
    if (p->write_notifier)
        p->write_notifier->setEnabled(!p->tail.empty() && bytes != 0);
}

void vanish_memory_port(int port)
{
    if (Port *p = port_of(port); p && p->memory)
        vanish(*p);
}

void observe_quiet_waits(std::function<void(int port)> observer) { quiet_wait_observer = std::move(observer); }

bool port_is_open(int port)
{
    Port *p = port_of(port);
    return p && p->open;
}

const char *port_device(int port)
{
    Port *p = port_of(port);
    return p && p->open ? p->device.c_str() : "";
}

bool process_events_until(bool (*done)(void *), void *context, int timeout_ms)
{
    vx46r::ui::ensure_application();
    if (done(context))
        return true;
    QEventLoop loop;
    Wait wait{done, context, &loop, false};
    Wait *outer = current_wait;
    current_wait = &wait;
    QTimer tick;
    tick.setInterval(1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        if (!wait.result)
            wait.result = done(context);
        if (wait.result || std::chrono::steady_clock::now() >= deadline)
            loop.quit();
    });
    tick.start();
    loop.exec();
    current_wait = outer;
    return wait.result;
}

}  // namespace vx46r::serial

using namespace vx46r::serial;

int OpenComConfig(int portNumber, const char *deviceName, long baudRate, int parity,
                  int dataBits, int stopBits, int inputQueueSize, int outputQueueSize)
{
    Port *p = port_of(portNumber);
    if (!p)
        return RS232_ERROR_BAD_PORT;
    speed_t speed;
    if (!speed_of(baudRate, &speed) || parity < 0 || parity > 2 || dataBits < 5 || dataBits > 8 ||
        (stopBits != 1 && stopBits != 2))
        return RS232_ERROR_BAD_SETTING;
    close_port(*p);
    const std::string device = resolve_device(portNumber, deviceName);
    if (device.empty())
        return RS232_ERROR_NO_DEVICE;
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? RS232_ERROR_NO_DEVICE
               : errno == EBUSY ? RS232_ERROR_PORT_BUSY
                                : RS232_ERROR_OPEN_FAILED;
    if (!::isatty(fd)) {
        ::close(fd);
        return RS232_ERROR_OPEN_FAILED;
    }
    // Two readers on one bus would each see part of the answers. The lock goes with
    // the descriptor, so a program that dies leaves the port free.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? RS232_ERROR_PORT_BUSY : RS232_ERROR_OPEN_FAILED;
    }
    const bool virtual_line = is_pseudo_terminal(fd);
    // Also keeps out programs that take no lock. Not on a pseudo-terminal: the simulator
    // holds it open as well, so a flag left by a program that died would stay.
    const bool exclusive = !virtual_line && ::ioctl(fd, TIOCEXCL) == 0;
    if (configure(fd, virtual_line, speed, parity, dataBits, stopBits) != 0) {
        if (exclusive)
            ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return RS232_ERROR_OPEN_FAILED;
    }
    p->fd = fd;
    p->open = true;
    p->device = device;
    p->exclusive = exclusive;
    p->virtual_line = virtual_line;
    const int bits = 1 + dataBits + (parity != 0 ? 1 : 0) + stopBits;
    p->byte_time = std::chrono::nanoseconds(1'000'000'000LL * bits / baudRate);
    p->line_free_at = steady::now();
    p->in.reset(static_cast<std::size_t>(queue_size(inputQueueSize)));
    p->out_capacity = queue_size(outputQueueSize);
    arm(portNumber);
    return 0;
}

int CloseCom(int portNumber)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    close_port(*p);
    return 0;
}

int ComWrt(int portNumber, const char *buffer, int count)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    if (count <= 0 || !buffer)
        return 0;
    if (!p->memory)
        return write_tty(portNumber, buffer, count);
    const int queued = out_queue_length(*p);
    if (queued < 0)
        return queued;
    int n = std::min(count, std::max(0, p->out_capacity - queued));
    if (p->write_limit >= 0)
        n = std::min(n, p->write_limit);
    p->written.insert(p->written.end(), buffer, buffer + n);
    return n;
}

int ComRd(int portNumber, char *buffer, int count)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    if (count <= 0 || !buffer)
        return 0;
    auto *out = reinterpret_cast<unsigned char *>(buffer);
    std::size_t got = p->in.pop(out, static_cast<std::size_t>(count));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(read_timeout_ms);
    while (got < static_cast<std::size_t>(count) && !p->memory) {
        if (!pull(*p))
            return got > 0 ? static_cast<int>(got) : RS232_ERROR_IO;
        got += p->in.pop(out + got, static_cast<std::size_t>(count) - got);
        if (got >= static_cast<std::size_t>(count))
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd pfd{p->fd, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left)) == 0)
            break;
    }
    if (p->notifier)
        p->notifier->setEnabled(p->in.room() > 0);
    return static_cast<int>(got);
}

int FlushInQ(int portNumber)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    p->in.clear();
    if (!p->memory) {
        ::tcflush(p->fd, TCIFLUSH);
        if (p->notifier)
            p->notifier->setEnabled(true);
    }
    return 0;
}

int FlushInQWhenQuiet(int portNumber, double quietSeconds, double timeoutSeconds)
{
    if (quiet_wait_observer)
        quiet_wait_observer(portNumber);
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    int quiet = 1;
    if (!p->memory) {
        const auto seconds = [](double s) {
            return std::chrono::duration_cast<steady::duration>(std::chrono::duration<double>(std::max(0.0, s)));
        };
        quiet = wait_for_quiet(*p, seconds(quietSeconds), steady::now() + seconds(timeoutSeconds));
        if (quiet < 0)
            return quiet;
    }
    if (const int status = FlushInQ(portNumber))
        return status;
    return quiet;
}

int FlushOutQ(int portNumber)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    if (p->memory)
        return 0;
    if (p->virtual_line)
        return 0;
    if (::tcflush(p->fd, TCOFLUSH) != 0 && hung_up(*p)) {
        vanish(*p);
        return RS232_ERROR_IO;
    }
    // The rest of a write the driver just dropped the start of would be garbage.
    p->tail.clear();
    p->stalled = false;
    if (p->write_notifier)
        p->write_notifier->setEnabled(false);
    return 0;
}

int GetOutQLen(int portNumber)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    return out_queue_length(*p);
}

int GetInQLen(int portNumber)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    if (!pull(*p))
        return RS232_ERROR_IO;
    return static_cast<int>(p->in.size());
}

int InstallComCallback(int portNumber, int eventMask, int notifyCount, int /*eventCharacter*/,
                       ComCallbackPtr callback, void *callbackData)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    if (eventMask == 0 || !callback) {
        p->callback = nullptr;
        p->event_mask = 0;
        p->callback_data = nullptr;
        return 0;
    }
    if (notifyCount < 1 || static_cast<std::size_t>(notifyCount) > p->in.size() + p->in.room())
        return RS232_ERROR_BAD_SETTING;
    p->callback = callback;
    p->event_mask = eventMask;
    p->notify_count = notifyCount;
    p->callback_data = callbackData;
    arm(portNumber);
    // Bytes already taken from the driver raise no notifier: a callback installed
    // while enough of them wait is still called, from the event loop as always.
    if (!p->memory && p->in.size() >= static_cast<std::size_t>(notifyCount)) {
        const unsigned generation = p->generation;
        QTimer::singleShot(0, QCoreApplication::instance(), [portNumber, generation]() {
            if (ports[portNumber].generation == generation)
                deliver(portNumber);
        });
    }
    return 0;
}
