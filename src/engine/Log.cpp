// The log's echo, file and in-memory record.
#include "engine/Log.h"

#include <cstdio>

#include "engine/GameObject.h"

namespace pellix {
namespace {
// Built on first use, so code logging during static initialisation already finds a working record.
std::vector<LogEntry>& RecordStore() {
    static std::vector<LogEntry> record;
    return record;
}
bool g_echo = true;
LogLevel g_echoLevel = LogLevel::Warning;
std::FILE* g_file = nullptr;
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text, const GameObject* context) {
    auto& record = RecordStore();
    // A full record drops its oldest half in one go, so the cost of shifting entries is not paid
    // on each write. With a limit of 1000, the next write would leave 500 old entries plus the new
    // one.
    if (record.size() >= kMaxRecord) record.erase(record.begin(), record.begin() + kMaxRecord / 2);
    // The object's name is copied, so the entry stays readable after the object is gone.
    LogEntry entry{level, std::string(text), context ? context->name : std::string()};
    const auto print = [&](std::FILE* to) {
        if (entry.context.empty())
            std::fprintf(to, "[%s] %s\n", LevelName(level), entry.text.c_str());
        else
            std::fprintf(to, "[%s] %s (%s)\n", LevelName(level), entry.text.c_str(),
                         entry.context.c_str());
    };
    // The echo settings hold back stderr only; the file and the record get messages of every
    // level.
    if (g_echo && level >= g_echoLevel) print(stderr);
    if (g_file) {
        print(g_file);
        // Flushed per message, so the last lines are not left in the buffer if the program
        // crashes.
        std::fflush(g_file);
    }
    // Moved in last, because print reads the entry.
    record.push_back(std::move(entry));
}

void Log::Debug(std::string_view text, const GameObject* context) {
    Write(LogLevel::Debug, text, context);
}
void Log::Info(std::string_view text, const GameObject* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const GameObject* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const GameObject* context) {
    Write(LogLevel::Error, text, context);
}

// This is the live record, not a copy: a later Write may move or drop entries a caller still
// refers to.
const std::vector<LogEntry>& Log::Record() {
    return RecordStore();
}
void Log::ClearRecord() {
    RecordStore().clear();
}
void Log::SetEcho(bool echo) {
    g_echo = echo;
}
void Log::SetEchoLevel(LogLevel level) {
    g_echoLevel = level;
}
LogLevel Log::EchoLevel() {
    return g_echoLevel;
}
// Names must match exactly, in lower case; for an unknown one, level keeps its value.
bool Log::ParseLevel(std::string_view name, LogLevel& level) {
    if (name == "debug")
        level = LogLevel::Debug;
    else if (name == "info")
        level = LogLevel::Info;
    else if (name == "warn" || name == "warning")
        level = LogLevel::Warning;
    else if (name == "error")
        level = LogLevel::Error;
    else
        return false;
    return true;
}
// Null turns file output off. The previous file is not closed here; that is left to the caller.
void Log::SetFile(std::FILE* file) {
    g_file = file;
}

// Searches the message text, not the context name, and sees only entries still in the record. An
// empty fragment matches every entry.
int Log::Count(std::string_view fragment) {
    int n = 0;
    for (const auto& e : RecordStore())
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}
int Log::Count(LogLevel level, std::string_view fragment) {
    int n = 0;
    for (const auto& e : RecordStore())
        if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace pellix
