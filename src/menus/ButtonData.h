#pragma once
// A pair of button pictures (up and held), as a menu or a platform variant names them.
#include <string>

namespace pellix {

struct ButtonData {
    std::string downTexture;
    std::string upTexture;
    bool Usable() const { return !downTexture.empty() && !upTexture.empty(); }
};

}  // namespace pellix
