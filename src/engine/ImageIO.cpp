#include "engine/ImageIO.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_FAILURE_STRINGS
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <climits>
#include <cstring>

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
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) return false;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;  // no absurd allocations
    width = w;
    height = h;
    return true;
}

DecodedPixels DecodeImageOfSize(const uint8_t* data, size_t size, int width, int height) {
    DecodedPixels none(nullptr, [](uint8_t* p) { stbi_image_free(p); });
    int w = 0, h = 0, n = 0;
    if (!ImageSize(data, size, w, h) || w != width || h != height) return none;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels || w != width || h != height) {
        stbi_image_free(pixels);
        return none;
    }
    none.reset(pixels);
    return none;
}

bool DecodeImage(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width,
                 int& height) {
    int w = 0, h = 0, n = 0;
    if (!ImageSize(data, size, w, h)) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels) return false;
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return true;
}

}  // namespace pellix
