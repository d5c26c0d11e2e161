// The single-instance check between two real processes: this test and the stand-in
// program vx46r_instance_probe, built beside it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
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
        // The user's places under a shared temporary directory of the test's own and a
        // /run/user of its own (no runtime directory in it until a test makes one), for
        // this process and the probes it starts; and a runtime directory named by
        // XDG_RUNTIME_DIR, as a desktop session has one.
        use_tmp(dir.path() + "/tmp");
        ::mkdir(run_root.c_str(), 0755);
        ::mkdir(session_run.c_str(), 0700);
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
        ports::set_roots(place_roots(tmp, run_root));
    }

    void start_probe(QProcess &p, QStringList extra = {}, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/vx46r_instance_probe",
                QStringList{QString::fromStdString(key), "--tmp-root", QString::fromStdString(tmp), "--run-root",
                            QString::fromStdString(run_root)} +
                    extra);
    }
    // Starts the probe and returns its first line ("first" or "duplicate").
    std::string start(QProcess &p, QStringList extra = {}, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        start_probe(p, extra, env);
        if (!p.waitForStarted(5000) || !p.waitForReadyRead(5000))
            return "no answer";
        return p.readLine().trimmed().toStdString();
    }
    std::string finish(QProcess &p)
    {
        if (!p.waitForFinished(15000))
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
    // Where the lock file lay before the places themselves were locked.
    std::string old_lock_in(const std::string &place) const { return place + "/" + key + ".lock"; }
    std::string run_place() const { return runtime_dir(run_root) + "/vx46r"; }
    // This copy takes the locks, as the running one.
    void run_first(const std::string &what)
    {
        int duplicate = -1;
        ASSERT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0) << what;
        ASSERT_EQ(duplicate, 0) << what;
    }
    // A second copy, to show that this one holds the real lock and answers on its socket.
    void expect_a_second_copy_to_find_this_one(const std::string &what,
                                               QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        const int before = uitest::activations();
        QProcess second;
        EXPECT_EQ(start(second, {}, env), "duplicate") << what;
        second.waitForFinished(15000);
        EXPECT_EQ(second.readAll().trimmed().toStdString(), "") << what << ": no message";
        EXPECT_TRUE(wait_for_activation(before, 5000)) << what;
    }

    std::string key;
    vx46r::testing::temp_dir dir;
    const std::string run_root = dir.path() + "/run-user";   // in place of /run/user
    const std::string session_run = dir.path() + "/session-run";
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
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(wait_for_activation(before, 5000));
    EXPECT_EQ(uitest::activations(), before + 1);
}

TEST_F(instance_test, WithoutActivateTheRunningCopyIsLeftAlone)
{
    int duplicate = -1;
    ASSERT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);
    const int before = uitest::activations();
    QProcess second;
    EXPECT_EQ(start(second, {"--no-activate"}), "duplicate");
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_FALSE(wait_for_activation(before, 300));
}

TEST_F(instance_test, ACopyThatEndedOrWasKilledLeavesNoClaim)
{
    for (bool kill : {false, true}) {
        QProcess gone;
        ASSERT_EQ(start(gone, {"--wait", kill ? "30" : "0"}), "first");
        if (kill)
            gone.kill();
        ASSERT_TRUE(gone.waitForFinished(15000));
        int duplicate = -1;
        EXPECT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);
        EXPECT_EQ(duplicate, 0) << (kill ? "killed" : "ended");
        // And this copy, now the running one, is reachable despite the socket left behind.
        const int before = uitest::activations();
        QProcess second;
        EXPECT_EQ(start(second), "duplicate");
        second.waitForFinished(15000);
        EXPECT_TRUE(wait_for_activation(before, 5000)) << (kill ? "killed" : "ended");
        uitest::release_instance();
    }
}

