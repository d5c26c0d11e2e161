// The single-instance check between two real processes: this test and the stand-in
// program vx46r_instance_probe, built beside it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "temp_files.h"
#include "ui_test.h"
#include "user_place.h"
#include "visa_ports.h"

namespace vx46r::testing {
namespace {

mode_t mode_of(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class instance_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::ensure_application();
        static int n = 0;
        key = "vx46r-test-" + std::to_string(getpid()) + "-" + std::to_string(++n);
        uitest::set_instance_key(key);
        // The user's places under a shared temporary directory of the test's own, for
        // this process and the probes it starts; and a runtime directory of the test's
        // own named by XDG_RUNTIME_DIR, as a desktop session has one (the probes get it
        // too, so Qt makes none of its own in /tmp).
        use_tmp(dir.path() + "/tmp");
        ::mkdir(session_run.c_str(), 0700);
        ::mkdir(child_tmp.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", session_run.c_str(), 1);
    }
    void TearDown() override
    {
        uitest::release_instance();
        uitest::set_instance_key("");
        ports::reset_roots();
    }
    void use_tmp(const std::string &path)
    {
        tmp = make_shared_tmp(path);
        ports::set_roots(place_roots(tmp));
    }
    // A probe's environment with runtime_dir as XDG_RUNTIME_DIR, or none (su, ssh,
    // cron). Where there is none, or it is a link or open to others, Qt makes one of its
    // own in $TMPDIR, which is the test's.
    QProcessEnvironment probe_environment(const char *runtime_dir) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (runtime_dir)
            env.insert("XDG_RUNTIME_DIR", runtime_dir);
        else
            env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", QString::fromStdString(child_tmp));
        return env;
    }

    void start_probe(QProcess &p, QStringList extra = {}, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/vx46r_instance_probe",
                QStringList{QString::fromStdString(key), "--tmp-root", QString::fromStdString(tmp)} + extra);
    }
    // Starts the probe and returns its first line ("first" or "duplicate"). The limits
    // here and below are only for a test that fails: a loaded machine may take seconds
    // to start a program.
    std::string start(QProcess &p, QStringList extra = {}, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        start_probe(p, extra, env);
        if (!p.waitForStarted(30000))
            return "no start";
        while (!p.canReadLine())
            if (!p.waitForReadyRead(30000))
                return "no answer";
        return p.readLine().trimmed().toStdString();
    }
    std::string finish(QProcess &p)
    {
        if (!p.waitForFinished(60000))
            return "still running";
        return p.readAll().trimmed().toStdString();
    }
    // True once activations() passes before.
    bool wait_for_activation(int before, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (uitest::activations() > before)
                return true;
        }
        return false;
    }
    std::string socket_in(const std::string &place) const { return place + "/" + key + ".socket"; }
    std::string lock_name() const { return key + ".lock"; }
    std::string lock_in(const std::string &place) const { return place + "/" + lock_name(); }
    // This copy takes the locks, as the running one. Not asked to activate: should it
    // take itself for a second copy, the test fails here instead of waiting on a message
    // box nobody closes.
    void run_first(const std::string &what)
    {
        int duplicate = -1;
        ASSERT_EQ(CheckForDuplicateAppInstance(0, &duplicate), 0) << what;
        ASSERT_EQ(duplicate, 0) << what;
    }
    // A second copy, to show that this one holds the real lock and answers on its socket.
    void expect_a_second_copy_to_find_this_one(const std::string &what,
                                               QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        const int before = uitest::activations();
        QProcess second;
        EXPECT_EQ(start(second, {}, env), "duplicate") << what;
        EXPECT_EQ(finish(second), "") << what << ": no message";
        EXPECT_TRUE(wait_for_activation(before, 30000)) << what;
    }

    std::string key;
    vx46r::testing::temp_dir dir;
    const std::string session_run = dir.path() + "/session-run";
    const std::string child_tmp = dir.path() + "/child-tmp";
    std::string tmp;
    Saved_Environment env{"XDG_RUNTIME_DIR", "TMPDIR"};
};

TEST_F(instance_test, ASecondCopyBringsTheRunningOneForwardAndEnds)
{
    QProcess running;
    ASSERT_EQ(start(running), "first");
    int duplicate = -1;
    EXPECT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);
    EXPECT_EQ(duplicate, 1);
    EXPECT_EQ(finish(running), "activated");
    EXPECT_EQ(running.exitCode(), 0);
}

