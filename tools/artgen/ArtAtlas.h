#pragma once
// The contract between the atlas drawings and the atlas writer of the art generator.
//
// Every picture is drawn once, at double density, by a function that paints into a Cairo context
// of the picture's double-density size. The writer derives the normal-density picture from it
// (so both densities always match), packs each density into its own atlas image and writes the
// rectangle table the game reads.
//
// Output, for an atlas NAME, in the asset folder:
//   Atlases/NAME.png       normal density
//   Atlases/NAME_2x.png    double density
//   Atlases/NAME.json      {"atlas": NAME,
//                           "names": [every texture name, sorted byte-wise],
//                           "sizes": [[w, h], [w2, h2]],          atlas image sizes per density
//                           "rects": [[x, y, w, h, ...], [...]]}  per density, four ints per
//                                                                 texture in name order; y from
//                                                                 the top edge
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

using DrawFn = std::function<void(cairo_t* cr, int width2x, int height2x)>;

struct Picture {
    std::string name;
    int width2x = 0;   // size at double density, in pixels (even numbers keep both densities exact)
    int height2x = 0;
    DrawFn draw;
};

class AtlasBuilder {
public:
    explicit AtlasBuilder(std::string atlasName) : name_(std::move(atlasName)) {}
    void Add(std::string name, int width2x, int height2x, DrawFn draw) {
        pictures_.push_back({std::move(name), width2x, height2x, std::move(draw)});
    }
    const std::string& name() const { return name_; }
    const std::vector<Picture>& pictures() const { return pictures_; }

private:
    std::string name_;
    std::vector<Picture> pictures_;
};

}  // namespace artgen
