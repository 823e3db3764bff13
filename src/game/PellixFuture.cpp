// Drawing the next-card preview: one plain card, or up to three possible bonus values.
#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "game/Pellix.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
constexpr const char* kPreviewAtlas = "PellixAtlas";
constexpr const char* kNumberAtlas = "pellixAtlasCards";
}  // namespace

void Pellix::ShowFuture() {
    refreshFuture = false;
    for (size_t k = 0; k < futurePreview.cards.size(); ++k) {
        const FuturePreview::Card& c = futurePreview.cards[k];
        Transform* slot = ui.futureCards[k];
        if (!slot) continue;
        slot->gameObject()->SetActive(c.active);
        if (!c.active) continue;
        slot->localPosition = c.position;
        if (TwoDeeSprite* back = ui.futureSprite[k]) {
            back->SetTexture(kPreviewAtlas,
                             k == 0 ? futurePreview.background : std::string("pellix_pre_3"));
            back->Commit();
        }
        if (TwoDeeSprite* number = ui.futureNumber[k]) {
            number->SetVisible(c.showNumber);
            if (c.showNumber) {
                number->SetTexture(
                    kNumberAtlas,
                    "pellix_rank" + std::to_string(std::clamp(c.numberRank, 2, 12)) + "_num");
                number->Commit();
            }
        }
    }
}

}  // namespace pellix
