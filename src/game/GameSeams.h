#pragma once
// The session controller's socket for the subsystems built on top of it: menus, the tutorial,
// the finale, sounds and voices, and the online service.
//
// Each subsystem implements its interface below (every method has a default: do nothing, or the
// answer the game gives without that subsystem) and installs one object of it when it starts:
//
//     class MenuHub : public MenuSeam { ... };          // holds whatever context it needs
//     GameSeams::Install(&menuHub);                     // when the menus start
//     GameSeams::Uninstall(&menuHub);                   // before menuHub goes away
//
// The controller calls through `GameSeams::Menus()` and the like, which return the installed
// object or a default one, so nothing checks for null at the call sites. The finale's and the
// sound's interfaces extend the card views' ones (presentation/TileHooks.h): installing them here
// installs them for the cards too, so each fact has one owner. The installer owns its object and
// uninstalls it before destroying it; `Reset()` returns every socket (here and the cards') to its
// default, and every test fixture calls it. A test replaces a seam with a recorder the same way.
//
// The moment of every call is given with its method; tests/session/SeamTest.cpp checks them.
#include <string>

#include "presentation/TileHooks.h"

namespace pellix {

class Pellix;

// Menus: the mid-game bar, the post-game screens and the player's name.
class MenuSeam {
public:
    virtual ~MenuSeam() = default;
    // The mid-game bar: shown when a game with cards starts, hidden when the board is left.
    virtual void ShowMidMenu(bool /*show*/) {}
    // The game is over: the mid-game bar leaves, animated, or at once (`quick`) for a game that
    // was loaded already over.
    virtual void FleeMidMenu(bool /*quick*/) {}
    // A counted game is left (the tap after the count). The menus decide between name entry
    // (which records the score when the name is confirmed) and recording at once followed by the
    // "more" menu. Without menus the score is recorded at once and the next game starts.
    virtual void LeaveCountedGame(Pellix& controller);
    // Whether leaving a counted game can lead to a name entry; the hint after the count promises
    // one only then.
    virtual bool OffersNameEntry() const { return false; }
    // A rank reached for the first time on this device (up to 6144; not on the short board):
    // the new-card screen decides whether it shows.
    virtual void NewCardUpgrade(int /*rank*/) {}
    // The new-card screen is up (idle hints wait meanwhile).
    virtual bool NewCardShowing() const { return false; }
    // The name the player signs scores with; empty when none was given.
    virtual std::string PlayerName() const { return {}; }
    // The finale has played: the end-game card shows, and its dismissal closes the finale
    // (`GameSeams::Ending().End()`). Without menus the finale closes at once.
    virtual void ShowEndGameMenu();
};

// The tutorial, while it runs the first game.
class TutorialSeam {
public:
    virtual ~TutorialSeam() = default;
    // The tutorial runs the board: the game is not saved and idle hints stay away.
    virtual bool IsActive() const { return false; }
    // While active: a move that changes nothing still counts (the tutorial's page waits for it).
    virtual bool AllowsNoSpawn() const { return false; }
};

// The 12288 finale. The card-facing half (progress of the final merge, locked, ended, begin)
// comes from TileEndingSeam.
class EndingSeam : public TileEndingSeam {
public:
    // Two 6144s merged into 12288: the finale takes the board (no spawn, no input).
    virtual void LockIn() {}
    // After a move, and on loading a game, whenever two or more 6144s are on the board.
    virtual void GetReady() {}
    // The board is left (paused or ended).
    virtual void Unready() {}
    // Armed: two 6144s are on the board (from GetReady until Unready). The voices stay silent.
    virtual bool IsReady() const { return false; }
    // The end-game card was dismissed: the white fades out and the count of the board begins.
    virtual void End() {}
};

// Sounds and voices. The card-facing half (bounce click, new faces) comes from TileSoundSeam.
class SoundSeam : public TileSoundSeam {
public:
    // After a move that changed the board (not the one making 12288), whether a card entered
    // or not: the spawn sound when `spawnSound`, else the whiff; the controller draws which, one
    // half each (so the draw stays in the game's random sequence).
    virtual void PlayMoveSound(bool /*spawnSound*/) {}
    // A lock on the final board, and a new high score at the end of the count.
    virtual void PlayFanfare() {}
    // The count's tick for a counted card that is not highlighted: `index` 0 to 8, its rank - 1
    // capped at 8. Not played by an instant count.
    virtual void PlayCountSound(int /*index*/) {}
    // A move that changed nothing while new cards still enter: the refusal voice.
    virtual void PlayNope() {}
    // Every game start (and every load): the voices forget the last game.
    virtual void ResetVoices() {}
};

// The online service's achievements.
class OnlineSeam {
public:
    virtual ~OnlineSeam() = default;
    // "Make" + value for a new best card up to 6144, "Lock" + value for a new lock record,
    // "Beyond" when the 12288 finale has played (never for an arranged game).
    virtual void EarnAchievement(const std::string& /*name*/) {}
    // Our leaderboard and achievement screens, opened from the "more" menu and the statistics
    // screen; nothing happens while no online subsystem is installed.
    virtual void ShowLeaderboards() {}
    virtual void ShowAchievements() {}
};

struct GameSeams {
    // Installs a subsystem's object, replacing the one before.
    static void Install(MenuSeam* menus) { menus_ = menus; }
    static void Install(TutorialSeam* tutorial) { tutorial_ = tutorial; }
    static void Install(EndingSeam* ending) {
        ending_ = ending;
        TileHooks::Install(static_cast<TileEndingSeam*>(ending));
    }
    static void Install(SoundSeam* sound) {
        sound_ = sound;
        TileHooks::Install(static_cast<TileSoundSeam*>(sound));
    }
    static void Install(OnlineSeam* online) { online_ = online; }
    // Uninstalls `seam` if it is the installed one (an object leaving never removes a successor).
    static void Uninstall(MenuSeam* menus) {
        if (menus_ == menus) menus_ = nullptr;
    }
    static void Uninstall(TutorialSeam* tutorial) {
        if (tutorial_ == tutorial) tutorial_ = nullptr;
    }
    static void Uninstall(EndingSeam* ending) {
        if (ending_ == ending) ending_ = nullptr;
        TileHooks::Uninstall(static_cast<TileEndingSeam*>(ending));
    }
    static void Uninstall(SoundSeam* sound) {
        if (sound_ == sound) sound_ = nullptr;
        TileHooks::Uninstall(static_cast<TileSoundSeam*>(sound));
    }
    static void Uninstall(OnlineSeam* online) {
        if (online_ == online) online_ = nullptr;
    }
    // Every socket, the card views' included, back to its default.
    static void Reset() {
        menus_ = nullptr;
        tutorial_ = nullptr;
        ending_ = nullptr;
        sound_ = nullptr;
        online_ = nullptr;
        TileHooks::Reset();
    }

    // The installed object, or the default one.
    static MenuSeam& Menus() { return menus_ ? *menus_ : defaultMenus_; }
    static TutorialSeam& Tutorial() { return tutorial_ ? *tutorial_ : defaultTutorial_; }
    static EndingSeam& Ending() { return ending_ ? *ending_ : defaultEnding_; }
    static SoundSeam& Sound() { return sound_ ? *sound_ : defaultSound_; }
    static OnlineSeam& Online() { return online_ ? *online_ : defaultOnline_; }

private:
    static inline MenuSeam* menus_ = nullptr;
    static inline TutorialSeam* tutorial_ = nullptr;
    static inline EndingSeam* ending_ = nullptr;
    static inline SoundSeam* sound_ = nullptr;
    static inline OnlineSeam* online_ = nullptr;
    static inline MenuSeam defaultMenus_;
    static inline TutorialSeam defaultTutorial_;
    static inline EndingSeam defaultEnding_;
    static inline SoundSeam defaultSound_;
    static inline OnlineSeam defaultOnline_;
};

}  // namespace pellix
