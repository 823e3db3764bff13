#include "content/StatsScene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/FontTables.h"
#include "content/MenuParts.h"
#include "engine/GameObject.h"
#include "engine/StateRegistry.h"
#include "menus/RankBar.h"
#include "menus/RankGraph.h"
#include "menus/ScoreGraph.h"
#include "menus/SimpleButton.h"
#include "menus/StatsMenu.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {
using namespace MenuParts;

constexpr float kBottomBarHeight = 150, kBarDepth = -200;
constexpr float kWhiteSize = 34;  // the white square picture's side
constexpr float kBigButtonWidth = 208, kBigButtonHeight = 70;
constexpr float kTitleSize = 3.6f, kCounterSize = 7.5f, kAxisLabelSize = 2.6f;
constexpr float kCountSize = 2.7f, kRankTitleSize = 2.9f;
// The column, from the top of the view at rest down to the chart.
constexpr float kCounterLabelY = 430, kCounterY = 365, kScoresTitleY = 292;
constexpr float kGraphX = -210, kGraphY = -22;
constexpr int kGraphWidth = 480, kGraphHeight = 260, kAxisLabels = 5;
constexpr float kAxisLabelX = -14;
constexpr float kRanksTitleY = -100, kRankGraphY = -165, kBarX = -265;
constexpr float kDotScale = 0.55f;  // small enough for a thousand to read as a cloud
// The backing picture is drawn at half its shown size; its well lies under the plot.
constexpr float kBackingScale = 2;
constexpr float kBackingCentreX = 210, kBackingCentreY = 130;
// A rank bar: the card's value on a chip at its left end, then the growing bar.
constexpr float kChipWidth = 90, kBarHeight = 50;
constexpr float kCapWidth = 28;  // the end cap picture's width (it is as high as the bar)

// A number: written in the rounded Latin face in every language, so digits sit the same way
// on the bars and axes whatever the language's own face.
LetterSpacer* AddNumber(GameObject* parent, const std::string& name, Vec3 at, float size, Color c,
                        int maxCharacters, float fitWidth, float offset = 0) {
    LetterSpacer* t = AddText(parent, name, at, size, c, maxCharacters, fitWidth, Language::English);
    t->offset = offset;
    return t;
}

// A view at least this wide (world units) sets the chart beside the graph instead of below it.
constexpr float kTwoColumnWidth = 1250;

// Keeps the fixed bar on the view's bottom edge, sets the column out for the view's shape (one
// column on a tall view, counter and graph beside the chart on a wide one) and recolours the
// page for a new palette.
class StatsFrame : public Component {
public:
    StatsMenu* menu = nullptr;
    TwoDeeSprite* bottomPanel = nullptr;
    Transform* bottomBar = nullptr;
    std::vector<LetterSpacer*> pageTexts;
    // The column's parts, top to bottom.
    Transform *gamesLabel = nullptr, *numGames = nullptr, *scoresTitle = nullptr;
    Transform *scoreGraph = nullptr, *ranksTitle = nullptr, *rankGraph = nullptr;

    void Awake() override {
        paletteListener_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { Recolor(); });
    }
    void OnDestroy() override { PaletteSwapper::PaletteSwapped.Remove(paletteListener_); }
    void OnEnable() override { Fit(); }
    void LateUpdate() override {
        if (GameCamera::GetWidth() != width_ || GameCamera::GetHeight() != height_) Fit();
    }

private:
    void Fit() {
        width_ = GameCamera::GetWidth();
        height_ = GameCamera::GetHeight();
        if (width_ <= 0 || height_ <= 0) return;
        if (bottomPanel) {
            bottomPanel->scaleX = (width_ + 40) / kWhiteSize;
            bottomPanel->Commit();
        }
        if (bottomBar) bottomBar->localPosition.y = -height_ / 2 + kBottomBarHeight / 2;
        const bool wide = width_ >= kTwoColumnWidth;
        const float left = wide ? -width_ / 4 : 0, right = wide ? width_ / 4 : 0;
        for (Transform* t : {gamesLabel, numGames, scoresTitle})
            if (t) t->localPosition.x = left;
        if (scoreGraph) scoreGraph->localPosition.x = left + kGraphX;
        if (ranksTitle)
            ranksTitle->localPosition = {right, wide ? kCounterLabelY : kRanksTitleY, 0};
        if (rankGraph) rankGraph->localPosition = {right, wide ? kCounterY : kRankGraphY, 0};
        if (menu) menu->PlaceBelowChart();
    }
    void Recolor() {
        if (bottomPanel) {
            bottomPanel->color = BarColor();
            bottomPanel->Commit();
        }
        for (LetterSpacer* t : pageTexts) t->SetWholeColor(PageText());
    }
    float width_ = -1, height_ = -1;
    int paletteListener_ = 0;
};

