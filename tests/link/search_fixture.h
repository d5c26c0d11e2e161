// The search as a user runs it: the whole program started headless, the simulated
// bus published as COM17 on a pseudo-terminal, the connect popup opened and
// Serach/Connect pressed through the test seam. Answers come for real through the
// serial layer's receive callback; the reply timer ticks only when the seam's
// virtual clock is moved, which the driver does exactly when the search can go on
// in no other way (a query outstanding that no answer will meet); or, where the
// moment of a tick against the bytes on the line is the point, on the real clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/application_run.h"
#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "RS485_Receive.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "Wire_Encoding.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "sim_bus.h"
#include "temp_files.h"
#include "ui_test.h"
#include "visa_ports.h"

namespace vx46r::testing {

// What the search was doing when the reply timer ticked.
struct Tick {
    uint32_t state;
    uint32_t address;
    uint32_t id;
};

// Answers the receive callback has been given, counted on the way to the program's own.
inline int &frames_delivered()
{
    static int count = 0;
    return count;
}

// When the receive callback last ran.
inline std::chrono::steady_clock::time_point &last_delivery()
{
    static std::chrono::steady_clock::time_point at;
    return at;
}

inline void counting_receive_callback(int port, int eventMask, void *data)
{
    ++frames_delivered();
    last_delivery() = std::chrono::steady_clock::now();
    voidRS485_Com_Port_CallBack_Process(port, eventMask, data);
}

class Search_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        frames_delivered() = 0;
        ports::set_roots({root.path() + "/sys", root.path() + "/dev", root.path() + "/pub"});
        sim::Bus_Options o;
        o.paced = paced_line;
        o.publish_com = 17;
        bus = std::make_unique<sim::Bus>(o);
        ASSERT_TRUE(bus->ok()) << bus->error();
    }
    void TearDown() override
    {
        serial::observe_quiet_waits({});
        close_every_port();
        bus.reset();
        ports::reset_roots();
    }
    // As before the program starts: no port open, none chosen.
    static void close_every_port()
    {
        for (int port = 1; port <= 20; ++port)
            CloseCom(port);
        RS485_Com_Port_Number = 0;
        RS485_Com_Port_Name[0] = '\0';
    }

    void add(int address, const std::string &name = {})
    {
        bus->add_processor(address, {}, name);
        processors.push_back(address);
    }

    // The test's body runs with the main window shown, as right after start-up.
    void in_application(const std::function<void()> &body)
    {
        const application_run run = run_application([&] {
            uitest::set_real_timers(real_timer);
            body();
        });
        EXPECT_TRUE(run.body_ran);
    }

    int connect() const { return Device_Connect_Panel_Handle; }
    int main_panel() const { return System_Main_Panel_Handle; }
    const ui::control_state &on_connect(int control) const { return uitest::control(connect(), control); }
    const ui::control_state &on_main(int control) const { return uitest::control(main_panel(), control); }
    double interval() const { return on_connect(Device_Serach_Connect_Timer).interval; }
    bool timer_enabled() const { return on_connect(Device_Serach_Connect_Timer).enabled; }
    std::string line(int n) const
    {
        static const int lines[] = {Search_Status_Line_1, Search_Status_Line_2, Search_Status_Line_3,
                                    Search_Status_Line_4};
        return on_connect(lines[n - 1]).text;
    }
    int lit_leds() const
    {
        int lit = 0;
        for (int k = 1; k <= 34; ++k)
            lit += on_connect(Device_Sync_LED_1 + 1 - k).on ? 1 : 0;
        return lit;
    }
    int visible_leds() const
    {
        int shown = 0;
        for (int k = 1; k <= 34; ++k)
            shown += on_connect(Device_Sync_LED_1 + 1 - k).visible ? 1 : 0;
        return shown;
    }
    int progress() const { return int(on_connect(Search_Progress_Control).number); }

    // A device's record and its Device_List item as the search left them.
    void expect_device(uint32_t address, bool online, const char *identity, const char *name,
                       const char *label) const
    {
        const Device_Info &d = Device_Info_Table[address - 1];
        EXPECT_EQ(d.Device_Online, online ? 1 : 0);
        EXPECT_STREQ(d.Device_Identity_Text, identity);
        EXPECT_STREQ(d.Device_Name, name);
        EXPECT_STREQ(d.Device_Label, label);
        EXPECT_EQ(on_main(Device_List).tree.at(address).label, label);
        EXPECT_EQ(on_main(Device_List).tree.at(address).dimmed, !online);
    }

    // Either of the menu's two search/connect items opens the popup.
    void open_popup(int item = Menu_Search_Connect_1)
    {
        ASSERT_TRUE(uitest::choose_menu_item(main_panel(), item)) << uitest::why();
        ASSERT_TRUE(uitest::shown(connect()));
    }
    void choose_simulator_port()
    {
        const auto &items = on_connect(RS485_Com_Port_Control).items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].label == "COM17") {
                ASSERT_TRUE(uitest::choose(connect(), RS485_Com_Port_Control, int(i))) << uitest::why();
                return;
            }
        FAIL() << "COM17 is not listed";
    }
    void press_search()
    {
        ASSERT_TRUE(uitest::press(connect(), Device_Serach_Connect_Button)) << uitest::why();
        // Count the answers that reach the program, so the driver knows none is on its way.
        if (serial::port_is_open(RS485_Com_Port_Number))
            InstallComCallback(RS485_Com_Port_Number, LWRS_RECEIVE, 20, 0x0A, counting_receive_callback, nullptr);
    }

    bool finished() const { return Search_Flow_State == 0 && !timer_enabled(); }

    // Only the reply timer can move the search on: it is armed, or the port is gone,
    // or the bus has taken every sending of the outstanding query, dealt with it, and
    // every answer it sent has reached the program.
    bool waiting_for_tick() const
    {
        if (!timer_enabled())
            return false;
        if (Search_Flow_State == 0 || !serial::port_is_open(RS485_Com_Port_Number))
            return true;
        if (Reply_Pending_Word != Reply_Pending)
            return false;
        if (paced_line)
            return line_quiet();
        // In this order: the frames the bus took, then that it has dealt with all of
        // them, then its answers, so no answer can be under way unseen.
        const std::vector<sim::Frame> frames = bus->frames();
        std::size_t sendings = 0;
        for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
            if (!f->is_query() || uint32_t(f->address()) != Current_Device_Index ||
                uint32_t(f->id()) != Queried_Parameter_Id)
                break;
            ++sendings;
        }
        if (sendings < (Query_Retry_Count >= 2 ? 2u : 1u))
            return false;
        if (!bus->wait_for_frames(frames.size(), 0))
            return false;
        int answers = 0;
        for (int a : processors)
            answers += bus->processor(a).answers;
        return frames_delivered() >= answers;
    }

    // On a paced line a spoiled answer may reach the program in any number of pieces,
    // or none, so its arrival cannot be counted: the outstanding query is given up as
    // the reply timer would, once nothing has moved on the line for a while (no frame
    // at the bus, no callback, no tick). Far longer than any answer takes, so a
    // loaded machine does not tick early; short where no processor can answer.
    bool line_quiet() const
    {
        using namespace std::chrono;
        const auto allowance = bus->has_processor(int(Current_Device_Index)) ? milliseconds(500) : milliseconds(20);
        const std::vector<sim::Frame> frames = bus->frames();
        steady_clock::time_point moved = std::max(last_tick, last_delivery());
        if (!frames.empty())
            moved = std::max(moved, frames.back().when);
        return bus->wait_for_frames(frames.size(), 0) && steady_clock::now() - moved >= allowance;
    }

    // Runs the pressed search to its end. at_tick runs just before each tick, with the
    // panel as the user sees it while the search waits for that tick.
    void run_search(const std::function<void(const Tick &)> &at_tick = {}, int tick_limit = 400)
    {
        if (real_timer) {
            run_search_on_the_real_timer();
            return;
        }
        for (;;) {
            const bool moved = serial::process_events_until([&] { return finished() || waiting_for_tick(); }, 10000);
            ASSERT_TRUE(moved) << "the search stalled in state " << Search_Flow_State << " at id "
                               << Queried_Parameter_Id;
            if (finished())
                return;
            const Tick t{Search_Flow_State, Current_Device_Index, Queried_Parameter_Id};
            ticks.push_back(t);
            if (at_tick)
                at_tick(t);
            ASSERT_LT(int(ticks.size()), tick_limit) << "the search does not end";
            last_tick = std::chrono::steady_clock::now();
            uitest::advance(interval());
        }
    }

    // The reply timer ticks when its interval has run out, whatever is on the line. Once
    // the last processor is read out, the empty addresses after it go by quickly.
    void run_search_on_the_real_timer(int timeout_ms = 60000)
    {
        const int last = processors.empty() ? 0 : *std::max_element(processors.begin(), processors.end());
        const double reply_interval = interval();
        bool hurried = false;
        const bool ended = serial::process_events_until(
            [&] {
                if (!hurried && Search_Flow_State > 2u * uint32_t(last)) {
                    hurried = true;
                    SetCtrlAttribute(connect(), Device_Serach_Connect_Timer, ATTR_INTERVAL, 0.001);
                }
                return finished();
            },
            timeout_ms);
        if (hurried)
            SetCtrlAttribute(connect(), Device_Serach_Connect_Timer, ATTR_INTERVAL, reply_interval);
        ASSERT_TRUE(ended) << "the search did not end: state " << Search_Flow_State << " at id "
                           << Queried_Parameter_Id;
    }

    void search(const std::function<void(const Tick &)> &at_tick = {})
    {
        open_popup();
        choose_simulator_port();
        press_search();
        run_search(at_tick);
    }

    // The queries the bus received, as (address, id).
    std::vector<std::pair<int, int>> queries() const
    {
        std::vector<std::pair<int, int>> out;
        for (const sim::Frame &f : bus->frames())
            if (f.is_query())
                out.emplace_back(f.address(), f.id());
        return out;
    }
    std::vector<int> queried_ids(int address) const
    {
        std::vector<int> out;
        for (const auto &[a, id] : queries())
            if (a == address)
                out.push_back(id);
        return out;
    }
    std::vector<Tick> ticks_at(uint32_t address) const
    {
        std::vector<Tick> out;
        for (const Tick &t : ticks)
            if (t.address == address && t.state != 0)
                out.push_back(t);
        return out;
    }

    // A line paced like 115200 baud, which hands bytes over as they come; set before SetUp.
    bool paced_line = false;
    // The reply timer on the real clock instead of the driver's virtual one.
    bool real_timer = false;
    std::chrono::steady_clock::time_point last_tick;
    temp_dir root;
    std::unique_ptr<sim::Bus> bus;
    std::vector<int> processors;
    std::vector<Tick> ticks;
};

}  // namespace vx46r::testing
