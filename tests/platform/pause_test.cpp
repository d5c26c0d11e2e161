// Pauses: before one longer than a frame the windows are brought up to date, and
// nothing but drawing happens inside any pause.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <QtTest/QTest>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "pty_peer.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "test_panel.h"
#include "window_picture.h"

namespace vx46r::testing {
namespace {

// A window that lay over every control of `window` and is gone. Where the window
// system keeps the windows' pictures itself (X11), its trace stays on the screen over
// the panel, lists and graphs included, until the panel is shown again; the event loop
// must not run after this, or the window system's expose mends it.
void leave_a_trace_over(QWidget *window)
{
    QWidget cover(nullptr, Qt::ToolTip);
    cover.setGeometry(window->geometry());
    QPalette red = cover.palette();
    red.setColor(QPalette::Window, Qt::red);
    cover.setPalette(red);
    cover.setAutoFillBackground(true);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover, 20000));
    if (QGuiApplication::platformName() == "xcb") {
        ASSERT_TRUE(serial::process_events_until([&] { return !held_as_drawn(window); }, 20000))
            << "the window system shows the window over the panel";
    }
}

TEST_F(test_panel, APauseLongerThanAFrameClosesMenusAndDrawsTheWindowsFirst)
{
    const uitest::panel_state &p = uitest::panel(panel);
    QMenu *file = p.menubar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(on_screen(p.window));
    const struct {
        double seconds;
        bool brought_up_to_date;
    } cases[] = {{0.001, false}, {0.02, false}, {0.021, true}, {2.0, true}};
    int n = 0;
    for (const auto &c : cases) {
        p.menubar->setActiveAction(file->menuAction());
        QApplication::processEvents();
        ASSERT_TRUE(file->isVisible());
        ASSERT_NO_FATAL_FAILURE(leave_a_trace_over(p.window));
        // Written by the program just before it pauses.
        SetCtrlVal(panel, Status, ("step " + std::to_string(++n)).c_str());

        bool menu_shown = true, drawn = false;
        uitest::set_pause_hook([&](double) {
            menu_shown = file->isVisible();
            drawn = held_as_drawn(p.window);
        });
        Delay(c.seconds);
        uitest::set_pause_hook(nullptr);
        EXPECT_EQ(menu_shown, !c.brought_up_to_date) << c.seconds << " s";
        EXPECT_EQ(drawn, c.brought_up_to_date) << c.seconds << " s";

        file->hide();
        QApplication::processEvents();
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(test_panel, ABurstOfShortPausesLongerThanAFrameClosesMenusWhenItPassesAFrame)
{
    // A paste: one frame every 3 ms, and the event loop away for the whole burst.
    const uitest::panel_state &p = uitest::panel(panel);
    QMenu *file = p.menubar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(on_screen(p.window));
    p.menubar->setActiveAction(file->menuAction());
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());

    std::vector<bool> menu_shown;
    uitest::set_pause_hook([&](double) { menu_shown.push_back(file->isVisible()); });
    for (int i = 0; i < 10; ++i)
        Delay(0.003);
    uitest::set_pause_hook(nullptr);
    // 7 pauses are 21 ms: the seventh is the first that passes a frame.
    EXPECT_EQ(menu_shown, (std::vector<bool>{true, true, true, true, true, true, false, false, false, false}));
    EXPECT_TRUE(held_as_drawn(p.window));

    // The event loop ran: a new burst begins, and a single short pause draws nothing.
    file->hide();
    p.menubar->setActiveAction(file->menuAction());
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());
    bool shown_in_pause = false;
    uitest::set_pause_hook([&](double) { shown_in_pause = file->isVisible(); });
    Delay(0.003);
    uitest::set_pause_hook(nullptr);
    EXPECT_TRUE(shown_in_pause);
    file->hide();
    QApplication::processEvents();
    EXPECT_TRUE(calls().empty());
}

int receive_calls = 0;
void Count_Receive(int, int, void *) { ++receive_calls; }

// Real time and the real event loop: a timer tick that is due, a click waiting in the
// queue and a frame waiting at the port all come after the pause, none inside it.
TEST(PauseOnTheEventLoop, NoTickClickOrReceiveCallbackRunsInsideAPause)
{
    uitest::end();   // no session: real time, real timers
    ui::add_control_callback("Test_Ctrl_CallBack", &Test_Ctrl_CallBack);
    ui::add_control_callback("Test_Timer_CallBack", &Test_Timer_CallBack);
    ui::add_panel_callback("Test_Panel_CallBack", &Test_Panel_CallBack);
    ui::add_menu_callback("Test_Menu_CallBack", &Test_Menu_CallBack);
    temp_dir dir;
    const int panel = LoadPanel(0, dir.write("test.uir", test_panel_uir).c_str(), 1);
    ASSERT_GT(panel, 0) << uitest::last_load_error();
    DisplayPanel(panel);
    QApplication::processEvents();
    calls().clear();
    receive_calls = 0;

    pty_peer peer;
    ASSERT_TRUE(peer.ok());
    const int port = 5;
    ASSERT_EQ(OpenComConfig(port, peer.path().c_str(), 115200, 0, 8, 1, 512, 512), 0);
    ASSERT_EQ(InstallComCallback(port, LWRS_RECEIVE, 20, 0x0A, &Count_Receive, nullptr), 0);
    const unsigned char frame[20] = {'R', 'S', '4', '8', '5', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A};
    ASSERT_TRUE(peer.write(frame, sizeof frame));

    SetCtrlAttribute(panel, Tick, ATTR_INTERVAL, 0.001);
    ResetTimer(panel, Tick);
    SetCtrlAttribute(panel, Tick, ATTR_ENABLED, 1);

    QWidget *go = uitest::control(panel, Go).widget;
    const QPointF centre(go->width() / 2.0, go->height() / 2.0);
    QCoreApplication::postEvent(go, new QMouseEvent(QEvent::MouseButtonPress, centre, go->mapToGlobal(centre),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(go, new QMouseEvent(QEvent::MouseButtonRelease, centre, go->mapToGlobal(centre),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // The bytes are at the port, however late a loaded machine hands them on, and the
    // tick is due.
    const int look = ::open(peer.path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(look, 0);
    pollfd readable{look, POLLIN, 0};
    EXPECT_EQ(::poll(&readable, 1, 10000), 1);
    ::close(look);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    Delay(0.05);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(receive_calls, 0);

    // They were waiting: the loop delivers each once the pause is over.
    const auto has = [](int control, int event) {
        for (const call &c : calls())
            if (c.control == control && c.event == event)
                return true;
        return false;
    };
    EXPECT_TRUE(serial::process_events_until(
        [&] { return receive_calls > 0 && has(Tick, EVENT_TIMER_TICK) && has(Go, EVENT_COMMIT); }, 10000));

    SetCtrlAttribute(panel, Tick, ATTR_ENABLED, 0);
    CloseCom(port);
    uitest::end();
}

}  // namespace
}  // namespace vx46r::testing
