// The renderer probe's answer kept between starts: the key follows every part it is made of, and
// the file is read back only when whole, ours and kept under the same key.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Log.h"
#include "platform/RendererMemory.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
namespace fs = std::filesystem;

// Checks how the probe's answer is kept between starts, using temporary folders and the Log
// record. RendererKey turns a set of parts, such as device nodes, library files and settings, into
// a key; a RendererMemory is made from a file path and such a key, Remember writes an answer
// there, and Recall gives it back only under the same key. The tests change one part at a time,
// then damage or replace the file, and count warnings to tell an ordinary miss from a bad file.
// Since the Log record is shared, it is cleared before each step whose warnings are counted.
void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A machine in a folder: one DRM node with its kernel view, GL libraries and a drivers' folder.
struct FakeSystem {
    test::TempDir dir;
    RendererKeyParts parts;
    FakeSystem() {
        Write(dir.File("dev/dri/card0"), "");
        Write(dir.File("drm/card0/device/vendor"), "0x8086\n");
        Write(dir.File("drm/card0/device/device"), "0x3e92\n");
        fs::create_directories(dir.File("drivers/i915"));
        fs::create_directories(dir.File("drivers/xe"));
        // The bound driver is known by where this link points, so the folders for both i915 and xe
        // exist and a case can switch from one to the other.
        fs::create_directory_symlink(dir.File("drivers/i915"), dir.File("drm/card0/device/driver"));
        Write(dir.File("lib/libGL.so.1"), "gl library");
        Write(dir.File("lib/dri/iris_dri.so"), "a driver");
        parts.devFolder = dir.File("dev");
        parts.drmFolder = dir.File("drm");
        // libEGL.so.1 is listed but not created: a missing file must be accepted as a part, and
        // its later arrival must change the key.
        parts.files = {dir.File("lib/libGL.so.1"), dir.File("lib/libEGL.so.1")};
        parts.folders = {dir.File("lib/dri")};
        // The cases change these by position: 0 is the display setting, 1 the game's version.
        parts.words = {"DISPLAY=:0", "pellix=1.2.3"};
    }
};

TEST(RendererMemory, TheKeyChangesWithEachOfItsParts) {
    using Change = std::function<void(FakeSystem&)>;
    const auto later = [](const std::string& path) {
        // A full second is added to the old time, so the change does not depend on how finely the
        // file system keeps times or how fast the test runs.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
    };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"a GPU node added", [](FakeSystem& s) { Write(s.dir.File("dev/dri/renderD128"), ""); }},
        {"the GPU's vendor", [](FakeSystem& s) { Write(s.dir.File("drm/card0/device/vendor"), "0x1002\n"); }},
        {"the GPU's device id", [](FakeSystem& s) { Write(s.dir.File("drm/card0/device/device"), "0x3e91\n"); }},
        {"the kernel driver bound to it",
         [](FakeSystem& s) {
             // The link has to go first, since creating a link over an existing name fails. remove
             // takes away the link itself and leaves the i915 folder.
             fs::remove(s.dir.File("drm/card0/device/driver"));
             fs::create_directory_symlink(s.dir.File("drivers/xe"), s.dir.File("drm/card0/device/driver"));
         }},
        {"a GL library replaced by one of the same size and time",
         [](FakeSystem& s) {
             const std::string lib = s.dir.File("lib/libGL.so.1");
             const auto time = fs::last_write_time(lib);
             // The replacement has the same ten bytes and gets the old time, so neither size nor
             // modification time tells the two apart. It is written beside the old file while that
             // still exists, which makes it a different file on disk, and the rename then puts it
             // in place.
             Write(lib + ".new", "gl library");
             fs::last_write_time(lib + ".new", time);
             fs::rename(lib + ".new", lib);
         }},
        {"a GL library grown", [](FakeSystem& s) { Write(s.dir.File("lib/libGL.so.1"), "gl library 2"); }},
        {"a GL library's time", [&](FakeSystem& s) { later(s.dir.File("lib/libGL.so.1")); }},
        {"a GL library installed", [](FakeSystem& s) { Write(s.dir.File("lib/libEGL.so.1"), "egl"); }},
        {"a GL driver added", [](FakeSystem& s) { Write(s.dir.File("lib/dri/radeonsi_dri.so"), "x"); }},
        {"a GL driver's time", [&](FakeSystem& s) { later(s.dir.File("lib/dri/iris_dri.so")); }},
        {"a setting", [](FakeSystem& s) { s.parts.words[0] = "DISPLAY=:1"; }},
        {"the game's version", [](FakeSystem& s) { s.parts.words[1] = "pellix=1.2.4"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one change cannot hide behind another.
        FakeSystem system;
        const std::string before = RendererKey(system.parts);
        EXPECT_EQ(before.size(), 16u);
        // Without this check a key that differed on every call would pass the inequality below.
        EXPECT_EQ(RendererKey(system.parts), before) << "the same system, the same key";
        c.change(system);
        const std::string after = RendererKey(system.parts);
        EXPECT_NE(after, before);
        EXPECT_EQ(RendererKey(system.parts), after);
    }
}

