// Control values and attributes, list entries, tree items and table cells as the
// program reads and writes them.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>
#include <cstring>

#include "test_panel.h"

namespace vx46r::testing {
namespace {

using uitest::control;

class values_test : public test_panel {
protected:
    // Starts at -2 because -1 is a real answer, an empty list with nothing selected. A result of
    // -2 therefore means that the call wrote no index.
    int index(int id)
    {
        int i = -2;
        GetCtrlIndex(panel, id, &i);
        return i;
    }
    // Reads the entries back one by one through the public calls, in index order. If no count is
    // written, n stays 0 and the result is empty.
    std::vector<std::string> labels(int id)
    {
        int n = 0;
        GetNumListItems(panel, id, &n);
        std::vector<std::string> out;
        // Text reads are given buffers of 260 bytes throughout; the terminating zero is included
        // in that size.
        char label[260];
        for (int i = 0; i < n; ++i) {
            GetLabelFromIndex(panel, id, i, label);
            out.push_back(label);
        }
        return out;
    }
};

TEST_F(values_test, ValuesOfEachKindReadBackAsWritten)
{
    double d = 0;
    int i = 0;
    unsigned u = 0;
    char text[260];

    // Compared exactly although Gain shows a single decimal: the stored value must not be rounded
    // to what is displayed.
    EXPECT_EQ(SetCtrlVal(panel, Gain, 5.9605e-08), 0);
    GetCtrlVal(panel, Gain, &d);
    EXPECT_EQ(d, 5.9605e-08);
    SetCtrlVal(panel, Gain, 2.5);
    // 2.5 tells the ways of rounding apart: truncation and rounding half to even would both give
    // 2, while rounding half away from zero gives the expected 3.
    GetCtrlVal(panel, Gain, &i);
    EXPECT_EQ(i, 3);   // an integer read rounds

    // A ring's value is its entry's value; its label is its text.
    EXPECT_EQ(index(Kind), 1);
    // The type of the variable decides what is read: from the same selected entry, a number gets
    // the value 20 and a character buffer gets the label "Mid".
    GetCtrlVal(panel, Kind, &u);
    EXPECT_EQ(u, 20u);
    GetCtrlVal(panel, Kind, text);
    EXPECT_STREQ(text, "Mid");
    // Text written to a ring selects the entry with that label.
    EXPECT_EQ(SetCtrlVal(panel, Kind, "High"), 0);
    EXPECT_EQ(index(Kind), 2);

    // The entries are 20, 25, 31.5 and 40, so the match at index 2 needs the fraction; a value cut
    // to 31 would match none.
    EXPECT_EQ(SetCtrlVal(panel, Freq, 31.5), 0);
    EXPECT_EQ(index(Freq), 2);

    SetCtrlVal(panel, Mute, 1u);
    GetCtrlVal(panel, Mute, &i);
    EXPECT_EQ(i, 1);

    GetCtrlVal(panel, Status, text);
    EXPECT_STREQ(text, "idle");
    // Longer than the read buffer, to force the text to be cut.
    const std::string long_text(400, 'x');
    SetCtrlVal(panel, Log, long_text.c_str());
    // Fills the buffer with non-zero bytes, so that strlen can stop at 259 only if the read itself
    // wrote the terminator into the last byte: 259 characters + 1 = 260.
    std::memset(text, 'y', sizeof text);
    GetCtrlVal(panel, Log, text);
    EXPECT_EQ(std::strlen(text), 259u) << "a text read overran the 260-byte buffer";
}

TEST_F(values_test, WritesThatCannotApplyFailAndChangeNothing)
{
    double d = 0;
    char text[260];
    // The writes are stored as functions and run in the loop further down, not while the table is
    // built. Kind has the values 10, 20 and 30 at indexes 0 to 2, so 25 is not moved to a
    // neighbour and index 3 is the first one past the end. A missing match (UIE_BAD_VALUE) and an
    // index outside the list (UIE_OUT_OF_RANGE) are different results.
    const struct {
        const char *what;
        std::function<int()> write;
        int status;
    } cases[] = {
        {"a value no ring entry has", [&] { return SetCtrlVal(panel, Kind, 25); }, UIE_BAD_VALUE},
        {"a label no ring entry has", [&] { return SetCtrlVal(panel, Kind, "Top"); }, UIE_BAD_VALUE},
        {"an index past the last entry", [&] { return SetCtrlIndex(panel, Kind, 3); }, UIE_OUT_OF_RANGE},
        {"a negative index", [&] { return SetCtrlAttribute(panel, Freq, ATTR_CTRL_INDEX, -1); }, UIE_OUT_OF_RANGE},
        {"text into a numeric", [&] { return SetCtrlVal(panel, Gain, "12"); }, UIE_WRONG_KIND},
        {"a number into a text", [&] { return SetCtrlVal(panel, Name, 1.0); }, UIE_WRONG_KIND},
        {"a number from a text", [&] { return GetCtrlVal(panel, Name, &d); }, UIE_WRONG_KIND},
        {"text from a numeric", [&] { return GetCtrlVal(panel, Gain, text); }, UIE_WRONG_KIND},
        {"an increment of a ring", [&] { return SetCtrlAttribute(panel, Kind, ATTR_INCR_VALUE, 0.5); }, UIE_WRONG_KIND},
        {"an increment of zero", [&] { return SetCtrlAttribute(panel, Gain, ATTR_INCR_VALUE, 0.0); }, UIE_BAD_VALUE},
        {"timer enabled of a numeric", [&] { return SetCtrlAttribute(panel, Gain, ATTR_ENABLED, 1); }, UIE_WRONG_KIND},
        {"an attribute no control has", [&] { return SetCtrlAttribute(panel, Gain, 4242, 1); }, UIE_BAD_ATTRIBUTE},
        {"a control that is not there", [&] { return SetCtrlVal(panel, 99, 1.0); }, UIE_NO_CONTROL},
        {"a panel that is not there", [&] { return SetCtrlVal(panel + 100, Gain, 1.0); }, UIE_NO_PANEL},
        {"an image into a numeric", [&] { return DisplayImageFile(panel, Gain, "ICO\\Notch.ico"); }, UIE_WRONG_KIND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.write(), c.status) << c.what;
    // These are the values from the resource file: index=1 for Kind, the first entry for Freq and
    // incr=0.5 for Gain.
    EXPECT_EQ(index(Kind), 1);
    EXPECT_EQ(index(Freq), 0);
    EXPECT_EQ(control(panel, Gain).incr, 0.5);
    // A refused write must not run a callback either.
    EXPECT_TRUE(calls().empty());
}

TEST_F(values_test, AttributesReadBackAsWritten)
{
    EXPECT_EQ(SetCtrlAttribute(panel, Gain, ATTR_INCR_VALUE, 5.9605e-08), 0);
    double incr = 0;
    GetCtrlAttribute(panel, Gain, ATTR_INCR_VALUE, &incr);
    EXPECT_EQ(incr, 5.9605e-08);   // kept exactly, not rounded to a power of two

    // Most attributes are written with both 0 and 1, so one that ignores writes cannot pass by
    // already having the right value. Rows run in order, and the last write to Name, Go and Tick
    // leaves each enabled, visible or stopped as listed.
    const struct {
        int control, attribute, value;
    } ints[] = {
        {Gain, ATTR_SHOW_PLUS_SIGN, 0}, {Gain, ATTR_SHOW_PLUS_SIGN, 1}, {Name, ATTR_DIMMED, 1},
        {Name, ATTR_DIMMED, 0},         {Go, ATTR_VISIBLE, 0},          {Go, ATTR_VISIBLE, 1},
        {Tick, ATTR_ENABLED, 1},        {Tick, ATTR_ENABLED, 0},        {Kind, ATTR_CTRL_INDEX, 2},
    };
    for (const auto &c : ints) {
        EXPECT_EQ(SetCtrlAttribute(panel, c.control, c.attribute, c.value), 0);
        // No row expects -1, so an attribute that was not written back is noticed.
        int v = -1;
        EXPECT_EQ(GetCtrlAttribute(panel, c.control, c.attribute, &v), 0);
        EXPECT_EQ(v, c.value) << "control " << c.control << " attribute " << c.attribute;
    }

    char text[260];
    SetCtrlAttribute(panel, Go, ATTR_LABEL_TEXT, "Search/Connect");
    GetCtrlAttribute(panel, Go, ATTR_LABEL_TEXT, text);
    EXPECT_STREQ(text, "Search/Connect");
    // Before any write this gives the path as it stands in the resource file, relative and with
    // its backslash, not a resolved location on disk.
    GetCtrlAttribute(panel, Polarity, ATTR_IMAGE_FILE, text);
    EXPECT_STREQ(text, "ICO\\Output Positive.ico");
    SetCtrlAttribute(panel, Polarity, ATTR_IMAGE_FILE, "ICO\\Output Negative.ico");
    GetCtrlAttribute(panel, Polarity, ATTR_IMAGE_FILE, text);
    EXPECT_STREQ(text, "ICO\\Output Negative.ico");
}

TEST_F(values_test, AnImageFileThatIsNotThereLeavesThePictureAsItWas)
{
    // Sets a picture other than the loaded one, so the last check shows that the current image is
    // kept and not that the first one came back. It is fatal because the test means nothing
    // without it.
    ASSERT_EQ(DisplayImageFile(panel, Icon, "ICO\\Notch.ico"), 0);
    const temp_dir dir;
    // This file exists and has an icon's extension but holds plain text, so checking only that the
    // file is there would accept it.
    const std::string not_an_image = dir.write("Notch.ico", "not an icon\n");
    for (const std::string &bad : {std::string("ICO\\No Such Icon.ico"), std::string("ICO"), std::string(), not_an_image})
        EXPECT_EQ(DisplayImageFile(panel, Icon, bad.c_str()), UIE_FAILED) << bad;
    EXPECT_EQ(control(panel, Icon).image, "ICO\\Notch.ico");
}

TEST_F(values_test, ListEntriesMoveTheSelectionWithThem)
{
    // Ports: "COM1"=1, "COM2"=2; the first is selected.
    const struct {
        const char *what;
        std::function<int()> change;
        std::vector<std::string> entries;
        int selected;
    } steps[] = {
        {"append", [&] { return InsertListItem(panel, Ports, -1, "COM3", 3); }, {"COM1", "COM2", "COM3"}, 0},
        {"select the second", [&] { return SetCtrlIndex(panel, Ports, 1); }, {"COM1", "COM2", "COM3"}, 1},
        {"insert before it", [&] { return InsertListItem(panel, Ports, 0, "COM0", 0); }, {"COM0", "COM1", "COM2", "COM3"}, 2},
        {"insert after it", [&] { return InsertListItem(panel, Ports, 4, "COM4", 4); }, {"COM0", "COM1", "COM2", "COM3", "COM4"}, 2},
        {"delete before it", [&] { return DeleteListItem(panel, Ports, 0, 1); }, {"COM1", "COM2", "COM3", "COM4"}, 1},
        {"delete it and the next", [&] { return DeleteListItem(panel, Ports, 1, 2); }, {"COM1", "COM4"}, 1},
        {"delete to the end", [&] { return DeleteListItem(panel, Ports, 1, -1); }, {"COM1"}, 0},
        {"delete the rest", [&] { return DeleteListItem(panel, Ports, 0, -1); }, {}, -1},
        {"insert into the empty list", [&] { return InsertListItem(panel, Ports, 0, "COM7", 7); }, {"COM7"}, 0},
    };
    // Here s is the step and hides the fixture's session of the same name.
    for (const auto &s : steps) {
        EXPECT_EQ(s.change(), 0) << s.what;
        EXPECT_EQ(labels(Ports), s.entries) << s.what;
        EXPECT_EQ(index(Ports), s.selected) << s.what;
    }
    int v = 0;
    GetCtrlVal(panel, Ports, &v);
    EXPECT_EQ(v, 7);   // the value follows the selected entry
    // One entry is left, so position 3 lies past the end for inserting, and index 1 below is
    // already past the last one for deleting.
    EXPECT_LT(InsertListItem(panel, Ports, 3, "x", 0), 0);
    EXPECT_LT(DeleteListItem(panel, Ports, 1, 1), 0);
}

TEST_F(values_test, EntriesAreFoundByValueAndByIndex)
{
    int i = 0, v = 0;
    char label[260];
    EXPECT_EQ(GetIndexFromValue(panel, Kind, &i, 30), 0);
    EXPECT_EQ(i, 2);
    EXPECT_LT(GetIndexFromValue(panel, Kind, &i, 31), 0);
    // A failed search also overwrites the index with -1, so the 2 found before does not linger.
    EXPECT_EQ(i, -1);
    EXPECT_EQ(GetValueFromIndex(panel, Ports, 1, &v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(GetLabelFromIndex(panel, Ports, 1, label), 0);
    EXPECT_STREQ(label, "COM2");
    // Ports has two entries, at indexes 0 and 1.
    EXPECT_LT(GetValueFromIndex(panel, Ports, 2, &v), 0);
    EXPECT_LT(GetLabelFromIndex(panel, Ports, -1, label), 0);
    // A numeric has no list, so even the count is refused.
    EXPECT_LT(GetNumListItems(panel, Gain, &v), 0);
}

TEST_F(values_test, TreeItemsCarryLabelSelectionAndDimming)
{
    int active = 0;
    GetActiveTreeItem(panel, Devices, &active);
    EXPECT_EQ(active, 0);
    // Indexes count from 0 over the three items, so 2 is the last and 3 is refused below.
    EXPECT_EQ(SetActiveTreeItem(panel, Devices, 2, 0), 0);
    GetActiveTreeItem(panel, Devices, &active);
    EXPECT_EQ(active, 2);
    EXPECT_LT(SetActiveTreeItem(panel, Devices, 3, 0), 0);

    EXPECT_EQ(SetTreeItemAttribute(panel, Devices, 1, ATTR_LABEL_TEXT, "** 01 :: Stage"), 0);
    // Selecting an item is separate from making it active: item 2 is the active one when item 1 is
    // marked here.
    EXPECT_EQ(SetTreeItemAttribute(panel, Devices, 1, ATTR_SELECTED, 1), 0);
    EXPECT_EQ(SetTreeItemAttribute(panel, Devices, 2, ATTR_DIMMED, 1), 0);
    const auto &tree = control(panel, Devices).tree;
    EXPECT_EQ(tree[1].label, "** 01 :: Stage");
    EXPECT_TRUE(tree[1].selected);
    EXPECT_FALSE(tree[0].selected);
    EXPECT_TRUE(tree[2].dimmed);
    EXPECT_LT(SetTreeItemAttribute(panel, Devices, 3, ATTR_SELECTED, 1), 0);
    // The item exists but has no such attribute; the row before has a valid attribute but no item
    // 3.
    EXPECT_LT(SetTreeItemAttribute(panel, Devices, 0, ATTR_INCR_VALUE, 1), 0);
    char label[260];
    GetLabelFromIndex(panel, Devices, 1, label);
    EXPECT_STREQ(label, "** 01 :: Stage");
}

// The list operations also apply to trees; the widget follows (an insert once crashed it).
TEST_F(values_test, TreeItemsInsertedOrDeletedAreShown)
{
    // The cast is not checked at run time, so Devices must stay a tree in the resource text.
    auto *t = static_cast<QTreeWidget *>(control(panel, Devices).widget);
    // Reads the labels from the widget itself, not from the stored control, so a change that
    // reached only the stored list is caught.
    auto shown = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            out.push_back(t->topLevelItem(i)->text(0).toStdString());
        return out;
    };
    ASSERT_EQ(InsertListItem(panel, Devices, -1, "03 :: Empty", 3), 0);
    // Goes in front of the item at index 1, so "No Active Device" stays first.
    ASSERT_EQ(InsertListItem(panel, Devices, 1, "00 :: First", 0), 0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"No Active Device", "00 :: First", "01 :: Empty", "02 :: Empty",
                                                 "03 :: Empty"}));
    // Removes the items at 2 and 3, "01 :: Empty" and "02 :: Empty", leaving three of the five.
    ASSERT_EQ(DeleteListItem(panel, Devices, 2, 2), 0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"No Active Device", "00 :: First", "03 :: Empty"}));
    int count = 0;
    GetNumListItems(panel, Devices, &count);
    EXPECT_EQ(count, 3);
}

