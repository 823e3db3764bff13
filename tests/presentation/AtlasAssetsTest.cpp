// The built atlases against the picture lists of the code: names, both densities, both palettes.
// Missing art is a failure: every build of the tests builds the atlases or is pointed at them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ImageIO.h"
#include "engine/StripedPicture.h"
#include "input/ControlBindings.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "input/ActionGlyphData.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SpriteFixture.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {

// Parsing runs with exceptions off, so malformed text gives a discarded value and false instead of
// a throw. A file that cannot be opened also gives false and leaves `out` untouched, so callers
// assert the result before indexing `out`.
bool ReadJson(const std::string& file, nlohmann::json& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = nlohmann::json::parse(ss.str(), nullptr, false);
    return !out.is_discarded();
}

// Fixture for the tests that read the built atlases in test::AssetDir(). The AtlasTableTest cases
// further down write small atlases of their own instead.
class AtlasAssetsTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The root has to be set before the loop, whose Exists calls take paths relative to it.
        // FAIL returns from SetUp at the first atlas without a table, and googletest then does not
        // run the test body.
        Resources::SetAssetRoot(test::AssetDir());
        for (int a = 0; a < TwoDee::AtlasCount; ++a)
            if (!Resources::Exists("Atlases/" + std::string(TwoDee::AtlasNames[a]) + ".json"))
                FAIL() << "the atlases are not built in " << test::AssetDir()
                       << " (build the assets target, or point PELLIX_ASSET_DIR at a build that "
                          "has them)";
    }
};

// Order matters as much as content: a picture's enum value is its index into both the names and
// the rectangles, so two swapped names would make sprites show each other's art.
TEST_F(AtlasAssetsTest, EveryAtlasNamesExactlyThePicturesOfItsEnum) {
    for (int a = 0; a < TwoDee::AtlasCount; ++a) {
        nlohmann::json j;
        const std::string name(TwoDee::AtlasNames[a]);
        ASSERT_TRUE(ReadJson(test::AssetDir() + "/Atlases/" + name + ".json", j)) << name;
        std::vector<std::string> names = j["names"].get<std::vector<std::string>>();
        const auto ref = TwoDee::AtlasRef(a);
        // Fatal on purpose: the loop below indexes both lists with one counter, so they must be
        // equally long.
        ASSERT_EQ(names.size(), ref.size()) << name;
        for (size_t i = 0; i < ref.size(); ++i) EXPECT_EQ(names[i], ref[i]) << name << " " << i;
        // Sprites find a picture by binary search, and take the name found exactly for the
        // first one equal to it ignoring case.
        EXPECT_EQ(std::adjacent_find(ref.begin(), ref.end(), std::greater_equal<>()), ref.end())
            << name << ": not in strictly rising byte-wise order";
        // Folding a copy leaves the reference list alone. Byte-wise order can keep names that
        // differ only in case apart, as in "B", "a", "b", so the folded copy is sorted again to
        // bring equal names side by side for adjacent_find.
        std::vector<std::string> folded(ref.begin(), ref.end());
        for (std::string& n : folded)
            for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::sort(folded.begin(), folded.end());
        EXPECT_EQ(std::adjacent_find(folded.begin(), folded.end()), folded.end())
            << name << ": two pictures differ only in case";
    }
}

// The glyph atlas is looked up by name: every button hint the game's sets name must be drawn.
TEST_F(AtlasAssetsTest, EveryButtonHintOfTheGameIsInTheGlyphAtlas) {
    nlohmann::json j;
    ASSERT_TRUE(ReadJson(test::AssetDir() + "/Atlases/PellixGlyphs.json", j));
    const std::vector<std::string> names = j["names"].get<std::vector<std::string>>();
    // Each set is walked in full with non-fatal checks, so one run lists all missing hints
    // together with the set that wants them.
    for (const ActionGlyphData& set :
         {ActionGlyphData::Keyboard(), ActionGlyphData::Xbox(), ActionGlyphData::DualSense(),
          ActionGlyphData::SteamDeck(), ActionGlyphData::Generic()})
        for (const ActionGlyphData::Pair& p : set.pairs)
            EXPECT_NE(std::find(names.begin(), names.end(), p.sprite), names.end())
                << set.name << ": " << p.sprite;
}

