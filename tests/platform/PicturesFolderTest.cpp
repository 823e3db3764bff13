// The pictures folder from a user-dirs.dirs text: the usual lines, and settings that would point
// a written picture somewhere else than a plain absolute folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PicturesFolder.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// Checks how the pictures folder is found, first from settings text alone and then through the
// real lookup in the environment. PicturesFolderFrom gets the text and a home folder and answers
// with a path, or with an empty string when the setting cannot be used. XdgPicturesFolder finds
// its file through XDG_CONFIG_HOME and HOME, so the second test points both at a temporary folder
// and puts them back at the end.
TEST(PicturesFolder, FromTheUserDirsFileOnlyAPlainAbsoluteFolder) {
    struct Case {
        const char* text;
        const char* folder;  // empty: none usable, the caller falls back
    };
    // With home /home/a, "$HOME/Bilder" becomes /home/a/Bilder. Leading blanks, a carriage return
    // and a trailing slash do no harm. A ".." counts only as a whole path component, so
    // /ok..name/x passes while $HOME/../../etc does not. "a\\nb" puts a backslash and an n into
    // the text, not a line break.
    const std::vector<Case> cases = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/a/Bilder"},
        {"# comment\n  XDG_PICTURES_DIR=\"/srv/pics/\"\r\n", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/a"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/../../etc\"\n", ""},
        {"XDG_PICTURES_DIR=\"$OTHER/x\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/a\\nb\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", ""},
        {"XDG_PICTURES_DIR=\"/tmp/a\x01b\"\n", ""},
        {"XDG_PICTURES_DIR=\"/ok..name/x\"\n", "/ok..name/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesFolderFrom(c.text, "/home/a"), c.folder) << c.text;
    EXPECT_EQ(PicturesFolderFrom("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), "")
        << "no home folder to put it under";
}

// The player's file as whatever stands there: read when it is a small regular file, otherwise
// passed over at once for ~/Pictures.
TEST(PicturesFolder, AHostileSettingsFileFallsBackOnThePicturesFolderAtOnce) {
    test::TempDir dir;
    const std::string home = dir.File("home"), config = dir.File("config");
    std::filesystem::create_directories(home);
    const std::string file = config + "/user-dirs.dirs";
    struct Case {
        const char* kind;
        void (*make)(const std::string& path);
        bool readable;
    };
    const Case cases[] = {
        {"regular", [](const std::string& p) { std::ofstream(p) << "XDG_PICTURES_DIR=\"/p/q\"\n"; },
         true},
        {"missing", [](const std::string&) {}, false},
        {"directory", [](const std::string& p) { std::filesystem::create_directories(p); }, false},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"huge",
         [](const std::string& p) {
             std::ofstream out(p);
             // The first line is a valid setting, so falling back to ~/Pictures can only come from
             // the 1 MiB of filler after it.
             out << "XDG_PICTURES_DIR=\"/p/q\"\n" << std::string(1 << 20, '#');
         },
         false},
    };
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate what getenv returned. The old pointers serve later only
    // as null checks, which tell an unset variable from an empty one.
    const std::string savedHome = oldHome ? oldHome : "", savedConfig = oldConfig ? oldConfig : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (const Case& c : cases) {
        // Each kind starts from an empty config folder: a directory or FIFO left by the case
        // before would stand in the way of the next, and "missing" needs nothing there.
        std::filesystem::remove_all(config);
        std::filesystem::create_directories(config);
        c.make(file);
        EXPECT_EQ(XdgPicturesFolder(), c.readable ? "/p/q" : home + "/Pictures") << c.kind;
    }
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace pellix