RankBar* BuildBar(GameObject* parent, int i) {
    GameObject* go = GameObject::Create("Bar" + std::to_string(i), parent);
    auto* bar = go->AddComponent<RankBar>();
    const Color c = Role(PellixColor::COLOR_TWO);
    // The rounded left end: the end cap turned half a turn.
    TwoDeeSprite* start =
        AddSprite(go, "Start", "pellix_stats_barcap", {-kCapWidth / 2 + 1, 0, 0}, {1, 1}, c);
    start->transform().localRotation = 180;
    TwoDeeSprite* chip =
        AddPanel(go, "Chip", {kChipWidth / 2, 0, 0}, {kChipWidth + 1, kBarHeight}, c);
    GameObject* slide = GameObject::Create("Slide", go);
    slide->transform.localPosition = {kChipWidth, 0, 0};
    GameObject* scale = GameObject::Create("ScaleBar", slide);
    // One unit of scale is a 33 x 34 piece; the bar's scale stretches it.
    TwoDeeSprite* body =
        AddSprite(scale, "Body", "pellix_white", {RankBar::kSlideScaleRatio / 2, 0, 0},
                  {RankBar::kSlideScaleRatio / kWhiteSize * 1.02f, 1}, c);
    GameObject* cap = GameObject::Create("SlideCap", slide);
    TwoDeeSprite* end =
        AddSprite(cap, "Cap", "pellix_stats_barcap", {kCapWidth / 2 - 1, 0, 0}, {1, 1}, c);
    bar->sprites = {start, chip, body, end};
    bar->scaleBar = &scale->transform;
    bar->slideCap = &cap->transform;
    bar->rankTitle = AddNumber(go, "Title", {kChipWidth / 2 - 4, 0, -2}, kRankTitleSize,
                             Color::White(), 6, kChipWidth - 12);
    bar->tri = AddSprite(go, "Marker", "pellix_score_triSymbol", {kChipWidth / 2 - 4, 0, -2},
                         {0.9f, 0.9f});
    bar->rankCount = AddNumber(slide, "Count", {0, 0, -2}, kCountSize, Color::White(), 12, 0, -1);
    return bar;
}

ScoreGraph* BuildScoreGraph(GameObject* parent) {
    GameObject* go = GameObject::Create("ScoreGraph", parent);
    go->transform.localPosition = {kGraphX, kGraphY, 0};
    go->SetActive(false);  // wakes once its parts are in place
    auto* graph = go->AddComponent<ScoreGraph>();
    graph->width = kGraphWidth;
    graph->height = kGraphHeight;
    AddSprite(go, "Backing", "pellix_stats_graph", {kBackingCentreX, kBackingCentreY, 6},
              {kBackingScale, kBackingScale});
    graph->axisContainer = GameObject::Create("Axes", go);
    graph->axisContainer->transform.localPosition = {0, 0, 2};
    graph->dotContainer = GameObject::Create("Dots", go);
    graph->dotContainer->transform.localPosition = {0, 0, -1};
    graph->dot = AddSprite(graph->dotContainer, "Dot", "pellix_statDot", {0, 0, 0},
                           {kDotScale, kDotScale}, Role(PellixColor::COLOR_TWO));
    for (int i = 0; i < kAxisLabels; ++i)
        graph->axisLabels.push_back(
            AddNumber(go, "Axis" + std::to_string(i),
                    {kAxisLabelX, float(kGraphHeight) * float(i) / float(kAxisLabels - 1), 0},
                    kAxisLabelSize, Role(PellixColor::TEXT_DARK), 8, 64, -1));
    go->SetActive(true);
    return graph;
}

