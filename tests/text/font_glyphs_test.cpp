// Fonts and glyph caches: every character of every shipped translation has a glyph in its
// language's font, glyphs land in atlas pages, and a missing font file only costs its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/FontTables.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/GlyphCache.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "support/TestSupport.h"
#include "text/ArabicShaper.h"
#include "text/LetterSpacer.h"
#include "text/LocalizationData.h"

namespace pellix {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Resources::SetAssetRoot(test::AssetDir());
    }
    void TearDown() override {
        test::ResetEngine();
        Font::ClearAll();  // each case starts with no glyph drawn
    }
};

// Whitespace and invisible format characters draw nothing and need no glyph.
bool NeedsNoGlyph(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xA0 || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || c == U' ';
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(FontTest, EveryTranslatedCharacterHasAGlyph) {
    const std::filesystem::path dir = std::string(PELLIX_SOURCE_DIR) + "/data/Localization";
    int files = 0;
    for (int l = 0; l < LocalizationData::kLanguageCount; ++l) {
        const auto language = Language(l);
        const std::filesystem::path path =
            dir / (std::string(LocalizationData::languageFilenames[l]) + ".json");
        if (!std::filesystem::exists(path)) continue;  // not translated yet
        ++files;
        TranslationTable table;
        ASSERT_TRUE(LocalizationData::ParseTable(ReadFile(path), table)) << path;
        Font* font = FontTables::FontForLanguage(language);
        ASSERT_TRUE(font->usable()) << font->name();
        std::set<char32_t> missing, missingShaped;
        for (const auto& [key, value] : table) {
            const std::u32string text = LetterSpacer::DecodeUtf8(value);
            for (char32_t c : text)
                if (!NeedsNoGlyph(c) && !font->HasGlyph(c)) missing.insert(c);
            // Arabic is drawn in its shaped forms, which the font must have as well.
            if (language == Language::Arabic)
                for (char32_t c : ArabicShaper::Shape(text))
                    if (!NeedsNoGlyph(c) && !font->HasGlyph(c)) missingShaped.insert(c);
        }
        std::ostringstream list;
        for (char32_t c : missing) list << " U+" << std::hex << uint32_t(c);
        for (char32_t c : missingShaped) list << " shaped U+" << std::hex << uint32_t(c);
        EXPECT_TRUE(missing.empty() && missingShaped.empty())
            << path.filename() << " has characters " << font->name()
            << " cannot draw:" << list.str();
    }
    EXPECT_GE(files, 1);
}

TEST_F(FontTest, EachCjkLanguageUsesItsOwnFace) {
    // The same character has different forms per region; each language picks its face.
    std::set<int> faces;
    for (Language l : {Language::Japanese, Language::Korean, Language::ChineseSimplified,
                       Language::ChineseTraditional}) {
        Font* f = FontTables::FontForLanguage(l);
        ASSERT_TRUE(f->usable());
        faces.insert(f->sources()[0].faceIndex);
        EXPECT_TRUE(f->FaceHasGlyph(0, U'\u6587')) << f->name();  // a common ideograph
    }
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_TRUE(FontTables::FontForLanguage(Language::Korean)->FaceHasGlyph(0, U'\uD55C'));
    EXPECT_TRUE(FontTables::FontForLanguage(Language::Japanese)->FaceHasGlyph(0, U'\u3042'));
}

TEST_F(FontTest, RoundedFaceCoversRussianAndFallsBackForTheRest) {
    Font* f = FontTables::FontForLanguage(Language::Russian);
    EXPECT_EQ(f->FaceFor(U'\u0416'), 0);  // Zhe, in the rounded face
    EXPECT_EQ(f->FaceFor(U'\u0100'), 0);
    // Greek extended is not in the rounded face; the Noto face behind it draws it.
    EXPECT_EQ(f->FaceFor(U'\u1F00'), 1);
    EXPECT_EQ(f->FaceFor(U'\U0010FFFD'), -1);
}

TEST_F(FontTest, GlyphsAreRasterisedOnceIntoPages) {
    Font* f = FontTables::FontForLanguage(Language::English);
    GlyphCache& cache = f->CacheFor(40);
    EXPECT_EQ(&f->CacheFor(40), &cache);
    const Glyph& a = cache.Get(U'A');
    ASSERT_GE(a.page, 0);
    const unsigned version = cache.pageTexture(a.page).version;
    EXPECT_EQ(&cache.Get(U'A'), &a);
    EXPECT_EQ(cache.pageTexture(a.page).version, version);  // nothing new drawn
    EXPECT_EQ(cache.Get(U' ').page, -1);                    // blank
    // Many glyphs overflow into further pages, each with its own material.
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c)
        FontTables::FontForLanguage(Language::Japanese)->CacheFor(40).Get(c);
    GlyphCache& cjk = FontTables::FontForLanguage(Language::Japanese)->CacheFor(40);
    EXPECT_GT(cjk.pageCount(), 1u);
    EXPECT_NE(cjk.pageMaterial(0), cjk.pageMaterial(1));
    EXPECT_EQ(cjk.pageMaterial(1)->texture, &cjk.pageTexture(1));
    // The picture has coverage where the letter is.
    const Texture& page = cache.pageTexture(a.page);
    int inked = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) inked += (page.Pixel(x, y) & 0xFF) > 128;
    EXPECT_GT(inked, 50);
}

