// Serial ports on POSIX termios. Bytes that arrive are moved from the driver into the
// port's own input queue by a socket notifier on the application's event loop; the
// receive callback runs from there whenever the queue holds its notify count.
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
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace vx46r::serial {
namespace {

constexpr int max_port = 20;
constexpr int read_timeout_ms = 1000;
constexpr int default_queue_size = 512;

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

void drop_notifier(Port &p)
{
    if (!p.notifier)
        return;
    p.notifier->setEnabled(false);
    QObject::disconnect(p.notifier.get(), nullptr, nullptr, nullptr);
    // It may be the very notifier whose signal is running: let the loop delete it.
    p.notifier.release()->deleteLater();
}

void close_port(Port &p)
{
    drop_notifier(p);
    if (p.fd >= 0)
        ::close(p.fd);
    p.fd = -1;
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

int configure(int fd, speed_t speed, int parity, int dataBits, int stopBits)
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
    ::tcflush(fd, TCIOFLUSH);
    return 0;
}

int queue_size(int requested)
{
    return requested > 0 ? requested : default_queue_size;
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
    if (hung_up(p) || ::ioctl(p.fd, TIOCOUTQ, &pending) != 0) {
        vanish(p);
        return RS232_ERROR_IO;
    }
    return pending;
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

void vanish_memory_port(int port)
{
    if (Port *p = port_of(port); p && p->memory)
        vanish(*p);
}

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
        return errno == ENOENT ? RS232_ERROR_NO_DEVICE : RS232_ERROR_OPEN_FAILED;
    if (!::isatty(fd) || configure(fd, speed, parity, dataBits, stopBits) != 0) {
        ::close(fd);
        return RS232_ERROR_OPEN_FAILED;
    }
    p->fd = fd;
    p->open = true;
    p->device = device;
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
    const int queued = out_queue_length(*p);
    if (queued < 0)
        return queued;
    int n = std::min(count, std::max(0, p->out_capacity - queued));
    if (p->memory) {
        if (p->write_limit >= 0)
            n = std::min(n, p->write_limit);
        p->written.insert(p->written.end(), buffer, buffer + n);
        return n;
    }
    int done = 0;
    while (done < n) {
        const ssize_t w = ::write(p->fd, buffer + done, static_cast<std::size_t>(n - done));
        if (w > 0) {
            done += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        vanish(*p);
        return done > 0 ? done : RS232_ERROR_IO;
    }
    return done;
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

int FlushOutQ(int portNumber)
{
    Port *p = nullptr;
    if (const int status = open_port_of(portNumber, p))
        return status;
    if (!p->memory && ::tcflush(p->fd, TCOFLUSH) != 0 && hung_up(*p)) {
        vanish(*p);
        return RS232_ERROR_IO;
    }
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
