// The cloud blob: a vector assembled record by record as .NET's BinaryFormatter writes a
// Dictionary<string, object>, round trips of every value kind, and refusal of everything else.
#include <gtest/gtest.h>

#include <random>

#include "persistence/CloudDictionary.h"
#include "persistence/NrbfDictionary.h"

namespace pellix {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds the expected bytes by hand. Numbers go out low byte first by shifting, whatever the
// machine's own order, and each method returns the blob so that one record reads as one line.
struct Blob {
    Bytes b;
    Blob& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Blob& I32(int32_t v) {
        // The cast to unsigned comes before the shift, so negative ids come out as two's
        // complement: -4 becomes FC FF FF FF.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Blob& I64(int64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(uint64_t(v) >> (8 * i)));
        return *this;
    }
    // Length prefix: the byte count in 7-bit groups, low group first, high bit = more follow.
    Blob& Str(const std::string& s) {
        // Two groups are enough for up to 16383 bytes, well beyond the type names here. A length
        // of 300 would be AC 02: the low seven bits with the top bit set, then 300 >> 7.
        if (s.size() >= 128) {
            b.push_back(static_cast<uint8_t>(0x80 | (s.size() & 0x7F)));
            b.push_back(static_cast<uint8_t>(s.size() >> 7));
        } else {
            b.push_back(static_cast<uint8_t>(s.size()));
        }
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

const std::string kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[[System.String, " + kMscorlib +
                          "],[System.Object, " + kMscorlib + "]]";

// {"Best": 1200, "Big": 5000000000L, "On": true, "Name": "Ann"} built by four adds: version 4,
// three buckets grown to seven on the fourth add.
Bytes HandMadeBlob() {
    Blob o;
    // SerializationHeaderRecord: root id 1, header id -1, version 1.0.
    o.U8(0x00).I32(1).I32(-1).I32(1).I32(0);
    // SystemClassWithMembersAndTypes: the dictionary, object 1.
    o.U8(0x04).I32(1);
    o.Str("System.Collections.Generic.Dictionary`2[[System.String, " + kMscorlib +
          "],[System.Object, " + kMscorlib + "]]");
    o.I32(4).Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    o.U8(0x00).U8(0x03).U8(0x00).U8(0x03);  // Primitive, SystemClass, Primitive, SystemClass
    // From here the extra type information follows in member order: a primitive's type code or a
    // class name. The values come after it in the same order, with the comparer and the pairs as
    // references to objects written later.
    o.U8(0x08);                             // Int32
    o.Str("System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kMscorlib +
          "]]");
    o.U8(0x08);
    o.Str(kPair + "[]");
    o.I32(4);           // Version
    o.U8(0x09).I32(2);  // MemberReference to the comparer
    o.I32(7);           // HashSize
    o.U8(0x09).I32(3);  // MemberReference to the pairs
    // The comparer, object 2: a class without members.
    o.U8(0x04).I32(2);
    o.Str("System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kMscorlib +
          "]]");
    o.I32(0);
    // BinaryArray, object 3: single, rank 1, four elements of the pair struct.
    o.U8(0x07).I32(3).U8(0x00).I32(1).I32(4).U8(0x03).Str(kPair);
    // Pair -4 with its class metadata: key (String), value (Object).
    o.U8(0x04).I32(-4).Str(kPair).I32(2).Str("key").Str("value").U8(0x01).U8(0x02);
    // One counter numbers pairs and strings alike: pair 4, key 5, pair 6, key 7; the pairs carry
    // theirs negated. Numbers and booleans sit inline without an id, but "Ann" is a string and
    // takes 12.
    o.U8(0x06).I32(5).Str("Best");  // BinaryObjectString
    o.U8(0x08).U8(0x08).I32(1200);  // MemberPrimitiveTyped Int32
    // ClassWithId pairs reuse the metadata of -4.
    o.U8(0x01).I32(-6).I32(-4);
    o.U8(0x06).I32(7).Str("Big");
    o.U8(0x08).U8(0x09).I64(5000000000LL);  // Int64
    o.U8(0x01).I32(-8).I32(-4);
    o.U8(0x06).I32(9).Str("On");
    o.U8(0x08).U8(0x01).U8(0x01);  // Boolean
    o.U8(0x01).I32(-10).I32(-4);
    o.U8(0x06).I32(11).Str("Name");
    o.U8(0x06).I32(12).Str("Ann");
    o.U8(0x0B);  // MessageEnd
    return o.b;
}

// Must mirror HandMadeBlob pair for pair: the order of the adds is the order in the blob, and
// their number is the version written there.
CloudDictionary HandMadeDictionary() {
    CloudDictionary d;
    d.Add("Best", int32_t{1200});
    d.Add("Big", int64_t{5000000000LL});
    d.Add("On", true);
    d.Add("Name", std::string("Ann"));
    return d;
}

bool Read(const Bytes& b, CloudDictionary& out) {
    return NrbfDictionary::Read(b.data(), b.size(), out);
}

TEST(CloudBlobTest, WritesWhatBinaryFormatterWrites) {
    const CloudDictionary d = HandMadeDictionary();
    EXPECT_EQ(d.Version(), 4);
    EXPECT_EQ(d.HashSize(), 7);
    EXPECT_EQ(NrbfDictionary::Write(d), HandMadeBlob());
    CloudDictionary back;
    ASSERT_TRUE(Read(HandMadeBlob(), back));
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.Version(), 4);
    EXPECT_EQ(back.HashSize(), 7);
}

TEST(CloudBlobTest, ANewDictionaryHasNoPairsAndZeroBytesAreEmpty) {
    Blob o;
    o.U8(0x00).I32(1).I32(-1).I32(1).I32(0).U8(0x04).I32(1);
    o.Str("System.Collections.Generic.Dictionary`2[[System.String, " + kMscorlib +
          "],[System.Object, " + kMscorlib + "]]");
    // With no pairs the KeyValuePairs member is left out altogether: three members, three kinds,
    // and a HashSize of 0 at the end of the values.
    o.I32(3).Str("Version").Str("Comparer").Str("HashSize").U8(0).U8(3).U8(0).U8(8);
    o.Str("System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kMscorlib +
          "]]");
    o.U8(8).I32(0).U8(9).I32(2).I32(0);
    o.U8(0x04).I32(2);
    o.Str("System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kMscorlib +
          "]]");
    o.I32(0).U8(0x0B);
    EXPECT_EQ(NrbfDictionary::Write(CloudDictionary()), o.b);
    CloudDictionary d;
    // Filled first, so that the read has to clear what the target held; the same is done again
    // below for zero bytes.
    d.Set("x", 1);
    ASSERT_TRUE(Read(o.b, d));
    EXPECT_TRUE(d.Empty());
    d.Set("x", 1);
    ASSERT_TRUE(Read({}, d));
    EXPECT_TRUE(d.Empty());
}

TEST(CloudBlobTest, EveryValueKindAndHistoryRoundTrips) {
    CloudDictionary d;
    d.Set("int", int32_t{-2147483647 - 1});
    d.Set("long", int64_t{-1});
    d.Set("no", false);
    d.Set("empty", std::string());
    d.Set("utf8", std::string("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xe4\xb8\xad"));
    d.Set("null", CloudValue{});
    // The key's 300 bytes need two prefix bytes and the value's 70000 need three, since two reach
    // only 16383.
    d.Set(std::string(300, 'k'), std::string(70000, 'v'));  // multi-byte length prefixes
    // "no" was the third entry, so its slot is index 2, where "reused" must turn up in Keys()
    // after the round trip.
    d.Remove("no");
    d.Set("reused", 7);  // takes the freed slot, as the .NET dictionary does
    for (int i = 0; i < 40; ++i) d.Set("n" + std::to_string(i), i);
    CloudDictionary back;
    ASSERT_TRUE(Read(NrbfDictionary::Write(d), back));
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.Keys()[2], "reused");
    EXPECT_EQ(back.Version(), d.Version());
    // Seven entries, one of them replaced in its slot, and forty more fill 47 slots: too many for
    // 37 buckets, so the next size is 89.
    EXPECT_EQ(back.HashSize(), 89);
    EXPECT_EQ(NrbfDictionary::Write(back), NrbfDictionary::Write(d));
}

TEST(CloudBlobTest, EveryTruncationIsRefused) {
    const Bytes blob = HandMadeBlob();
    CloudDictionary check;
    ASSERT_TRUE(Read(blob, check));
    // Starts at one byte because zero bytes are a valid empty dictionary.
    for (size_t n = 1; n < blob.size(); ++n) {
        CloudDictionary d;
        EXPECT_FALSE(Read(Bytes(blob.begin(), blob.begin() + n), d)) << n;
        EXPECT_TRUE(d.Empty());
    }
}

// Offsets into the hand-made blob, found by searching for the bytes that follow them.
size_t Find(const Bytes& b, const Bytes& what, size_t from = 0) {
    auto it = std::search(b.begin() + from, b.end(), what.begin(), what.end());
    return it == b.end() ? std::string::npos : size_t(it - b.begin());
}

TEST(CloudBlobTest, OtherShapesAreRefused) {
    const Bytes good = HandMadeBlob();
    CloudDictionary check;
    ASSERT_TRUE(Read(good, check));
    const size_t valueInt = Find(good, {0x08, 0x08, 0xB0, 0x04, 0, 0});  // 1200
    // Counted from here, the array's id takes bytes 1 to 4, its kind byte 5, its rank 6 to 9 and
    // its length 10 to 13. A 0x7F in byte 13 asks for over two thousand million elements, and 0xFF
    // makes the length negative.
    const size_t arrayAt = Find(good, {0x07, 0x03, 0, 0, 0, 0x00});
    const size_t secondKey = Find(good, {0x06, 0x07, 0, 0, 0});
    // Byte 5 of a string record is its length and the text starts at 6; "Best" is as long as
    // "Name", so writing it there changes nothing but the key.
    const size_t lastKey = Find(good, {0x06, 0x0B, 0, 0, 0});  // "Name"
    // Version's four bytes, then the comparer's reference with its id at 5, HashSize at 9 to 12
    // and the pairs' reference with its id at 14.
    const size_t version = Find(good, {0x04, 0, 0, 0, 0x09});
    ASSERT_NE(valueInt, std::string::npos);
    ASSERT_NE(arrayAt, std::string::npos);
    ASSERT_NE(secondKey, std::string::npos);
    ASSERT_NE(lastKey, std::string::npos);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> mutate;
    } cases[] = {
        {"trailing byte", [](Bytes& b) { b.push_back(0); }},
        {"no header", [](Bytes& b) { b[0] = 0x04; }},
        {"other format version", [](Bytes& b) { b[9] = 2; }},
        {"root id of nothing", [](Bytes& b) { b[1] = 9; }},
        {"double value", [&](Bytes& b) { b[valueInt + 1] = 0x06; }},
        {"unknown primitive", [&](Bytes& b) { b[valueInt + 1] = 0x04; }},
        {"unknown record", [&](Bytes& b) { b[valueInt] = 0x0F; }},
        {"library record", [&](Bytes& b) { b[valueInt] = 0x0C; }},
        {"absurd array length", [&](Bytes& b) { b[arrayAt + 13] = 0x7F; }},
        {"negative array length", [&](Bytes& b) { b[arrayAt + 13] = 0xFF; }},
        {"jagged array", [&](Bytes& b) { b[arrayAt + 5] = 1; }},
        {"two-dimensional array", [&](Bytes& b) { b[arrayAt + 6] = 2; }},
        {"duplicate key", [&](Bytes& b) { std::copy_n("Best", 4, b.begin() + lastKey + 6); }},
        {"absurd hash size", [&](Bytes& b) { b[version + 12] = 0x7F; }},
        {"negative version type",
         [&](Bytes& b) {
             // The byte after the four member kinds is Version's type; 0x09 declares eight bytes
             // where four were written.
             b[Find(b, {0x00, 0x03, 0x00, 0x03}) + 4] = 0x09;
         }},
        {"key referencing the array (cycle)",
         [&](Bytes& b) { b[secondKey] = 0x09, b[secondKey + 1] = 3; }},
        {"pairs referencing the dictionary (cycle)", [&](Bytes& b) { b[version + 14] = 1; }},
        {"comparer referencing the pairs", [&](Bytes& b) { b[version + 5] = 3; }},
        {"dangling reference", [&](Bytes& b) { b[version + 5] = 99; }},
        {"string length past the end", [&](Bytes& b) { b[secondKey + 5] = 0x7F; }},
        {"boolean of 2",
         [&](Bytes& b) {
             b[Find(b, {0x08, 0x01, 0x01}) + 2] = 2;
         }},
    };
    for (const auto& c : cases) {
        Bytes b = good;
        c.mutate(b);
        CloudDictionary d;
        EXPECT_FALSE(Read(b, d)) << c.what;
        // Some cases go wrong only at the last pair, so this also shows that pairs read before
        // that point are not handed out.
        EXPECT_TRUE(d.Empty()) << c.what;
    }
}

TEST(CloudBlobTest, RandomMutationsNeverCrashAndAcceptedBlobsAreWellFormed) {
    const Bytes good = HandMadeBlob();
    CloudDictionary check;
    ASSERT_TRUE(Read(good, check));
    // A fixed seed, with a generator whose output the C++ standard lays down, gives the same
    // random numbers on every run.
    std::mt19937 rng(11);
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        Bytes b = good;
        const int flips = 1 + int(rng() % 4);
        for (int f = 0; f < flips; ++f) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        CloudDictionary d;
        if (Read(b, d)) {
            ++accepted;
            CloudDictionary again;
            // A mutated blob may still be valid, for instance with one letter of a key changed;
            // what is accepted must then survive a write and a read unchanged.
            ASSERT_TRUE(Read(NrbfDictionary::Write(d), again));
            EXPECT_EQ(again, d);
        }
    }
    EXPECT_LT(accepted, 5000);
}

TEST(CloudDictionaryTest, GrowsThroughTheSameBucketSizesAsDotNet) {
    // 4, 8, 18, 38, 90 and 198 entries are each one more than the size before can hold, so the
    // last add is the one that makes the table grow.
    const std::pair<int, int> cases[] = {{1, 3},   {3, 3},   {4, 7},    {8, 17},
                                         {18, 37}, {38, 89}, {90, 197}, {198, 431}};
    for (auto [entries, buckets] : cases) {
        CloudDictionary d;
        for (int i = 0; i < entries; ++i) d.Add(std::to_string(i), i);
        EXPECT_EQ(d.HashSize(), buckets) << entries;
        EXPECT_EQ(d.Version(), entries);
    }
    EXPECT_EQ(CloudDictionary::CopyOf(CloudDictionary()).HashSize(), 0);
    CloudDictionary five;
    for (int i = 0; i < 5; ++i) five.Add(std::to_string(i), i);
    EXPECT_EQ(CloudDictionary::CopyOf(five).HashSize(), 7);
}

}  // namespace
}  // namespace pellix
