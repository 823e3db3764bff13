#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pellix
