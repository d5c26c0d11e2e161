// The serial layer on a real tty: a pseudo-terminal with the simulated bus on its far
// side, the receive callback delivered by the application thread's event loop, and a
// line that goes dead under it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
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

    bool wait_calls(std::size_t n, int timeout_ms = 1000)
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
    ASSERT_TRUE(bus.wait_for_frames(1, 1000));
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
    // Both frames must be in before the event loop runs for this to say anything.
    ASSERT_TRUE(bus.wait_for_frames(1, 1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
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
    ASSERT_TRUE(serial::process_events_until([&] { return GetInQLen(port) == 512; }, 1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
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
    QTimer::singleShot(0, [&] { write_frame(sim::query_frame(3, Input_Volume_Id)); });
    QTimer::singleShot(150, [&] {
        calls_while_shown = receiver.calls.size();
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    MessagePopup("Warning!", "held");   // not a test session: a real, modal box
    EXPECT_EQ(calls_while_shown, 0u);
    EXPECT_TRUE(wait_calls(1));
}

TEST_F(Serial_Port, AVanishedLineIsClosedByTheLayerWithoutSpinning)
{
    install();
    write_frame(sim::query_frame(3, Input_Volume_Id));
    ASSERT_TRUE(wait_calls(1));

    bus.unplug();
    ASSERT_TRUE(serial::process_events_until([] { return !serial::port_is_open(port); }, 1000))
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

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// At 1200 baud a byte takes 8.33 ms, so what the modelled line still holds is plain to see.
TEST(Serial_Virtual_Line, SendsWhatItTookAtTheConfiguredRateAndAFlushKeepsIt)
{
    vx46r::testing::pty_peer peer;
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(OpenComConfig(port, peer.path().c_str(), 1200, 0, 8, 1, 512, 512), 0);
    const Bytes frame = bytes_of(sim::value_frame(3, Input_Volume_Id, 900));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ComWrt(port, reinterpret_cast<const char *>(frame.data()), 20), 20);
    EXPECT_GE(GetOutQLen(port), 15);
    EXPECT_LE(GetOutQLen(port), 20);
    EXPECT_EQ(FlushOutQ(port), 0);
    EXPECT_GE(GetOutQLen(port), 10) << "the bytes have left for the peer; the line still sends them";
    EXPECT_EQ(peer.read_all(), frame) << "a flush discards nothing the peer has";

    ASSERT_TRUE(serial::process_events_until([] { return GetOutQLen(port) == 0; }, 1000));
    EXPECT_GE(seconds_since(start), 20 * 10 / 1200.0 - 0.001);

    // A full queue takes the next write whole once the line has made room for it.
    Bytes block(512);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i);
    ASSERT_EQ(ComWrt(port, reinterpret_cast<const char *>(block.data()), 512), 512);
    const auto full = std::chrono::steady_clock::now();
    EXPECT_EQ(ComWrt(port, reinterpret_cast<const char *>(frame.data()), 20), 20);
    EXPECT_GE(seconds_since(full), 19 * 10 / 1200.0);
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

    Bytes got = peer.read_all();
    for (int round = 0; round < 10 && got.size() < sent.size(); ++round) {
        serial::process_events_until([] { return false; }, 10);
        const Bytes more = peer.read_all();
        got.insert(got.end(), more.begin(), more.end());
    }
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
    EXPECT_LT(seconds_since(stalled), 0.05) << "a stalled driver is not waited for again";
    EXPECT_EQ(peer.read_all(), Bytes(first.begin(), first.begin() + 12));

    serial::limit_port_driver(port, -1);
    ASSERT_TRUE(serial::process_events_until([&] { return peer.read_all().size() == 8; }, 1000))
        << "the rest of the frame goes by itself";
    EXPECT_EQ(ComWrt(port, reinterpret_cast<const char *>(second.data()), 20), 20);
    EXPECT_EQ(peer.read_all(), second);
    CloseCom(port);
}

// A peer that sends a byte every millisecond until told to stop, from its own thread.
struct Chattering_Peer {
    vx46r::testing::pty_peer &peer;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread thread;
    explicit Chattering_Peer(vx46r::testing::pty_peer &p) : peer(p)
    {
        thread = std::thread([this] {
            const uint8_t noise = 0x55;
            while (!stop) {
                peer.write(&noise, 1);
                ++sent;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Chattering_Peer() { quiet(); }
    void quiet()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }
};

// The peer's bytes come a millisecond apart, one burst for a wait that asks for 50 ms
// of quiet. The wait outlasts the burst and ends soon after it, or ends at its limit
// while the burst goes on; either way nothing of the burst is left to read, and a frame
// sent afterwards is read whole.
TEST(Serial_Virtual_Line, AFlushWhenQuietWaitsOutABurstAndNoLongerThanItsLimit)
{
    const double quiet = 0.05;
    vx46r::testing::pty_peer peer;
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(OpenComConfig(port, peer.path().c_str(), 115200, 0, 8, 1, 512, 512), 0);
    const Bytes frame = bytes_of(sim::value_frame(3, Input_Volume_Id, 900));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FlushInQWhenQuiet(port, quiet, 5.0), 1);
    EXPECT_LT(seconds_since(start), 0.010) << "a line quiet since it was opened is quiet at once";

    {
        Chattering_Peer burst(peer);
        std::thread ender([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            burst.quiet();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));   // the burst is under way
        start = std::chrono::steady_clock::now();
        EXPECT_EQ(FlushInQWhenQuiet(port, quiet, 5.0), 1);
        const double waited = seconds_since(start);
        ender.join();
        EXPECT_GE(waited, 0.270 + quiet - 0.002) << "it ended before the burst did";
        EXPECT_LT(waited, 2.0);
    }
    EXPECT_EQ(GetInQLen(port), 0);
    ASSERT_TRUE(peer.write(frame.data(), frame.size()));
    Bytes got(20);
    ASSERT_EQ(ComRd(port, reinterpret_cast<char *>(got.data()), 20), 20);
    EXPECT_EQ(got, frame);

    {
        Chattering_Peer endless(peer);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        start = std::chrono::steady_clock::now();
        EXPECT_EQ(FlushInQWhenQuiet(port, quiet, 0.3), 0) << "the line never fell quiet";
        const double waited = seconds_since(start);
        const int sent_when_flushed = endless.sent;
        EXPECT_GE(waited, 0.3);
        EXPECT_LT(waited, 1.0) << "the limit bounds the wait";
        endless.quiet();
        // The queue was emptied at the limit: what is there now came after it, or was on
        // its way through the pseudo-terminal then (a byte or two, not the burst's 300).
        EXPECT_LE(GetInQLen(port), endless.sent - sent_when_flushed + 3);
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
