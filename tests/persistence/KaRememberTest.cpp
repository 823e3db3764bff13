// The store: first run, kinds and defaults, device-local access, scrambled values, shuffle bags
// and the cloud notification.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/Log.h"
#include "persistence/ClearData.h"
#include "persistence/Crypto.h"
#include "persistence/LocalSave.h"
#include "persistence/PersistenceFixture.h"
#include "persistence/Score.h"
#include "presentation/PaletteSwapper.h"
#include "support/StdRegex.h"

namespace pellix {
namespace {

using test::PersistenceTest;

// The cases include lone surrogates, a zero unit and 0xFFFF, because the scramble works on single
// UTF-16 units and must not require valid text.
TEST(CryptoTest, UnscramblingGivesBackAnyUtf16Text) {
    const std::u16string cases[] = {
        u"",
        u"0",
        u"-2147483648",
        u"1|7",
        u"Ann;3;\u00e9\u4e2d",
        std::u16string(1, char16_t(0xD800)) + u"x" + char16_t(0xDFFF),
        std::u16string{char16_t(0xFFFF), char16_t(0), char16_t(0xFFFE)}};
    for (const auto& plain : cases) {
        const std::u16string s = Crypto::Scramble(plain);
        // One leading unit, then two for each unit of text: "1|7" gives 7 and the empty text gives
        // 1.
        EXPECT_EQ(s.size(), 1 + 2 * plain.size());
        EXPECT_EQ(Crypto::Unscramble(s), plain);
        // Steps over the even positions, which hold the random units; each must lie in the
        // half-open range that starts at startRando.
        for (size_t i = 0; i < s.size(); i += 2) {
            EXPECT_GE(s[i], Crypto::startRando);
            EXPECT_LT(s[i], Crypto::startRando + Crypto::randoSpread);
        }
        // The first unit has a stricter lower bound than the other random ones.
        EXPECT_GE(s[0], Crypto::startRando + 2);
    }
    // A single unit has no pair after it and so gives an empty text, and so does a malformed byte
    // in the UTF-8 form.
    EXPECT_EQ(Crypto::Unscramble(u"Q"), u"");
    EXPECT_EQ(Crypto::Unscramble(std::string("\xff")), "");
}

TEST(CryptoTest, ScrambledNumbersArePrintableAsciiAndVary) {
    // Collects the different results of scrambling one text 20 times. The draws are random, so a
    // few repeats are allowed: more than 15 must differ.
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string s = Crypto::Scramble(std::string("-1234567890"));
        for (char c : s) EXPECT_TRUE(c >= 33 && c < 127) << s;
        EXPECT_EQ(Crypto::Unscramble(s), "-1234567890");
        seen.insert(s);
    }
    EXPECT_GT(seen.size(), 15u);
    // Text outside the one-byte range and a lone surrogate survive the UTF-8 form too.
    const std::string name = "Zo\xc3\xab \xf0\x9f\x98\x80";
    EXPECT_EQ(Crypto::Unscramble(Crypto::Scramble(name)), name);
}

// Stored values were written as the UTF-16 scramble taken to UTF-8; the direct UTF-8 form must
// give the same bytes from the same draws, whatever the text.
TEST(CryptoTest, TheUtf8ScrambleIsTheUtf16OneWrittenInUtf8) {
    const std::string cases[] = {
        "",
        "-2147483648",
        "4|6|",                      // '|' shifts past one byte
        "Zo\xc3\xab \xe4\xb8\xad",   // two- and three-byte characters
        "\xed\x9f\xbf\xed\x9f\xbf",  // U+D7FF twice: shifted into surrogates
        "\xf0\x9f\x98\x80",          // a pair of surrogates
        "\xef\xbf\xbf",              // U+FFFF wraps round
        "\xff\xc3",                  // malformed bytes
    };
    // Starts out longer than several of the results, so anything ScrambleInto left over from the
    // old text would show up in the comparison.
    std::string reused = "a longer text left from the last value scrambled into it";
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // The generator is seeded again before each of the three calls, so all of them use the
        // same draws and can be compared byte for byte.
        Random::Seed(11);
        const std::string expected = Crypto::FromUtf16(Crypto::Scramble(Crypto::ToUtf16(text)));
        Random::Seed(11);
        Crypto::ScrambleInto(text, reused);
        EXPECT_EQ(reused, expected);
        // The bound is worked out from the length of the text in bytes, and it must hold for
        // malformed input as well.
        EXPECT_LE(expected.size(), Crypto::MaxScrambledSize(text.size()));
        Random::Seed(11);
        EXPECT_EQ(Crypto::Scramble(text), expected);
    }
}

