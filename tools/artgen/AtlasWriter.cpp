/*
 * Renders an atlas's pictures at double density, halves each for normal density, packs the two
 * sets independently and writes them out as PNG files with one JSON table. BuildAtlas does the
 * drawing and packing, and WriteAtlas the output; CutIntoStrips belongs between them, since
 * without it each image keeps its default of one file. Names, images and rectangles are matched
 * purely by index in name order. Pixels stay premultiplied until WritePng converts them, and bad
 * input or a failed fit is reported as std::runtime_error.
 */
#include "AtlasWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace artgen {

// The size is checked before a Cairo object exists, so the throw has nothing to release. Even
// sizes are required because Downsample2x later halves both sides. A picture without a draw
// function comes out fully transparent, as a new image surface starts cleared.
Image RenderPicture(const Picture& picture) {
    const int w = picture.width2x;
    const int h = picture.height2x;
    if (w <= 0 || h <= 0 || w % 2 != 0 || h % 2 != 0) {
        throw std::runtime_error("picture '" + picture.name + "' needs an even, non-empty size");
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    if (picture.draw) picture.draw(cr, w, h);
    cairo_destroy(cr);
    // Cairo may still hold pending drawing; the pixels may be read directly only after a flush.
    cairo_surface_flush(surface);

    Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t px;
            // An ARGB32 pixel is a 32-bit word in the machine's byte order, so channels are taken
            // by shifting, not by byte position: 0x80402010 becomes the bytes 40 20 10 80. Rows
            // are found through the stride, which can be larger than w * 4.
            std::memcpy(&px, data + y * stride + x * 4, 4);
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            o[0] = (px >> 16) & 0xFF;
            o[1] = (px >> 8) & 0xFF;
            o[2] = px & 0xFF;
            o[3] = (px >> 24) & 0xFF;
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

Image Downsample2x(const Image& src) {
    if (src.width % 2 != 0 || src.height % 2 != 0) {
        throw std::runtime_error("downsample needs even sizes");
    }
    Image out;
    out.width = src.width / 2;
    out.height = src.height / 2;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    const size_t sw = src.width;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // a and b are neighbours in the upper source row, c and d the two below them. Output
            // pixel (1, 0) thus averages columns 2 and 3 of rows 0 and 1; channel values 255, 255,
            // 0, 0 give (510 + 2) / 4 = 128.
            const uint8_t* a = &src.rgba[((2 * y) * sw + 2 * x) * 4];
            const uint8_t* b = a + 4;
            const uint8_t* c = a + sw * 4;
            const uint8_t* d = c + 4;
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            // Premultiplied values average linearly; rounding to nearest keeps colour <= alpha.
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

namespace {

// Tries one bin size and returns false unless every box fits. Each box is packed with one padding
// added to its width and height, then shifted by one padding, so gaps appear on all sides: a 10 x
// 10 picture packed at (0, 0) occupies 12 x 12, is placed at (2, 2) and makes the used size 14 x
// 14.
bool TryPack(const std::vector<Rect>& sizes, int binW, int binH, std::vector<Rect>& out, int& usedW,
             int& usedH) {
    std::vector<stbrp_rect> rects(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        // The id leads back to the input index, so out follows the order of sizes whatever order
        // the packer works in.
        rects[i].id = static_cast<int>(i);
        rects[i].w = sizes[i].w + kPadding;
        rects[i].h = sizes[i].h + kPadding;
    }
    // The bin is one padding narrower than the image so that the far edges keep their gap too.
    std::vector<stbrp_node> nodes(binW);
    stbrp_context ctx;
    stbrp_init_target(&ctx, binW, binH, nodes.data(), static_cast<int>(nodes.size()));
    // With one node per bin column the packer cannot run out of nodes, so this setting costs no
    // rounding of widths.
    stbrp_setup_allow_out_of_mem(&ctx, 0);
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) return false;
    out.assign(sizes.size(), Rect{});
    usedW = 0;
    usedH = 0;
    for (const stbrp_rect& r : rects) {
        Rect& o = out[r.id];
        o.x = r.x + kPadding;
        o.y = r.y + kPadding;
        o.w = sizes[r.id].w;
        o.h = sizes[r.id].h;
        usedW = std::max(usedW, r.x + r.w + kPadding);
        usedH = std::max(usedH, r.y + r.h + kPadding);
    }
    return true;
}

}  // namespace

// Searches over bin widths, leaving the height free up to maxSize. The width and height results
// are written only when a candidate is accepted, and an exception is thrown if none was.
std::vector<Rect> PackRects(const std::vector<Rect>& sizes, int maxSize, int& width, int& height) {
    int widest = 1;
    long long area = 0;
    for (const Rect& s : sizes) {
        if (s.w <= 0 || s.h <= 0) throw std::runtime_error("cannot pack an empty rectangle");
        // Two paddings, because TryPack gets a bin one padding narrower than w and adds the other
        // to the box itself.
        widest = std::max(widest, s.w + 2 * kPadding);
        area += static_cast<long long>(s.w + kPadding) * (s.h + kPadding);
    }
    std::vector<Rect> best;
    long long bestArea = -1;
    int bestSide = 0;
    // Widths in steps of 4 from the widest picture up; the smallest resulting area wins, and
    // among equal areas the squarer image.
    for (int w = widest; w <= maxSize; w += 4) {
        // Skips widths that could not hold the padded area even at full height: with maxSize 2048
        // and an area of 1,024,000, nothing below 500 is tried.
        if (static_cast<long long>(w) * maxSize < area) continue;
        std::vector<Rect> rects;
        int usedW = 0, usedH = 0;
        if (!TryPack(sizes, w - kPadding, maxSize - kPadding, rects, usedW, usedH)) continue;
        // Lopsided images are hard to look at and to page in; weigh them as if larger.
        const int side = std::max(usedW, usedH);
        const int shortSide = std::min(usedW, usedH);
        long long a = static_cast<long long>(usedW) * usedH;
        // A 100 x 400 result counts as 40000 * 400 / 200 = 80000, while 200 x 400, exactly two to
        // one, keeps its true area.
        if (side > 2 * shortSide) a = a * side / (2 * shortSide);
        if (bestArea < 0 || a < bestArea || (a == bestArea && side < bestSide)) {
            bestArea = a;
            bestSide = side;
            best = std::move(rects);
            width = usedW;
            height = usedH;
        }
        // Once the image is wider than tall, wider bins only waste space.
        if (usedW > usedH * 2 && bestArea >= 0) break;
    }
    if (bestArea < 0) {
        throw std::runtime_error("pictures (" + std::to_string(area) +
                                 " px with padding) do not fit into " + std::to_string(maxSize) +
                                 " x " + std::to_string(maxSize));
    }
    return best;
}

// Sorting pointers leaves the builder's pictures uncopied and unmoved, and puts equal names side
// by side, so comparing neighbours finds every duplicate. From here on index i means the same
// picture in names, in both image lists and in both rectangle lists.
PackedAtlas BuildAtlas(const AtlasBuilder& builder) {
    PackedAtlas atlas;
    atlas.name = builder.name();
    std::vector<const Picture*> order;
    for (const Picture& p : builder.pictures()) order.push_back(&p);
    std::sort(order.begin(), order.end(),
              [](const Picture* a, const Picture* b) { return a->name < b->name; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i]->name == order[i - 1]->name) {
            throw std::runtime_error("atlas " + atlas.name + " has two pictures named " +
                                     order[i]->name);
        }
    }
    std::vector<Image> pictures[2];
    for (const Picture* p : order) {
        atlas.names.push_back(p->name);
        pictures[1].push_back(RenderPicture(*p));
        pictures[0].push_back(Downsample2x(pictures[1].back()));
    }
    for (int d = 0; d < 2; ++d) {
        std::vector<Rect> sizes;
        for (const Image& img : pictures[d]) sizes.push_back({0, 0, img.width, img.height});
        int w = 0, h = 0;
        try {
            // Normal density gets half the size limit. The padding is the same number of pixels at
            // both densities and each is packed separately, so a rectangle at one density can't be
            // computed by doubling or halving the other.
            atlas.rects[d] = PackRects(sizes, d == 0 ? kMaxAtlasSize / 2 : kMaxAtlasSize, w, h);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(atlas.name + (d ? " (double density): " : ": ") + e.what());
        }
        Image& dst = atlas.images[d];
        dst.width = w;
        dst.height = h;
        // Zero is transparent in premultiplied form, so the padding gaps need no further painting.
        dst.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        for (size_t i = 0; i < sizes.size(); ++i) {
            const Rect& r = atlas.rects[d][i];
            const Image& src = pictures[d][i];
            for (int y = 0; y < r.h; ++y) {
                std::memcpy(&dst.rgba[(static_cast<size_t>(r.y + y) * w + r.x) * 4],
                            &src.rgba[static_cast<size_t>(y) * src.width * 4],
                            static_cast<size_t>(r.w) * 4);
            }
        }
    }
    return atlas;
}

// Rectangles are written as one flat list per density, so the texture at index i starts at
// position 4 * i. The strip counts are taken as they stand, so they must be settled before this
// runs.
std::string AtlasJson(const PackedAtlas& atlas) {
    std::ostringstream out;
    out << "{\"atlas\": \"" << atlas.name << "\",\n \"names\": [";
    for (size_t i = 0; i < atlas.names.size(); ++i) {
        out << (i ? ", " : "") << '"' << atlas.names[i] << '"';
    }
    out << "],\n \"sizes\": [[" << atlas.images[0].width << ", " << atlas.images[0].height << "], ["
        << atlas.images[1].width << ", " << atlas.images[1].height << "]],\n \"rects\": [";
    for (int d = 0; d < 2; ++d) {
        out << (d ? ",\n  [" : "\n  [");
        for (size_t i = 0; i < atlas.rects[d].size(); ++i) {
            const Rect& r = atlas.rects[d][i];
            out << (i ? ", " : "") << r.x << ", " << r.y << ", " << r.w << ", " << r.h;
        }
        out << "]";
    }
    out << "],\n \"strips\": [" << atlas.strips[0] << ", " << atlas.strips[1] << "]}\n";
    return out.str();
}

void CutIntoStrips(PackedAtlas& atlas) {
    for (int d = 0; d < 2; ++d) {
        const Image& image = atlas.images[d];
        const long long pixels = static_cast<long long>(image.width) * image.height;
        // Rounds up, so one pixel over kStripPixels already asks for two strips; a 4096 x 4096
        // image gets 8.
        const long long wanted = (pixels + kStripPixels - 1) / kStripPixels;
        // The upper limit also respects the height, so that each strip has at least one row. The
        // inner max keeps that limit from dropping below 1, as std::clamp needs ordered bounds.
        atlas.strips[d] = static_cast<int>(std::clamp<long long>(
            wanted, 1, std::min<long long>(kMaxStrips, std::max(1, image.height))));
    }
}

std::vector<uint8_t> Unpremultiply(const Image& image) {
    std::vector<uint8_t> out(image.rgba.size());
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        for (int k = 0; k < 3; ++k) {
            // Divides by alpha with rounding to nearest: colour 64 at alpha 128 gives (16320 + 64)
            // / 128 = 128. Alpha 0 has no recoverable colour and would divide by zero; the min
            // stops a colour above its alpha from wrapping round in the byte.
            out[i + k] =
                a == 0
                    ? 0
                    : static_cast<uint8_t>(std::min(255u, (image.rgba[i + k] * 255u + a / 2) / a));
        }
        out[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

// The rectangle must lie within the image, as rows are copied without a bounds check.
Image Crop(const Image& image, const Rect& r) {
    Image out;
    out.width = r.w;
    out.height = r.h;
    out.rgba.resize(static_cast<size_t>(r.w) * r.h * 4);
    for (int y = 0; y < r.h; ++y) {
        std::memcpy(&out.rgba[static_cast<size_t>(y) * r.w * 4],
                    &image.rgba[(static_cast<size_t>(r.y + y) * image.width + r.x) * 4],
                    static_cast<size_t>(r.w) * 4);
    }
    return out;
}

namespace {

// Writes beside the target and then renames, so the target's name keeps its old content until the
// new file is in place. The inner block closes the stream before the rename.
void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!f) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, path);
}

void WritePng(const std::filesystem::path& path, const Image& image) {
    const std::vector<uint8_t> straight = Unpremultiply(image);
    int len = 0;
    unsigned char* png =
        stbi_write_png_to_mem(straight.data(), image.width * 4, image.width, image.height, 4, &len);
    if (!png) throw std::runtime_error("cannot encode " + path.string());
    WriteFileAtomically(path, png, static_cast<size_t>(len));
    // The encoder allocated this buffer, so it is released with the encoder's own macro.
    STBIW_FREE(png);
}

}  // namespace

