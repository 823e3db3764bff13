#pragma once
// A card view with a face: builds the look of a card from the face layout table (body, face
// frame, number, pupils, decorations), blinks on real time, plays face animations, glances
// sideways, turns over with a visible edge when its value changes, darkens during the final
// merge, and turns gold or dead.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "presentation/FaceLayout.h"
#include "presentation/Tile.h"

namespace pellix {

class AudioSource;

class AnimTile : public Tile {
public:
    static constexpr float kBlinkDuration = 0.15f;
    static constexpr float kMinBlinkTime = 2;
    static constexpr float kMaxBlinkTime = 10;
    static constexpr int kFinalRank = 13;

    // Names of the face parts in the card's object tree.
    static constexpr const char* kPivotName = "Pivot";
    static constexpr const char* kFaceName = "Face";
    static constexpr const char* kBackName = "Back";
    static constexpr const char* kNumName = "Num";
    static constexpr const char* kPupilLName = "PupilL";
    static constexpr const char* kPupilRName = "PupilR";
    static constexpr const char* kItemName = "Item";  // + index from 0
    static constexpr const char* kThicknessName = "Thickness";

    // [0] back, [1] number, [2] left pupil, [3] right pupil, [4 ...] decorations, then
    // hugArmB, hugHandB, hugArmF, hugHandF and the card edge.
    int numSprites = 0;
    std::vector<TwoDeeSprite*> sprites;
    TwoDeeSprite* pivot = nullptr;
    int nonrank = 0;
    int oldV = -1;
    double nextBlink = 0;
    bool blinking = false;
    bool resetAtlas = false;
    Color numColor = Color::Black();
    float blackP = 0;
    bool flipped = false;
    float flipTime = 0.1f;
    bool burnt = false;

    AnimTile() = default;
    AnimTile(const AnimTile& o) : Tile(o), flipTime(o.flipTime) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<AnimTile>(*this); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Reuse() override;
    void SetSlot(Slot* newSlot, int rigVal, SlotType rigType) override;
    void MakeGold(bool highest, bool force) override;
    void Flip(int otherValue, bool setDead) override;
    bool PlayAnimation(const std::string& aniName, float timeScale, bool flip) override;
    void SetupAnimation(const std::string& aniName, bool flip) override;
    void GotoAnimationP(float p) override;
    void SetBlackness(float p) override;

    void InitTextures();
    void RefreshColors();
    void SetValue(int v);
    void SetSprite();
    const FaceLayout::FaceData& GetData() const;
    void OwnData(TwoDeeSprite* sprite, const FaceLayout::LayoutData& data, bool isFace, bool flip,
                 bool item);
    void AttachAudio(AudioSource* source);
    // Pupils glance: which -1 left, 1 right, 0 both outward; p the animation's progress.
    void MovePupil(int which, float p);
    const std::string& GetAnimation() const;
    float GetP() const;
    int GetFacing() const;
    bool IsPlaying() const;
    // The value the face shows (0 before the first).
    int ShownValue() const { return oldV < 0 ? 0 : oldV; }

protected:
    void FindParts() override;

private:
    Routine FlipCo(int otherValue, bool setDead);
    void SetPupils(int texture);
    void ShowRestFace();
    void PlaceEdge(bool visible, float x, float sx, float sy);
    void SetPivotScale(float sx);
    static float FaceHeightOf(const std::string& backType);

    int paletteHandler_ = 0;
    // The animation the face is set up for, so that asking again costs nothing.
    std::string setupName_;
    int setupRank_ = -1;
};

}  // namespace pellix