TEST_F(PersistenceTest, FirstRunMarksVersionAndMakesAUserId) {
    EXPECT_TRUE(KaRemember::firstRun);
    EXPECT_TRUE(KaRemember::newVersion);
    // The lambda limits the device-local scope to these two reads, so the rest of the test runs
    // with ordinary, cloud-aware access.
    const std::string id = [] {
        LocalSave local;
        EXPECT_EQ(KaRemember::String("Version"), "FirstRun");
        return KaRemember::String("UniqueID");
    }();
    // Ten characters, where the digits run only from 0 to 8.
    EXPECT_TRUE(std::regex_match(id, std::regex("[A-Z0-8]{10}"))) << id;
    // Device-local: none of it reached the cloud.
    EXPECT_FALSE(cloud().localData.Contains("UniqueID"));
    // The device id is the device's name followed by the user id, so it stays the same for as long
    // as UniqueID does.
    EXPECT_EQ(KaDevices::localId, "deviceA" + id);

    StartDevice("deviceA", dataA.path());
    // The Version key now exists, so this is no longer a first run.
    EXPECT_FALSE(KaRemember::firstRun);
    EXPECT_TRUE(KaRemember::newVersion);  // "FirstRun" is not this version
    LocalSave local;
    EXPECT_EQ(KaRemember::String("UniqueID"), id);
}

TEST_F(PersistenceTest, ALongUserIdIsReplacedWithoutAFirstRun) {
    Preferences::SetString("UniqueID", "ABCDEFGHIJK");
    // With the current version stored, the start is neither a first run nor a new version, and the
    // id's length of 11 is the only reason to replace it.
    Preferences::SetString("Version", KaRemember::kCurrentVersion);
    StartDevice("deviceA", dataA.path());
    EXPECT_FALSE(KaRemember::firstRun);
    EXPECT_FALSE(KaRemember::newVersion);
    LocalSave local;
    EXPECT_EQ(KaRemember::String("UniqueID").size(), 10u);
    // The id must be made anew; cutting the old one down to ten characters would give exactly this
    // text.
    EXPECT_NE(KaRemember::String("UniqueID"), "ABCDEFGHIJ");
}

// "two" is stored as a plain int, so Int reads 2 but CryptoInt, which expects scrambled text,
// gives 0. "12x" is refused as a whole and not read as 12, and 99999999999 does not fit an int.
TEST_F(PersistenceTest, MissingAndDamagedValuesReadAsDefaults) {
    Preferences::SetInt("two", 2);
    Preferences::SetString("notNumber", Crypto::Scramble(std::string("12x")));
    Preferences::SetString("tooBig", Crypto::Scramble(std::string("99999999999")));
    Preferences::SetString("empty", "");
    struct Case {
        const char* key;
        int asInt;
        bool asBool;
        int asCryptoInt;
    } cases[] = {{"never", 0, false, 0},
                 {"two", 2, false, 0},
                 {"notNumber", 0, false, 0},
                 {"tooBig", 0, false, 0},
                 {"empty", 0, false, 0}};
    for (const auto& c : cases) {
        // Reset before each key, so that nothing read for one case can answer for the next.
        KaRemember::Reset();
        EXPECT_EQ(KaRemember::Int(c.key), c.asInt) << c.key;
        EXPECT_EQ(KaRemember::Bool(c.key), c.asBool) << c.key;
        EXPECT_EQ(KaRemember::CryptoInt(c.key), c.asCryptoInt) << c.key;
    }
    EXPECT_EQ(KaRemember::String("never"), "");
    EXPECT_EQ(KaRemember::CryptoString("never"), "");
    // Falling back to a default is not silent for unreadable numbers: the reads of "notNumber" and
    // "tooBig" have to leave warnings.
    EXPECT_GE(Log::Count(LogLevel::Warning, "Damaged number"), 2);
}

