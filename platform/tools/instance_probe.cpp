// vx46r_instance_probe KEY [--no-activate] [--wait SECONDS]
// A stand-in copy of the program for the single-instance check: asks
// CheckForDuplicateAppInstance under KEY and prints "first" or "duplicate". The first
// copy then waits (at most SECONDS, default 10) for a second one to ask it to the
// front, prints "activated" and ends with 0; without an activation it ends with 3.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui_test.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vx46r_instance_probe KEY [--no-activate] [--wait SECONDS]\n");
        return 2;
    }
    int activate = 1;
    double wait = 10;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-activate"))
            activate = 0;
        else if (!std::strcmp(argv[i], "--wait") && i + 1 < argc)
            wait = std::atof(argv[++i]);
    }
    vx46r::uitest::set_instance_key(argv[1]);
    int duplicate = -1;
    if (CheckForDuplicateAppInstance(activate, &duplicate) < 0) {
        std::printf("failed\n");
        return 1;
    }
    std::printf(duplicate ? "duplicate\n" : "first\n");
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
