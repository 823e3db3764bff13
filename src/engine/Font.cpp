/*
 * Turns an ordered list of font files into one font that answers for any character, falling back
 * from face to face. Fonts are shared by name through a registry that owns them. Nothing is read
 * from disk until a question needs a face; then OpenFaces opens the whole list once, through
 * streams that FreeType reads on demand. FaceFor picks the face for a character, and LoadMetrics
 * measures the glyph there in fractions of the em, so one result serves every pixel size. Answers
 * are remembered for the life of the font, while glyph caches are kept per pixel size.
 */
#include "engine/Font.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/GlyphCache.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pellix {
namespace {
// The initializer runs once, so a failed start is logged once and stays null. The library is not
// shut down here, so fonts still in the registry at exit can release their faces.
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
// FreeType reads a face from its file as it needs it, so a large collection costs little
// memory. It reads through a descriptor opened here: a directory, FIFO or device in a font's
// place is refused instead of blocking the game, and so is a file larger than any font.
// Its reads are small (a table's header, one glyph's outline) and mostly near each other, so
// they are served from a block read ahead: opening the menus' faces takes some fifty system
// calls instead of three hundred.
constexpr unsigned long kFontBlockBytes = 16 * 1024;
// FreeType keeps a pointer to the stream inside, so the object must stay at one address until
// CloseFontFile deletes it. The valid part of the block is blockBytes long, which is less than the
// block's size near the end of the file.
struct FontFile {
    FT_StreamRec stream{};
    int fd = -1;
    std::vector<unsigned char> block;
    unsigned long blockStart = 0, blockBytes = 0;
};
// Reads at an explicit offset and leaves no file position to keep track of. It goes on after short
// or interrupted reads; a result below count means the file ended or an error occurred.
unsigned long ReadAt(int fd, unsigned long offset, unsigned char* buffer, unsigned long count) {
    unsigned long got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, buffer + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<unsigned long>(n);
    }
    return got;
}
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
    auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
    if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: zero means it is fine
    // A large read goes straight to FreeType's buffer and leaves the current block in place for
    // the small reads around it.
    if (count >= kFontBlockBytes) return ReadAt(file->fd, offset, buffer, count);
    // A read of 100 bytes at 20000 loads the block from 20000 to 36383; a following read of 200 at
    // 20500 is then copied from 500 bytes into it.
    if (offset < file->blockStart || offset + count > file->blockStart + file->blockBytes) {
        file->block.resize(kFontBlockBytes);
        file->blockStart = offset;
        file->blockBytes = ReadAt(file->fd, offset, file->block.data(), kFontBlockBytes);
    }
    const unsigned long within = offset - file->blockStart;
    // Past the end of the file fewer bytes than asked, or none, are copied, and the short count
    // tells FreeType that the read failed.
    const unsigned long n =
        within < file->blockBytes ? std::min(count, file->blockBytes - within) : 0;
    std::memcpy(buffer, file->block.data() + within, n);
    return n;
}
void CloseFontFile(FT_Stream stream) {
    auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
    ::close(file->fd);
    delete file;
}
// On failure `why` holds the reason for the log. The checks use the open descriptor, not the path,
// so they apply to the very file that is read later.
FT_Error OpenFaceFile(FT_Library lib, const std::string& path, long faceIndex, FT_Face* face,
                      std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        // Taken before close, which may change errno.
        why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return FT_Err_Cannot_Open_Resource;
    }
    if (const std::string kind = AtomicFile::SpecialKind(static_cast<unsigned>(st.st_mode));
        !kind.empty() || static_cast<unsigned long long>(st.st_size) > Resources::kMaxFontBytes) {
        why = kind.empty() ? "larger than " + std::to_string(Resources::kMaxFontBytes) + " bytes"
                           : kind + ", not a regular file";
        ::close(fd);
        return FT_Err_Cannot_Open_Resource;
    }
    // From here the descriptor belongs to the FontFile and is closed by CloseFontFile, so the
    // failure path below must not close it again.
    auto* file = new FontFile;
    file->fd = fd;
    FT_Stream stream = &file->stream;
    stream->descriptor.pointer = file;
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->read = ReadFontFile;
    stream->close = CloseFontFile;  // FreeType calls it when the face goes, or on failure
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    const FT_Error e = FT_Open_Face(lib, &args, faceIndex, face);
    if (e != 0) why = "not a font FreeType can read";
    return e;
}

std::map<std::string, std::unique_ptr<Font>>& Registry() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}
}  // namespace

// The face list counts only when the name is new; a later call with other faces returns the
// existing font unchanged. The pointer stays valid until ClearAll.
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
    // The caches go first because each was built with a reference to this font, whose faces are
    // about to be released.
    caches_.clear();
    for (void* f : faces_)
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
}

void Font::OpenFaces() {
    if (opened_) return;
    // Set before the work, so faces that fail to open are not tried and logged again at every
    // question.
    opened_ = true;
    // One slot for each source, null where opening failed, so an index means the same face in both
    // lists.
    faces_.assign(sources_.size(), nullptr);
    FT_Library lib = Library();
    if (!lib) return;
    for (size_t i = 0; i < sources_.size(); ++i) {
        const std::string path = Resources::ResolvePath(sources_[i].path);
        FT_Face face = nullptr;
        std::string why = "the path is refused";
        if (path.empty() || OpenFaceFile(lib, path, sources_[i].faceIndex, &face, why) != 0) {
            Log::Error("Font '" + name_ + "': cannot open face " + sources_[i].path + " #" +
                       std::to_string(sources_[i].faceIndex) + ": " + why);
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

// The first face in source order that has the character wins: if face 0 lacks it and face 1 has
// it, the answer is 1. A miss is stored as -1, so the search is not repeated for it either.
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
        // When no face has the character, index stays 0, the font's missing-glyph shape, and the
        // first open face supplies it.
        index = FT_Get_Char_Index(static_cast<FT_Face>(faces_[source]), cp);
    } else {
        for (size_t i = 0; i < faces_.size() && source < 0; ++i)
            if (faces_[i]) source = int(i);
        if (source < 0) return m;
    }
    auto face = static_cast<FT_Face>(faces_[source]);
    // Still -1 for a missing character, even though the measures come from a substitute face.
    m.face = FaceFor(cp);
    // Unscaled loading gives font units. With 1000 units to the em, a left bearing of 50 and a
    // width of 500 become inkLeft 0.05 and inkRight 0.55. Vertical values grow upwards from the
    // baseline, so ink below it has a negative inkBottom.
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
    // ASCII uses a flat table instead of a map lookup. It is sized once, so references into it
    // stay valid as more entries are filled.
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

// The first open scalable face in source order decides for the whole font: 1900 units of 2048 give
// about 0.93 em. Without such a face the member keeps its initial value.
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

// Each cache is held by pointer, so adding another size does not move the ones already handed out.
GlyphCache& Font::CacheFor(int pixelSize) {
    auto it = caches_.find(pixelSize);
    if (it == caches_.end())
        it = caches_.emplace(pixelSize, std::make_unique<GlyphCache>(*this, pixelSize)).first;
    return *it->second;
}

}  // namespace pellix