// A page's pixels are made when first needed (the device's upload): glyphs drawn before wait
// for it, glyphs drawn after go straight in, and either way the page is the same picture.
TEST_F(FontTest, PagesAreMadeWhenFirstNeededWithEveryGlyphInThem) {
    const auto& faces = FontTables::FontForLanguage(Language::English)->sources();
    GlyphCache& waiting = Font::Get("waiting pages", faces)->CacheFor(40);
    GlyphCache& direct = Font::Get("direct pages", faces)->CacheFor(40);
    auto upload = [](GlyphCache& cache, int page) {
        auto* texture = const_cast<Texture*>(cache.pageMaterial(page)->texture);
        EXPECT_TRUE(texture->RestorePixels());  // as the draw device does
        return texture;
    };

    const int page = waiting.Get(U'A').page;
    ASSERT_GE(page, 0);
    EXPECT_TRUE(waiting.pageMaterial(page)->texture->pixels.empty()) << "nothing drawn yet";
    const unsigned before = waiting.pageMaterial(page)->texture->version;
    EXPECT_EQ(waiting.Get(U'g').page, page);
    EXPECT_NE(waiting.pageMaterial(page)->texture->version, before) << "the device must look";
    const Texture* made = upload(waiting, page);

    EXPECT_EQ(direct.Get(U'A').page, page);
    const Texture* straight = upload(direct, page);
    const unsigned uploaded = straight->version;
    EXPECT_EQ(direct.Get(U'g').page, page);
    EXPECT_NE(straight->version, uploaded);

    ASSERT_EQ(made->pixels.size(), size_t(made->width) * made->height * 4);
    EXPECT_EQ(made->pixels, straight->pixels);
    int inked = 0, white = 0;
    for (size_t i = 0; i < made->pixels.size(); i += 4) {
        inked += made->pixels[i + 3] > 128;
        white += made->pixels[i] == 255 && made->pixels[i + 1] == 255 && made->pixels[i + 2] == 255;
    }
    EXPECT_GT(inked, 100) << "both letters";
    EXPECT_EQ(size_t(white), made->pixels.size() / 4) << "white, so edges filter without a fringe";
}

TEST_F(FontTest, QuadHasTheExactSizeWhateverTheRasterSize) {
    GameObject* go = GameObject::Create("Char");
    auto* tm = go->AddComponent<TextMesh>();
    tm->font = FontTables::FontForLanguage(Language::English);
    tm->pixelsPerUnit = 1.37f;
    tm->Set(U'H', 5);
    const float w = tm->renderedWidth(), h = tm->renderedHeight();
    EXPECT_GT(w, 0);
    tm->pixelsPerUnit = 0.4f;  // a much smaller picture, the same quad
    tm->Set(U'H', 5);
    EXPECT_NE(tm->pixelSize(), 0);
    EXPECT_FLOAT_EQ(tm->renderedWidth(), w);
    EXPECT_FLOAT_EQ(tm->renderedHeight(), h);
    tm->Set(U'H', 10);
    EXPECT_NEAR(tm->renderedWidth(), 2 * w, 1e-4);
    // Lines hang from y = 0: the letter lies below it.
    EXPECT_LT(tm->boundsCenter().y, 0);
    ASSERT_EQ(tm->mesh().vertices.size(), 4u);
    EXPECT_NE(tm->meshRenderer()->material, nullptr);
}

TEST_F(FontTest, PixelSizesAreQuantised) {
    EXPECT_EQ(TextMesh::QuantizePixelSize(13.4f), 13);
    EXPECT_EQ(TextMesh::QuantizePixelSize(33), 34);
    EXPECT_EQ(TextMesh::QuantizePixelSize(61), 60);
    EXPECT_EQ(TextMesh::QuantizePixelSize(150), 152);
    EXPECT_EQ(TextMesh::QuantizePixelSize(0), TextMesh::kMinPixelSize);
    EXPECT_EQ(TextMesh::QuantizePixelSize(1e6f), TextMesh::kMaxPixelSize);
}

TEST_F(FontTest, MissingFontFileIsLoggedAndDrawsNothing) {
    Font* f = Font::Get("Nowhere", {{"Fonts/NoSuchFont.ttf", 0}});
    EXPECT_FALSE(f->usable());
    EXPECT_EQ(Log::Count(LogLevel::Error, "NoSuchFont"), 1);
    GameObject* go = GameObject::Create("Text");
    auto* t = go->AddComponent<LetterSpacer>();
    t->font = f;
    t->characterSize = 5;
    t->SetText("abc");
    EXPECT_EQ(t->tmesh[0]->mesh().vertices.size(), 0u);
    EXPECT_EQ(t->width, 3 * t->letterSpacing);
    // Paths that leave the asset folder are refused.
    EXPECT_FALSE(Font::Get("Outside", {{"../etc/passwd", 0}})->usable());
}

}  // namespace
}  // namespace pellix