// A rebound control shows its own key or button: every key a player may bind has its cap, and
// every pad button of each family with a picture is drawn.
TEST_F(AtlasAssetsTest, EveryBindableKeyAndButtonHasItsHint) {
    nlohmann::json j;
    ASSERT_TRUE(ReadJson(test::AssetDir() + "/Atlases/PellixGlyphs.json", j));
    const std::vector<std::string> names = j["names"].get<std::vector<std::string>>();
    auto drawn = [&names](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    // Starts at 1, so the key with value 0 is not checked, and Count itself is excluded. Reserved
    // keys are skipped because a player cannot bind them.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        if (ControlBindings::Reserved(key)) continue;
        const std::string picture = ActionGlyphData::KeyPicture(key);
        EXPECT_TRUE(drawn(picture)) << KeyName(key) << ": '" << picture << "'";
    }
    for (const char* set : {"xbox", "ps", "deck", "pad"}) {
        // The triggers are axes, not buttons, so the loop over PadButton would not reach them and
        // they are put in by hand. That loop runs from 0 up to and including DpadRight and leaves
        // out Guide.
        std::vector<PadInput> inputs = {PadInput::Trigger(PadAxis::TriggerLeft),
                                        PadInput::Trigger(PadAxis::TriggerRight)};
        for (int b = 0; b <= static_cast<int>(PadButton::DpadRight); ++b)
            if (static_cast<PadButton>(b) != PadButton::Guide)
                inputs.push_back(PadInput::Of(static_cast<PadButton>(b)));
        for (PadInput p : inputs) {
            const std::string picture = ActionGlyphData::PadPicture(set, p);
            EXPECT_TRUE(drawn(picture)) << set << " " << p.Name() << ": '" << picture << "'";
        }
    }
}

TEST_F(AtlasAssetsTest, EveryPictureLoadsAtBothDensities) {
    device.maxTexture = 16384;
    for (int scale = 0; scale < TwoDee::ScaleCount; ++scale) {
        TwoDeeManager::Reset();
        // 160 dpi has to select scale 0 and 320 dpi scale 1. The assertion after FreshData stops
        // the test if it does not, since sizes would then be compared with the wrong density's
        // column.
        device.dpi = scale ? 320.0f : 160.0f;
        TwoDeeManager::FreshData();
        ASSERT_EQ(TwoDeeManager::usingScale, scale);
        for (int a = 0; a < TwoDee::AtlasCount; ++a) {
            const std::string name(TwoDee::AtlasNames[a]);
            const auto size = TwoDeeManager::GetAtlasSize(a, 0, false, "");
            const auto& table = TwoDee::AtlasData(a);
            ASSERT_TRUE(table.loaded) << name;
            EXPECT_EQ(size[0], table.sizes[scale][0]) << name << " at density " << scale + 1;
            EXPECT_EQ(size[1], table.sizes[scale][1]) << name << " at density " << scale + 1;
            // Every rectangle must have an area and lie wholly inside its atlas. An edge may touch
            // the border: x 464 with width 48 ends at 512, which is allowed in an atlas 512 wide.
            for (int t = 0; t < TwoDee::TextureCount(a); ++t) {
                const auto r = TwoDeeManager::GetTextureData(a, t, false);
                const auto n = TwoDee::AtlasRef(a)[t];
                EXPECT_GT(r.width, 0) << name << " " << n;
                EXPECT_GT(r.height, 0) << name << " " << n;
                EXPECT_GE(r.x, 0) << n;
                EXPECT_GE(r.y, 0) << n;
                EXPECT_LE(r.x + r.width, size[0]) << name << " " << n;
                EXPECT_LE(r.y + r.height, size[1]) << name << " " << n;
            }
        }
    }
    // Fragments of the warnings for a missing table and for a table short of pictures;
    // AtlasTableTest below provokes both.
    EXPECT_FALSE(Log::Contains("not found"));
    EXPECT_FALSE(Log::Contains("lacks"));
}

