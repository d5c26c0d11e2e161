// Numbers typed into the real boxes of the main panel, key by key, and the same
// numbers entered through the test seam: what the box shows is what is stored and
// what goes on the wire, and Enter on a box left as it is sends nothing. A comma is
// the decimal mark, text that is no plain decimal (with the box's unit at its end) is
// refused, and an arrow press on a coefficient moves its code by one.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "c_numbers.h"
#include "EQ_Band_Editor.h"
#include "Wire_Encoding.h"
#include "ops_fixture.h"

namespace {

using namespace vx46r::testing;
namespace uitest = vx46r::uitest;

constexpr uint32_t Device = 5;

QAbstractSpinBox *box(int control)
{
    return static_cast<QAbstractSpinBox *>(uitest::control(System_Main_Panel_Handle, control).widget);
}

void type_keys(int control, const char *keys)
{
    QAbstractSpinBox *b = box(control);
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, keys);
    QTest::keyClick(b, Qt::Key_Return);
}

void press_enter(int control) { QTest::keyClick(box(control), Qt::Key_Return); }

// Over the whole box, unit and all, as a number copied with its unit is pasted.
void paste_over(int control, const char *keys)
{
    auto *b = static_cast<QDoubleSpinBox *>(box(control));
    auto *edit = b->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    QGuiApplication::clipboard()->setText(QString(keys) + b->suffix());
    b->setFocus();
    edit->selectAll();
    QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Return);
}

QTableWidget *table(int control)
{
    return static_cast<QTableWidget *>(uitest::control(System_Main_Panel_Handle, control).widget);
}