TEST_F(instance_test, TheRunningCopyIsAskedForwardByTheSecond)
{
    int duplicate = -1;
    ASSERT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);
    EXPECT_EQ(duplicate, 0);
    EXPECT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);   // asking again in the running copy
    EXPECT_EQ(duplicate, 0);
    const int before = uitest::activations();
    QProcess second;
    EXPECT_EQ(start(second), "duplicate");
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(wait_for_activation(before, 30000));
    EXPECT_EQ(uitest::activations(), before + 1);
}

TEST_F(instance_test, WithoutActivateTheRunningCopyIsLeftAlone)
{
    int duplicate = -1;
    ASSERT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);
    const int before = uitest::activations();
    QProcess second;
    EXPECT_EQ(start(second, {"--no-activate"}), "duplicate");
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_FALSE(wait_for_activation(before, 300));
}

TEST_F(instance_test, ACopyThatEndedOrWasKilledLeavesNoClaim)
{
    for (bool kill : {false, true}) {
        QProcess gone;
        ASSERT_EQ(start(gone, {"--wait", kill ? "30" : "0"}), "first");
        if (kill)
            gone.kill();
        ASSERT_TRUE(gone.waitForFinished(60000));
        int duplicate = -1;
        EXPECT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);
        EXPECT_EQ(duplicate, 0) << (kill ? "killed" : "ended");
        // And this copy, now the running one, is reachable despite the socket left behind.
        const int before = uitest::activations();
        QProcess second;
        EXPECT_EQ(start(second), "duplicate");
        second.waitForFinished(60000);
        EXPECT_TRUE(wait_for_activation(before, 30000)) << (kill ? "killed" : "ended");
        uitest::release_instance();
    }
}

