// Program writes raise no event; each user action raises exactly its events, whether
// it comes through the test seam or through the real Qt widget.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>

#include "test_panel.h"

namespace vx46r::testing {
namespace {

using uitest::control;

// One write by the program and how to tell that it took hold. write returns a status, where a
// negative number is failure; took_effect looks at the model through control(), so a write that
// silently did nothing cannot pass as one that raised no event.
struct write_case {
    const char *what;
    std::function<int(int panel)> write;
    std::function<bool(int panel)> took_effect;
};

TEST_F(test_panel, ProgramWritesRaiseNoEvent)
{
    // The plot case captures these arrays by reference, so they have to live in the test body
    // until the loop below has run it.
    const double xs[] = {20, 200, 2000}, ys[] = {0, 1, 2};
    // The cases run in order on one panel, and some lean on earlier ones: the list grows to 3
    // entries at the insert and is back at 2 after the delete. MakePoint takes column then row,
    // counted from 1, while cells is indexed row first from 0, so MakePoint(2, 3) is cells[2][1].
    const std::vector<write_case> cases = {
        {"numeric value", [](int p) { return SetCtrlVal(p, Gain, 3.5); },
         [](int p) { return control(p, Gain).number == 3.5; }},
        {"numeric through the value attribute", [](int p) { return SetCtrlAttribute(p, Gain, ATTR_CTRL_VAL, -2.0); },
         [](int p) { return control(p, Gain).number == -2.0; }},
        {"ring by value", [](int p) { return SetCtrlVal(p, Kind, 30); },
         [](int p) { return control(p, Kind).index == 2; }},
        {"ring by index attribute", [](int p) { return SetCtrlAttribute(p, Kind, ATTR_CTRL_INDEX, 0); },
         [](int p) { return control(p, Kind).index == 0; }},
        {"list by index", [](int p) { return SetCtrlIndex(p, Ports, 1); },
         [](int p) { return control(p, Ports).index == 1; }},
        {"list entry inserted", [](int p) { return InsertListItem(p, Ports, 0, "COM9", 9); },
         [](int p) { return control(p, Ports).items.size() == 3; }},
        {"list entry deleted", [](int p) { return DeleteListItem(p, Ports, 0, 1); },
         [](int p) { return control(p, Ports).items.size() == 2; }},
        {"slider by index", [](int p) { return SetCtrlAttribute(p, Freq, ATTR_CTRL_INDEX, 3); },
         [](int p) { return control(p, Freq).number == 40; }},
        {"toggle on", [](int p) { return SetCtrlVal(p, Mute, 1); }, [](int p) { return control(p, Mute).on == 1; }},
        {"led on", [](int p) { return SetCtrlVal(p, Online, 1); }, [](int p) { return control(p, Online).on == 1; }},
        {"text", [](int p) { return SetCtrlVal(p, Name, "Stage"); },
         [](int p) { return control(p, Name).text == "Stage"; }},
        {"text message", [](int p) { return SetCtrlVal(p, Status, "busy"); },
         [](int p) { return control(p, Status).text == "busy"; }},
        {"picture button state", [](int p) { return SetCtrlVal(p, Polarity, 1); },
         [](int p) { return control(p, Polarity).on == 1; }},
        {"picture button image", [](int p) { return SetCtrlAttribute(p, Polarity, ATTR_IMAGE_FILE, "ICO\\Output Negative.ico"); },
         [](int p) { return control(p, Polarity).image == "ICO\\Output Negative.ico"; }},
        {"picture image", [](int p) { DisplayImageFile(p, Icon, "ICO\\Notch.ico"); return 0; },
         [](int p) { return control(p, Icon).image == "ICO\\Notch.ico"; }},
        {"table cell", [](int p) { return SetTableCellVal(p, Coeffs, MakePoint(2, 3), 0.125); },
         [](int p) { return control(p, Coeffs).cells[2][1] == 0.125; }},
        {"active tree item", [](int p) { return SetActiveTreeItem(p, Devices, 1, 0); },
         [](int p) { return control(p, Devices).active == 1; }},
        {"tree item label", [](int p) { return SetTreeItemAttribute(p, Devices, 2, ATTR_LABEL_TEXT, "02 :: Hall"); },
         [](int p) { return control(p, Devices).tree[2].label == "02 :: Hall"; }},
        {"tree item selected", [](int p) { return SetTreeItemAttribute(p, Devices, 1, ATTR_SELECTED, 1); },
         [](int p) { return control(p, Devices).tree[1].selected; }},
        {"timer reset and enabled", [](int p) { ResetTimer(p, Tick); return SetCtrlAttribute(p, Tick, ATTR_ENABLED, 1); },
         [](int p) { return control(p, Tick).enabled; }},
        {"plot", [&](int p) { return PlotXY(p, Curve, xs, ys, 3, VAL_DOUBLE, VAL_DOUBLE, VAL_FAT_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED); },
         [](int p) { return control(p, Curve).graph->plots.size() == 1; }},
        {"cursor", [](int p) { return SetGraphCursor(p, Curve, 1, 1000, -3); },
         [](int p) { return control(p, Curve).graph->cursors.at(1).x == 1000; }},
        {"label", [](int p) { return SetCtrlAttribute(p, Go, ATTR_LABEL_TEXT, "Start"); },
         [](int p) { return control(p, Go).label == "Start"; }},
        {"dimmed", [](int p) { return SetCtrlAttribute(p, Name, ATTR_DIMMED, 1); },
         [](int p) { return control(p, Name).dimmed; }},
        {"hidden", [](int p) { return SetCtrlAttribute(p, Gain, ATTR_VISIBLE, 0); },
         [](int p) { return !control(p, Gain).visible; }},
        {"focus", [](int p) { return SetActiveCtrl(p, Ports); },
         [](int p) { return uitest::panel(p).active_control == Ports; }},
    };
    for (const auto &c : cases) {
        EXPECT_GE(c.write(panel), 0) << c.what;
        // Let queued signals arrive before looking; an event raised late would otherwise be missed
        // here or charged to the next case.
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.took_effect(panel)) << c.what;
        EXPECT_TRUE(calls().empty()) << c.what << " called a callback";
        EXPECT_TRUE(uitest::events().empty()) << c.what << " raised an event";
        calls().clear();
        s.clear_records();
    }
}

// One thing the user does, the callback calls it has to cause, in order, and a check of the state
// afterwards. The seam test and the widget test share it; an empty expected list means that
// nothing may be reported, and result may be null where there is no state to look at.
struct action_case {
    const char *what;
    std::function<bool(uitest::session &, int panel)> act;
    // The fields run panel, control, event and two event data. For a table the data are row and
    // column, so MakePoint(2, 3) gives 3, 2; for a tree the second is the item's index. A menu
    // item comes with event -1 and the close box with control 0.
    std::vector<call> expected;   // panel filled in at run time
    std::function<bool(int panel)> result;
};

std::vector<call> with_panel(std::vector<call> c, int panel)
{
    for (auto &x : c)
        x.panel = panel;
    return c;
}

TEST_F(test_panel, UserActionsRaiseExactlyTheirEvents)
{
    auto value = [](int p, int id) {
        double v = 0;
        GetCtrlVal(p, id, &v);
        return v;
    };
    // Values carry over from case to case: 3.5 is entered first, and the refused 99 has to leave
    // it. Choices are given by index and read back as values, so ring entry 2 reads 30 and slider
    // position 3 reads 40. A drag reports each position it passes and commits once, at its end;
    // for {1, 2, 3} that is three EVENT_VAL_CHANGED and one EVENT_COMMIT.
    const std::vector<action_case> cases = {
        {"numeric entered", [](auto &s, int p) { return s.enter_number(p, Gain, 3.5); },
         {{0, Gain, EVENT_COMMIT, 0, 0}}, [&](int p) { return value(p, Gain) == 3.5; }},
        {"numeric beyond its range is not reported and keeps its value", [](auto &s, int p) { return s.enter_number(p, Gain, 99); },
         {}, [&](int p) { return value(p, Gain) == 3.5; }},
        {"ring choice", [](auto &s, int p) { return s.choose(p, Kind, 2); },
         {{0, Kind, EVENT_COMMIT, 0, 0}}, [&](int p) { return value(p, Kind) == 30; }},
        {"list choice", [](auto &s, int p) { return s.choose(p, Ports, 1); },
         {{0, Ports, EVENT_COMMIT, 0, 0}}, [&](int p) { return value(p, Ports) == 2; }},
        {"slider dragged over three positions", [](auto &s, int p) { return s.drag_slider(p, Freq, {1, 2, 3}); },
         {{0, Freq, EVENT_VAL_CHANGED, 0, 0}, {0, Freq, EVENT_VAL_CHANGED, 0, 0}, {0, Freq, EVENT_VAL_CHANGED, 0, 0},
          {0, Freq, EVENT_COMMIT, 0, 0}},
         [&](int p) { return value(p, Freq) == 40; }},
        {"toggle clicked", [](auto &s, int p) { return s.click(p, Mute); },
         {{0, Mute, EVENT_COMMIT, 0, 0}}, [&](int p) { return value(p, Mute) == 1; }},
        {"command pressed", [](auto &s, int p) { return s.press(p, Go); }, {{0, Go, EVENT_COMMIT, 0, 0}}, nullptr},
        {"picture button clicked", [](auto &s, int p) { return s.click(p, Polarity); },
         {{0, Polarity, EVENT_COMMIT, 0, 0}}, [&](int p) { return value(p, Polarity) == 1; }},
        {"text entered", [](auto &s, int p) { return s.enter_text(p, Name, "Hall"); },
         {{0, Name, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Name).text == "Hall"; }},
        {"tree item chosen", [](auto &s, int p) { return s.choose_tree_item(p, Devices, 2); },
         {{0, Devices, EVENT_COMMIT, 0, 2}},
         [](int p) { int item = -1; GetActiveTreeItem(p, Devices, &item); return item == 2; }},
        {"dimmed tree item chosen like any other",
         [](auto &s, int p) { SetTreeItemAttribute(p, Devices, 1, ATTR_DIMMED, 1); return s.choose_tree_item(p, Devices, 1); },
         {{0, Devices, EVENT_COMMIT, 0, 1}},
         [](int p) { int item = -1; GetActiveTreeItem(p, Devices, &item); return item == 1; }},
        {"table cell edited", [](auto &s, int p) { return s.edit_cell(p, Coeffs, MakePoint(2, 3), 0.25); },
         {{0, Coeffs, EVENT_COMMIT, 3, 2}},
         [](int p) { double v = 0; GetTableCellVal(p, Coeffs, MakePoint(2, 3), &v); return v == 0.25; }},
        {"menu item chosen", [](auto &s, int p) { return s.choose_menu_item(p, Test_Save); },
         {{0, Test_Save, -1, 0, 0}}, nullptr},
        {"close box", [](auto &s, int p) { return s.close_panel(p); }, {{0, 0, EVENT_CLOSE, 0, 0}},
         [](int p) { return uitest::shown(p); }},
    };
    for (const auto &c : cases) {
        calls().clear();
        s.clear_records();
        // act returns true when the user could carry out the action, even if the value was then
        // refused, as with 99. A false here stops the test, since later cases may build on the
        // state this one leaves.
        ASSERT_TRUE(c.act(s, panel)) << c.what << ": " << s.why();
        EXPECT_EQ(calls(), with_panel(c.expected, panel)) << c.what;
        EXPECT_EQ(s.events().size(), c.expected.size()) << c.what;
        if (c.result) {
            EXPECT_TRUE(c.result(panel)) << c.what;
        }
    }
}

TEST_F(test_panel, ActionsAUserCannotTakeAreRefused)
{
    // The popup is loaded but not displayed, which the "panel not shown" case needs; InstallPopup
    // puts it up later, inside the table.
    const int popup = LoadPanel(0, file.c_str(), 2);
    ASSERT_GT(popup, 0);
    // These are program writes, so they add nothing to calls(), which has to be empty after the
    // refusals.
    SetCtrlAttribute(panel, Name, ATTR_DIMMED, 1);
    SetCtrlAttribute(panel, Go, ATTR_VISIBLE, 0);
    // The order of the cases matters: InstallPopup runs in the last but one, and from then on the
    // main panel is refused, the close box included. Bounds are tried just past the end: the ring
    // has entries 0 to 2 and the slider positions 0 to 3, so 3 and 4 are the first that do not
    // exist.
    const struct {
        const char *what;
        std::function<bool()> act;
        const char *reason;
    } cases[] = {
        {"dimmed control", [&] { return s.enter_text(panel, Name, "x"); }, "dimmed"},
        {"hidden control", [&] { return s.press(panel, Go); }, "hidden"},
        {"no such control", [&] { return s.press(panel, 99); }, "no control"},
        {"another kind", [&] { return s.choose(panel, Gain, 0); }, "cannot be"},
        {"ring entry out of range", [&] { return s.choose(panel, Kind, 3); }, "no entry 3"},
        {"slider position out of range", [&] { return s.drag_slider(panel, Freq, {1, 4}); }, "no entry 4"},
        {"cell outside the table", [&] { return s.edit_cell(panel, Coeffs, MakePoint(3, 1), 1); }, "no cell"},
        {"indicator", [&] { return s.enter_number(panel, Meter, 5); }, "indicator"},
        {"dimmed menu item", [&] { return s.choose_menu_item(panel, Test_Off); }, "dimmed"},
        {"panel not shown", [&] { return s.press(popup, 1); }, "not shown"},
        {"panel behind a popup", [&] { InstallPopup(popup); return s.click(panel, Mute); }, "behind popup"},
        {"close box behind a popup", [&] { return s.close_panel(panel); }, "behind popup"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(c.act()) << c.what;
        EXPECT_NE(s.why().find(c.reason), std::string::npos) << c.what << ": " << s.why();
    }
    // No callback ran in the refused cases. For the drag to {1, 4} this means that the valid
    // position 1 was not reported before 4 was turned down.
    EXPECT_TRUE(calls().empty());
    // The popup itself takes input.
    EXPECT_TRUE(s.press(popup, 1)) << s.why();
    EXPECT_EQ(calls(), (std::vector<call>{{popup, 1, EVENT_COMMIT, 0, 0}}));
}

// Selects a spin box's text, types over it key by key and presses Enter.
bool type_into(QWidget *box, const char *text)
{
    auto *edit = box->findChild<QLineEdit *>();
    if (!edit)
        return false;
    // With the old text selected the first key replaces it; otherwise the new digits would be
    // inserted into the old number.
    edit->selectAll();
    for (const QChar ch : QString::fromUtf8(text)) {
        // Key code 0 with the character as the event's text allows characters that have no key of
        // their own, such as the printed minus U+2212.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    return true;
}

// The text as displayed, which may be rounded, as against the number held; empty when the widget
// has no line edit.
QString shown_text(QWidget *box)
{
    auto *edit = box->findChild<QLineEdit *>();
    return edit ? edit->text() : QString();
}

// The same events when the user works the real widgets.
TEST_F(test_panel, RealWidgetsRaiseTheSameEvents)
{
    auto widget = [&](int id) { return control(panel, id).widget; };
    const uitest::panel_state &p = uitest::panel(panel);
    // Gain's value runs through the first cases: 2.5 is set, 50 and -13 are refused and leave it,
    // the printed minus gives -6, and one arrow step of 0.5 gives -5.5. The combo box case emits
    // activated, the signal Qt keeps for choices by the user. Table items count from 0 here, and
    // the callback gets item(2, 1) as row 3, column 2.
    const std::vector<action_case> cases = {
        {"spin box value", [&](auto &, int) { static_cast<QDoubleSpinBox *>(widget(Gain))->setValue(2.5); return true; },
         {{0, Gain, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Gain).number == 2.5; }},
        // Typed and entered: beyond the range (-12 to 12) nothing is reported and the box
        // shows its value again; the minus the panels print is a minus.
        {"spin box typed beyond its range", [&](auto &, int) { return type_into(widget(Gain), "50"); }, {},
         [&](int p) { return control(p, Gain).number == 2.5 && shown_text(widget(Gain)) == "2.5"; }},
        {"spin box typed below its range", [&](auto &, int) { return type_into(widget(Gain), "-13"); }, {},
         [&](int p) { return control(p, Gain).number == 2.5 && shown_text(widget(Gain)) == "2.5"; }},
        {"indicator typed into", [&](auto &, int) { return type_into(widget(Meter), "50"); }, {},
         [&](int p) { return control(p, Meter).number == 0 && shown_text(widget(Meter)) == "0"; }},
        {"spin box typed with a printed minus", [&](auto &, int) { return type_into(widget(Gain), "\u22126"); },
         {{0, Gain, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Gain).number == -6; }},
        {"spin box arrow step", [&](auto &, int) { QTest::keyClick(widget(Gain), Qt::Key_Up); return true; },
         {{0, Gain, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Gain).number == -5.5; }},
        // A step finer than the box shows moves the value held by exactly one increment
        // each press; taken at the precision shown, it would not move at all.
        {"spin box step finer than it shows",
         [&](auto &, int p) {
             // Three steps of 0.05 take -5.5 to -5.45, -5.4 and -5.35. The result is compared with
             // ==, so no binary residue of repeated addition may be left; the box, with one
             // decimal, rounds -5.35 away from zero to -5.4. Setting the increment is a program
             // write and adds no event.
             SetCtrlAttribute(p, Gain, ATTR_INCR_VALUE, 0.05);
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(widget(Gain), Qt::Key_Up);
             return true;
         },
         {{0, Gain, EVENT_COMMIT, 0, 0}, {0, Gain, EVENT_COMMIT, 0, 0}, {0, Gain, EVENT_COMMIT, 0, 0}},
         [&](int p) { return control(p, Gain).number == -5.35 && shown_text(widget(Gain)) == "-5.4"; }},
        {"combo box choice", [&](auto &, int) { emit static_cast<QComboBox *>(widget(Kind))->activated(0); return true; },
         {{0, Kind, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Kind).index == 0; }},
        {"list row", [&](auto &, int) { static_cast<QListWidget *>(widget(Ports))->setCurrentRow(1); return true; },
         {{0, Ports, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Ports).index == 1; }},
        {"slider drag",
         [&](auto &, int) {
             auto *sl = widget(Freq)->findChild<QSlider *>();
             // While the slider is held down its moves count as one drag: positions 1 and 2 each
             // give EVENT_VAL_CHANGED, and the commit waits for the release.
             sl->setSliderDown(true);
             sl->setValue(1);
             sl->setValue(2);
             // Letting go emits sliderReleased, the end of the drag, and position 2, which is
             // 31.5, is committed. The next case moves the slider without holding it, so the
             // change and its commit come together.
             sl->setSliderDown(false);
             return true;
         },
         {{0, Freq, EVENT_VAL_CHANGED, 0, 0}, {0, Freq, EVENT_VAL_CHANGED, 0, 0}, {0, Freq, EVENT_COMMIT, 0, 0}},
         [](int p) { return control(p, Freq).number == 31.5; }},
        {"slider key step", [&](auto &, int) { widget(Freq)->findChild<QSlider *>()->setValue(3); return true; },
         {{0, Freq, EVENT_VAL_CHANGED, 0, 0}, {0, Freq, EVENT_COMMIT, 0, 0}},
         [](int p) { return control(p, Freq).number == 40; }},
        {"toggle button", [&](auto &, int) { static_cast<QPushButton *>(widget(Mute))->click(); return true; },
         {{0, Mute, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Mute).on == 1; }},
        {"command button", [&](auto &, int) { static_cast<QPushButton *>(widget(Go))->click(); return true; },
         {{0, Go, EVENT_COMMIT, 0, 0}}, nullptr},
        {"picture button", [&](auto &, int) { static_cast<QToolButton *>(widget(Polarity))->click(); return true; },
         {{0, Polarity, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Polarity).on == 1; }},
        {"line edit",
         [&](auto &, int) {
             auto *e = static_cast<QLineEdit *>(widget(Name));
             // setText clears the line edit's modified flag, so the flag is set again afterwards
             // to look like typing. The next case emits editingFinished without setting it, and
             // nothing may be reported, as when the focus merely leaves the box.
             e->setText("Club");
             e->setModified(true);
             emit e->editingFinished();
             return true;
         },
         {{0, Name, EVENT_COMMIT, 0, 0}}, [](int p) { return control(p, Name).text == "Club"; }},
        {"line edit left unchanged", [&](auto &, int) { emit static_cast<QLineEdit *>(widget(Name))->editingFinished(); return true; },
         {}, nullptr},
        {"table cell", [&](auto &, int) { static_cast<QTableWidget *>(widget(Coeffs))->item(2, 1)->setText("0.5"); return true; },
         {{0, Coeffs, EVENT_COMMIT, 3, 2}}, [](int p) { return control(p, Coeffs).cells[2][1] == 0.5; }},
        {"table cell that is no number", [&](auto &, int) { static_cast<QTableWidget *>(widget(Coeffs))->item(0, 0)->setText("abc"); return true; },
         {}, [](int p) { return control(p, Coeffs).cells[0][0] == 0; }},
        {"tree item click",
         [&](auto &, int) {
             auto *t = static_cast<QTreeWidget *>(widget(Devices));
             emit t->itemClicked(t->topLevelItem(1), 0);
             return true;
         },
         {{0, Devices, EVENT_COMMIT, 0, 1}}, [](int p) { return control(p, Devices).active == 1; }},
        {"menu action", [&](auto &, int) { p.menu_items.at(0).action->trigger(); return true; },
         {{0, Test_Save, -1, 0, 0}}, nullptr},
        {"window close box", [&](auto &, int) { p.window->close(); return true; }, {{0, 0, EVENT_CLOSE, 0, 0}},
         [](int p) { return uitest::shown(p); }},
    };
    for (const auto &c : cases) {
        calls().clear();
        c.act(s, panel);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls(), with_panel(c.expected, panel)) << c.what;
        if (c.result) {
            EXPECT_TRUE(c.result(panel)) << c.what;
        }
    }
}

// A dimmed item is chosen by a real click and by the arrow keys as any other; the
// active item is drawn apart from items marked selected earlier, a dimmed one greyer.
TEST_F(test_panel, DimmedTreeItemsAreChosenByMouseAndKeysAndTheActiveOneStandsApart)
{
    auto *tree = static_cast<QTreeWidget *>(control(panel, Devices).widget);
    // Items 1 and 2 are both dimmed and 2 is also marked selected, while 0 is left as loaded and
    // serves as the plain item for comparison.
    SetTreeItemAttribute(panel, Devices, 1, ATTR_DIMMED, 1);
    SetTreeItemAttribute(panel, Devices, 2, ATTR_DIMMED, 1);
    SetTreeItemAttribute(panel, Devices, 2, ATTR_SELECTED, 1);
    // True if the calls since the last clear are exactly one commit carrying this item and the
    // panel also reports it as active.
    auto chosen = [&](int item) {
        int active = -1;
        GetActiveTreeItem(panel, Devices, &active);
        return calls() == with_panel({{0, Devices, EVENT_COMMIT, 0, item}}, panel) && active == item;
    };

    calls().clear();
    // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to
    // the tree widget.
    const QRect at = tree->visualItemRect(tree->topLevelItem(2));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    EXPECT_TRUE(chosen(2)) << "click on a dimmed item";
    calls().clear();
    // Moves up from item 2, which the click made current, to item 1; the calls were cleared so
    // that the key's commit is counted by itself.
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_TRUE(chosen(1)) << "arrow key onto a dimmed item";

    // Now 1 and 2 are both dimmed and both marked selected and differ in being active, so the font
    // and background checks below test that difference alone.
    SetTreeItemAttribute(panel, Devices, 1, ATTR_SELECTED, 1);
    const QTreeWidgetItem *active = tree->topLevelItem(1), *earlier = tree->topLevelItem(2),
                          *live = tree->topLevelItem(0);
    EXPECT_TRUE(active->font(0).bold());
    EXPECT_FALSE(earlier->font(0).bold());
    EXPECT_NE(active->background(0).color(), earlier->background(0).color());
    EXPECT_NE(earlier->background(0).style(), Qt::NoBrush) << "an earlier choice keeps its mark";
    EXPECT_EQ(live->background(0).style(), Qt::NoBrush);
    // Greyer is measured as lower contrast of the text against the tree's base colour, which works
    // in light and dark palettes alike.
    EXPECT_GT(ui::contrast_ratio(live->foreground(0).color(), tree->palette().color(QPalette::Base)),
              ui::contrast_ratio(earlier->foreground(0).color(), tree->palette().color(QPalette::Base)))
        << "a dimmed item reads greyer";
    // Dimming must not clear Qt::ItemIsEnabled: Qt does not let the user choose a disabled item by
    // click or arrow key.
    EXPECT_TRUE(active->flags() & Qt::ItemIsEnabled);
}

TEST_F(test_panel, CallbacksSeeTheNewValueWhenCalled)
{
    // A callback reads the control it was called for: the model must change first.
    static double seen = 0;
    // Both variables are static so that the lambda can use them without a capture; with one it
    // could not turn into the plain function pointer that the unary plus makes of it. -1 is no
    // valid index, so a callback that never ran would show.
    static int seen_index = -1;
    s.bind("Test_Ctrl_CallBack", +[](int p, int c, int, void *, int, int) {
        if (c == Gain)
            GetCtrlVal(p, c, &seen);
        if (c == Freq)
            GetCtrlAttribute(p, c, ATTR_CTRL_INDEX, &seen_index);
        return 0;
    });
    // Names are resolved when a panel is loaded, so a fresh panel is needed to pick up the
    // function just bound.
    const int p2 = LoadPanel(0, file.c_str(), 1);
    DisplayPanel(p2);
    ASSERT_TRUE(s.enter_number(p2, Gain, -4.5));
    EXPECT_EQ(seen, -4.5);
    ASSERT_TRUE(s.drag_slider(p2, Freq, {2}));
    EXPECT_EQ(seen_index, 2);
}

int set_back_calls = 0;
int Set_Back_CallBack(int p, int c, int event, void *, int, int)
{
    // As an editor refusing a value does: put the stored one back, mirror it elsewhere.
    ++set_back_calls;
    // Entered for a commit of Gain alone. Should one of these writes raise an event, the callback
    // would run again and set_back_calls would pass 1; a commit raised by the write to Gain would
    // go round without end.
    if (c == Gain && event == EVENT_COMMIT) {
        SetCtrlVal(p, Gain, 0.0);
        SetCtrlVal(p, Name, "refused");
        SetCtrlIndex(p, Kind, 0);
    }
    return 0;
}

TEST_F(test_panel, WritesFromInsideACallbackRaiseNothing)
{
    s.bind("Test_Ctrl_CallBack", &Set_Back_CallBack);
    const int p = LoadPanel(0, file.c_str(), 1);
    DisplayPanel(p);
    auto *box = static_cast<QDoubleSpinBox *>(control(p, Gain).widget);
    set_back_calls = 0;
    // The chain is setValue, the widget's signal, the callback, and SetCtrlVal back onto the same
    // spin box while its signal is still being handled. The user's 4.0 must not win over the 0.0
    // written inside.
    box->setValue(4.0);   // the user's change, through the widget
    QCoreApplication::processEvents();
    EXPECT_EQ(set_back_calls, 1);
    EXPECT_EQ(control(p, Gain).number, 0.0);
    EXPECT_EQ(box->value(), 0.0) << "the widget does not show the value put back";
    EXPECT_EQ(control(p, Name).text, "refused");
    EXPECT_EQ(static_cast<QLineEdit *>(control(p, Name).widget)->text(), "refused");
}

int discarding_calls = 0;
// Discards on whatever event comes first, so the code that called it has to notice, when the
// callback returns, that its panel is gone.
int Discard_CallBack(int p, int, int, void *, int, int)
{
    ++discarding_calls;
    DiscardPanel(p);
    return 0;
}
int Discard_Panel_CallBack(int p, int, void *, int, int)
{
    ++discarding_calls;
    DiscardPanel(p);
    return 0;
}

TEST_F(test_panel, ACallbackMayDiscardItsOwnPanel)
{
    s.bind("Test_Ctrl_CallBack", &Discard_CallBack).bind("Test_Panel_CallBack", &Discard_Panel_CallBack);
    // In the drag the first EVENT_VAL_CHANGED discards the panel, so positions 2 and 3 and the
    // commit must not be delivered. In the other two cases the panel goes while its own window or
    // combo box is still in the middle of a Qt call.
    const struct {
        const char *what;
        std::function<void(int panel)> act;
    } cases[] = {
        {"mid-drag", [&](int p) { s.drag_slider(p, Freq, {1, 2, 3}); }},
        {"from the close box", [&](int p) { uitest::panel(p).window->close(); }},
        {"from a ring choice", [&](int p) { emit static_cast<QComboBox *>(control(p, Kind).widget)->activated(2); }},
    };
    for (const auto &c : cases) {
        // Each case uses up its panel, so each loads a new one, which also picks up the two
        // functions bound above.
        const int p = LoadPanel(0, file.c_str(), 1);
        DisplayPanel(p);
        discarding_calls = 0;
        c.act(p);
        QCoreApplication::processEvents();
        EXPECT_EQ(discarding_calls, 1) << c.what << ": events went on to a discarded panel";
        // A negative status shows that the handle is dead. The counter serves merely as a place
        // for the call to write to, and it has been checked by then.
        EXPECT_LT(GetCtrlVal(p, Gain, &discarding_calls), 0) << c.what;
    }
}

}  // namespace
}  // namespace vx46r::testing
