#pragma once
// Shared set-up of the presentation tests: a device with a chosen screen, density and texture
// limit, and small atlases written into a fresh asset folder.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/PlatformServices.h"
#include "support/TestSupport.h"

namespace pellix {

class GameObject;
class TwoDeeSprite;

class FakeDevice : public PlatformServices {
public:
    int width = 720, height = 1280;
    float dpi = 0;
    int maxTexture = 4096;
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    float Dpi() const override { return dpi; }
    std::string Locale() const override { return "en-US"; }
    std::string DeviceId() const override { return "test"; }
    std::string StorageFolder() const override { return "/tmp"; }
    bool OpenUrl(const std::string&) override { return false; }
    int MaxTextureSize() const override { return maxTexture; }
};

// One picture of a test atlas: its rectangle at normal and at double density.
struct TestPicture {
    std::string name;
    int x, y, w, h;
    int x2, y2, w2, h2;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Atlases/NAME.json and both images (normal size w x h, double 2w x 2h).
    void WriteAtlas(const std::string& atlas, int w, int h,
                    const std::vector<TestPicture>& pictures);
    // The three atlases most tests use: a few interface pictures by day and night, and the
    // finale atlas, which has no night version.
    void WriteStandardAtlases();
    TwoDeeSprite* MakeSprite(const std::string& atlas, const std::string& texture,
                             Vec3 position = {}, GameObject* parent = nullptr);

    FakeDevice device;
    test::TempDir assets;
};

}  // namespace pellix
