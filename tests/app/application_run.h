// Runs the whole program headless: WinMain with the real panels, and the test's
// body in place of the event loop, so it sees the main window as a user would
// right after start-up.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "VX46R_Main.h"
#include "own_place.h"
#include "ui_test.h"

namespace vx46r::testing {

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
    use_own_place();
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
