#include "input/ActionGlyphData.h"

#include "engine/Log.h"

namespace pellix {
namespace {
using T = InputActionType;

// One control name per kind of action, in this order. Share and Retry are pressed with the
// confirm control, as the post-game buttons take the select action.
struct Controls {
    const char* gotoMenu;
    const char* gotoStats;
    const char* back;
    const char* select;
    const char* move;
    const char* preview;
};

ActionGlyphData Make(const char* set, const Controls& c) {
    auto tex = [set](const char* control) { return std::string("glyph_") + set + "_" + control; };
    ActionGlyphData d;
    d.name = set;
    d.pairs = {
        {T::GotoMenu, tex(c.gotoMenu)}, {T::GotoStats, tex(c.gotoStats)},
        {T::Back, tex(c.back)},         {T::Share, tex(c.select)},
        {T::Retry, tex(c.select)},      {T::Select, tex(c.select)},
        {T::Move, tex(c.move)},         {T::Preview, tex(c.preview)},
    };
    return d;
}
}  // namespace

const std::string& ActionGlyphData::Find(InputActionType action) const {
    static const std::string kNone;
    const std::string* found = nullptr;
    int matches = 0;
    for (const Pair& p : pairs)
        if (p.action == action) {
            found = &p.sprite;
            ++matches;
        }
    if (matches != 1) {
        Log::Error("ActionGlyphData '" + name + "' has " + std::to_string(matches) +
                   " glyphs for action " + std::to_string(static_cast<int>(action)) +
                   ", expected exactly one");
        return kNone;
    }
    return *found;
}

ActionGlyphData ActionGlyphData::Keyboard() {
    return Make("kb", {"M", "tab", "escape", "enter", "arrows", "shift"});
}
ActionGlyphData ActionGlyphData::Xbox() {
    return Make("xbox", {"menu", "view", "b", "a", "dpad", "lb"});
}
ActionGlyphData ActionGlyphData::DualSense() {
    return Make("ps", {"options", "create", "circle", "cross", "dpad", "l1"});
}
ActionGlyphData ActionGlyphData::SteamDeck() {
    return Make("deck", {"menu", "view", "b", "a", "dpad", "l1"});
}
ActionGlyphData ActionGlyphData::Generic() {
    return Make("pad", {"start", "select", "east", "south", "dpad", "lshoulder"});
}

}  // namespace pellix
