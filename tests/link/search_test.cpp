// The search and read-out end to end: the program against simulated processors
// on a pseudo-terminal, driven as a user drives it.
#include "search_fixture.h"

#include <cstring>
#include <string>
#include <vector>

using namespace vx46r;
using vx46r::testing::Search_Test;
using vx46r::testing::Tick;

namespace {

TEST_F(Search_Test, AnEmptyBusProbesEveryAddressTwiceAndCompletes)
{
    in_application([&] {
        // What line 1 and 2 show while each tick is awaited.
        std::vector<std::pair<std::string, std::string>> shown;
        search([&](const Tick &) { shown.emplace_back(line(1), line(2)); });

        ASSERT_EQ(ticks.size(), 65u) << "the tick that starts it, then two per address";
        EXPECT_EQ(ticks[0].state, 0u);
        for (uint32_t n = 1; n <= 32; ++n) {
            SCOPED_TRACE(n);
            const std::size_t first = 2 * n - 1;
            EXPECT_EQ(ticks[first].state, 2 * n - 1);
            EXPECT_EQ(ticks[first + 1].state, 2 * n - 1);
            EXPECT_EQ(shown[first].first, "Seraching Device " + std::to_string(n) + "#");
            EXPECT_EQ(shown[first].second, "");
            EXPECT_EQ(shown[first + 1].first, "Seraching Device " + std::to_string(n) + "#");
            EXPECT_EQ(shown[first + 1].second, "Seraching Device " + std::to_string(n) + "# Again");
            EXPECT_EQ(queried_ids(int(n)), (std::vector<int>{0, 0}));
        }
        EXPECT_EQ(line(1), "Device Search/Connect is Complete!");
        EXPECT_EQ(line(2), "");
        EXPECT_EQ(line(3), "");
        EXPECT_EQ(line(4), "");
        EXPECT_EQ(progress(), 100);
        EXPECT_EQ(Search_Progress_Percent, 100);
        EXPECT_TRUE(on_connect(Search_Progress_Control).visible);
        EXPECT_EQ(Current_Device_Index, 0u);
        EXPECT_EQ(Queried_Parameter_Id, 0u);
        for (uint32_t n = 1; n <= 32; ++n) {
            EXPECT_EQ(Device_Info_Table[n - 1].Device_Online, 0) << n;
            EXPECT_TRUE(on_main(Device_List).tree.at(n).dimmed) << n;
        }
        EXPECT_EQ(visible_leds(), 0) << "no read-out, no bar";
        // The panel takes input again, but for the other interface.
        EXPECT_FALSE(on_connect(Device_Serach_Connect_Button).dimmed);
        EXPECT_FALSE(on_connect(Device_Connect_Close_Button).dimmed);
        EXPECT_FALSE(on_connect(RS485_Interface_Option).dimmed);
        EXPECT_FALSE(on_connect(RS485_Com_Port_Control).dimmed);
        EXPECT_TRUE(on_connect(Other_Interface_Option).dimmed);
        EXPECT_EQ(uitest::panel(connect()).active_control, Device_Serach_Connect_Button);
        EXPECT_TRUE(uitest::messages().empty());
    });
}

TEST_F(Search_Test, OneProcessorAtThreeIsFoundAndReadOutWithoutATick)
{
    add(3, "Stage");
    bus->set_code(3, Input_Volume_Id, 700);
    in_application([&] {
        search();
        // 1 and 2 each cost two intervals; 3 none at all; 4 to 32 two each again.
        EXPECT_EQ(ticks_at(1).size(), 2u);
        EXPECT_EQ(ticks_at(2).size(), 2u);
        EXPECT_TRUE(ticks_at(3).empty()) << "an accepted answer sends the next query at once";
        EXPECT_EQ(ticks_at(4).size(), 2u);

        std::vector<int> expected;
        for (int id = 0; id <= 662; ++id)
            expected.push_back(id);
        EXPECT_EQ(queried_ids(3), expected);
        // Address 4 is probed right after the last id of 3.
        const auto q = queries();
        std::size_t last = 0;
        for (std::size_t i = 0; i < q.size(); ++i)
            if (q[i] == std::make_pair(3, 662))
                last = i;
        ASSERT_LT(last + 1, q.size());
        EXPECT_EQ(q[last + 1], std::make_pair(4, 0));

        expect_device(3, true, "VX46R", "Stage", "Stage :: 3#");
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[3].Input_Volume_Code, 700u);
        EXPECT_EQ(visible_leds(), 0) << "the bar goes when the read-out ends";
        EXPECT_EQ(line(1), "Device Search/Connect is Complete!");
    });
}

}  // namespace

