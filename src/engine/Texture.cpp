#include "engine/Texture.h"

#include <vector>

#include "engine/AtomicFile.h"
#include "engine/ImageIO.h"
#include "engine/Resources.h"

namespace pellix {

Texture::Texture(int w, int h)
    : width(w > 0 ? w : 0),
      height(h > 0 ? h : 0),
      pixels(static_cast<size_t>(width) * height * 4, 0) {}

Texture::~Texture() {
    if (deviceHandle && releaseHook) releaseHook(this);
}

bool Texture::Decode(const uint8_t* data, size_t size) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!DecodeImage(data, size, rgba, w, h)) return false;
    pixels = std::move(rgba);
    width = w;
    height = h;
    MarkChanged();
    return true;
}

bool Texture::LoadFile(const std::string& absolutePath) {
    std::vector<uint8_t> bytes;
    return AtomicFile::Read(absolutePath, bytes, Resources::kMaxImageBytes) &&
           Decode(bytes.data(), bytes.size());
}

bool Texture::RestorePixels() {
    if (pixels.size() >= size_t(width) * height * 4 && !pixels.empty()) return true;
    if (sourceFile.empty()) return false;
    std::vector<uint8_t> bytes;
    return Resources::LoadBytes(sourceFile, bytes) && Decode(bytes.data(), bytes.size());
}

void Texture::DropPixels() {
    std::vector<uint8_t>().swap(pixels);
}

uint32_t Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    if (pixels.size() < size_t(width) * height * 4) return 0;
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace pellix
