/*
 * Counts differing pixels in one pass over both pictures and sorts each into shifted or beyond a
 * shift by searching its 3 by 3 neighbourhood in the other picture. Both buffers must hold width *
 * height * 4 bytes. The optional marks picture is filled in the same pass.
 */
#include "engine/PictureCompare.h"

#include <algorithm>
#include <cstdlib>

namespace pellix {
namespace {

// The largest difference among red, green and blue; alpha is not compared.
int ChannelDistance(const uint8_t* p, const uint8_t* q) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(p[k]) - int(q[k])));
    return d;
}

// Whether the pixel (x, y) of `from` matches a pixel of `to` at most one pixel away.
bool MatchesNearby(const uint8_t* from, const uint8_t* to, int width, int height, int x, int y,
                   int tolerance) {
    const uint8_t* p = from + (size_t(y) * width + x) * 4;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // Neighbours outside the picture are skipped, so a corner pixel has only four
            // candidates.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            if (ChannelDistance(p, to + (size_t(ny) * width + nx) * 4) <= tolerance) return true;
        }
    return false;
}

}  // namespace

PictureDifference ComparePictures(const uint8_t* a, const uint8_t* b, int width, int height,
                                  int tolerance, std::vector<uint8_t>* marks) {
    PictureDifference d;
    d.pixels = size_t(std::max(width, 0)) * std::max(height, 0);
    // Alpha keeps this 255, as only three bytes per pixel are overwritten below.
    if (marks) marks->assign(d.pixels * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(y) * width + x) * 4;
            const int dist = ChannelDistance(a + i, b + i);
            d.largestChannel = std::max(d.largestChannel, dist);
            uint8_t mark[3] = {uint8_t(128 + a[i] / 4), uint8_t(128 + a[i + 1] / 4),
                               uint8_t(128 + a[i + 2] / 4)};
            if (dist > tolerance) {
                ++d.differing;
                // Both directions are needed: where only b has a black dot on white, a's white
                // pixel finds white nearby in b, but b's black finds no match in a.
                const bool shifted = MatchesNearby(a, b, width, height, x, y, tolerance) &&
                                     MatchesNearby(b, a, width, height, x, y, tolerance);
                if (!shifted) ++d.beyondShift;
                mark[0] = 255;
                mark[1] = shifted ? 200 : 0;
                mark[2] = 0;
            }
            if (marks) std::copy(mark, mark + 3, marks->data() + i);
        }
    return d;
}

}  // namespace pellix