TEST(RendererMemory, ThisSystemsKeyFollowsTheEnvironmentAndTheGame) {
    const std::string key = RendererKey(RendererKeyParts::OfThisSystem("/dev", "1.0"));
    EXPECT_EQ(RendererKey(RendererKeyParts::OfThisSystem("/dev", "1.0")), key);
    EXPECT_NE(RendererKey(RendererKeyParts::OfThisSystem("/dev", "1.1")), key);
    const char* before = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    const std::string saved = before ? before : "";
    ::setenv("LIBGL_ALWAYS_SOFTWARE", saved == "1" ? "0" : "1", 1);
    EXPECT_NE(RendererKey(RendererKeyParts::OfThisSystem("/dev", "1.0")), key);
    // An unset variable is unset again and not left empty, as later tests in this process share
    // the environment.
    if (before)
        ::setenv("LIBGL_ALWAYS_SOFTWARE", saved.c_str(), 1);
    else
        ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
    // The GL library SDL would load is among the parts wherever it lives.
    const RendererKeyParts parts = RendererKeyParts::OfThisSystem("/dev", "1.0");
    bool gl = false;
    for (const std::string& f : parts.files)
        gl = gl || (fs::path(f).filename() == "libGL.so.1" && fs::exists(f));
    // Asks for the library only where it exists at this usual path, so a machine without it there
    // passes too.
    EXPECT_TRUE(gl || !fs::exists("/usr/lib/x86_64-linux-gnu/libGL.so.1"));
}

