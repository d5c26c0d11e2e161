// The serial layer on a real tty: a pseudo-terminal with the simulated bus on its far
// side, the receive callback delivered by the application thread's event loop, and a
// line that goes dead under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "RS485_Parameter_Id.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "sim_bus.h"
#include "pty_peer.h"
#include "temp_files.h"
#include "userint.h"
#include "visa_ports.h"

using namespace vx46r;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int port = 7;

struct Delivery {
    int port;
    int event_mask;
    void *data;
    std::thread::id thread;
    Bytes bytes;
};

// What the receive callback saw; `take` is how many bytes each call reads (-1 none).
struct Receiver {
    std::vector<Delivery> calls;
    int take = 20;
    bool flush = false;
    bool close_port = false;
};

void receive(int portNumber, int eventMask, void *data)
{
    auto *r = static_cast<Receiver *>(data);
    Delivery d{portNumber, eventMask, data, std::this_thread::get_id(), {}};
    if (r->take > 0) {
        d.bytes.resize(std::size_t(r->take));
        const int n = ComRd(portNumber, reinterpret_cast<char *>(d.bytes.data()), r->take);
        d.bytes.resize(n > 0 ? std::size_t(n) : 0);
    }
    if (r->flush)
        FlushInQ(portNumber);
    if (r->close_port)
        CloseCom(portNumber);
    r->calls.push_back(std::move(d));
}

Bytes bytes_of(const sim::Frame_Bytes &f)
{
    return Bytes(f.begin(), f.end());
}

int write_frame(const sim::Frame_Bytes &f)
{
    return ComWrt(port, reinterpret_cast<const char *>(f.data()), int(f.size()));
}

double cpu_seconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

sim::Bus_Options unpaced()
{
    sim::Bus_Options o;
    o.paced = false;
    return o;
}

class Serial_Port : public ::testing::Test {
protected:
    Serial_Port() : bus(unpaced()) { bus.add_processor(3); }
    void SetUp() override
    {
        ASSERT_TRUE(bus.ok()) << bus.error();
        cook_line();
        ASSERT_EQ(OpenComConfig(port, bus.port_path().c_str(), 115200, 0, 8, 1, 512, 512), 0);
    }
    // A terminal's settings, as a port may hold them from whoever used it last, so the
    // tests see what opening the port sets and not what the simulator left there.
    void cook_line()
    {
        const int fd = ::open(bus.port_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios t;
        ASSERT_EQ(::tcgetattr(fd, &t), 0);
        t.c_iflag |= ICRNL | IXON | IXOFF | ISTRIP;
        t.c_oflag |= OPOST | ONLCR;
        t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
        ::close(fd);
    }
    void TearDown() override { CloseCom(port); }

    // Long enough for a loaded machine; a wait that is met ends at once.
    bool wait_calls(std::size_t n, int timeout_ms = 10000)
    {
        return serial::process_events_until([&] { return receiver.calls.size() >= n; }, timeout_ms);
    }
    void install()
    {
        ASSERT_EQ(InstallComCallback(port, LWRS_RECEIVE, 20, 0x0A, receive, &receiver), 0);
    }

    sim::Bus bus;
    Receiver receiver;
};

TEST(Serial_Port_Open, RefusesWhatItCannotOpen)
{
    struct Case { int port; const char *device; long baud; int parity, data, stop; int status; };
    const Case cases[] = {
        {0, "/dev/null", 115200, 0, 8, 1, RS232_ERROR_BAD_PORT},
        {21, "/dev/null", 115200, 0, 8, 1, RS232_ERROR_BAD_PORT},
        {4, "/dev/null", 115201, 0, 8, 1, RS232_ERROR_BAD_SETTING},
        {4, "/dev/null", 115200, 3, 8, 1, RS232_ERROR_BAD_SETTING},
        {4, "/dev/null", 115200, 0, 9, 1, RS232_ERROR_BAD_SETTING},
        {4, "/dev/null", 115200, 0, 8, 3, RS232_ERROR_BAD_SETTING},
        {4, "/dev/vx46r-no-such-tty", 115200, 0, 8, 1, RS232_ERROR_NO_DEVICE},
        {4, "/dev/null", 115200, 0, 8, 1, RS232_ERROR_OPEN_FAILED},   // not a tty
    };
    for (const Case &c : cases) {
        EXPECT_EQ(OpenComConfig(c.port, c.device, c.baud, c.parity, c.data, c.stop, 512, 512), c.status)
            << c.port << " " << c.device;
        EXPECT_FALSE(serial::port_is_open(c.port));
    }
    char b[20];
    EXPECT_EQ(ComWrt(4, b, 20), RS232_ERROR_NOT_OPEN);
    EXPECT_EQ(ComRd(4, b, 20), RS232_ERROR_NOT_OPEN);
    EXPECT_EQ(GetOutQLen(4), RS232_ERROR_NOT_OPEN);
    EXPECT_EQ(CloseCom(4), RS232_ERROR_NOT_OPEN);
}

TEST_F(Serial_Port, SetsTheLineToRaw115200EightNoneOne)
{
    const int fd = ::open(bus.port_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t;
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B115200));
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP));
    EXPECT_FALSE(t.c_oflag & OPOST);
}