// What may stand where a lock file lay (the lock is the place itself now) or where the
// socket goes: left there by an older copy, by root, or by a mistake of the user's.
const std::vector<Squatter> &strays()
{
    static const std::vector<Squatter> all = {
        {"a link to a file elsewhere", false,
         [](const std::string &at, const std::string &elsewhere) {
             const int fd = ::open(elsewhere.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             return fd >= 0 && ::write(fd, "kept\n", 5) == 5 && ::close(fd) == 0 &&
                    ::symlink(elsewhere.c_str(), at.c_str()) == 0;
         }},
        {"the user's own file at 0400", false,
         [](const std::string &at, const std::string &) {
             const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0400);
             return fd >= 0 && ::close(fd) == 0;
         }},
        {"another user's file open to all", true,
         [](const std::string &at, const std::string &) {
             const int fd = ::open(at.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
             const bool made = fd >= 0 && ::fchmod(fd, 0666) == 0 && ::fchown(fd, other_user, other_user) == 0;
             if (fd >= 0)
                 ::close(fd);
             return made;
         }},
        {"a directory with a file in it", false,
         [](const std::string &at, const std::string &) {
             return ::mkdir(at.c_str(), 0700) == 0 && ::close(::open((at + "/inside").c_str(), O_WRONLY | O_CREAT, 0600)) == 0;
         }},
        {"a socket nobody listens on", false,
         [](const std::string &at, const std::string &) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
             const bool made = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
             ::close(fd);
             return made;
         }},
    };
    return all;
}

