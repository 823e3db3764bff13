#pragma once
// The score graph: one dot per game for the latest thousand games, left to right, on a
// logarithmic scale whose axis labels read like "600", "2.5k" or "1.23M"; the game in progress
// is the last dot, in gold. The dots fill in a few games per frame.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "menus/StatsLayout.h"

namespace pellix {

class GameObject;
class LetterSpacer;
class TwoDeeSprite;

class ScoreGraph : public Component {
public:
    static constexpr int kMaxDisplayedGames = StatsLayout::kMaxDisplayedGames;

    std::vector<LetterSpacer*> axisLabels;  // bottom to top
    TwoDeeSprite* dot = nullptr;            // the dot template, and dot 0
    int width = 500, height = 260;
    GameObject* axisContainer = nullptr;
    GameObject* dotContainer = nullptr;

    void Awake() override;
    void Update() override;

    // Starts filling in: the recorded games of the statistics and, when `current` is set, the
    // game in progress with that score.
    void Populate(int gamesPerFrame, bool withCurrent, int currentScore);
    void ApplyColors();
    bool filling() const { return filling_; }
    // The scores of the dots set so far, in order.
    const std::vector<int>& shownScores() const { return shownScores_; }
    const StatsLayout::ScoreRange& range() const { return range_; }

private:
    void SetDot(int score, int index, bool current);
    TwoDeeSprite* DotAt(int index);

    float dotPadding_ = 20, dotSpacing_ = 20;
    std::vector<TwoDeeSprite*> dots_;
    std::vector<TwoDeeSprite*> axisDots_;
    std::vector<int> shownScores_;
    std::string labelText_;
    StatsLayout::ScoreRange range_;
    StatsLayout::ShownGames games_;
    int gamesPerFrame_ = 1, delayFrames_ = 0, next_ = 0, currentScore_ = 0;
    bool withCurrent_ = false, filling_ = false;
};

}  // namespace pellix
