// The single-instance check between two real processes: this test and the stand-in
// program vx46r_instance_probe, built beside it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_files.h"
#include "ui_test.h"
#include "user_place.h"
#include "visa_ports.h"

namespace vx46r::testing {
namespace {

class instance_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::ensure_application();
        static int n = 0;
        key = "vx46r-test-" + std::to_string(getpid()) + "-" + std::to_string(++n);
        uitest::set_instance_key(key);
        // The user's place under a shared temporary directory of the test's own, for
        // this process and the probes it starts; and a runtime directory, as a desktop
        // session has one.
        use_tmp(dir.path() + "/tmp");
        ::mkdir(run.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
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
        ports::Roots roots;
        roots.tmp = tmp;
        ports::set_roots(roots);
    }

    // Starts the probe and returns its first line ("first" or "duplicate").
    std::string start(QProcess &p, QStringList extra = {}, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/vx46r_instance_probe",
                QStringList{QString::fromStdString(key), "--tmp-root", QString::fromStdString(tmp)} + extra);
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
    std::string lock_path(int name = 0) const { return place_name(tmp, name) + "/" + key + ".lock"; }
    // This copy takes the lock, as the running one.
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
    const std::string run = dir.path() + "/run";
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

// Only the user can put files in the lock's directory, but root can, and anything there
// that is not the user's own regular file must neither stop the program ("Unable to
// allocate", or taken for a running copy) nor be written through.
TEST_F(instance_test, WhatStandsInTheLocksPlaceAndIsNotTheUsersOwnIsNotBelieved)
{
    const uid_t nobody = other_user;
    const std::string target = run + "/target";
    std::string error;
    ASSERT_EQ(ports::private_place(&error), place_name(tmp)) << error;
    struct Case {
        const char *what;
        bool foreign;   // needs root to make
        std::function<int()> plant;   // returns an fd to keep open while checked, or -1
    };
    const Case cases[] = {
        {"a link", false, [&] { return ::symlink(target.c_str(), lock_path().c_str()) == 0 ? -1 : -2; }},
        {"another user's file", true,
         [&] {
             const int fd = ::open(lock_path().c_str(), O_RDWR | O_CREAT, 0600);
             const bool made = ::fchown(fd, nobody, nobody) == 0;
             ::close(fd);
             return made ? -1 : -2;
         }},
        {"another user's file, locked and open to all", true,
         [&] {
             const int fd = ::open(lock_path().c_str(), O_RDWR | O_CREAT, 0666);
             ::fchmod(fd, 0666);
             if (::fchown(fd, nobody, nobody) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                 ::close(fd);
                 return -2;
             }
             return fd;
         }},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(lock_path());
        std::filesystem::remove(target);
        const int held = c.plant();
        if (held == -2) {
            ASSERT_TRUE(c.foreign) << c.what;
            GTEST_SKIP() << "another user's file needs root to make";
        }
        int duplicate = -1;
        EXPECT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0) << c.what;
        EXPECT_EQ(duplicate, 0) << c.what << ": taken for a running copy";
        struct stat st;
        ASSERT_EQ(::lstat(lock_path().c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
        EXPECT_EQ(st.st_uid, ::getuid()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.what << ": written through the link";
        expect_a_second_copy_to_find_this_one(c.what);
        if (held >= 0)
            ::close(held);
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
    ASSERT_EQ(::symlink(run.c_str(), link.c_str()), 0);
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
        {"a runtime directory, then none (su, ssh, cron)", run.c_str(), nullptr, nullptr},
        {"none, then a runtime directory", nullptr, run.c_str(), nullptr},
        {"the runtime directory, then a link to it", run.c_str(), link.c_str(), nullptr},
        {"a runtime directory open to others, then none", open_run.c_str(), nullptr, nullptr},
        {"a runtime directory too long for a socket's path", long_run.c_str(), long_run.c_str(), nullptr},
        {"another TMPDIR", run.c_str(), run.c_str(), other_tmp.c_str()},
    };
    for (const Case &c : cases) {
        c.first_runtime ? ::setenv("XDG_RUNTIME_DIR", c.first_runtime, 1) : ::unsetenv("XDG_RUNTIME_DIR");
        run_first(c.what);
        struct stat st;
        EXPECT_EQ(::lstat(lock_path().c_str(), &st), 0) << c.what << ": the lock is in the user's place";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        c.second_runtime ? env.insert("XDG_RUNTIME_DIR", c.second_runtime) : env.remove("XDG_RUNTIME_DIR");
        if (c.second_tmpdir)
            env.insert("TMPDIR", c.second_tmpdir);
        expect_a_second_copy_to_find_this_one(c.what, env);
        uitest::release_instance();
    }
    EXPECT_TRUE(std::filesystem::is_empty(other_tmp)) << "nothing of the lock or its socket in TMPDIR";
    EXPECT_TRUE(std::filesystem::is_empty(run)) << "nor in the runtime directory";
}

// Whatever stands under the place's first name and is not a directory of the user's own
// closed to others is passed over, untouched: the next name serves, for every copy. When
// it goes away later, a copy started then still finds the running one there.
TEST_F(instance_test, WhatHoldsThePlacesNameIsPassedOverAndItsGoingChangesNothing)
{
    int n = 0;
    for (const Squatter &squatter : squatters()) {
        const std::string what = squatter.what;
        use_tmp(dir.path() + "/tmp-" + std::to_string(++n));
        const std::string held = place_name(tmp), elsewhere = dir.path() + "/elsewhere-" + std::to_string(n);
        if (!squatter.plant(held, elsewhere))
            GTEST_SKIP() << what << " needs root to make";
        struct stat before;
        ASSERT_EQ(::lstat(held.c_str(), &before), 0);
        run_first(what);
        EXPECT_TRUE(std::filesystem::exists(lock_path(1))) << what << ": the lock is under the next name";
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
}

// Another user holding every name the place may take stops the program with its
// message ("Unable to allocate system resources!"), never taken for a running copy.
TEST_F(instance_test, EveryNameHeldByAnotherUserIsAFailureNotADuplicate)
{
    if (!hold_every_name(tmp))
        GTEST_SKIP() << "another user's directories need root to make";
    int duplicate = -1;
    EXPECT_LT(CheckForDuplicateAppInstance(1, &duplicate), 0);
}

// Two copies started at the same instant on a fresh temporary directory: the first to
// make the place makes it for both, so one runs and the other brings it forward.
TEST_F(instance_test, TwoCopiesStartedAtTheSameInstantNeverBothRun)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    for (int pair = 0; pair < 40; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        use_tmp(dir.path() + "/fresh-" + std::to_string(pair));
        const QString at = QString::number(QDateTime::currentMSecsSinceEpoch() + 150);
        QProcess a, b;
        for (QProcess *p : {&a, &b}) {
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationDirPath() + "/vx46r_instance_probe",
                     {QString::fromStdString(key), "--tmp-root", QString::fromStdString(tmp), "--at", at, "--wait", "5"});
        }
        std::vector<std::string> said;
        for (QProcess *p : {&a, &b}) {
            p->waitForFinished(15000);
            said.push_back(p->readAll().trimmed().toStdString());
        }
        std::sort(said.begin(), said.end());
        EXPECT_EQ(said, (std::vector<std::string>{"duplicate", "first\nactivated"}));
    }
}

// A running copy that cannot be reached (its socket gone) is not left unsaid: the second
// copy still ends, and tells the user why no window came forward.
TEST_F(instance_test, ASecondCopyThatCannotReachTheFirstSaysSo)
{
    run_first("the first");
    std::filesystem::remove(place_name(tmp) + "/" + key + ".socket");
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
