// Handing a crop of the drawn frame to whoever asked for it.
#include "engine/FrameCapture.h"

#include <algorithm>
#include <cstring>

namespace pellix {

void FrameCapture::Request(Rect rect, Done done) {
    rect_ = rect;
    done_ = std::move(done);
}

// Clamps both edges instead of the size, so a rect hanging over the border loses only its outside
// part: x -10 with width 30 gives edges 0 and 20, hence width 20.
std::vector<uint8_t> FrameCapture::Crop(const uint8_t* rgba, int width, int height, Rect& r) {
    const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    const int x1 = std::clamp(r.x + r.width, 0, width), y1 = std::clamp(r.y + r.height, 0, height);
    // Written back so that Deliver reports the clipped size.
    r = {x0, y0, x1 - x0, y1 - y0};
    std::vector<uint8_t> out(size_t(r.width) * size_t(r.height) * 4);
    for (int y = 0; y < r.height; ++y)
        std::memcpy(&out[size_t(y) * r.width * 4], rgba + (size_t(y0 + y) * width + x0) * 4,
                    size_t(r.width) * 4);
    return out;
}

void FrameCapture::Deliver(const uint8_t* rgba, int width, int height) {
    // Taken out and cleared before the call, so a callback may make a new Request without it being
    // wiped afterwards.
    Done done = std::move(done_);
    done_ = nullptr;
    if (!done) return;
    Rect r = rect_;
    if (!rgba) {
        done(false, {}, 0, 0);
        return;
    }
    const std::vector<uint8_t> crop = Crop(rgba, width, height, r);
    done(r.width > 0 && r.height > 0, crop, r.width, r.height);
}

}  // namespace pellix
