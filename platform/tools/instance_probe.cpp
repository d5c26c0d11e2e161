// vx46r_instance_probe KEY [--no-activate] [--wait SECONDS] [--tmp-root DIR] [--when-told]
// A stand-in copy of the program for the single-instance check: asks
// CheckForDuplicateAppInstance under KEY and prints "first" or "duplicate", then a line
// "message: TITLE / TEXT" for each message box the check showed. The first copy then
// waits (at most SECONDS, default 10) for a second one to ask it to the front, prints
// "activated" and ends with 0; without an activation it ends with 3. --tmp-root looks
// for the user's places under DIR in place of /tmp; --when-told prints "waiting" and
// holds the check until a line comes on standard input, so copies that took their time
// to start ask at the same instant.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "c_numbers.h"
#include "ui_test.h"
#include "visa_ports.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vx46r_instance_probe KEY [--no-activate] [--wait SECONDS] [--tmp-root DIR] [--when-told]\n");
        return 2;
    }
    int activate = 1;
    double wait = 10;
    bool when_told = false;
    vx46r::ports::Roots roots;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-activate"))
            activate = 0;
        else if (!std::strcmp(argv[i], "--wait") && i + 1 < argc) {
            if (!vx46r::text::read_number(argv[++i], wait)) {
                std::fprintf(stderr, "vx46r_instance_probe: --wait needs a number of seconds, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--when-told"))
            when_told = true;
        else if (!std::strcmp(argv[i], "--tmp-root") && i + 1 < argc)
            roots.tmp = argv[++i];
    }
    vx46r::ports::set_roots(roots);
    vx46r::uitest::set_instance_key(argv[1]);
    vx46r::uitest::begin();   // message boxes are recorded, not shown
    if (when_told) {
        std::printf("waiting\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 2;
    }
    int duplicate = -1;
    if (CheckForDuplicateAppInstance(activate, &duplicate) < 0) {
        std::printf("failed\n");
        return 1;
    }
    std::printf(duplicate ? "duplicate\n" : "first\n");
    for (const auto &m : vx46r::uitest::messages())
        std::printf("message: %s / %s\n", m.title.c_str(), m.text.c_str());
    std::fflush(stdout);
    if (duplicate)
        return 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < wait * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (vx46r::uitest::activations() > 0) {
            std::printf("activated\n");
            return 0;
        }
        QThread::msleep(5);
    }
    return 3;
}
