#include "CardArt.h"

#include <set>
#include <string>

#include "CardKit.h"

namespace artgen {

void AddCardPictures(AtlasBuilder& builder, bool night) {
    using namespace cards;
    const Palette p = MakePalette(night);
    AtlasBuilder all(builder.name());
    AddBodies(all, p);
    AddFaces(all, p);
    AddPupils(all, p);
    AddNumbers(all, p);
    AddItems(all, p);
    AddExtras(all, p);

    // The night atlas leaves these out; the game falls back to the day pictures for them.
    static const std::set<std::string> kDayOnly = {
        "pellix_merge_back",         "pellix_merge_backR",
        "pellix_merge_front",        "pellix_rank10_item_dead",
        "pellix_rank11_item_a_dead", "pellix_rank11_item_b_dead",
        "pellix_rank8_item_b_dead",  "pellix_v"};
    for (const Picture& picture : all.pictures()) {
        if (night && kDayOnly.count(picture.name)) continue;
        builder.Add(picture.name, picture.width2x, picture.height2x, picture.draw);
    }
}

}  // namespace artgen