void WriteAtlas(const PackedAtlas& atlas, const std::filesystem::path& assetDir) {
    const std::filesystem::path dir = assetDir / "Atlases";
    std::filesystem::create_directories(dir);
    const char* suffixes[2] = {"", "_2x"};
    for (int d = 0; d < 2; ++d) {
        const std::string base = atlas.name + suffixes[d];
        const int strips = atlas.strips[d];
        // The files of another cut would be installed beside these and never read.
        std::error_code ec;
        // Removal errors land in ec and are ignored, so cleaning up can't stop the write.
        if (strips > 1) std::filesystem::remove(dir / (base + ".png"), ec);
        // With three strips this clears numbers 3 to 15; with a single file it clears all from 0.
        for (int i = strips > 1 ? strips : 0; i < kMaxStrips; ++i)
            std::filesystem::remove(dir / (base + "." + std::to_string(i) + ".png"), ec);
        if (strips == 1) {
            WritePng(dir / (base + ".png"), atlas.images[d]);
            continue;
        }
        const Image& image = atlas.images[d];
        for (int i = 0; i < strips; ++i) {
            // Each strip's bottom is the next one's top, so no row is lost or repeated even when
            // the division is uneven: 10 rows in 3 strips are cut at 0, 3, 6 and 10.
            const int top = image.height * i / strips;
            const int bottom = image.height * (i + 1) / strips;
            WritePng(dir / (base + "." + std::to_string(i) + ".png"),
                     Crop(image, Rect{0, top, image.width, bottom - top}));
        }
    }
    // The table goes last, so a failure while writing an image leaves the previous table in place.
    const std::string json = AtlasJson(atlas);
    WriteFileAtomically(dir / (atlas.name + ".json"), json.data(), json.size());
}

}  // namespace artgen
