// Timer controls tick only while enabled, one interval after their last reset.
#include <QTimer>
#include <cmath>

#include "test_panel.h"

namespace vx46r::testing {
namespace {

class timer_test : public test_panel {
protected:
    int ticks() const
    {
        int n = 0;
        for (const auto &c : calls())
            n += c.control == Tick && c.event == EVENT_TIMER_TICK;
        return n;
    }
    void enable(int on) { SetCtrlAttribute(panel, Tick, ATTR_ENABLED, on); }
};

TEST_F(timer_test, TicksOnlyWhileEnabled)
{
    s.advance(10);   // loaded disabled
    EXPECT_EQ(ticks(), 0);
    ResetTimer(panel, Tick);
    enable(1);
    s.advance(1.0);
    EXPECT_EQ(ticks(), 2);
    enable(0);
    s.advance(5);
    EXPECT_EQ(ticks(), 2);
}

TEST_F(timer_test, TheFirstTickIsOneIntervalAfterTheLastReset)
{
    // Each row: time of the reset, then the ticks counted at points after it.
    const struct {
        double reset_at;
        double probe;   // time after the reset
        int ticks;
    } cases[] = {
        {0.3, 0.49, 0}, {0.3, 0.5, 1}, {0.3, 0.99, 1}, {0.3, 1.0, 2}, {2.0, 0.0, 0}, {2.0, 0.5, 1},
    };
    for (const auto &c : cases) {
        calls().clear();
        ResetTimer(panel, Tick);
        enable(1);
        s.advance(c.reset_at);
        ResetTimer(panel, Tick);   // an answer came: the time-out starts again
        calls().clear();
        s.advance(c.probe);
        EXPECT_EQ(ticks(), c.ticks) << "reset at " << c.reset_at << ", probed " << c.probe << " later";
        enable(0);
        s.advance(10);
    }
}

TEST_F(timer_test, EnablingLateStartsAFreshInterval)
{
    ResetTimer(panel, Tick);
    s.advance(3);   // due long ago, but disabled
    enable(1);
    s.advance(0.49);
    EXPECT_EQ(ticks(), 0) << "a tick fired for the time it was disabled";
    s.advance(0.01);
    EXPECT_EQ(ticks(), 1);
}

TEST_F(timer_test, EnablingWithoutAResetKeepsTheRunningInterval)
{
    ResetTimer(panel, Tick);
    s.advance(0.2);
    enable(1);
    s.advance(0.3);
    EXPECT_EQ(ticks(), 1);
}

int disabling_calls = 0;
int Disable_On_Tick(int panel, int control, int event, void *, int, int)
{
    if (event == EVENT_TIMER_TICK) {
        ++disabling_calls;
        SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);
    }
    return 0;
}

TEST_F(timer_test, ACallbackThatDisablesItsTimerGetsNoFurtherTick)
{
    s.bind("Test_Timer_CallBack", &Disable_On_Tick);
    const int p = LoadPanel(0, file.c_str(), 1);
    disabling_calls = 0;
    SetCtrlAttribute(p, Tick, ATTR_ENABLED, 1);
    s.advance(5);
    EXPECT_EQ(disabling_calls, 1);
}

TEST_F(timer_test, ANewIntervalCountsFromWhenItIsSet)
{
    ResetTimer(panel, Tick);
    enable(1);
    s.advance(0.4);
    SetCtrlAttribute(panel, Tick, ATTR_INTERVAL, 2.0);
    s.advance(1.9);
    EXPECT_EQ(ticks(), 0);
    s.advance(0.1);
    EXPECT_EQ(ticks(), 1);
    double interval = 0;
    GetCtrlAttribute(panel, Tick, ATTR_INTERVAL, &interval);
    EXPECT_EQ(interval, 2.0);
    // Too short an interval spins the event loop; too long outruns the timer's milliseconds.
    for (double refused : {0.0, 1e-9, 1e300, std::nan("")})
        EXPECT_LT(SetCtrlAttribute(panel, Tick, ATTR_INTERVAL, refused), 0) << refused;
    GetCtrlAttribute(panel, Tick, ATTR_INTERVAL, &interval);
    EXPECT_EQ(interval, 2.0);
}

int real_ticks = 0;
int Count_Real_Ticks(int, int, int event, void *, int, int)
{
    if (event == EVENT_TIMER_TICK && ++real_ticks == 3)
        QuitUserInterface(0);
    return 0;
}

// Without the seam the Qt timer drives the ticks through the real event loop.
TEST(RealTimer, TicksReachTheCallbackThroughTheEventLoop)
{
    uitest::end();   // no session: real time
    ui::add_control_callback("Test_Timer_CallBack", &Count_Real_Ticks);
    temp_dir dir;
    const std::string file = dir.write("t.uir", "panel T resource=1 width=100 height=100 {\n"
                                                "    timer Tick id=1 interval=0.02 callback=Test_Timer_CallBack\n}\n");
    const int p = LoadPanel(0, file.c_str(), 1);
    ASSERT_GT(p, 0) << uitest::last_load_error();
    real_ticks = 0;
    QTimer guard;   // a loop that never ticks ends all the same
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QuitUserInterface(-1); });
    guard.start(5000);
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(real_ticks, 3);
    SetCtrlAttribute(p, 1, ATTR_ENABLED, 0);
    uitest::end();
}

}  // namespace
}  // namespace vx46r::testing
