// The single-instance check between two real processes: this test and the stand-in
// program vx46r_instance_probe, built beside it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <unistd.h>

#include "ui_test.h"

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
    }
    void TearDown() override
    {
        uitest::release_instance();
        uitest::set_instance_key("");
    }

    // Starts the probe and returns its first line ("first" or "duplicate").
    std::string start(QProcess &p, QStringList extra = {})
    {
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
    std::string key;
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

}  // namespace
}  // namespace vx46r::testing
