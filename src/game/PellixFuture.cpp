// Drawing the next-card preview: one plain card, or up to three possible bonus values.
#include <algorithm>
#include <string_view>

#include "engine/GameObject.h"
#include "game/Pellix.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
constexpr const char* kPreviewAtlas = "PellixAtlas";
constexpr const char* kNumberAtlas = "pellixAtlasCards";
// The number pictures a bonus card's preview shows, by rank (2 to 12).
constexpr std::string_view kNumberTextures[] = {
    "pellix_rank2_num",  "pellix_rank3_num",  "pellix_rank4_num", "pellix_rank5_num",
    "pellix_rank6_num",  "pellix_rank7_num",  "pellix_rank8_num", "pellix_rank9_num",
    "pellix_rank10_num", "pellix_rank11_num", "pellix_rank12_num"};
}  // namespace

void Pellix::ShowFuture() {
    // Takes back the redraw request that PredictFuture made when it stored a new futurePreview.
    refreshFuture = false;
    for (size_t k = 0; k < futurePreview.cards.size(); ++k) {
        const FuturePreview::Card& c = futurePreview.cards[k];
        Transform* slot = ui.futureCards[k];
        if (!slot) continue;
        slot->gameObject()->SetActive(c.active);
        // A hidden card keeps its old picture and position; both are set again when it is next
        // active.
        if (!c.active) continue;
        slot->localPosition = c.position;
        if (TwoDeeSprite* back = ui.futureSprite[k]) {
            // Only card 0 can show a plain card's picture; GetFuturePreview activates the other
            // two for bonus cards alone.
            back->SetTexture(kPreviewAtlas, k == 0 ? futurePreview.background : "pellix_pre_3");
            back->Commit();
        }
        if (TwoDeeSprite* number = ui.futureNumber[k]) {
            // Set in both cases, so a number left by a bonus card disappears when a plain card
            // follows.
            number->SetVisible(c.showNumber);
            if (c.showNumber) {
                // The table starts at rank 2, so rank 7 reads index 5, pellix_rank7_num. The clamp
                // keeps the index within 0 to 10; a rank above 12 shows the picture for 12.
                number->SetTexture(kNumberAtlas,
                                   kNumberTextures[std::clamp(c.numberRank, 2, 12) - 2]);
                number->Commit();
            }
        }
    }
}

}  // namespace pellix