TEST_F(Serial_Port, DeliversTheAnswerFromTheEventLoopOnTheApplicationThread)
{
    install();
    ASSERT_EQ(write_frame(sim::query_frame(3, Input_Volume_Id)), 20);
    ASSERT_TRUE(wait_calls(1));
    const Delivery &d = receiver.calls[0];
    EXPECT_EQ(d.port, port);
    EXPECT_EQ(d.event_mask, int(LWRS_RECEIVE));
    EXPECT_EQ(d.data, &receiver);
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_EQ(d.bytes, bytes_of(sim::value_frame(3, Input_Volume_Id, 900)));
    const std::vector<sim::Frame> frames = bus.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].bytes, sim::query_frame(3, Input_Volume_Id));
    // The unpaced far side answers before a 115200-baud line would have sent the query.
    EXPECT_TRUE(serial::process_events_until([] { return GetOutQLen(port) == 0; }, 100));
}

TEST_F(Serial_Port, BytesThatATerminalWouldInterpretCrossUnchangedBothWays)
{
    install();
    // CR, XOFF, XON, ^C, DEL and 0xFF: mapped, swallowed or signalled by a cooked line.
    const uint32_t code = 0x0D131103u;
    sim::Frame_Bytes set = sim::value_frame(3, Delay_Id, code);
    set[13] = 0x7F;
    set[14] = 0xFF;
    ASSERT_EQ(write_frame(set), 20);
    ASSERT_TRUE(bus.wait_for_frames(1, 10000));
    EXPECT_EQ(bus.frames()[0].bytes, set);
    EXPECT_EQ(bus.code(3, Delay_Id), code);

    write_frame(sim::query_frame(3, Delay_Id));
    ASSERT_TRUE(wait_calls(1));
    EXPECT_EQ(receiver.calls[0].bytes, bytes_of(sim::value_frame(3, Delay_Id, code)));
}

TEST_F(Serial_Port, WaitsForTheNotifyCountBeforeCallingBack)
{
    install();
    sim::Fault shortened;
    shortened.kind = sim::Fault_Kind::malformed;
    shortened.corruption = sim::Corruption::short_frame;
    shortened.times = 1;
    bus.inject(3, shortened);
    write_frame(sim::query_frame(3, Input_Mute_Id));
    ASSERT_TRUE(bus.wait_for_frames(1, 10000)) << "the short answer is on the line";
    EXPECT_FALSE(wait_calls(1, 150)) << "19 bytes are not enough";
    EXPECT_EQ(GetInQLen(port), 19);

    write_frame(sim::query_frame(3, Input_Volume_Id));
    ASSERT_TRUE(wait_calls(1));
    // The read takes the oldest 20: the short answer and the next one's first byte.
    const Bytes mute = bytes_of(sim::value_frame(3, Input_Mute_Id, 0x0000FFFF));
    ASSERT_EQ(receiver.calls[0].bytes.size(), 20u);
    EXPECT_EQ(Bytes(receiver.calls[0].bytes.begin(), receiver.calls[0].bytes.begin() + 19),
              Bytes(mute.begin(), mute.begin() + 19));
    EXPECT_EQ(receiver.calls[0].bytes[19], 'R');
}

