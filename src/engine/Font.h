#pragma once
// A font: one or more font files (faces), each character drawn from the first face that has it,
// so a rounded display face can lean on a wide Noto face for the characters it lacks. Glyph
// pictures are kept per pixel size in glyph caches. Fonts are made once by name and kept for the
// run; a face file that is missing or damaged is logged and skipped.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pellix {

class GlyphCache;

// Outline measures of one character, in ems (font units divided by the em), unhinted, so they
// scale exactly with the size: layout measures with these and never depends on how the picture
// was rasterised.
struct GlyphMetrics {
    float inkLeft = 0, inkBottom = 0, inkRight = 0, inkTop = 0;  // ink box from the pen, y up
    float advance = 0;
    int face = -1;  // source drawing it; -1 when no face has it
    float inkWidth() const { return inkRight - inkLeft; }
    float inkHeight() const { return inkTop - inkBottom; }
};

struct FontFaceSource {
    std::string path;   // resource path, "Fonts/NotoSans-Regular.ttf"
    int faceIndex = 0;  // face inside a collection (.ttc)
};

class Font {
public:
    // The font of that name, made from `faces` on first use (later calls return the same font
    // and ignore `faces`).
    static Font* Get(const std::string& name, const std::vector<FontFaceSource>& faces);
    static Font* Find(const std::string& name);
    // Forgets every font and glyph cache (tests; nothing may still point at them).
    static void ClearAll();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<FontFaceSource>& sources() const { return sources_; }
    // Faces that opened; the faces are opened on first use.
    int openFaceCount();
    bool usable() { return openFaceCount() > 0; }

    // The first face (by position in `sources`) that has a glyph for `codePoint`; -1 if none.
    int FaceFor(char32_t codePoint);
    bool HasGlyph(char32_t codePoint) { return FaceFor(codePoint) >= 0; }
    // Whether the face at `sourceIndex` has a glyph for the character (false when not open).
    bool FaceHasGlyph(int sourceIndex, char32_t codePoint);

    // Measures of a character (those of the first face's box when no face has it).
    const GlyphMetrics& Metrics(char32_t codePoint);
    // Top of the line above the baseline, in ems: the first open face's ascender.
    float ascender();

    // The glyph cache of this font at `pixelSize` (an em of that many pixels).
    GlyphCache& CacheFor(int pixelSize);
    size_t cacheCount() const { return caches_.size(); }

    // FreeType face of a source (an FT_Face), null when it did not open. For the glyph caches.
    void* FaceHandle(int sourceIndex);

private:
    Font(std::string name, std::vector<FontFaceSource> sources);
    void OpenFaces();

    std::string name_;
    std::vector<FontFaceSource> sources_;
    std::vector<void*> faces_;  // FT_Face per source, null when it failed
    bool opened_ = false;
    std::map<int, std::unique_ptr<GlyphCache>> caches_;
    // Which face draws a character, remembered after the first question.
    std::map<char32_t, int> faceOf_;
    GlyphMetrics LoadMetrics(char32_t codePoint);
    std::vector<GlyphMetrics> asciiMetrics_;  // filled on first use
    std::vector<bool> asciiKnown_;
    std::map<char32_t, GlyphMetrics> otherMetrics_;
    float ascender_ = 0;
    bool ascenderKnown_ = false;
};

}  // namespace pellix
