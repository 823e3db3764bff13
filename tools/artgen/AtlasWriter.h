#pragma once
// Turns an AtlasBuilder's drawings into the two packed atlas images and their rectangle table.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtAtlas.h"

namespace artgen {

// Premultiplied RGBA, 8 bits per channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PackedAtlas {
    std::string name;
    std::vector<std::string> names;  // byte-wise sorted
    Image images[2];                 // [0] normal, [1] double density
    std::vector<Rect> rects[2];      // in name order
    int strips[2] = {1, 1};          // files per image: strips of whole rows when more than one
};

// A big image is written as strips of about this many pixels, so the game can inflate them on
// several cores at once (a PNG inflates on one thread only).
constexpr int kStripPixels = 2 << 20;
constexpr int kMaxStrips = 16;  // as the game accepts

// Chooses each image's strip count by its size.
void CutIntoStrips(PackedAtlas& atlas);

// Transparent gap left around every rectangle, at each density.
constexpr int kPadding = 2;
constexpr int kMaxAtlasSize = 4096;

// Renders one picture at double density. Throws std::runtime_error on odd or empty sizes.
Image RenderPicture(const Picture& picture);

// Exact 2x box downsample of a premultiplied image (both sizes must be even).
Image Downsample2x(const Image& src);

// Packs boxes of the given sizes with kPadding between them and around them; returns the
// image size through width/height. Picks the smallest area that fits within maxSize.
std::vector<Rect> PackRects(const std::vector<Rect>& sizes, int maxSize, int& width, int& height);

// Renders, downsamples and packs every picture. Throws on duplicate names or overflow.
PackedAtlas BuildAtlas(const AtlasBuilder& builder);

std::string AtlasJson(const PackedAtlas& atlas);

// Writes Atlases/NAME.png, NAME_2x.png and NAME.json under assetDir; an image in strips as
// NAME.0.png, NAME.1.png... (rows from the top; the table gives the count). Files of an
// earlier cut are removed.
void WriteAtlas(const PackedAtlas& atlas, const std::filesystem::path& assetDir);

// Straight-alpha RGBA, as stored in the PNG files.
std::vector<uint8_t> Unpremultiply(const Image& image);

// Copies a rectangle of an image into a new image.
Image Crop(const Image& image, const Rect& r);

}  // namespace artgen
