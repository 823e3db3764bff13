// The voice half of EmotionCore: when the cards speak. Greetings for a new high card, an
// interest chorus when the game's highest rank is made again, an idle line now and then, a
// refusal when a move changes nothing.
#include <algorithm>

#include "audio/KaAudio.h"
#include "audio/VoiceCore.h"
#include "engine/AudioSource.h"
#include "engine/Random.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "game/GameSeams.h"
#include "presentation/AnimTile.h"
#include "game/Pellix.h"
#include "presentation/EmotionCore.h"

namespace pellix {
namespace {
// The 12 and the 24 have loud voices.
constexpr int kSoftRankA = 3, kSoftRankB = 4;
constexpr float kSoftVoice = 0.8f;
constexpr float kChorusVolume = 0.5f;
constexpr float kGreetingChance = 0.5f;

// None without a controller, or when the bag's next card is not an AnimTile; callers check for it.
AnimTile* NextFromBag() {
    Pellix* controller = Pellix::I();
    if (!controller) return nullptr;
    return dynamic_cast<AnimTile*>(controller->randomCards.GetNext());
}
}  // namespace

float EmotionCore::RandomIdleDelay() const {
    return Random::Side().Range(minIdleDelay, maxIdleDelay);
}
float EmotionCore::RandomVoiceDelay() const {
    return Random::Side().Range(minVoiceDelay, maxVoiceDelay);
}

void EmotionCore::Reset() {
    nextIdle = RandomIdleDelay();
    nextVoice = RandomVoiceDelay();
    highestRank_ = 0;
    numMoves_ = 0;
    voiceMoves_ = 0;
}
void EmotionCore::ResetIdle() {
    nextIdle = RandomIdleDelay();
}
void EmotionCore::ResetVoice() {
    nextVoice = RandomVoiceDelay();
}

// Runs on pausing and on resuming alike, so both delays start afresh when the game comes back.
void EmotionCore::OnApplicationPause(bool) {
    ResetIdle();
    ResetVoice();
}

// `numPlays` is the card's place in a chorus: 0 speaks from the rank's own profile, 1 repeats the
// clip of `useAudio`, and higher places stay silent. Ranks above kRanks use the last profile. When
// nothing plays, the result is none and nextVoice keeps its value.
AudioSource* EmotionCore::PlayVoice(AnimTile* tile, int rank, EmoteType emote, int numPlays,
                                    const AudioSource* useAudio) {
    AudioSource* source = nullptr;
    if (numPlays == 0) {
        if (rank >= 1) source = VoiceCore::profiles[size_t(std::min(rank, VoiceCore::kRanks))].Play(emote);
    } else if (numPlays == 1) {
        if (useAudio && useAudio->clip) source = KaAudio::Play(useAudio->clip, voiceVolume, true);
    }
    if (!source) return nullptr;
    if (rank == kSoftRankA || rank == kSoftRankB) source->volume *= kSoftVoice;
    if (tile) tile->AttachAudio(source);
    nextVoice = RandomVoiceDelay();
    return source;
}

// Walks the grid and gives each card of `rank` its turn, kChorusStep seconds apart. `k` counts the
// cards found, not the voices heard: the first speaks, the second repeats its clip, and later ones
// only take up time. If the first gets no voice, the second has no clip to repeat.
Routine EmotionCore::FancyInterest(int rank) {
    const AudioSource* last = nullptr;
    int k = 0;
    for (int i = 0; i < Pellix::gridLength && i < Pellix::kMaxGridLength; ++i) {
        // Fetched again on each step, since the controller may be gone after a wait.
        Pellix* controller = Pellix::I();
        if (!controller) co_return;
        const Slot& s = controller->grid[size_t(i)];
        if (s.value <= 0 || Pellix::GetRank(s.value) != rank) continue;
        AnimTile* view = s.tile ? dynamic_cast<AnimTile*>(s.tile) : nullptr;
        if (AudioSource* source = PlayVoice(view, rank, EmoteType::INTEREST, k, last)) {
            // Multiplies what PlayVoice set: a soft rank ends at 0.8 * 0.5 = 0.4 of its volume.
            source->volume *= kChorusVolume;
            last = source;
        }
        ++k;
        co_await WaitSeconds(kChorusStep);
    }
}

void EmotionCore::PlayNope() {
    AnimTile* card = NextFromBag();
    if (!card) return;
    PlayVoice(card, card->rank, EmoteType::NOPE, 0, nullptr);
    ResetIdle();
}

void EmotionCore::PlayRandom() {
    AnimTile* card = NextFromBag();
    if (!card || card->rank <= 0) return;
    const EmoteType emote =
        Random::Side().Value() < kGreetingChance ? EmoteType::GREETINGS : EmoteType::INTEREST;
    PlayVoice(card, card->rank, emote, 0, nullptr);
    ResetIdle();
}

void EmotionCore::LateUpdate() {
    if (Pellix::state != GameState::PLAYING && Pellix::state != GameState::LOST) return;
    if (Pellix* controller = Pellix::I()) VoiceStep(*controller);
}

// Runs once a frame: greets new cards first, then counts down to an idle line. The order matters,
// because a greeting renews nextVoice and so holds back the idle line in the same frame.
void EmotionCore::VoiceStep(Pellix& controller) {
    const int m = voiceMoves_;
    voiceMoves_ = Pellix::numMoves;

    // The new cards: the highest among them, and whether the first of them stands alone on top.
    const auto& cards = Pellix::newCards;
    // `c` counts the cards not lower than all those before them, so it is 1 only when the first
    // card beats every later one. Ranks 3, 1, 2 give 1; ranks 2, 2 or 1, 3 give 2.
    int top = 0, c = 0, before = -1;
    for (const Tile* t : cards) {
        top = std::max(top, t->rank);
        if (t->rank >= before) ++c;
        before = std::max(before, t->rank);
    }
    const int prev = highestRank_;
    if (top > prev) highestRank_ = top;
    // Uses the highest rank already raised by this frame's cards: at 8, `a` is 6, so a top card of
    // 7 or 8 may be greeted.
    int a = highestRank_ - 2;
    if (Pellix::shortBoard && !cards.empty()) {
        // The title board greets every new card.
        nextVoice = 0;
        ResetIdle();
        a = 0;
    }

    if (GameSeams::Ending().IsReady()) {
        // The finale is armed: the cards hold their breath.
        ResetIdle();
    } else {
        for (Tile* t : cards) {
            auto* card = dynamic_cast<AnimTile*>(t);
            const int rank = t->rank;
            // A new record speaks without waiting for nextVoice; the plain greeting further down
            // does wait for it.
            if (prev < top && c == 1 && rank == top) {
                PlayVoice(card, rank, EmoteType::GREETINGS, 0, nullptr);
            } else if (rank == top && top == Pellix::highestRank) {
                StartRoutine(FancyInterest(top));
                ResetVoice();
            } else if (rank == top && top > a && top >= 1 && nextVoice <= 0) {
                PlayVoice(card, rank, EmoteType::GREETINGS, 0, nullptr);
            }
        }
    }

    const bool screen = GameSeams::Menus().NewCardShowing();
    // Both delays stand still outside these states, for instance while no move is possible.
    if (Pellix::state == GameState::PLAYING && (Pellix::canMove || screen)) {
        nextIdle -= Time::deltaTime;
        if (nextIdle <= 0) {
            AnimTile* card = NextFromBag();
            // An idle line needs both delays to have run out. nextIdle may go on below zero until
            // nextVoice allows speech.
            if (screen && nextVoice <= 0 && newCardTile) {
                PlayVoice(newCardTile, newCardTile->rank, newCardEmote, 0, nullptr);
                ResetIdle();
            } else if (!screen && card && !card->IsPlaying() && nextVoice <= 0) {
                PlayVoice(card, card->rank, EmoteType::IDLE, 0, nullptr);
                ResetIdle();
            }
        }
        nextVoice -= Time::deltaTime;
        // A card speaks up on the game clock: an idle window wakes for it.
        if (const float wait = std::max(nextIdle, nextVoice); wait > 0)
            Engine::ChangeDueAt(Time::RealTimeAtGameTime(Time::time + wait));
    }
    // `m` is the move count seen last frame, so any change since then puts the idle line off.
    if (m != Pellix::numMoves) ResetIdle();
    (void)controller;
}

}  // namespace pellix