TEST_F(Serial_Port, FortyBytesAtOnceGiveOneCallThatFlushesTheRest)
{
    receiver.flush = true;
    install();
    sim::Fault stray;
    stray.kind = sim::Fault_Kind::stray_bytes;
    stray.times = 1;
    const sim::Frame_Bytes other = sim::value_frame(3, Input_Mute_Id, 0xFFFF0000);
    stray.bytes.assign(other.begin(), other.end());
    bus.inject(3, stray);
    write_frame(sim::query_frame(3, Input_Volume_Id));
    // Both frames must be in before the event loop runs for this to say anything: the
    // bus has dealt with the query once its answer is written.
    ASSERT_TRUE(bus.wait_for_frames(1, 10000));
    ASSERT_TRUE(wait_calls(1));
    serial::process_events_until([] { return false; }, 100);
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].bytes, bytes_of(other));
    EXPECT_EQ(GetInQLen(port), 0);
}

TEST_F(Serial_Port, ACallbackThatReadsNothingIsNotCalledAgainUntilMoreComes)
{
    receiver.take = -1;
    install();
    write_frame(sim::query_frame(3, Input_Volume_Id));
    ASSERT_TRUE(wait_calls(1));
    serial::process_events_until([] { return false; }, 100);
    EXPECT_EQ(receiver.calls.size(), 1u);
    write_frame(sim::query_frame(3, Input_Mute_Id));
    ASSERT_TRUE(wait_calls(2));
    EXPECT_EQ(GetInQLen(port), 40);
}

TEST_F(Serial_Port, ACallbackRemovedOrClosingItsPortIsNotCalledAgain)
{
    install();
    ASSERT_EQ(InstallComCallback(port, 0, 0, 0, nullptr, nullptr), 0);
    write_frame(sim::query_frame(3, Input_Volume_Id));
    ASSERT_TRUE(bus.wait_for_frames(1, 10000));
    EXPECT_FALSE(wait_calls(1, 100));
    EXPECT_EQ(GetInQLen(port), 20);

    // Installed while 20 bytes wait: called for them without waiting for more.
    receiver.close_port = true;
    receiver.take = 10;
    install();
    ASSERT_TRUE(wait_calls(1));
    write_frame(sim::query_frame(3, Input_Volume_Id));
    serial::process_events_until([] { return false; }, 50);
    EXPECT_EQ(receiver.calls.size(), 1u) << "10 bytes were left when the callback closed the port";
    EXPECT_FALSE(serial::port_is_open(port));
}

TEST_F(Serial_Port, BytesBeyondTheInputQueueWaitInTheDriverInOrder)
{
    sim::Fault flood;
    flood.kind = sim::Fault_Kind::stray_bytes;
    flood.times = 1;
    flood.bytes.resize(600);
    for (std::size_t i = 0; i < flood.bytes.size(); ++i)
        flood.bytes[i] = uint8_t(i * 7);
    bus.inject(3, flood);
    write_frame(sim::query_frame(3, Input_Volume_Id));
    ASSERT_TRUE(bus.wait_for_frames(1, 10000)) << "all 620 bytes are on the line";
    ASSERT_TRUE(serial::process_events_until([&] { return GetInQLen(port) == 512; }, 10000));
    serial::process_events_until([] { return false; }, 30);
    EXPECT_EQ(GetInQLen(port), 512) << "the queue holds 512 bytes";

    Bytes all(620);
    ASSERT_EQ(ComRd(port, reinterpret_cast<char *>(all.data()), 620), 620);
    Bytes expected = flood.bytes;
    const Bytes answer = bytes_of(sim::value_frame(3, Input_Volume_Id, 900));
    expected.insert(expected.end(), answer.begin(), answer.end());
    EXPECT_EQ(all, expected);
}

