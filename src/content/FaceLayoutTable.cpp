/*
 * Holds the art of the card ranks and builds the objects that show it. FillFaceLayoutTable turns
 * each row of kRanks into placed sprites in a FaceLayout, and AddFaceLayout puts such a layout on
 * an object together with a sleeping shadow template. BuildCardView makes the object tree of one
 * card, with the same parts whatever rank it will show, and takes from kRanks only the number of
 * item parts.
 */
#include "content/FaceLayoutTable.h"

#include <algorithm>
#include <array>

#include "engine/GameObject.h"
#include "presentation/AnimTile.h"
#include "presentation/FaceLayout.h"
#include "presentation/TileShadow.h"
#include "presentation/TwoDeeAnimation.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
using LayoutData = FaceLayout::LayoutData;

constexpr const char* kCardAtlas = "pellixAtlasCards";
constexpr Vec2 kFaceCentre{0, 24};
// 1 / 0.8 = 1.25 brings them back to full size.
constexpr float kFaceScale = 1.25f;  // face frames are stored at 0.8 density
// Smaller is nearer: items lie over the pupils, pupils over the face, and the face over the body
// at 0. Place multiplies these by the layer depth scale.
constexpr float kFaceDepth = -1, kNumDepth = -1, kPupilDepth = -2, kItemDepth = -3;
constexpr float kCapeDepth = -0.5f;  // in front of the body, behind the face
constexpr float kNumY = -37;

// One extra picture of a rank, placed in card units from the card's centre.
struct Item {
    const char* sprite;
    float x, y, depth;
};

// A rank's art in short form, from which FillFaceLayoutTable works out the full sprite names and
// positions.
struct RankArt {
    const char* backType;
    const char* pupilType;
    float pupilX, pupilY;  // right pupil; the left one mirrors it
    float numY;
    std::array<Item, 2> items;
    // How many entries of items are in use. The rest have a null sprite, so loops must stop at
    // this count.
    int itemCount;
    // A dead count of 0 means one still picture whose name has no frame number.
    FaceLayout::Animations frames;  // dead, idle, nextH, nextV, noise, smile
};

// One row per rank 1 to 12.
// clang-format off
const RankArt kRanks[FaceLayout::kRankCount] = {
    {"pellix_ranks123", "medium", 17, 24, kNumY, {}, 0, {0, 0, 10, 10, 10, 5}},
    {"pellix_ranks123", "large",  21, 23, kNumY, {}, 0, {0, 0, 10, 7, 10, 7}},
    {"pellix_ranks123", "tiny",   16, 23, kNumY, {}, 0, {0, 0, 7, 7, 10, 6}},
    {"pellix_ranks456", "half",   17, 21, kNumY, {}, 0, {0, 0, 5, 5, 10, 5}},
    {"pellix_ranks456", "spider", 17, 24, kNumY, {}, 0, {5, 0, 9, 10, 10, 5}},
    {"pellix_ranks456", "large",  21, 21, kNumY, {}, 0, {7, 0, 8, 6, 10, 5}},
    {"pellix_ranks78",  "medium", 18, 23, kNumY,
     {Item{"pellix_rank7_item", 0, 23, kItemDepth}}, 1, {7, 0, 7, 5, 10, 6}},
    {"pellix_ranks78",  "semi",   17, 23, kNumY,
     {Item{"pellix_rank8_item_a", -37, 49, kItemDepth},
      Item{"pellix_rank8_item_b", 37, 49, kItemDepth}}, 2, {0, 0, 8, 5, 10, 5}},
    {"pellix_rank9",    "tiny",   15, 26, -40,
     {Item{"pellix_rank9_item_a", 10, 55, kItemDepth},
      Item{"pellix_rank9_item_b", 0, -19, kItemDepth}}, 2, {0, 0, 5, 7, 10, 5}},
    {"pellix_rank10",   "half",   17, 23, kNumY,
     {Item{"pellix_rank10_item", 31, 49, kItemDepth}}, 1, {5, 0, 7, 7, 10, 5}},
    {"pellix_rank11",   "medium", 15, 24, -42,
     {Item{"pellix_rank11_item_a", 0, 61, kItemDepth},
      Item{"pellix_rank11_item_b", 0, -8, kItemDepth}}, 2, {5, 0, 7, 5, 10, 5}},
    {"pellix_rank12",   "large",  18, 25, kNumY,
     {Item{"pellix_rank12_item_a", 0, 57, kItemDepth},
      Item{"pellix_rank12_item_b", 0, -2, kCapeDepth}}, 2, {5, 0, 7, 5, 10, 5}},
};
// clang-format on

LayoutData Place(std::string sprite, float x, float y, float depth, float scale = 1) {
    // Marks the entry as existing and gives both axes the same scale. The sprite name is taken by
    // value and moved in.
    LayoutData d;
    d.exists = true;
    d.sprite = std::move(sprite);
    d.position = {x, y, depth * FaceLayoutTable::kLayerDepthScale};
    d.scaleX = d.scaleY = scale;
    return d;
}

// Makes a child object with one sprite from the card atlas. Without a position it sits on its
// parent's origin.
TwoDeeSprite* AddPart(GameObject* parent, const char* name, const std::string& texture,
                      Vec3 position = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = position;
    auto* s = go->AddComponent<TwoDeeSprite>();
    s->SetTexture(kCardAtlas, texture);
    s->Commit();
    return s;
}
}  // namespace

