#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/GlyphCache.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pellix {
namespace {
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("FreeType failed to start: no text can be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}
std::map<std::string, std::unique_ptr<Font>>& Registry() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}
}  // namespace

Font* Font::Get(const std::string& name, const std::vector<FontFaceSource>& faces) {
    auto& reg = Registry();
    if (auto it = reg.find(name); it != reg.end()) return it->second.get();
    auto font = std::unique_ptr<Font>(new Font(name, faces));
    Font* raw = font.get();
    reg.emplace(name, std::move(font));
    return raw;
}

Font* Font::Find(const std::string& name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    return it == reg.end() ? nullptr : it->second.get();
}

void Font::ClearAll() {
    Registry().clear();
}

Font::Font(std::string name, std::vector<FontFaceSource> sources)
    : name_(std::move(name)), sources_(std::move(sources)) {}

Font::~Font() {
    caches_.clear();
    for (void* f : faces_)
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
}

void Font::OpenFaces() {
    if (opened_) return;
    opened_ = true;
    faces_.assign(sources_.size(), nullptr);
    FT_Library lib = Library();
    if (!lib) return;
    for (size_t i = 0; i < sources_.size(); ++i) {
        const std::string path = Resources::ResolvePath(sources_[i].path);
        FT_Face face = nullptr;
        // FreeType reads the file as it needs it, so a large collection costs little memory.
        if (path.empty() || FT_New_Face(lib, path.c_str(), sources_[i].faceIndex, &face) != 0) {
            Log::Error("Font '" + name_ + "': cannot open face " + sources_[i].path + " #" +
                       std::to_string(sources_[i].faceIndex));
            continue;
        }
        faces_[i] = face;
    }
}

int Font::openFaceCount() {
    OpenFaces();
    int n = 0;
    for (void* f : faces_) n += f != nullptr;
    return n;
}

void* Font::FaceHandle(int sourceIndex) {
    OpenFaces();
    if (sourceIndex < 0 || size_t(sourceIndex) >= faces_.size()) return nullptr;
    return faces_[sourceIndex];
}

bool Font::FaceHasGlyph(int sourceIndex, char32_t codePoint) {
    auto face = static_cast<FT_Face>(FaceHandle(sourceIndex));
    return face && FT_Get_Char_Index(face, codePoint) != 0;
}

int Font::FaceFor(char32_t codePoint) {
    if (auto it = faceOf_.find(codePoint); it != faceOf_.end()) return it->second;
    OpenFaces();
    int found = -1;
    for (size_t i = 0; i < faces_.size() && found < 0; ++i)
        if (FaceHasGlyph(int(i), codePoint)) found = int(i);
    faceOf_.emplace(codePoint, found);
    return found;
}

GlyphMetrics Font::LoadMetrics(char32_t cp) {
    GlyphMetrics m;
    int source = FaceFor(cp);
    FT_UInt index = 0;
    if (source >= 0) {
        index = FT_Get_Char_Index(static_cast<FT_Face>(faces_[source]), cp);
    } else {
        for (size_t i = 0; i < faces_.size() && source < 0; ++i)
            if (faces_[i]) source = int(i);
        if (source < 0) return m;
    }
    auto face = static_cast<FT_Face>(faces_[source]);
    m.face = FaceFor(cp);
    if (!FT_IS_SCALABLE(face) || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return m;
    const float em = float(face->units_per_EM);
    const FT_Glyph_Metrics& gm = face->glyph->metrics;
    m.inkLeft = gm.horiBearingX / em;
    m.inkTop = gm.horiBearingY / em;
    m.inkRight = (gm.horiBearingX + gm.width) / em;
    m.inkBottom = (gm.horiBearingY - gm.height) / em;
    m.advance = gm.horiAdvance / em;
    return m;
}

const GlyphMetrics& Font::Metrics(char32_t cp) {
    if (cp < 128) {
        if (asciiKnown_.empty()) {
            asciiKnown_.assign(128, false);
            asciiMetrics_.resize(128);
        }
        if (!asciiKnown_[cp]) {
            asciiMetrics_[cp] = LoadMetrics(cp);
            asciiKnown_[cp] = true;
        }
        return asciiMetrics_[cp];
    }
    auto it = otherMetrics_.find(cp);
    if (it == otherMetrics_.end()) it = otherMetrics_.emplace(cp, LoadMetrics(cp)).first;
    return it->second;
}

float Font::ascender() {
    if (!ascenderKnown_) {
        ascenderKnown_ = true;
        OpenFaces();
        for (void* f : faces_) {
            if (auto face = static_cast<FT_Face>(f); face && FT_IS_SCALABLE(face)) {
                ascender_ = float(face->ascender) / float(face->units_per_EM);
                break;
            }
        }
    }
    return ascender_;
}

GlyphCache& Font::CacheFor(int pixelSize) {
    auto it = caches_.find(pixelSize);
    if (it == caches_.end())
        it = caches_.emplace(pixelSize, std::make_unique<GlyphCache>(*this, pixelSize)).first;
    return *it->second;
}

}  // namespace pellix
