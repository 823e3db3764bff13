#pragma once
// The one list of sound clip names, shared by the game (which loads them) and tools/soundgen
// (which makes them into the asset folder). Nothing here includes the engine, so the generator
// builds it on its own.
//
// A clip name is a resource path without extension ("Audio/whiff", "Voices/0048_interest_2");
// the file on disk is that name + kClipExtension (Ogg Vorbis). Load with
// Resources::LoadAudioClip(SoundNames::ClipPath(name)).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pellix::SoundNames {

inline constexpr std::string_view kClipExtension = ".ogg";
std::string ClipPath(std::string_view clipName);  // clip name + ".ogg"

// Effects: the controller's sound set, buttons and menus, card bounce, the finale's jingle.
// Mono, 48 kHz, short.
inline constexpr std::string_view kWhiff = "Audio/whiff";
inline constexpr std::string_view kSpawn = "Audio/spawn";
inline constexpr std::string_view kFanfare = "Audio/fanfare";
inline constexpr std::string_view kClick = "Audio/click";
inline constexpr std::string_view kDeepClick = "Audio/deepClick";
inline constexpr std::string_view kWhoosh = "Audio/whoosh";
inline constexpr std::string_view kBip = "Audio/bip";
inline constexpr std::string_view kEndingJingle = "Audio/endingJingle";
// The final count's ticks, rising in pitch: index 0 is the lowest. The count plays
// FinalCount(min(rank - 1, kFinalCountTicks - 1)).
inline constexpr int kFinalCountTicks = 9;
std::string FinalCount(int index);  // "Audio/finalCount_1" … "Audio/finalCount_9" for 0 … 8

// Music: the same piece in two arrangements, stereo 48 kHz, exactly kMusicFrames long each and
// seamless when looped, so switching day and night keeps the sample position. Streamed.
inline constexpr std::string_view kMusicDay = "Music/day";
inline constexpr std::string_view kMusicNight = "Music/night";
inline constexpr int kMusicSampleRate = 48000;
inline constexpr int kMusicFrames = 80 * kMusicSampleRate;  // 32 bars of 4/4 at 96 beats a minute

// The finale's choir: the intro leads into the loop (seamless when looped), the outro ends it.
// Stereo 48 kHz.
inline constexpr std::string_view kChoirIntro = "Music/choirIntro";
inline constexpr std::string_view kChoirLoop = "Music/choirLoop";
inline constexpr std::string_view kChoirOutro = "Music/choirOutro";

// Every streamed clip, in the order the scene opens them: read and opened on a worker thread
// while the game starts.
inline constexpr std::array<std::string_view, 5> kStreamedClips = {
    kChoirIntro, kChoirLoop, kChoirOutro, kMusicDay, kMusicNight};

// Card voices: "Voices/" + the card value as four digits + "_" + kind + "_" + n, n from 1 with
// no gaps (a list ends at the first missing number). Ranks 1 … 12 are the cards 3 … 6144.
// Mono, 48 kHz, 0.3 … 1.5 s.
inline constexpr std::string_view kVoiceFolder = "Voices";
inline constexpr int kVoiceRanks = 12;
inline constexpr std::array<std::string_view, 4> kVoiceKinds = {"greeting", "idle", "interest",
                                                                "no"};
inline constexpr int kVoiceLines = 3;    // lines the generator makes per rank and kind
std::string VoiceProfileName(int rank);  // rank 1 → "0003", rank 12 → "6144"; "" outside 1 … 12
std::string VoiceClip(std::string_view profileName, std::string_view kind, int n);

// Every clip the generator makes, effects first, then music, choir and voices.
std::vector<std::string> AllClips();

}  // namespace pellix::SoundNames