TEST_F(AtlasAssetsTest, NightShowsItsOwnPictureWhereItHasOneAndTheDayPictureElsewhere) {
    PaletteSwapper::SetPalette(PaletteType::Night, true);
    // Each pair is a day atlas index and the index of its night counterpart.
    const std::pair<int, int> pairs[] = {{0, 3}, {2, 4}};
    for (const auto& [day, night] : pairs) {
        TwoDeeSprite* s =
            MakeSprite(std::string(TwoDee::AtlasNames[day]), std::string(TwoDee::AtlasRef(day)[0]));
        // One sprite takes all the names in turn, so it has to move to the night atlas and also
        // come back to the day atlas when the next name has no night picture.
        for (std::string_view n : TwoDee::AtlasRef(day)) {
            s->SetTexture(std::string(n));
            const bool hasNight = TwoDeeSpriteInternal::GetTextureIndex(n, night) >= 0;
            EXPECT_EQ(s->atlasIndex(), hasNight ? night : day) << n;
            EXPECT_EQ(s->GetTextureName(), n);
        }
    }
    // The finale's pictures have no night version and stay where they are.
    TwoDeeSprite* end = MakeSprite("PellixAtlasPre", "end_6144Card");
    EXPECT_EQ(end->atlasIndex(), 1);
    EXPECT_FALSE(Log::Contains("CANNOT FIND"));
}

// A table read on a worker thread says, when first used, what a table read on the spot says,
// and holds the same rectangles: missing, unreadable, damaged, short of pictures.
using AtlasTableTest = SpriteTest;
TEST_F(AtlasTableTest, ATableReadOnAWorkerIsTheTableReadOnTheSpot) {
    constexpr int kPre = static_cast<int>(TwoDee::Atlas::PellixAtlasPre);
    const std::string file = assets.File("Atlases/PellixAtlasPre.json");
    // The "short" case writes two of the atlas's pictures, so the warning must give the full count
    // less two.
    const std::string lacks = "lacks " + std::to_string(TwoDee::TextureCount(kPre) - 2);
    const struct {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> said;  // fragments, one line each, in order
    } cases[] = {
        {"missing", [] {}, {"Atlas table at Atlases/PellixAtlasPre.json not found!"}},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         {"Cannot read asset 'Atlases/PellixAtlasPre.json': ", "not found!"}},
        {"damaged", [&] { std::ofstream(file) << "{\"names\": [1, "; },
         {"Atlas table at Atlases/PellixAtlasPre.json is damaged"}},
        {"short",
         [&] {
             // In each entry the first four numbers are the rectangle at the lower density and the
             // last four the one at the higher. The second need not be exactly twice the first:
             // 464 goes with 924, not 928.
             WriteAtlas("PellixAtlasPre", 512, 128,
                        {{"end_3Card", 0, 0, 100, 120, 0, 0, 200, 240},
                         {"pellix_white", 464, 1, 34, 34, 924, 1, 68, 67}});
         },
         {lacks}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover of the previous case must go first: mkfifo fails on an existing path, and
        // opening the old FIFO for writing in the "damaged" case would block with no reader.
        std::filesystem::remove(file);
        c.make();
        std::vector<std::vector<std::string>> lines;
        std::vector<TwoDee::AtlasTable> tables;
        // Index 0 of `lines` and `tables` is the worker's reading, index 1 the one on the spot.
        // Forgetting the table and clearing the log before each keeps the second pass from reusing
        // the first one's results.
        for (bool early : {true, false}) {
            TwoDee::ForgetAtlasData();
            Log::ClearRecord();
            if (early) TwoDee::PrefetchAtlasData();
            EXPECT_FALSE(Log::Contains("Atlases/")) << "said only when the table is used";
            // Stored by value, so the first reading can still be compared after the table is
            // forgotten and read again.
            tables.push_back(TwoDee::AtlasData(kPre));
            lines.emplace_back();
            for (const LogEntry& e : Log::Record())
                if (e.level >= LogLevel::Warning) lines.back().push_back(e.text);
        }
        EXPECT_EQ(lines[0], lines[1]);
        // Fatal because the loop below indexes the log lines by the number of expected fragments.
        // Checking lines[0] is enough, as both readings were just compared.
        ASSERT_EQ(lines[0].size(), c.said.size()) << ::testing::PrintToString(lines[0]);
        for (size_t k = 0; k < c.said.size(); ++k)
            EXPECT_NE(lines[0][k].find(c.said[k]), std::string::npos) << lines[0][k];
        EXPECT_EQ(tables[0].rects, tables[1].rects);
        EXPECT_EQ(tables[0].sizes, tables[1].sizes);
        EXPECT_EQ(tables[0].loaded, c.name == std::string("short"));
    }
    // Relies on "short" being the last case: its file is still in place and is the only one of the
    // four that loads.
    const auto& table = TwoDee::AtlasData(kPre);
    EXPECT_EQ(table.sizes[1], (std::array<int, 2>{1024, 256}));
    const int card = static_cast<int>(TwoDee::PellixAtlasPre::end_3Card);
    // Rectangles lie flat, four ints to a picture, so the card's x, y, width and height start at 4
    // * card. The outer index is the density.
    EXPECT_EQ(std::vector<int>(table.rects[0].begin() + 4 * card, table.rects[0].begin() + 4 * card + 4),
              (std::vector<int>{0, 0, 100, 120}));
}

