// The sound generator: its score reader, reproducible files, and the built voices measured: each
// card sounds like no other.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "Effects.h"
#include "OggWriter.h"
#include "Score.h"
#include "SoundMeasure.h"
#include "audio/SoundNames.h"
#include "support/TestSupport.h"

namespace soundgen {
namespace {

namespace names = pellix::SoundNames;

// The score text is two bars of three beats. Bar one gives three notes, since the chord counts as
// two and the rest as none; bar two repeats a pair three times for six more, so nine in all.
TEST(ScoreReader, ReadsNotesChordsAndRepeats) {
    Score score;
    std::string error;
    ASSERT_TRUE(
        ParseScore("tempo 90\nmeter 3\n"
                   "section A 2  # two bars\n"
                   "lead: c4:1 e4+g4:1@100 r:1 |\n"
                   "  [ a#3:.5 bb3:.5 ]*3 |\n"
                   "clip Music/x loop 2 level -20\n"
                   "  form A A\n"
                   "  play lead channel 1 program 12 velocity 0.5\n",
                   score, error))
        << error;
    EXPECT_EQ(score.tempo, 90);
    const auto& notes = score.sections.at("A").parts.at("lead");
    // Stops the test here on a wrong count, because the checks below index up to notes[8].
    ASSERT_EQ(notes.size(), 9u);
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_EQ(notes[1].key, 64);
    EXPECT_EQ(notes[2].key, 67);
    EXPECT_EQ(notes[2].velocity, 100);
    EXPECT_DOUBLE_EQ(notes[2].beat, 1);
    EXPECT_EQ(notes[3].key, 58);  // a#3 and bb3 are one key
    EXPECT_EQ(notes[4].key, 58);
    // Beats count from the start of the section: bar two begins at beat 3, and its sixth half-beat
    // note falls at 3 + 5 * 0.5 = 5.5.
    EXPECT_DOUBLE_EQ(notes[8].beat, 5.5);
    ASSERT_EQ(score.clips.size(), 1u);
    EXPECT_EQ(score.clips[0].form.size(), 2u);
    EXPECT_DOUBLE_EQ(score.clips[0].loopTail, 2);
    EXPECT_DOUBLE_EQ(score.clips[0].parts.at("lead").velocityScale, 0.5);
}

TEST(ScoreReader, RejectsWhatDoesNotAddUp) {
    // Each text is meant to break one rule, and the complaint is a fragment of the message
    // expected for it. Notes that are not themselves the fault fill a four-beat bar, as c4:4 does,
    // so that a length error does not come first.
    const struct {
        const char* text;
        const char* complaint;
    } cases[] = {
        {"section A 1\nx: c4:3\n", "lasts 3"},          // a bar short
        {"section A 1\nx: c4:3 | c4:1\n", "bar line"},  // a bar line mid-bar
        {"section A 1\nx: h4:4\n", "not a note"},
        {"section A 1\nx: c4\n", "no ':'"},
        {"section A 1\nx: c4:4@200\n", "velocity"},
        {"section A 1\nx: [ c4:1 c4:1\n", "']*N'"},
        {"clip M\n form B\n", "unknown section"},
        {"clip M\n play x loudness 3\n", "unknown part setting"},
        {"section A 1\nc4:4\n", "before a part"},
    };
    for (const auto& c : cases) {
        // A fresh score and error for each case, so a message left from an earlier one cannot
        // satisfy the search below.
        Score score;
        std::string error;
        EXPECT_FALSE(ParseScore(c.text, score, error)) << c.text;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << c.text << " → " << error;
    }
}

TEST(OggWriter, TheSameSamplesMakeTheSameFile) {
    const auto effects = MakeEffects();
    ASSERT_FALSE(effects.empty());
    const std::string dir = ::testing::TempDir();
    std::vector<unsigned char> files[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = dir + "/same" + std::to_string(i) + ".ogg";
        // The effects are made anew on each pass, so the samples as well as the encoding have to
        // repeat exactly.
        ASSERT_TRUE(WriteOgg(path, MakeEffects()[0].second, 1, 0.6));
        std::ifstream in(path, std::ios::binary);
        files[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    // Two files that could not be read would both be empty and compare equal; the size check rules
    // that out.
    EXPECT_GT(files[0].size(), 100u);
    EXPECT_EQ(files[0], files[1]);
    DecodedClip clip;
    ASSERT_TRUE(ReadClip(dir + "/same0.ogg", clip));  // the mended checksums still read
    EXPECT_EQ(clip.frames(), (long long)effects[0].second.size());
}

// Every two cards differ by at least a semitone of median pitch or 10 % of spectral centroid.
TEST(Voices, EveryCardSoundsLikeItself) {
    struct Voice {
        double pitch = 0, centroid = 0;
    };
    // Entry i belongs to rank i + 1: each rank adds one entry or the test ends early.
    std::vector<Voice> voices;
    for (int rank = 1; rank <= names::kVoiceRanks; ++rank) {
        std::vector<double> pitches;
        double centroid = 0;
        int lines = 0;
        for (std::string_view kind : names::kVoiceKinds)
            for (int n = 1; n <= names::kVoiceLines; ++n) {
                DecodedClip clip;
                const std::string path =
                    pellix::test::AssetDir() + "/" +
                    names::ClipPath(names::VoiceClip(names::VoiceProfileName(rank), kind, n));
                // One missing clip skips the whole test, including the ranks already measured.
                if (!ReadClip(path, clip)) GTEST_SKIP() << path << " is not built";
                const ClipMeasures m = Measure(clip);
                // A clip without a measured pitch stays out of the median but still counts towards
                // the mean centroid.
                if (m.pitchHz > 0) pitches.push_back(m.pitchHz);
                centroid += m.centroidHz;
                ++lines;
            }
        ASSERT_FALSE(pitches.empty()) << "rank " << rank << " has no voiced line";
        std::sort(pitches.begin(), pitches.end());
        // The middle of the sorted pitches; with an even number it is the upper of the two, e.g.
        // index 2 of 4.
        voices.push_back({pitches[pitches.size() / 2], centroid / lines});
    }
    for (size_t a = 0; a < voices.size(); ++a)
        for (size_t b = a + 1; b < voices.size(); ++b) {
            // Twelve semitones make an octave, so 440 Hz against 220 Hz gives 12 * log2(2) = 12;
            // fabs makes the order of the pair irrelevant.
            const double semitones = std::fabs(12 * std::log2(voices[a].pitch / voices[b].pitch));
            // Larger over smaller, so the ratio is at least 1 whichever card is brighter: 1100 Hz
            // and 1000 Hz give 1.1, just at the limit.
            const double centroidRatio = std::max(voices[a].centroid, voices[b].centroid) /
                                         std::min(voices[a].centroid, voices[b].centroid);
            EXPECT_TRUE(semitones >= 1 || centroidRatio >= 1.1)
                << "ranks " << a + 1 << " and " << b + 1 << ": " << semitones << " semitones, "
                << centroidRatio << " centroid ratio";
        }
}

}  // namespace
}  // namespace soundgen
