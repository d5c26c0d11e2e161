// Start-up and shut-down of the whole program: the screen test, the single
// instance, the state the main window opens in, and closing it with and
// without an open port.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "Device_Store.h"
#include "EQ_Filter_Type_Parameters.h"
#include "RS485_Frame.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "application_run.h"
#include "own_place.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "temp_files.h"
#include "ui_test.h"

extern char **environ;

namespace {

using vx46r::testing::run_application;

// ---- the screen test --------------------------------------------------------

// What a refused start leaves behind, written as the process ends so the parent
// can read it from the child's output.
void report_at_exit()
{
    for (const auto &m : vx46r::uitest::messages())
        std::fprintf(stderr, "[%s / %s]", m.title.c_str(), m.text.c_str());
    std::fprintf(stderr, " panels=%zu shown=%d\n", vx46r::uitest::panels().size(),
                 int(vx46r::uitest::shown(System_Main_Panel_Handle)));
}

struct Screen {
    int width, height;
};

TEST(ScreenTest, AScreenOfTheLayoutsSizeOrLargerStarts)
{
    for (Screen screen : {Screen{1440, 840}, Screen{1920, 1080}}) {
        bool shown = false;
        auto run = run_application([&] { shown = vx46r::uitest::shown(System_Main_Panel_Handle); },
                                   screen.width, screen.height);
        EXPECT_EQ(run.status, 0) << screen.width << "x" << screen.height;
        EXPECT_TRUE(shown) << screen.width << "x" << screen.height;
    }
}

TEST(ScreenTest, ASmallerScreenIsRefusedWithStatusZeroAndNothingShown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message names 900 although the limit is 840.
    const char *refused =
        "\\[Error / Please set the display resolution to 1440\\*900 or higher!\\] panels=3 shown=0\n$";
    for (Screen screen : {Screen{1440, 839}, Screen{1439, 900}, Screen{800, 600}}) {
        EXPECT_EXIT(
            {
                // The runtime's records must outlive the report, so they come first.
                vx46r::uitest::session warm_up;
                std::atexit(report_at_exit);
                vx46r::testing::exit_expected() = true;
                run_application([] { std::fprintf(stderr, "the event loop ran\n"); }, screen.width,
                                screen.height);
                std::_Exit(3);   // WinMain came back: the process did not end
            },
            ::testing::ExitedWithCode(0), refused)
            << screen.width << "x" << screen.height;
    }
}

// ---- copies of this test program, started as children --------------------------

// Starts `program` (a copy of this test program) running only the disabled test
// `test`, with `extra_env` added to this process's environment; stdout is dropped.
pid_t spawn_disabled_test(const std::string &program, const std::string &test,
                          const std::vector<std::string> &extra_env)
{
    std::vector<std::string> env_text;
    for (char **e = environ; *e; ++e)
        env_text.emplace_back(*e);
    env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
    env_text.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> envp;
    for (auto &e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    std::string filter = "--gtest_filter=" + test;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char *argv[] = {path.data(), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return spawned == 0 ? child : -1;
}

// ---- the single instance ----------------------------------------------------

const char Place_Variable[] = "VX46R_TEST_PLACE";
const char Ready_File_Variable[] = "VX46R_TEST_READY_FILE";

// Run only as the child of the test below: the copy that is already running, in the
// parent's place. It passes once a second copy has asked it to come to the front.
TEST(SecondCopy, DISABLED_RunningCopy)
{
    const char *place = std::getenv(Place_Variable);
    const char *ready = std::getenv(Ready_File_Variable);
    ASSERT_TRUE(place && ready);
    vx46r::testing::use_own_place(place);
    vx46r::uitest::session session;
    int duplicate = -1;
    ASSERT_GE(CheckForDuplicateAppInstance(1, &duplicate), 0);
    ASSERT_EQ(duplicate, 0);
    std::ofstream(ready) << "ready\n";
    EXPECT_TRUE(vx46r::serial::process_events_until([] { return vx46r::uitest::activations() > 0; }, 20000));
}

TEST(SecondCopy, BringsTheRunningCopyForwardAndEndsWithStatusZero)
{
    vx46r::testing::temp_dir dir;
    const std::string ready = dir.path() + "/ready";
    // The child runs as the first copy, so this one must hold no lock of an earlier test.
    vx46r::uitest::release_instance();
    vx46r::testing::use_own_place();
    const pid_t child = spawn_disabled_test(std::filesystem::read_symlink("/proc/self/exe").string(),
                                            "SecondCopy.DISABLED_RunningCopy",
                                            {std::string(Place_Variable) + "=" + vx46r::testing::own_place_root(),
                                             std::string(Ready_File_Variable) + "=" + ready});
    ASSERT_GT(child, 0);

    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(ready)) << "the first copy did not start";

    int status = -1;
    bool loop_ran = false;
    size_t panels = 99, messages = 99;
    {
        vx46r::uitest::session session;
        vx46r::uitest::set_screen(1920, 1080);
        vx46r::uitest::set_run_hook([&] { loop_ran = true; });
        status = WinMain(nullptr, nullptr, nullptr, 1);
        panels = vx46r::uitest::panels().size();
        messages = vx46r::uitest::messages().size();
    }
    vx46r::uitest::release_instance();

    int child_status = 0;
    ASSERT_EQ(waitpid(child, &child_status, 0), child);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(loop_ran);
    EXPECT_EQ(panels, 0u);
    EXPECT_EQ(messages, 0u);
    ASSERT_TRUE(WIFEXITED(child_status));
    EXPECT_EQ(WEXITSTATUS(child_status), 0) << "the running copy was not asked to come forward";
}

// ---- start-up that fails --------------------------------------------------------

TEST(StartUpFailure, AFailedInstanceCheckSaysSoAndEndsWithMinusOne)
{
    // No place can be had: there is no /tmp.
    vx46r::uitest::release_instance();
    vx46r::testing::use_own_place(vx46r::testing::own_place_root() + "/no-such-folder");
    int status = 0;
    bool loop_ran = false;
    std::vector<vx46r::uitest::message_record> messages;
    size_t panels = 99;
    {
        vx46r::uitest::session session;
        vx46r::uitest::set_screen(1920, 1080);
        vx46r::uitest::set_run_hook([&] { loop_ran = true; });
        status = WinMain(nullptr, nullptr, nullptr, 1);
        messages = vx46r::uitest::messages();
        panels = vx46r::uitest::panels().size();
    }
    vx46r::uitest::release_instance();
    vx46r::testing::use_own_place();

    EXPECT_EQ(status, -1);
    EXPECT_FALSE(loop_ran);
    EXPECT_EQ(panels, 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].text, "Unable to allocate system resources!");
}

const char Expected_Panels_Variable[] = "VX46R_TEST_EXPECTED_PANELS";

// Run only as the child of the test below, from a folder whose resource file
// lacks panels.
TEST(StartUpFailure, DISABLED_MissingPanel)
{
    const char *expected = std::getenv(Expected_Panels_Variable);
    ASSERT_TRUE(expected);
    vx46r::testing::use_own_place();
    vx46r::uitest::session session;
    vx46r::uitest::set_screen(1920, 1080);
    bool loop_ran = false;
    vx46r::uitest::set_run_hook([&] { loop_ran = true; });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), -1);
    EXPECT_FALSE(loop_ran);
    EXPECT_TRUE(vx46r::uitest::messages().empty());
    // What loaded before the failure stays loaded, and nothing is shown.
    EXPECT_EQ(vx46r::uitest::panels().size(), size_t(std::atoi(expected)));
    for (int panel : vx46r::uitest::panels())
        EXPECT_FALSE(vx46r::uitest::shown(panel));
}

