#pragma once
// The engine log: debug, info, warning and error lines with an optional context object. Lines go
// to stderr from the echo level up (warnings by default, unless muted), to the log file when one
// is open (every level), and to an in-memory record that tests and the diagnostics read.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

class GameObject;

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;  // name of the context object, empty when none
};

class Log {
public:
    static void Debug(std::string_view text, const GameObject* context = nullptr);
    static void Info(std::string_view text, const GameObject* context = nullptr);
    static void Warning(std::string_view text, const GameObject* context = nullptr);
    static void Error(std::string_view text, const GameObject* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const GameObject* context = nullptr);

    static const std::vector<LogEntry>& Record();
    static void ClearRecord();
    // Lines whose text contains `fragment` at the given level (all levels when level is null).
    static int Count(std::string_view fragment);
    static int Count(LogLevel level, std::string_view fragment);
    static bool Contains(std::string_view fragment) { return Count(fragment) > 0; }

    // Echo to stderr: on by default; tests and benchmarks may mute it.
    static void SetEcho(bool echo);
    // The lowest level echoed to stderr: warnings and errors by default, so a player's terminal
    // stays quiet; the log file keeps every level all the same.
    static void SetEchoLevel(LogLevel level);
    static LogLevel EchoLevel();
    // "debug", "info", "warn" (or "warning"), "error"; false for anything else.
    static bool ParseLevel(std::string_view name, LogLevel& level);

    // Every line from now on, of every level, is also appended to `file` (nullptr: none). The
    // log keeps the file open and flushes each line, so a crash loses nothing written; it does
    // not close it: the caller owns it.
    static void SetFile(std::FILE* file);
    // Only info lines below this many are kept in memory, so a long run cannot grow without bound.
    static constexpr size_t kMaxRecord = 4096;
};

}  // namespace pellix