TEST(RendererMemory, KeepsTheAnswerForTheSameKeyOnly) {
    test::TempDir dir;
    const std::string file = dir.File(RendererMemory::kFileName);
    // The key is fixed when the object is made, so two objects on one file stand for two systems
    // that share a data folder.
    const RendererMemory memory(file, "0123456789abcdef");
    EXPECT_FALSE(memory.Recall()) << "nothing kept yet";
    ASSERT_TRUE(memory.Remember({"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}));
    const auto answer = memory.Recall();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->renderer, "opengl");
    EXPECT_EQ(answer->glRenderer, "llvmpipe (LLVM 15.0.6, 256 bits)");
    // A renderer without GL keeps its empty name.
    ASSERT_TRUE(memory.Remember({"metal", ""}));
    ASSERT_TRUE(memory.Recall());
    EXPECT_EQ(memory.Recall()->glRenderer, "");

    // Drops earlier warnings, so the zero below speaks only for the Recall under the other key.
    Log::ClearRecord();
    EXPECT_FALSE(RendererMemory(file, "fedcba9876543210").Recall());
    EXPECT_EQ(Log::Count(LogLevel::Warning, RendererMemory::kFileName), 0)
        << "another system's answer is no fault";
    // The new answer replaces it whole.
    const RendererMemory other(file, "fedcba9876543210");
    ASSERT_TRUE(other.Remember({"opengles2", "Mali-G52"}));
    // The file holds one answer, not one per key: once the other system has written, the first
    // one's answer is gone.
    EXPECT_FALSE(memory.Recall());
    EXPECT_EQ(other.Recall()->glRenderer, "Mali-G52");
}

TEST(RendererMemory, ADamagedOrForeignFileIsIgnoredAndSaidSo) {
    // The well-formed text the broken cases start from. Cutting five characters leaves "gl llvm"
    // without a line end, and cutting one takes only the line end, so even a text with all its
    // words is refused when its last line is not closed.
    const std::string good =
        "pellix renderer probe answer\nkey 0123456789abcdef\nrenderer opengl\ngl llvmpipe\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 5)},
        {"no line end", good.substr(0, good.size() - 1)},
        {"a line more", good + "gl other\n"},
        {"another program's", "[renderer]\nname=opengl\n"},
        {"a short key", "pellix renderer probe answer\nkey 0123\nrenderer opengl\ngl llvmpipe\n"},
        {"a renderer's name with a path",
         "pellix renderer probe answer\nkey 0123456789abcdef\nrenderer ../../bin/sh\ngl x\n"},
        {"control characters",
         "pellix renderer probe answer\nkey 0123456789abcdef\nrenderer opengl\ngl a\x1b[2Jb\n"},
        {"a GL name too long",
         "pellix renderer probe answer\nkey 0123456789abcdef\nrenderer opengl\ngl " +
             std::string(300, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string file = dir.File(RendererMemory::kFileName);
        Write(file, c.text);
        Log::ClearRecord();
        const RendererMemory memory(file, "0123456789abcdef");
        EXPECT_FALSE(memory.Recall());
        // Exactly one warning per bad file; a second one from the same Recall would fail here.
        EXPECT_EQ(Log::Count(LogLevel::Warning, RendererMemory::kFileName), 1);
        // The probe's next answer replaces it.
        ASSERT_TRUE(memory.Remember({"opengl", "llvmpipe"}));
        EXPECT_TRUE(memory.Recall());
    }
    test::TempDir dir;
    // The control for the table above: if this text were refused too, the cases built from it
    // would prove nothing about their damage.
    Write(dir.File(RendererMemory::kFileName), good);
    EXPECT_TRUE(RendererMemory(dir.File(RendererMemory::kFileName), "0123456789abcdef").Recall())
        << "the well-formed text above is read";
}

TEST(RendererMemory, SpecialFilesAndUnwritableFoldersNeverBlockOrStop) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        bool replaceable;  // the probe's next answer can be kept in its place
    } kinds[] = {
        {"directory", [](const std::string& p) { fs::create_directory(p); }, false},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, true},
        {"huge",
         [](const std::string& p) {
             // Creates an empty file. The braces matter: with parentheses the line would declare a
             // variable named p.
             std::ofstream{p};
             // Sets the size to 3 GiB without writing that much data. The ull is needed because 3
             // << 30 does not fit in an int.
             fs::resize_file(p, 3ull << 30);
         },
         true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        test::TempDir dir;
        const std::string file = dir.File(RendererMemory::kFileName);
        k.make(file);
        Log::ClearRecord();
        const RendererMemory memory(file, "0123456789abcdef");
        // Must return at once: a plain open of a FIFO waits for a writer, and /dev/zero never
        // comes to an end.
        EXPECT_FALSE(memory.Recall());
        EXPECT_EQ(Log::Count(LogLevel::Warning, RendererMemory::kFileName), 1);
        EXPECT_EQ(memory.Remember({"opengl", "llvmpipe"}), k.replaceable);
        // Recall has to agree with what Remember reported. Only the directory stays in the way;
        // the other kinds give place to a regular file.
        EXPECT_EQ(memory.Recall().has_value(), k.replaceable);
        if (std::string(k.what) == "link to /dev/zero") {
            // is_symlink looks at the name itself and does not follow it, so it tells a replaced
            // link from one still in place.
            EXPECT_FALSE(fs::is_symlink(file)) << "the link is replaced, not written through";
        }
    }

    // A data folder that cannot be written: the answer is lost, said, and nothing stops.
    test::TempDir dir;
    Write(dir.File("not-a-folder"), "");
    // One parent is a plain file and the other does not exist, so neither can take a file, whoever
    // runs the test.
    std::vector<std::string> folders = {dir.File("not-a-folder"), dir.File("missing/folder")};
    if (::geteuid() != 0) {  // the owner of every file writes anywhere
        fs::create_directory(dir.File("read-only"));
        // Read and execute without write: names inside can still be looked up, but no file can be
        // created.
        fs::permissions(dir.File("read-only"), fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(dir.File("read-only"));
    }
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        Log::ClearRecord();
        const RendererMemory memory(folder + "/" + RendererMemory::kFileName, "0123456789abcdef");
        EXPECT_FALSE(memory.Remember({"opengl", "llvmpipe"}));
        EXPECT_EQ(Log::Count(LogLevel::Warning, "cannot keep the probe's answer"), 1);
        EXPECT_FALSE(memory.Recall());
    }
    // Write permission comes back before the temporary folder is cleared away, as nothing inside
    // could be deleted without it.
    if (::geteuid() != 0) fs::permissions(dir.File("read-only"), fs::perms::owner_all);
}

}  // namespace
}  // namespace pellix
