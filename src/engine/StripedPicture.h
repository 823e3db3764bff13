#pragma once
// A big picture kept as several PNG files of whole rows, top first. One PNG inflates on one
// thread only, so a picture cut in strips decodes on as many cores as it has strips.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellix::StripedPicture {

// Most strips a picture may have; a table that asks for more is damaged.
constexpr int kMaxStrips = 16;

// The file of strip `index` of the picture stored at `path` ("A_2x.png" -> "A_2x.0.png"); the
// same rule for resource paths and resolved ones.
std::string PartPath(const std::string& path, int index);

struct Result {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    bool ok = false;
    int failedPart = -1;  // the first strip that could not be read or decoded
    std::string cause;    // why it could not be read; empty when it was read and is damaged
    size_t failedBytes = 0;
};

// Reads and decodes the `strips` files of the picture at the resolved `path` (the file itself
// when `strips` is 1) on worker threads into one picture. Safe on any thread.
Result Decode(const std::string& path, int strips);

// The warning line for a failed decode of the picture at the resource `path`.
std::string Failure(const std::string& path, int strips, const Result& result);

// How many strips may decode at once in the whole program.
int Workers();

}  // namespace pellix::StripedPicture
