#pragma once
// What palette listeners and fade groups ask of a text component: its colour and its opacity.
// The text layer's component implements it, so this layer needs nothing else of text.
#include "engine/Math.h"

namespace pellix {

class TextTint {
public:
    virtual ~TextTint() = default;
    virtual void SetColor(Color color) = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace pellix