namespace {

// A read-out that meets a bad answer to id 300 once re-sends that one query and
// goes on; a second bad answer gives the device up, keeps what it read and probes
// the next address. Rejected values come back at once and are asked again once the
// line has fallen quiet; malformed frames wait for the tick, which uses up the query's
// one re-send. Every re-send waits for a quiet line, whatever failed.
TEST_F(Search_Test, ABadAnswerIsAskedAgainOnceAndTwiceGivesTheDeviceUp)
{
    struct Case {
        const char *what;
        sim::Fault_Kind kind;
        int times;
        std::size_t ticks_at_300;
        bool online;
    };
    const Case cases[] = {
        {"rejected once", sim::Fault_Kind::out_of_range, 1, 0, true},
        {"rejected twice", sim::Fault_Kind::out_of_range, 2, 0, false},
        {"malformed once", sim::Fault_Kind::malformed, 1, 1, true},
        {"malformed twice", sim::Fault_Kind::malformed, 2, 2, false},
    };
    add(3, "Stage");
    bus->set_code(3, Input_Volume_Id, 700);
    // The queries of processor 3 whose re-send waited for a quiet line.
    std::vector<uint32_t> waited;
    serial::observe_quiet_waits([&](int) {
        if (Current_Device_Index == 3)
            waited.push_back(Queried_Parameter_Id);
    });
    in_application([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            bus->clear_frames();
            ticks.clear();
            waited.clear();
            sim::Fault fault;
            fault.kind = c.kind;
            fault.id = 300;
            fault.times = c.times;
            bus->inject(3, fault);
            search();

            const std::vector<int> ids = queried_ids(3);
            ASSERT_GE(ids.size(), 302u);
            EXPECT_EQ(ids[299], 299);
            EXPECT_EQ(ids[300], 300);
            EXPECT_EQ(ids[301], 300) << "asked again";
            EXPECT_EQ(ids.size(), c.online ? 664u : 302u);
            const std::vector<Tick> at3 = ticks_at(3);
            EXPECT_EQ(at3.size(), c.ticks_at_300);
            for (const Tick &t : at3)
                EXPECT_EQ(t.id, 300u);
            EXPECT_EQ(waited, std::vector<uint32_t>{300}) << "the one re-send, and only it, waits for a quiet line";

            if (c.online)
                expect_device(3, true, "VX46R", "Stage", "Stage :: 3#");
            else
                expect_device(3, false, "Device 3#", "Device 3#", "Device 3#");
            EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[3].Input_Volume_Code, 700u) << "read before it failed";
            EXPECT_EQ(queried_ids(4), (std::vector<int>{0, 0})) << "the next address is probed";
            EXPECT_EQ(visible_leds(), 0);
            EXPECT_EQ(line(1), "Device Search/Connect is Complete!");
            bus->clear_faults(3);
            ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        }
    });
}

TEST_F(Search_Test, AProcessorThatFallsSilentGoesOfflineAndKeepsWhatWasRead)
{
    add(3, "Stage");
    bus->set_code(3, Input_Volume_Id, 700);                 // read before it stops
    bus->set_code(3, Output_Polarity_Id, Switch_Word_Set);  // never read
    bus->set_name(3, "Stage");
    // The probe, the name and ids 2 to 99 are answered; id 100 is not.
    bus->fall_silent_after(3, 100);
    in_application([&] {
        Device_Info_Table[2].Device_Changed_Mark = Changed_Mark_Value;
        search();
        const std::vector<Tick> at3 = ticks_at(3);
        ASSERT_EQ(at3.size(), 2u);
        EXPECT_EQ(at3[0].id, 100u);
        EXPECT_EQ(at3[1].id, 100u);
        expect_device(3, false, "Device 3#", "Device 3#", "Device 3#");
        EXPECT_EQ(Device_Info_Table[2].Device_Changed_Mark, 0u);
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[3].Input_Volume_Code, 700u);
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[3].Output_Polarity_Code, Switch_Word_Clear)
            << "the factory value stays where nothing was read";
        EXPECT_EQ(queried_ids(4), (std::vector<int>{0, 0}));
    });
}

