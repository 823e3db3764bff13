/*
 * Reads and writes images through stb, with the decoder's memory calls routed through functions
 * that can hand it a caller's buffer. DecodeImageInto checks the header, sets the thread's
 * Destination, decodes, and clears it again before doing anything else. While it is set, the first
 * allocation of exactly the picture's size asks for the buffer. DecodeImage leaves it unset, so
 * its allocations come from the heap and the result is copied into a vector.
 */
#include "engine/ImageIO.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {
// A decode into a caller's buffer: stb_image allocates the picture it returns once, of its
// final size, and that allocation is served from the buffer (no second copy of a big atlas
// to fault in and copy over). Any other allocation, and every decode not into a buffer, takes
// the heap's.
struct Destination {
    const std::function<uint8_t*()>* get = nullptr;
    size_t size = 0;
    uint8_t* memory = nullptr;
    bool asked = false;
};
// One per thread, so decodes running side by side do not take each other's buffer.
thread_local Destination tDestination;

void* DecoderMalloc(size_t n) {
    Destination& d = tDestination;
    // A 64 x 32 picture matches at 8192 bytes. The buffer is asked for once at most; if none is
    // given, the heap serves the decoder.
    if (d.get && !d.asked && n == d.size) {
        d.asked = true;
        d.memory = (*d.get)();
        if (d.memory) return d.memory;
    }
    return std::malloc(n);
}

void DecoderFree(void* p) {
    if (p && p == tDestination.memory) return;  // the caller's
    std::free(p);
}

void* DecoderRealloc(void* p, size_t oldSize, size_t newSize) {
    if (p && p == tDestination.memory) {  // never grown in place: it is not the heap's
        void* moved = std::malloc(newSize);
        if (moved) std::memcpy(moved, p, std::min(oldSize, newSize));
        return moved;
    }
    return std::realloc(p, newSize);
}
}  // namespace

// These must be defined before stb_image.h is included, or it falls back to its own allocation
// macros.
#define STBI_MALLOC(sz) DecoderMalloc(sz)
#define STBI_REALLOC_SIZED(p, oldsz, newsz) DecoderRealloc(p, oldsz, newsz)
#define STBI_FREE(p) DecoderFree(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_FAILURE_STRINGS
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <climits>

namespace pellix {

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> out;
    if (!rgba || width <= 0 || height <= 0) return out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, width, height, 4, rgba, width * 4);
    return out;
}

bool ImageSize(const uint8_t* data, size_t size, int& width, int& height) {
    // stb takes the length as an int, so larger data would be cut by the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) return false;
    // At the limit, 8192 x 8192 x 4 is 256 MiB. The outputs are written only after this check.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;  // no absurd allocations
    width = w;
    height = h;
    return true;
}

bool DecodeImageInto(const uint8_t* data, size_t size, int width, int height,
                     const std::function<uint8_t*()>& destination) {
    int w = 0, h = 0, n = 0;
    if (!ImageSize(data, size, w, h) || w != width || h != height) return false;
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    tDestination = {&destination, bytes, nullptr, false};
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    // Cleared at once, because it points at this call's arguments and a later decode on the thread
    // must not see it.
    Destination d = tDestination;
    tDestination = {};
    // If the decoder never asked, the buffer is fetched now; destination is therefore not called
    // twice.
    uint8_t* out = d.asked ? d.memory : destination();
    const bool ok = pixels && out && w == width && h == height;
    if (ok && pixels != out) std::memcpy(out, pixels, bytes);
    // With the Destination cleared, DecoderFree no longer recognises the caller's buffer, so this
    // comparison is what keeps it from being passed to free.
    if (pixels != d.memory) stbi_image_free(pixels);
    return ok;
}

bool DecodeImage(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width,
                 int& height) {
    int w = 0, h = 0, n = 0;
    if (!ImageSize(data, size, w, h)) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels) return false;
    // The outputs are touched only once decoding has succeeded; on failure the caller's values
    // remain.
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return true;
}

}  // namespace pellix
