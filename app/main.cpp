// The program's entry: bind the resource file's callbacks, then start as the
// processors' configurator always has.
#include "VX46R_Main.h"
#include "ui_registry.h"

int main(int argc, char **argv)
{
    vx46r::resource::register_callbacks();
    return WinMain(nullptr, nullptr, argc > 1 ? argv[1] : nullptr, 0);
}