// LED k lights while min(count, 34) >= k; the count runs 1, 2, ... 34, 0, 1 over the
// answers. Answers that do not come hold the read-out still to look at the bar.
TEST_F(Search_Test, TheLedBarFillsEmptiesAtTheThirtyFifthAnswerAndGoesAtTheEnd)
{
    add(1);
    for (int id : {35, 36, 37}) {
        sim::Fault missing;
        missing.id = id;
        missing.times = 1;
        bus->inject(1, missing);
    }
    in_application([&] {
        std::vector<std::pair<uint32_t, int>> lit;   // (outstanding id, lit LEDs)
        std::vector<int> shown;
        search([&](const Tick &t) {
            if (t.address == 1 && t.state == 2) {
                lit.emplace_back(t.id, lit_leds());
                shown.push_back(visible_leds());
            }
        });
        EXPECT_EQ(lit, (std::vector<std::pair<uint32_t, int>>{{35, 34}, {36, 0}, {37, 1}}));
        EXPECT_EQ(shown, (std::vector<int>{34, 34, 34}));
        EXPECT_EQ(visible_leds(), 0);
        EXPECT_EQ(lit_leds(), 0);
        EXPECT_EQ(Sync_LED_Count, 0u);
    });
}

TEST_F(Search_Test, ProgressFollowsTheStateAndEndsAtOneHundred)
{
    add(1);
    add(32);
    // Missing answers hold the search at the moments looked at.
    for (auto [address, id] : {std::pair{1, 0}, std::pair{1, 5}, std::pair{32, 5}}) {
        sim::Fault missing;
        missing.id = id;
        missing.times = 1;
        bus->inject(address, missing);
    }
    in_application([&] {
        std::vector<std::pair<uint32_t, int>> seen;   // (state, percent shown)
        search([&](const Tick &t) {
            if (t.state != 0 && (seen.empty() || seen.back().first != t.state))
                seen.emplace_back(t.state, progress());
        });
        ASSERT_GE(seen.size(), 4u);
        EXPECT_EQ(seen[0], std::make_pair(1u, 0)) << "address 1 probed";
        EXPECT_EQ(seen[1], std::make_pair(2u, 3)) << "address 1 read out";
        EXPECT_EQ(seen[2], std::make_pair(3u, 4)) << "address 2 probed";
        EXPECT_EQ(seen.back(), std::make_pair(64u, 98)) << "address 32 read out";
        EXPECT_EQ(progress(), 100);
    });
}

TEST_F(Search_Test, CloseIsRefusedWhileSearchingAndTheSearchGoesOn)
{
    add(2);
    in_application([&] {
        bool tried = false;
        search([&](const Tick &t) {
            if (tried || t.state != 1)
                return;
            tried = true;
            EXPECT_FALSE(uitest::press(connect(), Device_Connect_Close_Button)) << "dimmed while searching";
            EXPECT_FALSE(uitest::press(connect(), Device_Serach_Connect_Button));
            EXPECT_FALSE(uitest::choose(connect(), RS485_Com_Port_Control, 0));
            EXPECT_TRUE(on_connect(RS485_Interface_Option).dimmed);
            EXPECT_TRUE(on_connect(Other_Interface_Option).dimmed);
            // Should the button take a press anyway, it refuses with the warning.
            Device_Serach_Connect_CallBack(connect(), Device_Connect_Close_Button, EVENT_COMMIT, nullptr, 0, 0);
            ASSERT_EQ(uitest::messages().size(), 1u);
            EXPECT_EQ(uitest::messages()[0].title, "Warning!");
            EXPECT_EQ(uitest::messages()[0].text,
                      "The System is Seraching and connecting to the device.\n"
                      "Please wait for the operation to complete.");
            EXPECT_TRUE(uitest::shown(connect()));
            // Its close box does nothing either.
            uitest::close_panel(connect());
            EXPECT_TRUE(uitest::shown(connect()));
        });
        EXPECT_TRUE(tried);
        EXPECT_EQ(Device_Info_Table[1].Device_Online, 1) << "the search went on";
        EXPECT_TRUE(uitest::shown(connect()));
    });
}