// With two arguments these functions write and with one they read. Each write goes to the store
// and to the cloud's mirror, and the test looks at both before restarting.
TEST_F(PersistenceTest, EveryKindRoundTripsThroughTheCloudAndARestart) {
    KaRemember::String("s", "text");
    KaRemember::Bool("b", true);
    KaRemember::Int("i", -7);
    KaRemember::CryptoInt("c", 123456);
    KaRemember::CryptoString("cs", "secret");
    EXPECT_EQ(*cloud().localData.Find("s"), CloudValue(std::string("text")));
    EXPECT_EQ(*cloud().localData.Find("b"), CloudValue(true));
    // The alternative is named exactly, because the merge treats values of different kinds
    // differently.
    EXPECT_EQ(*cloud().localData.Find("i"), CloudValue(int32_t{-7}));
    // The stored text must not begin with a digit, as a plain "123456" would.
    EXPECT_NE(Preferences::GetString("c").find_first_of("0123456789"), 0u);
    // Scrambling is random, so equal texts show that the value was scrambled once and the same
    // result was given to store and cloud.
    EXPECT_EQ(std::get<std::string>(*cloud().localData.Find("c")), Preferences::GetString("c"));
    // Written out before the restart, as the next start reads the values back from the data
    // directory.
    KaRemember::Flush();

    StartDevice("deviceA", dataA.path());
    EXPECT_EQ(KaRemember::String("s"), "text");
    EXPECT_TRUE(KaRemember::Bool("b"));
    EXPECT_EQ(KaRemember::Int("i"), -7);
    EXPECT_EQ(KaRemember::CryptoInt("c"), 123456);
    EXPECT_EQ(KaRemember::CryptoString("cs"), "secret");
}

// The same key holds 99 in the cloud and 5 in the store. Inside the scope the read gives 5 and the
// write changes only the store, to 6.
TEST_F(PersistenceTest, DeviceLocalAccessBypassesTheCloud) {
    cloud().SetValue("k", int32_t{99});
    Preferences::SetInt("k", 5);
    {
        LocalSave local;
        EXPECT_EQ(KaRemember::Int("k"), 5);
        KaRemember::Int("k", 6);
    }
    EXPECT_EQ(*cloud().localData.Find("k"), CloudValue(int32_t{99}));
    // Through the cloud-aware path the cloud's value wins; one of another kind does not.
    EXPECT_EQ(KaRemember::LoadInt("k", 0), 99);
    cloud().SetValue("k", std::string("a long text that would not fit in place"));
    // The cloud now holds a string, which cannot answer for an int, so the store's 6 is used
    // instead of the default.
    EXPECT_EQ(KaRemember::LoadInt("k", 0), 6);
}

