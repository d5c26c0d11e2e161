// Linked into every test program. Some runs of the suite are made under a locale that
// writes a decimal comma (tests/CMakeLists.txt): VX46R_TEST_LOCALE names the variable a
// desktop would set and its locale ("LC_ALL=de_DE.UTF-8", "LANG=fr_FR.UTF-8"). It is
// set here, before any test makes the application, so Qt takes it up as it does at a
// user's start (and the programs a test starts inherit it). It must really be in force,
// or the run would pass on the C locale and prove nothing: every test of the program
// then fails, naming what is missing.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct asked_locale {
    std::string variable, name;
};

asked_locale put_in_environment()
{
    const char *asked = std::getenv("VX46R_TEST_LOCALE");
    const std::string text = asked ? asked : "";
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return {};
    asked_locale a{text.substr(0, eq), text.substr(eq + 1)};
    // LC_ALL outweighs the others, and LC_NUMERIC outweighs LANG.
    if (a.variable != "LC_ALL")
        ::unsetenv("LC_ALL");
    if (a.variable == "LANG")
        ::unsetenv("LC_NUMERIC");
    ::setenv(a.variable.c_str(), a.name.c_str(), 1);
    return a;
}

const asked_locale asked = put_in_environment();

// A failed environment would only skip the tests, and a skipped run passes: the
// program ends at once instead, as a failure.
class locale_in_force : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (asked.variable.empty())
            return;
        // What Qt does when the application starts: the locale the environment names.
        const char *now = std::setlocale(LC_ALL, "");
        if (!now) {
            std::fprintf(stderr, "the locale %s is not installed here (as root: localedef -i %s -f UTF-8 %s)\n",
                         asked.name.c_str(), asked.name.substr(0, asked.name.find('.')).c_str(), asked.name.c_str());
            std::exit(1);
        }
        if (std::string(std::localeconv()->decimal_point) != ",") {
            std::fprintf(stderr, "%s=%s puts the locale %s in force, which writes no decimal comma\n",
                         asked.variable.c_str(), asked.name.c_str(), now);
            std::exit(1);
        }
    }
};

const auto *registered = ::testing::AddGlobalTestEnvironment(new locale_in_force);

}  // namespace