TEST_F(Search_Test, ClosingReopensTheChosenPortAndRemovesThePopup)
{
    in_application([&] {
        open_popup();
        ASSERT_EQ(RS485_Com_Port_Number, 17);
        EXPECT_FALSE(serial::port_is_open(17)) << "the listing closed it";
        ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        EXPECT_TRUE(serial::port_is_open(17));
        EXPECT_EQ(std::string(serial::port_device(17)), bus->port_path());
        EXPECT_FALSE(uitest::shown(connect()));
        EXPECT_TRUE(uitest::popups().empty());

        // A port picked in the list but not searched is not the one Close opens.
        sim::Bus_Options o;
        o.paced = false;
        o.publish_com = 18;
        sim::Bus other(o);
        ASSERT_TRUE(other.ok()) << other.error();
        open_popup();
        ASSERT_EQ(on_connect(RS485_Com_Port_Control).items.size(), 2u);
        ASSERT_TRUE(uitest::choose(connect(), RS485_Com_Port_Control, 1)) << uitest::why();
        ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        EXPECT_TRUE(serial::port_is_open(17));
        EXPECT_FALSE(serial::port_is_open(18));
        CloseCom(17);
    });

    // With no port chosen it only closes.
    bus.reset();
    close_every_port();
    in_application([&] {
        open_popup();
        ASSERT_EQ(RS485_Com_Port_Number, 0);
        ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        EXPECT_FALSE(uitest::shown(connect()));
        for (int port = 1; port <= 20; ++port)
            EXPECT_FALSE(serial::port_is_open(port)) << port;
    });
}

TEST_F(Search_Test, SerachConnectNeedsTheRs485InterfaceAndAPort)
{
    in_application([&] {
        open_popup();
        // The other interface: nothing happens at all.
        uitest::clear_records();
        Device_Serach_Connect_CallBack(connect(), Other_Interface_Option, EVENT_COMMIT, nullptr, 0, 0);
        EXPECT_EQ(RS485_Interface_Selected, 0);
        EXPECT_EQ(on_connect(Other_Interface_Option).on, 1);
        EXPECT_EQ(on_connect(RS485_Interface_Option).on, 0);
        EXPECT_TRUE(on_connect(RS485_Com_Port_Control).dimmed);
        ASSERT_TRUE(uitest::press(connect(), Device_Serach_Connect_Button)) << uitest::why();
        EXPECT_TRUE(uitest::messages().empty());
        EXPECT_FALSE(timer_enabled());
        EXPECT_FALSE(serial::port_is_open(17));
        EXPECT_FALSE(on_connect(Device_Serach_Connect_Button).dimmed);

        ASSERT_TRUE(uitest::click(connect(), RS485_Interface_Option)) << uitest::why();
        EXPECT_EQ(RS485_Interface_Selected, 1);
        EXPECT_EQ(on_connect(RS485_Interface_Option).on, 1);
        EXPECT_EQ(on_connect(Other_Interface_Option).on, 0);
        EXPECT_FALSE(on_connect(RS485_Com_Port_Control).dimmed);
    });

    // No port at all: the list stays empty, Serach/Connect shows the port error and
    // the port stays closed.
    bus.reset();
    close_every_port();
    in_application([&] {
        open_popup();
        ASSERT_TRUE(on_connect(RS485_Com_Port_Control).items.empty());
        uitest::clear_records();
        ASSERT_TRUE(uitest::press(connect(), Device_Serach_Connect_Button)) << uitest::why();
        ASSERT_EQ(uitest::messages().size(), 1u);
        EXPECT_EQ(uitest::messages()[0].title, "Error!");
        EXPECT_EQ(uitest::messages()[0].text, "The system did not find a valid RS485 communication port!\n");
        EXPECT_FALSE(timer_enabled());
        EXPECT_FALSE(on_connect(Device_Serach_Connect_Button).dimmed);
        for (int port = 1; port <= 20; ++port)
            EXPECT_FALSE(serial::port_is_open(port)) << port;
    });
}

}  // namespace
