// Where the port listing finds the simulator: published virtual COM ports, and the
// vx46r_sim program as run.sh starts it.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "RS485_Parameter_Id.h"
#include "sim_bus.h"
#include "sim_line.h"
#include "temp_files.h"
#include "user_place.h"
#include "visa_ports.h"

using namespace vx46r;
using namespace vx46r::sim;
using namespace vx46r::sim::testing;

namespace {

// An empty device tree and a publish directory of the test's own, so neither the
// PC's real ports nor a simulator someone runs beside the tests get in.
class Publish_Dir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir((root + "/sys").c_str(), 0700);
        ::mkdir((root + "/dev").c_str(), 0700);
        ports::set_roots({root + "/sys", root + "/dev", root + "/pub"});
    }
    void TearDown() override { ports::reset_roots(); }
    static Bus_Options published(int com)
    {
        Bus_Options o;
        o.paced = false;
        o.publish_com = com;
        return o;
    }
    vx46r::testing::temp_dir dir;
    const std::string root = dir.path();
};

// vx46r_sim as run.sh starts it, publishing into `pub`; killed if a test leaves it running.
class Sim_Program {
public:
    Sim_Program(const std::string &pub, const std::vector<std::string> &args)
    {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            ::setenv("VX46R_PORT_DIR", pub.c_str(), 1);
            std::vector<char *> argv{const_cast<char *>("vx46r_sim")};
            for (const std::string &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            ::execv("./vx46r_sim", argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = ::fdopen(out[0], "r");
        err_ = ::fdopen(err[0], "r");
    }
    ~Sim_Program()
    {
        end();
        for (FILE *f : {out_, err_})
            if (f)
                std::fclose(f);
    }
    Sim_Program(const Sim_Program &) = delete;
    Sim_Program &operator=(const Sim_Program &) = delete;

    std::string first_line()
    {
        char line[512] = {};
        return out_ && std::fgets(line, sizeof line, out_) ? line : "";
    }
    // What it wrote to stderr; ends it first if it still runs.
    std::string errors()
    {
        end();
        std::string text;
        char buf[512];
        while (err_ && std::fgets(buf, sizeof buf, err_))
            text += buf;
        return text;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    // Its exit status once it has ended, -1 when it is still running after `ms`.
    int exit_status_within(int ms)
    {
        int status = 0;
        for (int waited = 0; waited <= ms; waited += 5) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(5000);
        }
        return -1;
    }

private:
    void end()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    FILE *out_ = nullptr;
    FILE *err_ = nullptr;
};

TEST_F(Publish_Dir, ABusIsListedUnderAVirtualComWhileItLives)
{
    {
        Bus first(published(0));
        Bus second(published(0));
        ASSERT_TRUE(first.ok()) << first.error();
        ASSERT_TRUE(second.ok()) << second.error();
        EXPECT_EQ(first.com(), 17);
        EXPECT_EQ(second.com(), 18);
        const std::vector<ports::Serial_Port> found = ports::list_serial_ports();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].com, 17);
        EXPECT_EQ(found[0].device, first.port_path());
        EXPECT_EQ(found[1].com, 18);
        EXPECT_EQ(ports::device_for_com(18), second.port_path());

        Bus taken(published(17));
        EXPECT_FALSE(taken.ok()) << "COM17 is in use";
        Bus outside(published(16));
        EXPECT_FALSE(outside.ok()) << "COM16 is not a virtual port";
    }
    EXPECT_TRUE(ports::list_serial_ports().empty());
    EXPECT_EQ(ports::device_for_com(17), "");
}

