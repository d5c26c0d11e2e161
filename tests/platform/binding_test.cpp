// LoadPanel binds callbacks by name through the registry; a name the program lacks
// fails the load and says which name, control and panel.
#include <QCoreApplication>
#include <QDir>

#include "test_panel.h"

namespace vx46r::testing {
namespace {

// The control callbacks count by the comma operator: the counter goes up first, then 0 is
// returned. The counters are file-wide and keep their values from test to test, so a test that
// reads them sets them to zero itself.
int first_calls = 0, second_calls = 0;
int First_CallBack(int, int, int, void *, int, int) { return ++first_calls, 0; }
int Second_CallBack(int, int, int, void *, int, int) { return ++second_calls, 0; }
// Panel and menu callbacks differ in signature from control callbacks: a panel function gets no
// control id, and a menu function returns nothing. The registry keeps the kinds apart, so a bound
// name of the wrong kind is still an error.
int Panel_CallBack(int, int, void *, int, int) { return 0; }
void Menu_CallBack(int, int, void *, int) {}

TEST(Binding, EachControlReachesTheFunctionOfItsName)
{
    uitest::session s(uitest::session::own_callbacks_only);
    s.bind("First_CallBack", &First_CallBack).bind("Second_CallBack", &Second_CallBack);
    temp_dir dir;
    const std::string file = dir.write("two.uir", R"(
panel Two resource=4 width=200 height=100 {
    command A id=1 left=10 top=10 callback=First_CallBack
    command B id=2 left=10 top=40 callback=Second_CallBack
    command C id=3 left=10 top=70
}
)");
    // The last argument picks the panel whose resource number in the file is 4, and a handle above
    // 0 means it loaded. Callback names are resolved here, so both bind() calls have to come
    // first.
    const int p = LoadPanel(0, file.c_str(), 4);
    ASSERT_GT(p, 0) << uitest::last_load_error();
    DisplayPanel(p);
    first_calls = second_calls = 0;
    // B is pressed twice and A once so that the counts differ: with the two callbacks swapped the
    // result would be 2 and 1 instead of 1 and 2.
    ASSERT_TRUE(s.press(p, 2));
    ASSERT_TRUE(s.press(p, 2));
    ASSERT_TRUE(s.press(p, 1));
    ASSERT_TRUE(s.press(p, 3));   // no callback: the press goes nowhere, and that is fine
    EXPECT_EQ(first_calls, 1);
    EXPECT_EQ(second_calls, 2);
}

TEST(Binding, AnUnknownOrMisusedNameFailsTheLoadAndNamesIt)
{
    // Each string in message_names has to occur somewhere in the load error. Where the menu bar
    // names a missing callback, the error speaks of the item Save, which has none of its own; in
    // the next case the bar's callback is bound, so the item's own name is what fails.
    const struct {
        const char *what;
        const char *body;       // the panel's lines
        const char *panel_attr; // extra attributes of the panel line
        std::vector<std::string> message_names;
    } cases[] = {
        {"control callback", "    command A id=1 left=0 top=0 callback=Missing_CallBack\n", "",
         {"Missing_CallBack", "control A", "panel P"}},
        {"panel callback", "", "callback=Missing_Panel_CallBack", {"Missing_Panel_CallBack", "panel P"}},
        {"menu bar callback",
         "    menubar Bar id=1 callback=Missing_Menu_CallBack {\n        menu M id=2 label=\"M\" {\n"
         "            item Save id=3 label=\"Save\"\n        }\n    }\n",
         "", {"Missing_Menu_CallBack", "menu item Save"}},
        {"menu item callback",
         "    menubar Bar id=1 callback=Menu_CallBack {\n        menu M id=2 label=\"M\" {\n"
         "            item Save id=3 label=\"Save\" callback=Own_Menu_CallBack\n        }\n    }\n",
         "", {"Own_Menu_CallBack", "menu item Save"}},
        {"a panel function named for a control", "    command A id=1 left=0 top=0 callback=Panel_CallBack\n", "",
         {"Panel_CallBack", "no control callback", "control A"}},
        {"a control function named for a panel", "", "callback=First_CallBack",
         {"First_CallBack", "no panel callback", "panel P"}},
    };
    for (const auto &c : cases) {
        uitest::session s(uitest::session::own_callbacks_only);
        s.bind("First_CallBack", &First_CallBack).bind("Panel_CallBack", &Panel_CallBack).bind("Menu_CallBack", &Menu_CallBack);
        temp_dir dir;
        // panel_attr lands on the panel line before the brace, and body between the braces. The
        // panel callback case thus reads "panel P resource=1 width=100 height=100
        // callback=Missing_Panel_CallBack {" followed by the closing brace.
        const std::string file = dir.write(
            "p.uir", std::string("panel P resource=1 width=100 height=100 ") + c.panel_attr + " {\n" + c.body + "}\n");
        EXPECT_LT(LoadPanel(0, file.c_str(), 1), 0) << c.what;
        for (const auto &name : c.message_names)
            EXPECT_NE(uitest::last_load_error().find(name), std::string::npos)
                << c.what << ": '" << uitest::last_load_error() << "' lacks " << name;
        EXPECT_TRUE(uitest::panels().empty()) << c.what << ": a failed load left a panel";
    }
}

TEST(Binding, FilesAndPanelsThatAreNotThereFailTheLoad)
{
    uitest::session s(uitest::session::own_callbacks_only);
    temp_dir dir;
    const std::string file = dir.write("one.uir", "panel P resource=1 width=100 height=100 {\n}\n");
    // The unknown kind stands on the second line of the file, which is the 2 in the expected
    // "broken.uir:2:".
    const std::string broken = dir.write("broken.uir", "panel P resource=1 width=100 height=100 {\n    knob K id=1\n}\n");
    const struct {
        std::string file;
        int resource;
        const char *message;
    } cases[] = {
        {dir.path() + "/none.uir", 1, "no such file"},
        {file, 2, "no panel with resource 2"},
        {broken, 1, "broken.uir:2: unknown control kind 'knob'"},
    };
    for (const auto &c : cases) {
        EXPECT_LT(LoadPanel(0, c.file.c_str(), c.resource), 0) << c.file;
        EXPECT_NE(uitest::last_load_error().find(c.message), std::string::npos) << uitest::last_load_error();
    }
    // The right resource in the same file still loads after the failures, so the second case
    // failed on the number asked for and not on the file.
    EXPECT_GT(LoadPanel(0, file.c_str(), 1), 0);
}

TEST(Binding, EveryLoadIsAPanelOfItsOwn)
{
    // The same panel loaded twice is two panels with their own values.
    uitest::session s(uitest::session::own_callbacks_only);
    temp_dir dir;
    const std::string file = dir.write("n.uir", "panel P resource=1 width=100 height=100 {\n"
                                                "    numeric N id=1 left=0 top=0 value=5\n}\n");
    const int a = LoadPanel(0, file.c_str(), 1), b = LoadPanel(0, file.c_str(), 1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    SetCtrlVal(a, 1, 7.0);
    double va = 0, vb = 0;
    GetCtrlVal(a, 1, &va);
    GetCtrlVal(b, 1, &vb);
    EXPECT_EQ(va, 7.0);
    EXPECT_EQ(vb, 5.0);
    // Discarding one panel ends its handle, and a read through it returns UIE_NO_PANEL, while the
    // other handle goes on working.
    EXPECT_EQ(DiscardPanel(a), 0);
    EXPECT_EQ(GetCtrlVal(a, 1, &va), UIE_NO_PANEL);
    EXPECT_EQ(GetCtrlVal(b, 1, &vb), 0);
}

TEST(Binding, RelativePathsAreBesideTheProgramWithBackslashesAsTheyStand)
{
    uitest::session s(uitest::session::own_callbacks_only);
    const QString dir = QCoreApplication::applicationDirPath();
    // A backslash in the argument comes out as a slash, and a relative path gets the program's
    // directory in front; the absolute path in the last check is returned unchanged.
    EXPECT_EQ(ui::resolve_path("ICO\\Output Positive.ico"), (dir + "/ICO/Output Positive.ico").toStdString());
    EXPECT_EQ(ui::resolve_path("VX46R.uir"), (dir + "/VX46R.uir").toStdString());
    EXPECT_EQ(ui::resolve_path("/tmp/x.uir"), "/tmp/x.uir");
}

}  // namespace
}  // namespace vx46r::testing
