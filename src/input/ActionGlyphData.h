#pragma once
// A set of button hint pictures: for each kind of action the picture (a texture name) of the
// control that performs it on one family of devices.
#include <cstdint>
#include <string>
#include <vector>

#include "input/ControlBindings.h"

namespace pellix {

enum class InputActionType : int32_t {
    None = 0,
    GotoMenu = 1,
    GotoStats = 2,
    Back = 3,
    Share = 4,
    Retry = 5,
    Select = 6,
    Move = 7,
    Preview = 8,
};

struct ActionGlyphData {
    struct Pair {
        InputActionType action = InputActionType::None;
        std::string sprite;  // texture name of the picture
    };
    std::string name;  // the set, for log lines
    std::vector<Pair> pairs;

    // The picture of the one pair for `action`; a set with none or several logs an error and
    // yields an empty name (the hint then shows nothing).
    const std::string& Find(InputActionType action) const;

    // The game's sets, pictures of the "PellixGlyphs" atlas named "glyph_<set>_<control>"
    // (docs/GLYPHS.md), for the first key or button of each control.
    static ActionGlyphData Keyboard(const ControlBindings& b = ControlBindings::Defaults());
    static ActionGlyphData Xbox(const ControlBindings& b = ControlBindings::Defaults());
    static ActionGlyphData DualSense(const ControlBindings& b = ControlBindings::Defaults());
    static ActionGlyphData SteamDeck(const ControlBindings& b = ControlBindings::Defaults());
    static ActionGlyphData Generic(const ControlBindings& b = ControlBindings::Defaults());

    // The picture of one key, or of one pad input in a set ("xbox", "ps", "deck", "pad"); empty
    // for one that has none.
    static std::string KeyPicture(Key key);
    static std::string PadPicture(const std::string& set, PadInput pad);
};

}  // namespace pellix