TEST_F(Serial_Port, OpensAPublishedPortByItsComName)
{
    vx46r::testing::temp_dir dir;
    const std::string root = dir.path();
    ports::set_roots({root + "/sys", root + "/dev", root + "/pub"});
    {
        sim::Bus_Options o = unpaced();
        o.publish_com = 18;
        sim::Bus published(o);
        ASSERT_TRUE(published.ok()) << published.error();
        published.add_processor(2);
        ASSERT_EQ(OpenComConfig(18, "COM18", 115200, 0, 8, 1, 512, 512), 0);
        EXPECT_EQ(std::string(serial::port_device(18)), published.port_path());
        CloseCom(18);
    }
    EXPECT_EQ(OpenComConfig(18, "COM18", 115200, 0, 8, 1, 512, 512), RS232_ERROR_NO_DEVICE);
    ports::reset_roots();
}

TEST_F(Serial_Port, AnAnswerThatComesDuringAMessageBoxWaitsUntilTheBoxIsGone)
{
    install();
    std::size_t calls_while_shown = 99;
    bool answered_while_shown = false;
    QTimer::singleShot(0, [&] { write_frame(sim::query_frame(3, Input_Volume_Id)); });
    // The box goes some time after the answer is on the line, for the event loop to
    // take it in while the box is up; or at last without it.
    const auto started = std::chrono::steady_clock::now();
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        answered_while_shown = bus.wait_for_frames(1, 0);
        if (!answered_while_shown && seconds_since(started) < 10)
            return;
        watch.stop();
        QTimer::singleShot(100, [&] {
            calls_while_shown = receiver.calls.size();
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
    });
    watch.start();
    MessagePopup("Warning!", "held");   // not a test session: a real, modal box
    EXPECT_TRUE(answered_while_shown);
    EXPECT_EQ(calls_while_shown, 0u);
    EXPECT_TRUE(wait_calls(1));
}

TEST_F(Serial_Port, AVanishedLineIsClosedByTheLayerWithoutSpinning)
{
    install();
    write_frame(sim::query_frame(3, Input_Volume_Id));
    ASSERT_TRUE(wait_calls(1));

    bus.unplug();
    ASSERT_TRUE(serial::process_events_until([] { return !serial::port_is_open(port); }, 10000))
        << "the hang-up closes the port from the event loop, with no call of ours";
    const double cpu_before = cpu_seconds();
    serial::process_events_until([] { return false; }, 300);
    EXPECT_LT(cpu_seconds() - cpu_before, 0.1) << "nothing polls the dead line";
    EXPECT_EQ(receiver.calls.size(), 1u);

    char b[20] = {};
    EXPECT_EQ(GetOutQLen(port), RS232_ERROR_NOT_OPEN) << "a sender's drain wait ends at once";
    EXPECT_EQ(ComWrt(port, b, 20), RS232_ERROR_NOT_OPEN) << "and so do its writes";
    EXPECT_EQ(ComRd(port, b, 20), RS232_ERROR_NOT_OPEN);
    EXPECT_EQ(FlushOutQ(port), RS232_ERROR_NOT_OPEN);
    EXPECT_EQ(FlushInQ(port), RS232_ERROR_NOT_OPEN);

    sim::Bus replugged(unpaced());
    replugged.add_processor(3);
    ASSERT_EQ(OpenComConfig(port, replugged.port_path().c_str(), 115200, 0, 8, 1, 512, 512), 0);
    install();
    write_frame(sim::query_frame(3, Input_Volume_Id));
    EXPECT_TRUE(wait_calls(2)) << "the port number serves again once reopened";
}

TEST_F(Serial_Port, AVanishedLineIsNoticedByTheNextCallWithoutTheEventLoop)
{
    bus.unplug();
    EXPECT_LT(GetOutQLen(port), 0);
    EXPECT_FALSE(serial::port_is_open(port));
    char b[20] = {};
    EXPECT_EQ(ComWrt(port, b, 20), RS232_ERROR_NOT_OPEN);
}

