#pragma once
// The decorations of the higher ranks and where they sit on the card (used by the preview and the
// layout notes).
#include <vector>

#include "CardKit.h"

namespace artgen::cards {

struct ItemArt {
    const char* name;
    int rank;
    int w, h;       // picture size in card units
    double cx, cy;  // centre on the card, Cairo units (y down)
    double z;       // depth relative to the face frame: < 0 in front of it, > 0 behind it
    void (*draw)(cairo_t* cr, const Palette& p, bool dead);
};

const std::vector<ItemArt>& ItemsList();

}  // namespace artgen::cards