// Into the cell's editor, key by key, and Enter, as a user edits a table cell.
void type_into_cell(int control, int row, const char *keys)
{
    QTableWidget *t = table(control);
    t->setCurrentCell(row, 0);
    t->editItem(t->item(row, 0));
    auto *editor = t->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "no cell editor opened";
    editor->selectAll();
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the editor's text and closes it from its event queue.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double held(int control)
{
    double v = 0;
    GetCtrlVal(System_Main_Panel_Handle, control, &v);
    return v;
}

// Band 1 as Parametric, band 2 as IIR coefficients and band 3 as FIR table, all on, in the device's slot.
void bands_shown()
{
    EQ1_Filter_Parameter_Table[Device].EQ_Band_State = 0;
    EQ1_Filter_Parameter_Table[Device].EQ_Band_Filter_Type = 1;
    EQ2_Filter_Parameter_Table[Device].EQ_Band_State = 0;
    EQ2_Filter_Parameter_Table[Device].EQ_Band_Filter_Type = 10;
    EQ3_Filter_Parameter_Table[Device].EQ_Band_State = 0;
    EQ3_Filter_Parameter_Table[Device].EQ_Band_Filter_Type = 14;
}

// One box of each precision the panel uses, and the frequency box, whose code is
// coarser than what it shows.
struct Typed_Case {
    const char *box;
    int (*control)();
    const char *keys;     // what the user types
    const char *shown;    // what the box then shows
    double value;         // the number it shows, as stored
    double (*stored)();
    uint32_t id, code;
    double finer;         // a value held finer than the box shows
};

const Typed_Case typed_cases[] = {
    {"delay (0 decimals)", [] { return int(Delay_Numeric); }, "12.7", "13 ms", 13,
     [] { return Volume_Mute_Delay_Parameter_Table[Device].Delay_Val; }, 10, 13, 12.7},
    {"knee (0 decimals)", [] { return int(Knee_Numeric); }, "4.9", "5", 5,
     [] { return Compressor_Noise_Parameter_Table[Device].Knee_Val; }, 18, 5, 4.9},
    {"input volume (1 decimal)", [] { return int(Input_Volume_Numeric); }, "-20.15", "-20.2 dB", -20.2,
     [] { return Volume_Mute_Delay_Parameter_Table[Device].Input_Volume_dB_Val; }, 2, 698, -20.15},
    {"compressor ratio (2 decimals)", [] { return int(Compressor_Ratio_Numeric); }, "2.345", "2.35 :1", 2.35,
     [] { return Compressor_Noise_Parameter_Table[Device].Compressor_Ratio_Val; }, 17, 235, 2.345},
    {"band 1 frequency (tenths, whole Hz sent)",
     [] { return EQ_Band_Control_Table[0].EQ_Parametric_Freq_Control; }, "440.66", "440.7 Hz", 440.7,
     [] { return EQ1_Filter_Parameter_Table[Device].Parametric_Freq_Hz_Val; }, 28, 440, 440.66},
    {"band 1 Q (2 decimals)", [] { return EQ_Band_Control_Table[0].EQ_Parametric_Q_Control; }, "1.416", "1.42", 1.42,
     [] { return EQ1_Filter_Parameter_Table[Device].Parametric_Q_Val; }, 29, 142, 1.416},
    {"band 2 b0 (8 decimals)", [] { return EQ_Band_Control_Table[1].EQ_IIR_B0_Control; },
     "0.123456789", "0.12345679", 0.12345679,
     [] { return EQ2_Filter_Parameter_Table[Device].IIR_B0_Val; }, 125, 0x641F73C2u, 0.123456789},
};

void on_device(const std::function<void()> &body)
{
    run_with_port([&] {
        bands_shown();
        put_online(Device);
        make_current(Device);
        sent_frames();
        body();
    });
}

// Typed key by key into the widget, and entered through the seam: the same outcome.
const struct {
    const char *how;
    void (*enter)(int control, const char *keys);
} ways[] = {
    {"keys", type_keys},
    {"seam", [](int control, const char *keys) {
         double typed = 0;
         ASSERT_TRUE(vx46r::text::read_number(keys, typed)) << keys;
         ASSERT_TRUE(uitest::enter_number(System_Main_Panel_Handle, control, typed)) << uitest::why();
     }},
};

TEST(TypedEntry, TheBoxShowsWhatIsStoredAndSentAndEnterAgainSendsNothing)
{
    for (const auto &way : ways)
        on_device([&] {
            for (const Typed_Case &c : typed_cases) {
                SCOPED_TRACE(std::string(c.box) + " by " + way.how);
                const int control = c.control();
                way.enter(control, c.keys);
                EXPECT_EQ(box(control)->text().toStdString(), c.shown);
                EXPECT_EQ(held(control), c.value);
                EXPECT_EQ(c.stored(), c.value);
                // The frame carries the code of the value stored, which for a frequency is
                // its whole hertz (440.7 Hz goes out as 440): coarser than the box by design.
                EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{Device, c.id, c.code}}))
                    << "the code of the stored value (whole hertz for a frequency)";

                press_enter(control);
                EXPECT_TRUE(sent_frames().empty()) << "Enter on the unchanged box";
                const std::string number = std::string(c.shown).substr(0, std::string(c.shown).find(' '));
                way.enter(control, number.c_str());
                EXPECT_TRUE(sent_frames().empty()) << "the shown text typed again";
                EXPECT_EQ(c.stored(), c.value);
            }
        });
}

TEST(TypedEntry, AFinerValueAtTheEndOfTheRangeIsJudgedAsTheBoxShowsIt)
{
    // A number the box rounds to its range end is taken; one it rounds past the end is
    // not, and the box shows the value it had.
    const struct {
        const char *box;
        int control;
        const char *keys;
        const char *shown;  // after Enter; the value the box had when refused
        std::vector<Set_Frame> sent;
    } cases[] = {
        {"volume just above +12", Input_Volume_Numeric, "12.04", "12.0 dB", {{Device, 2, 1020}}},
        {"volume rounding past +12", Input_Volume_Numeric, "12.06", "12.0 dB", {}},
        // Rounded as the decimals typed, half away from zero: 12.1 and -90.1, both out,
        // where rounding their binary neighbours would take -90.05 as -90.0.
        {"volume 12.05", Input_Volume_Numeric, "12.05", "12.0 dB", {}},
        {"volume -90.05", Input_Volume_Numeric, "-90.05", "12.0 dB", {}},
        {"volume just below -90", Input_Volume_Numeric, "-90.04", "-90.0 dB", {{Device, 2, 0}}},
        {"volume rounding past -90", Input_Volume_Numeric, "-90.06", "-90.0 dB", {}},
        {"delay just above 100", Delay_Numeric, "100.4", "100 ms", {{Device, 10, 100}}},
        {"delay rounding past 100", Delay_Numeric, "100.6", "100 ms", {}},
        {"delay just below 0", Delay_Numeric, "-0.4", "0 ms", {{Device, 10, 0}}},
        // Rounded as the decimals typed, half away from zero: 12.1 and -90.1, both out,
        // where rounding their binary neighbours would take -90.05 as -90.0.
    };
    for (const auto &way : ways)
        on_device([&] {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.box) + " by " + way.how);
                way.enter(c.control, c.keys);
                EXPECT_EQ(box(c.control)->text().toStdString(), c.shown);
                EXPECT_EQ(sent_frames(), c.sent);
            }
        });
}

