// The COM number of each serial device of the PC, on a made-up device tree: which
// ttys count as ports, the number each one goes by, and what the port listing's
// resource calls report of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_files.h"
#include "visa.h"
#include "visa_ports.h"
#include "visa_test_seam.h"

using namespace vx46r;

namespace {

class Device_Tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        make_dir("/sys/class/tty");
        make_dir("/dev");
        ports::set_roots({root + "/sys", root + "/dev", root + "/pub"});
        visa::clear_fakes();
    }
    void TearDown() override { ports::reset_roots(); }

    void make_dir(const std::string &rel) { std::filesystem::create_directories(root + rel); }
    void write(const std::string &rel, const std::string &text) { dir.write(rel.substr(1), text); }
    // A tty as the kernel shows it: a class entry, a device behind it (or not), a
    // UART type for ttyS ports, and a device node.
    void tty(const std::string &name, bool device = true, const char *uart_type = nullptr,
             bool node = true)
    {
        make_dir("/sys/class/tty/" + name);
        if (device)
            make_dir("/sys/class/tty/" + name + "/device");
        if (uart_type)
            write("/sys/class/tty/" + name + "/type", std::string(uart_type) + "\n");
        if (node)
            write("/dev/" + name, "");
    }
    void unplug(const std::string &name)
    {
        std::filesystem::remove_all(root + "/sys/class/tty/" + name);
        std::filesystem::remove(root + "/dev/" + name);
    }

    std::vector<std::pair<int, std::string>> listed()
    {
        std::vector<std::pair<int, std::string>> out;
        for (const ports::Serial_Port &p : ports::list_serial_ports())
            out.emplace_back(p.com, p.kernel_name);
        return out;
    }

    vx46r::testing::temp_dir dir;
    const std::string root = dir.path();
};

using Listed = std::vector<std::pair<int, std::string>>;

TEST_F(Device_Tree, ListsTheTtysWithHardwareBehindThemUnderTheirComNumbers)
{
    tty("ttyS0", true, "4");
    tty("ttyS1", true, "0");             // a UART slot with no UART
    tty("ttyS2", true);                  // no type: not a port we can tell is there
    tty("ttyS3", true, "4", false);      // no device node
    tty("ttyS4", true, "4");             // beyond the four on-board numbers
    tty("ttyUSB7");
    tty("ttyUSB0");
    tty("ttyUSB1", false);               // a class entry without a device
    tty("ttyUSB8");                      // beyond the eight adapter numbers
    tty("ttyACM1");
    tty("tty3");                         // a virtual console
    EXPECT_EQ(listed(), (Listed{{1, "ttyS0"}, {5, "ttyUSB0"}, {12, "ttyUSB7"}, {14, "ttyACM1"}}));
    EXPECT_EQ(ports::device_for_com(5), root + "/dev/ttyUSB0");
    EXPECT_EQ(ports::device_for_com(6), "");
}

// A search writes binary frames: the tty the kernel uses as its console is never offered.
TEST_F(Device_Tree, TheActiveSystemConsoleIsNoPort)
{
    tty("ttyS0", true, "4");
    tty("ttyS1", true, "4");
    tty("ttyUSB0");
    const struct {
        const char *active;   // nullptr: no console file
        Listed listed;
    } cases[] = {
        {nullptr, {{1, "ttyS0"}, {2, "ttyS1"}, {5, "ttyUSB0"}}},
        {"tty0\n", {{1, "ttyS0"}, {2, "ttyS1"}, {5, "ttyUSB0"}}},
        {"ttyS0\n", {{2, "ttyS1"}, {5, "ttyUSB0"}}},
        {"tty0 ttyS0\n", {{2, "ttyS1"}, {5, "ttyUSB0"}}},
        {"ttyS1 ttyUSB0\n", {{1, "ttyS0"}}},
        {"ttyS10\n", {{1, "ttyS0"}, {2, "ttyS1"}, {5, "ttyUSB0"}}},
    };
    for (const auto &c : cases) {
        std::filesystem::remove_all(root + "/sys/class/tty/console");
        if (c.active) {
            make_dir("/sys/class/tty/console");
            write("/sys/class/tty/console/active", c.active);
        }
        const std::string what = c.active ? c.active : "no console file";
        EXPECT_EQ(listed(), c.listed) << what;
        const bool com1_listed = c.listed.front().first == 1;
        EXPECT_EQ(ports::device_for_com(1), com1_listed ? root + "/dev/ttyS0" : "") << what;
    }
}

TEST_F(Device_Tree, ANumberStaysWithItsDeviceWhileOthersComeAndGo)
{
    tty("ttyUSB0");
    tty("ttyUSB2");
    EXPECT_EQ(listed(), (Listed{{5, "ttyUSB0"}, {7, "ttyUSB2"}}));
    unplug("ttyUSB0");
    tty("ttyACM0");
    EXPECT_EQ(listed(), (Listed{{7, "ttyUSB2"}, {13, "ttyACM0"}}));
    tty("ttyUSB1");
    EXPECT_EQ(listed(), (Listed{{6, "ttyUSB1"}, {7, "ttyUSB2"}, {13, "ttyACM0"}}));
}

TEST_F(Device_Tree, TheResourceCallsNameEachPortComAndItsNumber)
{
    tty("ttyUSB3");
    tty("ttyS1", true, "4");
    ViSession rm = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViFindList list = 0;
    ViUInt32 count = 0;
    char descriptor[VI_FIND_BUFLEN] = {};
    ASSERT_EQ(viFindRsrc(rm, "ASRL?*INSTR", &list, &count, descriptor), VI_SUCCESS);
    ASSERT_EQ(count, 2u);
    std::vector<std::string> names;
    for (ViUInt32 i = 0; i < count; ++i) {
        if (i > 0) {
            ASSERT_EQ(viFindNext(list, descriptor), VI_SUCCESS);
        }
        ViSession s = 0;
        ASSERT_EQ(viOpen(rm, descriptor, 0, 0, &s), VI_SUCCESS) << descriptor;
        char name[VI_FIND_BUFLEN] = {};
        ASSERT_EQ(viGetAttribute(s, VI_ATTR_INTF_INST_NAME, name), VI_SUCCESS);
        names.push_back(name);
        EXPECT_EQ(viClose(s), VI_SUCCESS);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"COM2", "COM8"}));
    EXPECT_NE(viFindNext(list, descriptor), VI_SUCCESS) << "the list has two";

    // A port pulled out after the find cannot be opened.
    unplug("ttyUSB3");
    ViSession s = 0;
    EXPECT_NE(viOpen(rm, "ASRL8::INSTR", 0, 0, &s), VI_SUCCESS);
    EXPECT_NE(viGetAttribute(rm, VI_ATTR_INTF_INST_NAME, descriptor), VI_SUCCESS)
        << "a manager is not a session";
    EXPECT_EQ(viClose(rm), VI_SUCCESS);
    EXPECT_EQ(visa::open_object_count(), 0) << "closing the manager closes its find list";
}

TEST_F(Device_Tree, NoPortAtAllIsAFailedFind)
{
    ViSession rm = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViFindList list = 0;
    ViUInt32 count = 7;
    char descriptor[VI_FIND_BUFLEN] = {};
    EXPECT_NE(viFindRsrc(rm, "ASRL?*INSTR", &list, &count, descriptor), VI_SUCCESS);
    EXPECT_EQ(count, 0u);
    viClose(rm);
    EXPECT_EQ(visa::open_object_count(), 0);
}

}  // namespace
