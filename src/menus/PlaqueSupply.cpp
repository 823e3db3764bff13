// Gathering the plaques' records and placing the three plaques along the strip.
#include "menus/PlaqueSupply.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "game/Pellix.h"
#include "menus/Plaque.h"
#include "persistence/Score.h"
#include "persistence/Scoreboard.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
PlaqueSupply::PlaqueInfo InfoOf(const Score& s) {
    PlaqueSupply::PlaqueInfo i;
    i.name = s.name;
    i.layout = s.values;
    i.score = s.score;
    i.totalTime = KaHelp::TimespanToString(s.startTimestamp, s.endTimestamp);
    return i;
}
// The plaque's lean as it slides in: a little further on as the strip nears it.
constexpr float kSlideBase = 25, kSlideExtra = 75, kSlideStart = 0.75f, kSlideSpan = 1.2f;
constexpr float kEdge = 100;  // the first plaque's place beyond the pages' side
}  // namespace

void PlaqueSupply::Order(std::vector<PlaqueInfo>& infos) {
    std::stable_sort(infos.begin(), infos.end(),
                     [](const PlaqueInfo& a, const PlaqueInfo& b) { return a.score > b.score; });
    auto recap =
        std::find_if(infos.begin(), infos.end(), [](const PlaqueInfo& i) { return i.isRecap; });
    if (recap != infos.end()) std::rotate(infos.begin(), recap, recap + 1);
}

int PlaqueSupply::ShowPlaques(Transform* parent, bool isRecap) {
    info.clear();
    const Score* cur = Pellix::curScore();
    if (const Scoreboard* board = Pellix::GetLeaderboard()) {
        const auto& scores = board->GetScores();
        for (size_t i = 0; i < scores.size(); ++i) {
            info.push_back(InfoOf(scores[i]));
            // The finished game is marked where it stands on the board, so it can lead.
            if (isRecap && cur && int(i) == Pellix::curScoreIndex) info.back().isRecap = true;
        }
    }
    if (isRecap && cur && Pellix::curScoreIndex == -1) {
        info.push_back(InfoOf(*cur));
        info.back().isRecap = true;
    }
    if (isRecap && cur) {
        Order(info);
    } else {
        for (PlaqueInfo& i : info) i.isRecap = false;
        Order(info);
    }
    for (Plaque* p : plaques)
        if (p && parent) p->gameObject()->SetParent(parent->gameObject(), false);
    oldIndex_ = -1;
    return count();
}

const PlaqueSupply::PlaqueInfo* PlaqueSupply::SetPosition(float curPos) {
    const float spacing = plaqueSpacing > 0 ? plaqueSpacing : 1;
    const float p = (curPos + kEdge) / spacing - 1;
    const int k = int(std::trunc(p));
    const float shift = kSlideBase + kSlideExtra * Clamp01((p + kSlideStart) / kSlideSpan) - curPos;
    for (int j = 0; j < int(plaques.size()) && j < 3; ++j) {
        Plaque* plaque = plaques[j];
        if (!plaque) continue;
        const int index = k - 1 + j;
        Transform& t = plaque->transform();
        if (index < 0 || index >= count()) {
            t.SetPosition({kHidden, kHidden, kHidden});
            continue;
        }
        t.localPosition = {-(shift + spacing * float(index + 1)), restY, t.localPosition.z};
        if (k != oldIndex_) plaque->Load(info[index]);
    }
    oldIndex_ = k;
    if (k < 0 || k >= count()) return nullptr;
    return &info[k];
}

Plaque* PlaqueSupply::CurrentPlaque() const {
    // The middle plaque of the three shows the record under the position.
    if (oldIndex_ < 0 || oldIndex_ >= count() || plaques.size() < 2) return nullptr;
    return plaques[1];
}

void PlaqueSupply::HidePlaques() {
    for (Plaque* p : plaques) {
        if (!p) continue;
        p->gameObject()->SetParent(gameObject(), false);
        p->transform().SetPosition({kHidden, kHidden, kHidden});
    }
}

}  // namespace pellix