// Every device-local access opens its own scope; inside an outer one it must leave the flag set,
// or whatever the outer scope writes next would reach the cloud.
TEST_F(PersistenceTest, DeviceLocalScopesNestThroughEveryDeviceLocalAccess) {
    // Each entry enters a device-local scope itself or calls code that does. They run one at a
    // time inside an outer scope.
    const std::pair<const char*, std::function<void()>> accesses[] = {
        {"nested scope", [] { LocalSave inner; }},
        {"store load", [] { KaRemember::Load(); }},
        {"device id", [] { KaDevices::Initialize(); }},
        {"score record", [] { Score("", 0, ""); }},
        {"earned score", [] { GooglePlayData::EarnScore(5, "Board", true); }},
        {"palette saved", [] { PaletteSwapper::SavePalettePreference(); }},
        {"palette read", [] { PaletteSwapper::LoadPalettePreference(); }},
    };
    for (const auto& [what, access] : accesses) {
        {
            LocalSave outer;
            access();
            // The inner scope has to put back the value it found. If it simply cleared the flag on
            // leaving, this would be false while outer is still alive.
            EXPECT_TRUE(KaRemember::onlyLocalSave) << what;
            // A probe: were the flag lost, this write would turn up in the cloud's mirror, which
            // is checked after the scope.
            KaRemember::Int("afterInner", 1);
        }
        EXPECT_FALSE(KaRemember::onlyLocalSave) << what;
        EXPECT_FALSE(cloud().localData.Contains("afterInner")) << what;
    }
}

TEST_F(PersistenceTest, ShuffleBagsRoundTripInBothLayouts) {
    PseudoList<int> bag(2);
    // The arguments are the index, the items and the dealt order. The order has 6 entries because
    // 3 items are dealt with a randomness of 2.
    bag.Load(3, {1, 2, 3}, {3, 1, 2, 2, 1, 3});
    // Marks the arrays as needing to be written, since otherwise saving an unchanged bag stores
    // only its head.
    bag.ForceSave();
    KaRemember::PseudoListInt("Numbers", bag);
    // The head holds the randomness and then the index: 2 and 3.
    EXPECT_EQ(KaRemember::CryptoString("PseudoNumbers"), "2|3");
    EXPECT_EQ(KaRemember::CryptoString("PseudoNumbersItems"), "1|2|3|");
    PseudoList<int> back = KaRemember::PseudoListInt("Numbers");
    EXPECT_EQ(back.randomness, 2);
    EXPECT_EQ(back.index, 3);
    EXPECT_EQ(back.items, bag.items);
    EXPECT_EQ(back.list, bag.list);

    // Unchanged arrays are not written again.
    KaRemember::CryptoString("PseudoNumbersItems", "9|");
    KaRemember::PseudoListInt("Numbers", back);
    EXPECT_EQ(KaRemember::CryptoString("PseudoNumbersItems"), "9|");

    PseudoList<int> none(1);
    KaRemember::PseudoListInt("Empty", none);
    EXPECT_EQ(KaRemember::CryptoString("PseudoEmptyItems"), "");
    EXPECT_TRUE(KaRemember::PseudoListInt("Empty").items.empty());

    // The older layout keeps one int key for each number and separate counts for items and order.
    // PseudoListIntOld reads it, and saving the bag afterwards moves it to the joined form.
    KaRemember::Int("PseudoOldRandomness", 3);
    KaRemember::Int("PseudoOldIndex", 1);
    KaRemember::Int("PseudoOldNumItems", 2);
    KaRemember::Int("PseudoOldItem0", 4);
    KaRemember::Int("PseudoOldItem1", 5);
    KaRemember::Int("PseudoOldNumList", 2);
    KaRemember::Int("PseudoOldList0", 5);
    KaRemember::Int("PseudoOldList1", 4);
    PseudoList<int> old = KaRemember::PseudoListIntOld("Old");
    EXPECT_EQ(old.randomness, 3);
    EXPECT_EQ(old.index, 1);
    EXPECT_EQ(old.items, (std::vector<int>{4, 5}));
    KaRemember::PseudoListInt("Old", old);  // ForceSave: both arrays are written
    EXPECT_EQ(KaRemember::CryptoString("PseudoOldList"), "5|4|");
}

