#pragma once
// The engine log: info, warning and error lines with an optional context object. Lines go to
// stderr (unless muted) and to an in-memory record that tests and the diagnostics read.
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;  // name of the context object, empty when none
};

class Log {
public:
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
    // Only info lines below this many are kept in memory, so a long run cannot grow without bound.
    static constexpr size_t kMaxRecord = 4096;
};

}  // namespace pellix
