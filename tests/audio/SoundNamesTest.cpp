// The clip name list: the voice name rule and the list's completeness.
#include <gtest/gtest.h>

#include <set>

#include "audio/SoundNames.h"
#include "game/Pellix.h"

namespace pellix {
namespace {

// Checks how voice profile names are formed and that the clip list has the expected size with no
// repeats. A profile name is the card's value padded with zeros to four digits, and ranks 0 and 13
// give an empty one.
TEST(SoundNames, VoiceNamesFollowTheCardValues) {
    EXPECT_EQ(SoundNames::VoiceProfileName(1), "0003");
    EXPECT_EQ(SoundNames::VoiceProfileName(5), "0048");
    EXPECT_EQ(SoundNames::VoiceProfileName(12), "6144");
    EXPECT_EQ(SoundNames::VoiceProfileName(0), "");
    EXPECT_EQ(SoundNames::VoiceProfileName(13), "");
    // The decimal parse drops the padding, so "0048" compares as 48. It would throw on an empty
    // name, so the loop starts at 1.
    for (int rank = 1; rank <= SoundNames::kVoiceRanks; ++rank)
        EXPECT_EQ(std::stoi(SoundNames::VoiceProfileName(rank)), Pellix::GetValue(rank));
    EXPECT_EQ(SoundNames::VoiceClip("0048", "interest", 2), "Voices/0048_interest_2");
    EXPECT_EQ(SoundNames::ClipPath("Voices/0048_interest_2"), "Voices/0048_interest_2.ogg");
    EXPECT_EQ(SoundNames::FinalCount(0), "Audio/finalCount_1");
}

TEST(SoundNames, EveryClipIsListedOnce) {
    const auto all = SoundNames::AllClips();
    // The set drops repeats, so equal sizes mean no clip is listed twice.
    const std::set<std::string> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size());
    EXPECT_EQ(all.size(), size_t(8 + SoundNames::kFinalCountTicks + 5 +
                                 SoundNames::kVoiceRanks * 4 * SoundNames::kVoiceLines));
    EXPECT_TRUE(unique.count("Voices/6144_no_3"));
    EXPECT_TRUE(unique.count("Music/night"));
}

}  // namespace
}  // namespace pellix