TEST(TypedEntry, AValueHeldFinerThanItsBoxStaysAsHeld)
{
    // Written by the program (a read-out, a refresh): shown at the box's precision,
    // kept whole, and not replaced by what the box shows when Enter is pressed.
    on_device([] {
        for (const Typed_Case &c : typed_cases) {
            SCOPED_TRACE(c.box);
            const int control = c.control();
            SetCtrlVal(System_Main_Panel_Handle, control, c.finer);
            EXPECT_EQ(box(control)->text().toStdString(), c.shown);
            press_enter(control);
            EXPECT_EQ(held(control), c.finer);
            EXPECT_TRUE(sent_frames().empty());
        }
    });
}

TEST(TypedEntry, ACoefficientCellTakesTheValueItShows)
{
    on_device([] {
        const int table = EQ_Band_Control_Table[2].FIR_Coefficient_Table;
        for (double typed : {0.1234567, 0.123457}) {
            ASSERT_TRUE(uitest::edit_cell(System_Main_Panel_Handle, table, MakePoint(1, 1), typed)) << uitest::why();
            EXPECT_EQ(uitest::control(System_Main_Panel_Handle, table).cells[0][0], 0.123457) << typed;
            EXPECT_EQ(EQ3_Filter_Parameter_Table[Device].FIR_Table_Coef_1_Val, 0.123457) << typed;
        }
        // Sent once: the second entry reads as the cell already did.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{Device, 204, 0x641F73C5u}}));
    });
}

}  // namespace