TEST(StartUpFailure, APanelThatFailsToLoadEndsWithMinusOneAndNoMessage)
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::ifstream in(exe.parent_path() / "VX46R.uir", std::ios::binary);
    const std::string resource((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t popups = resource.find("\npanel Device_Connect_Panel");
    ASSERT_NE(popups, std::string::npos);
    // Edited after the build: the search's reply timer is gone from the connect panel.
    std::string without_timer = resource;
    const size_t timer = without_timer.find("    timer Device_Serach_Connect_Timer ");
    ASSERT_NE(timer, std::string::npos);
    without_timer.erase(timer, without_timer.find('\n', timer) + 1 - timer);
    // Or a band's filter-type ring one entry short, which would store the next type.
    std::string short_ring = resource;
    const size_t peaking = short_ring.find("        item \"Peaking\"\n");
    ASSERT_NE(peaking, std::string::npos);
    short_ring.erase(peaking, short_ring.find('\n', peaking) + 1 - peaking);

    struct Case {
        const char *what;
        std::string resource;   // "" for no resource file at all
        int panels_left;
    };
    const Case cases[] = {
        {"no resource file", "", 0},
        {"only the main panel", resource.substr(0, popups), 1},
        {"a control of the build missing", without_timer, 1},
        {"a ring entry of the build missing", short_ring, 0},
    };
    for (const Case &c : cases) {
        vx46r::testing::temp_dir dir;
        const std::filesystem::path copy = std::filesystem::path(dir.path()) / "test_app";
        std::filesystem::copy_file(exe, copy);
        if (!c.resource.empty())
            dir.write("VX46R.uir", c.resource);

        const pid_t child =
            spawn_disabled_test(copy.string(), "StartUpFailure.DISABLED_MissingPanel",
                                {std::string(Expected_Panels_Variable) + "=" + std::to_string(c.panels_left)});
        ASSERT_GT(child, 0) << c.what;
        int child_status = 0;
        ASSERT_EQ(waitpid(child, &child_status, 0), child) << c.what;
        ASSERT_TRUE(WIFEXITED(child_status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(child_status), 0) << c.what;
    }
}

// ---- the main window after start-up -------------------------------------------

TEST(StartUp, OpensOnNoDeviceWithEveryBandOffAndAFlatTotal)
{
    Copy_Source_Device = 7;
    Copy_Source_Armed = 1;
    auto run = run_application([] {
        using namespace vx46r::uitest;
        const int main = System_Main_Panel_Handle;
        EXPECT_EQ(Current_Device_Index, 0u);
        EXPECT_EQ(control(main, Device_Name_Display).text, "No Active Device");
        EXPECT_EQ(control(main, Device_Online_LED).on, 0);
        EXPECT_EQ(control(main, Device_List).active, 0);
        EXPECT_EQ(Copy_Source_Device, 0u);
        EXPECT_EQ(Copy_Source_Armed, 0u);
        EXPECT_FALSE(shown(Device_Connect_Panel_Handle));
        EXPECT_FALSE(shown(Device_Group_Reset_Panel_Handle));

        // The plot colours are the cursors' own, one per block, none the total's cyan.
        const graph_model &g = graph(main, EQ_Graph);
        std::set<int> colours;
        for (int k = 1; k <= EQ_Graph_Cursor_Count; ++k) {
            EXPECT_EQ(EQ_Graph_Cursor_Color[k - 1], g.cursors.at(k).color) << "cursor " << k;
            colours.insert(EQ_Graph_Cursor_Color[k - 1]);
        }
        EXPECT_EQ(colours.size(), 12u);
        EXPECT_EQ(colours.count(0x00FFFF), 0u);

        // Every block is off: the total alone is drawn, flat at 0 dB.
        ASSERT_EQ(g.plots.size(), 1u);
        EXPECT_EQ(g.plots[0].color, 0x00FFFF);
        for (double y : g.plots[0].y)
            EXPECT_EQ(y, 0.0);

        // Each band shows its stored type's group, All Pass, dimmed with its ring and
        // picture; only the on/off button takes input.
        for (int band = 1; band <= EQ_Band_Instance_Count; ++band) {
            const EQ_Band_Controls &c = EQ_Band_Control_Table[band - 1];
            EXPECT_FALSE(control(main, c.EQ_Active_Button).dimmed) << "band " << band;
            EXPECT_TRUE(control(main, c.EQ_Filter_Type_Ring).dimmed) << "band " << band;
            EXPECT_TRUE(control(main, c.EQ_Filter_Type_Icon).dimmed) << "band " << band;
            for (uint32_t type = 0; type < EQ_Filter_Type_Count; ++type) {
                const EQ_Type_Control_Group &group = EQ_Type_Control_Group_Table[type];
                for (uint32_t k = 0; k < group.count; ++k) {
                    const control_state &s = control(main, c.*(group.roles[k]));
                    EXPECT_EQ(s.visible, type == 0) << "band " << band << " " << s.name;
                    if (type == 0) {
                        EXPECT_TRUE(s.dimmed) << "band " << band << " " << s.name;
                    }
                }
            }
        }
    });
    EXPECT_TRUE(run.body_ran);
    EXPECT_EQ(run.status, 0);
}

TEST(StartUp, StepsTheQAndCoefficientControlsByOneCodeStep)
{
    run_application([] {
        using namespace vx46r::uitest;
        const int main = System_Main_Panel_Handle;
        for (const EQ_Band_Controls &c : EQ_Band_Control_Table) {
            EXPECT_EQ(control(main, c.EQ_All_Pass_Q_Control).incr, 0.01);
            for (int id : {c.EQ_IIR_B0_Control, c.EQ_IIR_B1_Control, c.EQ_IIR_B2_Control,
                           c.EQ_IIR_A1_Control, c.EQ_IIR_A2_Control})
                EXPECT_EQ(control(main, id).incr, 5.9605e-08) << control(main, id).name;
            for (int id : {c.EQ_Parametric_Gain_Control, c.EQ_Peaking_Gain_Control, c.EQ_Shelf_Gain_Control,
                           c.EQ_Tone_Low_Gain_Control, c.EQ_Tone_High_Gain_Control})
                EXPECT_FALSE(control(main, id).show_plus) << control(main, id).name;
        }
        // The mirror keeps the resource's own step.
        EXPECT_NE(control(main, EQ_Band_Control_Table[0].EQ_All_Pass_Q_Mirror_Control).incr, 0.01);
    });
}

// ---- shut-down -----------------------------------------------------------------

struct Close_Case {
    const char *how;
    bool port_chosen;
};

TEST(ShutDown, TheCloseBoxClosesTheChosenPortThenEndsTheLoop)
{
    const int port = 4;
    for (Close_Case c : {Close_Case{"no port chosen", false}, Close_Case{"port chosen", true}}) {
        bool quit_before = true, open_after = false;
        int quits = 0;
        auto run = run_application([&] {
            vx46r::serial::open_memory_port(port);
            // Start-up clears the port state; the user's choice comes after it.
            RS485_Com_Port_Number = c.port_chosen ? port : 0;
            quit_before = vx46r::uitest::quit_requests() != 0;
            EXPECT_TRUE(vx46r::uitest::close_panel(System_Main_Panel_Handle)) << vx46r::uitest::why();
            quits = vx46r::uitest::quit_requests();
            open_after = vx46r::serial::port_is_open(port);
        });
        EXPECT_EQ(run.status, 0) << c.how;
        EXPECT_FALSE(quit_before) << c.how;
        EXPECT_EQ(quits, 1) << c.how;
        EXPECT_EQ(open_after, !c.port_chosen) << c.how;
        EXPECT_EQ(RS485_Com_Port_Number, c.port_chosen ? port : 0) << c.how << ": the number is kept";
        CloseCom(port);
    }
}

TEST(ShutDown, OnlyTheCloseEventEndsTheRun)
{
    const int port = 5;
    run_application([&] {
        vx46r::serial::open_memory_port(port);
        RS485_Com_Port_Number = port;
        for (int event : {EVENT_COMMIT, EVENT_VAL_CHANGED, EVENT_TIMER_TICK, EVENT_NONE})
            EXPECT_EQ(System_Main_Panel_Callback_Function(System_Main_Panel_Handle, event, nullptr, 0, 0), 0);
        EXPECT_EQ(vx46r::uitest::quit_requests(), 0);
        EXPECT_TRUE(vx46r::serial::port_is_open(port));
        // The menu's Exit calls the callback directly, with zeros.
        EXPECT_EQ(System_Main_Panel_Callback_Function(System_Main_Panel_Handle, EVENT_CLOSE, nullptr, 0, 0), 0);
        EXPECT_EQ(vx46r::uitest::quit_requests(), 1);
        EXPECT_FALSE(vx46r::serial::port_is_open(port));
    });
    RS485_Com_Port_Number = 0;
}

}  // namespace
