#pragma once
// The engine's persistent preferences: strings and 32-bit ints by key, held in memory and
// written to one SQLite database file (WAL journal, copied into the file by a thread of its own)
// in a single transaction on Save(), which the game calls after every move and the application
// on pause and quit. A kill loses only unsaved changes; the file always opens and holds a whole
// save.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pellix {

class Preferences {
public:
    // File name of the store inside the player's data folder.
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) the store at `databasePath`; false when it cannot be opened (the
    // store then works in memory only, and says so in the log).
    static bool Open(const std::string& databasePath);
    static void Close();  // saves first
    static bool IsOpen();

    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    // `room`: bytes to keep for this key's text, so later values up to that size are written
    // into the same memory.
    static void SetString(const std::string& key, const std::string& value, size_t room = 0);
    static void SetInt(const std::string& key, int32_t value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes every change since the last save in one transaction. False when writing failed
    // (the changes stay pending for the next save).
    static bool Save();
    static bool HasUnsavedChanges();
};

}  // namespace pellix