// What may stand at the lock path or at the socket's path: left there by an older
// copy, by root, by another user while the place was open, or by a mistake of the
// user's. Only a file of the user's that nobody else could ever have opened serves as
// the lock as it is.
struct Stray {
    Squatter thing;
    bool serves_as_lock;
};
const std::vector<Stray> &strays()
{
    auto file = [](mode_t mode, bool foreign) {
        return [mode, foreign](const std::string &at, const std::string &) {
            const int fd = ::open(at.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
            const bool made = fd >= 0 && ::fchmod(fd, mode) == 0 &&
                              (!foreign || ::fchown(fd, other_user, other_user) == 0);
            if (fd >= 0)
                ::close(fd);
            return made;
        };
    };
    static const std::vector<Stray> all = {
        {{"a link to a file elsewhere", false,
          [](const std::string &at, const std::string &elsewhere) {
              const int fd = ::open(elsewhere.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
              return fd >= 0 && ::write(fd, "kept\n", 5) == 5 && ::close(fd) == 0 &&
                     ::symlink(elsewhere.c_str(), at.c_str()) == 0;
          }},
         false},
        {{"the user's own file at 0400", false, file(0400, false)}, true},
        {{"the user's own file readable by all", false, file(0644, false)}, false},
        {{"another user's file open to all", true, file(0666, true)}, false},
        {{"a directory with a file in it", false,
          [](const std::string &at, const std::string &) {
              return ::mkdir(at.c_str(), 0700) == 0 && ::close(::open((at + "/inside").c_str(), O_WRONLY | O_CREAT, 0600)) == 0;
          }},
         false},
        {{"a FIFO of the user's", false, [](const std::string &at, const std::string &) { return ::mkfifo(at.c_str(), 0600) == 0; }},
         false},
        {{"a socket nobody listens on", false,
          [](const std::string &at, const std::string &) {
              const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
              sockaddr_un addr{};
              addr.sun_family = AF_UNIX;
              std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
              const bool made = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
              ::close(fd);
              return made;
          }},
         false},
    };
    return all;
}

// The names in dir that start with prefix.
std::vector<std::string> names_starting(const std::string &dir, const std::string &prefix)
{
    std::vector<std::string> found;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(e.path().string());
    return found;
}

// Whatever stands at the lock path or at the socket's path neither stops start-up
// ("Unable to allocate system resources!"), nor passes for a running copy, nor keeps a
// second copy from reaching the first. At the lock path, what anyone else could have
// opened is put aside (nothing lost) for a fresh lock file; a link there is never
// written through.
TEST_F(instance_test, WhateverStandsAtTheLockPathOrTheSocketPathStopsNothing)
{
    int n = 0, ran = 0;
    for (const bool at_socket : {false, true}) {
        for (const Stray &stray : strays()) {
            const std::string what = std::string(stray.thing.what) + (at_socket ? " at the socket path" : " at the lock path");
            SCOPED_TRACE(what);
            use_tmp(dir.path() + "/tmp-" + std::to_string(++n));
            std::string error;
            const std::vector<std::string> places = ports::take_places(ports::roots(), &error);
            ASSERT_EQ(places, std::vector<std::string>{place_name(tmp)}) << error;
            const std::string at = at_socket ? socket_in(places[0]) : lock_in(places[0]);
            const std::string elsewhere = dir.path() + "/elsewhere-" + std::to_string(n);
            if (!plant_or_note(stray.thing, at, elsewhere))
                continue;
            ++ran;
            struct stat planted, after;
            ASSERT_EQ(::lstat(at.c_str(), &planted), 0);
            run_first(what);
            ASSERT_EQ(::lstat(at.c_str(), &after), 0);
            if (at_socket) {
                EXPECT_TRUE(S_ISSOCK(after.st_mode)) << "the socket listens there";
            } else {
                EXPECT_TRUE(ports::is_file_closed_to_others(after)) << "the lock is a file nobody else can open";
                EXPECT_EQ(after.st_ino == planted.st_ino, stray.serves_as_lock) << "the lock file is what stood there";
                EXPECT_EQ(names_starting(places[0], lock_name() + ".aside-").size(), stray.serves_as_lock ? 0u : 1u)
                    << "put aside, nothing lost";
            }
            expect_a_second_copy_to_find_this_one(what);
            if (std::filesystem::exists(elsewhere)) {
                std::ifstream kept(elsewhere);
                std::string text;
                std::getline(kept, text);
                EXPECT_EQ(text, "kept") << "written through the link";
            }
            uitest::release_instance();
        }
    }
    if (ran == 0)
        GTEST_SKIP() << "nothing could be made here";
}

// Another user who can open a place of the user's (one made by hand under umask 022, or
// one open to all) and holds a lock on everything it can open or make there stops
// nothing: the program starts, a second copy meets it, and only a place open to others
// is closed (the other user's lock file put aside).
TEST_F(instance_test, AnotherUserHoldingWhatItCanOpenOfAPlaceStopsNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process needs root to start";
    // The other user reaches the place as it reaches /tmp.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    int n = 0;
    for (const Open_Place &open : open_places()) {
        SCOPED_TRACE(open.what);
        use_tmp(dir.path() + "/tmp-open-" + std::to_string(++n));
        const std::string place = place_name(tmp);
        ASSERT_TRUE(make_open_place(open, place, lock_name()));
        Foreign_Holder holder(open_place_paths(place, lock_name()));
        ASSERT_TRUE(holder.started());
        ASSERT_EQ(holder.held().size(), open.held) << "what the other user holds";
        run_first(open.what);
        EXPECT_EQ(mode_of(place), open.mode == 0777 ? 0700u : open.mode);
        struct stat st;
        ASSERT_EQ(::lstat(lock_in(place).c_str(), &st), 0);
        EXPECT_TRUE(ports::is_file_closed_to_others(st));
        expect_a_second_copy_to_find_this_one(open.what);
        uitest::release_instance();
    }
}

// However each copy was started (a desktop session with a runtime directory, su, ssh or
// cron without one, a runtime directory reached through a link or too long for a
// socket's path, another TMPDIR), every copy of the user meets in the one place.
TEST_F(instance_test, EveryCopyOfTheUserMeetsInOnePlaceWhateverTheEnvironmentSays)
{
    const std::string link = dir.path() + "/run-link", open_run = dir.path() + "/open-run",
                      other_tmp = dir.path() + "/other-tmp";
    std::string long_run = dir.path();
    while (long_run.size() < 120)
        long_run += "/runtime-directory-of-a-long-name";
    std::filesystem::create_directories(long_run);
    ::chmod(long_run.c_str(), 0700);
    ASSERT_EQ(::symlink(session_run.c_str(), link.c_str()), 0);
    ::mkdir(open_run.c_str(), 0777);
    ::chmod(open_run.c_str(), 0777);
    ::mkdir(other_tmp.c_str(), 0700);
    struct Case {
        const char *what;
        const char *first_runtime;   // nullptr: unset
        const char *second_runtime;
        const char *second_tmpdir;
    };
    const Case cases[] = {
        {"a runtime directory, then none (su, ssh, cron)", session_run.c_str(), nullptr, nullptr},
        {"none, then a runtime directory", nullptr, session_run.c_str(), nullptr},
        {"the runtime directory, then a link to it", session_run.c_str(), link.c_str(), nullptr},
        {"a runtime directory open to others, then none", open_run.c_str(), nullptr, nullptr},
        {"a runtime directory too long for a socket's path", long_run.c_str(), long_run.c_str(), nullptr},
        {"another TMPDIR", session_run.c_str(), session_run.c_str(), other_tmp.c_str()},
    };
    for (const Case &c : cases) {
        c.first_runtime ? ::setenv("XDG_RUNTIME_DIR", c.first_runtime, 1) : ::unsetenv("XDG_RUNTIME_DIR");
        run_first(c.what);
        EXPECT_TRUE(std::filesystem::exists(socket_in(place_name(tmp)))) << c.what << ": the socket is in the user's place";
        QProcessEnvironment env = probe_environment(c.second_runtime);
        if (c.second_tmpdir)
            env.insert("TMPDIR", c.second_tmpdir);
        expect_a_second_copy_to_find_this_one(c.what, env);
        uitest::release_instance();
    }
    EXPECT_TRUE(std::filesystem::is_empty(other_tmp)) << "nothing of the lock or its socket in TMPDIR";
    EXPECT_TRUE(std::filesystem::is_empty(session_run)) << "nor in the runtime directory the environment names";
}

// Whatever another user (or a link, a file) holds under the place's first name is
// passed over, untouched: the next name serves, for every copy. When it goes away
// later, and even once a place of the user's stands under that name, a copy started
// then still finds the running one: it locks every place, and finds the next one held.
TEST_F(instance_test, WhatHoldsThePlacesNameIsPassedOverAndItsGoingChangesNothing)
{
    int n = 0, ran = 0;
    for (const Squatter &squatter : squatters()) {
        const std::string what = squatter.what;
        use_tmp(dir.path() + "/tmp-" + std::to_string(++n));
        const std::string held = place_name(tmp), elsewhere = dir.path() + "/elsewhere-" + std::to_string(n);
        if (!plant_or_note(squatter, held, elsewhere))
            continue;
        ++ran;
        struct stat before;
        ASSERT_EQ(::lstat(held.c_str(), &before), 0);
        run_first(what);
        EXPECT_TRUE(std::filesystem::exists(socket_in(place_name(tmp, 1)))) << what << ": the place is the next name";
        expect_a_second_copy_to_find_this_one(what);
        struct stat after;
        ASSERT_EQ(::lstat(held.c_str(), &after), 0) << what << ": removed";
        EXPECT_EQ(after.st_uid, before.st_uid) << what;
        EXPECT_EQ(after.st_mode, before.st_mode) << what;
        EXPECT_TRUE(!S_ISDIR(after.st_mode) || std::filesystem::is_empty(held)) << what << ": written into";
        EXPECT_TRUE(!std::filesystem::exists(elsewhere) || std::filesystem::is_empty(elsewhere))
            << what << ": written through the link";

        std::filesystem::remove(held);
        expect_a_second_copy_to_find_this_one(what + ", then gone");
        EXPECT_FALSE(std::filesystem::exists(held)) << what << ": a second place was made";
        ASSERT_EQ(::mkdir(held.c_str(), 0700), 0);
        expect_a_second_copy_to_find_this_one(what + ", then a place of the user's");
        uitest::release_instance();
    }
    if (ran == 0)
        GTEST_SKIP() << "nothing could be made here";
}

// A place of the user's own that others may write to is closed and used, never passed
// over: a copy that passed it over would make a place of its own and run beside the one
// that took it. So for the first name, and for the one place mkdtemp made (every fixed
// name taken by something that is no place), open before the first copy starts or
// opened while it runs.
TEST_F(instance_test, TheUsersOwnPlaceOpenToOthersIsClosedAndUsed)
{
    int n = 0;
    for (const Own_Open_Place &c : own_open_places()) {
        SCOPED_TRACE(c.what);
        use_tmp(dir.path() + "/tmp-open-" + std::to_string(++n));
        ASSERT_TRUE(prepare_own_open_place(c, tmp));
        run_first(c.what);
        const std::vector<std::string> made = made_places(tmp);
        ASSERT_EQ(made.size(), c.made_by_mkdtemp ? 1u : 0u);
        const std::string place = c.made_by_mkdtemp ? made[0] : place_name(tmp);
        EXPECT_EQ(mode_of(place), 0700u);
        EXPECT_TRUE(std::filesystem::exists(socket_in(place)));
        if (!c.open_before) {
            ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
        }
        expect_a_second_copy_to_find_this_one(c.what);
        EXPECT_EQ(mode_of(place), 0700u);
        EXPECT_EQ(made_places(tmp).size(), made.size()) << "no second place";
        EXPECT_FALSE(std::filesystem::is_directory(place_name(tmp, 1))) << "no second place";
        uitest::release_instance();
    }
}

// With every fixed name held by another user the program still starts, in a place
// mkdtemp makes; a second copy meets it there.
TEST_F(instance_test, EveryNameHeldByAnotherUserStillStartsAndIsMet)
{
    if (!hold_every_name(tmp))
        GTEST_SKIP() << "another user's directories need root to make";
    run_first("every name held");
    const std::vector<std::string> made = made_places(tmp);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(mode_of(made[0]), 0700u);
    EXPECT_TRUE(std::filesystem::exists(socket_in(made[0])));
    expect_a_second_copy_to_find_this_one("every name held");
    EXPECT_EQ(made_places(tmp).size(), 1u) << "the second copy made no place of its own";
}

// The runtime directory of a desktop login comes and goes (the last logout removes it,
// the next login makes it anew) while a copy started under nohup or tmux runs on: the
// program never looks there, so a copy started once it is made again meets the first.
TEST_F(instance_test, ARuntimeDirectoryRemovedAndMadeAgainChangesNothing)
{
    QProcess running;
    ASSERT_EQ(start(running, {"--wait", "60"}), "first");
    std::filesystem::remove_all(session_run);
    ASSERT_EQ(::mkdir(session_run.c_str(), 0700), 0);
    QProcess second;
    EXPECT_EQ(start(second), "duplicate");
    EXPECT_EQ(finish(second), "") << "no message";
    EXPECT_EQ(finish(running), "activated");
    EXPECT_TRUE(std::filesystem::is_empty(session_run));
}

// Start-up fails only when no place at all can be had (no /tmp), never taken for a
// running copy.
TEST_F(instance_test, NoPlaceAtAllIsAFailureNotADuplicate)
{
    ports::set_roots(place_roots(dir.path() + "/no-such-tmp"));
    int duplicate = -1;
    EXPECT_LT(CheckForDuplicateAppInstance(1, &duplicate), 0);
}

// Two copies started at the same instant: one runs and the other brings it forward,
// on a fresh temporary directory (the first to make the place makes it for both), with
// a link at the lock path (both put it aside, and they still end on one lock file), and
// with every fixed name held by another user (each may make a place of its own, and
// they still meet in the one both find). Each copy says when it is up and waiting, and
// both are let go together.
TEST_F(instance_test, TwoCopiesStartedAtTheSameInstantNeverBothRun)
{
    const QProcessEnvironment env = probe_environment(nullptr);
    const Squatter setups[] = {
        {"a fresh temporary directory", false, [](const std::string &, const std::string &) { return true; }},
        {"a link at the lock path", false,
         [this](const std::string &tmp_dir, const std::string &elsewhere) {
             const std::string place = place_name(tmp_dir);
             return ::mkdir(place.c_str(), 0700) == 0 && ::symlink(elsewhere.c_str(), lock_in(place).c_str()) == 0;
         }},
        {"every name held by another user", true,
         [](const std::string &tmp_dir, const std::string &) { return hold_every_name(tmp_dir); }},
    };
    int n = 0;
    for (const Squatter &setup : setups) {
        for (int pair = 0; pair < 20; ++pair) {
            SCOPED_TRACE(std::string(setup.what) + ", pair " + std::to_string(pair));
            use_tmp(dir.path() + "/fresh-" + std::to_string(++n));
            if (!plant_or_note(setup, tmp, dir.path() + "/elsewhere-" + std::to_string(n)))
                break;
            QProcess a, b;
            for (QProcess *p : {&a, &b})
                ASSERT_EQ(start(*p, {"--when-told", "--wait", "30"}, env), "waiting");
            for (QProcess *p : {&a, &b})
                p->write("go\n");
            for (QProcess *p : {&a, &b})
                ASSERT_TRUE(p->waitForBytesWritten(30000));
            std::vector<std::string> said;
            for (QProcess *p : {&a, &b})
                said.push_back(finish(*p));
            std::sort(said.begin(), said.end());
            EXPECT_EQ(said, (std::vector<std::string>{"duplicate", "first\nactivated"}));
        }
    }
}

// A running copy that cannot be reached (its socket gone) is not left unsaid: the second
// copy still ends, and tells the user why no window came forward.
TEST_F(instance_test, ASecondCopyThatCannotReachTheFirstSaysSo)
{
    run_first("the first");
    std::filesystem::remove(socket_in(place_name(tmp)));
    for (const bool activate : {true, false}) {
        QProcess second;
        EXPECT_EQ(start(second, activate ? QStringList{} : QStringList{"--no-activate"}), "duplicate");
        ASSERT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAll().trimmed().toStdString(),
                  activate ? "message: Warning! / VX46R is already running, but its window could not be brought to the front."
                           : "")
            << (activate ? "asked to activate" : "not asked to");
    }
}

}  // namespace
}  // namespace vx46r::testing
