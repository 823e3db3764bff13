// Labels of one row of buttons drawn at one size.
#include "menus/LabelRow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "menus/SimpleButton.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {
// Sizes closer than this share of the authored size are the same: no layout for rounding.
constexpr float kSameSize = 1e-3f;

bool Counts(const LabelRow::Label& l) {
    const LetterSpacer* t = l.text;
    return t && t->gameObject()->activeInHierarchy() && t->layoutCount() > 0 && l.size > 0 &&
           t->characterSize > 0 && t->fitScale() > 0;
}

// The size the label is drawn at when laid out at its authored size: glyphs and spacing grow
// with the size, so its natural width follows from the width it has now.
float FittedAtAuthoredSize(const LabelRow::Label& l) {
    const LetterSpacer* t = l.text;
    if (t->maxWidth <= 0 || t->wrap) return l.size;
    const float natural = t->width / t->fitScale() * (l.size / t->characterSize);
    return natural > t->maxWidth ? l.size * t->maxWidth / natural : l.size;
}
}  // namespace

void LabelRow::Add(LetterSpacer* text) {
    if (text) labels.push_back({text, text->characterSize, text->letterSpacing});
}

void LabelRow::Add(const SimpleButton* button) {
    if (button && button->text) Add(button->text->gameObject()->GetComponent<LetterSpacer>());
}

void LabelRow::Share(std::span<const Label> row) {
    float shared = std::numeric_limits<float>::max();
    for (const Label& l : row)
        if (Counts(l)) shared = std::min(shared, FittedAtAuthoredSize(l));
    if (shared == std::numeric_limits<float>::max()) return;
    for (const Label& l : row) {
        if (!Counts(l)) continue;
        const float size = std::min(shared, l.size);
        if (std::fabs(size - l.text->characterSize) <= kSameSize * l.size) continue;
        l.text->characterSize = size;
        l.text->letterSpacing = l.spacing * size / l.size;
        l.text->ManualUpdate();
    }
}

}  // namespace pellix
