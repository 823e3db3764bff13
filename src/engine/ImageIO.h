#pragma once
// PNG reading and writing for textures and screenshots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pellix {

// Writes RGBA rows (from the top) as a PNG. False when the file cannot be written.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height);
// The PNG bytes of RGBA rows; empty when there is nothing to encode.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);
// Decodes an image into RGBA; false on damaged data.
bool DecodeImage(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width,
                 int& height);
// The size an image's header gives, within the sizes DecodeImage accepts; false otherwise.
bool ImageSize(const uint8_t* data, size_t size, int& width, int& height);
// RGBA pixels in the decoder's own allocation, freed with the pointer.
using DecodedPixels = std::unique_ptr<uint8_t, void (*)(uint8_t*)>;
// Decodes an image of exactly `width` x `height`; null on damaged data or another size.
DecodedPixels DecodeImageOfSize(const uint8_t* data, size_t size, int width, int height);

}  // namespace pellix