// Whatever stands at the old lock path or at the socket's path neither stops start-up
// ("Unable to allocate system resources!"), nor passes for a running copy, nor keeps a
// second copy from reaching the first; a link there is never written through.
TEST_F(instance_test, WhateverStandsAtTheOldLockPathOrTheSocketPathStopsNothing)
{
    int n = 0, ran = 0;
    for (const bool at_socket : {false, true}) {
        for (const Squatter &stray : strays()) {
            const std::string what = std::string(stray.what) + (at_socket ? " at the socket path" : " at the old lock path");
            SCOPED_TRACE(what);
            use_tmp(dir.path() + "/tmp-" + std::to_string(++n));
            std::string error;
            const std::vector<std::string> places = ports::private_places(&error);
            ASSERT_EQ(places, std::vector<std::string>{place_name(tmp)}) << error;
            const std::string at = at_socket ? socket_in(places[0]) : old_lock_in(places[0]);
            const std::string elsewhere = dir.path() + "/elsewhere-" + std::to_string(n);
            if (!plant_or_note(stray, at, elsewhere))
                continue;
            ++ran;
            run_first(what);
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        c.second_runtime ? env.insert("XDG_RUNTIME_DIR", c.second_runtime) : env.remove("XDG_RUNTIME_DIR");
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
// later, a copy started then still finds the running one there.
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
        uitest::release_instance();
    }
    if (ran == 0)
        GTEST_SKIP() << "nothing could be made here";
}

// The user's own first name open to others is closed and used, never passed over for
// the next: a copy that passed it over would run beside one started once it is closed,
// or opened again while a copy runs.
TEST_F(instance_test, TheUsersOwnPlaceOpenToOthersIsClosedAndUsed)
{
    const std::string place = place_name(tmp);
    ASSERT_EQ(::mkdir(place.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
    run_first("open to others");
    EXPECT_EQ(mode_of(place), 0700u);
    EXPECT_TRUE(std::filesystem::exists(socket_in(place)));

    ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
    expect_a_second_copy_to_find_this_one("opened again while a copy runs");
    EXPECT_EQ(mode_of(place), 0700u) << "closed again by the second copy";
    ASSERT_EQ(::chmod(place.c_str(), 0700), 0);
    expect_a_second_copy_to_find_this_one("closed by the user");
    EXPECT_FALSE(std::filesystem::exists(place_name(tmp, 1))) << "no second place";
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

// A login's runtime directory under /run/user (root's, so no other user can make it)
// holds the place whenever it is there and the user's own, whatever XDG_RUNTIME_DIR
// says; one open to others is closed; a link or another user's is no runtime directory.
TEST_F(instance_test, TheRuntimePlaceServesWheneverItIsThereWhateverTheEnvironmentSays)
{
    const std::string runtime = runtime_dir(run_root), elsewhere = dir.path() + "/runtime-elsewhere";
    struct Case {
        const char *what;
        bool needs_root;
        std::function<bool()> make;
        bool used;
    };
    const Case cases[] = {
        {"the user's own", false, [&] { return ::mkdir(runtime.c_str(), 0700) == 0; }, true},
        {"the user's own, open to others", false,
         [&] { return ::mkdir(runtime.c_str(), 0777) == 0 && ::chmod(runtime.c_str(), 0777) == 0; }, true},
        {"a link to a directory of the user's", false,
         [&] { return ::mkdir(elsewhere.c_str(), 0700) == 0 && ::symlink(elsewhere.c_str(), runtime.c_str()) == 0; },
         false},
        {"another user's", true, [&] { return make_foreign_dir(runtime, 0700); }, false},
    };
    int n = 0, ran = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        use_tmp(dir.path() + "/tmp-" + std::to_string(++n));
        std::filesystem::remove_all(runtime);
        std::filesystem::remove_all(elsewhere);
        if (!plant_or_note({c.what, c.needs_root, [&](const std::string &, const std::string &) { return c.make(); }},
                           runtime, elsewhere))
            continue;
        ++ran;
        ::unsetenv("XDG_RUNTIME_DIR");
        run_first(c.what);
        const std::string place = c.used ? run_place() : place_name(tmp);
        EXPECT_TRUE(std::filesystem::exists(socket_in(place))) << "the place is " << place;
        EXPECT_EQ(std::filesystem::exists(place_name(tmp)), !c.used) << "a place in /tmp too";
        if (c.used) {
            EXPECT_EQ(mode_of(runtime), 0700u);
            EXPECT_EQ(mode_of(place), 0700u);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", session_run.c_str());
        expect_a_second_copy_to_find_this_one(c.what, env);
        EXPECT_TRUE(!std::filesystem::exists(elsewhere) || std::filesystem::is_empty(elsewhere))
            << "written through the link";
        uitest::release_instance();
    }
    if (ran == 0)
        GTEST_SKIP() << "nothing could be made here";
}

// A copy started while there was no runtime directory runs from /tmp; once one appears,
// and even once a place is in it, a copy started then still meets it: it locks every
// place, and finds the one in /tmp held.
TEST_F(instance_test, ACopyStartedBeforeTheRuntimeDirectoryAppearedIsStillMet)
{
    run_first("no runtime directory");
    EXPECT_TRUE(std::filesystem::exists(socket_in(place_name(tmp))));
    ASSERT_EQ(::mkdir(runtime_dir(run_root).c_str(), 0700), 0);
    expect_a_second_copy_to_find_this_one("a runtime directory appeared");
    EXPECT_FALSE(std::filesystem::exists(run_place())) << "a place is made only when there is none";
    ASSERT_EQ(::mkdir(run_place().c_str(), 0700), 0);   // as an earlier session left it
    expect_a_second_copy_to_find_this_one("a place in the runtime directory too");
}

// Start-up fails only when no place at all can be had, never taken for a running copy.
TEST_F(instance_test, NoPlaceAtAllIsAFailureNotADuplicate)
{
    const std::string missing = dir.path() + "/no-such-tmp";
    ports::set_roots(place_roots(missing, run_root));
    int duplicate = -1;
    EXPECT_LT(CheckForDuplicateAppInstance(1, &duplicate), 0) << "no /tmp and no runtime directory";
    ASSERT_EQ(::mkdir(runtime_dir(run_root).c_str(), 0700), 0);
    EXPECT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0) << "no /tmp, but a runtime directory";
    EXPECT_EQ(duplicate, 0);
}

// Two copies started at the same instant: one runs and the other brings it forward,
// on a fresh temporary directory (the first to make the place makes it for both), with
// a link where a lock file lay, and with every fixed name held by another user (each
// may make a place of its own, and they still meet in the one both find).
TEST_F(instance_test, TwoCopiesStartedAtTheSameInstantNeverBothRun)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    const Squatter setups[] = {
        {"a fresh temporary directory", false, [](const std::string &, const std::string &) { return true; }},
        {"a link at the old lock path", false,
         [this](const std::string &tmp_dir, const std::string &elsewhere) {
             const std::string place = place_name(tmp_dir);
             return ::mkdir(place.c_str(), 0700) == 0 && ::symlink(elsewhere.c_str(), old_lock_in(place).c_str()) == 0;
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
            const QString at = QString::number(QDateTime::currentMSecsSinceEpoch() + 150);
            QProcess a, b;
            for (QProcess *p : {&a, &b})
                start_probe(*p, {"--at", at, "--wait", "5"}, env);
            std::vector<std::string> said;
            for (QProcess *p : {&a, &b}) {
                p->waitForFinished(15000);
                said.push_back(p->readAll().trimmed().toStdString());
            }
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
        ASSERT_TRUE(second.waitForFinished(15000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAll().trimmed().toStdString(),
                  activate ? "message: Warning! / VX46R is already running, but its window could not be brought to the front."
                           : "")
            << (activate ? "asked to activate" : "not asked to");
    }
}

}  // namespace
}  // namespace vx46r::testing
