#pragma once
// A picture in memory (RGBA, 8 bits per channel, rows from the top). The draw device uploads it
// on first use and again whenever `version` changes.
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace pellix {

enum class TextureFilter : uint8_t { Linear, Nearest };

class Texture {
public:
    Texture() = default;
    Texture(int width, int height);  // transparent black
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // Tells the draw device that held this picture, so it never keeps a dangling entry.
    ~Texture();
    // Set by the draw device back end: called when a texture it uploaded goes away.
    static inline void (*releaseHook)(const Texture*) = nullptr;
    // Decodes PNG (or any format stb_image reads) from bytes; false on damaged data.
    bool Decode(const uint8_t* data, size_t size);
    bool LoadFile(const std::string& absolutePath);

    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    TextureFilter filter = TextureFilter::Linear;
    std::string name;
    unsigned version = 1;                  // bump after changing pixels
    mutable void* deviceHandle = nullptr;  // owned by the draw device
    mutable unsigned deviceVersion = 0;

    // A picture read from a resource file may give up its pixels once the draw device holds it
    // (big atlases would otherwise sit in memory twice); the device reads them again from
    // `sourceFile` when it must upload once more (a new renderer, a resized offscreen surface).
    std::string sourceFile;  // resource path it was decoded from
    int sourceStrips = 1;    // kept in this many files of whole rows (StripedPicture)
    bool dropPixelsAfterUpload = false;
    bool RestorePixels();  // true when the pixels are (again) in memory
    void DropPixels();

    // A picture decoded on a worker thread: its size is known (from its atlas table) before
    // its pixels are, and the pixels are taken over the first time they are needed (the draw
    // device's upload, `RestorePixels`). Until then the thread decodes while the game goes on.
    struct Decoded {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        bool ok = false;
    };
    std::future<Decoded> pendingDecode;
    // A picture made in code may put off making its pixels until they are first needed (a
    // glyph page that no frame has drawn yet): `RestorePixels` calls this to fill them in.
    std::function<void(Texture&)> makePixels;
    // Starts reading and decoding the resource `path` on a thread of its own; `strips`, called
    // there, tells in how many strips the picture is kept (may wait for its table; none: one).
    static std::future<Decoded> DecodeAsync(const std::string& path,
                                            std::function<int()> strips = {});
    // Decodes asked for while held start only when released: a headless run's first frame
    // draws nothing, so its pictures need not take turns with building that frame. Taking a
    // picture's pending pixels releases them first, so nothing waits on a held decode.
    static void HoldDecodes();
    static void ReleaseDecodes();
    // Releases, then waits until every decode a release started is done (before the program
    // ends, while everything they use is still there).
    static void FinishDecodes();

    void MarkChanged() { ++version; }

    uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA

private:
    bool sourceBroken_ = false;  // its file could not be read or decoded again
};

}  // namespace pellix
