#pragma once
// Compares two pictures of one size pixel by pixel, telling differences of sampling (a picture
// shifted by up to a pixel here and there) from differences of content.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellix {

struct PictureDifference {
    size_t pixels = 0;     // pixels compared
    size_t differing = 0;  // some channel differs by more than the tolerance
    // Differing pixels that match no pixel of the other picture within one pixel of their place
    // (looked for both ways): what a one-pixel shift of edges and texels does not explain.
    size_t beyondShift = 0;
    int largestChannel = 0;  // the largest difference of a channel
};

// RGBA rows from the top, both `width` × `height`. `marks`, when given, receives an RGBA picture:
// grey where the two agree, yellow where they differ within a shift, red beyond.
PictureDifference ComparePictures(const uint8_t* a, const uint8_t* b, int width, int height,
                                  int tolerance, std::vector<uint8_t>* marks = nullptr);

}  // namespace pellix