TEST_F(values_test, TableCellsAreAtColumnThenRowFromOne)
{
    // The point's x is the column and y the row, both from 1, while cells is indexed by row and
    // then column from 0: (1, 4) becomes [3][0]. The table has 4 rows and 2 columns, so swapped
    // axes would put this cell outside it.
    EXPECT_EQ(SetTableCellVal(panel, Coeffs, MakePoint(1, 4), -0.5), 0);
    EXPECT_EQ(control(panel, Coeffs).cells[3][0], -0.5);   // row 4, column 1
    double v = 0;
    EXPECT_EQ(GetTableCellVal(panel, Coeffs, MakePoint(1, 4), &v), 0);
    EXPECT_EQ(v, -0.5);
    // One step past each of the four edges: column 0, row 0, column 3 of 2 and row 5 of 4.
    for (Point outside : {MakePoint(0, 1), MakePoint(1, 0), MakePoint(3, 1), MakePoint(1, 5)}) {
        EXPECT_EQ(SetTableCellVal(panel, Coeffs, outside, 1.0), UIE_OUT_OF_RANGE) << outside.x << "," << outside.y;
        EXPECT_EQ(GetTableCellVal(panel, Coeffs, outside, &v), UIE_OUT_OF_RANGE);
    }
}

// What the user sees follows every program write.
TEST_F(values_test, WidgetsShowWhatTheProgramWrote)
{
    auto widget = [&](int id) { return control(panel, id).widget; };
    SetCtrlAttribute(panel, Gain, ATTR_SHOW_PLUS_SIGN, 1);
    SetCtrlVal(panel, Gain, 3.0);
    SetCtrlVal(panel, Kind, 30);
    // COM1 was selected at index 0 and must still be selected after COM9 takes its place, as the
    // list selection case checks.
    InsertListItem(panel, Ports, 0, "COM9", 9);
    SetCtrlIndex(panel, Freq, 2);
    SetCtrlVal(panel, Mute, 1);
    SetCtrlVal(panel, Name, "Stage");
    SetCtrlVal(panel, Status, "busy");
    SetTableCellVal(panel, Coeffs, MakePoint(2, 1), 0.5);
    SetTreeItemAttribute(panel, Devices, 1, ATTR_LABEL_TEXT, "** 01 :: Stage");
    SetActiveTreeItem(panel, Devices, 1, 0);
    SetCtrlAttribute(panel, Go, ATTR_DIMMED, 1);
    SetCtrlAttribute(panel, Name, ATTR_VISIBLE, 0);

    // The shown texts are read while this table is built, so every write has to come before it.
    // QTableWidget takes row and then column from 0, so the cell written at (2, 1) is item(0, 1).
    // Only its first three characters are compared, which leaves the number of decimals open.
    const struct {
        const char *what;
        QString shown, expected;
    } cases[] = {
        {"numeric with a plus sign", static_cast<QDoubleSpinBox *>(widget(Gain))->text(), "+3.0"},
        {"ring", static_cast<QComboBox *>(widget(Kind))->currentText(), "High"},
        {"list entries", static_cast<QListWidget *>(widget(Ports))->item(0)->text(), "COM9"},
        {"list selection moved with its entry", static_cast<QListWidget *>(widget(Ports))->currentItem()->text(), "COM1"},
        {"toggle text", static_cast<QPushButton *>(widget(Mute))->text(), "ON"},
        {"string", static_cast<QLineEdit *>(widget(Name))->text(), "Stage"},
        {"text message", static_cast<QLabel *>(widget(Status))->text(), "busy"},
        {"table cell", static_cast<QTableWidget *>(widget(Coeffs))->item(0, 1)->text().left(3), "0.5"},
        {"tree label", static_cast<QTreeWidget *>(widget(Devices))->topLevelItem(1)->text(0), "** 01 :: Stage"},
        {"active tree item",
         static_cast<QTreeWidget *>(widget(Devices))->currentItem()->text(0), "** 01 :: Stage"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown.toStdString(), c.expected.toStdString()) << c.what;
    // The slider sits inside a container widget and runs over entry indexes, so it stands at 2 and
    // not at 31.5.
    EXPECT_EQ(widget(Freq)->findChild<QSlider *>()->value(), 2);
    EXPECT_TRUE(static_cast<QPushButton *>(widget(Mute))->isChecked());
    EXPECT_FALSE(widget(Go)->isEnabled());
    // isHidden is true only for a widget that was itself hidden; a test for not visible would also
    // pass if just the window were not shown.
    EXPECT_TRUE(widget(Name)->isHidden());
    // The display must change at once, without the value being written again.
    SetCtrlAttribute(panel, Gain, ATTR_SHOW_PLUS_SIGN, 0);
    EXPECT_EQ(static_cast<QDoubleSpinBox *>(widget(Gain))->text().toStdString(), "3.0");
}

TEST(Utility, PiIsPi)
{
    // Exact equality, so Pi has to return the very double that this literal gives.
    EXPECT_EQ(Pi(), 3.14159265358979323846);
}

}  // namespace
}  // namespace vx46r::testing
