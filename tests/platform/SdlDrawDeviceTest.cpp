// The SDL draw device, on both of its software paths: an atlas read from a file gives up its
// pixels once uploaded and reads them again when the device must upload once more; quads whose
// picture is turned a quarter keep their turn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/DrawDevice.h"
#include "engine/ImageIO.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "platform/SdlDrawDevice.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// A full-surface quad of the texture at `w` × `h`; the centre pixel comes back as 0xRRGGBB.
uint32_t DrawAndReadCentre(SdlDrawDevice& device, const Texture& texture, int w, int h) {
    const Color32 white{255, 255, 255, 255};
    const float fw = float(w), fh = float(h);
    const DrawVertex v[4] = {{{0, 0}, white, {0, 0}},
                             {{fw, 0}, white, {1, 0}},
                             {{fw, fh}, white, {1, 1}},
                             {{0, fh}, white, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device.Clear(Color(0, 0, 0, 1));
    device.DrawTriangles(&texture, BlendMode::Opaque, v, 4, indices, 6, nullptr);
    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    if (!device.ReadPixels(rgba, rw, rh)) return 0xFFFFFFFF;
    const uint8_t* p = &rgba[(size_t(rh / 2) * rw + rw / 2) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

TEST(SdlDrawDeviceTest, AnAtlasDropsItsPixelsAfterUploadAndReadsThemForANewSurface) {
    test::TempDir dir;
    std::vector<uint8_t> picture(4 * 4 * 4, 0);
    for (size_t i = 0; i < picture.size(); i += 4) picture[i] = picture[i + 3] = 255;
    ASSERT_TRUE(WritePng(dir.File("red.png"), picture.data(), 4, 4));
    Resources::SetAssetRoot(dir.path());

    Texture texture;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Resources::LoadBytes("red.png", bytes));
    ASSERT_TRUE(texture.Decode(bytes.data(), bytes.size()));
    texture.sourceFile = "red.png";
    texture.dropPixelsAfterUpload = true;

    for (const bool sdlGeometry : {false, true}) {
        SCOPED_TRACE(sdlGeometry ? "SDL's geometry" : "our rasterizer");
        texture.pixels.clear();
        ASSERT_TRUE(texture.RestorePixels());
        std::unique_ptr<SdlDrawDevice> device(SdlDrawDevice::CreateOffscreen(8, 8));
        ASSERT_TRUE(device);
        device->UseSdlGeometry(sdlGeometry);
        EXPECT_EQ(DrawAndReadCentre(*device, texture, 8, 8), 0xFF0000u);
        EXPECT_TRUE(texture.pixels.empty()) << "the pixels stayed after the upload";
        // Drawn again from the device's copy, without the pixels.
        EXPECT_EQ(DrawAndReadCentre(*device, texture, 8, 8), 0xFF0000u);

        // A new surface has no textures: the pixels are read again from the file.
        ASSERT_TRUE(device->ResizeOffscreen(16, 12));
        EXPECT_EQ(DrawAndReadCentre(*device, texture, 16, 12), 0xFF0000u);
        EXPECT_TRUE(texture.pixels.empty());

        // A picture without a file keeps its pixels.
        Texture made(2, 2);
        for (size_t i = 0; i < made.pixels.size(); i += 4)
            made.pixels[i + 1] = made.pixels[i + 3] = 255;
        EXPECT_EQ(DrawAndReadCentre(*device, made, 16, 12), 0x00FF00u);
        EXPECT_EQ(made.pixels.size(), 2u * 2 * 4);
        device.reset();
    }
}

// The colour at pixel (x, y) as 0xRRGGBB.
uint32_t PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

TEST(SdlDrawDeviceTest, AQuarterTurnedPictureIsTurnedNotMirrored) {
    // An 8 x 8 picture of four colours: red, green on top; blue, white below.
    constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;
    Texture picture(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t c = y < 4 ? (x < 4 ? R : G) : (x < 4 ? B : W);
            uint8_t* p = &picture.pixels[(size_t(y) * 8 + x) * 4];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
        }

    // The square's corners clockwise from the top left; the picture's quadrants in that order.
    const Vec2 corner[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    const int probe[4][2] = {{8, 8}, {24, 8}, {24, 24}, {8, 24}};
    const uint32_t quadrant[4] = {R, G, W, B};
    // A sprite's vertices: right bottom, left bottom, left top, right top, with their picture
    // coordinates; unturned they sit at these corners.
    const int spriteCorner[4] = {2, 3, 0, 1};
    const Vec2 spriteUv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const struct {
        const char* turn;
        int quarters;  // clockwise
        bool mirrored;
    } cases[] = {{"none", 0, false},    {"quarter clockwise", 1, false},
                 {"half", 2, false},    {"quarter anticlockwise", 3, false},
                 {"mirrored", 0, true}, {"mirrored and quarter turned", 1, true}};
    const Color32 white{255, 255, 255, 255};
    const int mirror[4] = {1, 0, 3, 2};
    for (const bool sdlGeometry : {false, true}) {
        SCOPED_TRACE(sdlGeometry ? "SDL's geometry" : "our rasterizer");
        std::unique_ptr<SdlDrawDevice> device(SdlDrawDevice::CreateOffscreen(32, 32));
        ASSERT_TRUE(device);
        device->UseSdlGeometry(sdlGeometry);
        for (const auto& c : cases) {
            DrawVertex v[4];
            uint32_t expected[4];
            for (int i = 0; i < 4; ++i) {
                int at = (spriteCorner[i] + c.quarters) % 4;
                if (c.mirrored) at = mirror[at];
                v[i] = {corner[at], white, spriteUv[i]};
                expected[at] = quadrant[spriteCorner[i]];
            }
            // A sprite's two triangles, and the quad split along its other diagonal.
            for (const auto& indices :
                 {std::array<int, 6>{0, 1, 3, 1, 2, 3}, std::array<int, 6>{0, 1, 2, 0, 2, 3}}) {
                device->Clear(Color(0, 0, 0, 1));
                device->DrawTriangles(&picture, BlendMode::Opaque, v, 4, indices.data(), 6,
                                      nullptr);
                std::vector<uint8_t> rgba;
                int w = 0, h = 0;
                ASSERT_TRUE(device->ReadPixels(rgba, w, h));
                for (int q = 0; q < 4; ++q)
                    EXPECT_EQ(PixelAt(rgba, w, probe[q][0], probe[q][1]), expected[q])
                        << c.turn << ", quadrant " << q << ", split " << indices[2];
            }
        }
    }
}

}  // namespace
}  // namespace pellix
