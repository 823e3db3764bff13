// The names of every sound clip, and the voice name rule.
#include "audio/SoundNames.h"

#include <cstdio>

namespace pellix::SoundNames {

// Works for effects, music and voices alike: "Audio/whiff" becomes "Audio/whiff.ogg". The name
// must not carry an extension already, since nothing here checks for one.
std::string ClipPath(std::string_view clipName) {
    std::string path(clipName);
    path += kClipExtension;
    return path;
}

std::string FinalCount(int index) {
    return "Audio/finalCount_" + std::to_string(index + 1);
}

std::string VoiceProfileName(int rank) {
    if (rank < 1 || rank > kVoiceRanks) return {};
    // The cards above 2 double from 3: rank r is 3 · 2^(r − 1).
    char digits[8];
    // Rank 1 gives 3 and "0003", rank 5 gives 48 and "0048", rank 12 gives 6144. The range check
    // above keeps the result to four digits, which fit the buffer with their terminator.
    std::snprintf(digits, sizeof digits, "%04d", 3 << (rank - 1));
    return digits;
}

std::string VoiceClip(std::string_view profileName, std::string_view kind, int n) {
    std::string name(kVoiceFolder);
    name += '/';
    name += profileName;
    name += '_';
    name += kind;
    name += '_';
    name += std::to_string(n);
    return name;
}

std::vector<std::string> AllClips() {
    std::vector<std::string> names;
    // emplace_back is needed because a string is built from a string_view only explicitly.
    for (std::string_view effect :
         {kWhiff, kSpawn, kFanfare, kClick, kDeepClick, kWhoosh, kBip, kEndingJingle})
        names.emplace_back(effect);
    for (int i = 0; i < kFinalCountTicks; ++i) names.push_back(FinalCount(i));
    for (std::string_view music : {kMusicDay, kMusicNight, kChoirIntro, kChoirLoop, kChoirOutro})
        names.emplace_back(music);
    // 12 ranks x 4 kinds x 3 lines add 144 names to the 22 before them.
    for (int rank = 1; rank <= kVoiceRanks; ++rank)
        for (std::string_view kind : kVoiceKinds)
            for (int n = 1; n <= kVoiceLines; ++n)
                names.push_back(VoiceClip(VoiceProfileName(rank), kind, n));
    return names;
}

}  // namespace pellix::SoundNames
