#include <gtest/gtest.h>

#include <filesystem>

#include "engine/PlatformServices.h"

namespace pellix {
namespace {

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesMayBeOpened) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/pellix", true},
        {"http://example.org", true},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://example.org/a b", false},            // whitespace could split an argument
        {"https://example.org/\"; rm -rf ~", false},  // quotes and shell words
        {"https://example.org/\n", false},
        {"HTTPS://example.org", false},  // refused rather than guessed at
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeWebAddress(c.url), c.ok) << c.url;
}

TEST(WebAddress, TheDefaultServicesRefuseToOpenAnything) {
    Platform::Install(nullptr);
    EXPECT_FALSE(Platform::Services().OpenUrl("https://example.org"));
    EXPECT_GT(Platform::ScreenHeight(), Platform::ScreenWidth()) << "a phone-shaped default screen";
}

// Without a back end the player data (the local cloud copy among it) goes to a folder of the
// process's own: in the shared temp folder each run read what the last run had left, and a
// benchmark began inside the tutorial or past it by what another program wrote there.
TEST(DefaultStorage, EachProcessKeepsItsPlayerDataInAFolderOfItsOwn) {
    namespace fs = std::filesystem;
    Platform::Install(nullptr);
    const fs::path temp = fs::temp_directory_path();
    const fs::path folder = Platform::StorageFolder();
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_NE(fs::weakly_canonical(folder), fs::weakly_canonical(temp));
    EXPECT_EQ(fs::weakly_canonical(folder.parent_path()), fs::weakly_canonical(temp));
    EXPECT_EQ(Platform::StorageFolder(), folder.string()) << "the same folder all run long";

    // Each folder made is a new, empty one: a second process never gets the first one's.
    const std::string a = MakeOwnTempFolder("pellix-test-own-"),
                      b = MakeOwnTempFolder("pellix-test-own-");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_NE(a, folder.string());
    EXPECT_TRUE(fs::is_empty(a));
    EXPECT_EQ(fs::path(a).filename().string().rfind("pellix-test-own-", 0), 0u);
    fs::remove_all(a);
    fs::remove_all(b);
}

}  // namespace
}  // namespace pellix
