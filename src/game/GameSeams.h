#pragma once
// Where the session controller reaches subsystems that are built on top of it: menus, the
// tutorial, the finale, sounds and voices. Each subsystem installs its hooks when it starts;
// until then (and in tests) the controller does without, as noted per hook.
namespace pellix {

class Pellix;

struct GameSeams {
    // ---- Menus ----
    // The mid-game bar: shown while a game runs (Activate), hidden when it ends (HideBar).
    static inline void (*midMenuShow)(bool show) = nullptr;
    // The mid-game bar leaves when the game is over: animated (Flee) or at once (QuickFlee).
    static inline void (*midMenuFlee)(bool quick) = nullptr;
    // A counted game is left: the menus decide between name entry (which records the score when
    // the name is confirmed) and recording at once followed by the "more" menu. Without menus the
    // score is recorded at once and the next game starts.
    static inline void (*leaveCountedGame)() = nullptr;
    // A new highest card of `rank` (the new-card screen decides whether it shows).
    static inline void (*newCardUpgrade)(int rank) = nullptr;
    static inline bool (*newCardShowing)() = nullptr;
    // The name the player signs scores with.
    static inline const char* (*playerName)() = nullptr;

    // ---- Tutorial ----
    static inline bool (*tutorialActive)() = nullptr;
    static inline bool (*tutorialAllowsNoSpawn)() = nullptr;

    // ---- Finale ----
    static inline void (*endingLockIn)() = nullptr;
    static inline void (*endingGetReady)() = nullptr;
    static inline void (*endingUnready)() = nullptr;

    // ---- Sounds and voices ----
    // After a move that changed the board: the spawn sound (`spawn` true) or the whiff.
    static inline void (*playMoveSound)(bool spawn) = nullptr;
    static inline void (*playFanfare)() = nullptr;
    // The count's tick for a card of `rank`.
    static inline void (*playCountSound)(int rank) = nullptr;
    // A move that changed nothing: the refusal voice.
    static inline void (*playNope)() = nullptr;
    static inline void (*resetVoices)() = nullptr;

    // ---- Online service ----
    static inline void (*earnAchievement)(const char* name) = nullptr;

    static void MidMenuShow(bool show) {
        if (midMenuShow) midMenuShow(show);
    }
    static void MidMenuFlee(bool quick) {
        if (midMenuFlee) midMenuFlee(quick);
    }
    static void LeaveCountedGame(Pellix& controller);
    static void NewCardUpgrade(int rank) {
        if (newCardUpgrade) newCardUpgrade(rank);
    }
    static bool NewCardShowing() { return newCardShowing && newCardShowing(); }
    static const char* PlayerName() {
        const char* name = playerName ? playerName() : nullptr;
        return name ? name : "";
    }
    static bool TutorialActive() { return tutorialActive && tutorialActive(); }
    static bool TutorialAllowsNoSpawn() {
        return TutorialActive() && tutorialAllowsNoSpawn && tutorialAllowsNoSpawn();
    }
    static void EndingLockIn() {
        if (endingLockIn) endingLockIn();
    }
    static void EndingGetReady() {
        if (endingGetReady) endingGetReady();
    }
    static void EndingUnready() {
        if (endingUnready) endingUnready();
    }
    static void PlayMoveSound(bool spawn) {
        if (playMoveSound) playMoveSound(spawn);
    }
    static void PlayFanfare() {
        if (playFanfare) playFanfare();
    }
    static void PlayCountSound(int rank) {
        if (playCountSound) playCountSound(rank);
    }
    static void PlayNope() {
        if (playNope) playNope();
    }
    static void ResetVoices() {
        if (resetVoices) resetVoices();
    }
    static void EarnAchievement(const char* name) {
        if (earnAchievement) earnAchievement(name);
    }
};

}  // namespace pellix