// An atlas kept in strips: the table's count read all or nothing, and the picture made of its
// strips on a worker (as the first frame's atlases are) or on the spot (as any other).
TEST_F(AtlasTableTest, AnAtlasInStripsIsThePictureItsStripsMake) {
    constexpr int kPre = static_cast<int>(TwoDee::Atlas::PellixAtlasPre);
    const std::string table = assets.File("Atlases/PellixAtlasPre.json");
    // Writes the whole atlas anew each time, so a strip count from an earlier call does not
    // linger. With null the key is left out altogether.
    const auto writeTable = [&](const char* strips) {
        WriteAtlas("PellixAtlasPre", 16, 12, {{"end_3Card", 0, 0, 8, 8, 0, 0, 16, 16}});
        nlohmann::json j;
        ASSERT_TRUE(ReadJson(table, j));
        if (strips) j["strips"] = nlohmann::json::parse(strips);
        std::ofstream(table) << j.dump();
    };
    const struct {
        const char* strips;  // JSON; null: none given
        // One count per density. A single bad entry discards both, so [4, "2"] reads as {1, 1} and
        // not {4, 1}. The cases fix the limits of the first count: 16 is accepted, 0 and 17 are
        // refused.
        std::array<int, 2> read;
        bool damaged;
    } counts[] = {
        {nullptr, {1, 1}, false}, {"[4, 2]", {4, 2}, false}, {"[16, 1]", {16, 1}, false},
        {"[0, 1]", {1, 1}, true}, {"[17, 1]", {1, 1}, true}, {"[4]", {1, 1}, true},
        {"[4, \"2\"]", {1, 1}, true}, {"4", {1, 1}, true}, {"[4, 2, 1]", {1, 1}, true},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.strips ? c.strips : "none");
        writeTable(c.strips);
        TwoDee::ForgetAtlasData();
        Log::ClearRecord();
        // Must come before the log check, since reading the table is what gives the warning.
        EXPECT_EQ(TwoDee::AtlasData(kPre).strips, c.read);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "has a damaged strip count"), c.damaged ? 1 : 0);
    }

    // Rows of their own colours, in four strips of three rows; no whole file beside them.
    writeTable("[4, 1]");
    std::vector<uint8_t> rgba(16 * 12 * 4);
    // A row is 16 * 4 = 64 bytes, so i / 64 is the row and its pixels are (20r, 20r+1, 20r+2,
    // 20r+3). The largest value, in row 11, is 223 and fits a byte. Strips joined in the wrong
    // order or a row off would therefore show.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i / 64 * 20 + i % 4);
    std::filesystem::remove(assets.File("Atlases/PellixAtlasPre.png"));
    // Part i starts 192 * i bytes in, three rows of 64 bytes each; the last covers bytes 576 to
    // 767, the end of the picture.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(WritePng(assets.File(StripedPicture::PartPath("Atlases/PellixAtlasPre.png", i)),
                             rgba.data() + i * 3 * 16 * 4, 16, 3));
    for (bool prefetched : {true, false}) {
        SCOPED_TRACE(prefetched ? "on a worker" : "on the spot");
        TwoDeeManager::Reset();
        Log::ClearRecord();
        if (prefetched) TwoDeeManager::Prefetch({"Atlases/PellixAtlasPre.png"});
        const Material* m = TwoDeeManager::GetMaterial(kPre, 0, false, "");
        ASSERT_TRUE(m && m->texture);
        Texture* t = const_cast<Texture*>(m->texture);
        // Asked before RestorePixels, while the texture still shows how it is being made: a
        // pending decode proves that the worker path is really the one under test, and its absence
        // the other.
        EXPECT_EQ(t->pendingDecode.valid(), prefetched);
        ASSERT_TRUE(t->RestorePixels());
        EXPECT_TRUE(t->pixels == rgba);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Picture"), 0);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Cannot read"), 0);
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    }
}

}  // namespace
}  // namespace pellix
