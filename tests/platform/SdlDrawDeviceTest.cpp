// The SDL draw device: an atlas read from a file gives up its pixels once uploaded and reads
// them again when the device must upload once more (a resized offscreen surface).
#include <SDL.h>
#include <gtest/gtest.h>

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

    std::unique_ptr<SdlDrawDevice> device(SdlDrawDevice::CreateOffscreen(8, 8));
    ASSERT_TRUE(device);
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
    for (size_t i = 0; i < made.pixels.size(); i += 4) made.pixels[i + 1] = made.pixels[i + 3] = 255;
    EXPECT_EQ(DrawAndReadCentre(*device, made, 16, 12), 0x00FF00u);
    EXPECT_EQ(made.pixels.size(), 2u * 2 * 4);
    device.reset();
}

}  // namespace
}  // namespace pellix
