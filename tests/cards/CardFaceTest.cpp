#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CardsFixture.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "presentation/PaletteColors.h"
#include "presentation/TwoDeeAnimation.h"

namespace pellix::test {
namespace {

TEST_F(CardsTest, PlainCardsShowTheirPictureAndNeverAnimate) {
    const struct {
        int value;
        bool dead;
        const char* picture;
    } cases[] = {{1, false, "pellix_rankA"},
                 {2, false, "pellix_rankB"},
                 {1, true, "pellix_rankAdead"},
                 {2, true, "pellix_rankBdead"}};
    for (const auto& c : cases) {
        AnimTile* t = Card(c.value, 0, 0);
        if (c.dead) t->Flip(c.value, true);
        RunFrames(15);
        EXPECT_EQ(Texture(t->face), Index(c.picture)) << c.picture;
        EXPECT_FALSE(t->pupilL->visible());
        EXPECT_FALSE(t->PlayAnimation("smile", 1, false));
        EXPECT_FALSE(t->IsPlaying());
        t->Hide();
        p->GetSlot(0, 0).Clear(false);
    }
}

TEST_F(CardsTest, TheTwentyFourNeverOpensItsEyes) {
    AnimTile* t = Card(24, 1, 1);
    const int closed = Index("pellix_pupil_half_blink");
    // Blinks come every 2 to 10 s of real time; watch a minute.
    for (int i = 0; i < 60 * 60; ++i) {
        RunFrames(1);
        ASSERT_EQ(Texture(t->pupilL), closed) << "frame " << i;
        ASSERT_EQ(Texture(t->pupilR), closed) << "frame " << i;
    }
}

TEST_F(CardsTest, OtherCardsBlinkBriefly) {
    AnimTile* t = Card(48, 1, 1);
    const int open = Index("pellix_pupil_spider_normal");
    const int shut = Index("pellix_pupil_spider_blink");
    int shutFrames = 0, blinks = 0;
    bool wasShut = false;
    for (int i = 0; i < 60 * 30; ++i) {
        RunFrames(1);
        const int tex = Texture(t->pupilL);
        ASSERT_TRUE(tex == open || tex == shut);
        const bool isShut = tex == shut;
        if (isShut) ++shutFrames;
        if (isShut && !wasShut) ++blinks;
        wasShut = isShut;
    }
    EXPECT_GE(blinks, 3);                // at most 10 s apart
    EXPECT_LE(blinks, 16);               // at least 2 s apart
    EXPECT_LE(shutFrames, blinks * 11);  // 0.15 s each
}

// An idle window sleeps until the change announced last: a blink or a face's next picture that
// came before its announced time would come late there.
TEST_F(CardsTest, BlinksAndFaceFramesComeNoSoonerThanAnnounced) {
    AnimTile* blinker = Card(48, 1, 1);
    AnimTile* smiler = Card(6, 0, 0);
    int changes = 0;
    auto watch = [&](int frames, bool smiling) {
        for (int i = 0; i < frames; ++i) {
            if (smiling && i % 90 == 0) {
                smiler->PlayAnimation("nextH", 1, i % 180 == 0);
                RunFrames(1);
            }
            const int pupil = Texture(blinker->pupilL), face = Texture(smiler->face);
            const double announced = Engine::nextChangeDue(), before = Time::unscaledTime;
            ASSERT_GT(announced, before) << "announced as due already, frame " << i;
            RunFrames(1);
            if (Texture(blinker->pupilL) == pupil && Texture(smiler->face) == face) continue;
            ++changes;
            ASSERT_LE(announced, Time::unscaledTime) << "changed before its time, frame " << i;
        }
    };
    RunFrames(1);
    watch(60 * 20, false);
    EXPECT_GE(changes, 4) << "blinks";
    changes = 0;
    watch(60 * 4, true);
    EXPECT_GE(changes, 8) << "face pictures";
}

TEST_F(CardsTest, FlipSqueezesAwayAndReopensWithTheNewValue) {
    AnimTile* t = Card(3, 2, 2);
    p->GetSlot(2, 2).value = 6;
    t->Flip(6, false);
    std::vector<float> pivot, edgeX;
    for (int i = 0; i < 13; ++i) {
        pivot.push_back(t->pivot->scaleX);
        edgeX.push_back(t->thickness->visible() ? t->thickness->transform().localPosition.x : NAN);
        RunFrames(1);
    }
    // The first half ends squeezed to nothing at 0.1 s with the edge at the middle, on the left
    // side on the way in.
    EXPECT_LT(pivot[2], 1);
    EXPECT_LT(edgeX[2], 0);
    EXPECT_NEAR(pivot[6], 0, 1e-5f);
    EXPECT_EQ(t->oldV, 6);  // changed in the middle
    // The second half opens it again by 0.2 s, the edge leaving on the right.
    EXPECT_GT(edgeX[8], 0);
    EXPECT_FALSE(t->flipping);
    EXPECT_EQ(t->pivot->scaleX, 1);
    EXPECT_FALSE(t->thickness->visible());
    EXPECT_EQ(t->rank, 2);
    for (size_t i = 1; i < 6; ++i) EXPECT_LE(pivot[i], pivot[i - 1]);
}

TEST_F(CardsTest, FlipToDeadShowsTheDeadLook) {
    AnimTile* t = Card(192, 0, 0);
    t->Flip(192, true);
    RunFrames(14);
    EXPECT_TRUE(t->isDead);
    EXPECT_EQ(Texture(t->back), Index("pellix_ranks78_dead"));
    EXPECT_EQ(Texture(t->pupilL), Index("pellix_pupil_medium_dead"));
    EXPECT_EQ(Texture(t->sprites[4]), Index("pellix_rank7_item_dead"));
    EXPECT_EQ(Texture(t->face), Index("ani_rank7_dead0001"));
}

TEST_F(CardsTest, GoldCardsLightTheirNumberAndEyes) {
    AnimTile* t = Card(96, 0, 0);
    t->MakeGold(true, false);
    EXPECT_TRUE(t->isGold);
    EXPECT_EQ(Texture(t->pupilR), Index("pellix_pupil_large_gold"));
    EXPECT_EQ(t->num->color, PaletteColors::GetColor(PellixColor::COLOR_HIGHCARD));
    AnimTile* three = Card(3, 1, 0);
    three->MakeGold(true, false);  // a 3 is never the gold card unless forced
    EXPECT_FALSE(three->isGold);
    Pellix::noGold = true;
    t->MakeGold(true, true);
    EXPECT_FALSE(t->isGold);
}

TEST_F(CardsTest, SettingTheShownValueAgainChangesNothing) {
    AnimTile* t = Card(12, 0, 0);
    t->SetBlackness(0.5f);
    const Color dark = t->back->color;
    t->SetValue(12);
    EXPECT_EQ(t->back->color, dark);
    EXPECT_EQ(t->blackP, 0.5f);
    t->SetValue(24);
    EXPECT_EQ(t->blackP, 0);
    EXPECT_EQ(t->back->color, Color::White());
}

TEST_F(CardsTest, FaceFramesFollowTheAnimation) {
    AnimTile* t = Card(6, 0, 0);  // rank 2: smile has 7 frames
    ASSERT_TRUE(t->PlayAnimation("smile", 1, false));
    EXPECT_EQ(Texture(t->face), Index("ani_rank2_smile0001"));
    EXPECT_TRUE(t->IsPlaying());
    RunFrames(40);
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(Texture(t->face), Index("ani_rank2_smile0007"));  // stopped on the end frame
    // The same animation asked again does not restart; backwards it does, from the end.
    t->PlayAnimation("smile", 1, false);
    EXPECT_FALSE(t->IsPlaying());
    t->PlayAnimation("nextH", 1, true);
    EXPECT_EQ(t->GetFacing(), -1);
    EXPECT_NEAR(t->face->scaleX, -1.25f, 1e-6f);
}

TEST_F(CardsTest, LoudVoiceShowsTheWidestMouth) {
    AnimTile* t = Card(768, 0, 0);
    t->SetupAnimation("noise", false);
    const std::vector<float> loud(256, 0.9f), quiet(256, 0.0001f);
    EXPECT_EQ(TwoDeeAnimation::LevelOf(loud.data(), 256), 1);
    EXPECT_EQ(TwoDeeAnimation::LevelOf(quiet.data(), 256), 0);
    t->GotoAnimationP(TwoDeeAnimation::LevelOf(loud.data(), 256));
    EXPECT_EQ(Texture(t->face), Index("ani_rank9_noise0010"));
    t->GotoAnimationP(0);
    EXPECT_EQ(Texture(t->face), Index("ani_rank9_noise0001"));
    // 0.1 RMS sits 15 dB above the quiet end of the 27 dB range.
    const std::vector<float> mid(256, 0.1f);
    EXPECT_NEAR(TwoDeeAnimation::LevelOf(mid.data(), 256), 15.0f / 27.0f, 1e-5f);
}

TEST_F(CardsTest, PupilsGlanceAndFade) {
    AnimTile* t = Card(96, 0, 0);  // rank 6 pupils at x = -21 and 21
    t->MovePupil(1, 1.0f / 3);
    EXPECT_NEAR(t->pupilR->transform().localPosition.x, 49, 1e-4f);
    EXPECT_EQ(t->pupilR->color.a, 0);
    EXPECT_NEAR(t->pupilL->transform().localPosition.x, -21 + 42 * 0.25f, 1e-4f);
    EXPECT_EQ(t->pupilL->color.a, 1);
    t->MovePupil(1, 0);
    EXPECT_NEAR(t->pupilR->transform().localPosition.x, 21, 1e-4f);
    EXPECT_EQ(t->pupilR->color.a, 1);
}

// Face reactions over a row of equal cards, with the last move to the left.
TEST_F(CardsTest, CardBetweenTwoEqualsLooksUpUntilTheDragCommits) {
    AnimTile* left = Card(6, 0, 1);
    AnimTile* middle = Card(6, 1, 1);
    AnimTile* right = Card(6, 2, 1);
    EmotionCore::mergeDir = 2;  // left
    for (AnimTile* t : {left, middle, right}) t->faceAnim->Clear();
    auto* core = GameObject::Create("Emotions")->AddComponent<EmotionCore>();
    EmotionCore::previewP = 0.1f;
    core->FaceReactions(*p);
    EXPECT_EQ(middle->GetAnimation(), "ani_rank2_nextV");
    EXPECT_EQ(left->GetAnimation(), "ani_rank2_nextH");  // looks right, at its neighbour
    EXPECT_EQ(left->GetFacing(), 1);
    EXPECT_EQ(right->GetAnimation(), "ani_rank2_nextH");  // looks left
    EXPECT_EQ(right->GetFacing(), -1);
    // Past a quarter of the drag the middle card turns to the side the cards move to.
    RunFrames(30);
    EmotionCore::previewP = 0.3f;
    core->FaceReactions(*p);
    EXPECT_EQ(middle->GetAnimation(), "ani_rank2_nextH");
    EXPECT_EQ(middle->GetFacing(), -1);
}

TEST_F(CardsTest, IdleCardsSmileAndGlancesPlayBackToRest) {
    AnimTile* a = Card(12, 0, 0);
    Card(3, 1, 0);
    auto* core = GameObject::Create("Emotions")->AddComponent<EmotionCore>();
    core->FaceReactions(*p);
    EXPECT_EQ(a->GetAnimation(), "ani_rank3_smile");
    // A glance whose partner is gone plays backwards at double speed.
    RunFrames(30);
    a->PlayAnimation("nextV", 1, false);
    RunFrames(30);
    core->FaceReactions(*p);
    EXPECT_EQ(a->GetAnimation(), "ani_rank3_nextV");
    EXPECT_EQ(a->faceAnim->timeScale, -2);
    EXPECT_TRUE(a->IsPlaying());
}

}  // namespace
}  // namespace pellix::test
