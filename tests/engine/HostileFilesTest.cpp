// Every reader of the engine against files that are not what they should be: a directory, a
// FIFO, a link to /dev/zero, an empty file, a huge one, an unreadable one. None may block,
// throw or read without bound; each says what it found.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "AssetFolderFixture.h"
#include "engine/AtomicFile.h"
#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
namespace fs = std::filesystem;

struct HostileKind {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* cause;  // the words a reader's message holds; null: a regular empty file
};

const HostileKind kKinds[] = {
    {"directory", [](const std::string& p) { fs::create_directory(p); }, "a directory"},
    {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
    {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
     "a device"},
    {"zero length", [](const std::string& p) { std::ofstream{p}; }, nullptr},
    // Sparse: it costs no disk, but a reader without a limit would read 3 GiB of zeros.
    {"huge",
     [](const std::string& p) {
         std::ofstream{p};
         fs::resize_file(p, 3ull << 30);
     },
     "larger than"},
};

class HostileFilesTest : public test::AssetFolderTest {
protected:
    void TearDown() override {
        Preferences::Close();
        Font::ClearAll();
        AssetFolderTest::TearDown();
    }
    // A warning or error line holding every fragment.
    static bool Logged(std::initializer_list<std::string> fragments) {
        for (const LogEntry& e : Log::Record()) {
            bool all = e.level != LogLevel::Info;
            for (const std::string& f : fragments) all = all && e.text.find(f) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
};

TEST_F(HostileFilesTest, EveryReaderRefusesQuicklyAndSaysWhy) {
    for (const HostileKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string tag = test::CaseName(kind.name);
        const std::string file = tag + ".bin", path = dir.File(file);
        kind.make(path);
        Log::ClearRecord();
        const auto start = std::chrono::steady_clock::now();

        std::vector<uint8_t> bytes;
        std::string error;
        const bool read = AtomicFile::Read(path, bytes, 1u << 20, &error);
        std::string text, why;
        const bool loaded = Resources::LoadText(file, text, &why);
        if (kind.cause) {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find(kind.cause), std::string::npos) << error;
            EXPECT_FALSE(loaded);
            EXPECT_NE(why.find(kind.cause), std::string::npos) << why;
        } else {
            EXPECT_TRUE(read && bytes.empty()) << error;
            EXPECT_TRUE(loaded && text.empty()) << why;
        }
        EXPECT_EQ(Resources::Exists(file),
                  kind.cause == nullptr || kind.name == std::string("huge"));
        const std::vector<std::string> listed = Resources::RegularFilesIn(".");
        EXPECT_EQ(std::count(listed.begin(), listed.end(), file), Resources::Exists(file) ? 1 : 0)
            << "a folder's listing holds what Exists finds";

        EXPECT_EQ(Resources::LoadTexture(file), nullptr);
        EXPECT_TRUE(Logged(
            {"Cannot load texture '" + file + "'", kind.cause ? kind.cause : "not a picture"}));

        // A streamed track read on a worker thread says so as one read on the spot.
        const std::string track = tag + ".ogg";
        kind.make(dir.File(track));
        Resources::PrefetchAudioStreams({track});
        EXPECT_EQ(Resources::LoadAudioStream(track), nullptr);
        EXPECT_TRUE(Logged({"Cannot load audio clip '" + track + "'",
                            kind.cause ? kind.cause : "the file is damaged"}));

        Font* font = Font::Get("hostile " + tag, {{file, 0}});
        EXPECT_EQ(font->openFaceCount(), 0);
        EXPECT_TRUE(
            Logged({"cannot open face " + file + " #0: ", kind.cause ? kind.cause : "not a font"}));

        // A replacement's temporary file left as any of these is made anew (a directory cannot
        // be, and says so) instead of being written through.
        const std::string target = dir.File(tag + ".txt");
        kind.make(target + ".tmp");
        std::string replaceError;
        const bool replaced = AtomicFile::Replace(target, "new", 3, &replaceError);
        EXPECT_EQ(replaced, kind.name != std::string("directory")) << replaceError;
        if (replaced) {
            EXPECT_TRUE(AtomicFile::Read(target, bytes, 16) && bytes.size() == 3);
        }

        // The store is set aside, not lost, and a fresh one works.
        const std::string store = dir.File(tag + ".db");
        kind.make(store);
        ASSERT_TRUE(Preferences::Open(store));
        EXPECT_TRUE(Logged({"Preferences: ", kind.cause ? kind.cause : "is empty (0 bytes)"}));
        EXPECT_EQ(fs::exists(fs::symlink_status(store + ".corrupt")), kind.cause != nullptr);
        Preferences::SetInt("fresh", 7);
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(store));
        EXPECT_EQ(Preferences::GetInt("fresh"), 7);
        Preferences::Close();

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 1.0);
    }
}

// A journal that is not a file is set aside; the store keeps what it holds.
TEST_F(HostileFilesTest, AJournalThatIsNoFileLeavesTheStoreIntact) {
    const std::string store = dir.File("prefs.db");
    ASSERT_TRUE(Preferences::Open(store));
    Preferences::SetString("kept", "yes");
    Preferences::Close();
    fs::remove(store + "-wal");  // the emptied journal the store keeps, replaced by a FIFO
    ASSERT_EQ(::mkfifo((store + "-wal").c_str(), 0644), 0);
    ASSERT_TRUE(Preferences::Open(store));
    EXPECT_EQ(Preferences::GetString("kept"), "yes");
    EXPECT_TRUE(Logged({"-wal' is a FIFO"}));
}

TEST_F(HostileFilesTest, AnUnreadableFileIsAReadErrorWithItsCause) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string path = dir.File("locked.json");
    std::ofstream(path) << "{}";
    fs::permissions(path, fs::perms::none);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(path, bytes, 1024, &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    std::string text, why;
    EXPECT_FALSE(Resources::LoadText("locked.json", text, &why));
    EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
}

}  // namespace
}  // namespace pellix
