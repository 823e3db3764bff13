#pragma once
// A row of buttons whose labels share one text size: the size at which every label of the row
// still fits its button, so a short label ("Back") never stands larger than a neighbour ("Main
// menu") that had to shrink. Only the labels of buttons shown count; the row follows a change
// of language or of which buttons show.
#include <span>
#include <vector>

#include "engine/Component.h"

namespace pellix {

class LetterSpacer;
class SimpleButton;

class LabelRow : public Component {
public:
    struct Label {
        LetterSpacer* text = nullptr;
        float size = 0, spacing = 0;  // as authored: the largest the label is drawn
    };
    std::vector<Label> labels;

    void Add(LetterSpacer* text);
    void Add(const SimpleButton* button);  // its label, when it has one
    void OnEnable() override { Share(labels); }
    void LateUpdate() override { Share(labels); }

    // Lays out every shown label of `row` at the size of the smallest among them after fitting
    // (its letter spacing in proportion), at most its authored size.
    static void Share(std::span<const Label> row);
};

}  // namespace pellix