// At 1200 baud a byte takes 8.33 ms, so what the modelled line still holds is plain to
// see. What it holds is judged against the clock read around each step, so a loaded
// machine that holds the test up between steps does not fail it.
TEST(Serial_Virtual_Line, SendsWhatItTookAtTheConfiguredRateAndAFlushKeepsIt)
{
    using clock = std::chrono::steady_clock;
    const double byte_seconds = 10 / 1200.0;
    vx46r::testing::pty_peer peer;
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(OpenComConfig(port, peer.path().c_str(), 1200, 0, 8, 1, 512, 512), 0);
    const Bytes frame = bytes_of(sim::value_frame(3, Input_Volume_Id, 900));
    const clock::time_point start = clock::now();
    ASSERT_EQ(ComWrt(port, reinterpret_cast<const char *>(frame.data()), 20), 20);
    const clock::time_point written = clock::now();
    // The frame's bytes the line still sends now: those a line that took them between
    // start and written has not sent by the moment GetOutQLen looked.
    const auto expect_still_sending = [&](const char *what) {
        const clock::time_point asked = clock::now();
        const int left = GetOutQLen(port);
        const clock::time_point answered = clock::now();
        const auto bytes_sent = [&](clock::time_point from, clock::time_point to) {
            return std::chrono::duration<double>(to - from).count() / byte_seconds;
        };
        EXPECT_GE(left, std::max(0.0, std::floor(20 - bytes_sent(start, answered)))) << what;
        EXPECT_LE(left, std::min(20.0, std::ceil(20 - bytes_sent(written, asked)))) << what;
    };
    expect_still_sending("taken");
    EXPECT_EQ(FlushOutQ(port), 0);
    expect_still_sending("the bytes have left for the peer; the line still sends them");
    EXPECT_EQ(peer.read_all(), frame) << "a flush discards nothing the peer has";

    ASSERT_TRUE(serial::process_events_until([] { return GetOutQLen(port) == 0; }, 10000));
    EXPECT_GE(seconds_since(start), 20 * byte_seconds - 0.001);

    // A full queue takes the next write whole once the line has made room for it: 20
    // bytes after the block began to go, however late the block's write returned.
    Bytes block(512);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i);
    const clock::time_point filling = clock::now();
    ASSERT_EQ(ComWrt(port, reinterpret_cast<const char *>(block.data()), 512), 512);
    EXPECT_EQ(ComWrt(port, reinterpret_cast<const char *>(frame.data()), 20), 20);
    EXPECT_GE(seconds_since(filling), 19 * byte_seconds);
    Bytes expected = block;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(peer.read_all(), expected);
    CloseCom(port);
}

// A peer that reads nothing: the driver fills up. Each write is taken whole or not at
// all, and what was taken reaches the peer, once it reads again, whole and in order
// (a write the driver took in part has its rest sent before anything else).
TEST(Serial_Virtual_Line, APeerThatReadsNothingGetsOnlyWholeWrites)
{
    vx46r::testing::pty_peer peer;
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(OpenComConfig(port, peer.path().c_str(), 921600, 0, 8, 1, 512, 512), 0);
    Bytes sent;
    int refused = 0;
    for (int i = 0; i < 200; ++i) {   // 100 kB, more than a pseudo-terminal buffers
        Bytes block(500, uint8_t(i));
        const int taken = ComWrt(port, reinterpret_cast<const char *>(block.data()), 500);
        ASSERT_TRUE(taken == 0 || taken == 500) << taken;
        if (taken == 500)
            sent.insert(sent.end(), block.begin(), block.end());
        else
            ++refused;
    }
    EXPECT_GT(refused, 0) << "the peer's buffer never filled";

    // The rest of a cut write goes from the event loop.
    Bytes got;
    serial::process_events_until(
        [&] {
            const Bytes more = peer.read_all();
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= sent.size();
        },
        10000);
    EXPECT_EQ(got, sent);
    CloseCom(port);
}

