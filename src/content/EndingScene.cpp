// The finale's scene data.
#include "content/EndingScene.h"

#include <string>

#include "audio/Choir.h"
#include "audio/SoundNames.h"
#include "ending/Ending.h"
#include "ending/EndingCard.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeSprite.h"
#include "util/MagicNumbers.h"

namespace pellix {
namespace {
constexpr const char* kAtlas = "PellixAtlasPre";
// In front of every card of the board, behind the merging card (about -470) and its rays.
constexpr float kWhitenessDepth = -440;
constexpr float kWhitenessSize = 8000;  // wider than any view
constexpr int kRays = 12;
constexpr float kRayScaleX = 2.0f, kRayScaleY = 2.6f;  // the picture is 64 x 256 units
constexpr float kRayReach = 256 * kRayScaleY / 2;      // its centre from the ring's centre

TwoDeeSprite* AddPicture(GameObject* parent, const std::string& name, const std::string& texture) {
    GameObject* go = GameObject::Create(name, parent);
    auto* s = go->AddComponent<TwoDeeSprite>();
    s->SetTexture(kAtlas, texture);
    s->Commit();
    return s;
}

AudioSource* AddVoice(GameObject* parent, const char* name, std::string_view clip) {
    GameObject* go = GameObject::Create(name, parent);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Resources::LoadAudioStream(SoundNames::ClipPath(clip));
    source->volume = 0;
    return source;
}
}  // namespace

Ending* AddEnding(GameObject* root) {
    GameObject* host = GameObject::Create("Ending", root);
    host->SetActive(false);  // wakes once its scene data is in place
    GameObject* overlay = GameObject::Create("Overlay", host);

    GameObject* white = GameObject::Create("Whiteness", overlay);
    white->transform.localPosition = {0, 0, kWhitenessDepth};
    auto* whiteness = white->AddComponent<SolidRect>();
    whiteness->size = {kWhitenessSize, kWhitenessSize};
    whiteness->color = Color(1, 1, 1, 0);
    whiteness->Commit();

    // The big card: its picture scales and turns, the rays behind it keep their shape.
    GameObject* bigCard = GameObject::Create("BigCard", overlay);
    bigCard->transform.localPosition = Vec3(MagicNumbers::kVeryFarAway);
    auto* card = bigCard->AddComponent<EndingCard>();
    card->sprite = AddPicture(bigCard, "Picture", "end_6144Card");
    GameObject* spinner = GameObject::Create("Spinner", bigCard);
    std::vector<TwoDeeSprite*> rays;
    for (int i = 0; i < kRays; ++i) {
        GameObject* arm = GameObject::Create("Ray" + std::to_string(i), spinner);
        arm->transform.localRotation = 360.0f * float(i) / kRays;
        TwoDeeSprite* ray = AddPicture(arm, "Picture", "end_propoTri");
        ray->transform().localPosition = {0, kRayReach, 0};
        ray->scaleX = kRayScaleX;
        ray->scaleY = kRayScaleY;
        ray->color = Color(1, 1, 1, 0);
        ray->Commit();
        rays.push_back(ray);
    }

    // The small cards' template: the first card of the pool, hidden until it is used.
    GameObject* small = GameObject::Create("CardTemplate", overlay);
    small->transform.localPosition = Vec3(MagicNumbers::kVeryFarAway);
    auto* smallCard = small->AddComponent<EndingCard>();
    smallCard->sprite = small->AddComponent<TwoDeeSprite>();
    smallCard->sprite->SetTexture(kAtlas, "end_3Card");
    smallCard->sprite->Commit();

    GameObject* choirObj = GameObject::Create("Choir", host);
    auto* choir = choirObj->AddComponent<Choir>();
    choir->startSource = AddVoice(choirObj, "Intro", SoundNames::kChoirIntro);
    choir->midSource = AddVoice(choirObj, "Loop", SoundNames::kChoirLoop);
    choir->endSource = AddVoice(choirObj, "Outro", SoundNames::kChoirOutro);

    auto* ending = host->AddComponent<Ending>();
    ending->overlay = overlay;
    ending->whiteness = whiteness;
    ending->card = card;
    ending->cardTemplate = smallCard;
    ending->spinner = &spinner->transform;
    ending->spinnerPieces = rays;
    ending->choir = choir;
    host->SetActive(true);
    return ending;
}

}  // namespace pellix
