// The resource file format: templates placed once per band, and the faults the
// reader must report with file and line rather than load a wrong panel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <fstream>
#include <sstream>

#include "temp_files.h"
#include "ui_app.h"
#include "uir_parse.h"

namespace vx46r::testing {
namespace {

using uir::parse;
using uir::parse_error;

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

TEST(ResourceFormat, ATemplateIsPlacedOncePerInstance)
{
    const uir::document doc = parse(banded, "banded.uir");
    const uir::panel &p = doc.panels.at(0);
    ASSERT_EQ(p.controls.size(), 7u);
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
        ASSERT_NE(c, nullptr) << e.id;
        EXPECT_EQ(c->name, e.name);
        EXPECT_EQ(c->attrs.integer("left"), e.left) << e.name << " " << e.id;
        EXPECT_EQ(c->attrs.integer("top"), e.top) << e.name << " " << e.id;
        EXPECT_EQ(c->attrs.text("callback"), e.callback);
    }
    EXPECT_EQ(p.find(201)->entries.at(1).argument, "Band 2");
    EXPECT_EQ(p.find(102)->attrs.text("image"), "ICO\\All Pass.ico");   // a backslash stays a backslash

    ASSERT_EQ(doc.templates.size(), 1u);
    const uir::template_table &t = doc.templates[0];
    EXPECT_EQ(t.roles, (std::vector<std::string>{"Band_On", "Band_Type", "Band_Icon"}));
    ASSERT_EQ(t.instances.size(), 2u);
    EXPECT_EQ(t.instances[0].ids, (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(t.instances[1].ids, (std::vector<int>{200, 201, 995}));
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
    for (const auto &c : cases) {
        try {
            parse(c.text, "f.uir");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const parse_error &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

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
    const int rc = QProcess::execute(uirgen, {QString::fromStdString(file), QString::fromStdString(dir.path())});
    ASSERT_EQ(rc, 0) << uirgen.toStdString();
    std::ifstream in(dir.path() + "/VX46R_uir.h");
    std::stringstream header;
    header << in.rdbuf();
    for (const char *line : {"constexpr int Main = 3;", "constexpr int Master = 1;", "struct Band_Controls {",
                             "int Band_Type;", "constexpr int Band_Instance_Count = 2;"})
        EXPECT_NE(header.str().find(line), std::string::npos) << line << "\n" << header.str();
    std::ifstream src_in(dir.path() + "/VX46R_uir_callbacks.cpp");
    std::stringstream source;
    source << src_in.rdbuf();
    for (const char *line : {"{100, 101, 102},", "{200, 201, 995},", "{\"EQ2_Type_CallBack\", &EQ2_Type_CallBack, nullptr, nullptr},"})
        EXPECT_NE(source.str().find(line), std::string::npos) << line << "\n" << source.str();
}

}  // namespace
}  // namespace vx46r::testing
