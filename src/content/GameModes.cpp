#include "content/GameModes.h"

namespace pellix::content {

namespace {

// Board and deck of the game.
constexpr int kBoardSize = 4;
constexpr int kDealtCards = 9;
constexpr int kCopiesOfEachStarter = 4;  // 1, 2 and 3 four times each per bag
constexpr int kBonusRareness = 20;       // one bonus chance in twenty-one draws
constexpr int kBonusDemotion = 3;        // bonus cards peak three ranks below the best card
constexpr int kPowerupInterval = 10;

}  // namespace

Pellix::Settings PlayedSettings() {
    Pellix::Settings s;
    s.kStartSize = kBoardSize;
    s.kStartSpawnNumbers = kDealtCards;
    s.kNumberRandomness = kCopiesOfEachStarter;
    s.kSpecialRareness = kBonusRareness;
    s.kSpecialDemotion = kBonusDemotion;
    // Card values must stay 1, 2 or 3 * 2^k: only equal threes merge.
    s.onlyMergeSame = true;
    s.multiplayer = false;
    // A powerup would look like any 3 yet refuse to merge with one; the game deals none.
    s.spawnPowerups = false;
    s.kPowerupDelay = kPowerupInterval;
    s.kPowerupDelayInit = kPowerupInterval;
    return s;
}

std::vector<Pellix::Mode> BuildGameModes() {
    std::vector<Pellix::Mode> modes(2);
    modes[0].name = "Free";
    modes[kPlayedMode].name = "Classic";
    modes[kPlayedMode].settings = PlayedSettings();
    return modes;
}

}  // namespace pellix::content
