// The single-instance check between two real processes: this test and the stand-in
// program vx46r_instance_probe, built beside it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_files.h"
#include "ui_test.h"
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
        // A runtime directory of the test's own, inherited by the probes it starts.
        if (const char *v = std::getenv("XDG_RUNTIME_DIR"))
            saved_runtime = v;
        ::mkdir(run.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    }
    void TearDown() override
    {
        uitest::release_instance();
        uitest::set_instance_key("");
        saved_runtime ? ::setenv("XDG_RUNTIME_DIR", saved_runtime->c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
        ports::reset_roots();
    }

    // Starts the probe and returns its first line ("first" or "duplicate").
    std::string start(QProcess &p, QStringList extra = {}, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/vx46r_instance_probe", QStringList{QString::fromStdString(key)} + extra);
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
    std::string lock_path() const { return run + "/" + key + ".lock"; }
    // A second copy, to show that this one holds the real lock and answers on its socket.
    void expect_a_second_copy_to_find_this_one(const std::string &what)
    {
        const int before = uitest::activations();
        QProcess second;
        EXPECT_EQ(start(second), "duplicate") << what;
        second.waitForFinished(15000);
        EXPECT_TRUE(wait_for_activation(before, 5000)) << what;
    }

    std::string key;
    vx46r::testing::temp_dir dir;
    const std::string run = dir.path() + "/run";
    std::optional<std::string> saved_runtime;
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
    const uid_t nobody = 65534;
    const std::string target = run + "/target";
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

// The place is the user's, not the temporary directory's: a copy started with another
// TMPDIR still finds the running one and brings it forward.
TEST_F(instance_test, EveryCopyOfTheUserMeetsInOnePlaceWhateverTmpdirSays)
{
    int duplicate = -1;
    ASSERT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0);
    ASSERT_EQ(duplicate, 0);
    EXPECT_TRUE(std::filesystem::exists(lock_path()));
    const std::string other_tmp = dir.path() + "/other-tmp";
    ::mkdir(other_tmp.c_str(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", QString::fromStdString(other_tmp));
    const int before = uitest::activations();
    QProcess second;
    EXPECT_EQ(start(second, {}, env), "duplicate");
    second.waitForFinished(15000);
    EXPECT_TRUE(wait_for_activation(before, 5000));
    EXPECT_TRUE(std::filesystem::is_empty(other_tmp)) << "nothing of the lock or its socket in TMPDIR";
}

// Without a runtime directory of its own the user's private directory under the shared
// temporary directory serves, as it does for the published ports.
TEST_F(instance_test, WithoutAPrivateRuntimeDirectoryTheLockIsInTheUsersPrivateTmpDirectory)
{
    const std::string tmp = dir.path() + "/tmp";
    ::mkdir(tmp.c_str(), 01777);
    ::chmod(tmp.c_str(), 01777);
    ports::set_roots({dir.path() + "/sys", dir.path() + "/dev", "", tmp});
    for (const bool open_runtime : {false, true}) {
        const char *what = open_runtime ? "a runtime directory open to others" : "no runtime directory";
        if (open_runtime) {
            ::chmod(run.c_str(), 0777);
            ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        int duplicate = -1;
        ASSERT_EQ(CheckForDuplicateAppInstance(1, &duplicate), 0) << what;
        EXPECT_EQ(duplicate, 0) << what;
        std::string error;
        const std::string place = ports::private_place(&error);
        EXPECT_EQ(place.rfind(tmp + "/vx46r-ports-" + std::to_string(::getuid()) + "-", 0), 0u) << what << ": " << place;
        struct stat st;
        ASSERT_EQ(::lstat((place + "/" + key + ".lock").c_str(), &st), 0) << what;
        EXPECT_EQ(st.st_uid, ::getuid()) << what;
        EXPECT_FALSE(std::filesystem::exists(lock_path())) << what;
        uitest::release_instance();
    }
}

}  // namespace
}  // namespace vx46r::testing
