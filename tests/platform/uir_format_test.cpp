// The resource file format: templates placed once per band, and the faults the
// reader must report with file and line rather than load a wrong panel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "temp_files.h"
#include "ui_app.h"
#include "uir_parse.h"
#include "ui_test.h"
#include "userint.h"

namespace vx46r::testing {
namespace {

using uir::parse;
using uir::parse_error;

// Ids and positions inside the template are offsets, added to the id_base, left and top of each
// instance, while {n} is replaced by the instance's own n in callback names and item texts alike.
// The second instance also overrides one control with a set line.
const char *const banded = R"(
template Band {
    toggle Band_On id=0 left=0 top=0 callback=EQ{n}_On_CallBack on_text="OFF" off_text="ON"
    ring Band_Type id=1 left=0 top=24 callback=EQ{n}_Type_CallBack {
        item "All Pass"
        item "Band {n}"
    }
    picture Band_Icon id=2 left=114 top=20 image="ICO\All Pass.ico"
}
panel Main resource=3 width=800 height=600 {
    numeric Master id=1 left=10 top=10
    instance Band id_base=100 left=10 top=300 n=1
    instance Band id_base=200 left=150 top=300 n=2 {
        set Band_Icon id=995 left=5
    }
}
)";

// Band_Type of the first instance shows the sums: id 100 + 1 = 101, left 10 + 0 = 10, top 300 + 24
// = 324, and EQ{n}_Type_CallBack with n=1 becomes EQ1_Type_CallBack.
TEST(ResourceFormat, ATemplateIsPlacedOncePerInstance)
{
    const uir::document doc = parse(banded, "banded.uir");
    const uir::panel &p = doc.panels.at(0);
    // One control of the panel itself plus two instances of three controls each. The template's
    // own definition adds none.
    ASSERT_EQ(p.controls.size(), 7u);
    // In the last row the id 995 replaces 200 + 2, while left=5 replaces the template's 114 and is
    // still added to the instance's left: 150 + 5 = 155. The top is not overridden, so it stays
    // 300 + 20 = 320. A control without a callback reads back as empty text.
    const struct {
        int id;
        const char *name;
        int left, top;
        const char *callback;
    } expected[] = {
        {1, "Master", 10, 10, ""},
        {100, "Band_On", 10, 300, "EQ1_On_CallBack"},
        {101, "Band_Type", 10, 324, "EQ1_Type_CallBack"},
        {102, "Band_Icon", 124, 320, ""},
        {200, "Band_On", 150, 300, "EQ2_On_CallBack"},
        {201, "Band_Type", 150, 324, "EQ2_Type_CallBack"},
        {995, "Band_Icon", 155, 320, ""},   // the override: id absolute, left relative
    };
    for (const auto &e : expected) {
        const uir::control *c = p.find(e.id);
        // Fatal, because the lines below dereference the pointer.
        ASSERT_NE(c, nullptr) << e.id;
        EXPECT_EQ(c->name, e.name);
        EXPECT_EQ(c->attrs.integer("left"), e.left) << e.name << " " << e.id;
        EXPECT_EQ(c->attrs.integer("top"), e.top) << e.name << " " << e.id;
        EXPECT_EQ(c->attrs.text("callback"), e.callback);
    }
    // The second item of the ring in instance 2, written as "Band {n}", shows that variables are
    // replaced in entries as well as in attributes.
    EXPECT_EQ(p.find(201)->entries.at(1).argument, "Band 2");
    EXPECT_EQ(p.find(102)->attrs.text("image"), "ICO\\All Pass.ico");   // a backslash stays a backslash

    ASSERT_EQ(doc.templates.size(), 1u);
    // Roles and ids are parallel lists: position i in an instance's ids is the control that plays
    // role i. The overridden Band_Icon therefore keeps position 2, though its id 995 lies outside
    // the 200 block.
    const uir::template_table &t = doc.templates[0];
    EXPECT_EQ(t.roles, (std::vector<std::string>{"Band_On", "Band_Type", "Band_Icon"}));
    ASSERT_EQ(t.instances.size(), 2u);
    EXPECT_EQ(t.instances[0].ids, (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(t.instances[1].ids, (std::vector<int>{200, 201, 995}));
}

// The text, read as f.uir, is refused with an error holding `message`.
void expect_refused(const std::string &text, const std::string &message, const std::string &what)
{
    // Only parse_error counts as a refusal. An exception of another type leaves this function and
    // fails the test that called it.
    try {
        parse(text, "f.uir");
        // Reached only when parse returned normally, that is, when the faulty text was accepted.
        ADD_FAILURE() << what << ": no error";
    } catch (const parse_error &e) {
        // A substring is enough, so a case may give just the part of the message that matters,
        // such as "name A used twice" without its file and line.
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << what << "\n got: " << e.what();
    }
}

TEST(ResourceFormat, FaultsAreReportedWithFileAndLine)
{
    const struct {
        const char *what;
        const char *text;
        const char *message;
    } cases[] = {
        {"unknown key", "panel P resource=1 width=1 height=1 {\n    numeric N id=1 valeu=3\n}\n", "f.uir:2: unknown key 'valeu'"},
        {"unknown kind", "panel P resource=1 width=1 height=1 {\n    knob N id=1\n}\n", "f.uir:2: unknown control kind"},
        {"control without id", "panel P resource=1 width=1 height=1 {\n    numeric N left=1\n}\n", "f.uir:2: numeric N needs an id"},
        {"id used twice", "panel P resource=1 width=1 height=1 {\n    numeric A id=1\n    numeric B id=1\n}\n",
         "f.uir:3: id 1 of B is already A's"},
        {"name used twice", "panel P resource=1 width=1 height=1 {\n    numeric A id=1\n    numeric A id=2\n}\n",
         "name A used twice"},
        {"a number that is none", "panel P resource=1 width=1 height=1 {\n    numeric A id=1 min=low\n}\n",
         "f.uir:2: 'min' needs a number"},
        {"block not closed", "panel P resource=1 width=1 height=1 {\n    numeric A id=1\n", "f.uir:1: block opened here is not closed"},
        {"string not closed", "panel P resource=1 width=1 height=1 title=\"x {\n}\n", "f.uir:1: unterminated string"},
        {"panel without size", "panel P resource=1 {\n}\n", "needs resource, width and height"},
        {"resource used twice", "panel P resource=1 width=1 height=1 {\n}\npanel Q resource=1 width=1 height=1 {\n}\n",
         "panel resource 1 used twice"},
        {"template variable missing",
         "template T {\n    numeric N id=0 callback=EQ{band}_CallBack\n}\npanel P resource=1 width=1 height=1 {\n"
         "    instance T id_base=10 n=1\n}\n",
         "no instance variable 'band'"},
        {"template not defined above", "panel P resource=1 width=1 height=1 {\n    instance T id_base=10\n}\n",
         "f.uir:2: no template T defined above"},
        {"one name as two kinds of callback",
         "panel P resource=1 width=1 height=1 callback=Same_CallBack {\n    command C id=1 callback=Same_CallBack\n}\n",
         "f.uir:2: callback Same_CallBack (panel P, control C) is bound to controls, panels or menus of different kinds"},
        {"menu id used twice",
         "panel P resource=1 width=1 height=1 {\n    menubar B id=1 {\n        menu M id=2 {\n"
         "            item I id=2\n        }\n    }\n}\n",
         "f.uir:4: menu id 2 used twice"},
        {"entry a kind does not take", "panel P resource=1 width=1 height=1 {\n    numeric N id=1 {\n        item \"x\"\n    }\n}\n",
         "f.uir:3: 'item' is no entry of a numeric"},
    };
    // The failures are not fatal, so one run lists every case that went wrong.
    for (const auto &c : cases)
        expect_refused(c.text, c.message, c.what);
}

// Each number is read into an int, a loop bound or an allocation: one outside the range
// of its use is refused as a malformed file, with the file, line and key.
TEST(ResourceFormat, NumbersOutsideTheirRangeAreRefused)
{
    const auto in_panel = [](const std::string &line) {
        return "panel P resource=1 width=100 height=100 {\n    " + line + "\n}\n";
    };
    // The text is a std::string because in_panel builds it at run time; a character pointer into
    // its result would dangle. Two kinds of refusal are told apart: "needs a number" for what is
    // no finite, representable number (inf, nan, or 1e-400, which is too small for a double), and
    // a range message for a number that is read but not allowed. Some values would overflow an
    // integer if converted before the check: 1e10 is beyond a 32-bit int and 9.3e18 beyond a
    // signed 64-bit one. Faults in a placed template or its set lines are reported at the instance
    // line.
    const struct {
        std::string text;
        const char *message;
    } cases[] = {
        {in_panel("graph G id=1 xlog=1 xmin=20 xmax=inf"), "f.uir:2: 'xmax' needs a number, not 'inf'"},
        {in_panel("graph G id=1 ymax=-inf"), "f.uir:2: 'ymax' needs a number, not '-inf'"},
        {in_panel("graph G id=1 xdivisions=2147483647"), "f.uir:2: 'xdivisions' needs a whole number from 1 to 100, not '2147483647'"},
        {in_panel("graph G id=1 ydivisions=1e8"), "f.uir:2: 'ydivisions' needs a whole number from 1 to 100, not '1e8'"},
        {in_panel("graph G id=1 xmin=100 xmax=20"), "f.uir:2: 'xmin' must be below 'xmax'"},
        {in_panel("table T id=1 rows=1e8"), "f.uir:2: 'rows' needs a whole number from 0 to 1000, not '1e8'"},
        {in_panel("table T id=1 columns=0"), "f.uir:2: 'columns' needs a whole number from 1 to 100, not '0'"},
        {in_panel("timer T id=1 interval=0"), "f.uir:2: 'interval' needs a number from 0.01 to 1, not '0'"},
        // A reply time-out shorter than a query and its answer, or one that makes a search last minutes.
        {in_panel("timer T id=1 interval=0.001"), "f.uir:2: 'interval' needs a number from 0.01 to 1, not '0.001'"},
        {in_panel("timer T id=1 interval=0.0099"), "f.uir:2: 'interval' needs a number from 0.01 to 1, not '0.0099'"},
        {in_panel("timer T id=1 interval=1.01"), "f.uir:2: 'interval' needs a number from 0.01 to 1, not '1.01'"},
        {in_panel("timer T id=1 interval=86400"), "f.uir:2: 'interval' needs a number from 0.01 to 1, not '86400'"},
        {in_panel("timer T id=1 interval=nan"), "f.uir:2: 'interval' needs a number, not 'nan'"},
        {in_panel("timer T id=1 interval=-1"), "f.uir:2: 'interval' needs a number from 0.01 to 1, not '-1'"},
        {"panel P resource=1 width=2e9 height=100 {\n}\n", "f.uir:1: 'width' needs a whole number from 1 to 8192, not '2e9'"},
        {"panel P resource=1e19 width=100 height=100 {\n}\n", "f.uir:1: 'resource' needs a whole number from 1 to 10000, not '1e19'"},
        {"panel P resource=0 width=100 height=100 {\n}\n", "f.uir:1: 'resource' needs a whole number from 1 to 10000, not '0'"},
        {in_panel("numeric N id=9.3e18"), "f.uir:2: 'id' needs a whole number from 0 to 1000000, not '9.3e18'"},
        {in_panel("numeric N id=1.5"), "f.uir:2: 'id' needs a whole number from 0 to 1000000, not '1.5'"},
        {in_panel("numeric N id=1 min=1e-400"), "f.uir:2: 'min' needs a number, not '1e-400'"},
        {in_panel("numeric N id=1 min=5 max=1"), "f.uir:2: 'min' must not be above 'max'"},
        {in_panel("numeric N id=1 min=2e9"), "f.uir:2: 'min' needs a number from -1000000000 to 1000000000, not '2e9'"},
        {in_panel("numeric N id=1 incr=0"), "f.uir:2: 'incr' needs a number above 0 up to 1000000000, not '0'"},
        {in_panel("numeric N id=1 precision=99"), "f.uir:2: 'precision' needs a whole number from 0 to 15, not '99'"},
        {in_panel("numeric N id=1 left=1e10"), "f.uir:2: 'left' needs a whole number from -8192 to 8192, not '1e10'"},
        {in_panel("numeric N id=1 dimmed=2"), "f.uir:2: 'dimmed' needs a whole number from 0 to 1, not '2'"},
        {in_panel("numeric N id=1 color=0x1000000"), "f.uir:2: 'color' needs a whole number from 0x000000 to 0xFFFFFF, not '0x1000000'"},
        {in_panel("numeric N id=1 color=0xFFFFFFFFFFFFFFFFFFFF"), "f.uir:2: 'color' needs a number, not '0xFFFFFFFFFFFFFFFFFFFF'"},
        {in_panel("string S id=1 max_length=1e6"), "f.uir:2: 'max_length' needs a whole number from 0 to 32767, not '1e6'"},
        {in_panel("textmsg M id=1 font_size=0"), "f.uir:2: 'font_size' needs a whole number from 1 to 200, not '0'"},
        {in_panel("toggle B id=1 value=5"), "f.uir:2: 'value' needs a whole number from 0 to 1, not '5'"},
        {in_panel("graph G id=1 {\n        cursor 1e300\n    }"), "f.uir:3: cursor needs a whole number from 1 to 1000, not '1e300'"},
        {in_panel("graph G id=1 {\n        annotation nan\n    }"), "f.uir:3: annotation needs a whole number from 1 to 1000, not 'nan'"},
        {in_panel("graph G id=1 {\n        cursor 1 x=inf\n    }"), "f.uir:3: 'x' needs a number, not 'inf'"},
        {in_panel("tree T id=1 {\n        item \"a\" value=1e10\n    }"), "f.uir:3: 'value' needs a whole number from -1000000000 to 1000000000, not '1e10'"},
        {in_panel("menubar B id=1 {\n        menu M id=2 {\n            item I id=-1\n        }\n    }"),
         "f.uir:4: 'id' needs a whole number from 0 to 1000000, not '-1'"},
        {"template T {\n    numeric N id=0 precision=99\n}\n" + in_panel("instance T id_base=10"),
         "f.uir:5: 'precision' needs a whole number from 0 to 15, not '99'"},
        {"template T {\n    numeric N id=0\n}\n" + in_panel("instance T id_base=inf"), "f.uir:5: 'id_base' needs a number, not 'inf'"},
        {"template T {\n    numeric N id=0\n}\n" + in_panel("instance T id_base=10 {\n        set N left=99999\n    }"),
         "f.uir:5: 'left' needs a whole number from -8192 to 8192, not '99999'"},
    };
    // There is no separate description here, so the expected message also serves as the label of a
    // failing case.
    for (const auto &c : cases)
        expect_refused(c.text, c.message, c.message);
    // The ends of each range are in it.
    EXPECT_NO_THROW(parse(in_panel("timer T id=1 interval=0.01") + "panel Q resource=2 width=8192 height=1 {\n"
                          "    graph G id=1 xdivisions=100 xmin=-1e15 xmax=1e15 color=0xFFFFFF\n"
                          "    table U id=2 rows=1000 columns=100 min=3 max=3\n"
                          "    timer V id=3 interval=1\n}\n",
                          "f.uir"));
}

// A cursor or annotation number is the number its range was checked as, for the build's
// list of what the panel holds and for the graph the load makes alike.
TEST(ResourceFormat, ACursorNumberIsKeptAsItWasChecked)
{
    // The spellings are ones that a plain decimal integer read would cut short: 0x2 would end as 0
    // and 1e1 as 1. 0x3E8 is 3*256 + 14*16 + 8 = 1000, the highest number allowed.
    const struct {
        const char *written;
        int number;
    } cases[] = {{"0x2", 2}, {"1e1", 10}, {"+3", 3}, {"0x3E8", 1000}, {"7.0", 7}};
    std::string graph = "panel P resource=1 width=100 height=100 {\n    graph G id=1 {\n";
    // Each spelling numbers both a cursor and an annotation. The cursor's x is set to the expected
    // number, so reading x back later proves that the right cursor was found and not merely some
    // cursor.
    for (const auto &c : cases)
        graph += std::string("        cursor ") + c.written + " x=" + std::to_string(c.number) + "\n        annotation " +
                 c.written + "\n";
    graph += "    }\n}\n";
    // Doubles, to compare directly with the values of a held part.
    std::vector<double> numbers;
    for (const auto &c : cases)
        numbers.push_back(c.number);
    // The held values are expected in ascending order, 2, 3, 7, 10, 1000, and not in the order in
    // which the file lists them.
    std::sort(numbers.begin(), numbers.end());

    // The parsed document is a temporary that ends with this statement, so the result must not
    // refer back into it.
    const std::vector<uir::held_part> held = uir::held_parts(parse(graph, "f.uir").panels.at(0).controls.at(0));
    // One part for the cursors and one for the annotations. Both hold the same numbers, so the
    // checks below do not depend on which comes first. The assertion is fatal because they index
    // both.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].values, numbers) << held[0].part;
    EXPECT_EQ(held[1].values, numbers) << held[1].part;

    temp_dir dir;
    const std::string file = dir.write("graph.uir", graph);
    // From here the same text goes through a real load, so a number that the loader read
    // differently from held_parts would show up as a missing cursor or annotation.
    uitest::session s(uitest::session::own_callbacks_only);
    const int panel = LoadPanel(0, file.c_str(), 1);
    ASSERT_GT(panel, 0) << uitest::last_load_error();
    for (const auto &c : cases) {
        // No case expects -1, so an x that the call left unwritten fails the comparison below.
        double x = -1, y = -1;
        EXPECT_EQ(GetGraphCursor(panel, 1, c.number, &x, &y), 0) << c.written;
        EXPECT_EQ(x, c.number) << c.written;
        EXPECT_EQ(uitest::graph(panel, 1).annotations.count(c.number), 1u) << c.written;
    }
    // Five cursors and no more: a misread number would otherwise be able to leave an extra cursor
    // beside the expected ones.
    EXPECT_EQ(uitest::graph(panel, 1).cursors.size(), std::size(cases));
}

// The build and the run read one parser: a number out of range stops both, and no
// panel starts with it.
TEST(ResourceFormat, ANumberOutOfRangeStopsTheGeneratorAndTheLoad)
{
    // The generator and the load are given the very same file on disk, so a difference between
    // them cannot come from the input.
    temp_dir dir;
    const std::string file = dir.write("spin.uir", "panel P resource=1 width=100 height=100 {\n"
                                                   "    timer Tick id=1 interval=0\n}\n");
    // Starts at the bare file name, because both are given a full path and may print the directory
    // in front of it.
    const std::string message = "spin.uir:2: 'interval' needs a number from 0.01 to 1, not '0'";
    // Must come before applicationDirPath, which needs an existing application object.
    ui::ensure_application();
    QProcess uirgen;
    // The generator is looked up relative to the test program, in the tools directory next to the
    // one holding it. Moving either in the build tree breaks this path.
    uirgen.start(QCoreApplication::applicationDirPath() + "/../tools/uirgen",
                 {QString::fromStdString(file), QString::fromStdString(dir.path())});
    // False both when the program could not be started and when it ran longer than ten seconds.
    // The assertion is fatal because there is then no exit code or error text to check.
    ASSERT_TRUE(uirgen.waitForFinished(10000));
    EXPECT_EQ(uirgen.exitCode(), 1);
    EXPECT_NE(uirgen.readAllStandardError().toStdString().find(message), std::string::npos);

    uitest::session s(uitest::session::own_callbacks_only);
    EXPECT_EQ(LoadPanel(0, file.c_str(), 1), -1);
    EXPECT_NE(uitest::last_load_error().find(message), std::string::npos) << uitest::last_load_error();
    // A refused load must not leave a half-built panel registered.
    EXPECT_TRUE(uitest::panels().empty());
}

// After the C++ escapes, the file reads title="say ""hi"" \n" followed by a comment. Each doubled
// quote gives one quote, and backslash and n stay two characters instead of becoming a line break.
// The lone quote after the # must not open a string, or the block would never be closed.
TEST(ResourceFormat, StringsKeepBackslashesAndDoubledQuotes)
{
    const uir::document doc =
        parse("panel P resource=1 width=1 height=1 title=\"say \"\"hi\"\" \\n\" {  # comment \"x\n}\n", "f.uir");
    EXPECT_EQ(doc.panels.at(0).attrs.text("title"), "say \"hi\" \\n");
}

// The constants the program is compiled with come from the same file and parser.
TEST(ResourceFormat, TheGeneratorWritesConstantsAndBandTables)
{
    temp_dir dir;
    const std::string file = dir.write("banded.uir", banded);
    ui::ensure_application();
    const QString uirgen = QCoreApplication::applicationDirPath() + "/../tools/uirgen";
    // Waits for the generator and returns its exit code, or a negative number if it could not
    // start or crashed, so the one comparison with 0 covers all of these.
    const int rc = QProcess::execute(uirgen, {QString::fromStdString(file), QString::fromStdString(dir.path())});
    ASSERT_EQ(rc, 0) << uirgen.toStdString();
    // The output names are fixed and do not follow the input's name banded.uir. If the file was
    // not written, the text stays empty and the searches below fail.
    std::ifstream in(dir.path() + "/VX46R_uir.h");
    std::stringstream header;
    header << in.rdbuf();
    // The panel constant carries its resource number, 3, and Master its control id, 1. The
    // instance count is 2 because the panel places Band twice.
    for (const char *line : {"constexpr int Main = 3;", "constexpr int Master = 1;", "struct Band_Controls {",
                             "int Band_Type;", "constexpr int Band_Instance_Count = 2;"})
        EXPECT_NE(header.str().find(line), std::string::npos) << line << "\n" << header.str();
    std::ifstream src_in(dir.path() + "/VX46R_uir_callbacks.cpp");
    std::stringstream source;
    source << src_in.rdbuf();
    // The id rows match the instances checked in the template test, with the overridden 995 in its
    // role's position. In the callback row one pointer is filled and the other two are null, as
    // one name may serve only one kind of callback.
    for (const char *line : {"{100, 101, 102},", "{200, 201, 995},", "{\"EQ2_Type_CallBack\", &EQ2_Type_CallBack, nullptr, nullptr},"})
        EXPECT_NE(source.str().find(line), std::string::npos) << line << "\n" << source.str();
}

}  // namespace
}  // namespace vx46r::testing