TEST_F(PersistenceTest, DamagedShuffleBagsReadAsUsableBags) {
    // Randomness falls back to 1 when unreadable or out of range, as with "0" and "1000000". A
    // damaged array sets the index to 0. An order that is unreadable or absent is dealt anew, with
    // randomness times items entries: 2 times 2 gives 4, and 3 times 1 gives 3.
    struct Case {
        const char* head;
        const char* items;
        const char* list;
        int randomness, index;
        std::vector<int> wantItems;
        size_t listSize;
    } cases[] = {
        {"", "", "", 1, 0, {}, 0},
        {"2", "1|2|", "2|1|1|2|", 2, 0, {1, 2}, 4},
        {"x|y", "1|2|", "2|1|", 1, 0, {1, 2}, 2},
        {"0|1", "1|", "1|", 1, 1, {1}, 1},
        {"1000000|1", "1|", "1|", 1, 1, {1}, 1},
        {"2|1", "1|b|3|", "1|", 2, 0, {1, 3}, 1},   // a bad entry: items damaged
        {"2|1", "1|3|", "1|q|3", 2, 0, {1, 3}, 4},  // bad list: dealt anew
        {"3|0", "7|", "", 3, 0, {7}, 3},            // entries without an order
    };
    for (const auto& c : cases) {
        KaRemember::CryptoString("PseudoD", c.head);
        KaRemember::CryptoString("PseudoDItems", c.items);
        KaRemember::CryptoString("PseudoDList", c.list);
        PseudoList<int> bag = KaRemember::PseudoListInt("D");
        EXPECT_EQ(bag.randomness, c.randomness) << c.head;
        EXPECT_EQ(bag.items, c.wantItems) << c.items;
        EXPECT_EQ(bag.list.size(), c.listSize) << c.list;
        // An empty bag has nothing to draw. None of the wanted items is 0, so a 0 from the others
        // would mean that the draw failed.
        if (!c.wantItems.empty()) {
            EXPECT_NE(bag.GetNext(), 0);
        }
    }
}

TEST_F(PersistenceTest, CloudUpdateRefreshesOnlyCachedKeys) {
    KaRemember::Int("seen", 1);
    // Set directly in the mirror, as a load would leave it, so the cached 1 is out of date until
    // the event arrives.
    cloud().localData.Set("seen", int32_t{5});
    cloud().localData.Set("unseen", int32_t{8});
    Preferences::SetInt("unseen", 2);
    // Names both keys as changed, yet only "seen" was used through KaRemember and is cached. The
    // store's 2 for "unseen" must therefore stay.
    GooglePlayData::CloudDataLoaded.Invoke({"seen", "unseen"});
    EXPECT_EQ(KaRemember::saveInts["seen"], 5);
    EXPECT_EQ(Preferences::GetInt("seen"), 5);
    EXPECT_EQ(Preferences::GetInt("unseen"), 2);
    // Uses count because operator[] would insert the missing key and spoil the check.
    EXPECT_FALSE(KaRemember::saveInts.count("unseen"));
    EXPECT_FALSE(Preferences::HasUnsavedChanges());  // flushed
}

TEST_F(PersistenceTest, ClearDataWipesStoreAndCloud) {
    KaRemember::Int("a", 1);
    KaRemember::String("b", "x");
    // This key exists only in the cloud's mirror, so wiping just the cached keys would leave it
    // behind.
    cloud().SetValue("uncached", true);
    GameObject::Create("wipe")->AddComponent<ClearData>();
    // The component does its work when the frame runs, not when it is added.
    test::RunFrames(1);
    EXPECT_TRUE(cloud().localData.Empty());
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("UniqueID"));
    EXPECT_TRUE(KaRemember::saveInts.empty());
    // Flushing after the wipe must not write old cached values back. The restart would then find a
    // Version and not be a first run.
    KaRemember::Flush();
    StartDevice("deviceA", dataA.path());
    EXPECT_TRUE(KaRemember::firstRun);
}

}  // namespace
}  // namespace pellix
