#pragma once
// PNG reading and writing for textures and screenshots.
#include <cstdint>
#include <functional>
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
// Decodes an image of exactly `width` x `height` into the caller's RGBA buffer (width * height
// * 4 bytes), which `destination` gives when the decoder first needs it: it may wait for it
// there, and the decoder's own picture is made in it. False on damaged data, another size, or
// no buffer given.
bool DecodeImageInto(const uint8_t* data, size_t size, int width, int height,
                     const std::function<uint8_t*()>& destination);

}  // namespace pellix
