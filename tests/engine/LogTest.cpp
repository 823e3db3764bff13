// The log's level names as the command line gives them.
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace pellix {
namespace {

TEST(LogLevelNames, TheFourNamesAndNothingElse) {
    const struct {
        const char* name;
        bool ok;
        LogLevel level;
    } cases[] = {{"debug", true, LogLevel::Debug},  {"info", true, LogLevel::Info},
                 {"warn", true, LogLevel::Warning}, {"warning", true, LogLevel::Warning},
                 {"error", true, LogLevel::Error},  {"Info", false, LogLevel::Error},
                 {"", false, LogLevel::Error},      {"errors", false, LogLevel::Error}};
    for (const auto& c : cases) {
        // Starting from Error matters for the refused names: their rows expect Error, so a refusal
        // must leave the level as it was. An accepted name such as "debug" has to change it, here
        // from Error to Debug.
        LogLevel level = LogLevel::Error;
        EXPECT_EQ(Log::ParseLevel(c.name, level), c.ok) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
    }
}

}  // namespace
}  // namespace pellix