namespace {

// Typed key by key over the number, or pasted over the whole box with the unit after
// it, the unit taken in any case: a comma is the decimal mark, the box shows a point, and no box or cell reads a
// group separator ("20,000" is 20 Hz, not 20000). Text with two marks, a second sign,
// an exponent, the unit anywhere but at its end or any other character is refused:
// the box shows what it showed before.
TEST(TypedEntry, ACommaIsTheDecimalMarkAndNothingElseIsTaken)
{
    const int freq = EQ_Band_Control_Table[0].EQ_Parametric_Freq_Control;
    const struct {
        const char *box;
        int control;
        const char *keys;
        const char *shown;   // nullptr: what it showed before
        std::vector<Set_Frame> sent;
    } cases[] = {
        {"input volume", Input_Volume_Numeric, "-1,5", "-1.5 dB", {{Device, 2, 885}}},
        {"input volume, rounded as typed", Input_Volume_Numeric, "-20,15", "-20.2 dB", {{Device, 2, 698}}},
        {"input volume 12,05 rounds past +12", Input_Volume_Numeric, "12,05", nullptr, {}},
        {"delay", Delay_Numeric, "1,5", "2 ms", {{Device, 10, 2}}},
        {"knee", Knee_Numeric, "4,5", "5", {{Device, 18, 5}}},
        {"band frequency below its range", freq, "12,5", nullptr, {}},
        {"band frequency", freq, "1000,5", "1000.5 Hz", {{Device, 28, 1000}}},
        {"band frequency 20,000", freq, "20,000", "20.0 Hz", {{Device, 28, 20}}},
        {"two commas", Input_Volume_Numeric, "1,2,5", nullptr, {}},
        {"a point and a comma", Input_Volume_Numeric, "1.2,5", nullptr, {}},
        {"a letter", Input_Volume_Numeric, "1,5x", nullptr, {}},
        {"a space", Input_Volume_Numeric, "1 5", nullptr, {}},
        {"an apostrophe", Delay_Numeric, "1'5", nullptr, {}},
        {"a mark alone", Delay_Numeric, ",", nullptr, {}},
        {"one plus sign", Delay_Numeric, "+7", "7 ms", {{Device, 10, 7}}},
        {"a plus and a minus", Input_Volume_Numeric, "+-5", nullptr, {}},
        {"a minus and a plus", Input_Volume_Numeric, "-+5", nullptr, {}},
        {"two minus signs", Input_Volume_Numeric, "--5", nullptr, {}},
        {"an exponent", Delay_Numeric, "1e2", nullptr, {}},
        {"an exponent with a sign", Input_Volume_Numeric, "1E+1", nullptr, {}},
        {"the unit typed after the number", Input_Volume_Numeric, "-6 dB", "-6.0 dB", {{Device, 2, 840}}},
        {"the unit in small letters", Input_Volume_Numeric, "-4 db", "-4.0 dB", {{Device, 2, 860}}},
        {"the unit in capitals", Input_Volume_Numeric, "-5DB", "-5.0 dB", {{Device, 2, 850}}},
        {"a frequency's unit in small letters", freq, "1000hz", "1000.0 Hz", {{Device, 28, 1000}}},
        {"a delay's unit in capitals", Delay_Numeric, "5MS", "5 ms", {{Device, 10, 5}}},
        {"the unit typed twice", Input_Volume_Numeric, "-7 dB dB", nullptr, {}},
        {"the unit typed twice in two cases", Input_Volume_Numeric, "-7 db DB", nullptr, {}},
        {"the unit in capitals inside the number", Input_Volume_Numeric, "1 DB2", nullptr, {}},
        {"the unit inside the number", Input_Volume_Numeric, "1 dB2", nullptr, {}},
        {"the unit before the decimals", Input_Volume_Numeric, "-1 dB,5", nullptr, {}},
        {"the unit inside the delay", Delay_Numeric, "2 ms0", nullptr, {}},
        {"the unit first", Delay_Numeric, "ms 20", nullptr, {}},
    };
    const struct {
        const char *how;
        void (*enter)(int control, const char *keys);
    } entries[] = {{"typed", type_keys}, {"pasted", paste_over}};
    for (const auto &entry : entries)
        on_device([&] {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.box) + " " + entry.how + " " + c.keys);
                const std::string before = box(c.control)->text().toStdString();
                entry.enter(c.control, c.keys);
                EXPECT_EQ(box(c.control)->text().toStdString(), c.shown ? c.shown : before);
                EXPECT_EQ(sent_frames(), c.sent);
            }
        });
}

TEST(TypedEntry, ACoefficientCellTakesACommaAndNothingElse)
{
    on_device([] {
        const int fir = EQ_Band_Control_Table[2].FIR_Coefficient_Table;
        const struct {
            const char *keys;
            const char *shown;
            double stored;
            std::vector<Set_Frame> sent;
        } cases[] = {
            // (100 + 0.5) / 5.9605e-08 = 1686100159.38
            {"0,5", "0.500000", 0.5, {{Device, 204, 1686100159u}}},
            {"0,25,1", "0.500000", 0.5, {}},
            {"-0,0000005", "-0.000001", -0.000001, {{Device, 204, 1677711584u}}},
            {"1,5e", "-0.000001", -0.000001, {}},
            {"1e1", "-0.000001", -0.000001, {}},
            {"+-0,5", "-0.000001", -0.000001, {}},
            {"+0,5", "0.500000", 0.5, {{Device, 204, 1686100159u}}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.keys);
            type_into_cell(fir, 0, c.keys);
            EXPECT_EQ(table(fir)->item(0, 0)->text().toStdString(), c.shown);
            EXPECT_EQ(EQ3_Filter_Parameter_Table[Device].FIR_Table_Coef_1_Val, c.stored);
            EXPECT_EQ(sent_frames(), c.sent);
        }
    });
}

