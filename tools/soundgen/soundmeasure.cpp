// soundmeasure: measures every clip in an asset folder and prints the tables of docs/SOUND.md.
//
//   soundmeasure ASSET_DIR
//
// Per clip: length, peak, RMS; per card voice: median pitch and spectral centroid over all its
// lines; and the memory the clips take decoded to 16 bits (music streamed, so apart).
#include "SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/SoundNames.h"

namespace names = pellix::SoundNames;

// Exits with 2 on wrong usage, 1 when a clip could not be read and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundmeasure ASSET_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    int failures = 0;
    double memory = 0, streamed = 0;
    // Prints the failure as a table row and counts it, so callers just skip the clip and the run
    // goes on to report the other bad ones.
    auto load = [&](const std::string& name, soundgen::DecodedClip& clip) {
        if (soundgen::ReadClip(dir + "/" + names::ClipPath(name), clip)) return true;
        std::printf("| %s | missing or damaged |\n", name.c_str());
        ++failures;
        return false;
    };
    std::printf("| clip | seconds | channels | peak dBFS | RMS dBFS | active RMS dBFS |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const std::string& name : names::AllClips()) {
        // Voices are loaded and added to the memory total in the per-card loop below; counting
        // them here too would double them.
        if (name.rfind("Voices/", 0) == 0) continue;
        soundgen::DecodedClip clip;
        if (!load(name, clip)) continue;
        const auto m = soundgen::Measure(clip);
        // The samples are interleaved, so their count already covers all channels: one second of
        // stereo at 48 kHz is 96000 samples, or 192000 bytes. The conditional below picks which
        // total the bytes go to.
        const double bytes = double(clip.samples.size()) * 2;
        (name.rfind("Music/day", 0) == 0 || name.rfind("Music/night", 0) == 0 ? streamed
                                                                              : memory) += bytes;
        std::printf("| %s | %.3f | %d | %.1f | %.1f | %.1f |\n", name.c_str(), m.seconds,
                    clip.channels, m.peakDb, m.rmsDb, m.activeRmsDb);
    }
    std::printf(
        "\n| card | lines | seconds (min–max) | peak dBFS (max) | median pitch Hz | "
        "centroid Hz |\n|---|---|---|---|---|---|\n");
    for (int rank = 1; rank <= names::kVoiceRanks; ++rank) {
        const std::string profile = names::VoiceProfileName(rank);
        std::vector<double> pitches;
        double centroid = 0, peak = -200, shortest = 1e9, longest = 0;
        int lines = 0;
        for (std::string_view kind : names::kVoiceKinds) {
            // Line numbers start at 1, matching the n + 1 that MakeVoices puts in the clip names.
            for (int n = 1; n <= names::kVoiceLines; ++n) {
                soundgen::DecodedClip clip;
                if (!load(names::VoiceClip(profile, kind, n), clip)) continue;
                const auto m = soundgen::Measure(clip);
                memory += double(clip.samples.size()) * 2;
                // A pitch of 0 means no voiced window was found. Leaving it out keeps it from
                // pulling the median down, while the line still counts towards the centroid.
                if (m.pitchHz > 0) pitches.push_back(m.pitchHz);
                centroid += m.centroidHz;
                peak = std::max(peak, m.peakDb);
                shortest = std::min(shortest, m.seconds);
                longest = std::max(longest, m.seconds);
                ++lines;
            }
        }
        std::sort(pitches.begin(), pitches.end());
        // With an even count this takes the upper of the two middle values: 100, 110, 120, 130
        // gives 120.
        const double median = pitches.empty() ? 0 : pitches[pitches.size() / 2];
        std::printf("| %s | %d | %.2f–%.2f | %.1f | %.0f | %.0f |\n", profile.c_str(), lines,
                    shortest, longest, peak, median, lines ? centroid / lines : 0);
    }
    // Megabytes here are 1e6 bytes.
    std::printf(
        "\nDecoded at 16 bits: %.1f MB in memory (effects, choir, voices), %.1f MB of "
        "music streamed.\n",
        memory / 1e6, streamed / 1e6);
    return failures ? 1 : 0;
}