void FillFaceLayoutTable(FaceLayout& layout) {
    for (int r = 1; r <= FaceLayout::kRankCount; ++r) {
        // Ranks count from 1, table rows from 0.
        const RankArt& art = kRanks[r - 1];
        FaceLayout::FaceData& d = layout.data[r - 1];
        const std::string prefix = "ani_rank" + std::to_string(r) + "_";
        d.backType = art.backType;
        d.pupilType = art.pupilType;
        d.back = Place(art.backType, 0, 0, 0);
        auto faceFrame = [&](const std::string& name) {
            return Place(prefix + name, kFaceCentre.x, kFaceCentre.y, kFaceDepth, kFaceScale);
        };
        d.face = d.idle = faceFrame("idle");
        // Rank 7 has 7 dead frames and starts at "ani_rank7_dead0001"; rank 8 has none and uses
        // "ani_rank8_dead". The four animations below have frames in every row, so their first
        // frame can be named without a check.
        d.dead = faceFrame(art.frames.dead == 0 ? "dead" : "dead0001");
        d.nextH = faceFrame("nextH0001");
        d.nextV = faceFrame("nextV0001");
        d.noise = faceFrame("noise0001");
        d.smile = faceFrame("smile0001");
        d.num = Place("pellix_rank" + std::to_string(r) + "_num", 0, art.numY, kNumDepth);
        const std::string pupil = "pellix_pupil_" + std::string(art.pupilType) + "_normal";
        // The table stores only the right pupil, so x is negated here: rank 1 gets pupils at -17
        // and 17, both at height 24.
        d.pupilL = Place(pupil, -art.pupilX, art.pupilY, kPupilDepth);
        d.pupilR = Place(pupil, art.pupilX, art.pupilY, kPupilDepth);
        // Filling the table a second time must not add the items twice.
        d.items.clear();
        for (int i = 0; i < art.itemCount; ++i) {
            const Item& it = art.items[i];
            d.items.push_back(Place(it.sprite, it.x, it.y, it.depth));
        }
        d.frames = art.frames;
    }
    // Called once, after every rank is filled in.
    layout.FinishTable();
}

// The layout's table is complete before the shadow template is attached, and the returned layout
// belongs to the host.
FaceLayout* AddFaceLayout(GameObject* host) {
    auto* layout = host->AddComponent<FaceLayout>();
    FillFaceLayoutTable(*layout);
    GameObject* shadow = GameObject::Create("ShadowTemplate", host);
    shadow->transform.localScale = {FaceLayoutTable::kCardViewScale,
                                    FaceLayoutTable::kCardViewScale, 1};
    // Switched off before its components are added, and left off: it serves as a template and not
    // as a visible shadow.
    shadow->SetActive(false);
    auto* s = shadow->AddComponent<TwoDeeSprite>();
    s->SetTexture(kCardAtlas, "pellix_card_shadow");
    auto* ts = shadow->AddComponent<TileShadow>();
    ts->sprite = s;
    layout->shadowPrefab = ts;
    return layout;
}

// Builds the card from the outside in: the container under the root, the pivot under the
// container, and the back, face, number, pupils and items under the pivot. The pictures set here
// are only a start, taken from ranks 1 and 7. With active false the view is returned still asleep,
// and the caller has to wake it.
AnimTile* BuildCardView(GameObject* parent, const std::string& name, bool active) {
    GameObject* root = GameObject::Create(name, parent);
    root->SetActive(false);  // the view wakes once its whole tree exists
    root->transform.localScale = {FaceLayoutTable::kCardViewScale, FaceLayoutTable::kCardViewScale,
                                  1};
    TwoDeeSprite* container = AddPart(root, Tile::kContainerName, "pellix_cardThickness");
    TwoDeeSprite* pivot =
        AddPart(container->gameObject(), AnimTile::kPivotName, "pellix_cardThickness");
    for (TwoDeeSprite* carrier : {container, pivot}) carrier->color = Color::Clear();
    GameObject* p = pivot->gameObject();
    AddPart(p, AnimTile::kBackName, "pellix_ranks123");
    TwoDeeSprite* face = AddPart(p, AnimTile::kFaceName, "ani_rank1_idle");
    auto* anim = face->gameObject()->AddComponent<TwoDeeAnimation>();
    // Has to be off before the root wakes at the end, or the face could start playing by itself.
    anim->playOnAwake = false;
    anim->sprite = face;
    AddPart(p, AnimTile::kNumName, "pellix_rank1_num");
    AddPart(p, AnimTile::kPupilLName, "pellix_pupil_medium_normal");
    AddPart(p, AnimTile::kPupilRName, "pellix_pupil_medium_normal");
    // Each view gets as many item parts as the richest rank needs, two with the present table, so
    // one view can show any rank.
    int maxItems = 0;
    for (const RankArt& art : kRanks) maxItems = std::max(maxItems, art.itemCount);
    for (int i = 0; i < maxItems; ++i) {
        const std::string itemName = AnimTile::kItemName + std::to_string(i);
        AddPart(p, itemName.c_str(), "pellix_rank7_item");
    }
    // Hangs on the container and not on the pivot, so a turn of the pivot leaves it in place.
    AddPart(container->gameObject(), AnimTile::kThicknessName, "pellix_cardThickness");
    for (const char* arm :
         {Tile::kHugArmBName, Tile::kHugHandBName, Tile::kHugArmFName, Tile::kHugHandFName}) {
        // The arms and hands sit directly under the root, outside container and pivot, and start
        // hidden.
        AddPart(root, arm, "pellix_threeMergeHSide")->SetVisible(false);
    }
    // Added last, when all the named parts exist, and woken only after that.
    auto* tile = root->AddComponent<AnimTile>();
    if (active) root->SetActive(true);
    return tile;
}

}  // namespace pellix
