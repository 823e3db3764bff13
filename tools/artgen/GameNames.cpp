// The game's atlas lists as strings, and the drawn-against-listed check.
#include "GameNames.h"

#include <algorithm>
#include <stdexcept>

#include "presentation/TwoDeeNames.h"

namespace artgen {
namespace {

// Turns each entry of the list macros into a quoted string and a comma, so the vectors keep the
// order of the game's list; the comma after the last entry is legal inside the braces.
#define ARTGEN_NAME_ENTRY(name) #name,
const std::vector<std::string> kPellixAtlas = {PELLIX_ATLAS_NAMES(ARTGEN_NAME_ENTRY)};
const std::vector<std::string> kPellixAtlasPre = {PELLIX_ATLAS_PRE_NAMES(ARTGEN_NAME_ENTRY)};
const std::vector<std::string> kCards = {PELLIX_ATLAS_CARDS_NAMES(ARTGEN_NAME_ENTRY)};
const std::vector<std::string> kPellixAtlasNight = {PELLIX_ATLAS_NIGHT_NAMES(ARTGEN_NAME_ENTRY)};
const std::vector<std::string> kCardsNight = {PELLIX_ATLAS_CARDS_NIGHT_NAMES(ARTGEN_NAME_ENTRY)};
#undef ARTGEN_NAME_ENTRY

// The separator goes in front of a name only once something has been written, so one name comes
// out without a comma and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

// The comparison is exact, case included: both card atlases begin with a small p, the others with
// a capital. The caller gets its own copy of the list.
std::optional<std::vector<std::string>> GameNames(std::string_view atlas) {
    if (atlas == "PellixAtlas") return kPellixAtlas;
    if (atlas == "PellixAtlasPre") return kPellixAtlasPre;
    if (atlas == "pellixAtlasCards") return kCards;
    if (atlas == "PellixAtlasNight") return kPellixAtlasNight;
    if (atlas == "pellixAtlasCardsNight") return kCardsNight;
    return std::nullopt;
}

void CheckAgainstGameNames(const PackedAtlas& atlas) {
    const std::optional<std::vector<std::string>> listed = GameNames(atlas.name);
    if (!listed) return;
    // std::set_difference needs sorted input, so copies are sorted; `listed` and `atlas.names`
    // keep their order for the index comparison below.
    std::vector<std::string> want = *listed, drawn = atlas.names;
    std::sort(want.begin(), want.end());
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::string> missing, extra;
    std::set_difference(want.begin(), want.end(), drawn.begin(), drawn.end(),
                        std::back_inserter(missing));
    // Repeats count here: a name drawn twice but listed once is reported as extra.
    std::set_difference(drawn.begin(), drawn.end(), want.begin(), want.end(),
                        std::back_inserter(extra));
    std::string problem;
    if (!missing.empty()) problem += " listed but not drawn: " + Joined(missing) + ";";
    if (!extra.empty()) problem += " drawn but not listed: " + Joined(extra) + ";";
    // The game indexes pictures by their place in its list, so the order must agree too.
    if (problem.empty() && *listed != atlas.names)
        problem = " the list is not in byte-wise order, so its indices differ from the atlas;";
    if (!problem.empty())
        throw std::runtime_error(atlas.name +
                                 " does not match the game's picture list"
                                 " (src/presentation/TwoDeeNames.h):" +
                                 problem);
}

}  // namespace artgen
