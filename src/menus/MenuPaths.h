#pragma once
// The resource paths of the menus: each is both the loader's registration key and the
// resources path the menu's object is built from. One list for the game, the content and tests.
namespace pellix::MenuPaths {

inline constexpr const char* kAchievements = "Menus/Achievements";
inline constexpr const char* kConfirmDelete = "Menus/ConfirmDelete";
inline constexpr const char* kConfirmQuit = "Menus/ConfirmQuit";
inline constexpr const char* kConfirmSkipTutorial = "Menus/ConfirmSkipTutorial";
inline constexpr const char* kConfirmQuitApp = "Menus/ConfirmQuitApp";
inline constexpr const char* kEndGame = "Menus/EndGame";
inline constexpr const char* kLeaderboards = "Menus/Leaderboards";
inline constexpr const char* kMore = "Menus/More";
inline constexpr const char* kNameMenu = "Menus/NameMenu";
inline constexpr const char* kNewCard = "Menus/NewCard";
inline constexpr const char* kSignIn = "Menus/SignIn";
inline constexpr const char* kStatsGame = "Menus/StatsGame";
inline constexpr const char* kTutorial = "Tutorial";

}  // namespace pellix::MenuPaths