// The driver fills up in the middle of a frame: the frame still counts as taken, nothing
// may follow it until its rest has gone, and the rest goes from the event loop as soon
// as the driver has room again, with no further write of ours.
TEST(Serial_Virtual_Line, AFrameCutByAFullDriverIsFinishedBeforeAnythingElse)
{
    vx46r::testing::pty_peer peer;
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(OpenComConfig(port, peer.path().c_str(), 115200, 0, 8, 1, 512, 512), 0);
    const Bytes first = bytes_of(sim::value_frame(3, Input_Volume_Id, 900));
    const Bytes second = bytes_of(sim::value_frame(3, Input_Mute_Id, 0xFFFF0000u));
    serial::limit_port_driver(port, 12);
    EXPECT_EQ(ComWrt(port, reinterpret_cast<const char *>(first.data()), 20), 20);
    const auto stalled = std::chrono::steady_clock::now();
    EXPECT_EQ(ComWrt(port, reinterpret_cast<const char *>(second.data()), 20), 0)
        << "the second frame would start inside the first";
    // Waiting for it again would take the write's whole wait, 0.15 s.
    EXPECT_LT(seconds_since(stalled), 0.1) << "a stalled driver is not waited for again";
    EXPECT_EQ(peer.read_all(), Bytes(first.begin(), first.begin() + 12));

    serial::limit_port_driver(port, -1);
    ASSERT_TRUE(serial::process_events_until([&] { return peer.read_all().size() == 8; }, 10000))
        << "the rest of the frame goes by itself";
    EXPECT_EQ(ComWrt(port, reinterpret_cast<const char *>(second.data()), 20), 20);
    EXPECT_EQ(peer.read_all(), second);
    CloseCom(port);
}

// A peer that sends a byte every millisecond from its own thread for as long as asked
// or until told to stop, noting when each write began and ended. A loaded machine may
// hold the peer up for longer than a quiet wait asks, which makes the line quiet for
// real: the tests judge a wait by the writes, not by how long a burst was meant to last.
class Chattering_Peer {
public:
    using clock = std::chrono::steady_clock;

    Chattering_Peer(vx46r::testing::pty_peer &peer, std::chrono::milliseconds lasting)
    {
        thread_ = std::thread([this, &peer, lasting] {
            const uint8_t noise = 0x55;
            const clock::time_point end = clock::now() + lasting;
            while (!stop_ && clock::now() < end) {
                const clock::time_point began = clock::now();
                peer.write(&noise, 1);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    writes_.push_back({began, clock::now()});
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Chattering_Peer() { quiet(); }
    void quiet()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    std::size_t sent() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return writes_.size();
    }
    bool wait_until_sent(std::size_t n) const
    {
        return serial::process_events_until([&] { return sent() >= n; }, 10000);
    }

    // Whether the line may have been quiet for `quiet` between `from` and `until` (a
    // byte arrives between the start and the end of its write, so each gap is taken at
    // its longest), and the bytes written after the first such quiet, which a wait
    // ending then may leave behind.
    struct Quiet {
        bool found = false;
        std::size_t bytes_after = 0;
    };
    Quiet first_quiet(double quiet, clock::time_point from, clock::time_point until) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < writes_.size() && writes_[i].began < until; ++i) {
            const clock::time_point next = i + 1 < writes_.size() ? std::min(writes_[i + 1].ended, until) : until;
            if (std::chrono::duration<double>(next - std::max(writes_[i].began, from)).count() >= quiet)
                return {true, writes_.size() - i - 1};
        }
        return {};
    }
    // Writes that ended after t: the bytes that can have come after it.
    std::size_t ended_after(clock::time_point t) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::size_t(std::count_if(writes_.begin(), writes_.end(), [&](const Write &w) { return w.ended > t; }));
    }
    clock::time_point last_began() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return writes_.empty() ? clock::time_point{} : writes_.back().began;
    }

private:
    struct Write {
        clock::time_point began, ended;
    };
    mutable std::mutex mutex_;
    std::vector<Write> writes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The peer's bytes come a millisecond apart, one burst for a wait that asks for 50 ms
