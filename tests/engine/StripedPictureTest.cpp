// Pictures kept in strips of whole rows: decoded side by side into the picture the whole file
// gives, on a worker or on the spot, and a bad strip named with its cause.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "AssetFolderFixture.h"
#include "engine/ImageIO.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StripedPicture.h"
#include "engine/Texture.h"

namespace pellix {
namespace {

using StripedPictureTest = test::AssetFolderTest;

constexpr int kWidth = 5, kHeight = 7;

// Every pixel its own colour, so a strip out of place or a row lost shows.
std::vector<uint8_t> Pattern(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + 3);
    return rgba;
}

// Writes `name` ("s.png") as strips of the given row counts, top first.
void WriteStrips(const std::string& folder, const std::string& name,
                 const std::vector<uint8_t>& rgba, int width, const std::vector<int>& rows) {
    int top = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(WritePng(folder + "/" + StripedPicture::PartPath(name, int(i)),
                             rgba.data() + size_t(top) * width * 4, width, rows[i]));
        top += rows[i];
    }
}

TEST(StripedPicturePaths, AStripIsNumberedBeforeTheExtension) {
    const struct {
        const char* path;
        int index;
        const char* part;
    } cases[] = {
        {"Atlases/pellixAtlasCards_2x.png", 0, "Atlases/pellixAtlasCards_2x.0.png"},
        {"/a.b/c.png", 11, "/a.b/c.11.png"},
        {"a.b/c", 2, "a.b/c.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripedPicture::PartPath(c.path, c.index), c.part);
}

TEST_F(StripedPictureTest, StripsMakeThePictureTheWholeFileMakes) {
    const std::vector<uint8_t> rgba = Pattern(kWidth, kHeight);
    ASSERT_TRUE(WritePng(dir.File("whole.png"), rgba.data(), kWidth, kHeight));
    WriteStrips(dir.path(), "s.png", rgba, kWidth, {2, 2, 3});
    for (const auto& [name, strips] : {std::pair{"whole.png", 1}, std::pair{"s.png", 3}}) {
        SCOPED_TRACE(name);
        const StripedPicture::Result r = StripedPicture::Decode(dir.File(name), strips);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.width, kWidth);
        EXPECT_EQ(r.height, kHeight);
        EXPECT_TRUE(r.rgba == rgba);
    }
    // A texture kept in strips: decoded on a worker, then again from its files after it gave
    // its pixels up (as after an upload).
    Texture t;
    t.width = kWidth;
    t.height = kHeight;
    t.sourceFile = "s.png";
    t.sourceStrips = 3;
    t.pendingDecode = Texture::DecodeAsync("s.png", [] { return 3; });
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(t.RestorePixels()) << round;
        EXPECT_TRUE(t.pixels == rgba) << round;
        t.DropPixels();
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0);
}

// A headless run holds its decodes through its first frame: a held decode does not start
// until released, and taking its pixels releases it rather than waiting for ever.
TEST_F(StripedPictureTest, AHeldDecodeStartsOnlyWhenReleasedOrWhenItsPixelsAreTaken) {
    struct Finisher {
        ~Finisher() { Texture::FinishDecodes(); }
    } finish;  // a failed check must not leave later tests held
    const std::vector<uint8_t> rgba = Pattern(kWidth, kHeight);
    ASSERT_TRUE(WritePng(dir.File("whole.png"), rgba.data(), kWidth, kHeight));

    Texture::HoldDecodes();
    std::atomic<bool> started = false;
    auto decode = Texture::DecodeAsync("whole.png", [&] {
        started = true;
        return 1;
    });
    EXPECT_EQ(decode.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_FALSE(started);
    Texture::ReleaseDecodes();
    const Texture::Decoded d = decode.get();
    EXPECT_TRUE(started);
    EXPECT_TRUE(d.ok && d.rgba == rgba);

    Texture::HoldDecodes();
    Texture t;
    t.width = kWidth;
    t.height = kHeight;
    t.sourceFile = "whole.png";
    t.pendingDecode = Texture::DecodeAsync("whole.png");
    ASSERT_TRUE(t.RestorePixels());
    EXPECT_TRUE(t.pixels == rgba);

    // One given up while held (its table turned out damaged) waits for nothing.
    Texture::HoldDecodes();
    { auto dropped = Texture::DecodeAsync("whole.png"); }
}

TEST_F(StripedPictureTest, ABadStripIsNamedWithItsCauseOnce) {
    const std::vector<uint8_t> rgba = Pattern(kWidth, kHeight);
    const std::string middle = dir.File(StripedPicture::PartPath("s.png", 1));
    const struct {
        const char* name;
        std::function<void()> spoil;  // of the middle strip
        const char* said;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(middle); }, "Cannot read asset 's.1.png': missing"},
        {"FIFO",
         [&] {
             std::filesystem::remove(middle);
             ASSERT_EQ(::mkfifo(middle.c_str(), 0644), 0);
         },
         "Cannot read asset 's.1.png': "},
        {"not a picture", [&] { std::ofstream(middle) << "not a picture"; },
         "Picture 's.1.png' cannot be decoded (13 bytes)"},
        {"another width",
         [&] { ASSERT_TRUE(WritePng(middle, rgba.data(), kWidth - 1, 2)); },
         "Picture 's.1.png' cannot be decoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearRecord();
        std::filesystem::remove(middle);
        WriteStrips(dir.path(), "s.png", rgba, kWidth, {2, 2, 3});
        c.spoil();
        const StripedPicture::Result r = StripedPicture::Decode(dir.File("s.png"), 3);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failedPart, 1);
        EXPECT_TRUE(r.rgba.empty());
        EXPECT_EQ(StripedPicture::Failure("s.png", 3, r).rfind(c.said, 0), 0u)
            << StripedPicture::Failure("s.png", 3, r);
        for (bool onWorker : {true, false}) {
            Log::ClearRecord();
            Texture t;
            t.width = kWidth;
            t.height = kHeight;
            t.sourceFile = "s.png";
            t.sourceStrips = 3;
            if (onWorker) t.pendingDecode = Texture::DecodeAsync("s.png", [] { return 3; });
            EXPECT_FALSE(t.RestorePixels());
            EXPECT_FALSE(t.RestorePixels());
            EXPECT_EQ(Log::Count(LogLevel::Warning, c.said), 1) << onWorker;
        }
    }
}

}  // namespace
}  // namespace pellix
