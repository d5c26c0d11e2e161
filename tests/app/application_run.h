// Runs the whole program headless: WinMain with the real panels, and the test's
// body in place of the event loop, so it sees the main window as a user would
// right after start-up.
#pragma once

#include <gtest/gtest.h>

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
    run.status = WinMain(nullptr, nullptr, nullptr, 1);
    return run;
}

}  // namespace vx46r::testing
