// The manual pages are made from the commands' tables: every command there has its
// section in vantor(1), with its usage line and every option, and the pages are roff
// that man reads without a warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image/TgaFixtures.h"
#include "support/Vantor.h"
#include "vantor/commands/Commands.h"

namespace {

// What roff makes of a minus: "\-".
std::string Roff(std::string text) {
    for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2) {
        text.insert(at, "\\");
    }
    return text;
}

TEST(ManualPages, EveryCommandOfTheTablesHasItsSectionWithItsOptions) {
    const VantorRun page = RunVantor({"manual", "vantor"});
    ASSERT_EQ(page.exit, 0) << page.err;
    EXPECT_EQ(page.out.rfind(".TH VANTOR 1 ", 0), 0u);
    ASSERT_FALSE(AllCommandSpecs().empty());
    for (const CommandSpec* spec : AllCommandSpecs()) {
        SCOPED_TRACE(spec->path);
        const std::size_t section =
            page.out.find(".SS \"vantor " + std::string(spec->path) + "\"\n");
        ASSERT_NE(section, std::string::npos);
        const std::size_t next = page.out.find("\n.S", section + 1);
        const std::string text = page.out.substr(section, next - section);
        EXPECT_NE(text.find(Roff(spec->synopsis)), std::string::npos) << text;
        for (const OptionSpec& option : spec->options) {
            EXPECT_NE(text.find(".TP\n\\fB" + Roff(option.name) + "\\fR"), std::string::npos)
                << option.name;
        }
    }
    const VantorRun show = RunVantor({"manual", "brevanti"});
    ASSERT_EQ(show.exit, 0) << show.err;
    EXPECT_EQ(show.out.rfind(".TH BREVANTI 6 ", 0), 0u);
    const VantorRun none = RunVantor({"manual", "brevantii"});
    EXPECT_EQ(none.exit, 2);
    EXPECT_EQ(none.err.substr(0, none.err.find('\n')),
              "vantor manual: no manual page 'brevantii': vantor or brevanti");
}

// man reads each page as a user's man would, with its warnings on.
TEST(ManualPages, ManReadsThemWithoutAWarning) {
    for (const char* name : {"vantor", "brevanti"}) {
        SCOPED_TRACE(name);
        const std::string path = ScratchPath(std::string("manual/") + name + ".roff");
        const std::string text = RunVantor({"manual", name}).out;
        WriteBytes(path, std::vector<u8>(text.begin(), text.end()));
        const std::string command =
            "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '" + path + "' 2>&1 >/dev/null";
        std::FILE* man = popen(command.c_str(), "r");
        ASSERT_NE(man, nullptr);
        std::string warnings;
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, man)) > 0;) {
            warnings.append(buffer, n);
        }
        EXPECT_EQ(pclose(man), 0);
        EXPECT_EQ(warnings, "");
    }
}

} // namespace