TEST_F(Publish_Dir, AnEntryLeftByADeadSimulatorIsNotListed)
{
    Bus bus(published(-1));   // a real pseudo-terminal, so only the lock is missing
    ::mkdir((root + "/pub").c_str(), 0700);
    FILE *f = std::fopen((root + "/pub/COM19").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%s\n", bus.port_path().c_str());
    std::fclose(f);
    EXPECT_TRUE(ports::list_serial_ports().empty());

    Bus live(published(19));   // and the number can be taken again
    EXPECT_TRUE(live.ok()) << live.error();
    EXPECT_EQ(ports::device_for_com(19), live.port_path());
}

// The directory may lie in /tmp, where anyone can get there first: entries that are
// not ours alone, or that name no character device, are not believed.
TEST_F(Publish_Dir, OnlyAPrivateEntryNamingADeviceIsListed)
{
    Bus bus(published(17));
    ASSERT_TRUE(bus.ok()) << bus.error();
    const std::string pub = root + "/pub";
    ASSERT_EQ(ports::device_for_com(17), bus.port_path());

    ASSERT_EQ(::chmod(pub.c_str(), 0777), 0);
    EXPECT_TRUE(ports::list_serial_ports().empty()) << "a directory others can write to";
    Bus refused(published(18));
    EXPECT_FALSE(refused.ok()) << "nor is a port published there";
    ASSERT_EQ(::chmod(pub.c_str(), 0700), 0);

    // One that others may open, they may hold a lock on, passing for a live one.
    for (const mode_t open : {0622, 0644, 0640}) {
        ASSERT_EQ(::chmod((pub + "/COM17").c_str(), open), 0);
        EXPECT_EQ(ports::device_for_com(17), "") << "an entry others can open, mode " << std::oct << open;
    }
    ASSERT_EQ(::chmod((pub + "/COM17").c_str(), 0600), 0);
    EXPECT_EQ(ports::device_for_com(17), bus.port_path());

    Bus plain(published(18));
    ASSERT_TRUE(plain.ok()) << plain.error();
    const std::string not_a_device = root + "/not-a-device";
    FILE *f = std::fopen(not_a_device.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    f = std::fopen((pub + "/COM18").c_str(), "r+");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%s\n", not_a_device.c_str());
    std::fclose(f);
    EXPECT_EQ(ports::device_for_com(18), "") << "a path that is no device";
}

std::string contents(const std::string &path)
{
    std::string text;
    if (FILE *f = std::fopen(path.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, f))
            text += buf;
        std::fclose(f);
    }
    return text;
}

// An entry the listing would not believe, because another user owns it, is not ours to
// write or remove: the publisher passes it over, or refuses the number asked for.
TEST_F(Publish_Dir, AnotherUsersEntryIsNeitherWrittenNorRemoved)
{
    ASSERT_EQ(::access("./vx46r_sim", X_OK), 0) << "run from the build's bin directory";
    const std::string pub = root + "/pub", theirs = pub + "/COM17";
    ASSERT_EQ(::mkdir(pub.c_str(), 0700), 0);
    FILE *f = std::fopen(theirs.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("/dev/pts/theirs\n", f);
    std::fclose(f);
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    if (::chown(theirs.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "another user's entry needs root to make";
    auto untouched = [&](const char *when) {
        struct stat st;
        ASSERT_EQ(::lstat(theirs.c_str(), &st), 0) << when << ": removed";
        EXPECT_EQ(st.st_uid, 65534u) << when;
        EXPECT_EQ(contents(theirs), "/dev/pts/theirs\n") << when;
    };
    {
        Bus next(published(0));
        ASSERT_TRUE(next.ok()) << next.error();
        EXPECT_EQ(next.com(), 18);
        Bus asked(published(17));
        EXPECT_FALSE(asked.ok());
        EXPECT_NE(asked.error().find("COM17"), std::string::npos) << asked.error();
        const std::vector<ports::Serial_Port> found = ports::list_serial_ports();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].com, 18);
        untouched("while published beside it");
    }
    untouched("after the publishers ended");

    Sim_Program sim(pub, {"--unpaced", "--com", "17"});
    EXPECT_EQ(sim.exit_status_within(5000), 1);
    EXPECT_NE(sim.errors().find("COM17"), std::string::npos);
    untouched("after vx46r_sim --com 17");
}

// An entry of our own left open to others (someone else may have it open, and hold a
// lock on it) is put aside when its number is published anew, and a fresh one made, so
// the listing shows what was announced.
TEST_F(Publish_Dir, OurOwnEntryLeftOpenToOthersIsPutAsideWhenPublishedAgain)
{
    const std::string pub = root + "/pub", left = pub + "/COM19";
    ASSERT_EQ(::mkdir(pub.c_str(), 0700), 0);
    FILE *f = std::fopen(left.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("left\n", f);
    std::fclose(f);
    ASSERT_EQ(::chmod(left.c_str(), 0666), 0);
    Bus bus(published(19));
    ASSERT_TRUE(bus.ok()) << bus.error();
    EXPECT_EQ(ports::device_for_com(19), bus.port_path());
    struct stat st;
    ASSERT_EQ(::lstat(left.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int aside = 0;
    for (const auto &e : std::filesystem::directory_iterator(pub))
        aside += e.path().filename().string().rfind("COM19.aside-", 0) == 0 && contents(e.path().string()) == "left\n";
    EXPECT_EQ(aside, 1) << "what stood there is kept aside";
}

// The listing runs on the user-interface thread: an entry that is a FIFO or a device
// node must not block it, and only a pseudo-terminal is believed as the device named.
TEST_F(Publish_Dir, EntriesThatAreNoFilesOrNameNoTerminalAreNotListedAndNeverBlock)
{
    Bus bus(published(20));
    ASSERT_TRUE(bus.ok()) << bus.error();
    const std::string pub = root + "/pub";
    ASSERT_EQ(::mkfifo((pub + "/COM17").c_str(), 0600), 0);
    const bool node = ::mknod((pub + "/COM18").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;   // /dev/null's
    ports::Published_Port not_a_terminal("/dev/null", 19);
    ASSERT_TRUE(not_a_terminal.ok()) << not_a_terminal.error();

    auto listing = std::async(std::launch::async, [] {
        std::vector<int> coms;
        for (const ports::Serial_Port &p : ports::list_serial_ports())
            coms.push_back(p.com);
        for (int com : {17, 18, 19})
            if (!ports::device_for_com(com).empty())
                coms.push_back(-com);
        return coms;
    });
    if (listing.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << "the listing blocked";
        ::close(::open((pub + "/COM17").c_str(), O_WRONLY | O_NONBLOCK));   // lets a blocked reader go
    }
    EXPECT_EQ(listing.get(), std::vector<int>{20});
    if (!node)
        GTEST_SKIP() << "no device node could be made here (needs CAP_MKNOD); the FIFO was checked";
}

// Without $VX46R_PORT_DIR the ports meet in the user's own places, looked for under a
// shared temporary directory of the test's own.
class User_Places : public Publish_Dir {
protected:
    void SetUp() override
    {
        Publish_Dir::SetUp();
        ::unsetenv("VX46R_PORT_DIR");
        use_tmp("tmp");
    }
    std::string use_tmp(const std::string &name)
    {
        tmp = vx46r::testing::make_shared_tmp(root + "/" + name);
        ports::Roots roots = vx46r::testing::place_roots(tmp);
        roots.sys = root + "/sys";
        roots.dev = root + "/dev";
        roots.publish.clear();
        ports::set_roots(roots);
        return tmp;
    }
    static std::vector<int> coms()
    {
        std::vector<int> found;
        for (const ports::Serial_Port &p : ports::list_serial_ports())
            found.push_back(p.com);
        return found;
    }
    // A publisher whose turn may never come must not hold the test up.
    static std::unique_ptr<Bus> publish_within(std::chrono::seconds limit, const std::function<void()> &let_go = {})
    {
        auto publishing = std::async(std::launch::async, [] { return std::make_unique<Bus>(published(0)); });
        if (publishing.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "the publisher still waits after " << limit.count() << " s";
            if (let_go)
                let_go();
        }
        return publishing.get();
    }
    vx46r::testing::Saved_Environment env{"VX46R_PORT_DIR", "XDG_RUNTIME_DIR"};
    std::string tmp;
};

// Whatever XDG_RUNTIME_DIR says (once the shared directory itself, where another user
// may have made the old name vx46r-ports first; once a runtime directory that is
// removed and made again while the ports are published), publishers and the listing
// meet in one place. What holds the place's first name is passed over, so they meet
// under the next; its going later changes nothing.
TEST_F(User_Places, WhateverTheEnvironmentSaysNoOtherUserCanTakeOrMoveThePortsPlace)
{
    // What holds the first name; in the last row nothing does.
    std::vector<vx46r::testing::Squatter> rows = vx46r::testing::squatters();
    rows.push_back({"another user's vx46r-ports where XDG_RUNTIME_DIR points", true,
                    [](const std::string &at, const std::string &) {
                        return vx46r::testing::make_foreign_dir(at.substr(0, at.rfind('/')) + "/vx46r-ports", 0700);
                    }});
    int ran = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool first_name_held = i + 1 < rows.size();
        SCOPED_TRACE(rows[i].what);
        const std::string n = std::to_string(i);
        use_tmp("tmp-" + n);
        const std::string held = vx46r::testing::place_name(tmp);
        if (!vx46r::testing::plant_or_note(rows[i], held, root + "/elsewhere-" + n))
            continue;
        ++ran;
        EXPECT_EQ(ports::publish_dir(), "") << "no place of ours yet";

        ::setenv("XDG_RUNTIME_DIR", tmp.c_str(), 1);
        Bus first(published(0));
        ASSERT_TRUE(first.ok()) << first.error();
        ::unsetenv("XDG_RUNTIME_DIR");
        Bus second(published(0));
        ASSERT_TRUE(second.ok()) << second.error();
        const std::string runtime = root + "/runtime-" + n;
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const std::string place = ports::publish_dir();
        EXPECT_EQ(place, vx46r::testing::place_name(tmp, first_name_held ? 1 : 0) + "/ports");
        struct stat st;
        ASSERT_EQ(::lstat(place.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        const std::vector<ports::Serial_Port> found = ports::list_serial_ports();
        ASSERT_EQ(found.size(), 2u) << "both publishers met in one place";
        EXPECT_EQ(found[0].device, first.port_path());
        EXPECT_EQ(found[1].device, second.port_path());

        std::filesystem::remove_all(runtime);   // the last logout, then a new login
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        EXPECT_EQ(coms(), (std::vector<int>{17, 18})) << "the ports stay listed";
        if (first_name_held)
            std::filesystem::remove(held);
        Bus third(published(0));
        ASSERT_TRUE(third.ok()) << third.error();
        EXPECT_EQ(coms(), (std::vector<int>{17, 18, 19})) << "the place stays where it was";
    }
    if (ran == 0)
        GTEST_SKIP() << "nothing could be made here";
}

// A place of the user's own that others may write to is closed and used by a
// publisher, never passed over, so publishers meet in it: the first name, and the one
// place mkdtemp made (every fixed name taken by something that is no place), open
// before the first publisher or opened while it publishes. The listing only reads: it
// believes no ports in a place open to others, and leaves the place as it is.
TEST_F(User_Places, TheUsersOwnPlaceOpenToOthersIsClosedAndUsed)
{
    auto mode_of = [](const std::string &path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    };
    int n = 0;
    for (const auto &c : vx46r::testing::own_open_places()) {
        SCOPED_TRACE(c.what);
        use_tmp("tmp-open-" + std::to_string(++n));
        ASSERT_TRUE(vx46r::testing::prepare_own_open_place(c, tmp));
        Bus first(published(0));
        ASSERT_TRUE(first.ok()) << first.error();
        const std::vector<std::string> made = vx46r::testing::made_places(tmp);
        ASSERT_EQ(made.size(), c.made_by_mkdtemp ? 1u : 0u);
        const std::string place = c.made_by_mkdtemp ? made[0] : vx46r::testing::place_name(tmp);
        EXPECT_EQ(ports::publish_dir(), place + "/ports");
        EXPECT_EQ(mode_of(place), 0700u);
        if (!c.open_before) {
            ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
            EXPECT_TRUE(coms().empty()) << "the ports of a place open to others";
            EXPECT_EQ(mode_of(place), 0777u) << "the listing closes nothing";
        }
        Bus second(published(0));
        ASSERT_TRUE(second.ok()) << second.error();
        EXPECT_EQ(mode_of(place), 0700u);
        EXPECT_EQ(coms(), (std::vector<int>{17, 18}));
        EXPECT_EQ(vx46r::testing::made_places(tmp).size(), made.size()) << "no second place";
        EXPECT_FALSE(std::filesystem::is_directory(vx46r::testing::place_name(tmp, 1))) << "no second place";
    }
}

// With every fixed name held by another user the simulator still publishes, in a place
// mkdtemp makes, and the listing finds it there.
TEST_F(User_Places, EveryNameHeldByAnotherUserStillPublishesAndIsListed)
{
    if (!vx46r::testing::hold_every_name(tmp))
        GTEST_SKIP() << "another user's directories need root to make";
    Bus bus(published(0));
    ASSERT_TRUE(bus.ok()) << bus.error();
    const std::vector<std::string> made = vx46r::testing::made_places(tmp);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(ports::publish_dir(), made[0] + "/ports");
    EXPECT_EQ(ports::device_for_com(17), bus.port_path());
    Bus next(published(0));
    ASSERT_TRUE(next.ok()) << next.error();
    EXPECT_EQ(coms(), (std::vector<int>{17, 18}));
    EXPECT_EQ(vx46r::testing::made_places(tmp).size(), 1u) << "one place serves every publisher";
}

// A place of the user's appearing earlier in the order while a port is published in a
// later one (the first name was a file of the user's, then a place is made there) is
// where later publishers go: the listing shows the ports of both, and no number is
// taken twice.
TEST_F(User_Places, ThePortsOfEveryPlaceAreListedAndNeverShareANumber)
{
    const std::string first_name = vx46r::testing::place_name(tmp);
    ASSERT_EQ(::close(::open(first_name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600)), 0);
    std::optional<Bus> later(published(0));
    ASSERT_TRUE(later->ok()) << later->error();
    EXPECT_EQ(ports::publish_dir(), vx46r::testing::place_name(tmp, 1) + "/ports");
    ASSERT_TRUE(std::filesystem::remove(first_name));
    ASSERT_EQ(::mkdir(first_name.c_str(), 0700), 0);
    Bus earlier(published(0));
    ASSERT_TRUE(earlier.ok()) << earlier.error();
    EXPECT_EQ(ports::publish_dir(), first_name + "/ports");
    EXPECT_EQ(earlier.com(), 18) << "COM17 is live in the other place";
    EXPECT_EQ(coms(), (std::vector<int>{17, 18}));
    EXPECT_EQ(ports::device_for_com(17), later->port_path());
    Bus asked(published(17));
    EXPECT_FALSE(asked.ok()) << "COM17 is published in the other place";

    later.reset();
    Bus again(published(17));
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(ports::device_for_com(17), again.port_path());
}

// Another user who can open a place of the user's (one made by hand under umask 022, or
// one open to all) and holds a lock on everything it can open or make there, its ports
// too, neither stops nor holds up a publisher: the port is published and listed, in a
// ports that is the user's alone.
TEST_F(User_Places, AnotherUserHoldingWhatItCanOpenOfAPlaceStopsNoPublisher)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process needs root to start";
    // The other user reaches the place as it reaches /tmp.
    ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
    int n = 0;
    for (const vx46r::testing::Open_Place &open : vx46r::testing::open_places()) {
        SCOPED_TRACE(open.what);
        use_tmp("tmp-open-" + std::to_string(++n));
        const std::string place = vx46r::testing::place_name(tmp);
        ASSERT_TRUE(vx46r::testing::make_open_place(open, place, "VX46R.lock"));
        std::optional<vx46r::testing::Foreign_Holder> holder(vx46r::testing::open_place_paths(place, "VX46R.lock"));
        ASSERT_TRUE(holder->started());
        ASSERT_EQ(holder->held().size(), open.held) << "what the other user holds";
        const std::unique_ptr<Bus> bus = publish_within(std::chrono::seconds(30), [&] { holder.reset(); });
        ASSERT_TRUE(bus->ok()) << bus->error();
        EXPECT_EQ(coms(), std::vector<int>{17});
        EXPECT_EQ(ports::device_for_com(17), bus->port_path());
        struct stat st;
        ASSERT_EQ(::lstat((place + "/ports").c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode) && ports::is_ours_alone(st)) << "the ports are the user's alone";
    }
}

// A publisher whose turn does not come (another of the user's publishers stuck while it
// takes its number) waits a few seconds, then fails saying why; it never waits unsaid.
TEST_F(User_Places, APublisherWhoseTurnDoesNotComeFailsSayingWhy)
{
    Bus first(published(0));
    ASSERT_TRUE(first.ok()) << first.error();
    const std::string turn = ports::publish_dir() + "/.lock";
    const int stuck = ::open(turn.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(stuck, 0);
    ASSERT_EQ(::flock(stuck, LOCK_EX | LOCK_NB), 0);
    const std::unique_ptr<Bus> waited = publish_within(std::chrono::seconds(30), [&] { ::close(stuck); });
    EXPECT_FALSE(waited->ok());
    EXPECT_NE(waited->error().find(turn), std::string::npos) << waited->error();
    ::close(stuck);
    Bus next(published(0));
    ASSERT_TRUE(next.ok()) << next.error();
    EXPECT_EQ(next.com(), 18);
}

// A `ports` in the user's place that is no directory of the user's alone (a file, a
// link, one left open to others with someone's entry in it) is put aside and made anew,
// so it neither stops publishing nor gets an entry listed.
TEST_F(User_Places, APortsThatIsNotTheUsersAloneIsPutAsideAndMadeAnew)
{
    Bus planted(published(-1));   // a real pseudo-terminal another user would name
    int entry = -1;
    struct Case {
        const char *what;
        std::function<bool(const std::string &ports)> plant;
    };
    const std::string elsewhere = root + "/elsewhere";
    const Case cases[] = {
        {"a file", [](const std::string &at) { return ::close(::open(at.c_str(), O_WRONLY | O_CREAT, 0600)) == 0; }},
        {"a link to a directory of the user's",
         [&](const std::string &at) {
             return ::mkdir(elsewhere.c_str(), 0700) == 0 && ::symlink(elsewhere.c_str(), at.c_str()) == 0;
         }},
        {"a directory open to others, with an entry in it",
         [&](const std::string &at) {
             if (::mkdir(at.c_str(), 0777) != 0 || ::chmod(at.c_str(), 0777) != 0)
                 return false;
             // Held as a live publisher holds it, so only the putting aside keeps it unlisted.
             entry = ::open((at + "/COM17").c_str(), O_RDWR | O_CREAT, 0600);
             const std::string text = planted.port_path() + "\n";
             struct flock lk{};
             lk.l_type = F_WRLCK;
             return entry >= 0 && ::write(entry, text.data(), text.size()) == ssize_t(text.size()) &&
                    ::fcntl(entry, F_OFD_SETLK, &lk) == 0;
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        use_tmp("tmp-" + std::to_string(++n));
        std::filesystem::remove_all(elsewhere);
        const std::string place = vx46r::testing::place_name(tmp), ports_dir = place + "/ports";
        ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
        ASSERT_TRUE(c.plant(ports_dir));
        Bus bus(published(0));
        ASSERT_TRUE(bus.ok()) << bus.error();
        struct stat st;
        ASSERT_EQ(::lstat(ports_dir.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(coms(), std::vector<int>{17});
        EXPECT_EQ(ports::device_for_com(17), bus.port_path());
        EXPECT_TRUE(!std::filesystem::exists(elsewhere) || std::filesystem::is_empty(elsewhere))
            << "published through the link";
        int aside = 0;
        for (const auto &e : std::filesystem::directory_iterator(place))
            aside += e.path().filename().string().rfind("ports.aside-", 0) == 0;
        EXPECT_EQ(aside, 1) << "what stood there is kept aside";
        if (entry >= 0)
            ::close(entry);
        entry = -1;
    }
}

// Two simulators started at the same instant meet, and the listing shows them side by
// side: on a fresh temporary directory (the first to make the place makes it for both),
// and with every fixed name held by another user (each may make a place of its own,
// and they still take their numbers one at a time).
TEST_F(User_Places, TwoPublishersStartedAtTheSameInstantMeet)
{
    const vx46r::testing::Squatter setups[] = {
        {"a fresh temporary directory", false, [](const std::string &, const std::string &) { return true; }},
        {"every name held by another user", true,
         [](const std::string &tmp_dir, const std::string &) { return vx46r::testing::hold_every_name(tmp_dir); }},
    };
    int n = 0;
    for (const vx46r::testing::Squatter &setup : setups) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            SCOPED_TRACE(std::string(setup.what) + ", attempt " + std::to_string(attempt));
            use_tmp("fresh-" + std::to_string(++n));
            if (!vx46r::testing::plant_or_note(setup, tmp, ""))
                break;
            std::optional<Bus> buses[2];
            std::atomic<int> ready{0};
            auto publish = [&](int i) {
                ++ready;
                while (ready < 2) {
                }
                buses[i].emplace(published(0));
            };
            std::thread a(publish, 0), b(publish, 1);
            a.join();
            b.join();
            ASSERT_TRUE(buses[0]->ok() && buses[1]->ok()) << buses[0]->error() << buses[1]->error();
            EXPECT_EQ(coms(), (std::vector<int>{17, 18}));
        }
    }
}

TEST_F(Publish_Dir, TheProgramPublishesItsProcessorsUntilItIsStopped)
{
    // ctest runs the tests beside the program.
    ASSERT_EQ(::access("./vx46r_sim", X_OK), 0) << "run from the build's bin directory";
    const std::string pub = root + "/pub";
    Sim_Program sim(pub, {"--unpaced", "4=Stage", "9", "7=ABCDEFGH\u00e4"});
    const std::string first_line = sim.first_line();
    EXPECT_EQ(first_line.rfind("vx46r_sim: COM17 (", 0), 0u) << first_line;

    ports::set_roots({root + "/sys", root + "/dev", pub});
    const std::string device = ports::device_for_com(17);
    ASSERT_FALSE(device.empty());
    {
        Raw_Line line(device);
        line.write(query_frame(4, Device_Name_Id));
        const Bytes name = line.read_frame(1000);
        ASSERT_EQ(name.size(), 20u);
        EXPECT_EQ(std::string(name.begin() + 9, name.begin() + 14), "Stage");
        line.write(query_frame(7, Device_Name_Id));
        const Bytes full = line.read_frame(1000);
        ASSERT_EQ(full.size(), 20u);
        EXPECT_EQ(std::string(full.begin() + 9, full.begin() + 19), "ABCDEFGH\u00e4") << "ten bytes, kept whole";
        line.write(query_frame(9, Input_Volume_Id));
        EXPECT_EQ(line.read_frame(1000), bytes_of(value_frame(9, Input_Volume_Id, 900)));
        line.write(query_frame(1, Input_Volume_Id));
        EXPECT_TRUE(line.read_frame(100).empty()) << "only the addresses asked for";
    }

    sim.signal(SIGTERM);
    EXPECT_EQ(sim.exit_status_within(5000), 0);
    EXPECT_EQ(ports::device_for_com(17), "");
}

// What each --fault kind puts on the line in place of the answer (00 55 0A is the noise).
TEST_F(Publish_Dir, TheProgramSpoilsAnswersAsItsFaultsSay)
{
    ASSERT_EQ(::access("./vx46r_sim", X_OK), 0) << "run from the build's bin directory";
    const Bytes good = bytes_of(value_frame(4, Input_Volume_Id, 900));
    const auto with_noise = [&](std::size_t at, std::size_t count) {
        Bytes b = good;
        const std::vector<uint8_t> noise = noise_bytes(count);
        b.insert(b.begin() + long(at), noise.begin(), noise.end());
        return b;
    };
    const struct {
        const char *fault;
        Bytes sent;
    } cases[] = {
        {"4:stray:2:1", with_noise(0, 3)},
        {"4:stray=21:2:1", with_noise(0, 21)},
        {"4:stray=100000:2:1", with_noise(0, 100000)},
        {"4:stray-inside:2:1", with_noise(10, 1)},
        {"4:stray-inside=2:2:1", with_noise(10, 2)},
        {"4:short:2:1", Bytes(good.begin(), good.end() - 1)},
    };
    const std::string pub = root + "/pub";
    ports::set_roots({root + "/sys", root + "/dev", pub});
    EXPECT_EQ(noise_bytes(4), (Bytes{0x00, 0x55, 0x0A, 0x00}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        Sim_Program sim(pub, {"--unpaced", "--fault", c.fault, "4"});
        ASSERT_FALSE(sim.first_line().empty());
        Raw_Line line(ports::device_for_com(17));
        ASSERT_TRUE(line.ok());
        line.write(query_frame(4, Input_Volume_Id));
        EXPECT_EQ(line.read(c.sent.size() + 1, 300), c.sent);
        line.write(query_frame(4, Input_Volume_Id));
        EXPECT_EQ(line.read_frame(), good) << "once only";
    }
}

// SIGTERM and SIGINT stop it within a second whatever its client is doing: asking and
// never reading (the line full), or waiting out a long turnaround.
TEST_F(Publish_Dir, TheProgramStopsPromptlyWhateverItsClientDoes)
{
    ASSERT_EQ(::access("./vx46r_sim", X_OK), 0) << "run from the build's bin directory";
    const struct {
        const char *what;
        std::vector<std::string> args;
        bool flood;
        int sig;
    } cases[] = {
        {"a client that never reads", {"--unpaced", "5"}, true, SIGTERM},
        {"a client that never reads, paced", {"5"}, true, SIGINT},
        {"a turnaround of 5 s", {"--turnaround", "5000000", "5"}, false, SIGTERM},
    };
    const std::string pub = root + "/pub";
    ports::set_roots({root + "/sys", root + "/dev", pub});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Sim_Program sim(pub, c.args);
        ASSERT_FALSE(sim.first_line().empty());
        Raw_Line line(ports::device_for_com(17));
        ASSERT_TRUE(line.ok());
        if (c.flood)
            line.flood(query_frame(5, Input_Volume_Id), 200000);
        else
            line.write(query_frame(5, Input_Volume_Id));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto asked = std::chrono::steady_clock::now();
        sim.signal(c.sig);
        EXPECT_EQ(sim.exit_status_within(1000), 0);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        EXPECT_LT(took.count(), 1000);
    }
}

// A bad command line is refused at the start with what is wrong, never taken for some
// other port, processor or fault.
TEST_F(Publish_Dir, TheProgramRefusesABadCommandLine)
{
    ASSERT_EQ(::access("./vx46r_sim", X_OK), 0) << "run from the build's bin directory";
    const std::string file = dir.write("plain-file", "");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--com", "-3"}, "--com needs a whole number from 17 to 20, not '-3'"},
        {{"--com", "16"}, "--com needs a whole number from 17 to 20, not '16'"},
        {{"--com", "21"}, "not '21'"},
        {{"--com", "17abc"}, "not '17abc'"},
        {{"--com", "4294967313"}, "not '4294967313'"},   // COM17 once wrapped
        {{"--com"}, "--com needs a value"},
        {{"33"}, "a processor's address needs a whole number from 1 to 32, not '33'"},
        {{"5abc"}, "not '5abc'"},
        {{"5", "5=Stage"}, "address 5 given twice"},
        // Cut at its tenth byte, it would end inside the "ä".
        {{"1=ABCDEFGHI\u00e4"}, "the name of processor 1 holds at most 10 bytes, 'ABCDEFGHI\u00e4' has 11"},
        {{"2=Stage Left 2"}, "the name of processor 2 holds at most 10 bytes"},
        {{"--identity", "IDENTITY-LONGER"}, "--identity holds at most 10 bytes, 'IDENTITY-LONGER' has 15"},
        {{"--fault", "0:no-answer"}, "the address of --fault needs a whole number from 1 to 32, not '0'"},
        {{"--fault", "1:malformed:abc"}, "the ID of --fault (or -1) needs a whole number from 0 to 665, not 'abc'"},
        {{"--fault", "1:no-answer:300:1:junk"}, "--fault needs ADDRESS:KIND[:ID[:TIMES]], not '1:no-answer:300:1:junk'"},
        {{"--fault", "1:no-answer:300:x"}, "the TIMES of --fault (or -1) needs a whole number from 1 to"},
        {{"--fault", "1:loud"},
         "--fault KIND is no-answer, malformed, short, out-of-range, stray[=N] or stray-inside[=N], not 'loud'"},
        {{"--fault", "1:short=2"}, "not 'short=2'"},
        {{"--fault", "1:stray=0"}, "the N of --fault stray needs a whole number from 1 to 100000, not '0'"},
        {{"--fault", "1:stray-inside=100001"}, "the N of --fault stray-inside needs a whole number from 1 to 100000"},
        {{"--fault", "1:stray="}, "not ''"},
        {{"--silent-after", "33:2"}, "the address of --silent-after needs a whole number from 1 to 32, not '33'"},
        {{"--silent-after", "0:2"}, "not '0'"},
        {{"--silent-after", "1:-5"}, "the N of --silent-after needs a whole number from 0 to"},
        {{"--silent-after", "1"}, "--silent-after needs ADDRESS:N, not '1'"},
        {{"--turnaround", "10abc"}, "--turnaround needs a whole number from 0 to 60000000, not '10abc'"},
        {{"--turnaround", "99999999999999999999"}, "not '99999999999999999999'"},
        {{"--device", file}, "--device " + file + " is no serial device"},
        {{"--device", "/dev/null"}, "--device /dev/null is no serial device"},
        {{"--bogus"}, "unknown option --bogus"},
    };
    const std::string pub = root + "/pub";
    for (const auto &c : cases) {
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        std::vector<std::string> argv{"--unpaced"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Sim_Program sim(pub, argv);
        EXPECT_EQ(sim.exit_status_within(1000), 2) << "-1: it started";
        const std::string errors = sim.errors();
        EXPECT_EQ(errors.rfind("vx46r_sim: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
    EXPECT_TRUE(ports::list_serial_ports().empty()) << "nothing was published";
}

}  // namespace