// Each arrow press moves a coefficient by one step of its code (5.9605e-08 at eight
// decimals shown), from the factory value, from one read out of a processor and from
// the bottom of the range; the same number of presses down comes back to the start,
// exactly where it started from a decimal (a read-out value has more digits than a
// double holds, and comes back to within a few units of its last place).
TEST(TypedEntry, EachArrowPressOnACoefficientMovesItsCodeByOne)
{
    const Wire_Encoding coefficient = Coefficient_Code_Encoding();
    const uint32_t read_out = 0x64FFD88Du + 12345;
    const struct {
        const char *start;
        std::function<void()> put;
        double value;
        uint32_t code;
        const char *after;   // the box after 300 presses up
        bool put_as_decimal;
    } starts[] = {
        {"factory 1", [] {}, 1.0, 0x64FFD88Du, "1.00001788", true},
        {"read out",
         [&] {
             EQ2_Filter_Parameter_Table[Device].IIR_B0_Val = dbWire_Code_Decode(coefficient, read_out);
             EQ2_Filter_Parameter_Table[Device].IIR_B0_Code = read_out;
             make_current(Device);
         },
         dbWire_Code_Decode(coefficient, read_out), read_out, "1.00075368", false},
        {"typed -100", [] { type_keys(EQ_Band_Control_Table[1].EQ_IIR_B0_Control, "-100"); }, -100.0, 0,
         "-99.99998212", true},
    };
    for (const auto &s : starts)
        on_device([&] {
            SCOPED_TRACE(s.start);
            const int b0 = EQ_Band_Control_Table[1].EQ_IIR_B0_Control;
            s.put();
            sent_frames();
            ASSERT_EQ(held(b0), s.value);
            box(b0)->setFocus();
            for (int i = 0; i < 300; ++i)
                QTest::keyClick(box(b0), Qt::Key_Up);
            EXPECT_EQ(box(b0)->text().toStdString(), s.after);
            for (int i = 0; i < 300; ++i)
                QTest::keyClick(box(b0), Qt::Key_Down);
            if (s.put_as_decimal)
                EXPECT_EQ(held(b0), s.value) << "300 steps up and 300 down come back exactly";
            else
                EXPECT_NEAR(held(b0), s.value, 1e-14);

            std::vector<Set_Frame> expected;
            for (uint32_t k = 1; k <= 300; ++k)
                expected.push_back({Device, 125, s.code + k});
            for (uint32_t k = 299; k != uint32_t(-1); --k)
                expected.push_back({Device, 125, s.code + k});
            EXPECT_EQ(sent_frames(), expected);
        });
}

// A value read out beyond its box's range (a shelf slope of 5.00 in a box that ends at
// 2.00) is shown at that end, and an arrow steps from what is shown: down to 1.99, up
// nowhere.
TEST(TypedEntry, AnArrowStepsAValueHeldBeyondTheRangeFromTheEndShown)
{
    const struct {
        const char *press;
        Qt::Key key;
        const char *shown;
        std::vector<Set_Frame> sent;
    } cases[] = {
        {"down", Qt::Key_Down, "1.99", {{Device, 230, 199}}},
        {"up", Qt::Key_Up, "2.00", {}},
    };
    for (const auto &c : cases)
        on_device([&] {
            SCOPED_TRACE(c.press);
            EQ_Filter_Parameter &band4 = EQ4_Filter_Parameter_Table[Device];
            band4.EQ_Band_State = 0;
            band4.EQ_Band_Filter_Type = Shelf;
            band4.Shelf_Slope_Val = 5.0;
            band4.Shelf_Slope_Code = 500;
            make_current(Device);
            sent_frames();
            const int slope = EQ_Band_Control_Table[3].EQ_Shelf_Slope_Control;
            ASSERT_EQ(box(slope)->text().toStdString(), "2.00");
            box(slope)->setFocus();
            QTest::keyClick(box(slope), c.key);
            EXPECT_EQ(box(slope)->text().toStdString(), c.shown);
            EXPECT_EQ(sent_frames(), c.sent);
        });
}

}  // namespace