// of quiet. The wait outlasts the burst and ends soon after it, or ends at its limit
// while the burst goes on; either way nothing of the burst is left to read, and a frame
// sent afterwards is read whole.
TEST(Serial_Virtual_Line, AFlushWhenQuietWaitsOutABurstAndNoLongerThanItsLimit)
{
    using clock = Chattering_Peer::clock;
    const double quiet = 0.05;
    vx46r::testing::pty_peer peer;
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(OpenComConfig(port, peer.path().c_str(), 115200, 0, 8, 1, 512, 512), 0);
    const Bytes frame = bytes_of(sim::value_frame(3, Input_Volume_Id, 900));
    // Asked for far more quiet than a loaded machine can hold the call up, so one that
    // waited for it cannot pass.
    auto start = clock::now();
    EXPECT_EQ(FlushInQWhenQuiet(port, 2.0, 5.0), 1);
    EXPECT_LT(seconds_since(start), 1.0) << "a line quiet since it was opened is quiet at once";

    {
        Chattering_Peer burst(peer, std::chrono::milliseconds(300));
        ASSERT_TRUE(burst.wait_until_sent(3)) << "the burst is under way";
        start = clock::now();
        EXPECT_EQ(FlushInQWhenQuiet(port, quiet, 5.0), 1);
        const clock::time_point returned = clock::now();
        burst.quiet();
        const Chattering_Peer::Quiet q = burst.first_quiet(quiet, start, returned);
        EXPECT_TRUE(q.found) << "it ended while the bytes still came a millisecond apart";
        EXPECT_LT(std::chrono::duration<double>(returned - burst.last_began()).count(), 1.5)
            << "it waited on after the burst, towards its limit of 5 s";
        EXPECT_LE(std::size_t(GetInQLen(port)), q.bytes_after) << "bytes of the burst were left to read";
    }
    FlushInQ(port);
    ASSERT_TRUE(peer.write(frame.data(), frame.size()));
    Bytes got(20);
    ASSERT_EQ(ComRd(port, reinterpret_cast<char *>(got.data()), 20), 20);
    EXPECT_EQ(got, frame);

    {
        // It ends by itself, so a wait that outlasts its limit ends too, and fails.
        Chattering_Peer endless(peer, std::chrono::seconds(3));
        ASSERT_TRUE(endless.wait_until_sent(3));
        start = clock::now();
        const int quiet_line = FlushInQWhenQuiet(port, quiet, 0.3);
        const clock::time_point returned = clock::now();
        const double waited = std::chrono::duration<double>(returned - start).count();
        const Chattering_Peer::Quiet q = endless.first_quiet(quiet, start, returned);
        endless.quiet();
        EXPECT_LT(waited, 2.0) << "the limit bounds the wait";
        if (quiet_line == 1) {
            // The peer was held up for longer than the quiet asked: the line fell quiet.
            EXPECT_TRUE(q.found) << "it ended while the bytes still came a millisecond apart";
            EXPECT_LE(std::size_t(GetInQLen(port)), q.bytes_after);
        } else {
            EXPECT_EQ(quiet_line, 0);
            EXPECT_GE(waited, 0.3);
            // The queue was emptied at the limit: what is there now came after it, or was
            // on its way through the pseudo-terminal then (a byte or two, not the burst's 300).
            EXPECT_LE(std::size_t(GetInQLen(port)), endless.ended_after(start + std::chrono::milliseconds(300)) + 3);
        }
    }
    FlushInQ(port);
    CloseCom(port);
    EXPECT_EQ(FlushInQWhenQuiet(port, quiet, 0.3), RS232_ERROR_NOT_OPEN);

    // A port held in memory has no line to wait for.
    ASSERT_EQ(serial::open_memory_port(port), 0);
    serial::feed_memory_port(port, frame.data(), 10);
    EXPECT_EQ(FlushInQWhenQuiet(port, quiet, 5.0), 1);
    EXPECT_EQ(GetInQLen(port), 0);
    CloseCom(port);
}

TEST_F(Serial_Port, AnOpenPortIsHeldForThisProgramAlone)
{
    constexpr int other = 8;
    EXPECT_EQ(OpenComConfig(other, bus.port_path().c_str(), 115200, 0, 8, 1, 512, 512),
              RS232_ERROR_PORT_BUSY);
    EXPECT_FALSE(serial::port_is_open(other));

    // Another program that takes the usual lock on a serial device is refused too.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(bus.port_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the second program got the port";

    install();
    ASSERT_EQ(write_frame(sim::query_frame(3, Input_Volume_Id)), 20);
    ASSERT_TRUE(wait_calls(1)) << "the holder keeps working";
    EXPECT_EQ(receiver.calls[0].bytes, bytes_of(sim::value_frame(3, Input_Volume_Id, 900)));

    CloseCom(port);
    EXPECT_EQ(OpenComConfig(other, bus.port_path().c_str(), 115200, 0, 8, 1, 512, 512), 0)
        << "closing lets go of it";
    CloseCom(other);
}

}  // namespace
