// The score graph's axes, labels and dots.
#include "menus/ScoreGraph.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "persistence/Stats.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {
// Draws games as dots cloned from one template. Awake clones the axis dots and makes the template
// dot 0; Populate chooses the games and the score range, relabels the axis and hides the old dots;
// Update then places a few dots a frame through SetDot, which takes them from a pool that grows on
// demand. The scores placed so far are kept, so that ApplyColors can set the same dots again in
// new colours.
Color Role(PellixColor c) {
    return PaletteColors::I() ? PaletteColors::GetColor(c) : Color::White();
}
constexpr float kAxisDotScale = 0.55f;  // axis dots are smaller than the games' dots
}  // namespace

void ScoreGraph::Awake() {
    if (!dot) return;
    dots_.reserve(kMaxDisplayedGames);
    shownScores_.reserve(kMaxDisplayedGames);
    // The template joins the pool before the container check, so dot 0 exists even without axes.
    dots_.push_back(dot);
    if (!axisContainer) return;
    // Dotted axes: along the bottom and up the left side.
    auto axisDot = [this](float x, float y) {
        GameObject* go = GameObject::Instantiate(dot->gameObject(), axisContainer);
        go->transform.localPosition = {x, y, 0};
        auto* s = go->GetComponent<TwoDeeSprite>();
        s->scaleX *= kAxisDotScale;
        s->scaleY *= kAxisDotScale;
        s->Commit();
        axisDots_.push_back(s);
    };
    for (float x = 0; x <= float(width); x += dotSpacing_) axisDot(x, 0);
    // Starts one step up because the bottom row already has the corner dot: at 500 by 260 with
    // steps of 20 there are 26 dots along and 13 up.
    for (float y = dotSpacing_; y <= float(height); y += dotSpacing_) axisDot(0, y);
    dot->SetVisible(false);
}

TwoDeeSprite* ScoreGraph::DotAt(int index) {
    // Fills the pool up to the index asked for. Without a template or container it cannot grow,
    // and the caller gets null.
    while (int(dots_.size()) <= index && dot && dotContainer) {
        GameObject* go = GameObject::Instantiate(dot->gameObject(), dotContainer);
        dots_.push_back(go->GetComponent<TwoDeeSprite>());
    }
    return index < int(dots_.size()) ? dots_[index] : nullptr;
}

void ScoreGraph::ApplyColors() {
    // Dark ink by day; the night panel is dark itself, so its axes are drawn in the light ink.
    const Color axis =
        Role(PaletteSwapper::isNightMode() ? PellixColor::TEXT_LIGHT : PellixColor::TEXT_DARK);
    for (TwoDeeSprite* s : axisDots_) {
        s->color = axis;
        s->Commit();
    }
    for (LetterSpacer* l : axisLabels) l->SetWholeColor(axis);
    // The dots set so far take the new look's colours.
    for (int i = 0; i < int(shownScores_.size()); ++i)
        SetDot(shownScores_[i], i, withCurrent_ && i == games_.numDots - 1);
}

void ScoreGraph::Populate(int gamesPerFrame, bool withCurrent, int currentScore) {
    gamesPerFrame_ = std::max(1, gamesPerFrame);
    withCurrent_ = withCurrent;
    currentScore_ = withCurrent ? currentScore : 0;
    games_ = StatsLayout::GamesShown(Stats::numGames, withCurrent);
    // Without a game in progress the score passed is 0, which pulls the bottom of the range down
    // to its floor of 10.
    range_ = StatsLayout::RangeFor(currentScore_, Stats::maxScore);
    const int n = int(axisLabels.size());
    for (int i = 0; i < n; ++i) {
        StatsLayout::FormatAxisValue(
            StatsLayout::AxisValue(n > 1 ? double(i) / double(n - 1) : 0, range_.min, range_.max),
            labelText_);
        axisLabels[i]->SetText(labelText_);
    }
    for (TwoDeeSprite* d : dots_) d->SetVisible(false);
    // Emptied before ApplyColors, which would otherwise place the previous run's scores again,
    // using the new games and range.
    shownScores_.clear();
    ApplyColors();
    // The skipped games take their time, as if their dots were being set off the graph.
    delayFrames_ = games_.first / gamesPerFrame_;
    next_ = 0;
    filling_ = games_.numDots > 0;
}

void ScoreGraph::SetDot(int score, int index, bool current) {
    TwoDeeSprite* s = DotAt(index);
    if (!s) return;
    const StatsLayout::DotPlace at = StatsLayout::PlaceDot(
        score, index, games_.numDots, range_, float(width), float(height), dotPadding_);
    if (score < 1) {
        s->SetVisible(false);
        return;
    }
    // Only x and y are written, so the dot keeps its depth.
    Vec3& p = s->transform().localPosition;
    p.x = at.x;
    p.y = at.y;
    s->color = Role(current ? PellixColor::COLOR_GOLD : PellixColor::COLOR_TWO);
    // A score at or under the range's bottom keeps its place in the row but is drawn fully
    // transparent.
    if (!at.shown) s->color.a = 0;
    s->SetVisible(true);
    s->Commit();
}

void ScoreGraph::Update() {
    if (!filling_) return;
    // With 1500 games and one in progress, 501 are skipped, so at 6 a frame 83 updates pass before
    // the first dot.
    if (delayFrames_ > 0) {
        --delayFrames_;
        return;
    }
    for (int k = 0; k < gamesPerFrame_ && next_ < games_.numDots; ++k, ++next_) {
        const bool current = withCurrent_ && next_ == games_.numDots - 1;
        // The game in progress is not among the recorded ones: its index would be one past the
        // last of them.
        const int score = current ? currentScore_ : Stats::GetScore(games_.first + next_);
        SetDot(score, next_, current);
        // Added for hidden dots too, so a score's position here equals its dot's index, as
        // ApplyColors expects.
        shownScores_.push_back(score);
    }
    filling_ = next_ < games_.numDots;
}

}  // namespace pellix
