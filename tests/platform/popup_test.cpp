// Popups and panel placement, captured message boxes, recorded pauses and the event loop.
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "test_panel.h"

namespace vx46r::testing {
namespace {

// Adds two more panels, both loaded from resource 2 of the base fixture's file, so that a test can
// stack one popup on another. They start hidden, and a test has to install them before they take
// input.
class popup_test : public test_panel {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so it has to call it explicitly before using what
        // the base provides.
        test_panel::SetUp();
        popup = LoadPanel(0, file.c_str(), 2);
        second = LoadPanel(0, file.c_str(), 2);
        ASSERT_GT(popup, 0);
        ASSERT_GT(second, 0);
    }
    int visible(int p)
    {
        // Starting at -1 keeps a read that leaves v untouched from passing as either hidden (0) or
        // shown (1).
        int v = -1;
        GetPanelAttribute(p, ATTR_VISIBLE, &v);
        return v;
    }
    int popup = 0, second = 0;
};

TEST_F(popup_test, APopupTakesEveryInputUntilRemoved)
{
    EXPECT_EQ(visible(popup), 0);
    EXPECT_EQ(InstallPopup(popup), 0);
    EXPECT_EQ(visible(popup), 1);
    EXPECT_FALSE(s.press(panel, Go));
    EXPECT_TRUE(s.press(popup, 1)) << s.why();

    // A popup from the popup stacks on it; removing it gives input back to the first.
    EXPECT_EQ(InstallPopup(second), 0);
    // The list runs from the bottom of the stack to the top, so the popup installed last is at the
    // end.
    EXPECT_EQ(uitest::popups(), (std::vector<int>{popup, second}));
    EXPECT_FALSE(s.press(popup, 1));
    EXPECT_EQ(RemovePopup(0), 0);
    EXPECT_EQ(visible(second), 0);
    EXPECT_EQ(visible(popup), 1);
    EXPECT_TRUE(s.press(popup, 1)) << s.why();

    EXPECT_EQ(RemovePopup(0), 0);
    EXPECT_EQ(visible(popup), 0);
    EXPECT_TRUE(s.press(panel, Go)) << s.why();
    EXPECT_LT(RemovePopup(0), 0);   // none left
}

TEST_F(popup_test, RemovingAllHidingOrDiscardingEndsThePopup)
{
    // Each end function gets the lower popup first and the upper one second. In the last case the
    // discard already takes the upper one off the stack, so a single RemovePopup(0) empties it.
    const struct {
        const char *what;
        std::function<void(int first, int second)> end;
    } cases[] = {
        {"remove all", [](int, int) { RemovePopup(1); }},
        {"hide both", [](int a, int b) { HidePanel(b); HidePanel(a); }},
        {"discard the top, remove the other", [](int a, int b) { DiscardPanel(b); (void)a; RemovePopup(0); }},
    };
    for (const auto &c : cases) {
        // Every case loads its own pair, because a case may discard a panel.
        const int a = LoadPanel(0, file.c_str(), 2), b = LoadPanel(0, file.c_str(), 2);
        InstallPopup(a);
        InstallPopup(b);
        c.end(a, b);
        EXPECT_TRUE(uitest::popups().empty()) << c.what;
        // Only the lower panel is checked, since the upper one may no longer exist.
        EXPECT_EQ(visible(a), 0) << c.what;
        EXPECT_TRUE(s.press(panel, Go)) << c.what << ": " << s.why();
    }
}

TEST_F(popup_test, PanelsCentreOnTheScreenOrGoWhereTold)
{
    uitest::set_screen(1440, 840);
    EXPECT_EQ(SetPanelPos(popup, VAL_AUTO_CENTER, VAL_AUTO_CENTER), 0);
    // A reference, not a copy: the checks below read through it the position left by each later
    // call.
    const auto &p = uitest::panel(popup);
    // For a panel 100 high and 200 wide this gives top 370 and left 620.
    EXPECT_EQ(p.top, (840 - 100) / 2);
    EXPECT_EQ(p.left, (1440 - 200) / 2);
    // The axes are independent: top is taken literally while left is still centred.
    EXPECT_EQ(SetPanelPos(popup, 30, VAL_AUTO_CENTER), 0);
    EXPECT_EQ(p.top, 30);
    EXPECT_EQ(p.left, (1440 - 200) / 2);
    EXPECT_EQ(SetPanelPos(popup, 40, 50), 0);
    EXPECT_EQ(p.top, 40);
    EXPECT_EQ(p.left, 50);
    EXPECT_LT(SetPanelPos(999, 0, 0), 0);
    // A popup opens where the panel stands, not centred.
    InstallPopup(popup);
    EXPECT_EQ(p.top, 40);
    EXPECT_EQ(p.left, 50);
    // QPoint takes x before y, so left 50 and top 40 appear in the reverse of SetPanelPos order.
    EXPECT_EQ(p.window->pos(), QPoint(50, 40));
}

TEST_F(popup_test, MessageBoxesAreCapturedWithoutBlocking)
{
    EXPECT_EQ(MessagePopup("Error", "Please set the display resolution to 1440*900 or higher!"), 0);
    EXPECT_EQ(MessagePopup("Warning!", ""), 0);
    ASSERT_EQ(s.messages().size(), 2u);
    EXPECT_EQ(s.messages()[0].title, "Error");
    EXPECT_EQ(s.messages()[0].text, "Please set the display resolution to 1440*900 or higher!");
    EXPECT_EQ(s.messages()[1].title, "Warning!");
    EXPECT_TRUE(calls().empty());
}

TEST_F(popup_test, PausesAreRecordedAndSleptOnlyWhenAsked)
{
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    Delay(2.0);
    Delay(0.015);
    Delay(0.001);
    // Far below the 2 s a sleeping pause would take, whatever a loaded machine adds.
    EXPECT_LT(clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(s.delays(), (std::vector<double>{2.0, 0.015, 0.001}));
    EXPECT_DOUBLE_EQ(uitest::total_delay(), 2.016);

    uitest::set_delay_sleeps(true);
    start = clock::now();
    Delay(0.05);
    // Only a lower bound is checked, because a sleep may overrun on a busy machine.
    EXPECT_GE(clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(s.delays().size(), 4u);
}

TEST_F(popup_test, ScreenWaitCursorAndSleepPolicy)
{
    // Width comes first here but height comes first in GetScreenSize; unequal values expose a
    // swap.
    uitest::set_screen(1439, 900);
    int h = 0, w = 0;
    EXPECT_EQ(GetScreenSize(&h, &w), 0);
    EXPECT_EQ(h, 900);
    EXPECT_EQ(w, 1439);
    SetWaitCursor(1);
    SetWaitCursor(0);
    EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
    EXPECT_EQ(SetSleepPolicy(3), 0);
}

// Ignores every event but the close, whose 7 becomes the result of the RunUserInterface call in
// progress.
int quit_on_close(int, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        QuitUserInterface(7);
    return 0;
}

TEST_F(popup_test, TheLoopRunsUntilACallbackQuitsIt)
{
    s.bind("Test_Panel_CallBack", &quit_on_close);
    const int main = LoadPanel(0, file.c_str(), 1);
    DisplayPanel(main);
    int nested = 0;
    // The hook runs inside the outer RunUserInterface. The nested call must return a negative
    // value, then closing the panel reaches quit_on_close, which ends the outer call.
    uitest::set_run_hook([&] {
        nested = RunUserInterface();   // no callback runs a loop of its own
        s.close_panel(main);
    });
    EXPECT_EQ(RunUserInterface(), 7);
    EXPECT_LT(nested, 0);
    EXPECT_EQ(uitest::quit_requests(), 1);

    // The real event loop, ended from an event it delivers.
    uitest::set_run_hook(nullptr);
    // A zero timer fires only once events are processed, so the quit cannot come before the loop
    // starts.
    QTimer::singleShot(0, [] { QuitUserInterface(3); });
    EXPECT_EQ(RunUserInterface(), 3);
}

}  // namespace
}  // namespace vx46r::testing
