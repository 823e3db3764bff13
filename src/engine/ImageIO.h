#pragma once
// PNG reading and writing for textures and screenshots.
#include <cstdint>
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

}  // namespace pellix