std::string StatsStateJson() {
    StatsMenu* m = StatsMenu::Load();
    if (!m || !m->activated || !m->gameObject()->activeInHierarchy()) return "null";
    auto dots = nlohmann::json::array();
    if (m->scoreGraph)
        for (int s : m->scoreGraph->shownScores()) dots.push_back(s);
    auto bars = nlohmann::json::array();
    if (m->rankGraph)
        for (RankBar* b : m->rankGraph->bars)
            if (b->gameObject()->activeSelf())
                bars.push_back({{"rank", b->rank()},
                                {"count", b->count()},
                                {"highlighted", b->highlighted()}});
    return nlohmann::json{
        {"numGames", m->shownGames()},
        {"totalGames", m->totalGames()},
        {"filling", m->filling()},
        {"dots", dots},
        {"bars", bars},
        {"scroll", {{"y", m->scrollY()}, {"min", m->scrollMin()}, {"max", m->scrollMax()}}}}
        .dump();
}
}  // namespace

void BuildStatsMenus(GameObject* root) {
    GameObject* go = GameObject::Create("StatsGame", root);
    go->SetActive(false);
    auto* menu = go->AddComponent<StatsMenu>();
    menu->moveDir = {1, 0, 0};  // beside the board, to the right
    menu->bottomInset = kBottomBarHeight;
    auto* frame = go->AddComponent<StatsFrame>();
    frame->menu = menu;

    GameObject* scroll = GameObject::Create("Scroll", go);
    menu->scroll = &scroll->transform;
    auto page = [&](const std::string& name, const std::string& key, float y) {
        LetterSpacer* t = AddLocalized(scroll, name, key, {0, y, 0}, kTitleSize, 520, PageText());
        frame->pageTexts.push_back(t);
        return &t->transform();
    };
    frame->gamesLabel = page("GamesLabel", "Stats_GamesPlayed", kCounterLabelY);
    menu->numGames =
        AddNumber(scroll, "NumGames", {0, kCounterY, 0}, kCounterSize, PageText(), 12, 500);
    frame->pageTexts.push_back(menu->numGames);
    frame->numGames = &menu->numGames->transform();
    frame->scoresTitle = page("ScoresTitle", "Stats_Scores", kScoresTitleY);
    menu->scoreGraph = BuildScoreGraph(scroll);
    frame->scoreGraph = &menu->scoreGraph->transform();
    frame->ranksTitle = page("RanksTitle", "Stats_Ranks", kRanksTitleY);

    GameObject* chart = GameObject::Create("RankGraph", scroll);
    chart->transform.localPosition = {0, kRankGraphY, 0};
    auto* ranks = chart->AddComponent<RankGraph>();
    ranks->barX = kBarX;
    for (int i = 0; i < RankGraph::kNumBars; ++i) ranks->bars.push_back(BuildBar(chart, i));
    menu->rankGraph = ranks;
    frame->rankGraph = &chart->transform;

    GameObject* achievements = GameObject::Create("AchievementsBar", scroll);
    menu->bottomBar = achievements;
    menu->achievementsButton = AddButton(achievements, {"Achievements",
                                                        "pellix_btn_bigblue",
                                                        {0, 0, -5},
                                                        {kBigButtonWidth, kBigButtonHeight},
                                                        1.4f,
                                                        "Button_Achievements"});

    GameObject* bottom = GameObject::Create("BottomBar", go);
    bottom->transform.localPosition = {0, -500, kBarDepth};
    frame->bottomPanel = AddPanel(bottom, "Panel", {0, 0, 2}, {700, kBottomBarHeight}, BarColor());
    frame->bottomBar = &bottom->transform;
    SimpleButton* back = AddButton(bottom, {"Back",
                                            "pellix_btn_bigblue",
                                            {0, 0, -5},
                                            {kBigButtonWidth, kBigButtonHeight},
                                            0.9f,
                                            "Button_Back"});
    menu->buttons = {back, menu->achievementsButton};

    StateRegistry::Register("stats", [] { return StatsStateJson(); });
    go->SetActive(true);  // wakes, registers with the loader and hides itself
}

}  // namespace pellix
