#pragma once
// A picture of a part of the next drawn frame, for sharing. The game asks; the application
// draws the frame, reads its pixels and hands them over, or says that it could not.
#include <cstdint>
#include <functional>
#include <vector>

namespace pellix {

struct CaptureRect {
    int x = 0, y = 0, width = 0, height = 0;  // window pixels from the top left
};

class FrameCapture {
public:
    using Rect = CaptureRect;
    // The cropped pixels (RGBA rows from the top), or none with `ok` false.
    using Done = std::function<void(bool ok, const std::vector<uint8_t>& rgba, int w, int h)>;

    // Replaces a request not yet answered.
    static void Request(Rect rect, Done done);
    static bool Pending() { return static_cast<bool>(done_); }
    // The application: the whole drawn frame, or nullptr when it could not be read.
    static void Deliver(const uint8_t* rgba, int width, int height);
    static void Reset() { done_ = nullptr; }

    // `rect` clipped to a `width` x `height` picture and copied out of it.
    static std::vector<uint8_t> Crop(const uint8_t* rgba, int width, int height, Rect& rect);

private:
    static inline Rect rect_;
    static inline Done done_;
};

}  // namespace pellix
