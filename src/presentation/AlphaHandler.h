#pragma once
// Fades a group of sprites and texts together.
#include <vector>

#include "engine/Component.h"

namespace pellix {

class TextTint;
class TwoDeeSprite;

class AlphaHandler : public Cloneable<AlphaHandler> {
public:
    float alpha = 1;
    std::vector<TwoDeeSprite*> sprites;
    std::vector<TextTint*> texts;

    // Every listed sprite takes the opacity (and is rebuilt at the end of the frame); every
    // listed text takes it at once.
    void SetAlpha(float a);
};

}  // namespace pellix
