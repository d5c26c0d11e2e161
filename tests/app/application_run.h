// Runs the whole program headless: WinMain with the real panels, and the test's
// body in place of the event loop, so it sees the main window as a user would
// right after start-up.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

#include "VX46R_Main.h"
#include "ui_test.h"

namespace vx46r::testing {

// Every test process takes the single-instance lock under its own name, so a
// developer's running copy and parallel test programs never meet.
inline std::string own_instance_key()
{
    return "vx46r-test-" + std::to_string(getpid());
}

// A test that expects the process to end says so; any other end inside WinMain
// (a start-up that refuses and exits) fails the test program instead of passing
// silently with status 0.
inline bool &exit_expected()
{
    static bool expected = false;
    return expected;
}

inline bool &inside_win_main()
{
    static bool inside = false;
    return inside;
}

inline void fail_on_unexpected_exit()
{
    static const bool installed = [] {
        std::atexit([] {
            if (inside_win_main() && !exit_expected()) {
                std::fprintf(stderr, "the program ended the process inside WinMain\n");
                std::_Exit(1);
            }
        });
        return true;
    }();
    (void)installed;
}

struct application_run {
    int status = 0;
    bool body_ran = false;
};

// Starts the program on a screen of width x height; body runs once the main
// window is shown (it may close it). Returns WinMain's status.
inline application_run run_application(std::function<void()> body, int width = 1440, int height = 840)
{
    application_run run;
    uitest::set_instance_key(own_instance_key());
    uitest::session session;
    uitest::set_screen(width, height);
    uitest::set_run_hook([&] {
        run.body_ran = true;
        if (body)
            body();
    });
    fail_on_unexpected_exit();
    inside_win_main() = true;
    run.status = WinMain(nullptr, nullptr, nullptr, 1);
    inside_win_main() = false;
    return run;
}

}  // namespace vx46r::testing
