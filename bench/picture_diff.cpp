// pellix_picture_diff A.png B.png [MARKS.png]: how two screenshots differ (see PictureCompare).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/ImageIO.h"
#include "engine/PictureCompare.h"

namespace {
// Loads the whole file into memory, then decodes it; a file that cannot be opened yields no bytes
// and so returns false, like an empty one.
bool Read(const char* file, std::vector<uint8_t>& rgba, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return !bytes.empty() && pellix::DecodeImage(bytes.data(), bytes.size(), rgba, w, h);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pellix_picture_diff A.png B.png [MARKS.png]\n");
        return 2;
    }
    std::vector<uint8_t> a, b, marks;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    // Sizes are compared only after both reads succeed; from here on aw and ah hold for both
    // pictures.
    if (!Read(argv[1], a, aw, ah) || !Read(argv[2], b, bw, bh) || aw != bw || ah != bh) {
        std::fprintf(stderr, "pellix_picture_diff: cannot read two pictures of one size\n");
        return 2;
    }
    constexpr int kTolerance = 8;  // rounding of blends and tints stays below this
    const auto d = pellix::ComparePictures(a.data(), b.data(), aw, ah, kTolerance,
                                           argc > 3 ? &marks : nullptr);
    // The 100.0 forces floating-point division: 50 differing of 20000 pixels prints 0.250 %.
    std::printf("%dx%d differing %zu (%.3f %%) beyond a one-pixel shift %zu (%.4f %%) largest %d\n",
                aw, ah, d.differing, 100.0 * d.differing / d.pixels, d.beyondShift,
                100.0 * d.beyondShift / d.pixels, d.largestChannel);
    // Differences do not affect the exit code: 0 means compared, 2 a failure, so callers must read
    // the printed line.
    if (argc > 3 && !pellix::WritePng(argv[3], marks.data(), aw, ah)) return 2;
    return 0;
}
